// Frame outlines of the rounded, concave, bevelled, notched and stepped styles, and the background fill painted
// before the content, on the recording canvas at 20 pt and 100 %.
#include <gtest/gtest.h>

#include <vector>

#include "model/unit.h"
#include "stretchy/frame.h"
#include "stretchy_fixture.h"

namespace stretchy_test {
namespace QX_TEST_FILE {
namespace {

using Op = CanvasRecord::Op;
using Pts = std::vector<int32_t>;
constexpr CanvasColor kBlue = CanvasRgb(0, 0, 200);
constexpr CanvasColor kYellow = CanvasRgb(250, 240, 10);

class FrameDraw : public StretchyTest {
protected:
    void SetUp() override {
        StretchyTest::SetUp();
        *eq_.GetSizeUnit(0) = cunit(cunit::kPoint, 20.0f);
        AddColor(7, kBlue);
        AddColor(9, kYellow);
    }
    void AddColor(uint32_t id, CanvasColor rgb) {
        color_unit_t c{};
        c.id = id;
        c.rgb = rgb;
        c.model = color_unit_t::kModelRgb;
        ASSERT_TRUE(eq_.colors.Add(&c));
    }
    // A frame of the style in a template, its box (10, 10)-(56, 35): 46 x 25, line thickness t, colour 7.
    ceq* Frame(uint32_t style, int32_t t = 1) {
        ceq* holder = ceq::Create(ceq::kTemplate, 57, 0);
        ceq* node = cvariable_box::Create(style);
        ceq::SetChildren(holder, node);
        owned_.push_back(holder);
        node->box.Set(10, 10, 56, 35);
        node->param = static_cast<uint32_t>(t);
        node->color = 7;
        return node;
    }
    // Draws the frame and returns its records, checking that the canvas state is restored.
    std::vector<CanvasRecord> Draw(ceq* frame) {
        dc_.Clear();
        dc_.SelectPen(CanvasPen::Solid(CanvasRgb(1, 2, 3), 4));
        dc_.SelectBrush(CanvasBrush::Solid(CanvasRgb(4, 5, 6)));
        const CanvasState before(dc_);
        cvariable_box::instance.Draw(&dc_, &context_, &eq_, frame);
        EXPECT_EQ(CanvasState(dc_), before);
        return dc_.Records();
    }
};

// The outline of every shaped style runs on the inner rectangle (11, 11)-(55, 34) with a hollow brush and a pen of
// the frame's colour and thickness; the corners are 6 px (30 % of 20 pt).
TEST_F(FrameDraw, ShapedOutlinesRunOnTheInnerRectangle) {
    const CanvasPen pen = CanvasPen::Solid(kBlue, 1);
    struct Case {
        uint32_t style;
        Op op;
        Pts v;
    } cases[] = {
        {7, Op::Ellipse, {11, 11, 55, 34}},
        {8, Op::Ellipse, {11, 11, 55, 34}},
        {9, Op::RoundRect, {11, 11, 55, 34, 25, 25}},  // corners as high as the box
        {10, Op::RoundRect, {11, 11, 55, 34, 12, 12}},
        {12, Op::StrokePath, {17, 11, 49, 11, 55, 17, 55, 28, 49, 34, 17, 34, 11, 28, 11, 17, 17, 11}},
        {13, Op::StrokePath, {17, 11, 49, 11, 49, 17, 55, 17, 55, 28, 49, 28, 49, 34, 17, 34, 17, 28, 11, 28,
                              11, 17, 17, 17, 17, 11}},
        {14, Op::StrokePath, {17, 11, 49, 11, 49, 14, 52, 14, 52, 17, 55, 17, 55, 28, 52, 28, 52, 31, 49, 31,
                              49, 34, 17, 34, 17, 31, 14, 31, 14, 28, 11, 28, 11, 17, 14, 17, 14, 14, 17, 14,
                              17, 11}},
        {15, Op::StrokePath, {17, 11, 49, 11, 49, 14, 55, 14, 55, 11, 52, 11, 52, 17, 55, 17, 55, 28, 52, 28,
                              52, 34, 55, 34, 55, 31, 49, 31, 49, 34, 17, 34, 17, 31, 14, 31, 11, 31, 11, 34,
                              14, 34, 14, 28, 11, 28, 11, 17, 14, 17, 14, 11, 11, 11, 11, 14, 17, 14, 17, 11}},
        // The shapes of the exports on the inner rectangle (10.5, 10.5)-(55.5, 34.5), recorded truncated: the
        // triangle, the diamond and the hexagon about the centre.
        {16, Op::StrokePath, {33, 10, 55, 34, 10, 34}},
        {24, Op::StrokePath, {33, 10, 10, 22, 33, 34, 55, 22}},
        {30, Op::StrokePath, {43, 16, 43, 28, 33, 34, 22, 28, 22, 16, 33, 10}},
    };
    for (const Case& c : cases) {
        const auto records = Draw(Frame(c.style));
        ASSERT_EQ(records.size(), 1u) << c.style << "\n" << dc_.Dump();
        EXPECT_EQ(records[0].op, c.op) << c.style;
        EXPECT_EQ(records[0].v, c.v) << c.style << ": " << records[0].ToString();
        EXPECT_EQ(records[0].pen, pen) << c.style;
        if (c.op != Op::StrokePath) {
            EXPECT_TRUE(records[0].brush.hollow) << c.style;
        }
    }
}

// Style 11: from the left edge 6 above the lower left corner, up and clockwise round the frame; each corner is the
// concave quarter of an ellipse centred on it, swept counter-clockwise. The rectangle is moved by half the pen.
TEST_F(FrameDraw, ConcaveCornersAreFourArcs) {
    const auto records = Draw(Frame(11));
    ASSERT_EQ(records.size(), 1u) << dc_.Dump();
    EXPECT_EQ(records[0].op, Op::StrokePath);
    using P = CanvasPath::Op;
    EXPECT_EQ(records[0].pathOps, (std::vector<P>{P::MoveTo, P::ArcTo, P::ArcTo, P::ArcTo, P::ArcTo, P::Close}));
    EXPECT_EQ(records[0].v, (Pts{11, 29,                             //
                                 5, 5, 17, 17, 11, 17, 17, 11,       // upper left, centre (11, 11)
                                 50, 5, 62, 17, 50, 11, 56, 17,      // upper right, centre (56, 11)
                                 50, 29, 62, 41, 56, 29, 50, 35,     // lower right, centre (56, 35)
                                 5, 29, 17, 41, 17, 35, 11, 29}));  // lower left, centre (11, 35)
}

// Corner sizes are held to half the frame: in a box 20 high a huge "Corner Height" gives corner ellipses 20 high;
// a corner size below one point at the zoom counts as one point; a thicker pen moves the inner rectangle.
TEST_F(FrameDraw, CornerSizesAreHeldToTheFrame) {
    SetSpacing(138, cunit::kPoint, 300.0f);
    SetSpacing(137, cunit::kPoint, 0.0f);
    ceq* f = Frame(10, 3);
    f->box.Set(0, 0, 40, 20);
    auto records = Draw(f);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].v, (Pts{2, 2, 37, 17, 2, 20}));
    EXPECT_EQ(records[0].pen, CanvasPen::Solid(kBlue, 3));

    for (float extreme : {1e30f, -1e30f}) {
        SetSpacing(137, cunit::kPoint, extreme);
        SetSpacing(138, cunit::kPoint, extreme);
        for (uint32_t style = 9; style <= 15; ++style) {
            ceq* g = Frame(style, 2);
            g->box.Set(-2147483647, -5, 2147483647, 2147483647);
            EXPECT_EQ(Draw(g).size(), 1u) << style << " " << extreme;
        }
    }
}

// The background is painted inside the frame, moved by the template's place, in the background colour: the
// sides' rectangle, the ellipse with an outline, the rounded rectangle, or the filled shape of the outline. A
// thickness of 0 still fills; ids below 2, missing ids and styles above 36 paint nothing.
TEST_F(FrameDraw, BackgroundFillsTheInside) {
    const auto fill = [&](uint32_t style, uint32_t background, int32_t t) {
        ceq* f = Frame(style, t);
        f->box.Set(0, 0, 46, 25);
        f->background = background;
        f->parent->box.Set(100, 200, 146, 225);
        dc_.Clear();
        const CanvasState before(dc_);
        cvariable_box::DrawFill(&dc_, &context_, &eq_, f->parent, f);
        EXPECT_EQ(CanvasState(dc_), before);
        return dc_.Records();
    };
    auto r = fill(0, 9, 1);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].op, Op::FillRect);
    EXPECT_EQ(r[0].v, (Pts{101, 201, 145, 224}));
    EXPECT_EQ(r[0].brush, CanvasBrush::Solid(kYellow));

    r = fill(7, 9, 2);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].op, Op::Ellipse);
    EXPECT_EQ(r[0].v, (Pts{101, 201, 144, 223}));
    EXPECT_EQ(r[0].brush, CanvasBrush::Solid(kYellow));
    EXPECT_EQ(r[0].pen, CanvasPen::Solid(kYellow, 2));

    r = fill(10, 9, 1);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].op, Op::RoundRect);
    EXPECT_EQ(r[0].v, (Pts{101, 201, 145, 224, 12, 12}));

    r = fill(12, 9, 0);  // no outline, but the inside is painted
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].op, Op::FillPath);
    EXPECT_EQ(r[0].v, (Pts{106, 200, 140, 200, 146, 206, 146, 219, 140, 225, 106, 225, 100, 219, 100, 206, 106,
                           200}));
    EXPECT_EQ(r[0].brush, CanvasBrush::Solid(kYellow));

    r = fill(11, 9, 1);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].op, Op::FillPath);
    EXPECT_EQ(r[0].pathOps.size(), 6u);

    EXPECT_TRUE(fill(0, 1, 1).empty());
    EXPECT_TRUE(fill(0, 0, 1).empty());
    EXPECT_TRUE(fill(0, 44, 1).empty());  // not in the colour table
    EXPECT_TRUE(fill(37, 9, 1).empty());
    EXPECT_TRUE(fill(99, 9, 1).empty());

    // The shaped styles fill their outline's inside: the triangle of style 19 on the inset rectangle.
    r = fill(19, 9, 2);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].op, Op::FillPath);
    EXPECT_EQ(r[0].v, (Pts{101, 201, 145, 224, 101, 224})) << r[0].ToString();
    EXPECT_EQ(r[0].brush, CanvasBrush::Solid(kYellow));

    ceq* bar = Symbol(22);  // only a frame node is filled
    bar->background = 9;
    dc_.Clear();
    cvariable_box::DrawFill(&dc_, &context_, &eq_, bar->parent, bar);
    EXPECT_TRUE(dc_.Records().empty());
}

// The screen walk paints a framed box's background before it draws the content and the frame over it.
TEST_F(FrameDraw, TheScreenWalkFillsAFramedBoxBeforeItsFrame) {
    ceq* tmpl = ceq::Create(ceq::kTemplate, 57, 0);
    ceq* content = ceq::Create(ceq::kBox, 0, 0);
    ceq* frame = cvariable_box::Create(10);
    ceq::AppendSiblings(content, frame);
    ceq::SetChildren(tmpl, content);
    owned_.push_back(tmpl);
    tmpl->box.Set(0, 0, 46, 25);
    tmpl->ink = tmpl->box;
    content->box.Set(3, 5, 43, 20);
    frame->box.Set(0, 0, 46, 25);
    frame->ink = frame->box;
    frame->param = 1;
    frame->color = 7;
    frame->background = 9;
    const myrect origin(100, 200, 146, 225);
    context_.DrawTree(&dc_, tmpl, origin, origin, myrect(0, 0, 2000, 2000));
    const auto shapes = dc_.Of(Op::RoundRect);
    ASSERT_EQ(shapes.size(), 2u) << dc_.Dump();
    EXPECT_EQ(shapes[0].brush, CanvasBrush::Solid(kYellow));
    EXPECT_EQ(shapes[0].v, (Pts{101, 201, 145, 224, 12, 12}));
    EXPECT_TRUE(shapes[1].brush.hollow);
    EXPECT_EQ(shapes[1].pen, CanvasPen::Solid(kBlue, 1));
    EXPECT_EQ(shapes[1].v, (Pts{101, 201, 145, 224, 12, 12}));
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace stretchy_test
