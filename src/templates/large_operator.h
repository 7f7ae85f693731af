// Large-operator templates: an operator with limits. Node kind 4; the subtype is the template number.
#pragma once

#include <cstdint>

#include "model/element.h"
#include "templates/template_slots.h"

// Template 24.
class ctempl_op_sub_super : public ceqn_element {
public:
    // Takes no arguments, unlike Create of the integral boxes: a caller cannot pick a kind, a
    // count or a stretch setting here.
    static ceq* Create();
    // Gives back a bool and not a node; a caller that needs the node itself gets a pointer from
    // Create.
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder);
    QX_TEMPLATE_SLOTS
    static const ctempl_op_sub_super instance;
    void Layout(ceqn* equation, ceq* node) const override;
    uint32_t LeftSpacingClass() const override { return 1; }
};

// Template 25.
class ctempl_op_sub : public ceqn_element {
public:
    static ceq* Create();
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder);
    QX_TEMPLATE_SLOTS
    static const ctempl_op_sub instance;
    // Overrides a virtual of ceqn_element, so a call through a base pointer lands here. With
    // override, a signature that drifts from the base fails to compile instead of silently leaving
    // the base version in use.
    void Layout(ceqn* equation, ceq* node) const override;
    uint32_t LeftSpacingClass() const override { return 1; }
};

// Template 26.
class ctempl_op_super : public ceqn_element {
public:
    static ceq* Create();
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder);
    QX_TEMPLATE_SLOTS
    static const ctempl_op_super instance;
    void Layout(ceqn* equation, ceq* node) const override;
    uint32_t LeftSpacingClass() const override { return 1; }
};

// Template 27.
class ctempl_op_under_over : public ceqn_element {
public:
    static ceq* Create();
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder);
    QX_TEMPLATE_SLOTS
    static const ctempl_op_under_over instance;
    void Layout(ceqn* equation, ceq* node) const override;
    // Fixed for the class: it cannot depend on which limits are filled, because no node is passed.
    uint32_t LeftSpacingClass() const override { return 1; }
};

// Template 28.
class ctempl_op_under : public ceqn_element {
public:
    static ceq* Create();
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder);
    QX_TEMPLATE_SLOTS
    static const ctempl_op_under instance;
    void Layout(ceqn* equation, ceq* node) const override;
    uint32_t LeftSpacingClass() const override { return 1; }
};

// Template 29.
class ctempl_op_over : public ceqn_element {
public:
    static ceq* Create();
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder);
    QX_TEMPLATE_SLOTS
    static const ctempl_op_over instance;
    void Layout(ceqn* equation, ceq* node) const override;
    // The six operator classes agree on this value, so a new class for the spacing has to be set
    // in each of them.
    uint32_t LeftSpacingClass() const override { return 1; }
};
