// The window's LaTeX copies as the clipboard holds them, and what pdflatex and lualatex print of them, for the tests
// that compile the copies: the whole documents as they are, the formulas meant for the web in a document of their
// own.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "convert/export/ml_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert_import/latex_fixture.h"
#include "support/run_tool.h"

// Whether the copy of a kind is a whole document (LaTeX and AMS-LaTeX), not a formula meant for the web (MediaWiki's
// and the bare text).
inline bool CopiesWholeDocument(const LatexKind& kind) { return kind.Flavour == 0 || kind.Flavour == 1; }

// The copy of a kind as the clipboard holds it, with its warning comments: LaTeX and AMS-LaTeX as whole documents,
// MediaWiki and the bare text as they stand. The warnings of the copy go to `warnings` where given.
inline std::string LatexCopyOf(const std::string& saved, const LatexKind& kind, std::string* warnings = nullptr) {
    MlLatexOptions options;
    options.CompactFormat = 1;
    options.Flavour = kind.Flavour;
    options.Packages = kind.Packages;
    options.WarningComment = 1;
    options.DocumentClass = CopiesWholeDocument(kind) ? 1 : 0;
    std::string latex;
    EXPECT_TRUE(MlConvertQxfToLatex(saved, latex, options, "", "", "")) << CMlError::Instance().GetDetail();
    if (warnings != nullptr) {
        *warnings = CMlWarning::GetInstance().GetText();
    }
    MlResetConversionContext();
    return latex;
}

// The formula of a copy as a web page holds it: MediaWiki's without its tags, the bare text as it stands.
inline std::string WebFormula(const std::string& copy) {
    return std::regex_replace(std::regex_replace(copy, std::regex("</?math>"), ""), std::regex(R"(^\s+|\s+$)"), "");
}

// A formula in a document of its own: the article class, the lines of `preamble` (the packages the formula's
// renderer knows), the formula inline.
inline std::string FormulaDocument(const std::string& formula, const std::string& preamble) {
    return "\\documentclass{article}\n" + preamble + "\\begin{document}\n$" + formula + "$\n\\end{document}\n";
}

// What pdflatex (or `engine`) made of a document set as <name>.tex in the scratch folder (its PDF <name>.pdf there):
// the lines of its log that report an error, a command invalid in maths or a character its fonts lack ("" for
// none), and pdftotext's run on the PDF (its exit code not 0 where none was written).
struct LatexPrint {
    std::string Faults;
    testtools::ToolResult Text;
};

inline LatexPrint PrintLatex(const testtools::ScratchFolder& scratch, const std::string& name,
                             const std::string& document, const std::string& engine = "pdflatex") {
    const std::string file = scratch.Write(name + ".tex", document);
    scratch.Run({engine, "-interaction=nonstopmode", "-halt-on-error", "-output-directory=" + scratch.Path().string(),
                 file});
    LatexPrint out;
    std::ifstream log(scratch.Path() / (name + ".log"));
    for (std::string line; std::getline(log, line);) {
        if (line.starts_with("! ") || line.find("invalid in math mode") != std::string::npos ||
            line.find("Missing character") != std::string::npos) {
            out.Faults += line + "\n";
        }
    }
    out.Text = scratch.Run({"pdftotext", "-enc", "UTF-8", (scratch.Path() / (name + ".pdf")).string(), "-"});
    return out;
}
