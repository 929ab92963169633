#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Boxes.h"
#include "CommandLine.h"
#include "EventLog.h"
#include "Fixture.h"
#include "ImportHook.h"
#include "VantrelApp.h"
#include "VantrelDlg.h"

using testing::ElementsAre;

namespace {

std::vector<std::string> Tokens(const char* line)
{
    std::vector<char> text(line, line + strlen(line) + 1);
    std::vector<std::string> tokens;
    for (char* token = NextArg(text.data()); token != nullptr; token = NextArg(nullptr))
        tokens.push_back(token);
    return tokens;
}

TEST(NextArg, SplitsAtBlanksAndQuotes)
{
    struct Case {
        const char* line;
        std::vector<std::string> tokens;
    } cases[] = {
        {"a b  c", {"a", "b", "c"}},
        {"\"C:\\my files\\a.txt\" b.txt", {"C:\\my files\\a.txt", "b.txt"}},
        {"\"a b\"c", {"a b", "c"}},          // the closing quote ends the token
        {"a\"b c", {"a\"b", "c"}},           // a quote inside a token is a character
        {"\"never closed d", {"never closed d"}},
        {"a \"\" b", {"a", "", "b"}},        // an empty token
        {"a   ", {"a"}},                     // trailing blanks end the list
        {"\"a b\" ", {"a b"}},
        {"a\tb", {"a\tb"}},                  // only the blank separates
        {"", {}},
        {"    ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tokens(c.line), c.tokens) << "[" << c.line << "]";
}

TEST(NextArg, WritesZerosIntoTheLine)
{
    char line[] = "\"x y\" z";
    NextArg(line);
    // Read from its start, the line holds the first token, its opening quote
    // included: the closing quote became the end.
    EXPECT_STREQ(line, "\"x y");
    EXPECT_STREQ(NextArg(nullptr), "z");
    EXPECT_EQ(NextArg(nullptr), nullptr);
}

class CommandLineTest : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureMainDialog();
        SwitchOptionsOff();
        folder = TestFolder("commandline");
        AppDataDir = folder.c_str();
        work = folder + "\\items";
        EmptyFolder(work);
        theDlg.KillTimer(IDT_AUTO_EXIT);
    }
    void TearDown() override
    {
        theDlg.KillTimer(IDT_AUTO_EXIT);
        if (EvtLog != nullptr)
            fclose(EvtLog);
        EvtLog = nullptr;
        LogEvts = MsgBox = 0;
        EXPECT_TRUE(boxes.Unexpected().empty());
    }
    // Runs the command line as the program's thread does, the dialog answering.
    BOOL Run(const std::string& line)
    {
        text.assign(line.begin(), line.end());
        text.push_back('\0');
        theApp.m_lpCmdLine = text.data();
        BOOL result = FALSE;
        RunOnWorker([&] { result = ProcessCommandLine(&theApp); });
        return result;
    }
    std::string Item(const std::string& name)
    {
        std::string path = work + "\\" + name;
        WriteWholeFile(path, "what the item held");
        return path;
    }
    std::vector<std::string> EventLog() { return LogTexts(folder + "\\VantrelEvtLog.txt"); }
    static bool AutoExitArmed() { return theDlg.KillTimer(IDT_AUTO_EXIT) != FALSE; }
    static std::string Text(int id)
    {
        char text[MAX_PATH] = "";
        theDlg.GetDlgItemText(id, text, sizeof text);
        return text;
    }

    std::string folder, work;
    std::vector<char> text;
    BoxAnswerer boxes;
};

TEST_F(CommandLineTest, SwitchTokenOpensTheEventLogAndThePathsAreShredded)
{
    BeepRecorder beeps;
    std::string spaced = Item("with blanks.txt");
    std::string plain = Item("plain.txt");
    EXPECT_TRUE(Run("+lm \"" + spaced + "\" " + plain));
    EXPECT_EQ(beeps.Count(), 2);
    EXPECT_EQ(LogEvts, 1);
    EXPECT_EQ(MsgBox, 1);
    EXPECT_FALSE(Exists(spaced));
    EXPECT_FALSE(Exists(plain));
    EXPECT_TRUE(AutoExitArmed());
    EXPECT_EQ(Text(IDC_CURRENT_FILE), "");
    // The header, then the traces after the switch token (its own letters'
    // traces come before the log is open).
    std::vector<std::string> log = EventLog();
    ASSERT_GE(log.size(), 9u);
    EXPECT_EQ(log[0], "Vantrel ");
    EXPECT_THAT(std::vector<std::string>(log.begin() + 4, log.begin() + 9),
                ElementsAre("ProcessCommandLine = +lm", "LogEvts = 1", "MsgBox = 1", "check_files = 0",
                            "check_folders = 0"));
    // The quoted path first, then the plain one.
    std::vector<std::string> shredded;
    for (const std::string& line : log)
        if (line.rfind("[5] ProcessFile: ", 0) == 0)
            shredded.push_back(line);
    EXPECT_THAT(shredded, ElementsAre("[5] ProcessFile: \"" + spaced + "\" is a file",
                                      "[5] ProcessFile: \"" + plain + "\" is a file"));
}

TEST_F(CommandLineTest, MinusTurnsBothSwitchesOff)
{
    BeepRecorder beeps;
    LogEvts = MsgBox = 1;  // as the registry may have set them
    std::string file = Item("a.txt");
    EXPECT_TRUE(Run("-lm " + file));
    EXPECT_EQ(beeps.Count(), 2);
    EXPECT_EQ(LogEvts, 0);
    EXPECT_EQ(MsgBox, 0);
    EXPECT_FALSE(Exists(file));
    EXPECT_FALSE(Exists(folder + "\\VantrelEvtLog.txt"));
    EXPECT_TRUE(AutoExitArmed());
}

TEST_F(CommandLineTest, ASwitchTokenIsNeverAPath)
{
    BeepRecorder beeps;
    std::string notes = Item("-notes.txt");
    ASSERT_TRUE(::SetCurrentDirectoryA(work.c_str()));
    EXPECT_TRUE(Run("-notes.txt"));
    EXPECT_EQ(beeps.Count(), 0);
    EXPECT_TRUE(Exists(notes));
    EXPECT_FALSE(AutoExitArmed());  // no path: no auto-exit

    EXPECT_TRUE(Run("+l"));  // the log alone: header and traces, nothing shredded
    EXPECT_EQ(beeps.Count(), 1);
    EXPECT_THAT(EventLog(), testing::Contains("ProcessCommandLine = +l"));
    EXPECT_FALSE(AutoExitArmed());
    EXPECT_EQ(Text(IDC_CURRENT_FOLDER), "");
}

TEST_F(CommandLineTest, APathNotFoundEndsTheRunAndTheProgramStays)
{
    boxes.Answer("FYI", IDOK);
    std::string first = Item("first.txt");
    std::string third = Item("third.txt");
    std::string missing = work + "\\missing.txt";
    EXPECT_FALSE(Run("+m " + first + " " + missing + " " + third));
    EXPECT_FALSE(Exists(first));
    EXPECT_TRUE(Exists(third));
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text, "Error: \"" + missing + "\" not found.");
    EXPECT_FALSE(AutoExitArmed());
    // The controls that it disabled for its jobs are back.
    EXPECT_TRUE(::IsWindowEnabled(theDlg.GetDlgItem(IDC_SHRED_FILE)));

    // An empty quoted token is a path that is never found.
    std::string after = Item("after.txt");
    EXPECT_FALSE(Run("+m " + Item("before.txt") + " \"\" " + after));
    EXPECT_TRUE(Exists(after));
}

TEST_F(CommandLineTest, AWildcardIsAPathNotFound)
{
    boxes.Answer("FYI", IDOK);
    std::string a = Item("a.txt");
    std::string after = Item("after.txt");
    for (const char* token : {"*", "*.*", "*.txt", "?.txt", "a.tx?"}) {
        std::string path = work + "\\" + token;
        size_t seen = boxes.Seen().size();
        EXPECT_FALSE(Run("+m " + path + " " + after)) << token;
        EXPECT_TRUE(Exists(a)) << token;
        EXPECT_TRUE(Exists(after)) << token;
        ASSERT_EQ(boxes.Seen().size(), seen + 1) << token;
        EXPECT_EQ(boxes.Seen().back().text, "Error: \"" + path + "\" not found.");
        EXPECT_FALSE(AutoExitArmed());
    }
}

TEST_F(CommandLineTest, AnEmptyCommandLineDoesNothing)
{
    EXPECT_FALSE(Run(""));
    EXPECT_EQ(Text(IDC_CURRENT_FILE), " ");
    EXPECT_EQ(Text(IDC_CURRENT_FOLDER), " ");
    EXPECT_FALSE(AutoExitArmed());
    EXPECT_FALSE(Exists(folder + "\\VantrelEvtLog.txt"));
    theApp.m_lpCmdLine = nullptr;
    BOOL result = TRUE;
    RunOnWorker([&] { result = ProcessCommandLine(&theApp); });
    EXPECT_FALSE(result);
}

TEST_F(CommandLineTest, TheJobControlsStayDisabledWhileTheRunWorks)
{
    theDlg.check_files = 1;
    bool disabledDuringTheJob = false;
    boxes.Answer("Confirm File Shred", IDNO, [&] {
        disabledDuringTheJob = !::IsWindowEnabled(theDlg.GetDlgItem(IDC_SHRED_FOLDER))
                               && !::IsWindowEnabled(theDlg.GetDlgItem(IDC_SHRED_FREESPACE));
    });
    std::string declined = Item("declined.txt");
    EXPECT_TRUE(Run(declined));
    EXPECT_TRUE(disabledDuringTheJob);
    EXPECT_TRUE(Exists(declined));   // No at its question
    EXPECT_TRUE(AutoExitArmed());    // and the run went on to its end
    EXPECT_TRUE(::IsWindowEnabled(theDlg.GetDlgItem(IDC_SHRED_FOLDER)));
}

// The auto-exit's status tells of the run's own paths: what was left before
// the run (at the start-up) does not count, a path it leaves does (a file held
// open, a link to a folder, a folder holding one).
TEST_F(CommandLineTest, TheStatusTellsWhetherTheRunLeftAPathItWasGiven)
{
    ::InterlockedExchange(&LeftBehind, 1);
    EXPECT_TRUE(Run(Item("a.txt")));
    EXPECT_EQ(CommandLineStatus(), 0);

    std::string held = Item("held.txt");
    HANDLE handle = ::CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(Run(Item("b.txt") + " " + held));
    ::CloseHandle(handle);
    EXPECT_EQ(ReadWholeFile(held), "what the item held");
    EXPECT_EQ(CommandLineStatus(), 1);
    EXPECT_TRUE(Run(Item("c.txt")));
    EXPECT_EQ(CommandLineStatus(), 0);

    // A link to a folder cannot be removed alone under Wine: it stays, and so
    // does a folder that holds one; what the link points to is untouched.
    std::string target = work + "\\target";
    ::CreateDirectoryA(target.c_str(), nullptr);
    WriteWholeFile(target + "\\t.txt", "the target's");
    std::string holder = work + "\\holder";
    ::CreateDirectoryA(holder.c_str(), nullptr);
    WriteWholeFile(holder + "\\h.txt", "the holder's");
    ASSERT_TRUE(MakeLink(work + "\\link", target));
    ASSERT_TRUE(MakeLink(holder + "\\link", target));
    for (const std::string& path : {work + "\\link", holder}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(Run(path));
        EXPECT_EQ(CommandLineStatus(), 1);
        EXPECT_TRUE(Exists(path));
        EXPECT_EQ(ReadWholeFile(target + "\\t.txt"), "the target's");
    }
    EXPECT_FALSE(Exists(holder + "\\h.txt"));
    RemoveLinkFromLinux(work + "\\link");
    RemoveLinkFromLinux(holder + "\\link");
}

TEST_F(CommandLineTest, AFolderOnTheCommandLineIsShreddedAsAFolder)
{
    std::string tree = work + "\\tree";
    ::CreateDirectoryA(tree.c_str(), nullptr);
    WriteWholeFile(tree + "\\inside.txt", "inside");
    EXPECT_TRUE(Run(tree));
    EXPECT_FALSE(Exists(tree));
    EXPECT_TRUE(FilesIn(work).empty());
}

}  // namespace
