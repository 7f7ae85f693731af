// Framed box, negate and bare-slot templates.
#include "elements/celem_widesymbol.h"
#include "templates/box_template.h"
#include "tlayout1_fixture.h"

namespace tlayout_test {
namespace QX_TEST_FILE {
namespace {

TEST_F(TemplateLayout, FramedBoxSizesItsFrameAndAlignsTheBaselines) {
    // Size 0 is 20 pt. The content box as its layout leaves it: 40 x 16 at the origin, baseline 12, ink 0-16. The
    // frame's stretch (style 0) makes it 46 x 25 with baseline 18 and moves the content 3 right; the layout
    // then moves the content down to the frame's baseline.
    eq.GetSize(0)->unit = cunit::kPoint;
    eq.GetSize(0)->value = 20.0f;
    ceq* t = ctempl_box::Create(0);
    ASSERT_NE(t, nullptr);
    ceq* y = t->firstChild;
    ceq* f = y->next;
    eq.SetRoot(With(Box(), {t}));
    auto content = [y] {
        y->box.Set(0, 0, 40, 16);
        y->ink.Set(0, 0, 40, 16);
        y->baseline = 12;
    };
    auto align = [t](uint32_t a) { static_cast<cinfo_align*>(t->info)->align = a; };
    align(0);
    content();
    f->box.Set(0, 0, 0, 0);
    ctempl_box::instance.Layout(&eq, t);
    EXPECT_EQ(f->box, myrect(0, 0, 46, 25));
    EXPECT_EQ(f->baseline, 18);
    EXPECT_EQ(f->param, 1u);
    EXPECT_EQ(y->box, myrect(3, 6, 43, 22));
    EXPECT_EQ(t->box, myrect(0, 0, 46, 25));
    EXPECT_EQ(t->baseline, 18);
    EXPECT_EQ(t->ink, myrect(0, 0, 46, 25));

    // Centred (align 1) on the template font measured by the layout itself (the fixture's 20 px face: ascent
    // 17, descent 3): 25 / 2 - 10 + 17.
    align(1);
    content();
    ctempl_box::instance.Layout(&eq, t);
    EXPECT_EQ(t->glyph.ascent + t->glyph.descent, 20);
    EXPECT_EQ(t->baseline, 12 - (t->glyph.ascent + t->glyph.descent) / 2 + t->glyph.ascent);
    // Bottom (align 2): never above the content's own baseline.
    align(2);
    content();
    ctempl_box::instance.Layout(&eq, t);
    EXPECT_GE(t->baseline, 18);
    EXPECT_EQ(y->box, myrect(3, 6, 43, 22));

    // A circle (style 7) is as wide as it is tall; on this wider content it is centred, the half rounded up.
    static_cast<cinfo_boxstyle*>(f->info)->style = 7;
    align(0);
    content();
    ctempl_box::instance.Layout(&eq, t);
    EXPECT_EQ(SignedWidth(f->box), SignedHeight(f->box));
    ASSERT_LT(SignedWidth(f->box), 40);
    EXPECT_EQ(y->box.left, 0);
    EXPECT_EQ(f->box.left, (40 - SignedWidth(f->box) + 1) / 2);
    EXPECT_EQ(t->baseline, y->box.top + 12);
}

TEST_F(TemplateLayout, FramedBoxLaidOutWholeSitsItsContentInsideTheFrame) {
    ceq* t = ctempl_box::Create(0);
    ASSERT_NE(t, nullptr);
    ceq* y = t->firstChild;
    ceq* f = y->next;
    With(y, {Char('a'), Char('b')});
    Lay(With(Box(), {Char('x'), t}));
    EXPECT_GT(SignedWidth(f->box), SignedWidth(y->box));
    EXPECT_GT(y->box.left, f->box.left);
    EXPECT_LT(y->box.right, f->box.right);
    EXPECT_GT(y->box.top + y->ink.top, f->box.top);
    EXPECT_LT(y->box.top + y->ink.bottom, f->box.bottom);
    EXPECT_EQ(f->box.top + f->baseline, y->box.top + y->baseline);
    EXPECT_EQ(t->box.top + t->baseline, Child(eq.GetRoot(), 0)->box.top + Child(eq.GetRoot(), 0)->baseline);
}

TEST_F(TemplateLayout, NegateStrokesSizeThemselves) {
    for (uint32_t zoom : {100u, 400u}) {
        eq.zoom = zoom;
        ceq* x = Row("abc");
        ceq* v = Stretchy(23);
        ceq* t = Tmpl(56);
        Lay(With(Box(), {With(t, {x, v})}));
        const int32_t th = zoom == 100 ? 1 : 2;
        EXPECT_EQ(SignedHeight(v->box), th) << zoom;
        EXPECT_EQ(v->param, static_cast<uint32_t>(th));
        // Across the content's vertical middle.
        EXPECT_EQ(v->box.top - x->box.top,
                  static_cast<int32_t>(std::lround((SignedHeight(x->box) - th) * 0.5))) << zoom;
        EXPECT_EQ(v->ink, v->box);
        EXPECT_EQ(t->baseline, x->box.top + x->baseline);
    }
    eq.zoom = 100;
    ceq* empty = Box();
    ceq* slash = Stretchy(21);
    Lay(With(Box(), {With(Tmpl(56), {empty, slash})}));
    EXPECT_GE(SignedWidth(slash->box), 1);
    EXPECT_GE(SignedHeight(slash->box), 1);

    // A slash over a letter spans its width plus the side overhangs and sits on its baseline offset.
    ceq* a = Row("a");
    ceq* s = Stretchy(21);
    ceq* t = Tmpl(56);
    Lay(With(Box(), {With(t, {a, s})}));
    EXPECT_GE(SignedWidth(s->box), SignedWidth(a->box));
    EXPECT_EQ(t->baseline, a->box.top + a->baseline);
    EXPECT_GE(s->box.top + s->baseline, a->box.top + a->baseline);
}

TEST_F(TemplateLayout, BareSlotTemplatesTakeTheirSlotsBaseline) {
    for (uint32_t number : {51u, 58u, 59u}) {
        ceq* b = Row("ab");
        ceq* t = Tmpl(number);
        Lay(With(Box(), {With(t, {b})}));
        EXPECT_EQ(t->baseline, b->baseline) << number;
        EXPECT_EQ(SignedWidth(t->box), SignedWidth(b->box));
        EXPECT_EQ(t->glyph.ascent, 10);
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace tlayout_test

namespace tlayout_test {
namespace QX_TEST_FILE {
namespace {

TEST_F(TemplateLayout, WideSymbolSitsAboveItsContent) {
    ceq* x = Row("abc");
    ceq* w = celem_widesymbol::Create(642);
    ASSERT_NE(w, nullptr);
    ceq* t = Tmpl(53);
    Lay(With(Box(), {With(t, {x, w})}));
    EXPECT_EQ(w->box.top, 0);
    // The content sits below the symbol: its ink never above the symbol's ink bottom, its baseline at least
    // entry 33 below the symbol's.
    EXPECT_GE(x->box.top + x->ink.top, w->ink.bottom);
    EXPECT_EQ(t->baseline, x->box.top + x->baseline);
    if (SignedWidth(w->box) > SignedWidth(x->box)) {
        EXPECT_EQ(x->box.left, (SignedWidth(w->box) - SignedWidth(x->box)) / 2);
    } else {
        EXPECT_EQ(w->box.left, (SignedWidth(x->box) - SignedWidth(w->box)) / 2);
    }
    EXPECT_EQ(SignedHeight(t->box), std::max(x->box.bottom, w->box.bottom));
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace tlayout_test
