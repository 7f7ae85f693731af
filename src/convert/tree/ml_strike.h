// Content struck through by a line (template 56, or an accent drawn through its content): a diagonal stroke, a
// reverse diagonal, a cross, or single and double horizontal and vertical bars.
#pragma once

#include "convert/tree/ml_row_box.h"

class CMlThrough : public CMlTemplate {
public:
    // The strike-through template passes (kind, -1); an accent through its content passes (-1, accent kind),
    // which chooses the kind: 0 diagonal, 1 horizontal bar, 17 reverse diagonal, 18 cross, 22 double horizontal,
    // 23 vertical, 24 double vertical; any other accent kind is taken as the strike kind.
    CMlThrough(int32_t strikeKind, int32_t strikeCode);

    // A kind without a notation writes nothing and succeeds.
    bool GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                        uint8_t groupInRow, const MlMathMLOptions& options) override;
    std::string GenerateQxf(const MlConvertOptions& options) override;
    std::string GenerateLatex(const MlLatexOptions& options) override;
    std::string GenerateAsciiMath(const MlAsciiMathOptions& options) override;
    std::string GenerateWolframAlpha(const MlAsciiMathOptions& options) override;
    std::string GenerateMathSpeech(const MlMathSpeechOptions& options) override;

    // The strike kind an accent kind stands for.
    static int32_t StrikeKindOfAccent(int32_t accentKind);

    int32_t strikeKind = 0;
    int32_t strikeCode = -1;  // the accent kind the element was made from, -1 for the template
    CMlBox* contentBox = nullptr;  // the only child
};
