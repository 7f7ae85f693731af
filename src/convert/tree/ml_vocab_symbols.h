// Lookups in the symbol table and its smaller symbol-shaped tables: from a symbol number to its name in a
// notation, and back from a name, entity, character or MathType position to a symbol number.
//
// Entity modes (the MathML export option): 0 numeric references, 1 named references for common entities,
// any other value named references. Missing names are "?", missing numbers -1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/tree/ml_base.h"

// The entity text a row gives in an entity mode: mode 0 the numeric form "#x…" of `code` ("?" for code 0), mode
// 1 the name only for entity class 1, other modes the name. A name that no entity set declares goes out in the
// numeric form, so that the document reads back.
std::string MlEntityText(std::string_view name, int32_t entityClass, int32_t entityMode, uint32_t code);
// Entity text of symbol `id`: a name, a numeric form "#x…", or "?".
std::string MlGetEntityNameById(int32_t id, int32_t entityMode);
// Entity text of stretchy-symbol subtype `subtype`; the last row with the subtype counts.
std::string MlGetEntityNameById2(int32_t subtype, int32_t entityMode);
// Entity text of accent code `code`; the last row with the code counts.
std::string MlGetAccentEntityName(int32_t code, int32_t entityMode);
// Entity text of an integral sign or arrow character; the numeric form writes the given character.
std::string MlGetEntityNameByUnicode(uint32_t unicode, int32_t entityMode);

// Reverse lookups: the first matching row marked preferred, else the last matching row; -1 when none.
int32_t MlFindSymbolByEntityName(std::string_view entity);
int32_t MlFindSymbolByUnicode(uint32_t unicode);
// The same, or the symbol of an operator that looks like the character (U+25E6 is the ring operator's, U+2329 and
// U+232A are the angle brackets'): what a writer names a character by. Readers keep the character itself.
int32_t MlFindSymbolByLookAlike(uint32_t unicode);
// The character of the symbol's first row; 0 when it has none.
uint32_t MlGetSymbolUnicode(int32_t id);
// The combining mark that follows the symbol's character where no single character holds the sign (the slanted
// less-or-equal struck through is U+2A7D and U+0338); 0 for every other symbol.
uint32_t MlGetSymbolMark(int32_t id);
// The symbol written as `unicode` followed by the combining mark `mark`; -1 when none is.
int32_t MlFindSymbolByUnicodeAndMark(uint32_t unicode, uint32_t mark);
// Exact lookups: the first row with the LaTeX text (stretchy subtype of the character, operator text).
int32_t MlFindSymbolByLatexName(std::string_view latex);
int32_t MlFindSymbolByUnicode2(uint32_t unicode);
int32_t MlGetOperatorSymbolId(std::string_view text);

// The first row whose LaTeX text stands in `source` at `position` and is not followed by a letter; advances
// `position` past it. "" and `position` unchanged when none.
std::string MlMatchLatexSymbolName(std::string_view source, std::size_t& position);
// The longest AsciiMath name `text` begins with (earliest row on ties); `matched` untouched when none.
int32_t MlMatchAsciiMathSymbol(std::string_view text, std::string& matched);
// The longest spoken name `text` begins with, or after "symbol of " the longest key; `matched` untouched
// when none.
int32_t MlMatchSpeechSymbol(std::string_view text, std::string& matched);

// MathType positions: 8-bit typeface and character; 16-bit typeface and the two bytes of the character.
int32_t MlFindSymbolByFontChar(int8_t typeface, uint8_t character);
int32_t MlMapSymbolFontChar(int8_t typeface, uint8_t lowByte, uint8_t highByte);

bool MlInSymbolSetA(int32_t id); // capital Greek letters
bool MlInSymbolSetB(int32_t id); // small Greek letters

// True when the text contains "\mbox" or is one of the text-mode command names.
bool MlIsLatexTextCommand(std::string_view latex);
// True when the whole text is one of the function names (case-sensitive).
bool MlIsFunctionName(std::string_view text);
// True when the whole text is a name the window's function matching takes: one of the function names, or "Re",
// the real part's name beside "Im".
bool MlIsKnownFunctionName(std::string_view text);

// amsmath's name of a vertical bar (U+007C) or double bar (U+2016) that keeps the opening or closing class as its
// own ("\\lvert", "\\rVert"), where the bare bar would be an ordinary sign; null for any other sign or class, and
// where amsmath is not at hand.
const char* MlLatexBarOfClass(uint32_t code, int32_t spacingClass, const MlLatexOptions& options);
// Whether MlLatexBarOfClass names any bar of the spacing class: the quick question before the sign is looked up.
bool MlLatexNamesBarsOfClass(int32_t spacingClass, const MlLatexOptions& options);

// The symbol element's lookups by number. The element itself is a conversion-tree element; these are its
// static parts.
class CMlSymbol : public CMlBase {
public:
    // A symbol of the symbol table, with the strut kind the equation gave it (4 to 6 pad it in MathML).
    CMlSymbol(int32_t symbolId, int32_t strutKind);

    bool GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                        uint8_t groupInRow, const MlMathMLOptions& options) override;
    std::string GenerateQxf(const MlConvertOptions& options) override;
    std::string GenerateLatex(const MlLatexOptions& options) override;
    std::string GenerateAsciiMath(const MlAsciiMathOptions& options) override;
    void AppendAsciiMath(std::string& out, const MlAsciiMathOptions& options) override;
    std::string GenerateWolframAlpha(const MlAsciiMathOptions& options) override;
    std::string GenerateMathSpeech(const MlMathSpeechOptions& options) override;

    int32_t SymbolId = 0;
    int32_t StrutKind = 0;
    int8_t SpacingClass = -1;  // the editor's spacing class the symbol keeps instead of its row's (-1 none)

    // The row's LaTeX text when it needs no package or one of `allowedPackages` (and is a command LaTeX knows);
    // else the name LaTeX or amssymb gives the sign when that one is at hand ("\\blacktriangle" for a row of
    // MnSymbol's name, "\\gets" for a row without one, "\\notin" for "\\notvin"); else "?". The package set of the name (or the row's) goes to `packages` (left as it was when
    // no row has the number). The Greek letters LaTeX has no command for are their Latin twins ("\\mathrm{A}" for
    // "\\Alpha").
    static std::string GetLatexName(int32_t id, uint32_t allowedPackages, uint32_t& packages);
    static std::string GetAsciiMathName(int32_t id);
    static std::string GetWolframAlphaName(int32_t id);
    // The row's spoken words; for a row without them "symbol", separator, "of", separator and the key.
    static std::string GetSpeechName(int32_t id, std::string_view separator);
    // "=", "+" or "-" for the three operator symbols, else "?".
    static std::string GetLatexOverride(int32_t id);
};
