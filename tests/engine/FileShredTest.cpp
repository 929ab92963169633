/*
 * Tests ProcessFile, which shreds one file: it may ask first, refuses the active activity log,
 * renames the file to a temporary name beside itself, moves it into the working folder TargPath,
 * overwrites it block by block of WriteBufSize bytes, and deletes it. A PassRecorder records each
 * pass's position, length, kind and the file's size at that moment, records each delete, and can
 * make chosen writes or flushes fail. BoxAnswerer answers message boxes by title, and
 * EventLogCapture collects the event and trace lines. Each test runs ProcessFile on a worker
 * thread against the test drive D:, which SetUp resets. Tests that replace a Win32 import through
 * HookImport put the previous one back before asserting.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include "ActivityLog.h"
#include "Boxes.h"
#include "ClassicRand.h"
#include "EventLog.h"
#include "FileShred.h"
#include "Fixture.h"
#include "FolderShred.h"
#include "ImportHook.h"
#include "PassRecorder.h"
#include "Progress.h"
#include "Paths.h"
#include "Random.h"
#include "VantrelDlg.h"
#include "WorkingFolder.h"
#include "WritePatterns.h"
#include "afxfile.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

// The block size: every pass covers exactly K bytes at a multiple of K, so the expected counts
// below are lengths rounded up to K.
const int64_t K = WriteBufSize;

// D: is this program's own drive (tests/CMakeLists.txt maps it); the files
// to shred lie in D:\files, and they go into D:\Shredder\, which stands for
// a job's folder in the working folder.
class FileShredTest : public testing::Test {
protected:
    // Each test starts from an emptied D: with one pass of zeros, no confirmation question, no
    // activity log, no original names, outside any folder walk and with boxes not shown. It also
    // starts with an empty working folder and a zero byte count.
    void SetUp() override
    {
        // The dialog and the list must exist before any option is set on theDlg.
        EnsureMainDialog();
        EnsureFinalDoeList();
        // EmptyTestDrive refuses any drive that is not the test rig's, so a failure stops the test
        // before anything is created or deleted.
        ASSERT_TRUE(EmptyTestDrive("D:")) << "D: is no drive of the test rig's: nothing is touched";
        ::CreateDirectoryA("D:\\files", nullptr);
        SetPassOptions({1, WP_ZEROS, 0, 0, 0, 0});
        theDlg.check_files = 0;
        theDlg.check_log = 0;
        theDlg.include_org_fnames_button.SetCheck(0);
        SetLogFilename("");
        DirDepth = 0;
        MsgBox = 0;
        log.reset(new EventLogCapture(TestFolder("fileshred-log")));
        // ASSERT rather than ignore: the drive was just emptied, so a failure here means the rig
        // is broken.
        ASSERT_TRUE(::CreateDirectoryA("D:\\Shredder", nullptr));
        // TargPath ends in a backslash: the tests expect the working folder's files as TargPath
        // plus the temporary name.
        strcpy(TargPath, "D:\\Shredder\\");
        // BytesDone accumulates across calls, so each test counts from zero.
        BytesDone = 0;
    }
    // Resets the globals that SetUp or a test changed, so the next test does not inherit an open
    // log or pass options.
    void TearDown() override
    {
        // The event log capture is dropped before LogClose, so any line LogClose writes goes to no
        // test's capture.
        log.reset();
        LogClose();
        SetPassOptions({0, 0, 0, 0, 0, 0});
        TargPath[0] = '\0';
        // Any box shown without a matching Answer is collected here and fails the test.
        std::vector<SeenBox> unexpected = boxes.Unexpected();
        // gtest builds the streamed message only when the expectation fails, so front() is read
        // only when the list has an entry.
        EXPECT_TRUE(unexpected.empty()) << unexpected.front().title << ": " << unexpected.front().text;
    }

    // ProcessFile on a worker thread, as a job runs it.
    int Shred(const std::string& path, int64_t size, int internal = 0)
    {
        // Starts at -1, which ProcessFile is not expected to return, so a worker that never ran
        // the call shows as a mismatch.
        int result = -1;
        RunOnWorker([&] { result = ProcessFile(path.c_str(), size, internal); });
        return result;
    }
    // A file of length bytes of a marker text.
    static std::string MakeFile(const std::string& path, int64_t length)
    {
        // Repeats the 19-character marker and cuts it to length: for 20 bytes, two copies give 38
        // characters, resized to 20. A length of 0 gives an empty file.
        std::string content;
        while (static_cast<int64_t>(content.size()) < length)
            content += "secret marker text ";
        content.resize(static_cast<size_t>(length));
        WriteWholeFile(path, content);
        // Returned so a test can compare the file afterwards with what it held.
        return content;
    }
    // Logging on with the original names, into a log of this test's own,
    // opened; its path.
    static std::string OpenActivityLog()
    {
        // The log lies in this test's own folder, not on D:, so emptying D: never removes it.
        std::string path = TestFolder("fileshred-activity") + "\\activity.txt";
        theDlg.check_log = 1;
        SetLogFilename(path);
        theDlg.include_org_fnames_button.SetCheck(1);
        // The path and both switches must be set before LogOpen, which opens the file named by
        // SetLogFilename.
        LogOpen();
        return path;
    }
    // The trace lines are those starting "[5", from "[5] ProcessFile" on through its numbered
    // steps.
    std::vector<std::string> Traces() const { return log->LinesStartingWith("[5"); }

    // Declared before log, so the capture is destroyed before the answerer.
    BoxAnswerer boxes;
    std::unique_ptr<EventLogCapture> log;
};

// One block's passes, in the order they are written.
typedef std::vector<std::string> Block;

// One file length, the pass options to run it under, and the expected pass kinds, block by block,
// in write order.
struct PassCase {
    const char* name;
    int64_t length;
    PassOptions options;
    // When empty, the count is taken from the passes found at each block's start.
    std::vector<Block> blocks;  // empty for a count drawn per block (1 to 3 random passes)
};

// A length of 0 still gives one block, and any length from 1 to K gives one block grown to K
// bytes. A length of K + 1 gives two blocks, each with the full set of passes.
const PassCase kPassCases[] = {
    {"one byte grows to a whole block", 1, {3, WP_ZEROS, 0, 0, 0, 0}, {{"00", "00", "00"}}},
    {"an empty file gets one block", 0, {1, WP_ONES, 0, 0, 0, 0}, {{"FF"}}},
    {"exactly one block", K, {2, WP_ZEROS_AND_ONES, 0, 0, 0, 0}, {{"55", "55"}}},
    {"one byte past a block gives two", K + 1, {2, WP_ONES_AND_ZEROS, 0, 0, 0, 0}, {{"AA", "AA"}, {"AA", "AA"}}},
    {"Sanitize and NSA under seven passes of Ones", K + 476000, {7, WP_ONES, 1, 1, 0, 0},
     {{"FF", "FF", "00", "FF", "rnd", "rnd", "00"}, {"FF", "FF", "00", "FF", "rnd", "rnd", "00"}}},
    {"DoE with Ones and Zeros last under Zeros", 10, {1, WP_ZEROS, 0, 0, 1, 3}, {{"rnd", "rnd", "AA"}}},
    {"Random overrides the standard's own passes", 10, {1, WP_RANDOM, 1, 0, 1, 0},
     {{"rnd", "rnd", "rnd", "rnd", "rnd"}}},
    {"Kestov Standard draws 1 to 3 random passes per block", 3 * K, {0, WP_KESTOV_STANDARD, 0, 0, 0, 0}, {}},
};

// For each case, checks that block b's passes are all recorded at b * K, contiguously and in
// order, before any pass of block b + 1.
TEST_F(FileShredTest, EveryPassOfEveryBlockIsOnTheDiskBeforeTheNextBlock)
{
    for (const PassCase& c : kPassCases) {
        SCOPED_TRACE(c.name);
        // Options and the byte count are set again per case, because the cases share one fixture.
        SetPassOptions(c.options);
        BytesDone = 0;
        // The same path is reused; the previous case deleted its file.
        std::string path = "D:\\files\\a.txt";
        std::string original = MakeFile(path, c.length);
        PassRecorder recorder;
        recorder.KeepBytes(false);
        // 1 means shredded; every case here is expected to succeed.
        ASSERT_EQ(Shred(path, c.length), 1);

        // A file under 1 KB is first overwritten where it lies, at its own length.
        std::vector<FilePass> all = recorder.Passes();
        // BlockPasses leaves out the in-place pass, as the size check below shows.
        std::vector<FilePass> passes = BlockPasses(all);
        // The in-place pass is expected to be zeros even when the options' pattern is another one.
        if (c.length > 0 && c.length < 1024) {
            ASSERT_EQ(all.size(), passes.size() + 1);
            EXPECT_EQ(all[0].position, 0);
            EXPECT_EQ(all[0].count, static_cast<uint32_t>(c.length));
            EXPECT_EQ(all[0].fileSize, c.length);
            EXPECT_EQ(all[0].kind, "00");
            EXPECT_TRUE(all[0].asWritten);
        } else {
            EXPECT_EQ(all.size(), passes.size());
        }
        // Rounds up to whole blocks: K + 476000 gives 2 and 3 * K gives 3. An empty file still
        // gets one block.
        int64_t blocks = c.length > 0 ? (c.length + K - 1) / K : 1;
        std::vector<std::string> kinds;
        size_t at = 0;
        for (int64_t b = 0; b < blocks; ++b) {
            // With per-block kinds given, the count is that block's list length; otherwise it
            // starts at 0 and is counted.
            size_t count = c.blocks.empty() ? 0 : c.blocks[static_cast<size_t>(b)].size();
            if (c.blocks.empty()) {  // as many passes as stand at this block's start
                // Counts the consecutive passes from the current position onward whose position
                // equals this block's start.
                while (at + count < passes.size() && passes[at + count].position == b * K)
                    ++count;
                EXPECT_GE(count, 1u);
                EXPECT_LE(count, 3u);
            }
            ASSERT_LE(at + count, passes.size());
            for (size_t i = 0; i < count; ++i) {
                const FilePass& pass = passes[at + i];
                EXPECT_EQ(pass.position, b * K) << "block " << b << " pass " << i;
                EXPECT_EQ(pass.count, static_cast<uint32_t>(K));
                EXPECT_TRUE(pass.asWritten);
                // The file grows to the end of the block being written: for length 1 and block 0
                // the size is K, and for K + 1 and block 1 it is 2 * K.
                EXPECT_EQ(pass.fileSize, std::max(c.length, (b + 1) * K));
                kinds.push_back(pass.kind);
                if (c.blocks.empty())
                    EXPECT_EQ(pass.kind, "rnd");
                else
                    EXPECT_EQ(pass.kind, c.blocks[static_cast<size_t>(b)][i]) << "block " << b << " pass " << i;
            }
            // Moves past this block's passes, so the next block's first pass must come straight
            // after them.
            at += count;
        }
        // No pass is left over past the last block.
        EXPECT_EQ(at, passes.size());
        // Deleted from the working folder at its grown length; nothing left.
        std::vector<DeletedFile> deleted = recorder.Deleted();
        ASSERT_EQ(deleted.size(), 1u);
        // rfind with position 0 tests that the path starts with the working folder.
        EXPECT_EQ(deleted[0].path.rfind("D:\\Shredder\\", 0), 0u) << deleted[0].path;
        // The delete sees the grown length, a whole number of blocks, not the original length.
        EXPECT_EQ(deleted[0].size, blocks * K);
        EXPECT_FALSE(Exists(path));
        EXPECT_THAT(FilesIn("D:\\Shredder"), IsEmpty());
        EXPECT_THAT(FilesIn("D:\\files"), IsEmpty());
        // The progress counts the length the caller gave, not the grown size.
        EXPECT_EQ(BytesDone.load(), c.length);
    }
}

// With the shared generator seeded, each random pass's bytes must equal the reference generator's
// values in order.
TEST_F(FileShredTest, RandomPassesHoldTheSharedSequenceValueForValue)
{
    SetPassOptions({2, WP_RANDOM, 0, 0, 0, 0});
    std::string path = "D:\\files\\a.txt";
    MakeFile(path, 100);
    // Seeded after MakeFile and before Shred, so the job's draws start from this seed.
    SeedRandom(12345);
    PassRecorder recorder;
    ASSERT_EQ(Shred(path, 100), 1);
    std::vector<FilePass> passes = BlockPasses(recorder.Passes());
    ASSERT_EQ(passes.size(), 2u);
    // The job's first fill draws a whole buffer; each pass then draws afresh.
    ClassicRand reference(12345);
    // The job's first fill consumes one value per 4 bytes of a K-byte buffer, that is K / 4
    // values, before the first recorded pass.
    reference.Skip(static_cast<int>(K / 4));
    for (const FilePass& pass : passes) {
        ASSERT_EQ(pass.bytes.size(), static_cast<size_t>(K));
        std::string expected(static_cast<size_t>(K), '\0');
        // Each 4-byte group holds one value: its low byte, then the next byte, then two zeros. A
        // value of 0x1234, for example, gives 34 12 00 00.
        for (size_t i = 0; i < expected.size(); i += 4) {
            int value = reference.Next();
            expected[i] = static_cast<char>(value & 0xFF);
            expected[i + 1] = static_cast<char>(value >> 8);
        }
        // Compared with == rather than EXPECT_EQ, so a mismatch does not print two K-byte strings.
        EXPECT_TRUE(pass.bytes == expected);
    }
}

TEST_F(FileShredTest, AShreddedFileIsTracedAndLogged)
{
    // Logging is on with original names included, so the shred must add a line to the activity
    // log.
    std::string logPath = OpenActivityLog();
    ASSERT_NE(ActivityLog, nullptr);
    MakeFile("D:\\files\\a.txt", 5);
    ASSERT_EQ(Shred("D:\\files\\a.txt", 5), 1);
    LogClose();

    std::vector<std::string> traces = Traces();
    // Five traces for a 5-byte file: found, overwritten in place, renamed, moved, deleted.
    ASSERT_EQ(traces.size(), 5u);
    std::smatch temp;
    // The temporary name is captured from the rename trace so the move and delete traces can be
    // checked against it.
    ASSERT_TRUE(std::regex_match(traces[2], temp, std::regex(R"(\[5\.2\] rename D:\\files\\a\.txt to D:\\files\\(\S+))")))
        << traces[2];
    EXPECT_EQ(traces[0], "[5] ProcessFile: \"D:\\files\\a.txt\" is a file");
    EXPECT_EQ(traces[1], "[5.1] D:\\files\\a.txt overwritten where it lies (5 bytes)");
    EXPECT_EQ(traces[3], "[5.3] move D:\\files\\" + temp[1].str() + " (a.txt) to D:\\Shredder\\" + temp[1].str());
    EXPECT_EQ(traces[4], "[5.4] D:\\Shredder\\" + temp[1].str() + " deleted");
    // A clean run writes no event line.
    EXPECT_THAT(log->LinesStartingWith("Event"), IsEmpty());
    std::string activity = ReadWholeFile(logPath);
    // The activity log line ends in CR LF.
    EXPECT_THAT(activity, HasSubstr(" - Shredded file  : D:\\files\\a.txt\r\n"));
    // Names are shown at an eye's pace: this one may still be on its way.
    char shown[64] = "";
    // Polls until the dialog shows the file's name or the limit runs out; the assertion after it
    // reports what was shown last.
    PumpUntil([&] {
        ::GetDlgItemTextA(theDlg.m_hWnd, IDC_CURRENT_FILE, shown, sizeof shown);
        return std::string(shown) == "a.txt";
    }, 5000);
    EXPECT_STREQ(shown, "a.txt");

    // Without the box checked, or with logging off, no line.
    theDlg.include_org_fnames_button.SetCheck(0);
    // The log is open again with names left out, so a line could have been written but must not
    // name b.txt.
    ASSERT_NE(LogOpen(), nullptr);
    MakeFile("D:\\files\\b.txt", 5);
    ASSERT_EQ(Shred("D:\\files\\b.txt", 5), 1);
    LogClose();
    theDlg.include_org_fnames_button.SetCheck(1);
    // With logging off, a shred must neither write a line nor report that the log is not open.
    theDlg.check_log = 0;
    MakeFile("D:\\files\\b.txt", 5);
    ASSERT_EQ(Shred("D:\\files\\b.txt", 5), 1);
    EXPECT_THAT(log->LinesStartingWith("Activity Log not open"), IsEmpty());
    // Neither run may have put b.txt into the activity log.
    EXPECT_THAT(ReadWholeFile(logPath), testing::Not(HasSubstr("b.txt")));
}

TEST_F(FileShredTest, ReadOnlyHiddenAndSystemFilesAreShredded)
{
    // Each attribute set is cleared or overridden by the shred: the file must be gone with one
    // pass and one delete.
    for (DWORD attributes : {FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_HIDDEN,
                             FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM}) {
        // At 3000 bytes the file gets no in-place pass, so the only pass recorded is the block's
        // one pass of zeros.
        MakeFile("D:\\files\\a.txt", 3000);
        ASSERT_TRUE(::SetFileAttributesA("D:\\files\\a.txt", attributes));
        PassRecorder recorder;
        EXPECT_EQ(Shred("D:\\files\\a.txt", 3000), 1) << attributes;
        EXPECT_EQ(recorder.Passes().size(), 1u);
        EXPECT_EQ(recorder.Deleted().size(), 1u);
        EXPECT_THAT(FilesIn("D:\\files"), IsEmpty());
        EXPECT_THAT(FilesIn("D:\\Shredder"), IsEmpty());
    }
}

// The length that the caller read may be out of date by the time the file is
// opened: the passes cover the file as it is then.
TEST_F(FileShredTest, AFileThatGrewWhileTheQuestionWasUpIsOverwrittenToItsNewEnd)
{
    // Grows the file from 12 bytes to 3,000,000 while the confirmation box is up, after the caller
    // read its length.
    const int64_t grown = 3000000;
    theDlg.check_files = 1;
    std::string path = "D:\\files\\grow.txt";
    MakeFile(path, 12);
    // The callback runs when the box appears, before IDYES is answered, so the growth happens
    // between the length read and the file's opening.
    boxes.Answer("Confirm File Shred", IDYES, [&] { MakeFile(path, grown); });
    PassRecorder recorder;
    recorder.KeepBytes(false);
    ASSERT_EQ(Shred(path, 12), 1);
    ASSERT_EQ(boxes.Seen().size(), 1u);

    // Every byte of the grown file lay under a block's last pass, written as
    // given, before the delete.
    std::vector<FilePass> passes = BlockPasses(recorder.Passes());
    int64_t covered = 0;
    for (const FilePass& pass : passes) {
        EXPECT_EQ(pass.position, covered);
        EXPECT_EQ(pass.count, static_cast<uint32_t>(K));
        EXPECT_EQ(pass.kind, "00");
        EXPECT_TRUE(pass.asWritten);
        // Each pass sees at least the grown size, so the passes work from the file as opened, not
        // from the length given.
        EXPECT_GE(pass.fileSize, grown);
        covered = pass.position + pass.count;
    }
    EXPECT_GE(covered, grown);
    // 3,000,000 rounded up to whole blocks: one pass per block under the single-pass options.
    EXPECT_EQ(static_cast<int64_t>(passes.size()), (grown + K - 1) / K);
    ASSERT_EQ(recorder.Deleted().size(), 1u);
    EXPECT_EQ(recorder.Deleted()[0].size, (grown + K - 1) / K * K);
    EXPECT_FALSE(Exists(path));
    // The progress counts what the job was told of.
    EXPECT_EQ(BytesDone.load(), 12);
}

// Internal calls, with 1 as the third argument, skip the question and the refusal of the log path,
// overwrite the whole file whatever length is given, and leave the byte count alone.
TEST_F(FileShredTest, AnInternalCallOverwritesTheWholeFileWithoutAskingOrCounting)
{
    theDlg.check_files = 1;
    std::string path = "D:\\files\\old.log";
    theDlg.check_log = 1;
    // The log file's name is set but the log is not opened, so any activity line would be reported
    // as written to no log.
    SetLogFilename(path);  // the active log itself: internal calls are not refused
    theDlg.include_org_fnames_button.SetCheck(1);
    // Three whole blocks and 7 bytes give 4 blocks; with no in-place pass at this size, 4 passes
    // in all.
    MakeFile(path, 3 * K + 7);
    // Puts a known name in the dialog, so a name shown by this call would replace it.
    ShowCurrentFileNow("shown before");
    PassRecorder recorder;
    recorder.KeepBytes(false);
    // Asked for no length at all, it still covers every byte of the file.
    ASSERT_EQ(Shred(path, 0, 1), 1);
    std::vector<FilePass> passes = recorder.Passes();
    ASSERT_EQ(passes.size(), 4u);
    for (size_t b = 0; b < passes.size(); ++b) {
        EXPECT_EQ(passes[b].position, static_cast<int64_t>(b) * K);
        EXPECT_EQ(passes[b].kind, "00");
    }
    ASSERT_EQ(recorder.Deleted().size(), 1u);
    EXPECT_EQ(recorder.Deleted()[0].size, 4 * K);
    // Internal calls add nothing to BytesDone.
    EXPECT_EQ(BytesDone.load(), 0);
    EXPECT_FALSE(Exists(path));
    // No box is expected, though check_files asks for a question on user calls.
    EXPECT_TRUE(boxes.Seen().empty());
    // Neither the dialog nor the activity log hears of it: with the log
    // closed, a line would have been reported as written to no log.
    // (A name of an earlier job may still be on its way; the latest stays.)
    char shown[64] = "";
    PumpUntil([&] {
        theDlg.GetDlgItemText(IDC_CURRENT_FILE, shown, sizeof shown);
        return std::string(shown) == "shown before";
    }, 2000);
    EXPECT_STREQ(shown, "shown before");
    EXPECT_THAT(log->LinesStartingWith("Activity Log not open"), IsEmpty());
}

// The question shows the name as stored on disk, not as the caller spelt it, and answering No
// returns 0 with the file untouched.
TEST_F(FileShredTest, TheQuestionNamesTheFileAsStoredAndNoLeavesItAlone)
{
    theDlg.check_files = 1;
    std::string content = MakeFile("D:\\files\\Report.TXT", 2000);
    boxes.Answer("Confirm File Shred", IDNO);
    // The call uses lower case; the file is stored as Report.TXT.
    EXPECT_EQ(Shred("D:\\files\\report.txt", 2000), 0);
    EXPECT_EQ(ReadWholeFile("D:\\files\\Report.TXT"), content);
    EXPECT_THAT(FilesIn("D:\\files"), ElementsAre("Report.TXT"));
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text, "Are you sure that you want to shred 'Report.TXT' ?");
    // The question text also goes to the event log.
    EXPECT_THAT(log->Lines(), testing::Contains("Are you sure that you want to shred 'Report.TXT' ?"));

    // Inside a folder walk nothing is asked.
    DirDepth = 1;
    EXPECT_EQ(Shred("D:\\files\\report.txt", 2000), 1);
    DirDepth = 0;
    EXPECT_EQ(boxes.Seen().size(), 1u);
    EXPECT_FALSE(Exists("D:\\files\\Report.TXT"));
}

// While logging is on, the activity log is refused under every spelling of
// its path, in a file job and in a folder walk, before it is opened for the
// job and while a job has it open; a file of its name in another folder is
// another file.
TEST_F(FileShredTest, TheActiveActivityLogIsRefusedHoweverItsPathIsSpelt)
{
    ::CreateDirectoryA("D:\\files\\Vantrel Logs", nullptr);
    ::CreateDirectoryA("D:\\files\\other", nullptr);
    // A space in the folder and file names means the 8.3 short form differs from the long one.
    const std::string path = "D:\\files\\Vantrel Logs\\Activity Log.txt";
    MakeFile(path, 3000);
    theDlg.check_log = 1;
    SetLogFilename(path);
    char shortPath[MAX_PATH] = "";
    ::GetShortPathNameA(path.c_str(), shortPath, sizeof shortPath);
    // Checks the short path really is another spelling (a tilde, no spaces) before it is used as a
    // case.
    ASSERT_THAT(std::string(shortPath), testing::AllOf(testing::StartsWith("D:\\files\\"), HasSubstr("~"),
                                                       testing::Not(HasSubstr(" "))));
    // The link and the hard link give two more routes to the same file; the hard link's name
    // differs in case and folder.
    ASSERT_TRUE(MakeLink("D:\\files\\link", "D:\\files\\Vantrel Logs"));
    ASSERT_TRUE(::CreateHardLinkA("D:\\files\\other\\ACTIVITY LOG.TXT", path.c_str(), nullptr));
    // Every refusal shows a box titled Activity Log; each one is answered OK and counted below.
    boxes.Answer("Activity Log", IDOK);

    const struct {
        const char* name;
        std::string path;
        // When set, DirDepth is 1 and the listed name is passed as ProcessFile's fourth argument,
        // as a folder walk passes it.
        bool walked;  // as a folder listing gives it, inside a walk
    } cases[] = {
        {"its very path", path, false},
        {"other letter case", "d:\\FILES\\vantrel logs\\ACTIVITY LOG.TXT", false},
        {"8.3 short names", shortPath, false},
        {"forward slashes", "D:/files/Vantrel Logs/Activity Log.txt", false},
        {"a detour through ..", "D:\\files\\other\\..\\Vantrel Logs\\Activity Log.txt", false},
        {"a \\\\?\\ prefix", "\\\\?\\D:\\files\\Vantrel Logs\\Activity Log.txt", false},
        {"a \\\\.\\ prefix, other letter case and ..",
         "\\\\.\\d:\\files\\other\\..\\VANTREL LOGS\\activity log.txt", false},
        {"through a link to its folder", "D:\\files\\link\\Activity Log.txt", false},
        {"a second name of its file", "D:\\files\\other\\ACTIVITY LOG.TXT", false},
        {"listed in a walk, the folder in other case", "D:\\FILES\\VANTREL LOGS\\Activity Log.txt", true},
    };
    // Running count of boxes: each refused call must add exactly one.
    size_t seen = 0;
    // The refusal is tested before LogOpen and again while the log is open, since the file's
    // content changes once it is opened.
    for (bool open : {false, true}) {
        if (open)
            LogOpen();
        // Read again per round: after LogOpen the log may have grown, and each refused call must
        // leave it exactly so.
        const std::string content = ReadWholeFile(path);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (open ? ", the log open" : ", the log not open yet"));
            int result = -1;
            RunOnWorker([&] {
                // DirDepth is set and reset on the worker thread, around the call, as a walk
                // would.
                DirDepth = c.walked ? 1 : 0;
                result = ProcessFile(c.path.c_str(), static_cast<int64_t>(content.size()), CallerUser,
                                     c.walked ? "Activity Log.txt" : nullptr);
                DirDepth = 0;
            });
            // 0 means not shredded, for every spelling and in both rounds.
            EXPECT_EQ(result, 0);
            EXPECT_EQ(ReadWholeFile(path), content);
            ASSERT_EQ(boxes.Seen().size(), ++seen);
            EXPECT_EQ(boxes.Seen().back().text, "Cannot shred Activity Log file while logging is enabled. "
                                                "To shred this file uncheck Activity Log in Options.");
        }
    }
    EXPECT_THAT(FilesIn("D:\\files\\Vantrel Logs"), ElementsAre("Activity Log.txt"));
    EXPECT_THAT(FilesIn("D:\\Shredder"), IsEmpty());
    EXPECT_THAT(log->LinesStartingWith("Error"), IsEmpty());
    // The link is removed after the refusals, so only the hard link's second name stays in
    // D:\files\other.
    ASSERT_TRUE(RemoveLinkFromLinux("D:\\files\\link"));

    // Another file of the same name is shredded, and the log goes on.
    ::CreateDirectoryA("D:\\files\\elsewhere", nullptr);
    MakeFile("D:\\files\\elsewhere\\Activity Log.txt", 100);
    // Same name, other folder: shredded with no box, so the refusal is by file, not by name.
    EXPECT_EQ(Shred("D:\\files\\elsewhere\\Activity Log.txt", 100), 1);
    EXPECT_FALSE(Exists("D:\\files\\elsewhere\\Activity Log.txt"));
    EXPECT_EQ(boxes.Seen().size(), seen);
    // The log must still be open and written to after the other file's shred.
    LogWrite("the job's next line");
    EXPECT_EQ(LogTexts(path).back(), "the job's next line");
}

// A missing file fails at its first step, before any rename or pass.
TEST_F(FileShredTest, AMissingFileIsReportedAndNothingIsRenamed)
{
    PassRecorder recorder;
    EXPECT_EQ(Shred("D:\\files\\missing.txt", 10), 0);
    EXPECT_THAT(log->LinesStartingWith("Error"),
                ElementsAre("Error: ProcessFile::SetFileAttributes(D:\\files\\missing.txt) failed (errcode=2)"));
    // Only the first trace appears: no rename trace follows.
    EXPECT_THAT(Traces(), ElementsAre("[5] ProcessFile: \"D:\\files\\missing.txt\" is a file"));
    EXPECT_TRUE(recorder.Passes().empty());
}

// The temporary name's length is checked before anything is changed, even the read-only attribute.
TEST_F(FileShredTest, NamesThatWouldNotFitAPathAreRefusedAndTheFileLeftAsItWas)
{
    std::string path = "D:\\files\\a.txt";
    std::string content = MakeFile(path, 10);
    ASSERT_TRUE(::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    // A working folder with no room for the temporary name.
    std::string longFolder = "D:\\" + std::string(252, 'w') + "\\";
    snprintf(TargPath, sizeof TargPath, "%s", longFolder.c_str());
    EXPECT_EQ(Shred(path, 10), 0);
    // A path too long to split.
    std::string longPath = "D:\\files\\" + std::string(260, 'p');
    EXPECT_EQ(Shred(longPath, 10), 0);
    EXPECT_THAT(log->LinesStartingWith("Error"),
                ElementsAre("Error: ProcessFile: \"D:\\files\\a.txt\" not shredded - its temporary name would not fit a path",
                            "Error: ProcessFile: \"" + longPath +
                                "\" not shredded - its temporary name would not fit a path"));
    // The read-only flag still set shows the attributes were not touched before the refusal.
    EXPECT_TRUE(::GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(ReadWholeFile(path), content);
    EXPECT_THAT(FilesIn("D:\\files"), ElementsAre("a.txt"));
}

// Which writes and flushes fail, and whether the file still counts as shredded:
// only what a block's last pass leaves on the disk counts.
struct FailureCase {
    // Each case names one failure setup and says whether the file must still count as shredded.
    const char* name;
    int64_t length;
    int passes;
    // A write or flush number counts from 1 over the whole shred, in write order, and
    // failWritesFrom fails that write and every later one.
    int failWrite, failFlush, failWritesFrom;  // the nth (from 1), 0 for none
    DWORD error;
    bool shredded;
};

// Failures on an earlier pass do not matter once the block's last pass succeeds. With 3 passes,
// write 3 or flush 3 is the last pass's and so decides the outcome. At K + 1 bytes with one pass,
// write 2 is the second block's only pass.
const FailureCase kFailureCases[] = {
    {"an earlier pass's write and flush fail", 3000, 3, 1, 2, 0, ERROR_IO_DEVICE, true},
    {"the last pass's write fails", 3000, 3, 3, 0, 0, ERROR_IO_DEVICE, false},
    {"the last pass's flush fails", 3000, 3, 0, 3, 0, ERROR_IO_DEVICE, false},
    {"the second block's last pass fails", K + 1, 1, 2, 0, 0, ERROR_IO_DEVICE, false},
    {"every write fails", 1500000, 1, 0, 0, 1, ERROR_IO_DEVICE, false},
    // The drive fills as the file grows past its old end: its own bytes,
    // written on their own, are what counts.
    {"the drive is full past the file's own bytes", 3000, 1, 1, 0, 0, ERROR_DISK_FULL, true},
    {"the drive is full within the file's own bytes", 2 * K + 5, 1, 1, 0, 0, ERROR_DISK_FULL, false},
    {"the drive is full even for the file's own bytes", 3000, 1, 0, 0, 1, ERROR_DISK_FULL, false},
};

// Shredded cases must delete the file and log it; the rest must keep the name a.txt, return 0, add
// one error line and leave the activity log without the file.
TEST_F(FileShredTest, AFileWhoseLastPassFailsIsNotShreddedAndKeepsItsName)
{
    std::string logPath = OpenActivityLog();
    for (const FailureCase& c : kFailureCases) {
        SCOPED_TRACE(c.name);
        SetPassOptions({c.passes, WP_ONES, 0, 0, 0, 0});
        // The folder is emptied per case, since a failed case leaves a.txt behind.
        EmptyFolder("D:\\files");
        std::string path = "D:\\files\\a.txt";
        std::string original = MakeFile(path, c.length);
        size_t reportsBefore = log->LinesStartingWith("Error").size();
        int result;
        {
            // The recorder's scope ends before the folder checks, so its injected failures apply
            // only to this Shred.
            PassRecorder recorder;
            recorder.KeepBytes(false);
            recorder.FailWrite(c.failWrite, c.error);
            recorder.FailFlush(c.failFlush, c.error);
            recorder.FailWritesFrom(c.failWritesFrom, c.error);
            result = Shred(path, c.length);
            // In the disk-full case the last recorded pass must start at 0 and cover at least the
            // file's own length with the Ones pattern.
            if (c.shredded) {
                // What the last pass left where the file's bytes were.
                std::vector<FilePass> passes = recorder.Passes();
                ASSERT_FALSE(passes.empty());
                EXPECT_EQ(passes.back().position, 0);
                EXPECT_GE(passes.back().count, static_cast<uint32_t>(c.length));
                EXPECT_EQ(passes.back().kind, "FF");
            }
        }
        EXPECT_THAT(FilesIn("D:\\Shredder"), IsEmpty());
        std::vector<std::string> reports = log->LinesStartingWith("Error");
        std::string logged = " - Shredded file  : " + path;
        if (c.shredded) {
            EXPECT_EQ(result, 1);
            EXPECT_FALSE(Exists(path));
            EXPECT_EQ(reports.size(), reportsBefore);
            LogClose();
            EXPECT_THAT(ReadWholeFile(logPath), HasSubstr(logged));
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_THAT(FilesIn("D:\\files"), ElementsAre("a.txt"));
            // The content is compared only when every write failed with an error other than disk
            // full.
            if (c.failWritesFrom == 1 && c.error != ERROR_DISK_FULL) {
                EXPECT_TRUE(ReadWholeFile(path) == original);
            }
            ASSERT_EQ(reports.size(), reportsBefore + 1);
            // Checked by prefix: the cfe value at the end of the line is not fixed here.
            EXPECT_EQ(reports.back().rfind("Error: ProcessFile: \"D:\\files\\a.txt\" not shredded - a block could "
                                           "not be written on its last pass (cfe=",
                                           0),
                      0u)
                << reports.back();
            LogClose();
            EXPECT_THAT(ReadWholeFile(logPath), testing::Not(HasSubstr(logged)));
        }
        ::DeleteFileA(logPath.c_str());
        ASSERT_NE(LogOpen(), nullptr);
    }
}

// Stands in for SetFilePointer and always fails the way it reports failure, with
// ERROR_NEGATIVE_SEEK as the last error.
DWORD WINAPI FailingSetFilePointer(HANDLE, LONG, PLONG, DWORD)
{
    ::SetLastError(ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
}

// Closes the handle, but answers a failure for the file the recorder saw written.
PassRecorder* CloseFailsForWritten = nullptr;
// The import HookImport replaced, called by the hook so every handle is still really closed.
void* RealCloseHandle = nullptr;
BOOL WINAPI FailingCloseHandle(HANDLE handle)
{
    // Closes first, so even the handle that is reported as failed does not stay open.
    BOOL closed = reinterpret_cast<decltype(&::CloseHandle)>(RealCloseHandle)(handle);
    std::vector<FilePass> passes = CloseFailsForWritten->Passes();
    // Other handles, and every handle before anything is written, get the real result.
    if (passes.empty() || passes.back().file != handle)
        return closed;
    ::SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}

// A failed seek leaves the file's blocks unwritten: it gets its own name back.
// A failed close comes after the passes: the overwritten file stays.
TEST_F(FileShredTest, AFailedSeekOrCloseEndsTheFileWithAReportAndKeepsIt)
{
    std::string content = MakeFile("D:\\files\\a.txt", 2000);
    // HookImport returns the import it replaced, which is put back right after the call.
    void* real = HookImport("SetFilePointer", reinterpret_cast<void*>(&FailingSetFilePointer));
    EXPECT_EQ(Shred("D:\\files\\a.txt", 2000), 0);
    HookImport("SetFilePointer", real);
    EXPECT_THAT(FilesIn("D:\\Shredder"), IsEmpty());
    EXPECT_EQ(ReadWholeFile("D:\\files\\a.txt"), content);
    std::vector<std::string> traces = Traces();
    // Four traces: found, renamed, moved, and the move back under its own name.
    ASSERT_EQ(traces.size(), 4u);
    std::smatch temp;
    // The temporary name in the working folder is captured to check the error line below.
    ASSERT_TRUE(std::regex_match(traces[3], temp, std::regex(R"(\[5\.5\] D:\\Shredder\\(\S+) has its own name D:\\files\\a\.txt again)")))
        << traces[3];
    EXPECT_THAT(log->LinesStartingWith("Error"),
                ElementsAre("Error: ProcessFile: seek failed in D:\\Shredder\\" + temp[1].str() +
                            " (cfe=9) - file not shredded"));

    // A second file for the failed close, since the first was left in place.
    MakeFile("D:\\files\\b.txt", 2000);
    {
        PassRecorder recorder;
        CloseFailsForWritten = &recorder;
        // CloseFailsForWritten is set before the hook goes in, so the hook never reads a null
        // recorder.
        RealCloseHandle = HookImport("CloseHandle", reinterpret_cast<void*>(&FailingCloseHandle));
        EXPECT_EQ(Shred("D:\\files\\b.txt", 2000), 0);
        HookImport("CloseHandle", RealCloseHandle);
        // One pass was written before the close; no delete follows a failed close.
        EXPECT_EQ(recorder.Passes().size(), 1u);
        EXPECT_TRUE(recorder.Deleted().empty());
    }
    std::vector<std::string> kept = FilesIn("D:\\Shredder");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_THAT(log->LinesStartingWith("Error").back(),
                "Error: ProcessFile: close failed for D:\\Shredder\\" + kept[0] + " (cfe=6) - file not deleted");
}

// Stands in for DeleteFileA and always refuses with ERROR_ACCESS_DENIED.
BOOL WINAPI RefusedDeleteFile(LPCSTR)
{
    ::SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

// The overwrite is done: a delete that fails is reported, the overwritten
// file stays in the working folder, and the file counts as shredded.
TEST_F(FileShredTest, AFailedDeleteIsReportedAndTheFileStillCountsAsShredded)
{
    // The activity log is opened to show the file still counts as shredded after the delete fails.
    std::string logPath = OpenActivityLog();
    ASSERT_NE(ActivityLog, nullptr);
    MakeFile("D:\\files\\a.txt", 10);
    void* real = HookImport("DeleteFileA", reinterpret_cast<void*>(&RefusedDeleteFile));
    int result = Shred("D:\\files\\a.txt", 10);
    HookImport("DeleteFileA", real);
    LogClose();
    theDlg.check_log = 0;

    EXPECT_EQ(result, 1);
    // The event line carries the code RefusedDeleteFile set, and it is the only event line.
    EXPECT_THAT(log->LinesStartingWith("Event"), ElementsAre("Event [15]: DeleteFile failed (evt=5)"));
    std::vector<std::string> kept = FilesIn("D:\\Shredder");
    ASSERT_EQ(kept.size(), 1u);
    // The 10-byte file was grown to one block and overwritten with zeros before the failed delete.
    EXPECT_EQ(ReadWholeFile("D:\\Shredder\\" + kept[0]), std::string(static_cast<size_t>(K), '\0'));
    EXPECT_THAT(ReadWholeFile(logPath), HasSubstr(" - Shredded file  : D:\\files\\a.txt\r\n"));
}

// SetFilePos and GetFilePos carry positions above 4 GB, and they throw CFileException on an
// invalid handle.
TEST_F(FileShredTest, TheFilePointerIsSixtyFourBits)
{
    std::string path = "D:\\files\\pos.bin";
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // 0x1FFFFFFFF: its low part is INVALID_SET_FILE_POINTER, and still a position.
    for (int64_t position : {INT64_C(0x1FFFFFFFF), INT64_C(0x140000000) + 3, INT64_C(7)}) {
        // Each position is set and read back, including one whose low 32 bits alone look like a
        // failure.
        EXPECT_TRUE(SetFilePos(file, position, FILE_BEGIN));
        EXPECT_EQ(GetFilePos(file), position);
    }
    ::CloseHandle(file);
    // Both helpers report a bad handle by throwing, not by returning a value.
    EXPECT_THROW(GetFilePos(INVALID_HANDLE_VALUE), CFileException);
    try {
        SetFilePos(INVALID_HANDLE_VALUE, 5, FILE_BEGIN);
        // Reached only if SetFilePos returned without throwing.
        ADD_FAILURE() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::invalidFile);
    }
}

// A file of 4 GiB plus 1,500,000 bytes is shredded in whole blocks, with positions past 4 GB kept
// exact.
TEST_F(FileShredTest, AFileAboveFourGigabytesIsShreddedBlockByBlock)
{
    // The length reaches past 4 GiB, so block positions above it need the high part of the file
    // pointer.
    const int64_t length = (INT64_C(1) << 32) + 1500000;
    const int64_t blocks = (length + K - 1) / K;
    std::string path = "D:\\files\\big.bin";
    // The file is given its length by moving the end, not by writing its bytes.
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER end;
    end.QuadPart = length;
    ASSERT_TRUE(::SetFilePointerEx(file, end, nullptr, FILE_BEGIN));
    ASSERT_TRUE(::SetEndOfFile(file));
    ::CloseHandle(file);

    PassRecorder recorder;
    recorder.KeepBytes(false);
    // The blocks from just below 4 GB on are really written and read back.
    const int64_t realFrom = (INT64_C(1) << 32) - 2 * K;
    recorder.SkipWritesBelow(realFrom);
    ASSERT_EQ(Shred(path, length), 1);
    std::vector<FilePass> passes = recorder.Passes();
    // One pass per block under the single-pass options; there is no in-place pass at this size.
    ASSERT_EQ(static_cast<int64_t>(passes.size()), blocks);
    for (int64_t b = 0; b < blocks; ++b) {
        const FilePass& pass = passes[static_cast<size_t>(b)];
        ASSERT_EQ(pass.position, b * K) << b;
        // Blocks below realFrom are checked only for their position.
        if (pass.position < realFrom)
            continue;
        EXPECT_EQ(pass.kind, "00") << b;
        EXPECT_TRUE(pass.asWritten) << b;
        EXPECT_EQ(pass.fileSize, std::max(length, (b + 1) * K)) << b;
    }
    // The last block lies wholly above 4 GB.
    EXPECT_GT(passes.back().position, INT64_C(1) << 32);
    ASSERT_EQ(recorder.Deleted().size(), 1u);
    EXPECT_EQ(recorder.Deleted()[0].size, blocks * K);
    // BytesDone is a 64-bit count: it matches the full length past 4 GiB.
    EXPECT_EQ(BytesDone.load(), length);
}

TEST_F(FileShredTest, ATemporaryNameThatIsTakenIsPassedOverAndItsFileLeftAlone)
{
    std::string logPath = OpenActivityLog();
    // A stopped job leaves such names behind, in the file's folder and in the
    // working folder.
    std::vector<std::string> next = NextTempNames(3);
    // The first name is taken beside the file and the second in the working folder, so the shred
    // must pass over both and settle on the third.
    WriteWholeFile("D:\\files\\" + next[0], "someone else's, beside the file");
    WriteWholeFile("D:\\Shredder\\" + next[1], "someone else's, in the working folder");
    MakeFile("D:\\files\\a.txt", 3000);
    PassRecorder recorder;
    EXPECT_EQ(Shred("D:\\files\\a.txt", 3000), 1);
    LogClose();
    EXPECT_EQ(ReadWholeFile("D:\\files\\" + next[0]), "someone else's, beside the file");
    EXPECT_EQ(ReadWholeFile("D:\\Shredder\\" + next[1]), "someone else's, in the working folder");
    // Only the planted file is left beside a.txt's old place.
    EXPECT_THAT(FilesIn("D:\\files"), ElementsAre(next[0]));
    ASSERT_EQ(recorder.Deleted().size(), 1u);
    // The file was deleted under the third name, in the working folder.
    EXPECT_EQ(recorder.Deleted()[0].path, "D:\\Shredder\\" + next[2]);
    EXPECT_THAT(log->LinesStartingWith("Event"), IsEmpty());
    EXPECT_THAT(ReadWholeFile(logPath), HasSubstr(" - Shredded file  : D:\\files\\a.txt\r\n"));
}

// Every name the job tries taken, beside the file or in the working folder
// (where the file has already been renamed beside itself and must go back).
TEST_F(FileShredTest, AFileWhoseTemporaryNamesAreAllTakenKeepsItsNameAndContent)
{
    // Names are planted in one folder per round: beside the file, where the rename fails, or in
    // the working folder, where the move fails and the file goes back.
    for (std::string folder : {"D:\\files\\", "D:\\Shredder\\"}) {
        SCOPED_TRACE(folder);
        EmptyFolder("D:\\files");
        EmptyFolder("D:\\Shredder");
        std::string content = MakeFile("D:\\files\\a.txt", 3000);
        // One name more than the shred tries, so every name it tries is taken.
        std::vector<std::string> next = NextTempNames(kTempNameTries + 1);
        for (const std::string& name : next)
            WriteWholeFile(folder + name, "someone else's");
        size_t reportsBefore = log->LinesStartingWith("Error").size();
        PassRecorder recorder;
        EXPECT_EQ(Shred("D:\\files\\a.txt", 3000), 0);
        EXPECT_EQ(ReadWholeFile("D:\\files\\a.txt"), content);
        // No pass runs: the name is settled before any byte is written.
        EXPECT_TRUE(recorder.Passes().empty());
        for (const std::string& name : next)
            EXPECT_EQ(ReadWholeFile(folder + name), "someone else's") << name;
        // With names planted beside the file they stay there with a.txt; otherwise a.txt is alone.
        EXPECT_EQ(FilesIn("D:\\files").size(), folder == "D:\\files\\" ? next.size() + 1 : 1u);
        std::vector<std::string> reports = log->LinesStartingWith("Error");
        // Drops the error lines of earlier rounds, so only this round's single line is compared.
        reports.erase(reports.begin(), reports.begin() + static_cast<std::ptrdiff_t>(reportsBefore));
        EXPECT_THAT(reports, ElementsAre("Error: ProcessFile: \"D:\\files\\a.txt\" not shredded - every temporary "
                                         "name tried is taken"));
    }
}

TEST_F(FileShredTest, AFileThatCannotBeRenamedKeepsItsNameAndNothingElseIsTouched)
{
    std::string logPath = OpenActivityLog();
    std::string path = "D:\\files\\held.txt";
    std::string content = MakeFile(path, 5000);
    // Read before the shred, so the event line can name the rename target.
    std::vector<std::string> next = NextTempNames(1);
    // Held without FILE_SHARE_DELETE, it cannot be renamed.
    HANDLE held = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    PassRecorder recorder;
    int result = Shred(path, 5000);
    ::CloseHandle(held);
    LogClose();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadWholeFile(path), content);
    EXPECT_THAT(FilesIn("D:\\files"), ElementsAre("held.txt"));
    EXPECT_THAT(FilesIn("D:\\Shredder"), IsEmpty());
    EXPECT_TRUE(recorder.Passes().empty());
    EXPECT_THAT(log->LinesStartingWith("Event"),
                ElementsAre("Event [11]: file D:\\files\\held.txt failed to be renamed D:\\files\\" + next[0]));
    EXPECT_THAT(ReadWholeFile(logPath), testing::Not(HasSubstr("Shredded file")));
}

// A move across volumes copies the file and deletes the original unoverwritten.
TEST_F(FileShredTest, AMoveThatWouldCopyIsRefusedAndTheFileKeepsItsName)
{
    // A folder of this test's own on another file system: Wine's Z: is the
    // machine's root, and /dev/shm a tmpfs.
    std::string other = "Z:\\dev\\shm\\vantrel-fileshred-" + std::to_string(::GetCurrentProcessId());
    // A test that cannot make its folder is skipped, not failed.
    if (!::CreateDirectoryA(other.c_str(), nullptr))
        GTEST_SKIP() << "no folder of our own on another file system";
    WriteWholeFile("D:\\files\\probe", "p");
    // MoveFileExA without MOVEFILE_COPY_ALLOWED fails with ERROR_NOT_SAME_DEVICE only across
    // volumes, which shows whether the folder is on another volume.
    bool otherVolume = !::MoveFileExA("D:\\files\\probe", (other + "\\probe").c_str(), 0) &&
                       ::GetLastError() == ERROR_NOT_SAME_DEVICE;
    ::DeleteFileA("D:\\files\\probe");
    ::DeleteFileA((other + "\\probe").c_str());
    if (!otherVolume) {
        ::RemoveDirectoryA(other.c_str());
        GTEST_SKIP() << other << " is on D:'s file system";
    }
    // The working folder is moved to the other volume; the trailing backslash matches TargPath's
    // form.
    snprintf(TargPath, sizeof TargPath, "%s\\", other.c_str());
    std::string content = MakeFile("D:\\files\\a.txt", 3000);
    PassRecorder recorder;
    int result = Shred("D:\\files\\a.txt", 3000);
    // The listing is taken before the folder is removed; RemoveDirectoryA removes only an empty
    // folder.
    std::vector<std::string> left = FilesIn(other);
    ::RemoveDirectoryA(other.c_str());
    EXPECT_EQ(result, 0);
    EXPECT_THAT(left, IsEmpty());
    // Refused before any pass, so the file keeps its name and content in D:\files.
    EXPECT_TRUE(recorder.Passes().empty());
    EXPECT_EQ(ReadWholeFile("D:\\files\\a.txt"), content);
    EXPECT_THAT(FilesIn("D:\\files"), ElementsAre("a.txt"));
    EXPECT_THAT(log->LinesStartingWith("Error"),
                ElementsAre("Error: ProcessFile: \"D:\\files\\a.txt\" not shredded - the working folder " + other +
                            "\\ is on another volume, and the move would copy the file"));
}

using FileShredDeathTest = FileShredTest;

// A move into a working folder that does not exist ends the process with exit code -1, after two
// FYI boxes, with the file back under its own name.
TEST_F(FileShredDeathTest, AFailedMoveEndsTheProgramWithTheFileUnderItsOwnName)
{
    std::string path = "D:\\files\\a.txt";
    std::string content = MakeFile(path, 5000);
    // No working folder there: the move into it fails.
    snprintf(TargPath, sizeof TargPath, "%s", "D:\\missing\\");
    // EXPECT_EXIT runs the block in a child process. Each FYI box prints its text to stderr, and
    // MsgBox 1 makes the boxes shown. The expected output holds the event box naming the failed
    // rename, then the inaccessible-disk box. "returned" would be printed only if ProcessFile came
    // back.
    EXPECT_EXIT({
        BoxAnswerer answerer;
        answerer.Answer("FYI", IDOK, [] { fprintf(stderr, "box: %s | ", MsgText); });
        MsgBox = 1;
        ProcessFile(path.c_str(), 5000, 0);
        fprintf(stderr, "returned\n");
    }, testing::ExitedWithCode(-1),
       "box: Event \\[12\\]: file D:\\\\files\\\\.* failed to be renamed D:\\\\missing\\\\.* \\| "
       ".*box: Disk is inaccessible\\.");
    // The parent checks the file after the child has exited: its name and content are as before.
    EXPECT_EQ(ReadWholeFile(path), content);
    EXPECT_THAT(FilesIn("D:\\files"), ElementsAre("a.txt"));
}

}  // namespace
