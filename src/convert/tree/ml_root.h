// The root element: square roots and roots with an index (templates 11 and 12), and their right-to-left
// forms (61 and 62).
#pragma once

#include "convert/tree/ml_row_box.h"

// Holds one tree element that can be written out in each of the notations declared here. The kind
// of root is not stored separately: the private predicates read it from the template number, while
// the radicand and the index sit behind two pointers that start out null.
class CMlRoot : public CMlTemplate {
public:
    explicit CMlRoot(int32_t templateNumber);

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

    // The null test matters because index_ itself may be null, and a null child would then compare
    // equal to it.
    bool DrawsChildSmaller(const CMlBase* child) const override { return child != nullptr && child == index_; }

    CMlBox* GetRadicand() const { return radicand_; }
    CMlBox* GetIndex() const { return index_; }
    int32_t GetTemplateNumber() const { return templateNumber_; }

private:
    // Not the opposite of IsSquare: for a number outside 11, 12, 61 and 62 both return false.
    bool HasIndex() const { return templateNumber_ == 12 || templateNumber_ == 62; }
    bool IsSquare() const { return templateNumber_ == 11 || templateNumber_ == 61; }

    int32_t templateNumber_;
    CMlBox* radicand_ = nullptr;
    CMlBox* index_ = nullptr;
};
