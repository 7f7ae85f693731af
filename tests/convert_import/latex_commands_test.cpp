// LaTeX commands read into the conversion tree: structures, spacing, fonts, colours, text and group styles,
// function names, accents, fences, arrays and matrices; each case as a tree dump whose QXF text opens in the
// editor's reader, the warnings of the commands that are dropped, the limits on what a text may ask for, and
// the project's own LaTeX export read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "convert/export/ml_entry_points.h"
#include "convert/export/qxf_parser.h"
#include "convert/import/latex/ml_latex.h"
#include "convert/tree/ml_frame.h"
#include "convert/tree/ml_matrix.h"
#include "convert/tree/ml_vocab_tables.h"
#include "convert_export/qxf_tree_dump.h"
#include "convert_import/latex_fixture.h"

namespace QX_TEST_FILE {
namespace {

using LatexCommands = ImportTest;

TEST_F(LatexCommands, Structures) {
    RunLatexCases({
        {"$\\frac{a}{b}\\tfrac{a}{b}\\dfrac{a}{b}$", R"t(Fraction t=6 bar=23 k=12 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=-1 si=-1
Fraction t=7 bar=23 k=12 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=-1 si=-1
Fraction t=6 bar=23 k=12 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"${a+b \\over c}$", R"t(Fraction t=6 bar=23 k=12 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=-1 si=-1
    Symbol 378 strut=0 k=4 set=0 f=0 si=-1
    Char "b" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "c" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"${a \\atop b}$", R"t(Fraction t=52 bar=-1 k=12 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\sqrt[3]{x}\\cbrt{x}\\sqrt[]{x}\\qdrt{y}$", R"t(Root t=12 k=0 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "3" strut=0 k=9 set=0 f=-1 si=-1
Root t=12 k=0 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "3" strut=0 k=9 set=0 f=-1 si=-1
Root t=11 k=0 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
Root t=12 k=0 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "y" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "4" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\xlongrightarrow{x}\\xlongrightarrow[y]{x}\\xlongrightarrow[y]{}$", R"t(Arrow t=42 kind=30 k=0 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=-1 si=-1
Arrow t=40 kind=30 k=0 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "y" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=-1 si=-1
Arrow t=41 kind=30 k=0 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "y" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
)t"},
        {"$\\stackrel{f}{\\longrightarrow}$", R"t(Arrow t=42 kind=30 k=0 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "f" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\overset{a}\\longrightarrow$", R"t(Arrow t=42 kind=30 k=0 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\overset{a}{\\longrightarrow}$", R"t(Script t=23 k=10 set=1 f=0 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Symbol 278 strut=0 k=4 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\underset{a}{b}$", R"t(Script t=22 k=10 set=1 f=0 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
)t"},
        {"$\\rlap{/}{=}\\rlap{--}{x}$", R"t(Through kind=21 code=21 k=0 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Symbol 187 strut=0 k=4 set=0 f=0 si=-1
Through kind=22 code=23 k=0 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\phantom{x}$", R"t(CMlPhantom k=0 set=1 f=0 si=-1 c=FFFFFF/128
  Char "x" strut=0 k=9 set=1 f=-1 si=-1 c=FFFFFF/128
)t"},
        // \fbox frames text: its letters stand upright in the text font.
        {"$\\fbox{x}\\overline{a}\\underbrace{b}\\overrightarrow{c}\\underleftarrow{d}$", R"t(Frame style=0 k=0 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=1 f=1 si=-1 font=0:QXTimes
UnderOver t=46 kind=23 k=8 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=-1 si=-1
UnderOver t=45 kind=16 k=8 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=-1 si=-1
UnderOver t=44 kind=30 k=8 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "c" strut=0 k=9 set=0 f=-1 si=-1
UnderOver t=43 kind=29 k=8 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "d" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\widetilde{x}\\widehat{y}$", R"t(UnderOver t=46 kind=41 k=8 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=-1 si=-1
UnderOver t=46 kind=42 k=8 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "y" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\widetilde{x}$", R"t(UnderOver t=46 kind=41 k=8 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=-1 si=-1
)t", 554, 1},
        {"$\\widetilde{x}$", R"t(Char "x" strut=0 k=9 set=0 f=-1 si=-1
)t", 371},
        {"$\\stackrel{def}{=}$", R"t(Script t=23 k=10 set=1 f=0 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Symbol 187 strut=0 k=4 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "d" strut=0 k=9 set=0 f=-1 si=-1
    Char "e" strut=0 k=9 set=0 f=-1 si=-1
    Char "f" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\buildrel a \\over =$", R"t(Script t=23 k=10 set=1 f=0 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Symbol 187 strut=0 k=4 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        // An overlay over more than one character: both stay, side by side.
        {"$\\rlap{/}{ab}$", R"t(Char "/" strut=0 k=9 set=0 f=-1 si=-1
Char "a" strut=0 k=9 set=0 f=-1 si=-1
Char "b" strut=0 k=9 set=0 f=-1 si=-1
)t"},
    });
}

TEST_F(LatexCommands, SpacingFontsColoursAndGroupStyles) {
    RunLatexCases({
        // TeX's tie is the no-break space, the character LaTeX reads as the tie.
        {"$a~b\\ c\\,d\\thinspace e$", R"t(Char "a" strut=0 k=9 set=0 f=-1 si=-1
)t" "Char \"\xA0\" strut=0 k=9 set=0 f=-1 si=-1\n" R"t(Char "b" strut=0 k=9 set=0 f=-1 si=-1
Space 12 k=5 set=0 f=-1 si=-1
Char "c" strut=0 k=9 set=0 f=-1 si=-1
Space 9 k=5 set=0 f=-1 si=-1
Char "d" strut=0 k=9 set=0 f=-1 si=-1
Char "e" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\hspace{1em}\\hspace{0.50em}\\hspace{2pt}$", R"t(Space 6 k=5 set=0 f=-1 si=-1
Space 4 k=5 set=0 f=-1 si=-1
)t"},
        {"$\\hspace{2pt}$", R"t(Space 15 k=5 set=0 f=-1 si=-1
)t", 440, 1},
        {"$\\kern3pt x$", R"t(Char "x" strut=0 k=9 set=0 f=4 si=-1 nudge=150,0
)t"},
        {"$\\kern3pt\\kern2pt x$", R"t(Char "x" strut=0 k=9 set=0 f=4 si=-1 nudge=250,0
)t"},
        {"$\\kern2mm x$", R"t(Char "x" strut=0 k=9 set=0 f=4 si=-1 nudge=284,0
)t"},
        {"$\\kern-1em x$", R"t(Char "x" strut=0 k=9 set=0 f=4 si=-1 nudge=-220,0
)t"},
        {"$\\raise2pt x$", R"t(Char "x" strut=0 k=9 set=0 f=4 si=-1 nudge=0,-100
)t"},
        {"$\\lower2pt x$", R"t(Char "x" strut=0 k=9 set=0 f=4 si=-1 nudge=0,100
)t"},
        {"$\\raise2pt x \\kern3pt y$", R"t(Char "x" strut=0 k=9 set=0 f=-1 si=-1
Char "y" strut=0 k=9 set=0 f=-1 si=-1
)t", 369},
        {"$\\kern99999999999pt x$", R"t(Char "x" strut=0 k=9 set=0 f=4 si=-1 nudge=2147483647,0
)t"},
        // The negative thin space is the editor's negative space of a sixth of the 12-point em.
        {"$\\!x$", R"t(Space 33 k=5 set=0 f=-1 si=-1
Char "x" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\mathbb{R}$", R"t(Char "R" strut=0 k=9 set=1 f=1 si=33 font=0:QXTimes
)t"},
        {"$\\mathbb{R}$", R"t(Char "R" strut=0 k=9 set=0 f=-1 si=-1
)t", 371},
        // \boldsymbol sets a letter bold italic, as TeX sets it.
        {"$\\boldsymbol{x}$", R"t(Char "x" strut=0 k=9 set=1 f=6 si=-1
)t"},
        {"$\\mathbf{x}\\mathrm{y}\\mathit{z}$", R"t(Char "x" strut=0 k=9 set=1 f=2 si=-1
Char "y" strut=0 k=9 set=1 f=1 si=-1 font=0:QXTimes
Char "z" strut=0 k=9 set=1 f=4 si=-1
)t"},
        {"$\\color{Red}{x}$", R"t(Char "x" strut=0 k=9 set=1 f=-1 si=-1 c=FF0000/128
)t"},
        {"$\\color{orange}{x}$", R"t(Char "x" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\color[rgb]{0.5,0.5,0.5}{x}$", R"t(Char "x" strut=0 k=9 set=1 f=-1 si=-1 c=7F7F7F/128
)t"},
        {"$\\color[cmyk]{0,1,1,0}{x}$", R"t(Char "x" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\color[rgb]{2,0,-1}{x}$", R"t(Char "x" strut=0 k=9 set=1 f=-1 si=-1 c=FF0000/128
)t"},
        {"$\\text{\\texteuro}$", R"t(Unicode 8364 strut=0 k=0 set=1 f=0 si=-1
)t"},
        {"$\\text{\\texteuro}$", R"t(Char "\texteuro" strut=0 k=9 set=1 f=1 si=-1
)t", 371},
        {"$\\text{ab}\\mbox{c}$", R"t(Char "a" strut=0 k=9 set=1 f=-1 si=7
Char "b" strut=0 k=9 set=1 f=-1 si=7
Char "c" strut=0 k=9 set=1 f=-1 si=7
)t"},
        {"$\\verb|a+b|$", R"t(Char "a" strut=0 k=9 set=1 f=1 si=-1 font=0:QXTimes
Symbol 378 strut=0 k=4 set=0 f=0 si=-1
Char "b" strut=0 k=9 set=1 f=1 si=-1 font=0:QXTimes
)t"},
        // Display style leaves the letters at their size.
        {"${\\displaystyle x}$", R"t(Char "x" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"${\\textstyle x}{\\scriptstyle y}$", R"t(Char "x" strut=0 k=9 set=0 f=-1 si=-1
Char "y" strut=0 k=9 set=1 f=-1 si=-1 size=8.4pt
)t"},
        {"${\\bf{x}}$", R"t(Char "x" strut=0 k=9 set=1 f=2 si=-1
)t"},
        {"${\\bf{x} y}$", R"t(Char "x" strut=0 k=9 set=1 f=2 si=-1
Char "y" strut=0 k=9 set=1 f=2 si=-1
)t"},
        {"${\\bf \\large x}$", R"t(Char "x" strut=0 k=9 set=1 f=2 si=-1 size=14pt
)t"},
        {"${\\tt x}$", R"t(Char "x" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$a\\displaystyle{b}$", R"t(Char "a" strut=0 k=9 set=0 f=-1 si=-1
Char "b" strut=0 k=9 set=0 f=-1 si=-1
)t"},
    });
}

TEST_F(LatexCommands, FunctionsAccentsAndFences) {
    RunLatexCases({
        {"$\\sin x$", R"t(Char "sin" strut=0 k=9 set=1 f=1 si=-1 font=0:QXTimes
Char "x" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\mathrm{\\sin}$", R"t(Char "sin" strut=0 k=9 set=1 f=1 si=-1 font=0:QXTimes
)t"},
        {"$\\liminf$", R"t(Char "lim" strut=0 k=9 set=1 f=1 si=-1 font=0:QXTimes
Space 9 k=5 set=0 f=-1 si=-1
Char "inf" strut=0 k=9 set=1 f=1 si=-1 font=0:QXTimes
)t"},
        {"$a\\bmod b$", R"t(Char "a" strut=0 k=9 set=0 f=-1 si=-1
Space 5 k=5 set=0 f=-1 si=-1
Char "mod" strut=0 k=9 set=1 f=1 si=-1 font=0:QXTimes
Space 5 k=5 set=0 f=-1 si=-1
Char "b" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\pmod{n}$", R"t(Space 13 k=5 set=0 f=-1 si=-1
Char "(" strut=0 k=9 set=0 f=-1 si=-1
Char "mod" strut=0 k=9 set=1 f=1 si=-1 font=0:QXTimes
Space 5 k=5 set=0 f=-1 si=-1
Char "n" strut=0 k=9 set=0 f=-1 si=-1
Char ")" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\bar{x}\\bar x\\bar{xy}\\bar{\\alpha}$", R"t(Accent pos=2 code=2 t=-1 k=7 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=-1 si=-1
Accent pos=2 code=2 t=-1 k=7 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=-1 si=-1
Accent pos=2 code=2 t=49 k=7 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=-1 si=-1
    Char "y" strut=0 k=9 set=0 f=-1 si=-1
Accent pos=2 code=2 t=-1 k=7 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Symbol 57 strut=0 k=4 set=0 f=-1 si=-1
)t"},
        {"$\\bar{\\frac{a}{b}}\\bar{{x}}\\bar{}$", R"t(Accent pos=2 code=2 t=49 k=7 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Fraction t=6 bar=23 k=12 set=0 f=0 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "a" strut=0 k=9 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "b" strut=0 k=9 set=0 f=-1 si=-1
Accent pos=2 code=2 t=49 k=7 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=-1 si=-1
Accent pos=2 code=2 t=49 k=7 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
)t"},
        {"$\\left( x \\right)$", R"t(Fence t=0 open=3 close=4 k=6 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\left. x \\right)$", R"t(Fence t=2 open=-1 close=4 k=6 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\left( x \\right.$", R"t(Fence t=1 open=3 close=-1 k=6 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\left\\{ x \\right\\}$", R"t(Fence t=0 open=7 close=8 k=6 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\bigl[ x \\bigr]$", R"t(Fence t=0 open=5 close=6 k=6 set=1 f=0 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\Biggl\\langle x \\Biggr|$", R"t(Fence t=0 open=9 close=22 k=6 set=1 f=0 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\left. x \\right.$", R"t(Char "x" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\left< x \\right>$", R"t(Fence t=0 open=9 close=10 k=6 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=-1 si=-1
)t"},
    });
}

TEST_F(LatexCommands, ArraysMatricesAndLineLists) {
    RunLatexCases({
        {"$\\begin{array}[t]{l|r} a & b \\\\ c & d \\end{array}$", R"t(Matrix 2x2 k=0 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "c" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "d" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\begin{array}{cc} \\hline a & b \\\\ \\hline c & d \\end{array}$", R"t(Matrix 2x2 k=0 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "c" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "d" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\begin{array}{c} a \\\\ b \\\\ \\hline \\end{array}$", R"t(Matrix 3x1 k=0 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
)t"},
        {"$\\begin{array}{c} a \\\\ b \\end{array}$", R"t(MultiLine h=1 v=0 lines=2 align=0 k=2 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$x\\begin{array}{c} a \\\\ b \\end{array}$", R"t(Char "x" strut=0 k=9 set=0 f=-1 si=-1
Matrix 2x1 k=0 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\begin{array}{cc} a & b \\\\ c & d & e \\end{array}$", R"t(Matrix 2x3 k=0 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "c" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "d" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "e" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\begin{array}{c} \\begin{pmatrix} a & b \\\\ c & d \\end{pmatrix} & e \\\\ f \\end{array}$", R"t(Matrix 2x2 k=0 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Fence t=0 open=3 close=4 k=6 set=0 f=0 si=-1
      Box k=3 set=0 f=-1 si=-1
        Matrix 2x2 k=0 set=0 f=0 si=-1
          Box k=3 set=0 f=-1 si=-1
            Char "a" strut=0 k=9 set=0 f=-1 si=-1
          Box k=3 set=0 f=-1 si=-1
            Char "c" strut=0 k=9 set=0 f=-1 si=-1
          Box k=3 set=0 f=-1 si=-1
            Char "b" strut=0 k=9 set=0 f=-1 si=-1
          Box k=3 set=0 f=-1 si=-1
            Char "d" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "f" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "e" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
)t"},
        {"$\\begin{gathered} a \\\\ b \\end{gathered}$", R"t(MultiLine h=1 v=0 lines=2 align=0 k=2 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\begin{gathered} \\hfill a \\\\ b \\end{gathered}$", R"t(MultiLine h=2 v=0 lines=2 align=0 k=2 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        // "aligned" sets one column to the right, as TeX does; a line's trailing "\\hfill" goes.
        {"$\\begin{aligned} a \\\\ b \\hfill \\end{aligned}$", R"t(MultiLine h=2 v=0 lines=2 align=0 k=2 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\begin{align} a &= b \\\\ c &= d \\end{align}$", R"t(Matrix 2x2 k=0 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "c" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Symbol 187 strut=0 k=4 set=0 f=0 si=-1
    Char "b" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Symbol 187 strut=0 k=4 set=0 f=0 si=-1
    Char "d" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\begin{align} &x \\\\ &y \\end{align}$", R"t(MultiLine h=0 v=0 lines=2 align=0 k=2 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "y" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\begin{pmatrix} 1 & 0 \\\\ 0 & 1 \\end{pmatrix}$", R"t(Fence t=0 open=3 close=4 k=6 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Matrix 2x2 k=0 set=0 f=0 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "1" strut=0 k=9 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "0" strut=0 k=9 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "0" strut=0 k=9 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "1" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\begin{cases} a & b \\end{cases}$", R"t(Fence t=1 open=7 close=-1 k=6 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Matrix 1x2 k=0 set=0 f=0 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "a" strut=0 k=9 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "b" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\begin{vmatrix} a \\end{vmatrix}\\begin{matrix} b \\end{matrix}$", R"t(Fence t=0 open=22 close=22 k=6 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Matrix 1x1 k=0 set=0 f=0 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "a" strut=0 k=9 set=0 f=-1 si=-1
Matrix 1x1 k=0 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\oalign{a\\crcr b}$", R"t(Matrix 2x1 k=0 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"${a \\cr b \\cr}$", R"t(MultiLine h=0 v=0 lines=2 align=0 k=2 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        // A rule between the lines makes them the rows of a matrix, the rule below the first.
        {"${a \\cr \\hline b \\cr}$", R"t(Matrix 2x1 k=0 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=-1 si=-1
)t"},
    });
}

// Commands that the target cannot show, or forms the reader does not know, keep their content and report the
// command once.
TEST_F(LatexCommands, DroppedCommandsWarnOnceAndKeepTheirContent) {
    const struct {
        const char* Text;
        uint16_t Version;
        std::vector<std::string> Details;
    } cases[] = {
        {"$\\rlap{/}{ab}$", 842, {"\\rlap"}},
        {"$\\rlap{\\backslash}{x}$", 842, {"\\rlap"}},
        {"$\\left. x \\right.$", 842, {"\\left"}},
        {"$\\left< x \\right>$", 842, {}},
        {"${a \\cr \\hline b \\cr}$", 842, {}},
        {"$\\mathstrut x$", 842, {"\\mathstrut"}},
        {"$\\colorbox{red}{x}$", 842, {"\\colorbox"}},
        {"$\\mathrlap{x}\\llap{y}$", 842, {"\\mathrlap", "\\llap"}},
        {"$\\not x$", 842, {}},
        {"$\\widetilde{x}$", 371, {"\\widetilde"}},
        {"$\\widetilde{x}$", 842, {}},
        {"$\\thinspace x$", 842, {"\\thinspace"}},
        {"$\\hspace{2pt} x$", 842, {"\\hspace"}},
        {"$\\kern3pt x$", 369, {"\\kern"}},
        {"${\\tt x}{\\emph{y}}$", 842, {"\\tt"}},
        {"$\\stackrel{def}{=}$", 842, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::string tree = LatexTree(c.Text, LatexTarget(c.Version));
        EXPECT_FALSE(tree.empty());
        EXPECT_EQ(LatexWarnings(), c.Details);
        EXPECT_EQ(ErrorCode(), 0);
    }
}

// The alignments and rules of the cells: the column layout gives each column its alignment and the rules right
// of it, "\hline" the rules below the rows.
TEST_F(LatexCommands, ArrayCellsTakeTheirColumnLayout) {
    struct Cell {
        int32_t Horizontal;
        int32_t Vertical;
        uint8_t Below;
        uint8_t Right;
    };
    const struct {
        const char* Text;
        int32_t Rows;
        int32_t Columns;
        std::vector<Cell> Cells;  // row by row
        int32_t Frame = -1;       // the style of the frame round the matrix, -1 for none
    } cases[] = {
        {"$\\begin{array}[t]{l|r} a & b \\\\ c & d \\end{array}$", 2, 2, {{0, 1, 0, 1}, {2, 1, 0, 0}, {0, 1, 0, 1},
                                                                        {2, 1, 0, 0}}},
        // Rules on all four sides frame the array (the frame draws the last row's rule), a rule under it alone
        // rules the row above a last row of nothing.
        {"$\\begin{array}[b]{|c|} \\hline a \\\\ \\hline b \\\\ \\hline \\end{array}$", 2, 1,
         {{1, 2, 1, 0}, {1, 2, 0, 0}}, 0},
        {"$\\begin{array}{c|c} a & b \\\\ \\hline \\end{array}$", 2, 2,
         {{1, 0, 1, 1}, {1, 0, 1, 0}, {1, 0, 0, 1}, {1, 0, 0, 0}}},
        // A column layout of fewer columns than the widest row: the rest are centred.
        // A missing cell keeps the matrix's defaults.
        {"$\\begin{array}{r} a & b \\\\ c \\end{array}$", 2, 2, {{2, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0},
                                                               {2, 0, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        MlResetConversionContext();
        CMlLatex reader(LatexTarget());
        bool back = false;
        std::string backText;
        ASSERT_TRUE(reader.ReadLatex(c.Text, back, backText));
        ASSERT_EQ(reader.GetTopEquation()->GetChildCount(), 1);
        const CMlBase* top = reader.GetTopEquation()->GetChild(0);
        if (c.Frame != -1) {
            const auto* frame = dynamic_cast<const CMlTempBox*>(top);
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->frameStyle, c.Frame);
            ASSERT_EQ(frame->contentBox->GetChildCount(), 1);
            top = frame->contentBox->GetChild(0);
        }
        const auto* matrix = dynamic_cast<const CMlMatrix*>(top);
        ASSERT_NE(matrix, nullptr);
        ASSERT_EQ(matrix->GetRows(), c.Rows);
        ASSERT_EQ(matrix->GetColumns(), c.Columns);
        for (int32_t r = 0; r < c.Rows; ++r) {
            for (int32_t k = 0; k < c.Columns; ++k) {
                const Cell& want = c.Cells[static_cast<size_t>(r * c.Columns + k)];
                const MlCellFormat got = matrix->GetFormat(r, k);
                EXPECT_EQ(got.HorizontalAlign, want.Horizontal) << r << "," << k;
                EXPECT_EQ(got.VerticalAlign, want.Vertical) << r << "," << k;
                EXPECT_EQ(got.LineBelow, want.Below) << r << "," << k;
                EXPECT_EQ(got.LineRight, want.Right) << r << "," << k;
            }
        }
    }
}

TEST_F(LatexCommands, RowsAndCellsSplitOutsideNestedEnvironments) {
    const std::string body = " a & \\begin{pmatrix} 1 & 2 \\\\ 3 & 4 \\end{pmatrix} \\\\\\\\ c \\\\ ";
    const std::vector<std::string_view> rows = CMlLatex::SplitRows(body, 0);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], " a & \\begin{pmatrix} 1 & 2 \\\\ 3 & 4 \\end{pmatrix} ");
    EXPECT_EQ(rows[1], " ");  // an empty row is one blank; the blank rest is no row
    EXPECT_EQ(rows[2], " c ");
    const std::vector<std::string_view> cells = CMlLatex::SplitCells(rows[0], 0);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[1], " \\begin{pmatrix} 1 & 2 \\\\ 3 & 4 \\end{pmatrix} ");
    EXPECT_EQ(CMlLatex::SplitCells("a&", 0), (std::vector<std::string_view>{"a", ""}));
    EXPECT_EQ(CMlLatex::SplitRows("a \\\\ b", 0), (std::vector<std::string_view>{"a ", " b"}));
    // An opening without its closing splits like text.
    EXPECT_EQ(CMlLatex::SplitCells("\\begin{matrix} a & b", 0),
              (std::vector<std::string_view>{"\\begin{matrix} a ", " b"}));
    // Nested environments of the same name are matched by their nesting.
    EXPECT_EQ(CMlLatex::SplitCells("\\begin{matrix}\\begin{matrix}&\\end{matrix}&\\end{matrix}&x", 0).size(), 2u);
    std::string_view open;
    std::string_view close;
    EXPECT_EQ(CMlLatex::FindNestedEnvironment("ab\\begin{x}\\begin{Bmatrix}", 0, 100, open, close), 11u);
    EXPECT_EQ(open, "\\begin{Bmatrix}");
    EXPECT_EQ(close, "\\end{Bmatrix}");
    EXPECT_EQ(CMlLatex::FindNestedEnvironment("ab\\begin{x}\\begin{Bmatrix}", 0, 11, open, close),
              std::string_view::npos);
    // The blank that stands for an empty row is split into its one cell like any row (it was once measured as
    // a piece of the body it does not come from, and a body of two row ends ended the program).
    EXPECT_EQ(LatexTree("$\\begin{array}{cc} a & b \\\\ \\\\ c & d \\end{array}$").rfind("Matrix 3x2", 0), 0u);
    LatexTree("$\\begin{array}\\\\\\\\\\end{array}$");
}

TEST_F(LatexCommands, LengthsAndColoursStayInRange) {
    EXPECT_EQ(CMlLatex::GetLength("3", "pt"), 150);
    EXPECT_EQ(CMlLatex::GetLength("2", "mm"), 284);
    EXPECT_EQ(CMlLatex::GetLength("-1", "em"), -220);
    EXPECT_EQ(CMlLatex::GetLength("99999999999", "pt"), 2147483647);
    EXPECT_EQ(CMlLatex::GetLength("-99999999999", "pt"), -2147483647 - 1);
    EXPECT_EQ(CMlLatex::GetLength(std::string(400, '9'), "in"), 2147483647);
    EXPECT_EQ(CMlLatex::GetLength("0." + std::string(400, '0') + "1", "pt"), 0);
    EXPECT_EQ(CMlLatex::GetLength(".", "pt"), 0);
    EXPECT_EQ(CMlLatex::GetLength("1.5", "furlong"), 1);
    EXPECT_EQ(CMlLatex::GetRgbColor("1,0,0"), 0xFF0000u);
    EXPECT_EQ(CMlLatex::GetRgbColor("2,0,-1"), 0xFF0000u);
    EXPECT_EQ(CMlLatex::GetRgbColor(" 0.5, 0.5 ,0.5"), 0x7F7F7Fu);
    EXPECT_EQ(CMlLatex::GetRgbColor("1"), 0xFF0000u);  // missing components are 0
    EXPECT_EQ(CMlLatex::GetRgbColor("0,1e9,0"), 0x00FF00u);
    // Raising by the most negative length stays within 32 bits.
    EXPECT_EQ(LatexTree("$\\raise-99999999999pt x$"), "Char \"x\" strut=0 k=9 set=0 f=4 si=-1 nudge=0,2147483647\n");
}

TEST_F(LatexCommands, GridsAndNestingBeyondTheLimitsAreRefused) {
    std::string rows;
    for (int i = 0; i < 1001; ++i) {
        rows += "a & b \\\\ ";
    }
    EXPECT_EQ(LatexTree("$\\begin{array}{cc} " + rows + "\\end{array}$"), "FAIL 8 CMlLatex::ReadArray\n");
    // One column of as many rows is a multi-line element, which may have them.
    std::string lines;
    for (int i = 0; i < 1001; ++i) {
        lines += "a \\\\ ";
    }
    EXPECT_EQ(LatexTree("$\\begin{array}{c} " + lines + "\\end{array}$").substr(0, 28), "MultiLine h=1 v=0 lines=1001");
    const std::string wide = "$\\begin{matrix} " + std::string(1001, '&') + " \\end{matrix}$";
    EXPECT_EQ(LatexTree(wide), "FAIL 8 CMlLatex::ReadArray\n");
    // The editor's matrix holds 32 columns: 32 are made, 33 refused.
    EXPECT_EQ(LatexTree("$\\begin{matrix} " + std::string(31, '&') + " \\end{matrix}$").substr(0, 11), "Matrix 1x32");
    EXPECT_EQ(LatexTree("$\\begin{matrix} " + std::string(32, '&') + " \\end{matrix}$"), "FAIL 8 CMlLatex::ReadArray\n");
    // As many rows: 32 are made, 33 refused.
    auto twoColumnRows = [](int count) {
        std::string text = "$\\begin{array}{cc} a & b";
        for (int i = 1; i < count; ++i) {
            text += " \\\\ a & b";
        }
        return text + " \\end{array}$";
    };
    EXPECT_EQ(LatexTree(twoColumnRows(32)).substr(0, 11), "Matrix 32x2");
    EXPECT_EQ(LatexTree(twoColumnRows(33)), "FAIL 8 CMlLatex::ReadArray\n");
    std::string cells;
    for (int i = 0; i < 400; ++i) {
        cells += std::string(250, '&') + " \\\\ ";
    }
    EXPECT_EQ(LatexTree("$\\begin{pmatrix} " + cells + "\\end{pmatrix}$"),
              "FAIL 8 CMlLatex::ReadArray\nFence t=0 open=3 close=4 k=6 set=1 f=0 si=-1 size=12pt\n  Box k=3 set=0 "
              "f=-1 si=-1\n");
    std::string stack = "$\\oalign{";
    for (int i = 0; i < 1000; ++i) {
        stack += "a\\crcr ";
    }
    EXPECT_EQ(LatexTree(stack + "}$"), "FAIL 8 CMlLatex::ReadAlign\n");
    std::string fractions = "$";
    for (int i = 0; i < 300; ++i) {
        fractions += "\\frac{";
    }
    fractions += "x";
    for (int i = 0; i < 300; ++i) {
        fractions += "}{y}";
    }
    EXPECT_EQ(LatexTree(fractions + "$").substr(0, 30), "FAIL 8 CMlLatex::ReadElements\n");
    std::string arrays = "$";
    for (int i = 0; i < 300; ++i) {
        arrays += "\\begin{pmatrix} a & ";
    }
    for (int i = 0; i < 300; ++i) {
        arrays += "\\end{pmatrix}";
    }
    EXPECT_EQ(LatexTree(arrays + "$").substr(0, 30), "FAIL 8 CMlLatex::ReadElements\n");
    // Empty bodies and stacks, and an "\hspace" without a size.
    EXPECT_EQ(LatexTree("$\\begin{array}{c} \\end{array}$"), "FAIL 8 CMlLatex::ReadArray\n");
    EXPECT_EQ(LatexTree("$\\begin{gathered}\\end{gathered}$"), "FAIL 8 CMlLatex::ReadArray\n");
    EXPECT_EQ(LatexTree("$\\oalign{}$"), "FAIL 8 CMlLatex::ReadAlign\n");
    EXPECT_EQ(LatexTree("$\\hspace{x}$"), "FAIL 8 CMlLatex::GetSizeParameter\n");
}

// QXF written as LaTeX by the project's export and read back gives the same tree, style fields aside.
TEST_F(LatexCommands, ExportedLatexReadsBack) {
    const char* const sources[] = {
        "$\\frac{a}{b} \\tfrac{c}{d}$",
        "$\\sqrt{x} \\sqrt[3]{y}$",
        "$\\left( x \\right) \\left\\{ y \\right.$",
        "$\\bar{x} \\overline{ab} \\widetilde{c}$",
        "$\\xlongrightarrow{x}$",
        "$\\begin{array}{c} a \\\\ b \\\\ c \\end{array}$",
        "$\\begin{array}{cc} a & b \\\\ c & d \\end{array}$",
    };
    for (const char* source : sources) {
        SCOPED_TRACE(source);
        const std::string qxf = QxfWithContent(LatexContentOf(LatexQxf(source)));
        const std::string original = LatexRoundTripShape(qxf);
        ASSERT_GT(std::count(original.begin(), original.end(), '\n'), 2);
        const std::string latex = LatexExported(qxf);
        SCOPED_TRACE(latex);
        EXPECT_EQ(LatexRoundTripShape(QxfWithContent(LatexContentOf(LatexQxf(latex)))), original);
    }
    // A function name of the editor is written as its command and comes back upright, its argument italic.
    const std::string latex = LatexExported(QxfWithContent("\\B{\\C(sin)\\C(x)}"));
    EXPECT_EQ(latex, "\\sin x\n");
    EXPECT_EQ(LatexTree(latex), "Char \"sin\" strut=0 k=9 set=1 f=1 si=-1 font=0:QXTimes\n"
                                "Char \"x\" strut=0 k=9 set=0 f=-1 si=-1\n");
}

}  // namespace

namespace {

// The amsmath, amssymb and mathtools commands, one row per family, read into the nearest construct the editor
// has; the program's own LaTeX of each reads back the same.
TEST(LatexVocabulary, FamiliesReadIntoTheirNearestConstructs) {
    struct Case {
        const char* Text;
        const char* Content;
    };
    const Case cases[] = {
        // Floors, ceilings and other delimiters, alone and as fences.
        {"\\lfloor x \\rfloor + \\lceil y\\rceil", "\\B{\\S(266)\\C(x)\\S(397)\\S(378)\\S(245)\\C(y)\\S(396)}"},
        {"\\left\\lfloor x \\right\\rfloor", "\\B{\\T(0,3){\\B{\\C(x)}\\V(11)\\V(12)}}"},
        // Binomials and generalised fractions.
        {"\\binom{n}{k}",
         "\\B{\\T(0,3){\\B{\\T(52){\\B{\\C(n)}\\B{\\C(k)}}}\\V(3)\\V(4)}}"},
        {"{n \\choose k}",
         "\\B{\\T(0,3){\\B{\\T(52){\\B{\\C(n)}\\B{\\C(k)}}}\\V(3)\\V(4)}}"},
        {"\\genfrac{[}{]}{0pt}{}{a}{b}",
         "\\B{\\T(0,3){\\B{\\T(52){\\B{\\C(a)}\\B{\\C(b)}}}\\V(5)\\V(6)}}"},
        {"{a \\overwithdelims [ ] b}",
         "\\B{\\T(0,3){\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}\\V(5)"
         "\\V(6)}}"},
        {"x + {a \\atopwithdelims ( ) b} + y",
         "\\B{\\C(x)\\S(378)\\T(0,3){\\B{\\T(52){\\B{\\C(a)}\\B{\\C(b)}}}\\V(3)\\V(4)}"
         "\\S(378)\\C(y)}"},
        // Operator names: a function word in the Function style, any other word upright.
        {"\\operatorname{sgn} x", "\\B{\\C[,,,1,,,,1,0,](sgn)\\C(x)}"},
        {"\\operatorname{foo} x", "\\B{\\C[,,,,,0,,1,0,](foo)\\C(x)}"},
        // Extensible arrows.
        {"a \\xrightarrow[b]{c} d", "\\B{\\C(a)\\T(40){\\B{\\C(b)}\\B{\\C(c)}\\V(30)}\\C(d)}"},
        {"\\xleftrightarrow[b]{c}", "\\B{\\T(40){\\B{\\C(b)}\\B{\\C(c)}\\V(31)}}"},
        // Negations and strikes.
        {"a \\not= b \\not\\in C", "\\B{\\C(a)\\S(304)\\C(b)\\S(603)\\C(C)}"},
        {"\\cancel{x}\\bcancel{y}\\xcancel{z}",
         "\\B{\\T(56){\\B{\\C(x)}\\V(21)}\\T(56){\\B{\\C(y)}\\V(36)}"
         "\\T(56){\\B{\\C(z)}\\V(37)}}"},
        // Stacked limits.
        {"\\sum_{\\substack{i<n\\\\j<m}} a",
         "\\B{\\T(36){\\B{\\C(a)}\\B{\\T(47,2,1,0,1){\\R(1,0){\\B{\\C(i)\\C(<)\\C(n)}\\B{\\C(j)\\C(<)\\C(m)}}}}"
         "\\L(450,1)}}"},
        // \middle keeps its delimiter; the sized delimiters keep theirs at their sizes (of two sizes, they do not
        // pair).
        {"\\left( a \\middle| b \\right) \\big[ c \\Bigr)",
         "\\B{\\T(0,3){\\B{\\C(a)\\C(|)\\C(b)}\\V(3)\\V(4)}\\T(1,5,1){\\B{}\\V[,,,,,,12,0,,](5)}\\C(c)"
         "\\T(2,5,3){\\B{}\\V[,,,,,,12,0,,](4)}}"},
        // Spaces in mu, typewriter text, the ring and four dots.
        {"a\\mspace{18mu}b", "\\B{\\C(a)\\SP(6)\\C(b)}"},
        {"\\texttt{ab c}", "\\B{\\C[,,,37,,,,1,0,](a)\\C[,,,37,,,,1,0,](b)\\SP(12)\\C[,,,37,,,,1,0,](c)}"},
        {"\\mathring{A}", "\\B{\\A(2,20){\\C(A)}}"},
        {"\\ddddot{x}", "\\B{\\T(23){\\B{\\C(x)}\\B{\\S(676)}}}"},
        // Symbols by their other names; the daggers as TeX sets them, binary signs (\\dag and \\ddag are the
        // ordinary ones).
        {"\\land\\lor\\lbrack\\rbrack\\iff\\longmapsto\\dagger\\ddagger\\dag\\ddag",
         "\\B{\\S(522)\\S(519)\\C(\\[)\\C(\\])\\S(24)\\S(277)\\S(155)\\S(159)\\S(154)\\S(158)}"},
        {"\\varrho\\hookrightarrow\\setminus", "\\B{\\S(506)\\S(221)\\S(414)}"},
        // Display environments: two lines of align* stay two rows, their columns right and left.
        {"\\begin{align*} a &= b \\\\ c &= d \\end{align*}",
         "\\B{\\T(47,2,2,0,2){\\R(2,0){\\B{\\C(a)}\\B{\\C(c)}}\\R(0,0){\\B{\\S(187)\\C(b)}\\B{\\S(187)\\C(d)}}}}"},
        {"\\begin{gather} a \\\\ b \\end{gather}", "\\M(1,0){\\B{\\C(a)}\\B{\\C(b)}}"},
        // A row that begins with "&" keeps its cells in their columns, its first one empty.
        {"\\begin{split} a &= b+c \\\\ &= f \\end{split}",
         "\\B{\\T(47,2,2,0,2){\\R(2,0){\\B{\\C(a)}\\B{}}\\R(0,0){\\B{\\S(187)\\C(b)\\S(378)\\C(c)}\\B{\\S(187)\\C(f)}}}}"},
        {"\\begin{aligned} &x \\\\ y \\end{aligned}", "\\B{\\T(47,2,2,0,2){\\R(2,0){\\B{}\\B{\\C(y)}}\\R(0,0){\\B{\\C(x)}\\B{}}}}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        MlResetConversionContext();
        const std::string content = LatexContentBare(std::string("$") + c.Text + "$");
        EXPECT_EQ(content, c.Content);
        EXPECT_TRUE(CMlWarning::GetInstance().GetRecords().empty()) << CMlWarning::GetInstance().GetText();
        const std::string latex = LatexExported(QxfWithContent(content));
        EXPECT_EQ(LatexContentBare(latex), content) << latex;
        // The MathML export has a character for every symbol and mark: no "?" stands in for one.
        const std::string mathml = MathMLExported(QxfWithContent(content));
        EXPECT_EQ(mathml.find("&#x003F;"), std::string::npos) << mathml;
        EXPECT_EQ(mathml.find(">?<"), std::string::npos) << mathml;
    }
}

// Symbols whose LaTeX command the symbol table leaves out are written as that command, which reads back as the
// same symbol.
TEST(LatexVocabulary, SymbolsWithoutATableNameAreWrittenAsTheirCommands) {
    const struct {
        int32_t Id;
        const char* Latex;
    } cases[] = {
        {266, "\\lfloor"},        {397, "\\rfloor"},         {245, "\\lceil"},          {396, "\\rceil"},
        {506, "\\varrho"},        {221, "\\hookrightarrow"}, {220, "\\hookleftarrow"},  {414, "\\setminus"},
        {58, "\\amalg"},          {175, "\\doublebarwedge"}, {377, "\\pitchfork"},      {470, "\\trianglelefteq"},
        {473, "\\trianglerighteq"}, {461, "\\thickapprox"},  {462, "\\thicksim"},       {674, "\\varkappa"},
        {66, "\\backepsilon"},    {693, "\\checkmark"},      {168, "\\digamma"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Latex);
        MlResetConversionContext();
        const std::string content = "\\B{\\S(" + std::to_string(c.Id) + ")}";
        const std::string latex = LatexExported(QxfWithContent(content));
        EXPECT_EQ(latex, std::string(c.Latex) + "\n");
        EXPECT_EQ(LatexContentBare("$" + latex + "$"), content);
        EXPECT_TRUE(CMlWarning::GetInstance().GetRecords().empty()) << CMlWarning::GetInstance().GetText();
    }
}

// A word still unknown is kept as written, in upright text, and named in a warning.
TEST(LatexVocabulary, AnUnknownWordIsKeptAndNamed) {
    MlResetConversionContext();
    EXPECT_EQ(LatexContentBare("$\\foo x$"), "\\B{\\C(\\\\foo)\\C(x)}");
    EXPECT_EQ(CMlWarning::GetInstance().GetText(), "The Command was ignored : \\foo\n");
}

}  // namespace
}  // namespace QX_TEST_FILE
