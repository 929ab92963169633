// The option handlers of the main dialog: every change is in the registry
// before its handler returns. Also the log file's Browse dialog and Show Log.
#include <cstdio>
#include <cstring>
#include <string>
#include "DpiLayout.h"
#include "EventLog.h"
#include "FolderListing.h"
#include "NameList.h"
#include "Paths.h"
#include "VantrelApp.h"
#include "VantrelDlg.h"
#include "afxfiledialog.h"

char LogBrowseDir[256] = "";
char LogBrowseName[256] = "";

namespace {

const char kDefaultSystemRoot[] = "c:\\windows";

}  // namespace

void CVantrelDlg::OnShowOptions()
{
    // The button's text decides, as the user sees it.
    char text[64] = "";
    options_button.GetWindowText(text, sizeof text);
    if (strcmp(text, "Show &Options") == 0) {
        height = kHeightWithOptions;
        options_button.SetWindowText("Hide &Options");
    } else {
        height = kHeightWithoutOptions;
        options_button.SetWindowText("Show &Options");
    }
    UpdateData(FALSE);
    SIZE size = MainWindowSize(ScreenDpi, height);
    SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
    LoadSaveSettings(FALSE);
}

// The boxes are automatic check boxes: their marks toggle by themselves, and
// the members follow without reading them.
void CVantrelDlg::FlipCheck(int& check, const char* name)
{
    check = check == 0 ? 1 : 0;
    EvtPrint("Change %s to %d", name, check);
    LoadSaveChecks(FALSE);
}

void CVantrelDlg::OnCheckFiles()
{
    FlipCheck(check_files, "check_files");
}

void CVantrelDlg::OnCheckFolders()
{
    FlipCheck(check_folders, "check_folders");
}

void CVantrelDlg::OnCheckDodSanitize()
{
    FlipCheck(check_dod_sanitize, "check_dod_sanitize");
}

void CVantrelDlg::OnCheckNsa()
{
    FlipCheck(check_nsa, "check_nsa");
}

void CVantrelDlg::OnCheckDoe()
{
    FlipCheck(check_doe, "check_doe");
}

// The box's own check mark is the setting.
void CVantrelDlg::OnCheckIncludeOrgFnames()
{
    LoadSaveChecks(FALSE);
}

void CVantrelDlg::OnCheckLog()
{
    UpdateData(TRUE);
    LoadSaveChecks(FALSE);
    // Show Log follows the box alone here, also with no log file named.
    EnableLogControls(check_log, kLogEditFirst);
}

void CVantrelDlg::EnableLogControls(int enable, LogEditTurn editTurn)
{
    if (editTurn == kLogEditFirst)
        ::EnableWindow(GetDlgItem(IDC_LOG_FILENAME), enable);
    browse_button.EnableWindow(enable);
    show_log_button.EnableWindow(enable);
    include_org_fnames_button.EnableWindow(enable);
    if (editTurn == kLogEditLast)
        ::EnableWindow(GetDlgItem(IDC_LOG_FILENAME), enable);
}

void CVantrelDlg::OnSelchangeNumWrites()
{
    UpdateData(TRUE);
    EvtPrint("Change Number of Writes to %s", num_writes_text.GetString());
    int32_t value = NumWrites.ValueOfName(num_writes_text);
    num_writes = value < 0 ? 0 : value;
    LoadSavePatterns(FALSE);
    UpdateWindow();
}

void CVantrelDlg::OnSelchangeWritePattern()
{
    UpdateData(TRUE);
    EvtPrint("Change Write Pattern to %s", write_pattern_text.GetString());
    short row = WritePatterns.FindName(write_pattern_text);
    write_pattern = row < 0 ? 0 : row;
    LoadSavePatterns(FALSE);
    UpdateWindow();
}

// Also called after Browse: the text that UpdateData puts into the edit
// raises no notification.
void CVantrelDlg::OnChangeLogFilename()
{
    UpdateData(TRUE);
    LoadSaveLogFilename(FALSE);
    show_log_button.EnableWindow(!log_filename.IsEmpty());
}

void CVantrelDlg::OnBrowseLogFile()
{
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, nullptr);
    OPENFILENAMEA& ofn = dialog.GetOFN();
    ofn.lpstrTitle = "Log Filename";
    ofn.lpstrFile = LogBrowseName;
    ofn.nMaxFile = sizeof LogBrowseName - 1;

    // A name too long for the buffers is neither split nor made: cut short, it
    // would name some other file.
    char probe[256] = "";
    if (log_filename.IsEmpty()) {
        snprintf(probe, sizeof probe, "%s", LogBrowseName);
    } else if (static_cast<size_t>(log_filename.GetLength()) < sizeof probe) {
        PathParts parts;
        SplitPathParts(parts, log_filename);
        snprintf(LogBrowseDir, sizeof LogBrowseDir, "%s\\%s", parts.drive, parts.dir);
        snprintf(probe, sizeof probe, "%s", log_filename.GetString());
    }
    ofn.lpstrInitialDir = LogBrowseDir;
    // The log file is made, empty, so that the dialog finds it to choose;
    // never through a name that opens a device or another file.
    if (probe[0] != '\0' && IsExactPath(probe) && !PathFound(probe)) {
        HANDLE file = ::CreateFileA(probe, 0, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            ::CloseHandle(file);
    }

    INT_PTR result = dialog.DoModal();
    UpdateWindow();
    if (result != IDOK)
        return;
    {
        COptionLock lock;
        log_filename = dialog.GetPathName();
    }
    UpdateData(FALSE);
    OnChangeLogFilename();
}

void CVantrelDlg::OnShowLog()
{
    std::string systemRoot;
    if (!GetEnvironment("SystemRoot", systemRoot) || systemRoot.empty())
        systemRoot = kDefaultSystemRoot;
    char editor[256];
    int length = snprintf(editor, sizeof editor, "%s\\notepad.exe", systemRoot.c_str());
    // Cut short, the path would start some other program.
    if (length < 0 || static_cast<size_t>(length) >= sizeof editor)
        return;

    // The log goes in quotes. A quote of its own would close them early and
    // pass the rest of the name as further arguments; a file name holds none,
    // so such a name is no log to show. Nor is a command line cut short, which
    // would open some other file. The editor then starts without a file.
    char commandLine[256];
    length = -1;
    if (strchr(log_filename, '"') == nullptr && PathFound(log_filename))
        length = snprintf(commandLine, sizeof commandLine, "%s \"%s\"", editor, log_filename.GetString());
    if (length < 0 || static_cast<size_t>(length) >= sizeof commandLine)
        snprintf(commandLine, sizeof commandLine, "%s", editor);

    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION editorProcess = {};
    if (::CreateProcessA(editor, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                         &editorProcess)) {
        ::CloseHandle(editorProcess.hThread);
        ::CloseHandle(editorProcess.hProcess);
    }
}
