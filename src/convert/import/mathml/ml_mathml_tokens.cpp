// The MathML reader's style attributes, token elements, string literals and rows: the text of presentation
// MathML becomes characters, symbols, Unicode characters, spaces and the integral and large-operator signs, and
// the brackets of a row become fences.
#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "convert/import/mathml/ml_mathml.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_fence.h"
#include "convert/tree/ml_integral.h"
#include "convert/tree/ml_largeop.h"
#include "convert/tree/ml_row_space.h"
#include "convert/tree/ml_row_text.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "convert/tree/ml_vocab_words.h"
#include "foundation/function_names.h"
#include "platform/codepage.h"

namespace {

constexpr const char* kReadTextNode = "CMlMathML::ReadTextNode";
constexpr const char* kMathMLCreateCharacter = "CMlMathML::CreateCharacter";
constexpr const char* kMathMLCreateSymbol = "CMlMathML::CreateSymbol";
constexpr const char* kReadMRow = "CMlMathML::ReadMRow";

// The text with each run of white space that holds a tab, carriage return or line feed made one space; runs of
// spaces alone stay as they are.
std::string BlanksAsSpaces(std::string text) {
    if (text.find_first_of("\t\r\n") == std::string::npos) {
        return text;
    }
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const size_t end = std::min(text.find_first_not_of(" \t\r\n", pos), text.size());
        if (end == pos) {
            out += text[pos++];
            continue;
        }
        const std::string_view run = std::string_view(text).substr(pos, end - pos);
        out.append(run.find_first_of("\t\r\n") == std::string_view::npos ? run : std::string_view(" "));
        pos = end;
    }
    return out;
}

// The invisible separator, which KaTeX writes after a space character to make it negative.
constexpr uint32_t kInvisibleSeparator = 0x2063;

constexpr uint32_t kHairSpace = 0x200A;
// The window's thick space ("\\;").
constexpr int32_t kThickSpaceKind = 5;

// The width of a space character of mathematics in eighteenths of an em (0 for any other character).
double SpaceEighteenths(uint32_t code) {
    switch (code) {
    case 0x200A: return 1.0;  // hair space
    case 0x2009: return 3.0;  // thin space
    case 0x2005:              // four-per-em space
    case 0x205F: return 4.0;  // medium mathematical space
    default: return 0.0;
    }
}

// Whether the token holds an element (of the name, when one is given).
bool HoldsElement(const CMlXMLNode& node, std::string_view name = {}) {
    const CMlXMLNodeList children = node.GetChildNodes();
    for (uint32_t i = 0; i < children.GetLength(); ++i) {
        const CMlXMLNode child = children.Item(i);
        if (child.GetNodeType() == CMlXMLNode::kElementNode && (name.empty() || child.IsNamed(name))) {
            return true;
        }
    }
    return false;
}

// The spacing class of an operator by the spaces it asks for on either side, as KaTeX writes TeX's classes: none
// (the operator's default, a thick space) a relation, a medium space a binary sign, none before and a thin space
// after a punctuation sign, no space at all an ordinary sign (\mathord, \mathopen, \mathclose). The thick space
// itself on either side (as the MathML copy writes a sign made a relation) is a relation too.
int32_t ClassOfOperatorSpaces(const CMlXMLNode& node) {
    const std::string left = node.GetAttribute("lspace");
    const std::string right = node.GetAttribute("rspace");
    const auto none = [](const std::string& space) { return space == "0em" || space == "0" || space == "0pt"; };
    const auto thick = [](const std::string& space) { return space == "0.2778em" || space == "0.278em"; };
    if ((left.empty() && right.empty()) || (thick(left) && thick(right))) {
        return 4;
    }
    if (left == "0.22em" && right == "0.22em") {
        return 3;
    }
    if (none(left) && right == "0.17em") {
        return 7;
    }
    return none(left) && none(right) ? 0 : -1;
}

// TeX's classes of an opening and a closing delimiter.
constexpr int32_t kOpeningClass = 5;
constexpr int32_t kClosingClass = 6;

// The spacing class of TeX's corners (opening the upper and lower left ones, closing the right ones), or -1.
int8_t ClassOfCorner(uint32_t code) {
    constexpr int8_t kOpening = 5;
    constexpr int8_t kClosing = 6;
    switch (code) {
    case 0x231C:
    case 0x231E: return kOpening;
    case 0x231D:
    case 0x231F: return kClosing;
    default: return -1;
    }
}

bool IsAsciiLetter(uint32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(uint32_t c) { return c >= '0' && c <= '9'; }

// The style index of function names.
constexpr int32_t kFunctionStyleId = 1;

// The one character of a text, blanks aside, when it may stand for more than itself: a Greek capital (UTF-8 0xCE
// 0x91 to 0xA9) or the divides or parallel sign (0xE2 0x88 0xA3 or 0xA5); 0 for any other text. Read from the
// bytes: most texts of operators and letters are turned away at their first.
uint32_t SoleCharacterOf(std::string_view text) {
    const auto byte = [&text](size_t at) { return static_cast<unsigned char>(text[at]); };
    size_t pos = 0;
    while (pos < text.size() && byte(pos) <= 32) {
        ++pos;
    }
    uint32_t code = 0;
    if (pos + 1 < text.size() && byte(pos) == 0xCE && byte(pos + 1) >= 0x91 && byte(pos + 1) <= 0xA9) {
        code = 0x0391 + (byte(pos + 1) - 0x91);
        pos += 2;
    } else if (pos + 2 < text.size() && byte(pos) == 0xE2 && byte(pos + 1) == 0x88 &&
               (byte(pos + 2) == 0xA3 || byte(pos + 2) == 0xA5)) {
        code = 0x2200 + (byte(pos + 2) - 0x80);
        pos += 3;
    } else {
        return 0;
    }
    while (pos < text.size() && byte(pos) <= 32) {
        ++pos;
    }
    return pos == text.size() ? code : 0;
}

// The bar a vertical-line token stands for where it is no relation: KaTeX writes TeX's "|" and "\\|" as the
// divides and parallel signs U+2223 and U+2225, in an identifier where they are ordinary signs and in an operator
// with a size or as a delimiter where they are TeX's sized bars ("\\Big|", "\\bigm|", "\\bigl\\|"); MathJax names
// the ordinary class of "\\|" in its texclass. Those are the bars "|" and U+2016, as the LaTeX paste of the same
// TeX gives them. Null for any other token: a plain operator of those signs is the relation ("\\mid",
// "\\parallel").
const char* OrdinaryBarOf(const CMlXMLNode& node, uint32_t code) {
    if (code != 0x2223 && code != 0x2225) {
        return nullptr;
    }
    if (!node.IsNamed("mi")) {
        if (!node.IsNamed("mo") || !node.HasAttributes()) {
            return nullptr;
        }
        const std::string texClass = node.GetAttribute("data-mjx-texclass");
        const bool sized = node.HasAttribute("minsize") || node.HasAttribute("maxsize") ||
                           node.HasAttribute("fence") || node.GetAttribute("stretchy") == "true" ||
                           texClass == "ORD" || texClass == "OPEN" || texClass == "CLOSE";
        if (!sized) {
            return nullptr;
        }
    }
    return code == 0x2223 ? "|" : "\xE2\x80\x96";
}

// The height level of an operator of a size of its own (TeX's "\\big" family as KaTeX and MathJax write it:
// minsize="1.2em"), in times the text's size given in em or as a plain number; 0 for any other operator.
int32_t SizedFenceLevel(const CMlXMLNode* node) {
    if (node == nullptr || !node->IsNamed("mo") || !node->HasAttributes() || !node->HasAttribute("minsize")) {
        return 0;
    }
    const std::string size = node->GetAttribute("minsize");
    const char* begin = size.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(value)) {
        return 0;
    }
    std::string_view unit(end);
    while (!unit.empty() && static_cast<unsigned char>(unit.back()) <= 32) {
        unit.remove_suffix(1);
    }
    if (!unit.empty() && unit != "em") {
        return 0;
    }
    // MathJax's four sizes, smaller than TeX's above the first, are the same four words.
    static constexpr struct {
        double Size;
        double TexSize;
    } kMathJaxSizes[] = {{1.623, 1.8}, {2.047, 2.4}, {2.470, 3.0}};
    for (const auto& size : kMathJaxSizes) {
        if (std::fabs(value - size.Size) < 0.0015) {
            return MlFenceLevelOfFactor(size.TexSize);
        }
    }
    return MlFenceLevelOfFactor(value);
}

// Whether an element has an element sibling on the given side.
bool HasElementSibling(const CMlXMLNode& node, bool after) {
    for (CMlXMLNode sibling = after ? node.GetNextSibling() : node.GetPreviousSibling(); !sibling.IsNull();
         sibling = after ? sibling.GetNextSibling() : sibling.GetPreviousSibling()) {
        if (sibling.GetNodeType() == CMlXMLNode::kElementNode) {
            return true;
        }
    }
    return false;
}

// The class of a sized bar that TeX sets as a relation ("\\bigm|"): the relation's spaces asked for on either
// side (the MathML copy's), MathJax's row of the relation class around the operator alone, or, where KaTeX writes
// it as it writes "\\Big|" (no fence, between two operands, which every MathML renderer spaces as a relation), a
// relation unless the row pairs it with another bar.
void ReadSizedRelation(const CMlXMLNode& node, CMlFence& fence) {
    if (node.HasAttribute("lspace") && node.HasAttribute("rspace")) {
        if (ClassOfOperatorSpaces(node) == 4) {
            fence.SpacingClass = 4;
        }
        return;
    }
    const CMlXMLNode parent = node.GetParentNode();
    if (!parent.IsNull() && parent.GetNodeType() == CMlXMLNode::kElementNode && parent.IsNamed("mrow") &&
        parent.GetAttribute("data-mjx-texclass") == "REL") {
        if (!HasElementSibling(node, false) && !HasElementSibling(node, true)) {
            fence.SpacingClass = 4;
        }
        return;
    }
    if (node.GetAttribute("fence") == "false" && !node.HasAttribute("form") &&
        node.GetAttribute("data-mjx-texclass").empty() && HasElementSibling(node, false) &&
        HasElementSibling(node, true)) {
        fence.RelationUnlessPaired = true;
    }
}

// The Greek capitals Alpha to Omega.
bool IsGreekCapital(uint32_t code) { return code >= 0x0391 && code <= 0x03A9 && code != 0x03A2; }

// The text children of an element, joined.
std::string TextOfChildren(const CMlXMLNode& node) {
    std::string text;
    const CMlXMLNodeList children = node.GetChildNodes();
    for (uint32_t i = 0; i < children.GetLength(); ++i) {
        const CMlXMLNode child = children.Item(i);
        if (child.GetNodeType() == CMlXMLNode::kTextNode) {
            text += child.GetNodeValueUtf8();
        }
    }
    return text;
}

// Alphabet style indices of the letters some variants ask for.
constexpr int32_t kDoubleStruck = 33;
constexpr int32_t kScript = 34;
constexpr int32_t kFraktur = 35;

constexpr int32_t kSansSerif = 36;
constexpr int32_t kTypewriter = 37;

// The alphabet style a "mathvariant" names (its bold and italic forms too: the flags come from the same value),
// or -1.
int32_t AlphabetOfVariant(const std::string& variant) {
    static constexpr struct {
        const char* Variant;
        int32_t Index;
    } kVariants[] = {
        {"double-struck", kDoubleStruck},   {"script", kScript},
        {"bold-script", kScript},           {"fraktur", kFraktur},
        {"bold-fraktur", kFraktur},         {"sans-serif", kSansSerif},
        {"bold-sans-serif", kSansSerif},    {"sans-serif-italic", kSansSerif},
        {"sans-serif-bold-italic", kSansSerif}, {"monospace", kTypewriter},
    };
    for (const auto& row : kVariants) {
        if (variant == row.Variant) {
            return row.Index;
        }
    }
    return -1;
}

// A text that starts with a letter or a digit takes the alphabet style its "mathvariant" names. Targets without
// the alphabet styles know only the double-struck, script and fraktur capitals.
void ApplyLetterVariant(CMlAttribute& style, char first, const std::string& variant, bool alphabets) {
    if (variant.empty()) {
        return;
    }
    const bool capital = first >= 'A' && first <= 'Z';
    if (!capital && !(alphabets && (IsAsciiLetter(static_cast<unsigned char>(first)) ||
                                    IsAsciiDigit(static_cast<unsigned char>(first))))) {
        return;
    }
    const int32_t index = AlphabetOfVariant(variant);
    if (index != -1 && (alphabets || (index <= kFraktur && variant.find('-') == std::string::npos))) {
        style.StyleIndex = index;
        style.Set = 1;
    }
}

// The capitals of the mathematical alphanumeric symbols that the equation holds as styled letters: the letter
// and its alphabet style index, or 0.
char StyledCapital(uint32_t code, int32_t& index) {
    static constexpr struct {
        uint32_t First;
        int32_t Index;
    } kRanges[] = {{0x1D538, kDoubleStruck}, {0x1D49C, kScript}, {0x1D504, kFraktur}};
    for (const auto& range : kRanges) {
        if (code >= range.First && code < range.First + 26) {
            index = range.Index;
            return static_cast<char>('A' + (code - range.First));
        }
    }
    return 0;
}

// The capital a letterlike symbol stands for, with its alphabet style index; 0 when none.
char LetterlikeCapital(uint16_t code, int32_t platform, int32_t version, int32_t& index) {
    if (code == 0) {
        return 0;
    }
    char letter = MlGetDoubleStruckLetter(code, platform, version);
    if (letter != 0) {
        index = kDoubleStruck;
    } else if ((letter = MlGetScriptLetter(code, platform, version)) != 0) {
        index = kScript;
    } else if ((letter = MlGetFrakturLetter(code, platform, version)) != 0) {
        index = kFraktur;
    }
    return letter;
}


// Large-operator signs that are binary operators too: intersection, union, square cup, multiset union and the
// circled dot, plus and times.
bool HasBinaryMeaning(uint32_t code) {
    switch (code) {
    case 0x2229:
    case 0x222A:
    case 0x2294:
    case 0x228E:
    case 0x2299:
    case 0x2295:
    case 0x2297: return true;
    default: return false;
    }
}

// The operator signs of the code page (times, plus-minus, division, not and degree): in mathematics each is the
// symbol table's sign, with its gaps, whether written as a character, a character reference or an entity.
int32_t SignOfCodePage(uint32_t code) {
    switch (code) {
    case 0x00D7:
    case 0x00B1:
    case 0x00F7:
    case 0x00AC:
    case 0x00B0: return MlFindSymbolByUnicode(code);
    default: return -1;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Style attributes

uint32_t CMlMathML::GetColorValue(const std::string& value) {
    if (!value.empty() && value[0] == '#') {
        uint64_t rgb = 0;
        for (size_t i = 1; i < value.size(); ++i) {
            const char c = value[i];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) {
                break;
            }
            rgb = std::min<uint64_t>(rgb * 16 + static_cast<uint64_t>(digit), 0xFFFFFFFFu);
        }
        return static_cast<uint32_t>(std::min<uint64_t>(rgb, 0xFFFFFF));
    }
    static constexpr struct {
        uint32_t Value;
        const char* Name;
    } kNames[] = {
        {0x00FFFF, "aqua"},   {0x000000, "black"},  {0x0000FF, "blue"},   {0xFF00FF, "fuchsia"},
        {0x808080, "gray"},   {0x008000, "green"},  {0x00FF00, "lime"},   {0x800000, "maroon"},
        {0x000080, "navy"},   {0x808000, "olive"},  {0x800080, "purple"}, {0xFF0000, "red"},
        {0xC0C0C0, "silver"}, {0x008080, "teal"},   {0xFFFFFF, "white"},  {0xFFFF00, "yellow"},
    };
    for (const auto& row : kNames) {
        if (value == row.Name) {
            return row.Value;
        }
    }
    return 0;
}

namespace {

// Points of one unit of a length MathML names in absolute terms; 0 for any other unit.
double PointsPerUnit(std::string_view unit) {
    static constexpr struct {
        std::string_view Name;
        double Points;
    } kUnits[] = {{"pt", 1.0}, {"px", 0.75}, {"pc", 12.0}, {"in", 72.0}, {"cm", 72.0 / 2.54}, {"mm", 72.0 / 25.4}};
    for (const auto& row : kUnits) {
        if (unit == row.Name) {
            return row.Points;
        }
    }
    return 0.0;
}

// A size record's value in points (a percentage is of `base`); 0 when its unit is unknown.
double RecordPoints(double value, std::string_view unit, double base) {
    if (unit == "%") {
        return base * value / 100.0;
    }
    if (unit == "q") {
        return value * 72.0 / 25.4 / 4.0;
    }
    if (unit == "inch") {
        return value * 72.0;
    }
    return PointsPerUnit(unit.empty() ? std::string_view("pt") : unit) * value;
}

// The ratio of one named size step.
constexpr double kSizeStep = 1.2;

bool IsScriptParent(const std::string& name) {
    return name == "msub" || name == "msup" || name == "msubsup" || name == "munder" || name == "mover" ||
           name == "munderover" || name == "mmultiscripts" || name == "mroot";
}

}  // namespace

double CMlMathML::UnitPoints(std::string_view unit) { return PointsPerUnit(unit); }

double CMlMathML::BaseSizeInPoints() const {
    double value = 0.0;
    std::string unit;
    CMlPreference::SizeRecord record;
    if (Preference == nullptr || !Preference->GetSizeRecord(0, record) || !Preference->GetFontSize(0, value, unit)) {
        return 12.0;
    }
    const double points = RecordPoints(value, unit, 12.0);
    return points > 0.0 && std::isfinite(points) ? points : 12.0;
}

int32_t CMlMathML::ScriptLevelOf(const CMlXMLNode& node) {
    int32_t level = 0;
    CMlXMLNode child = node;
    for (uint32_t steps = 0; steps <= kMaxElementDepth && !child.IsNull(); ++steps) {
        const CMlXMLNode parent = child.GetParentNode();
        if (parent.IsNull() || parent.GetNodeType() != CMlXMLNode::kElementNode) {
            break;
        }
        const std::string name = parent.GetNodeName();
        if (name == "math") {
            break;
        }
        if (IsScriptParent(name)) {
            // Every element child after the first (the base, or the radicand of a root) is a script.
            for (CMlXMLNode before = child.GetPreviousSibling(); !before.IsNull();
                 before = before.GetPreviousSibling()) {
                if (before.GetNodeType() == CMlXMLNode::kElementNode) {
                    ++level;
                    break;
                }
            }
        }
        child = parent;
    }
    return level;
}

double CMlMathML::SizeThatApplies(const CMlAttribute& style, const CMlXMLNode* node) const {
    const double base = BaseSizeInPoints();
    const double own = style.Size > 0.0 ? RecordPoints(style.Size, style.Unit.str(), base) : 0.0;
    const int32_t level = node != nullptr ? ScriptLevelOf(*node) : 0;
    // A record that holds the base size inherits it: inside a script the script's own size applies.
    if (level > 0 && (own <= 0.0 || own == base)) {
        double value = 0.0;
        std::string unit;
        const int32_t id = level == 1 ? 1 : 2;
        CMlPreference::SizeRecord record;
        if (Preference != nullptr && Preference->GetSizeRecord(id, record) && Preference->GetFontSize(id, value, unit)) {
            const double points = RecordPoints(value, unit, base);
            if (points > 0.0 && std::isfinite(points)) {
                return points;
            }
        }
    }
    return own > 0.0 && std::isfinite(own) ? own : base;
}

void CMlMathML::GetSizeValue(const std::string& value, CMlAttribute& style, const CMlXMLNode* node) {
    size_t end = 0;
    while (end < value.size() && (IsAsciiDigit(static_cast<unsigned char>(value[end])) || value[end] == '.')) {
        ++end;
    }
    std::string_view unit(value);
    unit = unit.substr(end);
    while (!unit.empty() && (unit.front() == ' ' || unit.front() == '\t')) {
        unit.remove_prefix(1);
    }
    while (!unit.empty() && (unit.back() == ' ' || unit.back() == '\t')) {
        unit.remove_suffix(1);
    }
    // The number stops at its second point; it is read in the C locale whatever the user's.
    std::string_view digits(value.data(), end);
    const size_t point = digits.find('.');
    if (point != std::string_view::npos) {
        digits = digits.substr(0, digits.find('.', point + 1));
    }
    double number = 0.0;
    bool read = false;
    if (!digits.empty() && digits != ".") {
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        read = result.ec == std::errc() || result.ec == std::errc::result_out_of_range;
        if (result.ec == std::errc::result_out_of_range) {
            number = DBL_MAX;
        }
    }
    double points = -1.0;
    if (end == 0 && (unit == "small" || unit == "normal" || unit == "big")) {
        const double current = SizeThatApplies(style, node);
        points = unit == "small" ? current / kSizeStep : unit == "big" ? current * kSizeStep : current;
    } else if (read && (unit == "em" || unit == "ex" || unit == "%" || unit.empty())) {
        // Of the size that applies where the element stands; an ex is taken as half an em, and a bare number
        // is a multiple of that size, as MathML 3 reads it.
        const double current = SizeThatApplies(style, node);
        points = current * number * (unit == "ex" ? 0.5 : unit == "%" ? 0.01 : 1.0);
    } else if (read && PointsPerUnit(unit) > 0.0) {
        points = number * PointsPerUnit(unit);
    }
    if (!(points > 0.0)) {
        // No size this reader can set (an unknown unit or keyword, no number, nothing at all): the size stays.
        MlReportWarning("The Tag is not supported. Ignored.", value);
        return;
    }
    style.Size = std::isfinite(points) ? points : DBL_MAX;
    style.Unit = "pt";
    // Asked inside a script, any size stays. Outside every script the base size is the size of the place (the
    // program's own MathML says it around the whole formula), and the scripts within take the sizes of theirs.
    style.SizeAsked =
        style.Size != BaseSizeInPoints() || (node != nullptr && ScriptLevelOf(*node) > 0) ? NewSizeAsk() : 0;
}

void CMlMathML::GetStyleAttributes(const CMlXMLNode& node, CMlAttribute& style) {
    if (!node.HasAttributes()) {
        return;  // most elements say nothing of their style
    }
    const std::string variant = node.GetAttribute("mathvariant");
    if (variant == "bold-italic" || variant == "sans-serif-bold-italic") {
        style.StyleFlags = 6;
    } else if (variant == "bold" || variant == "bold-fraktur" || variant == "bold-script" ||
               variant == "bold-sans-serif") {
        style.StyleFlags = 2;
    } else if (variant == "italic" || variant == "sans-serif-italic") {
        style.StyleFlags = 4;
    } else if (variant == "normal") {
        style.StyleFlags = 0;
    }
    auto color = [&](const char* name) {
        const std::string value = node.GetAttribute(name);
        if (!value.empty()) {
            style.Color = GetColorValue(value);
            style.ColorId = Preference->GetColorIndex(style.Color, true, Options.Platform);
        }
    };
    auto size = [&](const char* name) {
        const std::string value = node.GetAttribute(name);
        if (!value.empty()) {
            GetSizeValue(value, style, &node);
        }
    };
    size("mathsize");
    color("mathcolor");
    size("fontsize");
    const std::string weight = node.GetAttribute("fontweight");
    const std::string fontStyle = node.GetAttribute("fontstyle");
    if (!weight.empty() || !fontStyle.empty()) {
        if (weight == "bold" && fontStyle == "italic") {
            style.StyleFlags = 6;
        } else if (weight == "bold") {
            style.StyleFlags = 2;
        } else if (fontStyle == "italic") {
            style.StyleFlags = 4;
        } else if (variant == "normal" && fontStyle == "normal") {
            style.StyleFlags = 0;
        }
    }
    color("color");
    const std::string family = node.GetAttribute("fontfamily");
    if (!family.empty()) {
        style.FontName = family;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Token elements

bool CMlMathML::ReadTokenElement(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target,
                                 const CMlXMLNode* next, bool* consumed) {
    CMlAttribute own = style;
    GetStyleAttributes(node, own);
    if (NamesAppliedFunction(node, next) && (own.StyleFlags == -1 || own.StyleFlags == 0) &&
        (own.StyleIndex == -1 || own.StyleIndex == kFunctionStyleId)) {
        // A word the document applies as a function ("Re" before U+2061) is one upright name in the function
        // style, apart from the letter after it.
        own.StyleIndex = kFunctionStyleId;
        own.StyleFlags = -1;
        own.Set = 1;
    }
    if (const int32_t level = SizedFenceLevel(&node); level > 0) {
        // A delimiter of a size of its own that opens or closes nothing ("\\Big|", "\\big(" alone) is a fence of
        // that height with nothing inside; the row joins an opening and a closing one around what stands between.
        Delimiter delimiter;
        if (DelimiterOf(node, delimiter) && IsDrawnDelimiter(delimiter)) {
            const int32_t code = GetFenceCode(delimiter.Text, delimiter.Code);
            const std::string texClass = node.GetAttribute("data-mjx-texclass");
            const bool opening =
                texClass == "OPEN" || (texClass != "CLOSE" && node.GetAttribute("form") != "postfix" &&
                                       MlIsOpeningFenceCode(code));
            // It keeps the size it is set in, in a script too, as the LaTeX paste of the same TeX does.
            CMlAttribute fenceStyle = style;
            fenceStyle.SizeAsked = NewSizeAsk();
            CMlFence* fence = CreateFence(opening ? delimiter.Text : std::string(),
                                          opening ? std::string() : delimiter.Text, delimiter.Code, delimiter.Code,
                                          fenceStyle, target);
            if (fence == nullptr) {
                return false;
            }
            fence->SetFixedHeight(level);
            if (!opening) {
                ReadSizedRelation(node, *fence);
            }
            return true;
        }
    }
    bool found = false;
    const OperatorForm outerForm = operatorForm_;
    const bool outerSize = sizeInScript_;
    operatorForm_ = node.IsNamed("mo") ? FormOfOperator(node) : OperatorForm::kAnyForm;
    sizeInScript_ = own.Size > 0.0 && (node.HasAttribute("mathsize") || node.HasAttribute("fontsize")) &&
                    ScriptLevelOf(node) > 0;
    // Plain tokens in rows inside the token (KaTeX's "mo" around the letters of "mod", or around the "mo" of a
    // relation) are that text of this token, as other programs write it.
    std::string joined;
    const auto before = static_cast<uint32_t>(target->GetChildCount());
    // Most tokens hold their text alone: only one that holds an element is looked at further.
    const bool holdsElement = HoldsElement(node);
    const bool joinedText = holdsElement && JoinedTokenText(node, joined, 0);
    const std::string variant = node.HasAttributes() ? node.GetAttribute("mathvariant") : std::string();
    // The token's text takes the token (an element inside its text is read with none); a token without text
    // leaves it to nothing after it.
    tokenNode_ = holdsElement ? nullptr : &node;
    const bool read = joinedText ? ReadTokenString(std::move(joined), own, target, next, consumed, variant)
                                 : ReadTokenText(node, own, target, next, consumed, variant, found);
    tokenNode_ = nullptr;
    if (read && holdsElement && !joinedText && node.IsNamed("mo") && HoldsElement(node, "mtext")) {
        // An operator around a text (KaTeX's "mo" around an "mtext", as \mathrel{\text{or}} gives it) makes it one
        // sign of the class its spaces say, as TeX's class command does. Tokens in it are read as its text.
        MlKeepRowClass(*target, before, ClassOfOperatorSpaces(node));
    } else if (read && !holdsElement && node.IsNamed("mo") && node.HasAttribute("lspace") &&
               node.HasAttribute("rspace") && static_cast<uint32_t>(target->GetChildCount()) == before + 1) {
        // An operator that asks for the spaces of a class on either side is a sign of that class: no space an
        // ordinary character (TeX's 1{,}5, as the LaTeX and MathML copies write it), a relation's, a binary
        // sign's or punctuation's spaces a sign TeX's class command made one (\mathrel{\triangleleft}). A sign
        // of that class by what it is keeps none of its own.
        MlKeepRowClass(*target, before, ClassOfOperatorSpaces(node));
    }
    operatorForm_ = outerForm;
    sizeInScript_ = outerSize;
    return read;
}

bool CMlMathML::NamesAppliedFunction(const CMlXMLNode& node, const CMlXMLNode* next) {
    if (!node.IsNamed("mi")) {
        return false;
    }
    // The text trimmed of the blanks TrimText drops, in place: a one-letter identifier is told at once.
    const std::string text = TextOfChildren(node);
    const size_t first = text.find_first_not_of(" \r\n");
    const std::string_view name =
        first == std::string::npos ? std::string_view()
                                   : std::string_view(text).substr(first, text.find_last_not_of(" \r\n") - first + 1);
    if (name.size() < 2 || !std::all_of(name.begin(), name.end(),
                                        [](char c) { return IsAsciiLetter(static_cast<unsigned char>(c)); })) {
        return false;
    }
    // An operator word ("lcm", "rank") is a function wherever it stands, in the function style of its own.
    if (function_names::FindOperatorWord(name) != nullptr) {
        return true;
    }
    if (next == nullptr) {
        return false;
    }
    // A known name in small letters is a function wherever it stands; it needs no style of its own. One in
    // capitals ("Im", "Pr", "Re") is one before any element, as the program's own MathML writes it.
    const bool capital = name[0] >= 'A' && name[0] <= 'Z';
    if (MlIsKnownFunctionName(name)) {
        return capital;
    }
    return next->IsNamed("mo") && TrimText(TextOfChildren(*next)) == "\xE2\x81\xA1";  // U+2061
}

CMlMathML::OperatorForm CMlMathML::FormOfOperator(const CMlXMLNode& node) {
    const std::string largeOp = node.HasAttributes() ? node.GetAttribute("largeop") : std::string();
    return largeOp == "true" ? OperatorForm::kLargeOp : largeOp == "false" ? OperatorForm::kNotLarge
                                                                          : OperatorForm::kOperator;
}

bool CMlMathML::IsSignHere(uint32_t code) const {
    const int32_t platform = Options.Platform;
    const int32_t version = Options.TargetVersion;
    MlIntegralRecord integral{};
    if (MlGetIntegralRecordByUnicode(code, platform, version, integral)) {
        return true;
    }
    MlBigOperatorRecord record{};
    if (!MlGetBigOperatorRecordByUnicode(code, platform, version, record)) {
        return false;
    }
    switch (operatorForm_) {
    case OperatorForm::kAnyForm:
    case OperatorForm::kLargeOp: return true;
    case OperatorForm::kNotLarge: return false;
    case OperatorForm::kOperator: return !HasBinaryMeaning(code);
    }
    return false;
}

const char* CMlMathML::ReadingOfSoleCharacter(const CMlXMLNode& token, uint32_t code, CMlAttribute& style) {
    if (const char* bar = OrdinaryBarOf(token, code); bar != nullptr) {
        return bar;
    }
    // MathML draws a one-letter identifier italic, a Greek capital too (TeX's "\\varGamma"); the window's
    // capitals are upright unless their style says otherwise.
    if (IsGreekCapital(code) && style.StyleFlags == -1 && token.IsNamed("mi")) {
        style.StyleFlags = 4;
        style.Set = 1;
    }
    return nullptr;
}

bool CMlMathML::ReadTokenText(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target,
                              const CMlXMLNode* next, bool* consumed, const std::string& mathVariant, bool& found) {
    const CMlXMLNodeList children = node.GetChildNodes();
    const uint32_t length = children.GetLength();
    for (uint32_t i = 0; i < length; ++i) {
        const CMlXMLNode child = children.Item(i);
        // The next element goes into one sign at most.
        const CMlXMLNode* offered = consumed != nullptr && *consumed ? nullptr : next;
        const int32_t type = child.GetNodeType();
        if (type == CMlXMLNode::kTextNode) {
            found = true;
            if (!ReadTextNode(child, style, target, offered, consumed, mathVariant)) {
                return false;
            }
        } else if (type == CMlXMLNode::kEntityReferenceNode) {
            found = true;
            if (!ReadEntityReference(child, style, target, offered, consumed, mathVariant)) {
                return false;
            }
        } else if (type == CMlXMLNode::kElementNode) {
            // A token that holds elements (KaTeX's "mi" around an "mover", its "mo" around a text) holds a row of
            // them: each is read as it stands, mathematics again inside a text.
            found = true;
            const bool outerText = readingText_;
            const OperatorForm outerForm = operatorForm_;
            readingText_ = false;
            operatorForm_ = OperatorForm::kAnyForm;
            const bool read = ReadNode(child, style, target, nullptr, nullptr, 0);
            readingText_ = outerText;
            operatorForm_ = outerForm;
            if (!read) {
                return false;
            }
        }
    }
    return true;
}

bool CMlMathML::ReadEntityReference(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target,
                                    const CMlXMLNode* next, bool* consumed, const std::string& mathVariant) {
    const std::string name = node.GetQualifiedName();
    // In text an entity is the text the DTD gives it, a character of the words ("don&rsquo;t"), never a sign.
    if (bool replaced = false; readingText_) {
        if (!ReadTokenText(node, style, target, next, consumed, mathVariant, replaced)) {
            return false;
        }
        if (replaced) {
            return true;
        }
    }
    const CMlXMLNode* token = std::exchange(tokenNode_, nullptr);
    const int32_t id = MlFindSymbolByEntityName(name);
    if (id != -1) {
        if (token != nullptr && token->GetFirstChild().GetNextSibling().IsNull()) {
            // The entity alone in its token: the character it names may stand for more.
            CMlAttribute own = style;
            if (const char* bar = ReadingOfSoleCharacter(*token, MlGetSymbolUnicode(id), own); bar != nullptr) {
                return ReadTokenString(bar, own, target, next, consumed, mathVariant);
            }
            return CreateSymbol(id, own, target, name);
        }
        return CreateSymbol(id, style, target, name);
    }
    // An entity the symbol table lacks reads as the text the DTD gives it.
    bool replaced = false;
    return ReadTokenText(node, style, target, next, consumed, mathVariant, replaced) &&
           (replaced || CreateSymbol(-1, style, target, name));
}

bool CMlMathML::ReadTextNode(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target,
                             const CMlXMLNode* next, bool* consumed, const std::string& mathVariant) {
    return ReadTokenString(node.GetNodeValueUtf8(), style, target, next, consumed, mathVariant);
}

bool CMlMathML::JoinedTokenText(const CMlXMLNode& node, std::string& text, int32_t depth) {
    const CMlXMLNodeList children = node.GetChildNodes();
    bool element = false;
    for (uint32_t i = 0; i < children.GetLength(); ++i) {
        const CMlXMLNode child = children.Item(i);
        const int32_t type = child.GetNodeType();
        if (type == CMlXMLNode::kTextNode) {
            text += child.GetNodeValueUtf8();
            continue;
        }
        if (type != CMlXMLNode::kElementNode) {
            return false;  // an entity or anything else: the token is read as it stands
        }
        const std::string name = child.GetNodeName();
        const std::string variant = child.GetAttribute("mathvariant");
        // Only tokens and rows of no style of their own: what a style or another element says would be lost.
        if ((name != "mi" && name != "mn" && name != "mo" && name != "mrow") ||
            (!variant.empty() && variant != "normal") || child.HasAttribute("mathcolor") ||
            child.HasAttribute("mathsize") || child.HasAttribute("color") || child.HasAttribute("fontsize") ||
            depth >= 8 || !JoinedTokenText(child, text, depth + 1)) {
            return false;
        }
        element = true;
    }
    return depth > 0 || element;
}

bool CMlMathML::ReadTokenString(std::string value, const CMlAttribute& style, CMlTemplate* target,
                                const CMlXMLNode* next, bool* consumed, const std::string& mathVariant) {
    // White space in a token is a blank as MathML has it: a tab or a line end between characters is one blank of
    // the text, never a control character of it.
    const CMlXMLNode* token = std::exchange(tokenNode_, nullptr);
    const std::string text = BlanksAsSpaces(std::move(value));
    const bool wide = std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) > 126; });
    const int32_t platform = Options.Platform;
    const int32_t version = Options.TargetVersion;
    // Text keeps its characters as text, unless it holds an integral or large-operator sign, which stands for
    // its template wherever it is written.
    auto sign = [&] {
        for (size_t pos = 0; pos < text.size();) {
            const uint32_t code = NextUtf8(text, pos);
            if (code > 126 && IsSignHere(code)) {
                return true;
            }
        }
        return false;
    };
    if (readingText_ && !sign()) {
        // A text of nothing but the spaces of mathematics (KaTeX writes its thin and thick spaces so) is those
        // spaces of the equation, not characters of a word.
        // A space character followed by the invisible separator is that space taken back (KaTeX's "\\!"): the
        // negative space nearest to its width.
        std::vector<int32_t> spaces;
        for (size_t pos = 0; pos < text.size();) {
            const uint32_t code = NextUtf8(text, pos);
            int32_t kind = -1;
            size_t after = pos;
            const double eighteenths = SpaceEighteenths(code);
            if (code == kHairSpace && besideSpacedOperator_) {
                // A hair space beside an operator's medium space, which the window does not keep: together TeX's
                // thick space, as "\\bmod" has it.
                spaces.push_back(kThickSpaceKind);
                continue;
            }
            if (eighteenths > 0.0 && after < text.size() && NextUtf8(text, after) == kInvisibleSeparator) {
                const double size = SizeThatApplies(style, nullptr);
                kind = CMlSpace::FindNearestSpace(-eighteenths / 18.0 * size, size, platform, version);
                if (kind != -1) {
                    spaces.push_back(kind);
                    pos = after;
                    continue;
                }
            }
            if (code >= 0x2000 && code <= 0x200B && MlGetSpaceCode(code, platform, version, kind)) {
                spaces.push_back(kind);
            } else if (code < 0x2061 || code > 0x2064) {  // the invisible operators stand beside them
                spaces.clear();
                break;
            }
        }
        if (!spaces.empty()) {
            return std::all_of(spaces.begin(), spaces.end(), [&](int32_t kind) {
                return Append<CMlSpace>(kReadTextNode, nullptr, target, kind) != nullptr;
            });
        }
        return AppendText(text, style, target, kMathMLCreateCharacter);
    }
    if (!wide) {
        const std::string trimmed = TrimText(text);
        if (trimmed.empty()) {
            return true;
        }
        CMlAttribute own = style;
        ApplyLetterVariant(own, trimmed[0], mathVariant, HasAlphabetStyles());
        return CreateCharacter(trimmed, 0, own, target);
    }
    if (token != nullptr) {
        // The one character of a token may stand for more than itself.
        if (const uint32_t sole = SoleCharacterOf(text);
            sole != 0 && token->GetFirstChild().GetNextSibling().IsNull()) {
            CMlAttribute own = style;
            if (const char* bar = ReadingOfSoleCharacter(*token, sole, own); bar != nullptr) {
                return ReadTokenString(bar, own, target, next, consumed, mathVariant);
            }
            if (own.StyleFlags != style.StyleFlags) {
                return ReadTokenString(text, own, target, next, consumed, mathVariant);
            }
        }
    }

    // Of several integral or large-operator signs only the last takes the next element into its body.
    size_t lastSign = std::string::npos;
    for (size_t pos = 0; pos < text.size();) {
        const size_t at = pos;
        const uint32_t code = NextUtf8(text, pos);
        if (code > 32 && IsSignHere(code)) {
            lastSign = at;
        }
    }

    for (size_t pos = 0; pos < text.size();) {
        const size_t at = pos;
        const uint32_t original = NextUtf8(text, pos);
        if (original <= 32) {
            continue;
        }
        const std::string utf8 = text.substr(at, pos - at);
        if (original <= 126) {
            CMlAttribute own = style;
            ApplyLetterVariant(own, utf8[0], mathVariant, HasAlphabetStyles());
            if (!CreateCharacter(utf8, 0, own, target)) {
                return false;
            }
            continue;
        }
        // A sign no single character holds: its character and the combining mark after it.
        if (size_t after = pos; after < text.size()) {
            const uint32_t mark = NextUtf8(text, after);
            if (const int32_t id = MlFindSymbolByUnicodeAndMark(original, mark); id != -1) {
                pos = after;
                if (!CreateSymbol(id, style, target, CodeDetail(original))) {
                    return false;
                }
                continue;
            }
        }
        // The slash through the character before it ("<mi>R&#x338;</mi>") has no look of its own but the colour:
        // the token's style and size are the character's.
        if (MlIsNegatingMark(original) && at > 0) {
            CMlAttribute own;
            if (style.Color != 0) {
                own.Color = style.Color;
                own.ColorId = style.ColorId;
                own.Set = 1;
            }
            if (Append<CMlUnicode>(kMathMLCreateCharacter, &own, target, original, 0) == nullptr) {
                return false;
            }
            continue;
        }
        // A corner in an operator opens or closes as TeX's corner does; its plain style is the upright one.
        if (const int8_t corner = ClassOfCorner(original); corner != -1 && operatorForm_ != OperatorForm::kAnyForm) {
            CMlAttribute own = style;
            LeaveToDefault(own, DefaultStyles[0]);
            auto* unicode = Append<CMlUnicode>(kMathMLCreateCharacter, &own, target, original, 0);
            if (unicode == nullptr) {
                return false;
            }
            unicode->SpacingClass = corner;
            continue;
        }
        int32_t alphabet = -1;
        if (const char capital = StyledCapital(original, alphabet); capital != 0) {
            CMlAttribute own = style;
            own.StyleIndex = alphabet;
            if (!CreateCharacter(std::string(1, capital), 0, own, target)) {
                return false;
            }
            continue;
        }

        // Every character stays itself; one the fonts cannot draw is drawn by a fallback face. An operator's
        // character is a sign of mathematics unless the operator asks for the plain face ("normal"), which is the
        // text face's character, as a spacing modifier letter (the small tilde, the circumflex) always is.
        const uint32_t code = original;
        const bool mathSign = operatorForm_ != OperatorForm::kAnyForm && style.StyleFlags != 0 &&
                              (code < 0x02B0 || code > 0x02FF);
        const uint16_t code16 = code <= 0xFFFF ? static_cast<uint16_t>(code) : 0;
        const CMlXMLNode* body = at == lastSign ? next : nullptr;
        CMlBox* bodyBox = nullptr;
        MlIntegralRecord integral{};
        MlBigOperatorRecord bigOperator{};
        if (MlGetIntegralRecordByUnicode(code, platform, version, integral)) {
            auto* sign = Append<CMlIntegral>(kReadTextNode, &style, target, 30, static_cast<uint8_t>(integral.fixedSign),
                                             integral.kind, integral.count);
            if (sign == nullptr) {
                return false;
            }
            bodyBox = sign->GetIntegrand();
        } else if (IsSignHere(code) && MlGetBigOperatorRecordByUnicode(code, platform, version, bigOperator)) {
            auto* sign = Append<CMlSum>(kReadTextNode, &style, target, 35, bigOperator.symbolId);
            if (sign == nullptr) {
                return false;
            }
            bodyBox = sign->GetOperand();
        } else if (const int32_t id = readingText_ ? -1 : SignOfCodePage(code); id != -1) {
            if (!CreateSymbol(id, style, target, CodeDetail(code))) {
                return false;
            }
        } else if (const int32_t sign = mathSign && Cp1252ByteOf(code) >= 0 ? MlFindSymbolByUnicode(code) : -1;
                   sign != -1) {
            // An operator's character of the code page is a sign: the symbol row that holds it (the dagger, the
            // ellipsis, the pound sign), as the LaTeX paste of the same sign gives it, not the text face's character.
            if (!CreateSymbol(sign, style, target, CodeDetail(code))) {
                return false;
            }
        } else if (code16 != 0 && MlIsUnicodeSupportedByTarget(code16, platform, version)) {
            // A sign no symbol row holds is the character in the operator's plain style, the upright one, as the
            // LaTeX paste of the same sign gives it; any other is the text face's character.
            CMlAttribute own = style;
            if (mathSign) {
                LeaveToDefault(own, DefaultStyles[0]);
            } else {
                own = TextFaceOf(style);
            }
            if (Append<CMlUnicode>(kReadTextNode, &own, target, code16, 0) == nullptr) {
                return false;
            }
            if (!mathSign) {
                Preference->SetTextStyleFont(Options.Platform, Options.TargetVersion);
            }
        } else if (const int32_t id = MlFindSymbolByUnicode(code); id != -1) {
            if (!CreateSymbol(id, style, target, CodeDetail(code))) {
                return false;
            }
        } else if (int32_t spaceKind = -1; MlGetSpaceCode(code, platform, version, spaceKind)) {
            if (Append<CMlSpace>(kReadTextNode, nullptr, target, spaceKind) == nullptr) {
                return false;
            }
        } else if (const char letter = LetterlikeCapital(code16, platform, version, alphabet); letter != 0) {
            CMlAttribute own = style;
            own.StyleIndex = alphabet;
            if (!CreateCharacter(std::string(1, letter), 0, own, target)) {
                return false;
            }
        } else {
            if (MlGetSpecialCharText(code).empty()) {
                continue;  // invisible operators and the zero-width space
            }
            // Any other character is kept as it is: the double-struck italic d, e, i and D as well, which are not
            // the plain letters. An operator's sign takes the operator's plain style, the upright one, as the LaTeX
            // paste of the same sign gives it.
            CMlAttribute own = style;
            if (mathSign) {
                LeaveToDefault(own, DefaultStyles[0]);
            }
            if (!CreateCharacter(utf8, 0, own, target)) {
                return false;
            }
        }
        if (bodyBox != nullptr && !ReadBody(body, consumed, style, bodyBox)) {
            return false;
        }
    }
    return true;
}

bool CMlMathML::CreateWideCharacter(uint32_t code, const std::string& utf8, const CMlAttribute& style,
                                    CMlTemplate* target) {
    if (const int32_t id = MlFindSymbolByUnicode(code); id != -1) {
        return Append<CMlSymbol>(kMathMLCreateSymbol, &style, target, id, 0) != nullptr;
    }
    bool mapped = false;
    const std::string single = Utf8ToCp1252Text(utf8, &mapped);
    if (mapped) {
        return Append<CMlCharacter>(kMathMLCreateCharacter, &style, target, single, uint8_t{0}, 0) != nullptr;
    }
    const uint16_t wide = UnicodeToTwoByteCode(code);
    if (wide == 0) {
        // Neither code page holds it as a character of its own: the character is kept as its code point.
        return Append<CMlUnicode>(kMathMLCreateCharacter, &style, target, code, 0) != nullptr;
    }
    const std::string bytes{static_cast<char>(wide >> 8), static_cast<char>(wide & 0xFF)};
    CMlAttribute own = style;
    if (!TextFont.empty()) {
        own.FontName = TextFont;
        own.FontIndex = Preference->GetFontIndex(TextFont, true);
    }
    return Append<CMlCharacter>(kMathMLCreateCharacter, &own, target, bytes, uint8_t{1}, 0) != nullptr;
}

bool CMlMathML::CreateCharacter(const std::string& text, int32_t /*unused*/, const CMlAttribute& style,
                                CMlTemplate* target) {
    // In text an operator character is a character of the text: the hyphen of "non-residue" is no minus sign.
    bool split = false;
    for (size_t pos = 0; pos < text.size() && !split;) {
        const size_t at = pos;
        const uint32_t code = NextUtf8(text, pos);
        split = code > 126 ||
                (!readingText_ && MlGetOperatorSymbolId(std::string_view(text).substr(at, pos - at)) != -1);
    }

    if (split) {
        for (size_t pos = 0; pos < text.size();) {
            const size_t at = pos;
            const uint32_t code = NextUtf8(text, pos);
            const std::string one = text.substr(at, pos - at);
            if (code > 126) {
                if (!CreateWideCharacter(code, one, style, target)) {
                    return false;
                }
            } else if (const int32_t id = MlGetOperatorSymbolId(one); id != -1) {
                if (!CreateSymbol(id, style, target)) {
                    return false;
                }
            } else if (Append<CMlCharacter>(kMathMLCreateCharacter, &style, target, one, uint8_t{0}, 0) == nullptr) {
                return false;
            }
        }
        return true;
    }

    return CreateRun(text, style, target);
}

bool CMlMathML::CreateRun(const std::string& text, const CMlAttribute& style, CMlTemplate* target) {
    CMlAttribute own = style;
    if (readingText_) {
        own.StyleIndex = kMlTextStyleId;
        own.Set = 1;
    }
    const bool oneLetter = text.size() == 1 && IsAsciiLetter(static_cast<unsigned char>(text[0]));
    if (oneLetter && own.StyleFlags == -1 && (own.StyleIndex == -1 || (own.StyleIndex & 32) == 0)) {
        own.StyleFlags = 4;
    }
    const int32_t run = text.empty()                                        ? 0
                        : IsAsciiLetter(static_cast<unsigned char>(text[0])) ? 2
                        : IsAsciiDigit(static_cast<unsigned char>(text[0]))  ? 6
                                                                             : 0;
    // A font name that names a face of its family: the face goes where the style says it, else the name loses it.
    CutFaceWord(own);
    // What the default style of the run's kind gives is left to it; text keeps its style, which no default gives.
    const CMlAttribute& standard = DefaultStyles[static_cast<size_t>(run)];
    if (own.StyleIndex == kFunctionStyleId && run == 2) {
        // A function name keeps its style index, which no default gives; its size and colour as for any letters.
        const CMlAttribute& function = DefaultStyles[static_cast<size_t>(kFunctionStyleId)];
        if (own.Size == function.Size) {
            own.Size = -1.0;
        }
    } else if (own.StyleIndex != kMlTextStyleId) {
        const int32_t flags = own.StyleFlags;
        const double size = own.Size;
        // A letter of an alphabet style keeps it: no default gives it (nor the sans-serif and typewriter ones).
        const bool alphabet = own.Set == 1 && (own.StyleIndex == kSansSerif || own.StyleIndex == kTypewriter);
        LeaveToDefault(own, standard);
        if (alphabet) {
            own.Set = 1;
        }
        if (sizeInScript_ && size > 0.0) {
            own.Set = 1;
            own.Size = size;
        }
        // A record kept for its size or colour keeps the letter's style too: unset bits would read as upright.
        if (own.Set == 1 && own.StyleFlags == -1) {
            own.StyleFlags = flags;
        }
    } else {
        if (own.Size == standard.Size) {
            own.Size = -1.0;
        }
        if (own.StyleFlags == standard.StyleFlags) {
            own.StyleFlags = -1;
        }
    }
    if (own.Set == 1 && own.FontName != standard.FontName) {
        own.FontIndex = Preference->GetFontIndex(own.FontName, true);
    }
    return Append<CMlCharacter>(kMathMLCreateCharacter, &own, target, text, uint8_t{0}, 0) != nullptr;
}

bool CMlMathML::ReadMs(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target) {
    auto quote = [&](const char* name) {
        std::string text = node.GetAttributeUtf8(name);
        return text.empty() ? std::string("\"") : text;
    };
    // A string of plain text is one run with its quotes, upright as text stands.
    std::string content;
    bool plain = true;
    const CMlXMLNodeList children = node.GetChildNodes();
    for (uint32_t i = 0; i < children.GetLength() && plain; ++i) {
        const CMlXMLNode child = children.Item(i);
        if (child.GetNodeType() == CMlXMLNode::kTextNode) {
            content += child.GetNodeValueUtf8();
        } else {
            plain = false;  // entities and elements go the way of other tokens
        }
    }
    if (plain) {
        CMlAttribute own = style;
        GetStyleAttributes(node, own);
        own.StyleFlags = 1;
        own.Set = 1;
        return CreateCharacter(quote("lquote") + TrimText(content) + quote("rquote"), 0, own, target);
    }
    return CreateCharacter(quote("lquote"), 0, style, target) &&
           ReadTokenElement(node, style, target, nullptr, nullptr) &&
           CreateCharacter(quote("rquote"), 0, style, target);
}

bool CMlMathML::ReadMText(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target) {
    // The words are text: their runs take the text style, which the MathML export writes as one "mtext" again;
    // the blanks at either end are the text's word spaces.
    const bool outerText = readingText_;
    const bool outerBeside = besideSpacedOperator_;
    readingText_ = true;
    besideSpacedOperator_ = BesideSpacedOperator(node);
    const bool read = ReadTokenElement(node, style, target, nullptr, nullptr);
    readingText_ = outerText;
    besideSpacedOperator_ = outerBeside;
    return read;
}

bool CMlMathML::BesideSpacedOperator(const CMlXMLNode& node) {
    // KaTeX writes an operator of its own class ("\\bmod") as an "mo" holding its elements, with the medium space
    // of a binary operator on either side, between hair spaces.
    const auto spaced = [](const CMlXMLNode& sibling) {
        if (sibling.GetNodeType() != CMlXMLNode::kElementNode || !sibling.IsNamed("mo") ||
            sibling.GetAttribute("lspace") != "0.22em" || sibling.GetAttribute("rspace") != "0.22em") {
            return false;
        }
        return HoldsElement(sibling);
    };
    return spaced(node.GetPreviousSibling()) || spaced(node.GetNextSibling());
}

bool CMlMathML::ReadMAction(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target) {
    const std::string selection = node.GetAttribute("selection");
    int32_t position = 0;
    for (size_t i = 0; i < selection.size() && position >= 0; ++i) {
        const char c = selection[i];
        position = c >= '0' && c <= '9' && position < 100000000 ? position * 10 + (c - '0') : -1;
    }
    const CMlXMLNodeList children = node.GetChildNodes();
    CMlXMLNode chosen;
    if (!GetElementAt(children, position > 0 ? position : 1, 0, chosen) && !GetElementAt(children, 1, 0, chosen)) {
        return true;  // an action without children shows nothing
    }
    return ReadNode(chosen, style, target, nullptr, nullptr, 0);
}

// ---------------------------------------------------------------------------------------------------------------
// Rows

bool CMlMathML::ReadElementRange(const std::vector<CMlXMLNode>& elements, int32_t first, int32_t last,
                                 const CMlAttribute& style, CMlTemplate* target) {
    for (int32_t position = first; position <= last; ++position) {
        if (position < 1 || static_cast<size_t>(position) > elements.size()) {
            MlReportError(MlErrIllegalMathML, "CMlMathML::ReadChildNode");
            return false;
        }
        if (!ReadNode(elements[static_cast<size_t>(position - 1)], style, target, nullptr, nullptr, 0)) {
            return false;
        }
    }
    return true;
}

namespace {

// Characters that only open or only close a fence.
bool IsOpeningDelimiter(uint32_t code) {
    switch (code) {
    case '(':
    case '[':
    case '{':
    case 0x27E8:
    case 0x2329:
    case 0x3008:
    case 0x230A:
    case 0x2308:
    case 0x27E6:
    case 0x27EE:
    case 0x231C:
    case 0x231E: return true;
    default: return false;
    }
}

bool IsClosingDelimiter(uint32_t code) {
    switch (code) {
    case ')':
    case ']':
    case '}':
    case 0x27E9:
    case 0x232A:
    case 0x3009:
    case 0x230B:
    case 0x2309:
    case 0x27E7:
    case 0x27EF:
    case 0x231D:
    case 0x231F: return true;
    default: return false;
    }
}

// A row MathJax writes around a "\\left ... \\right" pair (its inner class: MathJax 3 names it in
// "data-mjx-texclass", MathJax 2 in "class").
bool IsInnerRow(const CMlXMLNode& node) {
    return node.HasAttributes() && (node.GetAttribute("data-mjx-texclass") == "INNER" ||
                                    node.GetAttribute("class") == "MJX-TeXAtom-INNER");
}

}  // namespace

CMlMathML::FenceSide CMlMathML::SideOfFenceOperator(const CMlXMLNode& node, bool first, bool last, bool innerRow,
                                                    const uint32_t* code) {
    if (!node.HasAttributes()) {
        return FenceSide::kNone;
    }
    const std::string fence = node.GetAttribute("fence");
    const std::string form = node.GetAttribute("form");
    if (!form.empty()) {
        if (fence != "true" && node.GetAttribute("stretchy") != "true") {
            return FenceSide::kNone;
        }
        return form == "prefix" ? FenceSide::kOpening : form == "postfix" ? FenceSide::kClosing : FenceSide::kNone;
    }
    if (innerRow) {
        // MathJax's "\\left" and "\\right" (an empty operator for "."); its "\\middle" stands between.
        const std::string texClass = node.GetAttribute("data-mjx-texclass");
        if (first && texClass == "OPEN") {
            return FenceSide::kOpening;
        }
        if (last && texClass == "CLOSE") {
            return FenceSide::kClosing;
        }
    }
    if (fence != "true") {
        return FenceSide::kNone;
    }
    // KaTeX's "\\left" and "\\right" open and close the row they make; its "\\middle" (spaced) and the sized
    // delimiters ("\\bigl", of a size of their own) are fence operators too, which open or close only by what
    // they hold.
    if ((first || last) && !node.HasAttribute("minsize") && !node.HasAttribute("lspace")) {
        return first ? FenceSide::kOpening : FenceSide::kClosing;
    }
    uint32_t character = 0;
    if (code != nullptr) {
        character = *code;
    } else {
        std::string text;
        int32_t pieces = 0;
        GetNodeText(node, text, character, pieces);
        if (pieces != 1) {
            return FenceSide::kNone;
        }
    }
    return IsOpeningDelimiter(character) ? FenceSide::kOpening
           : IsClosingDelimiter(character) ? FenceSide::kClosing
                                           : FenceSide::kNone;
}

bool CMlMathML::DelimiterOf(const CMlXMLNode& node, Delimiter& delimiter) {
    delimiter = Delimiter{};
    delimiter.Node = &node;
    std::string first;
    int32_t pieces = 0;
    GetNodeText(node, first, delimiter.Code, pieces);
    if (pieces == 0) {
        return true;  // an empty operator: no delimiter ("\\left.")
    }
    delimiter.Text = GetTextPiece(node);
    size_t pos = 0;
    NextUtf8(delimiter.Text, pos);
    return pieces == 1 && (pos == delimiter.Text.size() || delimiter.Text == "||" || delimiter.Text == "|||");
}

bool CMlMathML::IsDrawnDelimiter(const Delimiter& delimiter) {
    return !delimiter.Text.empty() && GetFenceCode(delimiter.Text, delimiter.Code) != -1;
}

bool CMlMathML::OpenDelimited(const Delimiter& open, const Delimiter& close, const CMlAttribute& fenceStyle,
                              const CMlAttribute& style, CMlTemplate* target, CMlTemplate*& box) {
    box = target;
    const bool openDrawn = IsDrawnDelimiter(open);
    const bool closeDrawn = IsDrawnDelimiter(close);
    if (!openDrawn && !open.Text.empty()) {
        // A delimiter no fence draws (an arrow, a moustache, a slash) is its character before the content, spaced
        // as an opening delimiter, as the LaTeX paste of "\\left" gives it.
        const auto before = static_cast<uint32_t>(target->GetChildCount());
        if (open.Node != nullptr ? !ReadNode(*open.Node, style, target, nullptr, nullptr, 0)
                                 : !ReadTokenString(open.Text, style, target, nullptr, nullptr, std::string())) {
            return false;
        }
        MlKeepRowClass(*target, before, kOpeningClass);
    }
    if (!openDrawn && !closeDrawn) {
        return true;
    }
    // Delimiters of a size of their own ("\\bigl( x \\bigr)") keep it whatever the content, in a script too.
    const int32_t level = std::max(SizedFenceLevel(open.Node), SizedFenceLevel(close.Node));
    CMlAttribute sized = fenceStyle;
    if (level > 0 && sized.SizeAsked == style.SizeAsked) {
        sized.SizeAsked = NewSizeAsk();
    }
    CMlFence* fence = CreateFence(openDrawn ? open.Text : std::string(), closeDrawn ? close.Text : std::string(),
                                  open.Code, close.Code, sized, target);
    if (fence == nullptr) {
        return false;
    }
    if (level > 0) {
        fence->SetFixedHeight(level);
    }
    box = fence->GetContent();
    return true;
}

bool CMlMathML::CloseDelimited(const Delimiter& close, const CMlAttribute& style, CMlTemplate* target) {
    if (close.Text.empty() || IsDrawnDelimiter(close)) {
        return true;
    }
    // Spaced as a closing delimiter, as the LaTeX paste of "\\right" gives it.
    const auto before = static_cast<uint32_t>(target->GetChildCount());
    if (close.Node != nullptr ? !ReadNode(*close.Node, style, target, nullptr, nullptr, 0)
                              : !ReadTokenString(close.Text, style, target, nullptr, nullptr, std::string())) {
        return false;
    }
    MlKeepRowClass(*target, before, kClosingClass);
    return true;
}

CMlAttribute CMlMathML::FenceStyleOf(const CMlAttribute& style, const CMlXMLNode* open, const CMlXMLNode* close) {
    // A delimiter with a size of its own (mathsize or fontsize on its "mo") keeps that size: the fence is drawn at
    // it.
    CMlAttribute fenceStyle = style;
    for (const CMlXMLNode* node : {open, close}) {
        if (node != nullptr && fenceStyle.SizeAsked == style.SizeAsked &&
            (node->HasAttribute("mathsize") || node->HasAttribute("fontsize"))) {
            CMlAttribute own = style;
            GetStyleAttributes(*node, own);
            if (own.Size > 0.0 && own.Size != style.Size) {
                fenceStyle.Size = own.Size;
                fenceStyle.Unit = own.Unit;
                fenceStyle.SizeAsked = NewSizeAsk();
                fenceStyle.Set = 1;
            }
        }
    }
    return fenceStyle;
}

bool CMlMathML::ReadMRow(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target) {
    const int32_t rightToLeft = node.HasAttributes() && node.GetAttribute("dir") == "rtl" ? 1 : 0;
    const std::vector<CMlXMLNode> elements = GetElements(node.GetChildNodes(), 0);
    const size_t count = elements.size();
    if (rightToLeft == 0 && count == 3 && elements[1].IsNamed("mo") &&
        elements[1].GetAttribute("fence") == "true" && elements[1].GetAttribute("form") == "infix") {
        // Two parts with a bar between them that says it is a fence: the middle bar.
        std::string text;
        uint32_t code = 0;
        int32_t pieces = 0;
        GetNodeText(elements[1], text, code, pieces);
        const int32_t middle = pieces != 1 ? -1 : text == "|" ? 22 : code == 0x2016 ? 24 : -1;
        if (middle != -1) {
            auto* mid = Append<CMlMid>("CMlMathML::ReadFenceRow", &style, target, middle);
            return mid != nullptr && ReadElementRange(elements, 1, 1, style, mid->GetLeft()) &&
                   ReadElementRange(elements, 3, 3, style, mid->GetRight());
        }
    }
    // One pass over the row finds its fence operators and its brackets.
    std::vector<FenceSide> sides;
    std::vector<size_t> partners;
    std::vector<FenceCharacter> brackets;
    const auto before = static_cast<uint32_t>(target->GetChildCount());
    const bool read =
        PairFenceOperators(elements, rightToLeft == 0, IsInnerRow(node), sides, partners, &brackets)
            ? ReadRowRange(elements, sides, partners, 0, count, style, target, 0, &brackets)
            : ReadBracketRange(elements, 0, count, style, target, rightToLeft, &brackets);
    // Delimiters of a size of their own that the row holds one by one enclose what stands between them.
    if (read) {
        MlPairSizedFences(*target, before);
    }
    return read;
}

bool CMlMathML::PairFenceOperators(const std::vector<CMlXMLNode>& elements, bool fences, bool innerRow,
                                   std::vector<FenceSide>& sides, std::vector<size_t>& partners,
                                   std::vector<FenceCharacter>* brackets) {
    // Each fence operator is paired with its partner as nested pairs pair.
    std::vector<size_t> open;
    const size_t count = elements.size();
    for (size_t i = 0; i < count; ++i) {
        const CMlXMLNode& node = elements[i];
        FenceSide side = FenceSide::kNone;
        if (node.IsNamed("mo")) {
            uint32_t code = 0;
            const uint32_t* known = nullptr;
            if (brackets != nullptr) {
                std::string text;
                int32_t pieces = 0;
                GetNodeText(node, text, code, pieces);
                known = pieces == 1 ? &code : nullptr;
                if (IsBracketText(text)) {
                    brackets->push_back(FenceCharacter{static_cast<int32_t>(i + 1), std::move(text), code});
                }
            }
            if (fences) {
                side = SideOfFenceOperator(node, i == 0, i + 1 == count, innerRow, known);
            }
        } else if (brackets != nullptr) {
            FenceCharacter bracket;
            if (BracketOperatorOf(node, bracket.Text, bracket.Code)) {
                bracket.Position = static_cast<int32_t>(i + 1);
                brackets->push_back(std::move(bracket));
            }
        }
        if (side == FenceSide::kNone) {
            continue;
        }
        if (sides.empty()) {
            sides.assign(count, FenceSide::kNone);
            partners.assign(count, std::string::npos);
        }
        sides[i] = side;
        if (side == FenceSide::kOpening) {
            open.push_back(i);
        } else if (!open.empty()) {
            partners[i] = open.back();
            partners[open.back()] = i;
            open.pop_back();
        }
    }
    return !sides.empty();
}

bool CMlMathML::ReadRowRange(const std::vector<CMlXMLNode>& elements, const std::vector<FenceSide>& sides,
                             const std::vector<size_t>& partners, size_t first, size_t end,
                             const CMlAttribute& style, CMlTemplate* target, int32_t rightToLeft,
                             const std::vector<FenceCharacter>* brackets) {
    // What stands between the fences: a row's brackets pair as a row pairs them.
    const auto between = [&](size_t from, size_t to) {
        return brackets != nullptr ? ReadBracketRange(elements, from, to, style, target, rightToLeft, brackets)
                                   : ReadRowElements(elements, from, to, style, target, rightToLeft);
    };
    if (fenceDepth_ >= kMaxElementDepth) {
        // Fences nested deeper than any document nests its elements (counted over every row being read, so that
        // rows inside fences inside rows stay within the reader's stack): the rest is read as it stands.
        return ReadRowElements(elements, first, end, style, target, rightToLeft);
    }
    size_t placed = first;  // the first element not yet read
    for (size_t i = first; i < end; ++i) {
        const FenceSide side = sides[i];
        if (side == FenceSide::kNone) {
            continue;
        }
        // An opening operator holds what stands up to its partner (or to the end of the range, without one); a
        // closing one without a partner holds what stands before it.
        const bool opening = side == FenceSide::kOpening;
        const size_t partner = partners[i];
        const bool paired = opening && partner != std::string::npos && partner < end;
        const size_t contentFirst = opening ? i + 1 : placed;
        const size_t contentEnd = opening ? (paired ? partner : end) : i;
        if (opening && !between(placed, i)) {
            return false;
        }
        Delimiter open;
        Delimiter close;
        const CMlXMLNode* openNode = opening ? &elements[i] : nullptr;
        const CMlXMLNode* closeNode = paired ? &elements[partner] : !opening ? &elements[i] : nullptr;
        // An operator holding more than a delimiter is read as it stands, in its place.
        if (openNode != nullptr && !DelimiterOf(*openNode, open)) {
            open = Delimiter{"?", 0, openNode};
        }
        if (closeNode != nullptr && !DelimiterOf(*closeNode, close)) {
            close = Delimiter{"?", 0, closeNode};
        }
        CMlTemplate* box = nullptr;
        const CMlAttribute fenceStyle = FenceStyleOf(style, openNode, closeNode);
        if (!OpenDelimited(open, close, fenceStyle, style, target, box)) {
            return false;
        }
        ++fenceDepth_;
        const bool content = ReadRowRange(elements, sides, partners, contentFirst, contentEnd, style, box, 0, brackets);
        --fenceDepth_;
        if (!content || !CloseDelimited(close, style, target)) {
            return false;
        }
        placed = opening ? (paired ? partner + 1 : end) : i + 1;
        i = placed - 1;
    }
    return between(placed, end);
}

bool CMlMathML::ReadBracketRange(const std::vector<CMlXMLNode>& elements, size_t first, size_t end,
                                 const CMlAttribute& style, CMlTemplate* target, int32_t rightToLeft,
                                 const std::vector<FenceCharacter>* known) {
    if (first >= end) {
        return true;
    }
    // The bracket operators of the range, at their 1-based positions in the row.
    // A bracket of a size of its own ("\\big(", alone in MathJax's row of its class) is read as its operator: a
    // delimiter of that size, which the row pairs with its partner of the same size.
    auto sized = [&elements](size_t i) {
        const CMlXMLNode& node = elements[i];
        if (SizedFenceLevel(&node) > 0) {
            return true;
        }
        if (!node.IsNamed("mrow")) {
            return false;
        }
        const std::vector<CMlXMLNode> inner = GetElements(node.GetChildNodes(), 0);
        return inner.size() == 1 && SizedFenceLevel(&inner[0]) > 0;
    };
    std::vector<FenceCharacter> fences;
    if (known != nullptr) {
        for (const FenceCharacter& bracket : *known) {
            if (bracket.Position > static_cast<int32_t>(first) && bracket.Position <= static_cast<int32_t>(end) &&
                !sized(static_cast<size_t>(bracket.Position - 1))) {
                fences.push_back(bracket);
            }
        }
    } else {
        for (size_t i = first; i < end; ++i) {
            FenceCharacter bracket;
            if (!sized(i) && BracketOperatorOf(elements[i], bracket.Text, bracket.Code)) {
                bracket.Position = static_cast<int32_t>(i + 1);
                fences.push_back(std::move(bracket));
            }
        }
    }
    if (fences.empty()) {
        return ReadRowElements(elements, first, end, style, target, rightToLeft);
    }
    const auto count = static_cast<int32_t>(end);
    auto isOpener = [](const std::string& t) { return t == "(" || t == "[" || t == "{"; };

    auto placed = static_cast<int32_t>(first);  // position of the last element placed
    size_t k = 0;                               // the next bracket to pair
    while (k < fences.size()) {
        const FenceCharacter& bracket = fences[k];
        if (bracket.Position <= placed || bracket.Position > count) {
            MlReportError(MlErrIllegalMathML, kReadMRow);
            return false;
        }
        std::string openText, closeText;
        int32_t openAt = 0, closeAt = 0;
        if (isOpener(bracket.Text)) {
            // A closing partner that carries a script ("(a+b)^2") leaves the brackets characters, the script on the
            // closing one, as the LaTeX paste reads them; the elements up to it are read as a row, so that an
            // operator before the bracket takes the group as its body.
            if (const std::optional<size_t> partner =
                    ScriptedPartner(elements, static_cast<size_t>(bracket.Position - 1), end)) {
                if (!ReadRowElements(elements, static_cast<size_t>(placed), *partner + 1, style, target, 0)) {
                    return false;
                }
                placed = static_cast<int32_t>(*partner + 1);
                while (k < fences.size() && fences[k].Position <= placed) {
                    ++k;
                }
                continue;
            }
            if (!ReadElementRange(elements, placed + 1, bracket.Position - 1, style, target)) {
                return false;
            }
            openText = bracket.Text;
            openAt = bracket.Position;
            if (k + 1 < fences.size()) {
                const FenceCharacter& after = fences[k + 1];
                closeAt = after.Position;
                if (!isOpener(after.Text)) {
                    closeText = after.Text;
                    ++k;
                }
            } else {
                closeAt = count + 1;
            }
        } else {
            closeText = bracket.Text;
            openAt = placed;
            closeAt = bracket.Position;
        }
        ++k;
        if (closeAt == openAt + 1) {
            // Nothing between: the brackets stay characters.
            if (!openText.empty() && !CreateCharacter(openText, 0, style, target)) {
                return false;
            }
            if (!closeText.empty() && !CreateCharacter(closeText, 0, style, target)) {
                return false;
            }
        } else {
            const CMlXMLNode* openNode =
                !openText.empty() && openAt >= 1 && openAt <= count ? &elements[static_cast<size_t>(openAt - 1)]
                                                                    : nullptr;
            const CMlXMLNode* closeNode =
                !closeText.empty() && closeAt >= 1 && closeAt <= count ? &elements[static_cast<size_t>(closeAt - 1)]
                                                                       : nullptr;
            const int32_t level = std::max(SizedFenceLevel(openNode), SizedFenceLevel(closeNode));
            CMlAttribute fenceStyle = FenceStyleOf(style, openNode, closeNode);
            if (level > 0 && fenceStyle.SizeAsked == style.SizeAsked) {
                fenceStyle.SizeAsked = NewSizeAsk();
            }
            CMlFence* fence = CreateFence(openText, closeText, 0, 0, fenceStyle, target);
            if (fence == nullptr) {
                return false;
            }
            if (level > 0) {
                fence->SetFixedHeight(level);
            }
            if (!ReadElementRange(elements, openAt + 1, closeAt - 1, style, fence->GetContent())) {
                return false;
            }
        }
        // A fence without a closing side ends before the next opener, which starts the next group.
        placed = closeText.empty() && closeAt <= count ? closeAt - 1 : closeAt;
    }
    // The rest of the range as a row is read: each element is offered the one after it.
    return placed >= count || ReadRowElements(elements, static_cast<size_t>(placed), end, style, target, 0);
}
