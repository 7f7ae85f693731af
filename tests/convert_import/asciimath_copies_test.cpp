// Formulas pasted into the window and copied as AsciiMath: each construct the window shows is written in the form
// MathJax's AsciiMath input reads as the same tokens and structure as the program's MathML of it, and the copy
// warns only where its text leaves something out, saying what it wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/export/ml_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert_export/qxf_fixture.h"
#include "convert_import/latex_fixture.h"
#include "convert_import/mathjax_fixture.h"
#include "support/run_tool.h"
#include "support/sign_columns.h"
#include "support/window_paste.h"

namespace QX_TEST_FILE {
namespace {

struct CopyCase {
    const char* Pasted;     // LaTeX (or MathML), pasted as a user pastes it
    const char* AsciiMath;  // the AsciiMath copy
    const char* Warnings;   // the warnings the copy shows
};

const CopyCase kCopies[] = {
    // The binomial is the column of its two parts in its parentheses.
    {"\\binom{n}{k}", "({:( n ),( k ):})", ""},
    // AsciiMath's "*" is the dot: the asterisk is "**".
    {"a^{*}", " a ^(**)", ""},
    // Letters that would read as a name stand apart: "in" is the element sign, "xx" the cross.
    {"e^{inx}", " e ^( i n x )", ""},
    {"C_{xx}", " C _( x x )", ""},
    // A function name AsciiMath lacks is a quoted word ("sup" is the superset sign); the ones it has stand bare.
    {"\\sup_i a_i+\\operatorname{Im} z+\\arg w+\\sin x", " \"sup\" _( i ) a _( i ) + \"Im\" z + \"arg\" w + sin x ",
     ""},
    // Bold is AsciiMath's bold of the letters and digits (of quoted text MathJax reads one text, not the letters);
    // it has no bold italic, which the warning says ("bbb" would be double-struck).
    {"\\mathbf{v}+\\boldsymbol{b}", " bb(v) + bb(b) ",
     "For better output : bold italic b is written bold\n"},
    {"\\bf AaBb12", " bb(AaBb) bb(12) ", ""},
    // The scripts take the whole base: an empty group draws nothing, AsciiMath's braces would be drawn.
    {"{x_{i+1}}^2+1", "{: x _( i + 1):}^2 + 1", ""},
    {"\\frac{a}{b}^2+\\sqrt[3]{8}", "{:( a )/( b ):}^2 + root(3)(8)", ""},
    {"\\alpha{}_pF_q", " alpha {::}_( p ) F _( q )", ""},
    // Texts over and under an arrow, braces, brackets and arcs over and under their base.
    {"B\\xrightarrow[f]{g}A", " B underset( f )(overset( g )(rarr)) A ", ""},
    {"\\overbracket{a+b}+\\overparen{AB}", "overset(\xE2\x8E\xB4)( a + b ) + overarc( AB )", ""},
    {"\\overbrace{a+b}^{n}+\\underbrace{c}_{m}", "overset( n )(obrace( a + b )) + underset( m )(ubrace( c ))", ""},
    // A bar over and a line under an operator name (MathJax reads each as the name with its mark over or under it).
    {"\\varlimsup_n a+\\varliminf_n b", "{:bar( lim ):}_( n ) a + {:ul( lim ):}_( n ) b ", ""},
    // Scripts over and under a base are written in full: no warning.
    {"\\underset{x}{\\lim} a+\\overset{!}{=}", "underset( x )( lim ) a + overset(!)( = )", ""},
    // A cell that holds a comma, or ends in one, stands in AsciiMath's invisible group: the rows stay rows.
    {"f(x) = \\begin{cases} x, & x\\ge 0,\\\\ -x & \\text{otherwise} \\end{cases}",
     " f ( x ) = {{:({: x ,:},{: x ge 0,:}),( - x , \"otherwise\" ):}:}", ""},
    {"\\begin{array}{cc} \\text{if } a, & b \\\\ c & d, \\end{array}", "{:({: \"if \" a ,:}, b ),( c ,{: d ,:}):}", ""},
    {"f(x) = \\begin{cases} x^2+1, & x\\ge 0,\\\\ -x & \\text{otherwise} \\end{cases}",
     " f ( x ) = {{:({: x ^2 + 1,:},{: x ge 0,:}),( - x , \"otherwise\" ):}:}", ""},
    // A comma in brackets within a row is the cell's own.
    {"\\begin{aligned}[A,B]&=AB-BA\\\\ x&=y\\end{aligned}", "{:([ A , B ], = AB - BA ),( x , = y ):}", ""},
    // After a function word AsciiMath takes one expression as its argument: what it would read otherwise
    // stands in the invisible brackets, the argument or the word.
    {"\\ln x_1 + \\sin\\frac12 x", " ln {: x _1:} + sin {:1/2:} x ", ""},
    {"\\log_{5/6}\\frac{2}{25}", " log _(5//6){:2/(25):}", ""},
    {"2\\sin(\\pi/4)^3", "2{: sin :}( pi //4)^3", ""},
    {"\\sin(x)+y", " sin ( x ) + y ", ""},
    // A bold Greek letter is bold in a script too (the bold symbol's β is bold italic, which the warning says).
    {"x_{\\boldsymbol\\beta}", " x _( bb(beta) )", "For better output : bold italic beta is written bold\n"},
    {"x_{\\mathbf\\beta}", " x _( bb(beta) )", ""},
    // A list of pairs is no table: AsciiMath would read "[(1,0),(0,1)]" as one.
    {"x\\in[(1,0),(0,1)]", " x in [(1,0),(0,1){::}]", ""},
    // Lines of the equation are the rows of one table: one after the other they would read as one line.
    {"\\begin{gathered}x=1\\\\y=2\\end{gathered}", "{:( x = 1),( y = 2):}", ""},
    // Characters AsciiMath has no name for are themselves (UTF-8); the names it has read as the same character.
    {"a \\lneq b \\leqslant c", " a \xE2\xAA\x87 b \xE2\xA9\xBD c ", ""},
    {"\\epsilon + \\varepsilon + \\varphi + \\Alpha", " \xCF\xB5 + epsilon + varphi + \xCE\x91 ", ""},
    {"\\iint_D f\\,dA", "\xE2\x88\xAC_( D ) f dA ", ""},
    // Accents AsciiMath has no word for stand over their base.
    {"\\tilde{x} + \\check{y}", "tilde( x ) + overset(\xCB\x87)( y )", ""},
    // Signs that read as themselves are written as they stand.
    {"a<b,\\ c>d", " a < b ,\\ c > d ", ""},
    // Two signs that would read as one AsciiMath name stand apart ("!=" is the not-equal sign).
    {"n!=\\frac12", " n ! = 1/2", ""},
    // Text is one quoted text, its hyphen kept.
    {"\\text{non-residue}", " \"non-residue\" ", ""},
    // A function word takes the fraction after it whole, after the limits of a sum too; "g" before a parenthesis
    // is AsciiMath's function word.
    {"\\sum_a \\sin \\frac{a\\pi}{g}", "sum_( a ) sin {:( a pi )/( g ):}", ""},
    {"g \\frac tv", " g {:( t )/( v ):}", ""},
    // Rows that hold a group closed by a bar, quoted text with a bracket, or bracketed tuples stay rows.
    {"\\begin{aligned} a &= \\left.x\\right|_0 \\\\ &= c \\end{aligned}", "{:( a , = {:{: x :| :}_0),(, = c ):}", ""},
    {"\\begin{array}{cc} \\text{a (b} & c \\\\ d & e \\end{array}", "{:( \"a (b\" , c ),( d , e ):}", ""},
    {"\\begin{aligned} &(s_1,0.77,+),(s_2,0.62,-),\\\\ &(s_5,0.47,-) \\end{aligned}",
     "{:({:( s _1,0.77, + ),( s _2,0.62, - ),:}),({:( s _5,0.47, - ){::}:}):}", ""},
    // A row of tuples stays a row of tuples in a cell too, and so do tuples in braces: AsciiMath would read each
    // as a table.
    {"\\begin{aligned} &(s_1,0.77,+),(s_2,0.62,-),\\\\ &(s_5,0.47,-),(s_6,0.33,-) \\end{aligned}",
     "{:({:( s _1,0.77, + ),( s _2,0.62, - ),:}),({:( s _5,0.47, - ),( s _6,0.33, - ){::}:}):}", ""},
    {"{(a,b),(c,d)}^2", "{( a , b ),( c , d ){::}}^2", ""},
    // The ellipsis is AsciiMath's "ldots"; a quote character in maths is the text command's quote, the maths after
    // it maths.
    {"u_1,u_2,\\ldots,u_N", " u _1, u _2, ldots , u _( N )", ""},
    {"\"VA = \\sum_{i}VA(F_{i})\"", " text(\") VA = sum_( i ) V A ( F _( i ) ) text(\") ", ""},
    // A word of text stays one quoted text with its apostrophe, its quotation marks and its letters of other
    // scripts.
    {"\\text{don't}+x", " \"don\xE2\x80\x99t\" + x ", ""},
    {"\\text{``quoted''}", " \"\xE2\x80\x9Cquoted\xE2\x80\x9D\" ", ""},
    {"\\text{ (\xC4\x91i\xE1\xBB\x81u ph\xE1\xBA\xA3i).}", " \" (\xC4\x91i\xE1\xBB\x81u ph\xE1\xBA\xA3i).\" ", ""},
    // Text holding the quote and the three closing brackets: the text command's pieces, each in a form that holds
    // it whole, which AsciiMath reads one after the other as the one text.
    {"\\text{a\"b)c]d\\}e}", " text{a\"b)c]d}\"}e\" ", ""},
    // The grave accent is its spacing mark over the base: a back quote would open or close the formula.
    {"\\grave{a}\\grave{b}", "overset(\xCB\x8B)( a )overset(\xCB\x8B)( b )", ""},
    {"x+\\grave{a}+y", " x + overset(\xCB\x8B)( a ) + y ", ""},
    // A sum's body that is a fraction: its numerator in parentheses before the fraction sign.
    {"\\sum_{n=0}^{\\infty}\\frac{x^n}{n!}", "sum_( n = 0)^( oo )( x ^( n ))/( n !)", ""},
    // Vertical arrows around a content (the window's fences draw none: they are the signs at the fence's places).
    {"<math><mfenced open=\"\xE2\x86\x91\" close=\"\xE2\x86\x91\"><mi>x</mi></mfenced></math>", " uarr x uarr ",
     ""},
    {"<math><mfenced open=\"\xE2\x86\x93\" close=\"\xE2\x86\x95\"><mrow><mi>x</mi><mo>+</mo><mi>y</mi></mrow></mfenced></math>",
     " darr x + y \xE2\x86\x95 ", ""},
    {"<math><mfenced open=\"\xE2\x86\x95\" close=\"\"><mi>x</mi></mfenced></math>", " \xE2\x86\x95 x ", ""},
    // A bar beside an angle bracket is AsciiMath's bar bracket; a double bar beside one stands in the invisible
    // group, which the bracket opens or closes (a closing bracket would close the group before its ":}").
    {"\\Ket{\\psi}+\\Bra{\\phi}", "|: psi rangle + langle phi :|", ""},
    {"\\left\\| x \\right\\rangle+\\left\\langle y \\right\\|", "{:\xE2\x80\x96 x rangle + langle y \xE2\x80\x96:}", ""},
    // A bar with a script stands in the invisible group: alone, a later bar would close the group it opens.
    {"f(t)|_{t=0}=g(t)|_{t=0}", "{: f :}( t ){: | :}_( t = 0) = {: g :}( t ){: | :}_( t = 0)", ""},
    // A character beyond the first 65,536 is no bare AsciiMath (MathJax reads it as two broken halves): quoted,
    // which MathJax reads whole, a letter of the mathematical alphabets as that letter.
    {"\\Bbbk+x", " \"\xF0\x9D\x95\x9C\" + x ", ""},
    // So is a sign with a mark after it, which MathJax reads bare as two signs.
    {"a\\nleqslant b", " a \"\xE2\xA9\xBD\xCC\xB8\" b ", ""},
    // A full stop that follows no digit is the window's sign, apart from the digit after it: AsciiMath reads ".2"
    // as one number.
    {"1.3 \\times .2+x_{.5}", "1.3 xx . 2 + x _(. 5)", ""},
    // A run in a face of letters: the face's word before each letter and digit; the signs in it have no face in
    // AsciiMath and are their own texts (after the word, "//" would be a typewriter "/" and a fraction sign).
    {"\\mathtt{a/b:c}+\\mathbb{N}_0", " tta // ttb : ttc + {: bbbN :}_0", ""},
    // Signs by AsciiMath's own names: the double-line models sign, the diamond operator, the white square.
    {"<math><mi>a</mi><mo>&#x22A8;</mo><mi>b</mi><mo>&#x22C4;</mo><mi>c</mi><mo>&#x25A1;</mo><mi>d</mi></math>",
     " a |== b diamond c square d ", ""},
    // The script signs as characters stand alone in the invisible group (bare they would take a base or an
    // argument); an empty argument is written, or what follows would read as it.
    {"`underset(_)(A)+(_)`", "underset({:_:})( A ) + ({:_:})", ""},
    {"`x_^2`", " x _({:^:})2", ""},
    {"`x_`", " x _()", ""},
    {"`hat()+1`", "hat() + 1", ""},
    // A backslash character by AsciiMath's name of it: "\\" pasted back is LaTeX's line break.
    {"a\\verb|\\|b", " a backslash b ", ""},
};

std::string AsciiMathCopy(const std::string& qxf, std::string& warnings) {
    MlAsciiMathOptions options;
    options.CompactFormat = 1;  // the window writes compact settings, as the option says by default
    std::string text;
    EXPECT_TRUE(MlConvertQxfToAsciiMath(qxf, text, options)) << CMlError::Instance().GetDetail();
    warnings = CMlWarning::GetInstance().GetText();
    MlResetConversionContext();
    return text;
}

// The document the window holds after the paste.
std::string Pasted(const std::string& text) {
    const testtools::WindowDocument window = testtools::PasteInWindow(text);
    MlResetConversionContext();
    return window.Saved;
}

// Each text pasted and copied gives its AsciiMath and its warnings.
void ExpectCopies(std::span<const CopyCase> cases) {
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.Pasted);
        std::string warnings;
        EXPECT_EQ(AsciiMathCopy(Pasted(c.Pasted), warnings), c.AsciiMath);
        EXPECT_EQ(warnings, c.Warnings);
    }
}

TEST(AsciiMathCopies, EveryConstructIsWrittenAsAsciiMathReadsIt) { ExpectCopies(kCopies); }

// Where AsciiMath has no form for a construct, the copy writes what the window shows in the form nearest to it
// and says what it left out; where the look is kept, it says nothing.
TEST(AsciiMathCopies, NearestFormsSayWhatTheyLeaveOut) {
    const CopyCase cases[] = {
        // AsciiMath reads a table of one cell as the cell in parentheses: the cell alone.
        {"\\begin{matrix} a \\end{matrix}+\\begin{pmatrix} b \\end{pmatrix}", "{: a :} + ({: b :})", ""},
        // No frame: the content, and the warning.
        // Tuples that are the one cell stay tuples.
        {"\\begin{pmatrix} (1,2) \\end{pmatrix}", "({:(1,2){::}:})", ""},
        {"\\boxed{a+b}", " a + b ",
         "For better output : Frame box is written without the frame\n"},
        // A long division keeps its divisor, its dividend and its quotient: the parenthesis before the dividend
        // (quoted text, which closes no group), the dividend under its bar, the quotient over it.
        {"12 \\longdiv{24}", "12\")\"bar(24)",
         "For better output : long division is written with a parenthesis and a bar over the dividend\n"},
        {"(x+1 \\longdiv{x^2-1})^2", "( x + 1\")\"bar( x ^2 - 1))^2",
         "For better output : long division is written with a parenthesis and a bar over the dividend\n"},
    };
    ExpectCopies(cases);
}

// The long divisions the window has, each in its nearest AsciiMath with the warning: the window's paste of the copy
// holds every character in its order (the divisor, the parenthesis as text, the dividend under its bar, a line over
// the whole dividend as AsciiMath's bar is, or over its line, the quotient over or under it), whose copy pastes back
// as the same, and MathJax reads the copy as that paste.
TEST(AsciiMathCopies, LongDivisionsKeepEveryCharacter) {
    const struct {
        const char* Content;
        const char* AsciiMath;
        const char* Warning;
        const char* PastedBack;  // the content of the copy pasted
    } cases[] = {
        {"\\B{\\C(7)\\T(13){\\B{\\C(84)}\\V(32)}}", "7\")\"bar(84)",
         "long division is written with a parenthesis and a bar over the dividend",
         "\\B{\\C(7)\\C[,,,7,,,,,,](\\))\\T(46){\\B{\\C(84)}\\V(23)}}"},
        {"\\B{\\C(7)\\T(14){\\B{\\C(84)}\\B{\\C(12)}\\V(32)}}", "7\")\"overset(12)(bar(84))",
         "long division is written with a parenthesis and a bar over the dividend",
         "\\B{\\C(7)\\C[,,,7,,,,,,](\\))\\T(23){\\B{\\T(46){\\B{\\C(84)}\\V(23)}}\\B{\\C(12)}}}"},
        {"\\B{\\C(7)\\T(54){\\B{\\C(84)}\\V(35)}}", "7\")\"ul(84)",
         "long division is written with a parenthesis and a line under the dividend",
         "\\B{\\C(7)\\C[,,,7,,,,,,](\\))\\T(45){\\B{\\C(84)}\\V(23)}}"},
        {"\\B{\\C(7)\\T(55){\\B{\\C(12)}\\B{\\C(84)}\\V(35)}}", "7\")\"underset(12)(ul(84))",
         "long division is written with a parenthesis and a line under the dividend",
         "\\B{\\C(7)\\C[,,,7,,,,,,](\\))\\T(22){\\B{\\T(45){\\B{\\C(84)}\\V(23)}}\\B{\\C(12)}}}"},
    };
    testtools::ScratchFolder scratch("qx_asciimath_divisions_");
    std::vector<std::string> pairs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Content);
        const std::string saved = testtools::OpenInWindow(QxfWithContent(c.Content)).Saved;
        std::string warnings;
        const std::string copy = AsciiMathCopy(saved, warnings);
        EXPECT_EQ(copy, c.AsciiMath);
        EXPECT_EQ(warnings, "For better output : " + std::string(c.Warning) + "\n");
        const std::string back = Pasted(copy);
        EXPECT_EQ(LatexContentTrimmed(back), c.PastedBack);
        std::string again;
        EXPECT_EQ(LatexContentTrimmed(Pasted(AsciiMathCopy(back, again))), c.PastedBack);
        const std::string n = std::to_string(pairs.size());
        pairs.push_back(scratch.Write("division" + n + ".txt", copy));
        pairs.push_back(scratch.Write("division" + n + ".xml", testtools::WindowMathML(back)));
    }
    // A division the window centres on the line has the same nearest form, on the baseline (AsciiMath places nothing
    // by the line), and a second note says so.
    for (const auto& [centred, onTheBaseline] :
         {std::pair{"\\B{\\C(7)\\T(14,1){\\B{\\C(84)}\\B{\\C(12)}\\V(32)}}", cases[1].AsciiMath},
          std::pair{"\\B{\\C(7)\\T(55,1){\\B{\\C(12)}\\B{\\C(84)}\\V(35)}}", cases[3].AsciiMath}}) {
        SCOPED_TRACE(centred);
        const std::string saved = testtools::OpenInWindow(QxfWithContent(centred)).Saved;
        ASSERT_NE(saved.find(",1){"), std::string::npos) << saved;
        std::string warnings;
        EXPECT_EQ(AsciiMathCopy(saved, warnings), onTheBaseline);
        EXPECT_NE(warnings.find("For better output : long division centred on the line is written on the baseline\n"),
                  std::string::npos)
            << warnings;
    }
    std::string why;
    const std::filesystem::path modules = MathJaxModules(scratch, why);
    if (modules.empty()) {
        QX_SKIP_WITHOUT_TOOL(why);
    }
    std::vector<std::string> args = {"node", std::string(QX_TEST_DATA_DIR) + "/convert_import/mathjax_asciimath.js",
                                     modules.string()};
    args.insert(args.end(), pairs.begin(), pairs.end());
    const testtools::ToolResult run = scratch.Run(args);
    ASSERT_EQ(run.Exit, 0) << run.Output;
    EXPECT_EQ(run.Output, "same\nsame\nsame\nsame\n");
}

// Runs the comparison of mathjax_asciimath.js on one pair of files a case of the table: the reading `first`
// writes (a file of AsciiMath, or of MathML ending in .xml) against the program's MathML export of the document
// copied; every pair reads the same.
template <typename First>
void ExpectEachReadsAsTheMathMLExport(const char* name, First first) {
    testtools::ScratchFolder scratch(name);
    std::string why;
    const std::filesystem::path modules = MathJaxModules(scratch, why);
    if (modules.empty()) {
        QX_SKIP_WITHOUT_TOOL(why);
    }
    std::vector<std::string> args = {"node", std::string(QX_TEST_DATA_DIR) + "/convert_import/mathjax_asciimath.js",
                                     modules.string()};
    int n = 0;
    for (const CopyCase& c : kCopies) {
        const std::string qxf = Pasted(c.Pasted);
        std::string reading;
        if (!first(c, qxf, scratch, n, reading)) {
            continue;
        }
        args.push_back(reading);
        args.push_back(scratch.Write("copy" + std::to_string(n) + ".xml", testtools::WindowMathML(qxf)));
        ++n;
    }
    const testtools::ToolResult run = scratch.Run(args);
    ASSERT_EQ(run.Exit, 0) << run.Output;
    std::string expected;
    for (int i = 0; i < n; ++i) {
        expected += "same\n";
    }
    EXPECT_EQ(run.Output, expected);
}

// MathJax's AsciiMath input reads every copy of the table as the program's MathML export of the same document:
// the same tokens in the same layout.
TEST(AsciiMathCopies, MathJaxReadsEachCopyAsTheMathMLExport) {
    ExpectEachReadsAsTheMathMLExport("qx_asciimath_copies_", [](const CopyCase&, const std::string& qxf,
                                                                 testtools::ScratchFolder& scratch, int n,
                                                                 std::string& reading) {
        std::string warnings;
        reading = scratch.Write("copy" + std::to_string(n) + ".txt", AsciiMathCopy(qxf, warnings));
        return true;
    });
}

// The window's paste of each copy of the table reads as the MathML export of the document copied: the same
// tokens in the same layout, compared as MathJax's reading is.
TEST(AsciiMathCopies, OurPasteReadsEachCopyAsTheMathMLExport) {
    ExpectEachReadsAsTheMathMLExport("qx_asciimath_pastes_", [](const CopyCase& c, const std::string& qxf,
                                                                 testtools::ScratchFolder& scratch, int n,
                                                                 std::string& reading) {
        std::string warnings;
        const std::string copy = AsciiMathCopy(qxf, warnings);
        reading = scratch.Write("paste" + std::to_string(n) + ".xml", testtools::WindowMathML(Pasted(copy)));
        return true;
    });
}

// The signs "<" and ">" of an AsciiMath copy paste back as the characters the LaTeX paste and the keyboard give
// (they came back as the palette's symbols), after text too, where only the AsciiMath reader reads the copy.
TEST(AsciiMathCopies, LessAndGreaterPasteBackAsTheyWerePasted) {
    for (const char* latex : {"$x = 1 \\text{ if } y > 0$", "$\\text{so} a<b$", "$a > b$"}) {
        SCOPED_TRACE(latex);
        const std::string saved = Pasted(latex);
        std::string warnings;
        const std::string copy = AsciiMathCopy(saved, warnings);
        EXPECT_EQ(Pasted(copy), saved) << copy;
    }
}

// The copy pastes back as the window held it: the ellipsis as the ellipsis, text with a quote as that text. A
// quote character in maths comes back as a quote of text, AsciiMath's only form of it, and the maths after it stays
// maths (the quote opens no quoted text).
TEST(AsciiMathCopies, CopiesPasteBackAsTheWindowHeldThem) {
    const struct {
        const char* Latex;
        const char* Content;  // of the pasted copy; null: the content the paste of the LaTeX holds
    } cases[] = {
        {"u_1,u_2,\\ldots,u_N", nullptr},
        {"a\\text{ is \"b\"}", nullptr},
        {"\"VA = \\sum_{i}VA(F_{i})\"",
         "\\B{\\C[,,,7,,,,,,](\")\\C(VA)\\S(187)\\T(36,0){\\B{\\C(V)}\\B{\\C(i)}\\L(450,1)}\\C(A)\\T(0,3){\\B{\\C(F)"
         "\\T(16){\\B{\\C(i)}}}\\V(3)\\V(4)}\\C[,,,7,,,,,,](\")}"},
        {"\\text{a\"b)c]d\\}e} + \\text{(\"x\")}", nullptr},
        {"\"c\" + \\text{\"d\"}",
         "\\B{\\C[,,,7,,,,,,](\")\\C(c)\\C[,,,7,,,,,,](\")\\S(378)\\C[,,,7,,,,,,](\"d\")}"},
        // Accents AsciiMath has no word for come back as the accents, the grave accent too.
        {"\\grave{a}\\grave{b}", nullptr},
        {"x+\\grave{a}+y", nullptr},
        {"\\check{y}+\\acute{e}+\\breve{u}", nullptr},
        // A sum whose body is a fraction comes back with that body.
        {"\\sum_{n=0}^{\\infty}\\frac{x^n}{n!}", nullptr},
        {"\\int_0^1\\frac{1}{1+x^2}dx", nullptr},
        // A bar beside an angle bracket.
        {"\\left| x \\right\\rangle + \\left\\langle y \\right|", nullptr},
        // Quoted signs and letters that AsciiMath has no bare form of come back as those signs and letters.
        {"\\Bbbk+x \\nleqslant y", nullptr},
        // Bold letters and digits come back bold; a full stop before a digit as the sign it was.
        {"\\bf AaBb12", nullptr},
        {"1.3 \\times .2", nullptr},
        // Scripts on an empty group come back before what follows them, as scripts before its base.
        {"a{}_p+b", nullptr},
        {"{}_p^qF_r", nullptr},
        {"x_i {}^{14}C", nullptr},
        {"a{}_p{}^q", nullptr},
        {"\\sum {}_p F", nullptr},
        // The script signs as characters, and accents and scripts over nothing.
        {"`underset(_)(A)+(_)+x_^2`", nullptr},
        {"`hat+x_`", nullptr},
        {"`hat()+1`", nullptr},
        {"`x+sqrt`", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Latex);
        const std::string saved = Pasted(c.Latex);
        std::string warnings;
        const std::string copy = AsciiMathCopy(saved, warnings);
        const std::string pasted = Pasted(copy);
        EXPECT_EQ(LatexContentTrimmed(pasted), c.Content != nullptr ? std::string(c.Content) : LatexContentTrimmed(saved))
            << copy;
    }
}

// A run of full stops the window holds in one piece (as typed) copies as stops apart, never three together, which
// AsciiMath reads as the ellipsis (MathJax reads each copy as the number or letter and seven stops): the copy
// pastes back as the same stops.
TEST(AsciiMathCopies, RunsOfFullStopsComeBackAsStops) {
    const struct {
        const char* Content;
        const char* AsciiMath;
    } cases[] = {
        {"\\B{\\C(s.......)}", " s . . . . . . ."},
        {"\\B{\\C(2.......)}", "2. . . . . . ."},
        {"\\B{\\C(s)\\T(17){\\B{\\C(1.......)}}}", " s ^(1. . . . . . .)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Content);
        const std::string saved = testtools::OpenInWindow(QxfWithContent(c.Content)).Saved;
        std::string warnings;
        const std::string copy = AsciiMathCopy(saved, warnings);
        EXPECT_EQ(copy, c.AsciiMath);
        EXPECT_EQ(LatexContentTrimmed(Pasted(copy)), LatexContentTrimmed(saved)) << copy;
    }
}


// A fence of vertical arrows (a document's: pasted text gives the arrows as signs) is copied with its arrows around
// the content in AsciiMath's invisible group, which pastes back as the LaTeX paste of the same "\\left" and
// "\\right" gives: the arrows at the fence's places, spaced as opening and closing delimiters.
TEST(AsciiMathCopies, AFenceOfArrowsKeepsItsArrows) {
    const struct {
        const char* Content;
        const char* AsciiMath;
        const char* Latex;
    } cases[] = {
        {"\\B{\\T(0,3){\\B{\\C(x)}\\V(26)\\V(26)}}", "{:uarr x uarr:}", "\\left\\uparrow x\\right\\uparrow"},
        {"\\B{\\T(0,3){\\B{\\C(x)\\S(378)\\C(y)}\\V(27)\\V(28)}}", "{:darr x + y \xE2\x86\x95:}",
         "\\left\\downarrow x+y\\right\\updownarrow"},
        {"\\B{\\T(1,3){\\B{\\C(x)}\\V(28)}}", "{:\xE2\x86\x95 x :}", "\\left\\updownarrow x\\right."},
        {"\\B{\\T(2,3){\\B{\\C(x)}\\V(27)}\\S(187)\\C(1)}", nullptr, "\\left. x\\right\\downarrow=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Content);
        const std::string saved = testtools::OpenInWindow(QxfWithContent(c.Content)).Saved;
        MlResetConversionContext();
        std::string warnings;
        const std::string copy = AsciiMathCopy(saved, warnings);
        if (c.AsciiMath != nullptr) {
            EXPECT_EQ(copy, c.AsciiMath);
        }
        EXPECT_EQ(warnings, "");
        EXPECT_EQ(LatexContentTrimmed(Pasted(copy)), LatexContentTrimmed(Pasted(std::string("$") + c.Latex + "$")))
            << copy;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
