// The main dialog's timers.
#include "VantrelDlg.h"

void CVantrelDlg::StartFlash()
{
    flash_count = 10;
    OnTimer(IDT_FLASH);
}

void CVantrelDlg::OnTimer(UINT_PTR id)
{
    KillTimer(id);
    if (id == IDT_FLASH) {
        if (--flash_count != 0) {
            SetTimer(IDT_FLASH, FLASH_ELAPSE, nullptr);
            FlashWindow(TRUE);
        } else {
            FlashWindow(FALSE);
        }
    }
}
