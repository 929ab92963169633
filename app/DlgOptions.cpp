// The slice of the main dialog that the engine uses: option reads, the job
// controls and the auto-exit timer.
#include "VantrelDlg.h"
#include "afxsync.h"

namespace {
// Recursive, because assigning a text can notify a handler that reads it back.
CCriticalSection& OptionSection()
{
    static CCriticalSection section;
    return section;
}

// Set once, under the option lock, when the program starts to end.
LONG ExitBegun = 0;

}  // namespace

void BeginDialogExit()
{
    COptionLock lock;
    ::InterlockedExchange(&ExitBegun, 1);
}

BOOL DialogExitBegun()
{
    return ::InterlockedCompareExchange(&ExitBegun, 0, 0) != 0;
}

COptionLock::COptionLock()
{
    OptionSection().Lock();
}

COptionLock::~COptionLock()
{
    OptionSection().Unlock();
}

CString CVantrelDlg::LogFilename() const
{
    COptionLock lock;
    return ExitBegun ? CString() : log_filename;
}

CString CVantrelDlg::NumWritesText() const
{
    COptionLock lock;
    return ExitBegun ? CString() : num_writes_text;
}

CString CVantrelDlg::WritePatternText() const
{
    COptionLock lock;
    return ExitBegun ? CString() : write_pattern_text;
}

void CVantrelDlg::EnableControls(int enable)
{
    if (DialogExitBegun())
        return;
    drive_combo.EnableWindow(enable);
    shred_freespace_button.EnableWindow(enable);
    shred_file_button.EnableWindow(enable);
    shred_folder_button.EnableWindow(enable);
    browse_button.EnableWindow(enable);
    show_log_button.EnableWindow(enable);
}

UINT_PTR CVantrelDlg::ResetTimer(UINT_PTR id, UINT elapse)
{
    if (!KillTimer(id))
        return 0;
    return SetTimer(id, elapse, nullptr);
}
