// The layout of the palette tab strip: tabs placed in rows from the left, the rows balanced from the last one
// back, stretched to the full width when there are two or more, the page below the last row and the current tab
// enlarged. Pure functions of the label sizes and the client rectangle, so the strip is tested without a window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/myrect.h"

struct TabLabelSize {
    int32_t cx = 0;      // the label's text width
    int32_t height = 0;  // the font's ascent + descent
};

struct TabPlace {
    myrect tab;    // in client coordinates
    myrect label;  // relative to the tab's top-left corner
};

struct TabStripLayout {
    std::vector<TabPlace> tabs;
    myrect page;
};

// Lays the tabs out in a client rectangle (left at 0) and enlarges the current one once.
TabStripLayout LayoutTabStrip(const std::vector<TabLabelSize>& labels, const myrect& client, int32_t current);
// Moves the current tab's left, top and right edges out by 2 and its label right by 2.
void EnlargeTab(TabStripLayout& layout, int32_t current);
// Spreads the space left in one row (width - sum - 4) over its tabs in proportion to their widths, `sum` being the
// row's widths as placed; nothing for a sum of 0 or less, and no tab narrower than 0. `first` and `last` are the
// row's first and last tab.
void StretchTabRow(std::vector<TabPlace>& tabs, size_t first, size_t last, int32_t width, int32_t sum);
