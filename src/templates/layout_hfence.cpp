// Layouts of the horizontal fence templates: a brace, bracket or parenthesis stretched to the main slot's width,
// with the label beyond it, centred on one another.
#include "stretchy/horizontal.h"
#include "templates/ctempl.h"
#include "templates/horizontal_fence.h"
#include "templates/layout_template.h"

using namespace qxtlayout;

namespace {

// Stretches the brace to the main slot when its kind is one of the template's three.
void StretchBrace(ceqn* eq, ceq* k, ceq* m, bool upper) {
    if (k->kind != ceq::kStretchy) {
        return;
    }
    switch (k->subtype) {
        case 15: if (upper) cvariable_overbrace::Stretch(eq, k, m); break;
        case 17: if (upper) cvariable_overbracket::Stretch(eq, k, m); break;
        case 19: if (upper) cvariable_overparen::Stretch(eq, k, m); break;
        case 16: if (!upper) cvariable_underbrace::Stretch(eq, k, m); break;
        case 18: if (!upper) cvariable_underbracket::Stretch(eq, k, m); break;
        case 20: if (!upper) cvariable_underparen::Stretch(eq, k, m); break;
        default: break;
    }
}

void LayoutHorizontal(ceqn* eq, ceq* t, bool upper) {
    ceq* m = nullptr;
    ceq* l = nullptr;
    ceq* k = nullptr;
    ctempl::GetThreeBoxesInOrder(t, &m, &l, &k);
    if (eq == nullptr || m == nullptr || l == nullptr || k == nullptr) {
        return;
    }
    const FontMetrics fm = PrepareTemplateFont(eq, t, 0);
    const int32_t z1 = One(eq);
    const int32_t wm = SignedWidth(m->box);
    const int32_t wl = SignedWidth(l->box);
    if (wm > wl) {
        MoveRight(l, Half(SatSub(wm, wl)));
        StretchBrace(eq, k, m, upper);
    } else {
        const int32_t dx = Half(SatSub(wl, wm));
        MoveRight(m, dx);
        StretchBrace(eq, k, m, upper);
        MoveRight(k, dx);
    }
    // Stacked a point apart: label, brace, slot over one another (upper) or slot, brace, label.
    ceq* top = upper ? l : m;
    ceq* bottom = upper ? m : l;
    MoveDown(k, SatAdd(SatAdd(top->box.top, top->ink.bottom), z1));
    MoveDown(bottom, SatAdd(k->box.bottom, z1));

    ceq::FitBoxToChildren(t);
    switch (AlignOf(t)) {
        case 1: t->baseline = CentredBaseline(t->box.top, t->box.bottom, fm); break;
        case 2: t->baseline = SatAdd(Max(m->baseline, ceq::MaxBaselineOfSize(m, ceq::GetSizeIndex(m))), t->box.top); break;
        default: t->baseline = SatAdd(m->box.top, m->baseline); break;
    }
    ceq::FitInkToChildren(t);
}

}  // namespace

void ctempl_upper_horizontal::Layout(ceqn* eq, ceq* t) const { LayoutHorizontal(eq, t, true); }
void ctempl_lower_horizontal::Layout(ceqn* eq, ceq* t) const { LayoutHorizontal(eq, t, false); }
