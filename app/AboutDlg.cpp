#include "AboutDlg.h"
#include "VantrelApp.h"
#include "VantrelDlg.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX, nullptr)
{
    // A missing value takes part as an empty text, a missing version as 0.0.0.0.
    CString description;
    DWORD ms = 0, ls = 0;
    AppVersion->GetFileDescription(description);
    AppVersion->GetFileVersion(ms, ls);
    version_line.Format("%s, version %d.%d.%d.%d", description.GetString(),
                        static_cast<int>(HIWORD(ms)), static_cast<int>(LOWORD(ms)),
                        static_cast<int>(HIWORD(ls)), static_cast<int>(LOWORD(ls)));
    CString copyright, company;
    AppVersion->GetLegalCopyright(copyright);
    AppVersion->GetCompanyName(company);
    copyright_line.Format("%s, %s", copyright.GetString(), company.GetString());
    CString comments;
    AppVersion->GetComments(comments);
    comments_line.Format("%s", comments.GetString());
}

void CAboutDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_ABOUT_COPYRIGHT, copyright_line);
    DDX_Text(dx, IDC_ABOUT_COMMENTS, comments_line);
    DDX_Text(dx, IDC_ABOUT_VERSION, version_line);
}

// The box has no parent of its own: it is owned by the main window, which
// stays disabled while the box is up.
void CVantrelDlg::OnAbout()
{
    CAboutDlg about;
    about.DoModal();
}
