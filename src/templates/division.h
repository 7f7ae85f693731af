// Division templates: long divisions and angle divisions. Node kind 4; the subtype is the template number.
#pragma once

#include <cstdint>

#include "model/element.h"
#include "templates/template_slots.h"

// Template 13.
class ctempl_division : public ceqn_element {
public:
    // The new node belongs to the caller until it is passed to tmpl::InsertSimple, which links it
    // or deletes it.
    static ceq* Create();
    // Passes a fresh Create() node to tmpl::InsertSimple with an empty size list, so the children
    // take the editor's current size, and child 0 receives the caret. On failure the node is
    // deleted and the result is false.
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder);
    QX_TEMPLATE_SLOTS
    static const ctempl_division instance;
    // Runs as a const method, and the class has a shared static instance, so what belongs to one
    // division has to come from the node and equation passed in.
    void Layout(ceqn* equation, ceq* node) const override;
    // A constant, so the spacing does not depend on what the slots contain; the right side gives
    // the same value.
    uint32_t LeftSpacingClass() const override { return 8; }
    uint32_t RightSpacingClass() const override { return 8; }
};

// Template 14.
class ctempl_division_quotient : public ceqn_element {
public:
    static ceq* Create();
    // Takes the same route as ctempl_division::Insert. Child 0 must be a plain box, otherwise the
    // insertion is refused before the selection is touched.
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder);
    QX_TEMPLATE_SLOTS
    static const ctempl_division_quotient instance;
    void Layout(ceqn* equation, ceq* node) const override;
    uint32_t LeftSpacingClass() const override { return 8; }
    uint32_t RightSpacingClass() const override { return 8; }
};

// Template 54.
class ctempl_rdivision : public ceqn_element {
public:
    QX_TEMPLATE_SLOTS
    static const ctempl_rdivision instance;
    void Layout(ceqn* equation, ceq* node) const override;
    uint32_t LeftSpacingClass() const override { return 8; }
    uint32_t RightSpacingClass() const override { return 8; }
};

// Template 55.
class ctempl_rdivision_quotient : public ceqn_element {
public:
    QX_TEMPLATE_SLOTS
    static const ctempl_rdivision_quotient instance;
    void Layout(ceqn* equation, ceq* node) const override;
    uint32_t LeftSpacingClass() const override { return 8; }
    uint32_t RightSpacingClass() const override { return 8; }
};

// Template 60.
class ctempl_angle_division : public ceqn_element {
public:
    QX_TEMPLATE_SLOTS
    static const ctempl_angle_division instance;
    void Layout(ceqn* equation, ceq* node) const override;
    uint32_t LeftSpacingClass() const override { return 8; }
    uint32_t RightSpacingClass() const override { return 8; }
};
