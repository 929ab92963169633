/*
 * Checks how the main dialog loads and saves its settings in the program's registry key. Covered
 * are the default set written on a first start, the fallbacks for missing values with their
 * event-log or box reports, the order of the writes, and which failed writes end the program.
 * SetUp points the app-data folder at a test folder and creates the shared settings-key object
 * once. It then clears both switches, refills the three lists, blanks the options, sets HOMEDRIVE
 * and HOMEPATH, and deletes the key. Reports are read from the event log after its header, or
 * caught as boxes by BoxAnswerer. The death tests run a save in a child process and then read the
 * log it left.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>
#include "Boxes.h"
#include "EventLog.h"
#include "Fixture.h"
#include "Registry.h"
#include "VantrelApp.h"
#include "VantrelDlg.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The key the program itself uses; every test deletes it both before and after it runs.
const char kKey[] = "Software\\Kestov\\Vantrel";
// The log name the default set builds from the HOMEDRIVE and HOMEPATH values that SetUp sets.
const char kHomeLog[] = "D:\\Users\\tester\\VantrelLog.txt";

// The fourteen values, as a test stores them before the program reads them.
struct StoredSettings {
    // Thirteen numbers plus LogFilename make the fourteen values. The numbers are those a first
    // start ends with, which the first test compares against.
    std::map<std::string, DWORD> numbers = {
        {"OverWrites", 0}, {"WritePattern", 0}, {"FinalDoePattern", 0}, {"CheckFiles", 1},
        {"CheckFolders", 1}, {"CheckDodSantize", 1}, {"CheckNsa", 1}, {"CheckDoe", 1},
        {"CheckLog", 0}, {"IncludeOrgFnames", 0}, {"LogEvents", 0}, {"MsgBox", 0}, {"Height", 554},
    };
    std::string logFilename = "C:\\stored\\VantrelLog.txt";

    // Writes each number as a REG_DWORD and the log name as text; any entry a test erased from the
    // map is simply not written.
    void Store() const
    {
        for (const auto& number : numbers)
            WriteDword(kKey, number.first.c_str(), number.second);
        WriteText(kKey, "LogFilename", logFilename);
    }
};

// Fails the test unless the value is present as a four-byte REG_DWORD, then returns its number
// either way.
DWORD Stored(const char* name)
{
    RegValue value = ReadValue(kKey, name);
    EXPECT_TRUE(value.present) << name;
    EXPECT_EQ(value.type, static_cast<DWORD>(REG_DWORD)) << name;
    EXPECT_EQ(value.data.size(), 4u) << name;
    return value.Dword();
}

// Returns a REG_SZ value's text without its final zero byte; data that lacks that byte fails the
// test and comes back exactly as stored.
std::string StoredText(const char* name)
{
    RegValue value = ReadValue(kKey, name);
    EXPECT_TRUE(value.present) << name;
    EXPECT_EQ(value.type, static_cast<DWORD>(REG_SZ)) << name;
    if (value.data.empty() || value.data.back() != '\0') {
        ADD_FAILURE() << name << " is not stored with its zero byte";
        return value.data;
    }
    return value.data.substr(0, value.data.size() - 1);
}

void SetEnvironment(const char* name, const char* value)
{
    ::SetEnvironmentVariableA(name, value);
}

// Replaces a combo box's items in the given order, because the tests refer to items by position.
void FillList(int id, std::initializer_list<const char*> items)
{
    HWND combo = theDlg.GetDlgItem(id);
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (const char* item : items)
        ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
}

// The selected index, or CB_ERR when nothing is selected.
int Selection(int id)
{
    return static_cast<int>(theDlg.SendDlgItemMessage(id, CB_GETCURSEL));
}

class SettingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder = TestFolder("settings");
        AppDataDir = folder.c_str();
        // Created once and kept, because every test shares this global pointer; only the key it
        // names is deleted between tests.
        if (SettingsKey == nullptr)
            SettingsKey = new CRegistryKey(kKey, HKEY_CURRENT_USER);
        LogEvts = 0;
        MsgBox = 0;
        EnsureMainDialog();
        // The lists as the template and the dialog's initialisation fill them.
        FillList(IDC_WRITE_PATTERN, {"Kestov Standard", "Random", "Zeros", "Ones", "Zeros and Ones",
                                     "Ones and Zeros"});
        FillList(IDC_NUM_WRITES, {"Kestov Standard", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
                                  "15", "20", "25", "30", "35"});
        FillList(IDC_FINAL_DOE_PATTERN, {"Zeros", "Ones", "Zeros and Ones", "Ones and Zeros"});
        // The members are blanked before the key goes, so any value a test expects can only come
        // from what the program loads.
        ResetOptions();
        SetEnvironment("HOMEDRIVE", "D:");
        SetEnvironment("HOMEPATH", "\\Users\\tester");
        DeleteKeyTree(kKey);
    }
    void TearDown() override
    {
        // Closes the event log a test opened, so the next OpenLog starts a new file.
        if (EvtLog != nullptr)
            fclose(EvtLog);
        EvtLog = nullptr;
        LogEvts = 0;
        MsgBox = 0;
        DeleteKeyTree(kKey);
        AppDataDir = "";
        theDlg.KillTimer(IDT_AUTO_EXIT);
        // Any box that had no answer set up fails the test.
        for (const SeenBox& box : boxes.Unexpected())
            ADD_FAILURE() << "unexpected box: " << box.text;
    }

    // Zeroes every option member and empties the text members. It also unchecks
    // include-original-names, clears the final pattern's selection, and pushes all of this into
    // the controls.
    static void ResetOptions()
    {
        for (int* member : {&theDlg.check_files, &theDlg.check_folders, &theDlg.check_dod_sanitize,
                            &theDlg.check_nsa, &theDlg.check_doe, &theDlg.check_log, &theDlg.num_writes,
                            &theDlg.write_pattern, &theDlg.height})
            *member = 0;
        {
            // The tests change the text members only while holding this lock.
            COptionLock lock;
            theDlg.log_filename = "";
            theDlg.num_writes_text = "";
            theDlg.write_pattern_text = "";
        }
        theDlg.include_org_fnames_button.SetCheck(0);
        theDlg.final_doe_pattern_combo.SetCurSel(-1);
        theDlg.UpdateData(FALSE);
    }

    std::string LogPath() const { return folder + "\\VantrelEvtLog.txt"; }
    // Opens the event log afresh; LogLines gives its lines after the header.
    void OpenLog()
    {
        LogEvts = 1;
        ASSERT_EQ(EvtLogOpen(), 1);
    }
    std::vector<std::string> LogLines() const
    {
        // The log's first four lines are its header. Lines are split on CRLF, and a last line with
        // no CRLF is dropped.
        const size_t kHeaderLines = 4;
        std::string text = ReadWholeFile(LogPath());
        std::vector<std::string> lines;
        for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(text.substr(start, end - start));
        EXPECT_GE(lines.size(), kHeaderLines) << "no event log";
        if (lines.size() < kHeaderLines)
            return {};
        return std::vector<std::string>(lines.begin() + kHeaderLines, lines.end());
    }
    std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> texts;
        for (const SeenBox& box : boxes.Seen())
            texts.push_back(box.text);
        return texts;
    }

    std::string folder;
    BoxAnswerer boxes;
};

TEST_F(SettingsTest, FirstStartWritesTheDefaultsAndThenTheThreeValuesTheyLack)
{
    OpenLog();
    // Records the name of every registry write from here on, in order.
    RegistryWriteHook writes;
    ASSERT_NE(SettingsKey->Open(), ERROR_SUCCESS);  // the start-up's test for a missing key
    EXPECT_EQ(SettingsKey->key_handle, nullptr);
    SettingsKey->WriteDefaultSettings();
    theDlg.LoadSaveSettings(TRUE);

    // The default set comes first: eleven values, without the three the load then adds, CheckDoe,
    // IncludeOrgFnames and FinalDoePattern.
    EXPECT_THAT(writes.Names(), ElementsAre(
        "OverWrites", "WritePattern", "CheckFiles", "CheckFolders", "CheckDodSantize", "CheckNsa",
        "CheckLog", "LogFilename", "LogEvents", "MsgBox", "Height",
        "CheckDoe", "IncludeOrgFnames", "FinalDoePattern"));
    // There are only two reports: the missing check_doe is reported as a failed read, and the
    // final pattern as a write. IncludeOrgFnames is written without any report.
    EXPECT_THAT(LogLines(), ElementsAre("Event [2]: cannot get check_doe from Registry",
                                        "Event [1]: cannot write final-doe-pattern to Registry"));
    EXPECT_THAT(BoxTexts(), IsEmpty());

    std::vector<std::string> names = ValueNames(kKey);
    EXPECT_THAT(names, testing::UnorderedElementsAre(
        "OverWrites", "WritePattern", "FinalDoePattern", "CheckFiles", "CheckFolders", "CheckDodSantize",
        "CheckNsa", "CheckDoe", "CheckLog", "IncludeOrgFnames", "LogFilename", "LogEvents", "MsgBox", "Height"));
    StoredSettings expected;
    for (const auto& number : expected.numbers)
        EXPECT_EQ(Stored(number.first.c_str()), number.second) << number.first;
    EXPECT_EQ(StoredText("LogFilename"), kHomeLog);

    EXPECT_EQ(theDlg.check_files, 1);
    EXPECT_EQ(theDlg.check_folders, 1);
    EXPECT_EQ(theDlg.check_dod_sanitize, 1);
    EXPECT_EQ(theDlg.check_nsa, 1);
    EXPECT_EQ(theDlg.check_doe, 1);
    EXPECT_EQ(theDlg.check_log, 0);
    EXPECT_EQ(theDlg.include_org_fnames_button.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(theDlg.num_writes, 0);
    EXPECT_EQ(theDlg.write_pattern, 0);
    EXPECT_EQ(std::string(theDlg.NumWritesText()), "Kestov Standard");
    EXPECT_EQ(std::string(theDlg.WritePatternText()), "Kestov Standard");
    // With no stored final pattern, the first item, index 0, is selected.
    EXPECT_EQ(theDlg.final_doe_pattern_combo.GetCurSel(), 0);
    EXPECT_EQ(std::string(theDlg.LogFilename()), kHomeLog);
    EXPECT_EQ(theDlg.height, 554);
    EXPECT_EQ(LogEvts, 0);
    EXPECT_EQ(MsgBox, 0);
    // The fallbacks were shown in the dialog as they came.
    EXPECT_EQ(theDlg.SendDlgItemMessage(IDC_CHECK_DOE, BM_GETCHECK), BST_CHECKED);
    EXPECT_EQ(theDlg.SendDlgItemMessage(IDC_CHECK_FILES, BM_GETCHECK), BST_CHECKED);
}

TEST_F(SettingsTest, TheHomeFolderLogNameComesFromTheEnvironment)
{
    const std::string appDataLog = folder + "\\VantrelLog.txt";
    // 2 + 238 + 1 + 14 characters: the longest name that fits 255.
    const std::string longestPath = "\\" + std::string(237, 'p');
    const std::string tooLongPath = "\\" + std::string(238, 'p');
    struct Case {
        const char* drive;
        const char* path;
        std::string expected;
    } cases[] = {
        {"D:", "\\Users\\tester", kHomeLog},
        {nullptr, "\\Users\\tester", "C:\\Users\\tester\\VantrelLog.txt"},
        {"E:", nullptr, appDataLog},
        {"D:", longestPath.c_str(), "D:" + longestPath + "\\VantrelLog.txt"},
        {"D:", tooLongPath.c_str(), appDataLog},
    };
    // Without HOMEDRIVE the drive is C:. Without HOMEPATH, or when the full name would pass 255
    // characters, the log goes in the app-data folder instead.
    for (const Case& c : cases) {
        SetEnvironment("HOMEDRIVE", c.drive);
        SetEnvironment("HOMEPATH", c.path);
        DeleteKeyTree(kKey);
        SettingsKey->WriteDefaultSettings();
        EXPECT_EQ(StoredText("LogFilename"), c.expected) << (c.drive ? c.drive : "(none)") << " "
                                                         << (c.path ? c.path : "(none)");
    }
}

TEST_F(SettingsTest, DefaultsTakeTheNumberOfWritesAndThePatternFromTheMembers)
{
    StoredSettings stored;
    stored.numbers["CheckFiles"] = 0;
    stored.numbers["CheckDoe"] = 0;
    stored.numbers["Height"] = 325;
    stored.Store();
    // The default set takes the number of writes and the pattern from these members, not from
    // fixed values.
    theDlg.num_writes = 15;
    theDlg.write_pattern = 3;
    SettingsKey->WriteDefaultSettings();
    EXPECT_EQ(Stored("OverWrites"), 15u);
    EXPECT_EQ(Stored("WritePattern"), 3u);
    EXPECT_EQ(Stored("CheckFiles"), 1u);
    // The default set writes a height of 554 whatever was stored before.
    EXPECT_EQ(Stored("Height"), 554u);
    EXPECT_EQ(Stored("CheckDoe"), 0u);  // not one of the default set
}

TEST_F(SettingsTest, AKeyWithoutValuesReportsEachAndWritesItsFallback)
{
    // Writing and then deleting a dummy value leaves the key present but empty.
    WriteDword(kKey, "Unrelated", 9);  // the key exists, none of the settings does
    DeleteValue(kKey, "Unrelated");
    theDlg.num_writes = 3;
    theDlg.write_pattern = 4;
    theDlg.final_doe_pattern_combo.SetCurSel(2);
    theDlg.include_org_fnames_button.SetCheck(1);
    OpenLog();
    theDlg.LoadSaveSettings(TRUE);

    EXPECT_THAT(LogLines(), ElementsAre(
        "Event [2]: cannot get check_files from Registry",
        "Event [2]: cannot get check_folders from Registry",
        "Event [2]: cannot get check_dod_sanitize from Registry",
        "Event [2]: cannot get check_nsa from Registry",
        "Event [2]: cannot get check_doe from Registry",
        "Event [2]: cannot get check_log from Registry",
        "Event [1]: cannot write num of writes to Registry",
        "Event [1]: cannot write write-pattern to Registry",
        "Event [1]: cannot write final-doe-pattern to Registry",
        "Event [2]: cannot read LogEvts bool from Registry"));
    // The missing numbers keep the members' values, and the text members take the list items at
    // those indexes. Index 3 of the writes list is "3", and index 4 of the pattern list is "Zeros
    // and Ones".
    EXPECT_EQ(theDlg.num_writes, 3);
    EXPECT_EQ(std::string(theDlg.NumWritesText()), "3");
    EXPECT_EQ(theDlg.write_pattern, 4);
    EXPECT_EQ(std::string(theDlg.WritePatternText()), "Zeros and Ones");
    // The final pattern falls back to item 0 and include-original-names to unchecked, whatever the
    // controls held before.
    EXPECT_EQ(theDlg.final_doe_pattern_combo.GetCurSel(), 0);
    EXPECT_EQ(theDlg.include_org_fnames_button.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(LogEvts, 1);  // a failed read leaves the switch as it was
    EXPECT_EQ(Stored("OverWrites"), 3u);
    EXPECT_EQ(Stored("WritePattern"), 4u);
    EXPECT_EQ(Stored("FinalDoePattern"), 0u);
    EXPECT_EQ(Stored("CheckDoe"), 1u);
    EXPECT_EQ(Stored("IncludeOrgFnames"), 0u);
    EXPECT_EQ(Stored("CheckLog"), 0u);
    // All fourteen values exist afterwards.
    EXPECT_EQ(ValueNames(kKey).size(), 14u);
}

TEST_F(SettingsTest, AMissingLogFileNameAndHeightFallBackToTheAppDataLogAnd554)
{
    StoredSettings stored;
    stored.numbers["MsgBox"] = 1;
    stored.numbers.erase("Height");
    stored.Store();
    DeleteValue(kKey, "LogFilename");
    // The reports come up as boxes titled FYI, because MsgBox is loaded as 1 before these two
    // reads.
    boxes.Answer("FYI", IDOK);
    theDlg.LoadSaveSettings(TRUE);

    // The switch read just before turns the report boxes on.
    EXPECT_EQ(MsgBox, 1);
    EXPECT_THAT(BoxTexts(), ElementsAre("Event [2]: cannot read logfilename from Registry",
                                        "Event [2]: cannot read height from Registry"));
    const std::string appDataLog = folder + "\\VantrelLog.txt";
    // A missing log name falls back to the app-data folder, not to the home-folder name the
    // default set uses.
    EXPECT_EQ(std::string(theDlg.LogFilename()), appDataLog);
    EXPECT_EQ(StoredText("LogFilename"), appDataLog);
    EXPECT_EQ(theDlg.height, 554);
    EXPECT_EQ(Stored("Height"), 554u);
}

TEST_F(SettingsTest, AMissingSwitchWritesTheWholeDefaultSetBeforeItIsReported)
{
    struct Case {
        const char* missing;
        const char* report;
        BYTE logEvtsAfter;
        BYTE msgBoxAfter;
    } cases[] = {
        // MsgBox is read after LogEvents, from the default set: 0.
        {"LogEvents", "Event [2]: cannot read LogEvts bool from Registry", 1, 0},
        // LogEvents was read before; MsgBox keeps the value it had.
        {"MsgBox", "Event [2]: cannot read MsgBox bool from Registry", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        DeleteKeyTree(kKey);
        ResetOptions();
        StoredSettings stored;
        stored.numbers["CheckFiles"] = 0;
        stored.numbers["CheckFolders"] = 0;
        stored.numbers["Height"] = 325;
        stored.numbers["LogEvents"] = 1;
        stored.numbers["MsgBox"] = 1;
        stored.logFilename = "C:\\mine\\log.txt";
        stored.Store();
        DeleteValue(kKey, c.missing);
        // Both switches start on, so the report goes to a box and the values after the load show
        // which reads happened.
        LogEvts = 1;
        MsgBox = 1;
        DWORD checkFilesAtReport = 99;
        BoxAnswerer answerer;
        // The callback runs while the report box is up and records what the key then holds for
        // CheckFiles; StoredSettings put 0 there, and the default set writes 1.
        answerer.Answer("FYI", IDOK, [&] { checkFilesAtReport = ReadValue(kKey, "CheckFiles").Dword(); });
        theDlg.LoadSaveSettings(TRUE);

        ASSERT_EQ(answerer.Seen().size(), 1u);
        EXPECT_EQ(answerer.Seen()[0].text, c.report);
        EXPECT_EQ(checkFilesAtReport, 1u) << "the default set came after the report";
        EXPECT_EQ(LogEvts, c.logEvtsAfter);
        EXPECT_EQ(MsgBox, c.msgBoxAfter);
        // The members loaded before keep their values; the key holds the defaults.
        EXPECT_EQ(theDlg.check_files, 0);
        EXPECT_EQ(theDlg.check_folders, 0);
        EXPECT_EQ(Stored("CheckFiles"), 1u);
        EXPECT_EQ(Stored("CheckFolders"), 1u);
        EXPECT_EQ(Stored("LogEvents"), 0u);
        EXPECT_EQ(Stored("MsgBox"), 0u);
        // Loaded after the default set was written.
        EXPECT_EQ(std::string(theDlg.LogFilename()), kHomeLog);
        EXPECT_EQ(StoredText("LogFilename"), kHomeLog);
        EXPECT_EQ(theDlg.height, 554);
        EXPECT_EQ(Stored("Height"), 554u);
    }
}

TEST_F(SettingsTest, StoredNumbersOfWritesAndPatternsAreTakenAsTheyAre)
{
    struct Case {
        const char* name;
        bool stored;
        DWORD value;
        int start;         // the member before the load
        int expected;
        const char* text;  // the text member after the load
        const char* report;
    } cases[] = {
        {"OverWrites", true, 35, 0, 35, "35", nullptr},
        {"OverWrites", true, 11, 0, 11, "INVALID OFFSET", nullptr},  // not in the list
        {"OverWrites", false, 0, 0, 0, "Kestov Standard", "Event [1]: cannot write num of writes to Registry"},
        {"OverWrites", false, 0, 20, 20, "20", "Event [1]: cannot write num of writes to Registry"},
        {"WritePattern", true, 5, 0, 5, "Ones and Zeros", nullptr},
        {"WritePattern", true, 6, 0, 6, "INVALID OFFSET", nullptr},
        {"WritePattern", false, 0, 3, 3, "Ones", "Event [1]: cannot write write-pattern to Registry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.value) + " from " + std::to_string(c.start));
        DeleteKeyTree(kKey);
        ResetOptions();
        StoredSettings stored;
        stored.Store();
        if (c.stored)
            WriteDword(kKey, c.name, c.value);
        else
            DeleteValue(kKey, c.name);
        bool overWrites = std::string(c.name) == "OverWrites";
        int& member = overWrites ? theDlg.num_writes : theDlg.write_pattern;
        int list = overWrites ? IDC_NUM_WRITES : IDC_WRITE_PATTERN;
        member = c.start;
        // Item 4 is selected first, which shows that the text member follows the loaded number,
        // not the list's selection.
        theDlg.SendDlgItemMessage(list, CB_SETCURSEL, 4);
        OpenLog();
        theDlg.LoadSavePatterns(TRUE);

        EXPECT_EQ(member, c.expected);
        EXPECT_EQ(std::string(overWrites ? theDlg.NumWritesText() : theDlg.WritePatternText()), c.text);
        EXPECT_EQ(Stored(c.name), static_cast<DWORD>(c.expected));
        if (c.report != nullptr)
            EXPECT_THAT(LogLines(), ElementsAre(c.report));
        else
            EXPECT_THAT(LogLines(), IsEmpty());
        // The list shows the text's item, or none for a text it lacks.
        theDlg.UpdateData(FALSE);
        CString shown;
        theDlg.GetDlgItemText(list, shown.GetBuffer(64), 64);
        shown.ReleaseBuffer();
        // UpdateData finds no item for "INVALID OFFSET", so the list shows empty text.
        EXPECT_EQ(std::string(shown), std::string(c.text) == "INVALID OFFSET" ? "" : c.text);
        // Closing the log here lets the next case's OpenLog start a new file.
        fclose(EvtLog);
        EvtLog = nullptr;
    }
}

TEST_F(SettingsTest, TheFinalDoePatternIsSelectedAsStoredAndSavedAsSelected)
{
    struct Case {
        bool stored;
        DWORD value;
        int selection;
        DWORD savedNext;
    } cases[] = {
        {true, 3, 3, 3},
        {true, 0, 0, 0},
        {true, 7, -1, 0xFFFFFFFF},  // no such item: nothing selected, -1 saved
        {true, 0xFFFFFFFF, -1, 0xFFFFFFFF},
        {false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(static_cast<int>(c.value)) : "missing");
        DeleteKeyTree(kKey);
        StoredSettings stored;
        stored.Store();
        if (c.stored)
            WriteDword(kKey, "FinalDoePattern", c.value);
        else
            DeleteValue(kKey, "FinalDoePattern");
        // Starting from item 2 shows that the selection comes from the stored value.
        theDlg.final_doe_pattern_combo.SetCurSel(2);
        OpenLog();
        theDlg.LoadSavePatterns(TRUE);
        EXPECT_EQ(Selection(IDC_FINAL_DOE_PATTERN), c.selection);
        if (c.stored) {
            EXPECT_THAT(LogLines(), IsEmpty());
        } else {
            EXPECT_THAT(LogLines(), ElementsAre("Event [1]: cannot write final-doe-pattern to Registry"));
            EXPECT_EQ(Stored("FinalDoePattern"), 0u);
        }
        // The save stores the selection as it stands, so no selection, -1, is written as
        // 0xFFFFFFFF.
        theDlg.LoadSavePatterns(FALSE);
        EXPECT_EQ(Stored("FinalDoePattern"), c.savedNext);
        fclose(EvtLog);
        EvtLog = nullptr;
    }
}

TEST_F(SettingsTest, AMissingIncludeOriginalNamesIsUncheckedAndWrittenWithoutAReport)
{
    StoredSettings stored;
    stored.numbers["IncludeOrgFnames"] = 1;
    stored.Store();
    // The first load shows that a stored 1 checks the box; the second shows what happens when the
    // value is missing.
    theDlg.LoadSaveChecks(TRUE);
    EXPECT_EQ(theDlg.include_org_fnames_button.GetCheck(), BST_CHECKED);

    DeleteValue(kKey, "IncludeOrgFnames");
    OpenLog();
    theDlg.LoadSaveChecks(TRUE);
    EXPECT_EQ(theDlg.include_org_fnames_button.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(Stored("IncludeOrgFnames"), 0u);
    EXPECT_THAT(LogLines(), IsEmpty());
}

TEST_F(SettingsTest, AFailedReadShowsItsFallbackInTheDialogAtOnce)
{
    StoredSettings stored;
    // Erasing CheckNsa makes its read fail, so it takes its fallback of 1.
    stored.numbers.erase("CheckNsa");
    stored.Store();
    theDlg.LoadSaveChecks(TRUE);
    EXPECT_EQ(theDlg.check_nsa, 1);
    // The fallback reaches the control at once, and the other checks are pushed to their controls
    // as well.
    EXPECT_EQ(theDlg.SendDlgItemMessage(IDC_CHECK_NSA, BM_GETCHECK), BST_CHECKED);
    EXPECT_EQ(theDlg.SendDlgItemMessage(IDC_CHECK_FILES, BM_GETCHECK), BST_CHECKED);
}

TEST_F(SettingsTest, AnyNonZeroSwitchValueTurnsTheSwitchOn)
{
    StoredSettings stored;
    // 7 and 0x100 both load as 1; only 0 turns a switch off.
    stored.numbers["LogEvents"] = 7;
    stored.numbers["MsgBox"] = 0x100;
    stored.Store();
    theDlg.LoadSaveLogFlags(TRUE);
    EXPECT_EQ(LogEvts, 1);
    EXPECT_EQ(MsgBox, 1);
    WriteDword(kKey, "LogEvents", 0);
    WriteDword(kKey, "MsgBox", 0);
    theDlg.LoadSaveLogFlags(TRUE);
    EXPECT_EQ(LogEvts, 0);
    EXPECT_EQ(MsgBox, 0);
}

TEST_F(SettingsTest, SavingWritesEveryValueFromItsMemberOrControlAndLoadsBack)
{
    SettingsKey->WriteDefaultSettings();
    theDlg.check_files = 0;
    theDlg.check_folders = 1;
    theDlg.check_dod_sanitize = 0;
    theDlg.check_nsa = 1;
    theDlg.check_doe = 0;
    theDlg.check_log = 1;
    theDlg.include_org_fnames_button.SetCheck(1);
    theDlg.num_writes = 25;
    theDlg.write_pattern = 2;
    theDlg.final_doe_pattern_combo.SetCurSel(3);
    {
        COptionLock lock;
        theDlg.log_filename = "X:\\a folder\\100% log.txt";
    }
    theDlg.height = 325;
    LogEvts = 2;  // any non-zero switch is saved as 1
    MsgBox = 0;
    RegistryWriteHook writes;
    theDlg.LoadSaveSettings(FALSE);

    // The save writes the checks first, then the patterns, the two switches, the log name and the
    // height.
    EXPECT_THAT(writes.Names(), ElementsAre(
        "CheckFiles", "CheckFolders", "CheckDodSantize", "CheckNsa", "CheckDoe", "CheckLog",
        "IncludeOrgFnames", "OverWrites", "WritePattern", "FinalDoePattern", "LogEvents", "MsgBox",
        "LogFilename", "Height"));
    const std::map<std::string, DWORD> expected = {
        {"CheckFiles", 0}, {"CheckFolders", 1}, {"CheckDodSantize", 0}, {"CheckNsa", 1}, {"CheckDoe", 0},
        {"CheckLog", 1}, {"IncludeOrgFnames", 1}, {"OverWrites", 25}, {"WritePattern", 2},
        {"FinalDoePattern", 3}, {"LogEvents", 1}, {"MsgBox", 0}, {"Height", 325},
    };
    for (const auto& number : expected)
        EXPECT_EQ(Stored(number.first.c_str()), number.second) << number.first;
    EXPECT_EQ(StoredText("LogFilename"), "X:\\a folder\\100% log.txt");

    // Everything is cleared and both switches are flipped before the load, so each value that
    // comes back must come from the key.
    ResetOptions();
    LogEvts = 0;
    MsgBox = 1;
    theDlg.LoadSaveSettings(TRUE);
    EXPECT_EQ(theDlg.check_files, 0);
    EXPECT_EQ(theDlg.check_folders, 1);
    EXPECT_EQ(theDlg.check_dod_sanitize, 0);
    EXPECT_EQ(theDlg.check_nsa, 1);
    EXPECT_EQ(theDlg.check_doe, 0);
    EXPECT_EQ(theDlg.check_log, 1);
    EXPECT_EQ(theDlg.include_org_fnames_button.GetCheck(), BST_CHECKED);
    EXPECT_EQ(theDlg.num_writes, 25);
    EXPECT_EQ(std::string(theDlg.NumWritesText()), "25");
    EXPECT_EQ(theDlg.write_pattern, 2);
    EXPECT_EQ(std::string(theDlg.WritePatternText()), "Zeros");
    EXPECT_EQ(theDlg.final_doe_pattern_combo.GetCurSel(), 3);
    EXPECT_EQ(std::string(theDlg.LogFilename()), "X:\\a folder\\100% log.txt");
    EXPECT_EQ(theDlg.height, 325);
    EXPECT_EQ(LogEvts, 1);
    EXPECT_EQ(MsgBox, 0);
}

TEST_F(SettingsTest, AnEmptyLogFileNameIsSavedAsAnEmptyText)
{
    // After the default set, the empty log name left by ResetOptions is what gets saved, as a lone
    // zero byte, and it reads back as empty.
    SettingsKey->WriteDefaultSettings();
    theDlg.LoadSaveLogFilename(FALSE);
    EXPECT_EQ(ReadValue(kKey, "LogFilename").data, std::string(1, '\0'));
    theDlg.LoadSaveLogFilename(TRUE);
    EXPECT_EQ(std::string(theDlg.LogFilename()), "");
}

TEST_F(SettingsTest, ValuesDeletedWhileRunningAreWrittenAgainByTheNextSave)
{
    StoredSettings().Store();
    theDlg.LoadSaveSettings(TRUE);
    // The load has filled the members, so deleting values from the key afterwards lets the saves
    // put them back.
    for (const char* name : {"CheckNsa", "IncludeOrgFnames", "OverWrites", "FinalDoePattern", "LogFilename"})
        DeleteValue(kKey, name);
    OpenLog();
    theDlg.LoadSaveChecks(FALSE);
    theDlg.LoadSavePatterns(FALSE);
    theDlg.LoadSaveLogFilename(FALSE);
    EXPECT_EQ(Stored("CheckNsa"), 1u);
    EXPECT_EQ(Stored("IncludeOrgFnames"), 0u);
    EXPECT_EQ(Stored("OverWrites"), 0u);
    EXPECT_EQ(Stored("FinalDoePattern"), 0u);
    EXPECT_EQ(StoredText("LogFilename"), "C:\\stored\\VantrelLog.txt");
    // No report, because each of these writes succeeds.
    EXPECT_THAT(LogLines(), IsEmpty());
}

TEST_F(SettingsTest, AFailedWriteOfALesserValueIsReportedAndTheSaveGoesOn)
{
    const std::vector<std::string> checks = {"CheckFiles", "CheckFolders", "CheckDodSantize", "CheckNsa",
                                             "CheckDoe", "CheckLog", "IncludeOrgFnames"};
    struct Case {
        const char* name;
        const char* report;
        // Whether the failed value is written a second time, as 0.
        bool zeroWritten;
    } cases[] = {
        {"CheckDoe", "Event [1]: cannot write check_doe to Registry", true},
        {"CheckLog", "Event [1]: cannot write check_log to Registry", true},
        {"IncludeOrgFnames", "Event [1]: cannot write include_org fnames to Registry", true},
        {"FinalDoePattern", "Event [1]: cannot write final-doe-pattern to Registry", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        DeleteKeyTree(kKey);
        StoredSettings stored;
        // No member holds 2, so the value left in the key shows whether any later write replaced
        // it.
        stored.numbers[name] = 2;
        stored.Store();
        theDlg.check_doe = 1;
        theDlg.check_log = 1;
        theDlg.include_org_fnames_button.SetCheck(1);
        theDlg.final_doe_pattern_combo.SetCurSel(1);
        OpenLog();
        MsgBox = 1;
        BoxAnswerer answerer;
        answerer.Answer("FYI", IDOK);
        std::vector<RegWrite> made;
        {
            RegistryWriteHook writes;
            // Only the first write of this name fails; the second write of it in the expected list
            // goes through.
            writes.Fail(name, 1);
            if (name == "FinalDoePattern")
                theDlg.LoadSavePatterns(FALSE);
            else
                theDlg.LoadSaveChecks(FALSE);
            made = writes.Writes();
        }
        // Every value of the group is written, the failed one once more as 0.
        std::vector<std::string> expected = name == "FinalDoePattern"
            ? std::vector<std::string>{"OverWrites", "WritePattern", "FinalDoePattern"} : checks;
        // A failed check is written again as 0 right after the failure. The final pattern gets no
        // second write and keeps the stored 2.
        if (c.zeroWritten)
            expected.insert(std::find(expected.begin(), expected.end(), name) + 1, name);
        std::vector<std::string> names;
        for (const RegWrite& write : made)
            names.push_back(write.name);
        EXPECT_EQ(names, expected);
        if (c.zeroWritten) {
            auto failed = std::find_if(made.begin(), made.end(), [](const RegWrite& w) { return w.failed; });
            ASSERT_NE(failed, made.end());
            ASSERT_NE(failed + 1, made.end());
            EXPECT_EQ((failed + 1)->Dword(), 0u);
        }
        EXPECT_THAT(LogLines(), ElementsAre(c.report));
        ASSERT_EQ(answerer.Seen().size(), 1u);
        EXPECT_EQ(answerer.Seen()[0].text, c.report);
        EXPECT_EQ(Stored(c.name), c.zeroWritten ? 0u : 2u);
        if (name != "FinalDoePattern") {
            // The values after the failed one still reach the key.
            if (name != "CheckLog") {
                EXPECT_EQ(Stored("CheckLog"), 1u);
            }
            if (name != "IncludeOrgFnames") {
                EXPECT_EQ(Stored("IncludeOrgFnames"), 1u);
            }
        }
        MsgBox = 0;
        fclose(EvtLog);
        EvtLog = nullptr;
    }
}

TEST_F(SettingsTest, SaveOnExitTakesTheControlsIntoTheMembersAndWritesNothing)
{
    {
        COptionLock lock;
        theDlg.log_filename = "C:\\in the edit.txt";
    }
    theDlg.check_files = 1;
    theDlg.UpdateData(FALSE);
    {
        COptionLock lock;
        theDlg.log_filename = "C:\\only in the member.txt";
    }
    theDlg.check_files = 0;
    RegistryWriteHook writes;
    // Data exchange runs from the controls, so the edit's text and the checked box replace the
    // members; no registry value is written, and the key stays absent.
    theDlg.SaveSettingsOnExit();
    EXPECT_EQ(std::string(theDlg.LogFilename()), "C:\\in the edit.txt");
    EXPECT_EQ(theDlg.check_files, 1);
    EXPECT_THAT(writes.Names(), IsEmpty());
    EXPECT_FALSE(KeyExists(kKey));
}

// A failed write of a main value writes the default set, reports, and ends
// the program with -1 before any later value is written.
struct FatalWrite {
    const char* name;
    const char* report;
};

// Prints the value name, so that gtest labels each parameter by it.
void PrintTo(const FatalWrite& write, std::ostream* os)
{
    *os << write.name;
}

// The suite name ends in DeathTest, which gtest uses to run these suites before the others.
class FatalWriteDeathTest : public SettingsTest, public testing::WithParamInterface<FatalWrite> {};

TEST_P(FatalWriteDeathTest, EndsTheProgramAfterTheReport)
{
    StoredSettings().Store();
    // EXPECT_EXIT runs the block in a child process; the parent then reads the log file that
    // process wrote.
    EXPECT_EXIT({
        OpenLog();
        RegistryWriteHook writes;
        writes.Fail(GetParam().name);
        theDlg.LoadSaveSettings(FALSE);
    }, testing::ExitedWithCode(-1), "");
    EXPECT_THAT(LogLines(), ElementsAre(GetParam().report, "exit program: status = -1"));
}

// One case for each main value, paired with the report its failed write gives; each test is named
// after its value.
INSTANTIATE_TEST_SUITE_P(MainValues, FatalWriteDeathTest, testing::Values(
    FatalWrite{"CheckFiles", "Fatal Event [1]: cannot write check_files to Registry"},
    FatalWrite{"CheckFolders", "Fatal Event [1]: cannot write check_folders to Registry"},
    FatalWrite{"CheckDodSantize", "Fatal Event [1]: cannot write check_dod_sanitize to Registry"},
    FatalWrite{"CheckNsa", "Fatal Event [1]: cannot write check_nsa to Registry"},
    FatalWrite{"OverWrites", "Fatal Event [1]: cannot write num of writes to Registry"},
    FatalWrite{"WritePattern", "Fatal Event [1]: cannot write write-pattern to Registry"},
    FatalWrite{"LogEvents", "Fatal Event [1]: cannot write LogEvts bool to Registry"},
    FatalWrite{"MsgBox", "Fatal Event [1]: cannot write MsgBox bool to Registry"},
    FatalWrite{"LogFilename", "Fatal Event [1]: cannot write logfilename to Registry"},
    FatalWrite{"Height", "Fatal Event [1]: cannot write height to Registry"}),
    [](const testing::TestParamInfo<FatalWrite>& info) { return std::string(info.param.name); });

using SettingsDeathTest = SettingsTest;

TEST_F(SettingsDeathTest, AFailedWriteOfCheckFilesWritesTheDefaultSetThenReportsAndEnds)
{
    StoredSettings stored;
    stored.numbers["CheckFiles"] = 0;
    stored.numbers["CheckFolders"] = 0;
    stored.numbers["CheckDoe"] = 0;
    stored.numbers["OverWrites"] = 5;
    stored.numbers["Height"] = 325;
    stored.logFilename = "C:\\old.txt";
    stored.Store();
    EXPECT_EXIT({
        theDlg.check_files = 0;
        theDlg.check_folders = 0;
        theDlg.check_doe = 1;
        theDlg.num_writes = 20;
        theDlg.write_pattern = 2;
        OpenLog();
        MsgBox = 1;
        BoxAnswerer answerer;
        answerer.Answer("FYI", IDOK, [] {
            fprintf(stderr, "at the report: CheckFiles %lu, Height %lu\n",
                    static_cast<unsigned long>(ReadValue(kKey, "CheckFiles").Dword()),
                    static_cast<unsigned long>(ReadValue(kKey, "Height").Dword()));
        });
        RegistryWriteHook writes;
        writes.Fail("CheckFiles", 1);  // the default set gets through
        theDlg.LoadSaveChecks(FALSE);
    }, testing::ExitedWithCode(-1), "at the report: CheckFiles 1, Height 554");
    EXPECT_THAT(LogLines(), ElementsAre("Fatal Event [1]: cannot write check_files to Registry",
                                        "exit program: status = -1"));
    EXPECT_EQ(Stored("CheckFiles"), 1u);
    EXPECT_EQ(Stored("CheckFolders"), 1u);
    EXPECT_EQ(Stored("OverWrites"), 20u);  // the default set takes the members of the moment
    EXPECT_EQ(Stored("WritePattern"), 2u);
    EXPECT_EQ(Stored("Height"), 554u);
    EXPECT_EQ(StoredText("LogFilename"), kHomeLog);
    EXPECT_EQ(Stored("CheckDoe"), 0u) << "the save went on after the failed write";
}

TEST_F(SettingsDeathTest, AKeyThatRefusesWritesEndsTheProgramWithoutWritingAnything)
{
    StoredSettings stored;
    stored.numbers["OverWrites"] = 5;
    stored.numbers["CheckFiles"] = 0;
    stored.Store();
    // With writes denied, neither the value nor the default set can be written.
    DenyWrites(kKey);
    EXPECT_EXIT({
        theDlg.num_writes = 20;
        OpenLog();
        theDlg.LoadSavePatterns(FALSE);
    }, testing::ExitedWithCode(-1), "");
    EXPECT_THAT(LogLines(), ElementsAre("Fatal Event [1]: cannot write num of writes to Registry",
                                        "exit program: status = -1"));
    // The default set could not be written either, and nothing says so.
    EXPECT_EQ(Stored("OverWrites"), 5u);
    EXPECT_EQ(Stored("CheckFiles"), 0u);
    // 554 is the height StoredSettings stored, left unchanged.
    EXPECT_EQ(Stored("Height"), 554u);
}

}  // namespace
