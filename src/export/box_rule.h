// The rule under a box that both vector exports draw: its thickness and extension by the box's size, and where it
// runs for one box, in layout units.
#pragma once

#include <cstdint>

#include "foundation/myrect.h"

class ceq;
class ceqn;

struct box_rule_metrics {
    float extension = 0;  // how far the rule reaches past the box on either side
    float thickness = 1;  // at least 1
};

// From spacing entries 128 (extension) and 7, or 8 for the sizes 1, 2, 4, 9 and 10 (thickness), at the point size of
// the size index, zoomed.
box_rule_metrics BoxRuleMetrics(ceqn* equation, uint32_t sizeIndex);

struct box_rule_span {
    double left = 0;
    double right = 0;
    double centre = 0;  // the rule's middle line
};

// The rule of box `b` drawn at the item rectangle `r`: below its ink, halfway to the ink of its next sibling; from
// its first child that is not an alignment mark (the box's own left when it starts with none); to the box's right
// end, or to that of its parent's box for a rule as wide as the parent; reaching `extension` past both ends. False
// when the box has no rule.
bool BoxRuleSpan(const ceq* b, const myrect& r, float extension, box_rule_span& out);
