/*
 * Checks the path helpers of Paths.h. Splitting keeps a UNC server and share together as the drive
 * part, and the split functions respect their buffer limits. The file also covers temporary names
 * and their recognizer, the dot, root, device-name and exact-path tests, trailing-separator
 * trimming, and the display spelling of a path's last component. The DriveLogTest fixture supplies
 * the D: drive and the event log that the display test reads. Several cases wrap their output
 * buffers in a struct with a guard array filled with 'g', so a write past a buffer shows up as a
 * changed guard.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include "DriveLogTest.h"
#include "EventLog.h"
#include "Fixture.h"
#include "Paths.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using PathsTest = DriveLogTest;

// The expected split of one path: the drive, folder, base name and extension that must be written.
struct Split {
    const char* path;
    const char* drive;
    const char* dir;
    const char* fname;
    const char* ext;
};

TEST_F(PathsTest, SplitPathUNCKeepsServerAndShareTogether)
{
    // A UNC drive part is the server and share, or just the server when only one component
    // precedes the file name. The folder keeps its leading and trailing backslash, and only the
    // last dot starts the extension, as in a.b.txt. An empty path still yields C: as its drive.
    const Split cases[] = {
        {R"(\\server\share\docs\a.txt)", R"(\\server\share)", R"(\docs\)", "a", ".txt"},
        {R"(\\server\share\a.txt)", R"(\\server\share)", R"(\)", "a", ".txt"},
        {R"(\\server\a.txt)", R"(\\server)", R"(\)", "a", ".txt"},
        {R"(\\server\share\x\y\)", R"(\\server\share)", R"(\x\y\)", "", ""},
        {R"(D:\docs\a.txt)", "D:", R"(\docs\)", "a", ".txt"},
        {R"(\docs\a.txt)", "", R"(\docs\)", "a", ".txt"},
        {R"(a.b.txt)", "", "", "a.b", ".txt"},
        {"", "C:", "", "", ""},
    };
    for (const Split& c : cases) {
        char drive[256], dir[256], fname[256], ext[256];
        EXPECT_TRUE(SplitPathUNC(c.path, drive, dir, fname, ext)) << c.path;
        EXPECT_STREQ(drive, c.drive) << c.path;
        EXPECT_STREQ(dir, c.dir) << c.path;
        EXPECT_STREQ(fname, c.fname) << c.path;
        EXPECT_STREQ(ext, c.ext) << c.path;
    }
    char drive[256], dir[256], fname[256], ext[256];
    // A null path gives the same default drive, C:, as an empty one; only the drive is checked.
    SplitPathUNC(nullptr, drive, dir, fname, ext);
    EXPECT_STREQ(drive, "C:");
}

TEST_F(PathsTest, PathsTooLongForTheBuffersAreNotSplit)
{
    // A 259-character path whose directory part alone needs 257 bytes, and
    // paths over 259 characters: no part is written past its buffer.
    const std::string deepDir = "D:\\" + std::string(254, 'd') + "\\a";
    const std::string longName(259, 'n');
    const std::string overLong(300, 'o');
    // 15 prefix characters plus 280 make 295, well past the 259-character limit.
    const std::string longUnc = "\\\\server\\share\\" + std::string(280, 'x');
    for (const std::string& path : {deepDir, longName, overLong, longUnc}) {
        struct {
            char drive[256], dir[256], fname[256], ext[256];
            char guard[16];
        } out;
        // Filling the whole struct lets the checks see both that each part was reset to empty and
        // that nothing reached guard.
        memset(&out, 'g', sizeof out);
        // A path that cannot be split returns false and leaves every part an empty string.
        EXPECT_FALSE(SplitPathUNC(path.c_str(), out.drive, out.dir, out.fname, out.ext)) << path.size();
        EXPECT_STREQ(out.drive, "");
        EXPECT_STREQ(out.dir, "");
        EXPECT_STREQ(out.fname, "");
        EXPECT_STREQ(out.ext, "");
        EXPECT_EQ(std::string(out.guard, sizeof out.guard), std::string(16, 'g'));
    }
    // The largest directory part that fits is split as usual.
    const std::string fits = "D:\\" + std::string(253, 'd') + "\\a";
    char drive[3], dir[256], fname[256], ext[256];
    EXPECT_TRUE(SplitPath(fits.c_str(), drive, dir, fname, ext));
    EXPECT_EQ(strlen(dir), 255u);
    EXPECT_STREQ(fname, "a");
}

TEST_F(PathsTest, SplitPathPartsDropsOneTrailingBackslash)
{
    struct {
        PathParts parts;
        char guard[16];
    } out;
    const Split cases[] = {
        {R"(D:\)", "D:", "", "", ""},
        {R"(D:\docs\report.final.txt)", "D:", R"(\docs\)", "report.final", ".txt"},
        {R"(D:\docs\\)", "D:", R"(\docs\)", "", ""},
        {R"(D:\docs\)", "D:", R"(\)", "docs", ""},
    };
    const char* paths[] = {"D:", R"(D:\docs\report.final.txt)", R"(D:\docs\)", R"(D:\docs)"};
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Split& c = cases[i];
        SplitPathParts(out.parts, c.path);
        EXPECT_STREQ(out.parts.path, paths[i]) << c.path;
        EXPECT_STREQ(out.parts.drive, c.drive) << c.path;
        EXPECT_STREQ(out.parts.dir, c.dir) << c.path;
        EXPECT_STREQ(out.parts.fname, c.fname) << c.path;
        EXPECT_STREQ(out.parts.ext, c.ext) << c.path;
    }
    // At most 259 characters are taken; what does not split stays empty.
    memset(out.guard, 'g', sizeof out.guard);
    // Of 400 characters, parts.path keeps the first 259. No file name is split out, and the guard
    // shows nothing was written past the struct.
    std::string tooLong(400, 'x');
    SplitPathParts(out.parts, tooLong.c_str());
    EXPECT_EQ(std::string(out.parts.path), std::string(259, 'x'));
    EXPECT_STREQ(out.parts.fname, "");
    EXPECT_EQ(std::string(out.guard, sizeof out.guard), std::string(16, 'g'));
}

TEST_F(PathsTest, TempNamesAreNewAndNamesAsTheyStand)
{
    MakeFolder("D:\\t");
    std::set<std::string> names;
    // All 2000 names must differ, be recognised by IsTempName and hold no character that Windows
    // forbids in a file name.
    for (int i = 0; i < 2000; ++i) {
        char name[260];
        MakeTempName(name);
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_TRUE(IsTempName(name)) << name;
        EXPECT_EQ(strpbrk(name, "\\/:*?\"<>|"), nullptr) << name;
        // The first 20 names are created on disk, alternating between file and folder, and must be
        // found again under exactly the spelling given.
        if (i < 20) {
            // The file system must store the name as it was given, as a file
            // and as a folder.
            std::string path = std::string("D:\\t\\") + name;
            if (i % 2)
                MakeFolder(path);
            else
                WriteWholeFile(path, "x");
            WIN32_FIND_DATAA found;
            HANDLE find = ::FindFirstFileA(path.c_str(), &found);
            ASSERT_NE(find, INVALID_HANDLE_VALUE) << path;
            ::FindClose(find);
            EXPECT_STREQ(found.cFileName, name);
        }
    }
}

// What the working folder's clearing takes for a stopped run's: the temporary
// names' form exactly, and nothing a user would likely name a file.
TEST_F(PathsTest, OnlyTheTemporaryNamesFormIsATempName)
{
    // Accepted form: s, one to eight lowercase hex digits, a dot, and one to eight more.
    for (const char* name : {"s1.1", "s1a4.3", "sffffffff.ffffffff", "s0.0"})
        EXPECT_TRUE(IsTempName(name)) << name;
    // Rejected: a missing part, a ninth digit, capitals, blanks, a second dot, a trailing
    // extension, other names, empty and null.
    for (const char* name : {"s1", "s1.", "s.1", "S1.1", "s1.1A", "s1.1.1", "s1.1 ", " s1.1", "sg.1", "s1.g",
                             "s123456789.1", "s1.123456789", "s1a4.3.txt", "mine.txt", "Shredder", "",
                             static_cast<const char*>(nullptr)})
        EXPECT_FALSE(IsTempName(name)) << (name != nullptr ? name : "(null)");
}

TEST_F(PathsTest, DotsAndRoots)
{
    // True only when the last component follows a backslash and is exactly . or ..; a bare . or ..
    // without a separator is false.
    const std::pair<const char*, BOOL> dots[] = {
        {R"(C:\a\.)", TRUE}, {R"(C:\a\..)", TRUE}, {R"(\.)", TRUE},
        {R"(C:\a..)", FALSE}, {R"(C:\a\...)", FALSE}, {"..", FALSE}, {".", FALSE},
        {R"(C:\a\.b)", FALSE}, {"", FALSE},
    };
    for (const auto& c : dots)
        EXPECT_EQ(IsDots(c.first), c.second) << c.first;
    EXPECT_FALSE(IsDots(nullptr));

    EXPECT_TRUE(IsRootPath(R"(D:\)"));
    EXPECT_TRUE(IsRootPath(R"(D:\docs\)"));
    EXPECT_FALSE(IsRootPath(R"(D:\docs)"));
    EXPECT_FALSE(IsRootPath("D:"));
    EXPECT_FALSE(IsRootPath(""));
}

// A drive's or a share's root, in every spelling, and nothing below one; the
// separators after a folder go, a root's own stays ("\\?\D:" is the volume).
TEST_F(PathsTest, DriveRootsAndTrailingSeparators)
{
    // Roots in drive, device-prefixed, UNC and slash spellings. A lone separator counts as a root
    // too.
    for (const char* root : {"D:", R"(D:\)", "D:/", R"(D:\\)", R"(\\?\D:)", R"(\\?\D:\)", R"(\\.\D:\)",
                             R"(\\server\share)", R"(\\server\share\)", R"(//server/share/)",
                             R"(\\?\UNC\server\share\)", R"(\)", "/"})
        EXPECT_TRUE(IsDriveRoot(root)) << root;
    // Anything with a component below a root is refused, including the drive-relative D:req and
    // D:\...
    for (const char* path : {"", "req", "D:req", R"(D:\req)", R"(D:\req\)", R"(\req)", R"(\\?\D:\req)",
                             R"(\\server\share\req)", R"(\\?\UNC\server\share\req\)", R"(D:\..)"})
        EXPECT_FALSE(IsDriveRoot(path)) << path;

    const std::pair<const char*, const char*> trimmed[] = {
        {R"(D:\req\)", R"(D:\req)"}, {R"(D:\req\\)", R"(D:\req)"}, {R"(D:\req/)", R"(D:\req)"},
        {R"(\\?\D:\req\)", R"(\\?\D:\req)"}, {R"(D:\req)", R"(D:\req)"}, {"req\\", "req"},
        {R"(D:\)", R"(D:\)"}, {R"(D:\\)", R"(D:\)"}, {"D:", "D:"}, {R"(\\?\D:\)", R"(\\?\D:\)"},
        {R"(\\server\share\)", R"(\\server\share\)"}, {R"(\)", R"(\)"}, {"", ""},
    };
    for (const auto& c : trimmed)
        EXPECT_EQ(WithoutTrailingSeparators(c.first), c.second) << c.first;
}

// Behind "\\?\" or "\\.\" (either separator) only a drive's path or a
// share's is an exact path: a device or a volume itself is none, which a
// log's open would write to below every file system.
TEST_F(PathsTest, BehindADevicePrefixOnlyADrivesOrASharesPathIsExact)
{
    for (const char* path : {R"(\\?\D:\a.txt)", R"(\\.\D:\a.txt)", R"(\\.\d:\req\..\a.txt)", R"(\\?\D:\)",
                             R"(//./D:/a.txt)", R"(\\?\UNC\server\share\a.txt)", R"(\\.\unc\server\share\a)"})
        EXPECT_TRUE(IsExactPath(path)) << path;
    // Not exact: the volume itself with no backslash after D:, physical drives, pipes, Volume{...}
    // and GLOBALROOT paths, and a drive-relative name behind the prefix.
    for (const char* path :
         {R"(\\?\D:)", R"(\\.\D:)", R"(//./D:)", R"(\\.\PhysicalDrive0)", R"(//./PhysicalDrive0)",
          R"(\\.\pipe\vantrel)", R"(\\?\Volume{00000000-0000-0000-0000-000000000044}\a.txt)",
          R"(\\.\GLOBALROOT\Device\Harddisk0\Partition1)", R"(\\?\D:a.txt)"})
        EXPECT_FALSE(IsExactPath(path)) << path;
}

// The part before the first dot, blanks around it and case aside, names the
// device; a digit on Windows includes the superscripts of code page 1252.
TEST_F(PathsTest, DeviceNames)
{
    // Reserved names match in any case, with an extension, and with blanks before the name or
    // before the dot. COM and LPT also match with 1 to 9 or a superscript 1, 2 or 3.
    for (const char* name : {"nul", "CON", "Aux", "prn", "com1", "COM9", "lpt1", "LPT9", "conin$", "CONOUT$",
                             "nul.txt", "aux.c", "com1.tar.gz", " nul", "nul .txt", "  lpt2  .log", "COM¹",
                             "lpt³.txt", "Com²"})
        EXPECT_TRUE(IsDeviceName(name)) << name;
    // Not devices: extra letters, 0 or 10, a blank inside, a name after the first dot, fullwidth
    // letters, superscript 4 and the empty name.
    for (const char* name : {"nul_", "console", "com0", "com10", "lpt", "conin", "x.nul", ".nul", "com 1",
                             "ＣＯＮ", "ＮＵＬ.txt", "COM⁴", "coM1x", ""})
        EXPECT_FALSE(IsDeviceName(name)) << name;
    // A device name in any component, with or without an extension, makes a name or path inexact.
    // nul_ and console are no device names, so the last path passes.
    EXPECT_FALSE(IsExactName("aux.c"));
    EXPECT_FALSE(IsExactPath(R"(D:\req\nul)"));
    EXPECT_FALSE(IsExactPath(R"(D:\con\a.txt)"));
    EXPECT_FALSE(IsExactPath(R"(\\?\D:\req\Com1.txt)"));
    EXPECT_FALSE(IsExactPath("prn"));
    EXPECT_TRUE(IsExactPath(R"(D:\console\nul_.txt)"));
}

TEST_F(PathsTest, DisplayPathSpellsTheLastComponentAsStored)
{
    // The stored spelling ReadMe.txt gives the lookup something to return that differs from the
    // spelling asked for.
    MakeFolder("D:\\TEMP");
    WriteWholeFile("D:\\TEMP\\ReadMe.txt", "x");
    char out[260];
    // The output pointer is returned, and the last component is replaced by the spelling stored on
    // disk.
    EXPECT_STREQ(GetDisplayPath(out, R"(D:\TEMP\readme.TXT)"), R"(D:\TEMP\ReadMe.txt)");
    // Only the last component is looked up; the rest stays as written.
    EXPECT_STREQ(GetDisplayPath(out, R"(d:\temp\README.TXT)"), R"(d:\temp\ReadMe.txt)");
    // A path ending in a separator has no last component to look up, so it is copied unchanged.
    EXPECT_STREQ(GetDisplayPath(out, R"(D:\temp\)"), R"(D:\temp\)");
    // A file that does not exist is copied as written.
    EXPECT_STREQ(GetDisplayPath(out, R"(D:\TEMP\missing.Txt)"), R"(D:\TEMP\missing.Txt)");
    EXPECT_STREQ(GetDisplayPath(out, "D:"), "D:");
    EXPECT_STREQ(GetDisplayPath(out, ""), "");
    strcpy(out, "untouched");
    // A null path returns null and leaves out untouched.
    EXPECT_EQ(GetDisplayPath(out, nullptr), nullptr);
    EXPECT_STREQ(out, "untouched");
    std::string tooLong = "D:\\" + std::string(300, 'x');
    // A path too long for the 260-byte buffer yields an empty string.
    EXPECT_STREQ(GetDisplayPath(out, tooLong.c_str()), "");
    // None of these cases writes an event line to the log.
    EXPECT_THAT(log->LinesStartingWith("Event"), IsEmpty());
}

TEST_F(PathsTest, DisplayPathTooLongForItsBufferKeepsThePathAsWritten)
{
    // A short name looked up in its long form: the long form does not fit.
    LongPathFile file("D:\\" + std::string(200, 'f'), std::string(100, 'n') + ".txt");
    ASSERT_TRUE(file.Made());
    wchar_t shortPath[MAX_PATH];
    ASSERT_NE(::GetShortPathNameW(file.File().c_str(), shortPath, MAX_PATH), 0u);
    std::wstring shortName = wcsrchr(shortPath, L'\\') + 1;
    std::string path = "D:\\" + std::string(200, 'f') + "\\" + std::string(shortName.begin(), shortName.end());
    ASSERT_LT(path.size(), 260u);

    struct {
        char out[260];
        char guard[16];
    } buffer;
    memset(buffer.guard, 'g', sizeof buffer.guard);
    // The long form would not fit out, so the path comes back as written, and the guard shows
    // nothing spilled.
    EXPECT_EQ(GetDisplayPath(buffer.out, path.c_str()), path);
    EXPECT_EQ(std::string(buffer.guard, sizeof buffer.guard), std::string(16, 'g'));
}

}  // namespace
