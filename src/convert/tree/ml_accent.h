// The accent element: one mark over a row (bar, vector, tilde, dots, hat, ...), to its right (primes, degree)
// or to its left (reversed prime).
#pragma once

#include "convert/tree/ml_row_box.h"

class CMlAccent : public CMlTemplate {
public:
    // Position 0 left, 1 right, 2 over; the accent code numbers the marks as the QXF "\A" command does; the
    // template number is 48 to 50 for an accent template, not above 0 for a plain accent command.
    CMlAccent(int32_t position, int32_t accentCode, int32_t templateNumber);

    bool GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                        uint8_t groupInRow, const MlMathMLOptions& options) override;
    std::string GenerateQxf(const MlConvertOptions& options) override;
    std::string GenerateLatex(const MlLatexOptions& options) override;
    std::string GenerateAsciiMath(const MlAsciiMathOptions& options) override;
    std::string GenerateWolframAlpha(const MlAsciiMathOptions& options) override;
    std::string GenerateMathSpeech(const MlMathSpeechOptions& options) override;

    CMlBox* GetContent() const { return content_; }
    int32_t GetPosition() const { return position_; }
    int32_t GetAccentCode() const { return accentCode_; }
    void SetAccentCode(int32_t accentCode) { accentCode_ = accentCode; }
    int32_t GetTemplateNumber() const { return templateNumber_; }
    // 48 to 50 makes the accent the accent template over its content box; not above 0 the plain accent command.
    void SetTemplateNumber(int32_t templateNumber) { templateNumber_ = templateNumber; }

private:
    // The text of a mark right of the row (also used for the left marks); an empty detail means supported.
    std::string RightText(int32_t notation, const std::string& content, const MlMathSpeechOptions* speech,
                          std::string& detail) const;

    int32_t position_;
    int32_t accentCode_;
    int32_t templateNumber_;
    CMlBox* content_ = nullptr;
};
