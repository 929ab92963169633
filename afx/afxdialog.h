// CDialog: modeless and modal dialogs from templates, and the data exchange
// between a dialog's members and its controls.
#pragma once
#include "afxwnd.h"

class CDialog;

class CDataExchange {
public:
    CDataExchange(CDialog* dialog, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
    BOOL m_bSaveAndValidate;  // TRUE: controls to members; FALSE: members to controls
    CDialog* m_pDlgWnd;
};

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr)
        : m_nIDHelp(templateId), m_pParentWnd(parent) {}
    ~CDialog() override;

    // Modeless: creates the window; returns FALSE when the template cannot be used.
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    // Modal: runs the dialog owned by the parent, or by the main window, until EndDialog.
    INT_PTR DoModal();
    void EndDialog(int result);

    // Control notifications that the exchange itself causes (an edit's
    // EN_CHANGE on a new text) are held back while it runs.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

protected:
    virtual void DoDataExchange(CDataExchange*) {}
    void OnPaint();

    UINT m_nIDHelp;
    CWnd* m_pParentWnd;

    DECLARE_MESSAGE_MAP()

private:
    BOOL m_modal = FALSE;
    BOOL m_inUpdateData = FALSE;
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
};

// Data exchange helpers, one per kind of control.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
void DDX_Check(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_CBString(CDataExchange* dx, int id, CString& value);
