// The jobs as a user starts them: on the command line, and with the three
// Shred buttons, seen from outside and checked on the disk.
#include <regex>
#include "ProgramTest.h"

using namespace e2e;
using testing::ElementsAre;

namespace {

// D: is a folder of the test's own, mapped for this test program.
const char kDriveRoot[] = "D:\\";
const char kFreeSpaceFolder[] = "D:\\Vantrel X Freespace";

class JobsTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        folder = TestFolder("e2e-jobs");
        ASSERT_TRUE(EmptyTestDrive("D:")) << "D: is no drive of the test rig's: nothing is touched";
        // No questions unless a test asks for them.
        WriteDword(kSettingsKey, "CheckFiles", 0);
        WriteDword(kSettingsKey, "CheckFolders", 0);
    }
    void TearDown() override
    {
        EmptyTestDrive("D:");
        ProgramTest::TearDown();
    }
    std::string Item(const std::string& name, size_t size = 3000)
    {
        std::string path = folder + "\\" + name;
        WriteWholeFile(path, std::string(size, 'x'));
        return path;
    }
    static std::string AppData() { return Environment("APPDATA"); }
    // A free-space job runs only on a small drive of the test's own: were the
    // program not to stop at the Cancel, it could fill no more than that.
    static bool OnASmallDrive()
    {
        ULARGE_INTEGER total = {};
        return ::GetDiskFreeSpaceExA(kDriveRoot, nullptr, &total, nullptr) && total.QuadPart <= (64u << 20);
    }

    std::string folder;
};

TEST_F(JobsTest, TheCommandLineShredsItsPathsLogsThemAndEndsTheProgram)
{
    std::string spaced = Item("name with blanks.txt");
    std::string plain = Item("plain.txt", 1500000);
    std::string activity = folder + "\\activity.txt";
    std::string events = AppData() + "\\VantrelEvtLog.txt";
    ::DeleteFileA(events.c_str());
    WriteDword(kSettingsKey, "CheckLog", 1);
    WriteDword(kSettingsKey, "IncludeOrgFnames", 1);
    WriteText(kSettingsKey, "LogFilename", activity);

    Vantrel program("+lm \"" + spaced + "\" " + plain);
    ASSERT_NE(program.MainWindow(), nullptr);
    DWORD start = ::GetTickCount();
    EXPECT_EQ(program.WaitForExit(15000), 0u);
    EXPECT_GE(::GetTickCount() - start, 1900u);  // the auto-exit's two seconds

    EXPECT_FALSE(Exists(spaced));
    EXPECT_FALSE(Exists(plain));
    EXPECT_FALSE(Exists(WorkingFolder()));
    std::vector<std::string> shredded;
    for (const std::string& line : LogTexts(activity))
        if (line.rfind("Shredded file", 0) == 0)
            shredded.push_back(line);
    EXPECT_THAT(shredded, ElementsAre("Shredded file  : " + spaced, "Shredded file  : " + plain));
    std::string log = ReadWholeFile(events);
    EXPECT_TRUE(std::regex_search(log, std::regex("^Vantrel \r\n \r\n.*\r\n \r\nProcessCommandLine = \\+lm\r\n")))
        << log;
    EXPECT_TRUE(std::regex_search(log, std::regex("exit program: status = 0\r\n$"))) << log;
}

TEST_F(JobsTest, APathNotFoundStopsTheRunAndTheProgramStaysOpen)
{
    std::string first = Item("first.txt");
    std::string third = Item("third.txt");
    std::string missing = folder + "\\missing.txt";
    Vantrel program("+m " + first + " " + missing + " " + third);
    ASSERT_NE(program.MainWindow(), nullptr);
    EXPECT_EQ(program.AnswerBox("FYI", IDOK), "Error: \"" + missing + "\" not found.");
    EXPECT_EQ(program.WaitForExit(3500), static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_FALSE(Exists(first));
    EXPECT_TRUE(Exists(third));
    program.ClickAsync(IDOK);
    EXPECT_EQ(program.WaitForExit(), 0u);
}

// A fatal report on the command line's thread: the program ends with the
// status -1 from its message loop, and nothing of the job goes on. A file in
// the working folder's place keeps the file from being moved there, which
// ends the program with the file under its own name.
TEST_F(JobsTest, AFileThatCannotBeMovedAwayEndsTheProgramWithStatusMinusOne)
{
    WriteWholeFile("D:\\Shredder", "not a folder");
    WriteWholeFile("D:\\a.txt", std::string(3000, 'x'));
    Vantrel program("D:\\a.txt");
    ASSERT_NE(program.MainWindow(), nullptr);
    EXPECT_THAT(program.AnswerBox("FYI", IDOK), testing::StartsWith("Disk is inaccessible."));
    EXPECT_EQ(program.WaitForExit(), static_cast<DWORD>(-1));
    EXPECT_EQ(ReadWholeFile("D:\\a.txt"), std::string(3000, 'x'));
    EXPECT_EQ(ReadWholeFile("D:\\Shredder"), "not a folder");
}

TEST_F(JobsTest, AClickDuringTheCountdownKeepsTheProgramOpen)
{
    std::string file = Item("file.txt");
    Vantrel program(file);
    ASSERT_NE(program.MainWindow(), nullptr);
    // The countdown runs once the run has cleared the current name (it was
    // " " at the start, then the file's name).
    ASSERT_TRUE(WaitUntil([&] { return !Exists(file) && program.Text(IDC_CURRENT_FILE).empty(); }));
    program.Click(IDC_CHECK_NSA);
    EXPECT_EQ(program.WaitForExit(3500), static_cast<DWORD>(STILL_ACTIVE));
    program.ClickAsync(IDOK);
    EXPECT_EQ(program.WaitForExit(), 0u);
}

TEST_F(JobsTest, ShredFileAsksForTheFileAndItsConfirmation)
{
    WriteDword(kSettingsKey, "CheckFiles", 1);
    std::string kept = Item("kept.txt");
    std::string victim = Item("victim.txt", 70000);
    Vantrel program;
    ASSERT_NE(program.MainWindow(), nullptr);

    program.ClickAsync(IDC_SHRED_FILE);
    ASSERT_TRUE(program.CancelFileDialog("Shred File"));
    EXPECT_TRUE(WaitUntil([&] { return program.Enabled(IDC_SHRED_FILE); }));
    EXPECT_TRUE(Exists(victim));

    program.ClickAsync(IDC_SHRED_FILE);
    ASSERT_TRUE(program.ChooseInFileDialog("Shred File", victim));
    ASSERT_NE(program.WaitForDialog("Confirm File Shred"), nullptr);
    for (int id : {IDC_SHRED_FILE, IDC_SHRED_FOLDER, IDC_SHRED_FREESPACE, IDC_DRIVE, IDC_BROWSE_LOG, IDC_SHOW_LOG})
        EXPECT_FALSE(program.Enabled(id)) << id;
    EXPECT_EQ(program.AnswerBox("Confirm File Shred", IDYES), "Are you sure that you want to shred 'victim.txt' ?");
    EXPECT_TRUE(WaitUntil([&] { return !Exists(victim) && program.Enabled(IDC_SHRED_FILE); }));
    EXPECT_EQ(program.Text(IDC_PERCENT), "100.0%");
    EXPECT_THAT(FilesIn(folder), ElementsAre("kept.txt"));
    EXPECT_FALSE(Exists(WorkingFolder()));
    program.ClickAsync(IDOK);
    EXPECT_EQ(program.WaitForExit(), 0u);
}

TEST_F(JobsTest, ShredFolderShredsTheChosenFolder)
{
    std::string tree = std::string(kDriveRoot) + "tree";
    ::CreateDirectoryA(tree.c_str(), nullptr);
    ::CreateDirectoryA((tree + "\\inner").c_str(), nullptr);
    WriteWholeFile(tree + "\\a.txt", "a");
    WriteWholeFile(tree + "\\inner\\b.txt", "b");
    WriteWholeFile(std::string(kDriveRoot) + "beside.txt", "beside");
    Vantrel program;
    ASSERT_NE(program.MainWindow(), nullptr);
    program.ClickAsync(IDC_SHRED_FOLDER);
    ASSERT_TRUE(program.ChooseInFolderBrowser("Shred Folder", "tree"));
    EXPECT_TRUE(WaitUntil([&] { return !Exists(tree) && program.Enabled(IDC_SHRED_FOLDER); }));
    EXPECT_THAT(FilesIn(kDriveRoot), ElementsAre("beside.txt"));
    program.ClickAsync(IDOK);
    EXPECT_EQ(program.WaitForExit(), 0u);
}

TEST_F(JobsTest, ADriveRootChosenAsTheFolderShredsItsFreeSpace)
{
    if (!OnASmallDrive())
        GTEST_SKIP() << "D: is not a small drive of the test's own (mounting one needs root)";
    WriteWholeFile(std::string(kDriveRoot) + "untouched.txt", "untouched");
    Vantrel program;
    ASSERT_NE(program.MainWindow(), nullptr);
    program.ClickAsync(IDC_SHRED_FOLDER);
    ASSERT_TRUE(program.ChooseInFolderBrowser("Shred Folder", "D:"));
    // The free-space job's own question, with Cancel the default: answered
    // Cancel, it leaves its empty folder and touches nothing else.
    std::string question = program.AnswerBox("Confirm Disk Shred", IDCANCEL);
    EXPECT_NE(question.find("D:"), std::string::npos) << question;
    EXPECT_TRUE(WaitUntil([&] { return program.Enabled(IDC_SHRED_FOLDER); }));
    EXPECT_TRUE(Exists(kFreeSpaceFolder));
    EXPECT_TRUE(FilesIn(kFreeSpaceFolder).empty());
    EXPECT_EQ(ReadWholeFile(std::string(kDriveRoot) + "untouched.txt"), "untouched");
    program.ClickAsync(IDOK);
    EXPECT_EQ(program.WaitForExit(), 0u);
}

TEST_F(JobsTest, ShredFreespaceTakesTheDriveList)
{
    if (!OnASmallDrive())
        GTEST_SKIP() << "D: is not a small drive of the test's own (mounting one needs root)";
    Vantrel program;
    ASSERT_NE(program.MainWindow(), nullptr);
    ASSERT_TRUE(program.SetSelection(IDC_DRIVE, "D:"));
    program.ClickAsync(IDC_SHRED_FREESPACE);
    ASSERT_NE(program.WaitForDialog("Confirm Disk Shred"), nullptr);
    EXPECT_FALSE(program.Enabled(IDC_DRIVE));
    program.AnswerBox("Confirm Disk Shred", IDCANCEL);
    EXPECT_TRUE(WaitUntil([&] { return program.Enabled(IDC_SHRED_FREESPACE); }));
    EXPECT_TRUE(Exists(kFreeSpaceFolder));
    program.ClickAsync(IDOK);
    EXPECT_EQ(program.WaitForExit(), 0u);
}

}  // namespace
