/*
 * Binds a window handle to a CWnd through a window property, and for a subclassed control routes
 * every message through the object's message map before the control's own procedure. SubclassProc
 * finds the object, OnWndMsg dispatches commands through OnCommand and offers static-colour
 * requests to a bound child first, and DefaultProc hands over whatever the map did not take. On
 * WM_NCDESTROY the binding is undone before the original procedure sees the message.
 */
#include "afxwnd.h"

namespace {
// The object of a window is kept in a window property, so any thread can find it.
const char kObjectProp[] = "Vantrel.CWnd";
}

CWnd::~CWnd()
{
    // Restores the original procedure only while the window still exists.
    if (m_oldProc != nullptr && ::IsWindow(m_hWnd))
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_oldProc));
    // The property is removed only when it still points to this object.
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this)
        ::RemovePropA(m_hWnd, kObjectProp);
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    if (hWnd == nullptr)
        return nullptr;
    return static_cast<CWnd*>(::GetPropA(hWnd, kObjectProp));
}

BOOL CWnd::Attach(HWND hWnd)
{
    // An object holds one window; a second Attach fails without changing anything.
    if (hWnd == nullptr || m_hWnd != nullptr)
        return FALSE;
    m_hWnd = hWnd;
    ::SetPropA(hWnd, kObjectProp, this);
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd != nullptr) {
        if (m_oldProc != nullptr && ::IsWindow(hWnd))
            ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_oldProc));
        ::RemovePropA(hWnd, kObjectProp);
    }
    // Clearing m_oldProc keeps the destructor from restoring the procedure a second time.
    m_oldProc = nullptr;
    m_hWnd = nullptr;
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    // Attached first, so SubclassProc can find the object for the first message after the swap.
    if (!Attach(hWnd))
        return FALSE;
    // The procedure that SetWindowLongPtrA returns is kept as the one DefaultProc forwards to.
    m_oldProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::SubclassProc)));
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    // parent must be non-null; its handle is read directly.
    HWND control = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
    return control != nullptr && SubclassWindow(control);
}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == nullptr)
        return FALSE;
    return ::DestroyWindow(m_hWnd);
}

void AfxGetWindowText(HWND window, CString& text)
{
    // The reported length excludes the terminator, hence length + 1; ReleaseBuffer trims to the
    // text actually written if the length was over-reported.
    int length = ::GetWindowTextLengthA(window);
    ::GetWindowTextA(window, text.GetBuffer(length), length + 1);
    text.ReleaseBuffer();
}

void CWnd::GetWindowText(CString& text) const
{
    AfxGetWindowText(m_hWnd, text);
}

void CWnd::CenterWindow() const
{
    RECT window, work;
    ::GetWindowRect(m_hWnd, &window);
    HMONITOR monitor = ::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    // Without monitor information the system work area is used instead.
    if (monitor == nullptr || !::GetMonitorInfoA(monitor, &info))
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &info.rcWork, 0);
    work = info.rcWork;
    int width = window.right - window.left;
    int height = window.bottom - window.top;
    // With a work area from 0 to 1920 and a window 800 wide, x = (1920 - 800) / 2 = 560.
    int x = work.left + (work.right - work.left - width) / 2;
    int y = work.top + (work.bottom - work.top - height) / 2;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM)
{
    const AFX_MSGMAP_ENTRY* entry =
        AfxFindMessageEntry(GetMessageMap(), WM_COMMAND, HIWORD(wParam), LOWORD(wParam));
    if (entry == nullptr)
        return FALSE;
    // An entry with a null handler still counts as taken, so the message does not reach the
    // default procedure.
    if (entry->pfn != nullptr)
        entry->pfn(this, 0, 0);
    return TRUE;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    *result = 0;
    // Commands never fall through to the plain lookup below; an unmatched command returns FALSE.
    if (message == WM_COMMAND)
        return OnCommand(wParam, lParam);
    // lParam of WM_CTLCOLORSTATIC is the control's handle; if that control does not take the
    // request, the parent's own map is searched.
    if (message == WM_CTLCOLORSTATIC
        && ReflectToChild(reinterpret_cast<HWND>(lParam), message, wParam, result))
        return TRUE;
    const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(GetMessageMap(), message, 0, 0);
    if (entry == nullptr)
        return FALSE;
    if (entry->pfn != nullptr)
        *result = entry->pfn(this, wParam, lParam);
    return TRUE;
}

BOOL CWnd::ReflectToChild(HWND child, UINT message, WPARAM wParam, LRESULT* result)
{
    CWnd* control = FromHandlePermanent(child);
    if (control == nullptr)
        return FALSE;
    const AFX_MSGMAP_ENTRY* entry =
        AfxFindMessageEntry(control->GetMessageMap(), WM_REFLECT_BASE + message, 0, 0);
    // Unlike the other lookups, an entry with a null handler is not taken here, so the parent goes
    // on handling the request.
    if (entry == nullptr || entry->pfn == nullptr)
        return FALSE;
    *result = entry->pfn(control, wParam, reinterpret_cast<LPARAM>(child));
    return TRUE;
}

LRESULT CWnd::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A subclassed control's own procedure handles what the map does not; otherwise the system
    // default does.
    if (m_oldProc != nullptr)
        return ::CallWindowProcA(m_oldProc, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CALLBACK CWnd::SubclassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = FromHandlePermanent(hWnd);
    // A window with no bound object gets the default handling only.
    if (wnd == nullptr)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Detach clears m_oldProc, so the procedure is saved first to forward the final message to
        // it.
        WNDPROC oldProc = wnd->m_oldProc;
        wnd->Detach();
        return ::CallWindowProcA(oldProc, hWnd, message, wParam, lParam);
    }
    LRESULT result = 0;
    if (wnd->OnWndMsg(message, wParam, lParam, &result))
        return result;
    return wnd->DefaultProc(message, wParam, lParam);
}
