// Frame sizing by style around a laid-out content box, with the built-in spacing at 20 pt and 100 %.
#include <gtest/gtest.h>

#include <memory>

#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/info.h"
#include "model/unit.h"
#include "stretchy/frame.h"

namespace {

class FrameFit : public ::testing::Test {
protected:
    void SetUp() override {
        *eq_.GetSizeUnit(0) = cunit(cunit::kPoint, 20.0f);
    }
    // Content 40 wide, ink 12 above and 4 below a baseline 20 below its top.
    ceq* Fit(uint32_t style) {
        node_.reset(cvariable_box::Create(style));
        node_->parent = parent_.get();
        content_->box.Set(0, 0, 40, 30);
        content_->ink.Set(0, 8, 40, 24);
        content_->baseline = 20;
        cvariable_box::Stretch(&eq_, node_.get(), content_.get());
        return node_.get();
    }

    ceqn eq_;
    std::unique_ptr<ceq> parent_{ceq::Create(ceq::kTemplate, 0, 0)};
    std::unique_ptr<ceq> node_;
    std::unique_ptr<ceq> content_{ceq::Create(ceq::kBox, 0, 0)};
};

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
    EXPECT_EQ(cvariable_box::PolygonExtent(10, -1.5707963267949, 5), 19);
    EXPECT_EQ(cvariable_box::PolygonExtent(10, 1.5707963267949, 6), 17);
    EXPECT_EQ(cvariable_box::PolygonExtent(10, 0.0, 0), 0);
    EXPECT_EQ(cvariable_box::PolygonExtent(INT32_MAX, 0.0, 4), INT32_MAX);
}

TEST_F(FrameFit, ExtremeSpacingSaturates) {
    for (float v : {1e30f, -1e30f}) {
        for (uint32_t index : {41u, 43u, 45u}) {
            *eq_.GetSpacing(index) = cunit(cunit::kPoint, v);
            for (uint32_t style : {0u, 7u, 9u, 29u, 30u, 35u}) {
                Fit(style);
                EXPECT_GE(node_->box.Width(), 0) << v << " " << index << " " << style;
            }
        }
    }
}

}  // namespace
