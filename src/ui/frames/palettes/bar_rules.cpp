/*
 * Works out the sizes, placements and hit areas of palette bars and detached palette windows by
 * integer arithmetic, with no widgets and no state of its own. The size structs are filled first,
 * by Create or FromImage, and the layout functions then pick from them by dock side, direction and
 * stretch. The docked window's client area, edge and gripper come from two functions, and the hit
 * test asks both, so its answers follow the same rectangles. Sums that take screen positions or
 * pointer travel run in 64 bits and are clamped back to 32.
 */
#include "ui/frames/palettes/bar_rules.h"

#include <algorithm>

#include "foundation/helpers.h"

namespace {

// The product is taken in double and narrowed to float before rounding: 150 at 1.25 is 187.5 and
// gives 188.
int32_t Scaled(int32_t value, double s) { return RoundToInt(static_cast<float>(value * s)); }

myrect Offset(const myrect& r, int32_t dx, int32_t dy) {
    return myrect(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
}

}  // namespace

void OccupiedBarSizes::Create(int32_t cx, int32_t cy) {
    horzLength = cx;
    horzThickness = cy;
    vertThickness = cy;
    vertLength = cx;
    floatWidth = cx;
    floatHeight = cy;
}

bool IsHorzDocked(BarDock dock) { return dock == BarDock::Top || dock == BarDock::Bottom; }

BarExtent OccupiedFixedLayout(const OccupiedBarSizes& sizes, BarDock dock, bool stretch, bool horizontal,
                              int32_t rowWidth, int32_t columnHeight) {
    const int32_t row = stretch ? kBarStretchLength : rowWidth + 4;
    const int32_t column = stretch ? kBarStretchLength : columnHeight + 4;
    // A floating bar ignores the row, the column and the stretch; only its direction matters, and
    // a vertical one swaps width and height.
    if (dock == BarDock::Floating) {
        return horizontal ? BarExtent{sizes.floatWidth, sizes.floatHeight}
                          : BarExtent{sizes.floatHeight, sizes.floatWidth};
    }
    return horizontal ? BarExtent{row, sizes.horzThickness} : BarExtent{sizes.vertThickness, column};
}

BarExtent PaletteBarFixedLayout(PaletteBarKind kind, const OccupiedBarSizes& sizes, BarDock dock, bool stretch,
                                bool horizontal, int32_t rowWidth, int32_t columnHeight, bool classic,
                                int32_t zoomPercent) {
    // A stretch length is used as it stands: neither the zoom nor the extra 4 is applied to it.
    const int32_t stretchLength = kind == PaletteBarKind::Template ? kBarStretchLength : 32000;
    // In the classic view at 150 percent, a row of 800 gives a symbol bar 1200 and the other two
    // kinds 1204.
    const int32_t extra = classic && kind == PaletteBarKind::Symbol ? 0 : 4;
    const double s = classic ? zoomPercent / 100.0 : 1.0;
    const int32_t row = stretch ? stretchLength : Scaled(rowWidth, s) + extra;
    const int32_t column = stretch ? stretchLength : Scaled(columnHeight, s) + extra;
    if (dock == BarDock::Floating) {
        // Scaled first and turned afterwards, so both directions round the same two numbers.
        const BarExtent f{Scaled(sizes.floatWidth, s), Scaled(sizes.floatHeight, s)};
        return horizontal ? f : BarExtent{f.cy, f.cx};
    }
    return horizontal ? BarExtent{row, Scaled(sizes.horzThickness, s)} : BarExtent{Scaled(sizes.vertThickness, s), column};
}

std::optional<myrect> PalettePlacement(int32_t cx, int32_t cy, bool floating) {
    if (cx == 0 || cy == 0) {
        return std::nullopt;
    }
    const int32_t d = floating ? 4 : 8;
    // A square bar counts as tall. Docked at 200 by 40, a wide bar gives (8, 2, 196, 38); at 40 by
    // 200, a tall one gives (2, 8, 38, 192).
    if (cx > cy) {
        return myrect(d, 2, d + (cx - d - 4), 2 + (cy - 4));
    }
    return myrect(2, d, 2 + (cx - 4), d + (cy - d - 8));
}

void FloatBarSizes::FromImage(int32_t w, int32_t h) {
    floating = {w, h};
    // The border and edge added here are what FloatBarNonClient takes off again, so the client
    // keeps the picture's full thickness. A picture of 120 by 80 gives (120, 89) and (129, 80).
    horz = {w, h + kFloatBarBorder + kFloatBarEdge};
    vert = {w + kFloatBarBorder + kFloatBarEdge, h};
}

BarExtent FloatBarFixedLayout(const FloatBarSizes& sizes, BarDock dock, bool stretch, bool horizontal,
                              int32_t rowWidth, int32_t columnHeight) {
    if (dock == BarDock::Floating) {
        return sizes.floating;
    }
    if (!horizontal) {
        return {sizes.vert.cx, stretch ? kBarStretchLength : columnHeight + 4};
    }
    return {stretch ? kBarStretchLength : rowWidth + 4, sizes.horz.cy};
}

FloatBarFrame FloatBarNonClient(BarDock dock, int32_t width, int32_t height) {
    const int32_t e = kFloatBarEdge, g = kFloatBarGripper, b = kFloatBarBorder;
    switch (dock) {
    // At 300 by 89 the client is (20, 3, 297, 83), which is 80 high, and the edge is (0, 83, 300,
    // 89).
    case BarDock::Top:
        return {myrect(g, b, width - b, height - e), myrect(0, height - e, width, height)};
    case BarDock::Left:
        return {myrect(b, g, width - e, height - b), myrect(width - e, 0, width, height)};
    case BarDock::Right:
        return {myrect(e, g, width - b, height - b), myrect(0, 0, e, height)};
    case BarDock::Bottom:
        return {myrect(g, e, width - b, height - b), myrect(0, 0, width, e)};
    default:
        return {myrect(0, 0, width, height), myrect()};
    }
}

FloatBarGripper FloatBarGripperParts(BarDock dock, int32_t width, int32_t height) {
    FloatBarGripper parts;
    if (dock == BarDock::Floating) {
        return parts;
    }
    if (IsHorzDocked(dock)) {
        // The float button comes out at (7, 23, 19, 35), so both buttons end above the gripper,
        // which starts at 40.
        parts.close = myrect(7, 10, 19, 22);
        parts.floatButton = Offset(parts.close, 0, 13);
        parts.gripper = myrect(0, 40, 20, height);
        parts.ridges[0] = myrect(10, 38, 13, height - 10);
        parts.ridges[1] = Offset(parts.ridges[0], 4, 0);
    } else {
        // Measured from the right side: at width 200 the close button spans 179 to 190, the float
        // button 166 to 177, and the gripper ends at 160.
        parts.close = myrect(width - 21, 7, width - 10, 18);
        parts.floatButton = Offset(parts.close, -13, 0);
        parts.gripper = myrect(0, 0, width - 40, 20);
        parts.ridges[0] = myrect(10, 10, width - 38, 13);
        parts.ridges[1] = Offset(parts.ridges[0], 0, 4);
    }
    return parts;
}

FloatBarHit FloatBarHitTest(BarDock dock, int32_t width, int32_t height, int32_t x, int32_t y) {
    if (dock == BarDock::Floating) {
        return FloatBarHit::None;
    }
    const FloatBarGripper parts = FloatBarGripperParts(dock, width, height);
    if (parts.close.HoldsPixel(x, y)) {
        return FloatBarHit::Close;
    }
    if (parts.floatButton.HoldsPixel(x, y)) {
        return FloatBarHit::Float;
    }
    // Tested before the edge because the two can overlap: docked at the top, the gripper runs down
    // to the window's bottom, so the last 6 rows of its 20 columns count as caption.
    if (parts.gripper.HoldsPixel(x, y)) {
        return FloatBarHit::Caption;
    }
    if (FloatBarNonClient(dock, width, height).edge.HoldsPixel(x, y)) {
        return FloatBarHit::SizingEdge;
    }
    return FloatBarHit::None;
}

int32_t TrackedThickness(int32_t current, int32_t frameExtent, int32_t travel, int32_t minimum) {
    // With a current thickness of 100 and a frame extent of 300 the limit is 400, so a travel of
    // 500 gives 400; a travel of -90 gives 10, which the default minimum lifts to 32.
    const int64_t limit = int64_t{frameExtent} + current;
    int64_t value = std::min(int64_t{current} + travel, limit);
    value = std::max<int64_t>(value, minimum);
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

int32_t EdgeTravel(BarDock dock, int32_t start, int32_t end) {
    // A bottom or right bar grows as its edge moves towards smaller coordinates: from 500 to 480
    // is a travel of 20.
    return dock == BarDock::Top || dock == BarDock::Left ? end - start : start - end;
}

// No lower bound is kept here; CFloatDialogBar::ContentMinimum holds the result to at least 1.
BarExtent FloatBarSmallestFloating(int32_t cxMin, int32_t cyMin) { return {cxMin - 3, cyMin - 1}; }

myrect KeptInWorkArea(const myrect& window, const myrect& area) {
    if (area.right <= area.left || area.bottom <= area.top) {
        return window;
    }
    const int64_t width = int64_t{window.right} - window.left;
    const int64_t height = int64_t{window.bottom} - window.top;
    // The right and bottom limits go first and the left and top limits last, so the latter win. In
    // an area of 1000 by 600 at the origin, (900, 500, 1100, 700) moves to (800, 400, 1000, 600),
    // while a window 1200 wide is first put at -200 and then back at 0.
    int64_t left = std::min<int64_t>(window.left, int64_t{area.right} - width);
    int64_t top = std::min<int64_t>(window.top, int64_t{area.bottom} - height);
    left = std::max<int64_t>(left, area.left);
    top = std::max<int64_t>(top, area.top);
    auto at = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return myrect(at(left), at(top), at(left + width), at(top + height));
}
