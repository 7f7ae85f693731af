// Layouts of the script templates: sub- and superscripts placed against the neighbouring base (a character, a
// template, or anything under an explicit placement mode), or stacked on their own when there is no base.
#include <cstdlib>

#include "foundation/helpers.h"
#include "model/ceqn_table.h"
#include "templates/ctempl.h"
#include "templates/layout_template.h"
#include "templates/script.h"

using namespace qxtlayout;

namespace {

// Scripts are placed in the frame of a neighbouring base, whose box top counts as 0, and the
// template then takes a baseline that matches the base's. Both layout routines fill a Ctx with
// distances, find the base, and choose a placement by mode and by the kind of base. Corrections
// follow, which keep a script on its side of the base's middle and, for a pair, keep the two inks
// apart. The template's box and ink are fitted last, after the slots have stopped moving.
enum class Slot { Sub, Sup };

// Left-hand scripts look forward in the row and the others look back, passing over nodes that
// cannot serve as a base. A left-hand base comes after the template, so it is laid out here and
// marked visited; its baseline and ink are read right afterwards. The result is null when the row
// ends first.
ceq* FindBase(ceqn* eq, ceq* t, bool leftHand) {
    ceq* n = leftHand ? t->next : t->previous;
    while (n != nullptr && ceq::PassedByScriptBaseSearch(n)) {
        n = leftHand ? n->next : n->previous;
    }
    if (n != nullptr && leftHand) {
        eq->LayoutBox(n);
        n->visited = 1;
    }
    return n;
}

struct Ctx {
    ceqn* eq;
    ceq* t;
    ceq* base;
    float points;  // P
    // Device distances: s and d run from the base's baseline to that of the superscript and
    // subscript, sa and sb from its ink top and bottom. tol is how close the two resulting
    // positions must be for the baseline one to win.
    int32_t s, d, sa, sb, tol;
    float z1;
    // Valid only after a base has been found; MakeCtx leaves it and `base` zero.
    int32_t baseMid;
};

int32_t Px(ceqn* eq, uint32_t entry, float points) { return DeviceX(EntryAt(eq, entry, points)); }
// Unlike Px, this rounds and applies no resolution scaling, so the same entry can give a different
// length through each.
int32_t Rd(const Ctx& c, uint32_t entry) { return RoundToInt(EntryAt(c.eq, entry, c.points)); }

// The middle of a node in its own frame (its box top at 0).
int32_t MidInOwnFrame(ceqn* eq, const ceq* n) {
    const int32_t m = eq->GetNodeMiddle(n);
    return n->kind == ceq::kChar ? m : SatSub(m, n->box.top);
}
int32_t BoxMid(const ceq* b) { return SatAdd(b->box.top, Half(SignedHeight(b->ink))); }

// The present box top is taken out of the move, so it works from any position: with baseline 8,
// top 3 and y 20 the box moves 9, to top 12.
void PutBaselineAt(ceq* b, int32_t y) { MoveRectBy(b->box, 0, SatSub(SatSub(y, b->baseline), b->box.top)); }

// Baseline position of a slot in the base's frame, for the placements of modes 0 (template base) and 2.
int32_t TemplateCandidate(const Ctx& c, Slot slot) {
    if (slot == Slot::Sup) {
        // f is measured from the base's ink and k from its baseline. With ink top 2, sa 3,
        // baseline 12 and s 11 they are -1 and 1; a tol of 3 selects k, which keeps scripts level
        // across bases of slightly different height, while a tol of 2 selects f.
        const int32_t f = SatSub(c.base->ink.top, c.sa);
        const int32_t k = SatSub(c.base->baseline, c.s);
        return std::abs(static_cast<int64_t>(f) - k) < c.tol ? k : f;
    }
    const int32_t f = SatAdd(c.base->ink.bottom, c.sb);
    const int32_t k = SatAdd(c.base->baseline, c.d);
    return std::abs(static_cast<int64_t>(f) - k) < c.tol ? k : f;
}

int32_t FixedCandidate(const Ctx& c, Slot slot) {
    return slot == Slot::Sup ? SatSub(c.base->ink.top, Rd(c, 87)) : SatAdd(c.base->ink.bottom, Rd(c, 88));
}

// Modes 3, 4 and 5 for one slot.
void PlaceByFormula(const Ctx& c, ceq* b, Slot slot, uint32_t mode) {
    // The formulas measure the slot's first child, or the slot itself when it has none.
    const ceq* e = b->firstChild != nullptr ? b->firstChild : b;
    const int32_t edge = slot == Slot::Sup ? c.base->ink.top : c.base->ink.bottom;
    int64_t dy = 0;
    // Mode 3 makes the ink edges meet: the superscript's top with the base's top, the subscript's
    // bottom with the base's bottom. Edge 4, both baselines 10 and ink top 3 give a move of 1.
    if (mode == 3) {
        dy = slot == Slot::Sup ? static_cast<int64_t>(edge) - b->baseline - e->ink.top + e->baseline
                               : static_cast<int64_t>(edge) - b->baseline - e->ink.bottom + e->baseline;
    } else if (mode == 4) {
        // Mode 4 centres the script's ink on the edge. With edge 20, baseline 10, 8 of ink above
        // the baseline and 2 below, the move is 10 + 4 - 1 = 13, and the ink then spans 15 to 25.
        dy = static_cast<int64_t>(edge) - b->baseline + Half(SatSub(e->baseline, e->ink.top)) -
             Half(SatSub(e->ink.bottom, e->baseline));
    } else {
        // Mode 5 sets the baseline a percentage of the zoomed size beyond the edge, taken from the
        // template's value. Size 10 and value 30 give 3, so a superscript at edge 5 gets its
        // baseline at 2.
        const float shift = c.eq->ApplyZoom(c.points) * static_cast<float>(ValueOf(c.t)) / 100.0f;
        const float sum = slot == Slot::Sup
                              ? static_cast<float>(SatSub(b->baseline, edge)) + shift
                              : static_cast<float>(SatSub(b->baseline, edge)) - shift;
        dy = -static_cast<int64_t>(TruncToInt(sum));
    }
    MoveRectBy(b->box, 0, SatInt(dy));
}

// The superscript's middle may not lie below the base's middle, nor the subscript's above it; a
// script that breaks this is moved until the middles meet.
void MiddleRules(const Ctx& c, ceq* sub, ceq* sup) {
    const int32_t m2 = BoxMid(sup);
    if (c.baseMid < m2) {
        MoveRectBy(sup->box, 0, SatSub(c.baseMid, m2));
    }
    const int32_t m1 = BoxMid(sub);
    if (c.baseMid > m1) {
        MoveRectBy(sub->box, 0, SatSub(c.baseMid, m1));
    }
}

void GapRule(const Ctx& c, ceq* sub, ceq* sup) {
    const int32_t g = SatSub(SatAdd(sub->box.top, sub->ink.top), SatAdd(sup->box.top, sup->ink.bottom));
    const float fg = static_cast<float>(g);
    // The shortfall is split between the two scripts. A gap of -3 with z1 = 1 moves each by 2; a
    // gap of -2 moves each by 1, since 1.5 is truncated, and leaves the gap at 0.
    if (fg < c.z1) {
        MoveRectBy(sup->box, 0, TruncToInt((fg - c.z1) * 0.5f));
        MoveRectBy(sub->box, 0, TruncToInt((c.z1 - fg) * 0.5f));
    }
}

void ItalicWeights(const Ctx& c, ceq* sub, ceq* sup, uint32_t mode, bool leftHand) {
    const ceq* base = c.base;
    if (base->subtype != 0) {
        return;
    }
    const uint32_t k = c.eq->GetNodeFontStyle(base);
    // The style selects among four weights per side, 0 to 3 for left-hand scripts and 4 to 7 for
    // the others, so a larger value must not reach the index.
    if (k > 3) {
        return;
    }
    float pt = c.eq->GetNodePointSize(base);
    // The size is rounded in mode 1, truncated for other right-hand scripts and kept as it is for
    // other left-hand ones, which can change the final shift by a unit.
    if (mode == 1) {
        pt = static_cast<float>(RoundToInt(pt));
    } else if (!leftHand) {
        pt = static_cast<float>(TruncToInt(pt));
    }
    const uint32_t index = leftHand ? k : 4 + k;
    const float wSup = ceqn_table::GetSuperscriptWeight(base->param).weights[index];
    const float wSub = ceqn_table::GetSubscriptWeight(base->param).weights[index];
    const int32_t dxSup = TruncToInt(c.eq->ScaleToSize(pt, wSup));
    const int32_t dxSub = TruncToInt(c.eq->ScaleToSize(pt, wSub));
    // Positive weights pull scripts toward the base: rightward when the base follows, leftward
    // when it precedes.
    MoveRectBy(sup->box, leftHand ? dxSup : SatSub(0, dxSup), 0);
    MoveRectBy(sub->box, leftHand ? dxSub : SatSub(0, dxSub), 0);
}

// The baseline a script template takes without a base: the ascent share of its zoomed size.
int32_t NoBaseBaseline(const Ctx& c) {
    // With a zoomed size of 20 and entry 98 at 25, the baseline is 20 * 75 / 100 = 15.
    return TruncToInt(c.eq->ApplyZoom(c.points) * (100.0f - c.eq->GetSpacing(98)->value) / 100.0f);
}

void Fit(ceq* t) {
    ceq::FitBoxToChildren(t);
    ceq::FitInkToChildren(t);
}

Ctx MakeCtx(ceqn* eq, ceq* t, bool superscriptByY) {
    Ctx c{};
    c.eq = eq;
    c.t = t;
    c.points = SizePoints(eq, t);
    c.s = superscriptByY ? DeviceY(EntryAt(eq, 13, c.points)) : Px(eq, 13, c.points);
    c.d = Px(eq, 14, c.points);
    c.sa = Px(eq, 87, c.points);
    c.sb = Px(eq, 88, c.points);
    c.tol = Px(eq, 91, c.points);
    c.z1 = Z1(eq);
    return c;
}

uint32_t EffectiveMode(const ceq* t) {
    const uint32_t m = ModeOf(t);
    // Modes above 5 are treated as 0, so the branches below need no case for them.
    return m <= 5 ? m : 0;
}

void LayoutPair(ceqn* eq, ceq* t, bool leftHand) {
    ceq* sub = nullptr;
    ceq* sup = nullptr;
    ctempl::GetTwoBoxes(t, &sub, &sup);
    if (eq == nullptr || sub == nullptr || sup == nullptr) {
        return;
    }
    Ctx c = MakeCtx(eq, t, false);
    PrepareTemplateFont(eq, t, eq->GetNodeFontStyle(t));
    c.base = FindBase(eq, t, leftHand);
    const uint32_t mode = EffectiveMode(t);
    const bool charBase = c.base != nullptr && c.base->kind == ceq::kChar;
    const bool templateBase = c.base != nullptr && c.base->kind == ceq::kTemplate;
    if (c.base == nullptr || (mode == 0 && !charBase && !templateBase)) {
        // Stacked on their own: the subscript one point under the superscript's ink. A base the scripts cannot
        // be placed against leaves the slots where they are, but the template still gets its own size.
        if (c.base == nullptr) {
            MoveRectBy(sub->box, 0, SatAdd(SatAdd(sup->box.top, sup->ink.bottom), TruncToInt(c.z1)));
        }
        Fit(t);
        t->baseline = NoBaseBaseline(c);
        return;
    }
    c.baseMid = MidInOwnFrame(eq, c.base);
    // Mode 1 applies the character placement to a base of any kind. The middle rule runs before
    // the gap rule, because it can move the scripts and the gap has to be measured on the result.
    if (mode == 1 || (mode == 0 && charBase)) {
        PutBaselineAt(sup, SatSub(c.base->baseline, c.s));
        PutBaselineAt(sub, SatAdd(c.base->baseline, c.d));
        MiddleRules(c, sub, sup);
        GapRule(c, sub, sup);
        // The base stands to the right, so the right edges are lined up to bring both scripts next
        // to it.
        if (leftHand && mode == 0) {
            const int32_t right = Max(sub->box.right, sup->box.right);
            MoveRectBy(sub->box, SatSub(right, sub->box.right), 0);
            MoveRectBy(sup->box, SatSub(right, sup->box.right), 0);
        }
        ItalicWeights(c, sub, sup, mode, leftHand);
        // The weights can leave a slot left of 0 or both away from it; this brings the leftmost
        // one back to 0.
        const int32_t m = Min(sup->box.left, sub->box.left);
        MoveRectBy(sup->box, SatSub(0, m), 0);
        MoveRectBy(sub->box, SatSub(0, m), 0);
    } else if (mode == 0 || mode == 2) {
        PutBaselineAt(sup, mode == 0 ? TemplateCandidate(c, Slot::Sup) : FixedCandidate(c, Slot::Sup));
        PutBaselineAt(sub, mode == 0 ? TemplateCandidate(c, Slot::Sub) : FixedCandidate(c, Slot::Sub));
        MiddleRules(c, sub, sup);
        GapRule(c, sub, sup);
    } else {
        PlaceByFormula(c, sup, Slot::Sup, mode);
        PlaceByFormula(c, sub, Slot::Sub, mode);
        GapRule(c, sub, sup);
    }
    // The superscript's top becomes 0 and the baseline takes up the difference. A top of -6 over a
    // base with baseline 20 gives 26, so the scripts keep their height against the base when the
    // row lines up baselines.
    const int32_t top = sup->box.top;
    MoveRectBy(sup->box, 0, SatSub(0, top));
    MoveRectBy(sub->box, 0, SatSub(0, top));
    Fit(t);
    t->baseline = SatSub(c.base->baseline, top);
}

enum class Rule { None, Bottom, Top, InkMiddle };

// Bottom and Top only require the box to touch the base's middle, while InkMiddle requires the
// script's own middle to be on its side of it. A script that already complies is not moved.
void ApplyRule(const Ctx& c, ceq* b, Rule rule, Slot slot) {
    switch (rule) {
        case Rule::Bottom:
            if (c.baseMid > b->box.bottom) {
                MoveRectBy(b->box, 0, SatSub(c.baseMid, b->box.bottom));
            }
            break;
        case Rule::Top:
            if (c.baseMid < b->box.top) {
                MoveRectBy(b->box, 0, SatSub(c.baseMid, b->box.top));
            }
            break;
        case Rule::InkMiddle: {
            const int32_t m = BoxMid(b);
            if (slot == Slot::Sub && c.baseMid > m) {
                MoveRectBy(b->box, 0, SatSub(c.baseMid, m));
            } else if (slot == Slot::Sup && m > c.baseMid) {
                MoveRectBy(b->box, 0, SatSub(c.baseMid, m));
            }
            break;
        }
        case Rule::None:
            break;
    }
}

// One-slot templates: 16 subscript, 17 superscript, 19 left subscript, 20 left superscript.
void LayoutSingle(ceqn* eq, ceq* t) {
    ceq* b = t != nullptr ? t->firstChild : nullptr;
    if (eq == nullptr || b == nullptr) {
        return;
    }
    const uint32_t number = t->subtype;
    const bool leftHand = number >= 19;
    const Slot slot = (number == 16 || number == 19) ? Slot::Sub : Slot::Sup;
    // Template 17 alone converts entry 13 by the vertical resolution.
    Ctx c = MakeCtx(eq, t, number == 17);
    const FontMetrics fm = PrepareTemplateFont(eq, t, eq->GetNodeFontStyle(t));
    c.base = FindBase(eq, t, leftHand);
    const uint32_t mode = EffectiveMode(t);
    const bool charBase = c.base != nullptr && c.base->kind == ceq::kChar;
    const bool templateBase = c.base != nullptr && c.base->kind == ceq::kTemplate;
    if (c.base == nullptr || (mode == 0 && !charBase && !templateBase)) {
        if (c.base == nullptr && slot == Slot::Sub) {
            // D below the baseline a row of text at the template's size has. The row's own baseline is not
            // known yet (it depends on this template): reading it would take the previous layout's value.
            PutBaselineAt(b, SatAdd(NoBaseBaseline(c), c.d));
            Fit(t);
            t->baseline = CentredBaseline(t->box.top, t->box.bottom, fm);
        } else {
            Fit(t);
            t->baseline = NoBaseBaseline(c);
        }
        return;
    }
    c.baseMid = MidInOwnFrame(eq, c.base);
    const int32_t charY = slot == Slot::Sup ? SatSub(c.base->baseline, c.s) : SatAdd(c.base->baseline, c.d);
    const Rule byPlain = slot == Slot::Sup ? Rule::Top : Rule::Bottom;
    if (mode == 1 || (mode == 0 && charBase)) {
        PutBaselineAt(b, charY);
        ApplyRule(c, b, byPlain, slot);
    } else if (mode == 0 || mode == 2) {
        PutBaselineAt(b, mode == 0 ? TemplateCandidate(c, slot) : FixedCandidate(c, slot));
        Rule rule = byPlain;
        // Left-hand scripts use the stricter middle rule on a template base; in mode 2 the left
        // subscript does so too, but the left superscript keeps Top.
        if (leftHand && (mode == 0 || number == 19)) {
            rule = Rule::InkMiddle;
        }
        ApplyRule(c, b, rule, slot);
    } else {
        PlaceByFormula(c, b, slot, mode);
    }
    // Superscripts, and subscripts under an explicit mode, are moved to top 0 with the baseline
    // adjusted to match. The remaining cases keep the slot at its offset and take the base's
    // baseline unchanged.
    const bool finish = number == 17 || number == 20 || (number == 16 && mode != 0);
    if (finish) {
        const int32_t top = b->box.top;
        MoveRectBy(b->box, 0, SatSub(0, top));
        Fit(t);
        t->baseline = SatSub(c.base->baseline, top);
    } else {
        Fit(t);
        t->baseline = c.base->baseline;
    }
}

}  // namespace

void ctempl_subscript_superscript::Layout(ceqn* eq, ceq* t) const { LayoutPair(eq, t, false); }
void ctempl_lsubscript_lsuperscript::Layout(ceqn* eq, ceq* t) const { LayoutPair(eq, t, true); }
void ctempl_subscript::Layout(ceqn* eq, ceq* t) const { LayoutSingle(eq, t); }
void ctempl_superscript::Layout(ceqn* eq, ceq* t) const { LayoutSingle(eq, t); }
void ctempl_lsubscript::Layout(ceqn* eq, ceq* t) const { LayoutSingle(eq, t); }
void ctempl_lsuperscript::Layout(ceqn* eq, ceq* t) const { LayoutSingle(eq, t); }
