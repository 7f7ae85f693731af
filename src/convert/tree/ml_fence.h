// Fences: a row between an opening and a closing delimiter (or only one of them), and the middle fence that
// stands between two rows.
#pragma once

#include "convert/tree/ml_row_box.h"

class CMlFence final : public CMlTemplate {
public:
    // Fence kind 0 both delimiters, 1 opening only, 2 closing only; codes are stretchy-symbol subtypes.
    CMlFence(int32_t fenceKind, int32_t openCode, int32_t closeCode);

    bool GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                        uint8_t groupInRow, const MlMathMLOptions& options) override;
    std::string GenerateQxf(const MlConvertOptions& options) override;
    void AppendQxf(std::string& out, const MlConvertOptions& options) override;
    std::string GenerateLatex(const MlLatexOptions& options) override;
    void WriteLatex(std::string& out, const MlLatexOptions& options) override;
    std::string GenerateAsciiMath(const MlAsciiMathOptions& options) override;
    void AppendAsciiMath(std::string& out, const MlAsciiMathOptions& options) override;
    std::string GenerateWolframAlpha(const MlAsciiMathOptions& options) override;
    std::string GenerateMathSpeech(const MlMathSpeechOptions& options) override;
    void WriteMathSpeech(std::string& out, const MlMathSpeechOptions& options) override;

    // A delimiter's own style; only the QXF text writes it.
    void SetOpenAttribute(const CMlAttribute& style);
    void SetCloseAttribute(const CMlAttribute& style);

    CMlBox* GetContent() const { return content_; }
    // A reader that learns the delimiters after the content sets them afterwards.
    void SetDelimiters(int32_t fenceKind, int32_t openCode, int32_t closeCode) {
        fenceKind_ = fenceKind;
        openCode_ = openCode;
        closeCode_ = closeCode;
    }
    int32_t GetFenceKind() const { return fenceKind_; }
    int32_t GetOpenCode() const { return openCode_; }
    int32_t GetCloseCode() const { return closeCode_; }

    // Delimiter texts by code; the empty text where the notation has none. The MathML text is a literal or a
    // character reference; a code without an entity gives "&#x003F;" (see IsMathMLDelimiterMissing).
    static std::string GetMathMLDelimiter(int32_t code, int32_t entityMode);
    static bool IsMathMLDelimiterMissing(int32_t code, int32_t entityMode);
    static std::string GetLatexDelimiter(int32_t code, const MlLatexOptions& options);
    static std::string GetAsciiMathDelimiter(int32_t code);
    // The AsciiMath text of a delimiter as the fence writes it: GetAsciiMathDelimiter, the bars and brackets that
    // AsciiMath has no word for as their characters.
    static std::string AsciiMathDelimiter(int32_t code);
    static std::string GetWolframAlphaDelimiter(int32_t code);
    static std::string GetMathSpeechDelimiter(int32_t code);
    // Appends to the row a stretched fence operator ("mo" with fence, form and stretchy) holding the delimiter's
    // MathML text; `form` is "prefix", "infix" or "postfix".
    static void AppendFenceOperator(const std::string& text, const char* form, CMlXMLDocument& document,
                                    const CMlXMLElement& row);

private:
    bool HasOpen() const { return fenceKind_ == 0 || fenceKind_ == 1; }
    bool HasClose() const { return fenceKind_ == 0 || fenceKind_ == 2; }

    int32_t fenceKind_;
    int32_t openCode_;
    int32_t closeCode_;
    CMlBox* content_ = nullptr;
    bool openStyleSet_ = false;
    CMlAttribute openStyle_;
    bool closeStyleSet_ = false;
    CMlAttribute closeStyle_;
};

// Template 5: two rows with a stretchy separator between them. The kind code stays 0.
class CMlMid : public CMlTemplate {
public:
    explicit CMlMid(int32_t middleCode);

    bool GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                        uint8_t groupInRow, const MlMathMLOptions& options) override;
    std::string GenerateQxf(const MlConvertOptions& options) override;
    std::string GenerateLatex(const MlLatexOptions& options) override;
    std::string GenerateAsciiMath(const MlAsciiMathOptions& options) override;
    // No Wolfram Alpha or speech form: the empty text and a warning.
    std::string GenerateWolframAlpha(const MlAsciiMathOptions& options) override;
    std::string GenerateMathSpeech(const MlMathSpeechOptions& options) override;

    CMlBox* GetLeft() const { return left_; }
    CMlBox* GetRight() const { return right_; }
    int32_t GetMiddleCode() const { return middleCode_; }

private:
    int32_t middleCode_;
    CMlBox* left_ = nullptr;
    CMlBox* right_ = nullptr;
};
