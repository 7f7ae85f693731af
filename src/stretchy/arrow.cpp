// Stretchy arrows: sizes from the equation's two arrowhead records, and one outline of head and shaft.
//
// A head record comes from settings text and is used only when it can be: a scale of at least 1 and at least five
// points, as many as its count says. Any other record is replaced by the factory head, so no division by zero and
// no read past the point list can happen. Every class scales its heads by the template's zoomed point size, so an
// arrow in a script is as much smaller as its text. Lengths are summed in double and rounded once, saturating; a
// length beyond the 32-bit signed range counts as no length, which gives the head's own length.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "editing/ceqn_editor.h"
#include "elements/ceqn_draw.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/ceqn_table.h"
#include "model/glyph.h"
#include "stretchy/angle_bar.h"
#include "stretchy/arrow.h"
#include "stretchy/harpoon.h"
#include "stretchy/stretch_common.h"

namespace {

using stretchy::Round;
using stretchy::Sat;
using stretchy::Trunc;

// Both file-local sizing and tracing code take heads through this call, so they work on the
// checked record and not on the raw settings.
const ceqn_glyph& Head(const ceqn& eq, bool right) { return stretchy::ArrowHead(eq, right); }

// A size that is not finite or is below 1 counts as 12 points, which keeps the divisor in Scale
// away from zero.
double FullSize(const ceqn& eq) {
    const double f = eq.GetFullSizePoints();
    return std::isfinite(f) && f >= 1.0 ? f : 12.0;
}

// The template's point size at the zoom.
double ZoomedSize(ceqn& eq, const ceq* node) { return stretchy::TemplatePoints(eq, node) * stretchy::ZoomFactor(eq); }

// Turns head units into layout units. With a head scale of 100, a full size of 12 and a zoomed
// template size of 12 the factor is 0.01, so a head 500 units wide takes 5; a template at size 6
// halves that. The head scale must not be zero, which ArrowHead ensures.
double Scale(ceqn& eq, const ceq* node, uint32_t realSizeScale) {
    return ZoomedSize(eq, node) / (static_cast<double>(realSizeScale) * FullSize(eq));
}

// A node of another kind or subtype, or one without a parent, is refused, and the callers then
// leave its box as it was.
bool Guard(const ceqn* eq, const ceq* node, uint32_t subtype) {
    return eq != nullptr && node != nullptr && node->kind == ceq::kStretchy && node->subtype == subtype &&
           node->parent != nullptr;
}

// A negative length cast to unsigned lands here as well: -1 arrives as 0xFFFFFFFF and becomes 0.
// The callers take the larger of this and the head's own length, so 0 yields the shortest arrow.
int64_t Length(uint32_t length) { return length > 0x7FFFFFFFu ? 0 : static_cast<int64_t>(length); }

// Places the box at the origin with the ink equal to it and the baseline at half the height, so a
// height of 10 gives a baseline of 5. The width stays 64-bit until it is saturated here.
void SetBox(ceq* node, int64_t w, int32_t h) {
    node->box.Set(0, 0, Sat(w), h);
    node->ink = node->box;
    node->baseline = Round(static_cast<double>(h) * 0.5);
}

// The index must be below the head's count. The fixed indexes 0 to 4 used below rely on the five
// points ArrowHead demands.
mypoint Point(const ceqn_glyph& head, uint32_t i) {
    mypoint p;
    head.GetPoint(i, &p);
    return p;
}

// The shaft's extra thickness from the y of the two notches.
int32_t Shaft(double s, int32_t lowerY, int32_t upperY) {
    // With a factor of 0.01 and notches 300 units apart this is 3 - 1 = 2. Anything below zero
    // becomes 0, so the two edges of the shaft can meet but never cross.
    const int32_t k = Round(s * (static_cast<double>(lowerY) - upperY)) - 1;
    return k < 0 ? 0 : k;
}

// The box of a horizontal arrow (29-31) of the length its template wants: its length and its breadth.
void Measure(ceqn& eq, const ceq* node, uint32_t length, uint32_t subtype, int64_t& w, int32_t& h) {
    // The subtype comes as an argument and is not read from the node, because FitVertical measures
    // a vertical node as its horizontal twin. The node serves only to find the template's size.
    const int64_t len = Length(length);
    if (subtype == 31) {
        const ceqn_glyph& l = Head(eq, false);
        const ceqn_glyph& r = Head(eq, true);
        const double s = Scale(eq, node, l.value > r.value ? l.value : r.value);
        h = std::max<int32_t>(1, Round(s * l.height));
        // The least width is both heads side by side. Widths of 500 each at a factor of 0.01 need
        // 10, so a wanted length of 4 gives 10 and one of 40 stays 40. The wanted length counts as
        // at least 1, so the box has a width even when the heads round to nothing.
        const int64_t q = Round(s * (static_cast<double>(l.width) + r.width));
        const int64_t want = len > 1 ? len : 1;
        w = want > q ? want : q;
        return;
    }
    const ceqn_glyph& head = Head(eq, subtype == 30);
    const double s = Scale(eq, node, head.value);
    h = std::max<int32_t>(1, Round(s * head.height));
    // One head must fit, and both sides of the box are at least 1 even when a tiny scale rounds
    // the head to 0.
    const int64_t p0 = std::max<int32_t>(1, Round(s * head.width));
    w = len > p0 ? len : p0;
}

void Fit(ceqn* eq, ceq* node, uint32_t length, uint32_t subtype) {
    if (!Guard(eq, node, subtype)) {
        return;
    }
    int64_t w = 0;
    int32_t h = 0;
    Measure(*eq, node, length, subtype, w, h);
    SetBox(node, w, h);
}

}  // namespace

namespace stretchy {

// The reference points into the equation's own record or the factory table, so it must not be kept
// across a change to the equation's heads.
const ceqn_glyph& ArrowHead(const ceqn& eq, bool right) {
    const ceqn_glyph& h = right ? eq.rightArrow : eq.leftArrow;
    // Five points are needed because the tracing code reads indexes 0 to 4 directly. The count
    // must equal the array's size because the loops run up to the count.
    if (h.value >= 1 && h.count >= 5 && h.count == h.points.GetCount()) {
        return h;
    }
    return right ? *ceqn_table::GetDefaultRightArrow() : *ceqn_table::GetDefaultLeftArrow();
}

void DrawArrow(Canvas& dc, ceqn& eq, const ceq* node, bool forContainer) {
    if (node == nullptr || node->subtype < 26 || node->subtype > 31) {
        return;
    }
    // A vertical arrow is its horizontal twin turned over the diagonal: the twin's length runs down the box, its
    // breadth across it, the up arrow's tip at the top as the left arrow's is at the left.
    const bool vertical = node->subtype < 29;
    // Adding 3 maps 26, 27 and 28 to 29, 30 and 31, so one tracing path serves both directions.
    const uint32_t subtype = vertical ? node->subtype + 3 : node->subtype;
    // From here l and r run along the arrow and t lies across it. For a vertical box with left 10,
    // top 20 and bottom 80 they are l = 20, r = 80 and t = 10; the swap at the end puts the axes
    // back.
    const double l = vertical ? node->box.top : node->box.left;
    const double t = vertical ? node->box.left : node->box.top;
    const double r = vertical ? node->box.bottom : node->box.right;
    std::vector<mypoint> pts;
    auto add = [&pts](double x, double y) { pts.push_back(mypoint(Round(x), Round(y))); };
    if (subtype == 29 || subtype == 31) {
        const ceqn_glyph& head = Head(eq, false);
        const ceqn_glyph& other = Head(eq, true);
        const double s = subtype == 29 ? Scale(eq, node, head.value) : Scale(eq, node, other.value);
        const uint32_t n = head.count;
        const int32_t k = subtype == 29 ? Shaft(s, Point(head, 0).y, Point(head, n - 1).y)
                                              : Shaft(s, Point(other, other.count - 1).y, Point(other, 0).y);
        // The left head is traced from its lower notch, so y0 is the lower edge of the shaft, half
        // the thickness below the y of point 2. With that y at 3 and k = 2 the edges are at 4 and
        // 2.
        const double y0 = t + s * Point(head, 2).y + k * 0.5;
        // The edge is rounded once and the other one is taken from it by the whole number k, so
        // rounding cannot change the shaft's thickness.
        const int32_t ry0 = Round(y0);
        add(l + s * Point(head, 0).x, y0);
        for (uint32_t i = 1; i < n; ++i) {
            const mypoint p = Point(head, i);
            const double x = l + s * p.x;
            // Point 4 takes the upper shaft edge in place of its own scaled y, so the shaft leaves
            // the head level. A container gets x cut off, not rounded: 12.7 becomes 12, not 13.
            pts.push_back(mypoint(forContainer ? Trunc(x) : Round(x), i == 4 ? Sat(int64_t{ry0} - k) : Round(t + s * p.y)));
        }
        if (subtype == 29) {
            const int32_t lastY = pts.back().y;
            // The upper edge runs on from the last head point to the right end and drops to the
            // lower edge; the closing point then draws the lower edge back to the head.
            pts.push_back(mypoint(Round(r), lastY));
            pts.push_back(mypoint(Round(r), ry0));
        } else {
            const double big = other.width;
            for (uint32_t i = 0; i < other.count; ++i) {
                const mypoint q = Point(other, i);
                // The right head is placed from the right end: a point whose x equals the head's
                // width lands on r, and with r = 100, a factor of 0.01 and a width of 500 a point
                // at x = 0 lands on 95. Its point 0 continues the upper edge and its point 4
                // starts the lower one, the reverse of the left head's order.
                const double x = r + s * (q.x - big);
                int32_t y = Round(t + s * q.y);
                if (i == 0) {
                    y = Sat(int64_t{ry0} - k);
                } else if (i == 4) {
                    y = ry0;
                }
                pts.push_back(mypoint(Round(x), y));
            }
        }
        pts.push_back(pts.front());
    } else {
        const ceqn_glyph& head = Head(eq, true);
        const double s = Scale(eq, node, head.value);
        const uint32_t n = head.count;
        const double big = head.width;
        const int32_t k = Shaft(s, Point(head, n - 1).y, Point(head, 0).y);
        // The right head starts at its upper notch, so the signs are turned round: y0 is the upper
        // edge and point 4 takes the lower one, k further down.
        const double y0 = t + s * Point(head, 2).y - k * 0.5;
        const int32_t ry0 = Round(y0);
        add(r + s * (Point(head, 0).x - big), y0);
        for (uint32_t i = 1; i < n; ++i) {
            const mypoint p = Point(head, i);
            pts.push_back(mypoint(Round(r + s * (p.x - big)), i == 4 ? Sat(int64_t{ry0} + k) : Round(t + s * p.y)));
        }
        const int32_t lastY = pts.back().y;
        pts.push_back(mypoint(Round(l), lastY));
        pts.push_back(mypoint(Round(l), ry0));
        pts.push_back(pts.front());
    }
    // This must follow the whole trace, closing point included, since all the points above were
    // computed with the axes exchanged.
    if (vertical) {
        for (mypoint& p : pts) {
            std::swap(p.x, p.y);
        }
    }
    DrawFrame frame(dc, eq, node, DrawFrame::Kind::Lines, 0);
    if (forContainer) {
        frame.UsePen(1);
        dc.Polygon(pts.data(), pts.size());
    } else {
        StrokeAndFill(dc, pts.data(), pts.size());
    }
}

}  // namespace stretchy

namespace {

// A vertical arrow around a template's content: as tall as an angle bracket in the template's mode and level, and
// at least as long as its heads, so that they never overlap; as wide as the heads of its horizontal twin are high
// (the up arrow's twin is the left arrow, the down arrow's the right arrow, the up-down arrow's the left-right
// arrow), so that it is that arrow turned.
void FitVertical(ceqn* eq, ceq* node, ceq* content) {
    // The range is tested here and not through Guard because one function serves three subtypes.
    if (eq == nullptr || node == nullptr || node->kind != ceq::kStretchy || node->subtype < 26 ||
        node->subtype > 28 || node->parent == nullptr) {
        return;
    }
    int32_t h = 0;
    int32_t baseline = 0;
    if (!stretchy::FitDelimiterHeight(eq, node, content, h, baseline)) {
        return;
    }
    // The twin's box for no length: its heads' breadth and their least length.
    int64_t leastLength = 0;
    int32_t breadth = 0;
    Measure(*eq, node, 0, node->subtype + 3, leastLength, breadth);
    const int32_t least = Sat(leastLength);
    if (h < least) {
        // Half the growth goes above the baseline: a height of 20 with baseline 10 raised to 30
        // gets baseline 15. An odd difference drops its half, so 5 moves it by 2.
        baseline = Sat(int64_t{baseline} + (least - h) / 2);
        h = least;
    }
    node->box.Set(0, 0, breadth, h);
    node->ink = node->box;
    node->baseline = baseline;
}

}  // namespace

// These three pass no number, as FitVertical reads the subtype from the node. The horizontal ones
// below name their own, and a node of a different subtype is left unsized.
void cvariable_uparrow::Stretch(ceqn* eq, ceq* node, ceq* content) { FitVertical(eq, node, content); }
void cvariable_downarrow::Stretch(ceqn* eq, ceq* node, ceq* content) { FitVertical(eq, node, content); }
void cvariable_updownarrow::Stretch(ceqn* eq, ceq* node, ceq* content) { FitVertical(eq, node, content); }

void cvariable_leftarrow::Stretch(ceqn* eq, ceq* node, uint32_t length) { Fit(eq, node, length, 29); }
void cvariable_rightarrow::Stretch(ceqn* eq, ceq* node, uint32_t length) { Fit(eq, node, length, 30); }
void cvariable_leftrightarrow::Stretch(ceqn* eq, ceq* node, uint32_t length) { Fit(eq, node, length, 31); }

// The editor is handed on as the equation. Null pointers for the canvas, context or editor draw
// nothing, while a null node is turned away inside DrawArrow.
#define QX_ARROW_DRAW(cls)                                                                          \
    void cls::Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const {          \
        if (dc != nullptr && context != nullptr && editor != nullptr) {                             \
            stretchy::DrawArrow(*dc, *editor, node, context->IsDrawingForOle());                    \
        }                                                                                           \
    }

QX_ARROW_DRAW(cvariable_uparrow)
QX_ARROW_DRAW(cvariable_downarrow)
QX_ARROW_DRAW(cvariable_updownarrow)
QX_ARROW_DRAW(cvariable_leftarrow)
QX_ARROW_DRAW(cvariable_rightarrow)
QX_ARROW_DRAW(cvariable_leftrightarrow)

#undef QX_ARROW_DRAW

namespace {

void FitHarpoon(ceqn* eq, ceq* node, uint32_t length, uint32_t subtype) {
    if (!Guard(eq, node, subtype)) {
        return;
    }
    const int64_t len = Length(length);
    const bool leftScale = subtype == 51 || subtype == 52;
    const ceqn_glyph& scaleHead = Head(*eq, !leftScale);
    const ceqn_glyph& sizeHead = Head(*eq, subtype != 51);
    const double s = Scale(*eq, node, scaleHead.value);
    const double ht = sizeHead.height;
    const double pk = sizeHead.width;
    int32_t h = 0;
    int64_t w = 0;
    // Two full arrows lie one above the other, so the height is two heads, cut off and not
    // rounded: 7.2 gives 7. The width is the wanted length or one head, whichever is larger.
    if (subtype >= 45 && subtype <= 47) {
        const double hf = 2.0 * s * ht;
        const double want = static_cast<double>(len > 1 ? len : 1);
        h = Trunc(hf > 1.0 ? hf : 1.0);
        w = Trunc(want > s * pk ? want : s * pk);
    } else {
        // With a scaled head height of 8 the double harpoons (48-50) take 12 and the single ones
        // (51-54), which have half a head, take 4.
        h = std::max<int32_t>(1, Round(s * ht * (subtype <= 50 ? 1.5 : 0.5)));
        const int64_t p0 = std::max<int32_t>(1, Round(s * pk));
        w = len > p0 ? len : p0;
    }
    node->box.Set(0, 0, Sat(w), h);
    node->ink = node->box;
    node->baseline = subtype == 52 ? Round(static_cast<double>(h) * 0.5) : h / 2;
}

}  // namespace

namespace stretchy {

void DrawHarpoon(Canvas& dc, ceqn& eq, const ceq* node, bool forContainer) {
    if (node == nullptr || node->subtype < 45 || node->subtype > 54) {
        return;
    }
    const uint32_t st = node->subtype;
    const double l = node->box.left, r = node->box.right, b = node->box.bottom;
    double t = node->box.top;
    // Each row is one outline and add writes to the last. The single harpoons fill one row; the
    // pairs open a second for the lower symbol.
    std::vector<std::vector<mypoint>> rows(1);
    auto add = [&rows](double x, double y) { rows.back().push_back(mypoint(Round(x), Round(y))); };
    const ceqn_glyph& left = Head(eq, false);
    const ceqn_glyph& right = Head(eq, true);
    const double pr = right.width;
    if (st >= 51) {
        const ceqn_glyph& head = st == 51 || st == 52 ? left : right;
        const double s = Scale(eq, node, (st == 51 ? left : right).value);
        const mypoint p[5] = {Point(head, 0), Point(head, 1), Point(head, 2), Point(head, 3), Point(head, 4)};
        // Left heads begin at the lower notch and right heads at the upper one, so the arguments
        // change places to keep the difference positive.
        const double k = st == 51 || st == 52 ? Shaft(s, p[0].y, p[4].y) : Shaft(s, p[4].y, p[0].y);
        switch (st) {
            case 51:
                // Only the upper half of the head is used. Point 2 sits on the bottom edge of the
                // box and the shaft lies between b - k and b.
                add(l + s * p[2].x, b);
                add(l + s * p[3].x, t + s * p[3].y);
                add(l + s * p[4].x, b - k);
                add(r, b - k);
                add(r, b);
                add(l + s * p[2].x, b);
                break;
            case 52:
                if (forContainer) {
                    t += 1.0;
                }
                add(l + s * p[0].x, t + k);
                // The lower half is measured from the y of point 2, which puts the straight side
                // on the top edge. With y values of 500 and 300 and a factor of 0.01 this point
                // lies 2 below it.
                add(l + s * p[1].x, t + s * (p[1].y - p[2].y));
                add(l + s * p[2].x, t);
                add(r, t);
                add(r, t + k);
                break;
            case 53:
                add(r + s * (p[0].x - pr), b - k);
                add(r + s * (p[1].x - pr), t + s * p[1].y);
                add(r + s * (p[2].x - pr), b);
                add(l, b);
                add(l, b - k);
                break;
            default:
                add(r, t);
                add(r + s * (p[3].x - pr), t + s * (p[3].y - p[2].y));
                add(r + s * (p[4].x - pr), t + k);
                add(l, t + k);
                add(l, t);
                break;
        }
    } else {
        const double u = Scale(eq, node, right.value);
        const double k = Shaft(u, Point(right, right.count - 1).y, Point(right, 0).y);
        // 45 and 48 shorten the upper symbol, 46 and 49 the lower one; 47 and 50 leave both at
        // full length.
        const bool shortUpper = st == 45 || st == 48;
        const bool shortLower = st == 46 || st == 49;
        const double du = 1.25 * u * right.width;
        const double dl = 1.25 * u * left.width;
        // The short symbol gives up one head width at its head end (0.8 x 1.25) and one and a half
        // at its tail (1.2 x 1.25). For a scaled head width of 8 that is 8 and 12.
        const double rt = shortUpper ? r - 0.8 * du : r;
        const double lt = shortUpper ? l + 1.2 * du : l;
        const double lb = shortLower ? l + 0.8 * dl : l;
        const double rb = shortLower ? r - 1.2 * dl : r;
        const mypoint q0 = Point(right, 0);
        const mypoint p0 = Point(left, 0);
        if (st <= 47) {
            for (uint32_t i = 0; i < right.count; ++i) {
                const mypoint q = Point(right, i);
                add(rt + u * (q.x - pr), i == 4 ? t + u * q0.y + k : t + u * q.y);
            }
            add(lt, t + u * q0.y + k);
            add(lt, t + u * q0.y);
            rows.emplace_back();
            // The top of the lower head, set so that the head ends at the bottom of the box. It is
            // rounded before use, so all the lower arrow's points start from the same whole
            // number.
            const double yb = Round(b - u * left.height);
            for (uint32_t i = 0; i < left.count; ++i) {
                const mypoint p = Point(left, i);
                add(lb + u * p.x, i == 4 ? yb + u * p0.y - k : yb + u * p.y);
            }
            add(rb, yb + u * p0.y - k);
            add(rb, yb + u * p0.y);
        } else {
            const mypoint q1 = Point(right, 1), q2 = Point(right, 2);
            const double yt = t + u * q2.y;
            // The upper harpoon keeps the upper half of the right head: along the straight lower
            // edge to the tail, up by k, back to point 0 and out to point 1.
            add(rt + u * (q2.x - pr), yt);
            add(lt, yt);
            add(lt, yt - k);
            add(rt + u * (q0.x - pr), yt - k);
            add(rt + u * (q1.x - pr), t + u * q1.y);
            rows.emplace_back();
            const mypoint p1 = Point(left, 1), p2 = Point(left, 2);
            // Chosen so that point 1 of the left head falls on the bottom edge of the box. For 49
            // and 50 the rounding may move it by a fraction of a unit.
            double yb = b - u * p1.y;
            if (st != 48) {
                yb = Round(yb);
            }
            add(lb + u * p0.x, yb + u * p0.y);
            add(lb + u * p1.x, yb + u * p1.y);
            // Takes its y from point 0 less k, not from point 2, so it is level with the shaft's
            // upper edge and that side of the harpoon stays straight.
            add(lb + u * p2.x, yb + u * p0.y - k);
            add(rb, yb + u * p0.y - k);
            add(rb, yb + u * p0.y);
        }
    }
    DrawFrame frame(dc, eq, node, DrawFrame::Kind::Lines, 0);
    if (forContainer) {
        frame.UsePen(1);
    }
    // The rows are drawn one by one, so no line joins the upper symbol to the lower.
    for (const auto& row : rows) {
        if (forContainer) {
            dc.Polygon(row.data(), row.size());
        } else {
            StrokeAndFill(dc, row.data(), row.size());
        }
    }
}

}  // namespace stretchy

// The number binds only Stretch, which refuses a node of another subtype; Draw follows the node's
// own subtype.
#define QX_HARPOON(cls, number)                                                                     \
    void cls::Stretch(ceqn* eq, ceq* node, uint32_t length) { FitHarpoon(eq, node, length, number); } \
    void cls::Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const {          \
        if (dc != nullptr && context != nullptr && editor != nullptr) {                             \
            stretchy::DrawHarpoon(*dc, *editor, node, context->IsDrawingForOle());                  \
        }                                                                                           \
    }

// The numbers must agree with the ranges FitHarpoon and DrawHarpoon branch on: 45-47 pairs of
// arrows, 48-50 pairs of harpoons, 51-54 single harpoons.
QX_HARPOON(cvariable_sright_lleft_arrows, 45)
QX_HARPOON(cvariable_lright_sleft_arrows, 46)
QX_HARPOON(cvariable_lright_lleft_arrows, 47)
QX_HARPOON(cvariable_sright_lleft_harpoons, 48)
QX_HARPOON(cvariable_lright_sleft_harpoons, 49)
QX_HARPOON(cvariable_lright_lleft_harpoons, 50)
QX_HARPOON(cvariable_left_harpoon_up, 51)
QX_HARPOON(cvariable_left_harpoon_down, 52)
QX_HARPOON(cvariable_right_harpoon_up, 53)
QX_HARPOON(cvariable_right_harpoon_down, 54)

#undef QX_HARPOON
