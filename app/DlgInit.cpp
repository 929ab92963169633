// The main dialog's initialisation: the lists, the loaded settings, the
// enabled log controls, the coloured lines and the first size.
#include <cstdio>
#include <cstring>
#include "DpiLayout.h"
#include "FileJob.h"
#include "NameList.h"
#include "Paths.h"
#include "VantrelApp.h"
#include "VantrelDlg.h"

BOOL CVantrelDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    icon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));

    height = kHeightWithOptions;
    FillDriveList();
    drive_combo.SetCurSel(0);
    FillFinalDoePatternList();
    LoadSaveSettings(TRUE);

    CString logName = LogFilename();
    if (!logName.IsEmpty()) {
        PathParts parts;
        SplitPathParts(parts, logName);
        snprintf(LogBrowseDir, sizeof LogBrowseDir, "%s\\%s", parts.drive, parts.dir);
        snprintf(LogBrowseName, sizeof LogBrowseName, "%s%s", parts.fname, parts.ext);
    } else {
        snprintf(LogBrowseDir, sizeof LogBrowseDir, "%s", AppDataDir);
        snprintf(LogBrowseName, sizeof LogBrowseName, "%s", "VantrelLog.txt");
    }
    UpdateControlStates();
    // The first job that logs shreds the log that the last run left.
    if (!logName.IsEmpty())
        NewLogPending = true;

    description_text.SetTextColor(RGB(0, 0, 0));
    warning_text.SetTextColor(RGB(255, 0, 0));
    text_font.CreatePointFont(100, "Comic Sans MS Bold");
    SendDlgItemMessage(IDC_DESCRIPTION, WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(text_font)), TRUE);
    SendDlgItemMessage(IDC_WARNING, WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(text_font)), TRUE);
    // "Dod 5220 Clear" is always part of the plan: shown checked, never changed.
    SendDlgItemMessage(IDC_CHECK_DOD_CLEAR, BM_SETCHECK, BST_CHECKED);

    // Pixels at 96 dpi; the start-up then sizes the window for the screen.
    SIZE size = MainWindowSize(96, height);
    SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE);
    UpdateData(FALSE);
    UpdateWindow();
    return TRUE;
}

void CVantrelDlg::FillDriveList()
{
    DWORD drives = ::GetLogicalDrives();
    drive_combo.ResetContent();
    // A: is always offered; Z: never (it is the system's own mapping under Wine
    // and the network's on many Windows machines).
    drive_combo.AddString("A:");
    for (int bit = 1; bit <= 24; ++bit) {
        if ((drives & (1u << bit)) == 0)
            continue;
        char name[8];
        snprintf(name, sizeof name, "%s", DriveBits.TextOfValue(static_cast<int32_t>(1u << bit)));
        drive_combo.AddString(name);
    }
}

void CVantrelDlg::FillFinalDoePatternList()
{
    final_doe_pattern_combo.ResetContent();
    for (const char* name : {"Zeros", "Ones", "Zeros and Ones", "Ones and Zeros"})
        final_doe_pattern_combo.AddString(name);
}

void CVantrelDlg::UpdateControlStates()
{
    options_button.SetWindowText(height == kHeightWithoutOptions ? "Show &Options" : "Hide &Options");
    EnableLogControls(check_log, kLogEditLast);
    UpdateData(FALSE);
    UpdateWindow();
}

void CVantrelDlg::OnSysCommand(UINT id, LPARAM lParam)
{
    ::DefWindowProcA(m_hWnd, WM_SYSCOMMAND, id, lParam);
}

void CVantrelDlg::OnPaint()
{
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC), 0);
    RECT client;
    GetClientRect(&client);
    int x = (client.right - client.left - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
    int y = (client.bottom - client.top - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
    dc.DrawIcon(x, y, icon);
}

HCURSOR CVantrelDlg::OnQueryDragIcon()
{
    return static_cast<HCURSOR>(icon);
}
