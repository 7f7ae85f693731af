/*
 * Assembles a complete TrueType file as a byte vector, one table at a time. Each table function
 * returns its own big-endian bytes, and BuildTinyFont puts a directory with checksums and offsets
 * in front of them. The tables depend on each other: the glyph order is .notdef, space, 'I', and
 * the character map, the glyph locations, the advances and the glyph counts must all follow it. A
 * change to the glyphs therefore has to be made in several tables at once.
 */
#include "tiny_font.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "platform/codepage.h"

namespace {

// Appends numbers high byte first, as the font format requires: U16(0x1234) adds 0x12 and then
// 0x34. Higher bits that do not fit are dropped.
struct Bytes {
    std::vector<unsigned char> b;
    void U8(uint32_t v) { b.push_back(static_cast<unsigned char>(v)); }
    void U16(uint32_t v) {
        U8(v >> 8);
        U8(v);
    }
    // Negative values are stored in two's complement, so -250 becomes 0xFF06.
    void I16(int32_t v) { U16(static_cast<uint32_t>(v) & 0xFFFFu); }
    void U32(uint32_t v) {
        U16(v >> 16);
        U16(v & 0xFFFFu);
    }
    void Zeros(size_t n) { b.insert(b.end(), n, 0); }
};

Bytes Head() {
    Bytes t;
    t.U32(0x00010000);
    t.U32(0x00010000);  // font revision
    t.U32(0);           // checksum adjustment
    t.U32(0x5F0F3CF5);
    t.U16(0x000B);      // flags
    // With an em of 1000, a font opened at height 1000 has one pixel per unit.
    t.U16(1000);        // units per em
    t.Zeros(16);        // created, modified
    t.I16(0);
    t.I16(0);
    t.I16(300);
    t.I16(700);
    t.U16(0);           // mac style
    t.U16(8);           // lowest readable size
    t.I16(2);
    t.I16(0);           // short loca offsets
    t.I16(0);
    return t;
}

Bytes Hhea() {
    Bytes t;
    t.U32(0x00010000);
    // These differ from the Windows ascent and descent in OS/2, 800 and 200, so a test can tell
    // which table was used. Both pairs add up to 1000, which leaves the whole line gap of 100 as
    // external leading.
    t.I16(750);
    t.I16(-250);
    t.I16(100);
    t.U16(500);  // advance width max
    t.I16(0);
    t.I16(0);
    t.I16(300);
    t.I16(1);    // caret slope rise
    t.I16(0);
    t.I16(0);
    t.Zeros(8);
    t.I16(0);
    // Must match the glyph count in maxp and the number of pairs in hmtx.
    t.U16(3);    // number of horizontal metrics
    return t;
}

Bytes Maxp() {
    Bytes t;
    t.U32(0x00010000);
    t.U16(3);  // glyphs
    t.U16(4);  // points
    t.U16(1);  // contours
    t.U16(0);
    t.U16(0);
    t.U16(2);  // zones
    t.Zeros(18);
    return t;
}

Bytes Os2() {
    Bytes t;
    t.U16(4);
    t.I16(450);   // average width
    t.U16(400);   // weight
    t.U16(5);     // width class
    t.U16(0);
    t.Zeros(20);  // sub- and superscript, strike-out
    t.I16(0);
    t.Zeros(10);  // panose
    t.U32(1);     // Basic Latin
    t.Zeros(12);
    t.U8('T');
    t.U8('E');
    t.U8('S');
    t.U8('T');
    t.U16(0x40);  // regular
    t.U16(0x20);
    t.U16(0x49);
    t.I16(750);
    t.I16(-250);
    t.I16(100);
    t.U16(800);   // win ascent
    t.U16(200);   // win descent
    t.U32(1);     // code page 1252
    t.U32(0);
    t.I16(500);
    t.I16(700);
    t.U16(0);
    t.U16(0x20);
    t.U16(1);
    return t;
}

Bytes Cmap() {
    Bytes t;
    t.U16(0);
    t.U16(1);
    t.U16(3);
    t.U16(1);
    t.U32(12);
    const uint16_t ends[] = {0x20, 0x49, 0xFFFF};
    const uint16_t starts[] = {0x20, 0x49, 0xFFFF};
    // A glyph index is the code plus the delta, modulo 65536: 0x20 gives 1, 0x49 gives 2, and the
    // closing segment 0xFFFF that the format demands gives 0.
    const int32_t deltas[] = {1 - 0x20, 2 - 0x49, 1};
    t.U16(4);
    t.U16(16 + 8 * 3);  // length
    t.U16(0);
    t.U16(6);           // seg count x 2
    t.U16(4);
    t.U16(1);
    t.U16(2);
    for (uint16_t e : ends) t.U16(e);
    t.U16(0);
    for (uint16_t s : starts) t.U16(s);
    for (int32_t d : deltas) t.I16(d);
    // A range offset of 0 means that the delta alone gives the glyph.
    for (int i = 0; i < 3; ++i) t.U16(0);
    return t;
}

Bytes Glyf() {
    Bytes t;
    t.I16(1);  // contours
    t.I16(100);
    t.I16(0);
    t.I16(300);
    t.I16(700);
    t.U16(3);  // last point of the contour
    t.U16(0);  // no instructions
    for (int i = 0; i < 4; ++i) t.U8(0x01);  // on-curve, 16-bit deltas
    // Each point is stored relative to the one before it, so the deltas trace (100, 0), (100,
    // 700), (300, 700), (300, 0).
    for (int dx : {100, 0, 200, 0}) t.I16(dx);
    for (int dy : {0, 700, 0, -700}) t.I16(dy);
    return t;
}

// A glyph's data runs from its own entry to the next, so three glyphs need four entries. Equal
// entries mean no outline, as for .notdef and the space. Short offsets are stored halved, which
// needs an even length: 34 bytes are stored as 17.
Bytes Loca(size_t glyfLength) {
    Bytes t;
    t.U16(0);
    t.U16(0);
    t.U16(0);
    t.U16(static_cast<uint32_t>(glyfLength / 2));
    return t;
}

Bytes Hmtx() {
    Bytes t;
    t.U16(500);
    t.I16(0);
    t.U16(250);
    t.I16(0);
    t.U16(400);
    t.I16(100);
    return t;
}

Bytes Name(const std::string& family) {
    const std::string full = family;
    std::string ps = family;
    // A PostScript name may not contain spaces.
    ps.erase(std::remove(ps.begin(), ps.end(), ' '), ps.end());
    const std::pair<uint16_t, std::string> names[] = {{1, family}, {2, "Regular"}, {4, full}, {6, ps}};
    Bytes strings;
    Bytes t;
    t.U16(0);
    t.U16(4);
    t.U16(6 + 12 * 4);
    for (const auto& [id, text] : names) {
        t.U16(3);
        t.U16(1);
        t.U16(0x409);
        t.U16(id);
        Bytes utf16;
        // NextUtf8 moves pos forward itself, so the loop has no step of its own.
        for (size_t pos = 0; pos < text.size();) {
            utf16.U16(NextUtf8(text, pos) & 0xFFFFu);  // the test names stay in the basic plane
        }
        t.U16(static_cast<uint32_t>(utf16.b.size()));
        // The offset counts from the start of the string storage and has to be taken before this
        // string is appended.
        t.U16(static_cast<uint32_t>(strings.b.size()));
        strings.b.insert(strings.b.end(), utf16.b.begin(), utf16.b.end());
    }
    t.b.insert(t.b.end(), strings.b.begin(), strings.b.end());
    return t;
}

Bytes Post() {
    Bytes t;
    t.U32(0x00030000);
    t.Zeros(28);
    return t;
}

uint32_t Checksum(const std::vector<unsigned char>& b) {
    uint32_t sum = 0;
    for (size_t i = 0; i < b.size(); i += 4) {
        uint32_t word = 0;
        // A table whose length is not a multiple of four is summed as if zeros followed it, which
        // matches the padding written after it in the file.
        for (size_t k = 0; k < 4; ++k) word = (word << 8) | (i + k < b.size() ? b[i + k] : 0);
        sum += word;
    }
    return sum;
}

}  // namespace

std::vector<unsigned char> BuildTinyFont(const std::string& family) {
    const Bytes glyf = Glyf();
    // The map keeps the tags in byte order, which the table directory requires; capitals sort
    // first, so OS/2 leads.
    std::map<std::string, Bytes> tables = {
        {"OS/2", Os2()}, {"cmap", Cmap()}, {"glyf", glyf},           {"head", Head()}, {"hhea", Hhea()},
        {"hmtx", Hmtx()}, {"loca", Loca(glyf.b.size())}, {"maxp", Maxp()}, {"name", Name(family)}, {"post", Post()},
    };
    Bytes out;
    const auto count = static_cast<uint32_t>(tables.size());
    out.U32(0x00010000);
    out.U16(count);
    out.U16(128);  // search range for 10 tables: 8 x 16
    out.U16(3);
    out.U16(count * 16 - 128);
    uint32_t offset = 12 + 16 * count;
    for (const auto& [tag, table] : tables) {
        for (char c : tag) out.U8(static_cast<unsigned char>(c));
        out.U32(Checksum(table.b));
        out.U32(offset);
        out.U32(static_cast<uint32_t>(table.b.size()));
        // Each table starts on a multiple of four, so the 34 bytes of glyf take up 36. The loop
        // below has to use the same order and the same rounding, or the offsets would point to the
        // wrong bytes.
        offset += static_cast<uint32_t>((table.b.size() + 3) & ~size_t{3});
    }
    for (const auto& [tag, table] : tables) {
        out.b.insert(out.b.end(), table.b.begin(), table.b.end());
        out.Zeros(((table.b.size() + 3) & ~size_t{3}) - table.b.size());
    }
    return out.b;
}
