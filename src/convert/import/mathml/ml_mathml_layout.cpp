// The MathML reader's layout elements: fractions, roots, enclosures, spaces, the style and phantom wrappers and
// fenced expressions.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>

#include "convert/import/mathml/ml_mathml.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_fence.h"
#include "convert/tree/ml_frame.h"
#include "convert/tree/ml_fraction.h"
#include "convert/tree/ml_root.h"
#include "convert/tree/ml_row_space.h"
#include "convert/tree/ml_strike.h"
#include "convert/tree/ml_underover.h"
#include "platform/codepage.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
// The frame styles of a circle round one character, drawn over its middle, and of the ellipse round any content.
constexpr int32_t kCircleFrame = 7;
constexpr int32_t kEllipseFrame = 8;
constexpr uint16_t kDoubleVerticalLine = 0x2016;

// The words of an "menclose" notation list, in order: the enclosures it draws, one within the other, the first
// outermost. The sides of a box (and the notations that are sides: "box", "actuarial", "madruwb") make one
// enclosure where the first of them stands, the strikes likewise.
enum EncloseSide : uint8_t { kSideTop = 1, kSideBottom = 2, kSideLeft = 4, kSideRight = 8 };
enum EncloseStrike : uint8_t { kStrikeUp = 1, kStrikeDown = 2, kStrikeHorizontal = 4, kStrikeVertical = 8 };

struct EncloseNotations {
    enum class Kind { Division, Root, Frame, Sides, Strikes };
    struct Layer {
        Kind What;
        int32_t Code = 0;  // the frame style of a frame
    };
    std::vector<Layer> Layers;
    uint8_t Sides = 0;
    uint8_t Strikes = 0;
    // The words drawn as the nearest enclosure the equation has, and those it has none for.
    std::vector<std::string> Nearest;
    std::vector<std::string> Unknown;
};

EncloseNotations ParseEncloseNotations(std::string_view list) {
    EncloseNotations out;
    bool sides = false;
    bool strikes = false;
    const auto layer = [&out](EncloseNotations::Kind kind, int32_t code = 0) {
        for (const EncloseNotations::Layer& row : out.Layers) {
            if (row.What == kind && row.Code == code) {
                return;  // a notation named twice draws once
            }
        }
        out.Layers.push_back({kind, code});
    };
    const auto side = [&](uint8_t bits) {
        if (!sides) {
            sides = true;
            out.Layers.push_back({EncloseNotations::Kind::Sides, 0});
        }
        out.Sides |= bits;
    };
    const auto strike = [&](uint8_t bits) {
        if (!strikes) {
            strikes = true;
            out.Layers.push_back({EncloseNotations::Kind::Strikes, 0});
        }
        out.Strikes |= bits;
    };
    for (size_t pos = 0; pos < list.size();) {
        const size_t start = list.find_first_not_of(" \t\r\n", pos);
        if (start == std::string_view::npos) {
            break;
        }
        const size_t end = std::min(list.find_first_of(" \t\r\n", start), list.size());
        const std::string_view word = list.substr(start, end - start);
        pos = end;
        if (word == "longdiv") {
            layer(EncloseNotations::Kind::Division);
        } else if (word == "radical") {
            layer(EncloseNotations::Kind::Root);
        } else if (word == "circle") {
            layer(EncloseNotations::Kind::Frame, kCircleFrame);
        } else if (word == "roundedbox") {
            layer(EncloseNotations::Kind::Frame, 10);
        } else if (word == "box") {
            side(kSideTop | kSideBottom | kSideLeft | kSideRight);
        } else if (word == "top") {
            side(kSideTop);
        } else if (word == "bottom") {
            side(kSideBottom);
        } else if (word == "left") {
            side(kSideLeft);
        } else if (word == "right") {
            side(kSideRight);
        } else if (word == "actuarial") {
            side(kSideTop | kSideRight);
        } else if (word == "madruwb") {
            side(kSideRight | kSideBottom);
        } else if (word == "phasorangle") {
            // The phasor's angle: the bar under the content and the slanted line left of it, drawn as the frame
            // of those two sides (as the LaTeX paste draws "\\phase").
            side(kSideLeft | kSideBottom);
            out.Nearest.emplace_back(word);
        } else if (word == "updiagonalstrike") {
            strike(kStrikeUp);
        } else if (word == "downdiagonalstrike") {
            strike(kStrikeDown);
        } else if (word == "horizontalstrike") {
            strike(kStrikeHorizontal);
        } else if (word == "verticalstrike") {
            strike(kStrikeVertical);
        } else if (word == "updiagonalarrow") {
            // The strike drawn without its arrow head.
            strike(kStrikeUp);
            out.Nearest.emplace_back(word);
        } else {
            out.Unknown.emplace_back(word);
        }
    }
    return out;
}

// A line thickness of nothing: a number of zeros ("0", "0.0", ".0") with or without a unit ("0px", "0pt", "0em");
// the fraction of such a line is the binomial's stack without a bar.
bool IsZeroThickness(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        text.remove_prefix(1);
    }
    size_t end = 0;
    bool digit = false;
    bool point = false;
    for (; end < text.size(); ++end) {
        const char c = text[end];
        if (c == '0') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digit) {
        return false;
    }
    // What follows the zeros is a unit: letters or a percent sign, nothing else (no further digit).
    for (const char c : text.substr(end)) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '%')) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool CMlMathML::ReadMFrac(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target) {
    CMlAttribute own = style;
    GetStyleAttributes(node, own);
    const bool bevelled = node.GetAttribute("bevelled") == "true";
    const bool noBar = IsZeroThickness(node.GetAttribute("linethickness"));
    const int32_t variant = bevelled ? 10 : noBar ? 52 : 6;
    auto* fraction = Append<CMlFraction>("CMlMathML::ReadMFrac", &own, target, variant, -1);
    if (fraction == nullptr) {
        return false;
    }
    const CMlXMLNodeList children = node.GetChildNodes();
    return ReadChildNode(children, own, fraction->GetNumerator(), 1, 0) &&
           ReadChildNode(children, own, fraction->GetDenominator(), 2, 0);
}

bool CMlMathML::ReadMRoot(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target, bool squareRoot,
                          int32_t rightToLeft) {
    CMlAttribute own = style;
    GetStyleAttributes(node, own);
    const int32_t variant = squareRoot ? (rightToLeft == 1 ? 61 : 11) : (rightToLeft == 1 ? 62 : 12);
    auto* root = Append<CMlRoot>("CMlMathML::ReadMRoot", &own, target, variant);
    if (root == nullptr) {
        return false;
    }
    const CMlXMLNodeList children = node.GetChildNodes();
    if (squareRoot) {
        // A square root holds a row: every element under it.
        return ReadChildren(children, own, root->GetRadicand(), 0, 0);
    }
    return ReadChildNode(children, own, root->GetRadicand(), 1, 0) &&
           ReadChildNode(children, own, root->GetIndex(), 2, 0);
}

bool CMlMathML::ReadMEnclose(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target) {
    constexpr const char* kLocation = "CMlMathML::ReadMEnclose";
    CMlAttribute own = style;
    GetStyleAttributes(node, own);
    if (TableEdges edges; FindTableEdges(node, edges)) {
        tableEdges_ = edges;
        const bool read = ReadChildren(node.GetChildNodes(), own, target, 0, 0);
        tableEdges_ = TableEdges{};
        return read;
    }
    CMlXMLNode row;
    uint32_t after = 0;
    if (const int32_t variant = DivisionOverBottomLine(node, row, after); variant != 0) {
        auto* division = Append<CMlFraction>(kLocation, &own, target, variant, -1);
        return division != nullptr && ReadChildren(row.GetChildNodes(), own, division->GetNumerator(), after, 0);
    }
    // Without a notation the enclosure is the long division, MathML's default.
    const EncloseNotations notations = ParseEncloseNotations(node.HasAttribute("notation") ? node.GetAttribute("notation")
                                                                              : std::string("longdiv"));
    for (const std::string& word : notations.Nearest) {
        MlReportWarning("The Tag is not supported. Converted to the nearest form", word);
    }
    for (const std::string& word : notations.Unknown) {
        MlReportWarning("The Tag is not supported. Ignored.", word);
    }
    CMlTemplate* content = target;
    CMlTempBox* circle = nullptr;
    const auto frame = [&](int32_t style) {
        auto* element = Append<CMlTempBox>(kLocation, &own, content, style);
        content = element != nullptr ? element->contentBox : nullptr;
        if (style == kCircleFrame) {
            circle = element;
        }
        return element != nullptr;
    };
    const auto bar = [&](bool over) {
        auto* element = Append<CMlUnderOver>(kLocation, &own, content, over ? 46 : 45, 23);
        content = element != nullptr ? element->Box : nullptr;
        return element != nullptr;
    };
    const auto strike = [&](int32_t kind) {
        auto* element = Append<CMlThrough>(kLocation, &own, content, kind, -1);
        content = element != nullptr ? element->contentBox : nullptr;
        return element != nullptr;
    };
    for (const EncloseNotations::Layer& layer : notations.Layers) {
        bool made = true;
        switch (layer.What) {
        case EncloseNotations::Kind::Division: {
            auto* division = Append<CMlFraction>(kLocation, &own, content, 13, -1);
            made = division != nullptr;
            content = made ? division->GetNumerator() : nullptr;
            break;
        }
        case EncloseNotations::Kind::Root: {
            auto* root = Append<CMlRoot>(kLocation, &own, content, 11);
            made = root != nullptr;
            content = made ? root->GetRadicand() : nullptr;
            break;
        }
        case EncloseNotations::Kind::Frame:
            made = frame(layer.Code);
            break;
        case EncloseNotations::Kind::Sides: {
            // The frames of two and four sides; three sides are a frame of two around the bar of the third, and
            // one side a bar: over or under the content, or a delimiter beside it.
            const uint8_t sides = notations.Sides;
            const uint8_t vertical = sides & (kSideLeft | kSideRight);
            switch (sides) {
            case kSideTop | kSideBottom | kSideLeft | kSideRight: made = frame(0); break;
            case kSideLeft | kSideTop: made = frame(1); break;
            case kSideTop | kSideRight: made = frame(2); break;
            case kSideLeft | kSideBottom: made = frame(3); break;
            case kSideRight | kSideBottom: made = frame(4); break;
            case kSideTop | kSideBottom: made = frame(5); break;
            case kSideLeft | kSideRight: made = frame(6); break;
            case kSideLeft | kSideRight | kSideTop: made = frame(6) && bar(true); break;
            case kSideLeft | kSideRight | kSideBottom: made = frame(6) && bar(false); break;
            case kSideTop | kSideBottom | kSideLeft: made = frame(3) && bar(true); break;
            case kSideTop | kSideBottom | kSideRight: made = frame(4) && bar(true); break;
            case kSideTop: made = bar(true); break;
            case kSideBottom: made = bar(false); break;
            default: {
                // One side line beside the content: the bar delimiter of a fence open on the other side.
                MlReportWarning("The Tag is not supported. Converted to the nearest form",
                                vertical == kSideLeft ? "left" : "right");
                CMlFence* fence = vertical == kSideLeft ? CreateFence("|", "", '|', 0, own, content)
                                                    : CreateFence("", "|", 0, '|', own, content);
                made = fence != nullptr;
                content = made ? fence->GetContent() : nullptr;
                break;
            }
            }
            break;
        }
        case EncloseNotations::Kind::Strikes: {
            const uint8_t strikes = notations.Strikes;
            const uint8_t diagonal = strikes & (kStrikeUp | kStrikeDown);
            if (diagonal != 0) {
                made = strike(diagonal == (kStrikeUp | kStrikeDown) ? 37 : diagonal == kStrikeUp ? 21 : 36);
            }
            if (made && (strikes & kStrikeHorizontal) != 0) {
                made = strike(23);
            }
            if (made && (strikes & kStrikeVertical) != 0) {
                made = strike(22);
            }
            break;
        }
        }
        if (!made) {
            return false;
        }
    }
    if (!ReadChildren(node.GetChildNodes(), own, content, 0, 0)) {
        return false;
    }
    // A circle is drawn round the whole content, as an ellipse where the content is more than one character.
    if (circle != nullptr && !HoldsOneCharacter(*circle->contentBox)) {
        circle->frameStyle = kEllipseFrame;
    }
    return true;
}

int32_t CMlMathML::DivisionOverBottomLine(const CMlXMLNode& enclose, CMlXMLNode& row, uint32_t& after) {
    if (!enclose.HasAttribute("notation") || TrimText(enclose.GetAttribute("notation")) != "bottom") {
        return 0;
    }
    row = enclose;
    if (const std::vector<CMlXMLNode> inner = GetElements(enclose.GetChildNodes(), 0);
        inner.size() == 1 && inner.front().IsNamed("mrow")) {
        row = inner.front();
    }
    const CMlXMLNodeList children = row.GetChildNodes();
    for (uint32_t i = 0; i < children.GetLength(); ++i) {
        const CMlXMLNode child = children.Item(i);
        if (child.GetNodeType() != CMlXMLNode::kElementNode) {
            continue;
        }
        if (!child.IsNamed("mi")) {
            return 0;
        }
        // The sign's text: the identifier's text nodes alone.
        std::string sign;
        const CMlXMLNodeList texts = child.GetChildNodes();
        for (uint32_t k = 0; k < texts.GetLength(); ++k) {
            const CMlXMLNode text = texts.Item(k);
            if (text.GetNodeType() != CMlXMLNode::kTextNode) {
                return 0;
            }
            sign += text.GetNodeValueUtf8();
        }
        after = i + 1;
        sign = TrimText(sign);
        return sign == ")" ? 54 : sign == "/" ? 60 : 0;
    }
    return 0;
}

bool CMlMathML::FindTableEdges(const CMlXMLNode& enclose, TableEdges& edges) {
    const std::vector<CMlXMLNode> inner = GetElements(enclose.GetChildNodes(), 0);
    if (inner.size() != 1 || !inner.front().IsNamed("mtable")) {
        return false;
    }
    const CMlXMLNode& table = inner.front();
    // KaTeX names the sides turned: its "left" and "right" are the rules above and below the rows, its "top" and
    // "bottom" the rules beside the columns. Its tables say their row spacing in ems and no frame; MathJax's say a
    // frame.
    const std::string spacing = table.GetAttribute("rowspacing");
    const bool turned = !table.HasAttribute("frame") && spacing.size() > 2 && spacing.ends_with("em");
    bool any = false;
    for (const std::string& word : SplitWords(enclose.GetAttribute("notation"))) {
        if (word == (turned ? "left" : "top")) {
            edges.Top = true;
        } else if (word == (turned ? "right" : "bottom")) {
            edges.Bottom = true;
        } else if (word != "left" && word != "right" && word != "top" && word != "bottom") {
            return false;  // another notation: the enclosure is drawn as it says
        }
        // The rules beside the columns are dropped, as the LaTeX paste of such an array drops them.
        any = true;
    }
    return any;
}

bool CMlMathML::LengthInPoints(std::string_view text, double size, double& points) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    // The named spaces, in eighteenths of an em, and their negative forms.
    static constexpr std::string_view kNamed[] = {"veryverythinmathspace", "verythinmathspace", "thinmathspace",
                                                  "mediummathspace",       "thickmathspace",    "verythickmathspace",
                                                  "veryverythickmathspace"};
    const bool negativeName = text.starts_with("negative");
    const std::string_view name = negativeName ? text.substr(8) : text;
    for (size_t i = 0; i < std::size(kNamed); ++i) {
        if (name == kNamed[i]) {
            points = (negativeName ? -1.0 : 1.0) * static_cast<double>(i + 1) / 18.0 * size;
            return true;
        }
    }
    // A number, read in the C locale whatever the user's, and its unit.
    const bool minus = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        text.remove_prefix(1);
    }
    size_t end = 0;
    while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.')) {
        ++end;
    }
    double number = 0.0;
    const auto read = std::from_chars(text.data(), text.data() + end, number);
    if (end == 0 || read.ec != std::errc() || read.ptr != text.data() + end) {
        return false;
    }
    std::string_view unit = text.substr(end);
    while (!unit.empty() && unit.front() == ' ') {
        unit.remove_prefix(1);
    }
    // An ex is taken as half an em, as for sizes; 18 mu make an em.
    const double perUnit = unit == "em" ? size : unit == "ex" ? size / 2.0 : unit == "mu" ? size / 18.0 : UnitPoints(unit);
    if (!(perUnit > 0.0)) {
        return false;
    }
    points = (minus ? -number : number) * perUnit;
    return std::isfinite(points);
}

bool CMlMathML::ReadMSpace(const CMlXMLNode& node, CMlTemplate* target) {
    const std::string width = node.GetAttribute("width");
    if (width.empty()) {
        return true;
    }
    int32_t kind = CMlSpace::FindSpaceByMathMLWidth(width, Options.Platform, Options.TargetVersion);
    if (const size_t point = width.find('.'); kind == -1 && point != std::string::npos) {
        // The same width with its number written otherwise ("1.0em", "0.50em").
        size_t end = point + 1;
        while (end < width.size() && width[end] >= '0' && width[end] <= '9') {
            ++end;
        }
        size_t cut = end;
        while (cut > point + 1 && width[cut - 1] == '0') {
            --cut;
        }
        if (cut == point + 1) {
            --cut;
        }
        kind = CMlSpace::FindSpaceByMathMLWidth(width.substr(0, cut) + width.substr(end), Options.Platform,
                                               Options.TargetVersion);
    }
    if (double points = 0.0; kind == -1) {
        // Any other width (MathJax's thin and thick spaces, a named space, a negative space): the space nearest
        // to it at the size of its place.
        const double size = SizeThatApplies(CMlAttribute(), &node);
        if (LengthInPoints(width, size, points)) {
            kind = CMlSpace::FindNearestSpace(points, size, Options.Platform, Options.TargetVersion);
        }
    }
    if (kind == -1) {
        return true;  // a width the equation has no space for
    }
    return Append<CMlSpace>("CMlMathML::ReadMSpace", nullptr, target, kind) != nullptr;
}

bool CMlMathML::ReadMStyle(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target) {
    CMlAttribute own = style;
    GetStyleAttributes(node, own);
    return ReadChildren(node.GetChildNodes(), own, target, 0, 0);
}

bool CMlMathML::ReadMPhantom(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target) {
    CMlAttribute own = style;
    GetStyleAttributes(node, own);
    // The content keeps its room, written in white.
    own.Color = kWhite;
    own.ColorId = Preference->GetColorIndex(kWhite, true, Options.Platform);
    return ReadChildren(node.GetChildNodes(), own, target, 0, 0);
}

std::vector<std::string> CMlMathML::SplitCharacters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t pos = 0; pos < text.size();) {
        const size_t at = pos;
        if (NextUtf8(text, pos) != ' ') {
            out.push_back(text.substr(at, pos - at));
        }
    }
    return out;
}

bool CMlMathML::ReadMFenced(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target) {
    const bool hasOpen = node.HasAttribute("open");
    const bool hasClose = node.HasAttribute("close");
    const std::string openText = hasOpen ? node.GetAttributeUtf8("open") : std::string("(");
    const std::string closeText = hasClose ? node.GetAttributeUtf8("close") : std::string(")");
    const uint32_t openCode = hasOpen ? node.GetAttributeChar("open") : 0;
    const uint32_t closeCode = hasClose ? node.GetAttributeChar("close") : 0;
    const CMlXMLNodeList children = node.GetChildNodes();
    const std::vector<CMlXMLNode> elements = GetElements(children, 0);
    const std::string separatorsText = node.GetAttributeUtf8("separators");
    const std::vector<std::string> separators = SplitCharacters(separatorsText);
    CMlAttribute own = style;
    GetStyleAttributes(node, own);

    // Two parts between a bar and no delimiters: the middle-bar form.
    if (openText.empty() && closeText.empty() && !separatorsText.empty() && elements.size() == 2) {
        int32_t middle = -1;
        if (!separators.empty() && separators.front() == "|") {
            middle = 22;
        } else if (node.GetAttributeChar("separators") == kDoubleVerticalLine) {
            middle = 24;
        }
        if (middle != -1) {
            auto* mid = Append<CMlMid>("CMlMathML::ReadMFenced", &style, target, middle);
            return mid != nullptr && ReadChildNode(children, style, mid->GetLeft(), 1, 0) &&
                   ReadChildNode(children, style, mid->GetRight(), 2, 0);
        }
    }

    if (openText.empty() && closeText.empty()) {
        return CreateFence(openText, closeText, openCode, closeCode, own, target) != nullptr;
    }
    // A delimiter no fence draws stands as its character at its place.
    const Delimiter open{openText, openCode, nullptr};
    const Delimiter close{closeText, closeCode, nullptr};
    CMlTemplate* content = nullptr;
    if (!OpenDelimited(open, close, own, own, target, content)) {
        return false;
    }
    // Without the attribute a comma stands between every two children; a list of none (empty or blank) puts
    // nothing between them.
    const bool listed = node.HasAttribute("separators");
    for (size_t i = 0; i < elements.size(); ++i) {
        if (i > 0 && !(listed && separators.empty())) {
            const std::string separator = separators.empty()          ? std::string(",")
                                          : i - 1 < separators.size() ? separators[i - 1]
                                                                      : separators.back();
            if (!CreateCharacter(separator, 0, style, content)) {
                return false;
            }
        }
        if (!ReadNode(elements[i], own, content, nullptr, nullptr, 0)) {
            return false;
        }
    }
    return CloseDelimited(close, own, target);
}
