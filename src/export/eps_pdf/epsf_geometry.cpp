// The geometry of the line-drawn stretchy shapes (see epsf_geometry.h).
#include "export/eps_pdf/epsf_geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "export/eps_pdf/epsf_items.h"
#include "foundation/font/mychar.h"
#include "foundation/helpers.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/ceqn_table.h"
#include "model/glyph.h"
#include "model/info.h"
#include "model/unit.h"
#include "stretchy/arrow.h"
#include "stretchy/stretch_common.h"
#include "templates/ctempl.h"

namespace {

// Turns the layout boxes of boxed frames, bars, strokes, angle divisions, radicals, brackets, long
// divisions and arrows into the coordinates and sizes an EPS writer needs. Polygon and line
// coordinates leave here in points, while frame boxes, the long division hook's rectangle and the
// angle division offset stay in layout units. The bar, stroke and bracket functions fill a
// caller's array and return how many shapes or points they wrote, 0 for a subtype they don't draw.
// Radicals yield sizes and rates instead of points, and arrows go through a helper class that
// appends polygons to a growing list. Sums of box edges are widened to 64 bits or double first, so
// extreme boxes don't overflow.
constexpr float kScale = kEpsfPointsPerUnit;
// The symbol row of the stretchy fences' right-parenthesis design, the hook of the long divisions.
constexpr uint32_t kDivisionHookSymbol = 410;

// Layout units to points.
float Pt(float v) { return epsf_finite(v * kScale); }

}  // namespace

// The class check comes before the cast because only a cinfo_boxstyle has the style field read
// here. On false, *style is left as it was.
bool epsf_frame_style_of(const ceq* frame, uint32_t* style) {
    const ceq_info* info = ceq::GetInfo(frame);
    if (info == nullptr || !info->IsKindOf(cinfo_boxstyle::kClassName)) {
        return false;
    }
    *style = static_cast<const cinfo_boxstyle*>(info)->style;
    return true;
}

// Finds the frame as the second child of the item's template node and returns it only when it has
// a background and a style of at most maxStyle. A null result means there is nothing to fill, and
// *in is then untouched.
const ceq* epsf_box_background_of(ceqn* equation, const epsf_t* item, uint32_t maxStyle, uint32_t* style,
                            epsf_frame_inputs* in) {
    if (item == nullptr || item->node == nullptr || item->node->firstChild == nullptr) {
        return nullptr;
    }
    const ceq* tmpl = item->node;
    const ceq* frame = tmpl->firstChild->next;
    // The order of the tests matters: epsf_frame_style_of must succeed before *style is compared.
    // A style above maxStyle gives null, yet *style has already been overwritten.
    if (frame == nullptr || frame->background == 0 || !epsf_frame_style_of(frame, style) || *style > maxStyle) {
        return nullptr;
    }
    // The frame's box is relative to the item, so a copy is shifted by the item's corner and the
    // node itself stays unchanged. A frame left of 5 in an item at 100 becomes 105.
    myrect f = frame->box;
    f.left += item->rect.left;
    f.right += item->rect.left;
    f.top += item->rect.top;
    f.bottom += item->rect.top;
    *in = epsf_frame_inputs_of(equation, tmpl, f, static_cast<int16_t>(frame->param & 0xFFFFu));
    return frame;
}

// ---- Bars, strokes and angle divisions ----

int32_t epsf_bar_rects(uint32_t subtype, const myrect& r, int32_t t, float g, epsf_point* out) {
    // The caller's array needs room for six points, since subtypes 57 and 58 write three
    // rectangles of two corners each.
    if (out == nullptr) {
        return 0;
    }
    const int64_t L = r.left, T = r.top, R = r.right, B = r.bottom;
    int32_t n = 0;
    // Stores one rectangle as two opposite corners, top left then bottom right, so n counts points
    // and is halved for the result.
    auto add = [&](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
        out[n++] = {Pt(static_cast<float>(x1)), Pt(static_cast<float>(y1))};
        out[n++] = {Pt(static_cast<float>(x2)), Pt(static_cast<float>(y2))};
    };
    switch (subtype) {
    case 22:
    case 23:
        add(L, T, R, B);
        break;
    case 24:
        add(L, T, L + t, B), add(R - t, T, R, B);
        break;
    case 25:
        add(L, T, R, T + t), add(L, B - t, R, B);
        break;
    case 57: {
        // The middle bar starts one thickness and one gap in from the left, cut to a whole unit.
        // With L = 0, R = 100, t = 4 and g = 44, the bars cover 0 to 4, 48 to 52 and 96 to 100.
        // The last bar is placed from the right edge, so rounding of the gap never moves it.
        const int64_t m = stretchy::Trunc(static_cast<float>(L + t) + g);
        add(L, T, L + t, B), add(m, T, m + t, B), add(R - t, T, R, B);
        break;
    }
    case 58: {
        // The same division as subtype 57, turned to run down the box: the middle bar is placed
        // from the top and the last from the bottom edge.
        const int64_t m = stretchy::Trunc(static_cast<float>(T + t) + g);
        add(L, T, R, T + t), add(L, m, R, m + t), add(L, B - t, R, B);
        break;
    }
    default:
        break;
    }
    return n / 2;
}

// Writes the two ends of one diagonal: 21 falls from the top right to the bottom left, 36 from the
// top left to the bottom right. The result counts points, not strokes.
int32_t epsf_stroke_points(uint32_t subtype, const myrect& r, epsf_point* out) {
    if (out == nullptr) {
        return 0;
    }
    const float L = static_cast<float>(r.left), T = static_cast<float>(r.top);
    const float R = static_cast<float>(r.right), B = static_cast<float>(r.bottom);
    if (subtype == 21) {
        out[0] = {Pt(R), Pt(T)};
        out[1] = {Pt(L), Pt(B)};
        return 2;
    }
    if (subtype == 36) {
        out[0] = {Pt(L), Pt(T)};
        out[1] = {Pt(R), Pt(B)};
        return 2;
    }
    return 0;
}

// Converts spacing entry 126 at the node's own size to zoomed units and rounds it. A missing size
// makes the base 0, and a missing entry or a result that is not finite gives 0.
int32_t epsf_angle_division_offset(ceqn* equation, const ceq* node) {
    if (equation == nullptr) {
        return 0;
    }
    const cunit* size = equation->GetSize(ceq::GetSizeIndex(node));
    const float pt = size != nullptr ? cunit::ConvertToPoints(*size, equation->GetFullSizePoints()) : 0.0f;
    const cunit* w = equation->GetSpacing(126);
    const float d = w != nullptr ? equation->UnitToZoomedPoints(w->unit, w->value, pt) : 0.0f;
    return std::isfinite(d) ? RoundToInt(epsf_finite(d)) : 0;
}

// One open line of three points: from the top edge, d units right of the left side, down to the
// bottom left corner and along the bottom to the right. The array must hold all three points.
void epsf_angle_division_points(const myrect& r, int32_t d, epsf_point* out) {
    const float L = static_cast<float>(r.left), T = static_cast<float>(r.top);
    const float R = static_cast<float>(r.right), B = static_cast<float>(r.bottom);
    out[0] = {Pt(static_cast<float>(static_cast<int64_t>(r.left) + d)), Pt(T)};
    out[1] = {Pt(L), Pt(B)};
    out[2] = {Pt(R), Pt(B)};
}

// ---- Radicals ----

namespace {

// Full-size-relative units are resolved here; an index without a size gives 0, which callers have
// to expect before dividing.
float SizePoints(ceqn* equation, uint32_t index) {
    const cunit* size = equation->GetSize(index);
    return size != nullptr ? cunit::ConvertToPoints(*size, equation->GetFullSizePoints()) : 0.0f;
}
float Zoomed(ceqn* equation, uint32_t entry, float base) {
    const cunit* c = equation->GetSpacing(entry);
    return c != nullptr ? equation->UnitToZoomedPoints(c->unit, c->value, base) : 0.0f;
}
// The entry's number without its unit, for entries used as percentages; callers divide by 100.
float Bare(ceqn* equation, uint32_t entry) {
    const cunit* c = equation->GetSpacing(entry);
    return c != nullptr ? c->value : 0.0f;
}

}  // namespace

// Width in layout units of the sign of a radical template (subtype 11 or 12), grown with the
// radicand's height up to a limit. It returns 0 for other parents or a missing radicand, which
// epsf_radical_operands_of takes as "keep the table's own rates".
float epsf_radical_metrics(ceqn* equation, const ceq* parent) {
    if (equation == nullptr || parent == nullptr || parent->kind != ceq::kTemplate ||
        (parent->subtype != 11 && parent->subtype != 12)) {
        return 0.0f;
    }
    ceq* radicand = nullptr;
    ceq* other = nullptr;
    ceq* third = nullptr;
    // The two subtypes hand out their boxes in a different order, the radicand being first for 11
    // and second for 12. Only the radicand is used afterwards.
    if (parent->subtype == 11) {
        ctempl::GetTwoBoxes(parent, &radicand, &other);
    } else {
        ctempl::GetThreeBoxesB(parent, &other, &radicand, &third);
    }
    if (radicand == nullptr) {
        return 0.0f;
    }
    const float sz = SizePoints(equation, ceq::GetSizeIndex(parent));
    const float z0 = equation->ApplyZoom(sz);
    const float r3 = (Bare(equation, 78) + Bare(equation, 79) + Bare(equation, 80)) / 100.0f;
    const float r4 = Bare(equation, 81) / 100.0f;
    const float normal = z0 * r3;
    const float tall = static_cast<float>(stretchy::Trunc(Zoomed(equation, 82, sz)));
    const float a = static_cast<float>(stretchy::Trunc(std::max(tall, normal)));
    const float h = static_cast<float>(std::abs(static_cast<int64_t>(radicand->box.bottom) - radicand->box.top));
    // Height beyond the zoomed type size adds width at the reduced rate r3 * r4. With z0 = 100, r3
    // = 0.6, r4 = 0.5 and h = 200, the width is 60 + 100 * 0.3 = 90; if the limit a is 80, the
    // result is 80. A radicand lower than z0 gives less than the normal width, as there is no
    // lower limit.
    const float width = normal + (h - z0) * r3 * r4;
    const float result = width <= a ? width : a;
    return std::isfinite(result) ? result : 0.0f;
}

// Gathers the sizes for drawing a radical in box r: lengths in points, rates as fractions of the
// type size. A null equation or node returns the default operands.
epsf_radical_operands epsf_radical_operands_of(ceqn* equation, const ceq* node, const myrect& r) {
    epsf_radical_operands op;
    if (equation == nullptr || node == nullptr) {
        return op;
    }
    const float s = kScale;
    const float S = SizePoints(equation, ceq::GetSizeIndex(node));
    // F is a divisor below, so a size under 2 points or one that is not finite is replaced by 12.
    // The spacing entries are still resolved with the unreplaced S.
    const float F = S < 2.0f || !std::isfinite(S) ? 12.0f : S;
    auto Z = [&](uint32_t entry) { return Zoomed(equation, entry, S); };
    const float W = static_cast<float>(std::abs(static_cast<int64_t>(r.right) - r.left));
    const float H = static_cast<float>(std::abs(static_cast<int64_t>(r.bottom) - r.top));
    // A line thickness of 0 counts as one layout unit, so the line never vanishes.
    const float P = static_cast<float>(std::max(node->param, 1u)) * s;
    op.boxWidth = W * s;
    op.boxHeight = H * s;
    op.full = F;
    op.boxLeft = static_cast<float>(r.left) * s;
    op.boxBottom = static_cast<float>(r.bottom) * s;
    op.lineThick = P;
    // Tall signs get thicker tails: k rises by 0.1 for each type size of height beyond 1.5 sizes
    // and is held between 1 and 2. With F = 12, a height of 18 gives 1, and 78 gives 1.5. The
    // negated test also turns a NaN into 1.
    float k = 1.0f + 0.1f * (op.boxHeight - 1.5f * F) / F;
    if (!(k > 1.0f)) {
        k = 1.0f;
    } else if (k >= 2.0f) {
        k = 2.0f;
    }
    op.tailThick = std::max(P, Z(74) * s) * k;
    // rate1, rate3 and rate2 are running sums of entries 78, 79 and 80, in that order, so rate2 is
    // the whole width. Each line needs the one before it.
    op.rate1 = Z(78) * s / F;
    op.rate3 = op.rate1 + Z(79) * s / F;
    op.rate2 = op.rate3 + Z(80) * s / F;
    op.rate4 = Z(76) * s / F;
    op.rate5 = Z(77) * s / F;
    op.tailEndThick = std::max(P / 2.0f, Z(85) * s) * k;
    const float m = epsf_radical_metrics(equation, node->parent) * s;
    // Stretches the three sums so that the whole equals the measured width m while their
    // proportions hold. Rates of 0.2, 0.3 and 0.6 with m / F = 0.9 give q = 1.5, hence 0.3, 0.45
    // and 0.9. rate2 must be replaced last, and the test on it guards the division.
    if (m != 0.0f && op.rate2 > 0.0f) {
        const float q = (m / F) / op.rate2;
        op.rate1 *= q;
        op.rate3 *= q;
        op.rate2 = m / F;
    }
    if (node->parent != nullptr) {
        const uint32_t j = ceq::GetSizeIndex(node->parent);
        // For these size indexes entry 94 thins both tail thicknesses as a percentage. A value of
        // 80 gives a factor of 0.8, and 0.6 for index 10; when the entry is missing or not
        // positive, the 0.75 is skipped too.
        if (j == 1 || j == 2 || j == 10) {
            const float f = Bare(equation, 94) / 100.0f;
            if (f > 0.0f) {
                op.tailThick *= f;
                op.tailEndThick *= f;
                if (j == 10) {
                    op.tailThick *= 0.75f;
                    op.tailEndThick *= 0.75f;
                }
            }
        }
    }
    return op;
}

// ---- Angle brackets and corners ----

int32_t epsf_angle_polylines(uint32_t subtype, const myrect& r, epsf_point* out) {
    // Each line written has three points, and subtypes 67 and 68 write two, so the array needs
    // room for six points.
    if (out == nullptr) {
        return 0;
    }
    const float L = Pt(static_cast<float>(r.left)), T = Pt(static_cast<float>(r.top));
    const float R = Pt(static_cast<float>(r.right)), B = Pt(static_cast<float>(r.bottom));
    // The sum is taken in double because top plus bottom could overflow an integer. A box from 0
    // to 320 has its middle at 5 points.
    const float M = epsf_finite(static_cast<float>((static_cast<double>(r.top) + r.bottom) * 0.03125 * 0.5));
    // The corners' vertical legs are as long as the box is wide. For a box 64 units wide and 320
    // high, A is 2 points, so subtype 67 has legs from 0 to 2 and from 8 to 10 points.
    const float A = epsf_finite(static_cast<float>((static_cast<double>(r.right) - r.left) * 0.03125));
    int32_t n = 0;
    auto line = [&](epsf_point a, epsf_point b, epsf_point c) {
        out[n++] = a;
        out[n++] = b;
        out[n++] = c;
    };
    switch (subtype) {
    case 9:
        line({R, T}, {L, M}, {R, B});
        break;
    case 10:
        line({L, T}, {R, M}, {L, B});
        break;
    case 63:
    case 67:
        line({R, T}, {L, T}, {L, T + A});
        if (subtype == 67) {
            line({L, B - A}, {L, B}, {R, B});
        }
        break;
    case 64:
    case 68:
        line({L, T}, {R, T}, {R, T + A});
        if (subtype == 68) {
            line({R, B - A}, {R, B}, {L, B});
        }
        break;
    case 65:
        line({L, B - A}, {L, B}, {R, B});
        break;
    case 66:
        line({R, B - A}, {R, B}, {L, B});
        break;
    default:
        break;
    }
    return n / 3;
}

// ---- Long divisions ----

epsf_division_hook epsf_division_hook_of(ceqn* equation, const ceq* node) {
    epsf_division_hook hook;
    const ceqn_symbol& row = ceqn_table::GetSymbol(kDivisionHookSymbol);
    // The code is set before the null check, so even a hook returned early carries the character;
    // only family, size and width are then left at their defaults.
    hook.code = static_cast<uint16_t>(row.code & 0xFF);
    if (equation == nullptr || node == nullptr) {
        return hook;
    }
    if (const mystring* name = equation->GetFontName(row.fontSlot)) {
        hook.family = *name;
    }
    hook.pointSize = equation->GetNodeSymbolPointSize(node);
    mychar glyph;
    glyph.face = hook.family;
    // Without a positive point size the glyph is measured at the size it was constructed with,
    // while hook.pointSize keeps the value found.
    if (hook.pointSize > 0.0f) {
        glyph.size = hook.pointSize;
    }
    glyph.code = hook.code;
    // 3200 is the export zoom in percent, which makes the width come out in the same units as the
    // layout boxes.
    glyph.Measure(3200.0f);
    hook.width = glyph.bounds.Width();
    return hook;
}

// Splits a long division into its bar, as two corners in points, and the hook's rectangle in
// layout units. Subtype 32 has the bar on top, 35 at the bottom. On false neither output is
// written.
bool epsf_division_shape(uint32_t subtype, const myrect& r, uint32_t t, int32_t gw, epsf_point* bar, myrect& hook) {
    if ((subtype != 32 && subtype != 35) || bar == nullptr) {
        return false;
    }
    const int64_t L = r.left, T = r.top, R = r.right, B = r.bottom, th = t;
    // The hook's edges are computed in 64 bits but stored in 32, so they are clamped instead of
    // wrapping.
    auto sat = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    if (subtype == 32) {
        // The hook starts 4 units above the bar's lower edge so that the two overlap without a
        // gap. With L = 100, T = 0, t = 20 and gw = 50, the bar ends at 20 and the hook runs from
        // 16 down, between 93 and 142.
        bar[0] = {Pt(static_cast<float>(L)), Pt(static_cast<float>(T))};
        bar[1] = {Pt(static_cast<float>(R)), Pt(static_cast<float>(T + th))};
        hook.Set(sat(L - 7), sat(T + th - 4), sat(L - 7 + gw - 1), sat(B));
    } else {
        // Here the hook reaches 4 units past the bar's upper edge: with B = 400 and t = 20, the
        // bar starts at 380 and the hook ends at 384.
        bar[0] = {Pt(static_cast<float>(L)), Pt(static_cast<float>(B - th))};
        bar[1] = {Pt(static_cast<float>(R)), Pt(static_cast<float>(B))};
        hook.Set(sat(L - 6), sat(T), sat(L - 6 + gw - 1), sat(B + 4 - th));
    }
    return true;
}

// ---- Arrows and harpoons ----

namespace {

// One item's arrow and harpoon figures. Coordinates are computed in double from the single-precision scale and
// kept, like the current point of the text, as single-precision points.
class ArrowFigures {
public:
    // Holds references to both head outlines and to the output. Points are appended to what the
    // output already holds, so epsf_arrow_figures empties it first.
    ArrowFigures(const ceqn& equation, epsf_figures& out)
        : left_(stretchy::ArrowHead(equation, false)), right_(stretchy::ArrowHead(equation, true)), out_(out) {
        sL_ = 32.0f / static_cast<float>(left_.value);
        sR_ = 32.0f / static_cast<float>(right_.value);
    }

    // Heads scaled so that they are `breadth` layout units high, as a vertical arrow's box is wide.
    void ScaleToBreadth(int64_t breadth) {
        // Breadth and head height are raised to at least 1, which keeps the scales above zero and
        // the division defined. A head 128 high in a box 64 wide gets the scale 0.5.
        const double b = static_cast<double>(breadth < 1 ? 1 : breadth);
        sL_ = static_cast<float>(b / std::max<uint32_t>(1, left_.height));
        sR_ = static_cast<float>(b / std::max<uint32_t>(1, right_.height));
    }

    // Picks the one or two polygons of a horizontal subtype. In the paired forms the
    // right-pointing figure is drawn first and lies above the left-pointing one; an unlisted
    // subtype adds nothing.
    void Draw(uint32_t subtype, const myrect& r) {
        const int64_t h = std::abs(static_cast<int64_t>(r.bottom) - r.top);
        const int64_t lowerTop = static_cast<int64_t>(r.top) + h / 2;
        const double aR = static_cast<double>(right_.width) * 1.25 * sL_;
        const double aL = static_cast<double>(left_.width) * 1.25 * sL_;
        const Box whole{r.left, r.top, r.right, r.bottom};
        const Box lower{r.left, lowerTop, r.right, r.bottom};
        // The shorter figure of an unequal pair loses 1.2 head lengths at its tail and 0.8 at its
        // tip. With aR = 100, the upper box starts 120 units further right and ends 80 units
        // earlier; the lower box mirrors this, since its tip is on the left.
        const Box shortUpper{Cut(r.left + 1.2 * aR), r.top, Cut(r.right - 0.8 * aR), r.bottom};
        const Box shortLower{Cut(r.left + 0.8 * aL), lowerTop, Cut(r.right - 1.2 * aL), r.bottom};
        switch (subtype) {
        case 29: ArrowLeft(whole); break;
        case 30: ArrowRight(whole); break;
        case 31: LeftRight(whole); break;
        case 45: ArrowRight(shortUpper), ArrowLeft(lower); break;
        case 46: ArrowRight(whole), ArrowLeft(shortLower); break;
        case 47: ArrowRight(whole), ArrowLeft(lower); break;
        case 48: HarpoonC(shortUpper), HarpoonB(lower); break;
        case 49: HarpoonC(whole), HarpoonB(shortLower); break;
        case 50: HarpoonC(whole), HarpoonB(lower); break;
        case 51: HarpoonA(whole); break;
        case 52: HarpoonB(whole); break;
        case 53: HarpoonC(whole); break;
        case 54: HarpoonD(whole); break;
        default: break;
        }
    }

private:
    struct Box {
        int64_t left, top, right, bottom;
    };

    static int64_t Cut(double v) { return stretchy::Trunc(v); }

    static mypoint P(const ceqn_glyph& g, uint32_t i) {
        mypoint p;
        g.GetPoint(i, &p);
        return p;
    }

    // Layout coordinates to the single-precision point that is written and becomes the current point.
    void To(double x, double y) {
        x_ = epsf_finite(static_cast<float>(x * kScale));
        y_ = epsf_finite(static_cast<float>(y * kScale));
        out_.points.push_back({x_, y_});
    }
    // Moves from the current point by a printed offset.
    void By(double dx, double dy) {
        // The offset is in points, not layout units, so callers multiply by kScale before the
        // call. It starts from the rounded current point, not from the exact position.
        x_ = epsf_finite(static_cast<float>(x_ + dx));
        y_ = epsf_finite(static_cast<float>(y_ + dy));
        out_.points.push_back({x_, y_});
    }
    void End() {
        // Records the running point total as the polygon's end: a second polygon runs from end[0]
        // up to end[1]. The test keeps writes within the two entries.
        if (out_.count < 2) {
            out_.end[out_.count++] = static_cast<int32_t>(out_.points.size());
        }
    }

    double LX(const mypoint& p, const Box& b) const { return p.x * static_cast<double>(sL_) + b.left; }
    double LY(const mypoint& p, int64_t top) const { return p.y * static_cast<double>(sL_) + top; }
    double RX(const mypoint& p, const Box& b) const {
        // The head's own width is taken off first, so a point at x equal to that width lands
        // exactly on the box's right edge.
        return (static_cast<double>(p.x) - right_.width) * static_cast<double>(sR_) + b.right;
    }
    double RY(const mypoint& p, int64_t top) const { return p.y * static_cast<double>(sR_) + top; }
    // Vertical distance between the head's points 0 and 4, used as the harpoons' shaft thickness.
    // The right head's version subtracts the other way round.
    float DL() const { return static_cast<float>(P(left_, 0).y * static_cast<double>(sL_) - P(left_, 4).y * static_cast<double>(sL_)); }
    float DR() const { return static_cast<float>(P(right_, 4).y * static_cast<double>(sR_) - P(right_, 0).y * static_cast<double>(sR_)); }

    // Traces the head, then runs the shaft from the head's last point to the right edge and back
    // to its first point, which is repeated to close the outline. A head of n points gives n + 3
    // points.
    void ArrowLeft(const Box& b) {
        const uint32_t n = left_.count;
        for (uint32_t i = 0; i < n; ++i) {
            To(LX(P(left_, i), b), LY(P(left_, i), b.top));
        }
        To(static_cast<double>(b.right), LY(P(left_, n - 1), b.top));
        To(static_cast<double>(b.right), LY(P(left_, 0), b.top));
        To(LX(P(left_, 0), b), LY(P(left_, 0), b.top));
        End();
    }

    void ArrowRight(const Box& b) {
        const uint32_t n = right_.count;
        for (uint32_t i = 0; i < n; ++i) {
            To(RX(P(right_, i), b), RY(P(right_, i), b.top));
        }
        To(static_cast<double>(b.left), RY(P(right_, n - 1), b.top));
        To(static_cast<double>(b.left), RY(P(right_, 0), b.top));
        To(RX(P(right_, 0), b), RY(P(right_, 0), b.top));
        End();
    }

    // Both heads in one polygon; the right head placed with the left head's scale and peak distance.
    void LeftRight(const Box& b) {
        for (uint32_t i = 0; i < left_.count; ++i) {
            To(LX(P(left_, i), b), LY(P(left_, i), b.top));
        }
        const double LL = left_.width;
        for (uint32_t i = 0; i < right_.count; ++i) {
            const mypoint p = P(right_, i);
            // Taking off the left head's width puts a point at that x on the right edge. The
            // shaft's two long edges are simply the steps from one head's last point to the
            // other's first point.
            To((p.x - LL) * static_cast<double>(sL_) + b.right, p.y * static_cast<double>(sL_) + b.top);
        }
        To(LX(P(left_, 0), b), LY(P(left_, 0), b.top));
        End();
    }

    // Left harpoon, barb up: the shaft just above the line through the tip.
    void HarpoonA(const Box& b) {
        const float d = DL();
        To(LX(P(left_, 4), b), LY(P(left_, 2), b.top) - d);
        // Dividing y_ by kScale feeds the height just stored back in layout units, so the shaft
        // edge stays level. To must therefore have run just before; the other harpoons rely on
        // this as well.
        To(static_cast<double>(b.right), y_ / kScale);
        By(0.0, static_cast<double>(d) * kScale);
        To(LX(P(left_, 2), b), y_ / kScale);
        To(LX(P(left_, 3), b), LY(P(left_, 3), b.top));
        End();
    }

    // Left harpoon, barb down, hung from the bottom by the head's unscaled height.
    void HarpoonB(const Box& b) {
        const float d = DL();
        // Hung from the bottom, the harpoon ignores the box's top, so in the paired subtypes the
        // lower box's raised top doesn't affect it.
        const int64_t y0 = b.bottom - static_cast<int64_t>(left_.height);
        To(LX(P(left_, 0), b), LY(P(left_, 2), y0) + d);
        To(LX(P(left_, 1), b), LY(P(left_, 1), y0));
        To(LX(P(left_, 2), b), LY(P(left_, 2), y0));
        To(static_cast<double>(b.right), y_ / kScale);
        By(0.0, static_cast<double>(d) * kScale);
        End();
    }

    // Right harpoon, barb up.
    void HarpoonC(const Box& b) {
        const float d = DR();
        To(RX(P(right_, 2), b), RY(P(right_, 2), b.top));
        To(static_cast<double>(b.left), y_ / kScale);
        By(0.0, -static_cast<double>(d) * kScale);
        // The harpoons don't repeat their first point, unlike the arrows, so the last edge back to
        // the tip is implied.
        To(RX(P(right_, 0), b), y_ / kScale);
        To(RX(P(right_, 1), b), RY(P(right_, 1), b.top));
        End();
    }

    // Right harpoon, barb down; the shaft is 0.8 d high at its left end.
    void HarpoonD(const Box& b) {
        const float d = DR();
        // With d = 10 the shaft's lower edge lies 10 below the tip and e is 8, so the left end
        // stops 2 below the tip's height and the closing edge slopes up to the tip.
        const float e = static_cast<float>(static_cast<double>(d) * 4.0 / 5.0);
        const int64_t y0 = b.bottom - static_cast<int64_t>(right_.height);
        To(RX(P(right_, 2), b), RY(P(right_, 2), y0));
        To(RX(P(right_, 3), b), RY(P(right_, 3), y0));
        To(RX(P(right_, 4), b), RY(P(right_, 2), y0) + d);
        To(static_cast<double>(b.left), y_ / kScale);
        By(0.0, -static_cast<double>(e) * kScale);
        End();
    }

    const ceqn_glyph& left_;
    const ceqn_glyph& right_;
    epsf_figures& out_;
    float sL_ = 0.0f;
    float sR_ = 0.0f;
    float x_ = 0.0f;
    float y_ = 0.0f;
};

}  // namespace

void epsf_arrow_figures(const ceqn& equation, uint32_t subtype, const myrect& r, epsf_figures& out) {
    // The output is reset first, so a caller can reuse one object; an unknown subtype then leaves
    // it with no points and a count of 0.
    out.points.clear();
    out.count = 0;
    out.end[0] = out.end[1] = 0;
    ArrowFigures figures(equation, out);
    if (subtype < 26 || subtype > 28) {
        figures.Draw(subtype, r);
        return;
    }
    // A vertical arrow: its horizontal twin (26 the left arrow, 27 the right, 28 the left-right) drawn along the
    // box's height and turned over the diagonal, its heads as wide as the box.
    figures.ScaleToBreadth(static_cast<int64_t>(r.right) - r.left);
    myrect turned;
    // Swaps the axes of the box: (10, 0, 74, 400) becomes (0, 10, 400, 74), with a breadth of 64.
    turned.Set(r.top, r.left, r.bottom, r.right);
    figures.Draw(subtype + 3, turned);
    // Exchanging x and y undoes the swap of the box. The left arrow's tip, at the turned box's
    // left edge, thus ends at the real box's top, and both axes may be exchanged freely because
    // they share one scale to points.
    for (epsf_point& p : out.points) {
        std::swap(p.x, p.y);
    }
}
