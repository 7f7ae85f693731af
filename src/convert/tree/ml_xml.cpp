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
#include <xercesc/util/XMLChar.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <algorithm>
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
#include "platform/large_pages.h"

using namespace xercesc;

// A node of a light document. Texts are UTF-16, each ending in a null; names are shared by all nodes of that name.
struct MlXmlLightAttribute {
    const XMLCh* Name = nullptr;
    size_t NameLength = 0;
    const XMLCh* Value = nullptr;
};

struct MlXmlLightNode {
    const void* Owner = nullptr;  // the store of the document
    const XMLCh* Name = nullptr;
    const XMLCh* Value = nullptr;  // null for elements, entity references, the document type and the document
    MlXmlLightNode* Parent = nullptr;
    MlXmlLightNode* FirstChild = nullptr;
    MlXmlLightNode* LastChild = nullptr;
    MlXmlLightNode* Previous = nullptr;
    MlXmlLightNode* Next = nullptr;
    const MlXmlLightAttribute* Attributes = nullptr;
    uint32_t ValueLength = 0;
    uint32_t ChildCount = 0;
    uint32_t NameLength = 0;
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
            if (char* block = TakeKept(capacity, capacity)) {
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

    // A region of kLargePageSize bytes aligned to that size, of which the caller has kRegionBytes: the kernel is
    // asked to back it with huge pages, so a large document's nodes take a page fault per region instead of one
    // per 4 KiB page (faults were most of the time of reading megabytes). Released with deallocate and kept
    // like the blocks.
    void* allocateRegion() {
        if (char* block = TakeKept(kRegionKey, kLargePageSize)) {
            return block + kHeader;
        }
        auto* block =
            static_cast<char*>(::operator new(kLargePageSize, std::align_val_t(kLargePageSize), std::nothrow));
        if (block == nullptr) {
            throw OutOfMemoryException();
        }
        AdviseLargePages(block, kLargePageSize);
        std::memcpy(block, &kRegionKey, sizeof kRegionKey);
        Count(kLargePageSize);
        return block + kHeader;
    }

    void deallocate(void* p) override {
        if (p == nullptr) {
            return;
        }
        char* block = static_cast<char*>(p) - kHeader;
        size_t key = 0;
        std::memcpy(&key, block, sizeof key);
        const bool region = key == kRegionKey;
        const size_t capacity = region ? kLargePageSize : key;
        inUse_.fetch_sub(capacity, std::memory_order_relaxed);
        if (capacity >= kKeptFrom) {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (keptBytes_ + capacity <= kKeptLimit) {
                try {
                    kept_[key].push_back(block);
                    keptBytes_ += capacity;
                    return;
                } catch (const std::bad_alloc&) {
                    // No room to remember it: it goes back to the global allocator.
                }
            }
        }
        if (region) {
            ::operator delete(block, std::align_val_t(kLargePageSize));
        } else {
            ::operator delete(block);
        }
    }

    static constexpr size_t kHeader = 16;  // the block's capacity, keeping the caller's alignment
    static constexpr size_t kRegionBytes = kLargePageSize - kHeader;

    size_t InUse() const { return inUse_.load(std::memory_order_relaxed); }
    size_t Peak() const { return peak_.load(std::memory_order_relaxed); }
    void ResetPeak() { peak_.store(InUse(), std::memory_order_relaxed); }

private:
    DocumentBlockPool() = default;

    // A kept block of that key (its capacity, or kRegionKey), counted as handed out; null when none is kept.
    char* TakeKept(size_t key, size_t capacity) {
        const std::lock_guard<std::mutex> lock(mutex_);
        auto it = kept_.find(key);
        if (it == kept_.end() || it->second.empty()) {
            return nullptr;
        }
        char* block = it->second.back();
        it->second.pop_back();
        keptBytes_ -= capacity;
        Count(capacity);
        return block;
    }

    // Bytes handed out and not yet given back, and their high-water mark.
    void Count(size_t capacity) {
        const size_t now = inUse_.fetch_add(capacity, std::memory_order_relaxed) + capacity;
        size_t peak = peak_.load(std::memory_order_relaxed);
        while (now > peak && !peak_.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
        }
    }

    static constexpr size_t kGranule = 4096;
    // The header of a region: odd, so no block's rounded capacity.
    static constexpr size_t kRegionKey = kLargePageSize + 1;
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
        if (text[i] < 0x80) {
            // ASCII is itself in code page 1252: names and most texts are nothing else.
            out.push_back(static_cast<char>(text[i++]));
            continue;
        }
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
// Light documents

// The nodes, texts and names of a light document, in blocks of the document memory that all go at once. Texts
// replaced while a document is built stay until the document goes. Names live in memory of their own, so that a
// store emptied for the next document (Empty, Begin) keeps the names it has met and finds them again at once.
class MlXmlLightStore {
public:
    MlXmlLightStore() { Begin(); }
    ~MlXmlLightStore() {
        Empty();
        for (char* block : nameBlocks_) {
            delete[] block;
        }
    }
    MlXmlLightStore(const MlXmlLightStore&) = delete;
    MlXmlLightStore& operator=(const MlXmlLightStore&) = delete;

    // Gives every node and text back to the document memory; the names stay. Begin starts the next document.
    void Empty() noexcept {
        for (void* block : blocks_) {
            DocumentBlockPool::Instance().deallocate(block);
        }
        blocks_.clear();
        next_ = nullptr;
        left_ = 0;
        allocated_ = 0;
        document_ = nullptr;
    }
    // The bytes the document's nodes and texts take in the store.
    size_t AllocatedBytes() const { return allocated_; }
    void Begin() { document_ = NewNode(DOMNode::DOCUMENT_NODE, kDocumentName); }
    // Whether the names met are few enough to keep for later documents.
    bool NamesWorthKeeping() const { return names_.size() <= kKeptNames && byteNameCount_ <= kKeptNames; }

    MlXmlLightNode* Document() const { return document_; }

    MlXmlLightNode* NewNode(DOMNode::NodeType type, const XMLCh* name) {
        return NewNode(type, name, XMLString::stringLen(name));
    }
    // A node named `name` of `nameLength` units.
    MlXmlLightNode* NewNode(DOMNode::NodeType type, const XMLCh* name, size_t nameLength) {
        if (nameLength >= UINT32_MAX) {
            throw OutOfMemoryException();
        }
        auto* node = new (Allocate(sizeof(MlXmlLightNode))) MlXmlLightNode();
        node->Owner = this;
        node->Type = static_cast<uint16_t>(type);
        node->Name = name;
        node->NameLength = static_cast<uint32_t>(nameLength);
        return node;
    }

    // Puts `child` (detached from its parent) under `parent`, before `before` (its child) or last when null.
    static void Insert(MlXmlLightNode* parent, MlXmlLightNode* child, MlXmlLightNode* before) {
        child->Parent = parent;
        child->Next = before;
        child->Previous = before != nullptr ? before->Previous : parent->LastChild;
        if (child->Previous != nullptr) {
            child->Previous->Next = child;
        } else {
            parent->FirstChild = child;
        }
        if (before != nullptr) {
            before->Previous = child;
        } else {
            parent->LastChild = child;
        }
        ++parent->ChildCount;
    }

    // Takes `node` out of its parent's children.
    static void Detach(MlXmlLightNode* node) {
        MlXmlLightNode* parent = node->Parent;
        if (parent == nullptr) {
            return;
        }
        if (node->Previous != nullptr) {
            node->Previous->Next = node->Next;
        } else {
            parent->FirstChild = node->Next;
        }
        if (node->Next != nullptr) {
            node->Next->Previous = node->Previous;
        } else {
            parent->LastChild = node->Previous;
        }
        --parent->ChildCount;
        node->Parent = nullptr;
        node->Previous = nullptr;
        node->Next = nullptr;
    }

    // Sets the attribute `name` of `element` to `value`; false when the name is not an XML name. Attributes are
    // kept in the order of their names' UTF-16 units, as the DOM keeps them.
    static bool SetAttribute(MlXmlLightNode* element, const XMLCh* name, const std::u16string& value) {
        const size_t nameLength = XMLString::stringLen(name);
        if (nameLength == 0 || !XMLChar1_0::isValidName(name, nameLength)) {
            return false;
        }
        auto* store = static_cast<MlXmlLightStore*>(const_cast<void*>(element->Owner));
        const XMLCh* copy = store->CopyText(reinterpret_cast<const XMLCh*>(value.data()), value.size());
        PutAttribute(element, store->Intern(name), nameLength, copy);
        return true;
    }

    // Sets the attribute `name` (a shared name of this store, `nameLength` units long) of `element` to `value`
    // (text of this store), in the order of the names' UTF-16 units.
    static void PutAttribute(MlXmlLightNode* element, const XMLCh* name, size_t nameLength, const XMLCh* value) {
        auto* store = static_cast<MlXmlLightStore*>(const_cast<void*>(element->Owner));
        const XMLCh* copy = value;
        uint32_t at = 0;
        while (at < element->AttributeCount) {
            const int order = XMLString::compareString(name, element->Attributes[at].Name);
            if (order == 0) {
                const_cast<MlXmlLightAttribute&>(element->Attributes[at]).Value = copy;
                return;
            }
            if (order < 0) {
                break;
            }
            ++at;
        }
        if (element->AttributeCount == UINT16_MAX) {
            throw OutOfMemoryException();
        }
        const uint32_t count = element->AttributeCount + 1u;
        auto* attributes = static_cast<MlXmlLightAttribute*>(store->Allocate(count * sizeof(MlXmlLightAttribute)));
        for (uint32_t i = 0, from = 0; i < count; ++i) {
            if (i == at) {
                attributes[i].Name = name;
                attributes[i].NameLength = nameLength;
                attributes[i].Value = copy;
            } else {
                attributes[i] = element->Attributes[from++];
            }
        }
        element->Attributes = attributes;
        element->AttributeCount = static_cast<uint16_t>(count);
    }

    // The text of `text` as XmlSafe(text, false) gives it, copied into the store: code page 1252 bytes up to the
    // first null, control characters other than tab, line feed and carriage return as "?".
    const XMLCh* CopySafeText(std::string_view text, uint32_t& length) {
        const void* nul = std::memchr(text.data(), 0, text.size());
        const size_t n = nul == nullptr ? text.size() : static_cast<size_t>(static_cast<const char*>(nul) - text.data());
        if (n >= UINT32_MAX) {
            throw OutOfMemoryException();
        }
        auto* copy = static_cast<XMLCh*>(Allocate((n + 1) * sizeof(XMLCh)));
        for (size_t i = 0; i < n; ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            XMLCh u = c;
            if (c < 0x20) {
                u = c == 0x09 || c == 0x0A || c == 0x0D ? c : u'?';
            } else if (c >= 0x80 && c <= 0x9F) {
                const uint32_t mapped = Cp1252ToUnicode(c);
                u = static_cast<XMLCh>(mapped == 0 ? c : mapped);  // the unassigned bytes stand for themselves
            }
            copy[i] = u;
        }
        copy[n] = 0;
        length = static_cast<uint32_t>(n);
        return copy;
    }

    // The shared copy of a name given as code page 1252 bytes (what MlXStr makes of them) and its length; null
    // when it is not an XML name. A name asked for before is found by its bytes, without converting it again.
    const XMLCh* InternBytes(const std::string& name, size_t& length) {
        uint32_t hash = 2166136261u;
        for (const char c : name) {
            hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        }
        size_t slot = hash & (kByteNameSlots - 1);
        if (!byteNames_.empty()) {
            for (;; slot = (slot + 1) & (kByteNameSlots - 1)) {
                const ByteName& entry = byteNames_[slot];
                if (entry.Key == nullptr) {
                    break;
                }
                if (entry.KeyLength == name.size() && std::memcmp(entry.Key, name.data(), name.size()) == 0) {
                    length = entry.Length;
                    return entry.Name;
                }
            }
        }
        const MlXStr wide(name);
        const size_t n = XMLString::stringLen(wide.get());
        const XMLCh* shared = n > 0 && XMLChar1_0::isValidName(wide.get(), n) ? Intern(wide.get()) : nullptr;
        if (byteNameCount_ < kMaxByteNames && name.size() < UINT32_MAX) {
            if (byteNames_.empty()) {
                byteNames_.resize(kByteNameSlots);
            }
            char* key = static_cast<char*>(NameAllocate(name.size() + 1));
            std::memcpy(key, name.data(), name.size());
            byteNames_[slot] = ByteName{key, static_cast<uint32_t>(name.size()), n, shared};
            ++byteNameCount_;
        }
        length = n;
        return shared;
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
        if (key.size() >= UINT32_MAX / sizeof(XMLCh)) {
            throw OutOfMemoryException();
        }
        auto* copy = static_cast<XMLCh*>(NameAllocate((key.size() + 1) * sizeof(XMLCh)));
        std::memcpy(copy, name, key.size() * sizeof(XMLCh));
        copy[key.size()] = 0;
        names_.emplace(std::u16string_view(reinterpret_cast<const char16_t*>(copy), key.size()), copy);
        return copy;
    }

    void* Allocate(size_t size) {
        size = (size + kAlign - 1) / kAlign * kAlign;
        if (size > left_) {
            // Large pieces get a block of their own; the current block stays in use. A document that has
            // outgrown its first blocks goes on in huge-page regions.
            DocumentBlockPool& pool = DocumentBlockPool::Instance();
            const bool own = size > kBlockSize / 4;
            const bool region = !own && blocks_.size() >= kSmallBlocks;
            const size_t blockSize = own ? size : region ? DocumentBlockPool::kRegionBytes : kBlockSize;
            auto* block = static_cast<char*>(region ? pool.allocateRegion() : pool.allocate(blockSize));
            try {
                blocks_.push_back(block);
            } catch (...) {
                pool.deallocate(block);
                throw;
            }
            if (own) {
                allocated_ += size;
                return block;
            }
            next_ = block;
            left_ = blockSize;
        }
        void* piece = next_;
        next_ += size;
        left_ -= size;
        allocated_ += size;
        return piece;
    }

    // Memory for names, which outlives the documents of the store.
    void* NameAllocate(size_t size) {
        size = (size + kAlign - 1) / kAlign * kAlign;
        if (size > nameLeft_) {
            const size_t blockSize = std::max(size, kNameBlockSize);
            nameBlocks_.reserve(nameBlocks_.size() + 1);
            nameNext_ = new char[blockSize];
            nameBlocks_.push_back(nameNext_);
            nameLeft_ = blockSize;
        }
        void* piece = nameNext_;
        nameNext_ += size;
        nameLeft_ -= size;
        return piece;
    }

    static constexpr XMLCh kDocumentName[] = {u'#', u'd', u'o', u'c', u'u', u'm', u'e', u'n', u't', 0};
    static constexpr XMLCh kTextName[] = {u'#', u't', u'e', u'x', u't', 0};
    static constexpr size_t kTextNameLength = 5;
    static constexpr XMLCh kCommentName[] = {u'#', u'c', u'o', u'm', u'm', u'e', u'n', u't', 0};
    static constexpr XMLCh kCDataName[] = {u'#', u'c', u'd', u'a', u't', u'a', u'-',
                                           u's', u'e', u'c', u't', u'i', u'o', u'n', 0};

private:
    static constexpr size_t kBlockSize = 64 * 1024 - 64;  // with the pool's header, whole pages
    static constexpr size_t kSmallBlocks = 16;
    static constexpr size_t kAlign = alignof(MlXmlLightNode);

    MlXmlLightNode* document_ = nullptr;
    std::vector<void*> blocks_;
    char* next_ = nullptr;
    size_t left_ = 0;
    size_t allocated_ = 0;
    std::unordered_map<std::u16string_view, const XMLCh*> names_;
    // The names met as bytes, in an open table of kByteNameSlots slots (at most half of them used).
    struct ByteName {
        const char* Key = nullptr;  // null: a free slot
        uint32_t KeyLength = 0;
        size_t Length = 0;
        const XMLCh* Name = nullptr;  // null: not an XML name
    };
    static constexpr size_t kByteNameSlots = 1024;
    static constexpr size_t kMaxByteNames = kByteNameSlots / 2;
    static constexpr size_t kKeptNames = 256;
    static constexpr size_t kNameBlockSize = 4096;
    std::vector<ByteName> byteNames_;
    size_t byteNameCount_ = 0;
    std::vector<char*> nameBlocks_;
    char* nameNext_ = nullptr;
    size_t nameLeft_ = 0;
};

namespace {

// The store the last light document of this thread left, emptied, with the names it met: the next document built
// takes it instead of making a store and meeting the same names again.
thread_local std::unique_ptr<MlXmlLightStore> t_spareLightStore;

std::unique_ptr<MlXmlLightStore> TakeLightStore() {
    if (t_spareLightStore != nullptr) {
        std::unique_ptr<MlXmlLightStore> store = std::move(t_spareLightStore);
        store->Begin();
        return store;
    }
    return std::make_unique<MlXmlLightStore>();
}

void GiveBackLightStore(MlXmlLightStore* store) noexcept {
    if (store == nullptr) {
        return;
    }
    store->Empty();
    if (t_spareLightStore == nullptr && store->NamesWorthKeeping()) {
        t_spareLightStore.reset(store);
    } else {
        delete store;
    }
}

}  // namespace

// Builds a light document from the scanner's events with the nodes the DOM parser would make of them (entity
// references kept as nodes over their expansion, adjacent character data in one text node, no ignorable
// whitespace, nothing outside the document element but comments, processing instructions and the document type).
class MlXmlTreeBuilder final : public SAXParser {
public:
    explicit MlXmlTreeBuilder(MlXmlLightStore& tree)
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
            MlXmlLightNode* node = tree_.NewNode(DOMNode::CDATA_SECTION_NODE, MlXmlLightStore::kCDataName);
            node->Value = tree_.CopyText(chars, length);
            node->ValueLength = static_cast<uint32_t>(length);
            Add(node);
            return;
        }
        if (openText_ == nullptr) {
            Flush();
            openText_ = tree_.NewNode(DOMNode::TEXT_NODE, MlXmlLightStore::kTextName);
            Add(openText_);
            text_.clear();
        }
        text_.append(reinterpret_cast<const char16_t*>(chars), length);
    }

    void docComment(const XMLCh* const comment) override {
        Flush();
        MlXmlLightNode* node = tree_.NewNode(DOMNode::COMMENT_NODE, MlXmlLightStore::kCommentName);
        SetValue(node, comment);
        Add(node);
    }

    void docPI(const XMLCh* const target, const XMLCh* const data) override {
        Flush();
        MlXmlLightNode* node = tree_.NewNode(DOMNode::PROCESSING_INSTRUCTION_NODE, tree_.Intern(target));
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
        MlXmlLightNode* element = tree_.NewNode(DOMNode::ELEMENT_NODE, name);
        if (attrCount > 0) {
            if (attrCount > UINT16_MAX) {
                throw OutOfMemoryException();
            }
            auto* attributes =
                static_cast<MlXmlLightAttribute*>(tree_.Allocate(attrCount * sizeof(MlXmlLightAttribute)));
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
        MlXmlLightNode* reference = tree_.NewNode(DOMNode::ENTITY_REFERENCE_NODE, tree_.Intern(entDecl.getName()));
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
    void Add(MlXmlLightNode* node) {
        if (current_->ChildCount == UINT32_MAX) {
            throw OutOfMemoryException();
        }
        MlXmlLightStore::Insert(current_, node, nullptr);
    }
    // Children are added to `node` from now on, until Close.
    void Open(MlXmlLightNode* node) { current_ = node; }
    // Back to the parent.
    void Close() {
        if (current_->Parent != nullptr) {
            current_ = current_->Parent;
        }
    }

    void SetValue(MlXmlLightNode* node, const XMLCh* value) {
        const size_t length = value == nullptr ? 0 : XMLString::stringLen(value);
        node->Value = tree_.CopyText(value, length);
        node->ValueLength = static_cast<uint32_t>(length);
    }

    HandlerBase sink_;
    MlXmlLightStore& tree_;
    MlXmlLightNode* current_;  // the node that children are added to
    MlXmlLightNode* openText_ = nullptr;  // the text node that character data is appended to, until another node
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
    if (light_ != nullptr) {
        return light_->Type;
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

bool CMlXMLNode::IsNamed(std::string_view name) const {
    const XMLCh* raw = nullptr;
    size_t length = 0;
    if (light_ != nullptr) {
        raw = light_->Name;
        length = raw == nullptr ? 0 : light_->NameLength;
    } else if (node_ != nullptr) {
        raw = node_->getNodeName();
        length = raw == nullptr ? 0 : XMLString::stringLen(raw);
    }
    const auto same = [&name](const XMLCh* units) {
        for (size_t i = 0; i < name.size(); ++i) {
            if (units[i] != static_cast<XMLCh>(static_cast<unsigned char>(name[i]))) {
                return false;
            }
        }
        return true;
    };
    if (length < name.size() || (length == name.size() && !same(raw))) {
        return false;
    }
    // The name as the document spells it, or the prefix and the name (a name the prefix begins loses it).
    const std::string& prefix = MlContext().NodeNamePrefix;
    const bool prefixed = !prefix.empty() && length >= prefix.size() && NameEquals(raw, prefix.size(), prefix);
    if (length == name.size()) {
        return !prefixed;
    }
    return prefixed && length == prefix.size() + name.size() && same(raw + prefix.size());
}

std::string CMlXMLNode::GetQualifiedName() const {
    if (light_ != nullptr) {
        return ToBytes(light_->Name, false);
    }
    return node_ == nullptr ? std::string() : ToBytes(node_->getNodeName(), false);
}

void CMlXMLNode::SetPrefix(const std::string& prefix) { MlContext().NodeNamePrefix = prefix; }

const XMLCh* CMlXMLNode::RawValue(size_t& length) const {
    if (light_ != nullptr) {
        length = light_->ValueLength;
        return light_->Value;
    }
    const XMLCh* value = node_ == nullptr ? nullptr : node_->getNodeValue();
    length = value == nullptr ? 0 : XMLString::stringLen(value);
    return value;
}

const XMLCh* CMlXMLNode::RawAttribute(const std::string& name) const {
    if (light_ != nullptr) {
        for (uint32_t i = 0; i < light_->AttributeCount; ++i) {
            const MlXmlLightAttribute& attribute = light_->Attributes[i];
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

bool CMlXMLNode::HasAttributes() const {
    if (light_ != nullptr) {
        return light_->AttributeCount > 0;
    }
    return node_ != nullptr && node_->getNodeType() == DOMNode::ELEMENT_NODE && node_->hasAttributes();
}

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
    return light_ != nullptr ? CMlXMLNodeList(light_) : CMlXMLNodeList(node_);
}

CMlXMLNode CMlXMLNode::GetParentNode() const {
    if (light_ != nullptr) {
        return CMlXMLNode((light_->Parent));
    }
    return CMlXMLNode(node_ == nullptr ? nullptr : node_->getParentNode());
}

CMlXMLNode CMlXMLNode::GetPreviousSibling() const {
    if (light_ != nullptr) {
        return CMlXMLNode((light_->Previous));
    }
    return CMlXMLNode(node_ == nullptr ? nullptr : node_->getPreviousSibling());
}

CMlXMLNode CMlXMLNode::GetFirstChild() const {
    if (light_ != nullptr) {
        return CMlXMLNode((light_->FirstChild));
    }
    return CMlXMLNode(node_ == nullptr ? nullptr : node_->getFirstChild());
}

CMlXMLNode CMlXMLNode::GetNextSibling() const {
    if (light_ != nullptr) {
        return CMlXMLNode((light_->Next));
    }
    return CMlXMLNode(node_ == nullptr ? nullptr : node_->getNextSibling());
}

std::string CMlXMLNode::GetNodeValueUtf8() const {
    size_t length = 0;
    return Utf8Of(RawValue(length));
}

uint32_t CMlXMLNode::GetElementDepth(uint32_t stopAbove) const {
    if (light_ != nullptr) {
        return DepthBelow(
            light_, stopAbove, [](MlXmlLightNode* n) { return n->Type; },
            [](MlXmlLightNode* n) -> MlXmlLightNode* { return n->FirstChild; },
            [](MlXmlLightNode* n) -> MlXmlLightNode* { return n->Next; },
            [](MlXmlLightNode* n) -> MlXmlLightNode* { return n->Parent; });
    }
    if (node_ == nullptr) {
        return 0;
    }
    return DepthBelow(
        node_, stopAbove, [](const DOMNode* n) { return static_cast<int32_t>(n->getNodeType()); },
        [](const DOMNode* n) { return n->getFirstChild(); }, [](const DOMNode* n) { return n->getNextSibling(); },
        [](const DOMNode* n) { return n->getParentNode(); });
}

namespace {

// Whether the DOM would let `child` go under `parent`, both of one light document: nodes of one document only,
// children only under elements and the document (one element there), never a node under itself.
bool LightMayHold(const MlXmlLightNode* parent, const MlXmlLightNode* child) {
    if (parent->Owner != child->Owner || child->Type == DOMNode::DOCUMENT_NODE ||
        (parent->ChildCount == UINT32_MAX && child->Parent != parent)) {
        return false;
    }
    if (parent->Type == DOMNode::DOCUMENT_NODE) {
        if (child->Type != DOMNode::ELEMENT_NODE && child->Type != DOMNode::COMMENT_NODE &&
            child->Type != DOMNode::PROCESSING_INSTRUCTION_NODE) {
            return false;
        }
        if (child->Type == DOMNode::ELEMENT_NODE) {
            for (const MlXmlLightNode* n = parent->FirstChild; n != nullptr; n = n->Next) {
                if (n->Type == DOMNode::ELEMENT_NODE && n != child) {
                    return false;
                }
            }
        }
    } else if (parent->Type != DOMNode::ELEMENT_NODE) {
        return false;  // texts and comments hold nothing; entity references are read-only
    }
    if (child == parent) {
        return false;
    }
    // Only a node with children can be an ancestor of the parent.
    for (const MlXmlLightNode* up = parent->Parent; child->FirstChild != nullptr && up != nullptr; up = up->Parent) {
        if (up == child) {
            return false;
        }
    }
    return true;
}

}  // namespace

CMlXMLNode CMlXMLNode::AppendChild(const CMlXMLNode& child) const {
    if (light_ != nullptr || child.light_ != nullptr) {
        if (light_ == nullptr || child.light_ == nullptr || !LightMayHold(light_, child.light_)) {
            MlReportError(MlErrParse, "CMlXMLNode::AppendChild");
            return CMlXMLNode();
        }
        ++g_childListChanges;
        MlXmlLightStore::Detach(child.light_);  // a child already placed moves, as in the DOM
        MlXmlLightStore::Insert(light_, child.light_, nullptr);
        return child;
    }
    if (node_ == nullptr || child.node_ == nullptr) {
        return CMlXMLNode();
    }
    if (child.node_ == node_) {
        // The library looks for cycles from the parent's parent up only, and would lose the node.
        MlReportError(MlErrParse, "CMlXMLNode::AppendChild");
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
    if (light_ != nullptr || child.light_ != nullptr) {
        if (light_ == nullptr || child.light_ == nullptr || !LightMayHold(light_, child.light_)) {
            MlReportError(MlErrParse, "CMlXMLNode::InsertFirstChild");
            return CMlXMLNode();
        }
        ++g_childListChanges;
        MlXmlLightStore::Detach(child.light_);
        MlXmlLightStore::Insert(light_, child.light_, light_->FirstChild);
        return child;
    }
    if (node_ == nullptr || child.node_ == nullptr) {
        return CMlXMLNode();
    }
    if (child.node_ == node_) {
        MlReportError(MlErrParse, "CMlXMLNode::InsertFirstChild");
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
    if (light_ != nullptr || newChild.light_ != nullptr) {
        MlReportError(MlErrParse, "CMlXMLNode::ReplaceChild");  // a library node among light ones
        return CMlXMLNode();
    }
    return ReplaceChild(newChild, CMlXMLNode(oldChild));
}

CMlXMLNode CMlXMLNode::ReplaceChild(const CMlXMLNode& newChild, const CMlXMLNode& oldChild) const {
    if (light_ != nullptr || newChild.light_ != nullptr || oldChild.light_ != nullptr) {
        MlXmlLightNode* old = oldChild.light_;
        if (light_ == nullptr || newChild.light_ == nullptr || old == nullptr || old->Parent != light_ ||
            (newChild.light_ != old && !LightMayHold(light_, newChild.light_))) {
            MlReportError(MlErrParse, "CMlXMLNode::ReplaceChild");
            return CMlXMLNode();
        }
        ++g_childListChanges;
        if (newChild.light_ != old) {
            MlXmlLightStore::Detach(newChild.light_);
            MlXmlLightStore::Insert(light_, newChild.light_, old);
            MlXmlLightStore::Detach(old);
        }
        return oldChild;
    }
    if (node_ == nullptr || newChild.node_ == nullptr || oldChild.node_ == nullptr) {
        return CMlXMLNode();
    }
    if (newChild.node_ == node_) {
        MlReportError(MlErrParse, "CMlXMLNode::ReplaceChild");
        return CMlXMLNode();
    }
    try {
        ++g_childListChanges;
        return CMlXMLNode(node_->replaceChild(newChild.node_, oldChild.node_));
    } catch (const DOMException&) {
        MlReportError(MlErrParse, "CMlXMLNode::ReplaceChild");
        return CMlXMLNode();
    }
}

void CMlXMLElement::SetAttribute(const std::string& name, const std::string& value) const {
    if (light_ != nullptr) {
        if (light_->Type != DOMNode::ELEMENT_NODE) {
            return;
        }
        bool set = false;
        try {
            auto* store = static_cast<MlXmlLightStore*>(const_cast<void*>(light_->Owner));
            size_t nameLength = 0;
            const XMLCh* shared = store->InternBytes(name, nameLength);
            if (shared != nullptr) {
                uint32_t valueLength = 0;
                MlXmlLightStore::PutAttribute(light_, shared, nameLength, store->CopySafeText(value, valueLength));
                set = true;
            }
        } catch (const OutOfMemoryException&) {
        } catch (const std::bad_alloc&) {
        }
        if (!set) {
            MlReportError(MlErrParse, "CMlXMLElement::SetAttribute");
        }
        return;
    }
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
        lightCursor_ = nullptr;
        cursorIndex_ = 0;
        length_ = -1;
    }
}

uint32_t CMlXMLNodeList::GetLength() const {
    if (lightParent_ != nullptr) {
        return lightParent_->ChildCount;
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
    if (lightParent_ != nullptr) {
        Refresh();
        if (index >= lightParent_->ChildCount) {
            return CMlXMLNode();
        }
        return CMlXMLNode(StepTo(
            (lightParent_->FirstChild), lightCursor_, cursorIndex_, index,
            [](MlXmlLightNode* n) -> MlXmlLightNode* { return n->Previous; },
            [](MlXmlLightNode* n) -> MlXmlLightNode* { return n->Next; }));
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

bool CMlXMLDocument::CreateByRoot(const std::string& rootName, const std::string& namespaceURI, bool light) {
    if (light && initialised_) {
        try {
            std::unique_ptr<MlXmlLightStore> store = TakeLightStore();
            size_t length = 0;
            const XMLCh* name = store->InternBytes(rootName, length);
            if (name != nullptr) {
                MlXmlLightNode* root = store->NewNode(DOMNode::ELEMENT_NODE, name, length);
                MlXmlLightStore::Insert(store->Document(), root, nullptr);
                bool ok = true;
                if (!namespaceURI.empty()) {
                    const size_t colon = rootName.find(':');
                    const std::string attribute =
                        colon == std::string::npos ? "xmlns" : "xmlns:" + rootName.substr(0, colon);
                    ok = MlXmlLightStore::SetAttribute(root, MlXStr(attribute).get(), MlXStr(namespaceURI).get());
                }
                if (ok) {
                    Clear();
                    tree_ = store.release();
                    return true;
                }
            }
        } catch (const OutOfMemoryException&) {
        } catch (const std::bad_alloc&) {
        }
        MlReportError(MlErrParse, "CMlXMLDocument::CreateByRoot");
        return false;
    }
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

namespace {

// Prepares the text and runs `parser` over it with the wrapper's limits and error handling.
template <class Parser>
bool RunParser(Parser& parser, const std::string& xml, const std::string& allowedDtdPath,
                               bool validate) {
    std::string rewritten;
    const std::string& text = RewriteDoctype(xml, allowedDtdPath, rewritten) ? rewritten : xml;
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "memory_buffer", false);
    source.setCopyBufToStream(false);  // the text outlives the parse
    EmptyEntityResolver resolver;
    FatalErrorCatcher errors;
    SecurityManager security;
    security.setEntityExpansionLimit(CMlXMLDocument::kEntityExpansionLimit);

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

}  // namespace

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
    std::unique_ptr<MlXmlLightStore> tree;
    try {
        tree = std::make_unique<MlXmlLightStore>();
    } catch (const OutOfMemoryException&) {
        MlReportError(MlErrParse, "CMlXMLDocument::CreateByXML XML Exception");
        return false;
    } catch (const std::bad_alloc&) {
        MlReportError(MlErrParse, "CMlXMLDocument::CreateByXML XML Exception");
        return false;
    }
    {
        MlXmlTreeBuilder builder(*tree);
        if (!RunParser(builder, xml, allowedDtdPath, validate)) {
            return false;
        }
    }
    bool hasRoot = false;
    for (MlXmlLightNode* n = tree->Document()->FirstChild; n != nullptr; n = n->Next) {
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
    GiveBackLightStore(tree_);
    tree_ = nullptr;
}

void CMlXMLDocument::SetPrefix(const std::string& prefix) { elementPrefix_ = prefix + ":"; }

CMlXMLElement CMlXMLDocument::GetRootElement() const {
    if (tree_ != nullptr) {
        for (MlXmlLightNode* n = tree_->Document()->FirstChild; n != nullptr; n = n->Next) {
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

namespace {

// The bytes ToBytes(text, true) gives of a light document's UTF-16 text, written while the text is made instead of
// after it: U+2062 left out, a character the code page lacks as a character reference, a surrogate pair (also one
// split over two texts written one after the other) as the one character it stands for, a lone surrogate alone.
class LightXmlByteWriter {
public:
    explicit LightXmlByteWriter(std::string& out) : out_(out) {}

    void Ascii(char c) {
        Settle();
        out_.push_back(c);
    }
    void Ascii(std::string_view text) {
        Settle();
        out_.append(text);
    }
    void Unit(char16_t c) {
        if (high_ != 0) {
            const char16_t high = high_;
            high_ = 0;
            if (c >= 0xDC00 && c <= 0xDFFF) {
                Code(0x10000 + ((static_cast<uint32_t>(high) - 0xD800) << 10) + (c - 0xDC00u));
                return;
            }
            Code(high);
        }
        if (c < 0x80) {
            out_.push_back(static_cast<char>(c));
        } else if (c >= 0xD800 && c <= 0xDBFF) {
            high_ = c;
        } else {
            Code(c);
        }
    }
    void Units(const XMLCh* text, size_t length) {
        size_t i = 0;
        while (i < length) {
            size_t run = i;
            while (run < length && text[run] < 0x80) {
                ++run;
            }
            if (run > i) {
                AsciiUnits(text + i, run - i);
                i = run;
                continue;
            }
            Unit(static_cast<char16_t>(text[i++]));
        }
    }
    // Units below 0x80, each its own byte.
    void AsciiUnits(const XMLCh* text, size_t length) {
        Settle();
        const size_t at = out_.size();
        out_.resize(at + length);
        char* to = out_.data() + at;
        for (size_t i = 0; i < length; ++i) {
            to[i] = static_cast<char>(text[i]);
        }
    }
    // Ends the text: a high surrogate still waiting stands alone.
    void Finish() { Settle(); }

private:
    void Settle() {
        if (high_ != 0) {
            Code(high_);
            high_ = 0;
        }
    }
    void Code(uint32_t code) {
        if (code == kInvisibleTimes) {
            return;
        }
        const int b = ByteOf(code);
        if (b >= 0) {
            out_.push_back(static_cast<char>(b));
            return;
        }
        out_ += "&#x";
        out_ += MlFormatHex(code);
        out_.push_back(';');
    }

    std::string& out_;
    char16_t high_ = 0;
};

// Writes `text` with the given characters escaped as the DOM serialiser escapes them.
void AppendEscaped(LightXmlByteWriter& out, const XMLCh* text, size_t length, bool attribute) {
    for (size_t i = 0; i < length; ++i) {
        // A run of characters written as they stand goes in one piece.
        size_t run = i;
        while (run < length && text[run] < 0x80 && text[run] >= 0x20 && text[run] != u'&' && text[run] != u'<' &&
               text[run] != u'>' && text[run] != u'"') {
            ++run;
        }
        if (run > i) {
            out.AsciiUnits(text + i, run - i);
            i = run;
            if (i == length) {
                break;
            }
        }
        const XMLCh c = text[i];
        switch (c) {
        case u'&':
            out.Ascii("&amp;");
            break;
        case u'<':
            out.Ascii("&lt;");
            break;
        case u'>':
            if (attribute) {
                out.Ascii('>');
            } else {
                out.Ascii("&gt;");
            }
            break;
        case u'"':
            if (attribute) {
                out.Ascii("&quot;");
            } else {
                out.Ascii('"');
            }
            break;
        case u'\r':
            out.Ascii("&#xD;");  // in text too: a raw one would read back as a line feed
            break;
        case u'\n':
        case u'\t':
            if (attribute) {
                out.Ascii(c == u'\n' ? "&#xA;" : "&#x9;");
            } else {
                out.Ascii(static_cast<char>(c));
            }
            break;
        default:
            out.Unit(static_cast<char16_t>(c));
        }
    }
}

// One node of a light document as the DOM serialiser writes it without pretty printing: an element's start tag
// (its end tag too when it has no children), the whole of any other node.
void WriteLightNode(LightXmlByteWriter& out, const MlXmlLightNode* node) {
    switch (node->Type) {
    case DOMNode::ELEMENT_NODE:
        out.Ascii('<');
        out.Units(node->Name, node->NameLength);
        for (uint32_t i = 0; i < node->AttributeCount; ++i) {
            const MlXmlLightAttribute& attribute = node->Attributes[i];
            out.Ascii(' ');
            out.Units(attribute.Name, attribute.NameLength);
            out.Ascii("=\"");
            AppendEscaped(out, attribute.Value, XMLString::stringLen(attribute.Value), true);
            out.Ascii('"');
        }
        out.Ascii(node->FirstChild == nullptr ? "/>" : ">");
        break;
    case DOMNode::TEXT_NODE:
        AppendEscaped(out, node->Value, node->ValueLength, false);
        break;
    case DOMNode::ENTITY_REFERENCE_NODE:
        out.Ascii('&');
        out.Units(node->Name, node->NameLength);
        out.Ascii(';');
        break;
    case DOMNode::COMMENT_NODE:
        out.Ascii("<!--");
        out.Units(node->Value, node->ValueLength);
        out.Ascii("-->");
        break;
    case DOMNode::CDATA_SECTION_NODE:
        out.Ascii("<![CDATA[");
        out.Units(node->Value, node->ValueLength);
        out.Ascii("]]>");
        break;
    case DOMNode::PROCESSING_INSTRUCTION_NODE:
        out.Ascii("<?");
        out.Units(node->Name, node->NameLength);
        if (node->ValueLength > 0) {
            out.Ascii(' ');
            out.Units(node->Value, node->ValueLength);
        }
        out.Ascii("?>");
        break;
    default:
        break;
    }
}

// A light node and everything below it as the DOM serialiser writes them without pretty printing. Walks without
// recursion (entity references are written as references, their content left out, as the serialiser does).
void WriteLight(LightXmlByteWriter& out, const MlXmlLightNode* top) {
    const MlXmlLightNode* node = top;
    while (true) {
        WriteLightNode(out, node);
        if (node->Type == DOMNode::ELEMENT_NODE && node->FirstChild != nullptr) {
            node = node->FirstChild;
            continue;
        }
        // Up to the next node to write, closing the elements left on the way.
        while (node != top && node->Next == nullptr) {
            node = node->Parent;
            out.Ascii("</");
            out.Units(node->Name, node->NameLength);
            out.Ascii('>');
        }
        if (node == top) {
            return;
        }
        node = node->Next;
    }
}

// A light element and everything below it as the DOM serialiser writes them with pretty printing (its own
// first-level blank lines off), to the byte: a line break and two blanks per level before every element, comment
// beside elements and processing instruction; an end tag on a line of its own when its content broke the line;
// text written as it stands, and a text of white space alone that ends in a line break standing in for the next
// line break, its blanks after that break counting as indentation already written. False, with `out` unfinished,
// for a node the printer treats in a way of its own (CDATA sections, nodes other than elements, text, entity
// references, comments and processing instructions): the caller then prints a DOM copy. Walks without recursion.
bool WriteLightPretty(LightXmlByteWriter& out, const MlXmlLightNode* top) {
    if (top->Type != DOMNode::ELEMENT_NODE) {
        return false;
    }
    uint64_t line = 0;                  // line breaks written so far
    bool textEndedInBreak = false;      // the last text written was white space ending in a line break
    size_t blanksAfterBreak = 0;        // the units of that text from its last line break on
    std::vector<uint64_t> startLines;   // per open element, the line its start tag is on
    const auto newLine = [&] {
        ++line;
        out.Ascii('\n');
    };
    const auto indent = [&](size_t level) {
        if (blanksAfterBreak != 0) {
            const size_t written = blanksAfterBreak / 2;
            blanksAfterBreak = 0;
            level = written < level ? level - written : 0;
        }
        for (size_t i = 0; i < level; ++i) {
            out.Ascii("  ");
        }
    };
    const MlXmlLightNode* node = top;
    while (true) {
        const size_t level = startLines.size();
        bool descend = false;
        switch (node->Type) {
        case DOMNode::ELEMENT_NODE:
            if (!textEndedInBreak) {
                newLine();
            } else {
                textEndedInBreak = false;
            }
            indent(level);
            WriteLightNode(out, node);
            if (node->FirstChild != nullptr) {
                startLines.push_back(line);
                descend = true;
            }
            break;
        case DOMNode::TEXT_NODE: {
            textEndedInBreak = false;
            blanksAfterBreak = 0;
            const size_t length = node->ValueLength;
            if (XMLChar1_0::isAllSpaces(node->Value, length)) {
                const std::u16string_view value(reinterpret_cast<const char16_t*>(node->Value), length);
                size_t at = value.rfind(u'\n');
                if (at == std::u16string_view::npos) {
                    at = value.rfind(u'\r');
                }
                if (at != std::u16string_view::npos) {
                    textEndedInBreak = true;
                    blanksAfterBreak = length - at;
                }
            }
            WriteLightNode(out, node);
            break;
        }
        case DOMNode::ENTITY_REFERENCE_NODE:
            WriteLightNode(out, node);
            break;
        case DOMNode::COMMENT_NODE: {
            bool besideElement = level == 0;
            for (const MlXmlLightNode* s = node->Next; !besideElement && s != nullptr; s = s->Next) {
                besideElement = s->Type == DOMNode::ELEMENT_NODE;
            }
            for (const MlXmlLightNode* s = node->Previous; !besideElement && s != nullptr; s = s->Previous) {
                besideElement = s->Type == DOMNode::ELEMENT_NODE;
            }
            if (besideElement) {
                newLine();
                indent(level);
            }
            WriteLightNode(out, node);
            break;
        }
        case DOMNode::PROCESSING_INSTRUCTION_NODE:
            newLine();
            indent(level);
            WriteLightNode(out, node);
            break;
        default:
            return false;
        }
        if (descend) {
            node = node->FirstChild;
            continue;
        }
        // Up to the next node to write, closing the elements left on the way.
        while (node != top && node->Next == nullptr) {
            node = node->Parent;
            const uint64_t startLine = startLines.back();
            startLines.pop_back();
            if (startLine != line) {
                if (!textEndedInBreak) {
                    newLine();
                } else {
                    textEndedInBreak = false;
                }
                indent(startLines.size());
            }
            out.Ascii("</");
            out.Units(node->Name, node->NameLength);
            out.Ascii('>');
        }
        if (node == top) {
            return true;
        }
        node = node->Next;
    }
}

// A DOM copy of one light node without its children; null for a node of a kind that is not copied.
DOMNode* CopyNodeToDom(DOMDocument* doc, const MlXmlLightNode* node) {
    switch (node->Type) {
    case DOMNode::ELEMENT_NODE: {
        DOMElement* element = doc->createElement(node->Name);
        for (uint32_t i = 0; i < node->AttributeCount; ++i) {
            element->setAttribute(node->Attributes[i].Name, node->Attributes[i].Value);
        }
        return element;
    }
    case DOMNode::TEXT_NODE:
        return doc->createTextNode(node->Value);
    case DOMNode::ENTITY_REFERENCE_NODE:
        return doc->createEntityReference(node->Name);
    case DOMNode::COMMENT_NODE:
        return doc->createComment(node->Value);
    case DOMNode::CDATA_SECTION_NODE:
        return doc->createCDATASection(node->Value);
    case DOMNode::PROCESSING_INSTRUCTION_NODE:
        return doc->createProcessingInstruction(node->Name, node->Value);
    default:
        return nullptr;
    }
}

// A DOM copy of a light element and everything below it (entity references without their content), for the
// library's pretty printer. Walks without recursion.
DOMNode* CopyToDom(DOMDocument* doc, const MlXmlLightNode* top) {
    DOMNode* const copy = CopyNodeToDom(doc, top);
    if (copy == nullptr || top->Type != DOMNode::ELEMENT_NODE) {
        return copy;
    }
    DOMNode* parent = copy;
    const MlXmlLightNode* node = top->FirstChild;
    while (node != nullptr) {
        DOMNode* part = CopyNodeToDom(doc, node);
        if (part != nullptr) {
            parent->appendChild(part);
        }
        if (part != nullptr && node->Type == DOMNode::ELEMENT_NODE && node->FirstChild != nullptr) {
            parent = part;
            node = node->FirstChild;
            continue;
        }
        while (node != nullptr && node->Next == nullptr) {
            node = node->Parent == top ? nullptr : node->Parent;
            parent = parent->getParentNode();
        }
        if (node != nullptr) {
            node = node->Next;
        }
    }
    return copy;
}

// The light element `root` and everything below it as GetXML writes them, into `out` (emptied first); false, with
// `out` unfinished, when the pretty printer leaves the document to the library's printer.
bool WriteLightText(const MlXmlLightNode* root, std::string& out, bool prettyPrint) {
    out.clear();
    // The text of a document takes about half the bytes of its nodes: room made at once instead of by doubling.
    out.reserve(static_cast<const MlXmlLightStore*>(root->Owner)->AllocatedBytes() / 2);
    LightXmlByteWriter writer(out);
    if (!prettyPrint) {
        WriteLight(writer, root);
    } else if (!WriteLightPretty(writer, root)) {
        return false;
    }
    writer.Finish();
    return true;
}

}  // namespace

void CMlXMLDocument::WriteXML(std::string& out, bool prettyPrint) const {
    const CMlXMLElement lightRoot = tree_ != nullptr ? GetRootElement() : CMlXMLElement();
    if (!lightRoot.IsNull()) {
        try {
            if (WriteLightText(lightRoot.light_, out, prettyPrint)) {
                return;
            }
        } catch (const std::bad_alloc&) {
        }
    }
    out = GetXML(prettyPrint);
}

std::string CMlXMLDocument::GetXML(bool prettyPrint) const {
    if (tree_ != nullptr) {
        const CMlXMLElement lightRoot = GetRootElement();
        if (lightRoot.IsNull()) {
            return std::string();
        }
        try {
            std::string text;
            if (WriteLightText(lightRoot.light_, text, prettyPrint)) {
                return text;
            }
            // A node the printer treats in a way of its own: the library's printer writes a DOM copy.
            DOMImplementation* impl = LsImplementation();
            if (impl != nullptr) {
                CMlXMLDocument copy;
                DOMDocument* doc = impl->createDocument(&DocumentBlockPool::Instance());
                copy.document_ = doc;
                DOMNode* root = CopyToDom(doc, lightRoot.light_);
                if (root != nullptr) {
                    doc->appendChild(root);
                    return copy.GetXML(true);
                }
            }
        } catch (const XMLException&) {
        } catch (const DOMException&) {
        } catch (const OutOfMemoryException&) {
        } catch (const std::bad_alloc&) {
        }
        MlReportError(MlErrParse, "CMlXMLDocument::GetXML");
        return std::string();
    }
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

namespace {

// A new light node of `store` named `name` (an XML name, else null) and holding `value` (when not null).
MlXmlLightNode* NewLightNode(MlXmlLightStore& store, DOMNode::NodeType type, const XMLCh* name, bool checkName,
                             const std::u16string* value) {
    try {
        if (checkName) {
            const size_t length = XMLString::stringLen(name);
            if (length == 0 || !XMLChar1_0::isValidName(name, length)) {
                return nullptr;
            }
            name = store.Intern(name);
        }
        MlXmlLightNode* node = store.NewNode(type, name);
        if (value != nullptr) {
            node->Value = store.CopyText(reinterpret_cast<const XMLCh*>(value->data()), value->size());
            node->ValueLength = static_cast<uint32_t>(value->size());
        }
        return node;
    } catch (const OutOfMemoryException&) {
    } catch (const std::bad_alloc&) {
    }
    return nullptr;
}

}  // namespace

CMlXMLElement CMlXMLDocument::CreateElement(const std::string& name) const {
    if (tree_ != nullptr) {
        MlXmlLightNode* node = nullptr;
        try {
            size_t length = 0;
            const XMLCh* shared =
                tree_->InternBytes(elementPrefix_.empty() ? name : elementPrefix_ + name, length);
            if (shared != nullptr) {
                node = tree_->NewNode(DOMNode::ELEMENT_NODE, shared, length);
            }
        } catch (const OutOfMemoryException&) {
        } catch (const std::bad_alloc&) {
        }
        if (node == nullptr) {
            MlReportError(MlErrParse, "CMlXMLDocument::CreateElement");
        }
        return CMlXMLElement(node);
    }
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
    if (tree_ != nullptr) {
        try {
            uint32_t length = 0;
            const XMLCh* value = tree_->CopySafeText(text, length);
            MlXmlLightNode* node = tree_->NewNode(DOMNode::TEXT_NODE, MlXmlLightStore::kTextName, MlXmlLightStore::kTextNameLength);
            node->Value = value;
            node->ValueLength = length;
            return CMlXMLText(node);
        } catch (const OutOfMemoryException&) {
        } catch (const std::bad_alloc&) {
        }
        return CMlXMLText();
    }
    if (document_ == nullptr) {
        return CMlXMLText();
    }
    return CMlXMLText(document_->createTextNode(XmlSafe(text, false).c_str()));
}

CMlXMLText CMlXMLDocument::CreateTextNodeUtf16(const std::u16string& text) const {
    if (tree_ != nullptr) {
        // Up to the first null, as the DOM takes it.
        const std::u16string value(text.c_str());
        return CMlXMLText(NewLightNode(*tree_, DOMNode::TEXT_NODE, MlXmlLightStore::kTextName, false, &value));
    }
    if (document_ == nullptr) {
        return CMlXMLText();
    }
    return CMlXMLText(document_->createTextNode(reinterpret_cast<const XMLCh*>(text.c_str())));
}

CMlXMLComment CMlXMLDocument::CreateComment(const std::string& text) const {
    if (tree_ != nullptr) {
        const std::u16string value = XmlSafe(text, true);
        return CMlXMLComment(
            NewLightNode(*tree_, DOMNode::COMMENT_NODE, MlXmlLightStore::kCommentName, false, &value));
    }
    if (document_ == nullptr) {
        return CMlXMLComment();
    }
    return CMlXMLComment(document_->createComment(XmlSafe(text, true).c_str()));
}

CMlXMLEntityReference CMlXMLDocument::CreateEntityReference(const std::string& name) const {
    if (tree_ != nullptr) {
        MlXmlLightNode* node = NewLightNode(*tree_, DOMNode::ENTITY_REFERENCE_NODE, MlXStr(name).get(), true, nullptr);
        if (node == nullptr) {
            MlReportError(MlErrParse, "CMlXMLDocument::CreateEntityReference");
        }
        return CMlXMLEntityReference(node);
    }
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
    if ((tree_ != nullptr || node.GetDOMNode() == nullptr) && !node.IsNull()) {
        MlReportError(MlErrParse, "CMlXMLDocument::ImportNode");  // light documents give and take no nodes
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
