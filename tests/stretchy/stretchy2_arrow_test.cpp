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
#include "platform/canvas/recording_canvas.h"
#include "stretchy/arrow.h"
#include "stretchy/harpoon.h"

namespace QX_TEST_FILE {
namespace {

using Op = CanvasRecord::Op;
using Points = std::vector<int32_t>;

class ArrowTest : public ::testing::Test {
protected:
    void SetUp() override {
        eq_.zoom = 800;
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
            default: cvariable_right_harpoon_down::Stretch(&eq_, node_.get(), length); break;
        }
        return node_.get();
    }
    Points Outline(bool container, size_t row = 0, size_t rows = 1) {
        context_.SetDrawingForOle(container);
        dc_.Clear();
        ceqn::GetVariableHandler(node_->subtype)->Draw(&dc_, &context_, &eq_, node_.get());
        const auto polygons = dc_.Of(Op::Polygon);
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
    std::unique_ptr<ceq> node_{ceq::Create(ceq::kStretchy, 29, 0)};
};

TEST_F(ArrowTest, SizesFromTheHeadsAndLength) {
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
        EXPECT_EQ(Outline(true), c.outline) << c.subtype;
    }
}

TEST_F(ArrowTest, ScriptSizeArrowsAllScaleOnce) {
    parent_->size = 1;  // 50 %
    for (uint32_t subtype : {29u, 30u, 31u}) {
        EXPECT_EQ(Arrow(subtype, 100)->box.Height(), 10) << subtype;
    }
    EXPECT_EQ(Arrow(51, 100)->box.Height(), 5);
    EXPECT_EQ(Arrow(47, 100)->box.Height(), 19);
}

TEST_F(ArrowTest, HarpoonAndPairBoxes) {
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
    eq_.zoom = 100;
    EXPECT_EQ(Arrow(51, 100)->box.Height(), 1);
    EXPECT_EQ(Arrow(47, 100)->box.Height(), 4);
    EXPECT_EQ(Arrow(50, 100)->box.Height(), 4);
}

TEST_F(ArrowTest, HarpoonOutlines) {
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
    const Points factory = Outline(false);
    ceqn_glyph zeroScale(eq_.leftArrow);
    zeroScale.value = 0;
    ceqn_glyph fewPoints;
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
        Arrow(31, 100);
        EXPECT_EQ(node_->box, myrect(0, 0, 100, 19));
    }
}

TEST_F(ArrowTest, WrongNodesAndExtremesAreSafe) {
    node_->subtype = 30;
    node_->box.Set(0, 0, 3, 3);
    cvariable_leftarrow::Stretch(&eq_, node_.get(), 100);
    EXPECT_EQ(node_->box, myrect(0, 0, 3, 3));
    node_->parent = nullptr;
    cvariable_rightarrow::Stretch(&eq_, node_.get(), 100);
    EXPECT_EQ(node_->box, myrect(0, 0, 3, 3));
    node_->parent = parent_.get();
    eq_.zoom = 0;
    EXPECT_EQ(Arrow(29, 0)->box, myrect(0, 0, 1, 1));
    eq_.zoom = 800;
    eq_.leftArrow.width = 0xFFFFFFFFu;
    eq_.leftArrow.height = 0xFFFFFFFFu;
    EXPECT_EQ(Arrow(29, 5)->box, myrect(0, 0, 1041204193, 1041204193));  // 2^32 - 1 units x 96 / 396
    node_->box.Set(INT32_MAX - 10, 0, INT32_MAX, 19);
    Outline(false);
}

}  // namespace
}  // namespace QX_TEST_FILE
