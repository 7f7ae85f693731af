// What MathType characters and embellishments stand for, read the same way by both MathType readers. A character
// of the Greek, symbol and extra-symbol typefaces (or of a font of the symbol character set) names a row of the
// symbol table by its 16-bit code first and its 8-bit font position after, so that characters that share a
// position (the straight and the curly phi) or a row's code page character (the dot operator and the middle dot)
// stay apart. Every embellishment becomes the accent, arrow, bar or script mark of the same look.
#pragma once

#include <cstdint>
#include <vector>

struct MlMathTypeGlyph {
    int32_t symbol = -1;  // a row of the symbol table
    int32_t byte = -1;    // else a character of code page 1252 (a Latin-1 code, which the page holds as itself)
    int32_t unicode = -1; // else a Unicode character no row stands for, kept as itself
    bool Found() const { return symbol >= 0 || byte >= 0 || unicode >= 0; }
};

// The typeface that stands for a font of the symbol character set: its bytes are looked up as positions of the
// lower-case Greek, upper-case Greek and symbol typefaces in turn.
inline constexpr int32_t kMlMathTypeSymbolFont = 0;

// A character of typeface 4, 5, 6 or 11 (or kMlMathTypeSymbolFont). `code` is its 16-bit code, -1 when the
// record carries none, and Unicode when `codeIsUnicode` (MTEF 5; in MTEF 3 a code below 0x100 is a byte of the
// typeface's font); `position` its 8-bit font position, -1 when none. A Unicode code outside the private-use area
// is the character itself: a row that carries it as its MathType code but stands for another character (the
// lambda with stroke of the extra symbols is no h-bar) gives way to the row of that character, or to the
// character kept as Unicode. The Greek and symbol typefaces share one font, so a position missing in one is
// looked up in the others. Nothing found: all members -1.
MlMathTypeGlyph MlMathTypeSymbolGlyph(int32_t typeface, int32_t code, int32_t position, bool codeIsUnicode);

// Whether a font name is one of the symbol character set, whose bytes are the symbol typeface's positions.
bool MlMathTypeIsSymbolFont(const char* name);

// The letter alphabet a font's name names, as the editor's style index: 33 a double-struck face ("Math Two" among
// them), 34 the script face "Math One", 35 a Fraktur face; 0 for any other font (a "Gothic" or "Script" text
// face among them).
int32_t MlMathTypeAlphabetOfFont(const char* name);

// The letter a character of such a font stands for: its code when that is a letter, a letter's private-use code
// (U+F000 to U+F019 the capitals, U+F01A to U+F033 the small letters, or U+F000 plus the letter's own byte as
// symbol fonts place theirs), else its font position when that is a letter; 0 when it is none.
char MlMathTypeAlphabetLetter(int32_t code, int32_t position);

// The font definition (numbered from 1) the equation preferences give the style of a typeface that holds letters
// (styleFonts as SkipMtefEqnPrefs keeps them); 0 for none and for the typefaces of symbols, delimiters, marks
// and spaces.
uint32_t MlMathTypeTypefaceFont(int32_t typeface, const std::vector<uint8_t>& styleFonts);

// What an embellishment type (MTEF 5 numbering, which MTEF 3 shares up to 20) makes around its character.
struct MlMathTypeEmbellishment {
    enum Kind : uint8_t {
        kNone,
        kAccent,  // an accent: first its position, second its kind
        kArrow,   // an arrow template: first 43 under or 44 over, second the stretchy subtype
        kBar,     // a decoration template: first 45 under, second the stretchy subtype
        kScript,  // a script template: first 22 under or 23 over, second the symbol row of its mark
    };
    Kind kind = kNone;
    int32_t first = 0;
    int32_t second = 0;
};
MlMathTypeEmbellishment MlMathTypeEmbellishmentOf(int32_t type);
