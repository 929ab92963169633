/*
 * Wraps combo box messages so that an index naming no item leaves a defined state: no selection,
 * or an empty text.
 */
#include "afxcontrols.h"

int CComboBox::SetCurSel(int index) const
{
    LRESULT result = SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index));
    // CB_ERR for an index other than -1 means no item has it. Sending -1 then clears any old
    // selection.
    if (result == CB_ERR && index != -1)
        SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    return static_cast<int>(result);
}

void CComboBox::GetLBText(int index, CString& text) const
{
    LRESULT length = SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
    if (length == CB_ERR) {
        text.Empty();
        return;
    }
    SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index),
                reinterpret_cast<LPARAM>(text.GetBuffer(static_cast<int>(length))));
    text.ReleaseBuffer();
}
