#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Boxes.h"
#include "DpiLayout.h"
#include "FileJob.h"
#include "Fixture.h"
#include "ImportHook.h"
#include "Registry.h"
#include "VantrelApp.h"
#include "VantrelDlg.h"

namespace {

const char kKey[] = "Software\\Kestov\\Vantrel";

// The dialog starts from a stored short window, with the activity log off.
void StoreShortWindow()
{
    WriteDword(kKey, "Height", 325);
}

class DlgInitTest : public testing::Test {
protected:
    void SetUp() override { EnsureMainDialog(&StoreShortWindow); }

    static std::string Text(int id)
    {
        char text[256] = "";
        theDlg.GetDlgItemText(id, text, sizeof text);
        return text;
    }
    static std::vector<std::string> Items(int id)
    {
        std::vector<std::string> items;
        HWND combo = theDlg.GetDlgItem(id);
        int count = static_cast<int>(::SendMessageA(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char item[64] = "";
            ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
            items.push_back(item);
        }
        return items;
    }
    static SIZE WindowSize()
    {
        RECT rect;
        theDlg.GetWindowRect(&rect);
        return {rect.right - rect.left, rect.bottom - rect.top};
    }
    static bool Enabled(int id) { return ::IsWindowEnabled(theDlg.GetDlgItem(id)) != FALSE; }
};

// Everything here is the state that the initialisation left.
TEST_F(DlgInitTest, InitialisationShowsTheLoadedSettings)
{
    RecreateMainDialog(&StoreShortWindow);
    // The template's sample names give way to the empty members.
    EXPECT_EQ(Text(IDC_CURRENT_FOLDER), "");
    EXPECT_EQ(Text(IDC_CURRENT_FILE), "");
    // A: always, then the drives that exist (C:, and D: mapped for this test), never Z:.
    EXPECT_THAT(Items(IDC_DRIVE), testing::ElementsAre("A:", "C:", "D:"));
    EXPECT_EQ(Text(IDC_DRIVE), "A:");
    EXPECT_THAT(Items(IDC_FINAL_DOE_PATTERN),
                testing::ElementsAre("Zeros", "Ones", "Zeros and Ones", "Ones and Zeros"));
    EXPECT_EQ(Text(IDC_WRITE_PATTERN), "Kestov Standard");
    EXPECT_EQ(Text(IDC_NUM_WRITES), "Kestov Standard");

    // The stored short window, at 96 dpi before the start-up scales it.
    SIZE size = WindowSize();
    EXPECT_EQ(size.cx, 600);
    EXPECT_EQ(size.cy, 325);
    EXPECT_EQ(Text(IDC_SHOW_OPTIONS), "Show &Options");
    // With a log name, the first job that logs shreds the last run's log.
    EXPECT_TRUE(NewLogPending);

    // The activity log is off in the default set: its controls are disabled.
    EXPECT_EQ(theDlg.check_log, 0);
    for (int id : {IDC_BROWSE_LOG, IDC_SHOW_LOG, IDC_CHECK_INCLUDE_ORG_FNAMES, IDC_LOG_FILENAME})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(IDC_CHECK_LOG));
    // "Dod 5220 Clear" shows checked and cannot be changed.
    EXPECT_EQ(theDlg.SendDlgItemMessage(IDC_CHECK_DOD_CLEAR, BM_GETCHECK), BST_CHECKED);
    EXPECT_FALSE(Enabled(IDC_CHECK_DOD_CLEAR));

    // The Browse dialog starts in the log's folder, drive and folder parts
    // joined with a backslash of their own.
    CString log = theDlg.LogFilename();
    ASSERT_GT(log.GetLength(), 3);
    std::string name(log);
    std::string folder = name.substr(0, name.find_last_of('\\') + 1);
    EXPECT_EQ(std::string(LogBrowseDir), folder.substr(0, 2) + "\\" + folder.substr(2));
    EXPECT_EQ(std::string(LogBrowseName), name.substr(folder.size()));

    // The icon of the window, the two coloured lines in their font.
    EXPECT_NE(theDlg.icon, nullptr);
    EXPECT_EQ(reinterpret_cast<HICON>(theDlg.SendMessage(WM_GETICON, ICON_BIG)), theDlg.icon);
    EXPECT_EQ(reinterpret_cast<HICON>(theDlg.SendMessage(WM_GETICON, ICON_SMALL)), theDlg.icon);
    HFONT font = static_cast<HFONT>(theDlg.text_font);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(reinterpret_cast<HFONT>(theDlg.SendDlgItemMessage(IDC_DESCRIPTION, WM_GETFONT)), font);
    EXPECT_EQ(reinterpret_cast<HFONT>(theDlg.SendDlgItemMessage(IDC_WARNING, WM_GETFONT)), font);
}

TEST_F(DlgInitTest, TheColouredLinesAnswerTheirOwnColourRequests)
{
    struct Case {
        int id;
        COLORREF text;
    } cases[] = {{IDC_WARNING, RGB(255, 0, 0)}, {IDC_DESCRIPTION, RGB(0, 0, 0)}};
    for (const Case& c : cases) {
        HDC dc = ::CreateCompatibleDC(nullptr);
        LRESULT brush = theDlg.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                           reinterpret_cast<LPARAM>(theDlg.GetDlgItem(c.id)));
        EXPECT_NE(brush, 0);
        EXPECT_EQ(::GetTextColor(dc), c.text) << c.id;
        EXPECT_EQ(::GetBkColor(dc), RGB(239, 239, 239)) << c.id;
        ::DeleteDC(dc);
    }
}

TEST_F(DlgInitTest, OptionsButtonTogglesTheSizeAndSavesTheSettings)
{
    ScreenDpi = 96;
    {
        // Every setting is saved, the height among them.
        RegistryWriteHook writes;
        theDlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SHOW_OPTIONS, BN_CLICKED),
                           reinterpret_cast<LPARAM>(theDlg.GetDlgItem(IDC_SHOW_OPTIONS)));
        EXPECT_THAT(writes.Names(), testing::ElementsAre(
            "CheckFiles", "CheckFolders", "CheckDodSantize", "CheckNsa", "CheckDoe", "CheckLog",
            "IncludeOrgFnames", "OverWrites", "WritePattern", "FinalDoePattern", "LogEvents", "MsgBox",
            "LogFilename", "Height"));
    }
    EXPECT_EQ(Text(IDC_SHOW_OPTIONS), "Hide &Options");
    EXPECT_EQ(WindowSize().cx, 600);
    EXPECT_EQ(WindowSize().cy, 554);
    EXPECT_EQ(ReadValue(kKey, "Height").Dword(), 554u);

    ScreenDpi = 120;  // the measured resolution decides the pixels
    theDlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SHOW_OPTIONS, BN_CLICKED),
                       reinterpret_cast<LPARAM>(theDlg.GetDlgItem(IDC_SHOW_OPTIONS)));
    EXPECT_EQ(Text(IDC_SHOW_OPTIONS), "Show &Options");
    EXPECT_EQ(WindowSize().cx, 798);
    EXPECT_EQ(WindowSize().cy, 398);
    EXPECT_EQ(ReadValue(kKey, "Height").Dword(), 325u);
    ScreenDpi = 96;
}

TEST_F(DlgInitTest, EscAndTheCloseRequestLeaveTheDialogOpen)
{
    theDlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    theDlg.SendMessage(WM_CLOSE);
    EXPECT_TRUE(::IsWindow(theDlg.m_hWnd));
    EXPECT_TRUE(::IsWindowVisible(theDlg.m_hWnd));
}

std::vector<BOOL> flashes;
BOOL WINAPI RecordFlash(HWND, BOOL invert)
{
    flashes.push_back(invert);
    return TRUE;
}

TEST_F(DlgInitTest, StartFlashInvertsTheCaptionNineTimesThenRestoresIt)
{
    void* real = HookImport("FlashWindow", reinterpret_cast<void*>(&RecordFlash));
    ASSERT_NE(real, nullptr);
    flashes.clear();
    DWORD start = ::GetTickCount();
    theDlg.StartFlash();
    EXPECT_EQ(flashes.size(), 1u);  // the first at once
    EXPECT_TRUE(PumpUntil([] { return flashes.size() == 10; }, 3000));
    DWORD took = ::GetTickCount() - start;
    PumpUntil([] { return false; }, 300);  // nothing after the last
    HookImport("FlashWindow", real);
    EXPECT_THAT(flashes, testing::ElementsAre(TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, FALSE));
    EXPECT_GE(took, 850u);
    EXPECT_FALSE(theDlg.KillTimer(IDT_FLASH));
}

std::vector<HICON> drawn;
BOOL WINAPI RecordDrawIcon(HDC, int, int, HICON icon)
{
    drawn.push_back(icon);
    return TRUE;
}

TEST_F(DlgInitTest, AMinimisedWindowPaintsItsIcon)
{
    void* real = HookImport("DrawIcon", reinterpret_cast<void*>(&RecordDrawIcon));
    ASSERT_NE(real, nullptr);
    drawn.clear();
    theDlg.Invalidate();
    theDlg.UpdateWindow();
    EXPECT_TRUE(drawn.empty());
    theDlg.ShowWindow(SW_MINIMIZE);
    ASSERT_TRUE(theDlg.IsIconic());
    // Wine's headless driver sends no paint to an icon: ask for one.
    theDlg.SendMessage(WM_PAINT);
    theDlg.ShowWindow(SW_RESTORE);
    HookImport("DrawIcon", real);
    EXPECT_THAT(drawn, testing::Contains(theDlg.icon));
    EXPECT_EQ(reinterpret_cast<HICON>(theDlg.SendMessage(WM_QUERYDRAGICON)), theDlg.icon);
}

}  // namespace
