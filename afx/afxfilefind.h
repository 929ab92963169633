// CFileFind: a folder listing over FindFirstFileW and FindNextFileW, its names
// in the ANSI code page. The A calls spell a name that the code page cannot
// spell by best fit or with '?', which looks like some other entry's name:
// the W listing tells such a name apart.
#pragma once
#include <windows.h>
#include "afxstring.h"

class CFileFind {
public:
    CFileFind() = default;
    ~CFileFind() { Close(); }
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    // FindFirstFileW on a search mask such as "D:\folder\*.*". The finder
    // stands on no entry yet: FindNextFile moves to the first one.
    BOOL FindFile(LPCSTR mask);
    // Moves to the next entry and answers whether a further entry follows it,
    // not whether it moved: the last entry answers FALSE, with GetLastError
    // telling why the listing ends (ERROR_NO_MORE_FILES at its plain end).
    BOOL FindNextFile();
    // FindClose; the finder stands on no entry afterwards.
    void Close();

    BOOL MatchesMask(DWORD attributes) const { return (m_found.dwFileAttributes & attributes) != 0; }
    BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    // "." or "..", which every folder but a drive root lists.
    BOOL IsDots() const;
    // The searched folder's full path, a backslash and the entry's name.
    CString GetFilePath() const;
    // The entry's name as the file system stores it, when IsNameExact.
    CString GetFileName() const { return CString(m_found.cFileName); }
    // The name that GetFileName gives is the entry's own: false for a name
    // that the code page cannot spell or a 260-byte name cannot hold, whose
    // spelling (as the A calls would give it) is then good for reports only.
    BOOL IsNameExact() const { return m_exact; }
    // The entry's size in bytes, as the listing read it.
    ULONGLONG GetLength() const
    {
        return (static_cast<ULONGLONG>(m_found.nFileSizeHigh) << 32) | m_found.nFileSizeLow;
    }

private:
    HANDLE m_hContext = INVALID_HANDLE_VALUE;
    CString m_strRoot;                // the searched folder, from GetFullPathNameA
    WIN32_FIND_DATAA m_found = {};    // the entry the finder stands on
    BOOL m_exact = FALSE;             // its name is spelled exactly
    WIN32_FIND_DATAW m_next = {};     // the entry FindNextFile moves to
    BOOL m_nextValid = FALSE;

    void Take(const WIN32_FIND_DATAW& entry);
};
