#include "VantrelApp.h"
#include <cstring>
#include <ctime>
#include "ActivityLog.h"
#include "CommandLine.h"
#include "DpiLayout.h"
#include "EventLog.h"
#include "FileJob.h"
#include "FileShred.h"
#include "FolderShred.h"
#include "Progress.h"
#include "Quellnook.h"
#include "Random.h"
#include "VantrelDlg.h"

// Both here, in this order: objects of one source file are made in the order
// they are defined and destroyed in reverse, while across files the linker's
// order decides (and the start-up lists run backwards). The dialog is made
// after the application and goes before it.
CVantrelApp theApp;
CVantrelDlg theDlg;
const char* AppDataDir = "";
CVersion* AppVersion = nullptr;
CRegistryKey* SettingsKey = nullptr;

namespace {

// The height of the Options area at 96 dpi: the window grows downwards by it
// from a centre found for the short window, so the top moves up by half.
const int kOptionsHeight = kHeightWithOptions - kHeightWithoutOptions;
const int kLowestTop = 25;

// Gives the start-up's size for the screen's resolution to the window that
// the dialog manager centred on the screen.
void PlaceMainWindow()
{
    HDC dc = theDlg.GetDC();
    ScreenDpi = ::GetDeviceCaps(dc, LOGPIXELSY);
    theDlg.ReleaseDC(dc);
    RECT rect;
    theDlg.GetWindowRect(&rect);
    int top = rect.top - ((kOptionsHeight * ScreenDpi) / 96) / 2;
    if (top < kLowestTop)
        top = kLowestTop;
    SIZE size = MainWindowSize(ScreenDpi, theDlg.height);
    theDlg.SetWindowPos(nullptr, rect.left, top, size.cx, size.cy, SWP_NOZORDER);
}

}  // namespace

BEGIN_MESSAGE_MAP(CVantrelApp, CWinApp)
    ON_COMMAND(ID_HELP, &CVantrelApp::OnHelp)
END_MESSAGE_MAP()

CVantrelApp::CVantrelApp() : CWinApp(nullptr)
{
}

bool GetEnvironment(const char* name, std::string& value)
{
    DWORD size = ::GetEnvironmentVariableA(name, nullptr, 0);
    if (size == 0)
        return false;
    value.assign(size, '\0');
    value.resize(::GetEnvironmentVariableA(name, &value[0], size));
    return true;
}

const char* FindAppDataDir()
{
    for (const char* name : {"APPDATA", "SYSTEMDRIVE"}) {
        std::string value;
        if (GetEnvironment(name, value) && !value.empty())
            return strcpy(new char[value.size() + 1], value.c_str());
    }
    return "C:";
}

BOOL CVantrelApp::InitInstance()
{
    AppVersion = new CVersion;
    AppVersion->Load(nullptr);
    SettingsKey = new CRegistryKey("Software\\Kestov\\Vantrel", HKEY_CURRENT_USER);

    EvtLog = nullptr;
    LogEvts = 0;
    MsgBox = 0;
    ActivityLog = nullptr;
    DirDepth = 0;
    ProcessDirDepth = 0;
    QuellnookDepth = 0;
    ProgressScale = 1;
    LogBrowseName[0] = '\0';
    LogBrowseDir[0] = '\0';
    AppDataDir = FindAppDataDir();
    SeedRandom(static_cast<unsigned int>(time(nullptr)));

    // The dialog loads its settings while it is created: they must be there.
    if (SettingsKey->Open() == ERROR_SUCCESS)
        SettingsKey->Close();
    else
        SettingsKey->WriteDefaultSettings();

    if (!theDlg.Create(IDD_MAIN_DIALOG, nullptr)) {
        // Without its one window the program could only wait, unseen, for ever.
        ShowMessage("Vantrel", MB_OK | MB_ICONERROR, "The main window cannot be created.");
        ExitProgram(-1);
    }
    m_pMainWnd = &theDlg;
    // The window accepts dropped files and does nothing with them: items to
    // shred come by the buttons or on the command line.
    theDlg.DragAcceptFiles(TRUE);
    PlaceMainWindow();
    theDlg.UpdateData(FALSE);

    // The log that the previous run left goes before the window takes input,
    // without a question.
    if (theDlg.check_log != 0)
        ShredOldLog(theDlg.LogFilename());

    StartCommandLineThread();
    return TRUE;
}

BOOL CVantrelApp::OnIdle(LONG)
{
    EndProgramIfAsked();
    return FALSE;
}
