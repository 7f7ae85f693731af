// The MathML reader's three operations: the text prepared and parsed, the math element found, counted or read.
#include "convert/import/mathml/ml_mathml.h"

#include <algorithm>
#include <vector>

#include "convert/tree/ml_error.h"
#include "convert/tree/ml_xml.h"
#include "platform/large_pages.h"

namespace {

constexpr const char* kReadMathML = "CMlMathML::ReadMathML";
constexpr const char* kGetQxfData = "CMlMathML::GetQxfData";
constexpr const char* kCheckMathML = "CMlMathML::CheckMathML";

constexpr int32_t kCommentNode = 8;

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

size_t SkipXmlSpaces(std::string_view s, size_t i) {
    while (i < s.size() && IsXmlSpace(s[i])) {
        ++i;
    }
    return i;
}

bool StartsWith(std::string_view s, size_t at, std::string_view what) {
    return at <= s.size() && s.size() - at >= what.size() && s.compare(at, what.size(), what) == 0;
}

// A document type declaration of the text: where it stands, its name and its internal subset.
struct Doctype {
    size_t Begin = 0;
    size_t End = 0;  // after its ">"
    std::string_view Name;
    std::string_view Subset;
    bool HasSubset = false;
};

// Reads the declaration at `at` through its real end: quoted literals and the internal subset may hold ">".
bool ReadDoctype(std::string_view s, size_t at, Doctype& out) {
    out.Begin = at;
    size_t i = SkipXmlSpaces(s, at + 9);
    const size_t nameStart = i;
    while (i < s.size() && !IsXmlSpace(s[i]) && s[i] != '[' && s[i] != '>') {
        ++i;
    }
    out.Name = s.substr(nameStart, i - nameStart);
    while (i < s.size()) {
        const char c = s[i];
        if (c == '"' || c == '\'') {
            const size_t close = s.find(c, i + 1);
            if (close == std::string_view::npos) {
                return false;
            }
            i = close + 1;
        } else if (c == '[') {
            const size_t close = MlXmlInternalSubsetEnd(s, i + 1);
            if (close == std::string_view::npos) {
                return false;
            }
            out.Subset = s.substr(i + 1, close - i - 1);
            out.HasSubset = true;
            i = close + 1;
        } else if (c == '>') {
            out.End = i + 1;
            return true;
        } else {
            ++i;
        }
    }
    return false;
}

// The DTD reference as a system literal.
std::string SystemLiteral(const std::string& reference) {
    const char quote = reference.find('"') == std::string::npos ? '"' : '\'';
    return quote + reference + quote;
}

struct Edit {
    size_t Begin;
    size_t End;
    std::string With;
};

// Calls visit(begin, end) for each processing instruction that starts in [from, to), passing over comments and
// CDATA sections; stops at the first construct that does not end.
template <class Visit>
void ForEachInstruction(std::string_view s, size_t from, size_t to, Visit visit) {
    size_t q = from;
    while ((q = s.find('<', q)) != std::string_view::npos && q < to) {
        if (StartsWith(s, q, "<!--")) {
            const size_t close = s.find("-->", q + 4);
            if (close == std::string_view::npos) {
                return;
            }
            q = close + 3;
        } else if (StartsWith(s, q, "<![CDATA[")) {
            const size_t close = s.find("]]>", q + 9);
            if (close == std::string_view::npos) {
                return;
            }
            q = close + 3;
        } else if (StartsWith(s, q, "<?")) {
            const size_t close = s.find("?>", q + 2);
            if (close == std::string_view::npos) {
                return;
            }
            visit(q, close + 2);
            q = close + 2;
        } else {
            ++q;
        }
    }
}

// Visits the math elements at and below `root` in document order, looking inside no math element and into
// nothing but elements, without recursion; stops when visit(element, name) returns true.
template <class Visit>
bool VisitMathElements(const CMlXMLNode& root, Visit visit) {
    if (root.GetNodeType() != CMlXMLNode::kElementNode) {
        return false;
    }
    auto nextElement = [](CMlXMLNode n) {
        while (!n.IsNull() && n.GetNodeType() != CMlXMLNode::kElementNode) {
            n = n.GetNextSibling();
        }
        return n;
    };
    CMlXMLNode at = root;
    while (!at.IsNull()) {
        const std::string name = at.GetNodeName();
        CMlXMLNode next;
        if (CMlMathML::IsMathElementName(name)) {
            if (visit(at, name)) {
                return true;
            }
        } else {
            next = nextElement(at.GetFirstChild());
        }
        for (CMlXMLNode up = at; next.IsNull() && !up.IsSameNode(root); up = up.GetParentNode()) {
            next = nextElement(up.GetNextSibling());
        }
        at = next;
    }
    return false;
}

// Bounds how deeply elements can nest in the parsed document, from the text alone: the deepest nesting of the
// document's own tags plus, for every general entity of its internal subset, the number of "<" and "&#" in its
// value (each could open an element when the entity is expanded, and an expansion never passes through the same
// entity twice). The parser's cost grows with the square of the nesting, so a text this bound refuses is never
// parsed; what it lets through is measured exactly after parsing.
uint64_t NestingBound(std::string_view s) {
    uint64_t depth = 0;
    uint64_t deepest = 0;
    uint64_t entities = 0;
    size_t q = 0;
    auto skipTo = [&s](size_t from, std::string_view end) {
        const size_t at = s.find(end, from);
        return at == std::string_view::npos ? s.size() : at + end.size();
    };
    while ((q = s.find('<', q)) != std::string_view::npos) {
        if (StartsWith(s, q, "<!--")) {
            q = skipTo(q + 4, "-->");
        } else if (StartsWith(s, q, "<![CDATA[")) {
            q = skipTo(q + 9, "]]>");
        } else if (StartsWith(s, q, "<?")) {
            q = skipTo(q + 2, "?>");
        } else if (StartsWith(s, q, "<!DOCTYPE")) {
            Doctype doctype;
            if (!ReadDoctype(s, q, doctype)) {
                return 0;  // the parser refuses the text at once
            }
            const std::string_view subset = doctype.Subset;
            for (size_t e = subset.find("<!ENTITY"); e != std::string_view::npos; e = subset.find("<!ENTITY", e + 8)) {
                size_t v = SkipXmlSpaces(subset, e + 8);
                if (v < subset.size() && subset[v] == '%') {
                    continue;  // parameter entities expand inside the subset only
                }
                while (v < subset.size() && subset[v] != '"' && subset[v] != '\'' && subset[v] != '>') {
                    ++v;
                }
                if (v >= subset.size() || subset[v] == '>') {
                    continue;
                }
                const size_t close = subset.find(subset[v], v + 1);
                const std::string_view value = subset.substr(v + 1, close == std::string_view::npos ? close : close - v - 1);
                entities += static_cast<uint64_t>(std::count(value.begin(), value.end(), '<'));
                for (size_t r = value.find("&#"); r != std::string_view::npos; r = value.find("&#", r + 2)) {
                    ++entities;
                }
            }
            q = doctype.End;
        } else if (StartsWith(s, q, "</")) {
            depth -= depth > 0 ? 1 : 0;
            q += 2;
        } else {
            // A start tag, through its ">" (quoted attribute values may hold one); "/>" opens nothing.
            size_t t = q + 1;
            while (t < s.size() && s[t] != '>') {
                if (s[t] == '"' || s[t] == '\'') {
                    const size_t close = s.find(s[t], t + 1);
                    t = close == std::string_view::npos ? s.size() : close;
                }
                ++t;
            }
            if (t >= s.size() || s[t - 1] != '/') {
                deepest = std::max(deepest, ++depth);
            }
            q = t;
        }
    }
    return deepest + entities;
}

// The prefix element names carry below a math element of that name.
std::string PrefixOf(const std::string& mathName) {
    if (mathName == "math" || mathName == "mathml") {
        return std::string();
    }
    return mathName == "mml:math" ? "mml:" : "m:";
}

bool IsBlankText(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return IsXmlSpace(c); });
}

}  // namespace

CMlMathML::CMlMathML(const MlConvertOptions& options) : CMlReaderFrame(options, "CMlMathML", MlErrIllegalMathML) {}

bool CMlMathML::IsMathElementName(const std::string& name) {
    return name == "math" || name == "mathml" || name == "m:math" || name == "mml:math";
}

std::string CMlMathML::GetDtdReference(const std::string& dtdPath) {
    static constexpr std::string_view kFile = "mathml.dtd";
    if (dtdPath.size() >= kFile.size()) {
        const std::string_view tail = std::string_view(dtdPath).substr(dtdPath.size() - kFile.size());
        if (std::equal(tail.begin(), tail.end(), kFile.begin(), [](char a, char b) {
                return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
            })) {
            return dtdPath;
        }
    }
    std::string reference = dtdPath;
    if (!reference.empty() && reference.back() != '/') {
        reference += '/';
    }
    return reference + "MATHML.DTD";
}

bool CMlMathML::PrepareText(std::string_view text, const std::string& dtdReference, bool replace, std::string& out) {
    size_t start = StartsWith(text, 0, "\xEF\xBB\xBF") ? 3 : 0;
    // A leading XML declaration stays where it is, with the encoding it names.
    size_t insertAt = start;
    if (StartsWith(text, start, "<?xml") && text.size() > start + 5 && IsXmlSpace(text[start + 5])) {
        const size_t close = text.find("?>", start);
        if (close != std::string_view::npos) {
            insertAt = close + 2;
        }
    }
    // The rest of the prolog: blanks, comments and processing instructions up to a document type declaration.
    size_t p = insertAt;
    size_t doctypeAt = std::string_view::npos;
    while (true) {
        p = SkipXmlSpaces(text, p);
        if (StartsWith(text, p, "<!--")) {
            const size_t close = text.find("-->", p + 4);
            if (close == std::string_view::npos) {
                break;
            }
            p = close + 3;
        } else if (StartsWith(text, p, "<?")) {
            const size_t close = text.find("?>", p + 2);
            if (close == std::string_view::npos) {
                break;
            }
            p = close + 2;
        } else {
            if (StartsWith(text, p, "<!DOCTYPE")) {
                doctypeAt = p;
            }
            break;
        }
    }

    std::vector<Edit> edits;
    bool stylesheetDone = !replace;
    auto visit = [&](size_t begin, size_t end, bool afterDoctype) {
        if (!stylesheetDone && StartsWith(text, begin, "<?xml-stylesheet")) {
            edits.push_back({begin, end, "<!-- xml-stylesheet removed  -->"});
            stylesheetDone = true;
        } else if (afterDoctype && StartsWith(text, begin, "<?xml")) {
            edits.push_back({begin, end, "<!-- xml removed  -->"});
        }
    };
    size_t bodyStart = text.size();
    if (doctypeAt != std::string_view::npos) {
        Doctype doctype;
        if (!ReadDoctype(text, doctypeAt, doctype)) {
            if (replace) {
                return false;
            }
            // Left as it stands: the parser refuses it.
        } else {
            ForEachInstruction(text, insertAt, doctypeAt, [&](size_t b, size_t e) { visit(b, e, false); });
            std::string declaration = "<!DOCTYPE ";
            declaration += replace ? std::string_view("math") : doctype.Name;
            declaration += " SYSTEM " + SystemLiteral(dtdReference);
            if (doctype.HasSubset) {
                declaration += " [";
                declaration += doctype.Subset;
                declaration += ']';
            }
            declaration += '>';
            edits.push_back({doctype.Begin, doctype.End, std::move(declaration)});
            bodyStart = doctype.End;
        }
    } else {
        edits.push_back({insertAt, insertAt, "<!DOCTYPE math SYSTEM " + SystemLiteral(dtdReference) + ">\n"});
        bodyStart = insertAt;
    }
    ForEachInstruction(text, bodyStart, text.size(), [&](size_t b, size_t e) { visit(b, e, true); });

    std::string result;
    size_t extra = 0;
    for (const Edit& edit : edits) {
        extra += edit.With.size();
    }
    result.reserve(text.size() + extra);
    // A text of megabytes is copied into fresh memory: a fault per 2 MiB instead of one per 4 KiB page.
    AdviseLargePages(result.data(), result.capacity());
    size_t from = 0;
    for (const Edit& edit : edits) {
        result.append(text.substr(from, edit.Begin - from));
        result += edit.With;
        from = edit.End;
    }
    result.append(text.substr(from));
    out = std::move(result);
    return true;
}

bool CMlMathML::Parse(std::string_view text, CMlXMLDocument& document, const char* location) {
    const std::string reference = GetDtdReference(Options.DtdPath);
    std::string prepared;
    if (!PrepareText(text, reference, Options.ReplaceDtd != 0, prepared)) {
        MlReportError(MlErrIllegalMathML, kReadMathML);
        return false;
    }
    if (NestingBound(prepared) > kMaxParsedNesting) {
        MlReportError(MlErrIllegalMathML, location);
        return false;
    }
    // The entity DTD declares no elements, so checking every element against it only reports errors the reader
    // ignores; it would cost more than the parse itself. The readers only walk the document: it is read into the
    // compact read-only form.
    if (!document.ReadXML(prepared, reference, false)) {
        return false;
    }
    const CMlXMLElement root = document.GetRootElement();
    if (root.IsNull()) {
        return false;
    }
    if (root.GetElementDepth(kMaxElementDepth) > kMaxElementDepth) {
        MlReportError(MlErrIllegalMathML, location);
        return false;
    }
    return true;
}

bool CMlMathML::FindMathElement(const CMlXMLNode& node, CMlXMLNode& element, std::string& name, int32_t mathIndex,
                                int32_t& counter) {
    return VisitMathElements(node, [&](const CMlXMLNode& math, const std::string& mathName) {
        name = mathName;
        if (++counter == mathIndex) {
            element = math;
            return true;
        }
        return false;
    });
}

bool CMlMathML::ReadMathML(std::string_view text) {
    CMlXMLNode::SetPrefix(std::string());
    if (!BeginRead(kReadMathML)) {
        return false;
    }
    CMlXMLDocument document;
    if (!Parse(text, document, kReadMathML)) {
        return false;
    }
    CMlXMLNode math;
    std::string name;
    int32_t counter = 0;
    if (!FindMathElement(document.GetRootElement(), math, name, Options.MathNumber, counter)) {
        MlReportError(MlErrIllegalMathML, kReadMathML);
        return false;
    }
    CMlXMLNode::SetPrefix(PrefixOf(math.GetQualifiedName()));
    CMlAttribute style = DefaultStyles[2];
    style.StyleFlags = -1;
    const MlTreeStorageScope storage(TreeStorage());
    if (!ReadChildren(math.GetChildNodes(), style, TopEquation.get(), 0, 0)) {
        return false;
    }
    TopEquation->ResetStyle();
    LeaveSizesToPlace();
    return true;
}

bool CMlMathML::GetQxfData(std::string_view text, std::string& comment, std::string& qxfAnnotation,
                           std::string& texAnnotation) {
    comment.clear();
    qxfAnnotation.clear();
    texAnnotation.clear();
    CMlXMLDocument document;
    if (!Parse(text, document, kGetQxfData)) {
        return false;
    }
    CMlXMLNode math;
    std::string name;
    int32_t counter = 0;
    if (!FindMathElement(document.GetRootElement(), math, name, Options.MathNumber, counter)) {
        MlReportError(MlErrIllegalMathML, kGetQxfData);
        return false;
    }
    CMlXMLNode::SetPrefix(PrefixOf(math.GetQualifiedName()));
    // The comment before the math element; the line ends of a page between them do not hide it.
    CMlXMLNode before = math.GetPreviousSibling();
    while (before.GetNodeType() == CMlXMLNode::kTextNode && IsBlankText(before.GetNodeValue())) {
        before = before.GetPreviousSibling();
    }
    if (before.GetNodeType() == kCommentNode) {
        comment = before.GetNodeValue();
    }
    FindAnnotation(math, "Quintalex", qxfAnnotation);
    FindAnnotation(math, "TeX", texAnnotation);
    return true;
}

bool CMlMathML::CheckMathML(std::string_view text, uint16_t& count) {
    CMlXMLDocument document;
    if (!Parse(text, document, kCheckMathML)) {
        return false;
    }
    uint32_t found = 0;
    VisitMathElements(document.GetRootElement(), [&found](const CMlXMLNode&, const std::string&) {
        return ++found >= kMaxCount;
    });
    count = static_cast<uint16_t>(found);
    return true;
}
