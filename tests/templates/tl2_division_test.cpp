// Division templates: the long division's sign around a hand-set dividend, the quotient over or under the bar,
// the hook glyph set up on the template and on the sign, and the angle division sized by the template.
#include "templates/division.h"
#include "tlayout1_fixture.h"

namespace tlayout_test {
namespace QX_TEST_FILE {
namespace {

class DivisionLayout : public TemplateLayout {
protected:
    void SetUp() override {
        TemplateLayout::SetUp();
        // The hook glyph 5 px wide.
        fonts_.reset();
        auto fake = std::make_unique<FakeFontService>();
        FakeFace face = FixtureFace();
        face.glyphs[CodeToCharacter(eq.GetEffectiveSymbol(410).code, false)] = FakeGlyph{6, 0, -2, 5, 9, true};
        fake->AddFace(face);
        fake_ = fake.get();
        fonts_ = std::make_unique<ScopedReferenceFonts>(std::move(fake));
    }
    void TearDown() override { Clear(); }
    void Clear() {
        if (eq.GetRoot() != nullptr) {
            ceq::Delete(eq.GetRoot());
            eq.SetRoot(nullptr);
        }
    }
    // Lays out only the template, over children whose rectangles the caller set.
    void LayOnly(ceq* t) { ceqn::GetTemplateHandler(t->subtype)->Layout(&eq, t); }
    ceq* Hold(ceq* t) {
        Clear();
        eq.SetRoot(With(Box(), {t}));
        return t;
    }
};

void SetBox(ceq* b, int32_t w, int32_t h, int32_t baseline, int32_t inkTop = 0) {
    b->box.Set(0, 0, w, h);
    b->ink.Set(0, inkTop, w, h);
    b->baseline = baseline;
}

TEST_F(DivisionLayout, LongDivisionHooksAroundTheDividend) {
    const struct {
        uint32_t align;
        int32_t baseline;
    } cases[] = {{0, 12}, {1, 17 / 2 - (10 + 2) / 2 + 10}, {2, 12}, {5, 12}};
    for (const auto& c : cases) {
        ceq* b = Box();
        ceq* s = Stretchy(32);
        ceq* t = Hold(With(Tmpl(13, c.align), {b, s}));
        SetBox(b, 30, 14, 10);
        LayOnly(t);
        EXPECT_EQ(t->box, myrect(0, 0, 38, 17)) << c.align;
        EXPECT_EQ(b->box, myrect(7, 2, 37, 16)) << c.align;
        EXPECT_EQ(s->box, myrect(0, 0, 38, 17)) << c.align;
        EXPECT_EQ(s->param, 1u);
        EXPECT_EQ(t->baseline, c.baseline) << c.align;
        // The hook glyph is the template's own character and the sign's glyph record.
        EXPECT_EQ(t->glyph.code, eq.GetEffectiveSymbol(410).code);
        EXPECT_EQ(s->glyph.code, t->glyph.code);
    }
}

TEST_F(DivisionLayout, BoldSignCarriesItsBoldBitInItsGlyphRecord) {
    ceq* b = Box();
    ceq* s = Stretchy(32);
    s->own.styleBits = kFontStyleBold;
    s->flags |= ceq::kFlagOwnStyleBits;
    ceq* t = Hold(With(Tmpl(13), {b, s}));
    SetBox(b, 30, 14, 10);
    LayOnly(t);
    ASSERT_NE(eq.GetNodeFontStyle(s) & kFontStyleBold, 0u);
    EXPECT_EQ(s->glyph.style & kFontStyleBold, eq.GetNodeFontStyle(s) & kFontStyleBold);
    EXPECT_EQ(t->glyph.style, s->glyph.style);
}

TEST_F(DivisionLayout, WideQuotientLengthensTheBarOverIt) {
    ceq* d = Box();
    ceq* q = Box();
    ceq* s = Stretchy(32);
    ceq* t = Hold(With(Tmpl(14), {d, q, s}));
    SetBox(d, 20, 14, 10);
    SetBox(q, 40, 12, 10);
    LayOnly(t);
    // The bar lies entry 4 (1) below the quotient's baseline: 11, beyond its ink (12 + 1): 13.
    const int32_t lineY = 13;
    EXPECT_EQ(s->box.top, lineY);
    EXPECT_EQ(d->box.top, lineY + 2);
    // Right-aligned under the quotient, the bar spans both.
    EXPECT_EQ(d->box.right, q->box.right);
    EXPECT_EQ(s->box.left, 0);
    EXPECT_LE(s->box.left, q->box.left - 5);
    EXPECT_EQ(s->ink, myrect(0, 0, SignedWidth(s->box), SignedHeight(s->box)));
    EXPECT_EQ(t->baseline, d->box.top + 10);

    // A shallow quotient: the bar follows its baseline plus entry 4.
    SetBox(d, 20, 14, 10);
    SetBox(q, 10, 12, 10, 0);
    q->ink.bottom = 8;
    MoveRectTo(s->box, 0, 0);
    LayOnly(t);
    EXPECT_EQ(s->box.top, 11);
}

TEST_F(DivisionLayout, RightOpeningFormsTakeTheLastLine) {
    ceq* b = Box();
    ceq* s = Stretchy(35);
    ceq* t = Hold(With(Tmpl(54), {b, s}));
    SetBox(b, 30, 14, 10);
    LayOnly(t);
    EXPECT_GE(s->box.left, 0);
    EXPECT_EQ(s->box.top, b->box.top);
    EXPECT_EQ(t->baseline, b->box.top + 10);
    EXPECT_EQ(t->box.right, std::max(s->box.right, b->box.right));

    ceq* q = Box();
    ceq* d = Box();
    ceq* s2 = Stretchy(35);
    ceq* t2 = Hold(With(Tmpl(55), {q, d, s2}));
    SetBox(q, 40, 12, 10);
    SetBox(d, 20, 14, 10);
    LayOnly(t2);
    EXPECT_EQ(d->box.right, q->box.right);
    // The quotient hangs below the bar, the dividend's ink ends entry 4 plus the bar above the sign's bottom.
    EXPECT_EQ(q->box.top, s2->box.bottom + 1);
    EXPECT_EQ(d->box.top + d->ink.bottom, s2->box.bottom - 1 - 1);
    EXPECT_EQ(s2->param, 1u);
    EXPECT_EQ(t2->baseline, d->box.top + 10);
}

TEST_F(DivisionLayout, AngleDivisionSizesItsSign) {
    for (uint32_t kind : {55u, 56u}) {
        for (int32_t inkHeight : {8, 13}) {
            ceq* b = Box();
            ceq* s = Stretchy(kind);
            ceq* t = Hold(With(Tmpl(60), {b, s}));
            SetBox(b, 20, inkHeight, inkHeight - 2);
            LayOnly(t);
            const int32_t h = kind == 56 && inkHeight >= 10 ? inkHeight : 10;
            EXPECT_EQ(SignedWidth(s->box), 30) << kind << inkHeight;
            EXPECT_EQ(SignedHeight(s->box), h + 2) << kind << inkHeight;
            EXPECT_EQ(s->ink, myrect(0, 0, 30, h + 2));
            EXPECT_EQ(b->box.left, 8) << kind << inkHeight;
            // The bar lies 1 below the larger of the baseline + 1 and the ink bottom + 1.
            EXPECT_EQ(s->box.bottom, b->box.top + inkHeight + 1 + 1) << kind << inkHeight;
            EXPECT_EQ(s->param, 1u);
            EXPECT_EQ(t->baseline, b->box.top + b->baseline);
        }
    }
}

TEST_F(DivisionLayout, DivisionsReadWholeLayOut) {
    for (uint32_t number : {13u, 14u, 54u, 55u, 60u}) {
        const bool two = number == 14 || number == 55;
        ceq* a = Row("12");
        ceq* sign = Stretchy(number == 60 ? 55 : (number >= 54 ? 35 : 32));
        ceq* t = two ? With(Tmpl(number), {a, Row("345"), sign}) : With(Tmpl(number), {a, sign});
        Clear();
        Lay(With(Box(), {t}));
        EXPECT_GE(sign->box.left, 0) << number;
        EXPECT_GT(SignedWidth(t->box), SignedWidth(a->box)) << number;
        EXPECT_EQ(t->box.top, 0) << number;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace tlayout_test
