// The glyph code of every symbol-table row, in id order. The codes belong to the program's own fonts: the build
// writes them from the fonts' layout table (resources/fonts/layout.tsv) into the generated header read here, so
// the symbol table and the fonts cannot drift apart.
#pragma once

#include <cstdint>

#include "qx_symbol_codes.h"

namespace symbol_codes {

inline constexpr uint32_t kCount = 716;

// The symbol rows the layout and style rules name.
inline constexpr uint32_t kDivide = 169;
inline constexpr uint32_t kEqual = 187;
inline constexpr uint32_t kMinus = 291;
inline constexpr uint32_t kPlus = 378;
inline constexpr uint32_t kTimes = 464;
static_assert(qx::fontlayout::kSymbolCount == kCount, "the fonts' layout table must list every symbol row");

// The glyph code of symbol row `id` (below 716).
constexpr uint16_t Code(uint32_t id) {
    return id < kCount ? qx::fontlayout::kSymbolCodes[id] : 0x3F;
}

}  // namespace symbol_codes
