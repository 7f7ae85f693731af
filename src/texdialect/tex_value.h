// The value every token and every grammar symbol of the TeX-dialect reader carries: 128 bytes, read as a
// NUL-terminated text of at most 127 bytes, a 32-bit number, a symbol-table row or an equation node.
#pragma once

#include <cstdint>

class ceq;

// A character given by its code point (a mark of the writer's): `code` 0, `tag` kYyWideTag; a letter of one of the
// model's alphabets: `code` the alphabet's style index (33 to 37, which no double-byte character has), `point` the
// letter.
struct yy_wide_char {
    uint16_t code;
    uint16_t tag;
    uint32_t point;
};
inline constexpr uint16_t kYyWideTag = 0x5543;
// An accent or over-mark word whose kind the lexer read from plain TeX's form of it (`\mathaccent"7017`,
// `\widetilde`): `code` 0, `tag` kYyKindTag, `point` the accent kind or the mark's stretchy number.
inline constexpr uint16_t kYyKindTag = 0x4B44;

union yy_value {
    char text[128];
    int32_t number;
    uint32_t row;
    uint16_t code;  // a double-byte character: first byte x 256 + second byte
    yy_wide_char wide;
    ceq* node;
    // "\size": the number truncated (as `number`) and as written.
    struct {
        int32_t whole;
        float exact;
    } size;
};

static_assert(sizeof(yy_value) == 128, "the reader's values are 128 bytes");

// The longest text a value holds, without its NUL.
inline constexpr uint32_t kYyTextMax = 127;
