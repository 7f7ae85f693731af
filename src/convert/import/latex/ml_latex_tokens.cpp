// The LaTeX tokenizer: one element of a text at a time, with its command tables and the text routines the
// command readers share.
#include <algorithm>
#include <array>
#include <vector>

#include "convert/tree/ml_format.h"
#include "convert/import/latex/ml_latex.h"
#include "convert/import/latex/ml_latex_text.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_vocab_symbols.h"

namespace {

constexpr const char* kGetNextElement = "CMlLatex::GetNextElement";
constexpr const char* kGetCommand = "CMlLatex::GetCommand";
constexpr const char* kGetInsideEnclose = "CMlLatex::GetInsideEnclose";
constexpr const char* kGetFenceCharacter = "CMlLatex::GetFenceCharacter";
constexpr const char* kGetSizeParameter = "CMlLatex::GetSizeParameter";

struct CommandRow {
    std::string_view Name;
    uint32_t Optional;
    uint32_t Mandatory;
    uint32_t Code;
};

struct EnclosureRow {
    std::string_view Open;
    std::string_view Close;
    uint32_t Code;
};

// Commands a dimension follows directly.
constexpr CommandRow kDimensionCommands[] = {
    {"\\kern", 0, 0, 33},    {"\\hskip", 0, 0, 33}, {"\\mkern", 0, 0, 33}, {"\\mskip", 0, 0, 33}, {"\\hbox to", 0, 1, 37}, {"\\raisebox", 2, 1, 41},
    {"\\raise", 0, 1, 39},   {"\\lower", 0, 1, 40}, {"\\fboxsep", 0, 0, 45},
};

// A name that ends in a letter stands only where no letter follows it (TeX reads a control word as all the
// letters after the backslash: "\\limits" is never "\\lim"); the first row that stands is taken.
constexpr CommandRow kCommands[] = {
    // The amsmath, amssymb and mathtools commands of the families the reader knows, before the names they share
    // a beginning with.
    {"\\atopwithdelims", 0, 0, 54},
    {"\\overwithdelims", 0, 0, 54},
    {"\\abovewithdelims", 0, 0, 54},
    {"\\above", 0, 0, 54},
    {"\\choose", 0, 0, 54},
    {"\\brack", 0, 0, 54},
    {"\\brace", 0, 0, 54},
    {"\\binom", 0, 2, 56},
    {"\\dbinom", 0, 2, 56},
    {"\\tbinom", 0, 2, 56},
    {"\\genfrac", 0, 6, 57},
    {"\\mathchoice", 0, 4, MlLatexMathChoice},
    {"\\operatorname*", 0, 1, 58},
    {"\\operatorname", 0, 1, 58},
    {"\\cancel", 0, 1, 59},
    {"\\bcancel", 0, 1, 59},
    {"\\xcancel", 0, 1, 59},
    {"\\sout", 0, 1, 59},
    {"\\substack", 0, 1, 60},
    {"\\mspace", 0, 1, 61},
    {"\\ddddot", 0, 1, 62},
    {"\\mathring", 0, 1, 9},
    // The double acute, as LaTeX has it in maths: the text font's accent glyph by its code.
    {"\\mathaccent\"707D", 0, 1, 9},
    {"\\texttt", 0, 1, 28},
    {"\\textsf", 0, 1, 28},
    {"\\textnormal", 0, 1, 28},
    {"\\textup", 0, 1, 28},
    {"\\xrightarrow", 1, 1, 51},
    {"\\xleftarrow", 1, 1, 51},
    {"\\xleftrightarrow", 1, 1, 51},
    {"\\xRightarrow", 1, 1, 51},
    {"\\xLeftarrow", 1, 1, 51},
    {"\\xLeftrightarrow", 1, 1, 51},
    {"\\xhookrightarrow", 1, 1, 51},
    {"\\xhookleftarrow", 1, 1, 51},
    {"\\xmapsto", 1, 1, 51},
    {"\\xtwoheadrightarrow", 1, 1, 51},
    {"\\xtwoheadleftarrow", 1, 1, 51},
    {"\\xrightharpoonup", 1, 1, 51},
    {"\\xrightharpoondown", 1, 1, 51},
    {"\\xleftharpoonup", 1, 1, 51},
    {"\\xleftharpoondown", 1, 1, 51},
    {"\\xrightleftharpoons", 1, 1, 51},
    {"\\xleftrightharpoons", 1, 1, 51},
    {"\\xlongequal", 1, 1, 51},
    {"\\frac", 0, 2, 2},
    {"\\fbox", 0, 1, 3},
    {"\\boxed", 0, 1, 3},
    {"\\textcircled", 0, 1, 3},
    {"\\longdiv", 0, 1, 3},
    {"\\angl", 0, 1, 3},
    {"\\phase", 0, 1, 3},
    {"\\sqrt", 1, 1, 4},
    {"\\cbrt", 0, 1, 5},
    {"\\qdrt", 0, 1, 6},
    {"\\overline", 0, 1, 7},
    {"\\underline", 0, 1, 7},
    {"\\underbar", 0, 1, 7},
    {"\\overbrace", 0, 1, 7},
    {"\\underbrace", 0, 1, 7},
    {"\\overbracket", 0, 1, 7},
    {"\\underbracket", 0, 1, 7},
    {"\\overparen", 0, 1, 7},
    {"\\underparen", 0, 1, 7},
    {"\\widetilde", 0, 1, 7},
    {"\\widehat", 0, 1, 7},
    {"\\overrightarrow", 0, 1, 8},
    {"\\overleftarrow", 0, 1, 8},
    {"\\bar", 0, 1, 9},
    {"\\vec", 0, 1, 9},
    {"\\tilde", 0, 1, 9},
    {"\\dot", 0, 1, 9},
    {"\\ddot", 0, 1, 9},
    {"\\dddot", 0, 1, 9},
    {"\\check", 0, 1, 9},
    {"\\hat", 0, 1, 9},
    {"\\breve", 0, 1, 9},
    {"\\acute", 0, 1, 9},
    {"\\grave", 0, 1, 9},
    {"^", 0, 1, 11},
    {"_", 0, 1, 10},
    {"\\atop", 0, 0, 54},
    {"\\oalign", 0, 1, 12},
    {"\\stackrel", 0, 2, 13},
    {"\\arccos", 0, 0, 14},
    {"\\arcsin", 0, 0, 14},
    {"\\arctan", 0, 0, 14},
    {"\\arg", 0, 0, 14},
    {"\\cosh", 0, 0, 14},
    {"\\cos", 0, 0, 14},
    {"\\coth", 0, 0, 14},
    {"\\cot", 0, 0, 14},
    {"\\csc", 0, 0, 14},
    {"\\deg", 0, 0, 14},
    {"\\det", 0, 0, 14},
    {"\\dim", 0, 0, 14},
    {"\\exp", 0, 0, 14},
    {"\\gcd", 0, 0, 14},
    {"\\hom", 0, 0, 14},
    {"\\inf", 0, 0, 14},
    {"\\ker", 0, 0, 14},
    {"\\lg", 0, 0, 14},
    {"\\liminf", 0, 0, 14},
    {"\\limsup", 0, 0, 14},
    {"\\lim", 0, 0, 14},
    {"\\ln", 0, 0, 14},
    {"\\log", 0, 0, 14},
    {"\\max", 0, 0, 14},
    {"\\min", 0, 0, 14},
    {"\\Pr", 0, 0, 14},
    {"\\sec", 0, 0, 14},
    {"\\sinh", 0, 0, 14},
    {"\\sin", 0, 0, 14},
    {"\\sup", 0, 0, 14},
    {"\\tanh", 0, 0, 14},
    {"\\tan", 0, 0, 14},
    {"\\bmod", 0, 0, 15},
    {"\\mod", 0, 0, 15},
    {"\\pod", 0, 1, 15},
    {"\\pmod", 0, 1, 15},
    {"\\!", 0, 0, 16},
    {"\\ ", 0, 0, 17},
    {"\\,", 0, 0, 17},
    {"\\:", 0, 0, 17},
    {"\\>", 0, 0, 17},
    {"\\;", 0, 0, 17},
    {"~", 0, 0, 17},
    {"\\thinspace", 0, 0, 17},
    {"\\medspace", 0, 0, 17},
    {"\\thickspace", 0, 0, 17},
    {"\\quad", 0, 0, 17},
    {"\\qquad", 0, 0, 17},
    {"\\negthinspace", 0, 0, 17},
    {"\\negmedspace", 0, 0, 17},
    {"\\negthickspace", 0, 0, 17},
    {"\\hspace*", 0, 1, 18},
    {"\\hspace", 0, 1, 18},
    {"\\boldsymbol", 0, 1, 28},
    {"\\bold", 0, 1, 28},
    {"\\mbox", 0, 1, 26},
    {"\\mathbf", 0, 1, 28},
    {"\\mathit", 0, 1, 28},
    {"\\mathrm", 0, 1, 28},
    {"\\mathtt", 0, 1, 28},
    {"\\mathsf", 0, 1, 28},
    {"\\mathcal", 0, 1, 28},
    {"\\mathbb", 0, 1, 28},
    {"\\mathfrak", 0, 1, 28},
    {"\\mathscr", 0, 1, 28},
    {"\\textbf", 0, 1, 28},
    {"\\textit", 0, 1, 28},
    {"\\textrm", 0, 1, 28},
    {"\\color", 1, 1, 29},
    {"\\textcolor", 1, 2, 29},
    {"\\colorbox", 1, 2, 29},
    {"\\phantom", 0, 1, 30},
    {"\\hphantom", 0, 1, 30},
    {"\\vphantom", 0, 1, 30},
    {"\\mathopen", 0, 0, 31},
    {"\\mathop", 0, 0, 31},
    {"\\mathord", 0, 0, 31},
    {"\\mathbin", 0, 0, 31},
    {"\\mathrel", 0, 0, 31},
    {"\\mathclose", 0, 0, 31},
    {"\\mathpunct", 0, 0, 31},
    {"\\crcr", 0, 0, 32},
    {"\\ooalign", 0, 1, 35},
    {"\\hbox", 0, 1, 36},
    {"\\rlap", 0, 2, 38},
    {"\\makebox", 2, 1, 42},
    {"\\smash", 1, 1, 43},
    {"\\mathrlap", 0, 1, 43},
    {"\\mathllap", 0, 1, 43},
    {"\\mathclap", 0, 1, 43},
    {"\\llap", 0, 1, 43},
    {"\\clap", 0, 1, 43},
    {"\\ensuremath", 0, 1, 35},
    {"\\tag*", 0, 1, 63},
    {"\\tag", 0, 1, 63},
    {"\\rule", 0, 2, 44},
    {"\\label", 0, 1, 46},
    {"\\overleftrightarrow", 0, 1, 8},
    {"\\overrightharpoon", 0, 1, 8},
    {"\\overleftharpoon", 0, 1, 8},
    {"\\underrightarrow", 0, 1, 8},
    {"\\underleftarrow", 0, 1, 8},
    {"\\underleftrightarrow", 0, 1, 8},
    {"\\text", 0, 1, 53},
    {"\\cfrac", 1, 2, 2},
    {"\\dfrac", 0, 2, 2},
    {"\\tfrac", 0, 2, 2},
    {"\\xlongleftarrow", 1, 1, 51},
    {"\\xlongrightarrow", 1, 1, 51},
    {"\\xlongleftrightarrow", 1, 1, 51},
    {"\\overset", 0, 2, 52},
    {"\\underset", 0, 2, 52},
    {"\\over", 0, 0, 54},
};
static_assert(std::size(kCommands) == 197);

constexpr EnclosureRow kEnclosures[] = {
    {"\\left", "\\right", 19},
    {"\\bigl", "\\bigr", 19},
    {"\\Bigl", "\\Bigr", 19},
    {"\\biggl", "\\biggr", 19},
    {"\\Biggl", "\\Biggr", 19},
    {"\\begin{array}", "\\end{array}", 20},
    {"\\begin{verbatim*}", "\\end{verbatim*}", 21},
    {"\\begin{verbatim}", "\\end{verbatim}", 21},
    {"\\verb*|", "|", 21},
    {"\\verb|", "|", 21},
    {"\\buildrel", "\\over", 22},
    {"\\begin{gathered}", "\\end{gathered}", 48},
    {"\\begin{aligned}", "\\end{aligned}", 48},
    {"\\begin{align}", "\\end{align}", 49},
    {"\\begin{align*}", "\\end{align*}", 49},
    {"\\begin{split}", "\\end{split}", 49},
    {"\\begin{gather}", "\\end{gather}", 48},
    {"\\begin{gather*}", "\\end{gather*}", 48},
    {"\\begin{multline}", "\\end{multline}", 48},
    {"\\begin{multline*}", "\\end{multline*}", 48},
    {"\\begin{equation}", "\\end{equation}", 36},
    {"\\begin{equation*}", "\\end{equation*}", 36},
    {"\\begin{dcases}", "\\end{dcases}", 50},
    {"\\begin{rcases}", "\\end{rcases}", 50},
    {"\\begin{drcases}", "\\end{drcases}", 50},
    {"\\begin{alignedat}", "\\end{alignedat}", 48},
    {"\\begin{alignat}", "\\end{alignat}", 49},
    {"\\begin{alignat*}", "\\end{alignat*}", 49},
    {"\\begin{flalign}", "\\end{flalign}", 49},
    {"\\begin{flalign*}", "\\end{flalign*}", 49},
    {"\\begin{CD}", "\\end{CD}", 50},
    {"\\begin{smallmatrix}", "\\end{smallmatrix}", 50},
    {"\\begin{cases}", "\\end{cases}", 50},
    {"\\begin{pmatrix}", "\\end{pmatrix}", 50},
    {"\\begin{bmatrix}", "\\end{bmatrix}", 50},
    {"\\begin{Bmatrix}", "\\end{Bmatrix}", 50},
    {"\\begin{vmatrix}", "\\end{vmatrix}", 50},
    {"\\begin{Vmatrix}", "\\end{Vmatrix}", 50},
    {"\\begin{matrix}", "\\end{matrix}", 50},
};
static_assert(std::size(kEnclosures) == 39);

// The token reader tries the three tables only at a character a table name can begin with.
constexpr bool BeginsTableName(char c) { return c == '\\' || c == '^' || c == '_' || c == '~'; }
static_assert(std::all_of(std::begin(kDimensionCommands), std::end(kDimensionCommands),
                          [](const CommandRow& row) { return BeginsTableName(row.Name[0]); }));
static_assert(std::all_of(std::begin(kCommands), std::end(kCommands),
                          [](const CommandRow& row) { return BeginsTableName(row.Name[0]); }));
static_assert(std::all_of(std::begin(kEnclosures), std::end(kEnclosures),
                          [](const EnclosureRow& row) { return BeginsTableName(row.Open[0]); }));

// The rows of a command table that may stand at a position of a text, found by the two bytes there: a row is
// listed under the first two bytes of its name (a one-byte name under every second byte and under the end of the
// text), in table order, so that the first row that matches is the one the whole table gives.
class LatexTableLeadIndex {
public:
    template <class Row, size_t N, class NameOf>
    LatexTableLeadIndex(const Row (&rows)[N], NameOf nameOf) {
        static_assert(N <= 256);
        for (size_t i = 0; i < N; ++i) {
            const std::string_view name = nameOf(rows[i]);
            const size_t lead = LeadSlot(name[0]);
            if (name.size() >= 2) {
                buckets_[lead * kSeconds + static_cast<unsigned char>(name[1])].push_back(static_cast<uint8_t>(i));
                continue;
            }
            for (size_t second = 0; second < kSeconds; ++second) {
                buckets_[lead * kSeconds + second].push_back(static_cast<uint8_t>(i));
            }
        }
    }

    // The rows that may stand at `at`, where a table name can begin.
    const std::vector<uint8_t>& At(std::string_view text, size_t at) const {
        const size_t second = at + 1 < text.size() ? static_cast<unsigned char>(text[at + 1]) : kSeconds - 1;
        return buckets_[LeadSlot(text[at]) * kSeconds + second];
    }

private:
    static constexpr size_t kSeconds = 257;  // every byte, and the end of the text
    static size_t LeadSlot(char c) { return c == '\\' ? 0 : c == '^' ? 1 : c == '_' ? 2 : 3; }

    std::array<std::vector<uint8_t>, 4 * kSeconds> buckets_;
};

const LatexTableLeadIndex& DimensionCommandIndex() {
    static const LatexTableLeadIndex index(kDimensionCommands, [](const CommandRow& row) { return row.Name; });
    return index;
}
const LatexTableLeadIndex& CommandIndex() {
    static const LatexTableLeadIndex index(kCommands, [](const CommandRow& row) { return row.Name; });
    return index;
}
const LatexTableLeadIndex& EnclosureIndex() {
    static const LatexTableLeadIndex index(kEnclosures, [](const EnclosureRow& row) { return row.Open; });
    return index;
}

// The length units a dimension may end in, in the order they are tried.
constexpr std::string_view kUnits[] = {"em", "ex", "pt", "in", "mm", "cm", "pc", "mu"};

// As StandsAt, but a text ending in a letter is no match where a letter follows it ("\right" does not stand in
// "\rightarrow").
bool WordStandsAt(std::string_view text, size_t at, std::string_view what) {
    if (!MlStandsAt(text, at, what)) {
        return false;
    }
    const size_t after = at + what.size();
    return what.empty() || !MlIsAsciiLetterByte(what.back()) || after >= text.size() ||
           !MlIsAsciiLetterByte(text[after]);
}

// Where an opening or closing text of the enclosure table stands at `at`: its length there, else 0. A name that
// ends in a letter stands only where no letter follows; "\\begin" and "\\end" may have blanks before their
// braced name, as TeX skips them.
size_t EnclosureStandsAt(std::string_view text, size_t at, std::string_view what) {
    for (const std::string_view word : {std::string_view("\\begin"), std::string_view("\\end")}) {
        if (!what.starts_with(word) || what.size() <= word.size() || what[word.size()] != '{' ||
            !WordStandsAt(text, at, word)) {
            continue;
        }
        size_t after = at + word.size();
        MlSkipBlanks(text, after);
        const std::string_view name = what.substr(word.size());
        return MlStandsAt(text, after, name) ? after + name.size() - at : 0;
    }
    return WordStandsAt(text, at, what) ? what.size() : 0;
}

// The openings of a sized delimiter's row that a closing of the row pairs with, in text order: a closing pairs
// with the latest opening before it that no other closing took, as nested pairs pair. An opening left without
// a partner is a size word of its own ("\\bigl( \\bigl( x \\bigr)" pairs the second opening only).
std::vector<size_t> PairedOpenings(std::string_view text, const EnclosureRow& row) {
    std::vector<size_t> open;
    std::vector<size_t> paired;
    for (size_t at = text.find('\\'); at != std::string_view::npos; at = text.find('\\', at + 1)) {
        if (EnclosureStandsAt(text, at, row.Close) != 0) {
            if (!open.empty()) {
                paired.push_back(open.back());
                open.pop_back();
            }
        } else if (EnclosureStandsAt(text, at, row.Open) != 0) {
            open.push_back(at);
        }
    }
    std::sort(paired.begin(), paired.end());
    return paired;
}

// The size words of a delimiter ("\\big", "\\Biggl" ...).
bool IsDelimiterSizeWord(std::string_view word) {
    for (const std::string_view size : {"\\bigg", "\\Bigg", "\\big", "\\Big"}) {
        if (word.starts_with(size)) {
            const std::string_view rest = word.substr(size.size());
            return rest.empty() || rest == "l" || rest == "r" || rest == "m";
        }
    }
    return false;
}

// The controls of a big operator's limits: "\\limits", "\\nolimits" and "\\displaylimits".
bool IsLimitsWord(std::string_view word) {
    return word == "\\limits" || word == "\\nolimits" || word == "\\displaylimits";
}

// The control word at `at` (a backslash and its letters); empty when none stands there.
std::string_view ControlWordAt(std::string_view text, size_t at) {
    if (at >= text.size() || text[at] != '\\') {
        return {};
    }
    size_t end = at + 1;
    while (end < text.size() && MlIsAsciiLetterByte(text[end])) {
        ++end;
    }
    return end == at + 1 ? std::string_view() : text.substr(at, end - at);
}

// Characters a token name ends before.
bool EndsName(char c) {
    switch (c) {
    case '#': case '$': case '&': case '_': case '%': case '{': case '}': case '^': case '\\': case ' ':
    case '+': case '-': case '=':
        return true;
    default:
        return false;
    }
}

// Characters that make a control symbol right after a backslash.
bool IsControlSymbol(char c) {
    switch (c) {
    case '#': case '$': case '&': case '_': case '%': case '{': case '}':
        return true;
    default:
        return false;
    }
}

// Characters no character token begins with.
bool BeginsNoCharacter(char c) {
    switch (c) {
    case '#': case '$': case '&': case '_': case '%': case '{': case '}': case '^': case ' ':
        return true;
    default:
        return false;
    }
}

// The refusal of a command whose argument is missing, the text ending after it: names the command and the text
// it ends (at most the last 40 bytes, from the start of a character), as `nothing follows "^" at the end of "x^"`.
void ReportLatexArgumentMissing(std::string_view text, const std::string& name) {
    size_t from = text.size() > 40 ? text.size() - 40 : 0;
    while (from > 0 && from < text.size() && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) {
        --from;
    }
    MlReportError(MlErrIllegalLatex, "nothing follows \"" + name + "\" at the end of \"" +
                                         std::string(CMlLatex::Trim(text.substr(from))) + "\"");
}

// Reads one argument element for a command at `pos` by TeX's rule (a group, else one token: a character or a
// control word with what it takes) and appends its trimmed source text; false when the element cannot be read.
bool ReadArgument(std::string_view text, size_t& pos, CMlLatexToken& token, int32_t depth) {
    size_t next = pos;
    MlSkipBlanks(text, next);
    if (next >= text.size()) {
        ReportLatexArgumentMissing(text, token.name);
        return false;
    }
    const size_t remembered = pos;
    CMlLatexToken scratch;
    bool noToken = false;
    if (!CMlLatex::GetNextElement(text, pos, scratch, &noToken, depth + 1)) {
        if (noToken) {
            MlReportError(MlErrIllegalLatex, kGetCommand);
        }
        return false;
    }
    token.arguments.push_back(CMlLatex::Trim(text.substr(remembered, pos - remembered)));
    return true;
}

// A word that stands for other LaTeX, or an environment that stands for another, at `pos` after the word: the
// token becomes the one element of what it stands for (a group when that is more than one element), and `pos`
// moves past its arguments or the environment's end. `expanded` tells whether it did; false when an argument or
// the expansion cannot be read.
bool ReadStandIn(std::string_view text, size_t& pos, CMlLatexToken& token, int32_t depth, bool& expanded) {
    expanded = false;
    std::string expansion;
    if (token.name == "\\char") {
        // A character by its code: "\\char"263A (hexadecimal), '77 (octal) or 98 (decimal).
        size_t at = pos;
        MlSkipBlanks(text, at);
        const int base = at < text.size() && text[at] == '"' ? 16 : at < text.size() && text[at] == '\'' ? 8 : 10;
        at += base == 10 ? 0 : 1;
        uint32_t code = 0;
        size_t digits = 0;
        for (; at < text.size() && digits < 8; ++at, ++digits) {
            const char c = text[at];
            const int value = MlIsAsciiDigitByte(c) ? c - '0'
                              : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                              : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                                   : 99;
            if (value >= base) {
                break;
            }
            code = code * static_cast<uint32_t>(base) + static_cast<uint32_t>(value);
        }
        if (digits == 0) {
            return true;  // no number: the word stays
        }
        pos = at;
        expansion = MlLatexCharacterText(code);
    } else if (token.name == "\\verb") {
        // Verbatim text between two of any character ("\\verb|x|" is the tokenizer's own): its text as the
        // bars would give it.
        size_t at = pos;
        const bool star = at < text.size() && text[at] == '*';
        at += star ? 1 : 0;
        if (at >= text.size() || MlIsLatexBlank(text[at]) || MlIsAsciiLetterByte(text[at])) {
            return true;
        }
        const size_t end = text.find(text[at], at + 1);
        if (end == std::string_view::npos) {
            return true;
        }
        const std::string_view inside = text.substr(at + 1, end - at - 1);
        pos = end + 1;
        expansion = inside.find('|') == std::string_view::npos
                        ? std::string(star ? "\\verb*|" : "\\verb|") + std::string(inside) + "|"
                        : "\\texttt{" + std::string(inside) + "}";
    } else if (token.name == "\\begin") {
        size_t at = pos;
        const std::string name = CMlLatex::GetInsideBracket(text, at, 2);
        const std::string_view stands = MlLatexEnvironmentAlias(name);
        if (stands.empty()) {
            return true;
        }
        std::string body;
        if (!CMlLatex::GetInsideEnclose(text, "\\begin{" + name + "}", "\\end{" + name + "}", body, at)) {
            return false;
        }
        std::string_view inside = body;
        if (name.ends_with('*')) {
            // The starred matrices' column alignment is the matrix's own.
            size_t after = 0;
            std::string alignment;
            CMlLatex::GetOptionalArgument(inside, after, alignment);
            inside = inside.substr(after);
        }
        expansion = "\\begin{" + std::string(stands) + "}" + std::string(inside) + "\\end{" + std::string(stands) + "}";
        pos = at;
    } else {
        std::string_view kinds;
        std::string body;
        if (!MlLatexMacroOf(token.name, kinds, body)) {
            return true;
        }
        std::vector<std::string> arguments;
        for (const char kind : kinds) {
            if (kind == 'o') {
                std::string option;
                CMlLatex::GetOptionalArgument(text, pos, option);
                arguments.push_back(std::move(option));
                continue;
            }
            CMlLatexToken scratch;
            scratch.name = token.name;
            if (!ReadArgument(text, pos, scratch, depth)) {
                return false;
            }
            arguments.push_back(std::move(scratch.arguments.back()));
        }
        expansion = MlLatexExpandMacro(body, arguments, kinds);
    }
    expanded = true;
    const bool blank = token.blankBefore;
    size_t at = 0;
    if (!CMlLatex::GetNextElement(expansion, at, token, nullptr, depth + 1)) {
        return false;
    }
    MlSkipBlanks(expansion, at);
    if (at < expansion.size()) {
        token = CMlLatexToken{};
        token.kind = MlLatexGroup;
        token.name = std::move(expansion);
    }
    token.blankBefore = blank;
    return true;
}

void ReadOptionalArguments(std::string_view text, size_t& pos, uint32_t count, CMlLatexToken& token) {
    for (uint32_t i = 0; i < count; ++i) {
        std::string argument;
        CMlLatex::GetOptionalArgument(text, pos, argument);
        if (!argument.empty()) {
            token.options.push_back(std::move(argument));
        }
    }
}

}  // namespace

thread_local CMlLatexSizedPairs* CMlLatexSizedPairs::current_ = nullptr;

CMlLatexSizedPairs::CMlLatexSizedPairs(std::string_view text) : text_(text), previous_(current_) { current_ = this; }

CMlLatexSizedPairs::~CMlLatexSizedPairs() { current_ = previous_; }

bool CMlLatexSizedPairs::Paired(std::string_view text, size_t at, size_t rowIndex) {
    const EnclosureRow& row = kEnclosures[rowIndex];
    CMlLatexSizedPairs* pairs = current_;
    if (pairs == nullptr || pairs->text_.data() != text.data() || pairs->text_.size() != text.size()) {
        const std::vector<size_t> paired = PairedOpenings(text, row);
        return std::binary_search(paired.begin(), paired.end(), at);
    }
    for (Row& known : pairs->rows_) {
        if (known.Index == rowIndex) {
            return std::binary_search(known.Openings.begin(), known.Openings.end(), at);
        }
    }
    pairs->rows_.push_back(Row{rowIndex, PairedOpenings(text, row)});
    const std::vector<size_t>& paired = pairs->rows_.back().Openings;
    return std::binary_search(paired.begin(), paired.end(), at);
}

bool CMlLatex::GetNextElement(std::string_view text, size_t& pos, CMlLatexToken& token, bool* noToken,
                              int32_t depth) {
    token = CMlLatexToken{};
    MlSkipBlanks(text, pos);
    if (pos >= text.size()) {
        MlReportError(MlErrIllegalLatex, kGetNextElement);
        return false;
    }
    if (text[pos] == '{') {
        token.kind = MlLatexGroup;
        token.name = GetInsideBracket(text, pos, 2);
        return true;
    }
    return GetCommand(text, pos, token, noToken, depth);
}

bool CMlLatex::GetCommand(std::string_view text, size_t& pos, CMlLatexToken& token, bool* noToken, int32_t depth) {
    if (depth > kMaxTokenDepth) {
        MlReportError(MlErrIllegalLatex, kGetCommand);
        return false;
    }
    if (pos >= text.size()) {
        MlReportError(MlErrIllegalLatex, kGetCommand);
        return false;
    }
    const size_t start = pos;
    const char c = text[start];

    // A row break ("\\\\", "\\\\*", with the extra space "\\\\[2pt]" asks for as its option): one token, which the
    // element list makes the end of a line.
    if (c == '\\' && start + 1 < text.size() && text[start + 1] == '\\') {
        token.kind = MlLatexCommand;
        token.name = kMlLatexRowBreak;
        pos = start + 2;
        std::string space;
        MlLatexRowSpace(text, pos, space);
        if (!space.empty()) {
            token.options.push_back(std::move(space));
        }
        return true;
    }

    // 1. A name of the symbol table.
    if (c == '\\') {
        size_t at = start;
        std::string name = MlLatexMatchSymbolName(text, at);
        if (!name.empty()) {
            token.kind = MlLatexCommand;
            token.name = std::move(name);
            pos = at;
            return true;
        }
    }

    const bool tableName = BeginsTableName(c);

    // The limits controls: before a script they make the script's kind ("\\limits^"; of several the last
    // counts), else a word that stands alone.
    if (const std::string_view word = ControlWordAt(text, start); IsLimitsWord(word)) {
        std::string_view last = word;
        size_t at = start + word.size();
        for (;;) {
            size_t next = at;
            MlSkipBlanks(text, next);
            const std::string_view another = ControlWordAt(text, next);
            if (!IsLimitsWord(another)) {
                at = next;
                break;
            }
            last = another;
            at = next + another.size();
        }
        if (at < text.size() && (text[at] == '^' || text[at] == '_')) {
            // "\\displaylimits" is the operator's own choice: a plain script.
            token.name = last == "\\displaylimits" ? std::string(1, text[at]) : std::string(last) + text[at];
            token.kind = text[at] == '^' ? MlLatexSuperscript : MlLatexSubscript;
            pos = at + 1;
            return ReadArgument(text, pos, token, depth);
        }
        token.kind = MlLatexCommand;
        token.name = std::string(word);
        pos = start + word.size();
        return true;
    }

    // 2. A command a dimension follows; blanks may stand before the dimension.
    static const std::vector<uint8_t> kNoRows;
    for (const uint8_t r : tableName ? DimensionCommandIndex().At(text, start) : kNoRows) {
        const CommandRow& row = kDimensionCommands[r];
        if (!WordStandsAt(text, start, row.Name)) {
            continue;
        }
        token.name = std::string(row.Name);
        token.kind = row.Code;
        pos = start + row.Name.size();
        MlSkipBlanks(text, pos);
        std::string number;
        std::string unit;
        if (!GetSizeParameter(text, pos, number, unit)) {
            return false;
        }
        token.options.push_back(std::move(number));
        token.options.push_back(std::move(unit));
        ReadOptionalArguments(text, pos, row.Optional, token);
        for (uint32_t i = 0; i < row.Mandatory; ++i) {
            if (!ReadArgument(text, pos, token, depth)) {
                return false;
            }
        }
        return true;
    }

    // 3. A command of the command table with its arguments.
    for (const uint8_t r : tableName ? CommandIndex().At(text, start) : kNoRows) {
        const CommandRow& row = kCommands[r];
        if (!WordStandsAt(text, start, row.Name)) {
            continue;
        }
        token.name = std::string(row.Name);
        token.kind = row.Code;
        pos = start + row.Name.size();
        ReadOptionalArguments(text, pos, row.Optional, token);
        for (uint32_t i = 0; i < row.Mandatory; ++i) {
            size_t next = pos;
            MlSkipBlanks(text, next);
            if (i == 1 && row.Code == 38 && next >= text.size()) {
                break;  // "\\rlap{x}" at the end laps over nothing
            }
            if (!ReadArgument(text, pos, token, depth)) {
                return false;
            }
        }
        return true;
    }

    // 4. An enclosure: an opening text, a body and its closing text. A sized delimiter without its closing
    // partner ("\\bigl. x") is a size word of its own.
    for (const uint8_t r : tableName ? EnclosureIndex().At(text, start) : kNoRows) {
        const EnclosureRow& row = kEnclosures[r];
        const size_t openLength = EnclosureStandsAt(text, start, row.Open);
        if (openLength == 0) {
            continue;
        }
        if (row.Code == MlLatexFence && row.Open != "\\left" && !CMlLatexSizedPairs::Paired(text, start, r)) {
            break;
        }
        token.name = std::string(row.Open);
        token.closeName = std::string(row.Close);
        token.kind = row.Code;
        pos = start + openLength;
        std::string delimiter;
        if (row.Code == MlLatexFence) {
            if (!GetFenceCharacter(text, pos, delimiter)) {
                return false;
            }
            token.options.push_back(delimiter);
        }
        std::string body;
        if (!GetInsideEnclose(text, row.Open, row.Close, body, pos)) {
            return false;
        }
        if (row.Code == MlLatexFence) {
            if (!GetFenceCharacter(text, pos, delimiter)) {
                return false;
            }
            token.options.push_back(delimiter);
        }
        if (row.Code == 22) {
            const size_t remembered = pos;
            CMlLatexToken scratch;
            bool none = false;
            if (!GetNextElement(text, pos, scratch, &none, depth + 1)) {
                if (none) {
                    MlReportError(MlErrIllegalLatex, kGetCommand);
                }
                return false;
            }
            token.options.push_back(Trim(text.substr(remembered, pos - remembered)));
        }
        if (row.Code == 20) {
            size_t at = 0;
            std::string position;
            GetOptionalArgument(body, at, position);
            if (!position.empty()) {
                token.options.push_back(std::move(position));
            }
            CMlLatexToken columns;
            bool none = false;
            if (!GetNextElement(body, at, columns, &none, depth + 1)) {
                if (none) {
                    MlReportError(MlErrIllegalLatex, kGetCommand);
                }
                return false;
            }
            token.arguments.push_back(Trim(columns.name));
            token.arguments.push_back(body.substr(at));
        } else {
            token.arguments.push_back(std::move(body));
        }
        return true;
    }

    // 5. Inline math inside math or text: "$...$" or "\\(...\\)", closed within its own group.
    const bool parenthesis = c == '\\' && start + 1 < text.size() && text[start + 1] == '(';
    if (c == '$' || parenthesis) {
        const size_t inside = start + (parenthesis ? 2 : 1);
        int32_t level = 1;
        for (size_t i = inside; i < text.size(); ++i) {
            const char d = text[i];
            const bool closes = level == 1 && (parenthesis ? d == '\\' && i + 1 < text.size() && text[i + 1] == ')'
                                                           : d == '$');
            if (closes) {
                token.kind = MlLatexInlineMath;
                token.name = std::string(text.substr(inside, i - inside));
                pos = i + (parenthesis ? 2 : 1);
                return true;
            }
            if (d == '\\') {
                ++i;  // an escaped character (\$, \{) neither closes the maths nor counts as a brace
            } else if (d == '{') {
                ++level;
            } else if (d == '}') {
                --level;
            }
        }
        if (!parenthesis) {
            if (noToken != nullptr) {
                *noToken = true;
            }
            return false;
        }
    }

    // 6. A comment, up to the line end, which stays unread, or to the end of a text that ends in it.
    if (c == '%' && (start == 0 || text[start - 1] != '\\')) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.find('\r', start);
        }
        if (end == std::string_view::npos) {
            end = text.size();
        }
        token.kind = MlLatexComment;
        token.name = std::string(text.substr(start, end - start));
        pos = end;
        return true;
    }

    // 7. Other text: an unlisted command or one character.
    if (c == '\\') {
        const size_t next = start + 1;
        if (next < text.size() && IsControlSymbol(text[next])) {
            token.kind = MlLatexCharacter;
            token.name = std::string(1, text[next]);
            pos = next + 1;
            return true;
        }
        // A control word is its letters (TeX's rule), else the one character after the backslash.
        size_t end = next;
        while (end < text.size() && MlIsAsciiLetterByte(text[end])) {
            ++end;
        }
        if (end == next && end < text.size() && (!EndsName(text[end]) || text[end] == '^' || text[end] == '=')) {
            // A control symbol: the one character after the backslash ("\\^" and "\\=" are the text accents).
            end += MlLatexCharacterLength(text, end);
        }
        token.kind = MlLatexCommand;
        token.name = std::string(text.substr(start, end - start));
        pos = end;
        if (bool expanded = false; !ReadStandIn(text, pos, token, depth, expanded) || expanded) {
            return expanded;
        }
        if (IsDelimiterSizeWord(token.name)) {
            // The empty delimiter after a size word is nothing to draw; a delimiter the window's fences draw is the
            // word's own (its only option): the reader sets it at the size the word asks for.
            size_t next = end;
            MlSkipBlanks(text, next);
            std::string delimiter;
            if (next < text.size() && text[next] == '.') {
                pos = next + 1;
            } else if (size_t after = next; next < text.size() && GetFenceCharacter(text, after, delimiter) &&
                                             GetFenceCode(delimiter) != -1) {
                token.options.push_back(std::move(delimiter));
                pos = after;
            }
        }
        return true;
    }
    if (BeginsNoCharacter(c)) {
        if (noToken != nullptr) {
            *noToken = true;
        }
        return false;
    }
    const size_t length = MlLatexCharacterLength(text, start);
    token.kind = MlLatexCharacter;
    token.name = std::string(text.substr(start, length));
    pos = start + length;
    return true;
}

size_t MlLatexClosingBracket(std::string_view text, size_t inside, char open, char close) {
    int32_t level = 0;
    for (size_t i = inside; i < text.size(); ++i) {
        const char c = text[i];
        if (c != open && c != close) {
            continue;
        }
        const bool escaped = i > 0 && text[i - 1] == '\\' && !(i >= 2 && text[i - 2] == '\\');
        if (escaped) {
            continue;
        }
        if (c == open) {
            ++level;
        } else if (level == 0) {
            return i;
        } else {
            --level;
        }
    }
    return text.size();
}

std::string CMlLatex::GetInsideBracket(std::string_view text, size_t& pos, int32_t kind) {
    if (pos >= text.size()) {
        return std::string();
    }
    const char open = kind == 1 ? '(' : kind == 2 ? '{' : '[';
    const char close = kind == 1 ? ')' : kind == 2 ? '}' : ']';
    size_t at = pos;
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    if (at >= text.size() || text[at] != open) {
        return std::string();
    }
    const size_t inside = at + 1;
    const size_t end = MlLatexClosingBracket(text, inside, open, close);
    pos = end < text.size() ? end + 1 : text.size();
    return Trim(text.substr(inside, end - inside));
}

bool CMlLatex::GetInsideEnclose(std::string_view text, std::string_view open, std::string_view close,
                                std::string& body, size_t& pos) {
    const size_t start = pos;
    int32_t level = 0;
    for (size_t i = start;; ++i) {
        if (i > text.size() || text.size() - i < close.size()) {
            MlReportError(MlErrIllegalLatex, kGetInsideEnclose);
            return false;
        }
        if (const size_t length = EnclosureStandsAt(text, i, close); length != 0) {
            if (level == 0) {
                body = std::string(text.substr(start, i - start));
                pos = i + length;
                return true;
            }
            --level;
        } else if (EnclosureStandsAt(text, i, open) != 0) {
            ++level;
        }
    }
}

bool CMlLatex::GetOptionalArgument(std::string_view text, size_t& pos, std::string& argument) {
    argument.clear();
    MlSkipBlanks(text, pos);
    if (pos < text.size() && text[pos] == '[') {
        argument = GetInsideBracket(text, pos, 3);
    }
    return true;
}

std::string CMlLatex::Trim(std::string_view text) { return std::string(MlLatexTrimView(text)); }

bool CMlLatex::GetFenceCharacter(std::string_view text, size_t& pos, std::string& delimiter) {
    MlSkipBlanks(text, pos);
    if (pos >= text.size()) {
        MlReportError(MlErrIllegalLatex, kGetFenceCharacter);
        return false;
    }
    const size_t start = pos;
    if (text[start] != '\\') {
        pos = start + MlLatexCharacterLength(text, start);
    } else if (start + 1 < text.size() &&
               (text[start + 1] == '{' || text[start + 1] == '}' || text[start + 1] == '|' || text[start + 1] == '.')) {
        pos = start + 2;
    } else {
        pos = start + 1;
        while (pos < text.size() && MlIsAsciiLetterByte(text[pos])) {
            ++pos;
        }
    }
    delimiter = std::string(text.substr(start, pos - start));
    return true;
}

bool CMlLatex::GetSizeParameter(std::string_view text, size_t& pos, std::string& number, std::string& unit) {
    if (pos >= text.size()) {
        MlReportError(MlErrIllegalLatex, kGetSizeParameter);
        return false;
    }
    size_t at = pos;
    const bool braced = text[at] == '{';
    if (braced) {
        ++at;
    }
    const size_t numberStart = at;
    if (at < text.size() && text[at] == '-') {
        ++at;
    }
    while (at < text.size() && (MlIsAsciiDigitByte(text[at]) || text[at] == '.')) {
        ++at;
    }
    number = std::string(text.substr(numberStart, at - numberStart));
    unit.clear();
    if (braced) {
        size_t end = text.find('}', at);
        const size_t stop = end == std::string_view::npos ? text.size() : end;
        unit = std::string(text.substr(at, stop - at));
        at = end == std::string_view::npos ? text.size() : end + 1;
    } else {
        for (std::string_view candidate : kUnits) {
            if (MlStandsAt(text, at, candidate)) {
                unit = std::string(candidate);
                at += candidate.size();
                break;
            }
        }
    }
    if (number.empty()) {
        MlReportError(MlErrIllegalLatex, kGetSizeParameter);
        return false;
    }
    pos = at;
    return true;
}
