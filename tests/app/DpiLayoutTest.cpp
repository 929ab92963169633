#include <gtest/gtest.h>
#include <climits>
#include "DpiLayout.h"

namespace {

TEST(DpiLayout, RowsOfTheTableAndTheFallback)
{
    struct Case { int dpi; DpiLayout row; };
    const Case cases[] = {
        {72, {72, 600, 545, 318}},
        {96, {96, 600, 554, 325}},
        {120, {120, 798, 680, 398}},
        {144, {144, 997, 845, 494}},
        {192, {192, 1200, 1085, 600}},
        {110, {0, 600, 554, 325}},
        {0, {0, 600, 554, 325}},
        {-96, {0, 600, 554, 325}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        DpiLayout row = GetDpiLayout(c.dpi);
        EXPECT_EQ(row.dpi, c.row.dpi);
        EXPECT_EQ(row.width, c.row.width);
        EXPECT_EQ(row.height_with_options, c.row.height_with_options);
        EXPECT_EQ(row.height_without_options, c.row.height_without_options);
    }
}

// 325 hides the Options, any other height shows them; without a row the
// width and the height are scaled, truncating. A stored height that the
// program never writes (the registry's "Height" is anybody's to change) is the
// tall one there too, and scales without overflowing.
TEST(DpiLayout, MainWindowSizeForResolutionAndHeight)
{
    struct Case { int dpi, height, cx, cy; };
    const Case cases[] = {
        {96, 554, 600, 554},   {96, 325, 600, 325},   {96, 400, 600, 554},
        {120, 554, 798, 680},  {120, 325, 798, 398},  {120, 0, 798, 680},
        {192, 554, 1200, 1085}, {192, 325, 1200, 600},
        {72, 325, 600, 318},   {144, 554, 997, 845},
        {110, 554, 687, 634},  {110, 325, 687, 372},  {110, 400, 687, 634},
        {145, 325, 906, 490},
        {110, INT_MAX, 687, 634}, {110, INT_MIN, 687, 634}, {110, -1, 687, 634}, {110, 0, 687, 634},
        {96, INT_MAX, 600, 554},  {240, INT_MAX, 1500, 1385},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dpi) + " dpi, height " + std::to_string(c.height));
        SIZE size = MainWindowSize(c.dpi, c.height);
        EXPECT_EQ(size.cx, c.cx);
        EXPECT_EQ(size.cy, c.cy);
    }
}

}  // namespace
