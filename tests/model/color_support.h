// A colour entry for the colour tests.
#pragma once

#include <cstdint>

#include "model/color_table.h"

namespace colortest {

// An RGB entry with full tint, as the editor makes one.
inline color_unit_t Rgb(uint32_t id, const char* name, uint16_t r, uint16_t g, uint16_t b) {
    color_unit_t c{};
    c.id = id;
    c.SetName(name);
    c.model = color_unit_t::kModelRgb;
    c.channels[0] = r;
    c.channels[1] = g;
    c.channels[2] = b;
    c.tint = 1.0f;
    c.extra = 1;
    return c;
}

}  // namespace colortest
