// Which measure pass (foundation/font/mychar.h) is alive on the thread, for code that keeps measurements of its
// own for as long as the pass lives, under the same rule: nothing changes the font service while a pass lives.
#pragma once

#include <cstdint>

#include "foundation/font/mychar.h"

// A number for the outermost measure pass alive on this thread, never the same for two passes; 0 while no pass
// lives or the pass remembers nothing.
uint64_t CurrentMeasurePass() noexcept;

// What one successful measurement writes into a glyph record, to be given to the record again.
struct measured_metrics {
    int32_t ascent = 0;
    int32_t descent = 0;
    float externalLeading = 0;
    int32_t advance = 0;
    int32_t bearing = 0;
    myrect bounds;

    static measured_metrics Of(const mychar& c) {
        return measured_metrics{c.ascent, c.descent, c.externalLeading, c.advance, c.bearing, c.bounds};
    }
    void To(mychar& c) const {
        c.ascent = ascent;
        c.descent = descent;
        c.externalLeading = externalLeading;
        c.advance = advance;
        c.bearing = bearing;
        c.bounds = bounds;
    }
};
