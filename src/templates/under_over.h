// Under and over templates: a bar below or above a slot. Node kind 4; the subtype is the template number.
#pragma once

#include <cstdint>

#include "model/element.h"
#include "templates/template_slots.h"

// Template 45.
class ctempl_under : public ceqn_element {
public:
    static ceq* Create(uint32_t kind);
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder, uint32_t kind);
    QX_TEMPLATE_SLOTS
    static const ctempl_under instance;
    void Layout(ceqn* equation, ceq* node) const override;
};

// Template 46.
class ctempl_over : public ceqn_element {
public:
    static ceq* Create(uint32_t kind);
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder, uint32_t kind);
    QX_TEMPLATE_SLOTS
    static const ctempl_over instance;
    void Layout(ceqn* equation, ceq* node) const override;
};
