/*
 * Checks how the main dialog handles its controls. The tests cover which controls EnableControls
 * switches, and that the call still works when it comes from another thread. They also cover how
 * ResetTimer treats a stopped timer and a running one, and how data exchange moves checkbox and
 * edit state into the members and back. Each test starts with the activity log switch on and the
 * control states refreshed. Each ends with the auto-exit timer killed and the controls enabled
 * again, so one test's state does not reach the next.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include "Boxes.h"
#include "Fixture.h"
#include "VantrelDlg.h"

namespace {

class DlgOptionsTest : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureMainDialog();
        // The log controls follow the activity log switch: on, all are enabled.
        theDlg.check_log = 1;
        theDlg.UpdateControlStates();
    }
    void TearDown() override
    {
        theDlg.KillTimer(IDT_AUTO_EXIT);
        theDlg.EnableControls(TRUE);
    }
    // True when the control with that id in the global dialog is enabled.
    static bool Enabled(int id) { return ::IsWindowEnabled(theDlg.GetDlgItem(id)) != FALSE; }
};

// The six controls that EnableControls switches; every control in kOtherControls must stay enabled
// whatever EnableControls is given.
const int kJobControls[] = {IDC_DRIVE, IDC_SHRED_FREESPACE, IDC_SHRED_FILE, IDC_SHRED_FOLDER,
                            IDC_BROWSE_LOG, IDC_SHOW_LOG};
const int kOtherControls[] = {IDOK, IDC_CHECK_FILES, IDC_CHECK_FOLDERS, IDC_WRITE_PATTERN,
                              IDC_NUM_WRITES, IDC_FINAL_DOE_PATTERN, IDC_LOG_FILENAME,
                              IDC_CHECK_LOG, IDC_SHOW_OPTIONS, IDC_ABOUT, IDC_CHECK_NSA,
                              IDC_CHECK_DOD_SANITIZE, IDC_CHECK_DOE, IDC_CHECK_INCLUDE_ORG_FNAMES};

TEST_F(DlgOptionsTest, EnableControlsTouchesOnlyTheJobControls)
{
    theDlg.EnableControls(FALSE);
    for (int id : kJobControls)
        EXPECT_FALSE(Enabled(id)) << id;
    for (int id : kOtherControls)
        EXPECT_TRUE(Enabled(id)) << id;

    // Browse and Show Log come back even with the activity log off.
    theDlg.check_log = 0;
    theDlg.EnableControls(TRUE);
    for (int id : kJobControls)
        EXPECT_TRUE(Enabled(id)) << id;
}

TEST_F(DlgOptionsTest, EnableControlsWorksFromAWorkerThread)
{
    // The worker's calls wait for this thread to handle them: keep pumping
    // until it has returned, not only until the last control looks disabled.
    std::atomic<bool> done{false};
    std::thread worker([&] {
        theDlg.EnableControls(FALSE);
        done = true;
    });
    // The worker's window calls wait on this thread, so PumpUntil runs its message loop; the wait
    // gives up after 5000 ms and the assertion then fails.
    ASSERT_TRUE(PumpUntil([&] { return done.load(); }, 5000));
    worker.join();
    EXPECT_FALSE(Enabled(IDC_SHOW_LOG));
    EXPECT_FALSE(Enabled(IDC_DRIVE));
}

TEST_F(DlgOptionsTest, ResetTimerNeverStartsAStoppedTimer)
{
    // Zero means no timer was set, and KillTimer returning FALSE afterwards confirms that none is
    // running.
    EXPECT_EQ(theDlg.ResetTimer(IDT_AUTO_EXIT, AUTO_EXIT_ELAPSE), 0u);
    EXPECT_FALSE(theDlg.KillTimer(IDT_AUTO_EXIT));
}

TEST_F(DlgOptionsTest, ResetTimerRestartsARunningTimerWithAFullPeriod)
{
    const UINT period = 400;
    DWORD start = ::GetTickCount();
    theDlg.SetTimer(IDT_AUTO_EXIT, period, nullptr);
    ::Sleep(250);
    EXPECT_NE(theDlg.ResetTimer(IDT_AUTO_EXIT, period), 0u);
    DWORD fired = WaitForTimer(theDlg.m_hWnd, IDT_AUTO_EXIT, 3000);
    ASSERT_NE(fired, 0u);
    // The reset comes 250 ms in, so a full new period fires at least 250 + 400 = 650 ms after
    // start; the 20 ms of slack allows for tick-count granularity.
    EXPECT_GE(fired - start, 250 + period - 20);
}

TEST_F(DlgOptionsTest, CheckboxesReachTheOptionsThroughDataExchange)
{
    theDlg.SendDlgItemMessage(IDC_CHECK_FILES, BM_SETCHECK, BST_CHECKED);
    theDlg.SendDlgItemMessage(IDC_CHECK_FOLDERS, BM_SETCHECK, BST_UNCHECKED);
    theDlg.SetDlgItemText(IDC_LOG_FILENAME, "C:\\logs\\activity.txt");
    theDlg.UpdateData(TRUE);
    EXPECT_EQ(theDlg.GetCheckFiles(), 1);
    EXPECT_EQ(theDlg.GetCheckFolders(), 0);
    EXPECT_EQ(std::string(theDlg.LogFilename()), "C:\\logs\\activity.txt");

    theDlg.check_folders = 1;
    theDlg.UpdateData(FALSE);
    EXPECT_EQ(theDlg.SendDlgItemMessage(IDC_CHECK_FOLDERS, BM_GETCHECK), BST_CHECKED);
}

TEST_F(DlgOptionsTest, FinalDoePatternWithoutSelectionReadsMinusOne)
{
    // SetCurSel(-1) clears the selection, so CB_GETCURSEL returns CB_ERR.
    theDlg.final_doe_pattern_combo.SetCurSel(-1);
    EXPECT_EQ(::SendMessageA(theDlg.final_doe_pattern_combo.m_hWnd, CB_GETCURSEL, 0, 0), CB_ERR);
}

}  // namespace
