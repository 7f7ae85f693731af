// Styles, script weights and the register of nudged nodes.
#pragma once

#include <cstdint>

#include "foundation/myclasshashtable.h"
#include "foundation/mystring.h"
#include "model/ceq.h"

// One entry of an equation's style table: a face and its style bits (bit 0 bold, bit 1 italic; further bits are
// kept and written with the style).
class ceqn_style {
public:
    mystring face;
    uint32_t bits = 0;

    ceqn_style() = default;
    ceqn_style(const char* faceName, uint32_t styleBits) : face(faceName), bits(styleBits) {}
    virtual ~ceqn_style() = default;
};

// The script shifts of one character code: entries 0-3 for a script left of the character, 4-7 for a script
// right of it, each group plain, bold, italic, bold italic; lengths at the full size.
class ceqn_script_weight {
public:
    float weights[8] = {};

    ceqn_script_weight() = default;
    ceqn_script_weight(float leftPlain, float leftBold, float leftItalic, float leftBoldItalic, float rightPlain,
                       float rightBold, float rightItalic, float rightBoldItalic)
        : weights{leftPlain, leftBold, leftItalic, leftBoldItalic, rightPlain, rightBold, rightItalic,
                  rightBoldItalic} {}
    virtual ~ceqn_script_weight() = default;
};

// The nodes that carry a user nudge, in the order in which they were first nudged. Keyed by the node (its hash
// is its serial number); the register owns its entries, never the nodes.
class ceqn_nudge_list : public myclasshashtable<ceq_nudge> {
public:
    ceqn_nudge_list();
    ~ceqn_nudge_list() override;
    ceqn_nudge_list(const ceqn_nudge_list&) = delete;
    ceqn_nudge_list& operator=(const ceqn_nudge_list&) = delete;

    // Registers a node at the end of the order; a node already registered keeps its place.
    void Set(ceq* node);
    // Forgets a node; nothing for a node that is not registered.
    void Remove(ceq* node);
    bool Contains(ceq* node);
    // Forgets every entry without reading the node it names (that node may be gone), then registers `nodes` in
    // their order.
    void Rebuild(ceq* const* nodes, uint32_t count);

    // The order: from First() through Next() until null.
    ceq_nudge* First() const { return head_.next != &tail_ ? head_.next : nullptr; }
    ceq_nudge* Next(const ceq_nudge* entry) const {
        return entry != nullptr && entry->next != &tail_ ? entry->next : nullptr;
    }

private:
    ceq_nudge head_;
    ceq_nudge tail_;
};
