// The window's TeX-dialect text ("Plain TeX") pasted back through the window: every equation the dialect writes
// (matrices and their column alignments, lines and their alignments, styles, sizes, the degree) reads as the same
// document, and the dialect's own text is read by the dialect's reader, not taken for LaTeX.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "convert/tree/ml_context.h"
#include "convert_export/qxf_fixture.h"
#include "convert_import/latex_fixture.h"
#include "convert_import/tex_dialect_fixture.h"
#include "platform/text_routines.h"
#include "support/run_tool.h"
#include "support/window_paste.h"
#include "texdialect/tex_reader.h"
#include "texdialect/tex_writer.h"

namespace QX_TEST_FILE {
namespace {

using texpaste::Pasted;
using texpaste::WindowDocumentOf;
using texpaste::WithoutLineEnds;

// The document's content, line ends dropped. A delimiter's size equal to the full size (which the LaTeX reader
// states) is the size the dialect leaves to the equation: it is left out on both sides.
std::string ContentOf(const std::string& qxf) { return texpaste::ContentWithout(qxf, {"\\V[,,,,,,012,,,,]"}); }

// The window's TeX-dialect text of a document, in UTF-8 as the clipboard's "Plain TeX" text carries it.
std::string DialectOf(const std::string& qxf) {
    std::string tex;
    testtools::window_detail::InWindow(qxf, [&](ceqn_editor& engine) { tex_export(tex, &engine); });
    return AnsiToUtf8(tex);
}

// A matrix whose columns are set flush left or right: the word defined in front, which takes a letter a column (the
// reader takes it for "\matrix", whose alignments follow in a mark), then the rest of the matrix.
#define QX_ALIGNED_MATRIX(letters, matrix)                                                                           \
    "\\def\\alignedmatrix#1#2{\\null\\,\\vcenter{\\normalbaselines\\mathsurround0pt\\toks0{}\\matrixcolumns#1."        \
    "\\ialign{\\span\\the\\toks0\\crcr\\mathstrut\\crcr\\noalign{\\kern-\\baselineskip}#2\\crcr\\mathstrut\\crcr"      \
    "\\noalign{\\kern-\\baselineskip}}}\\,}\\def\\matrixcolumns#1{\\if.#1\\else\\if l#1\\toks0\\expandafter{"          \
    "\\the\\toks0$##$\\hfil}\\else\\if r#1\\toks0\\expandafter{\\the\\toks0\\hfil$##$}\\else\\toks0\\expandafter{"     \
    "\\the\\toks0\\hfil$##$\\hfil}\\fi\\fi\\expandafter\\matrixnextcolumn\\fi}\\def\\matrixnextcolumn#1{\\if.#1\\else" \
    "\\toks0\\expandafter{\\the\\toks0&\\quad}\\fi\\matrixcolumns#1}\\alignedmatrix{" letters "}" matrix

// The word defined in front that sets a sign in plain TeX's bold maths fonts, which "\bf" leaves in normal weight.
#define QX_BOLD_SIGN                                                                                                 \
    "\\def\\boldsign#1{\\ifx\\bmifam\\undefined\\global\\font\\tenbmi=cmmib10 \\global\\font\\sevenbmi=cmmib7 "         \
    "\\global\\font\\fivebmi=cmmib5 \\global\\font\\tenbsy=cmbsy10 \\global\\font\\sevenbsy=cmbsy7 "                   \
    "\\global\\font\\fivebsy=cmbsy5 \\csname newfam\\endcsname\\bmifam\\csname newfam\\endcsname\\bsyfam"                \
    "\\global\\textfont\\bmifam=\\tenbmi\\global\\scriptfont\\bmifam=\\sevenbmi"                                        \
    "\\global\\scriptscriptfont\\bmifam=\\fivebmi\\global\\textfont\\bsyfam=\\tenbsy"                                   \
    "\\global\\scriptfont\\bsyfam=\\sevenbsy\\global\\scriptscriptfont\\bsyfam=\\fivebsy\\fi"                           \
    "\\count255=\\ifcat\\noexpand#1\\relax#1\\else\\mathcode`#1\\fi\\dimen0=\\count255sp\\divide\\dimen0 256 "           \
    "\\dimen2=\\dimen0\\divide\\dimen2 16 \\multiply\\dimen2 16 \\advance\\dimen0-\\dimen2"                             \
    "\\ifnum\\dimen2<112 \\dimen2=\\ifcase\\dimen0\\bffam\\or\\bmifam\\or\\bsyfam\\else\\dimen0\\fi sp"                   \
    "\\advance\\dimen2-\\dimen0\\multiply\\dimen2 256 \\advance\\count255\\dimen2\\fi\\mathchar\\count255 }"

struct RoundTrip {
    const char* Source;     // pasted as text, or "Q:" and a document's content
    const char* Dialect;    // the dialect's text, line ends dropped; "" not compared
    const char* Back = "";  // the content pasted back where the text holds a word of a nearest kind; "" the same
};

const RoundTrip kRoundTrips[] = {
    // Matrices: a pasted derivation (right- and left-aligned columns), matrices in fences or alone, column and
    // row alignments of their own.
    {"\\begin{align*}(a+b)^2&=(a+b)(a+b)\\\\&=a^2+ab+ba+b^2\\end{align*}",
     "$$%Quintalex-TeX" QX_ALIGNED_MATRIX("rl",
                             "%@words \\eqright\\eqalign20{(a+b)^{2}&=(a+b)(a+b)\\cr&=a^{2}+ab+ba+b^{2}\\cr}") "$$"},
    {"\\begin{matrix}a&b\\\\c&d\\end{matrix}", "$$\\matrix{a&b\\crc&d\\cr}$$"},
    {"\\begin{matrix}a&b&c\\\\d&e&f\\\\g&h&i\\end{matrix}", ""},
    // A fence whose sizing has no word of its own is written with the nearest word TeX reads ("\\left"), its
    // sizing by number in a comment after it, and comes back with that sizing.
    {"\\begin{pmatrix}a&b\\\\c&d\\end{pmatrix}", "$$%Quintalex-TeX\\left%@sizing 3({\\matrix{a&b\\crc&d\\cr}}\\right)$$"},
    // Scripts before a base, at the start and right after a scripted item.
    {"{}^{14}_{6}C+x_i {}^{2}y", "$${}_{6}^{14}{C}+x_{i} {}^{2}{y}$$"},
    // Fences of every sizing.
    {"\\left(\\frac{a}{b}\\right]+\\left.x\\right|", ""},
    {"Q:\\B{\\T(0,1){\\B{\\C(x)}\\V(3)\\V(4)}\\T(0,2){\\B{\\C(y)}\\V(5)\\V(6)}\\T(0,4){\\B{\\C(z)}\\V(3)"
     "\\V(4)}\\T(0,5){\\B{\\C(w)}\\V(3)\\V(4)}\\T(0,3){\\B{\\C(v)}\\V(3)\\V(4)}\\T(0,0){\\B{\\C(u)}\\V(3)\\V(4)}"
     "\\T(5,3){\\B{\\C(a)}\\B{\\C(b)}\\V(22)}\\T(5,4){\\B{\\C(c)}\\B{\\C(d)}\\V(24)}}",
     "$$%Quintalex-TeX\\def\\bleft{\\left}\\def\\bright{\\right}\\def\\cleft{\\left}\\def\\cright{\\right}"
     "\\def\\cparallel{\\parallel}\\bleft({x}\\bright)\\cleft[{y}\\cright]\\cleft%@sizing 4({z}\\cright)\\left%@sizing 5({w}\\right)\\left%@sizing 3({v}\\right)\\left%@sizing 0({u}\\right)"
     "{{a}\\mid{b}}{{c}\\cparallel{d}}$$",
     "\\B{\\T(0,1){\\B{\\C(x)}\\V(3)\\V(4)}\\T(0,2){\\B{\\C(y)}\\V(5)\\V(6)}\\T(0,4){\\B{\\C(z)}\\V(3)\\V(4)}"
     "\\T(0,5){\\B{\\C(w)}\\V(3)\\V(4)}\\T(0,3){\\B{\\C(v)}\\V(3)\\V(4)}\\T(0,0){\\B{\\C(u)}\\V(3)\\V(4)}"
     "\\T(5,0){\\B{\\C(a)}\\B{\\C(b)}\\V(22)}\\T(5,2){\\B{\\C(c)}\\B{\\C(d)}\\V(24)}}"},
    {"Q:\\B{\\T(47,2,2,2,0){\\R(0,2){\\B{\\C(a)}\\B{\\C(bb)}}\\R(0,2){\\B{\\C(cc)}\\B{\\C(d)}}}}",
     "$$%Quintalex-TeX" QX_ALIGNED_MATRIX("ll", "%@words \\eqleft\\eqbottom{a&cc\\crbb&d\\cr}") "$$"},
    {"Q:\\B{\\T(47,2,3,0,1){\\R(2,0){\\B{\\C(a)}\\B{\\C(b)}}\\R(1,0){\\B{\\C(c)}\\B{\\C(d)}}\\R(0,0){\\B{\\C(e)}"
     "\\B{\\C(f)}}}}",
     "$$%Quintalex-TeX" QX_ALIGNED_MATRIX("rcl",
                             "%@words \\eqcenter\\eqalign210{a&c&e\\crb&d&f\\cr}") "$$"},
    // Lines in every alignment, the vertical ones too.
    {"Q:\\M(0,0){\\B{\\C(x)\\S(378)\\C(1)\\S(187)\\C(2)}\\B{\\C(y)\\S(187)\\C(3)\\S(378)\\C(4)\\C(z)}}",
     "$$\\eqalign{{x+1=2}\\cr{y=3+4z}\\cr}$$"},
    {"Q:\\M(1,0){\\B{\\C(x)\\S(378)\\C(1)\\S(187)\\C(2)}\\B{\\C(y)\\S(187)\\C(3)\\S(378)\\C(4)\\C(z)}}",
     "$$%Quintalex-TeX\\eqalign%@words \\eqcenter{{x+1=2}\\cr{y=3+4z}\\cr}$$"},
    {"Q:\\M(2,0){\\B{\\C(x)\\S(378)\\C(1)\\S(187)\\C(2)}\\B{\\C(y)\\S(187)\\C(3)\\S(378)\\C(4)\\C(z)}}",
     "$$%Quintalex-TeX\\eqalign%@words \\eqright{{x+1=2}\\cr{y=3+4z}\\cr}$$"},
    {"Q:\\M(3,0){\\B{\\C(x)\\S(378)\\C(1)\\S(187)\\C(2)}\\B{\\C(y)\\S(187)\\C(3)\\S(378)\\C(4)\\C(z)}}",
     "$$%Quintalex-TeX\\eqalign%@align 3{{x+1=2}\\cr{y=3+4z}\\cr}$$"},
    {"Q:\\M(4,0){\\B{\\C(x)\\S(187)\\C(2)}\\B{\\C(y)\\S(187)\\C(3)}}", "$$%Quintalex-TeX\\eqalign%@align 4{{x=2}\\cr{y=3}\\cr}$$"},
    {"Q:\\M(5,0){\\B{\\C(1.5)}\\B{\\C(10.25)}}", "$$%Quintalex-TeX\\eqalign%@align 5{{1.5}\\cr{10.25}\\cr}$$"},
    {"Q:\\M(6,0){\\B{\\C(a\\,b)}\\B{\\C(cc\\,d)}}", "$$%Quintalex-TeX\\eqalign%@align 6{{a,b}\\cr{cc,d}\\cr}$$"},
    {"Q:\\M(0,1){\\B{\\C(x)}\\B{\\C(y)}}", "$$%Quintalex-TeX\\eqalign%@words \\eqtop{{x}\\cr{y}\\cr}$$"},
    {"Q:\\M(1,2){\\B{\\C(x)}\\B{\\C(yy)}}", "$$%Quintalex-TeX\\eqalign%@words \\eqbottom\\eqcenter{{x}\\cr{yy}\\cr}$$"},
    // Styles, sizes and the degree.
    {"\\mathbf{v}\\cdot\\mathbf{w}", "$${\\bf v}\\cdot{\\bf w}$$"},
    {"\\textit{word}+\\mathrm{d}x", ""},
    {"\\text{if}\\,x", "$$%Quintalex-TeX\\def\\text#1{{\\ifnum\\fam<0 \\rm\\fi#1}}\\text{if}\\,%@space 9x$$"},
    {"S_{\\text{new}}=\\mathrm{d}x", ""},
    {"\\alpha_i\\beta^j+\\mathbf{\\Gamma}", ""},
    // The script size for the reader, and TeX's script style for TeX alone.
    {"{\\scriptstyle x}+y", "$$%Quintalex-TeX{%@words \\size8.4\\scriptstyle%@texx}+y$$"},
    {"\\Large x+\\tiny y", ""},
    {"x_{\\mathrm{max}}+\\sin^2 x", ""},
    {"30^{\\circ}+x^{2}", "$$\\def\\degree{{}^\\circ}30\\degree+x^{2}$$"},
    {"\\frac{a}{b}+\\overline{ab}+\\hat{x}+x'", ""},
    {"\\int_0^1 f(x)\\,dx+\\sum_{i=1}^n i", ""},
    {"x^2+\\sqrt[3]{y}+\\sqrt{z}", ""},
    // Every space kind the window holds is written as the word of its nearest space that TeX sets, the negative
    // kinds as "\\!", and a kind its word reads back otherwise by number in a comment after the word, where TeX
    // prints no digit of it; so is the first space the LaTeX reader would read as another kind, which makes the
    // text the dialect's: every kind comes back as itself.
    {"x\\,y\\:z\\;w\\quad a\\qquad b", "$$%Quintalex-TeXx\\,%@space 9y\\,%@space 10z\\>%@space 12w\\;%@space 13a\\quad%@space 14b$$"},
    {"Q:\\B{\\C(a)\\SP(0)\\C(b)\\SP(1)\\C(c)\\SP(2)\\C(d)\\SP(3)\\C(e)\\SP(4)\\C(f)\\SP(5)\\C(g)\\SP(6)\\C(h)\\SP(7)"
     "\\C(i)\\SP(8)\\C(j)\\SP(9)\\C(k)\\SP(10)\\C(l)\\SP(11)\\C(m)\\SP(12)\\C(n)\\SP(13)\\C(o)\\SP(14)\\C(p)\\SP(15)\\C(q)"
     "\\SP(16)\\C(r)\\SP(17)\\C(s)\\SP(18)\\C(t)\\SP(19)\\C(u)\\SP(20)\\C(v)\\SP(21)\\C(w)\\SP(22)\\C(x)\\SP(23)\\C(y)"
     "\\SP(24)\\C(z)\\SP(25)\\C(1)\\SP(26)\\C(2)\\SP(27)\\C(3)\\SP(28)\\C(4)\\SP(29)\\C(5)\\SP(30)\\C(6)\\SP(31)\\C(7)"
     "\\SP(32)\\C(8)\\SP(33)\\C(9)\\SP(34)\\C(0)\\SP(35)\\C(1)\\SP(36)\\C(2)\\SP(37)\\C(3)\\SP(38)\\C(4)\\SP(39)\\C(5)}",
     "$$%Quintalex-TeX\\def\\0{}\\def\\1{\\kern1pt}a\\0b\\1c\\,%@space 2d\\>%@space 3e\\;%@space 4f\\ g\\quad h\\,i\\>j\\,%@space 9k\\,%@space 10l\\>%@space 11m\\>%@space 12n\\;%@space 13o\\quad%@space 14p\\,%@space 15q\\>%@space 16r"
     "\\>%@space 17s\\1%@space 18t\\,%@space 19u\\,%@space 20v\\>%@space 21w\\>%@space 22x\\1%@space 23y\\1%@space 24z\\,%@space 251\\,%@space 262\\0%@space 273\\quad%@space 284\\;%@space 295\\!%@space 306\\!%@space 317"
     "\\!%@space 328\\!%@space 339\\!%@space 340\\!%@space 351\\!%@space 362\\!%@space 373\\!%@space 384\\!%@space 395$$"},
    {"Q:\\B{\\C(x)\\SP(7)\\C(y)}", "$$%Quintalex-TeXx\\,%@space 7y$$"},
    {"Q:\\B{\\C(x)\\SP(33)\\C(y)}", "$$%Quintalex-TeXx\\!%@space 33y$$"},
    {"Q:\\B{\\C(x)\\SP(6)\\C(2)\\SP(3)\\T(17){\\B{\\SP(8)\\C(n)}}}", "$$%Quintalex-TeXx\\quad%@space 62\\>%@space 3^{\\>n}$$"},
    // Lines that are a slot or a matrix cell stay that slot's lines; lines in an equation template in a slot
    // stay in their template.
    {"Q:\\B{\\T(6){\\B{\\C(c)}\\M(0,0){\\B{\\C(a)}\\B{\\C(b)}}\\V(23)}}", "$$%Quintalex-TeX{{%@tex\\eqalign{{a}\\cr{b}\\cr}}%@tex\\over{c}}$$"},
    {"Q:\\B{\\T(6){\\M(1,0){\\B{\\C(c)}\\B{\\C(d)}}\\M(2,0){\\B{\\C(a)}\\B{\\C(b)}}\\V(23)}}",
     "$$%Quintalex-TeX{{%@tex\\eqalign%@words \\eqright{{a}\\cr{b}\\cr}}%@tex\\over{%@tex\\eqalign%@words \\eqcenter{{c}\\cr{d}\\cr}}%@tex}$$"},
    {"Q:\\B{\\T(6){\\B{\\C(c)}\\B{\\T(51){\\B{\\M(0,0){\\B{\\C(a)}\\B{\\C(b)}}}}}\\V(23)}}", ""},
    {"Q:\\B{\\T(47,2,2,2,0){\\R(0,2){\\M(2,0){\\B{\\C(a)}\\B{\\C(b)}}\\B{\\C(bb)}}\\R(0,2){\\B{\\C(cc)}"
     "\\M(0,0){\\B{\\C(d)}\\B{\\C(e)}}}}}",
     "$$%Quintalex-TeX" QX_ALIGNED_MATRIX("ll",
                             "%@words \\eqleft\\eqbottom{{%@tex\\eqalign%@words \\eqright{{a}\\cr{b}\\cr}}%@tex&cc\\crbb&"
                             "{%@tex\\eqalign{{d}\\cr{e}\\cr}}%@tex\\cr}") "$$"},
    {"Q:\\B{\\T(47,2,2,2,0){\\R(0,2){\\B{\\T(51){\\B{\\M(2,0){\\B{\\C(a)}\\B{\\C(b)}}}}}\\B{\\C(bb)}}\\R(0,2){"
     "\\B{\\C(cc)}\\B{\\C(d)}}}}",
     ""},
    {"Q:\\B{\\T(51){\\B{\\M(0,0){\\B{\\C(a)}\\B{\\C(b)}}}}}", "$$%Quintalex-TeX{{%@tex\\eqalign{{a}\\cr{b}\\cr}}%@tex}$$"},
    {"Q:\\B{\\T(47,2,1,0,1){\\R(1,0){\\M(0,0){\\B{\\C(a)}\\B{\\C(b)}}\\B{\\C(c)}}}}",
     "$$%Quintalex-TeX\\matrix{{{%@tex\\eqalign{{a}\\cr{b}\\cr}}%@tex}\\cr{c}\\cr}$$"},
    {"Q:\\B{\\T(47,2,1,0,1){\\R(1,0){\\B{\\T(51){\\B{\\M(0,0){\\B{\\C(a)}\\B{\\C(b)}}}}}\\B{\\C(c)}}}}", ""},
    {"Q:\\B{\\T(47,2,1,0,1){\\R(1,0){\\B{\\C(c)}\\M(1,0){\\B{\\C(a)}\\B{\\C(b)}}}}}", ""},
    {"Q:\\B{\\T(0,0){\\M(1,0){\\B{\\C(a)}\\B{\\C(b)}}\\V(3)\\V(4)}\\T(11,0){\\M(0,0){\\B{\\C(c)}\\B{\\C(d)}}\\V(0)}}", ""},
    // Every integral sign with its limits, in words plain TeX sets: the signs TeX has no word for joined from its
    // signs, the arrowed contour signs with their arrow drawn across the contour; a sign that grows with its
    // integrand comes back as the sign of its kind.
    {"\\iint x+\\iiint_0^1 y", "$$\\int\\!\\!\\!\\int{x}+\\int\\!\\!\\!\\int\\!\\!\\!\\int_{0}^{1}{y}$$"},
    {"\\oint f+\\oint_C g+\\iint_D h+\\iiint_V k+\\oiint_S m",
     "$$\\oint{f}+\\oint_{C}{g}+\\int\\!\\!\\!\\int_{D}{h}+\\int\\!\\!\\!\\int\\!\\!\\!\\int_{V}{k}+\\oint\\!\\!\\!\\int_{S}{m}$$"},
    {"Q:\\B{\\T(31,0){\\B{\\C(q)}\\B{\\C(V)}\\I(1,3)}\\S(378)\\T(31,0){\\B{\\C(m)}\\B{\\C(C)}\\I(2,1)}\\S(378)"
     "\\T(32,0){\\B{\\C(m)}\\B{\\C(0)}\\B{\\C(1)}\\I(3,1)}}",
     "$$\\oint\\!\\!\\!\\int\\!\\!\\!\\int_{V}{q}+\\mathop{\\scriptscriptstyle\\rightarrow}\\mkern-18mu\\oint_{C}{m}+"
     "\\mathop{\\scriptscriptstyle\\leftarrow}\\mkern-18mu\\oint_{0}^{1}{m}$$"},
    {"Q:\\B{\\T(30,0){\\B{\\C(y)}\\V(44,1)}\\S(378)\\T(31,0){\\B{\\C(z)}\\B{\\C(S)}\\V(2,2)}}",
     "$$\\mathop{\\scriptscriptstyle\\leftarrow}\\mkern-18mu\\oint{y}+\\oint\\!\\!\\!\\int_{S}{z}$$",
     "\\B{\\T(30,0){\\B{\\C(y)}\\I(3,1)}\\S(378)\\T(31,0){\\B{\\C(z)}\\B{\\C(S)}\\I(1,2)}}"},
    // The relation bar "\\mid" (and "\\parallel") reads back as that relation at its normal height, not as a bar
    // between the two halves of the row, in the dialect's own text too.
    {"\\begin{matrix}a&b\\\\c&d\\end{matrix}P(A\\mid B)=\\frac{P(B\\mid A)P(A)}{P(B)}+x^{2}\\mid y\\parallel z",
     "$$\\matrix{a&b\\crc&d\\cr}P(A\\mid B)={{P(B\\mid A)P(A)}\\over{P(B)}}+x^{2} \\mid y\\parallel z$$"},
    // The words plain TeX has none of: limits on a base that is no operator (an operator for TeX alone), the long
    // arrow with limits, the script-size fraction, the degree, the brackets and parentheses over and under, and an
    // apostrophe that is no prime (definitions for TeX in front).
    {"B\\xrightarrow[f]{g}A", "$$%Quintalex-TeXB\\mathop%@tex{\\longrightarrow}\\limits_{f}^{g}A$$"},
    {"\\overset{a}{x}+\\underset{b}{y}", "$$%Quintalex-TeX\\mathop%@tex{x}\\limits^{a}+\\mathop%@tex{y}\\limits_{b}$$"},
    {"\\tfrac{1}{2}+\\overparen{xy}", "$$\\def\\tover{\\over}\\def\\overparen#1{\\mathpalette\\overparenin{#1}}"
     "\\def\\overparenin#1#2{\\vbox{\\mathsurround0pt\\ialign{##\\crcr$\\setbox0\\hbox{$\\braceld$}\\braceld\\leaders"
     "\\vrule height\\ht0 depth0pt\\hfill\\bracerd$\\crcr\\noalign{\\kern3pt\\nointerlineskip}$\\hfil#1{#2}\\hfil$"
     "\\crcr}}}{{1}\\tover{2}}+\\overparen{xy}$$"},
    {"Q:\\B{\\T(46){\\B{\\C(xy)}\\V(17)}\\T(45){\\B{\\C(ab)}\\V(18)}\\T(45){\\B{\\C(cd)}\\V(20)}}", ""},
    // A matrix of one row keeps its columns' alignments, flush or centred, and its own.
    {"\\begin{array}{ll} a & bb \\end{array}", ""},
    {"\\begin{array}{rr} a & bb \\end{array}", ""},
    {"\\begin{array}{lr} a & bb \\end{array}", ""},
    {"Q:\\B{\\C(f)\\T(17){\\B{\\C(')}}}", "$$f^{\\hbox{\\char39}}$$"},
    {"0<a<b", "$$0<a<b$$"},
    {"Q:\\B{\\C(0)\\S(574)\\C(a)\\S(574)\\C(b)}", "$$%Quintalex-TeX0%@sign \\less<a%@sign \\less<b$$"},
    {"30^\\circ+\\angle A=90^{\\circ}", "$$\\def\\degree{{}^\\circ}30\\degree+\\angle A=90\\degree$$"},
    // Faces and sizes in comments, the alignments of a matrix and of lines too.
    {"S_{\\text{new}}=S_{\\text{old}}", "$$\\def\\text#1{{\\ifnum\\fam<0 \\rm\\fi#1}}S_{\\text{new}}=S_{\\text{old}}$$"},
    {"Q:\\B{\\T(47,2,2,2,1){\\R(0,1){\\B{\\C(a)}\\B{\\C(c)}}\\R(2,1){\\B{\\C(bb)}\\B{\\C(dd)}}}}",
     "$$%Quintalex-TeX" QX_ALIGNED_MATRIX("lr", "%@words \\eqbottom\\eqcenter\\eqalign02{a&bb\\crc&dd\\cr}")
     "$$"},
    // A pasted pile in a fraction, lines aligned at "=" under a root.
    {"Q:\\B{\\T(11,0){\\M(3,2){\\B{\\C(x)\\S(187)\\C(1)}\\B{\\C(yy)\\S(187)\\C(2)}}\\V(0)}}",
     "$$%Quintalex-TeX\\sqrt{%@tex\\eqalign%@words \\eqbottom\\eqalign3{{x=1}\\cr{yy=2}\\cr}}%@tex$$"},
    // A pasted wide hat keeps its hat.
    {"\\widehat{xy}+\\hat{x}", "$$\\widehat{xy}+\\hat x$$"},
    // A binomial: the first slot stands on top in the window and in TeX, at the size of the second (the word
    // defined in front, which the dialect's reader takes for \buildrel); the fence's sizing makes the text the
    // dialect's, whose reader gives the binomial back (the LaTeX reader would take n over k for a limit).
    {"\\binom{n}{k}",
     "$$%Quintalex-TeX\\def\\binomparts#1#2#3{{#1\\atop#3}}\\left%@sizing 3({\\binomparts{n}\\over{k}}\\right)$$"},
    // Letters of the window's alphabets, which plain TeX sets in its nearest face (its own calligraphic capitals
    // and typewriter letters), each marked with its alphabet for the reader; bold italic, which plain TeX sets
    // bold, its italic in a comment; symbols named as a function is ("\\Re"), marked as the symbol; a script
    // beside a name TeX sets limits under in display math.
    {"\\mathbb{E}[X]+\\mathcal{L}+\\mathfrak{g}+\\mathsf{A}+\\mathtt{x}",
     "$$%Quintalex-TeX{\\rm %@alphabet \\mathbb E{\\bf E}}[X]+{\\rm %@alphabet \\mathcal L{\\cal L}}+{\\rm %@alphabet \\mathfrak g{\\rm g}}+{\\rm %@alphabet \\mathsf A{\\rm A}}"
     "+{\\rm %@alphabet \\mathtt x{\\tt x}}$$"},
    {"\\boldsymbol{a}+\\boldsymbol{\\beta}", "$$%Quintalex-TeX" QX_BOLD_SIGN "{\\bf%@words \\ita}+{\\bf%@words \\it\\boldsign\\beta}$$"},
    {"\\Re z+\\Im w", "$$%Quintalex-TeX%@sign \\Re\\Re z+%@sign \\Im\\Im w$$"},
    {"\\lim_{n\\to\\infty}a_n+\\max_{i}x_i", "$$\\lim\\nolimits_{n\\rightarrow\\infty}a_{n}+\\max\\nolimits_{i}x_{i}$$"},
    // Characters of code page 1252 (the text's page) before a brace and in text; characters of the double-byte code
    // page, marked by their codes (their two bytes would be two characters of code page 1252); other characters
    // marked by their code points.
    {"\\text{“a” and café}+x·y", ""},
    {"\\text{``a'' and `b'}+x", ""},
    {"x+\\text{мега}", "$$%Quintalex-TeX\\def\\text#1{{\\ifnum\\fam<0 \\rm\\fi#1}}x+\\text{%@code 043C\\mathord{\\hbox{\\tt U+043C}}"
                       "%@code 0435\\mathord{\\hbox{\\tt U+0435}}%@code 0433\\mathord{\\hbox{\\tt U+0433}}"
                       "%@code 0430\\mathord{\\hbox{\\tt U+0430}}}$$"},
    {"x+\\text{日本}", "$$%Quintalex-TeX\\def\\text#1{{\\ifnum\\fam<0 \\rm\\fi#1}}x+\\text{%@db 93FA\\mathord{\\hbox{\\tt U+65E5}}"
                        "%@db 967B\\mathord{\\hbox{\\tt U+672C}}}$$"},
    // The forcing sign by the name TeX gives it (\Vvdash is amssymb's triple-bar turnstile, another sign); plain
    // TeX has no word for it and no sign of its look (\models is another sign), so the name marks the sign for the
    // dialect's reader and TeX prints the name.
    {"Q:\\B{\\C(a)\\S(51)\\C(b)}", "$$%Quintalex-TeXa%@sign \\VDash\\mathrel{\\hbox{\\tt\\char92 VDash}}b$$"},
    // A pasted phantom (its content white) is plain TeX's phantom, and reads back white: by the LaTeX reader where
    // the text holds no word of the dialect's own, else by the dialect's reader. Structures go in whole, a script's
    // content inside its script.
    {"\\phantom{ab}+c", "$$\\phantom{ab}+c$$"},
    {"\\phantom{x}^2+y^{\\phantom{2}}", "$$\\phantom{x}^{2}+y^{\\phantom{2}}$$"},
    {"\\phantom{ab}+c\\begin{matrix}a&\\phantom{b}\\end{matrix}", "$$\\phantom{ab}+c\\matrix{a&\\phantom{b}\\cr}$$"},
    {"\\phantom{\\sqrt{x}\\left(a\\right)\\vec{F}\\int_0^1 x\\,dx\\overbrace{xy}\\frac{1}{2}\\sin\\theta}+c",
     "$$%Quintalex-TeX%@words \\font\\facea=\"QXCenturyNew\"\\phantom{\\sqrt{x}\\left%@sizing 3({a}\\right)\\vec F\\int_{0}^{1}{x}\\,%@space 9dx"
     "\\overbrace{xy}{{1}\\over{2}}{%@words \\facea\\rm sin}\\theta}+c$$",
     // The face makes the text the dialect's own: its reader keeps every letter, sign and accent white, the
     // phantom's content in a box of its own, the fence its sizing, the space its kind.
     "\\B{\\B{\\T(11,0){\\B{\\C[,,,,,,,,128,](x)}\\V[,,,,,,,,128,,](0)}\\T(0,3){\\B{\\C[,,,,,,,,128,](a)}"
     "\\V[,,,,,,,,128,,](3)\\V[,,,,,,,,128,,](4)}\\A[,,,,,,,,128,](2,3){\\C[,,,,,,,,128,](F)}\\T(32,0){"
     "\\B{\\C[,,,,,,,,128,](x)}\\B{\\C[,,,,,,,,128,](0)}\\B{\\C[,,,,,,,,128,](1)}\\I[,,,,,,,,128,](0,1)}"
     "\\SP(9)\\C[,,,,,,,,128,](dx)\\T(46){\\B{\\C[,,,,,,,,128,](xy)}\\V[,,,,,,,,128,,](15)}\\T(6){"
     "\\B{\\C[,,,,,,,,128,](2)}\\B{\\C[,,,,,,,,128,](1)}\\V[,,,,,,,,128,,](23)}\\C[,,,,,0,,1,128,](sin)"
     "\\S[,,,,,,,,128,](460)}\\S(378)\\C(c)}"},
};

// The window's dialect text of each document pasted back gives the same document.
TEST(PastedTexDialect, EveryEquationTheDialectWritesReadsBackTheSame) {
    for (const RoundTrip& c : kRoundTrips) {
        SCOPED_TRACE(c.Source);
        const std::string first = WindowDocumentOf(c.Source);
        const std::string tex = DialectOf(first);
        SCOPED_TRACE(tex);
        if (*c.Dialect != '\0') {
            EXPECT_EQ(WithoutLineEnds(tex), c.Dialect);
        }
        EXPECT_TRUE(tex_is_dialect_text(tex) || tex.find('\\') == std::string::npos ||
                    tex.find("\\cr") == std::string::npos);
        EXPECT_EQ(ContentOf(Pasted(tex)), *c.Back != '\0' ? std::string(c.Back) : ContentOf(first));
    }
}

// Words of text copied as Plain TeX ("\\text{...}") paste back as the same characters in the Text style, word by
// word with their word spaces, as the LaTeX paste holds them: no function name is cut out of a word. The dialect's
// "\\text" of several words, in a text of its own, reads as the LaTeX reader reads the same "\\text", and a function
// name alone in it keeps the reading the LaTeX reader gives it.
TEST(PastedTexDialect, WordsOfTextReadBackAsThoseWords) {
    for (const char* source :
         {"\\text{constant}", "\\text{using the maximal tangent}", "x=\\text{Determinant}+\\text{model}",
          "\\text{internally}\\,y", "\\text{\xC4\xB0stanbul}", "S_{\\text{cosine}}", "\\text{a+b=2}-c",
          "\\text{sin}", "\\text{Re}"}) {
        SCOPED_TRACE(source);
        const std::string first = Pasted(source);
        const std::string tex = DialectOf(first);
        SCOPED_TRACE(tex);
        EXPECT_EQ(ContentOf(Pasted(tex)), ContentOf(first));
    }
    const std::string own = "$$\\def\\text#1{{\\rm#1}}";
    for (const char* text : {"\\text{using the maximal tangent}", "x+\\text{ if }y", "\\text{sin}", "\\text{Re}",
                             "\\text{a+b=2, constant}"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(tex_is_dialect_text(own + text + "$$"));
        EXPECT_EQ(ContentOf(Pasted(own + text + "$$")), ContentOf(Pasted(text)));
    }
}

// pdftex sets the Plain TeX copy of words of text as those words, in the text face with their word spaces, and
// cuts no function name out of them. Skipped where pdftex or pdftotext is missing.
TEST(PastedTexDialect, PlainTexSetsWordsOfTextAsWords) {
    testtools::ScratchFolder scratch("qx_plain_tex_words_");
    for (const char* tool : {"pdftex", "pdftotext"}) {
        if (!testtools::RunTool({tool, "-v"}, (scratch.Path() / "probe.out").string()).Started) {
            QX_SKIP_WITHOUT_TOOL(tool << " is not installed");
        }
    }
    std::string tex = DialectOf(Pasted("\\text{using the maximal tangent}+\\text{constant}"));
    std::replace(tex.begin(), tex.end(), '\r', '\n');
    EXPECT_EQ(texpaste::PdftexFaults(scratch, "words", tex), "");
    const testtools::ToolResult text = scratch.Run({"pdftotext", (scratch.Path() / "words.pdf").string(), "-"});
    ASSERT_EQ(text.Exit, 0) << text.Output;
    EXPECT_EQ(text.Output.substr(0, text.Output.find_first_of("\n\f")), "using the maximal tangent + constant") << tex;
}

// The texts of the dialect as a user pastes them: a derivation's matrix, the program's lines.
TEST(PastedTexDialect, TheDialectsOwnTextIsNoLatex) {
    const struct {
        const char* Text;
        const char* Content;
    } cases[] = {
        {"$$\\matrix\\eqright{{(a+b)^{2}&=(a+b)(a+b)}\\cr{&=a^{2}+ab+ba+b^{2}}\\cr{&=a^{2}+2ab+b^{2}}\\cr}$$",
         "\\B{\\T(47,3,2,0,2){\\R(2,0){\\B{\\C(\\()\\C(a)\\S(378)\\C(b)\\C(\\))\\T(17){\\B{\\C(2)}}}\\B{}\\B{}}"
         "\\R(2,0){\\B{\\S(187)\\C(\\()\\C(a)\\S(378)\\C(b)\\C(\\)\\()\\C(a)\\S(378)\\C(b)\\C(\\))}"
         "\\B{\\S(187)\\C(a)\\T(17){\\B{\\C(2)}}\\S(378)\\C(ab)\\S(378)\\C(ba)\\S(378)\\C(b)\\T(17){\\B{\\C(2)}}}"
         "\\B{\\S(187)\\C(a)\\T(17){\\B{\\C(2)}}\\S(378)\\C(2)\\C(ab)\\S(378)\\C(b)\\T(17){\\B{\\C(2)}}}}}}"},
        {"$${x+1=2}\\cr{y=3+4z}\\cr$$",
         "\\M(0,0){\\B{\\C(x)\\S(378)\\C(1)\\S(187)\\C(2)}\\B{\\C(y)\\S(187)\\C(3)\\S(378)\\C(4)\\C(z)}}"},
        // The alignment's digits after the word, or in a comment after it (as the copy writes them, where TeX
        // sets nothing of them).
        {"$$\\eqalign3{{x+1=2}\\cr{y=3+4z}\\cr}$$",
         "\\M(3,0){\\B{\\C(x)\\S(378)\\C(1)\\S(187)\\C(2)}\\B{\\C(y)\\S(187)\\C(3)\\S(378)\\C(4)\\C(z)}}"},
        {"$$%Quintalex-TeX\n\\eqalign%@align 3\n{{x+1=2}\\cr{y=3+4z}\\cr}$$",
         "\\M(3,0){\\B{\\C(x)\\S(378)\\C(1)\\S(187)\\C(2)}\\B{\\C(y)\\S(187)\\C(3)\\S(378)\\C(4)\\C(z)}}"},
        // A comment after the word that is not digits alone is a comment.
        {"$$%Quintalex-TeX\n\\eqalign%@align 3 lines\n{{x+1=2}\\cr{y=3+4z}\\cr}$$",
         "\\M(0,0){\\B{\\C(x)\\S(378)\\C(1)\\S(187)\\C(2)}\\B{\\C(y)\\S(187)\\C(3)\\S(378)\\C(4)\\C(z)}}"},
        // "\matrix" where no matrix can be made keeps what it holds.
        {"$$\\matrix{a}+b\\cr$$", ""},
        // A fence's sizing, a space's kind, bold italic and a letter's alphabet in comments, which LaTeX would
        // pass over: the fence keeps its sizing, the space its kind, the letters their styles.
        {"$$%Quintalex-TeX\n\\left%@sizing 3\r({\\buildrel{n}\\over{k}}\\right)$$",
         "\\B{\\T(0,3){\\B{\\T(52){\\B{\\C(n)}\\B{\\C(k)}}}\\V(3)\\V(4)}}"},
        {"$$%Quintalex-TeX\na\\,%@space 7\r b\\quad c$$", "\\B{\\C(a)\\SP(7)\\C(b)\\SP(6)\\C(c)}"},
        {"$$%Quintalex-TeX\n{\\bf%@words \\it\na}$$", "\\B{\\C[,,,,,,,6,,](a)}"},
        {"$$%Quintalex-TeX\n%@alphabet \\mathbb R\n{\\bf R}+%@alphabet \\mathcal L\n{\\cal L}$$", "\\B{\\C[,,,33,,,,,,](R)\\S(378)\\C[,,,34,,,,,,](L)}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_TRUE(tex_is_dialect_text(c.Text));
        const std::string content = ContentOf(Pasted(c.Text));
        EXPECT_EQ(content.find("\\C(\\\\)"), std::string::npos) << content;
        if (*c.Content != '\0') {
            EXPECT_EQ(content, c.Content);
        }
    }
    // A template the dialect has no form for ("\\unsupported_template") leaves the text the dialect's: the face
    // and the spaces around it keep their kinds.
    {
        const std::string first = testtools::OpenInWindow(
            QxfWithContent("\\B{\\C[,,,,,0,,1,,](if)\\SP(8)\\T(56){\\B{\\S(187)}\\V(21)}\\SP(7)\\C(x)}")).Saved;
        const std::string content = ContentOf(Pasted(DialectOf(first)));
        EXPECT_TRUE(content.starts_with("\\B{\\C[,,,,,0,,1,,](if)\\SP(8)")) << content;
        EXPECT_TRUE(content.ends_with("\\SP(7)\\C(x)}")) << content;
    }
    // LaTeX between double dollars stays LaTeX's.
    for (const char* latex : {"$$x^2$$", "$$\\frac{a}{b}$$", "$$\\begin{matrix}a\\end{matrix}$$", "x\\cr y",
                              "$$a\\,b%7\n$$", "$$\\left(a%3\n\\right)$$", "$$x% \\,%7\n$$"}) {
        EXPECT_FALSE(tex_is_dialect_text(latex)) << latex;
    }
}

// Texts written by earlier builds read as they did: the words plain TeX has none of where the copy now puts them in
// comments, behind a TeX-only operator or definitions, or in a pile's "\\eqalign".
TEST(PastedTexDialect, EarlierFormsReadAsTheNewOnes) {
    const struct {
        const char* Earlier;
        const char* Now;
    } cases[] = {
        {"$$\\font\\facea=\"QXCenturyNew\"{\\facea \\rm if}\\,x$$", "$$%Quintalex-TeX\n%@words \\font\\facea=\"QXCenturyNew\"\r{%@words \\facea\r\\rm if}\\,x$$"},
        {"$${\\size8.4 x}+y$$", "$$%Quintalex-TeX\n{%@words \\size8.4\rx}+y$$"},
        {"$$30\\degree+x$$", "$$\\def\\degree{{}^\\circ}30\\degree+x$$"},
        {"$${x}\\limits^{a}$$", "$$%Quintalex-TeX\n\\mathop%@tex\r{x}\\limits^{a}$$"},
        {"$$\\matrix\\eqleft\\eqtop{\ra&bb\\cr\rc&dd\\cr\r}$$", "$$%Quintalex-TeX\n\\matrix%@words \\eqleft\\eqtop\r{\ra&bb\\cr\rc&dd\\cr\r}$$"},
        {"$$%Quintalex-TeX\n\\matrix\\eqcenter\\eqalign%@align 210\r{\ra&c&e\\cr\rb&d&f\\cr\r}$$",
         "$$%Quintalex-TeX\n\\matrix%@words \\eqcenter\\eqalign210\r{\ra&c&e\\cr\rb&d&f\\cr\r}$$"},
        {"$$\r{x}\\cr\r{y}\\cr\r$$", "$$\r\\eqalign{\r{x}\\cr\r{y}\\cr\r}$$"},
        {"$$\r\\eqbottom\\eqcenter{{x}\\cr\r{yy}\\cr\r}$$", "$$%Quintalex-TeX\n\r\\eqalign%@words \\eqbottom\\eqcenter\r{{x}\\cr\r{yy}\\cr\r}$$"},
        {"$$%Quintalex-TeX\n\\sqrt\r\\eqbottom\\eqalign%@align 3\r{{x=1}\\cr\r{yy=2}\\cr\r}$$",
         "$$%Quintalex-TeX\n\\sqrt\r{%@tex\r\\eqalign%@words \\eqbottom\\eqalign3\r{{x=1}\\cr\r{yy=2}\\cr\r}}%@tex\r$$"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Earlier);
        EXPECT_TRUE(tex_is_dialect_text(c.Now)) << c.Now;
        EXPECT_EQ(ContentOf(Pasted(c.Now)), ContentOf(Pasted(c.Earlier))) << c.Now;
    }
    // A comment that holds anything else than the dialect's words stays a comment; "\\mathop" with a comment of
    // its own stays the operator.
    EXPECT_EQ(ContentOf(Pasted("$$%Quintalex-TeX\nx%@words \\eqleft y\r+z$$")), ContentOf(Pasted("$$x+z$$")));
    EXPECT_EQ(ContentOf(Pasted("$$%Quintalex-TeX\nx%@words \\notaword\r+z$$")), ContentOf(Pasted("$$x+z$$")));
    EXPECT_EQ(ContentOf(Pasted("$$%Quintalex-TeX\n\\mathop%note\r{x}\\limits^{a}$$")), ContentOf(Pasted("$$%Quintalex-TeX\n\\mathop{x}\\limits^{a}$$")));
}

// What plain TeX makes of the window's "Plain TeX" text: pdftex (plain format) compiles each equation, every word
// it does not know is one of the dialect's own (which it then leaves out), and the page holds the equation's
// characters and nothing else (no digit of a space's kind, no sign lost, no "Missing delimiter"). The characters are
// compared in any order, as pdftotext gives them from the Computer Modern fonts: "Z" is the large integral sign,
// "I" the large contour sign, "|" the relation bar. Skipped where pdftex or pdftotext is missing.
TEST(PastedTexDialect, PlainTexPrintsWhatTheEquationHolds) {
    testtools::ScratchFolder scratch("qx_plain_tex_");
    for (const char* tool : {"pdftex", "pdftotext"}) {
        if (!testtools::RunTool({tool, "-v"}, (scratch.Path() / "probe.out").string()).Started) {
            QX_SKIP_WITHOUT_TOOL(tool << " is not installed");
        }
    }
    const struct {
        const char* Source;    // pasted as text, or "Q:" and a document's content
        const char* Printed;   // the characters on the page, blanks left out, in any order
        const char* Unknown;   // the dialect's own words plain TeX does not know, joined by blanks
    } cases[] = {
        // Every integral sign with its limits: the contour, double and triple signs joined from TeX's signs, the
        // arrowed contour signs with their arrow, a sign that grows with its integrand as the sign.
        {"\\oint f+\\oint_C g+\\iint_D h+\\iiint_V k+\\oiint_S m", "If+ICg+ZZDh+ZZZVk+IZSm", ""},
        // The large-operator rows of the joined signs, by words defined in front.
        {"Q:\\B{\\T(35){\\B{\\C(x)}\\L(224,1)}\\T(35){\\B{\\C(y)}\\L(223,1)}\\T(35){\\B{\\C(z)}\\L(345,1)}"
         "\\T(35){\\B{\\C(w)}\\L(344,1)}}",
         "ZZxZZZyIZzIZZw", ""},
        {"Q:\\B{\\T(31,0){\\B{\\C(q)}\\B{\\C(V)}\\I(1,3)}\\S(378)\\T(31,0){\\B{\\C(m)}\\B{\\C(C)}\\I(2,1)}\\S(378)"
         "\\T(32,0){\\B{\\C(m)}\\B{\\C(0)}\\B{\\C(1)}\\I(3,1)}\\S(378)\\T(30,0){\\B{\\C(y)}\\V(1,2)}}",
         "IZZVq+\xE2\x86\x92ICm+\xE2\x86\x90I01m+ZZy", ""},
        // Spaces of every kind, the negative ones too, print no digit of their kind.
        {"\\int_0^1 f(x)\\,dx+P(B|A)\\;P(A)\\quad x\\qquad y\\:z", "Z01f(x)dx+P(B|A)P(A)xyz", ""},
        {"Q:\\B{\\C(a)\\SP(2)\\C(b)\\SP(3)\\C(c)\\SP(4)\\C(d)\\SP(5)\\C(e)\\SP(6)\\C(f)\\SP(9)\\C(g)\\SP(13)\\C(h)"
         "\\SP(14)\\C(i)\\SP(28)\\C(j)\\SP(33)\\C(k)\\SP(39)\\C(l)}",
         "abcdefghijkl", ""},
        // The dialect's spaces of no width and of one point, defined in front: TeX knows every word.
        {"Q:\\B{\\C(a)\\SP(0)\\C(b)\\SP(1)\\C(c)\\SP(27)\\C(d)}", "abcd", ""},
        // Fences by the words TeX reads (the large parenthesis and bracket are the extension font's 0x10 and "i");
        // the dialect's own sizings print their delimiters.
        {"\\begin{pmatrix}a\\end{pmatrix}+\\left(\\frac{a}{b}\\right]+\\left.x\\right|+\\left\\{y\\right.",
         "(a)+\x10" "abi+x|+{y", ""},
        {"Q:\\B{\\T(0,1){\\B{\\C(x)}\\V(3)\\V(4)}\\T(0,2){\\B{\\C(y)}\\V(5)\\V(6)}\\T(0,4){\\B{\\C(z)}\\V(3)"
         "\\V(4)}\\T(0,5){\\B{\\C(w)}\\V(3)\\V(4)}}",
         "(x)[y](z)(w)", ""},
        // The relations "\\mid" and "\\parallel" ("k" in the symbol font).
        {"P(A\\mid B)=\\frac{P(B\\mid A)P(A)}{P(B)}+x^{2}\\mid y\\parallel z", "P(A|B)=P(B|A)P(A)P(B)+x2|ykz", ""},
        // Aligned rows print their cells and no digit of their columns' alignments.
        {"\\begin{aligned}(a+b)^2&=c\\\\&=d\\end{aligned}", "(a+b)2=c=d", ""},
        {"Q:\\M(3,0){\\B{\\C(x)\\S(378)\\C(1)\\S(187)\\C(2)}\\B{\\C(y)\\S(187)\\C(3)}}", "x+1=2y=3", ""},
        // Cases and arrays: "\\matrix" takes its rows, the alignments stand in a comment (the large brace is the
        // extension font's 0x1A, the large brackets its 0x14 and 0x15).
        {"f(x)=\\begin{cases}\\lambda e^{-\\lambda x}, & x\\ge 0\\\\ 0, & x<0\\end{cases}",
         "f(x)=\x1A\xCE\xBB" "e\xE2\x88\x92\xCE\xBB" "x,0,x\xE2\x89\xA5" "0x<0", ""},
        {"\\left[\\begin{array}{lr}a&bb\\\\ccc&d\\end{array}\\right]", "\x14" "abbcccd\x15", ""},
        // Lines at the top level and in a slot, in every alignment.
        {"Q:\\M(0,0){\\B{\\C(x)\\S(378)\\C(1)}\\B{\\C(y)}}", "x+1y", ""},
        {"Q:\\M(1,1){\\B{\\C(x)}\\B{\\C(y)}}", "xy", ""},
        {"Q:\\B{\\T(6){\\M(2,2){\\B{\\C(c)}\\B{\\C(d)}}\\M(0,0){\\B{\\C(a)}\\B{\\C(b)}}\\V(23)}}", "abcd", ""},
        // Text in a face of the equation's: the face is no font file of TeX's.
        {"S_{\\text{new}}=S_{\\text{old}}", "Snew=Sold", ""},
        {"\\text{if}\\,x", "ifx", ""},
        {"\\text{using the maximal tangent}", "usingthemaximaltangent", ""},
        // The window's alphabets and bold italic in plain TeX's faces.
        {"\\mathbb{E}+\\mathcal{L}+\\mathtt{x}+\\boldsymbol{a}", "E+L+x+a", ""},
        // The degree, the script-size fraction, a size of its own, limits on a base that is no operator and on a
        // long arrow, a character apostrophe in a script (the text font's quote glyph); the marks over and under
        // (TeX draws a line or a brace).
        {"30^\\circ+x", "30\xE2\x97\xA6+x", ""},
        {"0<a<b+|x-y|>1", "0<a<b+|x\xE2\x88\x92y|>1", ""},
        {"\\tfrac{1}{2}", "12", ""},
        {"{\\scriptstyle x}+y", "x+y", ""},
        {"\\overset{a}{x}+\\underset{b}{y}", "ax+yb", ""},
        {"B\\xrightarrow[f]{g}A", "gB\xE2\x88\x92\xE2\x86\x92" "Af", ""},
        {"Q:\\B{\\C(f)\\T(17){\\B{\\C(')}}}", "f\xE2\x80\x99", ""},
        {"Q:\\B{\\T(46){\\B{\\C(xy)}\\V(17)}\\T(45){\\B{\\C(ab)}\\V(18)}}", "xyab", ""},
        // The circumflex and the tilde as characters (the text font's circumflex, TeX's tilde sign), the pound
        // sign in text, a double acute over a letter, a binomial (the extension font's parentheses, 0x10 and
        // 0x11), bold Greek and signs.
        {"<math><mi>a</mi><mo>^</mo><mi>b</mi><mo>~</mo><mi>c</mi></math>", "a\xCB\x86" "b\xE2\x88\xBC" "c", ""},
        {"\\text{\xC2\xA3" "5}+x", "\xC2\xA3" "5+x", ""},
        {"<math><mover accent=\"true\"><mi>H</mi><mo>&#x2DD;</mo></mover></math>", "H\xCC\x8B", ""},
        {"\\binom{n}{k}+x_{\\boldsymbol\\beta}+\\boldsymbol{\\nabla}f", "\x10nk\x11+x\xCE\xB2+\xE2\x88\x87" "f", ""},
        // A pasted phantom prints nothing of what it holds: letters, a script's content, structures and their signs.
        {"\\phantom{ab}+c", "+c", ""},
        {"\\phantom{x}^2+y^{\\phantom{2}}", "2+y", ""},
        {"\\phantom{\\sqrt{x}\\left(a\\right)\\vec{F}\\int_0^1 x\\,dx\\overbrace{xy}\\frac{1}{2}}+c", "+c", ""},
    };
    const auto sorted = [](const std::string& text) {
        std::string out;
        for (const char c : text) {
            if (c != ' ' && c != '\n' && c != '\r' && c != '\f' && c != '\t') {
                out += c;
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Source);
        const std::string first = WindowDocumentOf(c.Source);
        const std::string tex = DialectOf(first);
        SCOPED_TRACE(tex);
        const std::string name = "eq" + std::to_string(n++);
        // The copy's line ends as a file keeps them (a comment ends at its line's end).
        std::string lines = tex;
        std::replace(lines.begin(), lines.end(), '\r', '\n');
        const std::string file = scratch.Write(name + ".tex", "\\nopagenumbers\n" + lines + "\n\\bye\n");
        const testtools::ToolResult run =
            scratch.Run({"pdftex", "-interaction=nonstopmode", "-output-directory=" + scratch.Path().string(), file});
        // Every error TeX reports must be a word of the dialect's own that it does not know.
        std::ifstream logFile(scratch.Path() / (name + ".log"));
        std::set<std::string> unknown;
        std::string other;
        std::string pending;
        for (std::string line; std::getline(logFile, line);) {
            if (line.starts_with("! ")) {
                pending = line;
            } else if (!pending.empty() && line.starts_with("l.")) {
                const size_t slash = line.rfind('\\');
                if (pending == "! Undefined control sequence." && slash != std::string::npos) {
                    unknown.insert(line.substr(slash));
                } else {
                    other += pending + " " + line + "\n";
                }
                pending.clear();
            }
        }
        EXPECT_EQ(other, "");
        std::string unknownWords;
        for (const std::string& word : unknown) {
            unknownWords += (unknownWords.empty() ? "" : " ") + word;
        }
        EXPECT_EQ(unknownWords, c.Unknown);
        const testtools::ToolResult text = scratch.Run({"pdftotext", (scratch.Path() / (name + ".pdf")).string(), "-"});
        ASSERT_EQ(text.Exit, 0) << run.Output << text.Output;
        EXPECT_EQ(sorted(text.Output), sorted(c.Printed)) << text.Output;
    }
}

// A pasted phantom keeps its room in what plain TeX prints: the "+c" after it stands where it stands after the
// letters shown (the display is centred, so the right edge of the equation's ink tells), and the page shows
// nothing else. Skipped where pdftex or pdftotext is missing.
TEST(PastedTexDialect, APhantomKeepsItsRoomInPlainTex) {
    testtools::ScratchFolder scratch("qx_plain_tex_room_");
    for (const char* tool : {"pdftex", "pdftotext"}) {
        if (!testtools::RunTool({tool, "-v"}, (scratch.Path() / "probe.out").string()).Started) {
            QX_SKIP_WITHOUT_TOOL(tool << " is not installed");
        }
    }
    std::string shown;
    std::string hidden;
    const double withLetters = texpaste::PlainTexRightEdge(scratch, Pasted("ab+c"), "shown", shown);
    const double withPhantom = texpaste::PlainTexRightEdge(scratch, Pasted("\\phantom{ab}+c"), "hidden", hidden);
    EXPECT_EQ(shown, "ab+c");
    EXPECT_EQ(hidden, "+c");
    EXPECT_GT(withLetters, 0.0);
    EXPECT_NEAR(withPhantom, withLetters, 0.5);
}

// The phantom's white goes into the document as the LaTeX paste puts it there, whichever reader reads the text
// back: into an empty table, onto the same colour where the table holds it, as a new colour where a colour of its
// name is another.
TEST(PastedTexDialect, APhantomPastedBackGivesTheDocumentTheLatexPasteGives) {
    const std::string latex = "\\phantom{ab}+c\\begin{matrix}a&\\phantom{b}\\end{matrix}";
    const std::string tex = DialectOf(Pasted(latex));
    ASSERT_EQ(WithoutLineEnds(tex), "$$\\phantom{ab}+c\\matrix{a&\\phantom{b}\\cr}$$");
    ASSERT_TRUE(tex_is_dialect_text(tex));
    const std::string empty = QxfWithContent("\\B{}");
    const std::string normal = "\\CLR(0,Normal Text,1,0,0,0,0,0,1.0,0)";
    const struct {
        const char* Label;
        std::string Start;  // the document pasted into
    } starts[] = {
        {"no colour", empty},
        {"another colour of the name", QxfReplace(empty, normal, normal + "\r\\CLR(128,Color 128,1,1,65535,0,0,0,1.0,1)")},
        {"the white already",
         QxfReplace(empty, normal, normal + "\r\\CLR(130,Color 128,1,1,65535,65535,65535,0,1.0,1)")},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.Label);
        const auto pasteInto = [&](const std::string& text) {
            return testtools::window_detail::InWindow(start.Start, [&](ceqn_editor& engine) {
                       MemoryClipboardData clip;
                       const ScopedClipboardReader clipScope(clip);
                       clip.Set(kMimeText, text);
                       const PasteChannelScope channel;
                       EXPECT_TRUE(engine.Paste()) << text;
                   }).Saved;
        };
        const std::string fromLatex = pasteInto(latex);
        EXPECT_NE(fromLatex.find("\\C[,,,,,,,,"), std::string::npos);
        EXPECT_EQ(pasteInto(tex), fromLatex);
    }
}

}  // namespace
}  // namespace QX_TEST_FILE

