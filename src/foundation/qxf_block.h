// The attribute block of QXF text, "[nudge x, nudge y, size, style, spacing class, font, point size, style bits,
// colour, alignment, background]": its positions, and what a block says of the characters it stands before. The
// window's reader and the converters' parser both ask this one rule, so that a block reads alike in both.
#pragma once

#include <cstdint>
#include <string_view>

namespace qxf_block {

enum position : uint32_t {
    kNudgeX = 0,
    kNudgeY = 1,
    kSize = 2,
    kStyle = 3,
    kSpacingClass = 4,
    kFont = 5,
    kPointSize = 6,
    kStyleBits = 7,
    kColor = 8,
    kAlignment = 9,
    kBackground = 10,
};

// The bit of a position in a set of positions.
constexpr uint32_t Bit(position p) { return uint32_t{1} << p; }

// Whether a block that gives the positions `given` says how its letters look: a style, a font or style bits do, and
// the letters keep that look; no function name is found in them. A nudge, a size, a point size, a spacing class, a
// colour or a background says nothing of it: the letters take the style the text gives them, as without a block
// (a function name the Function style, other letters the Variable style). So "\C[,,,,3](mod)", the paste of TeX's
// "\mathbin{\bmod}", is the function name mod spaced as a binary sign, and italic letters given a class of their
// own write their style beside it ("\C[,,,2,4](sin)").
constexpr bool SaysLetterStyle(uint32_t given) {
    return (given & (Bit(kStyle) | Bit(kFont) | Bit(kStyleBits))) != 0;
}

// Whether a byte of a block's text is more than a blank (a space, a tab, a line end, a NUL; the other control bytes
// belong in no block and count as blanks too).
constexpr bool IsMark(char c) { return static_cast<unsigned char>(c) > ' '; }

// The positions whose item in a block's text (between its brackets) holds more than blanks, as bits; a mark beyond
// the positions gives kBeyond.
inline constexpr uint32_t kBeyond = uint32_t{1} << (kBackground + 1);

constexpr uint32_t GivenPositions(std::string_view block) {
    uint32_t given = 0;
    uint32_t at = 0;
    for (const char c : block) {
        if (c == ',') {
            at += at <= kBackground ? 1 : 0;
        } else if (IsMark(c)) {
            given |= uint32_t{1} << at;
        }
    }
    return given;
}

// SaysLetterStyle of a block's text: of the positions it gives.
constexpr bool BlockSaysLetterStyle(std::string_view block) { return SaysLetterStyle(GivenPositions(block)); }

// Whether a block's text gives no position but that one (it may give none at all). A mark beyond the positions counts
// as another position. The walk stops at the first mark elsewhere: most blocks give a style or a size first.
constexpr bool GivesNoneBut(std::string_view block, position p) {
    uint32_t at = 0;
    for (const char c : block) {
        if (c == ',') {
            at += at <= kBackground ? 1 : 0;
        } else if (IsMark(c) && at != p) {
            return false;
        }
    }
    return true;
}

}  // namespace qxf_block
