/*
 * Checks that SetFileStatus writes a file's last-write time, last-access time and attributes, even
 * when the file is read-only. It also checks that a zero time leaves that time unchanged and that
 * attribute 0 yields a normal file. The death tests check that a missing file or an invalid path
 * shows a message box and ends the process with exit code -1, and that any other thrown value
 * shows "Unknown Error". Each test works on a file in its own test folder and reads the file's
 * state back through the fixture's helpers.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "Boxes.h"
#include "EventLog.h"
#include "FileStatus.h"
#include "Fixture.h"
#include "ImportHook.h"

namespace {

// The time of day is fixed, so two calls with the same date give equal FILETIMEs that SameTime can
// compare exactly.
FILETIME TimeOf(WORD year, WORD month, WORD day)
{
    SYSTEMTIME system = {};
    system.wYear = year;
    system.wMonth = month;
    system.wDay = day;
    system.wHour = 14;
    system.wMinute = 5;
    system.wSecond = 9;
    FILETIME time;
    ::SystemTimeToFileTime(&system, &time);
    return time;
}

// Compares both 32-bit halves, so the times must match to the 100-nanosecond tick.
bool SameTime(const FILETIME& a, const FILETIME& b)
{
    return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

class FileStatusTest : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureMainDialog();
        folder = TestFolder("filestatus");
    }
    // Wine shows every file with the archive bit: the tests leave it aside.
    static DWORD AttributesOf(const std::string& path)
    {
        return ::GetFileAttributesA(path.c_str()) & ~FILE_ATTRIBUTE_ARCHIVE;
    }
    static WIN32_FILE_ATTRIBUTE_DATA StatusOf(const std::string& path)
    {
        WIN32_FILE_ATTRIBUTE_DATA data = {};
        // EXPECT rather than ASSERT, so a failed query records the path as a failure and the
        // caller still gets zeroed data.
        EXPECT_TRUE(::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) << path;
        return data;
    }

    std::string folder;
};

TEST_F(FileStatusTest, SetsTimesAndAttributesEvenOfAReadOnlyFile)
{
    std::string path = folder + "\\status.txt";
    WriteWholeFile(path, "content");
    // The file is made read-only first, so the test shows that SetFileStatus can still change its
    // times and attributes.
    ASSERT_TRUE(::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    // The access time is taken here because m_atime stays zero in the first call and must come out
    // unchanged.
    FILETIME accessedBefore = StatusOf(path).ftLastAccessTime;

    CFileStatus status;
    status.m_mtime = TimeOf(2015, 3, 7);
    status.m_attribute = FILE_ATTRIBUTE_HIDDEN;
    SetFileStatus(path.c_str(), status);
    WIN32_FILE_ATTRIBUTE_DATA after = StatusOf(path);
    EXPECT_TRUE(SameTime(after.ftLastWriteTime, status.m_mtime));
    EXPECT_TRUE(SameTime(after.ftLastAccessTime, accessedBefore)) << "a zero time is left as it is";
    EXPECT_EQ(AttributesOf(path), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));

    // m_mtime keeps its earlier value here, so only the access time and attribute are new in this
    // call.
    status.m_atime = TimeOf(2001, 1, 2);
    status.m_attribute = FILE_ATTRIBUTE_READONLY;
    SetFileStatus(path.c_str(), status);
    after = StatusOf(path);
    EXPECT_TRUE(SameTime(after.ftLastAccessTime, status.m_atime));
    EXPECT_EQ(AttributesOf(path), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(ReadWholeFile(path), "content");

    // A default CFileStatus has zero times and attribute 0; after masking out NORMAL (and
    // archive), no attribute bit may remain.
    status = CFileStatus();  // attribute 0 stands for normal
    SetFileStatus(path.c_str(), status);
    EXPECT_EQ(AttributesOf(path) & ~FILE_ATTRIBUTE_NORMAL, 0u);
}

using FileStatusDeathTest = FileStatusTest;

TEST_F(FileStatusDeathTest, AFileThatCannotBeChangedEndsTheProgram)
{
    std::string missing = folder + "\\missing.txt";
    CFileStatus status;
    status.m_mtime = TimeOf(2015, 3, 7);
    // Expects the box text on stderr followed by MessageBeep(48), which is MB_ICONEXCLAMATION.
    EXPECT_EXIT({
        BoxAnswerer boxes;
        boxes.Answer("FYI", IDOK, [] { fprintf(stderr, "box: %s\n", MsgText); });
        BeepRecorder beeps;
        SetFileStatus(missing.c_str(), status);
        fprintf(stderr, "returned\n");
    }, testing::ExitedWithCode(-1), "box: Disk is inaccessible\\. The file could not be located\\.\n"
                                    "MessageBeep\\(48\\)");

    // A drive letter with no drive behind it gives the path-invalid text rather than the
    // file-not-found text.
    EXPECT_EXIT({
        BoxAnswerer boxes;
        boxes.Answer("FYI", IDOK, [] { fprintf(stderr, "box: %s\n", MsgText); });
        SetFileStatus("Q:\\no drive\\x.txt", CFileStatus());
    }, testing::ExitedWithCode(-1), "box: Disk is inaccessible\\. All or part of the path is invalid\\.");
}

// Hooked in place of SetFileAttributesA, so SetFileStatus meets a thrown int that is not a file
// error.
BOOL WINAPI ThrowSomethingElse(LPCSTR, DWORD)
{
    throw 42;
}

TEST_F(FileStatusDeathTest, AnythingElseThrownIsAnUnknownError)
{
    std::string path = folder + "\\status.txt";
    WriteWholeFile(path, "content");
    EXPECT_EXIT({
        BoxAnswerer boxes;
        boxes.Answer("FYI", IDOK, [] { fprintf(stderr, "box: %s\n", MsgText); });
        MsgBox = 1;
        HookImport("SetFileAttributesA", reinterpret_cast<void*>(&ThrowSomethingElse));
        SetFileStatus(path.c_str(), CFileStatus());
    }, testing::ExitedWithCode(-1), "box: Unknown Error");
}

}  // namespace
