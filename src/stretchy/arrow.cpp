// Stretchy arrows: sizes from the equation's two arrowhead records, and one outline of head and shaft.
//
// A head record comes from settings text and is used only when it can be: a scale of at least 1 and at least five
// points, as many as its count says. Any other record is replaced by the factory head, so no division by zero and
// no read past the point list can happen. Every class scales its heads by the template's zoomed point size, so an
// arrow in a script is as much smaller as its text. Lengths are summed in double and rounded once, saturating; a
// length beyond the 32-bit signed range counts as no length, which gives the head's own length.
#include <cmath>
#include <cstdint>
#include <vector>

#include "editing/ceqn_editor.h"
#include "elements/ceqn_draw.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/glyph.h"
#include "stretchy/arrow.h"
#include "stretchy/stretch_common.h"

namespace {

using stretchy::Round;
using stretchy::Sat;
using stretchy::Trunc;

const ceqn_glyph& FactoryHead(bool right) {
    static const ceqn_glyph left = [] {
        ceqn_glyph g;
        g.SetLeftArrow(80, 120, 80, 14, 33);
        return g;
    }();
    static const ceqn_glyph rightHead = [] {
        ceqn_glyph g;
        g.SetRightArrow(80, 120, 80, 14, 33);
        return g;
    }();
    return right ? rightHead : left;
}

bool Usable(const ceqn_glyph& head) {
    return head.value >= 1 && head.count >= 5 && head.count == head.points.GetCount();
}

const ceqn_glyph& Head(const ceqn& eq, bool right) {
    const ceqn_glyph& h = right ? eq.rightArrow : eq.leftArrow;
    return Usable(h) ? h : FactoryHead(right);
}

double FullSize(const ceqn& eq) {
    const double f = eq.GetFullSizePoints();
    return std::isfinite(f) && f >= 1.0 ? f : 12.0;
}

// The template's point size at the zoom.
double ZoomedSize(ceqn& eq, const ceq* node) { return stretchy::TemplatePoints(eq, node) * stretchy::ZoomFactor(eq); }

double Scale(ceqn& eq, const ceq* node, uint32_t realSizeScale) {
    return ZoomedSize(eq, node) / (static_cast<double>(realSizeScale) * FullSize(eq));
}

bool Guard(const ceqn* eq, const ceq* node, uint32_t subtype) {
    return eq != nullptr && node != nullptr && node->kind == ceq::kStretchy && node->subtype == subtype &&
           node->parent != nullptr;
}

int64_t Length(uint32_t length) { return length > 0x7FFFFFFFu ? 0 : static_cast<int64_t>(length); }

void SetBox(ceq* node, int64_t w, int32_t h) {
    node->box.Set(0, 0, Sat(w), h);
    node->ink = node->box;
    node->baseline = Round(static_cast<double>(h) * 0.5);
}

int32_t AtLeastOne(int32_t v) { return v < 1 ? 1 : v; }

mypoint Point(const ceqn_glyph& head, uint32_t i) {
    mypoint p;
    head.GetPoint(i, &p);
    return p;
}

// The shaft's extra thickness from the y of the two notches.
int32_t Shaft(double s, int32_t lowerY, int32_t upperY) {
    const int32_t k = Round(s * (static_cast<double>(lowerY) - upperY)) - 1;
    return k < 0 ? 0 : k;
}

void Fit(ceqn* eq, ceq* node, uint32_t length, uint32_t subtype) {
    if (!Guard(eq, node, subtype)) {
        return;
    }
    const int64_t len = Length(length);
    if (subtype == 31) {
        const ceqn_glyph& l = Head(*eq, false);
        const ceqn_glyph& r = Head(*eq, true);
        const double s = Scale(*eq, node, l.value > r.value ? l.value : r.value);
        const int32_t h = AtLeastOne(Round(s * l.height));
        const int64_t q = Round(s * (static_cast<double>(l.width) + r.width));
        const int64_t want = len > 1 ? len : 1;
        SetBox(node, want > q ? want : q, h);
        return;
    }
    const ceqn_glyph& head = Head(*eq, subtype == 30);
    const double s = Scale(*eq, node, head.value);
    const int32_t h = AtLeastOne(Round(s * head.height));
    const int64_t p0 = AtLeastOne(Round(s * head.width));
    SetBox(node, len > p0 ? len : p0, h);
}

}  // namespace

namespace stretchy {

void DrawArrow(Canvas& dc, ceqn& eq, const ceq* node, bool forContainer) {
    if (node == nullptr || node->subtype < 29 || node->subtype > 31) {
        return;
    }
    const double l = node->box.left, t = node->box.top, r = node->box.right;
    std::vector<mypoint> pts;
    auto add = [&pts](double x, double y) { pts.push_back(mypoint(Round(x), Round(y))); };
    if (node->subtype == 29 || node->subtype == 31) {
        const ceqn_glyph& head = Head(eq, false);
        const ceqn_glyph& other = Head(eq, true);
        const double s = node->subtype == 29 ? Scale(eq, node, head.value) : Scale(eq, node, other.value);
        const uint32_t n = head.count;
        const int32_t k = node->subtype == 29 ? Shaft(s, Point(head, 0).y, Point(head, n - 1).y)
                                              : Shaft(s, Point(other, other.count - 1).y, Point(other, 0).y);
        const double y0 = t + s * Point(head, 2).y + k * 0.5;
        const int32_t ry0 = Round(y0);
        add(l + s * Point(head, 0).x, y0);
        for (uint32_t i = 1; i < n; ++i) {
            const mypoint p = Point(head, i);
            const double x = l + s * p.x;
            pts.push_back(mypoint(forContainer ? Trunc(x) : Round(x), i == 4 ? Sat(int64_t{ry0} - k) : Round(t + s * p.y)));
        }
        if (node->subtype == 29) {
            const int32_t lastY = pts.back().y;
            pts.push_back(mypoint(Round(r), lastY));
            pts.push_back(mypoint(Round(r), ry0));
        } else {
            const double big = other.width;
            for (uint32_t i = 0; i < other.count; ++i) {
                const mypoint q = Point(other, i);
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
    DrawFrame frame(dc, eq, node, DrawFrame::Kind::Lines, 0);
    if (forContainer) {
        frame.UsePen(1);
        dc.Polygon(pts.data(), pts.size());
    } else {
        StrokeAndFill(dc, pts.data(), pts.size());
    }
}

}  // namespace stretchy

void cvariable_leftarrow::Stretch(ceqn* eq, ceq* node, uint32_t length) { Fit(eq, node, length, 29); }
void cvariable_rightarrow::Stretch(ceqn* eq, ceq* node, uint32_t length) { Fit(eq, node, length, 30); }
void cvariable_leftrightarrow::Stretch(ceqn* eq, ceq* node, uint32_t length) { Fit(eq, node, length, 31); }

#define QX_ARROW_DRAW(cls)                                                                          \
    void cls::Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const {          \
        if (dc != nullptr && context != nullptr && editor != nullptr) {                             \
            stretchy::DrawArrow(*dc, *editor, node, context->IsDrawingForOle());                    \
        }                                                                                           \
    }

QX_ARROW_DRAW(cvariable_leftarrow)
QX_ARROW_DRAW(cvariable_rightarrow)
QX_ARROW_DRAW(cvariable_leftrightarrow)

#undef QX_ARROW_DRAW
