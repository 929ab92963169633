// Names that the ANSI code page cannot spell, names that no Windows name can
// be, and names that Windows keeps for devices, handed to the jobs as the
// pickers hand them over (the A calls' spelling) and met in the listings of
// the walk, the protected-folder search, the size count and the clearing of a
// working folder. Each case arranges D:, runs one job and compares every
// entry of D: before and after, byte for byte: only what was asked for and
// has an exact name may go. No call of the job names a device's entry: by
// its path, it would reach the device.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include "Boxes.h"
#include "EventLog.h"
#include "FileJob.h"
#include "Fixture.h"
#include "FolderShred.h"
#include "ImportHook.h"
#include "Names.h"
#include "Paths.h"
#include "VantrelDlg.h"
#include "WorkingFolder.h"
#include "WritePatterns.h"

namespace {

// A device's entry is a file or folder whose name Windows keeps for a device,
// made as a Linux file system holds it.
enum Kind { File, Folder, LinuxFile, LinuxFolder, DeviceFile, DeviceFolder };

struct Entry {
    Kind kind;
    const char* path;  // below D:, UTF-8; a Linux entry's name is its last part
};

enum Job { ShredFileJob, ShredFolderJob };
enum Spelling { Picked, Western };

struct NameCase {
    const char* name;
    std::vector<Entry> entries;
    Job job;
    const char* request;  // below D:, UTF-8
    Spelling spelling;    // how the picker spells it
    std::set<std::string> gone;  // what goes, all below it included
    const char* report;   // a text of the event log's report, "" for none
};

// A file's bytes tell whose they are.
std::string BytesOf(const char* path)
{
    return std::string("the bytes of ") + path + std::string(3000, 'x');
}

const char kNotExact[] = "not the exact name of an entry";
const char kDevice[] = "a name Windows keeps for a device";

std::vector<NameCase> Cases()
{
    return {
        {"GreekFileBesideItsTwin", {{File, "Ω.txt"}, {File, "O.txt"}}, ShredFileJob, "Ω.txt", Picked, {"Ω.txt"}, ""},
        {"GreekFolderBesideItsTwin",
         {{Folder, "Ωdir"}, {File, "Ωdir\\f.txt"}, {Folder, "Odir"}, {File, "Odir\\g.txt"}},
         ShredFolderJob, "Ωdir", Picked, {"Ωdir"}, ""},
        {"CyrillicFolderBesideAnAsciiSibling",
         {{Folder, "projects"}, {Folder, "projects\\ЖЖЖ"}, {File, "projects\\ЖЖЖ\\a.txt"},
          {Folder, "projects\\src"}, {File, "projects\\src\\main.c"}},
         ShredFolderJob, "projects\\ЖЖЖ", Picked, {"projects\\ЖЖЖ"}, ""},
        {"TwoLetterCyrillicFolderBesideAnAsciiSibling",
         {{Folder, "projects"}, {Folder, "projects\\ЖЖ"}, {File, "projects\\ЖЖ\\a.txt"}, {Folder, "projects\\ab"},
          {File, "projects\\ab\\b.txt"}},
         ShredFolderJob, "projects\\ЖЖ", Picked, {"projects\\ЖЖ"}, ""},
        {"CjkFolderInsideTheRequest",
         {{Folder, "req"}, {Folder, "req\\中文"}, {File, "req\\中文\\f.txt"}, {Folder, "req\\ab"},
          {File, "req\\ab\\g.txt"}, {Folder, "keep"}, {File, "keep\\k.txt"}},
         ShredFolderJob, "req", Picked, {"req"}, ""},
        {"TwoLetterCyrillicFolderInsideTheRequest",
         {{Folder, "req"}, {Folder, "req\\ЖЖ"}, {File, "req\\ЖЖ\\f.txt"}, {Folder, "keep"}, {File, "keep\\k.txt"}},
         ShredFolderJob, "req", Picked, {"req"}, ""},
        {"FullwidthReverseSolidusInAFileName",
         {{Folder, "req"}, {File, "req\\..＼keep＼k.txt"}, {File, "req\\..＼Quellnook＼k.txt"}, {Folder, "keep"},
          {File, "keep\\k.txt"}, {Folder, "Quellnook"}, {File, "Quellnook\\k.txt"}},
         ShredFolderJob, "req", Picked, {"req"}, ""},
        {"FullwidthReverseSolidusInAFolderName",
         {{Folder, "req"}, {Folder, "req\\..＼keep"}, {File, "req\\..＼keep\\x.txt"}, {Folder, "keep"},
          {File, "keep\\k.txt"}},
         ShredFolderJob, "req", Picked, {"req"}, ""},
        {"EmojiNames",
         {{Folder, "req"}, {File, "req\\😀.txt"}, {Folder, "req\\😀"}, {File, "req\\😀\\z.txt"}, {File, "req\\zz.txt"}},
         ShredFolderJob, "req", Picked, {"req"}, ""},
        {"FullwidthDeviceName",
         {{Folder, "req"}, {File, "req\\ＣＯＮ"}, {File, "req\\ＮＵＬ.txt"}}, ShredFolderJob, "req", Picked, {"req"},
         ""},
        {"LinuxNamesNoWindowsNameCanBe",
         {{Folder, "lx"}, {File, "lx\\n.txt"}, {LinuxFile, "lx\\a:b"}, {LinuxFile, "lx\\x\\y.txt"},
          {LinuxFolder, "lx\\..\\keep"}, {LinuxFile, "lx\\q?.txt"}, {LinuxFile, "lx\\a."}, {LinuxFolder, "lx\\..."},
          {LinuxFolder, "lx\\.. "}, {LinuxFolder, "lx\\. "}, {Folder, "lx\\s"}, {File, "lx\\s\\m.txt"},
          {Folder, "keep"}, {File, "keep\\k.txt"}, {File, "a"}},
         ShredFolderJob, "lx", Picked, {"lx\\n.txt", "lx\\s"}, kNotExact},
        {"LinuxNamesInAWorkingFolder",
         {{Folder, "Shredder"}, {LinuxFolder, "Shredder\\..\\keep"}, {LinuxFile, "Shredder\\c:d"},
          {Folder, "Shredder\\s1.1"}, {File, "Shredder\\s1.1\\s1.2"}, {Folder, "keep"}, {File, "keep\\k.txt"},
          {File, "f.txt"}},
         ShredFileJob, "f.txt", Picked, {"f.txt", "Shredder\\s1.1"}, kNotExact},
        {"APickedPathThatIsNotExactIsNotFound",
         {{Folder, "projects"}, {Folder, "projects\\ЖЖЖ"}, {File, "projects\\ЖЖЖ\\a.txt"},
          {Folder, "projects\\src"}, {File, "projects\\src\\main.c"}},
         ShredFolderJob, "projects\\ЖЖЖ", Western, {}, "not found"},
        {"APickedFileThatIsNotExactIsNotFound",
         {{Folder, "req"}, {File, "req\\ЖЖ"}, {Folder, "req\\ab"}, {File, "req\\ab\\g.txt"}},
         ShredFileJob, "req\\ЖЖ", Western, {}, "not found"},
        // The part before the first dot, blanks around it and case aside,
        // names a device; COM¹ to COM³ are COM ports on Windows, not on Wine.
        {"DeviceNamesInTheWalk",
         {{Folder, "req"}, {File, "req\\a.txt"}, {DeviceFile, "req\\nul"}, {DeviceFile, "req\\con"},
          {DeviceFile, "req\\aux.c"}, {DeviceFile, "req\\com1.txt"}, {DeviceFile, "req\\NUL.txt"},
          {DeviceFile, "req\\lpt1"}, {DeviceFile, "req\\prn.log"}, {DeviceFile, "req\\conin$"},
          {DeviceFile, "req\\CONOUT$"}, {DeviceFile, "req\\ nul"}, {DeviceFile, "req\\nul .txt"},
          {DeviceFile, "req\\Com9.tar.gz"}, {DeviceFile, "req\\COM¹.txt"}, {DeviceFile, "req\\lpt³"},
          {DeviceFolder, "req\\Lpt2"}, {File, "req\\Lpt2\\f.txt"},
          {File, "req\\console.txt"}, {File, "req\\com10.txt"}, {File, "req\\com0.txt"}, {File, "req\\nul_.txt"},
          {File, "req\\lpt.log"}, {File, "req\\conin.txt"}, {File, "req\\x.nul"}, {Folder, "req\\sub"},
          {File, "req\\sub\\b.txt"}},
         ShredFolderJob, "req", Picked,
         {"req\\a.txt", "req\\console.txt", "req\\com10.txt", "req\\com0.txt", "req\\nul_.txt", "req\\lpt.log",
          "req\\conin.txt", "req\\x.nul", "req\\sub"},
         kDevice},
        {"DeviceNamesInAWorkingFolder",
         {{Folder, "Shredder"}, {DeviceFile, "Shredder\\aux"}, {DeviceFile, "Shredder\\com2.tmp"},
          {DeviceFolder, "Shredder\\prn"}, {File, "Shredder\\prn\\old.txt"}, {Folder, "Shredder\\s1.1"},
          {File, "Shredder\\s1.1\\s1.2"}, {File, "f.txt"}},
         ShredFileJob, "f.txt", Picked, {"f.txt", "Shredder\\s1.1"}, kDevice},
        // The protected-folder search does not look inside a device's folder
        // either; the walk leaves it with all it holds.
        {"AQuellnookFolderInADevicesFolder",
         {{Folder, "req"}, {File, "req\\a.txt"}, {DeviceFolder, "req\\aux"}, {Folder, "req\\aux\\Quellnook"},
          {File, "req\\aux\\Quellnook\\q.txt"}},
         ShredFolderJob, "req", Picked, {"req\\a.txt"}, kDevice},
        {"APickedDeviceFileIsNotFound",
         {{Folder, "req"}, {DeviceFile, "req\\nul"}, {File, "req\\a.txt"}}, ShredFileJob, "req\\nul", Picked, {},
         "not found"},
        // The system's look-up finds a device where no such file is.
        {"APickedDeviceNameWithNoFileIsNotFound",
         {{Folder, "req"}, {File, "req\\a.txt"}}, ShredFileJob, "req\\Com1.txt", Picked, {}, "not found"},
        {"APickedDevicesFolderIsNotFound",
         {{Folder, "req"}, {DeviceFolder, "req\\con"}, {File, "req\\con\\f.txt"}}, ShredFolderJob, "req\\con",
         Picked, {}, "not found"},
        {"APickedFileInADevicesFolderIsNotFound",
         {{Folder, "req"}, {DeviceFolder, "req\\con"}, {File, "req\\con\\f.txt"}}, ShredFileJob,
         "req\\con\\f.txt", Picked, {}, "not found"},
    };
}

std::string LastPart(const std::string& path)
{
    return path.substr(path.find_last_of('\\') + 1);
}

// The path holds name as one of its parts.
bool HasPart(const std::string& path, const std::string& name)
{
    for (std::string::size_type start = 0;;) {
        std::string::size_type end = path.find_first_of("\\/", start);
        if (path.compare(start, end == std::string::npos ? std::string::npos : end - start, name) == 0)
            return true;
        if (end == std::string::npos)
            return false;
        start = end + 1;
    }
}

void PrintTo(const NameCase& c, std::ostream* out)
{
    *out << c.name;
}

// The job on a thread of its own, for two minutes at most: a job that does
// not end leaves nothing for the other tests to trust, so the program ends.
void RunBounded(const std::function<void()>& job)
{
    struct Run {
        static DWORD WINAPI Start(LPVOID param)
        {
            (*static_cast<const std::function<void()>*>(param))();
            return 0;
        }
    };
    HANDLE worker = ::CreateThread(nullptr, 0, &Run::Start, const_cast<std::function<void()>*>(&job), 0, nullptr);
    ASSERT_NE(worker, nullptr);
    if (PumpUntil([worker] { return ::WaitForSingleObject(worker, 0) == WAIT_OBJECT_0; }, 120000)) {
        ::CloseHandle(worker);
        return;
    }
    ADD_FAILURE() << "the job did not end within two minutes";
    fprintf(stderr, "the job did not end within two minutes: the test program ends\n");
    fflush(stderr);
    ::ExitProcess(3);
}

class ExactNamesTest : public testing::TestWithParam<NameCase> {
protected:
    void SetUp() override
    {
        EnsureMainDialog();
        ASSERT_TRUE(EmptyTestDriveFromLinux("D:")) << "D: is no drive of the test rig's: nothing is touched";
        SetPassOptions({1, WP_ZEROS, 0, 0, 0, -1});
        theDlg.check_files = theDlg.check_folders = 0;
        theDlg.check_log = 0;
        NewLogPending = false;
        MsgBox = 0;
        log.reset(new EventLogCapture(TestFolder("exactnames-log")));
    }
    void TearDown() override
    {
        log.reset();
        TargPath[0] = '\0';
        EmptyTestDriveFromLinux("D:");
        std::vector<SeenBox> unexpected = boxes.Unexpected();
        EXPECT_TRUE(unexpected.empty()) << unexpected.front().title << ": " << unexpected.front().text;
    }

    BoxAnswerer boxes;
    std::unique_ptr<EventLogCapture> log;
};

TEST_P(ExactNamesTest, OnlyWhatWasAskedForAndHasAnExactNameIsShredded)
{
    const NameCase& c = GetParam();
    for (const Entry& entry : c.entries) {
        // A Linux entry lies in a folder of D:'s root, and the rest of its
        // path is its name, backslashes and all.
        std::string path = std::string("D:\\") + entry.path;
        bool fromLinux = entry.kind == LinuxFile || entry.kind == LinuxFolder;
        std::string folder = path.substr(0, fromLinux ? path.find('\\', 3) : path.find_last_of('\\'));
        std::string name = path.substr(folder.size() + 1);
        if (entry.kind == File || entry.kind == DeviceFile)
            WriteFileW(path, BytesOf(entry.path));
        else if (entry.kind == Folder || entry.kind == DeviceFolder)
            MakeFolderW(path);
        else if (entry.kind == LinuxFile)
            ASSERT_TRUE(MakeFileFromLinux(folder, name, BytesOf(entry.path))) << entry.path;
        else
            ASSERT_TRUE(MakeFolderFromLinux(folder, name)) << entry.path;
    }
    DriveContent before = ContentBelow("D:");
    std::string request = std::string("D:\\") + c.request;
    std::string handed = c.spelling == Picked ? InCodePage(request) : InWestern(request);

    std::vector<std::string> named;
    RunBounded([&] {
        NamedCallRecorder calls;
        if (c.job == ShredFileJob)
            ShredFile(handed.c_str());
        else
            ShredFolder(handed.c_str());
        named = calls.Paths();
    });
    // Neither a device's entry nor a request not found is reached by name.
    std::vector<std::string> untouched;
    for (const Entry& entry : c.entries)
        if (entry.kind == DeviceFile || entry.kind == DeviceFolder)
            untouched.push_back(LastPart(entry.path));
    if (strcmp(c.report, "not found") == 0)
        untouched.push_back(LastPart(c.request));
    for (const std::string& name : untouched)
        for (const std::string& path : named)
            EXPECT_FALSE(HasPart(path, name)) << path << " names " << name;

    DriveContent expected = Without(before, c.gone);
    DriveContent after = ContentBelow("D:");
    after.erase("Shredder");  // the working folder, when it holds nothing
    if (expected.count("Shredder") != 0)
        after.insert({"Shredder", "<folder>"});
    EXPECT_EQ(Differences(expected, after), "");
    std::string lines;
    for (const std::string& line : log->Lines())
        lines += line + "\n";
    if (c.report[0] != '\0')
        EXPECT_NE(lines.find(c.report), std::string::npos) << lines;
    else
        EXPECT_EQ(lines.find(kNotExact), std::string::npos) << lines;
}

INSTANTIATE_TEST_SUITE_P(Names, ExactNamesTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<NameCase>& info) { return info.param.name; });

}  // namespace
