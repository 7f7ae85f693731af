// Framed box, negate and bare-slot templates.
#include "elements/celem_widesymbol.h"
#include "templates/box_template.h"
#include "tlayout1_fixture.h"

namespace tlayout_test {
namespace {

TEST_F(TemplateLayout, FramedBoxAlignsContentAndFrameOnTheirBaselines) {
    // Rectangles as the frame's fitting leaves them: content 40 x 16 (baseline 12) centred in a 46 x 25 frame
    // (baseline 18); the layout aligns the baselines and fits the template.
    ceq* y = Box();
    ceq* f = Stretchy(38);
    ceq* t = With(Tmpl(57), {y, f});
    eq.SetRoot(With(Box(), {t}));
    y->box.Set(3, 0, 43, 16);
    y->ink.Set(0, 0, 40, 16);
    y->baseline = 12;
    f->box.Set(0, 0, 46, 25);
    f->ink = f->box;
    f->baseline = 18;
    ctempl_box::instance.Layout(&eq, t);
    EXPECT_EQ(y->box, myrect(3, 6, 43, 22));
    EXPECT_EQ(f->box, myrect(0, 0, 46, 25));
    EXPECT_EQ(t->box, myrect(0, 0, 46, 25));
    EXPECT_EQ(t->baseline, 18);
    EXPECT_EQ(t->ink, myrect(0, 0, 46, 25));

    // Centred (align 1) on the template font measured by the layout itself: 25 / 2 - 6 + 10.
    static_cast<cinfo_align*>(t->info)->align = 1;
    y->box.Set(3, 0, 43, 16);
    ctempl_box::instance.Layout(&eq, t);
    EXPECT_EQ(t->baseline, 12 - 6 + 10);
    // Bottom (align 2): never above the content's own baseline.
    static_cast<cinfo_align*>(t->info)->align = 2;
    y->box.Set(3, 0, 43, 16);
    ctempl_box::instance.Layout(&eq, t);
    EXPECT_EQ(t->baseline, 18);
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
}  // namespace tlayout_test

namespace tlayout_test {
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
}  // namespace tlayout_test
