// The program's start-up, seen from outside: the settings it finds or writes,
// the window's size and place, and the activity log that the last run left.
#include <algorithm>
#include "ProgramTest.h"

using namespace e2e;

namespace {

class StartupTest : public ProgramTest {};

TEST_F(StartupTest, WithoutSettingsTheDefaultsAreWrittenAndShown)
{
    DeleteKeyTree(kSettingsKey);
    Vantrel program;
    ASSERT_NE(program.MainWindow(), nullptr);

    // The default set, and the values that loading it found missing.
    const struct {
        const char* name;
        DWORD value;
    } numbers[] = {{"OverWrites", 0}, {"WritePattern", 0}, {"FinalDoePattern", 0}, {"CheckFiles", 1},
                   {"CheckFolders", 1}, {"CheckDodSantize", 1}, {"CheckNsa", 1}, {"CheckDoe", 1},
                   {"CheckLog", 0}, {"IncludeOrgFnames", 0}, {"LogEvents", 0}, {"MsgBox", 0},
                   {"Height", 554}};
    for (const auto& number : numbers) {
        RegValue stored = ReadValue(kSettingsKey, number.name);
        EXPECT_TRUE(stored.present && stored.type == REG_DWORD) << number.name;
        EXPECT_EQ(stored.Dword(), number.value) << number.name;
    }
    std::string homeLog = Environment("HOMEDRIVE") + Environment("HOMEPATH") + "\\VantrelLog.txt";
    EXPECT_EQ(ReadValue(kSettingsKey, "LogFilename").data, homeLog + '\0');
    EXPECT_EQ(StoredSettings().size(), 14u);

    // The dialog shows them.
    for (int id : {IDC_CHECK_FILES, IDC_CHECK_FOLDERS, IDC_CHECK_DOD_SANITIZE, IDC_CHECK_NSA, IDC_CHECK_DOE})
        EXPECT_EQ(program.Check(id), BST_CHECKED) << id;
    for (int id : {IDC_CHECK_LOG, IDC_CHECK_INCLUDE_ORG_FNAMES})
        EXPECT_EQ(program.Check(id), BST_UNCHECKED) << id;
    EXPECT_EQ(program.Text(IDC_NUM_WRITES), "Kestov Standard");
    EXPECT_EQ(program.Text(IDC_WRITE_PATTERN), "Kestov Standard");
    EXPECT_EQ(program.Text(IDC_FINAL_DOE_PATTERN), "Zeros");
    EXPECT_EQ(program.Text(IDC_LOG_FILENAME), homeLog);
    EXPECT_EQ(program.Text(IDC_SHOW_OPTIONS), "Hide &Options");
    for (int id : {IDC_LOG_FILENAME, IDC_BROWSE_LOG, IDC_SHOW_LOG, IDC_CHECK_INCLUDE_ORG_FNAMES})
        EXPECT_FALSE(program.Enabled(id)) << id;
    // Files can be dropped on the window (and nothing comes of it).
    EXPECT_NE(program.ExStyle() & WS_EX_ACCEPTFILES, 0);
    EXPECT_TRUE(program.OtherWindows().empty());

    // Quit saves nothing, not even a change that no handler saved.
    ASSERT_TRUE(program.SetSelection(IDC_FINAL_DOE_PATTERN, "Ones"));
    std::map<std::string, std::string> before = StoredSettings();
    program.ClickAsync(IDOK);
    EXPECT_EQ(program.WaitForExit(), 0u);
    EXPECT_EQ(StoredSettings(), before);
}

// The dialog manager centres the window at its 96-dpi size; the start-up then
// moves the top up by half the Options area at the screen's resolution (not
// above 25) and gives the size for that resolution.
TEST_F(StartupTest, TheWindowIsSizedAndPlacedForTheScreen)
{
    const int dpi = 96;
    ASSERT_EQ(ScreenDpi(), dpi);
    RECT work = WorkArea();
    for (int stored : {325, 554, 400}) {
        SCOPED_TRACE(stored);
        WriteDword(kSettingsKey, "Height", static_cast<DWORD>(stored));
        Vantrel program;
        ASSERT_NE(program.MainWindow(), nullptr);

        RECT rect = program.WindowRect();
        SIZE expected = ExpectedSize(stored);
        EXPECT_EQ(Size(rect).cx, expected.cx);
        EXPECT_EQ(Size(rect).cy, expected.cy);
        int centredHeight = stored == 325 ? 325 : 554;
        int centredTop = static_cast<int>(work.top + (work.bottom - work.top - centredHeight) / 2);
        EXPECT_EQ(rect.top, std::max(25, centredTop - ((229 * dpi) / 96) / 2));
        EXPECT_EQ(rect.left, work.left + (work.right - work.left - 600) / 2);
        EXPECT_EQ(program.Text(IDC_SHOW_OPTIONS), stored == 325 ? "Show &Options" : "Hide &Options");

        // The exit command ends the program at once, writing nothing.
        std::map<std::string, std::string> before = StoredSettings();
        program.PostCommand(ID_CMD_EXIT);
        EXPECT_EQ(program.WaitForExit(), 0u);
        EXPECT_EQ(StoredSettings(), before);
    }
}

TEST_F(StartupTest, TheLastRunsActivityLogIsShreddedBeforeTheWindowTakesInput)
{
    const std::string content(3000, 'L');
    const struct {
        const char* name;
        int checkLog;
        bool present;
        bool remains;
    } cases[] = {
        {"logging on, old log present", 1, true, false},
        {"logging off, old log present", 0, true, true},
        {"logging on, no old log", 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string folder = TestFolder("e2e-oldlog");
        std::string log = folder + "\\activity.txt";
        if (c.present)
            WriteWholeFile(log, content);
        WriteDword(kSettingsKey, "CheckLog", static_cast<DWORD>(c.checkLog));
        WriteText(kSettingsKey, "LogFilename", log);

        Vantrel program;
        ASSERT_NE(program.MainWindow(), nullptr);
        // Without a question, and nothing left: the file, its renamed copies
        // or the working folder.
        EXPECT_TRUE(program.OtherWindows().empty());
        if (c.remains) {
            EXPECT_THAT(FilesIn(folder), testing::ElementsAre("activity.txt"));
            EXPECT_EQ(ReadWholeFile(log), content);
        } else {
            EXPECT_THAT(FilesIn(folder), testing::IsEmpty());
        }
        EXPECT_FALSE(Exists(WorkingFolder()));

        program.ClickAsync(IDOK);
        EXPECT_EQ(program.WaitForExit(), 0u);
    }
}

// A file that cannot be renamed is left as it was, and nothing else is touched.
TEST_F(StartupTest, AnOldLogThatCannotBeRenamedIsLeftAsItWasAndTheProgramGoesOn)
{
    std::string folder = TestFolder("e2e-heldlog");
    std::string log = folder + "\\activity.txt";
    const std::string content(5000, 'H');
    WriteWholeFile(log, content);
    WriteDword(kSettingsKey, "CheckLog", 1);
    WriteText(kSettingsKey, "LogFilename", log);
    // Open without FILE_SHARE_DELETE: the file can be neither renamed nor moved.
    HANDLE held = ::CreateFileA(log.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    Vantrel program;
    ASSERT_NE(program.MainWindow(), nullptr);
    EXPECT_TRUE(program.OtherWindows().empty());
    EXPECT_THAT(FilesIn(folder), testing::ElementsAre("activity.txt"));
    EXPECT_EQ(ReadWholeFile(log), content);
    EXPECT_FALSE(Exists(WorkingFolder()));
    program.ClickAsync(IDOK);
    EXPECT_EQ(program.WaitForExit(), 0u);
    ::CloseHandle(held);
}

}  // namespace
