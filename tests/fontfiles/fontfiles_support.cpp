/*
 * Parses the tab-separated layout table into rows and derives from them the codes of a group and
 * the font files expected on disk. ReadLayoutTable fills a LayoutTable once; GroupCodes and Files
 * then work out their answers from its rows on each call and store nothing. The rest does not use
 * the table: a lookup of standard-encoding codes, a parser for source strings, and helpers that
 * quote and run shell commands.
 */
#include "fontfiles/fontfiles_support.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>

namespace qxfonttest {

namespace {

// Keeps empty pieces, so column positions hold: "a,,b" gives a, an empty string and b. Even an
// empty line gives one empty piece, so callers may read element 0 without a check.
std::vector<std::string> Split(const std::string& line, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : line) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

// For an optional trailing column: a short row gives an empty string here, where at() would throw.
std::string Field(const std::vector<std::string>& f, size_t i) { return i < f.size() ? f[i] : std::string(); }

}  // namespace

LayoutTable ReadLayoutTable(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot open " + path);
    }
    LayoutTable t;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const auto f = Split(line, '\t');
        // The first column picks the row kind; an unknown kind is skipped without an error.
        // Required columns go through at(), which throws when the row is too short.
        if (f[0] == "symbol") {
            SymbolRow r;
            r.id = std::stoi(f.at(1));
            r.name = f.at(2);
            r.slot = std::stoi(f.at(3));
            r.cls = std::stoi(f.at(4));
            r.code = static_cast<uint32_t>(std::stoul(f.at(5), nullptr, 16));
            r.source = f.at(6);
            r.transform = Field(f, 7);
            t.symbols.push_back(r);
        } else if (f[0] == "glyph") {
            t.glyphs.push_back({f.at(1), static_cast<uint32_t>(std::stoul(f.at(2), nullptr, 16)), f.at(3), f.at(4)});
        } else if (f[0] == "face") {
            t.faces.push_back({f.at(1), f.at(2), Split(f.at(3), ',')});
        } else if (f[0] == "slot") {
            // Assignment means a second row for the same slot replaces the first list instead of
            // extending it.
            t.slot_groups[std::stoi(f.at(1))] = Split(f.at(2), ',');
        } else if (f[0] == "group") {
            t.group_kind[f.at(1)] = f.at(2);
        }
    }
    return t;
}

std::map<uint32_t, std::string> LayoutTable::GroupCodes(const std::string& group) const {
    std::map<uint32_t, std::string> out;
    for (const auto& [slot, groups] : slot_groups) {
        bool holds = false;
        for (const auto& g : groups) {
            holds = holds || g == group;
        }
        if (!holds) {
            continue;
        }
        for (const auto& s : symbols) {
            if (s.slot == slot) {
                out[s.code] = s.source;
            }
        }
    }
    // Runs after the symbols, so a glyph row with a code already present replaces the symbol's
    // source.
    for (const auto& g : glyphs) {
        if (g.group == group) {
            out[g.code] = g.source;
        }
    }
    return out;
}

std::vector<FontFile> LayoutTable::Files() const {
    std::vector<FontFile> out;
    for (const auto& face : faces) {
        for (const auto& st : face.styles) {
            // Only the part before '<' names the style: "R<B" gives R. Without '<', find returns
            // npos and substr keeps the whole string.
            const std::string name_style = st.substr(0, st.find('<'));
            static const std::map<std::string, std::pair<std::string, std::string>> kStyle = {
                {"R", {"Regular", ""}},
                {"B", {"Bold", "-Bold"}},
                {"I", {"Italic", "-Italic"}},
                {"BI", {"Bold Italic", "-BoldItalic"}}};
            std::string ps;
            for (char c : face.family) {
                if (c != ' ') {
                    ps += c;
                }
            }
            ps += kStyle.at(name_style).second;
            out.push_back({face.family, kStyle.at(name_style).first, ps, face.group, FontDir() + "/" + ps + ".ttf"});
        }
    }
    return out;
}

std::optional<StdChar> StandardEncoding(uint32_t code) {
    static const char* const kAscii[] = {
        "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "quoteright", "parenleft",
        "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash", "zero", "one", "two", "three",
        "four", "five", "six", "seven", "eight", "nine", "colon", "semicolon", "less", "equal", "greater",
        "question", "at", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R",
        "S", "T", "U", "V", "W", "X", "Y", "Z", "bracketleft", "backslash", "bracketright", "asciicircum",
        "underscore", "quoteleft", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p",
        "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "braceleft", "bar", "braceright", "asciitilde"};
    if (code >= 0x20 && code <= 0x7E) {
        // Two ASCII positions hold curly quotes in this encoding: 0x27 is U+2019 and 0x60 is
        // U+2018. The other codes here equal their Unicode value.
        const uint32_t u = code == 0x27 ? 0x2019 : code == 0x60 ? 0x2018 : code;
        return StdChar{kAscii[code - 0x20], u};
    }
    static const std::map<uint32_t, StdChar> kHigh = {
        {0xA1, {"exclamdown", 0x00A1}},     {0xA2, {"cent", 0x00A2}},           {0xA3, {"sterling", 0x00A3}},
        {0xA4, {"fraction", 0x2044}},       {0xA5, {"yen", 0x00A5}},            {0xA6, {"florin", 0x0192}},
        {0xA7, {"section", 0x00A7}},        {0xA8, {"currency", 0x00A4}},       {0xA9, {"quotesingle", 0x0027}},
        {0xAA, {"quotedblleft", 0x201C}},   {0xAB, {"guillemotleft", 0x00AB}},  {0xAC, {"guilsinglleft", 0x2039}},
        {0xAD, {"guilsinglright", 0x203A}}, {0xAE, {"fi", 0xFB01}},             {0xAF, {"fl", 0xFB02}},
        {0xB1, {"endash", 0x2013}},         {0xB2, {"dagger", 0x2020}},         {0xB3, {"daggerdbl", 0x2021}},
        {0xB4, {"periodcentered", 0x00B7}}, {0xB6, {"paragraph", 0x00B6}},      {0xB7, {"bullet", 0x2022}},
        {0xB8, {"quotesinglbase", 0x201A}}, {0xB9, {"quotedblbase", 0x201E}},   {0xBA, {"quotedblright", 0x201D}},
        {0xBB, {"guillemotright", 0x00BB}}, {0xBC, {"ellipsis", 0x2026}},       {0xBD, {"perthousand", 0x2030}},
        {0xBF, {"questiondown", 0x00BF}},   {0xC1, {"grave", 0x0060}},          {0xC2, {"acute", 0x00B4}},
        {0xC3, {"circumflex", 0x02C6}},     {0xC4, {"tilde", 0x02DC}},          {0xC5, {"macron", 0x00AF}},
        {0xC6, {"breve", 0x02D8}},          {0xC7, {"dotaccent", 0x02D9}},      {0xC8, {"dieresis", 0x00A8}},
        {0xCA, {"ring", 0x02DA}},           {0xCB, {"cedilla", 0x00B8}},        {0xCD, {"hungarumlaut", 0x02DD}},
        {0xCE, {"ogonek", 0x02DB}},         {0xCF, {"caron", 0x02C7}},          {0xD0, {"emdash", 0x2014}},
        {0xE1, {"AE", 0x00C6}},             {0xE3, {"ordfeminine", 0x00AA}},    {0xE8, {"Lslash", 0x0141}},
        {0xE9, {"Oslash", 0x00D8}},         {0xEA, {"OE", 0x0152}},             {0xEB, {"ordmasculine", 0x00BA}},
        {0xF1, {"ae", 0x00E6}},             {0xF5, {"dotlessi", 0x0131}},       {0xF8, {"lslash", 0x0142}},
        {0xF9, {"oslash", 0x00F8}},         {0xFA, {"oe", 0x0153}},             {0xFB, {"germandbls", 0x00DF}},
    };
    // The upper half has gaps, 0xB0 for one, so a missing key is a normal answer and not an error.
    const auto it = kHigh.find(code);
    if (it == kHigh.end()) {
        return std::nullopt;
    }
    return it->second;
}

uint32_t SourceUnicode(const std::string& source) {
    const auto pos = source.find("U+");
    if (pos == std::string::npos || source.find("name:") != std::string::npos) {
        return 0;
    }
    // stoul stops at the first character that is no hex digit, so math:U+1D713/v1 gives 0x1D713
    // and /v1 is ignored.
    return static_cast<uint32_t>(std::stoul(source.substr(pos + 2), nullptr, 16));
}

CommandResult RunCommand(const std::string& command) {
    CommandResult r;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) {
        return r;
    }
    char buf[4096];
    size_t n;
    // Reads to end of file before pclose; otherwise a command with much output could block on a
    // full pipe or be killed by writing to a closed one.
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) {
        r.output.append(buf, n);
    }
    const int st = pclose(p);
    // A command ended by a signal has no exit code, so it reports -1, the same as a failed popen.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

std::string Quote(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') {
            // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one
            // added and a new quote opened: it's becomes 'it'\''s'.
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

std::string FontDir() { return QX_FONT_DIR; }

}  // namespace qxfonttest
