// Every character and symbol the editor holds, in every alphabet and style, through every form of the MathML
// writer, read back by xmllint: whatever the characters, the text is XML.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/export/ml_entry_points.h"
#include "convert/export/ml_frontend_mathml.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert_import/latex_fixture.h"
#include "fuzz/fuzz_targets.h"
#include "platform/codepage.h"
#include "support/xml_sweep.h"

namespace QX_TEST_FILE {
namespace {

// The QXF text the editor writes of what it reads from `qxf`.
std::string EditorQxf(const std::string& qxf) {
    std::string written;
    EXPECT_TRUE(qxfuzz::EditorRead(qxf, &written)) << qxf;
    MlResetConversionContext();
    return written;
}

// The QXF text the editor writes of a pasted formula.
std::string EditorQxfOfLatex(const std::string& latex) { return EditorQxf(LatexQxf("$" + latex + "$")); }

// The MathML forms: every entity style in every prefix form, and indentation, page, content markup, warning
// comments, attribute minimising and the document kind each both ways among them.
struct MathMLForm {
    MlMathMLOptions Options;
    bool OnDom = false;
};

std::vector<MathMLForm> MathMLForms() {
    std::vector<MathMLForm> forms;
    for (uint16_t i = 0; i < 9; ++i) {
        MathMLForm form;
        MlMathMLOptions& o = form.Options;
        o.CompactFormat = 1;
        o.Format = i / 3;
        o.Entity = i % 3;
        o.IndentOutput = i % 2;
        o.HTMLHeader = (i / 2) % 2;
        o.ContentMarkup = (i / 4) % 2;
        o.WarningComment = 1 - i % 2;
        o.MinimizeAttr = (i / 2) % 2 == 0 ? 1 : 0;
        o.ScriptAddress = "https://example.org/math.js?a=1&b=\"2\"";
        form.OnDom = i % 3 == 1;
        forms.push_back(form);
    }
    return forms;
}

class XmlWellFormed : public ::testing::Test {
protected:
    void TearDown() override { CMlQxfMathMLFrontEnd::BuildOnDom(false); }
    testtools::ScratchFolder scratch_{"qx_xml_well_formed_"};
};

TEST_F(XmlWellFormed, EveryCharacterInEveryStyleThroughEveryMathMLForm) {
    ASSERT_TRUE(SetDoubleByteCodePage(932));
    std::vector<std::string> equations;
    for (const std::string& content : testtools::XmlSweepContents()) {
        equations.push_back(EditorQxf(QxfWithContent(content)));
    }
    equations.push_back(EditorQxfOfLatex(testtools::kXmlSweepTemplates));
    std::vector<std::string> files;
    const std::vector<MathMLForm> forms = MathMLForms();
    for (size_t f = 0; f < forms.size(); ++f) {
        const MlMathMLOptions& o = forms[f].Options;
        CMlQxfMathMLFrontEnd::BuildOnDom(forms[f].OnDom);
        for (size_t e = 0; e < equations.size(); ++e) {
            // The annotations as the window gives them: the equation's TeX in the code page, with an alignment
            // mark before "#x" as the TeX dialect writes it, and the QXF text; a creator with dashes.
            MlLatexOptions latexOptions;
            latexOptions.CompactFormat = 1;
            std::string tex;
            ASSERT_TRUE(MlConvertQxfToLatex(equations[e], tex, latexOptions, "", "", "")) << e;
            std::string mathml;
            ASSERT_TRUE(MlConvertQxfToMathML(equations[e], mathml, o, "Creator -- <x> & \"y\" -",
                                             "QXF.a&b<c>&#x41;--.qxf", Utf8ToCp1252Text(tex) + " a&#xZZ;&#x0; <>&"))
                << CMlError::Instance().GetDetail();
            if (o.HTMLHeader == 0 && o.Entity != 0) {
                mathml = testtools::XmlSweepMathDoctype(o.Format == 1) + mathml;
            }
            files.push_back(scratch_.Write("form" + std::to_string(f) + "_eq" + std::to_string(e) + ".xml", mathml));
        }
    }
    EXPECT_EQ(testtools::XmllintErrors(scratch_, files), "");
}

// An ampersand in an alphabet is an escaped ampersand in its token, as in plain maths and text.
TEST_F(XmlWellFormed, AnAmpersandInAnyAlphabetIsEscaped) {
    const struct {
        const char* Latex;
        const char* Token;
    } cases[] = {
        {"\\mathsf{\\&}", "<mi mathvariant=\"sans-serif\">&amp;</mi>"},
        {"\\mathcal{\\&}", "<mi mathvariant=\"script\">&amp;</mi>"},
        {"\\mathfrak{\\&}", "<mi mathvariant=\"fraktur\">&amp;</mi>"},
        {"\\mathbb{\\&}", "<mi mathvariant=\"double-struck\">&amp;</mi>"},
        {"\\texttt{R\\&D}", "<mi mathvariant=\"monospace\">&amp;</mi>"},
        {"a\\&b", "<mo>&amp;</mo>"},
        {"\\text{R\\&D}", "<mtext>R&amp;D</mtext>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Latex);
        const std::string mathml = MathMLExported(EditorQxfOfLatex(c.Latex));
        EXPECT_NE(mathml.find(c.Token), std::string::npos) << mathml;
        EXPECT_EQ(testtools::XmllintErrors(scratch_, {scratch_.Write("amp.xml", mathml)}), "") << mathml;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
