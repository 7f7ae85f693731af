// Integral, operator box and arrow templates with missing children or extreme settings: nothing is read past the
// children present, and every length saturates.
#include <cmath>

#include "tlayout1_fixture.h"

namespace tlayout_test {
namespace QX_TEST_FILE {
namespace {

constexpr uint32_t kNumbers[] = {30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 63};

TEST_F(TemplateLayout, TooFewChildrenLeaveTheTemplateAlone) {
    for (uint32_t number : kNumbers) {
        for (uint32_t children = 0; children < 3; ++children) {
            ceq* t = Tmpl(number);
            for (uint32_t i = 0; i < children; ++i) {
                With(t, {Row("a")});
            }
            eq.SetRoot(With(Box(), {t}));
            t->box.Set(0, 0, 0, 0);
            if (children == 0 || (number <= 39 && children < 2 + (number % 5 == 0 ? 0u : 1u))) {
                GetTemplateTableEntry(number)->Layout(&eq, t);
                EXPECT_EQ(t->box, myrect(0, 0, 0, 0)) << number << " with " << children;
            }
            eq.ForceLayoutBox(eq.GetRoot());  // a full layout of whatever is there runs without fault
            ceq::Delete(eq.GetRoot());
            eq.SetRoot(nullptr);
        }
    }
}

TEST_F(TemplateLayout, ExtremeSpacingSaturates) {
    // Every entry the families read, huge, tiny and negative; children built as the templates make them.
    const uint32_t entries[] = {12, 30, 31, 32, 36, 48, 49, 50, 51, 64, 70, 72, 86, 92, 98, 107, 113, 119, 124, 125,
                                129, 144};
    for (float value : {1e30f, -1e30f, 1e9f, -1e9f, 0.0f, NAN}) {
        for (uint32_t e : entries) {
            eq.GetSpacing(e)->value = value;
        }
        for (uint32_t number : kNumbers) {
            ceq* t = Tmpl(number, 1);
            if (number <= 39) {
                With(t, {Row("ab")});
                const uint32_t limits = number % 5 == 0 ? 0 : (number % 5 == 2 || number % 5 == 4 ? 2 : 1);
                for (uint32_t i = 0; i < limits; ++i) {
                    With(t, {Row("i", 1)});
                }
                ceq* sign = number >= 35 ? Counted(ceq::kLargeOp, 450, 450, 1) : Counted(ceq::kIntegral, 0, 0, 2);
                sign->size = 3;
                With(t, {sign});
            } else if (number <= 42) {
                if (number != 42) {
                    With(t, {Row("x", 1)});
                }
                if (number != 41) {
                    With(t, {Row("y", 1)});
                }
                With(t, {Stretchy(30)});
            } else {
                With(t, {Row("xf"), Stretchy(29)});
            }
            Lay(With(Box(), {t}));
            EXPECT_LE(t->box.left, t->box.right) << number << " at " << value;
            EXPECT_LE(t->box.top, t->box.bottom);
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace tlayout_test
