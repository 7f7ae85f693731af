// Presentation MathML read into the conversion tree: token elements, rows, layout elements, style attributes and
// fenced expressions, each case checked as a tree dump and by a piece of the QXF text the editor then opens.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "convert/export/ml_entry_points.h"
#include "convert/import/mathml/ml_mathml.h"
#include "convert/import/ml_import_entry_points.h"
#include "convert_export/treaders_fixture.h"
#include "convert_import/import_fixture.h"
#include "convert_import/mathml_cases.h"
#include "fuzz/fuzz_targets.h"
#include "platform/codepage.h"
#include "platform/resources.h"

namespace QX_TEST_FILE {
namespace {

using MathMLPresentation = ImportTest;

// Identifiers, numbers, operators, texts and string literals; the alphabet capitals, the signs that take the next
// element into their body, code-page characters, spaces, invisible operators and unknown characters.
TEST_F(MathMLPresentation, TokensBecomeCharactersSymbolsAndSigns) {
    // In the dumps one letter alone is italic (f=4) and a longer run upright (f=0). A sum takes
    // exactly one element into its body, so the "mrow" goes in and "y" stays outside; of two
    // integral signs in one "mo" the last takes it. A character that becomes an element of its own
    // splits a run, and the blank beside the split is dropped, while "a b" stays one run. The
    // numbers that end some cases change the outcome: U+211D is then kept as Unicode 8477 and not
    // read as "R" in style 33.
    RunCases({
        {"<mi>x</mi><mi>sin</mi>",
         R"t(Char "x" strut=0 k=9 set=0 f=4 si=-1
Char "sin" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\C(x)\\C(sin)"},
        {"<mn>12.5</mn><mn>-1</mn>",
         R"t(Char "12.5" strut=0 k=9 set=0 f=0 si=-1
Symbol 291 strut=0 k=4 set=0 f=0 si=-1
Char "1" strut=0 k=9 set=1 f=0 si=-1
)t",
         "\\C(12.5)\\S(291)"},
        {"<mo>+</mo><mo>=</mo>",
         R"t(Symbol 378 strut=0 k=4 set=0 f=0 si=-1
Symbol 187 strut=0 k=4 set=0 f=0 si=-1
)t",
         "\\S(378)\\S(187)"},
        {"<mi mathvariant='double-struck'>R</mi><mi mathvariant='double-struck'>r</mi><mi mathvariant='bold-fraktur'>R</mi>",
         R"t(Char "R" strut=0 k=9 set=1 f=0 si=33
Char "r" strut=0 k=9 set=1 f=0 si=33
Char "R" strut=0 k=9 set=1 f=2 si=35
)t",
         "\\C[,,,33,,,,0,,](R)\\C[,,,33,,,,0,,](r)\\C[,,,35,,,,2,0,](R)"},
        {"<mi>&#x211D;</mi><mi>&#x1D549;</mi><mi>&#x1D53D;</mi><mi>&#x1D4AB;&#x1D509;</mi>",
         R"t(Char "R" strut=0 k=9 set=1 f=0 si=33
Char "R" strut=0 k=9 set=1 f=0 si=33
Char "F" strut=0 k=9 set=1 f=0 si=33
Char "P" strut=0 k=9 set=1 f=0 si=34
Char "F" strut=0 k=9 set=1 f=0 si=35
)t",
         nullptr},
        {"<mi>&#x211D;</mi>",
         R"t(Unicode 8477 strut=0 k=0 set=1 f=0 si=-1
)t",
         nullptr, 0, 371},
        {"<mo>&#x2211;</mo><mrow><mi>x</mi></mrow><mi>y</mi>",
         R"t(Sum t=35 id=450 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
Char "y" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\T(35){\\B{\\C(x)}"},
        {"<mtext>&#x2211;</mtext><mi>x</mi>",
         R"t(Sum t=35 id=450 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         nullptr},
        // Text beyond the code page stays text, blanks between its words kept: letters of other scripts are
        // never symbols (a Cyrillic ka is not the blackboard k).
        {"<mtext> caf&#xE9;  &#x436;&#x43A; &#x3B1;</mtext>",
         "Space 12 k=5 set=1 f=-1 si=7\n"
         "Char \"caf\xE9\" strut=0 k=9 set=1 f=-1 si=7\n"
         "Space 12 k=5 set=1 f=-1 si=7\n"
         "Unicode 1078 strut=0 k=0 set=1 f=-1 si=7\n"
         "Unicode 1082 strut=0 k=0 set=1 f=-1 si=7\n"
         "Space 12 k=5 set=1 f=-1 si=7\n"
         "Unicode 945 strut=0 k=0 set=1 f=-1 si=7\n",
         nullptr},
        // A union sign is a binary operator unless largeop makes it the large operator.
        {"<mo>&#x222A;</mo><mi>B</mi>",
         R"t(Symbol 147 strut=0 k=4 set=0 f=0 si=-1
Char "B" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\S(147)"},
        {"<mo largeop=\"true\">&#x222A;</mo><mi>B</mi>",
         R"t(Sum t=35 id=86 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "B" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
)t",
         "(86,1)"},
        {"<mi>&#xA0;</mi>",
         R"t(Unicode 160 strut=0 k=0 set=1 f=0 si=-1
)t",
         "\\u[,,,,,,,0,,](160)"},
        {"<mi>&#xA0;</mi>",
         R"t(Space 4 k=5 set=0 f=0 si=-1
)t",
         "\\SP(4)", 0, 371},
        {"<mi>a&#xE9; b</mi><mi>a b</mi>",
         R"t(Char "a" strut=0 k=9 set=0 f=4 si=-1
Unicode 233 strut=0 k=0 set=1 f=0 si=-1
Char "b" strut=0 k=9 set=0 f=4 si=-1
Char "a b" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\C(a)\\u[,,,,,,,0,,](233)\\C(b)\\C(a b)"},
        // The invisible operators add nothing; the double-struck italic d is itself, not the letter d.
        {"<mo>&#x2062;</mo><mo>&#x2061;</mo><mi>&#x2146;</mi><mglyph/>",
         R"t(Unicode 8518 strut=0 k=0 set=1 f=0 si=-1
)t",
         "\\B{\\u[,,,,,,,0,,](8518)}"},
        {"<mi>&#xE01;</mi>",
         R"t(Unicode 3585 strut=0 k=0 set=1 f=0 si=-1
)t",
         "(3585)", 1, 440},
        {"<mo>&#x222B;&#x222B;</mo><mrow><mi>f</mi></mrow>",
         R"t(Integral t=30 \I(0,1) k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
Integral t=30 \I(0,1) k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "f" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
)t",
         "\\T(30){\\B{}"},
        {"<mi>&alpha;</mi><mi>&#x3B1;</mi><mo>&#x2219;</mo>",
         R"t(Symbol 57 strut=0 k=4 set=0 f=0 si=-1
Symbol 57 strut=0 k=4 set=0 f=0 si=-1
Symbol 126 strut=0 k=4 set=0 f=0 si=-1
)t",
         "\\S(57)\\S(57)"},
    });
}

// Brackets of a row pair into fences; a right-to-left row gives its roots the right-to-left form.
TEST_F(MathMLPresentation, RowsPairTheirBracketsIntoFences) {
    // A complete fence needs an opening and a closing bracket with no other bracket between them.
    // In "a(b(c)d)e" just "(c)" is complete: the outer "(" becomes a fence open to the right
    // around "b", the outer ")" one open to the left around "d", and the three stand side by side.
    // The two brackets needn't match, so "(a]" pairs. A pair with nothing inside stays two
    // characters. The right-to-left form of a root (t=61) isn't passed into a fence, where the
    // root is t=11.
    RunCases({
        // After the last fence the rest reads as a row does: a sign takes the element after it.
        {"<mrow><mo>(</mo><mi>x</mi><mo>)</mo><mo>&#x2211;</mo><mi>n</mi></mrow>",
         R"t(Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
Sum t=35 id=450 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "n" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
)t",
         "\\T(35){\\B{\\C(n)}"},
        {"<mrow><mo>(</mo><mi>x</mi><mo>)</mo></mrow>",
         R"t(Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\T(0,3){\\B{\\C(x)}"},
        {"<mrow><mo>(</mo><mo>)</mo></mrow>",
         R"t(Char "(" strut=0 k=9 set=0 f=0 si=-1
Char ")" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\C(\\()\\C(\\))"},
        {"<mrow><mo>(</mo><mi>x</mi></mrow>",
         R"t(Fence t=1 open=3 close=-1 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\T(1,3)"},
        {"<mrow><mi>x</mi><mo>)</mo></mrow>",
         R"t(Fence t=2 open=-1 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\T(2,3)"},
        {"<mrow><mo>(</mo><mi>a</mi><mo>]</mo></mrow>",
         R"t(Fence t=0 open=3 close=6 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
)t",
         nullptr},
        {"<mrow><mi>a</mi><mo>(</mo><mi>b</mi><mo>(</mo><mi>c</mi><mo>)</mo><mi>d</mi><mo>)</mo><mi>e</mi></mrow>",
         R"t(Char "a" strut=0 k=9 set=0 f=4 si=-1
Fence t=1 open=3 close=-1 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "c" strut=0 k=9 set=0 f=4 si=-1
Fence t=2 open=-1 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "d" strut=0 k=9 set=0 f=4 si=-1
Char "e" strut=0 k=9 set=0 f=4 si=-1
)t",
         nullptr},
        {"<mrow dir='rtl'><msqrt><mi>x</mi></msqrt></mrow>",
         R"t(Root t=61 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
)t",
         "\\T(61"},
        {"<mrow dir='rtl'><mo>(</mo><msqrt><mi>x</mi></msqrt><mo>)</mo></mrow>",
         R"t(Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Root t=11 k=0 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "x" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
)t",
         "\\T(11"},
    });
}

// Fractions, roots, enclosures, spaces and the style and phantom wrappers. A square root holds every element
// under it.
TEST_F(MathMLPresentation, LayoutElementsBecomeTheirTemplates) {
    // A bevelled fraction stays bevelled whatever its line thickness, and a third child of "mfrac"
    // is left out. With one child the read fails, yet the dump shows the fraction with its second
    // box empty. The order of words in "notation" doesn't matter, both diagonal strikes make one
    // element, and "box circle" nests one frame in the other. Without "notation" the long division
    // is used. A phantom is kept as white text, so its content isn't lost. The five "mspace" give
    // four spaces because the last has no width.
    RunCases({
        {"<mfrac bevelled='true' linethickness='0'><mi>a</mi><mi>b</mi></mfrac><mfrac linethickness='0'><mi>a</mi><mi>b</mi></mfrac><mfrac linethickness='0.0'><mi>a</mi><mi>b</mi><mi>c</mi></mfrac>",
         R"t(Fraction t=10 bar=21 k=12 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
Fraction t=52 bar=-1 k=12 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
Fraction t=52 bar=-1 k=12 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\T(10){\\B{\\C(a)}\\B{\\C(b)}"},
        {"<mfrac><mi>a</mi></mfrac>",
         R"t(FAIL 5 CMlMathML::ReadChildNode
Fraction t=6 bar=23 k=12 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
)t",
         nullptr},
        {"<mroot><mi>x</mi><mn>3</mn></mroot>",
         R"t(Root t=12 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "3" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\T(12, 0){\\B{\\C(x)}\\B{\\C(3)}"},
        {"<msqrt><mi>x</mi><mo>+</mo><mn>1</mn></msqrt>",
         R"t(Root t=11 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
    Symbol 378 strut=0 k=4 set=0 f=0 si=-1
    Char "1" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
)t",
         "\\T(11, 0){\\B{\\C(x)\\S(378)\\C(1)}"},
        {"<menclose notation='top left'><mi>a</mi></menclose><menclose notation='left top'><mi>b</mi></menclose><menclose notation='box'><mi>c</mi></menclose>",
         R"t(Frame style=1 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
Frame style=1 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
Frame style=0 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "c" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\T(57){\\B{\\C(a)}\\V(38,1)}"},
        {"<menclose notation='updiagonalstrike downdiagonalstrike'><mi>a</mi></menclose><menclose notation='box circle'><mi>b</mi></menclose><menclose><mi>c</mi></menclose><menclose notation='longdiv'><mi>d</mi><mi>e</mi></menclose>",
         R"t(Through kind=37 code=-1 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
Frame style=0 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Frame style=7 k=0 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "b" strut=0 k=9 set=0 f=4 si=-1
Fraction t=13 bar=32 k=12 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "c" strut=0 k=9 set=0 f=4 si=-1
Fraction t=13 bar=32 k=12 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "d" strut=0 k=9 set=0 f=4 si=-1
    Char "e" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\T(56){\\B{\\C(a)}\\V(37)}"},
        // A width of the window's own MathML is its space; any other the space nearest to it (2.4, 2 and 2
        // points at 12 points: a sixth of the size); no width, no space.
        {"<mspace width='0.17em'/><mspace width='0.2em'/><mspace width='2pt'/><mspace width='thinmathspace'/><mspace/>",
         R"t(Space 2 k=5 set=0 f=0 si=-1
Space 10 k=5 set=0 f=0 si=-1
Space 10 k=5 set=0 f=0 si=-1
Space 10 k=5 set=0 f=0 si=-1
)t",
         "\\B{\\SP(2)\\SP(10)\\SP(10)\\SP(10)}"},
        {"<mspace width='2pt'/>",
         R"t(Space 15 k=5 set=0 f=0 si=-1
)t",
         "\\SP(15)", 1, 440},
        {"<mphantom><mi>x</mi></mphantom>",
         R"t(Char "x" strut=0 k=9 set=1 f=4 si=-1 c=FFFFFF/128
)t",
         nullptr},
        {"<mstyle mathcolor='red'><mi>x</mi><mn>2</mn></mstyle>",
         R"t(Char "x" strut=0 k=9 set=1 f=4 si=-1 c=FF0000/128
Char "2" strut=0 k=9 set=1 f=0 si=-1 c=FF0000/128
)t",
         nullptr},
    });
}

// The separators go between the parts in the element's inherited style; empty delimiters with a bar give the
// middle-bar form, which needs exactly two parts.
TEST_F(MathMLPresentation, FencedExpressions) {
    // A separator list shorter than the gaps repeats its last sign: ";" serves all three gaps
    // between four parts. Blanks in the list are dropped, so "; ," gives ";" and then ",". With
    // both delimiters empty there is no fence to build, so a comma separator or a third part ends
    // in the error of CreateFence and an empty tree. An "mfenced" without children still gives a
    // fence around an empty box. A colour reaches the fence and its parts, while the dump shows
    // the comma without it.
    RunCases({
        {"<mfenced><mi>x</mi><mi>y</mi><mi>z</mi></mfenced>",
         R"t(Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
    Char "," strut=0 k=9 set=0 f=0 si=-1
    Char "y" strut=0 k=9 set=0 f=4 si=-1
    Char "," strut=0 k=9 set=0 f=0 si=-1
    Char "z" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\T(0,3){\\B{\\C(x)\\C(\\,)\\C(y)\\C(\\,)\\C(z)}"},
        {"<mfenced separators='; ,'><mi>x</mi><mi>y</mi><mi>z</mi></mfenced>",
         R"t(Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
    Char ";" strut=0 k=9 set=0 f=0 si=-1
    Char "y" strut=0 k=9 set=0 f=4 si=-1
    Char "," strut=0 k=9 set=0 f=0 si=-1
    Char "z" strut=0 k=9 set=0 f=4 si=-1
)t",
         nullptr},
        {"<mfenced open='[' separators=';'><mi>w</mi><mi>x</mi><mi>y</mi><mi>z</mi></mfenced>",
         R"t(Fence t=0 open=5 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "w" strut=0 k=9 set=0 f=4 si=-1
    Char ";" strut=0 k=9 set=0 f=0 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
    Char ";" strut=0 k=9 set=0 f=0 si=-1
    Char "y" strut=0 k=9 set=0 f=4 si=-1
    Char ";" strut=0 k=9 set=0 f=0 si=-1
    Char "z" strut=0 k=9 set=0 f=4 si=-1
)t",
         nullptr},
        {"<mfenced open='' close='' separators='|'><mi>x</mi><mi>y</mi></mfenced>",
         R"t(Mid code=22 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "y" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\T(5){\\B{\\C(x)}\\B{\\C(y)}"},
        {"<mfenced open='' close='' separators='&#x2016;'><mi>x</mi><mi>y</mi></mfenced>",
         R"t(Mid code=24 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "y" strut=0 k=9 set=0 f=4 si=-1
)t",
         nullptr},
        {"<mfenced open='' close='' separators='|'><mi>x</mi><mi>y</mi><mi>z</mi></mfenced>",
         R"t(FAIL 5 CMlMathML::CreateFence
)t",
         nullptr},
        {"<mfenced open='' close='' separators=','><mi>x</mi><mi>y</mi></mfenced>",
         R"t(FAIL 5 CMlMathML::CreateFence
)t",
         nullptr},
        {"<mfenced open=''><mi>x</mi></mfenced><mfenced/>",
         R"t(Fence t=2 open=-1 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
)t",
         nullptr},
        {"<mfenced mathcolor='red'><mi>x</mi><mi>y</mi></mfenced>",
         R"t(Fence t=0 open=3 close=4 k=6 set=1 f=-1 si=-1 c=FF0000/128
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=1 f=4 si=-1 c=FF0000/128
    Char "," strut=0 k=9 set=0 f=0 si=-1
    Char "y" strut=0 k=9 set=1 f=4 si=-1 c=FF0000/128
)t",
         "\\V[,,,,,,,,128,](3)"},
        {"<mfenced open='&#x27E8;' close='&#x27E9;'><mi>x</mi></mfenced>",
         R"t(Fence t=0 open=9 close=10 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         nullptr},
    });
}

// The element's own attributes into a style record of size 12 pt, black, with the given style flags.
struct StyleCase {
    // Pasted into the start tag of an "mi", so the text must be well-formed attributes in their
    // own quotes.
    const char* Attributes;
    // The flags before the call: 2 is bold, 4 italic, 6 both, 0 upright, and -1 means nothing was
    // decided yet.
    int32_t Flags;
    int32_t ExpectedFlags;
    // The size in points after the call; 12 means that the attribute changed nothing or came out
    // at the same size.
    double Size;
    const char* Unit;
    // The colour as 0xRRGGBB. The value 0 is the black the record starts with, so it also stands
    // for a colour name that wasn't taken.
    uint32_t Color;
};

TEST_F(MathMLPresentation, StyleAttributesReachTheStyleRecord) {
    // One reader serves all cases, and the colours they add stay in its list. The empty "math" is
    // read first so that the reader has the settings which the colour checks look into.
    CMlMathML reader(ImportOptions());
    ASSERT_TRUE(reader.ReadMathML("<math/>"));
    // The flags show which attribute wins. A "mathvariant" that names a weight or slant replaces
    // the flags, so bold-fraktur turns 4 into 2, while double-struck leaves 4 alone. "fontweight"
    // and "fontstyle" add up to 6 when no variant is given. For sizes, 18px is 18 * 0.75 = 13.5
    // points, 0.25in is 0.25 * 72 = 18, "small" is 12 / 1.2 = 10, and "1.5.7em" is read up to its
    // second point as 1.5 * 12 = 18. "fontsize" wins over "mathsize", and "color" over
    // "mathcolor".
    const StyleCase cases[] = {
        {"mathvariant='bold-fraktur'", 4, 2, 12, "pt", 0},
        {"mathvariant='double-struck'", 4, 4, 12, "pt", 0},
        {"mathvariant='sans-serif-bold-italic'", -1, 6, 12, "pt", 0},
        {"mathvariant='italic' fontweight='bold'", -1, 2, 12, "pt", 0},
        {"fontweight='bold' fontstyle='italic'", -1, 6, 12, "pt", 0},
        {"mathvariant='bold' fontstyle='italic'", -1, 4, 12, "pt", 0},
        {"mathvariant='normal' fontstyle='normal'", 4, 0, 12, "pt", 0},
        {"fontweight='normal' fontstyle='normal'", 4, 4, 12, "pt", 0},
        // Sizes in points: em, ex and % of the size that applies, named sizes a step of 1.2 down or up, absolute
        // units by their lengths; what no size can be made of leaves the size.
        {"mathsize='150%'", -1, -1, 18, "pt", 0},
        {"mathsize='2em'", -1, -1, 24, "pt", 0},
        {"mathsize='2ex'", -1, -1, 12, "pt", 0},
        {"mathsize='12'", -1, -1, 144, "pt", 0},  // a bare number: a multiple of the size that applies
        {"mathsize='0.5'", -1, -1, 6, "pt", 0},
        {"mathsize='big'", -1, -1, 14.4, "pt", 0},
        {"mathsize='small'", -1, -1, 10, "pt", 0},
        {"mathsize='normal'", -1, -1, 12, "pt", 0},
        {"mathsize='1.5.7em'", -1, -1, 18, "pt", 0},
        {"mathsize='18px'", -1, -1, 13.5, "pt", 0},
        {"mathsize='1pc'", -1, -1, 12, "pt", 0},
        {"mathsize='0.25in'", -1, -1, 18, "pt", 0},
        {"mathsize='2.54cm'", -1, -1, 72, "pt", 0},
        {"mathsize='25.4mm'", -1, -1, 72, "pt", 0},
        {"mathsize='huge'", -1, -1, 12, "pt", 0},
        {"mathsize='3furlongs'", -1, -1, 12, "pt", 0},
        {"mathsize='-2pt'", -1, -1, 12, "pt", 0},
        {"mathsize='0pt'", -1, -1, 12, "pt", 0},
        {"mathsize='.em'", -1, -1, 12, "pt", 0},
        {"mathsize='9pt' fontsize='20pt'", -1, -1, 20, "pt", 0},
        {"mathcolor='#ff0000'", -1, -1, 12, "pt", 0xFF0000},
        {"mathcolor='red'", -1, -1, 12, "pt", 0xFF0000},
        {"mathcolor='Red'", -1, -1, 12, "pt", 0},
        {"mathcolor='#'", -1, -1, 12, "pt", 0},
        {"mathcolor='#f00'", -1, -1, 12, "pt", 0x000F00},
        {"mathcolor='#123456789'", -1, -1, 12, "pt", 0xFFFFFF},
        {"mathcolor='blue' color='teal'", -1, -1, 12, "pt", 0x008080},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.Attributes);
        CMlXMLDocument document;
        ASSERT_TRUE(document.CreateByXML(std::string("<mi ") + c.Attributes + "/>"));
        // A fresh record for each case, so no size, flag or colour carries over from the case
        // before.
        CMlAttribute style;
        style.Size = 12;
        style.Unit = "pt";
        style.StyleFlags = c.Flags;
        reader.GetStyleAttributes(document.GetRootElement(), style);
        EXPECT_EQ(style.StyleFlags, c.ExpectedFlags);
        // Sizes come from multiplying and dividing, as 12 * 1.2 for "big", so they are compared
        // with the small tolerance of EXPECT_DOUBLE_EQ.
        EXPECT_DOUBLE_EQ(style.Size, c.Size);
        EXPECT_EQ(style.Unit.str(), c.Unit);
        EXPECT_EQ(style.Color, c.Color);
        // Black keeps the id 0. The id of another colour depends on what the earlier cases added
        // to the list, so it is looked up by its value and not written down here.
        EXPECT_EQ(style.ColorId, c.Color == 0 ? 0 : reader.GetPreference()->GetColorIndex(c.Color, false, 0));
    }
}

TEST_F(MathMLPresentation, ColoursAndFontsJoinTheSettingsLists) {
    CMlMathML reader(ImportOptions());
    ASSERT_TRUE(reader.ReadMathML("<math/>"));
    // The number of colours the settings have on their own, taken before a coloured document is
    // read.
    const size_t colours = reader.GetPreference()->Colors.size();
    ASSERT_TRUE(reader.ReadMathML("<math><mi mathcolor='#ff0000'>x</mi><mi color='red'>y</mi></math>"));
    const std::vector<CMlPreference::ColorRecord>& list = reader.GetPreference()->Colors;
    // "#ff0000" and "red" are the same colour and must share one record, so the list grows by one
    // and not by two.
    ASSERT_EQ(list.size(), colours + 1);
    // 128 is the id of the first colour added to these settings, the one the dumps of this file
    // show as "/128".
    EXPECT_EQ(list.back().Id, 128);
    EXPECT_EQ(list.back().Red, 1.0);
    EXPECT_EQ(list.back().Green, 0.0);
    // The colour reaches the QXF text on plain and inherited styles too, not only with style bits of their own.
    for (const char* content : {"<mn mathcolor='#ff0000'>2</mn>", "<mstyle mathcolor='#ff0000'><mi>x</mi></mstyle>"}) {
        // In the bracket after a tag the colour id is the ninth field, followed by an empty tenth,
        // which gives the ",128,](" looked for.
        const std::string text = Qxf(content);
        EXPECT_NE(text.find(",128,]("), std::string::npos) << content << ": " << text;
    }

    // A font family reaches the font list with a style that differs from the default; the same style but for the
    // family is the default's.
    const std::string bold = "<math><mi fontfamily='Arial' fontweight='bold'>x</mi><mi fontfamily='Arial'>y</mi></math>";
    ASSERT_TRUE(reader.ReadMathML(bold));
    // The lookup gives -1 for a font that isn't in the list. Checking that first keeps the
    // expected texts below from being built with a number that means no font.
    const int32_t arial = reader.GetPreference()->GetFontIndex("Arial", false);
    ASSERT_NE(arial, -1);
    // "x" is bold, which differs from the default italic, so its style is set and carries the
    // font. "y" asks for the font alone, so it counts as the default and the dump shows no font
    // for it.
    EXPECT_EQ(DumpTop(reader), "Char \"x\" strut=0 k=9 set=1 f=2 si=-1 font=" + std::to_string(arial) +
                                   ":Arial\nChar \"y\" strut=0 k=9 set=0 f=4 si=-1\n");
    std::string qxf;
    ASSERT_TRUE(MlConvertMathMLToQxf(bold, qxf, ImportOptions()));
    // In the bracket of a character the font id is the sixth field and the style flags are the
    // eighth, here 2 for bold.
    EXPECT_NE(qxf.find("\\C[,,,,," + std::to_string(arial) + ",,2,"), std::string::npos) << qxf;
    EXPECT_TRUE(qxfuzz::EditorRead(qxf));
}

TEST_F(MathMLPresentation, PercentOfAnUnsetSizeScalesTheBaseSize) {
    CMlMathML reader(ImportOptions());
    ASSERT_TRUE(reader.ReadMathML("<math/>"));
    double base = 0;
    std::string unit;
    // The size the settings give is read here and not written as a number, so the check holds for
    // whatever base size they have.
    ASSERT_TRUE(reader.GetPreference()->GetFontSize(0, base, unit));
    CMlAttribute unset;
    // The record has no size of its own yet, so the percentage applies to the base size and the
    // unit is taken from there too: 150% gives 1.5 times the base.
    reader.GetSizeValue("150%", unset);
    EXPECT_EQ(unset.Size, 1.5 * base);
    EXPECT_EQ(unset.Unit.str(), unit);
    CMlAttribute huge;
    // 400 nines are beyond the largest double, about 1.8e308. The size must still come out
    // positive and finite, because an infinite one couldn't be written as a number.
    reader.GetSizeValue(std::string(400, '9') + "%", huge);
    EXPECT_TRUE(huge.Size > 0 && huge.Size <= DBL_MAX);
}

// Characters outside the target's code page: the double-byte code page, else kept as their code points.
TEST_F(MathMLPresentation, WideCharactersTakeTheDoubleBytePage) {
    // The double-byte page is shared state outside the reader, so the old one is kept and put back
    // at the end. The checks in between are EXPECT and not ASSERT: a failed one goes on and still
    // reaches the restore.
    const uint32_t page = GetDoubleByteCodePage();
    ASSERT_TRUE(SetDoubleByteCodePage(932));
    // U+4E00 has the bytes 88 EA in code page 932 and becomes a wide character. The Thai letter
    // U+0E01 and the emoji U+1F600 aren't in that page and keep their code points. In the last
    // "mi" the change of kind splits the text into three elements.
    EXPECT_EQ(Tree("<mi>&#x4E00;</mi><mi>&#xE01;</mi><mi>x&#x4E00;&#x1F600;</mi>"),
              "Char \"\x88\xEA\" wide strut=0 k=9 set=1 f=0 si=-1\n"
              "Unicode 3585 strut=0 k=0 set=1 f=0 si=-1\n"
              "Char \"x\" strut=0 k=9 set=0 f=4 si=-1\n"
              "Char \"\x88\xEA\" wide strut=0 k=9 set=1 f=0 si=-1\n"
              "Unicode 128512 strut=0 k=0 set=1 f=0 si=-1\n");
    // The tree holds one code point, 128512, but the QXF writes UTF-16 units: 0x1F600 less 0x10000
    // is 0xF600, which splits into 0xD83D (55357) and 0xDE00 (56832).
    EXPECT_NE(Qxf("<mi>&#x1F600;</mi>").find("\\u[,,,,,,,0,,](55357,56832)"), std::string::npos);
    // A character of the double-byte page is written with its two bytes under the tag for wide
    // characters, not under the one for single-byte text.
    EXPECT_NE(Qxf("<mi>&#x4E00;</mi>").find("\\W[,,,,,,,0,,](\x88\xEA)"), std::string::npos);
    SetDoubleByteCodePage(page);
}

// An entity the symbol table lacks reads as the text the DTD gives it.
TEST_F(MathMLPresentation, EntitiesWithoutSymbolReadAsTheirText) {
    MlConvertOptions options = ImportOptions();
    // The named entities get their meaning from the DTD in this folder.
    options.DtdPath = ShippedDtdFolder();
    // The named and the numeric form must give the same tree. The next check pins that tree down,
    // so two reads that went wrong in the same way wouldn't pass.
    EXPECT_EQ(Tree("<mi>&nbsp;</mi>", options), Tree("<mi>&#xA0;</mi>", options));
    EXPECT_EQ(Tree("<mi>&nbsp;</mi>", options), "Unicode 160 strut=0 k=0 set=1 f=0 si=-1\n");
    EXPECT_EQ(Tree("<mi>&alpha;&Copf;</mi>", options), Tree("<mi>&#x3B1;&#x2102;</mi>", options));
    // The symbol table's entities are symbols, an integral sign among them.
    EXPECT_EQ(Tree("<mo>&int;</mo><mi>x</mi>", options),
              "Symbol 228 strut=0 k=4 set=0 f=0 si=-1\nChar \"x\" strut=0 k=9 set=0 f=4 si=-1\n");
}

// The contents the editor's MathML export writes, with numeric and with named entities, read back: the same
// elements, numbers and texts.
TEST_F(MathMLPresentation, ExportedContentsReadBack) {
    // One content for each kind of element: symbols in a sum, Greek letters, a fraction, a square
    // root, a cube root, a fence, a frame and the middle bar.
    const char* contents[] = {
        "\\C(x)\\S(378)\\C(1)\\S(187)\\C(y)",
        "\\S(57)\\S(81)",
        "\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}",
        "\\T(11){\\B{\\C(x)\\S(378)\\C(1)}\\V(0)}",
        "\\T(12){\\B{\\C(x)}\\B{\\C(3)}\\V(0)}",
        "\\T(0,3){\\B{\\C(a)\\S(378)\\C(b)}\\V(3)\\V(4)}",
        "\\T(57){\\B{\\C(x)}\\V(38,0)}",
        "\\T(5){\\B{\\C(x)}\\B{\\C(y)}\\V(22)}",
    };
    for (const char* content : contents) {
        SCOPED_TRACE(content);
        MlResetConversionContext();
        std::string expected;
        {
            // The scope and the parser live in this block alone, so both are gone before the
            // export and the reader start. Just the shape, a plain string, is carried out of it.
            MlConversionScope scope;
            auto parser = QxfMakeParser(QxfVariant::MathML);
            ASSERT_TRUE(parser->ReadQxf(QxfWithContent(content)));
            expected = ShapeOfTop(parser->GetTopEquation());
        }
        // The shape expected is the same for both entity settings, as the way a character is
        // spelled mustn't change what is read back.
        for (uint16_t entity : {0, 2}) {
            MlMathMLOptions exportOptions;
            exportOptions.CompactFormat = 1;
            exportOptions.Entity = entity;
            std::string page;
            ASSERT_TRUE(MlConvertQxfToMathML(QxfWithContent(content), page, exportOptions, "", "", ""));
            MlConvertOptions options = ImportOptions();
            // Needed for the pages with named entities, which are declared in the DTD.
            options.DtdPath = ShippedDtdFolder();
            MlResetConversionContext();
            CMlMathML reader(options);
            ASSERT_TRUE(reader.ReadMathML(page)) << page << CMlError::Instance().GetDetail();
            // Shapes are compared and not full dumps, so differences in style between the two
            // readers don't count.
            EXPECT_EQ(ShapeOfTop(reader.GetTopEquation()), expected) << page;
            std::string qxf;
            // A matching tree isn't enough: the QXF written from it must be one the editor can
            // open.
            ASSERT_TRUE(reader.OutputQxf(qxf));
            EXPECT_TRUE(qxfuzz::EditorRead(qxf));
        }
    }
}

// The MathML export of what the reader made of the content, as the editor writes the equation it opened.
std::string MathMLOfEditorEquation(const std::string& content) {
    // The content goes through three conversions: MathML to QXF, the editor's own reading and
    // writing of that QXF, and QXF to MathML. The failures are EXPECT because the function returns
    // a string, so after a failed step the later ones still run on what there is.
    MlResetConversionContext();
    std::string qxf;
    EXPECT_TRUE(MlConvertMathMLToQxf("<math>" + content + "</math>", qxf, ImportOptions()));
    std::string written;
    // The export gets the text the editor wrote and not the reader's QXF, so anything the editor
    // changes on opening the equation shows in the result.
    EXPECT_TRUE(qxfuzz::EditorRead(qxf, &written)) << qxf;
    MlMathMLOptions options;
    options.CompactFormat = 1;
    std::string mathml;
    EXPECT_TRUE(MlConvertQxfToMathML(written, mathml, options, "", "", "")) << written;
    return mathml;
}

// Text read from MathML is written as text again: one "mtext" per run, with its blanks, as the reference writes
// it; letters of other scripts stay identifiers.
TEST_F(MathMLPresentation, TextAndLettersComeBackAsTheTokensTheyWere) {
    const struct {
        const char* Content;
        const char* Tokens;  // the exported tokens in the "mstyle"
    } cases[] = {
        {"<mtext>Theorem 1:</mtext>", "<mtext>Theorem&#xA0;1:</mtext>"},
        {"<mtext>if</mtext><mi>x</mi>", "<mtext>if</mtext><mi mathvariant=\"italic\">x</mi>"},
        {"<mi>&#x436;</mi>", "<mi>&#x436;</mi>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Content);
        // The whole page is compared, so a second "mtext", a lost blank or a stray attribute would
        // fail. The blank between "Theorem" and "1:" comes back as a no-break space inside one
        // token, though the reader keeps blanks as separate space elements.
        EXPECT_EQ(MathMLOfEditorEquation(c.Content),
                  std::string("<math display=\"block\"><semantics><mstyle mathsize=\"12.0pt\">") + c.Tokens +
                      "</mstyle></semantics></math>");
    }
    // A letter the code pages lack (Hebrew alef, kept as its code point) is an identifier too.
    const std::string mathml = MathMLOfEditorEquation("<mi>&#x5D0;</mi>");
    // Just the element and its character matter here, so the pattern allows attributes on the
    // "mi". The export writes the code in lower-case hexadecimal, and the pattern is
    // case-sensitive.
    EXPECT_TRUE(std::regex_search(mathml, std::regex("<mi[^>]*>&#x5d0;</mi>"))) << mathml;
}

// An action shows its selected child (the first by default, and when the selection names no child); a string is
// one upright run with its quotes; under and over scripts nest in the order written; a sum's body is the scripted
// element after it.
TEST_F(MathMLPresentation, ActionsStringsAndNestedScriptsMeanWhatTheySay) {
    // Shared by the two cases that must show the first child: no selection at all, and selection 7
    // with just two children.
    const char* const a = "Char \"a\" strut=0 k=9 set=0 f=4 si=-1\n";
    // The boxes of an under or over script are base, under, over, and an unused one stays empty in
    // the dump while the QXF leaves it out. A sum has another order: the dump lists body, upper
    // limit "n", lower limit "i=1", while the QXF writes the lower limit before the upper. The
    // body is the whole "msup" that follows, not just its base. An action without children adds
    // nothing, so "x" stands alone. "ms" puts double quotes around its text unless "lquote" and
    // "rquote" name others.
    RunCases({
        {"<maction actiontype='toggle'><mi>a</mi><mi>b</mi></maction>", a, "\\B{\\C(a)}"},
        {"<maction actiontype='toggle' selection='2'><mi>a</mi><mi>b</mi></maction>",
         "Char \"b\" strut=0 k=9 set=0 f=4 si=-1\n", "\\B{\\C(b)}"},
        {"<maction actiontype='toggle' selection='7'><mi>a</mi><mi>b</mi></maction>", a, "\\B{\\C(a)}"},
        {"<maction actiontype='tooltip'></maction><mi>x</mi>", "Char \"x\" strut=0 k=9 set=0 f=4 si=-1\n",
         "\\B{\\C(x)}"},
        {"<ms>abc</ms><ms lquote='[' rquote=']'>a</ms>",
         "Char \"\"abc\"\" strut=0 k=9 set=1 f=1 si=-1\nChar \"[a]\" strut=0 k=9 set=1 f=1 si=-1\n",
         "\\B{\\C(\"abc\")\\C(\\[a\\])}"},
        // Text keeps the blanks that open and close it as word spaces; its runs are in the text style.
        {"<mtext>if </mtext><mi>x</mi><mtext> a b</mtext>",
         "Char \"if\" strut=0 k=9 set=1 f=-1 si=7\nSpace 12 k=5 set=1 f=-1 si=7\nChar \"x\" strut=0 k=9 set=0 f=4 "
         "si=-1\nSpace 12 k=5 set=1 f=-1 si=7\nChar \"a\" strut=0 k=9 set=1 f=-1 si=7\nSpace 12 k=5 set=1 f=-1 si=7\n"
         "Char \"b\" strut=0 k=9 set=1 f=-1 si=7\n",
         "\\B{\\C[,,,7,,,,,,](if)\\SP(12)\\C(x)\\SP(12)\\C[,,,7,,,,,,](a)\\SP(12)\\C[,,,7,,,,,,](b)}"},
        {"<mover><munder><mi>B</mi><mi>u</mi></munder><mi>o</mi></mover>", R"t(Script t=23 k=10 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Script t=22 k=10 set=1 f=-1 si=-1 size=12pt
      Box k=3 set=0 f=-1 si=-1
        Char "B" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "u" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "o" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(23){\\B{\\T(22){\\B{\\C(B)}\\B{\\C(u)}}}\\B{\\C(o)}}}"},
        {"<munder><mover><mi>B</mi><mi>o</mi></mover><mi>u</mi></munder>", R"t(Script t=22 k=10 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Script t=23 k=10 set=1 f=-1 si=-1 size=12pt
      Box k=3 set=0 f=-1 si=-1
        Char "B" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "o" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "u" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
)t",
         "\\B{\\T(22){\\B{\\T(23){\\B{\\C(B)}\\B{\\C(o)}}}\\B{\\C(u)}}}"},
        {"<munderover><mo>&#x2211;</mo><mrow><mi>i</mi><mo>=</mo><mn>1</mn></mrow><mi>n</mi></munderover>"
         "<msup><mi>i</mi><mn>2</mn></msup>",
         R"t(Sum t=39 id=450 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    MultiScript pre=[] post=[17] k=11 set=1 f=-1 si=-1 size=12pt
      Box k=3 set=0 f=-1 si=-1
        Char "i" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "2" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "n" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "i" strut=0 k=9 set=0 f=4 si=-1
    Symbol 187 strut=0 k=4 set=0 f=0 si=-1
    Char "1" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\B{\\T(39){\\B{\\C(i)\\T(17){\\B{\\C(2)}}}\\B{\\C(i)\\S(187)\\C(1)}\\B{\\C(n)}\\L(450,1)}}"},
    });
}

}  // namespace
}  // namespace QX_TEST_FILE
