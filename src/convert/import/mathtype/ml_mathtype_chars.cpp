#include "convert/import/mathtype/ml_mathtype_chars.h"

#include <cctype>
#include <cstring>
#include <string>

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
        const bool privateUse = code >= 0xE000 && code <= 0xF8FF;
        if (glyph.symbol >= 0 && !privateUse && code >= 0x100) {
            const uint32_t drawn = MlGetSymbolUnicode(glyph.symbol);
            if (drawn != 0 && drawn != static_cast<uint32_t>(code)) {
                glyph.symbol = MlFindSymbolByUnicode(static_cast<uint32_t>(code));
                if (glyph.symbol < 0) {
                    glyph.unicode = code;
                }
                return glyph;
            }
        }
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
        // The typeface's own positions first; the Greek and symbol typefaces then look in each other's.
        const bool sharedFont = typeface == kMlMathTypeSymbolFont || (typeface >= 4 && typeface <= 6);
        if (typeface != kMlMathTypeSymbolFont) {
            glyph.symbol = MlFindSymbolByFontChar(static_cast<int8_t>(typeface), static_cast<uint8_t>(position));
        }
        for (const int32_t face : {4, 5, 6}) {
            if (sharedFont && glyph.symbol < 0 && face != typeface) {
                glyph.symbol = MlFindSymbolByFontChar(static_cast<int8_t>(face), static_cast<uint8_t>(position));
            }
        }
    }
    return glyph;
}

bool MlMathTypeIsSymbolFont(const char* name) {
    return name != nullptr && (std::strcmp(name, "Symbol") == 0 || std::strcmp(name, "MT Symbol") == 0);
}

int32_t MlMathTypeAlphabetOfFont(const char* name) {
    if (name == nullptr) {
        return 0;
    }
    std::string lower;
    for (const char* p = name; *p != '\0'; ++p) {
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*p))));
    }
    // Only the faces of a maths alphabet: "Gothic" names the sans-serif faces of far-east fonts and "Script" the
    // handwriting text faces, whose letters stay plain letters.
    auto has = [&lower](const char* word) { return lower.find(word) != std::string::npos; };
    if (has("fraktur")) {
        return 35;
    }
    if (has("double-struck") || has("doublestruck") || has("double struck") || has("blackboard") || has("bbold") ||
        has("math two")) {
        return 33;
    }
    if (has("math one")) {
        return 34;
    }
    return 0;
}

char MlMathTypeAlphabetLetter(int32_t code, int32_t position) {
    auto letter = [](int32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (letter(code)) {
        return static_cast<char>(code);
    }
    if (code >= 0xF000 && code <= 0xF0FF) {
        const int32_t offset = code - 0xF000;
        if (offset < 26) {
            return static_cast<char>('A' + offset);
        }
        if (offset < 52) {
            return static_cast<char>('a' + offset - 26);
        }
        if (letter(offset)) {
            return static_cast<char>(offset);
        }
        return 0;
    }
    return letter(position) ? static_cast<char>(position) : 0;
}

uint32_t MlMathTypeTypefaceFont(int32_t typeface, const std::vector<uint8_t>& styleFonts) {
    const bool letters = typeface >= 1 && typeface <= 21 && (typeface < 4 || typeface > 6) && typeface != 11;
    if (!letters || static_cast<size_t>(typeface) > styleFonts.size()) {
        return 0;
    }
    return styleFonts[static_cast<size_t>(typeface - 1)];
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
        {20, E::kScript, 23, 62},  // smile: the editor's accents have none (13 is a breve), so the mark over it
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
