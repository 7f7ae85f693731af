// Content MathML of the calculus, the quantifiers and the other operators read into the conversion tree: each case
// is checked as a tree dump, by a piece of the QXF text (which the editor's reader must open) and by the warnings
// of the read; a failed read names the reader that refused it.
#include <gtest/gtest.h>

#include "convert_import/import_fixture.h"
#include "convert_import/mathml_content_cases.h"

namespace QX_TEST_FILE {
namespace {

using MathMLContentOperators = ImportTest;

// Integrals with limits, an interval, a condition or a domain and their "d x"; derivatives in Leibniz's form and
// with the prime; the vector operators; sums and products; limits.
TEST_F(MathMLContentOperators, Calculus) {
    // Rows give the MathML, the dump, the QXF piece and the warnings, with platform and version
    // left at their defaults. The dump and the QXF order their parts differently: an integral
    // dumps operand, upper, lower but writes operand, lower, upper, and a fraction dumps its
    // numerator first but writes its denominator first. The t number follows the bounds present:
    // 32 for two, 31 for one below, 30 for none, and 37, 36, 35 for sums and products. An absent
    // bound keeps an empty Box in the dump yet has no group in the QXF. A lone lowlimit is refused
    // for an integral but accepted for a sum.
    RunContentCases({
        {"<apply><int/><bvar><ci>x</ci></bvar><lowlimit><cn>0</cn></lowlimit><uplimit><cn>1</cn></uplimit><ci>f</ci></apply>",
         R"t(Integral t=32 \I(0,1) k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "f" strut=0 k=9 set=0 f=4 si=-1
    Char "d" strut=0 k=9 set=0 f=4 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "1" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "0" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\B{\\T(32){\\B{\\C(f)\\C(d)\\C(x)}\\B{\\C(0)}\\B{\\C(1)}\\I(0,1)}}", ""},
        {"<apply><int/><bvar><ci>x</ci></bvar><interval><ci>a</ci><ci>b</ci></interval><ci>f</ci></apply>",
         R"t(Integral t=32 \I(0,1) k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "f" strut=0 k=9 set=0 f=4 si=-1
    Char "d" strut=0 k=9 set=0 f=4 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(32){\\B{\\C(f)\\C(d)\\C(x)}\\B{\\C(a)}\\B{\\C(b)}\\I(0,1)}}", ""},
        {"<apply><int/><bvar><ci>x</ci></bvar><condition><apply><in/><ci>x</ci><ci>D</ci></apply></condition><ci>f</ci></apply>",
         R"t(Integral t=31 \I(0,1) k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "f" strut=0 k=9 set=0 f=4 si=-1
    Char "d" strut=0 k=9 set=0 f=4 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
    Symbol 226 strut=0 k=4 set=0 f=0 si=-1
    Char "D" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(31){\\B{\\C(f)\\C(d)\\C(x)}\\B{\\C(x)\\S(226)\\C(D)}\\I(0,1)}}", ""},
        {"<apply><int/><ci>f</ci></apply>",
         R"t(Integral t=30 \I(0,1) k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "f" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
)t",
         "\\B{\\T(30){\\B{\\C(f)}\\I(0,1)}}", ""},
        {"<apply><int/><bvar><ci>x</ci></bvar><ci>f</ci></apply>",
         R"t(FAIL 5 CMlMathML::ReadInt
)t",
         nullptr, ""},
        {"<apply><int/><bvar><ci>x</ci></bvar><lowlimit><cn>0</cn></lowlimit><ci>f</ci></apply>",
         R"t(FAIL 5 CMlMathML::ReadInt
)t",
         nullptr, ""},
        {"<apply><int/><bvar><ci> x1 </ci></bvar><domainofapplication><ci>D</ci></domainofapplication><ci>f</ci></apply>",
         R"t(Integral t=31 \I(0,1) k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "f" strut=0 k=9 set=0 f=4 si=-1
    Char "d" strut=0 k=9 set=0 f=4 si=-1
    Char "x1" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "D" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(31){\\B{\\C(f)\\C(d)\\C(x1)}\\B{\\C(D)}\\I(0,1)}}", ""},
        {"<apply><int/><bvar><ci>x</ci></bvar><lowlimit><cn>0</cn></lowlimit><uplimit><cn>1</cn></uplimit></apply>",
         R"t(FAIL 5 CMlMathML::ReadInt
)t",
         nullptr, ""},
        {"<apply><diff/><bvar><ci>x</ci><degree><cn>2</cn></degree></bvar><ci>f</ci></apply>",
         R"t(Fraction t=6 bar=23 k=12 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    MultiScript pre=[] post=[17] k=11 set=1 f=-1 si=-1 size=12pt
      Box k=3 set=0 f=-1 si=-1
        Char "d" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "2" strut=0 k=9 set=0 f=0 si=-1
    Char "f" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "d" strut=0 k=9 set=0 f=4 si=-1
    MultiScript pre=[] post=[17] k=11 set=1 f=-1 si=-1 size=12pt
      Box k=3 set=0 f=-1 si=-1
        Char "x" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "2" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\B{\\T(6){\\B{\\C(d)\\C(x)\\T(17){\\B{\\C(2)}}}\\B{\\C(d)\\T(17){\\B{\\C(2)}}\\C(f)}\\V(23)}}", ""},
        {"<apply><diff/><bvar><ci>x</ci></bvar><apply><sin/><ci>x</ci></apply></apply>",
         R"t(Fraction t=6 bar=23 k=12 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "d" strut=0 k=9 set=0 f=4 si=-1
    Char "sin" strut=0 k=9 set=0 f=0 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "d" strut=0 k=9 set=0 f=4 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(6){\\B{\\C(d)\\C(x)}\\B{\\C(d)\\C(sin)\\C(x)}\\V(23)}}", ""},
        {"<apply><diff/><ci>f</ci></apply>",
         R"t(Accent pos=1 code=5 t=-1 k=7 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "f" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\A(1,5){\\C(f)}}", ""},
        {"<apply><diff/><apply><plus/><ci>f</ci><ci>g</ci></apply></apply>",
         R"t(MultiScript pre=[] post=[17] k=11 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "f" strut=0 k=9 set=0 f=4 si=-1
        Symbol 378 strut=0 k=4 set=0 f=0 si=-1
        Char "g" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "'" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\B{\\T(0,3){\\B{\\C(f)\\S(378)\\C(g)}\\V(3)\\V(4)}\\T(17){\\B{\\C(')}}}", ""},
        {"<apply><diff/></apply>",
         R"t(FAIL 5 CMlMathML::ReadDiff
)t",
         nullptr, ""},
        {"<apply><diff/><bvar><mspace/></bvar><ci>f</ci></apply>",
         R"t(FAIL 5 CMlMathML::ReadDiff
)t",
         nullptr, ""},
        {"<apply><partialdiff/><list><cn>1</cn><cn>2</cn></list><ci>f</ci></apply>",
         R"t(MultiScript pre=[] post=[16] k=11 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "D" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Fence t=0 open=5 close=6 k=6 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "1" strut=0 k=9 set=0 f=0 si=-1
        Char "," strut=0 k=9 set=0 f=0 si=-1
        Char "2" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
Char "f" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(D)\\T(16){\\B{\\T(0,3){\\B{\\C(1)\\C(\\,)\\C(2)}\\V(5)\\V(6)}}}\\C(f)}", ""},
        {"<apply><laplacian/><ci>f</ci></apply>",
         R"t(MultiScript pre=[] post=[17] k=11 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Symbol 301 strut=0 k=4 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "2" strut=0 k=9 set=0 f=0 si=-1
Char "f" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\S(301)\\T(17){\\B{\\C(2)}}\\C(f)}", ""},
        {"<apply><curl/><ci>F</ci></apply>",
         R"t(Symbol 301 strut=0 k=4 set=0 f=0 si=-1
Symbol 464 strut=0 k=4 set=0 f=0 si=-1
Char "F" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\S(301)\\S(464)\\C(F)}", ""},
        {"<apply><grad/><ci>f</ci></apply>",
         R"t(Symbol 301 strut=0 k=4 set=0 f=0 si=-1
Char "f" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\S(301)\\C(f)}", ""},
        {"<apply><divergence/><ci>F</ci></apply>",
         R"t(Symbol 301 strut=0 k=4 set=0 f=0 si=-1
Symbol 129 strut=0 k=4 set=0 f=0 si=-1
Char "F" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\S(301)\\S(129)\\C(F)}", ""},
        {"<apply><sum/><bvar><ci>i</ci></bvar><lowlimit><cn>1</cn></lowlimit><uplimit><ci>n</ci></uplimit><ci>i</ci></apply>",
         R"t(Sum t=37 id=450 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "i" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "n" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "i" strut=0 k=9 set=0 f=4 si=-1
    Symbol 187 strut=0 k=4 set=0 f=0 si=-1
    Char "1" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\B{\\T(37){\\B{\\C(i)}\\B{\\C(i)\\S(187)\\C(1)}\\B{\\C(n)}\\L(450,1)}}", ""},
        {"<apply><sum/><bvar><ci>i</ci></bvar><condition><apply><in/><ci>i</ci><ci>S</ci></apply></condition><ci>i</ci></apply>",
         R"t(Sum t=36 id=450 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "i" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "i" strut=0 k=9 set=0 f=4 si=-1
    Symbol 226 strut=0 k=4 set=0 f=0 si=-1
    Char "S" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(36){\\B{\\C(i)}\\B{\\C(i)\\S(226)\\C(S)}\\L(450,1)}}", ""},
        {"<apply><product/><ci>a</ci></apply>",
         R"t(Sum t=35 id=389 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
)t",
         "\\B{\\T(35){\\B{\\C(a)}\\L(389,1)}}", ""},
        {"<apply><sum/><bvar><ci>i</ci></bvar><ci>a</ci></apply>",
         R"t(FAIL 5 CMlMathML::ReadSum
)t",
         nullptr, ""},
        {"<apply><sum/><bvar><ci>i</ci></bvar><lowlimit><cn>0</cn></lowlimit><ci>a</ci></apply>",
         R"t(Sum t=36 id=450 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "i" strut=0 k=9 set=0 f=4 si=-1
    Symbol 187 strut=0 k=4 set=0 f=0 si=-1
    Char "0" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\B{\\T(36){\\B{\\C(a)}\\B{\\C(i)\\S(187)\\C(0)}\\L(450,1)}}", ""},
        {"<apply><limit/><bvar><ci>x</ci></bvar><lowlimit><cn>0</cn></lowlimit><ci>f</ci></apply>",
         R"t(Script t=28 k=10 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "lim" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
    Symbol 401 strut=0 k=4 set=0 f=0 si=-1
    Char "0" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
Char "f" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(28){\\B{\\C(lim)}\\B{\\C(x)\\S(401)\\C(0)}}\\C(f)}", ""},
        {"<apply><limit/><bvar><ci>x</ci></bvar><condition><apply><tendsto/><ci>x</ci><cn>0</cn></apply></condition><ci>f</ci></apply>",
         R"t(Script t=28 k=10 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "lim" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
    Symbol 401 strut=0 k=4 set=0 f=0 si=-1
    Char "0" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
Char "f" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(28){\\B{\\C(lim)}\\B{\\C(x)\\S(401)\\C(0)}}\\C(f)}", ""},
        {"<apply><limit/><bvar><ci>x</ci></bvar><ci>f</ci></apply>",
         R"t(FAIL 5 CMlMathML::ReadChildNode
)t",
         nullptr, ""},
        {"<apply><limit/><bvar><ci>x</ci></bvar><lowlimit><cn>0</cn></lowlimit></apply>",
         R"t(FAIL 5 CMlMathML::ReadChildNode
Script t=28 k=10 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "lim" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
    Symbol 401 strut=0 k=4 set=0 f=-1 si=-1
    Char "0" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
)t",
         nullptr, ""},

    });
}

// Quantifiers, unions and intersections, exponentials and logarithms, the statistics, the matrix operators, named
// functions (applied and alone), identifiers applied as functions, sets and lists.
TEST_F(MathMLContentOperators, QuantifiersAndTheOtherOperators) {
    // The operand count decides the form. One operand of sin, log or determinant follows the name
    // bare, while gcd, median, arg and an identifier applied as a function put theirs in a Fence,
    // separated by commas. A missing operand is refused where the operator needs one: cos applied
    // to nothing fails, though a sin element standing alone reads as its name, an identifier
    // applied to nothing reads as the identifier, and an empty set gives an empty Fence. A failed
    // dump can still list nodes read before the refusal, as the union of A alone does with A and
    // Symbol 147, so these rows pin the partial tree too.
    RunContentCases({
        {"<apply><forall/><bvar><ci>x</ci></bvar><ci>P</ci></apply>",
         R"t(Symbol 195 strut=0 k=4 set=0 f=0 si=-1
Char "x" strut=0 k=9 set=0 f=4 si=-1
Char ":" strut=0 k=9 set=0 f=0 si=-1
Char "P" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\S(195)\\C(x)\\C(:)\\C(P)}", ""},
        {"<apply><exists/><bvar><ci>x</ci></bvar><condition><apply><in/><ci>x</ci><ci>S</ci></apply></condition><ci>P</ci></apply>",
         R"t(Symbol 192 strut=0 k=4 set=0 f=0 si=-1
Char "x" strut=0 k=9 set=0 f=4 si=-1
Symbol 226 strut=0 k=4 set=0 f=0 si=-1
Char "S" strut=0 k=9 set=0 f=4 si=-1
Char ":" strut=0 k=9 set=0 f=0 si=-1
Char "P" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\S(192)\\C(x)\\S(226)\\C(S)\\C(:)\\C(P)}", ""},
        {"<apply><forall/><ci>P</ci></apply>",
         R"t(FAIL 5 CMlMathML::ReadForall
)t",
         nullptr, ""},
        {"<apply><forall/><bvar><ci>x</ci></bvar><domainofapplication><ci>D</ci></domainofapplication><ci>P</ci></apply>",
         R"t(Symbol 195 strut=0 k=4 set=0 f=0 si=-1
Char "x" strut=0 k=9 set=0 f=4 si=-1
Char ":" strut=0 k=9 set=0 f=0 si=-1
Char "P" strut=0 k=9 set=0 f=4 si=-1
Char "D" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\S(195)\\C(x)\\C(:)\\C(P)\\C(D)}", ""},
        {"<apply><union/><ci>A</ci><ci>B</ci></apply>",
         R"t(Char "A" strut=0 k=9 set=0 f=4 si=-1
Symbol 147 strut=0 k=4 set=0 f=0 si=-1
Char "B" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(A)\\S(147)\\C(B)}", ""},
        {"<apply><union/><ci>A</ci></apply>",
         R"t(FAIL 5 CMlMathML::ReadChildNode
Char "A" strut=0 k=9 set=0 f=4 si=-1
Symbol 147 strut=0 k=4 set=0 f=-1 si=-1
)t",
         nullptr, ""},
        {"<apply><intersect/><bvar><ci>i</ci></bvar><condition><apply><in/><ci>i</ci><ci>I</ci></apply></condition><ci>S</ci></apply>",
         R"t(Script t=22 k=10 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Symbol 128 strut=0 k=4 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "i" strut=0 k=9 set=0 f=4 si=-1
    Char "i" strut=0 k=9 set=0 f=4 si=-1
    Symbol 226 strut=0 k=4 set=0 f=0 si=-1
    Char "I" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
Char "S" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(22){\\B{\\S(128)}\\B{\\C(i)\\C(i)\\S(226)\\C(I)}}\\C(S)}", ""},
        {"<apply><union/><bvar><mspace/></bvar><ci>S</ci></apply>",
         R"t(FAIL 5 CMlMathML::ReadUnionIntersect
)t",
         nullptr, ""},
        {"<apply><exp/><ci>x</ci></apply>",
         R"t(MultiScript pre=[] post=[17] k=11 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "e" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(e)\\T(17){\\B{\\C(x)}}}", ""},
        {"<apply><exp/></apply>",
         R"t(FAIL 5 CMlMathML::ReadExp
)t",
         nullptr, ""},
        {"<apply><log/><logbase><cn>2</cn></logbase><ci>x</ci></apply>",
         R"t(MultiScript pre=[] post=[16] k=11 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "log" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "2" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(log)\\T(16){\\B{\\C(2)}}\\C(x)}", ""},
        {"<apply><log/><ci>x</ci></apply>",
         R"t(Char "log" strut=0 k=9 set=0 f=0 si=-1
Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(log)\\C(x)}", ""},
        {"<apply><ln/><ci>x</ci></apply>",
         R"t(Char "ln" strut=0 k=9 set=0 f=0 si=-1
Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(ln)\\C(x)}", ""},
        {"<apply><mean/><ci>a</ci><ci>b</ci></apply>",
         R"t(Fence t=0 open=9 close=10 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
    Char "," strut=0 k=9 set=0 f=0 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(0,3){\\B{\\C(a)\\C(\\,)\\C(b)}\\V(9)\\V(10)}}", ""},
        {"<apply><variance/><ci>X</ci></apply>",
         R"t(Symbol 418 strut=0 k=4 set=0 f=0 si=-1
MultiScript pre=[] post=[17] k=11 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "X" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "2" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\B{\\S(418)\\T(0,3){\\B{\\C(X)}\\V(3)\\V(4)}\\T(17){\\B{\\C(2)}}}", ""},
        {"<apply><sdev/><ci>X</ci></apply>",
         R"t(Symbol 418 strut=0 k=4 set=0 f=0 si=-1
Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "X" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\S(418)\\T(0,3){\\B{\\C(X)}\\V(3)\\V(4)}}", ""},
        {"<apply><moment/><degree><cn>3</cn></degree><momentabout><ci>p</ci></momentabout><ci>X</ci></apply>",
         R"t(Fence t=0 open=9 close=10 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    MultiScript pre=[] post=[17] k=11 set=1 f=-1 si=-1 size=12pt
      Box k=3 set=0 f=-1 si=-1
        Char "X" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "3" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\B{\\T(0,3){\\B{\\C(X)\\T(17){\\B{\\C(3)}}}\\V(9)\\V(10)}}", ""},
        {"<apply><moment/><degree><cn>3</cn></degree><ci>X</ci></apply>",
         R"t(Fence t=0 open=9 close=10 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    MultiScript pre=[] post=[17] k=11 set=1 f=-1 si=-1 size=12pt
      Box k=3 set=0 f=-1 si=-1
        Char "X" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "3" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\B{\\T(0,3){\\B{\\C(X)\\T(17){\\B{\\C(3)}}}\\V(9)\\V(10)}}", ""},
        {"<apply><median/><ci>a</ci><ci>b</ci></apply>",
         R"t(Char "median" strut=0 k=9 set=0 f=0 si=-1
Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
    Char "," strut=0 k=9 set=0 f=0 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(median)\\T(0,3){\\B{\\C(a)\\C(\\,)\\C(b)}\\V(3)\\V(4)}}", ""},
        {"<apply><mode/><ci>a</ci></apply>",
         R"t(Char "mode" strut=0 k=9 set=0 f=0 si=-1
Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(mode)\\T(0,3){\\B{\\C(a)}\\V(3)\\V(4)}}", ""},
        {"<apply><selector/><ci>A</ci><ci>i</ci><ci>j</ci></apply>",
         R"t(MultiScript pre=[] post=[16] k=11 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "A" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "i" strut=0 k=9 set=0 f=4 si=-1
    Char "," strut=0 k=9 set=0 f=0 si=-1
    Char "j" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
)t",
         "\\B{\\C(A)\\T(16){\\B{\\C(i)\\C(\\,)\\C(j)}}}", ""},
        {"<apply><transpose/><ci>A</ci></apply>",
         R"t(MultiScript pre=[] post=[17] k=11 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "A" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "T" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(A)\\T(17){\\B{\\C(T)}}}", ""},
        {"<apply><determinant/><ci>A</ci></apply>",
         R"t(Char "det" strut=0 k=9 set=0 f=0 si=-1
Char "A" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(det)\\C(A)}", ""},
        {"<apply><gcd/><ci>a</ci><ci>b</ci></apply>",
         R"t(Char "gcd" strut=0 k=9 set=0 f=0 si=-1
Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
    Char "," strut=0 k=9 set=0 f=0 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(gcd)\\T(0,3){\\B{\\C(a)\\C(\\,)\\C(b)}\\V(3)\\V(4)}}", ""},
        {"<apply><lcm/><ci>a</ci><ci>b</ci></apply>",
         R"t(Char "lcm" strut=0 k=9 set=0 f=0 si=-1
Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
    Char "," strut=0 k=9 set=0 f=0 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(lcm)\\T(0,3){\\B{\\C(a)\\C(\\,)\\C(b)}\\V(3)\\V(4)}}", ""},
        {"<apply><real/><ci>z</ci></apply>",
         R"t(Symbol 35 strut=0 k=4 set=0 f=0 si=-1
Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "z" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\S(35)\\T(0,3){\\B{\\C(z)}\\V(3)\\V(4)}}", ""},
        {"<apply><imaginary/><ci>z</ci></apply>",
         R"t(Symbol 15 strut=0 k=4 set=0 f=0 si=-1
Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "z" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\S(15)\\T(0,3){\\B{\\C(z)}\\V(3)\\V(4)}}", ""},
        {"<apply><arg/><ci>z</ci></apply>",
         R"t(Char "arg" strut=0 k=9 set=0 f=0 si=-1
Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "z" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(arg)\\T(0,3){\\B{\\C(z)}\\V(3)\\V(4)}}", ""},
        {"<apply><sin/><ci>x</ci></apply>",
         R"t(Char "sin" strut=0 k=9 set=0 f=0 si=-1
Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(sin)\\C(x)}", ""},
        {"<apply><arctanh/><ci>x</ci></apply>",
         R"t(Char "arctanh" strut=0 k=9 set=0 f=0 si=-1
Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(arctanh)\\C(x)}", ""},
        {"<apply><cos/></apply>",
         R"t(FAIL 5 CMlMathML::ReadChildNode
Char "cos" strut=0 k=9 set=0 f=-1 si=-1
)t",
         nullptr, ""},
        {"<sin/>",
         R"t(Char "sin" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\B{\\C(sin)}", ""},
        {"<sin> </sin>",
         R"t(Char "sin" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\B{\\C(sin)}", ""},
        {"<apply><ci>f</ci><ci>x</ci><ci>y</ci></apply>",
         R"t(Char "f" strut=0 k=9 set=0 f=4 si=-1
Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
    Char "," strut=0 k=9 set=0 f=0 si=-1
    Char "y" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(f)\\T(0,3){\\B{\\C(x)\\C(\\,)\\C(y)}\\V(3)\\V(4)}}", ""},
        {"<apply><ci>f</ci></apply>",
         R"t(Char "f" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(f)}", ""},
        {"<set><ci>a</ci><ci>b</ci></set>",
         R"t(Fence t=0 open=7 close=8 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
    Char "," strut=0 k=9 set=0 f=0 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(0,3){\\B{\\C(a)\\C(\\,)\\C(b)}\\V(7)\\V(8)}}", ""},
        {"<list><ci>a</ci><ci>b</ci></list>",
         R"t(Fence t=0 open=5 close=6 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
    Char "," strut=0 k=9 set=0 f=0 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(0,3){\\B{\\C(a)\\C(\\,)\\C(b)}\\V(5)\\V(6)}}", ""},
        {"<set><bvar><ci>x</ci></bvar><condition><apply><lt/><ci>x</ci><cn>5</cn></apply></condition></set>",
         R"t(Fence t=0 open=7 close=8 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
    Char "|" strut=0 k=9 set=0 f=0 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
    Char "<" strut=0 k=9 set=0 f=0 si=-1
    Char "5" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\B{\\T(0,3){\\B{\\C(x)\\C(|)\\C(x)\\C(<)\\C(5)}\\V(7)\\V(8)}}", ""},
        {"<set/>",
         R"t(Fence t=0 open=7 close=8 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
)t",
         "\\B{\\T(0,3){\\B{}\\V(7)\\V(8)}}", ""},

    });
}

// The order of a partial derivative adds up the degrees of its variables (texts first, then the sum of the
// numbers; a total of 1 has no superscript, a "degree" of the application wins); a derivative's prime goes over
// the whole name; unions and functions write every operand; an interval of one end cannot bound an integral; the
// integral's variable is written whole.
TEST_F(MathMLContentOperators, MendedFaults) {
    // A variable without a degree counts as 1, so degrees 12 and none give 13, and 2 and 2 give 4.
    // The computed sum is written one Char a digit, "1" then "3", whereas a degree copied from the
    // source stays one Char "12". Texts are joined by Symbol 378: n and none give n, 378, 1, while
    // n and m give no number at all. The long row of nines plus 1 must carry through every digit,
    // so the sum may not be cut to a machine integer. The operand of partialdiff stands after the
    // Fraction, unlike that of diff with a variable, which sits in the numerator.
    RunContentCases({
        {"<apply><partialdiff/><bvar><ci>x</ci></bvar><ci>f</ci></apply>",
         R"t(Fraction t=6 bar=23 k=12 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Symbol 373 strut=0 k=4 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Symbol 373 strut=0 k=4 set=0 f=0 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
Char "f" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(6){\\B{\\S(373)\\C(x)}\\B{\\S(373)}\\V(23)}\\C(f)}", ""},
        {"<apply><partialdiff/><bvar><ci>x</ci></bvar><bvar><ci>y</ci></bvar><ci>f</ci></apply>",
         R"t(Fraction t=6 bar=23 k=12 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    MultiScript pre=[] post=[17] k=11 set=1 f=-1 si=-1 size=12pt
      Box k=3 set=0 f=-1 si=-1
        Symbol 373 strut=0 k=4 set=0 f=0 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "2" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Symbol 373 strut=0 k=4 set=0 f=0 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
    Symbol 373 strut=0 k=4 set=0 f=0 si=-1
    Char "y" strut=0 k=9 set=0 f=4 si=-1
Char "f" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(6){\\B{\\S(373)\\C(x)\\S(373)\\C(y)}\\B{\\S(373)\\T(17){\\B{\\C(2)}}}\\V(23)}\\C(f)}", ""},
        {"<apply><partialdiff/><bvar><ci>x</ci><degree><cn>12</cn></degree></bvar><bvar><ci>y</ci></bvar><ci>f</ci></apply>",
         R"t(Fraction t=6 bar=23 k=12 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    MultiScript pre=[] post=[17] k=11 set=1 f=-1 si=-1 size=12pt
      Box k=3 set=0 f=-1 si=-1
        Symbol 373 strut=0 k=4 set=0 f=0 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "1" strut=0 k=9 set=0 f=0 si=-1
        Char "3" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Symbol 373 strut=0 k=4 set=0 f=0 si=-1
    MultiScript pre=[] post=[17] k=11 set=1 f=-1 si=-1 size=12pt
      Box k=3 set=0 f=-1 si=-1
        Char "x" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "12" strut=0 k=9 set=0 f=0 si=-1
    Symbol 373 strut=0 k=4 set=0 f=0 si=-1
    Char "y" strut=0 k=9 set=0 f=4 si=-1
Char "f" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(6){\\B{\\S(373)\\C(x)\\T(17){\\B{\\C(12)}}\\S(373)\\C(y)}\\B{\\S(373)\\T(17){\\B{\\C(1)\\C(3)}}}\\V(23)}\\C(f)}", ""},
        {"<apply><partialdiff/><bvar><ci>x</ci><degree><ci>n</ci></degree></bvar><bvar><ci>y</ci></bvar><ci>f</ci></apply>",
         R"t(Fraction t=6 bar=23 k=12 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    MultiScript pre=[] post=[17] k=11 set=1 f=-1 si=-1 size=12pt
      Box k=3 set=0 f=-1 si=-1
        Symbol 373 strut=0 k=4 set=0 f=0 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "n" strut=0 k=9 set=0 f=4 si=-1
        Symbol 378 strut=0 k=4 set=0 f=0 si=-1
        Char "1" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Symbol 373 strut=0 k=4 set=0 f=0 si=-1
    MultiScript pre=[] post=[17] k=11 set=1 f=-1 si=-1 size=12pt
      Box k=3 set=0 f=-1 si=-1
        Char "x" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "n" strut=0 k=9 set=0 f=4 si=-1
    Symbol 373 strut=0 k=4 set=0 f=0 si=-1
    Char "y" strut=0 k=9 set=0 f=4 si=-1
Char "f" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(6){\\B{\\S(373)\\C(x)\\T(17){\\B{\\C(n)}}\\S(373)\\C(y)}\\B{\\S(373)\\T(17){\\B{\\C(n)\\S(378)\\C(1)}}}\\V(23)}\\C(f)}", ""},
        {"<apply><partialdiff/><bvar><ci>x</ci><degree><cn>2</cn></degree></bvar><bvar><ci>y</ci><degree><cn>2</cn></degree></bvar><ci>f</ci></apply>",
         R"t(Fraction t=6 bar=23 k=12 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    MultiScript pre=[] post=[17] k=11 set=1 f=-1 si=-1 size=12pt
      Box k=3 set=0 f=-1 si=-1
        Symbol 373 strut=0 k=4 set=0 f=0 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "4" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Symbol 373 strut=0 k=4 set=0 f=0 si=-1
    MultiScript pre=[] post=[17] k=11 set=1 f=-1 si=-1 size=12pt
      Box k=3 set=0 f=-1 si=-1
        Char "x" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "2" strut=0 k=9 set=0 f=0 si=-1
    Symbol 373 strut=0 k=4 set=0 f=0 si=-1
    MultiScript pre=[] post=[17] k=11 set=1 f=-1 si=-1 size=12pt
      Box k=3 set=0 f=-1 si=-1
        Char "y" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "2" strut=0 k=9 set=0 f=0 si=-1
Char "f" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(6){\\B{\\S(373)\\C(x)\\T(17){\\B{\\C(2)}}\\S(373)\\C(y)\\T(17){\\B{\\C(2)}}}\\B{\\S(373)\\T(17){\\B{\\C(4)}}}\\V(23)}\\C(f)}", ""},
        {"<apply><partialdiff/><bvar><ci>x</ci><degree><ci>n</ci></degree></bvar><bvar><ci>y</ci><degree><ci>m</ci></degree></bvar><ci>f</ci></apply>",
         R"t(Fraction t=6 bar=23 k=12 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    MultiScript pre=[] post=[17] k=11 set=1 f=-1 si=-1 size=12pt
      Box k=3 set=0 f=-1 si=-1
        Symbol 373 strut=0 k=4 set=0 f=0 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "n" strut=0 k=9 set=0 f=4 si=-1
        Symbol 378 strut=0 k=4 set=0 f=0 si=-1
        Char "m" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Symbol 373 strut=0 k=4 set=0 f=0 si=-1
    MultiScript pre=[] post=[17] k=11 set=1 f=-1 si=-1 size=12pt
      Box k=3 set=0 f=-1 si=-1
        Char "x" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "n" strut=0 k=9 set=0 f=4 si=-1
    Symbol 373 strut=0 k=4 set=0 f=0 si=-1
    MultiScript pre=[] post=[17] k=11 set=1 f=-1 si=-1 size=12pt
      Box k=3 set=0 f=-1 si=-1
        Char "y" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "m" strut=0 k=9 set=0 f=4 si=-1
Char "f" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(6){\\B{\\S(373)\\C(x)\\T(17){\\B{\\C(n)}}\\S(373)\\C(y)\\T(17){\\B{\\C(m)}}}\\B{\\S(373)\\T(17){\\B{\\C(n)\\S(378)\\C(m)}}}\\V(23)}\\C(f)}", ""},
        {"<apply><partialdiff/><bvar><ci>x</ci><degree><cn>99999999999999999999</cn></degree></bvar><bvar><ci>y</ci></bvar><ci>f</ci></apply>",
         R"t(Fraction t=6 bar=23 k=12 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    MultiScript pre=[] post=[17] k=11 set=1 f=-1 si=-1 size=12pt
      Box k=3 set=0 f=-1 si=-1
        Symbol 373 strut=0 k=4 set=0 f=0 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "1" strut=0 k=9 set=0 f=0 si=-1
        Char "0" strut=0 k=9 set=0 f=0 si=-1
        Char "0" strut=0 k=9 set=0 f=0 si=-1
        Char "0" strut=0 k=9 set=0 f=0 si=-1
        Char "0" strut=0 k=9 set=0 f=0 si=-1
        Char "0" strut=0 k=9 set=0 f=0 si=-1
        Char "0" strut=0 k=9 set=0 f=0 si=-1
        Char "0" strut=0 k=9 set=0 f=0 si=-1
        Char "0" strut=0 k=9 set=0 f=0 si=-1
        Char "0" strut=0 k=9 set=0 f=0 si=-1
        Char "0" strut=0 k=9 set=0 f=0 si=-1
        Char "0" strut=0 k=9 set=0 f=0 si=-1
        Char "0" strut=0 k=9 set=0 f=0 si=-1
        Char "0" strut=0 k=9 set=0 f=0 si=-1
        Char "0" strut=0 k=9 set=0 f=0 si=-1
        Char "0" strut=0 k=9 set=0 f=0 si=-1
        Char "0" strut=0 k=9 set=0 f=0 si=-1
        Char "0" strut=0 k=9 set=0 f=0 si=-1
        Char "0" strut=0 k=9 set=0 f=0 si=-1
        Char "0" strut=0 k=9 set=0 f=0 si=-1
        Char "0" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Symbol 373 strut=0 k=4 set=0 f=0 si=-1
    MultiScript pre=[] post=[17] k=11 set=1 f=-1 si=-1 size=12pt
      Box k=3 set=0 f=-1 si=-1
        Char "x" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "99999999999999999999" strut=0 k=9 set=0 f=0 si=-1
    Symbol 373 strut=0 k=4 set=0 f=0 si=-1
    Char "y" strut=0 k=9 set=0 f=4 si=-1
Char "f" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(6){\\B{\\S(373)\\C(x)\\T(17){\\B{\\C(99999999999999999999)}}\\S(373)\\C(y)}\\B{\\S(373)\\T(17){\\B{\\C(1)\\C(0)\\C(0)\\C(0)\\C(0)\\C(0)\\C(0)\\C(0)\\C(0)\\C(0)\\C(0)\\C(0)\\C(0)\\C(0)\\C(0)\\C(0)\\C(0)\\C(0)\\C(0)\\C(0)\\C(0)}}}\\V(23)}\\C(f)}", ""},
        {"<apply><partialdiff/><bvar><ci>x</ci></bvar><bvar><ci>y</ci><degree><cn>3</cn></degree></bvar><degree><cn>4</cn></degree><ci>f</ci></apply>",
         R"t(Fraction t=6 bar=23 k=12 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    MultiScript pre=[] post=[17] k=11 set=1 f=-1 si=-1 size=12pt
      Box k=3 set=0 f=-1 si=-1
        Symbol 373 strut=0 k=4 set=0 f=0 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "4" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Symbol 373 strut=0 k=4 set=0 f=0 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
    Symbol 373 strut=0 k=4 set=0 f=0 si=-1
    MultiScript pre=[] post=[17] k=11 set=1 f=-1 si=-1 size=12pt
      Box k=3 set=0 f=-1 si=-1
        Char "y" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "3" strut=0 k=9 set=0 f=0 si=-1
Char "f" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\T(6){\\B{\\S(373)\\C(x)\\S(373)\\C(y)\\T(17){\\B{\\C(3)}}}\\B{\\S(373)\\T(17){\\B{\\C(4)}}}\\V(23)}\\C(f)}", ""},
        // A name of two letters: the prime after the box of both (the editor's accent command marks one character).
        {"<apply><diff/><ci>fg</ci></apply>",
         R"t(Accent pos=1 code=5 t=50 k=7 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "fg" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\B{\\T(50){\\B{\\C(fg)}\\A(1,5)}}", ""},
        {"<apply><union/><ci>A</ci><ci>B</ci><ci>C</ci></apply>",
         R"t(Char "A" strut=0 k=9 set=0 f=4 si=-1
Symbol 147 strut=0 k=4 set=0 f=0 si=-1
Char "B" strut=0 k=9 set=0 f=4 si=-1
Symbol 147 strut=0 k=4 set=0 f=0 si=-1
Char "C" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(A)\\S(147)\\C(B)\\S(147)\\C(C)}", ""},
        {"<apply><sin/><ci>x</ci><ci>y</ci></apply>",
         R"t(Char "sin" strut=0 k=9 set=0 f=0 si=-1
Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
    Char "," strut=0 k=9 set=0 f=0 si=-1
    Char "y" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\B{\\C(sin)\\T(0,3){\\B{\\C(x)\\C(\\,)\\C(y)}\\V(3)\\V(4)}}", ""},
        {"<apply><int/><bvar><ci>x</ci></bvar><interval><ci>a</ci></interval><ci>f</ci></apply>",
         R"t(FAIL 5 CMlMathML::ReadInt
)t",
         nullptr, ""},
        {"<apply><int/><bvar><ci>x1</ci></bvar><lowlimit><cn>0</cn></lowlimit><uplimit><cn>1</cn></uplimit><ci>f</ci></apply>",
         R"t(Integral t=32 \I(0,1) k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "f" strut=0 k=9 set=0 f=4 si=-1
    Char "d" strut=0 k=9 set=0 f=4 si=-1
    Char "x1" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "1" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "0" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\B{\\T(32){\\B{\\C(f)\\C(d)\\C(x1)}\\B{\\C(0)}\\B{\\C(1)}\\I(0,1)}}", ""},

    });
}

// Limits given upper first bound the integral and the sum as in the usual order, the operand after both; a
// limit's operand follows all its qualifiers.
TEST_F(MathMLContentOperators, LimitsInEitherOrderReadAlike) {
    // Both spellings of a pair are read with this one set of options, so a difference between
    // their dumps can come only from the order of the qualifiers. The values match the defaults of
    // ContentCase, which lets the usual forms be compared with the rows of the Calculus table.
    const MlConvertOptions options = Target(0, 842);
    // Each pair holds the usual order first and the swapped one second, and the two must differ in
    // nothing but the order of the qualifiers, with the operand kept last. The usual integral and
    // sum repeat rows of the Calculus table, where their full trees are spelled out (t=32 with 0
    // below and 1 above, t=37 with i from 1 below and n above). That is why no dump is needed
    // here; a new pair whose usual form has no such row would be checked only against itself.
    // Adjacent literals in the last pair join into one string.
    const std::pair<const char*, const char*> pairs[] = {
        {"<apply><int/><bvar><ci>x</ci></bvar><lowlimit><cn>0</cn></lowlimit><uplimit><cn>1</cn></uplimit><ci>f</ci></apply>",
         "<apply><int/><bvar><ci>x</ci></bvar><uplimit><cn>1</cn></uplimit><lowlimit><cn>0</cn></lowlimit><ci>f</ci></apply>"},
        {"<apply><sum/><bvar><ci>i</ci></bvar><lowlimit><cn>1</cn></lowlimit><uplimit><ci>n</ci></uplimit><ci>i</ci></apply>",
         "<apply><sum/><bvar><ci>i</ci></bvar><uplimit><ci>n</ci></uplimit><lowlimit><cn>1</cn></lowlimit><ci>i</ci></apply>"},
        // A limit's condition wins over its lowlimit, written before or after it.
        {"<apply><limit/><bvar><ci>x</ci></bvar><lowlimit><cn>0</cn></lowlimit><condition><apply><tendsto/><ci>x</ci>"
         "<cn>0</cn></apply></condition><ci>f</ci></apply>",
         "<apply><limit/><bvar><ci>x</ci></bvar><condition><apply><tendsto/><ci>x</ci><cn>0</cn></apply></condition>"
         "<lowlimit><cn>0</cn></lowlimit><ci>f</ci></apply>"},
    };
    // The bindings are references to the two pointers of a pair. A failed ASSERT in the body
    // returns from the whole test, so the pairs after it are not tried, whereas a failed EXPECT
    // lets the loop go on to the next pair.
    for (const auto& [usual, swapped] : pairs) {
        // The expectation is taken from the reader itself and not from a stored dump, so the loop
        // proves that the two orders agree, not that the tree is right. A change that alters both
        // readings in the same way passes here and has to be caught by the tables above.
        const std::string expected = Tree(usual, options);
        // Two refused reads could give the same FAIL text and compare equal, so the usual form
        // must be shown to have been read before it serves as the expectation. Searching backwards
        // from position 0 can match only at the very start, which makes this a prefix test: npos
        // means the dump does not begin with FAIL, and the same letters later in a dump do not
        // count.
        ASSERT_EQ(expected.rfind("FAIL", 0), std::string::npos) << expected;
        // A swapped form that is refused fails here as well, since its dump begins with FAIL and
        // the expected one has just been shown not to. The comparison covers the tree dump alone;
        // the QXF text and the warnings are not looked at in this test. The swapped source is
        // added to the message because there is no trace scope here, as there is in
        // RunContentCases, to tell which pair broke.
        EXPECT_EQ(Tree(swapped, options), expected) << swapped;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
