// The command line: an optional switch token for the event log and the report
// boxes, then files and folders to shred, one after another, on a thread of
// their own; the program ends by itself two seconds after the last one.
#pragma once
#include "afxapp.h"

// The next token: with a string, the first token of a new split of it; with
// NULL, the token after the last one. The string is split in place (each
// token's ending blank or closing quote becomes a zero byte). NULL at the end.
char* NextArg(char* text);

// Runs theApp's command line: TRUE when it named paths and all were found.
BOOL ProcessCommandLine(CWinApp* lAppPtr);
// The exit status with which the run's auto-exit ends the program: 1 when the
// run left anything it was given (LeftBehind, cleared as the run starts),
// else 0.
int CommandLineStatus();
// Thread entry: param is the application object. Answers 1.
UINT ProcessCommandLineThread(LPVOID param);

// Starts the command-line thread, once the main window is up, sized and filled.
void StartCommandLineThread();
