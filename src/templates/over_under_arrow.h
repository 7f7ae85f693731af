// Over, under and centre arrow templates. Node kind 4; the subtype is the template number.
#pragma once

#include <cstdint>

#include "model/element.h"
#include "templates/template_slots.h"

// Template 43.
class ctempl_underarrow : public ceqn_element {
public:
    // The kind is chosen by the caller for each node, so one class serves several arrows.
    static ceq* Create(uint32_t kind);
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder, uint32_t kind);
    QX_TEMPLATE_SLOTS
    static const ctempl_underarrow instance;
    // Neither spacing class is replaced in this header, so both sides follow ceqn_element.
    void Layout(ceqn* equation, ceq* node) const override;
};

// Template 44.
class ctempl_overarrow : public ceqn_element {
public:
    static ceq* Create(uint32_t kind);
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder, uint32_t kind);
    QX_TEMPLATE_SLOTS
    static const ctempl_overarrow instance;
    void Layout(ceqn* equation, ceq* node) const override;
};

// Template 63.
class ctempl_centerarrow : public ceqn_element {
public:
    // No Create or Insert stands beside the slots here, unlike in the other two classes, so
    // callers cannot treat all three alike.
    QX_TEMPLATE_SLOTS
    static const ctempl_centerarrow instance;
    void Layout(ceqn* equation, ceq* node) const override;
};
