// Layouts of the fence templates: delimiters stretched around a slot in the six alignment modes, and the mid
// template's bar sized by the template itself to follow both of its slots.
#include "foundation/helpers.h"
#include "stretchy/angle_bar.h"
#include "stretchy/arrow.h"
#include "stretchy/corner.h"
#include "stretchy/fence.h"
#include "templates/ctempl.h"
#include "templates/fence.h"
#include "templates/layout_template.h"

using namespace qxtlayout;

namespace {

constexpr uint32_t kFallbackKind = 0xFFFFFFFFu;

bool IsLineKind(uint32_t kind) { return kind == 22 || kind == 24 || kind == 57; }

// Stretches a vertical fence by its kind. A kind no fence has is stretched as the fallback fence when
// `fallback`, and left as it is otherwise. False when nothing was stretched.
bool StretchFence(ceqn* eq, ceq* f, ceq* content, bool fallback) {
    // A mode outside 0-5 (only a file holds one) leaves the fence's height and baseline as they are: start them
    // from nothing, so that the layout depends on the tree alone and not on the layout before.
    f->box.Set(0, 0, 0, 0);
    f->baseline = 0;
    switch (f->subtype) {
        case 3: cvariable_lparen::Stretch(eq, f, content); return true;
        case 4: cvariable_rparen::Stretch(eq, f, content); return true;
        case 5: cvariable_lbracket::Stretch(eq, f, content); return true;
        case 6: cvariable_rbracket::Stretch(eq, f, content); return true;
        case 7: cvariable_lbrace::Stretch(eq, f, content); return true;
        case 8: cvariable_rbrace::Stretch(eq, f, content); return true;
        case 9:
        case 10: cvariable_langle::Stretch(eq, f, content); return true;
        case 11: cvariable_lfloor::Stretch(eq, f, content); return true;
        case 12: cvariable_rfloor::Stretch(eq, f, content); return true;
        case 13: cvariable_lceil::Stretch(eq, f, content); return true;
        case 14: cvariable_rceil::Stretch(eq, f, content); return true;
        case 22: cvariable_vertical_line::Stretch(eq, f, content); return true;
        case 24: cvariable_vertical_double_line::Stretch(eq, f, content); return true;
        // Vertical arrows, as files from other programs and older versions hold them.
        case 26: cvariable_uparrow::Stretch(eq, f, content); return true;
        case 27: cvariable_downarrow::Stretch(eq, f, content); return true;
        case 28: cvariable_updownarrow::Stretch(eq, f, content); return true;
        case 33: cvariable_lbbracket::Stretch(eq, f, content); return true;
        case 34: cvariable_rbbracket::Stretch(eq, f, content); return true;
        case 39: cvariable_lopenbracket::Stretch(eq, f, content); return true;
        case 40: cvariable_ropenbracket::Stretch(eq, f, content); return true;
        case 57: cvariable_vertical_triple_line::Stretch(eq, f, content); return true;
        case 63: cvariable_ulcorner::Stretch(eq, f, content); return true;
        case 64: cvariable_urcorner::Stretch(eq, f, content); return true;
        case 65: cvariable_llcorner::Stretch(eq, f, content); return true;
        case 66: cvariable_lrcorner::Stretch(eq, f, content); return true;
        case 67: cvariable_ullcorner::Stretch(eq, f, content); return true;
        case 68: cvariable_ulrcorner::Stretch(eq, f, content); return true;
        case kFallbackKind: cvariable_unknown::Stretch(eq, f, content); return true;
        default: break;
    }
    if (fallback) {
        cvariable_unknown::Stretch(eq, f, content);
        return true;
    }
    return false;
}

// Entry 3 at the template's size, thickened by entry 99 percent for a bold fence, rounded, at least 1.
int32_t FenceThickness(ceqn* eq, const ceq* t, const ceq* fence) {
    float v = EntryAt(eq, 3, SizePoints(eq, t));
    if ((eq->GetNodeFontStyle(fence) & kFontStyleBold) != 0) {
        v *= 1.0f + eq->GetSpacing(99)->value / 100.0f;
    }
    const int32_t r = RoundToInt(v);
    return r > 1 ? r : 1;
}

int32_t GapFor(const ceq* fence, int32_t gap, int32_t lineGap) { return IsLineKind(fence->subtype) ? lineGap : gap; }

enum class side { both, left, right };

// The shared steps of the three fence templates. `l` and `r` are the fences on each side (null when absent).
void LayoutFences(ceqn* eq, ceq* t, ceq* b, ceq* l, ceq* r, side which) {
    const uint32_t s = ceq::GetSizeIndex(t);
    b->size = s;
    if (l != nullptr) {
        l->size = s;
    }
    if (r != nullptr) {
        r->size = s;
    }
    const float p = SizePoints(eq, t);
    const int32_t gap = EntryRounded(eq, 1, t);
    const int32_t lineGap = EntryRounded(eq, 2, t);
    const int32_t tL = l != nullptr ? FenceThickness(eq, t, l) : 0;
    const int32_t tR = r != nullptr ? FenceThickness(eq, t, r) : 0;
    PrepareTemplateFont(eq, t, 0);

    // The least width of the slot: scaled to the device for the pair, truncated for the left fence, rounded
    // for the right one (the same at the layout's resolution).
    const float minWidth = EntryAt(eq, 83, p);
    int32_t m = 0;
    switch (which) {
        case side::both: m = DeviceX(minWidth); break;
        case side::left: m = TruncToInt(minWidth); break;
        case side::right: m = RoundToInt(minWidth); break;
    }
    const int32_t w = SignedWidth(b->box);
    const bool narrow = w < m;
    const bool empty = b->firstChild == nullptr;
    const int32_t extra = SatSub(m, w);
    if (narrow) {
        if (empty) {
            b->box.right = SatAdd(b->box.left, m);
            b->ink.right = SatAdd(b->ink.left, m);
        } else {
            MoveRight(b, Half(extra));
        }
    }

    if (l != nullptr && StretchFence(eq, l, b, which == side::left)) {
        l->param = static_cast<uint32_t>(tL);
    }
    if (r != nullptr && StretchFence(eq, r, b, false)) {
        r->param = static_cast<uint32_t>(tR);
    }
    if (narrow && !empty && r != nullptr) {
        MoveRight(r, SatSub(extra, Half(extra)));
    }

    // Baselines are compared only now: the fences' stretch may rewrite the slot's baseline.
    ceq* first = l != nullptr ? l : r;
    const int32_t d = SatSub(first->baseline, b->baseline);
    if (d >= 0) {
        MoveDown(b, d);
    } else {
        for (ceq* f : {l, r}) {
            if (f != nullptr) {
                MoveDown(f, SatSub(0, d));
                f->baseline = b->baseline;
            }
        }
    }

    if (l != nullptr) {
        MoveRight(b, SatAdd(l->box.right, GapFor(l, gap, lineGap)));
    }
    if (r != nullptr) {
        MoveRight(r, SatAdd(b->box.right, GapFor(r, gap, lineGap)));
    }
    ceq::FitBoxToChildren(t);
    t->baseline = first->baseline;
    ceq::FitInkToChildren(t);
}

}  // namespace

void ctempl_left_right::Layout(ceqn* eq, ceq* t) const {
    ceq* b = nullptr;
    ceq* l = nullptr;
    ceq* r = nullptr;
    ctempl::GetThreeBoxesInOrder(t, &b, &l, &r);
    if (eq != nullptr && b != nullptr && l != nullptr && r != nullptr) {
        LayoutFences(eq, t, b, l, r, side::both);
    }
}

void ctempl_left::Layout(ceqn* eq, ceq* t) const {
    ceq* b = nullptr;
    ceq* f = nullptr;
    ctempl::GetTwoBoxes(t, &b, &f);
    if (eq != nullptr && b != nullptr && f != nullptr) {
        LayoutFences(eq, t, b, f, nullptr, side::left);
    }
}

void ctempl_right::Layout(ceqn* eq, ceq* t) const {
    ceq* b = nullptr;
    ceq* f = nullptr;
    ctempl::GetTwoBoxes(t, &b, &f);
    if (eq != nullptr && b != nullptr && f != nullptr) {
        LayoutFences(eq, t, b, nullptr, f, side::right);
    }
}

void ctempl_mid::Layout(ceqn* eq, ceq* t) const {
    ceq* b1 = nullptr;
    ceq* b2 = nullptr;
    ceq* v = nullptr;
    ctempl::GetThreeBoxesInOrder(t, &b1, &b2, &v);
    if (eq == nullptr || b1 == nullptr || b2 == nullptr || v == nullptr) {
        return;
    }
    const float p = SizePoints(eq, t);
    const int32_t lineGap = EntryRounded(eq, 2, t);
    float t0 = static_cast<float>(RoundToInt(EntryAt(eq, 3, p)));
    if ((eq->GetNodeFontStyle(v) & kFontStyleBold) != 0) {
        t0 *= 1.0f + eq->GetSpacing(99)->value / 100.0f;
    }
    const int32_t th = Max(RoundToInt(t0), 1);
    const double inc = EntryAt(eq, 84, p);
    const int32_t ink1 = SignedHeight(b1->ink);
    const int32_t ink2 = SignedHeight(b2->ink);
    const int32_t hI = Max(ink1, ink2);
    const double z2 = eq->ApplyZoom(2.0f);
    const int32_t z1 = One(eq);
    int32_t a = TruncToInt(EntryAt(eq, 61, p));
    if (a < 0 && static_cast<double>(hI) + 2.0 * a < z2) {
        a = TruncToInt(z2 - static_cast<double>(Half(hI)));
    }
    PrepareTemplateFont(eq, t, 0);
    const double big = eq->ApplyZoom(p);
    const double b = eq->GetSpacing(98)->value;
    const double axis = big * (100.0 - b) / 100.0 - big / 2.0;
    const double level = static_cast<double>(ValueOf(t)) * inc;

    // The bar starts from nothing, so that a mode outside 0-5 gives it no height and baseline 0 whatever the
    // layout before left.
    v->box.Set(0, 0, 0, 0);
    v->baseline = 0;
    switch (v->subtype) {
        case 22: v->box.Set(0, 0, th, 0); break;
        case 24: v->box.Set(0, 0, TruncToInt(2.0 * th + z1), 0); break;
        case 57: v->box.Set(0, 0, TruncToInt(3.0 * th + 2.0 * z1), 0); break;
        default: break;
    }
    auto height = [z2](double sum) { return TruncToInt(sum > z2 ? sum : z2); };
    auto centred = [&axis](int32_t h) { return TruncToInt(static_cast<double>(Half(h)) + axis); };
    auto semiFixed = [&]() {
        double x = 0;
        if (inc > 0) {
            x = RoundToInt(static_cast<float>(RoundToInt(static_cast<float>((hI - big) / inc)) * inc));
            x = x > 0 ? x : 0;
        }
        return static_cast<double>(TruncToInt(big)) + 2.0 * a + x + level;
    };
    const uint32_t mode = ModeOf(t);
    int32_t h = -1;
    switch (mode) {
        case 0: {
            const int32_t hb = Max(SignedHeight(b1->box), SignedHeight(b2->box));
            h = height(static_cast<double>(hb) + 2.0 * a + level);
            v->baseline = SatAdd(Max(b1->baseline, b2->baseline), a);
            break;
        }
        case 1: {
            h = height(static_cast<double>(Max(b1->ink.bottom, b2->ink.bottom)) + 2.0 * a + level);
            v->baseline = centred(h);
            break;
        }
        case 2: {
            const int32_t m1 = eq->GetNodeMiddle(b1);
            const int32_t m2 = eq->GetNodeMiddle(b2);
            const int32_t e = Max(Max(m1, m2), Max(SatSub(b1->ink.bottom, m1), SatSub(b2->ink.bottom, m2)));
            h = height(2.0 * (static_cast<double>(e) + a) + level);
            v->baseline = centred(h);
            break;
        }
        case 3:
        case 4: {
            h = height(semiFixed());
            if (mode == 4) {
                ceq* deeper = b1->ink.bottom > b2->ink.bottom ? b1 : b2;
                deeper->baseline = TruncToInt(static_cast<double>(SignedHeight(deeper->box)) / 2.0 + axis);
            }
            v->baseline = centred(h);
            break;
        }
        case 5:
            h = height(big + 2.0 * a + level);
            v->baseline = TruncToInt(level * (100.0 - b) / 100.0 + a + big * (100.0 - b) / 100.0);
            break;
        default: h = 0; break;
    }
    v->box.bottom = h;
    v->param = static_cast<uint32_t>(th);
    v->ink = v->box;

    MoveRight(v, SatAdd(b1->box.right, lineGap));
    MoveRight(b2, SatAdd(v->box.right, lineGap));
    const int32_t m = Max(b1->baseline, b2->baseline);
    if (m > v->baseline) {
        MoveDown(v, SatSub(m, v->baseline));
        MoveDown(b1, SatSub(m, b1->baseline));
        MoveDown(b2, SatSub(m, b2->baseline));
        v->baseline = m;
    } else {
        MoveDown(b1, SatSub(v->baseline, b1->baseline));
        MoveDown(b2, SatSub(v->baseline, b2->baseline));
    }
    ceq::FitBoxToChildren(t);
    t->baseline = v->baseline;
    ceq::FitInkToChildren(t);
}
