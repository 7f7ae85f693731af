// Sizing the frame of a framed box around its content, by frame style. Sums are taken in double and converted
// once, saturating, so spacing values of any size give a finite box.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/ceq.h"
#include "model/ceqn.h"
#include "foundation/helpers.h"
#include "model/color_table.h"
#include "model/info.h"
#include "editing/ceqn_editor.h"
#include "elements/ceqn_draw.h"
#include "stretchy/frame.h"
#include "stretchy/frame_shapes.h"
#include "stretchy/stretch_common.h"

namespace {

using stretchy::FillRectPath;
using stretchy::Round;
using stretchy::Sat;
using stretchy::SatLine;
using stretchy::Trunc;

// DrawFill paints only nodes of the stretchy kind that carry this subtype, and leaves other nodes
// untouched.
constexpr uint32_t kFrameSubtype = 38;

// Styles in one group share a sizing rule in Stretch. Draw and DrawFill do not use these groups;
// they branch on the style number itself.
enum class Group { Rectangle, Circle, Ellipse, Corner, Slanted, UprightTriangle, SidewaysTriangle, Pentagon, Hexagon,
                   Octagon };

// Styles 0 to 6, and numbers above 36, fall through to Rectangle, so an unknown style still gets a
// usable box.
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
    // The negated comparison also sends NaN to 0, which a plain t <= 0 would let through.
    if (!(t > 0.0)) {
        return 0.0;
    }
    return t <= 1.0 ? 1.0 : t;
}

// Shifts the box only sideways; callers rely on the baseline staying valid after the move.
void MoveRight(myrect& r, int64_t dx) { stretchy::OffsetSat(r, dx, 0); }

}  // namespace

// Walks the n vertices of a regular polygon of circumradius r and returns the spread of their
// rounded x positions. With r = 100, start = pi/2 and n = 6 the vertices reach -87 and 87, giving
// 174. Fewer than one vertex gives 0.
int32_t cvariable_box::PolygonExtent(int32_t r, double start, int32_t n) {
    if (n < 1) {
        return 0;
    }
    const double step = 6.2831853071796 / n;
    double angle = start;
    // Both limits start at the centre, so the result spans at least from x = 0 to the farthest
    // vertex.
    int64_t lo = 0;
    int64_t hi = 0;
    for (int32_t k = 1; k <= n; ++k) {
        angle += step;
        // The cosine is narrowed to float before scaling; dropping the cast can move a rounded
        // vertex, and so the frame width, by a pixel.
        const float c = static_cast<float>(std::cos(angle));
        const int64_t x = Round(static_cast<double>(r) * c);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    return Sat(hi - lo);
}

// Sets the node's thickness, box, baseline and ink from the laid-out content, then lines the two
// up horizontally. Draw and DrawFill later read the stored param and box, so this has to run
// before them. A null argument or a node without a parent leaves everything unchanged.
void cvariable_box::Stretch(ceqn* eq, ceq* node, ceq* content) {
    if (eq == nullptr || node == nullptr || node->parent == nullptr || content == nullptr) {
        return;
    }
    const double p = stretchy::TemplatePoints(*eq, node);
    auto sp = [&](uint32_t index) { return stretchy::ZoomedSpacing(*eq, index, p); };
    // By their use below, hm and dm are the least height above and depth below the baseline, gm
    // and gc the gaps over and under the ink, and g and gk the gaps at the sides.
    const double hm = sp(41), dm = sp(42), g = sp(43), gm = sp(44), gk = sp(139), gc = sp(136);
    const double t = Limit(sp(45));
    // Circles and ellipses take this thickness in place of t.
    const double tc = Limit(sp(135));
    uint32_t style = 0;
    // Without a box style record the style stays 0, which is sized as a rectangle.
    const ceq_info* info = ceq::GetInfo(node);
    if (info != nullptr && info->IsKindOf(cinfo_boxstyle::kClassName)) {
        style = static_cast<const cinfo_boxstyle*>(info)->style;
    }
    // Width comes from the content's box, but height and depth come from its ink measured from the
    // baseline. Widening to 64 bits first keeps the subtractions from overflowing.
    const double wc = static_cast<double>(static_cast<int64_t>(content->box.right) - content->box.left);
    const double a = static_cast<double>(static_cast<int64_t>(content->baseline) - content->ink.top);
    const double d = static_cast<double>(static_cast<int64_t>(content->ink.bottom) - content->baseline);

    const Group group = GroupOf(style);
    int32_t param = Round(t);
    // With hm = 10, a = 14, gm = 3 and t = 1 the baseline lies at max(10, 17) + 1 = 18. The height
    // continues from that rounded value: with dm = 4 and d = 5 it is 18 + max(4, 8) + 1 = 27.
    int32_t b = Round(std::max(hm, a + gm) + t);
    int32_t h = Round(static_cast<double>(b) + std::max(dm, d + gm) + t);
    int32_t w = 0;
    int64_t contentShift = 0;
    bool centred = false;
    switch (group) {
        case Group::Rectangle:
            // Content 40 wide with t = 1 and g = 3 gives a width of 48 and moves the content 4 to
            // the right, past the left line and gap.
            w = Round(wc + (t + g) + g + t);
            contentShift = Round(t + g);
            break;
        case Group::Circle:
        case Group::Ellipse:
            // Baseline, height and param are all redone with the round shapes' own gap and
            // thickness, so the drawn line matches the space reserved for it.
            b = Round(std::max(hm, a + gc) + tc);
            h = Round(static_cast<double>(b) + std::max(dm, d + gc) + tc);
            param = Round(tc);
            if (group == Group::Circle) {
                // The height alone sets the diameter. Content wider than that does not enlarge the
                // circle; the centring step at the end deals with it.
                w = h;
                centred = true;
            } else {
                w = Round(wc + (gk + tc) + gk + tc);
                contentShift = Round(gk + tc);
            }
            break;
        case Group::Corner:
            w = Round(wc + (gk + t) + gk + t);
            // This group cuts the baseline down to a whole pixel, and its lower thickness sits
            // inside the maximum, so it adds nothing when dm is the larger term.
            b = Trunc(std::max(hm, a + gm) + t);
            h = Round(static_cast<double>(b) + std::max(dm, d + gm + t));
            contentShift = Round(gk + t);
            break;
        case Group::Slanted:
            w = Round(wc + (gk + t) + gk + t);
            contentShift = Round(gk + t);
            break;
        case Group::UprightTriangle:
            // The side of an equilateral triangle of height h is 2h / sqrt(3): a height of 52
            // gives a width of 60.
            w = Round(2.0 * h / 1.73205);
            centred = true;
            break;
        case Group::SidewaysTriangle:
            // Here h is the upright side and the width is the triangle's altitude, h * sqrt(3) /
            // 2: a height of 60 gives 52.
            w = Round(h * 1.73205 * 0.5);
            centred = true;
            break;
        case Group::Pentagon: {
            // The angle is 18 degrees, whose squared sine is about 0.0955. For h = 100 the radius
            // is 50 + 4.77, cut to 54; the vertices then span 102, and t = 1 makes the width 103.
            const double s = std::sin(0.31415926535898);
            const int32_t r5 = Trunc(static_cast<double>(h / 2) + h * s * s * 0.5);
            w = Trunc(PolygonExtent(r5, -1.5707963267949, 5) + t);
            centred = true;
            break;
        }
        case Group::Hexagon:
            // Starting at pi/2 puts vertices at the top and bottom, so the radius is half the
            // height. For h = 100 and t = 1 the span is 86 and the width 87.
            w = Trunc(PolygonExtent(h / 2, 1.5707963267949, 6) + t);
            centred = true;
            break;
        case Group::Octagon:
            // The octagon widens with its content but is never narrower than it is high.
            w = std::max(Round(wc + 2.0 * t + 2.0 * g), h);
            centred = true;
            break;
    }
    // Draw treats a param of 0 as no frame, and the field is unsigned, so a negative value must
    // not reach it.
    node->param = static_cast<uint32_t>(param < 0 ? 0 : param);
    node->box.Set(0, 0, w, h);
    node->baseline = b;
    if (centred) {
        const int64_t cw = static_cast<int64_t>(content->box.right) - content->box.left;
        // Whichever of the two is narrower moves. Content 60 wide in a frame 40 wide shifts the
        // frame right by 10; content 30 wide shifts by 5 itself. Odd differences are rounded for
        // circles and cut by integer division for the other shapes.
        const int64_t diff = cw - w;
        if (diff > 0) {
            MoveRight(node->box, group == Group::Circle ? Round(diff * 0.5) : diff / 2);
        } else {
            MoveRight(content->box, group == Group::Circle ? Round(-diff * 0.5) : -diff / 2);
        }
    } else {
        MoveRight(content->box, contentShift);
    }
    // Copied last, because the centring above may have moved the box.
    node->ink = node->box;
}

namespace {

// Repeats the lookup Stretch makes, so a node is drawn in the style it was sized for. The class
// check has to come before the cast, and a node without the record counts as style 0.
uint32_t StyleOf(const ceq* node) {
    const ceq_info* info = ceq::GetInfo(node);
    if (info != nullptr && info->IsKindOf(cinfo_boxstyle::kClassName)) {
        return static_cast<const cinfo_boxstyle*>(info)->style;
    }
    return 0;
}

int64_t Width(const myrect& r) { return static_cast<int64_t>(r.right) - r.left; }
int64_t Height(const myrect& r) { return static_cast<int64_t>(r.bottom) - r.top; }

// The horizontal and vertical corner sizes of the shaped outlines: "Corner Width" and "Corner Height" in pixels
// (at least one point at the zoom), each held to the given half width and half height.
struct Corners {
    double a;
    double b;
};

// The lower bound is applied first and the half size last, so in a tiny frame the half size wins
// and opposite corners never overlap. A spacing of 12 with a half width of 8 gives 8.
Corners CornerSizes(ceqn& eq, const ceq* node, double halfWidth, double halfHeight) {
    const double p = stretchy::TemplatePoints(eq, node);
    const double z = stretchy::ZoomFactor(eq);
    auto least = [&](uint32_t index) {
        const int32_t v = Round(stretchy::ZoomedSpacing(eq, index, p));
        return static_cast<double>(v) > z ? static_cast<double>(v) : z;
    };
    return {std::min(least(137), halfWidth), std::min(least(138), halfHeight)};
}

// The inner rectangle an outline runs on.
struct Inner {
    // Coordinates stay 64 bits wide while insets and corner sizes are added, and are held to 32
    // bits only when a point or rectangle is made.
    int64_t x0, y0, x1, y1;
    myrect Rect() const { return myrect(Sat(x0), Sat(y0), Sat(x1), Sat(y1)); }
};

// A point of wide coordinates, each held to the 32-bit range.
mypoint ClampedPoint(int64_t x, int64_t y) { return mypoint(Sat(x), Sat(y)); }

// The rectangle whose corners are cut by concave quarters of an ellipse of radii ra and rb centred on each
// corner: from the left edge rb above the lower left corner, up, round the upper left corner and on clockwise,
// each edge and the arc after it one arc-to.
void ConcaveCorners(CanvasPath& path, const Inner& in, int64_t ra, int64_t rb) {
    // The box of the whole ellipse around one corner, of which each arc uses a quarter. For an
    // inner rectangle from (0, 0) to (100, 60) with ra = 20 and rb = 10, the first arc runs from
    // (0, 10) to (20, 0).
    auto around = [&](int64_t cx, int64_t cy) { return myrect(Sat(cx - ra), Sat(cy - rb), Sat(cx + ra), Sat(cy + rb)); };
    path.MoveTo(static_cast<double>(in.x0), static_cast<double>(in.y1 - rb));
    path.ArcTo(around(in.x0, in.y0), ClampedPoint(in.x0, in.y0 + rb), ClampedPoint(in.x0 + ra, in.y0));
    path.ArcTo(around(in.x1, in.y0), ClampedPoint(in.x1 - ra, in.y0), ClampedPoint(in.x1, in.y0 + rb));
    path.ArcTo(around(in.x1, in.y1), ClampedPoint(in.x1, in.y1 - rb), ClampedPoint(in.x1 - ra, in.y1));
    path.ArcTo(around(in.x0, in.y1), ClampedPoint(in.x0 + ra, in.y1), ClampedPoint(in.x0, in.y1 - rb));
    path.Close();
}

// The closed vertex lists of the bevelled (12), notched (13), stepped (14) and square-holding (15) outlines.
void CornerPolygon(CanvasPath& path, uint32_t style, const Inner& in, const Corners& c) {
    const int64_t x0 = in.x0, y0 = in.y0, x1 = in.x1, y1 = in.y1;
    std::vector<mypoint> v;
    if (style == 12 || style == 13) {
        // These mark where the corners begin on each side: x from 0 to 100 with c.a = 20 gives 20
        // and 80.
        const int64_t xa = Trunc(static_cast<double>(x0) + c.a), xb = Trunc(static_cast<double>(x1) - c.a);
        const int64_t ya = Trunc(static_cast<double>(y0) + c.b), yb = Trunc(static_cast<double>(y1) - c.b);
        if (style == 12) {
            v = {ClampedPoint(xa, y0), ClampedPoint(xb, y0), ClampedPoint(x1, ya), ClampedPoint(x1, yb), ClampedPoint(xb, y1), ClampedPoint(xa, y1), ClampedPoint(x0, yb), ClampedPoint(x0, ya),
                 ClampedPoint(xa, y0)};
        } else {
            v = {ClampedPoint(xa, y0), ClampedPoint(xb, y0), ClampedPoint(xb, ya), ClampedPoint(x1, ya), ClampedPoint(x1, yb), ClampedPoint(xb, yb), ClampedPoint(xb, y1),
                 ClampedPoint(xa, y1), ClampedPoint(xa, yb), ClampedPoint(x0, yb), ClampedPoint(x0, ya), ClampedPoint(xa, ya), ClampedPoint(xa, y0)};
        }
    } else {
        // Half sizes are rounded once and then doubled, so both steps of a corner are equal. A
        // corner size of 6.6 becomes two steps of 3, 6 in all.
        const int64_t ca = Round(0.5 * c.a), cb = Round(0.5 * c.b);
        if (style == 14) {
            v = {ClampedPoint(x0 + 2 * ca, y0),      ClampedPoint(x1 - 2 * ca, y0),      ClampedPoint(x1 - 2 * ca, y0 + cb), ClampedPoint(x1 - ca, y0 + cb),
                 ClampedPoint(x1 - ca, y0 + 2 * cb), ClampedPoint(x1, y0 + 2 * cb),      ClampedPoint(x1, y1 - 2 * cb),      ClampedPoint(x1 - ca, y1 - 2 * cb),
                 ClampedPoint(x1 - ca, y1 - cb),     ClampedPoint(x1 - 2 * ca, y1 - cb), ClampedPoint(x1 - 2 * ca, y1),      ClampedPoint(x0 + 2 * ca, y1),
                 ClampedPoint(x0 + 2 * ca, y1 - cb), ClampedPoint(x0 + ca, y1 - cb),     ClampedPoint(x0 + ca, y1 - 2 * cb), ClampedPoint(x0, y1 - 2 * cb),
                 ClampedPoint(x0, y0 + 2 * cb),      ClampedPoint(x0 + ca, y0 + 2 * cb), ClampedPoint(x0 + ca, y0 + cb),     ClampedPoint(x0 + 2 * ca, y0 + cb),
                 ClampedPoint(x0 + 2 * ca, y0)};
        } else {
            // Vertex order matters here: at each corner the line runs out to the frame's corner
            // and back, crossing itself one step in from both edges, which closes off the small
            // square.
            v = {ClampedPoint(x0 + 2 * ca, y0),      ClampedPoint(x1 - 2 * ca, y0),  ClampedPoint(x1 - 2 * ca, y0 + cb), ClampedPoint(x1, y0 + cb),
                 ClampedPoint(x1, y0),               ClampedPoint(x1 - ca, y0),      ClampedPoint(x1 - ca, y0 + 2 * cb), ClampedPoint(x1, y0 + 2 * cb),
                 ClampedPoint(x1, y1 - 2 * cb),      ClampedPoint(x1 - ca, y1 - 2 * cb), ClampedPoint(x1 - ca, y1),      ClampedPoint(x1, y1),
                 ClampedPoint(x1, y1 - cb),          ClampedPoint(x1 - 2 * ca, y1 - cb), ClampedPoint(x1 - 2 * ca, y1),  ClampedPoint(x0 + 2 * ca, y1),
                 ClampedPoint(x0 + 2 * ca, y1 - cb), ClampedPoint(x0 + ca, y1 - cb), ClampedPoint(x0, y1 - cb),          ClampedPoint(x0, y1),
                 ClampedPoint(x0 + ca, y1),          ClampedPoint(x0 + ca, y1 - 2 * cb), ClampedPoint(x0, y1 - 2 * cb),  ClampedPoint(x0, y0 + 2 * cb),
                 ClampedPoint(x0 + ca, y0 + 2 * cb), ClampedPoint(x0 + ca, y0),      ClampedPoint(x0, y0),               ClampedPoint(x0, y0 + cb),
                 ClampedPoint(x0 + 2 * ca, y0 + cb), ClampedPoint(x0 + 2 * ca, y0)};
        }
    }
    path.MoveTo(v[0].x, v[0].y);
    for (size_t i = 1; i < v.size(); ++i) {
        path.LineTo(v[i].x, v[i].y);
    }
}

// The corner ellipse of the rounded rectangle (10): twice the corner sizes, at most the frame's own size.
int32_t RoundedCorner(double twice, int64_t side) { return Trunc(std::min(2.0 * twice, static_cast<double>(side))); }

// The triangles, diamond, parallelograms, trapezoids, hexagons, polygons and star of styles 16 to 36: the outline
// the exports draw, at the screen's scale. False for any other style.
bool ShapedOutline(ceqn& eq, const ceq* sizeNode, const myrect& rect, int64_t t, uint32_t style, bool fill,
                   CanvasPath& path) {
    if (style < 16 || style > 36) {
        return false;
    }
    epsf_point p[kEpsfMaxFramePoints];
    const int32_t n = epsf_frame_points(style, epsf_frame_inputs_of(&eq, sizeNode, rect, static_cast<int32_t>(t)),
                                        fill, p);
    // Fewer than two points make no outline. Draw then falls back to its red box, while DrawFill
    // paints nothing.
    if (n < 2) {
        return false;
    }
    // The points arrive in the export's finer units and are scaled back to canvas units.
    constexpr double kUnits = 1.0 / kEpsfPointsPerUnit;
    path.MoveTo(p[0].x * kUnits, p[0].y * kUnits);
    for (int32_t i = 1; i < n; ++i) {
        path.LineTo(p[i].x * kUnits, p[i].y * kUnits);
    }
    path.Close();
    return true;
}

}  // namespace

// Draws the frame's lines from the box and param left by Stretch, using the node's box as it
// stands, without adding a template offset. A param of 0 draws nothing.
void cvariable_box::Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const {
    if (dc == nullptr || context == nullptr || editor == nullptr || node == nullptr || node->param < 1) {
        return;
    }
    // Capped so that the casts to a signed 32-bit pen width below cannot turn negative.
    const int64_t t = node->param > 0x7FFFFFFFu ? 0x7FFFFFFF : node->param;
    const uint32_t style = StyleOf(node);
    const bool forContainer = context->IsDrawingForOle();
    const int64_t l = node->box.left, top = node->box.top, r = node->box.right, b = node->box.bottom;
    // The thickness is handed over here only for a container, where the sides are stroked as
    // lines. On the screen they are filled strips, and the other styles set their own pen later.
    stretchy::DrawFrame frame(*dc, *editor, node, stretchy::DrawFrame::Kind::Lines,
                              forContainer ? static_cast<int32_t>(t) : 0);
    if (style <= 6) {
        // Indexed by style, which the test above keeps within 0 to 6. Style 3 holds 0x9, bits 1
        // and 8, so it draws the left and bottom sides.
        static constexpr uint8_t kSides[7] = {0xF, 0x3, 0x6, 0x9, 0xC, 0xA, 0x5};  // bits: left, top, right, bottom
        const uint8_t sides = kSides[style];
        if (forContainer) {
            // Container lines run one pixel inside the box, whatever the thickness.
            if (sides & 1) SatLine(*dc, l + 1, top + 1, l + 1, b - 1);
            if (sides & 2) SatLine(*dc, l + 1, top + 1, r - 1, top + 1);
            if (sides & 4) SatLine(*dc, r - 1, top + 1, r - 1, b - 1);
            if (sides & 8) SatLine(*dc, l + 1, b - 1, r - 1, b - 1);
        } else {
            // Each strip grows inward from its edge by t, so the frame never passes the box, and
            // neighbouring strips overlap at the corners.
            if (sides & 1) FillRectPath(*dc, l, top, l + t, b);
            if (sides & 2) FillRectPath(*dc, l, top, r, top + t);
            if (sides & 4) FillRectPath(*dc, r - t, top, r, b);
            if (sides & 8) FillRectPath(*dc, l, b - t, r, b);
        }
        return;
    }
    if (style > 15) {
        // The hollow brush keeps these shapes from painting over the content.
        dc->SelectBrush(CanvasBrush::Hollow());
        if (CanvasPath path; ShapedOutline(*editor, node, node->box, t, style, false, path)) {
            frame.UsePen(static_cast<int32_t>(t));
            dc->StrokePath(path);
            return;
        }
        // A style no table knows: a red box crossed by its rising diagonal.
        dc->SelectPen(CanvasPen::Solid(CanvasRgb(255, 0, 0), static_cast<int32_t>(t)));
        // The right and bottom edges are drawn in by t, and the fifth point repeats the first to
        // close the line.
        const mypoint box[5] = {{Sat(l), Sat(top)}, {Sat(l), Sat(b - t)}, {Sat(r - t), Sat(b - t)},
                                {Sat(r - t), Sat(top)}, {Sat(l), Sat(top)}};
        dc->Polyline(box, 5);
        SatLine(*dc, l, b - t, r - t, top);
        return;
    }
    // Outlines of styles 7 to 15, t wide on the screen and in a container alike, on the inner rectangle.
    dc->SelectBrush(CanvasBrush::Hollow());
    frame.UsePen(static_cast<int32_t>(t));
    // A pen is centred on its path, so the left and top edges move in by half the thickness, and
    // the right and bottom by all of it. A box from 0 to 100 with t = 4 runs from 2 to 96.
    const int64_t half = Round(static_cast<double>(t) * 0.5);
    const Inner in{l + half, top + half, r - t, b - t};
    const int64_t w = Width(node->box), h = Height(node->box);
    if (style == 7 || style == 8) {
        dc->Ellipse(in.Rect());
        return;
    }
    if (style == 9) {
        // Corner ellipses as high as the whole frame leave no straight part on the left and right
        // sides.
        dc->RoundRect(in.Rect(), Sat(h), Sat(h));
        return;
    }
    // The corner limits are half of the full box, not of the inner rectangle.
    const Corners c = CornerSizes(*editor, node, static_cast<double>(w) * 0.5, static_cast<double>(h) * 0.5);
    if (style == 10) {
        dc->RoundRect(in.Rect(), RoundedCorner(c.a, w), RoundedCorner(c.b, h));
        return;
    }
    CanvasPath path;
    if (style == 11) {
        // This outline is inset by half on all sides: a box from 0 to 100 with t = 4 runs from 2
        // to 98.
        ConcaveCorners(path, Inner{l + half, top + half, r - t + half, b - t + half}, Round(c.a), Round(c.b));
    } else {
        CornerPolygon(path, style, in, c);
    }
    dc->StrokePath(path);
}

// Paints the background behind a frame. The node's box is taken relative to the template's, so the
// template's corner is added to every coordinate. Backgrounds 0 and 1 mean no fill, and unlike in
// Draw a param of 0 does not stop the painting.
void cvariable_box::DrawFill(Canvas* dc, ceqn_draw*, ceqn_editor* editor, const ceq* tmpl, const ceq* node) {
    if (dc == nullptr || editor == nullptr || tmpl == nullptr || node == nullptr || node->kind != ceq::kStretchy ||
        node->subtype != kFrameSubtype || node->background < 2) {
        return;
    }
    color_unit_t record{};
    // A colour index that cannot be looked up leaves the background unpainted.
    if (!editor->GetColor(node->background, &record)) {
        return;
    }
    const uint32_t style = StyleOf(node);
    // Unknown styles get no fill, so only the red box from Draw appears for them.
    if (style > 36) {
        return;
    }
    // Only the low 24 bits are colour; the top byte is dropped before the gray mode is applied.
    const CanvasColor color = ApplyGrayMode(record.rgb & 0x00FFFFFFu);
    const CanvasStateSaver saver(*dc);
    const int64_t t = node->param > 0x7FFFFFFFu ? 0x7FFFFFFF : node->param;
    dc->SelectBrush(CanvasBrush::Solid(color));
    // The pen has the fill's colour and the line's width, so ellipses and rounded rectangles are
    // painted out under the frame line as well.
    dc->SelectPen(CanvasPen::Solid(color, static_cast<int32_t>(t)));
    const int64_t half = Round(static_cast<double>(t) * 0.5);
    const int64_t dx = tmpl->box.left, dy = tmpl->box.top;
    const Inner in{node->box.left + half + dx, node->box.top + half + dy, node->box.right - t + dx,
                   node->box.bottom - t + dy};
    const int64_t w = Width(node->box), h = Height(node->box);
    if (style <= 6) {
        dc->FillRect(in.Rect(), CanvasBrush::Solid(color));
        return;
    }
    if (style > 15) {
        // The point builder gets the full box moved into place, not the inset one, and takes the
        // thickness separately.
        const myrect placed(Sat(node->box.left + dx), Sat(node->box.top + dy), Sat(node->box.right + dx),
                            Sat(node->box.bottom + dy));
        if (CanvasPath path; ShapedOutline(*editor, tmpl, placed, t, style, true, path)) {
            // The path is filled without a pen, so the paint does not spread beyond the outline.
            dc->SelectPen(CanvasPen::None());
            dc->FillPath(path);
        }
        return;
    }
    if (style == 7 || style == 8) {
        dc->Ellipse(in.Rect());
        return;
    }
    if (style == 9) {
        dc->RoundRect(in.Rect(), Sat(h), Sat(h));
        return;
    }
    const Corners c = CornerSizes(*editor, node, static_cast<double>(Width(tmpl->box)) * 0.5,
                                  static_cast<double>(Height(tmpl->box)) * 0.5);
    if (style == 10) {
        dc->RoundRect(in.Rect(), RoundedCorner(c.a, w), RoundedCorner(c.b, h));
        return;
    }
    CanvasPath path;
    if (style == 11) {
        ConcaveCorners(path, in, Round(c.a), Round(c.b));
    } else {
        CornerPolygon(path, style, in, c);
        path.Close();
    }
    dc->SelectPen(CanvasPen::None());
    dc->FillPath(path);
}
