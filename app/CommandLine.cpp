#include "CommandLine.h"
#include <cstring>
#include <string>
#include "EventLog.h"
#include "FileJob.h"
#include "FolderListing.h"
#include "FolderShred.h"
#include "Paths.h"
#include "Progress.h"
#include "VantrelApp.h"
#include "VantrelDlg.h"
#include "afxfilefind.h"
#include "afxthread.h"

namespace {

// Where the next NextArg(NULL) goes on. Only the command-line thread splits.
char* ArgCursor = nullptr;

// NextArg's split, for the narrow command line and the wide one alike: text,
// or where argCursor stands when text is null.
template <typename Char>
Char* SplitArg(Char* text, Char*& argCursor)
{
    Char* cursor = text != nullptr ? text : argCursor;
    if (cursor == nullptr || *cursor == '\0')
        return nullptr;
    while (*cursor == ' ')
        ++cursor;
    if (*cursor == '\0') {
        argCursor = cursor;
        return nullptr;
    }
    Char ending = ' ';
    if (*cursor == '"') {
        ending = '"';
        ++cursor;
    }
    Char* token = cursor;
    argCursor = token;
    while (*cursor != '\0' && *cursor != ending)
        ++cursor;
    if (*cursor != '\0') {
        *cursor = '\0';
        argCursor = cursor + 1;
    } else {
        argCursor = cursor;
    }
    return token;
}

// Whether the command line spells token as it was typed. The system spells
// a character that the code page cannot spell by best fit or as '?', and the
// path would then be some other entry's: such a token is none of the typed
// (UTF-16) arguments.
bool TypedExactly(const char* token)
{
    std::wstring typed(::GetCommandLineW()), spelled, wide;
    if (AnsiToWide(::GetCommandLineA(), spelled) && spelled == typed)
        return true;
    if (!AnsiToWide(token, wide))
        return false;
    wchar_t* cursor = nullptr;
    for (wchar_t* arg = SplitArg(&typed[0], cursor); arg != nullptr; arg = SplitArg<wchar_t>(nullptr, cursor))
        if (wide == arg)
            return true;
    return false;
}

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

// The last part of a typed path, the separators after it aside, is "." or
// "..": it names a folder only by where the path stands, the current folder
// or the one above, and a slip of the keyboard makes it.
bool EndsInDots(const char* token)
{
    std::string path = WithoutTrailingSeparators(token);
    std::string::size_type separator = path.find_last_of("\\/");
    std::string::size_type start = separator != std::string::npos ? separator + 1 : RootLength(path.c_str());
    std::string last = path.substr(start);
    return last == "." || last == "..";
}

// The entry that a typed path names: a folder may be typed with the separator
// that a shell's completion writes after it, a file may not.
bool FindTyped(const char* token, CFileFind& finder)
{
    std::string path = WithoutTrailingSeparators(token);
    return FindEntry(path.c_str(), finder) && (path == token || finder.IsDirectory());
}

// Shreds the paths from token on, in order; FALSE at the first one not found
// or refused, whose followers are left alone.
BOOL ShredPaths(char* token)
{
    for (; token != nullptr; token = NextArg(nullptr)) {
        if (!TypedExactly(token)) {
            ReportNotFound(token);
            return FALSE;
        }
        // Before the test of an exact path, which refuses "\\?\D:", the volume.
        if (IsDriveRoot(token)) {
            ReportError("Error: \"%s\" is a drive root: the command line does not shred a whole drive "
                        "(its free space is shredded with Shred Freespace).", token);
            return FALSE;
        }
        if (!IsExactPath(token)) {
            ReportNotFound(token);
            return FALSE;
        }
        if (EndsInDots(token)) {
            ReportError("Error: \"%s\" ends in \".\" or \"..\": name the folder itself.", token);
            return FALSE;
        }
        CFileFind finder;
        if (!FindTyped(token, finder)) {
            ReportNotFound(token);
            return FALSE;
        }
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
    return SplitArg(text, ArgCursor);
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
