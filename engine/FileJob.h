// Job start and the file job: the activity log opened at the start of every
// job (the previous run's log shredded first, once per run), and the whole
// job for one file with its worker-thread entry.
#pragma once
#include <windows.h>

// Set while the log that the previous run left has not been dealt with yet:
// the dialog sets it when it loads a log file name, LogStart clears it.
extern bool NewLogPending;

// Shreds the log that the previous run left when a file of that name exists:
// one block, without a question, in a working folder that is removed again.
// An empty name is no log; a name with a wildcard, one that names a folder,
// and a log inside a protected folder (isInQuellnook) are reported and left
// alone. What it leaves is not counted in LeftBehind.
void ShredOldLog(const char* logName);
// Called first by every job, with the job lock held: when logging is on and a
// log file is named, shreds the previous run's log (one block, without asking)
// if it is still pending, then opens the log and writes the settings.
void LogStart();
// The job for one file: refuses a file inside a protected folder, starts the
// log, makes the working folder, shreds the file, removes the working folder,
// shows the progress complete and closes the log. Waits for a running job.
void ShredFile(const char* path);
// Thread entry for the dialog's Shred File request: param points to the
// request's path, which is copied before the job starts, since the dialog may
// take the next request into the same buffer. Enables the job controls again
// at the end; answers 0.
UINT ShredFileThread(LPVOID param);
