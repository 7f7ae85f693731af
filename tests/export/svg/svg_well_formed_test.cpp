// Every character and symbol the editor holds, in every alphabet and style, drawn into SVG in each form the options
// give and read back by xmllint: whatever the characters, the file is XML.
#include "export/svg/svg_fixture.h"
#include "export/svg/svg_tree.h"
#include "platform/codepage.h"
#include "support/pasted_latex.h"
#include "support/xml_sweep.h"

namespace svgtest {
namespace QX_TEST_FILE {
namespace {

TEST_F(SvgTest, EveryCharacterInEveryStyleIsWellFormedSvg) {
    ASSERT_TRUE(SetDoubleByteCodePage(932));
    std::vector<std::string> equations;
    for (const std::string& content : testtools::XmlSweepContents()) {
        equations.push_back(QxfOf(content));
    }
    equations.push_back(testtools::QxfOfPastedLatex(std::string("$") + testtools::kXmlSweepTemplates + "$"));
    testtools::ScratchFolder scratch("qx_svg_well_formed_");
    std::vector<std::string> files;
    // Indented with the declaration and written directly; on one line without it through the wrapper's writer;
    // the characters also as embedded glyphs (text only where the fonts have no glyph).
    const struct {
        int Indent;
        bool Wrapper;
        int Embed;
    } forms[] = {{1, false, 0}, {0, true, 0}, {1, false, 1}};
    for (size_t e = 0; e < equations.size(); ++e) {
        ASSERT_TRUE(LoadQxf(eq, equations[e])) << e;
        for (size_t f = 0; f < std::size(forms); ++f) {
            if (forms[f].Embed == 1 && e != 0) {
                continue;
            }
            auto embedding = SvgOption("SVGExportEmbedQXFonts", forms[f].Embed);
            auto indenting = SvgOption("MathMLImpIndentOutput", forms[f].Indent);
            auto declaring = SvgOption("SVGExportXMLHeader", forms[f].Indent);
            csvg_document::WriteThroughWrapperForTests(forms[f].Wrapper);
            std::string out;
            const bool written = svg_write_equation(&eq, EquationData(eq), out);
            csvg_document::WriteThroughWrapperForTests(false);
            ASSERT_TRUE(written) << e;
            files.push_back(scratch.Write("eq" + std::to_string(e) + "_form" + std::to_string(f) + ".svg", out));
        }
    }
    EXPECT_EQ(testtools::XmllintErrors(scratch, files), "");
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace svgtest
