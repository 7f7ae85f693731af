// Layouts of the integral box templates: a fixed or stretchy integral sign, the integrand and limits beside the
// sign or below and above it. The integrand stays next to the sign when the limits clear its ink and it is not
// taller than "Max height to stay inbetween script boxes"; otherwise it moves past the limits.
#include "foundation/helpers.h"
#include "model/info.h"
#include "stretchy/integral.h"
#include "templates/integral_box.h"
#include "templates/layout_template.h"

using namespace qxtlayout;

namespace qxtlayout {

void CentreOperand(ceqn* eq, const ceq* t, ceq* operand, float points) {
    if (operand->kind != ceq::kMultiBox && AlignOf(t) != 1) {
        return;
    }
    const float a = eq->ApplyZoom(points);
    const float p = eq->GetSpacing(98)->value;
    const float x1 = a * (100.0f - p) / 100.0f;
    const float x2 = a * p / 100.0f;
    const int64_t middle = (static_cast<int64_t>(operand->box.top) + operand->box.bottom) / 2;
    operand->baseline = SatInt(TruncToInt(x1 - (x1 + x2) * 0.5f) + middle);
}

}  // namespace qxtlayout

namespace {

// The count of signs an integral node draws, held to 1-3 whatever its record says.
int64_t SignCount(const ceq* s) {
    const ceq_info* info = ceq::GetInfo(s);
    if (info != nullptr && info->IsKindOf(cinfo_largeop::kClassName)) {
        return static_cast<const cinfo_largeop*>(info)->GetCount();
    }
    return 1;
}

void LayoutIntegralBox(ceqn* eq, ceq* t, Limits where, bool hasUpper) {
    ceq* b = t != nullptr ? t->firstChild : nullptr;
    if (eq == nullptr || b == nullptr) {
        return;
    }
    ceq* l = nullptr;
    ceq* u = nullptr;
    ceq* s = b->next;
    if (where != Limits::None) {
        l = s;
        s = l != nullptr ? l->next : nullptr;
        if (hasUpper) {
            u = s;
            s = u != nullptr ? u->next : nullptr;
        }
    }
    if (s == nullptr) {
        return;
    }
    const float p = SizePoints(eq, t);
    const float pf = eq->GetFullSizePoints();
    const int32_t one = One(eq);

    // 1-4: the sign sized to the integrand, the template font, the integrand centred, baselines aligned. Only an
    // integral sign is sized: a stretchy shape of another kind in the sign's place (a file may hold one) would be
    // given the integral's designs and record values, which its own drawing does not read that way.
    if (s->kind == ceq::kStretchy &&
        (s->subtype == 1 || s->subtype == 2 || s->subtype == 43 || s->subtype == 44)) {
        cvariable_integral::Stretch(eq, s, b);
    }
    PrepareTemplateFont(eq, t, 0);
    CentreOperand(eq, t, b, p);
    if (s->baseline > b->baseline) {
        MoveDown(b, SatSub(s->baseline, b->baseline));
    } else {
        MoveDown(s, SatSub(b->baseline, s->baseline));
    }

    // 5: the limits.
    const uint32_t shape = eq->GetEffectiveIntStyle();
    const int32_t advance = s->glyph.advance;
    const int32_t bearing = s->glyph.bearing;
    if (where == Limits::Side) {
        if (u != nullptr) {
            MoveDown(u, SatSub(SatAdd(SatAdd(s->box.top, s->ink.top), one), MiddleOf(eq, u)));
            const int32_t limit = SatSub(MiddleOf(eq, s), one);
            if (u->box.bottom > limit) {
                MoveDown(u, SatSub(limit, u->box.bottom));
            }
        }
        MoveDown(l, SatSub(SatAdd(SatAdd(s->box.top, s->ink.bottom), one), l->baseline));
        const int32_t below = SatAdd(MiddleOf(eq, s), one);
        if (l->box.top < below) {
            MoveDown(l, SatSub(below, l->box.top));
        }
        if (u != nullptr) {
            if (u->box.top < 0) {
                const int32_t dy = SatSub(0, u->box.top);
                for (ceq* c = t->firstChild; c != nullptr; c = c->next) {
                    MoveDown(c, dy);
                }
            }
            MoveRight(u, SatAdd(s->box.right, one));
        }
        const float f = shape == 1 ? 0.0f : (shape == 3 ? 2.0f : 1.0f);
        const int64_t e = TruncToInt(eq->ApplyZoom(f));
        const int64_t side = DeviceX(EntryAt(eq, 113, p));
        int64_t start = 0;
        if (s->kind == ceq::kStretchy) {
            start = int64_t{s->box.right} + e + side;
        } else {
            start = int64_t{s->box.left} + SignCount(s) * advance - bearing + e + side;
        }
        MoveRight(l, SatInt(start));
        if (l->box.left < s->box.left) {
            MoveRight(l, SatSub(s->box.left, l->box.left));
        }
    } else if (where == Limits::Stacked) {
        if (u != nullptr) {
            const int32_t h = DeviceY(EntryAt(eq, 30, pf));
            const int32_t g = DeviceX(EntryAt(eq, 12, pf));
            const int32_t c1 = SatAdd(u->baseline, h);
            const int32_t c2 = SatAdd(u->ink.bottom, g);
            const int32_t m = SatSub(SatAdd(u->box.top, Max(c1, c2)), SatAdd(s->box.top, s->ink.top));
            if (m > 0) {
                MoveDown(b, m);
                MoveDown(s, m);
            } else {
                MoveDown(u, SatSub(0, m));
            }
        }
        const int32_t d = DeviceX(EntryAt(eq, 31, pf));
        const int32_t g = DeviceX(EntryAt(eq, 12, pf));
        MoveDown(l, SatAdd(SatAdd(s->box.top, s->ink.bottom), Max(SatSub(d, l->baseline), g)));
        const int64_t sw = WidthOf(s);
        if (shape == 1 || shape == 3) {
            MoveRight(l, SatInt((sw + bearing - advance) / 2 - WidthOf(l) / 2));
            if (u != nullptr) {
                MoveRight(u, SatInt((sw + advance - bearing) / 2 - WidthOf(u) / 2));
            }
        } else {
            MoveRight(l, SatInt((sw - WidthOf(l)) / 2));
            if (u != nullptr) {
                MoveRight(u, SatInt((sw - WidthOf(u)) / 2));
            }
        }
        const int32_t left = u != nullptr ? Min(l->box.left, u->box.left) : l->box.left;
        if (left < 0) {
            const int32_t dx = SatSub(0, left);
            MoveRight(s, dx);
            MoveRight(l, dx);
            if (u != nullptr) {
                MoveRight(u, dx);
            }
        }
    }

    // 6: where the integrand goes.
    const int32_t gap = DeviceX(EntryAt(eq, 119, p));
    bool stay = true;
    if (where != Limits::None) {
        const int32_t maxH = DeviceX(EntryAt(eq, 92, p));
        stay = maxH == 0 || (maxH > 0 && InkHeightOf(b) < maxH);
        const int32_t bInkTop = SatAdd(b->box.top, b->ink.top);
        const int32_t bInkBottom = SatAdd(b->box.top, b->ink.bottom);
        stay = stay && SatAdd(l->box.top, l->ink.top) > bInkBottom;
        if (u != nullptr) {
            stay = stay && SatAdd(u->box.top, u->ink.bottom) < bInkTop;
        }
    }
    if (stay) {
        MoveRight(b, SatAdd(s->box.right, gap));
    } else {
        int32_t right = l->box.right;
        if (u != nullptr) {
            right = Max(right, u->box.right);
        }
        // Never into the sign either: below and above it a limit may be narrower than the sign, and beside it a
        // narrow lower limit tucked under the slant can end left of the sign's right edge.
        right = Max(right, s->box.right);
        MoveRight(b, SatAdd(right, gap));
    }

    // 7-8: the sign raised by the vertical shift, the template fitted on the integrand's baseline.
    MoveDown(s, SatSub(0, DeviceX(EntryAt(eq, 129, p))));
    ceq::FitBoxToChildren(t);
    ceq::FitInkToChildren(t);
    t->baseline = SatAdd(b->box.top, b->baseline);
}

}  // namespace

void ctempl_int_box::Layout(ceqn* eq, ceq* t) const { LayoutIntegralBox(eq, t, Limits::None, false); }
void ctempl_int_sub_box::Layout(ceqn* eq, ceq* t) const { LayoutIntegralBox(eq, t, Limits::Side, false); }
void ctempl_int_sub_super_box::Layout(ceqn* eq, ceq* t) const { LayoutIntegralBox(eq, t, Limits::Side, true); }
void ctempl_int_under_box::Layout(ceqn* eq, ceq* t) const { LayoutIntegralBox(eq, t, Limits::Stacked, false); }
void ctempl_int_under_over_box::Layout(ceqn* eq, ceq* t) const {
    LayoutIntegralBox(eq, t, Limits::Stacked, true);
}
