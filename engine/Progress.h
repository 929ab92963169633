// The progress display of a job: its byte counters, scaled to the progress
// bar's 32-bit range, shown on the bar and as a percentage with one decimal,
// and the name of the file at hand.
#pragma once
#include <windows.h>
#include <atomic>
#include <cstdint>

// Atomic, so a thread reading a 64-bit count never sees half of an update
// (the 32-bit build writes one in two halves otherwise).
extern std::atomic<int64_t> BytesDone;         // bytes counted in the current job
extern std::atomic<int64_t> BytesTotal;        // the current job's total, set by the job
extern std::atomic<int32_t> ProgressScale;     // a power of ten, 1 to 1,000,000,000
extern std::atomic<int32_t> ProgressPermille;  // 0 to 1000, as last shown

// Picks the scale for BytesTotal, shows 0 and sets the bar's range.
void ProgressInit();
// Shows done bytes, and lowers the count to them when it is higher: the bar
// at done / ProgressScale, the text in tenths of a per cent, "100.0%" from 999
// per mille on.
void ProgressShow(int64_t done);
// Counts bytes and wakes the display thread, so the job never waits for the
// dialog.
void ProgressAdd(int64_t bytes);
// Shows the name of the file at hand: at once when the last name went a
// display pause ago or more, else with the display thread's next update, so
// a walk through many small files pays the dialog's calls for a few names a
// second, not for each file. The name shown last is always the latest.
void ShowCurrentFile(const char* name);
// Shows the name at once, and puts it in place of any name still to be shown:
// for the end of a job.
void ShowCurrentFileNow(const char* name);
// The display thread's work each time it wakes: shows BytesDone as it is
// then, or the count already shown when that is higher (the job's final
// display), so the display never goes back. param is unused.
UINT ProgressThread(LPVOID param);
