// The tree of an SVG document as the writer builds it: elements with their attributes, text and comment nodes, all
// held in a few flat arrays. It is written out in one pass into a buffer sized beforehand, as the XML wrapper's
// serialiser writes the same tree (attributes in the order of their names; with pretty printing an element a line,
// two blanks of indent a level, text inside its element's line), so that a large drawing costs neither a DOM node
// per element nor the wrapper's UTF-16 copies. A tree holding a byte outside printable ASCII is written through the
// wrapper instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CMlXMLDocument;
class csvg_document;

// A node of a csvg_document (element, text or comment); null when default-made. Like the wrapper's nodes it is a
// handle: copies refer to the same node, and the const operations change the document.
class csvg_element {
public:
    csvg_element() = default;

    bool IsNull() const { return doc_ == nullptr; }
    // Sets an attribute of an element; an attribute set before keeps its place and takes the new value.
    void SetAttribute(std::string_view name, std::string_view value) const;
    // Appends (or puts first) a node of the same document that has no parent yet; returns it. Nothing (a null
    // node) for a null node, a node of another document, one already placed, the root, or a parent that is not an
    // element.
    csvg_element AppendChild(const csvg_element& child) const;
    csvg_element InsertFirstChild(const csvg_element& child) const;

private:
    friend class csvg_document;
    csvg_element(csvg_document* doc, uint32_t index) : doc_(doc), index_(index) {}

    csvg_document* doc_ = nullptr;
    uint32_t index_ = 0;
};

class csvg_document {
public:
    // A document whose root element is "svg".
    csvg_document();
    csvg_document(const csvg_document&) = delete;
    csvg_document& operator=(const csvg_document&) = delete;

    csvg_element GetRootElement() const;
    csvg_element CreateElement(std::string_view name) const;
    csvg_element CreateTextNode(std::string_view text) const;
    csvg_element CreateComment(std::string_view text) const;

    // The document's text after `prefix` into `out` (replaced): the root element as the wrapper serialises it
    // (pretty printed or not), without the line break the pretty printer starts with, and with each "&amp;##"
    // that the text emitters' "&##<digits>;" became turned into "&#" (csvg_writer::FixCharacterReferences).
    // False, `out` empty, when the wrapper fails to write it.
    bool Write(bool prettyPrint, std::string_view prefix, std::string& out) const;

    // The same tree built in a wrapper document (fresh through CreateByRoot). False when the wrapper refuses it.
    bool CopyTo(CMlXMLDocument& dom) const;

    // For tests: while set, every document is written through the wrapper.
    static void WriteThroughWrapperForTests(bool on);

private:
    friend class csvg_element;
    static constexpr uint32_t kNone = UINT32_MAX;
    enum class Kind : uint8_t { Element, Text, Comment };

    // The memory of the tree's blocks, given back all at once with the document: pieces of 64 KiB while the
    // document is small (below the size the C library maps pages for; the thread keeps up to 1 MiB of them for
    // the next document, so that exporting one small equation after another neither grows nor trims the heap),
    // then regions of 2 MiB that the kernel is asked to back with huge pages, so that a large drawing takes a page
    // fault per 2 MiB instead of one per 4 KiB.
    class Memory {
    public:
        Memory() = default;
        Memory(const Memory&) = delete;
        Memory& operator=(const Memory&) = delete;
        ~Memory();
        // `bytes` of room aligned for any of the tree's records.
        char* Take(size_t bytes);

    private:
        struct Region {
            char* base;
            bool small;
        };
        std::vector<Region> regions_;
        char* at_ = nullptr;
        size_t left_ = 0;
        size_t taken_ = 0;
    };

    // Storage that grows by blocks that never move: growing copies nothing and leaves no unused half.
    template <class T>
    class Blocks {
    public:
        static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
        static constexpr uint32_t kPerBlock = 1024;
        uint32_t size() const { return size_; }
        T& operator[](uint32_t i) { return blocks_[i / kPerBlock][i % kPerBlock]; }
        const T& operator[](uint32_t i) const { return blocks_[i / kPerBlock][i % kPerBlock]; }
        uint32_t push_back(const T& value, Memory& memory) {
            if (size_ % kPerBlock == 0) {
                blocks_.push_back(reinterpret_cast<T*>(memory.Take(sizeof(T) * kPerBlock)));
            }
            new (&(*this)[size_]) T(value);
            return size_++;
        }

    private:
        std::vector<T*> blocks_;
        uint32_t size_ = 0;
    };
    // Where a kept text starts: its block of the text store and its offset in it.
    struct Place {
        uint32_t block = 0;
        uint32_t offset = 0;
    };

    struct Node {
        Place text;  // text and comment: the value in the text store
        uint32_t textLength = 0;
        uint32_t name = 0;  // element: its name's id
        uint32_t firstAttribute = kNone;
        uint32_t lastAttribute = kNone;
        uint32_t firstChild = kNone;
        uint32_t lastChild = kNone;
        uint32_t next = kNone;
        uint32_t parent = kNone;
        Kind kind = Kind::Element;
        bool escaped = false;  // the text holds a byte a text escapes
    };
    struct Attribute {
        Place value;
        uint32_t valueLength : 31 = 0;
        uint32_t escaped : 1 = 0;  // the value holds a byte an attribute value escapes
        uint32_t name = 0;
        uint32_t next = kNone;
    };

    uint32_t NewNode(Kind kind, std::string_view nameOrText) const;
    uint32_t NameId(std::string_view name) const;
    // Keeps the text in the text store; `kinds` gets the kinds of its bytes (kByteOutsidePlain, kByteEscapedInValue,
    // kByteEscapedInText), or-ed.
    Place Keep(std::string_view text, uint8_t& kinds) const;
    std::string_view Text(Place at, uint32_t length) const {
        return std::string_view(texts_[at.block] + at.offset, length);
    }
    void SetAttribute(uint32_t element, std::string_view name, std::string_view value) const;
    bool Attach(uint32_t parent, uint32_t child, bool first) const;
    template <class Sink>
    void Serialise(bool prettyPrint, Sink& sink) const;
    bool WriteThroughWrapper(bool prettyPrint, std::string_view prefix, std::string& out) const;

    // Texts shorter than a block share blocks of kTextBlock bytes; a longer one has a block of its own.
    static constexpr size_t kTextBlock = 16384;
    mutable Memory memory_;
    mutable Blocks<Node> nodes_;
    mutable Blocks<Attribute> attributes_;
    mutable std::vector<char*> texts_;
    mutable uint32_t sharedBlock_ = kNone;  // the block short texts go into now
    mutable size_t sharedUsed_ = 0;
    mutable std::vector<std::string> names_;
    mutable std::unordered_map<std::string, uint32_t> nameIds_;
    // Whether every name, value and text is printable ASCII (the direct writer's domain).
    mutable bool plain_ = true;
};
