// A wide accent stretched over a whole row (template 53): the wide hat or the wide triangle.
#pragma once

#include "convert/tree/ml_row_box.h"

class CMlWide : public CMlTemplate {
public:
    // The accent's symbol number: 523 wide hat, 525 wide triangle; other numbers are carried back to QXF only.
    explicit CMlWide(int32_t accentSymbolId);

    bool GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                        uint8_t groupInRow, const MlMathMLOptions& options) override;
    std::string GenerateQxf(const MlConvertOptions& options) override;
    std::string GenerateLatex(const MlLatexOptions& options) override;
    std::string GenerateAsciiMath(const MlAsciiMathOptions& options) override;
    std::string GenerateWolframAlpha(const MlAsciiMathOptions& options) override;
    std::string GenerateMathSpeech(const MlMathSpeechOptions& options) override;

    int32_t accentSymbolId = 0;
    CMlBox* contentBox = nullptr;  // the only child

private:
    // The name a warning gives the accent.
    std::string AccentName() const;
};
