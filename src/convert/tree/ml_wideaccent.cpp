#include "convert/tree/ml_wideaccent.h"

#include "convert/tree/ml_asciimath_names.h"
#include "convert/tree/ml_format.h"
#include "convert/tree/ml_tmpl2_support.h"
#include "convert/tree/ml_vocab_symbols.h"

namespace {
constexpr int32_t kWideHat = 523;
constexpr int32_t kWideTriangle = 525;
}  // namespace

CMlWide::CMlWide(int32_t accentSymbolId_) : accentSymbolId(accentSymbolId_) {
    contentBox = new CMlBox();
    AddChild(contentBox);
}

bool CMlWide::GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                             uint8_t, const MlMathMLOptions& options) {
    const std::string accent = MlGetEntityNameById(accentSymbolId, options.Entity);
    CMlXMLElement target = GenerateMathMLStyle(contentMarkup, document, parent, 1);
    CMlXMLElement mover = document.CreateElement("mover");
    target.AppendChild(mover);
    mover.SetAttribute("accent", "true");
    if (!contentBox->GenerateMathML(document, mover, 0, 1, options)) {
        return false;
    }
    CMlXMLElement mstyle = document.CreateElement("mstyle");
    mover.AppendChild(mstyle);
    mstyle.SetAttribute("thickmathspace", "100%");
    CMlXMLElement mo = document.CreateElement("mo");
    mstyle.AppendChild(mo);
    mo.SetAttribute("accent", "true");
    mo.SetAttribute("lspace", "thickmathspace");
    mo.SetAttribute("rspace", "thickmathspace");
    AppendTextNode(accent, document, mo);
    return true;
}

std::string CMlWide::GenerateQxf(const MlConvertOptions& options) {
    return "\\T" + GenerateQxfAttributeForMac(options) + "(53){" + contentBox->GenerateQxf(options) + "\\VS" +
           GenerateQxfAttribute(options, 1, true) + "(" + MlFormatInt(accentSymbolId) + ")}";
}

std::string CMlWide::GenerateLatex(const MlLatexOptions& options) {
    const std::string content = WrapBracket(contentBox->GenerateLatex(options), 1);
    if (accentSymbolId == kWideHat) {
        return GenerateLatexAttribute("\\widehat" + content, options);
    }
    if (accentSymbolId == kWideTriangle) {
        return GenerateLatexAttribute("\\stackrel\\bigtriangleup" + content, options);
    }
    // An accent without a command is named in the warning and its content written alone.
    const std::string note = MlLatexNotConverted(AccentName(), options);
    return note + GenerateLatexAttribute(content, options);
}

std::string CMlWide::AccentName() const {
    return accentSymbolId == kWideHat ? "wide hat" : accentSymbolId == kWideTriangle ? "wide triangle" : "wide accent";
}

// AsciiMath's hat stretches over its argument; the triangle is its character over the content. An accent
// without either is named in a warning and the content written alone.
std::string CMlWide::GenerateAsciiMath(const MlAsciiMathOptions& options) {
    std::string text;
    if (accentSymbolId == kWideHat) {
        text = "hat";
    } else if (accentSymbolId == kWideTriangle) {
        text = "overset(" + MlAsciiMathCharacterText(MlGetSymbolUnicode(kWideTriangle)) + ")";
    } else {
        MlTextNotConverted(AccentName());
        return contentBox->GenerateAsciiMath(options);
    }
    AppendAsciiMathArgument(text, contentBox, options);
    return text;
}

std::string CMlWide::GenerateWolframAlpha(const MlAsciiMathOptions& options) {
    MlTextNotConverted(AccentName());
    return contentBox->GenerateWolframAlpha(options);
}

std::string CMlWide::GenerateMathSpeech(const MlMathSpeechOptions& options) {
    MlTextNotConverted(AccentName());
    return contentBox->GenerateMathSpeech(options);
}
