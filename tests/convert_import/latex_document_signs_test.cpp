// Every sign the LaTeX reader reads by a name, pasted into the window and copied as a whole LaTeX or AMS-LaTeX
// document: the copy writes the sign's command and its preamble loads the package that has it (amssymb, latexsym),
// or it writes a form built of LaTeX's own signs and says so, or, where only a package this TeX lacks names the
// sign, it keeps the character and says so. pdflatex compiles the copies as written, and each sign written by its
// name pastes back as the same sign.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "convert/export/ml_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_latex_plain.h"
#include "convert/tree/ml_vocab_tables.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "convert_import/latex_fixture.h"
#include "platform/codepage.h"
#include "support/run_tool.h"
#include "support/window_paste.h"

namespace QX_TEST_FILE {
namespace {

// The names the reader reads besides the symbol table's: characters no symbol row names, and other names of rows.
constexpr const char* kReaderWords[] = {
    "\\lvert",      "\\rvert",      "\\Vert",       "\\lVert",         "\\rVert",         "\\lbrack",
    "\\rbrack",     "\\backprime",  "\\eqsim",      "\\lgroup",        "\\rgroup",        "\\iiiint",
    "\\ulcorner",   "\\urcorner",   "\\llcorner",   "\\lrcorner",      "\\lmoustache",    "\\rmoustache",
    "\\arrowvert",  "\\Arrowvert",  "\\bracevert",  "\\cdotp",         "\\maltese",       "\\yen",
    "\\circledR",   "\\llbracket",  "\\rrbracket",  "\\llparenthesis", "\\rrparenthesis", "\\Lbag",
    "\\Rbag",       "\\land",       "\\lor",        "\\lnot",          "\\iff",           "\\implies",
    "\\impliedby",  "\\dagger",     "\\ddagger",    "\\smallsetminus", "\\Doteq",         "\\owns",
    "\\Vvdash",     "\\VDash",
};

// Names of signs no symbol row names that LaTeX, amsmath or amssymb has: both kinds write them by these names.
constexpr const char* kNamedHere =
    "\\ulcorner \\urcorner \\llcorner \\lrcorner \\lmoustache \\rmoustache \\arrowvert \\bracevert \\lgroup "
    "\\rgroup \\maltese \\iiiint \\eqsim ";

// Every name a LaTeX user may paste for a sign: the symbol table's control words and the reader's other words.
std::vector<std::string> ReaderNames() {
    std::set<std::string> names(std::begin(kReaderWords), std::end(kReaderWords));
    static const std::regex word(R"(\\[A-Za-z]+)");
    for (const MlSymbolRecord& row : MlSymbolTable) {
        if (std::regex_match(row.latex, word)) {
            names.insert(row.latex);
        }
    }
    return {names.begin(), names.end()};
}

// The whole document the window's copy makes of the saved equation (0 LaTeX, 1 AMS-LaTeX, options as the window's
// defaults: a complete document, warning comments), and the warnings; with `whole` false, the formula alone.
std::string DocumentCopy(const std::string& qxf, uint16_t kind, std::string& warnings, bool whole = true) {
    MlLatexOptions options;
    options.CompactFormat = 1;
    options.Flavour = kind;
    options.DocumentClass = whole ? 1 : 0;
    options.WarningComment = 1;
    std::string latex;
    EXPECT_TRUE(MlConvertQxfToLatex(qxf, latex, options, "", "", "")) << CMlError::Instance().GetDetail();
    warnings = CMlWarning::GetInstance().GetText();
    MlResetConversionContext();
    return latex;
}

// The lines between the "$" lines without their comments.
std::string Body(const std::string& document) {
    std::istringstream lines(document);
    std::string body;
    bool inside = false;
    for (std::string line; std::getline(lines, line);) {
        if (line == "$") {
            inside = !inside;
        } else if (inside) {
            // up to a comment
            for (size_t at = 0; at < line.size() && !(line[at] == '%' && (at == 0 || line[at - 1] != '\\')); ++at) {
                body += line[at];
            }
        }
    }
    return body;
}

// The packages of the preamble's \usepackage lines.
std::set<std::string> Packages(const std::string& document) {
    std::set<std::string> found;
    static const std::regex use(R"(\\usepackage\{([^}]*)\})");
    for (auto it = std::sregex_iterator(document.begin(), document.end(), use); it != std::sregex_iterator(); ++it) {
        found.insert((*it)[1]);
    }
    return found;
}

// Whether pdflatex reads every character outside the \mbox and \text groups in maths: ASCII and the few signs
// LaTeX's UTF-8 input sets up there.
bool LatexReadsBody(const std::string& body) {
    const std::string outside = std::regex_replace(body, std::regex(R"(\\(mbox|text)\{[^}]*\})"), "");
    for (size_t at = 0; at < outside.size();) {
        if (!MlLatexReadsCharacter(NextUtf8(outside, at))) {
            return false;
        }
    }
    return true;
}

// The errors of pdflatex and of lualatex on the document as written, each with the engine and the line it stopped
// on, each character the engine printed as nothing and amsmath's warning of a command of TeX's; with `textInMaths` also pdflatex's warnings of a text command
// set in maths, which prints another glyph or none.
std::string CompileErrors(const testtools::ScratchFolder& scratch, const std::string& name, const std::string& tex,
                          bool textInMaths = false) {
    const std::string file = scratch.Write(name + ".tex", tex);
    std::string errors;
    for (const std::string engine : {"pdflatex", "lualatex"}) {
        const testtools::ToolResult run = scratch.Run(
            {engine, "-interaction=nonstopmode", "-output-directory=" + scratch.Path().string(), file});
        std::ifstream logFile(scratch.Path() / (name + ".log"));
        std::string found;
        for (std::string line; std::getline(logFile, line);) {
            if (line.starts_with("! ") || line.starts_with("l.") || line.find("Missing character") != std::string::npos ||
                line.find("Foreign command") != std::string::npos ||
                (textInMaths && line.find("invalid in math mode") != std::string::npos)) {
                found += engine + ": " + line + "\n";
            }
        }
        errors += found.empty() && run.Exit != 0 ? engine + ": " + run.Output : found;
    }
    return errors;
}

TEST(LatexDocumentSigns, EveryNamedSignCompilesInTheCopyAsWrittenAndPastesBack) {
    const testtools::ScratchFolder scratch("qx_document_signs_");
    const std::set<std::string> common = {"amsmath", "amssymb", "latexsym", "textcomp"};
    for (const uint16_t kind : {0, 1}) {
        SCOPED_TRACE(kind);
        std::string formula;
        std::set<std::string> preamble;
        int named = 0;
        for (const std::string& name : ReaderNames()) {
            SCOPED_TRACE(name);
            const std::string pasted = "a" + name + " b";
            std::string warnings;
            const std::string copy = DocumentCopy(testtools::PasteInWindow(pasted).Saved, kind, warnings);
            MlResetConversionContext();
            // A package the document loads is no notice's business; one it lacks is named.
            EXPECT_EQ(warnings.find("AMS-Latex"), std::string::npos) << warnings;
            EXPECT_EQ(warnings.find("latexsym"), std::string::npos) << warnings;
            for (const std::string& package : Packages(copy)) {
                EXPECT_TRUE(common.contains(package)) << copy;
                preamble.insert(package);
            }
            if (!LatexReadsBody(Body(copy))) {
                // A sign no command here names stays the character, and the copy says so.
                EXPECT_NE(warnings.find("is written as the character"), std::string::npos) << copy;
                EXPECT_EQ(std::string_view(kNamedHere).find(name + " "), std::string_view::npos) << copy;
                continue;
            }
            formula += (formula.empty() ? "" : ",") + pasted;
            // The row \neleft writes \neq, which reads as the row of \ne, the same sign.
            if (warnings.empty() && name != "\\neleft") {
                // Written by a name: the copy pastes back as a sign the copy writes the same way.
                std::string again;
                EXPECT_EQ(DocumentCopy(testtools::PasteInWindow(copy).Saved, kind, again), copy);
                EXPECT_EQ(again, "");
                ++named;
            }
        }
        EXPECT_GT(named, 400);
        if (kind == 0) {
            // amssymb's signs need their package; the base ones need none.
            EXPECT_TRUE(preamble.contains("amssymb"));
            std::string warnings;
            const std::string base = DocumentCopy(
                testtools::PasteInWindow("a\\lmoustache x\\rmoustache\\arrowvert\\lgroup y\\rgroup b").Saved, 0,
                warnings);
            EXPECT_EQ(base.find("\\usepackage"), std::string::npos) << base;
            EXPECT_EQ(warnings, "") << base;
        }
        // All those signs in one formula, copied as a whole document: pdflatex compiles it as written.
        std::string warnings;
        const std::string copy = DocumentCopy(testtools::PasteInWindow(formula).Saved, kind, warnings);
        EXPECT_EQ(CompileErrors(scratch, "signs" + std::to_string(kind), copy), "") << copy;
    }
}

// Signs amsmath and LaTeX have no command for in maths, pasted as characters and copied as whole documents by both
// kinds: a sign of text by its text command, the two-dot leader by the inner atom of two dots (both read back as
// the sign), and a bracket only stmaryrd names by its name, which the preamble draws, with the notice that says so.
// pdflatex sets every form it is given without a complaint.
TEST(LatexDocumentSigns, SignsWithoutAMathsCommandTakeAFormAndSaySoWhereItIsNotTheSign) {
    struct Case {
        const char* pasted;
        const char* written[2];  // in the body, by plain LaTeX and by AMS-LaTeX (whose \text is amsmath's)
        const char* notice;      // in the warnings; "" for none
        bool readsBack;          // the copy pastes back as the same sign
    };
    const Case cases[] = {
        {"$a€b$", {"\\mbox{\\texteuro}", "\\mbox{\\texteuro}"}, "", true},
        {"$a¥b$", {"\\mbox{\\textyen}", "\\mbox{\\textyen}"}, "", true},
        {"$a¢b$", {"\\mbox{\\textcent}", "\\mbox{\\textcent}"}, "", true},
        {"$a¿b$", {"\\mbox{?`}", "\\text{?`}"}, "", true},
        {"$a‥b$", {"\\mathinner{..}", "\\mathinner{..}"}, "is written \\mathinner{..}", true},
        {"$a⟦x⟧b$", {"\\llbracket x\\rrbracket", "\\llbracket x\\rrbracket"}, "Please use stmaryrd.", true},
    };
    const testtools::ScratchFolder scratch("qx_document_text_signs_");
    for (const uint16_t kind : {0, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(kind) + " " + c.pasted);
            std::string warnings;
            const std::string copy = DocumentCopy(testtools::PasteInWindow(c.pasted).Saved, kind, warnings);
            EXPECT_NE(Body(copy).find(c.written[kind]), std::string::npos) << copy;
            if (*c.notice == 0) {
                EXPECT_EQ(warnings, "") << copy;
            } else {
                EXPECT_NE(warnings.find(c.notice), std::string::npos) << warnings;
            }
            if (c.readsBack) {
                std::string again;
                EXPECT_EQ(DocumentCopy(testtools::PasteInWindow(copy).Saved, kind, again), copy);
            }
            if (LatexReadsBody(Body(copy))) {
                EXPECT_EQ(CompileErrors(scratch, "sign" + std::to_string(kind), copy, true), "") << copy;
            }
        }
    }
}

// Signs LaTeX's UTF-8 input sets up in text only, pasted as LaTeX and as MathML and copied as whole documents by both
// kinds: written as they stand in maths, pdflatex and lualatex printed them as nothing ("Missing character") or
// stopped on them ("Please use \mathaccent for accents in math mode"). Each is written in an \mbox, with no
// notice; both engines print every one, and the copy pastes back as itself.
TEST(LatexDocumentSigns, SignsOfTextArePrintedInMathsByBothEngines) {
    const std::vector<std::string> signs = {"‱", "※", "‽", "⁒", "℃", "№", "℗", "℞", "℠",
                                            "℮", "ˇ", "₡", "₤", "₦", "₩", "₫", "₱", "‰", "¸"};
    // MathML's operators of the spacing dot, tilde and circumflex (texmath writes them so), and LaTeX.
    std::vector<std::pair<std::string, std::string>> pasted;  // the text pasted, the sign
    std::string all;
    for (const std::string& sign : signs) {
        pasted.emplace_back("$a" + sign + "b$", sign);
        all += sign + "x";
    }
    std::string operators = "<math><mi>x</mi>";
    for (const char* code : {"2D9", "2DC", "2C6"}) {
        const std::string sign = MlCodePointUtf8(static_cast<uint32_t>(std::stoul(code, nullptr, 16)));
        pasted.emplace_back(std::string("<math><mi>x</mi><mo>&#x") + code + ";</mo><mi>y</mi></math>", sign);
        operators += std::string("<mo>&#x") + code + ";</mo><mi>y</mi>";
    }
    operators += "</math>";
    const testtools::ScratchFolder scratch("qx_document_text_only_signs_");
    for (const uint16_t kind : {0, 1}) {
        for (const auto& [text, sign] : pasted) {
            SCOPED_TRACE(std::to_string(kind) + " " + text);
            std::string warnings;
            const std::string saved = testtools::PasteInWindow(text).Saved;
            const std::string copy = DocumentCopy(saved, kind, warnings);
            // In a text group (the sign itself, or the text command of its row), and nothing beyond ASCII outside.
            const std::string body = Body(copy);
            const std::string outside = std::regex_replace(body, std::regex(R"(\\(mbox|text)\{[^}]*\})"), "");
            EXPECT_LT(outside.size(), body.size()) << copy;
            EXPECT_TRUE(std::all_of(outside.begin(), outside.end(), [](char c) { return (c & 0x80) == 0; })) << copy;
            EXPECT_EQ(warnings, "") << copy;
            std::string again;
            const std::string back = testtools::PasteInWindow(copy).Saved;
            EXPECT_EQ(DocumentCopy(back, kind, again), copy);
            if (text.starts_with("<math>")) {
                // The operator comes back as the very sign the window held, not as text.
                EXPECT_EQ(back, saved) << copy;
                EXPECT_NE(body.find("\\mbox{" + sign + "}"), std::string::npos) << copy;
            }
        }
        // All of them in one formula each way: both engines print every sign.
        for (const std::string& text : {"$" + all + "$", operators}) {
            SCOPED_TRACE(std::to_string(kind) + " " + text);
            std::string warnings;
            const std::string copy = DocumentCopy(testtools::PasteInWindow(text).Saved, kind, warnings);
            EXPECT_EQ(CompileErrors(scratch, "text_signs" + std::to_string(kind), copy, true), "") << copy;
        }
    }
}

// A binomial and two parts without a line between them, copied as whole documents: where amsmath is loaded
// (AMS-LaTeX) they are its \binom and \genfrac, since amsmath warns of TeX's \atop ("Foreign command \atop; \frac
// or \genfrac should be used instead"); plain LaTeX without amsmath keeps \atop. Both engines set each copy without
// the warning, and each pastes back as itself.
TEST(LatexDocumentSigns, BinomialsAreAmsmathsOwnWhereItIsLoaded) {
    const struct {
        uint16_t kind;
        const char* written;
        const char* never;
    } cases[] = {
        {1, "\\binom{n}{k}+\\genfrac{}{}{0pt}{}{a}{b}", "\\atop"},
        {0, "\\left({{{n}\\atop{k}}}\\right)+{{a}\\atop{b}}", "amsmath"},
    };
    const testtools::ScratchFolder scratch("qx_document_binomials_");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        std::string warnings;
        const std::string saved = testtools::PasteInWindow("\\binom{n}{k}+{a\\atop b}").Saved;
        const std::string copy = DocumentCopy(saved, c.kind, warnings);
        EXPECT_NE(Body(copy).find(c.written), std::string::npos) << copy;
        EXPECT_EQ(copy.find(c.never), std::string::npos) << copy;
        EXPECT_EQ(CompileErrors(scratch, "binomials" + std::to_string(c.kind), copy), "") << copy;
        std::string again;
        EXPECT_EQ(DocumentCopy(testtools::PasteInWindow(copy).Saved, c.kind, again), copy);
    }
}

// The long-division forms, pasted as MathML and copied as whole documents: the sign's bar over a parenthesis that
// grows with the dividend, the dividend on the baseline, the quotient over them in one column of LaTeX's own array
// (no amsmath needed); never a stack of two halves (\genfrac, \atop). Both engines set each copy without a warning,
// and the AMS copy pastes back as the same equation the plain copy does.
TEST(LatexDocumentSigns, LongDivisionsStandOnTheBaselineInBothKinds) {
    const char* const pasted[] = {
        "<math><menclose notation=\"longdiv\"><mi>a</mi></menclose><mo>+</mo><mi>x</mi></math>",
        "<math><mtable columnspacing=\"0pt\" rowspacing=\"0pt\"><mtr><mtd columnalign=\"right\"><mi>q</mi></mtd></mtr>"
        "<mtr><mtd columnalign=\"right\"><menclose notation=\"longdiv\"><mi>b</mi></menclose></mtd></mtr></mtable>"
        "</math>",
    };
    const testtools::ScratchFolder scratch("qx_document_long_division_");
    int n = 0;
    for (const char* text : pasted) {
        SCOPED_TRACE(text);
        const std::string saved = testtools::PasteInWindow(text).Saved;
        std::string back[2];
        for (const uint16_t kind : {0, 1}) {
            SCOPED_TRACE(kind);
            std::string warnings;
            const std::string copy = DocumentCopy(saved, kind, warnings);
            const std::string body = Body(copy);
            EXPECT_NE(body.find("\\overline{\\left)\\,"), std::string::npos) << copy;
            EXPECT_EQ(copy.find("\\genfrac"), std::string::npos) << copy;
            EXPECT_EQ(copy.find("\\atop"), std::string::npos) << copy;
            if (kind == 0) {
                EXPECT_EQ(copy.find("amsmath"), std::string::npos) << copy;
            }
            EXPECT_EQ(CompileErrors(scratch, "long_division" + std::to_string(n++), copy), "") << copy;
            back[kind] = testtools::PasteInWindow(copy).Saved;
        }
        EXPECT_EQ(back[1], back[0]);
    }
}

// The preamble's lines other than the document class and \begin{document}.
std::string Preamble(const std::string& document) {
    const size_t body = document.find("\\begin{document}");
    return body == std::string::npos ? std::string() : document.substr(0, body);
}

// Formulas whose whole document needs what a TeX installation may lack: the strokes of the cancel package, the
// white brackets of stmaryrd, the signs of wasysym, letters of other scripts and letters with marks the OT1 fonts
// have no glyph for. Copied as whole documents by both kinds: the body keeps the words and the characters as
// written, the preamble draws each word with \providecommand and declares each character, and the warnings say
// so; pdflatex compiles the copy as written and prints every character, and the copy pastes back as itself. A
// formula copied alone keeps the words with no drawing.
TEST(LatexDocumentSigns, WordsAndCharactersTheInstallationLacksAreDrawnByThePreamble) {
    struct Case {
        const char* pasted;
        const char* body;      // in the document's body
        const char* preamble;  // in its preamble
        const char* notice;    // in the warnings
        const char* alone;     // in the formula copied alone
        bool readsBack;        // the copy pastes back as the same equation
    };
    // The Greek letters of a text come back from their \mathit as the maths letters, which copy without it.
    const Case cases[] = {
        {"\\cancel{x}+y", "\\cancel{x}+y", "\\providecommand{\\cancel}[1]{", "Please use cancel.", "\\cancel{x}", true},
        {"x^{\\bcancel{2}}", "\\bcancel{2}", "\\providecommand{\\bcancel}[1]{", "Please use cancel.", "\\bcancel{2}",
         true},
        {"\\xcancel{a}", "\\xcancel{a}", "\\providecommand{\\xcancel}[1]{", "Please use cancel.", "\\xcancel{a}", true},
        {"\\llbracket y\\rrbracket", "\\llbracket y\\rrbracket", "\\providecommand{\\rrbracket}{",
         "Please use stmaryrd.", "⟦", true},
        {"a\\female b\\male c", "\\female", "\\providecommand{\\male}{", "Please use wasysym.", "♀", true},
        {"\\text{да αβ}", "да", "\\DeclareUnicodeCharacter{0434}{\\mbox{[U+0434]}}", "д is printed as its code", "да",
         false},
        {"\\text{ (điều phải).}", "điều phải", "\\DeclareUnicodeCharacter{0111}{\\mbox{", "đ is drawn as", "điều",
         true},
        {"\\text{ (điều phải).}", "điều phải", "\\DeclareUnicodeCharacter{1EC1}{\\mbox{\\ooalign{\\^{e}",
         "ả is printed as its code", "phải", true},
        // Letters with a diaeresis and another mark: the OT1 fonts' accents drawn together, never their codes.
        {"\\text{Ǖ ḧ}", "Ǖ ḧ", "\\DeclareUnicodeCharacter{01D5}{\\mbox{\\ooalign{\\\"{U}", "Ǖ is drawn as", "Ǖ", true},
        {"\\text{ḧ}", "ḧ", "\\DeclareUnicodeCharacter{1E27}{\\mbox{\\\"{h}}}", "ḧ is drawn as", "ḧ", true},
        // Letters with a cedilla: the cedilla by its own character, which the fonts of both engines hold (lualatex's
        // has no combining cedilla, which LaTeX's accent word sets there).
        {"\\text{¸ Ȩ ȩ Ḑ ḑ Ḝ ḝ Ḩ ḩ}", "¸ Ȩ ȩ Ḑ ḑ Ḝ ḝ Ḩ ḩ",
         "\\DeclareUnicodeCharacter{0228}{\\mbox{\\ooalign{E\\crcr\\hidewidth¸\\hidewidth\\crcr}}}", "Ȩ is drawn as",
         "Ḝ", true},
        {"\\text{ḝ}", "ḝ", "\\DeclareUnicodeCharacter{1E1D}{\\mbox{\\ooalign{\\u{e}\\crcr\\hidewidth¸", "ḝ is drawn as",
         "ḝ", true},
    };
    const testtools::ScratchFolder scratch("qx_document_provided_");
    int n = 0;
    for (const uint16_t kind : {0, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(kind) + " " + c.pasted);
            const std::string saved = testtools::PasteInWindow(c.pasted).Saved;
            std::string warnings;
            const std::string copy = DocumentCopy(saved, kind, warnings);
            EXPECT_NE(Body(copy).find(c.body), std::string::npos) << copy;
            EXPECT_NE(Preamble(copy).find(c.preamble), std::string::npos) << copy;
            EXPECT_NE(warnings.find(c.notice), std::string::npos) << warnings;
            EXPECT_EQ(CompileErrors(scratch, "provided" + std::to_string(n++), copy), "") << copy;
            // Pasted back: the same equation, which copies as the same document.
            if (c.readsBack) {
                std::string again;
                EXPECT_EQ(DocumentCopy(testtools::PasteInWindow(copy).Saved, kind, again), copy);
            }

            // A formula alone keeps the words and characters, with nothing drawn in front.
            std::string aloneWarnings;
            const std::string formula = DocumentCopy(saved, kind, aloneWarnings, false);
            EXPECT_NE(formula.find(c.alone), std::string::npos) << formula;
            EXPECT_EQ(formula.find("\\providecommand"), std::string::npos) << formula;
            EXPECT_EQ(formula.find("\\DeclareUnicodeCharacter"), std::string::npos) << formula;
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
