#include "JobLock.h"
#include <atomic>
#include "afxsync.h"

namespace {

CCriticalSection& Jobs()
{
    static CCriticalSection jobs;
    return jobs;
}

// Jobs holding the lock or waiting for it, so that a job queued behind
// another counts as running before it gets the lock.
std::atomic<int> JobsAsked{0};

}  // namespace

CJobLock::CJobLock()
{
    ++JobsAsked;
    Jobs().Lock();
}

CJobLock::~CJobLock()
{
    Jobs().Unlock();
    --JobsAsked;
}

BOOL IsJobRunning()
{
    return JobsAsked.load() > 0;
}
