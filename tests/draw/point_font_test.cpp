/*
 * Checks how CreatePointFont turns a face name, style bits and a size into a font, with the
 * quality taken from the preceding SetTextQuality call.
 */
#include <gtest/gtest.h>

#include "foundation/font/myfont.h"
#include "platform/canvas/point_font.h"
#include "platform/fonts/font_service.h"

namespace QX_TEST_FILE {
TEST(PointFont, StyleBitsSizeQualityAndFaceLength) {
    SetTextQuality(2);
    PointFont f = CreatePointFont("DejaVu Sans", 1 | 4, 12);
    EXPECT_EQ(f.font.face, "DejaVu Sans");
    EXPECT_TRUE(f.font.bold);
    EXPECT_FALSE(f.font.italic);
    EXPECT_TRUE(f.underline);
    EXPECT_EQ(f.font.pixelHeight, 12);  // 72 pixels per inch
    EXPECT_EQ(f.font.quality, 2);

    SetTextQuality(3);
    // The face of 40 letters is cut to 31, and size 0 gives height 1.
    f = CreatePointFont(std::string(40, 'x'), 2, 0);
    EXPECT_EQ(f.font.face, std::string(31, 'x'));
    EXPECT_FALSE(f.font.bold);
    EXPECT_TRUE(f.font.italic);
    EXPECT_FALSE(f.underline);
    EXPECT_EQ(f.font.pixelHeight, 1);
    EXPECT_EQ(f.font.quality, 3);

    // Quality 4 comes out as 2, whereas 2 and 3 are kept.
    SetTextQuality(4);
    EXPECT_EQ(CreatePointFont("a", 0, -5).font.quality, 2);
    EXPECT_EQ(CreatePointFont("a", 0, -5).font.pixelHeight, 1);
    EXPECT_EQ(CreatePointFont("a", 0, 0x7FFFFFFF).font.pixelHeight, kMaxFontPixelHeight);
    SetTextQuality(2);
}
}  // namespace QX_TEST_FILE
