// Info records: the kind-specific data of a node (owned by the node and deleted with it) and the undo records
// of the editing engine's insertions. Records carry data only; destroying one never touches the nodes it
// points to. Code that needs a particular record asks IsKindOf with the class name before using its fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "foundation/myobj.h"
#include "model/row_hints.h"
#include "model/unit.h"

class ceq;
class caction_blockdelete;

class ceq_info : public myobj {
public:
    static constexpr const char* kClassName = "ceq_info";

    ~ceq_info() override = default;

    // Records come from the node pools (foundation/node_pool.h), whatever their class.
    static void* operator new(size_t size);
    static void* operator new(size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* block) noexcept;
    static void operator delete(void* block, const std::nothrow_t&) noexcept;
    bool IsKindOf(const char* name) const override;
    // Records never compare equal, whatever their fields hold.
    bool IsEqual(const myobj* other) const override { return false; }

protected:
    ceq_info() = default;
    ceq_info(const ceq_info&) = default;
    ceq_info& operator=(const ceq_info&) = default;
};

// ---- Node records ----

class cinfo_accent : public ceq_info {
public:
    static constexpr const char* kClassName = "cinfo_accent";
    uint32_t kind = 0;  // the accent kind
    bool IsKindOf(const char* name) const override;
};

class cinfo_align : public ceq_info {
public:
    static constexpr const char* kClassName = "cinfo_align";
    uint32_t mode = 0;
    uint32_t align = 0;
    int32_t value = 0;
    bool IsKindOf(const char* name) const override;
    void CopyFrom(const cinfo_align* other);
};

class cinfo_box : public ceq_info {
public:
    static constexpr const char* kClassName = "cinfo_box";
    ceq* restart = nullptr;  // the first changed child, where an incremental layout starts; null after a layout
    cunit spaceBefore;       // line spacing before and after a line of a multi-line box
    cunit spaceAfter;
    // The order of a long row's children at its last placement after a local edit (prefetch hints only).
    std::unique_ptr<row_walk_hints> hints;
    bool IsKindOf(const char* name) const override;
    // Copies both lengths; the restart child and the hints belong to the source's own tree and are not copied.
    void CopyFrom(const cinfo_box* other);
    // The box record a node's record is, or null.
    static cinfo_box* Of(ceq_info* info) {
        return info != nullptr && info->IsKindOf(kClassName) ? static_cast<cinfo_box*>(info) : nullptr;
    }
};

class cinfo_boxstyle : public ceq_info {
public:
    static constexpr const char* kClassName = "cinfo_boxstyle";
    uint32_t style = 0;  // the frame style
    cinfo_boxstyle() = default;
    explicit cinfo_boxstyle(uint32_t s) : style(s) {}
    bool IsKindOf(const char* name) const override;
    void CopyFrom(const cinfo_boxstyle* other);
};

class cinfo_char : public ceq_info {
public:
    static constexpr const char* kClassName = "cinfo_char";
    static constexpr uint32_t kAccentPositions = 5;
    int32_t function = 0;                         // recognised function-name index, -1 for none
    ceq* accents[kAccentPositions] = {};          // first accent attached at each position
    ceq* accentChain = nullptr;                   // first accent in attachment order
    bool IsKindOf(const char* name) const override;
};

class cinfo_largeop : public ceq_info {
public:
    static constexpr const char* kClassName = "cinfo_largeop";
    uint32_t symbol = 0;  // symbol id (450 the summation sign)
    uint32_t count = 0;   // number of glyph copies
    // The number of copies every user draws, measures or writes: the count held to 1..3.
    uint32_t GetCount() const { return count < 1 ? 1 : (count > 3 ? 3 : count); }
    bool IsKindOf(const char* name) const override;
    void CopyFrom(const cinfo_largeop* other);
};

class cinfo_matrix : public ceq_info {
public:
    static constexpr const char* kClassName = "cinfo_matrix";
    static constexpr uint32_t kLines = 32;

    struct line {
        uint32_t first = 0;   // first column (horizontal lines) or row (vertical lines) the line spans
        uint32_t last = 0;
        ceq* node = nullptr;  // the line's node, owned by the matrix template
    };

    uint32_t rows = 0;
    uint32_t columns = 0;
    uint32_t rowAlign = 0;
    uint32_t columnAlign = 0;
    uint8_t sameWidth = 0;
    uint8_t secondFlag = 0;
    line hlines[kLines];  // entry i: the line below row i
    line vlines[kLines];  // entry i: the line right of column i

    bool IsKindOf(const char* name) const override;

    // Entries 32 and above do not exist: setting them changes nothing, reading them gives (0, 0, null).
    void SetHLine(uint32_t i, uint32_t first, uint32_t last, ceq* node);
    void SetVLine(uint32_t i, uint32_t first, uint32_t last, ceq* node);
    void GetHLine(uint32_t i, uint32_t* first, uint32_t* last, ceq** node) const;
    void GetVLine(uint32_t i, uint32_t* first, uint32_t* last, ceq** node) const;
    ceq* GetHLineNode(uint32_t i) const { return i < kLines ? hlines[i].node : nullptr; }
    ceq* GetVLineNode(uint32_t i) const { return i < kLines ? vlines[i].node : nullptr; }
};

class cinfo_multibox : public ceq_info {
public:
    static constexpr const char* kClassName = "cinfo_multibox";
    static constexpr uint32_t kWords = 32;
    uint32_t first = 0;   // alignment kind
    uint32_t second = 0;
    uint32_t words[kWords] = {};
    cinfo_multibox() = default;
    cinfo_multibox(uint32_t a, uint32_t b) : first(a), second(b) {}
    bool IsKindOf(const char* name) const override;
    void CopyFrom(const cinfo_multibox* other);
};

class cinfo_phantom : public ceq_info {
public:
    static constexpr const char* kClassName = "cinfo_phantom";
    ceq* content = nullptr;  // the hidden content (a box), owned by the phantom node
    bool IsKindOf(const char* name) const override;
};

class cinfo_stretch : public ceq_info {
public:
    static constexpr const char* kClassName = "cinfo_stretch";
    static constexpr uint32_t kMaxVariant = 4;
    uint32_t oneGlyph = 0;  // nonzero: drawn as one sized glyph; only the low byte counts
    uint32_t variant = 0;   // 0-4, added to the glyph's code to pick a larger design
    bool IsKindOf(const char* name) const override;
    bool IsOneGlyph() const { return (oneGlyph & 0xFFu) != 0; }
    void CopyFrom(const cinfo_stretch* other);
};

// ---- Undo records of the editing engine; their destructors zero the fields and delete nothing ----

class cinfo_do_append_accent : public ceq_info {
public:
    static constexpr const char* kClassName = "cinfo_do_append_accent";
    ceq* character = nullptr;
    ceq* accent = nullptr;
    ~cinfo_do_append_accent() override;
    bool IsKindOf(const char* name) const override;
};

class cinfo_do_delete_accent : public ceq_info {
public:
    static constexpr const char* kClassName = "cinfo_do_delete_accent";
    ceq* character = nullptr;
    ceq* accents[5] = {};
    ceq* accentChain = nullptr;
    ~cinfo_do_delete_accent() override;
    bool IsKindOf(const char* name) const override;
};

class cinfo_do_insert_char : public ceq_info {
public:
    static constexpr const char* kClassName = "cinfo_do_insert_char";
    ceq* node = nullptr;
    caction_blockdelete* deletion = nullptr;  // the removal of the selection that came first, or null
    ~cinfo_do_insert_char() override;
    bool IsKindOf(const char* name) const override;
};

class cinfo_do_insert_phantom : public ceq_info {
public:
    static constexpr const char* kClassName = "cinfo_do_insert_phantom";
    ceq* node = nullptr;
    caction_blockdelete* deletion = nullptr;
    ~cinfo_do_insert_phantom() override;
    bool IsKindOf(const char* name) const override;
};

class cinfo_do_insert_symbol : public ceq_info {
public:
    static constexpr const char* kClassName = "cinfo_do_insert_symbol";
    ceq* node = nullptr;
    caction_blockdelete* deletion = nullptr;
    ~cinfo_do_insert_symbol() override;
    bool IsKindOf(const char* name) const override;
};

class cinfo_do_insert_template : public ceq_info {
public:
    static constexpr const char* kClassName = "cinfo_do_insert_template";
    ceq* node = nullptr;
    caction_blockdelete* deletion = nullptr;
    ~cinfo_do_insert_template() override;
    bool IsKindOf(const char* name) const override;
};
