/*
 * Draws a static text in its own colour on its own solid background, answering the parent's colour
 * request itself. SetBkColor swaps the brush and repaints at once, while a new text colour waits
 * for the next repaint.
 */
#include "StaticEx.h"

BEGIN_MESSAGE_MAP(CStaticEx, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CStaticEx::CStaticEx()
    : text_color(::GetSysColor(COLOR_WINDOWTEXT)), bk_color(RGB(239, 239, 239))
{
    bk_brush.Attach(::CreateSolidBrush(bk_color));
}

CStaticEx::~CStaticEx() = default;

COLORREF CStaticEx::SetBkColor(COLORREF color)
{
    COLORREF previous = bk_color;
    bk_color = color;
    // The old brush is freed before the new one is attached, so bk_brush holds one solid brush of
    // bk_color.
    bk_brush.DeleteObject();
    bk_brush.Attach(::CreateSolidBrush(bk_color));
    // Before the window exists there is nothing to repaint; the colours apply when it is first
    // drawn.
    if (m_hWnd != nullptr)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return previous;
}

COLORREF CStaticEx::SetTextColor(COLORREF color)
{
    // Shows at the control's next repaint.
    COLORREF previous = text_color;
    text_color = color;
    return previous;
}

HBRUSH CStaticEx::CtlColor(CDC* dc, UINT)
{
    dc->SetTextColor(text_color);
    dc->SetBkColor(bk_color);
    return bk_brush;
}
