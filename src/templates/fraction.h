// Fraction templates: vertical, diagonal and slashed fractions. Node kind 4; the subtype is the template number.
#pragma once

#include <cstdint>

#include "model/element.h"
#include "templates/template_slots.h"

// Template 6.
class ctempl_vertical_fraction : public ceqn_element {
public:
    static ceq* Create(uint32_t rule);
    // The receiving child depends on the "Western" setting. The denominator is child 0, so a
    // setting of 1 picks child 1 and starts the caret in the numerator, while any other value
    // starts it in the denominator. The rule argument only reaches Create.
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder, uint32_t rule);
    QX_TEMPLATE_SLOTS
    static const ctempl_vertical_fraction instance;
    void Layout(ceqn* equation, ceq* node) const override;
    uint32_t LeftSpacingClass() const override { return 8; }
    uint32_t RightSpacingClass() const override { return 8; }
};

// Template 7.
class ctempl_script_vertical_fraction : public ceqn_element {
public:
    static ceq* Create();
    // Inserts with keepTemplate set: the template node keeps the size, colour and flags Create
    // gave it, while its first three children take the script size derived from the current one.
    // The caret slot follows "Western" as in the full-size vertical form.
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder);
    QX_TEMPLATE_SLOTS
    static const ctempl_script_vertical_fraction instance;
    void Layout(ceqn* equation, ceq* node) const override;
    uint32_t LeftSpacingClass() const override { return 8; }
    uint32_t RightSpacingClass() const override { return 8; }
};

// Template 8.
class ctempl_diagonal_fraction : public ceqn_element {
public:
    static ceq* Create();
    // The caret goes to child 0 whatever "Western" says, unlike in the vertical forms, and the
    // children take the current size.
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder);
    QX_TEMPLATE_SLOTS
    static const ctempl_diagonal_fraction instance;
    void Layout(ceqn* equation, ceq* node) const override;
    uint32_t LeftSpacingClass() const override { return 8; }
    uint32_t RightSpacingClass() const override { return 8; }
};

// Template 9.
class ctempl_script_diagonal_fraction : public ceqn_element {
public:
    static ceq* Create();
    // Combines the script form's kept template node and three script-size children with the
    // diagonal form's fixed caret slot, child 0.
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder);
    QX_TEMPLATE_SLOTS
    static const ctempl_script_diagonal_fraction instance;
    void Layout(ceqn* equation, ceq* node) const override;
    uint32_t LeftSpacingClass() const override { return 8; }
    uint32_t RightSpacingClass() const override { return 8; }
};

// Template 10.
class ctempl_slash_fraction : public ceqn_element {
public:
    static ceq* Create();
    // Same insertion as ctempl_diagonal_fraction: current size throughout, caret in child 0.
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder);
    QX_TEMPLATE_SLOTS
    static const ctempl_slash_fraction instance;
    void Layout(ceqn* equation, ceq* node) const override;
    uint32_t LeftSpacingClass() const override { return 8; }
    uint32_t RightSpacingClass() const override { return 8; }
};
