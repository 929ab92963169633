#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "AboutDlg.h"
#include "Fixture.h"
#include "VantrelApp.h"
#include "VantrelDlg.h"
#include "Version.h"

namespace {

std::string ClassOf(HWND control)
{
    char name[32] = "";
    ::GetClassNameA(control, name, sizeof name);
    return name;
}

// What a control's text needs and the room the control gives it, measured in
// the font the control really uses (Wine's null display driver measures text
// as a real display does), as Wine's controls draw it.
struct Room {
    std::string text;
    SIZE needed;
    SIZE room;
};

Room RoomOf(HWND control, const std::string& text)
{
    Room room{text, {0, 0}, {0, 0}};
    RECT client;
    ::GetClientRect(control, &client);
    HDC dc = ::GetDC(control);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(control, WM_GETFONT, 0, 0)));
    LONG style = ::GetWindowLongA(control, GWL_STYLE);
    std::string cls = ClassOf(control);
    TEXTMETRICA metrics;
    ::GetTextMetricsA(dc, &metrics);
    // The text as drawn: "&" marks the next letter, "&&" stands for itself.
    bool prefix = cls != "Static" || (style & SS_NOPREFIX) == 0;
    if (cls == "Static") {
        // Statics wrap at word breaks: the lines must fit the height, and
        // no word the width.
        RECT need = {0, 0, client.right, 0};
        ::DrawTextA(dc, text.c_str(), -1, &need,
                    DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | (prefix ? 0 : DT_NOPREFIX));
        room.needed = {need.right, need.bottom};
        room.room = {client.right, client.bottom};
    } else {
        RECT need = {0, 0, 0, 0};
        ::DrawTextA(dc, text.c_str(), -1, &need, DT_CALCRECT | DT_SINGLELINE);
        room.needed = {need.right, need.bottom};
        LONG kind = style & BS_TYPEMASK;
        int edge = ::GetSystemMetrics(SM_CXEDGE);
        if (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON) {
            // Inside the button's edge and its focus frame.
            room.room = {client.right - 2 * (edge + 1), client.bottom - 2 * (edge + 1)};
        } else if (kind == BS_GROUPBOX) {
            // On the top line of the frame, indented from both corners.
            room.room = {client.right - 2 * metrics.tmAveCharWidth, client.bottom};
        } else {
            // Beside the check box and the gap after it.
            int box = ::GetSystemMetrics(SM_CXMENUCHECK);
            room.room = {client.right - box - metrics.tmAveCharWidth / 2, client.bottom};
        }
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    return room;
}

// Every label, check box and button text of a dialog fits its control; the
// texts given replace the controls' own (the longest that they show).
void ExpectEveryTextFits(HWND dialog, const std::vector<std::pair<int, std::string>>& shown)
{
    int measured = 0;
    for (HWND control = ::GetWindow(dialog, GW_CHILD); control != nullptr;
         control = ::GetWindow(control, GW_HWNDNEXT)) {
        std::string cls = ClassOf(control);
        LONG style = ::GetWindowLongA(control, GWL_STYLE);
        if (cls == "Static" && (style & SS_TYPEMASK) > SS_RIGHT)
            continue;  // pictures and frames
        if (cls != "Static" && cls != "Button")
            continue;
        CString own;
        AfxGetWindowText(control, own);
        std::string text = own.GetString();
        for (const auto& replacement : shown)
            if (::GetDlgCtrlID(control) == replacement.first)
                text = replacement.second;
        if (text.empty())
            continue;
        Room room = RoomOf(control, text);
        ++measured;
        EXPECT_LE(room.needed.cx, room.room.cx) << "\"" << text << "\" is cut: too wide";
        EXPECT_LE(room.needed.cy, room.room.cy) << "\"" << text << "\" is cut: too high";
    }
    EXPECT_GT(measured, 0);
}

TEST(DialogTextFitTest, EveryTextOfTheMainDialogFitsItsControl)
{
    EnsureMainDialog();
    ExpectEveryTextFits(theDlg.m_hWnd, {{IDC_PERCENT, "100.0%"}, {IDC_SHOW_OPTIONS, "Hide &Options"}});
}

TEST(DialogTextFitTest, EveryTextOfTheAboutBoxFitsItsControl)
{
    CVersion version;
    AppVersion = &version;
    ASSERT_TRUE(AppVersion->Load(nullptr));
    {
        CAboutDlg about;
        ASSERT_TRUE(about.Create(IDD_ABOUTBOX, nullptr));
        ExpectEveryTextFits(about.m_hWnd, {});
        about.DestroyWindow();
    }
    AppVersion = nullptr;
}

}  // namespace
