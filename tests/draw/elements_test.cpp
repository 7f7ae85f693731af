// The Draw slots of the element handlers, checked on the recording canvas.
#include <gtest/gtest.h>

#include <cmath>

#include "draw_fixture.h"
#include "model/ceqn.h"
#include "model/element.h"

namespace QX_TEST_FILE {
namespace {

// Each test builds a small node tree by hand, registers its root with Keep, draws it and compares
// the recorded canvas operations with expected ones. Drawing goes through Draw, or through a
// ceqn_draw made in the test when an option must be set or a single handler called. All draws in a
// test share editor_, so a changed zoom or display setting stays in force until the test changes
// it again.
class ElementDrawTest : public DrawTest {
protected:
    ~ElementDrawTest() override {
        for (ceq* n : nodes_) {
            ceq::DeleteTree(n);
        }
    }
    // Takes the root of a tree only. Linked children and attached accents are left to the deletion
    // of their root; registering them as well would delete them twice.
    ceq* Keep(ceq* n) {
        nodes_.push_back(n);
        return n;
    }
    // Draws one node through the full walk at the device origin.
    RecordingCanvas Draw(ceq* node, bool ole = false) {
        // A new drawer for each call keeps the OLE setting of one draw from leaking into the next,
        // so a test can draw the same tree both ways.
        ceqn_draw draw(&editor_);
        draw.SetDrawingForOle(ole);
        RecordingCanvas rec(400, 400);
        // The last rectangle is far larger than the 400 x 400 canvas and encloses every box used
        // here, so no node is left out for lying beyond it.
        draw.DrawTreeFull(&rec, node, myrect{}, myrect{-1000, -1000, 1000, 1000});
        return rec;
    }

    ceqn_editor editor_{ceqn_editor::kBare};
    std::vector<ceq*> nodes_;
};

TEST_F(ElementDrawTest, EmptySlotOutlineOnlyWithEmptySlotsShownAndNoShades) {
    ceq* slot = Keep(Node(ceq::kBox, 0, 0, {10, 20, 30, 50}, {0, 0, 20, 30}));
    // Only the first row meets both conditions. The second turns empty slots off, the third raises
    // the nesting level, and either alone must suppress the outline.
    struct Case {
        uint8_t showEmptySlots;
        int32_t nesting;
        size_t lines;
    } cases[] = {{1, 0, 4}, {0, 0, 0}, {1, 1, 0}};
    for (const Case& k : cases) {
        editor_.showEmptySlots = k.showEmptySlots;
        // The nesting level is an option of the drawer itself, so this test makes its own drawer
        // instead of calling Draw.
        ceqn_draw draw(&editor_);
        draw.OwnOptions().SNestingLevel = k.nesting;
        RecordingCanvas rec;
        draw.DrawNode(&rec, slot);
        ASSERT_EQ(rec.Of(CanvasRecord::Op::Line).size(), k.lines) << rec.Dump();
        if (k.lines != 0) {
            // The right and bottom of a box are exclusive: the box 10,20 to 30,50 is outlined
            // through x = 29 and y = 49. The four strokes run round the slot and close at the
            // starting corner.
            EXPECT_EQ(rec.Dump(),
                      "Line 10 20 29 20 pen=1:969696\n"
                      "Line 29 20 29 49 pen=1:969696\n"
                      "Line 29 49 10 49 pen=1:969696\n"
                      "Line 10 49 10 20 pen=1:969696\n");
        }
    }
}

TEST_F(ElementDrawTest, CharactersDrawTheMeasuredGlyph) {
    struct Case {
        uint32_t code;
        CanvasRecord::Op op;
        uint32_t drawn;
    } cases[] = {
        {'x', CanvasRecord::Op::Char, 'x'},
        {945, CanvasRecord::Op::Char, 945},     // alpha, not its low byte
        {8734, CanvasRecord::Op::Char, 8734},   // infinity
        {208, CanvasRecord::Op::Char, 208},     // Ð in a face other than the program's own, as the exports draw it
        {209, CanvasRecord::Op::Char, 209},     // Ñ
        {0x1D0, CanvasRecord::Op::GlyphInRect, '-'},  // the program's en dash: a hyphen stretched to its width
    };
    for (const Case& k : cases) {
        // With left 5 and width 12 the box spans x 5 to 17 and y 0 to 20, which is the rectangle
        // the stretched hyphen must fill.
        ceq* c = Keep(Char(k.code, 5, 12));
        RecordingCanvas rec = Draw(c);
        ASSERT_EQ(rec.Records().size(), 1u) << rec.Dump();
        EXPECT_EQ(rec.Records()[0].op, k.op);
        EXPECT_EQ(rec.Records()[0].code, k.drawn) << "code " << k.code;
        if (k.op == CanvasRecord::Op::GlyphInRect) {
            EXPECT_EQ(rec.Records()[0].v, (std::vector<int32_t>{5, 0, 17, 20})) << "the ink rectangle";
        } else {
            // The baseline sits the font's descent above the box bottom.
            myfont font;
            // The expected baseline is derived from the node's measured font, not from the 16 that
            // Char stores in the node.
            editor_.GetNodeFont(c, font);
            font.Measure(100.0f);
            EXPECT_EQ(rec.Records()[0].v[1], 20 - font.descent);
        }
    }
}

TEST_F(ElementDrawTest, BarAccentIsFilledOnScreenAndALineForOle) {
    ceq* c = Keep(Char('a', 10, 12));
    ceq* bar = ceq::Create(ceq::kAccent, 1, 3);
    auto* info = new cinfo_accent();
    info->kind = 1;
    bar->info = info;
    // An accent's box is relative to its character, which starts at x = 10, so the bar covers x 10
    // to 22 and y 0 to 2 on the canvas.
    bar->box = {0, 0, 12, 2};
    ceq::AttachAccentAt1(c, bar);
    RecordingCanvas screen = Draw(c);
    const auto fills = screen.Of(CanvasRecord::Op::FillPath);
    ASSERT_EQ(fills.size(), 1u) << screen.Dump();
    // The path lists the corners as x, y pairs: (10,0), (22,0), (22,2), (10,2).
    EXPECT_EQ(fills[0].v, (std::vector<int32_t>{10, 0, 22, 0, 22, 2, 10, 2}));
    EXPECT_TRUE(screen.Of(CanvasRecord::Op::Line).empty());
    RecordingCanvas ole = Draw(c, true);
    ASSERT_EQ(ole.Of(CanvasRecord::Op::Line).size(), 1u) << ole.Dump();
    // For OLE the same bar becomes one stroke along its top edge, and its 2 pixel height no longer
    // shows in the record.
    EXPECT_EQ(ole.Of(CanvasRecord::Op::Line)[0].v, (std::vector<int32_t>{10, 0, 22, 0}));
    EXPECT_EQ(ole.Of(CanvasRecord::Op::Line)[0].pen.width, 1);
    EXPECT_TRUE(ole.Of(CanvasRecord::Op::FillPath).empty());
    EXPECT_EQ(ole.Of(CanvasRecord::Op::Char).size(), 1u) << "the character itself";
}

TEST_F(ElementDrawTest, ContourCirclePenIsOnePixelOnScreenAndTheRuleThicknessForOle) {
    editor_.zoom = 400;
    ceq* integral = Keep(Node(ceq::kIntegral, 1, 0, {0, 0, 40, 120}, {0, 0, 40, 120}));
    auto* info = new cinfo_largeop();
    info->count = 1;
    integral->info = info;
    RecordingCanvas screen = Draw(integral);
    ASSERT_EQ(screen.Of(CanvasRecord::Op::Ellipse).size(), 1u) << screen.Dump();
    const CanvasRecord e = screen.Of(CanvasRecord::Op::Ellipse)[0];
    EXPECT_EQ(e.pen.PixelWidth(), 1);
    EXPECT_TRUE(e.brush.hollow);
    // The circle's diameter is the sign width cut to a signed 16-bit value.
    const int32_t s = static_cast<int16_t>(editor_.GetIntegralSignWidth(integral) & 0xFFFF);
    // The circle is centred on the middle of the 40 x 120 box, at (20,60). The far edge is the
    // near edge plus s, not the centre plus s / 2, so an odd diameter survives the integer
    // division: s = 15 gives x from 13 to 28.
    EXPECT_EQ(e.v, (std::vector<int32_t>{20 - s / 2, 60 - s / 2, 20 - s / 2 + s, 60 - s / 2 + s}));
    // The zoom is raised so that the rule becomes thicker than one pixel. At a thickness of 1 the
    // OLE pen could not be told from the screen pen.
    editor_.zoom = 1600;
    RecordingCanvas ole = Draw(integral, true);
    const cunit* rule = editor_.GetSpacing(7);
    const float p = cunit::ConvertToPoints(*editor_.GetSize(integral->size), editor_.GetFullSizePoints());
    const int32_t t = static_cast<int32_t>(editor_.UnitToZoomedPoints(rule->unit, rule->value, p));
    // The thickness is truncated to whole pixels but never drops below 1.
    EXPECT_EQ(ole.Of(CanvasRecord::Op::Ellipse)[0].pen.width, t < 2 ? 1 : t);
    EXPECT_GT(t, 1) << "at 1600 % the rule is thicker than a pixel";
}

TEST_F(ElementDrawTest, BlockRuleSpansTheBlockPlusItsOverhang) {
    ceq* block = Keep(Node(ceq::kMultiBox, 0, 0, {20, 10, 220, 90}, {0, 0, 200, 80}));
    block->info = new cinfo_multibox(0, 0);
    // Line boxes are relative to the block, whose top is 10. The first line ends at y = 40 and the
    // second begins at y = 50, so the rule has to fall in the gap between them.
    ceq* l1 = Node(ceq::kBox, 0, 0, {0, 0, 150, 30}, {0, 0, 150, 30});
    ceq* l2 = Node(ceq::kBox, 0, 0, {0, 40, 200, 80}, {0, 0, 200, 40});
    Link(block, {l1, l2});
    ceq* x = Char('x', 10, 12);
    Link(l1, {x});
    l1->flags |= ceq::kFlagRuleUnderBlock;
    ceqn_draw draw(&editor_);
    RecordingCanvas rec;
    // The handler is called directly rather than through the tree walk, to check the block's own
    // drawing.
    GetElementHandlerForKind(ceq::kMultiBox)->Draw(&rec, &draw, &editor_, block);
    const auto fills = rec.Of(CanvasRecord::Op::FillRect);
    ASSERT_EQ(fills.size(), 1u) << rec.Dump();
    const cunit* o = editor_.GetSpacing(128);
    const float p = cunit::ConvertToPoints(*editor_.GetSize(block->size), editor_.GetFullSizePoints());
    const float over = editor_.UnitToZoomedPoints(o->unit, o->value, p);
    // The overhang is applied as a float and the sum is truncated afterwards. An overhang of 1.5
    // would give 18 on the left and 221 on the right; truncating it first would give 19 on the
    // left.
    EXPECT_EQ(fills[0].v[0], static_cast<int32_t>(20 - over));
    EXPECT_EQ(fills[0].v[2], static_cast<int32_t>(220 + over));
    EXPECT_GT(fills[0].v[1], 10 + 30) << "below the first line";
    EXPECT_LT(fills[0].v[1], 10 + 40) << "above the second";
    // A rule under the line only spans the line.
    l1->flags = (l1->flags & ~ceq::kFlagRuleUnderBlock) | ceq::kFlagRuleUnderLine;
    // A new recorder, so that index 0 is the rule of this second draw. The first line is 150 wide
    // against the block's 200, which tells the two kinds of rule apart.
    RecordingCanvas line;
    GetElementHandlerForKind(ceq::kMultiBox)->Draw(&line, &draw, &editor_, block);
    EXPECT_EQ(line.Of(CanvasRecord::Op::FillRect)[0].v[2], static_cast<int32_t>(20 + 150 + over));
}

TEST_F(ElementDrawTest, MarksOnlyWithControlsShownButTheWideSymbolAlways) {
    const uint32_t kinds[] = {ceq::kAlignMark, ceq::kSpace, ceq::kStrut, ceq::kFill, ceq::kAscentStrut,
                              ceq::kDescentStrut, ceq::kHeightStrut, ceq::kWideSymbol};
    for (uint8_t show : {uint8_t{1}, uint8_t{0}}) {
        editor_.showControls = show;
        for (uint32_t kind : kinds) {
            ceq* n = Keep(Node(kind, 3, 3, {10, 10, 30, 40}, {0, 0, 20, 30}));
            RecordingCanvas rec = Draw(n);
            const bool expected = show != 0 || kind == ceq::kWideSymbol;
            EXPECT_EQ(!rec.Records().empty(), expected) << "kind " << kind << " show " << int(show) << rec.Dump();
            for (const CanvasRecord& r : rec.Records()) {
                // Only strokes are held to the gray of the marks. Fill nodes are exempt, and other
                // operations are not checked for colour.
                if (r.op == CanvasRecord::Op::Line && kind != ceq::kFill) {
                    EXPECT_EQ(r.pen.color, CanvasRgb(150, 150, 150));
                }
            }
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
