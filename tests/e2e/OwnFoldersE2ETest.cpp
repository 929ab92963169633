// The program's working folders met through every spelling of a path: the
// "\\?\" and "\\.\" prefixes, another letter case of the drive or the names,
// slashes, "." and ".." parts, 8.3 short names, a path relative to the
// drive. Each spelling gets what the plain one gets: the working folder
// refused, or cleared of what a stopped run left when it is named with its
// trailing separator, and a folder that holds one walked with the working
// folder passed over. Each run is the real program; every entry below the
// three places arranged is compared before and after, byte for byte.
#include <algorithm>
#include <set>
#include "Names.h"
#include "ProgramTest.h"

using namespace e2e;

namespace {

// The test's own folder on C:, the place "T" of the tables (DAndTestFolder),
// whose AppData\Roaming is APPDATA for the runs, so that drive C:'s working
// folder lies in it. C:'s working folder at the root is that of the
// lower-case letter.
std::string TestRoot()
{
    static const std::string root = TestFolder("e2e-ownfolders");
    return root;
}

// The test's folder without its drive, for rows that spell the drive, and
// the same in its 8.3 short names.
std::string TestRootBelowDrive()
{
    return TestRoot().substr(2);
}

std::string ShortTestRootBelowDrive()
{
    char shortName[MAX_PATH] = "";
    ::GetShortPathNameA(TestRoot().c_str(), shortName, sizeof shortName);
    return std::string(shortName).substr(2);
}

std::string AppData()
{
    return TestRoot() + "\\AppData\\Roaming";
}

// Every entry of the three places, by its key and path below them.
DriveContent Everything()
{
    return DAndTestFolder(TestRoot());
}

// What users keep, and what runs that were ended in the middle of a job left
// (the names "s<n>.<n>"), in each place.
void Arrange()
{
    for (const char* folder : {"D:\\req", "D:\\req\\sub", "D:\\Shredder", "D:\\Shredder\\mine", "D:\\Shredder\\s1.1"})
        ::CreateDirectoryA(folder, nullptr);
    WriteWholeFile("D:\\req\\a.txt", "the user's a");
    WriteWholeFile("D:\\req\\sub\\b.txt", "the user's b");
    WriteWholeFile("D:\\Shredder\\mine\\u.txt", "the user's own, in the working folder");
    WriteWholeFile("D:\\Shredder\\s1.1\\s1.2", "left by a stopped run");

    std::string roaming = AppData();
    for (const std::string& folder : {TestRoot() + "\\AppData", roaming, roaming + "\\app", roaming + "\\Shredder",
                                      roaming + "\\Shredder\\mine"})
        ::CreateDirectoryA(folder.c_str(), nullptr);
    WriteWholeFile(roaming + "\\f.txt", "the user's f");
    WriteWholeFile(roaming + "\\app\\settings.ini", "an application's settings");
    WriteWholeFile(roaming + "\\Shredder\\mine\\u.txt", "the user's own, in C:'s working folder");
    WriteWholeFile(roaming + "\\Shredder\\s2.1", "left by an earlier version");

    for (const std::string& folder : {std::string(kCRoot), std::string(kCRoot) + "\\mine"})
        ::CreateDirectoryA(folder.c_str(), nullptr);
    WriteWholeFile(std::string(kCRoot) + "\\mine\\c.txt", "the user's own, in C:'s other working folder");
    WriteWholeFile(std::string(kCRoot) + "\\s3.1", "left by an earlier version");
}

struct SpellingCase {
    const char* name;
    std::string typed;           // "{T}" stands for the test's folder without its drive, "{t}" the same in
                                 // its short names
    std::set<std::string> gone;  // keys of Everything(), all below them included
    const char* box;             // the refusal's box, answered with OK; null for none
    DWORD status;
};

const char kRefused[] = "Shredder";
const std::set<std::string> kNothing;
// Each named with its trailing separator: what a stopped run left goes.
const std::set<std::string> kDLeftovers = {"D:\\Shredder\\s1.1"};
const std::set<std::string> kCLeftovers = {"C:\\Shredder\\s3.1"};
// The folder that holds the APPDATA working folder, walked by a job whose own
// working folder is that one (drive C: written so) or C:\Shredder (c:).
const std::set<std::string> kRoamingByC = {"T\\AppData\\Roaming\\f.txt", "T\\AppData\\Roaming\\app",
                                           "T\\AppData\\Roaming\\Shredder\\s2.1"};
const std::set<std::string> kRoamingByLowerC = {"T\\AppData\\Roaming\\f.txt", "T\\AppData\\Roaming\\app",
                                                "C:\\Shredder\\s3.1"};

std::vector<SpellingCase> Spellings()
{
    return {
        // D:'s working folder, and a folder inside it: refused.
        {"TheWorkingFolder", "D:\\Shredder", kNothing, kRefused, 1},
        {"TheWorkingFolderBehindThePrefix", "\\\\?\\D:\\Shredder", kNothing, kRefused, 1},
        {"TheWorkingFolderBehindTheDevicePrefix", "\\\\.\\D:\\Shredder", kNothing, kRefused, 1},
        {"TheWorkingFolderInOtherCase", "d:\\SHREDDER", kNothing, kRefused, 1},
        {"TheWorkingFolderWithASlash", "D:/Shredder", kNothing, kRefused, 1},
        {"TheWorkingFolderThroughDotDot", "D:\\req\\..\\Shredder", kNothing, kRefused, 1},
        {"TheWorkingFolderThroughDotDotBehindTheDevicePrefix", "\\\\.\\D:\\req\\sub\\..\\..\\Shredder", kNothing,
         kRefused, 1},
        {"TheWorkingFolderRelativeToTheDrive", "D:Shredder", kNothing, kRefused, 1},
        {"AFolderInsideBehindThePrefix", "\\\\?\\D:\\Shredder\\mine", kNothing, kRefused, 1},
        {"AFolderInsideBehindTheDevicePrefixInOtherCase", "\\\\.\\d:\\shredder\\MINE\\", kNothing, kRefused, 1},
        // With its trailing separator: cleared of what a stopped run left; the
        // user's folder stays, and counts as left.
        {"TheWorkingFolderWithItsBackslash", "D:\\Shredder\\", kDLeftovers, nullptr, 1},
        {"TheWorkingFolderWithItsBackslashBehindThePrefix", "\\\\?\\D:\\Shredder\\", kDLeftovers, nullptr, 1},
        {"TheWorkingFolderWithItsBackslashBehindTheDevicePrefix", "\\\\.\\D:\\Shredder\\", kDLeftovers, nullptr, 1},
        {"TheWorkingFolderWithItsBackslashInOtherCase", "d:\\shredder\\", kDLeftovers, nullptr, 1},
        {"TheWorkingFolderWithASlashAfterIt", "D:/Shredder/", kDLeftovers, nullptr, 1},
        {"TheWorkingFolderWithTwoBackslashes", "D:\\Shredder\\\\", kDLeftovers, nullptr, 1},
        {"TheWorkingFolderWithItsBackslashThroughDotDot", "D:\\req\\..\\Shredder\\", kDLeftovers, nullptr, 1},
        // The folder that holds C:'s working folder in APPDATA, and the one
        // above it: walked, the working folder passed over and left as it is.
        {"TheFolderThatHoldsTheAppDataWorkingFolder", "C:{T}\\AppData\\Roaming", kRoamingByC, nullptr, 1},
        {"TheFolderThatHoldsItBehindThePrefix", "\\\\?\\C:{T}\\AppData\\Roaming", kRoamingByC, nullptr, 1},
        {"TheFolderThatHoldsItBehindTheDevicePrefix", "\\\\.\\C:{T}\\AppData\\Roaming", kRoamingByC, nullptr, 1},
        {"TheFolderAboveItBehindThePrefix", "\\\\?\\C:{T}\\AppData", kRoamingByC, nullptr, 1},
        {"TheFolderThatHoldsItThroughShortNames", "\\\\?\\C:{t}\\AppData\\Roaming", kRoamingByC, nullptr, 1},
        {"TheFolderThatHoldsItWithALowerCaseDrive", "c:{T}\\AppData\\Roaming", kRoamingByLowerC, nullptr, 1},
        {"TheFolderThatHoldsItWithALowerCaseDriveBehindThePrefix", "\\\\?\\c:{T}\\appdata\\ROAMING",
         kRoamingByLowerC, nullptr, 1},
        // C:'s two working folders: the one in APPDATA, refused however it is
        // written, and the lower-case letter's at the root, refused, or
        // cleared when named with its trailing separator.
        {"TheAppDataWorkingFolder", "C:{T}\\AppData\\Roaming\\Shredder", kNothing, kRefused, 1},
        {"TheAppDataWorkingFolderBehindThePrefix", "\\\\?\\C:{T}\\AppData\\Roaming\\Shredder", kNothing, kRefused,
         1},
        {"TheAppDataWorkingFolderThroughShortNames", "C:{t}\\AppData\\Roaming\\Shredder", kNothing, kRefused, 1},
        {"TheAppDataWorkingFolderWithALowerCaseDrive", "c:{T}\\appdata\\roaming\\SHREDDER", kNothing, kRefused, 1},
        {"TheAppDataWorkingFolderWithItsBackslash", "C:{T}\\AppData\\Roaming\\Shredder\\", kNothing, kRefused, 1},
        {"TheRootWorkingFolderOfC", "C:\\Shredder", kNothing, kRefused, 1},
        {"TheRootWorkingFolderOfCBehindThePrefixInLowerCase", "\\\\?\\c:\\shredder", kNothing, kRefused, 1},
        {"TheRootWorkingFolderOfCWithItsBackslash", "C:\\Shredder\\", kCLeftovers, nullptr, 1},
        {"TheRootWorkingFolderOfCWithItsBackslashBehindTheDevicePrefix", "\\\\.\\C:\\SHREDDER\\", kCLeftovers,
         nullptr, 1},
    };
}

void PrintTo(const SpellingCase& c, std::ostream* out)
{
    *out << c.name;
}

// D: and the test's folder on C: emptied and arranged, and APPDATA of the
// runs in that folder.
class OwnFoldersTest : public CFolderTest {
protected:
    OwnFoldersTest() : CFolderTest(TestRoot()) {}
    void SetUp() override
    {
        CFolderTest::SetUp();
        ::SetEnvironmentVariableA("APPDATA", AppData().c_str());
    }
};

class OwnFolderSpellingsTest : public OwnFoldersTest, public testing::WithParamInterface<SpellingCase> {};

TEST_P(OwnFolderSpellingsTest, EverySpellingGetsWhatThePlainSpellingGets)
{
    const SpellingCase& c = GetParam();
    Arrange();
    DriveContent before = Everything();
    for (const char* arranged : {"D:\\Shredder\\s1.1\\s1.2", "T\\AppData\\Roaming\\Shredder\\mine\\u.txt",
                                 "C:\\Shredder\\mine\\c.txt"})
        ASSERT_EQ(before.count(arranged), 1u) << arranged;

    std::string shortRoot = ShortTestRootBelowDrive();
    ASSERT_NE(shortRoot, TestRootBelowDrive());
    Vantrel program(Replaced(Replaced(c.typed, "{T}", TestRootBelowDrive()), "{t}", shortRoot));
    ASSERT_NE(program.MainWindow(), nullptr);
    EXPECT_EQ(RunToItsEnd(program, c.box), c.status);

    DriveContent expected = Without(before, c.gone);
    EXPECT_EQ(Differences(expected, Everything()), "");
}

INSTANTIATE_TEST_SUITE_P(OwnFolders, OwnFolderSpellingsTest, testing::ValuesIn(Spellings()),
                         [](const testing::TestParamInfo<SpellingCase>& info) { return info.param.name; });

// A folder job on C: works in the APPDATA working folder while a second run
// walks the folder above it, typed with a lower-case c:, whose own working
// folder is C:\Shredder: the second passes over the first's working folder
// and its job's folder there, and both end by themselves, the first with its
// folder shredded.
TEST_F(OwnFoldersTest, ASecondRunWalkingAboveTheFirstsWorkingFolderLeavesItsJobAlone)
{
    Arrange();
    RemoveTreeFromLinux(kCRoot);
    std::string big = TestRoot() + "\\big";
    ::CreateDirectoryA(big.c_str(), nullptr);
    for (int i = 0; i < 750; ++i)
        WriteWholeFile(big + "\\f" + std::to_string(i) + ".txt", std::string(3000, 'x'));
    WriteDword(kSettingsKey, "OverWrites", 3);
    std::string working = AppData() + "\\Shredder";
    DriveContent before = ContentBelow(working);

    Vantrel first(big);
    ASSERT_NE(first.MainWindow(), nullptr);
    // Under way: a job folder of its own, with a mirror folder in it.
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const std::string& name : FilesIn(working))
                if (name != "mine" && name != "s2.1" && !FilesIn(working + "\\" + name).empty())
                    return true;
            return false;
        },
        60000));
    Vantrel second("c:" + TestRootBelowDrive() + "\\AppData");
    ASSERT_NE(second.MainWindow(), nullptr);
    EXPECT_EQ(RunToItsEnd(second, nullptr), 1u);
    // The first was still at work all along.
    EXPECT_EQ(first.WaitForExit(0), static_cast<DWORD>(STILL_ACTIVE))
        << "the folder job ended too soon to meet the second";
    EXPECT_EQ(RunToItsEnd(first, nullptr, 120000), 0u);

    EXPECT_FALSE(Exists(big));
    // The second shredded what the folder held but the working folder, and
    // left that as it found it, but for what an earlier version left there,
    // which the first cleared as it started.
    EXPECT_THAT(FilesIn(AppData()), testing::ElementsAre("Shredder"));
    before.erase("s2.1");
    EXPECT_EQ(Differences(before, ContentBelow(working)), "");
    EXPECT_FALSE(Exists(kCRoot));
}

}  // namespace
