// Golden pictures of the integral, operator box and arrow templates read from QXF text and drawn with the
// program's own fonts at zoom 300.
#include <gtest/gtest.h>

#include "golden_check.h"

namespace QX_TEST_FILE {
namespace {

const QxfGolden kTemplateGoldens[] = {
    // A stretchy double integral with limits below and above, a fixed contour integral with side limits.
    {"tl3_integrals",
     "\\B{\\T(34,0){\\B{\\C(f)\\C(d)\\C(x)}\\B{\\C(0)}\\B{\\C(1)}\\V(1,2)}"
     "\\T(32,0){\\B{\\C(g)\\C(d)\\C(s)}\\B{\\C(C)}\\B{\\C(n)}\\I(1,1)}}"},
    // A summation with limits below and above.
    {"tl3_sum", "\\B{\\T(39,0){\\B{\\C(a)}\\B{\\C(k)\\C(=)\\C(1)}\\B{\\C(n)}\\L(450,1)}}"},
    // A long right arrow with text above and below.
    {"tl3_long_arrow", "\\B{\\C(A)\\T(40){\\B{\\C(y)}\\B{\\C(x)\\C(+)\\C(1)}\\V(30)}\\C(B)}"},
    // An over arrow, an under harpoon and a centre arrow.
    {"tl3_vector_arrows",
     "\\B{\\T(44){\\B{\\C(v)}\\V(30)}\\C(+)\\T(43){\\B{\\C(a)\\C(b)}\\V(54)}\\C(+)\\T(63){\\B{\\C(x)\\C(y)}\\V(31)}}"},
};

TEST(GoldenPictureTemplates3, IntegralOperatorAndArrowTemplatesAtZoom300) {
    CheckQxfGoldens(kTemplateGoldens);
}

}  // namespace
}  // namespace QX_TEST_FILE
