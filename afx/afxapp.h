// CWinApp: the one application object, the program's entry and its message loop.
#pragma once
#include "afxwnd.h"

// The framework's Help command.
const UINT ID_HELP = 0xE146;

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance() { return TRUE; }
    // Runs the message loop of the UI thread until a quit message arrives.
    virtual int Run();
    // Run calls this whenever the queue is empty, with a count that starts at
    // 0 and rises while the answer is TRUE (more idle work wanted). Only this
    // loop calls it, never the modal loops of boxes and dialogs: no handler
    // of the thread is running then.
    virtual BOOL OnIdle(LONG count);

    LPCSTR m_pszAppName;
    HINSTANCE m_hInstance = nullptr;
    LPSTR m_lpCmdLine = nullptr;  // the command line after the program's name
    CWnd* m_pMainWnd = nullptr;

protected:
    void OnHelp() {}
    DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();

// The program's entry calls this: it sets up the application object from the
// process's arguments, runs InitInstance and then the message loop.
int AfxWinMain(HINSTANCE instance, LPSTR cmdLine);
