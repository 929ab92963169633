#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>
#include "Boxes.h"
#include "DriveLogTest.h"
#include "EventLog.h"
#include "Fixture.h"
#include "PassRecorder.h"
#include "Paths.h"
#include "VantrelDlg.h"
#include "WorkingFolder.h"
#include "WritePatterns.h"

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace {

class WorkingFolderTest : public DriveLogTest {
protected:
    void SetUp() override
    {
        DriveLogTest::SetUp();
        const char* appData = getenv("APPDATA");
        savedAppData = appData != nullptr ? appData : "";
    }
    void TearDown() override
    {
        DriveLogTest::TearDown();
        SetAppData(savedAppData);
        ::SetCurrentDirectoryA("C:\\");
        TargPath[0] = '\0';
    }
    static void SetAppData(const std::string& value) { _putenv(("APPDATA=" + value).c_str()); }
    static bool IsEmptyFolder(const std::string& path)
    {
        WIN32_FIND_DATAA found;
        HANDLE find = ::FindFirstFileA((path + "\\*").c_str(), &found);
        if (find == INVALID_HANDLE_VALUE)
            return false;
        bool empty = true;
        do {
            empty = empty && (strcmp(found.cFileName, ".") == 0 || strcmp(found.cFileName, "..") == 0);
        } while (::FindNextFileA(find, &found));
        ::FindClose(find);
        return empty;
    }
    // Makes the working folder for item, with the job's folder in it, and
    // removes both again; answers the working folder.
    std::string WorkingFolderFor(const char* item)
    {
        TargPathCreate(item);
        std::string working = WorkingFolderPath;
        std::string job = TargPath;
        EXPECT_EQ(job.rfind(working + "s", 0), 0u) << job;
        EXPECT_TRUE(IsEmptyFolder(job)) << job;
        EXPECT_THAT(log->Lines(), Contains("TargPathCreate: " + job));
        TargPathRemove();
        EXPECT_FALSE(Exists(working)) << working;
        return working;
    }

    std::string savedAppData;
};

TEST_F(WorkingFolderTest, TheWorkingFolderLiesOnTheItemsDrive)
{
    const std::string roaming = TestFolder("workingfolder-roaming");
    SetAppData(roaming);
    EXPECT_EQ(WorkingFolderFor("D:\\docs\\a.txt"), "D:\\Shredder\\");
    EXPECT_EQ(WorkingFolderFor("C:\\docs\\a.txt"), roaming + "\\Shredder\\");
    EXPECT_EQ(WorkingFolderFor("C:"), roaming + "\\Shredder\\");
    EXPECT_EQ(WorkingFolderFor(""), roaming + "\\Shredder\\");
    EXPECT_EQ(WorkingFolderFor(nullptr), roaming + "\\Shredder\\");
    // The drive is compared byte for byte: a lower-case c: is another drive.
    EXPECT_EQ(WorkingFolderFor("c:\\docs\\a.txt"), "c:\\Shredder\\");
    // Too long to split, still on its own drive.
    EXPECT_EQ(WorkingFolderFor(("D:\\" + std::string(300, 'x')).c_str()), "D:\\Shredder\\");
}

// A file of drive C: can be renamed into the APPDATA folder only when that
// is a folder that truly lies on C:'s volume: there, however APPDATA spells
// it and whatever link leads to it, C:'s working folder is in it, named where
// it truly lies; anywhere else (another drive, a share, no folder at all)
// drive C: works at its root.
TEST_F(WorkingFolderTest, DriveCWorksInAppDataOnlyWhereAppDataLiesOnItsVolume)
{
    const std::string roaming = TestFolder("workingfolder-roaming");
    ASSERT_EQ(roaming.compare(0, 3, "C:\\"), 0) << roaming;
    char shortName[MAX_PATH] = "";
    ASSERT_GT(::GetShortPathNameA(roaming.c_str(), shortName, sizeof shortName), 0u);
    ASSERT_NE(roaming, shortName);
    std::string lower = roaming;
    ::CharLowerBuffA(&lower[0], static_cast<DWORD>(lower.size()));
    MakeFolder("D:\\Roaming");
    WriteWholeFile(roaming + "-file", "no folder");
    ASSERT_TRUE(MakeLink("D:\\to-roaming", roaming));
    ASSERT_TRUE(MakeLink(roaming + "-to-d", "D:\\Roaming"));
    const std::string inAppData = roaming + "\\Shredder\\";
    const std::string atTheRoot = "C:\\Shredder\\";
    const struct {
        std::string appData;
        std::string working;
    } cases[] = {
        {roaming, inAppData},
        {roaming + "\\", inAppData},
        {"\\\\?\\" + roaming, inAppData},
        {"\\\\.\\" + roaming + "\\", inAppData},
        {roaming + "\\sub\\..", inAppData},
        {"\\\\?\\" + roaming + "\\sub\\..\\.", inAppData},
        {shortName, inAppData},
        {lower, inAppData},
        {"D:\\to-roaming", inAppData},
        {"d:\\TO-ROAMING\\", inAppData},
        {"C:\\", atTheRoot},
        {"D:\\Roaming", atTheRoot},
        {"d:\\roaming\\", atTheRoot},
        {"\\\\?\\D:\\Roaming", atTheRoot},
        {"D:\\Roaming\\..\\Roaming", atTheRoot},
        {"\\\\vantrel-server\\share", atTheRoot},
        {"\\\\?\\UNC\\vantrel-server\\share\\", atTheRoot},
        // A drive that does not exist, a folder that does not, a file, and a
        // link from C: to another drive.
        {"Q:\\Roaming", atTheRoot},
        {roaming + "\\missing", atTheRoot},
        {roaming + "-file", atTheRoot},
        {roaming + "-to-d", atTheRoot},
    };
    for (const auto& c : cases) {
        SetAppData(c.appData);
        EXPECT_EQ(WorkingFolderFor("C:\\docs\\a.txt"), c.working) << c.appData;
        // Known as a working folder just where jobs work in it.
        bool worksInAppData = c.working != atTheRoot;
        EXPECT_EQ(IsWorkingFolder((roaming + "\\Shredder").c_str()), worksInAppData) << c.appData;
        EXPECT_EQ(InWorkingFolder((roaming + "\\Shredder\\s1.1").c_str()), worksInAppData) << c.appData;
        EXPECT_FALSE(IsWorkingFolder("D:\\Roaming\\Shredder")) << c.appData;
        EXPECT_TRUE(IsWorkingFolder("C:\\Shredder")) << c.appData;
    }
    EXPECT_TRUE(RemoveLinkFromLinux(roaming + "-to-d"));
    ::DeleteFileA((roaming + "-file").c_str());
}

// The working folder is on the item's own volume however its path is spelt:
// elsewhere the move into it would copy the file. The current folder is on
// another drive, where a path without a drive letter would otherwise lead.
TEST_F(WorkingFolderTest, EverySpellingOfAnItemsPathGivesAWorkingFolderOnItsOwnVolume)
{
    MakeFolder("D:\\Roaming");
    SetAppData("D:\\Roaming");
    ASSERT_TRUE(::SetCurrentDirectoryA("C:\\"));
    const char* share = "\\\\vantrel-server\\share\\Shredder\\";
    const struct {
        const char* item;
        const char* working;
    } cases[] = {
        {"\\\\?\\D:\\docs\\a.txt", "D:\\Shredder\\"},
        {"\\\\.\\D:\\docs\\a.txt", "D:\\Shredder\\"},
        {"D:/docs/a.txt", "D:\\Shredder\\"},
        {"D:\\docs\\..\\docs\\.\\a.txt", "D:\\Shredder\\"},
        // APPDATA is on another drive: no file of C: could be renamed into it.
        {"\\\\?\\C:\\docs\\a.txt", "C:\\Shredder\\"},
        {"\\\\vantrel-server\\share\\docs\\a.txt", share},
        {"\\\\vantrel-server\\share\\a.txt", share},
        {"//vantrel-server/share/docs/a.txt", share},
        {"\\\\?\\UNC\\vantrel-server\\share\\docs\\a.txt", share},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WorkingFolderFor(c.item), c.working) << c.item;
    // A path relative to the current folder lies on the current folder's volume.
    ASSERT_TRUE(::SetCurrentDirectoryA("\\\\vantrel-server\\share"));
    EXPECT_EQ(WorkingFolderFor("a.txt"), share);
}

// Every working folder is known as one, whatever the spelling of a path:
// "Shredder" at the root of a drive or share, and the one in APPDATA; a
// folder of that name anywhere else, or of a longer name, is none.
TEST_F(WorkingFolderTest, TheWorkingFoldersAreKnownInEverySpelling)
{
    // APPDATA on drive C:'s volume, as jobs of C: work in it only there.
    const std::string appData = TestFolder("workingfolder-roaming profile");
    const std::string share = "\\\\vantrel-server\\share";
    for (const std::string& folder : {appData, appData + "\\Shredder", std::string("D:\\Shredder"),
                                      std::string("D:\\Shredder\\s1.1"), std::string("D:\\x"),
                                      std::string("D:\\x\\Shredder"), share + "\\Shredder"})
        ::CreateDirectoryA(folder.c_str(), nullptr);
    SetAppData(appData);
    char shortName[MAX_PATH] = "";
    ASSERT_GT(::GetShortPathNameA(appData.c_str(), shortName, sizeof shortName), 0u);
    ASSERT_NE(appData, shortName);

    const struct {
        std::string path;
        PathPlace place;
        const char* root;  // what IsRootWorkingFolder gives, null for none
    } cases[] = {
        {"D:\\Shredder", PlaceAt, "D:\\Shredder\\"},
        {"\\\\?\\D:\\SHREDDER\\", PlaceAt, "D:\\Shredder\\"},
        {"\\\\.\\D:\\x\\..\\shredder", PlaceAt, "D:\\Shredder\\"},
        {"D:/x/../Shredder/s1.1", PlaceBelow, nullptr},
        {"\\\\?\\D:\\Shredder\\S1.1\\a.txt", PlaceBelow, nullptr},
        {"D:\\Shredder2", PlaceOutside, nullptr},
        {"D:\\x\\Shredder", PlaceOutside, nullptr},
        {"D:\\x", PlaceOutside, nullptr},
        {appData + "\\Shredder", PlaceAt, nullptr},
        {std::string(shortName) + "\\SHREDDER\\", PlaceAt, nullptr},
        {"\\\\?\\" + std::string(shortName) + "\\Shredder\\sub", PlaceBelow, nullptr},
        {appData, PlaceOutside, nullptr},
        {share + "\\Shredder", PlaceAt, "\\\\vantrel-server\\share\\Shredder\\"},
        {"\\\\?\\UNC\\vantrel-server\\share\\SHREDDER", PlaceAt, "\\\\vantrel-server\\share\\Shredder\\"},
        {"//vantrel-server/share/Shredder/x", PlaceBelow, nullptr},
        {share + "\\x\\Shredder", PlaceOutside, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsWorkingFolder(c.path.c_str()), c.place == PlaceAt) << c.path;
        EXPECT_EQ(InWorkingFolder(c.path.c_str()), c.place != PlaceOutside) << c.path;
        char root[MAX_PATH] = "";
        EXPECT_EQ(IsRootWorkingFolder(c.path.c_str(), root), c.root != nullptr) << c.path;
        EXPECT_EQ(std::string(root), c.root != nullptr ? c.root : "") << c.path;
    }
    ::RemoveDirectoryA((share + "\\Shredder").c_str());
}

TEST_F(WorkingFolderTest, DriveCWithoutAppDataWorksAtItsRoot)
{
    // An unset APPDATA, an empty one, one too long for a path and one that
    // leaves no room for a job's folder in it all give the root of drive C:.
    const std::string tooLong = "C:\\" + std::string(250, 'r');
    const std::string noRoom = "C:\\" + std::string(235, 'r');
    for (const std::string& appData : {std::string(), tooLong, noRoom}) {
        SetAppData(appData);
        EXPECT_EQ(WorkingFolderFor("C:\\docs\\a.txt"), "C:\\Shredder\\") << appData.size();
    }
}

// What a stopped job left are the user's files, not yet overwritten, in its
// folder (an earlier version's, in the working folder itself): they are
// shredded like any other file. What a running job holds is its own, and
// what the program never put there, a link among it, stays as it is.
TEST_F(WorkingFolderTest, OnlyWhatAStoppedJobLeftIsShreddedAndAllElseStaysAsItWas)
{
    // The dialog's settings load switches the event log off: it starts afresh.
    log.reset();
    EnsureMainDialog();
    EnsureFinalDoeList();
    log.reset(new EventLogCapture(TestFolder("workingfolder-log")));
    SetPassOptions({2, WP_ZEROS, 0, 0, 0, 0});
    MakeFolder("D:\\outside");
    WriteWholeFile("D:\\outside\\target.txt", "pointed to");
    const std::vector<std::pair<std::string, std::string>> foreign = {
        {"D:\\Shredder\\mine.txt", "the user's"},
        {"D:\\Shredder\\Quellnook\\q.txt", "protected"},
        {"D:\\Shredder\\s1.1\\s1.2\\notes.txt", "put into a leftover by hand"},
        {"D:\\Shredder\\s7.1\\s7.2", "a running job's"}};
    for (const char* folder : {"D:\\Shredder", "D:\\Shredder\\Quellnook", "D:\\Shredder\\s1.1",
                               "D:\\Shredder\\s1.1\\s1.2", "D:\\Shredder\\s2.1", "D:\\Shredder\\s2.1\\s2.2",
                               "D:\\Shredder\\s7.1"})
        MakeFolder(folder);
    for (const auto& file : foreign)
        WriteWholeFile(file.first, file.second);
    ASSERT_TRUE(MakeLink("D:\\Shredder\\s3.1", "D:\\outside\\target.txt"));
    WriteWholeFile("D:\\Shredder\\s1.1\\s1.3", std::string(3000, 'l'));
    WriteWholeFile("D:\\Shredder\\s2.1\\s2.2\\s2.3", std::string(2000, 'l'));
    WriteWholeFile("D:\\Shredder\\s4.1", std::string(1500, 'l'));
    // Another run's job holds its folder so.
    HANDLE running = ::CreateFileA("D:\\Shredder\\s7.1", FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(running, INVALID_HANDLE_VALUE);
    ::InterlockedExchange(&LeftBehind, 0);
    PassRecorder recorder;
    TargPathCreate("D:\\docs\\a.txt");
    SetPassOptions({0, 0, 0, 0, 0, 0});
    std::string job = TargPath;
    TargPathRemove();
    ::CloseHandle(running);

    // Two passes over each leftover's block, and each deleted from the job's
    // folder at its grown length.
    std::vector<FilePass> passes = recorder.Passes();
    ASSERT_EQ(passes.size(), 6u);
    for (const FilePass& pass : passes) {
        EXPECT_EQ(pass.kind, "00");
        EXPECT_EQ(pass.position, 0);
    }
    ASSERT_EQ(recorder.Deleted().size(), 3u);
    for (const DeletedFile& file : recorder.Deleted()) {
        EXPECT_EQ(file.path.rfind(job, 0), 0u) << file.path;
        EXPECT_EQ(file.size, 1024000) << file.path;
    }
    for (const auto& file : foreign)
        EXPECT_EQ(ReadWholeFile(file.first), file.second) << file.first;
    EXPECT_EQ(ReadWholeFile("D:\\outside\\target.txt"), "pointed to");
    EXPECT_THAT(FilesIn("D:\\Shredder"), UnorderedElementsAre("mine.txt", "Quellnook", "s1.1", "s3.1", "s7.1"));
    EXPECT_THAT(FilesIn("D:\\Shredder\\s1.1"), ElementsAre("s1.2"));
    // Each reported once, where the clearing met it, and none counted: no
    // request of the run named them.
    EXPECT_THAT(log->LinesStartingWith("Warning"), UnorderedElementsAre(
        "Warning: \"D:\\Shredder\\mine.txt\" left alone - it is in the working folder, but this program did not "
        "put it there",
        "Warning: \"D:\\Shredder\\Quellnook\" left alone - it is in the working folder, but this program did not "
        "put it there",
        "Warning: \"D:\\Shredder\\s3.1\" left alone - it is in the working folder, but this program did not put "
        "it there",
        "Warning: \"D:\\Shredder\\s1.1\\s1.2\\notes.txt\" left alone - it is in the working folder, but this "
        "program did not put it there"));
    EXPECT_THAT(log->LinesStartingWith("Event"), IsEmpty());
    EXPECT_THAT(log->LinesStartingWith("Error"), IsEmpty());
    EXPECT_EQ(LeftBehind, 0);
    EmptyFolder("D:\\Shredder");
}

TEST_F(WorkingFolderTest, AWorkingFolderThatCannotBeMadeIsReported)
{
    // No drive Q: here.
    TargPathCreate("Q:\\a.txt");
    EXPECT_EQ(std::string(TargPath).rfind("Q:\\Shredder\\s", 0), 0u) << TargPath;
    EXPECT_THAT(log->Lines(), ElementsAre("Event [19]: CreateDirectory \"" + std::string(TargPath) + "\" failed"));
    TargPathRemove();
}

TEST_F(WorkingFolderTest, DirectoryRemoveSaysWhyAFolderStays)
{
    MakeFolder("D:\\Empty");
    MakeFolder("D:\\Full");
    WriteWholeFile("D:\\Full\\keep.txt", "x");
    EXPECT_TRUE(DirectoryRemove("D:\\Empty"));
    EXPECT_FALSE(Exists("D:\\Empty"));
    EXPECT_FALSE(DirectoryRemove("D:\\gone"));
    EXPECT_FALSE(DirectoryRemove("D:\\FULL"));
    EXPECT_TRUE(Exists("D:\\Full\\keep.txt"));
    EXPECT_THAT(log->Lines(), ElementsAre(
        "[7.2] Directory removed: D:\\Empty",
        "Error: DirectoryRemove:SetFileAttributes(D:\\gone) failed - ok to continue",
        "Event [18]: \"D:\\gone\" not removed - The system cannot find the file specified. - (evt=2)",
        "Event [17]: Cannot Remove Dir \"D:\\Full\" - INVALID OFFSET - Check Folder Properties. (evt=145)"));
}

TEST_F(WorkingFolderTest, DirectoryRemoveReportsInABoxWhenReportBoxesAreOn)
{
    EnsureMainDialog();
    BoxAnswerer boxes;
    boxes.Answer("FYI", IDOK);
    MsgBox = 1;
    MakeFolder("D:\\Full");
    WriteWholeFile("D:\\Full\\keep.txt", "x");
    EXPECT_FALSE(DirectoryRemove("D:\\Full"));
    MsgBox = 0;
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text,
              "Event [17]: Cannot Remove Dir \"D:\\Full\" - INVALID OFFSET - Check Folder Properties. (evt=145)");
}

TEST_F(WorkingFolderTest, DelDirLeavesAReadOnlyFileAndTheFoldersAboveIt)
{
    MakeFolder("D:\\t");
    MakeFolder("D:\\t\\s");
    MakeFolder("D:\\t\\u");
    MakeFolder("D:\\t\\u\\v");
    WriteWholeFile("D:\\t\\a.txt", "a");
    WriteWholeFile("D:\\t\\s\\b.txt", "b");
    WriteWholeFile("D:\\t\\s\\ro.txt", "kept as it was");
    WriteWholeFile("D:\\t\\u\\v\\c.txt", "c");
    ASSERT_TRUE(::SetFileAttributesA("D:\\t\\s\\ro.txt", FILE_ATTRIBUTE_READONLY));

    DelDir("D:\\t");
    EXPECT_FALSE(Exists("D:\\t\\a.txt"));
    EXPECT_FALSE(Exists("D:\\t\\s\\b.txt"));
    EXPECT_FALSE(Exists("D:\\t\\u"));
    EXPECT_EQ(ReadWholeFile("D:\\t\\s\\ro.txt"), "kept as it was");
    // (Wine shows every file with the archive bit.)
    EXPECT_EQ(::GetFileAttributesA("D:\\t\\s\\ro.txt") & ~FILE_ATTRIBUTE_ARCHIVE,
              static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    EXPECT_THAT(log->LinesStartingWith("Event"), testing::UnorderedElementsAre(
        "Event [17]: Cannot Remove Dir \"D:\\t\\s\" - INVALID OFFSET - Check Folder Properties. (evt=145)",
        "Event [17]: Cannot Remove Dir \"D:\\t\" - INVALID OFFSET - Check Folder Properties. (evt=145)"));
    ::SetFileAttributesA("D:\\t\\s\\ro.txt", FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WorkingFolderTest, DelDirOfAMissingFolderOnlyTraces)
{
    DelDir("D:\\missing");
    DelDir("D:\\x\\..");
    EXPECT_THAT(log->Lines(), ElementsAre(
        "[1] DelDir: \"D:\\missing\"",
        "[1.2] IsDots is False - \"D:\\missing\" to be processed",
        "[1.3] Path search mask = \"D:\\missing\\*.*\"",
        "[1.4] Cannot search on \"D:\\missing\"",
        "[1] DelDir: \"D:\\x\\..\"",
        "[1.1] IsDots - \"D:\\x\\..\" not processed"));
}

TEST_F(WorkingFolderTest, DelDirOfAnEmptyPathDeletesNothing)
{
    // An empty path would make the mask "\*.*": the root of the current drive.
    WriteWholeFile("D:\\sentinel.txt", "x");
    ASSERT_TRUE(::SetCurrentDirectoryA("D:\\"));
    DelDir("");
    EXPECT_TRUE(Exists("D:\\sentinel.txt"));
}

}  // namespace
