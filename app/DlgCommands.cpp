// The main dialog's commands, timers and the end of the program.
#include "CommandLine.h"
#include "EventLog.h"
#include "FileJob.h"
#include "JobLock.h"
#include "JobRequests.h"
#include "VantrelDlg.h"
#include "afxthread.h"

namespace {
// How often an auto-exit that found a job running looks again.
const UINT kJobCheckElapse = 250;
}  // namespace

BOOL CVantrelDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Another thread has begun to end the program: the handlers would read
    // members that its exit-time destructors are freeing.
    if (DialogExitBegun())
        return TRUE;
    KillTimer(IDT_AUTO_EXIT);
    switch (wParam) {
    case ID_CMD_SHRED_FILE:
        // The Shred File request without its preparations: the job controls
        // stay enabled, and the job's thread enables them again at its end.
        EvtPrint("Shred File");
        if (ChooseShredFile())
            AfxBeginThread(&ShredFileThread, ShredFilePath);
        break;
    case ID_CMD_ABOUT:
        OnAbout();
        break;
    case ID_CMD_EXIT:
        PostNcDestroy();
        break;
    case ID_CMD_OPTIONS:
        EvtPrint("On Options");
        OnShowOptions();
        break;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CVantrelDlg::OnOK()
{
    SaveSettingsOnExit();
    CDialog::OnOK();
    PostNcDestroy();
}

void CVantrelDlg::PostNcDestroy()
{
    ExitProgram(0);
}

void CVantrelDlg::StartFlash()
{
    flash_count = 10;
    OnTimer(IDT_FLASH);
}

void CVantrelDlg::OnTimer(UINT_PTR id)
{
    KillTimer(id);
    if (DialogExitBegun())
        return;
    if (id == IDT_AUTO_EXIT) {
        // A job started from the dialog while the command line was being
        // worked through is let finish: the program ends once no job runs.
        if (IsJobRunning()) {
            SetTimer(IDT_AUTO_EXIT, kJobCheckElapse, nullptr);
            return;
        }
        // Whoever started the run learns whether it left anything it named.
        ExitProgram(CommandLineStatus());
    }
    if (id == IDT_FLASH) {
        if (--flash_count != 0) {
            SetTimer(IDT_FLASH, FLASH_ELAPSE, nullptr);
            FlashWindow(TRUE);
        } else {
            FlashWindow(FALSE);
        }
    }
}
