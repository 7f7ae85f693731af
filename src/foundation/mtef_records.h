// Record layouts that every reader of MTEF data reads the same way, on the bounds-checked byte cursor: the nudge
// and the tab-stop list of a ruler. Bytes past the end read as 0 and leave the cursor's overrun flag set, which the
// caller checks at the end of its record.
#pragma once

#include <cstdint>

#include "foundation/byte_cursor.h"

struct MtefNudge {
    int32_t dx = 0;
    int32_t dy = 0;
};

// Two bytes dx + 128 and dy + 128; when both are 128, two signed 16-bit little-endian offsets follow instead.
MtefNudge ReadMtefNudge(ByteCursor& cursor);

// A signed count byte and, when it is positive, that many tab stops of a type byte and a 16-bit offset.
void SkipMtefRuler(ByteCursor& cursor);
