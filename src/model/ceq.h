// The equation node: every part of an equation, from the outermost box down to one character, accent or space,
// is a `ceq`. A node holds data only; what it looks like and how it is laid out, drawn and written is decided by
// the handler of its kind (model/element.h). Kind-specific data hangs on the node as an info record
// (model/info.h). The link and search operations of the tree are static members (model/tree.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "foundation/font/mychar.h"
#include "foundation/mypoint.h"
#include "foundation/myrect.h"
#include "foundation/myobj.h"

class ceq_info;
class ceqn;

// A face name a node was given. Few nodes have one, so the node holds a pointer to the name, null while it is
// empty, instead of a whole string. It reads and compares as the string it holds.
class ceq_face {
public:
    ceq_face() = default;
    ceq_face(const ceq_face& other) { Assign(other.text_); }
    ceq_face(ceq_face&& other) noexcept : text_(other.text_) { other.text_ = nullptr; }
    ceq_face& operator=(const ceq_face& other) {
        if (&other != this) {
            Assign(other.text_);
        }
        return *this;
    }
    ceq_face& operator=(ceq_face&& other) noexcept {
        if (&other != this) {
            Empty();
            text_ = other.text_;
            other.text_ = nullptr;
        }
        return *this;
    }
    ceq_face& operator=(const mystring& text) {
        Assign(&text);
        return *this;
    }
    ceq_face& operator=(const char* text);
    ~ceq_face() {
        if (text_ != nullptr) {
            Empty();
        }
    }

    // The name, or an empty string.
    const mystring& Text() const { return text_ != nullptr ? *text_ : EmptyText(); }
    operator const mystring&() const { return Text(); }  // NOLINT: reads as the string it holds
    const char* c_str() const { return Text().c_str(); }
    uint32_t GetLength() const { return text_ != nullptr ? text_->GetLength() : 0; }
    bool IsEmpty() const { return GetLength() == 0; }
    void Empty();

    // The names compare as strings do.
    bool operator==(const ceq_face& other) const;
    bool operator!=(const ceq_face& other) const { return !(*this == other); }

private:
    // Takes a copy of `text` (nothing for null or an empty string).
    void Assign(const mystring* text);
    static const mystring& EmptyText();

    mystring* text_ = nullptr;
};

class ceq : public myhash {
public:
    // Node kinds.
    static constexpr uint32_t kBox = 1;            // a row of nodes, a template slot or the whole equation
    static constexpr uint32_t kMultiBox = 2;       // multi-line box
    static constexpr uint32_t kRowBox = 3;         // one column of a matrix (its cells top to bottom)
    static constexpr uint32_t kTemplate = 4;       // subtype = template number 0-63
    static constexpr uint32_t kChar = 5;           // subtype 0-3 = character form
    static constexpr uint32_t kAccent = 6;         // subtype = accent position 0-4
    static constexpr uint32_t kStretchy = 7;       // subtype = stretchy number
    static constexpr uint32_t kLargeOp = 8;
    static constexpr uint32_t kWideSymbol = 9;
    static constexpr uint32_t kIntegral = 10;
    static constexpr uint32_t kStrut = 11;
    static constexpr uint32_t kVPhantom = 12;
    static constexpr uint32_t kHPhantom = 13;
    static constexpr uint32_t kAlignMark = 14;
    static constexpr uint32_t kTab = 15;
    static constexpr uint32_t kSpace = 16;         // subtype = space kind 0-39
    static constexpr uint32_t kFill = 17;
    static constexpr uint32_t kAscentStrut = 18;
    static constexpr uint32_t kDescentStrut = 19;
    static constexpr uint32_t kHeightStrut = 20;
    static constexpr uint32_t kLineSpace = 21;     // the value field holds the spacing

    static constexpr uint32_t kMatrixTemplate = 47;

    // Flag word.
    static constexpr uint32_t kFlagReaderMark = 0x1;          // TeX-dialect reader's mark; the model ignores it
    static constexpr uint32_t kFlagOwnSize = 0x2;
    static constexpr uint32_t kFlagOwnStyle = 0x4;
    static constexpr uint32_t kFlagOwnSpacingClass = 0x8;
    static constexpr uint32_t kFlagOwnFace = 0x10;
    static constexpr uint32_t kFlagOwnPointSize = 0x20;
    static constexpr uint32_t kFlagOwnStyleBits = 0x40;
    static constexpr uint32_t kFlagOwnColor = 0x800;
    static constexpr uint32_t kFlagLayoutRequested = 0x1000;
    static constexpr uint32_t kFlagLaidOut = 0x2000;
    static constexpr uint32_t kFlagRelayoutPending = 0x4000;
    static constexpr uint32_t kFlagPaintValid = 0x8000;
    // The marks an edit clears to have a node laid out and painted again.
    static constexpr uint32_t kLayoutMarks = kFlagLaidOut | kFlagPaintValid;
    static constexpr uint32_t kFlagExplicitOther = 0x10000;
    static constexpr uint32_t kFlagBoxAlignLow = 0x40000;
    static constexpr uint32_t kFlagBoxAlignHigh = 0x80000;
    static constexpr uint32_t kFlagRuleUnderLine = 0x100000;
    static constexpr uint32_t kFlagRuleUnderBlock = 0x200000;
    static constexpr uint32_t kFlagBackground = 0x400000;

    static constexpr uint32_t kFlagsNew = 0x5000;              // layout requested, relayout pending
    static constexpr uint32_t kMaskExplicitAttrib = 0x1007E;   // a node with any of these keeps its own attributes
    // Cleared by ResetForSize: the own size, style, face, point size and style bits and the layout marks. A
    // node's own spacing class stays: it is what the sign is (a relation pasted by a name the symbol table has
    // no row for, an opening bar), not a format, and a reset to the format of the context must not respace it.
    static constexpr uint32_t kMaskResetForSize = 0x1A07E & ~kFlagOwnSpacingClass;

    static constexpr uint32_t kStyleKeepsOnResize = 0x20;      // a style index with this bit survives ResetForSize

    static constexpr uint32_t kSizeCount = 11;
    static constexpr uint32_t kStyleCount = 38;

    // Fields. What every walk of the tree reads (links, kind, flags, size) comes first, so that it shares the
    // node's first cache line with the object's own word; what only layout, painting and the writers read
    // follows.
    ceq* next;
    ceq* previous;
    ceq* parent;
    ceq* firstChild;
    ceq* nextAccent;        // the accent chain of a character, in attachment order
    uint32_t kind;
    uint32_t subtype;
    uint32_t flags;
    uint32_t size;          // size index 0-10
    ceq_info* info;         // owned; null when the kind needs none
    uint32_t style;         // style index 0-37
    uint32_t serial;        // unique per node; the hash key
    uint32_t param;         // character code, symbol id, ...
    uint32_t spacingClass;  // applies when kFlagOwnSpacingClass is set
    uint32_t color;         // colour id, 0 none
    uint32_t background;    // background colour id, below 2 none
    float value;
    int32_t baseline;       // from the top of the box
    uint8_t visited;
    uint32_t paintStamp;    // the equation's paint epoch when the node was last painted (ceqn::IsPaintValid)
    myrect box;             // in the parent's coordinates
    myrect paintedBox;      // the box at the last painting
    myrect ink;             // visible marks, relative to the node's own top-left corner
    mypoint nudge;          // user offset in 1/32 point
    mypoint paintedNudge;   // the nudge at the last painting
    // The face, style bits and point size the node was given, by a file or by an editing command. Each counts
    // only under its flag (kFlagOwnFace, kFlagOwnStyleBits, kFlagOwnPointSize). Only the readers, the editing
    // commands and the writers set or read them: layout never changes them.
    struct own_font {
        ceq_face face;
        uint32_t styleBits = 0;  // 1 bold, 2 italic, 4, 8, 16 further bits
        float pointSize = 0.0f;
    };
    own_font own;
    mychar glyph;           // what the last layout measured the node with; never written to a file

    ceq(uint32_t kind, uint32_t subtype, uint32_t param);
    ~ceq() override;
    ceq(const ceq&) = delete;
    ceq& operator=(const ceq&) = delete;

    // Nodes come from the node pools (foundation/node_pool.h).
    static void* operator new(size_t size);
    static void* operator new(size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* block) noexcept;
    static void operator delete(void* block, const std::nothrow_t&) noexcept;

    bool IsKindOf(const char* name) const override;
    bool IsEqual(const myobj* other) const override;
    uint32_t Hash() const override;  // the serial number

    // A new unlinked node; null when memory is short.
    static ceq* Create(uint32_t kind, uint32_t subtype, uint32_t param);

    // Back to a fresh node with a new serial; the rectangles, points, own attributes and glyph keep their values
    // and a present info record is forgotten, not deleted.
    void Reset();
    // Back to the defaults of a size index before a size change is passed on to the node's parts; the node's
    // own spacing class stays.
    void ResetForSize(uint32_t sizeIndex);

    static ceq_info* GetInfo(const ceq* node) { return node ? node->info : nullptr; }

    // The serial the next Reset hands out.
    static uint32_t PeekNextSerial();

    // Names as the size and style lists show them; null outside the tables.
    static const char* SizeName(uint32_t index);
    static const char* StyleName(uint32_t index);

    // ---- Links (a null node does nothing) ----
    static void SetChildren(ceq* parent, ceq* list);
    static void AppendSiblings(ceq* node, ceq* list);
    static void InsertListAfter(ceq* node, ceq* list);
    static void InsertListBefore(ceq* node, ceq* list);
    static void Unlink(ceq* node);
    static uint32_t CountSiblings(const ceq* node);
    static ceq* FirstSibling(ceq* node);
    static ceq* LastSibling(ceq* node);
    // Detaches the children of a box and returns them as an unlinked list.
    static ceq* TakeChildren(ceq* box) {
        ceq* list = box->firstChild;
        box->firstChild = nullptr;
        return list;
    }
    // True when `a` comes before `b` among the same siblings, by the number of previous siblings (never by
    // coordinates: zero-width and negative elements make edges useless for ordering).
    static bool ComesBefore(const ceq* a, const ceq* b);

    // ---- Searches ----
    static ceq* GetEnclosingBox(ceq* node);
    static ceq* FindLastBox(ceq* node);
    static ceq* FindTemplate(ceq* node);
    static ceq* FindTemplateOfSubtypes(ceq* node, const uint32_t* numbers, uint32_t count);
    static ceq* FindTemplateOfSubtype(ceq* node, uint32_t number);
    static ceq* FindSiblingOfKinds(ceq* node, const uint32_t* kinds, uint32_t count);
    // The node's first child for n <= 0, else the child n next links after it; null when the children end first.
    static ceq* GetChildAt(ceq* node, int16_t n);

    // ---- Wrapping ----
    static ceq* CreateMultiBoxFor(ceq* box, uint32_t first, uint32_t second);
    static ceq* CreateMultiBox(ceq* box);
    static void MergeBoxInto(ceq* target, ceq* source);
    static ceq* Unwrap(ceq* node);

    // ---- Accents ----
    static void AttachAccentAt0(ceq* character, ceq* accent);
    static void AttachAccentAt1(ceq* character, ceq* accent);
    static void AttachAccentAt2(ceq* character, ceq* accent);
    static void AttachAccentAt3(ceq* character, ceq* accent);
    static void AttachAccentAt4(ceq* character, ceq* accent);
    static ceq* PopLastAccent(ceq* character);
    // Attaches at the position the accent's subtype names; an accent whose subtype names no position (read from
    // a file) goes on the end of the chain only, so that it is kept and freed with the character.
    static void AttachAccentBySubtype(ceq* character, ceq* accent);
    // The node is a character carrying at least one accent.
    static bool HasAccents(const ceq* node);
    static void DeleteAccentChain(ceq* firstAccent);

    // ---- Deletion ----
    static void DeleteTree(ceq* node);
    static void Delete(ceq* node);

    // A box or a multi-line box.
    static bool IsAnyBox(const ceq* node) { return node != nullptr && (node->kind == kBox || node->kind == kMultiBox); }

    // Characters, accents, stretchy symbols, large operators, wide symbols and integrals (kinds 5 to 10).
    static bool IsTextElement(const ceq* node) {
        return node != nullptr && node->kind >= kChar && node->kind <= kIntegral;
    }

    // ---- Layout support ----
    // The node's size index, with an integral's stored 3 and 4 read as 8 and 9.
    static uint32_t GetSizeIndex(const ceq* node);
    // Marks the node and its ancestors for relayout and repaint and records in each row where an incremental
    // layout must start again. With an equation, function recognition runs around the edited node first. False
    // when the walk stopped at a box without record (or the node is null).
    static bool MarkDirtyUp(ceq* node, ceqn* equation = nullptr);
    // box := (0, 0, greatest right, greatest bottom) of the children; ink := union of the children's extents.
    static void FitBoxToChildren(ceq* node);
    static void FitInkToChildren(ceq* node);
    // The union of children's extents gathered one child at a time, as FitInkToChildren takes it (an empty box
    // counts with its whole box, any other child with its ink placed in its box).
    struct InkUnion {
        myrect ink;
        bool first = true;
        // Adds the child's extent and returns it.
        myrect Add(const ceq* c);
    };
    // The node's box moved by every ancestor's position (no nudges), and its ink.
    static void GetRects(const ceq* node, myrect& box, myrect& ink);
    // Greatest (top + baseline) over the boxes of a size index in the list, searched recursively.
    static int32_t MaxBaselineOfSize(const ceq* first, uint32_t sizeIndex);
    // The spacing entry (7 or 8) that gives the thickness of a rule drawn for the node.
    static uint32_t LineThicknessSpacingIndex(const ceq* node);
    static uint32_t RuleThicknessIndex(const ceq* node);
    static bool IsScriptTemplate(const ceq* node);
    // Nodes a script template passes over when it looks for its base: struts, marks, tabs, spaces, fills and
    // other script templates.
    static bool PassedByScriptBaseSearch(const ceq* node);
    // The base line of over (44, 46) and under (43, 45) templates in a box when they reach furthest out.
    static bool GetOverTemplateBase(const ceq* box, int32_t* y);
    static bool GetUnderTemplateBase(const ceq* box, int32_t* y);

private:
    static void AttachAccentAt(ceq* character, ceq* accent, uint32_t position);
};

// The attribute overrides of one bracketed attribute block of QXF text. The mask uses the bit values of the
// matching node flags. A new record is all zero.
class ceq_attrib {
public:
    int32_t nudgeX = 0;
    int32_t nudgeY = 0;
    uint32_t sizeIndex = 0;
    uint32_t styleIndex = 0;
    uint32_t spacingClass = 0;
    uint32_t fontIndex = 0;    // into the font list of the file being read
    uint32_t styleBits = 0;    // 1 bold, 2 italic, 4, 8, 16 further bits
    float pointSize = 0.0f;
    uint32_t color = 0;
    uint32_t background = 0;
    uint32_t mask = 0;

    ceq_attrib() = default;
    virtual ~ceq_attrib() = default;
};

// One entry of the equation's register of nudged nodes (model/style.h). The nudge values live in the node.
class ceq_nudge : public myhash {
public:
    ceq_nudge* previous = nullptr;
    ceq_nudge* next = nullptr;
    ceq* node = nullptr;  // not owned

    ceq_nudge() = default;
    explicit ceq_nudge(ceq* n) : node(n) {}
    ceq_nudge(const ceq_nudge&) = delete;
    ceq_nudge& operator=(const ceq_nudge&) = delete;

    bool IsEqual(const myobj* other) const override;
    uint32_t Hash() const override;
};
