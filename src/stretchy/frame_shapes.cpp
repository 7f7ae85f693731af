// The shapes of the framed boxes' outlines (see frame_shapes.h).
#include "stretchy/frame_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/helpers.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/unit.h"
#include "stretchy/stretch_common.h"

namespace {

// Turns a frame's rectangle, line thickness and style number into the points of its outline. A
// caller first has epsf_frame_inputs_of gather the measures in layout units, then hands them to
// epsf_frame_points, which picks the path by style. Styles 29, 30, 35 and 36 go on to
// PolygonFrame, which works in points from the start; the others are laid out in layout units and
// converted as each point is added. Nothing is kept between calls, and each coordinate written has
// passed through epsf_finite.
constexpr float kScale = kEpsfPointsPerUnit;
constexpr float kLimit = 1.0e7f;

// Layout units to points.
float UnitsToPoints(float v) { return epsf_finite(v * kScale); }

}  // namespace

// Infinity is treated like NaN and gives 0, not the limit; only finite values are clamped.
float epsf_finite(float v) {
    if (!std::isfinite(v)) {
        return 0.0f;
    }
    if (v > kLimit) {
        return kLimit;
    }
    if (v < -kLimit) {
        return -kLimit;
    }
    return v;
}

// Without an equation only the rectangle and thickness values are filled in, and corners, slant
// and steps stay 0. The order matters: corner sizes are floored, then capped, and the slant and
// steps are derived from the capped values.
epsf_frame_inputs epsf_frame_inputs_of(ceqn* equation, const ceq* sizeNode, const myrect& rect, int32_t t,
                                       bool cornerFloorOneUnit) {
    epsf_frame_inputs in;
    in.L = static_cast<float>(rect.left);
    in.T = static_cast<float>(rect.top);
    in.R = static_cast<float>(rect.right);
    in.B = static_cast<float>(rect.bottom);
    // The subtraction is done in 64 bits because two 32-bit edges far apart could overflow. W and
    // H are absolute, while L to B keep the order they came in.
    in.W = static_cast<float>(std::abs(static_cast<int64_t>(rect.right) - rect.left));
    in.H = static_cast<float>(std::abs(static_cast<int64_t>(rect.bottom) - rect.top));
    in.t = static_cast<float>(t);
    in.h = in.t / 2.0f;
    in.mx = (in.L + in.R) / 2.0f;
    in.my = (in.T + in.B) / 2.0f;
    if (equation == nullptr) {
        return in;
    }
    const cunit* size = equation->GetSize(ceq::GetSizeIndex(sizeNode));
    in.pt = size != nullptr ? cunit::ConvertToPoints(*size, equation->GetFullSizePoints()) : 0.0f;
    in.zpt = equation->ApplyZoom(in.pt);
    const float onePoint = cornerFloorOneUnit ? 1.0f : equation->ApplyZoom(1.0f);
    auto corner = [&](uint32_t entry) {
        const cunit* c = equation->GetSpacing(entry);
        float v = c != nullptr ? equation->UnitToZoomedPoints(c->unit, c->value, in.pt) : 0.0f;
        if (!std::isfinite(v)) {
            v = 0.0f;
        }
        return v < onePoint ? onePoint : v;
    };
    in.rx = corner(137);
    in.ry = corner(138);
    // The cap comes after the floor, so in a very small box a corner may end up below the minimum:
    // W = 20 gives rx at most 10, and opposite corners never overlap.
    if (in.W / 2.0f <= in.rx) {
        in.rx = in.W / 2.0f;
    }
    if (in.H / 2.0f <= in.ry) {
        in.ry = in.H / 2.0f;
    }
    // With s at most W/2 - t, a trapezoid's short side, W - t - 2s between the inset sides, keeps
    // at least the length t. For W = 640, t = 16 the limit is 304; H = 320, rx = 64 and zpt = 320
    // give s = 64. A box narrower than 2t makes s negative.
    const float maxSlant = in.W / 2.0f - in.t;
    float s = in.zpt > 0.0f ? in.H * in.rx / in.zpt : maxSlant;
    if (!std::isfinite(s)) {
        s = maxSlant;
    }
    in.s = maxSlant < s ? maxSlant : s;
    in.a = RoundToInt(in.rx / 2.0f);
    in.b = RoundToInt(in.ry / 2.0f);
    return in;
}

// The last point, not the first, lies at `start`, a full turn on. With n = 5 and start = -pi/2,
// out[4] is the top vertex and out[0] the one 72 degrees further. `out` must have room for n
// points.
int32_t epsf_polygon_points(float cx, float cy, float r, double start, int32_t n, epsf_point* out) {
    if (n < 1 || out == nullptr) {
        return 0;
    }
    const double step = 6.2831853071796 / n;
    for (int32_t i = 1; i <= n; ++i) {
        const double angle = start + i * step;
        out[i - 1].x = epsf_finite(static_cast<float>(cx + r * std::cos(angle)));
        out[i - 1].y = epsf_finite(static_cast<float>(cy + r * std::sin(angle)));
    }
    return n;
}

namespace {

// The regular polygons of styles 29, 30, 35 and 36, computed in points.
int32_t PolygonFrame(uint32_t style, const epsf_frame_inputs& in, epsf_point* out) {
    const float k = kScale;
    const float d = in.H * k / 2.0f;
    const float q = static_cast<float>(std::sin(0.31415926535898));
    const float q8 = static_cast<float>(std::sin(0.1963495408493625));
    const float cx = in.mx * k;
    const float hk = in.h * k;
    epsf_point a[8];
    switch (style) {
    case 29:
        // q is sin 18 degrees, so q * q is about 0.095. For d = 10 the centre drops by 0.95 and
        // the radius grows to 10.95, which keeps the top vertex 10 above the middle while the base
        // comes down to about 9.8 below it; hk then pulls the vertices inwards.
        return epsf_polygon_points(cx, in.my * k + d * q * q, d * (1 + q * q) - hk, -1.5707963267949, 5, out);
    case 30:
        return epsf_polygon_points(cx, in.my * k, d - hk, -1.5707963267949, 6, out);
    case 35: {
        // The flat sides of an octagon lie nearer the centre than its vertices, so the radius is
        // raised to about 1.076 d, which puts the flats at about 0.99 d.
        epsf_polygon_points(cx, in.my * k, d * (1 + 2 * q8 * q8) - hk, 0.392699081698725, 8, a);
        // u and v are the whole points left free to the right and left of the octagon, 0 when it
        // is already wider than the rectangle.
        const float u = static_cast<float>(stretchy::Trunc(std::max(0.0f, in.R * k - a[6].x)));
        const float v = static_cast<float>(stretchy::Trunc(std::max(0.0f, a[2].x - in.L * k)));
        const float dx[8] = {u, 0, -v, -v, -v, 0, u, u};
        for (int32_t i = 0; i < 8; ++i) {
            out[i] = {epsf_finite(a[i].x + dx[i]), a[i].y};
        }
        out[8] = out[0];
        return 9;
    }
    case 36: {
        const float cy = in.my * k + d * q * q;
        epsf_polygon_points(cx, cy, d * (1 + q * q) - hk, -1.5707963267949, 5, a);
        epsf_point b[5];
        epsf_polygon_points(cx, cy, (a[1].y - a[0].y) * (0.25f + q * q), 7.8539816339745006, 5, b);
        // Outer and inner vertices alternate, from the upper right one round to itself. The two
        // inner vertices beside the top arm take a[0].y instead of their own height, so that the
        // upper edges of the side arms are exactly level.
        const epsf_point path[11] = {a[0], b[3], a[1], b[4], a[2], b[0], a[3], {b[1].x, a[0].y},
                                     a[4], {b[2].x, a[0].y}, a[0]};
        for (int32_t i = 0; i < 11; ++i) {
            out[i] = path[i];
        }
        return 11;
    }
    default:
        return 0;
    }
}

}  // namespace

// `out` needs room for kEpsfMaxFramePoints points, as nothing here checks its size. `fill` matters
// to style 24 only.
int32_t epsf_frame_points(uint32_t style, const epsf_frame_inputs& in, bool fill, epsf_point* out) {
    if (out == nullptr || style < 12 || style > 36) {
        return 0;
    }
    if (style == 29 || style == 30 || style == 35 || style == 36) {
        return PolygonFrame(style, in, out);
    }
    const float L = in.L, T = in.T, R = in.R, B = in.B, h = in.h;
    const float rx = in.rx, ry = in.ry, s = in.s, mx = in.mx, my = in.my;
    const float a = static_cast<float>(in.a), b = static_cast<float>(in.b);
    // A line of thickness t centred on the inset path stays inside the rectangle: with L = 0 and t
    // = 8 the path runs at 4 and the line covers 0 to 8.
    const float l = L + h, r = R - h, t = T + h, bt = B - h;  // the inset sides
    int32_t n = 0;
    auto add = [&](float x, float y) { out[n++] = {UnitsToPoints(x), UnitsToPoints(y)}; };
    switch (style) {
    case 12:
        // Two points per corner, the ends of the straight sides; the corner's own shape is not
        // part of the points.
        add(l + rx, t), add(r - rx, t), add(r, t + ry), add(r, bt - ry), add(r - rx, bt), add(l + rx, bt);
        add(l, bt - ry), add(l, t + ry);
        break;
    case 13:
        add(l + rx, t), add(r - rx, t), add(r - rx, t + ry), add(r, t + ry), add(r, bt - ry), add(r - rx, bt - ry);
        add(r - rx, bt), add(l + rx, bt), add(l + rx, bt - rx), add(l, bt - rx), add(l, t + ry), add(l + rx, t + ry);
        break;
    case 14:
        // Two steps of a by b at each corner, so rx = 64 gives steps 32 wide.
        add(l + 2 * a, t), add(r - 2 * a, t), add(r - 2 * a, t + b), add(r - a, t + b), add(r - a, t + 2 * b);
        add(r, t + 2 * b), add(r, bt - 2 * b), add(r - a, bt - 2 * b), add(r - a, bt - b), add(r - 2 * a, bt - b);
        add(r - 2 * a, bt), add(l + 2 * a, bt), add(l + 2 * a, bt - b), add(l + a, bt - b), add(l + a, bt - 2 * b);
        add(l, bt - 2 * b), add(l, t + 2 * b), add(l + a, t + 2 * b), add(l + a, t + b), add(l + 2 * a, t + b);
        break;
    case 15:
        // Seven points per corner, 28 in all. The path crosses itself at each corner, for example
        // at (r - a, t + b), so the fill rule decides how the small corner squares are painted.
        add(l + 2 * a, t), add(r - 2 * a, t), add(r - 2 * a, t + b), add(r, t + b), add(r, t), add(r - a, t);
        add(r - a, t + 2 * b);
        add(r, t + 2 * b), add(r, bt - 2 * b), add(r - a, bt - 2 * b), add(r - a, bt), add(r, bt), add(r, bt - b);
        add(r - 2 * a, bt - b);
        add(r - 2 * a, bt), add(l + 2 * a, bt), add(l + 2 * a, bt - b), add(l, bt - b), add(l, bt), add(l + a, bt);
        add(l + a, bt - 2 * b);
        add(l, bt - 2 * b), add(l, t + 2 * b), add(l + a, t + 2 * b), add(l + a, t), add(l, t), add(l, t + b);
        add(l + 2 * a, t + b);
        break;
    case 16:
    case 18:
        add(mx, t), add(r, bt), add(l, bt);
        break;
    case 17:
        add(l, t), add(r, my), add(l, bt);
        break;
    case 19:
        add(l, t), add(r, bt), add(l, bt);
        break;
    case 20:
    case 22:
        add(r, t), add(mx, bt), add(l, t);
        break;
    case 21:
        add(r, t), add(l, my), add(r, bt);
        break;
    case 23:
        add(r, t), add(l, bt), add(r, bt);
        break;
    case 24: {
        // For L = 0 and R = 5 the outline has its tip at 2.5 and the fill at 2.
        const float top = fill ? L + static_cast<float>(stretchy::Trunc(in.W / 2.0f)) : mx;
        add(top, t), add(l, my), add(top, bt), add(r, my);
        break;
    }
    case 25:
        add(l + s, t), add(r, t), add(r - s, bt), add(l, bt);
        break;
    case 26:
        add(l + s, t), add(r - s, t), add(r, bt), add(l, bt);
        break;
    case 27:
        add(l, t), add(r - s, t), add(r, bt), add(l + s, bt);
        break;
    case 28:
        add(l, t), add(r, t), add(r - s, bt), add(l + s, bt);
        break;
    case 31:
        add(l + s, t), add(r - s, t), add(r, my), add(r - s, bt), add(l + s, bt), add(l, my);
        break;
    case 32:
        add(l, t), add(r - s, t), add(r, my), add(r - s, bt), add(l, bt), add(l + s, my);
        break;
    case 33:
        add(l, t), add(r, t), add(r - s, my), add(r, bt), add(l, bt), add(l + s, my);
        break;
    case 34:
        add(l + s, t), add(r, t), add(r - s, my), add(r, bt), add(l + s, bt), add(l, my);
        break;
    default:
        break;
    }
    return n;
}
