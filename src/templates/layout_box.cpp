// Layouts of the framed box, negate, wide-symbol and bare-slot templates.
#include "elements/celem_widesymbol.h"
#include "foundation/font/myfont.h"
#include "foundation/helpers.h"
#include "stretchy/frame.h"
#include "templates/box_template.h"
#include "templates/layout_template.h"

using namespace qxtlayout;

namespace {

// Height of the box, not of the ink, as a signed number so that differences can go below zero.
int32_t H(const ceq* b) { return SignedHeight(b->box); }

// Moves the one of two children whose baseline is higher so that both baselines meet.
void AlignBaselines(ceq* a, ceq* b) {
    // Baselines count from each node's own box top, and the tops are not compared here, so the two
    // meet only if both boxes start at the same top. With 12 for a and 9 for b, b goes down by 3;
    // equal baselines move nothing.
    if (a->baseline > b->baseline) {
        MoveDown(b, SatSub(a->baseline, b->baseline));
    } else {
        MoveDown(a, SatSub(b->baseline, a->baseline));
    }
}

void LayoutSingleSlot(ceqn* eq, ceq* t) {
    ceq* b = t != nullptr ? t->firstChild : nullptr;
    // A null template and one without children both leave b null, so one test covers them; the
    // node then keeps its previous box, ink and baseline.
    if (eq == nullptr || b == nullptr) {
        return;
    }
    PrepareTemplateFont(eq, t, 0);
    ceq::FitBoxToChildren(t);
    ceq::FitInkToChildren(t);
    // A child's baseline is relative to its box top and the template's needs that top added: top 4
    // and baseline 10 give 14.
    t->baseline = SatAdd(b->box.top, b->baseline);
}

}  // namespace

void ctempl_box::Layout(ceqn* eq, ceq* t) const {
    ceq* y = t != nullptr ? t->firstChild : nullptr;
    ceq* f = y != nullptr ? y->next : nullptr;
    if (eq == nullptr || y == nullptr || f == nullptr) {
        return;
    }
    // The frame is sized around the laid-out content by its style (the content moves inside it), then the two
    // are aligned on their baselines.
    cvariable_box::Stretch(eq, f, y);
    AlignBaselines(f, y);
    ceq::FitBoxToChildren(t);
    // Cases 1 and 2 measure from the template's top, the default from the content's. With a
    // template top of 0, a content top of 4, a content baseline of 10 and a size maximum of 12,
    // case 2 gives 12 and the default 14.
    switch (AlignOf(t)) {
        case 1: {
            // The template font is measured first, so the centring does not depend on an earlier layout.
            const FontMetrics fm = PrepareTemplateFont(eq, t, 0);
            t->baseline = CentredBaseline(t->box.top, t->box.bottom, fm);
            break;
        }
        case 2:
            t->baseline =
                SatAdd(t->box.top, Max(y->baseline, ceq::MaxBaselineOfSize(y, ceq::GetSizeIndex(y))));
            break;
        default:
            t->baseline = SatAdd(y->box.top, y->baseline);
            break;
    }
    ceq::FitInkToChildren(t);
}

void ctempl_negate::Layout(ceqn* eq, ceq* t) const {
    ceq* x = t != nullptr ? t->firstChild : nullptr;
    ceq* v = x != nullptr ? x->next : nullptr;
    if (eq == nullptr || x == nullptr || v == nullptr) {
        return;
    }
    const float p = SizePoints(eq, t);
    const float top = EntryAt(eq, 46, p);
    const float bottom = EntryAt(eq, 131, p);
    const float side = EntryAt(eq, 132, p);
    float tf = EntryAt(eq, 47, p);
    // The spacing value is a percentage added for bold: at 25, a thickness of 4 becomes 5 before
    // rounding.
    if ((eq->GetNodeFontStyle(v) & kFontStyleBold) != 0) {
        tf *= 1.0f + eq->GetSpacing(99)->value / 100.0f;
    }
    int32_t th = RoundToInt(tf);
    if (th <= 1) {
        th = 1;
    }
    const float z1 = Z1(eq);
    // The side entry counts twice, top and bottom once each. A 20 by 15 content with side 2, top 3
    // and bottom 1 gives 24 by 19. The floor of 1 keeps negative entries from producing an empty
    // or inverted box.
    const int32_t across = Max(RoundToInt(static_cast<float>(WidthOf(x)) + 2.0f * side), 1);
    const int32_t tall = Max(RoundToInt(static_cast<float>(H(x)) + top + bottom), 1);
    // With a content top of 0, a top entry of 3 and a baseline of 10 this is 13; AlignBaselines
    // then lowers the content by 3, which leaves the top margin free above it.
    const int32_t slantBaseline = RoundToInt(static_cast<float>(x->box.top) + top + static_cast<float>(x->baseline));
    bool sized = true;
    bool onBaseline = true;
    switch (v->subtype) {
        case 21:
        case 36:
        case 37:
            v->box.Set(0, 0, across, tall);
            v->baseline = slantBaseline;
            break;
        case 22:
            v->box.Set(0, 0, th, tall);
            v->baseline = slantBaseline;
            break;
        case 24:
            // Two thicknesses and Z1 between them in the sum: th 2 and z1 1 give a width of 5.
            v->box.Set(0, 0, TruncToInt(z1 + 2.0f * static_cast<float>(th)), tall);
            v->baseline = slantBaseline;
            break;
        case 23:
            v->box.Set(0, 0, across, th);
            v->baseline = SatAdd(x->box.top, x->baseline);
            // The flat marks are centred on the content's height below instead of meeting its
            // baseline.
            onBaseline = false;
            break;
        case 25:
            v->box.Set(0, 0, across, TruncToInt(z1 + 2.0f * static_cast<float>(th)));
            v->baseline = SatAdd(x->box.top, x->baseline);
            onBaseline = false;
            break;
        default:
            // An unlisted subtype keeps its box and baseline and skips the vertical step, but is
            // still centred horizontally and given ink and param.
            sized = false;
            break;
    }
    if (sized) {
        if (onBaseline) {
            AlignBaselines(v, x);
        } else if (H(x) > H(v)) {
            // Only the shorter of the two moves, down by half the difference: heights 20 and 2
            // move the mark by 9.
            MoveDown(v, RoundToInt(static_cast<float>(SatSub(H(x), H(v))) * 0.5f));
        } else if (H(x) < H(v)) {
            MoveDown(x, RoundToInt(static_cast<float>(SatSub(H(v), H(x))) * 0.5f));
        }
    }
    if (WidthOf(x) > WidthOf(v)) {
        MoveRight(v, RoundToInt(static_cast<float>(SatSub(WidthOf(x), WidthOf(v))) * 0.5f));
    } else if (WidthOf(x) < WidthOf(v)) {
        MoveRight(x, RoundToInt(static_cast<float>(SatSub(WidthOf(v), WidthOf(x))) * 0.5f));
    }
    v->ink = v->box;
    v->param = static_cast<uint32_t>(th);
    ceq::FitBoxToChildren(t);
    // Read after the last vertical move, since either branch above may have lowered the content.
    t->baseline = SatAdd(x->box.top, x->baseline);
    ceq::FitInkToChildren(t);
}

void ctempl_wide::Layout(ceqn* eq, ceq* t) const {
    ceq* x = t != nullptr ? t->firstChild : nullptr;
    ceq* w = x != nullptr ? x->next : nullptr;
    if (eq == nullptr || x == nullptr || w == nullptr) {
        return;
    }
    const float p = SizePoints(eq, t);
    const float eh = EntryAt(eq, 33, p);
    float gap = EntryAt(eq, 36, p);
    // A negative gap would let the content's ink rise into that of the symbol.
    if (gap < 0) {
        gap = 0;
    }
    // The symbol is laid out first because its width, ink and baseline are read below.
    celem_widesymbol::instance.Layout(eq, w);
    if (WidthOf(w) > WidthOf(x)) {
        MoveRight(x, Half(SatSub(WidthOf(w), WidthOf(x))));
    } else {
        MoveRight(w, Half(SatSub(WidthOf(x), WidthOf(w))));
    }
    const float byInk = static_cast<float>(w->ink.bottom) + gap - static_cast<float>(x->ink.top);
    const float byBaseline = static_cast<float>(w->baseline) + eh - static_cast<float>(x->baseline);
    // The larger move wins, so both distances are kept up to truncation. Symbol ink bottom 6, gap
    // 2 and content ink top 1 ask for 7; symbol baseline 5, entry 12 and content baseline 11 ask
    // for 6; the content goes down by 7.
    MoveDown(x, TruncToInt(byInk > byBaseline ? byInk : byBaseline));
    ceq::FitBoxToChildren(t);
    t->baseline = SatAdd(x->box.top, x->baseline);
    ceq::FitInkToChildren(t);
}

// These three share one layout that never moves the slot, so a change to LayoutSingleSlot affects
// them all.
void ctempl_equation::Layout(ceqn* eq, ceq* t) const { LayoutSingleSlot(eq, t); }
void ctempl_slot_full::Layout(ceqn* eq, ceq* t) const { LayoutSingleSlot(eq, t); }
void ctempl_slot_symbol::Layout(ceqn* eq, ceq* t) const { LayoutSingleSlot(eq, t); }
