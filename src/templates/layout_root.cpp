// Layouts of the root templates: the radical sign sized over its radicand, and the index set into the crook of
// the sign, with gaps that grow with the tail and with a tall radicand.
#include "foundation/helpers.h"
#include "stretchy/radical.h"
#include "templates/ctempl.h"
#include "templates/layout_template.h"
#include "templates/root.h"

using namespace qxtlayout;

namespace {

// The four root templates differ in two ways: whether the sign is mirrored and whether there is an
// index. The sign is stretched to its radicand first, since its resulting width and height decide
// where the index goes. Sign and radicand then move as a unit, so that the fit between them
// survives, and Finish takes the template's box, baseline and ink from the placed children.
void StretchSign(ceqn* eq, ceq* sign, ceq* radicand, bool mirrored) {
    if (mirrored) {
        cvariable_rsqrt::Stretch(eq, sign, radicand);
    } else {
        cvariable_sqrt::Stretch(eq, sign, radicand);
    }
}

void Finish(ceq* t, const ceq* radicand, const ceq* sign) {
    ceq::FitBoxToChildren(t);
    switch (AlignOf(t)) {
        // Align 1 puts the baseline at the middle of the sign's box, summed in 64 bits so that two
        // large edges cannot overflow: 4 and 31 give 17.
        case 1: t->baseline = SatInt((static_cast<int64_t>(sign->box.top) + sign->box.bottom) / 2); break;
        case 2:
            t->baseline = Max(SatAdd(radicand->box.top, radicand->baseline),
                              ceq::MaxBaselineOfSize(radicand, ceq::GetSizeIndex(radicand)));
            break;
        default: t->baseline = SatAdd(radicand->box.top, radicand->baseline); break;
    }
    ceq::FitInkToChildren(t);
}

void LayoutSquare(ceqn* eq, ceq* t, bool mirrored) {
    ceq* b = nullptr;
    ceq* r = nullptr;
    ctempl::GetTwoBoxes(t, &b, &r);
    if (eq == nullptr || b == nullptr || r == nullptr) {
        return;
    }
    StretchSign(eq, r, b, mirrored);
    Finish(t, b, r);
}

double SpacingValue(ceqn* eq, uint32_t entry) { return eq->GetSpacing(entry)->value; }

void Both(ceq* a, ceq* b, int32_t dx, int32_t dy) {
    MoveRectBy(a->box, dx, dy);
    MoveRectBy(b->box, dx, dy);
}

void LayoutIndexed(ceqn* eq, ceq* t, bool mirrored) {
    ceq* b = nullptr;
    ceq* x = nullptr;
    ceq* r = nullptr;
    ctempl::GetThreeBoxesInOrder(t, &b, &x, &r);
    if (eq == nullptr || b == nullptr || x == nullptr || r == nullptr) {
        return;
    }
    const float p = SizePoints(eq, t);
    const int32_t vgap = EntryRounded(eq, 24, t);
    const int32_t hgap = EntryRounded(eq, 25, t);
    StretchSign(eq, r, b, mirrored);

    const double a = (SpacingValue(eq, 78) + SpacingValue(eq, 79)) / 100.0;
    const double wb = (SpacingValue(eq, 78) + SpacingValue(eq, 79) + SpacingValue(eq, 80)) / 100.0;
    const double h = (SpacingValue(eq, 76) + SpacingValue(eq, 77)) / 100.0;
    const double f = SpacingValue(eq, 81) / 100.0;
    const double q = SpacingValue(eq, 120) / 100.0;
    const double m82 = TruncToInt(EntryAt(eq, 82, p));
    const double z = eq->ApplyZoom(p);

    // The tail region and the tail reference x measured from the sign's left.
    const double w = TruncToInt(z * wb < m82 ? m82 : z * wb);
    const double hc = SignedHeight(b->box);
    // The tail is the smaller of a share of the sign's width and a length that grows with the
    // radicand's height. With a = 0.5, z = 10, f = 0.5 and a radicand 20 high, the second is 5 +
    // 10 * 0.5 * 0.5 = 7.5.
    const double byWidth = w * a;
    const double byHeight = z * a + (hc - z) * f * a;
    const double tail = byWidth < byHeight ? byWidth : byHeight;

    // The gaps grow with the tail and with a tall radicand; a tail or size of zero leaves them as set.
    const double za = z * a;
    // A tail as long as z * a doubles the horizontal gap. The vertical gap grows only for a
    // radicand higher than 1.3 sizes: hc 20, z 10, q 0.5 and a gap of 4 give 6.
    const int32_t hgap2 = za > 0 ? TruncToInt(hgap + hgap * tail / za) : hgap;
    const int32_t vgap2 = z > 0 && hc > 1.3 * z ? TruncToInt(vgap + (hc / z - 1.0) * vgap * q) : vgap;

    if (mirrored) {
        MoveRectBy(x->box, TruncToInt(static_cast<double>(SignedWidth(r->box)) + hgap2 - tail), 0);
    } else {
        // The index overlaps the sign by the tail, less the gap. An index 8 wide with gap 2 and
        // tail 6 sends sign and radicand right by 4; one 3 wide gives -1, so the index itself goes
        // right by 1 and no box is moved left.
        const int32_t dx = TruncToInt(static_cast<double>(SignedWidth(x->box)) + hgap2 - tail);
        if (dx > 0) {
            Both(r, b, dx, 0);
        } else {
            MoveRectBy(x->box, SatSub(0, dx), 0);
        }
    }
    const double hr = SignedHeight(r->box);
    // The index's ink ends vgap2 above a point that lies 1 - h of the way down the sign. With ink
    // bottom 12, gap 2, sign height 20 and h 0.5, dy is 14 - 10 = 4: the sign goes down 4 and its
    // point lands at 14.
    const int32_t dy = TruncToInt(static_cast<double>(x->ink.bottom) + vgap2 - hr * (1.0 - h));
    if (dy > 0) {
        Both(r, b, 0, dy);
    } else {
        MoveRectBy(x->box, 0, SatSub(0, dy));
    }
    Finish(t, b, r);
}

}  // namespace

void ctempl_sqrt::Layout(ceqn* eq, ceq* t) const { LayoutSquare(eq, t, false); }
void ctempl_rsqrt::Layout(ceqn* eq, ceq* t) const { LayoutSquare(eq, t, true); }
void ctempl_root_of::Layout(ceqn* eq, ceq* t) const { LayoutIndexed(eq, t, false); }
void ctempl_rroot_of::Layout(ceqn* eq, ceq* t) const { LayoutIndexed(eq, t, true); }
