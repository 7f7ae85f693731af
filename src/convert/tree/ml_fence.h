// Fences: a row between an opening and a closing delimiter (or only one of them), and the middle fence that
// stands between two rows.
#pragma once

#include "convert/tree/ml_row_box.h"

class CMlFence final : public CMlTemplate {
public:
    static constexpr int32_t kFixedHeightMode = 5;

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
    // The window's alignment mode of the fence (0 to 5; 3, height semi-fixed, unless a reader asks otherwise) and
    // its height level in fence increments. A fence of a size the text asked for (TeX's "\big" family, MathML's
    // "minsize") is of mode 5, height fixed: the font size plus `level` increments of a quarter of it.
    void SetFixedHeight(int32_t level) {
        mode_ = kFixedHeightMode;
        level_ = level;
    }
    void SetAlignment(int32_t mode, int32_t level) {
        mode_ = mode;
        level_ = level;
    }
    int32_t GetMode() const { return mode_; }
    int32_t GetLevel() const { return level_; }
    // The sized delimiter of TeX nearest to the fence's height ("\big", "\Big", "\bigg", "\Bigg"), or null
    // where the fence grows with its content or is no taller than the text.
    const char* TexSizeWord() const;
    int32_t GetOpenCode() const { return openCode_; }
    int32_t GetCloseCode() const { return closeCode_; }
    // A sized delimiter alone that TeX sets as a relation ("\\bigm|") has the class 4 of its own, which the window
    // spaces it by and every copy writes back; -1 for the fence's own spacing.
    bool IsSizedRelation() const;

    int8_t SpacingClass = -1;
    // A sized bar a reader found between two operands (KaTeX's MathML of "\\bigm|" and of "\\Big|" alike): the
    // relation of class 4 where the row pairs it with no other (see MlPairSizedFences).
    bool RelationUnlessPaired = false;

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
    // `height`, when above 0, is the operator's fixed size in times the text's (minsize and maxsize in em).
    static void AppendFenceOperator(const std::string& text, const char* form, CMlXMLDocument& document,
                                    const CMlXMLElement& row, double height = 0.0);

private:
    bool HasOpen() const { return fenceKind_ == 0 || fenceKind_ == 1; }
    bool HasClose() const { return fenceKind_ == 0 || fenceKind_ == 2; }

    int32_t fenceKind_;
    int32_t openCode_;
    int32_t closeCode_;
    int32_t mode_ = 3;
    int32_t level_ = 0;
    CMlBox* content_ = nullptr;
    bool openStyleSet_ = false;
    CMlAttribute openStyle_;
    bool closeStyleSet_ = false;
    CMlAttribute closeStyle_;
};

// The height level of a fence of `factor` times the text's size (one level a quarter of the size, as the window's
// default fence increment is), 0 to 48; TeX's "\big", "\Big", "\bigg" and "\Bigg" are 1.2, 1.8, 2.4 and 3
// times the size.
int32_t MlFenceLevelOfFactor(double factor);
// The highest height level a fence is given.
inline constexpr int32_t kMlFenceMostLevel = 48;
// The level of a TeX size word ("\big", "\Bigl", "\biggm" ...), or -1 for another word.
int32_t MlFenceLevelOfTexSize(std::string_view word);
// TeX's size word nearest to a fence of `level` ("\\big", "\\Big", "\\bigg" or "\\Bigg"), or null for a level of
// 0 or less.
const char* MlFenceTexSizeOfLevel(int32_t level);
// The height of a fence of `level`, in times the text's size.
double MlFenceFactorOfLevel(int32_t level);

// Whether a delimiter code opens (a left parenthesis, bracket, brace, angle, floor, ceiling or corner).
bool MlIsOpeningFenceCode(int32_t code);
// Joins the sized delimiters that a reader made one by one in `row` from child `from` on (fences of a fixed height
// with nothing inside, "\\big( x \\big)"): an opening one and the next closing one of the same height take what
// stands between them as one fence, as a pair of those delimiters sets it; a bar opens where no opening one waits.
void MlPairSizedFences(CMlTemplate& row, uint32_t from);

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
