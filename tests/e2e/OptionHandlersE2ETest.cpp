// The Options area used as a user uses it: every change is in the registry
// at once; Browse chooses the log file and Show Log opens it in the editor.
#include "ProgramTest.h"

using namespace e2e;

namespace {

class OptionHandlersTest : public ProgramTest {
protected:
    static DWORD Stored(const char* name) { return ReadValue(kSettingsKey, name).Dword(); }
    static std::string StoredText(const char* name)
    {
        std::string data = ReadValue(kSettingsKey, name).data;
        return data.substr(0, data.find('\0'));
    }
    // The editor's command lines, once the program has started it; each
    // editor is ended.
    static std::vector<std::string> EditorCommandLines(Vantrel& program)
    {
        std::vector<ChildProcess> children;
        WaitUntil([&] { return !(children = program.Children()).empty(); });
        std::vector<std::string> lines;
        for (const ChildProcess& child : children) {
            lines.push_back(child.exe + ": " + child.commandLine);
            EndProcess(child.pid);
        }
        return lines;
    }
};

TEST_F(OptionHandlersTest, EachCheckBoxSavesTheCheckGroupAtOnce)
{
    WriteDword(kSettingsKey, "CheckLog", 1);  // the Include box is usable with the log on
    Vantrel program;
    ASSERT_NE(program.MainWindow(), nullptr);
    const struct {
        int id;
        const char* name;
    } boxes[] = {{IDC_CHECK_FILES, "CheckFiles"},           {IDC_CHECK_FOLDERS, "CheckFolders"},
                 {IDC_CHECK_DOD_SANITIZE, "CheckDodSantize"}, {IDC_CHECK_NSA, "CheckNsa"},
                 {IDC_CHECK_DOE, "CheckDoe"},               {IDC_CHECK_INCLUDE_ORG_FNAMES, "IncludeOrgFnames"}};
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.name);
        DWORD first = Stored(box.name);
        ASSERT_EQ(static_cast<DWORD>(program.Check(box.id)), first);
        program.Click(box.id);
        EXPECT_EQ(static_cast<DWORD>(program.Check(box.id)), 1 - first);
        EXPECT_EQ(Stored(box.name), 1 - first);
        program.Click(box.id);
        EXPECT_EQ(Stored(box.name), first);
    }
    program.ClickAsync(IDOK);
    EXPECT_EQ(program.WaitForExit(), 0u);
}

TEST_F(OptionHandlersTest, TheLogBoxAndTheLogNameSwitchTheLogControls)
{
    Vantrel program;
    ASSERT_NE(program.MainWindow(), nullptr);
    const int logControls[] = {IDC_LOG_FILENAME, IDC_BROWSE_LOG, IDC_SHOW_LOG, IDC_CHECK_INCLUDE_ORG_FNAMES};

    program.Click(IDC_CHECK_LOG);
    EXPECT_EQ(Stored("CheckLog"), 1u);
    for (int id : logControls)
        EXPECT_TRUE(program.Enabled(id)) << id;

    // Every change of the name is saved; Show Log follows the name.
    program.Type(IDC_LOG_FILENAME, "");
    EXPECT_EQ(StoredText("LogFilename"), "");
    EXPECT_FALSE(program.Enabled(IDC_SHOW_LOG));
    program.Type(IDC_LOG_FILENAME, "x");
    EXPECT_EQ(StoredText("LogFilename"), "x");
    EXPECT_TRUE(program.Enabled(IDC_SHOW_LOG));
    program.Type(IDC_LOG_FILENAME, "");

    program.Click(IDC_CHECK_LOG);
    EXPECT_EQ(Stored("CheckLog"), 0u);
    for (int id : logControls)
        EXPECT_FALSE(program.Enabled(id)) << id;
    // Switched on again, Show Log follows the box, even with no name.
    program.Click(IDC_CHECK_LOG);
    for (int id : logControls)
        EXPECT_TRUE(program.Enabled(id)) << id;

    program.ClickAsync(IDOK);
    EXPECT_EQ(program.WaitForExit(), 0u);
}

TEST_F(OptionHandlersTest, TheListsSaveThePatternGroup)
{
    Vantrel program;
    ASSERT_NE(program.MainWindow(), nullptr);

    ASSERT_TRUE(program.Select(IDC_NUM_WRITES, "35"));
    EXPECT_EQ(Stored("OverWrites"), 35u);
    // The final pattern has no handler: it goes with the next save of the group.
    ASSERT_TRUE(program.SetSelection(IDC_FINAL_DOE_PATTERN, "Ones"));
    EXPECT_EQ(Stored("FinalDoePattern"), 0u);
    ASSERT_TRUE(program.Select(IDC_WRITE_PATTERN, "Ones and Zeros"));
    EXPECT_EQ(Stored("WritePattern"), 5u);
    EXPECT_EQ(Stored("FinalDoePattern"), 1u);
    EXPECT_EQ(Stored("OverWrites"), 35u);
    ASSERT_TRUE(program.Select(IDC_NUM_WRITES, "Kestov Standard"));
    EXPECT_EQ(Stored("OverWrites"), 0u);

    program.ClickAsync(IDOK);
    EXPECT_EQ(program.WaitForExit(), 0u);
}

TEST_F(OptionHandlersTest, ShowLogStartsTheEditorOnTheLog)
{
    std::string folder = TestFolder("e2e-showlog");
    std::string log = folder + "\\activity.txt";
    std::string editor = Environment("SystemRoot") + "\\notepad.exe";
    const struct {
        const char* name;
        std::string logName;
        std::string commandLine;
    } cases[] = {
        {"log on disk", log, editor + " \"" + log + "\""},
        {"no log on disk", folder + "\\missing.txt", editor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteDword(kSettingsKey, "CheckLog", 1);
        WriteText(kSettingsKey, "LogFilename", c.logName);
        Vantrel program;
        ASSERT_NE(program.MainWindow(), nullptr);
        // Written now: a log there at start-up would be shredded as the last run's.
        WriteWholeFile(log, "a line\r\n");

        program.Click(IDC_SHOW_LOG);
        EXPECT_THAT(EditorCommandLines(program), testing::ElementsAre("notepad.exe: " + c.commandLine));
        // The log was only shown.
        EXPECT_EQ(ReadWholeFile(log), "a line\r\n");

        program.ClickAsync(IDOK);
        EXPECT_EQ(program.WaitForExit(), 0u);
    }
}

TEST_F(OptionHandlersTest, BrowseChoosesTheLogFile)
{
    std::string folder = TestFolder("e2e-browse");
    std::string named = folder + "\\named.txt";
    std::string chosen = folder + "\\chosen.txt";
    WriteWholeFile(chosen, "chosen");
    WriteDword(kSettingsKey, "CheckLog", 1);
    WriteText(kSettingsKey, "LogFilename", named);
    Vantrel program;
    ASSERT_NE(program.MainWindow(), nullptr);

    // The named log is made, empty, for the dialog to show; Cancel keeps it
    // and changes nothing else.
    std::map<std::string, std::string> before = StoredSettings();
    program.ClickAsync(IDC_BROWSE_LOG);
    ASSERT_NE(program.WaitForDialog("Log Filename"), nullptr);
    EXPECT_TRUE(Exists(named));
    ASSERT_TRUE(program.CancelFileDialog("Log Filename"));
    EXPECT_TRUE(WaitUntil([&] { return program.OtherWindows().empty(); }));
    EXPECT_EQ(program.Text(IDC_LOG_FILENAME), named);
    EXPECT_EQ(StoredSettings(), before);
    EXPECT_EQ(ReadWholeFile(named), "");

    // OK takes the chosen path into the edit and the registry.
    program.ClickAsync(IDC_BROWSE_LOG);
    ASSERT_TRUE(program.ChooseInFileDialog("Log Filename", chosen));
    EXPECT_TRUE(WaitUntil([&] { return program.Text(IDC_LOG_FILENAME) == chosen; }));
    EXPECT_EQ(StoredText("LogFilename"), chosen);
    EXPECT_TRUE(program.Enabled(IDC_SHOW_LOG));
    EXPECT_EQ(ReadWholeFile(chosen), "chosen");

    program.ClickAsync(IDOK);
    EXPECT_EQ(program.WaitForExit(), 0u);
}

}  // namespace
