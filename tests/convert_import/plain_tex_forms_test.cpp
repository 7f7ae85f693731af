// Structures and signs plain TeX has no word for, in the window's "Plain TeX" copy: strokes through a content,
// brackets, parens and arrows over and under it, three dots over a letter, function names plain TeX lacks, the
// dialect's spaces, a degree sign set as a superscript, and signs whose nearest form in plain TeX is the sign in
// another look or its name. Each copy is set by pdftex (plain format) with nothing missing from the page and no
// error, and pasted back through the window gives the same document.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "convert/tree/ml_context.h"
#include "convert_export/qxf_fixture.h"
#include "convert_import/latex_copies_fixture.h"
#include "convert_import/latex_fixture.h"
#include "convert_import/tex_dialect_fixture.h"
#include "platform/text_routines.h"
#include "support/run_tool.h"
#include "support/window_paste.h"
#include "texdialect/tex_reader.h"
#include "texdialect/tex_writer.h"

namespace QX_TEST_FILE {
namespace {

std::string ContentOf(const std::string& qxf) {
    return texpaste::ContentWithout(qxf, {"\\V[,,,,,,012,,,,]", "\\A[,,,,,,012,1,,]", "\\A[,,,,,,012,,,]"});
}

using texpaste::Pasted;
using texpaste::PdftexFaults;
using texpaste::WindowDocumentOf;

using texpaste::PlainTexCopyOf;

struct form_case {
    const char* Source;  // pasted as text (LaTeX or MathML), or "Q:" and a document's content
    const char* Holds;   // a part of the copy
    const char* Note;    // a note the copy makes, "" for none
};

const form_case kCases[] = {
    // Strokes through a content, from LaTeX's cancel words and MathML's strikes.
    {"\\cancel{x}+y", "\\cancel{x}", "For better output : a stroke through is written signs and rules laid over (\\cancel)"},
    {"\\bcancel{ab}+\\xcancel{c}", "\\bcancel{ab}+\\xcancel{c}", ""},
    {"<math><menclose notation=\"horizontalstrike\"><mi>a</mi></menclose><mo>+</mo>"
     "<menclose notation=\"verticalstrike\"><mi>b</mi></menclose></math>",
     "\\hstrike{a}+\\vstrike{b}", ""},
    {"<math><menclose notation=\"updiagonalstrike\"><mn>12</mn></menclose></math>", "\\cancel{12}", ""},
    // Digits in an alphabet keep it, as its letters do.
    {"\\mathcal{Ab12}", "%@alphabet \\mathcal 2\n", "For better output : \\mathcal{1} is written 1"},
    {"\\mathbb{R3}+\\mathsf{x4}+\\mathtt{y5}", "%@alphabet \\mathtt 5\n", ""},
    // A degree sign MathML sets as a superscript operator.
    {"<math><msup><mi>H</mi><mo>\xC2\xB0</mo></msup></math>", "H\\spdegree", ""},
    {"<math><mn>30</mn><msup><mi></mi><mo>\xC2\xB0</mo></msup></math>", "\\spdegree", ""},
    // Marks over and under a content that plain TeX has no word for.
    {"\\dddot{x}=v", "\\dddot", ""},
    {"\\overleftrightarrow{AB}+\\underleftrightarrow{CD}", "\\overleftrightarrow{AB}", ""},
    {"\\underleftarrow{a}+\\underrightarrow{b}", "\\underleftarrow{a}", ""},
    {"\\overbracket{ab}+\\underbracket{cd}", "\\overbracket{ab}",
     "For better output : the over bracket is written a bracket of rules (\\overbracket)"},
    {"\\overparen{ab}+\\underparen{cd}", "\\overparen{ab}",
     "For better output : the over paren is written an arc of the brace's ends (\\overparen)"},
    // Function names plain TeX lacks.
    {"Q:\\B{\\C(injlim)\\T(16){\\B{\\C(n)}}\\C(A)\\S(378)\\C(a)\\C(mod)\\C(b)\\S(378)\\C(cosec)\\C(x)}",
     "\\injlim\\nolimits_{n}", ""},
    {"Q:\\B{\\C(varinjlim)\\T(16){\\B{\\C(n)}}\\C(A)\\S(378)\\C(projlim)\\C(B)\\S(378)\\C(varlimsup)\\C(y)}",
     "\\varinjlim", ""},
    // The dialect's spaces of no width and of one point.
    {"Q:\\B{\\C(a)\\SP(0)\\C(b)\\SP(1)\\C(c)}", "a\\0b\\1c", ""},
    // Columns the window sets flush left (the cells of cases) or right: plain TeX's alignment with their template,
    // by a word defined in front that takes a letter a column.
    {"f(x)=\\begin{cases}1&x>0\\\\0&x\\le 0\\end{cases}", "\\alignedmatrix{ll}", ""},
    {"\\begin{array}{rc}10&a\\\\2&bc\\end{array}", "\\alignedmatrix{rc}", ""},
    {"\\begin{cases}a&b\\\\c&d\\end{cases}+\\left[\\begin{array}{lcr}x&y&z\\\\u&v&w\\end{array}\\right]",
     "\\alignedmatrix{lcr}", ""},
    // The dialect's fences, bars and roots of other sizings and ends, by TeX's own.
    {"Q:\\B{\\T(0,1){\\B{\\C(x)}\\V(3)\\V(4)}\\T(0,2){\\B{\\C(y)}\\V(5)\\V(6)}}", "\\bleft({x}\\bright)", ""},
    {"Q:\\B{\\T(5,1){\\B{\\C(a)}\\B{\\C(b)}\\V(22)}\\T(5,2){\\B{\\C(a)}\\B{\\C(b)}\\V(24)}}", "{{a}\\cparallel{b}}", ""},
    {"Q:\\B{\\T(11,1){\\B{\\C(x)}\\V(0)}\\T(12,1){\\B{\\C(x)}\\B{\\C(3)}\\V(0)}}", "\\csqrt{x}\\croot{3}\\of{x}",
     "For better output : the closed root is written TeX's root (\\sqrt)"},
    {"Q:\\B{\\T(0,0){\\B{\\C(x)}\\V(33)\\V(34)}\\T(1,0){\\B{\\C(y)}\\V(33)}}", "\\left%@sizing 0\n\\lbbracket{x}\\right\\rbbracket",
     "For better output : the white square bracket is written two brackets (\\lbbracket, \\rbbracket)"},
    // Fractions on a slash, long divisions with their quotients (over the bar, and under the bar of the sign
    // opening to the right), two bars over and under, a triangle over its content.
    {"Q:\\B{\\T(8){\\B{\\C(a)}\\B{\\C(b)}\\V(21)}\\T(9){\\B{\\C(c)}\\B{\\C(d)}\\V(21)}}", "{{a}\\diag{b}}",
     "For better output : the diagonal fraction is written a fraction on a slash (\\diag)"},
    {"Q:\\B{\\T(13){\\B{\\C(x)}\\V(32)}\\T(14){\\B{\\C(x)\\S(378)\\C(1)}\\B{\\C(q)}\\V(32)}}", "\\division{x+1}^{q}",
     "For better output : the long division is written a parenthesis and a bar (\\division)"},
    {"Q:\\B{\\T(54){\\B{\\C(x)}\\V(35)}\\T(55){\\B{\\C(q)}\\B{\\C(x)}\\V(35)}\\T(55){\\B{\\T(54){\\B{\\C(a)}\\V(35)}}"
     "\\B{\\C(b)}\\V(35)}}",
     "\\rdivision{q}_{x}", "For better output : the long division is written a parenthesis and a bar (\\rdivision)"},
    // The long divisions with their quotients the window centres on the line: the centred words.
    {"Q:\\B{\\C(12)\\T(14,1){\\B{\\C(24)}\\B{\\C(2)}\\V(32)}\\C(7)\\T(55,1){\\B{\\C(3)}\\B{\\C(21)}\\V(35)}}",
     "12\\cdivision{24}^{2}7\\crdivision{3}_{21}",
     "For better output : the long division is written a parenthesis and a bar (\\crdivision)"},
    // The angle division: its own word (a slash and the bar under the content), never the reversed long division.
    {"Q:\\B{\\C(12)\\T(60){\\B{\\C(24)}\\V(55)}\\T(60){\\B{\\C(n)\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}\\V(55)}}",
     "12\\angledivision{24}\\angledivision{n{{a}\\over{b}}}",
     "For better output : the angle division is written a slash and a bar (\\angledivision)"},
    {"Q:\\B{\\T(46){\\B{\\C(x)}\\V(25)}\\T(45){\\B{\\C(y)}\\V(25)}}", "\\overeq{x}\\undereq{y}", ""},
    {"Q:\\B{\\T(53){\\B{\\C(AB)}\\VS(525)}\\C(x)\\T(17){\\B{\\T(53){\\B{\\C(y)}\\VS(525)}}}}", "\\widetriangle{AB}",
     "For better output : the wide triangle is written a triangle over (\\widetriangle)"},
    // Accents plain TeX has no word for: a bar through a letter, a reversed prime before it, marks after it.
    {"Q:\\B{\\A(4,1){\\C(d)}\\S(378)\\A(0,16){\\C(x)}\\T(16){\\B{\\A(4,1){\\C(h)}}}}", "\\midbar d+{\\bprime x}_{\\midbar h}",
     "For better output : the reversed prime is written the grave accent's stroke (\\bprime)"},
    {"Q:\\B{\\A(1,4){\\C(x)}\\A(1,8){\\C(x)}\\A(1,9){\\C(x)}\\A(1,10){\\C(x)}\\A(1,11){\\C(x)}\\A(1,12){\\C(x)}"
     "\\A(1,14){\\C(x)}\\T(17){\\B{\\A(1,12){\\C(y)}}}}",
     "x\\sptilde x\\spdot x\\spddot x\\spdddot x\\spcheck x\\sphat{x\\spacute}^{y\\sphat}", ""},
    // Marks after a character that plain TeX has no word for: the text font's glyphs, as the marks above.
    {"Q:\\B{\\A(1,2){\\C(x)}\\A(1,13){\\C(x)}\\A(1,15){\\C(x)}\\A(1,19){\\C(x)}\\A(1,20){\\C(x)}}",
     "x\\spbar x\\spbreve x\\spgrave x\\spdacute x\\spring", ""},
    // The degree sign of the symbol rows, and the dialect's sizes.
    {"Q:\\B{\\S(539)\\C(x)}", "\\zzdegree x", ""},
    {"$$\\symbolstyle{x}+\\fullstyle{y}+\\scriptsymbolstyle{z}$$", "\\symbolstyle{x}", ""},
    // A stroke and a frame in a script.
    {"\\boxed{x}^{\\boxed{y}}+a_{\\cancel{b}}+c^{\\xcancel{d}}", "{\\boxed{x}}^{\\boxed{y}}", ""},
    // Signs whose nearest form is the same sign: a built one, or its name where plain TeX has nothing of its look.
    {"a\\ltimes b\\rtimes c", "%@sign \\ltimes\n\\mathbin{\\hbox{\\tt\\char92 ltimes}}",
     "For better output : \\ltimes is written \\hbox{\\tt\\char92 ltimes}"},
    {"\\eth+\\Diamond+\\lozenge", "\\hbox{\\tt\\char92 eth}", ""},
    // A variant row prints its sign's TeX name, never the dialect's variant mark; the dialect's \Diamond is plain
    // TeX's \diamond.
    {"\\Diamond x", "%@sign \\Diamond2\n\\mathord{\\hbox{\\tt\\char92 Diamond}}",
     "For better output : \\Diamond is written \\hbox{\\tt\\char92 Diamond}"},
    {"a\\diamond b", "a%@sign \\Diamond\n\\diamond b", ""},
    {"x\\therefore y\\because z", "\\raise.7ex\\hbox{.}", ""},
    // Characters given the window's Text style: upright in TeX, the Text style again when pasted; a script stands
    // on the last character alone.
    {"Q:\\B{\\C[,,,7,,,,,,](if)\\SP(12)\\C(x)\\S(378)\\C[,,,7,,,,,,](new)\\T(16){\\B{\\C(i)}}}",
     "\\def\\text#1{{\\ifnum\\fam<0 \\rm\\fi#1}}\\text{if}\\>%@space 12\nx+\\text{ne}\\text{w}_{i}", ""},
    {"a\\lesssim b\\gtrsim c", "\\buildrel<\\over\\sim", ""},
    // Negated relations no package has a word for: the relation struck through, never the character's code.
    {"a\\not\\approx b\\not\\simeq c\\not\\asymp d\\not\\sqsubseteq e\\not\\sqsupseteq f",
     "\\not\\approx", ""},
    // The double acute as pandoc's MathML writes it (texmath's accents), by the text font's glyph; harpoons over and
    // under a content, of TeX's harpoons and a rule.
    {"<math><mover accent=\"true\"><mi>H</mi><mo>&#x2DD;</mo></mover><mo>+</mo>"
     "<mover accent=\"true\"><mi>o</mi><mo>\xCB\x9D</mo></mover></math>",
     "\\def\\dacute{\\mathaccent\"707D }", ""},
    {"\\overleftharpoon{H}+\\overrightharpoon{K}", "\\overleftharpoon{H}+\\overrightharpoon{K}", ""},
    {"Q:\\B{\\T(43){\\B{\\C(ab)}\\V(52)}\\S(378)\\T(43){\\B{\\C(cd)}\\V(54)}\\T(16){\\B{\\T(44){\\B{\\C(x)}\\V(53)}}}}",
     "\\underleftharpoondown{ab}+{\\underrightharpoondown{cd}}_{\\overrightharpoon{x}}", ""},
    // A binomial: plain TeX's, whose parts are of one size.
    {"\\binom{n}{k}+\\binom{n+1}{k}^{2}", "({\\binomparts{n}\\over{k}}\\right)+{\\left%@sizing 3\n"
     "({\\binomparts{n+1}\\over{k}}\\right)}^{2}", ""},
    // The circumflex and the tilde as characters, also bold: the text font's circumflex, TeX's tilde sign.
    {"<math><mi>a</mi><mo>^</mo><mi>b</mi><mo>~</mo><mi>c</mi></math>", "a\\hbox{\\^{}}b%@code 007E\n{\\sim}c", ""},
    {"\\mathbf{a\\hat{}b}", "{\\bf a\\hbox{\\^{}}b}", ""},
    {"\\mathbf{a\\tilde{}b}", "{\\bf a%@code 007E\n{\\boldsign\\sim}b}", ""},
    // The pound sign in text and in maths: plain TeX's italic dollar.
    {"\\text{\xC2\xA3""5}+x+\\mathrm{\xC2\xA3}", "\\text{\\hbox{{\\it\\$}}5}+x", ""},
    // Bold Greek letters and signs, in plain TeX's bold maths fonts.
    {"x_{\\boldsymbol\\beta}+\\boldsymbol{\\nabla}f+\\boldsymbol{\\alpha\\partial}", "\\boldsign\\beta", ""},
    {"\\boldsymbol{\\hat{\\beta}}+\\boldsymbol{x\\cdot y}", "\\boldsign\\cdot", ""},
};

TEST(PlainTexForms, EachCopyHoldsItsFormAndReadsBackAsTheSameDocument) {
    for (const form_case& c : kCases) {
        SCOPED_TRACE(c.Source);
        const std::string first = WindowDocumentOf(c.Source);
        const texpaste::plain_tex_copy out = PlainTexCopyOf(first);
        SCOPED_TRACE(out.text);
        EXPECT_NE(out.text.find(c.Holds), std::string::npos);
        EXPECT_EQ(out.text.find("unsupported"), std::string::npos);
        if (*c.Note != '\0') {
            EXPECT_NE(std::find(out.notes.begin(), out.notes.end(), std::string(c.Note)), out.notes.end());
        }
        // Each definition stands once, in front, however often the equation uses its word.
        for (const tex_definition& d : kTexDefinitions) {
            const size_t first = out.text.find(d.definition);
            EXPECT_TRUE(first == std::string::npos || out.text.find(d.definition, first + 1) == std::string::npos)
                << d.word;
        }
        EXPECT_EQ(ContentOf(Pasted(out.text)), ContentOf(first));
    }
}

// pdftex (plain format) sets every copy with no error and no character missing from its fonts.
TEST(PlainTexForms, PdftexSetsEveryCopyWithNothingMissing) {
    testtools::ScratchFolder scratch("qx_plain_tex_forms_");
    if (!testtools::RunTool({"pdftex", "-v"}, (scratch.Path() / "probe.out").string()).Started) {
        QX_SKIP_WITHOUT_TOOL("pdftex is not installed");
    }
    int n = 0;
    for (const form_case& c : kCases) {
        SCOPED_TRACE(c.Source);
        const texpaste::plain_tex_copy out = PlainTexCopyOf(WindowDocumentOf(c.Source));
        SCOPED_TRACE(out.text);
        EXPECT_EQ(PdftexFaults(scratch, "f" + std::to_string(n++), out.text), "");
    }
}

// A long division's quotient is set as the window draws it: at the dividend's size, its last digit over (under, when
// reversed) the dividend's, the dividend on the divisor's baseline, or off it where the window centres the
// division; in a script at the script's size. pdftex sets each copy, which pastes back as the same document.
TEST(PlainTexForms, TheLongDivisionsQuotientIsAtTheDividendsSize) {
    testtools::ScratchFolder scratch("qx_plain_tex_division_");
    for (const char* tool : {"pdftex", "pdftotext"}) {
        if (!testtools::RunTool({tool, "-v"}, (scratch.Path() / "probe.out").string()).Started) {
            QX_SKIP_WITHOUT_TOOL(tool << " is not installed");
        }
    }
    enum class Place { Baseline, Raised, Lowered };
    const struct {
        const char* Content;
        const char* Holds;      // in the copy
        const char* Divisor;    // the words as pdftotext finds them
        const char* Dividend;
        const char* Quotient;
        bool Over;              // the quotient over the dividend (under it when reversed)
        Place Dividend_;        // where the dividend stands against the divisor's baseline
    } cases[] = {
        {"\\B{\\C(12)\\T(14){\\B{\\C(24)}\\B{\\C(7)}\\V(32)}}", "12\\division{24}^{7}", "12", "24", "7", true,
         Place::Baseline},
        {"\\B{\\C(12)\\T(55){\\B{\\C(3)}\\B{\\C(24)}\\V(35)}}", "12\\rdivision{3}_{24}", "12", "24", "3", false,
         Place::Baseline},
        // The centred division is an ordinary atom: a space keeps the divisor a word of its own.
        {"\\B{\\C(12)\\SP(12)\\T(14,1){\\B{\\C(24)}\\B{\\C(7)}\\V(32)}}", "\\cdivision{24}^{7}", "12", "24", "7",
         true, Place::Lowered},
        {"\\B{\\C(12)\\SP(12)\\T(55,1){\\B{\\C(3)}\\B{\\C(24)}\\V(35)}}", "\\crdivision{3}_{24}", "12", "24", "3",
         false, Place::Raised},
        // In a superscript: the script's size for both, the quotient over the dividend's last digit all the same.
        {"\\B{\\C(x)\\T(17){\\B{\\C(12)\\T(14){\\B{\\C(24)}\\B{\\C(7)}\\V(32)}}}}", "\\division{24}^{7}", "12", "24",
         "7", true, Place::Baseline},
        // A quotient of several digits and a dividend holding another division with its quotient.
        {"\\B{\\C(12)\\T(14){\\B{\\C(9)\\T(14){\\B{\\C(24)}\\B{\\C(3)}\\V(32)}}\\B{\\C(567)}\\V(32)}}",
         "12\\division{9\\division{24}^{3}}^{567}", "12", "24", "567", true, Place::Baseline},
    };
    struct Word {
        double XMax = 0.0;
        double YMin = 0.0;
        double YMax = 0.0;
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Content);
        const std::string first = testtools::OpenInWindow(QxfWithContent(c.Content)).Saved;
        const std::string text = PlainTexCopyOf(first).text;
        SCOPED_TRACE(text);
        EXPECT_NE(text.find(c.Holds), std::string::npos);
        EXPECT_EQ(text.find("\\limits"), std::string::npos);
        EXPECT_EQ(ContentOf(Pasted(text)), ContentOf(first));
        const std::string name = "d" + std::to_string(n++);
        ASSERT_EQ(PdftexFaults(scratch, name, text), "");
        const testtools::ToolResult box =
            scratch.Run({"pdftotext", "-bbox", (scratch.Path() / (name + ".pdf")).string(), "-"});
        ASSERT_EQ(box.Exit, 0) << box.Output;
        static const std::regex word(
            "<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
        std::map<std::string, Word> words;
        for (auto it = std::sregex_iterator(box.Output.begin(), box.Output.end(), word); it != std::sregex_iterator();
             ++it) {
            words[(*it)[4].str()] = {std::stod((*it)[2].str()), std::stod((*it)[1].str()), std::stod((*it)[3].str())};
        }
        for (const char* expected : {c.Divisor, c.Dividend, c.Quotient}) {
            ASSERT_TRUE(words.contains(expected)) << expected << "\n" << box.Output;
        }
        const Word divisor = words[c.Divisor];
        const Word dividend = words[c.Dividend];
        const Word quotient = words[c.Quotient];
        // One size: the digits' boxes are of one height; the last digits end at one place.
        EXPECT_NEAR(quotient.YMax - quotient.YMin, dividend.YMax - dividend.YMin, 0.01);
        EXPECT_NEAR(dividend.YMax - dividend.YMin, divisor.YMax - divisor.YMin, 0.01);
        EXPECT_NEAR(quotient.XMax, dividend.XMax, 0.01);
        if (c.Over) {
            EXPECT_LT(quotient.YMax, dividend.YMin);
        } else {
            EXPECT_GT(quotient.YMin, dividend.YMax);
        }
        switch (c.Dividend_) {
            case Place::Baseline: EXPECT_NEAR(dividend.YMax, divisor.YMax, 0.01); break;
            case Place::Raised: EXPECT_LT(dividend.YMax, divisor.YMax - 1.0); break;
            case Place::Lowered: EXPECT_GT(dividend.YMax, divisor.YMax + 1.0); break;
        }
    }
}

// Plain TeX's "\\bf" leaves Greek small letters and signs in normal weight: the copy sets them in the bold maths
// fonts (cmmib, cmbsy, cmbx for the roman font's signs), at the size of their place, and the other letters and signs
// in the normal ones. A binomial's two parts are of one size, where "\\buildrel" sets the upper one as a script.
TEST(PlainTexForms, BoldSignsAndBinomialsAreSetInTheFontsTheyNeed) {
    testtools::ScratchFolder scratch("qx_plain_tex_fonts_");
    for (const char* tool : {"pdftex", "pdffonts"}) {
        if (!testtools::RunTool({tool, "-v"}, (scratch.Path() / "probe.out").string()).Started) {
            QX_SKIP_WITHOUT_TOOL(tool << " is not installed");
        }
    }
    const struct {
        const char* Source;
        std::vector<const char*> Fonts;    // fonts the page uses
        std::vector<const char*> Without;  // fonts it does not use
    } cases[] = {
        {"x_{\\boldsymbol\\beta}+\\boldsymbol{\\nabla}f", {"CMMIB7", "CMBSY10", "CMMI10"}, {"CMMI7", "CMSY10"}},
        {"\\boldsymbol{\\alpha\\partial\\pm\\infty}", {"CMMIB10", "CMBSY10"}, {"CMMI10", "CMSY10"}},
        // Bold signs of the roman font.
        {"Q:\\B{\\C(a)\\S[,,,,,,,2,,](378)\\C(b)\\S[,,,,,,,2,,](187)\\C(c)}", {"CMBX10", "CMMI10"}, {"CMR10"}},
        // Two bold equations in one document: the fonts are loaded once, the second sets bold all the same.
        {"\\boldsymbol{\\beta}\n$$\\boldsymbol{\\gamma}", {"CMMIB10"}, {"CMMI10"}},
        {"\\mathbf{a\\tilde{}b}", {"CMBSY10", "CMBX10"}, {"CMSY10"}},
        {"\\binom{n}{k}", {"CMMI10", "CMEX10"}, {"CMMI7"}},
        {"\\binom{n}{k}^{2}", {"CMMI10", "CMR7"}, {"CMMI7"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Source);
        // A second equation after "$$" is a copy of its own, pasted after the first.
        const std::string source(c.Source);
        const size_t second = source.find("\n$$");
        std::string text = PlainTexCopyOf(WindowDocumentOf(source.substr(0, second))).text;
        if (second != std::string::npos) {
            text += "\n" + PlainTexCopyOf(WindowDocumentOf(source.substr(second + 3))).text;
        }
        SCOPED_TRACE(text);
        const std::string name = "b" + std::to_string(n++);
        ASSERT_EQ(PdftexFaults(scratch, name, text), "");
        const testtools::ToolResult fonts = scratch.Run({"pdffonts", (scratch.Path() / (name + ".pdf")).string()});
        for (const char* font : c.Fonts) {
            EXPECT_NE(fonts.Output.find("+" + std::string(font) + " "), std::string::npos) << font << fonts.Output;
        }
        for (const char* font : c.Without) {
            EXPECT_EQ(fonts.Output.find("+" + std::string(font) + " "), std::string::npos) << font << fonts.Output;
        }
    }
}

// A stroke or a frame in a script is set at the script's size, as the script's other content is: the stroke adds
// no room, the frame its rules and their kerns (2 x 3.4 pt) alone. The display is centred, so a width the copy adds
// moves the right edge of the equation's ink by half of it.
TEST(PlainTexForms, StrokesAndFramesInAScriptTakeTheScriptsSize) {
    testtools::ScratchFolder scratch("qx_plain_tex_script_size_");
    for (const char* tool : {"pdftex", "pdftotext"}) {
        if (!testtools::RunTool({tool, "-v"}, (scratch.Path() / "probe.out").string()).Started) {
            QX_SKIP_WITHOUT_TOOL(tool << " is not installed");
        }
    }
    std::string words;
    const double bare = texpaste::PlainTexRightEdge(scratch, Pasted("a^{bc}+d"), "bare", words);
    EXPECT_EQ(words, "abc+d");
    const struct {
        const char* Source;
        double Added;  // the width the copy adds, in TeX points
    } cases[] = {
        {"a^{\\cancel{bc}}+d", 0.0},  {"a^{\\bcancel{bc}}+d", 0.0}, {"a^{\\xcancel{bc}}+d", 0.0},
        {"a^{\\boxed{bc}}+d", 6.8},
        {"<math><msup><mi>a</mi><menclose notation=\"horizontalstrike\"><mi>bc</mi></menclose></msup><mo>+</mo>"
         "<mi>d</mi></math>",
         0.0},
        {"Q:\\B{\\C(a)\\T(17){\\B{\\A(4,1){\\C(b)}\\C(c)}}\\S(378)\\C(d)}", 0.0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Source);
        const double edge =
            texpaste::PlainTexRightEdge(scratch, WindowDocumentOf(c.Source), "s" + std::to_string(n++), words);
        EXPECT_NEAR(edge - bare, c.Added / 2 * 72.0 / 72.27, 0.3) << words;
    }
    // Brackets, parens and arrows over and under a script's content take the script's size too: over a word wider
    // than the mark they add no width (set in display style, the word would be half as wide again).
    const double word = texpaste::PlainTexRightEdge(scratch, Pasted("a^{wxyzwxyz}+d"), "word", words);
    int m = 0;
    for (const char* content : {"\\T(46){\\B{\\C(wxyzwxyz)}\\V(17)}", "\\T(45){\\B{\\C(wxyzwxyz)}\\V(18)}",
                                "\\T(46){\\B{\\C(wxyzwxyz)}\\V(19)}", "\\T(45){\\B{\\C(wxyzwxyz)}\\V(20)}",
                                "\\T(44){\\B{\\C(wxyzwxyz)}\\V(31)}", "\\T(43){\\B{\\C(wxyzwxyz)}\\V(31)}",
                                "\\T(43){\\B{\\C(wxyzwxyz)}\\V(29)}", "\\T(43){\\B{\\C(wxyzwxyz)}\\V(30)}"}) {
        SCOPED_TRACE(content);
        const std::string source = std::string("Q:\\B{\\C(a)\\T(17){\\B{") + content + "}}\\S(378)\\C(d)}";
        const double edge =
            texpaste::PlainTexRightEdge(scratch, WindowDocumentOf(source), "w" + std::to_string(m++), words);
        EXPECT_NEAR(edge, word, 0.3) << words;
    }
}

// Accents plain TeX has no accent word for: the strokes through a letter and the arc, arrows and harpoons over it
// (the window's negation and accent palettes put them there) are written as the words of the stroke and of the mark
// of the same look over a content, defined in front where plain TeX lacks them. pdftex sets each; the paste gives
// each back as that stroke or mark round the letter.
TEST(PlainTexForms, AccentsWithoutAWordAreTheStrokesAndMarksOfTheSameLook) {
    testtools::ScratchFolder scratch("qx_plain_tex_accents_");
    const bool pdftex = testtools::RunTool({"pdftex", "-v"}, (scratch.Path() / "probe.out").string()).Started;
    const struct {
        const char* Content;
        const char* Holds;
        const char* Back;
    } cases[] = {
        {"\\A(2,25){\\C(a)}", "\\overparen{ a}y", "\\T(46){\\B{\\C(a)}\\V(19)}"},
        {"\\A(2,26){\\C(a)}", "\\overleftrightarrow{ a}y", "\\T(44){\\B{\\C(a)}\\V(31)}"},
        {"\\A(2,27){\\C(a)}", "\\overrightarrow{ a}y", "\\T(44){\\B{\\C(a)}\\V(30)}"},
        {"\\A(2,28){\\C(a)}", "\\overrightharpoon{ a}y", "\\T(44){\\B{\\C(a)}\\V(53)}"},
        {"\\A(2,29){\\C(a)}", "\\overleftharpoon{ a}y", "\\T(44){\\B{\\C(a)}\\V(51)}"},
        {"\\A(4,17){\\C(a)}", "\\bcancel{ a}y", "\\T(56){\\B{\\C(a)}\\V(36)}"},
        {"\\A(4,18){\\C(a)}", "\\xcancel{ a}y", "\\T(56){\\B{\\C(a)}\\V(37)}"},
        {"\\A(4,22){\\C(a)}", "\\hhstrike{ a}y", "\\T(56){\\B{\\C(a)}\\V(25)}"},
        {"\\A(4,23){\\C(a)}", "\\vstrike{ a}y", "\\T(56){\\B{\\C(a)}\\V(22)}"},
        {"\\A(4,24){\\C(a)}", "\\vvstrike{ a}y", "\\T(56){\\B{\\C(a)}\\V(24)}"},
        // Over a structure: the mark over the template's content.
        {"\\T(49){\\B{\\T(6){\\B{\\C(a)}\\B{\\C(b)}\\V(23)}}\\A(2,27)}", "\\overrightarrow{",
         "\\T(44){\\B{\\T(6){\\B{\\C(a)}\\B{\\C(b)}\\V(23)}}\\V(30)}"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Content);
        // A letter after the mark stays out of its argument.
        const std::string content = std::string("\\B{\\C(x)\\S(378)") + c.Content + "\\C(y)}";
        const texpaste::plain_tex_copy out = PlainTexCopyOf(WindowDocumentOf("Q:" + content));
        SCOPED_TRACE(out.text);
        EXPECT_NE(out.text.find(std::string("x+") + c.Holds), std::string::npos);
        EXPECT_EQ(out.text.find("unsupported"), std::string::npos);
        EXPECT_EQ(ContentOf(Pasted(out.text)), std::string("\\B{\\C(x)\\S(378)") + c.Back + "\\C(y)}");
        if (pdftex) {
            EXPECT_EQ(PdftexFaults(scratch, "a" + std::to_string(n++), out.text), "");
        }
    }
    if (!pdftex) {
        QX_SKIP_WITHOUT_TOOL("pdftex is not installed");
    }
}

// Constructs the dialect has no word for (a full slot, a slot in a symbol's size, an arrow template of the layout's
// own) keep their marker word, which a definition in front makes nothing for TeX: pdftex sets the content, the note
// says so, and the paste gives the content back.
TEST(PlainTexForms, ConstructsWithoutAWordSetTheirContent) {
    testtools::ScratchFolder scratch("qx_plain_tex_unsupported_");
    if (!testtools::RunTool({"pdftex", "-v"}, (scratch.Path() / "probe.out").string()).Started) {
        QX_SKIP_WITHOUT_TOOL("pdftex is not installed");
    }
    int n = 0;
    for (const char* content : {"\\B{\\C(a)\\T(58){\\B{\\C(x)}}\\C(b)}", "\\B{\\C(a)\\T(59){\\B{\\C(x)}}\\C(b)}",
                                "\\B{\\C(a)\\T(63){\\B{\\C(x)}\\V(31)}\\C(b)}"}) {
        SCOPED_TRACE(content);
        const texpaste::plain_tex_copy out = PlainTexCopyOf(WindowDocumentOf(std::string("Q:") + content));
        SCOPED_TRACE(out.text);
        EXPECT_NE(out.text.find("\\def\\unsupported_template{}"), std::string::npos);
        EXPECT_NE(out.text.find("a\\unsupported_template{x}b"), std::string::npos);
        EXPECT_NE(std::find(out.notes.begin(), out.notes.end(),
                            "For better output : a construct the dialect has no form for is written its content alone"),
                  out.notes.end());
        EXPECT_EQ(PdftexFaults(scratch, "u" + std::to_string(n++), out.text), "");
        EXPECT_EQ(ContentOf(Pasted(out.text)), "\\B{\\C(axb)}");
    }
}

// Plain TeX sets no colour: a coloured part is written in black with a note, and a black or white one (a pasted
// phantom's) makes none.
TEST(PlainTexForms, AColourIsNotedAsLeftOut) {
    const texpaste::plain_tex_copy coloured = PlainTexCopyOf(Pasted("$\\textcolor{blue}{F=ma}+b$"));
    EXPECT_NE(coloured.text.find("F=ma+b"), std::string::npos) << coloured.text;
    EXPECT_EQ(coloured.notes, std::vector<std::string>{"For better output : colour is written in black"});
    for (const char* black : {"$F=ma$", "$\\textcolor{black}{F}=ma$", "$a\\phantom{b}c$"}) {
        EXPECT_EQ(PlainTexCopyOf(Pasted(black)).notes, std::vector<std::string>{}) << black;
    }
}

// LaTeX without the colour package sets no colour either: its copies write a coloured part in black with the same
// note, and with the package (or in the web's kinds) they write the colour and say nothing.
TEST(PlainTexForms, ALatexCopyWithoutColoursNotesTheColour) {
    const std::string saved = Pasted("$\\textcolor{blue}{F=ma}+b$");
    const LatexKind withPackage{"LaTeX with the colour package", 0, MlLatexPackageColor};
    std::vector<LatexKind> kinds(std::begin(kLatexKinds), std::end(kLatexKinds));
    kinds.push_back(withPackage);
    for (const LatexKind& kind : kinds) {
        SCOPED_TRACE(kind.Name);
        std::string warnings;
        const std::string copy = LatexCopyOf(saved, kind, &warnings);
        const bool coloured = copy.find("\\color") != std::string::npos;
        EXPECT_EQ(coloured, kind.Flavour >= 2 || kind.Packages == MlLatexPackageColor) << copy;
        EXPECT_NE(coloured, warnings.find("colour is written in black") != std::string::npos) << copy << warnings;
        std::string none;
        LatexCopyOf(Pasted("$\\textcolor{black}{F}=ma$"), kind, &none);
        EXPECT_EQ(none.find("colour"), std::string::npos) << none;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
