// AsciiMath's names as its reference reader takes them: which texts read as one name, what a name of a character
// reads as, and the joining rule that keeps two written pieces from reading as one name or one number.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The token the editor's AsciiMath reader makes of a name beyond the character it reads as.
enum class MlAsciiMathToken : uint8_t {
    Character,  // the character (or the elements) the name reads as
    Keyword,    // a keyword with its arguments
    Opening,    // a bracket that opens a group
    Closing,    // a bracket that closes a group
    Bar,        // a bracket that opens a group or closes the group it opened
    FontPrefix, // a prefix that sets the style of the token after it
};

// How the editor's reader takes a name: its token, for a keyword the number of arguments and the reader's token
// kind, for a font prefix the style flags and style index it sets (-1 leaves a field alone), and the code of what
// the editor builds of it: the fence of a bracket, the accent of an accent keyword, the space of a space keyword
// (-1 for none: the invisible brackets build no fence).
struct MlAsciiMathReading {
    MlAsciiMathToken Token = MlAsciiMathToken::Character;
    int8_t Arguments = 0;
    int8_t TokenKind = 0;
    int8_t StyleFlags = -1;
    int8_t StyleIndex = -1;
    int8_t Code = -1;
};

// The kind of a name the editor's reader takes that is not AsciiMath's own (a bracket of the editor's copies):
// it is no name where AsciiMath's names are asked for.
constexpr uint8_t kMlAsciiMathReaderOnly = 5;

// One name of AsciiMath's list.
struct MlAsciiMathNameRow {
    std::string_view Name;
    std::string_view Reads;  // the text the name reads as
    uint8_t Kind;            // 0 a character, 1 anything else, 2 and 4 function words, 3 a bracket, 5 reader only
    // What the editor builds for the name instead of the bare character (a sign of its symbol table by the
    // table's name, a letter of a letter family); empty where it builds the character.
    std::string_view Builds = {};
    MlAsciiMathReading Reading = {};
};

// AsciiMath's names in its own order, then the names only the editor's reader takes.
std::span<const MlAsciiMathNameRow> MlAsciiMathNames();

// How the editor's reader takes the name (of AsciiMath's list or the reader's own) where it is more than a
// character: a keyword, a bracket or a font prefix; null for any other text.
const MlAsciiMathReading* MlAsciiMathReadingOf(std::string_view name);

// The length of the longest AsciiMath name `text` begins with; 0 when it begins with none.
size_t MlAsciiMathNameLength(std::string_view text);

// Whether AsciiMath reads the run of letters as its letters one by one (no name within it).
bool MlAsciiMathReadsAsLetters(std::string_view letters);

// The text AsciiMath reads the name as (`character`: a character or a bracket; else elements, such as "dx" read
// as "d x"); false when the text is none of its names.
bool MlAsciiMathNameReads(std::string_view name, std::string_view& reads, bool& character);

// The one character AsciiMath reads the name (a character or a bracket) as, "..." and "ldots" the ellipsis; 0 where
// the text is no such name or reads as several characters.
uint32_t MlAsciiMathNameCharacter(std::string_view name);

// Whether the word (a function name of the editor) is one of AsciiMath's own function names, read as the word.
bool MlIsAsciiMathFunctionWord(std::string_view word);

// AsciiMath's function names of more than one letter ("sin", "lim"), in its own order; "f" and "g", which its
// reference reader reads as functions too, are left to be letters.
const std::vector<std::string_view>& MlAsciiMathFunctionWords();

// Whether AsciiMath reads the function word with the expression after it as one group ("sin x", "log_2 x"), so
// that a script or a fraction sign after that expression takes the whole group.
bool MlAsciiMathWordTakesArgument(std::string_view word);

// What stands in AsciiMath's invisible brackets where the text `next` is written after a function word that takes
// an argument (`previous`, the word with its scripts if any), so that the word does not take the wrong argument:
// `next` where AsciiMath would read only its first part as the argument and the rest as applying to the word with
// it ("ln x_1", "sin 1/2"); the word where `next` opens a group that a later text closes ("sin (x)^2").
enum class MlAsciiMathGroup { None, Next, Word };
MlAsciiMathGroup MlAsciiMathNeedsArgumentGroup(std::string_view previous, std::string_view next);

// The AsciiMath text of one character: `preferred` (a table's name for it) where AsciiMath reads that text as the
// character, else AsciiMath's own name of the character, else the character itself (UTF-8; a few ASCII
// characters that are AsciiMath syntax in their own form). Empty for a character that cannot be written.
std::string MlAsciiMathCharacterText(uint32_t code, std::string_view preferred = std::string_view());

// The vertical arrows a fence may have as delimiters, which AsciiMath has no bracket for: the copy writes them
// around the content in AsciiMath's invisible group, and the editor's reader takes that group back as the fence.
// The fence code of an arrow character (-1 for any other character), and the character of a fence code (0 for any
// other code).
int32_t MlAsciiMathArrowFenceCode(uint32_t character);
uint32_t MlAsciiMathArrowFenceCharacter(int32_t code);

// Appends `piece` to `out`, with a blank between them where the end of `out` and the start of `piece` would
// read as one AsciiMath name or as one number.
void MlAppendAsciiMath(std::string& out, std::string_view piece);

// The same joining rule for a text already written: `at` is where the later piece begins in `out`. Without
// `numbersApart`, digits that meet stay one number (the digits of one number written one by one).
void MlJoinAsciiMathAt(std::string& out, size_t at, bool numbersApart = true);

// Whether the text reads in AsciiMath as one simple expression, which a script takes as its base: one name,
// letter, number or quoted text, or one group in brackets. A bar alone is none: a later bar would close the group
// it opens.
bool MlAsciiMathIsOneExpression(std::string_view text);

// A construct AsciiMath has no form for, written in the nearest form it has: records the warning "For better
// output" with the detail `construct` + " is written " + `became`.
void MlAsciiMathNearestForm(const std::string& construct, const std::string& became);

// Where a text that AsciiMath reads as it stands ends, for `at` at its first character: quoted text ends after the
// next double quote; the argument of the text command ("text" or "mbox", blanks allowed before the bracket) ends
// after the first closing bracket of its opening's kind, whatever stands before it (text(") is a quote), or at the
// end of the text when none follows. `at` itself where no such text begins there: any other character, or a quote
// without a partner (a character). MlAsciiMathTextEndAt is the same for a quote or an opening bracket at `at`.
size_t MlAsciiMathTextEndAt(std::string_view text, size_t at);
inline size_t MlAsciiMathTextEnd(std::string_view text, size_t at) {
    // Only a quote or an opening bracket begins such a text: the quick way for every other character.
    if (at >= text.size()) {
        return at;
    }
    const char c = text[at];
    return c == '"' || c == '(' || c == '[' || c == '{' ? MlAsciiMathTextEndAt(text, at) : at;
}

// Whether the text holds a comma outside any bracket and quoted text: a cell so written would break the rows
// of an AsciiMath table.
bool MlAsciiMathHasOpenComma(std::string_view text);

// Whether AsciiMath reads the text, standing in a group, as the rows of a table: groups of parentheses (or of
// brackets) between commas, one with commas of its own at least ("(1,0),(0,1)", "(a,b)").
bool MlAsciiMathReadsAsRows(std::string_view text);

// What closes AsciiMath's invisible group "{:" around `content` where the group is no table: ":}", with an empty
// group before it where the content would read as rows ("{:(1,0),(0,1){::}:}" is a list of two pairs).
std::string_view MlAsciiMathInvisibleClose(std::string_view content);

// AsciiMath reads a group that holds only groups of parentheses (or of brackets) between commas as a table:
// "[(1,0),(0,1)]". Puts an empty group before the closing bracket of each such group of the text, which keeps it
// the list it is; the program's own tables, in AsciiMath's invisible brackets "{:" ":}", stay tables.
void MlAsciiMathKeepListsApart(std::string& text);
