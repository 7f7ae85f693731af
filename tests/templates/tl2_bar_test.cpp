// Under and over templates: the least width, thickness by zoom and boldness, the italic overhang, unequal
// overhangs, nesting, and the glyph embellishments.
#include "templates/under_over.h"
#include "tlayout1_fixture.h"

namespace tlayout_test {
namespace QX_TEST_FILE {
namespace {

// Lays out bars and other embellishments above and below a base, then checks the resulting boxes
// in pixels. Letter and MakeBar build the small trees, the fixture's Lay computes the positions,
// and the tests read them back through the pointers kept in Bar. Positions are relative to the
// parent, so distances across nesting levels are sums of several tops. Tests that change the zoom
// or a spacing entry do so before the layout they want to influence.
ceq* Letter(char c, bool italic) {
    ceq* ch = Char(static_cast<unsigned char>(c));
    if (italic) {
        ch->flags |= ceq::kFlagOwnStyleBits;
        ch->own.styleBits = kFontStyleItalic;
    }
    return ch;
}

// Keeps the template, its base and its embellishment at hand, so that a test can read their boxes
// after the layout without walking the tree.
struct Bar {
    ceq* t;
    ceq* b;
    ceq* e;
};

Bar MakeBar(uint32_t number, ceq* base, uint32_t kind, uint32_t align = 0) {
    Bar s{Tmpl(number, align), base, Stretchy(kind)};
    // The base goes first and the symbol second, the same child order as in the template's text.
    With(s.t, {s.b, s.e});
    return s;
}

TEST_F(TemplateLayout, OverBarOnALetterTakesTheLeastWidthAndTheItalicOverhang) {
    for (bool italic : {false, true}) {
        Bar s = MakeBar(46, With(Box(), {Letter('a', italic)}), 23);
        Lay(With(Box(), {s.t}));
        // The expected bar widths below hold only for a base of 5 px, so the test stops if the
        // font gives another width.
        ASSERT_EQ(SignedWidth(s.b->box), 5);
        // The bar is wider than the 5 px letter in both cases, and the italic one gets a further
        // pixel for the slant.
        EXPECT_EQ(SignedWidth(s.e->box), italic ? 7 : 6) << italic;
        EXPECT_EQ(SignedHeight(s.e->box), 1);
        // The layout also stores the thickness in param, and it must agree with the height of the
        // box.
        EXPECT_EQ(s.e->param, 1u);
        EXPECT_EQ(s.e->box.top, 0);
        EXPECT_EQ(s.b->box.left, 0);
        // The base lies entry 33 (10 px) below the bar's baseline, or the gap 1 below it to its ink.
        const int32_t dy = std::max(s.e->baseline + 10 - s.b->baseline, s.e->baseline + 1 - s.b->ink.top);
        // The larger of the two distances wins, so the bar keeps clear of a tall letter while low
        // letters share one height.
        EXPECT_EQ(s.b->box.top, dy);
        EXPECT_EQ(s.t->baseline, s.b->box.top + s.b->baseline);
    }
}

TEST_F(TemplateLayout, UnderBarSitsBelowTheInkWithoutItalicOverhang) {
    Bar s = MakeBar(45, With(Box(), {Letter('a', true)}), 23);
    Lay(With(Box(), {s.t}));
    // The letter is italic, yet the width is the 6 px of an upright one: the overhang belongs to
    // bars above.
    EXPECT_EQ(SignedWidth(s.e->box), 6);
    EXPECT_EQ(s.b->box.top, 0);
    // Entry 34 (3 px) below the baseline, or a point below the ink.
    EXPECT_EQ(s.e->box.top, std::max(s.b->baseline + 3 - s.e->baseline, s.b->ink.bottom + 1));
    // The base stays at the top, so its baseline is the template's baseline without any shift.
    EXPECT_EQ(s.t->baseline, s.b->baseline);
}

TEST_F(TemplateLayout, BarThicknessRoundsOverAndTruncatesUnder) {
    const struct {
        uint32_t number;
        bool bold;
        int32_t thickness;
    } cases[] = {{46, false, 3}, {46, true, 4}, {45, false, 2}, {45, true, 2}};
    // At the normal zoom the bar is a single pixel, where the two ways of rounding could not be
    // told apart.
    eq.zoom = 800;
    for (const auto& c : cases) {
        Bar s = MakeBar(c.number, Row("ab"), 23);
        if (c.bold) {
            // The style is set on the bar itself, not on the base. Bold takes the over bar from 3
            // to 4 px but leaves the under bar at 2.
            s.e->own.styleBits = kFontStyleBold;
            s.e->flags |= ceq::kFlagOwnStyleBits;
        }
        Lay(With(Box(), {s.t}));
        EXPECT_EQ(SignedHeight(s.e->box), c.thickness) << c.number << c.bold;
        EXPECT_EQ(s.e->param, static_cast<uint32_t>(c.thickness)) << c.number << c.bold;
    }
}

TEST_F(TemplateLayout, NestedOverBarsKeepTheirBaselinesApart) {
    Bar inner = MakeBar(46, Row("a"), 23);
    Bar outer = MakeBar(46, With(Box(), {inner.t}), 23);
    Lay(With(Box(), {outer.t}));
    // Adds up the tops from the outer base through the inner template to the inner bar, which puts
    // both baselines into the outer template's coordinates.
    const int32_t innerBar = outer.b->box.top + inner.t->box.top + inner.e->box.top + inner.e->baseline;
    const int32_t outerBar = outer.e->box.top + outer.e->baseline;
    EXPECT_GE(innerBar - outerBar, 3);
    // With entry 125 at 0 the inner template is only ink: the gap rule alone.
    eq.GetSpacing(125)->value = 0;
    Bar in2 = MakeBar(46, Row("a"), 23);
    Bar out2 = MakeBar(46, With(Box(), {in2.t}), 23);
    Lay(With(Box(), {out2.t}));
    // The same rule as for a single letter, now with the ink of the inner template, its bar
    // included, as the base.
    const int32_t dy = std::max(out2.e->baseline + 10 - out2.b->baseline, out2.e->baseline + 1 - out2.b->ink.top);
    EXPECT_EQ(out2.b->box.top, dy);

    // Ends the zero setting, because the under bars below are again expected to stay 3 px apart.
    eq.GetSpacing(125)->value = 25;
    Bar uin = MakeBar(45, Row("a"), 23);
    Bar uout = MakeBar(45, With(Box(), {uin.t}), 23);
    Lay(With(Box(), {uout.t}));
    const int32_t uinnerBar = uout.b->box.top + uin.t->box.top + uin.e->box.top + uin.e->baseline;
    // The outer bar is the lower one here, so the difference is taken the other way round.
    EXPECT_GE(uout.e->box.top + uout.e->baseline - uinnerBar, 3);
}

TEST_F(TemplateLayout, UnequalOverhangsShiftTheBar) {
    eq.GetSpacing(73)->unit = cunit::kPoint;
    eq.GetSpacing(73)->value = 6;
    eq.GetSpacing(105)->unit = cunit::kPoint;
    eq.GetSpacing(105)->value = 2;
    Bar s = MakeBar(46, Row("abc"), 23);
    Lay(With(Box(), {s.t}));
    const int32_t wb = SignedWidth(s.b->box);
    // The two entries add up: 6 on one side and 2 on the other make the bar 8 px wider than the
    // base.
    EXPECT_EQ(SignedWidth(s.e->box), wb + 8);
    // Centred (-4), then 2 further left; the base moves right to keep the bar inside.
    EXPECT_EQ(s.e->box.left, 0);
    // Centring gives -4 and half the difference of 6 and 2 gives another -2. The bar would start
    // at -6, so everything moves right by 6.
    EXPECT_EQ(s.b->box.left, 6);
}

TEST_F(TemplateLayout, GlyphEmbellishmentsSpanTheBase) {
    const struct {
        uint32_t number;
        uint32_t kind;
    } cases[] = {{46, 15}, {46, 17}, {46, 19}, {46, 41}, {46, 42}, {45, 16}, {45, 18}, {45, 20}, {46, 25}, {45, 25}};
    for (uint32_t align : {0u, 1u, 2u}) {
        for (const auto& c : cases) {
            Bar s = MakeBar(c.number, Row("abcd"), c.kind, align);
            Lay(With(Box(), {s.t}));
            EXPECT_GE(SignedWidth(s.e->box), SignedWidth(s.b->box)) << c.kind;
            EXPECT_GT(SignedHeight(s.e->box), 0) << c.kind;
            if (c.number == 46) {
                // Ink is measured inside the base's box, so the top of that box is added before
                // comparing. The symbol may touch the ink but not overlap it.
                EXPECT_LE(s.e->box.bottom, s.b->box.top + s.b->ink.top) << c.kind;
            } else {
                EXPECT_GE(s.e->box.top, s.b->box.top + s.b->ink.bottom) << c.kind;
            }
            if (align == 0 || align == 2) {
                EXPECT_EQ(s.t->baseline, s.b->box.top + s.b->baseline) << c.kind;
            } else {
                // Alignment 1 takes the baseline from the middle of the whole template instead of
                // from the base. With a bottom of 20 this gives 10 - 6 + 10 = 14, and 21 gives the
                // same because the half is cut off.
                EXPECT_EQ(s.t->baseline, s.t->box.bottom / 2 - 6 + 10) << c.kind;
            }
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace tlayout_test
