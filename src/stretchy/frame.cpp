// Sizing the frame of a framed box around its content, by frame style. Sums are taken in double and converted
// once, saturating, so spacing values of any size give a finite box.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/info.h"
#include "editing/ceqn_editor.h"
#include "elements/ceqn_draw.h"
#include "stretchy/frame.h"
#include "stretchy/stretch_common.h"

namespace {

using stretchy::Round;
using stretchy::Sat;
using stretchy::Trunc;

enum class Group { Rectangle, Circle, Ellipse, Corner, Slanted, UprightTriangle, SidewaysTriangle, Pentagon, Hexagon,
                   Octagon };

Group GroupOf(uint32_t style) {
    switch (style) {
        case 7: return Group::Circle;
        case 8: return Group::Ellipse;
        case 9: case 10: case 11: case 12: case 13: case 14: case 15: case 18: case 19: case 22: case 23:
            return Group::Corner;
        case 24: case 25: case 26: case 27: case 28: case 31: case 32: case 33: case 34:
            return Group::Slanted;
        case 16: case 20: return Group::UprightTriangle;
        case 17: case 21: return Group::SidewaysTriangle;
        case 29: case 36: return Group::Pentagon;
        case 30: return Group::Hexagon;
        case 35: return Group::Octagon;
        default: return Group::Rectangle;
    }
}

// Line thicknesses: nothing at or below 0, at least one pixel above it.
double Limit(double t) {
    if (!(t > 0.0)) {
        return 0.0;
    }
    return t <= 1.0 ? 1.0 : t;
}

void MoveRight(myrect& r, int64_t dx) { stretchy::OffsetSat(r, dx, 0); }

}  // namespace

int32_t cvariable_box::PolygonExtent(int32_t r, double start, int32_t n) {
    if (n < 1) {
        return 0;
    }
    const double step = 6.2831853071796 / n;
    double angle = start;
    int64_t lo = 0;
    int64_t hi = 0;
    for (int32_t k = 1; k <= n; ++k) {
        angle += step;
        const float c = static_cast<float>(std::cos(angle));
        const int64_t x = Round(static_cast<double>(r) * c);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    return Sat(hi - lo);
}

void cvariable_box::Stretch(ceqn* eq, ceq* node, ceq* content) {
    if (eq == nullptr || node == nullptr || node->parent == nullptr || content == nullptr) {
        return;
    }
    const double p = stretchy::TemplatePoints(*eq, node);
    auto sp = [&](uint32_t index) { return stretchy::ZoomedSpacing(*eq, index, p); };
    const double hm = sp(41), dm = sp(42), g = sp(43), gm = sp(44), gk = sp(139), gc = sp(136);
    const double t = Limit(sp(45));
    const double tc = Limit(sp(135));
    uint32_t style = 0;
    const ceq_info* info = ceq::GetInfo(node);
    if (info != nullptr && info->IsKindOf(cinfo_boxstyle::kClassName)) {
        style = static_cast<const cinfo_boxstyle*>(info)->style;
    }
    const double wc = static_cast<double>(static_cast<int64_t>(content->box.right) - content->box.left);
    const double a = static_cast<double>(static_cast<int64_t>(content->baseline) - content->ink.top);
    const double d = static_cast<double>(static_cast<int64_t>(content->ink.bottom) - content->baseline);

    const Group group = GroupOf(style);
    int32_t param = Round(t);
    int32_t b = Round(std::max(hm, a + gm) + t);
    int32_t h = Round(static_cast<double>(b) + std::max(dm, d + gm) + t);
    int32_t w = 0;
    int64_t contentShift = 0;
    bool centred = false;
    switch (group) {
        case Group::Rectangle:
            w = Round(wc + (t + g) + g + t);
            contentShift = Round(t + g);
            break;
        case Group::Circle:
        case Group::Ellipse:
            b = Round(std::max(hm, a + gc) + tc);
            h = Round(static_cast<double>(b) + std::max(dm, d + gc) + tc);
            param = Round(tc);
            if (group == Group::Circle) {
                w = h;
                centred = true;
            } else {
                w = Round(wc + (gk + tc) + gk + tc);
                contentShift = Round(gk + tc);
            }
            break;
        case Group::Corner:
            w = Round(wc + (gk + t) + gk + t);
            b = Trunc(std::max(hm, a + gm) + t);
            h = Round(static_cast<double>(b) + std::max(dm, d + gm + t));
            contentShift = Round(gk + t);
            break;
        case Group::Slanted:
            w = Round(wc + (gk + t) + gk + t);
            contentShift = Round(gk + t);
            break;
        case Group::UprightTriangle:
            w = Round(2.0 * h / 1.73205);
            centred = true;
            break;
        case Group::SidewaysTriangle:
            w = Round(h * 1.73205 * 0.5);
            centred = true;
            break;
        case Group::Pentagon: {
            const double s = std::sin(0.31415926535898);
            const int32_t r5 = Trunc(static_cast<double>(h / 2) + h * s * s * 0.5);
            w = Trunc(PolygonExtent(r5, -1.5707963267949, 5) + t);
            centred = true;
            break;
        }
        case Group::Hexagon:
            w = Trunc(PolygonExtent(h / 2, 1.5707963267949, 6) + t);
            centred = true;
            break;
        case Group::Octagon:
            w = std::max(Round(wc + 2.0 * t + 2.0 * g), h);
            centred = true;
            break;
    }
    node->param = static_cast<uint32_t>(param < 0 ? 0 : param);
    node->box.Set(0, 0, w, h);
    node->baseline = b;
    if (centred) {
        const int64_t cw = static_cast<int64_t>(content->box.right) - content->box.left;
        const int64_t diff = cw - w;
        if (diff > 0) {
            MoveRight(node->box, group == Group::Circle ? Round(diff * 0.5) : diff / 2);
        } else {
            MoveRight(content->box, group == Group::Circle ? Round(-diff * 0.5) : -diff / 2);
        }
    } else {
        MoveRight(content->box, contentShift);
    }
    node->ink = node->box;
}

namespace {

void FillSide(Canvas& dc, int64_t l, int64_t t, int64_t r, int64_t b) {
    CanvasPath path;
    path.MoveTo(static_cast<double>(l), static_cast<double>(t));
    path.LineTo(static_cast<double>(r), static_cast<double>(t));
    path.LineTo(static_cast<double>(r), static_cast<double>(b));
    path.LineTo(static_cast<double>(l), static_cast<double>(b));
    path.Close();
    dc.FillPath(path);
}

void Line(Canvas& dc, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    dc.MoveTo(Sat(x0), Sat(y0));
    dc.LineTo(Sat(x1), Sat(y1));
}

}  // namespace

void cvariable_box::Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const {
    if (dc == nullptr || context == nullptr || editor == nullptr || node == nullptr || node->param < 1) {
        return;
    }
    const int64_t t = node->param > 0x7FFFFFFFu ? 0x7FFFFFFF : node->param;
    uint32_t style = 0;
    const ceq_info* info = ceq::GetInfo(node);
    if (info != nullptr && info->IsKindOf(cinfo_boxstyle::kClassName)) {
        style = static_cast<const cinfo_boxstyle*>(info)->style;
    }
    const bool forContainer = context->IsDrawingForOle();
    const int64_t l = node->box.left, top = node->box.top, r = node->box.right, b = node->box.bottom;
    stretchy::DrawFrame frame(*dc, *editor, node, stretchy::DrawFrame::Kind::Lines,
                              forContainer ? static_cast<int32_t>(t) : 0);
    if (style <= 6) {
        static constexpr uint8_t kSides[7] = {0xF, 0x3, 0x6, 0x9, 0xC, 0xA, 0x5};  // bits: left, top, right, bottom
        const uint8_t sides = kSides[style];
        if (forContainer) {
            if (sides & 1) Line(*dc, l + 1, top + 1, l + 1, b - 1);
            if (sides & 2) Line(*dc, l + 1, top + 1, r - 1, top + 1);
            if (sides & 4) Line(*dc, r - 1, top + 1, r - 1, b - 1);
            if (sides & 8) Line(*dc, l + 1, b - 1, r - 1, b - 1);
        } else {
            if (sides & 1) FillSide(*dc, l, top, l + t, b);
            if (sides & 2) FillSide(*dc, l, top, r, top + t);
            if (sides & 4) FillSide(*dc, r - t, top, r, b);
            if (sides & 8) FillSide(*dc, l, b - t, r, b);
        }
        return;
    }
    if (style > 15) {
        dc->SelectBrush(CanvasBrush::Hollow());
        dc->SelectPen(CanvasPen::Solid(CanvasRgb(255, 0, 0), static_cast<int32_t>(t)));
        const mypoint box[5] = {{Sat(l), Sat(top)}, {Sat(l), Sat(b - t)}, {Sat(r - t), Sat(b - t)},
                                {Sat(r - t), Sat(top)}, {Sat(l), Sat(top)}};
        dc->Polyline(box, 5);
        Line(*dc, l, b - t, r - t, top);
        return;
    }
    // Outlines of styles 7, 8 and 12 to 15 on the inner rectangle; 9 to 11 need rounded corners and are not drawn.
    dc->SelectBrush(CanvasBrush::Hollow());
    frame.UsePen(static_cast<int32_t>(t));
    const int64_t half = Round(static_cast<double>(t) * 0.5);
    const int64_t x0 = l + half, y0 = top + half, x1 = r - t, y1 = b - t;
    if (style == 7 || style == 8) {
        dc->Ellipse(myrect(Sat(x0), Sat(y0), Sat(x1), Sat(y1)));
    }
}
