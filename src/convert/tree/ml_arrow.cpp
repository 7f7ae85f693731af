#include "convert/tree/ml_arrow.h"

#include "convert/tree/ml_asciimath_names.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_format.h"
#include "convert/tree/ml_row_text.h"
#include "convert/tree/ml_tmpl2_support.h"
#include "convert/tree/ml_vocab_symbols.h"

namespace {

constexpr const char* kLongArrowName = "long arrow";

// Two arrows stacked at different script levels, the first one on top.
struct PairedArrow {
    int32_t arrow;
    uint32_t first;
    const char* firstLevel;
    uint32_t second;
    const char* secondLevel;
};

constexpr PairedArrow kPairedArrows[] = {
    {45, 0x2192, "+1", 0x2190, "-1"},
    {46, 0x2192, "-1", 0x2190, "+1"},
    {48, 0x21C0, "+1", 0x21BD, "-1"},
    {49, 0x21C0, "-1", 0x21BD, "+1"},
};

// Appends a text after another with a blank between them.
void AppendWord(std::string& out, const std::string& word) {
    if (!out.empty() && !word.empty()) {
        out += ' ';
    }
    out += word;
}

// The command of arrows 29 to 31, or nullptr.
const char* SimpleArrowCommand(int32_t arrow) {
    switch (arrow) {
    case 29: return "\\longleftarrow";
    case 30: return "\\longrightarrow";
    case 31: return "\\longleftrightarrow";
    default: return nullptr;
    }
}

// The stacked command of arrows 45 to 47 (the AMS form), or nullptr.
const char* PairedArrowCommand(int32_t arrow) {
    switch (arrow) {
    case 45:
        return "{\\leavevmode\\vtop{\\baselineskip0ex \\lineskip.01ex "
               "\\ialign{#\\crcr{\\,\\,$\\rightarrow$}\\crcr{$\\longleftarrow$}\\crcr}}}";
    case 46:
        return "{\\leavevmode\\vtop{\\baselineskip0ex \\lineskip.01ex "
               "\\ialign{#\\crcr{$\\longrightarrow$}\\crcr{\\,\\,$\\leftarrow$}\\crcr}}}";
    case 47:
        return "{\\leavevmode\\vtop{\\baselineskip0ex \\lineskip.01ex "
               "\\ialign{#\\crcr{$\\longrightarrow$}\\crcr{$\\longleftarrow$}\\crcr}}}";
    default:
        return nullptr;
    }
}

}  // namespace

CMlLongArrow::CMlLongArrow(int32_t variant_, int32_t arrow_) : variant(variant_), arrow(arrow_) {
    underBox = new CMlBox();
    AddChild(underBox);
    overBox = new CMlBox();
    AddChild(overBox);
}

bool CMlLongArrow::GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                                  uint8_t, const MlMathMLOptions& options) {
    const std::string entity = MlGetEntityNameById2(arrow, options.Entity);
    if (entity == "?") {
        static constexpr const char* kUnsupported = "The Variable is not supported. Ignored.";
        if (options.WarningComment == 1) {
            AppendCodeComment(kUnsupported, arrow, document, parent);
        }
        MlReportWarning2(kUnsupported, arrow);
        return true;
    }
    if (variant < 40 || variant > 42) {
        return true;
    }
    CMlXMLElement target = GenerateMathMLStyle(contentMarkup, document, parent, 1);
    CMlXMLElement script = document.CreateElement(variant == 40 ? "munderover" : variant == 41 ? "munder" : "mover");
    target.AppendChild(script);

    const PairedArrow* pair = nullptr;
    for (const PairedArrow& p : kPairedArrows) {
        if (p.arrow == arrow) {
            pair = &p;
        }
    }
    if (pair != nullptr) {
        CMlXMLElement stack = document.CreateElement("munder");
        script.AppendChild(stack);
        const struct {
            uint32_t character;
            const char* level;
        } parts[] = {{pair->first, pair->firstLevel}, {pair->second, pair->secondLevel}};
        for (const auto& part : parts) {
            CMlXMLElement mstyle = document.CreateElement("mstyle");
            stack.AppendChild(mstyle);
            mstyle.SetAttribute("scriptlevel", part.level);
            CMlXMLElement mo = document.CreateElement("mo");
            mstyle.AppendChild(mo);
            AppendTextNode(MlGetEntityNameByUnicode(part.character, options.Entity), document, mo);
        }
    } else {
        CMlXMLElement mo = document.CreateElement("mo");
        script.AppendChild(mo);
        AppendTextNode(entity, document, mo);
    }

    // The texts stand in the script positions of munder and mover, which MathML sets at the script size, as the
    // window draws them: a size of their own would be taken of that script size again.
    auto writeHalfSize = [&](CMlBox* box) { return box->GenerateMathML(document, script, 0, 1, options); };
    if (variant == 40 || variant == 41) {
        if (!writeHalfSize(underBox)) {
            return false;
        }
    }
    if (variant == 40 || variant == 42) {
        if (!writeHalfSize(overBox)) {
            return false;
        }
    }
    return true;
}

std::string CMlLongArrow::GenerateQxf(const MlConvertOptions& options) {
    std::string text = "\\T" + GenerateQxfAttributeForMac(options) + "(" + MlFormatInt(variant) + "){";
    if (variant == 40 || variant == 41) {
        text += underBox->GenerateQxf(options);
    }
    if (variant == 40 || variant == 42) {
        text += overBox->GenerateQxf(options);
    }
    return text + "\\V" + GenerateQxfAttribute(options, 1, true) + "(" + MlFormatInt(arrow) + ")}";
}

std::string CMlLongArrow::GenerateLatex(const MlLatexOptions& options) {
    const bool latexFlavour = options.Flavour == 0 || options.Flavour == 1;
    const bool ams = latexFlavour && (options.Packages & MlLatexPackageAms) != 0;
    std::string body;
    std::string lost;    // the warning detail of an arrow the kind has no form for
    std::string notice;  // the packages that have its form

    if (!latexFlavour || ams) {
        const char* command = SimpleArrowCommand(arrow);
        if (command == nullptr && ams) {
            command = PairedArrowCommand(arrow);
        }
        if (command == nullptr || variant < 40 || variant > 42) {
            lost = kLongArrowName;
        } else if ((variant == 40 || variant == 41) && (arrow == 29 || arrow == 30)) {
            // The extensible arrows of amsmath take the text under the arrow as their option.
            const std::string under = WrapBracket(underBox->GenerateLatex(options), 1);
            const std::string over = variant == 40 ? WrapBracket(overBox->GenerateLatex(options), 1) : "{}";
            body = (arrow == 29 ? "\\xleftarrow[" : "\\xrightarrow[") + under + "]" + over;
        } else if (variant == 40) {
            const std::string under = WrapBracket(underBox->GenerateLatex(options), 1);
            const std::string over = WrapBracket(overBox->GenerateLatex(options), 1);
            body = "{\\underset" + under + "{\\overset" + over + command + "}}";
        } else if (variant == 41) {
            body = "{\\underset" + WrapBracket(underBox->GenerateLatex(options), 1) + command + "}";
        } else {
            body = "{\\overset" + WrapBracket(overBox->GenerateLatex(options), 1) + command + "}";
        }
    } else {
        const char* command = SimpleArrowCommand(arrow);
        if (command != nullptr && variant == 42) {
            body = "{\\stackrel" + HalfSizeText(overBox, options) + command + "}";
        } else if ((command != nullptr && (variant == 40 || variant == 41)) || PairedArrowCommand(arrow) != nullptr) {
            lost = kLongArrowName;
            notice = GetLatexPackageNotice(MlLatexPackageAms);
        } else {
            lost = kLongArrowName;
        }
    }
    if (!lost.empty()) {
        // The arrow and its texts are written all the same, in the nearest sign the kind has, which the warning
        // names; an arrow without one is lost, and the warning says so.
        std::string sign;
        const std::string text = LatexFallback(options, sign);
        // A stacked pair built of TeX's boxes is named by what it shows.
        if (sign.find("\\vtop") != std::string::npos) {
            sign = "a right arrow over a left arrow";
        }
        const std::string note =
            sign.empty() ? MlLatexNotConverted(lost + notice, options)
                         : MlLatexNearestForm(lost, sign + (variant == 42   ? " with its text over it"
                                                            : variant == 41 ? " with its text under it"
                                                                            : " with its texts over and under it"),
                                              notice, options);
        return note + GenerateLatexAttribute(text, options);
    }
    return GenerateLatexAttribute(body, options);
}

std::string CMlLongArrow::HalfSizeText(CMlBox* box, const MlLatexOptions& options) {
    // The text is written at half the size it inherits; the box keeps its own record afterwards.
    const CMlAttribute own = box->Style;
    box->SetStyle(box->GetScaledInheritedAttribute(0.5));
    const std::string text = WrapBracket(box->GenerateLatex(options), 1);
    box->SetStyle(own);
    return text;
}

std::string CMlLongArrow::LatexFallback(const MlLatexOptions& options, std::string& sign) {
    const bool latexFlavour = options.Flavour == 0 || options.Flavour == 1;
    // The nearest sign the kind sets: the stacked pairs are built of TeX's own boxes in the LaTeX kinds and are the
    // two-headed sign of amssymb elsewhere; the harpoon pairs are LaTeX's own sign.
    sign.clear();
    if (const char* simple = SimpleArrowCommand(arrow); simple != nullptr) {
        sign = simple;
    } else if (arrow >= 45 && arrow <= 47) {
        sign = latexFlavour ? PairedArrowCommand(arrow) : "\\rightleftarrows";
    } else if (arrow >= 48 && arrow <= 50) {
        sign = "\\rightleftharpoons";
    }
    const bool hasUnder = variant == 40 || variant == 41;
    const bool hasOver = variant == 40 || variant == 42;
    if (MlLatexHasAms(options)) {
        std::string text = "{" + sign + "}";
        if (hasOver) {
            text = "{\\overset" + WrapBracket(overBox->GenerateLatex(options), 1) + text + "}";
        }
        if (hasUnder) {
            text = "{\\underset" + WrapBracket(underBox->GenerateLatex(options), 1) + text + "}";
        }
        return text;
    }
    // Without amsmath the sign is an operator with its texts as limits, set as a relation.
    std::string text = "\\mathrel{\\mathop{" + sign + "}";
    if (hasUnder || hasOver) {
        text += "\\limits";
    }
    if (hasUnder) {
        text += "_" + HalfSizeText(underBox, options);
    }
    if (hasOver) {
        text += "^" + HalfSizeText(overBox, options);
    }
    return text + "}";
}

std::string CMlLongArrow::GenerateAsciiMath(const MlAsciiMathOptions& options) {
    if (variant < 40 || variant > 42) {
        return std::string();
    }
    // The arrow is its AsciiMath word or its character (a pair of arrows the first over the second), which
    // AsciiMath stretches under and over the texts as MathML does.
    const auto character = [](uint32_t code) { return code != 0 ? MlAsciiMathCharacterText(code) : std::string(); };
    std::string sign;
    const PairedArrow* pair = nullptr;
    for (const PairedArrow& p : kPairedArrows) {
        if (p.arrow == arrow) {
            pair = &p;
        }
    }
    if (pair != nullptr) {
        sign = "underset(" + character(pair->second) + ")(" + character(pair->first) + ")";
    } else {
        sign = character(MlCodeOfNumericEntity(MlGetEntityNameById2(arrow, 0)));
    }
    if (sign.empty()) {
        // An arrow without a character is named in a warning and its texts are written after one another.
        MlTextNotConverted(kLongArrowName);
        std::string text;
        if (variant == 40 || variant == 42) {
            AppendWord(text, WrapParenthesis(overBox->GenerateAsciiMath(options)));
        }
        if (variant == 40 || variant == 41) {
            AppendWord(text, WrapParenthesis(underBox->GenerateAsciiMath(options)));
        }
        return text;
    }
    std::string text = sign;
    const auto stack = [&](const char* word, CMlBox* box) {
        std::string stacked = word;
        AppendAsciiMathArgument(stacked, box, options);
        text = stacked + "(" + text + ")";
    };
    if (variant == 40 || variant == 42) {
        stack("overset", overBox);
    }
    if (variant == 40 || variant == 41) {
        stack("underset", underBox);
    }
    return text;
}

std::string CMlLongArrow::GenerateWolframAlpha(const MlAsciiMathOptions& options) {
    MlTextNotConverted(kLongArrowName);
    std::string text = arrow == 29   ? "\\[LongLeftArrow]"
                       : arrow == 30 ? "\\[LongRightArrow]"
                       : arrow == 31 ? "\\[LongLeftRightArrow]"
                                     : "";
    if (variant == 40 || variant == 42) {
        AppendWord(text, WrapParenthesis(TrimBlanks(overBox->GenerateWolframAlpha(options))));
    }
    if (variant == 40 || variant == 41) {
        AppendWord(text, WrapParenthesis(TrimBlanks(underBox->GenerateWolframAlpha(options))));
    }
    return text;
}

std::string CMlLongArrow::GenerateMathSpeech(const MlMathSpeechOptions& options) {
    MlTextNotConverted(kLongArrowName);
    std::string text = arrow == 29   ? JoinSpeechWords("left arrow", options, 0)
                       : arrow == 30 ? JoinSpeechWords("right arrow", options, 0)
                       : arrow == 31 ? JoinSpeechWords("left right arrow", options, 0)
                                     : std::string();
    if (variant == 40 || variant == 42) {
        AppendWord(text, overBox->GenerateMathSpeech(options));
    }
    if (variant == 40 || variant == 41) {
        AppendWord(text, underBox->GenerateMathSpeech(options));
    }
    return text;
}
