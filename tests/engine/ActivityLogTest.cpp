#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>
#include "ActivityLog.h"
#include "Boxes.h"
#include "EventLog.h"
#include "Fixture.h"
#include "VantrelDlg.h"

namespace {

const char kStamp[] =
    "\\d{4} (?:January|February|March|April|May|June|July|August|September|October|November|December)"
    " \\d{2} - \\d{2}:\\d{2}:\\d{2}";
const char kNotOpen[] = "Activity Log not open - write attempted (not an error)";

class ActivityLogTest : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureMainDialog();
        EnsureFinalDoeList();
        path = TestFolder("activitylog") + "\\VantrelLog.txt";
        SetLog(1, path);
        MsgBox = 0;
        LogEvts = 0;
    }
    void TearDown() override
    {
        LogClose();
        SetLog(0, "");
        MsgBox = 0;
        theDlg.check_dod_sanitize = theDlg.check_nsa = theDlg.check_doe = 0;
        EXPECT_TRUE(boxes.Unexpected().empty()) << boxes.Unexpected().front().text;
    }
    static void SetLog(int on, const std::string& name)
    {
        COptionLock lock;
        theDlg.check_log = on;
        theDlg.log_filename = name.c_str();
    }

    // The texts of the log's lines, each checked for its time stamp and its
    // CR LF line end; a line without them comes back whole, marked "bad: ".
    std::vector<std::string> Texts() const
    {
        std::string bytes = ReadWholeFile(path);
        std::vector<std::string> texts;
        std::regex line(std::string("(") + kStamp + ") - (.*)");
        size_t start = 0;
        while (start < bytes.size()) {
            size_t end = bytes.find('\n', start);
            std::string whole = bytes.substr(start, end == std::string::npos ? end : end - start + 1);
            std::smatch match;
            bool crlf = whole.size() >= 2 && whole.compare(whole.size() - 2, 2, "\r\n") == 0;
            std::string body = crlf ? whole.substr(0, whole.size() - 2) : whole;
            if (crlf && std::regex_match(body, match, line))
                texts.push_back(match[2]);
            else
                texts.push_back("bad: " + whole);
            start = end == std::string::npos ? bytes.size() : end + 1;
        }
        return texts;
    }

    std::string path;
    BoxAnswerer boxes;
};

TEST_F(ActivityLogTest, OpenWriteCloseAppendStampedLines)
{
    WriteWholeFile(path, "");
    ASSERT_NE(LogOpen(), nullptr);
    FILE* open = ActivityLog;
    EXPECT_EQ(LogOpen(), open);  // no second "Log opened"
    const char* text = "Shredded file  : C:\\100%s done %d.txt";
    int length = LogWrite(text);
    // Each line is on the disk as soon as it is written.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Log opened", text}));
    LogClose();
    LogClose();  // closed: nothing more
    EXPECT_EQ(ActivityLog, nullptr);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Log opened", text, "Log closed"}));

    // The answer counts the line with its time stamp and line end.
    std::string bytes = ReadWholeFile(path);
    size_t second = bytes.find("\r\n") + 2;
    EXPECT_EQ(static_cast<size_t>(length), bytes.find("\r\n", second) - second + 1);

    // Opening again appends.
    ASSERT_NE(LogOpen(), nullptr);
    LogClose();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Log opened", text, "Log closed", "Log opened", "Log closed"}));
}

// A log name that is no file's exact name is not opened: a name Windows keeps
// for a device would open the device (a serial port would take the log), and
// the system would drop a trailing dot or blank, and write another file.
TEST_F(ActivityLogTest, ALogNameThatIsNoFilesExactNameIsNotOpened)
{
    std::string folder = TestFolder("activitylog-names");
    for (const char* name : {"nul.txt", "com1.log", "CON", "aux", "log.txt."}) {
        SCOPED_TRACE(name);
        SetLog(1, folder + "\\" + name);
        EXPECT_EQ(LogOpen(), nullptr);
        EXPECT_EQ(ActivityLog, nullptr);
        LogClose();
    }
    EXPECT_FALSE(Exists(folder + "\\log.txt"));
}

TEST_F(ActivityLogTest, ClosedLogRefusesEveryWrite)
{
    boxes.Answer("FYI", IDOK);
    MsgBox = 1;

    SetLog(0, path);
    EXPECT_EQ(LogOpen(), nullptr);
    SetLog(1, "");
    EXPECT_EQ(LogOpen(), nullptr);
    SetLog(1, TestFolder("activitylog") + "\\no such folder\\VantrelLog.txt");
    EXPECT_EQ(LogOpen(), nullptr);  // a failed open is not reported itself
    EXPECT_TRUE(boxes.Seen().empty());

    // Every settings line is refused, the final DoE pattern's too.
    theDlg.check_doe = 1;
    LogSettings();
    ASSERT_EQ(boxes.Seen().size(), 3u);
    for (const SeenBox& box : boxes.Seen())
        EXPECT_EQ(box.text, kNotOpen);
    EXPECT_EQ(LogWrite("anything"), 0);
    EXPECT_EQ(boxes.Seen().size(), 4u);
    EXPECT_FALSE(Exists(path));
}

struct SettingsCase {
    int sanitize, nsa, doe, finalDoe;
    const char* standards;
    const char* finalLine;  // null when DoE is off
};

TEST_F(ActivityLogTest, SettingsNameTheStandardsInForce)
{
    const SettingsCase cases[] = {
        {0, 0, 0, 0, "Government Standards: Dod 5220 Clear", nullptr},
        {0, 1, 0, 0, "Government Standards: Dod 5220 Clear, Nsa", nullptr},
        {1, 0, 0, 0, "Government Standards: Dod 5220 Clear, Dod Sanitize", nullptr},
        {1, 1, 1, 1,
         "Government Standards: Dod 5220 Clear, Dod Sanitize, Nsa, DoE (Random, Random, DoE Final Pattern)",
         "DoE Final Pattern: Ones (0x1111)"},
        {0, 0, 1, 3, "Government Standards: Dod 5220 Clear, DoE (Random, Random, DoE Final Pattern)",
         "DoE Final Pattern: Ones and Zeros (0xAAAA)"},
        {1, 0, 1, 0, "Government Standards: Dod 5220 Clear, Dod Sanitize, DoE (Random, Random, DoE Final Pattern)",
         "DoE Final Pattern: Zeros (0x0000)"},
        {0, 1, 1, 2, "Government Standards: Dod 5220 Clear, Nsa, DoE (Random, Random, DoE Final Pattern)",
         "DoE Final Pattern: Zeros and Ones (0x5555)"},
        {0, 0, 1, -1, "Government Standards: Dod 5220 Clear, DoE (Random, Random, DoE Final Pattern)",
         "DoE Final Pattern: Random (0x???\?)"},
    };
    {
        COptionLock lock;
        theDlg.num_writes_text = "Kestov Standard";
        theDlg.write_pattern_text = "Zeros and Ones";
    }
    for (const SettingsCase& c : cases) {
        WriteWholeFile(path, "");
        theDlg.check_dod_sanitize = c.sanitize;
        theDlg.check_nsa = c.nsa;
        theDlg.check_doe = c.doe;
        theDlg.final_doe_pattern_combo.SetCurSel(c.finalDoe);
        LogSettings();
        LogClose();
        std::vector<std::string> expected = {
            "Log opened", "Settings: Number of Writes: Kestov Standard, Write Pattern: Zeros and Ones",
            c.standards};
        if (c.finalLine != nullptr)
            expected.push_back(c.finalLine);
        expected.push_back("Log closed");
        EXPECT_EQ(Texts(), expected) << c.standards;
    }
}

TEST_F(ActivityLogTest, OverlongLinesKeepTheirHeadAndTail)
{
    WriteWholeFile(path, "");
    ASSERT_NE(LogOpen(), nullptr);
    // The room for a text: 255 characters less the stamp, " - " and the line end.
    size_t room = 255 - ReadWholeFile(path).find(" - Log opened") - 3 - 1;

    std::string fits(room, 'f');
    EXPECT_EQ(LogWrite(fits.c_str()), 255);
    std::string over = "Shredded file  : C:\\" + std::string(room, 'x') + "\\last name.txt";
    EXPECT_EQ(LogWrite(over.c_str()), 255);
    std::string oneOver(room + 1, 'o');
    EXPECT_EQ(LogWrite(oneOver.c_str()), 255);
    LogClose();

    std::vector<std::string> texts = Texts();
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[1], fits);
    EXPECT_EQ(texts[2].size(), room);
    EXPECT_EQ(texts[2].rfind("Shredded file  : C:\\xxx", 0), 0u) << texts[2];
    EXPECT_NE(texts[2].find("x...x"), std::string::npos) << texts[2];
    EXPECT_EQ(texts[2].substr(texts[2].size() - 14), "\\last name.txt");
    EXPECT_EQ(texts[3], std::string((room - 3) / 2, 'o') + "..." + std::string(room - 3 - (room - 3) / 2, 'o'));
}

}  // namespace
