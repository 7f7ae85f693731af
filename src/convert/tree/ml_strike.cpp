#include "convert/tree/ml_strike.h"

#include "convert/tree/ml_asciimath_names.h"
#include "convert/tree/ml_format.h"
#include "convert/tree/ml_latex_plain.h"
#include "convert/tree/ml_tmpl2_support.h"

namespace {

struct StrikeRow {
    int32_t kind;
    const char* notation;
    const char* name;
};

constexpr StrikeRow kStrikes[] = {
    {21, "updiagonalstrike", "slash through equation"},
    {22, "verticalstrike", "vertical through equation"},
    {23, "horizontalstrike", "horizontal through equation"},
    {24, "verticalstrike", "vertical double through equation"},
    {25, "horizontalstrike", "horizontal double through equation"},
    {36, "downdiagonalstrike", "backslash through equation"},
    {37, "updiagonalstrike downdiagonalstrike", "cross through equation"},
};

const StrikeRow* FindStrike(int32_t kind) {
    for (const StrikeRow& row : kStrikes) {
        if (row.kind == kind) {
            return &row;
        }
    }
    return nullptr;
}

// The kinds that an accent draws and LaTeX overlays.
constexpr int32_t kSlash = 21;
constexpr int32_t kBar = 23;
constexpr int32_t kDoubleBar = 25;
constexpr int32_t kBackslash = 36;
constexpr int32_t kCross = 37;

}  // namespace

int32_t CMlThrough::StrikeKindOfAccent(int32_t accentKind) {
    switch (accentKind) {
    case 0: return 21;
    case 1: return 23;
    case 17: return 36;
    case 18: return 37;
    case 22: return 25;
    case 23: return 22;
    case 24: return 24;
    default: return accentKind;
    }
}

CMlThrough::CMlThrough(int32_t strikeKind_, int32_t strikeCode_)
    : strikeKind(strikeKind_ == -1 ? StrikeKindOfAccent(strikeCode_) : strikeKind_), strikeCode(strikeCode_) {
    contentBox = new CMlBox();
    AddChild(contentBox);
}

bool CMlThrough::GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                                uint8_t, const MlMathMLOptions& options) {
    const StrikeRow* row = FindStrike(strikeKind);
    CMlXMLElement target = GenerateMathMLStyle(contentMarkup, document, parent, 1);
    if (row == nullptr) {
        // A stroke without a notation: the content alone.
        return contentBox->GenerateMathML(document, target, 0, 1, options);
    }
    CMlXMLElement menclose = document.CreateElement("menclose");
    target.AppendChild(menclose);
    menclose.SetAttribute("notation", row->notation);
    return contentBox->GenerateMathML(document, menclose, 0, 1, options);
}

std::string CMlThrough::GenerateQxf(const MlConvertOptions& options) {
    return "\\T" + GenerateQxfAttributeForMac(options) + "(56){" + contentBox->GenerateQxf(options) + "\\V" +
           GenerateQxfAttribute(options, 1, true) + "(" + MlFormatInt(strikeKind) + ")}";
}

std::string CMlThrough::GenerateLatex(const MlLatexOptions& options) {
    const std::string content = WrapBracket(contentBox->GenerateLatex(options), 1);
    const bool latexFlavour = options.Flavour == 0 || options.Flavour == 1;
    const StrikeRow* row = FindStrike(strikeKind);
    if (strikeKind == kSlash && strikeCode != -1) {
        return GenerateLatexAttribute((latexFlavour ? "\\rlap{/}" : "\\diagup\\!\\!\\!\\!") + content, options);
    }
    if (strikeKind == kBar && strikeCode != -1) {
        return GenerateLatexAttribute((latexFlavour ? "\\rlap{--}" : "{-}\\!\\!\\!") + content, options);
    }
    if (row == nullptr) {
        // A stroke without a name: the content alone.
        return GenerateLatexAttribute(content, options);
    }
    // The strokes of the cancel package, which MathJax, KaTeX and pandoc read as well, and in the LaTeX kinds
    // ulem's line through its argument; a whole document's preamble draws them where the package is missing. The
    // bars these have no word for are the nearest stroke, and the note says so in every copy.
    std::string note;
    std::string_view word;
    switch (strikeKind) {
    case kSlash: word = "\\cancel"; break;
    case kBackslash: word = "\\bcancel"; break;
    case kCross: word = "\\xcancel"; break;
    case kBar:
    case kDoubleBar:
        if (MlLatexIsForWeb(options)) {
            // ulem's line is a text command that the web's renderers do not all know: the nearest stroke they all
            // draw.
            word = "\\cancel";
            note = MlLatexNearestForm(row->name, "as a slash through it", "", options);
        } else {
            word = "\\sout";
            if (strikeKind == kDoubleBar) {
                note = MlLatexNearestForm(row->name, "as a single line", "", options);
            }
        }
        break;
    default:  // the vertical bars
        word = "\\cancel";
        note = MlLatexNearestForm(row->name, "as a slash through it", "", options);
        break;
    }
    if (const tex_package_word* drawn = TexPackageWordOf(word); drawn != nullptr) {
        MlLatexProvidesWord(*drawn, options);
    }
    return note + GenerateLatexAttribute(std::string(word) + content, options);
}

// The text notations have no stroke: it is named in a warning and the content written alone.
std::string CMlThrough::GenerateAsciiMath(const MlAsciiMathOptions& options) {
    // AsciiMath's "cancel" is the slash through its argument.
    if (strikeKind == kSlash) {
        std::string text = "cancel";
        AppendAsciiMathArgument(text, contentBox, options);
        return text;
    }
    if (const StrikeRow* row = FindStrike(strikeKind); row != nullptr) {
        MlAsciiMathNearestForm(row->name, "without the stroke");
    }
    return contentBox->GenerateAsciiMath(options);
}

std::string CMlThrough::GenerateWolframAlpha(const MlAsciiMathOptions& options) {
    if (const StrikeRow* row = FindStrike(strikeKind); row != nullptr) {
        MlTextNotConverted(row->name);
    }
    return contentBox->GenerateWolframAlpha(options);
}

std::string CMlThrough::GenerateMathSpeech(const MlMathSpeechOptions& options) {
    const std::string content = contentBox->GenerateMathSpeech(options);
    if (strikeKind == kSlash) {
        std::string text = JoinSpeechWords("crossout", options, 2) + content;
        text += options.AllEndClause == 1 ? JoinSpeechWords("end crossout", options, 1) : std::string(",");
        return text;
    }
    if (const StrikeRow* row = FindStrike(strikeKind); row != nullptr) {
        MlTextNotConverted(row->name);
    }
    return content;
}
