/*
 * Checks how PNG files and buffers are given transparency, in a graded form and in a fallback that
 * marks only white. PlainPng encodes a one-row opaque picture through RasterImage; the tests
 * convert it, then decode the pixels or walk the chunks to see what changed. Conversion in place
 * must leave the file as it was when the input is broken or the write fails. The pixel density
 * comes from a profile setting shared between tests, so the fixture clears it after each one. The
 * last tests cover the decoder's size limit and its RGBA layout.
 */
#include "exchange/png_transparency.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/file_buffer.h"
#include "exchange/raster_image.h"
#include "exchange_test_util.h"
#include "platform/profile.h"
#include "support/read_file.h"

namespace QX_TEST_FILE {
namespace {

using exchangetest::PngChunks;
using exchangetest::Scratch;

struct Rgb {
    uint8_t r, g, b;
};

// A one-row opaque RGB PNG of the colours, as the raster image encodes it.
std::string PlainPng(const std::string& name, const std::vector<Rgb>& colors) {
    RasterImage image;
    EXPECT_NE(image.Create(static_cast<int32_t>(colors.size()), 1, 24), nullptr);
    uint8_t* row = image.Row(0);
    for (size_t i = 0; i < colors.size(); ++i) {
        // Stored pixels are blue, green, red, so the colour is reversed here and comes out as RGB
        // after encoding.
        row[3 * i] = colors[i].b;
        row[3 * i + 1] = colors[i].g;
        row[3 * i + 2] = colors[i].r;
    }
    const std::string path = Scratch(name);
    EXPECT_TRUE(image.SaveToFile(path, RasterImage::kPng));
    return path;
}

class PngTransparency : public ::testing::Test {
protected:
    // The setting would otherwise stay in the profile and change the pHYs chunk of whichever test
    // runs next.
    void TearDown() override { AppProfile().DeleteKey("QXSetting", "PNGRes"); }
};

TEST_F(PngTransparency, TheGradedMethodFollowsTheAlphaRule) {
    // The pure greys above 128 expect twice their distance from white: 200 gives 2 * (255 - 200) =
    // 110, 129 gives 252 and 250 gives 10. Grey 128 is already fully opaque. A slight tint such as
    // 230, 225, 220 is still graded, whereas 250, 240, 200 stays opaque although it is light.
    const struct {
        Rgb color;
        int alpha;
    } cases[] = {
        {{255, 255, 255}, 0},   {{200, 200, 200}, 110}, {{128, 128, 128}, 255}, {{129, 129, 129}, 252},
        {{230, 225, 220}, 58},  {{255, 0, 0}, 255},     {{0, 0, 0}, 255},       {{180, 170, 175}, 255},
        {{250, 250, 250}, 10},  {{250, 240, 200}, 255},
    };
    std::vector<Rgb> colors;
    for (const auto& c : cases) {
        colors.push_back(c.color);
    }
    const std::string path = PlainPng("graded.png", colors);
    ASSERT_TRUE(MakePngFileTransparent(path));
    EXPECT_TRUE(exchangetest::PngCheckPasses(path));
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(exchangetest::DecodePngFile(path, w, h, rgba));
    ASSERT_EQ(w, static_cast<int>(colors.size()));
    // The colour samples must come through unchanged; only alpha may differ from the source.
    for (size_t i = 0; i < colors.size(); ++i) {
        EXPECT_EQ(rgba[4 * i], colors[i].r) << i;
        EXPECT_EQ(rgba[4 * i + 1], colors[i].g) << i;
        EXPECT_EQ(rgba[4 * i + 2], colors[i].b) << i;
        EXPECT_EQ(rgba[4 * i + 3], cases[i].alpha) << i;
    }
}

TEST_F(PngTransparency, ResolutionFromTheProfile) {
    const std::string path = PlainPng("res.png", {{0, 0, 0}, {255, 255, 255}});
    std::vector<uint8_t> plain;
    ASSERT_TRUE(ReadFileToBuffer(path, plain));
    // Dots per inch become dots per metre by dividing by 0.0254 and rounding: 300 gives 11811.02,
    // so 11811, and 72 gives 2834.6, so 2835. An unset key acts like 72. The values 36 and 1200
    // are still accepted, while 35, 1201 and a negative value drop the chunk altogether.
    const struct {
        int dpi;  // 0: not set
        uint32_t perMetre;  // 0: no pHYs chunk
    } cases[] = {{0, 2835}, {72, 2835}, {300, 11811}, {36, 1417}, {1200, 47244}, {35, 0}, {1201, 0}, {-5, 0}};
    for (const auto& c : cases) {
        // Deleting the key tests its absence, which is not the same as storing a zero.
        if (c.dpi == 0) {
            AppProfile().DeleteKey("QXSetting", "PNGRes");
        } else {
            AppProfile().WriteInt("QXSetting", "PNGRes", c.dpi);
        }
        std::vector<uint8_t> out;
        ASSERT_TRUE(MakePngBufferTransparent(plain, 200, out)) << c.dpi;
        bool found = false;
        for (const auto& chunk : PngChunks(std::string(out.begin(), out.end()))) {
            if (chunk.type == "pHYs") {
                found = true;
                ASSERT_EQ(chunk.data.size(), 9u);
                // A pHYs chunk holds the horizontal and vertical density as big-endian 32-bit
                // numbers, then a unit byte, where 1 means the metre.
                EXPECT_EQ(exchangetest::BigEndian32(chunk.data, 0), c.perMetre) << c.dpi;
                EXPECT_EQ(exchangetest::BigEndian32(chunk.data, 4), c.perMetre) << c.dpi;
                EXPECT_EQ(chunk.data[8], 1);
            }
        }
        // The checks inside the loop run only when the chunk exists, so its presence has to be
        // compared separately.
        EXPECT_EQ(found, c.perMetre != 0) << c.dpi;
    }
}

TEST_F(PngTransparency, TheFallbackAddsOnlyATransparentWhite) {
    const std::vector<Rgb> colors = {{255, 255, 255}, {200, 200, 200}, {0, 0, 0}, {255, 0, 0}};
    const std::string path = PlainPng("fallback.png", colors);
    ASSERT_TRUE(RewritePngWithWhiteTransparent(path));
    EXPECT_TRUE(exchangetest::PngCheckPasses(path));
    std::vector<std::string> types;
    std::string trns;
    for (const auto& chunk : PngChunks(testfiles::ReadFile(path))) {
        types.push_back(chunk.type);
        if (chunk.type == "tRNS") {
            trns = chunk.data;
        }
    }
    // The exact list also proves that no pHYs chunk is added on this path. PNG requires tRNS to
    // come before the first IDAT.
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "tRNS", "IDAT", "IEND"}));
    // For RGB images tRNS stores one 16-bit big-endian sample per channel even at 8 bits, so white
    // is 0x00FF three times.
    EXPECT_EQ(trns, std::string("\0\xff\0\xff\0\xff", 6));
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(exchangetest::DecodePngFile(path, w, h, rgba));
    for (size_t i = 0; i < colors.size(); ++i) {
        EXPECT_EQ(rgba[4 * i], colors[i].r);
        EXPECT_EQ(rgba[4 * i + 1], colors[i].g);
        EXPECT_EQ(rgba[4 * i + 2], colors[i].b);
        // The match is exact: light grey 200, which the graded method makes partly transparent,
        // stays opaque here.
        EXPECT_EQ(rgba[4 * i + 3], i == 0 ? 0 : 255) << i;
    }
}

TEST_F(PngTransparency, ANonPngOrABrokenPngIsLeftUntouched) {
    const std::string text = Scratch("not.png");
    ASSERT_TRUE(WriteBufferToFile(std::vector<uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}, text));
    EXPECT_FALSE(RewritePngWithWhiteTransparent(text));
    EXPECT_FALSE(MakePngFileTransparent(text));
    EXPECT_EQ(testfiles::ReadFile(text), "not a png");

    // A PNG cut inside its image data.
    const std::string path = PlainPng("cut.png", std::vector<Rgb>(300, {10, 200, 30}));
    std::string bytes = testfiles::ReadFile(path);
    // The IEND chunk takes 12 bytes and the IDAT checksum 4, so removing 20 also cuts 4 bytes of
    // compressed data.
    bytes.resize(bytes.size() - 20);
    const std::string cut = Scratch("cut-short.png");
    ASSERT_TRUE(WriteBufferToFile(std::vector<uint8_t>(bytes.begin(), bytes.end()), cut));
    EXPECT_FALSE(MakePngFileTransparent(cut));
    EXPECT_FALSE(RewritePngWithWhiteTransparent(cut));
    EXPECT_EQ(testfiles::ReadFile(cut), bytes);
    EXPECT_FALSE(MakePngFileTransparent(Scratch("missing.png")));
}

TEST_F(PngTransparency, AFailedRewriteKeepsTheFile) {
    const std::string path = PlainPng("keep.png", std::vector<Rgb>(64, {255, 255, 255}));
    const std::string before = testfiles::ReadFile(path);
    {
        // Sixteen bytes are too few for even the PNG signature and IHDR, so no rewrite can
        // complete. The inner scope lifts the limit before the file is read back.
        exchangetest::ScopedFileSizeLimit limit(16);
        EXPECT_FALSE(MakePngFileTransparent(path));
        EXPECT_FALSE(RewritePngWithWhiteTransparent(path));
    }
    EXPECT_EQ(testfiles::ReadFile(path), before);
    // No temporary is left beside it.
    size_t files = 0;
    // A leftover whose name extends "keep.png" would raise the count above the one original file.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
        files += entry.path().filename().string().starts_with("keep.png") ? 1 : 0;
    }
    EXPECT_EQ(files, 1u);
}

TEST_F(PngTransparency, DecodingRefusesSidesBeyondTheCanvasLimit) {
    // A valid header of 40,000 x 1 pixels; the decoder stops at the header.
    RasterImage image;
    // One bit per pixel keeps the wide row small, at 5,000 bytes.
    ASSERT_NE(image.Create(40000, 1, 1), nullptr);
    const std::string path = Scratch("wide.png");
    ASSERT_TRUE(image.SaveToFile(path, RasterImage::kPng));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadFileToBuffer(path, bytes));
    PngWorkImage work;
    EXPECT_FALSE(ReadPngFromMemory(bytes, work));
    EXPECT_TRUE(work.pixels.empty());
    // The same file is rewritten at a width of 32767, which must still be accepted, and the work
    // image of the refused read is reused.
    ASSERT_NE(image.Create(32767, 1, 1), nullptr);
    ASSERT_TRUE(image.SaveToFile(path, RasterImage::kPng));
    ASSERT_TRUE(ReadFileToBuffer(path, bytes));
    EXPECT_TRUE(ReadPngFromMemory(bytes, work));
    EXPECT_EQ(work.width, 32767);
}

TEST_F(PngTransparency, RgbReadsAsRgbaWithAnOpaqueAlphaAfterTheSamples) {
    const std::string path = PlainPng("rgba.png", {{1, 2, 3}, {4, 5, 6}});
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadFileToBuffer(path, bytes));
    PngWorkImage work;
    ASSERT_TRUE(ReadPngFromMemory(bytes, work));
    // Colour type 6 is PNG's truecolour with alpha, so two pixels of four 8-bit samples fill the 8
    // row bytes.
    EXPECT_EQ(work.colorType, 6);
    EXPECT_EQ(work.bitDepth, 8);
    ASSERT_EQ(work.rowBytes, 8u);
    EXPECT_EQ(std::vector<uint8_t>(work.pixels.begin(), work.pixels.end()),
              (std::vector<uint8_t>{1, 2, 3, 255, 4, 5, 6, 255}));
}

}  // namespace
}  // namespace QX_TEST_FILE
