#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <thread>
#include "ActivityLog.h"
#include "Boxes.h"
#include "EventLog.h"
#include "FileJob.h"
#include "FileShred.h"
#include "Fixture.h"
#include "ImportHook.h"
#include "JobLock.h"
#include "PassRecorder.h"
#include "Progress.h"
#include "VantrelDlg.h"
#include "WorkingFolder.h"
#include "WritePatterns.h"
#include "afxthread.h"

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using testing::Not;
using testing::StartsWith;

namespace {

const int64_t K = WriteBufSize;

// D: is this program's own drive (tests/CMakeLists.txt maps it).
class FileJobTest : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureMainDialog();
        EnsureFinalDoeList();
        ASSERT_TRUE(EmptyTestDrive("D:")) << "D: is no drive of the test rig's: nothing is touched";
        ::CreateDirectoryA("D:\\docs", nullptr);
        theDlg.num_writes = 1;
        theDlg.write_pattern = WP_ZEROS;
        theDlg.check_dod_sanitize = theDlg.check_nsa = theDlg.check_doe = 0;
        theDlg.check_files = 0;
        theDlg.check_log = 0;
        theDlg.include_org_fnames_button.SetCheck(1);
        logPath = TestFolder("filejob-activity") + "\\activity.txt";
        SetLogFilename(logPath);
        NewLogPending = false;
        MsgBox = 0;
        log.reset(new EventLogCapture(TestFolder("filejob-log")));
    }
    void TearDown() override
    {
        log.reset();
        theDlg.check_log = 0;
        SetLogFilename("");
        NewLogPending = false;
        TargPath[0] = '\0';
        // Links first: Wine lists no link whose target is gone.
        for (const std::string& link : links)
            RemoveLinkFromLinux(link);
        for (const std::string& tree : linuxTrees)
            RemoveTreeFromLinux(tree);
        std::vector<SeenBox> unexpected = boxes.Unexpected();
        EXPECT_TRUE(unexpected.empty()) << unexpected.front().title << ": " << unexpected.front().text;
    }
    static void Job(const std::string& path)
    {
        RunOnWorker([&] { ShredFile(path.c_str()); });
    }

    // A file of length bytes of a pattern that no pass writes.
    static std::string Pattern(size_t length)
    {
        std::string bytes(length, '\0');
        for (size_t i = 0; i < length; ++i)
            bytes[i] = static_cast<char>('a' + i % 23);
        return bytes;
    }

    std::string logPath;
    std::vector<std::string> links, linuxTrees;  // removed from Linux after the test
    BoxAnswerer boxes;
    std::unique_ptr<EventLogCapture> log;
};

// A file of two names, one of them outside what was asked for (in a
// protected folder, too): every byte that the job wrote would show there.
TEST_F(FileJobTest, AFileWithAnotherNameIsReportedAndLeftAsItIs)
{
    theDlg.check_log = 1;
    const std::string content = Pattern(static_cast<size_t>(K));
    for (const char* other : {"D:\\keep\\a.txt", "D:\\Quellnook\\a.txt"}) {
        SCOPED_TRACE(other);
        ASSERT_TRUE(EmptyTestDrive("D:"));
        ::CreateDirectoryA("D:\\docs", nullptr);
        ::CreateDirectoryA("D:\\keep", nullptr);
        ::CreateDirectoryA("D:\\Quellnook", nullptr);
        WriteWholeFile("D:\\docs\\a.txt", content);
        ASSERT_TRUE(MakeHardLink(other, "D:\\docs\\a.txt"));
        ASSERT_TRUE(::SetFileAttributesA("D:\\docs\\a.txt", FILE_ATTRIBUTE_READONLY));
        LeftBehind = 0;
        PassRecorder recorder;
        Job("D:\\docs\\a.txt");
        EXPECT_TRUE(ReadWholeFile(other) == content);
        EXPECT_TRUE(ReadWholeFile("D:\\docs\\a.txt") == content);
        EXPECT_THAT(FilesIn("D:\\docs"), ElementsAre("a.txt"));
        EXPECT_NE(::GetFileAttributesA("D:\\docs\\a.txt") & FILE_ATTRIBUTE_READONLY, 0u);
        EXPECT_TRUE(recorder.Passes().empty());
        EXPECT_TRUE(recorder.Deleted().empty());
        EXPECT_THAT(log->Lines(), Contains("Warning: \"D:\\docs\\a.txt\" not shredded - it is one of 2 names of one "
                                           "file (hard links)"));
        EXPECT_NE(LeftBehind, 0);
        EXPECT_THAT(LogTexts(logPath), Not(Contains(HasSubstr("Shredded file"))));
    }
}

// Where the link's target lies too deep for the system to spell, the link is
// still a link: removed, its target untouched.
TEST_F(FileJobTest, ALinkToATargetDeeperThanAPathIsRemovedAndItsTargetKept)
{
    const std::string folder = "D:\\deep\\" + std::string(120, 'x') + "\\" + std::string(120, 'y') + "\\" +
                             std::string(60, 'z');
    const std::string target = folder + "\\t.bin";
    ASSERT_GT(target.size(), static_cast<size_t>(MAX_PATH));
    linuxTrees.push_back("D:\\deep");
    ASSERT_TRUE(MakeFoldersFromLinux(folder));
    const std::string content = Pattern(1500000);
    WriteLongFile(target, content);
    ASSERT_TRUE(ReadLongFile(target) == content);
    links.push_back("D:\\docs\\lnk");
    ASSERT_TRUE(MakeLink("D:\\docs\\lnk", target));
    PassRecorder recorder;
    Job("D:\\docs\\lnk");
    EXPECT_TRUE(ReadLongFile(target) == content);
    EXPECT_TRUE(recorder.Passes().empty());
    // Only the empty file of ours that took the link's place was deleted.
    std::vector<DeletedFile> deleted = recorder.Deleted();
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].path, "D:\\docs\\lnk");
    EXPECT_EQ(deleted[0].size, 0);
    EXPECT_THAT(FilesIn("D:\\docs"), IsEmpty());
    EXPECT_THAT(FilesIn("D:"), UnorderedElementsAre("docs", "deep"));
    EXPECT_THAT(log->Lines(), Contains("Link removed, not followed: \"D:\\docs\\lnk\""));
}

TEST_F(FileJobTest, AFileJobShredsTheFileBetweenTheLogsOpeningAndClosing)
{
    theDlg.check_log = 1;
    WriteWholeFile("D:\\docs\\a.txt", std::string(1500000, 's'));
    PassRecorder recorder;
    Job("D:\\docs\\a.txt");
    EXPECT_FALSE(Exists("D:\\docs\\a.txt"));
    EXPECT_FALSE(Exists("D:\\Shredder"));
    EXPECT_EQ(recorder.Passes().size(), 2u);
    EXPECT_EQ(BytesTotal.load(), 1500000);
    EXPECT_EQ(PercentShown("100.0%"), "100.0%");
    std::vector<std::string> texts = LogTexts(logPath);
    ASSERT_GE(texts.size(), 5u);
    EXPECT_EQ(texts.front(), "Log opened");
    EXPECT_THAT(texts[1], HasSubstr("Settings: Number of Writes"));
    EXPECT_EQ(texts[texts.size() - 2], "Shredded file  : D:\\docs\\a.txt");
    EXPECT_EQ(texts.back(), "Log closed");
    EXPECT_EQ(ActivityLog, nullptr);
    EXPECT_THAT(log->Lines(), Contains("[7.2] Directory removed: D:\\Shredder\\"));
}

TEST_F(FileJobTest, AnEmptyFileCountsAsOneByte)
{
    WriteWholeFile("D:\\docs\\empty.txt", "");
    PassRecorder recorder;
    Job("D:\\docs\\empty.txt");
    EXPECT_EQ(BytesTotal.load(), 1);
    ASSERT_EQ(BlockPasses(recorder.Passes()).size(), 1u);
    EXPECT_EQ(BlockPasses(recorder.Passes())[0].fileSize, K);
    EXPECT_EQ(PercentShown("100.0%"), "100.0%");
    EXPECT_FALSE(Exists("D:\\docs\\empty.txt"));
}

TEST_F(FileJobTest, AMissingFileStillRunsTheJob)
{
    theDlg.check_log = 1;
    Job("D:\\docs\\missing.txt");
    EXPECT_EQ(PercentShown("100.0%"), "100.0%");
    EXPECT_FALSE(Exists("D:\\Shredder"));
    EXPECT_THAT(log->Lines(), Contains(StartsWith("TargPathCreate: D:\\Shredder\\s")));
    EXPECT_THAT(log->Lines(), Contains("Error: ProcessFile::SetFileAttributes(D:\\docs\\missing.txt) failed (errcode=2)"));
    std::vector<std::string> texts = LogTexts(logPath);
    EXPECT_EQ(texts.back(), "Log closed");
    EXPECT_THAT(texts, Not(Contains(HasSubstr("Shredded file"))));
}

// A file job is never given a folder: a path that ends in a separator names
// one, or none ("D:\docs\a.txt\"), and is not found. Nothing of it changes.
TEST_F(FileJobTest, APathEndingInASeparatorIsNotFound)
{
    WriteWholeFile("D:\\docs\\a.txt", "a");
    for (const char* path : {"D:\\docs\\", "D:\\docs/", "D:\\docs\\a.txt\\"}) {
        SCOPED_TRACE(path);
        Job(path);
        EXPECT_THAT(log->Lines(), Contains(std::string("Error: \"") + path + "\" not found."));
        EXPECT_THAT(log->Lines(), Not(Contains(HasSubstr("ProcessFile"))));
        EXPECT_THAT(FilesIn("D:\\docs"), ElementsAre("a.txt"));
        EXPECT_EQ(ReadWholeFile("D:\\docs\\a.txt"), "a");
    }
}

TEST_F(FileJobTest, ALinkToAFileIsRemovedAndWhatItPointsToKept)
{
    WriteWholeFile("D:\\target.txt", "keep me");
    ASSERT_TRUE(MakeLink("D:\\docs\\link.txt", "D:\\target.txt"));
    PassRecorder recorder;
    Job("D:\\docs\\link.txt");
    EXPECT_EQ(ReadWholeFile("D:\\target.txt"), "keep me");
    EXPECT_TRUE(recorder.Passes().empty());
    EXPECT_FALSE(Exists("D:\\docs\\link.txt"));
    EXPECT_THAT(FilesIn("D:"), UnorderedElementsAre("docs", "target.txt"));
    EXPECT_THAT(FilesIn("D:\\docs"), IsEmpty());
}

TEST_F(FileJobTest, AFileInsideAProtectedFolderIsRefusedBeforeAnythingStarts)
{
    theDlg.check_log = 1;
    NewLogPending = true;
    WriteWholeFile(logPath, "the previous run's log");
    ::CreateDirectoryA("D:\\docs\\Quell Nook", nullptr);
    ::CreateDirectoryA("D:\\docs\\Quell Nook\\deep", nullptr);
    WriteWholeFile("D:\\docs\\Quell Nook\\deep\\a.txt", "keep me");
    boxes.Answer("Quellnook", IDOK);
    BytesTotal = 77;
    Job("D:\\docs\\Quell Nook\\deep\\a.txt");
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text,
              "The item, D:\\docs\\Quell Nook\\deep\\a.txt, cannot be shredded because it is in a Quellnook "
              "folder. To shred this item, move it out of the Quellnook folder.");
    EXPECT_EQ(ReadWholeFile("D:\\docs\\Quell Nook\\deep\\a.txt"), "keep me");
    EXPECT_FALSE(Exists("D:\\Shredder"));
    EXPECT_EQ(ReadWholeFile(logPath), "the previous run's log");
    EXPECT_TRUE(NewLogPending);
    EXPECT_EQ(BytesTotal.load(), 77);
    EXPECT_THAT(log->Lines(), IsEmpty());

    // A file that only carries the protected name is an ordinary file.
    theDlg.check_log = 0;
    WriteWholeFile("D:\\docs\\Quellnook", "shred me");
    Job("D:\\docs\\Quellnook");
    EXPECT_FALSE(Exists("D:\\docs\\Quellnook"));
    EXPECT_EQ(boxes.Seen().size(), 1u);
}

TEST_F(FileJobTest, APreviousLogNameThatIsAFolderOrAWildcardIsLeftAlone)
{
    ::CreateDirectoryA("D:\\logs", nullptr);
    WriteWholeFile("D:\\logs\\old.txt", "keep me");
    WriteWholeFile("D:\\docs\\a.txt", "keep a");
    for (const char* name : {"D:\\logs", "D:\\logs\\", "D:\\docs\\*", "D:\\docs\\?.txt", "D:\\logs\\old.tx?"}) {
        PassRecorder recorder;
        RunOnWorker([&] { ShredOldLog(name); });
        EXPECT_TRUE(recorder.Passes().empty()) << name;
        EXPECT_EQ(ReadWholeFile("D:\\logs\\old.txt"), "keep me") << name;
        EXPECT_EQ(ReadWholeFile("D:\\docs\\a.txt"), "keep a") << name;
        EXPECT_THAT(log->Lines(), Contains("Warning: activity log \"" + std::string(name) +
                                           "\" is not a plain file - left alone")) << name;
    }
    EXPECT_THAT(FilesIn("D:"), UnorderedElementsAre("docs", "logs"));
}

// The previous log is shredded only where any file would be: inside a
// protected folder, however the log's name spells it, it is left byte for
// byte with a report, at start-up and by the first job that logs, which then
// appends to it. It is no path of a run: the run's status does not hear of it.
TEST_F(FileJobTest, APreviousLogInsideAProtectedFolderIsLeftWithAReport)
{
    ::CreateDirectoryA("D:\\Quell Nook", nullptr);
    const std::string logName = "D:\\Quell Nook\\old-log.txt";
    const std::string old = "the previous run's log\r\n";
    WriteWholeFile(logName, old);
    char shortName[MAX_PATH] = "";
    ::GetShortPathNameA("D:\\Quell Nook", shortName, sizeof shortName);
    ASSERT_THAT(std::string(shortName), testing::AllOf(HasSubstr("~"), Not(HasSubstr(" "))));
    PassRecorder recorder;
    for (const std::string& name : {logName, std::string("d:\\QUELL NOOK\\OLD-LOG.TXT"),
                                    std::string(shortName) + "\\old-log.txt", std::string("D:/Quell Nook/old-log.txt"),
                                    std::string("D:\\docs\\..\\Quell Nook\\old-log.txt")}) {
        SCOPED_TRACE(name);
        ::InterlockedExchange(&LeftBehind, 0);
        RunOnWorker([&] { ShredOldLog(name.c_str()); });
        EXPECT_EQ(ReadWholeFile(logName), old);
        EXPECT_THAT(log->Lines(),
                    Contains("Warning: activity log \"" + name + "\" is in a Quellnook folder - left alone"));
        EXPECT_EQ(LeftBehind, 0);
    }
    EXPECT_TRUE(recorder.Passes().empty());
    EXPECT_FALSE(Exists("D:\\Shredder"));

    theDlg.check_log = 1;
    SetLogFilename(logName);
    NewLogPending = true;
    WriteWholeFile("D:\\docs\\a.txt", "a");
    Job("D:\\docs\\a.txt");
    EXPECT_FALSE(Exists("D:\\docs\\a.txt"));
    EXPECT_FALSE(NewLogPending);
    std::string now = ReadWholeFile(logName);
    EXPECT_EQ(now.substr(0, old.size()), old);
    EXPECT_THAT(LogTexts(logName), Contains("Shredded file  : D:\\docs\\a.txt"));
    EXPECT_EQ(BlockPasses(recorder.Passes()).size(), 1u);  // a.txt's alone
}

TEST_F(FileJobTest, ThePreviousLogIsShreddedWholeOnceByTheFirstJobThatLogs)
{
    const int64_t oldLength = 2 * K + 500000;
    WriteWholeFile(logPath, std::string(static_cast<size_t>(oldLength), 'o'));
    NewLogPending = true;
    PassRecorder recorder;

    // Logging off: the old log stays, and stays pending.
    WriteWholeFile("D:\\docs\\a.txt", "a");
    Job("D:\\docs\\a.txt");
    EXPECT_EQ(static_cast<int64_t>(ReadWholeFile(logPath).size()), oldLength);
    EXPECT_TRUE(NewLogPending);

    // The first job that logs shreds it, every block of it, then the file's own.
    theDlg.check_log = 1;
    WriteWholeFile("D:\\docs\\b.txt", "b");
    Job("D:\\docs\\b.txt");
    EXPECT_FALSE(NewLogPending);
    std::vector<FilePass> passes = BlockPasses(recorder.Passes());
    ASSERT_EQ(passes.size(), 5u);  // a.txt's, the old log's three blocks, b.txt's
    for (int block = 0; block < 3; ++block) {
        EXPECT_EQ(passes[1 + block].position, block * K);
        EXPECT_EQ(passes[1 + block].count, static_cast<uint32_t>(K));
        EXPECT_EQ(passes[1 + block].kind, "00");
    }
    std::vector<DeletedFile> deleted = recorder.Deleted();
    ASSERT_EQ(deleted.size(), 3u);
    EXPECT_EQ(deleted[1].size, 3 * K);
    EXPECT_FALSE(Exists("D:\\Shredder"));
    std::vector<std::string> texts = LogTexts(logPath);
    EXPECT_EQ(texts.front(), "Log opened");
    EXPECT_THAT(texts, Contains("Shredded file  : D:\\docs\\b.txt"));
    EXPECT_THAT(texts, Not(Contains(HasSubstr("activity.txt"))));

    // Later jobs append to it.
    WriteWholeFile("D:\\docs\\c.txt", "c");
    Job("D:\\docs\\c.txt");
    EXPECT_EQ(BlockPasses(recorder.Passes()).size(), 6u);
    texts = LogTexts(logPath);
    EXPECT_THAT(texts, Contains("Shredded file  : D:\\docs\\b.txt"));
    EXPECT_EQ(texts[texts.size() - 2], "Shredded file  : D:\\docs\\c.txt");
}

TEST_F(FileJobTest, TheThreadEntryShredsTheRequestedPathAndGivesTheControlsBack)
{
    WriteWholeFile("D:\\docs\\first.txt", "first");
    WriteWholeFile("D:\\docs\\second.txt", "second");
    static char request[10000];
    strcpy(request, "D:\\docs\\first.txt");
    theDlg.EnableControls(FALSE);
    {
        // A running job holds the thread's job back; once the thread waits for
        // it, the dialog takes the next request into the same buffer.
        LockAskRecorder asks;
        ASSERT_TRUE(asks.Installed());
        CJobLock running;
        CWinThread* thread = AfxBeginThread(ShredFileThread, request);
        ASSERT_NE(thread, nullptr);
        DWORD id = thread->m_nThreadID;
        EXPECT_TRUE(PumpUntil([&] { return asks.AskedBy(id); }));
        EXPECT_TRUE(Exists("D:\\docs\\first.txt"));
        strcpy(request, "D:\\docs\\second.txt");
    }
    std::vector<CWnd*> controls{&theDlg.drive_combo, &theDlg.shred_freespace_button, &theDlg.shred_file_button,
                                &theDlg.shred_folder_button, &theDlg.browse_button, &theDlg.show_log_button};
    EXPECT_TRUE(PumpUntil([&] {
        for (CWnd* control : controls)
            if (!control->IsWindowEnabled())
                return false;
        return true;
    }));
    EXPECT_FALSE(Exists("D:\\docs\\first.txt"));
    EXPECT_EQ(ReadWholeFile("D:\\docs\\second.txt"), "second");
    EXPECT_TRUE(PumpUntil([] { return !IsJobRunning(); }));
}

TEST_F(FileJobTest, TwoJobsAskedAtOnceRunOneAfterTheOther)
{
    theDlg.num_writes = 3;
    WriteWholeFile("D:\\docs\\a.txt", std::string(2 * K, 'a'));
    WriteWholeFile("D:\\docs\\b.txt", std::string(2 * K, 'b'));
    PassRecorder recorder;
    EXPECT_FALSE(IsJobRunning());
    RunOnWorker([] {
        std::thread other([] { ShredFile("D:\\docs\\b.txt"); });
        ShredFile("D:\\docs\\a.txt");
        other.join();
    });
    EXPECT_FALSE(IsJobRunning());
    EXPECT_FALSE(Exists("D:\\docs\\a.txt"));
    EXPECT_FALSE(Exists("D:\\docs\\b.txt"));
    // Six passes of one file, then six of the other, never mixed.
    std::vector<FilePass> passes = recorder.Passes();
    ASSERT_EQ(passes.size(), 12u);
    for (size_t i = 1; i < passes.size(); ++i)
        EXPECT_EQ(passes[i].file == passes[0].file, i < 6) << i;
    EXPECT_THAT(log->LinesStartingWith("Event"), IsEmpty());
}

// A stopped job leaves the user's files under temporary names in its folder
// in the working folder (an earlier version, in the working folder itself),
// not yet overwritten: the next job on the drive shreds and logs them.
TEST_F(FileJobTest, WhatAStoppedJobLeftIsShreddedAndLoggedByTheNextJob)
{
    theDlg.check_log = 1;
    ::CreateDirectoryA("D:\\Shredder", nullptr);
    ::CreateDirectoryA("D:\\Shredder\\s9.1", nullptr);
    WriteWholeFile("D:\\Shredder\\s9.2", std::string(3000, 'l'));
    WriteWholeFile("D:\\Shredder\\s9.1\\s9.3", std::string(500, 'l'));
    WriteWholeFile("D:\\docs\\a.txt", std::string(3000, 'a'));
    PassRecorder recorder;
    Job("D:\\docs\\a.txt");
    EXPECT_FALSE(Exists("D:\\docs\\a.txt"));
    EXPECT_FALSE(Exists("D:\\Shredder"));
    std::vector<FilePass> passes = BlockPasses(recorder.Passes());
    ASSERT_EQ(passes.size(), 3u);
    for (const FilePass& pass : passes)
        EXPECT_EQ(pass.kind, "00");
    ASSERT_EQ(recorder.Deleted().size(), 3u);
    for (const DeletedFile& file : recorder.Deleted())
        EXPECT_EQ(file.size, K) << file.path;
    std::vector<std::string> texts = LogTexts(logPath);
    EXPECT_THAT(texts, Contains("Shredded file  : D:\\Shredder\\s9.2"));
    // Its folder was taken under a name of this run's.
    EXPECT_THAT(texts, Contains(AllOf(StartsWith("Shredded file  : D:\\Shredder\\s"), EndsWith("\\s9.3"))));
    EXPECT_EQ(texts[texts.size() - 2], "Shredded file  : D:\\docs\\a.txt");
    EXPECT_THAT(log->LinesStartingWith("Event"), IsEmpty());
    EXPECT_THAT(log->LinesStartingWith("Error"), IsEmpty());
}

// The current folder is on C:, where a path without a drive letter would lead
// the working folder; the move there would copy the file and leave the
// original's sectors as they were.
TEST_F(FileJobTest, AFileIsOverwrittenOnItsOwnVolumeHoweverItsPathIsSpelt)
{
    ASSERT_TRUE(::SetCurrentDirectoryA("C:\\"));
    const struct {
        const char* item;
        const char* file;     // the same file by a plain path
        const char* working;  // the working folder that it is deleted from
    } cases[] = {
        {"\\\\?\\D:\\docs\\a.txt", "D:\\docs\\a.txt", "D:\\Shredder\\"},
        {"D:/docs/a.txt", "D:\\docs\\a.txt", "D:\\Shredder\\"},
        {"\\\\vantrel-server\\share\\a.txt", "\\\\vantrel-server\\share\\a.txt",
         "\\\\vantrel-server\\share\\Shredder\\"},
        {"//vantrel-server/share/a.txt", "\\\\vantrel-server\\share\\a.txt", "\\\\vantrel-server\\share\\Shredder\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        WriteWholeFile(c.file, std::string(3000, 's'));
        PassRecorder recorder;
        Job(c.item);
        EXPECT_FALSE(Exists(c.file));
        EXPECT_EQ(BlockPasses(recorder.Passes()).size(), 1u);
        ASSERT_EQ(recorder.Deleted().size(), 1u);
        EXPECT_EQ(recorder.Deleted()[0].path.rfind(c.working, 0), 0u) << recorder.Deleted()[0].path;
        EXPECT_FALSE(Exists(c.working));
        EXPECT_FALSE(Exists("C:\\Shredder"));
    }
    EXPECT_THAT(log->LinesStartingWith("Event"), IsEmpty());
    EXPECT_THAT(log->LinesStartingWith("Error"), IsEmpty());
}

// Shreds the files that the disk test script made on a file system image
// mounted as a drive; the script then reads the raw image. Runs only when the
// script names the drive and the files.
TEST_F(FileJobTest, ShredsTheFilesOfADiskImage)
{
    const char* drive = getenv("VANTREL_DISK_DRIVE");
    const char* files = getenv("VANTREL_DISK_FILES");
    if (drive == nullptr || files == nullptr)
        GTEST_SKIP() << "run by tests/engine/FileJobDisk.sh on a mounted image";
    ASSERT_TRUE(IsTestDrive(drive)) << drive << " is no drive of the test rig's";
    theDlg.num_writes = 1;
    theDlg.write_pattern = WP_ZEROS;
    std::istringstream names(files);
    for (std::string name; std::getline(names, name, ';');) {
        std::string path = std::string(drive) + "\\" + name;
        ASSERT_TRUE(Exists(path)) << path;
        PassRecorder recorder;
        Job(path);
        EXPECT_FALSE(Exists(path)) << path;
        EXPECT_FALSE(recorder.Passes().empty()) << path;
        for (const FilePass& pass : recorder.Passes())
            EXPECT_EQ(pass.kind, "00") << path;
    }
    EXPECT_FALSE(Exists(std::string(drive) + "\\Shredder"));
    EXPECT_THAT(log->LinesStartingWith("Event"), IsEmpty());
    EXPECT_THAT(log->LinesStartingWith("Error"), IsEmpty());
}

}  // namespace
