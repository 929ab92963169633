// One shredding job at a time. Jobs share the write buffer, the working
// folder, the progress counters and the activity log, and they start from
// several threads (the dialog's job threads and the command-line thread), so
// each job holds this lock from its first step to its last. A job asked for
// while another runs waits for it to end: jobs never run on the UI thread,
// so the wait blocks no window.
#pragma once
#include <windows.h>

// Held for the life of the object; the constructor waits for a running job.
// A job that calls another job's entry on the same thread holds it again.
class CJobLock {
public:
    CJobLock();
    ~CJobLock();
    CJobLock(const CJobLock&) = delete;
    CJobLock& operator=(const CJobLock&) = delete;
};

// TRUE while a job runs or waits to run.
BOOL IsJobRunning();
