// Items reached through symbolic links and on a volume mounted in a folder,
// as users and installers make them: the protected-folder guard and the
// working folders go by where an item truly lies. D: is a file system of its
// own, and so is C:\mnt, mounted in a folder of drive C:. Each run is the real
// program; every entry of the places arranged is compared before and after,
// byte for byte, so that no copy of what a job shreds stays anywhere.
#include <set>
#include "ProgramTest.h"

using namespace e2e;

namespace {

const char kMounted[] = "C:\\mnt";

std::string TestRoot()
{
    static const std::string root = TestFolder("e2e-truepaths");
    return root;
}

// The short name of a path (8.3 names), as the system gives it.
std::string ShortName(const std::string& path)
{
    char shortName[MAX_PATH] = "";
    ::GetShortPathNameA(path.c_str(), shortName, sizeof shortName);
    return shortName;
}

// The APPDATA folder of the runs but where a case names another.
std::string AppData()
{
    return TestRoot() + "\\AppData\\Roaming";
}

// Every entry of the places a run may reach, by a key for the place ("D:",
// "T" the test's folder on C:, "M" the mounted volume, and C:'s working folder
// at the root) and the path below it. A link is an entry, not followed.
DriveContent Everything()
{
    DriveContent all = DAndTestFolder(TestRoot());
    AddContentBelow(all, "M", kMounted);
    return all;
}

void MakeFolders(const std::vector<std::string>& folders)
{
    for (const std::string& folder : folders)
        ::CreateDirectoryA(folder.c_str(), nullptr);
}

// A working folder's content: the user's own folder, and what a run ended in
// the middle of a job left.
void MakeWorkingFolder(const std::string& working)
{
    MakeFolders({working, working + "\\mine", working + "\\s1.1"});
    WriteWholeFile(working + "\\mine\\u.txt", "the user's own, in " + working);
    WriteWholeFile(working + "\\s1.1\\s1.2", "left by a stopped run in " + working);
}

// A protected folder with what it holds, links into it from C: and D:;
// files and folders on D: and on the mounted volume, and links to them;
// working folders in each place; and APPDATA folders of every kind.
void Arrange()
{
    const std::string t = TestRoot();
    const std::string m = kMounted;
    MakeFolders({t + "\\qt", t + "\\qt\\Quellnook", t + "\\qt\\Quellnook\\in", t + "\\qt\\Quellnook\\in\\deep"});
    WriteWholeFile(t + "\\qt\\Quellnook\\secret.txt", "protected secret");
    WriteWholeFile(t + "\\qt\\Quellnook\\old-log.txt", "a protected log");
    WriteWholeFile(t + "\\qt\\Quellnook\\in\\d2.txt", "protected d2");
    WriteWholeFile(t + "\\qt\\Quellnook\\in\\deep\\f.txt", "protected f");

    MakeFolders({"D:\\t", "D:\\t\\w", "D:\\t\\w\\sub", "D:\\t\\ad", "D:\\t\\ad\\Shredder", "D:\\t\\ad\\Shredder\\s9.1"});
    WriteWholeFile("D:\\t\\w\\x.txt", "on D:, reached through a link");
    WriteWholeFile("D:\\t\\w\\sub\\y.txt", "on D:, deeper");
    WriteWholeFile("D:\\t\\ad\\Shredder\\s9.1\\s9.2", "left in the working folder of an APPDATA on D:");
    MakeWorkingFolder("D:\\Shredder");

    MakeFolders({m + "\\w", m + "\\w\\sub", m + "\\w2", m + "\\ad", m + "\\ad\\Shredder", m + "\\ad\\Shredder\\s9.1"});
    WriteWholeFile(m + "\\w\\x.txt", "on the mounted volume");
    WriteWholeFile(m + "\\w\\sub\\y.txt", "on the mounted volume, deeper");
    WriteWholeFile(m + "\\w2\\x.txt", "on the mounted volume, reached through two links");
    WriteWholeFile(m + "\\ad\\Shredder\\s9.1\\s9.2", "left in the working folder of an APPDATA on the volume");
    MakeWorkingFolder(m + "\\Shredder");

    MakeFolders({t + "\\cdir", t + "\\cdir\\sub", t + "\\dcw", t + "\\dcw\\cw", t + "\\roaming", t + "\\roaming\\Shredder",
                 t + "\\roaming\\Shredder\\s9.1", t + "\\AppData", AppData(), AppData() + "\\app"});
    WriteWholeFile(t + "\\c.txt", "on C:");
    WriteWholeFile(t + "\\cdir\\z.txt", "on C:, in a folder");
    WriteWholeFile(t + "\\cdir\\sub\\q.txt", "on C:, deeper in a folder");
    WriteWholeFile(t + "\\dcw\\cw\\y.txt", "on C:, reached through a link on D:");
    WriteWholeFile(t + "\\afile", "a file, not a folder");
    WriteWholeFile(t + "\\roaming\\Shredder\\s9.1\\s9.2", "left in the working folder of an APPDATA on C:");
    WriteWholeFile(AppData() + "\\f.txt", "the user's f");
    WriteWholeFile(AppData() + "\\app\\settings.ini", "an application's settings");
    MakeWorkingFolder(AppData() + "\\Shredder");
    MakeWorkingFolder(kCRoot);

    const std::pair<std::string, std::string> links[] = {
        {t + "\\ql", t + "\\qt\\Quellnook"},
        {t + "\\ql2", t + "\\qt\\Quellnook\\in"},
        {t + "\\lchain", t + "\\ql"},
        {t + "\\protected link", t + "\\qt\\Quellnook"},
        {"D:\\dq", t + "\\qt\\Quellnook"},
        {"D:\\dq2", t + "\\ql2"},
        {t + "\\lnk", "D:\\t"},
        {t + "\\ladl", "D:\\t\\ad"},
        {t + "\\lD", "D:\\"},
        {t + "\\lmnt", m},
        {"D:\\l2", m + "\\w2"},
        {t + "\\l1", "D:\\l2"},
        {"D:\\dc", t + "\\dcw"},
        {t + "\\lroam", t + "\\roaming"},
        {t + "\\lp", t},
    };
    for (const auto& link : links)
        ASSERT_TRUE(MakeLink(link.first, link.second)) << link.first;
    ASSERT_EQ(ShortName(t + "\\protected link").find(' '), std::string::npos) << "no short name";
}

struct TrueCase {
    const char* name;
    std::string typed;           // "{T}" stands for the test's folder, "{B}" the same without its drive,
                                 // "{L}" for the short name of its link "protected link"
    std::set<std::string> gone;  // keys of Everything(), all below them included
    const char* box;             // the box that the run shows, answered with OK; null for none
    DWORD status;
    std::string appData = "";    // APPDATA of the run ("{T}" as above); empty for AppData()
};

void PrintTo(const TrueCase& c, std::ostream* out)
{
    *out << c.name;
}

std::string Expanded(const std::string& text)
{
    std::string shortLink = ShortName(TestRoot() + "\\protected link");
    return Replaced(Replaced(Replaced(text, "{T}", TestRoot()), "{B}", TestRoot().substr(2)), "{L}", shortLink);
}

const std::set<std::string> kNothing;
const char kProtected[] = "Quellnook";
const char kOwnFolder[] = "Shredder";
// What a stopped run left in a working folder, which a job that works there
// clears as it starts.
const char kDLeft[] = "D:\\Shredder\\s1.1";
const char kMLeft[] = "M\\Shredder\\s1.1";
const char kCLeft[] = "C:\\Shredder\\s1.1";
const char kAppDataLeft[] = "T\\AppData\\Roaming\\Shredder\\s1.1";

std::vector<TrueCase> Cases()
{
    return {
        // Through links into a protected folder, in every spelling, from C:
        // and from D:: refused, the protected content as it was.
        {"AFileThroughALinkToAProtectedFolder", "{T}\\ql\\secret.txt", kNothing, kProtected, 1},
        {"AFolderThroughALinkToAProtectedFolder", "{T}\\ql\\in", kNothing, kProtected, 1},
        {"AFileThroughALinkToAFolderInsideOneBehindThePrefixInOtherCase", "\\\\?\\c:{B}\\QL2\\d2.txt", kNothing,
         kProtected, 1},
        {"AFolderThroughAChainOfLinks", "{T}\\lchain\\in\\deep", kNothing, kProtected, 1},
        {"AFileThroughALinkOnAnotherDrive", "D:\\dq\\in\\deep\\f.txt", kNothing, kProtected, 1},
        {"AFolderThroughLinksOnTwoDrives", "D:\\dq2\\deep", kNothing, kProtected, 1},
        {"AFileThroughTheLinksShortName", "{L}\\secret.txt", kNothing, kProtected, 1},
        {"AFileThroughALinkWithSlashesBehindTheDevicePrefix", "\\\\.\\{T}/ql/in/./d2.txt", kNothing, kProtected, 1},
        {"AFileThroughALinkWhoseNameHasABlank", "\"{T}\\protected link\\in\\d2.txt\"", kNothing, kProtected, 1},
        // The link itself is a link: left in place, what it leads to untouched.
        {"TheLinkToTheProtectedFolderItself", "{T}\\ql", {kAppDataLeft}, nullptr, 1},

        // Through a link into another volume, and on a volume mounted in a
        // folder: shredded in the working folder of the volume that holds
        // them, which the job clears of what a stopped run left there.
        {"AFileThroughALinkIntoD", "{T}\\lnk\\w\\x.txt", {"D:\\t\\w\\x.txt", kDLeft}, nullptr, 0},
        {"AFolderThroughALinkIntoD", "{T}\\lnk\\w", {"D:\\t\\w", kDLeft}, nullptr, 0},
        {"AFolderThroughALinkIntoDBehindThePrefixInOtherCase", "\\\\?\\c:{B}\\LNK\\w", {"D:\\t\\w", kDLeft}, nullptr,
         0},
        {"AFileOnTheMountedVolume", "C:\\mnt\\w\\x.txt", {"M\\w\\x.txt", kMLeft}, nullptr, 0},
        {"AFolderOnTheMountedVolume", "C:\\mnt\\w", {"M\\w", kMLeft}, nullptr, 0},
        {"AFolderOnTheMountedVolumeWithSlashesBehindTheDevicePrefix", "\\\\.\\C:/mnt/w/sub", {"M\\w\\sub", kMLeft},
         nullptr, 0},
        {"AFileThroughALinkIntoTheMountedVolume", "{T}\\lmnt\\w\\sub\\y.txt", {"M\\w\\sub\\y.txt", kMLeft}, nullptr,
         0},
        {"AFileThroughLinksOverTwoVolumes", "{T}\\l1\\x.txt", {"M\\w2\\x.txt", kMLeft}, nullptr, 0},
        {"AFolderOfCThroughALinkOnD", "D:\\dc\\cw", {"T\\dcw\\cw", kAppDataLeft}, nullptr, 0},

        // Drive C:'s working folder in APPDATA only where that truly is a
        // folder on C:'s volume: else C:\Shredder.
        {"AppDataThroughALinkIntoD", "{T}\\c.txt", {"T\\c.txt", kCLeft}, nullptr, 0, "{T}\\lnk\\ad"},
        {"AppDataALinkIntoD", "{T}\\cdir", {"T\\cdir", kCLeft}, nullptr, 0, "{T}\\ladl"},
        {"AppDataOnTheMountedVolume", "{T}\\c.txt", {"T\\c.txt", kCLeft}, nullptr, 0, "C:\\mnt\\ad"},
        {"AppDataThroughALinkIntoTheMountedVolume", "{T}\\cdir", {"T\\cdir", kCLeft}, nullptr, 0,
         "{T}\\lmnt\\ad"},
        {"AppDataMissing", "{T}\\c.txt", {"T\\c.txt", kCLeft}, nullptr, 0, "{T}\\nothere\\ad"},
        {"AppDataAFile", "{T}\\cdir", {"T\\cdir", kCLeft}, nullptr, 0, "{T}\\afile"},
        {"AppDataALinkToAFolderOfC", "{T}\\c.txt", {"T\\c.txt", "T\\roaming\\Shredder"}, nullptr, 0, "{T}\\lroam"},
        {"AppDataThroughALinkToAFolderOfC", "{T}\\cdir", {"T\\cdir", "T\\roaming\\Shredder"}, nullptr, 0,
         "{T}\\lp\\roaming"},

        // The working folders reached through links and mounts: cleared when
        // named with the trailing separator, else refused; a walk passes over
        // them.
        {"DsWorkingFolderThroughALinkWithItsBackslash", "{T}\\lD\\Shredder\\", {kDLeft}, nullptr, 1},
        {"DsWorkingFolderThroughALink", "{T}\\lD\\Shredder", kNothing, kOwnFolder, 1},
        {"AFolderInDsWorkingFolderThroughALink", "{T}\\lD\\SHREDDER\\mine", kNothing, kOwnFolder, 1},
        {"TheMountedVolumesWorkingFolderWithItsBackslash", "C:\\mnt\\Shredder\\", {kMLeft}, nullptr, 1},
        {"TheMountedVolumesWorkingFolder", "C:\\mnt\\Shredder", kNothing, kOwnFolder, 1},
        {"AFolderInTheMountedVolumesWorkingFolderBehindThePrefix", "\\\\?\\C:\\MNT\\shredder\\mine", kNothing,
         kOwnFolder, 1},
        {"TheMountedVolumesWorkingFolderThroughALinkWithItsBackslash", "{T}\\lmnt\\Shredder\\", {kMLeft}, nullptr,
         1},
        {"TheAppDataWorkingFolderThroughALink", "{T}\\lp\\AppData\\Roaming\\Shredder", kNothing, kOwnFolder, 1},
        {"AFolderAboveTheAppDataWorkingFolderThroughALink", "{T}\\lp\\AppData",
         {"T\\AppData\\Roaming\\f.txt", "T\\AppData\\Roaming\\app", kAppDataLeft}, nullptr, 1},
    };
}

// D:, the test's folder and the mounted volume emptied; APPDATA of the runs
// set per case.
class TruePathsTest : public CFolderTest {
protected:
    TruePathsTest() : CFolderTest(TestRoot()) {}
    void SetUp() override
    {
        CFolderTest::SetUp();
        char volume[MAX_PATH] = "";
        if (!::GetVolumePathNameA("C:\\mnt\\", volume, sizeof volume) || std::string(volume) != "C:\\mnt\\")
            GTEST_SKIP() << "C:\\mnt is no volume of its own: mounting one needs root";
        EmptyFolder(kMounted);
    }
    void TearDown() override
    {
        EmptyFolder(kMounted);
        CFolderTest::TearDown();
    }
};

class TruePathCasesTest : public TruePathsTest, public testing::WithParamInterface<TrueCase> {};

TEST_P(TruePathCasesTest, ItemsGoByWhereTheyTrulyLie)
{
    const TrueCase& c = GetParam();
    Arrange();
    DriveContent before = Everything();
    for (const auto& gone : c.gone)
        ASSERT_EQ(before.count(gone), 1u) << gone;

    ::SetEnvironmentVariableA("APPDATA", Expanded(c.appData.empty() ? AppData() : c.appData).c_str());
    Vantrel program(Expanded(c.typed));
    ASSERT_NE(program.MainWindow(), nullptr);
    EXPECT_EQ(RunToItsEnd(program, c.box), c.status);
    EXPECT_EQ(Differences(Without(before, c.gone), Everything()), "");
}

INSTANTIATE_TEST_SUITE_P(TruePaths, TruePathCasesTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<TrueCase>& info) { return info.param.name; });

// The previous activity log, shredded at start-up without a question, is
// left alone in a protected folder reached through a link.
TEST_F(TruePathsTest, APreviousActivityLogThroughALinkIntoAProtectedFolderStays)
{
    Arrange();
    ::SetEnvironmentVariableA("APPDATA", AppData().c_str());
    for (const std::string& log : {TestRoot() + "\\ql\\old-log.txt", std::string("D:\\dq\\old-log.txt"),
                                   "\\\\?\\" + TestRoot() + "\\lchain\\OLD-LOG.txt"}) {
        SCOPED_TRACE(log);
        DriveContent before = Everything();
        WriteDword(kSettingsKey, "CheckLog", 1);
        WriteText(kSettingsKey, "LogFilename", log);
        Vantrel program;
        ASSERT_NE(program.MainWindow(), nullptr);
        program.ClickAsync(IDOK);
        EXPECT_EQ(program.WaitForExit(), 0u);
        EXPECT_EQ(Differences(before, Everything()), "");
    }
}

}  // namespace
