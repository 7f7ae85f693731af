// A phantom: content that takes its room but is not shown. Its children are the content.
#pragma once

#include "convert/tree/ml_template.h"

class CMlPhantom : public CMlTemplate {
public:
    CMlPhantom() = default;

    bool GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                        uint8_t groupInRow, const MlMathMLOptions& options) override;
    std::string GenerateLatex(const MlLatexOptions& options) override;
    // AsciiMath has no phantom: nothing is written and nothing reported.
    std::string GenerateAsciiMath(const MlAsciiMathOptions& options) override;
    // The colour always reaches the content, whatever the caller's flag.
    void SetColor(uint32_t color, int32_t colorId, uint8_t force) override;
};
