#include "platform/fonts/character_map_copy.h"

#include <algorithm>
#include <map>

namespace {

uint32_t Get16(const std::string& b, size_t at) {
    return (uint32_t{static_cast<uint8_t>(b[at])} << 8) | static_cast<uint8_t>(b[at + 1]);
}
uint32_t Get32(const std::string& b, size_t at) { return (Get16(b, at) << 16) | Get16(b, at + 2); }

void Put16(std::string& b, uint32_t v) {
    b += static_cast<char>((v >> 8) & 0xFF);
    b += static_cast<char>(v & 0xFF);
}
void Put32(std::string& b, uint32_t v) {
    Put16(b, v >> 16);
    Put16(b, v & 0xFFFF);
}
void Set32(std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + static_cast<size_t>(i)] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
    }
}

// The binary-search fields of a table of `count` entries of `size` bytes: the search range (the size times the
// largest power of two not above the count), its exponent and the rest of the table.
void PutSearchFields(std::string& b, uint32_t count, uint32_t size) {
    uint32_t power = 1;
    uint32_t exponent = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++exponent;
    }
    Put16(b, size * power);
    Put16(b, exponent);
    Put16(b, size * count - size * power);
}

// The sum of the big-endian 32-bit words of the bytes, the last one padded with zeros.
uint32_t CheckSum(const std::string& bytes) {
    uint32_t sum = 0;
    for (size_t i = 0; i < bytes.size(); i += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k) {
            word = (word << 8) | (i + k < bytes.size() ? static_cast<uint8_t>(bytes[i + k]) : 0u);
        }
        sum += word;
    }
    return sum;
}

// A cmap table of one format 4 subtable (platform 3, encoding 1): one segment per character, mapping it by its
// delta, and the closing segment at U+FFFF.
std::string CharacterMapTable(const std::map<char32_t, uint16_t>& pairs) {
    const uint32_t segments = static_cast<uint32_t>(pairs.size()) + 1;
    std::string sub;
    Put16(sub, 4);
    Put16(sub, 16 + 8 * segments);  // length
    Put16(sub, 0);                  // language
    Put16(sub, 2 * segments);
    PutSearchFields(sub, segments, 2);
    for (const auto& [c, glyph] : pairs) {
        Put16(sub, c);
    }
    Put16(sub, 0xFFFF);
    Put16(sub, 0);  // reserved
    for (const auto& [c, glyph] : pairs) {
        Put16(sub, c);
    }
    Put16(sub, 0xFFFF);
    for (const auto& [c, glyph] : pairs) {
        Put16(sub, (glyph - c) & 0xFFFF);
    }
    Put16(sub, 1);
    for (uint32_t i = 0; i < segments; ++i) {
        Put16(sub, 0);  // idRangeOffset: every glyph by its delta
    }
    std::string table;
    Put16(table, 0);
    Put16(table, 1);
    Put16(table, 3);
    Put16(table, 1);
    Put32(table, 12);
    return table + sub;
}

std::string Utf16(const std::string& ascii) {
    std::string out;
    for (const char c : ascii) {
        Put16(out, static_cast<uint8_t>(c));
    }
    return out;
}

// A name table (format 0, Windows Unicode, US English) of the family, the style, the full name and the PostScript
// name.
std::string NameTable(const std::string& family, const std::string& style) {
    std::string postScript;
    for (const char c : family + "-" + style) {
        if (c > ' ' && c < 0x7F && c != '[' && c != ']' && c != '(' && c != ')' && c != '{' && c != '}' &&
            c != '<' && c != '>' && c != '/' && c != '%') {
            postScript += c;
        }
    }
    const std::pair<uint32_t, std::string> names[] = {
        {1, Utf16(family)}, {2, Utf16(style)}, {4, Utf16(family + " " + style)}, {6, Utf16(postScript)}};
    const uint32_t count = static_cast<uint32_t>(std::size(names));
    std::string table;
    std::string strings;
    Put16(table, 0);
    Put16(table, count);
    Put16(table, 6 + 12 * count);
    for (const auto& [id, text] : names) {
        Put16(table, 3);
        Put16(table, 1);
        Put16(table, 0x409);
        Put16(table, id);
        Put16(table, static_cast<uint32_t>(text.size()));
        Put16(table, static_cast<uint32_t>(strings.size()));
        strings += text;
    }
    return table + strings;
}

}  // namespace

std::string TrueTypeWithCharacterMap(const std::string& bytes, std::vector<character_glyph> map,
                                     const std::string& family, const std::string& style) {
    if (family.empty() || style.empty() || bytes.size() < 12) {
        return {};
    }
    const uint32_t version = Get32(bytes, 0);
    if (version != 0x00010000u && version != 0x74727565u) {  // 1.0 or 'true'
        return {};
    }
    const uint32_t tables = Get16(bytes, 4);
    if (12 + 16 * static_cast<size_t>(tables) > bytes.size()) {
        return {};
    }
    std::map<std::string, std::string> out;  // by tag: kept in the tag order the directory needs
    for (uint32_t i = 0; i < tables; ++i) {
        const size_t entry = 12 + 16 * static_cast<size_t>(i);
        const std::string tag = bytes.substr(entry, 4);
        const uint32_t offset = Get32(bytes, entry + 8);
        const uint32_t length = Get32(bytes, entry + 12);
        if (offset > bytes.size() || length > bytes.size() - offset) {
            return {};
        }
        // The signature would no longer match; the maps and names are made anew.
        if (tag != "cmap" && tag != "name" && tag != "DSIG") {
            out[tag] = bytes.substr(offset, length);
        }
    }
    const auto head = out.find("head");
    if (head == out.end() || head->second.size() < 12 || out.count("glyf") == 0) {
        return {};
    }
    Set32(head->second, 8, 0);  // checkSumAdjustment, worked out below
    std::map<char32_t, uint16_t> pairs;
    for (const auto& [c, glyph] : map) {
        if (c < 0xFFFF && (c < 0xD800 || c > 0xDFFF) && glyph != 0) {
            pairs.emplace(c, glyph);
        }
    }
    out["cmap"] = CharacterMapTable(pairs);
    out["name"] = NameTable(family, style);

    const uint32_t count = static_cast<uint32_t>(out.size());
    std::string file;
    Put32(file, 0x00010000u);
    Put16(file, count);
    PutSearchFields(file, count, 16);
    size_t offset = 12 + 16 * static_cast<size_t>(count);
    size_t headOffset = 0;
    for (const auto& [tag, table] : out) {
        file += tag;
        Put32(file, CheckSum(table));
        Put32(file, static_cast<uint32_t>(offset));
        Put32(file, static_cast<uint32_t>(table.size()));
        if (tag == "head") {
            headOffset = offset;
        }
        offset += (table.size() + 3) & ~size_t{3};
    }
    for (const auto& [tag, table] : out) {
        file += table;
        file.append((4 - table.size() % 4) % 4, '\0');
    }
    Set32(file, headOffset + 8, 0xB1B0AFBAu - CheckSum(file));
    return file;
}
