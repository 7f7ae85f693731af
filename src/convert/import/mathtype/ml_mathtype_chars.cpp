#include "convert/import/mathtype/ml_mathtype_chars.h"

#include <cstring>

#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_tables.h"

namespace {

// The row whose MathType code in a typeface is `code`.
int32_t RowOfMathTypeCode(int32_t typeface, uint32_t code) {
    for (const MlSymbolRecord& row : MlSymbolTable) {
        if (row.mtefTypeface5 == typeface && row.mtefChar5 == code) {
            return row.id;
        }
    }
    return -1;
}

// The row of a code in the typeface given, else in another of the typefaces that hold symbols.
int32_t RowOfCode(int32_t typeface, uint32_t code) {
    int32_t id = RowOfMathTypeCode(typeface, code);
    for (const int32_t other : {4, 5, 6, 11}) {
        if (id < 0 && other != typeface) {
            id = RowOfMathTypeCode(other, code);
        }
    }
    return id;
}

}  // namespace

MlMathTypeGlyph MlMathTypeSymbolGlyph(int32_t typeface, int32_t code, int32_t position, bool codeIsUnicode) {
    MlMathTypeGlyph glyph;
    if (code >= 0 && (codeIsUnicode || code >= 0x100)) {
        glyph.symbol = RowOfCode(typeface, static_cast<uint32_t>(code));
        if (glyph.symbol >= 0) {
            return glyph;
        }
        if (code >= 0x100) {
            glyph.symbol = MlFindSymbolByUnicode(static_cast<uint32_t>(code));
            if (glyph.symbol >= 0) {
                return glyph;
            }
        } else if (code >= 0xA0) {
            // A Latin-1 character no row carries as its MathType code: the character itself.
            glyph.byte = code;
            return glyph;
        }
    }
    if (code >= 0 && code < 0x100 && !codeIsUnicode && position < 0) {
        position = code;
    }
    if (position >= 0) {
        if (typeface == kMlMathTypeSymbolFont) {
            for (const int32_t face : {4, 5, 6}) {
                if (glyph.symbol < 0) {
                    glyph.symbol = MlFindSymbolByFontChar(static_cast<int8_t>(face), static_cast<uint8_t>(position));
                }
            }
        } else {
            glyph.symbol = MlFindSymbolByFontChar(static_cast<int8_t>(typeface), static_cast<uint8_t>(position));
        }
    }
    return glyph;
}

bool MlMathTypeIsSymbolFont(const char* name) {
    return name != nullptr && (std::strcmp(name, "Symbol") == 0 || std::strcmp(name, "MT Symbol") == 0);
}

MlMathTypeEmbellishment MlMathTypeEmbellishmentOf(int32_t type) {
    using E = MlMathTypeEmbellishment;
    static constexpr struct {
        int8_t type;
        E::Kind kind;
        int16_t first;
        int16_t second;
    } kTable[] = {
        {2, E::kAccent, 2, 8},     // dot
        {3, E::kAccent, 2, 9},     // two dots
        {4, E::kAccent, 2, 10},    // three dots
        {5, E::kAccent, 1, 5},     // prime
        {6, E::kAccent, 1, 6},     // double prime
        {7, E::kAccent, 0, 16},    // back prime
        {8, E::kAccent, 2, 4},     // tilde
        {9, E::kAccent, 2, 12},    // hat
        {10, E::kAccent, 4, 0},    // slash through
        {11, E::kAccent, 2, 3},    // right arrow
        {12, E::kArrow, 44, 29},   // left arrow over
        {13, E::kArrow, 44, 31},   // two-way arrow over
        {14, E::kArrow, 44, 53},   // right harpoon over
        {15, E::kArrow, 44, 51},   // left harpoon over
        {16, E::kAccent, 4, 1},    // bar through the middle
        {17, E::kAccent, 2, 2},    // bar over
        {18, E::kAccent, 1, 7},    // triple prime
        {19, E::kAccent, 2, 25},   // frown
        {20, E::kAccent, 2, 13},   // smile
        {21, E::kAccent, 4, 18},   // crossed out
        {22, E::kAccent, 4, 0},    // rising stroke
        {23, E::kAccent, 4, 17},   // falling stroke
        {24, E::kScript, 23, 676}, // four dots over
        {25, E::kScript, 22, 171}, // dot under
        {26, E::kScript, 22, 161}, // two dots under
        {27, E::kScript, 22, 160}, // three dots under
        {28, E::kScript, 22, 676}, // four dots under
        {29, E::kBar, 45, 23},     // bar under
        {30, E::kScript, 22, 463}, // tilde under
        {31, E::kScript, 22, 55},  // frown under
        {32, E::kScript, 22, 62},  // smile under
        {33, E::kArrow, 43, 30},   // right arrow under
        {34, E::kArrow, 43, 29},   // left arrow under
        {35, E::kArrow, 43, 31},   // two-way arrow under
        {36, E::kArrow, 43, 54},   // right harpoon under
        {37, E::kArrow, 43, 52},   // left harpoon under
    };
    for (const auto& row : kTable) {
        if (row.type == type) {
            return {row.kind, row.first, row.second};
        }
    }
    return {};
}
