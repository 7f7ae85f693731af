// Constructs a notation has no form for, pasted into the window (as LaTeX or MathML) and copied in every text kind:
// over and under brackets and parentheses, arrows with text under them, under-arrows, harpoons, the clockwise
// contour integrals, big operators, accents, strokes and frames. No kind drops what the user typed: each writes the content in the nearest form it has, and
// a warning names the construct. The LaTeX kinds compile in pdflatex with the packages they name, and our reader
// reads the plain text back with the content kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "convert/export/ml_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_tables.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "convert_export/qxf_fixture.h"
#include "support/run_tool.h"
#include "support/window_paste.h"

namespace {

struct KeptCase {
    const char* Pasted;                // LaTeX or MathML pasted as plain text, or "Q:" and QXF content opened
    const char* Template;              // the template the paste makes, in the QXF the window saves
    std::vector<const char*> Content;  // texts each export must hold, blanks aside
    bool PlainWarns = true;            // plain LaTeX has no form of its own for the construct
};

const KeptCase kCases[] = {
    // Over and under parentheses and brackets (real exam formulas carry \overparen).
    {"x+\\overparen{ie}+y", "\\T(46)", {"ie", "x", "y"}},
    {"a+\\underparen{pq}+b", "\\T(45)", {"pq"}},
    {"\\overbracket{ab}^{cd}", "\\T(46)", {"ab", "cd"}},
    {"\\underbracket{pq}_{cd}", "\\T(45)", {"pq", "cd"}},
    // Arrows with text under them; plain LaTeX has only the text-above form.
    {"b \\xrightarrow[uv]{} a", "\\T(41)", {"b", "uv", "a"}},
    {"B\\xleftarrow[uv]{gh}A", "\\T(40)", {"uv", "gh"}},
    {"<math><munder><mo>&#x21C4;</mo><mrow><mi>u</mi><mi>v</mi></mrow></munder></math>", "\\T(41)", {"uv"}},
    {"<math><mover><mo>&#x21CC;</mo><mrow><mi>g</mi><mi>h</mi></mrow></mover></math>", "\\T(42)", {"gh"}},
    // The under-arrows and the double-headed over-arrow are amsmath's; the harpoons have no command or are
    // MnSymbol's.
    {"\\underrightarrow{pq}", "\\T(43)", {"pq"}},
    {"\\underleftarrow{pq}", "\\T(43)", {"pq"}},
    {"\\underleftrightarrow{pq}", "\\T(43)", {"pq"}},
    {"\\overleftrightarrow{pq}", "\\T(44)", {"pq"}},
    {"\\overleftharpoon{pq}", "\\T(44)", {"pq"}},
    {"<math><munder><mrow><mi>p</mi><mi>q</mi></mrow><mo>&#x21BD;</mo></munder></math>", "\\T(43)", {"pq"}},
    {"<math><munder><mrow><mi>p</mi><mi>q</mi></mrow><mo>&#x21C1;</mo></munder></math>", "\\T(43)", {"pq"}},
    // The clockwise contour integrals of MathML: sign, limit and integrand.
    {"<math><msub><mo>&#x2232;</mo><mrow><mi>c</mi><mi>d</mi></mrow></msub><mrow><mi>f</mi><mi>x</mi></mrow><mo>+</mo>"
     "<mi>g</mi><mi>h</mi></math>",
     "\\V[,,,,,,012,,,,](43,1)", {"cd", "fx", "gh"}},
    {"<math><munderover><mo>&#x2233;</mo><mrow><mi>a</mi><mi>b</mi></mrow><mrow><mi>c</mi><mi>d</mi></mrow>"
     "</munderover><mrow><mi>f</mi><mi>x</mi></mrow></math>",
     "\\V[,,,,,,012,,,,](44,1)", {"ab", "cd", "fx"}},
    // Documents the window opens: the stretchy arrow contour, the paired arrows with both texts, the fences with
    // a label beyond them, big operators without a word in the text notations, accents and a wide accent that
    // some kinds have no mark for.
    {"Q:\\B{\\T(34){\\B{\\C(fx)}\\B{\\C(ab)}\\B{\\C(cd)}\\V(43,1)}}", "\\V(43,1)", {"ab", "cd", "fx"}},
    {"Q:\\B{\\T(40){\\B{\\C(uv)}\\B{\\C(gh)}\\V(45)}}", "\\V(45)", {"uv", "gh"}},
    {"Q:\\B{\\T(40){\\B{\\C(uv)}\\B{\\C(gh)}\\V(49)}}", "\\V(49)", {"uv", "gh"}},
    {"Q:\\B{\\T(3){\\B{\\C(pq)}\\B{\\C(cd)}\\V(17)}}", "\\T(3)", {"pq", "cd"}},
    {"Q:\\B{\\T(4){\\B{\\C(pq)}\\B{\\C(cd)}\\V(20)}}", "\\T(4)", {"pq", "cd"}},
    {"Q:\\B{\\T(37){\\B{\\C(fx)}\\B{\\C(ab)}\\B{\\C(cd)}\\L(88,1)}}", "\\L(88,1)", {"fx", "ab", "cd"}, false},
    {"Q:\\B{\\T(39){\\B{\\C(fx)}\\B{\\C(ab)}\\B{\\C(cd)}\\L(145,1)}}", "\\L(145,1)", {"fx", "ab", "cd"}, false},
    {"Q:\\B{\\A(2,25){\\C(7)}}", "(2,25)", {"7"}, false},
    {"Q:\\B{\\A(2,16){\\C(7)}}", "(2,16)", {"7"}, false},
    {"Q:\\B{\\A(2,19){\\C(7)}}", "(2,19)", {"7"}},
    {"Q:\\B{\\A(0,16){\\C(7)}}", "(0,16)", {"7"}},
    {"Q:\\B{\\T(53){\\B{\\C(pq)}\\VS(525)}}", "(525)", {"pq"}, false},
    // Strokes through the content and a frame around it.
    {"<math><menclose notation=\"verticalstrike\"><mi>p</mi><mi>q</mi></menclose></math>", "\\T(56)", {"pq"}},
    {"<math><menclose notation=\"horizontalstrike\"><mi>p</mi><mi>q</mi></menclose></math>", "\\T(56)", {"pq"}},
    {"\\boxed{pq}", "\\T(57)", {"pq"}, false},
    // Scripts over and under a base, which AsciiMath writes with overset and underset.
    {"\\overset{cd}{pq}", "\\T(23)", {"pq", "cd"}, false},
    {"\\underset{cd}{pq}", "\\T(22)", {"pq", "cd"}, false},
    {"\\underset{ab}{\\overset{cd}{pq}}", "\\T(22)", {"pq", "ab", "cd"}, false},
};

// The text without blanks and line ends, so that "p q" of speech and "( pq )" of AsciiMath hold "pq".
std::string Squeezed(const std::string& text) {
    std::string out;
    std::copy_if(text.begin(), text.end(), std::back_inserter(out),
                 [](char c) { return c != ' ' && c != '\n' && c != '\r'; });
    return out;
}

std::string SavedAfterPaste(const std::string& pasted) {
    const std::string qxf = pasted.rfind("Q:", 0) == 0 ? testtools::OpenInWindow(QxfWithContent(pasted.substr(2))).Saved
                                                       : testtools::PasteInWindow(pasted).Saved;
    MlResetConversionContext();
    return qxf;
}

// The LaTeX of a kind (0 LaTeX, 1 AMS-LaTeX, 2 MediaWiki, 4 the bare text), warnings as comment lines where the kind
// writes them, and the warnings recorded.
std::string Latex(const std::string& qxf, uint16_t kind, std::string* warnings = nullptr) {
    MlLatexOptions options;
    options.CompactFormat = 1;
    options.Flavour = kind;
    options.WarningComment = 1;
    CMlWarning::GetInstance().Clear();
    std::string latex;
    EXPECT_TRUE(MlConvertQxfToLatex(qxf, latex, options, "", "", "")) << CMlError::Instance().GetDetail();
    if (warnings != nullptr) {
        *warnings = CMlWarning::GetInstance().GetText();
    }
    MlResetConversionContext();
    return latex;
}

std::string AsciiMath(const std::string& qxf) {
    MlAsciiMathOptions options;
    options.CompactFormat = 1;
    std::string text;
    EXPECT_TRUE(MlConvertQxfToAsciiMath(qxf, text, options));
    MlResetConversionContext();
    return text;
}

std::string WolframAlpha(const std::string& qxf) {
    MlAsciiMathOptions options;
    options.CompactFormat = 1;
    std::string text;
    EXPECT_TRUE(MlConvertQxfToWolframAlpha(qxf, text, options));
    MlResetConversionContext();
    return text;
}

std::string Speech(const std::string& qxf) {
    MlMathSpeechOptions options;
    options.CompactFormat = 1;
    std::string text;
    EXPECT_TRUE(MlConvertQxfToMathSpeech(qxf, text, options));
    MlResetConversionContext();
    return text;
}

// The formula between "$" signs as a LaTeX kind's document holds it.
std::string InMath(const std::string& latex, uint16_t kind) {
    if (kind == 2) {
        return std::regex_replace(latex, std::regex("</?math>"), "$");
    }
    return kind == 4 ? "$" + latex + "$" : latex;
}

class ExportsKeepContent : public ::testing::Test {
protected:
    testtools::ScratchFolder scratch_{"qx_kept_content_"};

    // Compiles the formulas, one paragraph each, in a document with the kind's packages; gives TeX's errors.
    std::string CompileErrors(uint16_t kind, const std::vector<std::string>& formulas) {
        std::string tex = "\\documentclass[12pt]{article}\n";
        if (kind == 1 || kind == 2) {
            tex += "\\usepackage{amsmath}\n\\usepackage{amssymb}\n";
        }
        tex += "\\begin{document}\n";
        for (const std::string& formula : formulas) {
            tex += formula + "\n\n";
        }
        tex += "\\end{document}\n";
        const std::string name = "kind" + std::to_string(kind);
        const std::string file = scratch_.Write(name + ".tex", tex);
        const testtools::ToolResult run = scratch_.Run(
            {"pdflatex", "-interaction=nonstopmode", "-output-directory=" + scratch_.Path().string(), file});
        std::ifstream logFile(scratch_.Path() / (name + ".log"));
        std::stringstream log;
        log << logFile.rdbuf();
        std::string errors;
        std::istringstream lines(log.str());
        // Each error with the line TeX stopped on ("l.12 ...").
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("! ", 0) == 0 || line.rfind("l.", 0) == 0) {
                errors += line + "\n";
            }
        }
        if (errors.empty() && run.Exit != 0) {
            errors = run.Output;
        }
        return errors;
    }
};

TEST_F(ExportsKeepContent, EveryKindWritesWhatTheConstructHolds) {
    for (const KeptCase& c : kCases) {
        SCOPED_TRACE(c.Pasted);
        const std::string qxf = SavedAfterPaste(c.Pasted);
        ASSERT_NE(qxf.find(c.Template), std::string::npos) << qxf;
        std::string plainWarnings;
        const struct {
            const char* Kind;
            std::string Text;
        } exports[] = {
            {"LaTeX", Latex(qxf, 0, &plainWarnings)}, {"AMS-LaTeX", Latex(qxf, 1)}, {"MediaWiki", Latex(qxf, 2)},
            {"bare LaTeX", Latex(qxf, 4)},            {"AsciiMath", AsciiMath(qxf)}, {"Wolfram Alpha", WolframAlpha(qxf)},
            {"speech", Speech(qxf)},
        };
        for (const auto& e : exports) {
            for (const char* content : c.Content) {
                EXPECT_NE(Squeezed(e.Text).find(content), std::string::npos) << e.Kind << ": " << e.Text;
            }
        }
        // Where plain LaTeX has no form, the warning names the construct, and so does the comment line: what it
        // is written as where the content is all written ("For better output : ... is written ..."), else that it
        // was not converted.
        if (c.PlainWarns) {
            const bool nearest = plainWarnings.rfind("For better output : ", 0) == 0 &&
                                 plainWarnings.find(" is written ") != std::string::npos;
            EXPECT_TRUE(nearest || plainWarnings.rfind("The Equation was not converted : ", 0) == 0) << plainWarnings;
            EXPECT_NE(exports[0].Text.find(nearest ? "%For better output:" : "%The Equation was not converted:"),
                      std::string::npos)
                << exports[0].Text;
        }
    }
}

TEST_F(ExportsKeepContent, TheLatexKindsCompileWithThePackagesTheyName) {
    for (const uint16_t kind : {0, 1, 2, 4}) {
        SCOPED_TRACE(kind);
        std::vector<std::string> formulas;
        for (const KeptCase& c : kCases) {
            formulas.push_back(InMath(Latex(SavedAfterPaste(c.Pasted), kind), kind));
        }
        EXPECT_EQ(CompileErrors(kind, formulas), "");
    }
}

// Our reader takes the plain and the AMS text back with the content kept, and writes it again.
TEST_F(ExportsKeepContent, OurReaderReadsThePlainFormsBack) {
    for (const KeptCase& c : kCases) {
        SCOPED_TRACE(c.Pasted);
        const std::string qxf = SavedAfterPaste(c.Pasted);
        for (const uint16_t kind : {0, 1}) {
            const std::string latex = Latex(qxf, kind);
            const std::string again = Latex(SavedAfterPaste(latex), 0);
            for (const char* content : c.Content) {
                EXPECT_NE(Squeezed(again).find(content), std::string::npos) << latex << " -> " << again;
            }
        }
    }
}

// Formulas as exams and papers write them, pasted into the window and copied as plain LaTeX, which loads no package:
// signs of amssymb by LaTeX's command of the same meaning or a form built of LaTeX's signs, amsmath's text and
// commands by LaTeX's own, quotes and dashes as text. The warning says what a sign became, and there is none where
// the text keeps everything as drawn.
struct PlainCase {
    const char* Pasted;               // as kCases
    const char* Plain;                // a piece of the plain text
    const char* Ams;                  // a piece of the AMS-LaTeX text
    const char* Warning;              // a piece of the plain kind's warnings; "" where there must be none
    std::vector<const char*> Content; // texts every kind keeps when our reader reads it back, blanks aside
};

const PlainCase kPlainCases[] = {
    {"x \\geqslant 0", "x\\geq", "\\geqslant", "For better output : \xE2\xA9\xBE is written \\geq  Please use AMS-Latex",
     {"x", "0"}},
    {"0\\leqslant t\\leqslant 1", "0\\leq", "\\leqslant", "\xE2\xA9\xBD is written \\leq", {"0", "t", "1"}},
    {"a\\geqq b\\leqq c", "a\\geq", "\\geqq", "\xE2\x89\xA7 is written \\geq", {"a", "b", "c"}},
    {"\\because x>0\\therefore y>0", "\\mathrel{\\raise.7ex\\hbox{$.$}", "\\because",
     "\xE2\x88\xB5 is written \\mathrel", {"x>0", "y>0"}},
    {"x\\triangleq y", "\\stackrel{\\scriptscriptstyle\\triangle}{=}", "\\triangleq", "\xE2\x89\x9C is written",
     {"x", "y"}},
    {"a\\nleq b", "\\not\\leq", "\\nleq", "\xE2\x89\xB0 is written \\not\\leq", {"a", "b"}},
    {"\\nexists x", "\\not\\exists", "\\nexists", "is written \\not\\exists", {"x"}},
    {"a\\sim b\\approx c", "a\\sim b\\approx c", "\\approx", "", {"a", "b", "c"}},
    // amsmath's commands as LaTeX's own, with nothing to warn of.
    {"a \\mod b", "a\\bmod b", "\\mod", "", {"a", "b"}},
    {"\\dddot{x}+y", "{\\mathop{x}\\limits^{...}}", "\\dddot{x}", "", {"x", "+y"}},
    {"x\\ge 0\\text{ for all }x", "\\mbox{for all}", "\\text{for all}", "", {"x", "0", "forall"}},
    {"\\text{\xC3\xA9t\xC3\xA9}+y", "\\mbox{", "\\text{", "", {"+y"}},
    // Quotes and dashes in text are TeX's ligatures of the text fonts, set as text in every kind.
    {"\\text{``quoted''}+x", "\\mbox{``}", "\\text{``}", "", {"quoted", "+x"}},
    {"$x=\\text{``quoted'' a--b}$", "\\mbox{``}", "\\text{``}", "", {"x=", "quoted", "a--b"}},
    {"<math><mtext>\xE2\x80\x9Cx\xE2\x80\x9D \xE2\x80\x98y\xE2\x80\x99 a\xE2\x80\x93" "b\xE2\x80\x94" "c</mtext></math>",
     "\\mbox{``}", "\\text{``x'' `y' a--b---c}", "", {"x", "y", "a", "b", "c"}},
    // Integrals, decorations and arrows in their nearest forms; the warning names the form.
    {"\\iint_D f\\,dA", "\\mathop{\\int\\!\\!\\!\\int}\\nolimits_{D}", "\\iint",
     "For better output : double integral  Please use AMS-Latex,mathabx,", {"D", "f", "dA"}},
    {"\\overparen{AB}", "\\limits^{\\frown}", "\\overset{\\frown}", "over parentheses is written \\frown over it", {"AB"}},
    {"b\\xrightarrow[uv]{}a", "\\longrightarrow", "\\xrightarrow",
     "long arrow is written \\longrightarrow with its text under it  Please use AMS-Latex.", {"b", "uv", "a"}},
    {"x\\lesssim y", "\\mathrel{\\raise.3ex\\hbox{$<$}", "\\lesssim", "\xE2\x89\xB2 is written", {"x", "y"}},
    // A sign with no form of LaTeX's own is not converted, and the warning says so.
    {"x\\lessdot y", "x", "\\lessdot", "The Symbol was not converted", {"x", "y"}},
    // The empty equation: nothing TeX refuses.
    {"Q:\\B{}", "", "", "", {}},
};

// The text outside LaTeX's \mbox groups and the comment lines, where TeX reads ASCII only.
std::string OutsideTextGroups(const std::string& latex) {
    std::string out;
    for (size_t at = 0; at < latex.size();) {
        if (latex[at] == '%' && (at == 0 || latex[at - 1] != '\\')) {
            at = latex.find('\n', at);
            continue;
        }
        if (latex.compare(at, 6, "\\mbox{") == 0) {
            int depth = 0;
            for (; at < latex.size(); ++at) {
                depth += latex[at] == '{' ? 1 : latex[at] == '}' ? -1 : 0;
                if (latex[at] == '}' && depth == 0) {
                    break;
                }
            }
            ++at;
            continue;
        }
        out += latex[at++];
    }
    return out;
}

TEST_F(ExportsKeepContent, PlainLatexWritesLatexOwnFormsAndSaysWhatTheyBecame) {
    for (const PlainCase& c : kPlainCases) {
        SCOPED_TRACE(c.Pasted);
        const std::string qxf = SavedAfterPaste(c.Pasted);
        std::string warnings;
        const std::string plain = Latex(qxf, 0, &warnings);
        const std::string ams = Latex(qxf, 1);
        EXPECT_NE(plain.find(c.Plain), std::string::npos) << plain;
        EXPECT_NE(ams.find(c.Ams), std::string::npos) << ams;
        if (*c.Warning == '\0') {
            EXPECT_EQ(warnings, "") << plain;
        } else {
            EXPECT_NE(warnings.find(c.Warning), std::string::npos) << warnings;
        }
        EXPECT_EQ(warnings.find("mathabxm"), std::string::npos) << warnings;
        // amsmath's words and raw signs stay out of the plain text and its bare clipboard form.
        for (const std::string& text : {plain, Latex(qxf, 4)}) {
            for (const char* ams : {"\\text{", "\\dddot", "\\mod ", "\\operatorname", "\\geqslant", "\\because"}) {
                EXPECT_EQ(text.find(ams), std::string::npos) << text;
            }
            const std::string outside = OutsideTextGroups(text);
            EXPECT_TRUE(std::all_of(outside.begin(), outside.end(), [](char ch) { return (ch & 0x80) == 0; }))
                << text;
            // No empty line: TeX would end the paragraph inside the math.
            EXPECT_EQ(text.find("\n\n"), std::string::npos) << text;
        }
        // A warning in the window's copy tells what changed: where the whole content is written in the nearest form
        // the message is no "not converted".
        if (warnings.find(" is written ") != std::string::npos) {
            EXPECT_EQ(warnings.find("not converted"), std::string::npos) << warnings;
        }
    }
}

TEST_F(ExportsKeepContent, PlainLatexCompilesWithNoPackageAndTheAmsKindsWithTheirs) {
    for (const uint16_t kind : {0, 1, 2, 4}) {
        SCOPED_TRACE(kind);
        std::vector<std::string> formulas;
        for (const PlainCase& c : kPlainCases) {
            formulas.push_back(InMath(Latex(SavedAfterPaste(c.Pasted), kind), kind));
        }
        EXPECT_EQ(CompileErrors(kind, formulas), "");
    }
    // The complete document of the plain kind, with the empty equation in it.
    MlLatexOptions options;
    options.CompactFormat = 1;
    options.DocumentClass = 1;
    options.WarningComment = 1;
    std::string document;
    ASSERT_TRUE(MlConvertQxfToLatex(SavedAfterPaste("Q:\\B{}"), document, options, "", "", ""));
    MlResetConversionContext();
    EXPECT_EQ(document.find("\n\n"), std::string::npos) << document;
    const std::string file = scratch_.Write("empty.tex", document);
    const testtools::ToolResult run = scratch_.Run(
        {"pdflatex", "-interaction=nonstopmode", "-output-directory=" + scratch_.Path().string(), file});
    EXPECT_EQ(run.Exit, 0) << document << run.Output;
}

// Our reader takes the plain and the AMS text back with the content kept.
TEST_F(ExportsKeepContent, OurReaderReadsThePlainLatexBack) {
    for (const PlainCase& c : kPlainCases) {
        SCOPED_TRACE(c.Pasted);
        if (c.Content.empty()) {
            continue;  // an empty equation pastes nothing
        }
        const std::string qxf = SavedAfterPaste(c.Pasted);
        for (const uint16_t kind : {0, 1}) {
            const std::string latex = Latex(qxf, kind);
            const std::string again = Latex(SavedAfterPaste(latex), kind);
            for (const char* content : c.Content) {
                EXPECT_NE(Squeezed(again).find(content), std::string::npos) << latex << " -> " << again;
            }
        }
    }
}

// A sign plain LaTeX writes with a note after it (a comment line) reads back as the sign: the comment ends the
// command before it, as it does in TeX.
TEST_F(ExportsKeepContent, APlainLatexNoteEndsTheCommandBeforeIt) {
    const std::string latex = Latex(SavedAfterPaste("0\\leqslant t\\leqslant y\\geqq z"), 0);
    ASSERT_NE(latex.find("\\leq%"), std::string::npos) << latex;
    EXPECT_NE(Squeezed(Latex(SavedAfterPaste(latex), 0)).find("0\\leqt\\leqy\\geqz"), std::string::npos) << latex;
}

// Integral signs that a kind writes as joined signs (with a circle, or a circling arrow) read back as their sign,
// with their limits and integrand.
TEST_F(ExportsKeepContent, JoinedIntegralSignsReadBackAsTheirSign) {
    const std::string qxf = SavedAfterPaste(
        "\\oint f+\\oint_C g+\\iint_D h+\\iiint_V k+\\oiint_S m+\\oiiint_W w+\\iint u");
    for (const uint16_t kind : {0, 1, 2}) {
        const std::string latex = Latex(qxf, kind);
        EXPECT_EQ(SavedAfterPaste(latex), qxf) << kind << ": " << latex;
    }
}

// Every sign of the symbol table, copied bare as the clipboard's plain LaTeX and as the plain kind's text, compiles
// with no package. (Letters of other alphabets are text, which LaTeX's text fonts set as far as they have them.)
TEST_F(ExportsKeepContent, EverySignOfTheSymbolTableCompilesInPlainLatex) {
    std::vector<int32_t> ids;
    for (const MlSymbolRecord& row : MlSymbolTable) {
        if (std::find(ids.begin(), ids.end(), row.id) == ids.end() && !MlIsScriptLetter(row.unicode)) {
            ids.push_back(row.id);
        }
    }
    ASSERT_GT(ids.size(), 600u);
    for (const uint16_t kind : {4, 0}) {
        SCOPED_TRACE(kind);
        std::vector<std::string> formulas;
        for (const int32_t id : ids) {
            formulas.push_back(InMath(Latex(QxfWithContent("\\B{\\C(x)\\S(" + std::to_string(id) + ")\\C(y)}"), kind),
                                      kind));
        }
        EXPECT_EQ(CompileErrors(kind, formulas), "");
    }
}

}  // namespace
