// Relations negated with \not that no package has a word for (\not\approx, \not\simeq, \not\asymp,
// \not\sqsubseteq, \not\sqsupseteq): the paste keeps each as its negated character, and the LaTeX copies write it
// struck through again, which pdflatex prints as the sign (never the character's code as text) and which pastes
// back as the same document.
#include <gtest/gtest.h>

#include <string>

#include "convert/export/ml_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_options.h"
#include "convert_import/pasted_window_content.h"
#include "convert_import/latex_copies_fixture.h"
#include "support/run_tool.h"

namespace QX_TEST_FILE {
namespace {

// The LaTeX copy of a kind as a whole document (LaTeX 0, AMS-LaTeX 1), with the factory options.
std::string LatexDocument(const std::string& saved, uint16_t flavour) {
    MlLatexOptions options;
    options.CompactFormat = 1;
    options.Flavour = flavour;
    options.DocumentClass = 1;
    std::string latex;
    EXPECT_TRUE(MlConvertQxfToLatex(saved, latex, options, "", "", "")) << CMlError::Instance().GetDetail();
    MlResetConversionContext();
    return latex;
}

TEST(PastedNegatedRelations, AreWrittenStruckThroughAndPrintedAsTheSign) {
    struct Case {
        const char* Pasted;
        const char* Code;  // the negated character the paste keeps
    };
    const Case cases[] = {
        {R"(a\not\approx b)", "\\u[,,,,4,,,,,](8777)"},    {R"(a\not\simeq b)", "\\u[,,,,4,,,,,](8772)"},
        {R"(a\not\asymp b)", "\\u[,,,,4,,,,,](8813)"},     {R"(a\not\sqsubseteq b)", "\\u[,,,,4,,,,,](8930)"},
        {R"(a\not\sqsupseteq b)", "\\u[,,,,4,,,,,](8931)"},
    };
    const testtools::ScratchFolder scratch("qx_negated_relations_");
    const bool havePdflatex =
        testtools::RunTool({"pdflatex", "-version"}, (scratch.Path() / "probe.out").string()).Started;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Pasted);
        std::string saved;
        const std::string content = PastedContent(c.Pasted, &saved);
        EXPECT_NE(content.find(c.Code), std::string::npos) << content;
        for (const uint16_t flavour : {uint16_t{0}, uint16_t{1}}) {
            SCOPED_TRACE(flavour);
            const std::string document = LatexDocument(saved, flavour);
            EXPECT_NE(document.find(c.Pasted), std::string::npos) << document;
            EXPECT_EQ(document.find("U+"), std::string::npos) << document;
            EXPECT_EQ(PastedContent(document), content) << document;
            if (!havePdflatex) {
                continue;
            }
            const std::string name = "neg" + std::to_string(n++);
            const LatexPrint printed = PrintLatex(scratch, name, document);
            EXPECT_EQ(printed.Faults, "") << document;
            const testtools::ToolResult& text = printed.Text;
            EXPECT_EQ(text.Exit, 0) << text.Output;
            EXPECT_EQ(text.Output.find("U+"), std::string::npos) << text.Output;
        }
    }
    if (!havePdflatex) {
        QX_SKIP_WITHOUT_TOOL("pdflatex is not installed");
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
