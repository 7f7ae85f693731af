/*
 * Writes hidden content by letting CMlTemplate render the children and wrapping the result, in an
 * mphantom element for MathML and in \phantom for LaTeX.
 */
#include "convert/tree/ml_phantom.h"

bool CMlPhantom::GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                                uint8_t groupInRow, const MlMathMLOptions& options) {
    CMlXMLElement target = GenerateMathMLStyle(contentMarkup, document, parent, 1);
    CMlXMLElement phantom = document.CreateElement("mphantom");
    target.AppendChild(phantom);
    // The children go under the new mphantom, not under parent, and the base's result is passed on
    // unchanged.
    return CMlTemplate::GenerateMathML(document, phantom, contentMarkup, groupInRow, options);
}

std::string CMlPhantom::GenerateLatex(const MlLatexOptions& options) {
    return GenerateLatexAttribute("\\phantom" + WrapBracket(CMlTemplate::GenerateLatex(options), 1), options);
}

std::string CMlPhantom::GenerateAsciiMath(const MlAsciiMathOptions&) { return std::string(); }

void CMlPhantom::SetColor(uint32_t color, int32_t colorId, uint8_t) { CMlTemplate::SetColor(color, colorId, 1); }
