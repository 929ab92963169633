/*
 * Gives each object one GDI handle. Attach deletes any held handle before taking a new non-null
 * one, Detach gives the handle up without deleting it, and DeleteObject frees it.
 */
#include "afxgdi.h"

BOOL CGdiObject::Attach(HGDIOBJ object)
{
    if (object == nullptr)
        return FALSE;
    DeleteObject();
    m_hObject = object;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ object = m_hObject;
    m_hObject = nullptr;
    return object;
}

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == nullptr)
        return FALSE;
    HGDIOBJ object = Detach();
    return ::DeleteObject(object);
}

BOOL CFont::CreatePointFont(int pointSize, LPCSTR faceName)
{
    HDC screen = ::GetDC(nullptr);
    int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    LOGFONTA font = {};
    // 720 is 72 points per inch times ten, because the size is in tenths of a point. For example,
    // 120 at 96 dpi gives -MulDiv(120, 96, 720) = -16, and a negative height asks for the
    // character height.
    font.lfHeight = -::MulDiv(pointSize, dpi, 720);
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(font.lfFaceName, faceName, LF_FACESIZE);
    return Attach(::CreateFontIndirectA(&font));
}
