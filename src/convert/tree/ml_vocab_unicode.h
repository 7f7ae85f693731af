// Lookups in the Unicode, styled-letter, integral, large-operator and version-gated code tables.
//
// A target is a platform (0 Windows, 1 Mac; any other value is never served) and a version such as 842. A
// version-gated row serves the target when its lowest version for the target's platform is not above the
// target version. The Unicode and letter tables as a whole need Windows 372 or Mac 585.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "convert/tree/ml_base.h"
#include "convert/tree/ml_vocab_tables.h"

// True when the target has the character in its 8-bit code page.
bool MlIsUnicodeSupportedByTarget(uint16_t character, int32_t platform, int32_t version);
// The character of the first row whose LaTeX text is `latex`; 0 when none or when the target is too old.
uint16_t MlFindUnicodeByLatexName(std::string_view latex, int32_t platform, int32_t version);
// What the AsciiMath, Wolfram Alpha and speech generators write for the character, or "?".
std::string MlGetUnicodeTextName(uint32_t character);

// A code point that XML, LaTeX and the text notations can carry: 1 to 0x10FFFF, no surrogate, no noncharacter
// U+FFFE or U+FFFF, and no control character other than tab, line feed and carriage return.
bool MlIsWritableCodePoint(uint32_t character);
// The UTF-8 of a code point.
std::string MlCodePointUtf8(uint32_t character);
// A letter of a script other than Greek and ASCII Latin (accented and extended Latin, Cyrillic, Armenian,
// Hebrew, Arabic, the Indic scripts, Georgian, Hangul, kana, CJK ideographs and their like): LaTeX sets these as
// text, never as math symbols.
bool MlIsScriptLetter(uint32_t character);
// The capital letter and alphabet (33 double-struck, 34 script, 35 fraktur) of a letterlike or mathematical
// capital of those alphabets (U+211D is "R" of 33); 0 when the character is none.
char MlGetAlphabetCapital(uint32_t character, int32_t& alphabet);
// The character of a capital letter "A" to "Z" in alphabet 33, 34 or 35; 0 for anything else.
uint32_t MlGetAlphabetCapitalCode(char letter, int32_t alphabet);
// The text with every byte sequence that is not UTF-8 replaced by the code page 1252 character of each of its
// bytes (unassigned bytes become U+FFFD), so that the result is valid UTF-8.
std::string MlValidUtf8(std::string_view text);
// The same in place: a text that is UTF-8 already is left as it is, without a copy.
void MlMakeValidUtf8(std::string& text);

// Entity text of a styled capital letter "A" to "Z"; "?" for any other character.
std::string MlGetDoubleStruckEntityName(char letter, int32_t entityMode);
std::string MlGetScriptEntityName(char letter, int32_t entityMode);
std::string MlGetFrakturEntityName(char letter, int32_t entityMode);
// The capital letter whose reader code is `character`, or 0.
char MlGetDoubleStruckLetter(uint16_t character, int32_t platform, int32_t version);
char MlGetScriptLetter(uint16_t character, int32_t platform, int32_t version);
char MlGetFrakturLetter(uint16_t character, int32_t platform, int32_t version);

bool MlGetIntegralRecordByUnicode(uint32_t character, int32_t platform, int32_t version, MlIntegralRecord& record);
bool MlGetIntegralRecordByLatexName(std::string_view latex, int32_t platform, int32_t version,
                                    MlIntegralRecord& record);
bool MlGetIntegralRecordByAsciiMathName(std::string_view name, int32_t platform, int32_t version,
                                        MlIntegralRecord& record);
bool MlIsIntegralSupported(int32_t kind, int32_t count, int32_t platform, int32_t version);

// The n-ary character of a large operator whose symbol row holds a binary sign's character (U+2A01 for the large
// circled plus), and of the large intersection and union; 0 for any other symbol. The big-operator lookup by
// character takes it for its operator too.
uint32_t MlNaryOperatorCharacter(int32_t symbolId);
bool MlGetBigOperatorRecordByUnicode(uint32_t character, int32_t platform, int32_t version,
                                     MlBigOperatorRecord& record);
bool MlGetBigOperatorRecordByLatexName(std::string_view latex, int32_t platform, int32_t version,
                                       MlBigOperatorRecord& record);
bool MlGetBigOperatorRecordByAsciiMathName(std::string_view name, int32_t platform, int32_t version,
                                           MlBigOperatorRecord& record);

// The code of the first row serving the target with the character, or -1.
int32_t MlGetUnderDecorationCode(uint32_t character, int32_t platform, int32_t version);
int32_t MlGetOverDecorationCode(uint32_t character, int32_t platform, int32_t version);
int32_t MlGetWideAccentCode(uint32_t character, int32_t platform, int32_t version);
int32_t MlGetUnderArrowCode(uint32_t character, int32_t platform, int32_t version);
int32_t MlGetOverArrowCode(uint32_t character, int32_t platform, int32_t version);
int32_t MlGetLongArrowCode(uint32_t character, int32_t platform, int32_t version);
int32_t MlGetLongArrowCode2(uint32_t character, int32_t platform, int32_t version);
int32_t MlGetLongArrowCode3(uint32_t character, int32_t platform, int32_t version);
int32_t MlGetAccentCode(uint32_t character, int32_t platform, int32_t version);
int32_t MlGetPrimeAccentCode(uint32_t character, int32_t platform, int32_t version);
int32_t MlGetReversedPrimeCode(uint32_t character, int32_t platform, int32_t version);

// True when a row with the code serves the target.
bool MlIsSupportedByTarget5(int32_t code, int32_t platform, int32_t version); // over decorations
bool MlIsSupportedByTarget2(int32_t code, int32_t platform, int32_t version); // under arrows
bool MlIsSupportedByTarget6(int32_t code, int32_t platform, int32_t version); // over arrows
bool MlIsSupportedByTarget7(int32_t code, int32_t platform, int32_t version); // long arrows
bool MlIsSupportedByTarget(int32_t code, int32_t platform, int32_t version);  // long arrows
bool MlIsSupportedByTarget3(int32_t code, int32_t platform, int32_t version); // over braces
bool MlIsSupportedByTarget4(int32_t code, int32_t platform, int32_t version); // under braces

// A sign that only a LaTeX package names (the triple-bar turnstile U+22AA, amssymb's \Vvdash, which no symbol row
// holds; the forcing sign U+22AB, mathabx's \VDash): its command, the packages any one of which has it, and a form
// of LaTeX's own signs that draws it where none of them is at hand.
struct MlPackageCharacter {
    uint32_t code;
    const char* latex;
    uint32_t packages;
    const char* plain;
};
// The row of the character; null when it has none.
const MlPackageCharacter* MlFindPackageCharacter(uint32_t character);
// The character of the row with the command; 0 when none.
uint32_t MlFindPackageCharacterByLatexName(std::string_view latex);
// The LaTeX of the sign: its command where one of its packages is among `allowedPackages`, else the form of
// LaTeX's own signs.
const char* MlPackageCharacterLatex(const MlPackageCharacter& sign, uint32_t allowedPackages);
// The LaTeX text with every form of LaTeX's own signs the export writes for such a sign replaced by the sign's
// character, which the LaTeX reader reads as the sign.
void MlReplacePlainSignForms(std::string& latex);

// The editor's space kind of a space character; `spaceCode` untouched when none.
bool MlGetSpaceCode(uint32_t character, int32_t platform, int32_t version, int32_t& spaceCode);
// The text an invisible or double-struck italic character reads as, or "?".
std::string MlGetSpecialCharText(uint32_t character);

// Whether the code point is the combining long solidus: the slash through the one character before it (TeX's
// \not), which the writers give with that character: "\not R", "<mi>R&#x338;</mi>".
inline bool MlIsNegatingMark(uint32_t code) { return code == 0x338; }
// Whether the element is that mark given by its code point.
bool MlIsNegatingMark(const CMlBase& element);
// Whether the element is one character the writers negate with the mark after it: a character element of one
// character, or a character given by its code point (not a mark itself).
bool MlTakesNegatingMark(const CMlBase& element);

// The Unicode-character element's lookups. The element itself is a conversion-tree element; these are its
// static parts.
class CMlUnicode : public CMlBase {
public:
    // A character given by its code point, with the strut kind the equation gave it. The kind code stays 0.
    CMlUnicode(uint32_t code, int32_t strutKind);

    bool GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                        uint8_t groupInRow, const MlMathMLOptions& options) override;
    std::string GenerateQxf(const MlConvertOptions& options) override;
    std::string GenerateLatex(const MlLatexOptions& options) override;
    void WriteLatex(std::string& out, const MlLatexOptions& options) override;
    std::string GenerateAsciiMath(const MlAsciiMathOptions& options) override;
    std::string GenerateWolframAlpha(const MlAsciiMathOptions& options) override;
    std::string GenerateMathSpeech(const MlMathSpeechOptions& options) override;
    const CMlUnicode* AsUnicode() const override { return this; }

    uint32_t Code = 0;  // a code point, up to 0x10FFFF
    int32_t StrutKind = 0;
    int8_t SpacingClass = -1;  // the editor's spacing class the character keeps (CMlBase::WithQxfSpacingClass)

    // The entity of the character's row, else its numeric reference; "?" for a code point XML cannot carry.
    static std::string GetEntityName(uint32_t character, int32_t entityMode);
    // The LaTeX text when it needs no package or one of `allowedPackages`, else "?"; the row's package set
    // goes to `packages` when the character has a row.
    static std::string GetLatexName(uint32_t character, uint32_t allowedPackages, uint32_t& packages);
};
