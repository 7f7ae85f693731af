// Layouts of the arrow templates: long arrows stretched to the text set above and below them (40-42), and vector
// arrows and harpoons over, under and through their content (43, 44, 63).
//
// The long arrow's text is placed against the right arrowhead record of the equation. That record comes from
// settings text: one with a scale below 1, fewer than five points or a count that differs from its point list is
// replaced by the factory head, as the arrow's own sizing does, so no division by zero and no read past the
// points can happen.
#include <algorithm>

#include "foundation/helpers.h"
#include "model/glyph.h"
#include "stretchy/arrow.h"
#include "stretchy/harpoon.h"
#include "templates/arrow.h"
#include "templates/layout_template.h"
#include "templates/over_under_arrow.h"

using namespace qxtlayout;

namespace {

// Stretches an arrow, harpoon or pair of kind 29-31 or 45-54 to `length`; false for any other kind.
bool StretchArrow(ceqn* eq, ceq* a, int64_t length) {
    const uint32_t len = length < 0 ? 0u : (length > 0x7FFFFFFF ? 0x7FFFFFFFu : static_cast<uint32_t>(length));
    switch (a->subtype) {
        case 29: cvariable_leftarrow::Stretch(eq, a, len); return true;
        case 30: cvariable_rightarrow::Stretch(eq, a, len); return true;
        case 31: cvariable_leftrightarrow::Stretch(eq, a, len); return true;
        case 45: cvariable_sright_lleft_arrows::Stretch(eq, a, len); return true;
        case 46: cvariable_lright_sleft_arrows::Stretch(eq, a, len); return true;
        case 47: cvariable_lright_lleft_arrows::Stretch(eq, a, len); return true;
        case 48: cvariable_sright_lleft_harpoons::Stretch(eq, a, len); return true;
        case 49: cvariable_lright_sleft_harpoons::Stretch(eq, a, len); return true;
        case 50: cvariable_lright_lleft_harpoons::Stretch(eq, a, len); return true;
        case 51: cvariable_left_harpoon_up::Stretch(eq, a, len); return true;
        case 52: cvariable_left_harpoon_down::Stretch(eq, a, len); return true;
        case 53: cvariable_right_harpoon_up::Stretch(eq, a, len); return true;
        case 54: cvariable_right_harpoon_down::Stretch(eq, a, len); return true;
        default: return false;
    }
}

// ---- Long arrows with text (40-42) ----

const ceqn_glyph& RightHead(const ceqn& eq) { return stretchy::ArrowHead(eq, true); }

struct HeadPlacement {
    float y0s = 0;  // the head's first point's y, scaled
    float yLs = 0;  // its last point's y, scaled
};

HeadPlacement HeadScale(ceqn* eq, const ceq* t, float p) {
    HeadPlacement out;
    const ceqn_glyph& head = RightHead(*eq);
    mypoint first;
    mypoint last;
    if (p <= 0 || head.value < 1 || head.count == 0 || !head.GetPoint(0, &first) ||
        !head.GetPoint(head.count - 1, &last)) {
        return out;
    }
    const cunit* size = eq->GetSize(ceq::GetSizeIndex(t));
    const float z = eq->UnitToZoomedPoints(size->unit, size->value, p);
    const float divisor = eq->ApplyZoom(p) * static_cast<float>(head.value);
    if (!(divisor > 0)) {
        return out;
    }
    const float s = z / divisor;
    out.y0s = static_cast<float>(first.y) * s;
    out.yLs = static_cast<float>(last.y) * s;
    return out;
}

bool LongArrowStretches(uint32_t kind, bool harpoonsToo) {
    return (kind >= 29 && kind <= 31) || (kind >= 45 && kind <= (harpoonsToo ? 54u : 50u));
}

void LayoutLongArrow(ceqn* eq, ceq* t, bool hasLower, bool hasUpper) {
    ceq* first = t != nullptr ? t->firstChild : nullptr;
    ceq* lower = hasLower ? first : nullptr;
    ceq* upper = hasUpper ? (hasLower ? (first != nullptr ? first->next : nullptr) : first) : nullptr;
    ceq* last = hasLower && hasUpper ? upper : first;
    ceq* a = last != nullptr ? last->next : nullptr;
    if (eq == nullptr || a == nullptr) {
        return;
    }
    const bool both = hasLower && hasUpper;
    const FontMetrics fm = PrepareTemplateFont(eq, t, 0, both);
    const float p = SizePoints(eq, t);
    const HeadPlacement head = HeadScale(eq, t, p);

    // The arrow: twice "Long arrow length" longer than the wider text.
    const int32_t w = both ? Max(WidthOf(upper), WidthOf(lower)) : WidthOf(hasUpper ? upper : lower);
    if (LongArrowStretches(a->subtype, !both)) {
        StretchArrow(eq, a, TruncToInt(2.0 * EntryAt(eq, 64, p) + w));
    }

    if (upper != nullptr) {
        const int32_t over = RoundToInt(EntryAt(eq, 50, p));
        const int32_t lastBase = LastLineBaseline(upper);
        const int32_t da = Max(over, SatSub(upper->ink.bottom, lastBase));
        MoveDown(a, TruncToInt(static_cast<double>(upper->box.top) + lastBase - head.y0s + da));
        MoveRight(upper, Half(SatSub(WidthOf(a), WidthOf(upper))));
    }
    if (lower != nullptr) {
        MoveRight(lower, Half(SatSub(WidthOf(a), WidthOf(lower))));
        const float under = both ? static_cast<float>(RoundToInt(EntryAt(eq, 51, SizePoints(eq, upper))))
                                 : static_cast<float>(TruncToInt(EntryAt(eq, 51, SizePoints(eq, lower))));
        const float rest = under - static_cast<float>(FirstLineBaseline(lower));
        const float db = rest >= 1.0f ? rest : 0.0f;
        MoveDown(lower, TruncToInt(static_cast<double>(a->box.bottom) - head.yLs + db));
        const int32_t inkTop = SatAdd(lower->box.top, lower->ink.top);
        if (a->box.bottom > inkTop) {
            MoveDown(lower, SatSub(a->box.bottom, inkTop));
        }
    }

    ceq::FitBoxToChildren(t);
    t->baseline = CentredBaseline(a->box.top, a->box.bottom, fm);
    ceq::FitInkToChildren(t);
}

// ---- Vector arrows (43, 44, 63) ----

enum class Direction { Left, Right, Both, Other };

Direction DirectionOf(uint32_t templ, uint32_t kind) {
    const bool under = templ == 43;
    if (kind == 29 || kind == (under ? 52u : 51u)) {
        return Direction::Left;
    }
    if (kind == 30 || kind == (under ? 54u : 53u)) {
        return Direction::Right;
    }
    return kind == 31 ? Direction::Both : Direction::Other;
}

void LayoutVectorArrow(ceqn* eq, ceq* t) {
    ceq* b = t != nullptr ? t->firstChild : nullptr;
    ceq* a = b != nullptr ? b->next : nullptr;
    if (eq == nullptr || a == nullptr) {
        return;
    }
    const uint32_t number = t->subtype;
    const FontMetrics fm = PrepareTemplateFont(eq, t, 0);
    const float p = SizePoints(eq, t);
    const Direction dir = DirectionOf(number, a->subtype);

    // Arrow length: the content with the head and tail overhangs, at least one point and at least minW.
    int32_t minW = RoundToInt(EntryAt(eq, 70, p));
    if (number == 44 && minW < 2) {
        minW = 1;
    }
    int64_t head = RoundToInt(EntryAt(eq, 72, p));
    int64_t tail = RoundToInt(EntryAt(eq, 86, p));
    const float z = Z1(eq);
    auto total = [&] { return dir == Direction::Both ? WidthOf(b) + 2 * head : WidthOf(b) + head + tail; };
    int64_t n = total();
    if (z > static_cast<float>(n)) {
        const int64_t k = TruncToInt(static_cast<double>(n) - z) / 2;
        head -= k;
        if (dir != Direction::Both) {
            tail -= k;
        }
        n = total();
    }
    // Any arrow kind is stretched by its own Stretch; kinds outside the template's table get no overhang shift.
    // A stretchy symbol that is no arrow keeps its size and starts from the template's origin, so that laying out
    // again gives the same places.
    const bool sized = StretchArrow(eq, a, n > minW ? n : minW);
    if (!sized) {
        MoveRight(a, SatSub(0, a->box.left));
        MoveDown(a, SatSub(0, a->box.top));
    }

    // Centred on each other, then shifted by half the difference of the overhangs.
    if (WidthOf(a) <= WidthOf(b)) {
        MoveRight(a, Half(SatSub(WidthOf(b), WidthOf(a))));
    } else {
        MoveRight(b, Half(SatSub(WidthOf(a), WidthOf(b))));
    }
    if (head != tail && (dir == Direction::Left || dir == Direction::Right)) {
        const int64_t diff = head - tail;
        const int32_t d = number == 44 ? RoundToInt(static_cast<float>(diff) * 0.5f) : SatInt(diff / 2);
        if (dir == Direction::Left) {
            if (a->box.left <= b->box.left) {
                MoveRight(b, d);
            } else {
                MoveRight(a, SatSub(0, d));
                if (a->box.left < b->box.left) {
                    const int32_t dx = SatSub(b->box.left, a->box.left);
                    MoveRight(a, dx);
                    MoveRight(b, dx);
                }
            }
        } else if (a->box.left > b->box.left) {
            MoveRight(a, d);
        } else {
            MoveRight(b, SatSub(0, d));
            if (b->box.left < a->box.left) {
                const int32_t dx = SatSub(a->box.left, b->box.left);
                MoveRight(a, dx);
                MoveRight(b, dx);
            }
        }
    }

    // An over arrow reaches further right over an italic last letter.
    if (number == 44 && sized) {
        const ceq* last = b->firstChild;
        while (last != nullptr && last->next != nullptr) {
            last = last->next;
        }
        if (last != nullptr && last->kind == ceq::kChar && (eq->GetNodeFontStyle(last) & kFontStyleItalic) != 0) {
            a->box.right = SatAdd(a->box.right, RoundToInt(EntryAt(eq, 107, p)));
            a->ink = a->box;
        }
    }

    // Vertical placement.
    const double aBase = a->baseline;
    if (number == 44) {
        const double h = EntryAt(eq, 48, p);
        const double g = EntryAt(eq, 36, p);
        const double nest = EntryAt(eq, 125, p);
        const double byInk = aBase + g - b->ink.top;
        int32_t b0 = 0;
        double dy = 0;
        if (nest > 0 && ceq::GetOverTemplateBase(b, &b0)) {
            dy = std::max(aBase + nest - b0, byInk);
        } else {
            dy = std::max(aBase + h - b->baseline, byInk);
        }
        MoveDown(b, RoundToInt(static_cast<float>(dy)));
    } else if (number == 43) {
        const double d = EntryAt(eq, 49, p);
        const double g = std::max(0.0, static_cast<double>(EntryAt(eq, 124, p)));
        const double nest = EntryAt(eq, 125, p);
        const double byDepth = b->baseline + d - aBase;
        int32_t b0 = 0;
        double dy = 0;
        if (nest > 0 && ceq::GetUnderTemplateBase(b, &b0)) {
            dy = std::max(byDepth, b0 + nest - aBase);
        } else {
            dy = std::max(byDepth, b->ink.bottom + g - aBase);
        }
        MoveDown(a, RoundToInt(static_cast<float>(dy)));
    } else {
        const double c = EntryAt(eq, 144, p);
        const double middle = (static_cast<double>(b->box.top) + b->box.bottom) * 0.5;
        MoveDown(a, RoundToInt(static_cast<float>(middle - aBase - c)));
        if (a->box.top < 0) {
            const int32_t dy = SatSub(0, a->box.top);
            MoveDown(a, dy);
            MoveDown(b, dy);
        }
    }

    ceq::FitBoxToChildren(t);
    switch (AlignOf(t)) {
        case 1: t->baseline = CentredBaseline(t->box.top, t->box.bottom, fm); break;
        case 2:
            t->baseline = SatAdd(t->box.top, Max(b->baseline, ceq::MaxBaselineOfSize(b, ceq::GetSizeIndex(b))));
            break;
        default: t->baseline = SatAdd(b->box.top, b->baseline); break;
    }
    ceq::FitInkToChildren(t);
}

}  // namespace

void ctempl_arrow_under_over_box::Layout(ceqn* eq, ceq* t) const { LayoutLongArrow(eq, t, true, true); }
void ctempl_arrow_under_box::Layout(ceqn* eq, ceq* t) const { LayoutLongArrow(eq, t, true, false); }
void ctempl_arrow_over_box::Layout(ceqn* eq, ceq* t) const { LayoutLongArrow(eq, t, false, true); }
void ctempl_underarrow::Layout(ceqn* eq, ceq* t) const { LayoutVectorArrow(eq, t); }
void ctempl_overarrow::Layout(ceqn* eq, ceq* t) const { LayoutVectorArrow(eq, t); }
void ctempl_centerarrow::Layout(ceqn* eq, ceq* t) const { LayoutVectorArrow(eq, t); }
