#include "convert/export/ml_frontend_latex.h"

#include <array>
#include <string_view>

#include "convert/export/ml_latex_unicode.h"
#include "convert/tree/ml_latex_plain.h"
#include "convert/tree/ml_format.h"
#include "convert/tree/ml_preference.h"

namespace {

// The line of each package bit, bit 0 first; bit 0 adds a second line.
constexpr std::array<const char*, 12> kPackageLines = {
    "\\usepackage{amsmath}",
    "\\usepackage{color}",
    "\\usepackage{latexsym}",
    "\\usepackage{mathabx}",
    "\\usepackage{txfonts}",
    "\\usepackage{pxfonts}",
    "\\usepackage{wasysym}",
    "\\usepackage{MnSymbol}",
    "\\usepackage[utopia]{mathdesign}",
    "\\usepackage{eurosym}",
    "\\usepackage{textcomp}",
    "\\usepackage{fontenc}",
};

// A comment line ends at its line end: a line break inside the text would turn the rest into LaTeX.
std::string CommentLine(const char* prefix, const std::string& text) {
    std::string line = prefix;
    line.reserve(line.size() + text.size());
    for (char c : text) {
        line.push_back(c == '\r' || c == '\n' ? ' ' : c);
    }
    return line;
}

// amsmath's "\text{" groups as LaTeX's own `plainText` ("\mbox{", or "\textrm{" for the bare text, whose web
// renderers know no \mbox), for a LaTeX that loads no amsmath. The writers escape every backslash of the equation's
// own text, so each "\text{" is a group they opened.
std::string WithPlainTextGroups(std::string latex, std::string_view plainText) {
    static constexpr std::string_view kAmsText = "\\text{";
    for (size_t at = latex.find(kAmsText); at != std::string::npos; at = latex.find(kAmsText, at)) {
        latex.replace(at, kAmsText.size(), plainText);
        at += plainText.size();
    }
    return latex;
}

// Adds the equation's text as lines: none for an empty text (an empty line between the math delimiters would end
// the paragraph inside the math, which TeX refuses), and no second line end after a text that ends in one (a
// warning comment line).
void AddEquationLines(const std::string& latex, const std::string& newLine, CMlLineString& lines) {
    if (latex.empty()) {
        return;
    }
    if (!newLine.empty() && latex.ends_with(newLine)) {
        lines.AddLine(std::string_view(latex).substr(0, latex.size() - newLine.size()));
        return;
    }
    lines.AddLine(latex);
}

}  // namespace

void CMlQxfLtxFrontEnd::AddPackageLines(uint32_t packages, CMlLineString& lines) {
    for (size_t bit = 0; bit < kPackageLines.size(); ++bit) {
        if ((packages & (1u << bit)) == 0) {
            continue;
        }
        lines.AddLine(kPackageLines[bit]);
        if (bit == 0) {
            lines.AddLine("\\usepackage{amssymb}");
        }
    }
}

bool CMlQxfLtxFrontEnd::GetLatex(std::string& out, uint16_t flavour) const {
    // The writers record in `used` the common packages the commands they wrote need (MlLatexLoadsPackageOf) and
    // the words of packages an installation may lack that they wrote (MlLatexProvidesWord), for a whole document's
    // preamble.
    MlLatexUsed used;
    MlLatexOptions options = parser_.ExportOptions;
    options.Used = &used;
    CMlTopEquation* top = parser_.GetTopEquation();
    std::string latex = top == nullptr ? std::string() : top->GenerateLatex(options);
    if (!MlLatexHasAms(options)) {
        latex = WithPlainTextGroups(std::move(latex), options.Bare ? "\\textrm{" : "\\mbox{");
    }
    CMlLineString lines(options.NewLine);
    // The equation's text and the few lines around it.
    lines.Reserve(latex.size() + 1024);

    if (flavour == kBareFlavour) {
        if (latex.empty()) {
            lines.AddLine(latex);
        }
        AddEquationLines(latex, options.NewLine, lines);
    } else if (options.Flavour == 2) {
        lines.AddLine("<math>");
        AddEquationLines(latex, options.NewLine, lines);
        lines.AddLine("</math>");
    } else {
        const bool document = options.DocumentClass == 1;
        if (document) {
            const CMlPreference* preference = parser_.GetPreference();
            const int32_t base = preference == nullptr ? 12 : preference->GetLatexBaseSize();
            lines.AddLine("\\documentclass[" + MlFormatInt(base) + "pt]{article}");
            AddPackageLines(options.Packages | used.Packages, lines);
            MlAddLatexProvidedWordLines(used.Words, options, lines);
            // The characters of the body the document's fonts lack, as forms LaTeX prints.
            MlAddLatexUnicodeDeclarations(latex, options, lines);
            lines.AddLine("\\begin{document}");
        }
        lines.AddLine(options.MathStyle == 0 ? "$" : "\\[");
        if (!parser_.Comment.empty()) {
            lines.AddLine(CommentLine("%Translator ", parser_.Comment));
        }
        AddEquationLines(latex, options.NewLine, lines);
        if (!parser_.QxfAnnotation.empty()) {
            lines.AddLine(CommentLine("%Quintalex ", parser_.QxfAnnotation));
        }
        if (!parser_.TexAnnotation.empty()) {
            lines.AddLine(CommentLine("%TeX ", parser_.TexAnnotation));
        }
        lines.AddLine(options.MathStyle == 0 ? "$" : "\\]");
        if (document) {
            lines.AddLine("\\end{document}");
        }
    }
    out = lines.TakeText();
    return true;
}
