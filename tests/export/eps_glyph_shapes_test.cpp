// The EPS text of the glyph-built stretchy shapes, with a fake face of exact piece metrics: at 12 points and the
// export zoom a font unit is a layout unit.
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "elements/celem_integral.h"
#include "export/eps_fixture.h"
#include "export/eps_pdf/epsf_glyph_shapes.h"
#include "export/eps_pdf/epsf_pieces.h"
#include "convert/tree/ml_xml.h"
#include "export/svg/svg_writer.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/info.h"
#include "platform/fonts/code_mapping.h"
#include "platform/fonts/fake_font_service.h"
#include "stretchy/fence.h"
#include "stretchy/horizontal.h"
#include "stretchy/integral.h"

namespace QX_TEST_FILE {
namespace {

// Piece shapes in font units (advance, xMin, yMin, xMax, yMax).
constexpr FakeGlyph kTop{300, 20, -100, 280, 700};     // lsb 20, oy 700, dy -100, H 800
constexpr FakeGlyph kExt{300, 30, 0, 270, 500};        // lsb 30, oy 500, dy 0, H 500
constexpr FakeGlyph kBottom{300, 10, -300, 280, 200};  // lsb 10, oy 200, dy -300, H 500
constexpr FakeGlyph kMiddle{300, 40, -300, 260, 300};  // lsb 40, oy 300, dy -300, H 600
constexpr FakeGlyph kLeft{600, 50, 100, 550, 300};     // lsb 50, W 500, adv 600
constexpr FakeGlyph kHExt{400, 20, 150, 400, 250};     // lsb 20, W 380, adv 400
constexpr FakeGlyph kRight{600, 30, 100, 520, 300};    // lsb 30, W 490
constexpr FakeGlyph kHMid{700, 100, 100, 600, 400};    // lsb 100, W 500, adv 700
constexpr FakeGlyph kSign{400, 10, -1000, 390, 1000};  // the integral element's sign and the fitted glyphs

// Symbol rows and the shape each one gets.
const std::vector<std::pair<uint32_t, FakeGlyph>> kRowShapes = {
    {369, kTop},   {368, kExt},   {367, kBottom},                  // left parenthesis
    {121, kTop},   {120, kExt},   {119, kBottom},                  // left bracket, floor, ceiling
    {114, kTop},   {113, kMiddle}, {111, kBottom}, {112, kExt},    // left brace
    {231, kTop},   {230, kExt},   {229, kBottom},                  // integral pieces
    {361, kLeft},  {360, kHExt},  {359, kRight},                   // overbracket
    {357, kLeft},  {356, kHMid},  {354, kRight}, {355, kHExt},     // overbrace
};

class EpsGlyphTest : public ::testing::Test {
protected:
    void SetUp() override { UseFace(false); }

    // A face in which every row of kRowShapes has its shape (units per em 384: one unit per layout unit at 384
    // pixels) and the given ascent; `degenerate` gives the vertical extensions no ink above the baseline and the
    // horizontal ones their advance as bearing.
    void UseFace(bool degenerate, int32_t ascent = 800) {
        fonts_.reset();
        FakeFace f;
        f.family = "QXVariable2";
        f.units.unitsPerEm = 384;
        f.units.winAscent = ascent;
        f.units.winDescent = 200;
        f.units.avgCharWidth = 300;
        f.units.hheaAscender = ascent;
        f.units.hheaDescender = -200;
        for (uint32_t code = 0x21; code < 0x100; ++code) {
            if (const char32_t ch = CodeToCharacter(code, false); ch != 0) {
                f.glyphs[ch] = kSign;
            }
        }
        std::map<uint16_t, uint32_t> owner;
        for (const auto& [row, shape] : kRowShapes) {
            const uint16_t code = eq.GetEffectiveSymbol(row).code;
            FakeGlyph g = shape;
            if (degenerate && (row == 368 || row == 120 || row == 112)) {
                g = FakeGlyph{300, 0, -2, 10, 0};  // ink top on the baseline, 2 high: steps -1 and 0
            }
            if (degenerate && (row == 360 || row == 355)) {
                g.xMin = g.advance;
            }
            const uint32_t other = owner.emplace(code, row).first->second;
            ASSERT_EQ(other, row) << "rows " << other << " and " << row << " share code " << code;
            f.glyphs[CodeToCharacter(code, false)] = g;
        }
        auto fake = std::make_unique<FakeFontService>();
        fake->AddFace(f);
        fonts_ = std::make_unique<ScopedReferenceFonts>(std::move(fake));
        eq.zoom = 3200;
    }

    // The text one drawer writes for a node placed at r.
    std::string Draw(epsf_drawer drawer, ceq* node, const myrect& r) {
        epsf_t item;
        item.rect = r;
        item.node = node;
        mystring b;
        drawer(&eq, b, &item);
        return std::string(b.c_str(), b.GetLength());
    }

    std::string Code(uint32_t row) const {
        char text[8];
        std::snprintf(text, sizeof text, "(\\%03o)", eq.GetEffectiveSymbol(row).code);
        return text;
    }
    // The show line of a row's glyph at a layout position.
    std::string Show(uint32_t row, int32_t x, int32_t y) const {
        char text[80];
        std::snprintf(text, sizeof text, " %.3f %.3f BUZ0sh\r", x * 0.03125, y * 0.03125);
        return Code(row) + text;
    }
    static std::string FontLine(const char* face, uint32_t style) {
        mystring name;
        epsf_postscript_font_name(mystring(face), style, name);
        return "12.000 /" + std::string(name.c_str(), name.GetLength()) + " BUZ0sf\r";
    }
    static void SetPieces(ceq* node) {
        auto* record = static_cast<cinfo_stretch*>(node->info);
        record->oneGlyph = 0;
        record->variant = 0;
    }

    ceqn eq;
    std::unique_ptr<ScopedReferenceFonts> fonts_;
};

TEST_F(EpsGlyphTest, PiecesMeasureInLayoutUnits) {
    std::unique_ptr<ceq, void (*)(ceq*)> node(cvariable_lparen::Create(), ceq::DeleteTree);
    epsf_piece_set p;
    const uint32_t rows[3] = {369, 368, 367};
    epsf_measure_pieces(eq, node.get(), rows, 3, 1, p);
    EXPECT_EQ(p.size, 384);
    EXPECT_STREQ(p.face.c_str(), eq.GetFontName(9)->c_str());
    const mychar& t = p.piece[0];
    EXPECT_EQ(t.bearing, 20);
    EXPECT_EQ(t.bounds.top, -100);
    EXPECT_EQ(t.bounds.bottom, 700);
    EXPECT_EQ(t.ascent, 800);
    EXPECT_EQ(p.piece[2].bounds.right - p.piece[2].bounds.left, 270);
}

// One table per vertical assembler: the text, in writing order, of a node at (1000, 0) - (1300, B).
TEST_F(EpsGlyphTest, VerticalThreePieces) {
    struct Case {
        const char* name;
        ceq* (*make)();
        epsf_drawer drawer;
        int32_t ascent;
        int32_t bottom;
        uint32_t rows[3];
        int32_t x, topY, bottomY;
        std::vector<int32_t> extensions;  // y of each extension, the last one included
    };
    const Case cases[] = {
        // Z0 = 700 - 32; the ascent gap of the bottom piece (200 - 800) would stop short of its ink top, so the
        // zone ends there: Z1 = 4000 - 500 + 32. Steps of oy(e) - 1 = 499.
        {"paren", cvariable_lparen::Create, epsf_draw_lparen, 800, 4000, {369, 368, 367}, 990, 701, 3699,
         {1168, 1667, 2166, 2665, 3164, 3532}},
        // A zone exactly one extension high: one in the loop and the last one.
        {"one_high", cvariable_lparen::Create, epsf_draw_lparen, 800, 1636, {369, 368, 367}, 990, 701, 1335,
         {1168, 1168}},
        // An extension taller than its zone: the last one alone.
        {"too_tall", cvariable_lparen::Create, epsf_draw_lparen, 800, 1400, {369, 368, 367}, 990, 701, 1099, {932}},
        // An item shorter than its end pieces: the zone ends (600 - 500 + 32) above its start, and only the last
        // piece is drawn (stepping on from the start would move away from the end for ever).
        {"inverted", cvariable_lparen::Create, epsf_draw_lparen, 800, 600, {369, 368, 367}, 990, 701, 299, {132}},
        // Ceiling: the bottom piece is the extension; the zone ends at B - H(b) + p = 3532.
        {"ceiling", cvariable_lceil::Create, epsf_draw_lceil, 150, 4000, {121, 120, 120}, 980, 701, 3999,
         {1168, 1667, 2166, 2665, 3164, 3532}},
        // Floor: the extension serves as top; with an ascent below the bottom piece's ink top the zone ends at
        // B - H(b) + (oy(b) - asc(b)) + p = 4000 - 500 + 50 + 32.
        {"floor", cvariable_lfloor::Create, epsf_draw_lfloor, 150, 4000, {120, 120, 119}, 990, 501, 3699,
         {968, 1467, 1966, 2465, 2964, 3463, 3582}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseFace(false, c.ascent);
        std::unique_ptr<ceq, void (*)(ceq*)> node(c.make(), ceq::DeleteTree);
        SetPieces(node.get());
        std::string want = FontLine(eq.GetFontName(9)->c_str(), 0) + Show(c.rows[0], c.x, c.topY) +
                           Show(c.rows[2], c.x, c.bottomY);
        for (int32_t y : c.extensions) {
            want += Show(c.rows[1], c.x, y);
        }
        EXPECT_EQ(Draw(c.drawer, node.get(), {1000, 0, 1300, c.bottom}), want);
    }
}

TEST_F(EpsGlyphTest, VerticalBraceZones) {
    std::unique_ptr<ceq, void (*)(ceq*)> node(cvariable_lbrace::Create(), ceq::DeleteTree);
    SetPieces(node.get());
    // Hi = 6000: middle at (6000 + 600) / 2 - 300; the lower zone from 2700 + 600 - 32; steps H(e) - 2.
    const auto want = [&](const char* face, std::vector<int32_t> extensions) {
        std::string w = FontLine(face, 0) + Show(114, 990, 701) + Show(113, 990, 3000) + Show(111, 990, 5699);
        for (int32_t y : extensions) {
            w += Show(112, 990, y);
        }
        return w;
    };
    const std::string pieces = eq.GetFontName(9)->c_str();
    // The middle's ink bottom (2700 - 300) and the bottom piece's ascent gap (200 - 800) would stop short of the
    // pieces' ink: the zones end at the middle's ink top, 2700 + 32, and the bottom's, 6000 - 500 + 32. Each last
    // piece goes to Z0 + |Z1 - Z0|.
    EXPECT_EQ(Draw(epsf_draw_lbrace, node.get(), {1000, 0, 1300, 6000}),
              want(pieces.c_str(), {1168, 1666, 2164, 2662, 2732, 3768, 4266, 4764, 5262, 5532}));
    // With an ascent of 150 the gaps reach further: a face ending in "2" ends the upper zone by the middle's ink
    // bottom (still held at its ink top), any other by the middle's ascent gap, 2700 + (300 - 150) + 32; the
    // lower zone ends at 6000 - 500 + 50 + 32.
    UseFace(false, 150);
    EXPECT_EQ(Draw(epsf_draw_lbrace, node.get(), {1000, 0, 1300, 6000}),
              want(pieces.c_str(), {1168, 1666, 2164, 2662, 2732, 3768, 4266, 4764, 5262, 5582}));
    *eq.GetFontName(9) = mystring("QXPieces");
    EXPECT_EQ(Draw(epsf_draw_lbrace, node.get(), {1000, 0, 1300, 6000}),
              want("QXPieces", {1168, 1666, 2164, 2662, 2882, 3768, 4266, 4764, 5262, 5582}));
}

// The placements with the rules of the SVG export: strict zone tests, and the brace's middle one unit lower, its
// steps oy(e) - 1 and each zone's last piece on the zone's end.
TEST_F(EpsGlyphTest, PlacementsUnderTheSvgRules) {
    struct Recorder final : epsf_piece_sink {
        std::vector<std::tuple<int32_t, int32_t, uint16_t>> pieces;
        void Piece(int32_t x, int32_t y, uint16_t code) override { pieces.emplace_back(x, y, code); }
    };
    std::unique_ptr<ceq, void (*)(ceq*)> node(cvariable_lbrace::Create(), ceq::DeleteTree);
    epsf_piece_rules svg;
    svg.strictZones = true;
    svg.braceAsPieces = true;
    const auto code = [&](uint32_t row) { return eq.GetEffectiveSymbol(row).code; };

    // A zone exactly one extension high gets the last piece alone.
    const uint32_t paren[3] = {369, 368, 367};
    epsf_piece_set p;
    epsf_measure_pieces(eq, node.get(), paren, 3, 1, p);
    Recorder v;
    epsf_place_pieces_vertical({1000, 0, 1300, 1636}, p, 32.0, svg, v);
    using P = std::tuple<int32_t, int32_t, uint16_t>;
    EXPECT_EQ(v.pieces, (std::vector<P>{{990, 701, code(369)}, {990, 1335, code(367)}, {990, 1168, code(368)}}));

    const uint32_t brace[4] = {114, 113, 111, 112};
    epsf_measure_pieces(eq, node.get(), brace, 4, 1, p);
    Recorder b;
    epsf_place_pieces_brace({1000, 0, 1300, 6000}, p, 32.0, false, svg, b);
    std::vector<P> want{{990, 701, code(114)}, {990, 3001, code(113)}, {990, 5699, code(111)}};
    for (int32_t y : {1168, 1667, 2166, 2665, 2732, 3768, 4267, 4766, 5265, 5532}) {
        want.emplace_back(990, y, code(112));
    }
    EXPECT_EQ(b.pieces, want);
}

TEST_F(EpsGlyphTest, HorizontalAssemblers) {
    // Overbracket at (0, 1000) - (3000, 1500), baseline 200 below the top: zone 518 to 2512, steps 379.
    std::unique_ptr<ceq, void (*)(ceq*)> bracket(cvariable_overbracket::Create(), ceq::DeleteTree);
    SetPieces(bracket.get());
    bracket->baseline = 200;
    std::string want = FontLine(eq.GetFontName(9)->c_str(), 0) + Show(361, -50, 1200) + Show(359, 2480, 1200);
    for (int32_t x : {498, 877, 1256, 1635, 2014, 2112}) {
        want += Show(360, x, 1200);
    }
    EXPECT_EQ(Draw(epsf_draw_overbracket, bracket.get(), {0, 1000, 3000, 1500}), want);

    // Overbrace at (0, 1000) - (6000, 1500): middle at 3000 - 250 - 100; zones 518 to 2682 and 3318 to 5512.
    std::unique_ptr<ceq, void (*)(ceq*)> brace(cvariable_overbrace::Create(), ceq::DeleteTree);
    SetPieces(brace.get());
    brace->baseline = 200;
    want = FontLine(eq.GetFontName(9)->c_str(), 0) + Show(357, -50, 1200) + Show(356, 2650, 1200) +
           Show(354, 5480, 1200);
    for (int32_t x : {498, 877, 1256, 1635, 2014, 2282, 3298, 3677, 4056, 4435, 4814, 5112}) {
        want += Show(355, x, 1200);
    }
    EXPECT_EQ(Draw(epsf_draw_overbrace, brace.get(), {0, 1000, 6000, 1500}), want);
}

TEST_F(EpsGlyphTest, SingleGlyphDesignsAndBoldPieces) {
    std::unique_ptr<ceq, void (*)(ceq*)> node(cvariable_lparen::Create(), ceq::DeleteTree);
    auto* record = static_cast<cinfo_stretch*>(node->info);
    record->oneGlyph = 1;
    record->variant = 2;
    const myrect r{1000, 0, 1300, 4000};
    const std::string one = Draw(epsf_draw_lparen, node.get(), r);
    // One fitted font line at the unzoomed symbol size and design 2 of the row shown in the rectangle.
    const uint16_t code = eq.GetEffectiveSymbol(282).code + 2;
    EXPECT_EQ(code, 0x53);
    mychar g;
    g.face = *eq.GetFontName(12);
    g.size = 12;
    g.code = code;
    g.Measure(3200.0f);
    const double gw = g.bounds.Width(), gh = g.bounds.Height();
    const double x = 1000 - g.bearing * (300.0 / gw);  // stretched by 300 / gw across, its ink starts at L
    const double y = g.bounds.top * 4000.0 / gh + 4000 + 1;
    char show[80];
    std::snprintf(show, sizeof show, "(\\123) %.3f %.3f BUZ0sh\r", x * 0.03125, y * 0.03125);
    EXPECT_EQ(one.rfind("12.000 ", 0), 0u) << one;
    EXPECT_NE(one.find(" BUZ0vsf\r(\\123) "), std::string::npos) << one;
    EXPECT_EQ(one.substr(one.find("(\\")), show);

    // A variant past the fonts' designs shows the highest one; a record of another class draws pieces.
    record->variant = 7;
    EXPECT_NE(Draw(epsf_draw_lparen, node.get(), r).find("(\\125) "), std::string::npos);
    record->oneGlyph = 0x100;  // only the low byte counts
    EXPECT_NE(Draw(epsf_draw_lparen, node.get(), r).find(" BUZ0sf\r"), std::string::npos);

    // The wide tilde never reads the flag.
    std::unique_ptr<ceq, void (*)(ceq*)> tilde(cvariable_overtilde::Create(), ceq::DeleteTree);
    SetPieces(tilde.get());
    EXPECT_NE(Draw(epsf_draw_overtilde, tilde.get(), {0, 0, 3000, 400}).find(" BUZ0vsf\r"), std::string::npos);

    // A bold node's pieces name the bold face; nothing else marks them bold.
    record->oneGlyph = 0;
    node->own.styleBits = kFontStyleBold;
    const std::string bold = Draw(epsf_draw_lparen, node.get(), r);
    EXPECT_EQ(bold.rfind(FontLine(eq.GetFontName(9)->c_str(), 1), 0), 0u) << bold;
    EXPECT_NE(FontLine(eq.GetFontName(9)->c_str(), 1), FontLine(eq.GetFontName(9)->c_str(), 0));
}

// Counts the occurrences of a text.
size_t CountOf(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

TEST_F(EpsGlyphTest, IntegralSignsAtTheirPitch) {
    for (const auto& [param, signs] : {std::pair<uint32_t, size_t>{3, 3}, {0, 1}, {2, 2}}) {
        SCOPED_TRACE(param);
        std::unique_ptr<ceq, void (*)(ceq*)> node(cvariable_integral::Create(1), ceq::DeleteTree);
        SetPieces(node.get());
        node->param = param;
        node->glyph.advance = 400;
        const std::string text = Draw(epsf_draw_integral, node.get(), {0, 0, 1200, 4000});
        EXPECT_EQ(CountOf(text, " BUZ0sf\r"), signs);
        for (size_t k = 0; k < signs; ++k) {
            // Each sign's top piece sits at its own pitch: x = kP - min(lsb(t), lsb(b)).
            EXPECT_NE(text.find(Show(231, static_cast<int32_t>(400 * k) - 10, 701)), std::string::npos) << k;
        }
    }
    // One glyph each under the third integral design: code 0x6F plus the variant, never bold.
    eq.intStyle = 3;
    std::unique_ptr<ceq, void (*)(ceq*)> node(cvariable_integral::Create(3), ceq::DeleteTree);
    auto* record = static_cast<cinfo_stretch*>(node->info);
    record->oneGlyph = 1;
    record->variant = 1;
    node->own.styleBits = kFontStyleBold;
    node->glyph.advance = 400;
    node->glyph.bounds.Set(0, -1000, 380, 1000);
    const std::string text = Draw(epsf_draw_integral, node.get(), {0, 0, 1200, 4000});
    EXPECT_EQ(CountOf(text, " BUZ0vsf\r(\\160) "), 3u) << text;
    mystring plain;
    epsf_postscript_font_name(*eq.GetFontName(12), 0, plain);
    EXPECT_EQ(CountOf(text, std::string("/") + plain.c_str() + " BUZ0vsf"), 3u) << text;
}

TEST_F(EpsGlyphTest, ContourRingAndArrows) {
    std::unique_ptr<ceq, void (*)(ceq*)> node(cvariable_ointegral::Create(2), ceq::DeleteTree);
    SetPieces(node.get());
    node->glyph.advance = 400;
    const myrect r{100, 200, 1301, 4201};
    const int32_t s = epsf_integral_ring_size(eq, node.get());
    ASSERT_GT(s, 0);
    // n = 2: P + S wide, S high, centred (integer halving) on the item.
    const myrect ring = epsf_integral_ring_rect(r, 2, 400, s);
    EXPECT_EQ(ring.Width(), 400 + s);
    EXPECT_EQ(ring.Height(), s);
    EXPECT_EQ(ring.left, 700 - (400 + s) / 2);
    EXPECT_EQ(ring.top, 2200 - s / 2);
    const auto ellipse = [&](const char* width) {
        char line[160];
        std::snprintf(line, sizeof line, "%.3f %.3f %.3f %.3f %s BUZ0ellipse\r", ring.Width() * 0.5 * 0.03125,
                      ring.Height() * 0.5 * 0.03125, (ring.left + ring.right) * 0.5 * 0.03125,
                      (ring.top + ring.bottom) * 0.5 * 0.03125, width);
        return std::string(line);
    };
    const std::string text = Draw(epsf_draw_ointegral, node.get(), r);
    EXPECT_EQ(text.rfind(ellipse("0.219"), 0), 0u) << text;
    EXPECT_EQ(CountOf(text, " BUZ0sf\r"), 2u);
    // Inside a fraction the ring is a little heavier.
    ceq* fraction = ceq::Create(ceq::kTemplate, 7, 0);
    node->parent = fraction;
    EXPECT_EQ(Draw(epsf_draw_ointegral, node.get(), r).rfind(ellipse("0.250"), 0), 0u);
    node->parent = nullptr;
    ceq::DeleteTree(fraction);

    // The clockwise arrow sits 7 % of the ring's width left of the ring, the anticlockwise one right.
    const int32_t shift = (400 + s) * 7 / 100;
    const myrect left = epsf_integral_arrow_rect(r, 2, 400, s, true);
    const myrect right = epsf_integral_arrow_rect(r, 2, 400, s, false);
    EXPECT_NEAR(left.left, ring.left - shift, 1);
    EXPECT_NEAR(right.left, ring.left + shift, 1);
    EXPECT_EQ(left.Width(), ring.Width());
    EXPECT_EQ(right.top, ring.top);
    node->subtype = 43;
    const std::string clockwise = Draw(epsf_draw_oint_arrow_r, node.get(), r);
    EXPECT_NE(clockwise.find(" BUZ0vsf\r" + Code(666)), std::string::npos) << clockwise;
    node->subtype = 44;
    const std::string anticlockwise = Draw(epsf_draw_oint_arrow_l, node.get(), r);
    EXPECT_NE(anticlockwise.find(" BUZ0vsf\r" + Code(665)), std::string::npos) << anticlockwise;
    EXPECT_EQ(anticlockwise.find("BUZ0ellipse"), std::string::npos);
}

TEST_F(EpsGlyphTest, IntegralElement) {
    // Two arrowed elements in one chain: the second's signs follow a fresh font line.
    std::unique_ptr<ceq, void (*)(ceq*)> a(celem_integral::Create(2, 2), ceq::DeleteTree);
    std::unique_ptr<ceq, void (*)(ceq*)> b(celem_integral::Create(2, 1), ceq::DeleteTree);
    for (ceq* n : {a.get(), b.get()}) {
        n->glyph.advance = 400;
        n->glyph.bearing = 10;
        n->glyph.bounds.Set(10, -1000, 390, 1000);
    }
    epsf_t second;
    second.rect = {2000, 0, 2800, 2000};
    second.node = b.get();
    epsf_t first;
    first.rect = {0, 0, 800, 2000};
    first.node = a.get();
    first.next = &second;
    mystring out;
    epsf_write_integral(&eq, out, &first);
    const std::string text(out.c_str(), out.GetLength());
    const std::string sign = Code(228);
    const std::string want1 = Show(228, -10, 1000) + Show(228, 390, 1000);
    EXPECT_EQ(text.rfind(want1, 0), 0u) << text;
    const size_t arrow = text.find(" BUZ0vsf\r" + Code(666));
    ASSERT_NE(arrow, std::string::npos) << text;
    const size_t font = text.find(" BUZ0sf\r", arrow);
    const size_t signs = text.find(Show(228, 1990, 1000));
    ASSERT_NE(font, std::string::npos) << text;
    EXPECT_LT(font, signs);
    EXPECT_EQ(CountOf(text, sign + " "), 3u);
    first.next = nullptr;

    // The contour form: ring, then the signs one unit lower; a count of 0 made in memory draws one sign.
    a->subtype = 1;
    static_cast<cinfo_largeop*>(a->info)->count = 0;
    out.Empty();
    epsf_write_integral(&eq, out, &first);
    const std::string contour(out.c_str(), out.GetLength());
    EXPECT_EQ(CountOf(contour, "BUZ0ellipse"), 1u);
    EXPECT_NE(contour.find(" BUZ0ellipse\r" + Show(228, -10, 1001)), std::string::npos) << contour;
    EXPECT_EQ(CountOf(contour, " BUZ0sh\r"), 1u);
}

// A degenerate extension (no ink above the baseline, or an advance equal to its bearing) ends every loop.
TEST_F(EpsGlyphTest, DegenerateExtensionsEndEveryLoop) {
    UseFace(true);
    struct Case {
        ceq* (*make)();
        epsf_drawer drawer;
        myrect r;
    };
    const Case cases[] = {
        {cvariable_lparen::Create, epsf_draw_lparen, {0, 0, 300, 40000}},
        {cvariable_lbrace::Create, epsf_draw_lbrace, {0, 0, 300, 40000}},
        {cvariable_lfloor::Create, epsf_draw_lfloor, {0, 0, 300, 40000}},
        {cvariable_overbracket::Create, epsf_draw_overbracket, {0, 0, 40000, 300}},
        {cvariable_overbrace::Create, epsf_draw_overbrace, {0, 0, 40000, 300}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ceq, void (*)(ceq*)> node(c.make(), ceq::DeleteTree);
        SetPieces(node.get());
        const std::string text = Draw(c.drawer, node.get(), c.r);
        EXPECT_LE(CountOf(text, " BUZ0sh\r"), 8u) << text;
        // The SVG writer places its pieces through the same assemblers.
        csvg_document drawn;
        epsf_t item;
        item.rect = c.r;
        item.node = node.get();
        csvg_writer w(&eq);
        csvg_drawers().stretchy[node->subtype](w, drawn, drawn.GetRootElement(), &eq, &item);
        CMlXMLDocument doc;
        ASSERT_TRUE(drawn.CopyTo(doc));
        size_t pieces = 0;
        for (CMlXMLNode n = doc.GetRootElement().GetFirstChild(); !n.IsNull(); n = n.GetNextSibling()) {
            ++pieces;
        }
        EXPECT_GE(pieces, 2u) << node->subtype;
        EXPECT_LE(pieces, 8u) << node->subtype;
    }
}

}  // namespace

// ---- The whole EPS text ----

namespace {

using epstest::EpsTest;

// A fence stretched from the largest height level a file can hold: the extensions cover at most 14,400 points, so
// the text stays small.
TEST_F(EpsTest, HugeFenceGivesABoundedText) {
    ASSERT_TRUE(Write("\\B{\\T(0,0,2147483647){\\B{\\C(x)}\\V(3)\\V(4)}}"));
    // Both parentheses are assembled (a font line each besides the letter's), their extensions placed over the
    // first 14,400 points of the zone.
    EXPECT_EQ(CountOf(body, " BUZ0sf\r"), 3u);
    EXPECT_GT(CountOf(body, " BUZ0sh\r"), 2000u);
    EXPECT_LT(full.size(), 1000000u);
}

}  // namespace
}  // namespace QX_TEST_FILE
