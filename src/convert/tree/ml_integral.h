// The integral element: a fixed or stretchy integral sign with its integrand and up to two limits
// (templates 30 to 34).
#pragma once

#include "convert/tree/ml_row_box.h"

class CMlIntegral : public CMlTemplate {
public:
    // A fixed sign (fixedSign 1) has kind 0 integral, 1 contour, 2 clockwise contour, 3 anticlockwise contour
    // and a count of joined signs; a stretchy sign has its subtype as kind: 1 integral, 2 contour, 43 clockwise
    // and 44 anticlockwise contour are convertible, and convert as the fixed sign of the same form.
    CMlIntegral(int32_t variant, uint8_t fixedSign, int32_t signKind, int32_t count);

    bool GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                        uint8_t groupInRow, const MlMathMLOptions& options) override;
    std::string GenerateQxf(const MlConvertOptions& options) override;
    // The limits one script level deeper than the integrand.
    bool HoldsScript(const CMlBase* child) const override;
    bool DrawsSignAtSymbolSize() const override { return IsFixed(); }
    void ApplyScriptSize(int32_t& level, double& scriptSize, const std::string& scriptUnit, double& scriptScriptSize,
                         const std::string& scriptScriptUnit) override;
    std::string GenerateLatex(const MlLatexOptions& options) override;
    std::string GenerateAsciiMath(const MlAsciiMathOptions& options) override;
    std::string GenerateWolframAlpha(const MlAsciiMathOptions& options) override;
    std::string GenerateMathSpeech(const MlMathSpeechOptions& options) override;

    CMlBox* GetIntegrand() const { return integrand_; }
    CMlBox* GetUpperLimit() const { return upper_; }
    CMlBox* GetLowerLimit() const { return lower_; }
    int32_t GetVariant() const { return variant_; }
    // The limits a reader found after making the sign (all three rows exist whatever the variant).
    void SetVariant(int32_t variant) { variant_ = variant; }

private:
    enum SignClass { kPlain, kContour, kClockwise, kAnticlockwise, kInvalid };
    SignClass Classify() const;
    bool IsFixed() const { return fixedSign_ == 1; }
    bool HasLower() const { return variant_ >= 31 && variant_ <= 34; }
    bool HasUpper() const { return variant_ == 32 || variant_ == 34; }

    int32_t variant_;
    uint8_t fixedSign_;
    int32_t signKind_;
    int32_t count_;
    CMlBox* integrand_ = nullptr;
    CMlBox* upper_ = nullptr;
    CMlBox* lower_ = nullptr;
};
