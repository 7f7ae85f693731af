// Two leaves that carry no mathematics: the alignment mark ("&" in QXF) and a comment the MathML conversion
// leaves where it skipped a command.
#pragma once

#include "convert/tree/ml_base.h"

class CMlAlign : public CMlBase {
public:
    CMlAlign() = default;

    // An empty "malignmark" (in its own semantics wrapper under content markup); always succeeds.
    bool GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                        uint8_t groupInRow, const MlMathMLOptions& options) override;
    // "&", without an attribute list whatever the style.
    std::string GenerateQxf(const MlConvertOptions& options) override;
    // Nothing, or with the warning-comment option the comment line of a construct that was not converted.
    std::string GenerateLatex(const MlLatexOptions& options) override;
};

class CMlComment : public CMlBase {
public:
    explicit CMlComment(std::string text) : Text(std::move(text)) { AdoptIntoStorage(); }

    // An XML comment appended straight to the parent; always succeeds.
    bool GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                        uint8_t groupInRow, const MlMathMLOptions& options) override;
    // "%" + text + line end, whatever the warning-comment option.
    std::string GenerateLatex(const MlLatexOptions& options) override;

    std::string Text;
};
