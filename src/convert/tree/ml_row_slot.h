// The two slot templates: a row at full size (template 58) and a row at symbol size (template 59). The slot
// passes every notation to its row, adding only the size change of the symbol-size slot.
#pragma once

#include "convert/tree/ml_row_box.h"

class CMlSlot : public CMlTemplate {
public:
    // Creates the slot's row, its only child.
    explicit CMlSlot(int32_t slotKind);

    // An "mstyle" (mathsize "145%" for template 59) around the row's markup.
    bool GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                        uint8_t groupInRow, const MlMathMLOptions& options) override;
    // The row's LaTeX; for template 59 the row first takes the inherited style at 1.4 times its size.
    std::string GenerateLatex(const MlLatexOptions& options) override;
    std::string GenerateAsciiMath(const MlAsciiMathOptions& options) override;
    std::string GenerateWolframAlpha(const MlAsciiMathOptions& options) override;

    int32_t SlotKind = 0;
    CMlBox* Box = nullptr;  // the row; owned as the only child
};
