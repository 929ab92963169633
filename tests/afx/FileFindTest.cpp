/*
 * Tests CFileFind against a folder that SetUp fills with a subfolder "Sub" and a one-byte
 * "File.txt". List walks one listing and records, for each entry, its full path, its directory and
 * dots flags, and what FindNextFile answered on the call that stepped onto it. The tests compare
 * those records with the expected ones. Because the file system fixes no order for entries, the
 * full listing is compared unordered, and only the "further" flags are checked by position.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Fixture.h"
#include "afxfilefind.h"

namespace {

// One listed entry as the finder saw it; further is FindNextFile's answer on the call that moved
// onto this entry.
struct Entry {
    std::string path;
    bool directory;
    bool dots;
    bool further;
    bool operator==(const Entry& other) const
    {
        return path == other.path && directory == other.directory && dots == other.dots && further == other.further;
    }
};

// Lets gtest print an Entry in failure messages.
void PrintTo(const Entry& entry, std::ostream* out)
{
    *out << entry.path << (entry.directory ? " dir" : "") << (entry.dots ? " dots" : "")
         << (entry.further ? " further" : " last");
}

class FileFindTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder = TestFolder("filefind");
        ::CreateDirectoryA((folder + "\\Sub").c_str(), nullptr);
        WriteWholeFile(folder + "\\File.txt", "x");
    }
    // Every entry of a listing, in order, with what FindNextFile answered on it.
    std::vector<Entry> List(const std::string& mask, DWORD* lastError = nullptr)
    {
        std::vector<Entry> entries;
        CFileFind finder;
        if (!finder.FindFile(mask.c_str()))
            return entries;
        // Each FindNextFile steps onto the next entry before it is read, so the entry on which it
        // answers FALSE is still recorded before the loop ends.
        for (BOOL more = TRUE; more;) {
            more = finder.FindNextFile();
            // The error is read at once, before the getters below can change it.
            if (!more && lastError != nullptr)
                *lastError = ::GetLastError();
            entries.push_back({std::string(finder.GetFilePath()), finder.IsDirectory() != FALSE,
                               finder.IsDots() != FALSE, more != FALSE});
        }
        finder.Close();
        return entries;
    }

    std::string folder;
};

TEST_F(FileFindTest, FindNextFileAnswersWhetherAFurtherEntryFollows)
{
    DWORD lastError = 0;
    std::vector<Entry> entries = List(folder + "\\*.*", &lastError);
    // ".", "..", "Sub" and "File.txt".
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(lastError, static_cast<DWORD>(ERROR_NO_MORE_FILES));
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i].further, i + 1 < entries.size()) << i;
    // The flags were checked by position above; they are cleared so the unordered comparison
    // matches on the other fields only.
    for (Entry& entry : entries)
        entry.further = false;
    EXPECT_THAT(entries, testing::UnorderedElementsAre(Entry{folder + "\\.", true, true, false},
                                                       Entry{folder + "\\..", true, true, false},
                                                       Entry{folder + "\\Sub", true, false, false},
                                                       Entry{folder + "\\File.txt", false, false, false}));
}

TEST_F(FileFindTest, AOneEntryListingStandsOnItsEntryAndAnswersFalse)
{
    // A name mask in another case still finds the stored name, and its only entry answers FALSE.
    std::vector<Entry> entries = List(folder + "\\file.TXT");
    EXPECT_THAT(entries, testing::ElementsAre(Entry{folder + "\\File.txt", false, false, false}));
}

TEST_F(FileFindTest, EntryPathsAreFullPaths)
{
    // A doubled separator (a folder path that ends in one, with "\*.*" after
    // it) and a relative mask both give the folder's full path.
    EXPECT_THAT(List(folder + "\\\\File.txt"), testing::ElementsAre(Entry{folder + "\\File.txt", false, false, false}));
    // A relative mask resolves against the current folder; it is set back afterwards so later
    // tests do not depend on it.
    ASSERT_TRUE(::SetCurrentDirectoryA((folder + "\\Sub").c_str()));
    EXPECT_THAT(List("..\\File.txt"), testing::ElementsAre(Entry{folder + "\\File.txt", false, false, false}));
    ::SetCurrentDirectoryA("C:\\");
}

TEST_F(FileFindTest, TheListingGivesEachEntrysStoredNameAndLength)
{
    // 70000 bytes is more than 16 bits can hold, so the length must come through whole.
    WriteWholeFile(folder + "\\Big.bin", std::string(70000, 'b'));
    CFileFind finder;
    ASSERT_TRUE(finder.FindFile((folder + "\\big.BIN").c_str()));
    finder.FindNextFile();
    EXPECT_STREQ(finder.GetFileName(), "Big.bin");
    EXPECT_EQ(finder.GetLength(), 70000u);
}

TEST_F(FileFindTest, MissingFoldersAndNamesFindNothing)
{
    CFileFind finder;
    EXPECT_FALSE(finder.FindFile((folder + "\\missing\\*.*").c_str()));
    EXPECT_FALSE(finder.FindFile((folder + "\\none.txt").c_str()));
    // A finder whose FindFile failed answers FALSE to every query.
    EXPECT_FALSE(finder.FindNextFile());
    EXPECT_FALSE(finder.IsDirectory());
    EXPECT_FALSE(finder.IsDots());
}

}  // namespace
