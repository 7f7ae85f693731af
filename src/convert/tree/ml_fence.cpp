#include "convert/tree/ml_fence.h"

#include <algorithm>
#include <span>
#include <vector>

#include "convert/tree/ml_asciimath_names.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_format.h"
#include "convert/tree/ml_fraction.h"
#include "convert/tree/ml_matrix.h"
#include "convert/tree/ml_row_text.h"
#include "convert/tree/ml_tmpl2_support.h"
#include "convert/tree/ml_vocab_symbols.h"

namespace {

// The reference written for a delimiter or separator that has no entity: a question mark.
const char* const kMissingEntity = "#x003F";

struct DelimiterRow {
    int32_t code;
    const char* mathml;  // literal, or null for the entity
    const char* latex;
    const char* asciiMath;
    const char* wolfram;
    const char* speech;
};

// Codes 33 and 34 write LaTeX of their own (see GetLatexDelimiter).
const DelimiterRow kDelimiters[] = {
    {3, "(", "(", "(", "(", "left parenthesis"},
    {4, ")", ")", ")", ")", "right parenthesis"},
    {5, "[", "[", "[", "[", "left bracket"},
    {6, "]", "]", "]", "]", "right bracket"},
    {7, "{", "\\{", "{", "{", "left brace"},
    {8, "}", "\\}", "}", "}", "right brace"},
    {9, nullptr, "\\langle", "langle", "\\[LeftAngleBracket]", "left anglebracket"},
    {10, nullptr, "\\rangle", "rangle", "\\[RightAngleBracket]", "right anglebracket"},
    {11, nullptr, "\\lfloor", "lfloor", "\\[LeftFloor]", "left bracket"},
    {12, nullptr, "\\rfloor", "rfloor", "\\[RightFloor]", "right bracket"},
    {13, nullptr, "\\lceil", "lceiling", "\\[LeftCeiling]", "left bracket"},
    {14, nullptr, "\\rceil", "rceiling", "\\[RightCeiling]", "right bracket"},
    {22, "|", "|", "|", "|", "vertical line"},
    {24, nullptr, "\\|", "|", "\\[DoubleVerticalBar]", "double vertical line"},
    {33, nullptr, "", "[", "\\[LeftDoubleBracket]", "left barred bracket"},
    {34, nullptr, "", "]", "\\[RightDoubleBracket]", "right barred bracket"},
    {39, nullptr, "[", "[", "[", "left bracket"},
    {40, nullptr, "]", "]", "]", "right bracket"},
    {57, "|", "\\|", "|", "", "triple vertical line"},
    {63, nullptr, "[", "[", "[", "left bracket"},
    {64, nullptr, "]", "]", "]", "right bracket"},
    {65, nullptr, "[", "[", "[", "left bracket"},
    {66, nullptr, "]", "]", "]", "right bracket"},
    {67, nullptr, "[", "[", "[", "left bracket"},
    {68, nullptr, "]", "]", "]", "right bracket"},
};

// Whether the kind has corners that \\left and \\right stretch: amssymb's, in the kinds that have it but MediaWiki.
bool HasStretchedCorners(const MlLatexOptions& options) { return MlLatexHasAms(options) && options.Flavour != 2; }

const DelimiterRow* FindDelimiter(int32_t code) {
    for (const DelimiterRow& row : kDelimiters) {
        if (row.code == code) {
            return &row;
        }
    }
    return nullptr;
}

// One notation's text of a delimiter; empty for a code the table does not hold.
std::string DelimiterText(int32_t code, const char* DelimiterRow::*notation) {
    const DelimiterRow* row = FindDelimiter(code);
    return row != nullptr ? row->*notation : "";
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Delimiter texts

std::string CMlFence::GetMathMLDelimiter(int32_t code, int32_t entityMode) {
    const DelimiterRow* row = FindDelimiter(code);
    if (row != nullptr && row->mathml != nullptr) {
        return row->mathml;
    }
    std::string name = MlGetEntityNameById2(code, entityMode);
    if (name == "?") {
        name = kMissingEntity;
    }
    return "&" + name + ";";
}

bool CMlFence::IsMathMLDelimiterMissing(int32_t code, int32_t entityMode) {
    const DelimiterRow* row = FindDelimiter(code);
    return (row == nullptr || row->mathml == nullptr) && MlGetEntityNameById2(code, entityMode) == "?";
}

std::string CMlFence::GetLatexDelimiter(int32_t code, const MlLatexOptions& options) {
    if (code == 33) {
        return options.Flavour == 2 ? "[\\!\\left[" : "[\\kern-0.15em\\left[";
    }
    if (code == 34) {
        return options.Flavour == 2 ? "]\\!\\right]" : "]\\kern-0.15em\\right]";
    }
    // The corners are amssymb's delimiters; without it, and in MediaWiki (KaTeX has the corners but stretches
    // none of them), the brackets (see WriteLatex).
    static constexpr const char* kCorners[] = {"\\ulcorner", "\\urcorner", "\\llcorner", "\\lrcorner"};
    if (code >= 63 && code <= 66 && HasStretchedCorners(options)) {
        return kCorners[code - 63];
    }
    // The other signs TeX stretches after \left and \right: the slashes and the vertical arrows.
    switch (code) {
    case 21: return "/";
    case 26: return "\\uparrow";
    case 27: return "\\downarrow";
    case 28: return "\\updownarrow";
    case 36: return "\\backslash";
    default: return DelimiterText(code, &DelimiterRow::latex);
    }
}

std::string CMlFence::GetAsciiMathDelimiter(int32_t code) { return DelimiterText(code, &DelimiterRow::asciiMath); }

std::string CMlFence::GetWolframAlphaDelimiter(int32_t code) { return DelimiterText(code, &DelimiterRow::wolfram); }

std::string CMlFence::GetMathSpeechDelimiter(int32_t code) { return DelimiterText(code, &DelimiterRow::speech); }

// ---------------------------------------------------------------------------------------------------------------
// Fixed heights

namespace {

// TeX's four sizes of a delimiter, the height each draws in times the text's size.
constexpr struct {
    std::string_view Word;
    double Factor;
} kTexSizes[] = {{"\\big", 1.2}, {"\\Big", 1.8}, {"\\bigg", 2.4}, {"\\Bigg", 3.0}};

constexpr int32_t kMostLevels = kMlFenceMostLevel;

}  // namespace

int32_t MlFenceLevelOfFactor(double factor) {
    if (!(factor > 1.0)) {
        return 0;
    }
    const double level = (factor - 1.0) * 4.0;
    return level >= kMostLevels ? kMostLevels : static_cast<int32_t>(level + 0.5);
}

int32_t MlFenceLevelOfTexSize(std::string_view word) {
    // The longer words first: "\\bigg" begins with "\\big".
    for (size_t i = std::size(kTexSizes); i-- > 0;) {
        const auto& size = kTexSizes[i];
        if (word.starts_with(size.Word)) {
            const std::string_view rest = word.substr(size.Word.size());
            if (rest.empty() || rest == "l" || rest == "r" || rest == "m") {
                return MlFenceLevelOfFactor(size.Factor);
            }
        }
    }
    return -1;
}

double MlFenceFactorOfLevel(int32_t level) { return 1.0 + 0.25 * level; }

const char* CMlFence::TexSizeWord() const {
    return mode_ == kFixedHeightMode ? MlFenceTexSizeOfLevel(level_) : nullptr;
}

const char* MlFenceTexSizeOfLevel(int32_t height) {
    if (height <= 0) {
        return nullptr;
    }
    // The size whose height is nearest to the fence's: the levels halfway between two sizes' heights (1.2 and 1.8
    // times the size are levels 0.8 and 3.2) divide them, a level halfway going to the larger size.
    const double level = height;
    for (size_t i = 0; i + 1 < std::size(kTexSizes); ++i) {
        const double between = (kTexSizes[i].Factor + kTexSizes[i + 1].Factor - 2.0) * 2.0;
        if (level < between - 1e-9) {
            return kTexSizes[i].Word.data();
        }
    }
    return kTexSizes[std::size(kTexSizes) - 1].Word.data();
}

bool MlIsOpeningFenceCode(int32_t code) {
    switch (code) {
    case 3: case 5: case 7: case 9: case 11: case 13: case 33: case 39: case 63: case 65: case 67:
        return true;
    default:
        return false;
    }
}

namespace {

// A fence of a fixed height with one delimiter and nothing inside: a sized delimiter alone (one of a class of its
// own, a relation "\\bigm|", pairs with nothing).
CMlFence* LoneSizedFence(CMlBase* element) {
    if (element == nullptr || element->Kind != MlKindFence) {
        return nullptr;
    }
    auto* fence = static_cast<CMlFence*>(element);
    return fence->GetMode() == CMlFence::kFixedHeightMode && fence->GetLevel() > 0 && fence->GetFenceKind() != 0 &&
                   fence->GetContent()->GetChildCount() == 0 && fence->SpacingClass < 0
               ? fence
               : nullptr;
}

bool IsBarCode(int32_t code) { return code == 22 || code == 24 || code == 57; }

}  // namespace

void MlPairSizedFences(CMlTemplate& row, uint32_t from) {
    struct Pair {
        uint32_t Open;
        uint32_t Close;
    };
    std::vector<Pair> pairs;
    std::vector<uint32_t> waiting;
    std::vector<uint32_t> relations;  // bars that are relations unless paired
    const auto count = static_cast<uint32_t>(row.GetChildCount());
    for (uint32_t i = from; i < count; ++i) {
        CMlFence* fence = LoneSizedFence(row.GetChild(i));
        if (fence == nullptr) {
            continue;
        }
        if (fence->RelationUnlessPaired) {
            relations.push_back(i);
        }
        if (fence->GetFenceKind() == 1) {
            waiting.push_back(i);
            continue;
        }
        if (!waiting.empty()) {
            CMlFence* open = LoneSizedFence(row.GetChild(waiting.back()));
            if (open->GetLevel() == fence->GetLevel()) {
                pairs.push_back({waiting.back(), i});
                waiting.pop_back();
                continue;
            }
        }
        if (IsBarCode(fence->GetCloseCode())) {
            waiting.push_back(i);
        }
    }
    // A sized bar between two operands that the row does not pair is the relation its reader took it for.
    for (const uint32_t i : relations) {
        const auto paired = [i](const Pair& pair) { return pair.Open == i || pair.Close == i; };
        if (std::none_of(pairs.begin(), pairs.end(), paired)) {
            static_cast<CMlFence*>(row.GetChild(i))->SpacingClass = 4;
        }
    }
    if (pairs.empty()) {
        return;
    }
    // Pairs nest or follow one another: each takes the children between its two delimiters, the inner ones first
    // joined, so the outer ones take them whole.
    std::vector<CMlBase*> children;
    children.reserve(count);
    for (uint32_t k = 0; k < count; ++k) {
        children.push_back(row.GetChild(k));
    }
    std::vector<CMlBase*> dropped;
    std::vector<CMlTemplate*> holder(children.size(), &row);  // where each child ends up
    std::sort(pairs.begin(), pairs.end(),
              [](const Pair& a, const Pair& b) { return a.Close - a.Open < b.Close - b.Open; });
    std::vector<bool> taken(children.size(), false);
    for (const Pair& pair : pairs) {
        auto* open = static_cast<CMlFence*>(children[pair.Open]);
        auto* close = static_cast<CMlFence*>(children[pair.Close]);
        const int32_t openCode = open->GetFenceKind() == 1 ? open->GetOpenCode() : open->GetCloseCode();
        open->SetDelimiters(0, openCode, close->GetCloseCode());
        for (uint32_t k = pair.Open + 1; k < pair.Close; ++k) {
            if (!taken[k]) {
                taken[k] = true;
                holder[k] = open->GetContent();
            }
        }
        taken[pair.Close] = true;
        holder[pair.Close] = nullptr;
        dropped.push_back(close);
    }
    row.RemoveAllChildren();
    for (size_t k = 0; k < children.size(); ++k) {
        if (holder[k] != nullptr) {
            holder[k]->AddChild(children[k]);
        }
    }
    for (CMlBase* element : dropped) {
        delete element;
    }
    // Parentheses sized to a binomial they hold alone (MathJax writes TeX's "\\binom" so) are the binomial's own,
    // which grow with it as TeX's do.
    for (const Pair& pair : pairs) {
        auto* fence = static_cast<CMlFence*>(children[pair.Open]);
        const CMlBox* content = fence->GetContent();
        const auto* parts = content->GetChildCount() == 1 ? dynamic_cast<const CMlFraction*>(content->GetChild(0))
                                                          : nullptr;
        if (parts != nullptr && parts->GetVariant() == 52) {
            fence->SetAlignment(3, 0);
            fence->EditStyle().SizeAsked = 0;
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// CMlFence

CMlFence::CMlFence(int32_t fenceKind, int32_t openCode, int32_t closeCode)
    : fenceKind_(fenceKind), openCode_(openCode), closeCode_(closeCode) {
    Kind = MlKindFence;
    content_ = new CMlBox();
    AddChild(content_);
}

void CMlFence::SetOpenAttribute(const CMlAttribute& style) {
    openStyleSet_ = true;
    openStyle_ = style;
}

void CMlFence::SetCloseAttribute(const CMlAttribute& style) {
    closeStyleSet_ = true;
    closeStyle_ = style;
}

bool CMlFence::IsSizedRelation() const {
    if (SpacingClass != 4 || mode_ != kFixedHeightMode || level_ <= 0 || fenceKind_ != 2) {
        return false;
    }
    // Nothing inside: no element, or only empty rows (a slot's row as the QXF text holds it).
    const CMlTemplate* row = content_;
    while (row->GetChildCount() == 1 && row->GetChild(0)->Kind == MlKindBox) {
        row = row->GetChild(0)->AsTemplate();
    }
    return row->GetChildCount() == 0;
}

std::string CMlFence::GenerateQxf(const MlConvertOptions& options) {
    std::string text;
    AppendQxf(text, options);
    return text;
}

void CMlFence::AppendQxf(std::string& out, const MlConvertOptions& options) {
    if (fenceKind_ < 0 || fenceKind_ > 2) {
        return;
    }
    const std::string own = GenerateQxfAttribute(options, 1, true);
    const std::string openAttr =
        openStyleSet_ ? GenerateQxfAttributeFromStyle(options, openStyle_, 0, true) : own;
    const std::string closeAttr =
        closeStyleSet_ ? GenerateQxfAttributeFromStyle(options, closeStyle_, 0, true) : own;
    out += "\\T" + WithQxfSpacingClass(GenerateQxfAttributeForMac(options), SpacingClass) + "(" +
           MlFormatInt(fenceKind_) + "," + MlFormatInt(mode_);
    if (level_ != 0) {
        out += "," + MlFormatInt(level_);
    }
    out += "){";
    content_->AppendQxf(out, options);
    if (HasOpen()) {
        out += "\\V" + openAttr + "(" + MlFormatInt(openCode_) + ")";
    }
    if (HasClose()) {
        out += "\\V" + closeAttr + "(" + MlFormatInt(closeCode_) + ")";
    }
    out += '}';
}

bool CMlFence::GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                              uint8_t, const MlMathMLOptions& options) {
    const std::string open = HasOpen() ? GetMathMLDelimiter(openCode_, options.Entity) : std::string();
    const std::string close = HasClose() ? GetMathMLDelimiter(closeCode_, options.Entity) : std::string();
    if (open == "&;" || close == "&;") {
        MlReportError(MlErrIllegalQxf, "CMlFence::GenerateMathML");
        return false;
    }
    // A delimiter without an entity is written as a question mark, never as the reference "&?;", and the
    // fence is reported as not converted.
    if ((HasOpen() && IsMathMLDelimiterMissing(openCode_, options.Entity)) ||
        (HasClose() && IsMathMLDelimiterMissing(closeCode_, options.Entity))) {
        MlReportWarning(kNotConverted, "fence");
    }
    // A row of its own between two stretched fence operators, which every MathML reader draws (MathML Core
    // has no "mfenced"); a side without a delimiter has no operator.
    const CMlXMLElement target = GenerateMathMLStyle(contentMarkup, document, parent, 1);
    if (IsSizedRelation()) {
        // TeX's relation of a size ("\\bigm|"): the sized operator between its operands, no fence, with the
        // relation's spaces on either side (which KaTeX and MathJax set as their own "\\bigm|").
        CMlXMLElement mo = document.CreateElement("mo");
        target.AppendChild(mo);
        mo.SetAttribute("fence", "false");
        mo.SetAttribute("stretchy", "true");
        const std::string size = MlFormatG6(MlFenceFactorOfLevel(level_)) + "em";
        mo.SetAttribute("minsize", size);
        mo.SetAttribute("maxsize", size);
        const MlOperatorSpaces spaces = MlOperatorSpacesOfClass(*this, 4);
        if (spaces.Left != nullptr) {
            mo.SetAttribute("lspace", spaces.Left);
            mo.SetAttribute("rspace", spaces.Right);
        }
        mo.AppendChild(document.CreateTextNode(close));
        return true;
    }
    CMlXMLElement row = document.CreateElement("mrow");
    target.AppendChild(row);
    const double height = TexSizeWord() != nullptr ? MlFenceFactorOfLevel(level_) : 0.0;
    if (!open.empty()) {
        AppendFenceOperator(open, "prefix", document, row, height);
    }
    if (!CMlTemplate::GenerateMathML(document, row, 0, 1, options)) {
        return false;
    }
    if (!close.empty()) {
        AppendFenceOperator(close, "postfix", document, row, height);
    }
    return true;
}

void CMlFence::AppendFenceOperator(const std::string& text, const char* form, CMlXMLDocument& document,
                                   const CMlXMLElement& row, double height) {
    CMlXMLElement mo = document.CreateElement("mo");
    row.AppendChild(mo);
    mo.SetAttribute("fence", "true");
    mo.SetAttribute("form", form);
    mo.SetAttribute("stretchy", "true");
    if (height > 0.0) {
        // A fixed height: the operator stretches to exactly that size, whatever the row holds.
        const std::string size = MlFormatG6(height) + "em";
        mo.SetAttribute("minsize", size);
        mo.SetAttribute("maxsize", size);
    }
    mo.AppendChild(document.CreateTextNode(text));
}

void CMlFence::WriteLatex(std::string& out, const MlLatexOptions& options) {
    const std::string open = HasOpen() ? GetLatexDelimiter(openCode_, options) : std::string(".");
    const std::string close = HasClose() ? GetLatexDelimiter(closeCode_, options) : std::string(".");
    const size_t start = out.size();
    const auto corner = [](int32_t code, bool side) { return side && code >= 63 && code <= 66; };
    if (!HasStretchedCorners(options) && (corner(openCode_, HasOpen()) || corner(closeCode_, HasClose()))) {
        // A kind without amssymb's corners has none that grows: brackets stand for them, which the warning says.
        out += MlLatexNearestForm("a corner", "a bracket",
                                  options.Flavour == 2 ? std::string() : GetLatexPackageNotice(MlLatexPackageAms),
                                  options);
    }
    if (open.empty() || close.empty()) {
        // A delimiter TeX has no stretched form of: the content between the empty delimiters, and the warning.
        out += MlLatexNearestForm("fence", "without its delimiters", "", options);
        const size_t at = out.size();
        out += "\\left";
        out += open.empty() ? "." : open;
        WriteLatexGroup(out, content_, '{', '}', options);
        out += "\\right";
        out += close.empty() ? "." : close;
        ApplyLatexAttributeAt(out, at, options);
        return;
    }
    // A fence of a fixed height is TeX's sized delimiter nearest to it on each side, the content between them as
    // it stands ("\\bigl( x \\bigr)"): no "\\left" and "\\right", which would grow with the content.
    if (const char* size = TexSizeWord(); size != nullptr && open.find("\\left") == std::string::npos &&
                                          close.find("\\right") == std::string::npos) {
        if (HasOpen()) {
            out += size;
            out += 'l';
            out += open;
        }
        if (content_->GetChildCount() != 0 && !IsSizedRelation()) {
            WriteLatexGroup(out, content_, '{', '}', options);
        }
        if (HasClose()) {
            out += size;
            out += IsSizedRelation() ? 'm' : 'r';
            out += close;
        }
        ApplyLatexAttributeAt(out, start, options);
        return;
    }
    // The fence's content alone, through rows that write nothing of their own; null for more than one element.
    const auto soleContent = [this, &options]() {
        const CMlBase* only = content_;
        while (only != nullptr && only->Kind == MlKindBox && only->LatexAttributeAddsNothing(options)) {
            const CMlTemplate* box = only->AsTemplate();
            only = box->GetChildCount() == 1 ? box->GetChild(0) : nullptr;
        }
        return only;
    };
    // An opening brace before a matrix of cases alone is amsmath's "cases", which TeX sets as the window does.
    if (MlLatexHasAms(options) && fenceKind_ == 1 && openCode_ == 7) {
        const CMlBase* only = soleContent();
        auto* matrix = dynamic_cast<CMlMatrix*>(const_cast<CMlBase*>(only));
        if (matrix != nullptr && matrix->IsCasesLayout()) {
            matrix->WriteCasesLatex(out, options);
            ApplyLatexAttributeAt(out, start, options);
            return;
        }
    }
    // Parentheses around two parts without a line between them alone are amsmath's binomial.
    if (MlLatexHasAms(options) && (options.Flavour == 0 || options.Flavour == 1) && fenceKind_ == 0 &&
        openCode_ == 3 && closeCode_ == 4) {
        const CMlBase* only = soleContent();
        auto* parts = dynamic_cast<CMlFraction*>(const_cast<CMlBase*>(only));
        if (parts != nullptr && parts->GetVariant() == 52 && parts->GetDenominator() != nullptr &&
            parts->LatexAttributeAddsNothing(options)) {
            out += "\\binom";
            WriteLatexGroup(out, parts->GetNumerator(), '{', '}', options);
            WriteLatexGroup(out, parts->GetDenominator(), '{', '}', options);
            ApplyLatexAttributeAt(out, start, options);
            return;
        }
    }
    out += "\\left";
    out += open;
    WriteLatexGroup(out, content_, '{', '}', options);
    out += "\\right";
    out += close;
    ApplyLatexAttributeAt(out, start, options);
}

std::string CMlFence::GenerateLatex(const MlLatexOptions& options) {
    std::string text;
    WriteLatex(text, options);
    return text;
}

std::string CMlFence::GenerateAsciiMath(const MlAsciiMathOptions& options) {
    std::string text;
    AppendAsciiMath(text, options);
    return text;
}

void CMlFence::AppendAsciiMath(std::string& out, const MlAsciiMathOptions& options) {
    // Arrows are no brackets in AsciiMath: they stand before and after the content as signs, all in the invisible
    // group, which the editor's reader takes back as the fence of those arrows.
    const uint32_t openArrow = HasOpen() ? MlAsciiMathArrowFenceCharacter(openCode_) : 0;
    const uint32_t closeArrow = HasClose() ? MlAsciiMathArrowFenceCharacter(closeCode_) : 0;
    if ((openArrow != 0 || closeArrow != 0) && (openArrow != 0 || !HasOpen()) && (closeArrow != 0 || !HasClose())) {
        std::string text = "{:";
        if (openArrow != 0) {
            text += MlAsciiMathCharacterText(openArrow);
        }
        const size_t at = text.size();
        content_->AppendAsciiMath(text, options);
        MlJoinAsciiMathAt(text, at);
        if (closeArrow != 0) {
            MlAppendAsciiMath(text, MlAsciiMathCharacterText(closeArrow));
        }
        MlAppendAsciiMath(text, MlAsciiMathInvisibleClose(std::string_view(text).substr(2)));
        MlAppendAsciiMath(out, text);
        return;
    }
    if (TexSizeWord() != nullptr) {
        // AsciiMath has no sizes of a delimiter: the fence's own, which grows with what it holds.
        MlAsciiMathNearestForm("fence of a fixed height", "as one that fits its content");
    }
    std::string open = HasOpen() ? AsciiMathDelimiter(openCode_) : std::string("{:");
    std::string close = HasClose() ? AsciiMathDelimiter(closeCode_) : std::string(":}");
    if (open.empty() || close.empty()) {
        // A delimiter without an AsciiMath form: the content in AsciiMath's invisible group, and the warning.
        MlAsciiMathNearestForm("fence", "without its delimiters");
        open = "{:";
        close = ":}";
    }
    // AsciiMath groups from an opening bracket to a closing one, of any kinds. A bar alone beside a bracket is its
    // bracket form; signs that are no brackets (floors, ceilings, double bars) stand in AsciiMath's invisible
    // group, which a closing bracket on the other side closes itself (and an opening one opens itself).
    const auto bracket = [](const std::string& text, bool opening) {
        static constexpr std::string_view kOpening[] = {"(", "[", "{", "{:", "|:", "(:", "<<", "langle"};
        static constexpr std::string_view kClosing[] = {")", "]", "}", ":}", ":|", ":)", ">>", "rangle"};
        for (const std::string_view b : opening ? std::span(kOpening) : std::span(kClosing)) {
            if (text == b) return true;
        }
        return false;
    };
    if (open == "|" && close != "|" && bracket(close, false)) {
        open = "|:";
    } else if (close == "|" && open != "|" && bracket(open, true)) {
        close = ":|";
    }
    const bool bars = open == "|" && close == "|";
    const bool opens = bars || bracket(open, true);
    const bool closes = bars || bracket(close, false);
    std::string text = opens ? open : "{:" + open;
    const size_t at = text.size();
    content_->AppendAsciiMath(text, options);
    MlJoinAsciiMathAt(text, at);
    // An invisible opening side is no table's: rows inside it stay the list they are.
    if (open == "{:" && MlAsciiMathReadsAsRows(std::string_view(text).substr(at))) {
        text += "{::}";
    }
    MlAppendAsciiMath(text, close);
    if (!closes) {
        MlAppendAsciiMath(text, ":}");
    }
    MlAppendAsciiMath(out, text);
}

std::string CMlFence::AsciiMathDelimiter(int32_t code) {
    // The double and triple bars and the barred brackets are their characters: AsciiMath has no word for them.
    switch (code) {
        case 24: return MlAsciiMathCharacterText(0x2016);
        case 33: return MlAsciiMathCharacterText(0x27E6);
        case 34: return MlAsciiMathCharacterText(0x27E7);
        case 57: return MlAsciiMathCharacterText(0x2980);
        default: return GetAsciiMathDelimiter(code);
    }
}

std::string CMlFence::GenerateWolframAlpha(const MlAsciiMathOptions& options) {
    static const struct {
        int32_t open, close;
        const char* function;
    } kFunctions[] = {
        {11, 12, "Floor["}, {13, 14, "Ceiling["}, {9, 10, "AngleBracket["}, {24, 24, "DoubleBracketingBar["}};
    for (const auto& f : kFunctions) {
        if (openCode_ == f.open && closeCode_ == f.close) {
            return f.function + content_->GenerateWolframAlpha(options) + "]";
        }
    }
    const std::string open = HasOpen() ? GetWolframAlphaDelimiter(openCode_) : std::string(" ");
    const std::string close = HasClose() ? GetWolframAlphaDelimiter(closeCode_) : std::string(" ");
    if (open.empty() || close.empty()) {
        MlReportWarning(kNotConverted, "fence");
        return std::string();
    }
    return open + content_->GenerateWolframAlpha(options) + close;
}

std::string CMlFence::GenerateMathSpeech(const MlMathSpeechOptions& options) {
    std::string text;
    WriteMathSpeech(text, options);
    return text;
}

void CMlFence::WriteMathSpeech(std::string& out, const MlMathSpeechOptions& options) {
    // A present delimiter without a word stops the fence; an absent one says nothing.
    auto speak = [&](bool present, int32_t code, int32_t mode, std::string& part) {
        if (!present) {
            return true;
        }
        const std::string word = GetMathSpeechDelimiter(code);
        if (word.empty()) {
            MlReportWarning(kNotConverted, "fence");
            return false;
        }
        part = JoinSpeechWords(word, options, mode);
        return true;
    };
    if (TexSizeWord() != nullptr) {
        // Speech names the delimiters, not their size.
        MlAsciiMathNearestForm("fence of a fixed height", "as one that fits its content");
    }
    std::string openPart;
    std::string closePart;
    if (!speak(HasOpen(), openCode_, 2, openPart) || !speak(HasClose(), closeCode_, 1, closePart)) {
        return;
    }
    AppendSpeechWords(out, "open", options, 2);
    out += openPart;
    content_->WriteMathSpeech(out, options);
    out += closePart;
    AppendSpeechEnd(out, "close", options);
}

// ---------------------------------------------------------------------------------------------------------------
// CMlMid

CMlMid::CMlMid(int32_t middleCode) : middleCode_(middleCode) {
    left_ = new CMlBox();
    AddChild(left_);
    right_ = new CMlBox();
    AddChild(right_);
}

std::string CMlMid::GenerateQxf(const MlConvertOptions& options) {
    return "\\T" + GenerateQxfAttributeForMac(options) + "(5){" + left_->GenerateQxf(options) +
           right_->GenerateQxf(options) + "\\V" + GenerateQxfAttribute(options, 1, true) + "(" +
           MlFormatInt(middleCode_) + ")}";
}

bool CMlMid::GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup, uint8_t,
                            const MlMathMLOptions& options) {
    std::string name = MlGetEntityNameById2(middleCode_, options.Entity);
    if (name == "?") {
        // Written as a question mark so that the document stays well-formed; the separator is lost.
        name = kMissingEntity;
        MlReportWarning(kNotConverted, "mid");
    }
    // One row: the left part, the bar stretched between the parts as the window draws it, the right part.
    const CMlXMLElement target = GenerateMathMLStyle(contentMarkup, document, parent, 1);
    CMlXMLElement row = document.CreateElement("mrow");
    target.AppendChild(row);
    if (!left_->GenerateMathML(document, row, 0, 1, options)) {
        return false;
    }
    CMlFence::AppendFenceOperator("&" + name + ";", "infix", document, row);
    return right_->GenerateMathML(document, row, 0, 1, options);
}

std::string CMlMid::GenerateLatex(const MlLatexOptions& options) {
    const char* middle = middleCode_ == 22 ? "\\vert" : middleCode_ == 24 ? "\\Vert" : "";
    return GenerateLatexAttribute(WrapBracket(left_->GenerateLatex(options), 1) + middle +
                                      WrapBracket(right_->GenerateLatex(options), 1),
                                  options);
}

std::string CMlMid::GenerateAsciiMath(const MlAsciiMathOptions& options) {
    std::string text = left_->GenerateAsciiMath(options);
    MlAppendAsciiMath(text, middleCode_ == 22 ? "|" : middleCode_ == 24 ? MlAsciiMathCharacterText(0x2016) : "");
    MlAppendAsciiMath(text, right_->GenerateAsciiMath(options));
    return text;
}

std::string CMlMid::GenerateWolframAlpha(const MlAsciiMathOptions&) {
    MlReportWarning(kNotConverted, "mid");
    return std::string();
}

std::string CMlMid::GenerateMathSpeech(const MlMathSpeechOptions&) {
    MlReportWarning(kNotConverted, "mid");
    return std::string();
}
