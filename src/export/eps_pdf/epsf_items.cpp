/*
 * Builds the sorted container of draw items for one export. The epsf_export_scope constructor
 * publishes the equation in epsf_state(), forces a layout at the export zoom and starts
 * epsf_collect_items, which walks the node tree children first. AddOwnItems decides what a node
 * contributes, and PlaceItem either hangs the new item on a chain that compares equal or inserts
 * it as a new chain. The equation has to be published before the walk, because KeyOf asks it for
 * the face that epsf_compare_items later orders by. Restore undoes zoom, layout and publication,
 * from the destructor or from a constructor that throws.
 */
#include "export/eps_pdf/epsf_items.h"

#include <cstring>
#include <new>

#include "foundation/node_pool.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/info.h"

namespace {

// Countdown for NewItem: set to 3, the next two allocations succeed, the third fails, and the
// counter then rests at 0, which means off.
uint32_t g_failAt = 0;
uint64_t g_compares = 0;

// Takes a snapshot of the fields the ordering reads. The face is filled in only while an equation
// is published; otherwise it keeps the default of epsf_key.
epsf_key KeyOf(const ceq* n) {
    epsf_key k;
    k.kind = n->kind;
    k.nudgeX = n->nudge.x;
    k.nudgeY = n->nudge.y;
    k.subtype = n->subtype;
    k.sizeIndex = ceq::GetSizeIndex(n);
    // Only the low byte takes part: styles 0x0103 and 0x0003 both give 3, so such nodes can still
    // share a chain.
    k.style = n->style & 0xFFu;
    k.spacingClass = n->spacingClass;
    if (ceqn* eq = epsf_state().equation; eq != nullptr) {
        k.face = eq->GetNodeGlyphFaceText(n);
    }
    k.glyphSize = n->glyph.size;
    k.glyphStyle = n->glyph.style;
    k.color = n->color;
    k.background = n->background;
    return k;
}

epsf_t* NewItem(ceq* node, const myrect& rect) {
    // The zero test comes first so that a switched-off counter is not decremented and wrapped
    // round.
    if (g_failAt != 0 && --g_failAt == 0) {
        return nullptr;
    }
    auto* item = new (std::nothrow) epsf_t();
    if (item != nullptr) {
        item->node = node;
        item->rect = rect;
    }
    return item;
}

// Finds the chain the item belongs to and appends it there, or inserts it as a new chain with a head record of
// its own. While it is searched for, the item is compared through a head on the stack, so only a new chain
// allocates one. False when the container cannot take it (the item is then freed).
bool PlaceItem(epsf_items& tree, epsf_t* item) {
    // The stack head lets Find compare the item through a ready key. It must not be reachable from
    // the item once this function returns, since ~epsf_t deletes whatever head points to.
    epsf_head scratch;
    scratch.key = KeyOf(item->node);
    scratch.last = item;
    item->head = &scratch;
    epsf_t* found = nullptr;
    // The first pass searches and then inserts. The second runs only when Insert refused the item
    // without throwing, and by then the item already carries a heap head.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (tree.Find(item, &found) && found != nullptr && found->head != nullptr) {
            if (item->head != &scratch) {
                delete item->head;
            }
            // Only the first item of a chain keeps a head. With a chain A, B and a new C, B->next
            // becomes C and A's head then names C as last.
            item->head = nullptr;
            found->head->last->next = item;
            found->head->last = item;
            return true;
        }
        if (item->head == &scratch) {
            // The copy already holds the key and names this item as last, which is right for a
            // chain of one.
            auto* head = new (std::nothrow) epsf_head(scratch);
            if (head == nullptr) {
                break;
            }
            item->head = head;
        }
        bool inserted = false;
        try {
            inserted = tree.Insert(item);
        } catch (uint32_t) {
            inserted = false;
            attempt = 1;  // out of memory: no second try
        }
        if (inserted) {
            return true;
        }
        // Insert met an equal item on a path the search did not take (the order is not total): search again.
    }
    // The scratch head lives on the stack, so it is detached before the delete; a heap head is
    // left in place and goes with the item.
    if (item->head == &scratch) {
        item->head = nullptr;
    }
    delete item;
    return false;
}

bool AddItem(epsf_items& tree, ceq* node, const myrect& rect) {
    epsf_t* item = NewItem(node, rect);
    return item != nullptr && PlaceItem(tree, item);
}

// Returns the node's info as the requested type, or null when there is none or it is of another
// kind. The cast is valid only after the IsKindOf check.
template <typename Info>
const Info* InfoOf(const ceq* node) {
    const ceq_info* info = ceq::GetInfo(node);
    return info != nullptr && info->IsKindOf(Info::kClassName) ? static_cast<const Info*>(info) : nullptr;
}

// Moves a node's rectangle to absolute coordinates for the time of the walk and back afterwards, on every path.
class AbsoluteRect {
public:
    // The shift is the parent's absolute corner plus the node's nudge: parent left 100, nudge 5
    // and box left 20 give 125. It is stored so that the destructor takes off exactly what was
    // added.
    AbsoluteRect(ceq* node, const myrect& parent)
        : node_(node), dx_(parent.left + node->nudge.x), dy_(parent.top + node->nudge.y) {
        node_->box.Offset(dx_, dy_);
    }
    ~AbsoluteRect() { node_->box.Offset(-dx_, -dy_); }
    // A copy would run the destructor a second time and shift the box back twice.
    AbsoluteRect(const AbsoluteRect&) = delete;
    AbsoluteRect& operator=(const AbsoluteRect&) = delete;

private:
    ceq* node_;
    int32_t dx_;
    int32_t dy_;
};

// Adds what the node itself draws, after its children have been collected. It relies on node->box
// being absolute already, so it must run while the caller's AbsoluteRect is alive. True also means
// there was nothing to add; false means an item could not be made or placed.
bool AddOwnItems(epsf_items& tree, ceq* node) {
    const myrect& abs = node->box;
    const bool hasChildren = node->firstChild != nullptr;
    switch (node->kind) {
    case ceq::kBox:
        return AddItem(tree, node, abs);
    case ceq::kTemplate:
        if (!hasChildren) {
            return true;
        }
        if (node->subtype == ceq::kMatrixTemplate) {
            const cinfo_matrix* m = InfoOf<cinfo_matrix>(node);
            if (m == nullptr) {
                return true;
            }
            // The line nodes are placed relative to the matrix; their own nudge does not apply. Row lines first,
            // then column lines; empty slots are skipped.
            auto addLine = [&tree, &abs](ceq* line) {
                if (line == nullptr) {
                    return true;
                }
                myrect r = line->box;
                r.Offset(abs.left, abs.top);
                return AddItem(tree, line, r);
            };
            for (uint32_t i = 0; i < m->rows; ++i) {
                if (!addLine(m->GetHLineNode(i))) {
                    return false;
                }
            }
            for (uint32_t i = 0; i < m->columns; ++i) {
                if (!addLine(m->GetVLineNode(i))) {
                    return false;
                }
            }
            return true;
        }
        // Such a template is an item only for its background, which is read from the second child.
        // The first child exists here because childless templates have already returned.
        if (node->subtype == 57) {
            const ceq* frame = node->firstChild->next;
            if (frame != nullptr && frame->background != 0) {
                return AddItem(tree, node, abs);
            }
        }
        return true;
    case ceq::kChar:
        if (hasChildren) {
            return true;
        }
        // Accents are not reached by the child walk, so they are added here, ahead of the
        // character. Unlike matrix lines they do get their own nudge: character left 200, nudge 3
        // and accent left 10 give 213.
        if (const cinfo_char* ci = InfoOf<cinfo_char>(node); ci != nullptr) {
            for (ceq* a = ci->accentChain; a != nullptr; a = a->nextAccent) {
                myrect r = a->box;
                r.Offset(abs.left + a->nudge.x, abs.top + a->nudge.y);
                if (!AddItem(tree, a, r)) {
                    return false;
                }
            }
        }
        return AddItem(tree, node, abs);
    case ceq::kAccent:
    case ceq::kStretchy:
    case ceq::kLargeOp:
    case ceq::kWideSymbol:
    case ceq::kIntegral:
        // A node with children counts as done without an item of its own; the || skips AddItem.
        return hasChildren || AddItem(tree, node, abs);
    default:
        return true;
    }
}

template <typename T>
int16_t Order(T a, T b) {
    return a < b ? int16_t{-1} : (a > b ? int16_t{1} : int16_t{0});
}

int16_t CompareFaces(const char* a, const char* b) {
    if (a == b) {
        return 0;
    }
    const int c = std::strcmp(a, b);
    return c < 0 ? int16_t{-1} : (c > 0 ? int16_t{1} : int16_t{0});
}

// Tests both corners of a against b with the edges included, so a rectangle also lies inside an
// equal one.
bool Inside(const myrect& a, const myrect& b) {
    return a.left >= b.left && a.left <= b.right && a.top >= b.top && a.top <= b.bottom && a.right >= b.left &&
           a.right <= b.right && a.bottom >= b.top && a.bottom <= b.bottom;
}

}  // namespace

bool epsf_collect_items(epsf_items& tree, ceq* node, const myrect& parent) {
    if (node == nullptr) {
        return false;
    }
    const AbsoluteRect moved(node, parent);
    // Each child is placed against this node's box, which is absolute by now: a node at 120 with a
    // child at 5 puts the child at 125, before its nudge. A failure leaves at once, and the
    // AbsoluteRect of every open level moves its box back; items already placed stay in the
    // container.
    for (ceq* child = node->firstChild; child != nullptr; child = child->next) {
        if (!epsf_collect_items(tree, child, node->box)) {
            return false;
        }
    }
    return AddOwnItems(tree, node);
}

int16_t epsf_compare_items(const epsf_t* a, const epsf_t* b) {
    ++g_compares;
    if (a == nullptr || b == nullptr || a->node == nullptr || b->node == nullptr) {
        return -1;
    }
    epsf_key madeA;
    epsf_key madeB;
    // Uses the key stored in the head when there is one and builds a key on the stack otherwise.
    // Both arms are lvalues of one type, so a stored key is not copied.
    const epsf_key& n = a->head != nullptr ? a->head->key : (madeA = KeyOf(a->node));
    const epsf_key& m = b->head != nullptr ? b->head->key : (madeB = KeyOf(b->node));
    if (int16_t c = Order(n.kind, m.kind); c != 0) {
        return c;
    }
    if (int16_t c = Order(n.nudgeX, m.nudgeX); c != 0) {
        return c;
    }
    if (int16_t c = Order(n.nudgeY, m.nudgeY); c != 0) {
        return c;
    }
    if (int16_t c = Order(n.subtype, m.subtype); c != 0) {
        return c;
    }
    if (int16_t c = Order(n.sizeIndex, m.sizeIndex); c != 0) {
        return c;
    }
    if (int16_t c = Order(n.style, m.style); c != 0) {
        return c;
    }
    if (int16_t c = Order(n.spacingClass, m.spacingClass); c != 0) {
        return c;
    }
    if (int16_t c = CompareFaces(n.face, m.face); c != 0) {
        return c;
    }
    if (int16_t c = Order(n.glyphSize, m.glyphSize); c != 0) {
        return c;
    }
    if (int16_t c = Order(n.glyphStyle, m.glyphStyle); c != 0) {
        return c;
    }
    if (int16_t c = Order(n.color, m.color); c != 0) {
        return c;
    }
    // For these kinds the position matters as well. With a at (10,10,20,20) inside b at
    // (0,0,100,100) the result is 1, so the enclosing b comes first. The remaining kinds ignore
    // rectangle and background, so items at different places can share a chain.
    if (n.kind == ceq::kBox || n.kind == ceq::kTemplate || n.kind == ceq::kStretchy) {
        if (Inside(a->rect, b->rect)) {
            return 1;
        }
        if (Inside(b->rect, a->rect)) {
            return -1;
        }
        if (int16_t c = Order(a->rect.left, b->rect.left); c != 0) {
            return c;
        }
        if (int16_t c = Order(a->rect.top, b->rect.top); c != 0) {
            return c;
        }
        // The sign is turned round, so the larger background value comes first: 5 against 0 gives
        // -1.
        if (int16_t c = Order(n.background, m.background); c != 0) {
            return static_cast<int16_t>(-c);
        }
    }
    return 0;
}

void epsf_free_items(epsf_t* item) {
    while (item != nullptr) {
        // The link is read before the delete. ~epsf_t does not follow next, so the loop frees a
        // long chain without recursion.
        epsf_t* next = item->next;
        delete item;
        item = next;
    }
}

// Frees the head but not the chain behind the item. It is defined outside the class because
// epsf_head is still incomplete where the header declares epsf_t.
epsf_t::~epsf_t() { delete head; }

// ---- Item memory ----

void* epsf_t::operator new(std::size_t size) {
    // Picks the class's own nothrow overload, so both forms draw from the node pool. The plain
    // form has to throw, because its callers do not test for null.
    void* p = operator new(size, std::nothrow);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

// Being noexcept, a null result makes the new expression skip the constructor and yield null,
// which NewItem tests for.
void* epsf_t::operator new(std::size_t size, const std::nothrow_t&) noexcept { return NodeAllocate(size); }

void epsf_t::operator delete(void* p) noexcept { NodeFree(p); }

void* epsf_head::operator new(std::size_t size) {
    void* p = operator new(size, std::nothrow);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

void* epsf_head::operator new(std::size_t size, const std::nothrow_t&) noexcept { return NodeAllocate(size); }

void epsf_head::operator delete(void* p) noexcept { NodeFree(p); }

void epsf_fail_item_allocation_at(uint32_t n) { g_failAt = n; }
uint64_t epsf_compare_count() { return g_compares; }
void epsf_reset_compare_count() { g_compares = 0; }

// ---- Writer state ----

namespace {
// Receives the address of an array slot and deletes the object that slot points to.
void ReleaseFontName(epsf_fontname_t** item) {
    if (item != nullptr) {
        delete *item;
    }
}
void ReleaseString(mystring** item) {
    if (item != nullptr) {
        delete *item;
    }
}
}  // namespace

epsf_writer_state::epsf_writer_state() : unresolvedFonts(ReleaseFontName), documentFonts(ReleaseString) {}
epsf_writer_state::~epsf_writer_state() = default;

epsf_writer_state& epsf_state() {
    static epsf_writer_state state;
    return state;
}

void epsf_SetColorMode(uint32_t mode) { epsf_state().colorMode = mode; }
uint32_t epsf_GetColorMode() { return epsf_state().colorMode; }
void epsf_clear_unresolved_fonts() {
    if (epsf_state().unresolvedFonts.GetCount() != 0) {
        epsf_state().unresolvedFonts.RemoveAll();
    }
}
void epsf_clear_document_fonts() {
    if (epsf_state().documentFonts.GetCount() != 0) {
        epsf_state().documentFonts.RemoveAll();
    }
}

// ---- Front end ----

epsf_export_scope::epsf_export_scope(ceqn* equation) : items_(epsf_compare_items, epsf_free_items) {
    epsf_writer_state& state = epsf_state();
    // Returning here leaves equation_ null, so the destructor of a refused scope does nothing and
    // cannot disturb the running export.
    if (equation == nullptr || equation->root == nullptr || state.equation != nullptr) {
        return;  // nothing to export, or an export is running already
    }
    epsf_clear_unresolved_fonts();
    epsf_clear_document_fonts();
    equation_ = equation;
    state.equation = equation;
    savedZoom_ = equation->zoom;
    // A constructor that throws gets no destructor call, so the zoom and the published equation
    // are put back by hand before rethrowing.
    try {
        equation->zoom = kExportZoom;
        equation->ForceLayoutBox(equation->root);
        const myrect rootRect = equation->root->box;
        ok_ = epsf_collect_items(items_, equation->root, rootRect);
    } catch (...) {
        Restore();
        throw;
    }
}

epsf_export_scope::~epsf_export_scope() { Restore(); }

void epsf_export_scope::Restore() noexcept {
    // Makes a second call harmless: equation_ is cleared at the end of the first.
    if (equation_ == nullptr) {
        return;
    }
    // The items point at nodes and face texts of this equation, so they go before it is laid out
    // again and before it stops being the current one.
    items_.Reset();
    equation_->zoom = savedZoom_;
    try {
        equation_->ForceLayoutBox(equation_->root);
    } catch (...) {
        // The layout at the user's zoom is redone by the next painting; the zoom itself is back.
    }
    epsf_state().equation = nullptr;
    equation_ = nullptr;
    ok_ = false;
}
