// Box, negate, wide, equation and slot templates. Node kind 4; the subtype is the template number.
#pragma once

#include <cstdint>

#include "model/element.h"
#include "templates/template_slots.h"

// Template 51.
class ctempl_equation : public ceqn_element {
public:
    // Takes an existing node list as its content, where the other Create methods here take a kind,
    // a style or nothing.
    static ceq* Create(ceq* list);
    QX_TEMPLATE_SLOTS
    static const ctempl_equation instance;
    // No spacing class is overridden beside this method, unlike in ctempl_box.
    void Layout(ceqn* equation, ceq* node) const override;
};

// Template 53.
class ctempl_wide : public ceqn_element {
public:
    QX_TEMPLATE_SLOTS
    static const ctempl_wide instance;
    // Layout is the only operation declared by name for this template; there is no Create or
    // Insert beside it.
    void Layout(ceqn* equation, ceq* node) const override;
};

// Template 56.
class ctempl_negate : public ceqn_element {
public:
    // The stroke is picked by strokeKind for each node, so one class serves the different ways of
    // striking out.
    static ceq* Create(uint32_t strokeKind);
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder, uint32_t strokeKind);
    QX_TEMPLATE_SLOTS
    static const ctempl_negate instance;
    void Layout(ceqn* equation, ceq* node) const override;
};

// Template 57.
class ctempl_box : public ceqn_element {
public:
    // The style is an argument of the node's creation, so boxes with different frames share one
    // handler and one template number.
    static ceq* Create(uint32_t frameStyle);
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder, uint32_t frameStyle);
    QX_TEMPLATE_SLOTS
    static const ctempl_box instance;
    void Layout(ceqn* equation, ceq* node) const override;
    // The box returns class 8 on both sides whatever its frame style, the same value the accent
    // templates use.
    uint32_t LeftSpacingClass() const override { return 8; }
    uint32_t RightSpacingClass() const override { return 8; }
};

// Template 58.
class ctempl_slot_full : public ceqn_element {
public:
    // Needs no argument: nodes of this template have no variant to choose at creation.
    static ceq* Create();
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder);
    QX_TEMPLATE_SLOTS
    static const ctempl_slot_full instance;
    void Layout(ceqn* equation, ceq* node) const override;
};

// Template 59.
class ctempl_slot_symbol : public ceqn_element {
public:
    static ceq* Create();
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder);
    QX_TEMPLATE_SLOTS
    static const ctempl_slot_symbol instance;
    void Layout(ceqn* equation, ceq* node) const override;
};
