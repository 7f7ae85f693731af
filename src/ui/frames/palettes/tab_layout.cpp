/*
 * Turns label sizes into tab rectangles, a page rectangle and an enlarged current tab.
 * LayoutTabStrip measures the tabs, breaks them into rows, moves tabs down to even the rows out,
 * stretches the rows if there are several, and enlarges last. Each step reads the widths and
 * positions the one before it left behind, so the order matters.
 */
#include "ui/frames/palettes/tab_layout.h"

#include <algorithm>

namespace {

int32_t WidthOf(const TabPlace& t) { return t.tab.right - t.tab.left; }

void MoveTo(TabPlace& t, int32_t x, int32_t y) {
    const int32_t w = t.tab.right - t.tab.left;
    const int32_t h = t.tab.bottom - t.tab.top;
    t.tab = myrect(x, y, x + w, y + h);
}

// Places tabs [first, last] in one row from x = 4 at y, 1 pixel apart.
void PlaceRow(std::vector<TabPlace>& tabs, size_t first, size_t last, int32_t y) {
    int32_t x = 4;
    for (size_t i = first; i <= last; ++i) {
        MoveTo(tabs[i], x, y);
        x += WidthOf(tabs[i]) + 1;
    }
}

}  // namespace

void StretchTabRow(std::vector<TabPlace>& tabs, size_t first, size_t last, int32_t width, int32_t sum) {
    if (sum <= 0) {
        return;
    }
    const int64_t spare = static_cast<int64_t>(width) - sum - 4;
    int32_t moved = 0;
    for (size_t i = first; i <= last; ++i) {
        TabPlace& t = tabs[i];
        // Two tabs of width 50 from x = 4 in a width of 204 leave 204 - 100 - 4 = 100 to spread,
        // 50 each. The first becomes 4 to 104; the second starts at 105 and would end at 205, so
        // it is cut to 203.
        const auto share = static_cast<int32_t>(static_cast<double>(WidthOf(t)) / static_cast<double>(sum) *
                                                static_cast<double>(spare));
        t.tab.left += moved;
        t.tab.right += moved + share;
        moved += share;
        if (t.tab.right > width) {
            t.tab.right = width - 1;
        }
        t.tab.right = std::max(t.tab.right, t.tab.left);
        // The label begins 8 in, so this is half of what is left beside it: in a tab of 100 a
        // label from 8 to 42 moves by 25, to 33 to 67.
        const int32_t centre = (WidthOf(t) - t.label.right - 8) / 2;
        if (centre > 0) {
            t.label.left += centre;
            t.label.right += centre;
        }
    }
}

void EnlargeTab(TabStripLayout& layout, int32_t current) {
    if (current < 0 || static_cast<size_t>(current) >= layout.tabs.size()) {
        return;
    }
    TabPlace& t = layout.tabs[static_cast<size_t>(current)];
    t.tab.left -= 2;
    t.tab.top -= 2;
    t.tab.right += 2;
    t.label.left += 2;
    t.label.right += 2;
}

TabStripLayout LayoutTabStrip(const std::vector<TabLabelSize>& labels, const myrect& client, int32_t current) {
    TabStripLayout out;
    if (labels.empty()) {
        return out;
    }
    const int32_t width = std::max(client.right - 2, 0);
    // Measure.
    for (const TabLabelSize& l : labels) {
        TabPlace t;
        t.label = myrect(8, 4, 8 + l.cx, 4 + l.height + 8);
        t.tab = myrect(0, 0, l.cx + 16, l.height + 8);
        if (WidthOf(t) > width) {
            const int32_t excess = WidthOf(t) - width;
            t.tab.right -= excess;
            t.label.right -= excess;
        }
        out.tabs.push_back(t);
    }
    // Rows.
    std::vector<size_t> rowStarts{0};
    int32_t x = 4;
    int32_t y = 4;
    for (size_t i = 0; i < out.tabs.size(); ++i) {
        TabPlace& t = out.tabs[i];
        // The first tab of a row stays even when it does not fit, otherwise a tab as wide as the
        // strip would start rows for ever more empty lines.
        if (i != rowStarts.back() && x + WidthOf(t) > width) {
            rowStarts.push_back(i);
            x = 4;
            y += t.tab.bottom - t.tab.top;
        }
        MoveTo(t, x, y);
        x += WidthOf(t) + 1;
    }
    // Balance from the last row back to the second; the walk back stops at the first tab.
    for (size_t r = rowStarts.size() - 1; r >= 1; --r) {
        const size_t first = rowStarts[r];
        const size_t last = r + 1 < rowStarts.size() ? rowStarts[r + 1] - 1 : out.tabs.size() - 1;
        // Half of the row's free space may be filled from above. With a width of 300 and a row
        // ending at 100 that is 100: a tab of 60 moves down and leaves 40, and the next one of 60
        // stays.
        int32_t remainder = (width - out.tabs[last].tab.right) / 2;
        size_t moved = 0;
        for (size_t k = first; k > 0; --k) {
            remainder -= WidthOf(out.tabs[k - 1]);
            if (remainder <= 0) {
                break;
            }
            ++moved;
        }
        const int32_t rowTop = out.tabs[first].tab.top;
        const size_t start = first - moved;
        rowStarts[r] = start;
        PlaceRow(out.tabs, start, last, rowTop);
        if (start <= rowStarts[r - 1]) {
            // The previous row gave all its tabs: the balancing ends.
            rowStarts.erase(rowStarts.begin() + static_cast<std::ptrdiff_t>(r - 1));
            break;
        }
    }
    // Stretch when there are two or more rows.
    if (rowStarts.size() >= 2) {
        for (size_t r = 0; r < rowStarts.size(); ++r) {
            const size_t first = rowStarts[r];
            const size_t last = r + 1 < rowStarts.size() ? rowStarts[r + 1] - 1 : out.tabs.size() - 1;
            int32_t sum = 0;
            for (size_t i = first; i <= last; ++i) {
                sum += WidthOf(out.tabs[i]);
            }
            if (sum <= 0) {
                continue;
            }
            // The sum was taken before this widening. As soon as a pixel is shared out, the last
            // tab's right edge passes the width, and StretchTabRow cuts it to width - 1.
            out.tabs[last].tab.right = std::max(width, out.tabs[last].tab.left);
            StretchTabRow(out.tabs, first, last, width, sum);
        }
    }
    const int32_t bottom = out.tabs.back().tab.bottom;
    out.page = myrect(client.left + 4, bottom + 4, width - 4, client.bottom - 4);
    // Enlarging comes last so that its extra pixels enter neither the row widths nor the page's
    // top.
    EnlargeTab(out, current);
    return out;
}
