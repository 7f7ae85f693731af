// Diagonal strokes through a box. The owning template sets the box and keeps the stroke thickness in the
// parameter; there is no fitting of their own.
#include "stretchy/stroke.h"

#include "stretchy/stretch_common.h"
#include "stretchy/stretch_draw.h"

namespace stretchy {

namespace {

// Thickness in pixels: 0 and 1 draw one pixel; huge values are held to what a 32-bit edge can take.
int32_t StrokeWidth(const ceq* node) {
    const uint32_t t = node->param;
    if (t <= 1) {
        return 1;
    }
    return t > 0xFFFFu ? 0xFFFF : static_cast<int32_t>(t);
}

void DrawOneStroke(Canvas& dc, const ceqn& eq, const ceq* node, bool forContainer, bool rising) {
    const int32_t t = StrokeWidth(node);
    DrawFrame frame(dc, eq, node, DrawFrame::Kind::Lines, forContainer ? t : 0);
    const myrect& b = node->box;
    if (forContainer) {
        if (rising) {
            dc.MoveTo(b.right, b.top);
            dc.LineTo(b.left, b.bottom);
        } else {
            dc.MoveTo(b.left, b.top);
            dc.LineTo(b.right, b.bottom);
        }
        return;
    }
    if (rising) {
        const mypoint p[4] = {{Sat(int64_t{b.right} - t), b.top}, {b.right, b.top}, {Sat(int64_t{b.left} + t), b.bottom},
                              {b.left, b.bottom}};
        StrokeAndFill(dc, p, 4);
    } else {
        const mypoint p[4] = {{Sat(int64_t{b.left} + t), b.top}, {b.left, b.top}, {Sat(int64_t{b.right} - t), b.bottom},
                              {b.right, b.bottom}};
        StrokeAndFill(dc, p, 4);
    }
}

}  // namespace

void DrawSlash(Canvas& dc, const ceqn& eq, const ceq* node, bool forContainer) {
    if (node != nullptr) {
        DrawOneStroke(dc, eq, node, forContainer, true);
    }
}

void DrawBackslash(Canvas& dc, const ceqn& eq, const ceq* node, bool forContainer) {
    if (node != nullptr) {
        DrawOneStroke(dc, eq, node, forContainer, false);
    }
}

void DrawCross(Canvas& dc, const ceqn& eq, const ceq* node, bool forContainer) {
    if (node != nullptr) {
        DrawOneStroke(dc, eq, node, forContainer, true);
        DrawOneStroke(dc, eq, node, forContainer, false);
    }
}

}  // namespace stretchy
