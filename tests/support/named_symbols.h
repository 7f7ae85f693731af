// The symbol rows that once drew and wrote a character other than the one their TeX name means (a look-alike or a
// neighbour's sign): each row's number, its name, the character the name means (with the combining stroke for a
// sign no single character holds) and the character it was taken for. Shared by the tests of the fonts, which hold
// the glyph, and of the writers and readers, which carry the character.
#pragma once

#include <cstdint>

namespace namedsymbols {

struct NamedSymbol {
    int32_t id;
    const char* name;
    uint32_t character;  // what the name means
    uint32_t mark;       // the combining mark after it (U+0338 for a struck-through sign), 0 for none
    uint32_t mistaken;   // the character once drawn and written for it
};

inline constexpr NamedSymbol kNamedSymbols[] = {
    {272, "\\lneq", 0x2A87, 0, 0x2270},
    {206, "\\gneq", 0x2A88, 0, 0x2271},
    {208, "\\gnsim", 0x22E7, 0, 0x2275},
    {170, "\\divideontimes", 0x22C7, 0, 0x002A},
    {135, "\\circeq", 0x2257, 0, 0x2250},
    {260, "\\lessapprox", 0x2A85, 0, 0x2272},
    {210, "\\gtrapprox", 0x2A86, 0, 0x2273},
    {263, "\\lesseqqgtr", 0x2A8B, 0, 0x22DA},
    {213, "\\gtreqqless", 0x2A8C, 0, 0x22DB},
    {381, "\\precapprox", 0x2AB7, 0, 0x227E},
    {443, "\\succapprox", 0x2AB8, 0, 0x227F},
    {384, "\\precnapprox", 0x2AB9, 0, 0x22E8},
    {446, "\\succnapprox", 0x2ABA, 0, 0x22E9},
    {383, "\\preceq", 0x2AAF, 0, 0x227C},
    {445, "\\succeq", 0x2AB0, 0, 0x227D},
    // Row 51's key in the converters' table is "Vvdash", its TeX text \VDash: the forcing sign, once taken for
    // amssymb's \Vvdash.
    {51, "\\VDash", 0x22AB, 0, 0x22AA},
    {175, "\\doublebarwedge", 0x2A5E, 0, 0x2306},
    {317, "\\nleqslant", 0x2A7D, 0x0338, 0x2270},
    {310, "\\ngeqslant", 0x2A7E, 0x0338, 0x2271},
};

}  // namespace namedsymbols
