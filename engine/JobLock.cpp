#include "JobLock.h"
#include <atomic>

namespace {

struct JobSection {
    CRITICAL_SECTION section;
    JobSection() { ::InitializeCriticalSection(&section); }
};

JobSection& Jobs()
{
    static JobSection jobs;
    return jobs;
}

// Jobs holding the lock or waiting for it, so that a job queued behind
// another counts as running before it gets the lock.
std::atomic<int> JobsAsked{0};

}  // namespace

CJobLock::CJobLock()
{
    ++JobsAsked;
    ::EnterCriticalSection(&Jobs().section);
}

CJobLock::~CJobLock()
{
    ::LeaveCriticalSection(&Jobs().section);
    --JobsAsked;
}

BOOL IsJobRunning()
{
    return JobsAsked.load() > 0;
}
