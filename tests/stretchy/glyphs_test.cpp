// Horizontal braces, wide tilde and hat, and integral signs: choice of design or pieces, boxes and baselines, and
// the glyphs drawn, on fake fonts and a recording canvas.
#include <climits>

#include "stretchy/horizontal.h"
#include "stretchy/integral.h"
#include "stretchy/stretch_common.h"
#include "stretchy/stretch_draw.h"
#include "stretchy_fixture.h"

namespace stretchy_test {
namespace QX_TEST_FILE {
namespace {

using Op = CanvasRecord::Op;

TEST(StretchyCodes, DesignCodeIsZeroExtendedAndHeld) {
    const struct {
        uint16_t row;
        uint32_t variant;
        uint32_t highest;
        uint16_t code;
    } cases[] = {
        {0x65, 2, 4, 0x67}, {0xFE, 3, 4, 0x101},  // a design run crossing 0xFF goes on to 0x100 and up
        {0x80, 0, 2, 0x80},                      // high bytes are not sign-extended
        {0x65, 9, 4, 0x69},                      // a variant beyond the class's highest design is held to it
        {0x65, 0xFFFFFFFF, 2, 0x67}, {0xFFFE, 4, 4, 0xFFFF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stretchy::DesignCode(c.row, c.variant, c.highest), c.code) << c.row << "+" << c.variant;
    }
}

TEST(StretchyCodes, IntegralCountIsHeldToThree) {
    ceq node(ceq::kStretchy, 1, 0);
    const uint32_t cases[][2] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {7, 3}, {0xFFFFFFFE, 3}, {0xFFFFFFFF, 3}};
    for (const auto& c : cases) {
        node.param = c[0];
        EXPECT_EQ(stretchy::IntegralCount(&node), c[1]) << c[0];
    }
}

class HorizontalTest : public StretchyTest {
protected:
    void SetUp() override {
        StretchyTest::SetUp();
        SetSpacing(68, cunit::kPercent, 0.0f);  // the designs' own widths decide
    }
    ceq* Fit(uint32_t subtype, int32_t width) {
        ceq* n = Symbol(subtype, 0, true);
        Refit(n, width);
        return n;
    }
    void Refit(ceq* n, int32_t width) {
        ceq* content = Box({0, 0, width, 10}, 0, 10, 8, true);
        if (n->subtype == 15) {
            cvariable_overbrace::Stretch(&eq_, n, content);
        } else {
            cvariable_underbrace::Stretch(&eq_, n, content);
        }
    }
};

TEST_F(HorizontalTest, WidthChoosesTheDesignDrawnStretchedToTheBox) {
    const uint16_t code = eq_.GetEffectiveSymbol(353).code;
    const int32_t cases[][2] = {{10, 0}, {49, 0}, {50, 1}, {74, 1}, {75, 2}, {89, 2}};
    for (const auto& c : cases) {
        ceq* n = Fit(15, c[0]);
        const cinfo_stretch* rec = stretchy::StretchRecord(n);
        ASSERT_NE(rec, nullptr);
        EXPECT_TRUE(rec->IsOneGlyph()) << c[0];
        EXPECT_EQ(rec->variant, static_cast<uint32_t>(c[1])) << c[0];
        EXPECT_EQ(n->box, myrect(0, 0, c[0], 10));
        EXPECT_EQ(n->baseline, 10);  // over symbols sit on their box bottom
        EXPECT_EQ(n->glyph.code, code + c[1]);
        dc_.Clear();
        const CanvasState before(dc_);
        stretchy::DrawHorizontalSymbol(dc_, context_, eq_, n);
        EXPECT_EQ(CanvasState(dc_), before);
        auto glyphs = dc_.Of(Op::GlyphInRect);
        ASSERT_EQ(glyphs.size(), 1u);
        EXPECT_EQ(glyphs[0].code, static_cast<uint32_t>(code + c[1]));
        EXPECT_EQ(glyphs[0].v, std::vector<int32_t>({0, 0, c[0], 10}));
    }
    // The under brace keeps its baseline at the glyph's own baseline, 8 px below the top.
    ceq* under = Fit(16, 60);
    EXPECT_EQ(under->box, myrect(0, 0, 60, 10));
    EXPECT_EQ(under->baseline, 8);
}

TEST_F(HorizontalTest, OverBraceOfPiecesMeasuresItsOwnPieces) {
    ceq* wide = Fit(15, 300);
    ASSERT_FALSE(stretchy::StretchRecord(wide)->IsOneGlyph());
    // From 1 px below the top piece's baseline to 9 px above it.
    EXPECT_EQ(wide->box, myrect(0, 0, 300, 10));
    EXPECT_EQ(wide->baseline, 9);
    // Pieces are drawn as characters, never as a stretched design.
    stretchy::DrawHorizontalSymbol(dc_, context_, eq_, wide);
    EXPECT_TRUE(dc_.Of(Op::GlyphInRect).empty());
    EXPECT_GE(dc_.Of(Op::Char).size(), 4u);

    ceq* n = Fit(15, 300);
    Refit(n, 30);
    EXPECT_TRUE(stretchy::StretchRecord(n)->IsOneGlyph());
    Refit(n, 300);
    EXPECT_EQ(n->box, wide->box);
    EXPECT_EQ(n->baseline, wide->baseline);
}

TEST_F(HorizontalTest, WrongNodesAreLeftAlone) {
    ceq* content = Box({0, 0, 50, 10}, 0, 10, 8, true);
    ceq* other = Symbol(17, 0, true);
    cvariable_overbrace::Stretch(&eq_, other, content);
    EXPECT_EQ(other->box, myrect());
    ceq* lone = ceq::Create(ceq::kStretchy, 15, 0);
    owned_.push_back(lone);
    cvariable_overbrace::Stretch(&eq_, lone, content);
    EXPECT_EQ(lone->box, myrect());
    // Without its record a brace is sized from its pieces and never draws a design.
    ceq* bare = Symbol(15);
    cvariable_overbrace::Stretch(&eq_, bare, content);
    EXPECT_EQ(bare->box.Width(), 50);
    EXPECT_EQ(bare->box.Height(), 10);
    dc_.Clear();
    stretchy::DrawHorizontalSymbol(dc_, context_, eq_, bare);
    EXPECT_TRUE(dc_.Of(Op::GlyphInRect).empty());
    EXPECT_FALSE(dc_.Of(Op::Char).empty());
}

class IntegralTest : public StretchyTest {
protected:
    ceq* Fit(uint32_t subtype, uint32_t count, int32_t inkBottom, bool withRecord = true) {
        ceq* n = Symbol(subtype, 0, withRecord);
        n->param = count;
        cvariable_integral::Stretch(&eq_, n, Box({0, 0, 30, inkBottom}, 0, inkBottom, inkBottom / 2, true));
        return n;
    }
};

TEST_F(IntegralTest, HeightFollowsTheIntegrandAroundItsCentreLine) {
    ceq* n = Fit(1, 1, 40);
    EXPECT_EQ(n->box.Height(), 39);
    EXPECT_EQ(n->baseline, 23);  // trunc(19 + 0.35 x 12)
    const cinfo_stretch* rec = stretchy::StretchRecord(n);
    ASSERT_TRUE(rec->IsOneGlyph());
    EXPECT_EQ(rec->variant, 2u);  // designs 20, 30, 40, 50, 60 px high: 39 lies below (40 + 50) / 2
    EXPECT_EQ(n->box.Width(), 10);
    EXPECT_EQ(n->ink, n->box);

    ceq* empty = Fit(1, 1, 0);
    EXPECT_EQ(empty->box.Height(), 23);

    ceq* two = Fit(1, 2, 40);
    EXPECT_EQ(two->box.Width(), n->box.Width() + n->glyph.advance);
    for (uint32_t count : {0u, 7u, 0xFFFFFFFFu}) {
        ceq* c = Fit(1, count, 40);
        EXPECT_EQ(c->box.Width(), n->box.Width() + (count == 0 ? 0 : 2 * n->glyph.advance)) << count;
    }

    // A multi-row integrand is given the baseline of the sign's middle.
    ceq* rows = Box({0, 0, 30, 40}, 0, 40, 3, true);
    rows->kind = ceq::kMultiBox;
    ceq* m = Symbol(1, 0, true);
    cvariable_integral::Stretch(&eq_, m, rows);
    EXPECT_EQ(rows->baseline, 24);  // trunc(4.2 + 20)
}

TEST_F(IntegralTest, CountsDrawOneToThreeSigns) {
    const uint32_t cases[][2] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {7, 3}, {0xFFFFFFFF, 3}};
    for (const auto& c : cases) {
        ceq* n = Fit(1, c[0], 40);
        dc_.Clear();
        const CanvasState before(dc_);
        stretchy::DrawIntegral(dc_, context_, eq_, n, false);
        EXPECT_EQ(CanvasState(dc_), before);
        auto glyphs = dc_.Of(Op::GlyphInRect);
        ASSERT_EQ(glyphs.size(), c[1]) << c[0];
        for (size_t i = 0; i < glyphs.size(); ++i) {
            EXPECT_EQ(glyphs[i].v, std::vector<int32_t>({static_cast<int32_t>(12 * i), 0,
                                                          static_cast<int32_t>(12 * i + 10), 39}));
        }
    }
}

TEST_F(IntegralTest, EachEquationDrawsItsOwnShape) {
    ceqn other;
    other.intStyle = 3;
    eq_.intStyle = 1;
    ceq* mine = Fit(1, 1, 40);
    ceq* theirs = Symbol(1, 0, true);
    cvariable_integral::Stretch(&other, theirs, Box({0, 0, 30, 40}, 0, 40, 20, true));
    const uint32_t v = stretchy::StretchRecord(mine)->variant;
    ASSERT_EQ(stretchy::StretchRecord(theirs)->variant, v);
    for (int round = 0; round < 2; ++round) {
        dc_.Clear();
        stretchy::DrawIntegral(dc_, context_, eq_, mine, false);
        stretchy::DrawIntegral(dc_, context_, other, theirs, false);
        stretchy::DrawIntegral(dc_, context_, eq_, mine, false);
        auto glyphs = dc_.Of(Op::GlyphInRect);
        ASSERT_EQ(glyphs.size(), 3u);
        EXPECT_EQ(glyphs[0].code, 0x65 + v);
        EXPECT_EQ(glyphs[1].code, 0x6F + v);
        EXPECT_EQ(glyphs[2].code, 0x65 + v);
    }
    // The shape outside 1-3 draws the first.
    other.intStyle = 9;
    cvariable_integral::Stretch(&other, theirs, Box({0, 0, 30, 40}, 0, 40, 20, true));
    dc_.Clear();
    stretchy::DrawIntegral(dc_, context_, other, theirs, false);
    ASSERT_EQ(dc_.Of(Op::GlyphInRect).size(), 1u);
    EXPECT_EQ(dc_.Of(Op::GlyphInRect)[0].code, 0x65 + v);
}

TEST_F(IntegralTest, ForeignRecordSizesAsPiecesAndStaysUntouched) {
    ceq* n = Symbol(1);
    auto* foreign = new cinfo_largeop();
    foreign->symbol = 228;
    foreign->count = 0xFFFFFFFF;
    n->info = foreign;
    n->param = 1;
    cvariable_integral::Stretch(&eq_, n, Box({0, 0, 30, 40}, 0, 40, 20, true));
    EXPECT_EQ(foreign->symbol, 228u);
    EXPECT_EQ(foreign->count, 0xFFFFFFFFu);
    // The top piece's 8 px of ink, plus its bearing of 1, less the bottom piece's bearing of 2.
    EXPECT_EQ(n->box, myrect(0, 0, 7, 39));
    EXPECT_EQ(n->glyph.code, eq_.GetEffectiveSymbol(231).code);
    // Drawn as pieces: top, bottom and extension characters in a box one advance wide, the box put back.
    n->box.Offset(50, 60);
    const myrect placed = n->box;
    stretchy::DrawIntegral(dc_, context_, eq_, n, false);
    EXPECT_TRUE(dc_.Of(Op::GlyphInRect).empty());
    auto chars = dc_.Of(Op::Char);
    ASSERT_GE(chars.size(), 3u) << dc_.Dump();
    EXPECT_EQ(chars[0].code, eq_.GetEffectiveSymbol(231).code);
    EXPECT_EQ(chars[1].code, eq_.GetEffectiveSymbol(229).code);
    EXPECT_EQ(n->box, placed);
    // The same without any record.
    ceq* bare = Fit(1, 1, 40, false);
    EXPECT_EQ(bare->box, myrect(0, 0, 7, 39));
}

TEST_F(IntegralTest, ContourEllipseAndArrowsAreCentredOnTheSigns) {
    ceq* two = Fit(2, 2, 40);
    two->box.Offset(100, 200);
    const CanvasState before(dc_);
    stretchy::DrawIntegralDecoration(dc_, context_, eq_, two, false);
    EXPECT_EQ(CanvasState(dc_), before);
    auto ellipses = dc_.Of(Op::Ellipse);
    ASSERT_EQ(ellipses.size(), 1u) << dc_.Dump();
    const auto& e = ellipses[0].v;
    // 12 px high, one advance wider than high, centred on the box (100, 200, 122, 239).
    EXPECT_EQ(e[2] - e[0], 24);
    EXPECT_EQ(e[3] - e[1], 12);
    EXPECT_EQ(e[0], 111 - 12);
    EXPECT_EQ(e[1], 219 - 6);
    EXPECT_TRUE(ellipses[0].brush.hollow);
    EXPECT_EQ(ellipses[0].pen.width, 0);

    for (uint32_t subtype : {43u, 44u}) {
        ceq* n = Fit(subtype, 1, 40);
        dc_.Clear();
        stretchy::DrawIntegralDecoration(dc_, context_, eq_, n, false);
        auto glyphs = dc_.Of(Op::GlyphInRect);
        ASSERT_EQ(glyphs.size(), 1u);
        EXPECT_EQ(glyphs[0].code, eq_.GetEffectiveSymbol(subtype == 44 ? 665 : 666).code);
        // The 12 px box centred at x 5, then moved RoundToInt(0.07 x 12) = 1 px.
        EXPECT_EQ(glyphs[0].v[0], subtype == 44 ? 0 : -2);
        EXPECT_EQ(glyphs[0].v[2] - glyphs[0].v[0], 12);
    }
    dc_.Clear();
    stretchy::DrawIntegralDecoration(dc_, context_, eq_, Fit(1, 1, 40), false);
    EXPECT_TRUE(dc_.Records().empty());
}

TEST_F(IntegralTest, TallSignOfPiecesPlacesOnlyTheCopiesOnTheCanvas) {
    RecordingCanvas window(1000, 1000);
    window.SetWindowOrigin(0, 50000000);
    ceq* n = Fit(1, 3, 100000000, false);
    ASSERT_EQ(n->box.Height(), 99999999);
    stretchy::DrawIntegral(window, context_, eq_, n, false);
    // Three signs, each with its two end pieces and the extension copies, one per 3-pixel step, that meet the window.
    const size_t chars = window.Of(Op::Char).size();
    EXPECT_GT(chars, 3u * 300);
    EXPECT_LT(chars, 3u * (1000 / 3 + 8));
}

TEST_F(IntegralTest, ExtremeSizesSaturate) {
    for (uint32_t zoom : {0u, 0xFFFFFFFFu}) {
        eq_.zoom = zoom;
        for (float value : {1e30f, -1e30f, 0.0f}) {
            SetSpacing(98, cunit::kPercent, value);
            ceq* n = Fit(44, 0xFFFFFFFF, INT_MAX);
            stretchy::DrawIntegral(dc_, context_, eq_, n, false);
            EXPECT_GE(n->box.bottom, -1);
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace stretchy_test
