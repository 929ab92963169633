// GDI objects and device contexts.
#pragma once
#include "afxwnd.h"

#ifndef CTLCOLOR_STATIC
#define CTLCOLOR_STATIC 6
#endif

class CGdiObject {
public:
    HGDIOBJ m_hObject = nullptr;

    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    ~CGdiObject() { DeleteObject(); }

    BOOL Attach(HGDIOBJ object);
    HGDIOBJ Detach();
    // Deletes the GDI object (DeleteObject); the C++ object stays usable.
    BOOL DeleteObject();
};

class CBrush : public CGdiObject {
public:
    BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class CFont : public CGdiObject {
public:
    // Height in tenths of a point, for the screen's resolution.
    BOOL CreatePointFont(int pointSize, LPCSTR faceName);
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};

// A device context that this object does not own.
class CDC {
public:
    HDC m_hDC;
    explicit CDC(HDC dc = nullptr) : m_hDC(dc) {}
    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
    COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
    BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }
};

// The device context of a WM_PAINT, from BeginPaint to EndPaint.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd) : m_hWnd(wnd->m_hWnd) { m_hDC = ::BeginPaint(m_hWnd, &m_ps); }
    ~CPaintDC() { ::EndPaint(m_hWnd, &m_ps); }
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;
    PAINTSTRUCT m_ps;

private:
    HWND m_hWnd;
};
