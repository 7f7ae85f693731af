// TeX's class commands around a text or a group (\mathrel{\text{or}}, \mathbin{...}, \mathpunct{...}) pasted into the
// window: what they wrap takes the spacing class as its own, so the window spaces the word as its own sign of that
// class; KaTeX's MathML of the same (an "mo" around the "mtext", its spaces telling the class) pastes as the LaTeX
// does; every LaTeX copy writes the class command again and pastes back as the same, and pdflatex sets the copies as
// the formula they came from.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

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
