// Text helpers of the row elements: escaping a character run for QXF and LaTeX, joining element LaTeX, and
// turning double-byte text into the UTF-16 the XML library keeps.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CMlBase;
class CMlTemplate;

// The text with a backslash put in front of every occurrence of the character.
std::string MlEscapeWithBackslash(std::string_view text, char character);

// A character run as QXF group text: a backslash in front of each "\", ",", "(", ")", "{", "}", "[" and "]".
std::string MlEscapeQxfText(std::string_view text);

// A character run as LaTeX math text, in one pass over the bytes: "$", "%", "_", "}", "&", "#" and "{" get a
// backslash; "\" becomes the backslash of text, "\text{\textbackslash{}}" (with `inMbox`, for the kinds pdflatex
// reads without amsmath, "\mbox{\textbackslash{}}"; the empty group ends the word where a text group beside it joins
// it), a blank TeX's control space "{\ }", "^" "{\hat{}}" and "~" "{\sim}", so that no byte of the run can start a
// command, a group, a script or a comment of its own, and the backslash and the blank read back as those characters.
std::string MlEscapeLatexText(std::string_view text, bool inMbox = false);

// Character text of code page 1252, or with `doubleByte` of the configured double-byte code page, as LaTeX
// text in UTF-8: escaped as MlEscapeLatexText does, a letter of another script or a dash (U+2010 to U+2015)
// inside "\text{}", with `signsAsText` a sign LaTeX sets in text only (MlLatexSetsCharacter: the per mille, the
// numero sign) inside "\mbox{}", any other character as itself. Bytes that form no character, and control
// characters, become U+FFFD.
std::string MlLatexUtf8Text(std::string_view text, bool doubleByte, bool signsAsText = false);
// The same for UTF-8 text.
std::string MlLatexTextOfUtf8(std::string_view utf8, bool signsAsText = false);
// UTF-8 text for LaTeX's text mode: the characters TeX treats specially as their text-mode commands, control
// characters left out, and kMlLatexTextSignsApart between two signs that would form one of the text font's
// ligatures ("--", "---", "``", "''", "!`", "?`"), so that the text prints the characters it holds.
std::string MlLatexTextModeOfUtf8(std::string_view utf8);
// The same, appended to `out`; a sign is kept apart from the one `out` ends in too. `forWeb`: for the web's renderers,
// which read "<", ">" and "|" in text as those characters and refuse (MathJax) or print as words the text-mode
// commands of them, the characters as they stand.
void MlAppendLatexTextMode(std::string& out, std::string_view utf8, bool forWeb = false);
// Whether the sign `after` forms a ligature of TeX's text fonts with the sign `before`.
bool MlLatexTextLigatureJoins(char before, char after);
// The no-break space (U+00A0) in UTF-8, which the LaTeX writers write as TeX's tie "~".
inline constexpr std::string_view kMlNoBreakSpaceUtf8 = "\xC2\xA0";
// What keeps two such signs apart in every engine: pdflatex parts them at an empty group too, but lualatex forms
// its ligatures after the groups are gone and only a kern stops it ("-{}-" prints an en dash there).
inline constexpr std::string_view kMlLatexTextSignsApart = "\\kern0pt";

// Appends one element's LaTeX to the LaTeX written so far. A control word ("\sin", "\alpha") takes every letter
// after it into its name, so when the text ends in one and the piece begins with a letter a blank goes between
// them ("\sin y", never "\siny"); anything else is joined as it stands.
void MlAppendLatex(std::string& text, std::string_view piece);
// The same rule for a piece already written at the end of the text, from `start` on.
void MlJoinLatexAt(std::string& text, size_t start);

// Math text set bold by plain LaTeX, which has no bold symbol command: "\boldmath" in a box for each of TeX's four
// styles ("\mathchoice"), so that the bold text is as large as the plain text would be where it stands (a box
// alone keeps the size of the text around the formula, in a script too). A binary sign or a relation alone keeps
// its class ("\mathbin{...}", "\mathrel{...}") and so TeX's space around it; anything else is an ordinary atom.
std::string MlPlainLatexBold(std::string_view math);

// The editor's spacing class TeX's class command gives what it wraps ("\\mathord" 0, "\\mathop" 1, "\\mathbin" 3,
// "\\mathrel" 4, "\\mathopen" 5, "\\mathclose" 6, "\\mathpunct" 7, "\\mathinner" 8); -1 for any other word. And
// the command of a class: "" for the classes no command gives (letters, digits, function names).
int32_t MlTexClassOfCommand(std::string_view command);
std::string_view MlTexClassCommand(int32_t spacingClass);
// The editor's spacing class of a byte of code page 1252 by its code: letters 9, digits 10, "([{" 5, ")]}" 6,
// "*+-^|" 3, ",:;" 7, "<=>" 4, anything else 0 (ordinary).
int32_t MlByteSpacingClass(char c);
// Whether the element is spaced as the class by what it is (its characters' codes, a symbol's sign), letters and
// digits being TeX's ordinary atoms.
bool MlSpacedAsClass(const CMlBase& element, int32_t spacingClass);
// A row of elements that TeX's class command (\\mathrel{\\text{or}}) or an operator token holding elements (MathML's
// "mo" around a text) makes one atom of that class: each character, symbol and code point of `row` from `from` on
// keeps the class as its own where what it is gives another, and none where it gives the class. Letters that keep
// the class in the look the text gives letters (italic) keep the Variable style as their own too: a class says
// nothing of the letters' style to the QXF readers. Other elements (a template, a space) keep what they are.
void MlKeepRowClass(CMlTemplate& row, uint32_t from, int32_t spacingClass);
// The spaces on either side of an operator token of MathML ("lspace", "rspace") that set the element as TeX sets a
// sign of the class it keeps as its own: none for an ordinary sign, TeX's medium space for a binary sign, its thick
// space for a relation, a thin space after punctuation. Null where the token asks for none (no class of its own,
// another class, or the class its sign is spaced as anyway, which MathML's dictionary gives it).
struct MlOperatorSpaces {
    const char* Left = nullptr;
    const char* Right = nullptr;
};
MlOperatorSpaces MlOperatorSpacesOfClass(const CMlBase& element, int32_t spacingClass);
// Whether the element is a sign that TeX spaces as a binary sign, a relation or punctuation (by its own class, else
// by what it is): one that a group around it would make an ordinary atom.
bool MlSignKeepsTexClassAlone(const CMlBase& element);
// Whether the LaTeX text is one token of TeX's: one character that opens no group, script or comment, a control
// symbol, or a control word alone. A script written after it stands on that token alone.
bool MlLatexIsOneToken(std::string_view latex);
// An element of a class of its own written in TeX's class command: `generate` writes it with `spacingClass` (its own
// class) cleared for the while.
template <class Generate>
std::string MlLatexInClassCommand(std::string_view command, int8_t& spacingClass, Generate generate) {
    const int8_t own = spacingClass;
    spacingClass = -1;
    std::string inner = generate();
    spacingClass = own;
    return std::string(command) + "{" + inner + "}";
}

// Double-byte text of the configured code page as UTF-16; bytes that form no character become U+FFFD.
std::u16string MlDoubleByteToUtf16(std::string_view bytes);

// The MathML token a character of this code point is written in when nothing else decides: "mn" for a digit,
// "mi" for a letter (Latin, Greek, letter-like and mathematical alphanumeric symbols, and the few symbols MathML
// writes as identifiers: partial, nabla, infinity, empty set), "mo" for everything else.
const char* MlTokenOfCode(uint32_t code);

// The code point of a numeric character reference "#xHHHH" as the symbol tables write it; 0 for anything else.
uint32_t MlCodeOfNumericEntity(std::string_view entity);
