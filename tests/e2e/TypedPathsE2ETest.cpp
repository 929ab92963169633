// Paths typed on the command line in the forms that a shell's completion or a
// slip of the keyboard gives: a folder with a trailing separator, a last part
// "." or "..", a drive root, and names that Windows keeps for devices, typed
// and met in the walk. Each run ends with what the folder named is shredded,
// or with an error that leaves it and the paths after it; every entry of D:
// is compared before and after, byte for byte.
#include <cstring>
#include <set>
#include "Names.h"
#include "ProgramTest.h"

using namespace e2e;

namespace {

struct TypedCase {
    const char* name;
    const char* commandLine;  // the paths, UTF-8
    std::set<std::string> gone;  // below D:, what goes, all below it included
    std::string error;  // the report that ends the run, the program staying open; "" for a run to its end
    DWORD status;       // of a run to its end
    // Entries of D:\req whose names Windows keeps for devices, made as a
    // Linux file system holds them: a file, or with a backslash a folder
    // and a file in it.
    std::vector<const char*> devices;
};

const char kDevice[] = "a name Windows keeps for a device";

std::string Root(const char* path)
{
    return std::string("Error: \"") + path +
           "\" is a drive root: the command line does not shred a whole drive "
           "(its free space is shredded with Shred Freespace).";
}

std::string Dots(const char* path)
{
    return std::string("Error: \"") + path + "\" ends in \".\" or \"..\": name the folder itself.";
}

std::string NotFound(const char* path)
{
    return std::string("Error: \"") + path + "\" not found.";
}

std::vector<TypedCase> TypedForms()
{
    return {
        {"AFolderWithItsBackslash", "D:\\req\\", {"req"}, "", 0, {}},
        {"AFolderWithItsBackslashBehindThePrefix", "\\\\?\\D:\\req\\", {"req"}, "", 0, {}},
        // Behind "\\.\" the system reads the rest as it reads a plain path.
        {"AFolderWithItsBackslashBehindTheDevicePrefix", "\\\\.\\D:\\req\\", {"req"}, "", 0, {}},
        {"AFileBehindTheDevicePrefixThroughDotDot", "\\\\.\\d:\\REQ\\sub\\..\\a.txt", {"req\\a.txt"}, "", 0, {}},
        {"AFolderWithTwoBackslashes", "D:\\req\\\\", {"req"}, "", 0, {}},
        {"AFolderWithASlash", "D:\\req/", {"req"}, "", 0, {}},
        {"ASubfolderWithItsBackslash", "D:\\req\\sub\\", {"req\\sub"}, "", 0, {}},
        {"AFileWithABackslashIsNoFolder", "D:\\req\\a.txt\\", {}, NotFound("D:\\req\\a.txt\\"), 0, {}},
        {"Dot", "D:\\req\\.", {}, Dots("D:\\req\\."), 0, {}},
        {"DotDot", "D:\\req\\sub\\..", {}, Dots("D:\\req\\sub\\.."), 0, {}},
        {"DotDotWithItsBackslash", "D:\\req\\sub\\..\\", {}, Dots("D:\\req\\sub\\..\\"), 0, {}},
        {"DotDotUpToTheRoot", "D:\\req\\..", {}, Dots("D:\\req\\.."), 0, {}},
        {"DotBehindThePrefix", "\\\\?\\D:\\req\\.", {}, Dots("\\\\?\\D:\\req\\."), 0, {}},
        // The system drops a part's trailing dots and blanks: the file or
        // folder reached would be one of another name.
        {"AFileWithATrailingDot", "D:\\req\\a.txt.", {}, NotFound("D:\\req\\a.txt."), 0, {}},
        {"AFolderWithATrailingBlank", "\"D:\\req\\sub \"", {}, NotFound("D:\\req\\sub "), 0, {}},
        {"AFolderOfThreeDots", "D:\\req\\sub\\...", {}, NotFound("D:\\req\\sub\\..."), 0, {}},
        {"AFileInAFolderWithATrailingDot", "D:\\req\\sub.\\b.txt", {}, NotFound("D:\\req\\sub.\\b.txt"), 0,
         {}},
        {"ADriveRoot", "D:\\", {}, Root("D:\\"), 0, {}},
        {"ABareDrive", "D:", {}, Root("D:"), 0, {}},
        {"ADriveRootWithASlash", "D:/", {}, Root("D:/"), 0, {}},
        {"ADriveRootBehindThePrefix", "\\\\?\\D:\\", {}, Root("\\\\?\\D:\\"), 0, {}},
        {"TheVolumeBehindThePrefix", "\\\\?\\D:", {}, Root("\\\\?\\D:"), 0, {}},
        {"ADriveRootBehindTheDevicePrefix", "\\\\.\\D:\\", {}, Root("\\\\.\\D:\\"), 0, {}},
        {"ADriveRootEndsTheRunLeavingThePathsAfterIt", "D:\\req\\a.txt D:\\ D:\\req\\sub", {"req\\a.txt"},
         Root("D:\\"), 0, {}},
    };
}

std::vector<TypedCase> DeviceNames()
{
    const std::vector<const char*> devices = {
        "nul", "con", "aux.c", "com1.txt", "NUL.txt", "lpt1", "prn.log", "conin$", "CONOUT$",
        " nul", "nul .txt", "COM¹.txt", "Lpt2\\f.txt"};
    return {
        {"InTheWalk", "D:\\req",
         {"req\\a.txt", "req\\sub", "req\\console.txt", "req\\com10.txt", "req\\x.nul"}, "", 1, devices},
        {"ADeviceFile", "D:\\req\\nul", {}, NotFound("D:\\req\\nul"), 0, {"nul"}},
        {"ADeviceNameWithNoFile", "D:\\req\\com1.txt", {}, NotFound("D:\\req\\com1.txt"), 0, {}},
        {"ADeviceFileBehindThePrefix", "\\\\?\\D:\\req\\nul", {}, NotFound("\\\\?\\D:\\req\\nul"), 0,
         {"nul"}},
        {"ASuperscriptPort", "D:\\req\\COM¹.txt", {}, NotFound("D:\\req\\COM¹.txt"), 0, {"COM¹.txt"}},
        {"AFileInADevicesFolder", "D:\\req\\aux\\f.txt", {}, NotFound("D:\\req\\aux\\f.txt"), 0,
         {"aux\\f.txt"}},
    };
}

void PrintTo(const TypedCase& c, std::ostream* out)
{
    *out << c.name;
}

class TypedPathsTest : public DriveTest, public testing::WithParamInterface<TypedCase> {};

TEST_P(TypedPathsTest, WhatIsTypedIsShreddedAsTheFolderItNamesOrRefusedWithAnError)
{
    const TypedCase& c = GetParam();
    MakeFolderW("D:\\req");
    MakeFolderW("D:\\req\\sub");
    MakeFolderW("D:\\keep");
    for (const char* file : {"req\\a.txt", "req\\sub\\b.txt", "req\\console.txt", "req\\com10.txt", "req\\x.nul",
                             "keep\\k.txt"})
        WriteFileW(std::string("D:\\") + file, std::string("the bytes of ") + file);
    for (const char* device : c.devices) {
        std::string path = std::string("D:\\req\\") + device;
        if (strchr(device, '\\') != nullptr)
            MakeFolderW(path.substr(0, path.find_last_of('\\')));
        WriteFileW(path, std::string("the bytes of ") + device);
    }
    DriveContent before = ContentBelow("D:");
    for (const char* device : c.devices)
        ASSERT_EQ(before.count(std::string("req\\") + device), 1u) << device;
    std::string events = Environment("APPDATA") + "\\VantrelEvtLog.txt";
    ::DeleteFileA(events.c_str());

    if (!c.error.empty()) {
        Vantrel program(std::string("+lm ") + c.commandLine);
        ASSERT_NE(program.MainWindow(), nullptr);
        EXPECT_EQ(program.AnswerBox("FYI", IDOK), c.error);
        // No auto-exit: the program stays open until it is quit.
        EXPECT_EQ(program.WaitForExit(3500), static_cast<DWORD>(STILL_ACTIVE));
        program.ClickAsync(IDOK);
        EXPECT_EQ(program.WaitForExit(), 0u);
    } else {
        Vantrel program(std::string("+l ") + c.commandLine);
        ASSERT_NE(program.MainWindow(), nullptr);
        EXPECT_EQ(program.WaitForExit(30000), c.status);
    }

    DriveContent expected = Without(before, c.gone);
    EXPECT_EQ(Differences(expected, ContentBelow("D:")), "");
    if (!c.error.empty())
        return;
    // Each device's entry is reported as such, and nothing else is said of
    // it: nothing was tried through its name.
    std::string log = ReadWholeFile(events);
    for (const char* device : c.devices) {
        std::string top = std::string(device).substr(0, std::string(device).find('\\'));
        std::string path = "D:\\req\\" + top;
        EXPECT_NE(log.find("\"" + path + "\" left alone - " + kDevice), std::string::npos) << path << "\n" << log;
        for (std::string::size_type at = log.find(path); at != std::string::npos; at = log.find(path, at + 1)) {
            std::string::size_type lineStart = log.rfind('\n', at) + 1;
            std::string line = log.substr(lineStart, log.find('\n', at) - lineStart);
            char next = log[at + path.size()];
            if (next == '"' || next == ')' || next == ' ' || next == '\r' || next == '\\') {
                EXPECT_NE(line.find(kDevice), std::string::npos) << line;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TypedForms, TypedPathsTest, testing::ValuesIn(TypedForms()),
                         [](const testing::TestParamInfo<TypedCase>& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(DeviceNames, TypedPathsTest, testing::ValuesIn(DeviceNames()),
                         [](const testing::TestParamInfo<TypedCase>& info) { return info.param.name; });

}  // namespace
