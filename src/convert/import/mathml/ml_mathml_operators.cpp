// The operators of content MathML: fractions, powers, roots, bars and fences of their fixed forms, maximum and
// minimum, and the operators written between their operands.
#include "convert/import/mathml/ml_mathml.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_fence.h"
#include "convert/tree/ml_fraction.h"
#include "convert/tree/ml_root.h"
#include "convert/tree/ml_script.h"
#include "convert/tree/ml_underover.h"

namespace {

// Turns content MathML operators into elements of the equation tree. A method usually appends its
// element, takes the slots out of it (numerator, radicand, fence content) and reads the operands
// into them, so the element must exist before its operands are read. Operands come from a node
// list beginning at index start, and ReadChildNode picks one by its ordinal, counted from 1. A
// false result from any step ends the method at once and goes back to the caller. The constants
// below name the method for Append and MlReportError.
constexpr const char* kReadDivide = "CMlMathML::ReadDivide";
constexpr const char* kReadPower = "CMlMathML::ReadPower";
constexpr const char* kReadRoot = "CMlMathML::ReadRoot";
constexpr const char* kReadQuotient = "CMlMathML::ReadQuotient";
constexpr const char* kReadFactorial = "CMlMathML::ReadFactorial";
constexpr const char* kReadMaxMin = "CMlMathML::ReadMaxMin";
constexpr const char* kReadConjugate = "CMlMathML::ReadConjugate";
constexpr const char* kReadFloorCeiling = "CMlMathML::ReadFloorCeiling";
constexpr const char* kReadFactorof = "CMlMathML::ReadFactorof";
constexpr const char* kReadInverse = "CMlMathML::ReadInverse";
constexpr const char* kReadDomain = "CMlMathML::ReadDomain";

// How an operator written between its operands looks: a symbol, or a text (none when empty); with `Mac` set,
// Mac targets from version 450 on take that symbol instead; `Unknown` rows have no sign and are written as a red
// "?".
struct NaryRow {
    const char* Name;
    // A value of -1 means the row has no symbol, and Text is tried instead.
    int32_t Symbol;
    // Must not be null, since a std::string is built from it. With Symbol -1 and an empty text, as
    // for "times", the operands stand side by side with nothing between them.
    const char* Text;
    // A value of -1 leaves the row as it is on late Mac targets too.
    int32_t MacSymbol;
    // Yields to MacSymbol: "notin" becomes symbol 603 on a late Mac target and the red "?" on the
    // others.
    bool Unknown;
};

// Looked up by exact name, first match first. A name with no row is not an error: ReadNaryOperator
// then reads the operands without a sign.
constexpr NaryRow kNaryRows[] = {
    {"compose", 134, "", -1, false},
    {"minus", -1, "-", -1, false},
    {"plus", -1, "+", -1, false},
    {"rem", -1, " mod ", -1, false},
    {"times", -1, "", -1, false},
    {"and", 522, "", -1, false},
    {"or", 519, "", -1, false},
    {"xor", -1, " xor ", -1, false},
    {"implies", 37, "", -1, false},
    {"in", 226, "", -1, false},
    {"notin", -1, "", 603, true},
    {"subset", 438, "", -1, false},
    {"prsubset", 437, "", -1, false},
    {"notsubset", 440, "", -1, false},
    {"notprsubset", -1, "", -1, true},
    {"setdiff", -1, "", -1, true},
    {"cartesianproduct", 464, "", -1, false},
    {"eq", -1, "=", -1, false},
    {"neq", 304, "", -1, false},
    {"gt", -1, ">", 575, false},
    {"lt", -1, "<", 574, false},
    {"geq", 198, "", -1, false},
    {"leq", 257, "", -1, false},
    {"equivalent", 188, "", -1, false},
    {"approx", 60, "", -1, false},
    {"vectorproduct", 464, "", -1, false},
    {"scalarproduct", 126, "", -1, false},
    {"outerproduct", 352, "", -1, false},
};

}  // namespace

// Variant 6 is the one ReadMFrac takes for a plain fraction with a bar. Operand 1 goes above and
// operand 2 below; a third is not read.
bool CMlMathML::ReadDivide(const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target,
                           uint32_t start) {
    auto* fraction = Append<CMlFraction>(kReadDivide, &style, target, 6, -1);
    return fraction != nullptr && ReadChildNode(list, style, fraction->GetNumerator(), 1, start) &&
           ReadChildNode(list, style, fraction->GetDenominator(), 2, start);
}

// Exactly two operands are accepted: the first becomes the base, the second the superscript, so x
// and 2 give x with a raised 2.
bool CMlMathML::ReadPower(const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target,
                          uint32_t start) {
    if (CountElements(list, start) != 2) {
        MlReportError(MlErrIllegalMathML, kReadPower);
        return false;
    }
    CMlMultiScript* scripts = AppendPostScript(17, style, target, kReadPower);
    return scripts != nullptr && ReadChildNode(list, style, scripts->GetBase(), 1, start) &&
           ReadChildNode(list, style, scripts->GetPostSuperscript(0), 2, start);
}

bool CMlMathML::ReadRoot(const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target,
                         uint32_t start) {
    // Of two operands the first is the index, whatever it is: a "degree" written first gives its content.
    if (CountElements(list, start) == 1) {
        // One operand makes a square root, variant 11, which has no index to fill.
        auto* root = Append<CMlRoot>(kReadRoot, &style, target, 11);
        return root != nullptr && ReadChildNode(list, style, root->GetRadicand(), 1, start);
    }
    // Variant 12 has an index slot. The operand order is the reverse of the one ReadMRoot reads,
    // where the radicand comes first: here 3 and x give the cube root of x.
    auto* root = Append<CMlRoot>(kReadRoot, &style, target, 12);
    return root != nullptr && ReadChildNode(list, style, root->GetIndex(), 1, start) &&
           ReadChildNode(list, style, root->GetRadicand(), 2, start);
}

// Writes the quotient as a fraction inside square brackets. Variant 10 is the bevelled form of
// ReadMFrac, and the fraction goes into the fence's content, not into target.
bool CMlMathML::ReadQuotient(const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target,
                             uint32_t start) {
    CMlFence* fence = CreateFence("[", "]", 0, 0, style, target);
    if (fence == nullptr) {
        return false;
    }
    auto* fraction = Append<CMlFraction>(kReadQuotient, &style, fence->GetContent(), 10, -1);
    return fraction != nullptr && ReadChildNode(list, style, fraction->GetNumerator(), 1, start) &&
           ReadChildNode(list, style, fraction->GetDenominator(), 2, start);
}

bool CMlMathML::ReadFactorial(const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target,
                              uint32_t start) {
    if (CountElements(list, start) != 1) {
        MlReportError(MlErrIllegalMathML, kReadFactorial);
        return false;
    }
    // The operand must be read first, because both calls write to the same target and the "!" has
    // to follow it.
    return ReadChildNode(list, style, target, 1, start) && CreateCharacter("!", 0, style, target);
}

// Writes the name and then braces, in one of two forms: a list of operands such as max{a, b, c},
// or, with a bound variable and a condition, the set form of expression, bar and condition.
bool CMlMathML::ReadMaxMin(const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target,
                           uint32_t start, const std::string& name) {
    // Bound variables and the condition count as elements here, so a bound variable with one
    // operand passes the check.
    const int32_t count = CountElements(list, start);
    if (count < 2) {
        MlReportError(MlErrIllegalMathML, kReadMaxMin);
        return false;
    }
    const int32_t bvars = CountBvars(list, start);
    std::string variable;
    std::string degree;
    uint32_t code = 0;
    bool found = false;
    // Only the first bound variable's value is fetched. Without bound variables found stays false,
    // which rules out the set form below.
    if (bvars > 0 && !GetBvarValue(list, start, 1, variable, code, degree, found)) {
        return false;
    }
    const char* separator = bvars > 0 ? "|" : ",";
    CMlXMLNode condition;
    const int32_t conditionAt = FindChildElement(list, "condition", -1, start, condition);

    if (!CreateCharacter(name, 0, style, target)) {
        return false;
    }
    CMlFence* fence = CreateFence("{", "}", 0, 0, style, target);
    if (fence == nullptr) {
        return false;
    }
    CMlTemplate* content = fence->GetContent();
    // Both parts are needed for the set form; with either one absent the elements are written out
    // as a plain list.
    if (found && conditionAt != -1) {
        // The expression after the bound variables and the condition, else the variable; then the condition.
        const bool expression = count >= bvars + 2;
        // The ordinal skips the bound variables and one condition. With one variable, a condition
        // and an expression, count is 3, which reaches 1 + 2, and element 3 is read. With only the
        // variable and the condition, count is 2 and the variable's name is written instead.
        const bool head = expression ? ReadChildNode(list, style, content, bvars + 2, start)
                                     : CreateCharacter(variable, 0, style, content);
        return head && CreateCharacter("|", 0, style, content) &&
               ReadNode(condition, style, content, nullptr, nullptr, 0);
    }
    bool first = true;
    // Every element is written here, bound variables included, with the separator before each but
    // the first: "," for plain operands, "|" once a variable is bound.
    for (const CMlXMLNode& operand : GetElements(list, start)) {
        if ((!first && !CreateCharacter(separator, 0, style, content)) ||
            !ReadNode(operand, style, content, nullptr, nullptr, 0)) {
            return false;
        }
        first = false;
    }
    return true;
}

// Picks the sign once from the table, then writes it between the operands, or before a lone one:
// minus gives "-a" for one operand and "a-b-c" for three. With no operands it writes nothing and
// succeeds.
bool CMlMathML::ReadNaryOperator(const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target,
                                 uint32_t start, const std::string& name) {
    const NaryRow* row = nullptr;
    for (const NaryRow& candidate : kNaryRows) {
        if (name == candidate.Name) {
            row = &candidate;
            break;
        }
    }
    if (row == nullptr) {
        return ReadChildren(list, style, target, start, 0);
    }
    const bool lateMac = Options.Platform == 1 && Options.TargetVersion >= 450;
    int32_t symbol = row->Symbol;
    std::string text = row->Text;
    // A copy, so that the red of an unknown sign does not reach the operands, which are read with
    // style.
    CMlAttribute sign = style;
    // This test must come before the Unknown one, or "notin" would lose its Mac symbol. The row's
    // text may stay set, as writeSign looks at the symbol first.
    if (lateMac && row->MacSymbol != -1) {
        symbol = row->MacSymbol;
    } else if (row->Unknown) {
        // No sign of the symbol table stands for it: a red question mark holds its place.
        symbol = -1;
        text = "?";
        sign.Set = 1;
        sign.Color = 0xFF0000;
        sign.ColorId = RedColorId();
        // Stands outside writeSign so that the warning is given once per operator, however many
        // signs are written.
        MlReportWarning("The Tag is not supported. Converted to '?'", name);
    }
    auto writeSign = [&]() {
        if (symbol != -1) {
            return CreateSymbol(symbol, sign, target);
        }
        // An empty text counts as success, so an operator without a sign does not stop the
        // reading.
        return text.empty() || CreateCharacter(text, 0, sign, target);
    };

    // A single operand takes the operator before it; more take it between each two.
    if (CountElements(list, start) == 1 && !writeSign()) {
        return false;
    }
    bool first = true;
    const uint32_t length = list.GetLength();
    for (uint32_t i = start; i < length; ++i) {
        const CMlXMLNode node = list.Item(i);
        // Text and other non-element nodes between operands are passed over. That is why first,
        // and not the index, decides whether a sign is due.
        if (node.GetNodeType() != CMlXMLNode::kElementNode) {
            continue;
        }
        if ((!first && !writeSign()) || !ReadNode(node, style, target, nullptr, nullptr, 0)) {
            return false;
        }
        first = false;
    }
    return true;
}

// The sign precedes the operand, and only the first operand is read.
bool CMlMathML::ReadNot(const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target,
                        uint32_t start) {
    return CreateSymbol(306, style, target) && ReadChildNode(list, style, target, 1, start);
}

bool CMlMathML::ReadAbs(const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target,
                        uint32_t start) {
    CMlFence* fence = CreateFence("|", "|", 0, 0, style, target);
    return fence != nullptr && ReadChildNode(list, style, fence->GetContent(), 1, start);
}

// The pair 46 and 23 is the bar over the content that ReadMEnclose also draws for a top side.
bool CMlMathML::ReadConjugate(const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target,
                              uint32_t start) {
    auto* bar = Append<CMlUnderOver>(kReadConjugate, &style, target, 46, 23);
    return bar != nullptr && ReadChildNode(list, style, bar->Box, 1, start);
}

bool CMlMathML::ReadFloorCeiling(const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target,
                                 uint32_t start, const std::string& name) {
    // Any name other than "floor" is drawn as the ceiling, so the caller must pass only these two.
    // The delimiter pairs are 11 and 12 for the floor, 13 and 14 for the ceiling.
    const bool floor = name == "floor";
    auto* fence = Append<CMlFence>(kReadFloorCeiling, &style, target, 0, floor ? 11 : 13, floor ? 12 : 14);
    return fence != nullptr && ReadChildNode(list, style, fence->GetContent(), 1, start);
}

// Uses the middle-bar form that ReadMFenced makes for the separator "|": operands a and b give
// a|b.
bool CMlMathML::ReadFactorof(const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target,
                             uint32_t start) {
    auto* mid = Append<CMlMid>(kReadFactorof, &style, target, 22);
    return mid != nullptr && ReadChildNode(list, style, mid->GetLeft(), 1, start) &&
           ReadChildNode(list, style, mid->GetRight(), 2, start);
}

bool CMlMathML::ReadTendsto(const CMlXMLNode& op, const CMlXMLNodeList& list, const CMlAttribute& style,
                            CMlTemplate* target, uint32_t start) {
    const std::string type = op.GetAttribute("type");
    // The type stands on the operator element, not among the operands, hence the op parameter. An
    // absent or different type takes the general arrow, 401.
    const int32_t arrow = type == "above" ? 413 : type == "below" ? 305 : 401;
    return ReadChildNode(list, style, target, 1, start) && CreateSymbol(arrow, style, target) &&
           ReadChildNode(list, style, target, 2, start);
}

// Builds the same script element as ReadPower, but takes one operand and fills the superscript
// itself with "-1".
bool CMlMathML::ReadInverse(const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target,
                            uint32_t start) {
    if (CountElements(list, start) != 1) {
        MlReportError(MlErrIllegalMathML, kReadInverse);
        return false;
    }
    CMlMultiScript* scripts = AppendPostScript(17, style, target, kReadInverse);
    return scripts != nullptr && ReadChildNode(list, style, scripts->GetBase(), 1, start) &&
           CreateCharacter("-1", 0, style, scripts->GetPostSuperscript(0));
}

// The name is written as text before the parentheses, so the name "domain" with operand f gives
// domain(f).
bool CMlMathML::ReadDomain(const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target,
                           uint32_t start, const std::string& name) {
    if (CountElements(list, start) != 1) {
        MlReportError(MlErrIllegalMathML, kReadDomain);
        return false;
    }
    if (!CreateCharacter(name, 0, style, target)) {
        return false;
    }
    CMlFence* fence = CreateFence("(", ")", 0, 0, style, target);
    return fence != nullptr && ReadChildNode(list, style, fence->GetContent(), 1, start);
}
