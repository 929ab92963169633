// Worker threads: a thread object that deletes itself when its thread ends.
#pragma once
#include <windows.h>

typedef UINT (*AFX_THREADPROC)(LPVOID param);

class CWinThread {
public:
    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;

    CWinThread(AFX_THREADPROC proc, LPVOID param) : m_pfnThreadProc(proc), m_pThreadParams(param) {}
    ~CWinThread();
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;

    BOOL CreateThread(DWORD createFlags, UINT stackSize, LPSECURITY_ATTRIBUTES security);
    BOOL SetThreadPriority(int priority) { return ::SetThreadPriority(m_hThread, priority); }
    DWORD ResumeThread() { return ::ResumeThread(m_hThread); }

private:
    AFX_THREADPROC m_pfnThreadProc;
    LPVOID m_pThreadParams;
    static DWORD WINAPI ThreadEntry(LPVOID self);
};

// Starts proc(param) on a new thread. The returned object belongs to the thread
// and is gone once the thread has ended; nobody needs to wait for it.
CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority = THREAD_PRIORITY_NORMAL,
                           UINT stackSize = 0, DWORD createFlags = 0,
                           LPSECURITY_ATTRIBUTES security = nullptr);
