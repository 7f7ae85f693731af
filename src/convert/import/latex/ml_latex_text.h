// Byte and character tests of the LaTeX reader and its indexed symbol-name lookups. Letters and digits are the
// ASCII ones; a blank is a space or a control byte, whatever the user's locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline bool MlIsLatexBlank(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b <= 0x20 || b == 0x7F;
}
// The text without leading and trailing blanks, as a view of it.
inline std::string_view MlLatexTrimView(std::string_view text) {
    size_t first = 0;
    while (first < text.size() && MlIsLatexBlank(text[first])) {
        ++first;
    }
    size_t last = text.size();
    while (last > first && MlIsLatexBlank(text[last - 1])) {
        --last;
    }
    return text.substr(first, last - first);
}
inline bool MlIsAsciiLetterByte(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool MlIsAsciiDigitByte(char c) { return c >= '0' && c <= '9'; }

// The code point of the UTF-8 sequence at `pos` and its length; a byte that starts no valid sequence (also an
// overlong form, a surrogate or a value above U+10FFFF) is a character of its own, of length 1 and code 0.
uint32_t MlLatexDecode(std::string_view text, size_t pos, size_t& length);
// Whether an odd run of backslashes stands right before `at` (the character there is escaped, as in "\\$").
inline bool MlLatexEscaped(std::string_view text, size_t at) {
    size_t slashes = 0;
    while (at > slashes && text[at - 1 - slashes] == '\\') {
        ++slashes;
    }
    return slashes % 2 == 1;
}

// The byte length of the character at `pos` (1 for a byte that starts no valid sequence).
inline size_t MlLatexCharacterLength(std::string_view text, size_t pos) {
    size_t length = 1;
    MlLatexDecode(text, pos, length);
    return length;
}

// The place of the bracket that closes the one opened just before `inside` (a bracket after a backslash counts
// only after two backslashes); the end of the text when none does.
size_t MlLatexClosingBracket(std::string_view text, size_t inside, char open, char close);

// The first symbol-table row whose LaTeX name stands at `pos` and is not followed by a letter, as
// MlMatchLatexSymbolName finds it, through an index by the byte after the backslash.
std::string MlLatexMatchSymbolName(std::string_view text, size_t& pos);
// The id of the first symbol-table row with exactly that LaTeX name, as MlFindSymbolByLatexName gives it; -1
// when none.
// The symbol whose key is the name without its backslash, for names the table gives no LaTeX text ("\\lfloor",
// "\\varrho", "\\hookrightarrow"); the preferred row of a key first. -1 when none.
int32_t MlLatexFindSymbolByKey(std::string_view name);
int32_t MlLatexFindSymbol(std::string_view name);

// A word that stands for other LaTeX (a short name, a synonym, an operator name a document declares): the kinds
// of the arguments it takes ('m' mandatory, 'o' optional, 't' mandatory and plain TeX's rows of cases, in order)
// and the LaTeX it stands for, with #1 ... #9 for its arguments. False for any other word.
bool MlLatexMacroOf(std::string_view name, std::string_view& arguments, std::string& body);
// The LaTeX a word stands for with its arguments put in: a mandatory one without the braces around it, an
// optional one in its brackets (nothing when it was not given).
std::string MlLatexExpandMacro(std::string_view body, const std::vector<std::string>& arguments,
                               std::string_view kinds);
// The environment an environment's name stands for ("pmatrix*" is "pmatrix"); empty for any other name.
std::string_view MlLatexEnvironmentAlias(std::string_view name);
// The LaTeX text of a character by its code ("\\char"263A): the character in UTF-8, a sign of TeX's own by its
// word ("\\{" for U+007B); an empty group for a control character or no character at all.
std::string MlLatexCharacterText(uint32_t code);

// The name of the row break token ("\\\\" as written).
inline constexpr std::string_view kMlLatexRowBreak = "\\\\";

// The extra space a row break asks for: at `pos`, just after "\\\\", an optional "*" and then, blanks allowed before
// it, a bracketed length ("[2pt]", "[-1ex]"). When a length stands there, its text goes to `length` and `pos` moves
// past the bracket; the "*" alone is passed over. A bracket that holds no length is left to the row (it is text).
void MlLatexRowSpace(std::string_view text, size_t& pos, std::string& length);
