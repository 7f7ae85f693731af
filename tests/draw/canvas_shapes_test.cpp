// Shapes of the Cairo canvas that frames need: the hollow ellipse, the rounded rectangle, and the
// counter-clockwise arc-to of a path; and how the recording canvas logs them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/canvas/cairo_canvas.h"
#include "platform/canvas/recording_canvas.h"
#include "platform/fonts/fake_font_service.h"

namespace QX_TEST_FILE {
namespace {

constexpr CanvasColor kRed = CanvasRgb(255, 0, 0);
constexpr CanvasColor kBlue = CanvasRgb(0, 0, 255);

// No pixel outside `r` is painted.
void ExpectInside(const CairoCanvas& c, const myrect& r) {
    for (int32_t y = 0; y < c.Height(); ++y) {
        for (int32_t x = 0; x < c.Width(); ++x) {
            if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) {
                ASSERT_EQ(c.Pixel(x, y), kCanvasWhite) << "pixel " << x << "," << y;
            }
        }
    }
}

TEST(CanvasShapes, HollowEllipseDrawsOnlyItsRingInsideItsBounds) {
    CairoCanvas c;
    ASSERT_TRUE(c.Create(40, 40));
    c.SelectBrush(CanvasBrush::Hollow());
    c.SelectPen(CanvasPen::Solid(kRed, 3));
    c.Ellipse({5, 5, 35, 35});
    ExpectInside(c, {5, 5, 35, 35});
    EXPECT_EQ(c.Pixel(20, 20), kCanvasWhite);  // the inside is left as it was
    EXPECT_EQ(c.Pixel(20, 6), kRed);
    EXPECT_EQ(c.Pixel(33, 20), kRed);
    EXPECT_EQ(c.Pixel(20, 12), kCanvasWhite);  // three pixels of ring, no more

    c.SelectBrush(CanvasBrush::Solid(kBlue));
    c.Ellipse({5, 5, 35, 35});
    EXPECT_EQ(c.Pixel(20, 20), kBlue);
    EXPECT_EQ(c.Pixel(20, 6), kRed);
}

TEST(CanvasShapes, RoundedRectangleCutsItsCornersOnly) {
    CairoCanvas c;
    ASSERT_TRUE(c.Create(60, 40));
    c.SelectPen(CanvasPen::None());
    c.SelectBrush(CanvasBrush::Solid(kBlue));
    c.RoundRect({10, 10, 50, 30}, 16, 12);
    ExpectInside(c, {10, 10, 50, 30});
    for (const mypoint p : {mypoint(10, 10), mypoint(49, 10), mypoint(49, 29), mypoint(10, 29)}) {
        EXPECT_EQ(c.Pixel(p.x, p.y), kCanvasWhite) << p.x << "," << p.y;  // the corners are cut
    }
    for (const mypoint p : {mypoint(30, 10), mypoint(30, 29), mypoint(10, 20), mypoint(49, 20), mypoint(30, 20)}) {
        EXPECT_EQ(c.Pixel(p.x, p.y), kBlue) << p.x << "," << p.y;  // the sides and the inside are not
    }

    // Corner ellipses of size 0 give a plain rectangle; larger than the box, they are held to it.
    ASSERT_TRUE(c.Create(60, 40));
    c.SelectBrush(CanvasBrush::Solid(kBlue));
    c.RoundRect({10, 10, 50, 30}, 0, 0);
    EXPECT_EQ(c.Pixel(10, 10), kBlue);
    EXPECT_EQ(c.Pixel(49, 29), kBlue);
    ASSERT_TRUE(c.Create(60, 40));
    c.RoundRect({10, 10, 50, 30}, 1000, 1000);  // the ellipse of the box
    EXPECT_EQ(c.Pixel(12, 12), kCanvasWhite);
    EXPECT_EQ(c.Pixel(30, 20), kBlue);

    // Hollow with a pen: only the outline, inside the bounds.
    ASSERT_TRUE(c.Create(60, 40));
    c.SelectBrush(CanvasBrush::Hollow());
    c.SelectPen(CanvasPen::Solid(kRed, 2));
    c.RoundRect({10, 10, 50, 30}, 10, 10);
    ExpectInside(c, {10, 10, 50, 30});
    EXPECT_EQ(c.Pixel(30, 10), kRed);
    EXPECT_EQ(c.Pixel(30, 11), kRed);
    EXPECT_EQ(c.Pixel(30, 12), kCanvasWhite);
    EXPECT_EQ(c.Pixel(30, 20), kCanvasWhite);

    // Empty bounds draw nothing.
    ASSERT_TRUE(c.Create(60, 40));
    c.RoundRect({10, 10, 10, 30}, 4, 4);
    c.RoundRect({50, 30, 10, 10}, 4, 4);
    ExpectInside(c, {});
}

TEST(CanvasShapes, ArcToRunsCounterClockwiseFromALineToItsStart) {
    // A quarter pie: from the centre to the right end of the circle, counter-clockwise to its top, back to the
    // centre. The upper right quarter is filled; the others, the long way round, are not.
    CairoCanvas c;
    ASSERT_TRUE(c.Create(40, 40));
    c.SelectBrush(CanvasBrush::Solid(kBlue));
    CanvasPath pie;
    pie.MoveTo(20, 20);
    pie.ArcTo({0, 0, 40, 40}, {30, 20}, {20, 0});
    pie.Close();
    c.FillPath(pie);
    EXPECT_EQ(c.Pixel(28, 12), kBlue);
    EXPECT_EQ(c.Pixel(12, 12), kCanvasWhite);
    EXPECT_EQ(c.Pixel(12, 28), kCanvasWhite);
    EXPECT_EQ(c.Pixel(28, 28), kCanvasWhite);

    // The rays need not lie on the ellipse; equal rays give the whole ellipse.
    ASSERT_TRUE(c.Create(40, 40));
    CanvasPath whole;
    whole.ArcTo({0, 0, 40, 20}, {100, 10}, {100, 10});
    c.FillPath(whole);
    EXPECT_EQ(c.Pixel(20, 10), kBlue);
    EXPECT_EQ(c.Pixel(3, 10), kBlue);
    EXPECT_EQ(c.Pixel(20, 30), kCanvasWhite);

    // Stroked: the line from the current point to the arc's start, then the arc through the lower right quarter of
    // a circle centred at (10, 10).
    ASSERT_TRUE(c.Create(40, 40));
    c.SelectPen(CanvasPen::Solid(kRed, 1));
    CanvasPath corner;
    corner.MoveTo(10, 35);
    corner.ArcTo({0, 0, 20, 20}, {10, 20}, {20, 10});
    corner.LineTo(35, 10);
    c.StrokePath(corner);
    EXPECT_EQ(c.Pixel(10, 28), kRed);   // the line up to the arc
    EXPECT_EQ(c.Pixel(17, 17), kRed);   // the arc
    EXPECT_EQ(c.Pixel(28, 10), kRed);   // the line after it
    EXPECT_EQ(c.Pixel(3, 3), kCanvasWhite);
    EXPECT_EQ(c.Pixel(17, 3), kCanvasWhite);

    // A box without height collapses to its segment; nothing is lost or read out of range.
    CanvasPath flat;
    flat.MoveTo(0, 39);
    flat.ArcTo({0, 39, 39, 39}, {0, 39}, {39, 39});
    c.StrokePath(flat);
    EXPECT_EQ(c.Pixel(20, 39), kRed);
}

// A glyph drawn again and again (the pieces of a tall fence) gives the same pixels at every place, anti-aliased
// edges included, and keeps to the clip.
TEST(CanvasShapes, RepeatedGlyphsAreAlikeAndClipped) {
    ScopedReferenceFonts fonts(std::make_unique<FakeFontService>());
    FakeFace face;
    face.family = "Boxes";
    face.units.unitsPerEm = 1000;
    face.units.winAscent = 800;
    face.units.winDescent = 200;
    face.units.avgCharWidth = 500;
    face.glyphs[U'A'] = {600, 100, 0, 500, 700, true};
    static_cast<FakeFontService&>(fonts.service()).AddFace(std::move(face));
    const CanvasFont font{"Boxes", false, false, 33, 2};  // ink edges at 3.3 and 16.5 pixels: grey edges
    CairoCanvas c;
    ASSERT_TRUE(c.Create(100, 60));
    c.SetBkMode(BackgroundMode::Transparent);
    c.SetTextColor(kRed);
    for (int32_t x : {10, 40, 70}) {
        c.DrawChar(font, x, 40, 'A', false);
    }
    bool grey = false;
    for (int32_t y = 0; y < 60; ++y) {
        for (int32_t dx = 0; dx < 30; ++dx) {
            ASSERT_EQ(c.Pixel(10 + dx, y), c.Pixel(40 + dx, y)) << dx << "," << y;
            ASSERT_EQ(c.Pixel(10 + dx, y), c.Pixel(70 + dx, y)) << dx << "," << y;
            const CanvasColor p = c.Pixel(10 + dx, y);
            grey = grey || (p != kRed && p != kCanvasWhite);
        }
    }
    EXPECT_TRUE(grey) << "the glyph's fractional edges are anti-aliased";
    EXPECT_EQ(c.Pixel(20, 30), kRed);

    CairoCanvas clipped;
    ASSERT_TRUE(clipped.Create(100, 60));
    clipped.SetClipRect({0, 0, 50, 60});
    clipped.DrawChar(font, 40, 40, 'A', false);
    clipped.DrawChar(font, 70, 40, 'A', false);
    ExpectInside(clipped, {0, 0, 50, 60});
    EXPECT_EQ(clipped.Pixel(48, 30), kCanvasBlack);
}

TEST(CanvasShapes, RecordingCanvasLogsRoundRectanglesAndPathOperations) {
    RecordingCanvas r;
    r.SelectBrush(CanvasBrush::Hollow());
    r.SelectPen(CanvasPen::Solid(kRed, 2));
    r.RoundRect({1, 2, 30, 40}, 6, 8);
    CanvasPath p;
    p.MoveTo(1.5, 2);
    p.ArcTo({0, 0, 10, 10}, {5, 10}, {10, 5});
    p.LineTo(3e12, -3e12);  // held to 32 bits
    p.Close();
    r.StrokePath(p);
    EXPECT_EQ(r.Dump(),
              "RoundRect 1 2 30 40 6 8 pen=2:FF0000 brush=hollow\n"
              "StrokePath 1 2 0 0 10 10 5 10 10 5 2147483647 -2147483648 pen=2:FF0000\n");
    using O = CanvasPath::Op;
    EXPECT_EQ(r.Records()[1].pathOps, (std::vector<O>{O::MoveTo, O::ArcTo, O::LineTo, O::Close}));
}

}  // namespace
}  // namespace QX_TEST_FILE
