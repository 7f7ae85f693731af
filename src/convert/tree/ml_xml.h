// A thin wrapper over the Xerces-C DOM. Names and texts cross it as bytes in code page 1252; the wrapper converts
// them to and from the library's UTF-16. Failures are recorded as conversion error 2 ("Parse error").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMNode;
class DOMNodeList;
XERCES_CPP_NAMESPACE_END

// A UTF-16 copy of a code-page-1252 text, alive as long as the holder.
class MlXStr {
public:
    explicit MlXStr(const std::string& text);
    const XMLCh* get() const { return text_.c_str(); }

private:
    std::u16string text_;
};

// UTF-16 from the library as code-page-1252 bytes: U+2062 (invisible times) units are dropped, characters that
// code page 1252 lacks become "?". A null string gives the empty text.
std::string MlXmlToBytes(const XMLCh* text);

// The end of a document type declaration's internal subset that starts at `from` (after its "["): the position of
// its "]", quoted literals, comments and processing instructions passed over; npos when it does not end.
size_t MlXmlInternalSubsetEnd(std::string_view text, size_t from);

class CMlXMLNodeList;

// One node of a light document (CMlXMLDocument::ReadXML, CreateByRoot with light true): what the DOM would hold,
// in a compact form of the wrapper's own.
struct MlXmlLightNode;
class MlXmlLightStore;

class CMlXMLNode {
public:
    CMlXMLNode() = default;
    explicit CMlXMLNode(xercesc::DOMNode* node) : node_(node) {}
    explicit CMlXMLNode(MlXmlLightNode* node) : light_(node) {}
    virtual ~CMlXMLNode() = default;

    // The library's node; null for a node of a light document.
    xercesc::DOMNode* GetDOMNode() const { return node_; }
    bool IsNull() const { return node_ == nullptr && light_ == nullptr; }
    // Whether both wrappers refer to the same node (or both to none).
    bool IsSameNode(const CMlXMLNode& other) const { return node_ == other.node_ && light_ == other.light_; }

    // DOM node type 1 to 12; 0 for a node wrapper that refers to nothing.
    static constexpr int32_t kElementNode = 1;
    static constexpr int32_t kTextNode = 3;
    static constexpr int32_t kEntityReferenceNode = 5;
    int32_t GetNodeType() const;
    // The node name with the process-wide node-name prefix removed from its front.
    std::string GetNodeName() const;
    // Whether the node name, its prefix removed as GetNodeName removes it, is the ASCII name: compared where the
    // document holds it, without a text made of it.
    bool IsNamed(std::string_view name) const;
    // The node name as the document spells it, its prefix kept.
    std::string GetQualifiedName() const;
    // Sets the process-wide node-name prefix; the empty text switches stripping off.
    static void SetPrefix(const std::string& prefix);
    std::string GetNodeValue() const;
    bool IsNonAscii() const;
    // Steps to the next character of the value above U+0020 from `pos`; true at the end of the value.
    bool GetNextValueChar(bool& nonAscii, uint16_t& ch, std::string& text, int32_t& pos) const;
    bool HasAttribute(const std::string& name) const;
    // Whether the node is an element with any attribute at all.
    bool HasAttributes() const;
    std::string GetAttribute(const std::string& name) const;
    uint16_t GetAttributeChar(const std::string& name) const;
    // The attribute's value as UTF-8, every character kept; the empty text when absent.
    std::string GetAttributeUtf8(const std::string& name) const;
    CMlXMLNodeList GetChildNodes() const;
    CMlXMLNode GetParentNode() const;
    CMlXMLNode GetPreviousSibling() const;
    CMlXMLNode GetFirstChild() const;
    CMlXMLNode GetNextSibling() const;
    // The value as UTF-8 (every character kept, U+2062 included); the empty text for a node without one.
    std::string GetNodeValueUtf8() const;
    // How deeply elements and entity references nest at and below this node: 1 for an element without such
    // children, 0 for a node that is neither and holds none. Walks
    // without recursion and stops as soon as the depth passes `stopAbove` (then returns stopAbove + 1), so a
    // hostile document costs no stack and no more than the walk up to that point.
    uint32_t GetElementDepth(uint32_t stopAbove) const;
    // The tree operations return a wrapper of the inserted (or replaced) node; nothing for a null node or a DOM
    // error (recorded as error 2), such as nodes of different documents or of documents of the two kinds.
    CMlXMLNode AppendChild(const CMlXMLNode& child) const;
    CMlXMLNode InsertFirstChild(const CMlXMLNode& child) const;
    CMlXMLNode ReplaceChild(const CMlXMLNode& newChild, xercesc::DOMNode* oldChild) const;
    CMlXMLNode ReplaceChild(const CMlXMLNode& newChild, const CMlXMLNode& oldChild) const;

protected:
    friend class CMlXMLDocument;

    // The node's value and its length in UTF-16 units; null for a node without one.
    const XMLCh* RawValue(size_t& length) const;
    // The value of the attribute of that name; null when the node has none of that name.
    const XMLCh* RawAttribute(const std::string& name) const;

    xercesc::DOMNode* node_ = nullptr;
    MlXmlLightNode* light_ = nullptr;
};

class CMlXMLElement : public CMlXMLNode {
public:
    CMlXMLElement() = default;
    explicit CMlXMLElement(xercesc::DOMNode* node) : CMlXMLNode(node) {}
    explicit CMlXMLElement(MlXmlLightNode* node) : CMlXMLNode(node) {}
    // The node as an element; the caller has seen that it is one.
    explicit CMlXMLElement(const CMlXMLNode& node) : CMlXMLNode(node) {}
    void SetAttribute(const std::string& name, const std::string& value) const;
};

class CMlXMLText : public CMlXMLNode {
public:
    CMlXMLText() = default;
    explicit CMlXMLText(xercesc::DOMNode* node) : CMlXMLNode(node) {}
    explicit CMlXMLText(MlXmlLightNode* node) : CMlXMLNode(node) {}
};

class CMlXMLComment : public CMlXMLNode {
public:
    CMlXMLComment() = default;
    explicit CMlXMLComment(xercesc::DOMNode* node) : CMlXMLNode(node) {}
    explicit CMlXMLComment(MlXmlLightNode* node) : CMlXMLNode(node) {}
};

class CMlXMLEntityReference : public CMlXMLNode {
public:
    CMlXMLEntityReference() = default;
    explicit CMlXMLEntityReference(xercesc::DOMNode* node) : CMlXMLNode(node) {}
    explicit CMlXMLEntityReference(MlXmlLightNode* node) : CMlXMLNode(node) {}
};

// The child nodes of one node. The library finds item i by walking from the first child, so the list keeps the
// last item it handed out and the length once counted: reading the items in order costs one step each, not a walk
// from the start. A change the wrapper makes to any child list (AppendChild, InsertFirstChild, ReplaceChild) makes
// it forget both, so the list stays live.
class CMlXMLNodeList {
public:
    CMlXMLNodeList() = default;
    explicit CMlXMLNodeList(xercesc::DOMNode* parent) : parent_(parent) {}
    explicit CMlXMLNodeList(MlXmlLightNode* parent) : lightParent_(parent) {}
    virtual ~CMlXMLNodeList() = default;
    uint32_t GetLength() const;
    CMlXMLNode Item(uint32_t index) const;

private:
    // Forgets the cursor and the length when a child list changed since they were taken.
    void Refresh() const;

    xercesc::DOMNode* parent_ = nullptr;
    MlXmlLightNode* lightParent_ = nullptr;  // the parent when it belongs to a light document
    mutable MlXmlLightNode* lightCursor_ = nullptr;
    mutable uint64_t stamp_ = 0;
    mutable xercesc::DOMNode* cursor_ = nullptr;  // item cursorIndex_, or null before the first use
    mutable uint32_t cursorIndex_ = 0;
    mutable int64_t length_ = -1;  // -1 until counted
};

class CMlXMLDocument {
public:
    // Most entity expansions one parse may make; more fail the parse (a "billion laughs" text).
    static constexpr unsigned kEntityExpansionLimit = 100000;
    // Largest DTD file read for a parse.
    static constexpr uint64_t kMaxDtdBytes = 16u * 1024u * 1024u;

    CMlXMLDocument();
    virtual ~CMlXMLDocument();
    CMlXMLDocument(const CMlXMLDocument&) = delete;
    CMlXMLDocument& operator=(const CMlXMLDocument&) = delete;

    // A new document whose document element is rootName (in namespaceURI when that is not empty). A light
    // document is built in the wrapper's own nodes, a fraction of the DOM's cost; it takes no nodes of other
    // documents (ImportNode refuses), and GetXML writes it to the same bytes as the DOM.
    bool CreateByRoot(const std::string& rootName, const std::string& namespaceURI, bool light = false);
    // Parses a text held in memory. Only the DTD file at allowedDtdPath is ever read: a document type declaration
    // naming it gets its declarations (the file must not use parameter entities inside declarations); any other
    // external DTD or entity (other files, URLs) is never opened and reads as empty. Named entities arrive as
    // entity-reference nodes, ignorable whitespace is dropped, validity errors are ignored, the first fatal error
    // or more than kEntityExpansionLimit entity expansions fail the parse. On failure the document held so far
    // stays. With validate false the document is not checked against its DTD at all (its declarations still
    // define the entities): the same document, without a validity error per element of a DTD that declares none.
    bool CreateByXML(const std::string& xml, const std::string& allowedDtdPath = std::string(), bool validate = true);
    // Parses like CreateByXML, with the same limits and the same nodes, into a light document: a fraction of
    // the DOM's memory and time, for readers that walk it. Its nodes cannot be imported into a DOM document.
    bool ReadXML(const std::string& xml, const std::string& allowedDtdPath = std::string(), bool validate = true);
    // Every created element name gets prefix + ":" in front.
    void SetPrefix(const std::string& prefix);
    CMlXMLElement GetRootElement() const;
    // The document element serialised without an XML declaration; characters outside code page 1252 are
    // written as character references.
    std::string GetXML(bool prettyPrint) const;
    // GetXML into `out` (its content replaced, its memory kept for the next text).
    void WriteXML(std::string& out, bool prettyPrint) const;
    CMlXMLElement CreateElement(const std::string& name) const;
    CMlXMLText CreateTextNode(const std::string& text) const;
    // A text node of UTF-16 text, taken as it stands.
    CMlXMLText CreateTextNodeUtf16(const std::u16string& text) const;
    CMlXMLComment CreateComment(const std::string& text) const;
    CMlXMLEntityReference CreateEntityReference(const std::string& name) const;
    // A copy of a node of another document, owned by this one; with its whole content when deep.
    CMlXMLNode ImportNode(const CMlXMLNode& node, bool deep) const;

    // The library's document; null for a light one.
    xercesc::DOMDocument* GetDOMDocument() const { return document_; }

    // How many files the parser has opened in this process (the allowed DTD only). For tests.
    static uint64_t GetOpenedFileCount();

    // The memory that documents and their parsers hold now, and the most they held since the last reset: what
    // reading or building documents costs, apart from the blocks kept for the next document and the rest of the
    // heap.
    static size_t GetMemoryInUse();
    static size_t GetMemoryPeak();
    static void ResetMemoryPeak();

private:
    // Drops the document held, of either kind.
    void Clear();

    xercesc::DOMDocument* document_ = nullptr;
    MlXmlLightStore* tree_ = nullptr;  // owned; set for a light document
    std::string elementPrefix_;
    bool initialised_ = false;
};
