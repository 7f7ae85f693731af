// The scaling shared by the real and the fake service.
#include <gtest/gtest.h>

#include "platform/fonts/font_service.h"

namespace QX_TEST_FILE {
namespace {

// At height h a table number n becomes n * h / unitsPerEm, rounded to nearest. External leading is
// the hhea gap less the amount by which the Windows height exceeds the hhea height, 87 - (2288 -
// 2268) = 67, and internal leading is the height less the em, 2288 - 2048 = 240.
TEST(ScaleTextMetrics, WindowsMetricsOrTheHheaTable) {
    FontFaceUnits os2;
    os2.unitsPerEm = 2048;
    os2.winAscent = 1854;
    os2.winDescent = 434;
    os2.avgCharWidth = 821;
    os2.hheaAscender = 1825;
    os2.hheaDescender = -443;
    os2.hheaLineGap = 87;

    // The copy keeps the Windows numbers, so a result of 1825 and 443 can only come from the flag
    // being obeyed.
    FontFaceUnits noOs2 = os2;
    noOs2.hasOs2 = false;
    FontFaceUnits zeroWin = os2;
    zeroWin.winAscent = 0;
    zeroWin.winDescent = 0;
    FontFaceUnits bigGap = os2;
    bigGap.hheaLineGap = 300;  // 300 - ((1854 + 434) - (1825 + 443)) = 280 units

    const struct {
        const char* name;
        const FontFaceUnits* units;
        int32_t h;
        FontTextMetrics expected;  // ascent, descent, height, internal leading, external leading, average width
    } cases[] = {
        {"at the em size", &os2, 2048, {1854, 434, 2288, 240, 67, 821}},
        {"at 16 px", &os2, 16, {14, 3, 17, 1, 1, 6}},  // 14.48, 3.39, gap 0.52, width 6.41
        {"without OS/2", &noOs2, 2048, {1825, 443, 2268, 220, 87, 821}},
        {"zero Windows metrics", &zeroWin, 2048, {1825, 443, 2268, 220, 87, 821}},
        {"a line gap larger than the difference", &bigGap, 2048, {1854, 434, 2288, 240, 280, 821}},
        {"height below 1 opens at 1", &os2, 0, {1, 0, 1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // Height is the sum of the two rounded parts, not a rounding of the whole: at 16 px it is
        // 14 + 3 = 17, although 2288 units would scale to 17.875.
        const FontTextMetrics m = ScaleTextMetrics(*c.units, c.h);
        EXPECT_EQ(m.ascent, c.expected.ascent) << c.name;
        EXPECT_EQ(m.descent, c.expected.descent) << c.name;
        EXPECT_EQ(m.height, c.expected.height) << c.name;
        EXPECT_EQ(m.internalLeading, c.expected.internalLeading) << c.name;
        EXPECT_EQ(m.externalLeading, c.expected.externalLeading) << c.name;
        EXPECT_EQ(m.aveCharWidth, c.expected.aveCharWidth) << c.name;
    }
}

TEST(ScaleGlyphMetrics, FloorsAndCeilsTheBoxAndSaturates) {
    FontGlyphUnits g;
    g.advance = 1229;
    g.hasContours = true;
    g.xMin = -41;
    g.yMin = -431;
    g.xMax = 1100;
    g.yMax = 1409;
    // Each edge is rounded outwards before the size is taken: x runs from -1 to 7, which is 8
    // wide, and y from -3 to 9, which is 12 high.
    FontGlyphMetrics m = ScaleGlyphMetrics(g, 2048, 12);  // x -0.24 .. 6.45, y -2.53 .. 8.26
    EXPECT_EQ(m.cellIncX, 7);                              // 7.2
    EXPECT_EQ(m.originX, -1);
    EXPECT_EQ(m.originY, 9);
    EXPECT_EQ(m.blackBoxX, 8u);
    EXPECT_EQ(m.blackBoxY, 12u);

    // A hairline still has a box of at least one pixel.
    g.xMin = g.xMax = 500;
    g.yMin = g.yMax = 0;
    // Both x edges land on 5 exactly, so floor and ceiling agree and the width of 0 has to be
    // raised to 1.
    m = ScaleGlyphMetrics(g, 1000, 10);
    EXPECT_EQ(m.blackBoxX, 1u);
    EXPECT_EQ(m.blackBoxY, 1u);
    EXPECT_EQ(m.originY, 0);

    // Extreme tables at the largest height saturate to 32 bits.
    g.advance = 65535;
    g.xMin = -40000;
    g.xMax = 40000;
    // 65535 * 65535 is about 4.29 billion and -40000 * 65535 about -2.6 billion, both outside 32
    // signed bits. The box size is unsigned but is still held to the signed maximum.
    m = ScaleGlyphMetrics(g, 1, 65535);
    EXPECT_EQ(m.cellIncX, INT32_MAX);
    EXPECT_EQ(m.originX, INT32_MIN);
    EXPECT_EQ(m.blackBoxX, static_cast<uint32_t>(INT32_MAX));
}

}  // namespace
}  // namespace QX_TEST_FILE
