#include "afxdialog.h"
#include <windows.h>
#include <commctrl.h>
#include <string.h>
#include "afxapp.h"

namespace {
// Templates name common controls (the progress bar), registered on first use.
void RegisterCommonControls()
{
    static const BOOL registered = [] {
        INITCOMMONCONTROLSEX controls = { sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES };
        return ::InitCommonControlsEx(&controls);
    }();
    (void)registered;
}

// A dialog template cannot hold the items of its combo boxes. They come in a
// resource of type "DLGLISTS" with the template's id, in the same module:
//
//   for each list:  WORD control id, WORD number of items,
//                   then that many items, each a NUL-terminated ANSI string;
//   then:           WORD 0.
//
// Nothing is aligned. In a resource script, as raw data (windres ends no string
// with NUL by itself, so every item carries its own "\0"):
//
//   102 DLGLISTS
//   BEGIN
//       1017, 2, "Zeros\0", "Ones\0",
//       1033, 1, "\0",
//       0
//   END
//
// Each item goes to its control with CB_ADDSTRING, in order. A template without
// such a resource has no initial items.
const char kDialogListsType[] = "DLGLISTS";

void AddInitialListItems(HWND dialog, UINT templateId)
{
    HMODULE module = ::GetModuleHandleA(nullptr);
    HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(templateId), kDialogListsType);
    if (found == nullptr)
        return;
    const BYTE* at = static_cast<const BYTE*>(::LockResource(::LoadResource(module, found)));
    if (at == nullptr)
        return;
    const BYTE* end = at + ::SizeofResource(module, found);
    WORD id = 0, count = 0;
    while (end - at >= 2) {
        memcpy(&id, at, sizeof id);
        at += sizeof id;
        if (id == 0 || end - at < 2)
            return;
        memcpy(&count, at, sizeof count);
        at += sizeof count;
        HWND list = ::GetDlgItem(dialog, id);
        for (; count > 0; --count) {
            // A resource cut short ends the lists rather than reading past it.
            const BYTE* nul = static_cast<const BYTE*>(memchr(at, 0, static_cast<size_t>(end - at)));
            if (nul == nullptr)
                return;
            ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(at));
            at = nul + 1;
        }
    }
}
}  // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::~CDialog()
{
    // The window goes with its object; only its own thread may destroy it.
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd)
        && ::GetWindowThreadProcessId(m_hWnd, nullptr) == ::GetCurrentThreadId()) {
        HWND hWnd = Detach();
        ::DestroyWindow(hWnd);
    }
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_nIDHelp = templateId;
    m_pParentWnd = parent;
    m_modal = FALSE;
    RegisterCommonControls();
    HWND hWnd = ::CreateDialogParamA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId),
                                     parent ? parent->m_hWnd : nullptr, &CDialog::DialogProc,
                                     reinterpret_cast<LPARAM>(this));
    return hWnd != nullptr;
}

INT_PTR CDialog::DoModal()
{
    CWnd* owner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    m_modal = TRUE;
    RegisterCommonControls();
    INT_PTR result = ::DialogBoxParamA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(m_nIDHelp),
                                       owner ? owner->m_hWnd : nullptr, &CDialog::DialogProc,
                                       reinterpret_cast<LPARAM>(this));
    m_modal = FALSE;
    return result;
}

void CDialog::EndDialog(int result)
{
    ::EndDialog(m_hWnd, result);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    BOOL outer = m_inUpdateData;
    m_inUpdateData = TRUE;
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    m_inUpdateData = outer;
    return TRUE;
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (m_inUpdateData && lParam != 0)
        return TRUE;
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CDialog::OnInitDialog()
{
    // The lists are filled first, so that data exchange can select an item.
    AddInitialListItems(m_hWnd, m_nIDHelp);
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::OnPaint()
{
    PAINTSTRUCT paint;
    ::BeginPaint(m_hWnd, &paint);
    ::EndPaint(m_hWnd, &paint);
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        CDialog* dialog = reinterpret_cast<CDialog*>(lParam);
        dialog->Attach(hWnd);
        BOOL result = dialog->OnInitDialog();
        dialog->CenterWindow();
        return result;
    }
    CWnd* wnd = FromHandlePermanent(hWnd);
    if (wnd == nullptr)
        return FALSE;
    if (message == WM_NCDESTROY) {
        wnd->Detach();
        wnd->PostNcDestroy();
        return FALSE;
    }
    LRESULT result = 0;
    if (!wnd->OnWndMsg(message, wParam, lParam, &result))
        return FALSE;
    switch (message) {
    case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM: case WM_VKEYTOITEM: case WM_CHARTOITEM: case WM_QUERYDRAGICON:
        return static_cast<INT_PTR>(result);
    default:
        ::SetWindowLongPtrA(hWnd, DWLP_MSGRESULT, result);
        return TRUE;
    }
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    if (control.m_hWnd == nullptr)
        control.SubclassDlgItem(static_cast<UINT>(id), dx->m_pDlgWnd);
}

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(dx->m_pDlgWnd->SendDlgItemMessage(id, BM_GETCHECK));
    else
        dx->m_pDlgWnd->SendDlgItemMessage(id, BM_SETCHECK, static_cast<WPARAM>(value));
}

void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    HWND control = dx->m_pDlgWnd->GetDlgItem(id);
    if (dx->m_bSaveAndValidate)
        AfxGetWindowText(control, value);
    else
        ::SetWindowTextA(control, value);
}

void DDX_CBString(CDataExchange* dx, int id, CString& value)
{
    HWND combo = dx->m_pDlgWnd->GetDlgItem(id);
    if (dx->m_bSaveAndValidate) {
        AfxGetWindowText(combo, value);
        return;
    }
    // A drop-down list shows only its items: the item of that text is
    // selected, and a text that no item has leaves no item selected, so that
    // the list never shows an item other than the member's.
    // A combo with an edit field shows the text itself.
    if ((::GetWindowLongA(combo, GWL_STYLE) & 0x3) != CBS_DROPDOWNLIST) {
        ::SetWindowTextA(combo, value);
        return;
    }
    LRESULT index = CB_ERR;
    if (!value.IsEmpty())
        index = ::SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(value.GetString()));
    ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}
