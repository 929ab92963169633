/*
 * Checks the guard against shredding Quellnook folders. isQuellnookName matches a name ignoring
 * spaces and letter case, and isInQuellnook looks at the folders enclosing a path as the system
 * resolves them. isQuellnook, run on a worker thread, checks the item itself and searches below
 * it, showing a box when it refuses. The QuellnookTest fixture empties D:, answers the Quellnook
 * box with IDOK and captures the event log; afterwards it requires QuellnookDepth to be back at 0
 * and no other box to have appeared. The last test drives ShredFile and ShredFolder through many
 * spellings and checks that the protected contents survive.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include "Boxes.h"
#include "EventLog.h"
#include "Fixture.h"
#include "FileJob.h"
#include "FolderShred.h"
#include "WorkingFolder.h"
#include "Quellnook.h"
#include "VantrelDlg.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

TEST(QuellnookNameTest, BlanksAndLetterCaseAside)
{
    // Spaces anywhere and letter case are ignored, but a tab, an extra or missing character, an
    // extension or a repeat makes another name.
    const struct {
        const char* name;
        bool protectedName;
    } cases[] = {
        {"Quellnook", true}, {"QUELLNOOK", true}, {"quellnook", true}, {"Quell Nook", true},
        {"  Quellnook ", true}, {" q u e l l n o o k ", true},
        {"Quellnook2", false}, {"Quellnook.old", false}, {"Quell\tnook", false}, {"Quelnook", false},
        {"", false}, {"QuellnookQuellnookQuellnook", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isQuellnookName(c.name), c.protectedName) << '"' << c.name << '"';
    // A name far longer than any buffer is just another name.
    EXPECT_FALSE(isQuellnookName(std::string(5000, 'Q').c_str()));
    // A null name is not protected.
    EXPECT_FALSE(isQuellnookName(nullptr));
}

TEST(QuellnookEnclosingTest, OnlyTheEnclosingFoldersAreCompared)
{
    // Only the folders above the item count, and a trailing backslash makes the last component one
    // of them. A name with an extension or with a drive-like suffix does not match.
    const struct {
        const char* path;
        bool inside;
    } cases[] = {
        {"C:\\Quellnook\\a.txt", true},
        {"C:\\x\\quell nook\\y\\b.txt", true},
        {"\\\\server\\Quellnook\\a.txt", true},
        {"C:\\x\\Quellnook", false},           // the item's own name is not compared
        {"C:\\x\\Quellnook\\", true},          // with a trailing backslash it is a folder of the path
        {"C:\\Quellnook.old\\a.txt", false},   // compared with its extension
        {"Quellnook:\\a.txt", false},
        {"C:\\x\\y\\a.txt", false},
        {"a.txt", false},
        // Windows takes the slash as a separator too.
        {"C:/x/Quellnook/a.txt", true},
        {"C:\\x/QUELLNOOK\\a.txt", true},
        // The folders the system resolves the path to.
        {"C:\\Quellnook\\sub\\..\\a.txt", true},
        {"C:\\x\\Quellnook\\..\\a.txt", true},  // as written it passes through one
    };
    for (const auto& c : cases)
        EXPECT_EQ(isInQuellnook(c.path), c.inside) << c.path;
}

TEST(QuellnookEnclosingTest, ARelativePathIsComparedAsTheSystemResolvesIt)
{
    // The result for a relative path depends on the current directory, which is moved into a
    // Quellnook folder under the test folder.
    std::string top = TestFolder("quellnook-relative");
    std::string guarded = top + "\\Quellnook";
    ASSERT_TRUE(::CreateDirectoryA(guarded.c_str(), nullptr));
    char saved[MAX_PATH];
    ::GetCurrentDirectoryA(sizeof saved, saved);
    ASSERT_TRUE(::SetCurrentDirectoryA(guarded.c_str()));
    EXPECT_TRUE(isInQuellnook("a.txt"));
    EXPECT_TRUE(isInQuellnook(".\\sub\\a.txt"));
    ::SetCurrentDirectoryA(saved);
    // Back in the saved directory, the same relative name resolves outside the protected folder.
    EXPECT_FALSE(isInQuellnook("a.txt"));
}

// D: is this program's own drive (tests/CMakeLists.txt maps it).
class QuellnookTest : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureMainDialog();
        ASSERT_TRUE(EmptyTestDrive("D:")) << "D: is no drive of the test rig's: nothing is touched";
        // Reset here and checked in TearDown, so a test that leaves the depth raised fails.
        QuellnookDepth = 0;
        // Every box titled Quellnook is answered with IDOK; TearDown fails the test if any other
        // box appeared.
        boxes.Answer("Quellnook", IDOK);
        log.reset(new EventLogCapture(TestFolder("quellnook-log")));
    }
    void TearDown() override
    {
        log.reset();
        EXPECT_EQ(QuellnookDepth, 0);
        std::vector<SeenBox> unexpected = boxes.Unexpected();
        EXPECT_TRUE(unexpected.empty()) << unexpected.front().title << ": " << unexpected.front().text;
    }
    static void MakeFolders(const std::vector<std::string>& folders)
    {
        for (const std::string& folder : folders)
            ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr)) << folder;
    }
    // isQuellnook on a worker thread, as a job calls it.
    bool Test(const char* path)
    {
        bool result = false;
        // result is read only after RunOnWorker returns.
        RunOnWorker([&] { result = isQuellnook(path); });
        return result;
    }
    // The texts of every box shown so far, in order.
    std::vector<std::string> Texts()
    {
        std::vector<std::string> texts;
        for (const SeenBox& box : boxes.Seen())
            texts.push_back(box.text);
        return texts;
    }

    BoxAnswerer boxes;
    std::unique_ptr<EventLogCapture> log;
};

TEST_F(QuellnookTest, AProtectedFolderItselfIsNamedByItsNameWithoutExtension)
{
    // The folder itself is protected when its name without the extension matches, so Quellnook.old
    // is refused here although isInQuellnook does not match it.
    MakeFolders({"D:\\Quellnook.old", "D:\\Quell Nook"});
    EXPECT_TRUE(Test("D:\\Quellnook.old"));
    EXPECT_TRUE(Test("D:\\quell nook"));
    EXPECT_THAT(Texts(), ElementsAre(
        "The item, D:\\Quellnook.old, cannot be shredded because it is a Quellnook folder. "
        "To shred this item, rename the Quellnook folder.",
        "The item, D:\\quell nook, cannot be shredded because it is a Quellnook folder. "
        "To shred this item, rename the Quellnook folder."));
}

TEST_F(QuellnookTest, OneBoxForTheFirstProtectedFolderBelow)
{
    // Two protected folders lie below D:\top. The search stops at the first it reaches, under a\b,
    // so only one box appears.
    MakeFolders({"D:\\top", "D:\\top\\a", "D:\\top\\a\\b", "D:\\top\\a\\b\\Quellnook", "D:\\top\\z",
                 "D:\\top\\z\\QUELLNOOK"});
    EXPECT_TRUE(Test("D:\\top"));
    EXPECT_THAT(Texts(), ElementsAre(
        "The item, D:\\top, cannot be shredded because it contains a Quellnook folder."
        "To shred this item, move the Quellnook folder."));
    // The [4] lines trace the search: top, a, b, then the protected folder, and nothing after it,
    // so z is never visited.
    EXPECT_THAT(log->LinesStartingWith("[4] isQuellnook"), ElementsAre(
        "[4] isQuellnook: \"D:\\top\"", "[4] isQuellnook: \"D:\\top\\a\"", "[4] isQuellnook: \"D:\\top\\a\\b\"",
        "[4] isQuellnook: \"D:\\top\\a\\b\\Quellnook\""));
    // The current-folder text is left showing the name of the protected folder that was found.
    char shown[64] = "";
    ::GetDlgItemTextA(theDlg.m_hWnd, IDC_CURRENT_FOLDER, shown, sizeof shown);
    EXPECT_STREQ(shown, "Quellnook");
}

TEST_F(QuellnookTest, FilesAndOrdinaryTreesAreNotProtected)
{
    // A file named Quellnook and a folder named Quellnook2 are not protected.
    MakeFolders({"D:\\top", "D:\\top\\a", "D:\\top\\a\\b", "D:\\top\\c", "D:\\top\\Quellnook2"});
    WriteWholeFile("D:\\top\\Quellnook", "a file, not a folder");
    WriteWholeFile("D:\\top\\a\\b\\x.txt", "x");
    EXPECT_FALSE(Test("D:\\top"));
    EXPECT_THAT(boxes.Seen(), IsEmpty());
    // This tree logs five [4] lines, and the [6] line shows the search mask used for top.
    EXPECT_EQ(log->LinesStartingWith("[4] isQuellnook").size(), 5u);
    EXPECT_THAT(log->LinesStartingWith("[6] "), testing::Contains("[6] Path search mask = \"D:\\top\\*.*\""));
}

TEST_F(QuellnookTest, AFolderThatCannotBeListedHoldsNothingProtected)
{
    // A missing folder cannot be searched: it is logged at [6.1], left in the current-folder text,
    // and reported as not protected.
    EXPECT_FALSE(Test("D:\\missing"));
    EXPECT_THAT(log->Lines(), testing::Contains("[6.1] Cannot search on \"D:\\missing\""));
    char shown[64] = "";
    ::GetDlgItemTextA(theDlg.m_hWnd, IDC_CURRENT_FOLDER, shown, sizeof shown);
    EXPECT_STREQ(shown, "D:\\missing");
    // A path ending in .. is skipped by IsDots and is also reported as not protected.
    EXPECT_FALSE(Test("D:\\top\\.."));
    EXPECT_THAT(log->Lines(), testing::Contains("[4.1] IsDots - \"D:\\top\\..\" not processed"));
    EXPECT_THAT(boxes.Seen(), IsEmpty());
}

// Every spelling of the protected folder that the system takes for it: the
// file job on a file inside, the folder job on a subfolder and on the folder
// itself are each refused, and what the folder holds stays. A spelling whose
// trailing dots or blanks the system drops is no exact path: not found.
TEST_F(QuellnookTest, EverySpellingOfAProtectedFolderIsRefused)
{
    MakeFolders({"D:\\Quellnook", "D:\\x"});
    char shortName[MAX_PATH] = "";
    // The short name must differ from the long one for the short spellings to test anything.
    ASSERT_GT(::GetShortPathNameA("D:\\Quellnook", shortName, sizeof shortName), 0u);
    ASSERT_STRNE(shortName, "D:\\Quellnook");
    // shortName + 3 skips the "D:\" before the bare short name, so it can follow x\...
    const std::string spellings[] = {
        shortName, "\\\\?\\" + std::string(shortName), "D:\\QUELLNOOK", "d:/quellnook", "D:\\Quellnook.",
        "D:\\Quellnook ", "D:\\Quellnook. .", "D:\\x\\..\\Quellnook", "\\\\?\\D:\\Quellnook",
        "D:\\x\\..\\" + std::string(shortName + 3), "\\\\.\\" + std::string(shortName), "\\\\.\\d:\\X\\..\\quellnook",
    };
    for (const std::string& spelling : spellings) {
        // The system drops a trailing dot or blank, so such a path is not exact: the job logs it
        // as not found instead of showing a box.
        bool dropped = spelling.back() == '.' || spelling.back() == ' ';
        // Each spelling is tried as a file inside, as a subfolder and as the folder itself.
        for (const std::string& item : {spelling + "\\a.txt", spelling + "\\sub", spelling}) {
            ::CreateDirectoryA("D:\\Quellnook", nullptr);
            ::CreateDirectoryA("D:\\Quellnook\\sub", nullptr);
            // The contents are rewritten before each try, so a shred that got through shows as
            // changed content.
            WriteWholeFile("D:\\Quellnook\\a.txt", "keep a");
            WriteWholeFile("D:\\Quellnook\\sub\\b.txt", "keep b");
            size_t seen = boxes.Seen().size();
            RunOnWorker([&] {
                // Only the file item goes to ShredFile; the subfolder and the folder go to
                // ShredFolder.
                if (item == spelling + "\\a.txt")
                    ShredFile(item.c_str());
                else
                    ShredFolder(item.c_str());
            });
            // Each item that is not dropped must raise exactly one refusal box.
            EXPECT_EQ(boxes.Seen().size(), seen + (dropped ? 0 : 1)) << item;
            if (dropped) {
                EXPECT_EQ(log->Lines().back(), "Error: \"" + item + "\" not found.");
            }
            EXPECT_EQ(ReadWholeFile("D:\\Quellnook\\a.txt"), "keep a") << item;
            EXPECT_EQ(ReadWholeFile("D:\\Quellnook\\sub\\b.txt"), "keep b") << item;
        }
    }
}

}  // namespace
