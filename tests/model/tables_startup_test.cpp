// The start-up tables: default styles, sizes, spacing values and fonts, and the TeX keywords.
#include <gtest/gtest.h>

#include <string>

#include "model/ceqn_table.h"
#include "model/startup_tables.h"

namespace QX_TEST_FILE {
namespace {

using startup_tables::tex_keywords;

TEST(StartupDefaults, SizesStylesAndFonts) {
    // Entry 0 is the base size in points, and entries 1 to 10 are percentages.
    EXPECT_EQ(ceqn_table::GetDefaultSize(0).unit, cunit::kPoint);
    EXPECT_FLOAT_EQ(ceqn_table::GetDefaultSize(0).value, 12.0f);
    // The leading 0 is a filler that lets the array be indexed by the entry number; the loop
    // starts at 1 and does not read it.
    const float percents[] = {0, 50, 35, 145, 70, 125, 75, 50, 160, 80, 25};
    for (uint32_t i = 1; i < 11; ++i) {
        EXPECT_EQ(ceqn_table::GetDefaultSize(i).unit, cunit::kPercent) << i;
        EXPECT_FLOAT_EQ(ceqn_table::GetDefaultSize(i).value, percents[i]) << i;
    }
    EXPECT_FLOAT_EQ(ceqn_table::GetDefaultSize(11).value, 12.0f);  // out of range: entry 0

    // The last row asks far beyond the table and gets the same face and bits as index 0.
    const struct {
        uint32_t index;
        const char* face;
        uint32_t bits;
    } styles[] = {
        {0, "QXCenturyNew", 0},  {2, "QXCenturyNew", 2},  {3, "QXCenturyOldGreek", 2}, {4, "QXCenturyOldGreek", 0},
        {5, "QXCenturyNew", 1},  {7, "Times New Roman", 0}, {8, "Courier New", 0},     {9, "Times New Roman", 0},
        {11, "QXCenturyNew", 0}, {13, "QXCenturyNew", 2},  {22, "QXCenturyNew", 1},     {24, "QXCenturyNew", 2},
        {30, "Courier New", 0},  {32, "QXCenturyNew", 0},  {33, "QXCenturyNew", 0},     {0xFFFFFFFF, "QXCenturyNew", 0},
    };
    for (const auto& s : styles) {
        EXPECT_STREQ(ceqn_table::GetDefaultStyle(s.index).face.c_str(), s.face) << s.index;
        EXPECT_EQ(ceqn_table::GetDefaultStyle(s.index).bits, s.bits) << s.index;
    }

    // GetDefaultFont2 takes a font set and a slot, GetDefaultFont one running index of 16 slots
    // per set. Index 47 is therefore set 2, slot 15, and 32 + 4 is set 2, slot 4.
    EXPECT_STREQ(ceqn_table::GetDefaultFont2(0, 9).c_str(), "QXVariable2");
    EXPECT_STREQ(ceqn_table::GetDefaultFont2(1, 0).c_str(), "QXTimes");
    EXPECT_STREQ(ceqn_table::GetDefaultFont2(1, 2).c_str(), "QXGreek");
    EXPECT_STREQ(ceqn_table::GetDefaultFont2(1, 5).c_str(), "QXArrow");
    EXPECT_STREQ(ceqn_table::GetDefaultFont2(2, 11).c_str(), "QXa Extra");
    EXPECT_STREQ(ceqn_table::GetDefaultFont(47).c_str(), "QXVariableF");
    EXPECT_STREQ(ceqn_table::GetDefaultFont(32 + 4).c_str(), "QXa Greek");
    EXPECT_STREQ(ceqn_table::GetDefaultFont2(3, 0).c_str(), "QXCenturyNew");  // bounded
    // 48 is 3 * 16, the first index after the three sets, and it falls back just as set 3 does in
    // the line above.
    EXPECT_STREQ(ceqn_table::GetDefaultFont(48).c_str(), "QXCenturyNew");
}

TEST(StartupDefaults, SpacingValuesAndLabels) {
    // An empty label does not mean an index out of range: 38 and 143 have values of their own but
    // no label.
    const struct {
        uint32_t index;
        uint32_t unit;
        float value;
        const char* label;
    } cases[] = {
        {0, 1, 0.0f, "Overhang adjustment"},
        {3, 1, 5.8f, "Line thickness"},
        {7, 2, 0.35f, "Bar thickness"},
        {38, 1, 50.0f, ""},
        {46, 1, -10.0f, "Top Overhang"},
        {62, 1, 5.0f, "Subscript Before gap"},
        {67, 1, 330.0f, "Vertical Fences"},
        {103, 1, 5.0f, "LSuperscript After gap"},
        {112, 1, 95.0f, "Overprint Black Limit"},
        {114, 1, 100.0f, "Integral circle size"},
        {117, 4, 0.0f, "Max. Equation Width"},
        {121, 1, 2.0f, ""},
        {133, 0, 0.0f, ""},
        {143, 0, 1.0f, ""},
        {144, 1, 0.0f, "Center arrow height"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ceqn_table::GetDefaultSpacing(c.index).unit, c.unit) << c.index;
        EXPECT_FLOAT_EQ(ceqn_table::GetDefaultSpacing(c.index).value, c.value) << c.index;
        EXPECT_STREQ(ceqn_table::GetSpacingLabel(c.index), c.label) << c.index;
    }
    // 145 is the first index past the table. It gives a plain number of 0 and an empty label, not
    // a null one, so callers can use the label as a string.
    EXPECT_EQ(ceqn_table::GetDefaultSpacing(145).unit, cunit::kNumber);
    EXPECT_EQ(ceqn_table::GetDefaultSpacing(145).value, 0.0f);
    EXPECT_STREQ(ceqn_table::GetSpacingLabel(145), "");
}

TEST(TexKeywords, ListsInOrder) {
    // The counts are fixed because callers reach the words by position; a word added or dropped
    // would shift those after it.
    EXPECT_EQ(startup_tables::TexKeywordCount(tex_keywords::LeftDelimiters), 8u);
    EXPECT_EQ(startup_tables::TexKeywordCount(tex_keywords::RightDelimiters), 8u);
    EXPECT_EQ(startup_tables::TexKeywordCount(tex_keywords::SymbolCommands), 7u);
    EXPECT_EQ(startup_tables::TexKeywordCount(tex_keywords::NewLine), 1u);
    EXPECT_EQ(startup_tables::TexKeywordCount(tex_keywords::SizeCommands), 10u);
    // This list is not without entries: it holds one word, the empty string.
    EXPECT_EQ(startup_tables::TexKeywordCount(tex_keywords::Empty), 1u);
    EXPECT_STREQ(startup_tables::TexKeyword(tex_keywords::LeftDelimiters, 0), "{:");
    EXPECT_STREQ(startup_tables::TexKeyword(tex_keywords::RightDelimiters, 5), "~|");
    EXPECT_STREQ(startup_tables::TexKeyword(tex_keywords::SymbolCommands, 6), "\\Join");
    EXPECT_STREQ(startup_tables::TexKeyword(tex_keywords::NewLine, 0), "newline");
    EXPECT_STREQ(startup_tables::TexKeyword(tex_keywords::SizeCommands, 7), "\\LARGE");
    EXPECT_STREQ(startup_tables::TexKeyword(tex_keywords::Empty, 0), "");
    // An index equal to the count is already out of range and gives null, which differs from the
    // empty string, a real word of the list above.
    EXPECT_EQ(startup_tables::TexKeyword(tex_keywords::SizeCommands, 10), nullptr);
    // A value that names no list gives null for the word and 0 for the count, so a loop up to the
    // count does not run at all.
    EXPECT_EQ(startup_tables::TexKeyword(static_cast<tex_keywords>(9), 0), nullptr);
    EXPECT_EQ(startup_tables::TexKeywordCount(static_cast<tex_keywords>(9)), 0u);
}

}  // namespace
}  // namespace QX_TEST_FILE
