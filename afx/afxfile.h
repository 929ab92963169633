// Files: CFile over a Win32 file handle, CFileStatus for the times and
// attributes that CFile::SetStatus sets, and CFileException, which CFile
// throws (or fills, for Open) with a cause taken from the system error that
// the failing call left.
#pragma once
#include <windows.h>
#include "afxstring.h"

class CFileException {
public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    explicit CFileException(int cause = none, LONG osError = -1, LPCSTR fileName = nullptr)
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;

    // The cause that a system error code stands for.
    static int OsErrorToException(LONG osError);
    [[noreturn]] static void ThrowOsError(LONG osError, LPCSTR fileName = nullptr);
};

// What CFile::SetStatus sets. A zero time leaves that time as it is.
struct CFileStatus {
    FILETIME m_ctime = {};  // created
    FILETIME m_mtime = {};  // last written
    FILETIME m_atime = {};  // last read
    BYTE m_attribute = 0;   // FILE_ATTRIBUTE_* bits; 0 stands for FILE_ATTRIBUTE_NORMAL
};

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareExclusive = 0x0010,  // also what no share flag at all means
        shareDenyNone = 0x0040,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,  // with modeCreate: keep an existing file's content
    };
    enum SeekPosition : UINT { begin = FILE_BEGIN, current = FILE_CURRENT, end = FILE_END };

    HANDLE m_hFile = INVALID_HANDLE_VALUE;

    CFile() = default;
    ~CFile();  // closes the handle, reporting nothing
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // CreateFileA. On failure answers FALSE and fills error, when given; it
    // never throws.
    BOOL Open(LPCSTR fileName, UINT openFlags, CFileException* error = nullptr);
    // WriteFile; throws on failure. A full volume can take part of a write and
    // still report success: fewer bytes than asked throw diskFull too.
    void Write(const void* buffer, UINT count);
    // FlushFileBuffers; throws on failure.
    void Flush();
    // SetFilePointerEx; answers the new position, throws on failure.
    ULONGLONG Seek(LONGLONG offset, UINT from);
    ULONGLONG GetPosition() const;
    // CloseHandle; throws on failure. The object is closed afterwards either way.
    void Close();

    // SetFileTime with the times that status gives, then SetFileAttributesA,
    // on a file or a folder; throws on failure.
    static void SetStatus(LPCSTR fileName, const CFileStatus& status);
};
