// The measurements stretchy symbols choose by, and the integral sign's width, on the table-driven fake fonts.
// Units per em are 1000, so at 12 pt and 100 % one pixel is 1000 / 12 units.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/helpers.h"
#include "model/ceqn.h"
#include "platform/fonts/code_mapping.h"
#include "platform/fonts/fake_font_service.h"

namespace QX_TEST_FILE {
namespace {

constexpr uint32_t kLparen = 282;        // slot 12, designs at its code and the four after it
constexpr uint32_t kOverparen = 362;     // slot 12
constexpr uint32_t kParenLeftBottom = 367;
constexpr uint32_t kParenLeftExtension = 368;
constexpr uint32_t kParenLeftTop = 369;
constexpr uint32_t kOverparenLeft = 363;
constexpr uint32_t kOverparenExtension = 364;
constexpr uint32_t kOverparenRight = 365;

FakeFace Face(const char* family) {
    FakeFace f;
    f.family = family;
    f.units.unitsPerEm = 1000;
    f.units.winAscent = 800;   // 9.6 -> 10 px at 12 px
    f.units.winDescent = 200;
    f.units.avgCharWidth = 500;
    f.units.hheaAscender = 800;
    f.units.hheaDescender = -200;
    return f;
}

void Put(FakeFace& face, uint16_t code, FakeGlyph glyph) {
    face.glyphs[CodeToCharacter(code, false)] = glyph;
}

class StretchMeasure : public ::testing::Test {
protected:
    void SetUp() override {
        FakeFace sized = Face("QXVariableF");
        const uint16_t paren = ceqn_table::GetSymbol(kLparen).code;
        // Five designs 12, 18, 24, 30 and 36 px high and as wide.
        for (uint16_t k = 0; k < 5; ++k) {
            const int32_t units = 1000 + 500 * k;
            Put(sized, static_cast<uint16_t>(paren + k), FakeGlyph{units, 0, 0, units, units});
        }
        const uint16_t over = ceqn_table::GetSymbol(kOverparen).code;
        Put(sized, over, FakeGlyph{2000, 0, 0, 2000, 500});

        FakeFace pieces = Face("QXVariable2");
        Put(pieces, ceqn_table::GetSymbol(kParenLeftTop).code, FakeGlyph{500, 0, 0, 500, 500});         // upper edge 6
        Put(pieces, ceqn_table::GetSymbol(kParenLeftExtension).code, FakeGlyph{500, 0, 0, 1000, 1000});  // 12 x 12
        Put(pieces, ceqn_table::GetSymbol(kParenLeftBottom).code, FakeGlyph{500, 0, -200, 500, 300});    // lower edge -3
        Put(pieces, ceqn_table::GetSymbol(kOverparenLeft).code, FakeGlyph{500, 100, 0, 400, 100});       // bearing 1, advance 6
        Put(pieces, ceqn_table::GetSymbol(kOverparenExtension).code, FakeGlyph{1000, 0, 0, 1000, 100});  // 12 wide
        Put(pieces, ceqn_table::GetSymbol(kOverparenRight).code, FakeGlyph{800, 200, 0, 700, 100});      // bearing 2, width 7
        // The first integral design: advance 1000 units, 12 px.
        Put(pieces, ceqn_table::GetIntegralSymbol(0).code, FakeGlyph{1000, 50, -200, 950, 900});
        // The middle piece of a four-piece symbol shares the ascent; any glyph does.
        Put(pieces, 'm', FakeGlyph{500, 0, 0, 500, 500});

        auto fake = std::make_unique<FakeFontService>();
        fake->AddFace(std::move(pieces));
        fake->AddFace(std::move(sized));
        scope_ = std::make_unique<ScopedReferenceFonts>(std::move(fake));
        SetTextQuality(2);
        node_->kind = ceq::kStretchy;
        node_->subtype = 3;
    }
    void TearDown() override { scope_.reset(); }

    ceq* Node(int32_t width, int32_t height) {
        node_->box.Set(0, 0, width, height);
        return node_.get();
    }

    ceqn eq_;
    std::unique_ptr<ceq> node_{ceq::Create(ceq::kStretchy, 3, 0)};
    std::unique_ptr<ScopedReferenceFonts> scope_;
};

TEST_F(StretchMeasure, OneGlyphWhenTheNodeIsSmallerThanItsSize) {
    // 12 pt at 100 %: a 10-pixel parenthesis is one glyph whatever the limit.
    eq_.spacing[67] = cunit(cunit::kPercent, 0.0f);
    EXPECT_TRUE(eq_.StretchVerticalHelperA(Node(5, 10), kLparen, 0));
    EXPECT_TRUE(eq_.StretchVerticalHelperA(Node(5, 11), kLparen, 4));

    // Default limit 330 % of 12 pt: 39.6 -> 40 px.
    eq_.spacing[67] = cunit(cunit::kPercent, 330.0f);
    EXPECT_TRUE(eq_.StretchVerticalHelperA(Node(5, 39), kLparen, 0));
    EXPECT_FALSE(eq_.StretchVerticalHelperA(Node(5, 40), kLparen, 0));

    // Limit 0: the glyph's own height is the limit (design 0: 12 px; design 1: 18 px).
    eq_.spacing[67] = cunit(cunit::kPercent, 0.0f);
    EXPECT_FALSE(eq_.StretchVerticalHelperA(Node(5, 14), kLparen, 0));
    EXPECT_TRUE(eq_.StretchVerticalHelperA(Node(5, 14), kLparen, 1));
    EXPECT_FALSE(eq_.StretchVerticalHelperA(Node(5, 18), kLparen, 1));

    // The third integral kind reads its own entry.
    eq_.spacing[69] = cunit(cunit::kPercent, 200.0f);
    EXPECT_TRUE(eq_.StretchVerticalHelperA(Node(5, 23), ceqn_table::kXintId, 0));
    EXPECT_FALSE(eq_.StretchVerticalHelperA(Node(5, 24), ceqn_table::kXintId, 0));

    // At 200 %, 12 pt is 24 px.
    eq_.zoom = 200;
    EXPECT_TRUE(eq_.StretchVerticalHelperA(Node(5, 23), kLparen, 0));
    EXPECT_FALSE(eq_.StretchVerticalHelperA(nullptr, kLparen, 0));
}

TEST_F(StretchMeasure, HorizontalOneGlyph) {
    eq_.spacing[68] = cunit(cunit::kPercent, 0.0f);
    EXPECT_TRUE(eq_.StretchHorizontalHelperA(Node(17, 5), kOverparen, 0));   // 1.5 x 12 = 18 > 17
    EXPECT_TRUE(eq_.StretchHorizontalHelperA(Node(23, 5), kOverparen, 0));   // glyph width 24 > 23
    EXPECT_FALSE(eq_.StretchHorizontalHelperA(Node(24, 5), kOverparen, 0));
    eq_.spacing[68] = cunit(cunit::kPercent, 250.0f);                         // 30 px
    EXPECT_TRUE(eq_.StretchHorizontalHelperA(Node(29, 5), kOverparen, 0));
    EXPECT_FALSE(eq_.StretchHorizontalHelperA(Node(30, 5), kOverparen, 0));
}

TEST_F(StretchMeasure, DesignChoiceTakesTheLargerAtAnExactMidpoint) {
    const struct {
        int32_t height;
        uint32_t last;
        uint32_t design;
    } cases[] = {
        {14, 4, 0}, {15, 4, 1},  // 15 is halfway between 12 and 18
        {20, 4, 1}, {21, 4, 2}, {33, 4, 4}, {100, 4, 4}, {100, 2, 2}, {1, 4, 0}, {100, 9, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(eq_.StretchVerticalHelperB(Node(5, c.height), kLparen, c.last), c.design) << c.height;
        EXPECT_EQ(eq_.StretchHorizontalHelperB(Node(c.height, 5), kLparen, c.last), c.design) << c.height;
    }
    EXPECT_EQ(eq_.StretchVerticalHelperB(nullptr, kLparen, 4), 0u);
}

TEST_F(StretchMeasure, PiecesFit) {
    // Top piece upper edge 6, bottom piece lower edge -3, ascent 10, extension 12 high:
    // 12 <= h + (-3 - 10) - 6 from h = 31.
    EXPECT_FALSE(eq_.PiecesFitHeight3(Node(5, 30), kParenLeftTop, kParenLeftExtension, kParenLeftBottom));
    EXPECT_TRUE(eq_.PiecesFitHeight3(Node(5, 31), kParenLeftTop, kParenLeftExtension, kParenLeftBottom));
    // With a middle piece (ascent 10): 12 <= (h - 3 - 10 - 10 - 6) / 2 from h = 53.
    EXPECT_FALSE(eq_.PiecesFitHeight4(Node(5, 52), kParenLeftTop, kParenLeftTop, kParenLeftBottom,
                                      kParenLeftExtension));
    EXPECT_TRUE(eq_.PiecesFitHeight4(Node(5, 53), kParenLeftTop, kParenLeftTop, kParenLeftBottom,
                                     kParenLeftExtension));
    // Left bearing 1, right bearing 2, left advance 6, right width 7: 12 <= w + 1 - 2 - 6 - 7 from w = 26.
    EXPECT_FALSE(eq_.PiecesFitWidth3(Node(25, 5), kOverparenLeft, kOverparenExtension, kOverparenRight));
    EXPECT_TRUE(eq_.PiecesFitWidth3(Node(26, 5), kOverparenLeft, kOverparenExtension, kOverparenRight));
    // With a middle piece of advance 6: 12 <= (w + 1 - 2 - 6 - 6 - 7) / 2 from w = 44.
    EXPECT_FALSE(eq_.PiecesFitWidth4(Node(43, 5), kOverparenLeft, kOverparenLeft, kOverparenRight,
                                     kOverparenExtension));
    EXPECT_TRUE(eq_.PiecesFitWidth4(Node(44, 5), kOverparenLeft, kOverparenLeft, kOverparenRight,
                                    kOverparenExtension));
    EXPECT_FALSE(eq_.PiecesFitHeight3(nullptr, 1, 2, 3));
    EXPECT_FALSE(eq_.PiecesFitWidth4(nullptr, 1, 2, 3, 4));
}

TEST_F(StretchMeasure, IntegralSignWidth) {
    ceq integral(ceq::kIntegral, 0, 0);
    // Advance 12 px x entry 114 (100 %).
    EXPECT_EQ(eq_.GetIntegralSignWidth(&integral), 12);
    eq_.spacing[114] = cunit(cunit::kPercent, 150.0f);
    EXPECT_EQ(eq_.GetIntegralSignWidth(&integral), 18);
    eq_.spacing[114] = cunit(cunit::kPercent, 20.0f);  // at least half
    EXPECT_EQ(eq_.GetIntegralSignWidth(&integral), 6);
    eq_.spacing[114] = cunit(cunit::kPercent, 130.0f);  // 15.6 truncates
    EXPECT_EQ(eq_.GetIntegralSignWidth(&integral), 15);
    eq_.spacing[114] = cunit(cunit::kPercent, 1.0e30f);  // saturates instead of overflowing
    EXPECT_EQ(eq_.GetIntegralSignWidth(&integral), INT32_MAX);
    eq_.spacing[114] = cunit(cunit::kPercent, 100.0f);
    eq_.zoom = 200;
    EXPECT_EQ(eq_.GetIntegralSignWidth(&integral), 24);
    EXPECT_EQ(eq_.GetIntegralSignWidth(nullptr), 0);
}

TEST(GreekFaces, OwnGreekFontsAreTheQxGreekFaces) {
    ceqn eq;
    ceq alpha(ceq::kChar, 2, 57);  // slot 4: "QXCenturyOldGreek"
    EXPECT_TRUE(eq.IsOwnGreekFont(&alpha));
    eq.fonts[4] = "Greek";
    EXPECT_FALSE(eq.IsOwnGreekFont(&alpha));
    eq.fonts[4] = "QXGreek";
    EXPECT_TRUE(eq.IsOwnGreekFont(&alpha));
    eq.fonts[4] = "XQGreek";
    EXPECT_FALSE(eq.IsOwnGreekFont(&alpha));
    ceq x(ceq::kChar, 0, 'x');
    EXPECT_FALSE(eq.IsOwnGreekFont(&x));
    EXPECT_FALSE(eq.IsOwnGreekFont(nullptr));
}

}  // namespace
}  // namespace QX_TEST_FILE
