// Fitting the glyph-built fences, on table-driven fake fonts: 1000 units per em, so at 12 pt and 100 % one pixel
// is 1000 / 12 units. The parenthesis designs are 12, 18, 24, 30 and 36 px high and as wide.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editing/ceqn_editor.h"
#include "elements/ceqn_draw.h"
#include "foundation/helpers.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/ceqn_table.h"
#include "model/info.h"
#include "model/unit.h"
#include "platform/canvas/recording_canvas.h"
#include "platform/fonts/code_mapping.h"
#include "platform/fonts/fake_font_service.h"
#include "stretchy/angle_bar.h"
#include "stretchy/corner.h"
#include "stretchy/fence.h"

namespace QX_TEST_FILE {
namespace {

// Builds small fake fonts with known glyph sizes, fits stretchy fences around a content box and
// checks the node and the drawing against expected numbers. The fixture installs the fonts for the
// length of a test, sets the spacings and links a node to a parent that carries the alignment mode
// and level. A test sizes the content and calls a static Stretch, which writes the box, baseline
// and stretch record into the node. Draw then reads the node and leaves its operations on a
// recording canvas, so the node must be fitted or filled by hand first.
FakeFace Face(const char* family) {
    FakeFace f;
    f.family = family;
    f.units.unitsPerEm = 1000;
    f.units.winAscent = 800;
    f.units.winDescent = 200;
    f.units.avgCharWidth = 500;
    f.units.hheaAscender = 800;
    f.units.hheaDescender = -200;
    return f;
}

// Stores a glyph under the character that belongs to a symbol table row. The offset is added to
// the row's code before the mapping, so the designs of one symbol lie on consecutive codes. The
// sum is computed as int and has to be narrowed back to 16 bits.
void Put(FakeFace& face, uint32_t row, uint16_t offset, FakeGlyph glyph) {
    const uint16_t code = static_cast<uint16_t>(ceqn_table::GetSymbol(row).code + offset);
    face.glyphs[CodeToCharacter(code, false)] = glyph;
}

// Units for whole pixels at 12 px.
constexpr int32_t Px(int32_t px) { return px * 1000 / 12; }

// GoogleTest builds a new fixture for each test, so spacings, zoom and alignment do not leak
// between tests. Within one test they persist, and a loop has to set again whatever an earlier
// pass changed.
class FenceFit : public ::testing::Test {
protected:
    void SetUp() override {
        FakeFace sized = Face("QXVariableF");
        // Five designs per row, on consecutive codes. For k = 2 the glyph is 1000 + 500 x 2 = 2000
        // units wide and high, which is 24 px at 12 px per em.
        for (uint32_t row : {282u, 410u, 244u, 243u, 394u, 266u, 245u, 242u}) {
            for (uint16_t k = 0; k < 5; ++k) {
                const int32_t units = 1000 + 500 * k;
                Put(sized, row, k, FakeGlyph{units, 0, 0, units, units});
            }
        }
        FakeFace pieces = Face("QXVariable2");
        // Parenthesis pieces: top 6 wide, extension 4 wide, bottom 7 wide; each 6 px high.
        Put(pieces, 369, 0, FakeGlyph{Px(6), 0, 0, Px(6), Px(6)});
        Put(pieces, 368, 0, FakeGlyph{Px(4), 0, 0, Px(4), Px(6)});
        // The three pieces differ in width so that a result shows which piece was measured: a tall
        // left parenthesis must come out 6 wide, from its top, although this bottom piece is
        // wider.
        Put(pieces, 367, 0, FakeGlyph{Px(7), 0, 0, Px(7), Px(6)});
        Put(pieces, 372, 0, FakeGlyph{Px(6), 0, 0, Px(6), Px(6)});
        Put(pieces, 371, 0, FakeGlyph{Px(4), 0, 0, Px(4), Px(6)});
        // Px truncates: 8 px becomes 666 units, or 7.992 px. The width of 8 expected for a tall
        // right parenthesis therefore depends on rounding, as truncation would give 7.
        Put(pieces, 370, 0, FakeGlyph{Px(8), 0, 0, Px(8), Px(6)});
        // Brace pieces: top 5 wide at bearing 3, middle at bearing 1 (1.2 px on the left) and 9 wide, extension 2 wide.
        for (uint32_t base : {111u, 115u}) {
            Put(pieces, base, 0, FakeGlyph{Px(8), Px(3), 0, Px(8), Px(6)});       // bottom
            Put(pieces, base + 1, 0, FakeGlyph{Px(3), Px(1), 0, Px(3), Px(6)});   // extension
            // The left brace's middle has a bearing of 100 units, 1.2 px, and the right brace's
            // one of 83 units. With the left one, 5 + 3 - 1.2 is 6.8, and the tall brace is still
            // expected to be 7 wide.
            Put(pieces, base + 2, 0, FakeGlyph{Px(10), base == 111 ? 100 : Px(1), 0, Px(10), Px(6)});  // middle
            Put(pieces, base + 3, 0, FakeGlyph{Px(8), Px(3), 0, Px(8), Px(6)});   // top
        }
        FakeFace minus = Face("QXMinusFace");
        // Ink from 3 to 6 px above the baseline puts the middle of the sign at 4.5, apart from the
        // axis at 4.2. Mode 4 at level -1 tells them apart: 12.5 + 4.5 gives 17, while 12.5 + 4.2
        // would give 16.
        minus.glyphs[CodeToCharacter(0x2D, false)] = FakeGlyph{Px(6), 0, Px(3), Px(6), Px(6)};

        // The faces are moved into the service and the service into the scope, so the glyphs have
        // to be complete by now; the local variables are of no use afterwards.
        auto fake = std::make_unique<FakeFontService>();
        fake->AddFace(std::move(pieces));
        fake->AddFace(std::move(sized));
        fake->AddFace(std::move(minus));
        scope_ = std::make_unique<ScopedReferenceFonts>(std::move(fake));
        SetTextQuality(2);
        SetGrayMode(false);

        *eq_.GetFontName(3) = "QXMinusFace";
        *eq_.GetSpacing(0) = cunit(cunit::kPoint, 0.0f);     // overhang
        *eq_.GetSpacing(84) = cunit(cunit::kPoint, 2.0f);    // level step
        *eq_.GetSpacing(98) = cunit(cunit::kNumber, 15.0f);  // part below the baseline, percent
        *eq_.GetSpacing(67) = cunit(cunit::kPoint, 0.0f);    // limit: the largest design

        // Stretch finds the mode and level through the node's parent. Tests change them through
        // align_, which points at this same record.
        parent_->info = align_;
        // Only the upward link is set. The parent has no child list here, and a test can cut the
        // link by clearing this pointer.
        node_->parent = parent_.get();
        // Receives the outcome of a fit: whether one glyph was enough and which design was taken.
        // Info() casts to this type without a check, so no other record may be put here.
        node_->info = new cinfo_stretch;
        // Content box 30 high, ink from 2 to 28 (26 high), baseline 20.
        content_->box.Set(0, 0, 20, 30);
        // The ink is smaller than the box on purpose, 26 against 30: modes that measure the box
        // and modes that measure the ink then give different heights.
        content_->ink.Set(0, 2, 20, 28);
        content_->baseline = 20;
    }
    // Grey mode and the font service outlive the fixture object's own state, so both are put back
    // here for the tests that follow.
    void TearDown() override {
        SetGrayMode(false);
        scope_.reset();
    }

    // Gives content whose ink fills its box, with 4 px below the baseline. Calling it also undoes
    // a baseline that an earlier fit rewrote.
    void SetContentHeight(int32_t h) {
        content_->box.Set(0, 0, 20, h);
        content_->ink.Set(0, 0, 20, h);
        content_->baseline = h - 4;
    }
    cinfo_stretch* Info() { return static_cast<cinfo_stretch*>(node_->info); }

    // Declared before context_, which takes its address; members are initialised in the order of
    // declaration.
    ceqn_editor eq_{ceqn_editor::kBare};
    ceqn_draw context_{&eq_};
    // Large enough to hold the fences drawn on it in these tests. Size matters because pieces
    // outside a canvas are not drawn.
    RecordingCanvas dc_{2000, 2000};
    cinfo_align* align_ = new cinfo_align;
    std::unique_ptr<ceq> parent_{ceq::Create(ceq::kTemplate, 0, 0)};
    std::unique_ptr<ceq> node_{ceq::Create(ceq::kStretchy, 3, 0)};
    std::unique_ptr<ceq> content_{ceq::Create(ceq::kBox, 0, 0)};
    std::unique_ptr<ScopedReferenceFonts> scope_;
};

// 12 pt at 100 %: ptz 12, the axis D = 0.35 x 12 = 4.2 above the baseline, A = 10.2, inc 2, overhang 0.
TEST_F(FenceFit, LeftParenthesisOverModesAndLevels) {
    // The columns after the level are expected results. Examples at level 0: mode 0 puts the
    // baseline at trunc(30 / 2 + 4.2) = 19, and mode 4 at trunc(26 / 2 + 4.5) = 17.
    struct Case {
        uint32_t mode;
        int32_t level;
        int32_t height;
        int32_t baseline;
        int32_t contentBaseline;
    };
    const Case cases[] = {
        // Mode 0: the content box plus the level (RoundToInt(-2) is -1), centred on the axis.
        {0, -1, 29, 18, 20}, {0, 0, 30, 19, 20}, {0, 2, 34, 21, 20},
        // Mode 1: down to the ink's bottom; the baseline follows half a level.
        {1, -1, 27, 20, 20}, {1, 0, 28, 20, 20}, {1, 2, 32, 22, 20},
        // Mode 2: as mode 1, and the content's baseline is rewritten to trunc(15 + 4.2).
        {2, -1, 27, 17, 19}, {2, 0, 28, 18, 19}, {2, 2, 32, 20, 19},
        // Mode 3: 12 + the ink's excess in whole steps (14) + level; trunc(20 - (30 - H) / 2) in floating point.
        {3, -1, 25, 17, 20}, {3, 0, 26, 18, 20}, {3, 2, 30, 20, 20},
        // Mode 4: through the middle of the minus sign (4.5 above its baseline); content trunc(15 + 4.2).
        {4, -1, 25, 17, 19}, {4, 0, 26, 17, 19}, {4, 2, 30, 19, 19},
        // Mode 5: the point size plus level; the parentheses sit on the axis as in mode 0.
        {5, -1, 11, 9, 20}, {5, 0, 12, 10, 20}, {5, 2, 16, 12, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " level " << c.level);
        align_->mode = c.mode;
        align_->value = c.level;
        // Modes 2 and 4 rewrite the content's baseline to 19. Without this reset the following
        // rows would start from 19, and mode 3 would miss its expected baselines.
        content_->baseline = 20;
        cvariable_lparen::Stretch(&eq_, node_.get(), content_.get());
        EXPECT_EQ(node_->box.left, 0);
        EXPECT_EQ(node_->box.top, 0);
        EXPECT_EQ(node_->box.bottom, c.height);
        EXPECT_EQ(node_->baseline, c.baseline);
        EXPECT_EQ(content_->baseline, c.contentBaseline);
        EXPECT_EQ(node_->ink.bottom, node_->box.bottom);
        EXPECT_EQ(node_->ink.right, node_->box.right);
        EXPECT_TRUE(Info()->IsOneGlyph());
    }
}

// The difference of 5 is halved to 2 in integers, giving 20 - 2 = 18. In floating point it would
// be 20 - 2.5 = 17.5, truncated to 17. Merging the two parentheses' arithmetic would break one of
// the tests.
TEST_F(FenceFit, ModeThreeRightParenthesisHalvesInIntegers) {
    align_->mode = 3;
    align_->value = -1;  // H 25, Hc - H = 5
    node_->subtype = 4;
    cvariable_rparen::Stretch(&eq_, node_.get(), content_.get());
    EXPECT_EQ(node_->box.bottom, 25);
    EXPECT_EQ(node_->baseline, 18);  // the left parenthesis gives 17
}

// The step is not rounded before the sum is truncated: level -1 gives 10.2 - 1.7 = 8.5, so 8, and
// level 2 gives 10.2 + 3.4 = 13.6, so 13. A parenthesis at level 2 sits at 12 instead.
TEST_F(FenceFit, ModeFiveBracketSitsLikeACharacter) {
    align_->mode = 5;
    const std::pair<int32_t, int32_t> cases[] = {{-1, 8}, {0, 10}, {2, 13}};  // trunc(10.2 + level x 2 x 0.85)
    for (auto [level, baseline] : cases) {
        align_->value = level;
        cvariable_lbracket::Stretch(&eq_, node_.get(), content_.get());
        EXPECT_EQ(node_->baseline, baseline) << level;
    }
}

// A fence takes one design while the height is within reach of the font. The design changes at the
// mean of two neighbouring heights, so 25 stays with the 24 px design instead of moving up to the
// 30 px one.
TEST_F(FenceFit, OneGlyphPicksTheDesignAndItsWidth) {
    align_->mode = 0;
    // 25 is below the mean of designs 2 and 3 (27): design 2, 24 wide.
    SetContentHeight(25);
    cvariable_lparen::Stretch(&eq_, node_.get(), content_.get());
    EXPECT_TRUE(Info()->IsOneGlyph());
    EXPECT_EQ(Info()->variant, 2u);
    EXPECT_EQ(node_->glyph.code, ceqn_table::GetSymbol(282).code + 2);
    EXPECT_EQ(node_->box.right, 24);
    // Below the point size: always one glyph, design 0.
    SetContentHeight(8);
    cvariable_lparen::Stretch(&eq_, node_.get(), content_.get());
    EXPECT_TRUE(Info()->IsOneGlyph());
    EXPECT_EQ(Info()->variant, 0u);
    EXPECT_EQ(node_->box.right, 12);
    // The left white bracket keeps the base design's measure whatever design it picks.
    SetContentHeight(25);
    cvariable_lbbracket::Stretch(&eq_, node_.get(), content_.get());
    EXPECT_EQ(Info()->variant, 2u);
    // The variant is recorded as 2, yet the node's glyph keeps the code of the base design, and
    // the width of 12 belongs to that glyph.
    EXPECT_EQ(node_->glyph.code, ceqn_table::GetSymbol(242).code);
    EXPECT_EQ(node_->box.right, 12);
}

// At 200 px the height is far beyond the largest design of 36 px, so the fence is put together
// from pieces, and its width comes from them instead of from a design.
TEST_F(FenceFit, TallContentIsAssembledAndTakesThePieceWidth) {
    align_->mode = 0;
    SetContentHeight(200);
    const struct {
        // Stretch is static in the handler classes, so its address fits a plain function pointer.
        // The ceqn_editor is passed as its base, ceqn.
        void (*stretch)(ceqn*, ceq*, ceq*);
        int32_t width;
    } cases[] = {
        {&cvariable_lparen::Stretch, 6},   // top piece
        {&cvariable_rparen::Stretch, 8},   // bottom piece
        {&cvariable_lbrace::Stretch, 7},   // top 5 wide + its bearing 3 - the middle's bearing 1
        {&cvariable_rbrace::Stretch, 12},  // middle 9 + top 5 - extension 2
    };
    for (const auto& c : cases) {
        // Stale values from an imagined earlier fit. The checks below then prove that Stretch
        // clears both fields, which they could not do if the record started out cleared.
        Info()->oneGlyph = 1;
        Info()->variant = 3;
        c.stretch(&eq_, node_.get(), content_.get());
        EXPECT_FALSE(Info()->IsOneGlyph());
        EXPECT_EQ(Info()->variant, 0u);
        EXPECT_EQ(node_->box.bottom, 200);
        EXPECT_EQ(node_->box.right, c.width);
    }
}

// The first fit leaves a height of 30. With mode 9 the content grows to 100, but the node keeps 30
// and the baseline planted by hand, 77.
TEST_F(FenceFit, UnknownModeKeepsHeightAndBaseline) {
    align_->mode = 0;
    cvariable_lparen::Stretch(&eq_, node_.get(), content_.get());
    align_->mode = 9;
    node_->baseline = 77;
    SetContentHeight(100);
    cvariable_lparen::Stretch(&eq_, node_.get(), content_.get());
    EXPECT_EQ(node_->box.bottom, 30);
    EXPECT_EQ(node_->baseline, 77);
}

// Three calls, each lacking one thing: the content, the parent, the node itself. The box of 5 x 5
// is one that a real fit around this content would have replaced.
TEST_F(FenceFit, MissingParentOrContentChangesNothing) {
    node_->box.Set(0, 0, 5, 5);
    cvariable_lparen::Stretch(&eq_, node_.get(), nullptr);
    node_->parent = nullptr;
    cvariable_lparen::Stretch(&eq_, node_.get(), content_.get());
    cvariable_lparen::Stretch(&eq_, nullptr, content_.get());
    EXPECT_EQ(node_->box.bottom, 5);
    EXPECT_EQ(node_->box.right, 5);
}

// Extremes saturate instead of overflowing; the sanitizer build checks every conversion.
TEST_F(FenceFit, ExtremesSaturate) {
    // The height column holds for a parenthesis, a brace and a ceiling alike. With the overhang at
    // -1e30 the gap of -12 applies above and below: 30 - 2 x 12 = 6. At zoom 0 mode 0 still has
    // the content's 30 px, while mode 5 starts from a point size of 0.
    struct Case {
        uint32_t zoom;
        float overhang;
        int32_t level;
        uint32_t mode;
        int32_t height;
    };
    const Case cases[] = {
        {100, 0.0f, INT32_MAX, 0, INT32_MAX},
        {100, 0.0f, INT32_MIN, 0, 2},           // below 2 x zoom: held at trunc(2Z)
        {100, 1e30f, 0, 0, INT32_MAX},
        {100, -1e30f, 0, 0, 6},                 // gap becomes trunc((2 - 26) / 2) = -12
        {0, 0.0f, 0, 0, 30},
        {0, 0.0f, 0, 5, 0},
        {100, 0.0f, INT32_MAX, 1, INT32_MAX},
        {100, 0.0f, INT32_MIN, 3, 2},
        {100, 0.0f, INT32_MAX, 4, INT32_MAX},
        {100, 0.0f, INT32_MIN, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "zoom " << c.zoom << " overhang " << c.overhang << " level "
                                          << c.level << " mode " << c.mode);
        eq_.zoom = c.zoom;
        *eq_.GetSpacing(0) = cunit(cunit::kPoint, c.overhang);
        align_->mode = c.mode;
        align_->value = c.level;
        // The content is rebuilt for each row because some modes rewrite its baseline.
        content_->box.Set(0, 0, 20, 30);
        content_->ink.Set(0, 2, 20, 28);
        content_->baseline = 20;
        for (auto stretch : {&cvariable_lparen::Stretch, &cvariable_lbrace::Stretch, &cvariable_rceil::Stretch}) {
            stretch(&eq_, node_.get(), content_.get());
            EXPECT_EQ(node_->box.bottom, c.height);
        }
    }
}

using Op = CanvasRecord::Op;

TEST_F(FenceFit, DrawsTheChosenDesignStretchedToTheBoxInTheNodeColour) {
    align_->mode = 0;
    SetContentHeight(25);
    cvariable_lparen::Stretch(&eq_, node_.get(), content_.get());
    ASSERT_EQ(Info()->variant, 2u);
    // Stretch leaves the box at the origin, so right and bottom are its width and height: 24 and
    // 25. Moved to (10, 20), the box ends at (34, 45), which is the rectangle expected below.
    node_->box.Set(10, 20, 10 + node_->box.right, 20 + node_->box.bottom);  // placed by the walk
    color_unit_t red{};
    red.id = 7;
    red.rgb = 0x0000FF;
    red.model = color_unit_t::kModelRgb;
    ASSERT_TRUE(eq_.colors.Add(&red));
    node_->color = 7;
    // Both passes draw the same node. The expected colour is computed after the mode is switched,
    // so one comparison serves colour and grey.
    for (bool grey : {false, true}) {
        SetGrayMode(grey);
        dc_.Clear();
        const CanvasColor before = dc_.TextColor();
        cvariable_lparen::instance.Draw(&dc_, &context_, &eq_, node_.get());
        const auto glyphs = dc_.Of(Op::GlyphInRect);
        ASSERT_EQ(glyphs.size(), 1u);
        EXPECT_EQ(glyphs[0].code, 0x53u);
        EXPECT_EQ(glyphs[0].v, std::vector<int32_t>({10, 20, 34, 45}));
        EXPECT_EQ(glyphs[0].textColor, ApplyGrayMode(CanvasColor{0x0000FF}));
        // Draw sets its own text colour and has to restore the caller's.
        EXPECT_EQ(dc_.TextColor(), before);
    }
}

// 60 px exceeds the 36 px design, so characters replace the single glyph in a rectangle. Top and
// bottom must appear once each, with the extension repeated between them.
TEST_F(FenceFit, DrawsPiecesAcrossTheBoxAndBracesWithFour) {
    align_->mode = 0;
    SetContentHeight(60);
    const uint16_t top = ceqn_table::GetSymbol(369).code;
    const uint16_t ext = ceqn_table::GetSymbol(368).code;
    const uint16_t bottom = ceqn_table::GetSymbol(367).code;
    cvariable_lparen::Stretch(&eq_, node_.get(), content_.get());
    ASSERT_FALSE(Info()->IsOneGlyph());
    dc_.Clear();
    cvariable_lparen::instance.Draw(&dc_, &context_, &eq_, node_.get());
    EXPECT_TRUE(dc_.Of(Op::GlyphInRect).empty());
    auto chars = dc_.Of(Op::Char);
    ASSERT_GE(chars.size(), 3u);
    size_t tops = 0, exts = 0, bottoms = 0;
    for (const auto& c : chars) {
        tops += c.code == top;
        exts += c.code == ext;
        bottoms += c.code == bottom;
    }
    EXPECT_EQ(tops, 1u);
    EXPECT_EQ(bottoms, 1u);
    EXPECT_GE(exts, 1u);
    // The sum leaves no room for a character that is none of the three pieces.
    EXPECT_EQ(tops + exts + bottoms, chars.size());

    node_->subtype = 7;
    cvariable_lbrace::Stretch(&eq_, node_.get(), content_.get());
    ASSERT_FALSE(Info()->IsOneGlyph());
    dc_.Clear();
    cvariable_lbrace::instance.Draw(&dc_, &context_, &eq_, node_.get());
    // Row 113 is the middle piece of the left brace, base 111 plus 2 in SetUp. A parenthesis has
    // no such piece.
    const uint16_t middle = ceqn_table::GetSymbol(113).code;
    bool sawMiddle = false;
    for (const auto& c : dc_.Of(Op::Char)) {
        sawMiddle = sawMiddle || c.code == middle;
    }
    EXPECT_TRUE(sawMiddle);
}

}  // namespace

namespace {

// The width is rounded to whole pixels and never falls below 1 in these cases: 0.696 gives 1,
// 2.088 gives 2, 2.088 x 1.2 = 2.5056 gives 3, and zoom 0 still gives 1. It is kept in param,
// which Draw uses as the pen width.
TEST_F(FenceFit, CornerLineWidthFollowsZoomAndBold) {
    // 12 pt, built-in 5.8 % line thickness and 20 % bold adjustment: 0.696 px at 100 %, 2.088 at 300 %, x 1.2 bold.
    const struct {
        uint32_t zoom;
        bool bold;
        uint32_t width;
    } cases[] = {{100, false, 1}, {300, false, 2}, {300, true, 3}, {0, false, 1}};
    for (const auto& c : cases) {
        eq_.zoom = c.zoom;
        node_->subtype = 63;
        node_->own.styleBits = c.bold ? 1u : 0u;
        cvariable_ulcorner::Stretch(&eq_, node_.get(), content_.get());
        EXPECT_EQ(node_->param, c.width) << c.zoom << " bold " << c.bold;
    }
}

TEST_F(FenceFit, CornersTakeTheWhiteBracketWidthInEveryForm) {
    align_->mode = 0;
    node_->subtype = 66;
    for (int32_t h : {25, 200}) {
        SetContentHeight(h);
        cvariable_lrcorner::Stretch(&eq_, node_.get(), content_.get());
        EXPECT_EQ(node_->box, myrect(0, 0, 12, h));  // the base design of row 242 is 12 px wide
        EXPECT_EQ(node_->ink, node_->box);
        // The flag still follows the height, one glyph at 25 and none at 200, although the width
        // is 12 both times.
        EXPECT_EQ(Info()->IsOneGlyph(), h == 25);
    }
}

TEST_F(FenceFit, CornerPathsRunAlongTheBoxEdgesInsideTheStroke) {
    node_->box.Set(10, 20, 22, 50);  // W 12, placed
    // With half the pen as inset, the path runs at x 11 and 21 and at y 21 and 49, so a 3 px
    // stroke stays inside the box. Both arms are 10 long, for example from y 21 to 31.
    node_->param = 3;                 // h = 1
    const struct {
        uint32_t subtype;
        const ceqn_element* handler;
        // End points as x1, y1, x2, y2 in drawing order. Style 67 is the strokes of 63 followed by
        // those of 65, and 68 those of 64 followed by 66.
        std::vector<std::vector<int32_t>> lines;
    } cases[] = {
        {63, &cvariable_ulcorner::instance, {{21, 21, 11, 21}, {11, 21, 11, 31}}},
        {64, &cvariable_urcorner::instance, {{11, 21, 21, 21}, {21, 21, 21, 31}}},
        {65, &cvariable_llcorner::instance, {{11, 39, 11, 49}, {11, 49, 21, 49}}},
        {66, &cvariable_lrcorner::instance, {{11, 49, 21, 49}, {21, 49, 21, 39}}},
        {67, &cvariable_ullcorner::instance, {{21, 21, 11, 21}, {11, 21, 11, 31}, {11, 39, 11, 49}, {11, 49, 21, 49}}},
        {68, &cvariable_ulrcorner::instance, {{11, 21, 21, 21}, {21, 21, 21, 31}, {11, 49, 21, 49}, {21, 49, 21, 39}}},
    };
    for (const auto& c : cases) {
        node_->subtype = c.subtype;
        dc_.Clear();
        const CanvasPen before = dc_.Pen();
        c.handler->Draw(&dc_, &context_, &eq_, node_.get());
        const auto lines = dc_.Of(Op::Line);
        ASSERT_EQ(lines.size(), c.lines.size()) << c.subtype;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].v, c.lines[i]) << c.subtype << " line " << i;
            EXPECT_EQ(lines[i].pen.width, 3) << c.subtype;
        }
        EXPECT_EQ(dc_.Pen(), before);
    }
    // A width of 0 draws with one pixel and no inset.
    node_->subtype = 63;
    node_->param = 0;
    dc_.Clear();
    cvariable_ulcorner::instance.Draw(&dc_, &context_, &eq_, node_.get());
    ASSERT_EQ(dc_.Of(Op::Line).size(), 2u);
    EXPECT_EQ(dc_.Of(Op::Line)[0].v, std::vector<int32_t>({22, 20, 10, 20}));
}

}  // namespace

namespace {

// A double bar at 300 % is 2 + 3 + 2 = 7 wide, a triple one 2 + 3 + 2 + 3 + 2 = 12. At zoom 0 the
// width of 3 leaves one pixel for each of the three strokes and no gap.
TEST_F(FenceFit, BarWidthsHoldTheirStrokes) {
    // 12 pt with the built-in 5.8 % line thickness: t = 0.696 px x zoom / 100; bold x 1.2.
    const struct {
        uint32_t zoom;
        bool bold;
        void (*stretch)(ceqn*, ceq*, ceq*);
        int32_t width;
    } cases[] = {
        {100, false, &cvariable_vertical_line::Stretch, 1},
        {300, true, &cvariable_vertical_line::Stretch, 3},   // 2.5056 rounds to the template's pen, 3
        {400, false, &cvariable_vertical_line::Stretch, 3},  // 2.784
        {300, false, &cvariable_vertical_double_line::Stretch, 7},   // two strokes of 2 and a gap of 3
        {300, false, &cvariable_vertical_triple_line::Stretch, 12},  // three of 2 and two gaps of 3
        {0, false, &cvariable_vertical_triple_line::Stretch, 3},
    };
    for (const auto& c : cases) {
        eq_.zoom = c.zoom;
        node_->own.styleBits = c.bold ? 1u : 0u;
        c.stretch(&eq_, node_.get(), content_.get());
        EXPECT_EQ(node_->box.right, c.width) << c.zoom << " bold " << c.bold;
        EXPECT_EQ(node_->ink, node_->box);
    }
}

// The same half pixel goes two ways: a bar adds 7.5 and truncates the sum, an angle bracket rounds
// the step to 8 first.
TEST_F(FenceFit, BarsKeepLevelStepsUnroundedAndAngleBracketsGrowWithTheirInk) {
    align_->mode = 0;
    align_->value = 1;
    *eq_.GetSpacing(84) = cunit(cunit::kPoint, 7.5f);
    cvariable_vertical_line::Stretch(&eq_, node_.get(), content_.get());
    EXPECT_EQ(node_->box.bottom, 37);  // trunc(30 + 7.5)
    cvariable_langle::Stretch(&eq_, node_.get(), content_.get());
    EXPECT_EQ(node_->box.bottom, 38);  // 30 + RoundToInt(7.5)

    // 300 %: S = 36, a quarter of it 9; a seventh of the ink wins when larger.
    eq_.zoom = 300;
    align_->value = 0;
    const struct {
        uint32_t mode;
        int32_t ink;
        int32_t width;
    } cases[] = {{1, 140, 20}, {1, 35, 9}, {5, 140, 9}};
    for (const auto& c : cases) {
        align_->mode = c.mode;
        content_->box.Set(0, 0, 20, c.ink);
        content_->ink.Set(0, 0, 20, c.ink);
        cvariable_rangle::Stretch(&eq_, node_.get(), content_.get());
        EXPECT_EQ(node_->box.right, c.width) << c.mode << " " << c.ink;
    }
}

TEST_F(FenceFit, BarAndAngleExtremesSaturate) {
    const struct {
        uint32_t zoom;
        float spacing;  // the bars' gap (61) and the overhang (0)
        int32_t level;
        int32_t height;
    } cases[] = {
        {100, 0.0f, INT32_MAX, INT32_MAX}, {100, 0.0f, INT32_MIN, 2}, {100, 1e30f, 0, INT32_MAX},
        {100, -1e30f, 0, 2},               {0, 0.0f, 0, 30},
    };
    for (uint32_t mode : {0u, 3u, 5u}) {
        for (const auto& c : cases) {
            eq_.zoom = c.zoom;
            align_->mode = mode;
            align_->value = c.level;
            *eq_.GetSpacing(61) = cunit(cunit::kPoint, c.spacing);
            cvariable_vertical_double_line::Stretch(&eq_, node_.get(), content_.get());
            // Leaves out one combination, zoom 0 in modes 3 and 5: its 30 is the height of the
            // content box, which only mode 0 fits to.
            if (mode == 0 || c.level != 0 || c.spacing != 0.0f) {
                EXPECT_EQ(node_->box.bottom, c.height) << mode << " " << c.spacing << " " << c.level;
            }
            *eq_.GetSpacing(61) = cunit(cunit::kPoint, 0.0f);
            *eq_.GetSpacing(0) = cunit(cunit::kPoint, c.spacing);
            cvariable_langle::Stretch(&eq_, node_.get(), content_.get());
            // Only a lower bound is checked for the bracket, since the expected heights in the
            // table are those of the bars.
            EXPECT_GE(node_->box.bottom, c.zoom == 0 ? 0 : 2);
            *eq_.GetSpacing(0) = cunit(cunit::kPoint, 0.0f);
        }
    }
}

}  // namespace

namespace {

// The same node is drawn in both forms. Fills are closed outlines of 4 points, 5 px apart (stroke
// 2 plus gap 3); for containers each stroke is one line with a pen of 2, starting at the left edge
// of its fill.
TEST_F(FenceFit, BarsAndAngleBracketsDrawFilledOnScreenAndAsLinesForContainers) {
    eq_.zoom = 300;
    node_->param = 2;
    node_->box.Set(0, 0, 12, 40);
    node_->subtype = 57;
    const CanvasPen pen = dc_.Pen();
    const CanvasBrush brush = dc_.Brush();
    cvariable_vertical_triple_line::instance.Draw(&dc_, &context_, &eq_, node_.get());
    const auto fills = dc_.Of(Op::FillPath);
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_EQ(fills[0].v, std::vector<int32_t>({0, 0, 2, 0, 2, 40, 0, 40}));
    EXPECT_EQ(fills[1].v, std::vector<int32_t>({5, 0, 7, 0, 7, 40, 5, 40}));
    EXPECT_EQ(fills[2].v, std::vector<int32_t>({10, 0, 12, 0, 12, 40, 10, 40}));
    EXPECT_EQ(dc_.Pen(), pen);
    EXPECT_EQ(dc_.Brush(), brush);

    context_.SetDrawingForOle(true);
    dc_.Clear();
    cvariable_vertical_triple_line::instance.Draw(&dc_, &context_, &eq_, node_.get());
    const auto lines = dc_.Of(Op::Line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].v, std::vector<int32_t>({5, 0, 5, 40}));
    EXPECT_EQ(lines[1].pen.width, 2);

    node_->subtype = 9;
    node_->box.Set(0, 0, 10, 40);
    dc_.Clear();
    // The lines stop at x = 8, the box width of 10 less the pen of 2.
    cvariable_langle::instance.Draw(&dc_, &context_, &eq_, node_.get());
    ASSERT_EQ(dc_.Of(Op::Line).size(), 2u);
    EXPECT_EQ(dc_.Of(Op::Line)[0].v, std::vector<int32_t>({8, 0, 0, 20}));
    EXPECT_EQ(dc_.Of(Op::Line)[1].v, std::vector<int32_t>({0, 20, 8, 40}));
    context_.SetDrawingForOle(false);
    dc_.Clear();
    cvariable_langle::instance.Draw(&dc_, &context_, &eq_, node_.get());
    const auto polygons = dc_.Of(Op::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    // The line path 8, 0 to 0, 20 to 8, 40 widened by 2 px to the right, so that it reaches the
    // box edge at 10. The outline pen must stay thin, or it would add to that width.
    EXPECT_EQ(polygons[0].v, std::vector<int32_t>({8, 0, 10, 0, 2, 20, 10, 40, 8, 40, 0, 20}));
    EXPECT_LE(polygons[0].pen.width, 1);
}

}  // namespace

namespace {

// The fallback fence is saved as the left white bracket; both must fit and draw alike.
TEST_F(FenceFit, FallbackFenceFitsAndDrawsAsTheLeftWhiteBracket) {
    align_->mode = 0;
    for (int32_t h : {25, 200}) {
        SetContentHeight(h);
        std::vector<std::string> pictures;
        for (uint32_t subtype : {0xFFFFFFFFu, 33u}) {
            // The handler is chosen by subtype for both Stretch and Draw.
            node_->subtype = subtype;
            // A static Stretch cannot be reached through the handler pointer, so the matching
            // class is picked by comparing instances.
            ceqn::GetVariableHandler(subtype) == &cvariable_unknown::instance
                ? cvariable_unknown::Stretch(&eq_, node_.get(), content_.get())
                : cvariable_lbbracket::Stretch(&eq_, node_.get(), content_.get());
            dc_.Clear();
            ceqn::GetVariableHandler(subtype)->Draw(&dc_, &context_, &eq_, node_.get());
            // Two empty recordings would compare equal below, so something must have been drawn.
            EXPECT_FALSE(dc_.Records().empty());
            pictures.push_back(dc_.Dump() + " box " + std::to_string(node_->box.right) + "x" +
                               std::to_string(node_->box.bottom) + " base " + std::to_string(node_->baseline));
        }
        EXPECT_EQ(pictures[0], pictures[1]) << h;
    }
}

}  // namespace

namespace {

// The work of drawing is bounded by the canvas, not by the fence's height.
TEST_F(FenceFit, AHugeFenceDrawsOnlyThePiecesThatMeetTheCanvas) {
    align_->mode = 0;
    align_->value = INT32_MAX;
    cvariable_lparen::Stretch(&eq_, node_.get(), content_.get());
    ASSERT_EQ(node_->box.bottom, INT32_MAX);
    ASSERT_FALSE(Info()->IsOneGlyph());
    // Smaller than the fixture's canvas, to keep the bound tight: about 167 pieces of 6 px would
    // cover 1000 px without overlap.
    RecordingCanvas small(1000, 1000);
    cvariable_lparen::instance.Draw(&small, &context_, &eq_, node_.get());
    const size_t pieces = small.Of(Op::Char).size();
    EXPECT_GE(pieces, 1u);
    // A few hundred overlapping extension pieces cover the 1,000-pixel canvas; the whole fence would take millions.
    EXPECT_LE(pieces, 400u);
}

}  // namespace
}  // namespace QX_TEST_FILE
