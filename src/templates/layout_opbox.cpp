// Layouts of the operator box templates: a large operator with its operand and limits beside the operator or
// below and above it. The operand stays next to the operator unless a limit reaches into its ink.
#include "foundation/helpers.h"
#include "templates/layout_template.h"
#include "templates/operator_box.h"

using namespace qxtlayout;

namespace {

// The five operator templates share this routine, which reads the children in the order operand,
// lower limit, upper limit, operator, skipping limits the template does not have. It lines up the
// baselines of operand and operator, sets the limits against the operator's ink, and moves the
// operand right last, once the width taken by the limits is known. Moves change a child's box
// only, while ink and baseline count from the box top, so a position is a sum such as box.top +
// ink.bottom. A null equation or a missing slot ends the layout before anything moves.
void LayoutOperatorBox(ceqn* eq, ceq* t, Limits where, bool hasUpper) {
    ceq* b = t != nullptr ? t->firstChild : nullptr;
    if (eq == nullptr || b == nullptr) {
        return;
    }
    ceq* l = nullptr;
    ceq* u = nullptr;
    ceq* o = b->next;
    if (where != Limits::None) {
        l = o;
        o = l != nullptr ? l->next : nullptr;
        if (hasUpper) {
            u = o;
            o = u != nullptr ? u->next : nullptr;
        }
    }
    if (o == nullptr) {
        return;
    }
    const float p = SizePoints(eq, t);
    const float pf = eq->GetFullSizePoints();
    const int32_t one = One(eq);
    // Template 39 rounds its gaps; the others truncate them.
    const bool rounded = where == Limits::Stacked && hasUpper;
    auto length = [eq, rounded](uint32_t entry, float points) {
        const float v = EntryAt(eq, entry, points);
        return rounded ? RoundToInt(v) : DeviceX(v);
    };
    const int32_t gap = length(32, p);

    PrepareTemplateFont(eq, t, 0);
    // This may set the operand's baseline, so it has to run before the two baselines are compared.
    CentreOperand(eq, t, b, p);
    if (o->baseline > b->baseline) {
        MoveDown(b, SatSub(o->baseline, b->baseline));
    } else {
        MoveDown(o, SatSub(b->baseline, o->baseline));
    }

    int32_t right = SatAdd(o->box.right, gap);
    if (where == Limits::Side) {
        if (u != nullptr) {
            MoveDown(u, SatSub(SatAdd(SatAdd(o->box.top, o->ink.top), one), MiddleOf(eq, u)));
            const int32_t limit = SatSub(MiddleOf(eq, o), one);
            // The upper limit may not reach past one unit above the operator's middle, and the
            // lower one below may not start before one unit under it. With the middle at 20 and a
            // unit of 1, the limits stop at 19 and 21 and cannot meet.
            if (u->box.bottom > limit) {
                MoveDown(u, SatSub(limit, u->box.bottom));
            }
        }
        MoveDown(l, SatSub(SatAdd(SatAdd(o->box.top, o->ink.bottom), one), l->baseline));
        const int32_t below = SatAdd(MiddleOf(eq, o), one);
        if (l->box.top < below) {
            MoveDown(l, SatSub(below, l->box.top));
        }
        // The whole template goes down by the same amount, which keeps the placements made so far
        // relative to one another.
        if (u != nullptr && u->box.top < 0) {
            const int32_t dy = SatSub(0, u->box.top);
            for (ceq* c = t->firstChild; c != nullptr; c = c->next) {
                MoveDown(c, dy);
            }
        }
        const int32_t start = SatAdd(o->box.right, one);
        MoveRight(l, start);
        if (u != nullptr) {
            MoveRight(u, start);
        }
        bool stay = l->box.top > SatAdd(b->box.top, b->ink.bottom);
        if (u != nullptr) {
            stay = stay && SatAdd(u->box.top, u->ink.bottom) < b->box.top;
        }
        if (!stay) {
            right = SatAdd(u != nullptr ? Max(l->box.right, u->box.right) : l->box.right, gap);
        }
    } else if (where == Limits::Stacked) {
        const int32_t g = length(12, pf);
        if (u != nullptr) {
            const int32_t h = length(30, pf);
            // m is how far the upper limit needs the operator's ink to go down. With baseline 8, h
            // 6, ink bottom 10 and g 2 the need is max(14, 12) = 14; an ink top at 5 gives m = 9,
            // and operator and operand go down together to keep their common baseline. An ink top
            // at 20 gives -6, and the limit goes down 6 instead.
            const int32_t m = SatSub(SatAdd(u->box.top, Max(SatAdd(u->baseline, h), SatAdd(u->ink.bottom, g))),
                                     SatAdd(o->box.top, o->ink.top));
            if (m > 0) {
                MoveDown(b, m);
                MoveDown(o, m);
            } else {
                MoveDown(u, SatSub(0, m));
            }
        }
        const int32_t d = length(31, pf);
        // The lower limit's baseline lies d under the operator's ink, or lower when its box top
        // would come closer than g.
        MoveDown(l, SatAdd(SatAdd(o->box.top, o->ink.bottom), Max(SatSub(d, l->baseline), g)));
        if (u == nullptr) {
            MoveRight(l, Half(SatSub(WidthOf(o), WidthOf(l))));
        } else {
            // The widths are halved before subtracting here, which differs from the single-limit
            // case for odd widths: 10 and 5 give 5 - 2 = 3, against 5 / 2 = 2 above.
            MoveRight(l, SatSub(Half(WidthOf(o)), Half(WidthOf(l))));
            MoveRight(u, SatSub(Half(WidthOf(o)), Half(WidthOf(u))));
        }
        const int32_t left = u != nullptr ? Min(l->box.left, u->box.left) : l->box.left;
        // A limit wider than the operator was centred to a negative left. The operand is left out
        // of this shift because it gets its horizontal place at the end, from `right`.
        if (left < 0) {
            const int32_t dx = SatSub(0, left);
            MoveRight(o, dx);
            MoveRight(l, dx);
            if (u != nullptr) {
                MoveRight(u, dx);
            }
        }
        right = SatAdd(o->box.right, gap);
        const int32_t bInkBottom = SatAdd(b->box.top, b->ink.bottom);
        if (u == nullptr) {
            if (!(o->box.right > l->box.right || l->box.top > bInkBottom)) {
                right = SatAdd(l->box.right, gap);
            }
        } else {
            const bool upperPushes = u->box.right > o->box.right && SatAdd(u->box.top, u->ink.bottom) > b->box.top;
            const bool lowerPushes = l->box.right > o->box.right && l->box.top < bInkBottom;
            if (upperPushes && lowerPushes) {
                right = SatAdd(Max(l->box.right, u->box.right), gap);
            } else if (upperPushes) {
                right = SatAdd(u->box.right, gap);
            } else if (lowerPushes) {
                right = SatAdd(l->box.right, gap);
            }
        }
    }
    MoveRight(b, right);

    ceq::FitBoxToChildren(t);
    ceq::FitInkToChildren(t);
    t->baseline = SatAdd(b->box.top, b->baseline);
}

}  // namespace

void ctempl_op_box::Layout(ceqn* eq, ceq* t) const { LayoutOperatorBox(eq, t, Limits::None, false); }
void ctempl_op_sub_box::Layout(ceqn* eq, ceq* t) const { LayoutOperatorBox(eq, t, Limits::Side, false); }
void ctempl_op_sub_super_box::Layout(ceqn* eq, ceq* t) const { LayoutOperatorBox(eq, t, Limits::Side, true); }
void ctempl_op_under_box::Layout(ceqn* eq, ceq* t) const { LayoutOperatorBox(eq, t, Limits::Stacked, false); }
void ctempl_op_under_over_box::Layout(ceqn* eq, ceq* t) const { LayoutOperatorBox(eq, t, Limits::Stacked, true); }
