// Program-wide settings that the model reads when it needs them.
#pragma once

#include <cstdint>

// "Western" of section "QXSetting" (default 1): with 1, the caret treats the two slots of a fraction, a
// stacked arrow, a built relation and a long division with quotient as one unit.
uint32_t GetWesternSetting();
