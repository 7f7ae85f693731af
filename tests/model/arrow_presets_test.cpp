// The arrow-head presets: their prepared outlines and the numbers read back from an outline.
#include <gtest/gtest.h>

#include "model/arrow_presets.h"
#include "model/ceqn_table.h"

namespace QX_TEST_FILE {
namespace {

// Compares the metrics and the five outline points. A failed ASSERT ends this helper alone; the
// calling test goes on with its next row.
void ExpectSamePoints(const ceqn_glyph& a, const ceqn_glyph& b) {
    EXPECT_EQ(a.count, b.count);
    EXPECT_EQ(a.value, b.value);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    for (uint32_t i = 0; i < 5; ++i) {
        mypoint p;
        mypoint q;
        ASSERT_TRUE(a.GetPoint(i, &p));
        ASSERT_TRUE(b.GetPoint(i, &q));
        EXPECT_EQ(p.x, q.x) << i;
        EXPECT_EQ(p.y, q.y) << i;
    }
}

TEST(ArrowPresets, PreparedOutlinesAreThoseOfTheShownNumbers) {
    ceqn_glyph left;
    ceqn_glyph right;
    left.SetLeftArrow(100, 80, 80, 10, 28);
    right.SetRightArrow(100, 80, 80, 10, 28);
    ASSERT_NE(GetPresetLeftArrow(6), nullptr);
    ExpectSamePoints(*GetPresetLeftArrow(6), left);
    ExpectSamePoints(*GetPresetRightArrow(6), right);
    EXPECT_STREQ(kArrowPresets[6].name, "Triangle Large");
    // Row 0 has no outline, so the loop starts at 1. BuildArrowHeads refills both outlines on each
    // pass, which lets the same two objects serve for all rows.
    for (int row = 1; row < kArrowPresetCount; ++row) {
        BuildArrowHeads(kArrowPresets[row].numbers, left, right);
        ExpectSamePoints(*GetPresetLeftArrow(row), left);
        ExpectSamePoints(*GetPresetRightArrow(row), right);
    }
    EXPECT_EQ(GetPresetLeftArrow(0), nullptr);
    EXPECT_EQ(GetPresetRightArrow(12), nullptr);
    // The table has one entry beyond kArrowPresetCount, whose null name marks the end.
    EXPECT_EQ(kArrowPresets[kArrowPresetCount].name, nullptr);
}

TEST(ArrowPresets, NumbersReadBackFromEitherOutline) {
    ceqn_table tables;
    const ArrowNumbers factory{80, 120, 80, 14, 33};
    EXPECT_TRUE(ArrowPointsLeft(*ceqn_table::GetDefaultLeftArrow()));
    EXPECT_EQ(ReadArrowNumbers(*ceqn_table::GetDefaultLeftArrow()), factory);
    // Left heads give their numbers back for each preset. The right head is compared under the
    // condition below, so a preset whose peak is smaller than its center is checked on the left
    // side alone.
    for (int row = 1; row < kArrowPresetCount; ++row) {
        const ArrowNumbers n = kArrowPresets[row].numbers;
        EXPECT_EQ(ReadArrowNumbers(*GetPresetLeftArrow(row)), n) << row;
        // The mirrored head reads the same numbers when the peak lies beyond the notch.
        if (n.peak >= n.center) {
            EXPECT_FALSE(ArrowPointsLeft(*GetPresetRightArrow(row)));
            EXPECT_EQ(ReadArrowNumbers(*GetPresetRightArrow(row)), n) << row;
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
