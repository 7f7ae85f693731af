// The exports of what the readers write: the QXF texts the reader tests noted are opened as the editor opens them
// and the document it then writes goes through MathML, LaTeX, AsciiMath, Wolfram Alpha and speech text, once every
// test has run; each must convert.
#include "convert_import/reader_exports.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "convert/export/ml_entry_points.h"
#include "convert/import/ml_import_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert_import/latex_fixture.h"
#include "fuzz/fuzz_targets.h"

namespace QX_TEST_FILE {
namespace {

std::vector<std::string>& Noted() {
    static std::vector<std::string> texts;
    return texts;
}

std::unordered_set<std::string>& Seen() {
    static std::unordered_set<std::string> seen;
    return seen;
}

// The five conversions of the document the editor makes of a reader's text; the names of those that failed, with
// their error, else "".
std::string FailedExports(const std::string& readerQxf) {
    std::string qxf;
    if (!qxfuzz::EditorRead(readerQxf, &qxf)) {
        return "the editor refuses the text";
    }
    MlResetConversionContext();
    // The editor writes the compact form.
    MlMathMLOptions mathml;
    mathml.CompactFormat = 1;
    mathml.Format = 2;
    mathml.HTMLHeader = 1;
    mathml.WarningComment = 1;
    MlLatexOptions latex;
    latex.CompactFormat = 1;
    latex.Flavour = 1;
    MlAsciiMathOptions ascii;
    ascii.CompactFormat = 1;
    MlMathSpeechOptions speech;
    speech.CompactFormat = 1;
    std::string failed;
    std::string out;
    const auto check = [&](const char* name, bool ok) {
        if (!ok) {
            failed += std::string(name) + " (" + std::to_string(CMlError::Instance().GetCode()) + " " +
                      CMlError::Instance().GetDetail() + ") ";
        }
    };
    check("MathML", MlConvertQxfToMathML(qxf, out, mathml, "", "", ""));
    check("LaTeX", MlConvertQxfToLatex(qxf, out, latex, "", "", ""));
    check("AsciiMath", MlConvertQxfToAsciiMath(qxf, out, ascii));
    check("Wolfram Alpha", MlConvertQxfToWolframAlpha(qxf, out, ascii));
    check("speech", MlConvertQxfToMathSpeech(qxf, out, speech));
    return failed;
}

class ReaderOutputExports : public ::testing::Environment {
public:
    void TearDown() override {
        for (const std::string& qxf : Noted()) {
            MlResetConversionContext();
            const std::string failed = FailedExports(qxf);
            EXPECT_EQ(failed, "") << qxf;
        }
        MlResetConversionContext();
    }
};

const auto* const g_readerOutputExports = ::testing::AddGlobalTestEnvironment(new ReaderOutputExports);

}  // namespace
}  // namespace QX_TEST_FILE

void NoteReaderQxf(const std::string& qxf) {
    if (QX_TEST_FILE::Seen().insert(qxf).second) {
        QX_TEST_FILE::Noted().push_back(qxf);
    }
}

const std::vector<std::string>& NotedReaderQxf() { return QX_TEST_FILE::Noted(); }

namespace QX_TEST_FILE {

// The over-accent the LaTeX reader builds of a stacked accented letter (\overset, \stackrel) converts: the failure
// that twelve formulas of a public test set met.
TEST(ReaderOutputExportsTest, StackedAccentedLettersExport) {
    for (const char* latex : {"\\overset{x}{\\hat{a}}", "\\stackrel{def}{\\tilde{b}}", "\\underset{x}{\\bar{a}}",
                              "\\overset{\\hat{x}}{\\vec{a}}", "\\overset{x}{\\dot{\\hat{a}}}"}) {
        const std::string qxf = LatexQxf(latex);
        EXPECT_EQ(FailedExports(qxf), "") << latex << "\n" << qxf;
    }
}
}  // namespace QX_TEST_FILE
