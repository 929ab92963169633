/*
 * Checks the folder-listing helpers on drive D: under the DriveLogTest fixture, whose log captures
 * their trace lines. GetFileLength gives a 64-bit length, or -1 for a missing file or null.
 * FindCloseChecked reports a failed close as an event. ClassifyEntry returns 0 for dots, 1 for a
 * file and 2 for a folder, and writes the full path for the last two. ListEntries gives one
 * folder's entries without the dots and can pass over entries through a predicate. GetDirSize sums
 * file lengths at every depth. Many checks compare exact trace text, so changing a trace string
 * breaks them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include "DriveLogTest.h"
#include "EventLog.h"
#include "Fixture.h"
#include "FolderListing.h"
#include "afxfilefind.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using FolderListingTest = DriveLogTest;

TEST_F(FolderListingTest, FileLengthIs64BitAndMinusOneWhenMissing)
{
    WriteWholeFile("D:\\empty.txt", "");
    HANDLE big = ::CreateFileA("D:\\big.bin", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(big, INVALID_HANDLE_VALUE);
    LARGE_INTEGER end;
    // 5368709120 is 5 × 2^30, above 32 bits, so a length kept in 32 bits would come out wrong.
    end.QuadPart = 5368709120LL;
    ASSERT_TRUE(::SetFilePointerEx(big, end, nullptr, FILE_BEGIN));
    ASSERT_TRUE(::SetEndOfFile(big));
    ::CloseHandle(big);

    EXPECT_EQ(GetFileLength("D:\\missing.txt"), -1);
    EXPECT_EQ(GetFileLength("D:\\empty.txt"), 0);
    EXPECT_EQ(GetFileLength("D:\\big.bin"), 5368709120LL);
    EXPECT_EQ(GetFileLength(nullptr), -1);
    // Only existing files trace a length; the missing file and null leave no line.
    EXPECT_THAT(log->Lines(), ElementsAre("[3.1] Length = 0", "[3.1] Length = 5368709120"));
}

TEST_F(FolderListingTest, FindCloseCheckedReportsAFailedClose)
{
    WriteWholeFile("D:\\x.txt", "x");
    WIN32_FIND_DATAA found;
    HANDLE find = ::FindFirstFileA("D:\\x.txt", &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(FindCloseChecked(find));
    EXPECT_THAT(log->Lines(), IsEmpty());

    // Closing INVALID_HANDLE_VALUE fails with error 6, ERROR_INVALID_HANDLE, and the event line
    // carries the code and the system text.
    EXPECT_FALSE(FindCloseChecked(INVALID_HANDLE_VALUE));
    EXPECT_THAT(log->Lines(), ElementsAre("Event [10]: FindClose: (err =6) The handle is invalid."));
}

TEST_F(FolderListingTest, ClassifyEntryNamesFilesAndFoldersAndSkipsDots)
{
    MakeFolder("D:\\c");
    MakeFolder("D:\\c\\Sub");
    WriteWholeFile("D:\\c\\File.TXT", "x");
    CFileFind finder;
    ASSERT_TRUE(finder.FindFile("D:\\c\\*.*"));
    std::vector<std::pair<int, std::string>> seen;
    // FindNextFile is called before each classification, so the last entry, fetched when it
    // returns FALSE, is still classified; the four entries are ".", "..", File.TXT and Sub.
    for (BOOL more = TRUE; more;) {
        more = finder.FindNextFile();
        // The buffer starts as "untouched", showing that ClassifyEntry writes nothing for the
        // dots.
        char out[260] = "untouched";
        int kind = ClassifyEntry(finder, out);
        seen.emplace_back(kind, out);
    }
    EXPECT_THAT(seen, testing::UnorderedElementsAre(std::make_pair(0, std::string("untouched")),
                                                   std::make_pair(0, std::string("untouched")),
                                                   std::make_pair(1, std::string("D:\\c\\File.TXT")),
                                                   std::make_pair(2, std::string("D:\\c\\Sub"))));
    EXPECT_THAT(log->Lines(), testing::UnorderedElementsAre("[2.1] sub File = \"D:\\c\\File.TXT\"",
                                                            "[2.2] sub Dir = \"D:\\c\\Sub\""));
}

TEST_F(FolderListingTest, EntriesWhosePathIsTooLongAreLeftOut)
{
    // The folder's path fits, its entry's does not: no 260-byte path can name it.
    const std::string folder = "D:\\" + std::string(240, 'f');
    // The folder path is 3 + 240 = 243 characters, and with a backslash and 30 more the entry's
    // path is 274, over 260.
    LongPathFile file(folder, std::string(30, 'n'));
    ASSERT_TRUE(file.Made());
    EXPECT_THAT(ListEntries(folder.c_str()), IsEmpty());
    EXPECT_EQ(GetDirSize(folder.c_str()), 0);
    // The two calls together leave two such lines.
    EXPECT_EQ(log->LinesStartingWith("[2.3] sub entry path too long - ").size(), 2u);
}

TEST_F(FolderListingTest, ListEntriesGivesEveryEntryButTheDotsFromOneListing)
{
    MakeFolder("D:\\only-dots");
    EXPECT_THAT(ListEntries("D:\\only-dots"), IsEmpty());
    // Even an empty folder traces its mask and the end-of-listing code 18, ERROR_NO_MORE_FILES.
    EXPECT_THAT(log->Lines(), ElementsAre(
        "[6] Path search mask = \"D:\\only-dots\\*.*\"",
        "[6.2] Info: Cannot find next file \"D:\\only-dots\" - There are no more files. (err =18)"));

    // The earlier lines are kept so that only this call's lines are compared.
    std::vector<std::string> before = log->Lines();
    EXPECT_THAT(ListEntries("D:\\Missing"), IsEmpty());
    std::vector<std::string> lines = log->Lines();
    EXPECT_THAT(std::vector<std::string>(lines.begin() + static_cast<long>(before.size()), lines.end()),
                ElementsAre("[6] Path search mask = \"D:\\Missing\\*.*\"", "[6.1] Cannot search on \"D:\\Missing\""));

    MakeFolder("D:\\w");
    MakeFolder("D:\\w\\Sub");
    WriteWholeFile("D:\\w\\A.txt", "a");
    WriteWholeFile("D:\\w\\b.txt", std::string(70000, 'b'));
    // Kind, path, stored name and length, in the order of a listing.
    auto described = [](const std::vector<ListedEntry>& entries) {
        std::vector<std::string> out;
        for (const ListedEntry& entry : entries)
            out.push_back(std::to_string(entry.kind) + " " + entry.path + " " + entry.name +
                          (entry.kind == EntryFile ? " " + std::to_string(entry.length) : ""));
        return out;
    };
    // The folder as the file system spells it, whatever the request's spelling.
    EXPECT_THAT(described(ListEntries("D:\\W")),
                testing::UnorderedElementsAre("1 D:\\w\\A.txt A.txt 1", "1 D:\\w\\b.txt b.txt 70000",
                                              "2 D:\\w\\Sub Sub"));

    // Entries passed over are as if not there, the listing's last one too.
    for (std::string left : {"D:\\w\\A.txt", "D:\\w\\b.txt", "D:\\w\\Sub"}) {
        // The predicate returns true for entries to pass over, so each round keeps exactly one
        // entry, whichever position it holds in the listing.
        std::vector<ListedEntry> entries = ListEntries("D:\\w", [&left](const char* entry) { return entry != left; });
        ASSERT_EQ(entries.size(), 1u) << left;
        EXPECT_EQ(entries[0].path, left);
    }
    EXPECT_THAT(ListEntries("D:\\w", [](const char*) { return true; }), IsEmpty());
}

TEST_F(FolderListingTest, AnEmptyFolderPathSearchesNothing)
{
    // An empty path would make the mask "\*.*", the root of the current drive.
    WriteWholeFile("D:\\sentinel.txt", "x");
    ASSERT_TRUE(::SetCurrentDirectoryA("D:\\"));
    EXPECT_THAT(ListEntries(""), IsEmpty());
    EXPECT_EQ(GetDirSize(""), 0);
    EXPECT_THAT(log->LinesStartingWith("[2."), IsEmpty());
    ::SetCurrentDirectoryA("C:\\");
}

TEST_F(FolderListingTest, DirSizeSumsEveryDepth)
{
    MakeFolder("D:\\t");
    MakeFolder("D:\\t\\a");
    MakeFolder("D:\\t\\a\\b");
    MakeFolder("D:\\t\\empty");
    WriteWholeFile("D:\\t\\one.txt", std::string(10, 'x'));
    WriteWholeFile("D:\\t\\a\\two.txt", std::string(200, 'x'));
    WriteWholeFile("D:\\t\\a\\b\\three.txt", std::string(3000, 'x'));
    WriteWholeFile("D:\\t\\a\\b\\zero.txt", "");
    // 10 + 200 + 3000 + 0 = 3210; the empty folder and the empty file add nothing, and the
    // subfolder b alone gives 3000.
    EXPECT_EQ(GetDirSize("D:\\t"), 3210);
    EXPECT_EQ(GetDirSize("D:\\t\\a\\b"), 3000);
    EXPECT_EQ(GetDirSize("D:\\missing"), 0);
}

TEST_F(FolderListingTest, DirSizeTraces)
{
    MakeFolder("D:\\One");
    WriteWholeFile("D:\\One\\Only.txt", "12345");
    // The request spells "one", but the trace shows "One", as the file system spells it.
    EXPECT_EQ(GetDirSize("D:\\one"), 5);
    // A path ending in "." counts as dots: it traces [1.1] and returns 0 without searching.
    EXPECT_EQ(GetDirSize("D:\\one\\."), 0);
    // A missing folder returns 0 after tracing that it cannot be searched.
    EXPECT_EQ(GetDirSize("D:\\none"), 0);
    EXPECT_THAT(log->Lines(), ElementsAre(
        "[1] GetDirSize: \"D:\\One\"",
        "[1.2] IsDots is False - \"D:\\One\" to be processed",
        "[1.3] Path search mask = \"D:\\One\\*.*\"",
        "[2.1] sub File = \"D:\\One\\Only.txt\"",
        "[3.1] Length = 5",
        "[1] GetDirSize: \"D:\\one\\.\"",
        "[1.1] IsDots - \"D:\\one\\.\" not processed",
        "[1] GetDirSize: \"D:\\none\"",
        "[1.2] IsDots is False - \"D:\\none\" to be processed",
        "[1.3] Path search mask = \"D:\\none\\*.*\"",
        "[1.4] Cannot search on \"D:\\none\""));
}

}  // namespace
