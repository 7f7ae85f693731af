// Constructs a notation has no form for, pasted into the window (as LaTeX or MathML) and copied in every text kind:
// over and under brackets and parentheses, arrows with text under them, under-arrows, harpoons, the clockwise
// contour integrals, big operators, accents, strokes and frames. No kind drops what the user typed: each writes the content in the nearest form it has, and
// a warning names the construct. The LaTeX kinds compile in pdflatex with the packages they name, and our reader
// reads the plain text back with the content kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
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
#include "foundation/tex_package_words.h"
#include "support/run_tool.h"
#include "support/window_paste.h"

namespace QX_TEST_FILE {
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
     "\\V(43,1)", {"cd", "fx", "gh"}},
    {"<math><munderover><mo>&#x2233;</mo><mrow><mi>a</mi><mi>b</mi></mrow><mrow><mi>c</mi><mi>d</mi></mrow>"
     "</munderover><mrow><mi>f</mi><mi>x</mi></mrow></math>",
     "\\V(44,1)", {"ab", "cd", "fx"}},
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
    {"Q:\\B{\\A(2,19){\\C(7)}}", "(2,19)", {"7"}, false},
    {"Q:\\B{\\A(0,16){\\C(7)}}", "(0,16)", {"7"}},
    // The arrows and harpoons the accent palette sets over a letter: plain LaTeX has the right arrow only.
    {"Q:\\B{\\A(2,26){\\C(7)}}", "(2,26)", {"7"}},
    {"Q:\\B{\\A(2,27){\\C(7)}}", "(2,27)", {"7"}, false},
    {"Q:\\B{\\A(2,28){\\C(7)}}", "(2,28)", {"7"}},
    {"Q:\\B{\\A(2,29){\\C(7)}}", "(2,29)", {"7"}},
    {"Q:\\B{\\T(53){\\B{\\C(pq)}\\VS(525)}}", "(525)", {"pq"}, false},
    // Strokes through the content and a frame around it.
    {"<math><menclose notation=\"verticalstrike\"><mi>p</mi><mi>q</mi></menclose></math>", "\\T(56)", {"pq"}},
    {"<math><menclose notation=\"horizontalstrike\"><mi>p</mi><mi>q</mi></menclose></math>", "\\T(56)", {"pq"}, false},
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

    // Compiles the formulas, one paragraph each, in a document with the kind's packages and `packages` (lines of
    // \\usepackage); gives TeX's errors.
    std::string CompileErrors(uint16_t kind, const std::vector<std::string>& formulas,
                              const std::string& packages = std::string()) {
        std::string tex = "\\documentclass[12pt]{article}\n";
        if (kind == 1 || kind == 2) {
            tex += "\\usepackage{amsmath}\n\\usepackage{amssymb}\n";
        }
        tex += packages + "\\begin{document}\n";
        for (const std::string& formula : formulas) {
            tex += formula + "\n\n";
        }
        tex += "\\end{document}\n";
        const std::string name = "kind" + std::to_string(kind) + std::to_string(std::hash<std::string>()(packages));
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
    // The words of packages an installation may lack (the strokes of cancel and ulem) are drawn as a whole
    // document's preamble draws them; a formula copied alone keeps the words.
    std::string provided;
    for (const tex_package_word& row : kTexPackageWords) {
        provided += TexProvideCommand(row) + "\n";
    }
    for (const uint16_t kind : {0, 1, 2, 4}) {
        SCOPED_TRACE(kind);
        std::vector<std::string> formulas;
        for (const KeptCase& c : kCases) {
            formulas.push_back(InMath(Latex(SavedAfterPaste(c.Pasted), kind), kind));
        }
        EXPECT_EQ(CompileErrors(kind, formulas, provided), "");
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

// The arrows and harpoons over a letter are written in every LaTeX kind: the commands where the kind has them (the
// over-arrow template's rules), else the mark set over the letter, which the warning names.
TEST_F(ExportsKeepContent, ArrowsAndHarpoonsOverALetterAreWrittenInEveryLatexKind) {
    const struct {
        const char* Content;
        const char* Plain;
        const char* Ams;
        const char* MediaWiki;  // the bare text, which loads no package, as plain LaTeX
    } cases[] = {
        // MediaWiki's renderers know amsmath's arrow over a base.
        {"\\A(2,26){\\C(v)}", "\\limits^{\\leftrightarrow}", "\\overleftrightarrow{v}", "\\overleftrightarrow{v}"},
        {"\\A(2,27){\\C(v)}", "\\overrightarrow{v}", "\\overrightarrow{v}", "\\overrightarrow{v}"},
        {"\\A(2,28){\\C(v)}", "\\limits^{\\rightharpoonup}", "\\overset{\\rightharpoonup}{v}",
         "\\overset{\\rightharpoonup}{v}"},
        {"\\A(2,29){\\C(v)}", "\\limits^{\\leftharpoonup}", "\\overset{\\leftharpoonup}{v}",
         "\\overset{\\leftharpoonup}{v}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Content);
        const std::string qxf = SavedAfterPaste(std::string("Q:\\B{") + c.Content + "}");
        EXPECT_NE(Latex(qxf, 0).find(c.Plain), std::string::npos) << Latex(qxf, 0);
        EXPECT_NE(Latex(qxf, 1).find(c.Ams), std::string::npos) << Latex(qxf, 1);
        EXPECT_NE(Latex(qxf, 2).find(c.MediaWiki), std::string::npos) << Latex(qxf, 2);
        EXPECT_NE(Latex(qxf, 4).find(c.Plain), std::string::npos) << Latex(qxf, 4);
    }
}

// The \\usepackage lines of the first package a notice ("  Please use AMS-Latex,latexsym.") names that this system
// has (amsmath with amssymb, latexsym, textcomp); "" where the text names none. False where it names packages and
// none of them is at hand, so that the text cannot be compiled here.
bool PackagesOfNotices(const std::string& warnings, std::string& lines) {
    lines.clear();
    const struct {
        const char* Name;
        const char* Lines;
    } kInstalled[] = {
        {"AMS-Latex", "\\usepackage{amsmath}\n\\usepackage{amssymb}\n"},
        {"latexsym", "\\usepackage{latexsym}\n"},
        {"textcomp", "\\usepackage{textcomp}\n"},
    };
    std::istringstream all(warnings);
    for (std::string line; std::getline(all, line);) {
        const size_t at = line.find("  Please use ");
        if (at == std::string::npos) {
            continue;
        }
        const std::string names = "," + line.substr(at + 13) + ",";
        bool found = false;
        for (const auto& package : kInstalled) {
            const std::string name = package.Name;
            if (names.find("," + name + ",") != std::string::npos || names.find("," + name + ".") != std::string::npos) {
                if (lines.find(package.Lines) == std::string::npos) {
                    lines += package.Lines;
                }
                found = true;
                break;
            }
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

// Formulas as exams and papers write them, pasted into the window and copied as plain LaTeX, which loads no package:
// signs of amssymb by amssymb's command, named in the notice (the sign is kept; the notice says what to load),
// amsmath's text and commands by LaTeX's own, quotes and dashes as text. The warning says what a sign became, and
// there is none where the text keeps everything as drawn.
struct PlainCase {
    const char* Pasted;               // as kCases
    const char* Plain;                // a piece of the plain text
    const char* Ams;                  // a piece of the AMS-LaTeX text
    const char* Warning;              // a piece of the plain kind's warnings; "" where there must be none
    std::vector<const char*> Content; // texts every kind keeps when our reader reads it back, blanks aside
};

const PlainCase kPlainCases[] = {
    {"x \\geqslant 0", "x\\geqslant", "\\geqslant",
     "For better output : \xE2\xA9\xBE is written \\geqslant  Please use AMS-Latex", {"x", "\\geqslant", "0"}},
    {"0\\leqslant t\\leqslant 1", "0\\leqslant", "\\leqslant", "\xE2\xA9\xBD is written \\leqslant",
     {"0", "\\leqslant", "t", "1"}},
    {"a\\geqq b\\leqq c", "a\\geqq", "\\geqq", "\xE2\x89\xA7 is written \\geqq", {"a", "\\geqq", "b", "c"}},
    {"\\because x>0\\therefore y>0", "\\because", "\\because", "\xE2\x88\xB5 is written \\because",
     {"\\because", "x>0", "y>0"}},
    {"x\\triangleq y", "x\\triangleq", "\\triangleq", "\xE2\x89\x9C is written \\triangleq", {"x", "y"}},
    {"a\\nleq b", "a\\nleq", "\\nleq", "\xE2\x89\xB0 is written \\nleq", {"a", "\\nleq", "b"}},
    {"\\nexists x", "\\nexists", "\\nexists", "is written \\nexists", {"\\nexists", "x"}},
    {"a\\sim b\\approx c", "a\\sim b\\approx c", "\\approx", "", {"a", "b", "c"}},
    // amsmath's commands as LaTeX's own, with nothing to warn of.
    {"a \\mod b", "a\\quad{\\mathop{\\mathrm{mod}}}\\,\\,b", "a\\mod b", "", {"a", "b"}},
    {"\\dddot{x}+y", "{\\mathop{x}\\limits^{...}}", "\\dddot{x}", "", {"x", "+y"}},
    {"x\\ge 0\\text{ for all }x", "\\mbox{ for all }", "\\text{ for all }", "", {"x", "0", "forall"}},
    {"\\text{\xC3\xA9t\xC3\xA9}+y", "\\mbox{", "\\text{", "", {"+y"}},
    // Quotes and dashes in text are TeX's ligatures of the text fonts, set as text in every kind.
    {"\\text{``quoted''}+x", "\\mbox{``quoted''}", "\\text{``quoted''}", "", {"quoted", "+x"}},
    {"$x=\\text{``quoted'' a--b}$", "\\mbox{``quoted'' a--b}", "\\text{``quoted'' a--b}", "", {"x=", "quoted", "a--b"}},
    {"<math><mtext>\xE2\x80\x9Cx\xE2\x80\x9D \xE2\x80\x98y\xE2\x80\x99 a\xE2\x80\x93" "b\xE2\x80\x94" "c</mtext></math>",
     "\\mbox{``x'' `y' a--b---c}", "\\text{``x'' `y' a--b---c}", "", {"x", "y", "a", "b", "c"}},
    // Integrals, decorations and arrows in their nearest forms; the warning names the form.
    {"\\iint_D f\\,dA", "\\mathop{\\int\\!\\!\\!\\int}\\nolimits_{D}", "\\iint",
     "For better output : double integral  Please use AMS-Latex,mathabx,", {"D", "f", "dA"}},
    {"\\overparen{AB}", "\\limits^{\\frown}", "\\overset{\\frown}", "over parentheses is written \\frown over it", {"AB"}},
    {"b\\xrightarrow[uv]{}a", "\\longrightarrow", "\\xrightarrow",
     "long arrow is written \\longrightarrow with its text under it  Please use AMS-Latex.", {"b", "uv", "a"}},
    {"x\\lesssim y", "x\\lesssim", "\\lesssim", "\xE2\x89\xB2 is written \\lesssim", {"x", "\\lesssim", "y"}},
    {"x\\lessdot y", "x\\lessdot", "\\lessdot",
     "\xE2\x8B\x96 is written \\lessdot  Please use AMS-Latex,mathabx,MnSymbol.", {"x", "\\lessdot", "y"}},
    // Signs that were lost in plain LaTeX: the d'Alembertian, the semidirect product, a curved arrow, the eth
    // (set as a text letter it stops pdflatex in its text encoding).
    {"\\Box\\phi=0", "\\Box%", "\\Box", "is written \\Box  Please use AMS-Latex,latexsym", {"\\Box", "\\phi=0"}},
    {"a\\ltimes b", "a\\ltimes", "\\ltimes", "is written \\ltimes  Please use AMS-Latex", {"a\\ltimes", "b"}},
    {"x\\curvearrowright y", "x\\curvearrowright", "\\curvearrowright", "is written \\curvearrowright",
     {"x\\curvearrowright", "y"}},
    {"a\\eth b", "a\\eth", "\\eth", "\xC3\xB0 is written \\eth  Please use AMS-Latex.", {"a\\eth", "b"}},
    // A differential d and a fourth derivative's four dots.
    {"\\int f\\,\xE2\x85\x86x", "\\mathrm{d}", "\\int", "\xE2\x85\x86 is written \\mathrm{d}", {"\\int", "f", "x"}},
    {"\\ddddot{x}+y", "....", "\\ddddot{x}", "\xE2\x83\x9C is written ....", {"x", "+y"}},
    // The double-struck E of an expectation: amssymb's alphabet, named once in the notice.
    {"\\mathbb{E}[X^2]", "\\mathbb{E}", "\\mathbb{E}",
     "For better output : \xF0\x9D\x94\xBC is written \\mathbb{E}  Please use AMS-Latex,txfonts,pxfonts.\n",
     {"\\mathbb{E}", "X"}},
    // The double acute as pandoc's MathML writes it: the text font's accent glyph, as LaTeX sets its accents.
    {"<math><mover accent=\"true\"><mi>H</mi><mo>&#x2DD;</mo></mover></math>", "\\mathaccent\"707D{H}",
     "\\mathaccent\"707D{H}", "", {"H"}},
    // The empty equation: nothing TeX refuses.
    {"Q:\\B{}", "", "", "", {}},
};

// The text outside LaTeX's text groups and the comment lines, where TeX reads ASCII only.
std::string OutsideTextGroups(const std::string& latex) {
    std::string out;
    for (size_t at = 0; at < latex.size();) {
        if (latex[at] == '%' && (at == 0 || latex[at - 1] != '\\')) {
            at = latex.find('\n', at);
            continue;
        }
        // LaTeX's text groups: \mbox, and \textrm in the bare text (whose web renderers know no \mbox).
        if (latex.compare(at, 6, "\\mbox{") == 0 || latex.compare(at, 8, "\\textrm{") == 0) {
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
        // amsmath's words and raw signs stay out of the plain text and its bare clipboard form (which keeps a sign
        // its renderers read as the character where no command they know names it, and says so).
        std::string bareWarnings;
        const std::string bare = Latex(qxf, 4, &bareWarnings);
        for (const std::string* kept : {&plain, &bare}) {
            const std::string& text = *kept;
            for (const char* ams : {"\\text{", "\\dddot", "\\mod ", "\\operatorname"}) {
                EXPECT_EQ(text.find(ams), std::string::npos) << text;
            }
            const std::string outside = OutsideTextGroups(text);
            EXPECT_TRUE(std::all_of(outside.begin(), outside.end(), [](char ch) { return (ch & 0x80) == 0; }) ||
                        (kept == &bare && bareWarnings.find("written as the character") != std::string::npos))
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

TEST_F(ExportsKeepContent, PlainLatexCompilesWithThePackagesItsNoticesNameAndTheAmsKindsWithTheirs) {
    for (const uint16_t kind : {0, 1, 2, 4}) {
        SCOPED_TRACE(kind);
        std::vector<std::string> formulas;
        std::string packages;
        for (const PlainCase& c : kPlainCases) {
            std::string warnings;
            const std::string latex = InMath(Latex(SavedAfterPaste(c.Pasted), kind, &warnings), kind);
            const std::string outside = OutsideTextGroups(latex);
            if (!std::all_of(outside.begin(), outside.end(), [](char ch) { return (ch & 0x80) == 0; })) {
                // The bare text and the AMS kinds keep a sign no command at hand names (the differential d) as its
                // character, which pdflatex has no font for; the bare text says so.
                EXPECT_NE(kind, 0) << latex;
                EXPECT_TRUE(kind != 4 || warnings.find("written as the character") != std::string::npos) << warnings;
                continue;
            }
            formulas.push_back(latex);
            std::string named;
            ASSERT_TRUE(PackagesOfNotices(warnings, named)) << warnings;
            if (packages.find(named) == std::string::npos) {
                packages += named;
            }
        }
        EXPECT_EQ(CompileErrors(kind, formulas, packages), "");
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
    for (const std::string engine : {"pdflatex", "lualatex"}) {
        const testtools::ToolResult run =
            scratch_.Run({engine, "-interaction=nonstopmode", "-output-directory=" + scratch_.Path().string(), file});
        EXPECT_EQ(run.Exit, 0) << engine << document << run.Output;
    }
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

// The double acute the LaTeX kinds write pastes back as the same accent.
TEST_F(ExportsKeepContent, TheDoubleAcuteReadsBackAsTheAccent) {
    const std::string qxf = SavedAfterPaste("<math><mi>a</mi><mover accent=\"true\"><mi>H</mi><mo>&#x2DD;</mo></mover>"
                                            "<mo>+</mo><mover accent=\"true\"><mi>o</mi><mo>&#x2DD;</mo></mover></math>");
    ASSERT_NE(qxf.find("\\A(2,19){\\C(H)}"), std::string::npos) << qxf;
    for (const uint16_t kind : {0, 1}) {
        const std::string latex = Latex(qxf, kind);
        const std::string again = SavedAfterPaste(latex);
        EXPECT_NE(again.find("\\A(2,19){\\C(H)}"), std::string::npos) << latex << " -> " << again;
        EXPECT_NE(again.find("\\A(2,19){\\C(o)}"), std::string::npos) << latex << " -> " << again;
    }
}

// A sign plain LaTeX writes with a note after it (a comment line) reads back as the sign: the comment ends the
// command before it, as it does in TeX.
TEST_F(ExportsKeepContent, APlainLatexNoteEndsTheCommandBeforeIt) {
    const std::string latex = Latex(SavedAfterPaste("0\\leqslant t\\leqslant y\\geqq z"), 0);
    ASSERT_NE(latex.find("\\leqslant%"), std::string::npos) << latex;
    EXPECT_NE(Squeezed(Latex(SavedAfterPaste(latex), 1)).find("0\\leqslantt\\leqslanty\\geqqz"), std::string::npos)
        << latex;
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

// The content of a QXF document, after its header, with each symbol as its character (U+ and the hexadecimal code;
// the number where it has none): two symbols of one character are one sign.
std::string SignsOf(const std::string& qxf) {
    const size_t at = qxf.find("\\CONTENT");
    std::string content = at == std::string::npos ? qxf : qxf.substr(at);
    std::string out;
    static const std::regex symbol(R"(\\S\((\d+)\))");
    std::sregex_iterator it(content.begin(), content.end(), symbol);
    size_t last = 0;
    for (; it != std::sregex_iterator(); ++it) {
        out += content.substr(last, static_cast<size_t>(it->position()) - last);
        const int32_t id = std::stoi((*it)[1]);
        const uint32_t code = MlGetSymbolUnicode(id);
        std::ostringstream sign;
        sign << (code != 0 ? "U+" : "S") << std::hex << (code != 0 ? code : static_cast<uint32_t>(id));
        out += sign.str();
        last = static_cast<size_t>(it->position() + it->length());
    }
    return out + content.substr(last);
}

// Every sign of the symbol table, copied bare as the clipboard's plain LaTeX and as the plain kind's text, is
// written (a package's command, a built form or the character, never nothing), compiles with the packages its
// notice names (where this system has one of them; a character no command writes is left out, as TeX needs a
// font of it), and reads back as the sign the AMS-LaTeX copy reads back as.
TEST_F(ExportsKeepContent, EverySignOfTheSymbolTableIsKeptInPlainLatex) {
    std::vector<int32_t> ids;
    for (const MlSymbolRecord& row : MlSymbolTable) {
        if (std::find(ids.begin(), ids.end(), row.id) == ids.end() && !MlIsScriptLetter(row.unicode)) {
            ids.push_back(row.id);
        }
    }
    ASSERT_GT(ids.size(), 600u);
    for (const uint16_t kind : {4, 0}) {
        SCOPED_TRACE(kind);
        std::map<std::string, std::vector<std::string>> byPackages;
        size_t compiled = 0;
        size_t kept = 0;
        for (const int32_t id : ids) {
            SCOPED_TRACE(id);
            const std::string qxf = QxfWithContent("\\B{\\C(x)\\S(" + std::to_string(id) + ")\\C(y)}");
            std::string amsWarnings;
            const std::string ams = Latex(qxf, 1, &amsWarnings);
            if (amsWarnings.find("not converted") != std::string::npos) {
                continue;  // a symbol no kind has a form for (a piece of a stretched bracket)
            }
            ++kept;
            std::string warnings;
            const std::string latex = Latex(qxf, kind, &warnings);
            EXPECT_EQ(warnings.find("not converted"), std::string::npos) << warnings;
            // The sign reads back as itself (or as what the AMS-LaTeX copy reads back as), but where the notice
            // says it was built of LaTeX's signs.
            const std::string back = SignsOf(SavedAfterPaste(InMath(latex, kind)));
            const bool built = warnings.find(" is written ") != std::string::npos &&
                               warnings.find("Please use") == std::string::npos &&
                               warnings.find("as the character") == std::string::npos;
            if (!built && back != SignsOf(qxf)) {
                std::string amsBack = SignsOf(SavedAfterPaste(ams));
                std::string ownBack = back;
                if (ams.find("\\mbox{") != std::string::npos) {
                    // An \mbox{˜} reads back as the upright sign of text (as MathML's operator ˜ reads); the
                    // character written bare reads back as the same character in the default style.
                    const std::regex upright(R"(\\u\[,,,,,,,1,,\])");
                    amsBack = std::regex_replace(amsBack, upright, "\\u");
                    ownBack = std::regex_replace(ownBack, upright, "\\u");
                }
                EXPECT_EQ(ownBack, amsBack) << latex << " / " << ams;
            }
            std::string packages;
            if (warnings.find("written as the character") == std::string::npos &&
                PackagesOfNotices(warnings, packages)) {
                byPackages[packages].push_back(InMath(latex, kind));
                ++compiled;
            }
        }
        // The rest name only packages this system lacks (mathabx, MnSymbol, txfonts...) or are characters.
        EXPECT_GT(compiled, kept * 3 / 4);
        for (const auto& [packages, formulas] : byPackages) {
            SCOPED_TRACE(packages);
            EXPECT_EQ(CompileErrors(kind, formulas, packages), "");
        }
    }
}

}  // namespace

namespace {

// Phantom text pasted as MathML, in a row and as an over and an under script: every text kind keeps it out of
// sight (LaTeX as a phantom, AsciiMath in white), its room kept.
TEST_F(ExportsKeepContent, PhantomTextStaysOutOfSight) {
    const char* const kPasted[] = {
        "<math><mi>a</mi><mphantom><mtext>x</mtext></mphantom><mo>+</mo><mi>b</mi></math>",
        "<math><mi>a</mi><mphantom><mtext>long text</mtext></mphantom><mo>+</mo><mi>b</mi></math>",
        "<math><mover><mi>a</mi><mphantom><mtext>x</mtext></mphantom></mover><mo>+</mo><mi>b</mi></math>",
        "<math><munder><mi>a</mi><mphantom><mtext>x</mtext></mphantom></munder><mo>+</mo><mi>b</mi></math>",
        "<math><munderover><mi>a</mi><mphantom><mtext>x</mtext></mphantom><mphantom><mtext>yz</mtext></mphantom>"
        "</munderover><mo>+</mo><mi>b</mi></math>",
    };
    for (const char* pasted : kPasted) {
        SCOPED_TRACE(pasted);
        const std::string qxf = SavedAfterPaste(pasted);
        for (const uint16_t kind : {0, 1, 2, 4}) {
            const std::string latex = Latex(qxf, kind);
            // Every piece of text stands inside a phantom (or in white, where the kind has colours).
            const std::regex text(R"(\\(mbox|text)\{)");
            for (std::sregex_iterator it(latex.begin(), latex.end(), text); it != std::sregex_iterator(); ++it) {
                const std::string before = latex.substr(0, static_cast<size_t>(it->position()));
                EXPECT_TRUE(before.ends_with("\\phantom{") || before.ends_with("\\color[rgb]{1,1,1}{"))
                    << kind << ": " << latex;
            }
            EXPECT_NE(latex.find("+b"), std::string::npos) << latex;
        }
        // AsciiMath draws the text in white.
        const std::string ascii = AsciiMath(qxf);
        for (const char* word : {"\"x\"", "\"long text\"", "\"yz\""}) {
            if (const size_t at = ascii.find(word); at != std::string::npos) {
                EXPECT_NE(ascii.rfind("color(white)", at), std::string::npos) << ascii;
            }
        }
        EXPECT_NE(ascii.find("color(white)"), std::string::npos) << ascii;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
