// The AsciiMath reader's input side: the math segments and lines of a text, the tokenizer with its tables and
// the recognition of matrix rows.
#include "convert/import/asciimath/ml_asciimath.h"
#include "convert/import/common/ml_reader_styles.h"

#include <algorithm>
#include <array>
#include <bit>
#include <initializer_list>
#include <span>
#include <utility>

#include "convert/tree/ml_asciimath_names.h"
#include "convert/tree/ml_multiline.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_tables.h"
#include "convert/tree/ml_vocab_words.h"

namespace {

constexpr const char* kReadAsciiMath = "CMlAsciiMath::ReadAsciiMath";
constexpr const char* kReadTop = "CMlAsciiMath::ReadTop";
constexpr const char* kGetNextElement = "CMlAsciiMath::GetNextElement";
constexpr const char* kGetAttributeModifee = "CMlAsciiMath::GetAttributeModifee";
constexpr const char* kReadElements = "CMlAsciiMath::ReadElements";

struct Keyword {
    std::string_view Name;
    int32_t Arguments;
    int32_t Kind;
};

// The names of AsciiMath's list the reader takes as one of the tokens, each made into a record of the reader's.
template <class Made, class Make>
std::vector<Made> ListNames(std::initializer_list<MlAsciiMathToken> tokens, Make make) {
    std::vector<Made> made;
    for (const MlAsciiMathNameRow& row : MlAsciiMathNames()) {
        if (std::find(tokens.begin(), tokens.end(), row.Reading.Token) != tokens.end()) {
            made.push_back(make(row));
        }
    }
    return made;
}

// The keywords are the names AsciiMath's list marks as keywords, with their arguments and token kinds, and its
// function names (kind 15, no arguments). The longest name the text begins with is the keyword (sinh before
// sin, arccos whole).
constexpr int32_t kFunctionWordKind = 15;

const std::vector<Keyword>& Keywords() {
    static const std::vector<Keyword> rows = [] {
        std::vector<Keyword> made =
            ListNames<Keyword>({MlAsciiMathToken::Keyword}, [](const MlAsciiMathNameRow& row) {
                return Keyword{row.Name, row.Reading.Arguments, row.Reading.TokenKind};
            });
        for (const std::string_view word : MlAsciiMathFunctionWords()) {
            made.push_back({word, 0, kFunctionWordKind});
        }
        return made;
    }();
    return rows;
}

// The names of AsciiMath's list that stand for a character (or a short text) or a bracket, read as that
// character, the symbol it is where there is one; the symbol table's own name for it is found first where it reads
// as the same character. A bracket that pairs with none is its sign ("|~" alone is the left ceiling, "(:" the left
// angle bracket, "{:" alone nothing); "dx" and its kin are read as the text of `Elements`, one token. The keywords
// (spaces among them) are read as keywords.
struct NamedCharacter {
    std::string_view Name;
    std::string_view Text;
    bool Elements = false;
};

const std::vector<NamedCharacter>& NamedCharacters() {
    static const std::vector<NamedCharacter> rows = [] {
        std::vector<NamedCharacter> made;
        for (const MlAsciiMathNameRow& row : MlAsciiMathNames()) {
            const bool character = row.Kind == 0 || (row.Kind == 3 && row.Name.size() > 1);
            const bool elements = row.Kind == 1 && !row.Reads.empty();
            if (!(character || elements) || !row.Builds.empty()) {
                continue;
            }
            if (row.Reading.Token == MlAsciiMathToken::Keyword) {
                continue;
            }
            made.push_back({row.Name, row.Reads == row.Name ? std::string_view() : row.Reads, elements});
        }
        return made;
    }();
    return rows;
}

// The longest text the editor builds for a name that the reader takes.
constexpr size_t kLongestReplacement = 32;

// The names the editor builds otherwise than as their character, with what it reads them as: the longest first,
// so that "nnn" is not taken for "nn".
struct Alias {
    std::string_view Written;
    std::string_view Replacement;
};

const std::vector<Alias>& Aliases() {
    static const std::vector<Alias> rows = [] {
        std::vector<Alias> made;
        for (const MlAsciiMathNameRow& row : MlAsciiMathNames()) {
            if (!row.Builds.empty() && row.Builds.size() <= kLongestReplacement) {
                made.push_back({row.Name, row.Builds});
            }
        }
        std::stable_sort(made.begin(), made.end(),
                         [](const Alias& a, const Alias& b) { return a.Written.size() > b.Written.size(); });
        return made;
    }();
    return rows;
}

// Bytes of the text after an alias's written form that are read together with its replacement. Every
// replacement is a whole symbol name or a font prefix with its letter, so a token read from it ends within a
// few bytes of the replacement's end.
constexpr size_t kAliasLookAhead = 64;

// The font prefixes of AsciiMath's list, the longest first ("bbb" before "bb").
const std::vector<MlStyleWord>& FontPrefixes() {
    static const std::vector<MlStyleWord> rows = [] {
        std::vector<MlStyleWord> made =
            ListNames<MlStyleWord>({MlAsciiMathToken::FontPrefix}, [](const MlAsciiMathNameRow& row) {
                return MlStyleWord{row.Name, row.Reading.StyleFlags, row.Reading.StyleIndex};
            });
        std::stable_sort(made.begin(), made.end(), [](const MlStyleWord& a, const MlStyleWord& b) {
            return a.Name.size() > b.Name.size();
        });
        return made;
    }();
    return rows;
}

// The length of the font prefix standing at the start of the text; 0 when none.
size_t FontPrefixLength(std::string_view text) {
    static const std::array<bool, 256> kFirst = [] {
        std::array<bool, 256> first{};
        for (const MlStyleWord& word : FontPrefixes()) {
            first[static_cast<unsigned char>(word.Name[0])] = true;
        }
        return first;
    }();
    if (text.empty() || !kFirst[static_cast<unsigned char>(text[0])]) {
        return 0;
    }
    for (const MlStyleWord& word : FontPrefixes()) {
        if (text.starts_with(word.Name)) {
            return word.Name.size();
        }
    }
    return 0;
}

bool StartsWith(std::string_view text, size_t at, std::string_view what) {
    return at <= text.size() && text.size() - at >= what.size() && text.compare(at, what.size(), what) == 0;
}

// The opening and the closing texts of AsciiMath's list, each list the longest first ("|__" and "|:" before
// "|"; "|:" and ":|" are a bar that only opens and a bar that only closes), the index of the bar in each, the
// first bytes any bracket text begins with (most characters of a text are none of them), and for each byte the
// texts of each list that begin with it, as bits of their indices.
struct BracketLists {
    std::vector<std::string_view> Openings;
    std::vector<std::string_view> Closings;
    int32_t OpeningBar = -1;
    int32_t ClosingBar = -1;
    std::array<bool, 256> Any{};
    std::array<uint64_t, 256> OpeningsByFirst{};
    std::array<uint64_t, 256> ClosingsByFirst{};
    BracketLists() {
        const auto name = [](const MlAsciiMathNameRow& row) { return row.Name; };
        Openings = ListNames<std::string_view>({MlAsciiMathToken::Opening, MlAsciiMathToken::Bar}, name);
        Closings = ListNames<std::string_view>({MlAsciiMathToken::Closing, MlAsciiMathToken::Bar}, name);
        const auto longestFirst = [](std::string_view a, std::string_view b) { return a.size() > b.size(); };
        std::stable_sort(Openings.begin(), Openings.end(), longestFirst);
        std::stable_sort(Closings.begin(), Closings.end(), longestFirst);
        OpeningBar = static_cast<int32_t>(std::find(Openings.begin(), Openings.end(), "|") - Openings.begin());
        ClosingBar = static_cast<int32_t>(std::find(Closings.begin(), Closings.end(), "|") - Closings.begin());
        Any[static_cast<unsigned char>('"')] = true;
        for (const std::vector<std::string_view>* list : {&Openings, &Closings}) {
            std::array<uint64_t, 256>& byFirst = list == &Openings ? OpeningsByFirst : ClosingsByFirst;
            for (size_t i = 0; i < list->size() && i < 64; ++i) {
                const auto first = static_cast<unsigned char>((*list)[i][0]);
                Any[first] = true;
                byFirst[first] |= uint64_t{1} << i;
            }
        }
    }
};

const BracketLists& Brackets() {
    static const BracketLists lists;
    return lists;
}

// The index of the first text of the list standing at `at`, tried among the texts of its first byte; -1 when none.
int32_t MatchAt(std::string_view text, size_t at, const std::vector<std::string_view>& list,
                const std::array<uint64_t, 256>& byFirst) {
    if (at >= text.size()) {
        return -1;
    }
    for (uint64_t bits = byFirst[static_cast<unsigned char>(text[at])]; bits != 0; bits &= bits - 1) {
        const auto i = static_cast<size_t>(std::countr_zero(bits));
        if (StartsWith(text, at, list[i])) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

int32_t MatchOpening(std::string_view text, size_t at) {
    return MatchAt(text, at, Brackets().Openings, Brackets().OpeningsByFirst);
}
int32_t MatchClosing(std::string_view text, size_t at) {
    return MatchAt(text, at, Brackets().Closings, Brackets().ClosingsByFirst);
}
std::string_view Opening(int32_t index) { return Brackets().Openings[static_cast<size_t>(index)]; }
std::string_view Closing(int32_t index) { return Brackets().Closings[static_cast<size_t>(index)]; }

// A bracket group opening at `at`: its opening and closing index, where its inner text ends and where the group
// ends. False when no opening text stands there or the group is not closed before the end of the text.
struct Group {
    int32_t Open = -1;
    int32_t Close = -1;
    size_t InnerBegin = 0;
    size_t InnerEnd = 0;
    size_t End = 0;
};

// The bar sign between two colons is no bracket.
constexpr std::string_view kBarSign = ":|:";

bool FindGroup(std::string_view text, size_t at, Group& group) {
    group.Open = MatchOpening(text, at);
    if (group.Open < 0) {
        return false;
    }
    const std::array<bool, 256>& any = Brackets().Any;
    size_t i = at + Opening(group.Open).size();
    group.InnerBegin = i;
    int64_t depth = 0;
    // A bar pairs only with a bar of its own level, and only a bar group ends at one: inside other brackets a bar
    // is the start of a bar group of its own or a bar standing alone. A bar group that meets another closing
    // bracket first is no group (the bar stands alone).
    const bool barGroup = Opening(group.Open) == "|";
    while (i < text.size()) {
        if (!any[static_cast<unsigned char>(text[i])]) {
            ++i;
            continue;
        }
        // Quoted text and the text command's argument hold their brackets ("a (b" in a row); a quote without a
        // partner is a character.
        if (const size_t end = MlAsciiMathTextEnd(text, i); end != i) {
            i = end;
            continue;
        }
        if (text[i] == '"') {
            ++i;
            continue;
        }
        if (StartsWith(text, i, kBarSign)) {
            i += kBarSign.size();
            continue;
        }
        // A bar that begins no longer opening ("|__", "|~", "|:").
        const int32_t open = MatchOpening(text, i);
        if (open == Brackets().OpeningBar) {
            if (barGroup && depth == 0) {
                group.Close = Brackets().ClosingBar;
                group.InnerEnd = i;
                group.End = i + 1;
                return true;
            }
            ++i;
            continue;
        }
        // The longer of an opening and a closing text standing here ("|__" opens, it does not close at its bar).
        const int32_t close = MatchClosing(text, i);
        if (open >= 0 && (close < 0 || Opening(open).size() > Closing(close).size())) {
            ++depth;
            i += Opening(open).size();
        } else if (close >= 0) {
            if (barGroup && depth == 0) {
                return false;
            }
            if (depth == 0) {
                group.Close = close;
                group.InnerEnd = i;
                group.End = i + Closing(close).size();
                return true;
            }
            --depth;
            i += Closing(close).size();
        } else {
            ++i;
        }
    }
    return false;
}

// The AsciiMath names of the symbol table by their first byte, in table order: the longest name the text
// begins with is found among the few names of its first byte (the earliest row on equal lengths, as the table
// lookup decides).
struct SymbolNames {
    struct Name {
        std::string_view Text;
        int32_t Id;
    };
    std::array<std::vector<Name>, 256> ByFirst;
    SymbolNames() {
        for (const MlSymbolRecord& row : MlSymbolTable) {
            const std::string_view name = row.asciiMath != nullptr ? row.asciiMath : "";
            if (IsReadName(name) && !ListReadsOtherwise(name, row.unicode)) {
                ByFirst[static_cast<unsigned char>(name[0])].push_back({name, row.id});
            }
        }
    }
    // A lone letter is that letter and a quoted text is text, as the notation reads them: no name. Of the longer
    // names only AsciiMath's own read as one (its "Nu" is N and u, its "!<=" the factorial sign and "<="), and
    // the names the aliases stand for; a lone sign and primes read as themselves.
    // A name AsciiMath's list reads as another character than the row's ("|==" is the double-line models sign,
    // "square" the white square) is read as the list's character.
    static bool ListReadsOtherwise(std::string_view name, uint32_t code) {
        std::string_view reads;
        bool character = false;
        if (!MlAsciiMathNameReads(name, reads, character) || !character || reads == name) {
            return false;
        }
        return MlAsciiMathNameCharacter(name) != code;
    }
    static bool IsReadName(std::string_view name) {
        if (name.empty() || name == "?" || name[0] == '"') {
            return false;
        }
        if (name.size() == 1) {
            return !((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'));
        }
        if (name.find_first_not_of('\'') == std::string_view::npos ||
            MlAsciiMathNameLength(name) == name.size()) {
            return true;
        }
        return std::any_of(Aliases().begin(), Aliases().end(),
                           [name](const Alias& alias) { return alias.Replacement == name; });
    }
};

// The symbol whose name is the longest the text begins with; -1 when none.
int32_t MatchSymbol(std::string_view text, std::string& name) {
    static const SymbolNames names;
    if (text.empty()) {
        return -1;
    }
    const SymbolNames::Name* best = nullptr;
    for (const SymbolNames::Name& candidate : names.ByFirst[static_cast<unsigned char>(text[0])]) {
        if (text.starts_with(candidate.Text) && (best == nullptr || candidate.Text.size() > best->Text.size())) {
            best = &candidate;
        }
    }
    if (best == nullptr) {
        return -1;
    }
    name.assign(best->Text);
    return best->Id;
}

// The rows of a table of names by the first byte of their names, in table order.
template <class Row, class NameOf>
std::array<std::vector<const Row*>, 256> ByFirstByte(std::span<const Row> table, NameOf nameOf) {
    std::array<std::vector<const Row*>, 256> rows;
    for (const Row& row : table) {
        rows[static_cast<unsigned char>(nameOf(row)[0])].push_back(&row);
    }
    return rows;
}

// The row whose name is the longest the text begins with (the earliest on equal lengths); null when none.
template <class Row, class NameOf>
const Row* LongestRow(std::string_view text, const std::array<std::vector<const Row*>, 256>& rows, NameOf nameOf) {
    if (text.empty()) {
        return nullptr;
    }
    const Row* best = nullptr;
    for (const Row* row : rows[static_cast<unsigned char>(text[0])]) {
        if (text.starts_with(nameOf(*row)) && (best == nullptr || nameOf(*row).size() > nameOf(*best).size())) {
            best = row;
        }
    }
    return best;
}

// The named character whose name is the longest the text begins with; null when none.
const NamedCharacter* MatchNamedCharacter(std::string_view text) {
    static constexpr auto kName = [](const NamedCharacter& row) { return row.Name; };
    static const auto kRows = ByFirstByte(std::span<const NamedCharacter>(NamedCharacters()), kName);
    return LongestRow(text, kRows, kName);
}

// The names the editor builds otherwise by their first byte, the longest first.
struct TableBytes {
    std::array<std::vector<const Alias*>, 256> AliasesByFirst;
    TableBytes();
};

TableBytes::TableBytes() {
    for (const Alias& alias : Aliases()) {
        AliasesByFirst[static_cast<unsigned char>(alias.Written[0])].push_back(&alias);
    }
}

const TableBytes& FirstBytes() {
    static const TableBytes table;
    return table;
}

const Keyword* MatchKeyword(std::string_view text) {
    static constexpr auto kName = [](const Keyword& row) { return row.Name; };
    static const auto kRows = ByFirstByte(std::span<const Keyword>(Keywords()), kName);
    return LongestRow(text, kRows, kName);
}

// The names standing at the start of a text: of the symbol table, the named characters, the keywords and the
// font prefixes, each the longest of its table.
struct NamesAt {
    int32_t SymbolId = -1;
    std::string SymbolName;
    const NamedCharacter* Named = nullptr;
    const Keyword* Word = nullptr;
    size_t Prefix = 0;

    explicit NamesAt(std::string_view text)
        : Named(MatchNamedCharacter(text)), Word(MatchKeyword(text)), Prefix(FontPrefixLength(text)) {
        SymbolId = MatchSymbol(text, SymbolName);
    }
    size_t SymbolLength() const { return SymbolId >= 0 ? SymbolName.size() : 0; }
    size_t NamedLength() const { return Named != nullptr ? Named->Name.size() : 0; }
    size_t KeywordLength() const { return Word != nullptr ? Word->Name.size() : 0; }
    size_t Longest() const { return std::max({SymbolLength(), NamedLength(), KeywordLength(), Prefix}); }
};

bool IsBlankOrControl(unsigned char c) { return c <= 0x20 || c == 0x7F; }

// Puts the error record back as it was when it goes: a split made for a decision reports nothing.
class KeptErrorRecord {
public:
    KeptErrorRecord() : code_(CMlError::Instance().GetCode()), detail_(CMlError::Instance().GetDetail()) {}
    ~KeptErrorRecord() {
        if (code_ == MlErrNone) {
            CMlError::Instance().Clear();
        } else {
            CMlError::Instance().Set(code_, detail_);
        }
    }
    KeptErrorRecord(const KeptErrorRecord&) = delete;
    KeptErrorRecord& operator=(const KeptErrorRecord&) = delete;

private:
    int32_t code_;
    std::string detail_;
};

// Brackets that an argument, a numerator or a denominator drops around itself.
bool IsDroppedOpening(std::string_view bracket) { return bracket == "(" || bracket == "[" || bracket == "{"; }
bool IsDroppedClosing(std::string_view bracket) { return bracket == ")" || bracket == "]" || bracket == "}"; }

// A numerator source that is one "(" ... ")" group (or "[" ... "]", "{" ... "}") gives its inner text, trimmed,
// unless nothing is left.
std::string Numerator(const std::string& source) {
    size_t i = 0;
    MlSkipBlanks(source, i);
    Group group;
    if (i >= source.size() || !FindGroup(source, i, group) || group.End != source.size() ||
        !IsDroppedOpening(Opening(group.Open)) || !IsDroppedClosing(Closing(group.Close))) {
        return source;
    }
    std::string inner =
        MlTrimText(std::string_view(source).substr(group.InnerBegin, group.InnerEnd - group.InnerBegin));
    return inner.empty() ? source : inner;
}

// A quoted text that is one sign or letter of mathematics AsciiMath cannot hold bare, as the copies quote it
// (MathJax reads a character beyond the first 65,536 bare as two broken halves, and a sign with a mark after it as
// two signs): a character beyond the first 65,536 that the symbol table holds or that is a letter of the
// mathematical alphabets, or a sign and the mark after it that the table holds as one symbol. Those characters
// are mathematics only, never a word of text. Gives the symbol's number, or -1 for a letter the table has no
// symbol of; false for any other text.
bool IsQuotedMathSign(std::string_view text, int32_t& symbol) {
    if (text.empty() || text.size() > 8) {
        return false;
    }
    size_t at = 0;
    const uint32_t first = CMlReaderFrame::NextTextCharacter(text, at);
    if (at == text.size()) {
        if (first <= 0xFFFF) {
            return false;
        }
        symbol = MlFindSymbolByUnicode(first);
        const bool letter = (first >= 0x1D400 && first <= 0x1D7FF) || (first >= 0x1EE00 && first <= 0x1EEFF);
        return symbol >= 0 || letter;
    }
    const uint32_t mark = CMlReaderFrame::NextTextCharacter(text, at);
    if (at != text.size() || !((mark >= 0x300 && mark <= 0x36F) || (mark >= 0x20D0 && mark <= 0x20FF))) {
        return false;
    }
    symbol = MlFindSymbolByUnicodeAndMark(first, mark);
    return symbol >= 0;
}

}  // namespace

std::string MlTrimText(std::string_view text) {
    size_t first = 0;
    while (first < text.size() && IsBlankOrControl(static_cast<unsigned char>(text[first]))) {
        ++first;
    }
    size_t last = text.size();
    while (last > first && IsBlankOrControl(static_cast<unsigned char>(text[last - 1]))) {
        --last;
    }
    return std::string(text.substr(first, last - first));
}

namespace {

// True when nothing but blanks and control characters follow the position.
bool OnlyBlanksFrom(std::string_view text, size_t pos) {
    while (pos < text.size() && IsBlankOrControl(static_cast<unsigned char>(text[pos]))) {
        ++pos;
    }
    return pos >= text.size();
}

bool IsScriptSign(int32_t kind) {
    return kind == CMlAsciiMathToken::kSubscript || kind == CMlAsciiMathToken::kSuperscript;
}

}  // namespace

CMlAsciiMath::CMlAsciiMath(const MlConvertOptions& options)
    : CMlReaderFrame(options, "CMlAsciiMath", MlErrNotAsciiMath) {}

bool CMlAsciiMath::DepthGuard::Entered() const {
    if (depth_ > kMaxDepth) {
        MlReportError(MlErrNotAsciiMath, kReadElements);
        return false;
    }
    return true;
}

bool CMlAsciiMath::ReadAsciiMath(std::string_view text) {
    if (!BeginRead(kReadAsciiMath)) {
        return false;
    }
    CMlAttribute root;
    CMlAttribute working;
    MlTextReaderStyles(DefaultStyles, root, working);
    const MlTreeStorageScope storage(TreeStorage());
    TopEquation->SetStyle(root);
    depth_ = 0;
    if (!ReadTop(text, working, TopEquation.get())) {
        return false;
    }
    // A text that makes nothing (blank segments, empty quotes) is no formula: it is refused, never an empty paste.
    if (TopEquation->GetChildCount() == 0) {
        MlReportError(MlErrNotAsciiMath, kReadTop);
        return false;
    }
    return true;
}

bool CMlAsciiMath::ReadTop(std::string_view text, const CMlAttribute& style, CMlTemplate* root) {
    enum { kNone = -1, kBackQuote = 0, kWord = 1 };
    std::vector<std::string> lines;
    std::string current;
    bool haveSegment = false;
    std::string_view lastSegment;
    size_t lastClosedAt = 0;
    int open = kNone;
    size_t segmentBegin = 0;
    size_t i = 0;
    // Quoted text and the text command's argument hold their back quotes and words as text.
    const auto skipQuoted = [&text](size_t& at) {
        const size_t end = MlAsciiMathTextEnd(text, at);
        if (end == at) {
            return false;
        }
        at = end;
        return true;
    };
    while (i < text.size()) {
        if (skipQuoted(i)) {
            continue;
        }
        if (open == kNone) {
            int pair = kNone;
            size_t length = 0;
            if (text[i] == '`' && i + 1 < text.size() && text[i + 1] == '`') {
                // Two back quotes together close no segment they open: they are two characters of the formula
                // (TeX's opening double quote, as the LaTeX copy writes it).
                i += 2;
                continue;
            }
            if (text[i] == '`') {
                pair = kBackQuote;
                length = 1;
            } else if (StartsWith(text, i, "amath")) {
                pair = kWord;
                length = 5;
            }
            if (pair == kNone) {
                ++i;
                continue;
            }
            if (haveSegment) {
                current += lastSegment;
                if (text.substr(lastClosedAt, i - lastClosedAt).find('\n') != std::string_view::npos) {
                    lines.push_back(std::move(current));
                    current.clear();
                }
            }
            open = pair;
            segmentBegin = i + length;
            i = segmentBegin;
            continue;
        }
        size_t length = 0;
        if (open == kBackQuote && text[i] == '`') {
            length = 1;
        } else if (open == kWord && StartsWith(text, i, "endamath")) {
            length = 8;
        } else {
            ++i;
            continue;
        }
        lastSegment = text.substr(segmentBegin, i - segmentBegin);
        haveSegment = true;
        lastClosedAt = i + length;
        open = kNone;
        i = lastClosedAt;
    }
    if (open == kWord) {
        current += text.substr(segmentBegin);
        lines.push_back(std::move(current));
    } else if (open == kNone && haveSegment) {
        current += lastSegment;
        lines.push_back(std::move(current));
    }
    // A back-quoted segment never closed goes with the line it would have ended.
    if (lines.empty()) {
        if (text.empty()) {
            MlReportError(MlErrNotAsciiMath, kReadTop);
            return false;
        }
        lines.emplace_back(text);
    }
    if (lines.size() == 1) {
        return ReadElements(lines[0], style, root, false);
    }
    if (lines.size() > static_cast<size_t>(CMlMultiLine::kMaxLines)) {
        MlReportError(MlErrNotAsciiMath, kReadTop);
        return false;
    }
    std::unique_ptr<CMlMultiLine> made = CMlMultiLine::Create(0, 0, static_cast<int32_t>(lines.size()));
    if (made == nullptr) {
        MlReportError(MlErrMemory, kReadTop);
        return false;
    }
    CMlMultiLine* multiLine = made.release();
    root->AddChild(multiLine);
    for (size_t n = 0; n < lines.size(); ++n) {
        auto* line = dynamic_cast<CMlTemplate*>(multiLine->GetLine(static_cast<int32_t>(n)));
        if (line == nullptr || !ReadElements(lines[n], style, line, false)) {
            return false;
        }
    }
    return true;
}

bool CMlAsciiMath::Tokenize(std::string_view text, const CMlAttribute& style, int32_t argumentMode, bool matrixMode,
                            CMlAsciiMathTokens& tokens) {
    tokens.clear();
    if (CMlAsciiMathToken matrix; matrixMode && ReadMatrixRows(text, matrix)) {
        tokens.push_back(std::move(matrix));
        return true;
    }
    return TokenStream(*this, text, style, argumentMode).ReadAll(tokens);
}

bool CMlAsciiMath::ReadMatrixRows(std::string_view text, CMlAsciiMathToken& token) {
    static constexpr std::pair<char, char> kRows[] = {{'(', ')'}, {'[', ']'}, {'<', '>'}};
    for (const auto& [open, close] : kRows) {
        if (ReadMatrixText(text, token, open, close)) {
            return true;
        }
    }
    return false;
}

const CMlAsciiMathToken* CMlAsciiMath::TokenStream::At(size_t index) {
    while (!ended_ && first_ + window_.size() <= index + kFinalAfter) {
        if (!ReadNext()) {
            return nullptr;
        }
    }
    return index >= first_ && index - first_ < window_.size() ? &window_[index - first_] : nullptr;
}

void CMlAsciiMath::TokenStream::Release(size_t index) {
    while (first_ + kFinalAfter < index && !window_.empty()) {
        window_.pop_front();
        ++first_;
    }
}

bool CMlAsciiMath::TokenStream::ReadThrough() {
    while (!ended_) {
        if (!ReadNext()) {
            return false;
        }
        Release(first_ + window_.size());
    }
    return true;
}

bool CMlAsciiMath::TokenStream::ReadToEnd() {
    while (!ended_) {
        if (!ReadNext()) {
            return false;
        }
    }
    return true;
}

bool CMlAsciiMath::TokenStream::ReadAll(CMlAsciiMathTokens& tokens) {
    tokens.clear();
    if (!ReadToEnd()) {
        return false;
    }
    tokens.assign(std::make_move_iterator(window_.begin()), std::make_move_iterator(window_.end()));
    if (tokens.empty()) {
        tokens.emplace_back();
    }
    return true;
}

// Reads the next token, if any; false when it fails. Blanks at the end end the text.
bool CMlAsciiMath::TokenStream::ReadNext() {
    while (true) {
        size_t next = pos_;
        MlSkipBlanks(text_, next);
        if (next >= text_.size()) {
            ended_ = true;
            return true;
        }
        CMlAsciiMathToken token;
        token.Style = style_;
        if (!reader_.GetNextElement(text_, pos_, token, argumentMode_)) {
            ended_ = true;
            failed_ = true;
            return false;
        }
        if (reader_.Options.OmitAsterisk == 1 && token.Content() == "*") {
            continue;
        }
        window_.push_back(std::move(token));
        TakeNumerator();
        return true;
    }
}

// A fraction's numerator is the token before it, or a base with its script. A fraction that is itself the
// numerator of the next one brings its own numerator along: its place in the text grows to take it in.
void CMlAsciiMath::TokenStream::TakeNumerator() {
    const size_t count = window_.size();
    CMlAsciiMathToken& fraction = window_[count - 1];
    if (count < 2 ||
        (fraction.Kind != CMlAsciiMathToken::kFraction && fraction.Kind != CMlAsciiMathToken::kSlashFraction) ||
        fraction.Arguments.size() >= 2) {
        return;
    }
    auto span = [&](const CMlAsciiMathToken& from, const CMlAsciiMathToken& to) {
        return std::string(text_.substr(from.Begin, to.End - from.Begin));
    };
    CMlAsciiMathToken& before = window_[count - 2];
    auto isScript = [](const CMlAsciiMathToken& token) {
        return token.Kind == CMlAsciiMathToken::kSubscript || token.Kind == CMlAsciiMathToken::kSuperscript;
    };
    std::string numerator;
    if (isScript(before) && count >= 3) {
        // The base with its one or two scripts (a_i^2/b has the numerator a_i^2).
        size_t first = count - 3;
        if (isScript(window_[first]) && window_[first].Kind != before.Kind && first >= 1) {
            window_[first].Kind = CMlAsciiMathToken::kEmpty;
            --first;
        }
        CMlAsciiMathToken& base = window_[first];
        numerator = span(base, before);
        fraction.Begin = base.Begin;
        base.Kind = CMlAsciiMathToken::kEmpty;
    } else {
        numerator = Numerator(span(before, before));
        fraction.Begin = before.Begin;
    }
    before.Kind = CMlAsciiMathToken::kEmpty;
    fraction.Arguments.push_back(std::move(numerator));
}

CMlAsciiMathTokens CMlAsciiMath::TokenizeQuietly(std::string_view text, const CMlAttribute& style) {
    const KeptErrorRecord kept;
    CMlAsciiMathTokens tokens;
    const bool outer = std::exchange(lookingOnly_, true);
    if (!Tokenize(text, style, 1, false, tokens)) {
        tokens.clear();
    }
    lookingOnly_ = outer;
    return tokens;
}

bool CMlAsciiMath::IsCompound(const CMlAsciiMathTokens& tokens) {
    return tokens.size() > 1 || (tokens.size() == 1 && tokens[0].Kind == CMlAsciiMathToken::kCharacters &&
                                 tokens[0].Text.size() >= 2);
}

bool CMlAsciiMath::GetNextElement(std::string_view text, size_t& pos, CMlAsciiMathToken& token,
                                  int32_t argumentMode) {
    const size_t start = pos;
    size_t p = pos;
    MlSkipBlanks(text, p);
    if (p >= text.size()) {
        MlReportError(MlErrNotAsciiMath, kGetNextElement);
        return false;
    }
    // The text as read from p: with an alias there, its replacement followed by what comes after its written
    // form. `written` is the length of that form in `text`, `replaced` the length of the replacement.
    std::array<char, kLongestReplacement + kAliasLookAhead> aliased;
    std::string_view view = text.substr(p);
    size_t written = 0;
    size_t replaced = 0;
    // The longest name standing at p is the token, as the notation reads it: a name of the symbol table, a named
    // character, a keyword or a font prefix; an alias or a bracket at least as long as any of them comes first.
    const NamesAt atP(view);
    const size_t longestName = atP.Longest();
    const int32_t opening = MatchOpening(view, 0);
    const size_t bracketLength = opening >= 0 ? Opening(opening).size() : 0;
    for (const Alias* aliasAt : FirstBytes().AliasesByFirst[static_cast<unsigned char>(view[0])]) {
        const Alias& alias = *aliasAt;
        if (view.starts_with(alias.Written)) {
            if (alias.Written.size() < longestName || alias.Written.size() < bracketLength) {
                break;
            }
            written = alias.Written.size();
            replaced = alias.Replacement.size();
            const std::string_view after = text.substr(p + written, kAliasLookAhead);
            std::copy(alias.Replacement.begin(), alias.Replacement.end(), aliased.begin());
            std::copy(after.begin(), after.end(), aliased.begin() + static_cast<std::ptrdiff_t>(replaced));
            view = std::string_view(aliased.data(), replaced + after.size());
            break;
        }
    }
    // Back from a position in `view` to one in `text`. A token ending inside a replacement takes its whole
    // written form.
    auto inText = [&](size_t q) {
        if (written == 0) {
            return p + q;
        }
        return q >= replaced ? p + written + (q - replaced) : p + written;
    };
    // The token's place, and its source when it is read as an argument.
    auto place = [&]() {
        token.Begin = start;
        token.End = pos;
        if (argumentMode == 1) {
            token.Source.assign(text.substr(start, pos - start));
        }
        return true;
    };
    auto finish = [&](size_t q) {
        pos = inText(q);
        return place();
    };

    // Bracket group.
    if (Group group; written == 0 && bracketLength >= longestName && FindGroup(view, 0, group)) {
        const std::string_view inner = view.substr(group.InnerBegin, group.InnerEnd - group.InnerBegin);
        const std::string_view open = Opening(group.Open);
        const std::string_view close = Closing(group.Close);
        if (written == 0) {
            token.Inner = inner;
            token.InnerInText = true;
        } else {
            token.Text.assign(inner);
        }
        // An argument drops the round, square or curly brackets around it.
        if (argumentMode == 1 && IsDroppedOpening(open) && IsDroppedClosing(close)) {
            token.Kind = CMlAsciiMathToken::kArgument;
            pos = inText(group.End);
            token.Begin = start;
            token.End = pos;
            token.Source.assign(inner);
            return true;
        }
        token.Kind = CMlAsciiMathToken::kBracketGroup;
        token.Open = open;
        token.Close = close;
        return finish(group.End);
    }
    // Named character, symbol or keyword, the longest first; on equal lengths in this order. A font prefix
    // longer than all of them is read below.
    const NamesAt names = written == 0 ? atP : NamesAt(view);
    const Keyword* keyword = names.Word;
    const NamedCharacter* named = names.Named;
    const size_t prefix = names.Prefix;
    const std::string& name = names.SymbolName;
    const int32_t id = names.SymbolId;
    const size_t symbolLength = names.SymbolLength();
    const size_t namedLength = names.NamedLength();
    const size_t keywordLength = names.KeywordLength();
    if (id >= 0 && symbolLength >= namedLength && symbolLength >= keywordLength && symbolLength >= prefix) {
        if (name == "<" || name == ">") {
            // The signs "<" and ">" are the characters the window types and the other readers paste.
            token.Kind = CMlAsciiMathToken::kCharacters;
            token.Text = name;
            return finish(name.size());
        }
        token.Kind = CMlAsciiMathToken::kSymbol;
        token.SymbolId = id;
        token.Text = name;
        return finish(name.size());
    }
    if (named != nullptr && namedLength >= keywordLength && namedLength >= prefix) {
        if (named->Elements || named->Text.empty()) {
            token.Kind = named->Text.empty() ? CMlAsciiMathToken::kEmpty : CMlAsciiMathToken::kStyledGroup;
            token.Text.assign(named->Text);
            return finish(namedLength);
        }
        // The symbol the character is, where there is one; else the characters.
        size_t at = 0;
        const uint32_t code = NextTextCharacter(named->Text, at);
        const int32_t symbol = at == named->Text.size() && code >= 0x80 ? MlFindSymbolByUnicode(code) : -1;
        token.Kind = symbol >= 0 ? CMlAsciiMathToken::kSymbol : CMlAsciiMathToken::kCharacters;
        token.SymbolId = symbol;
        token.Text.assign(symbol >= 0 ? named->Name : named->Text);
        return finish(namedLength);
    }
    // Keyword with its arguments.
    if (keyword != nullptr && keywordLength >= prefix) {
        token.Kind = keyword->Kind;
        token.Text.assign(keyword->Name);
        size_t at = inText(keyword->Name.size());
        // The text command's argument in brackets is its text up to the first closing bracket of its kind, as
        // AsciiMath reads it: text(") is a quote, text(a(b) the text a(b.
        // Quoted text after it is text of its own: the command's argument is empty, as AsciiMath reads it.
        if (size_t open = at; token.Kind == CMlAsciiMathToken::kText && keyword->Arguments == 1 &&
                              (MlSkipBlanks(text, open), open < text.size() && text[open] == '"')) {
            token.Arguments.emplace_back();
            pos = at;
            return place();
        }
        if (size_t open = at; token.Kind == CMlAsciiMathToken::kText && keyword->Arguments == 1 &&
                              (MlSkipBlanks(text, open), MlAsciiMathTextEnd(text, open) != open)) {
            const size_t end = MlAsciiMathTextEnd(text, open);
            const char closing = text[open] == '(' ? ')' : text[open] == '[' ? ']' : '}';
            const size_t contentEnd = end - 1 > open && text[end - 1] == closing ? end - 1 : end;
            token.Arguments.emplace_back(text.substr(open + 1, contentEnd - open - 1));
            pos = end;
            return place();
        }
        for (int32_t n = 0; n < keyword->Arguments; ++n) {
            const DepthGuard guard(depth_);
            if (!guard.Entered()) {
                return false;
            }
            CMlAsciiMathToken argument;
            argument.Style = token.Style;
            const size_t argumentBegin = at;
            if ((at >= text.size() || static_cast<unsigned char>(text[at]) <= 0x20) && !lookingOnly_ &&
                OnlyBlanksFrom(text, at)) [[unlikely]] {
                // An argument missing at the end of the text is empty, as MathJax reads it.
                token.Arguments.emplace_back();
                token.MissingArgument = true;
                continue;
            }
            if (ReadNegatedArgument(text, at, keyword->Name, argument)) {
                // The minus sign with what follows it, brackets kept.
            } else if (!GetNextElement(text, at, argument, 1)) {
                return false;
            } else if (IsScriptSign(argument.Kind) && IsScriptSign(token.Kind)) [[unlikely]] {
                // A script sign where a script's argument stands is that sign, as MathJax reads it: x_^2 is x with
                // the subscript "^", followed by 2.
                size_t sign = argumentBegin;
                MlSkipBlanks(text, sign);
                at = sign + 1;
                argument.Source.assign(text.substr(argumentBegin, at - argumentBegin));
            }
            // A denominator takes the scripts after it (a/b^2 is a over b squared), its brackets then kept.
            if (token.Kind == CMlAsciiMathToken::kFraction && keyword->Arguments == 1 &&
                TakeScripts(text, at, token.Style)) {
                argument.Source.assign(text.substr(argumentBegin, at - argumentBegin));
            }
            token.Arguments.push_back(std::move(argument.Source));
        }
        // "frac" gives its numerator first; a fraction token keeps [denominator, numerator].
        if (token.Kind == CMlAsciiMathToken::kFraction && token.Arguments.size() == 2) {
            std::swap(token.Arguments[0], token.Arguments[1]);
        }
        pos = at;
        return place();
    }
    size_t q = 0;
    // Quoted text; a quoted sign or letter of mathematics that AsciiMath cannot hold bare is that sign or letter,
    // in the style of where it stands.
    const CMlAttribute entry = token.Style;
    if (std::string quoted; ReadQuotedText(view, q, token.Style, quoted)) {
        token.Kind = CMlAsciiMathToken::kCharacters;
        if (int32_t symbol = -1; IsQuotedMathSign(quoted, symbol)) {
            token.Style = entry;
            if (symbol >= 0) {
                token.Kind = CMlAsciiMathToken::kSymbol;
                token.SymbolId = symbol;
            }
        }
        token.Text = std::move(quoted);
        return finish(q);
    }
    // Font prefix with its argument. An argument in brackets is read as elements in the prefix's style, its
    // brackets dropped when they are round, square or curly (bb(x_1) is a bold x with its subscript).
    if (ReadFontPrefix(view, q, token.Style)) {
        MlSkipBlanks(view, q);
        if (Group group; FindGroup(view, q, group)) {
            const std::string_view open = Opening(group.Open);
            const std::string_view close = Closing(group.Close);
            const bool dropped = IsDroppedOpening(open) && IsDroppedClosing(close);
            token.Kind = CMlAsciiMathToken::kStyledGroup;
            token.Text.assign(dropped ? view.substr(group.InnerBegin, group.InnerEnd - group.InnerBegin)
                                      : view.substr(q, group.End - q));
            return finish(group.End);
        }
        // Any other argument but quoted text and a bracket that does not close is the next token (bb alpha is a
        // bold alpha, cc != a script sign).
        if (q < view.size() && view[q] != '"' && MatchOpening(view, q) < 0) {
            // A lone letter (before a blank or the end) is no name: the quick way for bbbC, the alias of CC.
            const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
            if (letter(view[q]) && (q + 1 == view.size() || view[q + 1] == ' ')) {
                token.Kind = CMlAsciiMathToken::kCharacters;
                token.Text.assign(1, view[q]);
                return finish(q + 1);
            }
            const DepthGuard guard(depth_);
            if (!guard.Entered()) {
                return false;
            }
            CMlAsciiMathToken argument;
            argument.Style = token.Style;
            size_t end = q;
            if (!GetNextElement(view, end, argument, 0)) {
                return false;
            }
            // Characters take the prefix's style themselves; anything else is read as elements in it.
            if (argument.Kind == CMlAsciiMathToken::kCharacters) {
                token.Kind = CMlAsciiMathToken::kCharacters;
                token.Text = std::move(argument.Text);
            } else {
                token.Kind = CMlAsciiMathToken::kStyledGroup;
                token.Text.assign(view.substr(q, end - q));
            }
            return finish(end);
        }
        std::string argument;
        const bool quoted = q < view.size() && view[q] == '"' && view.find('"', q + 1) != std::string_view::npos;
        if (!GetAttributeModifee(view, q, token.Style, argument)) {
            return false;
        }
        if (!argument.empty()) {
            token.Kind = CMlAsciiMathToken::kCharacters;
            token.Text = std::move(argument);
            token.QuotedRun = quoted;
            return finish(q);
        }
        MlSkipBlanks(view, q);
        if (q >= view.size()) {
            // Nothing follows the prefix.
            MlReportError(MlErrNotAsciiMath, kGetAttributeModifee);
            return false;
        }
    }
    token.Kind = CMlAsciiMathToken::kCharacters;
    const auto c = static_cast<unsigned char>(view[q]);
    auto isDigit = [](char d) { return d >= '0' && d <= '9'; };
    if (isDigit(static_cast<char>(c))) {
        // A number is one token: its digits, and a decimal point between digits with the digits after it.
        size_t end = q + 1;
        auto digits = [&] {
            while (end < view.size() && isDigit(view[end])) {
                ++end;
            }
        };
        digits();
        if (end + 1 < view.size() && view[end] == '.' && isDigit(view[end + 1])) {
            ++end;
            digits();
        }
        token.Text.assign(view.substr(q, end - q));
        return finish(end);
    }
    if (c >= 33 && c <= 126) {
        token.Text.assign(1, static_cast<char>(c));
        return finish(q + 1);
    }
    size_t end = q;
    if (c >= 0x80) {
        NextTextCharacter(view, end);  // one character of another script
    }
    while (c < 0x80 && end < view.size() && view[end] != ' ') {
        ++end;
    }
    token.Text.assign(view.substr(q, end - q));
    return finish(end);
}

bool CMlAsciiMath::ReadNegatedArgument(std::string_view text, size_t& pos, std::string_view keyword,
                                       CMlAsciiMathToken& argument) {
    // After "^", "_" and "/" a minus sign that no blank follows is the sign of what follows it: x^-1 is x to the
    // power -1, a/-b a over -b. A sign before "^", "_", "/", "|" or "," stands alone.
    if (keyword != "^" && keyword != "_" && keyword != "/") {
        return false;
    }
    size_t minus = pos;
    MlSkipBlanks(text, minus);
    if (minus + 1 >= text.size() || text[minus] != '-' || MlAsciiMathNameLength(text.substr(minus)) != 0) {
        return false;
    }
    const char after = text[minus + 1];
    if (after == ' ' || after == '^' || after == '_' || after == '/' || after == '|' || after == ',' ||
        (MatchClosing(text, minus + 1) >= 0 && MatchOpening(text, minus + 1) < 0)) {
        return false;
    }
    const KeptErrorRecord kept;
    const DepthGuard guard(depth_);
    if (!guard.Entered()) {
        return false;
    }
    size_t end = minus + 1;
    CMlAsciiMathToken operand;
    operand.Style = argument.Style;
    if (!GetNextElement(text, end, operand, 1) || operand.Kind == CMlAsciiMathToken::kSubscript ||
        operand.Kind == CMlAsciiMathToken::kSuperscript) {
        return false;
    }
    argument.Source.assign(text.substr(minus, end - minus));
    pos = end;
    return true;
}

bool CMlAsciiMath::TakeScripts(std::string_view text, size_t& pos, const CMlAttribute& style) {
    const KeptErrorRecord kept;
    size_t at = pos;
    int32_t last = -1;
    for (int32_t n = 0; n < 2; ++n) {
        size_t q = at;
        MlSkipBlanks(text, q);
        if (q >= text.size() || (text[q] != '_' && text[q] != '^')) {
            break;
        }
        CMlAsciiMathToken script;
        script.Style = style;
        size_t next = at;
        if (!GetNextElement(text, next, script, 1) ||
            (script.Kind != CMlAsciiMathToken::kSubscript && script.Kind != CMlAsciiMathToken::kSuperscript) ||
            (n == 1 && !(last == CMlAsciiMathToken::kSubscript && script.Kind == CMlAsciiMathToken::kSuperscript))) {
            break;
        }
        last = script.Kind;
        at = next;
        if (script.Kind == CMlAsciiMathToken::kSuperscript) {
            break;
        }
    }
    if (at == pos) {
        return false;
    }
    pos = at;
    return true;
}

bool CMlAsciiMath::ReadQuotedText(std::string_view text, size_t& pos, CMlAttribute& style, std::string& out) {
    if (pos >= text.size() || text[pos] != '"') {
        return false;
    }
    const size_t close = text.find('"', pos + 1);
    if (close == std::string_view::npos) {
        return false;
    }
    out.assign(text.substr(pos + 1, close - pos - 1));
    style.StyleFlags = 0;
    style.StyleIndex = kMlTextStyleId;
    style.Set = 1;
    pos = close + 1;
    return true;
}

bool CMlAsciiMath::ReadFontPrefix(std::string_view text, size_t& pos, CMlAttribute& style) {
    return MlApplyStyleWord(text, pos, FontPrefixes(), style);
}

bool CMlAsciiMath::GetAttributeModifee(std::string_view text, size_t& pos, CMlAttribute& style, std::string& out) {
    out.clear();
    MlSkipBlanks(text, pos);
    if (pos >= text.size()) {
        MlReportError(MlErrNotAsciiMath, kGetAttributeModifee);
        return false;
    }
    if (Group group; FindGroup(text, pos, group)) {
        out.assign(text.substr(group.InnerBegin, group.InnerEnd - group.InnerBegin));
        pos = group.End;
        return true;
    }
    if (text[pos] == '"') {
        const size_t close = text.find('"', pos + 1);
        if (close != std::string_view::npos) {
            out.assign(text.substr(pos + 1, close - pos - 1));
            pos = close + 1;
            // Quoted text is upright: the prefix's style without the italic bit.
            style.StyleFlags = style.StyleFlags == -1 ? 0 : (style.StyleFlags & ~4);
            return true;
        }
    }
    if (MatchOpening(text, pos) >= 0) {
        // A group not closed before the end of the text: the prefix has no argument.
        pos = text.size();
        MlReportError(MlErrNotAsciiMath, kGetAttributeModifee);
        return false;
    }
    out.assign(1, text[pos]);
    ++pos;
    return true;
}

bool CMlAsciiMath::ReadMatrixText(std::string_view text, CMlAsciiMathToken& token, char open, char close) {
    token.Arguments.clear();
    size_t i = 0;
    MlSkipBlanks(text, i);
    int64_t rows = 0;
    int64_t columns = -1;
    auto fail = [&token]() {
        token.Arguments.clear();
        return false;
    };
    if (i >= text.size()) {
        return fail();
    }
    while (true) {
        if (i >= text.size() || text[i] != open) {
            return fail();
        }
        ++i;
        int64_t depth = 0;
        int64_t cells = 0;
        size_t cellBegin = i;
        while (true) {
            if (i >= text.size()) {
                return fail();
            }
            const char c = text[i];
            // Quoted text, the text command's argument and brackets of every kind (the invisible "{:" ":}" among
            // them) hold their commas.
            if (const size_t textEnd = MlAsciiMathTextEnd(text, i); textEnd != i) {
                i = textEnd;
                continue;
            }
            if (c == close && depth == 0) {
                break;
            }
            // Brackets of every kind by their texts, so that "{:" pairs with ":|" too; a bar alone pairs with
            // nothing.
            const int32_t closing = depth > 0 ? MatchClosing(text, i) : -1;
            const int32_t opening = MatchOpening(text, i);
            if (closing >= 0 && closing != Brackets().ClosingBar &&
                (opening < 0 || Closing(closing).size() >= Opening(opening).size())) {
                --depth;
                i += Closing(closing).size();
                continue;
            }
            if (opening >= 0 && opening != Brackets().OpeningBar) {
                ++depth;
                i += Opening(opening).size();
                continue;
            }
            if (c == open) {
                ++depth;
            } else if (c == close && depth > 0) {
                --depth;
            } else if (c == ',' && depth == 0) {
                token.Arguments.emplace_back(text.substr(cellBegin, i - cellBegin));
                ++cells;
                cellBegin = i + 1;
            }
            ++i;
        }
        token.Arguments.emplace_back(text.substr(cellBegin, i - cellBegin));
        ++cells;
        ++i;
        if (columns < 0) {
            columns = cells;
        } else if (cells != columns) {
            return fail();
        }
        ++rows;
        if (i == text.size()) {
            break;
        }
        MlSkipBlanks(text, i);
        if (i >= text.size() || text[i] != ',') {
            return fail();
        }
        ++i;
        MlSkipBlanks(text, i);
    }
    // One cell in brackets is a group, not a matrix.
    if (rows == 1 && columns == 1) {
        return fail();
    }
    token.Kind = CMlAsciiMathToken::kMatrix;
    token.Begin = 0;
    token.End = text.size();
    token.Rows = rows;
    token.Columns = columns;
    return true;
}
