/*
 * Checks lengths that carry a unit, from conversion to points and between units to the suffix
 * text, and then the widths, names and settings list order of the numbered space kinds.
 * Conversions take a base size in points, which percentages refer to.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "model/unit.h"

namespace QX_TEST_FILE {
namespace {

TEST(Units, ToPointsAndConvert) {
    // A percentage is taken of the base: 50 percent of 10 points is 5. The absolute units below
    // ignore the base.
    EXPECT_FLOAT_EQ(cunit(cunit::kPercent, 50).ToPoints(10), 5.0f);
    EXPECT_FLOAT_EQ(cunit(cunit::kPoint, 7).ToPoints(10), 7.0f);
    // The tolerance of EXPECT_FLOAT_EQ is a few units in the last place, so half of the millimetre
    // value below, 1.417325, would fail here.
    EXPECT_FLOAT_EQ(cunit(cunit::kQ, 2).ToPoints(10), 1.417322f);
    EXPECT_FLOAT_EQ(cunit(cunit::kMillimetre, 1).ToPoints(10), 2.83465f);
    EXPECT_FLOAT_EQ(cunit(cunit::kInch, 1).ToPoints(10), 72.0f);
    EXPECT_FLOAT_EQ(cunit(cunit::kPica, 2).ToPoints(10), 24.0f);
    // A plain number has no length, and an unknown unit such as 9 is treated the same way: both
    // give 0.
    EXPECT_FLOAT_EQ(cunit(cunit::kNumber, 2).ToPoints(10), 0.0f);
    EXPECT_FLOAT_EQ(cunit(9, 2).ToPoints(10), 0.0f);

    // A base below one point, or not a number, counts as 12.
    EXPECT_FLOAT_EQ(cunit(cunit::kPercent, 50).Convert(cunit::kPoint, 0.5f), 6.0f);
    // A NaN makes an ordered comparison false, so a bare "base < 1" test would let it through.
    EXPECT_FLOAT_EQ(cunit(cunit::kPercent, 50).Convert(cunit::kPoint, std::nanf("")), 6.0f);
    EXPECT_FLOAT_EQ(cunit::ConvertToPoints(cunit(cunit::kPercent, 50), 0.5f), 6.0f);
    // Goes by way of points: 1 inch is 72 points, and 72 / 12 is 6 picas.
    EXPECT_FLOAT_EQ(cunit(cunit::kInch, 1).Convert(cunit::kPica, 12), 6.0f);
    // To percent the base divides: 6 of 24 points is 25 percent.
    EXPECT_FLOAT_EQ(cunit(cunit::kPoint, 6).Convert(cunit::kPercent, 24), 25.0f);
    EXPECT_FLOAT_EQ(cunit(cunit::kPoint, 6).Convert(0, 24), 0.0f);
    EXPECT_FLOAT_EQ(cunit(cunit::kPoint, 6).Convert(7, 24), 0.0f);
    EXPECT_FLOAT_EQ(cunit(cunit::kNumber, 6).Convert(cunit::kPoint, 24), 0.0f);

    cunit zero;
    EXPECT_EQ(zero.unit, cunit::kPoint);
    EXPECT_EQ(zero.value, 0.0f);
}

TEST(Units, SetUnitLeavesPlainNumbersAlone) {
    cunit plain(cunit::kNumber, 3);
    plain.SetUnit(cunit::kPoint, 12);
    EXPECT_EQ(plain.unit, cunit::kNumber);
    EXPECT_EQ(plain.value, 3.0f);

    cunit len(cunit::kInch, 1);
    len.SetUnit(cunit::kPoint, 12);
    EXPECT_EQ(len.unit, cunit::kPoint);
    EXPECT_FLOAT_EQ(len.value, 72.0f);
    // Setting the unit it already has leaves the value alone.
    len.SetUnit(cunit::kPoint, 12);
    EXPECT_FLOAT_EQ(len.value, 72.0f);
    // 72 points on a base of 36 make 200 percent.
    len.SetUnit(cunit::kPercent, 36);
    EXPECT_EQ(len.unit, cunit::kPercent);
    EXPECT_FLOAT_EQ(len.value, 200.0f);
}

TEST(Units, Suffixes) {
    const struct {
        uint32_t unit;
        const char* text;
    } cases[] = {{0, " "}, {1, "%"}, {2, "pt"}, {3, "q"}, {4, "mm"}, {5, "in"}, {6, "pc"}, {7, " "}};
    for (const auto& c : cases) {
        // Three bytes hold the longest suffix of two characters and its terminator. The filling of
        // 'x' makes a missing terminator visible.
        char out[3] = {'x', 'x', 'x'};
        cunit(c.unit, 1).WriteSuffix(out);
        EXPECT_STREQ(out, c.text) << c.unit;
    }
    cunit().WriteSuffix(nullptr);
}

TEST(SpaceKinds, FixedWidths) {
    const struct {
        uint32_t kind;
        float p;
        uint32_t zoom;
        float want;
    } cases[] = {
        {0, 12, 100, 0},           {23, 12, 100, 1},          {1, 12, 100, 1},
        {1, 12, 50, 1},            {15, 12, 50, 2},           {16, 12, 50, 3},
        {17, 12, 50, 4},           {15, 12, 300, 6},          {18, 12, 300, 2.125983f},
        {37, 12, 300, -2.125983f}, {9, 12, 100, 2},           {26, 12, 100, 1},
        {10, 12, 100, 2},          {11, 12, 100, 3},          {12, 13, 100, 5},
        {13, 13, 100, 7},          {14, 13.5f, 100, 13.5f},   {19, 0, 100, 1.417322f},
        {20, 0, 100, 2.125983f},   {21, 0, 200, 5.669288f},   {22, 0, 100, 3.543305f},
        {24, 0, 100, 0.3543305f},  {30, 0, 200, -1},          {31, 0, 100, -1},
        {32, 0, 100, -1.5f},       {33, 0, 100, -2},          {34, 0, 100, -3},
        {35, 0, 100, -4},          {36, 0, 100, -0.3543305f}, {38, 0, 100, -1.0629915f},
        {39, 0, 100, -1.417322f},  {27, 12, 300, 0},          {40, 12, 300, 0},
        {0xFFFFFFFF, 12, 300, 0},
    };
    // Kind 15 gives 6 at zoom 300, which is 2 per 100, yet still 2 at zoom 50: a small zoom does
    // not shrink it. Kinds without a fixed width, such as 27 or 40, give 0.
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(GetSpaceKindWidth(c.kind, c.p, c.zoom), c.want) << "kind " << c.kind << " zoom " << c.zoom;
    }
}

TEST(SpaceKinds, NamesAndSettingsListOrder) {
    EXPECT_STREQ(GetSpaceKindName(5), "Space char of the font");
    EXPECT_STREQ(GetSpaceKindName(28), "'n' space");
    EXPECT_EQ(GetSpaceKindName(27), nullptr);
    EXPECT_EQ(GetSpaceKindName(40), nullptr);
    EXPECT_EQ(GetSpaceKindAtListPosition(0), 5u);
    EXPECT_EQ(GetSpaceKindAtListPosition(17), 0u);
    EXPECT_EQ(GetSpaceKindAtListPosition(28), 22u);
    EXPECT_EQ(GetSpaceListPosition(22), 28u);
    EXPECT_EQ(GetSpaceListPosition(6), 7u);
    // A kind the list does not show gives 0, which is also the real position of kind 5.
    EXPECT_EQ(GetSpaceListPosition(27), 0u);
    EXPECT_EQ(GetSpaceListPosition(33), 0u);
    // The list is a permutation of the kinds it shows.
    for (uint32_t pos = 0; pos < kSpaceListLength; ++pos) {
        // Going from position to kind and back must return the same position, which fails if a
        // kind is listed twice.
        EXPECT_EQ(GetSpaceListPosition(GetSpaceKindAtListPosition(pos)), pos);
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
