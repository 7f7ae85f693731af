// Glyphs at baselines, glyphs stretched into rectangles and symbols assembled from pieces.
#include <gtest/gtest.h>

#include <algorithm>

#include "draw_fixture.h"
#include "platform/fonts/code_mapping.h"

namespace QX_TEST_FILE {
namespace {

// The bounding box of the non-white pixels, or an empty rectangle.
myrect InkBounds(const CairoCanvas& c) {
    // Starts inside out, so the first inked pixel sets all four sides. Right and bottom are one
    // past the last inked pixel: a single pixel at (3,4) gives {3, 4, 4, 5}.
    myrect r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int32_t y = 0; y < c.Height(); ++y) {
        for (int32_t x = 0; x < c.Width(); ++x) {
            if (c.Pixel(x, y) != kCanvasWhite) {
                r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1), std::max(r.bottom, y + 1)};
            }
        }
    }
    return r.left == INT32_MAX ? myrect{} : r;
}

// Switches the text quality for the lifetime of a scope and puts the previous value back at its
// end. Tests that compare ink edges hold one while they draw, so that the result does not depend
// on the setting left by other code.
class QualityNone {
public:
    QualityNone() : old_(GetTextQuality()) { SetTextQuality(3); }
    ~QualityNone() { SetTextQuality(old_); }

private:
    uint8_t old_;
};

TEST(GlyphDrawing, ParenthesisOfTheRealFontFillsItsRectangle) {
    // This test uses neither the fake fonts nor an editor, so the glyph comes from a real face.
    // That is why each edge is allowed to be one pixel off, where the fake face is compared
    // exactly.
    ceqn_draw draw;
    QualityNone quality;
    CairoCanvas c;
    ASSERT_TRUE(c.Create(80, 100));
    const myfont font("Times New Roman", 0, 24.0f);
    draw.DrawGlyph(&c, font, {20, 15, 50, 75}, '(');
    const myrect ink = InkBounds(c);
    EXPECT_NEAR(ink.left, 20, 1);
    EXPECT_NEAR(ink.top, 15, 1);
    EXPECT_NEAR(ink.right, 50, 1);
    EXPECT_NEAR(ink.bottom, 75, 1);
}

// Provides three symbols that serve as first, extension and last piece, a face that has glyphs for
// them, and a stretchy node to draw them in. Tests set the node's box, draw the pieces, and
// compare the recorded positions with those computed from Measured.
class GlyphTest : public DrawTest {
protected:
    GlyphTest() {
        editor_.zoom = 400;
        // Three symbol ids drawn with distinct characters: the top, extension and bottom pieces.
        uint32_t found = 0;
        for (uint32_t id = 0; id < 716 && found < 3; ++id) {
            const ceqn_symbol s = editor_.GetEffectiveSymbol(id);
            const char32_t ch = CodeToCharacter(s.code, false);
            // The codes must differ because the tests recognise a piece in the recording by its
            // code alone; two pieces sharing one would be counted together.
            if (ch < 0x21 || ch > 0x7E || std::any_of(ids_, ids_ + found, [&](uint32_t other) {
                    return editor_.GetEffectiveSymbol(other).code == s.code;
                })) {
                continue;
            }
            ids_[found++] = id;
        }
        FakeFace face = FakeFace::Standard("Pieces");
        chars_[0] = CodeToCharacter(editor_.GetEffectiveSymbol(ids_[0]).code, false);
        chars_[1] = CodeToCharacter(editor_.GetEffectiveSymbol(ids_[1]).code, false);
        chars_[2] = CodeToCharacter(editor_.GetEffectiveSymbol(ids_[2]).code, false);
        face.glyphs[chars_[0]] = {500, 50, 0, 450, 300, true};
        face.glyphs[chars_[1]] = {500, 50, 0, 450, 250, true};
        face.glyphs[chars_[2]] = {500, 50, 0, 450, 300, true};
        fake().AddFace(face);
        // The symbols name their fonts through font slots. The fallback lets those names resolve
        // to this face without a face being added for each of them.
        fake().SetFallbackFamily("Pieces");
        // The node has no parent, so its box is already in canvas coordinates. The box is flat
        // here, and tests that draw pieces give it a real size first.
        node_ = Node(ceq::kStretchy, 0, 0, {10, 20, 40, 20}, {0, 0, 30, 0});
    }
    ~GlyphTest() override { ceq::DeleteTree(node_); }

    // The extension piece as the drawer measures it.
    mychar Measured(uint32_t id) {
        // The bounds count upward from the baseline: bounds.bottom is the glyph's upper edge and
        // bounds.top its lower one. On the canvas, where y grows downward, an edge therefore lies
        // at the baseline minus the bound.
        mychar m;
        const ceqn_symbol s = editor_.GetEffectiveSymbol(id);
        m.face = *editor_.GetFontName(s.fontSlot);
        m.size = editor_.GetNodePointSize(node_);
        m.code = s.code;
        m.Measure(100.0f);
        return m;
    }
    // Baselines of the drawn copies of one code.
    static std::vector<int32_t> Baselines(const RecordingCanvas& rec, uint32_t code) {
        // The order of drawing is kept, so neighbouring entries are neighbouring copies and the
        // last entry is the copy drawn last.
        std::vector<int32_t> ys;
        for (const CanvasRecord& r : rec.Of(CanvasRecord::Op::Char)) {
            if (r.code == code) {
                ys.push_back(r.v[1]);
            }
        }
        return ys;
    }

    ceqn_editor editor_{ceqn_editor::kBare};
    uint32_t ids_[3] = {};
    char32_t chars_[3] = {};
    ceq* node_;
};

TEST_F(GlyphTest, CharacterBaselineAndMeasuredHeight) {
    ceqn_draw draw(&editor_);
    RecordingCanvas rec;
    draw.DrawChar(&rec, myfont("Fake", 2, 12.0f), 7, 30, 'x');
    draw.DrawChar(&rec, myfont("Fake", 0, 12.6f), 7, 30, 0x3B1);
    ASSERT_EQ(rec.Records().size(), 2u);
    // Only the first 30 characters are compared; the size and the italic flag are checked
    // separately below.
    EXPECT_EQ(rec.Records()[0].ToString().substr(0, 30), "Char 7 30 code=120 font=Fake/1");
    EXPECT_EQ(rec.Records()[0].font.pixelHeight, 12);
    EXPECT_TRUE(rec.Records()[0].font.italic);
    EXPECT_EQ(rec.Records()[1].font.pixelHeight, 13) << "the measuring height, rounded, not truncated";
    EXPECT_EQ(rec.Records()[1].code, 0x3B1u) << "a code from 0x100 up stays whole";

    QualityNone quality;
    CairoCanvas c;
    ASSERT_TRUE(c.Create(40, 40));
    draw.DrawChar(&c, myfont("Fake", 0, 12.0f), 5, 30, 'H');  // a glyph standing on the baseline
    // The bounds are exclusive at the bottom, so 30 means the last inked row is 29, directly above
    // the baseline.
    EXPECT_EQ(InkBounds(c).bottom, 30);

    CairoCanvas g;
    ASSERT_TRUE(g.Create(60, 90));
    draw.DrawGlyph(&g, myfont("Fake", 0, 12.0f), {10, 10, 40, 70}, '(');
    EXPECT_EQ(InkBounds(g), (myrect{10, 10, 40, 70}));
    CairoCanvas blank;
    ASSERT_TRUE(blank.Create(60, 90));
    draw.DrawGlyph(&blank, myfont("Fake", 0, 12.0f), {10, 10, 40, 70}, ' ');
    // This rectangle has no height. It shares the canvas with the blank glyph, so ink from either
    // call would fail the check.
    draw.DrawGlyphByHeight(&blank, myfont("Fake", 0, 12.0f), {10, 10, 40, 10}, 'A');
    EXPECT_EQ(InkBounds(blank), myrect{}) << "an empty glyph or rectangle draws nothing";
}

TEST_F(GlyphTest, VerticalPiecesOverlapByOneZoomedPoint) {
    ceqn_draw draw(&editor_);
    // The node spans y 20 to 420, tall enough for several extension copies between the two end
    // pieces.
    node_->box = {10, 20, 40, 420};
    RecordingCanvas rec;
    draw.DrawVerticalPieces(&rec, node_, ids_[0], ids_[1], ids_[2]);
    const mychar top = Measured(ids_[0]);
    const mychar ext = Measured(ids_[1]);
    const mychar bottom = Measured(ids_[2]);
    const uint16_t topCode = editor_.GetEffectiveSymbol(ids_[0]).code;
    const uint16_t extCode = editor_.GetEffectiveSymbol(ids_[1]).code;
    const uint16_t bottomCode = editor_.GetEffectiveSymbol(ids_[2]).code;
    ASSERT_EQ(Baselines(rec, topCode).size(), 1u);
    EXPECT_EQ(Baselines(rec, topCode)[0] - top.bounds.bottom, 20) << "the top piece's upper edge on the top";
    EXPECT_EQ(Baselines(rec, bottomCode)[0] - bottom.bounds.top, 420) << "the bottom piece's lower edge on the bottom";
    const std::vector<int32_t> ys = Baselines(rec, extCode);
    // At least three copies are needed for the loop below to compare even one pair.
    ASSERT_GE(ys.size(), 3u);
    // The last pair is left out: the final copy is placed from the end of the span, so it may
    // overlap the copy before it by more than 4 pixels.
    for (size_t i = 0; i + 2 < ys.size(); ++i) {
        const int32_t lowerEdge = ys[i] - ext.bounds.top;
        const int32_t nextUpperEdge = ys[i + 1] - ext.bounds.bottom;
        // At 400 % one point is 4 pixels, the amount by which each of these copies reaches into
        // the next.
        EXPECT_EQ(lowerEdge - nextUpperEdge, 4) << "copy " << i;
    }
    // The span ends 4 pixels below the upper edge of the bottom piece. A bottom piece 40 pixels
    // high would put that end at 420 - 40 + 4 = 384.
    EXPECT_EQ(ys.back() - ext.bounds.top, 420 - (bottom.bounds.bottom - bottom.bounds.top) + 4)
        << "the last copy ends on the span's end";
    EXPECT_EQ(rec.BkMode(), BackgroundMode::Opaque) << "the background mode is restored";
}

TEST_F(GlyphTest, ShortAndDegenerateSpansEnd) {
    ceqn_draw draw(&editor_);
    const mychar top = Measured(ids_[0]);
    const mychar ext = Measured(ids_[1]);
    const mychar bottom = Measured(ids_[2]);
    const uint16_t extCode = editor_.GetEffectiveSymbol(ids_[1]).code;
    // The part of the node taken by the end pieces, less the 4 pixels of overlap at each of the
    // two joints. If the top piece rose 48 pixels and the bottom piece were 48 high, this would be
    // 88; with an extension of 40, a node of 128 leaves room for exactly one copy.
    const int32_t ends = top.bounds.bottom + (bottom.bounds.bottom - bottom.bounds.top) - 8;
    const int32_t extHeight = ext.bounds.bottom - ext.bounds.top;
    struct Case {
        int32_t height;
        size_t copies;
    } cases[] = {
        {ends + extHeight, 1},      // the span is exactly one piece: one copy on its lower end
        {ends + extHeight - 5, 1},  // shorter than a piece
        {2, 1},                     // a node shorter than its end pieces
        {0, 1},
        {-50, 1},                   // an inverted box
    };
    for (const Case& k : cases) {
        node_->box = {10, 20, 40, 20 + k.height};
        RecordingCanvas rec;
        draw.DrawVerticalPieces(&rec, node_, ids_[0], ids_[1], ids_[2]);
        const std::vector<int32_t> ys = Baselines(rec, extCode);
        ASSERT_EQ(ys.size(), k.copies) << "height " << k.height;
        // The single copy is aligned with the lower end of the span even when the span is too
        // short or inverted, so the same formula holds for every height in the table.
        const int32_t spanEnd = 20 + k.height - (bottom.bounds.bottom - bottom.bounds.top) + 4;
        EXPECT_EQ(ys.back() - ext.bounds.top, spanEnd);
    }

    // An extension no taller than one zoomed point makes no progress: the run ends.
    FakeFace tiny = FakeFace::Standard("Tiny");
    tiny.glyphs[chars_[0]] = {500, 50, 0, 450, 300, true};
    // Only the extension differs from the end pieces here; they stay ordinary so that the run
    // between them is what is tested.
    tiny.glyphs[chars_[1]] = {500, 50, -20, 450, 1, true};
    tiny.glyphs[chars_[2]] = {500, 50, 0, 450, 300, true};
    fake().AddFace(tiny);
    // The symbol ids and codes stay the same and only the face behind them changes, so extCode
    // still identifies the extension. The measurements taken above belong to the earlier face and
    // are not used again.
    fake().SetFallbackFamily("Tiny");
    node_->box = {10, 20, 40, 5000};
    RecordingCanvas rec;
    draw.DrawVerticalPieces(&rec, node_, ids_[0], ids_[1], ids_[2]);
    // Two copies, although the node is thousands of pixels tall: the run stops instead of stepping
    // by zero or backwards without end.
    EXPECT_EQ(Baselines(rec, extCode).size(), 2u);
    node_->box = {10, 20, 4000, 60};
    node_->baseline = 30;
    RecordingCanvas wide;
    draw.DrawHorizontalPieces(&wide, node_, ids_[0], ids_[1], ids_[2]);
    // An upper limit rather than an exact count: the two end pieces and no more than 1000
    // extension copies.
    EXPECT_LE(wide.Records().size(), 2u + 1000u);
}

TEST_F(GlyphTest, HorizontalPiecesRunFromLeftToRight) {
    ceqn_draw draw(&editor_);
    node_->box = {10, 20, 410, 80};
    // The baseline is relative to the box, whose top is 20, so every piece is drawn at y = 60.
    node_->baseline = 40;
    const mychar left = Measured(ids_[0]);
    const mychar ext = Measured(ids_[1]);
    const mychar right = Measured(ids_[2]);
    RecordingCanvas rec;
    draw.DrawHorizontalPieces(&rec, node_, ids_[0], ids_[1], ids_[2]);
    std::vector<int32_t> xs;
    for (const CanvasRecord& r : rec.Of(CanvasRecord::Op::Char)) {
        EXPECT_EQ(r.v[1], 60) << "every piece on the node's baseline";
        if (r.code == editor_.GetEffectiveSymbol(ids_[1]).code) {
            xs.push_back(r.v[0]);
        }
    }
    ASSERT_GE(xs.size(), 3u);
    const int32_t width = ext.bounds.right - ext.bounds.left;
    for (size_t i = 0; i + 2 < xs.size(); ++i) {
        // The expression reduces to a step of advance - bearing - 4 from one copy to the next. An
        // advance of 30 and a bearing of 3 would put the copies 23 pixels apart. As in the
        // vertical case, the last pair is left out because the final copy is placed from the
        // right.
        EXPECT_EQ(xs[i] + ext.bearing + width - (xs[i + 1] + ext.bearing), width - (ext.advance - ext.bearing - 4));
    }
    // The last copy's ink ends 4 pixels past the point found by going back from the node's right
    // edge by the right piece's bearing and ink width.
    EXPECT_EQ(xs.back() + ext.bearing + width,
              410 - right.bearing - (right.bounds.right - right.bounds.left) + 4);
    // The left piece is recorded first. Its origin is moved back by its bearing so that its ink,
    // not its origin, starts at the node's left edge.
    EXPECT_EQ(rec.Of(CanvasRecord::Op::Char)[0].v[0], 10 - left.bearing);
}

}  // namespace
}  // namespace QX_TEST_FILE
