// The value every token and every grammar symbol of the TeX-dialect reader carries: 128 bytes, read as a
// NUL-terminated text of at most 127 bytes, a 32-bit number, a symbol-table row or an equation node.
#pragma once

#include <cstdint>

class ceq;

// The value of a mark that gives a character by its code point (the style 0), or a letter of one of the model's
// alphabets (the alphabet's style index, 33 to 37, and the letter).
struct yy_mark_char {
    uint32_t style;
    uint32_t point;
};

union yy_value {
    char text[128];
    int32_t number;
    uint32_t row;
    uint16_t code;  // a double-byte character: first byte x 256 + second byte
    yy_mark_char mark;
    ceq* node;
    // A fence's left word: its token, the sizing a mark after it names (0 for none, else the sizing plus 1), and
    // the height level of a size word's fixed height (0 for another word).
    struct {
        int32_t word;
        int32_t sizing;
        int32_t level;
    } fence;
    // A stroke through its argument or a harpoon over or under it: the template it makes and the stroke's or
    // harpoon's kind.
    struct {
        int32_t templ;
        int32_t kind;
    } stroke;
    // A line break: a rule below the line before it (1, else 0; as `number`), and the extra space after that line
    // ("\noalign{\vskip...}" after the break), in the window's unit of a length and its value (0 for none).
    struct {
        int32_t rule;
        int32_t unit;
        float space;
    } lineBreak;
    // "\size": the number truncated (as `number`) and as written.
    struct {
        int32_t whole;
        float exact;
    } size;
};

static_assert(sizeof(yy_value) == 128, "the reader's values are 128 bytes");

// The longest text a value holds, without its NUL.
inline constexpr uint32_t kYyTextMax = 127;
