// Root templates: square roots and roots with an index. Node kind 4; the subtype is the template number.
#pragma once

#include <cstdint>

#include "model/element.h"
#include "templates/template_slots.h"

// Template 11.
class ctempl_sqrt : public ceqn_element {
public:
    // Takes no parameters, as do the creates of the other three classes: nothing about the new
    // node is chosen by the caller.
    static ceq* Create();
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder);
    QX_TEMPLATE_SLOTS
    static const ctempl_sqrt instance;
    // The handler is const and shared by all nodes of this template, so results go into the node
    // or the equation.
    void Layout(ceqn* equation, ceq* node) const override;
    // Both sides are replaced with the same class, so the template is treated alike on its left
    // and its right.
    uint32_t LeftSpacingClass() const override { return 8; }
    uint32_t RightSpacingClass() const override { return 8; }
};

// Template 12.
class ctempl_root_of : public ceqn_element {
public:
    static ceq* Create();
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder);
    QX_TEMPLATE_SLOTS
    static const ctempl_root_of instance;
    void Layout(ceqn* equation, ceq* node) const override;
    uint32_t LeftSpacingClass() const override { return 8; }
    uint32_t RightSpacingClass() const override { return 8; }
};

// Template 61.
class ctempl_rsqrt : public ceqn_element {
public:
    static ceq* Create();
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder);
    QX_TEMPLATE_SLOTS
    static const ctempl_rsqrt instance;
    void Layout(ceqn* equation, ceq* node) const override;
    // The same pair of values as in templates 11 and 12; a change to one class alone would make
    // the root templates space differently from each other.
    uint32_t LeftSpacingClass() const override { return 8; }
    uint32_t RightSpacingClass() const override { return 8; }
};

// Template 62.
class ctempl_rroot_of : public ceqn_element {
public:
    static ceq* Create();
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder);
    QX_TEMPLATE_SLOTS
    static const ctempl_rroot_of instance;
    void Layout(ceqn* equation, ceq* node) const override;
    // Each class states its values itself, with no common base below ceqn_element, so a change has
    // to be made four times.
    uint32_t LeftSpacingClass() const override { return 8; }
    uint32_t RightSpacingClass() const override { return 8; }
};
