// Content MathML: the "apply" element with the parentheses an inner application needs and the dispatch to the
// operator readers, operators that are functions of their own ("csymbol", "fn"), the bound variable, and the
// numbers, identifiers and constants.
#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "convert/import/mathml/ml_mathml.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_fence.h"
#include "convert/tree/ml_script.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "platform/codepage.h"

namespace {

// The DOM node type of a CDATA section. NodePieces treats such a node exactly like a text node.
constexpr int32_t kCdataNode = 4;

// Locations given to MlReportError. ReadBvar reports under the name of GetBvarValue even when
// WriteBoundVariables calls it directly.
constexpr const char* kReadCN = "CMlMathML::ReadCN";
constexpr const char* kGetBvarValue = "CMlMathML::GetBvarValue";

// Whole-name, case-sensitive comparison, so "Eq" does not match "eq".
bool OneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    for (std::string_view candidate : names) {
        if (name == candidate) {
            return true;
        }
    }
    return false;
}

// The function names written as their name before the argument.
constexpr std::string_view kFunctionNames[] = {
    "sin",     "cos",     "tan",     "sec",     "csc",     "cot",     "sinh",    "cosh",
    "tanh",    "sech",    "csch",    "coth",    "arcsin",  "arccos",  "arctan",  "arccosh",
    "arccot",  "arccoth", "arccsc",  "arccsch", "arcsec",  "arcsech", "arcsinh", "arctanh"};

// The same array feeds OperatorTable, so a name added to it changes both the dispatch to
// ReadTrigFunction and the parentheses chosen by NeedsParentheses.
bool IsFunctionName(std::string_view name) {
    for (std::string_view candidate : kFunctionNames) {
        if (name == candidate) {
            return true;
        }
    }
    return false;
}

// The readers of the operators by name; any other operator is read with its operands in order.
enum class Operator {
    Csymbol,
    Fn,
    Declare,
    Divide,
    Power,
    Root,
    Quotient,
    Factorial,
    MaxMin,
    Nary,
    Not,
    Abs,
    Conjugate,
    FloorCeiling,
    Factorof,
    Tendsto,
    Inverse,
    Domain,
    // Calculus, quantifiers and the other operators.
    CiApply,
    GcdLcm,
    Forall,
    ArgRealImaginary,
    UnionIntersect,
    Exp,
    Ln,
    Log,
    TrigFunction,
    Mean,
    Determinant,
    Transpose,
    Selector,
    Int,
    Diff,
    PartialDiff,
    Divergence,
    Sum,
    Limit,
};

// Built once, on the first call, and shared afterwards. The keys are views that own no text, which
// works because each refers to a string literal. A name built at run time must not be put in here,
// since its view would dangle. A second emplace of the same name is ignored, so the first entry
// wins.
const std::unordered_map<std::string_view, Operator>& OperatorTable() {
    static const std::unordered_map<std::string_view, Operator> table = [] {
        std::unordered_map<std::string_view, Operator> t;
        t.emplace("csymbol", Operator::Csymbol);
        t.emplace("fn", Operator::Fn);
        t.emplace("declare", Operator::Declare);
        t.emplace("divide", Operator::Divide);
        t.emplace("power", Operator::Power);
        t.emplace("root", Operator::Root);
        t.emplace("quotient", Operator::Quotient);
        t.emplace("factorial", Operator::Factorial);
        for (const char* name : {"max", "min"}) t.emplace(name, Operator::MaxMin);
        // One reader serves all of these, so ReadApply passes it the element name to tell them
        // apart. The same holds for the other groups whose readers take `name`.
        for (const char* name : {"compose", "minus", "plus", "rem", "times", "and", "or", "xor", "implies", "in",
                                 "notin", "subset", "prsubset", "notsubset", "notprsubset", "setdiff",
                                 "cartesianproduct", "eq", "neq", "gt", "lt", "geq", "leq", "equivalent", "approx",
                                 "vectorproduct", "scalarproduct", "outerproduct"}) {
            t.emplace(name, Operator::Nary);
        }
        t.emplace("not", Operator::Not);
        for (const char* name : {"abs", "card"}) t.emplace(name, Operator::Abs);
        t.emplace("conjugate", Operator::Conjugate);
        for (const char* name : {"floor", "ceiling"}) t.emplace(name, Operator::FloorCeiling);
        t.emplace("factorof", Operator::Factorof);
        t.emplace("tendsto", Operator::Tendsto);
        t.emplace("inverse", Operator::Inverse);
        for (const char* name : {"domain", "codomain", "image"}) t.emplace(name, Operator::Domain);
        // An identifier in the operator position, as in an application of f to x. A "ci" anywhere
        // else does not come through this table.
        t.emplace("ci", Operator::CiApply);
        for (const char* name : {"gcd", "lcm"}) t.emplace(name, Operator::GcdLcm);
        for (const char* name : {"forall", "exists"}) t.emplace(name, Operator::Forall);
        for (const char* name : {"arg", "real", "imaginary"}) t.emplace(name, Operator::ArgRealImaginary);
        for (const char* name : {"union", "intersect"}) t.emplace(name, Operator::UnionIntersect);
        t.emplace("exp", Operator::Exp);
        t.emplace("ln", Operator::Ln);
        t.emplace("log", Operator::Log);
        for (std::string_view name : kFunctionNames) t.emplace(name, Operator::TrigFunction);
        for (const char* name : {"mean", "sdev", "variance", "median", "mode", "moment"}) {
            t.emplace(name, Operator::Mean);
        }
        t.emplace("determinant", Operator::Determinant);
        t.emplace("transpose", Operator::Transpose);
        t.emplace("selector", Operator::Selector);
        t.emplace("int", Operator::Int);
        t.emplace("diff", Operator::Diff);
        t.emplace("partialdiff", Operator::PartialDiff);
        for (const char* name : {"divergence", "grad", "curl", "laplacian"}) t.emplace(name, Operator::Divergence);
        for (const char* name : {"sum", "product"}) t.emplace(name, Operator::Sum);
        t.emplace("limit", Operator::Limit);
        return t;
    }();
    return table;
}

// One piece of the text of a number or an identifier: a text, or a symbol of the symbol table (an id of -1
// stands for a character the table lacks and is written as the red "?", with `Detail` naming it).
struct Piece {
    // Decides which of the other fields count: a symbol is written from `Id` and `Detail`,
    // anything else from `Text` alone.
    bool IsSymbol = false;
    int32_t Id = -1;
    std::string Text;
    std::string Detail;
};
using Pieces = std::vector<Piece>;

// A run of ASCII text without the blanks and controls at its ends; nothing when that leaves it empty.
void AddAsciiRun(const std::string& run, Pieces& pieces) {
    size_t first = 0;
    size_t last = run.size();
    while (first < last && static_cast<unsigned char>(run[first]) <= 0x20) ++first;
    while (last > first && static_cast<unsigned char>(run[last - 1]) <= 0x20) --last;
    if (last > first) {
        pieces.push_back(Piece{false, -1, run.substr(first, last - first), std::string()});
    }
}

// The pieces of one text node. ASCII text is the whole text without the spaces, carriage returns and line feeds
// at its ends; in text with other characters, each ASCII run without its blanks at both ends is a piece and each other character its symbol, else its special text (nothing for
// the invisible operators), else the unknown symbol. False when the text holds nothing but blanks.
bool TextPieces(const std::string& text, Pieces& pieces) {
    // The cast matters where char is signed: the bytes of a multi-byte UTF-8 character would be
    // negative there, pass the test and send the text down the ASCII path. The code 127 fails the
    // test too and is looked up like a non-ASCII character.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= 126; })) {
        std::string trimmed = CMlMathML::TrimText(text);
        if (trimmed.empty()) {
            return false;
        }
        pieces.push_back(Piece{false, -1, std::move(trimmed), std::string()});
        return true;
    }
    // Kept apart from whether `pieces` grew. A text holding nothing but an invisible operator adds
    // no piece and still returns true, so a caller that needs something to write must also check
    // that `pieces` is not empty.
    bool visible = false;
    std::string run;
    for (size_t pos = 0; pos < text.size();) {
        const size_t at = pos;
        const uint32_t code = NextUtf8(text, pos);
        if (code > 0x20) {
            visible = true;
        }
        if (code <= 126) {
            run.append(text, at, pos - at);
            continue;
        }
        // The pending run goes out before the symbol, which keeps the pieces in reading order.
        // With "x ∈ A" and a symbol for "∈" in the table, the pieces are "x", the symbol and "A";
        // the blanks around the symbol are dropped, while blanks inside a run stay.
        AddAsciiRun(run, pieces);
        run.clear();
        // A sign no single character holds: its character and the combining mark after it.
        if (size_t after = pos; after < text.size()) {
            // The pair is tried before the single character, otherwise a base character with a
            // symbol of its own would be taken alone and its mark read separately. `after` is a
            // copy of `pos`, so when the pair is unknown the second character is still there for
            // the next round.
            if (const int32_t id = MlFindSymbolByUnicodeAndMark(code, NextUtf8(text, after)); id != -1) {
                pos = after;
                pieces.push_back(Piece{true, id, std::string(), std::string()});
                continue;
            }
        }
        if (const int32_t id = MlFindSymbolByUnicode(code); id != -1) {
            pieces.push_back(Piece{true, id, std::string(), std::string()});
            continue;
        }
        const std::string special = MlGetSpecialCharText(code);
        // The answer "?" means that the character has no text either. The piece then becomes the
        // unknown symbol, with the code kept in `Detail`; an empty answer drops the character
        // without a trace.
        if (special == "?") {
            pieces.push_back(Piece{true, -1, std::string(), CMlMathML::CodeDetail(code)});
        } else if (!special.empty()) {
            pieces.push_back(Piece{false, -1, special, std::string()});
        }
    }
    // The text after the last non-ASCII character has not been flushed by the loop.
    AddAsciiRun(run, pieces);
    return visible;
}

// The pieces of a text, CDATA or entity reference node; an entity the symbol table lacks gives the pieces of
// the text it stands for, or the unknown symbol. False when the node yields nothing.
bool NodePieces(const CMlXMLNode& node, Pieces& pieces, int32_t depth = 0) {
    // Comments, processing instructions and elements end in the false below, so callers can pass
    // any child and skip those that yield nothing.
    const int32_t type = node.GetNodeType();
    if (type == CMlXMLNode::kTextNode || type == kCdataNode) {
        return TextPieces(node.GetNodeValueUtf8(), pieces);
    }
    if (type != CMlXMLNode::kEntityReferenceNode) {
        return false;
    }
    const std::string name = node.GetQualifiedName();
    // A name found in the symbol table wins over the entity's own replacement text, which is then
    // not looked at.
    if (const int32_t id = MlFindSymbolByEntityName(name); id != -1) {
        pieces.push_back(Piece{true, id, std::string(), name});
        return true;
    }
    bool yielded = false;
    const CMlXMLNodeList children = node.GetChildNodes();
    const uint32_t length = children.GetLength();
    // Entities nest no deeper than the document, which the reader has already bounded.
    for (uint32_t i = 0; i < length && depth < 64; ++i) {
        // The recursive call stands first in the "||" so that it runs for every child. With the
        // operands swapped, the children after the first successful one would be skipped and their
        // text lost.
        yielded = NodePieces(children.Item(i), pieces, depth + 1) || yielded;
    }
    // Also reached at depth 64, where no child is read any more: the innermost reference becomes
    // the unknown symbol under its name. An entity reference therefore always yields something.
    if (!yielded) {
        pieces.push_back(Piece{true, -1, std::string(), name});
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Applications

bool CMlMathML::NeedsParentheses(const CMlXMLNode& node) {
    // `node` is the inner "apply". The answer depends first on the operator of the enclosing
    // "apply", then on the operator of `node` itself. An application whose parent is any other
    // element, or that has no parent, gets no parentheses.
    const CMlXMLNode parent = node.GetParentNode();
    if (parent.IsNull() || parent.GetNodeType() != CMlXMLNode::kElementNode || !parent.IsNamed("apply")) {
        return false;
    }
    CMlXMLNode parentOperator;
    if (!GetElementAt(parent.GetChildNodes(), 1, 0, parentOperator)) {
        return true;
    }
    const std::string parentName = parentOperator.GetNodeName();
    // Under these parents the inner operator does not matter. A "plus" inside "divide" stays bare,
    // whereas the same "plus" inside "times" passes this test and the next and gets its
    // parentheses at the end.
    if (OneOf(parentName, {"eq", "divide", "root", "csymbol", "equivalent", "approx", "in", "notin", "and", "or",
                           "forall", "exists", "arg", "real", "imaginary"})) {
        return false;
    }
    // Under these parents parentheses are always set, even for operators that go without them
    // below: a "times" inside "sin" is enclosed, a "times" inside "plus" is not. This test must
    // therefore come before the look at the inner operator.
    if (IsFunctionName(parentName) || parentName == "semantics") {
        return true;
    }
    CMlXMLNode own;
    // When `node` is itself the operator of its parent, `parentName` is "apply" and the decision
    // falls to its own operator. A "compose" applied to arguments this way is enclosed, as it is
    // not in the list at the end.
    if (!GetElementAt(node.GetChildNodes(), 1, 0, own)) {
        return true;
    }
    const std::string name = own.GetNodeName();
    // An identifier as operator goes without parentheses when it is declared a function or when
    // its first child is the text "f", blanks at the ends aside. Any other name, such as "g"
    // without the type, gets them.
    if (name == "ci") {
        if (own.GetAttribute("type") == "function") {
            return false;
        }
        const CMlXMLNode first = own.GetFirstChild();
        return !(!first.IsNull() && first.GetNodeType() == CMlXMLNode::kTextNode && TrimText(first.GetNodeValueUtf8()) == "f");
    }
    // The inner operators that stand without parentheses under the remaining parents. A name left
    // out of this list is enclosed, so a new operator starts out with parentheses.
    return !(OneOf(name, {"int", "sum", "root", "power", "times", "transpose", "inverse", "factorial", "quotient",
                          "floor", "ceiling"}) ||
             IsFunctionName(name));
}

bool CMlMathML::ReadApply(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target) {
    // The parentheses are decided before anything is written.
    CMlTemplate* into = target;
    // From here on everything is written to `into`, which is either the target itself or the
    // inside of the new fence. Writing to `target` further down would put the content behind the
    // closing parenthesis.
    if (NeedsParentheses(node)) {
        CMlFence* fence = CreateFence("(", ")", 0, 0, style, target);
        if (fence == nullptr) {
            return false;
        }
        into = fence->GetContent();
    }
    const CMlXMLNodeList children = node.GetChildNodes();
    const uint32_t length = children.GetLength();
    uint32_t at = 0;
    // White space and comments before the operator are nodes of the list too, so the operator is
    // the first element and not simply item 0.
    while (at < length && children.Item(at).GetNodeType() != CMlXMLNode::kElementNode) {
        ++at;
    }
    // An application without any element is accepted and adds nothing of its own; a fence opened
    // above stays empty.
    if (at == length) {
        return true;
    }
    const CMlXMLNode op = children.Item(at);
    const std::string name = op.GetNodeName();
    // A node index, not an element count. For the children blank, "plus", blank, "a", "b", `at` is
    // 1 and `start` is 2, and the readers count their operands as elements from there, with "a" as
    // number 1.
    const uint32_t start = at + 1;
    const auto& table = OperatorTable();
    const auto row = table.find(name);
    if (row == table.end()) {
        // The operator and its operands in order.
        return ReadChildren(children, style, into, 0, 0);
    }
    // There is no default case, so a compiler that checks enum switches can point out an operator
    // added without a reader. The order of the trailing arguments differs between the readers and
    // has to be matched to each declaration.
    switch (row->second) {
    case Operator::Csymbol: return ReadCsymbolApply(op, children, style, into, start);
    case Operator::Fn: return ReadFnApply(op, children, style, into, start);
    // A declaration writes nothing and its operands are not read, yet it counts as success, so
    // reading goes on with what follows.
    case Operator::Declare: return true;
    case Operator::Divide: return ReadDivide(children, style, into, start);
    case Operator::Power: return ReadPower(children, style, into, start);
    case Operator::Root: return ReadRoot(children, style, into, start);
    case Operator::Quotient: return ReadQuotient(children, style, into, start);
    case Operator::Factorial: return ReadFactorial(children, style, into, start);
    case Operator::MaxMin: return ReadMaxMin(children, style, into, start, name);
    case Operator::Nary: return ReadNaryOperator(children, style, into, start, name);
    case Operator::Not: return ReadNot(children, style, into, start);
    case Operator::Abs: return ReadAbs(children, style, into, start);
    case Operator::Conjugate: return ReadConjugate(children, style, into, start);
    case Operator::FloorCeiling: return ReadFloorCeiling(children, style, into, start, name);
    case Operator::Factorof: return ReadFactorof(children, style, into, start);
    case Operator::Tendsto: return ReadTendsto(op, children, style, into, start);
    case Operator::Inverse: return ReadInverse(children, style, into, start);
    case Operator::Domain: return ReadDomain(children, style, into, start, name);
    case Operator::CiApply: return ReadCiApply(op, children, style, into, start);
    case Operator::GcdLcm: return ReadGcdLcm(op, children, style, into, name, start);
    case Operator::Forall: return ReadForall(op, children, style, name, into, start);
    case Operator::ArgRealImaginary: return ReadArgRealImaginary(op, children, style, into, name, start);
    case Operator::UnionIntersect: return ReadUnionIntersect(op, children, style, into, name, start);
    case Operator::Exp: return ReadExp(op, children, style, into, start);
    case Operator::Ln: return ReadLn(op, children, style, name, into, start);
    case Operator::Log: return ReadLog(op, children, style, into, start);
    case Operator::TrigFunction: return ReadTrigFunction(op, children, style, into, name, start);
    case Operator::Mean: return ReadMean(op, children, style, into, name, start);
    case Operator::Determinant: return ReadDeterminant(op, children, style, into, start);
    case Operator::Transpose: return ReadTranspose(op, children, style, into, start);
    case Operator::Selector: return ReadSelector(op, children, style, into, start);
    case Operator::Int: return ReadInt(op, children, style, into, start);
    case Operator::Diff: return ReadDiff(op, children, style, into, start);
    case Operator::PartialDiff: return ReadPartialDiff(op, children, style, into, start);
    case Operator::Divergence: return ReadDivergence(op, children, style, into, name, start);
    case Operator::Sum: return ReadSum(op, children, style, into, name, start);
    case Operator::Limit: return ReadLimit(op, children, style, into, start);
    }
    // Reached only by a value without a case above; it is then read like an operator missing from
    // the table.
    return ReadChildren(children, style, into, 0, 0);
}

// Adds an empty script object to `target` and returns it for the caller to fill through its base
// and its scripts, as ReadCN does. Null means that the memory error has already been reported
// under `location`, the caller's name, so the caller just returns false.
CMlMultiScript* CMlMathML::AppendPostScript(int32_t kind, const CMlAttribute& style, CMlTemplate* target,
                                            const char* location) {
    CMlMultiScript* scripts = CMlMultiScript::Create(0, 1);
    if (scripts == nullptr) {
        MlReportError(MlErrMemory, location);
        return nullptr;
    }
    target->AddChild(scripts);
    scripts->SetStyle(style);
    scripts->SetPostScriptKind(0, kind);
    return scripts;
}

// `first` and `last` are element positions counted from 1, beginning at the node index `start`,
// and both are included. With two operands after a "csymbol" the range is 1 to 2. With none it is
// 1 to 0, and not even an empty pair of parentheses is written.
bool CMlMathML::ReadArguments(const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target,
                              uint32_t start, int32_t first, int32_t last) {
    if (first > last) {
        return true;
    }
    CMlFence* fence = CreateFence("(", ")", 0, 0, style, target);
    if (fence == nullptr) {
        return false;
    }
    // One walk over the elements: reading each by its position would cost a walk per argument.
    return ReadSeparated(GetElements(list, start), first, last, ",", -1, style, fence->GetContent());
}

// `start` lies behind the operator, so the operands are elements 1 up to the count. The operator
// is read first as an ordinary node, and if that fails no argument is written.
bool CMlMathML::ReadCsymbolApply(const CMlXMLNode& op, const CMlXMLNodeList& list, const CMlAttribute& style,
                                 CMlTemplate* target, uint32_t start) {
    return ReadNode(op, style, target, nullptr, nullptr, 0) &&
           ReadArguments(list, style, target, start, 1, CountElements(list, start));
}

// Positions are counted from the start of the list here, not from behind the operator: "fn" is
// element 1 and its arguments begin at 2. With "fn" alone the range is 2 to 1, which ReadArguments
// takes as no arguments.
bool CMlMathML::ReadFnApply(const CMlXMLNode& /*op*/, const CMlXMLNodeList& list, const CMlAttribute& style,
                            CMlTemplate* target, uint32_t /*start*/) {
    // The function, then all its arguments in one pair of parentheses.
    return ReadChildNode(list, style, target, 1, 0) &&
           ReadArguments(list, style, target, 0, 2, CountElements(list, 0));
}

// Looks up the `n`th "bvar" from `start` on. Having none is no error: the result is true with
// `found` false, and `variable`, `code` and `degree` keep whatever the caller had in them. Callers
// must test both the result and `found`.
bool CMlMathML::GetBvarValue(const CMlXMLNodeList& list, uint32_t start, int32_t n, std::string& variable,
                             uint32_t& code, std::string& degree, bool& found) {
    found = false;
    CMlXMLNode bvar;
    if (FindChildElement(list, "bvar", n, start, bvar) == -1) {
        return true;
    }
    return ReadBvar(bvar, variable, code, degree, found);
}

bool CMlMathML::GetFirstBvar(const CMlXMLNodeList& list, uint32_t start, BoundVariable& bvar) {
    return GetBvarValue(list, start, 1, bvar.Variable, bvar.Code, bvar.Degree, bvar.Found);
}

// Writes the variables of all "bvar" elements in order with commas between them; other elements
// are passed over and degrees are not written.
bool CMlMathML::WriteBoundVariables(const std::vector<CMlXMLNode>& elements, const CMlAttribute& style,
                                    CMlTemplate* target) {
    bool first = true;
    for (const CMlXMLNode& element : elements) {
        if (!element.IsNamed("bvar")) {
            continue;
        }
        BoundVariable bvar;
        if (!ReadBvar(element, bvar.Variable, bvar.Code, bvar.Degree, bvar.Found)) {
            return false;
        }
        if (!bvar.Found) {
            continue;
        }
        // The comma goes before a variable and only once one has been written, so a "bvar" that
        // binds nothing leaves no stray comma: x, a lone degree and y give "x,y".
        if ((!first && !CreateCharacter(",", 0, style, target)) || !CreateCharacter(bvar.Variable, 0, style, target)) {
            return false;
        }
        first = false;
    }
    return true;
}

// The degree is fetched on its own before the loop, so it may stand before or after the variable.
// The variable comes from the first element that is not "degree", and further elements are
// ignored. If that element has no text, the whole "bvar" is reported as illegal.
bool CMlMathML::ReadBvar(const CMlXMLNode& bvar, std::string& variable, uint32_t& code, std::string& degree,
                         bool& found) {
    found = false;
    const CMlXMLNodeList children = bvar.GetChildNodes();
    bool hasDegree = false;
    if (!GetDegreeValue(children, 0, degree, hasDegree)) {
        MlReportError(MlErrIllegalMathML, kGetBvarValue);
        return false;
    }
    // Without this a degree left over from an earlier call with the same string would be taken for
    // this variable's.
    if (!hasDegree) {
        degree.clear();
    }
    for (const CMlXMLNode& element : GetElements(children, 0)) {
        if (element.IsNamed("degree")) {
            continue;
        }
        std::string first;
        uint32_t character = 0;
        int32_t count = 0;
        GetNodeText(element, first, character, count);
        if (count == 0) {
            MlReportError(MlErrIllegalMathML, kGetBvarValue);
            return false;
        }
        // `first` only receives the output GetNodeText requires; the name itself is taken from
        // GetTextPiece, and `code` from the character found above.
        variable = GetTextPiece(element);
        code = character;
        found = true;
        return true;
    }
    // A "bvar" of nothing but its degree binds no variable.
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Numbers, identifiers and constants

namespace {

// Writes the pieces with the style; the reader's own writers do the work.
template <class Reader>
bool WritePieces(Reader& reader, const Pieces& pieces, const CMlAttribute& style, CMlTemplate* target) {
    // Stops at the first failure, with the earlier pieces already in the target. An empty list
    // writes nothing and succeeds.
    for (const Piece& piece : pieces) {
        const bool written = piece.IsSymbol ? reader.CreateSymbol(piece.Id, style, target, piece.Detail)
                                            : reader.CreateCharacter(piece.Text, 0, style, target);
        if (!written) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool CMlMathML::ReadCN(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target) {
    const std::string type = node.GetAttribute("type");
    const std::string base = node.GetAttributeUtf8("base");
    // These types hold two numbers divided by a "sep" element. Every other type, and a missing
    // one, is read as a single number.
    const bool twoParts = type == "rational" || type == "complex-cartesian" || type == "complex-polar";

    // Text is collected here and written after the loop, once its destination is known. For a
    // rational "1", "sep", "2" the loop puts "1" in part 0, sets `open` to 1, passes over the
    // "sep" and puts "2" in part 1, which comes out as 1/2.
    Pieces parts[2];
    bool filled[2] = {false, false};
    int32_t open = 0;
    bool elementsRead = false;
    const CMlXMLNodeList children = node.GetChildNodes();
    const uint32_t length = children.GetLength();
    for (uint32_t i = 0; i < length; ++i) {
        const CMlXMLNode child = children.Item(i);
        if (child.GetNodeType() == CMlXMLNode::kElementNode) {
            if (open == 0) {
                // Element content is read where it stands, all of it at the first element.
                if (!elementsRead && !ReadChildren(children, style, target, 0, 0)) {
                    return false;
                }
                elementsRead = true;
            } else if (!child.IsNamed("sep")) {
                MlReportError(MlErrIllegalMathML, kReadCN);
                return false;
            }
            continue;
        }
        Pieces pieces;
        // Blank text and comments yield nothing and do not fill a part. Line breaks around a "sep"
        // therefore do not pass for the second number.
        if (!NodePieces(child, pieces)) {
            continue;
        }
        parts[open] = std::move(pieces);
        filled[open] = true;
        // After the first part of a two-part number the loop goes on, and from then on "sep" is
        // the one element allowed. In all other cases the number is complete and the remaining
        // children are not looked at.
        if (open == 0 && twoParts) {
            open = 1;
        } else {
            break;
        }
    }

    CMlTemplate* destination = target;
    // The test is on the exact string "10". A base comes before the polar form, so a polar number
    // with another base is written without the word "Polar" and its parentheses. The 16 in the
    // call is the script kind and has nothing to do with the base, which is written from the
    // attribute.
    if (!base.empty() && base != "10") {
        CMlMultiScript* based = AppendPostScript(16, style, target, kReadCN);
        if (based == nullptr || !CreateCharacter(base, 0, style, based->GetPostSubscript(0))) {
            return false;
        }
        // The whole number goes into the base of the script, separator and second part included. A
        // rational 1/7 with base 8 thus becomes 1/7 with one subscript 8.
        destination = based->GetBase();
    } else if (type == "complex-polar") {
        if (!CreateCharacter("Polar", 0, style, target)) {
            return false;
        }
        CMlFence* fence = CreateFence("(", ")", 0, 0, style, target);
        if (fence == nullptr) {
            return false;
        }
        destination = fence->GetContent();
    }

    if (!WritePieces(*this, parts[0], style, destination)) {
        return false;
    }
    if (!twoParts) {
        return true;
    }
    // The comma is left for "complex-polar", so the parts 2 and 1 give Polar(2,1), while
    // "complex-cartesian" with 3 and 4 gives 3+4i.
    const char* separator = type == "rational" ? "/" : type == "complex-cartesian" ? "+" : ",";
    if (!CreateCharacter(separator, 0, style, destination)) {
        return false;
    }
    // A missing second part leaves the place after the separator empty.
    if (!filled[1] || parts[1].empty()) {
        if (!CreateCharacter("", 0, style, destination)) {
            return false;
        }
    } else if (!WritePieces(*this, parts[1], style, destination)) {
        return false;
    }
    return type != "complex-cartesian" || CreateCharacter("i", 0, style, destination);
}

bool CMlMathML::ReadCI(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target) {
    const std::string type = node.GetAttribute("type");
    bool elementsRead = false;
    const CMlXMLNodeList children = node.GetChildNodes();
    const uint32_t length = children.GetLength();
    for (uint32_t i = 0; i < length; ++i) {
        const CMlXMLNode child = children.Item(i);
        const int32_t kind = child.GetNodeType();
        if (kind == CMlXMLNode::kElementNode) {
            // ReadChildren is given the whole list, so one call at the first element covers every
            // later one; `elementsRead` keeps them from being written again.
            if (!elementsRead && !ReadChildren(children, style, target, 0, 0)) {
                return false;
            }
            elementsRead = true;
            continue;
        }
        Pieces pieces;
        if (!NodePieces(child, pieces)) {
            continue;
        }
        // Characters given as entity references are written with the style as it came, without the
        // set sign and the change of style that text gets below.
        if (kind == CMlXMLNode::kEntityReferenceNode) {
            if (!WritePieces(*this, pieces, style, target)) {
                return false;
            }
            continue;
        }
        if (type == "set") {
            // A set stands as itself under a set operator, anywhere else as the element sign before its name.
            CMlXMLNode parentOperator;
            const CMlXMLNode parent = node.GetParentNode();
            // The first element of the parent is taken as the operator without checking that the
            // parent is an "apply". A set A as operand of "in" is written as A alone, while under
            // "card" the sign comes before it.
            const bool hasOperator = !parent.IsNull() && GetElementAt(parent.GetChildNodes(), 1, 0, parentOperator);
            if (!hasOperator || !OneOf(parentOperator.GetNodeName(), {"in", "notin", "subset", "prsubset",
                                                                       "notsubset", "notprsubset", "union",
                                                                       "intersect", "setdiff"})) {
                if (!CreateSymbol(kElementSign, style, target)) {
                    return false;
                }
            }
        }
        // A copy, so the changed flags apply to this text and not to the children after it.
        CMlAttribute own = style;
        if (type == "vector" || type == "list") {
            own.StyleFlags = 4;
        }
        if (!WritePieces(*this, pieces, own, target)) {
            return false;
        }
    }
    return true;
}

bool CMlMathML::ReadConstant(const CMlXMLNode& /*node*/, const CMlAttribute& style, const std::string& name,
                             CMlTemplate* target) {
    // `Symbol` is read only where `Text` is null, so the -1 beside a text is never looked up.
    static constexpr struct {
        const char* Name;
        const char* Text;  // null: the symbol
        int32_t Symbol;
        // True clears bit 4 of the style flags before writing: flags of 6 become 2. Where it is
        // false the caller's bit stays.
        bool Upright;
    } kConstants[] = {
        {"ident", "id", -1, false},          {"integers", nullptr, 53, true},
        {"reals", nullptr, 35, true},        {"rationals", "Q", -1, true},
        {"naturalnumbers", nullptr, 56, false}, {"complexes", nullptr, 143, true},
        {"primes", nullptr, 526, false},     {"exponentiale", "e", -1, false},
        {"imaginaryi", "i", -1, false},      {"notanumber", "NaN", -1, false},
        {"true", "true", -1, false},         {"false", "false", -1, false},
        {"emptyset", nullptr, 182, false},   {"pi", nullptr, 376, false},
        {"eulergamma", nullptr, 197, false}, {"infinity", nullptr, 227, false},
    };
    for (const auto& constant : kConstants) {
        if (name != constant.Name) {
            continue;
        }
        CMlAttribute own = style;
        // Has to come before the bit is cleared. As a number -1 has every bit set, and taking bit
        // 4 out of it would leave -5, a value that is no longer -1 and still has nearly all flags
        // on.
        if (own.StyleFlags == -1) {
            own.StyleFlags = 0;
        }
        if (constant.Upright) {
            own.StyleFlags &= ~4;
        }
        return constant.Text != nullptr ? CreateCharacter(constant.Text, 0, own, target)
                                        : CreateSymbol(constant.Symbol, own, target);
    }
    // A name that is not in the table writes nothing and still counts as success.
    return true;
}
