// Function names with scripts, the upright name "Im", the degree sign in a superscript and bold symbols, pasted into
// the window and written by every LaTeX kind: a script stands on the name itself, as TeX users write it, "Im" is the
// name and never the blackletter symbol, a superscript holding the degree sign is one superscript, and plain LaTeX's
// bold symbol is a choice over TeX's four styles. Each export pasted back holds the formula the window holds.
#include <gtest/gtest.h>

#include <string>

#include "convert/export/ml_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert_export/qxf_fixture.h"
#include "convert_import/latex_fixture.h"
#include "support/window_paste.h"

namespace QX_TEST_FILE {
namespace {

// The document the window saves after the paste: LaTeX pasted as text, or "Q:" and QXF content opened as a file.
std::string InWindow(const std::string& pasted) {
    const testtools::WindowDocument window = pasted.starts_with("Q:")
                                                 ? testtools::OpenInWindow(QxfWithContent(pasted.substr(2)))
                                                 : testtools::PasteInWindow(pasted);
    EXPECT_EQ(window.Reopened, window.Saved) << pasted;
    MlResetConversionContext();
    return window.Saved;
}

std::string Content(const std::string& qxf) { return LatexContentTrimmed(qxf); }

// The LaTeX of a kind without its math delimiters (the "$" lines, or MediaWiki's <math> tags).
std::string Latex(const std::string& qxf, uint16_t flavour, uint32_t packages) {
    std::string latex = LatexExportedAs(qxf, flavour, packages);
    MlResetConversionContext();
    for (const std::string_view tag : {"<math>", "</math>"}) {
        if (const size_t at = latex.find(tag); at != std::string::npos) {
            latex.erase(at, tag.size());
        }
    }
    const size_t first = latex.find_first_not_of("$\r\n");
    const size_t last = latex.find_last_not_of("$\r\n");
    return first == std::string::npos ? std::string() : latex.substr(first, last - first + 1);
}

// The LaTeX kinds: LaTeX and the bare clipboard text without amsmath write the plain forms, AMS-LaTeX, MediaWiki and
// the clipboard text with amsmath the AMS ones.
struct Kind {
    const char* Name;
    uint16_t Flavour;
    uint32_t Packages;
    bool Ams;
};
constexpr Kind kKinds[] = {
    {"LaTeX", 0, 0, false},
    {"AMS-LaTeX", 1, 0, true},
    {"MediaWiki", 2, 0, true},
    {"bare", 4, 0, false},
    {"bare with amsmath", 4, MlLatexPackageAms, true},
};

struct KindCase {
    const char* Pasted;  // LaTeX, or "Q:" and QXF content
    const char* Plain;   // the export without amsmath
    const char* Ams;     // the export with amsmath
    const char* Back;    // the content the exports pasted back hold: "=" the window's own, "" not compared
};

void CheckKinds(const KindCase& c) {
    SCOPED_TRACE(c.Pasted);
    const std::string qxf = InWindow(c.Pasted);
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.Name);
        const std::string latex = Latex(qxf, kind.Flavour, kind.Packages);
        EXPECT_EQ(latex, kind.Ams ? c.Ams : c.Plain);
        if (*c.Back != '\0') {
            const std::string back = Content(InWindow(latex));
            EXPECT_EQ(back, std::string(c.Back) == "=" ? Content(qxf) : std::string(c.Back)) << latex;
        }
    }
}

// A script on a function name, an operator name or an upright word stands on the name: braced, the name would be
// an ordinary atom and lose the space TeX sets after an operator. A name whose scripts LaTeX puts under and over
// it in display style keeps them beside it, as the window draws them.
TEST(OperatorScripts, ScriptsStandOnTheName) {
    const KindCase cases[] = {
        {"\\sin^2 x+\\cos^2 x=1", "\\sin^{2}x+\\cos^{2}x=1", "\\sin^{2}x+\\cos^{2}x=1", "="},
        {"x\\sin^2", "x\\sin^{2}", "x\\sin^{2}", "="},
        {"\\log_2 x", "\\log_{2}x", "\\log_{2}x", "="},
        {"\\tan_{k}^{2}y", "\\tan_{k}^{2}y", "\\tan_{k}^{2}y", "="},
        {"\\operatorname{Var}^2 X", "\\mathop{\\mathrm{Var}}\\nolimits^{2}X", "\\operatorname{Var}^{2}X", "="},
        // An upright word that is a function word comes back as the operator name it is written as, in the
        // Function style.
        {"\\mathrm{sgn}_i x", "\\mathop{\\mathrm{sgn}}\\nolimits_{i}x", "\\operatorname{sgn}_{i}x",
         "\\B{\\C[,,,1,,,,1,,](sgn)\\T(16){\\B{\\C(i)}}\\C(x)}"},
        {"\\lim_{x\\to 0} x", "\\lim\\nolimits_{x\\rightarrow0}x", "\\lim\\nolimits_{x\\rightarrow0}x", "="},
        {"\\max_i a_i", "\\max\\nolimits_{i}{a}_{i}", "\\max\\nolimits_{i}{a}_{i}", "="},
        {"\\det^2 A", "\\det\\nolimits^{2}A", "\\det\\nolimits^{2}A", "="},
        // Scripts before the name stand on an empty base; a name alone keeps no "\nolimits".
        {"Q:\\B{\\T(20){\\B{\\C(a)}}\\C(sin)\\T(17){\\B{\\C(2)}}}", "{}^{a}\\sin^{2}", "{}^{a}\\sin^{2}", ""},
        {"\\max x", "\\max x", "\\max x", "="},
        // Anything else keeps its group: a letter, an italic word, a name in a colour of its own.
        {"x^2", "{x}^{2}", "{x}^{2}", "="},
        {"Q:\\B{\\C[,,,,,,,4,,](abc)\\T(17){\\B{\\C(2)}}}", "{\\mathit{abc}}^{2}", "{\\mathit{abc}}^{2}", ""},
    };
    for (const KindCase& c : cases) {
        CheckKinds(c);
    }
}

// Upright "Im" is the name of the imaginary part, as "Re" is of the real part: LaTeX's "\Im" is the blackletter
// symbol, which stays what the symbol writes.
TEST(OperatorScripts, ImIsTheUprightName) {
    const KindCase cases[] = {
        // Every kind reads back as the function name "Im" (the operator name both forms are).
        {"\\text{Im}(z)", "\\mathop{\\mathrm{Im}}\\nolimits(z)", "\\operatorname{Im}(z)",
         "\\B{\\C(Im)\\C(\\()\\C(z)\\C(\\))}"},
        {"\\mathrm{Im}\\,w", "\\mathop{\\mathrm{Im}}\\nolimits\\,w", "\\operatorname{Im}\\,w",
         "\\B{\\C(Im)\\SP(9)\\C(w)}"},
        {"\\text{Im}^2", "\\mathop{\\mathrm{Im}}\\nolimits^{2}", "\\operatorname{Im}^{2}", ""},
        // Upright "Re" is written as the operator name, which reads back as the function word Re.
        {"\\text{Re}(z)", "\\mathop{\\mathrm{Re}}\\nolimits(z)", "\\operatorname{Re}(z)",
         "\\B{\\C[,,,1,,,,1,,](Re)\\C(\\()\\C(z)\\C(\\))}"},
        {"\\Im z", "\\Im z", "\\Im z", "="},
        {"\\Pr(A)", "\\Pr(A)", "\\Pr(A)", "="},
    };
    for (const KindCase& c : cases) {
        CheckKinds(c);
    }
    // That is the name \operatorname gives.
    EXPECT_EQ(Content(InWindow("\\operatorname{Im}(z)")), "\\B{\\C(Im)\\C(\\()\\C(z)\\C(\\))}");
}

// The degree sign that opens a superscript is the ring alone there: "^{\circ}" inside the superscript would be a
// second, smaller superscript, set higher than the window draws it. Elsewhere it is TeX's "^{\circ}".
TEST(OperatorScripts, DegreeInASuperscriptIsOneSuperscript) {
    const KindCase cases[] = {
        {"Q:\\B{\\C(30)\\T(17){\\B{\\S(544)}}}", "{30}^{\\circ}", "{30}^{\\circ}", "\\B{\\C(30)\\S(544)}"},
        {"Q:\\B{\\C(x)\\T(17){\\B{\\C(2)}}\\T(17){\\B{\\S(544)}}}", "{x}^{2}{}^{\\circ}", "{x}^{2}{}^{\\circ}",
         "\\B{\\C(x)\\T(17){\\B{\\C(2)}}\\S(544)}"},
        // The character U+00B0 as the MathML reader keeps it.
        {"Q:\\B{\\C(x)\\T(17){\\B{\\u(176)}}}", "{x}^{\\circ}", "{x}^{\\circ}", "\\B{\\C(x)\\S(544)}"},
        {"Q:\\B{\\C(x)\\T(15){\\B{\\C(i)}\\B{\\S(544)}}}", "{x}_{i}^{\\circ}", "{x}_{i}^{\\circ}", ""},
        {"Q:\\B{\\T(20){\\B{\\S(544)}}\\C(x)}", "{}^{\\circ}{x}", "{}^{\\circ}{x}", "\\B{\\S(544)\\C(x)}"},
        // After something in the superscript, or outside a script, it is raised on what stands before it.
        {"Q:\\B{\\C(x)\\T(17){\\B{\\C(2)\\S(544)}}}", "{x}^{2^{\\circ}}", "{x}^{2^{\\circ}}", "="},
        {"30^{\\circ}", "30^{\\circ}", "30^{\\circ}", "="},
        {"x^{2}{}^{\\circ}", "{x}^{2}{}^{\\circ}", "{x}^{2}{}^{\\circ}", "="},
        // In a subscript it stays raised.
        {"Q:\\B{\\C(x)\\T(16){\\B{\\S(544)}}}", "{x}_{^{\\circ}}", "{x}_{^{\\circ}}", "="},
    };
    for (const KindCase& c : cases) {
        CheckKinds(c);
    }
}

// Plain LaTeX has no bold symbol command: its bold is "\boldmath" in a box for each of TeX's four styles, so that
// a bold symbol in a script is set at the script's size, and a bold sign keeps its class. Our reader reads it back
// as the bold symbol of AMS-LaTeX.
TEST(OperatorScripts, PlainBoldIsAChoiceOfTheFourStyles) {
    const struct {
        const char* Pasted;
        const char* Plain;  // the LaTeX kind
        const char* Ams;    // AMS-LaTeX
        bool ReadsBack;     // the plain export pasted back holds the window's content
    } cases[] = {
        {"x_{\\boldsymbol{\\beta}}",
         "{x}_{\\mathchoice{\\mbox{\\boldmath$\\displaystyle\\beta$}}{\\mbox{\\boldmath$\\textstyle\\beta$}}"
         "{\\mbox{\\boldmath$\\scriptstyle\\beta$}}{\\mbox{\\boldmath$\\scriptscriptstyle\\beta$}}}",
         "{x}_{\\boldsymbol{\\beta}}", true},
        {"\\boldsymbol{v}",
         "\\mathchoice{\\mbox{\\boldmath$\\displaystyle v$}}{\\mbox{\\boldmath$\\textstyle v$}}"
         "{\\mbox{\\boldmath$\\scriptstyle v$}}{\\mbox{\\boldmath$\\scriptscriptstyle v$}}",
         "\\boldsymbol{v}", true},
        // A binary sign and a relation keep their class.
        {"Q:\\B{\\S(57,81)\\S[,,,,,,,2,,](378)\\C(x)}",
         "\\alpha\\beta\\mathbin{\\mathchoice{\\mbox{\\boldmath$\\displaystyle+$}}"
         "{\\mbox{\\boldmath$\\textstyle+$}}{\\mbox{\\boldmath$\\scriptstyle+$}}"
         "{\\mbox{\\boldmath$\\scriptscriptstyle+$}}}x",
         "\\alpha\\beta\\boldsymbol{+}x", false},
        {"Q:\\B{\\C(a)\\S[,,,,,,,2,,](257)\\C(b)}",
         "a\\mathrel{\\mathchoice{\\mbox{\\boldmath$\\displaystyle\\leq$}}{\\mbox{\\boldmath$\\textstyle\\leq$}}"
         "{\\mbox{\\boldmath$\\scriptstyle\\leq$}}{\\mbox{\\boldmath$\\scriptscriptstyle\\leq$}}}b",
         "a\\boldsymbol{\\leq}b", false},
        // Latin letters upright and digits stay \mathbf.
        {"\\mathbf{x}", "\\mathbf{x}", "\\mathbf{x}", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pasted);
        const std::string qxf = InWindow(c.Pasted);
        const std::string plain = Latex(qxf, 0, 0);
        EXPECT_EQ(plain, c.Plain);
        EXPECT_EQ(Latex(qxf, 1, 0), c.Ams);
        if (c.ReadsBack) {
            EXPECT_EQ(Content(InWindow(plain)), Content(qxf)) << plain;
        }
        // Whatever the reader makes of a sign, both kinds read back as the same formula.
        EXPECT_EQ(Content(InWindow(plain)), Content(InWindow(c.Ams)));
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
