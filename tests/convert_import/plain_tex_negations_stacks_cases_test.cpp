// The window's "Plain TeX" copy of negated signs, of two parts stacked without a rule and of plain TeX's cases:
// every negated sign the LaTeX reader gives prints with pdftex as the sign struck through (never as its name in
// type) and pastes back as the same sign; the stacked parts print at the size the window draws them and paste back
// as themselves; plain TeX's \cases pasted reads its second column as the text plain TeX sets there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert_import/tex_dialect_fixture.h"
#include "support/run_tool.h"

namespace QX_TEST_FILE {
namespace {

using texpaste::Pasted;
using texpaste::PdftexFaults;
using texpaste::PlainTexCopyOf;
using texpaste::SharedContentOf;
using testtools::ToolsStart;

// Every negation the LaTeX reader takes ("\not" before a sign, and the named negated signs): the copy sets the sign
// with plain TeX's "\not" before it (or its nearest sign so struck, noted), prints with pdftex in its maths fonts
// alone (no name in type) and pastes back as the same document.
TEST(PlainTexNegations, EveryNegatedSignPrintsStruckThroughAndReadsBack) {
    testtools::ScratchFolder scratch("qx_plain_tex_negations_");
    const bool tools = ToolsStart(scratch, {"pdftex", "pdffonts"});
    struct negation_case {
        const char* Latex;
        const char* Holds;  // the form in the copy, "" where only its printing is checked
    };
    const negation_case cases[] = {
        {"x \\not\\in A", "\\not\\in"},
        {"x \\notin A", "\\not\\in"},
        {"A \\not\\ni x", "\\not\\ni"},
        {"x \\not= y", ""},
        {"x \\neq y", ""},
        {"x \\ne y", ""},
        {"x \\not< y", "\\not<"},
        {"x \\not> y", "\\not>"},
        {"x \\nless y", "\\not<"},
        {"x \\ngtr y", "\\not>"},
        {"x \\not\\le y", "\\not\\leq"},
        {"x \\not\\leq y", "\\not\\leq"},
        {"x \\not\\geq y", "\\not\\geq"},
        {"x \\nleq y", "\\not\\leq"},
        {"x \\ngeq y", "\\not\\geq"},
        {"x \\not\\equiv y", "\\not\\equiv"},
        {"x \\not\\sim y", "\\not\\sim"},
        {"x \\nsim y", "\\not\\sim"},
        {"x \\not\\cong y", "\\not\\cong"},
        {"x \\ncong y", "\\not\\cong"},
        {"x \\not\\approx y", "\\not\\approx"},
        {"x \\not\\simeq y", "\\not\\simeq"},
        {"x \\not\\asymp y", "\\not\\asymp"},
        {"A \\not\\subset B", "\\not\\subset"},
        {"A \\not\\supset B", "\\not\\supset"},
        {"A \\not\\subseteq B", "\\not\\subseteq"},
        {"A \\not\\supseteq B", "\\not\\supseteq"},
        {"A \\nsubseteq B", "\\not\\subseteq"},
        {"A \\nsupseteq B", "\\not\\supseteq"},
        {"A \\nsubseteqq B", "\\not\\subseteq"},
        {"A \\not\\sqsubseteq B", "\\not\\sqsubseteq"},
        {"A \\not\\sqsupseteq B", "\\not\\sqsupseteq"},
        {"a \\not\\mid b", "\\not\\mid"},
        {"a \\nmid b", "\\not\\mid"},
        {"a \\nshortmid b", "\\not\\mid"},
        {"a \\not\\parallel b", "\\not\\parallel"},
        {"a \\nparallel b", "\\not\\parallel"},
        {"a \\nshortparallel b", "\\not\\parallel"},
        {"\\not\\exists x", "\\not\\exists"},
        {"\\nexists x", "\\not\\exists"},
        {"a \\not\\prec b", "\\not\\prec"},
        {"a \\not\\succeq b", "\\not\\succeq"},
        {"a \\not\\vdash b", "\\not\\vdash"},
        {"a \\not\\models b", "\\not\\models"},
        {"a \\nVdash b", "\\not\\vdash"},
        {"a \\nVDash b", "\\not\\models"},
        {"a \\not\\triangleleft b", "\\not\\triangleleft"},
        {"a \\ntrianglelefteq b", "\\not\\triangleleft"},
        {"a \\not\\to b", "\\not\\rightarrow"},
        {"a \\not\\Leftarrow b", "\\not\\Leftarrow"},
    };
    std::string page;
    for (const negation_case& c : cases) {
        SCOPED_TRACE(c.Latex);
        const std::string first = Pasted("\\[" + std::string(c.Latex) + "\\]");
        const texpaste::plain_tex_copy out = PlainTexCopyOf(first);
        SCOPED_TRACE(out.text);
        EXPECT_EQ(out.text.find("\\tt"), std::string::npos);
        if (*c.Holds != '\0') {
            EXPECT_NE(out.text.find(c.Holds), std::string::npos) << c.Holds;
        }
        EXPECT_EQ(SharedContentOf(Pasted(out.text)), SharedContentOf(first));
        page += out.text + "\n";
    }
    if (!tools) {
        QX_SKIP_WITHOUT_TOOL("pdftex or pdffonts is not installed");
    }
    EXPECT_EQ(PdftexFaults(scratch, "negations", page), "") << page;
    // Letters and signs of the maths fonts only: a name in type would bring the typewriter font.
    const std::string fonts = scratch.Run({"pdffonts", (scratch.Path() / "negations.pdf").string()}).Output;
    EXPECT_EQ(fonts.find("CMTT"), std::string::npos) << fonts;
}

// Two parts stacked without a rule (TeX's \atop), which the window draws both at the size round them: the copy is
// plain TeX's fraction without a rule, which sets them so, and pastes back as the stacked parts. \buildrel of the
// dialect's older copies still reads as them; a binomial's parts keep their own word.
TEST(PlainTexStacks, StackedPartsPrintAtOneSizeAndReadBack) {
    testtools::ScratchFolder scratch("qx_plain_tex_stacks_");
    const bool tools = ToolsStart(scratch, {"pdftex", "pdffonts"});
    struct stack_case {
        const char* Source;  // pasted
        const char* Content;
        const char* Holds;
    };
    const stack_case cases[] = {
        {"$${a+b \\over c+d} \\atop x$$",
         "\\B{\\T(52){\\B{\\T(6){\\B{\\C(c)\\S(378)\\C(d)}\\B{\\C(a)\\S(378)\\C(b)}\\V(23)}}\\B{\\C(x)}}}",
         "{{{{a+b}\\over{c+d}}}\\atop{x}}"},
        {"\\[{a \\atop x}\\]", "\\B{\\T(52){\\B{\\C(a)}\\B{\\C(x)}}}", "{{a}\\atop{x}}"},
        {"\\[\\genfrac{}{}{0pt}{}{a}{x}\\]", "\\B{\\T(52){\\B{\\C(a)}\\B{\\C(x)}}}", "{{a}\\atop{x}}"},
        {"$$y = {a \\atop x}$$", "\\T(52){\\B{\\C(a)}\\B{\\C(x)}}", "{{a}\\atop{x}}"},
        {"$$%Quintalex-TeX\n\\buildrel{a}\\over{x}$$", "\\B{\\T(52){\\B{\\C(a)}\\B{\\C(x)}}}", "{{a}\\atop{x}}"},
        {"\\[\\binom{n}{k}\\]", "\\T(52){\\B{\\C(n)}\\B{\\C(k)}}", "\\binomparts{n}\\over{k}"},
    };
    int n = 0;
    for (const stack_case& c : cases) {
        SCOPED_TRACE(c.Source);
        const std::string first = Pasted(c.Source);
        const std::string content = SharedContentOf(first);
        EXPECT_NE(content.find(c.Content), std::string::npos) << content;
        const texpaste::plain_tex_copy out = PlainTexCopyOf(first);
        SCOPED_TRACE(out.text);
        EXPECT_NE(out.text.find(c.Holds), std::string::npos) << c.Holds;
        EXPECT_EQ(out.text.find("\\buildrel"), std::string::npos);
        EXPECT_EQ(SharedContentOf(Pasted(out.text)), content);
        if (tools) {
            const std::string name = "s" + std::to_string(n++);
            EXPECT_EQ(PdftexFaults(scratch, name, out.text), "");
        }
    }
    if (!tools) {
        QX_SKIP_WITHOUT_TOOL("pdftex or pdffonts is not installed");
    }
    // Both parts of a stack of letters at the size of the formula: the ten-point maths italic alone, no script size.
    const std::string copy = PlainTexCopyOf(Pasted("\\[{a \\atop x}\\]")).text;
    ASSERT_EQ(PdftexFaults(scratch, "letters", copy), "");
    const std::string fonts = scratch.Run({"pdffonts", (scratch.Path() / "letters.pdf").string()}).Output;
    EXPECT_NE(fonts.find("+CMMI10 "), std::string::npos) << fonts;
    EXPECT_EQ(fonts.find("+CMMI7 "), std::string::npos) << fonts;
}

// Plain TeX's \cases sets the second column of each row as text, with "$...$" for maths in it: pasted, it reads as
// the cases with that column in text and the maths in it as maths, as LaTeX's cases with \text{...} read.
TEST(PlainTexCases, SecondColumnOfCasesIsText) {
    struct cases_case {
        const char* PlainTex;
        const char* Latex;  // pasted as the same
    };
    const cases_case cases[] = {
        {"$$\\cases{x & if $x>0$\\cr 0 & otherwise\\cr}$$",
         "\\[\\begin{cases}x & \\text{if }x>0\\\\ 0 & \\text{otherwise}\\end{cases}\\]"},
        {"$$f(x)=\\cases{1 & for $x\\in A$, {\\it or} $x=0$\\cr -1 & else\\cr}$$",
         "\\[f(x)=\\begin{cases}1 & \\text{for }x\\in A\\text{, {\\it or} }x=0\\\\ -1 & \\text{else}\\end{cases}\\]"},
        {"$$\\cases{{a \\over b} & $n$ even\\cr}$$",
         "\\[\\begin{cases}{a \\over b} & n\\text{ even}\\end{cases}\\]"},
        // Maths signs without dollar signs, which plain TeX's text would not take, are maths as the web's renderers
        // set them; a row of words beside them is text.
        {"$$\\cases{x & x\\le 0\\cr -x & otherwise\\cr}$$",
         "\\[\\begin{cases}x & x\\le 0\\\\ -x & \\text{otherwise}\\end{cases}\\]"},
    };
    for (const cases_case& c : cases) {
        SCOPED_TRACE(c.PlainTex);
        const testtools::WindowDocument pasted = testtools::PasteInWindow(c.PlainTex);
        EXPECT_TRUE(pasted.Messages.empty()) << pasted.Messages.front();
        EXPECT_EQ(SharedContentOf(pasted.Saved), SharedContentOf(Pasted(c.Latex)));
    }
}

// The columns of plain TeX's matrices stay maths: no cell in the text style.
TEST(PlainTexCases, ColumnsOfMatricesStayMaths) {
    struct matrix_case {
        const char* PlainTex;
        const char* Rows;
    };
    const matrix_case cases[] = {
        {"$$\\matrix{a & b\\cr c & d+1\\cr}$$",
         "\\R(1,0){\\B{\\C(a)}\\B{\\C(c)}}\\R(1,0){\\B{\\C(b)}\\B{\\C(d)\\S(378)\\C(1)}}"},
        {"$$\\pmatrix{a & x+1\\cr c & d\\cr}$$",
         "\\R(1,0){\\B{\\C(a)}\\B{\\C(c)}}\\R(1,0){\\B{\\C(x)\\S(378)\\C(1)}\\B{\\C(d)}}"},
    };
    for (const matrix_case& c : cases) {
        SCOPED_TRACE(c.PlainTex);
        const std::string content = SharedContentOf(Pasted(c.PlainTex));
        EXPECT_NE(content.find(c.Rows), std::string::npos) << content;
        EXPECT_EQ(content.find(",7,"), std::string::npos) << content;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
