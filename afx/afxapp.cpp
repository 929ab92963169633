/*
 * Holds the one application object in a file-local pointer that the constructor sets and the
 * destructor clears, and drives it. AfxWinMain fetches that object, stores the instance and
 * command line, then runs InitInstance and Run.
 */
#include "afxapp.h"

namespace {
CWinApp* theOneApp = nullptr;
}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR appName) : m_pszAppName(appName)
{
    theOneApp = this;
}

CWinApp::~CWinApp()
{
    if (theOneApp == this)
        theOneApp = nullptr;
}

CWinApp* AfxGetApp()
{
    return theOneApp;
}

CWnd* AfxGetMainWnd()
{
    return theOneApp ? theOneApp->m_pMainWnd : nullptr;
}

BOOL CWinApp::OnIdle(LONG)
{
    return FALSE;
}

int CWinApp::Run()
{
    MSG msg;
    for (;;) {
        // Idling restarts at count 0 after each message. A FALSE from OnIdle waits for the next
        // message instead of idling again.
        for (LONG count = 0; !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);)
            if (!OnIdle(count++))
                break;
        if (::GetMessageA(&msg, nullptr, 0, 0) <= 0)
            break;
        // Keyboard navigation of the modeless main dialog (Tab, Enter, Esc).
        HWND main = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
        if (main != nullptr && ::IsDialogMessageA(main, &msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}

int AfxWinMain(HINSTANCE instance, LPSTR cmdLine)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return -1;
    app->m_hInstance = instance;
    app->m_lpCmdLine = cmdLine;
    if (!app->InitInstance())
        return 0;
    return app->Run();
}
