#include "afxfilefind.h"
#include <string>

BOOL CFileFind::FindFile(LPCSTR mask)
{
    Close();
    m_hContext = ::FindFirstFileA(mask, &m_next);
    if (m_hContext == INVALID_HANDLE_VALUE)
        return FALSE;
    m_nextValid = TRUE;
    // The folder part of the mask's full path: what is left of it before its
    // last separator ("D:\a\\*.*" gives "D:\a", "D:\*.*" gives "D:").
    std::string root;
    DWORD length = ::GetFullPathNameA(mask, 0, nullptr, nullptr);
    if (length != 0) {
        root.resize(length);
        DWORD written = ::GetFullPathNameA(mask, length, &root[0], nullptr);
        root.resize(written < length ? written : 0);
    }
    if (root.empty())
        root = mask;
    std::string::size_type separator = root.find_last_of("\\/");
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
    m_found = m_next;
    m_nextValid = ::FindNextFileA(m_hContext, &m_next);
    return m_nextValid;
}

void CFileFind::Close()
{
    if (m_hContext != INVALID_HANDLE_VALUE)
        ::FindClose(m_hContext);
    m_hContext = INVALID_HANDLE_VALUE;
    m_nextValid = FALSE;
    m_found = {};
    m_strRoot.Empty();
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
