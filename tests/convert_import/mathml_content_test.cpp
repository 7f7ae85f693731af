// Content MathML read into the conversion tree: applications with their operators and the parentheses an inner
// application needs, numbers, identifiers and constants, intervals, lambda expressions, piecewise definitions,
// vectors and matrices. Each case is checked as a tree dump, by a piece of the QXF text (which the editor's reader
// must open) and by the warnings of the read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/import/mathml/ml_mathml.h"
#include "convert/tree/ml_xml.h"
#include "convert_import/import_fixture.h"
#include "convert_import/mathml_cases.h"
#include "convert_import/mathml_content_cases.h"

namespace QX_TEST_FILE {
namespace {

using MathMLContent = ImportTest;

// An inner application goes into parentheses unless its parent's operator or its own makes them needless;
// the operators without a reader of their own are written with their operands in order.
TEST_F(MathMLContent, ApplicationsAndTheirParentheses) {
    // Each row holds the MathML, the expected tree dump, a piece of the QXF text and the expected
    // warnings, with a null QXF where the read must fail. Parentheses show up as "Fence open=3
    // close=4". The first two rows form a pair: in a+bc the product goes in bare, since times
    // binds tighter than plus, while a(b+c) needs the fence, for without it the tree would read as
    // ab+c. Times itself writes no sign, so its operands just follow each other. A row added here
    // should state the whole dump, since nothing else shows a fence too many.
    RunContentCases({
        {"<apply><plus/><ci>a</ci><apply><times/><ci>b</ci><ci>c</ci></apply></apply>",
         R"t(Char "a" strut=0 k=9 set=0 f=4 si=-1
Symbol 378 strut=0 k=4 set=0 f=0 si=-1
Char "b" strut=0 k=9 set=0 f=4 si=-1
Char "c" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(a)\\S(378)\\C(b)\\C(c)}", ""},
        {"<apply><times/><ci>a</ci><apply><plus/><ci>b</ci><ci>c</ci></apply></apply>",
         R"t(Char "a" strut=0 k=9 set=0 f=4 si=-1
Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
    Symbol 378 strut=0 k=4 set=0 f=0 si=-1
    Char "c" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(a)\\T(0,3){\\B{\\C(b)\\S(378)\\C(c)}\\V(3)\\V(4)}}", ""},
        {"<apply><sin/><apply><times/><ci>a</ci><ci>b</ci></apply></apply>",
         R"t(Char "sin" strut=0 k=9 set=0 f=0 si=-1
Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(sin)\\T(0,3){\\B{\\C(a)\\C(b)}\\V(3)\\V(4)}}", ""},
        {"<apply><times/><apply><ci type=\"function\">F</ci><ci>x</ci></apply><apply><ci> f </ci><ci>y</ci></apply><apply><ci>g</ci><ci>z</ci></apply></apply>",
         R"t(Char "F" strut=0 k=9 set=0 f=4 si=-1
Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
Char "f" strut=0 k=9 set=0 f=4 si=-1
Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "y" strut=0 k=9 set=0 f=4 si=-1
Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "g" strut=0 k=9 set=0 f=4 si=-1
    Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "z" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(F)\\T(0,3){\\B{\\C(x)}\\V(3)\\V(4)}\\C(f)\\T(0,3){\\B{\\C(y)}\\V(3)\\V(4)}\\T(0,3){\\B{\\C(g)\\T(0,3){\\B{\\C(z)}\\V(3)\\V(4)}}\\V(3)\\V(4)}}", ""},
        {"<apply><times/><ci>a</ci><apply><power/><ci>x</ci><cn>2</cn></apply><apply><root/><ci>y</ci></apply><apply><int/><ci>z</ci></apply><apply><sum/><ci>k</ci></apply><apply><factorial/><ci>n</ci></apply><apply><floor/><ci>u</ci></apply><apply><ceiling/><ci>v</ci></apply></apply>",
         R"t(Char "a" strut=0 k=9 set=0 f=4 si=-1
MultiScript pre=[] post=[17] k=11 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "2" strut=0 k=9 set=0 f=0 si=-1
Root t=11 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "y" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
Integral t=30 \I(0,1) k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "z" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
Sum t=35 id=450 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "k" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
Char "n" strut=0 k=9 set=0 f=4 si=-1
Char "!" strut=0 k=9 set=0 f=0 si=-1
Fence t=0 open=11 close=12 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "u" strut=0 k=9 set=0 f=4 si=-1
Fence t=0 open=13 close=14 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "v" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(a)\\C(x)\\T(17){\\B{\\C(2)}}\\T(11, 0){\\B{\\C(y)}\\V(0)}\\T(30){\\B{\\C(z)}\\I(0,1)}\\T(35){\\B{\\C(k)}\\L(450,1)}\\C(n)\\C(!)\\T(0,3){\\B{\\C(u)}\\V(11)\\V(12)}\\T(0,3){\\B{\\C(v)}\\V(13)\\V(14)}}", ""},
        {"<apply><declare/><ci>x</ci></apply>",
         "",
         "\\B{}", ""},
        {"<apply/>",
         "",
         "\\B{}", ""},
        {"<apply><foo/><ci>a</ci><ci>b</ci></apply>",
         R"t(Char "a" strut=0 k=9 set=0 f=4 si=-1
Char "b" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(a)\\C(b)}", "The Tag is not supported. Ignored. : foo\n"},
        {"<apply><csymbol>s</csymbol><ci>a</ci><ci>b</ci><ci>c</ci></apply>",
         R"t(Char "s" strut=0 k=9 set=0 f=4 si=-1
Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
    Char "," strut=0 k=9 set=0 f=0 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
    Char "," strut=0 k=9 set=0 f=0 si=-1
    Char "c" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(s)\\T(0,3){\\B{\\C(a)\\C(\\,)\\C(b)\\C(\\,)\\C(c)}\\V(3)\\V(4)}}", ""},
        {"<apply><fn><ci>f</ci></fn><ci>x</ci></apply>",
         R"t(Char "f" strut=0 k=9 set=0 f=4 si=-1
Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(f)\\T(0,3){\\B{\\C(x)}\\V(3)\\V(4)}}", ""},
        {"<apply><fn><ci>f</ci></fn><ci>a</ci><ci>b</ci></apply>",
         R"t(Char "f" strut=0 k=9 set=0 f=4 si=-1
Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
    Char "," strut=0 k=9 set=0 f=0 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(f)\\T(0,3){\\B{\\C(a)\\C(\\,)\\C(b)}\\V(3)\\V(4)}}", ""},
        {"<reln><eq/><ci>a</ci><apply><plus/><ci>b</ci><ci>c</ci></apply></reln>",
         R"t(Char "a" strut=0 k=9 set=0 f=4 si=-1
Symbol 187 strut=0 k=4 set=0 f=0 si=-1
Char "b" strut=0 k=9 set=0 f=4 si=-1
Symbol 378 strut=0 k=4 set=0 f=0 si=-1
Char "c" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(a)\\S(187)\\C(b)\\S(378)\\C(c)}", ""},

    });
}

// Numbers of every type and base, identifiers with their texts read whole, the sets and the constants.
TEST_F(MathMLContent, NumbersIdentifiersAndConstants) {
    // In "cn" the separator splits the text only for types of two parts: rational 1 and 2 give 1,
    // "/", 2, cartesian 3 and 4 give 3+4i, while an integer keeps just its first part. An XML
    // comment splits the text as "sep" does, but an element such as "mi" there makes ReadCN fail.
    // A missing second part still gets its empty Char. Base 16 becomes a subscript and base 10 is
    // left off. The pair of numbers ending some rows selects the target and version: "gt" is sign
    // 575 at 450 and the plain character at 449.
    RunContentCases({
        {"<cn>3.14</cn>",
         R"t(Char "3.14" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\B{\\C(3.14)}", ""},
        {"<cn> 12 </cn>",
         R"t(Char "12" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\B{\\C(12)}", ""},
        {"<cn type=\"rational\">1<sep/>2</cn>",
         R"t(Char "1" strut=0 k=9 set=0 f=0 si=-1
Char "/" strut=0 k=9 set=0 f=0 si=-1
Char "2" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\B{\\C(1)\\C(/)\\C(2)}", ""},
        {"<cn type=\"complex-cartesian\">3<sep/>4</cn>",
         R"t(Char "3" strut=0 k=9 set=0 f=0 si=-1
Symbol 378 strut=0 k=4 set=0 f=0 si=-1
Char "4" strut=0 k=9 set=0 f=0 si=-1
Char "i" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(3)\\S(378)\\C(4)\\C(i)}", ""},
        {"<cn type=\"complex-polar\">2<sep/>3</cn>",
         R"t(Char "Polar" strut=0 k=9 set=0 f=0 si=-1
Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "2" strut=0 k=9 set=0 f=0 si=-1
    Char "," strut=0 k=9 set=0 f=0 si=-1
    Char "3" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\B{\\C(Polar)\\T(0,3){\\B{\\C(2)\\C(\\,)\\C(3)}\\V(3)\\V(4)}}", ""},
        {"<cn base=\"16\">FF</cn>",
         R"t(MultiScript pre=[] post=[16] k=11 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "FF" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "16" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
)t",
         "\\B{\\C(FF)\\T(16){\\B{\\C(16)}}}", ""},
        {"<cn base=\"10\">FF</cn>",
         R"t(Char "FF" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\B{\\C(FF)}", ""},
        {"<cn type=\"rational\">1<!-- c -->2</cn>",
         R"t(Char "1" strut=0 k=9 set=0 f=0 si=-1
Char "/" strut=0 k=9 set=0 f=0 si=-1
Char "2" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\B{\\C(1)\\C(/)\\C(2)}", ""},
        {"<cn type=\"rational\">1<mi>x</mi></cn>",
         R"t(FAIL 5 CMlMathML::ReadCN
)t",
         nullptr, ""},
        {"<cn>&#x2212;5</cn>",
         R"t(Symbol 291 strut=0 k=4 set=0 f=0 si=-1
Char "5" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\B{\\S(291)\\C(5)}", ""},
        {"<ci type=\"vector\">v</ci>",
         R"t(Char "v" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(v)}", ""},
        {"<apply><in/><ci type=\"set\">A</ci><ci>B</ci></apply>",
         R"t(Char "A" strut=0 k=9 set=0 f=4 si=-1
Symbol 226 strut=0 k=4 set=0 f=0 si=-1
Char "B" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(A)\\S(226)\\C(B)}", ""},
        {"<ci type=\"set\">A</ci>",
         R"t(Symbol 226 strut=0 k=4 set=0 f=0 si=-1
Char "A" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\S(226)\\C(A)}", ""},
        {"<pi/>",
         R"t(Symbol 376 strut=0 k=4 set=1 f=0 si=-1
)t",
         "\\B{\\S[,,,,,,,0,,](376)}", ""},
        {"<mstyle mathvariant=\"italic\"><integers/></mstyle>",
         R"t(Symbol 53 strut=0 k=4 set=0 f=0 si=-1
)t",
         "\\B{\\S(53)}", ""},
        {"<true/>",
         R"t(Char "true" strut=0 k=9 set=1 f=0 si=-1
)t",
         "\\B{\\C[,,,,,,,0,,](true)}", ""},
        {"<ci>x&#x2062;y</ci>",
         R"t(Char "x" strut=0 k=9 set=0 f=4 si=-1
Char "y" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(x)\\C(y)}", ""},
        {"<ci>&#x2603;</ci>",
         R"t(Char "?" strut=0 k=9 set=1 f=0 si=-1 c=FF0000/128
)t",
         "\\B{\\C[,,,,,,,0,128,](?)}", "The Tag is not supported. Converted to '?' : U+2603\n"},
        {"<cn type=\"rational\">1</cn>",
         R"t(Char "1" strut=0 k=9 set=0 f=0 si=-1
Char "/" strut=0 k=9 set=0 f=0 si=-1
Char "" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\B{\\C(1)\\C(/)\\C()}", ""},
        {"<apply><gt/><ci>a</ci><ci>b</ci></apply>",
         R"t(Char "a" strut=0 k=9 set=0 f=4 si=-1
Symbol 575 strut=0 k=4 set=0 f=0 si=-1
Char "b" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C[,,,,,,,,,1](a)\\S[,,,,,,,,,1](575)\\C[,,,,,,,,,1](b)}", "", 1, 450},
        {"<apply><gt/><ci>a</ci><ci>b</ci></apply>",
         R"t(Char "a" strut=0 k=9 set=0 f=4 si=-1
Char ">" strut=0 k=9 set=0 f=0 si=-1
Char "b" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C[,,,,,,,,,1](a)\\C[,,,,,,,,,1](>)\\C[,,,,,,,,,1](b)}", "", 1, 449},
        {"<apply><notin/><ci>a</ci><ci>B</ci></apply>",
         R"t(Char "a" strut=0 k=9 set=0 f=4 si=-1
Symbol 603 strut=0 k=4 set=0 f=0 si=-1
Char "B" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C[,,,,,,,,,1](a)\\S[,,,,,,,,,1](603)\\C[,,,,,,,,,1](B)}", "", 1, 450},
        {"<apply><notin/><ci>a</ci><ci>B</ci></apply>",
         R"t(Char "a" strut=0 k=9 set=0 f=4 si=-1
Char "?" strut=0 k=9 set=1 f=0 si=-1 c=FF0000/128
Char "B" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(a)\\C[,,,,,,,0,128,](?)\\C(B)}", "The Tag is not supported. Converted to '?' : notin\n"},
        {"<ci>&alpha;</ci>",
         R"t(Symbol 57 strut=0 k=4 set=0 f=0 si=-1
)t",
         "\\B{\\S(57)}", ""},
        {"<cn>&#x2146;x</cn>",
         R"t(Char "d" strut=0 k=9 set=0 f=4 si=-1
Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(d)\\C(x)}", ""},
        {"<apply><power/><apply><plus/><ci>a</ci><ci>b</ci></apply><cn>2</cn></apply>",
         R"t(MultiScript pre=[] post=[17] k=11 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "a" strut=0 k=9 set=0 f=4 si=-1
        Symbol 378 strut=0 k=4 set=0 f=0 si=-1
        Char "b" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "2" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\B{\\T(0,3){\\B{\\C(a)\\S(378)\\C(b)}\\V(3)\\V(4)}\\T(17){\\B{\\C(2)}}}", ""},
        {"<apply><factorial/><apply><plus/><ci>a</ci><ci>b</ci></apply></apply>",
         R"t(Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
    Symbol 378 strut=0 k=4 set=0 f=0 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
Char "!" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\B{\\T(0,3){\\B{\\C(a)\\S(378)\\C(b)}\\V(3)\\V(4)}\\C(!)}", ""},
        {"<apply><minus/><ci>a</ci></apply>",
         R"t(Symbol 291 strut=0 k=4 set=0 f=0 si=-1
Char "a" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\S(291)\\C(a)}", ""},
        {"<apply><apply><inverse/><ci>f</ci></apply><ci>x</ci></apply>",
         R"t(MultiScript pre=[] post=[17] k=11 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "f" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Symbol 291 strut=0 k=4 set=0 f=0 si=-1
    Char "1" strut=0 k=9 set=1 f=0 si=-1
Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(f)\\T(17){\\B{\\S(291)\\C[,,,,,,,0,,](1)}}\\C(x)}", ""},
        {"<apply><divide/><apply><plus/><ci>a</ci><ci>b</ci></apply><ci>c</ci></apply>",
         R"t(Fraction t=6 bar=23 k=12 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
    Symbol 378 strut=0 k=4 set=0 f=0 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "c" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(6){\\B{\\C(c)}\\B{\\C(a)\\S(378)\\C(b)}\\V(23)}}", ""},
        {"<apply><root/><ci>x</ci><degree><cn>3</cn></degree></apply>",
         R"t(Root t=12 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "3" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(12, 0){\\B{\\C(3)}\\B{\\C(x)}\\V(0)}}", ""},
        {"<apply><max/><bvar><ci>x</ci></bvar><condition><apply><in/><ci>x</ci><ci>S</ci></apply></condition></apply>",
         R"t(Char "max" strut=0 k=9 set=0 f=0 si=-1
Fence t=0 open=7 close=8 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
    Char "|" strut=0 k=9 set=0 f=0 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
    Symbol 226 strut=0 k=4 set=0 f=0 si=-1
    Char "S" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(max)\\T(0,3){\\B{\\C(x)\\C(|)\\C(x)\\S(226)\\C(S)}\\V(7)\\V(8)}}", ""},
        {"<apply><inverse/><ci>f</ci><ci>g</ci></apply>",
         R"t(FAIL 5 CMlMathML::ReadInverse
)t",
         nullptr, ""},
        {"<cn type=\"integer\">1<sep/>5</cn>",
         R"t(Char "1" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\B{\\C(1)}", ""},
        {"<cn><mn>7</mn>8</cn>",
         R"t(Char "7" strut=0 k=9 set=0 f=0 si=-1
Char "8" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\B{\\C(7)\\C(8)}", ""},
        {"<apply><sin/><apply><ci>g</ci><ci>x</ci></apply></apply>",
         R"t(Char "sin" strut=0 k=9 set=0 f=0 si=-1
Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "g" strut=0 k=9 set=0 f=4 si=-1
    Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(sin)\\T(0,3){\\B{\\C(g)\\T(0,3){\\B{\\C(x)}\\V(3)\\V(4)}}\\V(3)\\V(4)}}", ""},
        {"<apply><times/><apply><minus/><ci>a</ci><ci>b</ci></apply><ci>c</ci></apply>",
         R"t(Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
    Symbol 291 strut=0 k=4 set=0 f=0 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
Char "c" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(0,3){\\B{\\C(a)\\S(291)\\C(b)}\\V(3)\\V(4)}\\C(c)}", ""},
        {"<lambda><bvar><degree><cn>2</cn></degree><ci>t</ci></bvar><ci>t</ci></lambda>",
         R"t(Symbol 240 strut=0 k=4 set=0 f=0 si=-1
Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "t" strut=0 k=9 set=0 f=4 si=-1
    Char "," strut=0 k=9 set=0 f=0 si=-1
    Char "t" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\S(240)\\T(0,3){\\B{\\C(t)\\C(\\,)\\C(t)}\\V(3)\\V(4)}}", ""},
    });
}

// The fixed forms, maximum and minimum, and the operators between their operands (all of them, the limited
// ones included), with the signs of the Mac targets from version 450 and the red "?" of those without a sign.
TEST_F(MathMLContent, Operators) {
    // The operand count decides between a sign, an empty result and a failure. With one operand
    // plus writes its sign in front, with four minus writes three signs between them, and with
    // none plus yields an empty tree and no error. The fixed forms are strict: power with three
    // operands, factorial with two and image with none fail in their own readers. Box order in the
    // QXF depends on the template: for a over b, divide (6) writes b before a, whereas quotient
    // (10) writes a before b, although both tree dumps list a first.
    RunContentCases({
        {"<apply><divide/><ci>a</ci><ci>b</ci></apply>",
         R"t(Fraction t=6 bar=23 k=12 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}", ""},
        {"<apply><divide/><ci>a</ci></apply>",
         R"t(FAIL 5 CMlMathML::ReadChildNode
Fraction t=6 bar=23 k=12 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
)t",
         nullptr, ""},
        {"<apply><power/><ci>x</ci><cn>2</cn></apply>",
         R"t(MultiScript pre=[] post=[17] k=11 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "2" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\B{\\C(x)\\T(17){\\B{\\C(2)}}}", ""},
        {"<apply><power/><ci>x</ci><cn>2</cn><cn>3</cn></apply>",
         R"t(FAIL 5 CMlMathML::ReadPower
)t",
         nullptr, ""},
        {"<apply><root/><ci>x</ci></apply>",
         R"t(Root t=11 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
)t",
         "\\B{\\T(11, 0){\\B{\\C(x)}\\V(0)}}", ""},
        {"<apply><root/><degree><cn>3</cn></degree><ci>x</ci></apply>",
         R"t(Root t=12 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "3" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\B{\\T(12, 0){\\B{\\C(x)}\\B{\\C(3)}\\V(0)}}", ""},
        {"<apply><quotient/><ci>a</ci><ci>b</ci></apply>",
         R"t(Fence t=0 open=5 close=6 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Fraction t=10 bar=21 k=12 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "a" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "b" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(0,3){\\B{\\T(10){\\B{\\C(a)}\\B{\\C(b)}\\V(21)}}\\V(5)\\V(6)}}", ""},
        {"<apply><factorial/><ci>n</ci></apply>",
         R"t(Char "n" strut=0 k=9 set=0 f=4 si=-1
Char "!" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\B{\\C(n)\\C(!)}", ""},
        {"<apply><factorial/><ci>n</ci><ci>m</ci></apply>",
         R"t(FAIL 5 CMlMathML::ReadFactorial
)t",
         nullptr, ""},
        {"<apply><abs/><ci>x</ci></apply>",
         R"t(Fence t=0 open=22 close=22 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(0,3){\\B{\\C(x)}\\V(22)\\V(22)}}", ""},
        {"<apply><card/><ci>A</ci></apply>",
         R"t(Fence t=0 open=22 close=22 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "A" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(0,3){\\B{\\C(A)}\\V(22)\\V(22)}}", ""},
        {"<apply><conjugate/><ci>z</ci></apply>",
         R"t(UnderOver t=46 kind=23 k=8 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "z" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(46){\\B{\\C(z)}\\V(23)}}", ""},
        {"<apply><floor/><ci>x</ci></apply>",
         R"t(Fence t=0 open=11 close=12 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(0,3){\\B{\\C(x)}\\V(11)\\V(12)}}", ""},
        {"<apply><ceiling/><ci>x</ci></apply>",
         R"t(Fence t=0 open=13 close=14 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(0,3){\\B{\\C(x)}\\V(13)\\V(14)}}", ""},
        {"<apply><factorof/><ci>a</ci><ci>b</ci></apply>",
         R"t(Mid code=22 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(5){\\B{\\C(a)}\\B{\\C(b)}\\V(22)}}", ""},
        {"<apply><tendsto type=\"above\"/><ci>x</ci><cn>0</cn></apply>",
         R"t(Char "x" strut=0 k=9 set=0 f=4 si=-1
Symbol 413 strut=0 k=4 set=0 f=0 si=-1
Char "0" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\B{\\C(x)\\S(413)\\C(0)}", ""},
        {"<apply><inverse/><ci>f</ci></apply>",
         R"t(MultiScript pre=[] post=[17] k=11 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "f" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Symbol 291 strut=0 k=4 set=0 f=0 si=-1
    Char "1" strut=0 k=9 set=1 f=0 si=-1
)t",
         "\\B{\\C(f)\\T(17){\\B{\\S(291)\\C[,,,,,,,0,,](1)}}}", ""},
        {"<apply><image/><ci>f</ci></apply>",
         R"t(Char "image" strut=0 k=9 set=0 f=0 si=-1
Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "f" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(image)\\T(0,3){\\B{\\C(f)}\\V(3)\\V(4)}}", ""},
        {"<apply><max/><ci>a</ci><ci>b</ci><ci>c</ci></apply>",
         R"t(Char "max" strut=0 k=9 set=0 f=0 si=-1
Fence t=0 open=7 close=8 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
    Char "," strut=0 k=9 set=0 f=0 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
    Char "," strut=0 k=9 set=0 f=0 si=-1
    Char "c" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(max)\\T(0,3){\\B{\\C(a)\\C(\\,)\\C(b)\\C(\\,)\\C(c)}\\V(7)\\V(8)}}", ""},
        {"<apply><max/><bvar><ci>x</ci></bvar><condition><apply><in/><ci>x</ci><ci>S</ci></apply></condition><apply><power/><ci>x</ci><cn>2</cn></apply></apply>",
         R"t(Char "max" strut=0 k=9 set=0 f=0 si=-1
Fence t=0 open=7 close=8 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    MultiScript pre=[] post=[17] k=11 set=1 f=-1 si=-1 size=12pt
      Box k=3 set=0 f=-1 si=-1
        Char "x" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "2" strut=0 k=9 set=0 f=0 si=-1
    Char "|" strut=0 k=9 set=0 f=0 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
    Symbol 226 strut=0 k=4 set=0 f=0 si=-1
    Char "S" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(max)\\T(0,3){\\B{\\C(x)\\T(17){\\B{\\C(2)}}\\C(|)\\C(x)\\S(226)\\C(S)}\\V(7)\\V(8)}}", ""},
        {"<apply><max/><ci>a</ci></apply>",
         R"t(FAIL 5 CMlMathML::ReadMaxMin
)t",
         nullptr, ""},
        {"<apply><plus/><ci>a</ci></apply>",
         R"t(Symbol 378 strut=0 k=4 set=0 f=0 si=-1
Char "a" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\S(378)\\C(a)}", ""},
        {"<apply><rem/><ci>a</ci><ci>b</ci></apply>",
         R"t(Char "a" strut=0 k=9 set=0 f=4 si=-1
Char " mod " strut=0 k=9 set=0 f=0 si=-1
Char "b" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(a)\\C( mod )\\C(b)}", ""},
        {"<apply><eq/><ci>a</ci><ci>b</ci><ci>c</ci></apply>",
         R"t(Char "a" strut=0 k=9 set=0 f=4 si=-1
Symbol 187 strut=0 k=4 set=0 f=0 si=-1
Char "b" strut=0 k=9 set=0 f=4 si=-1
Symbol 187 strut=0 k=4 set=0 f=0 si=-1
Char "c" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(a)\\S(187)\\C(b)\\S(187)\\C(c)}", ""},
        {"<apply><gt/><ci>a</ci><ci>b</ci></apply>",
         R"t(Char "a" strut=0 k=9 set=0 f=4 si=-1
Char ">" strut=0 k=9 set=0 f=0 si=-1
Char "b" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(a)\\C(>)\\C(b)}", ""},
        {"<apply><setdiff/><ci>A</ci><ci>B</ci></apply>",
         R"t(Char "A" strut=0 k=9 set=0 f=4 si=-1
Char "?" strut=0 k=9 set=1 f=0 si=-1 c=FF0000/128
Char "B" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(A)\\C[,,,,,,,0,128,](?)\\C(B)}", "The Tag is not supported. Converted to '?' : setdiff\n"},
        {"<apply><minus/><ci>a</ci><ci>b</ci><ci>c</ci><ci>d</ci></apply>",
         R"t(Char "a" strut=0 k=9 set=0 f=4 si=-1
Symbol 291 strut=0 k=4 set=0 f=0 si=-1
Char "b" strut=0 k=9 set=0 f=4 si=-1
Symbol 291 strut=0 k=4 set=0 f=0 si=-1
Char "c" strut=0 k=9 set=0 f=4 si=-1
Symbol 291 strut=0 k=4 set=0 f=0 si=-1
Char "d" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(a)\\S(291)\\C(b)\\S(291)\\C(c)\\S(291)\\C(d)}", ""},
        {"<apply><neq/><ci>a</ci><ci>b</ci><ci>c</ci><ci>d</ci></apply>",
         R"t(Char "a" strut=0 k=9 set=0 f=4 si=-1
Symbol 304 strut=0 k=4 set=0 f=0 si=-1
Char "b" strut=0 k=9 set=0 f=4 si=-1
Symbol 304 strut=0 k=4 set=0 f=0 si=-1
Char "c" strut=0 k=9 set=0 f=4 si=-1
Symbol 304 strut=0 k=4 set=0 f=0 si=-1
Char "d" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(a)\\S(304)\\C(b)\\S(304)\\C(c)\\S(304)\\C(d)}", ""},
        {"<apply><not/><ci>p</ci></apply>",
         R"t(Symbol 306 strut=0 k=4 set=0 f=0 si=-1
Char "p" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\S(306)\\C(p)}", ""},
        {"<apply><plus/></apply>",
         "",
         "\\B{}", ""},
        {"<apply><image/></apply>",
         R"t(FAIL 5 CMlMathML::ReadDomain
)t",
         nullptr, ""},
    });
}

// Intervals by their closure, lambda expressions binding every variable, and piecewise definitions.
TEST_F(MathMLContent, IntervalsLambdaAndPiecewise) {
    // Without attributes an interval is closed, fence 5 and 6. "type" is consulted when "closure"
    // is absent, but "closure" wins when both stand there, and an empty "closure" is a failure in
    // CreateFence and not the default. A lambda lists its variables, then ":" and the domain if
    // one is given, then the body; without a variable the sign 240 is dropped and the domain
    // becomes a subscript of the body. The piecewise grid is dumped column by column, so the
    // values 1, 2, 3 come before p, q and "otherwise", and close=-1 means that the fence has no
    // right side.
    RunContentCases({
        {"<interval><ci>a</ci><ci>b</ci></interval>",
         R"t(Fence t=0 open=5 close=6 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
    Char "," strut=0 k=9 set=0 f=0 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(0,3){\\B{\\C(a)\\C(\\,)\\C(b)}\\V(5)\\V(6)}}", ""},
        {"<interval closure=\"open-closed\"><ci>a</ci><ci>b</ci></interval>",
         R"t(Fence t=0 open=3 close=6 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
    Char "," strut=0 k=9 set=0 f=0 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(0,3){\\B{\\C(a)\\C(\\,)\\C(b)}\\V(3)\\V(6)}}", ""},
        {"<interval type=\"open\"><ci>a</ci><ci>b</ci></interval>",
         R"t(Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
    Char "," strut=0 k=9 set=0 f=0 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(0,3){\\B{\\C(a)\\C(\\,)\\C(b)}\\V(3)\\V(4)}}", ""},
        {"<interval closure=\"closed\" type=\"open\"><ci>a</ci><ci>b</ci></interval>",
         R"t(Fence t=0 open=5 close=6 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
    Char "," strut=0 k=9 set=0 f=0 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(0,3){\\B{\\C(a)\\C(\\,)\\C(b)}\\V(5)\\V(6)}}", ""},
        {"<interval closure=\"\"><ci>a</ci><ci>b</ci></interval>",
         R"t(FAIL 5 CMlMathML::CreateFence
)t",
         nullptr, ""},
        {"<interval><ci>a</ci></interval>",
         R"t(FAIL 5 CMlMathML::ReadInterval
)t",
         nullptr, ""},
        {"<lambda><bvar><ci>x</ci></bvar><apply><plus/><ci>x</ci><cn>1</cn></apply></lambda>",
         R"t(Symbol 240 strut=0 k=4 set=0 f=0 si=-1
Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
    Char "," strut=0 k=9 set=0 f=0 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
    Symbol 378 strut=0 k=4 set=0 f=0 si=-1
    Char "1" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\B{\\S(240)\\T(0,3){\\B{\\C(x)\\C(\\,)\\C(x)\\S(378)\\C(1)}\\V(3)\\V(4)}}", ""},
        {"<lambda><bvar><ci>x</ci></bvar><domainofapplication><reals/></domainofapplication><ci>x</ci></lambda>",
         R"t(Symbol 240 strut=0 k=4 set=0 f=0 si=-1
Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
    Char ":" strut=0 k=9 set=0 f=0 si=-1
    Symbol 35 strut=0 k=4 set=0 f=0 si=-1
    Char "," strut=0 k=9 set=0 f=0 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\S(240)\\T(0,3){\\B{\\C(x)\\C(:)\\S(35)\\C(\\,)\\C(x)}\\V(3)\\V(4)}}", ""},
        {"<lambda><domainofapplication><reals/></domainofapplication><ci>x</ci></lambda>",
         R"t(MultiScript pre=[] post=[16] k=11 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Symbol 35 strut=0 k=4 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
)t",
         "\\B{\\C(x)\\T(16){\\B{\\S(35)}}}", ""},
        {"<lambda><bvar><ci>x</ci></bvar><bvar><ci>y</ci></bvar><ci>b</ci></lambda>",
         R"t(Symbol 240 strut=0 k=4 set=0 f=0 si=-1
Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
    Char "," strut=0 k=9 set=0 f=0 si=-1
    Char "y" strut=0 k=9 set=0 f=4 si=-1
    Char "," strut=0 k=9 set=0 f=0 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\S(240)\\T(0,3){\\B{\\C(x)\\C(\\,)\\C(y)\\C(\\,)\\C(b)}\\V(3)\\V(4)}}", ""},
        {"<lambda><bvar><ci>x</ci></bvar></lambda>",
         R"t(FAIL 5 CMlMathML::ReadLambda
)t",
         nullptr, ""},
        {"<lambda><bvar><ci>x1</ci></bvar><ci>x1</ci></lambda>",
         R"t(Symbol 240 strut=0 k=4 set=0 f=0 si=-1
Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x1" strut=0 k=9 set=0 f=0 si=-1
    Char "," strut=0 k=9 set=0 f=0 si=-1
    Char "x1" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\B{\\S(240)\\T(0,3){\\B{\\C(x1)\\C(\\,)\\C(x1)}\\V(3)\\V(4)}}", ""},
        {"<piecewise><piece><cn>1</cn><ci>p</ci></piece><piece><cn>2</cn><ci>q</ci></piece><otherwise><cn>3</cn></otherwise></piecewise>",
         R"t(Fence t=1 open=7 close=-1 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Matrix 3x2 k=0 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "1" strut=0 k=9 set=0 f=0 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "2" strut=0 k=9 set=0 f=0 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "3" strut=0 k=9 set=0 f=0 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "p" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "q" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "otherwise" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\B{\\T(1,3){\\B{\\T(47,3,2,0,0){\\R(0,0){\\B{\\C(1)}\\B{\\C(2)}\\B{\\C(3)}}\\R(0,0){\\B{\\C(p)}\\B{\\C(q)}\\B{\\C(otherwise)}}}}\\V(7)}}", ""},
        {"<piecewise/>",
         R"t(Fence t=1 open=7 close=-1 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
)t",
         "\\B{\\T(1,3){\\B{}\\V(7)}}", ""},

    });
}

// Vectors in one row or one column, matrices whose long rows share their last cell, "fn" and a
// "domainofapplication" standing alone.
TEST_F(MathMLContent, VectorsMatricesAndWrappers) {
    // A vector is a 1x3 grid unless its type is "column", which turns the same three operands into
    // 3x1; an empty vector keeps the fence and has no grid in it. Matrix cells are dumped by
    // column, so the rows a b and c d e come out as a, c, b and then d with e in one box: the grid
    // is two wide and e joins the last cell. An empty row beside a filled one fails. A domain
    // standing in a union is written as sign 226 and S before the operand, while a sum takes it as
    // its lower limit, changing template 35 to 36.
    RunContentCases({
        {"<vector><ci>a</ci><ci>b</ci><ci>c</ci></vector>",
         R"t(Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Matrix 1x3 k=0 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "a" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "b" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "c" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(0,3){\\B{\\T(47,1,3,1,0){\\R(0,1){\\B{\\C(a)}}\\R(0,1){\\B{\\C(b)}}\\R(0,1){\\B{\\C(c)}}}}\\V(3)\\V(4)}}", ""},
        {"<vector type=\"row\"><ci>a</ci><ci>b</ci><ci>c</ci></vector>",
         R"t(Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Matrix 1x3 k=0 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "a" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "b" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "c" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(0,3){\\B{\\T(47,1,3,1,0){\\R(0,1){\\B{\\C(a)}}\\R(0,1){\\B{\\C(b)}}\\R(0,1){\\B{\\C(c)}}}}\\V(3)\\V(4)}}", ""},
        {"<vector type=\"column\"><ci>a</ci><ci>b</ci><ci>c</ci></vector>",
         R"t(Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Matrix 3x1 k=0 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "a" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "b" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "c" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(0,3){\\B{\\T(47,3,1,1,0){\\R(0,1){\\B{\\C(a)}\\B{\\C(b)}\\B{\\C(c)}}}}\\V(3)\\V(4)}}", ""},
        {"<vector/>",
         R"t(Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
)t",
         "\\B{\\T(0,3){\\B{}\\V(3)\\V(4)}}", ""},
        {"<matrix><matrixrow><ci>a</ci><ci>b</ci></matrixrow><matrixrow><ci>c</ci><ci>d</ci><ci>e</ci></matrixrow></matrix>",
         R"t(Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Matrix 2x2 k=0 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "a" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "c" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "b" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "d" strut=0 k=9 set=0 f=4 si=-1
        Char "e" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(0,3){\\B{\\T(47,2,2,0,1){\\R(1,0){\\B{\\C(a)}\\B{\\C(c)}}\\R(1,0){\\B{\\C(b)}\\B{\\C(d)\\C(e)}}}}\\V(3)\\V(4)}}", ""},
        {"<matrix><matrixrow><ci>a</ci></matrixrow><matrixrow/></matrix>",
         R"t(FAIL 5 CMlMathML::ReadMatrix
)t",
         nullptr, ""},
        {"<fn><ci>f</ci></fn>",
         R"t(Char "f" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(f)}", ""},
        {"<fn><apply><plus/><ci>f</ci><ci>g</ci></apply></fn>",
         R"t(Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "f" strut=0 k=9 set=0 f=4 si=-1
    Symbol 378 strut=0 k=4 set=0 f=0 si=-1
    Char "g" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(0,3){\\B{\\C(f)\\S(378)\\C(g)}\\V(3)\\V(4)}}", ""},
        {"<apply><union/><domainofapplication><ci>S</ci></domainofapplication><ci>A</ci></apply>",
         R"t(Symbol 226 strut=0 k=4 set=0 f=0 si=-1
Char "S" strut=0 k=9 set=0 f=4 si=-1
Symbol 147 strut=0 k=4 set=0 f=0 si=-1
Char "A" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\S(226)\\C(S)\\S(147)\\C(A)}", ""},
        {"<apply><sum/><domainofapplication><ci>S</ci></domainofapplication><ci>A</ci></apply>",
         R"t(Sum t=36 id=450 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "A" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "S" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(36){\\B{\\C(A)}\\B{\\C(S)}\\L(450,1)}}", ""},
    });
}

// Joins the given number of copies of the piece with nothing between them, so that no stray text
// lands between the elements of a generated grid. Repeat("<cn>1</cn>", 3) gives three adjacent
// "cn" elements, and a count of zero or less gives an empty string, since the loop body never
// runs. The results can be nested: a row built from 32 cells is itself repeated 32 times to make a
// full grid of 1024 cells.
std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

// The editor opens no matrix beyond 32 rows or columns: such a grid is refused before anything is appended, and
// the largest one it opens is read whole.
TEST_F(MathMLContent, GridsBeyondTheEditorsLimitAreRefused) {
    // The widest row that still fits. Repeated 32 times it fills the largest grid the test expects
    // to be read; repeated 33 times it is refused for its rows alone, as its width is still
    // allowed. Keeping the width at exactly 32 means that the refusal of the 33-row matrix can't
    // be put down to its columns.
    const std::string row32 = "<matrixrow>" + Repeat("<cn>1</cn>", 32) + "</matrixrow>";
    // One cell beyond the limit. Two of these rows make a grid of 2 by 33, refused for its columns
    // alone. The same row beside a row of one cell is read, because the width follows the shorter
    // row, just as rows of two and three cells gave a 2x2 grid in the test above. The limit
    // therefore applies to the columns of the grid and not to the number of cells written in a
    // row, and a check on the length of each row would break that case.
    const std::string row33 = "<matrixrow>" + Repeat("<cn>1</cn>", 33) + "</matrixrow>";
    // The rows set each limit against a grid that just fits. A plain vector of 33 operands would
    // be 33 columns, and a column vector of 32 is 32 rows. For matrices, 33 rows of 32 and two
    // rows of 33 stand against the full 32 by 32. For piecewise definitions 33 "otherwise"
    // branches stand against 32 pieces, each branch taking one row of the grid. Whoever moves the
    // limit has to move both sides of each pair, or the edge is no longer tested.
    const struct {
        // Holds the text by value because it is joined at run time: a bare pointer into one of
        // these concatenated strings would dangle as soon as the temporary was destroyed at the
        // end of the declaration.
        std::string Content;
        // The expected dump in full, with its line break, and not just a prefix. A null pointer
        // stands for success and must be tested before the comparison, since a std::string can't
        // be compared with a null character pointer.
        const char* Failure;  // null: read
    } cases[] = {
        {"<vector>" + Repeat("<ci>a</ci>", 33) + "</vector>", "FAIL 5 CMlMathML::ReadVector\n"},
        {"<vector type='column'>" + Repeat("<ci>a</ci>", 32) + "</vector>", nullptr},
        {"<matrix>" + Repeat(row32, 33) + "</matrix>", "FAIL 5 CMlMathML::ReadMatrix\n"},
        {"<matrix>" + Repeat(row33, 2) + "</matrix>", "FAIL 5 CMlMathML::ReadMatrix\n"},
        // A long row beside short ones gives its surplus to its last cell.
        {"<matrix>" + row33 + "<matrixrow><cn>1</cn></matrixrow></matrix>", nullptr},
        {"<matrix>" + Repeat(row32, 32) + "</matrix>", nullptr},
        {"<piecewise>" + Repeat("<otherwise><cn>1</cn></otherwise>", 33) + "</piecewise>",
         "FAIL 5 CMlMathML::ReadPiecewise\n"},
        {"<piecewise>" + Repeat("<piece><cn>1</cn><ci>p</ci></piece>", 32) + "</piecewise>", nullptr},
    };
    for (const auto& c : cases) {
        // Names the case in the message of each check that fails until the end of this turn of the
        // loop. The cut to 60 characters matters for the large inputs: a row of 32 cells takes 343
        // characters, so the 32 by 32 matrix is nearly 11,000 characters long and would bury the
        // message.
        SCOPED_TRACE(c.Content.substr(0, 60));
        // One read serves both branches below: its dump opens with a "FAIL" line if the read
        // failed, and holds just the tree if it succeeded. The QXF text used further down comes
        // from a separate call on the same content.
        const std::string tree = Tree(c.Content);
        if (c.Failure != nullptr) {
            // Compares the whole dump, unlike the test of failures below, which looks at the first
            // line. Equality with the single "FAIL" line proves that no node follows it, so the
            // size is checked before the fence or the grid is appended. If a reader appended its
            // fence first and then refused the grid, the report would be the same but a "Fence"
            // line would come after it, and this check would catch that.
            EXPECT_EQ(tree, c.Failure);
        } else {
            // With a start position of 0, rfind can match at the very beginning and nowhere else,
            // so this is a test for the prefix "FAIL" that doesn't search the rest of a long dump.
            // npos means that the dump starts with something else, that is, that the read
            // succeeded. The message shows the first 200 characters, enough for the report and the
            // first nodes.
            EXPECT_EQ(tree.rfind("FAIL", 0), std::string::npos) << tree.substr(0, 200);
            // A dump without "FAIL" could still lack the grid, as the empty vector and the empty
            // piecewise definition do, so the QXF text must also contain a matrix template. The
            // searched piece stops after the template number because the row and column counts
            // come next and differ from case to case: 32 and 1 for the column vector, 32 and 2 for
            // the piecewise definition, 32 and 32 for the full matrix. One check thus fits each of
            // the accepted grids.
            EXPECT_NE(Qxf(c.Content).find("\\T(47,"), std::string::npos);
        }
    }
}

// A failure stops the whole read with the report of the reader that met it.
TEST_F(MathMLContent, FailuresReportAtTheReadersOwnLocation) {
    // The reader named in a report is the one that noticed the fault, which need not be the one
    // for the element. Power, domain, lambda and interval check their operands themselves and
    // report under their own names. Factorof and quotient ask for each operand in turn, so a
    // missing one is reported by ReadChildNode. An unknown closure such as "half" is found when
    // the fence is made, in CreateFence, and a variable without any text in GetBvarValue. Moving a
    // check from one function to another therefore changes the expected text here.
    const struct {
        // Plain pointers are enough in this table, as both members point to string literals, which
        // live as long as the program.
        const char* Content;
        // Ends with the line break, because the comparison below keeps the break when it cuts the
        // first line out of the dump. An entry without it would never match, even with the right
        // reader named.
        const char* Failure;
    } cases[] = {
        {"<apply><power/><ci>x</ci></apply>", "FAIL 5 CMlMathML::ReadPower\n"},
        {"<apply><domain/><ci>f</ci><ci>g</ci></apply>", "FAIL 5 CMlMathML::ReadDomain\n"},
        {"<apply><factorof/><ci>a</ci></apply>", "FAIL 5 CMlMathML::ReadChildNode\n"},
        {"<apply><quotient/></apply>", "FAIL 5 CMlMathML::ReadChildNode\n"},
        {"<lambda/>", "FAIL 5 CMlMathML::ReadLambda\n"},
        {"<lambda><ci>x</ci><ci>y</ci></lambda>", "FAIL 5 CMlMathML::ReadLambda\n"},
        {"<lambda><bvar><ci>x</ci></bvar><domainofapplication><reals/></domainofapplication></lambda>",
         "FAIL 5 CMlMathML::ReadLambda\n"},
        {"<lambda><bvar><mspace/></bvar><ci>x</ci></lambda>", "FAIL 5 CMlMathML::GetBvarValue\n"},
        {"<interval><ci>a</ci><ci>b</ci><ci>c</ci></interval>", "FAIL 5 CMlMathML::ReadInterval\n"},
        {"<interval closure='half'><ci>a</ci><ci>b</ci></interval>", "FAIL 5 CMlMathML::CreateFence\n"},
        {"<matrix/>", "FAIL 5 CMlMathML::ReadMatrix\n"},
        {"<cn type='complex-polar'>2<mi>x</mi></cn>", "FAIL 5 CMlMathML::ReadCN\n"},
    };
    // Unlike the grids above, these cases are allowed to leave nodes behind. The divide case among
    // the operators shows why: its fraction stays in the dump with the first box filled and the
    // second empty after the missing operand has been reported. So the loop judges the report
    // alone, and the check after it covers what remains.
    for (const auto& c : cases) {
        const std::string tree = Tree(c.Content);
        // Keeps the first line with its break, by taking one character more than the position of
        // the break. If the dump had no break at all, find would return npos, adding one would
        // wrap around to 0, and the cut would be an empty string; that equals none of the expected
        // reports, so the case fails instead of passing by accident. The content is printed
        // because several cases share the same expected text.
        EXPECT_EQ(tree.substr(0, tree.find('\n') + 1), c.Failure) << c.Content;
    }
    // What was appended before the failure stays in the tree.
    EXPECT_EQ(Tree("<piecewise><piece><cn>1</cn></piece></piecewise>").substr(0, 37),
              "FAIL 5 CMlMathML::ReadChildNode\nFence");
}

// The bound variable: its whole text and first character, the degree before it, and no "bvar" at all.
TEST_F(MathMLContent, BoundVariables) {
    CMlXMLDocument doc;
    // Three variables, each for a different rule: the first has a degree in front of its name and
    // blanks around both texts, the second has a name that starts outside ASCII and no degree, the
    // third has a degree and no name. The two literals are joined without a blank, so no text
    // stands between the elements. The test stops here if the parse fails, as the calls below
    // would have nothing to read.
    ASSERT_TRUE(doc.CreateByXML("<apply><int/><bvar><degree><cn> 2 </cn></degree><ci> x1 </ci></bvar>"
                                "<bvar><ci>&#x3B1;b</ci></bvar><bvar><degree><cn>3</cn></degree></bvar></apply>"));
    // The children of the "apply" in document order: the operator "int" at index 0, then the three
    // "bvar" elements at 1 to 3. The list is passed unchanged to each call below, and the number
    // after the 0 picks the variable, so 4 asks for one beyond the last.
    const CMlXMLNodeList list = doc.GetRootElement().GetChildNodes();
    // The reader is used directly, without reading a document into a tree. GetBvarValue takes the
    // list as an argument and hands its findings back through references, so it can be tested by
    // itself, and one reader serves the four calls in turn.
    CMlMathML reader(ImportOptions());
    // Starts with a text that no case expects, so a call that reported success without writing the
    // name would be caught by the first comparison. The variables are declared once and reused on
    // purpose: what a call leaves in them is visible after the next one, and the checks at the end
    // depend on that.
    std::string variable = "old";
    // The same marker as for the name. It is needed more for the second call than for the first:
    // by then this holds "2", and the second variable has no degree, so the reader has to clear
    // it.
    std::string degree = "old";
    // Any value other than the codes of "x" and alpha would do here; it makes a forgotten write
    // visible.
    uint32_t code = 7;
    bool found = true;
    // Two answers come back from one call. The return value tells whether the read may go on, and
    // the last argument whether a variable was bound. A caller has to look at both, because a
    // missing variable returns true with the flag false. The return value is asserted, since the
    // outputs mean nothing after an error, while the outputs themselves are merely expected, so
    // one run reports each of them that is wrong.
    ASSERT_TRUE(reader.GetBvarValue(list, 0, 1, variable, code, degree, found));
    EXPECT_TRUE(found);
    // The blanks around " x1 " are trimmed and the name is kept whole, digit included. The degree
    // stands before the "ci" in this variable, so taking the first child as the name would have
    // given "2".
    EXPECT_EQ(variable, "x1");
    // The code belongs to the first character alone, "x" out of "x1". The braces turn the
    // character constant into the type of the code, so that two unsigned values are compared and
    // the compiler has no mixed signs to warn about.
    EXPECT_EQ(code, uint32_t{'x'});
    EXPECT_EQ(degree, "2");
    ASSERT_TRUE(reader.GetBvarValue(list, 0, 2, variable, code, degree, found));
    EXPECT_TRUE(found);
    // The name comes back as UTF-8, in which U+03B1 takes the two bytes CE B1. The literal is
    // split before the "b" because a hex escape takes in as many hex digits as follow it, and "b"
    // is one: written together, the second escape would read as B1B, too large for a char.
    EXPECT_EQ(variable, "\xCE\xB1" "b");
    // The full code point and not the first byte of the text, which would be 0xCE. Names outside
    // ASCII therefore need decoding before their first character can be taken.
    EXPECT_EQ(code, 0x3B1u);
    // The degree of the first variable must not carry over. Without a reset inside the call, the
    // "2" from before would still be here, and the second variable would seem to have a degree
    // that its element doesn't hold.
    EXPECT_EQ(degree, "");
    // A "bvar" of nothing but its degree binds nothing; a missing one neither, and neither is an error.
    ASSERT_TRUE(reader.GetBvarValue(list, 0, 3, variable, code, degree, found));
    // This is the first call that has to switch the flag off, as it was true from the start and
    // after both earlier calls. A reader that only ever set it to true would pass up to here and
    // fail now.
    EXPECT_FALSE(found);
    ASSERT_TRUE(reader.GetBvarValue(list, 0, 4, variable, code, degree, found));
    EXPECT_FALSE(found);
    // Still the name from the second call, although two more calls have run since. When nothing is
    // bound the name isn't cleared, so its content says nothing about the last call, and a caller
    // that skipped the flag would go on with the name of an earlier variable.
    EXPECT_EQ(variable, "\xCE\xB1" "b");
    // The error object is shared and reached through Instance(), so one look after the last call
    // covers the four of them. It guards the quiet side of the rule: a variable that isn't there
    // must not leave an error code behind even though the call returned true, for code that looks
    // at the shared object later would take the read as failed.
    EXPECT_EQ(CMlError::Instance().GetCode(), 0);
}

}  // namespace
}  // namespace QX_TEST_FILE
