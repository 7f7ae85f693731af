/*
 * Gives the equation node its life cycle: memory from the node pools, construction, two depths of
 * reset, and a serial that serves as its hash key. Construction and Reset both draw that serial
 * from one program-wide counter. The face class below keeps its text pointer null whenever the
 * name is empty, and the nudge entry takes its hash and comparison from the node it refers to.
 */
#include "model/ceq.h"

#include <cstring>
#include <new>

#include "model/info.h"
#include "foundation/myvm.h"
#include "foundation/node_pool.h"

namespace {

// Program-wide serial counter; every Reset takes the next number.
uint32_t g_nextSerial = 0;

const char* const kSizeNames[ceq::kSizeCount] = {
    "Full size",   "Subscript size", "Sub-subscript size", "Symbol size",         "Sub-symbol size",
    "User 1 size", "User 2 size",    "User 3 size",        "Integral Symbol", "Integral Sub-Symbol",
    "Subsub-Subscript",
};

// Styles 0-10; 11-32 repeat these eleven roles.
const char* const kStyleRoleNames[11] = {
    "Math Default", "Function", "Variable", "L.C. Greek", "U.C. Greek", "Vector",
    "Number",       "Text",     "User 1",   "User 2",     "Operator",
};

// Styles 33 to 37, in index order.
const char* const kFixedFaceStyleNames[5] = {
    "Blackboard Bold", "Calligraphic", "Fraktur", "Sans Serif", "Monospace",
};

}  // namespace

// The fields Reset sets, each written once.
ceq::ceq(uint32_t k, uint32_t sub, uint32_t p)
    : next(nullptr),
      previous(nullptr),
      parent(nullptr),
      firstChild(nullptr),
      nextAccent(nullptr),
      kind(k),
      subtype(sub),
      flags(kFlagsNew),
      size(0),
      info(nullptr),
      style(0),
      serial(g_nextSerial++),
      param(p),
      spacingClass(0),
      color(0),
      background(0),
      value(0.0f),
      baseline(0),
      visited(0),
      paintStamp(0) {}

// Only the info record goes with the node, and the face name frees itself. Children, siblings and
// accents are not followed, so they must be freed or taken over separately.
ceq::~ceq() {
    delete info;
}

bool ceq::IsKindOf(const char* name) const {
    if (name != nullptr && std::strcmp(name, "ceq") == 0) {
        return true;
    }
    return myhash::IsKindOf(name);
}

bool ceq::IsEqual(const myobj* other) const {
    return other != nullptr && other->IsKindOf("ceq");
}

uint32_t ceq::Hash() const {
    return serial;
}

void* ceq::operator new(size_t size) {
    void* block = NodeAllocate(size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

// Being noexcept, this form may return null, and the new expression then skips the constructor;
// that is how Create comes to return null.
void* ceq::operator new(size_t size, const std::nothrow_t&) noexcept {
    return NodeAllocate(size);
}

void ceq::operator delete(void* block) noexcept {
    NodeFree(block);
}

// Called by the language when a constructor throws after the nothrow form of new; without it the
// block would not be given back.
void ceq::operator delete(void* block, const std::nothrow_t&) noexcept {
    NodeFree(block);
}

ceq* ceq::Create(uint32_t k, uint32_t sub, uint32_t p) {
    return new (std::nothrow) ceq(k, sub, p);
}

void ceq::Reset() {
    value = 0.0f;
    kind = 0;
    subtype = 0;
    style = 0;
    size = 0;
    spacingClass = 0;
    color = 0;
    param = 0;
    background = 0;
    // Whoever calls Reset must have deleted or taken over the record before this, since the
    // pointer is lost here.
    info = nullptr;
    baseline = 0;
    // This also drops every "own" flag, so the face, style bits and point size left in the node no
    // longer count.
    flags = kFlagsNew;
    visited = 0;
    paintStamp = 0;
    // Only this node's side of the links is cleared. Neighbours that still point here keep doing
    // so, so a linked node has to be unlinked first.
    next = nullptr;
    previous = nullptr;
    parent = nullptr;
    firstChild = nullptr;
    nextAccent = nullptr;
    serial = g_nextSerial++;
}

void ceq::ResetForSize(uint32_t sizeIndex) {
    value = 0.0f;
    size = sizeIndex;
    if ((flags & kFlagOwnSpacingClass) == 0) {
        spacingClass = 0;
    }
    // The bit 0x20 is set in styles 32 to 37, which covers all the fixed-face styles: 33 is kept,
    // 5 goes back to 0 and loses its face and style bits.
    const bool keepStyle = (style & kStyleKeepsOnResize) != 0;
    if (!keepStyle) {
        style = 0;
        own.face.Empty();
        own.styleBits = 0;
    }
    // Flags 0xA00A (own size, own spacing class, laid out, paint valid) become 0x5008: the spacing
    // class stays and a new layout is requested.
    flags = (flags & ~kMaskResetForSize) | kFlagsNew;
    if (keepStyle) {
        // The mask has just cleared this flag; without it the kept style would no longer count as
        // the node's own.
        flags |= kFlagOwnStyle;
    }
}

uint32_t ceq::PeekNextSerial() {
    return g_nextSerial;
}

const char* ceq::SizeName(uint32_t index) {
    return index < kSizeCount ? kSizeNames[index] : nullptr;
}

const char* ceq::StyleName(uint32_t index) {
    if (index < 33) {
        // Style 13 gives 13 % 11 = 2, "Variable".
        return kStyleRoleNames[index % 11];
    }
    if (index < kStyleCount) {
        return kFixedFaceStyleNames[index - 33];
    }
    return nullptr;
}

// ---- ceq_face ----

namespace {

// A new string for a face, or the program's out-of-memory error as every string throws it.
mystring* NewFaceText() {
    auto* text = new (std::nothrow) mystring();
    if (text == nullptr) {
        throw kQxErrOutOfMemory;
    }
    return text;
}

}  // namespace

ceq_face& ceq_face::operator=(const char* text) {
    if (text == nullptr || *text == '\0') {
        // An empty name frees the string instead of storing "", which keeps the rule that a null
        // pointer means no face.
        Empty();
        return *this;
    }
    if (text_ == nullptr) {
        text_ = NewFaceText();
    }
    *text_ = text;
    return *this;
}

void ceq_face::Assign(const mystring* text) {
    // Assigning a face its own Text() arrives here with the very string it holds, and null on a
    // node without a face has nothing to do.
    if (text == text_) {
        return;
    }
    if (text == nullptr || text->GetLength() == 0) {
        Empty();
        return;
    }
    if (text_ == nullptr) {
        text_ = NewFaceText();
    }
    *text_ = *text;
}

void ceq_face::Empty() {
    delete text_;
    // Cleared so that a second call, or the destructor, does not free the string again.
    text_ = nullptr;
}

bool ceq_face::operator==(const ceq_face& other) const {
    // Most nodes name no face: two of them hold no text at all.
    return text_ == other.text_ || Text() == other.Text();
}

const mystring& ceq_face::EmptyText() {
    // One string shared by all faces without a name, made on first use.
    static const mystring empty;
    return empty;
}

// ---- ceq_nudge ----

bool ceq_nudge::IsEqual(const myobj* other) const {
    if (other == nullptr) {
        return false;
    }
    // The question is turned round and put to the other object. Between two entries it turns round
    // twice and so ends at their nodes; an entry without a node equals nothing that refuses null.
    return other->IsEqual(node);
}

// An entry hashes like its node, so both lead to the same key; without a node it is 0.
uint32_t ceq_nudge::Hash() const {
    return node != nullptr ? node->serial : 0;
}

// A large tree is walked node after node: every byte a node gains costs each walk its share of memory traffic.
static_assert(sizeof(ceq) <= 280, "a node fits in 288 bytes of its pool");
