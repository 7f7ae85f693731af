// A sign that TeX's class command puts in another class (\mathrel{\triangleleft}, a binary sign made a relation)
// keeps that class through the MathML copy: the operator asks for the spaces of its class on either side, pastes
// back as the same sign of the same class, spaced in the window as the LaTeX it came from, and MathJax sets the
// MathML as wide as it sets the LaTeX (and wider or narrower than the sign in its own class).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "convert_import/mathjax_fixture.h"
#include "convert_import/pasted_window_content.h"
#include "model/ceq.h"
#include "support/row_gaps.h"
#include "support/run_tool.h"
#include "support/window_paste.h"

namespace QX_TEST_FILE {
namespace {

struct ClassCase {
    const char* Latex;   // between a and b
    const char* Spaces;  // the attributes of the MathML copy's operator
};

const ClassCase kCases[] = {
    {"\\mathrel{\\triangleleft}", "lspace=\"0.2778em\" rspace=\"0.2778em\""},
    {"\\mathrel{+}", "lspace=\"0.2778em\" rspace=\"0.2778em\""},
    {"\\mathrel{\\times}", "lspace=\"0.2778em\" rspace=\"0.2778em\""},
    {"\\mathbin{=}", "lspace=\"0.22em\" rspace=\"0.22em\""},
    {"\\mathbin{\\le}", "lspace=\"0.22em\" rspace=\"0.22em\""},
    {"\\mathpunct{+}", "lspace=\"0em\" rspace=\"0.17em\""},
};

std::string Content(const std::string& saved) { return LatexContentTrimmed(saved); }

// The sign the class command wraps, alone.
std::string SignAlone(const std::string& latex) {
    const size_t open = latex.find('{');
    return latex.substr(open + 1, latex.rfind('}') - open - 1) + " ";
}

// The room the window puts on either side of the sign between a and b.
std::pair<int32_t, int32_t> GapsAroundTheSign(const std::string& pasted) {
    std::pair<int32_t, int32_t> gaps{-1, -1};
    testtools::PasteInWindow(pasted, [&](ceqn_editor& engine) {
        const ceq* a = testtools::FindCharacter(engine.GetRoot(), 'a');
        ASSERT_NE(a, nullptr);
        ASSERT_NE(a->next, nullptr);
        ASSERT_NE(a->next->next, nullptr);
        gaps = {testtools::ClassGap(a, a->next), testtools::ClassGap(a->next, a->next->next)};
    });
    MlResetConversionContext();
    return gaps;
}

}  // namespace

TEST(MathMLSignClassSpaces, TheMathMLCopyKeepsTheSignsClass) {
    for (const ClassCase& c : kCases) {
        const std::string latex = std::string("$a") + c.Latex + "b$";
        SCOPED_TRACE(latex);
        const std::string saved = PastedDocument(latex);
        ASSERT_NE(Content(saved).find("[,,,,"), std::string::npos) << Content(saved);  // a class of its own
        const std::string mathml = MathMLOf(saved);
        EXPECT_NE(mathml.find(std::string("<mo ") + c.Spaces + ">"), std::string::npos) << mathml;
        EXPECT_EQ(Content(PastedDocument(mathml)), Content(saved)) << mathml;
        const auto gaps = GapsAroundTheSign(latex);
        EXPECT_EQ(GapsAroundTheSign(mathml), gaps) << mathml;
        // The sign in its own class is spaced otherwise.
        EXPECT_NE(GapsAroundTheSign("$a" + SignAlone(c.Latex) + "b$"), gaps);
    }
    // A sign of the class it is spaced as anyway asks for nothing: MathML's dictionary spaces it so.
    for (const char* latex : {"$a\\mathrel{=}b$", "$a\\mathbin{+}b$", "$a\\triangleleft b$", "$a\\le b$"}) {
        SCOPED_TRACE(latex);
        const std::string mathml = MathMLOf(PastedDocument(latex));
        EXPECT_EQ(mathml.find("lspace"), std::string::npos) << mathml;
    }
}

// MathJax sets the MathML copy as wide as the LaTeX pasted, and not as wide as the sign in its own class.
TEST(MathMLSignClassSpaces, MathJaxSpacesTheMathMLCopyAsTheLatex) {
    const testtools::ScratchFolder scratch("qx_sign_class_spaces_");
    std::string why;
    const std::filesystem::path modules = MathJaxModules(scratch, why);
    if (modules.empty()) {
        QX_SKIP_WITHOUT_TOOL(why);
    }
    std::vector<std::string> args = {"node", std::string(QX_TEST_DATA_DIR) + "/convert_import/mathjax_extents.js",
                                     modules.string()};
    int n = 0;
    for (const ClassCase& c : kCases) {
        const std::string latex = std::string("a") + c.Latex + "b";
        args.push_back("tex:" + latex);
        args.push_back(scratch.Write("copy" + std::to_string(n++) + ".xml", MathMLOf(PastedDocument("$" + latex + "$"))));
        args.push_back("tex:a" + SignAlone(c.Latex) + "b");
    }
    const testtools::ToolResult run = scratch.Run(args);
    ASSERT_EQ(run.Exit, 0) << run.Output;
    std::vector<double> widths;
    std::istringstream lines(run.Output);
    for (std::string line; std::getline(lines, line);) {
        widths.push_back(line == "none" ? -1.0 : std::stod(line));
    }
    ASSERT_EQ(widths.size(), 3 * std::size(kCases)) << run.Output;
    for (size_t i = 0; i < std::size(kCases); ++i) {
        SCOPED_TRACE(kCases[i].Latex);
        EXPECT_GT(widths[3 * i], 0.0);
        EXPECT_NEAR(widths[3 * i + 1], widths[3 * i], 0.01);
        EXPECT_GT(std::abs(widths[3 * i + 2] - widths[3 * i]), 0.1);
    }
}

}  // namespace QX_TEST_FILE
