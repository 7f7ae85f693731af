// Horizontal fence templates: a brace, bracket or parenthesis above or below a slot. Node kind 4; the subtype is the template number.
#pragma once

#include <cstdint>

#include "model/element.h"
#include "templates/template_slots.h"

// Template 3.
class ctempl_upper_horizontal : public ceqn_element {
public:
    static ceq* Create(uint32_t kind);
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder, uint32_t kind);
    QX_TEMPLATE_SLOTS
    static const ctempl_upper_horizontal instance;
    void Layout(ceqn* equation, ceq* node) const override;
    uint32_t LeftSpacingClass() const override { return 8; }
    uint32_t RightSpacingClass() const override { return 8; }
};

// Template 4.
class ctempl_lower_horizontal : public ceqn_element {
public:
    static ceq* Create(uint32_t kind);
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder, uint32_t kind);
    QX_TEMPLATE_SLOTS
    static const ctempl_lower_horizontal instance;
    void Layout(ceqn* equation, ceq* node) const override;
    uint32_t LeftSpacingClass() const override { return 8; }
    uint32_t RightSpacingClass() const override { return 8; }
};
