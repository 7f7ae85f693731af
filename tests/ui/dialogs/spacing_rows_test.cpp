// The spacing rows: which row edits each spacing value, with which check, and the shared number-text rules.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "model/ceqn_table.h"
#include "ui/dialogs/spacing_rows.h"

namespace QX_TEST_FILE {
namespace {

TEST(SpacingRows, EveryShownIndexHasExactlyOneRow) {
    const std::set<uint32_t> hidden = {38, 52, 53, 54, 123, 133, 134, 140, 141, 142, 143};
    std::map<uint32_t, int> rowsOf;
    for (const SpacingRow& row : SpacingRows()) {
        ++rowsOf[row.index];
    }
    for (uint32_t index = 0; index < 145; ++index) {
        const int expected = hidden.count(index) != 0 || index == kBaselineIndex ? 0 : 1;
        EXPECT_EQ(rowsOf[index], expected) << index;
        EXPECT_EQ(FindSpacingRow(index) != nullptr, expected == 1) << index;
    }
    EXPECT_EQ(FindSpacingRow(145), nullptr);
    // The Baseline Location list stands for index 121.
    EXPECT_EQ(FindSpacingRow(kBaselineIndex), nullptr);
}

TEST(SpacingRows, ChecksAndPercentRows) {
    struct Clamp {
        uint32_t index;
        int low;
        int high;
    };
    const Clamp clamps[] = {{94, 0, 100}, {96, 0, 100}, {99, 0, 100}, {112, 0, 100},
                            {97, 0, 50},  {98, 0, 50},  {114, 50, 200}};
    int clampRows = 0;
    for (const SpacingRow& row : SpacingRows()) {
        if (row.check == SpacingCheck::kClamp) {
            ++clampRows;
            EXPECT_TRUE(row.percentOnly) << int(row.index);
        }
    }
    EXPECT_EQ(clampRows, 7);
    for (const Clamp& c : clamps) {
        const SpacingRow* row = FindSpacingRow(c.index);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->check, SpacingCheck::kClamp) << c.index;
        EXPECT_EQ(row->low, c.low) << c.index;
        EXPECT_EQ(row->high, c.high) << c.index;
    }
    EXPECT_TRUE(FindSpacingRow(111)->percentOnly);
    EXPECT_EQ(FindSpacingRow(111)->check, SpacingCheck::kRange);
    EXPECT_EQ(FindSpacingRow(0)->check, SpacingCheck::kNone);
    EXPECT_EQ(FindSpacingRow(117)->check, SpacingCheck::kWidth);
    EXPECT_EQ(FindSpacingRow(117)->page, kSpacingBounding);
}

TEST(SpacingRows, PagesHoldTheirRowsInFieldOrderWithDistinctControlsAndPreviews) {
    const int rowCounts[kSpacingTeXRule] = {8, 9, 3, 8, 8, 10, 10, 8, 6, 10, 10, 10, 4, 10, 8, 3, 8};
    for (int p = 0; p < kSpacingTeXRule; ++p) {
        const auto page = static_cast<SpacingPageKind>(p);
        std::set<int> fields;
        std::set<int> lists;
        std::set<int> numbers;
        for (const SpacingRow& row : SpacingRows()) {
            if (row.page != page) {
                continue;
            }
            EXPECT_TRUE(fields.insert(row.field).second) << p << " " << row.field;
            EXPECT_TRUE(lists.insert(row.list).second) << p << " " << row.list;
            EXPECT_TRUE(numbers.insert(row.row).second) << p << " " << int(row.row);
            EXPECT_GE(row.row, 1);
            EXPECT_LE(row.row, GetSpacingPageText(page).previewCount);
            // Each row's label is the program's own name of its spacing value.
            EXPECT_STRNE(ceqn_table::GetSpacingLabel(row.index), "") << int(row.index);
        }
        EXPECT_EQ(static_cast<int>(fields.size()), rowCounts[p]) << GetSpacingPageText(page).className;
        // The page's field order names exactly its fields (and the Baseline Location list on the export page).
        std::set<int> ordered;
        for (int16_t id : SpacingFieldOrder(page)) {
            if (id != kBaselineListId || page != kSpacingBounding) {
                ordered.insert(id);
            }
        }
        if (page != kSpacingBounding) {
            // Pages without all ten rows list only a prefix of the default order; every row is in it.
            for (int field : fields) {
                EXPECT_EQ(ordered.count(field), 1u) << p << " " << field;
            }
        } else {
            EXPECT_EQ(ordered, fields);
        }
    }
    // The preview of a row follows its row number, not its place: "Line btwn Boxes Overhang" is row 8.
    EXPECT_EQ(FindSpacingRow(128)->row, 8);
    EXPECT_EQ(FindSpacingRow(128)->preview, 1679);
    EXPECT_STREQ(ceqn_table::GetSpacingLabel(128), "Line btwn Boxes Overhang");
}

TEST(SpacingRows, TrimTrailingZeros) {
    const std::pair<const char*, const char*> cases[] = {
        {"12.500", "12.5"}, {"100.000", "100"}, {"0.000", "0"}, {"-0.000", "-0"},
        {"250", "250"},     {".500", ".500"},   {"", ""},       {"10.", "10"},
    };
    for (const auto& [in, out] : cases) {
        std::string text = in;
        TrimTrailingZeros(text);
        EXPECT_EQ(text, out) << in;
    }
    EXPECT_EQ(FormatValueText(12.5f), "12.5");
    EXPECT_EQ(FormatValueText(100.0f), "100");
    EXPECT_EQ(FormatValueText(0.25f), "0.25");
    EXPECT_EQ(FormatValueText(0.0f), "0");
    EXPECT_EQ(FormatValueText(1.0f / 3.0f), "0.333");
}

TEST(SpacingRows, TabStripRowsGrowUntilTabsAreWideEnough) {
    const struct {
        int width;
        int rows;
        int tabWidth;
    } cases[] = {
        {300, 3, 49},     // 1 row: 16, 2 rows: 32, 3 rows of 6: 49
        {617, 1, 34},     // 612 / 18 = 34 fits in one row
        {616, 2, 67},
        {38, 18, 33},     // never wide enough: one tab per row
        {0, 18, -5},
    };
    for (const auto& c : cases) {
        const SpacingTabLayout layout = ComputeSpacingTabLayout(c.width, 18);
        EXPECT_EQ(layout.rows, c.rows) << c.width;
        EXPECT_EQ(layout.width, c.tabWidth) << c.width;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
