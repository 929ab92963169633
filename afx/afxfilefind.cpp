/*
 * Lists a folder through the wide find calls and hands out each entry in ANSI form. FindFile opens
 * the listing and reads the first entry ahead into m_next. Each FindNextFile turns that entry into
 * m_found through Take and reads the next one. GetFilePath joins the mask's folder, kept by
 * FindFile, to each name.
 */
#include "afxfilefind.h"
#include <cstring>
#include <string>

BOOL CFileFind::FindFile(LPCSTR mask)
{
    Close();
    std::wstring wideMask;
    // A mask that is null, empty or not convertible fails with ERROR_INVALID_NAME, and the finder
    // stays closed.
    if (mask == nullptr || !AnsiToWide(mask, wideMask) || wideMask.empty()) {
        ::SetLastError(ERROR_INVALID_NAME);
        return FALSE;
    }
    m_hContext = ::FindFirstFileW(wideMask.c_str(), &m_next);
    if (m_hContext == INVALID_HANDLE_VALUE)
        return FALSE;
    m_nextValid = TRUE;
    // The folder part of the mask's full path: what is left of it before its
    // last separator ("D:\a\\*.*" gives "D:\a", "D:\*.*" gives "D:").
    std::string root;
    // Without a buffer, GetFullPathNameA answers the size including NUL. The second call answers
    // the length without it, so written < length marks success; anything else falls back to the
    // mask as given.
    DWORD length = ::GetFullPathNameA(mask, 0, nullptr, nullptr);
    if (length != 0) {
        root.resize(length);
        DWORD written = ::GetFullPathNameA(mask, length, &root[0], nullptr);
        root.resize(written < length ? written : 0);
    }
    if (root.empty())
        root = mask;
    std::string::size_type separator = root.find_last_of("\\/");
    // With no separator the root is empty, and GetFilePath then gives a backslash followed by the
    // name.
    root.resize(separator != std::string::npos ? separator : 0);
    m_strRoot = root.c_str();
    return TRUE;
}

BOOL CFileFind::FindNextFile()
{
    if (!m_nextValid) {
        ::SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    Take(m_next);
    // This reads one entry ahead, so a FALSE here means the entry just taken was the last.
    m_nextValid = ::FindNextFileW(m_hContext, &m_next);
    return m_nextValid;
}

void CFileFind::Close()
{
    if (m_hContext != INVALID_HANDLE_VALUE)
        ::FindClose(m_hContext);
    m_hContext = INVALID_HANDLE_VALUE;
    m_nextValid = FALSE;
    m_found = {};
    m_exact = FALSE;
    m_strRoot.Empty();
}

void CFileFind::Take(const WIN32_FIND_DATAW& entry)
{
    m_found = {};
    m_found.dwFileAttributes = entry.dwFileAttributes;
    m_found.ftCreationTime = entry.ftCreationTime;
    m_found.ftLastAccessTime = entry.ftLastAccessTime;
    m_found.ftLastWriteTime = entry.ftLastWriteTime;
    m_found.nFileSizeHigh = entry.nFileSizeHigh;
    m_found.nFileSizeLow = entry.nFileSizeLow;
    m_found.dwReserved0 = entry.dwReserved0;
    m_found.dwReserved1 = entry.dwReserved1;
    std::string name;
    // A name that the code page cannot spell exactly, or that needs 260 bytes or more, is marked
    // inexact. The lossy conversion below still gives it a spelling.
    m_exact = WideToExactAnsi(entry.cFileName, name) && name.size() < sizeof m_found.cFileName;
    if (m_exact) {
        memcpy(m_found.cFileName, name.c_str(), name.size() + 1);
    } else {
        ::WideCharToMultiByte(CP_ACP, 0, entry.cFileName, -1, m_found.cFileName, sizeof m_found.cFileName, nullptr,
                              nullptr);
        // Ends the name in case the conversion filled the buffer without a NUL.
        m_found.cFileName[sizeof m_found.cFileName - 1] = '\0';
    }
    std::string alternate;
    // The short name is copied only when it is exact and fits; otherwise it stays empty from the
    // reset above.
    if (WideToExactAnsi(entry.cAlternateFileName, alternate) && alternate.size() < sizeof m_found.cAlternateFileName)
        memcpy(m_found.cAlternateFileName, alternate.c_str(), alternate.size() + 1);
}

BOOL CFileFind::IsDots() const
{
    const char* name = m_found.cFileName;
    return IsDirectory() && name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

CString CFileFind::GetFilePath() const
{
    CString path = m_strRoot;
    path += '\\';
    path += m_found.cFileName;
    return path;
}
