// Under and over script templates, and the built relation. Node kind 4; the subtype is the template number.
#pragma once

#include <cstdint>

#include "model/element.h"
#include "templates/template_slots.h"

// Template 21.
class ctempl_under_over_script : public ceqn_element {
public:
    // Takes no kind, unlike ctempl_under::Create, so a caller has no variant to choose: the class
    // stands for one template number.
    static ceq* Create();
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder);
    // Used without a semicolon, so the macro's expansion has to complete its own declarations.
    QX_TEMPLATE_SLOTS
    static const ctempl_under_over_script instance;
    // The method and the shared `instance` are both const, so what is worked out for a node must
    // be stored through `equation` or `node`.
    void Layout(ceqn* equation, ceq* node) const override;
};

// Template 22.
class ctempl_under_script : public ceqn_element {
public:
    static ceq* Create();
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder);
    QX_TEMPLATE_SLOTS
    static const ctempl_under_script instance;
    void Layout(ceqn* equation, ceq* node) const override;
};

// Template 23.
class ctempl_over_script : public ceqn_element {
public:
    static ceq* Create();
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder);
    QX_TEMPLATE_SLOTS
    static const ctempl_over_script instance;
    void Layout(ceqn* equation, ceq* node) const override;
};

// Template 52.
class ctempl_buildrel : public ceqn_element {
public:
    static ceq* Create();
    // Static, so virtual dispatch through ceqn_element cannot reach it: a caller has to name this
    // class.
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder);
    QX_TEMPLATE_SLOTS
    static const ctempl_buildrel instance;
    void Layout(ceqn* equation, ceq* node) const override;
};
