#include "convert/tree/ml_asciimath_names.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <vector>

#include "convert/tree/ml_error.h"
#include "convert/tree/ml_vocab_unicode.h"

namespace {

using AsciiMathName = MlAsciiMathNameRow;

// The readings of the list's fifth column.
constexpr MlAsciiMathReading Keyword(int8_t arguments, int8_t tokenKind, int8_t code = -1) {
    return {MlAsciiMathToken::Keyword, arguments, tokenKind, -1, -1, code};
}
constexpr MlAsciiMathReading Prefix(int8_t styleFlags, int8_t styleIndex) {
    return {MlAsciiMathToken::FontPrefix, 0, 0, styleFlags, styleIndex};
}
constexpr MlAsciiMathReading Opens(int8_t fence) { return {MlAsciiMathToken::Opening, 0, 0, -1, -1, fence}; }
constexpr MlAsciiMathReading Closes(int8_t fence) { return {MlAsciiMathToken::Closing, 0, 0, -1, -1, fence}; }
constexpr MlAsciiMathReading Bar(int8_t fence) { return {MlAsciiMathToken::Bar, 0, 0, -1, -1, fence}; }

constexpr AsciiMathName kNames[] = {
#include "convert/tree/data/asciimath_names.inc"
};

uint32_t SoleCodePoint(std::string_view text);
uint32_t AsciiMathForm(uint32_t code);

// The code point a name's text reads as: AsciiMath's three dots ("..." and "ldots") are the ellipsis; 0 for a text
// of several characters.
uint32_t CodeOfReading(std::string_view reads) { return reads == "..." ? 0x2026 : SoleCodePoint(reads); }

// The code point a name of characters reads as; 0 for a name of anything else or of several characters.
uint32_t CodeOfName(const AsciiMathName& name) { return name.Kind != 0 ? 0 : CodeOfReading(name.Reads); }

// The names by their first byte for the searches, the longest name's length, every pair of characters that stand
// side by side in a name, and the first name (in AsciiMath's own order) of each character, sorted by code point.
struct NameIndex {
    size_t Longest = 0;
    std::bitset<128 * 128> Pairs;
    std::vector<std::pair<uint32_t, const AsciiMathName*>> ByCode;
    // The names by their first byte, the longest first (of one name, the first in AsciiMath's order first).
    std::array<std::vector<const AsciiMathName*>, 256> ByFirst;

    [[gnu::noinline]] NameIndex() {
        for (const AsciiMathName& name : kNames) {
            if (name.Kind == kMlAsciiMathReaderOnly) {
                continue;
            }
            ByFirst[static_cast<unsigned char>(name.Name[0])].push_back(&name);
            Longest = std::max(Longest, name.Name.size());
            for (size_t i = 0; i + 1 < name.Name.size(); ++i) {
                const auto a = static_cast<unsigned char>(name.Name[i]);
                const auto b = static_cast<unsigned char>(name.Name[i + 1]);
                if (a < 128 && b < 128) {
                    Pairs.set(a * 128 + b);
                }
            }
        }
        for (const AsciiMathName& name : kNames) {
            if (const uint32_t code = CodeOfName(name); code != 0) {
                ByCode.emplace_back(code, &name);
            }
        }
        // The longest first; stable: of two entries with one name, the first in AsciiMath's own order comes first.
        for (std::vector<const AsciiMathName*>& names : ByFirst) {
            std::stable_sort(names.begin(), names.end(), [](const AsciiMathName* a, const AsciiMathName* b) {
                return a->Name.size() > b->Name.size();
            });
        }
        // Stable: the first name of a character in AsciiMath's order is its name.
        std::stable_sort(ByCode.begin(), ByCode.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }
};

const NameIndex& Index() {
    static const NameIndex index;
    return index;
}

const AsciiMathName* FindName(std::string_view text) {
    if (text.empty()) {
        return nullptr;
    }
    // The longest first: the names of the text's length follow the longer ones.
    const std::vector<const AsciiMathName*>& names = Index().ByFirst[static_cast<unsigned char>(text[0])];
    if (text.size() == 1) {
        // The names of one character stand last: the first of them is the name.
        auto it = names.end();
        while (it != names.begin() && (*(it - 1))->Name.size() == 1) {
            --it;
        }
        return it != names.end() ? *it : nullptr;
    }
    for (auto it = std::partition_point(names.begin(), names.end(),
                                        [&text](const AsciiMathName* name) { return name->Name.size() > text.size(); });
         it != names.end() && (*it)->Name.size() == text.size(); ++it) {
        if ((*it)->Name == text) {
            return *it;
        }
    }
    return nullptr;
}

// AsciiMath's first name of the character the code is drawn as; null when it has none.
const AsciiMathName* NameOfCode(uint32_t code) {
    const auto& byCode = Index().ByCode;
    const uint32_t form = AsciiMathForm(code);
    const auto it = std::lower_bound(byCode.begin(), byCode.end(), form,
                                     [](const auto& entry, uint32_t c) { return entry.first < c; });
    return it != byCode.end() && it->first == form ? it->second : nullptr;
}

// The one code point a UTF-8 text holds, or 0.
uint32_t SoleCodePoint(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    const auto lead = static_cast<unsigned char>(text[0]);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || text.size() != length) {
        return 0;
    }
    if (length == 1) {
        return lead;
    }
    uint32_t code = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    }
    return code;
}

// The code point the list names for the code: the angle brackets AsciiMath draws as its older pair are named
// as the mathematical pair the program holds.
uint32_t AsciiMathForm(uint32_t code) {
    switch (code) {
        case 0x2329:
        case 0x3008: return 0x27E8;
        case 0x232A:
        case 0x3009: return 0x27E9;
        default: return code;
    }
}

// Whether a name of characters reads as the code.
bool NameReadsAs(const AsciiMathName& name, uint32_t code) {
    if (name.Kind != 0) {
        return false;
    }
    if (name.Reads == "...") {
        return code == 0x2026;
    }
    return code != 0 && CodeOfName(name) == AsciiMathForm(code);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool MlIsAsciiLetterByte(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::span<const MlAsciiMathNameRow> MlAsciiMathNames() { return kNames; }

const MlAsciiMathReading* MlAsciiMathReadingOf(std::string_view name) {
    // The names that are more than a character, sorted; of one name the first in the list's order.
    static const std::vector<const AsciiMathName*> kRead = [] {
        std::vector<const AsciiMathName*> rows;
        for (const AsciiMathName& row : kNames) {
            if (row.Reading.Token != MlAsciiMathToken::Character) {
                rows.push_back(&row);
            }
        }
        std::stable_sort(rows.begin(), rows.end(),
                         [](const AsciiMathName* a, const AsciiMathName* b) { return a->Name < b->Name; });
        return rows;
    }();
    const auto it = std::lower_bound(kRead.begin(), kRead.end(), name,
                                     [](const AsciiMathName* row, std::string_view n) { return row->Name < n; });
    return it != kRead.end() && (*it)->Name == name ? &(*it)->Reading : nullptr;
}

size_t MlAsciiMathNameLength(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    for (const AsciiMathName* name : Index().ByFirst[static_cast<unsigned char>(text[0])]) {
        if (text.starts_with(name->Name)) {
            return name->Name.size();
        }
    }
    return 0;
}

bool MlAsciiMathReadsAsLetters(std::string_view letters) {
    // A name of two letters or more cannot begin at the last letter.
    for (size_t i = 0; i + 1 < letters.size(); ++i) {
        if (MlAsciiMathNameLength(letters.substr(i)) > 1) {
            return false;
        }
    }
    return true;
}

bool MlAsciiMathNameReads(std::string_view text, std::string_view& reads, bool& character) {
    const AsciiMathName* name = FindName(text);
    if (name == nullptr) {
        return false;
    }
    reads = name->Reads;
    character = name->Kind == 0 || name->Kind == 3;
    return true;
}

uint32_t MlAsciiMathNameCharacter(std::string_view name) {
    const AsciiMathName* row = FindName(name);
    return row != nullptr && (row->Kind == 0 || row->Kind == 3) ? CodeOfReading(row->Reads) : 0;
}

bool MlIsAsciiMathFunctionWord(std::string_view word) {
    const AsciiMathName* name = FindName(word);
    return name != nullptr && (name->Kind == 2 || name->Kind == 4);
}

const std::vector<std::string_view>& MlAsciiMathFunctionWords() {
    static const std::vector<std::string_view> words = [] {
        std::vector<std::string_view> made;
        for (const AsciiMathName& name : kNames) {
            if ((name.Kind == 2 || name.Kind == 4) && name.Name.size() > 1) {
                made.push_back(name.Name);
            }
        }
        return made;
    }();
    return words;
}

bool MlAsciiMathWordTakesArgument(std::string_view word) {
    const AsciiMathName* name = FindName(word);
    return name != nullptr && name->Kind == 2;
}

namespace {

// A character beyond the first 65,536, which MathJax's AsciiMath input reads as two halves of nothing when it
// stands bare: quoted text, which it reads whole (a letter of the mathematical alphabets as the letter of its
// alphabet), and which the editor's reader reads as that character.
std::string AstralCharacterText(uint32_t code) { return "\"" + MlCodePointUtf8(code) + "\""; }

}  // namespace

std::string MlAsciiMathCharacterText(uint32_t code, std::string_view preferred) {
    // A bar alone reads as a bar: as the bar between two parts, or with a second bar as the bars around a group.
    if (code == '|') {
        return "|";
    }
    if (!preferred.empty() && preferred != "?") {
        if (const AsciiMathName* name = FindName(preferred); name != nullptr) {
            if (NameReadsAs(*name, code)) {
                return std::string(preferred);
            }
        } else {
            // Not a name: one character reads as itself (the minus sign and the primes as AsciiMath writes them).
            const uint32_t sole = SoleCodePoint(preferred);
            if ((sole != 0 && sole == code) || (preferred == "-" && code == 0x2212) ||
                (preferred == "'" && code == 0x2032) || (preferred == "''" && code == 0x2033) ||
                (preferred == "'''" && code == 0x2034)) {
                return std::string(preferred);
            }
        }
    }
    switch (code) {
        case '*': return "**";      // "*" is the multiplication dot
        case '/': return "//";      // "/" makes a fraction
        case '\\': return "backslash";  // "\" escapes the next character, a pasted "\\" is LaTeX's line break
        case '^':                   // "^" and "_" make scripts: alone in a group they are the signs
        case '_': return "{:" + std::string(1, static_cast<char>(code)) + ":}";
        case '"':                   // quotes open a text, "@" is the ring operator
        case '@': return "text(" + std::string(1, static_cast<char>(code)) + ")";
        default:
            // Any other ASCII sign reads as itself (the names "lt" and "gt" are not needed for "<" and ">").
            if (code >= 0x20 && code < 0x7F) {
                return std::string(1, static_cast<char>(code));
            }
            break;
    }
    if (const AsciiMathName* name = NameOfCode(code); name != nullptr) {
        // "epsi" is the short spelling of the well-known "epsilon", which follows it.
        return name->Name == "epsi" ? std::string("epsilon") : std::string(name->Name);
    }
    switch (code) {
        case 0x2212: return "-";
        case 0x2032: return "'";
        default: break;
    }
    if (code < 0x20 || !MlIsWritableCodePoint(code)) {
        return std::string();
    }
    if (code > 0xFFFF) {
        return AstralCharacterText(code);
    }
    return MlCodePointUtf8(code);
}

namespace {

constexpr struct {
    int32_t Code;
    uint32_t Character;
} kArrowFences[] = {{26, 0x2191}, {27, 0x2193}, {28, 0x2195}};

}  // namespace

int32_t MlAsciiMathArrowFenceCode(uint32_t character) {
    for (const auto& arrow : kArrowFences) {
        if (arrow.Character == character) {
            return arrow.Code;
        }
    }
    return -1;
}

uint32_t MlAsciiMathArrowFenceCharacter(int32_t code) {
    for (const auto& arrow : kArrowFences) {
        if (arrow.Code == code) {
            return arrow.Character;
        }
    }
    return 0;
}

void MlAppendAsciiMath(std::string& out, std::string_view piece) {
    const size_t at = out.size();
    out += piece;
    MlJoinAsciiMathAt(out, at);
}

namespace {

// Whether a name would begin before the joint and end after it.
[[gnu::noinline]] bool NameAcross(std::string_view out, size_t at) {
    const NameIndex& index = Index();
    const size_t first = at >= index.Longest ? at - index.Longest + 1 : 0;
    for (size_t start = at; start-- > first;) {
        if (start + MlAsciiMathNameLength(out.substr(start)) > at) {
            return true;
        }
    }
    return false;
}

}  // namespace

void MlJoinAsciiMathAt(std::string& out, size_t at, bool numbersApart) {
    if (at == 0 || at >= out.size()) {
        return;
    }
    const char before = out[at - 1];
    const char after = out[at];
    if (before == ' ' || after == ' ') {
        return;
    }
    // Two numbers side by side read as one.
    bool apart = numbersApart && (IsDigit(before) || before == '.') && (IsDigit(after) || after == '.');
    const auto a = static_cast<unsigned char>(before);
    const auto b = static_cast<unsigned char>(after);
    if (!apart && a < 128 && b < 128 && Index().Pairs[a * 128 + b]) {
        apart = NameAcross(out, at);
    }
    if (apart) {
        out.insert(at, 1, ' ');
    }
}

size_t MlAsciiMathTextEndAt(std::string_view text, size_t at) {
    if (at >= text.size()) {
        return at;
    }
    const char c = text[at];
    if (c == '"') {
        const size_t close = text.find('"', at + 1);
        return close == std::string_view::npos ? at : close + 1;
    }
    const char closing = c == '(' ? ')' : c == '[' ? ']' : c == '{' ? '}' : '\0';
    if (closing == '\0') {
        return at;
    }
    // The bracket opens the text command's argument where the command's name stands before it.
    size_t name = at;
    while (name > 0 && static_cast<unsigned char>(text[name - 1]) <= 0x20) {
        --name;
    }
    if (name < 4 || (text.compare(name - 4, 4, "text") != 0 && text.compare(name - 4, 4, "mbox") != 0)) {
        return at;
    }
    const size_t close = text.find(closing, at + 1);
    return close == std::string_view::npos ? text.size() : close + 1;
}

namespace {

// Walks the text's brackets outside quoted text and the text command's argument, calling visit(character, depth
// before it) for each character outside them; stops when visit returns false.
template <typename Visit>
void WalkBrackets(std::string_view text, Visit visit) {
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (const size_t end = MlAsciiMathTextEnd(text, i); end != i) {
            i = end - 1;
            continue;
        }
        const char c = text[i];
        if (c == '"') {
            continue;
        }
        if (!visit(c, depth)) {
            return;
        }
        if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if ((c == ')' || c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
}

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return std::string_view();
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

bool MlAsciiMathIsOneExpression(std::string_view text) {
    text = Trimmed(text);
    if (text.empty()) {
        return false;
    }
    if (text.front() == '"') {
        return MlAsciiMathTextEnd(text, 0) == text.size();
    }
    // The text command with its argument.
    if (text.starts_with("text") || text.starts_with("mbox")) {
        const size_t open = text.find_first_not_of(' ', 4);
        return open != std::string_view::npos && open > 0 && MlAsciiMathTextEnd(text, open) == text.size() &&
               MlAsciiMathTextEnd(text, open) != open;
    }
    if (text.front() == '(' || text.front() == '[' || text.front() == '{') {
        // One group: the first bracket closes at the end.
        int depth = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if (const size_t end = MlAsciiMathTextEnd(text, i); end != i) {
                i = end - 1;
                continue;
            }
            const char c = text[i];
            if (c == '(' || c == '[' || c == '{') {
                ++depth;
            } else if (c == ')' || c == ']' || c == '}') {
                if (--depth == 0) {
                    return i == text.size() - 1;
                }
            }
        }
        return false;
    }
    // A bar alone is no expression of its own: a later bar of the row closes the group it opens, a script after
    // it taking the whole group (and the script's sign standing bare at the group's start).
    if (text == "|") {
        return false;
    }
    if (MlAsciiMathNameLength(text) == text.size() || SoleCodePoint(text) != 0) {
        return true;
    }
    return std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(c) || c == '.'; });
}

bool MlAsciiMathHasOpenComma(std::string_view text) {
    // Most texts have no comma at all: the quick way out.
    if (text.find(',') == std::string_view::npos) {
        return false;
    }
    bool found = false;
    WalkBrackets(text, [&](char c, int depth) {
        found = c == ',' && depth == 0;
        return !found;
    });
    return found;
}

namespace {

// One level of brackets as AsciiMath's table rule sees it: the items between its commas, each one group of
// parentheses or brackets or anything else. AsciiMath reads a level that holds nothing but such groups between
// commas, one with commas of its own at least, as the rows of a table.
struct ListLevel {
    bool ListOfGroups = true;
    int Items = 0;            // items so far, each one group
    int ItemState = 0;        // the item under way: 0 nothing yet, -1 a group opened, 1 one group, 2 anything else
    int Commas = 0;           // commas of its own
    bool GroupHasCommas = false;

    void EndItem() {
        if (ItemState == 1) {
            ++Items;
        } else {
            ListOfGroups = false;
        }
        ItemState = 0;
    }
    void Comma() {
        ++Commas;
        EndItem();
    }
    void Other() { ItemState = 2; }
    // A group opens at this level: of parentheses or brackets, the item it begins may be one group.
    void Opens(char bracket) { ItemState = ItemState == 0 && (bracket == '(' || bracket == '[') ? -1 : 2; }
    // The group opened last closes, holding commas of its own or not.
    void Closed(const ListLevel& group) {
        if (ItemState == -1) {
            ItemState = 1;
            GroupHasCommas = GroupHasCommas || group.Commas > 0;
        } else {
            ItemState = 2;
        }
    }
    // At the level's end: whether AsciiMath reads it as rows.
    bool ReadsAsRows() {
        EndItem();
        return ListOfGroups && Items > 0 && Commas + 1 == Items && (Items > 1 || GroupHasCommas);
    }
};

// Walks the levels of the text's brackets ("(", "[", "{" and the invisible "{:"), quoted text and the text
// command's argument being one item. `closed(level, open, closer, parent)` is called as each group closes, with
// where its opening and closing brackets stand and the level around it (null at the top); returns the top level.
template <typename Closed>
ListLevel WalkListLevels(std::string_view text, Closed closed) {
    struct Open {
        ListLevel Level;
        bool Table;   // AsciiMath's invisible group
        size_t At;
    };
    ListLevel top;
    std::vector<Open> stack;
    const auto level = [&]() -> ListLevel& { return stack.empty() ? top : stack.back().Level; };
    for (size_t i = 0; i < text.size(); ++i) {
        if (const size_t end = MlAsciiMathTextEnd(text, i); end != i) {
            level().Other();
            i = end - 1;
            continue;
        }
        const char c = text[i];
        if (c == ' ') {
            continue;
        }
        if (c == '(' || c == '[' || c == '{') {
            const bool table = c == '{' && i + 1 < text.size() && text[i + 1] == ':';
            level().Opens(c);
            stack.push_back(Open{ListLevel{}, table, i});
            i += table ? 1 : 0;
            continue;
        }
        if ((c == ')' || c == ']' || c == '}') && !stack.empty()) {
            const size_t closer = c == '}' && i > 0 && text[i - 1] == ':' ? i - 1 : i;
            Open group = stack.back();
            stack.pop_back();
            closed(group.Level, group.Table, group.At, closer, stack.empty() ? nullptr : &stack.back());
            level().Closed(group.Level);
            continue;
        }
        if (c == ',') {
            level().Comma();
        } else {
            level().Other();
        }
    }
    return top;
}

}  // namespace

bool MlAsciiMathReadsAsRows(std::string_view text) {
    // Rows begin with a parenthesis or a bracket and end with one: most texts do not.
    text = Trimmed(text);
    if (text.size() < 2 || (text.front() != '(' && text.front() != '[') || (text.back() != ')' && text.back() != ']')) {
        return false;
    }
    return WalkListLevels(text, [](ListLevel&, bool, size_t, size_t, const void*) {}).ReadsAsRows();
}

std::string_view MlAsciiMathInvisibleClose(std::string_view content) {
    return MlAsciiMathReadsAsRows(content) ? "{::}:}" : ":}";
}

void MlAsciiMathKeepListsApart(std::string& text) {
    // A group that reads as rows holds a comma, and its first row opens right after its own opening bracket
    // (blanks aside; a group in the invisible brackets is a table, kept as it is): most texts have neither.
    if (text.find(',') == std::string::npos) {
        return;
    }
    // One pass over the text, each character beside the last one before it that is no blank.
    bool listLike = false;
    char before = ' ';
    for (size_t i = 0; i < text.size() && !listLike; ++i) {
        const char c = text[i];
        if (c == ' ') {
            continue;
        }
        listLike = (c == '(' || c == '[') && (before == '(' || before == '[' || before == '{');
        before = c;
    }
    if (!listLike) {
        return;
    }
    std::vector<std::pair<size_t, std::string_view>> insertions;
    WalkListLevels(text, [&](ListLevel& group, bool table, size_t open, size_t closer, const auto* parent) {
        // A group that reads as rows is kept the list it is by an empty group before its closing bracket. The
        // program's own tables, in the invisible brackets, are tables; the writers close every other invisible
        // group that holds rows so (MlAsciiMathInvisibleClose).
        // A row of a table takes the list in the invisible brackets with the empty group: a row that ends in
        // the empty group MathJax cannot read.
        if (table || !group.ReadsAsRows()) {
            return;
        }
        if (parent != nullptr && parent->Table) {
            insertions.emplace_back(closer, "{::}:}");
            insertions.emplace_back(open + 1, "{:");
        } else {
            insertions.emplace_back(closer, "{::}");
        }
    });
    std::stable_sort(insertions.begin(), insertions.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [at, inserted] : insertions) {
        text.insert(at, inserted);
    }
}

void MlAsciiMathNearestForm(const std::string& construct, const std::string& became) {
    MlReportWarning("For better output", construct + " is written " + became);
}

MlAsciiMathGroup MlAsciiMathNeedsArgumentGroup(std::string_view previous, std::string_view next) {
    // Most texts before neither begin nor end with a letter, blanks aside: the quick way out.
    size_t front = 0;
    while (front < previous.size() && previous[front] == ' ') {
        ++front;
    }
    size_t back = previous.size();
    while (back > front && previous[back - 1] == ' ') {
        --back;
    }
    if (front == back || (!MlIsAsciiLetterByte(previous[front]) && !MlIsAsciiLetterByte(previous[back - 1]))) {
        return MlAsciiMathGroup::None;
    }
    previous = previous.substr(front, back - front);
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    size_t letters = 0;
    while (letters < previous.size() && letter(previous[letters])) {
        ++letters;
    }
    // The word alone, or with its scripts; or a word that ends the text before (the body of a sum, "sum_a sin"),
    // which only the expression after it may be grouped for.
    std::string_view word = previous.substr(0, letters);
    const std::string_view rest = Trimmed(previous.substr(letters));
    bool whole = rest.empty() || rest.front() == '_' || rest.front() == '^';
    if (!whole || !MlAsciiMathWordTakesArgument(word)) {
        // A text of letters alone is its own last word, asked already.
        if (whole && letters == previous.size()) {
            return MlAsciiMathGroup::None;
        }
        size_t start = previous.size();
        while (start > 0 && letter(previous[start - 1])) {
            --start;
        }
        word = previous.substr(start);
        whole = start == 0;
    }
    if (!MlAsciiMathWordTakesArgument(word)) {
        return MlAsciiMathGroup::None;
    }
    // The text after is trimmed only for a word that takes an argument.
    next = Trimmed(next);
    if (next.empty()) {
        return MlAsciiMathGroup::None;
    }
    // A one-letter word ("f", "g") is a function only before an opening parenthesis; else AsciiMath reads the
    // letter.
    if (word.size() == 1 && next.front() != '(') {
        return MlAsciiMathGroup::None;
    }
    // AsciiMath takes no argument before these.
    if (next.front() == '^' || next.front() == '_' || next.front() == '/' || next.front() == '|' ||
        next.front() == ',') {
        return MlAsciiMathGroup::None;
    }
    // The depth of the brackets at the end of the text; a bracket closing one of an earlier text leaves it as it
    // is.
    int depth = 0;
    bool closesEarlier = false;
    WalkBrackets(next, [&](char c, int before) {
        closesEarlier = closesEarlier || ((c == ')' || c == ']' || c == '}') && before == 0);
        depth = before + ((c == '(' || c == '[' || c == '{') ? 1 : (c == ')' || c == ']' || c == '}') ? -1 : 0);
        return !closesEarlier;
    });
    if (closesEarlier) {
        return MlAsciiMathGroup::None;
    }
    // A group that a later text closes, where a script or a fraction sign may follow it: the word stands in the
    // invisible brackets, so that it takes no argument.
    if (depth > 0) {
        return whole ? MlAsciiMathGroup::Word : MlAsciiMathGroup::None;
    }
    return MlAsciiMathIsOneExpression(next) ? MlAsciiMathGroup::None : MlAsciiMathGroup::Next;
}
