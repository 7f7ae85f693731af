// Fence templates: a fence pair, a left or right fence, or a middle bar around a slot. Node kind 4; the subtype is the template number.
#pragma once

#include <cstdint>

#include "model/element.h"
#include "templates/template_slots.h"

// Template 0.
class ctempl_left_right : public ceqn_element {
public:
    static ceq* Create(uint32_t left, uint32_t right);
    // Both fence arguments go only to Create; insertion itself treats the pair like any other
    // template, with children at the current size and the caret in child 0.
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder, uint32_t left, uint32_t right);
    QX_TEMPLATE_SLOTS
    static const ctempl_left_right instance;
    void Layout(ceqn* equation, ceq* node) const override;
    // The two sides differ: 5 on the left and 6 on the right. ctempl_left overrides only the left
    // value and ctempl_right only the right one, so the side without a fence keeps the inherited
    // class.
    uint32_t LeftSpacingClass() const override { return 5; }
    uint32_t RightSpacingClass() const override { return 6; }
};

// Template 1.
class ctempl_left : public ceqn_element {
public:
    static ceq* Create(uint32_t kind);
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder, uint32_t kind);
    QX_TEMPLATE_SLOTS
    static const ctempl_left instance;
    void Layout(ceqn* equation, ceq* node) const override;
    // Only the fenced side is overridden; the right side stays with the base class.
    uint32_t LeftSpacingClass() const override { return 5; }
};

// Template 2.
class ctempl_right : public ceqn_element {
public:
    static ceq* Create(uint32_t kind);
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder, uint32_t kind);
    QX_TEMPLATE_SLOTS
    static const ctempl_right instance;
    void Layout(ceqn* equation, ceq* node) const override;
    // Mirror of ctempl_left: 6 on the right, inherited on the left.
    uint32_t RightSpacingClass() const override { return 6; }
};

// Template 5.
class ctempl_mid : public ceqn_element {
public:
    static ceq* Create(uint32_t separator);
    // The separator is used by Create alone, and the caret goes to child 0.
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder, uint32_t separator);
    QX_TEMPLATE_SLOTS
    static const ctempl_mid instance;
    void Layout(ceqn* equation, ceq* node) const override;
    // Uses 8 on both sides instead of the 5 and 6 of the other fences.
    uint32_t LeftSpacingClass() const override { return 8; }
    uint32_t RightSpacingClass() const override { return 8; }
};
