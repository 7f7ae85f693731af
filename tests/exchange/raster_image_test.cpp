/*
 * Exercises RasterImage from allocation to encoded file: row sizes and palettes at each depth,
 * refusal of impossible sizes, conversion from a Cairo canvas, pixel lookup, and JPEG and PNG
 * output. Rows are stored bottom-up with blue first, whereas the decoders deliver them top down
 * with red first, so the encoding tests check both conversions. Pictures are written into the
 * temporary folder, decoded through DecodeJpeg or the shared PNG helper, and compared with the
 * source. PNG results must match exactly; JPEG colours are checked within a small tolerance on
 * uniform pictures only.
 */
#include "exchange/raster_image.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/canvas/cairo_canvas.h"
#include "exchange_test_util.h"
#include "support/read_file.h"

namespace QX_TEST_FILE {
namespace {

std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("qx-raster-") + name)).string();
}

struct Rgb {
    int r, g, b;
};

// The pixels of a JPEG file through libjpeg, rows top down.
bool DecodeJpeg(const std::string& path, int& w, int& h, std::vector<Rgb>& pixels) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        return false;
    }
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    // The error manager has to be in place before jpeg_create_decompress, which already reports
    // problems through it.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    // The output colour space must be set between these two calls: reading the header fills in a
    // default, and starting decompression fixes the choice along with the output dimensions read
    // below.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    w = static_cast<int>(cinfo.output_width);
    h = static_cast<int>(cinfo.output_height);
    std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
    pixels.clear();
    // jpeg_read_scanlines advances output_scanline itself, which is what ends this loop.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW r = row.data();
        jpeg_read_scanlines(&cinfo, &r, 1);
        for (int x = 0; x < w; ++x) {
            pixels.push_back({row[3 * x], row[3 * x + 1], row[3 * x + 2]});
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return true;
}

TEST(RasterImage, CreateSizesRowsAndZeroFillsThem) {
    RasterImage image;
    ASSERT_NE(image.Create(3, 2, 24), nullptr);
    // Three pixels of 3 bytes make 9, rounded up to a multiple of 4, so 12 per row and 24 for both
    // rows.
    EXPECT_EQ(image.EffectiveWidth(), 12u);
    EXPECT_EQ(image.Header().sizeImage, 24u);
    EXPECT_EQ(image.PaletteSize(), 0u);
    EXPECT_EQ(image.ColorKind(), RasterImage::kRgbColors);
    ASSERT_EQ(image.DibSize(), 40u + 24u);
    // The block starts with the header as a BMP file holds it.
    const uint8_t* dib = image.Dib();
    // Header fields are little-endian, and these values fit in the lowest byte: header size at 0,
    // width at 4, height at 8, planes at 12, bits per pixel at 14 and image size at 20.
    EXPECT_EQ(dib[0], 40);
    EXPECT_EQ(dib[4], 3);
    EXPECT_EQ(dib[8], 2);
    EXPECT_EQ(dib[12], 1);
    EXPECT_EQ(dib[14], 24);
    EXPECT_EQ(dib[20], 24);
    for (size_t i = 40; i < image.DibSize(); ++i) {
        ASSERT_EQ(dib[i], 0) << i;
    }

    // A requested depth is raised to the next supported one: 2 becomes 4, 5 becomes 8, and 9 or
    // more becomes 24, while 0 gives 1. For width 10 the rows need 2, 5, 10 and 30 bytes, which
    // pad to 4, 8, 12 and 32.
    const struct {
        int asked, bits;
        uint32_t palette;
        size_t rowBytes;  // for width 10
    } cases[] = {{0, 1, 2, 4}, {1, 1, 2, 4}, {2, 4, 16, 8}, {4, 4, 16, 8}, {5, 8, 256, 12},
                 {8, 8, 256, 12}, {9, 24, 0, 32}, {16, 24, 0, 32}, {32, 24, 0, 32}};
    for (const auto& c : cases) {
        ASSERT_NE(image.Create(10, 3, c.asked), nullptr) << c.asked;
        EXPECT_EQ(image.BitsPerPixel(), c.bits) << c.asked;
        EXPECT_EQ(image.PaletteSize(), c.palette) << c.asked;
        EXPECT_EQ(image.EffectiveWidth(), c.rowBytes) << c.asked;
        EXPECT_EQ(image.ColorKind(), c.bits <= 8 ? RasterImage::kPaletteColors : RasterImage::kRgbColors);
    }
}

TEST(RasterImage, ImagesTooLargeOrWithoutPixelsAreRefused) {
    RasterImage image;
    // Starting from a valid image shows that a failed Create also discards the previous one.
    ASSERT_NE(image.Create(4, 4, 24), nullptr);
    EXPECT_EQ(image.Create(70000, 70000, 24), nullptr);  // 14.7 GB: beyond the 32-bit image size
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.Create(0, 5, 24), nullptr);
    EXPECT_EQ(image.Create(5, -1, 8), nullptr);
    // The largest 32-bit width passes a sign check, but at 3 bytes per pixel its row no longer
    // fits in 32 bits.
    EXPECT_EQ(image.Create(0x7FFFFFFF, 1, 24), nullptr);
    EXPECT_FALSE(image.IsValid());
}

TEST(RasterImage, FromTheRenderedImageWithItsOwnDepth) {
    CairoCanvas canvas;
    ASSERT_TRUE(canvas.Create(5, 4));
    // The rectangle's right and bottom edges are exclusive. CanvasRgb takes red first and RgbQuad
    // blue first, so this colour is expected below as 10, 20, 30.
    canvas.FillRect({1, 0, 3, 1}, CanvasBrush::Solid(CanvasRgb(30, 20, 10)));  // top row, x 1..2
    canvas.FillRect({0, 3, 1, 4}, CanvasBrush::Solid(CanvasRgb(200, 100, 50)));  // bottom-left pixel
    RasterImage image;
    // A depth of -1 requests the canvas's own depth, which comes out as 24 bits without a palette.
    ASSERT_TRUE(image.CreateFromBitmap(canvas, -1));
    EXPECT_EQ(image.BitsPerPixel(), 24);
    EXPECT_EQ(image.PaletteSize(), 0u);
    // Stored rows are bottom-up: the canvas's top row is stored row 3.
    EXPECT_EQ(image.GetPixelColor(1, 3), (RgbQuad{10, 20, 30, 0}));
    EXPECT_EQ(image.GetPixelColor(0, 0), (RgbQuad{50, 100, 200, 0}));
    // This pixel lies outside both rectangles and reads as the canvas's white.
    EXPECT_EQ(image.GetPixelColor(4, 1), (RgbQuad{255, 255, 255, 0}));
    // The packed value keeps red in the lowest byte: blue 50 is 0x32, green 100 is 0x64 and red
    // 200 is 0xC8.
    EXPECT_EQ(RgbQuadToColorRef(image.GetPixelColor(0, 0)), 0x003264C8u);
    // Coordinates outside the picture are allowed; a 24-bit image answers them with a zero colour.
    EXPECT_EQ(image.GetPixelColor(-1, 0), RgbQuad{});
    EXPECT_EQ(image.GetPixelColor(5, 0), RgbQuad{});
    EXPECT_EQ(image.GetPixelIndex(-1, 0), 0u);

    // Palette depths take their fixed palette: black and white stay exact.
    for (int depth : {1, 4, 8}) {
        RasterImage p;
        ASSERT_TRUE(p.CreateFromBitmap(canvas, depth)) << depth;
        EXPECT_EQ(p.BitsPerPixel(), depth);
        EXPECT_EQ(p.GetPixelColor(4, 1), (RgbQuad{255, 255, 255, 0})) << depth;
        // The dark brown: black in 1 and 4 bits, the nearest grey of the ramp in 8 bits.
        const uint8_t dark = depth == 8 ? 19 : 0;
        EXPECT_EQ(p.GetPixelColor(1, 3), (RgbQuad{dark, dark, dark, 0})) << depth;
        // On palette images a lookup outside the picture returns the background index, and the
        // colour lookup resolves that index through the palette. Position 9, 9 is outside the 5 x
        // 4 picture.
        p.SetBackgroundIndex(1);
        EXPECT_EQ(p.GetPixelIndex(9, 9), 1u);
        EXPECT_EQ(p.GetPixelColor(-1, 0), p.GetPaletteColor(1));
    }
}

TEST(RasterImage, ACanvasWithoutImageGivesNoImage) {
    CairoCanvas canvas;
    RasterImage image;
    // The earlier valid image must not survive the failed conversion, or the two saves below would
    // write stale pixels.
    ASSERT_NE(image.Create(2, 2, 24), nullptr);
    EXPECT_FALSE(image.CreateFromBitmap(canvas, -1));
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.LastError(), "GetDIBits failed");
    EXPECT_FALSE(image.SaveToFile(TempPath("none.jpg"), RasterImage::kJpeg));
    EXPECT_FALSE(image.SaveToFile(TempPath("none.png"), RasterImage::kPng));
}

TEST(RasterImage, PixelIndicesAtEveryDepth) {
    RasterImage image;
    ASSERT_NE(image.Create(10, 1, 4), nullptr);
    // At 4 bits the left pixel sits in the high half of the byte: 0xA5 holds pixels 0 and 1, and
    // byte 4 holds pixels 8 and 9.
    image.Row(0)[0] = 0xA5;
    image.Row(0)[4] = 0x3C;
    EXPECT_EQ(image.GetPixelIndex(0, 0), 0xAu);
    EXPECT_EQ(image.GetPixelIndex(1, 0), 0x5u);
    EXPECT_EQ(image.GetPixelIndex(8, 0), 0x3u);
    EXPECT_EQ(image.GetPixelIndex(9, 0), 0xCu);
    ASSERT_NE(image.Create(10, 1, 1), nullptr);
    // At 1 bit the leftmost pixel is the highest bit. 0x81 is 10000001, setting pixels 0 and 7,
    // and 0x40 is 01000000, setting pixel 9.
    image.Row(0)[0] = 0x81;
    image.Row(0)[1] = 0x40;
    const uint32_t bits[] = {1, 0, 0, 0, 0, 0, 0, 1, 0, 1};
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(image.GetPixelIndex(x, 0), bits[x]) << x;
    }
    EXPECT_EQ(image.GetPaletteColor(2), RgbQuad{});  // outside the 2-entry palette
}

TEST(RasterImage, JpegSwapsBlueAndRedAndWritesTopRowFirst) {
    RasterImage image;
    ASSERT_NE(image.Create(16, 16, 24), nullptr);
    for (int y = 0; y < 16; ++y) {
        uint8_t* row = image.Row(y);
        for (int x = 0; x < 16; ++x) {
            row[3 * x] = 10;
            row[3 * x + 1] = 20;
            row[3 * x + 2] = 30;
        }
    }
    // Full quality and a single flat colour keep the JPEG loss down to rounding, which the
    // tolerance of 2 absorbs.
    image.SetJpegQuality(100);
    const std::string path = TempPath("uniform.jpg");
    ASSERT_TRUE(image.SaveToFile(path, RasterImage::kJpeg));
    EXPECT_EQ(image.FormatType(), RasterImage::kJpeg);
    int w = 0, h = 0;
    std::vector<Rgb> pixels;
    ASSERT_TRUE(DecodeJpeg(path, w, h, pixels));
    ASSERT_EQ(w, 16);
    ASSERT_EQ(h, 16);
    for (const Rgb& p : pixels) {
        ASSERT_NEAR(p.r, 30, 2);
        ASSERT_NEAR(p.g, 20, 2);
        ASSERT_NEAR(p.b, 10, 2);
    }
    std::remove(path.c_str());
}

TEST(RasterImage, PngWritesTopRowFirstAndSwapsBlueAndRed) {
    RasterImage image;
    ASSERT_NE(image.Create(2, 2, 24), nullptr);
    // Stored row 1 is the top of the picture.
    const uint8_t top[] = {1, 2, 3, 4, 5, 6};
    const uint8_t bottom[] = {7, 8, 9, 10, 11, 12};
    // Only the 6 pixel bytes are copied; the 2 padding bytes of the 8-byte row keep their zeros.
    std::memcpy(image.Row(1), top, 6);
    std::memcpy(image.Row(0), bottom, 6);
    const std::string path = TempPath("rows.png");
    ASSERT_TRUE(image.SaveToFile(path, RasterImage::kPng));
    const std::string file = testfiles::ReadFile(path);
    // Only IHDR, IDAT and IEND.
    EXPECT_EQ(file.find("PLTE"), std::string::npos);
    // The encoder writes no density or text chunk of its own, so the names must not occur anywhere
    // in the raw bytes.
    EXPECT_EQ(file.find("pHYs"), std::string::npos);
    EXPECT_EQ(file.find("tEXt"), std::string::npos);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(exchangetest::DecodePngFile(path, w, h, rgba));
    // The top stored row 1, 2, 3 comes first and turns into 3, 2, 1 with an opaque alpha; the
    // bottom row follows.
    const std::vector<uint8_t> expected = {3, 2, 1, 255, 6, 5, 4, 255, 9, 8, 7, 255, 12, 11, 10, 255};
    EXPECT_EQ(rgba, expected);
    std::remove(path.c_str());
}

TEST(RasterImage, PaletteImagesOfOneAndFourBitsEncodeThroughTheirIndices) {
    for (int bits : {1, 4, 8}) {
        RasterImage image;
        ASSERT_NE(image.Create(5, 3, bits), nullptr);
        RgbQuad* palette = image.Palette();
        const uint32_t entries = image.PaletteSize();
        for (uint32_t i = 0; i < entries; ++i) {
            // Green differs for every index, so a wrong index shows up as a wrong colour even
            // where the other channels wrap at 256.
            palette[i] = {static_cast<uint8_t>(i * 7), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 13), 0};
        }
        // Index (x + y) mod entries, written at the depth's packing.
        for (int y = 0; y < 3; ++y) {
            uint8_t* row = image.Row(y);
            for (int x = 0; x < 5; ++x) {
                // The modulus matters only at 1 bit, where the indices alternate; at 4 and 8 bits
                // the largest is 4 + 2 = 6.
                const uint32_t index = static_cast<uint32_t>(x + y) % entries;
                if (bits == 8) {
                    row[x] = static_cast<uint8_t>(index);
                } else if (bits == 4) {
                    // Combining with |= relies on Create having zeroed the rows, since
                    // neighbouring pixels share a byte. Even x goes to the high half, so x = 3
                    // lands in the low half of byte 1.
                    row[x / 2] |= static_cast<uint8_t>(x % 2 == 0 ? index << 4 : index);
                } else {
                    // Pixel x = 2 is shifted by 5, matching the highest-bit-first order that
                    // GetPixelIndex reads.
                    row[x / 8] |= static_cast<uint8_t>(index << (7 - x % 8));
                }
            }
        }
        const std::string png = TempPath("palette.png");
        ASSERT_TRUE(image.SaveToFile(png, RasterImage::kPng)) << bits;
        EXPECT_NE(testfiles::ReadFile(png).find("PLTE"), std::string::npos);
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(exchangetest::DecodePngFile(png, w, h, rgba)) << bits;
        ASSERT_EQ(w, 5);
        ASSERT_EQ(h, 3);
        for (int top = 0; top < 3; ++top) {
            for (int x = 0; x < 5; ++x) {
                // Decoded row 0 is stored row 2, hence the flip.
                const RgbQuad c = image.GetPixelColor(x, 2 - top);
                const uint8_t* p = &rgba[static_cast<size_t>(top * 5 + x) * 4];
                EXPECT_EQ(p[0], c.red) << bits << " " << x << "," << top;
                EXPECT_EQ(p[1], c.green);
                EXPECT_EQ(p[2], c.blue);
            }
        }
        const std::string jpg = TempPath("palette.jpg");
        image.SetJpegQuality(100);
        ASSERT_TRUE(image.SaveToFile(jpg, RasterImage::kJpeg)) << bits;
        std::vector<Rgb> pixels;
        ASSERT_TRUE(DecodeJpeg(jpg, w, h, pixels)) << bits;
        // Only the pixel count is checked for JPEG, because lossy coding blurs colours that change
        // from pixel to pixel.
        ASSERT_EQ(pixels.size(), 15u);
        std::remove(png.c_str());
        std::remove(jpg.c_str());
    }
}

TEST(RasterImage, AUniformFourBitImageEncodesItsPaletteColour) {
    RasterImage image;
    ASSERT_NE(image.Create(16, 16, 4), nullptr);
    image.Palette()[3] = {10, 20, 30, 0};
    for (int y = 0; y < 16; ++y) {
        // Each 0x33 byte is two pixels of index 3. Sixteen pixels fill exactly 8 bytes, so the row
        // has no padding.
        std::memset(image.Row(y), 0x33, image.EffectiveWidth());
    }
    image.SetJpegQuality(100);
    const std::string path = TempPath("uniform4.jpg");
    ASSERT_TRUE(image.SaveToFile(path, RasterImage::kJpeg));
    int w = 0, h = 0;
    std::vector<Rgb> pixels;
    ASSERT_TRUE(DecodeJpeg(path, w, h, pixels));
    ASSERT_EQ(pixels.size(), 256u);
    for (const Rgb& p : pixels) {
        ASSERT_NEAR(p.r, 30, 2);
        ASSERT_NEAR(p.g, 20, 2);
        ASSERT_NEAR(p.b, 10, 2);
    }
    std::remove(path.c_str());
}

TEST(RasterImage, AnUnknownTypeWritesNothing) {
    RasterImage image;
    ASSERT_NE(image.Create(2, 2, 24), nullptr);
    const std::string path = TempPath("type7");
    EXPECT_FALSE(image.SaveToFile(path, 7));
    // The requested type is recorded even though the save fails.
    EXPECT_EQ(image.FormatType(), 7);
    // The target is opened before the type is examined, so an unknown type still leaves an empty
    // file behind.
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    std::remove(path.c_str());
    // Here the type is valid, but the file cannot be created because its folder does not exist.
    EXPECT_FALSE(image.SaveToFile("/nonexistent-folder/x.png", RasterImage::kPng));
}

}  // namespace
}  // namespace QX_TEST_FILE
