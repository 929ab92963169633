#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include <thread>
#include "Boxes.h"
#include "Fixture.h"
#include "ImportHook.h"
#include "Progress.h"
#include "VantrelDlg.h"

namespace {

class ProgressTest : public testing::Test {
protected:
    void SetUp() override { EnsureMainDialog(); }
    void TearDown() override
    {
        BytesTotal = 0;
        ProgressInit();
    }

    static PBRANGE Range()
    {
        PBRANGE range = {-1, -1};
        theDlg.progress_bar.SendMessage(PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
        return range;
    }
    static int Pos() { return static_cast<int>(theDlg.progress_bar.SendMessage(PBM_GETPOS)); }
    static std::string Percent()
    {
        char text[32] = "";
        theDlg.GetDlgItemText(IDC_PERCENT, text, sizeof text);
        return text;
    }
    static std::string FileName()
    {
        char text[64] = "";
        theDlg.GetDlgItemText(IDC_CURRENT_FILE, text, sizeof text);
        return text;
    }
};

// Counts, while it lives, the names sent to the dialog's current-file text.
class FileNameSends {
public:
    FileNameSends()
    {
        sends = 0;
        real = HookImport("SetDlgItemTextA", reinterpret_cast<void*>(&Counted));
    }
    ~FileNameSends() { HookImport("SetDlgItemTextA", real); }
    FileNameSends(const FileNameSends&) = delete;
    FileNameSends& operator=(const FileNameSends&) = delete;
    static long Count() { return sends; }

private:
    static BOOL WINAPI Counted(HWND dialog, int id, LPCSTR text)
    {
        if (id == IDC_CURRENT_FILE)
            ::InterlockedIncrement(&sends);
        return reinterpret_cast<decltype(&::SetDlgItemTextA)>(real)(dialog, id, text);
    }
    static volatile LONG sends;
    static void* real;
};
volatile LONG FileNameSends::sends = 0;
void* FileNameSends::real = nullptr;

TEST_F(ProgressTest, InitScalesTheTotalIntoTheBarsRange)
{
    struct Case {
        int64_t total;
        int32_t scale;
        int high;
    } cases[] = {
        {0, 1, 0},
        {-1, 1, 0},  // a length that could not be read
        {1024000, 1, 1024000},
        {2147483647LL, 1, 2147483647},
        {2147483648LL, 10, 214748364},
        {21474836470LL, 10, 2147483647},
        {21474836480LL, 100, 214748364},
        {2147483647999999999LL, 1000000000, 2147483647},
        {INT64_MAX, 1000000000, 2147483647},  // beyond the design: the range is capped
    };
    for (const Case& c : cases) {
        ProgressShow(0);
        BytesTotal = c.total;
        BytesDone = 12345;
        ProgressInit();
        EXPECT_EQ(ProgressScale.load(), c.scale) << c.total;
        EXPECT_EQ(Range().iLow, 0) << c.total;
        EXPECT_EQ(Range().iHigh, c.high) << c.total;
        EXPECT_EQ(BytesDone.load(), 0);
        EXPECT_EQ(Pos(), 0);
        EXPECT_EQ(Percent(), "0.0%");
    }
}

TEST_F(ProgressTest, ShowWritesTenthsOfAPerCent)
{
    struct Case {
        int64_t total, done;
        int pos;
        const char* text;
        int32_t permille;
    } cases[] = {
        {1000, 0, 0, "0.0%", 0},
        {1000, 5, 5, "0.5%", 5},
        {1000, 123, 123, "12.3%", 123},
        {1000, 998, 998, "99.8%", 998},
        {1000, 999, 999, "100.0%", 1000},
        {1000, 1000, 1000, "100.0%", 1000},
        // A count past the total (a free-space fill that wrote more than it
        // measured): the bar, sent a position beyond its range, stays full.
        {1000, 1500, 1000, "100.0%", 1000},
        {0, 0, 0, "0.0%", 0},
        {0, 4096, 0, "0.0%", 0},  // nothing to do: never a percentage
        {21474836480LL, 10737418240LL, 107374182, "50.0%", 500},
        {21474836480LL, 21474836480LL, 214748364, "100.0%", 1000},
    };
    for (const Case& c : cases) {
        BytesTotal = c.total;
        ProgressInit();
        ProgressShow(c.done);
        EXPECT_EQ(Pos(), c.pos) << c.total << " " << c.done;
        EXPECT_EQ(Percent(), c.text) << c.total << " " << c.done;
        EXPECT_EQ(ProgressPermille.load(), c.permille) << c.total << " " << c.done;
    }
}

TEST_F(ProgressTest, BlocksAddedOnAJobThreadReachTheDialog)
{
    std::atomic<bool> added{false};
    std::thread job([&] {
        BytesTotal = 4000;
        ProgressInit();
        for (int block = 0; block < 40; ++block)
            ProgressAdd(50);
        added = true;
    });
    // The job and its display threads send to the dialog: keep it answering.
    ASSERT_TRUE(PumpUntil([&] { return added && Percent() == "50.0%"; }));
    job.join();
    EXPECT_EQ(BytesDone.load(), 2000);
    // Display threads that run late never take the display back.
    DWORD start = ::GetTickCount();
    PumpUntil([&] { return ::GetTickCount() - start > 300; });
    EXPECT_EQ(Percent(), "50.0%");
    EXPECT_EQ(Pos(), 2000);
}

TEST_F(ProgressTest, DisplayThreadShowsTheCountWhenItRuns)
{
    BytesTotal = 1000;
    ProgressInit();
    BytesDone = 700;  // later blocks counted before the thread got to run
    ProgressThread(&BytesDone);
    EXPECT_EQ(Percent(), "70.0%");
    EXPECT_EQ(Pos(), 700);

    // One that runs after the job's final display leaves it in place.
    BytesDone = 400;
    ProgressShow(BytesTotal);
    ProgressThread(&BytesDone);
    EXPECT_EQ(Percent(), "100.0%");
    EXPECT_EQ(Pos(), 1000);
}

TEST_F(ProgressTest, ADisplayThreadWokenLateByAJobsBlocksLeavesTheNextRequestsZero)
{
    BytesTotal = 1000;
    ProgressInit();
    BytesDone = 1000;  // the last blocks of a job; their display thread still pauses
    ProgressShow(0);   // a new request
    ProgressThread(&BytesDone);
    EXPECT_EQ(Percent(), "0.0%");
    EXPECT_EQ(Pos(), 0);
}

// A walk through many small files names each one; the dialog hears a few
// names a second, the first at once and the latest last, and a job's end
// clears the name for good.
TEST_F(ProgressTest, FileNamesReachTheDialogAtAnEyesPaceAndTheLatestLast)
{
    const int files = 2000;
    FileNameSends sends;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ShowCurrentFileNow("");
        ::Sleep(60);  // the last name went a pause ago: the next goes at once
        std::atomic<int> step{0};
        std::thread job([&] {
            ShowCurrentFile("first.txt");
            step = 1;
            while (step != 2)
                ::Sleep(1);
            for (int i = 0; i < files; ++i)
                ShowCurrentFile(("file" + std::to_string(i) + ".txt").c_str());
            step = 3;
        });
        ASSERT_TRUE(PumpUntil([&] { return step == 1; }));
        EXPECT_EQ(FileName(), "first.txt");
        long before = FileNameSends::Count();
        step = 2;
        ASSERT_TRUE(PumpUntil([&] { return step == 3 && FileName() == "file1999.txt"; }, 5000)) << FileName();
        job.join();
        EXPECT_LT(FileNameSends::Count() - before, files / 10);

        // The end of the job, right after a burst of names still to be shown.
        std::thread end([] {
            for (int i = 0; i < 50; ++i)
                ShowCurrentFile(("late" + std::to_string(i) + ".txt").c_str());
            ShowCurrentFileNow("");
        });
        ASSERT_TRUE(PumpUntil([&] { return FileName().empty(); }, 5000)) << FileName();
        end.join();
        DWORD start = ::GetTickCount();
        PumpUntil([&] { return ::GetTickCount() - start > 300; });
        EXPECT_EQ(FileName(), "");
    }
}

}  // namespace
