// Stretchy arrows sized from the arrowhead records and drawn as one outline, on a recording canvas. The factory
// heads at 12 pt and zoom 800 scale glyph units by 96 / (33 x 12).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "editing/ceqn_editor.h"
#include "elements/ceqn_draw.h"
#include "model/ceq.h"
#include "model/glyph.h"
#include "model/info.h"
#include "platform/canvas/recording_canvas.h"
#include "stretchy/arrow.h"
#include "stretchy/harpoon.h"

namespace QX_TEST_FILE {
namespace {

using Op = CanvasRecord::Op;
using Points = std::vector<int32_t>;

// Checks the boxes and outlines of arrows, harpoons and their pairs, also with damaged head
// records and extreme values. Arrow gives the one shared node a subtype and fits it through the
// matching class; Outline then draws that node through the handler found by its subtype and
// returns the points of one polygon. The node keeps its state between calls, so Outline shows
// whatever was fitted or set by hand last. The expected points rest on a factory head 29 px long
// and 19 px high.
class ArrowTest : public ::testing::Test {
protected:
    void SetUp() override {
        eq_.zoom = 800;
        // Only the pointer to the parent is set. The parent does not list the node as a child, so
        // the two unique_ptrs can free them separately.
        node_->parent = parent_.get();
    }
    ceq* Arrow(uint32_t subtype, uint32_t length) {
        node_->subtype = subtype;
        switch (subtype) {
            case 29: cvariable_leftarrow::Stretch(&eq_, node_.get(), length); break;
            case 30: cvariable_rightarrow::Stretch(&eq_, node_.get(), length); break;
            case 31: cvariable_leftrightarrow::Stretch(&eq_, node_.get(), length); break;
            case 45: cvariable_sright_lleft_arrows::Stretch(&eq_, node_.get(), length); break;
            case 46: cvariable_lright_sleft_arrows::Stretch(&eq_, node_.get(), length); break;
            case 47: cvariable_lright_lleft_arrows::Stretch(&eq_, node_.get(), length); break;
            case 48: cvariable_sright_lleft_harpoons::Stretch(&eq_, node_.get(), length); break;
            case 49: cvariable_lright_sleft_harpoons::Stretch(&eq_, node_.get(), length); break;
            case 50: cvariable_lright_lleft_harpoons::Stretch(&eq_, node_.get(), length); break;
            case 51: cvariable_left_harpoon_up::Stretch(&eq_, node_.get(), length); break;
            case 52: cvariable_left_harpoon_down::Stretch(&eq_, node_.get(), length); break;
            case 53: cvariable_right_harpoon_up::Stretch(&eq_, node_.get(), length); break;
            // Subtype 54 ends here. The vertical arrows 26 to 28 have no case, because their
            // Stretch takes a content node and not a length.
            default: cvariable_right_harpoon_down::Stretch(&eq_, node_.get(), length); break;
        }
        return node_.get();
    }
    Points Outline(bool container, size_t row = 0, size_t rows = 1) {
        context_.SetDrawingForOle(container);
        dc_.Clear();
        ceqn::GetVariableHandler(node_->subtype)->Draw(&dc_, &context_, &eq_, node_.get());
        const auto polygons = dc_.Of(Op::Polygon);
        // An ASSERT cannot be used in a function that returns a value, so a wrong count is only
        // reported here, and the next check keeps the index within the list.
        EXPECT_EQ(polygons.size(), rows);
        if (polygons.size() <= row) {
            return {};
        }
        EXPECT_EQ(polygons[row].pen.width, container ? 1 : 0);
        return polygons[row].v;
    }

    ceqn_editor eq_{ceqn_editor::kBare};
    ceqn_draw context_{&eq_};
    RecordingCanvas dc_{400, 400};
    std::unique_ptr<ceq> parent_{ceq::Create(ceq::kTemplate, 0, 0)};
    // Declared after parent_ and so destroyed before it; the node does not outlive the parent it
    // points to.
    std::unique_ptr<ceq> node_{ceq::Create(ceq::kStretchy, 29, 0)};
};

TEST_F(ArrowTest, SizesFromTheHeadsAndLength) {
    // A length greater than the heads becomes the width as it is. A shorter one grows to fit them:
    // 29 for one head, 29 + 29 = 58 for two.
    const struct {
        uint32_t subtype;
        uint32_t length;
        int32_t width;
    } cases[] = {
        {29, 100, 100}, {30, 100, 100}, {31, 100, 100},
        {31, 10, 58},  // both heads' peak distances
        {29, 0, 29},   {30, 0, 29},
        {29, 0xFFFFFFFFu, 29},  // a length beyond the signed range is no length
    };
    for (const auto& c : cases) {
        ceq* n = Arrow(c.subtype, c.length);
        EXPECT_EQ(n->box, myrect(0, 0, c.width, 19)) << c.subtype << " " << c.length;
        EXPECT_EQ(n->baseline, 10);
        EXPECT_EQ(n->ink, n->box);
    }
}

TEST_F(ArrowTest, OutlinesInBothForms) {
    // The shaft lies between y 9 and 11 and starts in the notch of the head at x 19. The right
    // arrow mirrors the left one, x becoming 100 - x, so 19 turns into 81 and 29 into 71. With two
    // heads the shaft runs from notch to notch, 19 to 81.
    const struct {
        uint32_t subtype;
        Points outline;
    } cases[] = {
        {29, {19, 11, 29, 19, 0, 10, 29, 0, 19, 9, 100, 9, 100, 11, 19, 11}},
        {30, {81, 9, 71, 0, 100, 10, 71, 19, 81, 11, 0, 11, 0, 9, 81, 9}},
        {31, {19, 11, 29, 19, 0, 10, 29, 0, 19, 9, 81, 9, 71, 0, 100, 10, 71, 19, 81, 11, 19, 11}},
    };
    for (const auto& c : cases) {
        Arrow(c.subtype, 100);
        EXPECT_EQ(Outline(false), c.outline) << c.subtype;
        // Both forms have the same points; they differ in the pen width, which Outline checks.
        EXPECT_EQ(Outline(true), c.outline) << c.subtype;
    }
}

// The up, down and up-down arrows are the left, right and left-right arrows turned over the diagonal: in a box 19
// wide and 100 tall, each point (x, y) of the twin's outline in the box 100 wide and 19 tall becomes (y, x), in
// both forms, so that the up arrow's tip is at the top and the down arrow's at the bottom.
TEST_F(ArrowTest, VerticalArrowsAreTheirTwinsTurned) {
    for (uint32_t subtype : {26u, 27u, 28u}) {
        SCOPED_TRACE(subtype);
        // The twins of 26, 27 and 28 are 29, 30 and 31, in that order.
        Arrow(subtype + 3, 100);
        Points twin[2] = {Outline(false), Outline(true)};
        node_->subtype = subtype;
        // This is the twin's fitted box with its sides exchanged.
        node_->box.Set(0, 0, 19, 100);
        for (const bool container : {false, true}) {
            Points turned = twin[container ? 1 : 0];
            for (size_t i = 0; i + 1 < turned.size(); i += 2) {
                std::swap(turned[i], turned[i + 1]);
            }
            EXPECT_EQ(Outline(container), turned) << (container ? "container" : "screen");
        }
    }
    // The tips: the up arrow's at the top middle, the down arrow's at the bottom middle.
    node_->subtype = 26;
    const Points up = Outline(false);
    // The tip is the third point of either twin: (0, 10) in the left arrow turns into (10, 0)
    // here, and (100, 10) in the right arrow into (10, 100) below.
    EXPECT_EQ((Points{up[4], up[5]}), (Points{10, 0}));
    node_->subtype = 27;
    const Points down = Outline(false);
    EXPECT_EQ((Points{down[4], down[5]}), (Points{10, 100}));
}

// In a fence, a vertical arrow is as wide as its twin is high and at least as long as its heads; a mode the fence
// fitting does not know leaves its height as it stands.
TEST_F(ArrowTest, VerticalArrowsFitAFenceContent) {
    auto* align = new cinfo_align();
    align->mode = 0;
    parent_->info = align;
    std::unique_ptr<ceq> content{ceq::Create(ceq::kBox, 0, 0)};
    // One height is below the 29 px of a single head, one is just above the 58 px of two, and one
    // is far longer.
    for (const int32_t height : {4, 60, 400}) {
        content->box.Set(0, 0, 30, height);
        content->ink = content->box;
        content->baseline = height * 3 / 4;
        for (uint32_t subtype : {26u, 27u, 28u}) {
            SCOPED_TRACE(testing::Message() << subtype << " around " << height);
            // The twin is the same node that is fitted again below, so its measures are copied
            // first. Length 0 yields the least size, 29 px for one head and 58 for two.
            const ceq* twin = Arrow(subtype + 3, 0);
            const int32_t across = twin->box.Height();
            const int32_t least = twin->box.Width();
            node_->subtype = subtype;
            switch (subtype) {
                case 26: cvariable_uparrow::Stretch(&eq_, node_.get(), content.get()); break;
                case 27: cvariable_downarrow::Stretch(&eq_, node_.get(), content.get()); break;
                default: cvariable_updownarrow::Stretch(&eq_, node_.get(), content.get()); break;
            }
            EXPECT_EQ(node_->box.Width(), across);
            // Around a content 4 px high the heads decide, and the arrow still has its 29 or 58
            // px.
            EXPECT_GE(node_->box.Height(), least);
            EXPECT_GE(node_->box.Height(), std::min(height, 400));
            EXPECT_EQ(node_->ink, node_->box);
        }
    }
    // Without a content, a template or of another kind, nothing changes.
    node_->subtype = 26;
    // Fitted arrows start at 0, 0, so any write to this box would show.
    node_->box.Set(1, 2, 3, 4);
    cvariable_uparrow::Stretch(&eq_, node_.get(), nullptr);
    cvariable_uparrow::Stretch(nullptr, node_.get(), content.get());
    node_->subtype = 29;
    cvariable_uparrow::Stretch(&eq_, node_.get(), content.get());
    EXPECT_EQ(node_->box, myrect(1, 2, 3, 4));
    // The record is taken off the parent before it is deleted, so that parent_ is not left with a
    // pointer to freed memory.
    parent_->info = nullptr;
    delete align;
}

TEST_F(ArrowTest, ScriptSizeArrowsAllScaleOnce) {
    // The size is set on the parent alone, and the heights still halve: 19 px to 10, a harpoon's
    // 10 to 5, a pair's 38 to 19. Scaling twice would leave only about 5 of the 19.
    parent_->size = 1;  // 50 %
    for (uint32_t subtype : {29u, 30u, 31u}) {
        EXPECT_EQ(Arrow(subtype, 100)->box.Height(), 10) << subtype;
    }
    EXPECT_EQ(Arrow(51, 100)->box.Height(), 5);
    EXPECT_EQ(Arrow(47, 100)->box.Height(), 19);
}

TEST_F(ArrowTest, HarpoonAndPairBoxes) {
    // A harpoon is 10 px high. Two arrow rows of 19 make 38, while two harpoon rows make 10 + 9 +
    // 10 = 29, with the lower one also starting at y 19. Rows lie above each other, so a pair
    // needs the width of one head only, and length 3 grows to 29. The baseline is half the height
    // rounded down, as in 29 / 2 = 14.
    const struct {
        uint32_t subtype;
        uint32_t length;
        myrect box;
        int32_t baseline;
    } cases[] = {
        {51, 100, {0, 0, 100, 10}, 5}, {52, 100, {0, 0, 100, 10}, 5}, {53, 100, {0, 0, 100, 10}, 5},
        {54, 100, {0, 0, 100, 10}, 5}, {45, 100, {0, 0, 100, 38}, 19}, {47, 100, {0, 0, 100, 38}, 19},
        {50, 100, {0, 0, 100, 29}, 14}, {47, 3, {0, 0, 29, 38}, 19},    {49, 3, {0, 0, 29, 29}, 14},
        {51, 0, {0, 0, 29, 10}, 5},
    };
    for (const auto& c : cases) {
        ceq* n = Arrow(c.subtype, c.length);
        EXPECT_EQ(n->box, c.box) << c.subtype << " " << c.length;
        EXPECT_EQ(n->baseline, c.baseline) << c.subtype;
    }
    // At an eighth of the zoom the harpoon's 10 px shrink to 1, and both kinds of pair end at 4.
    eq_.zoom = 100;
    EXPECT_EQ(Arrow(51, 100)->box.Height(), 1);
    EXPECT_EQ(Arrow(47, 100)->box.Height(), 4);
    EXPECT_EQ(Arrow(50, 100)->box.Height(), 4);
}

TEST_F(ArrowTest, HarpoonOutlines) {
    // The shaft is 2 px thick and lies along the edge away from the barb: y 8 to 10 below an upper
    // barb, 0 to 2 above a lower one. Both forms agree except for 52, whose container points all
    // lie 1 px lower, for example (0, 1) for (0, 0).
    const struct {
        uint32_t subtype;
        Points screen;
        Points container;
    } cases[] = {
        {51, {0, 10, 29, 0, 19, 8, 100, 8, 100, 10, 0, 10}, {0, 10, 29, 0, 19, 8, 100, 8, 100, 10, 0, 10}},
        {52, {19, 2, 29, 10, 0, 0, 100, 0, 100, 2}, {19, 3, 29, 11, 0, 1, 100, 1, 100, 3}},
        {53, {81, 8, 71, 0, 100, 10, 0, 10, 0, 8}, {81, 8, 71, 0, 100, 10, 0, 10, 0, 8}},
        {54, {100, 0, 71, 10, 81, 2, 0, 2, 0, 0}, {100, 0, 71, 10, 81, 2, 0, 2, 0, 0}},
    };
    for (const auto& c : cases) {
        Arrow(c.subtype, 100);
        EXPECT_EQ(Outline(false), c.screen) << c.subtype;
        EXPECT_EQ(Outline(true), c.container) << c.subtype;
    }
}

TEST_F(ArrowTest, PairOutlinesWithShortRows) {
    // Long rows span 0 to 100. A short upper row has its tip at 100 - 29 = 71 and its tail at 44;
    // a short lower row is the mirror image, with the tip at 29 and the tail at 56. That is 27 px
    // from tip to tail, less than the head's 29, so the barb at x 42 reaches back past the tail at
    // 44.
    const struct {
        uint32_t subtype;
        Points upper;
        Points lower;
    } cases[] = {
        {47, {81, 8, 71, 0, 100, 10, 71, 19, 81, 10, 0, 10, 0, 8},
         {19, 30, 29, 38, 0, 29, 29, 19, 19, 28, 100, 28, 100, 30}},
        {45, {52, 8, 42, 0, 71, 10, 42, 19, 52, 10, 44, 10, 44, 8},
         {19, 30, 29, 38, 0, 29, 29, 19, 19, 28, 100, 28, 100, 30}},
        {46, {81, 8, 71, 0, 100, 10, 71, 19, 81, 10, 0, 10, 0, 8},
         {48, 30, 58, 38, 29, 29, 58, 19, 48, 28, 56, 28, 56, 30}},
        {50, {100, 10, 0, 10, 0, 8, 81, 8, 71, 0}, {19, 21, 29, 29, 0, 19, 100, 19, 100, 21}},
        {48, {71, 10, 44, 10, 44, 8, 52, 8, 42, 0}, {19, 21, 29, 29, 0, 19, 100, 19, 100, 21}},
        {49, {100, 10, 0, 10, 0, 8, 81, 8, 71, 0}, {48, 21, 58, 29, 29, 19, 56, 19, 56, 21}},
    };
    for (const auto& c : cases) {
        Arrow(c.subtype, 100);
        for (bool container : {false, true}) {
            EXPECT_EQ(Outline(container, 0, 2), c.upper) << c.subtype << " " << container;
            EXPECT_EQ(Outline(container, 1, 2), c.lower) << c.subtype << " " << container;
        }
    }
}

TEST_F(ArrowTest, UnusableHeadRecordsFallBackToTheFactoryHead) {
    Arrow(29, 100);
    // Taken while the head record is still intact, as the reference for the damaged ones.
    const Points factory = Outline(false);
    // Glyph units are divided by this scale, so a record with 0 cannot be used even though its
    // points are intact.
    ceqn_glyph zeroScale(eq_.leftArrow);
    zeroScale.value = 0;
    ceqn_glyph fewPoints;
    // The measures are filled in first and the points then replaced by three, with a count that
    // agrees, so that having too few points is all that is wrong.
    fewPoints.SetLeftArrow(80, 120, 80, 14, 33);
    fewPoints.points.RemoveAll();
    for (int i = 0; i < 3; ++i) {
        fewPoints.points.Append(new mypoint(1, 1));
    }
    fewPoints.count = 3;
    ceqn_glyph countTooLarge(eq_.leftArrow);
    countTooLarge.count = 7;
    for (const ceqn_glyph* head : {&zeroScale, &fewPoints, &countTooLarge}) {
        eq_.leftArrow = *head;
        Arrow(29, 100);
        EXPECT_EQ(node_->box, myrect(0, 0, 100, 19));
        EXPECT_EQ(Outline(false), factory);
        // The left-right arrow combines the damaged left record with the untouched right one, and
        // must come out at the usual size as well.
        Arrow(31, 100);
        EXPECT_EQ(node_->box, myrect(0, 0, 100, 19));
    }
}

TEST_F(ArrowTest, WrongNodesAndExtremesAreSafe) {
    node_->subtype = 30;
    node_->box.Set(0, 0, 3, 3);
    // The node is a right arrow, so the left arrow's class must leave its box alone.
    cvariable_leftarrow::Stretch(&eq_, node_.get(), 100);
    EXPECT_EQ(node_->box, myrect(0, 0, 3, 3));
    // The class now matches the node, which leaves the missing parent as the only reason to change
    // nothing.
    node_->parent = nullptr;
    cvariable_rightarrow::Stretch(&eq_, node_.get(), 100);
    EXPECT_EQ(node_->box, myrect(0, 0, 3, 3));
    node_->parent = parent_.get();
    eq_.zoom = 0;
    // At zoom 0 every length is 0, and the box is still kept at 1 x 1.
    EXPECT_EQ(Arrow(29, 0)->box, myrect(0, 0, 1, 1));
    eq_.zoom = 800;
    eq_.leftArrow.width = 0xFFFFFFFFu;
    eq_.leftArrow.height = 0xFFFFFFFFu;
    EXPECT_EQ(Arrow(29, 5)->box, myrect(0, 0, 1041204193, 1041204193));  // 2^32 - 1 units x 96 / 396
    node_->box.Set(INT32_MAX - 10, 0, INT32_MAX, 19);
    // The box is 10 px wide at the very end of the int range, while the head is more than a
    // billion px long. The points are not compared; drawing only has to finish with one polygon.
    Outline(false);
}

}  // namespace
}  // namespace QX_TEST_FILE
