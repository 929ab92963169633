#include "JobRequests.h"
#include <shlobj.h>
#include <cstring>
#include <string>
#include "DiskShred.h"
#include "EventLog.h"
#include "FileJob.h"
#include "FolderShred.h"
#include "Paths.h"
#include "Progress.h"
#include "VantrelDlg.h"
#include "afxfiledialog.h"
#include "afxthread.h"

char ShredFilePath[10000];

BOOL ChooseShredFile()
{
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, nullptr);
    dialog.GetOFN().lpstrTitle = "Shred File";
    dialog.GetOFN().lpstrFile = ShredFilePath;
    dialog.GetOFN().nMaxFile = sizeof ShredFilePath;
    INT_PTR result = dialog.DoModal();
    theDlg.UpdateWindow();
    if (result != IDOK)
        return FALSE;
    POSITION pos = dialog.GetStartPosition();
    CString path = dialog.GetNextPathName(pos);
    strcpy_s(ShredFilePath, sizeof ShredFilePath, path);
    return TRUE;
}

char ShredFolderPath[MAX_PATH];
char ShredDiskLetter;

void CVantrelDlg::OnShredFile()
{
    EvtPrint("Shred File");
    ProgressShow(0);
    EnableControls(FALSE);
    if (ChooseShredFile())
        AfxBeginThread(&ShredFileThread, ShredFilePath);
    else
        EnableControls(TRUE);
}

void CVantrelDlg::OnShredFolder()
{
    EvtPrint("Shred Folder");
    ProgressShow(0);
    EnableControls(FALSE);
    char displayName[256];
    BROWSEINFOA browse = {};
    browse.pszDisplayName = displayName;
    browse.lpszTitle = "Shred Folder";
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN;
    PIDLIST_ABSOLUTE item = ::SHBrowseForFolderA(&browse);
    UpdateWindow();
    if (item == nullptr) {
        EnableControls(TRUE);
        return;
    }
    BOOL found = ::SHGetPathFromIDListA(item, ShredFolderPath);
    // The A call spells a character that the code page cannot spell by best
    // fit or as '?': that path would be some other folder's, or none.
    wchar_t typed[MAX_PATH];
    std::string spelled;
    bool exact = ::SHGetPathFromIDListW(item, typed) && WideToExactAnsi(typed, spelled) && spelled == ShredFolderPath;
    ::CoTaskMemFree(item);
    // An item without a file-system path has nothing to shred.
    if (!found || ShredFolderPath[0] == '\0') {
        EnableControls(TRUE);
        return;
    }
    if (!exact) {
        ReportNotFound(ShredFolderPath);
        EnableControls(TRUE);
        return;
    }
    // A drive root chosen as the folder means its free space.
    if (IsRootPath(ShredFolderPath)) {
        ShredDiskLetter = ShredFolderPath[0];
        AfxBeginThread(&ShredDiskThread, &ShredDiskLetter);
        return;
    }
    AfxBeginThread(&ShredFolderThread, ShredFolderPath);
}

void CVantrelDlg::OnShredFreespace()
{
    EvtPrint("Shred Disk Free Space");
    ProgressShow(0);
    char text[2] = "";
    SendDlgItemMessage(IDC_DRIVE, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    EnableControls(FALSE);
    // Whatever the editable list's text begins with goes to the job; an empty
    // text gives 0, which the job takes as drive C:.
    ShredDiskLetter = text[0];
    AfxBeginThread(&ShredDiskThread, &ShredDiskLetter);
}
