// Fitting the angle brackets and the single, double and triple bars to their content. The angle brackets follow
// the corner rules (level steps rounded to whole pixels) except in mode 5; the bars keep the level steps in floating
// point and truncate the sum once. Sums are taken in double and converted once, saturating.
//
// The single bar is as wide as the stroke the template draws in it: the stroke width t x k is rounded as for the
// double and triple bars. Truncating t first made the box one pixel narrower than the stroke at some sizes, which
// left stale pixels beside the bar on incremental repaints.
#include <cmath>
#include <cstdint>

#include "foundation/font/mychar.h"
#include "foundation/font/myfont.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/info.h"
#include "stretchy/angle_bar.h"
#include "editing/ceqn_editor.h"
#include "elements/ceqn_draw.h"
#include "stretchy/stretch_common.h"

namespace {

using stretchy::FillRectPath;
using stretchy::Round;
using stretchy::Sat;
using stretchy::SatLine;
using stretchy::Trunc;

// The measurements both fits start from, taken once by Measure before anything is written to the
// node or its content.
struct Metrics {
    double z = 0;
    double s = 0;     // zoomed em height
    double inc = 0;   // one level step, zoomed
    double p = 0;     // part of the em below the baseline (fraction)
    double a = 0;     // em top to baseline
    double axis = 0;  // em middle above the baseline
    // 6 matches no case of the fitting switches, so a node whose parent carries no alignment info
    // keeps its height and baseline.
    uint32_t mode = 6;
    int32_t level = 0;
    // Content box height, ink height, ink bottom and baseline, in 64 bits so that differences and
    // sums of extreme coordinates do not wrap.
    int64_t hc = 0, ic = 0, bc = 0, cb = 0;
};

Metrics Measure(ceqn& eq, const ceq* node, const ceq* content) {
    Metrics m;
    m.z = stretchy::ZoomFactor(eq);
    const double sp = stretchy::TemplatePoints(eq, node);
    m.s = sp * m.z;
    m.inc = stretchy::ZoomedSpacing(eq, 84, sp);
    m.p = stretchy::SpacingNumber(eq, 98) / 100.0;
    // With s = 16 and p = 0.25, the baseline lies a = 12 below the em top and the em middle lies
    // axis = 4 above the baseline.
    m.a = m.s * (1.0 - m.p);
    m.axis = m.s * (0.5 - m.p);
    const ceq_info* info = ceq::GetInfo(node->parent);
    // The class test must come before the cast, as other kinds of info have no mode or level to
    // read.
    if (info != nullptr && info->IsKindOf(cinfo_align::kClassName)) {
        const auto* align = static_cast<const cinfo_align*>(info);
        m.mode = align->mode;
        m.level = align->value;
    }
    m.hc = static_cast<int64_t>(content->box.bottom) - content->box.top;
    m.ic = static_cast<int64_t>(content->ink.bottom) - content->ink.top;
    m.bc = content->ink.bottom;
    m.cb = content->baseline;
    return m;
}

// The height of a sum, at least trunc(2z).
int32_t HeightOf(double sum, double z) {
    // A NaN compares false with everything, so it needs its own test to end at the minimum height.
    if (std::isnan(sum) || sum < 2.0 * z) {
        return Trunc(2.0 * z);
    }
    return Trunc(sum);
}

// Mode 3 centres the symbol on the content (its ink once that is taller than the point size); mode 4 puts both on
// the middle of a minus sign.
void CentreSemiFixed(ceqn& eq, const ceq* node, ceq* content, const Metrics& m, int32_t h, int32_t& baseline) {
    // middle2 is twice the content's middle, which keeps a half pixel until the final division.
    // With cb = 20, middle2 = 24 and h = 30, mode 3 gives 20 - (24 - 30) / 2 = 23: the symbol's
    // middle, 15, is 3 lower than the content's, 12, and its baseline moves by the same 3.
    const int64_t middle2 = stretchy::SemiFixedMiddle2(content, m.s);
    if (m.mode == 3) {
        baseline = Sat(m.cb - (middle2 - h) / 2);
    } else {
        stretchy::CentreOnMinus(eq, node, eq.GetNodeSymbolPointSize(node), h, middle2, content, baseline);
    }
}

// The height and the baseline of an angle bracket in the template's mode; the height is the box's bottom as it
// stands for a mode outside 0 to 5, and so is the baseline.
void FitAngleHeight(ceqn* eq, ceq* node, ceq* content, const Metrics& m, int32_t& h, int32_t& baseline) {
    int64_t g = Round(stretchy::ZoomedSpacing(*eq, 0, stretchy::TemplatePoints(*eq, node)));
    // A negative gap may not eat up the content. With ink height 10, z = 1 and g = -6 the sum
    // would be -2, so g becomes trunc((2 - 10) / 2) = -4 and leaves the minimum of 2.
    if (g < 0 && static_cast<double>(m.ic + 2 * g) < 2.0 * m.z) {
        g = Trunc((2.0 * m.z - static_cast<double>(m.ic)) * 0.5);
    }
    const double levelInc = static_cast<double>(m.level) * m.inc;
    const int64_t q = Round(levelInc);
    h = node->box.bottom;
    baseline = node->baseline;
    switch (m.mode) {
        case 0:
            // The gap counts above and below. With hc = 20, q = 3, g = 2 and axis = 4, h is 27 and
            // the baseline trunc(13.5 + 4) = 17, which puts the bracket's middle on the axis.
            h = HeightOf(static_cast<double>(m.hc + q + 2 * g), m.z);
            baseline = Trunc(h * 0.5 + m.axis);
            break;
        case 1:
            h = HeightOf(static_cast<double>(m.bc + q + 2 * g), m.z);
            // Half the level step goes above the content and is rounded by itself: a step of 3.2
            // adds 3 to the height and moves the baseline by 2.
            baseline = Sat(m.cb + Round(levelInc * 0.5) + g);
            break;
        case 2:
            h = HeightOf(static_cast<double>(m.bc + q + 2 * g), m.z);
            // Mode 2 also moves the content's own baseline so that its middle meets the axis, a
            // side effect that callers asking only for a height get too.
            content->baseline = Trunc(static_cast<double>(m.hc) * 0.5 + m.axis);
            baseline = Trunc(h * 0.5 + m.axis);
            break;
        case 3:
        case 4: {
            int64_t e = 0;
            // The step is a divisor, so without a positive one there is no extra height.
            if (m.inc > 0) {
                // Ink taller than the em adds the nearest whole number of steps: ink 31, em 16 and
                // step 4 give 15 / 4 = 3.75, so 4 steps and e = 16. Ink shorter than the em would
                // give a negative e, which is set to 0.
                e = Round(static_cast<double>(Round((static_cast<double>(m.ic) - m.s) / m.inc)) * m.inc);
                if (e < 0) {
                    e = 0;
                }
            }
            h = HeightOf(static_cast<double>(static_cast<int64_t>(Trunc(m.s)) + e + q + 2 * g), m.z);
            CentreSemiFixed(*eq, node, content, m, h, baseline);
            break;
        }
        case 5:
            // Mode 5 leaves the content out: only em, gap and level count. With s = 16, g = 2,
            // levelInc = 4 and p = 0.25, h is 24 and the baseline 12 + 2 + 3 = 17, the level step
            // being shared out above and below the baseline as the em is.
            h = HeightOf(m.s + 2.0 * static_cast<double>(g) + levelInc, m.z);
            baseline = Trunc(m.a + static_cast<double>(g) + levelInc * (1.0 - m.p));
            break;
        default:
            break;
    }
}

void FitAngle(ceqn* eq, ceq* node, ceq* content) {
    if (eq == nullptr || node == nullptr || node->parent == nullptr || content == nullptr) {
        return;
    }
    const Metrics m = Measure(*eq, node, content);
    int32_t h = 0;
    int32_t baseline = 0;
    FitAngleHeight(eq, node, content, m, h, baseline);
    const int32_t quarter = Round(0.25 * m.s);
    int32_t w = quarter;
    if (m.mode != 5) {
        // Outside mode 5 the bracket widens with tall content: for s = 16 the quarter em is 4, and
        // ink 35 high raises the width to 5.
        const int64_t seventh = m.ic / 7;
        if (seventh > w) {
            w = Sat(seventh);
        }
    }
    // The box is written last because FitAngleHeight starts from its old bottom, which an unlisted
    // mode keeps.
    node->box.Set(0, 0, w, h);
    node->ink = node->box;
    node->baseline = baseline;
}

// Takes the same modes as FitAngleHeight but adds the level step unrounded: hc = 20, gl = 2 and a
// step of 3.7 make 27.7, cut to 27, where a bracket gets 28. `strokes` affects only the width.
void FitBar(ceqn* eq, ceq* node, ceq* content, int32_t strokes) {
    if (eq == nullptr || node == nullptr || node->parent == nullptr || content == nullptr) {
        return;
    }
    const Metrics m = Measure(*eq, node, content);
    const double sp = stretchy::TemplatePoints(*eq, node);
    const double gl = Round(stretchy::ZoomedSpacing(*eq, 61, sp));
    double t = stretchy::ZoomedSpacing(*eq, 3, sp);
    if ((eq->GetNodeFontStyle(node) & kFontStyleBold) != 0) {
        // The bold surcharge is a percentage: 50 turns a stroke of 2 into 3. It is applied before
        // rounding, so a small surcharge may not show.
        t *= 1.0 + stretchy::SpacingNumber(*eq, 99) / 100.0;
    }
    int64_t stroke = Round(t);
    if (stroke < 1) {
        stroke = 1;
    }
    const double levelInc = static_cast<double>(m.level) * m.inc;
    int32_t h = node->box.bottom;
    int32_t baseline = node->baseline;
    switch (m.mode) {
        case 0:
            h = HeightOf(static_cast<double>(m.hc) + 2.0 * gl + levelInc, m.z);
            baseline = Trunc(h * 0.5 + m.axis);
            break;
        case 1:
            h = HeightOf(static_cast<double>(m.bc) + 2.0 * gl + levelInc, m.z);
            baseline = Trunc(static_cast<double>(m.cb) + gl + levelInc * 0.5);
            break;
        case 2:
            h = HeightOf(static_cast<double>(m.bc) + 2.0 * gl + levelInc, m.z);
            content->baseline = Trunc(static_cast<double>(m.hc) * 0.5 + m.axis);
            baseline = Trunc(h * 0.5 + m.axis);
            break;
        case 3:
        case 4: {
            double e = 0;
            if (m.inc > 0) {
                // Counts only full steps, unlike the bracket's rounding: ink 31, em 16 and step 4
                // give 3 steps, so e = 12 instead of 16.
                e = Trunc(static_cast<double>(Trunc((static_cast<double>(m.ic) - m.s) / m.inc)) * m.inc);
                if (e < 0) {
                    e = 0;
                }
            }
            h = HeightOf(static_cast<double>(Trunc(m.s)) + 2.0 * gl + e + levelInc, m.z);
            CentreSemiFixed(*eq, node, content, m, h, baseline);
            break;
        }
        case 5:
            h = HeightOf(m.s + 2.0 * gl + levelInc, m.z);
            baseline = Trunc(m.a + gl + levelInc * (1.0 - m.p));
            break;
        default:
            break;
    }
    // Neighbouring strokes are one zoomed unit apart. With stroke = 2 and z = 1 the widths are 2,
    // 5 and 8 for one, two and three strokes.
    int32_t w = Sat(stroke);
    if (strokes == 2) {
        w = Trunc(m.z + 2.0 * static_cast<double>(stroke));
    } else if (strokes == 3) {
        w = Trunc(2.0 * m.z + 3.0 * static_cast<double>(stroke));
    }
    node->box.Set(0, 0, w, h);
    node->ink = node->box;
    node->baseline = baseline;
}

}  // namespace

namespace stretchy {

// Gives the bracket's height and baseline without changing the node's box. On false, both outputs
// keep what the caller put in them.
bool FitDelimiterHeight(ceqn* eq, ceq* node, ceq* content, int32_t& height, int32_t& baseline) {
    if (eq == nullptr || node == nullptr || node->parent == nullptr || content == nullptr) {
        return false;
    }
    FitAngleHeight(eq, node, content, Measure(*eq, node, content), height, baseline);
    return true;
}

}  // namespace stretchy

// Both brackets get the same size, since nothing in the fit depends on the side.
void cvariable_langle::Stretch(ceqn* eq, ceq* node, ceq* content) { FitAngle(eq, node, content); }
void cvariable_rangle::Stretch(ceqn* eq, ceq* node, ceq* content) { FitAngle(eq, node, content); }
void cvariable_vertical_line::Stretch(ceqn* eq, ceq* node, ceq* content) { FitBar(eq, node, content, 1); }
void cvariable_vertical_double_line::Stretch(ceqn* eq, ceq* node, ceq* content) { FitBar(eq, node, content, 2); }
void cvariable_vertical_triple_line::Stretch(ceqn* eq, ceq* node, ceq* content) { FitBar(eq, node, content, 3); }

namespace stretchy {

void DrawAngleOrBar(Canvas& dc, ceqn& eq, const ceq* node, bool forContainer) {
    if (node == nullptr) {
        return;
    }
    const uint32_t s = node->subtype;
    // Brackets are 9 and 10; 22, 24 and 57 are one, two and three bars. The `default` branches
    // below rely on this filter and draw three bars, so a new subtype needs its own case in both
    // switches.
    if (s != 9 && s != 10 && s != 22 && s != 24 && s != 57) {
        return;
    }
    // The stroke width is held between 1 and the largest 32-bit value, so 0 still draws a visible
    // stroke.
    const int64_t w = node->param <= 1 ? 1 : (node->param > 0x7FFFFFFFu ? 0x7FFFFFFF : node->param);
    const int64_t l = node->box.left, t = node->box.top, r = node->box.right, b = node->box.bottom;
    const int64_t mid = (t + b) / 2;
    DrawFrame frame(dc, eq, node, DrawFrame::Kind::Lines, forContainer ? static_cast<int32_t>(w) : 0);
    const double z = ZoomFactor(eq);
    // Edges of the middle one of three bars, one zoomed unit after the first. With l = 0, w = 2, z
    // = 1 and r = 8 the bars cover 0 to 2, 3 to 5 and 6 to 8.
    const int64_t x1 = Trunc(z + static_cast<double>(l + w));
    const int64_t x2 = Trunc(z + static_cast<double>(l + 2 * w));
    // Here the symbol is made of plain lines, so the frame was given w; the filled shapes further
    // down carry w in their own corners and pass 0.
    if (forContainer) {
        switch (s) {
            case 9:
                SatLine(dc, r - w, t, l, mid);
                // Goes on from the tip at `mid`, so this line must directly follow the one before
                // it.
                dc.LineTo(Sat(r - w), Sat(b));
                break;
            case 10:
                SatLine(dc, l + w, t, r, mid);
                dc.LineTo(Sat(l + w), Sat(b));
                break;
            case 22:
                SatLine(dc, l, t, l, b);
                break;
            case 24:
                SatLine(dc, l, t, l, b);
                SatLine(dc, r, t, r, b);
                break;
            default:
                SatLine(dc, l, t, l, b);
                SatLine(dc, x1, t, x1, b);
                SatLine(dc, r, t, r, b);
                break;
        }
        return;
    }
    switch (s) {
        case 9: {
            // The outer and inner edges are w apart horizontally at every height. With l = 0, r =
            // 5, w = 2, t = 0 and b = 20 the corners are (3,0), (5,0), (2,10), (5,20), (3,20) and
            // (0,10).
            const mypoint pts[6] = {{Sat(r - w), Sat(t)}, {Sat(r), Sat(t)}, {Sat(l + w), Sat(mid)},
                                    {Sat(r), Sat(b)},     {Sat(r - w), Sat(b)}, {Sat(l), Sat(mid)}};
            StrokeAndFill(dc, pts, 6);
            break;
        }
        case 10: {
            const mypoint pts[6] = {{Sat(l), Sat(t)},     {Sat(l + w), Sat(t)}, {Sat(r), Sat(mid)},
                                    {Sat(l + w), Sat(b)}, {Sat(l), Sat(b)},     {Sat(r - w), Sat(mid)}};
            StrokeAndFill(dc, pts, 6);
            break;
        }
        case 22:
            FillRectPath(dc, l, t, l + w, b);
            break;
        case 24:
            FillRectPath(dc, l, t, l + w, b);
            // Measured back from the right edge, so the last bar ends at the box whatever the gap
            // was cut to.
            FillRectPath(dc, r - w, t, r, b);
            break;
        default:
            FillRectPath(dc, l, t, l + w, b);
            FillRectPath(dc, x1, t, x2, b);
            FillRectPath(dc, r - w, t, r, b);
            break;
    }
}

}  // namespace stretchy

// `node` is not tested here because DrawAngleOrBar returns on null. The OLE flag chooses lines
// instead of filled shapes.
#define QX_ANGLE_BAR_DRAW(cls)                                                                      \
    void cls::Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const {          \
        if (dc != nullptr && context != nullptr && editor != nullptr) {                             \
            stretchy::DrawAngleOrBar(*dc, *editor, node, context->IsDrawingForOle());               \
        }                                                                                           \
    }

// The five bodies are identical: the node's subtype, not its class, decides which symbol is drawn.
QX_ANGLE_BAR_DRAW(cvariable_langle)
QX_ANGLE_BAR_DRAW(cvariable_rangle)
QX_ANGLE_BAR_DRAW(cvariable_vertical_line)
QX_ANGLE_BAR_DRAW(cvariable_vertical_double_line)
QX_ANGLE_BAR_DRAW(cvariable_vertical_triple_line)

#undef QX_ANGLE_BAR_DRAW
