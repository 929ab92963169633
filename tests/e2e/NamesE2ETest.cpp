// Paths typed on the command line whose names the ANSI code page cannot
// spell, or that hold names no Windows name can be: the real program shreds
// what was named where its name is exact, reports and leaves the rest, and
// ends. Every entry of D: is compared before and after, byte for byte.
#include <set>
#include "Names.h"
#include "ProgramTest.h"

using namespace e2e;

namespace {

struct LinuxEntry {
    const char* name;
    bool folder;
};

struct CommandCase {
    const char* name;
    std::vector<const char*> files;    // below D:, UTF-8, folders made on the way
    std::vector<LinuxEntry> fromLinux;     // in D:\lx, made from Linux
    const char* commandLine;           // paths below D:, UTF-8
    std::set<std::string> gone;        // what goes, all below it included
};

const char kNotExact[] = "not the exact name of an entry";

std::vector<CommandCase> Cases()
{
    return {
        {"GreekFileBesideItsTwin", {"Ω.txt", "O.txt"}, {}, "D:\\Ω.txt", {"Ω.txt"}},
        {"GreekFolderBesideItsTwin", {"Ωdir\\f.txt", "Odir\\g.txt"}, {}, "D:\\Ωdir", {"Ωdir"}},
        {"NamesOfEveryScriptInsideTheRequest",
         {"req\\ЖЖ\\f.txt", "req\\ab\\g.txt", "req\\ЖЖЖ\\h.txt", "req\\src\\main.c", "req\\..＼keep＼k.txt",
          "req\\..＼keep\\x.txt", "req\\..＼Quellnook＼k.txt", "req\\😀.txt", "req\\ＣＯＮ", "keep\\k.txt",
          "Quellnook\\k.txt", "ab\\g.txt"},
         {}, "\"D:\\req\"", {"req"}},
        {"LinuxNamesAreReportedAndLeft",
         {"lx\\n.txt", "lx\\ЖЖ\\f.txt", "keep\\k.txt"}, {{"a:b", false}, {"x\\y.txt", false}, {"..\\keep", true}, {"...", true}, {".. ", true}},
         "D:\\lx", {"lx\\n.txt", "lx\\ЖЖ"}},
    };
}

void PrintTo(const CommandCase& c, std::ostream* out)
{
    *out << c.name;
}

class NamesTest : public DriveTest, public testing::WithParamInterface<CommandCase> {};

TEST_P(NamesTest, OnlyWhatWasTypedAndHasAnExactNameIsShreddedAndTheRunEnds)
{
    const CommandCase& c = GetParam();
    for (const char* file : c.files) {
        std::string path = std::string("D:\\") + file;
        for (size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
            MakeFolderW(path.substr(0, at));
        WriteFileW(path, std::string("the bytes of ") + file + std::string(3000, 'x'));
    }
    for (const LinuxEntry& entry : c.fromLinux)
        ASSERT_TRUE(entry.folder ? MakeFolderFromLinux("D:\\lx", entry.name)
                                 : MakeFileFromLinux("D:\\lx", entry.name, std::string("linux ") + entry.name))
            << entry.name;
    DriveContent before = ContentBelow("D:");
    std::string events = Environment("APPDATA") + "\\VantrelEvtLog.txt";
    ::DeleteFileA(events.c_str());
    std::string activity = TestFolder("e2e-names") + "\\activity.txt";
    WriteDword(kSettingsKey, "CheckLog", 1);
    WriteDword(kSettingsKey, "IncludeOrgFnames", 1);
    WriteText(kSettingsKey, "LogFilename", activity);

    Vantrel program(std::string("+l ") + c.commandLine);
    ASSERT_NE(program.MainWindow(), nullptr);
    DWORD status = program.WaitForExit(60000);
    EXPECT_NE(status, static_cast<DWORD>(STILL_ACTIVE)) << "the run did not end within a minute";

    DriveContent expected = Without(before, c.gone);
    EXPECT_EQ(Differences(expected, ContentBelow("D:")), "");
    // The activity log names what was shredded as it is named, in UTF-8,
    // and nothing else.
    int shredded = 0;
    for (const std::string& line : LogTexts(activity)) {
        std::string::size_type at = line.find(": D:\\");
        if (line.rfind("Shredded ", 0) != 0 || at == std::string::npos)
            continue;
        ++shredded;
        EXPECT_TRUE(Goes(line.substr(at + 5), c.gone)) << line;
    }
    EXPECT_GT(shredded, 0);
    std::string log = ReadWholeFile(events);
    if (c.fromLinux.empty()) {
        EXPECT_EQ(status, 0u);
        EXPECT_EQ(log.find(kNotExact), std::string::npos) << log;
    } else {
        EXPECT_NE(log.find(kNotExact), std::string::npos) << log;
    }
}

INSTANTIATE_TEST_SUITE_P(CommandLine, NamesTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

}  // namespace

namespace {

// A typed path that holds what no Windows name can (a Linux file system holds
// such names, and Wine lists them as they are) is a path not found, as one
// with a wildcard is: the run stops there and nothing changes.
TEST_F(ProgramTest, ATypedPathThatNoWindowsNameCanSpellIsNotFound)
{
    ASSERT_TRUE(EmptyTestDriveFromLinux("D:")) << "D: is no drive of the test rig's: nothing is touched";
    WriteDword(kSettingsKey, "CheckFiles", 0);
    WriteDword(kSettingsKey, "CheckFolders", 0);
    MakeFolderW("D:\\lx");
    WriteFileW("D:\\lx\\b", "b");
    ASSERT_TRUE(MakeFileFromLinux("D:\\lx", "a:b", "colon"));
    ASSERT_TRUE(MakeFileFromLinux("D:\\lx", "a<b", "less than"));
    DriveContent before = ContentBelow("D:");
    for (const char* typed : {"D:\\lx\\a:b", "D:\\lx\\a<b", "D:\\lx\\a>b", "D:\\lx\\a\"b\""}) {
        SCOPED_TRACE(typed);
        Vantrel program(std::string("+m ") + typed);
        ASSERT_NE(program.MainWindow(), nullptr);
        EXPECT_THAT(program.AnswerBox("FYI", IDOK), testing::EndsWith("not found."));
        EXPECT_EQ(program.WaitForExit(3500), static_cast<DWORD>(STILL_ACTIVE));
        program.ClickAsync(IDOK);
        EXPECT_EQ(program.WaitForExit(), 0u);
        EXPECT_EQ(Differences(before, ContentBelow("D:")), "");
    }
    EmptyTestDriveFromLinux("D:");
}

}  // namespace
