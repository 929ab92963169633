/*
 * Tests CFile and CFileException: the causes that a failed Open fills in, sharing, the create and
 * truncate flags, positions beyond 32 bits, exceptions from operations on open and closed files,
 * full-device and short writes, and SetStatus. Each test works in its own folder from TestFolder.
 * FailedOpen checks a failing Open and returns the exception it filled, and Thrown runs an action
 * and returns the CFileException it throws. The short write is made by hooking the WriteFile
 * import and is unhooked right after the write.
 */
#include <gtest/gtest.h>
#include <string>
#include "Fixture.h"
#include "ImportHook.h"
#include "afxfile.h"

namespace {

class FileTest : public testing::Test {
protected:
    // Each test gets its own folder, so files left by one test do not meet another.
    void SetUp() override { folder = TestFolder("cfile"); }
    std::string Path(const char* name) const { return folder + "\\" + name; }
    // Opening must fail; answers the exception that Open filled.
    CFileException FailedOpen(const std::string& path, UINT flags)
    {
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(path.c_str(), flags, &error)) << path;
        // A failed Open leaves no handle behind.
        EXPECT_EQ(file.m_hFile, INVALID_HANDLE_VALUE);
        return error;
    }
    // Only a CFileException is caught; any other exception passes through to gtest. When nothing
    // is thrown, the test fails and a default exception is returned so that callers can still read
    // fields.
    template <typename Action>
    static CFileException Thrown(Action action)
    {
        try {
            action();
        } catch (const CFileException& e) {
            return e;
        }
        ADD_FAILURE() << "nothing thrown";
        return CFileException();
    }

    std::string folder;
};

TEST_F(FileTest, FailedOpensSayWhy)
{
    CFileException missing = FailedOpen(Path("missing.bin"), CFile::modeReadWrite);
    EXPECT_EQ(missing.m_cause, CFileException::fileNotFound);
    // The exception carries the cause, the operating system's error and the path as given.
    EXPECT_EQ(missing.m_lOsError, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(missing.m_strFileName, Path("missing.bin").c_str());
    // A missing parent folder is a bad path, not a missing file.
    EXPECT_EQ(FailedOpen(Path("no folder\\x.bin"), CFile::modeCreate | CFile::modeWrite).m_cause,
              CFileException::badPath);
    CFile file;
    // Without an exception to fill, Open still answers FALSE.
    EXPECT_FALSE(file.Open(Path("missing.bin").c_str(), CFile::modeRead));  // no exception to fill
}

TEST_F(FileTest, ReadWriteOpensAnExistingFileWholeAndAlone)
{
    WriteWholeFile(Path("data.bin"), "0123456789");
    CFile file;
    ASSERT_TRUE(file.Open(Path("data.bin").c_str(), CFile::modeReadWrite));
    // Not shared: no second open of any kind.
    EXPECT_EQ(FailedOpen(Path("data.bin"), CFile::modeRead | CFile::shareDenyNone).m_cause,
              CFileException::sharingViolation);
    // Writing two bytes at offset 4 overwrites them in place: the length stays 10, and the
    // position moves to 6.
    EXPECT_EQ(file.Seek(4, CFile::begin), 4u);
    file.Write("ab", 2);
    EXPECT_EQ(file.GetPosition(), 6u);
    file.Flush();
    file.Close();
    // Close resets the handle, which the later tests of a closed file rely on.
    EXPECT_EQ(file.m_hFile, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ReadWholeFile(Path("data.bin")), "0123ab6789");
}

TEST_F(FileTest, ShareDenyNoneLetsOthersOpenToo)
{
    WriteWholeFile(Path("shared.bin"), "x");
    CFile first, second;
    ASSERT_TRUE(first.Open(Path("shared.bin").c_str(), CFile::modeRead | CFile::shareDenyNone));
    EXPECT_TRUE(second.Open(Path("shared.bin").c_str(), CFile::modeWrite | CFile::shareDenyNone));
}

TEST_F(FileTest, CreateKeepsOrTruncatesAsAsked)
{
    WriteWholeFile(Path("kept.bin"), "kept content");
    WriteWholeFile(Path("cut.bin"), "old content");
    {
        CFile file;
        // With modeNoTruncate, the content stays and writing starts at offset 0, so "K" replaces
        // the first "k".
        ASSERT_TRUE(file.Open(Path("kept.bin").c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite));
        file.Write("K", 1);
    }
    {
        CFile file;
        ASSERT_TRUE(file.Open(Path("new.bin").c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite));
        file.Write("new", 3);
    }
    {
        CFile file;
        // Without modeNoTruncate, the old content is cut, so only "C" remains.
        ASSERT_TRUE(file.Open(Path("cut.bin").c_str(), CFile::modeCreate | CFile::modeWrite));
        file.Write("C", 1);
    }
    EXPECT_EQ(ReadWholeFile(Path("kept.bin")), "Kept content");
    EXPECT_EQ(ReadWholeFile(Path("new.bin")), "new");
    EXPECT_EQ(ReadWholeFile(Path("cut.bin")), "C");
}

TEST_F(FileTest, PositionsGoPastFourGigabytes)
{
    CFile file;
    ASSERT_TRUE(file.Open(Path("sparse.bin").c_str(), CFile::modeCreate | CFile::modeReadWrite));
    // 5368709120 is 5 * 2^30 bytes, above what 32 bits can address.
    const ULONGLONG beyond = 5368709120ULL;
    EXPECT_EQ(file.Seek(static_cast<LONGLONG>(beyond), CFile::begin), beyond);
    file.Write("z", 1);
    EXPECT_EQ(file.GetPosition(), beyond + 1);
    // A negative offset from the current position steps back over the byte just written.
    EXPECT_EQ(file.Seek(-1, CFile::current), beyond);
    EXPECT_EQ(file.Seek(0, CFile::end), beyond + 1);
    file.Close();
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(::GetFileAttributesExA(Path("sparse.bin").c_str(), GetFileExInfoStandard, &data));
    // The size on disk is built from its high and low 32-bit halves.
    EXPECT_EQ((static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow, beyond + 1);
}

TEST_F(FileTest, FailuresOfAnOpenFileThrowTheirCause)
{
    WriteWholeFile(Path("read-only-open.bin"), "x");
    CFile file;
    ASSERT_TRUE(file.Open(Path("read-only-open.bin").c_str(), CFile::modeRead));
    // Writing through a handle opened for reading throws accessDenied with the matching operating
    // system error.
    CFileException denied = Thrown([&] { file.Write("y", 1); });
    EXPECT_EQ(denied.m_cause, CFileException::accessDenied);
    EXPECT_EQ(denied.m_lOsError, ERROR_ACCESS_DENIED);
    // Seeking before the start of the file throws badSeek.
    EXPECT_EQ(Thrown([&] { file.Seek(-5, CFile::begin); }).m_cause, CFileException::badSeek);
    file.Close();
    // The refused write left the content unchanged.
    EXPECT_EQ(ReadWholeFile(Path("read-only-open.bin")), "x");

    // A closed file has no handle left to use.
    EXPECT_EQ(Thrown([&] { file.GetPosition(); }).m_cause, CFileException::invalidFile);
    EXPECT_EQ(Thrown([&] { file.Flush(); }).m_cause, CFileException::invalidFile);
    file.Close();  // closing twice is no failure
}

TEST_F(FileTest, AFullDeviceFailsWritesAndFlushes)
{
    // Wine's Z: is the Unix root, where /dev/full takes no byte.
    CFile file;
    ASSERT_TRUE(file.Open("Z:\\dev\\full", CFile::modeWrite));
    CFileException full = Thrown([&] { file.Write("data", 4); });
    EXPECT_EQ(full.m_cause, CFileException::diskFull);
    EXPECT_EQ(full.m_lOsError, ERROR_DISK_FULL);
    // Only the presence of a failure is checked for Flush, not its cause.
    EXPECT_NE(Thrown([&] { file.Flush(); }).m_cause, CFileException::none);
}

// A full volume can take the first part of a write and report success: the
// short count is the only sign of it.
BOOL(WINAPI* realWriteFile)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED) = nullptr;
// Passes half the count to the real WriteFile, so the call succeeds with a short count: 8 bytes
// asked, 4 written.
BOOL WINAPI WriteHalf(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD written, LPOVERLAPPED overlapped)
{
    return realWriteFile(file, buffer, count / 2, written, overlapped);
}

TEST_F(FileTest, AShortWriteIsADiskFull)
{
    CFile file;
    ASSERT_TRUE(file.Open(Path("short.bin").c_str(), CFile::modeCreate | CFile::modeWrite));
    // HookImport answers the function it replaced; that function is both called through and put
    // back.
    realWriteFile = reinterpret_cast<decltype(realWriteFile)>(HookImport("WriteFile", reinterpret_cast<void*>(&WriteHalf)));
    ASSERT_NE(realWriteFile, nullptr);
    CFileException e = Thrown([&] { file.Write("12345678", 8); });
    // Unhooked before Close and ReadWholeFile, so those use the real WriteFile.
    HookImport("WriteFile", reinterpret_cast<void*>(realWriteFile));
    EXPECT_EQ(e.m_cause, CFileException::diskFull);
    file.Close();
    EXPECT_EQ(ReadWholeFile(Path("short.bin")), "1234");
}

TEST_F(FileTest, SetStatusOnAMissingFileThrows)
{
    CFileStatus status;
    // Only the modification time is set.
    status.m_mtime.dwHighDateTime = 30000000;
    // SetStatus on a missing path throws fileNotFound naming that path.
    CFileException e = Thrown([&] { CFile::SetStatus(Path("missing.txt").c_str(), status); });
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(e.m_strFileName, Path("missing.txt").c_str());
}

TEST_F(FileTest, SetStatusSetsAFoldersTimes)
{
    std::string sub = Path("sub");
    ASSERT_TRUE(::CreateDirectoryA(sub.c_str(), nullptr));
    CFileStatus status;
    status.m_mtime.dwHighDateTime = 30000000;
    status.m_attribute = FILE_ATTRIBUTE_DIRECTORY;
    CFile::SetStatus(sub.c_str(), status);
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(::GetFileAttributesExA(sub.c_str(), GetFileExInfoStandard, &data));
    // The folder took the given modification time and is still a directory.
    EXPECT_EQ(data.ftLastWriteTime.dwHighDateTime, 30000000u);
    EXPECT_TRUE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace
