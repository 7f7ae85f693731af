// The MathML reader's script elements: sub- and superscripts, under and over scripts and multiscripts. The
// characters in base and script positions choose the element: integrals and large operators with limits, primes
// and accents, decorations, braces and arrows under or over a row, arrows carrying text, wide accents, stacked
// relations, or a plain script layout.
#include <algorithm>
#include <optional>
#include <span>

#include "convert/import/latex/ml_latex_text.h"
#include "convert/import/mathml/ml_mathml.h"
#include "convert/tree/ml_accent.h"
#include "convert/tree/ml_arrow.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_fraction.h"
#include "convert/tree/ml_integral.h"
#include "convert/tree/ml_largeop.h"
#include "convert/tree/ml_multiline.h"
#include "convert/tree/ml_script.h"
#include "convert/tree/ml_underover.h"
#include "convert/tree/ml_vocab_tables.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "convert/tree/ml_vocab_words.h"
#include "convert/tree/ml_wideaccent.h"
#include "platform/codepage.h"

namespace {

constexpr const char* kReadMScript = "CMlMathML::ReadMScript";
constexpr const char* kReadMUnderOver = "CMlMathML::ReadMUnderOver";
constexpr const char* kReadMMultiScript = "CMlMathML::ReadMMultiScript";

constexpr uint32_t kReversedPrime = 0x2035;
constexpr uint32_t kIdenticalTo = 0x2261;

// The element a script or a base stands for: itself, or the one element inside rows and style wrappers of one
// element (a script's operator, a base's letter).
CMlXMLNode InnerElement(const CMlXMLNode& element) {
    CMlXMLNode node = element;
    for (int depth = 0; depth < 8; ++depth) {
        const std::string name = node.GetNodeName();
        if (name != "mrow" && name != "mstyle" && name != "mpadded") {
            break;
        }
        const std::vector<CMlXMLNode> inner = CMlMathML::GetElements(node.GetChildNodes(), 0);
        if (inner.size() != 1) {
            break;
        }
        node = inner.front();
    }
    return node;
}

// How an element of a row stands to the body of a large operator before it: an opening bracket takes the elements
// up to its partner, a closing bracket, a relation or a punctuation sign stays outside. A script on a bracket
// ((x)^2's closing) counts as the bracket.
enum class BodyRole { kElement, kOpening, kClosing, kOutside };

BodyRole BodyRoleOf(const CMlXMLNode& element) {
    CMlXMLNode node = element;
    const std::string name = node.GetNodeName();
    const bool scripted = name == "msup" || name == "msub" || name == "msubsup" || name == "munder" ||
                          name == "mover" || name == "munderover";
    if (scripted) {
        const std::vector<CMlXMLNode> parts = CMlMathML::GetElements(node.GetChildNodes(), 0);
        if (parts.empty()) {
            return BodyRole::kElement;
        }
        node = parts.front();
    }
    if (!node.IsNamed("mo")) {
        return BodyRole::kElement;
    }
    std::string text;
    uint32_t code = 0;
    int32_t pieces = 0;
    CMlMathML::GetNodeText(node, text, code, pieces);
    if (pieces != 1) {
        return BodyRole::kElement;
    }
    static constexpr uint32_t kOpenings[] = {'(', '[', '{', 0x27E8, 0x2329, 0x230A, 0x2308, 0x27E6, 0x27EE};
    static constexpr uint32_t kClosings[] = {')', ']', '}', 0x27E9, 0x232A, 0x230B, 0x2309, 0x27E7, 0x27EF};
    static constexpr uint32_t kPunctuation[] = {',', ';', '.', '!', '?'};
    const auto listed = [code](std::span<const uint32_t> codes) {
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    };
    if (listed(kOpenings)) {
        return BodyRole::kOpening;
    }
    if (listed(kClosings)) {
        return BodyRole::kClosing;
    }
    if (scripted) {
        return BodyRole::kElement;
    }
    const bool relation = code == '=' || code == '<' || code == '>' || CMlMultiLine::IsRelationCharacter(code);
    return relation || listed(kPunctuation) ? BodyRole::kOutside : BodyRole::kElement;
}

// The bar an "mo" (or a script on one) holds, "|" or U+2016, which opens an absolute value or a norm when it
// stands first; 0 for any other element.
uint32_t BarOf(const CMlXMLNode& element) {
    CMlXMLNode node = element;
    const std::string name = node.GetNodeName();
    if (name == "msup" || name == "msub" || name == "msubsup") {
        const std::vector<CMlXMLNode> parts = CMlMathML::GetElements(node.GetChildNodes(), 0);
        if (parts.empty()) {
            return 0;
        }
        node = parts.front();
    }
    if (!node.IsNamed("mo")) {
        return 0;
    }
    std::string text;
    uint32_t code = 0;
    int32_t pieces = 0;
    CMlMathML::GetNodeText(node, text, code, pieces);
    return pieces == 1 && (code == '|' || code == 0x2016 || code == 0x2223) ? code : 0;
}

// The step a bracket element makes in the depth of brackets; inside a body that a bar opens, that bar's like
// closes it.
int32_t BracketStep(const CMlXMLNode& element, uint32_t bar = 0) {
    if (bar != 0) {
        return BarOf(element) == bar ? -1 : 0;
    }
    const BodyRole role = BodyRoleOf(element);
    return role == BodyRole::kOpening ? 1 : role == BodyRole::kClosing ? -1 : 0;
}

// Characters that MathML's operator dictionary makes accents, as the web's converters write them, and the
// character the accent and decoration tables know each by. A bar character stands for the bar over one letter
// (U+00AF's accent) and for the line over or under a row; the horizontal bar only ever for the line.
struct DictionaryAccent {
    uint32_t Code;
    uint32_t TableCode;
    bool LineOnly;
};
constexpr DictionaryAccent kOverAccents[] = {
    {'^', 0x0302, false},   {'~', 0x02DC, false},   {0x02C9, 0x00AF, false}, {0x203E, 0x00AF, false},
    {0x02CA, 0x00B4, false}, {0x02CB, 0x0060, false}, {0x2015, 0x00AF, true},
};
constexpr DictionaryAccent kUnderAccents[] = {
    {0x203E, 0x00AF, true}, {0x2015, 0x00AF, true}, {'_', 0x00AF, true},
};

const DictionaryAccent* FindDictionaryAccent(uint32_t code, bool under) {
    for (const DictionaryAccent& row : under ? std::span<const DictionaryAccent>(kUnderAccents)
                                             : std::span<const DictionaryAccent>(kOverAccents)) {
        if (row.Code == code) {
            return &row;
        }
    }
    return nullptr;
}

constexpr uint32_t kCombiningRightArrow = 0x20D7;
constexpr uint32_t kRightArrow = 0x2192;
constexpr uint32_t kMacron = 0x00AF;

// The text of a token element, trimmed; false when the token holds an element.
bool TokenText(const CMlXMLNode& token, std::string& text) {
    const std::string name = token.GetNodeName();
    if (name != "mtext" && name != "mo" && name != "mi" && name != "mn") {
        return false;
    }
    const CMlXMLNodeList children = token.GetChildNodes();
    text.clear();
    for (uint32_t i = 0; i < children.GetLength(); ++i) {
        const CMlXMLNode child = children.Item(i);
        if (child.GetNodeType() != CMlXMLNode::kTextNode) {
            return false;
        }
        text += child.GetNodeValueUtf8();
    }
    text = CMlMathML::TrimText(text);
    return true;
}

// The accent a text of points over a base stands for (KaTeX's "\\dddot" and "\\ddddot" write their dots as an
// "mtext" of full stops): the combining three or four dots above; 0 for any other script.
uint32_t DotsAccent(const CMlXMLNode& script) {
    std::string text;
    if (const CMlXMLNode node = InnerElement(script); node.IsNamed("mn") || !TokenText(node, text)) {
        return 0;
    }
    return text == "..." ? 0x20DB : text == "...." ? 0x20DC : 0;
}

// True when a base is one character: a token of one character, alone in its rows and style wrappers.
bool IsOneCharacter(const CMlXMLNode& base) {
    std::string text;
    if (!TokenText(InnerElement(base), text) || text.empty()) {
        return false;
    }
    // One lead byte of UTF-8: the bytes after it continue it (10xxxxxx).
    const auto leads = std::count_if(text.begin(), text.end(),
                                     [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    return leads == 1;
}

// The ring operator as a lone superscript (every program's "^\\circ") is the degree sign.
constexpr uint32_t kRingOperator = 0x2218;

}  // namespace

bool CMlMathML::GetPart(const CMlXMLNodeList& children, int32_t position, Part& part, const char* location) {
    if (!GetElementAt(children, position, 0, part.Node)) {
        MlReportError(MlErrIllegalMathML, location);
        return false;
    }
    part.Elements = CountElements(part.Node.GetChildNodes(), 0);
    std::string text;
    part.Code = 0;
    part.Leaves = 0;
    GetNodeText(part.Node, text, part.Code, part.Leaves);
    if (part.Leaves == 0) {
        part.Code = 0;  // no text: no first code, and no lookup matches
    }
    return true;
}

bool CMlMathML::ReadPart(const CMlXMLNodeList& children, int32_t position, const CMlAttribute& style,
                         CMlTemplate* box, const char* location) {
    CMlXMLNode element;
    if (!GetElementAt(children, position, 0, element)) {
        MlReportError(MlErrIllegalMathML, location);
        return false;
    }
    return ReadNode(element, style, box, nullptr, nullptr, 0);
}

bool CMlMathML::ReadBody(const CMlXMLNode* next, bool* consumed, const CMlAttribute& style, CMlTemplate* box) {
    if (next == nullptr) {
        return true;
    }
    const BodyRole role = BodyRoleOf(*next);
    if (role == BodyRole::kClosing || role == BodyRole::kOutside) {
        return true;  // the sign stands after the operator, spaced as it is
    }
    if (consumed != nullptr) {
        *consumed = true;
    }
    if ((role == BodyRole::kOpening || BarOf(*next) != 0) && consumed != nullptr) {
        return ReadBracketBody(*next, style, box);
    }
    // The body is offered the element after it in turn: a body that is an operator with limits takes its own
    // body, scripts and all, as TeX reads a sum of a sum. The row passes over what the chain took.
    const RowFollowers row = followers_;
    const bool more = row.Taken < row.Count;
    const CMlXMLNode* after = more ? row.First + row.Taken : nullptr;
    followers_ = more ? RowFollowers{row.First, row.Count, row.Taken + 1} : RowFollowers{};
    bool afterTaken = false;
    const bool read = ReadNode(*next, style, box, after, after != nullptr ? &afterTaken : nullptr, 0);
    followers_ = RowFollowers{row.First, row.Count, afterTaken ? followers_.Taken : row.Taken};
    return read;
}

bool CMlMathML::ReadBracketBody(const CMlXMLNode& opening, const CMlAttribute& style, CMlTemplate* box) {
    const RowFollowers row = followers_;
    if (!ReadNode(opening, style, box, nullptr, nullptr, 0)) {
        return false;
    }
    // The elements after the bracket up to its partner and the partner's scripts; brackets of any kind pair
    // ([0,1)), a bar pairs with its like. Each is offered the one after it, as in a row: a large operator inside
    // takes its own body.
    const uint32_t bar = BodyRoleOf(opening) == BodyRole::kOpening ? 0 : BarOf(opening);
    int32_t depth = bar != 0 ? 1 : BracketStep(opening);
    size_t taken = row.Taken;
    bool read = true;
    while (read && depth > 0 && taken < row.Count) {
        const CMlXMLNode& element = row.First[taken];
        depth += BracketStep(element, bar);
        ++taken;
        const bool more = taken < row.Count;
        const CMlXMLNode* after = more ? row.First + taken : nullptr;
        followers_ = more ? RowFollowers{row.First, row.Count, taken + 1} : RowFollowers{};
        bool afterTaken = false;
        read = ReadNode(element, style, box, after, after != nullptr ? &afterTaken : nullptr, 0);
        if (afterTaken) {
            const size_t end = std::min(followers_.Taken, row.Count);
            for (size_t j = taken; j < end; ++j) {
                depth += BracketStep(row.First[j], bar);
            }
            taken = std::max(taken, end);
        }
    }
    followers_ = RowFollowers{row.First, row.Count, taken};
    return read;
}

std::optional<size_t> CMlMathML::ScriptedPartner(const std::vector<CMlXMLNode>& elements, size_t opening,
                                                  size_t end) {
    int32_t depth = 1;
    for (size_t i = opening + 1; i < std::min(end, elements.size()); ++i) {
        depth += BracketStep(elements[i]);
        if (depth == 0) {
            const std::string name = elements[i].GetNodeName();
            if (name == "msup" || name == "msub" || name == "msubsup") {
                return i;
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

bool CMlMathML::FitAccentToBase(CMlAccent& accent, int32_t templateNumber) {
    if (!CMlMathML::HoldsOneCharacter(*accent.GetContent())) {
        accent.SetTemplateNumber(templateNumber);
    }
    return true;
}

bool CMlMathML::OpensWithOperatorSign(uint32_t code) const {
    MlIntegralRecord integral{};
    MlBigOperatorRecord bigOperator{};
    return MlGetIntegralRecordByUnicode(code, Options.Platform, Options.TargetVersion, integral) ||
           MlGetBigOperatorRecordByUnicode(code, Options.Platform, Options.TargetVersion, bigOperator);
}

bool CMlMathML::IsLateMacTarget() const { return Options.Platform == 1 && Options.TargetVersion >= 510; }

bool CMlMathML::ReadMScript(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target, bool subscript,
                            bool superscript, const CMlXMLNode* next, bool* consumed) {
    if (consumed != nullptr) {
        *consumed = false;
    }
    const int32_t platform = Options.Platform;
    const int32_t version = Options.TargetVersion;
    const CMlXMLNodeList children = node.GetChildNodes();
    Part base;
    if (!GetPart(children, 1, base, kReadMScript)) {
        return false;
    }
    CMlAttribute own = style;
    GetStyleAttributes(node, own);
    const bool both = subscript && superscript;
    // The box of the first script, and of the second for both.
    auto readScripts = [&](CMlTemplate* first, CMlTemplate* second) {
        return ReadPart(children, 2, own, first, kReadMScript) &&
               (!both || ReadPart(children, 3, own, second, kReadMScript));
    };

    // A compound base is drawn at the size around it with its scripts after it at script size, as the same
    // formula typed as LaTeX: a fenced group and then its scripts, a name or a word and then its scripts, a row of
    // letters with the scripts after the last. Only a base that opens with an integral or a large-operator sign
    // takes the operator-script layouts, whose base is set larger; the later Mac targets never take them.
    if (base.Elements != 1 && base.Leaves > 1 && !IsLateMacTarget() && OpensWithOperatorSign(base.Code)) {
        const int32_t layout = both ? 24 : subscript ? 25 : 26;
        auto* script = Append<CMlScript>(kReadMScript, &own, target, layout);
        if (script == nullptr) {
            return false;
        }
        return ReadNode(base.Node, own, script->GetBase(), nullptr, nullptr, 0) &&
               readScripts(subscript ? script->GetLower() : script->GetUpper(), script->GetUpper());
    }

    // A lower limit on an integral or a large operator: the next element is its body.
    if (subscript && base.Leaves == 1) {
        MlIntegralRecord integral{};
        MlBigOperatorRecord bigOperator{};
        if (MlGetIntegralRecordByUnicode(base.Code, platform, version, integral)) {
            auto* sign = Append<CMlIntegral>(kReadMScript, &own, target, both ? 32 : 31,
                                             static_cast<uint8_t>(integral.fixedSign), integral.kind, integral.count);
            return sign != nullptr && readScripts(sign->GetLowerLimit(), sign->GetUpperLimit()) &&
                   ReadBody(next, consumed, own, sign->GetIntegrand());
        }
        if (MlGetBigOperatorRecordByUnicode(base.Code, platform, version, bigOperator)) {
            auto* sign = Append<CMlSum>(kReadMScript, &own, target, both ? 37 : 36, bigOperator.symbolId);
            return sign != nullptr && readScripts(sign->GetLowerLimit(), sign->GetUpperLimit()) &&
                   ReadBody(next, consumed, own, sign->GetOperand());
        }
    }

    Part script;
    if (!GetPart(children, 2, script, kReadMScript)) {
        return false;
    }
    // A prime as the superscript is an accent right of the base. Only a lone superscript: with a subscript as
    // well the second script would be lost.
    if (superscript && !subscript && script.Leaves == 1 && script.Code == kRingOperator && script.Elements == 0) {
        // The ring operator as the lone superscript ("^\\circ") is the degree sign after the base, as the LaTeX
        // paste gives it.
        return ReadNode(base.Node, own, target, nullptr, nullptr, 0) &&
               CreateSymbol(MlLatexFindSymbolByKey("\\degree"), own, target, "\\degree");
    }
    if (superscript && !subscript && script.Leaves == 1) {
        if (const int32_t accentCode = MlGetPrimeAccentCode(script.Code, platform, version); accentCode != -1) {
            auto* accent = Append<CMlAccent>(kReadMScript, &style, target, 1, accentCode, base.Leaves > 1 ? 50 : -1);
            return accent != nullptr && ReadNode(base.Node, style, accent->GetContent(), nullptr, nullptr, 0) &&
                   FitAccentToBase(*accent, 50);
        }
    }

    CMlMultiScript* scripts = AppendPostScript(both ? 15 : subscript ? 16 : 17, own, target, kReadMScript);
    return scripts != nullptr && ReadNode(base.Node, own, scripts->GetBase(), nullptr, nullptr, 0) &&
           readScripts(subscript ? scripts->GetPostSubscript(0) : scripts->GetPostSuperscript(0),
                       scripts->GetPostSuperscript(0));
}

bool CMlMathML::ReadMUnderOver(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target, bool under,
                               bool over, const CMlXMLNode* next, bool* consumed) {
    if (consumed != nullptr) {
        *consumed = false;
    }
    const int32_t platform = Options.Platform;
    const int32_t version = Options.TargetVersion;
    const CMlXMLNodeList children = node.GetChildNodes();
    CMlAttribute own = style;
    GetStyleAttributes(node, own);
    auto readBase = [&](const Part& base, CMlTemplate* box) {
        return ReadNode(base.Node, own, box, nullptr, nullptr, 0);
    };
    auto read = [&](int32_t position, CMlTemplate* box) {
        return ReadPart(children, position, own, box, kReadMUnderOver);
    };
    MlIntegralRecord integral{};
    MlBigOperatorRecord bigOperator{};

    if (under && over) {
        Part base;
        if (!GetPart(children, 1, base, kReadMUnderOver)) {
            return false;
        }
        if (base.Leaves == 1) {
            if (const int32_t arrow = MlGetLongArrowCode3(base.Code, platform, version); arrow != -1) {
                auto* element = Append<CMlLongArrow>(kReadMUnderOver, &own, target, 40, arrow);
                return element != nullptr && read(2, element->underBox) && read(3, element->overBox);
            }
            if (MlGetIntegralRecordByUnicode(base.Code, platform, version, integral)) {
                auto* sign = Append<CMlIntegral>(kReadMUnderOver, &own, target, 34,
                                                 static_cast<uint8_t>(integral.fixedSign), integral.kind,
                                                 integral.count);
                return sign != nullptr && read(2, sign->GetLowerLimit()) && read(3, sign->GetUpperLimit()) &&
                       ReadBody(next, consumed, own, sign->GetIntegrand());
            }
            if (MlGetBigOperatorRecordByUnicode(base.Code, platform, version, bigOperator)) {
                auto* sign = Append<CMlSum>(kReadMUnderOver, &own, target, 39, bigOperator.symbolId);
                return sign != nullptr && read(2, sign->GetLowerLimit()) && read(3, sign->GetUpperLimit()) &&
                       ReadBody(next, consumed, own, sign->GetOperand());
            }
            if (base.Code == '=' || base.Code == kIdenticalTo) {
                // The stretched bar stands for the relation: the over script above it, the under script below.
                auto* fraction =
                    Append<CMlFraction>(kReadMUnderOver, &own, target, 6, base.Code == '=' ? 25 : 58);
                return fraction != nullptr && read(3, fraction->GetNumerator()) &&
                       read(2, fraction->GetDenominator());
            }
        }
        auto* script = Append<CMlScript>(kReadMUnderOver, &own, target, 21);
        return script != nullptr && readBase(base, script->GetBase()) && read(2, script->GetLower()) &&
               read(3, script->GetUpper());
    }

    Part script;
    if (!GetPart(children, 2, script, kReadMUnderOver)) {
        return false;
    }
    Part base;
    if (!GetPart(children, 1, base, kReadMUnderOver)) {
        return false;
    }
    // The plain layouts: the script under or over the base.
    auto appendScript = [&]() {
        auto* element = Append<CMlScript>(kReadMUnderOver, &own, target, under ? 22 : 23);
        return element != nullptr && readBase(base, element->GetBase()) &&
               read(2, under ? element->GetLower() : element->GetUpper());
    };
    // An accent keeps the style it was given; its base is read with it too.
    auto appendAccent = [&](int32_t accentCode) {
        auto* element =
            Append<CMlAccent>(kReadMUnderOver, &style, target, 2, accentCode, base.Leaves > 1 ? 49 : -1);
        return element != nullptr && ReadNode(base.Node, style, element->GetContent(), nullptr, nullptr, 0) &&
               FitAccentToBase(*element, 49);
    };
    // The accent attribute of the element ("accentunder" under the base), or else that of the script's operator.
    const CMlXMLNode mark = InnerElement(script.Node);
    const std::string markAccent = mark.IsNamed("mo") ? mark.GetAttribute("accent") : std::string();
    std::string accentAttribute = node.GetAttribute(under ? "accentunder" : "accent");
    if (accentAttribute.empty() && under) {
        accentAttribute = node.GetAttribute("accent");
    }
    const bool notAccent = accentAttribute == "false" || (accentAttribute.empty() && markAccent == "false");
    // A character of the operator dictionary's accents: the line it stretches to over or under the base (a
    // decoration), the accent it is on the base, or, where the markup says neither, no accent at all.
    auto readDictionaryAccent = [&](const DictionaryAccent& row) -> std::optional<bool> {
        if (notAccent || !mark.IsNamed("mo")) {
            return std::nullopt;
        }
        const std::string stretchy = mark.GetAttribute("stretchy");
        const bool accentSaid = accentAttribute == "true" || (accentAttribute.empty() && markAccent == "true");
        const bool nothingSaid = accentAttribute.empty() && markAccent.empty() && stretchy.empty();
        // Stretched: said so, or a row under a mark the markup leaves as the dictionary has it (stretchy).
        const bool stretched = stretchy == "true" || (nothingSaid && base.Leaves > 1);
        if (!stretched && !accentSaid && stretchy != "false") {
            return std::nullopt;
        }
        if (stretched || row.LineOnly) {
            const int32_t decoration = under ? MlGetUnderDecorationCode(row.TableCode, platform, version)
                                             : MlGetOverDecorationCode(row.TableCode, platform, version);
            if (decoration != -1) {
                auto* element = Append<CMlUnderOver>(kReadMUnderOver, &own, target, under ? 45 : 46, decoration);
                return element != nullptr && readBase(base, element->Box);
            }
        }
        if (const int32_t accentCode = under ? -1 : MlGetAccentCode(row.TableCode, platform, version);
            accentCode != -1) {
            return appendAccent(accentCode);
        }
        return std::nullopt;
    };
    // Said to be an accent by the element or its operator, and not stretched over the base.
    const bool markedAccent = mark.IsNamed("mo") && !notAccent && mark.GetAttribute("stretchy") != "true" &&
                            (accentAttribute == "true" || markAccent == "true");
    // The bar that is an accent over one character, that both the element and its operator call an accent (the
    // window's own bar accent over a row), or that does not stretch (MathJax's "\\bar") is the bar accent, as the
    // LaTeX paste of "\\bar x" gives it; any other bar over a row, or stretched, is the line over it.
    if (over && script.Leaves == 1 && script.Code == kMacron && mark.IsNamed("mo") && !notAccent &&
        (mark.GetAttribute("stretchy") == "false" ||
         (markedAccent && (IsOneCharacter(base.Node) || (accentAttribute == "true" && markAccent == "true"))))) {
        if (const int32_t accentCode = MlGetAccentCode(kMacron, platform, version); accentCode != -1) {
            return appendAccent(accentCode);
        }
    }
    if (script.Leaves == 1) {
        // A decoration under or over the base.
        const int32_t decoration = under ? MlGetUnderDecorationCode(script.Code, platform, version)
                                         : MlGetOverDecorationCode(script.Code, platform, version);
        if (decoration != -1) {
            auto* element = Append<CMlUnderOver>(kReadMUnderOver, &own, target, under ? 45 : 46, decoration);
            return element != nullptr && readBase(base, element->Box);
        }
        if (const DictionaryAccent* row = under ? FindDictionaryAccent(script.Code, true) : nullptr) {
            if (const std::optional<bool> read = readDictionaryAccent(*row)) {
                return *read;
            }
        }
        // An arrow over or under a base is an accent on it; an arrow carrying a text stands in the base position
        // (below). One the markup calls no accent is an ordinary script. A right arrow that does not stretch, or
        // that its operator alone marks as an accent, is the vector accent; any other the arrow stretched over
        // (under) the base.
        const int32_t arrow = under ? MlGetUnderArrowCode(script.Code, platform, version)
                                    : MlGetOverArrowCode(script.Code, platform, version);
        if (arrow != -1 && notAccent) {
            return appendScript();
        }
        // The combining arrow as an accent that does not stretch (KaTeX's \\vec) is the vector accent too, and so
        // is the right arrow as such an accent over one character. Over a row the right arrow as an accent, and
        // any stretched arrow, is the arrow over its base (the window's own copies of that arrow over several
        // letters said no more than the accent).
        const bool vector =
            over && mark.IsNamed("mo") &&
            (mark.GetAttribute("stretchy") == "false" || (markAccent == "true" && accentAttribute != "true") ||
             (accentAttribute == "true" && markedAccent &&
              (script.Code == kCombiningRightArrow || (script.Code == kRightArrow && IsOneCharacter(base.Node)))));
        // The combining right arrow above is the right arrow's accent.
        const uint32_t vectorCode = script.Code == kCombiningRightArrow ? kRightArrow : script.Code;
        if (const int32_t accentCode = vector ? MlGetAccentCode(vectorCode, platform, version) : -1;
            arrow != -1 && accentCode != -1) {
            return appendAccent(accentCode);
        }
        if (arrow != -1) {
            auto* element = Append<CMlUnderOver>(kReadMUnderOver, &own, target, under ? 43 : 44, arrow);
            return element != nullptr && readBase(base, element->Box);
        }
        if (over) {
            if (const int32_t wide = MlGetWideAccentCode(script.Code, platform, version); wide != -1) {
                auto* element = Append<CMlWide>(kReadMUnderOver, &own, target, wide);
                return element != nullptr && readBase(base, element->contentBox);
            }
        }
    }

    if (under) {
        if (base.Leaves == 1) {
            if (const int32_t arrow = MlGetLongArrowCode(base.Code, platform, version); arrow != -1) {
                auto* element = Append<CMlLongArrow>(kReadMUnderOver, &own, target, 41, arrow);
                return element != nullptr && read(2, element->underBox);
            }
            if (MlGetIntegralRecordByUnicode(base.Code, platform, version, integral)) {
                auto* sign = Append<CMlIntegral>(kReadMUnderOver, &own, target, 33,
                                                 static_cast<uint8_t>(integral.fixedSign), integral.kind,
                                                 integral.count);
                return sign != nullptr && read(2, sign->GetLowerLimit()) &&
                       ReadBody(next, consumed, own, sign->GetIntegrand());
            }
            if (MlGetBigOperatorRecordByUnicode(base.Code, platform, version, bigOperator)) {
                auto* sign = Append<CMlSum>(kReadMUnderOver, &own, target, 38, bigOperator.symbolId);
                return sign != nullptr && read(2, sign->GetLowerLimit()) &&
                       ReadBody(next, consumed, own, sign->GetOperand());
            }
        }
        return appendScript();
    }

    if (base.Leaves == 1) {
        if (const int32_t arrow = MlGetLongArrowCode2(base.Code, platform, version); arrow != -1) {
            auto* element = Append<CMlLongArrow>(kReadMUnderOver, &own, target, 42, arrow);
            return element != nullptr && read(2, element->overBox);
        }
    }
    if (script.Leaves == 1) {
        if (const DictionaryAccent* row = FindDictionaryAccent(script.Code, false)) {
            if (const std::optional<bool> read = readDictionaryAccent(*row)) {
                return *read;
            }
        }
    }
    const uint32_t dots = script.Leaves == 1 ? DotsAccent(script.Node) : 0;
    // An accent over a row is the accent only where both the element and its operator call it one (the window's
    // own accent over a row, "\\breve{eu}"); other programs' marks over a row stay marks over it.
    const bool accentOverRow = accentAttribute == "true" && markAccent == "true";
    if (script.Leaves == 1 && (base.Leaves <= 1 || IsLateMacTarget() || accentOverRow)) {
        if (const int32_t accentCode = MlGetAccentCode(dots != 0 ? dots : script.Code, platform, version);
            accentCode != -1) {
            return appendAccent(accentCode);
        }
    }
    if (const int32_t sign = dots != 0 ? MlFindSymbolByUnicode(dots) : -1; sign != -1) {
        // Dots no accent stands for: their sign over the base, as the LaTeX paste sets "\\ddddot".
        auto* element = Append<CMlScript>(kReadMUnderOver, &own, target, 23);
        return element != nullptr && readBase(base, element->GetBase()) &&
               CreateSymbol(sign, own, element->GetUpper(), CodeDetail(dots));
    }
    return appendScript();
}

bool CMlMathML::ReadMMultiScript(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target) {
    const int32_t platform = Options.Platform;
    const int32_t version = Options.TargetVersion;
    const CMlXMLNodeList children = node.GetChildNodes();
    const std::vector<CMlXMLNode> elements = GetElements(children, 0);
    Part base;
    if (!GetPart(children, 1, base, kReadMMultiScript)) {
        return false;
    }
    // Positions (from 0) of the post scripts and of the pre scripts.
    std::vector<size_t> post;
    std::vector<size_t> pre;
    bool prescripts = false;
    for (size_t i = 1; i < elements.size(); ++i) {
        if (!prescripts && elements[i].IsNamed("mprescripts")) {
            prescripts = true;
            continue;
        }
        (prescripts ? pre : post).push_back(i);
    }
    const auto postPairs = static_cast<int32_t>((post.size() + 1) / 2);
    const auto prePairs = static_cast<int32_t>((pre.size() + 1) / 2);

    // A lone reversed prime before the base is an accent left of it. A pair of one place is no such pair and is
    // read as any other.
    if (prePairs == 1 && postPairs == 0 && pre.size() == 2 && (base.Leaves <= 1 || IsLateMacTarget())) {
        Part first;
        Part second;
        if (!GetPart(children, 3, first, kReadMMultiScript) || !GetPart(children, 4, second, kReadMMultiScript)) {
            return false;
        }
        const int32_t accentCode =
            second.Leaves == 1 && second.Code == kReversedPrime ? MlGetReversedPrimeCode(second.Code, platform, version)
                                                                : -1;
        if (first.Node.IsNamed("none") && accentCode != -1) {
            auto* accent =
                Append<CMlAccent>(kReadMMultiScript, &style, target, 0, accentCode, base.Leaves > 1 ? 48 : -1);
            return accent != nullptr && ReadNode(base.Node, style, accent->GetContent(), nullptr, nullptr, 0) &&
                   FitAccentToBase(*accent, 48);
        }
    }

    CMlAttribute own = style;
    GetStyleAttributes(node, own);
    CMlMultiScript* scripts = CMlMultiScript::Create(prePairs, postPairs);
    if (scripts == nullptr) {
        MlReportError(MlErrMemory, kReadMMultiScript);
        return false;
    }
    target->AddChild(scripts);
    scripts->SetStyle(own);
    if (!ReadNode(base.Node, own, scripts->GetBase(), nullptr, nullptr, 0)) {
        return false;
    }
    // Pairs of places, the first the subscript and the second the superscript; "none" marks an empty place. A
    // final pair of one place has no superscript.
    auto readPairs = [&](const std::vector<size_t>& places, bool before) {
        for (size_t k = 0; 2 * k < places.size(); ++k) {
            const CMlXMLNode& first = elements[places[2 * k]];
            const CMlXMLNode* second = 2 * k + 1 < places.size() ? &elements[places[2 * k + 1]] : nullptr;
            const bool hasSub = !first.IsNamed("none");
            const bool hasSup = second != nullptr && !second->IsNamed("none");
            const auto index = static_cast<int32_t>(k);
            CMlBox* subBox = before ? scripts->GetPreSubscript(index) : scripts->GetPostSubscript(index);
            CMlBox* supBox = before ? scripts->GetPreSuperscript(index) : scripts->GetPostSuperscript(index);
            int32_t kind = 0;
            bool read = true;
            if (hasSub && hasSup) {
                kind = 15;
                read = ReadNode(first, own, subBox, nullptr, nullptr, 0) &&
                       ReadNode(*second, own, supBox, nullptr, nullptr, 0);
            } else if (hasSub) {
                kind = 16;
                read = ReadNode(first, own, subBox, nullptr, nullptr, 0);
            } else {
                kind = 17;
                read = ReadNode(second != nullptr ? *second : first, own, supBox, nullptr, nullptr, 0);
            }
            if (!read) {
                return false;
            }
            if (before) {
                scripts->SetPreScriptKind(index, kind + 3);
            } else {
                scripts->SetPostScriptKind(index, kind);
            }
        }
        return true;
    };
    return readPairs(post, false) && readPairs(pre, true);
}
