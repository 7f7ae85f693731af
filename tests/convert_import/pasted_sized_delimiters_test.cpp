// Sized delimiters (TeX's \big family, and MathML's minsize as KaTeX and MathJax write them) paste as fences of the
// fixed height the text asks for, whatever they hold; every copy keeps that height: the LaTeX copies write TeX's
// sized words (pdflatex prints them as tall as the same TeX typed by hand, KaTeX reads the web's), the MathML copy
// writes minsize and maxsize, and each reads back as it was. AsciiMath and speech, which have no sizes, say so.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "convert_import/katex_fixture.h"
#include "convert_import/latex_copies_fixture.h"
#include "convert_import/mathjax_fixture.h"
#include "convert_import/pasted_window_content.h"
#include "convert_import/tex_dialect_fixture.h"
#include "support/ink_compare.h"
#include "support/run_tool.h"

namespace QX_TEST_FILE {
namespace {

// The content without its attribute blocks: KaTeX's and MathJax's MathML give a delimiter no size record of its
// own, the LaTeX paste of a sized pair does.
std::string WithoutAttributes(const std::string& content) {
    return std::regex_replace(content, std::regex(R"((\\[A-Z])\[[^\]]*\])"), "$1");
}

struct SizedCase {
    const char* Tex;
    const char* Part;     // the sized delimiters in the window's content
    const char* Katex;    // KaTeX's (0.16.11) MathML row of the TeX
    const char* MathJax;  // MathJax's (3.2.2) MathML of the TeX
};

const SizedCase kCases[] = {
    {"F(x)\\Big|_a^b", "\\T(2,5,3){\\B{}\\V(22)}\\T(15){\\B{\\C(a)}\\B{\\C(b)}}",
     "<mrow><mi>F</mi><mo stretchy=\"false\">(</mo><mi>x</mi><mo stretchy=\"false\">)</mo><msubsup><mo "
     "fence=\"false\" stretchy=\"true\" minsize=\"1.8em\" maxsize=\"1.8em\">\u2223</mo><mi>a</mi><mi>b</mi>"
     "</msubsup></mrow>",
     "<mi>F</mi><mo stretchy=\"false\">(</mo><mi>x</mi><mo stretchy=\"false\">)</mo><msubsup><mrow "
     "data-mjx-texclass=\"ORD\"><mo minsize=\"1.623em\" maxsize=\"1.623em\">|</mo></mrow><mi>a</mi><mi>b</mi>"
     "</msubsup>"},
    {"\\big( x \\big)", "\\T(0,5,1){\\B{\\C(x)}\\V(3)\\V(4)}",
     "<mrow><mo fence=\"false\" stretchy=\"true\" minsize=\"1.2em\" maxsize=\"1.2em\">(</mo><mi>x</mi><mo "
     "fence=\"false\" stretchy=\"true\" minsize=\"1.2em\" maxsize=\"1.2em\">)</mo></mrow>",
     "<mrow data-mjx-texclass=\"ORD\"><mo minsize=\"1.2em\" maxsize=\"1.2em\">(</mo></mrow><mi>x</mi><mrow "
     "data-mjx-texclass=\"ORD\"><mo minsize=\"1.2em\" maxsize=\"1.2em\">)</mo></mrow>"},
    {"\\Bigg[ x \\Bigg]", "\\T(0,5,8){\\B{\\C(x)}\\V(5)\\V(6)}",
     "<mrow><mo fence=\"false\" stretchy=\"true\" minsize=\"3em\" maxsize=\"3em\">[</mo><mi>x</mi><mo "
     "fence=\"false\" stretchy=\"true\" minsize=\"3em\" maxsize=\"3em\">]</mo></mrow>",
     "<mrow data-mjx-texclass=\"ORD\"><mo minsize=\"2.470em\" maxsize=\"2.470em\">[</mo></mrow><mi>x</mi><mrow "
     "data-mjx-texclass=\"ORD\"><mo minsize=\"2.470em\" maxsize=\"2.470em\">]</mo></mrow>"},
    {"a \\bigm| b", "\\C(a)\\T(2,5,1){\\B{}\\V(22)}\\C(b)",
     "<mrow><mi>a</mi><mo fence=\"false\" stretchy=\"true\" minsize=\"1.2em\" maxsize=\"1.2em\">\u2223</mo>"
     "<mi>b</mi></mrow>",
     "<mi>a</mi><mrow data-mjx-texclass=\"REL\"><mo minsize=\"1.2em\" maxsize=\"1.2em\">|</mo></mrow><mi>b</mi>"},
    {"\\bigl[ x \\bigr]", "\\T(0,5,1){\\B{\\C(x)}\\V(5)\\V(6)}",
     "<mrow><mo fence=\"true\" stretchy=\"true\" minsize=\"1.2em\" maxsize=\"1.2em\">[</mo><mi>x</mi><mo "
     "fence=\"true\" stretchy=\"true\" minsize=\"1.2em\" maxsize=\"1.2em\">]</mo></mrow>",
     "<mrow data-mjx-texclass=\"OPEN\"><mo minsize=\"1.2em\" maxsize=\"1.2em\">[</mo></mrow><mi>x</mi><mrow "
     "data-mjx-texclass=\"CLOSE\"><mo minsize=\"1.2em\" maxsize=\"1.2em\">]</mo></mrow>"},
    {"\\Bigl\\{ x \\Bigr\\} \\biggl\\langle y \\biggr\\rangle z",
     "\\T(0,5,3){\\B{\\C(x)}\\V(7)\\V(8)}\\T(0,5,6){\\B{\\C(y)}\\V(9)\\V(10)}\\C(z)",
     "<mrow><mo fence=\"true\" stretchy=\"true\" minsize=\"1.8em\" maxsize=\"1.8em\">{</mo><mi>x</mi><mo "
     "fence=\"true\" stretchy=\"true\" minsize=\"1.8em\" maxsize=\"1.8em\">}</mo><mo fence=\"true\" "
     "stretchy=\"true\" minsize=\"2.4em\" maxsize=\"2.4em\">\u27E8</mo><mi>y</mi><mo fence=\"true\" "
     "stretchy=\"true\" minsize=\"2.4em\" maxsize=\"2.4em\">\u27E9</mo><mi>z</mi></mrow>",
     "<mrow data-mjx-texclass=\"OPEN\"><mo minsize=\"1.623em\" maxsize=\"1.623em\">{</mo></mrow><mi>x</mi><mrow "
     "data-mjx-texclass=\"CLOSE\"><mo minsize=\"1.623em\" maxsize=\"1.623em\">}</mo></mrow><mrow "
     "data-mjx-texclass=\"OPEN\"><mo minsize=\"2.047em\" maxsize=\"2.047em\">\u27E8</mo></mrow><mi>y</mi><mrow "
     "data-mjx-texclass=\"CLOSE\"><mo minsize=\"2.047em\" maxsize=\"2.047em\">\u27E9</mo></mrow><mi>z</mi>"},
};

// The TeX, KaTeX's MathML of it and MathJax's paste as the delimiters of the size asked for.
TEST(PastedSizedDelimiters, KeepTheSizeTheTextAsksFor) {
    for (const SizedCase& c : kCases) {
        SCOPED_TRACE(c.Tex);
        for (const std::string& pasted : {std::string("$") + c.Tex + "$", KatexMathML(c.Katex, c.Tex),
                                          BareMathML(c.Katex), BareMathML(c.MathJax)}) {
            const std::string content = WithoutAttributes(PastedContent(pasted));
            EXPECT_NE(content.find(c.Part), std::string::npos) << pasted << "\n" << content;
        }
    }
}

// A sized pair keeps the size it asks for around content of any height (the reader's rule for the "\bigl" family
// was "\left" ... "\right", which grows with the content and so loses the size); "\left" ... "\right" still grows.
TEST(PastedSizedDelimiters, SizedPairsDoNotGrowWithTheirContent) {
    EXPECT_EQ(PastedContent("$\\bigl( \\frac{a}{b} \\bigr) \\left( \\frac{a}{b} \\right)$"),
              "\\B{\\T(0,5,1){\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}\\V[,,,,,,012,,,,](3)\\V[,,,,,,012,,,,](4)}"
              "\\T(0,3){\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}\\V(3)\\V(4)}}");
    // Words that pair with nothing are delimiters alone; mixed sizes do not pair.
    EXPECT_EQ(WithoutAttributes(PastedContent("$\\big( x \\Big)$")),
              "\\B{\\T(1,5,1){\\B{}\\V(3)}\\C(x)\\T(2,5,3){\\B{}\\V(4)}}");
    EXPECT_EQ(WithoutAttributes(PastedContent("$\\bigl( x$")), "\\B{\\T(1,5,1){\\B{}\\V(3)}\\C(x)}");
}

// Every copy keeps the size: the LaTeX kinds and the MathML copy read back as the window's content; AsciiMath and
// speech write the fences and note that they cannot size them.
TEST(PastedSizedDelimiters, CopiesReadBackAtTheirSize) {
    std::string all = "$";
    for (const SizedCase& c : kCases) {
        all += c.Tex;
        all += ' ';
    }
    std::string saved;
    const std::string content = PastedContent(all + "$", &saved);
    for (const SizedCase& c : kCases) {
        EXPECT_NE(WithoutAttributes(content).find(c.Part), std::string::npos) << content;
    }
    for (const LatexKind& kind : kLatexKinds) {
        SCOPED_TRACE(kind.Name);
        std::string warnings;
        const std::string copy = LatexCopyOf(saved, kind, &warnings);
        EXPECT_NE(copy.find("\\Biggl[{x}\\Biggr]"), std::string::npos) << copy;
        EXPECT_NE(copy.find("\\Bigr|}_{a}^{b}"), std::string::npos) << copy;
        EXPECT_EQ(copy.find("\\left"), std::string::npos) << copy;
        EXPECT_EQ(warnings, "");
        EXPECT_EQ(PastedContent(copy), content) << copy;
    }
    const std::string mathml = MathMLOf(saved);
    EXPECT_NE(mathml.find("maxsize=\"3em\" minsize=\"3em\""), std::string::npos) << mathml;
    EXPECT_EQ(WithoutAttributes(PastedContent(mathml)), WithoutAttributes(content)) << mathml;
    MlAsciiMathOptions asciiMath;
    asciiMath.CompactFormat = 1;
    std::string text;
    ASSERT_TRUE(MlConvertQxfToAsciiMath(saved, text, asciiMath)) << CMlError::Instance().GetDetail();
    EXPECT_NE(text.find("[ x ]"), std::string::npos) << text;
    EXPECT_NE(CMlWarning::GetInstance().GetText().find("fence of a fixed height"), std::string::npos) << text;
    MlResetConversionContext();
    MlMathSpeechOptions speech;
    speech.CompactFormat = 1;
    text.clear();
    ASSERT_TRUE(MlConvertQxfToMathSpeech(saved, text, speech)) << CMlError::Instance().GetDetail();
    EXPECT_NE(text.find("left bracket x right bracket"), std::string::npos) << text;
    EXPECT_NE(CMlWarning::GetInstance().GetText().find("fence of a fixed height"), std::string::npos) << text;
    MlResetConversionContext();
}

// TeX's sized relations ("\\bigm|" to "\\Biggm|", of "|", "\\|" and "\\vert"), as typed and as KaTeX (0.16.11,
// which writes "\\bigm|" as it writes "\\big|": no fence, between two operands) and MathJax (3.2.2, a row of the
// relation class) write them in MathML.
struct SizedRelationCase {
    const char* Tex;
    const char* Bar;      // the bar as the window holds it
    const char* Word;     // the LaTeX copies' word for it
    const char* Katex;    // KaTeX's MathML row
    const char* MathJax;  // MathJax's MathML
};

const SizedRelationCase kRelations[] = {
    {"a \\bigm| b", "\\T[,,,,4,,,,,](2,5,1){\\B{}\\V(22)}", "\\bigm|",
     "<mrow><mi>a</mi><mo fence=\"false\" stretchy=\"true\" minsize=\"1.2em\" maxsize=\"1.2em\">\u2223</mo>"
     "<mi>b</mi></mrow>",
     "<mi>a</mi><mrow data-mjx-texclass=\"REL\"><mo minsize=\"1.2em\" maxsize=\"1.2em\">|</mo></mrow><mi>b</mi>"},
    {"a \\Bigm| b", "\\T[,,,,4,,,,,](2,5,3){\\B{}\\V(22)}", "\\Bigm|",
     "<mrow><mi>a</mi><mo fence=\"false\" stretchy=\"true\" minsize=\"1.8em\" maxsize=\"1.8em\">\u2223</mo>"
     "<mi>b</mi></mrow>",
     "<mi>a</mi><mrow data-mjx-texclass=\"REL\"><mo minsize=\"1.623em\" maxsize=\"1.623em\">|</mo></mrow>"
     "<mi>b</mi>"},
    {"a \\biggm\\| b", "\\T[,,,,4,,,,,](2,5,6){\\B{}\\V(24)}", "\\biggm\\|",
     "<mrow><mi>a</mi><mo fence=\"false\" stretchy=\"true\" minsize=\"2.4em\" maxsize=\"2.4em\">\u2225</mo>"
     "<mi>b</mi></mrow>",
     "<mi>a</mi><mrow data-mjx-texclass=\"REL\"><mo minsize=\"2.047em\" maxsize=\"2.047em\" "
     "symmetric=\"true\">\u2016</mo></mrow><mi>b</mi>"},
    {"a \\Biggm\\vert b", "\\T[,,,,4,,,,,](2,5,8){\\B{}\\V(22)}", "\\Biggm|",
     "<mrow><mi>a</mi><mo fence=\"false\" stretchy=\"true\" minsize=\"3em\" maxsize=\"3em\">\u2223</mo>"
     "<mi>b</mi></mrow>",
     "<mi>a</mi><mrow data-mjx-texclass=\"REL\"><mo minsize=\"2.470em\" maxsize=\"2.470em\">|</mo></mrow>"
     "<mi>b</mi>"},
};

// The content with only the delimiters' stated size left out (what the readers of the copies give a sign differs
// there alone): the class of the bar stays.
std::string WithoutStatedSizes(const std::string& content) {
    return std::regex_replace(content, std::regex(R"(\\V\[,,,,,,012,,,,\])"), "\\V");
}

// A sized relation is the relation of class 4 in every reading (the TeX, KaTeX's and MathJax's MathML), and each
// copy writes it so that it reads back the same: TeX's word in the LaTeX kinds and Plain TeX, the relation's spaces
// in MathML. The plain sized bar, a sized pair and a bar that pairs stay what they were.
TEST(PastedSizedDelimiters, ARelationOfASizeKeepsItsClassInEveryCopy) {
    for (const SizedRelationCase& c : kRelations) {
        SCOPED_TRACE(c.Tex);
        const std::string expected = std::string("\\B{\\C(a)") + c.Bar + "\\C(b)}";
        std::string saved;
        const std::string content = PastedContent(std::string("$") + c.Tex + "$", &saved);
        EXPECT_EQ(WithoutStatedSizes(content), expected);
        for (const std::string& pasted : {KatexMathML(c.Katex, c.Tex), BareMathML(c.Katex), BareMathML(c.MathJax)}) {
            EXPECT_EQ(WithoutStatedSizes(PastedContent(pasted)), expected) << pasted;
        }
        for (const LatexKind& kind : kLatexKinds) {
            SCOPED_TRACE(kind.Name);
            std::string warnings;
            const std::string copy = LatexCopyOf(saved, kind, &warnings);
            EXPECT_NE(copy.find(std::string("a") + c.Word + "b"), std::string::npos) << copy;
            EXPECT_EQ(warnings, "");
            EXPECT_EQ(PastedContent(copy), content) << copy;
        }
        const std::string mathml = MathMLOf(saved);
        EXPECT_NE(mathml.find("lspace=\"0.2778em\""), std::string::npos) << mathml;
        EXPECT_EQ(WithoutStatedSizes(PastedContent(mathml)), expected) << mathml;
        const texpaste::plain_tex_copy plain = texpaste::PlainTexCopyOf(saved);
        EXPECT_NE(plain.text.find(c.Word), std::string::npos) << plain.text;
        EXPECT_TRUE(plain.notes.empty()) << plain.notes.front();
        EXPECT_EQ(WithoutStatedSizes(PastedContent(plain.text)), expected) << plain.text;
    }
    // "\\big|" alone, a sized pair and bars that pair keep no class; a relation between a pair's bars stays inside.
    EXPECT_EQ(WithoutStatedSizes(PastedContent("$a \\big| b \\bigl( c \\bigr) \\Big| d \\Big|$")),
              "\\B{\\C(a)\\T(2,5,1){\\B{}\\V(22)}\\C(b)\\T(0,5,1){\\B{\\C(c)}\\V(3)\\V(4)}"
              "\\T(0,5,3){\\B{\\C(d)}\\V(22)\\V(22)}}");
    EXPECT_EQ(WithoutStatedSizes(PastedContent("$\\big| a \\bigm| b \\big|$")),
              "\\B{\\T(0,5,1){\\B{\\C(a)\\T[,,,,4,,,,,](2,5,1){\\B{}\\V(22)}\\C(b)}\\V(22)\\V(22)}}");
    // KaTeX's bars that pair are the pair, not two relations.
    EXPECT_EQ(WithoutStatedSizes(PastedContent(BareMathML(
                  "<mrow><mi>a</mi><mo>=</mo><mo fence=\"false\" stretchy=\"true\" minsize=\"1.2em\" "
                  "maxsize=\"1.2em\">\u2223</mo><mi>x</mi><mo fence=\"false\" stretchy=\"true\" minsize=\"1.2em\" "
                  "maxsize=\"1.2em\">\u2223</mo><mo>+</mo><mn>1</mn></mrow>"))),
              "\\B{\\C(a)\\S(187)\\T(0,5,1){\\B{\\C(x)}\\V(22)\\V(22)}\\S(378)\\C(1)}");
}

// pdflatex and KaTeX read the LaTeX copies of a sized relation, pdftex the Plain TeX copy, and MathJax sets the
// MathML copy as wide as it sets the TeX (the relation's room on either side; the plain bar's is narrower).
TEST(PastedSizedDelimiters, ARelationOfASizesCopiesPrintAsTheRelation) {
    testtools::ScratchFolder scratch("sized_relations");
    std::vector<std::string> web;
    std::vector<std::string> widths = {"node", std::string(QX_TEST_DATA_DIR) + "/convert_import/mathjax_extents.js"};
    int index = 0;
    for (const SizedRelationCase& c : kRelations) {
        SCOPED_TRACE(c.Tex);
        std::string saved;
        PastedContent(std::string("$") + c.Tex + "$", &saved);
        for (const LatexKind& kind : kLatexKinds) {
            const std::string copy = LatexCopyOf(saved, kind);
            if (!CopiesWholeDocument(kind)) {
                web.push_back(WebFormula(copy));
                continue;
            }
            const LatexPrint print = PrintLatex(scratch, "copy" + std::to_string(index++), copy);
            EXPECT_EQ(print.Faults, "") << copy;
            EXPECT_EQ(print.Text.Exit, 0) << copy;  // a page was printed
        }
        if (testtools::ToolsStart(scratch, {"pdftex"})) {
            const std::string plain = texpaste::PlainTexCopyOf(saved).text;
            EXPECT_EQ(texpaste::PdftexFaults(scratch, "plain" + std::to_string(index++), plain), "") << plain;
        }
        widths.push_back(std::string("tex:") + c.Tex);
        widths.push_back(scratch.Write("copy" + std::to_string(index++) + ".xml", MathMLOf(saved)));
        std::string plainBar = c.Tex;
        plainBar.erase(plainBar.find('m'), 1);
        widths.push_back("tex:" + plainBar);
    }
    std::string why;
    const std::filesystem::path katex = KatexModules(scratch, why);
    if (!katex.empty()) {
        const std::vector<std::string> refusals = KatexRefusals(scratch, katex, web);
        for (size_t k = 0; k < web.size(); ++k) {
            EXPECT_EQ(refusals[k], "") << web[k];
        }
    }
    const std::filesystem::path mathjax = MathJaxModules(scratch, why);
    if (mathjax.empty()) {
        GTEST_SKIP() << why;
    }
    widths.insert(widths.begin() + 2, mathjax.string());
    const testtools::ToolResult run = scratch.Run(widths);
    ASSERT_EQ(run.Exit, 0) << run.Output;
    std::vector<double> measured;
    std::istringstream lines(run.Output);
    for (std::string line; std::getline(lines, line);) {
        measured.push_back(line == "none" ? -1.0 : std::stod(line));
    }
    ASSERT_EQ(measured.size(), 3 * std::size(kRelations)) << run.Output;
    for (size_t i = 0; i < std::size(kRelations); ++i) {
        SCOPED_TRACE(kRelations[i].Tex);
        EXPECT_GT(measured[3 * i], 0.0);
        EXPECT_NEAR(measured[3 * i + 1], measured[3 * i], 0.01);
        EXPECT_GT(measured[3 * i] - measured[3 * i + 2], 0.5);
    }
}

// The ink height of a PDF's page at 720 dpi, in pixels (-1 where it cannot be had).
int InkHeight(const testtools::ScratchFolder& scratch, const std::string& name) {
    const std::string pdf = (scratch.Path() / (name + ".pdf")).string();
    const std::string png = (scratch.Path() / name).string();
    scratch.Run({"pdftoppm", "-r", "720", "-png", "-singlefile", pdf, png});
    GreyPicture picture;
    if (!ReadGreyPicture(png + ".png", picture)) {
        return -1;
    }
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.Ink(x, y)) {
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
        }
    }
    return top < 0 ? -1 : bottom - top + 1;
}

// pdflatex prints each LaTeX copy of a sized delimiter as tall as the same TeX typed by hand, in a document of the
// copy's own class; KaTeX reads the copies meant for the web.
TEST(PastedSizedDelimiters, LatexCopiesPrintAtTheSizeAsked) {
    testtools::ScratchFolder scratch("sized_delimiters");
    std::vector<std::string> web;
    int index = 0;
    for (const SizedCase& c : kCases) {
        SCOPED_TRACE(c.Tex);
        std::string saved;
        PastedContent(std::string("$") + c.Tex + "$", &saved);
        for (const LatexKind& kind : kLatexKinds) {
            const std::string copy = LatexCopyOf(saved, kind);
            if (!CopiesWholeDocument(kind)) {
                web.push_back(WebFormula(copy));
                continue;
            }
            // The same document with the TeX typed by hand in place of the copy's formula.
            const std::string typed =
                std::regex_replace(copy, std::regex(R"(\$\n[^$]*\n\$)"), std::string("$") + c.Tex + "$");
            ASSERT_NE(typed, copy);
            const std::string name = "copy" + std::to_string(index++);
            EXPECT_EQ(PrintLatex(scratch, name, copy).Faults, "") << copy;
            EXPECT_EQ(PrintLatex(scratch, name + "typed", typed).Faults, "") << typed;
            const int printed = InkHeight(scratch, name);
            ASSERT_GT(printed, 0) << copy;
            EXPECT_NEAR(printed, InkHeight(scratch, name + "typed"), 2) << copy;
        }
    }
    std::string why;
    const std::filesystem::path modules = KatexModules(scratch, why);
    if (modules.empty()) {
        GTEST_SKIP() << why;
    }
    const std::vector<std::string> refusals = KatexRefusals(scratch, modules, web);
    for (size_t k = 0; k < web.size(); ++k) {
        EXPECT_EQ(refusals[k], "") << web[k];
    }
}

// The Plain TeX copy writes a fixed fence as plain TeX's size word nearest to it: pdftex prints it as tall as the
// same TeX typed by hand, and it pastes back as the fence at its height. A height between two words' is printed at
// the nearer word's and kept in a mark for our reader.
TEST(PastedSizedDelimiters, PlainTexCopiesPrintAtTheSizeAskedAndReadBack) {
    testtools::ScratchFolder scratch("sized_delimiters_plain");
    const bool tools = testtools::ToolsStart(scratch, {"pdftex", "pdftoppm"});
    int index = 0;
    auto check = [&](const std::string& qxf, const std::string& typed, const std::string& part) {
        SCOPED_TRACE(typed);
        const texpaste::plain_tex_copy copy = texpaste::PlainTexCopyOf(qxf);
        EXPECT_EQ(copy.text.find("\\left"), std::string::npos) << copy.text;
        EXPECT_TRUE(copy.notes.empty()) << copy.notes.front();
        const std::string back = WithoutAttributes(PastedContent(copy.text));
        EXPECT_NE(back.find(part), std::string::npos) << copy.text << "\n" << back;
        EXPECT_EQ(back, WithoutAttributes(WithoutLineEnds(LatexContentOf(qxf)))) << copy.text;
        if (!tools) {
            return;
        }
        const std::string name = "plain" + std::to_string(index++);
        EXPECT_EQ(texpaste::PdftexFaults(scratch, name, copy.text), "") << copy.text;
        EXPECT_EQ(texpaste::PdftexFaults(scratch, name + "typed", "$$" + typed + "$$"), "") << typed;
        const int printed = InkHeight(scratch, name);
        ASSERT_GT(printed, 0) << copy.text;
        EXPECT_NEAR(printed, InkHeight(scratch, name + "typed"), 2) << copy.text;
    };
    for (const SizedCase& c : kCases) {
        std::string saved;
        PastedContent(std::string("$") + c.Tex + "$", &saved);
        check(saved, c.Tex, c.Part);
    }
    // Heights between the words: "\Bigl\{" at level 4 (nearest "\Big", 3) and "\biggl\langle" at 7 (nearest
    // "\Bigg", 8).
    std::string saved;
    PastedContent("$\\Bigl\\{ x \\Bigr\\} \\biggl\\langle y \\biggr\\rangle z$", &saved);
    const std::string between =
        std::regex_replace(std::regex_replace(saved, std::regex(R"(\\T\(0,5,3\))"), "\\T(0,5,4)"),
                           std::regex(R"(\\T\(0,5,6\))"), "\\T(0,5,7)");
    ASSERT_NE(between.find("\\T(0,5,4)"), std::string::npos) << between;
    ASSERT_NE(between.find("\\T(0,5,7)"), std::string::npos) << between;
    const std::string written = texpaste::PlainTexCopyOf(between).text;
    EXPECT_NE(written.find("\\Bigl%@sizing 4\n\\{"), std::string::npos) << written;
    EXPECT_NE(written.find("\\Biggl%@sizing 7\n<"), std::string::npos) << written;
    check(between, "\\Bigl\\{ x \\Bigr\\} \\Biggl\\langle y \\Biggr\\rangle z",
          "\\T(0,5,4){\\B{\\C(x)}\\V(7)\\V(8)}\\T(0,5,7){\\B{\\C(y)}\\V(9)\\V(10)}\\C(z)");
    if (!tools) {
        GTEST_SKIP() << "pdftex or pdftoppm is not installed";
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
