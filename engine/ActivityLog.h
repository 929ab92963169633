// The activity log: a text file of the user's choosing in which each job
// records its settings and, on request, the items it shredded, one
// time-stamped line each.
#pragma once
#include <cstdio>

extern FILE* ActivityLog;  // the open activity log, null while it is closed
extern char LogLine[256];  // where the jobs format their item lines for LogWrite
// The settings lines' label of each write pattern type.
extern const char* const WritePatternLabels[6];

// Opens the log for appending and writes "Log opened" when logging is on and
// the log is not open yet; answers the open log, null when it is closed.
FILE* LogOpen();
// Writes "<local time> - <text>" and flushes it; text is not a format. A line
// longer than 255 characters loses the middle of its text to "...". Answers
// the line's length, 0 (and a report) when the log is not open.
int LogWrite(const char* text);
// A line formatted into LogLine and written. LogLine cannot hold the longest
// path with its label, so the whole text goes to LogWrite, which shortens it
// in its middle and keeps an item's own name.
int LogPrint(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));
// Writes "Log closed" and closes the log when it is open.
void LogClose();
// Opens the log and writes the settings in force.
void LogSettings();
// Logging is on and path is the activity log's file, however either is
// spelt: letter case, 8.3 short names, slashes, "..", a "\\?\" prefix, a
// link to its folder. storedName is the name under which path's folder stores
// the file (as a listing or a look-up read it), null when none was found.
// Only a file stored under the log's own name is opened to be compared, so a
// folder walk pays nothing for its other files.
bool IsActiveLog(const char* path, const char* storedName);
