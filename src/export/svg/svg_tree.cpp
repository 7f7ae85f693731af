// The SVG document tree and its two writers: the direct one for printable ASCII and the wrapper's serialiser for
// anything else.
#include "export/svg/svg_tree.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>

#include "convert/tree/ml_xml.h"
#include "export/svg/svg_writer.h"
#include "platform/large_pages.h"

namespace {

// One switch for the whole process, not one per document. While it is on, Write sends even a tree
// of plain ASCII through CopyTo and the wrapper, so both writers can be run on the same tree.
bool g_svgTreeThroughWrapper = false;

bool SvgTreePlainText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

// The kinds of a byte: outside printable ASCII (the wrapper's domain), escaped in an attribute value, escaped in a
// text, as PutSvgEscaped escapes them.
constexpr uint8_t kByteOutsidePlain = 1;
constexpr uint8_t kByteEscapedInValue = 2;
constexpr uint8_t kByteEscapedInText = 4;
// Built at compile time so that Keep can classify a text in one pass. Tab, line breaks and every
// byte from 0x7F up count as outside, so a single one of them in a text is enough to rule out the
// direct writer.
constexpr std::array<uint8_t, 256> kByteKinds = [] {
    std::array<uint8_t, 256> kinds{};
    for (size_t c = 0; c < kinds.size(); ++c) {
        kinds[c] = c >= 0x20 && c <= 0x7E ? 0 : kByteOutsidePlain;
    }
    kinds['&'] = kByteEscapedInValue | kByteEscapedInText;
    kinds['<'] = kByteEscapedInValue | kByteEscapedInText;
    kinds['>'] = kByteEscapedInText;
    kinds['"'] = kByteEscapedInValue;
    return kinds;
}();

// Joins the kinds of all bytes into one mask. For a text a<b the result is 2 | 4 = 6; for a>b it
// is 4, so that string needs escaping as a text but can be copied untouched as an attribute value.
uint8_t ByteKinds(std::string_view text) {
    uint8_t kinds = 0;
    for (const char c : text) {
        // The cast matters where char is signed: a byte such as 0xE9 would otherwise become a
        // negative index.
        kinds |= kByteKinds[static_cast<unsigned char>(c)];
    }
    return kinds;
}

// Counts the bytes a serialisation takes, so that the text is written into a buffer of its final size.
struct SvgTreeCounter {
    size_t size = 0;
    void Put(char) { ++size; }
    void Put(std::string_view text) { size += text.size(); }
    void Spaces(size_t n) { size += n; }
};

// Takes the same calls as SvgTreeCounter, so one Serialise template drives both and the counted
// size equals the size written. It refers to the caller's string, which has to outlive it.
struct SvgTreeAppender {
    std::string& out;
    void Put(char c) { out.push_back(c); }
    void Put(std::string_view text) { out.append(text); }
    void Spaces(size_t n) { out.append(n, ' '); }
};

// Printable ASCII as the wrapper's serialiser escapes it: "&" and "<" everywhere, ">" in text, the double quote in
// attribute values.
template <class Sink>
void PutSvgEscaped(Sink& sink, std::string_view text, bool attribute) {
    // Start of the run not yet written. Unescaped stretches go out whole instead of byte by byte:
    // for a<b the hit at i = 1 writes "a" and the replacement and moves from to 2, and the call
    // after the loop writes "b".
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char* replacement = nullptr;
        if (c == '&') {
            replacement = "&amp;";
        } else if (c == '<') {
            replacement = "&lt;";
        } else if (c == '>' && !attribute) {
            replacement = "&gt;";
        } else if (c == '"' && attribute) {
            replacement = "&quot;";
        }
        if (replacement != nullptr) {
            sink.Put(text.substr(from, i - from));
            sink.Put(std::string_view(replacement));
            from = i + 1;
        }
    }
    sink.Put(text.substr(from));
}

}  // namespace

// ---- Nodes ----

void csvg_element::SetAttribute(std::string_view name, std::string_view value) const {
    // A default-made element has no document; setting an attribute on it does nothing.
    if (doc_ != nullptr) {
        doc_->SetAttribute(index_, name, value);
    }
}

// Returns the child on success and an empty element on refusal. Indices mean something only within
// their own document, so a child of another document is refused before Attach sees its index.
csvg_element csvg_element::AppendChild(const csvg_element& child) const {
    if (doc_ == nullptr || child.doc_ != doc_ || !doc_->Attach(index_, child.index_, false)) {
        return csvg_element();
    }
    return child;
}

csvg_element csvg_element::InsertFirstChild(const csvg_element& child) const {
    if (doc_ == nullptr || child.doc_ != doc_ || !doc_->Attach(index_, child.index_, true)) {
        return csvg_element();
    }
    return child;
}

// The root has to be the first node made: GetRootElement, Attach, Serialise and CopyTo all take
// index 0 for it.
csvg_document::csvg_document() { NewNode(Kind::Element, "svg"); }

void csvg_document::WriteThroughWrapperForTests(bool on) { g_svgTreeThroughWrapper = on; }

csvg_element csvg_document::GetRootElement() const { return csvg_element(const_cast<csvg_document*>(this), 0); }

// The new node belongs to the document at once but is detached, and neither writer reaches it
// until it is attached under a node that leads up to the root.
csvg_element csvg_document::CreateElement(std::string_view name) const {
    return csvg_element(const_cast<csvg_document*>(this), NewNode(Kind::Element, name));
}

csvg_element csvg_document::CreateTextNode(std::string_view text) const {
    return csvg_element(const_cast<csvg_document*>(this), NewNode(Kind::Text, text));
}

csvg_element csvg_document::CreateComment(std::string_view text) const {
    return csvg_element(const_cast<csvg_document*>(this), NewNode(Kind::Comment, text));
}

// ---- Memory ----

namespace {

// Every kept piece has exactly this size, which is what makes the pieces interchangeable between
// documents.
constexpr size_t kSvgTreeSmallRegion = size_t{64} << 10;
// Past this much, regions are of whole huge pages.
constexpr size_t kSvgTreeLargeFrom = size_t{4} << 20;

}  // namespace

namespace {

// The small pieces a thread keeps between documents.
class SvgTreeKeptPieces {
public:
    // Bounds what an idle thread holds on to: 16 pieces of 64 KiB, 1 MiB in all.
    static constexpr size_t kMost = 16;
    SvgTreeKeptPieces() = default;
    // The pieces are owned through raw pointers, so a copy would free each of them a second time.
    SvgTreeKeptPieces(const SvgTreeKeptPieces&) = delete;
    SvgTreeKeptPieces& operator=(const SvgTreeKeptPieces&) = delete;
    ~SvgTreeKeptPieces() {
        for (char* piece : pieces_) {
            std::free(piece);
        }
    }
    // Can return null when malloc fails; Memory::Take checks for that.
    char* Take() {
        if (pieces_.empty()) {
            return static_cast<char*>(std::malloc(kSvgTreeSmallRegion));
        }
        char* const piece = pieces_.back();
        pieces_.pop_back();
        return piece;
    }
    // Takes over ownership. The piece must come from malloc and be kSvgTreeSmallRegion long, since
    // a later Take hands it out as a region of that size.
    void Give(char* piece) {
        if (pieces_.size() < kMost) {
            pieces_.push_back(piece);
        } else {
            std::free(piece);
        }
    }

private:
    std::vector<char*> pieces_;
};

thread_local SvgTreeKeptPieces t_svgTreeKeptPieces;

}  // namespace

// Small regions go to the kept pieces of the thread that destroys the document, which need not be
// the one that built it. The others, from malloc or aligned_alloc, both go back through free.
csvg_document::Memory::~Memory() {
    for (const Region& region : regions_) {
        if (region.small) {
            t_svgTreeKeptPieces.Give(region.base);
        } else {
            std::free(region.base);
        }
    }
}

// Bump allocation: a request is cut from the current region, and nothing is given back before the
// document ends. When a request does not fit, a new region replaces the current one and the old
// remainder is abandoned. Addresses handed out stay put, so callers may keep them.
char* csvg_document::Memory::Take(size_t bytes) {
    // Rounds up to a multiple of 16, so that the next piece starts aligned too: 20 becomes 32, 16
    // stays 16.
    bytes = (bytes + 15) & ~size_t{15};
    if (bytes > left_) {
        char* region = nullptr;
        size_t size = 0;
        // taken_ counts the rounded bytes handed out, not the size of the regions. Below 4 MiB a
        // request of up to 64 KiB opens a small region, and a bigger one gets a region of just its
        // own size, leaving nothing over for the next request.
        const bool small = taken_ < kSvgTreeLargeFrom && bytes <= kSvgTreeSmallRegion;
        if (small) {
            size = kSvgTreeSmallRegion;
            region = t_svgTreeKeptPieces.Take();
        } else if (taken_ < kSvgTreeLargeFrom) {
            size = bytes;
            region = static_cast<char*>(std::malloc(size));
        } else {
            // aligned_alloc wants a size that is a multiple of the alignment: anything up to one
            // large page becomes one page, and one byte more becomes two.
            size = (std::max(bytes, kLargePageSize) + kLargePageSize - 1) & ~(kLargePageSize - 1);
            region = static_cast<char*>(std::aligned_alloc(kLargePageSize, size));
            AdviseLargePages(region, size);
        }
        if (region == nullptr) {
            throw std::bad_alloc();
        }
        regions_.push_back(Region{region, small});
        at_ = region;
        left_ = size;
    }
    char* const out = at_;
    at_ += bytes;
    left_ -= bytes;
    taken_ += bytes;
    return out;
}

// Copies the text into the document's memory, so the caller's buffer may go away afterwards. It
// reports the kinds of its bytes through kinds and clears plain_ for good once a byte falls
// outside printable ASCII.
csvg_document::Place csvg_document::Keep(std::string_view text, uint8_t& kinds) const {
    kinds = ByteKinds(text);
    plain_ = plain_ && (kinds & kByteOutsidePlain) == 0;
    Place at;
    // A text above a quarter of a block gets a block of its own. The rest share one, and since a
    // new shared block is started only when a text of at most a quarter does not fit, less than a
    // quarter of the old one is left unused.
    if (text.size() > kTextBlock / 4) {
        texts_.push_back(memory_.Take(text.size()));
        at.block = static_cast<uint32_t>(texts_.size() - 1);
    } else {
        if (sharedBlock_ == kNone || sharedUsed_ + text.size() > kTextBlock) {
            texts_.push_back(memory_.Take(kTextBlock));
            sharedBlock_ = static_cast<uint32_t>(texts_.size() - 1);
            sharedUsed_ = 0;
        }
        at.block = sharedBlock_;
        at.offset = static_cast<uint32_t>(sharedUsed_);
        sharedUsed_ += text.size();
    }
    // The data pointer of an empty view may be null, which memcpy must not be given even for zero
    // bytes.
    if (!text.empty()) {
        std::memcpy(texts_[at.block] + at.offset, text.data(), text.size());
    }
    return at;
}

// Element and attribute names share one table, numbered in order of first use, so equal names have
// equal ids and can be compared as integers. A name is checked for plain ASCII only when it is
// first seen.
uint32_t csvg_document::NameId(std::string_view name) const {
    const std::string key(name);
    const auto found = nameIds_.find(key);
    if (found != nameIds_.end()) {
        return found->second;
    }
    plain_ = plain_ && SvgTreePlainText(name);
    const auto id = static_cast<uint32_t>(names_.size());
    names_.push_back(key);
    nameIds_.emplace(key, id);
    return id;
}

uint32_t csvg_document::NewNode(Kind kind, std::string_view nameOrText) const {
    Node node;
    node.kind = kind;
    if (kind == Kind::Element) {
        node.name = NameId(nameOrText);
    } else {
        uint8_t kinds = 0;
        node.text = Keep(nameOrText, kinds);
        node.textLength = static_cast<uint32_t>(nameOrText.size());
        // Decided once here, so that Serialise can copy a text with nothing to escape in one
        // piece.
        node.escaped = (kinds & kByteEscapedInText) != 0;
    }
    return nodes_.push_back(node, memory_);
}

// Sets or replaces: an element never holds two attributes of one name, and a replaced one keeps
// its place in the list. The old value's bytes stay in memory until the document ends, and if they
// cleared plain_ it stays cleared.
void csvg_document::SetAttribute(uint32_t element, std::string_view name, std::string_view value) const {
    if (nodes_[element].kind != Kind::Element) {
        return;
    }
    const uint32_t id = NameId(name);
    for (uint32_t a = nodes_[element].firstAttribute; a != kNone; a = attributes_[a].next) {
        if (attributes_[a].name == id) {
            uint8_t kinds = 0;
            attributes_[a].value = Keep(value, kinds);
            attributes_[a].valueLength = static_cast<uint32_t>(value.size());
            attributes_[a].escaped = (kinds & kByteEscapedInValue) != 0 ? 1 : 0;
            return;
        }
    }
    Attribute attribute;
    attribute.name = id;
    uint8_t kinds = 0;
    attribute.value = Keep(value, kinds);
    attribute.valueLength = static_cast<uint32_t>(value.size());
    attribute.escaped = (kinds & kByteEscapedInValue) != 0 ? 1 : 0;
    // New attributes go to the end of the element's linked list; lastAttribute saves walking it.
    const uint32_t index = attributes_.push_back(attribute, memory_);
    Node& node = nodes_[element];
    if (node.lastAttribute == kNone) {
        node.firstAttribute = index;
    } else {
        attributes_[node.lastAttribute].next = index;
    }
    node.lastAttribute = index;
}

// Refuses the root as a child, a node under itself, a node that already has a parent, and a parent
// that is not an element. A node is therefore attached at most once and cannot be moved.
bool csvg_document::Attach(uint32_t parent, uint32_t child, bool first) const {
    if (child == 0 || child == parent || nodes_[child].parent != kNone || nodes_[parent].kind != Kind::Element) {
        return false;
    }
    Node& p = nodes_[parent];
    Node& c = nodes_[child];
    c.parent = parent;
    if (p.firstChild == kNone) {
        // The only child is both first and last, whichever end was asked for.
        p.firstChild = p.lastChild = child;
    } else if (first) {
        c.next = p.firstChild;
        p.firstChild = child;
    } else {
        nodes_[p.lastChild].next = child;
        p.lastChild = child;
    }
    return true;
}

// ---- Writing ----

// The wrapper's serialiser for trees of printable ASCII: with pretty printing every element starts on a new line,
// indented two blanks a level, and an element whose content took more lines ends on a line of its own; a comment
// gets its own line when an element stands beside it; text stays on its element's line.
template <class Sink>
void csvg_document::Serialise(bool prettyPrint, Sink& sink) const {
    // Counts lines only when pretty printing. Otherwise it stays 0, so the comparison at an
    // element's end always finds the same line and adds no break.
    uint64_t line = 0;
    bool started = false;
    const auto newLine = [&] {
        if (prettyPrint) {
            if (started) {
                sink.Put('\n');  // the line break the printer starts with is left out
            }
            started = true;
            ++line;
        }
    };
    const auto indent = [&](size_t level) {
        if (prettyPrint) {
            sink.Spaces(2 * level);
        }
    };
    // Looks through all children of the parent, before and after the comment. A comment beside
    // nothing but text stays on that text's line.
    const auto hasElementSibling = [&](uint32_t index) {
        const uint32_t parent = nodes_[index].parent;
        if (parent == kNone) {
            return false;
        }
        for (uint32_t n = nodes_[parent].firstChild; n != kNone; n = nodes_[n].next) {
            if (n != index && nodes_[n].kind == Kind::Element) {
                return true;
            }
        }
        return false;
    };
    // The elements open on the way down, with the line each started on.
    struct Open {
        uint32_t index;
        uint64_t line;
    };
    // Holds one entry for each element entered and not yet closed. On the way down it is as deep
    // as level, and each step up pops one entry, so the explicit stack replaces recursion and deep
    // trees cost no call stack.
    std::vector<Open> open;
    std::vector<uint32_t> sorted;
    uint32_t index = 0;
    size_t level = 0;
    while (true) {
        const Node& node = nodes_[index];
        bool descended = false;
        switch (node.kind) {
        case Kind::Element:
            newLine();
            indent(level);
            open.push_back(Open{index, line});
            sink.Put('<');
            sink.Put(std::string_view(names_[node.name]));
            // The serialiser writes the attributes in the order of their names.
            sorted.clear();
            for (uint32_t a = node.firstAttribute; a != kNone; a = attributes_[a].next) {
                sorted.push_back(a);
            }
            // Ids follow first use, so the names themselves are compared, byte by byte. No two can
            // be equal within an element, which makes the order definite.
            std::sort(sorted.begin(), sorted.end(), [&](uint32_t x, uint32_t y) {
                return names_[attributes_[x].name] < names_[attributes_[y].name];
            });
            for (const uint32_t a : sorted) {
                sink.Put(' ');
                sink.Put(std::string_view(names_[attributes_[a].name]));
                sink.Put(std::string_view("=\""));
                const std::string_view value = Text(attributes_[a].value, attributes_[a].valueLength);
                if (attributes_[a].escaped != 0) {
                    PutSvgEscaped(sink, value, true);
                } else {
                    sink.Put(value);  // nothing to escape: most values, and every glyph's path data
                }
                sink.Put('"');
            }
            if (node.firstChild != kNone) {
                sink.Put('>');
                index = node.firstChild;
                ++level;
                descended = true;
            } else {
                sink.Put(std::string_view("/>"));
                // A childless element is already complete and gets no closing tag, so it must not
                // stay on the stack.
                open.pop_back();
            }
            break;
        case Kind::Text:
            if (node.escaped) {
                PutSvgEscaped(sink, Text(node.text, node.textLength), false);
            } else {
                sink.Put(Text(node.text, node.textLength));
            }
            break;
        case Kind::Comment:
            if (level == 0 || hasElementSibling(index)) {
                newLine();
                indent(level);
            }
            sink.Put(std::string_view("<!--"));
            sink.Put(Text(node.text, node.textLength));
            sink.Put(std::string_view("-->"));
            break;
        }
        if (descended) {
            continue;
        }
        // On to the next node, closing the elements whose content ends here.
        uint32_t at = index;
        while (at != 0 && nodes_[at].next == kNone) {
            at = nodes_[at].parent;
            // Lowered before the indent, so that the closing tag lines up with the opening one.
            --level;
            if (!open.empty() && open.back().line != line) {
                newLine();
                indent(level);
            }
            open.pop_back();
            sink.Put(std::string_view("</"));
            sink.Put(std::string_view(names_[nodes_[at].name]));
            sink.Put('>');
        }
        // The climb reached the root and closed it, or the root had no children and was complete
        // at once.
        if (at == 0) {
            return;
        }
        index = nodes_[at].next;
    }
}

// Rebuilds the tree in the wrapper's document and stops at the first node the wrapper refuses,
// leaving dom partly filled; the caller must not use it after false.
bool csvg_document::CopyTo(CMlXMLDocument& dom) const {
    if (!dom.CreateByRoot("svg", std::string())) {
        return false;
    }
    const auto copyAttributes = [&](const Node& node, const CMlXMLElement& element) {
        for (uint32_t a = node.firstAttribute; a != kNone; a = attributes_[a].next) {
            element.SetAttribute(names_[attributes_[a].name],
                                 std::string(Text(attributes_[a].value, attributes_[a].valueLength)));
        }
    };
    const CMlXMLElement root = dom.GetRootElement();
    if (root.IsNull()) {
        return false;
    }
    copyAttributes(nodes_[0], root);
    // Depth first, each node made, given its attributes and appended under its parent's copy.
    struct Pending {
        uint32_t index;
        CMlXMLElement parent;
    };
    std::vector<Pending> stack;
    for (uint32_t c = nodes_[0].firstChild; c != kNone; c = nodes_[c].next) {
        stack.push_back(Pending{c, root});
    }
    // The stack is popped from its end, so children a, b, c are turned into c, b, a and come off
    // in document order.
    std::reverse(stack.begin(), stack.end());
    while (!stack.empty()) {
        const Pending item = stack.back();
        stack.pop_back();
        const Node& node = nodes_[item.index];
        const std::string text(Text(node.text, node.textLength));
        switch (node.kind) {
        case Kind::Element: {
            const CMlXMLElement element = dom.CreateElement(names_[node.name]);
            if (element.IsNull() || item.parent.AppendChild(element).IsNull()) {
                return false;
            }
            copyAttributes(node, element);
            // Only the children just pushed are reversed. The entries below mark are later
            // siblings of this element and its ancestors, already in the right order.
            const size_t mark = stack.size();
            for (uint32_t c = node.firstChild; c != kNone; c = nodes_[c].next) {
                stack.push_back(Pending{c, element});
            }
            std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(mark), stack.end());
            break;
        }
        case Kind::Text:
            if (item.parent.AppendChild(dom.CreateTextNode(text)).IsNull()) {
                return false;
            }
            break;
        case Kind::Comment:
            if (item.parent.AppendChild(dom.CreateComment(text)).IsNull()) {
                return false;
            }
            break;
        }
    }
    return true;
}

// out is emptied before anything else, so it is empty after a failure, and prefix must not point
// into it. The prefix is put in front unchanged, after the character references of the tree's text
// have been dealt with.
bool csvg_document::WriteThroughWrapper(bool prettyPrint, std::string_view prefix, std::string& out) const {
    out.clear();
    CMlXMLDocument dom;
    if (!CopyTo(dom)) {
        return false;
    }
    std::string text = csvg_writer::FixCharacterReferences(dom.GetXML(prettyPrint));
    if (text.empty()) {
        return false;
    }
    // The pretty printer starts with a line break.
    text.erase(0, std::min(text.find_first_not_of("\r\n"), text.size()));
    out.reserve(prefix.size() + text.size());
    out.append(prefix);
    out.append(text);
    return true;
}

// The direct way needs every name and text the document ever took in to be printable ASCII,
// including those of detached nodes and of values since replaced. It always returns true; the
// wrapper's way can fail. prefix must not point into out, which is cleared before it is read.
bool csvg_document::Write(bool prettyPrint, std::string_view prefix, std::string& out) const {
    if (!plain_ || g_svgTreeThroughWrapper) {
        return WriteThroughWrapper(prettyPrint, prefix, out);
    }
    // Serialises twice, first only to count. The second pass then appends into a buffer already
    // large enough, without growing and copying a long text along the way.
    SvgTreeCounter counter;
    Serialise(prettyPrint, counter);
    out.clear();
    out.reserve(prefix.size() + counter.size);
    // The advice is given after reserve has fixed the buffer and before the text is written into
    // it.
    if (out.capacity() >= kSvgTreeLargeFrom) {
        AdviseLargePages(out.data(), out.capacity());
    }
    out.append(prefix);
    SvgTreeAppender appender{out};
    Serialise(prettyPrint, appender);
    // Passes the prefix length, the position at which the tree's own text begins in out.
    csvg_writer::FixCharacterReferencesInPlace(out, prefix.size());
    return true;
}
