#include "convert/export/ml_frontend_latex.h"

#include <array>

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
    const MlLatexOptions& options = parser_.ExportOptions;
    CMlTopEquation* top = parser_.GetTopEquation();
    const std::string latex = top == nullptr ? std::string() : top->GenerateLatex(options);
    CMlLineString lines(options.NewLine);
    // The equation's text and the few lines around it.
    lines.Reserve(latex.size() + 1024);

    if (flavour == kBareFlavour) {
        lines.AddLine(latex);
    } else if (options.Flavour == 2) {
        lines.AddLine("<math>");
        lines.AddLine(latex);
        lines.AddLine("</math>");
    } else {
        const bool document = options.DocumentClass == 1;
        if (document) {
            const CMlPreference* preference = parser_.GetPreference();
            const int32_t base = preference == nullptr ? 12 : preference->GetLatexBaseSize();
            lines.AddLine("\\documentclass[" + MlFormatInt(base) + "pt]{article}");
            AddPackageLines(options.Packages, lines);
            lines.AddLine("\\begin{document}");
        }
        lines.AddLine(options.MathStyle == 0 ? "$" : "\\[");
        if (!parser_.Comment.empty()) {
            lines.AddLine(CommentLine("%Translator ", parser_.Comment));
        }
        lines.AddLine(latex);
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
