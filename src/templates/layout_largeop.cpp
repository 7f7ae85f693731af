// Layouts of the large-operator templates: limits beside the operator box, or stacked below and above it.
#include "foundation/helpers.h"
#include "templates/large_operator.h"
#include "templates/layout_template.h"

using namespace qxtlayout;

namespace {

void Finish(ceqn* eq, ceq* t, const ceq* op, const FontMetrics& fm) {
    (void)eq;
    ceq::FitBoxToChildren(t);
    ceq::FitInkToChildren(t);
    t->baseline = CentredBaseline(op->box.top, op->box.bottom, fm);
}

// Limits beside the operator: 24 both, 25 lower only, 26 upper only.
void LayoutSide(ceqn* eq, ceq* t, bool hasLower, bool hasUpper) {
    ceq* op = t != nullptr ? t->firstChild : nullptr;
    ceq* second = op != nullptr ? op->next : nullptr;
    ceq* lower = hasLower ? second : nullptr;
    ceq* upper = hasUpper ? (hasLower ? (second != nullptr ? second->next : nullptr) : second) : nullptr;
    if (eq == nullptr || op == nullptr || (hasLower && lower == nullptr) || (hasUpper && upper == nullptr)) {
        return;
    }
    const FontMetrics fm = PrepareTemplateFont(eq, t, 0);
    const int32_t one = One(eq);
    const int32_t start = SatAdd(op->box.right, one);
    if (upper != nullptr) {
        MoveRight(upper, start);
    }
    if (lower != nullptr) {
        MoveRight(lower, start);
    }
    const int32_t opMid = MiddleOf(eq, op);
    if (upper != nullptr) {
        MoveDown(upper, SatSub(SatAdd(op->box.top, one), MiddleOf(eq, upper)));
        const int32_t limit = SatSub(opMid, one);
        if (upper->box.bottom > limit) {
            MoveDown(upper, SatSub(limit, upper->box.bottom));
        }
    }
    if (lower != nullptr) {
        MoveDown(lower, SatSub(SatAdd(SatAdd(op->box.top, op->ink.bottom), one), lower->baseline));
        const int32_t limit = SatAdd(opMid, one);
        if (lower->box.top < limit) {
            MoveDown(lower, SatSub(limit, lower->box.top));
        }
    }
    if (upper != nullptr && upper->box.top < 0) {
        const int32_t dy = SatSub(0, upper->box.top);
        for (ceq* c = t->firstChild; c != nullptr; c = c->next) {
            MoveDown(c, dy);
        }
    }
    Finish(eq, t, op, fm);
}

// Limits below and above the operator: 27 both, 28 lower only, 29 upper only.
void LayoutStacked(ceqn* eq, ceq* t, bool hasLower, bool hasUpper) {
    ceq* op = t != nullptr ? t->firstChild : nullptr;
    ceq* second = op != nullptr ? op->next : nullptr;
    ceq* lower = hasLower ? second : nullptr;
    ceq* upper = hasUpper ? (hasLower ? (second != nullptr ? second->next : nullptr) : second) : nullptr;
    if (eq == nullptr || op == nullptr || (hasLower && lower == nullptr) || (hasUpper && upper == nullptr)) {
        return;
    }
    const FontMetrics fm = PrepareTemplateFont(eq, t, 0);
    const float p = SizePoints(eq, op);
    const float hPoints = EntryAt(eq, 10, p);
    const int32_t h = t->subtype == 27 ? DeviceY(hPoints) : DeviceX(hPoints);
    const int32_t d = DeviceX(EntryAt(eq, 11, p));
    int32_t g = DeviceX(EntryAt(eq, 12, p));
    if (g <= 1) {
        g = 1;
    }
    if (upper != nullptr) {
        MoveDown(op, SatAdd(upper->box.top, Max(SatAdd(upper->ink.bottom, g),
                                            SatSub(SatAdd(upper->baseline, h), op->baseline))));
    }
    if (lower != nullptr) {
        const int32_t b = FirstLineBaseline(lower);
        MoveDown(lower, SatAdd(op->box.top, Max(SatAdd(op->ink.bottom, g), SatSub(SatAdd(op->baseline, d), b))));
    }
    auto centre = [](ceq* mover, const ceq* wider) { MoveRight(mover, Half(SatSub(WidthOf(wider), WidthOf(mover)))); };
    if (upper != nullptr && lower == nullptr) {
        WidthOf(upper) > WidthOf(op) ? centre(op, upper) : centre(upper, op);
    } else if (lower != nullptr && upper == nullptr) {
        WidthOf(lower) > WidthOf(op) ? centre(op, lower) : centre(lower, op);
    } else if (lower != nullptr && upper != nullptr) {
        if (WidthOf(upper) <= WidthOf(op) && WidthOf(lower) <= WidthOf(op)) {
            centre(upper, op);
            centre(lower, op);
        } else if (WidthOf(lower) > WidthOf(upper)) {
            centre(op, lower);
            centre(upper, lower);
        } else {
            centre(op, upper);
            centre(lower, upper);
        }
    }
    Finish(eq, t, op, fm);
}

}  // namespace

void ctempl_op_sub_super::Layout(ceqn* eq, ceq* t) const { LayoutSide(eq, t, true, true); }
void ctempl_op_sub::Layout(ceqn* eq, ceq* t) const { LayoutSide(eq, t, true, false); }
void ctempl_op_super::Layout(ceqn* eq, ceq* t) const { LayoutSide(eq, t, false, true); }
void ctempl_op_under_over::Layout(ceqn* eq, ceq* t) const { LayoutStacked(eq, t, true, true); }
void ctempl_op_under::Layout(ceqn* eq, ceq* t) const { LayoutStacked(eq, t, true, false); }
void ctempl_op_over::Layout(ceqn* eq, ceq* t) const { LayoutStacked(eq, t, false, true); }
