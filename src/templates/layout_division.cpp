// Layouts of the division templates: long divisions whose sign hooks around the dividend (with the quotient
// over or under the bar), and the angle division, whose sign the template sizes itself.
#include "foundation/helpers.h"
#include "stretchy/division.h"
#include "stretchy/stretch_common.h"
#include "templates/ctempl.h"
#include "templates/division.h"
#include "templates/layout_template.h"

using namespace qxtlayout;

namespace {

constexpr uint32_t kHookRow = 410;

struct hook {
    int32_t width = 0;
    FontMetrics metrics;
};

// The hook glyph of the sign: set up as the template's own character (its width goes to the sign's stretch, its
// ascent and descent serve the centred baseline) and as the sign's glyph record, which the sign's drawing reads.
hook SetUpHook(ceqn* eq, ceq* t, ceq* sign, bool signBold) {
    const ceqn_symbol row = eq->GetEffectiveSymbol(kHookRow);
    mychar& c = t->glyph;
    stretchy::SetSymbolGlyph(*eq, sign, kHookRow, row.code, eq->GetNodeSymbolPointSize(t), c);
    if (!signBold) {
        c.style = 0;
    }
    c.bounds.Set(0, 0, 0, 0);
    c.ascent = 0;
    c.descent = 0;
    c.Measure(static_cast<float>(eq->zoom));
    if (sign != nullptr) {
        c.CopyTo(sign->glyph);
    }
    return hook{SignedWidth(c.bounds), FontMetrics{c.ascent, c.descent}};
}

// Entry i at a node's size in zoomed points, truncated.
int32_t EntryAtNode(ceqn* eq, uint32_t entry, const ceq* node) { return TruncToInt(EntryAt(eq, entry, SizePoints(eq, node))); }

// The bar of the long divisions: entry 7 at the template's size (truncated first when `truncateFirst`), thickened
// for a bold sign, rounded, at least 1.
int32_t BarThickness(ceqn* eq, const ceq* t, const ceq* sign, bool truncateFirst) {
    float v = EntryAt(eq, 7, SizePoints(eq, t));
    if (truncateFirst) {
        v = static_cast<float>(TruncToInt(v));
    }
    if ((eq->GetNodeFontStyle(sign) & kFontStyleBold) != 0) {
        v *= 1.0f + eq->GetSpacing(99)->value / 100.0f;
    }
    const int32_t r = RoundToInt(v);
    return r > 1 ? r : 1;
}

// The part of the template's size above the baseline, truncated.
int32_t AboveBaseline(ceqn* eq, const ceq* t) {
    const double a = eq->ApplyZoom(SizePoints(eq, t));
    return TruncToInt(a * (100.0 - eq->GetSpacing(98)->value) / 100.0);
}

// The gap from the bar down to the baseline of the box under it: entry 5 less the part above the baseline, at
// least one zoomed point.
int32_t BelowBar(ceqn* eq, const ceq* t, const ceq* box) {
    return Max(SatSub(EntryAtNode(eq, 5, box), AboveBaseline(eq, t)), One(eq));
}

bool IsSign(const ceq* s, uint32_t kind) { return s->kind == ceq::kStretchy && s->subtype == kind; }
bool IsSignBold(ceqn* eq, const ceq* s) { return (eq->GetNodeFontStyle(s) & kFontStyleBold) != 0; }

// The last line of a box: its last row for a multi-line box, the box itself otherwise.
const ceq* LastLine(const ceq* b) {
    if (b->kind == ceq::kMultiBox && b->firstChild != nullptr) {
        const ceq* r = b->firstChild;
        while (r->next != nullptr) {
            r = r->next;
        }
        return r;
    }
    return b;
}

// The last line's top and bottom in the template's coordinates.
int32_t LastLineTop(const ceq* b) {
    const ceq* r = LastLine(b);
    return r == b ? b->box.top : SatAdd(b->box.top, r->box.top);
}
int32_t LastLineBottom(const ceq* b) {
    const ceq* r = LastLine(b);
    return r == b ? b->box.bottom : SatAdd(b->box.top, r->box.bottom);
}

// Moves the children right when the sign reaches left of the origin.
void ClearLeft(ceq* s, ceq* a, ceq* b) {
    const int32_t over = s->box.left;
    if (over < 0) {
        for (ceq* n : {s, a, b}) {
            if (n != nullptr) {
                MoveRight(n, SatSub(0, over));
            }
        }
    }
}

enum class first_or_last { first, last };

// Fits the template and sets its baseline by its align: the box's first or last line, centred on the hook
// glyph's ascent and descent, or the deepest baseline of `bottom`'s size.
void Finish(ceq* t, const ceq* lineBox, first_or_last which, const ceq* bottom, const FontMetrics& m) {
    ceq::FitBoxToChildren(t);
    switch (AlignOf(t)) {
        case 1: t->baseline = CentredBaseline(t->box.top, t->box.bottom, m); break;
        case 2:
            t->baseline = SatAdd(Max(bottom->baseline, ceq::MaxBaselineOfSize(bottom, ceq::GetSizeIndex(bottom))),
                                 t->box.top);
            break;
        default:
            t->baseline = SatAdd(lineBox->box.top,
                                 which == first_or_last::first ? FirstLineBaseline(lineBox) : LastLineBaseline(lineBox));
            break;
    }
    ceq::FitInkToChildren(t);
}

// Right-aligns the narrower of two boxes with the wider.
void RightAlign(ceq* a, ceq* b) {
    if (SignedWidth(b->box) > SignedWidth(a->box)) {
        MoveRight(a, SatSub(b->box.right, SignedWidth(a->box)));
    } else {
        MoveRight(b, SatSub(a->box.right, SignedWidth(b->box)));
    }
}

}  // namespace

void ctempl_division::Layout(ceqn* eq, ceq* t) const {
    ceq* b = nullptr;
    ceq* s = nullptr;
    ctempl::GetTwoBoxes(t, &b, &s);
    if (eq == nullptr || b == nullptr || s == nullptr) {
        return;
    }
    const int32_t th = BarThickness(eq, t, s, false);
    const hook h = SetUpHook(eq, t, s, IsSignBold(eq, s));
    MoveDown(b, SatAdd(BelowBar(eq, t, b), th));
    if (IsSign(s, 32)) {
        cvariable_division::Stretch(eq, s, b, 0, h.width);
    }
    ClearLeft(s, b, nullptr);
    Finish(t, b, first_or_last::first, b, h.metrics);
}

void ctempl_division_quotient::Layout(ceqn* eq, ceq* t) const {
    ceq* d = nullptr;
    ceq* q = nullptr;
    ceq* s = nullptr;
    ctempl::GetThreeBoxesInOrder(t, &d, &q, &s);
    if (eq == nullptr || d == nullptr || q == nullptr || s == nullptr) {
        return;
    }
    const int32_t g4 = EntryAtNode(eq, 4, d);
    const int32_t th = BarThickness(eq, t, s, false);
    const hook h = SetUpHook(eq, t, s, IsSignBold(eq, s));
    const int32_t wd = SignedWidth(d->box);
    const int32_t wq = SignedWidth(q->box);
    RightAlign(d, q);

    // The bar lies entry 4 below the quotient's last baseline, and at least a point below its ink.
    const int32_t byBaseline = SatAdd(SatAdd(q->box.top, LastLineBaseline(q)), g4);
    const int32_t byInk = SatAdd(SatAdd(q->box.top, q->ink.bottom), One(eq));
    const int32_t lineY = byBaseline > byInk ? byBaseline : byInk;
    MoveDown(d, SatAdd(lineY, SatAdd(BelowBar(eq, t, d), th)));
    if (IsSign(s, 32)) {
        cvariable_division::Stretch(eq, s, d, lineY, h.width);
    }
    if (wq > wd) {
        s->box.left = SatSub(s->box.left, SatSub(wq, wd));
    }
    s->ink.Set(0, 0, SignedWidth(s->box), SignedHeight(s->box));
    ClearLeft(s, q, d);
    Finish(t, d, first_or_last::first, d, h.metrics);
}

void ctempl_rdivision::Layout(ceqn* eq, ceq* t) const {
    ceq* b = nullptr;
    ceq* s = nullptr;
    ctempl::GetTwoBoxes(t, &b, &s);
    if (eq == nullptr || b == nullptr || s == nullptr) {
        return;
    }
    const hook h = SetUpHook(eq, t, s, IsSignBold(eq, s));
    if (IsSign(s, 35)) {
        cvariable_rdivision::Stretch(eq, s, b, LastLineTop(b), LastLineBottom(b), h.width);
    }
    ClearLeft(s, b, nullptr);
    Finish(t, b, first_or_last::last, b, h.metrics);
}

void ctempl_rdivision_quotient::Layout(ceqn* eq, ceq* t) const {
    ceq* q = nullptr;
    ceq* d = nullptr;
    ceq* s = nullptr;
    ctempl::GetThreeBoxesInOrder(t, &q, &d, &s);
    if (eq == nullptr || q == nullptr || d == nullptr || s == nullptr) {
        return;
    }
    const int32_t g4 = EntryAtNode(eq, 4, d);
    const int32_t th = BarThickness(eq, t, s, true);
    s->param = static_cast<uint32_t>(th);
    const hook h = SetUpHook(eq, t, s, IsSignBold(eq, s));
    const int32_t wd = SignedWidth(d->box);
    const int32_t wq = SignedWidth(q->box);
    RightAlign(q, d);
    if (IsSign(s, 35)) {
        cvariable_rdivision::Stretch(eq, s, d, LastLineTop(d), LastLineBottom(d), h.width);
    }
    if (wd < wq) {
        s->box.left = SatSub(s->box.left, SatSub(wq, wd));
    }
    // The dividend's last line ends the larger of entry 4 and a point, plus the bar, above the sign's bottom.
    const ceq* r = LastLine(d);
    const int32_t rowTop = r == d ? 0 : r->box.top;
    const int64_t lastInk = static_cast<int64_t>(d->box.top) + rowTop + r->ink.bottom;
    MoveDown(d, SatInt(static_cast<int64_t>(s->box.bottom) - (Max(g4, One(eq)) + lastInk + th)));
    MoveDown(q, SatAdd(s->box.bottom, BelowBar(eq, t, d)));
    ClearLeft(s, q, d);
    Finish(t, d, first_or_last::last, q, h.metrics);
}

void ctempl_angle_division::Layout(ceqn* eq, ceq* t) const {
    ceq* b = nullptr;
    ceq* s = nullptr;
    ctempl::GetTwoBoxes(t, &b, &s);
    if (eq == nullptr || b == nullptr || s == nullptr) {
        return;
    }
    const int32_t th = StrokeThickness(eq, t, t, s);
    s->param = static_cast<uint32_t>(th);
    s->size = ceq::GetSizeIndex(b);
    const float p = SizePoints(eq, t);
    const int32_t g4 = TruncToInt(EntryAt(eq, 4, p));
    const int32_t over = RoundToInt(EntryAt(eq, 6, p));
    const int32_t w = RoundToInt(EntryAt(eq, 126, p));
    int32_t h = RoundToInt(EntryAt(eq, 127, p));
    const hook glyph = SetUpHook(eq, t, s, false);
    const int32_t inkHeight = SignedHeight(b->ink);
    if (s->kind == ceq::kStretchy && s->subtype == 56 && inkHeight >= h) {
        h = inkHeight;
    }
    const ceq* r = LastLine(b);
    const int64_t width = static_cast<int64_t>(SignedWidth(b->box)) + w + 2 * static_cast<int64_t>(over);
    s->box.Set(0, 0, SatInt(width), SatInt(static_cast<int64_t>(h) + g4 + th));
    s->ink = s->box;
    MoveRight(b, SatSub(SatSub(SignedWidth(s->box), over), SignedWidth(b->box)));

    // The sign's bottom lies the bar below the larger of the last baseline plus entry 4 and the ink plus a point.
    const double rowTop = r == b ? 0.0 : r->box.top;
    const double byBaseline = rowTop + g4;
    const double byInk = static_cast<double>(eq->zoom) / 100.0 + b->ink.bottom - r->baseline;
    const double v = byBaseline > byInk ? byBaseline : byInk;
    MoveDown(s, TruncToInt(static_cast<double>(r->baseline) - SignedHeight(s->box) + th + v));
    Finish(t, b, first_or_last::last, b, glyph.metrics);
}
