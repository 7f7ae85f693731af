// The MathML writer builds its document in the XML wrapper's light nodes; the library's DOM, which it used
// before, must give the very same text. Compared over a corpus of varied equations under the output forms.
#include "convert/export/ml_frontend_mathml.h"
#include "convert/import/ml_import_entry_points.h"
#include "convert_export/export_test_support.h"

#include <atomic>
#include <string>
#include <vector>

namespace {

// Whether the conversions of this program fail once their document is serialised.
std::atomic<bool> g_failAfterSerialising{false};

}  // namespace

bool MlMathMLFailsAfterSerialisingForTests() { return g_failAfterSerialising.load(); }

namespace QX_TEST_FILE {
namespace {

// Equations read from LaTeX: the reader's content under the editor's header, as the editor would hold them.
const char* const kLatexCorpus[] = {
    "x=\\frac{-b\\pm\\sqrt{b^2-4ac}}{2a}",
    "\\sum_{i=1}^{n} a_{i}^{2}+\\prod_{k=0}^{\\infty} q_k",
    "\\int_0^1 f(x)\\,dx = \\lim_{n\\to\\infty} \\frac{1}{n}",
    "\\alpha\\beta\\gamma\\Gamma\\Delta\\omega\\varepsilon\\vartheta",
    "\\sqrt[3]{y}+\\sqrt{\\sqrt{z}}",
    "\\left( x+1 \\right)\\left[ y \\right]\\left\\{ z \\right.\\left| w \\right|",
    "\\begin{pmatrix} a & b \\\\ c & d \\end{pmatrix}\\begin{vmatrix} 1 & 0 \\\\ 0 & 1 \\end{vmatrix}",
    "f(x)=\\begin{cases} 0 & x<0 \\\\ 1 & x\\ge 0 \\end{cases}",
    "\\begin{array}{|l|c|r|}\\hline a & b & c \\\\ \\hline d & e & f \\end{array}",
    "\\text{a & b < c > \"q\" 'r'} + \\mbox{caf\xC3\xA9}",
    "\\mathrm{sin}\\,x + \\sin x + \\log_2 y + \\operatorname{tr} A",
    "\\hat{a}\\tilde{b}\\vec{c}\\bar{d}\\dot{e}\\ddot{f}\\widehat{xy}\\overline{z}",
    "\\overbrace{a+b}^{n}\\underbrace{c+d}_{m}\\overset{!}{=}\\underset{x}{\\max}",
    "\\xrightarrow{abc}\\xleftarrow[u]{v}\\stackrel{def}{=}",
    "{\\color{red} x}+\\color{blue}{y}\\boxed{z}\\phantom{w}",
    "a\\hspace{1em}b\\quad c\\qquad d\\!e\\,f\\;g\\:h",
    "x' + y'' + f^{\\prime}(t) + {}^{n}C_{k}",
    "\\le\\ge\\ne\\approx\\equiv\\subset\\supseteq\\in\\notin\\forall\\exists\\partial\\nabla\\infty",
    "\\{ \\} \\% \\& \\# \\_ \\$",
    "\\mathbb{R}\\mathcal{L}\\mathfrak{g}\\mathbf{v}\\mathit{w}\\mathsf{s}\\mathtt{t}",
    "\\frac{\\frac{\\frac{a}{b}}{c}}{\\frac{d}{\\frac{e}{f}}}",
    "\\displaystyle\\sum_{i} {\\scriptstyle x_{i}} \\tfrac{1}{2}\\dfrac{3}{4}\\binom{n}{k}",
    "\\begin{aligned} a &= b \\\\ c &= d \\end{aligned}",
    "\\nosuchcommand{x} + y",
};

std::vector<std::string> Corpus() {
    std::vector<std::string> corpus;
    for (const ExportRow& row : ExportTable()) {
        corpus.push_back(QxfWithContent(row.Body));
    }
    const MlConvertOptions options = MlEditorImportOptions();
    for (const char* latex : kLatexCorpus) {
        std::string qxf;
        bool handedBack = false;
        std::string backText;
        EXPECT_TRUE(MlConvertLatexToQxf("$" + std::string(latex) + "$", qxf, options, handedBack, backText)) << latex;
        const size_t open = qxf.find('{', qxf.find("\\CONTENT"));
        const size_t close = qxf.rfind('}');
        EXPECT_TRUE(open != std::string::npos && close != std::string::npos && close > open) << latex;
        if (open != std::string::npos && close != std::string::npos && close > open) {
            corpus.push_back(QxfWithContent(qxf.substr(open + 1, close - open - 1)));
        }
    }
    return corpus;
}

// The output forms: entity style, prefix form, indentation, page, attribute minimising, content markup, warnings.
std::vector<MlMathMLOptions> OptionSets() {
    std::vector<MlMathMLOptions> sets;
    MlMathMLOptions o = ExportMathMLOptions();
    sets.push_back(o);
    o.Entity = 1;
    o.Format = 1;
    o.IndentOutput = 1;
    o.HTMLHeader = 1;
    sets.push_back(o);
    o = ExportMathMLOptions();
    o.Entity = 2;
    o.Format = 0;
    o.MinimizeAttr = 0;
    o.ContentMarkup = 1;
    sets.push_back(o);
    o = ExportMathMLOptions();
    o.IndentOutput = 1;
    o.WarningComment = 0;
    o.Entity = 1;
    sets.push_back(o);
    return sets;
}

class MathMLDocumentTest : public ExportTest {
protected:
    void TearDown() override {
        CMlQxfMathMLFrontEnd::BuildOnDom(false);
        g_failAfterSerialising = false;
        ExportTest::TearDown();
    }
};

TEST_F(MathMLDocumentTest, LightDocumentWritesWhatTheDomWrites) {
    const std::vector<std::string> corpus = Corpus();
    ASSERT_GT(corpus.size(), std::size(kLatexCorpus));
    const std::vector<MlMathMLOptions> sets = OptionSets();
    for (size_t i = 0; i < corpus.size(); ++i) {
        for (size_t s = 0; s < sets.size(); ++s) {
            SCOPED_TRACE("equation " + std::to_string(i) + " options " + std::to_string(s));
            std::string dom, light;
            CMlQxfMathMLFrontEnd::BuildOnDom(true);
            ASSERT_TRUE(MlConvertQxfToMathML(corpus[i], dom, sets[s], "Gen -- x", "a&b<c>", "\\sqrt{x}"));
            CMlQxfMathMLFrontEnd::BuildOnDom(false);
            ASSERT_TRUE(MlConvertQxfToMathML(corpus[i], light, sets[s], "Gen -- x", "a&b<c>", "\\sqrt{x}"));
            EXPECT_EQ(light, dom);
            EXPECT_NE(light.find("math"), std::string::npos);
        }
    }
}

// A large document's text is let go when the conversion fails after writing it, as after a success; a small one
// is kept for the next conversion.
TEST_F(MathMLDocumentTest, LargeDocumentTextIsLetGoOnFailureToo) {
    std::string body;
    for (int i = 0; i < 60000; ++i) {
        body += "\\C(abcdefgh)";
    }
    const std::string large = QxfWithContent("\\B{" + body + "}");
    const std::string small = QxfWithContent("\\B{\\C(x)}");
    const MlMathMLOptions options = ExportMathMLOptions();
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "failing" : "succeeding");
        g_failAfterSerialising = fail;
        std::string out;
        EXPECT_EQ(MlConvertQxfToMathML(large, out, options, "", "", ""), !fail);
        EXPECT_LE(CMlQxfMathMLFrontEnd::KeptDocumentTextCapacity(), size_t{4} << 20);
        EXPECT_EQ(MlConvertQxfToMathML(small, out, options, "", "", ""), !fail);
        EXPECT_GT(CMlQxfMathMLFrontEnd::KeptDocumentTextCapacity(), 0u);
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
