// Layouts of the under and over script templates and of buildrel: small slots stacked under or over a main slot
// and centred on one another.
#include "foundation/helpers.h"
#include "templates/layout_template.h"
#include "templates/under_over_script.h"

using namespace qxtlayout;

namespace {

// Small slots are stacked around a main slot, which gives the template its baseline. Children are
// fetched by position, and a layout returns without moving anything when one it needs is missing.
// Vertical distances come from the larger of a baseline distance and an ink gap, and the stack is
// built from the top down, since each lower slot is placed from the box top of the one above it.
// Narrower slots are then centred on the widest, so no slot gets a negative shift.
ceq* ChildAt(ceq* t, int index) {
    ceq* c = t != nullptr ? t->firstChild : nullptr;
    for (int i = 0; i < index && c != nullptr; ++i) {
        c = c->next;
    }
    return c;
}

// Centres the narrower of two boxes on the wider.
void CentrePair(ceq* a, ceq* b) {
    if (WidthOf(b) > WidthOf(a)) {
        MoveRight(a, Half(SatSub(WidthOf(b), WidthOf(a))));
    } else {
        MoveRight(b, Half(SatSub(WidthOf(a), WidthOf(b))));
    }
}

void Finish(ceq* t, const ceq* ref) {
    ceq::FitBoxToChildren(t);
    ceq::FitInkToChildren(t);
    t->baseline = SatAdd(ref->box.top, ref->baseline);
}

}  // namespace

void ctempl_under_over_script::Layout(ceqn* eq, ceq* t) const {
    ceq* x = ChildAt(t, 0);
    ceq* u = ChildAt(t, 1);
    ceq* o = ChildAt(t, 2);
    if (eq == nullptr || x == nullptr || u == nullptr || o == nullptr) {
        return;
    }
    PrepareTemplateFont(eq, t, 0);
    const float p = SizePoints(eq, x);
    const int32_t lh = DeviceX(EntryAt(eq, 10, p));
    const int32_t ld = DeviceX(EntryAt(eq, 11, p));
    // The ink gap stays at least one unit even when entry 12 truncates to 0 at a small size.
    const int32_t g = Max(DeviceX(EntryAt(eq, 12, p)), 1);
    // With o's baseline 8 and ink bottom 10, g 1, x's baseline 12 and lh 16, x goes down max(11,
    // 12) = 12, which puts its baseline at 24, exactly lh under the other.
    MoveDown(x, SatAdd(o->box.top, Max(SatAdd(o->ink.bottom, g), SatAdd(SatSub(o->baseline, x->baseline), lh))));
    // An under slot of several lines is spaced by its first line, the one nearest the main slot.
    const int32_t r = FirstLineBaseline(u);
    MoveDown(u, SatAdd(x->box.top, Max(SatAdd(SatSub(x->baseline, r), ld), SatAdd(x->ink.bottom, g))));
    if (WidthOf(o) <= WidthOf(x) && WidthOf(u) <= WidthOf(x)) {
        MoveRight(o, Half(SatSub(WidthOf(x), WidthOf(o))));
        MoveRight(u, Half(SatSub(WidthOf(x), WidthOf(u))));
    } else if (WidthOf(u) > WidthOf(o)) {
        // Reached when a script is wider than the main slot; equal scripts fall to the last
        // branch, where the under slot then moves by 0.
        MoveRight(o, Half(SatSub(WidthOf(u), WidthOf(o))));
        MoveRight(x, Half(SatSub(WidthOf(u), WidthOf(x))));
    } else {
        MoveRight(x, Half(SatSub(WidthOf(o), WidthOf(x))));
        MoveRight(u, Half(SatSub(WidthOf(o), WidthOf(u))));
    }
    Finish(t, x);
}

void ctempl_under_script::Layout(ceqn* eq, ceq* t) const {
    ceq* x = ChildAt(t, 0);
    ceq* u = ChildAt(t, 1);
    if (eq == nullptr || x == nullptr || u == nullptr) {
        return;
    }
    PrepareTemplateFont(eq, t, 0);
    const int32_t ld = DeviceX(EntryAt(eq, 11, SizePoints(eq, x)));
    const int32_t r = FirstLineBaseline(u);
    // The ink gap here is one zoomed unit, not entry 12 as in the three-slot template.
    MoveDown(u, SatAdd(x->box.top, Max(SatAdd(SatSub(x->baseline, r), ld), SatAdd(x->ink.bottom, One(eq)))));
    CentrePair(x, u);
    Finish(t, x);
}

void ctempl_over_script::Layout(ceqn* eq, ceq* t) const {
    ceq* x = ChildAt(t, 0);
    ceq* o = ChildAt(t, 1);
    if (eq == nullptr || x == nullptr || o == nullptr) {
        return;
    }
    PrepareTemplateFont(eq, t, 0);
    const int32_t lh = DeviceY(EntryAt(eq, 10, SizePoints(eq, x)));
    // The gap is added to the ink bottom before truncating, so its fraction is dropped once from
    // the sum: 1.5 and 10 give 11.
    const int32_t inkGap = TruncToInt(Z1(eq) + static_cast<float>(o->ink.bottom));
    MoveDown(x, SatAdd(o->box.top, Max(inkGap, SatAdd(SatSub(o->baseline, x->baseline), lh))));
    CentrePair(x, o);
    Finish(t, x);
}

void ctempl_buildrel::Layout(ceqn* eq, ceq* t) const {
    ceq* a = ChildAt(t, 0);
    ceq* r = ChildAt(t, 1);
    if (eq == nullptr || a == nullptr || r == nullptr) {
        return;
    }
    PrepareTemplateFont(eq, t, 0);
    CentrePair(a, r);
    // The second child's own ink offset is subtracted, so the distance runs from ink to ink: ink
    // bottom 10, a unit of 1 and ink top 4 give a move of 7, and the lower ink starts at 11. This
    // lower child also supplies the baseline, unlike the first child in the other layouts.
    MoveDown(r, SatSub(SatAdd(SatAdd(a->box.top, a->ink.bottom), One(eq)), r->ink.top));
    Finish(t, r);
}
