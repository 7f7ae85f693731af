// The symbols whose TeX name means another character than the look-alike they once carried, written by every
// writer as that character and read back as the same symbol: the PDF's text as pdftotext reads it, the SVG text,
// the MathML (character references and the characters themselves, in presentation and content markup) through the
// MathML reader, and the characters pasted as LaTeX text through the LaTeX reader.

#include <string>

#include <gtest/gtest.h>

#include "convert/export/ml_entry_points.h"
#include "convert/import/ml_import_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "export/eps_fixture.h"
#include "export/eps_pdf/pdf_converter.h"
#include "export/svg/svg_file.h"
#include "model/qxf_writer.h"
#include "support/named_symbols.h"
#include "support/read_file.h"
#include "support/run_tool.h"

namespace QX_TEST_FILE {
namespace {

using namespace epstest;
using namedsymbols::kNamedSymbols;
using namedsymbols::NamedSymbol;

// The text of a symbol: its character and the combining mark after it.
std::string TextOf(const NamedSymbol& s) {
    return MlCodePointUtf8(s.character) + (s.mark != 0 ? MlCodePointUtf8(s.mark) : "");
}

std::string Hex(uint32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%x", c);
    return buffer;
}

// The QXF content of the symbol alone.
std::string SymbolContent(const NamedSymbol& s) { return "\\B{\\S(" + std::to_string(s.id) + ")}"; }

class NamedSymbolsTest : public EpsTest {
protected:
    void SetUp() override {
        EpsTest::SetUp();
        MlResetConversionContext();
    }
    void TearDown() override { MlResetConversionContext(); }

    testtools::ScratchFolder dir{"named-symbols-"};
};

// The text of the PDF and of the SVG carries each symbol's own character (and stroke), never the look-alike.
TEST_F(NamedSymbolsTest, PdfAndSvgTextCarryTheCharacterTheNameMeans) {
    ScopedOption text("SVGExportEmbedQXFonts", 0);  // glyphs as text
    for (const NamedSymbol& s : kNamedSymbols) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(LoadQxf(eq, QxfOf(SymbolContent(s))));
        const std::string pdf = (dir.Path() / (std::to_string(s.id) + ".pdf")).string();
        std::string failure;
        ASSERT_TRUE(pdf_save_equation(&eq, pdf, failure)) << failure;
        const std::string extracted = (dir.Path() / (std::to_string(s.id) + ".txt")).string();
        const testtools::ToolResult read = dir.Run({"pdftotext", "-enc", "UTF-8", pdf, extracted});
        ASSERT_EQ(read.Exit, 0) << read.Output;
        std::string text = testfiles::ReadFile(extracted);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\f' || text.back() == ' ')) {
            text.pop_back();
        }
        EXPECT_EQ(text, TextOf(s));

        std::string svg;
        std::string error;
        ASSERT_TRUE(svg_equation_document(&eq, svg, error)) << error;
        std::string reference = "&#" + std::to_string(s.character) + ";";
        if (s.mark != 0) {
            reference += "&#" + std::to_string(s.mark) + ";";
        }
        EXPECT_NE(svg.find(reference), std::string::npos) << svg;
        EXPECT_EQ(svg.find("&#" + std::to_string(s.mistaken) + ";"), std::string::npos);
    }
}

// The MathML names each symbol's character (a character reference, the stroke after it) and the MathML reader
// reads it back as the same symbol row, from the references and from the characters themselves.
TEST_F(NamedSymbolsTest, MathMLWritesTheCharacterAndReadsBackTheRow) {
    MlMathMLOptions write;
    write.CompactFormat = 1;
    write.Format = 2;
    write.Entity = 0;
    MlConvertOptions read;
    read.CompactFormat = 1;
    read.TargetVersion = 842;
    read.MathNumber = 1;
    for (const NamedSymbol& s : kNamedSymbols) {
        SCOPED_TRACE(s.name);
        // The QXF text the editor writes for the symbol, as a copy hands it to the MathML writer.
        ASSERT_TRUE(LoadQxf(eq, QxfOf(SymbolContent(s))));
        mystring qxf;
        ceqn_export_mgr editor;
        ASSERT_TRUE(editor.WriteDocument(&eq, qxf));
        std::string mathml;
        ASSERT_TRUE(MlConvertQxfToMathML(std::string(qxf.c_str(), qxf.GetLength()), mathml, write, "", "", ""))
            << CMlError::Instance().GetDetail();
        std::string reference = "&#x" + Hex(s.character) + ";";
        if (s.mark != 0) {
            reference += "&#x" + Hex(s.mark) + ";";
        }
        EXPECT_NE(mathml.find("<mo>" + reference + "</mo>"), std::string::npos) << mathml;

        const std::string row = "\\S(" + std::to_string(s.id) + ")";
        for (const std::string& page : {mathml, "<math><mo>" + TextOf(s) + "</mo></math>",
                                        "<math><apply><plus/><ci>a</ci><ci>" + TextOf(s) + "</ci></apply></math>"}) {
            std::string back;
            ASSERT_TRUE(MlConvertMathMLToQxf(page, back, read)) << page;
            EXPECT_NE(back.find(row), std::string::npos) << page << "\n" << back;
        }
        // The character (and its mark) pasted as LaTeX text.
        std::string fromLatex;
        bool handedBack = false;
        std::string rest;
        ASSERT_TRUE(MlConvertLatexToQxf("$a" + TextOf(s) + "b$", fromLatex, read, handedBack, rest));
        EXPECT_NE(fromLatex.find(row), std::string::npos) << fromLatex;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
