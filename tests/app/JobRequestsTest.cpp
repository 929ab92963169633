#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <string>
#include "Boxes.h"
#include "Fixture.h"
#include "ImportHook.h"
#include "JobLock.h"
#include "JobRequests.h"
#include "PassRecorder.h"
#include "VantrelDlg.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The Open dialog as the Shred File request shows it, answered by the test:
// what it was given, and the file "chosen" (none: Cancel).
struct OpenDialogSeen {
    std::string title, file;
    DWORD maxFile;
};
std::vector<OpenDialogSeen> openDialogs;
const char* chosenFile = nullptr;

BOOL WINAPI AnswerOpenDialog(LPOPENFILENAMEA ofn)
{
    openDialogs.push_back({ofn->lpstrTitle ? ofn->lpstrTitle : "", ofn->lpstrFile, ofn->nMaxFile});
    if (chosenFile == nullptr)
        return FALSE;
    strcpy(ofn->lpstrFile, chosenFile);
    return TRUE;
}

// D: is this program's own drive (tests/CMakeLists.txt maps it).
class JobRequestsTest : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureMainDialog();
        SwitchOptionsOff();
        ASSERT_TRUE(EmptyTestDrive("D:")) << "D: is no drive of the test rig's: nothing is touched";
        theDlg.EnableControls(TRUE);
        log.reset(new EventLogCapture(TestFolder("jobrequests-log")));
    }
    void TearDown() override
    {
        log.reset();
        std::vector<SeenBox> unexpected = boxes.Unexpected();
        EXPECT_TRUE(unexpected.empty()) << unexpected.front().title << ": " << unexpected.front().text;
    }
    static void Click(int id) { theDlg.SendDlgItemMessage(id, BM_CLICK); }
    // The request's job has ended and the controls are back.
    static bool JobDone() { return !IsJobRunning() && theDlg.shred_file_button.IsWindowEnabled(); }

    BoxAnswerer boxes;
    std::unique_ptr<EventLogCapture> log;
};

TEST_F(JobRequestsTest, ShredFileOffersTheLastFileChosenAndCancelGivesTheControlsBack)
{
    void* real = HookImport("GetOpenFileNameA", reinterpret_cast<void*>(&AnswerOpenDialog));
    ASSERT_NE(real, nullptr);
    WriteWholeFile("D:\\victim.txt", "secret");
    openDialogs.clear();
    strcpy(ShredFilePath, "");

    chosenFile = "D:\\victim.txt";
    Click(IDC_SHRED_FILE);
    EXPECT_TRUE(PumpUntil([] { return JobDone() && !Exists("D:\\victim.txt"); }));

    chosenFile = nullptr;
    Click(IDC_SHRED_FILE);
    EXPECT_TRUE(PumpUntil(&JobDone));
    HookImport("GetOpenFileNameA", real);

    ASSERT_EQ(openDialogs.size(), 2u);
    EXPECT_EQ(openDialogs[0].title, "Shred File");
    EXPECT_EQ(openDialogs[0].maxFile, 10000u);
    EXPECT_EQ(openDialogs[0].file, "");
    EXPECT_EQ(openDialogs[1].file, "D:\\victim.txt");
    EXPECT_THAT(log->LinesStartingWith("Shred File"), ElementsAre("Shred File", "Shred File"));
    EXPECT_EQ(PercentShown("0.0%"), "0.0%");
}

// The first character of the drive list's text is the drive; an empty text
// means C:. The confirmation names the drive, and Cancel ends the job.
TEST_F(JobRequestsTest, ShredFreespaceTakesTheFirstCharacterOfTheDriveText)
{
    const struct {
        const char* text;
        const char* named;
        const char* folder;
    } cases[] = {
        {"d: and more", "Disk 'd:'", "D:\\Vantrel X Freespace"},
        {"", "Disk 'C:'", "C:\\Vantrel X Freespace"},
    };
    boxes.Answer("Confirm Disk Shred", IDCANCEL);
    // Should a job go on past the question, it writes nothing.
    std::unique_ptr<PassRecorder> writes = WritesOffTheDisk("D:\\probe");
    ASSERT_NE(writes, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        theDlg.SetDlgItemText(IDC_DRIVE, c.text);
        size_t asked = boxes.Seen().size();
        Click(IDC_SHRED_FREESPACE);
        EXPECT_TRUE(PumpUntil(&JobDone));
        ASSERT_EQ(boxes.Seen().size(), asked + 1);
        EXPECT_THAT(boxes.Seen().back().text, HasSubstr(c.named));
        // Cancel leaves the empty folder, which the next job clears.
        EXPECT_TRUE(Exists(c.folder));
        ::RemoveDirectoryA(c.folder);
    }
    EXPECT_THAT(log->LinesStartingWith("Shred Disk Free Space"), testing::SizeIs(2));
    EXPECT_THAT(writes->Passes(), IsEmpty());
}

}  // namespace
