// The modulo forms of LaTeX and amsmath pasted into the window with TeX's spaces as the window's spaces, and every
// copy of them (LaTeX, AMS-LaTeX, MediaWiki, the clipboard's bare text, Plain TeX) pasting back as the same content
// and copying again as the same text; pdflatex sets each LaTeX copy as wide as the command it came from, in display.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "convert_import/pasted_window_content.h"
#include "model/ceq.h"
#include "model/char_styles.h"
#include "support/run_tool.h"
#include "texdialect/tex_writer.h"

namespace QX_TEST_FILE {
namespace {

// The window's content after the paste, attribute blocks aside, its Plain TeX copy, and the letters it draws, each
// followed by 'u' where it stands upright and 'i' where italic.
struct Pasted {
    std::string Saved;
    std::string Bare;
    std::string Tex;
    std::string Letters;
};

void AppendLetters(const ceq* node, std::string& out) {
    for (; node != nullptr; node = node->next) {
        if (node->kind == ceq::kChar && node->subtype == 0 && char_style::IsAsciiLetter(node->param)) {
            out += static_cast<char>(node->param);
            out += node->glyph.IsItalic() ? 'i' : 'u';
        }
        AppendLetters(node->firstChild, out);
    }
}

Pasted Paste(const std::string& text) {
    static const std::regex blocks(R"(\[[^\]]*\])");
    Pasted out;
    const testtools::WindowDocument window = testtools::PasteInWindow(text, [&](ceqn_editor& engine) {
        tex_export(out.Tex, &engine);
        AppendLetters(engine.GetRoot(), out.Letters);
    });
    MlResetConversionContext();
    EXPECT_EQ(window.Reopened, window.Saved) << text;
    out.Saved = window.Saved;
    out.Bare = std::regex_replace(LatexContentTrimmed(window.Saved), blocks, "");
    return out;
}

using Kind = LatexKind;
constexpr const auto& kKinds = kLatexKinds;

// The formula of a kind's copy: without the line ends, the dollars or the MediaWiki tags around it.
std::string Copy(const std::string& qxf, const Kind& kind) {
    std::string latex = LatexExportedAs(qxf, kind.Flavour, kind.Packages);
    MlResetConversionContext();
    latex = std::regex_replace(latex, std::regex("</?math>"), "");
    return std::regex_replace(latex, std::regex(R"(^[\r\n$]+|[\r\n$]+$)"), "");
}

struct ModCase {
    const char* Pasted;
    const char* Bare;  // the window's content, attribute blocks aside
    const char* Ams;   // the AMS-LaTeX copy
    const char* Plain; // the LaTeX copy
};

// \bmod: a third of an em on either side of the name (5mu each, a binary sign's place). amsmath's \mod: the quad
// (18mu in display) before the name, the two thin spaces after it. \pmod: the quad, the parenthesis, the name and
// 6mu; \pod the quad and the parenthesis.
const ModCase kModCases[] = {
    {"a \\equiv b \\mod n", "\\B{\\C(a)\\S(188)\\C(b)\\SP(13)\\C(mod)\\SP(9)\\SP(9)\\C(n)}", "a\\equiv b\\mod n",
     "a\\equiv b\\quad{\\mathop{\\mathrm{mod}}}\\,\\,n"},
    {"a \\equiv b \\bmod n", "\\B{\\C(a)\\S(188)\\C(b)\\SP(5)\\C(mod)\\SP(5)\\C(n)}", "a\\equiv b\\bmod n",
     "a\\equiv b\\bmod n"},
    {"a \\equiv b \\pmod{n}", "\\B{\\C(a)\\S(188)\\C(b)\\SP(13)\\C(\\()\\C(mod)\\SP(5)\\C(n)\\C(\\))}",
     "a\\equiv b\\pmod{n}", "a\\equiv b\\pmod{n}"},
    {"a \\equiv b \\pod{n}", "\\B{\\C(a)\\S(188)\\C(b)\\SP(13)\\C(\\()\\C(n)\\C(\\))}", "a\\equiv b\\quad(n)",
     "a\\equiv b\\quad(n)"},
    // The argument runs to the parenthesis that closes \pmod's: one inside it stays in it.
    {"x \\equiv y \\pmod{(p-1)q} + 1",
     "\\B{\\C(x)\\S(188)\\C(y)\\SP(13)\\C(\\()\\C(mod)\\SP(5)\\C(\\()\\C(p)\\S(291)\\C(1)\\C(\\))\\C(q)\\C(\\))"
     "\\S(378)\\C(1)}",
     "x\\equiv y\\pmod{(p-1)q}+1", "x\\equiv y\\pmod{(p-1)q}+1"},
    // amsmath's \mod at the end takes an empty argument; a name with its spaces in a script keeps them.
    {"n \\mod{}", "\\B{\\C(n)\\SP(13)\\C(mod)\\SP(9)\\SP(9)}", "n\\mod{}", "n\\quad{\\mathop{\\mathrm{mod}}}\\,\\,"},
    {"2^{a \\bmod b}", "\\B{\\C(2)\\T(17){\\B{\\C(a)\\SP(5)\\C(mod)\\SP(5)\\C(b)}}}", "{2}^{a\\bmod b}",
     "{2}^{a\\bmod b}"},
    // \bmod in a class command of its own is the upright name mod, spaced as that class's sign.
    {"a \\mathbin{\\bmod} b", "\\B{\\C(a)\\SP(5)\\C(mod)\\SP(5)\\C(b)}", "a\\mathbin{\\bmod}b", "a\\mathbin{\\bmod}b"},
    {"a \\mathrel{\\bmod} b", "\\B{\\C(a)\\SP(5)\\C(mod)\\SP(5)\\C(b)}", "a\\mathrel{\\bmod}b", "a\\mathrel{\\bmod}b"},
    // A quad written before \bmod stays a space of its own.
    {"a\\quad\\bmod n", "\\B{\\C(a)\\SP(13)\\SP(5)\\C(mod)\\SP(5)\\C(n)}", "a\\quad\\bmod n", "a\\quad\\bmod n"},
};

TEST(PastedModuloForms, EachReadsWithTheSpacesTexSetsAndEveryCopyPastesBack) {
    for (const ModCase& c : kModCases) {
        SCOPED_TRACE(c.Pasted);
        const Pasted pasted = Paste(c.Pasted);
        EXPECT_EQ(pasted.Bare, c.Bare);
        // The name mod is drawn upright, as TeX sets it, whatever class it takes.
        EXPECT_EQ(pasted.Bare.find("\\C(mod)") != std::string::npos,
                  pasted.Letters.find("muoudu") != std::string::npos)
            << pasted.Letters;
        EXPECT_EQ(Copy(pasted.Saved, kKinds[1]), c.Ams);
        EXPECT_EQ(Copy(pasted.Saved, kKinds[0]), c.Plain);
        for (const Kind& kind : kKinds) {
            const std::string copy = Copy(pasted.Saved, kind);
            SCOPED_TRACE(std::string(kind.Name) + ": " + copy);
            const Pasted back = Paste(copy);
            EXPECT_EQ(back.Bare, pasted.Bare);
            EXPECT_EQ(Copy(back.Saved, kind), copy);
        }
        // The Plain TeX copy keeps the window's spaces too.
        SCOPED_TRACE("Plain TeX: " + pasted.Tex);
        EXPECT_EQ(Paste(pasted.Tex).Bare, pasted.Bare);
    }
}

// The width pdflatex gives each formula in display (amsmath's \mod and \pod set their display space there), one
// document with amsmath and one without.
std::map<std::string, double> DisplayWidths(const testtools::ScratchFolder& scratch, const std::string& name,
                                                 bool ams, const std::vector<std::string>& formulas) {
    std::string tex = "\\documentclass{article}\n";
    tex += ams ? "\\usepackage{amsmath}\n\\makeatletter\\def\\D{\\@displaytrue}\\makeatother\n" : "\\def\\D{}\n";
    tex += "\\begin{document}\n";
    for (size_t k = 0; k < formulas.size(); ++k) {
        tex += "\\setbox0\\hbox{$\\D\\displaystyle " + formulas[k] + "$}\\typeout{W" + std::to_string(k) +
               " \\the\\wd0}\n";
    }
    tex += "\\end{document}\n";
    const std::string file = scratch.Write(name + ".tex", tex);
    const testtools::ToolResult run =
        scratch.Run({"pdflatex", "-interaction=nonstopmode", "-output-directory=" + scratch.Path().string(), file});
    EXPECT_EQ(run.Exit, 0) << run.Output;
    std::ifstream log(scratch.Path() / (name + ".log"));
    std::map<std::string, double> widths;
    for (std::string line; std::getline(log, line);) {
        if (line.rfind('W', 0) == 0 && line.find(' ') != std::string::npos) {
            const size_t k = std::stoul(line.substr(1, line.find(' ') - 1));
            if (k < formulas.size()) {
                widths[formulas[k]] = std::stod(line.substr(line.find(' ') + 1));  // points
            }
        }
    }
    return widths;
}

TEST(PastedModuloForms, PdflatexSetsEachCopyAsTheCommandItCameFrom) {
    const testtools::ScratchFolder scratch("qx_modulo_forms_");
    std::vector<std::string> amsFormulas;
    std::vector<std::string> plainFormulas;
    std::vector<std::vector<std::string>> copies;  // per case: the copies of the kinds
    for (const ModCase& c : kModCases) {
        const Pasted pasted = Paste(c.Pasted);
        amsFormulas.push_back(c.Pasted);
        copies.emplace_back();
        for (const Kind& kind : kKinds) {
            const std::string copy = Copy(pasted.Saved, kind);
            copies.back().push_back(copy);
            (kind.Flavour == 0 ? plainFormulas : amsFormulas).push_back(copy);
        }
    }
    const auto ams = DisplayWidths(scratch, "ams", true, amsFormulas);
    const auto plain = DisplayWidths(scratch, "plain", false, plainFormulas);
    for (size_t k = 0; k < std::size(kModCases); ++k) {
        SCOPED_TRACE(kModCases[k].Pasted);
        const auto original = ams.find(kModCases[k].Pasted);
        ASSERT_NE(original, ams.end());
        for (size_t kind = 0; kind < std::size(kKinds); ++kind) {
            const std::string& copy = copies[k][kind];
            const auto& widths = kKinds[kind].Flavour == 0 ? plain : ams;
            const auto found = widths.find(copy);
            ASSERT_NE(found, widths.end()) << kKinds[kind].Name << ": " << copy;
            // A quad and 18mu differ in the last bits of TeX's arithmetic only.
            EXPECT_NEAR(found->second, original->second, 0.001) << kKinds[kind].Name << ": " << copy;
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
