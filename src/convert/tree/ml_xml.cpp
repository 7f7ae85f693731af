#include "convert/tree/ml_xml.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLAttr.hpp>
#include <xercesc/framework/XMLElementDecl.hpp>
#include <xercesc/framework/XMLEntityDecl.hpp>
#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/validators/DTD/DTDElementDecl.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_format.h"
#include "foundation/helpers.h"
#include "platform/codepage.h"

using namespace xercesc;

// A node of a read-only document. Texts are the parser's UTF-16, each ending in a null; names are shared by all
// nodes of that name.
struct MlXmlReadAttribute {
    const XMLCh* Name = nullptr;
    size_t NameLength = 0;
    const XMLCh* Value = nullptr;
};

struct MlXmlReadNode {
    const XMLCh* Name = nullptr;
    const XMLCh* Value = nullptr;  // null for elements, entity references, the document type and the document
    MlXmlReadNode* Parent = nullptr;
    MlXmlReadNode* FirstChild = nullptr;
    MlXmlReadNode* Previous = nullptr;
    MlXmlReadNode* Next = nullptr;
    const MlXmlReadAttribute* Attributes = nullptr;
    uint32_t ValueLength = 0;
    uint32_t ChildCount = 0;
    uint16_t Type = 0;
    uint16_t AttributeCount = 0;
};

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
    // Built in place: the text may be megabytes long.
    static constexpr std::string_view kOpen = "<!DOCTYPE ";
    out.clear();
    out.reserve(xml.size() + kOpen.size() + name.size() + internal.size() + dtd.size() + 4);
    out.append(xml, 0, start).append(kOpen).append(name).append(" [").append(internal).append("\n");
    out.append(dtd).append("]>").append(xml, i + 1, std::string::npos);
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
// Read-only documents

// The nodes, texts and names of a read-only document, in blocks of the document memory that all go at once.
class CMlXMLDocument::ReadTree {
public:
    ReadTree() { document_ = NewNode(DOMNode::DOCUMENT_NODE, kDocumentName); }
    ~ReadTree() {
        for (void* block : blocks_) {
            DocumentBlockPool::Instance().deallocate(block);
        }
    }
    ReadTree(const ReadTree&) = delete;
    ReadTree& operator=(const ReadTree&) = delete;

    MlXmlReadNode* Document() const { return document_; }

    MlXmlReadNode* NewNode(DOMNode::NodeType type, const XMLCh* name) {
        auto* node = new (Allocate(sizeof(MlXmlReadNode))) MlXmlReadNode();
        node->Type = static_cast<uint16_t>(type);
        node->Name = name;
        return node;
    }

    // Appends `child` to `parent`, whose last child is `last` (null when it has none yet).
    static void Append(MlXmlReadNode* parent, MlXmlReadNode* last, MlXmlReadNode* child) {
        if (parent->ChildCount == UINT32_MAX) {
            throw OutOfMemoryException();
        }
        child->Parent = parent;
        child->Previous = last;
        if (last != nullptr) {
            last->Next = child;
        } else {
            parent->FirstChild = child;
        }
        ++parent->ChildCount;
    }

    // A copy of `length` units of `text` with a null after them.
    const XMLCh* CopyText(const XMLCh* text, size_t length) {
        if (length >= UINT32_MAX) {
            throw OutOfMemoryException();
        }
        auto* copy = static_cast<XMLCh*>(Allocate((length + 1) * sizeof(XMLCh)));
        if (length > 0) {
            std::memcpy(copy, text, length * sizeof(XMLCh));
        }
        copy[length] = 0;
        return copy;
    }

    // The shared copy of a name.
    const XMLCh* Intern(const XMLCh* name) {
        const std::u16string_view key(reinterpret_cast<const char16_t*>(name), XMLString::stringLen(name));
        const auto it = names_.find(key);
        if (it != names_.end()) {
            return it->second;
        }
        const XMLCh* copy = CopyText(name, key.size());
        names_.emplace(std::u16string_view(reinterpret_cast<const char16_t*>(copy), key.size()), copy);
        return copy;
    }

    void* Allocate(size_t size) {
        size = (size + kAlign - 1) / kAlign * kAlign;
        if (size > left_) {
            // Large pieces get a block of their own; the current block stays in use.
            const size_t blockSize = size > kBlockSize / 4 ? size : kBlockSize;
            auto* block = static_cast<char*>(DocumentBlockPool::Instance().allocate(blockSize));
            try {
                blocks_.push_back(block);
            } catch (...) {
                DocumentBlockPool::Instance().deallocate(block);
                throw;
            }
            if (blockSize != kBlockSize) {
                return block;
            }
            next_ = block;
            left_ = blockSize;
        }
        void* piece = next_;
        next_ += size;
        left_ -= size;
        return piece;
    }

    static constexpr XMLCh kDocumentName[] = {u'#', u'd', u'o', u'c', u'u', u'm', u'e', u'n', u't', 0};
    static constexpr XMLCh kTextName[] = {u'#', u't', u'e', u'x', u't', 0};
    static constexpr XMLCh kCommentName[] = {u'#', u'c', u'o', u'm', u'm', u'e', u'n', u't', 0};
    static constexpr XMLCh kCDataName[] = {u'#', u'c', u'd', u'a', u't', u'a', u'-',
                                           u's', u'e', u'c', u't', u'i', u'o', u'n', 0};

private:
    static constexpr size_t kBlockSize = 64 * 1024 - 64;  // with the pool's header, whole pages
    static constexpr size_t kAlign = alignof(MlXmlReadNode);

    MlXmlReadNode* document_ = nullptr;
    std::vector<void*> blocks_;
    char* next_ = nullptr;
    size_t left_ = 0;
    std::unordered_map<std::u16string_view, const XMLCh*> names_;
};

// Builds a read-only document from the scanner's events with the nodes the DOM parser would make of them (entity
// references kept as nodes over their expansion, adjacent character data in one text node, no ignorable
// whitespace, nothing outside the document element but comments, processing instructions and the document type).
class CMlXMLDocument::TreeBuilder final : public SAXParser {
public:
    explicit TreeBuilder(ReadTree& tree)
        : SAXParser(nullptr, &DocumentBlockPool::Instance()), tree_(tree), current_(tree.Document()) {
        // The scanner reports to this parser only while it has handlers; the overrides below never pass the
        // events on to them.
        setDocumentHandler(&sink_);
        setDTDHandler(&sink_);
    }

    void docCharacters(const XMLCh* const chars, const XMLSize_t length, const bool cdataSection) override {
        if (!withinElement_) {
            return;
        }
        if (cdataSection) {
            Flush();
            MlXmlReadNode* node = tree_.NewNode(DOMNode::CDATA_SECTION_NODE, ReadTree::kCDataName);
            node->Value = tree_.CopyText(chars, length);
            node->ValueLength = static_cast<uint32_t>(length);
            Add(node);
            return;
        }
        if (openText_ == nullptr) {
            Flush();
            openText_ = tree_.NewNode(DOMNode::TEXT_NODE, ReadTree::kTextName);
            Add(openText_);
            text_.clear();
        }
        text_.append(reinterpret_cast<const char16_t*>(chars), length);
    }

    void docComment(const XMLCh* const comment) override {
        Flush();
        MlXmlReadNode* node = tree_.NewNode(DOMNode::COMMENT_NODE, ReadTree::kCommentName);
        SetValue(node, comment);
        Add(node);
    }

    void docPI(const XMLCh* const target, const XMLCh* const data) override {
        Flush();
        MlXmlReadNode* node = tree_.NewNode(DOMNode::PROCESSING_INSTRUCTION_NODE, tree_.Intern(target));
        SetValue(node, data);
        Add(node);
    }

    void doctypeDecl(const DTDElementDecl& elemDecl, const XMLCh* const, const XMLCh* const, const bool,
                     const bool) override {
        Flush();
        Add(tree_.NewNode(DOMNode::DOCUMENT_TYPE_NODE, tree_.Intern(elemDecl.getFullName())));
    }

    void startElement(const XMLElementDecl& elemDecl, const unsigned int urlId, const XMLCh* const elemPrefix,
                      const RefVectorOf<XMLAttr>& attrList, const XMLSize_t attrCount, const bool isEmpty,
                      const bool isRoot) override {
        Flush();
        const bool namespaces = getDoNamespaces();
        const XMLCh* name = nullptr;
        if (namespaces) {
            // The qualified name as the document spells it: prefix, colon, local name.
            qualified_.clear();
            if (elemPrefix != nullptr && *elemPrefix != 0) {
                qualified_.append(reinterpret_cast<const char16_t*>(elemPrefix));
                qualified_.push_back(u':');
            }
            qualified_.append(reinterpret_cast<const char16_t*>(elemDecl.getBaseName()));
            name = tree_.Intern(reinterpret_cast<const XMLCh*>(qualified_.c_str()));
        } else {
            name = tree_.Intern(elemDecl.getFullName());
        }
        MlXmlReadNode* element = tree_.NewNode(DOMNode::ELEMENT_NODE, name);
        if (attrCount > 0) {
            if (attrCount > UINT16_MAX) {
                throw OutOfMemoryException();
            }
            auto* attributes =
                static_cast<MlXmlReadAttribute*>(tree_.Allocate(attrCount * sizeof(MlXmlReadAttribute)));
            for (XMLSize_t i = 0; i < attrCount; ++i) {
                const XMLAttr* attribute = attrList.elementAt(i);
                const XMLCh* attributeName = tree_.Intern(namespaces ? attribute->getQName() : attribute->getName());
                const XMLCh* value = attribute->getValue();
                attributes[i].Name = attributeName;
                attributes[i].NameLength = XMLString::stringLen(attributeName);
                attributes[i].Value = tree_.CopyText(value, XMLString::stringLen(value));
            }
            element->Attributes = attributes;
            element->AttributeCount = static_cast<uint16_t>(attrCount);
        }
        Add(element);
        Open(element);
        withinElement_ = true;
        if (isEmpty) {
            endElement(elemDecl, urlId, isRoot, elemPrefix);
        }
    }

    void endElement(const XMLElementDecl&, const unsigned int, const bool isRoot, const XMLCh* const) override {
        Flush();
        Close();
        if (isRoot) {
            withinElement_ = false;
        }
    }

    void startEntityReference(const XMLEntityDecl& entDecl) override {
        Flush();
        MlXmlReadNode* reference = tree_.NewNode(DOMNode::ENTITY_REFERENCE_NODE, tree_.Intern(entDecl.getName()));
        Add(reference);
        Open(reference);
    }

    void endEntityReference(const XMLEntityDecl&) override {
        Flush();
        Close();
    }

    void ignorableWhitespace(const XMLCh* const, const XMLSize_t, const bool) override {}
    void startDocument() override {}
    void resetDocument() override {}

    void endDocument() override { Flush(); }

    // The text node being read gets its value.
    void Flush() {
        if (openText_ != nullptr) {
            openText_->Value = tree_.CopyText(reinterpret_cast<const XMLCh*>(text_.data()), text_.size());
            openText_->ValueLength = static_cast<uint32_t>(text_.size());
            openText_ = nullptr;
        }
    }

private:
    void Add(MlXmlReadNode* node) {
        ReadTree::Append(current_, last_, node);
        last_ = node;
    }
    // Children are added to `node` from now on, until Close.
    void Open(MlXmlReadNode* node) {
        current_ = node;
        last_ = nullptr;
    }
    // Back to the parent, whose last child is the node closed.
    void Close() {
        if (current_->Parent == nullptr) {
            return;
        }
        last_ = current_;
        current_ = current_->Parent;
    }

    void SetValue(MlXmlReadNode* node, const XMLCh* value) {
        const size_t length = value == nullptr ? 0 : XMLString::stringLen(value);
        node->Value = tree_.CopyText(value, length);
        node->ValueLength = static_cast<uint32_t>(length);
    }

    HandlerBase sink_;
    ReadTree& tree_;
    MlXmlReadNode* current_;                  // the node that children are added to
    MlXmlReadNode* last_ = nullptr;           // its last child
    MlXmlReadNode* openText_ = nullptr;  // the text node that character data is appended to, until another node
    std::u16string text_;
    std::u16string qualified_;
    bool withinElement_ = false;
};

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

namespace {

// How deeply elements and entity references nest at and below `top`, walking depth-first through first child,
// next sibling and parent; stops once the depth passes `stopAbove`.
template <class Node, class Type, class First, class Next, class Parent>
uint32_t DepthBelow(Node* top, uint32_t stopAbove, Type type, First first, Next next, Parent parent) {
    auto isElement = [&type](Node* n) {
        const int32_t t = type(n);
        return t == DOMNode::ELEMENT_NODE || t == DOMNode::ENTITY_REFERENCE_NODE;
    };
    // `depth` counts the elements from `top` down to and including the node being visited.
    uint32_t depth = isElement(top) ? 1 : 0;
    uint32_t deepest = depth;
    Node* at = top;
    while (true) {
        if (deepest > stopAbove) {
            return stopAbove + 1;
        }
        Node* child = first(at);
        if (child != nullptr) {
            at = child;
            depth += isElement(at) ? 1 : 0;
            deepest = depth > deepest ? depth : deepest;
            continue;
        }
        // Up until a node with a next sibling, leaving each node on the way.
        while (at != top && next(at) == nullptr) {
            depth -= isElement(at) ? 1 : 0;
            at = parent(at);
        }
        if (at == top) {
            return deepest;
        }
        depth -= isElement(at) ? 1 : 0;
        at = next(at);
        depth += isElement(at) ? 1 : 0;
        deepest = depth > deepest ? depth : deepest;
    }
}

// Whether a UTF-16 name equals a code-page-1252 name, read as MlXStr reads it.
bool NameEquals(const XMLCh* name, size_t length, const std::string& bytes) {
    if (length != bytes.size()) {
        return false;
    }
    for (size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            if (name[i] != c) {
                return false;
            }
            continue;
        }
        const uint32_t u = Cp1252ToUnicode(c);
        if (name[i] != static_cast<XMLCh>(u == 0 && c != 0 ? c : u)) {
            return false;
        }
    }
    return true;
}

}  // namespace

int32_t CMlXMLNode::GetNodeType() const {
    if (read_ != nullptr) {
        return read_->Type;
    }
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
    if (read_ != nullptr) {
        return ToBytes(read_->Name, false);
    }
    return node_ == nullptr ? std::string() : ToBytes(node_->getNodeName(), false);
}

void CMlXMLNode::SetPrefix(const std::string& prefix) { MlContext().NodeNamePrefix = prefix; }

const XMLCh* CMlXMLNode::RawValue(size_t& length) const {
    if (read_ != nullptr) {
        length = read_->ValueLength;
        return read_->Value;
    }
    const XMLCh* value = node_ == nullptr ? nullptr : node_->getNodeValue();
    length = value == nullptr ? 0 : XMLString::stringLen(value);
    return value;
}

const XMLCh* CMlXMLNode::RawAttribute(const std::string& name) const {
    if (read_ != nullptr) {
        for (uint32_t i = 0; i < read_->AttributeCount; ++i) {
            const MlXmlReadAttribute& attribute = read_->Attributes[i];
            if (NameEquals(attribute.Name, attribute.NameLength, name)) {
                return attribute.Value;
            }
        }
        return nullptr;
    }
    if (node_ == nullptr || node_->getNodeType() != DOMNode::ELEMENT_NODE) {
        return nullptr;
    }
    const DOMAttr* attribute = static_cast<DOMElement*>(node_)->getAttributeNode(MlXStr(name).get());
    return attribute == nullptr ? nullptr : attribute->getValue();
}

std::string CMlXMLNode::GetNodeValue() const {
    size_t length = 0;
    const XMLCh* value = RawValue(length);
    return value == nullptr ? std::string() : ToBytes(value, false);
}

bool CMlXMLNode::IsNonAscii() const {
    size_t length = 0;
    const XMLCh* value = RawValue(length);
    for (size_t i = 0; i < length; ++i) {
        if (value[i] > 126) {
            return true;
        }
    }
    return false;
}

bool CMlXMLNode::GetNextValueChar(bool& nonAscii, uint16_t& ch, std::string& text, int32_t& pos) const {
    size_t len = 0;
    const XMLCh* value = RawValue(len);
    if (value == nullptr || pos < 0) {
        return true;
    }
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

bool CMlXMLNode::HasAttribute(const std::string& name) const { return RawAttribute(name) != nullptr; }

std::string CMlXMLNode::GetAttribute(const std::string& name) const {
    const XMLCh* value = RawAttribute(name);
    return value == nullptr ? std::string() : ToBytes(value, false);
}

uint16_t CMlXMLNode::GetAttributeChar(const std::string& name) const {
    const XMLCh* value = RawAttribute(name);
    return value == nullptr ? 0 : value[0];
}

std::string CMlXMLNode::GetAttributeUtf8(const std::string& name) const {
    const XMLCh* value = RawAttribute(name);
    return value == nullptr ? std::string() : Utf8Of(value);
}

CMlXMLNodeList CMlXMLNode::GetChildNodes() const {
    return read_ != nullptr ? CMlXMLNodeList(read_) : CMlXMLNodeList(node_);
}

CMlXMLNode CMlXMLNode::GetParentNode() const {
    if (read_ != nullptr) {
        return CMlXMLNode(static_cast<const MlXmlReadNode*>(read_->Parent));
    }
    return CMlXMLNode(node_ == nullptr ? nullptr : node_->getParentNode());
}

CMlXMLNode CMlXMLNode::GetPreviousSibling() const {
    if (read_ != nullptr) {
        return CMlXMLNode(static_cast<const MlXmlReadNode*>(read_->Previous));
    }
    return CMlXMLNode(node_ == nullptr ? nullptr : node_->getPreviousSibling());
}

CMlXMLNode CMlXMLNode::GetFirstChild() const {
    if (read_ != nullptr) {
        return CMlXMLNode(static_cast<const MlXmlReadNode*>(read_->FirstChild));
    }
    return CMlXMLNode(node_ == nullptr ? nullptr : node_->getFirstChild());
}

CMlXMLNode CMlXMLNode::GetNextSibling() const {
    if (read_ != nullptr) {
        return CMlXMLNode(static_cast<const MlXmlReadNode*>(read_->Next));
    }
    return CMlXMLNode(node_ == nullptr ? nullptr : node_->getNextSibling());
}

std::string CMlXMLNode::GetNodeValueUtf8() const {
    size_t length = 0;
    return Utf8Of(RawValue(length));
}

uint32_t CMlXMLNode::GetElementDepth(uint32_t stopAbove) const {
    if (read_ != nullptr) {
        return DepthBelow(
            read_, stopAbove, [](const MlXmlReadNode* n) { return n->Type; },
            [](const MlXmlReadNode* n) -> const MlXmlReadNode* { return n->FirstChild; },
            [](const MlXmlReadNode* n) -> const MlXmlReadNode* { return n->Next; },
            [](const MlXmlReadNode* n) -> const MlXmlReadNode* { return n->Parent; });
    }
    if (node_ == nullptr) {
        return 0;
    }
    return DepthBelow(
        node_, stopAbove, [](const DOMNode* n) { return static_cast<int32_t>(n->getNodeType()); },
        [](const DOMNode* n) { return n->getFirstChild(); }, [](const DOMNode* n) { return n->getNextSibling(); },
        [](const DOMNode* n) { return n->getParentNode(); });
}

CMlXMLNode CMlXMLNode::AppendChild(const CMlXMLNode& child) const {
    if (read_ != nullptr || child.read_ != nullptr) {
        MlReportError(MlErrParse, "CMlXMLNode::AppendChild");
        return CMlXMLNode();
    }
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
    if (read_ != nullptr || child.read_ != nullptr) {
        MlReportError(MlErrParse, "CMlXMLNode::InsertFirstChild");
        return CMlXMLNode();
    }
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
    if (read_ != nullptr || newChild.read_ != nullptr) {
        MlReportError(MlErrParse, "CMlXMLNode::ReplaceChild");
        return CMlXMLNode();
    }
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
        if (read_ != nullptr) {
            MlReportError(MlErrParse, "CMlXMLElement::SetAttribute");
        }
        return;
    }
    try {
        static_cast<DOMElement*>(node_)->setAttribute(MlXStr(name).get(), XmlSafe(value, false).c_str());
    } catch (const DOMException&) {
        MlReportError(MlErrParse, "CMlXMLElement::SetAttribute");
    }
}

void CMlXMLNodeList::Refresh() const {
    if (readParent_ != nullptr) {
        return;  // a read-only document never changes
    }
    const uint64_t changes = g_childListChanges.load(std::memory_order_relaxed);
    if (changes != stamp_) {
        stamp_ = changes;
        cursor_ = nullptr;
        cursorIndex_ = 0;
        length_ = -1;
    }
}

uint32_t CMlXMLNodeList::GetLength() const {
    if (readParent_ != nullptr) {
        return readParent_->ChildCount;
    }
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

namespace {

// Item `index` of a child list from the list's cursor (item `cursorIndex`, or null before the first use): one
// step back, forward from the cursor, or forward from the first child. Moves the cursor to the item found.
template <class Node, class Previous, class Next>
Node* StepTo(Node* firstChild, Node*& cursor, uint32_t& cursorIndex, uint32_t index, Previous previous, Next next) {
    Node* n = nullptr;
    uint32_t i = 0;
    if (cursor != nullptr && index + 1 == cursorIndex) {
        n = previous(cursor);
        i = index;
    } else {
        if (cursor != nullptr && index >= cursorIndex) {
            n = cursor;
            i = cursorIndex;
        } else {
            n = firstChild;
        }
        for (; n != nullptr && i < index; ++i) {
            n = next(n);
        }
    }
    if (n != nullptr) {
        cursor = n;
        cursorIndex = index;
    }
    return n;
}

}  // namespace

CMlXMLNode CMlXMLNodeList::Item(uint32_t index) const {
    if (readParent_ != nullptr) {
        if (index >= readParent_->ChildCount) {
            return CMlXMLNode();
        }
        return CMlXMLNode(StepTo(
            static_cast<const MlXmlReadNode*>(readParent_->FirstChild), readCursor_, cursorIndex_, index,
            [](const MlXmlReadNode* n) -> const MlXmlReadNode* { return n->Previous; },
            [](const MlXmlReadNode* n) -> const MlXmlReadNode* { return n->Next; }));
    }
    if (parent_ == nullptr) {
        return CMlXMLNode();
    }
    Refresh();
    if (length_ >= 0 && index >= length_) {
        return CMlXMLNode();
    }
    return CMlXMLNode(StepTo(
        parent_->getFirstChild(), cursor_, cursorIndex_, index, [](DOMNode* n) { return n->getPreviousSibling(); },
        [](DOMNode* n) { return n->getNextSibling(); }));
}

// ---------------------------------------------------------------------------------------------------------------
// Documents

CMlXMLDocument::CMlXMLDocument() {
    initialised_ = EnsureXerces();
    if (!initialised_) {
        MlReportError(MlErrParse, "CMlXMLDocument::CMlXMLDocument");
    }
}

CMlXMLDocument::~CMlXMLDocument() { Clear(); }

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
        Clear();
        document_ = doc;
        return true;
    } catch (const XMLException&) {
    } catch (const DOMException&) {
    }
    MlReportError(MlErrParse, "CMlXMLDocument::CreateByRoot");
    return false;
}

template <class Parser>
bool CMlXMLDocument::RunParser(Parser& parser, const std::string& xml, const std::string& allowedDtdPath,
                               bool validate) {
    std::string rewritten;
    const std::string& text = RewriteDoctype(xml, allowedDtdPath, rewritten) ? rewritten : xml;
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "memory_buffer", false);
    source.setCopyBufToStream(false);  // the text outlives the parse
    EmptyEntityResolver resolver;
    FatalErrorCatcher errors;
    SecurityManager security;
    security.setEntityExpansionLimit(kEntityExpansionLimit);

    parser.setValidationScheme(validate ? Parser::Val_Auto : Parser::Val_Never);
    parser.setDoNamespaces(true);
    parser.setDoSchema(false);
    parser.setLoadSchema(false);
    parser.setLoadExternalDTD(false);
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
    } catch (const std::bad_alloc&) {
        MlReportError(MlErrParse, "CMlXMLDocument::CreateByXML XML Exception");
        return false;
    }
    if (errors.fatal()) {
        MlReportError(MlErrParse, "CMlXMLDocument::CreateByXML XML Exception");
        return false;
    }
    return true;
}

bool CMlXMLDocument::CreateByXML(const std::string& xml, const std::string& allowedDtdPath, bool validate) {
    if (!initialised_) {
        MlReportError(MlErrParse, "CMlXMLDocument::CreateByXML XML Exception");
        return false;
    }
    XercesDOMParser parser(nullptr, &DocumentBlockPool::Instance());
    parser.setCreateEntityReferenceNodes(true);
    parser.setIncludeIgnorableWhitespace(false);
    if (!RunParser(parser, xml, allowedDtdPath, validate)) {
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
    Clear();
    document_ = doc;
    return true;
}

bool CMlXMLDocument::ReadXML(const std::string& xml, const std::string& allowedDtdPath, bool validate) {
    if (!initialised_) {
        MlReportError(MlErrParse, "CMlXMLDocument::CreateByXML XML Exception");
        return false;
    }
    std::unique_ptr<ReadTree> tree;
    try {
        tree = std::make_unique<ReadTree>();
    } catch (const OutOfMemoryException&) {
        MlReportError(MlErrParse, "CMlXMLDocument::CreateByXML XML Exception");
        return false;
    } catch (const std::bad_alloc&) {
        MlReportError(MlErrParse, "CMlXMLDocument::CreateByXML XML Exception");
        return false;
    }
    {
        TreeBuilder builder(*tree);
        if (!RunParser(builder, xml, allowedDtdPath, validate)) {
            return false;
        }
    }
    bool hasRoot = false;
    for (const MlXmlReadNode* n = tree->Document()->FirstChild; n != nullptr; n = n->Next) {
        hasRoot = hasRoot || n->Type == DOMNode::ELEMENT_NODE;
    }
    if (!hasRoot) {
        MlReportError(MlErrParse, "CMlXMLDocument::CreateByXML DOM Element Error or Could not get DTD from the path.");
        return false;
    }
    Clear();
    tree_ = tree.release();
    return true;
}

void CMlXMLDocument::Clear() {
    if (document_ != nullptr) {
        document_->release();
        document_ = nullptr;
    }
    delete tree_;
    tree_ = nullptr;
}

void CMlXMLDocument::SetPrefix(const std::string& prefix) { elementPrefix_ = prefix + ":"; }

CMlXMLElement CMlXMLDocument::GetRootElement() const {
    if (tree_ != nullptr) {
        for (const MlXmlReadNode* n = tree_->Document()->FirstChild; n != nullptr; n = n->Next) {
            if (n->Type == DOMNode::ELEMENT_NODE) {
                return CMlXMLElement(n);
            }
        }
    }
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
    if (document_ != nullptr && node.GetDOMNode() == nullptr && !node.IsNull()) {
        MlReportError(MlErrParse, "CMlXMLDocument::ImportNode");  // a node of a read-only document
        return CMlXMLNode();
    }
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
