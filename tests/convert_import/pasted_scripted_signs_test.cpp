// A sign that carries a script keeps its class on the way out and back: the window spaces a relation or a binary
// sign with a script as it spaces the sign alone, every LaTeX copy writes the sign so that pdflatex and KaTeX set
// it in its class (never in a group, which TeX makes an ordinary atom), and the copy pastes back as the same
// sign. A sign set as an ordinary character keeps that in the MathML copy, and a sign the plain LaTeX copy builds of
// others (the proportion ∷ as two colons in a relation) pastes back as the sign.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "convert_import/katex_fixture.h"
#include "convert_import/latex_copies_fixture.h"
#include "convert_import/pasted_window_content.h"
#include "model/ceq.h"
#include "support/row_gaps.h"
#include "support/run_tool.h"
#include "support/window_paste.h"

namespace QX_TEST_FILE {
namespace {

std::string Content(const std::string& saved) { return LatexContentTrimmed(saved); }

// The copy of a kind as the clipboard holds it: the bare text as the "[math]" copy wraps it.
std::string ClipboardText(const std::string& copy, const LatexKind& kind) {
    return kind.Flavour == 4 ? "[math]\n" + copy + "[/math]" : copy;
}

// The copy of a kind pasted back.
std::string PastedBack(const std::string& copy, const LatexKind& kind) {
    return PastedDocument(ClipboardText(copy, kind));
}

// The formula of a copy: a whole document's between its "$" lines, the web's as WebFormula gives it.
std::string FormulaOf(const std::string& copy, const LatexKind& kind) {
    if (!CopiesWholeDocument(kind)) {
        return WebFormula(copy);
    }
    const size_t open = copy.find("\n$\n");
    const size_t close = copy.find("\n$\n", open + 3);
    return open == std::string::npos || close == std::string::npos ? copy : copy.substr(open + 3, close - open - 3);
}

// The room the window puts between the letter a and the sign after it, and between the sign (or its script) and
// the letter b.
struct WindowGaps {
    int32_t Before = 0;
    int32_t After = 0;
};

WindowGaps GapsAroundSign(const std::string& pasted) {
    WindowGaps gaps;
    testtools::PasteInWindow(pasted, [&](ceqn_editor& engine) {
        const ceq* a = testtools::FindCharacter(engine.GetRoot(), 'a');
        const ceq* b = testtools::FindCharacter(engine.GetRoot(), 'b');
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        ASSERT_NE(a->next, nullptr);
        gaps.Before = testtools::ClassGap(a, a->next);
        const ceq* last = b;
        for (const ceq* node = a->next; node != nullptr && node != b; node = node->next) {
            last = node;
        }
        gaps.After = last != b ? testtools::ClassGap(last, b) : 0;
    });
    MlResetConversionContext();
    return gaps;
}

struct ScriptedSign {
    const char* Pasted;
    const char* Alone;    // the same sign without its script
    const char* Sign;     // the sign as every copy writes it, right before its script
    const char* Class;    // TeX's class command of the sign
};

const ScriptedSign kScriptedSigns[] = {
    {"$a =_{n} b$", "$a = b$", "=", "\\mathrel"},
    {"$a +_{n} b$", "$a + b$", "+", "\\mathbin"},
    {"$a <^{*} b$", "$a < b$", "<", "\\mathrel"},
    {"$a =_{\\text{def}} b$", "$a = b$", "=", "\\mathrel"},
    {"$a \\le_{n} b$", "$a \\le b$", "\\leq", "\\mathrel"},
    {"$a \\to^{f} b$", "$a \\to b$", "\\rightarrow", "\\mathrel"},
    {"$a \\times_{G} b$", "$a \\times b$", "\\times", "\\mathbin"},
};

}  // namespace

// The window spaces the scripted sign as it spaces the sign alone, before and after pasting a copy back; each LaTeX
// kind writes the sign bare before its script, and the copy pastes back as the window's content.
TEST(PastedScriptedSigns, TheSignKeepsItsClassInTheWindowAndInEveryCopy) {
    for (const ScriptedSign& c : kScriptedSigns) {
        SCOPED_TRACE(c.Pasted);
        const std::string saved = PastedDocument(c.Pasted);
        const WindowGaps alone = GapsAroundSign(c.Alone);
        const WindowGaps scripted = GapsAroundSign(c.Pasted);
        EXPECT_GT(alone.Before, 0);
        EXPECT_EQ(scripted.Before, alone.Before);
        for (const LatexKind& kind : kLatexKinds) {
            SCOPED_TRACE(kind.Name);
            const std::string copy = LatexCopyOf(saved, kind);
            const std::string formula = FormulaOf(copy, kind);
            EXPECT_NE(formula.find(std::string(c.Sign) + (std::string(c.Pasted).find('^') != std::string::npos
                                                                ? "^"
                                                                : "_")),
                      std::string::npos)
                << formula;
            EXPECT_EQ(formula.find(std::string("{") + c.Sign + "}"), std::string::npos) << formula;
            EXPECT_EQ(Content(PastedBack(copy, kind)), Content(saved)) << copy;
            EXPECT_EQ(GapsAroundSign(ClipboardText(copy, kind)).Before, alone.Before) << copy;
        }
    }
}

// pdflatex sets every copy's formula as wide as the same formula with the sign in its class command, and wider
// than with the sign in a group (an ordinary atom); KaTeX puts the space of the sign's class around it.
TEST(PastedScriptedSigns, TexAndKatexSetTheSignInItsClass) {
    const testtools::ScratchFolder scratch("qx_scripted_signs_");
    std::string why;
    const std::filesystem::path katex = KatexModules(scratch, why);
    if (katex.empty()) {
        QX_SKIP_WITHOUT_TOOL(why);
    }
    struct Measured {
        std::string Formula;
        const ScriptedSign* Sign;
        bool Web;  // a copy meant for the web, which KaTeX reads
    };
    std::vector<Measured> formulas;
    for (const ScriptedSign& c : kScriptedSigns) {
        const std::string saved = PastedDocument(c.Pasted);
        for (const LatexKind& kind : kLatexKinds) {
            formulas.push_back({FormulaOf(LatexCopyOf(saved, kind), kind), &c, !CopiesWholeDocument(kind)});
        }
    }
    // Each formula as written ("W<k>-0"), with the sign in its class command ("-1") and in a group ("-2").
    std::string tex =
        "\\documentclass{article}\\usepackage{amsmath}\\usepackage{amssymb}\\begin{document}\n"
        "\\def\\M#1#2{\\setbox0\\hbox{$#2$}\\typeout{W#1 \\the\\wd0}}\n";
    for (size_t k = 0; k < formulas.size(); ++k) {
        const std::string& formula = formulas[k].Formula;
        const std::string sign = formulas[k].Sign->Sign;
        const size_t at = formula.find(sign);
        ASSERT_NE(at, std::string::npos) << formula;
        const std::string before = formula.substr(0, at);
        const std::string after = formula.substr(at + sign.size());
        tex += "\\M{" + std::to_string(k) + "-0}{" + formula + "}\n";
        tex += "\\M{" + std::to_string(k) + "-1}{" + before + formulas[k].Sign->Class + "{" + sign + "}" + after + "}\n";
        tex += "\\M{" + std::to_string(k) + "-2}{" + before + "{" + sign + "}" + after + "}\n";
    }
    tex += "\\end{document}\n";
    const std::string file = scratch.Write("signs.tex", tex);
    const testtools::ToolResult run = scratch.Run(
        {"pdflatex", "-interaction=nonstopmode", "-halt-on-error", "-output-directory=" + scratch.Path().string(), file});
    ASSERT_EQ(run.Exit, 0) << run.Output;
    std::map<std::string, double> widths;
    std::ifstream log(scratch.Path() / "signs.log");
    for (std::string line; std::getline(log, line);) {
        if (line.starts_with("W") && line.find(' ') != std::string::npos && line.ends_with("pt")) {
            widths[line.substr(1, line.find(' ') - 1)] = std::stod(line.substr(line.find(' ') + 1));
        }
    }
    std::vector<std::string> web;  // the files KaTeX reads
    std::vector<size_t> webFormula;  // the formula of each
    for (size_t k = 0; k < formulas.size(); ++k) {
        SCOPED_TRACE(formulas[k].Formula);
        const std::string key = std::to_string(k);
        ASSERT_TRUE(widths.contains(key + "-0"));
        EXPECT_DOUBLE_EQ(widths[key + "-0"], widths[key + "-1"]);
        EXPECT_GT(widths[key + "-0"], widths[key + "-2"]);
        if (formulas[k].Web) {
            web.push_back(scratch.Write("katex" + key + ".tex", formulas[k].Formula));
            webFormula.push_back(k);
        }
    }
    std::vector<std::string> args = {"node", std::string(QX_TEST_DATA_DIR) + "/convert_import/katex_html.js",
                                     katex.string()};
    args.insert(args.end(), web.begin(), web.end());
    const testtools::ToolResult html = scratch.Run(args);
    std::istringstream lines(html.Output);
    size_t seen = 0;
    for (std::string line; std::getline(lines, line);) {
        for (size_t k = 0; k < web.size(); ++k) {
            if (!line.starts_with("html " + web[k] + " ")) {
                continue;
            }
            ++seen;
            const Measured& formula = formulas[webFormula[k]];
            SCOPED_TRACE(formula.Formula);
            // TeX's thick space around a relation, its medium space around a binary sign.
            const bool relation = std::string(formula.Sign->Class) == "\\mathrel";
            EXPECT_NE(line.find(relation ? "margin-right:0.2778em" : "margin-right:0.2222em"), std::string::npos);
        }
    }
    EXPECT_EQ(seen, web.size()) << html.Output;
}

// A sign set as an ordinary character (TeX's a{+}b, a{=}b, 1{,}5) asks for no space around it in the MathML copy,
// which pastes back as the same ordinary sign; the relation and the binary sign of their own class keep MathML's
// default spacing.
TEST(PastedScriptedSigns, TheMathMLCopyOfAnOrdinarySignReadsBackOrdinary) {
    for (const char* pasted : {"$a{+}b$", "$a{=}b$", "$a{,}b$", "$a{<}b$", "$a{-}b$"}) {
        SCOPED_TRACE(pasted);
        const std::string saved = PastedDocument(pasted);
        ASSERT_NE(Content(saved).find("[,,,,0,"), std::string::npos) << Content(saved);
        const std::string mathml = MathMLOf(saved);
        EXPECT_NE(mathml.find("lspace=\"0em\" rspace=\"0em\""), std::string::npos) << mathml;
        EXPECT_EQ(Content(PastedDocument(mathml)), Content(saved)) << mathml;
        EXPECT_EQ(GapsAroundSign(mathml).Before, 0) << mathml;
    }
    for (const char* pasted : {"$a+b$", "$a=b$"}) {
        SCOPED_TRACE(pasted);
        const std::string mathml = MathMLOf(PastedDocument(pasted));
        EXPECT_EQ(mathml.find("lspace"), std::string::npos) << mathml;
    }
}

// The proportion ∷ (\dblcolon, written by plain LaTeX as two colons in a relation with the note) and the other
// signs the plain LaTeX copy builds in a class command of its own pastes back as the sign in every kind, alone and
// with a script; the same form in another class command is the sign in that class.
TEST(PastedScriptedSigns, ASignBuiltOfOthersReadsBackAsTheSign) {
    for (const char* pasted : {"$a \\dblcolon b$", "$a \\therefore b$", "$a \\because b$", "$a \\dblcolon_{n} b$",
                               "$a\\mathinner{..}b$"}) {
        SCOPED_TRACE(pasted);
        const std::string saved = PastedDocument(pasted);
        for (const LatexKind& kind : kLatexKinds) {
            SCOPED_TRACE(kind.Name);
            const std::string copy = LatexCopyOf(saved, kind);
            EXPECT_EQ(Content(PastedBack(copy, kind)), Content(saved)) << copy;
        }
    }
    EXPECT_EQ(Content(PastedDocument("$a\\mathrel{:\\kern-.1em:}b$")), Content(PastedDocument("$a\\dblcolon b$")));
    const std::string binary = Content(PastedDocument("$a\\mathbin{:\\kern-.1em:}b$"));
    EXPECT_EQ(binary, Content(PastedDocument("$a\\mathbin{\\dblcolon}b$")));
    EXPECT_NE(binary.find("[,,,,3,"), std::string::npos) << binary;
    // Two colons of a user's own stay two colons.
    EXPECT_NE(Content(PastedDocument("$a\\mathrel{::}b$")).find("(::)"), std::string::npos);
}

}  // namespace QX_TEST_FILE
