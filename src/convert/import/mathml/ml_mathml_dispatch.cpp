// The MathML element dispatch: every element below the math element goes to the reader of its name.
#include <string_view>
#include <unordered_map>

#include "convert/import/mathml/ml_mathml.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_fence.h"

namespace {

// What the dispatcher does with an element, by name. The element readers of the token, layout, script, table
// and content elements take the rows of their kinds; a row whose reader the program does not have is read over
// with the unsupported-element warning.
enum class Action {
    // One value may serve several names. Where the reader still has to tell them apart, ReadNode
    // passes the name along or tests it, as for "set" and "list" or "mtext" and "mglyph".
    Token,          // mi, mn, mo: offered the next element
    TokenAlone,     // mtext, mglyph
    Ms,
    MAction,        // maction: its selected child
    MRow,
    MSpace,
    MFrac,
    MSqrt,
    MRoot,
    MStyle,
    MPhantom,
    MEnclose,
    MError,         // its content in red
    MPadded,        // its content as it stands; its attributes are not read
    MSub,
    MSup,
    MSubSup,
    MUnder,
    MOver,
    MUnderOver,
    MMultiScripts,
    MFenced,
    MTable,
    Cn,
    Ci,
    Csymbol,
    Apply,          // apply, reln
    Fn,
    Interval,
    Lambda,
    Piecewise,
    SetList,        // set, list
    Vector,
    Matrix,
    Constant,
    DomainOfApplication,
    TrigFunction,
    Transparent,    // condition, mtd, lowlimit, uplimit, degree, logbase, momentabout, bvar: their content
    Semantics,
    Silent,         // annotation, annotation-xml, declare: nothing
};

const std::unordered_map<std::string_view, Action>& DispatchTable() {
    // Built once, on the first call, and shared afterwards. The keys are views, not copies, so
    // they must point to text that lives as long as the program, as the literals below do. A
    // second emplace of the same name would be ignored, leaving the first action in force.
    static const std::unordered_map<std::string_view, Action> table = [] {
        std::unordered_map<std::string_view, Action> t;
        for (const char* name : {"mi", "mn", "mo"}) t.emplace(name, Action::Token);
        for (const char* name : {"mtext", "mglyph"}) t.emplace(name, Action::TokenAlone);
        t.emplace("ms", Action::Ms);
        t.emplace("maction", Action::MAction);
        t.emplace("mrow", Action::MRow);
        t.emplace("mspace", Action::MSpace);
        t.emplace("mfrac", Action::MFrac);
        t.emplace("msqrt", Action::MSqrt);
        t.emplace("mroot", Action::MRoot);
        t.emplace("mstyle", Action::MStyle);
        t.emplace("mphantom", Action::MPhantom);
        t.emplace("menclose", Action::MEnclose);
        t.emplace("merror", Action::MError);
        t.emplace("mpadded", Action::MPadded);
        t.emplace("msub", Action::MSub);
        t.emplace("msup", Action::MSup);
        t.emplace("msubsup", Action::MSubSup);
        t.emplace("munder", Action::MUnder);
        t.emplace("mover", Action::MOver);
        t.emplace("munderover", Action::MUnderOver);
        t.emplace("mmultiscripts", Action::MMultiScripts);
        t.emplace("mfenced", Action::MFenced);
        t.emplace("mtable", Action::MTable);
        t.emplace("cn", Action::Cn);
        t.emplace("ci", Action::Ci);
        t.emplace("csymbol", Action::Csymbol);
        for (const char* name : {"apply", "reln"}) t.emplace(name, Action::Apply);
        t.emplace("fn", Action::Fn);
        t.emplace("interval", Action::Interval);
        t.emplace("lambda", Action::Lambda);
        t.emplace("piecewise", Action::Piecewise);
        for (const char* name : {"set", "list"}) t.emplace(name, Action::SetList);
        t.emplace("vector", Action::Vector);
        t.emplace("matrix", Action::Matrix);
        // These share one action because ReadConstant receives the name and picks what to write.
        for (const char* name : {"ident", "integers", "reals", "rationals", "naturalnumbers", "complexes", "primes",
                                 "exponentiale", "imaginaryi", "notanumber", "true", "false", "emptyset", "pi",
                                 "eulergamma", "infinity"}) {
            t.emplace(name, Action::Constant);
        }
        t.emplace("domainofapplication", Action::DomainOfApplication);
        for (const char* name : {"sin",     "cos",     "tan",     "sec",     "csc",     "cot",     "sinh",   "cosh",
                                 "tanh",    "sech",    "csch",    "coth",    "arcsin",  "arccos",  "arctan", "arccosh",
                                 "arccot",  "arccoth", "arccsc",  "arccsch", "arcsec",  "arcsech", "arcsinh",
                                 "arctanh"}) {
            t.emplace(name, Action::TrigFunction);
        }
        for (const char* name : {"condition", "mtd", "lowlimit", "uplimit", "degree", "logbase", "momentabout",
                                 "bvar"}) {
            t.emplace(name, Action::Transparent);
        }
        t.emplace("semantics", Action::Semantics);
        // Silent differs from a name left out of the table: both write nothing, but a missing name
        // also raises the unsupported-tag warning.
        for (const char* name : {"annotation", "annotation-xml", "declare"}) t.emplace(name, Action::Silent);
        return t;
    }();
    return table;
}

}  // namespace

// Returns true on purpose: an unknown element is skipped with its whole content and the reading of
// its siblings goes on. Returning false would abort the import of everything around it.
bool CMlMathML::Unsupported(const std::string& name) {
    MlReportWarning("The Tag is not supported. Ignored.", name);
    return true;
}

// A style holds a colour both as a value and as an index. MError sets the two together, so this
// must look up the same 0xFF0000 that is stored as the value.
int32_t CMlMathML::RedColorId() { return Preference->GetColorIndex(0xFF0000, true, Options.Platform); }

// Sends one element to its reader. False means an error that callers pass upward; true also covers
// nodes that were skipped. Through next a reader may see the following sibling, and it sets
// consumed when it has read that one too. Callers with no sibling to offer pass null for both.
bool CMlMathML::ReadNode(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target,
                         const CMlXMLNode* next, bool* consumed, int32_t rightToLeft) {
    // Text, comments and other nodes between elements count as read, so white space in the markup
    // does no harm.
    if (node.GetNodeType() != CMlXMLNode::kElementNode) {
        return true;
    }
    const std::string name = node.GetNodeName();
    const auto& table = DispatchTable();
    const auto row = table.find(name);
    // The name is looked up exactly as written, so case matters and a name with different capitals
    // counts as unsupported.
    if (row == table.end()) {
        return Unsupported(name);
    }
    switch (row->second) {
    case Action::Token:
        return ReadTokenElement(node, style, target, next, consumed);
    case Action::TokenAlone:
        return name == "mtext" ? ReadMText(node, style, target)
                               : ReadTokenElement(node, style, target, nullptr, nullptr);
    case Action::Ms:
        return ReadMs(node, style, target);
    case Action::MAction:
        return ReadMAction(node, style, target);
    case Action::MRow:
        return ReadMRow(node, style, target);
    case Action::MSpace:
        return ReadMSpace(node, target);
    case Action::MFrac:
        return ReadMFrac(node, style, target);
    case Action::MSqrt:
        // Square roots and general roots share one reader, told apart by the flag. In this switch
        // only the roots are given rightToLeft.
        return ReadMRoot(node, style, target, true, rightToLeft);
    case Action::MRoot:
        return ReadMRoot(node, style, target, false, rightToLeft);
    case Action::MStyle:
        return ReadMStyle(node, style, target);
    case Action::MPhantom:
        return ReadMPhantom(node, style, target);
    case Action::MEnclose:
        return ReadMEnclose(node, style, target);
    case Action::MFenced:
        return ReadMFenced(node, style, target);
    case Action::MSub:
        // The two flags say whether there is a lower and an upper script. Forms with a lower one,
        // here and in the under and over cases, are offered the next sibling; forms with just an
        // upper one get null.
        return ReadMScript(node, style, target, true, false, next, consumed);
    case Action::MSup:
        return ReadMScript(node, style, target, false, true, nullptr, nullptr);
    case Action::MSubSup:
        return ReadMScript(node, style, target, true, true, next, consumed);
    case Action::MUnder:
        return ReadMUnderOver(node, style, target, true, false, next, consumed);
    case Action::MOver:
        return ReadMUnderOver(node, style, target, false, true, nullptr, nullptr);
    case Action::MUnderOver:
        return ReadMUnderOver(node, style, target, true, true, next, consumed);
    case Action::MMultiScripts:
        return ReadMMultiScript(node, style, target);
    case Action::MTable:
        return ReadMTable(node, style, target);
    case Action::MError: {
        // The change is made on a copy, so the elements after the error keep the caller's colour.
        CMlAttribute red = style;
        red.Color = 0xFF0000;
        red.ColorId = RedColorId();
        return ReadChildren(node.GetChildNodes(), red, target, 0, 0);
    }
    case Action::MPadded:
    case Action::Transparent:
        return ReadChildren(node.GetChildNodes(), style, target, 0, 0);
    case Action::Semantics:
        return ReadSemantics(node, style, target);
    case Action::Silent:
        return true;
    // The content decides: element children are read like a row, while text or an entity in first
    // place makes the element a token. Other content writes nothing.
    case Action::Csymbol: {
        const CMlXMLNodeList children = node.GetChildNodes();
        if (CountElements(children, 0) > 0) {
            return ReadChildren(children, style, target, 0, 0);
        }
        const int32_t first = children.Item(0).GetNodeType();
        if (first == CMlXMLNode::kTextNode || first == CMlXMLNode::kEntityReferenceNode) {
            return ReadTokenElement(node, style, target, nullptr, nullptr);
        }
        return true;
    }
    // Content markup.
    case Action::Cn:
        return ReadCN(node, style, target);
    case Action::Ci:
        return ReadCI(node, style, target);
    case Action::Apply:
        return ReadApply(node, style, target);
    case Action::Fn:
        return ReadFn(node, style, target);
    case Action::Interval:
        return ReadInterval(node, style, target);
    case Action::Lambda:
        return ReadLambda(node, style, target);
    case Action::Piecewise:
        return ReadPiecewise(node, style, target);
    case Action::Vector:
        return ReadVector(node, style, target);
    case Action::Matrix:
        return ReadMatrix(node, style, target);
    case Action::Constant:
        return ReadConstant(node, style, name, target);
    case Action::DomainOfApplication:
        return ReadDomainOfApplication(node, style, target);
    case Action::SetList:
        return ReadSetList(node, style, target, name);
    case Action::TrigFunction:
        // The element stands outside a function call here, so its own children are passed with
        // start 0. An empty "sin" therefore comes out as its name.
        return ReadTrigFunction(node, node.GetChildNodes(), style, target, name, 0);
    // An action without a case of its own ends here, so a new enumerator that is forgotten in this
    // switch still compiles and shows up only as the warning at run time.
    default:
        return Unsupported(name);
    }
}

// Reads a list of children as a row. It tries to pair fence operators first and falls back to
// reading one element after another, then groups sized delimiters among the nodes just added.
bool CMlMathML::ReadChildren(const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target,
                             uint32_t start, int32_t rightToLeft) {
    const std::vector<CMlXMLNode> elements = GetElements(list, start);
    // The children of an element that holds a row of them (the math element, a style, a cell, a root) pair their
    // fence operators as a row does.
    std::vector<FenceSide> sides;
    std::vector<size_t> partners;
    // Must be taken before reading: it marks where this call's nodes begin, so the pairing
    // afterwards starts there and not at siblings already in the target.
    const auto before = static_cast<uint32_t>(target->GetChildCount());
    // Pairing is tried only when rightToLeft is 0. PairFenceOperators fills sides and partners,
    // and ReadRowRange depends on both, so the pair of calls has to stay in this order.
    const bool read = rightToLeft == 0 && PairFenceOperators(elements, true, false, sides, partners, nullptr)
                          ? ReadRowRange(elements, sides, partners, 0, elements.size(), style, target, 0, nullptr)
                          : ReadRowElements(elements, 0, elements.size(), style, target, rightToLeft);
    // Delimiters of a size of their own enclose what stands between them, as in a row.
    if (read) {
        MlPairSizedFences(*target, before);
    }
    return read;
}

// Reads the elements from first up to but not including end, and lets each one take over
// followers. Such an element reports through consumed and followers_, and the loop then jumps over
// what was taken.
bool CMlMathML::ReadRowElements(const std::vector<CMlXMLNode>& elements, size_t first, size_t end,
                                const CMlAttribute& style, CMlTemplate* target, int32_t rightToLeft) {
    for (size_t i = first; i < end; ++i) {
        // The last element has no sibling inside the range, so it gets null even if the vector
        // goes on after end.
        if (i + 1 == end) {
            return ReadNode(elements[i], style, target, nullptr, nullptr, rightToLeft);
        }
        // followers_ is a member, and reading an element can come back into this loop for a nested
        // row. The outer value is saved here and put back before every way out, or the outer row
        // would lose its place.
        const RowFollowers outer = followers_;
        // The sibling at i + 1 is passed as next, so this window starts at i + 2. With i = 0 and
        // end = 5 it covers elements 2 to 4, a length of 3; with i + 2 equal to end the length is
        // 0.
        followers_ = RowFollowers{elements.data() + i + 2, end - (i + 2), 0};
        bool consumed = false;
        const bool read = ReadNode(elements[i], style, target, &elements[i + 1], &consumed, rightToLeft);
        // Has to be read before the next line restores the outer value, which carries a count of
        // its own.
        const size_t taken = followers_.Taken;
        followers_ = outer;
        if (!read) {
            return false;
        }
        // The next element follows unless it was read with this one, and with it the ones its body took.
        if (consumed) {
            // The loop adds one more step. From i = 0 with one follower taken, i becomes 2 and
            // then 3, so elements 1 and 2 are not read twice.
            i += 1 + taken;
        }
    }
    return true;
}

// Reads the element at a 1-based position, counted from start. It reports a missing element
// itself, so callers need only return false. Many readers rely on this as their check for
// operands. The element gets no next sibling and so cannot take over the operand after it.
bool CMlMathML::ReadChildNode(const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target,
                              int32_t position, uint32_t start) {
    CMlXMLNode element;
    if (!GetElementAt(list, position, start, element)) {
        MlReportError(MlErrIllegalMathML, "CMlMathML::ReadChildNode");
        return false;
    }
    return ReadNode(element, style, target, nullptr, nullptr, 0);
}

// Prefers the presentation form when the "annotation-xml" that was found is declared as such, and
// then reads only that annotation's content.
bool CMlMathML::ReadSemantics(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target) {
    const CMlXMLNodeList children = node.GetChildNodes();
    CMlXMLNode annotation;
    if (FindChildElement(children, "annotation-xml", -1, 0, annotation) != -1 &&
        annotation.GetAttribute("encoding") == "MathML-Presentation") {
        return ReadChildren(annotation.GetChildNodes(), style, target, 0, 0);
    }
    // The annotations among these children are mapped to Silent, so reading all of them writes
    // just the expression itself.
    return ReadChildren(children, style, target, 0, 0);
}

// Searches depth first in document order and stops at the first annotation whose encoding equals
// the wanted one exactly. The text is assigned only when the result is true, so a caller's earlier
// value survives a failed search.
bool CMlMathML::FindAnnotation(const CMlXMLNode& node, const std::string& encoding, std::string& text) {
    if (node.GetNodeType() != CMlXMLNode::kElementNode) {
        return false;
    }
    const CMlXMLNodeList children = node.GetChildNodes();
    const uint32_t length = children.GetLength();
    if (node.IsNamed("annotation")) {
        // An annotation of another encoding ends this branch without a look inside it; the
        // caller's loop goes on with the next sibling.
        if (node.GetAttribute("encoding") != encoding) {
            return false;
        }
        // Only the first text node is taken, even if the content is split over several. A matching
        // annotation without one counts as not found, and the search continues elsewhere.
        for (uint32_t i = 0; i < length; ++i) {
            const CMlXMLNode child = children.Item(i);
            if (child.GetNodeType() == CMlXMLNode::kTextNode) {
                text = child.GetNodeValue();
                return true;
            }
        }
        return false;
    }
    // Children that are not elements need no filter here, since the test at the top of the method
    // turns them away.
    for (uint32_t i = 0; i < length; ++i) {
        if (FindAnnotation(children.Item(i), encoding, text)) {
            return true;
        }
    }
    return false;
}
