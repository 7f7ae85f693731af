// The rule under a box, shared by the EPS and SVG exports.
#include "export/box_rule.h"

#include "model/ceq.h"
#include "model/ceqn.h"

box_rule_metrics BoxRuleMetrics(ceqn* equation, uint32_t s) {
    box_rule_metrics m;
    const float p = cunit::ConvertToPoints(*equation->GetSize(s), equation->GetFullSizePoints());
    const cunit& extension = *equation->GetSpacing(128);
    m.extension = equation->UnitToZoomedPoints(extension.unit, extension.value, p);
    const bool small = s == 1 || s == 2 || s == 4 || s == 9 || s == 10;
    const cunit& rule = *equation->GetSpacing(small ? 8 : 7);
    m.thickness = equation->UnitToZoomedPoints(rule.unit, rule.value, p);
    // The negated test also turns a NaN thickness into 1, which a plain "< 1" would let through.
    if (!(m.thickness >= 1)) {
        m.thickness = 1;
    }
    return m;
}

bool BoxRuleSpan(const ceq* b, const myrect& r, float extension, box_rule_span& out) {
    const uint32_t rules = b->flags & (ceq::kFlagRuleUnderLine | ceq::kFlagRuleUnderBlock);
    if (rules == 0) {
        return false;
    }
    int32_t off = 0;
    if (const ceq* n = b->next; n != nullptr) {
        // Half the gap between the two inks: with the box's top at 0, ink ending at 90 and the
        // sibling's starting at 110 give 10, so the centre lies 100 below r.top. Overlapping ink
        // gives a negative value and lifts the rule. The sums are 64-bit because two 32-bit
        // coordinates can overflow.
        off = static_cast<int32_t>(((int64_t{n->box.top} + n->ink.top) - (int64_t{b->box.top} + b->ink.bottom)) / 2);
    }
    int32_t indent = 0;
    if (b->firstChild != nullptr && b->firstChild->kind == ceq::kAlignMark) {
        // Kept when every child is an alignment mark; the rule then starts at the box's right end,
        // less the extension.
        indent = r.Width();
        for (const ceq* c = b->firstChild; c != nullptr; c = c->next) {
            if (c->kind != ceq::kAlignMark) {
                indent = c->box.left - b->box.left;
                break;
            }
        }
        if (indent < 0) {
            indent = 0;
        }
    }
    double width = r.Width();
    // With both flags set the box's own width is kept.
    if ((rules & ceq::kFlagRuleUnderLine) == 0 && b->parent != nullptr) {
        width = b->parent->box.Width();
    }
    out.centre = static_cast<double>(r.top) + b->ink.bottom + off;
    out.left = r.left + indent - extension;
    out.right = r.left + width + extension;
    return true;
}
