/*
 * Writes one large operator, such as a sum or a product, with its operand and limits in the same
 * notations as the integral. The template number decides the limits and the symbol id decides the
 * operator. MathML looks the sign up by id in the symbol tables, QXF writes the id itself, and the
 * other notations take their word from the operator table here. A text notation without a word for
 * the operator raises a warning, except that AsciiMath tries the operator's character first.
 * LaTeX, AsciiMath, Wolfram text and speech give no body for a template number outside 35 to 39.
 */
#include "convert/tree/ml_largeop.h"

#include "convert/tree/ml_asciimath_names.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_format.h"
#include "convert/tree/ml_limits.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_unicode.h"

namespace {

constexpr int32_t kCoproduct = 145;

// A word may be empty but not null: AppendAsciiMath reads its first character without a test, and
// GenerateLatex builds a string from it.
struct OperatorRow {
    int32_t id;
    const char* latex;
    const char* asciiMath;
    const char* wolfram;
    const char* speech;
    const char* name;  // the warning name where a text notation has no word for the operator
};

const OperatorRow kOperators[] = {
    {450, "\\sum", "sum", "sum", "sum", "sum"},
    {389, "\\prod", "prod", "prod", "product", "product"},
    {145, "\\coprod", "", "", "coproduct", "co-product"},
    {84, "\\bigcap", "bigcap", "intersect", "intersection", "intersection"},
    {86, "\\bigcup", "bigcup", "union", "union", "union"},
    {87, "\\bigodot", "", "", "", "big circled dot"},
    {88, "\\bigoplus", "", "", "", "big circled plus"},
    {89, "\\bigotimes", "", "", "", "big circled times"},
    {90, "\\bigsqcup", "", "", "", "big square union"},
    {94, "\\biguplus", "", "", "", "big multiset union"},
    {95, "\\bigvee", "", "", "", "big logical or"},
    {96, "\\bigwedge", "", "", "", "big logical and"},
};

const OperatorRow kUnknownOperator = {0, "", "", "", "", "big operator"};

// An id the table lacks yields the shared fallback row, so callers need no null test. The rows are
// constants that last for the whole run, so the reference may be kept.
const OperatorRow& FindOperator(int32_t id) {
    for (const OperatorRow& row : kOperators) {
        if (row.id == id) {
            return row;
        }
    }
    return kUnknownOperator;
}

// The word of an operator in a text notation; an operator without one is named in a warning, and its limits and
// operand are written all the same.
std::string TextOperatorName(const OperatorRow& row, const char* word) {
    if (word == nullptr || *word == '\0') {
        // Raised on each call, so a generator should ask for the name once and keep it, or the
        // same operator is reported twice.
        MlReportWarning(kNotConverted, row.name);
        return std::string();
    }
    return word;
}

// Template 35 has no limits, 36 and 37 set them beside the operator, and 38 and 39 under and over
// it. The upper limit exists only in 37 and 39.
bool HasLower(int32_t n) { return n >= 36 && n <= 39; }
bool HasUpper(int32_t n) { return n == 37 || n == 39; }

}  // namespace

CMlSum::CMlSum(int32_t templateNumber, int32_t symbolId) : templateNumber_(templateNumber), symbolId_(symbolId) {
    // The limit boxes are made even for template 35, so the methods below can use all three
    // pointers without a test.
    operand_ = new CMlBox();
    AddChild(operand_);
    upper_ = new CMlBox();
    AddChild(upper_);
    lower_ = new CMlBox();
    AddChild(lower_);
}

bool CMlSum::HoldsScript(const CMlBase* child) const {
    return child != nullptr && (child == upper_ || child == lower_);
}

void CMlSum::ApplyScriptSize(int32_t& level, double& scriptSize, const std::string& scriptUnit,
                             double& scriptScriptSize, const std::string& scriptScriptUnit) {
    operand_->ApplyScriptSize(level, scriptSize, scriptUnit, scriptScriptSize, scriptScriptUnit);
    // Raised for the limits only and restored below, since the caller goes on with the same
    // variable: from level 1 the operand is sized at 1 and the limits at 2.
    ++level;
    upper_->ApplyScriptSize(level, scriptSize, scriptUnit, scriptScriptSize, scriptScriptUnit);
    lower_->ApplyScriptSize(level, scriptSize, scriptUnit, scriptScriptSize, scriptScriptUnit);
    --level;
}

bool CMlSum::GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup, uint8_t,
                            const MlMathMLOptions& options) {
    const bool content =
        options.ContentMarkup != 0 && symbolId_ != kCoproduct && symbolId_ != 84 && symbolId_ != 86;
    // The content form is complete in itself and returns before the entity lookup below. The apply
    // element takes the operator first, then the limits, lower before upper, and the operand last.
    // Each limit gets its own wrapper element, which is attached before it is filled, so a failure
    // leaves it in place.
    if (content) {
        CMlXMLElement apply = document.CreateElement("apply");
        parent.AppendChild(apply);
        apply.AppendChild(document.CreateElement(symbolId_ == 450 ? "sum" : "product"));
        if (templateNumber_ < 35 || templateNumber_ > 39) {
            return true;
        }
        if (HasLower(templateNumber_)) {
            CMlXMLElement low = document.CreateElement("lowlimit");
            apply.AppendChild(low);
            if (!lower_->GenerateMathML(document, low, 1, 0, options)) {
                return false;
            }
        }
        if (HasUpper(templateNumber_)) {
            CMlXMLElement up = document.CreateElement("uplimit");
            apply.AppendChild(up);
            if (!upper_->GenerateMathML(document, up, 1, 0, options)) {
                return false;
            }
        }
        return operand_->GenerateMathML(document, apply, 1, 1, options);
    }

    // The text "?" marks an id without an entity. The n-ary replacement leaves it alone, so such
    // an id still reaches the error below, which returns before anything is attached to the
    // parent.
    std::string entity = MlGetEntityNameById(symbolId_, options.Entity);
    if (const uint32_t nary = MlNaryOperatorCharacter(symbolId_);
        nary != 0 && nary != MlGetSymbolUnicode(symbolId_) && entity != "?") {
        // The n-ary sign, which MathML renderers draw large and the reader takes for the operator, where the row's
        // own character is the binary sign (the circled plus, the multiset union).
        entity = MlEntityText(kMlNoName, 0, 0, nary);
    }
    if (entity == "?") {
        MlReportError(MlErrIllegalQxf, "CMlSum::GenerateMathML");
        return false;
    }
    const CMlXMLElement target = GenerateMathMLStyle(contentMarkup, document, parent, 1);
    CMlXMLElement row = document.CreateElement("mrow");
    target.AppendChild(row);
    if (templateNumber_ < 35 || templateNumber_ > 39) {
        return true;
    }
    // The helper counts placements from 0, so template 37 passes 2. If the sign fails, the operand
    // is not written.
    return MlAppendSignWithLimits(document, row, templateNumber_ - 35, entity, lower_, upper_, options) &&
           operand_->GenerateMathML(document, row, 0, 1, options);
}

std::string CMlSum::GenerateQxf(const MlConvertOptions& options) {
    // The second template argument is written only for platform 1 with a target version of 570 or
    // more: attributes aside, template 37 opens as \T(37,0){ there and as \T(37){ elsewhere.
    const bool macOpen = options.Platform == 1 && options.TargetVersion >= 570;
    // The rows follow the template number as operand, lower, upper, and the operator record closes
    // the block, so a sum ends in \L(450,1)}.
    return "\\T" + GenerateQxfAttributeForMac(options) + "(" + MlFormatInt(templateNumber_) +
           (macOpen ? ",0){" : "){") + operand_->GenerateQxf(options) +
           (templateNumber_ != 35 ? lower_->GenerateQxf(options) : std::string()) +
           (HasUpper(templateNumber_) ? upper_->GenerateQxf(options) : std::string()) + "\\L" +
           GenerateQxfAttribute(options, 1, Style->SizeAsked != 0) + "(" + MlFormatInt(symbolId_) + ",1)}";
}

std::string CMlSum::GenerateLatex(const MlLatexOptions& options) {
    const std::string op = FindOperator(symbolId_).latex;
    const std::string x = WrapBracket(operand_->GenerateLatex(options), 1);
    const std::string l = HasLower(templateNumber_) ? MlLatexLimitGroup(*lower_, options) : std::string();
    const std::string u = HasUpper(templateNumber_) ? MlLatexLimitGroup(*upper_, options) : std::string();
    const bool plain = options.Flavour == 0 || options.Flavour == 1;
    std::string body;
    switch (templateNumber_) {
        case 35: body = op + x; break;
        case 36:
        // In display style TeX sets the limits of \sum above and below it, so templates 36 and 37
        // need \nolimits to keep them beside it. Templates 38 and 39 need \limits for the opposite
        // reason in running text.
        case 37: body = MlLatexOperatorWithLimits(op, "\\nolimits", l, u) + x; break;
        case 38:
        case 39:
            if (plain) {
                body = MlLatexOperatorWithLimits(op, "\\limits", l, u) + x;
            } else {
                body = templateNumber_ == 38 ? "\\underset" + l + "{" + op + "}" + x
                                             : "\\underset" + l + "{\\overset" + u + "{" + op + "}}" + x;
            }
            break;
        default: break;
    }
    return GenerateLatexAttribute(body, options);
}

std::string CMlSum::GenerateAsciiMath(const MlAsciiMathOptions& options) {
    std::string text;
    AppendAsciiMath(text, options);
    return text;
}

void CMlSum::AppendAsciiMath(std::string& out, const MlAsciiMathOptions& options) {
    if (templateNumber_ < 35 || templateNumber_ > 39) {
        // The output is left as it was, so text written by earlier nodes survives an unknown
        // template number.
        return;
    }
    const OperatorRow& row = FindOperator(symbolId_);
    // The operator's word; an operator AsciiMath has no word for is its character, which AsciiMath takes too.
    std::string name = *row.asciiMath != '\0' ? std::string(row.asciiMath) : std::string();
    if (name.empty()) {
        const uint32_t character = MlGetSymbolUnicode(symbolId_);
        name = character != 0 ? MlAsciiMathCharacterText(character) : std::string();
    }
    if (name.empty()) {
        // Reached only when the operator has neither a word nor a character. The call is made for
        // its warning and gives an empty name again.
        name = TextOperatorName(row, row.asciiMath);
    }
    if (name.empty() && templateNumber_ != 35) {
        // The limits stand on an empty base.
        name = "{::}";
    }
    MlAppendAsciiMath(out, name);
    if (HasLower(templateNumber_)) {
        out += '_';
        AppendAsciiMathParenthesised(out, lower_, options);
    }
    if (HasUpper(templateNumber_)) {
        out += '^';
        AppendAsciiMathParenthesised(out, upper_, options);
    }
    // The output may already hold the text of earlier nodes, so the seam before the operand is
    // measured on the whole string and not on what this node added.
    const size_t at = out.size();
    operand_->AppendAsciiMath(out, options);
    MlJoinAsciiMathAt(out, at);
}

std::string CMlSum::GenerateWolframAlpha(const MlAsciiMathOptions& options) {
    if (templateNumber_ < 35 || templateNumber_ > 39) {
        return std::string();
    }
    const OperatorRow& row = FindOperator(symbolId_);
    const std::string name = TextOperatorName(row, row.wolfram);
    const std::string x = operand_->GenerateWolframAlpha(options);
    if (templateNumber_ == 35) {
        return name + x;
    }
    // A sum of template 38 with operand n and lower limit 1 gives "sum n from 1 to \[Infinity]".
    // With an upper limit, that limit passes through WrapParenthesis before it is trimmed.
    const std::string l = TrimBlanks(lower_->GenerateWolframAlpha(options));
    const std::string u = HasUpper(templateNumber_)
                              ? TrimBlanks(WrapParenthesis(upper_->GenerateWolframAlpha(options)))
                              : std::string("\\[Infinity]");
    return (name.empty() ? x : name + " " + x) + " from " + l + " to " + u;
}

std::string CMlSum::GenerateMathSpeech(const MlMathSpeechOptions& options) {
    if (templateNumber_ < 35 || templateNumber_ > 39) {
        return std::string();
    }
    const OperatorRow& row = FindOperator(symbolId_);
    const std::string name = TextOperatorName(row, row.speech);
    const std::string x = operand_->GenerateMathSpeech(options);
    if (templateNumber_ == 35) {
        return name.empty() ? x : name + " " + x;
    }
    auto j = [&](const char* words) { return JoinSpeechWords(words, options, 3); };
    // Ends the limits and adds the operand: the closing words are spoken with AllEndClause at 1,
    // and otherwise a comma separates the last limit from the operand.
    auto tail = [&](const char* words) { return (options.AllEndClause == 1 ? j(words) : std::string(",")) + x; };
    const std::string l = lower_->GenerateMathSpeech(options);
    std::string text;
    switch (templateNumber_) {
        case 36: text = name + j("sub") + l + tail("end sub"); break;
        case 37: text = name + j("sub") + l + j("super") + upper_->GenerateMathSpeech(options) + tail("end subsuper"); break;
        case 38: text = name + j("under") + l + tail("end under"); break;
        // Only template 39 gets here, since the range test at the top and the return for 35 have
        // dealt with the other numbers.
        default: text = name + j("under") + l + j("over") + upper_->GenerateMathSpeech(options) + tail("end underover"); break;
    }
    // Without a word for the operator its limits are spoken from the first word on.
    return name.empty() ? TrimBlanks(text) : text;
}
