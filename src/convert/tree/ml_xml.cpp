#include "convert/tree/ml_xml.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_format.h"
#include "foundation/helpers.h"
#include "platform/codepage.h"

using namespace xercesc;

namespace {

constexpr char16_t kInvisibleTimes = 0x2062;

// Xerces is initialised once per process, on first use, and terminated at exit only when that succeeded.
class XercesRuntime {
public:
    XercesRuntime() {
        try {
            XMLPlatformUtils::Initialize();
            ok_ = true;
        } catch (const XMLException&) {
            ok_ = false;
        }
    }
    ~XercesRuntime() {
        if (ok_) {
            XMLPlatformUtils::Terminate();
        }
    }
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

bool EnsureXerces() {
    static XercesRuntime runtime;
    return runtime.ok();
}

std::atomic<uint64_t> g_openedFiles{0};
// Counts the changes the wrapper makes to child lists, so that a node list knows when what it remembers is stale.
std::atomic<uint64_t> g_childListChanges{0};

// The memory of the documents: a DOM document takes its nodes from large blocks that it frees all at once when
// it goes, and the C library hands blocks of that size back to the system, so every document read or built
// faulted its pages in afresh (a quarter of the time of reading a megabyte of MathML). Freed blocks of 16 KiB
// and more are kept here, by size, for the next document, up to kKeptLimit bytes in all; smaller requests and
// anything beyond the limit go to the global allocator as before. Documents of every thread share it, so it locks.
// It is never destroyed: documents may outlive every other static object.
class DocumentBlockPool final : public MemoryManager {
public:
    static DocumentBlockPool& Instance() {
        static DocumentBlockPool* const pool = new DocumentBlockPool();
        return *pool;
    }

    MemoryManager* getExceptionMemoryManager() override { return XMLPlatformUtils::fgMemoryManager; }

    void* allocate(XMLSize_t size) override {
        if (size > SIZE_MAX - kHeader - kGranule) {
            throw OutOfMemoryException();
        }
        size_t capacity = size + kHeader;
        if (capacity >= kKeptFrom) {
            capacity = (capacity + kGranule - 1) / kGranule * kGranule;
            const std::lock_guard<std::mutex> lock(mutex_);
            auto it = kept_.find(capacity);
            if (it != kept_.end() && !it->second.empty()) {
                char* block = it->second.back();
                it->second.pop_back();
                keptBytes_ -= capacity;
                Count(capacity);
                return block + kHeader;
            }
        }
        // From the global allocator, as Xerces' own memory manager takes it.
        auto* block = static_cast<char*>(::operator new(capacity, std::nothrow));
        if (block == nullptr) {
            throw OutOfMemoryException();
        }
        std::memcpy(block, &capacity, sizeof capacity);
        Count(capacity);
        return block + kHeader;
    }

    void deallocate(void* p) override {
        if (p == nullptr) {
            return;
        }
        char* block = static_cast<char*>(p) - kHeader;
        size_t capacity = 0;
        std::memcpy(&capacity, block, sizeof capacity);
        inUse_.fetch_sub(capacity, std::memory_order_relaxed);
        if (capacity >= kKeptFrom) {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (keptBytes_ + capacity <= kKeptLimit) {
                try {
                    kept_[capacity].push_back(block);
                    keptBytes_ += capacity;
                    return;
                } catch (const std::bad_alloc&) {
                    // No room to remember it: it goes back to the global allocator.
                }
            }
        }
        ::operator delete(block);
    }

    size_t InUse() const { return inUse_.load(std::memory_order_relaxed); }
    size_t Peak() const { return peak_.load(std::memory_order_relaxed); }
    void ResetPeak() { peak_.store(InUse(), std::memory_order_relaxed); }

private:
    DocumentBlockPool() = default;

    // Bytes handed out and not yet given back, and their high-water mark.
    void Count(size_t capacity) {
        const size_t now = inUse_.fetch_add(capacity, std::memory_order_relaxed) + capacity;
        size_t peak = peak_.load(std::memory_order_relaxed);
        while (now > peak && !peak_.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
        }
    }

    static constexpr size_t kHeader = 16;  // the block's capacity, keeping the caller's alignment
    static constexpr size_t kGranule = 4096;
    static constexpr size_t kKeptFrom = 16 * 1024;
    static constexpr size_t kKeptLimit = 64 * 1024 * 1024;

    std::mutex mutex_;
    std::unordered_map<size_t, std::vector<char*>> kept_;
    size_t keptBytes_ = 0;
    std::atomic<size_t> inUse_{0};
    std::atomic<size_t> peak_{0};
};

// One UTF-16 code point (a lone surrogate stands for itself) at `i`, advancing `i`.
uint32_t NextCodePoint(const XMLCh* text, size_t& i) {
    const uint32_t c = text[i++];
    if (c >= 0xD800 && c <= 0xDBFF && text[i] >= 0xDC00 && text[i] <= 0xDFFF) {
        const uint32_t low = text[i++];
        return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
    }
    return c;
}

// UTF-16 from the library as UTF-8, every character kept; the empty text for null.
std::string Utf8Of(const XMLCh* value) {
    std::string out;
    if (value == nullptr) {
        return out;
    }
    const size_t len = XMLString::stringLen(value);
    out.reserve(len);
    for (size_t i = 0; i < len;) {
        AppendUtf8(out, NextCodePoint(value, i));
    }
    return out;
}

// The code-page-1252 byte of a code point, or -1 when the code page lacks it. Bytes 0x80..0x9F stand for their
// Windows-1252 characters; the five unassigned ones stand for themselves (as MlXStr reads them), so U+0080 has no
// byte while U+0081 is byte 0x81.
int ByteOf(uint32_t code) {
    const uint32_t b = UnicodeToCp1252(code);
    if (b > 0xFF) {
        return -1;
    }
    if (b >= 0x80 && b <= 0x9F) {
        const uint32_t u = Cp1252ToUnicode(b);
        if (u != code && !(u == 0 && code == b)) {
            return -1;
        }
    }
    return static_cast<int>(b);
}

// UTF-16 to bytes; characters the code page lacks become `?` or, with references true, "&#x...;".
std::string ToBytes(const XMLCh* text, bool references) {
    std::string out;
    if (text == nullptr) {
        return out;
    }
    size_t len = XMLString::stringLen(text);
    out.reserve(len);
    size_t i = 0;
    while (i < len) {
        const uint32_t code = NextCodePoint(text, i);
        if (code == kInvisibleTimes) {
            continue;
        }
        const int b = ByteOf(code);
        if (b >= 0) {
            out.push_back(static_cast<char>(b));
        } else if (references) {
            out += "&#x";
            out += MlFormatHex(code);
            out += ';';
        } else {
            out.push_back('?');
        }
    }
    return out;
}

bool EqualsIgnoringFileScheme(const std::string& systemId, const std::string& path) {
    if (systemId == path) {
        return true;
    }
    static const std::string kScheme = "file://";
    return systemId.size() > kScheme.size() && systemId.compare(0, kScheme.size(), kScheme) == 0 &&
           systemId.compare(kScheme.size(), std::string::npos, path) == 0;
}

// External entities never reach a file or the network: every one reads as an empty document.
class EmptyEntityResolver final : public XMLEntityResolver {
public:
    InputSource* resolveEntity(XMLResourceIdentifier*) override {
        // An adopted buffer is released with delete[].
        return new MemBufInputSource(new XMLByte[1], 0, "empty", true);
    }
};

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

size_t SkipSpaces(const std::string& s, size_t i) {
    while (i < s.size() && IsXmlSpace(s[i])) ++i;
    return i;
}

// Reads a quoted literal at i; npos when there is none.
size_t ReadLiteral(const std::string& s, size_t i, std::string& out) {
    if (i >= s.size() || (s[i] != '"' && s[i] != '\'')) return std::string::npos;
    const size_t close = s.find(s[i], i + 1);
    if (close == std::string::npos) return std::string::npos;
    out = s.substr(i + 1, close - i - 1);
    return close + 1;
}

// The allowed DTD file without a byte-order mark or text declaration; false when it cannot be read.
bool ReadAllowedDtd(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    ++g_openedFiles;
    text.clear();
    char buf[65536];
    while (file) {
        file.read(buf, sizeof buf);
        text.append(buf, static_cast<size_t>(file.gcount()));
        if (text.size() > CMlXMLDocument::kMaxDtdBytes) return false;
    }
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    if (text.compare(0, 5, "<?xml") == 0) {
        const size_t close = text.find("?>");
        text.erase(0, close == std::string::npos ? text.size() : close + 2);
    }
    return true;
}

// The parser never reads an external DTD itself. A document type declaration that names the allowed DTD gets
// that file's declarations as its internal subset (after the document's own, which take precedence); any other
// external identifier (another file, a URL) is dropped. False (and `out` untouched) when the text needs no change:
// no document type declaration, none with an external identifier, or one this scan cannot follow.
bool RewriteDoctype(const std::string& xml, const std::string& allowedPath, std::string& out) {
    size_t i = 0;
    if (xml.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;
    while (true) {
        i = SkipSpaces(xml, i);
        if (xml.compare(i, 4, "<!--") == 0) {
            const size_t close = xml.find("-->", i + 4);
            if (close == std::string::npos) return false;
            i = close + 3;
        } else if (xml.compare(i, 2, "<?") == 0) {
            const size_t close = xml.find("?>", i + 2);
            if (close == std::string::npos) return false;
            i = close + 2;
        } else {
            break;
        }
    }
    static const std::string kDoctype = "<!DOCTYPE";
    if (xml.compare(i, kDoctype.size(), kDoctype) != 0) return false;
    const size_t start = i;
    i = SkipSpaces(xml, i + kDoctype.size());
    const size_t nameStart = i;
    while (i < xml.size() && !IsXmlSpace(xml[i]) && xml[i] != '[' && xml[i] != '>') ++i;
    const std::string name = xml.substr(nameStart, i - nameStart);
    i = SkipSpaces(xml, i);
    std::string systemId, publicId;
    bool external = false;
    if (xml.compare(i, 6, "SYSTEM") == 0) {
        i = ReadLiteral(xml, SkipSpaces(xml, i + 6), systemId);
        external = true;
    } else if (xml.compare(i, 6, "PUBLIC") == 0) {
        i = ReadLiteral(xml, SkipSpaces(xml, i + 6), publicId);
        if (i != std::string::npos) i = ReadLiteral(xml, SkipSpaces(xml, i), systemId);
        external = true;
    }
    if (i == std::string::npos) return false;
    i = SkipSpaces(xml, i);
    std::string internal;
    if (i < xml.size() && xml[i] == '[') {
        const size_t close = MlXmlInternalSubsetEnd(xml, i + 1);
        if (close == std::string::npos) return false;
        internal = xml.substr(i + 1, close - i - 1);
        i = SkipSpaces(xml, close + 1);
    }
    if (i >= xml.size() || xml[i] != '>') return false;
    if (!external) return false;
    std::string dtd;
    if (!allowedPath.empty() && EqualsIgnoringFileScheme(systemId, allowedPath) && !ReadAllowedDtd(allowedPath, dtd)) {
        dtd.clear();
    }
    out = xml.substr(0, start) + "<!DOCTYPE " + name + " [" + internal + "\n" + dtd + "]>" + xml.substr(i + 1);
    return true;
}

// Fails the parse at the first fatal error; validity errors are only noted.
class FatalErrorCatcher final : public ErrorHandler {
public:
    void warning(const SAXParseException&) override {}
    void error(const SAXParseException&) override {}
    void fatalError(const SAXParseException&) override { fatal_ = true; }
    void resetErrors() override { fatal_ = false; }
    bool fatal() const { return fatal_; }

private:
    bool fatal_ = false;
};

// Text for a text node, attribute value or comment: control characters XML 1.0 does not allow become '?', so the
// document can always be written. In a comment, "--" and a closing '-' are split by a blank.
std::u16string XmlSafe(const std::string& text, bool comment) {
    std::u16string out = MlXStr(text).get();
    for (char16_t& c : out) {
        if (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) {
            c = u'?';
        }
    }
    if (comment) {
        for (size_t i = 0; i + 1 < out.size(); ++i) {
            if (out[i] == u'-' && out[i + 1] == u'-') {
                out.insert(i + 1, 1, u' ');
            }
        }
        if (!out.empty() && out.back() == u'-') {
            out.push_back(u' ');
        }
    }
    return out;
}

DOMImplementation* LsImplementation() {
    static const XMLCh kLs[] = {u'L', u'S', 0};
    return DOMImplementationRegistry::getDOMImplementation(kLs);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Text conversion

MlXStr::MlXStr(const std::string& text) {
    text_.reserve(text.size());
    for (unsigned char c : text) {
        const uint32_t u = Cp1252ToUnicode(c);
        // The five unassigned bytes keep their own value, as the system's code-page conversion does.
        text_.push_back(static_cast<char16_t>(u == 0 && c != 0 ? c : u));
    }
}

std::string MlXmlToBytes(const XMLCh* text) { return ToBytes(text, false); }

// The end of the internal subset that starts after '[' at i: the position of its ']' (quotes, comments and
// processing instructions skipped), or npos.
size_t MlXmlInternalSubsetEnd(std::string_view s, size_t i) {
    while (i < s.size()) {
        const char c = s[i];
        if (c == ']') return i;
        if (c == '"' || c == '\'') {
            const size_t close = s.find(c, i + 1);
            if (close == std::string_view::npos) return std::string_view::npos;
            i = close + 1;
        } else if (s.compare(i, 4, "<!--") == 0) {
            const size_t close = s.find("-->", i + 4);
            if (close == std::string_view::npos) return std::string_view::npos;
            i = close + 3;
        } else if (s.compare(i, 2, "<?") == 0) {
            const size_t close = s.find("?>", i + 2);
            if (close == std::string_view::npos) return std::string_view::npos;
            i = close + 2;
        } else {
            ++i;
        }
    }
    return std::string_view::npos;
}


// ---------------------------------------------------------------------------------------------------------------
// Nodes

int32_t CMlXMLNode::GetNodeType() const {
    if (node_ == nullptr) {
        return 0;
    }
    const int32_t type = static_cast<int32_t>(node_->getNodeType());
    return type >= 1 && type <= 12 ? type : 0;
}

std::string CMlXMLNode::GetNodeName() const {
    std::string name = GetQualifiedName();
    const std::string& prefix = MlContext().NodeNamePrefix;
    if (!prefix.empty() && name.compare(0, prefix.size(), prefix) == 0) {
        name.erase(0, prefix.size());
    }
    return name;
}

std::string CMlXMLNode::GetQualifiedName() const {
    return node_ == nullptr ? std::string() : ToBytes(node_->getNodeName(), false);
}

void CMlXMLNode::SetPrefix(const std::string& prefix) { MlContext().NodeNamePrefix = prefix; }

std::string CMlXMLNode::GetNodeValue() const {
    return node_ == nullptr ? std::string() : ToBytes(node_->getNodeValue(), false);
}

bool CMlXMLNode::IsNonAscii() const {
    const XMLCh* value = node_ == nullptr ? nullptr : node_->getNodeValue();
    if (value == nullptr) {
        return false;
    }
    for (; *value != 0; ++value) {
        if (*value > 126) {
            return true;
        }
    }
    return false;
}

bool CMlXMLNode::GetNextValueChar(bool& nonAscii, uint16_t& ch, std::string& text, int32_t& pos) const {
    const XMLCh* value = node_ == nullptr ? nullptr : node_->getNodeValue();
    if (value == nullptr || pos < 0) {
        return true;
    }
    const size_t len = XMLString::stringLen(value);
    size_t i = static_cast<size_t>(pos);
    while (i < len && value[i] <= 32) {
        ++i;
    }
    if (i >= len) {
        return true;
    }
    ch = value[i];
    nonAscii = ch > 126;
    const XMLCh one[2] = {value[i], 0};
    text = ToBytes(one, false);
    pos = static_cast<int32_t>(i + 1);
    return false;
}

bool CMlXMLNode::HasAttribute(const std::string& name) const {
    if (node_ == nullptr || node_->getNodeType() != DOMNode::ELEMENT_NODE) {
        return false;
    }
    return static_cast<DOMElement*>(node_)->getAttributeNode(MlXStr(name).get()) != nullptr;
}

std::string CMlXMLNode::GetAttribute(const std::string& name) const {
    if (!HasAttribute(name)) {
        return std::string();
    }
    return ToBytes(static_cast<DOMElement*>(node_)->getAttribute(MlXStr(name).get()), false);
}

uint16_t CMlXMLNode::GetAttributeChar(const std::string& name) const {
    if (!HasAttribute(name)) {
        return 0;
    }
    const XMLCh* value = static_cast<DOMElement*>(node_)->getAttribute(MlXStr(name).get());
    return value == nullptr ? 0 : value[0];
}

std::string CMlXMLNode::GetAttributeUtf8(const std::string& name) const {
    if (!HasAttribute(name)) {
        return std::string();
    }
    return Utf8Of(static_cast<DOMElement*>(node_)->getAttribute(MlXStr(name).get()));
}

CMlXMLNodeList CMlXMLNode::GetChildNodes() const { return CMlXMLNodeList(node_); }

CMlXMLNode CMlXMLNode::GetParentNode() const {
    return CMlXMLNode(node_ == nullptr ? nullptr : node_->getParentNode());
}

CMlXMLNode CMlXMLNode::GetPreviousSibling() const {
    return CMlXMLNode(node_ == nullptr ? nullptr : node_->getPreviousSibling());
}

CMlXMLNode CMlXMLNode::GetFirstChild() const {
    return CMlXMLNode(node_ == nullptr ? nullptr : node_->getFirstChild());
}

CMlXMLNode CMlXMLNode::GetNextSibling() const {
    return CMlXMLNode(node_ == nullptr ? nullptr : node_->getNextSibling());
}

std::string CMlXMLNode::GetNodeValueUtf8() const {
    return Utf8Of(node_ == nullptr ? nullptr : node_->getNodeValue());
}

uint32_t CMlXMLNode::GetElementDepth(uint32_t stopAbove) const {
    if (node_ == nullptr) {
        return 0;
    }
    // Depth-first through first child, next sibling and parent: `depth` counts the elements from `node_` down to
    // and including the node being visited.
    auto isElement = [](const DOMNode* n) {
        return n->getNodeType() == DOMNode::ELEMENT_NODE || n->getNodeType() == DOMNode::ENTITY_REFERENCE_NODE;
    };
    uint32_t depth = isElement(node_) ? 1 : 0;
    uint32_t deepest = depth;
    DOMNode* at = node_;
    while (true) {
        if (deepest > stopAbove) {
            return stopAbove + 1;
        }
        DOMNode* child = at->getFirstChild();
        if (child != nullptr) {
            at = child;
            depth += isElement(at) ? 1 : 0;
            deepest = depth > deepest ? depth : deepest;
            continue;
        }
        // Up until a node with a next sibling, leaving each node on the way.
        while (at != node_ && at->getNextSibling() == nullptr) {
            depth -= isElement(at) ? 1 : 0;
            at = at->getParentNode();
        }
        if (at == node_) {
            return deepest;
        }
        depth -= isElement(at) ? 1 : 0;
        at = at->getNextSibling();
        depth += isElement(at) ? 1 : 0;
        deepest = depth > deepest ? depth : deepest;
    }
}

CMlXMLNode CMlXMLNode::AppendChild(const CMlXMLNode& child) const {
    if (node_ == nullptr || child.node_ == nullptr) {
        return CMlXMLNode();
    }
    try {
        ++g_childListChanges;
        return CMlXMLNode(node_->appendChild(child.node_));
    } catch (const DOMException&) {
        MlReportError(MlErrParse, "CMlXMLNode::AppendChild");
        return CMlXMLNode();
    }
}

CMlXMLNode CMlXMLNode::InsertFirstChild(const CMlXMLNode& child) const {
    if (node_ == nullptr || child.node_ == nullptr) {
        return CMlXMLNode();
    }
    try {
        ++g_childListChanges;
        return CMlXMLNode(node_->insertBefore(child.node_, node_->getFirstChild()));
    } catch (const DOMException&) {
        MlReportError(MlErrParse, "CMlXMLNode::InsertFirstChild");
        return CMlXMLNode();
    }
}

CMlXMLNode CMlXMLNode::ReplaceChild(const CMlXMLNode& newChild, DOMNode* oldChild) const {
    if (node_ == nullptr || newChild.node_ == nullptr || oldChild == nullptr) {
        return CMlXMLNode();
    }
    try {
        ++g_childListChanges;
        return CMlXMLNode(node_->replaceChild(newChild.node_, oldChild));
    } catch (const DOMException&) {
        MlReportError(MlErrParse, "CMlXMLNode::ReplaceChild");
        return CMlXMLNode();
    }
}

void CMlXMLElement::SetAttribute(const std::string& name, const std::string& value) const {
    if (node_ == nullptr || node_->getNodeType() != DOMNode::ELEMENT_NODE) {
        return;
    }
    try {
        static_cast<DOMElement*>(node_)->setAttribute(MlXStr(name).get(), XmlSafe(value, false).c_str());
    } catch (const DOMException&) {
        MlReportError(MlErrParse, "CMlXMLElement::SetAttribute");
    }
}

void CMlXMLNodeList::Refresh() const {
    const uint64_t changes = g_childListChanges.load(std::memory_order_relaxed);
    if (changes != stamp_) {
        stamp_ = changes;
        cursor_ = nullptr;
        cursorIndex_ = 0;
        length_ = -1;
    }
}

uint32_t CMlXMLNodeList::GetLength() const {
    Refresh();
    if (length_ < 0) {
        int64_t count = 0;
        for (DOMNode* n = parent_ == nullptr ? nullptr : parent_->getFirstChild(); n != nullptr;
             n = n->getNextSibling()) {
            ++count;
        }
        length_ = count;
    }
    return static_cast<uint32_t>(length_ > UINT32_MAX ? UINT32_MAX : length_);
}

CMlXMLNode CMlXMLNodeList::Item(uint32_t index) const {
    if (parent_ == nullptr) {
        return CMlXMLNode();
    }
    Refresh();
    if (length_ >= 0 && index >= length_) {
        return CMlXMLNode();
    }
    // From the cursor when the item lies at or after it, else from the first child; a step back is one step.
    DOMNode* n = nullptr;
    uint32_t i = 0;
    if (cursor_ != nullptr && index + 1 == cursorIndex_) {
        n = cursor_->getPreviousSibling();
        i = index;
    } else {
        if (cursor_ != nullptr && index >= cursorIndex_) {
            n = cursor_;
            i = cursorIndex_;
        } else {
            n = parent_->getFirstChild();
        }
        for (; n != nullptr && i < index; ++i) {
            n = n->getNextSibling();
        }
    }
    if (n != nullptr) {
        cursor_ = n;
        cursorIndex_ = index;
    }
    return CMlXMLNode(n);
}

// ---------------------------------------------------------------------------------------------------------------
// Documents

CMlXMLDocument::CMlXMLDocument() {
    initialised_ = EnsureXerces();
    if (!initialised_) {
        MlReportError(MlErrParse, "CMlXMLDocument::CMlXMLDocument");
    }
}

CMlXMLDocument::~CMlXMLDocument() {
    if (document_ != nullptr) {
        document_->release();
    }
}

uint64_t CMlXMLDocument::GetOpenedFileCount() { return g_openedFiles.load(); }

size_t CMlXMLDocument::GetMemoryInUse() { return DocumentBlockPool::Instance().InUse(); }
size_t CMlXMLDocument::GetMemoryPeak() { return DocumentBlockPool::Instance().Peak(); }
void CMlXMLDocument::ResetMemoryPeak() { DocumentBlockPool::Instance().ResetPeak(); }

bool CMlXMLDocument::CreateByRoot(const std::string& rootName, const std::string& namespaceURI) {
    DOMImplementation* impl = initialised_ ? LsImplementation() : nullptr;
    if (impl == nullptr) {
        MlReportError(MlErrParse, "CMlXMLDocument::CreateByRoot");
        return false;
    }
    try {
        // The root, like every element the writers create, is a DOM level 1 element carrying its namespace
        // declaration as a plain attribute: the serialiser then adds no namespace declarations of its own
        // (no xmlns="" on the children).
        DOMDocument* doc = impl->createDocument(&DocumentBlockPool::Instance());
        try {
            DOMElement* root = doc->createElement(MlXStr(rootName).get());
            doc->appendChild(root);
            if (!namespaceURI.empty()) {
                const size_t colon = rootName.find(':');
                const std::string attribute =
                    colon == std::string::npos ? "xmlns" : "xmlns:" + rootName.substr(0, colon);
                root->setAttribute(MlXStr(attribute).get(), MlXStr(namespaceURI).get());
            }
        } catch (...) {
            doc->release();
            throw;
        }
        if (document_ != nullptr) {
            document_->release();
        }
        document_ = doc;
        return true;
    } catch (const XMLException&) {
    } catch (const DOMException&) {
    }
    MlReportError(MlErrParse, "CMlXMLDocument::CreateByRoot");
    return false;
}

bool CMlXMLDocument::CreateByXML(const std::string& xml, const std::string& allowedDtdPath, bool validate) {
    if (!initialised_) {
        MlReportError(MlErrParse, "CMlXMLDocument::CreateByXML XML Exception");
        return false;
    }
    std::string rewritten;
    const std::string& text = RewriteDoctype(xml, allowedDtdPath, rewritten) ? rewritten : xml;
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "memory_buffer", false);
    EmptyEntityResolver resolver;
    FatalErrorCatcher errors;
    SecurityManager security;
    security.setEntityExpansionLimit(kEntityExpansionLimit);

    XercesDOMParser parser(nullptr, &DocumentBlockPool::Instance());
    parser.setValidationScheme(validate ? XercesDOMParser::Val_Auto : XercesDOMParser::Val_Never);
    parser.setDoNamespaces(true);
    parser.setDoSchema(false);
    parser.setLoadSchema(false);
    parser.setLoadExternalDTD(false);
    parser.setCreateEntityReferenceNodes(true);
    parser.setIncludeIgnorableWhitespace(false);
    parser.setDisableDefaultEntityResolution(true);
    parser.setXMLEntityResolver(&resolver);
    parser.setErrorHandler(&errors);
    parser.setSecurityManager(&security);

    try {
        parser.parse(source);
    } catch (const XMLException&) {
        MlReportError(MlErrParse, "CMlXMLDocument::CreateByXML XML Exception");
        return false;
    } catch (const DOMException&) {
        MlReportError(MlErrParse, "CMlXMLDocument::CreateByXML DOM Exception");
        return false;
    } catch (const SAXException&) {
        MlReportError(MlErrParse, "CMlXMLDocument::CreateByXML XML Exception");
        return false;
    } catch (const OutOfMemoryException&) {
        MlReportError(MlErrParse, "CMlXMLDocument::CreateByXML XML Exception");
        return false;
    }
    if (errors.fatal()) {
        MlReportError(MlErrParse, "CMlXMLDocument::CreateByXML XML Exception");
        return false;
    }
    DOMDocument* doc = parser.adoptDocument();
    if (doc == nullptr || doc->getDocumentElement() == nullptr) {
        if (doc != nullptr) {
            doc->release();
        }
        MlReportError(MlErrParse, "CMlXMLDocument::CreateByXML DOM Element Error or Could not get DTD from the path.");
        return false;
    }
    if (document_ != nullptr) {
        document_->release();
    }
    document_ = doc;
    return true;
}

void CMlXMLDocument::SetPrefix(const std::string& prefix) { elementPrefix_ = prefix + ":"; }

CMlXMLElement CMlXMLDocument::GetRootElement() const {
    DOMElement* root = document_ == nullptr ? nullptr : document_->getDocumentElement();
    if (root == nullptr) {
        MlReportError(MlErrParse, "CMlXMLDocument::GetRootElement");
    }
    return CMlXMLElement(root);
}

std::string CMlXMLDocument::GetXML(bool prettyPrint) const {
    DOMImplementation* impl = initialised_ ? LsImplementation() : nullptr;
    DOMElement* root = document_ == nullptr ? nullptr : document_->getDocumentElement();
    if (impl == nullptr || root == nullptr) {
        MlReportError(MlErrParse, "CMlXMLDocument::GetXML");
        return std::string();
    }
    DOMLSSerializer* writer = nullptr;
    XMLCh* text = nullptr;
    std::string out;
    try {
        writer = static_cast<DOMImplementationLS*>(impl)->createLSSerializer();
        DOMConfiguration* config = writer->getDomConfig();
        if (config->canSetParameter(XMLUni::fgDOMWRTFormatPrettyPrint, prettyPrint)) {
            config->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, prettyPrint);
        }
        if (config->canSetParameter(XMLUni::fgDOMNamespaces, false)) {
            config->setParameter(XMLUni::fgDOMNamespaces, false);
        }
        if (config->canSetParameter(XMLUni::fgDOMXMLDeclaration, false)) {
            config->setParameter(XMLUni::fgDOMXMLDeclaration, false);
        }
        if (config->canSetParameter(XMLUni::fgDOMWRTXercesPrettyPrint, false)) {
            config->setParameter(XMLUni::fgDOMWRTXercesPrettyPrint, false);
        }
        text = writer->writeToString(root);
        out = ToBytes(text, true);
    } catch (const XMLException&) {
        MlReportError(MlErrParse, "CMlXMLDocument::GetXML");
        out.clear();
    } catch (const DOMException&) {
        MlReportError(MlErrParse, "CMlXMLDocument::GetXML");
        out.clear();
    }
    if (text != nullptr) {
        XMLString::release(&text);
    }
    if (writer != nullptr) {
        writer->release();
    }
    return out;
}

CMlXMLElement CMlXMLDocument::CreateElement(const std::string& name) const {
    if (document_ == nullptr) {
        return CMlXMLElement();
    }
    try {
        return CMlXMLElement(document_->createElement(MlXStr(elementPrefix_ + name).get()));
    } catch (const DOMException&) {
        MlReportError(MlErrParse, "CMlXMLDocument::CreateElement");
        return CMlXMLElement();
    }
}

CMlXMLText CMlXMLDocument::CreateTextNode(const std::string& text) const {
    if (document_ == nullptr) {
        return CMlXMLText();
    }
    return CMlXMLText(document_->createTextNode(XmlSafe(text, false).c_str()));
}

CMlXMLComment CMlXMLDocument::CreateComment(const std::string& text) const {
    if (document_ == nullptr) {
        return CMlXMLComment();
    }
    return CMlXMLComment(document_->createComment(XmlSafe(text, true).c_str()));
}

CMlXMLEntityReference CMlXMLDocument::CreateEntityReference(const std::string& name) const {
    if (document_ == nullptr) {
        return CMlXMLEntityReference();
    }
    try {
        return CMlXMLEntityReference(document_->createEntityReference(MlXStr(name).get()));
    } catch (const DOMException&) {
        MlReportError(MlErrParse, "CMlXMLDocument::CreateEntityReference");
        return CMlXMLEntityReference();
    }
}

CMlXMLNode CMlXMLDocument::ImportNode(const CMlXMLNode& node, bool deep) const {
    if (document_ == nullptr || node.GetDOMNode() == nullptr) {
        return CMlXMLNode();
    }
    try {
        return CMlXMLNode(document_->importNode(node.GetDOMNode(), deep));
    } catch (const DOMException&) {
        MlReportError(MlErrParse, "CMlXMLDocument::ImportNode");
        return CMlXMLNode();
    }
}
