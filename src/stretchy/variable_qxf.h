// The glyph count of the stretchy integral signs (numbers 1, 2, 43 and 44), kept in the node's parameter.
#pragma once

#include <cstdint>

class ceq;

// A count held to 1-3: 0 and negatives give 1, anything above 3 gives 3.
uint32_t ClampStretchyCount(int64_t count);
// The count of a stretchy integral node as every user draws, measures and writes it; 1 for null.
uint32_t GetStretchyCount(const ceq* node);
