/*
 * Tests the application's start-up and exit: where the data directory comes from, which settings
 * InitInstance writes and in what order, the globals it resets, and how the main dialog is set up.
 * ScopedEnvironment sets environment variables for a single case, and RegistryWriteHook records
 * the names of registry values written. The death tests run in a child process, so the hooked
 * imports, the failed start-up and the exit leave the test runner untouched.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "DpiLayout.h"
#include "EventLog.h"
#include "FileShred.h"
#include "FolderShred.h"
#include "Fixture.h"
#include "ImportHook.h"
#include "Progress.h"
#include "Quellnook.h"
#include "Registry.h"
#include "VantrelApp.h"
#include "VantrelDlg.h"

namespace {

using testing::ElementsAre;

// This key is deleted before start-up so the defaults are written afresh, and deleted again
// afterwards.
const char kKey[] = "Software\\Kestov\\Vantrel";

// Sets or removes an environment variable for as long as it lives.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name)
    {
        char old[1024];
        // GetEnvironmentVariableA returns 0 both for an unset and for an empty variable;
        // ERROR_ENVVAR_NOT_FOUND tells them apart, so an empty variable is restored as empty
        // rather than removed.
        DWORD length = ::GetEnvironmentVariableA(name, old, sizeof old);
        had_ = length != 0 || ::GetLastError() != ERROR_ENVVAR_NOT_FOUND;
        old_ = had_ ? old : "";
        ::SetEnvironmentVariableA(name, value);
    }
    // Passing null removes the variable again.
    ~ScopedEnvironment() { ::SetEnvironmentVariableA(name_.c_str(), had_ ? old_.c_str() : nullptr); }

private:
    std::string name_, old_;
    bool had_ = false;
};

TEST(VantrelAppTest, AppDataDirIsAppDataElseSystemDriveElseC)
{
    const struct {
        const char* appData;
        const char* systemDrive;
        const char* expected;
    } cases[] = {
        {"C:\\Users\\u\\AppData\\Roaming", "D:", "C:\\Users\\u\\AppData\\Roaming"},
        {nullptr, "D:", "D:"},
        {"", "D:", "D:"},
        {nullptr, nullptr, "C:"},
        {nullptr, "", "C:"},
    };
    // Order matters: an empty APPDATA counts as unset, and so does an empty SYSTEMDRIVE.
    for (const auto& c : cases) {
        ScopedEnvironment appData("APPDATA", c.appData);
        ScopedEnvironment systemDrive("SYSTEMDRIVE", c.systemDrive);
        EXPECT_STREQ(FindAppDataDir(), c.expected)
            << (c.appData ? c.appData : "(unset)") << ", " << (c.systemDrive ? c.systemDrive : "(unset)");
    }
}

// The whole start-up in this process: it creates the one main dialog.
TEST(VantrelAppTest, StartUpWritesTheDefaultsBeforeTheDialogLoadsThem)
{
    DeleteKeyTree(kKey);
    // Each global gets a non-default value so the checks below show that InitInstance resets it.
    DirDepth = 4;
    ProcessDirDepth = 3;
    QuellnookDepth = 2;
    ProgressScale = 1000;
    strcpy(LogBrowseName, "old name");
    RegistryWriteHook writes;
    ASSERT_TRUE(theApp.InitInstance());

    // The default set first, then the values that loading it found missing
    // (written only because the key was there by then).
    EXPECT_THAT(writes.Names(),
                ElementsAre("OverWrites", "WritePattern", "CheckFiles", "CheckFolders", "CheckDodSantize",
                            "CheckNsa", "CheckLog", "LogFilename", "LogEvents", "MsgBox", "Height", "CheckDoe",
                            "IncludeOrgFnames", "FinalDoePattern"));
    // These members were loaded from the defaults that had just been written.
    EXPECT_EQ(theDlg.check_files, 1);
    EXPECT_EQ(theDlg.height, 554);

    EXPECT_NE(AppVersion, nullptr);
    EXPECT_NE(SettingsKey, nullptr);
    char appData[MAX_PATH] = "";
    ::GetEnvironmentVariableA("APPDATA", appData, sizeof appData);
    EXPECT_STREQ(AppDataDir, appData);
    EXPECT_EQ(DirDepth, 0);
    EXPECT_EQ(ProcessDirDepth, 0);
    EXPECT_EQ(QuellnookDepth, 0);
    EXPECT_EQ(ProgressScale.load(), 1);
    EXPECT_STREQ(LogBrowseName, "VantrelLog.txt");  // emptied, then set by the dialog

    EXPECT_EQ(theApp.m_pMainWnd, &theDlg);
    HDC screen = ::GetDC(nullptr);
    EXPECT_EQ(ScreenDpi, ::GetDeviceCaps(screen, LOGPIXELSY));
    ::ReleaseDC(nullptr, screen);
    EXPECT_NE(::GetWindowLongPtrA(theDlg.m_hWnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    // The members are in the controls.
    EXPECT_EQ(theDlg.SendDlgItemMessage(IDC_CHECK_FILES, BM_GETCHECK), BST_CHECKED);

    // Ends with a key holding only defaults for later tests in this process.
    DeleteKeyTree(kKey);
    SettingsKey->WriteDefaultSettings();
}

// Replaces CreateDialogParamA and reports that no window was created.
HWND WINAPI NoDialog(HINSTANCE, LPCSTR, HWND, DLGPROC, LPARAM)
{
    return nullptr;
}

// Writes the box to stderr, where EXPECT_EXIT can match it, and returns without waiting for a
// user.
int WINAPI PrintBox(HWND, LPCSTR text, LPCSTR title, UINT)
{
    fprintf(stderr, "box \"%s\": %s\n", title, text);
    return IDOK;
}

TEST(VantrelAppDeathTest, WithoutItsWindowTheProgramSaysSoAndEnds)
{
    EXPECT_EXIT({
        HookImport("CreateDialogParamA", reinterpret_cast<void*>(&NoDialog));
        HookImport("MessageBoxA", reinterpret_cast<void*>(&PrintBox));
        theApp.InitInstance();
    }, testing::ExitedWithCode(-1), "box \"Vantrel\": The main window cannot be created.");
}

WNDPROC DialogProc = nullptr;
// Installed over the dialog's window procedure; it reports at WM_DESTROY whether AfxGetApp still
// returns theApp, then forwards every message to the saved procedure.
LRESULT CALLBACK WatchTheDialogsEnd(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
        fprintf(stderr, "the application object at the dialog's end: %s\n", AfxGetApp() == &theApp ? "there" : "gone");
    return ::CallWindowProcA(DialogProc, window, message, wParam, lParam);
}

// The dialog's object takes its window with it at the exit; the application
// object, made before it, is still there then.
TEST(VantrelAppDeathTest, TheDialogGoesBeforeTheApplicationObject)
{
    // SetWindowLongPtrA returns the previous procedure, which is kept in DialogProc so messages
    // still reach the dialog.
    EXPECT_EXIT({
        EnsureMainDialog();
        DialogProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(
            theDlg.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchTheDialogsEnd)));
        ExitProgram(0);
    }, testing::ExitedWithCode(0), "the application object at the dialog's end: there");
}

}  // namespace
