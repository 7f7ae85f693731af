// Structures and signs plain TeX has no word for, in the window's "Plain TeX" copy: strokes through a content,
// brackets, parens and arrows over and under it, three dots over a letter, function names plain TeX lacks, the
// dialect's spaces, a degree sign set as a superscript, and signs whose nearest form in plain TeX is the sign in
// another look or its name. Each copy is set by pdftex (plain format) with nothing missing from the page and no
// error, and pasted back through the window gives the same document.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "convert/tree/ml_context.h"
#include "convert_export/qxf_fixture.h"
#include "convert_import/latex_fixture.h"
#include "convert_import/tex_dialect_fixture.h"
#include "platform/text_routines.h"
#include "support/run_tool.h"
#include "support/window_paste.h"
#include "texdialect/tex_reader.h"
#include "texdialect/tex_writer.h"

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
    // Columns the window sets flush left (the cells of cases) or right: plain TeX's alignment with their template.
    {"f(x)=\\begin{cases}1&x>0\\\\0&x\\le 0\\end{cases}", "\\ialign{$##$\\hfil&\\quad$##$\\hfil\\crcr", ""},
    {"\\begin{array}{rc}10&a\\\\2&bc\\end{array}", "\\ialign{\\hfil$##$&\\quad\\hfil$##$\\hfil\\crcr", ""},
    // Signs whose nearest form is the same sign: a built one, or its name where plain TeX has nothing of its look.
    {"a\\ltimes b\\rtimes c", "%@sign \\ltimes\n\\mathbin{\\hbox{\\tt\\char92 ltimes}}",
     "For better output : \\ltimes is written \\hbox{\\tt\\char92 ltimes}"},
    {"\\eth+\\Diamond+\\lozenge", "\\hbox{\\tt\\char92 eth}", ""},
    {"x\\therefore y\\because z", "\\raise.7ex\\hbox{.}", ""},
    {"a\\lesssim b\\gtrsim c", "\\buildrel<\\over\\sim", ""},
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

}  // namespace
