/*
 * Runs a worker function on a new thread whose CWinThread object frees itself when the function
 * returns. AfxBeginThread creates it suspended, sets the priority, then resumes unless the caller
 * asked for a suspended start.
 */
#include "afxthread.h"

CWinThread::~CWinThread()
{
    if (m_hThread != nullptr)
        ::CloseHandle(m_hThread);
}

BOOL CWinThread::CreateThread(DWORD createFlags, UINT stackSize, LPSECURITY_ATTRIBUTES security)
{
    m_hThread = ::CreateThread(security, stackSize, &CWinThread::ThreadEntry, this,
                               createFlags & CREATE_SUSPENDED, &m_nThreadID);
    return m_hThread != nullptr;
}

DWORD WINAPI CWinThread::ThreadEntry(LPVOID self)
{
    CWinThread* thread = static_cast<CWinThread*>(self);
    UINT result = thread->m_pfnThreadProc(thread->m_pThreadParams);
    // The object is freed on its own thread as soon as the worker returns; its destructor closes
    // the thread handle.
    delete thread;
    return result;
}

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority, UINT stackSize,
                           DWORD createFlags, LPSECURITY_ATTRIBUTES security)
{
    CWinThread* thread = new CWinThread(proc, param);
    // Started suspended, so the priority is set before the entry runs.
    if (!thread->CreateThread(createFlags | CREATE_SUSPENDED, stackSize, security)) {
        // No thread exists to free the object, so it is freed here.
        delete thread;
        return nullptr;
    }
    thread->SetThreadPriority(priority);
    // A caller who asked for CREATE_SUSPENDED gets the thread still suspended and must resume it.
    if (!(createFlags & CREATE_SUSPENDED))
        thread->ResumeThread();
    return thread;
}
