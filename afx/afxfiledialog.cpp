/*
 * Sets up one OPENFILENAMEA over the object's MAX_PATH buffer, shows the Open or Save As dialog
 * with it, and hands back the single path left there.
 */
#include "afxfiledialog.h"
#include <cstring>
#include "afxapp.h"

CFileDialog::CFileDialog(BOOL openFileDialog, LPCSTR defExt, LPCSTR fileName, DWORD flags, LPCSTR filter,
                         CWnd* parent)
    : m_ofn(), m_bOpenFileDialog(openFileDialog), m_szFileName()
{
    // The buffer starts zeroed and strncpy copies at most MAX_PATH - 1 bytes, so a longer name is
    // cut yet still ends with NUL.
    if (fileName != nullptr)
        strncpy(m_szFileName, fileName, sizeof m_szFileName - 1);
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.hwndOwner = parent != nullptr ? parent->m_hWnd : nullptr;
    m_ofn.lpstrFilter = filter;
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof m_szFileName;
    m_ofn.lpstrDefExt = defExt;
    m_ofn.Flags = flags | OFN_EXPLORER;
}

INT_PTR CFileDialog::DoModal()
{
    // The owner is looked up at show time, so a main window set after construction still owns the
    // dialog.
    if (m_ofn.hwndOwner == nullptr) {
        CWnd* main = AfxGetMainWnd();
        m_ofn.hwndOwner = main != nullptr ? main->m_hWnd : nullptr;
    }
    BOOL chosen = m_bOpenFileDialog ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn);
    return chosen ? IDOK : IDCANCEL;
}

POSITION CFileDialog::GetStartPosition() const
{
    // The position is the file buffer itself. GetNextPathName returns its whole text and then ends
    // the walk.
    return m_ofn.lpstrFile[0] != '\0' ? reinterpret_cast<POSITION>(m_ofn.lpstrFile) : nullptr;
}

CString CFileDialog::GetNextPathName(POSITION& pos) const
{
    CString path(reinterpret_cast<LPCSTR>(pos));
    pos = nullptr;
    return path;
}
