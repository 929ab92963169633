/*
 * Tests the About box: the three lines that CAboutDlg builds from the version data in AppVersion,
 * the fixed text left when none was loaded, and the box as the main dialog's About button shows
 * it. SetUp gives each test a fresh, empty CVersion, which TearDown deletes.
 * ClickAboutAndReadTheBox sends the click on the test thread, which stays in the box's modal loop
 * while a second thread finds the box by class and title, reads its controls and state, and posts
 * OK.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <atomic>
#include <string>
#include <thread>
#include <vector>
#include "AboutDlg.h"
#include "Fixture.h"
#include "VantrelApp.h"
#include "VantrelDlg.h"

namespace {

struct Lines {
    std::string version, copyright, comments;
};

// Equality and printing let gtest compare whole sets of lines and show them on failure.
bool operator==(const Lines& a, const Lines& b)
{
    return a.version == b.version && a.copyright == b.copyright && a.comments == b.comments;
}

std::ostream& operator<<(std::ostream& out, const Lines& lines)
{
    return out << "\"" << lines.version << "\" / \"" << lines.copyright << "\" / \"" << lines.comments << "\"";
}

const Lines kProgramLines = {"Vantrel Standard Edition, version 5.4.0.0",
                             "Copyright (C) 2003-2026, Kestov Software", "All rights reserved."};

class AboutDlgTest : public testing::Test {
protected:
    void SetUp() override { AppVersion = new CVersion; }
    void TearDown() override
    {
        delete AppVersion;
        AppVersion = nullptr;
    }
};

Lines LinesOf(const CAboutDlg& about)
{
    return {std::string(about.version_line), std::string(about.copyright_line),
            std::string(about.comments_line)};
}

TEST_F(AboutDlgTest, LinesComeFromTheVersionBlock)
{
    ASSERT_TRUE(AppVersion->Load(nullptr));
    EXPECT_EQ(LinesOf(CAboutDlg()), kProgramLines);

    // A last part of 65535 stays unsigned; a missing Comments is an empty line.
    ASSERT_TRUE(AppVersion->LoadFile((TestProgramFolder() + "VersionOdd.dll").c_str()));
    EXPECT_EQ(LinesOf(CAboutDlg()),
              (Lines{"Odd Module, version 1.2.3.65535", "Copyright (C) 1999, Odd Works", ""}));
}

TEST_F(AboutDlgTest, WithoutVersionDataTheLinesKeepTheirFixedText)
{
    // With nothing loaded, only the fixed separators and a zero version remain.
    EXPECT_EQ(LinesOf(CAboutDlg()), (Lines{", version 0.0.0.0", ", ", ""}));
}

std::string TextOf(HWND window)
{
    char text[256] = "";
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

// What the About box showed while it was up, read from another thread, which
// then closes it with OK.
struct SeenAbout {
    bool found = false;
    Lines lines;
    bool iconShown = false;
    bool ownedByMainWindow = false;
    bool mainWindowEnabled = true;
};

// Ends the box with IDCANCEL should the reader thread miss it.
void CALLBACK CloseTheAboutBox(HWND, UINT, UINT_PTR, DWORD)
{
    HWND box = ::FindWindowA("#32770", "About Vantrel");
    if (box != nullptr)
        ::EndDialog(box, IDCANCEL);
}

SeenAbout ClickAboutAndReadTheBox()
{
    SeenAbout seen;
    std::thread reader([&seen] {
        DWORD start = ::GetTickCount();
        HWND box = nullptr;
        // Polls every 20 ms for up to 5 seconds; the unsigned difference of tick counts stays
        // right even if the counter wraps.
        while (::GetTickCount() - start < 5000) {
            box = ::FindWindowA("#32770", "About Vantrel");
            if (box != nullptr && ::IsWindowVisible(box))
                break;
            box = nullptr;
            ::Sleep(20);
        }
        if (box == nullptr)
            return;
        seen.found = true;
        seen.lines = {TextOf(::GetDlgItem(box, IDC_ABOUT_VERSION)), TextOf(::GetDlgItem(box, IDC_ABOUT_COPYRIGHT)),
                      TextOf(::GetDlgItem(box, IDC_ABOUT_COMMENTS))};
        // A nonzero STM_GETICON means the icon control holds an icon.
        seen.iconShown = ::SendDlgItemMessageA(box, IDC_ABOUT_ICON, STM_GETICON, 0, 0) != 0;
        seen.ownedByMainWindow = ::GetWindow(box, GW_OWNER) == theDlg.m_hWnd;
        // Read while the box is up: a modal box disables its owner.
        seen.mainWindowEnabled = ::IsWindowEnabled(theDlg.m_hWnd) != FALSE;
        ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    // Should the reader miss the box, a timer of this thread, which the box's
    // modal loop still serves, closes it: the test fails instead of waiting
    // for CTest's timeout.
    UINT_PTR guard = ::SetTimer(nullptr, 0, 15000, &CloseTheAboutBox);
    // SendMessage returns only once the box has closed, because the modal loop runs inside this
    // call.
    theDlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ABOUT, BN_CLICKED),
                       reinterpret_cast<LPARAM>(theDlg.GetDlgItem(IDC_ABOUT)));
    ::KillTimer(nullptr, guard);
    reader.join();
    return seen;
}

TEST_F(AboutDlgTest, TheAboutButtonShowsTheSameLinesEachTime)
{
    ASSERT_TRUE(AppVersion->Load(nullptr));
    EnsureMainDialog();
    // Makes the main dialog the application's main window, the window that the box is expected to
    // be owned by.
    theApp.m_pMainWnd = &theDlg;
    // A second opening must show the same lines, not lines changed or doubled by the first.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        SeenAbout seen = ClickAboutAndReadTheBox();
        ASSERT_TRUE(seen.found);
        EXPECT_EQ(seen.lines, kProgramLines);
        EXPECT_TRUE(seen.iconShown);
        EXPECT_TRUE(seen.ownedByMainWindow);
        EXPECT_FALSE(seen.mainWindowEnabled);
        // After the box closes, the main window is enabled again and no box is left.
        EXPECT_TRUE(::IsWindowEnabled(theDlg.m_hWnd));
        EXPECT_EQ(::FindWindowA("#32770", "About Vantrel"), nullptr);
    }
}

}  // namespace
