#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>
#include <regex>
#include <sstream>
#include "Boxes.h"
#include "EventLog.h"
#include "FileJob.h"
#include "Fixture.h"
#include "FolderShred.h"
#include "ImportHook.h"
#include "JobLock.h"
#include "Paths.h"
#include "PassRecorder.h"
#include "Progress.h"
#include "VantrelDlg.h"
#include "WorkingFolder.h"
#include "WritePatterns.h"
#include "afxthread.h"

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::UnorderedElementsAre;

namespace {

const int64_t K = WriteBufSize;

// The groups of the first line that matches pattern whole; empty when none does.
std::vector<std::string> FirstMatch(const std::vector<std::string>& lines, const std::string& pattern)
{
    std::regex re(pattern);
    std::smatch match;
    for (const std::string& line : lines)
        if (std::regex_match(line, match, re))
            return std::vector<std::string>(match.begin(), match.end());
    return {};
}

std::string Escaped(const std::string& path)
{
    return std::regex_replace(path, std::regex(R"([\\.$()\[\]])"), R"(\$&)");
}

// D: is this program's own drive (tests/CMakeLists.txt maps it); the
// working folder of every job here is D:\Shredder\, and each job works in a
// folder of its own there.
class FolderShredTest : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureMainDialog();
        ASSERT_TRUE(EmptyTestDrive("D:")) << "D: is no drive of the test rig's: nothing is touched";
        SetPassOptions({1, WP_ZEROS, 0, 0, 0, -1});
        theDlg.check_files = theDlg.check_folders = 0;
        theDlg.check_log = 0;
        theDlg.include_org_fnames_button.SetCheck(1);
        logPath = TestFolder("foldershred-activity") + "\\activity.txt";
        SetLogFilename(logPath);
        NewLogPending = false;
        MsgBox = 0;
        log.reset(new EventLogCapture(TestFolder("foldershred-log")));
    }
    void TearDown() override
    {
        for (const std::string& tree : linuxTrees)
            RemoveTreeFromLinux(tree);
        log.reset();
        theDlg.check_log = 0;
        theDlg.check_folders = 0;
        SetLogFilename("");
        TargPath[0] = '\0';
        EXPECT_EQ(DirDepth, 0);
        EXPECT_EQ(ProcessDirDepth, 0);
        std::vector<SeenBox> unexpected = boxes.Unexpected();
        EXPECT_TRUE(unexpected.empty()) << unexpected.front().title << ": " << unexpected.front().text;
    }
    static void Job(const std::string& path)
    {
        RunOnWorker([&] { ShredFolder(path.c_str()); });
    }
    // The job with the program's import of function replaced by hook while
    // it runs; real receives the function itself, for the hook to call.
    static void HookedJob(const std::string& path, const char* function, void* hook, void*& real)
    {
        real = HookImport(function, hook);
        ASSERT_NE(real, nullptr) << function;
        Job(path);
        HookImport(function, real);
    }
    static void Folder(const std::string& path) { ASSERT_TRUE(::CreateDirectoryA(path.c_str(), nullptr)) << path; }
    // D:\w with a.txt, b.txt and s\c.txt.
    static void MakeTree()
    {
        Folder("D:\\w");
        Folder("D:\\w\\s");
        WriteWholeFile("D:\\w\\a.txt", "secret a");
        WriteWholeFile("D:\\w\\b.txt", std::string(1500000, 'b'));
        WriteWholeFile("D:\\w\\s\\c.txt", "secret c");
    }
    // The folder that the last job made for itself, as its trace names it.
    std::string JobFolder() const
    {
        std::vector<std::string> made = FirstMatch(log->Lines(), R"(TargPathCreate: (D:\\Shredder\\[^\\]+\\))");
        return made.empty() ? "(none)" : made[1];
    }
    std::vector<std::string> Reports() const
    {
        std::vector<std::string> lines = log->LinesStartingWith("Event");
        for (const std::string& line : log->LinesStartingWith("Error"))
            lines.push_back(line);
        return lines;
    }

    std::string logPath;
    std::vector<std::string> linuxTrees;  // deeper than a path: removed from Linux after the test
    BoxAnswerer boxes;
    std::unique_ptr<EventLogCapture> log;
};

TEST_F(FolderShredTest, EveryFileGoesThroughAMirrorFolderAndEveryFolderIsRenamedAndRemoved)
{
    MakeTree();
    theDlg.check_folders = 1;
    theDlg.check_log = 1;
    boxes.Answer("Confirm Folder Shred", IDYES);
    PassRecorder recorder;
    Job("D:\\w");

    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text, "Are you sure that you want to shred 'w' ?");
    EXPECT_THAT(FilesIn("D:"), IsEmpty());
    EXPECT_EQ(BytesTotal.load(), 8 + 1500000 + 8);
    EXPECT_EQ(BytesDone.load(), BytesTotal.load());
    EXPECT_EQ(PercentShown("100.0%"), "100.0%");

    // The mirror of w in the job's folder, and the mirror of s inside it.
    std::vector<std::string> lines = log->Lines();
    const std::string job = JobFolder();
    std::vector<std::string> w =
        FirstMatch(lines, R"(\[4\.3\] Create Directory = ")" + Escaped(job) + R"(([^\\]+)\\")");
    ASSERT_FALSE(w.empty());
    const std::string t1 = w[1];
    std::vector<std::string> s = FirstMatch(lines, R"(\[4\.3\] Create Directory = ")" + Escaped(job + t1) +
                                          R"(\\([^\\]+)\\")");
    ASSERT_FALSE(s.empty());
    const std::string t2 = s[1];
    for (const char* name : {"a.txt", "b.txt"})
        EXPECT_FALSE(FirstMatch(lines, R"(\[5\.3\] move D:\\w\\[^\\]+ \()" + Escaped(name) + R"(\) to )" +
                                           Escaped(job + t1) + R"(\\[^\\]+)").empty()) << name;
    EXPECT_FALSE(FirstMatch(lines, R"(\[5\.3\] move D:\\w\\s\\[^\\]+ \(c\.txt\) to )" + Escaped(job + t1) +
                                       R"(\\)" + Escaped(t2) + R"(\\[^\\]+)").empty());
    // Each folder takes its mirror's name within its parent before it goes.
    EXPECT_THAT(lines, Contains("[7.2] Directory removed: " + job + t1 + "\\" + t2 + "\\"));
    EXPECT_THAT(lines, Contains("[7.2] Directory removed: D:\\w\\" + t2));
    EXPECT_THAT(lines, Contains("[7.2] Directory removed: " + job + t1 + "\\"));
    EXPECT_THAT(lines, Contains("[7.2] Directory removed: D:\\" + t1));
    EXPECT_THAT(lines, Contains("[7.2] Directory removed: " + job));
    EXPECT_THAT(lines, Contains("[7.2] Directory removed: D:\\Shredder\\"));
    EXPECT_THAT(Reports(), IsEmpty());

    // Every file was overwritten in whole blocks where it lay in its mirror.
    std::vector<int64_t> sizes;
    for (const DeletedFile& file : recorder.Deleted()) {
        EXPECT_EQ(file.path.rfind(job + t1 + "\\", 0), 0u) << file.path;
        sizes.push_back(file.size);
    }
    EXPECT_THAT(sizes, UnorderedElementsAre(K, 2 * K, K));
    for (const FilePass& pass : recorder.Passes())
        EXPECT_EQ(pass.kind, "00");

    // Files before their folder, a subfolder before its parent.
    std::vector<std::string> texts = LogTexts(logPath);
    auto at = [&](const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) - texts.begin();
    };
    ASSERT_EQ(texts.front(), "Log opened");
    ASSERT_EQ(texts.back(), "Log closed");
    ptrdiff_t end = static_cast<ptrdiff_t>(texts.size());
    EXPECT_LT(at("Shredded file  : D:\\w\\s\\c.txt"), at("Shredded folder: D:\\w\\s"));
    EXPECT_LT(at("Shredded folder: D:\\w\\s"), at("Shredded folder: D:\\w"));
    EXPECT_LT(at("Shredded file  : D:\\w\\a.txt"), at("Shredded folder: D:\\w"));
    EXPECT_LT(at("Shredded file  : D:\\w\\b.txt"), at("Shredded folder: D:\\w"));
    EXPECT_EQ(at("Shredded folder: D:\\w"), end - 2);
}

// E: is the other drive of this program (tests/CMakeLists.txt). Links are
// made from Linux: Wine shows a link to a folder as a reparse point and a
// link to a file as the file itself.
class FolderShredLinkTest : public FolderShredTest {
protected:
    void SetUp() override
    {
        FolderShredTest::SetUp();
        ASSERT_TRUE(EmptyTestDrive("E:")) << "E: is no drive of the test rig's: nothing is touched";
        Folder("E:\\outside");
        WriteWholeFile("E:\\outside\\keep.txt", "keep outside");
        WriteWholeFile("E:\\kept.txt", "keep file");
        Folder("D:\\Quellnook");
        WriteWholeFile("D:\\Quellnook\\q.txt", "keep protected");
    }
    void TearDown() override
    {
        // Before their targets go: Wine lists no link whose target is gone.
        for (const std::string& link : links)
            RemoveLinkFromLinux(link);
        for (const std::string& tree : linuxTrees)
            RemoveTreeFromLinux(tree);
        linuxTrees.clear();
        EmptyTestDrive("D:");
        EmptyTestDrive("E:");
        FolderShredTest::TearDown();
    }
    void Link(const std::string& link, const std::string& target)
    {
        links.push_back(link);
        ASSERT_TRUE(MakeLink(link, target)) << link;
    }
    void ExpectTargetsKept()
    {
        EXPECT_EQ(ReadWholeFile("E:\\outside\\keep.txt"), "keep outside");
        EXPECT_EQ(ReadWholeFile("E:\\kept.txt"), "keep file");
        EXPECT_EQ(ReadWholeFile("D:\\Quellnook\\q.txt"), "keep protected");
    }
    // Wine opens, moves and deletes what a link to a folder points to, never
    // the link: such a link stays, reported.
    std::string LeftInPlace(const std::string& link)
    {
        return "Warning: link \"" + link + "\" left in place - the system would remove what it points to with it";
    }

    std::vector<std::string> links;
};

TEST_F(FolderShredLinkTest, LinksInTheTreeAreRemovedNeverFollowed)
{
    MakeTree();
    Link("D:\\w\\link", "E:\\outside");
    Link("D:\\w\\s\\lnk", "D:\\Quellnook");
    Link("D:\\w\\flink", "E:\\kept.txt");
    PassRecorder recorder;
    Job("D:\\w");
    ExpectTargetsKept();
    EXPECT_EQ(BlockPasses(recorder.Passes()).size(), 4u);  // a.txt, two blocks of b.txt, c.txt
    EXPECT_EQ(BytesTotal.load(), 8 + 1500000 + 8);
    EXPECT_FALSE(Exists("D:\\w\\flink"));
    EXPECT_THAT(FilesIn("D:\\w"), UnorderedElementsAre("link", "s"));
    EXPECT_THAT(FilesIn("D:\\w\\s"), ElementsAre("lnk"));
    EXPECT_THAT(log->Lines(), Contains(LeftInPlace("D:\\w\\link")));
    EXPECT_THAT(log->Lines(), Contains(LeftInPlace("D:\\w\\s\\lnk")));
}

// A file of two names, and a link whose target lies too deep for the system
// to spell: nothing outside the folder is reached through them.
TEST_F(FolderShredLinkTest, FilesWithOtherNamesAndLinksToDeepTargetsAreNeverShredded)
{
    Folder("D:\\req");
    Folder("D:\\keep");
    const std::string content(static_cast<size_t>(K), 'k');
    WriteWholeFile("D:\\keep\\a.txt", content);
    ASSERT_TRUE(MakeHardLink("D:\\req\\a.txt", "D:\\keep\\a.txt"));
    ASSERT_TRUE(MakeHardLink("D:\\req\\q.txt", "D:\\Quellnook\\q.txt"));
    ASSERT_TRUE(::SetFileAttributesA("D:\\req\\a.txt", FILE_ATTRIBUTE_READONLY));
    const std::string deep = "D:\\deep\\" + std::string(120, 'x') + "\\" + std::string(120, 'y') + "\\" +
                             std::string(60, 'z');
    ASSERT_GT(deep.size(), static_cast<size_t>(MAX_PATH));
    linuxTrees.push_back("D:\\deep");
    ASSERT_TRUE(MakeFoldersFromLinux(deep));
    WriteLongFile(deep + "\\t.txt", "keep deep");
    Link("D:\\req\\lnk", deep + "\\t.txt");
    WriteWholeFile("D:\\req\\plain.txt", "secret");
    LeftBehind = 0;
    PassRecorder recorder;
    Job("D:\\req");
    EXPECT_NE(LeftBehind, 0);

    EXPECT_TRUE(ReadWholeFile("D:\\keep\\a.txt") == content);
    EXPECT_EQ(ReadLongFile(deep + "\\t.txt"), "keep deep");
    ExpectTargetsKept();
    EXPECT_TRUE(ReadWholeFile("D:\\req\\a.txt") == content);
    EXPECT_NE(::GetFileAttributesA("D:\\req\\a.txt") & FILE_ATTRIBUTE_READONLY, 0u);
    // plain.txt's one block alone; the link gave way to an empty file of ours.
    EXPECT_EQ(BlockPasses(recorder.Passes()).size(), 1u);
    std::vector<std::string> deleted;
    for (const DeletedFile& file : recorder.Deleted())
        deleted.push_back(file.path.rfind("D:\\Shredder\\", 0) == 0 ? "working folder, " + std::to_string(file.size)
                                                                      : file.path + ", " + std::to_string(file.size));
    EXPECT_THAT(deleted, UnorderedElementsAre("working folder, " + std::to_string(K), "D:\\req\\lnk, 0"));
    EXPECT_THAT(FilesIn("D:\\req"), UnorderedElementsAre("a.txt", "q.txt"));
    EXPECT_THAT(log->Lines(), Contains("Link removed, not followed: \"D:\\req\\lnk\""));
    for (const char* name : {"a.txt", "q.txt"})
        EXPECT_THAT(log->Lines(), Contains("Warning: \"D:\\req\\" + std::string(name) +
                                           "\" not shredded - it is one of 2 names of one file (hard links)"));
    EXPECT_THAT(log->Lines(), Contains("Warning: folder \"D:\\req\" not removed - it still holds what could not be "
                                       "shredded"));
}

TEST_F(FolderShredLinkTest, AJobStartingAtALinkNeitherCountsNorShredsThroughIt)
{
    Link("D:\\start", "E:\\outside");
    PassRecorder recorder;
    Job("D:\\start");
    ExpectTargetsKept();
    EXPECT_TRUE(recorder.Passes().empty());
    EXPECT_EQ(BytesTotal.load(), 1);
    EXPECT_THAT(log->Lines(), Contains(LeftInPlace("D:\\start")));
}

TEST_F(FolderShredLinkTest, TheProtectedFolderSearchDoesNotFollowALink)
{
    Folder("E:\\outside\\Quellnook");
    Folder("D:\\w");
    WriteWholeFile("D:\\w\\a.txt", "secret a");
    Link("D:\\w\\link", "E:\\outside");
    Job("D:\\w");
    EXPECT_THAT(boxes.Seen(), IsEmpty());
    EXPECT_THAT(FilesIn("D:\\w"), ElementsAre("link"));
    ExpectTargetsKept();
}

// DelDir clears the free-space folder, links and all.
TEST_F(FolderShredLinkTest, DelDirRemovesLinksWithoutFollowingThem)
{
    const std::string folder = "D:\\Vantrel X Freespace";
    Folder(folder);
    Link(folder + "\\flink", "E:\\kept.txt");
    Link(folder + "\\link", "E:\\outside");
    DelDir((folder + "\\").c_str());
    ExpectTargetsKept();
    EXPECT_THAT(FilesIn(folder), ElementsAre("link"));
    RemoveLinkFromLinux(folder + "\\link");
    ASSERT_TRUE(::RemoveDirectoryA(folder.c_str()));
    Link(folder, "E:\\outside");
    DelDir((folder + "\\").c_str());
    ExpectTargetsKept();
}

TEST_F(FolderShredTest, WithoutTheFolderOptionNothingIsAsked)
{
    MakeTree();
    theDlg.check_files = 1;  // files inside a folder job are never asked about
    Job("D:\\w");
    EXPECT_THAT(boxes.Seen(), IsEmpty());
    EXPECT_THAT(FilesIn("D:"), IsEmpty());
}

TEST_F(FolderShredTest, NoLeavesTheFolderAsItWasAndStillEndsTheJob)
{
    MakeTree();
    theDlg.check_folders = 1;
    theDlg.check_log = 1;
    boxes.Answer("Confirm Folder Shred", IDNO);
    PassRecorder recorder;
    Job("D:\\w");
    EXPECT_EQ(boxes.Seen().size(), 1u);
    EXPECT_THAT(FilesIn("D:"), ElementsAre("w"));
    EXPECT_THAT(FilesIn("D:\\w"), UnorderedElementsAre("a.txt", "b.txt", "s"));
    EXPECT_EQ(ReadWholeFile("D:\\w\\s\\c.txt"), "secret c");
    EXPECT_TRUE(recorder.Passes().empty());
    EXPECT_THAT(log->Lines(), Contains("[7.2] Directory removed: " + JobFolder()));
    EXPECT_THAT(log->Lines(), Contains("[7.2] Directory removed: D:\\Shredder\\"));
    EXPECT_EQ(PercentShown("100.0%"), "100.0%");
    std::vector<std::string> texts = LogTexts(logPath);
    EXPECT_EQ(texts.front(), "Log opened");
    EXPECT_THAT(texts[1], HasSubstr("Settings: "));
    EXPECT_EQ(texts.back(), "Log closed");
    EXPECT_THAT(texts, Not(Contains(HasSubstr("Shredded"))));
}

TEST_F(FolderShredTest, AnEmptyFolderIsAskedAboutRenamedAndRemoved)
{
    Folder("D:\\empty");
    theDlg.check_folders = 1;
    theDlg.check_log = 1;
    boxes.Answer("Confirm Folder Shred", IDYES);
    Job("D:\\empty");
    EXPECT_EQ(boxes.Seen().size(), 1u);
    EXPECT_THAT(FilesIn("D:"), IsEmpty());
    EXPECT_EQ(BytesTotal.load(), 1);
    EXPECT_EQ(PercentShown("100.0%"), "100.0%");
    EXPECT_THAT(LogTexts(logPath), Contains("Shredded folder: D:\\empty"));
}

// A stopped job leaves temporary names behind: a folder's rename before its
// removal never takes one of them, so only the folder asked for is removed.
TEST_F(FolderShredTest, AFolderIsNeverRemovedUnderATemporaryNameThatIsTaken)
{
    Folder("D:\\e");
    std::vector<std::string> next = NextTempNames(3);
    for (const std::string& name : next)
        Folder("D:\\" + name);
    Job("D:\\e");
    EXPECT_FALSE(Exists("D:\\e"));
    for (const std::string& name : next)
        EXPECT_TRUE(Exists("D:\\" + name)) << name;
}

TEST_F(FolderShredTest, ReadOnlyAndHiddenEntriesAreShredded)
{
    MakeTree();
    ASSERT_TRUE(::SetFileAttributesA("D:\\w\\a.txt", FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(::SetFileAttributesA("D:\\w\\s\\c.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    ASSERT_TRUE(::SetFileAttributesA("D:\\w\\s", FILE_ATTRIBUTE_READONLY));
    PassRecorder recorder;
    Job("D:\\w");
    EXPECT_THAT(FilesIn("D:"), IsEmpty());
    EXPECT_EQ(recorder.Deleted().size(), 3u);
    EXPECT_THAT(Reports(), IsEmpty());
}

TEST_F(FolderShredTest, ProtectedFoldersAreRefusedBeforeAnythingStarts)
{
    theDlg.check_log = 1;
    Folder("D:\\Quell Nook");
    Folder("D:\\Quell Nook\\inner");
    WriteWholeFile("D:\\Quell Nook\\inner\\a.txt", "keep");
    Folder("D:\\top");
    Folder("D:\\top\\mid");
    Folder("D:\\top\\mid\\quellnook");
    WriteWholeFile("D:\\top\\b.txt", "keep");
    boxes.Answer("Quellnook", IDOK);
    Job("D:\\Quell Nook\\inner");
    Job("D:\\top");
    std::vector<SeenBox> seen = boxes.Seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].text, "The item, D:\\Quell Nook\\inner, cannot be shredded because it is in a Quellnook "
                            "folder. To shred this item, rename the Quellnook folder.");
    EXPECT_EQ(seen[1].text, "The item, D:\\top, cannot be shredded because it contains a Quellnook folder."
                            "To shred this item, move the Quellnook folder.");
    EXPECT_EQ(ReadWholeFile("D:\\Quell Nook\\inner\\a.txt"), "keep");
    EXPECT_EQ(ReadWholeFile("D:\\top\\b.txt"), "keep");
    EXPECT_TRUE(Exists("D:\\top\\mid\\quellnook"));
    EXPECT_FALSE(Exists("D:\\Shredder"));
    EXPECT_FALSE(Exists(logPath));
}

// Fails the setting of attributes for files named locked.txt, as for a file
// that another program's security settings guard.
void* RealSetFileInformation = nullptr;
BOOL WINAPI LockedSetFileInformation(HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID info, DWORD size)
{
    char path[MAX_PATH] = "";
    DWORD length = ::GetFinalPathNameByHandleA(file, path, sizeof path, FILE_NAME_NORMALIZED);
    std::string name(path, length < sizeof path ? length : 0);
    if (kind == FileBasicInfo && name.size() >= 10 && name.compare(name.size() - 10, 10, "locked.txt") == 0) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return reinterpret_cast<decltype(&::SetFileInformationByHandle)>(RealSetFileInformation)(file, kind, info, size);
}

TEST_F(FolderShredTest, WhatCannotLeaveItsFolderIsTriedOnceAndItsFoldersStay)
{
    // The active activity log, a file whose attributes cannot be set, and a
    // file whose temporary name would not fit a path beside it; and a folder
    // that can go.
    Folder("D:\\w");
    Folder("D:\\w\\logs");
    Folder("D:\\w\\locked");
    Folder("D:\\w\\deep");
    const std::string longFolder = "D:\\w\\deep\\" + std::string(245, 'n');  // 255 characters
    Folder(longFolder);
    // Too long for the walk's search mask: its file is never listed.
    const std::string longerFolder = "D:\\w\\deep\\" + std::string(247, 'm');
    Folder(longerFolder);
    WriteWholeFile(longerFolder + "\\y", "y");
    Folder("D:\\w\\gone");
    WriteWholeFile("D:\\w\\logs\\activity.txt", "the log");
    WriteWholeFile("D:\\w\\logs\\other.txt", "other");
    WriteWholeFile("D:\\w\\locked\\locked.txt", "locked");
    WriteWholeFile(longFolder + "\\x", "x");
    WriteWholeFile("D:\\w\\gone\\g.txt", "g");
    theDlg.check_log = 1;
    SetLogFilename("D:\\w\\logs\\activity.txt");
    boxes.Answer("Activity Log", IDOK);
    ASSERT_NO_FATAL_FAILURE(HookedJob("D:\\w", "SetFileInformationByHandle",
                                      reinterpret_cast<void*>(&LockedSetFileInformation), RealSetFileInformation));

    // Each was tried once, and stays with every folder above it.
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].title, "Activity Log");
    EXPECT_THAT(FilesIn("D:"), ElementsAre("w"));
    EXPECT_THAT(FilesIn("D:\\w"), UnorderedElementsAre("logs", "locked", "deep"));
    EXPECT_THAT(FilesIn("D:\\w\\logs"), ElementsAre("activity.txt"));
    EXPECT_EQ(ReadWholeFile("D:\\w\\locked\\locked.txt"), "locked");
    EXPECT_EQ(ReadWholeFile(longFolder + "\\x"), "x");
    EXPECT_EQ(ReadWholeFile(longerFolder + "\\y"), "y");
    std::vector<std::string> reports = log->LinesStartingWith("Warning: folder");
    EXPECT_THAT(reports, UnorderedElementsAre(
        "Warning: folder \"D:\\w\\logs\" not removed - it still holds what could not be shredded",
        "Warning: folder \"D:\\w\\locked\" not removed - it still holds what could not be shredded",
        "Warning: folder \"" + longFolder + "\" not removed - it still holds what could not be shredded",
        "Warning: folder \"" + longerFolder + "\" not removed - it still holds what could not be shredded",
        "Warning: folder \"D:\\w\\deep\" not removed - it still holds what could not be shredded",
        "Warning: folder \"D:\\w\" not removed - it still holds what could not be shredded"));
    EXPECT_THAT(log->Lines(), Contains("Error: ProcessFile::SetFileAttributes(D:\\w\\locked\\locked.txt) failed "
                                       "(errcode=5)"));
    EXPECT_THAT(log->Lines(), Contains("Error: ProcessFile: \"" + longFolder +
                                       "\\x\" not shredded - its temporary name would not fit a path"));
    // The job ran to its end.
    EXPECT_FALSE(Exists("D:\\Shredder"));
    EXPECT_EQ(PercentShown("100.0%"), "100.0%");
    std::vector<std::string> texts = LogTexts("D:\\w\\logs\\activity.txt");
    EXPECT_EQ(texts.back(), "Log closed");
    EXPECT_THAT(texts, Contains("Shredded folder: D:\\w\\gone"));
    EXPECT_THAT(texts, Not(Contains("Shredded folder: D:\\w")));
}

// Lists nothing for a search in D:\w\denied, as for a folder whose
// permissions refuse the listing.
void* RealFindFirstFile = nullptr;
HANDLE WINAPI DeniedFindFirstFile(LPCWSTR mask, LPWIN32_FIND_DATAW found)
{
    if (_wcsnicmp(mask, L"D:\\w\\denied\\", 12) == 0) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    return reinterpret_cast<decltype(&::FindFirstFileW)>(RealFindFirstFile)(mask, found);
}

// A folder whose listing fails, refused or too deep for a search mask, is not
// known to be empty: it keeps its name and what it holds, and the walk goes on.
TEST_F(FolderShredTest, AFolderThatCannotBeListedKeepsItsNameAndWhatItHolds)
{
    Folder("D:\\w");
    WriteWholeFile("D:\\w\\a.txt", "secret a");
    Folder("D:\\w\\denied");
    WriteWholeFile("D:\\w\\denied\\d.txt", "denied");
    const std::string outer = "D:\\w\\" + std::string(200, 'd');
    const std::string deep = outer + "\\" + std::string(52, 'e');  // 258 characters
    ASSERT_EQ(deep.size(), 258u);
    linuxTrees.push_back("D:\\w");
    ASSERT_TRUE(MakeFoldersFromLinux(deep));
    WriteLongFile(deep + "\\f.txt", "deep");
    LeftBehind = 0;
    PassRecorder recorder;
    ASSERT_NO_FATAL_FAILURE(
        HookedJob("D:\\w", "FindFirstFileW", reinterpret_cast<void*>(&DeniedFindFirstFile), RealFindFirstFile));
    EXPECT_NE(LeftBehind, 0);

    EXPECT_EQ(ReadWholeFile("D:\\w\\denied\\d.txt"), "denied");
    EXPECT_EQ(ReadLongFile(deep + "\\f.txt"), "deep");
    EXPECT_THAT(FilesIn("D:\\w"), UnorderedElementsAre("denied", std::string(200, 'd')));
    EXPECT_THAT(FilesIn(outer), ElementsAre(std::string(52, 'e')));
    EXPECT_EQ(recorder.Deleted().size(), 1u);  // a.txt
    std::vector<std::string> reports = log->LinesStartingWith("Warning: folder");
    EXPECT_THAT(reports, UnorderedElementsAre(
        "Warning: folder \"D:\\w\\denied\" not removed - it cannot be listed (errcode=5)",
        "Warning: folder \"" + deep + "\" not removed - it cannot be listed (errcode=206)",
        "Warning: folder \"" + outer + "\" not removed - it still holds what could not be shredded",
        "Warning: folder \"D:\\w\" not removed - it still holds what could not be shredded"));
    // The job ran to its end.
    EXPECT_FALSE(Exists("D:\\Shredder"));
    EXPECT_EQ(PercentShown("100.0%"), "100.0%");
}

TEST_F(FolderShredTest, ADeepTreeKeepsTheMirrorPathsWithinAPath)
{
    std::string folder = "D:";
    for (int level = 0; level < 40; ++level) {
        folder += "\\d";
        Folder(folder);
        WriteWholeFile(folder + "\\f", "deep");
    }
    PassRecorder recorder;
    Job("D:\\d");
    EXPECT_THAT(FilesIn("D:"), IsEmpty());
    EXPECT_EQ(recorder.Deleted().size(), 40u);
    size_t mirrors = 0;
    for (const std::string& line : log->LinesStartingWith("[4.3] Create Directory = \"")) {
        ++mirrors;
        // Room for a file's temporary name stays below every mirror.
        EXPECT_LE(line.size() - strlen("[4.3] Create Directory = \"\"") + TempNameMax, 259u) << line;
    }
    EXPECT_GT(mirrors, 5u);
    EXPECT_LT(mirrors, 40u);
    EXPECT_FALSE(log->LinesStartingWith("[4.6] No room for a mirror folder").empty());
    for (const DeletedFile& file : recorder.Deleted())
        EXPECT_EQ(file.size, K);
    EXPECT_THAT(Reports(), IsEmpty());
}

TEST_F(FolderShredTest, LongPathsShortenTheirLogLinesAndKeepEveryName)
{
    // A folder whose temporary name would not fit where its own name stands
    // goes under its own name.
    const std::string outer = "D:\\" + std::string(240, 'o');
    const std::string middle = outer + "\\" + std::string(11, 'i');
    const std::string inner = middle + "\\x";  // 257 characters
    Folder(outer);
    Folder(middle);
    Folder(inner);
    theDlg.check_log = 1;
    Job(outer);
    EXPECT_THAT(FilesIn("D:"), IsEmpty());
    EXPECT_THAT(Reports(), IsEmpty());
    EXPECT_THAT(log->Lines(), Contains("Warning: ProcessDir: \"" + inner + "\" removed under its own name - its "
                                       "temporary name would not fit a path"));
    std::vector<std::string> folders;
    for (const std::string& text : LogTexts(logPath))
        if (text.compare(0, 16, "Shredded folder:") == 0)
            folders.push_back(text);
    ASSERT_EQ(folders.size(), 3u);
    for (const std::string& text : folders)
        EXPECT_EQ(text.substr(0, 24), "Shredded folder: D:\\oooo") << text;
    EXPECT_THAT(folders[0], testing::EndsWith("iiii\\x"));
    EXPECT_THAT(folders[1], testing::EndsWith("oooo\\iiiiiiiiiii"));
    EXPECT_THAT(folders[2], testing::EndsWith("oooo"));
    std::istringstream lines(ReadWholeFile(logPath));
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size() + 1, 256u) << line;  // the line end is CR LF on disk
}

TEST_F(FolderShredTest, TheWorkingFolderIsRefusedAndNamedWithItsBackslashOnlyItsLeftoversAreShredded)
{
    boxes.Answer("Shredder", IDOK);
    Folder("D:\\Shredder");
    Folder("D:\\Shredder\\sub");
    WriteWholeFile("D:\\Shredder\\mine.txt", "mine");
    WriteWholeFile("D:\\Shredder\\sub\\mine2.txt", "mine");
    theDlg.check_log = 1;
    theDlg.check_folders = 1;
    const char* appData = getenv("APPDATA");
    ASSERT_NE(appData, nullptr);
    for (std::string path : {std::string("D:\\Shredder"), std::string("d:\\shredder\\sub"),
                             std::string(appData) + "\\Shredder"}) {
        Job(path);
        ASSERT_FALSE(boxes.Seen().empty()) << path;
        EXPECT_EQ(boxes.Seen().back().text, "The item, " + path + ", cannot be shredded because it is the working "
                                            "folder of Vantrel or lies inside it.");
    }
    EXPECT_EQ(boxes.Seen().size(), 3u);
    EXPECT_EQ(ReadWholeFile("D:\\Shredder\\sub\\mine2.txt"), "mine");

    // Named with its trailing backslash, what a stopped job left in it is
    // shredded, without a question or a log; what the program never put
    // there stays, and the run has left something of what it was given.
    Folder("D:\\Shredder\\s1.1");
    WriteWholeFile("D:\\Shredder\\s1.1\\s1.2", "left by a stopped job");
    WriteWholeFile("D:\\Shredder\\s1.3", "left by an earlier version");
    ::InterlockedExchange(&LeftBehind, 0);
    PassRecorder recorder;
    Job("D:\\Shredder\\");
    EXPECT_THAT(FilesIn("D:\\Shredder"), UnorderedElementsAre("mine.txt", "sub"));
    EXPECT_EQ(ReadWholeFile("D:\\Shredder\\mine.txt"), "mine");
    EXPECT_EQ(ReadWholeFile("D:\\Shredder\\sub\\mine2.txt"), "mine");
    EXPECT_NE(LeftBehind, 0);
    std::vector<FilePass> passes = BlockPasses(recorder.Passes());
    ASSERT_EQ(passes.size(), 2u);
    for (const FilePass& pass : passes)
        EXPECT_TRUE(pass.asWritten);
    ASSERT_EQ(recorder.Deleted().size(), 2u);
    for (const DeletedFile& file : recorder.Deleted())
        EXPECT_EQ(file.size, WriteBufSize) << file.path;
    EXPECT_EQ(boxes.Seen().size(), 3u);
    EXPECT_FALSE(Exists(logPath));
}

TEST_F(FolderShredTest, ADriveRootIsAskedAboutWithNoAsTheDefaultThenEmptiedAndLeft)
{
    MakeTree();
    WriteWholeFile("D:\\top.txt", "top");
    {
        BoxAnswerer no;
        no.Answer("Confirm Folder Shred", IDNO);
        Job("D:\\");
        ASSERT_EQ(no.Seen().size(), 1u);
        EXPECT_EQ(no.Seen()[0].text, "To shred the entire disk select 'Shred Freespace'.\n\n"
                                     "Are you sure that you want to shred root folder 'D:\\' ?");
        EXPECT_EQ(no.Seen()[0].defaultButton, IDNO);
        EXPECT_THAT(FilesIn("D:"), UnorderedElementsAre("w", "top.txt"));
    }
    BoxAnswerer yes;
    yes.Answer("Confirm Folder Shred", IDYES);
    PassRecorder recorder;
    Job("D:\\");
    EXPECT_EQ(yes.Seen().size(), 1u);
    // The working folder at the root is passed over, then removed at the end.
    // The rig's marker went with the rest: the drive was checked for it first.
    EXPECT_THAT(FilesIn("D:"), IsEmpty());
    EXPECT_FALSE(IsTestDrive("D:"));
    EXPECT_EQ(recorder.Deleted().size(), 5u);
    RemarkTestDrive("D:");
    EXPECT_THAT(log->Lines(), Contains("[4.7] Root folder \"D:\\\" emptied and left in place"));
    EXPECT_THAT(Reports(), IsEmpty());
}

TEST_F(FolderShredTest, ABareDriveGetsTheRootQuestionAndAFolderWithItsBackslashIsThatFolder)
{
    MakeTree();
    {
        // "D:" names the drive's root as "D:\" does.
        BoxAnswerer no;
        no.Answer("Confirm Folder Shred", IDNO);
        Job("D:");
        ASSERT_EQ(no.Seen().size(), 1u);
        EXPECT_THAT(no.Seen()[0].text, HasSubstr("Are you sure that you want to shred root folder 'D:' ?"));
        EXPECT_THAT(FilesIn("D:"), ElementsAre("w"));
    }
    // An ordinary folder named with its backslash is no root: the folder
    // question alone, by the folder's own name, and the folder is renamed and
    // removed as itself.
    theDlg.check_folders = 1;
    BoxAnswerer yes;
    yes.Answer("Confirm Folder Shred", IDYES);
    Job("D:\\w\\");
    ASSERT_EQ(yes.Seen().size(), 1u);
    EXPECT_EQ(yes.Seen()[0].text, "Are you sure that you want to shred 'w' ?");
    EXPECT_THAT(FilesIn("D:"), IsEmpty());
    EXPECT_THAT(Reports(), IsEmpty());
}

TEST_F(FolderShredTest, TheThreadEntryShredsTheRequestedFolderAndGivesTheControlsBack)
{
    Folder("D:\\first");
    Folder("D:\\second");
    static char request[MAX_PATH];
    strcpy(request, "D:\\first");
    theDlg.EnableControls(FALSE);
    {
        // The dialog may take the next request into the same buffer while
        // the thread waits for a running job.
        LockAskRecorder asks;
        ASSERT_TRUE(asks.Installed());
        CJobLock running;
        CWinThread* thread = AfxBeginThread(ShredFolderThread, request);
        ASSERT_NE(thread, nullptr);
        DWORD id = thread->m_nThreadID;
        EXPECT_TRUE(PumpUntil([&] { return asks.AskedBy(id); }));
        EXPECT_TRUE(Exists("D:\\first"));
        strcpy(request, "D:\\second");
    }
    EXPECT_TRUE(PumpUntil([] { return theDlg.show_log_button.IsWindowEnabled() != FALSE; }));
    EXPECT_TRUE(PumpUntil([] { return !IsJobRunning(); }));
    EXPECT_FALSE(Exists("D:\\first"));
    EXPECT_TRUE(Exists("D:\\second"));
    std::vector<CWnd*> controls{&theDlg.drive_combo, &theDlg.shred_freespace_button, &theDlg.shred_file_button,
                                &theDlg.shred_folder_button, &theDlg.browse_button};
    for (CWnd* control : controls)
        EXPECT_TRUE(control->IsWindowEnabled());
}

// Counts, while it lives, the folder listings (a search mask with a wildcard)
// and the look-ups by name (a search for one name, or an attribute query)
// that the program makes. Under Wine every listing reads the whole folder.
class NameQueryCounter {
public:
    NameQueryCounter()
    {
        listings = lookups = 0;
        realFindFirst = HookImport("FindFirstFileA", reinterpret_cast<void*>(&CountedFindFirstFile));
        realFindFirstW = HookImport("FindFirstFileW", reinterpret_cast<void*>(&CountedFindFirstFileW));
        realAttributes = HookImport("GetFileAttributesA", reinterpret_cast<void*>(&CountedGetFileAttributes));
        realAttributesEx = HookImport("GetFileAttributesExA", reinterpret_cast<void*>(&CountedGetFileAttributesEx));
    }
    ~NameQueryCounter()
    {
        HookImport("FindFirstFileA", realFindFirst);
        if (realFindFirstW != nullptr)
            HookImport("FindFirstFileW", realFindFirstW);
        if (realAttributes != nullptr)
            HookImport("GetFileAttributesA", realAttributes);
        if (realAttributesEx != nullptr)
            HookImport("GetFileAttributesExA", realAttributesEx);
    }
    NameQueryCounter(const NameQueryCounter&) = delete;
    NameQueryCounter& operator=(const NameQueryCounter&) = delete;
    static long Listings() { return listings; }
    static long Lookups() { return lookups; }

private:
    static HANDLE WINAPI CountedFindFirstFile(LPCSTR name, LPWIN32_FIND_DATAA found)
    {
        ::InterlockedIncrement(strpbrk(name, "*?") != nullptr ? &listings : &lookups);
        return reinterpret_cast<decltype(&::FindFirstFileA)>(realFindFirst)(name, found);
    }
    static HANDLE WINAPI CountedFindFirstFileW(LPCWSTR name, LPWIN32_FIND_DATAW found)
    {
        ::InterlockedIncrement(wcspbrk(name, L"*?") != nullptr ? &listings : &lookups);
        return reinterpret_cast<decltype(&::FindFirstFileW)>(realFindFirstW)(name, found);
    }
    static DWORD WINAPI CountedGetFileAttributes(LPCSTR name)
    {
        ::InterlockedIncrement(&lookups);
        return reinterpret_cast<decltype(&::GetFileAttributesA)>(realAttributes)(name);
    }
    static BOOL WINAPI CountedGetFileAttributesEx(LPCSTR name, GET_FILEEX_INFO_LEVELS level, LPVOID info)
    {
        ::InterlockedIncrement(&lookups);
        return reinterpret_cast<decltype(&::GetFileAttributesExA)>(realAttributesEx)(name, level, info);
    }
    static volatile LONG listings;
    static volatile LONG lookups;
    static void* realFindFirst;
    static void* realFindFirstW;
    static void* realAttributes;
    static void* realAttributesEx;
};
volatile LONG NameQueryCounter::listings = 0;
volatile LONG NameQueryCounter::lookups = 0;
void* NameQueryCounter::realFindFirst = nullptr;
void* NameQueryCounter::realFindFirstW = nullptr;
void* NameQueryCounter::realAttributes = nullptr;
void* NameQueryCounter::realAttributesEx = nullptr;

TEST_F(FolderShredTest, TheWalkListsEachFolderAFixedNumberOfTimesAndLooksUpNoFileByName)
{
    // A folder of files and a subfolder of as many, for n, 2n and 3n files each.
    const int n = 20;
    std::vector<long> listings, lookups;
    for (int files : {n, 2 * n, 3 * n}) {
        Folder("D:\\many");
        Folder("D:\\many\\sub");
        for (int i = 0; i < files; ++i) {
            WriteWholeFile("D:\\many\\f" + std::to_string(i) + ".txt", "secret");
            WriteWholeFile("D:\\many\\sub\\g" + std::to_string(i) + ".txt", "secret");
        }
        {
            NameQueryCounter counter;
            Job("D:\\many");
            listings.push_back(NameQueryCounter::Listings());
            lookups.push_back(NameQueryCounter::Lookups());
        }
        ASSERT_THAT(FilesIn("D:"), IsEmpty()) << files << " files";
    }
    // A listing reads the whole folder: their number may not grow with the
    // files, or the job's time grows with the square of them.
    EXPECT_GT(listings[0], 0);
    EXPECT_EQ(listings[1], listings[0]);
    EXPECT_EQ(listings[2], listings[0]);
    // No look-up for each file: under Wine a look-up of a name that the
    // folder does not hold (a temporary name checked for being free) reads
    // the whole folder too.
    EXPECT_EQ(lookups[1], lookups[0]);
    EXPECT_EQ(lookups[2], lookups[0]);
    EXPECT_THAT(Reports(), IsEmpty());
}

// Fails RemoveDirectoryA for every folder outside the working folder, as
// for folders whose permissions refuse their removal, and DeleteFileA for
// every file.
void* RealRemoveDirectory = nullptr;
BOOL WINAPI StuckRemoveDirectory(LPCSTR path)
{
    if (_strnicmp(path, "D:\\Shredder\\", 12) == 0)
        return reinterpret_cast<decltype(&::RemoveDirectoryA)>(RealRemoveDirectory)(path);
    ::SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}
BOOL WINAPI StuckDeleteFile(LPCSTR)
{
    ::SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

// A folder that the system does not let go once its walk is done takes back
// its own name, counts as left, and the walk goes on with the rest of the
// tree; the folders above it stay, and the job runs to its end.
TEST_F(FolderShredTest, AFolderThatCannotBeRemovedTakesBackItsNameAndTheWalkGoesOn)
{
    Folder("D:\\w");
    Folder("D:\\w\\s");
    Folder("D:\\w\\t");
    WriteWholeFile("D:\\w\\a.txt", "secret a");
    WriteWholeFile("D:\\w\\s\\c.txt", "secret c");
    WriteWholeFile("D:\\w\\t\\d.txt", "secret d");
    LeftBehind = 0;
    PassRecorder recorder;
    ASSERT_NO_FATAL_FAILURE(
        HookedJob("D:\\w", "RemoveDirectoryA", reinterpret_cast<void*>(&StuckRemoveDirectory), RealRemoveDirectory));

    EXPECT_NE(LeftBehind, 0);
    EXPECT_EQ(recorder.Deleted().size(), 3u);
    EXPECT_THAT(FilesIn("D:"), ElementsAre("w"));
    EXPECT_THAT(FilesIn("D:\\w"), UnorderedElementsAre("s", "t"));
    EXPECT_THAT(FilesIn("D:\\w\\s"), IsEmpty());
    EXPECT_THAT(FilesIn("D:\\w\\t"), IsEmpty());
    EXPECT_THAT(log->LinesStartingWith("Warning: folder"), UnorderedElementsAre(
        "Warning: folder \"D:\\w\\s\" not removed - its removal failed",
        "Warning: folder \"D:\\w\\t\" not removed - its removal failed",
        "Warning: folder \"D:\\w\" not removed - it still holds what could not be shredded"));
    EXPECT_FALSE(Exists("D:\\Shredder"));
    EXPECT_EQ(PercentShown("100.0%"), "100.0%");
}

// Fails the removal of the folder D:\w\s under its temporary name, and puts a
// file of that name in its place meanwhile, as another program saving one.
BOOL WINAPI TakenRemoveDirectory(LPCSTR path)
{
    if (_strnicmp(path, "D:\\w\\", 5) != 0 || strchr(path + 5, '\\') != nullptr)
        return reinterpret_cast<decltype(&::RemoveDirectoryA)>(RealRemoveDirectory)(path);
    WriteWholeFile("D:\\w\\s", "saved meanwhile");
    ::SetLastError(ERROR_DIR_NOT_EMPTY);
    return FALSE;
}

// Where another entry takes the folder's name meanwhile, the folder stays
// under its temporary name, which the report names, and the walk does not
// take it for a new folder.
TEST_F(FolderShredTest, AFolderWhoseNameIsTakenMeanwhileStaysUnderItsTemporaryName)
{
    Folder("D:\\w");
    Folder("D:\\w\\s");
    WriteWholeFile("D:\\w\\s\\c.txt", "secret c");
    LeftBehind = 0;
    ASSERT_NO_FATAL_FAILURE(
        HookedJob("D:\\w", "RemoveDirectoryA", reinterpret_cast<void*>(&TakenRemoveDirectory), RealRemoveDirectory));

    EXPECT_NE(LeftBehind, 0);
    std::vector<std::string> names = FilesIn("D:\\w");
    ASSERT_EQ(names.size(), 2u);
    std::string temporary = names[0] == "s" ? names[1] : names[0];
    EXPECT_THAT(names, Contains("s"));
    EXPECT_EQ(ReadWholeFile("D:\\w\\s"), "saved meanwhile");
    EXPECT_THAT(FilesIn("D:\\w\\" + temporary), IsEmpty());
    EXPECT_THAT(log->LinesStartingWith("Warning: folder"), UnorderedElementsAre(
        "Warning: folder \"D:\\w\\s\" not removed - its removal failed, and it stays as \"D:\\w\\" + temporary +
            "\": its own name could not be taken back (errcode=183)",
        "Warning: folder \"D:\\w\" not removed - it still holds what could not be shredded"));
    EXPECT_THAT(log->LinesStartingWith("[4] ProcessDir: \""),
                ElementsAre("[4] ProcessDir: \"D:\\w\"", "[4] ProcessDir: \"D:\\w\\s\""));
    EXPECT_FALSE(Exists("D:\\Shredder"));
}

// A mirror folder that cannot be removed (its file, overwritten, cannot be
// deleted) stays in the job's folder, counted as left; the folder it mirrors
// goes all the same.
TEST_F(FolderShredTest, AMirrorFolderThatCannotBeRemovedStaysAndItsFolderGoes)
{
    Folder("D:\\w");
    WriteWholeFile("D:\\w\\a.txt", "secret a");
    LeftBehind = 0;
    void* realDeleteFile = nullptr;
    ASSERT_NO_FATAL_FAILURE(
        HookedJob("D:\\w", "DeleteFileA", reinterpret_cast<void*>(&StuckDeleteFile), realDeleteFile));

    EXPECT_NE(LeftBehind, 0);
    EXPECT_FALSE(Exists("D:\\w"));
    std::string job = JobFolder();
    std::vector<std::string> mirrors = FilesIn(job);
    ASSERT_EQ(mirrors.size(), 1u);
    std::vector<std::string> files = FilesIn(job + mirrors[0]);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(ReadWholeFile(job + mirrors[0] + "\\" + files[0]), std::string(K, '\0'));
    EXPECT_THAT(log->LinesStartingWith("Warning: folder"),
                ElementsAre("Warning: folder \"" + job + mirrors[0] + "\\\" not removed - its removal failed"));
    EXPECT_EQ(PercentShown("100.0%"), "100.0%");
}

// Shreds the folder that the disk test script made on a file system image
// mounted as a drive; the script then reads the raw image. Runs only when the
// script names the drive and the folder.
TEST_F(FolderShredTest, ShredsAFolderOfADiskImage)
{
    const char* drive = getenv("VANTREL_DISK_DRIVE");
    const char* folder = getenv("VANTREL_DISK_FOLDER");
    if (drive == nullptr || folder == nullptr)
        GTEST_SKIP() << "run by tests/engine/FolderShredDisk.sh on a mounted image";
    ASSERT_TRUE(IsTestDrive(drive)) << drive << " is no drive of the test rig's";
    std::string path = std::string(drive) + "\\" + folder;
    ASSERT_TRUE(Exists(path)) << path;
    PassRecorder recorder;
    Job(path);
    EXPECT_FALSE(Exists(path));
    EXPECT_FALSE(Exists(std::string(drive) + "\\Shredder"));
    EXPECT_FALSE(recorder.Passes().empty());
    for (const FilePass& pass : recorder.Passes())
        EXPECT_EQ(pass.kind, "00");
    EXPECT_THAT(Reports(), IsEmpty());
}

}  // namespace
