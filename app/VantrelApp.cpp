#include "VantrelApp.h"
#include "VantrelDlg.h"

CVantrelApp theApp;
const char* AppDataDir = "";
CVersion* AppVersion = nullptr;
CRegistryKey* SettingsKey = nullptr;

BEGIN_MESSAGE_MAP(CVantrelApp, CWinApp)
    ON_COMMAND(ID_HELP, &CVantrelApp::OnHelp)
END_MESSAGE_MAP()

CVantrelApp::CVantrelApp() : CWinApp(nullptr)
{
}

BOOL CVantrelApp::InitInstance()
{
    theDlg.Create(IDD_MAIN_DIALOG, nullptr);
    m_pMainWnd = &theDlg;
    return TRUE;
}
