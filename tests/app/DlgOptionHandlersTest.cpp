/*
 * Tests the dialog's option handlers by sending messages to the shared main dialog: check boxes,
 * combo lists, the log name edit, Show Log and Browse. Traces are read through EventLogCapture and
 * registry writes through RegistryWriteHook. System calls the handlers make (CreateProcessA,
 * FindFirstFileA, GetOpenFileNameA) are swapped for recorders with HookImport, and the real ones
 * are put back at the end of each test. The fixture calls SwitchOptionsOff around each test and
 * writes the default settings back, so values stored here do not reach other tests that start the
 * dialog.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Fixture.h"
#include "ImportHook.h"
#include "Registry.h"
#include "VantrelApp.h"
#include "VantrelDlg.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::Not;

// The seven values any check box change saves, in the order they are written; ElementsAreArray
// makes the order part of the check.
const std::vector<std::string> kCheckGroup = {"CheckFiles", "CheckFolders", "CheckDodSantize", "CheckNsa",
                                              "CheckDoe", "CheckLog", "IncludeOrgFnames"};
// The three values a list selection saves, in write order.
const std::vector<std::string> kPatternGroup = {"OverWrites", "WritePattern", "FinalDoePattern"};

class DlgOptionHandlersTest : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureMainDialog();
        SwitchOptionsOff();
        theDlg.EnableControls(TRUE);  // Browse and Show Log
        folder = TestFolder("optionhandlers");
    }
    void TearDown() override
    {
        SwitchOptionsOff();
        // Puts the registry back to defaults so a later test that recreates the dialog does not
        // load what this one stored.
        SettingsKey->WriteDefaultSettings();
    }

    // BM_CLICK acts as a user's click: the box toggles and the dialog gets BN_CLICKED.
    static void Click(int id) { theDlg.SendDlgItemMessage(id, BM_CLICK); }
    // CB_SETCURSEL sends no notification, so the CBN_SELCHANGE a user's pick would send is sent by
    // hand to reach the handler.
    static void Select(int id, int index)
    {
        theDlg.SendDlgItemMessage(id, CB_SETCURSEL, static_cast<WPARAM>(index));
        theDlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(theDlg.GetDlgItem(id)));
    }

    std::string folder;
};

// Each change traces itself and saves its group of settings before the
// handler returns: the check boxes all seven checks, the lists the three
// pattern values, the log file name itself.
TEST_F(DlgOptionHandlersTest, EachChangeTracesAndSavesItsGroup)
{
    // saved refers to one of the group lists above; member points at the dialog field the change
    // must set, or is null where no field is checked.
    const struct {
        const char* name;
        void (*change)();
        std::vector<std::string> traces;
        const std::vector<std::string>& saved;
        int* member;
        int value;
    } cases[] = {
        {"Files", [] { Click(IDC_CHECK_FILES); }, {"Change check_files to 1"}, kCheckGroup, &theDlg.check_files, 1},
        {"Folders", [] { Click(IDC_CHECK_FOLDERS); }, {"Change check_folders to 1"}, kCheckGroup,
         &theDlg.check_folders, 1},
        {"Sanitize", [] { Click(IDC_CHECK_DOD_SANITIZE); }, {"Change check_dod_sanitize to 1"}, kCheckGroup,
         &theDlg.check_dod_sanitize, 1},
        {"NSA", [] { Click(IDC_CHECK_NSA); }, {"Change check_nsa to 1"}, kCheckGroup, &theDlg.check_nsa, 1},
        {"DoE", [] { Click(IDC_CHECK_DOE); }, {"Change check_doe to 1"}, kCheckGroup, &theDlg.check_doe, 1},
        {"Include", [] { Click(IDC_CHECK_INCLUDE_ORG_FNAMES); }, {}, kCheckGroup, nullptr, 0},
        {"Enabled", [] { Click(IDC_CHECK_LOG); }, {}, kCheckGroup, &theDlg.check_log, 1},
        {"35 writes", [] { Select(IDC_NUM_WRITES, 15); }, {"Change Number of Writes to 35"}, kPatternGroup,
         &theDlg.num_writes, 35},
        {"Ones", [] { Select(IDC_WRITE_PATTERN, 3); }, {"Change Write Pattern to Ones"}, kPatternGroup,
         &theDlg.write_pattern, 3},
        {"log name", [] { theDlg.SetDlgItemText(IDC_LOG_FILENAME, "D:\\a.txt"); }, {}, {"LogFilename"}, nullptr,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from every option off, so a click always turns its box to 1 and the
        // single expected trace holds.
        SwitchOptionsOff();
        // The capture and the hook live for one iteration only, so each case sees just its own
        // traces and writes.
        EventLogCapture log(folder);
        RegistryWriteHook writes;
        c.change();
        EXPECT_THAT(log.Lines(), ElementsAreArray(c.traces));
        EXPECT_THAT(writes.Names(), ElementsAreArray(c.saved));
        if (c.member != nullptr) {
            EXPECT_EQ(*c.member, c.value);
        }
    }
}

// Two clicks go 0 to 1 to 0: the stored value ends at 0 and both changes are traced, in order.
TEST_F(DlgOptionHandlersTest, ClickingABoxTwiceBringsBackItsValue)
{
    EventLogCapture log(folder);
    Click(IDC_CHECK_NSA);
    Click(IDC_CHECK_NSA);
    EXPECT_EQ(theDlg.check_nsa, 0);
    EXPECT_EQ(ReadValue("Software\\Kestov\\Vantrel", "CheckNsa").Dword(), 0u);
    EXPECT_THAT(log.Lines(), ElementsAre("Change check_nsa to 1", "Change check_nsa to 0"));
}

// What Show Log asks the system to start, without starting it.
struct Started {
    std::string application;
    std::string commandLine;
};
// Filled by RecordCreateProcess; cleared before each Show Log click.
std::vector<Started> started;

// Takes CreateProcessA's place while hooked: records the application and command line, "(none)"
// for a null pointer, then fails with ERROR_FILE_NOT_FOUND so no editor is started.
BOOL WINAPI RecordCreateProcess(LPCSTR application, LPSTR commandLine, LPSECURITY_ATTRIBUTES,
                                LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID, LPCSTR, LPSTARTUPINFOA,
                                LPPROCESS_INFORMATION)
{
    started.push_back({application ? application : "(none)", commandLine ? commandLine : "(none)"});
    ::SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
}

// Windows takes a double quote in a search name for a wildcard that matches a
// dot (Wine does not): a name with a quote can find a file.
void* realFindFirstFile = nullptr;
// Takes FindFirstFileA's place: with each quote turned into a dot, a search for "activity\"txt"
// finds "activity.txt", as the comment above says Windows would.
HANDLE WINAPI FindAsWindowsDoes(LPCSTR name, LPWIN32_FIND_DATAA found)
{
    std::string searched = name != nullptr ? name : "";
    for (char& c : searched)
        if (c == '"')
            c = '.';
    return reinterpret_cast<decltype(&FindAsWindowsDoes)>(realFindFirstFile)(searched.c_str(), found);
}

TEST_F(DlgOptionHandlersTest, ShowLogStartsTheEditorWithTheLogInQuotes)
{
    std::string log = folder + "\\activity.txt";
    WriteWholeFile(log, "line\r\n");
    // A name long enough that the quoted name would not fit the command line.
    std::string longLog = folder + "\\" + std::string(255 - folder.size() - 5, 'n') + ".txt";
    // longLog is 255 characters long (folder, a backslash, 250 minus the folder's length of 'n',
    // ".txt"); with its two quotes it would need 257.
    WriteWholeFile(longLog, "line\r\n");
    ASSERT_TRUE(Exists(longLog));
    // 253 characters; with "\\notepad.exe" the editor path reaches 265, past MAX_PATH, and that
    // case expects no process to be asked for at all.
    std::string longRoot = "C:\\" + std::string(250, 'r');

    // expected holds the application, then the command line; without a usable SystemRoot the
    // handler falls back to lower-case "c:\\windows".
    const struct {
        const char* name;
        const char* systemRoot;
        std::string logName;
        std::vector<std::string> expected;  // application, command line
    } cases[] = {
        {"log on disk", "C:\\windows", log, {"C:\\windows\\notepad.exe", "C:\\windows\\notepad.exe \"" + log + "\""}},
        {"no log on disk", "C:\\windows", folder + "\\none.txt", {"C:\\windows\\notepad.exe", "C:\\windows\\notepad.exe"}},
        {"no log named", "C:\\windows", "", {"C:\\windows\\notepad.exe", "C:\\windows\\notepad.exe"}},
        {"no SystemRoot", nullptr, log, {"c:\\windows\\notepad.exe", "c:\\windows\\notepad.exe \"" + log + "\""}},
        {"empty SystemRoot", "", log, {"c:\\windows\\notepad.exe", "c:\\windows\\notepad.exe \"" + log + "\""}},
        // Its quote would close the quotes around the name early.
        {"quote found as a dot", "C:\\windows", folder + "\\activity\"txt", {"C:\\windows\\notepad.exe", "C:\\windows\\notepad.exe"}},
        {"name too long to quote", "C:\\windows", longLog, {"C:\\windows\\notepad.exe", "C:\\windows\\notepad.exe"}},
        {"editor path too long", longRoot.c_str(), log, {}},
    };
    // Saved so the test's SystemRoot changes can be undone after the loop.
    char systemRoot[MAX_PATH] = "";
    ::GetEnvironmentVariableA("SystemRoot", systemRoot, sizeof systemRoot);
    void* realCreateProcess = HookImport("CreateProcessA", reinterpret_cast<void*>(&RecordCreateProcess));
    realFindFirstFile = HookImport("FindFirstFileA", reinterpret_cast<void*>(&FindAsWindowsDoes));
    ASSERT_NE(realCreateProcess, nullptr);
    ASSERT_NE(realFindFirstFile, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::SetEnvironmentVariableA("SystemRoot", c.systemRoot);
        // Each case sets its own log name before clicking; an empty name means no log is named.
        SetLogFilename(c.logName);
        started.clear();
        Click(IDC_SHOW_LOG);
        std::vector<std::string> seen;
        for (const Started& s : started) {
            seen.push_back(s.application);
            seen.push_back(s.commandLine);
        }
        EXPECT_THAT(seen, ElementsAreArray(c.expected));
    }
    // Unhooked in reverse order of hooking.
    HookImport("FindFirstFileA", realFindFirstFile);
    HookImport("CreateProcessA", realCreateProcess);
    ::SetEnvironmentVariableA("SystemRoot", systemRoot);
}

// What Browse gives the Open dialog, seen when the dialog is asked for.
struct OpenDialogSeen {
    std::string title, file, initialDir;
    DWORD maxFile;
    // True when the probe file exists and is empty at the moment the dialog opens, that is, Browse
    // made the log before asking.
    bool probeThere;
};
std::vector<OpenDialogSeen> openDialogs;
std::string probe;
// Null makes RecordOpenDialog answer as Cancel; set, it is copied into the dialog's file buffer as
// the user's choice.
const char* chosenPath = nullptr;

BOOL WINAPI RecordOpenDialog(LPOPENFILENAMEA ofn)
{
    openDialogs.push_back({ofn->lpstrTitle ? ofn->lpstrTitle : "", ofn->lpstrFile ? ofn->lpstrFile : "",
                           ofn->lpstrInitialDir ? ofn->lpstrInitialDir : "", ofn->nMaxFile,
                           Exists(probe) && ReadWholeFile(probe).empty()});
    if (chosenPath == nullptr)
        return FALSE;
    strcpy(ofn->lpstrFile, chosenPath);
    return TRUE;
}

TEST_F(DlgOptionHandlersTest, BrowseOffersTheLogsFolderAndMakesTheLogFirst)
{
    // Saved because the "no name" case makes its bare name in the current folder, which the test
    // moves to its own.
    char current[MAX_PATH] = "";
    ::GetCurrentDirectoryA(sizeof current, current);
    ::SetCurrentDirectoryA(folder.c_str());
    std::string absolute = folder + "\\logs\\activity.txt";
    ::CreateDirectoryA((folder + "\\logs").c_str(), nullptr);
    // Shortened to 255 characters, it would be another name: "...x.".
    const std::string tooLong = folder + "\\" + std::string(258 - folder.size() - 5, 'x') + ".txt";
    // tooLong is 258 characters, over the 255 the dialog's buffer takes; probe is the file Browse
    // must have made, empty where none may be made; initialDir "unchanged" means Browse leaves
    // LogBrowseDir as set below.
    const struct {
        const char* name;
        std::string logName;
        std::string probe;  // the file there, empty, when the dialog opens
        std::string initialDir;
    } cases[] = {
        // The directory part begins with its own backslash.
        {"absolute name", absolute, absolute, folder.substr(0, 2) + "\\" + folder.substr(2) + "\\logs\\"},
        // No name: the dialog's own file name, a bare one, in the current folder.
        {"no name", "", folder + "\\VantrelLog.txt", "unchanged"},
        {"name too long to make", tooLong, "", "unchanged"},
        // Made, it would open the device.
        {"a name Windows keeps for a device", folder + "\\logs\\com1.log", "",
         folder.substr(0, 2) + "\\" + folder.substr(2) + "\\logs\\"},
    };
    void* real = HookImport("GetOpenFileNameA", reinterpret_cast<void*>(&RecordOpenDialog));
    ASSERT_NE(real, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset each case so "unchanged" proves the handler did not write the folder.
        strcpy(LogBrowseDir, "unchanged");
        strcpy(LogBrowseName, "VantrelLog.txt");
        SetLogFilename(c.logName);
        // Puts the member's name into the edit, so the handler reads the same name it was given.
        theDlg.UpdateData(FALSE);
        probe = c.probe;
        openDialogs.clear();
        RegistryWriteHook writes;
        NamedCallRecorder calls;
        Click(IDC_BROWSE_LOG);
        // Where no file may be made, no recorded call may name the log's path.
        if (c.probe.empty()) {
            EXPECT_THAT(calls.Paths(), Not(Contains(c.logName)));
        }
        ASSERT_EQ(openDialogs.size(), 1u);
        EXPECT_EQ(openDialogs[0].title, "Log Filename");
        EXPECT_EQ(openDialogs[0].file, "VantrelLog.txt");
        EXPECT_EQ(openDialogs[0].maxFile, 255u);
        EXPECT_EQ(openDialogs[0].initialDir, c.initialDir);
        if (!c.probe.empty()) {
            EXPECT_TRUE(openDialogs[0].probeThere);
        }
        // Cancel: the name stays, nothing is saved, the made file stays.
        EXPECT_STREQ(theDlg.LogFilename().GetString(), c.logName.c_str());
        EXPECT_THAT(writes.Names(), IsEmpty());
        if (!c.probe.empty()) {
            EXPECT_TRUE(Exists(c.probe));
        }
    }
    // Neither the full name nor its 255-character cut was created.
    EXPECT_FALSE(Exists(tooLong));
    EXPECT_FALSE(Exists(tooLong.substr(0, 255)));

    // OK: the chosen path is the log, in the edit and the registry, and the
    // next dialog offers it.
    chosenPath = "D:\\chosen\\log.txt";
    // The chosen path replaces the log name, is saved alone and becomes the next dialog's offered
    // file.
    SetLogFilename(absolute);
    RegistryWriteHook writes;
    Click(IDC_BROWSE_LOG);
    // Reset so any later open dialog answers as Cancel.
    chosenPath = nullptr;
    EXPECT_STREQ(theDlg.LogFilename().GetString(), "D:\\chosen\\log.txt");
    char edit[MAX_PATH] = "";
    theDlg.GetDlgItemText(IDC_LOG_FILENAME, edit, sizeof edit);
    EXPECT_STREQ(edit, "D:\\chosen\\log.txt");
    EXPECT_THAT(writes.Names(), ElementsAre("LogFilename"));
    EXPECT_STREQ(LogBrowseName, "D:\\chosen\\log.txt");
    // After a choice, Show Log stays usable.
    EXPECT_TRUE(theDlg.show_log_button.IsWindowEnabled());

    HookImport("GetOpenFileNameA", real);
    ::SetCurrentDirectoryA(current);
}

}  // namespace
