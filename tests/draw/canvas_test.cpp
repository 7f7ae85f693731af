// The Cairo image canvas: exact pixels for fills and lines, the inverting mix, regions, copies and glyphs.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/canvas/cairo_canvas.h"
#include "platform/canvas/recording_canvas.h"
#include "platform/fonts/fake_font_service.h"

namespace QX_TEST_FILE {
namespace {

constexpr CanvasColor kRed = CanvasRgb(255, 0, 0);

// The pixels of a colour as a set of rectangles' union check: every pixel inside `r` has `inside`, every other
// pixel of the image is white.
void ExpectOnly(const CairoCanvas& c, const myrect& r, CanvasColor inside) {
    for (int32_t y = 0; y < c.Height(); ++y) {
        for (int32_t x = 0; x < c.Width(); ++x) {
            const bool in = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            ASSERT_EQ(c.Pixel(x, y), in ? inside : kCanvasWhite) << "pixel " << x << "," << y;
        }
    }
}

std::vector<uint8_t> Bytes(const CairoCanvas& c) {
    const uint8_t* d = c.Data();
    return std::vector<uint8_t>(d, d + static_cast<size_t>(c.Stride()) * static_cast<size_t>(c.Height()));
}

FakeFace BoxFace() {
    FakeFace f;
    f.family = "Boxes";
    f.units.unitsPerEm = 1000;
    f.units.winAscent = 800;
    f.units.winDescent = 200;
    f.units.avgCharWidth = 500;
    f.glyphs[U'A'] = {600, 100, 0, 500, 700, true};
    f.glyphs[U'('] = {300, 50, -200, 250, 750, true};
    f.glyphs[U' '] = {250, 0, 0, 0, 0, false};
    f.glyphs[U'\u03B1'] = {550, 50, 0, 450, 500, true};
    return f;
}

}  // namespace

TEST(CairoCanvas, NewImageIsWhiteAndBadSizesFail) {
    CairoCanvas c;
    ASSERT_TRUE(c.Create(7, 5));
    ExpectOnly(c, {}, kCanvasWhite);
    for (auto [w, h] : std::vector<std::pair<int32_t, int32_t>>{{0, 5}, {5, -1}, {40000, 10}, {10, 40000}}) {
        CairoCanvas bad;
        EXPECT_FALSE(bad.Create(w, h)) << w << "x" << h;
        EXPECT_FALSE(bad.Ok());
        bad.FillRect({0, 0, 5, 5}, CanvasBrush::Solid(kRed));  // harmless without an image
        EXPECT_EQ(bad.Data(), nullptr);
    }
}

TEST(CairoCanvas, FillRectExcludesRightAndBottom) {
    struct Case {
        myrect r;
        myrect pixels;
    } cases[] = {
        {{2, 3, 6, 5}, {2, 3, 6, 5}},
        {{0, 0, 1, 1}, {0, 0, 1, 1}},
        {{4, 4, 4, 9}, {}},            // empty width
        {{6, 2, 2, 8}, {}},            // inverted
        {{-5, -5, 3, 2}, {0, 0, 3, 2}},  // clipped by the image
    };
    for (const Case& k : cases) {
        CairoCanvas c;
        ASSERT_TRUE(c.Create(10, 10));
        c.FillRect(k.r, CanvasBrush::Solid(kRed));
        ExpectOnly(c, k.pixels, kRed);
        c.FillRect(k.r, CanvasBrush::Hollow());
        ExpectOnly(c, k.pixels, kRed);
    }
}

TEST(CairoCanvas, LinesExcludeTheirEndPoint) {
    struct Case {
        mypoint a, b;
        int32_t width;
        myrect pixels;
    } cases[] = {
        {{2, 4}, {7, 4}, 0, {2, 4, 7, 5}},   // rightwards
        {{7, 4}, {2, 4}, 1, {3, 4, 8, 5}},   // leftwards: the start pixel, not the end
        {{3, 1}, {3, 6}, 0, {3, 1, 4, 6}},   // downwards
        {{5, 2}, {5, 8}, 2, {4, 2, 6, 8}},   // two pixels wide, centred
        {{5, 2}, {5, 8}, 3, {4, 2, 7, 8}},   // three pixels wide
        {{4, 4}, {4, 4}, 0, {}},             // a point draws nothing
    };
    for (const Case& k : cases) {
        CairoCanvas c;
        ASSERT_TRUE(c.Create(10, 10));
        c.SelectPen(CanvasPen::Solid(kRed, k.width));
        c.MoveTo(k.a.x, k.a.y);
        c.LineTo(k.b.x, k.b.y);
        ExpectOnly(c, k.pixels, kRed);
        EXPECT_EQ(c.CurrentPosition(), k.b);
    }
    // A diagonal one-pixel line visits one pixel per step and leaves the end.
    CairoCanvas c;
    ASSERT_TRUE(c.Create(10, 10));
    c.SelectPen(CanvasPen::Solid(kRed));
    c.MoveTo(1, 1);
    c.LineTo(5, 5);
    for (int32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(c.Pixel(i, i), (i >= 1 && i < 5) ? kRed : kCanvasWhite) << i;
    }
}

TEST(CairoCanvas, NotXorPenInvertsWithBlackAndKeepsWithWhiteAndRestoresBytes) {
    ScopedReferenceFonts fonts(std::make_unique<FakeFontService>());
    static_cast<FakeFontService&>(fonts.service()).AddFace(BoxFace());
    CairoCanvas c;
    ASSERT_TRUE(c.Create(40, 30));
    c.FillRect({0, 0, 20, 30}, CanvasBrush::Solid(CanvasRgb(10, 200, 30)));
    c.DrawChar({"Boxes", false, false, 20, 2}, 22, 20, 'A', false);  // anti-aliased edges too
    const std::vector<uint8_t> before = Bytes(c);

    c.SetMixMode(MixMode::NotXorPen);
    c.FillRect({5, 5, 30, 25}, CanvasBrush::Solid(kCanvasWhite));
    EXPECT_EQ(Bytes(c), before) << "a white pen leaves every pixel";

    c.FillRect({5, 5, 30, 25}, CanvasBrush::Solid(kCanvasBlack));
    EXPECT_EQ(c.Pixel(6, 6), CanvasRgb(245, 55, 225));
    EXPECT_EQ(c.Pixel(28, 22), kCanvasBlack);  // white background
    EXPECT_EQ(c.Pixel(28, 10), kCanvasWhite);  // the black letter
    EXPECT_EQ(c.Pixel(30, 22), kCanvasWhite);  // right edge excluded
    c.SelectPen(CanvasPen::Solid(kCanvasBlack, 3));
    c.MoveTo(25, 0);
    c.LineTo(25, 30);
    c.MoveTo(0, 2);
    c.LineTo(39, 17);  // a wide slanted line
    c.MoveTo(0, 2);
    c.LineTo(39, 17);
    c.MoveTo(25, 0);
    c.LineTo(25, 30);
    c.FillRect({5, 5, 30, 25}, CanvasBrush::Solid(kCanvasBlack));
    EXPECT_EQ(Bytes(c), before) << "inverting twice restores every byte";
}

TEST(CanvasRegion, UnionDifferenceAndFill) {
    CanvasRegion v({0, 0, 10, 10});
    CanvasRegion u;
    u.Union(myrect{2, 2, 5, 5});
    u.Union(myrect{4, 4, 8, 6});
    u.Union(myrect{3, 3, 3, 9});  // empty: ignored
    v.Subtract(u);
    EXPECT_FALSE(v.Contains(2, 2));
    EXPECT_FALSE(v.Contains(7, 5));
    EXPECT_TRUE(v.Contains(8, 5));
    EXPECT_TRUE(v.Contains(9, 9));
    CairoCanvas c;
    ASSERT_TRUE(c.Create(12, 12));
    c.FillRegion(v, CanvasBrush::Solid(kRed));
    for (int32_t y = 0; y < 12; ++y) {
        for (int32_t x = 0; x < 12; ++x) {
            EXPECT_EQ(c.Pixel(x, y), v.Contains(x, y) ? kRed : kCanvasWhite) << x << "," << y;
        }
    }
    CanvasRegion copy = v;
    EXPECT_TRUE(copy == v);
    copy.Intersect({0, 0, 1, 1});
    EXPECT_EQ(copy.RectCount(), 1u);
    EXPECT_EQ(copy.Rect(0), (myrect{0, 0, 1, 1}));
    copy.Intersect({5, 5, 5, 5});
    EXPECT_TRUE(copy.Empty());
}

TEST(CairoCanvas, ClipOriginAndBlockCopy) {
    CairoCanvas a;
    CairoCanvas b;
    ASSERT_TRUE(a.Create(10, 10));
    ASSERT_TRUE(b.Create(10, 10));
    a.FillRect({2, 2, 4, 4}, CanvasBrush::Solid(kRed));
    // The window origin (-3, -3) puts logical (0, 0) at device (3, 3); the clip is logical.
    b.SetWindowOrigin(-3, -3);
    b.SetClipRect({0, 0, 3, 2});
    b.BitBlt(0, 0, 4, 4, a, 1, 1);  // a's (2,2)-(4,4) lands at logical (1,1), clipped to (0,0)-(3,2)
    b.ResetClip();
    ExpectOnly(b, {4, 4, 6, 5}, kRed);
    // Copying within one image reads the image as it was.
    a.BitBlt(3, 3, 4, 4, a, 2, 2);
    EXPECT_EQ(a.Pixel(3, 3), kRed);
    EXPECT_EQ(a.Pixel(4, 4), kRed);
    EXPECT_EQ(a.Pixel(5, 5), kCanvasWhite);
    // A copy from a canvas without an image changes nothing.
    RecordingCanvas rec;
    const std::vector<uint8_t> before = Bytes(a);
    a.BitBlt(0, 0, 10, 10, rec, 0, 0);
    EXPECT_EQ(Bytes(a), before);
}

TEST(CairoCanvas, CharacterSitsOnItsBaselineAndGlyphFillsItsRectangle) {
    ScopedReferenceFonts fonts(std::make_unique<FakeFontService>());
    static_cast<FakeFontService&>(fonts.service()).AddFace(BoxFace());
    const CanvasFont font{"Boxes", false, false, 100, 3};
    CairoCanvas c;
    ASSERT_TRUE(c.Create(120, 120));
    c.SetBkMode(BackgroundMode::Transparent);
    c.DrawChar(font, 20, 100, 'A', false);  // ink 10..50 x 0..70 above the baseline
    ExpectOnly(c, {30, 30, 70, 100}, kCanvasBlack);

    // A code from 0x100 up is the Unicode character it names, not its low byte.
    CairoCanvas greek;
    ASSERT_TRUE(greek.Create(120, 120));
    greek.SetBkMode(BackgroundMode::Transparent);
    greek.DrawChar(font, 0, 100, 0x3B1, false);
    ExpectOnly(greek, {5, 50, 45, 100}, kCanvasBlack);

    CairoCanvas g;
    ASSERT_TRUE(g.Create(120, 120));
    g.SetTextColor(kRed);
    g.DrawGlyphInRect(font, {10, 20, 40, 80}, '(');
    ExpectOnly(g, {10, 20, 40, 80}, kRed);

    // A blank glyph, an unmapped code and an empty rectangle draw nothing.
    CairoCanvas e;
    ASSERT_TRUE(e.Create(50, 50));
    e.DrawGlyphInRect(font, {0, 0, 30, 30}, ' ');
    e.DrawGlyphInRect(font, {0, 0, 30, 30}, 'Q');
    e.DrawGlyphInRect(font, {0, 0, 0, 30}, 'A');
    e.DrawGlyphInRect(font, {0, 0, 30, 0}, 'A');
    e.DrawChar(font, 0, 40, ' ', false);
    ExpectOnly(e, {}, kCanvasWhite);
}

TEST(RecordingCanvas, LogsPrimitivesWithState) {
    RecordingCanvas r;
    r.SelectPen(CanvasPen::Dotted(CanvasRgb(0, 0, 255)));
    r.MoveTo(1, 2);
    r.LineTo(3, 4);
    r.SetMixMode(MixMode::NotXorPen);
    r.FillRect({1, 1, 5, 5}, CanvasBrush::Solid(kCanvasBlack));
    r.SetMixMode(MixMode::CopyPen);
    r.SelectBrush(CanvasBrush::Hollow());
    const mypoint tri[3] = {{0, 0}, {4, 0}, {2, 3}};
    r.Polygon(tri, 3);
    r.DrawChar({"F", true, false, 12, 2}, 5, 6, 65, false);
    EXPECT_EQ(r.Dump(),
              "Line 1 2 3 4 pen=0dot:0000FF\n"
              "FillRect 1 1 5 5 brush=000000 notxor\n"
              "Polygon 0 0 4 0 2 3 pen=0:0000FF brush=hollow\n"
              "Char 5 6 code=65 font=F/12b text=000000\n");
}
}  // namespace QX_TEST_FILE
