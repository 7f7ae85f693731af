// Presentation MathML scripts, under and over scripts, multiscripts and tables read into the conversion tree, each
// case checked as a tree dump and by a piece of the QXF text the editor then opens.
#include <gtest/gtest.h>

#include <string>

#include "convert/import/mathml/ml_mathml.h"
#include "convert_import/import_fixture.h"
#include "convert_import/mathml_cases.h"

namespace QX_TEST_FILE {
namespace {

using MathMLScripts = ImportTest;

// Sub- and superscripts: integrals and large operators with limits take the next element as their body, primes
// become accents, compound bases that open with an integral or a large operator take the operator-script layouts,
// and everything else a script pair: a compound base keeps the size around it.
TEST_F(MathMLScripts, SubAndSuperscripts) {
    // Box order differs by node: an Integral or Sum lists body, upper limit, lower limit, so
    // limits 0 and 1 around f dump as f, 1, 0, while a MultiScript or Script lists base,
    // subscript, superscript. An empty place still dumps as a bare Box. With only a superscript
    // the integral takes no body: it stays empty (t=30) as the base of a post=[17] pair, and f
    // remains in the row. A prime becomes an accent only in the superscript place; as a subscript
    // it is plain Symbol 388. The optional trailing pair of numbers picks the target, 1 first for
    // the Mac ones.
    RunCases({
        {"<msubsup><mo>&#x222B;</mo><mn>0</mn><mn>1</mn></msubsup><mrow><mi>f</mi></mrow><mi>y</mi>",
         R"t(Integral t=32 \I(0,1) k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "f" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "1" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "0" strut=0 k=9 set=0 f=0 si=-1
Char "y" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\T(32)"},
        {"<msubsup><mo>&int;</mo><mn>0</mn><mn>1</mn></msubsup><mrow><mi>f</mi></mrow>",
         R"t(Integral t=32 \I(0,1) k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "f" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "1" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "0" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\T(32)"},
        {"<msup><mo>&#x222B;</mo><mn>1</mn></msup><mi>f</mi>",
         R"t(MultiScript pre=[] post=[17] k=11 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Integral t=30 \I(0,1) k=0 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "1" strut=0 k=9 set=0 f=0 si=-1
Char "f" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\T(17){\\B{\\C(1)}}\\C(f)"},
        {"<msub><mi>lim</mi><mi>i</mi></msub>",
         R"t(MultiScript pre=[] post=[16] k=11 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "lim" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "i" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
)t",
         "\\C(lim)\\T(16)"},
        {"<msub><mo>&#x2211;</mo><mi>i</mi></msub><mi>a</mi>",
         R"t(Sum t=36 id=450 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "i" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\T(36)"},
        {"<msup><mi>f</mi><mo>&#x2032;</mo></msup>",
         R"t(Accent pos=1 code=5 t=-1 k=7 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "f" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\A(1,5){\\C(f)}"},
        // A prime on a compound base is an accent right of the whole base, on every target.
        {"<msup><mrow><mi>f</mi><mi>g</mi></mrow><mo>&#x2032;</mo></msup>",
         R"t(Accent pos=1 code=5 t=50 k=7 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "f" strut=0 k=9 set=0 f=4 si=-1
    Char "g" strut=0 k=9 set=0 f=4 si=-1
)t",
         nullptr},
        {"<msup><mrow><mi>f</mi><mi>g</mi></mrow><mo>&#x2032;</mo></msup>",
         R"t(Accent pos=1 code=5 t=50 k=7 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "f" strut=0 k=9 set=0 f=4 si=-1
    Char "g" strut=0 k=9 set=0 f=4 si=-1
)t",
         nullptr, 1, 510},
        {"<msubsup><mi>x</mi><mo>&#x2032;</mo><mn>2</mn></msubsup>",
         R"t(MultiScript pre=[] post=[15] k=11 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Symbol 388 strut=0 k=4 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "2" strut=0 k=9 set=0 f=0 si=-1
)t",
         "\\T(15){\\B{\\S(388)}\\B{\\C(2)}}"},
        {"<msubsup><mi>x</mi><mi>i</mi><mn>2</mn></msubsup>",
         R"t(MultiScript pre=[] post=[15] k=11 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "i" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "2" strut=0 k=9 set=0 f=0 si=-1
)t",
         nullptr},
        // A row of letters, a fenced group and a name with the function application: the base as it stands and
        // the script after it, on the old targets too.
        {"<msub><mrow><mi>a</mi><mi>b</mi></mrow><mi>i</mi></msub>",
         R"t(MultiScript pre=[] post=[16] k=11 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "i" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
)t",
         "\\C(a)\\C(b)\\T(16){\\B{\\C(i)}}"},
        {"<msup><mrow><mo>(</mo><mi>a</mi><mo>+</mo><mi>b</mi><mo>)</mo></mrow><mn>2</mn></msup>",
         R"t(MultiScript pre=[] post=[17] k=11 set=1 f=-1 si=-1 size=10.5pt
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
         "\\T(17){\\B{\\C(2)}}", 0, 300},
        {"<msub><mrow><mi>log</mi><mo>&#x2061;</mo></mrow><mn>2</mn></msub>",
         R"t(MultiScript pre=[] post=[16] k=11 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "log" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "2" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
)t",
         "\\C(log)\\T(16){\\B{\\C(2)}}"},
        // A compound base that opens with an integral or a large-operator sign keeps the operator-script layouts.
        {"<msub><mrow><mo>&#x2211;</mo><mo>&#x2032;</mo></mrow><mi>n</mi></msub>",
         R"t(Script t=25 k=10 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Sum t=35 id=450 k=0 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Symbol 388 strut=0 k=4 set=0 f=0 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "n" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
)t",
         "\\T(25)"},
        {"<msubsup><mrow><mo>&#x222B;</mo><mo>&#x222B;</mo></mrow><mi>D</mi><mi>E</mi></msubsup>",
         R"t(Script t=24 k=10 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Integral t=30 \I(0,1) k=0 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Integral t=30 \I(0,1) k=0 set=0 f=-1 si=-1
          Box k=3 set=0 f=-1 si=-1
          Box k=3 set=0 f=-1 si=-1
          Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "D" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "E" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\T(24)"},
        // The later Mac targets lay out compound bases themselves: a prime is a right accent, a number a pair.
        {"<msup><mrow><mi>f</mi><mi>g</mi></mrow><mn>2</mn></msup>",
         R"t(MultiScript pre=[] post=[17] k=11 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "f" strut=0 k=9 set=0 f=4 si=-1
    Char "g" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "2" strut=0 k=9 set=0 f=0 si=-1
)t",
         nullptr, 1, 510},
    });
}

// Under and over scripts: limits, decorations, braces, arrows carrying text, accents, wide accents and stacked
// relations, and the plain layouts when no character decides.
TEST_F(MathMLScripts, UnderAndOverScripts) {
    // What the base is decides first: a sum or integral takes the next element as its body, a
    // right arrow becomes an Arrow holding the scripts, and = or the identity sign with both
    // scripts becomes a Fraction whose bar is the relation, the over script on top. Otherwise the
    // script character may decorate the base, and if it does not, Script 21, 22 or 23 stands for
    // both, under only or over only. An ASCII ^ is such a plain script, although U+2227 gives Wide
    // 523. The tilde appears twice because the layout changes between targets 371 (Accent) and 372
    // (UnderOver).
    RunCases({
        {"<munderover><mo>&#x2211;</mo><mi>a</mi><mi>b</mi></munderover><mi>x</mi>",
         R"t(Sum t=39 id=450 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\T(39)"},
        {"<munder><mo>&#x2211;</mo><mi>a</mi></munder><mi>x</mi>",
         R"t(Sum t=38 id=450 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\T(38)"},
        {"<munderover><mo>&#x222B;</mo><mi>a</mi><mi>b</mi></munderover><mi>x</mi>",
         R"t(Integral t=34 \I(0,1) k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\T(34)"},
        {"<mover><mi>x</mi><mo>&#xAF;</mo></mover>",
         R"t(UnderOver t=46 kind=23 k=8 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\T(46)"},
        {"<mover><mi>x</mi><mo>&#x2DC;</mo></mover>",
         R"t(UnderOver t=46 kind=41 k=8 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         nullptr, 0, 372},
        {"<mover><mi>x</mi><mo>&#x2DC;</mo></mover>",
         R"t(Accent pos=2 code=4 t=-1 k=7 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         nullptr, 0, 371},
        // An arrow over or under a base is an arrow accent on it (a labelled arrow is the arrow in the base
        // position, below).
        {"<mover><mi>x</mi><mo>&#x2192;</mo></mover>",
         R"t(UnderOver t=44 kind=30 k=8 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\T(44)"},
        // The right arrow as an accent over one character is the vector accent (KaTeX's "\\vec"); stretched, the
        // arrow over it.
        {"<mover accent='true'><mi>x</mi><mo>&#x2192;</mo></mover>",
         R"t(Accent pos=2 code=3 t=-1 k=7 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\A(2,3)"},
        {"<mover accent='true'><mi>x</mi><mo stretchy='true'>&#x2192;</mo></mover>",
         R"t(UnderOver t=44 kind=30 k=8 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\T(44)"},
        {"<munder><mi>x</mi><mo>&#x2192;</mo></munder>",
         R"t(UnderOver t=43 kind=30 k=8 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\T(43)"},
        {"<munder><mo>&#x2192;</mo><mi>f</mi></munder>",
         R"t(Arrow t=41 kind=30 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "f" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
)t",
         "\\T(41)"},
        {"<munderover><mo>=</mo><mi>a</mi><mi>b</mi></munderover>",
         R"t(Fraction t=6 bar=25 k=12 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\V(25)"},
        {"<munderover><mo>&#x2261;</mo><mi>a</mi><mi>b</mi></munderover>",
         R"t(Fraction t=6 bar=58 k=12 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\V(58)"},
        {"<mover><mi>x</mi><mo>&#x2227;</mo></mover>",
         R"t(Wide code=523 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\VS(523)"},
        {"<munder><mi>x</mi><mo>&#x23DF;</mo></munder>",
         R"t(UnderOver t=45 kind=16 k=8 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\T(45)"},
        {"<munderover><mo>&#x2192;</mo><mi>a</mi><mi>b</mi></munderover>",
         R"t(Arrow t=40 kind=30 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\T(40)"},
        {"<munderover><mi>x</mi><mi>a</mi><mi>b</mi></munderover>",
         R"t(Script t=21 k=10 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\T(21)"},
        {"<munder><mi>x</mi><mi>a</mi></munder>",
         R"t(Script t=22 k=10 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
)t",
         "\\T(22)"},
        {"<mover><mi>x</mi><mi>a</mi></mover>",
         R"t(Script t=23 k=10 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\T(23)"},
        {"<mover><mi>x</mi><mo>^</mo></mover>",
         R"t(Script t=23 k=10 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "^" strut=0 k=9 set=0 f=0 si=-1
)t",
         nullptr},
        {"<mover><mrow><mi>x</mi><mi>y</mi></mrow><mo>&#x2192;</mo></mover>",
         R"t(UnderOver t=44 kind=30 k=8 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
    Char "y" strut=0 k=9 set=0 f=4 si=-1
)t",
         nullptr},
    });
}

// Pre- and post-script pairs, with "none" for an empty place, and the lone reversed prime.
TEST_F(MathMLScripts, Multiscripts) {
    // The dump lists the base, then the pre pair, then the post pairs, although the prescripts
    // come last in the MathML; the QXF instead puts \T(18) before the base and \T(15) after it.
    // Each pair is coded by what it holds: 15 both, 16 subscript only, 17 superscript only, and
    // before the base 18 both or 19 subscript only. So none b, c none gives post=[17,16]. A pair
    // cut short after its subscript counts as having an empty superscript and is no error, unlike
    // a missing script in msub.
    RunCases({
        {"<mmultiscripts><mi>x</mi><mi>a</mi><mi>b</mi><mprescripts/><mi>c</mi><mi>d</mi></mmultiscripts>",
         R"t(MultiScript pre=[18] post=[15] k=11 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "c" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "d" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\T(18){\\B{\\C(c)}\\B{\\C(d)}}\\C(x)\\T(15)"},
        {"<mmultiscripts><mi>x</mi><mprescripts/><none/><mo>&#x2035;</mo></mmultiscripts>",
         R"t(Accent pos=0 code=16 t=-1 k=7 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\A(0,16)"},
        {"<mmultiscripts><mi>x</mi><mi>a</mi></mmultiscripts>",
         R"t(MultiScript pre=[] post=[16] k=11 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
)t",
         nullptr},
        {"<mmultiscripts><mi>x</mi><none/><mi>b</mi><mi>c</mi><none/><mprescripts/><mi>d</mi></mmultiscripts>",
         R"t(MultiScript pre=[19] post=[17,16] k=11 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "d" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "c" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
)t",
         nullptr},
    });
}

// A one-column table that is the whole equation is a multi-line equation; any other table a matrix with its
// alignments and lines, and a labelled table's labels a matrix beside it.
TEST_F(MathMLScripts, Tables) {
    // An mrow or semantics wrapper still leaves the table the whole equation, but a following x or
    // a surrounding fence turns it into a Matrix. Cells dump column by column, so rows a b and c d
    // read a, c, b, d, and a short row is padded with an empty Box. The cell's columnalign beats
    // the row's and the table's, and a list that is too short repeats its last value: 'left right'
    // over three columns gives 0, 2, 2. Once one row is labelled, the first cell of a plain row is
    // a label too. An empty table adds nothing.
    RunCases({
        {"<mtable><mtr><mtd><mi>a</mi></mtd></mtr><mtr><mtd><mi>b</mi></mtd></mtr><mtr><mtd><mi>c</mi></mtd></mtr></mtable>",
         R"t(MultiLine h=1 v=0 lines=3 align=0 k=2 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "c" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\M(1,0)"},
        {"<mrow><mtable columnalign='left'><mtr><mtd><mi>a</mi></mtd></mtr><mtr><mtd><mi>b</mi></mtd></mtr><mtr><mtd><mi>c</mi></mtd></mtr></mtable></mrow>",
         R"t(MultiLine h=0 v=0 lines=3 align=0 k=2 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "c" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\M(0,0)"},
        {"<mtable><mtr><mtd><mi>a</mi></mtd></mtr><mtr><mtd><mi>b</mi></mtd></mtr><mtr><mtd><mi>c</mi></mtd></mtr></mtable><mi>x</mi>",
         R"t(Matrix 3x1 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "c" strut=0 k=9 set=0 f=4 si=-1
Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\T(47,3,1,0,1)"},
        {"<mfenced><mtable><mtr><mtd><mi>a</mi></mtd></mtr><mtr><mtd><mi>b</mi></mtd></mtr><mtr><mtd><mi>c</mi></mtd></mtr></mtable></mfenced>",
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
         nullptr},
        {"<semantics><mtable><mtr><mtd><mi>a</mi></mtd></mtr><mtr><mtd><mi>b</mi></mtd></mtr></mtable><annotation encoding='TeX'>a</annotation></semantics>",
         R"t(MultiLine h=1 v=0 lines=2 align=0 k=2 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\M(1,0){\\B{\\C(a)}\\B{\\C(b)}}"},
        {"<mtable columnalign='left'><mtr columnalign='left'><mtd columnalign='right'><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr></mtable><mi>x</mi>",
         R"t(Matrix 1x2 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\T(47,1,2,0,2)"},
        {"<mtable rowlines='solid none'><mtr><mtd><mi>a</mi></mtd></mtr><mtr><mtd><mi>b</mi></mtd></mtr><mtr><mtd><mi>c</mi></mtd></mtr><mtr><mtd><mi>d</mi></mtd></mtr></mtable><mi>x</mi>",
         R"t(Matrix 4x1 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "c" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "d" strut=0 k=9 set=0 f=4 si=-1
Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\HL(23,0,0,0)\\R(1,0)"},
        {"<mtable columnlines='dashed'><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr><mtr><mtd><mi>c</mi></mtd><mtd><mi>d</mi></mtd></mtr></mtable>",
         R"t(Matrix 2x2 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "c" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "d" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\VL(22,0,0,1)"},
        {"<mtable columnalign='left right'><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd><mtd><mi>c</mi></mtd></mtr></mtable>",
         R"t(Matrix 1x3 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "c" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\R(0,0){\\B{\\C(a)}}\\R(2,0){\\B{\\C(b)}}\\R(2,0){\\B{\\C(c)}}"},
        {"<mtable><mlabeledtr><mtd><mtext>1</mtext></mtd><mtd><mi>a</mi></mtd></mlabeledtr><mtr><mtd><mtext>2</mtext></mtd><mtd><mi>b</mi></mtd></mtr></mtable>",
         R"t(Matrix 2x1 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
Space 4 k=5 set=0 f=0 si=-1
Space 4 k=5 set=0 f=0 si=-1
Space 4 k=5 set=0 f=0 si=-1
Space 4 k=5 set=0 f=0 si=-1
Space 4 k=5 set=0 f=0 si=-1
Matrix 2x1 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "1" strut=0 k=9 set=1 f=-1 si=7
  Box k=3 set=0 f=-1 si=-1
    Char "2" strut=0 k=9 set=1 f=-1 si=7
)t",
         "\\SP(4)\\SP(4)\\SP(4)\\SP(4)\\SP(4)\\T(47,2,1,0,0)"},
        {"<mtable side='left'><mlabeledtr><mtd><mtext>1</mtext></mtd><mtd><mi>a</mi></mtd></mlabeledtr></mtable>",
         R"t(Matrix 1x1 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "1" strut=0 k=9 set=1 f=-1 si=7
Space 4 k=5 set=0 f=0 si=-1
Space 4 k=5 set=0 f=0 si=-1
Space 4 k=5 set=0 f=0 si=-1
Space 4 k=5 set=0 f=0 si=-1
Space 4 k=5 set=0 f=0 si=-1
Matrix 1x1 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\T(47,1,1,0,0){\\R(0,0){\\B{\\C[,,,7,,,,,,](1)}}}\\SP(4)"},
        {"<mtable></mtable><mi>x</mi>",
         R"t(Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         nullptr},
        {"<mtable><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr><mtr><mtd><mi>c</mi></mtd><mtd><mi>d</mi></mtd><mtd><mi>e</mi></mtd></mtr></mtable>",
         R"t(Matrix 2x3 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "c" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "d" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "e" strut=0 k=9 set=0 f=4 si=-1
)t",
         "\\T(47,2,3,0,1){\\R(1,0){\\B{\\C(a)}\\B{\\C(c)}}\\R(1,0){\\B{\\C(b)}\\B{\\C(d)}}\\R(1,0){\\B{}\\B{\\C(e)}}}"},
        {"<mtable><mlabeledtr><mtd><mtext>1</mtext></mtd></mlabeledtr><mtr><mtd><mtext>2</mtext></mtd></mtr></mtable>",
         R"t(Space 4 k=5 set=0 f=0 si=-1
Space 4 k=5 set=0 f=0 si=-1
Space 4 k=5 set=0 f=0 si=-1
Space 4 k=5 set=0 f=0 si=-1
Space 4 k=5 set=0 f=0 si=-1
Matrix 2x1 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "1" strut=0 k=9 set=1 f=-1 si=7
  Box k=3 set=0 f=-1 si=-1
    Char "2" strut=0 k=9 set=1 f=-1 si=7
)t",
         "\\B{\\SP(4)"},
        {"<mtable><mtr><mtd><mi>a</mi></mtd></mtr><mi>z</mi></mtable><mi>x</mi>",
         R"t(Matrix 2x1 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
Char "x" strut=0 k=9 set=0 f=4 si=-1
)t",
         nullptr},
    });
}

// A missing base or script is an error at the reader that missed it; what was appended before stays.
TEST_F(MathMLScripts, MissingPartsAreReported) {
    // The FAIL line names the reader that gave up, and any tree lines after it are what the reader
    // had already appended. An msub with a single letter and no script leaves nothing behind, but
    // a munderover without its over script leaves Script 21 with x, a and an empty third Box. In
    // the last case the leftover Sum dumps with set=1 and a size, and its symbol with f=-1, where
    // the complete msub over the same base earlier shows set=0 and f=0; the expected text must
    // keep those differences.
    RunCases({
        {"<msub><mi>x</mi></msub>",
         R"t(FAIL 5 CMlMathML::ReadMScript
)t",
         nullptr},
        {"<munder/>",
         R"t(FAIL 5 CMlMathML::ReadMUnderOver
)t",
         nullptr},
        {"<mover><mi>x</mi></mover>",
         R"t(FAIL 5 CMlMathML::ReadMUnderOver
)t",
         nullptr},
        {"<munderover><mi>x</mi><mi>a</mi></munderover>",
         R"t(FAIL 5 CMlMathML::ReadMUnderOver
Script t=21 k=10 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
)t",
         nullptr},
        {"<mmultiscripts/>",
         R"t(FAIL 5 CMlMathML::ReadMMultiScript
)t",
         nullptr},
        {"<msubsup><mrow><mi>a</mi><mi>b</mi></mrow><mi>i</mi></msubsup>",
         R"t(FAIL 5 CMlMathML::ReadMScript
MultiScript pre=[] post=[15] k=11 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "i" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
)t",
         nullptr},
        {"<msubsup><mrow><mo>&#x2211;</mo><mo>&#x2032;</mo></mrow><mi>i</mi></msubsup>",
         R"t(FAIL 5 CMlMathML::ReadMScript
Script t=24 k=10 set=1 f=-1 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Sum t=35 id=450 k=0 set=1 f=-1 si=-1 size=12pt
      Box k=3 set=0 f=-1 si=-1
        Symbol 388 strut=0 k=4 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "i" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
)t",
         nullptr},
    });
}

// The editor opens matrices of at most 32 rows and columns: a larger matrix is refused before anything is
// appended, while a multi-line equation of more lines is kept.
TEST_F(MathMLScripts, MatrixSizeLimit) {
    // Rows of two cells, so that a table built from them is always a matrix: a one-column table
    // standing alone would be read as a multi-line equation and never meet the limit.
    std::string rows;
    // Rows of one cell each, for the table that is meant to become a multi-line equation.
    std::string lines;
    // One more than the permitted 32, so that the tests below sit directly on the boundary: 33
    // must fail and 32 must pass.
    for (int i = 0; i < 33; ++i) {
        rows += "<mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr>";
        lines += "<mtr><mtd><mi>a</mi></mtd></mtr>";
    }
    // Too many rows, 33 by 2. The comparison covers the whole dump, so it also proves that the
    // refused matrix left no node behind; a partly built table would add lines after the FAIL
    // line, as in the cases for missing parts.
    EXPECT_EQ(Tree("<mtable>" + rows + "</mtable>"), "FAIL 5 CMlMathML::ReadMTable\n");
    // The column limit is tested apart from the row limit with a single row of 33 cells. The row
    // tag is opened here and closed only where the table is put together below.
    std::string wide = "<mtr>";
    for (int i = 0; i < 33; ++i) {
        wide += "<mtd><mi>a</mi></mtd>";
    }
    // Here the row count is 1, well within the limit, so the failure can come only from the 33
    // columns.
    EXPECT_EQ(Tree("<mtable>" + wide + "</mtr></mtable>"), "FAIL 5 CMlMathML::ReadMTable\n");
    // The rows are equally long, so dividing by 33 gives the exact length of one row, and
    // multiplying by 32 cuts after a complete closing tag: 53 characters each, 1749 in all, 1696
    // kept. The division must come first for that reading. Searching backwards from position 0 can
    // match only at the very start, which makes this a test that the dump does not begin with
    // FAIL. That is enough even with x in front, because a failed dump puts its FAIL line before
    // whatever was appended.
    EXPECT_EQ(Tree("<mi>x</mi><mtable>" + rows.substr(0, rows.size() / 33 * 32) + "</mtable>").rfind("FAIL", 0),
              std::string::npos);
    // The table has 33 rows but one column and no sibling, so it is read as a multi-line equation
    // and the matrix limit does not apply. Adding any element beside it would make it a matrix and
    // change what is tested.
    const std::string qxf = Qxf("<mtable>" + lines + "</mtable>");
    // The first 1 is the horizontal alignment used when the table gives none; columnalign='left'
    // gives 0 in the table cases. Only the opening of the equation is searched for, so the number
    // of lines is not checked here. The full text is printed if the search fails.
    EXPECT_NE(qxf.find("\\M(1,0){"), std::string::npos) << qxf;
}

// The splitter is called on the class itself and needs no reader or document, so this is a plain
// test without the import fixture.
TEST(MathMLSplitWords, SpacesOnlySeparate) {
    // Only the space character separates words: the tab stays inside the first word, so left and
    // right come back as one entry. Runs of spaces and those at either end produce no empty words,
    // which is why two entries are expected and not five or six. The extra parentheses around the
    // expected vector are needed because the preprocessor would otherwise split the macro argument
    // at the comma inside the braces.
    EXPECT_EQ(CMlMathML::SplitWords("  left\tright  center "),
              (std::vector<std::string>{"left\tright", "center"}));
    // Input made of nothing but separators gives an empty list, not a list holding one empty word,
    // so a caller cannot count on a first entry being there.
    EXPECT_TRUE(CMlMathML::SplitWords("   ").empty());
    // A word that runs to the end of the text with no space after it must still be delivered.
    EXPECT_EQ(CMlMathML::SplitWords("a"), (std::vector<std::string>{"a"}));
}

// A sum whose body is another operator with limits: the inner one takes the element after it, scripts and all,
// as TeX reads \sum_i\sum_j a^2; what follows stays in the row. Chains of three, bare signs among them, and the
// rest of a row after a fence read alike.
TEST_F(MathMLScripts, ASumOfASumTakesTheScriptedBodyAfterIt) {
    // In the first case the outer \T(39) has the inner \T(39) as its body, whose own body is a
    // with its \T(17) script; the limits j and m close the inner sum, then i and n the outer, and
    // the plus sign \S(378) and b follow in the row. The QXF writes the lower limit before the
    // upper, the reverse of the tree dump. The second case nests \T(36), \T(33) and a bare \T(35),
    // each taking the next as its body, and a missing limit is left out, not written as an empty
    // box.
    const struct {
        // The operators stand as siblings in the MathML, with no grouping to show where a body
        // ends; the nesting in the expected text comes entirely from the reader.
        const char* Content;
        // Holds just the equation's outer box. The surrounding \CONTENT block is added at the
        // comparison, so it must not be repeated here. Adjacent string literals join with nothing
        // between them, so a line may be broken at any point in the QXF, even in front of an
        // opening brace.
        const char* Qxf;
    } cases[] = {
        {"<munderover><mo>&#x2211;</mo><mi>i</mi><mi>n</mi></munderover>"
         "<munderover><mo>&#x2211;</mo><mi>j</mi><mi>m</mi></munderover><msup><mi>a</mi><mn>2</mn></msup>"
         "<mo>+</mo><mi>b</mi>",
         "\\B{\\T(39){\\B{\\T(39){\\B{\\C(a)\\T(17){\\B{\\C(2)}}}\\B{\\C(j)}\\B{\\C(m)}\\L(450,1)}}"
         "\\B{\\C(i)}\\B{\\C(n)}\\L(450,1)}\\S(378)\\C(b)}"},
        {"<msub><mo>&#x2211;</mo><mi>i</mi></msub><munder><mo>&#x222B;</mo><mi>j</mi></munder><mo>&#x2211;</mo>"
         "<msup><mi>a</mi><mn>2</mn></msup><mi>b</mi>",
         "\\B{\\T(36){\\B{\\T(33){\\B{\\T(35){\\B{\\C(a)\\T(17){\\B{\\C(2)}}}\\L(450,1)}}\\B{\\C(j)}"
         "\\I(0,1)}}\\B{\\C(i)}\\L(450,1)}\\C(b)}"},
        {"<mrow><mo>(</mo><mi>x</mi><mo>)</mo><munderover><mo>&#x2211;</mo><mi>i</mi><mi>n</mi></munderover>"
         "<munderover><mo>&#x2211;</mo><mi>j</mi><mi>m</mi></munderover><msup><mi>a</mi><mn>2</mn></msup>"
         "<mi>b</mi></mrow>",
         "\\B{\\T(0,3){\\B{\\C(x)}\\V(3)\\V(4)}\\T(39){\\B{\\T(39){\\B{\\C(a)\\T(17)"
         "{\\B{\\C(2)}}}\\B{\\C(j)}\\B{\\C(m)}\\L(450,1)}}\\B{\\C(i)}\\B{\\C(n)}\\L(450,1)}"
         "\\C(b)}"},
    };
    // The loop variable's Qxf member and the Qxf call share a name but do not clash, since the
    // member is reached only through the variable.
    for (const auto& c : cases) {
        // One check serves the whole table, so the line number of a failure would not tell the
        // cases apart; the trace adds the MathML of the current case to the message.
        SCOPED_TRACE(c.Content);
        // The whole text is compared, wrapper and final newline included, so an element that ends
        // up in the wrong body or is written twice fails, where a search for a fragment could miss
        // it. The wrapper's opening is made a std::string first because two character pointers
        // cannot be joined with a plus sign.
        EXPECT_EQ(Qxf(c.Content), std::string("\\CONTENT\n{\n") + c.Qxf + "\n}\n");
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
