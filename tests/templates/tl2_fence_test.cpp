// Fence templates: the minimum slot width, the gaps by fence kind, the baselines after the fences' stretch, the
// thickness handed to the fences, a kind no fence has, the vertical arrows, and the mid template's bar.
#include "foundation/helpers.h"
#include "stretchy/arrow.h"
#include "templates/fence.h"
#include "tlayout1_fixture.h"

namespace tlayout_test {
namespace QX_TEST_FILE {
namespace {

struct Pair {
    ceq* t;
    ceq* b;
    ceq* l;
    ceq* r;
};

Pair MakePair(ceq* slot, uint32_t left, uint32_t right, uint32_t mode = 0) {
    Pair p{Tmpl(0, 0, mode), slot, Stretchy(left), Stretchy(right)};
    With(p.t, {p.b, p.l, p.r});
    return p;
}

TEST_F(TemplateLayout, EmptyFenceSlotTakesTheMinimumWidthBetweenItsFences) {
    Pair p = MakePair(Box(), 3, 4);
    Lay(With(Box(), {p.t}));
    EXPECT_EQ(SignedWidth(p.b->box), 6);
    EXPECT_EQ(SignedWidth(p.b->ink), 6);
    EXPECT_EQ(p.l->box.left, 0);
    EXPECT_EQ(p.b->box.left, p.l->box.right + 1);
    EXPECT_EQ(p.r->box.left, p.b->box.right + 1);
    EXPECT_EQ(p.t->box, myrect(0, 0, p.r->box.right, std::max(p.l->box.bottom, p.r->box.bottom)));
    EXPECT_EQ(p.t->baseline, p.l->baseline);
}

TEST_F(TemplateLayout, NarrowFilledSlotIsCentredInTheMinimumWidth) {
    // One 'i' is 5 wide; a minimum of 10 pt leaves 5 to share: 2 before the slot, 3 after it.
    eq.GetSpacing(83)->value = 10;
    eq.GetSpacing(83)->unit = cunit::kPoint;
    Pair p = MakePair(Row("i"), 3, 4);
    Lay(With(Box(), {p.t}));
    EXPECT_EQ(SignedWidth(p.b->box), 5);
    EXPECT_EQ(p.b->box.left, p.l->box.right + 1 + 2);
    EXPECT_EQ(p.r->box.left, p.b->box.right + 1 + 3);
}

TEST_F(TemplateLayout, LineFencesSitAtTheLineGapAndTakeTheTemplateThickness) {
    const struct {
        uint32_t kind;
        int32_t gap;
    } cases[] = {{3, 1}, {5, 1}, {22, 3}, {24, 3}, {57, 3}, {9, 1}};
    for (const auto& c : cases) {
        Pair p = MakePair(Row("ab"), c.kind, c.kind);
        Lay(With(Box(), {p.t}));
        EXPECT_EQ(p.b->box.left - p.l->box.right, c.gap) << c.kind;
        EXPECT_EQ(p.r->box.left - p.b->box.right, c.gap) << c.kind;
        EXPECT_EQ(p.l->param, 1u) << c.kind;
        EXPECT_EQ(p.r->param, 1u) << c.kind;
        EXPECT_GT(SignedHeight(p.l->box), 0) << c.kind;
    }
}

TEST_F(TemplateLayout, FenceThicknessFollowsZoomAndBold) {
    // Entry 3 at the template's size, thickened by entry 99 percent for the bold left fence, rounded, at least 1.
    const cunit* e3 = eq.GetSpacing(3);
    const float grow = 1.0f + eq.GetSpacing(99)->value / 100.0f;
    for (uint32_t zoom : {100u, 800u, 1600u}) {
        eq.zoom = zoom;
        Pair p = MakePair(Row("a"), 22, 24);
        p.l->own.styleBits = kFontStyleBold;
        Lay(With(Box(), {p.t}));
        const float v = eq.UnitToZoomedPoints(e3->unit, e3->value, 12.0f);
        EXPECT_EQ(p.l->param, static_cast<uint32_t>(std::max(RoundToInt(v * grow), 1))) << zoom;
        EXPECT_EQ(p.r->param, static_cast<uint32_t>(std::max(RoundToInt(v), 1))) << zoom;
    }
}

TEST_F(TemplateLayout, CentredFenceBaselinesAreComparedAfterTheStretch) {
    // A slot 20 high with its ink to the bottom: centred on the axis (4 px above the baseline at 12 pt), its
    // baseline becomes 10 + 4.
    for (uint32_t number : {0u, 1u, 2u}) {
        ceq* b = Box();
        ceq* t = number == 0 ? With(Tmpl(0, 0, 2), {b, Stretchy(5), Stretchy(6)})
                             : With(Tmpl(number, 0, 2), {b, Stretchy(number == 1 ? 5 : 6)});
        eq.SetRoot(With(Box(), {t}));
        b->box.Set(0, 0, 12, 20);
        b->ink.Set(0, 0, 12, 20);
        b->baseline = 16;
        eq.GetTemplateHandler(number)->Layout(&eq, t);
        EXPECT_EQ(b->baseline, 14) << number;
        EXPECT_EQ(b->box.top + b->baseline, t->baseline) << number;
        EXPECT_EQ(t->baseline, 14 + b->box.top) << number;
        ceq::Delete(eq.GetRoot());
        eq.SetRoot(nullptr);
    }
}

TEST_F(TemplateLayout, SingleFencesPlaceTheSlotOnTheirSide) {
    ceq* bl = Row("ab");
    ceq* fl = Stretchy(3);
    ceq* left = With(Tmpl(1), {bl, fl});
    ceq* br = Row("ab");
    ceq* fr = Stretchy(4);
    ceq* right = With(Tmpl(2), {br, fr});
    Lay(With(Box(), {left, right}));
    EXPECT_EQ(fl->box.left, 0);
    EXPECT_EQ(bl->box.left, fl->box.right + 1);
    EXPECT_EQ(br->box.left, 0);
    EXPECT_EQ(fr->box.left, br->box.right + 1);
    EXPECT_EQ(left->baseline, fl->baseline);
    EXPECT_EQ(right->baseline, fr->baseline);
}

TEST_F(TemplateLayout, OnlyTheLeftFenceStretchesAKindNoFenceHas) {
    // Kind 23 is a horizontal rule: the left-fence template stretches it as the fallback fence, the others
    // leave it as it is.
    ceq* fl = Stretchy(23);
    ceq* left = With(Tmpl(1), {Row("a"), fl});
    ceq* fr = Stretchy(23);
    ceq* right = With(Tmpl(2), {Row("a"), fr});
    ceq* pl = Stretchy(23);
    ceq* pair = With(Tmpl(0), {Row("a"), pl, Stretchy(4)});
    Lay(With(Box(), {left, right, pair}));
    EXPECT_GT(SignedHeight(fl->box), 0);
    EXPECT_EQ(fl->param, 1u);
    EXPECT_EQ(SignedHeight(fr->box), 0);
    EXPECT_EQ(fr->param, 0u);
    EXPECT_EQ(SignedHeight(pl->box), 0);
}

// The up, down and up-down arrows (as files from other programs hold them) are fences of their own in all three
// templates: beside the content at the glyph fences' gap, as tall as an angle bracket around the same content and
// growing with it, never shorter than their heads, as wide as their horizontal twins are high.
TEST_F(TemplateLayout, VerticalArrowsAreFencesThatGrowWithTheContent) {
    const auto breadth = [this](uint32_t twin) {
        ceq* arrow = Stretchy(twin);
        With(Tmpl(1), {Row("a"), arrow});
        switch (twin) {
            case 29: cvariable_leftarrow::Stretch(&eq, arrow, 0); break;
            case 30: cvariable_rightarrow::Stretch(&eq, arrow, 0); break;
            default: cvariable_leftrightarrow::Stretch(&eq, arrow, 0); break;
        }
        const int32_t h = SignedHeight(arrow->box);
        const int32_t w = SignedWidth(arrow->box);
        ceq::DeleteTree(arrow->parent);
        return std::pair<int32_t, int32_t>(h, w);
    };
    for (uint32_t mode : {0u, 2u, 5u}) {
        for (uint32_t kind : {26u, 27u, 28u}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", mode " << mode);
            const auto [across, least] = breadth(kind + 3);
            ASSERT_GT(across, 0);
            int32_t heights[2] = {0, 0};
            for (int tall = 0; tall < 2; ++tall) {
                // "a", or a fraction of two rows.
                const auto content = [tall] {
                    return tall != 0 ? With(Box(), {With(Tmpl(6), {Row("cd"), Row("ab"), Stretchy(23)})}) : Row("a");
                };
                Pair p = MakePair(content(), kind, kind, mode);
                Pair a = MakePair(content(), 9, 10, mode);
                Lay(With(Box(), {p.t, a.t}));
                for (ceq* f : {p.l, p.r}) {
                    EXPECT_EQ(SignedWidth(f->box), across);
                    EXPECT_EQ(SignedHeight(f->box), std::max(SignedHeight(a.l->box), least));
                    EXPECT_EQ(f->ink, myrect(0, 0, across, SignedHeight(f->box)));
                }
                // At the angle brackets' gaps from the content.
                EXPECT_EQ(p.b->box.left - p.l->box.right, a.b->box.left - a.l->box.right);
                EXPECT_EQ(p.r->box.left - p.b->box.right, a.r->box.left - a.b->box.right);
                heights[tall] = SignedHeight(p.l->box);
            }
            if (mode != 5) {
                EXPECT_GT(heights[1], heights[0]);
            }
        }
    }
    // The left-fence and the right-fence templates stretch them too, the left one not as its fallback fence.
    ceq* fl = Stretchy(27);
    ceq* left = With(Tmpl(1), {Row("a"), fl});
    ceq* fr = Stretchy(26);
    ceq* right = With(Tmpl(2), {Row("a"), fr});
    Lay(With(Box(), {left, right}));
    for (ceq* f : {fl, fr}) {
        EXPECT_GT(SignedHeight(f->box), 0);
        EXPECT_EQ(SignedWidth(f->box), breadth(f->subtype + 3).first);
    }
}

struct Mid {
    ceq* t;
    ceq* b1;
    ceq* b2;
    ceq* v;
};

Mid MakeMid(ceq* b1, ceq* b2, uint32_t bar, uint32_t mode, int32_t value = 0) {
    Mid m{Tmpl(5, 0, mode), b1, b2, Stretchy(bar)};
    static_cast<cinfo_align*>(m.t->info)->value = value;
    With(m.t, {m.b1, m.b2, m.v});
    return m;
}

TEST_F(TemplateLayout, MidBarFollowsBothSlotsInEveryMode) {
    for (uint32_t mode = 0; mode <= 6; ++mode) {
        Mid m = MakeMid(Row("a"), Row("bcd"), 22, mode);
        Lay(With(Box(), {m.t}));
        EXPECT_EQ(m.v->box.left, m.b1->box.right + 3) << mode;
        EXPECT_EQ(m.b2->box.left, m.v->box.right + 3) << mode;
        EXPECT_EQ(SignedWidth(m.v->box), 1) << mode;
        EXPECT_EQ(m.v->param, 1u) << mode;
        EXPECT_EQ(m.v->ink, myrect(0, 0, SignedWidth(m.v->box), SignedHeight(m.v->box))) << mode;
        EXPECT_EQ(m.t->baseline, m.v->baseline) << mode;
        EXPECT_EQ(m.b1->box.top + m.b1->baseline, m.b2->box.top + m.b2->baseline) << mode;
        if (mode <= 5) {
            EXPECT_GE(SignedHeight(m.v->box), 2) << mode;
        } else {
            EXPECT_EQ(SignedHeight(m.v->box), 0) << mode;
        }
    }
}

TEST_F(TemplateLayout, MidBarNeverShorterThanTwoPointsAndLevelsLengthenIt) {
    // An empty pair of slots and a level far below zero: the bar keeps the 2-point minimum.
    Mid low = MakeMid(Box(), Box(), 22, 5, -40);
    Lay(With(Box(), {low.t}));
    EXPECT_EQ(SignedHeight(low.v->box), 2);
    // Each level adds entry 84 to the fixed height.
    Mid base = MakeMid(Row("a"), Row("b"), 22, 5, 0);
    Lay(With(Box(), {base.t}));
    const int32_t h0 = SignedHeight(base.v->box);
    Mid up = MakeMid(Row("a"), Row("b"), 22, 5, 2);
    Lay(With(Box(), {up.t}));
    const float inc = eq.UnitToZoomedPoints(eq.GetSpacing(84)->unit, eq.GetSpacing(84)->value, 12.0f);
    EXPECT_NEAR(SignedHeight(up.v->box) - h0, 2 * inc, 1.0);
}

TEST_F(TemplateLayout, MidBarWidthsByKindAtZoom300) {
    eq.zoom = 300;
    const struct {
        uint32_t kind;
        int32_t width;
    } cases[] = {{22, 2}, {24, 7}, {57, 12}};
    for (const auto& c : cases) {
        Mid m = MakeMid(Row("a"), Row("b"), c.kind, 2);
        Lay(With(Box(), {m.t}));
        EXPECT_EQ(SignedWidth(m.v->box), c.width) << c.kind;
        EXPECT_EQ(m.v->param, 2u) << c.kind;
    }
}

TEST_F(TemplateLayout, ExtremeLevelsAndEntriesSaturate) {
    // Levels and spacing entries at the ends of their range, as a file may hold them: every conversion
    // saturates (the sanitizer build checks the float-to-int casts).
    eq.GetSpacing(84)->unit = cunit::kPoint;
    eq.GetSpacing(84)->value = 1e30f;
    eq.GetSpacing(61)->unit = cunit::kPoint;
    eq.GetSpacing(61)->value = -1e30f;
    eq.GetSpacing(83)->unit = cunit::kPoint;
    eq.GetSpacing(83)->value = 1e30f;
    for (int32_t value : {INT32_MAX, INT32_MIN, 0}) {
        for (uint32_t mode = 0; mode <= 5; ++mode) {
            Mid m = MakeMid(Row("a"), Row("b"), 57, mode, value);
            Pair p = MakePair(Row("ab"), 7, 24, mode);
            static_cast<cinfo_align*>(p.t->info)->value = value;
            Lay(With(Box(), {m.t, p.t}));
            EXPECT_GE(SignedHeight(m.v->box), 0) << mode << " " << value;
            EXPECT_GE(SignedWidth(p.b->box), 0) << mode << " " << value;
        }
    }
}

TEST_F(TemplateLayout, ModeOutsideTheListLaysOutTheSameEveryTime) {
    // Only a file holds mode 6: the fences and the bar keep no height, and a second layout changes nothing.
    Pair p = MakePair(Row("ab"), 3, 22, 6);
    Mid m = MakeMid(Row("a"), Row("b"), 24, 6);
    ceq* root = Lay(With(Box(), {p.t, m.t}));
    std::vector<myrect> first;
    for (ceq* n : {p.b, p.l, p.r, p.t, m.b1, m.b2, m.v, m.t}) {
        first.push_back(n->box);
    }
    const int32_t baseline = root->baseline;
    eq.ForceLayoutBox(root);
    size_t i = 0;
    for (ceq* n : {p.b, p.l, p.r, p.t, m.b1, m.b2, m.v, m.t}) {
        EXPECT_EQ(n->box, first[i++]) << i;
    }
    EXPECT_EQ(root->baseline, baseline);
    EXPECT_EQ(SignedHeight(p.l->box), 0);
    EXPECT_EQ(SignedHeight(m.v->box), 0);
    EXPECT_EQ(m.v->baseline, std::max(m.b1->baseline, m.b2->baseline));
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace tlayout_test
