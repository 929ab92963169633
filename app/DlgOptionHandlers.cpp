// The option handlers of the main dialog and the log file's Browse dialog.
#include <cstring>
#include "DpiLayout.h"
#include "VantrelDlg.h"

char LogBrowseDir[256] = "";
char LogBrowseName[256] = "";

void CVantrelDlg::OnShowOptions()
{
    // The button's text decides, as the user sees it.
    char text[64] = "";
    options_button.GetWindowText(text, sizeof text);
    if (strcmp(text, "Show &Options") == 0) {
        height = 554;
        options_button.SetWindowText("Hide &Options");
    } else {
        height = 325;
        options_button.SetWindowText("Show &Options");
    }
    UpdateData(FALSE);
    SIZE size = MainWindowSize(ScreenDpi, height);
    SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
    LoadSaveSettings(FALSE);
}
