// The main window's size in pixels for the screen's resolution: fixed layouts
// for five resolutions, a proportional rule for the others.
#pragma once
#include <windows.h>

struct DpiLayout {
    int dpi;  // the resolution of this row; 0 in the fallback row
    int width;
    int height_with_options;
    int height_without_options;
};

// The main dialog's height member (the window height at 96 dpi) with the
// Options area shown and hidden.
const int kHeightWithOptions = 554;
const int kHeightWithoutOptions = 325;

// The screen's vertical resolution (LOGPIXELSY), measured once at start-up.
extern int ScreenDpi;

// The row for this resolution, or the 96-dpi row with dpi 0 when there is none.
DpiLayout GetDpiLayout(int dpi);

// The window's size at this resolution for the main dialog's height member
// (325: Options hidden; any other value: shown, as 554 where no row fits).
SIZE MainWindowSize(int dpi, int height);
