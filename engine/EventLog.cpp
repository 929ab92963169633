#include "EventLog.h"
#include <cstring>
#include <ctime>
#include "NameList.h"
#include "VantrelApp.h"
#include "VantrelDlg.h"
#include "afxfile.h"
#include "afxsync.h"

BYTE LogEvts = 0;
BYTE MsgBox = 0;
FILE* EvtLog = nullptr;
char EvtLogPath[256] = "";
char MsgText[1001] = "";

namespace {

// Serialises event-log lines with each other and with the close at exit, and
// guards MsgText.
CCriticalSection& EvtLogLock()
{
    static CCriticalSection lock;
    return lock;
}
CCriticalSection& MsgTextLock()
{
    static CCriticalSection lock;
    return lock;
}

LONG ExitStarted = 0;
const char kNullFormatText[] = "Error: fprint:aFormatStr is NULL";

// A box of the engine holds the auto-exit off while it is up; the timer runs
// again afterwards only when it was armed again meanwhile.
int ShowTimedBox(const char* text)
{
    theDlg.KillTimer(IDT_AUTO_EXIT);
    int answer = ShowMessage("FYI", MB_OK | MB_ICONWARNING, "%s", text);
    theDlg.ResetTimer(IDT_AUTO_EXIT, AUTO_EXIT_ELAPSE);
    return answer;
}

}  // namespace

int fprint(const char* aFormatStr, va_list args)
{
    CSingleLock hold(EvtLogLock());
    if (LogEvts == 0 || EvtLog == nullptr)
        return 0;
    int written = aFormatStr != nullptr ? vfprintf(EvtLog, aFormatStr, args)
                                        : fprintf(EvtLog, "%s", kNullFormatText);
    if (written < 0)
        written = 0;
    if (fputs("\n", EvtLog) >= 0)
        ++written;
    fflush(EvtLog);
    return written;
}

int EvtPrint(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int written = fprint(format, args);
    va_end(args);
    return written;
}

int ShowMessageV(const char* title, UINT type, const char* format, va_list args)
{
    char text[sizeof MsgText];
    vsnprintf(text, sizeof text, format, args);
    {
        CSingleLock hold(MsgTextLock());
        memcpy(MsgText, text, sizeof MsgText);
    }
    return ::MessageBoxA(theDlg.m_hWnd, text, title, type);
}

int ShowMessage(const char* title, UINT type, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int answer = ShowMessageV(title, type, format, args);
    va_end(args);
    return answer;
}

void vMsgBox(const char* format, va_list args)
{
    if (MsgBox == 0)
        return;
    char text[sizeof MsgText];
    if (format == nullptr)
        snprintf(text, sizeof text, "%s", kNullFormatText);
    else
        vsnprintf(text, sizeof text, format, args);
    ShowTimedBox(text);
}

void MsgBoxPrint(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vMsgBox(format, args);
    va_end(args);
}

static int vReportError(const char* format, va_list args)
{
    va_list again;
    va_copy(again, args);
    vMsgBox(format, args);
    int written = fprint(format, again);
    va_end(again);
    return written;
}

int ReportError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int written = vReportError(format, args);
    va_end(args);
    return written;
}

volatile LONG LeftBehind = 0;

void CountLeft()
{
    ::InterlockedExchange(&LeftBehind, 1);
}

int ReportLeft(const char* format, ...)
{
    CountLeft();
    va_list args;
    va_start(args, format);
    int written = vReportError(format, args);
    va_end(args);
    return written;
}

int EvtLogOpen()
{
    if (EvtLog != nullptr || LogEvts == 0)
        return 1;
    const char* folder = AppDataDir ? AppDataDir : "";
    int length = snprintf(EvtLogPath, sizeof EvtLogPath, "%s\\VantrelEvtLog.txt", folder);
    FILE* file = nullptr;
    // A folder name too long for the path buffer counts as a failed open.
    if (length > 0 && static_cast<size_t>(length) < sizeof EvtLogPath)
        file = fopen(EvtLogPath, "w");
    if (file == nullptr) {
        ::MessageBeep(MB_ICONWARNING);
        return 0;
    }
    {
        CSingleLock hold(EvtLogLock());
        EvtLog = file;
    }
    char stamp[64];
    time_t now = time(nullptr);
    strftime(stamp, sizeof stamp, "%Y %B %d %H:%M:%S", localtime(&now));
    EvtPrint("Vantrel ");
    EvtPrint(" ");
    EvtPrint("%s", stamp);
    EvtPrint(" ");
    return 1;
}

namespace {

// 1 while the first caller of ExitProgram sets ExitStatus, 2 once it is set.
LONG ExitAsked = 0;
int ExitStatus = 0;

// The thread of the main dialog's window, where the exit is carried out; with
// no window yet, the thread that asks.
bool OnUiThread()
{
    HWND dialog = theDlg.m_hWnd;
    return dialog == nullptr || ::GetWindowThreadProcessId(dialog, nullptr) == ::GetCurrentThreadId();
}

[[noreturn]] void EndProgram()
{
    // The program ends once: a second caller waits for the first to end it.
    if (::InterlockedExchange(&ExitStarted, 1) != 0)
        ::Sleep(INFINITE);
    // The first caller of ExitProgram may still be setting the status.
    while (::InterlockedCompareExchange(&ExitAsked, 0, 0) != 2)
        ::Sleep(0);
    int status = ExitStatus;
    {
        CSingleLock hold(EvtLogLock());
        EvtPrint("exit program: status = %d", status);
        if (EvtLog != nullptr) {
            fclose(EvtLog);
            EvtLog = nullptr;
        }
    }
    if (status != 0)
        ::MessageBeep(MB_ICONWARNING);
    delete AppVersion;
    AppVersion = nullptr;
    delete SettingsKey;
    SettingsKey = nullptr;
    exit(status);
}

}  // namespace

void ExitProgram(int status)
{
    if (::InterlockedCompareExchange(&ExitAsked, 1, 0) == 0) {
        ExitStatus = status;
        ::InterlockedExchange(&ExitAsked, 2);
    }
    // Other threads leave the dialog alone from here on: its members go with
    // the exit-time destructors.
    BeginDialogExit();
    if (OnUiThread())
        EndProgram();
    // The UI thread may be inside a handler that uses what the exit frees: it
    // ends the program once it is back in its message loop, and this thread
    // does nothing more meanwhile.
    ::PostMessageA(theDlg.m_hWnd, WM_NULL, 0, 0);
    for (;;)
        ::Sleep(INFINITE);
}

void EndProgramIfAsked()
{
    if (::InterlockedCompareExchange(&ExitAsked, 0, 0) != 0 && OnUiThread())
        EndProgram();
}

void ShowDiskInaccessible(const char* path, const CFileException* e)
{
    char text[sizeof MsgText];
    if (path != nullptr && (path[0] == 'a' || path[0] == 'A')) {
        char drive[4] = {};
        strncpy(drive, path, 3);
        snprintf(text, sizeof text, "Disk is inaccessible. Make sure disk %s is not write-protected.", drive);
    } else {
        snprintf(text, sizeof text, "Disk is inaccessible. %s",
                 FileErrorTexts.TextOfValue(e != nullptr ? e->m_cause : CFileException::genericException));
    }
    ShowTimedBox(text);
}

void ShowDiskWriteFailed(const char* path)
{
    DWORD error = ::GetLastError();
    char text[sizeof MsgText];
    if (path != nullptr && (path[0] == 'a' || path[0] == 'A')) {
        char drive[4] = {};
        strncpy(drive, path, 3);
        snprintf(text, sizeof text, "Disk write failed. Make sure disk %s is not write-protected.", drive);
    } else {
        snprintf(text, sizeof text, "Disk write failed. %s (%s)",
                 SysErrorTexts.TextOfValue(static_cast<int32_t>(error)), path ? path : "");
    }
    ShowTimedBox(text);
}
