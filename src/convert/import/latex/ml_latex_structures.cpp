// The LaTeX readers of two-dimensional structures: fractions and "\over", framed boxes, roots, decorations and
// arrows over or under an expression, text over or under a long arrow, phantoms and the "\rlap" strike.
#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "convert/import/latex/ml_latex.h"
#include "convert/import/latex/ml_latex_build.h"
#include "convert/import/latex/ml_latex_text.h"
#include "convert/tree/ml_arrow.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_fraction.h"
#include "convert/tree/ml_fence.h"
#include "convert/tree/ml_frame.h"
#include "convert/tree/ml_phantom.h"
#include "convert/tree/ml_root.h"
#include "convert/tree/ml_script.h"
#include "convert/tree/ml_strike.h"
#include "convert/tree/ml_underover.h"
#include "convert/tree/ml_vocab_unicode.h"

namespace {

struct DecorationRow {
    std::string_view Name;
    int32_t Template;
    int32_t Code;
};

constexpr DecorationRow kDecorations[] = {
    {"\\overline", 46, 23},     {"\\underline", 45, 23},    {"\\underbar", 45, 23},    {"\\overbrace", 46, 15},  {"\\underbrace", 45, 16},
    {"\\overbracket", 46, 17},  {"\\underbracket", 45, 18}, {"\\overparen", 46, 19},  {"\\underparen", 45, 20},
    {"\\widetilde", 46, 41},    {"\\widehat", 46, 42},
};

constexpr DecorationRow kDecorationArrows[] = {
    {"\\overrightarrow", 44, 30},   {"\\overleftarrow", 44, 29},  {"\\overleftrightarrow", 44, 31},
    {"\\overrightharpoon", 44, 53}, {"\\overleftharpoon", 44, 51}, {"\\underrightarrow", 43, 30},
    {"\\underleftarrow", 43, 29},   {"\\underleftrightarrow", 43, 31},
};

const DecorationRow* FindRow(std::span<const DecorationRow> rows, std::string_view name) {
    for (const DecorationRow& row : rows) {
        if (row.Name == name) {
            return &row;
        }
    }
    return nullptr;
}

// The arrow code of a long arrow command; 0 for any other text.
int32_t LongArrowCode(std::string_view text) {
    if (text == "\\longrightarrow") {
        return 30;
    }
    if (text == "\\longleftarrow") {
        return 29;
    }
    return text == "\\longleftrightarrow" ? 31 : 0;
}

// The text inside a leading braced group, else the text itself.
std::string Unbraced(const std::string& text) {
    if (text.empty() || text[0] != '{') {
        return text;
    }
    size_t pos = 0;
    return CMlLatex::GetInsideBracket(text, pos, 2);
}

// The token a text is when it holds one element and nothing else; a braced group of one element is that element.
// Asked of every base under or over a text, however long: the text is looked at where it stands, not copied.
bool SoleToken(std::string_view text, CMlLatexToken& token) {
    std::string group;  // the content of the group being looked into
    std::string_view inside = MlLatexTrimView(text);
    for (int32_t depth = 0; depth < CMlLatex::kMaxGroupDepth && !inside.empty(); ++depth) {
        size_t pos = 0;
        bool noToken = false;
        if (!CMlLatex::GetNextElement(inside, pos, token, &noToken) ||
            !MlLatexTrimView(inside.substr(pos)).empty()) {
            return false;
        }
        if (token.kind != MlLatexGroup) {
            return true;
        }
        group = std::move(token.name);
        inside = MlLatexTrimView(group);
    }
    return false;
}

// Limits set under and over a base with amsmath's stacking commands, as the MediaWiki copies write the limits of
// an integral or big operator: \underset{L}{\overset{U}{B}}, \overset{U}{\underset{L}{B}} and \underset{L}{B}.
// False for any other form (no limit under the base, or a base that is not one element).
bool StackedLimitsOf(const CMlLatexToken& token, std::string& lower, std::string& upper, CMlLatexToken& base) {
    const bool over = token.name == "\\overset";
    std::string& outer = over ? upper : lower;
    outer = MlLatexArgument(token, 0);
    if (!SoleToken(MlLatexArgument(token, 1), base)) {
        return false;
    }
    if (base.kind == token.kind && base.name == (over ? "\\underset" : "\\overset")) {
        (over ? lower : upper) = MlLatexArgument(base, 0);
        const std::string inner = MlLatexArgument(base, 1);
        if (!SoleToken(inner, base)) {
            return false;
        }
    } else if (over) {
        return false;
    }
    return true;
}

// The content of a division sign grown with it, as the LaTeX copies write the long divisions: the sign before the
// content with \left, a null delimiter after it ("\left)\,24\right."), whose space may be taken back after the
// pair. False for any other text.
bool GrownDivisionContent(std::string_view inside, char sign, std::string& content) {
    if (!inside.starts_with("\\left")) {
        return false;
    }
    size_t pos = 0;
    CMlLatexToken fence;
    bool noToken = false;
    if (!CMlLatex::GetNextElement(inside, pos, fence, &noToken) || fence.kind != MlLatexFence ||
        fence.name != "\\left" || fence.options.size() != 2 || fence.options[0] != std::string_view(&sign, 1) ||
        fence.options[1] != ".") {
        return false;
    }
    const std::string_view after = MlLatexTrimView(inside.substr(pos));
    if (!after.empty() && after != "\\kern-\\nulldelimiterspace" && after != "\\kern-0.12em") {
        return false;
    }
    content = MlLatexArgument(fence, 0);
    return true;
}

// The content after a division sign that starts a bar's argument, as TeX sets the long divisions: a closing
// parenthesis under the bar ("\overline{\left)\,24\right.}", or of a fixed size, "\overline{\big)\,24}") or over
// it (the reversed one, "\underline{\left)\,24\right.}"), a tall slash over it (the angle division,
// "\underline{\big/\,x}"); a thin space or none after the sign. False for an argument that does not start with
// the sign.
bool DivisionContent(const std::string& argument, std::string_view sign, std::string& content) {
    static constexpr std::string_view kThinSpace = "\\,";
    const std::string inside = CMlLatex::Trim(Unbraced(CMlLatex::Trim(argument)));
    std::string_view rest;
    if (inside.starts_with(sign)) {
        rest = std::string_view(inside).substr(sign.size());
    } else if (GrownDivisionContent(inside, sign.back(), content)) {
        rest = content;
    } else {
        return false;
    }
    rest = MlLatexTrimView(rest);
    if (rest.starts_with(kThinSpace)) {
        rest.remove_prefix(kThinSpace.size());
    }
    content = std::string(rest);
    return true;
}

constexpr std::string_view kDivisionParenthesis = "\\big)";
constexpr std::string_view kDivisionSlash = "\\big/";

bool LongDivisionDividend(const std::string& argument, std::string& dividend) {
    return DivisionContent(argument, kDivisionParenthesis, dividend);
}

// The dividend of a text that is the long division's sign alone, as TeX sets it or as "\longdiv"; false for any
// other text.
bool SoleLongDivision(const std::string& text, std::string& dividend) {
    CMlLatexToken token;
    if (!SoleToken(text, token)) {
        return false;
    }
    if (token.name == "\\longdiv") {
        dividend = MlLatexArgument(token, 0);
        return true;
    }
    return token.name == "\\overline" && LongDivisionDividend(MlLatexArgument(token, 0), dividend);
}

// The dividend of a text that is the reversed long division's sign alone; false for any other text.
bool SoleReversedDivision(const std::string& text, std::string& dividend) {
    CMlLatexToken token;
    return SoleToken(text, token) && token.name == "\\underline" &&
           DivisionContent(MlLatexArgument(token, 0), kDivisionParenthesis, dividend);
}

// The quotient over (under) a long division's sign as the web's copy of a division on the baseline writes it:
// "\textstyle\hphantom{S}\mathllap{Q}" over (under) the sign S itself, the phantom making the quotient's line as
// wide as the sign so that Q, at the formula's size, ends where the dividend does. False for any other text.
bool FlushRightQuotient(std::string_view script, std::string_view sign, std::string& quotient) {
    const auto group = [](std::string_view& rest, std::string_view name, std::string_view& inside) {
        rest = MlLatexTrimView(rest);
        if (!rest.starts_with(name)) {
            return false;
        }
        rest = MlLatexTrimView(rest.substr(name.size()));
        if (rest.empty() || rest[0] != '{') {
            return false;
        }
        const size_t end = MlLatexClosingBracket(rest, 1, '{', '}');
        if (end >= rest.size()) {
            return false;
        }
        inside = rest.substr(1, end - 1);
        rest.remove_prefix(end + 1);
        return true;
    };
    static constexpr std::string_view kTextStyle = "\\textstyle";
    std::string_view rest = MlLatexTrimView(script);
    if (!rest.starts_with(kTextStyle) || rest.size() == kTextStyle.size() || rest[kTextStyle.size()] != '\\') {
        return false;
    }
    rest.remove_prefix(kTextStyle.size());
    std::string_view phantom;
    std::string_view lapped;
    if (!group(rest, "\\hphantom", phantom) || MlLatexTrimView(phantom) != MlLatexTrimView(sign) ||
        !group(rest, "\\mathllap", lapped) || !MlLatexTrimView(rest).empty()) {
        return false;
    }
    quotient = std::string(lapped);
    return true;
}

}  // namespace

bool CMlLatex::ReadLongDivision(Call& call, int32_t variant, const std::string* quotient,
                                const std::string& dividend, bool inCell, int32_t align) {
    const int32_t kind = quotient == nullptr ? variant : variant == 54 ? 55 : 14;
    auto* division = MlLatexAppend<CMlFraction>("CMlLatex::ReadLongDivision", call.Style, call.Parent, kind, -1);
    if (division == nullptr) {
        return false;
    }
    division->SetAlign(align);
    if (quotient == nullptr) {
        return ReadElements(dividend, call.Style, division->GetNumerator(), call.TextMode, true, 0);
    }
    const auto readQuotient = [&](CMlTemplate* box) {
        if (!inCell) {
            return ReadLimitText(*quotient, call, box);
        }
        // TeX sets the cells of an array in text style.
        const MathModeScope cell(*this, kInlineMode, 0);
        return ReadElements(*quotient, call.Style, box, call.TextMode, true, 0);
    };
    // The long division holds its quotient first, the reversed one its dividend.
    if (kind == 14) {
        return readQuotient(division->GetNumerator()) &&
               ReadElements(dividend, call.Style, division->GetDenominator(), call.TextMode, true, 0);
    }
    return ReadElements(dividend, call.Style, division->GetNumerator(), call.TextMode, true, 0) &&
           readQuotient(division->GetDenominator());
}

bool CMlLatex::ReadArrayOrDivision(Call& call) {
    // One column set flush right and two rows: the quotient over the long division's sign, or the reversed
    // division's sign over its quotient. A column centred on the line, by name ([c]) or as TeX and the web's
    // renderers set one without a position, is the division the window centres; on the dividend's baseline ([b],
    // [t]), the one on the baseline.
    const std::string columns = Trim(MlLatexArgument(call.Token, 0));
    if (columns != "r" && columns != "@{}r@{}") {
        return ReadArray(call);
    }
    // The one row break outside braces, found without reading the rows (a cell's "&" or a second break, also one
    // of a nested environment, make the text an array).
    const std::string_view body = MlLatexArgument(call.Token, 1);
    size_t rowBreak = std::string_view::npos;
    int32_t depth = 0;
    for (size_t at = 0; at < body.size(); ++at) {
        const char c = body[at];
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            --depth;
        } else if (c == '&' && depth == 0) {
            return ReadArray(call);
        } else if (c == '\\' && at + 1 < body.size()) {
            if (body[at + 1] == '\\' && depth == 0) {
                if (rowBreak != std::string_view::npos) {
                    return ReadArray(call);
                }
                rowBreak = at;
            }
            ++at;
        }
    }
    if (rowBreak == std::string_view::npos) {
        return ReadArray(call);
    }
    const std::string upper(body.substr(0, rowBreak));
    const std::string lower(body.substr(rowBreak + 2));
    // pdflatex and the web's renderers centre a column without a position.
    const std::string position = Trim(MlLatexOption(call.Token, 0));
    const int32_t align = position.empty() || position == "c" ? 1 : 0;
    if (std::string dividend; SoleLongDivision(lower, dividend)) {
        return ReadLongDivision(call, 13, &upper, dividend, true, align);
    }
    if (std::string dividend; SoleReversedDivision(upper, dividend)) {
        return ReadLongDivision(call, 54, &lower, dividend, true, align);
    }
    return ReadArray(call);
}

bool CMlLatex::ReversedDivisionOf(const CMlLatexToken& base, std::string& dividend) {
    if (base.kind == MlLatexGroup) {
        return SoleReversedDivision(base.name, dividend);
    }
    return base.name == "\\underline" &&
           DivisionContent(MlLatexArgument(base, 0), kDivisionParenthesis, dividend);
}

bool CMlLatex::ReadLimitText(std::string_view text, const Call& call, CMlTemplate* box) {
    const MathModeScope limit(*this, kInlineMode, SmallerLevel());
    return ReadElements(text, call.Style, box, call.TextMode, true, 0);
}

bool CMlLatex::ReadFraction(Call& call) {
    const int32_t variant = call.Token.name == "\\tfrac" ? 7 : 6;
    return ReadFractionOf(call, variant, "CMlLatex::ReadFraction");
}

bool CMlLatex::ReadOver(Call& call) {
    constexpr const char* kLocation = "CMlLatex::ReadOver";
    const std::string_view name = call.Token.name;
    if (name == "\\atop" || name == "\\over") {
        return ReadFractionOf(call, name == "\\atop" ? 52 : 6, kLocation);
    }
    // The delimited forms: \choose, \brack and \brace name their delimiters, the ...withdelims forms write
    // theirs after the name; \above and \abovewithdelims are followed by the bar's thickness, which the
    // fraction's own bar stands for.
    const bool barless = name == "\\atopwithdelims" || name == "\\choose" || name == "\\brack" || name == "\\brace";
    std::string open;
    std::string close;
    std::string after = MlLatexArgument(call.Token, 1);
    size_t pos = 0;
    if (name == "\\choose") {
        open = "(", close = ")";
    } else if (name == "\\brack") {
        open = "[", close = "]";
    } else if (name == "\\brace") {
        open = "\\{", close = "\\}";
    } else if (name != "\\above" && (!GetFenceCharacter(after, pos, open) || !GetFenceCharacter(after, pos, close))) {
        return false;
    }
    if (name == "\\above" || name == "\\abovewithdelims") {
        MlSkipBlanks(after, pos);
        std::string number;
        std::string unit;
        if (!GetSizeParameter(after, pos, number, unit)) {
            return false;
        }
    }
    CMlLatexToken parts = call.Token;
    parts.arguments = {MlLatexArgument(call.Token, 0), after.substr(pos)};
    Call inner{parts, call.Style, call.Parent, call.TextMode, call.MultiLine, call.OperatorFlag, call.TokenCount,
               call.Kern, nullptr};
    if (open.empty()) {
        return ReadFractionOf(inner, 6, kLocation);
    }
    bool drawn = false;
    CMlFence* fence = CreateFence(open, close, call.Style, call.Parent, drawn);
    if (fence == nullptr && drawn) {
        return false;
    }
    if (fence != nullptr) {
        inner.Parent = fence->GetContent();
    }
    return ReadFractionOf(inner, barless ? 52 : 6, kLocation);
}

bool CMlLatex::ReadBinom(Call& call) {
    bool drawn = false;
    CMlFence* fence = CreateFence("(", ")", call.Style, call.Parent, drawn);
    if (fence == nullptr) {
        return false;
    }
    Call inner = call;
    inner.Parent = fence->GetContent();
    return ReadFractionOf(inner, 52, "CMlLatex::ReadBinom");
}

bool CMlLatex::ReadGenfrac(Call& call) {
    // \genfrac{left}{right}{thickness}{style}{numerator}{denominator}
    const std::string open = Unbraced(Trim(MlLatexArgument(call.Token, 0)));
    const std::string close = Unbraced(Trim(MlLatexArgument(call.Token, 1)));
    const std::string thickness = Unbraced(Trim(MlLatexArgument(call.Token, 2)));
    const bool barless = !thickness.empty() && thickness.find_first_not_of("0.") != std::string::npos &&
                         thickness.find_first_of("123456789") == std::string::npos;
    CMlLatexToken parts = call.Token;
    parts.arguments = {MlLatexArgument(call.Token, 4), MlLatexArgument(call.Token, 5)};
    Call inner{parts, call.Style, call.Parent, call.TextMode, call.MultiLine, call.OperatorFlag, call.TokenCount,
               call.Kern, nullptr};
    if (!open.empty() || !close.empty()) {
        bool drawn = false;
        CMlFence* fence =
            CreateFence(open.empty() ? "." : open, close.empty() ? "." : close, call.Style, call.Parent, drawn);
        if (fence == nullptr && drawn) {
            return false;
        }
        if (fence != nullptr) {
            inner.Parent = fence->GetContent();
        }
    }
    // The style argument as amsmath reads it: 0 display, 1 text, 2 script, any other number scriptscript; empty
    // (or not a number) leaves the style in force.
    const std::string styleArgument = Unbraced(Trim(MlLatexArgument(call.Token, 3)));
    int32_t style = -1;
    if (!styleArgument.empty() && styleArgument.find_first_not_of("0123456789") == std::string::npos) {
        const size_t digit = styleArgument.find_first_not_of('0');
        style = digit == std::string::npos ? kDisplayStyle
                : styleArgument.size() - digit > 1 ? kScriptScriptStyle
                                                   : std::min<int32_t>(styleArgument[digit] - '0', kScriptScriptStyle);
    }
    return ReadFractionOf(inner, barless ? 52 : 6, "CMlLatex::ReadGenfrac", style);
}

bool CMlLatex::ReadCancel(Call& call) {
    const std::string_view name = call.Token.name;
    // The accent kinds of the three strokes, from which the element takes its stroke.
    const int32_t kind = name == "\\bcancel" ? 17 : name == "\\xcancel" ? 18 : 0;
    // "\\sout" strikes its text out with a horizontal line.
    constexpr int32_t kHorizontalStrike = 23;
    auto* through = name == "\\sout"
                        ? MlLatexAppend<CMlThrough>("CMlLatex::ReadCancel", call.Style, call.Parent, kHorizontalStrike, -1)
                        : MlLatexAppend<CMlThrough>("CMlLatex::ReadCancel", call.Style, call.Parent, -1, kind);
    return through != nullptr && ReadElements(MlLatexArgument(call.Token, 0), call.Style, through->contentBox,
                                              call.TextMode, true, 0);
}

bool CMlLatex::ReadSubstack(Call& call) {
    // The lines stacked as a one-column matrix, whose cells amsmath sets in script style.
    scriptCells_ = true;
    const bool read =
        ReadElements("\\begin{matrix}" + Unbraced(Trim(MlLatexArgument(call.Token, 0))) + "\\end{matrix}",
                     call.Style, call.Parent, call.TextMode, false, 0);
    scriptCells_ = false;  // taken by the stack's matrix, unless nothing was read
    return read;
}

bool CMlLatex::ReadFourDots(Call& call) {
    // Four dots over the base: the symbol of the combining four dots as an over-script.
    auto* element = MlLatexAppend<CMlScript>("CMlLatex::ReadFourDots", call.Style, call.Parent, 23);
    if (element == nullptr ||
        !ReadElements(MlLatexArgument(call.Token, 0), call.Style, element->GetBase(), call.TextMode, true, 0)) {
        return false;
    }
    const int32_t dots = MlLatexFindSymbolByKey("\\ddddot");
    if (dots == -1) {
        return ReadText("....", call.Style, element->GetUpper());
    }
    if (!CreateSymbol(dots, 0, call.Style, element->GetUpper())) {
        MlReportError(MlErrMemory, "CMlLatex::ReadFourDots");
        return false;
    }
    return true;
}

bool CMlLatex::ReadFractionOf(Call& call, int32_t variant, const char* location, int32_t ownStyle) {
    // The fraction stands in the style its command sets (amsmath's \dfrac and \cfrac are \displaystyle\frac,
    // \tfrac is \textstyle\frac), else in the style in force; TeX sets its parts one style smaller. A group's
    // style commands before "\over" switch the style of the numerator alone. The side \cfrac puts its numerator
    // on ("[l]", "[r]", its option) is taken with the command: the window's fraction centres its numerator.
    const std::string_view name = call.Token.name;
    const int32_t numeratorStyle = std::exchange(overNumeratorStyle_, -1);
    MathStyle style = CurrentStyle();
    if (ownStyle >= kDisplayStyle && ownStyle <= kScriptScriptStyle) {
        style = static_cast<MathStyle>(ownStyle);
    } else if (name == "\\dfrac" || name == "\\cfrac" || name == "\\dbinom") {
        style = kDisplayStyle;
    } else if (name == "\\tfrac" || name == "\\tbinom") {
        style = kTextStyle;
    }
    const MathStyle parts = FractionPartStyle(style);
    auto* fraction = MlLatexAppend<CMlFraction>(location, call.Style, call.Parent, variant, -1);
    if (fraction == nullptr) {
        return false;
    }
    {
        const MathStyleScope numerator(*this, numeratorStyle != -1 ? static_cast<MathStyle>(numeratorStyle) : parts);
        if (!ReadElements(MlLatexArgument(call.Token, 0), call.Style, fraction->GetNumerator(), call.TextMode, true,
                          0)) {
            return false;
        }
    }
    const MathStyleScope denominator(*this, parts);
    return ReadElements(MlLatexArgument(call.Token, 1), call.Style, fraction->GetDenominator(), call.TextMode, true,
                        0);
}

bool CMlLatex::ReadFBox(Call& call) {
    const std::string_view name = call.Token.name;
    if (name == "\\longdiv") {
        // The long division's sign over the dividend.
        auto* division = MlLatexAppend<CMlFraction>("CMlLatex::ReadFBox", call.Style, call.Parent, 13, -1);
        return division != nullptr && ReadElements(MlLatexArgument(call.Token, 0), call.Style,
                                                   division->GetNumerator(), call.TextMode, true, 0);
    }
    // "\\textcircled" draws a circle around its text, "\\angl" the actuarial angle over and right of it.
    constexpr int32_t kCircle = 7;
    // "\\phase" the angle of a phasor, left of it and under it.
    constexpr int32_t kActuarial = 2;
    constexpr int32_t kLeftBottom = 3;
    const int32_t frameStyle = name == "\\textcircled" ? kCircle
                               : name == "\\angl"      ? kActuarial
                               : name == "\\phase"     ? kLeftBottom
                                                        : 0;
    auto* frame = MlLatexAppend<CMlTempBox>("CMlLatex::ReadFBox", call.Style, call.Parent, frameStyle);
    if (frame == nullptr) {
        return false;
    }
    // "\\fbox" frames text; "\\boxed" frames maths.
    if (call.Token.name == "\\fbox") {
        return ReadTextBox(MlLatexArgument(call.Token, 0), call.Style, frame->contentBox, true);
    }
    return ReadElements(MlLatexArgument(call.Token, 0), call.Style, frame->contentBox, call.TextMode, true, 0);
}

bool CMlLatex::ReadRoot(Call& call) {
    const bool indexed = call.Token.options.size() == 1;
    auto* root = MlLatexAppend<CMlRoot>("CMlLatex::ReadRoot", call.Style, call.Parent, indexed ? 12 : 11);
    if (root == nullptr) {
        return false;
    }
    if (indexed) {
        // TeX sets a root's index in scriptscript style.
        const MathStyleScope index(*this, kScriptScriptStyle);
        if (!ReadElements(call.Token.options[0], call.Style, root->GetIndex(), call.TextMode, true, 0)) {
            return false;
        }
    }
    return ReadElements(MlLatexArgument(call.Token, 0), call.Style, root->GetRadicand(), call.TextMode, true, 0);
}

bool CMlLatex::ReadCube(Call& call) {
    auto* root = MlLatexAppend<CMlRoot>("CMlLatex::ReadCube", call.Style, call.Parent, 12);
    return root != nullptr && ReadText("3", call.Style, root->GetIndex()) &&
           ReadElements(MlLatexArgument(call.Token, 0), call.Style, root->GetRadicand(), call.TextMode, true, 0);
}

bool CMlLatex::ReadFourthRoot(Call& call) {
    auto* root = MlLatexAppend<CMlRoot>("ReadFourthRoot::ReadCube", call.Style, call.Parent, 12);
    return root != nullptr && ReadText("4", call.Style, root->GetIndex()) &&
           ReadElements(MlLatexArgument(call.Token, 0), call.Style, root->GetRadicand(), call.TextMode, true, 0);
}

bool CMlLatex::ReadUnderOver(Call& call) {
    const DecorationRow* row = FindRow(kDecorations, call.Token.name);
    if (row == nullptr) {
        return ReadIgnored(call);
    }
    if ((row->Code == 41 || row->Code == 42) &&
        !MlIsSupportedByTarget5(row->Code, Options.Platform, Options.TargetVersion)) {
        // A target without the wide decorations keeps the content, undecorated.
        MlReportWarning(kMlLatexIgnored, call.Token.name);
        return ReadElements(MlLatexArgument(call.Token, 0), call.Style, call.Parent, call.TextMode, false, 0);
    }
    if (std::string dividend;
        row->Name == "\\overline" && LongDivisionDividend(MlLatexArgument(call.Token, 0), dividend)) {
        return ReadLongDivision(call, 13, nullptr, dividend);
    }
    if (std::string content; row->Name == "\\underline") {
        // The reversed long division and the angle division: their signs over the bar.
        if (DivisionContent(MlLatexArgument(call.Token, 0), kDivisionParenthesis, content)) {
            return ReadLongDivision(call, 54, nullptr, content);
        }
        if (DivisionContent(MlLatexArgument(call.Token, 0), kDivisionSlash, content)) {
            return ReadLongDivision(call, 60, nullptr, content);
        }
    }
    auto* element = MlLatexAppend<CMlUnderOver>("CMlLatex::ReadUnderOver", call.Style, call.Parent, row->Template,
                                                row->Code);
    return element != nullptr &&
           ReadElements(MlLatexArgument(call.Token, 0), call.Style, element->Box, call.TextMode, true, 0);
}

bool CMlLatex::ReadUnderOverArrow(Call& call) {
    const DecorationRow* row = FindRow(kDecorationArrows, call.Token.name);
    if (row == nullptr) {
        return ReadIgnored(call);
    }
    auto* element = MlLatexAppend<CMlUnderOver>("CMlLatex::ReadUnderOverArrow", call.Style, call.Parent,
                                                row->Template, row->Code);
    return element != nullptr &&
           ReadElements(MlLatexArgument(call.Token, 0), call.Style, element->Box, call.TextMode, true, 0);
}

bool CMlLatex::ReadStackrel(Call& call) {
    constexpr const char* kLocation = "CMlLatex::ReadStackrel";
    const CMlLatexToken& token = call.Token;
    const bool stackrel = token.kind == 13;
    const std::string above = Trim(MlLatexArgument(token, 0));
    const std::string base = Unbraced(Trim(stackrel ? MlLatexArgument(token, 1) : MlLatexOption(token, 0)));
    if (const int32_t arrow = LongArrowCode(base); arrow != 0) {
        auto* element = MlLatexAppend<CMlLongArrow>(kLocation, call.Style, call.Parent, 42, arrow);
        return element != nullptr && ReadLimitText(above, call, element->overBox);
    }
    // Over the long division's sign the text is its quotient.
    if (std::string dividend; SoleLongDivision(base, dividend)) {
        return ReadLongDivision(call, 13, &above, dividend);
    }
    // Over any other base the text stands as an over script, as "\overset" sets it.
    auto* script = MlLatexAppend<CMlScript>(kLocation, call.Style, call.Parent, 23);
    return script != nullptr && ReadElements(base, call.Style, script->GetBase(), call.TextMode, true, 0) &&
           ReadLimitText(above, call, script->GetUpper());
}

bool CMlLatex::ReadUnderOverSet(Call& call) {
    constexpr const char* kLocation = "CMlLatex::ReadUnderOverSet";
    // An integral or big operator under stacked limits is the operator with its limits under and over it, and
    // takes the element after it as its body, as the same operator with \\limits does.
    {
        std::string lower;
        std::string upper;
        CMlLatexToken base;
        if (StackedLimitsOf(call.Token, lower, upper, base) && IsLimitsOperator(base)) {
            CMlLatexToken subscript;
            subscript.kind = MlLatexSubscript;
            subscript.name = "\\limits_";
            subscript.arguments.push_back(std::move(lower));
            CMlLatexToken superscript;
            superscript.kind = MlLatexSuperscript;
            superscript.name = "\\limits^";
            superscript.arguments.push_back(std::move(upper));
            const bool hasUpper = !superscript.arguments[0].empty();
            return ReadScript(base, &subscript, hasUpper ? &superscript : nullptr, call.Style, call.Parent,
                              call.TextMode, 0, call.Following);
        }
    }
    const bool over = call.Token.name == "\\overset";
    const std::string& script = MlLatexArgument(call.Token, 0);
    const std::string base = Trim(MlLatexArgument(call.Token, 1));
    if (const int32_t arrow = LongArrowCode(base); arrow != 0) {
        auto* element = MlLatexAppend<CMlLongArrow>(kLocation, call.Style, call.Parent, over ? 42 : 41, arrow);
        return element != nullptr && ReadLimitText(script, call, over ? element->overBox : element->underBox);
    }
    // Over the long division's sign the text is its quotient, under the reversed one's too: a limit, or at the
    // formula's size where it is set flush right as the web's copy writes it.
    if (std::string dividend; over ? SoleLongDivision(base, dividend) : SoleReversedDivision(base, dividend)) {
        std::string quotient;
        const bool flushRight = FlushRightQuotient(Unbraced(Trim(script)), Unbraced(base), quotient);
        return ReadLongDivision(call, over ? 13 : 54, flushRight ? &quotient : &script, dividend, flushRight);
    }
    // Three or four dots over a base are the triple and quadruple dot accents, as the web's copies write them (the
    // web's renderers lack amsmath's \dddot and \ddddot) and as the MathML reader reads such dots.
    if (const std::string dots = over ? Unbraced(Trim(script)) : std::string(); dots == "..." || dots == "....") {
        const std::string accent = (dots.size() == 3 ? "\\dddot{" : "\\ddddot{") + Unbraced(base) + "}";
        return ReadElements(accent, call.Style, call.Parent, call.TextMode, false, 0);
    }
    if (!over) {
        // Text under an arrow that has text over it (the form the export writes for the arrows without an
        // extensible command): one arrow with text under and over.
        const std::string inner = Unbraced(base);
        size_t pos = 0;
        CMlLatexToken overset;
        bool noToken = false;
        if (inner.starts_with("\\overset") && GetNextElement(inner, pos, overset, &noToken) &&
            overset.name == "\\overset" && Trim(std::string_view(inner).substr(pos)).empty()) {
            if (const int32_t arrow = LongArrowCode(Trim(MlLatexArgument(overset, 1))); arrow != 0) {
                auto* element = MlLatexAppend<CMlLongArrow>(kLocation, call.Style, call.Parent, 40, arrow);
                return element != nullptr && ReadLimitText(MlLatexArgument(overset, 0), call, element->overBox) &&
                       ReadLimitText(script, call, element->underBox);
            }
        }
    }
    auto* element = MlLatexAppend<CMlScript>(kLocation, call.Style, call.Parent, over ? 23 : 22);
    return element != nullptr && ReadElements(base, call.Style, element->GetBase(), call.TextMode, true, 0) &&
           ReadLimitText(script, call, over ? element->GetUpper() : element->GetLower());
}

bool CMlLatex::ReadLongArrow(Call& call) {
    const std::string_view name = call.Token.name;
    // The extensible arrows the long-arrow element has no kind for: the arrow with its texts over and under it.
    static constexpr struct {
        std::string_view Name;
        std::string_view Arrow;
    } kOtherArrows[] = {
        {"\\xRightarrow", "\\Longrightarrow"},         {"\\xLeftarrow", "\\Longleftarrow"},
        {"\\xLeftrightarrow", "\\Longleftrightarrow"}, {"\\xhookrightarrow", "\\hookrightarrow"},
        {"\\xhookleftarrow", "\\hookleftarrow"},       {"\\xmapsto", "\\longmapsto"},
        {"\\xtwoheadrightarrow", "\\twoheadrightarrow"}, {"\\xtwoheadleftarrow", "\\twoheadleftarrow"},
        {"\\xrightharpoonup", "\\rightharpoonup"},     {"\\xrightharpoondown", "\\rightharpoondown"},
        {"\\xleftharpoonup", "\\leftharpoonup"},       {"\\xleftharpoondown", "\\leftharpoondown"},
        {"\\xrightleftharpoons", "\\rightleftharpoons"}, {"\\xleftrightharpoons", "\\leftrightharpoons"},
        {"\\xlongequal", "="},
    };
    for (const auto& row : kOtherArrows) {
        if (row.Name != name) {
            continue;
        }
        const std::string& below = MlLatexOption(call.Token, 0);
        const std::string above = Trim(MlLatexArgument(call.Token, 0));
        const bool hasAbove = !above.empty() && above != "{}";
        const int32_t variant = below.empty() ? 23 : hasAbove ? 21 : 22;
        auto* script = MlLatexAppend<CMlScript>("CMlLatex::ReadLongArrow", call.Style, call.Parent, variant);
        return script != nullptr && ReadElements(row.Arrow, call.Style, script->GetBase(), call.TextMode, true, 0) &&
               (below.empty() || ReadLimitText(below, call, script->GetLower())) &&
               (!hasAbove || ReadLimitText(above, call, script->GetUpper()));
    }
    const int32_t arrow = name == "\\xlongleftarrow" || name == "\\xleftarrow"     ? 29
                          : name == "\\xlongrightarrow" || name == "\\xrightarrow" ? 30
                                                                                    : 31;
    const std::string& below = MlLatexOption(call.Token, 0);
    const std::string& above = MlLatexArgument(call.Token, 0);
    const int32_t variant = below.empty() ? 42 : above == "{}" ? 41 : 40;
    auto* element = MlLatexAppend<CMlLongArrow>("CMlLatex::ReadLongArrow", call.Style, call.Parent, variant, arrow);
    if (element == nullptr) {
        return false;
    }
    // TeX sets the texts over and under an extensible arrow as its limits.
    if (variant != 41 && !ReadLimitText(above, call, element->overBox)) {
        return false;
    }
    return variant == 42 || ReadLimitText(below, call, element->underBox);
}

bool CMlLatex::ReadPhantom(Call& call) {
    auto* phantom = MlLatexAppend<CMlPhantom>("CMlLatex::ReadPhantom", call.Style, call.Parent);
    return phantom != nullptr &&
           ReadElements(MlLatexArgument(call.Token, 0), call.Style, phantom, call.TextMode, false, 0);
}

bool CMlLatex::ReadLap(Call& call) {
    const std::string overlay = Trim(MlLatexArgument(call.Token, 0));
    const std::string base = Unbraced(Trim(MlLatexArgument(call.Token, 1)));
    const bool symbol = base.size() > 1 && base[0] == '\\' && MlLatexFindSymbol(base) != -1;
    const bool character = !base.empty() && MlLatexCharacterLength(base, 0) == base.size();
    const int32_t code = overlay == "{/}" ? 21 : overlay == "{--}" ? 23 : 0;
    if (code == 0 || !(symbol || character)) {
        // An overlay this reader does not know: what is lapped and what follows it both stay, side by side.
        MlReportWarning(kMlLatexIgnored, call.Token.name);
        return ReadElements(overlay, call.Style, call.Parent, call.TextMode, false, 0) &&
               ReadElements(base, call.Style, call.Parent, call.TextMode, false, 0);
    }
    auto* through = MlLatexAppend<CMlThrough>("CMlLatex::ReadLap", call.Style, call.Parent, -1, code);
    return through != nullptr && ReadElements(base, call.Style, through->contentBox, call.TextMode, true, 0);
}
