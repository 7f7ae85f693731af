// Program-wide data tables of the equation model: the function names, the default styles, sizes, spacing values
// and font sets and the keyword lists of the TeX dialect. Each table is built on first use
// (constant data or a function-local static), so nothing depends on the order in which globals start.
#pragma once

#include <cstdint>

#include "foundation/mystring.h"
#include "model/glyph.h"
#include "model/style.h"
#include "model/unit.h"

namespace startup_tables {

// ---- Function names ----
inline constexpr uint32_t kFunctionCount = 49;
// Entry i (0-48); null outside. Names are in byte order, so names with the same first letter are consecutive.
const ceqn_function* Function(uint32_t i);

// ---- Defaults of a new equation ----
inline constexpr uint32_t kStyleCount = 33;
inline constexpr uint32_t kSizeCount = 11;
inline constexpr uint32_t kSpacingCount = 145;
inline constexpr uint32_t kFontSets = 3;
inline constexpr uint32_t kFontSlots = 16;

// Entry i; callers keep i in range (the equation's accessors bound it).
const ceqn_style& DefaultStyle(uint32_t i);
const cunit& DefaultSize(uint32_t i);
const cunit& DefaultSpacing(uint32_t i);
// Label of spacing entry i as the spacing settings pages show it, kept exactly; "" for entries without one.
const char* SpacingLabel(uint32_t i);
// Font name `index` of the 48 (three sets of 16 slots).
const mystring& DefaultFont(uint32_t index);

// ---- TeX-dialect keyword lists ----
enum class tex_keywords : uint32_t {
    LeftDelimiters = 0,
    RightDelimiters = 1,
    SymbolCommands = 2,
    NewLine = 3,
    SizeCommands = 4,
    Empty = 5,
};
inline constexpr uint32_t kTexKeywordLists = 6;
// Number of strings of a list, and string i of it (null outside).
uint32_t TexKeywordCount(tex_keywords list);
const char* TexKeyword(tex_keywords list, uint32_t i);

}  // namespace startup_tables
