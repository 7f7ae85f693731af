// Golden pictures of the fence, matrix, horizontal fence, root, division and bar templates read from QXF text and
// drawn with the program's own fonts at zoom 300.
#include <gtest/gtest.h>

#include "golden_check.h"

namespace QX_TEST_FILE {
namespace {

const QxfGolden kTemplateGoldens[] = {
    // A tall parenthesis pair around a fraction, and a mid bar between a fraction and a letter.
    {"tl2_fences",
     "\\B{\\T(0,2){\\B{\\T(6){\\B{\\C(b)\\C(+)\\C(c)}\\B{\\C(a)}\\V(23)}}\\V(3)\\V(4)}"
     "\\T(5,2){\\B{\\T(6){\\B{\\C(2)}\\B{\\C(1)}\\V(23)}}\\B{\\C(x)}\\V(22)}}"},
    // A 3 x 3 matrix with lines below the first two rows and right of the first two columns.
    {"tl2_matrix",
     "\\B{\\T(47,3,3,0,1){\\HL(23,0,0,2)\\HL(23,1,0,2)\\VL(22,0,0,2)\\VL(22,1,0,2)"
     "\\R(1,0){\\B{\\C(a)}\\B{\\C(d)}\\B{\\C(g)}}\\R(1,0){\\B{\\C(b)}\\B{\\C(e)\\C(+)\\C(1)}\\B{\\C(h)}}"
     "\\R(1,0){\\B{\\C(c)}\\B{\\C(f)}\\B{\\C(i)}}}}"},
    // An over-brace with its label.
    {"tl2_over_brace", "\\B{\\T(3){\\B{\\C(a)\\C(+)\\C(b)\\C(+)\\C(c)}\\B{\\C(n)}\\V(15)}}"},
    // A square root and a cube root.
    {"tl2_roots",
     "\\B{\\T(11,0){\\B{\\C(x)}\\V(0)}\\C(+)\\T(12,0){\\B{\\C(y)\\C(+)\\C(1)}\\B{\\C(3)}\\V(0)}}"},
    // A long division with its quotient.
    {"tl2_long_division", "\\B{\\T(14){\\B{\\C(1)\\C(2)\\C(3)}\\B{\\C(4)\\C(1)}\\V(32)}}"},
    // An over bar on an italic letter and an under-brace.
    {"tl2_bars",
     "\\B{\\T(46){\\B{\\C(x)}\\V(23)}\\C(+)\\T(45){\\B{\\C(a)\\C(+)\\C(b)}\\V(16)}}"},
};

TEST(GoldenPictureTemplates2, FenceMatrixRootDivisionAndBarTemplatesAtZoom300) {
    CheckQxfGoldens(kTemplateGoldens);
}

}  // namespace
}  // namespace QX_TEST_FILE
