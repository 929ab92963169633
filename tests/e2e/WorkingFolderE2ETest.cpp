// The working folder as users meet it: a folder of their own that has its
// name, a run killed in the middle of a job, and two runs at once on a drive.
#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include "ProgramTest.h"

using namespace e2e;
using testing::UnorderedElementsAreArray;

namespace {

// What a user, or another program, keeps in a folder named Shredder: a
// Quellnook folder among it, and one deeper down.
const char* const kForeignFiles[] = {"mine.txt", "sub\\x.txt", "sub\\Quellnook\\deep.txt", "Quellnook\\q.txt",
                                     "other\\settings.ini"};
const char* const kForeignTop[] = {"mine.txt", "sub", "Quellnook", "other"};

std::string ForeignBytes(const std::string& path)
{
    return "kept by its owner: " + path;
}

void MakeForeignFiles(const std::string& working)
{
    for (const char* folder : {"", "\\sub", "\\sub\\Quellnook", "\\Quellnook", "\\other"})
        ::CreateDirectoryA((working + folder).c_str(), nullptr);
    for (const char* name : kForeignFiles)
        WriteWholeFile(working + "\\" + name, ForeignBytes(working + "\\" + name));
}

// Every foreign file as it was, and nothing else in the folder: the program
// has taken away all of its own.
void ExpectForeignFilesAlone(const std::string& working)
{
    for (const char* name : kForeignFiles)
        EXPECT_EQ(ReadWholeFile(working + "\\" + name), ForeignBytes(working + "\\" + name)) << name;
    EXPECT_THAT(FilesIn(working), UnorderedElementsAreArray(kForeignTop)) << working;
}

// The files and folders below a folder, at every depth, with their paths.
void ListTree(const std::string& folder, std::vector<std::string>& files, std::vector<std::string>* folders = nullptr)
{
    for (const std::string& name : FilesIn(folder)) {
        std::string path = folder + "\\" + name;
        if (::GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY) {
            if (folders != nullptr)
                folders->push_back(path);
            ListTree(path, files, folders);
        } else {
            files.push_back(path);
        }
    }
}

class WorkingFolderE2ETest : public DriveTest {
protected:
    void SetUp() override
    {
        DriveTest::SetUp();
        folder = TestFolder("e2e-workingfolder");
    }
    static std::string EventLogPath() { return Environment("APPDATA") + "\\VantrelEvtLog.txt"; }
    // The reports in the run's event log that name path: its lines other than
    // the traces, which start with their step tag ("[2.1] ...").
    static int ReportsNaming(const std::string& log, const std::string& path)
    {
        int count = 0;
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && line[0] != '[' && line.find("\"" + path + "\"") != std::string::npos)
                ++count;
        return count;
    }
    // A folder of files of size bytes each.
    static void MakeTree(const std::string& root, int files, size_t size = 3000)
    {
        ::CreateDirectoryA(root.c_str(), nullptr);
        for (int i = 0; i < files; ++i)
            WriteWholeFile(root + "\\f" + std::to_string(i) + ".txt", std::string(size, 'x'));
    }

    std::string folder;
};

// Each job, and the start-up's removal of the previous activity log, on a
// drive whose working folder holds what the program never put there.
TEST_F(WorkingFolderE2ETest, AFolderNamedShredderThatTheProgramDidNotFillComesThroughEveryJob)
{
    struct Case {
        const char* name;
        std::string working;
        std::string item;  // the file, the folder, or the previous activity log
        enum { File, Folder, OldLog } job;
    };
    const Case cases[] = {
        {"a file job on D:", "D:\\Shredder", "D:\\one.txt", Case::File},
        {"a folder job on D:", "D:\\Shredder", "D:\\dir", Case::Folder},
        {"the previous log on D:", "D:\\Shredder", "D:\\old.log", Case::OldLog},
        {"a file job on C:", WorkingFolder(), folder + "\\c.txt", Case::File},
        {"a folder job on C:", WorkingFolder(), folder + "\\cdir", Case::Folder},
        {"the previous log on C:", WorkingFolder(), folder + "\\old.log", Case::OldLog},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(EmptyTestDrive("D:"));
        EmptyFolder(WorkingFolder());
        MakeForeignFiles(c.working);
        if (c.job == Case::Folder)
            MakeTree(c.item, 3);
        else
            WriteWholeFile(c.item, std::string(3000, 'x'));
        ::DeleteFileA(EventLogPath().c_str());
        WriteDword(kSettingsKey, "CheckLog", c.job == Case::OldLog);
        WriteText(kSettingsKey, "LogFilename", c.job == Case::OldLog ? c.item : folder + "\\activity.txt");

        if (c.job == Case::OldLog) {
            Vantrel program;
            ASSERT_NE(program.MainWindow(), nullptr);
            EXPECT_FALSE(Exists(c.item));
            program.ClickAsync(IDOK);
            EXPECT_EQ(program.WaitForExit(), 0u);
        } else {
            Vantrel program("+l " + c.item);
            EXPECT_EQ(program.WaitForExit(20000), 0u);
            EXPECT_FALSE(Exists(c.item));
            // Each entry that stays is reported once, where the job met it.
            std::string log = ReadWholeFile(EventLogPath());
            for (const char* name : kForeignTop)
                EXPECT_EQ(ReportsNaming(log, c.working + "\\" + name), 1) << name << "\n" << log;
        }
        ExpectForeignFilesAlone(c.working);
    }
}

// A run ended in the middle of a folder job leaves its files in the working
// folder, under temporary names, partly overwritten: the next job on the
// drive shreds them, and leaves all else there as it was.
TEST_F(WorkingFolderE2ETest, WhatARunKilledInTheMiddleOfAFolderJobLeftIsShreddedByTheNextJob)
{
    MakeForeignFiles("D:\\Shredder");
    // Ten blocks of 35 passes each: time enough to find it in the working folder.
    ::CreateDirectoryA("D:\\big", nullptr);
    WriteWholeFile("D:\\big\\a-large.bin", std::string(10 * 1024000, 'L'));
    MakeTree("D:\\big", 20);
    WriteWholeFile("D:\\next.txt", std::string(3000, 'n'));
    WriteDword(kSettingsKey, "OverWrites", 35);

    std::vector<std::string> leftovers;
    bool ended = false;
    {
        Vantrel killed("D:\\big");
        // Ended as soon as the large file is in the working folder: its
        // passes keep it there long after.
        ASSERT_TRUE(WaitUntil(
            [&] {
                std::vector<std::string> files;
                ListTree("D:\\Shredder", files);
                bool large = false;
                std::vector<std::string> theirs;
                for (const std::string& file : files) {
                    if (std::find_if(std::begin(kForeignFiles), std::end(kForeignFiles), [&](const char* name) {
                            return file == std::string("D:\\Shredder\\") + name;
                        }) != std::end(kForeignFiles))
                        continue;
                    theirs.push_back(file);
                    WIN32_FILE_ATTRIBUTE_DATA data = {};
                    large = large || (::GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &data) &&
                                      data.nFileSizeLow > 1024000);
                }
                if (!large)
                    return false;
                ended = EndProcess(killed.Pid());
                leftovers = theirs;
                return true;
            },
            60000));
        ASSERT_TRUE(ended);
    }
    // What the run left: its own files below the working folder, named by it.
    std::vector<std::string> files;
    ListTree("D:\\Shredder", files);
    size_t left = 0;
    for (const std::string& file : leftovers)
        left += std::count(files.begin(), files.end(), file);
    ASSERT_GT(left, 0u) << "the run was ended after its files had left the working folder";
    std::vector<std::string> unshredded = FilesIn("D:\\big");
    ASSERT_FALSE(unshredded.empty()) << "the run was ended after it had reached every file";

    ::DeleteFileA(EventLogPath().c_str());
    WriteDword(kSettingsKey, "OverWrites", 1);
    Vantrel next("+l D:\\next.txt");
    EXPECT_EQ(next.WaitForExit(20000), 0u);
    EXPECT_FALSE(Exists("D:\\next.txt"));
    ExpectForeignFilesAlone("D:\\Shredder");
    // Each leftover went through the passes before it was deleted.
    std::string log = ReadWholeFile(EventLogPath());
    for (const std::string& file : leftovers) {
        if (std::count(files.begin(), files.end(), file) == 0)
            continue;
        std::string name = file.substr(file.rfind('\\'));
        EXPECT_NE(log.find(name + "\" is a file\r\n"), std::string::npos) << file << "\n" << log;
    }
    // The folder it was given, with what it did not reach, is the user's still.
    EXPECT_EQ(FilesIn("D:\\big"), unshredded);
}

// A second run on the drive while a folder job works: started again and
// again, each run ends by itself with its paths shredded, and so does the
// first, which nothing of the others' disturbs.
TEST_F(WorkingFolderE2ETest, TwoRunsAtOnceOnOneDriveBothEndWithWhatTheyWereGivenShredded)
{
    MakeTree("D:\\big", 1500);
    ::CreateDirectoryA("D:\\req2", nullptr);
    WriteDword(kSettingsKey, "OverWrites", 3);

    Vantrel first("D:\\big");
    // Under way: a mirror folder in the working folder.
    ASSERT_TRUE(WaitUntil(
        [] {
            std::vector<std::string> files, folders;
            ListTree("D:\\Shredder", files, &folders);
            return folders.size() >= 2 || (folders.size() == 1 && !files.empty());
        },
        60000));
    std::vector<std::unique_ptr<Vantrel>> seconds;
    std::vector<std::string> items;
    for (int i = 0; i < 6; ++i) {
        std::string item = "D:\\req2\\item" + std::to_string(i);
        if (i % 2 == 0)
            WriteWholeFile(item, std::string(3000, 's'));
        else
            MakeTree(item, 3);
        items.push_back(item);
        seconds.emplace_back(new Vantrel(item));
        // The next starts once this one's job is done.
        EXPECT_TRUE(WaitUntil([&] { return !Exists(item); }, 30000)) << item;
    }
    // The first was still at work all along.
    EXPECT_EQ(first.WaitForExit(0), static_cast<DWORD>(STILL_ACTIVE))
        << "the folder job ended too soon to meet the others";
    for (size_t i = 0; i < seconds.size(); ++i)
        EXPECT_EQ(seconds[i]->WaitForExit(20000), 0u) << items[i];
    EXPECT_EQ(first.WaitForExit(120000), 0u);
    EXPECT_FALSE(Exists("D:\\big"));
    EXPECT_THAT(FilesIn("D:\\req2"), testing::IsEmpty());
    EXPECT_FALSE(Exists("D:\\Shredder"));
}

// Drive C:'s working folder is the APPDATA folder's only where a file of C:
// can be renamed into it: when APPDATA lies on C:'s volume, however it is
// spelt. Elsewhere (here D:, a file system of its own) C:'s jobs work in
// C:\Shredder. Each place holds what a stopped run left there, and the job
// clears only its own working folder of it: what goes shows where it worked.
// Nothing of a job's files, neither content nor names, may reach D:.
TEST_F(WorkingFolderE2ETest, DriveCsJobsWorkWhereTheirFilesCanBeRenamedIntoTheWorkingFolder)
{
    const std::string roaming = folder + "\\Roaming";
    ASSERT_EQ(roaming.compare(0, 3, "C:\\"), 0) << roaming;
    std::string lowerRoaming = roaming;
    ::CharLowerBuffA(&lowerRoaming[0], static_cast<DWORD>(lowerRoaming.size()));
    const std::string cRoot = "C:\\Shredder";
    const std::string previousAppData = Environment("APPDATA");
    // What the test's folder ("T") and C:\Shredder ("C") hold.
    auto placesOnC = [&] {
        DriveContent all;
        AddContentBelow(all, "T", folder);
        AddContentBelow(all, "C", cRoot);
        return all;
    };
    struct Case {
        const char* name;
        std::string appData;
        bool onC;
        bool folderJob;
    };
    const Case cases[] = {
        {"APPDATA on D:, a file job", "D:\\ad", false, false},
        {"APPDATA on D:, a folder job", "D:\\ad", false, true},
        {"APPDATA on D: behind the prefix", "\\\\?\\D:\\ad", false, true},
        {"APPDATA on D: in lower case, with its backslash", "d:\\ad\\", false, false},
        {"APPDATA on D: through dot dot", "D:\\ad\\sub\\..", false, true},
        {"APPDATA on C:, a file job", roaming, true, false},
        {"APPDATA on C:, a folder job", roaming, true, true},
        {"APPDATA on C: behind the prefix", "\\\\?\\" + roaming, true, true},
        {"APPDATA on C: in lower case, with its backslash", lowerRoaming + "\\", true, false},
        {"APPDATA on C: through dot dot", roaming + "\\sub\\..", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(EmptyTestDriveFromLinux("D:"));
        RemoveTreeFromLinux(cRoot);
        EmptyFolder(folder);
        for (const std::string& made : {std::string("D:\\ad"), std::string("D:\\ad\\sub"), roaming, roaming + "\\sub"})
            ::CreateDirectoryA(made.c_str(), nullptr);
        // A stopped run's job folder in each place, and a folder of the
        // user's own in C:\Shredder.
        for (const std::string& working : {std::string("D:\\ad\\Shredder"), roaming + "\\Shredder", cRoot}) {
            ::CreateDirectoryA(working.c_str(), nullptr);
            ::CreateDirectoryA((working + "\\s9.1").c_str(), nullptr);
            WriteWholeFile(working + "\\s9.1\\s9.2", "left by a stopped run in " + working);
        }
        ::CreateDirectoryA((cRoot + "\\mine").c_str(), nullptr);
        WriteWholeFile(cRoot + "\\mine\\c.txt", "the user's own");
        std::string item = folder + (c.folderJob ? "\\secret-tree" : "\\secret-name.txt");
        if (c.folderJob) {
            MakeTree(item, 4);
            ::CreateDirectoryA((item + "\\secret-sub").c_str(), nullptr);
            WriteWholeFile(item + "\\secret-sub\\deep.txt", "secret content, deep");
        } else {
            WriteWholeFile(item, "secret content of a file on C:");
        }
        DriveContent driveD = ContentBelow("D:");
        DriveContent before = placesOnC();
        // The APPDATA working folder goes with the leftover, as it holds
        // nothing else; the user's folder keeps C:\Shredder.
        std::set<std::string> gone = {"T\\" + item.substr(folder.size() + 1),
                                      c.onC ? "T\\Roaming\\Shredder" : "C\\s9.1"};

        ::SetEnvironmentVariableA("APPDATA", c.appData.c_str());
        DWORD status;
        {
            Vantrel program(item);
            status = program.WaitForExit(30000);
        }
        ::SetEnvironmentVariableA("APPDATA", previousAppData.c_str());
        EXPECT_EQ(status, 0u);
        EXPECT_EQ(Differences(driveD, ContentBelow("D:")), "");
        DriveContent expected = Without(before, gone);
        EXPECT_EQ(Differences(expected, placesOnC()), "");
    }
    EmptyFolder(folder);
    RemoveTreeFromLinux(cRoot);
}

}  // namespace
