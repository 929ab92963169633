#include "JobRequests.h"
#include <cstring>
#include "VantrelDlg.h"
#include "afxfiledialog.h"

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
