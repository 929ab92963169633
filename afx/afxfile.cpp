/*
 * Maps system error codes onto CFileException causes and wraps Win32 file calls, so that a failure
 * throws an exception built from GetLastError. OsErrorToException sorts codes into causes, and
 * ThrowOsError throws with that cause. The CFile methods call it right after the failing call,
 * except Open, which fills a caller's exception instead. SetStatus takes a path rather than an
 * open handle and opens its own.
 */
#include "afxfile.h"

int CFileException::OsErrorToException(LONG osError)
{
    switch (osError) {
    case NO_ERROR:
        return none;
    case ERROR_FILE_NOT_FOUND:
        return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BAD_NETPATH:
        return badPath;
    case ERROR_TOO_MANY_OPEN_FILES:
        return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_NETWORK_ACCESS_DENIED:
        return accessDenied;
    case ERROR_INVALID_HANDLE:
        return invalidFile;
    case ERROR_CURRENT_DIRECTORY:
        return removeCurrentDir;
    case ERROR_CANNOT_MAKE:
    case ERROR_NO_MORE_FILES:
        return directoryFull;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK:
        return badSeek;
    case ERROR_BAD_UNIT:
    case ERROR_NOT_READY:
    case ERROR_CRC:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
        return hardIO;
    case ERROR_SHARING_VIOLATION:
        return sharingViolation;
    case ERROR_LOCK_VIOLATION:
    case ERROR_DRIVE_LOCKED:
        return lockViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return diskFull;
    case ERROR_HANDLE_EOF:
        return endOfFile;
    default:
        // Any code not listed above becomes genericException.
        return genericException;
    }
}

void CFileException::ThrowOsError(LONG osError, LPCSTR fileName)
{
    throw CFileException(OsErrorToException(osError), osError, fileName);
}

CFile::~CFile()
{
    if (m_hFile != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_hFile);
}

BOOL CFile::Open(LPCSTR fileName, UINT openFlags, CFileException* error)
{
    DWORD access = GENERIC_READ;
    // The low two bits pick the access: 0 read, 1 write, 2 read and write. A value of 3 matches
    // neither test and stays read-only.
    if ((openFlags & 3) == modeWrite)
        access = GENERIC_WRITE;
    else if ((openFlags & 3) == modeReadWrite)
        access = GENERIC_READ | GENERIC_WRITE;
    // Only a share field equal to shareDenyNone shares. shareExclusive, no share flag, or a mix
    // such as 0x50 all open exclusively.
    DWORD share = (openFlags & 0x70) == shareDenyNone ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0;
    DWORD disposition = OPEN_EXISTING;
    // Without modeCreate a missing file fails. With it, CREATE_ALWAYS empties an existing file
    // unless modeNoTruncate asks for OPEN_ALWAYS. modeNoTruncate alone changes nothing.
    if (openFlags & modeCreate)
        disposition = (openFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    HANDLE file = ::CreateFileA(fileName, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // Read straight after the failing call, while the last error still belongs to it.
        LONG osError = static_cast<LONG>(::GetLastError());
        if (error != nullptr)
            *error = CFileException(CFileException::OsErrorToException(osError), osError, fileName);
        return FALSE;
    }
    m_hFile = file;
    return TRUE;
}

void CFile::Write(const void* buffer, UINT count)
{
    DWORD written = 0;
    if (!::WriteFile(m_hFile, buffer, count, &written, nullptr))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()));
    if (written != count)
        throw CFileException(CFileException::diskFull);
}

void CFile::Flush()
{
    if (!::FlushFileBuffers(m_hFile))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()));
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    LARGE_INTEGER distance, position;
    distance.QuadPart = offset;
    // from goes straight to SetFilePointerEx as its move method, and SeekPosition holds the
    // matching FILE_ values.
    if (!::SetFilePointerEx(m_hFile, distance, &position, from))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()));
    return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetPosition() const
{
    LARGE_INTEGER distance, position;
    distance.QuadPart = 0;
    // A zero move from FILE_CURRENT reads the position without changing it.
    if (!::SetFilePointerEx(m_hFile, distance, &position, FILE_CURRENT))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()));
    return static_cast<ULONGLONG>(position.QuadPart);
}

void CFile::Close()
{
    // The member is cleared before CloseHandle, so even when this throws, the object counts as
    // closed and the destructor does not close the handle again.
    HANDLE file = m_hFile;
    m_hFile = INVALID_HANDLE_VALUE;
    if (file != INVALID_HANDLE_VALUE && !::CloseHandle(file))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()));
}

void CFile::SetStatus(LPCSTR fileName, const CFileStatus& status)
{
    auto given = [](const FILETIME& time) { return time.dwLowDateTime != 0 || time.dwHighDateTime != 0; };
    // Only the given times go to SetFileTime, each other one passed as null and left as it is.
    // When no time is given, the file is never opened.
    if (given(status.m_ctime) || given(status.m_atime) || given(status.m_mtime)) {
        // Times need a handle; FILE_WRITE_ATTRIBUTES is granted on a read-only
        // file too, and backup semantics open a folder.
        HANDLE file = ::CreateFileA(fileName, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), fileName);
        BOOL set = ::SetFileTime(file, given(status.m_ctime) ? &status.m_ctime : nullptr,
                                 given(status.m_atime) ? &status.m_atime : nullptr,
                                 given(status.m_mtime) ? &status.m_mtime : nullptr);
        // Saved before CloseHandle, which may change the last error.
        DWORD osError = ::GetLastError();
        ::CloseHandle(file);
        if (!set)
            CFileException::ThrowOsError(static_cast<LONG>(osError), fileName);
    }
    // A zero m_attribute becomes FILE_ATTRIBUTE_NORMAL, so attributes are always rewritten:
    // read-only, hidden and the like are cleared unless given. Only attribute bits that fit a BYTE
    // can be given.
    DWORD attributes = status.m_attribute != 0 ? status.m_attribute : FILE_ATTRIBUTE_NORMAL;
    if (!::SetFileAttributesA(fileName, attributes))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), fileName);
}
