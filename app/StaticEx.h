// CStaticEx: a static text drawn in a colour of its own on a solid background
// of its own. It answers its parent's colour request itself.
#pragma once
#include "afxcontrols.h"
#include "afxgdi.h"

class CStaticEx : public CStatic {
public:
    CStaticEx();
    ~CStaticEx() override;

    virtual COLORREF SetBkColor(COLORREF color);
    virtual COLORREF SetTextColor(COLORREF color);
    virtual COLORREF GetBkColor() { return bk_color; }
    virtual COLORREF GetTextColor() { return text_color; }

protected:
    HBRUSH CtlColor(CDC* dc, UINT controlType);

    COLORREF text_color;
    COLORREF bk_color;
    CBrush bk_brush;  // always a solid brush of bk_color

    DECLARE_MESSAGE_MAP()
};
