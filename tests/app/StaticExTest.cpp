/*
 * Tests CStaticEx, a static control that keeps its own text colour, background colour and solid
 * background brush. Probe exposes the protected brush so tests can inspect it, and BrushOf reads a
 * brush's colour and style back from GDI. Render prints a control's client area into a bitmap and
 * counts pixels by colour, so the tests can check what is actually drawn. The fixture resets both
 * CStaticEx lines of the shared main dialog to light grey before each test, because theDlg lives
 * for the whole process and the tests change its colours.
 */
#include <gtest/gtest.h>
#include <map>
#include "Fixture.h"
#include "StaticEx.h"
#include "VantrelDlg.h"

namespace {

// Light grey is the background a new control starts with, as the first test checks.
const COLORREF kLightGrey = RGB(239, 239, 239);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);

// Opens the control's brush and colour request to the test.
struct Probe : CStaticEx {
    using CStaticEx::bk_brush;
};

// GetObjectA must fill the whole LOGBRUSH; a deleted or non-brush handle fails the expectation and
// yields a zeroed struct.
LOGBRUSH BrushOf(HGDIOBJ brush)
{
    LOGBRUSH info = {};
    EXPECT_EQ(::GetObjectA(brush, sizeof info, &info), static_cast<int>(sizeof info));
    return info;
}

// The control drawn into a bitmap of its own size: how many pixels of each colour.
std::map<COLORREF, int> Render(const CWnd& control)
{
    RECT client;
    ::GetClientRect(control.m_hWnd, &client);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = client.right;
    // A negative height makes the DIB top-down; with 32 bits per pixel rows have no padding, so
    // index i covers every pixel from the top-left.
    info.bmiHeader.biHeight = -client.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    ::SendMessageA(control.m_hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    ::GdiFlush();
    std::map<COLORREF, int> counts;
    const DWORD* pixel = static_cast<const DWORD*>(bits);
    for (int i = 0; i < client.right * client.bottom; ++i) {
        // The bytes are swapped back because RGB() puts red in the low byte; a pure red pixel
        // reads 0x00FF0000 and becomes RGB(255, 0, 0).
        DWORD bgr = pixel[i] & 0xFFFFFF;  // a DIB holds blue in the low byte
        ++counts[RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF)];
    }
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    return counts;
}

class StaticExTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The dialog is created only once per process, so colours set by earlier tests carry over
        // unless reset here.
        EnsureMainDialog();
        theDlg.warning_text.SetBkColor(kLightGrey);
        theDlg.description_text.SetBkColor(kLightGrey);
    }
};

TEST_F(StaticExTest, ANewControlHasTheWindowTextColourOnLightGrey)
{
    Probe control;
    EXPECT_EQ(control.GetTextColor(), ::GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(control.GetBkColor(), kLightGrey);
    ASSERT_NE(control.bk_brush.m_hObject, nullptr);
    LOGBRUSH brush = BrushOf(control.bk_brush.m_hObject);
    EXPECT_EQ(brush.lbStyle, static_cast<UINT>(BS_SOLID));
    EXPECT_EQ(brush.lbColor, kLightGrey);
}

// A deleted GDI handle makes GetObjectType return 0, which is how the tests show the old brush was
// freed on every call, including a repeat of the same colour.
TEST_F(StaticExTest, SetBkColorRebuildsTheBrushEvenForTheSameColour)
{
    Probe control;
    HGDIOBJ first = control.bk_brush.m_hObject;
    EXPECT_EQ(control.SetBkColor(kBlue), kLightGrey);
    EXPECT_EQ(control.GetBkColor(), kBlue);
    EXPECT_EQ(BrushOf(control.bk_brush.m_hObject).lbColor, kBlue);
    EXPECT_EQ(::GetObjectType(first), 0u) << "the old brush was not deleted";

    HGDIOBJ second = control.bk_brush.m_hObject;
    EXPECT_EQ(control.SetBkColor(kBlue), kBlue);
    EXPECT_NE(control.bk_brush.m_hObject, second);
    EXPECT_EQ(::GetObjectType(second), 0u);
    EXPECT_EQ(BrushOf(control.bk_brush.m_hObject).lbColor, kBlue);

    // SetTextColor returns the previous colour, starting from the system window-text colour.
    EXPECT_EQ(control.SetTextColor(kRed), ::GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(control.SetTextColor(kBlue), kRed);
    EXPECT_EQ(control.GetTextColor(), kBlue);
}

TEST_F(StaticExTest, TheControlAnswersTheColourRequestItsDialogReflects)
{
    theDlg.warning_text.SetTextColor(kRed);
    HDC dc = ::CreateCompatibleDC(nullptr);
    // The dialog receives the request and must hand it to the CStaticEx, which sets the DC colours
    // and returns its own brush.
    LRESULT brush = ::SendMessageA(theDlg.m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                   reinterpret_cast<LPARAM>(theDlg.warning_text.m_hWnd));
    ASSERT_NE(brush, 0);
    EXPECT_EQ(BrushOf(reinterpret_cast<HGDIOBJ>(brush)).lbColor, kLightGrey);
    EXPECT_EQ(::GetTextColor(dc), kRed);
    EXPECT_EQ(::GetBkColor(dc), kLightGrey);

    // A plain static of the dialog keeps the dialog's own colours.
    ::SetTextColor(dc, kBlue);
    // The DC text colour was reset to blue first; otherwise the red left by the first request
    // would make the check below fail even if the plain static changed nothing.
    LRESULT plain = ::SendMessageA(theDlg.m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                   reinterpret_cast<LPARAM>(theDlg.GetDlgItem(IDC_CURRENT_FOLDER)));
    EXPECT_NE(plain, brush);
    EXPECT_NE(::GetTextColor(dc), kRed);
    ::DeleteDC(dc);
}

TEST_F(StaticExTest, TheLinesAreDrawnInTheirOwnColours)
{
    theDlg.warning_text.SetTextColor(kRed);
    theDlg.description_text.SetTextColor(RGB(0, 0, 0));
    std::map<COLORREF, int> warning = Render(theDlg.warning_text);
    std::map<COLORREF, int> description = Render(theDlg.description_text);

    RECT client;
    ::GetClientRect(theDlg.warning_text.m_hWnd, &client);
    // More than half the pixels must be background, and an exact-colour count above 20 leaves room
    // for small fonts and edge pixels of other shades.
    EXPECT_GT(warning[kLightGrey], client.right * client.bottom / 2) << "background";
    EXPECT_GT(warning[kRed], 20) << "text";
    EXPECT_EQ(warning[RGB(0, 0, 0)], 0);
    EXPECT_GT(description[RGB(0, 0, 0)], 20);
    EXPECT_EQ(description[kRed], 0);

    theDlg.warning_text.SetBkColor(kBlue);
    warning = Render(theDlg.warning_text);
    EXPECT_GT(warning[kBlue], client.right * client.bottom / 2);
    EXPECT_EQ(warning[kLightGrey], 0);
}

// UpdateWindow flushes pending paints and ValidateRect clears what is left, so any update region
// found afterwards comes only from the setters.
TEST_F(StaticExTest, ANewTextColourWaitsForTheNextPaintButANewBackgroundRepaints)
{
    HWND warning = theDlg.warning_text.m_hWnd;
    ::UpdateWindow(theDlg.m_hWnd);
    ::ValidateRect(warning, nullptr);
    theDlg.warning_text.SetTextColor(kBlue);
    EXPECT_FALSE(::GetUpdateRect(warning, nullptr, FALSE));
    theDlg.warning_text.SetBkColor(kBlue);
    RECT update, client;
    ASSERT_TRUE(::GetUpdateRect(warning, &update, FALSE));
    ::GetClientRect(warning, &client);
    EXPECT_TRUE(::EqualRect(&update, &client));
}

}  // namespace
