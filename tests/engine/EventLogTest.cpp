/*
 * Tests of the event log: opening the log file under AppDataDir with its header, EvtPrint's
 * written lines and counts, ReportError under the LogEvts and MsgBox switches, boxes that stop or
 * restart the auto-exit timer, the disk-failure box texts, and ExitProgram. SetUp points
 * AppDataDir at a fresh per-test folder and turns both switches off, so each test opts into
 * logging or boxes itself. TearDown closes the log file and kills the auto-exit timer so nothing
 * carries into the next test; any box the BoxAnswerer was not told to expect fails the test there.
 * Death tests run their block in a child process, and the parent then reads the log file the child
 * left.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <atomic>
#include <regex>
#include <thread>
#include "Boxes.h"
#include "EventLog.h"
#include "Fixture.h"
#include "ImportHook.h"
#include "VantrelApp.h"
#include "VantrelDlg.h"
#include "afxfile.h"

namespace {

// Year, full month name, two-digit day and the time to the second; the backslashes are doubled
// because the regex sits in a C++ string.
const char kStampPattern[] =
    "\\d{4} (January|February|March|April|May|June|July|August|September|October|November|December)"
    " \\d{2} \\d{2}:\\d{2}:\\d{2}";

class EventLogTest : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureMainDialog();
        folder = TestFolder("eventlog");
        // AppDataDir keeps a pointer into the member string, so folder must not change while the
        // test runs.
        AppDataDir = folder.c_str();
        LogEvts = 0;
        MsgBox = 0;
    }
    void TearDown() override
    {
        // Without closing and clearing EvtLog, the next test's EvtLogOpen would find the log
        // already open and write no header of its own.
        if (EvtLog != nullptr)
            fclose(EvtLog);
        EvtLog = nullptr;
        theDlg.KillTimer(IDT_AUTO_EXIT);
        EXPECT_TRUE(boxes.Unexpected().empty()) << boxes.Unexpected().front().text;
    }
    std::string LogPath() const { return folder + "\\VantrelEvtLog.txt"; }
    std::string LogBytes() const { return ReadWholeFile(LogPath()); }
    // Opens the event log and drops its header, so a test sees only its own lines.
    std::string::size_type OpenLog()
    {
        LogEvts = 1;
        EXPECT_EQ(EvtLogOpen(), 1);
        // The header's length, used by the tests as the offset from which their own lines start.
        return LogBytes().size();
    }

    std::string folder;
    BoxAnswerer boxes;
};

TEST_F(EventLogTest, OpenWritesTheHeaderOnce)
{
    // LogEvts is still 0 from SetUp, so the open succeeds without creating the file.
    EXPECT_EQ(EvtLogOpen(), 1);  // not wanted: nothing made
    EXPECT_FALSE(Exists(LogPath()));

    LogEvts = 1;
    // The expected text is matched from the file's first byte, so this older content must be
    // replaced rather than appended to; the second open must add no second header.
    WriteWholeFile(LogPath(), "left by an earlier run\r\n");
    EXPECT_EQ(EvtLogOpen(), 1);
    EXPECT_EQ(std::string(EvtLogPath), LogPath());
    EXPECT_EQ(EvtLogOpen(), 1);
    EvtPrint("line %d", 7);
    std::regex expected(std::string("Vantrel \r\n \r\n") + kStampPattern + "\r\n \r\nline 7\r\n");
    EXPECT_TRUE(std::regex_match(LogBytes(), expected)) << LogBytes();
}

TEST_F(EventLogTest, OpenFailureBeepsAndLeavesTheLogClosed)
{
    BeepRecorder beeps;
    std::string missing = folder + "\\no such folder";
    AppDataDir = missing.c_str();
    LogEvts = 1;
    EXPECT_EQ(EvtLogOpen(), 0);
    EXPECT_EQ(EvtLog, nullptr);
    EXPECT_EQ(beeps.Count(), 1);
    EXPECT_EQ(beeps.LastType(), static_cast<UINT>(MB_ICONWARNING));

    std::string tooLong(240, 'x');
    AppDataDir = tooLong.c_str();
    EXPECT_EQ(EvtLogOpen(), 0);
    EXPECT_EQ(beeps.Count(), 2);
}

TEST_F(EventLogTest, LinesCountTheirCharacters)
{
    size_t header = OpenLog();
    // The count is the formatted text's length plus one for its newline: 3+1=4 here, 32+1=33 for
    // the null-format error, and "two\nlines here" gives 14+1=15, while the file gets \r\n for
    // each \n.
    EXPECT_EQ(EvtPrint("abc"), 4);
    EXPECT_EQ(EvtPrint(nullptr), 33);
    EXPECT_EQ(EvtPrint("two\nlines %s", "here"), 15);
    EXPECT_EQ(LogBytes().substr(header), "abc\r\nError: fprint:aFormatStr is NULL\r\ntwo\r\nlines here\r\n");

    LogEvts = 0;  // switched off: nothing reaches the open file
    EXPECT_EQ(EvtPrint("hidden"), 0);
    EXPECT_EQ(LogBytes().substr(header).find("hidden"), std::string::npos);
}

TEST_F(EventLogTest, ReportErrorFollowsBothSwitches)
{
    boxes.Answer("FYI", IDOK);
    size_t header = OpenLog();

    MsgBox = 0;
    // "Event [1]: log only" is 19 characters, so 20; with logging off the count is 0 even when a
    // box is shown.
    EXPECT_EQ(ReportError("Event [%d]: log only", 1), 20);
    EXPECT_TRUE(boxes.Seen().empty());

    MsgBox = 1;
    LogEvts = 0;
    EXPECT_EQ(ReportError("Event [%d]: box only", 2), 0);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text, "Event [2]: box only");
    EXPECT_EQ(std::string(MsgText), "Event [2]: box only");

    LogEvts = 1;
    EXPECT_EQ(ReportError("Event [%d]: both", 3), 16);
    ASSERT_EQ(boxes.Seen().size(), 2u);

    MsgBox = 0;
    LogEvts = 0;
    EXPECT_EQ(ReportError("Event [4]: neither"), 0);
    EXPECT_EQ(boxes.Seen().size(), 2u);
    EXPECT_EQ(LogBytes().substr(header), "Event [1]: log only\r\nEvent [3]: both\r\n");
    // The fourth report showed no box, so MsgText still holds the third's text.
    EXPECT_EQ(std::string(MsgText), "Event [3]: both");  // boxes off: MsgText keeps the last text
}

TEST_F(EventLogTest, ReportBoxStopsAPendingAutoExit)
{
    boxes.Answer("FYI", IDOK);
    MsgBox = 1;
    theDlg.SetTimer(IDT_AUTO_EXIT, AUTO_EXIT_ELAPSE, nullptr);
    MsgBoxPrint("stop the countdown");
    EXPECT_EQ(boxes.Seen().size(), 1u);
    // KillTimer returns FALSE only when the timer is gone, which shows the box cancelled it.
    EXPECT_FALSE(theDlg.KillTimer(IDT_AUTO_EXIT)) << "the auto-exit survived the box";
}

TEST_F(EventLogTest, AutoExitArmedWhileTheBoxIsUpRunsAFullPeriodAfterIt)
{
    // Armed a second before the box closes: only a restart when it closes
    // gives the full period after it.
    boxes.Answer("FYI", IDOK, [] {
        // This runs while the box is up. If the timer kept counting from here, it would fire one
        // second sooner after the box closed than the 1900 ms bound below allows.
        theDlg.SetTimer(IDT_AUTO_EXIT, AUTO_EXIT_ELAPSE, nullptr);
        ::Sleep(1000);
    });
    MsgBox = 1;
    MsgBoxPrint("re-armed meanwhile");
    DWORD closed = ::GetTickCount();
    // A return of 0 means the timer did not fire within 5000 ms.
    DWORD fired = WaitForTimer(theDlg.m_hWnd, IDT_AUTO_EXIT, 5000);
    ASSERT_NE(fired, 0u);
    EXPECT_GE(fired - closed, 1900u);
}

TEST_F(EventLogTest, TwoThreadsReportingAtOnceEachShowTheirOwnText)
{
    boxes.Answer("FYI", IDOK);
    MsgBox = 1;
    // The boxes are owned by the dialog, whose thread must keep handling messages.
    std::atomic<int> done{0};
    std::thread first([&] { ReportError("from the first thread"); ++done; });
    std::thread second([&] { ReportError("from the second thread"); ++done; });
    // The 10-second bound ends the wait if a box is never answered.
    EXPECT_TRUE(PumpUntil([&] { return done == 2; }, 10000));
    first.join();
    second.join();
    std::vector<std::string> texts;
    for (const SeenBox& box : boxes.Seen())
        texts.push_back(box.text);
    EXPECT_THAT(texts, testing::UnorderedElementsAre("from the first thread", "from the second thread"));
}

TEST_F(EventLogTest, DiskBoxesShowWhateverTheSwitchesSay)
{
    boxes.Answer("FYI", IDOK);
    // The a: and A: paths get the write-protect text whatever the cause is, and cause 99 and code
    // 145 both give "INVALID OFFSET".
    CFileException full(CFileException::diskFull);
    ShowDiskInaccessible("a:\\file.txt", &full);
    ShowDiskInaccessible("D:\\folder\\file.txt", &full);
    CFileException unknown(99);
    ShowDiskInaccessible("D:\\file.txt", &unknown);
    ::SetLastError(ERROR_ACCESS_DENIED);
    ShowDiskWriteFailed("D:\\file.txt");
    ::SetLastError(145);
    ShowDiskWriteFailed("E:\\x");
    ShowDiskWriteFailed("A:\\x");
    std::vector<std::string> texts;
    for (const SeenBox& box : boxes.Seen())
        texts.push_back(box.text);
    EXPECT_THAT(texts, testing::ElementsAre(
        "Disk is inaccessible. Make sure disk a:\\ is not write-protected.",
        "Disk is inaccessible. The disk is full.",
        "Disk is inaccessible. INVALID OFFSET",
        "Disk write failed. Access is denied. (D:\\file.txt)",
        "Disk write failed. INVALID OFFSET (E:\\x)",
        "Disk write failed. Make sure disk A:\\ is not write-protected."));
}

using ExitProgramDeathTest = EventLogTest;

TEST_F(ExitProgramDeathTest, FailureStatusBeepsAndEndsTheLog)
{
    // The child's stderr must show a warning beep (48 is MB_ICONWARNING); status 0 below must show
    // no beep at all.
    EXPECT_EXIT({
        BeepRecorder beeps;
        OpenLog();
        EvtPrint("last words");
        ExitProgram(-1);
    }, testing::ExitedWithCode(-1), "MessageBeep\\(48\\)");
    // The $ anchor requires the exit line to be the last thing written to the log.
    std::string log = LogBytes();
    EXPECT_TRUE(std::regex_search(log, std::regex("last words\r\nexit program: status = -1\r\n$"))) << log;
}

TEST_F(ExitProgramDeathTest, StatusZeroEndsQuietly)
{
    EXPECT_EXIT({
        BeepRecorder beeps;
        OpenLog();
        ExitProgram(0);
    }, testing::ExitedWithCode(0), testing::Not(testing::HasSubstr("MessageBeep")));
    EXPECT_TRUE(std::regex_search(LogBytes(), std::regex(" \r\nexit program: status = 0\r\n$")));
}

TEST_F(ExitProgramDeathTest, WithoutEventLogNothingIsWritten)
{
    // LogEvts is 0 from SetUp, so even the exit line is not written.
    EXPECT_EXIT(ExitProgram(3), testing::ExitedWithCode(3), "");
    EXPECT_FALSE(Exists(LogPath()));
}

// A setting written by a handler of the dialog: inside the write, the job
// thread is let ask for the exit, and the handler watches the settings key for
// a while, as a handler that went on using it would.
HANDLE InsideTheHandler = nullptr;
void* RealRegSetValueEx = nullptr;
// Wakes the job thread, then spins for up to 300 ms comparing SettingsKey with its value at entry.
// The compare-exchange with two nulls serves as an atomic read. A change ends the child with
// status 3, which fails the expected exit code. Only the first call watches; later writes pass
// straight through.
LONG WINAPI WatchedRegSetValueEx(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size)
{
    void* mine = SettingsKey;
    static bool watched = false;
    ::SetEvent(InsideTheHandler);
    DWORD start = ::GetTickCount();
    while (!watched && ::GetTickCount() - start < 300) {
        if (::InterlockedCompareExchangePointer(reinterpret_cast<void* volatile*>(&SettingsKey), nullptr, nullptr) !=
            mine) {
            fprintf(stderr, "the settings key was freed inside a handler\n");
            _exit(3);
        }
    }
    watched = true;
    return reinterpret_cast<decltype(&::RegSetValueExA)>(RealRegSetValueEx)(key, name, reserved, type, data, size);
}

// A fatal report on a job thread while the dialog's thread is inside a handler
// that writes a setting: the handler finishes with everything it uses still
// there, and the program ends from the message loop with the status asked
// for. Over and over, since the fault is a race.
TEST_F(ExitProgramDeathTest, AnExitAskedByAJobThreadWaitsForTheHandlerToReturn)
{
    // Each run is a new child process, giving the race twelve chances to appear.
    for (int run = 0; run < 12; ++run) {
        SCOPED_TRACE(run);
        EXPECT_EXIT({
            InsideTheHandler = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
            RealRegSetValueEx = HookImport("RegSetValueExA", reinterpret_cast<void*>(&WatchedRegSetValueEx));
            if (RealRegSetValueEx == nullptr)
                _exit(4);
            std::thread job([] {
                ::WaitForSingleObject(InsideTheHandler, INFINITE);
                // Called only after the handler has entered the registry write, so the exit
                // request always lands while a handler is running.
                ExitProgram(-1);
            });
            job.detach();
            theDlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHECK_FILES, BN_CLICKED),
                               reinterpret_cast<LPARAM>(theDlg.GetDlgItem(IDC_CHECK_FILES)));
            fprintf(stderr, "the handler returned\n");
            theApp.Run();
            fprintf(stderr, "the message loop ended\n");
        }, testing::ExitedWithCode(-1), testing::HasSubstr("the handler returned"));
    }
}

}  // namespace
