// The handler interface. A node holds data only; what it does (its spacing class towards its neighbours, how the
// caret enters it, its layout, size change, QXF reading and writing and drawing) is done by a stateless handler:
// one static object per element kind (src/elements/), per template number (src/templates/) and per stretchy
// number (src/stretchy/). Every operation takes the node it works on.
#pragma once

#include <cstdint>

class Canvas;
class ceq;
class ceqn;
class ceqn_draw;
class ceqn_editor;
class ceqn_export_mgr;
class ceqn_import_mgr;
class mystring;
template <class T>
class myclassarray;

class ceqn_element {
public:
    // Spacing class of the element as seen from its left and its right neighbour (0 ordinary).
    virtual uint32_t LeftSpacingClass() const { return 0; }
    virtual uint32_t RightSpacingClass() const { return 0; }
    // The box the caret enters first; none by default.
    virtual ceq* FirstSubBox(ceq* node) const { return nullptr; }
    // Sets the node's box, ink and baseline; nothing by default.
    virtual void Layout(ceqn* equation, ceq* node) const {}
    // Passes a new size index on to the node's parts; nothing by default.
    virtual void SetSize(ceq* node, uint32_t sizeIndex) const {}
    // The size index a read of the node's QXF text at `sizeIndex` passes to `child`, one of the node's parts: the
    // index the child takes unless it holds one of its own. The same index by default.
    virtual uint32_t ChildSize(const ceq* node, const ceq* child, uint32_t sizeIndex) const { return sizeIndex; }
    // A template built from QXF text; none by default.
    virtual ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const {
        return nullptr;
    }
    // An element built from QXF text; none by default.
    virtual ceq* ReadElement(ceqn_import_mgr* reader, uint32_t sizeIndex) const { return nullptr; }
    // Appends the node's QXF text and returns the node's next sibling, where the writer goes on. The default
    // writes nothing and moves on, so a writer walk never stalls (null for a null node).
    virtual ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const;
    // Draws the node into its placed box; nothing by default.
    virtual void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const {}

protected:
    constexpr ceqn_element() = default;
    ~ceqn_element() = default;
    ceqn_element(const ceqn_element&) = delete;
    ceqn_element& operator=(const ceqn_element&) = delete;
};

// ---- The three handler tables ----

inline constexpr uint32_t kElementHandlerCount = 19;
inline constexpr uint32_t kTemplateHandlerCount = 64;
inline constexpr uint32_t kVariableHandlerCount = 71;

// Entry i of each table, in table order. The index must be in range (asserted; out of range gives null).
const ceqn_element* GetElementTableEntry(uint32_t index);
const ceqn_element* GetTemplateTableEntry(uint32_t number);
const ceqn_element* GetVariableTableEntry(uint32_t number);

// The element handler object that serves a node kind other than 4 and 7 (kind 21 is the line spacing);
// null for kinds 4 and 7 and for unknown kinds.
const ceqn_element* GetElementHandlerForKind(uint32_t kind);
