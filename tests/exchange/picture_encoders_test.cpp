/*
 * Checks the BMP and GIF writers by encoding small generated pictures to scratch files and reading
 * the result back. Fill builds the pictures from a colour function in stored row order, which is
 * bottom-up. BMP bytes are compared directly with the block in memory, while GIF files pass
 * through giflib in DecodeGif, which returns rows top down, so the GIF tests flip the row index.
 * Up to 256 colours must survive exactly; beyond that a bounded colour error is accepted.
 */
#include "exchange/picture_encoders.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/raster_image.h"
#include "exchange_test_util.h"
#include "support/read_file.h"

namespace QX_TEST_FILE {
namespace {

using exchangetest::Scratch;

// Bytes go through uint8_t first because a negative char would smear its sign over the higher
// bits. The last byte is widened to uint32_t so that a shift by 24 cannot reach the sign bit of an
// int.
uint32_t Le32(const std::string& s, size_t at) {
    return static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8 | static_cast<uint8_t>(s[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
}

// A 24-bit image whose pixel (x, y) (stored rows) has the colour f(x, y).
template <class F>
void Fill(RasterImage& image, int32_t w, int32_t h, F f) {
    ASSERT_NE(image.Create(w, h, 24), nullptr);
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* row = image.Row(y);
        for (int32_t x = 0; x < w; ++x) {
            const RgbQuad c = f(x, y);
            row[3 * x] = c.blue;
            row[3 * x + 1] = c.green;
            row[3 * x + 2] = c.red;
        }
    }
}

TEST(PictureEncoders, BmpIsTheFileHeaderAndTheBlock) {
    RasterImage image;
    Fill(image, 3, 2, [](int32_t x, int32_t y) { return RgbQuad{uint8_t(x), uint8_t(y), 7, 0}; });
    const std::string path = Scratch("plain.bmp");
    ASSERT_TRUE(WriteBmpFile(image, path));
    const std::string file = testfiles::ReadFile(path);
    // Three 24-bit pixels take 9 bytes, padded to 12, so two rows give 24 bytes after the 14-byte
    // file header and the 40-byte info header.
    ASSERT_EQ(file.size(), 14u + 40u + 24u);
    EXPECT_EQ(file.substr(0, 2), "BM");
    EXPECT_EQ(Le32(file, 2), file.size());
    EXPECT_EQ(Le32(file, 6), 0u);
    EXPECT_EQ(Le32(file, 10), 54u);
    EXPECT_EQ(file.substr(14), std::string(reinterpret_cast<const char*>(image.Dib()), image.DibSize()));
    // Bottom row first, blue, green, red, padded to 12 bytes.
    EXPECT_EQ(file.substr(54, 12), std::string("\0\0\7\1\0\7\2\0\7\0\0\0", 12));

    RasterImage empty;
    EXPECT_FALSE(WriteBmpFile(empty, path));
}

// The colour of every pixel of a GIF file, rows top down.
bool DecodeGif(const std::string& path, int& w, int& h, std::vector<GifColorType>& pixels) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (gif == nullptr) {
        return false;
    }
    // The order matters: the colour map and image count are only meaningful after a successful
    // slurp, and SavedImages[0] below needs the count of one.
    bool ok = DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1 && gif->SColorMap != nullptr;
    if (ok) {
        w = gif->SWidth;
        h = gif->SHeight;
        const SavedImage& image = gif->SavedImages[0];
        pixels.clear();
        for (int i = 0; i < w * h; ++i) {
            pixels.push_back(gif->SColorMap->Colors[image.RasterBits[i]]);
        }
    }
    DGifCloseFile(gif, &error);
    return ok;
}

TEST(PictureEncoders, GifKeepsUpTo256ColoursExactly) {
    // With 32 x 8 = 256 pixels, even the largest case uses each of its colours exactly once.
    for (int colours : {2, 3, 200, 256}) {
        RasterImage image;
        Fill(image, 32, 8, [colours](int32_t x, int32_t y) {
            const int i = (y * 32 + x) % colours;
            return RgbQuad{uint8_t(i), uint8_t(255 - i), uint8_t(i * 3), 0};
        });
        const std::string path = Scratch("exact.gif");
        ASSERT_TRUE(WriteGifFile(image, path)) << colours;
        const std::string file = testfiles::ReadFile(path);
        EXPECT_EQ(file.substr(0, 6), "GIF89a");
        // A GIF ends with the zero-length block that closes the image data, then the trailer byte
        // 0x3b.
        EXPECT_EQ(file.substr(file.size() - 2), std::string("\0\x3b", 2));
        int w = 0, h = 0;
        std::vector<GifColorType> pixels;
        ASSERT_TRUE(DecodeGif(path, w, h, pixels)) << colours;
        ASSERT_EQ(w, 32);
        ASSERT_EQ(h, 8);
        for (int top = 0; top < 8; ++top) {
            for (int x = 0; x < 32; ++x) {
                const RgbQuad c = image.GetPixelColor(x, 7 - top);
                const GifColorType& g = pixels[static_cast<size_t>(top * 32 + x)];
                ASSERT_EQ(g.Red, c.red) << colours << " " << x << "," << top;
                ASSERT_EQ(g.Green, c.green);
                ASSERT_EQ(g.Blue, c.blue);
            }
        }
    }
}

TEST(PictureEncoders, GifOfManyColoursTakesTheNearestCubeOrGrey) {
    RasterImage image;
    // Blue takes 64 values and green 8, so no two pixels share a colour and an exact 256-entry
    // palette is impossible.
    Fill(image, 64, 8, [](int32_t x, int32_t y) {
        return RgbQuad{uint8_t(x * 4), uint8_t(y * 30), uint8_t(x * 3 + y), 0};  // 512 colours
    });
    const std::string path = Scratch("cube.gif");
    ASSERT_TRUE(WriteGifFile(image, path));
    int w = 0, h = 0;
    std::vector<GifColorType> pixels;
    ASSERT_TRUE(DecodeGif(path, w, h, pixels));
    for (int top = 0; top < 8; ++top) {
        for (int x = 0; x < 64; ++x) {
            const RgbQuad c = image.GetPixelColor(x, 7 - top);
            const GifColorType& g = pixels[static_cast<size_t>(top * 64 + x)];
            // A cube step is 51: the nearest entry lies within half a step in each channel.
            const int error = (g.Red - c.red) * (g.Red - c.red) + (g.Green - c.green) * (g.Green - c.green) +
                              (g.Blue - c.blue) * (g.Blue - c.blue);
            // Half of 51 is 25.5, rounded up to 26 per channel, which bounds the squared distance
            // at 2028.
            ASSERT_LE(error, 3 * 26 * 26) << x << "," << top;
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
