// Operator box templates: a large operator with its operand and limits.
#include "templates/operator_box.h"
#include "template_support.h"
#include "tlayout1_fixture.h"

namespace tlayout_test {
namespace QX_TEST_FILE {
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
    // Entry 32 at 12 pt and zoom 150 gives 3.6: 3 px in 35-38, 4 px in 39. The narrow limits never push.
    eq.zoom = 150;
    for (uint32_t number = 35; number <= 39; ++number) {
        ceq* t = Build(number);
        Run(&eq, t);
        EXPECT_EQ(b_->box.left, op_->box.right + (number == 39 ? 4 : 3)) << number;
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
    EXPECT_EQ(b_->box.left, 22);
    EXPECT_EQ(t->box, myrect(0, 0, 34, 29));

    // An operand whose ink reaches the lower limit moves past the limits.
    t = Build(36);
    b_->ink.bottom = 30;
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

TEST_F(OperatorBoxLayout, OperandBesideTwoLimitsMovesPastTheWiderWhenEitherReachesIt) {
    struct Case {
        bool upperReaches, lowerReaches;
        int32_t upperWidth, lowerWidth;
        int32_t operandLeft;
    };
    // Limits start at 21 (one after the operator); entry 32 gives a gap of 2.
    const Case cases[] = {
        {false, false, 30, 6, 22},      // both clear the operand: next to the operator, however wide
        {true, false, 6, 30, 21 + 30 + 2},   // the upper limit's ink meets the operand's top
        {false, true, 30, 6, 21 + 30 + 2},   // the operand's ink reaches the lower limit
        {true, true, 6, 10, 21 + 10 + 2},
    };
    for (const Case& c : cases) {
        ceq* t = Build(37);
        Set(u_, c.upperWidth, 8, 1, c.upperReaches ? 8 : 7, 6);
        Set(l_, c.lowerWidth, 8, 1, 7, 6);
        if (c.lowerReaches) {
            b_->ink.bottom = 30;
        }
        Run(&eq, t);
        EXPECT_EQ(b_->box.left, c.operandLeft) << c.upperReaches << c.lowerReaches;
    }
}

// Templates with limits beside the sign, read and laid out with the real fonts, empty limits included: the operand
// or integrand never meets a limit's ink, whatever "Max height to stay inbetween script boxes" says, and a
// negative value always puts the integrand past the limits.
TEST_F(OperatorBoxLayout, BodiesBesideTheLimitsNeverMeetTheirInk) {
    const auto inkOf = [](const ceq* c) {
        return myrect(c->box.left + c->ink.left, c->box.top + c->ink.top, c->box.left + c->ink.right,
                      c->box.top + c->ink.bottom);
    };
    const auto meet = [](const myrect& a, const myrect& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    bool someStayed = false;
    for (const char* text : {"\\B{\\T(37,0){\\B{\\C(k)}\\B{\\C(j)\\C(=)\\C(1)\\C(0)\\C(0)\\C(0)}"
                             "\\B{\\C(m)\\C(m)\\C(m)}\\L(450,1)}}",
                             "\\B{\\T(37,1){\\B{\\C(x)}\\B{\\C(i)}\\B{\\C(n)\\C(n)\\C(n)\\C(n)}\\L(450,1)}}",
                             "\\B{\\T(37,0){\\B{\\M(0,0){\\B{\\C(x)}\\B{\\C(y)}\\B{\\C(z)}}}\\B{\\C(i)}"
                             "\\B{\\C(n)}\\L(450,1)}}",
                             "\\B{\\T(37,0){\\B{\\C(x)}\\B{}\\B{}\\L(450,1)}}",
                             "\\B{\\T(36,0){\\B{\\C(x)}\\B{\\C(i)\\C(=)\\C(1)}\\L(450,1)}}",
                             "\\B{\\T(36,0){\\B{\\C(x)}\\B{}\\L(450,2)}}",
                             "\\B{\\T(32,0){\\B{\\C(x)}\\B{\\C(a)\\C(a)\\C(a)}\\B{\\C(b)\\C(b)\\C(b)\\C(b)}\\I(0,1)}}",
                             "\\B{\\T(32,1){\\B{\\C(x)}\\B{\\C(a)}\\B{\\C(b)}\\V(1,1)}}",
                             "\\B{\\T(32,0){\\B{\\C(x)}\\B{}\\B{}\\I(0,1)}}",
                             "\\B{\\T(31,0){\\B{\\C(x)}\\B{\\C(0)}\\I(0,1)}}",
                             "\\B{\\T(31,0){\\B{\\C(x)}\\B{\\C(0)}\\I(0,3)}}",
                             "\\B{\\T(31,0){\\B{\\C(x)}\\B{}\\V(2,1)}}"}) {
        for (const float entry92 : {-10.0f, 0.0f, 50.0f, 500.0f}) {
            eq.GetSpacing(92)->value = entry92;
            ceq* root = tmpltest::Read(text);
            ASSERT_NE(root, nullptr) << text;
            Lay(root);
            ceq* t = root->firstChild;
            ceq* body = t->firstChild;
            ceq* sign = body;
            int32_t rightmostLimit = INT32_MIN;
            for (ceq* c = body->next; c != nullptr; c = c->next) {
                sign = c;
                if (c->next != nullptr) {
                    rightmostLimit = std::max(rightmostLimit, c->box.right);
                    EXPECT_FALSE(meet(inkOf(body), inkOf(c))) << text << " entry 92 " << entry92;
                }
            }
            EXPECT_GT(body->box.left, sign->box.right) << text << " entry 92 " << entry92;
            if (sign->kind != ceq::kLargeOp && entry92 < 0) {
                EXPECT_GT(body->box.left, rightmostLimit) << text;
            }
            someStayed = someStayed || body->box.left < rightmostLimit;
        }
    }
    // The rule is live with the real fonts: some short body sits between its limits.
    EXPECT_TRUE(someStayed);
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
}  // namespace QX_TEST_FILE
}  // namespace tlayout_test
