#include "DpiLayout.h"
#include <cstdint>

int ScreenDpi = 0;

namespace {
// Fixed sizes, not a scaling of the 96-dpi row: at 120 dpi the width is 798,
// not 750.
const DpiLayout kDpiLayouts[] = {
    {72, 600, 545, 318},
    {96, 600, 554, 325},
    {120, 798, 680, 398},
    {144, 997, 845, 494},
    {192, 1200, 1085, 600},
};
}  // namespace

DpiLayout GetDpiLayout(int dpi)
{
    for (const DpiLayout& row : kDpiLayouts)
        if (row.dpi == dpi)
            return row;
    DpiLayout fallback = kDpiLayouts[1];
    fallback.dpi = 0;
    return fallback;
}

SIZE MainWindowSize(int dpi, int height)
{
    DpiLayout row = GetDpiLayout(dpi);
    SIZE size;
    size.cx = row.width;
    size.cy = height == kHeightWithoutOptions ? row.height_without_options : row.height_with_options;
    if (row.dpi == 0) {
        // No row: the height is scaled, not a row's. The stored "Height" is
        // anybody's to change: only the two heights the program writes are
        // taken, any other is the tall one, and the products are 64-bit.
        int scaled = height == kHeightWithoutOptions ? kHeightWithoutOptions : kHeightWithOptions;
        size.cx = static_cast<LONG>(static_cast<int64_t>(dpi) * row.width / 96);
        size.cy = static_cast<LONG>(static_cast<int64_t>(scaled) * dpi / 96);
    }
    return size;
}
