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
            default: cvariable_leftrightarrow::Stretch(&eq_, node_.get(), length); break;
        }
        return node_.get();
    }
    Points Outline(bool container) {
        context_.SetDrawingForOle(container);
        dc_.Clear();
        ceqn::GetVariableHandler(node_->subtype)->Draw(&dc_, &context_, &eq_, node_.get());
        const auto polygons = dc_.Of(Op::Polygon);
        EXPECT_EQ(polygons.size(), 1u);
        if (polygons.empty()) {
            return {};
        }
        EXPECT_EQ(polygons[0].pen.width, container ? 1 : 0);
        return polygons[0].v;
    }

    ceqn_editor eq_;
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
