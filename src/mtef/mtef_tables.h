// The code tables of the direct MathType import: the Greek letters (both MTEF versions), the symbol characters
// and the growing delimiters of MTEF 3. Each maps an MTEF character byte to a row of the model's symbol table
// or to a stretchy-symbol subtype; kMtefNoEntry marks a byte without one.
#pragma once

#include <cstdint>
#include <span>

inline constexpr uint16_t kMtefNoEntry = 0xFFFF;

struct MtefCodeEntry {
    uint8_t code;
    uint16_t value;
};

// The entries each table is built from, in code order.
std::span<const MtefCodeEntry> mtef_greek_entries();
std::span<const MtefCodeEntry> mtef_v3_symbol_entries();
std::span<const MtefCodeEntry> mtef_v3_expand_entries();

// The symbol row of a Greek letter (typefaces 4 and 5).
uint16_t mtef_greek_table(uint8_t code);
// The symbol row of a character of the symbol and extra-symbol typefaces of MTEF 3.
uint16_t mtef_v3_symbol_table(uint8_t code);
// The stretchy-symbol subtype of a growing delimiter of MTEF 3.
uint16_t mtef_v3_expand_table(uint8_t code);
// The same for a 16-bit character: the bytes of the table, and the 16-bit codes of the same shapes.
uint16_t mtef_v3_expand_code(uint16_t code);

// The symbol and extra-symbol typefaces of MTEF 5.
std::span<const MtefCodeEntry> mtef_v5_symbol_entries();
std::span<const MtefCodeEntry> mtef_v5_mtextra_entries();
uint16_t mtef_v5_symbol_table(uint8_t code);
uint16_t mtef_v5_mtextra_table(uint8_t code);
