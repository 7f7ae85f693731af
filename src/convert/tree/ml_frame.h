// Content inside a frame (template 57): a full box, a circle or rounded box, or a partial frame such as the
// actuarial angle.
#pragma once

#include "convert/tree/ml_row_box.h"

class CMlTempBox : public CMlTemplate {
public:
    // The frame style of the frame symbol: 0 box, 1 left and top, 2 actuarial (top and right), 3 left and
    // bottom, 4 right and bottom, 5 top and bottom, 6 left and right, 7 to 9 circle, 10 rounded box; others a box.
    explicit CMlTempBox(int32_t frameStyle);

    bool GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                        uint8_t groupInRow, const MlMathMLOptions& options) override;
    std::string GenerateQxf(const MlConvertOptions& options) override;
    std::string GenerateLatex(const MlLatexOptions& options) override;
    std::string GenerateAsciiMath(const MlAsciiMathOptions& options) override;
    std::string GenerateWolframAlpha(const MlAsciiMathOptions& options) override;
    std::string GenerateMathSpeech(const MlMathSpeechOptions& options) override;

    // The MathML notation of a frame style.
    static const char* GetNotation(int32_t frameStyle);

    int32_t frameStyle = 0;
    CMlBox* contentBox = nullptr;  // the only child
};
