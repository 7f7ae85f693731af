// myfont and mychar measured on the table-driven fake service: exact numbers, the same on every machine.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "foundation/font/mychar.h"
#include "foundation/font/myfont.h"
#include "foundation/myvm.h"
#include "platform/profile.h"
#include "platform/fonts/fake_font_service.h"

namespace QX_TEST_FILE {
namespace {

// Units per em 1000. At a pixel height of 20 one pixel is 50 units.
FakeFace SerifTable(std::string family) {
    FakeFace f;
    f.family = std::move(family);
    f.units.unitsPerEm = 1000;
    f.units.winAscent = 900;      // 18 px
    f.units.winDescent = 250;     // 5 px
    f.units.avgCharWidth = 480;   // 9.6 -> 10 px
    f.units.hheaAscender = 850;
    f.units.hheaDescender = -200;
    f.units.hheaLineGap = 200;    // 200 - (1150 - 1050) = 100 units = 2 px
    f.glyphs[U' '] = FakeGlyph{250, 0, 0, 0, 0, false};
    f.glyphs[U'-'] = FakeGlyph{333, 40, 190, 290, 260};     // box x 0..6, y 3..6
    f.glyphs[U'0'] = FakeGlyph{500, 30, -10, 470, 700};     // x 0..10, y -1..14
    f.glyphs[U'n'] = FakeGlyph{520, 60, 0, 500, 460};       // x 1..10, y 0..10, advance 10.4 -> 10
    f.glyphs[U'M'] = FakeGlyph{890, 50, 0, 840, 660};       // x 1..17, y 0..14, advance 17.8 -> 18
    f.glyphs[U'A'] = FakeGlyph{720, 15, 0, 705, 670};       // x 0..15, y 0..14, advance 14.4 -> 14
    f.glyphs[U'j'] = FakeGlyph{280, -30, -200, 300, 700};   // x -1..6, y -4..14
    f.glyphs[U'\u2013'] = FakeGlyph{500, 0, 200, 500, 250}; // x 0..10, y 4..5
    f.glyphs[U'\u2014'] = FakeGlyph{1000, 0, 200, 1000, 250};
    f.glyphs[U'\u00D0'] = FakeGlyph{720, 15, 0, 705, 670};  // Ð: as 'A'
    f.glyphs[U'\u00D1'] = FakeGlyph{760, 20, 0, 740, 850};  // Ñ: x 0..15, y 0..17, advance 15.2 -> 15
    return f;
}

class FakeMeasure : public ::testing::Test {
protected:
    void SetUp() override {
        auto fake = std::make_unique<FakeFontService>();
        fake_ = fake.get();
        fake->AddFace(SerifTable("Liberation Serif"));  // "Times New Roman" resolves to it
        fake->AddFace(SerifTable("QXa Pascal"));
        FakeFace broken = SerifTable("Broken Face");
        broken.textMetricsReadable = false;
        fake->AddFace(broken);
        scope_ = std::make_unique<ScopedReferenceFonts>(std::move(fake));
        SetTextQuality(2);
    }
    void TearDown() override { scope_.reset(); }

    static mychar Char(const char* face, uint16_t code, float size = 20) {
        mychar c;
        c.face = face;
        c.size = size;
        c.code = code;
        return c;
    }

    FakeFontService* fake_ = nullptr;
    std::unique_ptr<ScopedReferenceFonts> scope_;
};

TEST(FontPixelHeight, RoundsTheZoomedSizeAndKeepsAtLeastOnePixel) {
    const struct {
        float size;
        float scale;
        int32_t expected;
    } cases[] = {
        {12.0f, 150.0f, 18},
        {10.5f, 100.0f, 11},
        {15.75f, 100.0f, 16},  // rounded, not truncated: drawing uses this same height
        {0.3f, 100.0f, 1},     // would round to 0, which a font mapper takes as "default size"
        {0.0f, 100.0f, 1},
        {-4.0f, 100.0f, 1},
        {12.0f, 3200.0f, 384},
        {1.0e9f, 3200.0f, 65535},
        {std::numeric_limits<float>::infinity(), 100.0f, 65535},
        {std::numeric_limits<float>::quiet_NaN(), 100.0f, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FontPixelHeight(c.size, c.scale), c.expected) << c.size << " pt at " << c.scale << " %";
    }
}

TEST(MyFont, SetSizeRefusesSizesThatAreNotPositive) {
    myfont f("Arial", 0, 2.0f);
    EXPECT_FALSE(f.SetSize(-3.0f, true));
    EXPECT_EQ(f.size, 2.0f);
    EXPECT_FALSE(f.SetSize(0.0f, false));
    EXPECT_EQ(f.size, 2.0f);
    EXPECT_FALSE(f.SetSize(std::nanf(""), false));
    EXPECT_EQ(f.size, 2.0f);
    EXPECT_TRUE(f.SetSize(1.5f, true));
    EXPECT_EQ(f.size, 3.5f);
    EXPECT_TRUE(f.SetSize(9.0f, false));
    EXPECT_EQ(f.size, 9.0f);

    EXPECT_EQ(myfont("Arial", 1, -2.0f).size, 0.0f);  // a size that is not positive is not taken
}

TEST(MyFont, CopyToKeepsTheTargetSizeWhenTheSourceHasNone) {
    myfont source("Arial", 3, 0.0f);
    source.ascent = 7;
    source.descent = 2;
    source.externalLeading = 1.0f;
    myfont target("Courier New", 0, 14.0f);
    source.CopyTo(target);
    EXPECT_TRUE(target.face == "Arial");
    EXPECT_EQ(target.style, 3u);
    EXPECT_EQ(target.size, 14.0f);
    EXPECT_EQ(target.ascent, 7);
    EXPECT_EQ(target.descent, 2);
    EXPECT_EQ(target.externalLeading, 1.0f);
    source.size = 9.0f;
    source.CopyTo(target);
    EXPECT_EQ(target.size, 9.0f);
}

TEST_F(FakeMeasure, TheReferenceServiceIsThePlatformObjects) {
    EXPECT_EQ(GetVM().Fonts(), fake_);
    EXPECT_EQ(&ReferenceFonts(), fake_);
}

TEST_F(FakeMeasure, OpensAtTheRoundedPixelHeightWithStyleAndQuality) {
    mychar c = Char("Times New Roman", 'A', 12.0f);
    c.style = kFontStyleBold | kFontStyleItalic;
    ASSERT_TRUE(c.Measure(150.0f));
    c.size = 10.5f;
    c.style = 0;
    ASSERT_TRUE(c.Measure(100.0f));
    c.size = 0.3f;
    ASSERT_TRUE(c.Measure(100.0f));
    SetTextQuality(3);
    ASSERT_TRUE(c.Measure(100.0f));
    myfont f("Times New Roman", kFontStyleItalic, 12.0f);
    ASSERT_TRUE(f.Measure(100.0f));

    const auto& log = fake_->OpenLog();
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0].pixelHeight, 18);
    EXPECT_TRUE(log[0].bold);
    EXPECT_TRUE(log[0].italic);
    EXPECT_EQ(log[0].quality, 2);
    EXPECT_EQ(log[1].pixelHeight, 11);
    EXPECT_FALSE(log[1].bold);
    EXPECT_EQ(log[2].pixelHeight, 1);
    EXPECT_EQ(log[3].quality, 3);
    EXPECT_EQ(log[4].face, "Times New Roman");
    EXPECT_EQ(log[4].quality, 0);  // the font's own metrics ask for no particular quality
    EXPECT_TRUE(log[4].italic);
}

TEST_F(FakeMeasure, QualityComesFromTheAntiAliasingSetting) {
    const struct {
        int32_t stored;
        uint8_t quality;
    } cases[] = {{3, 3}, {2, 2}, {0, 0}, {7, 2}, {-1, 2}};
    mychar c = Char("Times New Roman", 'A');
    for (const auto& k : cases) {
        AppProfile().WriteInt("QXSetting", "AntiAliasingOFF", k.stored);
        ReloadTextQuality();
        ASSERT_TRUE(c.Measure(100.0f));
        EXPECT_EQ(fake_->OpenLog().back().quality, k.quality) << k.stored;
    }
    AppProfile().DeleteKey("QXSetting", "AntiAliasingOFF");
    ReloadTextQuality();
    EXPECT_EQ(GetTextQuality(), 2);
}

TEST_F(FakeMeasure, AFaceLongerThan31BytesOpensWithItsFirst31) {
    const std::string face40 = "Liberation Serif Extra Long Name 0123456";
    ASSERT_EQ(face40.size(), 40u);
    mychar c = Char(face40.c_str(), 'A');
    ASSERT_TRUE(c.Measure(100.0f));
    myfont f(face40.c_str(), 0, 10.0f);
    ASSERT_TRUE(f.Measure(100.0f));
    ASSERT_EQ(fake_->OpenLog().size(), 2u);
    EXPECT_EQ(fake_->OpenLog()[0].face, face40.substr(0, 31));
    EXPECT_EQ(fake_->OpenLog()[1].face, face40.substr(0, 31));
}

TEST_F(FakeMeasure, FontMetricsComeFromTheWindowsAscentDescentAndLineGap) {
    myfont f("Times New Roman", 0, 20.0f);
    ASSERT_TRUE(f.Measure(100.0f));
    EXPECT_EQ(f.ascent, 18);
    EXPECT_EQ(f.descent, 5);
    EXPECT_EQ(f.externalLeading, 2.0f);
    ASSERT_TRUE(f.Measure(200.0f));
    EXPECT_EQ(f.ascent, 36);
    EXPECT_EQ(f.descent, 10);
    EXPECT_EQ(f.externalLeading, 4.0f);
}

TEST_F(FakeMeasure, CharactersMeasureByTheGlyphRules) {
    const struct {
        const char* name;
        const char* face;
        uint16_t code;
        int32_t advance;
        int32_t bearing;
        myrect bounds;
    } cases[] = {
        // A blank glyph: its own advance, the average width and the ascent.
        {"space", "Times New Roman", ' ', 5, 0, {0, 0, 10, 18}},
        // A code the face does not map: the average-width box of the whole height.
        {"unmapped", "Times New Roman", 'z', 10, 0, {0, 0, 10, 23}},
        {"unassigned byte", "Times New Roman", 0x81, 10, 0, {0, 0, 10, 23}},
        // Ordinary glyphs: bounds from the floored and ceiled outline box, y up.
        {"A", "Times New Roman", 'A', 14, 0, {0, 0, 15, 14}},
        {"n", "Times New Roman", 'n', 10, 1, {0, 0, 9, 10}},
        {"0 below the baseline", "Times New Roman", '0', 10, 0, {0, -1, 10, 14}},
        {"j left of the origin", "Times New Roman", 'j', 6, -1, {0, -4, 7, 14}},
        // The program's dashes: the hyphen's vertical extent (3..6), the reference letter's width.
        {"0x12D like 0", "Times New Roman", 0x12D, 10, 0, {0, 3, 10, 6}},
        {"0x1D0 like n", "Times New Roman", 0x1D0, 10, 1, {0, 3, 9, 6}},
        {"0x1D1 like M", "Times New Roman", 0x1D1, 18, 1, {0, 3, 16, 6}},
        {"0xD1 in a QX face", "QXa Pascal", 0xD1, 18, 1, {0, 3, 16, 6}},
        {"0xD0 in a QX face", "QXa Pascal", 0xD0, 10, 1, {0, 3, 9, 6}},
        // Elsewhere 0xD0 and 0xD1 are the code page's letters Ð and Ñ, measured as their own glyphs.
        {"0xD0 as Ð", "Times New Roman", 0xD0, 14, 0, {0, 0, 15, 14}},
        {"0xD1 as Ñ", "Times New Roman", 0xD1, 15, 0, {0, 0, 15, 17}},
        {"0x97", "Times New Roman", 0x97, 20, 0, {0, 4, 20, 5}},
        // An unknown face falls back and still measures.
        {"unknown face", "NoSuchFace", 'A', 14, 0, {0, 0, 15, 14}},
    };
    for (const auto& c : cases) {
        mychar ch = Char(c.face, c.code);
        ch.bearing = 99;
        ASSERT_TRUE(ch.Measure(100.0f)) << c.name;
        EXPECT_EQ(ch.advance, c.advance) << c.name;
        EXPECT_EQ(ch.bearing, c.bearing) << c.name;
        myrect b;
        ch.GetBounds(b);
        EXPECT_EQ(b, c.bounds) << c.name << ": " << b.left << "," << b.top << "," << b.right << "," << b.bottom;
        EXPECT_EQ(ch.code, c.code) << c.name << ": the code must be the caller's after measuring";
        EXPECT_EQ(ch.ascent, 18) << c.name;
        EXPECT_EQ(ch.descent, 5) << c.name;
    }
}

TEST_F(FakeMeasure, UnreadableMetricsChangeNothing) {
    mychar c = Char("Broken Face", 0x1D1);
    c.style = kFontStyleBold;
    c.ascent = 11;
    c.descent = 12;
    c.externalLeading = 13.0f;
    c.advance = 14;
    c.bearing = 15;
    c.SetBounds(16, 17, 18, 19);
    const mychar before = c;
    EXPECT_FALSE(c.Measure(100.0f));
    EXPECT_EQ(c.code, before.code);
    EXPECT_EQ(c.ascent, before.ascent);
    EXPECT_EQ(c.descent, before.descent);
    EXPECT_EQ(c.externalLeading, before.externalLeading);
    EXPECT_EQ(c.advance, before.advance);
    EXPECT_EQ(c.bearing, before.bearing);
    EXPECT_EQ(c.bounds, before.bounds);

    myfont f("Broken Face", 0, 12.0f);
    f.ascent = 3;
    EXPECT_FALSE(f.Measure(100.0f));
    EXPECT_EQ(f.ascent, 3);
}

// While a pass lives, a glyph measured again is answered from the first measurement with the same metrics, a
// failed one fails again without changing anything, and a face, style or height of its own is measured anew. A
// later pass asks the service again, so a service put in place between two passes is seen.
TEST_F(FakeMeasure, APassRemembersMeasurementsUntilItEnds) {
    const struct {
        const char* face;
        uint16_t code;
        uint32_t style;
        float size;
        bool doubleByte;
    } cases[] = {
        {"Times New Roman", 'A', 0, 20, false},  {"Times New Roman", 'A', kFontStyleBold, 20, false},
        {"Times New Roman", 'A', 0, 30, false},  {"QXa Pascal", 'A', 0, 20, false},
        {"Times New Roman", 0x1D1, 0, 20, false}, {"QXa Pascal", 0xD1, 0, 20, false},
        {"Times New Roman", ' ', 0, 20, false},  {"Times New Roman", 0x82A0, 0, 20, true},
        {"Times New Roman", 'z', 0, 20, false},
    };
    auto glyph = [&cases](size_t i) {
        mychar c = Char(cases[i].face, cases[i].code, cases[i].size);
        c.style = cases[i].style;
        c.doubleByte = cases[i].doubleByte;
        return c;
    };
    std::vector<mychar> expected;
    for (size_t i = 0; i < std::size(cases); ++i) {
        expected.push_back(glyph(i));
        ASSERT_TRUE(expected.back().Measure(100.0f));
    }
    {
        const mychar_measure_pass pass;
        for (int round = 0; round < 2; ++round) {
            fake_->ClearLog();
            for (size_t i = 0; i < std::size(cases); ++i) {
                mychar c = glyph(i);
                ASSERT_TRUE(c.Measure(100.0f)) << i;
                EXPECT_EQ(c.advance, expected[i].advance) << i << " round " << round;
                EXPECT_EQ(c.bearing, expected[i].bearing) << i << " round " << round;
                EXPECT_EQ(c.bounds, expected[i].bounds) << i << " round " << round;
                EXPECT_EQ(c.ascent, expected[i].ascent) << i << " round " << round;
                EXPECT_EQ(c.descent, expected[i].descent) << i << " round " << round;
                EXPECT_EQ(c.externalLeading, expected[i].externalLeading) << i << " round " << round;
            }
            EXPECT_EQ(fake_->OpenLog().size(), round == 0 ? std::size(cases) : 0u) << round;
        }
        // More face names than a pass keeps: those past its table are measured on the service every time.
        std::vector<std::string> faces;
        for (int i = 0; i < 70; ++i) {
            faces.push_back("Unknown Face " + std::to_string(i));
        }
        for (int round = 0; round < 2; ++round) {
            fake_->ClearLog();
            for (const std::string& face : faces) {
                mychar c = Char(face.c_str(), 'A');
                ASSERT_TRUE(c.Measure(100.0f)) << face;
                EXPECT_EQ(c.advance, 14) << face;
            }
            EXPECT_EQ(fake_->OpenLog().size(), round == 0 ? 70u : 70u - 64u + 2u) << round;
        }
        for (int round = 0; round < 2; ++round) {
            mychar broken = Char("Broken Face", 'A');
            broken.advance = 77;
            EXPECT_FALSE(broken.Measure(100.0f)) << round;
            EXPECT_EQ(broken.advance, 77) << round;
        }
    }

    // Another service whose 'A' is twice as wide: the next pass measures on it.
    auto wide = std::make_unique<FakeFontService>();
    FakeFace face = SerifTable("Liberation Serif");
    face.glyphs[U'A'].advance *= 2;
    wide->AddFace(face);
    const ScopedReferenceFonts swapped(std::move(wide));
    const mychar_measure_pass pass;
    mychar c = Char("Times New Roman", 'A');
    ASSERT_TRUE(c.Measure(100.0f));
    EXPECT_EQ(c.advance, 29);
}

TEST_F(FakeMeasure, CopyCarriesCodeFlagMetricsAndFont) {
    mychar a = Char("Times New Roman", 0x82A0);
    a.doubleByte = true;
    a.style = kFontStyleItalic;
    ASSERT_TRUE(a.Measure(100.0f));
    mychar b;
    b.size = 30.0f;
    a.size = 0;  // a font part without a size leaves the target's
    b.CopyFrom(a);
    EXPECT_EQ(b.code, 0x82A0);
    EXPECT_TRUE(b.doubleByte);
    EXPECT_EQ(b.advance, a.advance);
    EXPECT_EQ(b.bounds, a.bounds);
    EXPECT_EQ(b.style, kFontStyleItalic);
    EXPECT_EQ(b.ascent, 18);
    EXPECT_EQ(b.size, 30.0f);
    mychar c;
    b.CopyTo(c);
    EXPECT_EQ(c.code, 0x82A0);
    EXPECT_EQ(c.size, 30.0f);
}

TEST_F(FakeMeasure, ADoubleByteCharacterGoesThroughTheDoubleBytePage) {
    FakeFace jp = SerifTable("Fake Mincho");
    jp.glyphs[U'\u3042'] = FakeGlyph{1000, 100, -50, 900, 800};
    fake_->AddFace(jp);
    mychar c = Char("Fake Mincho", 0x82A0);
    c.doubleByte = true;
    ASSERT_TRUE(c.Measure(100.0f));
    EXPECT_EQ(c.advance, 20);
    EXPECT_EQ(c.bearing, 2);
    EXPECT_EQ(c.bounds, myrect(0, -1, 16, 16));
    c.doubleByte = false;  // as a Unicode code point 0x82A0 is another character, which the face lacks
    ASSERT_TRUE(c.Measure(100.0f));
    EXPECT_EQ(c.bounds, myrect(0, 0, 10, 23));
}

}  // namespace

namespace {

TEST(FakeFontService, OutlinesAreTheGlyphBoxesInPixels) {
    FakeFontService fake;
    fake.AddFace(SerifTable("Liberation Serif"));
    const FontHandle h = fake.Open("Times New Roman", false, false, 20, 2);
    EXPECT_EQ(fake.ResolvedFile(h), "fake:Liberation Serif");
    FontGlyphPath path;
    ASSERT_TRUE(fake.GlyphOutline(h, 'A', false, path));
    ASSERT_EQ(path.points.size(), 4u);
    EXPECT_DOUBLE_EQ(path.points[0].x, 0.3);
    EXPECT_DOUBLE_EQ(path.points[0].y, 0.0);
    EXPECT_DOUBLE_EQ(path.points[2].x, 14.1);
    EXPECT_DOUBLE_EQ(path.points[2].y, 13.4);
    EXPECT_EQ(path.ops.back(), FontGlyphPath::Op::Close);
    ASSERT_TRUE(fake.GlyphOutline(h, ' ', false, path));
    EXPECT_TRUE(path.ops.empty());
    EXPECT_FALSE(fake.GlyphOutline(h, 'z', false, path));
    EXPECT_FALSE(fake.GlyphOutline(FontHandle{}, 'A', false, path));
}

}  // namespace
}  // namespace QX_TEST_FILE
