#include "convert/tree/ml_frame.h"

#include <string_view>

#include "convert/tree/ml_asciimath_names.h"
#include "convert/tree/ml_format.h"
#include "convert/tree/ml_tmpl2_support.h"

namespace {
constexpr const char* kFrameName = "Frame box";
constexpr const char* kShapedFrameName = "Rounded or shaped frame";
// The rounded box, and the last of the shaped frames after it.
constexpr int32_t kRoundedBox = 10;
constexpr int32_t kLastShapedFrame = 36;
}  // namespace

CMlTempBox::CMlTempBox(int32_t frameStyle_) : frameStyle(frameStyle_) {
    contentBox = new CMlBox();
    AddChild(contentBox);
}

const char* CMlTempBox::GetNotation(int32_t style) {
    switch (style) {
    case 1: return "left top";
    case 2: return "actuarial";
    case 3: return "left bottom";
    case 4: return "right bottom";
    case 5: return "top bottom";
    case 6: return "left right";
    case 7:
    case 8:
    case 9: return "circle";
    case 10: return "roundedbox";
    default: return "box";
    }
}

bool CMlTempBox::GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                                uint8_t, const MlMathMLOptions& options) {
    CMlXMLElement target = GenerateMathMLStyle(contentMarkup, document, parent, 1);
    CMlXMLElement menclose = document.CreateElement("menclose");
    target.AppendChild(menclose);
    menclose.SetAttribute("notation", GetNotation(frameStyle));
    return contentBox->GenerateMathML(document, menclose, 0, 1, options);
}

std::string CMlTempBox::GenerateQxf(const MlConvertOptions& options) {
    return "\\T" + GenerateQxfAttributeForMac(options) + "(57){" + contentBox->GenerateQxf(options) + "\\V" +
           GenerateQxfAttribute(options, 1, true) + "(38," + MlFormatInt(frameStyle) + ")}";
}

std::string CMlTempBox::GenerateLatex(const MlLatexOptions& options) {
    const std::string content = WrapBracket(contentBox->GenerateLatex(options), 1);
    std::string text;
    switch (frameStyle) {
    case 1: text = "\\left|\\!{\\overline {\\,{" + content + "}\\,}}\\right."; break;
    case 2: text = "\\left.{\\overline{\\,{" + content + "}\\,}}\\!\\right|"; break;
    case 3: text = "\\left|\\!{\\underline{\\,{" + content + "}\\,}}\\right."; break;
    case 4: text = "\\left.{\\underline{\\,{" + content + "}\\,}}\\!\\right|"; break;
    // The lines over and under the content, and those beside it, as the partial frames above draw theirs.
    case 5: text = "{\\overline{\\underline{\\," + content + "\\,}}}"; break;
    case 6: text = "\\left|\\," + content + "\\,\\right|"; break;
    default: {
        const bool circle = std::string_view(GetNotation(frameStyle)) == "circle";
        // The rounded box and the shaped frames (triangles, diamonds, polygons...) have no LaTeX form: the box,
        // and the note that says so.
        const bool shaped = frameStyle >= kRoundedBox && frameStyle <= kLastShapedFrame;
        if (options.Flavour != 0 && options.Flavour != 1) {
            // No \\fbox in MediaWiki: amsmath's box is the same frame; it has no circle.
            const std::string note = circle   ? MlLatexNearestForm("circle", "as a box", "", options)
                                     : shaped ? MlLatexNearestForm(kShapedFrameName, "as a box", "", options)
                                              : std::string();
            return note + GenerateLatexAttribute("\\boxed" + content, options);
        }
        // The text font's circle is one character wide: round more than one character it would circle the middle
        // one alone. Such a circle is the box round the whole content, and the note says so. The web's renderers
        // share no circle (the text font's is unknown to MathJax, MathJax's enclosure to KaTeX): there the circle
        // round one character is the box with the note too.
        if (shaped || (circle && (!contentBox->HoldsOneCharacter() || options.Bare))) {
            const std::string note = MlLatexNearestForm(shaped ? kShapedFrameName : "circle", "as a box", "", options);
            return note + GenerateLatexAttribute("\\fbox{$" + content + "$}", options);
        }
        // The text font's circle around the content, which a box holds in maths: TeX's own box.
        text = circle ? "\\hbox{\\textcircled{$" + content + "$}}" : "\\fbox{$" + content + "$}";
        break;
    }
    }
    return GenerateLatexAttribute(text, options);
}

// The text notations have no frame: it is named in a warning and the content written alone.
std::string CMlTempBox::GenerateAsciiMath(const MlAsciiMathOptions& options) {
    MlAsciiMathNearestForm(kFrameName, "without the frame");
    return contentBox->GenerateAsciiMath(options);
}

std::string CMlTempBox::GenerateWolframAlpha(const MlAsciiMathOptions& options) {
    MlTextNotConverted(kFrameName);
    return contentBox->GenerateWolframAlpha(options);
}

std::string CMlTempBox::GenerateMathSpeech(const MlMathSpeechOptions& options) {
    MlTextNotConverted(kFrameName);
    return contentBox->GenerateMathSpeech(options);
}
