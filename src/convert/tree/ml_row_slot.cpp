/*
 * Writes a slot by handing each notation to the one row it owns; only kind 59 differs, and only in
 * MathML and LaTeX.
 */
#include "convert/tree/ml_row_slot.h"

namespace {
constexpr int32_t kSymbolSizeSlot = 59;
constexpr double kSymbolSizeFactor = 1.4;
}  // namespace

// Box is initialised before the body runs, so the member and the child are the same row.
CMlSlot::CMlSlot(int32_t slotKind) : SlotKind(slotKind), Box(new CMlBox()) { AddChild(Box); }

bool CMlSlot::GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                             uint8_t /*groupInRow*/, const MlMathMLOptions& options) {
    CMlXMLElement root = CreateMathMLRoot(contentMarkup, document, parent);
    CMlXMLElement mstyle = document.CreateElement("mstyle");
    root.AppendChild(mstyle);
    if (SlotKind == kSymbolSizeSlot) {
        mstyle.SetAttribute("mathsize", "145%");
    }
    // The row gets 0 for content markup whatever the caller passed, so that setting affects only
    // the root. A false from the row is returned with mstyle already attached.
    return Box->GenerateMathML(document, mstyle, 0, 0, options);
}

std::string CMlSlot::GenerateLatex(const MlLatexOptions& options) {
    if (SlotKind == kSymbolSizeSlot) {
        // Must come before the row writes its LaTeX, or the size change would miss this output.
        Box->SetStyle(GetScaledInheritedAttribute(kSymbolSizeFactor));
    }
    return Box->GenerateLatex(options);
}

std::string CMlSlot::GenerateAsciiMath(const MlAsciiMathOptions& options) { return Box->GenerateAsciiMath(options); }

std::string CMlSlot::GenerateWolframAlpha(const MlAsciiMathOptions& options) {
    return Box->GenerateWolframAlpha(options);
}
