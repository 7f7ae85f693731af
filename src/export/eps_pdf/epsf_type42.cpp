#include "export/eps_pdf/epsf_type42.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "export/eps_pdf/epsf_writer.h"
#include "export/eps_pdf/pdf_converter.h"
#include "foundation/helpers.h"
#include "platform/fonts/program_fonts.h"
#include "platform/text_routines.h"

namespace {

// ---- Names ----

struct StandardCode {
    uint8_t code;
    const char* name;
    char16_t character;
};

// The PostScript standard encoding: code, glyph name and the character the converter to PDF reads the code as.
// clang-format off
constexpr StandardCode kStandardEncoding[] = {
    {0x20, "space", 0x20}, {0x21, "exclam", 0x21}, {0x22, "quotedbl", 0x22}, {0x23, "numbersign", 0x23},
    {0x24, "dollar", 0x24}, {0x25, "percent", 0x25}, {0x26, "ampersand", 0x26}, {0x27, "quoteright", 0x2019},
    {0x28, "parenleft", 0x28}, {0x29, "parenright", 0x29}, {0x2A, "asterisk", 0x2A}, {0x2B, "plus", 0x2B},
    {0x2C, "comma", 0x2C}, {0x2D, "hyphen", 0x2D}, {0x2E, "period", 0x2E}, {0x2F, "slash", 0x2F},
    {0x30, "zero", 0x30}, {0x31, "one", 0x31}, {0x32, "two", 0x32}, {0x33, "three", 0x33}, {0x34, "four", 0x34},
    {0x35, "five", 0x35}, {0x36, "six", 0x36}, {0x37, "seven", 0x37}, {0x38, "eight", 0x38}, {0x39, "nine", 0x39},
    {0x3A, "colon", 0x3A}, {0x3B, "semicolon", 0x3B}, {0x3C, "less", 0x3C}, {0x3D, "equal", 0x3D},
    {0x3E, "greater", 0x3E}, {0x3F, "question", 0x3F}, {0x40, "at", 0x40},
    {0x41, "A", 0x41}, {0x42, "B", 0x42}, {0x43, "C", 0x43}, {0x44, "D", 0x44}, {0x45, "E", 0x45}, {0x46, "F", 0x46},
    {0x47, "G", 0x47}, {0x48, "H", 0x48}, {0x49, "I", 0x49}, {0x4A, "J", 0x4A}, {0x4B, "K", 0x4B}, {0x4C, "L", 0x4C},
    {0x4D, "M", 0x4D}, {0x4E, "N", 0x4E}, {0x4F, "O", 0x4F}, {0x50, "P", 0x50}, {0x51, "Q", 0x51}, {0x52, "R", 0x52},
    {0x53, "S", 0x53}, {0x54, "T", 0x54}, {0x55, "U", 0x55}, {0x56, "V", 0x56}, {0x57, "W", 0x57}, {0x58, "X", 0x58},
    {0x59, "Y", 0x59}, {0x5A, "Z", 0x5A}, {0x5B, "bracketleft", 0x5B}, {0x5C, "backslash", 0x5C},
    {0x5D, "bracketright", 0x5D}, {0x5E, "asciicircum", 0x5E}, {0x5F, "underscore", 0x5F},
    {0x60, "quoteleft", 0x2018},
    {0x61, "a", 0x61}, {0x62, "b", 0x62}, {0x63, "c", 0x63}, {0x64, "d", 0x64}, {0x65, "e", 0x65}, {0x66, "f", 0x66},
    {0x67, "g", 0x67}, {0x68, "h", 0x68}, {0x69, "i", 0x69}, {0x6A, "j", 0x6A}, {0x6B, "k", 0x6B}, {0x6C, "l", 0x6C},
    {0x6D, "m", 0x6D}, {0x6E, "n", 0x6E}, {0x6F, "o", 0x6F}, {0x70, "p", 0x70}, {0x71, "q", 0x71}, {0x72, "r", 0x72},
    {0x73, "s", 0x73}, {0x74, "t", 0x74}, {0x75, "u", 0x75}, {0x76, "v", 0x76}, {0x77, "w", 0x77}, {0x78, "x", 0x78},
    {0x79, "y", 0x79}, {0x7A, "z", 0x7A}, {0x7B, "braceleft", 0x7B}, {0x7C, "bar", 0x7C}, {0x7D, "braceright", 0x7D},
    {0x7E, "asciitilde", 0x7E},
    {0xA1, "exclamdown", 0xA1}, {0xA2, "cent", 0xA2}, {0xA3, "sterling", 0xA3}, {0xA4, "fraction", 0x2044},
    {0xA5, "yen", 0xA5}, {0xA6, "florin", 0x192}, {0xA7, "section", 0xA7}, {0xA8, "currency", 0xA4},
    {0xA9, "quotesingle", 0x27}, {0xAA, "quotedblleft", 0x201C}, {0xAB, "guillemotleft", 0xAB},
    {0xAC, "guilsinglleft", 0x2039}, {0xAD, "guilsinglright", 0x203A}, {0xAE, "fi", 0xFB01}, {0xAF, "fl", 0xFB02},
    {0xB1, "endash", 0x2013}, {0xB2, "dagger", 0x2020}, {0xB3, "daggerdbl", 0x2021}, {0xB4, "periodcentered", 0xB7},
    {0xB6, "paragraph", 0xB6}, {0xB7, "bullet", 0x2022}, {0xB8, "quotesinglbase", 0x201A},
    {0xB9, "quotedblbase", 0x201E}, {0xBA, "quotedblright", 0x201D}, {0xBB, "guillemotright", 0xBB},
    {0xBC, "ellipsis", 0x2026}, {0xBD, "perthousand", 0x2030}, {0xBF, "questiondown", 0xBF}, {0xC1, "grave", 0x60},
    {0xC2, "acute", 0xB4}, {0xC3, "circumflex", 0x2C6}, {0xC4, "tilde", 0x2DC}, {0xC5, "macron", 0xAF},
    {0xC6, "breve", 0x2D8}, {0xC7, "dotaccent", 0x2D9}, {0xC8, "dieresis", 0xA8}, {0xCA, "ring", 0x2DA},
    {0xCB, "cedilla", 0xB8}, {0xCD, "hungarumlaut", 0x2DD}, {0xCE, "ogonek", 0x2DB}, {0xCF, "caron", 0x2C7},
    {0xD0, "emdash", 0x2014}, {0xE1, "AE", 0xC6}, {0xE3, "ordfeminine", 0xAA}, {0xE8, "Lslash", 0x141},
    {0xE9, "Oslash", 0xD8}, {0xEA, "OE", 0x152}, {0xEB, "ordmasculine", 0xBA}, {0xF1, "ae", 0xE6},
    {0xF5, "dotlessi", 0x131}, {0xF8, "lslash", 0x142}, {0xF9, "oslash", 0xF8}, {0xFA, "oe", 0x153},
    {0xFB, "germandbls", 0xDF},
};

// The 258 glyph names a version 2 "post" table refers to by number.
constexpr const char* kStandardGlyphOrder[258] = {
    ".notdef", ".null", "nonmarkingreturn", "space", "exclam", "quotedbl", "numbersign", "dollar", "percent",
    "ampersand", "quotesingle", "parenleft", "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash",
    "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "colon", "semicolon", "less",
    "equal", "greater", "question", "at", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "bracketleft", "backslash", "bracketright",
    "asciicircum", "underscore", "grave", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "braceleft", "bar", "braceright", "asciitilde",
    "Adieresis", "Aring", "Ccedilla", "Eacute", "Ntilde", "Odieresis", "Udieresis", "aacute", "agrave",
    "acircumflex", "adieresis", "atilde", "aring", "ccedilla", "eacute", "egrave", "ecircumflex", "edieresis",
    "iacute", "igrave", "icircumflex", "idieresis", "ntilde", "oacute", "ograve", "ocircumflex", "odieresis",
    "otilde", "uacute", "ugrave", "ucircumflex", "udieresis", "dagger", "degree", "cent", "sterling", "section",
    "bullet", "paragraph", "germandbls", "registered", "copyright", "trademark", "acute", "dieresis", "notequal",
    "AE", "Oslash", "infinity", "plusminus", "lessequal", "greaterequal", "yen", "mu", "partialdiff", "summation",
    "product", "pi", "integral", "ordfeminine", "ordmasculine", "Omega", "ae", "oslash", "questiondown",
    "exclamdown", "logicalnot", "radical", "florin", "approxequal", "Delta", "guillemotleft", "guillemotright",
    "ellipsis", "nonbreakingspace", "Agrave", "Atilde", "Otilde", "OE", "oe", "endash", "emdash", "quotedblleft",
    "quotedblright", "quoteleft", "quoteright", "divide", "lozenge", "ydieresis", "Ydieresis", "fraction",
    "currency", "guilsinglleft", "guilsinglright", "fi", "fl", "daggerdbl", "periodcentered", "quotesinglbase",
    "quotedblbase", "perthousand", "Acircumflex", "Ecircumflex", "Aacute", "Edieresis", "Egrave", "Iacute",
    "Icircumflex", "Idieresis", "Igrave", "Oacute", "Ocircumflex", "apple", "Ograve", "Uacute", "Ucircumflex",
    "Ugrave", "dotlessi", "circumflex", "tilde", "macron", "breve", "dotaccent", "ring", "cedilla", "hungarumlaut",
    "ogonek", "caron", "Lslash", "lslash", "Scaron", "scaron", "Zcaron", "zcaron", "brokenbar", "Eth", "eth",
    "Yacute", "yacute", "Thorn", "thorn", "minus", "multiply", "onesuperior", "twosuperior", "threesuperior",
    "onehalf", "onequarter", "threequarters", "franc", "Gbreve", "gbreve", "Idotaccent", "Scedilla", "scedilla",
    "Cacute", "cacute", "Ccaron", "ccaron", "dcroat",
};
// clang-format on

const StandardCode* StandardCodeOf(uint8_t code) {
    static const std::array<const StandardCode*, 256> byCode = [] {
        std::array<const StandardCode*, 256> table{};
        for (const StandardCode& s : kStandardEncoding) {
            table[s.code] = &s;
        }
        return table;
    }();
    return byCode[code];
}

// The character the converter to PDF shows for a name of a glyph array: a name of the Mac name table (its printable
// rows first, so that "space" is the blank) as the Mac OS Roman character of its code, else a name of the Unicode
// name table as its code; 0 for any other name.
uint32_t CharacterOfGlyphName(std::string_view name) {
    static const std::unordered_map<std::string_view, uint32_t> characters = [] {
        std::unordered_map<std::string_view, uint32_t> map;
        const epsf_glyph_name_t* mac = epsf_mac_glyph_names();
        for (uint32_t k = 0; k < 256; ++k) {
            const epsf_glyph_name_t& row = mac[(k + 32) % 256];
            if (row.code != 0) {
                map.try_emplace(row.name, MacRomanToUnicode(static_cast<uint8_t>(row.code)));
            }
        }
        const epsf_glyph_name_t* unicode = epsf_unicode_glyph_names();
        for (uint32_t i = 0; i < kEpsfUnicodeGlyphNameRows; ++i) {
            if (unicode[i].code != 0) {
                map.try_emplace(unicode[i].name, unicode[i].code);
            }
        }
        return map;
    }();
    const auto it = characters.find(name);
    return it == characters.end() ? 0 : it->second;
}

// The glyph name of a character as readers of glyph names (ghostscript's PDF writer, pdftotext) take it: the
// standard encoding's name where it holds the character, else "uniXXXX" (and "uXXXXX" beyond 16 bits).
std::string NameOfCharacter(char32_t c) {
    static const std::unordered_map<char32_t, const char*> names = [] {
        std::unordered_map<char32_t, const char*> map;
        for (const StandardCode& s : kStandardEncoding) {
            map.try_emplace(s.character, s.name);
        }
        return map;
    }();
    if (const auto it = names.find(c); it != names.end()) {
        return it->second;
    }
    char text[16];
    std::snprintf(text, sizeof text, c > 0xFFFF ? "u%05X" : "uni%04X", static_cast<unsigned>(c));
    return text;
}

// The name of the glyph at a code of one of the program's own faces, by the character it stands for (a sign no
// single character holds: its character and the combining mark, as one name of two units); "" for a code the
// face leaves unused and for any other face.
std::string ProgramFaceGlyphName(const std::string& face, uint8_t code) {
    const char32_t c = ProgramFontCharacter(face, code);
    if (c == 0) {
        return {};
    }
    const char32_t mark = ProgramFontMark(face, code);
    if (mark == 0) {
        return NameOfCharacter(c);
    }
    char text[32];
    if (c <= 0xFFFF && mark <= 0xFFFF) {
        std::snprintf(text, sizeof text, "uni%04X%04X", static_cast<unsigned>(c), static_cast<unsigned>(mark));
    } else {
        std::snprintf(text, sizeof text, "%s_%s", NameOfCharacter(c).c_str(), NameOfCharacter(mark).c_str());
    }
    return text;
}

// The text the glyph of a code stands for: the character the program's face gives the code, with its combining
// mark; for a code the face leaves unused and in any other face, the standard encoding's character.
std::u32string TextOfCode(const std::string& face, const StandardCode& s) {
    const char32_t c = ProgramFontCharacter(face, s.code);
    if (c == 0) {
        return std::u32string(1, s.character);
    }
    std::u32string text(1, c);
    if (const char32_t mark = ProgramFontMark(face, s.code); mark != 0) {
        text += mark;
    }
    return text;
}

// Whether a reader of glyph names takes the name for the text by the name alone: a name of the standard encoding
// for its character, or "uni" and the four hex digits of one character outside the surrogates. The Adobe Glyph
// List also allows a suffix after a period, "u" with five or six digits and names of several characters, but
// ghostscript's PDF writer, which makes the PDF of an EPS file for most programs, reads none of them: it falls
// back to the code, and the text reads as the carrier character.
bool NameReadsAs(std::string_view name, std::u32string_view text) {
    static const std::unordered_map<std::string_view, char16_t> standard = [] {
        std::unordered_map<std::string_view, char16_t> map;
        for (const StandardCode& s : kStandardEncoding) {
            map.emplace(s.name, s.character);
        }
        return map;
    }();
    if (text.size() != 1) {
        return false;
    }
    const char32_t c = text[0];
    if (const auto it = standard.find(name); it != standard.end()) {
        return it->second == c;
    }
    if (c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF) || name.size() != 7 || !name.starts_with("uni")) {
        return false;
    }
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(c));
    return name.substr(3) == digits;
}

// The text as "<...>", its UTF-16 units high byte first, as a glyph-name-to-Unicode dictionary holds it.
std::string Utf16Hex(std::u32string_view text) {
    std::string out = "<";
    char unit[8];
    for (const char32_t c : text) {
        if (c > 0xFFFF) {
            const char32_t v = c - 0x10000;
            std::snprintf(unit, sizeof unit, "%04X", static_cast<unsigned>(0xD800 + (v >> 10)));
            out += unit;
            std::snprintf(unit, sizeof unit, "%04X", static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
        } else {
            std::snprintf(unit, sizeof unit, "%04X", static_cast<unsigned>(c));
        }
        out += unit;
    }
    return out + ">";
}

// A name that can stand in the font's text: printable ASCII without blanks and delimiters, at most 127 bytes.
bool IsPlainName(std::string_view name) {
    if (name.empty() || name.size() > 127) {
        return false;
    }
    for (const char c : name) {
        if (c <= ' ' || c > '~' || std::string_view("()<>[]{}/%").find(c) != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

// ---- The TrueType file ----

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
int16_t S16(const uint8_t* p) { return static_cast<int16_t>(U16(p)); }
uint32_t U32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v >> 16);
    Put16(out, v & 0xFFFF);
}

using Bytes = std::span<const uint8_t>;

class TrueTypeFont {
public:
    // False when the bytes are not a single TrueType font with glyph outlines whose tables lie inside them.
    bool Read(Bytes file) {
        if (file.size() < 12) {
            return false;
        }
        const uint32_t version = U32(file.data());
        if (version != 0x00010000u && version != 0x74727565u) {  // 1.0 or 'true'
            return false;
        }
        const uint32_t count = U16(file.data() + 4);
        if (file.size() < 12 + 16 * size_t{count}) {
            return false;
        }
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* r = file.data() + 12 + 16 * size_t{i};
            const uint64_t offset = U32(r + 8);
            const uint64_t length = U32(r + 12);
            if (offset > file.size() || length > file.size() - offset) {
                return false;
            }
            tables_[std::string(reinterpret_cast<const char*>(r), 4)] =
                file.subspan(static_cast<size_t>(offset), static_cast<size_t>(length));
        }
        const Bytes head = Table("head");
        const Bytes maxp = Table("maxp");
        const Bytes hhea = Table("hhea");
        if (head.size() < 54 || maxp.size() < 6 || hhea.size() < 36 || Table("hmtx").empty() ||
            !tables_.contains("glyf") || !tables_.contains("loca")) {
            return false;
        }
        glyphCount_ = U16(maxp.data() + 4);
        unitsPerEm_ = U16(head.data() + 18);
        const bool longOffsets = S16(head.data() + 50) != 0;
        const Bytes loca = Table("loca");
        const Bytes glyf = Table("glyf");
        if (glyphCount_ == 0 || unitsPerEm_ < 16 || unitsPerEm_ > 16384 ||
            loca.size() < (size_t{glyphCount_} + 1) * (longOffsets ? 4 : 2)) {
            return false;
        }
        glyphs_.resize(glyphCount_);
        for (uint32_t g = 0; g < glyphCount_; ++g) {
            const uint64_t start = longOffsets ? U32(loca.data() + 4 * g) : uint64_t{U16(loca.data() + 2 * g)} * 2;
            const uint64_t end =
                longOffsets ? U32(loca.data() + 4 * (g + 1)) : uint64_t{U16(loca.data() + 2 * (g + 1))} * 2;
            if (start > end || end > glyf.size()) {
                return false;
            }
            glyphs_[g] = glyf.subspan(static_cast<size_t>(start), static_cast<size_t>(end - start));
        }
        ReadCharacterMap();
        return true;
    }

    Bytes Table(const char* tag) const {
        const auto it = tables_.find(tag);
        return it == tables_.end() ? Bytes() : it->second;
    }
    uint32_t GlyphCount() const { return glyphCount_; }
    uint32_t UnitsPerEm() const { return unitsPerEm_; }
    Bytes Glyph(uint32_t g) const { return g < glyphs_.size() ? glyphs_[g] : Bytes(); }

    // The OS/2 table's embedding bits forbid carrying the font (restricted licence, or bitmaps only).
    bool ForbidsEmbedding() const {
        const Bytes os2 = Table("OS/2");
        if (os2.size() < 10) {
            return false;
        }
        const uint16_t type = U16(os2.data() + 8);
        return ((type & 0x000F) == 0x0002) || (type & 0x0200) != 0;
    }

    // The glyph of a character through the Windows Unicode table; 0 when it has none.
    uint32_t GlyphOfCharacter(uint32_t c) const {
        if (c > 0xFFFF || segments_.empty()) {
            return 0;
        }
        for (const Segment& s : segments_) {
            if (c > s.end) {
                continue;
            }
            if (c < s.start) {
                return 0;
            }
            if (s.rangeOffset == 0) {
                return (c + s.delta) & 0xFFFF;
            }
            // The offset counts from the segment's own entry in the range-offset array.
            const uint64_t at = uint64_t{s.rangeOffsetAt} + s.rangeOffset + 2 * uint64_t{c - s.start};
            if (at + 2 > map_.size()) {
                return 0;
            }
            const uint32_t g = U16(map_.data() + at);
            return g == 0 ? 0 : (g + s.delta) & 0xFFFF;
        }
        return 0;
    }

    // The glyph of a name of the "post" table; -1 when it has none.
    int32_t GlyphOfName(std::string_view name) const {
        std::call_once(namesRead_, [this] { ReadGlyphNames(); });
        const auto it = names_.find(name);
        return it == names_.end() ? -1 : static_cast<int32_t>(it->second);
    }

    // Where a composite glyph names the glyphs it is built from (offsets into its data); empty for a simple glyph.
    std::vector<size_t> ComponentOffsets(uint32_t g) const {
        std::vector<size_t> out;
        const Bytes data = Glyph(g);
        if (data.size() < 10 || S16(data.data()) >= 0) {
            return out;
        }
        size_t at = 10;
        while (at + 4 <= data.size()) {
            const uint16_t flags = U16(data.data() + at);
            out.push_back(at + 2);
            at += 4 + ((flags & 0x0001) != 0 ? 4 : 2);
            if ((flags & 0x0008) != 0) {
                at += 2;
            } else if ((flags & 0x0040) != 0) {
                at += 4;
            } else if ((flags & 0x0080) != 0) {
                at += 8;
            }
            if ((flags & 0x0020) == 0) {
                break;
            }
        }
        return out;
    }

    // The advance width and left side bearing of a glyph; false when the metrics tables do not hold them.
    bool Metrics(uint32_t g, uint16_t& advance, uint16_t& bearing) const {
        const Bytes hhea = Table("hhea");
        const Bytes hmtx = Table("hmtx");
        const uint32_t long_ = U16(hhea.data() + 34);
        if (long_ == 0 || g >= glyphCount_) {
            return false;
        }
        const size_t last = 4 * size_t{std::min(g, long_ - 1)};
        const size_t side = g < long_ ? 4 * size_t{g} + 2 : 4 * size_t{long_} + 2 * size_t{g - long_};
        if (last + 4 > hmtx.size() || side + 2 > hmtx.size()) {
            return false;
        }
        advance = U16(hmtx.data() + last);
        bearing = U16(hmtx.data() + side);
        return true;
    }

private:
    struct Segment {
        uint32_t start;
        uint32_t end;
        uint32_t delta;
        uint32_t rangeOffset;
        uint32_t rangeOffsetAt;  // where the segment's range offset stands in the subtable
    };

    // The (3,1) format 4 subtable; a subtable that does not lie inside the table is left unread.
    void ReadCharacterMap() {
        const Bytes cmap = Table("cmap");
        if (cmap.size() < 4) {
            return;
        }
        const uint32_t count = U16(cmap.data() + 2);
        for (uint32_t i = 0; i < count && 4 + 8 * size_t{i} + 8 <= cmap.size(); ++i) {
            const uint8_t* r = cmap.data() + 4 + 8 * size_t{i};
            const uint32_t offset = U32(r + 4);
            if (U16(r) != 3 || U16(r + 2) != 1 || offset > cmap.size() || cmap.size() - offset < 14 ||
                U16(cmap.data() + offset) != 4) {
                continue;
            }
            const Bytes sub = cmap.subspan(offset);
            const size_t length = std::min<size_t>(U16(sub.data() + 2), sub.size());
            const uint32_t segments = U16(sub.data() + 6) / 2;
            if (16 + 8 * size_t{segments} > length) {
                continue;
            }
            map_ = sub.first(length);
            for (uint32_t s = 0; s < segments; ++s) {
                const size_t ends = 14;
                const size_t starts = ends + 2 * size_t{segments} + 2;
                const size_t deltas = starts + 2 * size_t{segments};
                const size_t ranges = deltas + 2 * size_t{segments};
                segments_.push_back(Segment{U16(map_.data() + starts + 2 * s), U16(map_.data() + ends + 2 * s),
                                            U16(map_.data() + deltas + 2 * s), U16(map_.data() + ranges + 2 * s),
                                            static_cast<uint32_t>(ranges + 2 * s)});
            }
            return;
        }
    }

    // The names of a version 2 "post" table; another version gives none.
    void ReadGlyphNames() const {
        const Bytes post = Table("post");
        if (post.size() < 34 || U32(post.data()) != 0x00020000u) {
            return;
        }
        const uint32_t count = std::min<uint32_t>(U16(post.data() + 32), glyphCount_);
        if (post.size() < 34 + 2 * size_t{count}) {
            return;
        }
        std::vector<std::string_view> extra;
        for (size_t at = 34 + 2 * size_t{U16(post.data() + 32)}; at < post.size();) {
            const size_t n = post[at];
            if (at + 1 + n > post.size()) {
                break;
            }
            extra.emplace_back(reinterpret_cast<const char*>(post.data() + at + 1), n);
            at += 1 + n;
        }
        names_.reserve(count);
        for (uint32_t g = 0; g < count; ++g) {
            const uint32_t index = U16(post.data() + 34 + 2 * g);
            const std::string_view name = index < 258                   ? std::string_view(kStandardGlyphOrder[index])
                                          : index - 258 < extra.size() ? extra[index - 258]
                                                                       : std::string_view();
            if (!name.empty()) {
                names_.emplace(name, g);  // the first glyph of a name keeps it
            }
        }
    }

    std::map<std::string, Bytes, std::less<>> tables_;
    std::vector<Bytes> glyphs_;
    uint32_t glyphCount_ = 0;
    uint32_t unitsPerEm_ = 0;
    Bytes map_;
    std::vector<Segment> segments_;
    // Read on the first question (most texts show codes only); views into the file's bytes or kStandardGlyphOrder.
    mutable std::unordered_map<std::string_view, uint32_t> names_;
    mutable std::once_flag namesRead_;
};

// ---- The cut-down font ----

// Longest string of the font's "sfnts" array (the Type 42 limit is 65535 bytes; strings stay even).
constexpr size_t kMaxSfntsString = 65534;

size_t Padded(size_t n) { return (n + 3) & ~size_t{3}; }

uint32_t Checksum(Bytes data) {
    uint32_t sum = 0;
    const size_t whole = data.size() & ~size_t{3};
    for (size_t i = 0; i < whole; i += 4) {
        sum += U32(data.data() + i);
    }
    if (whole < data.size()) {
        uint8_t word[4] = {0, 0, 0, 0};
        std::copy_n(data.data() + whole, data.size() - whole, word);
        sum += U32(word);
    }
    return sum;
}

// The new number of a kept glyph: its place among the kept glyphs' old numbers (ascending).
uint32_t NewNumber(const std::vector<uint32_t>& glyphs, uint32_t old) {
    return static_cast<uint32_t>(std::lower_bound(glyphs.begin(), glyphs.end(), old) - glyphs.begin());
}

// The font cut down to the glyphs given (old numbers, ascending; glyph i of the new font is glyphs[i], and the
// composites among them name their parts by the new numbers), in `file`, and where the strings of its "sfnts"
// array end, in `ends`: the tables a Type 42 font needs, each split from the next string at a table boundary or,
// inside "glyf", at a glyph boundary. False when the metrics do not hold a glyph, or when a table other than
// "glyf", or one glyph, does not fit one string.
bool CutDownFont(const TrueTypeFont& font, const std::vector<uint32_t>& glyphs,
                 std::vector<uint8_t>& file, std::vector<size_t>& ends) {
    const auto n = static_cast<uint32_t>(glyphs.size());
    std::vector<uint8_t> glyf;
    std::vector<uint8_t> loca;
    std::vector<uint8_t> hmtx;
    std::vector<size_t> glyphEnds;  // where each glyph ends in "glyf"
    size_t glyphBytes = 0;
    for (const uint32_t g : glyphs) {
        glyphBytes += Padded(font.Glyph(g).size());
    }
    glyf.reserve(glyphBytes);
    loca.reserve(4 * (size_t{n} + 1));
    hmtx.reserve(4 * size_t{n});
    glyphEnds.reserve(n);
    for (const uint32_t g : glyphs) {
        uint16_t advance = 0;
        uint16_t bearing = 0;
        if (!font.Metrics(g, advance, bearing)) {
            return false;
        }
        Put16(hmtx, advance);
        Put16(hmtx, bearing);
        Put32(loca, static_cast<uint32_t>(glyf.size()));
        const Bytes data = font.Glyph(g);
        const size_t start = glyf.size();
        glyf.insert(glyf.end(), data.begin(), data.end());
        for (const size_t at : font.ComponentOffsets(g)) {
            const uint32_t part = NewNumber(glyphs, U16(data.data() + at));
            glyf[start + at] = static_cast<uint8_t>(part >> 8);
            glyf[start + at + 1] = static_cast<uint8_t>(part);
        }
        glyf.resize(Padded(glyf.size()), 0);
        glyphEnds.push_back(glyf.size());
    }
    Put32(loca, static_cast<uint32_t>(glyf.size()));
    std::vector<uint8_t> head(font.Table("head").begin(), font.Table("head").end());
    head[8] = head[9] = head[10] = head[11] = 0;  // checksum adjustment, set below
    head[50] = 0;
    head[51] = 1;  // long glyph offsets
    std::vector<uint8_t> hhea(font.Table("hhea").begin(), font.Table("hhea").end());
    hhea[34] = static_cast<uint8_t>(n >> 8);
    hhea[35] = static_cast<uint8_t>(n);  // every glyph with its own advance
    std::vector<uint8_t> maxp(font.Table("maxp").begin(), font.Table("maxp").end());
    maxp[4] = static_cast<uint8_t>(n >> 8);
    maxp[5] = static_cast<uint8_t>(n);

    struct Entry {
        const char* tag;
        Bytes data;
    };
    // In the order of their tags.
    std::vector<Entry> tables;
    for (const char* tag : {"cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "prep"}) {
        const std::string_view t(tag);
        const Bytes data = t == "glyf"   ? Bytes(glyf)
                           : t == "head" ? Bytes(head)
                           : t == "hhea" ? Bytes(hhea)
                           : t == "hmtx" ? Bytes(hmtx)
                           : t == "loca" ? Bytes(loca)
                           : t == "maxp" ? Bytes(maxp)
                                         : font.Table(tag);
        if (!data.empty() || t == "glyf") {
            tables.push_back({tag, data});
        }
    }
    const auto count = static_cast<uint32_t>(tables.size());
    uint32_t power = 1;
    uint32_t log = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    file.clear();
    size_t total = 12 + 16 * size_t{count};
    for (const Entry& e : tables) {
        total += Padded(e.data.size());
    }
    file.reserve(total);
    Put32(file, 0x00010000u);
    Put16(file, count);
    Put16(file, power * 16);
    Put16(file, log);
    Put16(file, count * 16 - power * 16);
    size_t offset = 12 + 16 * size_t{count};
    size_t headAt = 0;
    std::vector<size_t> starts;
    for (const Entry& e : tables) {
        file.insert(file.end(), e.tag, e.tag + 4);
        Put32(file, Checksum(e.data));
        Put32(file, static_cast<uint32_t>(offset));
        Put32(file, static_cast<uint32_t>(e.data.size()));
        if (std::string_view(e.tag) == "head") {
            headAt = offset;
        }
        starts.push_back(offset);
        offset += Padded(e.data.size());
    }
    const size_t directoryEnd = file.size();
    for (const Entry& e : tables) {
        file.insert(file.end(), e.data.begin(), e.data.end());
        file.resize(Padded(file.size()), 0);
    }
    const uint32_t adjustment = 0xB1B0AFBAu - Checksum(file);
    file[headAt + 8] = static_cast<uint8_t>(adjustment >> 24);
    file[headAt + 9] = static_cast<uint8_t>(adjustment >> 16);
    file[headAt + 10] = static_cast<uint8_t>(adjustment >> 8);
    file[headAt + 11] = static_cast<uint8_t>(adjustment);

    // Where a string may end: after the directory, after every table and after every glyph.
    std::vector<size_t> cuts = {directoryEnd};
    for (size_t i = 0; i < tables.size(); ++i) {
        if (std::string_view(tables[i].tag) == "glyf") {
            for (const size_t end : glyphEnds) {
                cuts.push_back(starts[i] + end);
            }
        }
        cuts.push_back(starts[i] + Padded(tables[i].data.size()));
    }
    ends.clear();
    size_t begin = 0;
    size_t last = 0;  // the furthest cut that fits the current string
    for (const size_t cut : cuts) {
        if (cut - begin > kMaxSfntsString) {
            if (last == begin) {
                return false;
            }
            ends.push_back(last);
            begin = last;
            if (cut - begin > kMaxSfntsString) {
                return false;
            }
        }
        last = cut;
    }
    if (last > begin) {
        ends.push_back(last);
    }
    return true;
}

constexpr size_t kHexBytesPerLine = 40;

// The length of AppendHex's text for `n` bytes.
size_t HexLength(size_t n) { return 1 + 2 * n + (n == 0 ? 0 : (n - 1) / kHexBytesPerLine) + 2; }

// "<" and the bytes as hex digits, 40 bytes to a line, then ">" and a line end; written in place, a line at a time.
void AppendHex(const uint8_t* bytes, size_t n, std::string& out) {
    static constexpr auto kPairs = [] {
        std::array<char, 512> pairs{};
        constexpr char kDigits[] = "0123456789ABCDEF";
        for (size_t b = 0; b < 256; ++b) {
            pairs[2 * b] = kDigits[b >> 4];
            pairs[2 * b + 1] = kDigits[b & 0xF];
        }
        return pairs;
    }();
    const size_t start = out.size();
    out.resize(start + HexLength(n));
    char* at = out.data() + start;
    *at++ = '<';
    for (size_t line = 0; line < n; line += kHexBytesPerLine) {
        if (line != 0) {
            *at++ = '\r';
        }
        const size_t end = std::min(n, line + kHexBytesPerLine);
        for (size_t i = line; i < end; ++i) {
            std::memcpy(at, kPairs.data() + 2 * size_t{bytes[i]}, 2);
            at += 2;
        }
    }
    *at++ = '>';
    *at = '\r';
}

// The decimal digits of a whole number.
void AppendWhole(uint64_t v, std::string& out) {
    char text[24];
    out.append(text, std::to_chars(text, text + sizeof text, v).ptr);
}

// "%.4f" of the value, whatever the locale.
std::string Number(double v) {
    char text[32];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 4);
    return r.ec == std::errc() ? std::string(text, r.ptr) : std::string("0.0000");
}

}  // namespace

// ---- What the body shows ----

void epsf_face_recorder::Select(std::string_view face) {
    if (current_ != nullptr && face == currentName_) {
        return;
    }
    auto it = uses_.find(face);
    if (it == uses_.end()) {
        it = uses_.emplace(std::string(face), epsf_face_use()).first;
    }
    current_ = &it->second;
    currentName_ = it->first;
}

void epsf_face_recorder::ShowCode(uint32_t code) {
    if (current_ == nullptr) {
        return;
    }
    uint32_t digits = 3;
    while (digits < 11 && (code >> (3 * digits)) != 0) {
        ++digits;
    }
    // An escape reads at most three octal digits; the rest are characters of the string.
    current_->codes.set((code >> (3 * (digits - 3))) & 0xFF);
    for (uint32_t d = digits - 3; d-- > 0;) {
        current_->codes.set('0' + ((code >> (3 * d)) & 7));
    }
}

void epsf_face_recorder::ShowName(std::string_view name) {
    if (current_ != nullptr && !current_->glyphNames.contains(name)) {
        current_->glyphNames.emplace(name);
    }
}

epsf_face_recorder* epsf_face_recording() { return epsf_state().faces; }

// ---- One font ----

namespace {

// The resource of a font read already (its name checked).
bool WriteResource(const std::string& name, const TrueTypeFont& font, const epsf_face_use& use, std::string& out) {
    // The names the text shows through, each with its glyph: codes through the standard encoding's character
    // (else its name), glyph names through the character the converter to PDF shows for them (else the font's
    // own name).
    std::vector<std::pair<std::string, uint32_t>> charStrings = {{".notdef", 0}};
    const auto named = [&charStrings](std::string_view n) {
        return std::any_of(charStrings.begin(), charStrings.end(), [n](const auto& e) { return e.first == n; });
    };
    std::vector<std::pair<uint32_t, std::string>> encoding;
    // The names a reader cannot take for their text by themselves, each with that text.
    std::vector<std::pair<std::string, std::u32string>> decodings;
    for (uint32_t code = 0; code < 256; ++code) {
        const StandardCode* s = use.codes.test(code) ? StandardCodeOf(static_cast<uint8_t>(code)) : nullptr;
        if (s == nullptr) {
            continue;
        }
        uint32_t g = font.GlyphOfCharacter(s->character);
        if (g == 0) {
            g = static_cast<uint32_t>(std::max(0, font.GlyphOfName(s->name)));
        }
        if (g == 0 || g >= font.GlyphCount()) {
            continue;
        }
        // The program's own faces carry their glyphs at codes whose standard characters are mere carriers (the
        // summation sign at "/"): the glyph is named by the character it stands for, so that a reader of the
        // names gets the equation's text. Two glyphs of one character are told apart by a suffix: the first code
        // shown (the face's own sign comes before its variants and look-alikes) keeps the plain name. A name
        // that does not say its text by itself (a suffix, a character beyond 16 bits, a character and its
        // combining mark) gets its text from the font's glyph-name-to-Unicode dictionary.
        std::string glyphName = ProgramFaceGlyphName(name, static_cast<uint8_t>(code));
        if (glyphName.empty()) {
            glyphName = s->name;
        }
        const std::string base = glyphName;
        for (uint32_t n = 1;; ++n) {
            const auto same = std::find_if(charStrings.begin(), charStrings.end(),
                                           [&glyphName](const auto& e) { return e.first == glyphName; });
            if (same == charStrings.end()) {
                charStrings.emplace_back(glyphName, g);
                std::u32string text = TextOfCode(name, *s);
                if (!NameReadsAs(glyphName, text)) {
                    decodings.emplace_back(glyphName, std::move(text));
                }
                break;
            }
            if (same->second == g) {
                break;  // the glyph has the name already
            }
            glyphName = base + ".alt" + std::to_string(n);
        }
        encoding.emplace_back(code, glyphName);
    }
    for (const std::string& glyphName : use.glyphNames) {
        if (!IsPlainName(glyphName) || named(glyphName)) {
            continue;
        }
        const uint32_t c = CharacterOfGlyphName(glyphName);
        auto g = static_cast<int32_t>(font.GlyphOfCharacter(c));
        if (g == 0) {
            g = font.GlyphOfName(glyphName);
        }
        if (g > 0 && static_cast<uint32_t>(g) < font.GlyphCount()) {
            charStrings.emplace_back(glyphName, static_cast<uint32_t>(g));
            // Readers of the Adobe Glyph List may take a name of the tables for another character than the
            // converter does ("Omega" for the ohm sign, where the converter shows the Greek capital omega).
            if (const std::u32string text(1, c); c != 0 && !NameReadsAs(glyphName, text)) {
                decodings.emplace_back(glyphName, text);
            }
        }
    }
    std::sort(charStrings.begin(), charStrings.end());
    // The glyphs kept, numbered anew in the order of their old numbers: those reached, and every glyph a composite
    // among them is built from.
    std::vector<bool> reached(font.GlyphCount());
    std::vector<uint32_t> glyphs;
    std::vector<uint32_t> pending;
    for (const auto& [glyphName, g] : charStrings) {
        pending.push_back(g);
    }
    while (!pending.empty()) {
        const uint32_t g = pending.back();
        pending.pop_back();
        if (g >= font.GlyphCount() || reached[g]) {
            continue;
        }
        reached[g] = true;
        glyphs.push_back(g);
        const Bytes data = font.Glyph(g);
        for (const size_t at : font.ComponentOffsets(g)) {
            if (U16(data.data() + at) >= font.GlyphCount()) {
                return false;  // a part the font does not have
            }
            pending.push_back(U16(data.data() + at));
        }
    }
    std::sort(glyphs.begin(), glyphs.end());
    for (auto& [glyphName, g] : charStrings) {
        g = NewNumber(glyphs, g);
    }
    std::vector<uint8_t> file;
    std::vector<size_t> ends;
    if (!CutDownFont(font, glyphs, file, ends)) {
        return false;
    }

    const Bytes head = font.Table("head");
    const double em = font.UnitsPerEm();
    size_t hex = 0;
    for (size_t i = 0; i < ends.size(); ++i) {
        hex += HexLength(ends[i] - (i == 0 ? 0 : ends[i - 1]));
    }
    const size_t needed = out.size() + 600 + 24 * (encoding.size() + charStrings.size()) + 48 * decodings.size() + hex;
    if (needed > out.capacity()) {
        out.reserve(std::max(needed, 2 * out.capacity()));
    }
    out += "%%BeginResource: font " + name + "\r";
    out += "10 dict begin\r";
    out += "/FontName /" + name + " def\r";
    out += "/FontType 42 def\r";
    out += "/PaintType 0 def\r";
    out += "/FontMatrix [1 0 0 1 0 0] def\r";
    out += "/FontBBox [" + Number(S16(head.data() + 36) / em) + " " + Number(S16(head.data() + 38) / em) + " " +
           Number(S16(head.data() + 40) / em) + " " + Number(S16(head.data() + 42) / em) + "] def\r";
    if (!decodings.empty()) {
        // The text of each glyph whose name does not say it, where PDF writers look for it (ghostscript's makes
        // the PDF's ToUnicode map from it before the names).
        std::sort(decodings.begin(), decodings.end());
        out += "/FontInfo 1 dict dup begin\r/GlyphNames2Unicode ";
        AppendWhole(decodings.size(), out);
        out += " dict dup begin\r";
        for (const auto& [glyphName, text] : decodings) {
            out += '/';
            out += glyphName;
            out += ' ';
            out += Utf16Hex(text);
            out += " def\r";
        }
        out += "end def\rend def\r";
    }
    out += "/Encoding 256 array\r0 1 255 {1 index exch /.notdef put} for\r";
    for (const auto& [code, glyphName] : encoding) {
        out += "dup ";
        AppendWhole(code, out);
        out += " /";
        out += glyphName;
        out += " put\r";
    }
    out += "readonly def\r";
    out += "/CharStrings ";
    AppendWhole(charStrings.size(), out);
    out += " dict dup begin\r";
    for (const auto& [glyphName, g] : charStrings) {
        out += '/';
        out += glyphName;
        out += ' ';
        AppendWhole(g, out);
        out += " def\r";
    }
    out += "end readonly def\r";
    out += "/sfnts [\r";
    size_t begin = 0;
    for (const size_t end : ends) {
        AppendHex(file.data() + begin, end - begin, out);
        begin = end;
    }
    out += "] def\r";
    out += "FontName currentdict end definefont pop\r";
    out += "%%EndResource\r";
    return true;
}

// A font file read and parsed: its bytes and the font they hold; `usable` false when they hold no TrueType font
// that may be carried.
struct ParsedFont {
    std::vector<uint8_t> bytes;
    TrueTypeFont font;
    bool usable = false;
};

std::atomic<uint64_t> g_fontFileReads{0};

// The faces' files for the life of the process: a face's file is looked up once (the look-up lists the installed
// fonts), and a file is read and parsed again only when the file its path names has changed. Each use compares
// the file the path leads to (links followed) with the one read: another file (renamed over it, or a link pointed
// elsewhere), another size or another time of change reads it again.
class CarriedFiles {
public:
    // The file of the face (the program's font folder does not change while it runs).
    std::string PathOf(const std::string& face, const std::string& folder) {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto [it, added] = paths_.try_emplace(face);
        if (added) {
            it->second = pdf_font_file_of(face, folder);
        }
        return it->second;
    }
    // The font in the file at `path`; null when it cannot be read.
    std::shared_ptr<const ParsedFont> Font(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        File& f = files_[path];
        // The stamp is taken before the bytes are read: a change in between reads the file again next time.
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) {
            f.font = nullptr;
            return nullptr;
        }
        const Stamp stamp{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                          static_cast<uint64_t>(info.st_size),  info.st_mtim.tv_sec,
                          info.st_mtim.tv_nsec,                 info.st_ctim.tv_sec,
                          info.st_ctim.tv_nsec};
        if (f.font == nullptr || !(f.stamp == stamp)) {
            f.stamp = stamp;
            f.font = Read(path);
        }
        return f.font;
    }

private:
    struct Stamp {
        uint64_t device = 0;
        uint64_t inode = 0;
        uint64_t size = 0;
        int64_t seconds = 0;  // last modification
        int64_t nanoseconds = 0;
        int64_t changeSeconds = 0;  // last change of the file or of its attributes
        int64_t changeNanoseconds = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct File {
        Stamp stamp;
        std::shared_ptr<const ParsedFont> font;
    };
    static std::shared_ptr<const ParsedFont> Read(const std::string& path) {
        g_fontFileReads.fetch_add(1, std::memory_order_relaxed);
        auto parsed = std::make_shared<ParsedFont>();
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        const std::streamoff size = in.tellg();
        parsed->bytes.resize(size > 0 ? static_cast<size_t>(size) : 0);
        in.seekg(0);
        std::vector<uint8_t>& bytes = parsed->bytes;
        if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
            return nullptr;
        }
        parsed->usable = parsed->font.Read(parsed->bytes) && !parsed->font.ForbidsEmbedding();
        return parsed;
    }

    std::mutex mutex_;
    std::unordered_map<std::string, std::string> paths_;
    std::unordered_map<std::string, File> files_;
};

CarriedFiles& Carried() {
    static CarriedFiles files;
    return files;
}

}  // namespace

namespace {

// The resource of the file as it is now.
bool ResourceOfFile(const std::string& name, const std::string& path, const epsf_face_use& use, std::string& out) {
    const std::shared_ptr<const ParsedFont> parsed = Carried().Font(path);
    return parsed != nullptr && parsed->usable && WriteResource(name, parsed->font, use, out);
}

}  // namespace

bool epsf_type42_resource(const std::string& name, std::span<const uint8_t> file, const epsf_face_use& use,
                          std::string& out) {
    TrueTypeFont font;
    if (!IsPlainName(name) || !font.Read(file) || font.ForbidsEmbedding()) {
        return false;
    }
    return WriteResource(name, font, use, out);
}

bool epsf_type42_resource_of_file(const std::string& name, const std::string& path, const epsf_face_use& use,
                                  std::string& out) {
    if (!IsPlainName(name)) {
        return false;
    }
    return ResourceOfFile(name, path, use, out);
}

uint64_t epsf_font_file_reads() { return g_fontFileReads.load(std::memory_order_relaxed); }

// ---- The document's fonts ----

void epsf_embed_fonts(const std::vector<std::string>& faces, const epsf_face_uses& uses,
                      std::vector<std::string>& supplied, std::string& resources) {
    if (faces.empty()) {
        return;
    }
    static const std::string folder = GetProgramFontsFolder();  // the program's place does not change
    for (const std::string& face : faces) {
        const auto use = uses.find(face);
        if (use == uses.end() || use->second.Empty()) {
            continue;  // nothing drawn in it
        }
        const std::string path = Carried().PathOf(face, folder);
        if (!path.empty() && IsPlainName(face) && ResourceOfFile(face, path, use->second, resources)) {
            supplied.push_back(face);
        }
    }
}
