// Reporting and the program's one way out: trace and event lines to the event
// log, report boxes titled "FYI", the two disk boxes, and ExitProgram.
#pragma once
#include <cstdarg>
#include <cstdio>
#include <windows.h>

class CFileException;

extern BYTE LogEvts;         // event log switch
extern BYTE MsgBox;          // report box switch
extern FILE* EvtLog;         // the open event log, null while it is closed
extern char EvtLogPath[256];
extern char MsgText[1001];   // text of the last message box

// One event-log line from a printf-style format; the characters written, or 0.
int fprint(const char* aFormatStr, va_list args);
int EvtPrint(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));
// A report box when MsgBox is on.
void vMsgBox(const char* format, va_list args);
void MsgBoxPrint(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));
// The box first, then the event-log line; the result is the line's.
int ReportError(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));
// ReportError for an entry the job leaves where it is (not shredded, or not
// whole): the report, and LeftBehind set so the run can say so when it ends.
extern volatile LONG LeftBehind;
int ReportLeft(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));
// LeftBehind set without a report: the user has just been told why in a box
// (a refusal), or has answered No to the question.
void CountLeft();
// Held while a job shreds on its own account what no request named (the
// previous run's activity log, what a stopped job left in a working folder):
// what it leaves of those is reported, and LeftBehind keeps its value.
class CUncountedLeft {
public:
    CUncountedLeft() : saved_(LeftBehind) {}
    ~CUncountedLeft() { ::InterlockedExchange(&LeftBehind, saved_); }
    CUncountedLeft(const CUncountedLeft&) = delete;
    CUncountedLeft& operator=(const CUncountedLeft&) = delete;

private:
    LONG saved_;
};
int EvtLogOpen();
// Ends the program with status (the first status asked for, when several
// threads ask). The exit-time teardown runs on the main dialog's thread, back
// in its message loop (EndProgramIfAsked): a caller on any other thread waits
// there for ever.
[[noreturn]] void ExitProgram(int status);
// Called by the main dialog's thread from its message loop, outside every
// handler: ends the program when a thread has asked for it.
void EndProgramIfAsked();

// Shown whatever the switches say.
void ShowDiskInaccessible(const char* path, const CFileException* e);
void ShowDiskWriteFailed(const char* path);

// A message box owned by the main dialog, its text formatted for this box
// alone (two threads that ask at once each show their own text) and kept in
// MsgText as the last box's text. The answer is MessageBoxA's.
int ShowMessage(const char* title, UINT type, const char* format, ...)
    __attribute__((format(gnu_printf, 3, 4)));
int ShowMessageV(const char* title, UINT type, const char* format, va_list args);
