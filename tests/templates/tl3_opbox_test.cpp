// Operator box templates: a large operator with its operand and limits.
#include "templates/operator_box.h"
#include "template_support.h"
#include "tlayout1_fixture.h"

namespace tlayout_test {
namespace {

class OperatorBoxLayout : public TemplateLayout {
protected:
    static void Set(ceq* c, int32_t w, int32_t h, int32_t inkTop, int32_t inkBottom, int32_t base) {
        c->box.Set(0, 0, w, h);
        c->ink.Set(0, inkTop, w, inkBottom);
        c->baseline = base;
    }
    // The operator 20 x 24 with baseline 16; the operand 12 x 12 (ink 2-9, baseline 10), limits 6 x 8 (ink 1-7,
    // baseline 6) unless a case widens them. Children in template order, the operator last.
    ceq* Build(uint32_t number, uint32_t align = 0) {
        ceq* t = Tmpl(number, align);
        op_ = Counted(ceq::kLargeOp, 450, 450, 1);
        op_->size = 3;
        b_ = Box();
        l_ = (number == 35) ? nullptr : Box(1);
        u_ = (number == 37 || number == 39) ? Box(1) : nullptr;
        With(t, {b_});
        if (l_ != nullptr) {
            With(t, {l_});
        }
        if (u_ != nullptr) {
            With(t, {u_});
        }
        With(t, {op_});
        if (eq.GetRoot() != nullptr) {
            ceq::Delete(eq.GetRoot());
        }
        eq.SetRoot(With(Box(), {t}));
        Set(op_, 20, 24, 0, 24, 16);
        Set(b_, 12, 12, 2, 9, 10);
        if (l_ != nullptr) {
            Set(l_, 6, 8, 1, 7, 6);
        }
        if (u_ != nullptr) {
            Set(u_, 6, 8, 1, 7, 6);
        }
        return t;
    }
    static void Run(ceqn* eq, ceq* t) {
        const ceqn_element* h = GetTemplateTableEntry(t->subtype);
        ASSERT_NE(h, nullptr);
        h->Layout(eq, t);
    }
    ceq* op_ = nullptr;
    ceq* b_ = nullptr;
    ceq* l_ = nullptr;
    ceq* u_ = nullptr;
};

TEST_F(OperatorBoxLayout, OperandGapIsTruncatedUpTo38AndRoundedIn39) {
    // Entry 32 at 12 pt and zoom 150 gives 3.6: 3 px in 35-38, 4 px in 39. Narrow limits below and above never
    // push; limits beside the operator always precede the operand.
    eq.zoom = 150;
    for (uint32_t number = 35; number <= 39; ++number) {
        ceq* t = Build(number);
        Run(&eq, t);
        int32_t after = op_->box.right;
        if (number == 36 || number == 37) {
            after = u_ != nullptr ? std::max(l_->box.right, u_->box.right) : l_->box.right;
        }
        EXPECT_EQ(b_->box.left, after + (number == 39 ? 4 : 3)) << number;
        EXPECT_EQ(t->baseline, b_->box.top + b_->baseline);
        EXPECT_EQ(b_->box.top + b_->baseline, op_->box.top + op_->baseline);
    }
}

TEST_F(OperatorBoxLayout, SideLimitsHugTheOperatorInk) {
    ceq* t = Build(37);
    Run(&eq, t);
    // The upper limit's middle one below the operator's top pushes everything down 2.
    EXPECT_EQ(u_->box.top, 0);
    EXPECT_EQ(op_->box.top, 2);
    EXPECT_EQ(b_->box.top, 8);
    EXPECT_EQ(l_->box.top, 2 + 24 + 1 - 6);
    EXPECT_EQ(u_->box.left, 21);
    EXPECT_EQ(l_->box.left, 21);
    // The operand follows the limits (entry 32: 2 px), though it would fit between them.
    EXPECT_EQ(b_->box.left, 27 + 2);
    EXPECT_EQ(t->box, myrect(0, 0, 41, 29));

    // The wider limit decides, upper or lower.
    for (const bool upperWider : {false, true}) {
        t = Build(37);
        Set(upperWider ? u_ : l_, 30, 8, 1, 7, 6);
        Run(&eq, t);
        EXPECT_EQ(b_->box.left, std::max(l_->box.right, u_->box.right) + 2) << upperWider;
        EXPECT_EQ(b_->box.left, 21 + 30 + 2) << upperWider;
    }
    t = Build(36);
    Run(&eq, t);
    EXPECT_EQ(b_->box.left, l_->box.right + 2);
}

TEST_F(OperatorBoxLayout, WideLimitsBelowCentreTheOperatorAndMayPushTheOperand) {
    struct Case {
        uint32_t number;
        bool wideLower, wideUpper;
        int32_t operandInkBottom;
        int32_t operatorLeft, operandLeft;
    };
    const Case cases[] = {
        // 38: the 30-wide lower limit is centred on the operator and reaches left of 0: all move right 5.
        {38, true, false, 9, 5, 25 + 2},   // the operand ends above the limit: next to the operator
        {38, true, false, 40, 5, 30 + 2},  // it reaches below the limit's top: past the limit
        // 39: a wide upper limit that ends above the operand's top does not push it.
        {39, false, true, 9, 5, 25 + 2},
        {39, true, false, 40, 5, 30 + 2},
        {39, true, true, 40, 5, 30 + 2},
    };
    for (const Case& c : cases) {
        ceq* t = Build(c.number);
        if (c.wideLower) {
            Set(l_, 30, 8, 1, 7, 6);
        }
        if (c.wideUpper) {
            Set(u_, 30, 8, 1, 7, 6);
        }
        b_->ink.bottom = c.operandInkBottom;
        Run(&eq, t);
        EXPECT_EQ(op_->box.left, c.operatorLeft) << c.number << " " << c.operandInkBottom;
        EXPECT_EQ(std::min(l_->box.left, u_ != nullptr ? u_->box.left : 0), 0);
        EXPECT_EQ(b_->box.left, c.operandLeft);
        // The lower limit starts G (1) below the operator's ink, D (6) - 6 being less.
        EXPECT_EQ(l_->box.top, op_->box.top + 24 + 1);
        if (u_ != nullptr) {
            // The operator's ink starts below the upper limit's ink by G, or its baseline by H, the lower.
            EXPECT_EQ(op_->box.top, u_->box.top + 8);
        }
    }
}

TEST_F(OperatorBoxLayout, AlignOneRaisesTheOperandMiddleToTheAxis) {
    for (uint32_t align : {0u, 1u}) {
        ceq* t = Build(35, align);
        Set(b_, 12, 20, 0, 20, 10);
        Run(&eq, t);
        // Align 1: baseline 4 + 20 / 2 = 14 (entry 98 at 15 %).
        const int32_t base = align == 1 ? 14 : 10;
        EXPECT_EQ(b_->baseline, base) << align;
        EXPECT_EQ(b_->box.top, 16 - base);
        EXPECT_EQ(t->baseline, 16);
    }
}

// Every template with limits beside its sign, read and laid out with the real fonts: the operand or integrand
// starts right of both limits and of the sign, empty limits included, whatever "Max height to stay inbetween
// script boxes" says.
TEST_F(OperatorBoxLayout, BodiesFollowLimitsBesideTheSign) {
    for (const char* text : {"\\B{\\T(37,0){\\B{\\C(k)}\\B{\\C(j)\\C(=)\\C(1)\\C(0)\\C(0)\\C(0)}"
                             "\\B{\\C(m)\\C(m)\\C(m)}\\L(450,1)}}",
                             "\\B{\\T(37,1){\\B{\\C(x)}\\B{\\C(i)}\\B{\\C(n)\\C(n)\\C(n)\\C(n)}\\L(450,1)}}",
                             "\\B{\\T(37,0){\\B{\\C(x)}\\B{}\\B{}\\L(450,1)}}",
                             "\\B{\\T(36,0){\\B{\\C(x)}\\B{\\C(i)\\C(=)\\C(1)}\\L(450,1)}}",
                             "\\B{\\T(36,0){\\B{\\C(x)}\\B{}\\L(450,2)}}",
                             "\\B{\\T(32,0){\\B{\\C(x)}\\B{\\C(a)\\C(a)\\C(a)}\\B{\\C(b)\\C(b)\\C(b)\\C(b)}\\I(0,1)}}",
                             "\\B{\\T(32,1){\\B{\\C(x)}\\B{\\C(a)}\\B{\\C(b)}\\V(1,1)}}",
                             "\\B{\\T(32,0){\\B{\\C(x)}\\B{}\\B{}\\I(0,1)}}",
                             "\\B{\\T(31,0){\\B{\\C(x)}\\B{\\C(0)}\\I(0,1)}}",
                             "\\B{\\T(31,0){\\B{\\C(x)}\\B{\\C(0)}\\I(0,3)}}",
                             "\\B{\\T(31,0){\\B{\\C(x)}\\B{}\\V(2,1)}}"}) {
        for (const float entry92 : {0.0f, 50.0f, 500.0f}) {
            eq.GetSpacing(92)->value = entry92;
            ceq* root = tmpltest::Read(text);
            ASSERT_NE(root, nullptr) << text;
            Lay(root);
            ceq* t = root->firstChild;
            ceq* body = t->firstChild;
            int32_t rightmost = INT32_MIN;
            for (ceq* c = body->next; c != nullptr; c = c->next) {
                rightmost = std::max(rightmost, c->box.right);
            }
            EXPECT_GT(body->box.left, rightmost) << text << " entry 92 " << entry92;
        }
    }
}

TEST_F(OperatorBoxLayout, SummationTemplatesReadLayOutAndWriteBack) {
    for (const char* text : {"\\B{\\T(35,0){\\B{\\C(x)}\\L(450,1)}}",
                             "\\B{\\T(39,1){\\B{\\C(x)}\\B{\\C(i)}\\B{\\C(n)}\\L(450,1)}}",
                             "\\B{\\T(37,0){\\M(0,0){\\B{\\C(x)}\\B{\\C(y)}}\\B{\\C(i)}\\B{\\C(n)}\\L(450,2)}}"}) {
        ceq* root = tmpltest::Read(text);
        ASSERT_NE(root, nullptr) << text;
        Lay(root);
        ceq* t = root->firstChild;
        ceq* operand = t->firstChild;
        ceq* op = t->firstChild;
        while (op->next != nullptr) {
            op = op->next;
        }
        EXPECT_GT(operand->box.left, op->box.left) << text;
        EXPECT_EQ(t->baseline, operand->box.top + operand->baseline);
        EXPECT_EQ(tmpltest::Write(root), text);
    }
}

}  // namespace
}  // namespace tlayout_test
