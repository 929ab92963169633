// CAboutDlg: the About box, three lines from the program's version resource.
#pragma once
#include "afxdialog.h"

class CAboutDlg : public CDialog {
public:
    // Builds the lines from AppVersion, which must exist.
    CAboutDlg();
    ~CAboutDlg() override = default;

    CString copyright_line;  // LegalCopyright, CompanyName
    CString comments_line;   // Comments
    CString version_line;    // FileDescription, version a.b.c.d

protected:
    void DoDataExchange(CDataExchange* dx) override;

    DECLARE_MESSAGE_MAP()
};
