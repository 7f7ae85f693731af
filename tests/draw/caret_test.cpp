// Caret and selection on the window image: pens, inversion that undoes itself, blinking and selection regions.
#include <gtest/gtest.h>

#include "draw_fixture.h"
#include "platform/clock.h"

namespace QX_TEST_FILE {
namespace {

class CaretTest : public DrawTest {
protected:
    CaretTest() {
        editor_.viewRect = {0, 0, 120, 80};
        editor_.caretBoxRect = {10, 10, 60, 40};
        editor_.caretBoxInkRect = {0, 4, 50, 24};
        editor_.caretOffsetX = 7;
        SetCaretBlinkFlag(1);
    }
    ~CaretTest() override {
        SetCaretBlinkFlag(1);
        editor_.SetRoot(nullptr);
        ceq::DeleteTree(root_);
    }

    // Paints the selection afresh: its region is the one rectangle.
    void ExpectSelectionPaintedAs(const myrect& rect) {
        delete editor_.selectionRegion;
        editor_.selectionRegion = nullptr;
        ceqn_draw draw(&editor_);
        RecordingCanvas rec;
        draw.PaintSelection(&rec);
        ASSERT_NE(editor_.selectionRegion, nullptr);
        EXPECT_TRUE(*editor_.selectionRegion == CanvasRegion(rect)) << rec.Dump();
    }

    ceqn_editor editor_{ceqn_editor::kBare};
    ceq* root_ = nullptr;
};

TEST_F(CaretTest, PenWidthFollowsTheZoomAndTheLineStopsAPenAboveTheBottom) {
    struct Case {
        uint32_t zoom;
        int32_t pen;
    } cases[] = {{100, 1}, {299, 1}, {300, 2}, {799, 2}, {800, 3}};
    for (const Case& k : cases) {
        editor_.zoom = k.zoom;
        editor_.scrollOrigin = {2, 5};
        ceqn_draw draw(&editor_);
        RecordingCanvas rec;
        draw.DrawCaretLine(&rec, editor_.caretBoxRect, editor_.caretBoxInkRect, editor_.caretOffsetX);
        const auto lines = rec.Of(CanvasRecord::Op::Line);
        ASSERT_EQ(lines.size(), 2u);
        // The underline of the blinking caret, then the caret itself.
        EXPECT_EQ(lines[0].v, (std::vector<int32_t>{10 - 2, 10 + 24 - 5, 60 - 2, 10 + 24 - 5}));
        EXPECT_EQ(lines[1].v, (std::vector<int32_t>{10 + 7 - 2, 10 + 4 - 5, 10 + 7 - 2, 10 + 24 - 5 - k.pen}))
            << "zoom " << k.zoom;
        EXPECT_EQ(lines[1].pen.width, k.pen);
        EXPECT_EQ(lines[1].mix, MixMode::NotXorPen);
        EXPECT_EQ(rec.Mix(), MixMode::CopyPen) << "the mix mode is restored";
    }
    SetCaretBlinkFlag(0);
    ceqn_draw draw(&editor_);
    RecordingCanvas rec;
    draw.DrawCaretLine(&rec, editor_.caretBoxRect, editor_.caretBoxInkRect, 0);
    EXPECT_EQ(rec.Of(CanvasRecord::Op::Line).size(), 1u) << "no underline without blinking";
}

TEST_F(CaretTest, ShowAndHideAreGuardedAndRestoreEveryByte) {
    editor_.zoom = 400;
    ceqn_draw draw(&editor_);
    CairoCanvas window;
    ASSERT_TRUE(window.Create(120, 80));
    window.FillRect({0, 0, 40, 80}, CanvasBrush::Solid(CanvasRgb(30, 90, 200)));
    const std::vector<uint8_t> before = ImageBytes(window);
    editor_.caretPainted = 0;
    draw.ShowCaret(&window);
    const std::vector<uint8_t> shown = ImageBytes(window);
    EXPECT_NE(shown, before);
    draw.ShowCaret(&window);
    EXPECT_EQ(ImageBytes(window), shown) << "showing twice draws once";
    EXPECT_EQ(editor_.caretVisible, 1);
    EXPECT_EQ(editor_.caretPainted, 1);
    draw.HideCaret(&window);
    draw.HideCaret(&window);
    EXPECT_EQ(ImageBytes(window), before);
    EXPECT_EQ(editor_.caretVisible, 0);
    EXPECT_EQ(editor_.caretPainted, 0);
    draw.ShowCaret(&window);
    draw.HideCaret(&window);
    EXPECT_EQ(ImageBytes(window), before);
}

TEST_F(CaretTest, BlinkingFollowsTheScriptedClock) {
    FixedClock clock;
    clock.SetCaretBlinkMs(500);
    clock.SetTick(0xFFFFFF00u);  // the tick counter wraps during the test
    ScopedClock scoped(clock);
    ceqn_draw draw(&editor_);
    RecordingCanvas rec;
    draw.ShowCaret(&rec);
    draw.BlinkCaret(&rec);  // the first tick after a long time toggles
    EXPECT_EQ(editor_.caretPainted, 0);
    clock.Advance(499);
    draw.BlinkCaret(&rec);
    EXPECT_EQ(editor_.caretPainted, 0) << "not before the blink time";
    clock.Advance(1);
    draw.BlinkCaret(&rec);
    EXPECT_EQ(editor_.caretPainted, 1) << "across the wrap of the tick counter";

    // Blink flag 0: the first tick after the blink time removes the caret, later ones leave it away.
    SetCaretBlinkFlag(0);
    clock.Advance(500);
    const size_t drawn = rec.Records().size();
    draw.BlinkCaret(&rec);
    EXPECT_EQ(editor_.caretPainted, 0);
    EXPECT_EQ(rec.Records().size(), drawn + 1);
    for (int i = 0; i < 4; ++i) {
        clock.Advance(600);
        draw.BlinkCaret(&rec);
    }
    EXPECT_EQ(editor_.caretPainted, 0);
    EXPECT_EQ(rec.Records().size(), drawn + 1);
}

TEST_F(CaretTest, SelectionAcrossThreeLinesAndItsRemoval) {
    // A multi-line box at (10, 10) with four rows; the third row is empty.
    root_ = Node(ceq::kMultiBox, 0, 0, {10, 10, 110, 90}, {0, 0, 100, 80});
    ceq* rows[4];
    for (int i = 0; i < 4; ++i) {
        rows[i] = Node(ceq::kBox, 0, 0, {0, i * 20, 90, i * 20 + 20}, {0, 0, 90, 20});
    }
    Link(root_, {rows[0], rows[1], rows[2], rows[3]});
    ceq* r0[3] = {Char('a', 0, 10), Char('b', 10, 10), Char('c', 20, 10)};
    ceq* r1[2] = {Char('d', 0, 10), Char('e', 10, 15)};
    ceq* r3[2] = {Char('f', 5, 10), Char('g', 15, 10)};
    Link(rows[0], {r0[0], r0[1], r0[2]});
    Link(rows[1], {r1[0], r1[1]});
    Link(rows[3], {r3[0], r3[1]});
    editor_.SetRoot(root_);
    editor_.hasSelection = 1;
    editor_.selFromBox = rows[0];
    editor_.selFromElement = r0[0];  // after "a"
    editor_.selToBox = rows[3];
    editor_.selToElement = r3[0];    // through "f"
    editor_.scrollOrigin = {0, 5};

    ceqn_draw draw(&editor_);
    RecordingCanvas rec;
    draw.ShowCaret(&rec);
    const auto fills = rec.Of(CanvasRecord::Op::FillRegion);
    ASSERT_EQ(fills.size(), 1u);
    ASSERT_NE(editor_.selectionRegion, nullptr);
    CanvasRegion expected;
    expected.Union(myrect{20, 5, 40, 25});   // tail of line 1: "bc"
    expected.Union(myrect{10, 25, 35, 45});  // all of line 2
    expected.Union(myrect{10, 45, 100, 66}); // the empty line 3 as its own rectangle (one taller)
    expected.Union(myrect{15, 65, 25, 80});  // head of line 4: "f", clamped to the view
    EXPECT_TRUE(*editor_.selectionRegion == expected) << rec.Dump();
    EXPECT_EQ(editor_.selectionPainted, 1);
    draw.ShowCaret(&rec);
    EXPECT_EQ(rec.Of(CanvasRecord::Op::FillRegion).size(), 1u) << "a painted selection is not painted again";

    // On an image, removing the selection restores every byte; a region clamped to the view.
    editor_.scrollOrigin = {0, 30};
    CairoCanvas window;
    ASSERT_TRUE(window.Create(120, 80));
    window.FillRect({0, 0, 30, 80}, CanvasBrush::Solid(CanvasRgb(200, 10, 10)));
    const std::vector<uint8_t> before = ImageBytes(window);
    delete editor_.selectionRegion;
    editor_.selectionRegion = nullptr;
    editor_.selectionPainted = 0;
    draw.ShowCaret(&window);
    EXPECT_NE(ImageBytes(window), before);
    ASSERT_NE(editor_.selectionRegion, nullptr);
    const myrect ext = editor_.selectionRegion->Extents();
    EXPECT_GE(ext.top, 0);
    EXPECT_EQ(ext.top, 0) << "line 1 scrolled above the view is clamped to its top";
    draw.HideCaret(&window);
    EXPECT_EQ(ImageBytes(window), before);
    EXPECT_EQ(editor_.selectionRegion, nullptr);
}

// A selected element is inverted where it is drawn: moved by its own nudge and its line's, at the zoom.
TEST_F(CaretTest, ASelectedNudgedElementIsInvertedWhereItIsDrawn) {
    root_ = Node(ceq::kBox, 0, 0, {10, 10, 110, 50}, {0, 0, 100, 40});
    ceq* row[3] = {Char('a', 0, 10), Char('b', 10, 10), Char('c', 20, 10)};
    Link(root_, {row[0], row[1], row[2]});
    editor_.SetRoot(root_);
    editor_.zoom = 200;
    editor_.viewRect = {0, 0, 200, 120};
    editor_.scrollOrigin = {-30, -20};  // a view scrolled to nudged elements left of and above the equation
    editor_.hasSelection = 1;
    editor_.selFromBox = editor_.selToBox = root_;
    struct Case {
        ceq* from;  // the selection runs after `from` through `to`
        ceq* to;
        mypoint nudge;  // of c, in 1/32 points: 1/16 pixel at 200 %, rounded as the drawing rounds it
        myrect rect;
    } cases[] = {
        {row[1], row[2], {0, 0}, {60, 30, 70, 50}},          // c where it is laid out
        {row[1], row[2], {-640, -480}, {21, 1, 31, 21}},     // c nudged left and up (-40 and -30 px round to -39, -29)
        {row[1], row[2], {320, 160}, {80, 40, 90, 60}},      // and right and down
        {row[0], row[2], {0, -480}, {50, 1, 70, 50}},        // b and c: the rows' ink reaches up to c
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.nudge.x << "," << k.nudge.y);
        row[2]->nudge = k.nudge;
        editor_.selFromElement = k.from;
        editor_.selToElement = k.to;
        ExpectSelectionPaintedAs(k.rect);
    }
    row[2]->nudge = {0, 0};
}

TEST_F(CaretTest, TinySelectedSlotIsWidenedOnlyBelowFourPoints) {
    root_ = Node(ceq::kBox, 0, 0, {0, 0, 100, 100}, {0, 0, 100, 100});
    ceq* templ = Node(ceq::kTemplate, 1, 0, {10, 10, 90, 90}, {0, 0, 80, 80});
    ceq* narrow = Node(ceq::kBox, 0, 0, {5, 5, 20, 60}, {0, 0, 15, 55});  // 15 px = 1.9 pt at 800 %
    ceq* wide = Node(ceq::kBox, 0, 0, {30, 5, 70, 60}, {0, 0, 40, 55});   // 40 px = 5 pt
    Link(root_, {templ});
    Link(templ, {narrow, wide});
    editor_.SetRoot(root_);
    editor_.zoom = 800;
    editor_.hasSelection = 1;
    struct Case {
        ceq* slot;
        myrect rect;
    } cases[] = {{narrow, {14, 15, 31, 70}}, {wide, {40, 15, 80, 70}}};
    for (const Case& k : cases) {
        editor_.caretElement = k.slot;
        ExpectSelectionPaintedAs(k.rect);
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
