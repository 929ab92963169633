#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include "Boxes.h"
#include "EventLog.h"
#include "Fixture.h"
#include "JobLock.h"
#include "VantrelApp.h"
#include "VantrelDlg.h"

namespace {

class DlgCommandsTest : public testing::Test {
protected:
    void SetUp() override { EnsureMainDialog(); }
    void TearDown() override
    {
        theDlg.KillTimer(IDT_AUTO_EXIT);
        theDlg.KillTimer(kOtherTimer);
    }
    static const UINT_PTR kOtherTimer = 777;

    static void SendCommand(int id, int code)
    {
        theDlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(theDlg.GetDlgItem(id)));
    }
};

TEST_F(DlgCommandsTest, EveryCommandStopsTheAutoExit)
{
    // Commands that no handler acts on: the stop comes before any routing.
    const struct {
        const char* name;
        int id;
        int code;
    } commands[] = {
        {"focus into the log file name", IDC_LOG_FILENAME, EN_SETFOCUS},
        {"a new Final DoE Pattern", IDC_FINAL_DOE_PATTERN, CBN_SELCHANGE},
        {"Esc", IDCANCEL, BN_CLICKED},
        {"a command nobody knows", 40000, 0},
    };
    for (const auto& command : commands) {
        theDlg.SetTimer(IDT_AUTO_EXIT, 60000, nullptr);
        theDlg.SetTimer(kOtherTimer, 60000, nullptr);
        SendCommand(command.id, command.code);
        EXPECT_FALSE(theDlg.KillTimer(IDT_AUTO_EXIT)) << command.name;
        EXPECT_TRUE(theDlg.KillTimer(kOtherTimer)) << command.name << ": only the auto-exit stops";
    }
}

TEST_F(DlgCommandsTest, ATimerOfAnotherIdIsOnlyStopped)
{
    theDlg.flash_count = 5;
    theDlg.SetTimer(kOtherTimer, 60000, nullptr);
    theDlg.SetTimer(IDT_AUTO_EXIT, 60000, nullptr);
    theDlg.SendMessage(WM_TIMER, kOtherTimer);
    EXPECT_FALSE(theDlg.KillTimer(kOtherTimer));
    EXPECT_TRUE(theDlg.KillTimer(IDT_AUTO_EXIT));
    EXPECT_EQ(theDlg.flash_count, 5);
}

using DlgCommandsDeathTest = DlgCommandsTest;

std::atomic<bool> JobEnded{false};
std::atomic<bool> TimerFiredDuringTheJob{false};

// A job that a button started while the command line was worked through is
// not cut off: the program ends once it is over.
TEST_F(DlgCommandsDeathTest, TheAutoExitWaitsForARunningJob)
{
    EXPECT_EXIT({
        atexit([] {
            fprintf(stderr, "exit: timer fired during the job %d, job ended %d\n",
                    TimerFiredDuringTheJob.load() ? 1 : 0, JobEnded.load() ? 1 : 0);
        });
        std::atomic<bool> release{false};
        std::thread job([&] {
            CJobLock lock;
            while (!release)
                ::Sleep(10);
            JobEnded = true;
        });
        while (!IsJobRunning())
            ::Sleep(10);
        theDlg.SetTimer(IDT_AUTO_EXIT, 10, nullptr);
        PumpUntil([] { return false; }, 1000);
        TimerFiredDuringTheJob = true;
        release = true;
        job.join();
        PumpUntil([] { return false; }, 5000);
        exit(7);
    }, testing::ExitedWithCode(0), "exit: timer fired during the job 1, job ended 1");
}

// Once the exit has begun, the exit-time destructors free the dialog's
// members: a thread that reads them then gets empty texts, and the dialog
// does nothing more for anybody.
TEST_F(DlgCommandsDeathTest, TheExitClosesTheDialogToOtherThreads)
{
    EXPECT_EXIT({
        SetLogFilename("C:\\activity.txt");
        theDlg.num_writes_text = "5";
        theDlg.EnableControls(FALSE);
        // Runs before the dialog's destructor, which was registered earlier.
        atexit([] {
            CString logName, numWrites;
            std::thread reader([&] {
                logName = theDlg.LogFilename();
                numWrites = theDlg.NumWritesText();
            });
            reader.join();
            theDlg.EnableControls(TRUE);
            int checkFiles = theDlg.check_files;
            // Without its guard the handler would save through the deleted settings key.
            theDlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHECK_FILES, BN_CLICKED),
                               reinterpret_cast<LPARAM>(theDlg.GetDlgItem(IDC_CHECK_FILES)));
            fprintf(stderr, "at exit: [%s] [%s], shred button %s, check_files %s\n", logName.GetString(),
                    numWrites.GetString(), ::IsWindowEnabled(theDlg.GetDlgItem(IDC_SHRED_FILE)) ? "enabled" : "disabled",
                    theDlg.check_files == checkFiles ? "kept" : "changed");
        });
        ExitProgram(0);
    }, testing::ExitedWithCode(0), "at exit: \\[\\] \\[\\], shred button disabled, check_files kept");
}

}  // namespace
