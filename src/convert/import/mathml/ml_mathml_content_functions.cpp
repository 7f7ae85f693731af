// Content MathML quantifiers, unions and intersections, exponentials and logarithms, statistics, the matrix
// operators, named functions, identifiers applied as functions, and the "set" and "list" containers.
#include <algorithm>
#include <string>
#include <vector>

#include "convert/import/mathml/ml_mathml.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_fence.h"
#include "convert/tree/ml_script.h"

namespace {

// Only the readers that report an error or append a node themselves need a location here. The
// others leave reporting to the helpers they call.
constexpr const char* kReadForall = "CMlMathML::ReadForall";
constexpr const char* kReadUnionIntersect = "CMlMathML::ReadUnionIntersect";
constexpr const char* kReadExp = "CMlMathML::ReadExp";
constexpr const char* kReadLog = "CMlMathML::ReadLog";
constexpr const char* kReadMean = "CMlMathML::ReadMean";
constexpr const char* kReadTranspose = "CMlMathML::ReadTranspose";
constexpr const char* kReadSelector = "CMlMathML::ReadSelector";

// The values are CreateSymbol numbers; the character each one draws is noted beside it.
constexpr int32_t kForAll = 195;        // U+2200
constexpr int32_t kExists = 192;        // U+2203
constexpr int32_t kUnion = 147;         // U+22C3
constexpr int32_t kIntersection = 128;  // U+22C2
constexpr int32_t kSmallSigma = 418;    // U+03C3
constexpr int32_t kRealPart = 35;       // U+211C
constexpr int32_t kImaginaryPart = 15;  // U+2111

}  // namespace

// Writes the elements from position first to position last, 1-based and both included, with a
// separator between each two. A separatorSymbol other than -1 takes the place of the text. When
// last is below first, as for an empty list with 1 and 0, nothing is written and the result is
// true.
bool CMlMathML::ReadSeparated(const std::vector<CMlXMLNode>& elements, int32_t first, int32_t last,
                              const std::string& separator, int32_t separatorSymbol, const CMlAttribute& style,
                              CMlTemplate* target) {
    for (int32_t k = first; k <= last; ++k) {
        // The separator goes before every element but the first, so none trails at the end: 1 to 3
        // with "," gives a,b,c.
        if (k > first) {
            const bool written = separatorSymbol != -1 ? CreateSymbol(separatorSymbol, style, target)
                                                       : CreateCharacter(separator, 0, style, target);
            if (!written) {
                return false;
            }
        }
        if (!ReadElementRange(elements, k, k, style, target)) {
            return false;
        }
    }
    return true;
}

// Writes the quantifier, its head, a colon and the statement. With variable x, condition x>0 and
// statement P the result is the sign followed by x>0:P; without the condition it is x:P.
bool CMlMathML::ReadForall(const CMlXMLNode& /*op*/, const CMlXMLNodeList& list, const CMlAttribute& style,
                           const std::string& name, CMlTemplate* target, uint32_t start) {
    BoundVariable bvar;
    std::string domain;
    int32_t domainAt = -1;
    if (!GetFirstBvar(list, start, bvar) ||
        !GetDomainOfApplicationValue(list, start, domain, domainAt)) {
        return false;
    }
    CMlXMLNode condition;
    const int32_t conditionAt = FindChildElement(list, "condition", -1, start, condition);
    // The head needs one of the two. This test comes before the sign is written, so the error
    // leaves the target unchanged.
    if (!bvar.Found && conditionAt == -1) {
        MlReportError(MlErrIllegalMathML, kReadForall);
        return false;
    }
    // A name other than "forall" gets the sign for existence.
    if (!CreateSymbol(name == "forall" ? kForAll : kExists, style, target)) {
        return false;
    }
    // The condition names the variable itself.
    const bool head = conditionAt != -1 ? ReadNode(condition, style, target, nullptr, nullptr, 0)
                                        : CreateCharacter(bvar.Variable, 0, style, target);
    // The element count doubles as a 1-based position, so the statement is the last element of the
    // list, however many variables or conditions precede it.
    if (!head || !CreateCharacter(":", 0, style, target) ||
        !ReadChildNode(list, style, target, CountElements(list, start), start)) {
        return false;
    }
    // The domain's text comes last. A domain that is absent or empty is no error, and the method
    // then succeeds without writing it.
    return domainAt == -1 || domain.empty() || CreateCharacter(domain, 0, style, target);
}

// Has two forms: with a bound variable one large sign with its range below, without one the sign
// between the operands, so that A, B and C become a chain of three.
bool CMlMathML::ReadUnionIntersect(const CMlXMLNode& /*op*/, const CMlXMLNodeList& list, const CMlAttribute& style,
                                   CMlTemplate* target, const std::string& name, uint32_t start) {
    const int32_t symbol = name == "union" ? kUnion : kIntersection;
    BoundVariable bvar;
    if (!GetFirstBvar(list, start, bvar)) {
        MlReportError(MlErrIllegalMathML, kReadUnionIntersect);
        return false;
    }
    // This form reads by position: variable first, condition or domain second, set third, and a
    // gap is reported by ReadChildNode. A "domainofapplication" in second place inside the "apply"
    // goes through ReadDomainOfApplication, which puts the element sign between the variable and
    // the domain.
    if (bvar.Found) {
        // The sign with the variable and its condition below, then the set it ranges over.
        auto* script = Append<CMlScript>(kReadUnionIntersect, &style, target, 22);
        return script != nullptr && CreateSymbol(symbol, style, script->GetBase()) &&
               CreateCharacter(bvar.Variable, 0, style, script->GetLower()) &&
               ReadChildNode(list, style, script->GetLower(), 2, start) &&
               ReadChildNode(list, style, target, 3, start);
    }
    // Every set with the sign between each two; fewer than two sets miss an operand.
    const std::vector<CMlXMLNode> sets = GetElements(list, start);
    // With one set the upper bound is still 2, so ReadSeparated is sent to a position the list
    // does not have. With three sets it is 3.
    const int32_t last = std::max<int32_t>(2, static_cast<int32_t>(sets.size()));
    // The separator text is left empty because the symbol, which is not -1 here, takes its place.
    return ReadSeparated(sets, 1, last, std::string(), symbol, style, target);
}

// Writes the exponential as a power: the letter e is the base and the first operand its
// superscript. The operand is checked for before the script node is appended, so an empty call
// adds nothing.
bool CMlMathML::ReadExp(const CMlXMLNode& /*op*/, const CMlXMLNodeList& list, const CMlAttribute& style,
                        CMlTemplate* target, uint32_t start) {
    if (CountElements(list, start) < 1) {
        MlReportError(MlErrIllegalMathML, kReadExp);
        return false;
    }
    CMlMultiScript* scripts = AppendPostScript(17, style, target, kReadExp);
    return scripts != nullptr && CreateCharacter("e", 0, style, scripts->GetBase()) &&
           ReadChildNode(list, style, scripts->GetPostSuperscript(0), 1, start);
}

// Puts the operand right after the name, without parentheses. A missing operand is reported by
// ReadChildNode, by which time "ln" is already in the target.
bool CMlMathML::ReadLn(const CMlXMLNode& /*op*/, const CMlXMLNodeList& list, const CMlAttribute& style,
                       const std::string& /*name*/, CMlTemplate* target, uint32_t start) {
    return CreateCharacter("ln", 0, style, target) && ReadChildNode(list, style, target, 1, start);
}

// One operand gives "log" and the operand. Otherwise the first operand becomes the subscript of
// "log" and the second follows it, so base 2 and x give log with a lowered 2, then x. An empty
// list also takes this second path and fails at the first operand.
bool CMlMathML::ReadLog(const CMlXMLNode& /*op*/, const CMlXMLNodeList& list, const CMlAttribute& style,
                        CMlTemplate* target, uint32_t start) {
    if (CountElements(list, start) == 1) {
        return CreateCharacter("log", 0, style, target) && ReadChildNode(list, style, target, 1, start);
    }
    // The base is the first operand, whatever its name: a subscript after the name, both at their usual sizes.
    CMlMultiScript* scripts = AppendPostScript(16, style, target, kReadLog);
    return scripts != nullptr && CreateCharacter("log", 0, style, scripts->GetBase()) &&
           ReadChildNode(list, style, scripts->GetPostSubscript(0), 1, start) &&
           ReadChildNode(list, style, target, 2, start);
}

// Builds a prefix, a fence and its content in turn. For data x and y, the standard deviation gives
// sigma(x,y), the variance gives sigma(x,y) with a raised 2, and median and mode give their name
// before (x,y). The mean and the moment have no prefix and use another pair of delimiters.
bool CMlMathML::ReadMean(const CMlXMLNode& /*op*/, const CMlXMLNodeList& list, const CMlAttribute& style,
                         CMlTemplate* target, const std::string& name, uint32_t start) {
    const bool angles = name == "mean" || name == "moment";
    if (name == "sdev" || name == "variance") {
        if (!CreateSymbol(kSmallSigma, style, target)) {
            return false;
        }
    } else if ((name == "median" || name == "mode") && !CreateCharacter(name, 0, style, target)) {
        return false;
    }
    // The fence goes here: directly into the target, or for a variance into the base of a script
    // whose superscript is 2. Sigma is written before that script, so the square stands on the
    // fence and not on the sign.
    CMlTemplate* container = target;
    if (name == "variance") {
        CMlMultiScript* squared = AppendPostScript(17, style, target, kReadMean);
        if (squared == nullptr || !CreateCharacter("2", 0, style, squared->GetPostSuperscript(0))) {
            return false;
        }
        container = squared->GetBase();
    }
    auto* fence = Append<CMlFence>(kReadMean, &style, container, 0, angles ? 9 : 3, angles ? 10 : 4);
    if (fence == nullptr) {
        return false;
    }
    const std::vector<CMlXMLNode> operands = GetElements(list, start);
    const int32_t count = static_cast<int32_t>(operands.size());
    // Every name but "moment" has plain data for operands, from position 1 on. A moment has its
    // degree first and needs the code below.
    if (name != "moment") {
        return ReadSeparated(operands, 1, count, ",", -1, style, fence->GetContent());
    }
    // The degree as the data's superscript; the point the moment is taken about is not written.
    CMlMultiScript* power = AppendPostScript(17, style, fence->GetContent(), kReadMean);
    // The first operand is taken as the degree without a look at its name, so it has to come
    // before the data.
    if (power == nullptr || !ReadElementRange(operands, 1, 1, style, power->GetPostSuperscript(0))) {
        return false;
    }
    // Tracks whether something has been written, since k cannot tell: for degree, momentabout, x,
    // y the loop skips k = 2, writes x without a comma at k = 3 and ",y" at k = 4.
    bool first = true;
    for (int32_t k = 2; k <= count; ++k) {
        const CMlXMLNode& operand = operands[static_cast<size_t>(k - 1)];
        if (operand.IsNamed("momentabout")) {
            continue;
        }
        if ((!first && !CreateCharacter(",", 0, style, power->GetBase())) ||
            !ReadNode(operand, style, power->GetBase(), nullptr, nullptr, 0)) {
            return false;
        }
        first = false;
    }
    return true;
}

// The raised T is written before the operand, but the two go to different parts of the script, so
// the order does not show in the result.
bool CMlMathML::ReadTranspose(const CMlXMLNode& /*op*/, const CMlXMLNodeList& list, const CMlAttribute& style,
                              CMlTemplate* target, uint32_t start) {
    CMlMultiScript* scripts = AppendPostScript(17, style, target, kReadTranspose);
    return scripts != nullptr && CreateCharacter("T", 0, style, scripts->GetPostSuperscript(0)) &&
           ReadChildNode(list, style, scripts->GetBase(), 1, start);
}

// The first operand becomes the base and the rest its subscript, separated by commas: M, 1, 2
// gives M with a lowered 1,2. With one operand the range from 2 to 1 is empty and the subscript
// gets nothing, which is not an error.
bool CMlMathML::ReadSelector(const CMlXMLNode& /*op*/, const CMlXMLNodeList& list, const CMlAttribute& style,
                             CMlTemplate* target, uint32_t start) {
    CMlMultiScript* scripts = AppendPostScript(16, style, target, kReadSelector);
    if (scripts == nullptr) {
        return false;
    }
    const std::vector<CMlXMLNode> operands = GetElements(list, start);
    return ReadElementRange(operands, 1, 1, style, scripts->GetBase()) &&
           ReadSeparated(operands, 2, static_cast<int32_t>(operands.size()), ",", -1, style,
                         scripts->GetPostSubscript(0));
}

// Only the first operand is read, and it follows the name without a fence of its own from this
// method.
bool CMlMathML::ReadDeterminant(const CMlXMLNode& /*op*/, const CMlXMLNodeList& list, const CMlAttribute& style,
                                CMlTemplate* target, uint32_t start) {
    return CreateCharacter("det", 0, style, target) && ReadChildNode(list, style, target, 1, start);
}

// The element's name is also the text shown. All the operands go to ReadArguments as positions 1
// to the count.
bool CMlMathML::ReadGcdLcm(const CMlXMLNode& /*op*/, const CMlXMLNodeList& list, const CMlAttribute& style,
                           CMlTemplate* target, const std::string& name, uint32_t start) {
    return CreateCharacter(name, 0, style, target) &&
           ReadArguments(list, style, target, start, 1, CountElements(list, start));
}

// Passes exactly one argument on, positions 1 to 1. A name other than "arg" or "real" gets the
// sign of the imaginary part.
bool CMlMathML::ReadArgRealImaginary(const CMlXMLNode& /*op*/, const CMlXMLNodeList& list,
                                     const CMlAttribute& style, CMlTemplate* target, const std::string& name,
                                     uint32_t start) {
    const bool written = name == "arg"    ? CreateCharacter("arg", 0, style, target)
                         : name == "real" ? CreateSymbol(kRealPart, style, target)
                                          : CreateSymbol(kImaginaryPart, style, target);
    return written && ReadArguments(list, style, target, start, 1, 1);
}

// Serves two kinds of call. ReadNode passes the function element's own children with start 0,
// while a call on behalf of an operator passes the list to take operands from and where they
// start.
bool CMlMathML::ReadTrigFunction(const CMlXMLNode& /*node*/, const CMlXMLNodeList& list, const CMlAttribute& style,
                                 CMlTemplate* target, const std::string& name, uint32_t start) {
    if (!CreateCharacter(name, 0, style, target)) {
        return false;
    }
    // A function element standing alone is its name.
    if (CountElements(list, 0) == 0) {
        return true;
    }
    const int32_t count = CountElements(list, start);
    // One operand follows the name directly; two or more go through ReadArguments. A count of 0
    // takes this branch too, and ReadChildNode then reports the missing operand.
    if (count <= 1) {
        return ReadChildNode(list, style, target, 1, start);
    }
    return ReadArguments(list, style, target, start, 1, count);
}

// The operator itself is read by ReadCI, so the identifier looks the same as where it stands
// alone, and all operands follow as its arguments.
bool CMlMathML::ReadCiApply(const CMlXMLNode& op, const CMlXMLNodeList& list, const CMlAttribute& style,
                            CMlTemplate* target, uint32_t start) {
    return ReadCI(op, style, target) && ReadArguments(list, style, target, start, 1, CountElements(list, start));
}

// Writes either a listing or a description. The elements a, b, c give {a,b,c} for a set and
// [a,b,c] for a list; an empty container is just its delimiters.
bool CMlMathML::ReadSetList(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target,
                            const std::string& name) {
    const CMlXMLNodeList children = node.GetChildNodes();
    const bool set = name == "set";
    CMlFence* fence = CreateFence(set ? "{" : "[", set ? "}" : "]", 0, 0, style, target);
    if (fence == nullptr) {
        return false;
    }
    CMlTemplate* content = fence->GetContent();
    const std::vector<CMlXMLNode> elements = GetElements(children, 0);
    CMlXMLNode condition;
    // A description needs both a bound variable and a condition. With one of them missing the
    // children are listed like ordinary elements. The condition node is used only when this is
    // true.
    const bool described =
        CountBvars(children, 0) > 0 && FindChildElement(children, "condition", -1, 0, condition) != -1;
    if (!described) {
        return ReadSeparated(elements, 1, static_cast<int32_t>(elements.size()), ",", -1, style, content);
    }
    // The bound variables, then "|" and what the condition says of them.
    if (!WriteBoundVariables(elements, style, content)) {
        return false;
    }
    return CreateCharacter("|", 0, style, content) && ReadNode(condition, style, content, nullptr, nullptr, 0);
}
