// The draw items both vector exports draw from: the equation laid out at the export zoom becomes absolute
// rectangles of the nodes to draw, ordered so that everything of one node kind is drawn together and boxes come
// before what lies inside them. Items that agree on every drawing attribute form one chain, so that one font and
// one colour selection serve the whole chain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "foundation/myarray.h"
#include "foundation/myrbtree.h"
#include "foundation/myrect.h"
#include "foundation/mystring.h"

class ceq;
class ceqn;

// What orders and chains an item, taken from its node when the item is collected so that the many comparisons of
// the collection read one compact record instead of the tree.
struct epsf_key {
    uint32_t kind = 0;
    int32_t nudgeX = 0;
    int32_t nudgeY = 0;
    uint32_t subtype = 0;
    uint32_t sizeIndex = 0;
    uint32_t style = 0;  // low byte of the node's style
    uint32_t spacingClass = 0;
    // The node's face as the current export equation names it; points into that equation or its node and stays
    // valid while the export runs. Empty when no equation is current.
    const char* face = "";
    float glyphSize = 0;
    uint32_t glyphStyle = 0;
    uint32_t color = 0;
    uint32_t background = 0;
};

struct epsf_head;

// One draw item. The container holds the first item of each chain; the others hang off `next`.
struct epsf_t final {
    myrect rect;             // absolute rectangle in layout units at the export zoom
    ceq* node = nullptr;     // not owned
    epsf_t* next = nullptr;  // owned: the next item of the same chain
    // Owned, on the first item of a chain the collection made: the chain's ordering key and last item. Null on
    // the other items of a chain and on an item made by hand, which is compared on its node's current fields.
    epsf_head* head = nullptr;

    epsf_t() = default;
    ~epsf_t();
    epsf_t(const epsf_t&) = delete;
    epsf_t& operator=(const epsf_t&) = delete;

    // Items come from the node pools, as tree nodes do: one collection makes tens of thousands.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* p) noexcept;
};

// What a chain's first item keeps besides the item: the key every item of the chain shares and the chain's last
// item, so that appending is O(1).
struct epsf_head final {
    epsf_key key;
    epsf_t* last = nullptr;

    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* p) noexcept;
};

using epsf_items = myrbtree<epsf_t>;

// Adds the items of the node's subtree to the container. The node's rectangle is made absolute against
// `parent` for the walk and restored before returning, on failure too. False for a null node or when an item
// cannot be allocated.
bool epsf_collect_items(epsf_items& tree, ceq* node, const myrect& parent);
// -1 when a orders before b, 1 after, 0 when both belong to one chain. Key 8 (the face) is asked of the current
// export equation.
int16_t epsf_compare_items(const epsf_t* a, const epsf_t* b);
// Destroys the item and every item chained behind it.
void epsf_free_items(epsf_t* item);

// For tests: the nth item allocation from now (1 = the next one) fails; 0 switches the failure off.
void epsf_fail_item_allocation_at(uint32_t n);
// For tests: how many times epsf_compare_items ran since the last reset.
uint64_t epsf_compare_count();
void epsf_reset_compare_count();

class epsf_face_recorder;

// One font the PostScript name resolver had no answer for: the family, the composed PostScript name and the
// style (1 bold, 2 italic, 3 both, 0 regular).
struct epsf_fontname_t {
    mystring family;
    mystring postScriptName;
    uint32_t style = 0;
};

// The state the vector exports share while one export runs. Exports are not re-entrant: one export at a time,
// on the user-interface thread.
class epsf_writer_state {
public:
    static constexpr uint32_t kProcedureTexts = 18;

    epsf_writer_state();
    ~epsf_writer_state();
    epsf_writer_state(const epsf_writer_state&) = delete;
    epsf_writer_state& operator=(const epsf_writer_state&) = delete;

    ceqn* equation = nullptr;              // the equation being exported; null between exports
    bool needed[kProcedureTexts] = {};     // which prolog texts the body uses (entry 7 is never set: see the prolog)
    uint32_t colorMode = 0;
    myarray<epsf_fontname_t*> unresolvedFonts;  // owning
    myarray<mystring*> documentFonts;           // owning, each PostScript name once, in first-use order
    epsf_face_recorder* faces = nullptr;        // what the body shows in each face, when the text carries them
};

epsf_writer_state& epsf_state();

void epsf_SetColorMode(uint32_t mode);
uint32_t epsf_GetColorMode();
void epsf_clear_unresolved_fonts();
void epsf_clear_document_fonts();

// The front end both writers wrap around their walk: clears the font lists, publishes the equation, lays it out at
// zoom 3200 and collects its items. The destructor destroys the items, restores the zoom and the layout and clears
// the current equation, whatever happened in between. A second export while one runs is refused (Ok() false,
// nothing changed).
class epsf_export_scope {
public:
    static constexpr uint32_t kExportZoom = 3200;

    explicit epsf_export_scope(ceqn* equation);
    ~epsf_export_scope();
    epsf_export_scope(const epsf_export_scope&) = delete;
    epsf_export_scope& operator=(const epsf_export_scope&) = delete;

    // True when the items were collected.
    bool Ok() const { return ok_; }
    epsf_items& Items() { return items_; }
    ceqn* Equation() const { return equation_; }

private:
    void Restore() noexcept;

    ceqn* equation_ = nullptr;  // set only while this scope owns the export
    uint32_t savedZoom_ = 0;
    bool ok_ = false;
    epsf_items items_;
};
