// The extensible arrow with text below it, above it or both (templates 40 to 42).
#pragma once

#include "convert/tree/ml_row_box.h"

class CMlLongArrow : public CMlTemplate {
public:
    // 40 text below and above, 41 text below, 42 text above; the arrow's stretchy subtype (29 left, 30 right,
    // 31 left-right, 45 to 50 paired arrows and harpoons).
    CMlLongArrow(int32_t variant, int32_t arrow);

    bool GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                        uint8_t groupInRow, const MlMathMLOptions& options) override;
    std::string GenerateQxf(const MlConvertOptions& options) override;
    // Plain LaTeX without the AMS packages has only the text-above form, its text at half the size; the other forms
    // are written as the sign with its texts as limits, with a warning.
    std::string GenerateLatex(const MlLatexOptions& options) override;
    std::string GenerateAsciiMath(const MlAsciiMathOptions& options) override;
    std::string GenerateWolframAlpha(const MlAsciiMathOptions& options) override;
    std::string GenerateMathSpeech(const MlMathSpeechOptions& options) override;
    bool DrawsChildSmaller(const CMlBase* child) const override {
        return child != nullptr && (child == underBox || child == overBox);
    }

    int32_t variant = 0;
    int32_t arrow = 0;
    CMlBox* underBox = nullptr;  // child 0
    CMlBox* overBox = nullptr;   // child 1

private:
    // The box's LaTeX group at half the size it inherits.
    static std::string HalfSizeText(CMlBox* box, const MlLatexOptions& options);
    // The arrow and its texts in the nearest form a LaTeX kind sets, where it has no form of its own; `sign` is the
    // sign the arrow is written as, empty where the kind has none.
    std::string LatexFallback(const MlLatexOptions& options, std::string& sign);
};
