// Stretchy decorations around a base: arrows, braces, brackets, parentheses, lines, a wide tilde and a wide hat
// under or over a row (templates 43 to 46), and the horizontal fence with a label beyond it (templates 3 and 4).
#pragma once

#include "convert/tree/ml_row_box.h"

class CMlUnderOver : public CMlTemplate {
public:
    // 43 arrow under, 44 arrow over, 45 decoration under, 46 decoration over; the decoration's stretchy kind.
    CMlUnderOver(int32_t templateNumber, int32_t symbolKind);

    bool GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                        uint8_t groupInRow, const MlMathMLOptions& options) override;
    std::string GenerateQxf(const MlConvertOptions& options) override;
    std::string GenerateLatex(const MlLatexOptions& options) override;
    void WriteLatex(std::string& out, const MlLatexOptions& options) override;
    std::string GenerateAsciiMath(const MlAsciiMathOptions& options) override;
    void AppendAsciiMath(std::string& out, const MlAsciiMathOptions& options) override;
    std::string GenerateWolframAlpha(const MlAsciiMathOptions& options) override;
    std::string GenerateMathSpeech(const MlMathSpeechOptions& options) override;
    void WriteMathSpeech(std::string& out, const MlMathSpeechOptions& options) override;

    int32_t TemplateNumber = 0;
    int32_t SymbolKind = 0;
    CMlBox* Box = nullptr;  // the base; owned as the only child
};

// The LaTeX of a decoration of templates 43 to 46 (its stretchy kind) under or over `base`, a group, before the
// attributes of the element that holds it: the decoration's command where the kind has it, else its nearest form
// or the base alone, with the warning reported and its comment line (if the options ask for one) in `note`.
std::string MlLatexDecoration(int32_t templateNumber, int32_t kind, const std::string& base,
                              const MlLatexOptions& options, std::string& note);

class CMlUpperLowerHorizontal : public CMlTemplate {
public:
    // Template 3 puts the symbol above the body, any other number below it; the symbol is a stretchy subtype
    // (15 to 20: over and under brace, bracket and parenthesis).
    CMlUpperLowerHorizontal(int32_t templateNumber, int32_t symbolCode);

    bool GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                        uint8_t groupInRow, const MlMathMLOptions& options) override;
    std::string GenerateQxf(const MlConvertOptions& options) override;
    std::string GenerateLatex(const MlLatexOptions& options) override;
    std::string GenerateAsciiMath(const MlAsciiMathOptions& options) override;
    std::string GenerateWolframAlpha(const MlAsciiMathOptions& options) override;
    std::string GenerateMathSpeech(const MlMathSpeechOptions& options) override;

    bool DrawsChildSmaller(const CMlBase* child) const override { return child != nullptr && child == labelBox; }

    // The name a warning gives the fence.
    std::string GetFenceName() const;

    int32_t templateNumber = 0;
    int32_t symbolCode = 0;
    CMlBox* bodyBox = nullptr;   // child 0
    CMlBox* labelBox = nullptr;  // child 1
};
