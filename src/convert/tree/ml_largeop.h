// The large operator element: a sum, product, coproduct or another big operator of the symbol table with its
// operand and up to two limits (templates 35 to 39).
#pragma once

#include "convert/tree/ml_row_box.h"

class CMlSum : public CMlTemplate {
public:
    CMlSum(int32_t templateNumber, int32_t symbolId);

    bool GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                        uint8_t groupInRow, const MlMathMLOptions& options) override;
    std::string GenerateQxf(const MlConvertOptions& options) override;
    // The limits one script level deeper than the operand.
    bool HoldsScript(const CMlBase* child) const override;
    bool DrawsSignAtSymbolSize() const override { return true; }
    void ApplyScriptSize(int32_t& level, double& scriptSize, const std::string& scriptUnit, double& scriptScriptSize,
                         const std::string& scriptScriptUnit) override;
    std::string GenerateLatex(const MlLatexOptions& options) override;
    std::string GenerateAsciiMath(const MlAsciiMathOptions& options) override;
    void AppendAsciiMath(std::string& out, const MlAsciiMathOptions& options) override;
    std::string GenerateWolframAlpha(const MlAsciiMathOptions& options) override;
    std::string GenerateMathSpeech(const MlMathSpeechOptions& options) override;

    CMlBox* GetOperand() const { return operand_; }
    CMlBox* GetUpperLimit() const { return upper_; }
    CMlBox* GetLowerLimit() const { return lower_; }
    int32_t GetTemplateNumber() const { return templateNumber_; }
    // The limits a reader found after making the sign (all three rows exist whatever the template).
    void SetTemplateNumber(int32_t templateNumber) { templateNumber_ = templateNumber; }
    int32_t GetSymbolId() const { return symbolId_; }

private:
    int32_t templateNumber_;
    int32_t symbolId_;
    CMlBox* operand_ = nullptr;
    CMlBox* upper_ = nullptr;
    CMlBox* lower_ = nullptr;
};
