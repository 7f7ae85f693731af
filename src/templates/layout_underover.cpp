// Layouts of the under and over script templates and of buildrel: small slots stacked under or over a main slot
// and centred on one another.
#include "foundation/helpers.h"
#include "templates/layout_template.h"
#include "templates/under_over_script.h"

using namespace qxtlayout;

namespace {

ceq* ChildAt(ceq* t, int index) {
    ceq* c = t != nullptr ? t->firstChild : nullptr;
    for (int i = 0; i < index && c != nullptr; ++i) {
        c = c->next;
    }
    return c;
}

int32_t W(const ceq* b) { return SignedWidth(b->box); }
void Down(ceq* b, int32_t dy) { MoveRectBy(b->box, 0, dy); }
void Right(ceq* b, int32_t dx) { MoveRectBy(b->box, dx, 0); }

// Centres the narrower of two boxes on the wider.
void CentrePair(ceq* a, ceq* b) {
    if (W(b) > W(a)) {
        Right(a, Half(SatSub(W(b), W(a))));
    } else {
        Right(b, Half(SatSub(W(a), W(b))));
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
    const int32_t g = Max(DeviceX(EntryAt(eq, 12, p)), 1);
    Down(x, SatAdd(o->box.top, Max(SatAdd(o->ink.bottom, g), SatAdd(SatSub(o->baseline, x->baseline), lh))));
    const int32_t r = FirstLineBaseline(u);
    Down(u, SatAdd(x->box.top, Max(SatAdd(SatSub(x->baseline, r), ld), SatAdd(x->ink.bottom, g))));
    if (W(o) <= W(x) && W(u) <= W(x)) {
        Right(o, Half(SatSub(W(x), W(o))));
        Right(u, Half(SatSub(W(x), W(u))));
    } else if (W(u) > W(o)) {
        Right(o, Half(SatSub(W(u), W(o))));
        Right(x, Half(SatSub(W(u), W(x))));
    } else {
        Right(x, Half(SatSub(W(o), W(x))));
        Right(u, Half(SatSub(W(o), W(u))));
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
    Down(u, SatAdd(x->box.top, Max(SatAdd(SatSub(x->baseline, r), ld), SatAdd(x->ink.bottom, One(eq)))));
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
    const int32_t inkGap = TruncToInt(Z1(eq) + static_cast<float>(o->ink.bottom));
    Down(x, SatAdd(o->box.top, Max(inkGap, SatAdd(SatSub(o->baseline, x->baseline), lh))));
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
    Down(r, SatSub(SatAdd(SatAdd(a->box.top, a->ink.bottom), One(eq)), r->ink.top));
    Finish(t, r);
}
