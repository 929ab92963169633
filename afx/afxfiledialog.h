// CFileDialog: the system's Open and Save As dialogs (GetOpenFileNameA,
// GetSaveFileNameA) over one OPENFILENAMEA that the caller may adjust first.
#pragma once
#include <windows.h>
#include <commdlg.h>
#include "afxstring.h"
#include "afxwnd.h"

// Where GetNextPathName goes on in a dialog's result; null at its end.
struct __POSITION {};
typedef __POSITION* POSITION;

class CFileDialog {
public:
    // An Explorer-style dialog. fileName is the initial name in the dialog's
    // own buffer; a caller that sets m_ofn.lpstrFile gives its own buffer
    // instead, and finds the chosen path there afterwards.
    explicit CFileDialog(BOOL openFileDialog, LPCSTR defExt = nullptr, LPCSTR fileName = nullptr,
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr,
                         CWnd* parent = nullptr);
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    OPENFILENAMEA& GetOFN() { return m_ofn; }
    // Modal, owned by the parent or else the main window. IDOK when the user
    // chose a name; IDCANCEL on Cancel, and when the chosen path does not fit
    // the buffer (the system then fails the call rather than cut the path).
    INT_PTR DoModal();
    // The chosen path, as the file buffer holds it.
    CString GetPathName() const { return CString(m_ofn.lpstrFile); }
    // The chosen paths, one by one: the dialogs of this program choose one file.
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& pos) const;

    OPENFILENAMEA m_ofn;

private:
    BOOL m_bOpenFileDialog;
    char m_szFileName[MAX_PATH];
};
