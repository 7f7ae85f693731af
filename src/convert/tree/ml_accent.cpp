#include "convert/tree/ml_accent.h"

#include <algorithm>

#include "convert/tree/ml_asciimath_names.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_format.h"
#include "convert/tree/ml_latex_plain.h"
#include "convert/tree/ml_row_text.h"
#include "convert/tree/ml_underover.h"
#include "convert/tree/ml_vocab_symbols.h"

namespace {

const char* const kNotSupported = "The Accent is not supported. Converted to '?'";
const char* const kSpecialUpper = "special upper accent";

enum Notation { kAscii = 0, kWolfram = 1, kSpeech = 2 };

// An upper mark in the three text notations: text prefixes (AsciiMath), symbols (Wolfram Alpha) and words
// (speech). A null entry is unsupported with the row's detail; speech words marked vector use "vector" alone.
struct UpperRow {
    int32_t code;
    const char* ascii;
    const char* asciiDetail;
    const char* wolfram;
    const char* speech;
    const char* speechDetail;
};

const UpperRow kUpper[] = {
    {2, "bar", nullptr, nullptr, "bar", nullptr},
    {3, "vec", nullptr, "\\[RightArrow]", "vector", nullptr},
    {4, "tilde", nullptr, "\\[Tilde]", "tilde", nullptr},
    {8, "dot", nullptr, "\\[Bullet]", "dot", nullptr},
    {9, "ddot", nullptr, nullptr, "double dot", nullptr},
    {10, nullptr, "dddot", nullptr, "triple dot", nullptr},
    {11, nullptr, "check", nullptr, nullptr, "check"},
    {12, "hat", nullptr, "\\[Wedge]", "hat", nullptr},
    {13, nullptr, "brave", nullptr, nullptr, "brave"},
    {14, nullptr, "acute", "'", nullptr, "acute"},
    {15, nullptr, "grave", nullptr, nullptr, "grave"},
    {16, nullptr, "grave", nullptr, nullptr, "grave"},
    {19, nullptr, "upper hacute accent", "\"", nullptr, "upper hacute accent"},
    {20, nullptr, "upper circle accent", "degree", "degree", nullptr},
    {25, nullptr, "frawn", nullptr, nullptr, "frawn"},
    {26, nullptr, kSpecialUpper, "\\[LeftRightArrow]", nullptr, kSpecialUpper},
    {27, nullptr, kSpecialUpper, "\\[RightArrow]", nullptr, kSpecialUpper},
    {28, nullptr, kSpecialUpper, "\\[RightVector]", nullptr, kSpecialUpper},
    {29, nullptr, kSpecialUpper, "\\[LeftVector]", nullptr, kSpecialUpper},
};

const UpperRow* FindUpper(int32_t code) {
    for (const UpperRow& row : kUpper) {
        if (row.code == code) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

CMlAccent::CMlAccent(int32_t position, int32_t accentCode, int32_t templateNumber)
    : position_(position), accentCode_(accentCode), templateNumber_(templateNumber) {
    Kind = MlKindAccent;
    content_ = new CMlBox();
    AddChild(content_);
}

std::string CMlAccent::GenerateQxf(const MlConvertOptions& options) {
    const std::string mac = GenerateQxfAttributeForMac(options);
    const std::string attributes = GenerateQxfAttribute(options, 1, true);
    const std::string content = content_->GenerateQxf(options);
    const std::string command =
        "\\A" + attributes + "(" + MlFormatInt(position_) + "," + MlFormatInt(accentCode_) + ")";
    if (templateNumber_ > 0) {
        return "\\T" + mac + "(" + MlFormatInt(templateNumber_) + "){" + content + command + "}";
    }
    // A row writes "\B{" ... "}"; the accent command takes only its inside.
    const std::string inner = content.size() >= 4 ? content.substr(3, content.size() - 4) : std::string();
    return command + "{" + inner + "}";
}

bool CMlAccent::GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                               uint8_t, const MlMathMLOptions& options) {
    std::string entity = MlGetAccentEntityName(accentCode_, options.Entity);
    if (entity == "?") {
        entity = "#x003F";
        if (options.WarningComment == 1) {
            AppendCodeComment(kNotSupported, accentCode_, document, parent);
        }
        MlReportWarning2(kNotSupported, accentCode_);
    }
    const CMlXMLElement target = GenerateMathMLStyle(contentMarkup, document, parent, 1);
    const char* name = position_ == 2 ? "mover" : position_ == 1 ? "msup" : position_ == 0 ? "mmultiscripts" : nullptr;
    if (name == nullptr) {
        return true;
    }
    CMlXMLElement element = document.CreateElement(name);
    target.AppendChild(element);
    // MathML Core sets the mark close over the base, at the base's size, only when the "mover" says it is an
    // accent. The arrows and harpoons stay over-scripts marked on their operator, which MathJax draws as TeX's
    // vector arrow and readers take for the accent (an arrow over an accent "mover" is the arrow stretched over
    // the base).
    const bool arrow = accentCode_ == 3 || (accentCode_ >= 26 && accentCode_ <= 29);
    if (position_ == 2 && !arrow) {
        element.SetAttribute("accent", "true");
    }
    if (!content_->GenerateMathML(document, element, 0, 1, options)) {
        return false;
    }
    if (position_ == 0) {
        element.AppendChild(document.CreateElement("mprescripts"));
        element.AppendChild(document.CreateElement("none"));
    }
    CMlXMLElement mark = document.CreateElement("mo");
    mark.SetAttribute("accent", "true");
    if (position_ == 2 && accentCode_ == 3) {
        // The vector arrow keeps its size over any base, where a stretchy arrow would span it.
        mark.SetAttribute("stretchy", "false");
    }
    mark.AppendChild(document.CreateTextNode("&" + entity + ";"));
    element.AppendChild(mark);
    return true;
}

std::string CMlAccent::GenerateLatex(const MlLatexOptions& options) {
    std::string c = WrapBracket(content_->GenerateLatex(options), 1);
    // An accent over nothing ("\\hat{}") reads as the accent's character alone: an empty group stands under it.
    if (c == "{}" && position_ == 2) {
        c = "{{}}";
    }
    const bool ams = MlLatexHasAms(options);
    std::string text;
    std::string detail;
    if (position_ == 2 && accentCode_ >= 26 && accentCode_ <= 29) {
        // The arrows and harpoons over the content are the over-arrow template's of the same look, which the same
        // rules write: the command where the kind has it, else the mark set over the content.
        static constexpr int32_t kArrowKinds[] = {31, 30, 53, 51};
        std::string note;
        const std::string arrow = MlLatexDecoration(44, kArrowKinds[accentCode_ - 26], c, options, note);
        return note + GenerateLatexAttribute(arrow, options);
    }
    if (position_ == 2) {
        static const struct {
            int32_t code;
            const char* command;
        } kOver[] = {{2, "\\bar"},    {3, "\\vec"},   {4, "\\tilde"}, {8, "\\dot"},   {9, "\\ddot"},  {10, "\\dddot"},
                     {11, "\\check"}, {12, "\\hat"},  {13, "\\breve"}, {14, "\\acute"}, {15, "\\grave"}, {16, "\\overset{\\backprime}"},
                     {20, "\\mathring"}, {25, "\\overset{\\frown}"}};
        for (const auto& row : kOver) {
            if (row.code == accentCode_) {
                text = row.command + c;
            }
        }
        // Without amsmath and amssymb: the grave accent is the reversed prime's nearest shape, and the arc stands
        // over the content as a limit.
        if (!ams && accentCode_ == 16) {
            text = "\\grave" + c;
        } else if (!ams && accentCode_ == 25) {
            text = "{\\mathop" + c + "\\limits^{\\frown}}";
        } else if (accentCode_ == 10 && MlLatexIsForWeb(options)) {
            // The web's renderers lack amsmath's triple dot (KaTeX): the three dots over the content, which they all
            // set and which reads back as the accent.
            text = "\\overset{...}" + c;
        } else if (!ams && accentCode_ == 10) {
            // amsmath's triple dot: three dots over the content as a limit, as the arc.
            text = "{\\mathop" + c + "\\limits^{...}}";
        } else if (accentCode_ == 19 && MlLatexWritesSignsAsText(options)) {
            // The double acute has no command in maths: the accent glyph of the text font, as LaTeX defines its
            // other accents (the web renderers of the bare text and MediaWiki know no such form).
            text = "\\mathaccent\"707D" + c;
        } else if (accentCode_ == 19 && options.Bare) {
            // The bare text's web renderers know no accent of maths for it: the spacing double acute as text over the
            // content, which every one of them sets (and LaTeX, which reads the character in text); amsmath's text,
            // as they know no \mbox.
            text = ams ? "\\overset{\\text{\xCB\x9D}}" + c : "{\\mathop" + c + "\\limits^{\\text{\xCB\x9D}}}";
        }
        if (text.empty()) {
            detail = accentCode_ == 19 ? "upper hacute accent" : kSpecialUpper;
        }
    } else if (position_ == 1) {
        // Quote marks: TeX raises them to the base's shoulder; a bare \prime would stand on the baseline. A base
        // of one letter, digit or control word stands bare before them ("f'"), as TeX readers expect it.
        const std::string inner = c.substr(1, c.size() - 2);
        const bool word = inner.size() >= 2 && inner[0] == '\\' &&
                          std::all_of(inner.begin() + 1, inner.end(), [](char ch) { return MlIsAsciiLetter(ch); });
        const std::string base = (inner.size() == 1 && MlIsAsciiLetterOrDigit(inner[0])) || word ? inner : c;
        switch (accentCode_) {
            case 5: text = base + "'"; break;
            case 6: text = base + "''"; break;
            case 7: text = base + "'''"; break;
            case 21: text = "\\mathop " + c + "\\nolimits^{\\circ}"; break;
            default: detail = "right accent"; break;
        }
    } else if (position_ == 0) {
        detail = accentCode_ == 16 ? "left bprime accent" : "left accent";
    }
    if (!detail.empty()) {
        // The mark is named in the warning; the content under it is written alone.
        std::string note;
        if (options.WarningComment == 1) {
            note = MakeLatexComment(kNotConverted, detail, options.NewLine);
        }
        MlReportWarning(kNotConverted, detail);
        return note + GenerateLatexAttribute(c, options);
    }
    return GenerateLatexAttribute(text, options);
}

std::string CMlAccent::RightText(int32_t notation, const std::string& c, const MlMathSpeechOptions* speech,
                                 std::string& detail) const {
    static const char* const kPrimes[] = {"'", "''", "'''"};
    static const char* const kPrimeWords[] = {"prime", "double prime", "triple prime"};
    if (accentCode_ >= 5 && accentCode_ <= 7) {
        return notation == kSpeech ? c + JoinSpeechWords(kPrimeWords[accentCode_ - 5], *speech, 1)
                                   : c + kPrimes[accentCode_ - 5];
    }
    if (accentCode_ == 21) {
        if (notation == kAscii) {
            detail = "degree";
            return c;
        }
        return notation == kSpeech ? c + JoinSpeechWords("degree", *speech, 1) : c + "Degree";
    }
    detail = notation == kWolfram ? "script" : position_ == 0 ? "left accent" : "right accent";
    return c;
}

// In AsciiMath a mark over the content is AsciiMath's accent word where it has one, else the mark's character
// set over the content; a mark after (before) the content is its script there, a prime the prime itself. A mark
// without a character is named in a warning and the content is written alone.
std::string CMlAccent::GenerateAsciiMath(const MlAsciiMathOptions& options) {
    if (position_ < 0 || position_ > 2) {
        return std::string();
    }
    const std::string content = content_->GenerateAsciiMath(options);
    if (position_ == 1 && accentCode_ >= 5 && accentCode_ <= 7) {
        std::string detail;
        return RightText(kAscii, content, nullptr, detail);
    }
    const UpperRow* row = position_ == 2 ? FindUpper(accentCode_) : nullptr;
    if (row != nullptr && row->ascii != nullptr) {
        // An accent over nothing keeps its empty argument, or what follows would read as its base.
        return row->ascii + (content.empty() ? std::string("()") : WrapParenthesis(content));
    }
    uint32_t code = MlCodeOfNumericEntity(MlGetAccentEntityName(accentCode_, 0));
    if (code == 0x60) {
        // The grave accent is its spacing form, as MathJax's TeX input writes it: a back quote opens or closes
        // the formula in a text of AsciiMath (two of them quote what lies between).
        code = 0x02CB;
    }
    const std::string mark = code != 0 ? MlAsciiMathCharacterText(code) : std::string();
    if (mark.empty()) {
        MlAsciiMathNearestForm(position_ == 2   ? (row != nullptr ? row->asciiDetail : kSpecialUpper)
                               : position_ == 0 ? "left accent"
                                                : "right accent",
                               "without the mark");
        return content;
    }
    if (position_ == 2) {
        return "overset(" + mark + ")(" + content + ")";
    }
    if (position_ == 0) {
        std::string text = "{::}^(" + mark + ")";
        MlAppendAsciiMath(text, content);
        return text;
    }
    std::string text = MlAsciiMathIsOneExpression(content)
                           ? content
                           : "{:" + content + " " + std::string(MlAsciiMathInvisibleClose(content));
    return text + "^(" + mark + ")";
}

std::string CMlAccent::GenerateWolframAlpha(const MlAsciiMathOptions& options) {
    std::string detail;
    std::string text;
    if (position_ == 2) {
        const UpperRow* row = FindUpper(accentCode_);
        if (row != nullptr && row->wolfram != nullptr) {
            text = "OverScript[" + StripParentheses(content_->GenerateWolframAlpha(options)) + "," + row->wolfram +
                   "]";
        } else {
            detail = kSpecialUpper;
            text = content_->GenerateWolframAlpha(options);
        }
    } else if (position_ == 0 || position_ == 1) {
        std::string rightDetail;
        text = RightText(kWolfram, content_->GenerateWolframAlpha(options), nullptr, rightDetail);
        detail = position_ == 0 ? std::string("script") : rightDetail;
    }
    if (!detail.empty()) {
        MlReportWarning(kNotConverted, detail);
    }
    return text;
}

std::string CMlAccent::GenerateMathSpeech(const MlMathSpeechOptions& options) {
    std::string detail;
    std::string text;
    if (position_ == 2) {
        const UpperRow* row = FindUpper(accentCode_);
        const std::string c = content_->GenerateMathSpeech(options);
        if (row != nullptr && row->speech != nullptr) {
            text = accentCode_ == 3
                       ? c + JoinSpeechWords("vector", options, 1)
                       : c + JoinSpeechWords("over", options, 3) + JoinSpeechWords(row->speech, options, 0);
        } else {
            detail = row != nullptr ? row->speechDetail : kSpecialUpper;
            text = c;
        }
    } else if (position_ == 0 && accentCode_ == 16) {
        detail = "left bprime accent";
        text = content_->GenerateMathSpeech(options);
    } else if (position_ == 0 || position_ == 1) {
        text = RightText(kSpeech, content_->GenerateMathSpeech(options), &options, detail);
    }
    if (!detail.empty()) {
        MlReportWarning(kNotConverted, detail);
    }
    return text;
}
