// Rules, strokes, radical and division signs: fitting numbers and the exact drawing on a recording canvas.
#include <climits>

#include "stretchy/division.h"
#include "stretchy/horizontal.h"
#include "stretchy/radical.h"
#include "stretchy/stretch_draw.h"
#include "stretchy/stroke.h"
#include "stretchy_fixture.h"

namespace stretchy_test {
namespace QX_TEST_FILE {
namespace {

using Op = CanvasRecord::Op;

// Checks to the pixel how horizontal rules, slashes, crosses, radicals and division signs are
// fitted and drawn. Stretch writes box, ink, baseline and, as param, the line thickness into a
// node; the Draw functions take their geometry from box and param, so some tests move or set these
// by hand between the two steps. The recording canvas keeps the calls in order, and shapes are
// compared as flat lists of x, y pairs. A last drawing argument of true selects the container
// form, where pen lines replace filled shapes.
std::vector<int32_t> Pts(std::initializer_list<int32_t> v) { return v; }

// The corner points of a filled path as integers.
std::vector<int32_t> PathPoints(const CanvasRecord& r) { return r.v; }

// The height is the rules plus the gaps between them, and a gap is one point at the current zoom:
// two rules of 2 px at zoom 100 give 2 + 1 + 2 = 5, two of 3 px at zoom 300 give 3 + 3 + 3 = 9,
// and three of 2 px at zoom 100 give 6 + 2 = 8. The baseline is the last pixel row of single and
// double rules, but the middle of the triple one, 8 / 2 = 4.
TEST_F(StretchyTest, RulesTakeTheirHeightAndBaselineFromThicknessAndZoom) {
    const struct {
        uint32_t subtype;
        uint32_t zoom;
        int32_t width;
        int32_t t;
        myrect box;
        int32_t baseline;
    } cases[] = {
        {23, 100, 120, 3, {0, 0, 120, 3}, 2},
        {25, 100, 50, 2, {0, 0, 50, 5}, 4},
        {58, 100, 50, 2, {0, 0, 50, 8}, 4},
        {25, 300, 50, 3, {0, 0, 50, 9}, 8},
        {59, 100, 120, 3, {0, 0, 120, 3}, 2},   // the invisible rule reserves a single rule's space
        {23, 100, -5, 2, {0, 0, 0, 2}, 1},      // a negative width is no width
    };
    for (const auto& c : cases) {
        eq_.zoom = c.zoom;
        ceq* n = Symbol(c.subtype);
        switch (c.subtype) {
            case 23: cvariable_horizontal_line::Stretch(&eq_, n, c.width, c.t); break;
            case 25: cvariable_horizontal_double_line::Stretch(&eq_, n, c.width, c.t); break;
            case 58: cvariable_horizontal_triple_line::Stretch(&eq_, n, c.width, c.t); break;
            // Subtype 59 ends here, the one number in the table without a case of its own.
            default: cvariable_horizontal_transparent_line::Stretch(&eq_, n, c.width, c.t); break;
        }
        EXPECT_EQ(n->box, c.box) << c.subtype << " at " << c.zoom;
        EXPECT_EQ(n->ink, c.box);
        EXPECT_EQ(n->baseline, c.baseline) << c.subtype;
        // DrawRule is handed no thickness, so the fitted value has to stay in the node.
        EXPECT_EQ(n->param, static_cast<uint32_t>(c.t));
    }
    // Another class's node is left alone.
    ceq* other = Symbol(25);
    cvariable_horizontal_line::Stretch(&eq_, other, 100, 3);
    EXPECT_EQ(other->box, myrect());
    // Without an equation the call has to return quietly; nothing is compared, so only a crash
    // would show.
    cvariable_horizontal_line::Stretch(nullptr, other, 100, 3);
}

TEST_F(StretchyTest, RulesDrawFilledOnScreenAndAsLinesForAContainer) {
    ceq* triple = Symbol(58);
    cvariable_horizontal_triple_line::Stretch(&eq_, triple, 50, 2);
    // Only the box moves and the ink stays at the origin, so the points below prove that drawing
    // starts from the box.
    triple->box.Offset(10, 100);
    // Drawing selects pens and brushes of its own and has to put the earlier ones back, which this
    // snapshot verifies.
    const CanvasState before(dc_);
    stretchy::DrawRule(dc_, eq_, triple, false);
    EXPECT_EQ(CanvasState(dc_), before);
    auto fills = dc_.Of(Op::FillPath);
    ASSERT_EQ(fills.size(), 3u) << dc_.Dump();
    // Corners run clockwise from the top left: x from 10 to 10 + 50, y from 100 to 100 + 2.
    EXPECT_EQ(PathPoints(fills[0]), Pts({10, 100, 60, 100, 60, 102, 10, 102}));
    EXPECT_EQ(PathPoints(fills[1]), Pts({10, 103, 60, 103, 60, 105, 10, 105}));  // one point below the top rule
    // The tops are thickness plus gap apart, 2 + 1 = 3, so the third rule ends at 108, exactly the
    // bottom of the moved box.
    EXPECT_EQ(PathPoints(fills[2]), Pts({10, 106, 60, 106, 60, 108, 10, 108}));
    EXPECT_TRUE(dc_.Of(Op::Line).empty());

    dc_.Clear();
    ceq* single = Symbol(23);
    cvariable_horizontal_line::Stretch(&eq_, single, 120, 3);
    stretchy::DrawRule(dc_, eq_, single, true);
    auto lines = dc_.Of(Op::Line);
    ASSERT_EQ(lines.size(), 1u) << dc_.Dump();
    // The container line follows the top edge of the box, y = 0, and not the middle of the 3 px;
    // the thickness is carried by the pen alone.
    EXPECT_EQ(lines[0].v, Pts({0, 0, 120, 0}));
    EXPECT_EQ(lines[0].pen.width, 3);
    EXPECT_TRUE(dc_.Of(Op::FillPath).empty());

    dc_.Clear();
    ceq* invisible = Symbol(59);
    cvariable_horizontal_transparent_line::Stretch(&eq_, invisible, 120, 3);
    // Neither form may leave a record, since this rule only takes up room.
    stretchy::DrawRule(dc_, eq_, invisible, false);
    stretchy::DrawRule(dc_, eq_, invisible, true);
    EXPECT_TRUE(dc_.Records().empty());

    // A rule never fitted draws one pixel thick and no wider than its box.
    ceq* fresh = Symbol(23);
    stretchy::DrawRule(dc_, eq_, fresh, false);
    ASSERT_EQ(dc_.Of(Op::FillPath).size(), 1u);
    EXPECT_EQ(dc_.Of(Op::FillPath)[0].v, Pts({0, 0, 0, 0, 0, 1, 0, 1}));
}

TEST_F(StretchyTest, StrokesAreFilledParallelogramsOrContainerLines) {
    color_unit_t red{};
    red.id = 7;
    red.rgb = CanvasRgb(200, 0, 0);
    red.model = color_unit_t::kModelRgb;
    // The node names its colour by id, so the entry must be in the equation's table before
    // drawing; id 7 then supplies the 200, 0, 0 of pen and brush.
    ASSERT_TRUE(eq_.colors.Add(&red));
    ceq* slash = Symbol(21);
    slash->box.Set(10, 20, 40, 80);
    slash->param = 3;
    slash->color = 7;
    // A pen unlike the one the stroke needs, so that a failure to restore it shows in the state
    // comparison.
    dc_.SelectPen(CanvasPen::Solid(CanvasRgb(1, 2, 3), 5));
    const CanvasState before(dc_);
    stretchy::DrawSlash(dc_, eq_, slash, false);
    EXPECT_EQ(CanvasState(dc_), before);
    auto polys = dc_.Of(Op::Polygon);
    ASSERT_EQ(polys.size(), 1u) << dc_.Dump();
    // Thickness is measured along x: the top edge runs from 40 - 3 = 37 to 40, the bottom edge
    // from 10 to 10 + 3 = 13.
    EXPECT_EQ(polys[0].v, Pts({37, 20, 40, 20, 13, 80, 10, 80}));
    // The outline pen has the colour of the fill and width 0 instead of 3, because the thickness
    // is already in the corner points.
    EXPECT_EQ(polys[0].pen, CanvasPen::Solid(CanvasRgb(200, 0, 0), 0));
    EXPECT_EQ(polys[0].brush, CanvasBrush::Solid(CanvasRgb(200, 0, 0)));

    dc_.Clear();
    stretchy::DrawSlash(dc_, eq_, slash, true);
    ASSERT_EQ(dc_.Of(Op::Line).size(), 1u);
    // The line joins the top right and bottom left corners of the box, and the thickness moves
    // from the points into the pen.
    EXPECT_EQ(dc_.Of(Op::Line)[0].v, Pts({40, 20, 10, 80}));
    EXPECT_EQ(dc_.Of(Op::Line)[0].pen.width, 3);

    dc_.Clear();
    // A thickness of 0 is drawn as 1, hence 39 to 40 at the top right.
    slash->param = 0;
    stretchy::DrawCross(dc_, eq_, slash, false);
    polys = dc_.Of(Op::Polygon);
    ASSERT_EQ(polys.size(), 2u);
    EXPECT_EQ(polys[0].v, Pts({39, 20, 40, 20, 11, 80, 10, 80}));
    // The second stroke is the first one mirrored within the box: x becomes 10 + 40 - x, so 39
    // turns into 11 and 10 into 40.
    EXPECT_EQ(polys[1].v, Pts({11, 20, 10, 20, 39, 80, 40, 80}));
    EXPECT_EQ(CanvasState(dc_), before);
    stretchy::DrawCross(dc_, eq_, nullptr, false);
    // The canvas was not cleared, so these two records are the cross above; a null node must add
    // none.
    EXPECT_EQ(dc_.Records().size(), 2u);
}

TEST_F(StretchyTest, RadicalFitsAroundItsRadicand) {
    for (uint32_t subtype : {0u, 62u}) {
        ceq* s = Symbol(subtype);
        // Each turn needs a new radicand, because Stretch moves its box.
        ceq* r = Box({0, 0, 20, 16}, 2, 16, 12, true);
        if (subtype == 0) {
            cvariable_sqrt::Stretch(&eq_, s, r);
        } else {
            cvariable_rsqrt::Stretch(&eq_, s, r);
        }
        // Both signs are 29 px wide: 8 px on the side of the tail, 20 for the radicand and 1 on
        // the far side. The radicand keeps its width and is moved to 8 behind the ordinary sign,
        // but to 1 in the reversed one, whose tail is on the right.
        EXPECT_EQ(s->box, myrect(0, 0, 29, 16)) << subtype;
        EXPECT_EQ(s->ink, s->box);
        EXPECT_EQ(s->baseline, 12);
        EXPECT_EQ(s->param, 1u);
        EXPECT_EQ(r->box, subtype == 0 ? myrect(8, 0, 28, 16) : myrect(1, 0, 21, 16)) << subtype;
    }
    // Bar thickness at the script sizes: 4 px become 2 at size 1 and 1 at size 10.
    SetSpacing(28, cunit::kPoint, 4.0f);
    const uint32_t sizes[][2] = {{0, 4}, {1, 2}, {2, 2}, {10, 1}};
    for (const auto& c : sizes) {
        ceq* s = Symbol(0, c[0]);
        cvariable_sqrt::Stretch(&eq_, s, Box({0, 0, 20, 16}, 2, 16, 12, true));
        EXPECT_EQ(s->param, c[1]) << "size " << c[0];
    }
    // The thin bar is set again, so that the 4 px one does not enter the widths below.
    SetSpacing(28, cunit::kPoint, 0.35f);
    // An empty radicand is widened to the least width (6 px); a narrow one with content is centred in it.
    ceq* empty = Box({0, 0, 2, 16}, 2, 16, 12);
    ceq* s = Symbol(0);
    cvariable_sqrt::Stretch(&eq_, s, empty);
    EXPECT_EQ(empty->box.Width(), 6);
    EXPECT_EQ(empty->ink.right, 6);
    ceq* narrow = Box({0, 0, 2, 16}, 2, 16, 12, true);
    ceq* s2 = Symbol(0);
    cvariable_sqrt::Stretch(&eq_, s2, narrow);
    EXPECT_EQ(narrow->box.Width(), 2);
    // Both signs reserve 6 px for the radicand and are equally wide; the one of 2 px therefore
    // starts (6 - 2) / 2 = 2 px further in.
    EXPECT_EQ(s2->box.Width(), s->box.Width());
    EXPECT_EQ(narrow->box.left - empty->box.left, 2);
    // A radicand whose baseline lies lower than the sign's moves the sign down.
    ceq* deep = Box({0, 0, 20, 40}, 25, 40, 30, true);  // ink well below the box top
    ceq* s3 = Symbol(0);
    cvariable_sqrt::Stretch(&eq_, s3, deep);
    EXPECT_EQ(s3->baseline, 12);
    // The two baselines have to meet: the radicand's is at 30 and the sign's lies 12 below its own
    // top, so the top goes to 30 - 12 = 18.
    EXPECT_EQ(s3->box.top, 18);
    EXPECT_EQ(deep->box.top, 0);
    // Missing parts change nothing.
    ceq* lone = ceq::Create(ceq::kStretchy, 0, 0);
    owned_.push_back(lone);
    cvariable_sqrt::Stretch(&eq_, lone, deep);
    cvariable_sqrt::Stretch(&eq_, s3, nullptr);
    EXPECT_EQ(lone->box, myrect());
}

TEST_F(StretchyTest, RadicalDrawsFourStrokesWithThreePens) {
    // A bar of 2 px can be told apart from the least thickness of 1.
    SetSpacing(28, cunit::kPoint, 2.0f);
    ceq* s = Symbol(0);
    ceq* r = Box({0, 0, 40, 30}, 2, 30, 22, true);
    cvariable_sqrt::Stretch(&eq_, s, r);
    s->box.Offset(5, 5);
    const CanvasState before(dc_);
    stretchy::DrawRadical(dc_, eq_, s, false);
    EXPECT_EQ(CanvasState(dc_), before);
    auto lines = dc_.Of(Op::Line);
    ASSERT_EQ(lines.size(), 4u) << dc_.Dump();
    const int32_t t = static_cast<int32_t>(s->param);
    EXPECT_EQ(t, 2);
    // Tail end from the left edge, tail down to the bottom, slope up to the top, bar to the right edge.
    EXPECT_EQ(lines[0].v[0], s->box.left);
    EXPECT_EQ(lines[1].v[3], s->box.bottom);
    EXPECT_EQ(lines[2].v[3], s->box.top);
    // A line record holds start x, start y, end x, end y. The bar starts at the x where the slope
    // ended, so the corner stays closed.
    EXPECT_EQ(lines[3].v, Pts({lines[2].v[2], s->box.top, s->box.right, s->box.top}));
    EXPECT_GE(lines[0].pen.PixelWidth(), 1);
    EXPECT_GE(lines[1].pen.width, t);  // the tail is never thinner than the bar
    EXPECT_EQ(lines[2].pen.width, t);
    EXPECT_EQ(lines[3].pen.width, t);

    dc_.Clear();
    // Only the subtype changes: the box and thickness fitted for 0 are drawn as the reversed sign,
    // which takes five lines and starts in the top left corner.
    s->subtype = 62;
    stretchy::DrawRadical(dc_, eq_, s, false);
    lines = dc_.Of(Op::Line);
    ASSERT_EQ(lines.size(), 5u) << dc_.Dump();
    EXPECT_EQ(lines[0].v[0], s->box.left);
    EXPECT_EQ(lines[0].v[1], s->box.top);
    EXPECT_EQ(lines[1].v[3], s->box.bottom);
    EXPECT_EQ(CanvasState(dc_), before);
}

TEST_F(StretchyTest, LongDivisionFitsAroundTheDividend) {
    ceq* s = Symbol(32);
    ceq* d = Box({0, 0, 30, 14}, 0, 14, 10, true);
    cvariable_division::Stretch(&eq_, s, d, 0, 5);
    // The dividend spans 0 to 30. The sign reaches 7 px beyond it on the left and 1 px on the
    // right, 38 px in all, and ends 3 px below its bottom of 14.
    EXPECT_EQ(s->box, myrect(-7, 0, 31, 17));
    // The ink has the size of the box but starts at 0; the shift to the left is kept in the box
    // only.
    EXPECT_EQ(s->ink, myrect(0, 0, 38, 17));
    EXPECT_EQ(s->param, 1u);
    // Bold: a bar of 3 px grows by the 20 % adjustment to 4.
    SetSpacing(7, cunit::kPoint, 3.0f);
    ceq* bold = Symbol(32);
    bold->own.styleBits = kFontStyleBold;
    cvariable_division::Stretch(&eq_, bold, d, 0, 5);
    EXPECT_EQ(bold->param, 4u);
    // The thin bar returns for the reversed sign, whose height is then 14 for the dividend, 1 for
    // the gap and 1 for the bar, 16 in all.
    SetSpacing(7, cunit::kPoint, 0.35f);
    // The reversed sign: the bar below, one zoomed point under the dividend.
    ceq* rs = Symbol(35);
    cvariable_rdivision::Stretch(&eq_, rs, d, 0, 0, 5);
    EXPECT_EQ(rs->box, myrect(-8, 0, 32, 16));
    // A multi-row dividend: the reversed sign reaches the bottom it is given, which may lie above the top.
    ceq* rows = Box({0, 0, 30, 40}, 0, 40, 10, true);
    // The kind decides where the bottom comes from: for the single box above, the bottom argument
    // of 0 had no effect.
    rows->kind = ceq::kMultiBox;
    // The top is the 20 passed in, and the bottom is -3 plus the same 2 px for gap and bar, which
    // makes -1; the dividend's height of 40 does not enter.
    cvariable_rdivision::Stretch(&eq_, rs, rows, 20, -3, 5);
    EXPECT_EQ(rs->box.top, 20);
    EXPECT_EQ(rs->box.bottom, -1);
}

TEST_F(StretchyTest, LongDivisionDrawsBarAndOverlappingGlyph) {
    ceq* s = Symbol(32);
    ceq* d = Box({0, 0, 30, 14}, 0, 14, 10, true);
    // The zooms lie on both sides of the steps where the overlap grows: from 1 to 2 at 2000 for
    // subtype 32, from 2 to 3 at 2400 for subtype 35.
    const struct {
        uint32_t subtype;
        uint32_t zoom;
        int32_t overlap;
    } cases[] = {{32, 100, 1}, {32, 1999, 1}, {32, 2000, 2}, {35, 100, 2}, {35, 2399, 2}, {35, 2400, 3}};
    for (const auto& c : cases) {
        s->subtype = c.subtype;
        // Box and thickness are set by hand on each turn, so that the zoom can change nothing but
        // the overlap.
        s->box.Set(100, 50, 138, 67);
        s->param = 3;
        eq_.zoom = c.zoom;
        dc_.Clear();
        const CanvasState before(dc_);
        stretchy::DrawDivision(dc_, context_, eq_, s, false);
        EXPECT_EQ(CanvasState(dc_), before);
        auto fills = dc_.Of(Op::FillPath);
        auto glyphs = dc_.Of(Op::GlyphInRect);
        ASSERT_EQ(fills.size(), 1u);
        ASSERT_EQ(glyphs.size(), 1u);
        EXPECT_EQ(glyphs[0].code, eq_.GetEffectiveSymbol(410).code);
        if (c.subtype == 32) {
            EXPECT_EQ(fills[0].v, Pts({100, 50, 138, 50, 138, 53, 100, 53}));
            EXPECT_EQ(glyphs[0].v[1], 53 - c.overlap) << c.zoom;   // the glyph reaches into the bar
            EXPECT_EQ(glyphs[0].v[3], 67);
        } else {
            // The bar now lies at the bottom, from 67 up to 67 - 3 = 64, and the glyph reaches
            // from the top of the box down into it, to 66 at zoom 100.
            EXPECT_EQ(fills[0].v, Pts({100, 67, 138, 67, 138, 64, 100, 64}));
            EXPECT_EQ(glyphs[0].v[1], 50);
            EXPECT_EQ(glyphs[0].v[3], 64 + c.overlap) << c.zoom;
        }
    }
    eq_.zoom = 100;
    dc_.Clear();
    s->subtype = 32;
    stretchy::DrawDivision(dc_, context_, eq_, s, true);
    ASSERT_EQ(dc_.Of(Op::Line).size(), 1u);
    // Unlike a plain rule, the bar is drawn through its middle: 50 + 3 / 2 = 51 in whole pixels.
    EXPECT_EQ(dc_.Of(Op::Line)[0].v, Pts({100, 51, 138, 51}));
    EXPECT_EQ(dc_.Of(Op::Line)[0].pen.width, 3);
    EXPECT_TRUE(dc_.Of(Op::FillPath).empty());
    (void)d;
}

TEST_F(StretchyTest, AngleDivisionIsABarAndARisingStroke) {
    ceq* s = Symbol(55);
    s->box.Set(0, 0, 40, 20);
    s->param = 2;
    // One outline holds both parts: the bar between y 18 and 20, and a stroke 2 px wide along x
    // that rises from x 0 at the bar to x 6 at the top.
    stretchy::DrawAngleDivision(dc_, eq_, s, false);
    ASSERT_EQ(dc_.Of(Op::FillPath).size(), 1u);
    // w = trunc(50 % of 12 pt) = 6.
    EXPECT_EQ(dc_.Of(Op::FillPath)[0].v, Pts({0, 20, 40, 20, 40, 18, 2, 18, 8, 0, 6, 0, 0, 18, 0, 20}));
    dc_.Clear();
    stretchy::DrawAngleDivision(dc_, eq_, s, true);
    auto lines = dc_.Of(Op::Line);
    ASSERT_EQ(lines.size(), 2u);
    // Both lines meet at (0, 19), half the thickness above the bottom: 20 - 2 / 2.
    EXPECT_EQ(lines[0].v, Pts({6, 0, 0, 19}));
    EXPECT_EQ(lines[1].v, Pts({0, 19, 40, 19}));
}

// Every length taken from the file saturates: extreme spacing, a zero full size and a zero zoom give bounded
// boxes and no undefined conversion.
TEST_F(StretchyTest, ExtremeSettingsSaturate) {
    for (float value : {1e30f, -1e30f, 0.0f}) {
        // All spacings change together, so whichever one a fitting or drawing step reads, it meets
        // the extreme value.
        for (uint32_t i = 0; i < ceqn::kSpacingCount; ++i) {
            SetSpacing(i, cunit::kPoint, value);
        }
        ceq* s = Symbol(0);
        ceq* r = Box({0, 0, 20, 16}, 2, 16, 12, true);
        cvariable_sqrt::Stretch(&eq_, s, r);
        // The drawing calls have no expectation of their own; they have to get through boxes whose
        // edges lie at the ends of the int range.
        stretchy::DrawRadical(dc_, eq_, s, false);
        ceq* dv = Symbol(32);
        cvariable_division::Stretch(&eq_, dv, Box({0, 0, 20, 16}, 2, 16, 12, true), 0, 5);
        stretchy::DrawDivision(dc_, context_, eq_, dv, false);
        ceq* rdv = Symbol(35);
        cvariable_rdivision::Stretch(&eq_, rdv, r, 0, INT_MIN, 5);
        ceq* ad = Symbol(55);
        ad->box.Set(0, 0, 10, 10);
        stretchy::DrawAngleDivision(dc_, eq_, ad, false);
        if (value > 0) {
            // Lengths that are too large stop at the limits of int instead of wrapping round to
            // the other sign.
            EXPECT_EQ(s->box, myrect(0, 0, INT_MAX, INT_MAX));
            EXPECT_EQ(dv->box.left, INT_MIN);
        } else if (value < 0) {
            EXPECT_EQ(s->box.right, INT_MIN);
            EXPECT_EQ(s->param, 1u);
        } else {
            EXPECT_EQ(s->param, 1u);
            EXPECT_EQ(dv->box, myrect(-6, 0, 20, 19));
        }
    }
    // The loop leaves every spacing at 0, so the tables are loaded again before the zoom is
    // tested.
    eq_.LoadDefaultTables();
    for (uint32_t zoom : {0u, 0xFFFFFFFFu}) {
        eq_.zoom = zoom;
        // Zero zoom goes with a zero size and the largest zoom with a huge one, so the two factors
        // cannot balance each other.
        eq_.sizes[0] = cunit(cunit::kPoint, zoom == 0 ? 0.0f : 1e30f);
        ceq* s = Symbol(0);
        ceq* r = Box({0, 0, 20, 16}, 2, 16, 12, true);
        cvariable_sqrt::Stretch(&eq_, s, r);
        stretchy::DrawRadical(dc_, eq_, s, false);
        ceq* rule = Symbol(58);
        // Three thicknesses of INT_MAX exceed the int range even before the gaps are added, so the
        // sum has to stop at the limit.
        cvariable_horizontal_triple_line::Stretch(&eq_, rule, INT_MAX, INT_MAX);
        stretchy::DrawRule(dc_, eq_, rule, false);
        EXPECT_GE(s->param, 1u);
        EXPECT_EQ(rule->box.bottom, INT_MAX);
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace stretchy_test
