// Frame sizing by style around a laid-out content box, with the built-in spacing at 20 pt and 100 %.
#include <gtest/gtest.h>

#include <memory>

#include "editing/ceqn_editor.h"
#include "elements/ceqn_draw.h"
#include "model/ceq.h"
#include "platform/canvas/recording_canvas.h"
#include "model/ceqn.h"
#include "model/info.h"
#include "model/unit.h"
#include "stretchy/frame.h"

namespace QX_TEST_FILE {
namespace {

// Fits a frame node around a content box, checks its size, baseline and line width by style, and
// reads the drawn sides back from a recording canvas. Fit does the common part: it makes a node of
// the requested style, restores the content and calls Stretch, which may move the content as well
// as size the node. The drawing test then overwrites the box and line width before it calls Draw.
class FrameFit : public ::testing::Test {
protected:
    void SetUp() override {
        *eq_.GetSizeUnit(0) = cunit(cunit::kPoint, 20.0f);
    }
    // Content 40 wide, ink 12 above and 4 below a baseline 20 below its top.
    ceq* Fit(uint32_t style) {
        // Destroys the node of the previous call, so a pointer returned by an earlier Fit must not
        // be used after this.
        node_.reset(cvariable_box::Create(style));
        node_->parent = parent_.get();
        content_->box.Set(0, 0, 40, 30);
        content_->ink.Set(0, 8, 40, 24);
        content_->baseline = 20;
        cvariable_box::Stretch(&eq_, node_.get(), content_.get());
        return node_.get();
    }

    ceqn_editor eq_{ceqn_editor::kBare};
    ceqn_draw context_{&eq_};
    RecordingCanvas dc_{400, 400};
    std::unique_ptr<ceq> parent_{ceq::Create(ceq::kTemplate, 0, 0)};
    std::unique_ptr<ceq> node_;
    std::unique_ptr<ceq> content_{ceq::Create(ceq::kBox, 0, 0)};
};

// The rectangle adds 3 px on both sides, 3 + 40 + 3 = 46. Its 25 px of height are 6 above the ink,
// 16 of ink and 3 below. The circle is 25 wide, so it starts at (40 - 25) / 2 = 7.5, rounded to 8.
TEST_F(FrameFit, RectangleAndCircle) {
    ceq* f = Fit(0);
    EXPECT_EQ(f->box, myrect(0, 0, 46, 25));
    EXPECT_EQ(f->baseline, 18);
    EXPECT_EQ(f->param, 1u);
    EXPECT_EQ(content_->box.left, 3);
    EXPECT_EQ(f->ink, f->box);

    f = Fit(7);  // a circle narrower than the content is centred on it
    EXPECT_EQ(f->box, myrect(8, 0, 33, 25));
    EXPECT_EQ(content_->box.left, 0);
}

TEST_F(FrameFit, ShapedStylesTakeTheirWidths) {
    const struct {
        uint32_t style;
        int32_t width;
    } cases[] = {{29, 24}, {30, 20}, {16, 29}, {99, 46}};
    for (const auto& c : cases) {
        EXPECT_EQ(Fit(c.style)->box.Width(), c.width) << c.style;
        EXPECT_EQ(node_->box.Height(), 25) << c.style;
    }
}

TEST_F(FrameFit, PolygonExtent) {
    // Width of a regular polygon from radius, start angle and number of corners: 20 x sin 72° =
    // 19.02 here, and 20 x cos 30° = 17.32 for the hexagon.
    EXPECT_EQ(cvariable_box::PolygonExtent(10, -1.5707963267949, 5), 19);
    EXPECT_EQ(cvariable_box::PolygonExtent(10, 1.5707963267949, 6), 17);
    EXPECT_EQ(cvariable_box::PolygonExtent(10, 0.0, 0), 0);
    EXPECT_EQ(cvariable_box::PolygonExtent(INT32_MAX, 0.0, 4), INT32_MAX);
}

TEST_F(FrameFit, ExtremeSpacingSaturates) {
    for (float v : {1e30f, -1e30f}) {
        // Earlier spacings stay extreme while later ones are set, so the second round also mixes
        // signs.
        for (uint32_t index : {41u, 43u, 45u}) {
            *eq_.GetSpacing(index) = cunit(cunit::kPoint, v);
            for (uint32_t style : {0u, 7u, 9u, 29u, 30u, 35u}) {
                Fit(style);
                EXPECT_GE(node_->box.Width(), 0) << v << " " << index << " " << style;
            }
        }
    }
}

using Op = CanvasRecord::Op;

TEST_F(FrameFit, DrawsSidesMarkerOrNothing) {
    ceq* f = Fit(0);
    f->param = 2;
    f->box.Set(10, 10, 56, 35);
    cvariable_box::instance.Draw(&dc_, &context_, &eq_, f);
    const auto fills = dc_.Of(Op::FillPath);
    ASSERT_EQ(fills.size(), 4u);
    // A stroke of 2 lies inside the box: x 10 to 12 here, y 33 to 35 at the bottom.
    EXPECT_EQ(fills[0].v, std::vector<int32_t>({10, 10, 12, 10, 12, 35, 10, 35}));  // left
    EXPECT_EQ(fills[3].v, std::vector<int32_t>({10, 33, 56, 33, 56, 35, 10, 35}));  // bottom

    dc_.Clear();
    f->param = 0;  // reserved, not drawn
    cvariable_box::instance.Draw(&dc_, &context_, &eq_, f);
    EXPECT_TRUE(dc_.Records().empty());

    f = Fit(99);
    f->param = 1;
    f->box.Set(0, 0, 20, 10);
    dc_.Clear();
    const CanvasPen pen = dc_.Pen();
    cvariable_box::instance.Draw(&dc_, &context_, &eq_, f);
    const auto lines = dc_.Of(Op::Line);
    ASSERT_EQ(lines.size(), 5u);
    // A diagonal across the 20 x 10 box, between the pixels (0, 9) and (19, 0), drawn in red.
    EXPECT_EQ(lines[4].v, std::vector<int32_t>({0, 9, 19, 0}));
    EXPECT_EQ(lines[4].pen.color, CanvasRgb(255, 0, 0));
    EXPECT_EQ(dc_.Pen(), pen);
    EXPECT_EQ(static_cast<cinfo_boxstyle*>(f->info)->style, 99u);
}

}  // namespace
}  // namespace QX_TEST_FILE
