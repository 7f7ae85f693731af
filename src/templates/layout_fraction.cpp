// Layouts of the fraction templates: the numerator and denominator stacked around a rule, or set beside a
// diagonal or slashed stroke.
#include "foundation/helpers.h"
#include "templates/ctempl.h"
#include "templates/fraction.h"
#include "templates/layout_template.h"

using namespace qxtlayout;

namespace {

// The template's size in zoomed points split at entry 98: the part above the baseline and the part below.
void SizeShares(ceqn* eq, const ceq* t, float* above, float* below) {
    const float a = eq->ApplyZoom(SizePoints(eq, t));
    // Entry 98 is read as a percentage of the size: a zoomed size of 100 with an entry of 20 gives
    // 80 above and 20 below.
    const float p = eq->GetSpacing(98)->value;
    *above = a * (100.0f - p) / 100.0f;
    *below = a * p / 100.0f;
}

// The bottom-aligned baseline: the larger of the slot's own baseline offset and the deepest baseline of its size
// among it and the children after it.
int32_t BottomBaseline(const ceq* t, const ceq* slot) {
    const int32_t m = ceq::MaxBaselineOfSize(slot, ceq::GetSizeIndex(slot));
    return SatAdd(Max(slot->baseline, m), t->box.top);
}

// The ink is set in the stroke's own coordinates, starting at 0, so the box needs its final width
// and height first; shifting the box afterwards does no harm.
void FinishStroke(ceq* stroke, int32_t thickness) {
    stroke->ink.Set(0, 0, SignedWidth(stroke->box), SignedHeight(stroke->box));
    stroke->param = static_cast<uint32_t>(thickness);
}

// Shifts the three boxes together so that a smallest left edge of `m` lands on 0. A negative `m`
// moves them right: -12 shifts by +12.
void MoveAllLeft(ceq* a, ceq* b, ceq* c, int32_t m) {
    const int32_t dx = SatSub(0, m);
    MoveRectBy(a->box, dx, 0);
    MoveRectBy(b->box, dx, 0);
    MoveRectBy(c->box, dx, 0);
}

// Height over width of the diagonal stroke is (a + d) / a; this gives width per height, 0 (a vertical stroke)
// when the font could not be measured.
float RunPerHeight(const FontMetrics& m) {
    // Summed in 64 bits so that two large metrics can't overflow. Ascent 80 and descent 20 give a
    // ratio of 1.25, hence 0.8 of width per unit of height.
    const int64_t sum = static_cast<int64_t>(m.ascent) + m.descent;
    if (m.ascent <= 0 || sum <= 0) {
        return 0.0f;
    }
    const float r = static_cast<float>(sum) / static_cast<float>(m.ascent);
    return 1.0f / r;
}

void LayoutDiagonal(ceqn* eq, ceq* t, bool script) {
    ceq* n = nullptr;
    ceq* d = nullptr;
    ceq* s = nullptr;
    ctempl::GetThreeBoxesInOrder(t, &n, &d, &s);
    if (n == nullptr || d == nullptr || s == nullptr) {
        return;
    }
    const int32_t gap = EntryDevice(eq, 9, t);
    const int32_t th = script ? StrokeThickness(eq, t, t, s, false, true) : StrokeThickness(eq, t, t->parent, s);
    const FontMetrics fm = PrepareTemplateFont(eq, t, 0);

    const int32_t nInkBottom = SatAdd(n->box.top, n->ink.bottom);
    // The denominator starts right of the numerator by two gaps and the stroke's thickness, and
    // one unit below the numerator's ink.
    MoveRectBy(d->box, SatAdd(SatAdd(n->box.right, SatAdd(gap, gap)), th), SatAdd(nInkBottom, 1));

    const float inv = RunPerHeight(fm);
    const int32_t x0 = SatAdd(SatAdd(n->box.right, gap), 1);
    const int32_t y0 = SatAdd(nInkBottom, 1);
    const int32_t strokeBottom = SatAdd(d->box.top, d->ink.bottom);
    const float h = static_cast<float>(SatSub(strokeBottom, y0));
    // The stroke runs through (x0, y0), just past the numerator's lower right. From there it goes
    // down and left to the denominator's ink bottom, and up and right to the top edge. With x0
    // 106, a drop of 50 and 0.8 per unit, the left edge is 66.
    s->box.left = TruncToInt(static_cast<float>(x0) - h * inv);
    s->box.top = 0;
    s->box.right = TruncToInt(static_cast<float>(x0) + static_cast<float>(SatAdd(n->ink.bottom, 1)) * inv +
                              static_cast<float>(th));
    s->box.bottom = strokeBottom;

    // The stroke's foot can reach left of the numerator, so the smaller of the two left edges
    // becomes the origin before the template's box is fitted.
    MoveAllLeft(n, d, s, Min(n->box.left, s->box.left));
    FinishStroke(s, th);
    ceq::FitBoxToChildren(t);
    switch (AlignOf(t)) {
        case 1: t->baseline = CentredBaseline(t->box.top, t->box.bottom, fm); break;
        case 2: t->baseline = BottomBaseline(t, d); break;
        default: {
            const int64_t half = (static_cast<int64_t>(fm.ascent) + fm.descent) / 2;
            // Puts the middle of the font's ascent and descent on the denominator's top: top 60,
            // ascent 80 and descent 20 give 60 - 50 + 80 = 90.
            t->baseline = SatInt(static_cast<int64_t>(d->box.top) - half + fm.ascent);
            break;
        }
    }
    ceq::FitInkToChildren(t);
}

}  // namespace

void ctempl_vertical_fraction::Layout(ceqn* eq, ceq* t) const {
    ceq* den = nullptr;
    ceq* num = nullptr;
    ceq* rule = nullptr;
    // The denominator comes first among the children here, whereas the diagonal and slash layouts
    // take the numerator first.
    ctempl::GetThreeBoxesInOrder(t, &den, &num, &rule);
    if (eq == nullptr || den == nullptr || num == nullptr || rule == nullptr) {
        return;
    }
    const int32_t numH = EntryDevice(eq, 4, num);
    const int32_t denD = EntryDevice(eq, 5, den);
    const int32_t over = EntryDevice(eq, 6, t);
    // A negative entry counts as 0, so the minimum gap never lets ink cross the rule.
    const int32_t g = Max(EntryDevice(eq, 95, t), 0);
    const int32_t th = StrokeThickness(eq, t, t, rule);
    const FontMetrics fm = PrepareTemplateFont(eq, t, eq->GetNodeFontStyle(t));

    const int32_t widest = Max(SignedWidth(num->box), SignedWidth(den->box));
    qxtlayout::StretchRule(eq, rule, SatAdd(widest, SatAdd(over, over)), th);
    rule->ink.Set(0, 0, SignedWidth(rule->box), SignedHeight(rule->box));
    rule->param = static_cast<uint32_t>(th);

    // Both slots are centred on the width the rule really has after stretching, so this must
    // follow StretchRule.
    const int32_t ruleWidth = SignedWidth(rule->box);
    MoveRectBy(num->box, Half(SatSub(ruleWidth, SignedWidth(num->box))), 0);
    MoveRectBy(den->box, Half(SatSub(ruleWidth, SignedWidth(den->box))), 0);

    const int32_t bN = SatAdd(num->box.top, LastLineBaseline(num));
    // The baseline distance normally decides, but deep ink pushes the rule down: baseline 30 plus
    // 12 is 42, ink bottom 45 plus 3 is 48, so the rule goes to 48.
    const int32_t ruleY = Max(SatAdd(bN, numH), SatAdd(SatAdd(num->box.top, num->ink.bottom), g));
    MoveRectTo(rule->box, rule->box.left, ruleY);

    float above = 0;
    float below = 0;
    SizeShares(eq, t, &above, &below);
    // The same choice below the rule. Ink rising above the denominator's box has a negative top
    // and needs more room: 40 - 32 gives 8, but 3 - (-6) gives 9, so 9 is used.
    const int32_t denY = SatAdd(rule->box.bottom, Max(SatSub(denD, TruncToInt(above)), SatSub(g, den->ink.top)));
    MoveRectTo(den->box, den->box.left, denY);

    ceq::FitBoxToChildren(t);
    switch (AlignOf(t)) {
        case 1: t->baseline = CentredBaseline(t->box.top, t->box.bottom, fm); break;
        case 2: t->baseline = BottomBaseline(t, den); break;
        default:
            // Places the baseline so that the rule's middle falls halfway up the size: a rule from
            // 48 to 50 with shares 80 and 20 gives 49 + 30 = 79.
            t->baseline = SatAdd(SatInt((static_cast<int64_t>(rule->box.top) + rule->box.bottom) / 2),
                                 TruncToInt((above - below) / 2.0f));
            break;
    }
    ceq::FitInkToChildren(t);
}

void ctempl_script_vertical_fraction::Layout(ceqn* eq, ceq* t) const {
    ctempl_vertical_fraction::instance.Layout(eq, t);
}

void ctempl_diagonal_fraction::Layout(ceqn* eq, ceq* t) const {
    // LayoutDiagonal checks only the children for null, so `eq` has to be checked before the call.
    if (eq != nullptr) {
        LayoutDiagonal(eq, t, false);
    }
}

void ctempl_script_diagonal_fraction::Layout(ceqn* eq, ceq* t) const {
    if (eq != nullptr) {
        LayoutDiagonal(eq, t, true);
    }
}

void ctempl_slash_fraction::Layout(ceqn* eq, ceq* t) const {
    ceq* n = nullptr;
    ceq* d = nullptr;
    ceq* s = nullptr;
    ctempl::GetThreeBoxesInOrder(t, &n, &d, &s);
    if (eq == nullptr || n == nullptr || d == nullptr || s == nullptr) {
        return;
    }
    const int32_t gap = EntryDevice(eq, 9, t);
    const int32_t th = StrokeThickness(eq, t, t, s);
    const FontMetrics fm = PrepareTemplateFont(eq, t, 0);

    // Lowers the slot with the smaller baseline offset until the two baselines meet.
    if (n->baseline > d->baseline) {
        MoveRectBy(d->box, 0, SatSub(n->baseline, d->baseline));
    } else {
        MoveRectBy(n->box, 0, SatSub(d->baseline, n->baseline));
    }
    const int32_t bottom = Max(n->box.bottom, d->box.bottom);
    const int64_t sum = static_cast<int64_t>(fm.ascent) + fm.descent;
    // Half the run of the diagonal stroke, so twice as steep: ascent 80 and descent 20 give 0.4.
    // Unusable metrics give 0, a vertical stroke.
    const float run = sum > 0 && fm.ascent > 0 ? static_cast<float>(fm.ascent) / (2.0f * static_cast<float>(sum))
                                               : 0.0f;
    const int32_t depth = Max(fm.descent, SatSub(n->ink.bottom, n->baseline));
    const int32_t x1 = SatAdd(n->box.right, gap);
    const int32_t y1 = SatAdd(SatAdd(SatAdd(n->box.top, n->baseline), depth), gap);
    const float fx1 = static_cast<float>(x1);
    const float fy1 = static_cast<float>(y1);
    // At height y the stroke's left side is at x1 + (y1 - y) * run; the box edges are that line
    // taken at the bottom and at 0, plus the thickness on the right.
    s->box.left = TruncToInt(fx1 - static_cast<float>(SatSub(bottom, y1)) * run);
    s->box.top = 0;
    s->box.right = TruncToInt(fx1 + fy1 * run + static_cast<float>(th));
    s->box.bottom = bottom;
    // Each slot follows the slant: the numerator keeps its gap at its bottom corner, and the
    // denominator clears the stroke at its own top, where the stroke reaches furthest right beside
    // it.
    MoveRectBy(n->box, TruncToInt(static_cast<float>(SatSub(y1, n->box.bottom)) * run), 0);
    MoveRectBy(d->box,
               TruncToInt(fx1 + static_cast<float>(SatSub(y1, d->box.top)) * run + static_cast<float>(th) +
                          static_cast<float>(gap)),
               0);
    FinishStroke(s, th);
    MoveAllLeft(n, d, s, Min(s->box.left, n->box.left));

    ceq::FitBoxToChildren(t);
    switch (AlignOf(t)) {
        case 1: t->baseline = CentredBaseline(t->box.top, t->box.bottom, fm); break;
        case 2:
            // The slots stand side by side, so the deepest baseline is sought from both, not from
            // the denominator alone.
            t->baseline = SatAdd(Max(ceq::MaxBaselineOfSize(n, ceq::GetSizeIndex(n)),
                                     ceq::MaxBaselineOfSize(d, ceq::GetSizeIndex(d))),
                                 t->box.top);
            break;
        default:
            t->baseline = Max(SatAdd(n->box.top, n->baseline), SatAdd(d->box.top, d->baseline));
            break;
    }
    ceq::FitInkToChildren(t);
}
