// Layouts of the accent templates: an accent mark set left of, right of or over a whole slot.
#include "elements/celem_accent.h"
#include "foundation/helpers.h"
#include "templates/accent_template.h"
#include "templates/layout_template.h"

using namespace qxtlayout;

namespace {

enum class Side { Left, Right, Upper };

bool IsLineAccent(const ceq* a) {
    const ceq_info* info = ceq::GetInfo(a);
    if (info == nullptr || !info->IsKindOf(cinfo_accent::kClassName)) {
        return false;
    }
    const uint32_t kind = static_cast<const cinfo_accent*>(info)->kind;
    return kind == 1 || kind == 22 || kind == 23 || kind == 24;
}

void LayoutAccentTemplate(ceqn* eq, ceq* t, Side side) {
    ceq* b = t != nullptr ? t->firstChild : nullptr;
    ceq* a = b != nullptr ? b->next : nullptr;
    if (eq == nullptr || b == nullptr || a == nullptr) {
        return;
    }
    celem_accent::instance.Layout(eq, a);
    if (IsLineAccent(a)) {
        // A line accent takes the box of what it marks. Here that is the slot, not the template, whose box
        // is what the previous layout left: the mark would change from one layout to the next.
        a->box.Set(0, 0, SignedWidth(b->box), SignedHeight(b->box));
        a->ink = a->box;
    }
    PrepareTemplateFont(eq, t, 0);
    const uint32_t entry = side == Side::Left ? 110 : (side == Side::Right ? 108 : 109);
    // The offset is kept to a signed 16-bit number, as stored files expect.
    const int32_t o = static_cast<int16_t>(static_cast<uint16_t>(DeviceY(EntryAt(eq, entry, SizePoints(eq, t)))));
    const float ratio = eq->GetSpacing(111)->value / 100.0f;
    const int32_t drop =
        SatAdd(RoundToInt(static_cast<float>(SignedHeight(a->box)) * ratio), a->box.top);
    switch (side) {
        case Side::Left:
            MoveRectBy(b->box, SatAdd(a->ink.right, o), 0);
            MoveRectBy(b->box, 0, drop);
            break;
        case Side::Right:
            MoveRectBy(a->box, SatAdd(b->ink.right, o), 0);
            MoveRectBy(b->box, 0, drop);
            break;
        case Side::Upper: {
            MoveRectBy(b->box, 0, SatAdd(SatAdd(a->box.top, a->ink.bottom), o));
            const int32_t wb = SignedWidth(b->ink);
            const int32_t wa = SignedWidth(a->ink);
            if (wb > wa) {
                MoveRectBy(a->box, Half(SatSub(wb, wa)), 0);
            } else {
                MoveRectBy(b->box, Half(SatSub(wa, wb)), 0);
            }
            break;
        }
    }
    ceq::FitBoxToChildren(t);
    ceq::FitInkToChildren(t);
    t->baseline = SatAdd(b->box.top, b->baseline);
}

}  // namespace

void ctempl_left_accent::Layout(ceqn* eq, ceq* t) const { LayoutAccentTemplate(eq, t, Side::Left); }
void ctempl_right_accent::Layout(ceqn* eq, ceq* t) const { LayoutAccentTemplate(eq, t, Side::Right); }
void ctempl_upper_accent::Layout(ceqn* eq, ceq* t) const { LayoutAccentTemplate(eq, t, Side::Upper); }
