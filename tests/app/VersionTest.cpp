/*
 * Checks how CVersion reads a version block from the running program, from a module file by path
 * or by loaded module name, and from paths that have none. Each test loads through Load or
 * LoadFile first and then reads through the typed getters, QueryString and GetFileVersion. The
 * failure cases check that outputs are emptied or zeroed and that a failed load leaves any earlier
 * block in place.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "Fixture.h"
#include "Version.h"

namespace {

// The test module, which sits in the test program's folder; the tests open it by full path, by
// module name and as a renamed copy.
const char kOddModule[] = "VersionOdd.dll";

// Turns a null result into visible text, because building a std::string from a null pointer is
// undefined and would crash the comparison instead of failing it.
std::string Text(const char* value)
{
    return value != nullptr ? value : "(null)";
}

TEST(Version, LoadReadsTheProgramsOwnBlock)
{
    CVersion version;
    ASSERT_TRUE(version.Load(nullptr));
    CString out;
    EXPECT_TRUE(version.GetFileDescription(out));
    EXPECT_EQ(std::string(out), "Vantrel Standard Edition");
    EXPECT_TRUE(version.GetCompanyName(out));
    EXPECT_EQ(std::string(out), "Kestov Software");
    EXPECT_TRUE(version.GetLegalCopyright(out));
    EXPECT_EQ(std::string(out), "Copyright (C) 2003-2026");
    EXPECT_TRUE(version.GetComments(out));
    EXPECT_EQ(std::string(out), "All rights reserved.");
    EXPECT_EQ(Text(version.QueryString("ProductVersion")), "5.4.0.0");
    EXPECT_EQ(Text(version.QueryString("OriginalFilename")), "Vantrel.exe");
    EXPECT_EQ(version.QueryString("NoSuchValue"), nullptr);
    // ls starts at 1, so the expected 0 proves that GetFileVersion wrote it rather than left it
    // alone.
    DWORD ms = 0, ls = 1;
    EXPECT_TRUE(version.GetFileVersion(ms, ls));
    EXPECT_EQ(ms, 0x00050004u);
    EXPECT_EQ(ls, 0u);
}

// The string table is the one the block's first translation names (here
// German, code page 1252), and a missing value is an empty text.
TEST(Version, StringsComeFromTheFirstTranslationsTable)
{
    CVersion version;
    ASSERT_TRUE(version.LoadFile((TestProgramFolder() + kOddModule).c_str()));
    CString out;
    EXPECT_TRUE(version.GetFileDescription(out));
    EXPECT_EQ(std::string(out), "Odd Module");
    EXPECT_TRUE(version.GetCompanyName(out));
    EXPECT_EQ(std::string(out), "Odd Works");
    // The output is filled beforehand, so the expected empty text proves that a missing value
    // clears it.
    out = "left over";
    EXPECT_FALSE(version.GetComments(out));
    EXPECT_EQ(std::string(out), "");
    DWORD ms = 0, ls = 0;
    EXPECT_TRUE(version.GetFileVersion(ms, ls));
    EXPECT_EQ(ms, 0x00010002u);
    EXPECT_EQ(ls, 0x0003FFFFu);
}

TEST(Version, FilesWithoutVersionDataGiveNothing)
{
    std::string folder = TestFolder("version");
    WriteWholeFile(folder + "\\notes.txt", "no version block in here\r\n");
    // Three paths that have no version block: a plain text file, a file that does not exist, and a
    // folder.
    const std::string paths[] = {folder + "\\notes.txt", folder + "\\missing.exe", folder};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        CVersion version;
        EXPECT_FALSE(version.LoadFile(path.c_str()));
        EXPECT_EQ(version.QueryString("FileDescription"), nullptr);
        CString out = "left over";
        EXPECT_FALSE(version.GetFileDescription(out));
        EXPECT_EQ(std::string(out), "");
        // Non-zero starting values show that a failed GetFileVersion zeroes both outputs.
        DWORD ms = 7, ls = 7;
        EXPECT_FALSE(version.GetFileVersion(ms, ls));
        EXPECT_EQ(ms, 0u);
        EXPECT_EQ(ls, 0u);
    }
}

TEST(Version, AFileWithoutVersionDataKeepsTheBlockLoadedBefore)
{
    std::string folder = TestFolder("version-keep");
    WriteWholeFile(folder + "\\notes.txt", "no version block in here\r\n");
    CVersion version;
    // A block is loaded first, so the later failure can be seen to leave it untouched.
    ASSERT_TRUE(version.Load(nullptr));
    EXPECT_FALSE(version.LoadFile((folder + "\\notes.txt").c_str()));
    EXPECT_EQ(Text(version.QueryString("FileDescription")), "Vantrel Standard Edition");
}

// A module is read by its name only while it is loaded; a name that is not
// loaded must not answer with the program's own block.
TEST(Version, LoadByModuleNameReadsThatModule)
{
    CVersion version;
    // The module is not loaded yet, so looking it up by name must fail and leave no block.
    EXPECT_FALSE(version.Load(kOddModule));
    EXPECT_EQ(version.QueryString("FileDescription"), nullptr);

    // Loading the library makes the name resolvable; FreeLibrary below undoes it so later tests
    // start without it.
    HMODULE module = ::LoadLibraryA((TestProgramFolder() + kOddModule).c_str());
    ASSERT_NE(module, nullptr);
    EXPECT_TRUE(version.Load(kOddModule));
    EXPECT_EQ(Text(version.QueryString("FileDescription")), "Odd Module");
    ::FreeLibrary(module);
}

// The module's path is used as the system gives it: a folder whose name has
// letters beyond ASCII is found all the same.
TEST(Version, LoadFindsAModuleInAFolderWithLettersBeyondAscii)
{
    char name[32];
    BOOL lossy = FALSE;
    // The folder name has to pass through the ANSI code page; the lossy flag reports any letter
    // that page cannot hold.
    int length = ::WideCharToMultiByte(CP_ACP, 0, L"Gr\u00fc\u00dfe", -1, name, sizeof name, nullptr, &lossy);
    if (length == 0 || lossy)
        GTEST_SKIP() << "the ANSI code page has no u-umlaut";
    std::string folder = TestFolder("version-module") + "\\" + name;
    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    std::string copy = folder + "\\OddCopy.dll";
    // The copy has a different file name, so Load has to find it by the name under which it was
    // loaded.
    ASSERT_TRUE(::CopyFileA((TestProgramFolder() + kOddModule).c_str(), copy.c_str(), FALSE));
    HMODULE module = ::LoadLibraryA(copy.c_str());
    ASSERT_NE(module, nullptr);
    CVersion version;
    EXPECT_TRUE(version.Load("OddCopy.dll"));
    EXPECT_EQ(Text(version.QueryString("FileDescription")), "Odd Module");
    ::FreeLibrary(module);
}

}  // namespace
