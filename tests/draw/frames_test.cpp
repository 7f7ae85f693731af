// Frames of palette cells and the transparent blit, pixel by pixel on image canvases.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/canvas/cairo_canvas.h"
#include "platform/canvas/frames.h"
#include "platform/system_colors.h"

namespace QX_TEST_FILE {
namespace {

// Written out as a literal rather than taken from the drawing code, so that a changed frame colour
// fails the test.
constexpr CanvasColor kGray = CanvasRgb(0xBE, 0xBE, 0xBE);

// The ring of pixels at Chebyshev distance d outside (d > 0) or inside (d < 0) the outline of (10,10)-(20,20).
bool OnOutline(int32_t x, int32_t y, int32_t d) {
    // Both ends are inclusive pixel coordinates: d = 1 gives the ring from 9 to 21, d = -1 the
    // ring from 11 to 19.
    const int32_t l = 10 - d, t = 10 - d, r = 20 + d, b = 20 + d;
    const bool inside = x >= l && x <= r && y >= t && y <= b;
    return inside && (x == l || x == r || y == t || y == b);
}

}  // namespace

TEST(Frames, GrayFrameColoursExactlyFourOutlinesAndWhiteFrameErasesThem) {
    CairoCanvas canvas;
    ASSERT_TRUE(canvas.Create(32, 32));
    // Kept to show that drawing the frame puts back the pen the canvas had before.
    const CanvasPen before = canvas.Pen();
    DrawGrayFrame(canvas, myrect(10, 10, 20, 20));
    EXPECT_EQ(canvas.Pen(), before);
    for (int32_t y = 0; y < 32; ++y) {
        for (int32_t x = 0; x < 32; ++x) {
            // The frame is not symmetric about the rectangle: one ring inside, the outline itself
            // and two rings outside. On the left side that is x = 8 to 11, and the interior from
            // 12 to 18 must stay white.
            const bool gray = OnOutline(x, y, -1) || OnOutline(x, y, 0) || OnOutline(x, y, 1) || OnOutline(x, y, 2);
            EXPECT_EQ(canvas.Pixel(x, y), gray ? kGray : kCanvasWhite) << x << "," << y;
        }
    }
    // Given the same rectangle, the white frame must cover the same four rings; a ring it missed
    // would still show gray.
    DrawWhiteFrame(canvas, myrect(10, 10, 20, 20));
    for (int32_t y = 0; y < 32; ++y) {
        for (int32_t x = 0; x < 32; ++x) {
            ASSERT_EQ(canvas.Pixel(x, y), kCanvasWhite) << x << "," << y;
        }
    }
}

TEST(Frames, SunkenRaisedAndColourFramesUseTheSystemColours) {
    // System colours outlive a single test, so the table is reset before and after the changes
    // made here.
    ResetSystemColors();
    // The three colours differ from one another and from white, so swapped edges or a wrong colour
    // index cannot pass unnoticed.
    SetSystemColor(kSysColorBtnShadow, CanvasRgb(10, 20, 30));
    SetSystemColor(kSysColorBtnHighlight, CanvasRgb(200, 210, 220));
    SetSystemColor(kSysColorHighlight, CanvasRgb(1, 2, 250));
    const CanvasColor shadow = CanvasRgb(10, 20, 30);
    const CanvasColor light = CanvasRgb(200, 210, 220);

    CairoCanvas canvas;
    ASSERT_TRUE(canvas.Create(40, 40));
    DrawSunkenFrame(canvas, myrect(10, 10, 30, 30));
    // Edges are sampled at their midpoints, away from the corners where two colours meet. The
    // frame lies on coordinates 10 and 30 themselves, and the pixel at 9 outside it stays white.
    EXPECT_EQ(canvas.Pixel(10, 20), shadow);  // left edge
    EXPECT_EQ(canvas.Pixel(20, 10), shadow);  // top edge
    EXPECT_EQ(canvas.Pixel(30, 20), light);   // right edge
    EXPECT_EQ(canvas.Pixel(20, 30), light);   // bottom edge
    EXPECT_EQ(canvas.Pixel(20, 20), kCanvasWhite);
    EXPECT_EQ(canvas.Pixel(9, 20), kCanvasWhite);

    // Creating the canvas again gives this frame a fresh image, so pixels of the previous frame
    // cannot satisfy the checks.
    ASSERT_TRUE(canvas.Create(40, 40));
    // The colour index passed in sets the left and top edges, while the right and bottom edges use
    // the button shadow.
    DrawRaisedFrame(canvas, myrect(10, 10, 30, 30), kSysColorHighlight);
    EXPECT_EQ(canvas.Pixel(10, 20), CanvasRgb(1, 2, 250));
    EXPECT_EQ(canvas.Pixel(20, 10), CanvasRgb(1, 2, 250));
    EXPECT_EQ(canvas.Pixel(30, 20), shadow);
    EXPECT_EQ(canvas.Pixel(20, 30), shadow);

    ASSERT_TRUE(canvas.Create(40, 40));
    DrawColorFrame(canvas, myrect(10, 10, 30, 30), kSysColorHighlight);
    for (const auto& p : {mypoint(10, 20), mypoint(20, 10), mypoint(30, 20), mypoint(20, 30)}) {
        EXPECT_EQ(canvas.Pixel(p.x, p.y), CanvasRgb(1, 2, 250)) << p.x << "," << p.y;
    }
    EXPECT_EQ(canvas.Pixel(20, 20), kCanvasWhite);

    ResetSystemColors();
    EXPECT_EQ(GetSystemColor(kSysColorBtnShadow), CanvasRgb(128, 128, 128));
    EXPECT_EQ(GetSystemColor(kSysColor3DFace), CanvasRgb(212, 208, 200));
    // kSysColorCount is not a usable index: reading it yields 0 and writing to it has no effect.
    EXPECT_EQ(GetSystemColor(kSysColorCount), 0u);
    SetSystemColor(kSysColorCount, 5);  // ignored
}

TEST(TransparentBlit, OnlyNonTransparentPixelsReachTheDestination) {
    CairoCanvas source;
    ASSERT_TRUE(source.Create(4, 2));  // white
    // Right and bottom are exclusive, so this rectangle fills the single pixel (0,0).
    source.FillRect(myrect(0, 0, 1, 1), CanvasBrush::Solid(CanvasRgb(255, 0, 0)));
    source.FillRect(myrect(3, 1, 4, 2), CanvasBrush::Solid(CanvasRgb(0, 0, 255)));
    source.FillRect(myrect(1, 0, 2, 1), CanvasBrush::Solid(CanvasRgb(254, 255, 255)));  // near white stays

    CairoCanvas destination;
    ASSERT_TRUE(destination.Create(12, 6));
    // The green ground differs from the white key, so a transparent pixel copied by mistake would
    // show.
    destination.FillRect(myrect(0, 0, 12, 6), CanvasBrush::Solid(CanvasRgb(0, 128, 0)));
    ASSERT_TRUE(DrawTransparentBitmap(destination, source, kCanvasWhite, 2, 1, 8, 4, 4, 2));

    // Stretched 2 x 2: each source pixel covers a 2 x 2 block at (2 + 2i, 1 + 2j).
    for (int32_t y = 0; y < 6; ++y) {
        for (int32_t x = 0; x < 12; ++x) {
            CanvasColor expected = CanvasRgb(0, 128, 0);
            if (x >= 2 && x < 10 && y >= 1 && y < 5) {
                // Maps a destination pixel back to its source pixel: (8,3) gives i = 3 and j = 1,
                // the blue one. White source pixels keep the green expected by default.
                const int32_t i = (x - 2) / 2, j = (y - 1) / 2;
                if (i == 0 && j == 0) expected = CanvasRgb(255, 0, 0);
                if (i == 1 && j == 0) expected = CanvasRgb(254, 255, 255);
                if (i == 3 && j == 1) expected = CanvasRgb(0, 0, 255);
            }
            EXPECT_EQ(destination.Pixel(x, y), expected) << x << "," << y;
        }
    }
    // The source's transparent pixels are left black; the others keep their colour.
    EXPECT_EQ(source.Pixel(2, 0), kCanvasBlack);
    // The blit changes its source. Blitting this canvas again with white as the key would copy
    // these pixels, since they are now black.
    EXPECT_EQ(source.Pixel(0, 1), kCanvasBlack);
    EXPECT_EQ(source.Pixel(0, 0), CanvasRgb(255, 0, 0));
    EXPECT_EQ(source.Pixel(1, 0), CanvasRgb(254, 255, 255));
}

TEST(TransparentBlit, ShrinksToTheNearestPixelAndRefusesBadSizes) {
    CairoCanvas source;
    ASSERT_TRUE(source.Create(4, 4));
    // Only the lower right quarter is dark, so after halving the size exactly one of the four
    // destination pixels is dark.
    source.FillRect(myrect(2, 2, 4, 4), CanvasBrush::Solid(CanvasRgb(9, 9, 9)));
    CairoCanvas destination;
    ASSERT_TRUE(destination.Create(4, 4));
    destination.SetWindowOrigin(-1, -1);  // logical (0, 0) is pixel (1, 1)
    ASSERT_TRUE(DrawTransparentBitmap(destination, source, kCanvasWhite, 0, 0, 2, 2, 4, 4));
    EXPECT_EQ(destination.Pixel(1, 1), kCanvasWhite);
    // Logical (1,1) lands on pixel (2,2) and holds exactly one source colour, with no blending of
    // neighbours.
    EXPECT_EQ(destination.Pixel(2, 2), CanvasRgb(9, 9, 9));
    EXPECT_EQ(destination.Pixel(0, 0), kCanvasWhite);

    CairoCanvas untouched;
    ASSERT_TRUE(untouched.Create(4, 4));
    // The refused sizes are, in turn, a destination width of zero, a source width of 5 where the
    // source has 4, and a negative source width.
    EXPECT_FALSE(DrawTransparentBitmap(untouched, source, kCanvasWhite, 0, 0, 0, 2, 4, 4));
    EXPECT_FALSE(DrawTransparentBitmap(untouched, source, kCanvasWhite, 0, 0, 2, 2, 5, 4));
    EXPECT_FALSE(DrawTransparentBitmap(untouched, source, kCanvasWhite, 0, 0, 2, 2, -1, 4));
    // Never created, so it has no image to copy from, even for a 1 x 1 area.
    CairoCanvas empty;
    EXPECT_FALSE(DrawTransparentBitmap(untouched, empty, kCanvasWhite, 0, 0, 2, 2, 1, 1));
    // The mask is 1 x 1 while the call asks for a 2 x 2 area of it.
    MonoMask small;
    small.width = 1;
    small.height = 1;
    small.bits.assign(1, 0);
    EXPECT_FALSE(StretchBitmap(untouched, small, 0, 0, 2, 2, source, 0, 0, 2, 2));
    // A refused call must not paint anything, not even part of the area.
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
            ASSERT_EQ(untouched.Pixel(x, y), kCanvasWhite);
        }
    }
}
}  // namespace QX_TEST_FILE
