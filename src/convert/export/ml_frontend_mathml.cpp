#include "convert/export/ml_frontend_mathml.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "convert/tree/ml_error.h"
#include "convert/tree/ml_format.h"
#include "convert/tree/ml_xml.h"
#include "foundation/helpers.h"
#include "platform/text_routines.h"

namespace {

std::atomic<bool> g_buildOnDom{false};

constexpr std::string_view kEscapedReference = "&amp;#x";
constexpr std::string_view kEscapedAmpersand = "&amp;";
constexpr std::string_view kAnnotationMark = "annotation encoding=";
// The most memory the thread's serialised document keeps between conversions.
constexpr size_t kKeptDocumentTextBytes = 4u << 20;

// The thread's serialised document, only read on the way to the result: its buffer serves the thread's next one.
thread_local std::string t_documentText;

// Lends the thread's document text for one conversion; on every way out, failures and exceptions included, a large
// text is let go instead of being held for the next one.
class DocumentTextLease {
public:
    DocumentTextLease() = default;
    DocumentTextLease(const DocumentTextLease&) = delete;
    DocumentTextLease& operator=(const DocumentTextLease&) = delete;
    ~DocumentTextLease() {
        if (t_documentText.capacity() > kKeptDocumentTextBytes) {
            std::string().swap(t_documentText);
        }
    }
    std::string& Text() { return t_documentText; }
};

// Appends `text` to `out` with every `from` replaced by `to`, left to right; a replacement is never rescanned.
void AppendReplaced(std::string& out, std::string_view text, std::string_view from, std::string_view to) {
    size_t pos = 0;
    while (true) {
        const size_t hit = text.find(from, pos);
        if (hit == std::string_view::npos) {
            out.append(text.substr(pos));
            return;
        }
        out.append(text.substr(pos, hit - pos));
        out.append(to);
        pos = hit + from.size();
    }
}

// The text as an attribute value in double quotes.
std::string XmlAttributeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

bool IsAsciiHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Whether XML 1.0 allows the character in a document.
bool IsXmlCharacter(uint32_t code) {
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// Whether an escaped character reference starts at `at`: "&amp;#x", hexadecimal digits and ";", naming a
// character XML allows. Only such a text is a reference the generators wrote; any other "&#x" (an annotation's
// TeX after an alignment mark) stays escaped, since restored it would not be XML.
bool IsEscapedReferenceAt(std::string_view text, size_t at) {
    if (text.substr(at, kEscapedReference.size()) != kEscapedReference) {
        return false;
    }
    uint32_t code = 0;
    size_t i = at + kEscapedReference.size();
    const size_t digits = i;
    for (; i < text.size() && IsAsciiHexDigit(text[i]); ++i) {
        code = std::min<uint32_t>(code * 16 + static_cast<uint32_t>(HexDigitValue(text[i])), 0x110000);
    }
    return i > digits && i < text.size() && text[i] == ';' && IsXmlCharacter(code);
}

// The first `pattern` (not empty) in `text` from `from` on, as std::string_view::find gives it. A short text is
// searched byte by byte, which costs less than setting up the library's search.
size_t FindInMathText(std::string_view text, std::string_view pattern, size_t from) {
    constexpr size_t kLongText = 4096;
    if (from > text.size() || pattern.size() > text.size() - from) {
        return std::string_view::npos;
    }
    if (text.size() - from >= kLongText) {
        const void* hit = memmem(text.data() + from, text.size() - from, pattern.data(), pattern.size());
        return hit == nullptr ? std::string_view::npos
                              : static_cast<size_t>(static_cast<const char*>(hit) - text.data());
    }
    const size_t last = text.size() - pattern.size();
    for (size_t at = from; at <= last; ++at) {
        if (text[at] != pattern[0]) {
            continue;
        }
        size_t k = 1;
        while (k < pattern.size() && text[at + k] == pattern[k]) {
            ++k;
        }
        if (k == pattern.size()) {
            return at;
        }
    }
    return std::string_view::npos;
}

// The first position from `i` on, before `to`, of an ampersand or a byte above 0x7F; `to` when there is none.
// Eight bytes are looked at together while none of them is one.
size_t NextMarkedByte(std::string_view text, size_t i, size_t to) {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHighBits = 0x8080808080808080ull;
    constexpr uint64_t kAmpersands = kOnes * static_cast<unsigned char>('&');
    while (i + 8 <= to) {
        uint64_t word = 0;
        std::memcpy(&word, text.data() + i, sizeof(word));
        const uint64_t diff = word ^ kAmpersands;  // a zero byte where an ampersand stands
        if ((((diff - kOnes) & ~diff) | word) & kHighBits) {
            break;
        }
        i += 8;
    }
    while (i < to && text[i] != '&' && static_cast<unsigned char>(text[i]) < 0x80) {
        ++i;
    }
    return i;
}

}  // namespace

void CMlQxfMathMLFrontEnd::BuildOnDom(bool dom) { g_buildOnDom.store(dom, std::memory_order_relaxed); }

size_t CMlQxfMathMLFrontEnd::KeptDocumentTextCapacity() { return t_documentText.capacity(); }

std::string CMlQxfMathMLFrontEnd::UnescapeEntities(std::string_view text) {
    std::string references;
    references.reserve(text.size());
    for (size_t pos = 0;;) {
        size_t hit = text.find(kEscapedReference, pos);
        while (hit != std::string_view::npos && !IsEscapedReferenceAt(text, hit)) {
            hit = text.find(kEscapedReference, hit + 1);
        }
        if (hit == std::string_view::npos) {
            references.append(text.substr(pos));
            break;
        }
        references.append(text.substr(pos, hit - pos));
        references.append("&#x");
        pos = hit + kEscapedReference.size();
    }

    const std::string_view first = references;
    const size_t cut = first.find(kAnnotationMark);
    std::string out;
    out.reserve(first.size());
    if (cut == std::string_view::npos) {
        AppendReplaced(out, first, kEscapedAmpersand, "&");
    } else {
        // "&amp;" cannot straddle the mark: the mark holds no "&".
        AppendReplaced(out, first.substr(0, cut), kEscapedAmpersand, "&");
        out.append(first.substr(cut));
    }
    return out;
}

std::string CMlQxfMathMLFrontEnd::ExtractMathElement(std::string_view text) const {
    const std::string tag = parser_.ExportOptions.Format == 1 ? "m:math" : "math";
    const std::string open = "<" + tag;
    const std::string close = "</" + tag + ">";
    const size_t begin = text.find(open);
    if (begin != std::string_view::npos) {
        text.remove_prefix(begin);
    }
    const size_t end = text.find(close);
    if (end != std::string_view::npos) {
        text = text.substr(0, end + close.size());
    }
    return std::string(text);
}

std::string CMlQxfMathMLFrontEnd::ReferenceHighBytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out.push_back(c);
            continue;
        }
        const uint32_t code = Cp1252ToUnicode(byte);
        if (code == 0) {
            out.push_back('?');
            continue;
        }
        out += "&#x";
        out += MlFormatHex(code);
        out += ';';
    }
    return out;
}

// The patterns the three steps look for ("<math", "</math>", the annotation mark) hold no "&", so the unescaping
// neither makes nor hides one of them: each is found where it stands in the serialised text. An "&amp;#x" or
// "&amp;" holds no "<" or ">" either, so none straddles the ends of the math element.
void CMlQxfMathMLFrontEnd::AppendMathElement(std::string& out, std::string_view xml, bool declareNamespace) const {
    const bool prefixed = parser_.ExportOptions.Format == 1;
    const std::string_view tag = prefixed ? "m:math" : "math";
    const std::string_view open = prefixed ? "<m:math" : "<math";
    const std::string_view close = prefixed ? "</m:math>" : "</math>";
    size_t from = 0;
    size_t to = xml.size();
    const size_t begin = FindInMathText(xml, open, 0);
    if (begin != std::string_view::npos) {
        from = begin;
    }
    const size_t end = FindInMathText(xml, close, from);
    if (end != std::string_view::npos) {
        to = end + close.size();
    }
    if (declareNamespace && begin != std::string_view::npos && tag == "math") {
        out += "<math xmlns=\"";
        out += kMlMathMLNamespace;
        out += '"';
        from += open.size();
    }
    // "&amp;" is unescaped only before the first annotation mark; "&amp;#x" of a whole reference everywhere.
    // Looked for when the first "&amp;" not followed by "#x" asks for it.
    size_t mark = 0;
    bool markFound = false;
    const auto beforeMark = [&](size_t at) {
        if (!markFound) {
            mark = FindInMathText(xml, kAnnotationMark, 0);
            markFound = true;
        }
        return at < mark;
    };
    out.reserve(out.size() + (to - from) + 64);
    size_t i = from;
    while (i < to) {
        const size_t run = NextMarkedByte(xml, i, to);
        out.append(xml.substr(i, run - i));
        i = run;
        if (i >= to) {
            break;
        }
        if (xml[i] == '&') {
            if (IsEscapedReferenceAt(xml, i)) {
                out += "&#x";
                i += kEscapedReference.size();
            } else if (xml.substr(i, kEscapedAmpersand.size()) == kEscapedAmpersand && beforeMark(i)) {
                out += '&';
                i += kEscapedAmpersand.size();
            } else {
                out += '&';
                ++i;
            }
            continue;
        }
        const uint32_t code = Cp1252ToUnicode(static_cast<unsigned char>(xml[i]));
        if (code == 0) {
            out.push_back('?');
        } else {
            out += "&#x";
            out += MlFormatHex(code);
            out += ';';
        }
        ++i;
    }
}

std::string CMlQxfMathMLFrontEnd::CommentLine(std::string_view text) {
    std::string body;
    body.reserve(text.size() + 2);
    for (char c : text) {
        if (c == '-' && !body.empty() && body.back() == '-') {
            body.push_back(' ');
        }
        body.push_back(c);
    }
    if (!body.empty() && body.back() == '-') {
        body.push_back(' ');
    }
    return "<!-- " + body + " -->\n";
}

bool CMlQxfMathMLFrontEnd::GenerateMathMLDocument(std::string& out) const {
    static constexpr const char* kLocation = "CMlQxf::GenerateMathMLDocument";
    CMlTopEquation* top = parser_.GetTopEquation();
    if (top == nullptr) {
        MlReportError(MlErrIllegalQxf, kLocation);
        return false;
    }
    const MlMathMLOptions& options = parser_.ExportOptions;

    CMlXMLDocument document;
    if (options.Format == 1) {
        document.SetPrefix("m");
    }
    // A light document: building and writing the DOM took most of the time of a conversion.
    const bool light = !g_buildOnDom.load(std::memory_order_relaxed);
    if (!document.CreateByRoot(options.Format == 1 ? "m:root" : "root", std::string(), light)) {
        return false;
    }
    const CMlXMLElement root = document.GetRootElement();
    const CMlXMLElement math = document.CreateElement("math");
    if (math.IsNull() || root.AppendChild(math).IsNull()) {
        MlReportError(MlErrParse, kLocation);
        return false;
    }
    if (options.Format == 2) {
        math.SetAttribute("xmlns", kMlMathMLNamespace);
    } else if (options.Format == 1) {
        math.SetAttribute("xmlns:m", kMlMathMLNamespace);
    }
    // The window sets every formula as a displayed one (limits over and under large operators, fractions at full
    // size): so does a MathML reader with a block.
    math.SetAttribute("display", "block");
    const CMlXMLElement semantics = document.CreateElement("semantics");
    if (semantics.IsNull() || math.AppendChild(semantics).IsNull()) {
        MlReportError(MlErrParse, kLocation);
        return false;
    }
    if (!top->GenerateMathML(document, semantics, 0, 0, options)) {
        return false;
    }
    const auto annotate = [&](const std::string& text, const char* encoding) {
        if (text.empty()) {
            return true;
        }
        const CMlXMLElement annotation = document.CreateElement("annotation");
        if (annotation.IsNull() || semantics.AppendChild(annotation).IsNull()) {
            return false;
        }
        annotation.SetAttribute("encoding", encoding);
        const CMlXMLText node = document.CreateTextNode(text);
        return !node.IsNull() && !annotation.AppendChild(node).IsNull();
    };
    if (!annotate(parser_.QxfAnnotation, "Quintalex") || !annotate(parser_.TexAnnotation, "TeX")) {
        MlReportError(MlErrParse, kLocation);
        return false;
    }

    DocumentTextLease lease;
    std::string& xml = lease.Text();
    document.WriteXML(xml, options.IndentOutput != 0);
    if (MlMathMLFailsAfterSerialisingForTests != nullptr && MlMathMLFailsAfterSerialisingForTests()) {
        MlReportError(MlErrParse, kLocation);
        return false;
    }
    if (xml.empty()) {
        if (CMlError::Instance().GetCode() == MlErrNone) {
            MlReportError(MlErrParse, kLocation);
        }
        return false;
    }
    const std::string comment = parser_.Comment.empty() ? std::string() : ReferenceHighBytes(CommentLine(parser_.Comment));

    std::string result;
    if (options.HTMLHeader == 0) {
        result.reserve(comment.size() + xml.size());
        result = comment;
        AppendMathElement(result, xml, false);
    } else {
        result.reserve(comment.size() + xml.size() + 512);
        result += "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1 plus MathML 2.0//EN\"  "
                  "\"http://www.w3.org/Math/DTD/mathml2/xhtml-math11-f.dtd\">\n";
        // The page's own elements are XHTML; the math element and what it holds are MathML.
        result += "<html xmlns=\"";
        result += kMlXhtmlNamespace;
        if (options.Format == 1) {
            result += "\" xmlns:m=\"";
            result += kMlMathMLNamespace;
        }
        result += "\" xml:lang=\"en\">\n";
        result += "<head>\n<title>Quintalex Equation - ";
        result += kMlMathMLPageAddress;
        result += " </title>\n";
        result += "<script type=\"text/javascript\" src=\"";
        result += XmlAttributeText(options.ScriptAddress);
        result += "\"></script>\n</head>\n\n<body>\n\n";
        result += comment;
        // The bare form names no namespace; inside the page the math element must name its own.
        AppendMathElement(result, xml, options.Format == 0);
        result += "\n\n</body>\n</html>\n";
    }
    out = std::move(result);
    return true;
}
