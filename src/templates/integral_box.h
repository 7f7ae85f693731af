// Integral box templates: integral signs with a slot and limits. Node kind 4; the subtype is the template number.
#pragma once

#include <cstdint>

#include "model/element.h"
#include "templates/template_slots.h"

// Template 30.
class ctempl_int_box : public ceqn_element {
public:
    // Static, so a node can be made without an element object or an editor. All three numbers are
    // unsigned: a negative argument would wrap to a huge value.
    static ceq* Create(uint32_t stretchy, uint32_t kind, uint32_t count);
    // Takes Create's three numbers in the same order, after the editor and the holder. They share
    // one type, so the compiler does not notice two swapped arguments.
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder, uint32_t stretchy, uint32_t kind, uint32_t count);
    QX_TEMPLATE_SLOTS
    static const ctempl_int_box instance;
    // The shared instance is const, so this must stay const to be called on it. Results that
    // differ between nodes belong in the node passed in.
    void Layout(ceqn* equation, ceq* node) const override;
    // A constant without a node argument, so the class is the same whatever the kind, count or
    // slot contents.
    uint32_t LeftSpacingClass() const override { return 1; }
};

// Template 31.
class ctempl_int_sub_box : public ceqn_element {
public:
    static ceq* Create(uint32_t stretchy, uint32_t kind, uint32_t count);
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder, uint32_t stretchy, uint32_t kind, uint32_t count);
    QX_TEMPLATE_SLOTS
    static const ctempl_int_sub_box instance;
    void Layout(ceqn* equation, ceq* node) const override;
    uint32_t LeftSpacingClass() const override { return 1; }
};

// Template 32.
class ctempl_int_sub_super_box : public ceqn_element {
public:
    static ceq* Create(uint32_t stretchy, uint32_t kind, uint32_t count);
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder, uint32_t stretchy, uint32_t kind, uint32_t count);
    QX_TEMPLATE_SLOTS
    static const ctempl_int_sub_super_box instance;
    void Layout(ceqn* equation, ceq* node) const override;
    uint32_t LeftSpacingClass() const override { return 1; }
};

// Template 33.
class ctempl_int_under_box : public ceqn_element {
public:
    static ceq* Create(uint32_t stretchy, uint32_t kind, uint32_t count);
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder, uint32_t stretchy, uint32_t kind, uint32_t count);
    QX_TEMPLATE_SLOTS
    static const ctempl_int_under_box instance;
    void Layout(ceqn* equation, ceq* node) const override;
    uint32_t LeftSpacingClass() const override { return 1; }
};

// Template 34.
class ctempl_int_under_over_box : public ceqn_element {
public:
    static ceq* Create(uint32_t stretchy, uint32_t kind, uint32_t count);
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder, uint32_t stretchy, uint32_t kind, uint32_t count);
    QX_TEMPLATE_SLOTS
    static const ctempl_int_under_over_box instance;
    void Layout(ceqn* equation, ceq* node) const override;
    // The five classes of this header return the same value; changing it in one alone sets that
    // template apart from its siblings.
    uint32_t LeftSpacingClass() const override { return 1; }
};
