#include "app/name_format.h"

#include <vector>

namespace {

// A run of the text being expanded: either still the format's own (searched for macros) or put in by a macro.
struct Piece {
    std::string text;
    bool fromFormat;
};

std::string Padded(int64_t value, size_t digits) {
    std::string text = std::to_string(value < 0 ? -value : value);
    if (text.size() < digits) {
        text.insert(0, digits - text.size(), '0');
    }
    return value < 0 ? "-" + text : text;
}

// The value of a name, date or time macro; false when the text is none of them.
bool MacroValue(std::string_view macro, std::string_view documentName, const LocalTime& now, std::string& value) {
    struct Field {
        const char* plain;
        const char* twoDigits;
        int number;
    };
    const Field fields[] = {{"{M}", "{M2}", now.month},  {"{D}", "{D2}", now.day},     {"{H}", "{H2}", now.hour},
                            {"{m}", "{m2}", now.minute}, {"{S}", "{S2}", now.second}};
    if (macro == "{DOCNAME}") {
        value = std::string(documentName);
        return true;
    }
    if (macro == "{Y}") {
        value = std::to_string(now.year);
        return true;
    }
    if (macro == "{Y2}") {
        value = Padded(now.year < 2000 ? 0 : now.year - 2000, 2);
        return true;
    }
    for (const Field& field : fields) {
        if (macro == field.plain) {
            value = std::to_string(field.number);
            return true;
        }
        if (macro == field.twoDigits) {
            value = Padded(field.number, 2);
            return true;
        }
    }
    return false;
}

// Where the first "{#" of the format's own text stands: the piece and the offset; false when there is none.
bool FindInFormat(const std::vector<Piece>& pieces, std::string_view what, size_t& piece, size_t& at) {
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (!pieces[i].fromFormat) {
            continue;
        }
        const size_t found = pieces[i].text.find(what);
        if (found != std::string::npos) {
            piece = i;
            at = found;
            return true;
        }
    }
    return false;
}

// The count n of a "{#n}" counter macro at `at`, 0 when the text there is not one.
int CounterDigits(std::string_view text, size_t at) {
    if (at + 3 < text.size() && text[at + 2] >= '1' && text[at + 2] <= '9' && text[at + 3] == '}') {
        return text[at + 2] - '0';
    }
    return 0;
}

}  // namespace

int32_t NormalizeNameCounter(int32_t stored) { return stored >= 1 && stored < kNameCounterLimit ? stored : 1; }

std::string DocumentNameOfTitle(std::string_view title) {
    const size_t dot = title.rfind('.');
    return std::string(dot == std::string_view::npos ? title : title.substr(0, dot));
}

std::string ExpandNameFormat(std::string_view format, std::string_view documentName, int32_t nextValue,
                             const LocalTime& now) {
    // Name, date and time. Macros hold no braces inside, so no two occurrences overlap and one pass from the left
    // replaces each of them exactly once, whatever order they are searched in.
    std::vector<Piece> pieces;
    std::string literal;
    size_t pos = 0;
    while (pos < format.size()) {
        const size_t close = format[pos] == '{' ? format.find('}', pos) : std::string_view::npos;
        std::string value;
        if (close != std::string_view::npos &&
            MacroValue(format.substr(pos, close - pos + 1), documentName, now, value)) {
            pieces.push_back({std::move(literal), true});
            literal.clear();
            pieces.push_back({std::move(value), false});
            pos = close + 1;
            continue;
        }
        literal.push_back(format[pos]);
        ++pos;
    }
    pieces.push_back({std::move(literal), true});

    // The running number, one macro at a time from the first.
    for (;;) {
        size_t piece = 0;
        size_t at = 0;
        if (FindInFormat(pieces, "{#}", piece, at)) {
            pieces[piece].text.replace(at, 3, "{#1}");
        }
        if (!FindInFormat(pieces, "{#", piece, at)) {
            break;
        }
        const int digits = CounterDigits(pieces[piece].text, at);
        if (digits == 0) {
            break;
        }
        std::string before = pieces[piece].text.substr(0, at);
        std::string after = pieces[piece].text.substr(at + 4);
        pieces[piece].text = std::move(before);
        pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(piece) + 1,
                      {{Padded(nextValue, static_cast<size_t>(digits)), false}, {std::move(after), true}});
    }

    std::string out;
    for (const Piece& p : pieces) {
        out += p.text;
    }
    return out;
}

NamingChoice CheckNumberMacro(bool userDefinedFormat, std::string_view format, int32_t nextValue) {
    NamingChoice choice;
    choice.useDefaultFormat = !userDefinedFormat;
    choice.format = std::string(format);
    int64_t next = nextValue;
    if (userDefinedFormat) {
        const size_t first = format.find("{#");
        if (format.find("{#}") != std::string_view::npos ||
            (first != std::string_view::npos && CounterDigits(format, first) != 0)) {
            ++next;
        }
    }
    choice.nextValue = next >= kNameCounterLimit ? 1 : static_cast<int32_t>(next);
    return choice;
}
