// Constant vocabulary of the conversion layer: the symbol table with its smaller symbol-shaped tables, the
// Unicode, letter, integral, large-operator and version-gated code tables, and the spoken words of functions
// and punctuation. Every table is compiled in from one data file under data/ and never changes.
//
// In every name column the one-character text "?" means "no name in this notation"; lookups scan the rows in
// table order, so row order decides first matches.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// One row of a symbol-shaped table. In MlSymbolTable the id is the editor's symbol number, in
// MlVariableSymbolTable the stretchy-symbol subtype, in MlAccentEntityTable the accent code; the rows of
// MlIntegralArrowEntityTable carry id 0 and are keyed by unicode. The three smaller tables use only id, unicode,
// preferred, entityClass and entity; their other texts are empty and their numbers 0.
struct MlSymbolRecord {
    int32_t id;
    const char* key;          // key name, mostly the TeX name without the backslash
    uint32_t unicode;         // 0 when the symbol has no Unicode character
    int32_t preferred;        // 1: the row to choose among rows sharing an entity name or a character
    int32_t entityClass;      // 1: entity mode 1 writes the name; 2: only entity mode 2 does
    const char* entity;       // name, stored numeric form "#x" + four upper-case digits, or "?"
    const char* latex;        // LaTeX text or "?"
    uint32_t latexPackages;   // packages any one of which provides the LaTeX text (bits below)
    int8_t mtefTypeface3;     // typeface in 8-bit MathType data, -1 when none
    uint8_t mtefChar3;        // character in that typeface, 255 when none
    int8_t mtefTypeface5;     // typeface in 16-bit MathType data, -1 when none
    uint16_t mtefChar5;       // character in that typeface, 255 when none
    const char* asciiMath;    // AsciiMath name or "?"
    const char* speech;       // spoken words or "?"
    const char* wolframAlpha; // Wolfram Alpha input or "?"
};

// Bits of MlSymbolRecord::latexPackages and MlUnicodeRecord::latexPackages (bit 2 is unused).
enum : uint32_t {
    MlPackageAms = 1,
    MlPackageLatexsym = 4,
    MlPackageMathabx = 8,
    MlPackageTxfonts = 16,
    MlPackagePxfonts = 32,
    MlPackageWasysym = 64,
    MlPackageMnSymbol = 128,
    MlPackageMathdesign = 256,
    MlPackageEurosym = 512,
    MlPackageTextcomp = 1024,
    MlPackageFontenc = 2048,
};

// Numbers the symbol element replaces by a plain character when the table has no LaTeX text for them.
struct MlOperatorSymbolRecord {
    int32_t id;
    const char* text;
};

// One character of the upper halves of Windows-1252 and Mac OS Roman.
struct MlUnicodeRecord {
    uint16_t unicode;
    int32_t entityClass;
    const char* entity;
    const char* latex;
    uint32_t latexPackages;
    uint8_t windowsCode; // code in Windows-1252, 0 when none
    uint8_t macCode;     // code in Mac OS Roman (0xDB is the euro sign), 0 when none
    const char* textName; // what the AsciiMath, Wolfram Alpha and speech generators write, or "?"
};

// One capital letter of the double-struck, script or fraktur alphabet (rows A to Z).
struct MlLetterRecord {
    uint32_t code;    // the letter's code point (mathematical alphanumerics, or letterlike symbols)
    uint32_t altCode; // the code readers find it by: private use U+EFxx, or the letterlike code
    const char* entity;
    int32_t entityClass;
};

struct MlIntegralRecord {
    int32_t kind;      // 0 plain, 1 contour, 43/44 the clockwise/anticlockwise contour integrals
    int32_t count;     // number of integral signs
    int32_t fixedSign; // 1: built with a fixed-size sign; 0: with a stretchy symbol
    uint32_t unicode;
    int32_t minWindows;
    int32_t minMac;
    const char* latex1;
    const char* latex2;
    const char* asciiMath;
};

struct MlBigOperatorRecord {
    int32_t symbolId;
    uint32_t unicode;
    int32_t minWindows;
    int32_t minMac;
    const char* latex;
    const char* asciiMath;
};

// A character mapped to one of the editor's codes, with the lowest version per target platform.
struct MlCodeRecord {
    int32_t code;
    uint32_t unicode; // 0: a row reached only by the code checks
    int32_t minWindows;
    int32_t minMac;
};

struct MlSpaceCodeRecord {
    uint32_t unicode;
    int32_t minWindows;
    int32_t minMac;
    int32_t spaceCode;
};

struct MlSpecialCharRecord {
    uint32_t unicode;
    const char* text;
};

// A name and its spoken words (functions: "sinh" / "hyperbolic sine"; punctuation: "(" / "left parenthesis").
struct MlWordRecord {
    const char* name;
    const char* word;
};

extern const std::span<const MlSymbolRecord> MlSymbolTable;            // 741 rows
extern const std::span<const MlSymbolRecord> MlVariableSymbolTable;    // 73 rows, keyed by stretchy subtype
extern const std::span<const MlSymbolRecord> MlAccentEntityTable;      // 25 rows, keyed by accent code
extern const std::span<const MlSymbolRecord> MlIntegralArrowEntityTable; // 12 rows, keyed by unicode
extern const std::span<const MlOperatorSymbolRecord> MlOperatorSymbolTable;
extern const std::span<const int32_t> MlSymbolSetA; // the 24 capital Greek letters
extern const std::span<const int32_t> MlSymbolSetB; // the 24 small Greek letters
extern const std::span<const char* const> MlLatexTextCommandList;
extern const std::span<const char* const> MlFunctionNameList;

extern const std::span<const MlUnicodeRecord> MlUnicodeTable; // 148 rows
extern const std::span<const MlLetterRecord> MlDoubleStruckLetterTable;
extern const std::span<const MlLetterRecord> MlScriptLetterTable;
extern const std::span<const MlLetterRecord> MlFrakturLetterTable;
extern const std::span<const MlIntegralRecord> MlIntegralTable;
extern const std::span<const MlBigOperatorRecord> MlBigOperatorTable;
extern const std::span<const MlCodeRecord> MlUnderDecorationTable;
extern const std::span<const MlCodeRecord> MlOverDecorationTable;
extern const std::span<const MlCodeRecord> MlWideAccentTable;
extern const std::span<const MlCodeRecord> MlUnderArrowTable;
extern const std::span<const MlCodeRecord> MlOverArrowTable;
extern const std::span<const MlCodeRecord> MlLongArrowTable;
extern const std::span<const MlCodeRecord> MlAccentCodeTable;
extern const std::span<const MlCodeRecord> MlPrimeAccentTable;
extern const std::span<const MlCodeRecord> MlReversedPrimeTable;
extern const std::span<const MlCodeRecord> MlOverBraceCheckTable;
extern const std::span<const MlCodeRecord> MlUnderBraceCheckTable;
extern const std::span<const MlSpaceCodeRecord> MlSpaceCodeTable;
extern const std::span<const MlSpecialCharRecord> MlSpecialCharTable;

extern const std::span<const MlWordRecord> MlFunctionWordTable;    // 20 rows
extern const std::span<const MlWordRecord> MlPunctuationWordTable; // 29 rows

// The text of a name column without a name, and whether a column's text is a name.
inline constexpr std::string_view kMlNoName = "?";
inline bool MlHasName(const char* text) { return kMlNoName != text; }
