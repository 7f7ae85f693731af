// The fraction element: stacked, small, diagonal and slash fractions, the long divisions, the stacked build
// relation and the angle division, each holding one or two rows and its QXF template number.
#pragma once

#include "convert/tree/ml_row_box.h"

class CMlFraction : public CMlTemplate {
public:
    // Creates the first row and, unless the variant is 13, 54 or 60, the second row.
    CMlFraction(int32_t variant, int32_t barCode);

    bool GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                        uint8_t groupInRow, const MlMathMLOptions& options) override;
    std::string GenerateQxf(const MlConvertOptions& options) override;
    // The small forms (7 and 9) put both rows one script level deeper.
    bool HoldsScript(const CMlBase* child) const override;
    void ApplyScriptSize(int32_t& level, double& scriptSize, const std::string& scriptUnit, double& scriptScriptSize,
                         const std::string& scriptScriptUnit) override;
    // The small forms without a text-style command of their own (7 without AMS-LaTeX, 9) scale the element's
    // style record to 0.7 of the inherited size and keep it so.
    std::string GenerateLatex(const MlLatexOptions& options) override;
    void WriteLatex(std::string& out, const MlLatexOptions& options) override;
    std::string GenerateAsciiMath(const MlAsciiMathOptions& options) override;
    void AppendAsciiMath(std::string& out, const MlAsciiMathOptions& options) override;
    std::string GenerateWolframAlpha(const MlAsciiMathOptions& options) override;
    std::string GenerateMathSpeech(const MlMathSpeechOptions& options) override;
    void WriteMathSpeech(std::string& out, const MlMathSpeechOptions& options) override;

    CMlBox* GetNumerator() const { return first_; }
    // Null for the one-row variants.
    CMlBox* GetDenominator() const { return second_; }
    // Replaces the variant; the rows stay as built.
    void SetKind(int32_t variant) { variant_ = variant; }
    int32_t GetVariant() const { return variant_; }
    // The vertical alignment the window sets a long division with, as a file's "\T(55,1)" holds it: 0 on the
    // dividend's baseline, 1 centred on the sign, 2 on the deepest baseline of its size. Any other value is 0.
    void SetAlign(int32_t align) { align_ = align >= 0 && align <= 2 ? align : 0; }
    int32_t GetAlign() const { return align_; }
    // The stored bar code, or the variant's default rule or division sign when none is stored (-1 for the
    // build relation and unknown variants).
    int32_t GetBarCode() const;

private:
    void ApplySmallSize(const MlLatexOptions& options);
    // The long divisions and the angle division in the nearest form AsciiMath has, with the warning.
    void AppendAsciiMathDivision(std::string& out, const MlAsciiMathOptions& options);

    int32_t variant_;
    int32_t barCode_;
    int32_t align_ = 0;
    CMlBox* first_ = nullptr;
    CMlBox* second_ = nullptr;
};
