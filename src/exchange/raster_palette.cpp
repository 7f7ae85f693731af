/*
 * Defines the fixed palettes for 1, 4 and 8 bits and finds the entry that stands for a given
 * colour. FillFixedPalette and NearestFixedIndex rely on the same constants and entry order, so a
 * change to one needs the matching change in the other, or pixels would show wrong colours.
 */
#include "exchange/raster_palette.h"

namespace {

// Red, green, blue order, the reverse of RgbQuad.
constexpr uint8_t kStandard16[16][3] = {
    {0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0}, {0, 0, 128},   {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
    {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
};

constexpr int kCubeLevels = 6;
constexpr int kCubeStep = 51;  // 0, 51, ..., 255
constexpr int kCubeEntries = kCubeLevels * kCubeLevels * kCubeLevels;
// 216 cube entries and 40 greys fill the 256 entries exactly.
constexpr int kGreys = 40;

// Grey k of the ramp (1 .. kGreys), spread evenly between black and white.
constexpr int RampGrey(int k) { return (k * 255 + (kGreys + 1) / 2) / (kGreys + 1); }

int Square(int v) { return v * v; }

}  // namespace

void FillFixedPalette(int bits, RgbQuad* palette) {
    if (bits == 1) {
        palette[0] = {0, 0, 0, 0};
        palette[1] = {255, 255, 255, 0};
    } else if (bits == 4) {
        for (int i = 0; i < 16; ++i) {
            palette[i] = {kStandard16[i][2], kStandard16[i][1], kStandard16[i][0], 0};
        }
    } else if (bits == 8) {
        for (int i = 0; i < kCubeEntries; ++i) {
            // Blue changes fastest and red slowest: entry 37 has blue 51, green 0 and red 51.
            palette[i] = {static_cast<uint8_t>(i % 6 * kCubeStep), static_cast<uint8_t>(i / 6 % 6 * kCubeStep),
                          static_cast<uint8_t>(i / 36 * kCubeStep), 0};
        }
        for (int k = 1; k <= kGreys; ++k) {
            const auto g = static_cast<uint8_t>(RampGrey(k));
            palette[kCubeEntries + k - 1] = {g, g, g, 0};
        }
    }
}

uint32_t NearestFixedIndex(int bits, uint8_t red, uint8_t green, uint8_t blue) {
    if (bits == 1) {
        // The weights add up to 100, so grey 128 is the first to become white.
        return 30 * red + 59 * green + 11 * blue >= 128 * 100 ? 1 : 0;
    }
    if (bits == 4) {
        uint32_t best = 0;
        int bestError = 1 << 30;
        for (uint32_t i = 0; i < 16; ++i) {
            const int e = Square(red - kStandard16[i][0]) + Square(green - kStandard16[i][1]) +
                          Square(blue - kStandard16[i][2]);
            // On a tie the lower index wins.
            if (e < bestError) {
                bestError = e;
                best = i;
            }
        }
        return best;
    }
    const int lr = (red + kCubeStep / 2) / kCubeStep;
    const int lg = (green + kCubeStep / 2) / kCubeStep;
    const int lb = (blue + kCubeStep / 2) / kCubeStep;
    const int cubeError =
        Square(red - lr * kCubeStep) + Square(green - lg * kCubeStep) + Square(blue - lb * kCubeStep);
    const int mean = (red + green + blue + 1) / 3;
    int k = (mean * (kGreys + 1) + 127) / 255;
    // The ramp lacks black and white, which the cube supplies.
    k = k < 1 ? 1 : (k > kGreys ? kGreys : k);
    const int g = RampGrey(k);
    const int greyError = Square(red - g) + Square(green - g) + Square(blue - g);
    // Grey 100 has cube level 102, error 12, but k = 16 gives exactly 100, so the result is 216 +
    // 15 = 231. A tie goes to the cube.
    return greyError < cubeError ? static_cast<uint32_t>(kCubeEntries + k - 1)
                                 : static_cast<uint32_t>(lr * 36 + lg * 6 + lb);
}
