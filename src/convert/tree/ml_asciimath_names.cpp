#include "convert/tree/ml_asciimath_names.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <vector>

#include "convert/tree/ml_error.h"
#include "convert/tree/ml_vocab_unicode.h"

namespace {

struct AsciiMathName {
    std::string_view Name;
    std::string_view Reads;  // the text the name reads as
    uint8_t Kind;            // 0 a character, 1 anything else, 2 a function word, 3 a bracket
};

constexpr AsciiMathName kNames[] = {
#include "convert/tree/data/asciimath_names.inc"
};

// The names sorted for the searches, the longest name's length and every pair of characters that stand side by
// side in a name.
struct NameIndex {
    std::vector<const AsciiMathName*> Sorted;
    size_t Longest = 0;
    std::bitset<128 * 128> Pairs;

    NameIndex() {
        for (const AsciiMathName& name : kNames) {
            Sorted.push_back(&name);
            Longest = std::max(Longest, name.Name.size());
            for (size_t i = 0; i + 1 < name.Name.size(); ++i) {
                const auto a = static_cast<unsigned char>(name.Name[i]);
                const auto b = static_cast<unsigned char>(name.Name[i + 1]);
                if (a < 128 && b < 128) {
                    Pairs.set(a * 128 + b);
                }
            }
        }
        // Stable: of two entries with one name, the first in AsciiMath's own order comes first.
        std::stable_sort(Sorted.begin(), Sorted.end(),
                         [](const AsciiMathName* a, const AsciiMathName* b) { return a->Name < b->Name; });
    }
};

const NameIndex& Index() {
    static const NameIndex index;
    return index;
}

const AsciiMathName* FindName(std::string_view text) {
    const std::vector<const AsciiMathName*>& sorted = Index().Sorted;
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), text,
                                     [](const AsciiMathName* name, std::string_view t) { return name->Name < t; });
    return it != sorted.end() && (*it)->Name == text ? *it : nullptr;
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

// The code point AsciiMath draws for the code: the angle brackets are its older pair, the ellipsis its three
// points.
uint32_t AsciiMathForm(uint32_t code) {
    switch (code) {
        case 0x27E8:
        case 0x3008: return 0x2329;
        case 0x27E9:
        case 0x3009: return 0x232A;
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
    return SoleCodePoint(name.Reads) == AsciiMathForm(code) && code != 0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

size_t MlAsciiMathNameLength(std::string_view text) {
    for (size_t length = std::min(Index().Longest, text.size()); length > 0; --length) {
        if (FindName(text.substr(0, length)) != nullptr) {
            return length;
        }
    }
    return 0;
}

bool MlAsciiMathReadsAsLetters(std::string_view letters) {
    for (size_t i = 0; i < letters.size(); ++i) {
        if (MlAsciiMathNameLength(letters.substr(i)) > 1) {
            return false;
        }
    }
    return true;
}

bool MlIsAsciiMathFunctionWord(std::string_view word) {
    const AsciiMathName* name = FindName(word);
    return name != nullptr && name->Kind == 2;
}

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
        case '\\': return "\\\\";  // "\" escapes the next character
        case '"':                   // quotes open a text, "^" and "_" make scripts, "@" is the ring operator
        case '^':
        case '_':
        case '@': return "text(" + std::string(1, static_cast<char>(code)) + ")";
        default:
            // Any other ASCII sign reads as itself (the names "lt" and "gt" are not needed for "<" and ">").
            if (code >= 0x20 && code < 0x7F) {
                return std::string(1, static_cast<char>(code));
            }
            break;
    }
    for (const AsciiMathName& name : kNames) {
        if (NameReadsAs(name, code)) {
            // "epsi" is the short spelling of the well-known "epsilon", which follows it.
            return name.Name == "epsi" ? std::string("epsilon") : std::string(name.Name);
        }
    }
    switch (code) {
        case 0x2212: return "-";
        case 0x2032: return "'";
        default: break;
    }
    if (code < 0x20 || !MlIsWritableCodePoint(code)) {
        return std::string();
    }
    return MlCodePointUtf8(code);
}

void MlAppendAsciiMath(std::string& out, std::string_view piece) {
    const size_t at = out.size();
    out += piece;
    MlJoinAsciiMathAt(out, at);
}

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
    const NameIndex& index = Index();
    if (!apart && a < 128 && b < 128 && index.Pairs.test(a * 128 + b)) {
        // A name that would begin before the joint and end after it.
        const size_t first = at >= index.Longest ? at - index.Longest + 1 : 0;
        for (size_t start = at; start-- > first && !apart;) {
            apart = start + MlAsciiMathNameLength(std::string_view(out).substr(start)) > at;
        }
    }
    if (apart) {
        out.insert(at, 1, ' ');
    }
}

namespace {

// Walks the text's brackets outside quoted text, calling visit(character, depth before it) for each character
// outside quoted text; stops when visit returns false.
template <typename Visit>
void WalkBrackets(std::string_view text, Visit visit) {
    int depth = 0;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (quoted) {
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
        return text.size() >= 2 && text.find('"', 1) == text.size() - 1;
    }
    if (text.front() == '(' || text.front() == '[' || text.front() == '{') {
        // One group: the first bracket closes at the end.
        int depth = 0;
        bool quoted = false;
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '"') {
                quoted = !quoted;
            } else if (!quoted && (c == '(' || c == '[' || c == '{')) {
                ++depth;
            } else if (!quoted && (c == ')' || c == ']' || c == '}')) {
                if (--depth == 0) {
                    return i == text.size() - 1;
                }
            }
        }
        return false;
    }
    if (MlAsciiMathNameLength(text) == text.size() || SoleCodePoint(text) != 0) {
        return true;
    }
    return std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(c) || c == '.'; });
}

bool MlAsciiMathHasOpenComma(std::string_view text) {
    bool found = false;
    WalkBrackets(text, [&](char c, int depth) {
        found = c == ',' && depth == 0;
        return !found;
    });
    return found;
}

void MlAsciiMathKeepListsApart(std::string& text) {
    struct Group {
        bool table;           // AsciiMath's invisible group, which holds the program's own tables
        bool listOfGroups = true;
        int items = 0;        // items so far, each one group
        int itemState = 0;    // the item under way: 0 nothing yet, 1 one group, 2 anything else
        int commas = 0;       // commas of its own
        char closing = 0;     // the closing bracket of the groups it holds, all alike
    };
    std::vector<Group> stack;
    std::vector<size_t> insertions;
    // What ends an item: one group of parentheses or brackets, or anything else.
    const auto endItem = [](Group& group) {
        if (group.itemState == 1) {
            ++group.items;
        } else {
            group.listOfGroups = false;
        }
        group.itemState = 0;
    };
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            quoted = !quoted;
        }
        if (quoted || c == '"' || c == ' ') {
            if (c == '"' && !stack.empty()) {
                stack.back().itemState = 2;
            }
            continue;
        }
        if (c == '(' || c == '[' || c == '{') {
            const bool table = c == '{' && i + 1 < text.size() && text[i + 1] == ':';
            if (!stack.empty()) {
                Group& parent = stack.back();
                parent.itemState = parent.itemState == 0 && (c == '(' || c == '[') ? -1 : 2;
            }
            stack.push_back(Group{table});
            i += table ? 1 : 0;
            continue;
        }
        if ((c == ')' || c == ']' || c == '}') && !stack.empty()) {
            const size_t closer = c == '}' && i > 0 && text[i - 1] == ':' ? i - 1 : i;
            Group group = stack.back();
            stack.pop_back();
            endItem(group);
            // A group that holds nothing but groups of parentheses (or brackets) between commas, one with commas
            // of its own at least, reads in AsciiMath as a table: an empty group before its closing bracket keeps
            // it a list.
            if (!group.table && group.listOfGroups && group.items > 0 && group.commas + 1 == group.items &&
                (group.items > 1 || group.closing == 'c')) {
                insertions.push_back(closer);
            }
            if (!stack.empty()) {
                Group& parent = stack.back();
                if (parent.itemState == -1) {
                    // The item is this group: of parentheses or brackets, as its opening was.
                    parent.itemState = 1;
                    if (group.commas > 0) {
                        parent.closing = 'c';  // one of the groups holds commas
                    }
                } else {
                    parent.itemState = 2;
                }
            }
            continue;
        }
        if (stack.empty()) {
            continue;
        }
        Group& group = stack.back();
        if (c == ',') {
            ++group.commas;
            endItem(group);
        } else {
            group.itemState = 2;
        }
    }
    for (auto it = insertions.rbegin(); it != insertions.rend(); ++it) {
        text.insert(*it, "{::}");
    }
}

void MlAsciiMathNearestForm(const std::string& construct, const std::string& became) {
    MlReportWarning("For better output", construct + " is written " + became);
}
