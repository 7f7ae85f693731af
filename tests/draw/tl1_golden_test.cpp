// Golden pictures of the fraction, script, under/over script, limit, accent and box templates read from QXF
// text and drawn with the program's own fonts at zoom 300.
#include <gtest/gtest.h>

#include "golden_check.h"

namespace QX_TEST_FILE {
namespace {

const QxfGolden kTemplateGoldens[] = {
    // a over b, the numerator holding a small stacked fraction 1 over 2.
    {"tl1_fraction", "\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)\\C(+)\\T(7){\\B{\\C(2)}\\B{\\C(1)}\\V(23)}}\\V(23)}}"},
    // x with subscript i and superscript 2.
    {"tl1_scripts", "\\B{\\C(x)\\T(15){\\B{\\C(i)}\\B{\\C(2)}}\\C(+)\\C(y)}"},
    // abc with u under and o over it.
    {"tl1_under_over", "\\B{\\T(21){\\B{\\C(a)\\C(b)\\C(c)}\\B{\\C(u)}\\B{\\C(o)}}}"},
    // lim with n = 1 below and k above (typed as letters, so set in the variable style).
    {"tl1_limits", "\\B{\\T(27){\\B{\\C(l)\\C(i)\\C(m)}\\B{\\C(n)\\C(=)\\C(1)}\\B{\\C(k)}}}"},
    // A hat over the whole fraction a over b.
    {"tl1_accent", "\\B{\\T(49){\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}\\A(2,12)}}"},
    // A framed a + b beside a struck-out c.
    {"tl1_box_negate", "\\B{\\T(57){\\B{\\C(a)\\C(+)\\C(b)}\\V(38,0)}\\C(=)\\T(56){\\B{\\C(c)}\\V(21)}}"},
};

TEST(GoldenPictureTemplates1, FractionScriptLimitAccentAndBoxTemplatesAtZoom300) {
    CheckQxfGoldens(kTemplateGoldens);
}

}  // namespace
}  // namespace QX_TEST_FILE
