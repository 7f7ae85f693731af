// Radical signs: a hook of four strokes (tail end, tail, slope and bar) sized from the equation's spacing values
// around the radicand, and its mirror image.
#include "stretchy/radical.h"

#include <algorithm>
#include <cmath>

#include "stretchy/stretch_common.h"
#include "stretchy/stretch_draw.h"

namespace {

using namespace stretchy;

// Fits a radical sign around its radicand and strokes it as one connected line. StretchRadical
// sets the sign's box and baseline, moves the radicand into place and leaves the bar's thickness
// in the node's param. DrawRadical reads the box and param back but works out the hook's corners
// again from the same spacing entries, so the hook formulas in the two must stay in step.
[[maybe_unused]] constexpr uint32_t kSubtypeSqrt = 0;
constexpr uint32_t kSubtypeRsqrt = 62;

bool IsScriptSize(uint32_t size) {
    return size == 1 || size == 2 || size == 10;
}

// Spacing numbers are single-precision values: n(i) = stored number / 100 in float.
float N(ceqn& eq, uint32_t index) {
    return static_cast<float>(eq.GetSpacing(index)->value) / 100.0f;
}

// At least one pixel.

void StretchRadical(ceqn* eq, ceq* s, ceq* r, bool mirrored) {
    if (eq == nullptr || s == nullptr || s->parent == nullptr || r == nullptr) {
        return;
    }
    const double p = TemplatePoints(*eq, s);
    const double zP = p * ZoomFactor(*eq);
    auto Z = [&](uint32_t i) { return Round(ZoomedSpacing(*eq, i, p)); };
    const int32_t ovh = Z(27);
    const int32_t gap = Z(26);
    const int32_t hgt = Z(22);
    const int32_t dep = Z(23);
    const int32_t minGap = std::max<int32_t>(1, Z(29));
    int32_t t = std::max<int32_t>(1, Z(28));
    // Small sizes thin the bar but never below one pixel, and size 10 is reduced twice: t 8 with a
    // ratio of 0.5 becomes 4, then 3. A ratio of zero or less skips the first reduction.
    if (IsScriptSize(s->size)) {
        const double ratio = N(*eq, 94);
        if (ratio > 0) {
            t = ratio * t > 1 ? Trunc(ratio * t) : 1;
        }
        if (s->size == 10) {
            t = 0.75 * t > 1 ? Trunc(0.75 * t) : 1;
        }
    }
    const float w = N(*eq, 78) + N(*eq, 79) + N(*eq, 80);
    const double k = N(*eq, 81);
    const int32_t m = Z(82);
    // The hook may widen with the radicand's height only up to this limit. With zP 20, w 0.5, k
    // 0.1 and a height of 60, the hook comes to 10 + 40 * 0.1 * 0.5 = 12, but an m of 11 holds it
    // to 11.
    const double limit = zP * w < m ? static_cast<double>(m) : static_cast<double>(Trunc(zP * w));

    const int32_t minWidth = Z(75);
    const int32_t width = r->box.Width();
    // A narrow radicand with children keeps its width and is centred in the minimum: width 8
    // against 12 moves it right by 2. One without children is widened to the minimum instead.
    if (width < minWidth) {
        if (r->firstChild != nullptr) {
            OffsetSat(r->box, (static_cast<int64_t>(minWidth) - width) / 2, 0);
        } else {
            r->box.right = Sat(int64_t{r->box.left} + minWidth);
            r->ink.right = Sat(int64_t{r->ink.left} + minWidth);
        }
    }
    // The bar must clear the ink above the baseline: ink rising 14 with minGap 2 needs 16, which
    // beats an hgt of 12, and a t of 1 puts the baseline at 17.
    const int64_t inner = static_cast<int64_t>(minGap) + (static_cast<int64_t>(r->baseline) - r->ink.top);
    const int32_t baseline = Sat((hgt > inner ? int64_t{hgt} : inner) + t);
    int64_t depth = static_cast<int64_t>(r->ink.bottom) - r->baseline;
    if (!(depth > dep)) {
        depth = dep;
    }
    const double h = r->box.Height();
    double hook = zP * w + (h - zP) * k * w;
    if (hook > limit) {
        hook = limit;
    }
    const int32_t contentWidth = r->box.Width() > minWidth ? r->box.Width() : minWidth;
    s->box.Set(0, 0, Trunc(static_cast<double>(gap) + hook + contentWidth + ovh), Sat(baseline + depth));
    s->ink = s->box;
    s->baseline = baseline;
    s->param = static_cast<uint32_t>(t);
    // In the mirrored sign the hook is on the right, so just the overhang precedes the radicand.
    OffsetSat(r->box, mirrored ? int64_t{ovh} : int64_t{Trunc(hook + gap)}, 0);
    // The box with the higher baseline is moved down, so neither box goes up: baselines of 17 and
    // 14 lower the radicand by 3. The baseline fields keep their values.
    if (s->baseline > r->baseline) {
        OffsetSat(r->box, 0, static_cast<int64_t>(s->baseline) - r->baseline);
    } else {
        OffsetSat(s->box, 0, static_cast<int64_t>(r->baseline) - s->baseline);
    }
}

}  // namespace

void cvariable_sqrt::Stretch(ceqn* equation, ceq* node, ceq* radicand) {
    StretchRadical(equation, node, radicand, false);
}

void cvariable_rsqrt::Stretch(ceqn* equation, ceq* node, ceq* radicand) {
    StretchRadical(equation, node, radicand, true);
}

namespace stretchy {

void DrawRadical(Canvas& dc, ceqn& eq, const ceq* node, bool forContainer) {
    (void)forContainer;  // the sign is drawn with its three pens in every form
    if (node == nullptr) {
        return;
    }
    const double lt = node->box.left;
    const double rt = node->box.right;
    const double bt = node->box.bottom;
    const double hs = node->box.Height();
    const double full = eq.GetFullSizePoints();
    const double pSize = SizeIndexPoints(eq, node->size);
    const double zP = pSize * ZoomFactor(eq);
    // StretchRadical stored the bar's thickness here; it is held to 1..65535 before it becomes a
    // pen width.
    const int32_t t = node->param <= 1 ? 1 : (node->param > 0xFFFFu ? 0xFFFF : static_cast<int32_t>(node->param));
    const double z85 = ZoomedSpacing(eq, 85, full) / 1.3;
    const double z74 = ZoomedSpacing(eq, 74, full) / 1.3;
    int32_t te = std::max<int32_t>(1, Round(z85));
    // Tall signs get a heavier tail, by a factor held to 1..2: zP 20 and hs 130 give 1 + 0.1 * 100
    // / 20 = 1.5. The negated test also turns a NaN into 1.
    double g = 1 + 0.1 * (hs - 1.5 * zP) / zP;
    if (!(g > 1)) {
        g = 1;
    } else if (g >= 2) {
        g = 2;
    }
    int32_t tt = Round(z74 * g);
    if (!(tt > t)) {
        tt = t;
    }
    if (IsScriptSize(node->size)) {
        const double ratio = N(eq, 94);
        if (ratio > 0) {
            te = std::max<int32_t>(1, Round(z85 * ratio));
            const int32_t x = Round(z74 * g * ratio);
            tt = x > t ? x : t;
        }
        if (node->size == 10) {
            te = 0.75 * te > 1 ? Trunc(0.75 * te) : 1;
            tt = 0.75 * tt > t ? Trunc(0.75 * tt) : t;
        }
    }
    te = te > 0xFFFF ? 0xFFFF : te;
    tt = tt > 0xFFFF ? 0xFFFF : tt;
    const float a = N(eq, 78);
    const float b = a + N(eq, 79);
    const float w = b + N(eq, 80);
    const double e1 = N(eq, 76);
    const double e2 = N(eq, 77);
    const double k = N(eq, 81);
    const double m = Round(ZoomedSpacing(eq, 82, pSize));
    // This height caps the three corner offsets below, as the limit does in StretchRadical: m 11
    // and w 0.5 give 22, so w3 stops at 11.
    const double hc = m / w > zP ? Trunc(m / w) : Trunc(zP);

    const double yE = hs * e1 > 1 ? hs * e1 : 1;
    double x1 = a * zP + (hs - zP) * k * a;
    if (!(x1 > 1)) {
        x1 = 1;
    }
    const double wE = x1 > a * hc ? a * hc : x1;
    double w2 = b * zP + (hs - zP) * k * b;
    if (b * hc < w2) {
        w2 = b * hc;
    }
    double w3 = w * zP + (hs - zP) * k * w;
    if (w * hc < w3) {
        w3 = w * hc;
    }
    // A tail pen thicker than the tail end's moves the upper corner right by the difference.
    const double d = tt - te > 0 ? tt - te : 0;
    const int32_t yR = Trunc(bt - yE - hs * e2);

    DrawFrame frame(dc, eq, node, DrawFrame::Kind::Lines, te);
    const int32_t ib = node->box.bottom;
    const int32_t itp = node->box.top;
    // Each LineTo starts where the last one ended, so the pen changes between strokes without
    // breaking the line, and the strokes must keep this order.
    if (node->subtype != kSubtypeRsqrt) {
        dc.MoveTo(node->box.left, Trunc(bt - yE));
        dc.LineTo(Trunc(lt + wE + d), yR);
        frame.UsePen(tt);
        dc.LineTo(Sat(int64_t{node->box.left} + Round(w2)), ib);
        frame.UsePen(t);
        dc.LineTo(Trunc(lt + w3), itp);
        dc.LineTo(node->box.right, itp);
    } else {
        // The mirror is traced from the bar to the tail end, so its pens come in reverse order,
        // and pen widths are taken off the right edge to place the corners.
        frame.UsePen(t);
        dc.MoveTo(node->box.left, itp);
        dc.LineTo(Trunc(rt - t - w3), itp);
        dc.LineTo(Sat(int64_t{node->box.right} - t - Round(w2)), ib);
        frame.UsePen(tt);
        dc.LineTo(Trunc(rt - te / 2 - tt - wE + d), yR);
        frame.UsePen(te);
        dc.LineTo(Trunc(rt - tt - wE + d), yR);
        dc.LineTo(Sat(int64_t{node->box.right} - te), Trunc(bt - yE));
    }
}

}  // namespace stretchy
