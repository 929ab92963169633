#include "CommandLine.h"
#include <cstring>
#include "EventLog.h"
#include "FileJob.h"
#include "FolderShred.h"
#include "Progress.h"
#include "VantrelApp.h"
#include "VantrelDlg.h"
#include "afxfilefind.h"
#include "afxthread.h"

namespace {

// Where the next NextArg(NULL) goes on. Only the command-line thread splits.
char* ArgCursor = nullptr;

// "+" or "-" and letters: l switches the event log, m the report boxes.
void ApplySwitchToken(const char* token)
{
    BYTE value = token[0] == '+' ? 1 : 0;
    for (const char* letter = token + 1; *letter != '\0'; ++letter) {
        if (*letter == 'l') {
            LogEvts = value;
            ::MessageBeep(MB_ICONWARNING);
            EvtPrint("Set LogEvts to %d", value);
        } else if (*letter == 'm') {
            MsgBox = value;
            ::MessageBeep(MB_ICONWARNING);
            EvtPrint("Set MsgBox to %d", value);
        }
    }
}

// Shreds the paths from token on, in order; FALSE at the first one not found,
// whose followers are left alone.
BOOL ShredPaths(char* token)
{
    for (; token != nullptr; token = NextArg(nullptr)) {
        CFileFind finder;
        // The search would take a wildcard as a pattern and shred its first
        // match (often the "." entry: the whole folder).
        if (strpbrk(token, "*?") != nullptr || !finder.FindFile(token)) {
            ReportError("Error: \"%s\" not found.", token);
            return FALSE;
        }
        finder.FindNextFile();
        BOOL folder = finder.IsDirectory();
        finder.Close();
        // As typed: a relative path is taken against the current folder.
        if (folder)
            ShredFolder(token);
        else
            ShredFile(token);
    }
    return TRUE;
}

}  // namespace

char* NextArg(char* text)
{
    char* cursor = text != nullptr ? text : ArgCursor;
    if (cursor == nullptr || *cursor == '\0')
        return nullptr;
    while (*cursor == ' ')
        ++cursor;
    if (*cursor == '\0') {
        ArgCursor = cursor;
        return nullptr;
    }
    char ending = ' ';
    if (*cursor == '"') {
        ending = '"';
        ++cursor;
    }
    char* token = cursor;
    ArgCursor = token;
    while (*cursor != '\0' && *cursor != ending)
        ++cursor;
    if (*cursor != '\0') {
        *cursor = '\0';
        ArgCursor = cursor + 1;
    } else {
        ArgCursor = cursor;
    }
    return token;
}

BOOL ProcessCommandLine(CWinApp* lAppPtr)
{
    ShowCurrentFileNow(" ");
    theDlg.SetDlgItemText(IDC_CURRENT_FOLDER, " ");
    if (lAppPtr->m_lpCmdLine == nullptr) {
        EvtPrint("lAppPtr->m_lpCmdLine is NULL");
        return FALSE;
    }
    if (lAppPtr->m_lpCmdLine[0] == '\0') {
        EvtPrint("No dropped files");
        return FALSE;
    }
    LogEvts = 0;
    MsgBox = 0;
    // The status tells of this run's paths alone, not of the start-up's.
    ::InterlockedExchange(&LeftBehind, 0);

    char* token = NextArg(lAppPtr->m_lpCmdLine);
    if (token != nullptr && (token[0] == '-' || token[0] == '+')) {
        ApplySwitchToken(token);
        token = NextArg(nullptr);
    }
    EvtLogOpen();
    EvtPrint("ProcessCommandLine = %s", lAppPtr->m_lpCmdLine);
    EvtPrint("LogEvts = %d", LogEvts);
    EvtPrint("MsgBox = %d", MsgBox);
    EvtPrint("check_files = %d", theDlg.check_files);
    EvtPrint("check_folders = %d", theDlg.check_folders);

    if (token != nullptr) {
        // One job at a time: the dialog cannot start a job while the
        // command line's jobs run on this thread.
        theDlg.EnableControls(FALSE);
        BOOL allFound = ShredPaths(token);
        theDlg.EnableControls(TRUE);
        if (!allFound)
            return FALSE;
        theDlg.SetTimer(IDT_AUTO_EXIT, AUTO_EXIT_ELAPSE, nullptr);
    }
    ShowCurrentFileNow("");
    theDlg.SetDlgItemText(IDC_CURRENT_FOLDER, "");
    if (BytesTotal > 0)
        ProgressShow(BytesTotal);
    return TRUE;
}

int CommandLineStatus()
{
    return ::InterlockedCompareExchange(&LeftBehind, 0, 0) != 0 ? 1 : 0;
}

UINT ProcessCommandLineThread(LPVOID param)
{
    ProcessCommandLine(static_cast<CWinApp*>(param));
    return 1;
}

void StartCommandLineThread()
{
    AfxBeginThread(ProcessCommandLineThread, &theApp);
}
