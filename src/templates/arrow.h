// Arrow templates: a stretchy arrow with text above, below or both. Node kind 4; the subtype is the template number.
#pragma once

#include <cstdint>

#include "model/element.h"
#include "templates/template_slots.h"

// Template 40.
class ctempl_arrow_under_over_box : public ceqn_element {
public:
    // The arrow is selected by kind when the node is made. The three classes here differ in where
    // the text stands, not in which arrow is used.
    static ceq* Create(uint32_t kind);
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder, uint32_t kind);
    QX_TEMPLATE_SLOTS
    static const ctempl_arrow_under_over_box instance;
    // Works on the node passed in; the shared const handler cannot keep measurements from one call
    // to the next.
    void Layout(ceqn* equation, ceq* node) const override;
    // Arrows return class 4 on both sides, where the accent templates return 8. The value is fixed
    // and does not depend on kind.
    uint32_t LeftSpacingClass() const override { return 4; }
    uint32_t RightSpacingClass() const override { return 4; }
};

// Template 41.
class ctempl_arrow_under_box : public ceqn_element {
public:
    static ceq* Create(uint32_t kind);
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder, uint32_t kind);
    QX_TEMPLATE_SLOTS
    static const ctempl_arrow_under_box instance;
    void Layout(ceqn* equation, ceq* node) const override;
    // Kept equal to the other two arrow templates, so the spacing class does not depend on where
    // the text is placed.
    uint32_t LeftSpacingClass() const override { return 4; }
    uint32_t RightSpacingClass() const override { return 4; }
};

// Template 42.
class ctempl_arrow_over_box : public ceqn_element {
public:
    static ceq* Create(uint32_t kind);
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder, uint32_t kind);
    QX_TEMPLATE_SLOTS
    static const ctempl_arrow_over_box instance;
    void Layout(ceqn* equation, ceq* node) const override;
    uint32_t LeftSpacingClass() const override { return 4; }
    uint32_t RightSpacingClass() const override { return 4; }
};
