// The LaTeX control words no command table holds: symbols by their other names, characters the symbol table has
// no row for, the text accents, "\not", and the words that are dropped (each named in a warning).
#include <span>
#include <string_view>

#include "convert/import/latex/ml_latex.h"
#include "convert/import/latex/ml_latex_build.h"
#include "convert/import/latex/ml_latex_text.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_row_text.h"
#include "convert/tree/ml_strike.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "convert/tree/ml_vocab_words.h"
#include "platform/codepage.h"

namespace {

constexpr const char* kReadWord = "CMlLatex::ReadOtherWord";

// Names the symbol table writes otherwise, and the word each stands for.
struct LatexAlias {
    std::string_view Name;
    std::string_view Word;
};
constexpr LatexAlias kLatexAliases[] = {
    {"\\land", "\\wedge"},          {"\\lor", "\\vee"},
    {"\\lnot", "\\neg"},            {"\\iff", "\\Longleftrightarrow"},
    {"\\implies", "\\Longrightarrow"}, {"\\impliedby", "\\Longleftarrow"},
    {"\\smallsetminus", "\\setminus"}, {"\\dots", "\\ldots"},
    {"\\dotso", "\\ldots"},         {"\\Doteq", "\\doteqdot"},
    {"\\owns", "\\ni"},
};

// TeX's classes of math characters, as the editor's spacing classes number them.
constexpr int8_t kTexOrdinary = 0;
constexpr int8_t kTexLargeOperator = 1;
constexpr int8_t kTexRelation = 4;
constexpr int8_t kTexOpening = 5;
constexpr int8_t kTexClosing = 6;
constexpr int8_t kTexPunctuation = 7;

// Words for characters the symbol table holds no row of (or not under this name), with the class TeX gives the
// character in maths (-1: a letter or a character of text, which keeps the class of its code).
struct LatexCharacterWord {
    std::string_view Name;
    uint32_t Code;
    int8_t TexClass = -1;
};
constexpr LatexCharacterWord kLatexCharacterWords[] = {
    {"\\lvert", '|', kTexOpening},        {"\\rvert", '|', kTexClosing},
    {"\\|", 0x2016, kTexOrdinary},        {"\\Vert", 0x2016, kTexOrdinary},
    {"\\lVert", 0x2016, kTexOpening},     {"\\rVert", 0x2016, kTexClosing},
    {"\\lbrack", '[', kTexOpening},       {"\\rbrack", ']', kTexClosing},
    {"\\backprime", 0x2035, kTexOrdinary}, {"\\eqsim", 0x2242, kTexRelation},
    {"\\lgroup", 0x27EE, kTexOpening},    {"\\rgroup", 0x27EF, kTexClosing},
    {"\\iiiint", 0x2A0C, kTexLargeOperator},
    {"\\lbrace", '{', kTexOpening},       {"\\rbrace", '}', kTexClosing},
    // TeX's and amssymb's corners, moustaches and bars of delimiters, the dots of punctuation, and signs of text
    {"\\ulcorner", 0x231C, kTexOpening},   {"\\urcorner", 0x231D, kTexClosing},
    {"\\llcorner", 0x231E, kTexOpening},   {"\\lrcorner", 0x231F, kTexClosing},
    {"\\lmoustache", 0x23B0, kTexOpening}, {"\\rmoustache", 0x23B1, kTexClosing},
    {"\\arrowvert", 0x23D0, kTexOrdinary}, {"\\Arrowvert", 0x2016, kTexOrdinary},
    {"\\bracevert", 0x23AA, kTexOrdinary}, {"\\ldotp", '.', kTexPunctuation},
    {"\\cdotp", 0x22C5, kTexPunctuation},  {"\\maltese", 0x2720, kTexOrdinary},
    {"\\yen", 0x00A5, kTexOrdinary},       {"\\circledR", 0x00AE, kTexOrdinary},
    // stmaryrd's brackets
    {"\\llbracket", 0x27E6, kTexOpening},  {"\\rrbracket", 0x27E7, kTexClosing},
    {"\\llparenthesis", 0x2987, kTexOpening}, {"\\rrparenthesis", 0x2988, kTexClosing},
    {"\\Lbag", 0x27C5, kTexOpening},       {"\\Rbag", 0x27C6, kTexClosing},
    {"\\textasciicircum", '^'},           {"\\textasciitilde", '~'},
    {"\\i", 0x0131},                      {"\\j", 0x0237},
    {"\\L", 0x0141},                      {"\\l", 0x0142},
    {"\\textbar", '|'},                   {"\\textless", '<'},
    {"\\textbackslash", '\\'},
    {"\\textgreater", '>'},               {"\\textunderscore", '_'},
    {"\\textendash", 0x2013},             {"\\textemdash", 0x2014},
    {"\\slash", '/', kTexOrdinary},
};

// The quotation marks of text, which the symbol table holds as signs of their own.
constexpr LatexCharacterWord kLatexQuotationMarks[] = {
    {"\\textquoteleft", 0x2018},
    {"\\textquoteright", 0x2019},
    {"\\textquotedblleft", 0x201C},
    {"\\textquotedblright", 0x201D},
};

// What "\not" makes of the word after it, by the negated symbol's name or character.
constexpr LatexAlias kLatexNegations[] = {
    {"=", "\\ne"},         {"<", "\\nless"},         {">", "\\ngtr"},          {"\\in", "\\notin"},
    {"\\le", "\\nleq"},    {"\\leq", "\\nleq"},      {"\\ge", "\\ngeq"},       {"\\geq", "\\ngeq"},
    {"\\mid", "\\nmid"},   {"\\parallel", "\\nparallel"}, {"\\exists", "\\nexists"},
    {"\\subset", "\\nsubset"}, {"\\supset", "\\nsupset"}, {"\\subseteq", "\\nsubseteq"},
    {"\\supseteq", "\\nsupseteq"}, {"\\equiv", "\\nequiv"}, {"\\sim", "\\nsim"},
    {"\\cong", "\\ncong"},  {"\\approx", "\\napprox"}, {"\\ni", "\\nni"},
};
// The negated relations are relations; the negated "\\exists" is an ordinary sign.
constexpr LatexCharacterWord kLatexNegatedCharacters[] = {
    {"\\prec", 0x2280},        {"\\succ", 0x2281},        {"\\preceq", 0x22E0},     {"\\succeq", 0x22E1},
    {"\\sqsubseteq", 0x22E2},  {"\\sqsupseteq", 0x22E3},  {"\\vdash", 0x22AC},      {"\\models", 0x22AD},
    {"\\vDash", 0x22AD},       {"\\Vdash", 0x22AE},       {"\\simeq", 0x2244},      {"\\asymp", 0x226D},
    {"\\lesssim", 0x2274},     {"\\gtrsim", 0x2275},      {"\\lessgtr", 0x2278},    {"\\gtrless", 0x2279},
    {"\\leftarrow", 0x219A},   {"\\rightarrow", 0x219B},  {"\\to", 0x219B},         {"\\leftrightarrow", 0x21AE},
    {"\\Leftarrow", 0x21CD},   {"\\Rightarrow", 0x21CF},  {"\\Leftrightarrow", 0x21CE},
    {"\\ni", 0x220C},          {"\\owns", 0x220C},        {"\\triangleleft", 0x22EA}, {"\\triangleright", 0x22EB},
    {"\\trianglelefteq", 0x22EC}, {"\\trianglerighteq", 0x22ED}, {"\\subseteq", 0x2288}, {"\\supseteq", 0x2289},
    {"\\approx", 0x2249},      {"\\equiv", 0x2262},       {"\\sim", 0x2241},        {"\\cong", 0x2247},
    {"\\mid", 0x2224},         {"\\parallel", 0x2226},    {"\\exists", 0x2204},     {"\\in", 0x2209},
    {"\\subset", 0x2284},      {"\\supset", 0x2285},      {"\\le", 0x2270},         {"\\leq", 0x2270},
    {"\\ge", 0x2271},          {"\\geq", 0x2271},         {"=", 0x2260},             {"<", 0x226E},
    {">", 0x226F},
};

// Size and spacing words whose delimiter or content follows as it is: a sized delimiter is drawn at its own size.
constexpr std::string_view kLatexSizeWords[] = {
    "\\big",  "\\Big",  "\\bigg",  "\\Bigg",  "\\bigm",   "\\Bigm",  "\\biggm", "\\Biggm",
    "\\bigl", "\\bigr", "\\Bigl", "\\Bigr", "\\biggl", "\\biggr", "\\Biggl", "\\Biggr",
    "\\middle", "\\nonumber", "\\notag", "\\limits", "\\nolimits", "\\displaylimits", "\\relax",
    "\\nobreak", "\\allowbreak", "\\/", "\\sixptsize",
};

// Words the program has no element for: dropped, each named in a warning.
constexpr std::string_view kLatexDroppedWords[] = {
    "\\hline", "\\mathstrut", "\\strut", "\\cr", "\\displaybreak", "\\hfill", "\\hfil", "\\newline",
    "\\linebreak", "\\pagebreak", "\\noindent", "\\centering", "\\cline", "\\vline", "\\hdashline",
};

// The text accents and the combining mark each puts over (or under) a letter.
constexpr LatexCharacterWord kLatexTextAccents[] = {
    {"\\'", 0x0301}, {"\\`", 0x0300}, {"\\^", 0x0302}, {"\\\"", 0x0308}, {"\\~", 0x0303}, {"\\=", 0x0304},
    {"\\.", 0x0307}, {"\\H", 0x030B}, {"\\c", 0x0327}, {"\\r", 0x030A}, {"\\u", 0x0306}, {"\\v", 0x030C},
    {"\\k", 0x0328},
};

// The letters with an accent of their own: the accent's character after the backslash, the letter, the result.
struct AccentedLetter {
    char Accent;
    char Letter;
    uint16_t Code;
};
constexpr AccentedLetter kAccentedLetters[] = {
    {'\'', 'A', 0x00C1}, {'\'', 'C', 0x0106}, {'\'', 'E', 0x00C9}, {'\'', 'G', 0x01F4}, {'\'', 'I', 0x00CD},
    {'\'', 'K', 0x1E30}, {'\'', 'L', 0x0139}, {'\'', 'M', 0x1E3E}, {'\'', 'N', 0x0143}, {'\'', 'O', 0x00D3},
    {'\'', 'P', 0x1E54}, {'\'', 'R', 0x0154}, {'\'', 'S', 0x015A}, {'\'', 'U', 0x00DA}, {'\'', 'W', 0x1E82},
    {'\'', 'Y', 0x00DD}, {'\'', 'Z', 0x0179}, {'\'', 'a', 0x00E1}, {'\'', 'c', 0x0107}, {'\'', 'e', 0x00E9},
    {'\'', 'g', 0x01F5}, {'\'', 'i', 0x00ED}, {'\'', 'k', 0x1E31}, {'\'', 'l', 0x013A}, {'\'', 'm', 0x1E3F},
    {'\'', 'n', 0x0144}, {'\'', 'o', 0x00F3}, {'\'', 'p', 0x1E55}, {'\'', 'r', 0x0155}, {'\'', 's', 0x015B},
    {'\'', 'u', 0x00FA}, {'\'', 'w', 0x1E83}, {'\'', 'y', 0x00FD}, {'\'', 'z', 0x017A}, {'`', 'A', 0x00C0},
    {'`', 'E', 0x00C8}, {'`', 'I', 0x00CC}, {'`', 'N', 0x01F8}, {'`', 'O', 0x00D2}, {'`', 'U', 0x00D9},
    {'`', 'W', 0x1E80}, {'`', 'Y', 0x1EF2}, {'`', 'a', 0x00E0}, {'`', 'e', 0x00E8}, {'`', 'i', 0x00EC},
    {'`', 'n', 0x01F9}, {'`', 'o', 0x00F2}, {'`', 'u', 0x00F9}, {'`', 'w', 0x1E81}, {'`', 'y', 0x1EF3},
    {'^', 'A', 0x00C2}, {'^', 'C', 0x0108}, {'^', 'E', 0x00CA}, {'^', 'G', 0x011C}, {'^', 'H', 0x0124},
    {'^', 'I', 0x00CE}, {'^', 'J', 0x0134}, {'^', 'O', 0x00D4}, {'^', 'S', 0x015C}, {'^', 'U', 0x00DB},
    {'^', 'W', 0x0174}, {'^', 'Y', 0x0176}, {'^', 'Z', 0x1E90}, {'^', 'a', 0x00E2}, {'^', 'c', 0x0109},
    {'^', 'e', 0x00EA}, {'^', 'g', 0x011D}, {'^', 'h', 0x0125}, {'^', 'i', 0x00EE}, {'^', 'j', 0x0135},
    {'^', 'o', 0x00F4}, {'^', 's', 0x015D}, {'^', 'u', 0x00FB}, {'^', 'w', 0x0175}, {'^', 'y', 0x0177},
    {'^', 'z', 0x1E91}, {'"', 'A', 0x00C4}, {'"', 'E', 0x00CB}, {'"', 'H', 0x1E26}, {'"', 'I', 0x00CF},
    {'"', 'O', 0x00D6}, {'"', 'U', 0x00DC}, {'"', 'W', 0x1E84}, {'"', 'X', 0x1E8C}, {'"', 'Y', 0x0178},
    {'"', 'a', 0x00E4}, {'"', 'e', 0x00EB}, {'"', 'h', 0x1E27}, {'"', 'i', 0x00EF}, {'"', 'o', 0x00F6},
    {'"', 't', 0x1E97}, {'"', 'u', 0x00FC}, {'"', 'w', 0x1E85}, {'"', 'x', 0x1E8D}, {'"', 'y', 0x00FF},
    {'~', 'A', 0x00C3}, {'~', 'E', 0x1EBC}, {'~', 'I', 0x0128}, {'~', 'N', 0x00D1}, {'~', 'O', 0x00D5},
    {'~', 'U', 0x0168}, {'~', 'V', 0x1E7C}, {'~', 'Y', 0x1EF8}, {'~', 'a', 0x00E3}, {'~', 'e', 0x1EBD},
    {'~', 'i', 0x0129}, {'~', 'n', 0x00F1}, {'~', 'o', 0x00F5}, {'~', 'u', 0x0169}, {'~', 'v', 0x1E7D},
    {'~', 'y', 0x1EF9}, {'=', 'A', 0x0100}, {'=', 'E', 0x0112}, {'=', 'G', 0x1E20}, {'=', 'I', 0x012A},
    {'=', 'O', 0x014C}, {'=', 'U', 0x016A}, {'=', 'Y', 0x0232}, {'=', 'a', 0x0101}, {'=', 'e', 0x0113},
    {'=', 'g', 0x1E21}, {'=', 'i', 0x012B}, {'=', 'o', 0x014D}, {'=', 'u', 0x016B}, {'=', 'y', 0x0233},
    {'.', 'A', 0x0226}, {'.', 'B', 0x1E02}, {'.', 'C', 0x010A}, {'.', 'D', 0x1E0A}, {'.', 'E', 0x0116},
    {'.', 'F', 0x1E1E}, {'.', 'G', 0x0120}, {'.', 'H', 0x1E22}, {'.', 'I', 0x0130}, {'.', 'M', 0x1E40},
    {'.', 'N', 0x1E44}, {'.', 'O', 0x022E}, {'.', 'P', 0x1E56}, {'.', 'R', 0x1E58}, {'.', 'S', 0x1E60},
    {'.', 'T', 0x1E6A}, {'.', 'W', 0x1E86}, {'.', 'X', 0x1E8A}, {'.', 'Y', 0x1E8E}, {'.', 'Z', 0x017B},
    {'.', 'a', 0x0227}, {'.', 'b', 0x1E03}, {'.', 'c', 0x010B}, {'.', 'd', 0x1E0B}, {'.', 'e', 0x0117},
    {'.', 'f', 0x1E1F}, {'.', 'g', 0x0121}, {'.', 'h', 0x1E23}, {'.', 'm', 0x1E41}, {'.', 'n', 0x1E45},
    {'.', 'o', 0x022F}, {'.', 'p', 0x1E57}, {'.', 'r', 0x1E59}, {'.', 's', 0x1E61}, {'.', 't', 0x1E6B},
    {'.', 'w', 0x1E87}, {'.', 'x', 0x1E8B}, {'.', 'y', 0x1E8F}, {'.', 'z', 0x017C}, {'H', 'O', 0x0150},
    {'H', 'U', 0x0170}, {'H', 'o', 0x0151}, {'H', 'u', 0x0171}, {'c', 'C', 0x00C7}, {'c', 'D', 0x1E10},
    {'c', 'E', 0x0228}, {'c', 'G', 0x0122}, {'c', 'H', 0x1E28}, {'c', 'K', 0x0136}, {'c', 'L', 0x013B},
    {'c', 'N', 0x0145}, {'c', 'R', 0x0156}, {'c', 'S', 0x015E}, {'c', 'T', 0x0162}, {'c', 'c', 0x00E7},
    {'c', 'd', 0x1E11}, {'c', 'e', 0x0229}, {'c', 'g', 0x0123}, {'c', 'h', 0x1E29}, {'c', 'k', 0x0137},
    {'c', 'l', 0x013C}, {'c', 'n', 0x0146}, {'c', 'r', 0x0157}, {'c', 's', 0x015F}, {'c', 't', 0x0163},
    {'r', 'A', 0x00C5}, {'r', 'U', 0x016E}, {'r', 'a', 0x00E5}, {'r', 'u', 0x016F}, {'r', 'w', 0x1E98},
    {'r', 'y', 0x1E99}, {'u', 'A', 0x0102}, {'u', 'E', 0x0114}, {'u', 'G', 0x011E}, {'u', 'I', 0x012C},
    {'u', 'O', 0x014E}, {'u', 'U', 0x016C}, {'u', 'a', 0x0103}, {'u', 'e', 0x0115}, {'u', 'g', 0x011F},
    {'u', 'i', 0x012D}, {'u', 'o', 0x014F}, {'u', 'u', 0x016D}, {'v', 'A', 0x01CD}, {'v', 'C', 0x010C},
    {'v', 'D', 0x010E}, {'v', 'E', 0x011A}, {'v', 'G', 0x01E6}, {'v', 'H', 0x021E}, {'v', 'I', 0x01CF},
    {'v', 'K', 0x01E8}, {'v', 'L', 0x013D}, {'v', 'N', 0x0147}, {'v', 'O', 0x01D1}, {'v', 'R', 0x0158},
    {'v', 'S', 0x0160}, {'v', 'T', 0x0164}, {'v', 'U', 0x01D3}, {'v', 'Z', 0x017D}, {'v', 'a', 0x01CE},
    {'v', 'c', 0x010D}, {'v', 'd', 0x010F}, {'v', 'e', 0x011B}, {'v', 'g', 0x01E7}, {'v', 'h', 0x021F},
    {'v', 'i', 0x01D0}, {'v', 'j', 0x01F0}, {'v', 'k', 0x01E9}, {'v', 'l', 0x013E}, {'v', 'n', 0x0148},
    {'v', 'o', 0x01D2}, {'v', 'r', 0x0159}, {'v', 's', 0x0161}, {'v', 't', 0x0165}, {'v', 'u', 0x01D4},
    {'v', 'z', 0x017E}, {'k', 'A', 0x0104}, {'k', 'E', 0x0118}, {'k', 'I', 0x012E}, {'k', 'O', 0x01EA},
    {'k', 'U', 0x0172}, {'k', 'a', 0x0105}, {'k', 'e', 0x0119}, {'k', 'i', 0x012F}, {'k', 'o', 0x01EB},
    {'k', 'u', 0x0173},
};

std::string_view LatexWordOf(std::span<const LatexAlias> rows, std::string_view name) {
    for (const LatexAlias& row : rows) {
        if (row.Name == name) {
            return row.Word;
        }
    }
    return {};
}

uint32_t LatexCodeOf(std::span<const LatexCharacterWord> rows, std::string_view name) {
    for (const LatexCharacterWord& row : rows) {
        if (row.Name == name) {
            return row.Code;
        }
    }
    return 0;
}

const LatexCharacterWord* LatexRowOf(std::span<const LatexCharacterWord> rows, std::string_view name) {
    for (const LatexCharacterWord& row : rows) {
        if (row.Name == name) {
            return &row;
        }
    }
    return nullptr;
}

// The spacing class the editor gives a character by its code alone: for one byte of code page 1252 its class of
// the byte ("(" opening, "|" binary operator, "<" relation, letters and digits their own), for any other character
// the ordinary class.
int32_t ClassOfCode(const CMlBase& element) {
    const auto* character = dynamic_cast<const CMlCharacter*>(&element);
    if (character == nullptr || character->WideText != 0 || character->Text.size() != 1) {
        return kTexOrdinary;
    }
    return MlByteSpacingClass(character->Text[0]);
}

// Gives the character element the class TeX gives it where its code alone would give another. A symbol row is
// ordinary, a binary operator, a relation or a letter: a symbol keeps the other classes as its own.
void KeepTexClass(CMlBase& element, int32_t texClass) {
    if (auto* symbol = dynamic_cast<CMlSymbol*>(&element)) {
        if (texClass == kTexLargeOperator || texClass == kTexOpening || texClass == kTexClosing ||
            texClass == kTexPunctuation) {
            symbol->SpacingClass = static_cast<int8_t>(texClass);
        }
        return;
    }
    if (texClass < 0 || texClass == ClassOfCode(element)) {
        return;
    }
    if (auto* character = dynamic_cast<CMlCharacter*>(&element)) {
        character->SpacingClass = static_cast<int8_t>(texClass);
    } else if (auto* unicode = dynamic_cast<CMlUnicode*>(&element)) {
        unicode->SpacingClass = static_cast<int8_t>(texClass);
    }
}

bool IsListed(std::span<const std::string_view> words, std::string_view name) {
    for (const std::string_view word : words) {
        if (word == name) {
            return true;
        }
    }
    return false;
}

// The letter a text accent stands over: a character token, a group of one letter, or "\i" and "\j" (then the
// letter they are without their dot); 0 when the token is none of them.
char AccentBase(const CMlLatexToken& token) {
    std::string_view text = token.name;
    if (token.kind == MlLatexGroup) {
        text = MlLatexTrimView(text);
    } else if (token.kind != MlLatexCharacter && token.kind != MlLatexCommand) {
        return 0;
    }
    if (text == "\\i" || text == "\\j") {
        return text[1];
    }
    return text.size() == 1 && MlIsAsciiLetterByte(text[0]) ? text[0] : 0;
}

}  // namespace

int32_t CMlLatex::FindSymbolOfWord(std::string_view name) {
    const std::string_view alias = LatexWordOf(kLatexAliases, name);
    const std::string_view word = alias.empty() ? name : alias;
    const int32_t id = MlLatexFindSymbol(word);
    return id != -1 ? id : MlLatexFindSymbolByKey(word);
}

int32_t CMlLatex::TexClassOfCharacter(uint32_t code) {
    // A character of the symbol table is that symbol, of its row's class ("\u22C5" is \cdot, not \cdotp).
    if (code < 0x80 || MlFindSymbolByUnicode(code) != -1) {
        return -1;
    }
    if (MlFindPackageCharacter(code) != nullptr) {
        return kPackageSignClass;
    }
    // The class of the names that stand for the character, when they agree ("\\lgroup" for U+27EE, but none for
    // U+2016, which is "\\Vert" and "\\lVert" alike).
    int32_t texClass = -1;
    for (const LatexCharacterWord& row : kLatexCharacterWords) {
        if (row.Code != code || row.TexClass < 0) {
            continue;
        }
        if (texClass != -1 && texClass != row.TexClass) {
            return -1;
        }
        texClass = row.TexClass;
    }
    return texClass;
}

bool CMlLatex::ReadCodePoint(uint32_t code, const CMlAttribute& style, CMlTemplate* parent, int32_t texClass) {
    const int32_t before = parent->GetChildCount();
    const bool read = code < 0x80 ? ReadText(std::string(1, static_cast<char>(code)), style, parent)
                                  : CreateWideCharacter(code, MlCodePointUtf8(code), style, parent);
    // A mark joined to the sign before it adds no element.
    if (read && texClass >= 0 && parent->GetChildCount() == before + 1) {
        KeepTexClass(*parent->GetChild(static_cast<uint32_t>(before)), texClass);
    }
    return read;
}

bool CMlLatex::NamesOneCharacter(std::string_view name) {
    return LatexRowOf(kLatexCharacterWords, name) != nullptr || MlFindPackageCharacterByLatexName(name) != 0 ||
           FindSymbolOfWord(name) != -1;
}

uint32_t CMlLatex::TextLetterOfWord(std::string_view name) const {
    const LatexCharacterWord* row = LatexRowOf(kLatexCharacterWords, name);
    const uint32_t code =
        row != nullptr ? row->Code
                       : MlFindUnicodeByLatexName("\\text{" + std::string(name) + "}", Options.Platform,
                                                  Options.TargetVersion);
    return MlIsScriptLetter(code) ? code : 0;
}

uint32_t CMlLatex::TextCharacterOfWord(std::string_view name) {
    const LatexCharacterWord* row = LatexRowOf(kLatexCharacterWords, name);
    // The backslash stays the character of the maths around it: maths has no form of that character but the text
    // command, which is how the copies write it ("\mbox{\textbackslash{}}").
    return row != nullptr && row->TexClass < 0 && row->Code != '\\' ? row->Code : 0;
}

bool CMlLatex::ReadOtherWord(Call& call) {
    const std::string& name = call.Token.name;
    if (IsListed(kLatexSizeWords, name)) {
        return call.Token.options.size() != 1 || ReadSizedDelimiter(call);
    }
    if (name == "\\not") {
        return ReadNegation(call);
    }
    if (name == "\\mathinner") {
        // The two dots plain LaTeX sets as an inner atom are the two-dot leader; any other inner atom is read as
        // what it holds.
        Rest* rest = call.Following;
        if (rest != nullptr && rest->Index < rest->Tokens.size() && rest->Tokens[rest->Index].kind == MlLatexGroup &&
            Trim(rest->Tokens[rest->Index].name) == "..") {
            rest->Used = 1;
            return ReadCodePoint(0x2025, call.Style, call.Parent);
        }
        return true;
    }
    if (const uint32_t mark = LatexCodeOf(kLatexTextAccents, name); mark != 0) {
        return ReadTextAccent(call, mark);
    }
    if (const uint32_t code = LatexCodeOf(kLatexQuotationMarks, name); code != 0) {
        const int32_t id = MlFindSymbolByUnicode(code);
        if (id == -1) {
            return ReadCodePoint(code, call.Style, call.Parent);
        }
        if (!CreateSymbol(id, 0, call.Style, call.Parent)) {
            MlReportError(MlErrMemory, kReadWord);
            return false;
        }
        return true;
    }
    // In text a word that names a character of text ("\L", "\textemdash") is that character of the text, as the
    // character typed there is and as ReadSymbol reads "\ss".
    if (const uint32_t code = call.TextMode == 1 ? TextCharacterOfWord(name) : 0; code != 0) {
        return ReadTextModeCharacters(MlCodePointUtf8(code), call.Style, call.Parent);
    }
    // In maths a character keeps TeX's class of it; in text it is a character of the text.
    const bool maths = call.TextMode != 1;
    if (const LatexCharacterWord* row = LatexRowOf(kLatexCharacterWords, name); row != nullptr) {
        return ReadCodePoint(row->Code, call.Style, call.Parent, maths ? row->TexClass : -1);
    }
    if (const uint32_t code = MlFindPackageCharacterByLatexName(name); code != 0) {
        return ReadCodePoint(code, call.Style, call.Parent, maths ? CMlLatex::kPackageSignClass : -1);
    }
    if (const int32_t id = FindSymbolOfWord(name); id != -1) {
        if (!CreateSymbol(id, 0, call.Style, call.Parent)) {
            MlReportError(MlErrMemory, kReadWord);
            return false;
        }
        return true;
    }
    if (IsListed(kLatexDroppedWords, name)) {
        MlReportWarning(kMlLatexIgnored, name);
        return true;
    }
    // A word no table knows stays visible as what was written, in upright text, and is reported.
    MlReportWarning(kMlLatexIgnored, name);
    CMlAttribute text = call.Style;
    text.StyleFlags = 1;
    text.Set = 1;
    return ReadText(name, text, call.Parent);
}

bool CMlLatex::ReadTextAccent(Call& call, uint32_t mark) {
    // In plain text the accented letter is a character of the text, as typed in the Text style.
    const auto read = [&](uint32_t code) {
        if (plainText_ && call.TextMode == 1) {
            std::string character;
            AppendUtf8(character, code);
            return AppendText(character, call.Style, call.Parent, "CMlLatex::ReadTextAccent");
        }
        return ReadCodePoint(code, call.Style, call.Parent);
    };
    Rest* rest = call.Following;
    const CMlLatexToken* next =
        rest != nullptr && rest->Index < rest->Tokens.size() ? &rest->Tokens[rest->Index] : nullptr;
    const char letter = next != nullptr ? AccentBase(*next) : 0;
    if (letter == 0) {
        // Nothing to put the accent on: the accent alone, as the character it is.
        return read(mark);
    }
    rest->Used = 1;
    const char accent = call.Token.name[1];
    for (const AccentedLetter& row : kAccentedLetters) {
        if (row.Accent == accent && row.Letter == letter) {
            return read(row.Code);
        }
    }
    // No letter of its own: the letter (without its dot for "\i" and "\j"), then the combining mark.
    const bool dotless = next->name.find("\\") != std::string::npos;
    const uint32_t base = dotless ? (letter == 'i' ? 0x0131 : 0x0237) : static_cast<uint32_t>(letter);
    return read(base) && read(mark);
}

namespace {

// The strike kind of the up-diagonal stroke of the strike-through template.
constexpr int32_t kUpDiagonalStrike = 21;

// The one character a character token or a group of one character holds; empty for anything else.
std::string_view OneCharacterOf(const CMlLatexToken& token) {
    if (token.kind != MlLatexCharacter && token.kind != MlLatexGroup) {
        return {};
    }
    const std::string_view text = MlLatexTrimView(token.name);
    if (text.empty() || text[0] == '\\' || text[0] == '{' || text[0] == '}' || text[0] == '%' ||
        MlLatexCharacterLength(text, 0) != text.size()) {
        return {};
    }
    return text;
}

}  // namespace

bool CMlLatex::ReadNegation(Call& call) {
    Rest* rest = call.Following;
    if (rest == nullptr || rest->Index >= rest->Tokens.size()) {
        // Nothing to negate: the slash alone.
        MlReportWarning(kMlLatexIgnored, call.Token.name);
        return ReadText("/", call.Style, call.Parent);
    }
    const CMlLatexToken& next = rest->Tokens[rest->Index];
    const bool word = next.kind == MlLatexCommand || next.kind == MlLatexCharacter;
    // The negated relation: its symbol, else its character.
    const std::string_view negated = word ? LatexWordOf(kLatexNegations, next.name) : std::string_view();
    if (const int32_t id = negated.empty() ? -1 : FindSymbolOfWord(negated); id != -1) {
        rest->Used = 1;
        if (!CreateSymbol(id, 0, call.Style, call.Parent)) {
            MlReportError(MlErrMemory, kReadWord);
            return false;
        }
        return true;
    }
    if (const uint32_t code = word ? LatexCodeOf(kLatexNegatedCharacters, next.name) : 0; code != 0) {
        rest->Used = 1;
        const int32_t texClass = call.TextMode == 1 ? -1 : next.name == "\\exists" ? kTexOrdinary : kTexRelation;
        return ReadCodePoint(code, call.Style, call.Parent, texClass);
    }
    // Another symbol or operator is struck through with a slash, as the accent that draws it.
    const bool symbol = (next.kind == MlLatexCommand && FindSymbolOfWord(next.name) != -1) ||
                        (next.kind == MlLatexCharacter && MlGetOperatorSymbolId(next.name) != -1);
    if (!symbol) {
        if (next.kind == MlLatexSubscript || next.kind == MlLatexSuperscript) {
            MlReportWarning(kMlLatexIgnored, call.Token.name);
            return ReadText("/", call.Style, call.Parent);
        }
        if (next.kind == MlLatexGroup && MlLatexTrimView(next.name).empty()) {
            // "\\not{}": the slash alone, as TeX sets it.
            rest->Used = 1;
            return ReadText("/", call.Style, call.Parent);
        }
        // One character (a letter, a digit, a group of one): the character and the combining long solidus, the
        // slash TeX draws through it; its scripts stay on it.
        if (const std::string_view single = OneCharacterOf(next); !single.empty()) {
            CMlLatexToken negated;
            negated.kind = MlLatexGroup;
            negated.name = std::string(single) + "\xCC\xB8";
            return ReadBodyElement(*rest, call.Style, call.Parent, call.TextMode, &negated);
        }
        // Anything else (a group, a word, an operator name) is struck through by the up-diagonal stroke, the
        // nearest the editor draws of the slash TeX sets over its start.
        MlReportWarning(kMlLatexNearestForm, call.Token.name);
        auto* struck = MlLatexAppend<CMlThrough>(kReadWord, call.Style, call.Parent, kUpDiagonalStrike, -1);
        return struck != nullptr && ReadBodyElement(*rest, call.Style, struck->contentBox, call.TextMode);
    }
    uint8_t permission = 0;
    uint8_t flag = 0;
    int32_t kern = 0;
    rest->Used = 1;
    auto* through = MlLatexAppend<CMlThrough>(kReadWord, call.Style, call.Parent, -1, 21);
    if (through == nullptr) {
        return false;
    }
    Call inner{next, call.Style, through->contentBox, call.TextMode, permission, flag, 1, kern, nullptr};
    return ReadCommand(inner);
}
