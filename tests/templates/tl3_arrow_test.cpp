// Long arrows with text (40-42) and vector arrows over, under and through content (43, 44, 63).
#include "foundation/mypoint.h"
#include "model/ceqn_table.h"
#include "templates/arrow.h"
#include "templates/over_under_arrow.h"
#include "template_support.h"
#include "tlayout1_fixture.h"

namespace tlayout_test {
namespace QX_TEST_FILE {
namespace {

class ArrowLayout : public TemplateLayout {
protected:
    static void Set(ceq* c, int32_t w, int32_t h, int32_t inkTop, int32_t inkBottom, int32_t base) {
        c->box.Set(0, 0, w, h);
        c->ink.Set(0, inkTop, w, inkBottom);
        c->baseline = base;
    }
    // A template with hand-set children under a fresh root; children in template order.
    ceq* Build(uint32_t number, std::initializer_list<ceq*> children, uint32_t align = 0) {
        ceq* t = With(Tmpl(number, align), children);
        if (eq.GetRoot() != nullptr) {
            ceq::Delete(eq.GetRoot());
        }
        eq.SetRoot(With(Box(), {t}));
        return t;
    }
    static void Run(ceqn* eq, ceq* t) { GetTemplateTableEntry(t->subtype)->Layout(eq, t); }
    void SetSpacing(uint32_t entry, float percent) { eq.GetSpacing(entry)->value = percent; }
    // A long arrow (40) with hand-set texts, laid out with the equation's right head: the lower text 24 high,
    // the upper 8, both with their baseline at 6.
    struct TextsAndArrow {
        ceq* lower;
        ceq* arrow;
    };
    TextsAndArrow LayArrowWithTexts() {
        ceq* lower = Box();
        ceq* upper = Box();
        ceq* a = Stretchy(30);
        ceq* t = Build(40, {lower, upper, a});
        Set(lower, 10, 24, 1, 24, 6);
        Set(upper, 10, 8, 1, 7, 6);
        Run(&eq, t);
        return {lower, a};
    }
};

TEST_F(ArrowLayout, LongArrowIsTwiceTheArrowLengthLongerThanTheWiderText) {
    for (uint32_t zoom : {100u, 300u}) {
        eq.zoom = zoom;
        ceq* lower = Box(1);
        ceq* upper = Row("abc", 1);
        ceq* a = Stretchy(30);
        ceq* t = With(Tmpl(40), {lower, upper, a});
        Lay(With(Box(), {t}));
        const int32_t extra = 20 * static_cast<int32_t>(zoom) / 100;
        EXPECT_EQ(SignedWidth(a->box), std::max(SignedWidth(lower->box), SignedWidth(upper->box)) + extra) << zoom;
        EXPECT_EQ(upper->box.left, (SignedWidth(a->box) - SignedWidth(upper->box)) / 2);
        EXPECT_EQ(lower->box.left, (SignedWidth(a->box) - SignedWidth(lower->box)) / 2);
        EXPECT_GE(a->box.top, upper->box.top + upper->baseline);
        EXPECT_GE(lower->box.top + lower->ink.top, a->box.bottom);
        EXPECT_EQ(t->baseline, (a->box.top + a->box.bottom) / 2 - (t->glyph.ascent + t->glyph.descent) / 2 +
                                   t->glyph.ascent);
    }
    // Empty texts at zoom 100: the arrow is the empty slot's width + 20.
    eq.zoom = 100;
    ceq* lower = Box(1);
    ceq* upper = Box(1);
    ceq* a = Stretchy(31);
    ceq* t = With(Tmpl(40), {lower, upper, a});
    Lay(With(Box(), {t}));
    EXPECT_EQ(SignedWidth(a->box), std::max(SignedWidth(lower->box), SignedWidth(upper->box)) + 20);
}

TEST_F(ArrowLayout, LowerTextSitsBelowTheArrowAndIsPushedClearOfIt) {
    // Texts at size 0: "Long arrow under gap" 85 % of 12 = 10.2, rounded 10 (40) or truncated 10 (41). The
    // factory head's last point lies 47 / 33 = 1.42 below the arrow's top.
    struct Case {
        uint32_t number;
        int32_t lowerBase, lowerInkTop;
        int32_t belowArrow;  // lower top - arrow bottom
    };
    const Case cases[] = {
        {40, 6, 1, 2},    // trunc(-1.42 + (10 - 6))
        {41, 6, 1, 2},
        {40, 20, 0, 0},   // db = 0: 2 above the arrow's bottom, then pushed down to it
        {41, 20, 3, -2},  // trunc(2 - 1.42) = 0; its ink starts 3 below its top: not pushed
    };
    for (const Case& c : cases) {
        ceq* lower = Box();
        ceq* upper = c.number == 40 ? Box() : nullptr;
        ceq* a = Stretchy(30);
        ceq* t = upper != nullptr ? Build(40, {lower, upper, a}) : Build(41, {lower, a});
        Set(lower, 10, 24, c.lowerInkTop, 24, c.lowerBase);
        if (upper != nullptr) {
            Set(upper, 10, 8, 1, 7, 6);
        }
        Run(&eq, t);
        EXPECT_EQ(SignedHeight(a->box), 2) << c.number;
        if (c.number == 41) {
            EXPECT_EQ(a->box.top, 0);
        } else {
            // Upper text by its last baseline: 6 - 1 + max(over 2, 7 - 6), within the rounding of the head.
            EXPECT_NEAR(a->box.top, 7, 1);
        }
        EXPECT_EQ(lower->box.top - a->box.bottom, c.belowArrow) << c.number << " " << c.lowerBase;
        EXPECT_GE(lower->box.top + lower->ink.top, a->box.bottom);
    }
}

TEST_F(ArrowLayout, UnusableRightHeadRecordsFallBackToTheFactoryHead) {
    ceqn_glyph scaleZero = *ceqn_table::GetDefaultRightArrow();
    scaleZero.value = 0;
    ceqn_glyph threePoints;
    threePoints.count = 3;
    threePoints.value = 33;
    threePoints.width = 120;
    threePoints.height = 80;
    for (int i = 0; i < 3; ++i) {
        threePoints.points.Append(new mypoint(40 * i, 30 + 10 * i));
    }
    ceqn_glyph countMismatch = *ceqn_table::GetDefaultRightArrow();
    countMismatch.count = 9;
    for (const ceqn_glyph* head : {&scaleZero, &threePoints, &countMismatch}) {
        eq.rightArrow = *head;
        const auto [lower, a] = LayArrowWithTexts();
        // The factory head's placements: the arrow 7 (+-1 for the head's first point at 33 / 33) below the
        // top, the lower text 2 below the arrow.
        EXPECT_NEAR(a->box.top, 7, 1) << head->count << " " << head->value;
        EXPECT_EQ(lower->box.top - a->box.bottom, 2);
        EXPECT_EQ(SignedHeight(a->box), 2);
    }
}

TEST_F(ArrowLayout, UsableRightHeadPlacesTheTextsByItsFirstAndLastPoints) {
    // A head of scale 20 whose first point lies at y 50 and last at y 10: 2.5 and 0.5 points.
    ceqn_glyph head;
    head.count = 5;
    head.value = 20;
    head.width = 40;
    head.height = 60;
    for (int y : {50, 0, 30, 60, 10}) {
        head.points.Append(new mypoint(10, y));
    }
    eq.rightArrow = head;
    const auto [lower, a] = LayArrowWithTexts();
    EXPECT_EQ(a->box.top, 5);                      // trunc(6 - 2.5 + 2)
    EXPECT_EQ(lower->box.top, a->box.bottom + 3);  // trunc(-0.5 + 4)
}

TEST_F(ArrowLayout, OverArrowOverhangsTheContentOnItsHeadSide) {
    // Entry 72 at 50 % gives a head overhang of 6, entry 86 at 0 no tail: a 46-px arrow over 40 px of content.
    SetSpacing(72, 50);
    SetSpacing(86, 0);
    struct Case {
        uint32_t number, kind;
        int32_t contentLeft;
    };
    const Case cases[] = {
        {44, 30, 0}, {44, 53, 0}, {44, 29, 6}, {44, 51, 6}, {44, 31, 6},
        {43, 30, 0}, {43, 54, 0}, {43, 29, 6}, {43, 52, 6}, {63, 30, 0}, {63, 29, 6},
    };
    for (const Case& c : cases) {
        ceq* b = Box();
        ceq* a = Stretchy(c.kind);
        ceq* t = Build(c.number, {b, a});
        Set(b, 40, 12, 2, 9, 10);
        Run(&eq, t);
        const int32_t length = c.kind == 31 ? 52 : 46;
        EXPECT_EQ(a->box.left, 0) << c.number << " kind " << c.kind;
        EXPECT_EQ(a->box.right, length);
        EXPECT_EQ(b->box.left, c.contentLeft);
        EXPECT_EQ(b->box.right, c.contentLeft + 40);
    }
    // Over arrow: the arrow stays at the top and the content moves down round(max(1 + 9.6 - 10, 1 + 0.6 - 2)).
    // Under arrow: the arrow goes round(max(10 + 3 - 1, 9 + 0.6 - 1)) down.
    ceq* b = Box();
    ceq* a = Stretchy(30);
    ceq* t = Build(44, {b, a});
    Set(b, 40, 12, 2, 9, 10);
    Run(&eq, t);
    EXPECT_EQ(a->box.top, 0);
    EXPECT_EQ(b->box.top, 1);
    EXPECT_EQ(t->baseline, 11);
    b = Box();
    a = Stretchy(30);
    t = Build(43, {b, a});
    Set(b, 40, 12, 2, 9, 10);
    Run(&eq, t);
    EXPECT_EQ(b->box.top, 0);
    EXPECT_EQ(a->box.top, 12);
    EXPECT_EQ(t->baseline, 10);
}

TEST_F(ArrowLayout, ArrowKindsOutsideTheTableStretchByTheirKindWithoutOverhangShift) {
    for (uint32_t number : {43u, 44u, 63u}) {
        // The harpoon this template points, and the one the other template points: both as long as the content
        // with its overhangs; only the first is shifted by the overhang difference.
        const uint32_t own = number == 43 ? 54 : 53;
        const uint32_t other = number == 43 ? 53 : 54;
        ceq* b = Box();
        ceq* a = Stretchy(own);
        ceq* t = Build(number, {b, a});
        Set(b, 40, 12, 2, 9, 10);
        Run(&eq, t);
        const int32_t ownWidth = SignedWidth(a->box);

        b = Box();
        a = Stretchy(other);
        t = Build(number, {b, a});
        Set(b, 40, 12, 2, 9, 10);
        Run(&eq, t);
        EXPECT_EQ(SignedWidth(a->box), ownWidth) << number;
        const myrect first = a->box;
        Run(&eq, t);
        EXPECT_EQ(a->box, first) << number << ": laid out again";
    }
}

TEST_F(ArrowLayout, StretchyThatIsNoArrowKeepsItsSizeAndPlaceOnEveryLayout) {
    for (uint32_t number : {43u, 44u, 63u}) {
        ceq* b = With(Box(), {Char('f')});  // an italic last letter: the over arrow would reach further
        ceq* a = Stretchy(35);  // read from a file: a division sign where the arrow belongs
        ceq* t = Build(number, {b, a});
        Set(b, 40, 12, 2, 9, 10);
        a->box.Set(0, 0, 7, 3);
        a->ink = a->box;
        a->baseline = 1;
        Run(&eq, t);
        EXPECT_EQ(SignedWidth(a->box), 7) << number;
        EXPECT_EQ(a->box.left, 33 / 2) << number;
        const myrect first = a->box;
        Run(&eq, t);
        Run(&eq, t);
        EXPECT_EQ(a->box, first) << number;
    }
}

TEST_F(ArrowLayout, OverhangsGrowToOnePointWhenTheArrowWouldBeShorter) {
    // At 300 % an empty content with no overhangs: n = 0 < 3, k = trunc(-3) / 2 = -1, so each overhang becomes
    // 1 and the arrow 2 long. A head of peak distance 1 lets the arrow be that short; minW 0.
    eq.zoom = 300;
    SetSpacing(70, 0);
    SetSpacing(72, 0);
    SetSpacing(86, 0);
    ceqn_glyph head;
    head.SetRightArrow(80, 1, 1, 14, 33);
    eq.rightArrow = head;
    ceq* b = Box();
    ceq* a = Stretchy(30);
    ceq* t = Build(44, {b, a});
    Set(b, 0, 12, 0, 12, 10);
    Run(&eq, t);
    EXPECT_EQ(SignedWidth(a->box), 2);
    eq.zoom = 100;  // k = trunc(0 - 1) / 2 = 0: no growth, the arrow takes the head's own length
    b = Box();
    a = Stretchy(30);
    t = Build(44, {b, a});
    Set(b, 0, 12, 0, 12, 10);
    Run(&eq, t);
    EXPECT_EQ(SignedWidth(a->box), 1);
}

TEST_F(ArrowLayout, OverArrowReachesFurtherOverAnItalicLastLetter) {
    int32_t rights[2] = {};
    for (int italic = 0; italic < 2; ++italic) {
        ceq* x = Char('x');
        x->style = italic != 0 ? 2 : 0;
        ceq* a = Stretchy(30);
        ceq* t = With(Tmpl(44), {With(Box(), {Char('a'), x}), a});
        Lay(With(Box(), {t}));
        ASSERT_EQ((eq.GetNodeFontStyle(x) & kFontStyleItalic) != 0, italic != 0);
        rights[italic] = a->box.right;
        if (italic != 0) {
            EXPECT_EQ(a->ink, a->box);
        }
    }
    // "Italic overhang" 10 % of 12 pt rounds to 1.
    EXPECT_EQ(rights[1], rights[0] + 1);
}

TEST_F(ArrowLayout, NestedOverArrowsKeepTheNestedGapBetweenTheirMiddles) {
    for (float nest : {25.0f, 50.0f}) {
        SetSpacing(125, nest);
        ceq* innerArrow = Stretchy(30);
        ceq* inner = With(Tmpl(44), {Row("ab"), innerArrow});
        ceq* content = With(Box(), {inner});
        ceq* outerArrow = Stretchy(30);
        ceq* outer = With(Tmpl(44), {content, outerArrow});
        Lay(With(Box(), {outer}));
        const int32_t outerMiddle = outerArrow->box.top + outerArrow->baseline;
        const int32_t innerMiddle = content->box.top + inner->box.top + innerArrow->box.top + innerArrow->baseline;
        // Entry 125 at 12 pt: 3 px (25 %), 6 px (50 %).
        EXPECT_EQ(innerMiddle - outerMiddle, nest == 25.0f ? 3 : 6) << nest;
    }
}

TEST_F(ArrowLayout, CentreArrowAboveSmallContentMovesTheTemplateDown) {
    // Content 6 x 4 with baseline 3; the arrow (2 high, baseline 1) goes c above the content's middle: with c
    // 6 px it moves RoundToInt(2 - 1 - 6) = -4 (rounding adds 0.5 and truncates), so everything moves down 4.
    struct Case {
        float entry144;
        int32_t arrowTop, contentTop;
    };
    for (const Case c : {Case{0, 1, 0}, Case{50, 0, 4}}) {
        SetSpacing(144, c.entry144);
        ceq* b = Box();
        ceq* a = Stretchy(30);
        ceq* t = Build(63, {b, a});
        Set(b, 6, 4, 0, 4, 3);
        Run(&eq, t);
        EXPECT_EQ(a->box.top, c.arrowTop) << c.entry144;
        EXPECT_EQ(b->box.top, c.contentTop);
        EXPECT_EQ(t->baseline, c.contentTop + 3);
    }
}

TEST_F(ArrowLayout, BaselineFollowsTheAlignValue) {
    struct Case {
        uint32_t align;
        int32_t baseline;
    };
    // Over arrow over content 40 x 12 (baseline 10) moved down 1: the template is 13 high. Bottom alignment
    // takes the greatest baseline of the content's size, the content's own at 1 + 10.
    for (const Case c : {Case{0, 11}, Case{1, 13 / 2 - 6 + 10}, Case{2, 11}, Case{7, 11}}) {
        ceq* b = Box();
        ceq* a = Stretchy(30);
        ceq* t = Build(44, {b, a}, c.align);
        Set(b, 40, 12, 2, 9, 10);
        Run(&eq, t);
        EXPECT_EQ(t->baseline, c.baseline) << c.align;
    }
}

TEST_F(ArrowLayout, ArrowTemplatesReadLayOutAndWriteBack) {
    for (const char* text : {"\\B{\\T(40){\\B{\\C(a)}\\B{\\C(b)}\\V(30)}}", "\\B{\\T(41,1){\\B{\\C(a)}\\V(46)}}",
                             "\\B{\\T(42){\\M(0,0){\\B{\\C(x)}\\B{\\C(y)}}\\V(53)}}",
                             "\\B{\\T(44){\\B{\\C(x)}\\V(30)}}", "\\B{\\T(43,2){\\B{\\C(x)}\\V(54)}}",
                             "\\B{\\T(63){\\B{\\C(x)}\\V(31)}}"}) {
        ceq* root = tmpltest::Read(text);
        ASSERT_NE(root, nullptr) << text;
        Lay(root);
        ceq* t = root->firstChild;
        EXPECT_GT(SignedWidth(t->box), 0) << text;
        EXPECT_EQ(tmpltest::Write(root), text);
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace tlayout_test
