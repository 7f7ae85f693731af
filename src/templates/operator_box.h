// Operator box templates: a large operator with a slot and limits. Node kind 4; the subtype is the template number.
#pragma once

#include <cstdint>

#include "model/element.h"
#include "templates/template_slots.h"

// Template 35.
class ctempl_op_box : public ceqn_element {
public:
    // Static, so no handler object is needed to make a node. All five classes here take the same
    // two parameters, which lets a caller treat them alike.
    static ceq* Create(uint32_t symbol, uint32_t count);
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder, uint32_t symbol, uint32_t count);
    // Written without a semicolon, so the macro must expand to complete member declarations.
    QX_TEMPLATE_SLOTS
    static const ctempl_op_box instance;
    // Runs on the shared const instance; what it works out for one node belongs in the node or the
    // equation, not in the handler.
    void Layout(ceqn* equation, ceq* node) const override;
    // Only the left class is replaced; the right one stays that of ceqn_element. The other four
    // classes do the same with the same value.
    uint32_t LeftSpacingClass() const override { return 1; }
};

// Template 36.
class ctempl_op_sub_box : public ceqn_element {
public:
    static ceq* Create(uint32_t symbol, uint32_t count);
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder, uint32_t symbol, uint32_t count);
    QX_TEMPLATE_SLOTS
    static const ctempl_op_sub_box instance;
    void Layout(ceqn* equation, ceq* node) const override;
    uint32_t LeftSpacingClass() const override { return 1; }
};

// Template 37.
class ctempl_op_sub_super_box : public ceqn_element {
public:
    static ceq* Create(uint32_t symbol, uint32_t count);
    // Takes the editor and the holder in addition to what Create needs; keep the last two
    // parameters in step with Create.
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder, uint32_t symbol, uint32_t count);
    QX_TEMPLATE_SLOTS
    static const ctempl_op_sub_super_box instance;
    void Layout(ceqn* equation, ceq* node) const override;
    uint32_t LeftSpacingClass() const override { return 1; }
};

// Template 38.
class ctempl_op_under_box : public ceqn_element {
public:
    static ceq* Create(uint32_t symbol, uint32_t count);
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder, uint32_t symbol, uint32_t count);
    QX_TEMPLATE_SLOTS
    static const ctempl_op_under_box instance;
    void Layout(ceqn* equation, ceq* node) const override;
    uint32_t LeftSpacingClass() const override { return 1; }
};

// Template 39.
class ctempl_op_under_over_box : public ceqn_element {
public:
    static ceq* Create(uint32_t symbol, uint32_t count);
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder, uint32_t symbol, uint32_t count);
    QX_TEMPLATE_SLOTS
    static const ctempl_op_under_over_box instance;
    void Layout(ceqn* equation, ceq* node) const override;
    // Keep equal to the four classes above if these templates are to be spaced alike on the left.
    uint32_t LeftSpacingClass() const override { return 1; }
};
