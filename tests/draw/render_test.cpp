// The screen rendering of the drawing context: images, incremental repaints and scroll copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

#include "draw_fixture.h"

namespace QX_TEST_FILE {
namespace {

// The first pixel that is not white inside a rectangle, or (-1, -1).
mypoint FirstInk(const CairoCanvas& c, const myrect& r) {
    for (int32_t y = r.top; y < r.bottom; ++y) {
        for (int32_t x = r.left; x < r.right; ++x) {
            if (c.Pixel(x, y) != kCanvasWhite) {
                return {x, y};
            }
        }
    }
    return {-1, -1};
}

class RenderTest : public DrawTest {
protected:
    RenderTest() {
        editor_.viewRect = {0, 0, 160, 60};
        // Root box at (10, 10): "abc", a space mark and an empty slot.
        root_ = Node(ceq::kBox, 0, 0, {10, 10, 140, 40}, {0, 0, 130, 30}, 20);
        a_ = Char('a', 0, 12);
        b_ = Char('b', 14, 12);
        c_ = Char('c', 28, 12);
        space_ = Node(ceq::kSpace, 3, 0, {42, 0, 48, 20}, {0, 0, 6, 20});
        slot_ = Node(ceq::kBox, 0, 0, {50, 0, 70, 20}, {0, 0, 20, 20});
        Link(root_, {a_, b_, c_, space_, slot_});
        editor_.SetRoot(root_);
    }
    ~RenderTest() override {
        editor_.SetRoot(nullptr);
        ceq::DeleteTree(root_);
    }

    ceqn_editor editor_{ceqn_editor::kBare};
    ceq* root_;
    ceq* a_;
    ceq* b_;
    ceq* c_;
    ceq* space_;
    ceq* slot_;
};

TEST_F(RenderTest, UnchangedRepaintDrawsNothingAndAnEditRedrawsOnlyWhatChanged) {
    ceqn_draw draw(&editor_);
    ASSERT_TRUE(draw.CreateBuffers());
    draw.Render();
    EXPECT_EQ(draw.NodesDrawn(), 5u) << "a first render draws every leaf";
    const std::vector<uint8_t> first = ImageBytes(*draw.Front());
    EXPECT_NE(FirstInk(*draw.Front(), {10, 10, 22, 30}).x, -1) << "the letter a is drawn";

    draw.ResetNodesDrawn();
    draw.Render();
    EXPECT_EQ(draw.NodesDrawn(), 0u) << "the root is kept whole";
    EXPECT_EQ(ImageBytes(*draw.Front()), first);
    EXPECT_EQ(ImageBytes(*draw.Back()), first);

    // An edit of one character: it and the always-redrawn space are drawn, nothing else.
    Invalidate(b_);
    draw.ResetNodesDrawn();
    draw.Render();
    EXPECT_EQ(draw.NodesDrawn(), 2u);
    EXPECT_EQ(ImageBytes(*draw.Front()), first);
    EXPECT_TRUE(b_->flags & ceq::kFlagPaintValid);
    EXPECT_FALSE(space_->flags & ceq::kFlagPaintValid);
}

// RepaintAll redraws every node in view as clearing the flags of the whole tree did, and the render after it
// keeps them again; when the epoch counter wraps round, the flags are cleared the long way.
TEST_F(RenderTest, RepaintAllRedrawsEveryNodeOnceWithoutTouchingTheTree) {
    ceqn_draw draw(&editor_);
    ASSERT_TRUE(draw.CreateBuffers());
    draw.Render();
    const std::vector<uint8_t> first = ImageBytes(*draw.Front());
    for (const uint32_t epoch : {0u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(epoch);
        editor_.paintEpoch = epoch;
        draw.Render();  // painted in this epoch
        editor_.RepaintAll();
        EXPECT_FALSE(editor_.IsPaintValid(a_));
        EXPECT_FALSE(editor_.IsPaintValid(root_));
        // Only a wrap-round clears the flags themselves.
        EXPECT_EQ((a_->flags & ceq::kFlagPaintValid) != 0, epoch != 0xFFFFFFFFu);
        draw.ResetNodesDrawn();
        draw.Render();
        EXPECT_EQ(draw.NodesDrawn(), 5u) << "every leaf again";
        EXPECT_EQ(ImageBytes(*draw.Front()), first);
        EXPECT_TRUE(editor_.IsPaintValid(a_));
        draw.ResetNodesDrawn();
        draw.Render();
        EXPECT_EQ(draw.NodesDrawn(), 0u) << "kept after the repaint";
    }
}

TEST_F(RenderTest, ScrollCopiesAndMatchesAFreshRender) {
    for (mypoint scroll : {mypoint{3, 0}, mypoint{0, 3}, mypoint{-3, 2}, mypoint{12, 0}}) {
        ceqn_editor& e = editor_;
        e.scrollOrigin = {};
        e.renderedScrollOrigin = {};
        e.previousViewRect = {};
        e.paintedZoom = 0;
        root_->flags = 0;
        for (ceq* n = root_->firstChild; n != nullptr; n = n->next) {
            n->flags = 0;
        }
        ceqn_draw draw(&e);
        ASSERT_TRUE(draw.CreateBuffers());
        draw.Render();
        e.scrollOrigin = scroll;
        draw.ResetNodesDrawn();
        draw.Render();
        EXPECT_LE(draw.NodesDrawn(), 2u) << "only the always-redrawn marks are drawn after a scroll";
        const std::vector<uint8_t> scrolled = ImageBytes(*draw.Front());

        ceqn_draw fresh(&e);
        e.previousViewRect = {};
        e.renderedScrollOrigin = scroll;
        root_->flags = 0;
        ASSERT_TRUE(fresh.CreateBuffers());
        fresh.Render();
        EXPECT_EQ(ImageBytes(*fresh.Front()), scrolled) << "scroll " << scroll.x << "," << scroll.y;
    }
}

TEST_F(RenderTest, NudgedNodeStaysVisibleOnRepaints) {
    b_->nudge = {64, 32};  // 2 px right and 1 px down at zoom 100
    ceqn_draw draw(&editor_);
    ASSERT_TRUE(draw.CreateBuffers());
    draw.Render();
    const std::vector<uint8_t> first = ImageBytes(*draw.Front());
    const mypoint at = FirstInk(*draw.Front(), {10 + 14 + 2, 10 + 1, 10 + 26 + 2, 10 + 21});
    ASSERT_NE(at.x, -1) << "the nudged letter is drawn at its nudged place";
    for (int i = 0; i < 3; ++i) {
        draw.Render();
        EXPECT_EQ(ImageBytes(*draw.Front()), first) << "repaint " << i;
    }
    Invalidate(c_);
    draw.Render();
    EXPECT_EQ(ImageBytes(*draw.Front()), first);
    EXPECT_EQ(b_->box, (myrect{14, 0, 26, 20})) << "the walk puts the box back";
    EXPECT_EQ(b_->nudge, (mypoint{64, 32}));
}

TEST_F(RenderTest, BuffersAreWhiteKeepTheirCornerOnGrowthAndFailCleanly) {
    ceqn_draw draw(&editor_);
    EXPECT_FALSE(draw.IsReady());
    ASSERT_TRUE(draw.CreateBuffers());
    for (int32_t y = 0; y < 60; y += 7) {
        for (int32_t x = 0; x < 160; x += 7) {
            ASSERT_EQ(draw.Front()->Pixel(x, y), kCanvasWhite);
        }
    }
    draw.Render();
    const mypoint at = FirstInk(*draw.Front(), {10, 10, 22, 30});
    ASSERT_NE(at.x, -1);
    const CanvasColor ink = draw.Front()->Pixel(at.x, at.y);
    editor_.previousViewRect = editor_.viewRect;
    editor_.viewRect = {0, 0, 200, 90};
    ASSERT_TRUE(draw.CreateBuffers());
    EXPECT_EQ(draw.Front()->Width(), 200);
    EXPECT_EQ(draw.Front()->Pixel(at.x, at.y), ink);
    EXPECT_EQ(draw.Back()->Pixel(at.x, at.y), ink);
    EXPECT_EQ(draw.Front()->Pixel(199, 89), kCanvasWhite);
    EXPECT_EQ(draw.Front()->Pixel(170, 20), kCanvasWhite);

    // A size no image can have: no images, not ready, and nothing happens after.
    editor_.viewRect = {0, 0, 50000, 90};
    EXPECT_FALSE(draw.CreateBuffers());
    EXPECT_FALSE(draw.IsReady());
    EXPECT_EQ(draw.Front(), nullptr);
    draw.Render();
    RecordingCanvas window(100, 100);
    draw.PresentImage(&window);
    draw.BlitTo(&window, 0, 0);
    EXPECT_TRUE(window.Records().empty());
}

TEST_F(RenderTest, PresentPutsTheImageInsideAThreePixelMargin) {
    ceqn_draw draw(&editor_);
    ASSERT_TRUE(draw.CreateBuffers());
    draw.Render();
    CairoCanvas window;
    ASSERT_TRUE(window.Create(170, 70));
    window.FillRect({0, 0, 170, 70}, CanvasBrush::Solid(CanvasRgb(1, 2, 3)));
    draw.PresentImage(&window);
    EXPECT_EQ(window.Pixel(0, 0), kCanvasWhite);
    EXPECT_EQ(window.Pixel(2, 50), kCanvasWhite);
    EXPECT_EQ(window.Pixel(100, 2), kCanvasWhite);
    const mypoint at = FirstInk(*draw.Front(), {10, 10, 22, 30});
    ASSERT_NE(at.x, -1);
    EXPECT_EQ(window.Pixel(at.x + 3, at.y + 3), draw.Front()->Pixel(at.x, at.y));
    EXPECT_EQ(window.Pixel(165, 66), CanvasRgb(1, 2, 3)) << "outside the image and the strips";
    EXPECT_EQ(window.WindowOrigin(), (mypoint{0, 0}));
}

// Onto the window image the view shows, a presentation after an edit copies only what the renderings since the
// last one changed, and leaves the window as a whole presentation does: a changed letter, letters moved along,
// one taken out (its old ink must go), and two renderings presented at once.
struct PresentEdit {
    const char* label;
    void (*edit)(ceq* root, ceq* a, ceq* b, ceq* c, ceq* space, ceq* slot);
    // A second edit after a first rendering, both presented at once (null: one rendering).
    void (*then)(ceq* root, ceq* a, ceq* b, ceq* c, ceq* space, ceq* slot);
};

const PresentEdit kPresentEdits[] = {
    {"a changed letter", [](ceq*, ceq*, ceq* b, ceq*, ceq*, ceq*) { Invalidate(b); }, nullptr},
    {"letters moved right",
     [](ceq*, ceq*, ceq*, ceq* c, ceq*, ceq*) {
         c->box.Offset(6, 0);
         Invalidate(c);
     },
     nullptr},
    {"a letter taken out",
     [](ceq* root, ceq* a, ceq* b, ceq* c, ceq* space, ceq* slot) {
         a->next = b;
         b->next = space;
         space->previous = b;
         c->parent = nullptr;
         c->next = c->previous = nullptr;
         Invalidate(root);
         (void)slot;
     },
     nullptr},
    {"two renderings",
     [](ceq*, ceq* a, ceq*, ceq*, ceq*, ceq*) {
         a->box.Offset(0, 4);
         Invalidate(a);
     },
     [](ceq*, ceq*, ceq* b, ceq*, ceq*, ceq*) {
         b->box.Offset(0, -3);
         Invalidate(b);
     }},
};

class PresentTest : public RenderTest, public ::testing::WithParamInterface<size_t> {};

// Makes the images and a window image of 166 x 66 for them, renders and presents the equation on it.
bool ShowOnWindow(ceqn_draw& draw, CairoCanvas& window) {
    if (!draw.CreateBuffers() || !window.Create(166, 66)) {
        return false;
    }
    draw.SetWindowImage(&window);
    draw.Render();
    draw.PresentImage(&window);
    return true;
}

// Each rectangle is smaller than half the window.
bool EachAPart(const std::vector<myrect>& rects) {
    return std::all_of(rects.begin(), rects.end(),
                       [](const myrect& r) { return (r.right - r.left) * (r.bottom - r.top) < 166 * 66 / 2; });
}

// What a presentation onto the window image drew on it.
std::vector<myrect> Presented(ceqn_draw& draw, CairoCanvas& window) {
    const size_t from = draw.PinWindowLog();
    draw.PresentImage(&window);
    std::vector<myrect> out(draw.WindowLog().begin() + static_cast<std::ptrdiff_t>(from), draw.WindowLog().end());
    draw.UnpinWindowLog();
    return out;
}

TEST_P(PresentTest, OntoTheWindowOnlyWhatChangedIsCopied) {
    const PresentEdit& e = kPresentEdits[GetParam()];
    SCOPED_TRACE(e.label);
    ceqn_draw draw(&editor_);
    CairoCanvas window;
    ASSERT_TRUE(ShowOnWindow(draw, window));
    e.edit(root_, a_, b_, c_, space_, slot_);
    draw.Render();
    if (e.then != nullptr) {
        e.then(root_, a_, b_, c_, space_, slot_);
        draw.Render();
    }
    std::vector<myrect> copied = Presented(draw, window);
    CairoCanvas whole;
    ASSERT_TRUE(whole.Create(166, 66));
    draw.PresentImage(&whole);
    EXPECT_EQ(ImageBytes(window), ImageBytes(whole));
    ASSERT_FALSE(copied.empty());
    EXPECT_TRUE(EachAPart(copied));
    // Nothing changed since: nothing is copied.
    EXPECT_TRUE(Presented(draw, window).empty());
    if (c_->parent == nullptr) {
        ceq::DeleteTree(c_);
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, PresentTest, ::testing::Range<size_t>(0, std::size(kPresentEdits)));

// Whatever was drawn on the window image since the last presentation and not taken back (a caret left behind
// when its flags were cleared, marks in the margin) is covered by the next one, as a whole presentation does.
TEST_F(RenderTest, PresentingTakesAwayWhatWasDrawnOnTheWindow) {
    ceqn_draw draw(&editor_);
    CairoCanvas window;
    ASSERT_TRUE(ShowOnWindow(draw, window));
    const std::vector<uint8_t> presented = ImageBytes(window);
    window.FillRect({100, 40, 104, 60}, CanvasBrush::Solid(kCanvasBlack));
    window.FillRect({0, 20, 2, 30}, CanvasBrush::Solid(kCanvasBlack));
    const std::vector<myrect> copied = Presented(draw, window);
    EXPECT_EQ(ImageBytes(window), presented);
    ASSERT_FALSE(copied.empty());
    EXPECT_TRUE(EachAPart(copied));
}

TEST_F(RenderTest, FullWalkDrawsEverythingAtTheOrigin) {
    ceqn_draw draw(&editor_);
    RecordingCanvas rec(200, 100);
    draw.DrawBox(&rec, root_);
    EXPECT_EQ(draw.NodesDrawn(), 5u);
    EXPECT_EQ(rec.Of(CanvasRecord::Op::Char).size(), 3u);
    // The root's box is its own origin, so the children sit at twice the root's offset from the device origin.
    EXPECT_EQ(rec.Of(CanvasRecord::Op::Char)[0].v[0], 10 + 10 + 0 - a_->glyph.bearing);
    EXPECT_EQ(root_->box, (myrect{10, 10, 140, 40})) << "the walk puts every rectangle back";
    EXPECT_EQ(a_->box, (myrect{0, 0, 12, 20}));
}

}  // namespace
}  // namespace QX_TEST_FILE
