// A family with only a regular face: bold and italic are synthesised from its outlines. The face is a tiny font
// built by the test, so every number is known.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/codepage.h"
#include "platform/fonts/font_service.h"
#include "tiny_font.h"

namespace QX_TEST_FILE {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFamily = "Tiny Synthetic Test";
// A family named in Japanese: "テスト明朝" (U+30C6 U+30B9 U+30C8 U+660E U+671D).
constexpr const char* kJapaneseFamilyUtf8 = "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88\xE6\x98\x8E\xE6\x9C\x9D";

class SyntheticStyles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new fs::path(fs::temp_directory_path() / ("qx-tinyfont-" + std::to_string(::getpid())));
        fs::create_directories(*folder_);
        const std::vector<unsigned char> font = BuildTinyFont(kFamily);
        std::ofstream(*folder_ / "TinySynthetic.ttf", std::ios::binary)
            .write(reinterpret_cast<const char*>(font.data()), static_cast<std::streamsize>(font.size()));
        const std::vector<unsigned char> japanese = BuildTinyFont(kJapaneseFamilyUtf8);
        std::ofstream(*folder_ / "TinyJapanese.ttf", std::ios::binary)
            .write(reinterpret_cast<const char*>(japanese.data()), static_cast<std::streamsize>(japanese.size()));
        service_ = MakeSystemFontService().release();
        registered_ = service_->RegisterFontFolder(folder_->string());
    }
    static void TearDownTestSuite() {
        delete service_;
        std::error_code ec;
        fs::remove_all(*folder_, ec);
        delete folder_;
    }

    void SetUp() override { ASSERT_TRUE(registered_); }

    static FontService& Fonts() { return *service_; }

    static inline fs::path* folder_ = nullptr;
    static inline FontService* service_ = nullptr;
    static inline bool registered_ = false;
};

TEST_F(SyntheticStyles, EveryStyleUsesTheOneRegularFile) {
    for (int style = 0; style < 4; ++style) {
        const FontHandle h = Fonts().Open(kFamily, (style & 1) != 0, (style & 2) != 0, 1000, 2);
        EXPECT_EQ(fs::path(Fonts().ResolvedFile(h)).filename(), "TinySynthetic.ttf") << style;
    }
    ASSERT_TRUE(Fonts().CollectInstalledFonts());
    EXPECT_TRUE(Fonts().IsFontInstalled(kFamily));
}

TEST_F(SyntheticStyles, AFaceNamedInTheDoubleByteCodePageIsFoundAndListed) {
    ASSERT_EQ(GetDoubleByteCodePage(), 932u);
    const std::string cp932 = Utf8ToDoubleByteText(kJapaneseFamilyUtf8);
    ASSERT_EQ(cp932, "\x83\x65\x83\x58\x83\x67\x96\xBE\x92\xA9");
    EXPECT_EQ(fs::path(Fonts().ResolvedFile(Fonts().Open(cp932, false, false, 20, 2))).filename(), "TinyJapanese.ttf");
    ASSERT_TRUE(Fonts().CollectInstalledFonts());
    EXPECT_TRUE(Fonts().IsFontInstalled(cp932));
}

TEST_F(SyntheticStyles, TextMetricsAreTheTablesNumbersAtTheEmHeight) {
    FontTextMetrics tm;
    ASSERT_TRUE(Fonts().TextMetrics(Fonts().Open(kFamily, false, false, 1000, 2), tm));
    EXPECT_EQ(tm.ascent, 800);
    EXPECT_EQ(tm.descent, 200);
    EXPECT_EQ(tm.height, 1000);
    EXPECT_EQ(tm.internalLeading, 0);
    EXPECT_EQ(tm.externalLeading, 100);  // 100 - ((800 + 200) - (750 + 250))
    EXPECT_EQ(tm.aveCharWidth, 450);
    ASSERT_TRUE(Fonts().TextMetrics(Fonts().Open(kFamily, false, false, 15, 2), tm));
    EXPECT_EQ(tm.ascent, 12);
    EXPECT_EQ(tm.descent, 3);
    EXPECT_EQ(tm.externalLeading, 2);  // 1.5 rounds up
    EXPECT_EQ(tm.aveCharWidth, 7);     // 6.75
}

TEST_F(SyntheticStyles, GlyphsOfEachStyle) {
    FontGlyphMetrics gm;
    // Regular: the rectangle itself.
    ASSERT_TRUE(Fonts().GlyphMetrics(Fonts().Open(kFamily, false, false, 1000, 2), 'I', false, gm));
    EXPECT_EQ(gm.cellIncX, 400);
    EXPECT_EQ(gm.originX, 100);
    EXPECT_EQ(gm.originY, 700);
    EXPECT_EQ(gm.blackBoxX, 200u);
    EXPECT_EQ(gm.blackBoxY, 700u);
    // At 15 pixels the box is floored and ceiled: x 1.5 .. 4.5 -> 1 .. 5, y 0 .. 10.5 -> 0 .. 11.
    ASSERT_TRUE(Fonts().GlyphMetrics(Fonts().Open(kFamily, false, false, 15, 2), 'I', false, gm));
    EXPECT_EQ(gm.cellIncX, 6);
    EXPECT_EQ(gm.originX, 1);
    EXPECT_EQ(gm.originY, 11);
    EXPECT_EQ(gm.blackBoxX, 4u);
    EXPECT_EQ(gm.blackBoxY, 11u);

    // Italic: sheared by 0.2, so the top edge moves 140 units right; the advance stays.
    ASSERT_TRUE(Fonts().GlyphMetrics(Fonts().Open(kFamily, false, true, 1000, 2), 'I', false, gm));
    EXPECT_EQ(gm.cellIncX, 400);
    EXPECT_EQ(gm.originX, 100);
    EXPECT_EQ(gm.originY, 700);
    EXPECT_EQ(gm.blackBoxX, 340u);
    EXPECT_EQ(gm.blackBoxY, 700u);
    FontGlyphPath path;
    ASSERT_TRUE(Fonts().GlyphOutline(Fonts().Open(kFamily, false, true, 1000, 2), 'I', false, path));
    ASSERT_EQ(path.points.size(), 5u);  // the closing line back to the start is part of the contour
    EXPECT_DOUBLE_EQ(path.points[0].x, 100.0);
    EXPECT_DOUBLE_EQ(path.points[0].y, 0.0);
    EXPECT_DOUBLE_EQ(path.points[1].x, 240.0);
    EXPECT_DOUBLE_EQ(path.points[1].y, 700.0);
    EXPECT_DOUBLE_EQ(path.points[2].x, 440.0);

    // Bold: the outline grows by em / 24 and the advance by as much (41.67 units).
    ASSERT_TRUE(Fonts().GlyphMetrics(Fonts().Open(kFamily, true, false, 1000, 2), 'I', false, gm));
    EXPECT_EQ(gm.cellIncX, 442);
    // The left edge and the baseline stay; the glyph grows right and up: x 100 .. 341.67, y 0 .. 741.67.
    EXPECT_EQ(gm.originX, 100);
    EXPECT_EQ(gm.originY, 742);
    EXPECT_EQ(gm.blackBoxX, 242u);
    EXPECT_EQ(gm.blackBoxY, 742u);

    // Bold italic: both.
    FontGlyphMetrics bi;
    ASSERT_TRUE(Fonts().GlyphMetrics(Fonts().Open(kFamily, true, true, 1000, 2), 'I', false, bi));
    EXPECT_EQ(bi.cellIncX, 442);
    EXPECT_GT(bi.blackBoxX, gm.blackBoxX + 100);

    // The space has no contours in every style.
    ASSERT_TRUE(Fonts().GlyphMetrics(Fonts().Open(kFamily, true, true, 1000, 2), ' ', false, gm));
    EXPECT_EQ(gm.cellIncX, 292);  // 250 + 41.67
    EXPECT_EQ(gm.blackBoxX, 1u);
    EXPECT_EQ(gm.originY, 0);
    // A code the tiny font lacks is a failure, not its empty .notdef.
    EXPECT_FALSE(Fonts().GlyphMetrics(Fonts().Open(kFamily, false, false, 1000, 2), 'J', false, gm));
}

}  // namespace
}  // namespace QX_TEST_FILE
