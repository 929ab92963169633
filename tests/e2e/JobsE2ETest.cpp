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

class JobsTest : public DriveTest {
protected:
    void SetUp() override
    {
        DriveTest::SetUp();
        folder = TestFolder("e2e-jobs");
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

// How a command-line run ends: with 0 when it shredded every path it was
// given, with 1 when it left any of them, or anything inside one, where it was.
struct RunCase {
    RunCase(const char* name, const std::string& commandLine, DWORD status)
        : name(name), commandLine(commandLine), status(status)
    {
    }
    RunCase& Kept(const std::vector<std::string>& files)
    {
        kept.insert(kept.end(), files.begin(), files.end());
        return *this;
    }
    RunCase& Gone(const std::vector<std::string>& entries)
    {
        gone = entries;
        return *this;
    }
    RunCase& Link(const std::string& link, const std::string& target)
    {
        links.push_back({link, target});
        return *this;
    }
    RunCase& Immutable(const std::string& file)
    {
        immutable = file;
        return *this;
    }
    RunCase& Held(const std::string& file)
    {
        held = file;
        return *this;
    }
    RunCase& Box(const char* title, int button)
    {
        box = title;
        answer = button;
        return *this;
    }
    RunCase& OldLog(const std::string& file)
    {
        oldLog = file;
        return *this;
    }

    const char* name;
    std::string commandLine;
    DWORD status;
    // The files outside every path of the run are kept in every case.
    std::vector<std::string> kept = {"D:\\keep\\k.txt", "D:\\Quellnook\\q.txt"};
    std::vector<std::string> gone;  // entries of the layout gone afterwards
    std::vector<std::pair<std::string, std::string>> links;  // link, target: made from Linux
    std::string immutable;  // a file that not even root may change (chattr +i)
    std::string held;       // a file this test holds open, sharing nothing
    const char* box = nullptr;  // a box that the run shows, and its answer
    int answer = 0;
    std::string oldLog;  // the activity log that the previous run left
};

TEST_F(JobsTest, ARunThatLeavesWhatItWasGivenEndsWithStatusOne)
{
    // The layout every run starts from.
    const std::vector<std::pair<std::string, size_t>> layout = {
        {"D:\\a.txt", 3000}, {"D:\\dir\\b.txt", 100}, {"D:\\dir\\c.txt", 3000},
        {"D:\\keep\\k.txt", 3000}, {"D:\\Quellnook\\q.txt", 3000}};
    auto content = [&layout](const std::string& path) {
        std::string bytes = "the content of " + path + " ";
        for (const auto& file : layout)
            if (file.first == path)
                bytes.resize(file.second, 'x');
        return bytes;
    };
    const RunCase cases[] = {
        RunCase("a file and a folder", "D:\\a.txt D:\\dir", 0).Gone({"D:\\a.txt", "D:\\dir"}),
        RunCase("a folder holding a link to a file", "D:\\dir", 0)
            .Link("D:\\dir\\link.txt", "D:\\keep\\k.txt")
            .Gone({"D:\\dir"}),
        // The previous log is no path of the run: it stays, and the new log
        // is appended to it.
        RunCase("the previous activity log in a Quellnook folder", "D:\\a.txt", 0)
            .OldLog("D:\\Quellnook\\q.txt")
            .Gone({"D:\\a.txt"}),
        RunCase("an immutable file", "D:\\a.txt", 1).Immutable("D:\\a.txt").Kept({"D:\\a.txt"}),
        RunCase("a file another program holds open", "D:\\a.txt", 1).Held("D:\\a.txt").Kept({"D:\\a.txt"}),
        // A link to a folder cannot be removed alone under Wine: it stays, and
        // so does a folder holding one; the folder it points to is untouched.
        RunCase("a folder holding a link to a folder outside it", "D:\\dir", 1)
            .Link("D:\\dir\\link", "D:\\keep")
            .Gone({"D:\\dir\\b.txt", "D:\\dir\\c.txt"}),
        RunCase("a folder link, after a file shredded", "D:\\a.txt D:\\link", 1)
            .Link("D:\\link", "D:\\keep")
            .Gone({"D:\\a.txt"}),
        RunCase("a folder holding a small file held open", "D:\\dir", 1)
            .Held("D:\\dir\\b.txt")
            .Kept({"D:\\dir\\b.txt"})
            .Gone({"D:\\dir\\c.txt"}),
        RunCase("a file in a Quellnook folder, after one shredded", "D:\\a.txt D:\\Quellnook\\q.txt", 1)
            .Box("Quellnook", IDOK)
            .Gone({"D:\\a.txt"}),
        RunCase("a file answered No at its question", "D:\\a.txt", 1)
            .Box("Confirm File Shred", IDNO)
            .Kept({"D:\\a.txt"}),
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(EmptyTestDrive("D:"));
        for (const char* dir : {"D:\\dir", "D:\\keep", "D:\\Quellnook"})
            ::CreateDirectoryA(dir, nullptr);
        for (const auto& file : layout)
            WriteWholeFile(file.first, content(file.first));
        for (const auto& link : c.links)
            ASSERT_TRUE(MakeLink(link.first, link.second));
        if (!c.immutable.empty() && !SetImmutableFromLinux(c.immutable, true)) {
            printf("[  SKIPPED ] %s: no immutable files here (that needs root)\n", c.name);
            continue;
        }
        HANDLE held = INVALID_HANDLE_VALUE;
        if (!c.held.empty()) {
            held = ::CreateFileA(c.held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(held, INVALID_HANDLE_VALUE);
        }
        WriteDword(kSettingsKey, "CheckFiles", c.box != nullptr && strcmp(c.box, "Confirm File Shred") == 0);
        WriteDword(kSettingsKey, "CheckLog", !c.oldLog.empty());
        if (!c.oldLog.empty())
            WriteText(kSettingsKey, "LogFilename", c.oldLog);

        Vantrel program(c.commandLine);
        ASSERT_NE(program.MainWindow(), nullptr);
        if (c.box != nullptr) {
            EXPECT_NE(program.AnswerBox(c.box, c.answer), "");
        }
        EXPECT_EQ(program.WaitForExit(15000), c.status);

        if (held != INVALID_HANDLE_VALUE)
            ::CloseHandle(held);
        if (!c.immutable.empty()) {
            EXPECT_TRUE(SetImmutableFromLinux(c.immutable, false));
        }
        for (const std::string& path : c.kept) {
            if (path != c.oldLog) {
                EXPECT_EQ(ReadWholeFile(path), content(path)) << path;
            }
        }
        for (const std::string& path : c.gone)
            EXPECT_FALSE(Exists(path)) << path;
        if (!c.oldLog.empty()) {
            std::string old = content(c.oldLog);
            EXPECT_EQ(ReadWholeFile(c.oldLog).substr(0, old.size()), old);
        }
    }
}

// A folder that the system does not let go once its walk is done: one that
// holds a link whose target is gone (Wine lists no such link, so the folder
// looks empty once its files are shredded), and one that another program
// holds open (it can be neither renamed nor removed).
struct UnremovableCase {
    const char* name;
    std::string folder;              // the run's first path; D:\after.txt and D:\after follow it
    std::vector<std::string> files;  // made with the folders above them
    std::string unseen;              // a link to D:\target.txt, which then goes
    std::string held;                // a folder this test holds open, sharing no deletion
    std::vector<std::string> stays;  // the folders left, below D:, each under its own name
};

TEST_F(JobsTest, AFolderThatCannotBeRemovedKeepsItsNameAndTheRunGoesOn)
{
    const std::string target = "D:\\target.txt";
    const std::vector<std::string> tree = {"D:\\tree\\a.txt", "D:\\tree\\sub\\b.txt", "D:\\tree\\sub\\deeper\\c.txt",
                                           "D:\\tree\\other\\d.txt"};
    const UnremovableCase cases[] = {
        {"the folder asked for, holding a link whose target is gone", "D:\\keep", {"D:\\keep\\a.txt"},
         "D:\\keep\\gone.txt", "", {"keep"}},
        {"a folder holding nothing but such a link", "D:\\keep", {}, "D:\\keep\\gone.txt", "", {"keep"}},
        {"a folder deep in the tree holding one", "D:\\tree", tree, "D:\\tree\\sub\\deeper\\gone.txt", "",
         {"tree", "tree\\sub", "tree\\sub\\deeper"}},
        {"a folder deep in the tree held open", "D:\\tree", tree, "", "D:\\tree\\sub\\deeper",
         {"tree", "tree\\sub", "tree\\sub\\deeper"}},
        {"the folder asked for, held open", "D:\\tree", tree, "", "D:\\tree", {"tree"}},
    };
    for (const UnremovableCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(EmptyTestDriveFromLinux("D:"));
        std::vector<std::string> files = c.files;
        files.insert(files.end(), {"D:\\after.txt", "D:\\after\\e.txt"});
        for (const std::string& path : files) {
            for (size_t end = path.find('\\', 3); end != std::string::npos; end = path.find('\\', end + 1))
                ::CreateDirectoryA(path.substr(0, end).c_str(), nullptr);
            WriteWholeFile(path, "the content of " + path);
        }
        if (!c.unseen.empty()) {
            ::CreateDirectoryA(c.unseen.substr(0, c.unseen.rfind('\\')).c_str(), nullptr);
            WriteWholeFile(target, "the target");
            ASSERT_TRUE(MakeLink(c.unseen, target));
            ASSERT_TRUE(::DeleteFileA(target.c_str()));
            ASSERT_FALSE(Exists(c.unseen));
        }
        HANDLE held = INVALID_HANDLE_VALUE;
        if (!c.held.empty()) {
            held = ::CreateFileA(c.held.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
            ASSERT_NE(held, INVALID_HANDLE_VALUE);
        }

        Vantrel program(c.folder + " D:\\after.txt D:\\after");
        ASSERT_NE(program.MainWindow(), nullptr);
        EXPECT_EQ(program.WaitForExit(15000), 1u);
        if (held != INVALID_HANDLE_VALUE)
            ::CloseHandle(held);

        // Every file the run reached is gone, the folders that stay have
        // their own names, and no temporary name or working folder is left.
        DriveContent left = ContentBelow("D:");
        left.erase(kTestDriveMarker);
        DriveContent expected;
        for (const std::string& folder : c.stays)
            expected[folder] = "<folder>";
        EXPECT_EQ(Differences(expected, left), "");
        // The link is still in its folder.
        if (!c.unseen.empty()) {
            WriteWholeFile(target, "the target");
            EXPECT_EQ(ReadWholeFile(c.unseen), "the target");
        }
    }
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
