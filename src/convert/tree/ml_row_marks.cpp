#include "convert/tree/ml_row_marks.h"

bool CMlAlign::GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                              uint8_t /*groupInRow*/, const MlMathMLOptions& /*options*/) {
    CMlXMLElement root = CreateMathMLRoot(contentMarkup, document, parent);
    root.AppendChild(document.CreateElement("malignmark"));
    return true;
}

std::string CMlAlign::GenerateQxf(const MlConvertOptions& /*options*/) { return "&"; }

std::string CMlAlign::GenerateLatex(const MlLatexOptions& options) {
    if (options.WarningComment != 1) {
        return std::string();
    }
    return MakeLatexComment("The Equation was not converted", "align", options.NewLine);
}

bool CMlComment::GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t /*contentMarkup*/,
                                uint8_t /*groupInRow*/, const MlMathMLOptions& /*options*/) {
    parent.AppendChild(document.CreateComment(Text));
    return true;
}

std::string CMlComment::GenerateLatex(const MlLatexOptions& options) {
    // A line break inside the text would end the comment and let the rest of it through as TeX.
    std::string text = Text;
    for (char& c : text) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return "%" + text + options.NewLine;
}
