// Accent templates: an accent beside a slot. Node kind 4; the subtype is the template number.
#pragma once

#include <cstdint>

#include "model/element.h"
#include "templates/template_slots.h"

// Template 48.
class ctempl_left_accent : public ceqn_element {
public:
    // The accent is chosen per node through accentKind, so this class stands for the position of
    // the accent and not for one particular sign.
    static ceq* Create(uint32_t accentKind);
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder, uint32_t accentKind);
    QX_TEMPLATE_SLOTS
    static const ctempl_left_accent instance;
    // The method is const and the object is shared by all nodes of this template, so results of
    // the layout belong in the node or the equation, not in the handler.
    void Layout(ceqn* equation, ceq* node) const override;
    // Both sides return the fixed class 8 without looking at a node, so the choice of accent does
    // not change the spacing class.
    uint32_t LeftSpacingClass() const override { return 8; }
    uint32_t RightSpacingClass() const override { return 8; }
};

// Template 49.
class ctempl_upper_accent : public ceqn_element {
public:
    static ceq* Create(uint32_t accentKind);
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder, uint32_t accentKind);
    QX_TEMPLATE_SLOTS
    static const ctempl_upper_accent instance;
    void Layout(ceqn* equation, ceq* node) const override;
    // The same value as for the left and right accents, so moving an accent to another side keeps
    // the spacing class.
    uint32_t LeftSpacingClass() const override { return 8; }
    uint32_t RightSpacingClass() const override { return 8; }
};

// Template 50.
class ctempl_right_accent : public ceqn_element {
public:
    static ceq* Create(uint32_t accentKind);
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder, uint32_t accentKind);
    QX_TEMPLATE_SLOTS
    static const ctempl_right_accent instance;
    void Layout(ceqn* equation, ceq* node) const override;
    uint32_t LeftSpacingClass() const override { return 8; }
    uint32_t RightSpacingClass() const override { return 8; }
};
