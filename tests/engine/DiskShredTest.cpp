#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include "Boxes.h"
#include "DiskShred.h"
#include "EventLog.h"
#include "FileJob.h"
#include "Fixture.h"
#include "ImportHook.h"
#include "JobLock.h"
#include "PassRecorder.h"
#include "Progress.h"
#include "VantrelDlg.h"
#include "WritePatterns.h"
#include "afxfile.h"
#include "afxthread.h"

using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::Not;

namespace {

const int64_t K = WriteBufSize;
const char kFolder[] = "D:\\Vantrel X Freespace";
const std::vector<int64_t> kShrinking{1024000, 102400, 10240, 1024, 102, 10, 1};

int64_t FreeBytesOf(const char* root)
{
    ULARGE_INTEGER available, total, free;
    if (!::GetDiskFreeSpaceExA(root, &available, &total, &free))
        return -1;
    return static_cast<int64_t>(free.QuadPart);
}

// Records the filler files that the job opens for their content (not a look
// at a name's attributes or where it leads), and fails the open of one of
// them with a given system error.
class OpenRecorder {
public:
    OpenRecorder()
    {
        active = this;
        real = HookImport("CreateFileA", reinterpret_cast<void*>(&OnCreate));
    }
    ~OpenRecorder()
    {
        HookImport("CreateFileA", real);
        active = nullptr;
    }
    void Fail(const std::string& name, DWORD error)
    {
        failName = name;
        failError = error;
    }
    std::vector<std::string> Opened()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return opened;
    }
    bool Installed() const { return real != nullptr; }

private:
    static HANDLE WINAPI OnCreate(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                  DWORD disposition, DWORD flags, HANDLE from)
    {
        std::string path = name;
        const DWORD content = GENERIC_READ | GENERIC_WRITE | FILE_READ_DATA | FILE_WRITE_DATA | FILE_APPEND_DATA;
        if (path.find("VantrelXFreespace") != std::string::npos && (access & content) != 0) {
            std::lock_guard<std::mutex> lock(active->mutex);
            active->opened.push_back(path);
            if (!active->failName.empty() && path.find(active->failName) != std::string::npos) {
                ::SetLastError(active->failError);
                return INVALID_HANDLE_VALUE;
            }
        }
        return reinterpret_cast<decltype(&::CreateFileA)>(active->real)(name, access, share, security, disposition,
                                                                         flags, from);
    }
    static OpenRecorder* active;
    void* real = nullptr;
    std::mutex mutex;
    std::vector<std::string> opened;
    std::string failName;
    DWORD failError = 0;
};
OpenRecorder* OpenRecorder::active = nullptr;

// D: is this program's own drive (tests/CMakeLists.txt maps it): a folder of
// this machine's disk. Every job that writes, or that should end at the
// question (C:'s too), runs with a PassRecorder that keeps its writes off the
// disk, so that a job that went on would not fill the drive.
class DiskShredTest : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureMainDialog();
        ASSERT_TRUE(EmptyTestDrive("D:")) << "D: is no drive of the test rig's: nothing is touched";
        SetPassOptions({1, WP_ZEROS, 0, 0, 0, -1});
        theDlg.check_log = 0;
        logPath = TestFolder("diskshred-activity") + "\\activity.txt";
        SetLogFilename(logPath);
        NewLogPending = false;
        MsgBox = 0;
        log.reset(new EventLogCapture(TestFolder("diskshred-log")));
    }
    void TearDown() override
    {
        log.reset();
        theDlg.check_log = 0;
        SetLogFilename("");
        std::vector<SeenBox> unexpected = boxes.Unexpected();
        EXPECT_TRUE(unexpected.empty()) << unexpected.front().title << ": " << unexpected.front().text;
    }
    static void Job(char letter)
    {
        RunOnWorker([=] { ShredDisk(letter); });
    }
    std::vector<std::string> Reports() const
    {
        std::vector<std::string> lines = log->LinesStartingWith("Event");
        for (const char* kind : {"Error", "Warning"})
            for (const std::string& line : log->LinesStartingWith(kind))
                lines.push_back(line);
        return lines;
    }

    std::string logPath;
    BoxAnswerer boxes;
    std::unique_ptr<EventLogCapture> log;
};

TEST_F(DiskShredTest, CancelLeavesAnEmptyFolderThatTheNextJobClears)
{
    theDlg.check_log = 1;
    boxes.Answer("Confirm Disk Shred", IDCANCEL);
    int64_t freeBefore = FreeBytesOf("D:\\");
    static char letter = 'D';
    {
        std::unique_ptr<PassRecorder> writes = WritesOffTheDisk(std::string(kFolder) + "-probe");
        ASSERT_NE(writes, nullptr);
        theDlg.EnableControls(FALSE);
        ASSERT_NE(AfxBeginThread(ShredDiskThread, &letter), nullptr);
        EXPECT_TRUE(PumpUntil([] { return theDlg.show_log_button.IsWindowEnabled() != FALSE; }));
        EXPECT_TRUE(PumpUntil([] { return !IsJobRunning(); }));
        EXPECT_THAT(writes->Passes(), IsEmpty());
    }
    int64_t freeAfter = FreeBytesOf("D:\\");

    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text, "Please stop other applications that may be accessing\nDisk 'D:' and then select "
                                    "OK to shred disk free space.\n\n");
    EXPECT_EQ(boxes.Seen()[0].defaultButton, IDCANCEL);
    EXPECT_TRUE(theDlg.shred_freespace_button.IsWindowEnabled());
    EXPECT_THAT(FilesIn("D:"), ElementsAre("Vantrel X Freespace"));
    EXPECT_THAT(FilesIn(kFolder), IsEmpty());
    // The drive's free bytes, measured while this machine's other work goes on.
    EXPECT_GT(BytesTotal.load(), std::min(freeBefore, freeAfter) - (INT64_C(256) << 20));
    EXPECT_LT(BytesTotal.load(), std::max(freeBefore, freeAfter) + (INT64_C(256) << 20));
    EXPECT_EQ(PercentShown("0.0%"), "0.0%");
    EXPECT_THAT(log->Lines(), Contains("ShredDisk('D:\\Vantrel X Freespace\\')"));
    std::vector<std::string> texts = LogTexts(logPath);
    ASSERT_GE(texts.size(), 5u);
    EXPECT_EQ(texts.front(), "Log opened");
    EXPECT_THAT(texts, ElementsAre("Log opened", testing::StartsWith("Settings: "),
                                   testing::StartsWith("Government Standards: "), "Shredding Free Space on Disk: D",
                                   "Disk Shred aborted by user: disk D", "Log closed"));

    // What an interrupted job left goes before the next job begins, plainly.
    WriteWholeFile(std::string(kFolder) + "\\VantrelXFreespace0001", "left");
    ::CreateDirectoryA((std::string(kFolder) + "\\sub").c_str(), nullptr);
    PassRecorder recorder;
    Job('D');
    EXPECT_EQ(boxes.Seen().size(), 2u);
    EXPECT_THAT(FilesIn(kFolder), IsEmpty());
    EXPECT_TRUE(recorder.Passes().empty());
    ASSERT_EQ(recorder.Deleted().size(), 1u);
    EXPECT_EQ(recorder.Deleted()[0].size, 4);
    EXPECT_THAT(Reports(), IsEmpty());
}

TEST_F(DiskShredTest, ALetterWithoutADriveAsksNothingAndWritesNothing)
{
    ASSERT_EQ(::GetDriveTypeA("Q:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
    theDlg.check_log = 1;
    BytesTotal = 77;
    Job('Q');
    EXPECT_THAT(boxes.Seen(), IsEmpty());
    EXPECT_EQ(BytesTotal.load(), 77);
    EXPECT_THAT(Reports(), ElementsAre("Warning: CreateDirectory \"Q:\\Vantrel X Freespace\\\" failed"));
    std::vector<std::string> texts = LogTexts(logPath);
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[texts.size() - 3], "Shredding Free Space on Disk: Q");
    EXPECT_EQ(texts[texts.size() - 2], "Failed to Shred disk: Q");
    EXPECT_EQ(texts.back(), "Log closed");
}

TEST_F(DiskShredTest, LetterZeroIsDriveC)
{
    theDlg.check_log = 1;
    boxes.Answer("Confirm Disk Shred", IDCANCEL);
    std::unique_ptr<PassRecorder> writes = WritesOffTheDisk(std::string(kFolder) + "-probe");
    ASSERT_NE(writes, nullptr);
    Job('\0');
    EXPECT_THAT(writes->Passes(), IsEmpty());
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_THAT(boxes.Seen()[0].text, testing::HasSubstr("Disk 'C:'"));
    EXPECT_TRUE(Exists("C:\\Vantrel X Freespace"));
    ::RemoveDirectoryA("C:\\Vantrel X Freespace");
    std::vector<std::string> texts = LogTexts(logPath);
    EXPECT_THAT(texts, Contains("Shredding Free Space on Disk: C"));
    EXPECT_THAT(texts, Contains("Disk Shred aborted by user: disk C"));
}

TEST_F(DiskShredTest, FillerFilesAreNumberedAndHoldTwoThousandBlocksEach)
{
    theDlg.check_log = 1;
    boxes.Answer("Confirm Disk Shred", IDOK);
    std::unique_ptr<PassRecorder> writes = WritesOffTheDisk(std::string(kFolder) + "-probe");
    ASSERT_NE(writes, nullptr);
    PassRecorder& recorder = *writes;
    // Three blocks into the second file the drive is full.
    recorder.FailWritesFrom(2004, ERROR_DISK_FULL);
    OpenRecorder opens;
    ASSERT_TRUE(opens.Installed());
    Job('D');

    EXPECT_THAT(opens.Opened(), ElementsAre("D:\\Vantrel X Freespace\\VantrelXFreespace0001",
                                            "D:\\Vantrel X Freespace\\VantrelXFreespace0002"));
    std::vector<FilePass> passes = recorder.Passes();
    ASSERT_EQ(passes.size(), 2000u + 3u + kShrinking.size());
    for (size_t i = 0; i < 2003; ++i) {
        int64_t block = i < 2000 ? static_cast<int64_t>(i) : static_cast<int64_t>(i - 2000);
        ASSERT_EQ(passes[i].position, block * K) << i;
        ASSERT_EQ(passes[i].count, static_cast<uint32_t>(K)) << i;
    }
    // Each failure shrinks the block tenfold and writes the pass again at the
    // block's start, down to a single byte.
    for (size_t i = 0; i < kShrinking.size(); ++i) {
        const FilePass& pass = passes[2003 + i];
        EXPECT_EQ(pass.count, static_cast<uint32_t>(kShrinking[i])) << i;
        EXPECT_EQ(pass.position, 3 * K) << i;
        EXPECT_EQ(pass.taken, -1) << i;
    }
    // The count stops at the drive's free bytes, which D:, a small drive, holds
    // fewer of than the recorder took.
    EXPECT_EQ(BytesDone.load(), std::min<int64_t>(2003 * K, BytesTotal.load()));
    EXPECT_FALSE(Exists(kFolder));
    EXPECT_EQ(PercentShown("100.0%"), "100.0%");
    EXPECT_THAT(Reports(), IsEmpty());
    std::vector<std::string> texts = LogTexts(logPath);
    ASSERT_GE(texts.size(), 6u);
    // Closed while the drive fills, opened again for the result.
    EXPECT_THAT(std::vector<std::string>(texts.end() - 5, texts.end()),
                ElementsAre("Shredding Free Space on Disk: D", "Log closed", "Log opened",
                            "Successfully shredded Free Space on Disk: D", "Log closed"));
}

TEST_F(DiskShredTest, AFullDriveWithoutRoomForAnotherFileEndsTheFill)
{
    theDlg.check_log = 1;
    boxes.Answer("Confirm Disk Shred", IDOK);
    std::unique_ptr<PassRecorder> writes = WritesOffTheDisk(std::string(kFolder) + "-probe");
    ASSERT_NE(writes, nullptr);
    PassRecorder& recorder = *writes;
    recorder.FailWritesFrom(2100, ERROR_DISK_FULL);
    OpenRecorder opens;
    ASSERT_TRUE(opens.Installed());
    opens.Fail("VantrelXFreespace0002", ERROR_DISK_FULL);
    Job('D');
    EXPECT_EQ(opens.Opened().size(), 2u);
    EXPECT_EQ(recorder.Passes().size(), 2000u);
    EXPECT_FALSE(Exists(kFolder));
    EXPECT_THAT(log->Lines(), Contains("ShredDisk: D:\\Vantrel X Freespace\\VantrelXFreespace0002 not created - the "
                                       "drive is full"));
    EXPECT_EQ(LogTexts(logPath).end()[-2], "Successfully shredded Free Space on Disk: D");
}

// A write that fails: only a full drive (either of the system's two codes
// for it, or a short write) shrinks the block; any other failure ends the
// fill at once as failed, the filler files deleted before the box asks for
// the user.
struct WriteFailureCase {
    const char* name;
    int failOnce;           // this write fails with onceError (0: none)
    DWORD onceError;
    int failFrom;           // every write from here fails with fromError
    DWORD fromError;
    std::vector<int64_t> counts;
    int cause;              // the failure's cause when the fill fails, else -1
};

void PrintTo(const WriteFailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class DiskShredWriteFailureTest : public DiskShredTest, public testing::WithParamInterface<WriteFailureCase> {};

TEST_P(DiskShredWriteFailureTest, OnlyAFullDriveEndsTheFillAsDone)
{
    const WriteFailureCase& c = GetParam();
    theDlg.check_log = 1;
    boxes.Answer("Confirm Disk Shred", IDOK);
    bool folderAtBox = true;
    boxes.Answer("FYI", IDOK, [&] { folderAtBox = Exists(kFolder); });
    std::unique_ptr<PassRecorder> writes = WritesOffTheDisk(std::string(kFolder) + "-probe");
    ASSERT_NE(writes, nullptr);
    PassRecorder& recorder = *writes;
    if (c.failOnce != 0)
        recorder.FailWrite(c.failOnce, c.onceError);
    recorder.FailWritesFrom(c.failFrom, c.fromError);
    Job('D');

    std::vector<int64_t> counts;
    for (const FilePass& pass : recorder.Passes())
        counts.push_back(pass.count);
    EXPECT_THAT(counts, ElementsAreArray(c.counts));
    EXPECT_FALSE(Exists(kFolder));
    std::vector<std::string> texts = LogTexts(logPath);
    ASSERT_GE(texts.size(), 2u);
    if (c.cause < 0) {
        EXPECT_THAT(Reports(), IsEmpty());
        EXPECT_EQ(boxes.Seen().size(), 1u);
        EXPECT_EQ(texts.end()[-2], "Successfully shredded Free Space on Disk: D");
        return;
    }
    EXPECT_THAT(Reports(), ElementsAre("Error: ShredDisk: the fill of D:\\ stopped (cfe=" + std::to_string(c.cause) +
                                       ")"));
    ASSERT_EQ(boxes.Seen().size(), 2u);
    EXPECT_THAT(boxes.Seen()[1].text, testing::StartsWith("Disk write failed. "));
    EXPECT_THAT(boxes.Seen()[1].text, testing::EndsWith(" (D:\\Vantrel X Freespace\\VantrelXFreespace0001)"));
    EXPECT_FALSE(folderAtBox) << "the drive was left full while the box was up";
    EXPECT_EQ(texts.end()[-2], "Failed to Shred disk: D");
}

INSTANTIATE_TEST_SUITE_P(Causes, DiskShredWriteFailureTest, testing::Values(
    WriteFailureCase{"DeviceError", 3, ERROR_IO_DEVICE, 100, ERROR_DISK_FULL, {K, K, K}, CFileException::hardIO},
    WriteFailureCase{"WriteProtected", 0, 0, 2, ERROR_WRITE_PROTECT, {K, K}, CFileException::accessDenied},
    // Full at the third block; the next block, a tenth of the size, meets
    // a device error.
    WriteFailureCase{"FullThenDeviceError", 3, ERROR_DISK_FULL, 5, ERROR_IO_DEVICE, {K, K, K, 102400, 102400},
                     CFileException::hardIO},
    WriteFailureCase{"HandleDiskFull", 0, 0, 3, ERROR_HANDLE_DISK_FULL,
                     {K, K, 1024000, 102400, 10240, 1024, 102, 10, 1}, -1}),
    [](const testing::TestParamInfo<WriteFailureCase>& info) { return std::string(info.param.name); });

// Fails the job's reading of the file position at the start of the third
// block. Every FILE_CURRENT move goes through here, the recorder's too: per
// block the job's own comes first, then the recorder's for the write.
int CurrentMoves = 0;
void* RealSetFilePointerEx = nullptr;
BOOL WINAPI FailingSetFilePointerEx(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER position, DWORD method)
{
    if (method == FILE_CURRENT && distance.QuadPart == 0 && ++CurrentMoves == 5) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return reinterpret_cast<decltype(&::SetFilePointerEx)>(RealSetFilePointerEx)(file, distance, position, method);
}

TEST_F(DiskShredTest, AFailureOutsideAPassEndsTheFillAndStillClearsTheDrive)
{
    theDlg.check_log = 1;
    boxes.Answer("Confirm Disk Shred", IDOK);
    std::unique_ptr<PassRecorder> writes = WritesOffTheDisk(std::string(kFolder) + "-probe");
    ASSERT_NE(writes, nullptr);
    PassRecorder& recorder = *writes;
    recorder.FailWritesFrom(100, ERROR_DISK_FULL);  // should the move above miss its mark
    CurrentMoves = 0;
    RealSetFilePointerEx = HookImport("SetFilePointerEx", reinterpret_cast<void*>(&FailingSetFilePointerEx));
    ASSERT_NE(RealSetFilePointerEx, nullptr);
    Job('D');
    HookImport("SetFilePointerEx", RealSetFilePointerEx);
    EXPECT_EQ(recorder.Passes().size(), 2u);
    EXPECT_FALSE(Exists(kFolder));
    EXPECT_THAT(Reports(), ElementsAre("Error: ShredDisk: the fill of D:\\ stopped (cfe=6)"));
    std::vector<std::string> texts = LogTexts(logPath);
    EXPECT_EQ(texts.end()[-2], "Failed to Shred disk: D");
    EXPECT_EQ(PercentShown("100.0%"), "100.0%");
}

// GetDiskFreeSpaceExA missing from kernel32, as on the oldest systems; and a
// free-space query that fails.
void* RealGetProcAddress = nullptr;
void* RealGetDiskFreeSpace = nullptr;
bool FreeSpaceFails = false;
FARPROC WINAPI WithoutFreeSpaceEx(HMODULE module, LPCSTR name)
{
    if (reinterpret_cast<ULONG_PTR>(name) > 0xFFFF && strcmp(name, "GetDiskFreeSpaceExA") == 0)
        return nullptr;
    return reinterpret_cast<decltype(&::GetProcAddress)>(RealGetProcAddress)(module, name);
}
BOOL WINAPI FailingGetDiskFreeSpace(LPCSTR root, LPDWORD spc, LPDWORD bps, LPDWORD free, LPDWORD total)
{
    if (FreeSpaceFails) {
        ::SetLastError(ERROR_NOT_READY);
        return FALSE;
    }
    return reinterpret_cast<decltype(&::GetDiskFreeSpaceA)>(RealGetDiskFreeSpace)(root, spc, bps, free, total);
}

TEST_F(DiskShredTest, WithoutTheNewerQueryTheFreeClustersCountAndAFailedQueryCountsNothing)
{
    boxes.Answer("Confirm Disk Shred", IDCANCEL);
    std::unique_ptr<PassRecorder> writes = WritesOffTheDisk(std::string(kFolder) + "-probe");
    ASSERT_NE(writes, nullptr);
    RealGetProcAddress = HookImport("GetProcAddress", reinterpret_cast<void*>(&WithoutFreeSpaceEx));
    RealGetDiskFreeSpace = HookImport("GetDiskFreeSpaceA", reinterpret_cast<void*>(&FailingGetDiskFreeSpace));
    ASSERT_NE(RealGetProcAddress, nullptr);
    ASSERT_NE(RealGetDiskFreeSpace, nullptr);
    FreeSpaceFails = false;
    Job('D');
    int64_t measured = BytesTotal.load();
    DWORD spc = 0, bps = 0, free = 0, total = 0;
    ASSERT_TRUE(::GetDiskFreeSpaceA("D:\\", &spc, &bps, &free, &total));
    EXPECT_EQ(measured % (static_cast<int64_t>(spc) * bps), 0);
    EXPECT_NEAR(static_cast<double>(measured), static_cast<double>(free) * spc * bps, 256.0 * 1024 * 1024);
    EXPECT_THAT(Reports(), IsEmpty());

    FreeSpaceFails = true;
    Job('D');
    HookImport("GetProcAddress", RealGetProcAddress);
    HookImport("GetDiskFreeSpaceA", RealGetDiskFreeSpace);
    EXPECT_EQ(BytesTotal.load(), 0);
    EXPECT_EQ(PercentShown("0.0%"), "0.0%");
    EXPECT_THAT(Reports(), ElementsAre("Warning: ShredDisk: the free space of D:\\ cannot be measured (errcode=21)"));
    EXPECT_EQ(boxes.Seen().size(), 2u);
    EXPECT_THAT(writes->Passes(), IsEmpty());
}

// A filler file that cannot be created for any cause but a full drive ends
// the fill as failed: the program goes on, and the filler files already
// written are deleted before the box asks for the user.
TEST_F(DiskShredTest, AFillerFileThatCannotBeCreatedEndsTheFillAsFailed)
{
    struct Case {
        const char* fails;
        DWORD error;
        size_t passes;
        const char* text;
    } cases[] = {
        {"VantrelXFreespace0001", ERROR_ACCESS_DENIED, 0, "Disk is inaccessible. The file could not be accessed."},
        {"VantrelXFreespace0002", ERROR_PATH_NOT_FOUND, 2000, "Disk is inaccessible. All or part of the path is invalid."},
        // Full before the first filler file: nothing of the free space was written.
        {"VantrelXFreespace0001", ERROR_DISK_FULL, 0, "Disk is inaccessible. The disk is full."},
    };
    theDlg.check_log = 1;
    boxes.Answer("Confirm Disk Shred", IDOK);
    bool folderAtBox = true;
    boxes.Answer("FYI", IDOK, [&] { folderAtBox = Exists(kFolder); });
    size_t seen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fails) + " " + std::to_string(c.error));
        std::unique_ptr<PassRecorder> writes = WritesOffTheDisk(std::string(kFolder) + "-probe");
        ASSERT_NE(writes, nullptr);
        writes->FailWritesFrom(2100, ERROR_DISK_FULL);
        OpenRecorder opens;
        ASSERT_TRUE(opens.Installed());
        opens.Fail(c.fails, c.error);
        log.reset();  // the new capture opens the log that the old one's end would close
        log.reset(new EventLogCapture(TestFolder("diskshred-log")));
        Job('D');

        EXPECT_EQ(writes->Passes().size(), c.passes);
        EXPECT_FALSE(Exists(kFolder));
        ASSERT_EQ(boxes.Seen().size(), seen + 2);
        EXPECT_EQ(boxes.Seen()[seen + 1].text, c.text);
        seen = boxes.Seen().size();
        EXPECT_FALSE(folderAtBox) << "the drive was left full while the box was up";
        EXPECT_THAT(Reports(), ElementsAre(testing::StartsWith("Error: ShredDisk: the fill of D:\\ stopped (cfe=")));
        EXPECT_EQ(LogTexts(logPath).end()[-2], "Failed to Shred disk: D");
    }
}

// Fills the drive that the disk test script mounted, with two passes of Zeros
// a block; the script then checks the drive and reads the raw image. Runs
// only when the script names the drive.
TEST_F(DiskShredTest, FillsTheFreeSpaceOfADiskImage)
{
    const char* drive = getenv("VANTREL_DISK_DRIVE");
    if (drive == nullptr)
        GTEST_SKIP() << "run by tests/engine/DiskShredDisk.sh on a mounted file system";
    ASSERT_TRUE(IsTestDrive(drive)) << drive << " is no drive of the test rig's";
    std::string root = std::string(drive) + "\\";
    SetPassOptions({2, WP_ZEROS, 0, 0, 0, -1});
    theDlg.check_log = 1;
    boxes.Answer("Confirm Disk Shred", IDOK);
    int64_t freeBefore = FreeBytesOf(root.c_str());
    ASSERT_GT(freeBefore, 0);
    PassRecorder recorder;
    recorder.KeepBytes(false);
    OpenRecorder opens;
    Job(drive[0]);

    // Measured after the job made its folder, which may take a block.
    EXPECT_NEAR(static_cast<double>(BytesTotal.load()), static_cast<double>(freeBefore), 65536.0);
    EXPECT_THAT(opens.Opened(), ElementsAre(root + "Vantrel X Freespace\\VantrelXFreespace0001"));
    // Two passes a block, both at its start; every size from the full block
    // down to one byte; the fill ends on a failed write of one byte. (The
    // filler files are opened for writing only: the recorder cannot read
    // them back, and the script reads the image instead.)
    std::vector<FilePass> passes = recorder.Passes();
    ASSERT_FALSE(passes.empty());
    std::vector<int64_t> sizes;
    std::map<int64_t, int> written;  // block start: passes that reached the disk there
    for (size_t i = 0; i < passes.size(); ++i) {
        const FilePass& pass = passes[i];
        if (sizes.empty() || sizes.back() != pass.count)
            sizes.push_back(pass.count);
        if (pass.taken == static_cast<int64_t>(pass.count))
            ++written[pass.position];
        if (i > 0 && pass.position != passes[i - 1].position) {
            EXPECT_EQ(pass.position, passes[i - 1].position + passes[i - 1].count) << i;
        }
    }
    ASSERT_FALSE(written.empty());
    written.erase(std::prev(written.end()));  // the last block may have lost its last pass to the full drive
    for (const auto& block : written)
        EXPECT_EQ(block.second, 2) << block.first;
    EXPECT_THAT(sizes, ElementsAreArray(kShrinking));
    EXPECT_EQ(passes.back().count, 1u);
    EXPECT_EQ(passes.back().taken, -1);
    // At least nearly every free byte was written: the rest is what the file
    // system keeps for the filler file's own records. (Running as root, the
    // job also writes the blocks that ext4 keeps back from other users.)
    EXPECT_GT(BytesDone.load(), freeBefore * 95 / 100);
    EXPECT_FALSE(Exists(root + "Vantrel X Freespace"));
    EXPECT_EQ(PercentShown("100.0%"), "100.0%");
    EXPECT_EQ(LogTexts(logPath).end()[-2], "Successfully shredded Free Space on Disk: " + std::string(1, drive[0]));
    printf("free bytes %lld, written %lld in %zu passes; free afterwards %lld\n",
           static_cast<long long>(freeBefore), static_cast<long long>(BytesDone.load()), passes.size(),
           static_cast<long long>(FreeBytesOf(root.c_str())));
}

}  // namespace
