// TeX's class commands around a text or a group (\mathrel{\text{or}}, \mathbin{...}, \mathpunct{...}) pasted into the
// window: what they wrap takes the spacing class as its own, so the window spaces the word as its own sign of that
// class; KaTeX's MathML of the same (an "mo" around the "mtext", its spaces telling the class) pastes as the LaTeX
// does; every LaTeX copy writes the class command again and pastes back as the same, and pdflatex sets the copies as
// the formula they came from. The class says nothing of the look of the letters it wraps: an operator word stays
// upright (\mathbin{\bmod}), letters TeX sets italic stay italic (\mathrel{sin}), in the window, the saved document
// and every copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "convert_import/mathjax_fixture.h"
#include "convert_import/pasted_window_content.h"
#include "model/ceq.h"
#include "support/row_gaps.h"
#include "support/run_tool.h"

namespace QX_TEST_FILE {
namespace {

using testtools::ClassGap;
using testtools::FindCharacter;

// The window's row from the letter A on: the node after it (its own class, -1 for none) and the gaps either side.
struct Row {
    std::string Saved;
    int32_t OwnClass = -1;
    int32_t Before = 0;
    int32_t After = 0;
};

Row PasteRow(const std::string& text) {
    Row row;
    const testtools::WindowDocument window = testtools::PasteInWindow(text, [&](ceqn_editor& engine) {
        const ceq* a = FindCharacter(engine.GetRoot(), 'A');
        ASSERT_NE(a, nullptr) << text;
        const ceq* middle = a->next;
        ASSERT_NE(middle, nullptr) << text;
        row.OwnClass = (middle->flags & ceq::kFlagOwnSpacingClass) != 0 ? static_cast<int32_t>(middle->spacingClass)
                                                                          : -1;
        row.Before = ClassGap(a, middle);
        const ceq* last = middle;
        while (last->next != nullptr && last->next->param != 'B') {
            last = last->next;
        }
        ASSERT_NE(last->next, nullptr) << text;
        row.After = ClassGap(last, last->next);
    });
    MlResetConversionContext();
    EXPECT_EQ(window.Reopened, window.Saved) << text;
    row.Saved = window.Saved;
    return row;
}

std::string Copy(const std::string& qxf, uint16_t flavour) {
    std::string latex = LatexExportedAs(qxf, flavour, flavour == 4 ? MlLatexPackageAms : 0);
    MlResetConversionContext();
    latex = std::regex_replace(latex, std::regex("</?math>"), "");
    return std::regex_replace(latex, std::regex(R"(^[\r\n$]+|[\r\n$]+$)"), "");
}

struct ClassCase {
    const char* Latex;      // between A and B
    const char* KatexRow;   // KaTeX's MathML of the same, "" where it writes none of its own
    int32_t Class;          // the window's class the word keeps
    const char* Reference;  // the window's own sign of that class, spaced as the word is
};

const ClassCase kClassCases[] = {
    {"\\mathrel{\\text{or}}", "<mo><mtext>or</mtext></mo>", 4, "="},
    {"\\mathbin{\\text{and}}", "<mo lspace=\"0.22em\" rspace=\"0.22em\"><mtext>and</mtext></mo>", 3, "+"},
    {"\\mathpunct{\\text{so}}", "<mo lspace=\"0em\" rspace=\"0.17em\"><mtext>so</mtext></mo>", 7, ","},
    // Around other groups: letters, a Greek letter as a binary sign, a minus as a relation.
    {"\\mathrel{xy}", "", 4, "="},
    {"\\mathbin{\\alpha}", "", 3, "+"},
    {"\\mathrel{-}", "", 4, "="},
    // Letters TeX sets italic, a function's among them, spaced as the class's sign.
    {"\\mathrel{sin}", "", 4, "="},
    {"\\mathpunct{mod}", "", 7, ","},
    {"\\mathbin{x}", "", 3, "+"},
};

TEST(PastedClassCommands, TheWrappedWordTakesTheClassAndCopiesBack) {
    for (const ClassCase& c : kClassCases) {
        const std::string latex = std::string("$A") + c.Latex + "B$";
        SCOPED_TRACE(latex);
        const Row row = PasteRow(latex);
        EXPECT_EQ(row.OwnClass, c.Class);
        const Row reference = PasteRow(std::string("$A") + c.Reference + "B$");
        EXPECT_EQ(row.Before, reference.Before);
        EXPECT_EQ(row.After, reference.After);
        EXPECT_GT(row.Before + row.After, 0);  // a punctuation sign has its room after it only
        const std::string content = LatexContentTrimmed(row.Saved);
        if (*c.KatexRow != '\0') {
            const std::string mathml = std::string("<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mrow><mi>A</mi>") +
                                       c.KatexRow + "<mi>B</mi></mrow></math>";
            EXPECT_EQ(LatexContentTrimmed(PasteRow(mathml).Saved), content) << mathml;
        }
        for (const uint16_t flavour : {0, 1, 2, 4}) {
            const std::string copy = Copy(row.Saved, flavour);
            SCOPED_TRACE(copy);
            EXPECT_NE(copy.find(std::string(c.Latex).substr(0, std::string(c.Latex).find('{'))), std::string::npos);
            const Row back = PasteRow(copy);
            EXPECT_EQ(LatexContentTrimmed(back.Saved), content);
            EXPECT_EQ(Copy(back.Saved, flavour), copy);
        }
    }
    // A word in an operator's class of its own sign keeps no class of its own: \mathrel{=} is the relation.
    EXPECT_EQ(PasteRow("$A\\mathrel{=}B$").OwnClass, -1);
    EXPECT_EQ(PasteRow("$A\\mathord{\\text{or}}B$").OwnClass, -1);
}

// A word a class command wraps, with the look TeX gives its letters.
struct LookCase {
    const char* Latex;      // between A and B
    const char* Look;       // the window's letters of the word: 'u' upright, 'i' italic, each after its letter
    const char* Copy;       // the AMS-LaTeX copy, without the dollars
    const char* PlainCopy;  // the LaTeX copy, where it differs
    const char* MathML;     // the token of the MathML copy that holds the word
    const char* AsciiMath;  // the AsciiMath copy
};

const LookCase kLookCases[] = {
    // Operator words: upright, as the function names they are, whatever the class.
    {"\\mathbin{\\bmod}", "muoudu", "A\\mathbin{\\bmod}B", "", "<mi>mod</mi>", " A \\ mod \\ B "},
    {"\\mathpunct{\\bmod}", "muoudu", "A\\mathpunct{\\bmod}B", "", "<mi>mod</mi>", " A \\ mod \\ B "},
    {"\\mathrel{\\sin}", "suiunu", "A\\mathrel{\\sin}B", "", "<mi>sin</mi>", " A sin B "},
    {"\\mathrel{\\operatorname{mod}}", "muoudu", "A\\mathrel{\\operatorname{mod}}B",
     "A\\mathrel{\\mathop{\\mathrm{mod}}\\nolimits}B", "<mi>mod</mi>", " A mod B "},
    // Letters: italic, though they spell a function's name.
    {"\\mathrel{sin}", "siiini", "A\\mathrel{sin}B", "", "<mi mathvariant=\"italic\">sin</mi>", " A s i n B "},
    {"\\mathop{sin}", "siiini", "A\\mathop{sin}B", "", "<mi mathvariant=\"italic\">sin</mi>", " A s i n B "},
    {"\\mathpunct{mod}", "mioidi", "A\\mathpunct{mod}B", "", "<mi mathvariant=\"italic\">mod</mi>", " A m o d B "},
    {"\\mathbin{x}", "xi", "A\\mathbin{x}B", "", "<mi mathvariant=\"italic\">x</mi>", " A x B "},
};

// The letters the window draws between A and B, each followed by 'u' where it stands upright and 'i' where italic.
std::string LettersBetween(ceqn_editor& engine) {
    std::string look;
    const ceq* a = FindCharacter(engine.GetRoot(), 'A');
    if (a == nullptr) {
        return "no A";
    }
    for (const ceq* node = a->next; node != nullptr && !(node->kind == ceq::kChar && node->param == 'B');
         node = node->next) {
        if (node->kind == ceq::kChar) {
            look += static_cast<char>(node->param);
            look += node->glyph.IsItalic() ? 'i' : 'u';
        }
    }
    return look;
}

struct Looked {
    std::string Saved;
    std::string Look;
};

Looked PasteLooked(const std::string& text) {
    Looked out;
    const testtools::WindowDocument window =
        testtools::PasteInWindow(text, [&](ceqn_editor& engine) { out.Look = LettersBetween(engine); });
    MlResetConversionContext();
    EXPECT_EQ(window.Reopened, window.Saved) << text;
    out.Saved = window.Saved;
    return out;
}

std::string LookWhenOpened(const std::string& qxf) {
    std::string look;
    testtools::window_detail::InWindow(qxf, [&](ceqn_editor& engine) { look = LettersBetween(engine); });
    MlResetConversionContext();
    return look;
}

TEST(PastedClassCommands, TheClassSaysNothingOfTheLettersLook) {
    for (const LookCase& c : kLookCases) {
        const std::string latex = std::string("$A") + c.Latex + "B$";
        SCOPED_TRACE(latex);
        const Looked pasted = PasteLooked(latex);
        EXPECT_EQ(pasted.Look, c.Look);
        EXPECT_EQ(LookWhenOpened(pasted.Saved), c.Look);
        EXPECT_EQ(Copy(pasted.Saved, 0), *c.PlainCopy != '\0' ? c.PlainCopy : c.Copy);
        EXPECT_EQ(Copy(pasted.Saved, 1), c.Copy);
        const std::string mathml = MathMLOf(pasted.Saved);
        EXPECT_NE(mathml.find(c.MathML), std::string::npos) << mathml;
        EXPECT_EQ(AsciiMathOf(pasted.Saved), c.AsciiMath);
        // Every LaTeX copy pastes back as the same.
        for (const uint16_t flavour : {0, 1, 2, 4}) {
            const std::string copy = Copy(pasted.Saved, flavour);
            SCOPED_TRACE(copy);
            const Looked back = PasteLooked(copy);
            EXPECT_EQ(LatexContentTrimmed(back.Saved), LatexContentTrimmed(pasted.Saved));
            EXPECT_EQ(back.Look, c.Look);
        }
    }
}

// One block read by the window and by the copies: a class, a nudge, a size or a colour leave the function name mod
// upright in both; a style, a face or style bits decide the look in both.
TEST(PastedClassCommands, TheWindowAndTheCopiesReadABlockAlike) {
    const Looked plain = PasteLooked("$A+B$");
    const std::string sign = "\\S(378)";
    const size_t at = plain.Saved.find(sign);
    ASSERT_NE(at, std::string::npos) << plain.Saved;
    const std::pair<const char*, bool> blocks[] = {
        {"", true},          {"[,,,,3,,,,,]", true},    {"[,,,,7]", true},           {"[5,,,,4,,,,,]", true},
        {"[,,3,,,,,,,]", true}, {"[,,,,,,,,2,]", true}, {"[,,,2,4,,,,,]", false},  {"[,,,,4,,,4,,]", false},
        {"[,,,2,,,,,,]", false},
    };
    for (const auto& [block, upright] : blocks) {
        std::string qxf = plain.Saved;
        qxf.replace(at, sign.size(), std::string("\\C") + block + "(mod)");
        SCOPED_TRACE(qxf);
        EXPECT_EQ(LookWhenOpened(qxf), upright ? "muoudu" : "mioidi");
        const std::string mathml = MathMLOf(qxf);
        EXPECT_NE(mathml.find(upright ? "<mi>mod</mi>" : "<mi mathvariant=\"italic\">mod</mi>"), std::string::npos)
            << mathml;
        const std::string latex = Copy(qxf, 1);
        EXPECT_EQ(latex.find("\\mod") != std::string::npos || latex.find("\\operatorname{mod}") != std::string::npos ||
                      latex.find("\\bmod") != std::string::npos,
                  upright)
            << latex;
    }
}

// MathJax draws the MathML and the AsciiMath copy of each word with the glyphs it draws the LaTeX pasted with:
// upright letters of operator words, italic letters of the others.
TEST(PastedClassCommands, MathJaxDrawsTheMathMLAndAsciiMathCopiesAsTheLatex) {
    const testtools::ScratchFolder scratch("qx_class_looks_");
    std::string why;
    const std::filesystem::path modules = MathJaxModules(scratch, why);
    if (modules.empty()) {
        QX_SKIP_WITHOUT_TOOL(why);
    }
    std::vector<std::string> args = {"node", std::string(QX_TEST_DATA_DIR) + "/convert_import/mathjax_glyphs.js",
                                     modules.string()};
    int n = 0;
    for (const LookCase& c : kLookCases) {
        const Looked pasted = PasteLooked(std::string("$A") + c.Latex + "B$");
        args.push_back(std::string("tex:A") + c.Latex + "B");
        args.push_back(scratch.Write("eq" + std::to_string(n++) + ".xml", MathMLOf(pasted.Saved)));
        args.push_back("am:" + AsciiMathOf(pasted.Saved));
    }
    const testtools::ToolResult run = scratch.Run(args);
    ASSERT_EQ(run.Exit, 0) << run.Output;
    std::vector<std::string> lines;
    for (size_t pos = 0; pos < run.Output.size();) {
        const size_t end = run.Output.find('\n', pos);
        // Spaces (AsciiMath's "\ ") and the function application MathJax puts after an operator atom of TeX draw
        // nothing.
        lines.push_back(std::regex_replace(run.Output.substr(pos, end - pos), std::regex(" (2061|A0)\\b"), ""));
        pos = end == std::string::npos ? run.Output.size() : end + 1;
    }
    ASSERT_EQ(lines.size(), 3 * std::size(kLookCases)) << run.Output;
    for (size_t i = 0; i < std::size(kLookCases); ++i) {
        SCOPED_TRACE(kLookCases[i].Latex);
        EXPECT_FALSE(lines[3 * i].empty());
        EXPECT_EQ(lines[3 * i + 1], lines[3 * i]) << "MathML";
        EXPECT_EQ(lines[3 * i + 2], lines[3 * i]) << "AsciiMath";
    }
}

// pdflatex sets each LaTeX copy as wide as the formula pasted (amsmath's document; plain LaTeX's copy without it).
TEST(PastedClassCommands, PdflatexSetsTheCopiesAsTheOriginal) {
    const testtools::ScratchFolder scratch("qx_class_commands_");
    std::vector<std::string> formulas;
    std::vector<std::string> plain;
    for (const ClassCase& c : kClassCases) {
        const std::string latex = std::string("A") + c.Latex + "B";
        const Row row = PasteRow("$" + latex + "$");
        formulas.push_back(latex);
        formulas.push_back(Copy(row.Saved, 1));
        plain.push_back(latex);
        plain.push_back(Copy(row.Saved, 0));
    }
    for (const LookCase& c : kLookCases) {
        const std::string latex = std::string("A") + c.Latex + "B";
        const Looked pasted = PasteLooked("$" + latex + "$");
        formulas.push_back(latex);
        formulas.push_back(Copy(pasted.Saved, 1));
        if (std::string_view(c.Latex).find("operatorname") == std::string_view::npos) {
            plain.push_back(latex);
            plain.push_back(Copy(pasted.Saved, 0));
        }
    }
    auto widths = [&](const std::string& name, bool ams, const std::vector<std::string>& list) {
        std::string tex = "\\documentclass{article}\n";
        tex += ams ? "\\usepackage{amsmath}\n" : "\\newcommand{\\text}[1]{\\mbox{#1}}\n";
        tex += "\\begin{document}\n";
        for (size_t k = 0; k < list.size(); ++k) {
            tex += "\\setbox0\\hbox{$" + list[k] + "$}\\typeout{W" + std::to_string(k) + " \\the\\wd0}\n";
        }
        tex += "\\end{document}\n";
        const std::string file = scratch.Write(name + ".tex", tex);
        const testtools::ToolResult run = scratch.Run(
            {"pdflatex", "-interaction=nonstopmode", "-output-directory=" + scratch.Path().string(), file});
        EXPECT_EQ(run.Exit, 0) << run.Output;
        std::vector<std::string> out(list.size());
        std::ifstream log(scratch.Path() / (name + ".log"));
        for (std::string line; std::getline(log, line);) {
            if (line.rfind('W', 0) == 0 && line.find(' ') != std::string::npos) {
                const size_t k = std::stoul(line.substr(1, line.find(' ') - 1));
                if (k < out.size()) {
                    out[k] = line.substr(line.find(' ') + 1);
                }
            }
        }
        return out;
    };
    for (const auto& [name, ams, list] : {std::tuple{"ams", true, formulas}, std::tuple{"plain", false, plain}}) {
        const std::vector<std::string> set = widths(name, ams, list);
        for (size_t k = 0; k + 1 < list.size(); k += 2) {
            SCOPED_TRACE(std::string(name) + ": " + list[k] + " copied " + list[k + 1]);
            EXPECT_FALSE(set[k].empty());
            EXPECT_EQ(set[k + 1], set[k]);
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
