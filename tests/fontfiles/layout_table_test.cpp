// The layout table against the generated code column, the pinned codes and the Greek code table.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "fontfiles/fontfiles_support.h"
#include "qx_symbol_codes.h"

namespace QX_TEST_FILE {
using namespace qxfonttest;

namespace {

// The static is filled on first use and shared by the tests below, which therefore get it
// read-only. If reading throws, the static stays uninitialised and the next call tries again.
const LayoutTable& Table() {
    static const LayoutTable t = ReadLayoutTable(QX_FONT_TABLE);
    return t;
}

// Uses the id as an index, which holds only while ids equal row positions; the first test checks
// that. An id out of range makes at() throw.
const SymbolRow& Row(int id) { return Table().symbols.at(static_cast<size_t>(id)); }

TEST(LayoutTable, CodeColumnHeaderMatchesTheTableRowByRow) {
    const auto& t = Table();
    // Asserted, not expected, because the loop below indexes the generated arrays up to this size.
    ASSERT_EQ(t.symbols.size(), 716u);
    ASSERT_EQ(qx::fontlayout::kSymbolCount, 716u);
    std::map<int, int> per_slot;
    for (size_t i = 0; i < t.symbols.size(); ++i) {
        const auto& r = t.symbols[i];
        EXPECT_EQ(r.id, static_cast<int>(i));
        EXPECT_EQ(qx::fontlayout::kSymbolCodes[i], r.code) << r.name;
        EXPECT_EQ(qx::fontlayout::kSymbolSlots[i], r.slot) << r.name;
        EXPECT_EQ(qx::fontlayout::kSymbolNames[i], r.name);
        ++per_slot[r.slot];
    }
    // The counts add up to 716. Comparing whole maps also fails on a slot that is not listed here.
    const std::map<int, int> expected = {{10, 103}, {5, 96}, {8, 95}, {11, 90}, {7, 89},
                                         {6, 85},   {9, 75}, {4, 57}, {12, 23}, {3, 3}};
    EXPECT_EQ(per_slot, expected);
}

TEST(LayoutTable, RowsTheModelReliesOnHoldTheirDefaultDesigns) {
    struct Case {
        int id;
        const char* name;
        int slot;
        uint32_t code;
    };
    // Pins id, name, slot and code together, so inserting or reordering rows ahead of these shows
    // up here.
    const Case cases[] = {
        {450, "\\sum", 9, 0x2F},      {228, "\\int", 9, 0x23},      {346, "\\oint", 9, 0x24},
        {529, "\\xint", 12, 0x65},    {282, "\\lparen", 12, 0x51},  {410, "\\rparen", 12, 0x56},
        {362, "\\overparen", 12, 0x5B}, {487, "\\underparen", 12, 0x60}, {524, "\\widetilde", 12, 0x74},
        {642, "\\widevarhat", 12, 0x79}, {2, "\\Beta", 4, 0x42},   {44, "\\Tau", 4, 0x53},
        {41, "\\Sigma", 4, 0x52},     {378, "\\plus", 3, 0x2B},     {291, "\\minus", 3, 0x2D},  {187, "\\equal", 3, 0x3D},
    };
    for (const auto& c : cases) {
        const auto& r = Row(c.id);
        EXPECT_EQ(r.name, c.name);
        EXPECT_EQ(r.slot, c.slot) << c.name;
        EXPECT_EQ(r.code, c.code) << c.name;
    }
    // The summation and integral designs of the other styles and shapes, in the slot-9 face.
    const auto slot9 = Table().GroupCodes("variable");
    for (uint32_t code : {0x21u, 0x2Fu, 0x7Cu, 0x7Bu, 0x23u, 0x77u, 0x79u, 0x24u, 0x78u, 0x7Au}) {
        EXPECT_TRUE(slot9.count(code)) << std::hex << code;
    }
}

// Every one-glyph stretchy row of slot 12 holds its base design and the larger designs right after it:
// sixteen rows of three fill 0x21-0x50, then the rows of five follow from 0x51 to 0x7D.
TEST(LayoutTable, SizedDesignsFillSlotTwelveExactly) {
    std::map<uint32_t, int> owner;
    const auto designs = Table().GroupCodes("variablef");
    int threes = 0;
    int fives = 0;
    for (const auto& r : Table().symbols) {
        if (r.slot != 12) {
            continue;
        }
        // Sixteen rows of three take 48 codes, 0x21 to 0x50, so a row's first code is enough to
        // tell its run length.
        const int count = r.code < 0x51 ? 3 : 5;
        (count == 3 ? threes : fives)++;
        // This row holds three shapes of five designs, 15 codes from 0x65 to 0x73, which is why
        // the next row starts at 0x74.
        const int shapes = r.name == "\\xint" ? 3 : 1;
        for (uint32_t c = r.code; c < r.code + static_cast<uint32_t>(count * shapes); ++c) {
            EXPECT_TRUE(owner.emplace(c, r.id).second) << "code " << std::hex << c << " used twice";
            EXPECT_TRUE(designs.count(c)) << r.name << " design at " << std::hex << c;
        }
    }
    EXPECT_EQ(threes, 16);
    EXPECT_EQ(fives, 7);
    // 48 codes from the threes, 30 from six ordinary fives and 15 from \xint make 93. With
    // distinct keys, this size and the two end points leave no room for a gap.
    EXPECT_EQ(owner.size(), 0x7Du - 0x21u + 1u);
    EXPECT_EQ(owner.begin()->first, 0x21u);
    EXPECT_EQ(owner.rbegin()->first, 0x7Du);
    // Each owned code was looked up in designs above, so equal sizes mean the group has no code
    // without an owner.
    EXPECT_EQ(designs.size(), owner.size());
}

// The Greek faces hold what the Greek code table implies: code c shows the letter that the classic Symbol layout
// has at GreekCode(c). Spare codes (Z, [) and u (whose target is the partial sign) are excepted.
TEST(LayoutTable, GreekLayoutFollowsTheGreekCodeTable) {
    // Sparse: a code that is absent here stands for itself, as A does.
    std::map<uint32_t, uint32_t> greek_code;
    const uint32_t pairs[][2] = {
        {67, 71},   {70, 90},   {71, 72},   {72, 81},   {74, 75},   {75, 76},   {76, 77},   {77, 78},
        {78, 88},   {81, 82},   {82, 83},   {83, 84},   {84, 85},   {85, 70},   {86, 67},   {87, 89},
        {88, 87},   {89, 161},  {90, 85},   {91, 98},   {92, 107},  {93, 121},  {99, 103},  {102, 101},
        {103, 122}, {105, 113}, {106, 74},  {107, 105}, {108, 107}, {109, 108}, {110, 109}, {111, 110},
        {112, 120}, {113, 111}, {114, 112}, {115, 118}, {116, 114}, {117, 182}, {118, 115}, {119, 86},
        {120, 116}, {121, 117}, {122, 102}, {123, 106}, {124, 99},  {125, 121}, {126, 119}};
    ASSERT_EQ(std::size(pairs), 47u);
    for (const auto& p : pairs) {
        greek_code[p[0]] = p[1];
    }
    // The classic Symbol layout's Greek letters.
    const std::map<uint32_t, uint32_t> symbol_layout = {
        {'A', 0x391}, {'B', 0x392}, {'C', 0x3A7}, {'D', 0x394}, {'E', 0x395}, {'F', 0x3A6}, {'G', 0x393},
        {'H', 0x397}, {'I', 0x399}, {'J', 0x3D1}, {'K', 0x39A}, {'L', 0x39B}, {'M', 0x39C}, {'N', 0x39D},
        {'O', 0x39F}, {'P', 0x3A0}, {'Q', 0x398}, {'R', 0x3A1}, {'S', 0x3A3}, {'T', 0x3A4}, {'U', 0x3A5},
        {'V', 0x3C2}, {'W', 0x3A9}, {'X', 0x39E}, {'Y', 0x3A8}, {'Z', 0x396}, {'a', 0x3B1}, {'b', 0x3B2},
        {'c', 0x3C7}, {'d', 0x3B4}, {'e', 0x3B5}, {'f', 0x3C6}, {'g', 0x3B3}, {'h', 0x3B7}, {'i', 0x3B9},
        {'j', 0x3D5}, {'k', 0x3BA}, {'l', 0x3BB}, {'m', 0x3BC}, {'n', 0x3BD}, {'o', 0x3BF}, {'p', 0x3C0},
        {'q', 0x3B8}, {'r', 0x3C1}, {'s', 0x3C3}, {'t', 0x3C4}, {'u', 0x3C5}, {'v', 0x3D6}, {'w', 0x3C9},
        {'x', 0x3BE}, {'y', 0x3C8}, {'z', 0x3B6}, {0xA1, 0x3D2}};
    // Letters the Symbol layout has only one form of, held here in their variant form.
    const std::map<uint32_t, uint32_t> variant_of = {{0x3F0, 0x3BA}, {0x1D713, 0x3C8}, {0x3F5, 0x3B5}};
    // The groups of slot 4 are checked alike, so a face added to that slot must follow the same
    // layout.
    for (const auto& group : Table().slot_groups.at(4)) {
        const auto codes = Table().GroupCodes(group);
        int checked = 0;
        for (uint32_t c = 'A'; c <= '~'; ++c) {
            // Besides the excepted codes this skips ^, _ and the backquote, which lie between ]
            // and a. That leaves 62 - 6 = 56 codes. u has to be skipped because its target, 182,
            // is not in symbol_layout and would fail the assertion below.
            if (c == 'Z' || c == '[' || c == 'u' || (c > ']' && c < 'a')) {
                continue;
            }
            // Two steps: code C (67) maps to 71, which is G, and the Symbol layout has U+0393
            // there.
            const uint32_t target = greek_code.count(c) ? greek_code[c] : c;
            ASSERT_TRUE(symbol_layout.count(target)) << group << " " << char(c);
            ASSERT_TRUE(codes.count(c)) << group << " " << char(c);
            uint32_t held = SourceUnicode(codes.at(c));
            // Folds a variant to the form in symbol_layout, so U+03F0 compares as U+03BA.
            if (variant_of.count(held)) {
                held = variant_of.at(held);
            }
            EXPECT_EQ(held, symbol_layout.at(target)) << group << " code " << char(c);
            ++checked;
        }
        EXPECT_EQ(checked, 56) << group;  // A-Y, \\, ], a-~ without u
        EXPECT_EQ(SourceUnicode(codes.at('S')), 0x3A4u) << "summation style 6 shows the capital tau";
        EXPECT_EQ(SourceUnicode(codes.at('u')), 0x3F1u);
    }
}

TEST(LayoutTable, EveryFaceAndFileIsNamed) {
    const auto files = Table().Files();
    EXPECT_EQ(files.size(), 122u);
    std::set<std::string> families;
    std::set<std::string> names;
    for (const auto& f : files) {
        families.insert(f.family);
        // Files() builds the path from this name, so a duplicate would make two faces share one
        // file.
        EXPECT_TRUE(names.insert(f.postscript).second) << f.postscript;
    }
    EXPECT_EQ(families.size(), 42u);
    // Samples of the name rules: Bold after a hyphen comes from a style, while QXVariable2Bold has
    // it in the family name itself.
    for (const char* ps : {"QXaArrow-BoldItalic", "QXVariable2Bold", "QXaVariable2Bold", "QXTimes", "QXaFraktur-Bold",
                           "QXVariableF", "QXCenturyOldGreek-Italic"}) {
        EXPECT_TRUE(names.count(ps)) << ps;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
