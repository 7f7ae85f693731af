// Layouts of the under and over templates: a bar, brace, bracket, parenthesis, tilde or hat stretched to the
// base's width with its overhangs, and stacked with the base so that nested ones keep their distance.
#include "foundation/helpers.h"
#include "stretchy/horizontal.h"
#include "templates/ctempl.h"
#include "templates/layout_template.h"
#include "templates/under_over.h"

using namespace qxtlayout;

namespace {

// Stretches the embellishment by its kind: the rules to a width and thickness, the glyph kinds to the base. A
// kind neither has is left as it is.
void StretchEmbellishment(ceqn* eq, ceq* e, ceq* base, int32_t thickness) {
    if (e->kind != ceq::kStretchy) {
        return;
    }
    const int32_t w = SignedWidth(base->box);
    switch (e->subtype) {
        case 15: cvariable_overbrace::Stretch(eq, e, base); break;
        case 16: cvariable_underbrace::Stretch(eq, e, base); break;
        case 17: cvariable_overbracket::Stretch(eq, e, base); break;
        case 18: cvariable_underbracket::Stretch(eq, e, base); break;
        case 19: cvariable_overparen::Stretch(eq, e, base); break;
        case 20: cvariable_underparen::Stretch(eq, e, base); break;
        case 41: cvariable_overtilde::Stretch(eq, e, base); break;
        case 42: cvariable_overhat::Stretch(eq, e, base); break;
        case 23:
        case 25:
        case 58:
        case 59: StretchRule(eq, e, w, thickness); break;
        default: break;
    }
}

int32_t Thickness(ceqn* eq, const ceq* e, float entry35, bool truncate) {
    int32_t t = truncate ? TruncToInt(entry35) : RoundToInt(entry35);
    if ((eq->GetNodeFontStyle(e) & kFontStyleBold) != 0) {
        t = RoundToInt((1.0f + eq->GetSpacing(99)->value / 100.0f) * static_cast<float>(t));
    }
    return t > 1 ? t : 1;
}

// Widens the embellishment to the base and its overhangs (or the least width), centres it on the base with the
// overhangs' difference, and moves both right when it reaches left of the base.
void PlaceAcross(ceq* e, ceq* b, int32_t lo, int32_t ro, int32_t minw) {
    const int32_t wb = SignedWidth(b->box);
    const int32_t span = SatAdd(SatAdd(wb, lo), ro);
    e->box.right = SatAdd(e->box.left, minw > span ? minw : span);
    MoveRectBy(e->box, Half(SatSub(wb, SignedWidth(e->box))), 0);
    if (lo != ro) {
        MoveRectBy(e->box, SatSub(0, Half(SatSub(lo, ro))), 0);
    }
    if (e->box.left < b->box.left) {
        const int32_t dx = SatSub(b->box.left, e->box.left);
        MoveRectBy(b->box, dx, 0);
        MoveRectBy(e->box, dx, 0);
    }
}

void Finish(ceq* t, const ceq* b, const FontMetrics& m) {
    ceq::FitBoxToChildren(t);
    switch (AlignOf(t)) {
        case 1: t->baseline = CentredBaseline(t->box.top, t->box.bottom, m); break;
        case 2:
            t->baseline = SatAdd(Max(b->baseline, ceq::MaxBaselineOfSize(b, ceq::GetSizeIndex(b))), t->box.top);
            break;
        default: t->baseline = SatAdd(b->box.top, b->baseline); break;
    }
    ceq::FitInkToChildren(t);
}

// The larger of two candidate moves, the second when they are equal.
double Larger(double first, double second) { return first > second ? first : second; }

bool EndsInItalic(ceqn* eq, const ceq* b) {
    const ceq* last = b->firstChild;
    while (last != nullptr && last->next != nullptr) {
        last = last->next;
    }
    return last != nullptr && last->kind == ceq::kChar && (eq->GetNodeFontStyle(last) & kFontStyleItalic) != 0;
}

}  // namespace

void ctempl_over::Layout(ceqn* eq, ceq* t) const {
    ceq* b = nullptr;
    ceq* e = nullptr;
    ctempl::GetTwoBoxes(t, &b, &e);
    if (eq == nullptr || b == nullptr || e == nullptr) {
        return;
    }
    const float p = SizePoints(eq, t);
    const double emb = EntryAt(eq, 33, p);
    const double gapEntry = EntryAt(eq, 36, p);
    const double gap = gapEntry > 0 ? gapEntry : 0.0;
    const int32_t th = Thickness(eq, e, EntryAt(eq, 35, p), false);
    const int32_t minw = Max(RoundToInt(EntryAt(eq, 71, p)), 1);
    int32_t lo = RoundToInt(EntryAt(eq, 73, p));
    int32_t ro = RoundToInt(EntryAt(eq, 105, p));
    const FontMetrics fm = PrepareTemplateFont(eq, t, 0);
    StretchEmbellishment(eq, e, b, th);

    // Never narrower than one zoomed point: the overhangs share the shortfall.
    const double one = Z1(eq);
    const double span = static_cast<double>(SignedWidth(b->box)) + lo + ro;
    if (span < one) {
        const int32_t half = TruncToInt((one - span) / 2.0);
        lo = SatAdd(lo, half);
        ro = SatAdd(ro, half);
    }
    PlaceAcross(e, b, lo, ro, minw);
    if (EndsInItalic(eq, b)) {
        e->box.right = SatAdd(e->box.right, RoundToInt(EntryAt(eq, 106, p)));
    }

    const double nested = EntryAt(eq, 125, p);
    int32_t inner = 0;
    double dy = 0;
    if (nested > 0 && ceq::GetOverTemplateBase(b, &inner)) {
        dy = Larger(e->baseline + nested - inner, e->baseline + emb - b->baseline);
    } else {
        dy = Larger(e->baseline + emb - b->baseline, e->baseline + gap - b->ink.top);
    }
    MoveRectBy(b->box, 0, RoundToInt(static_cast<float>(dy)));
    Finish(t, b, fm);
}

void ctempl_under::Layout(ceqn* eq, ceq* t) const {
    ceq* b = nullptr;
    ceq* e = nullptr;
    ctempl::GetTwoBoxes(t, &b, &e);
    if (eq == nullptr || b == nullptr || e == nullptr) {
        return;
    }
    const float p = SizePoints(eq, t);
    const double emb = TruncToInt(EntryAt(eq, 34, p));
    const int32_t th = Thickness(eq, e, EntryAt(eq, 35, p), true);
    const int32_t minw = RoundToInt(EntryAt(eq, 71, p));
    int32_t lo = RoundToInt(EntryAt(eq, 73, p));
    int32_t ro = RoundToInt(EntryAt(eq, 105, p));
    const FontMetrics fm = PrepareTemplateFont(eq, t, 0);
    StretchEmbellishment(eq, e, b, th);

    const int64_t span = static_cast<int64_t>(SignedWidth(e->box)) + lo + ro;
    if (span < minw) {
        const int32_t half = SatInt((minw - span) / 2);
        lo = SatAdd(lo, half);
        ro = SatAdd(ro, half);
    }
    PlaceAcross(e, b, lo, ro, minw);

    const double nested = EntryAt(eq, 125, p);
    int32_t inner = 0;
    double dy = 0;
    if (nested > 0 && ceq::GetUnderTemplateBase(b, &inner)) {
        dy = Larger(inner + nested - e->baseline, b->baseline + emb - e->baseline);
    } else {
        const double byBaseline = b->baseline + emb - e->baseline;
        const double byInk = static_cast<double>(b->box.top) + b->ink.bottom + One(eq);
        dy = byBaseline > byInk ? byBaseline : byInk;
    }
    MoveRectBy(e->box, 0, RoundToInt(static_cast<float>(dy)));
    Finish(t, b, fm);
}
