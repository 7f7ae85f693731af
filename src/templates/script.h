// Script templates: sub- and superscripts on the right or the left. Node kind 4; the subtype is the template number.
#pragma once

#include <cstdint>

#include "model/element.h"
#include "templates/template_slots.h"

// Template 15.
class ctempl_subscript_superscript : public ceqn_element {
public:
    // Parameterless in all six classes: which script template is made depends only on the class
    // called.
    static ceq* Create();
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder);
    QX_TEMPLATE_SLOTS
    static const ctempl_subscript_superscript instance;
    void Layout(ceqn* equation, ceq* node) const override;
    // Templates 15 to 17 replace only the right class, the side their scripts are on. The left one
    // stays that of ceqn_element.
    uint32_t RightSpacingClass() const override { return 8; }
};

// Template 16.
class ctempl_subscript : public ceqn_element {
public:
    static ceq* Create();
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder);
    QX_TEMPLATE_SLOTS
    static const ctempl_subscript instance;
    // One const instance serves every node of this template, so nothing about a single node can be
    // kept in the handler.
    void Layout(ceqn* equation, ceq* node) const override;
    uint32_t RightSpacingClass() const override { return 8; }
};

// Template 17.
class ctempl_superscript : public ceqn_element {
public:
    static ceq* Create();
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder);
    QX_TEMPLATE_SLOTS
    static const ctempl_superscript instance;
    void Layout(ceqn* equation, ceq* node) const override;
    // Same value as in templates 15 and 16; change the three together to keep right-hand scripts
    // spaced alike.
    uint32_t RightSpacingClass() const override { return 8; }
};

// Template 18.
class ctempl_lsubscript_lsuperscript : public ceqn_element {
public:
    static ceq* Create();
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder);
    QX_TEMPLATE_SLOTS
    static const ctempl_lsubscript_lsuperscript instance;
    void Layout(ceqn* equation, ceq* node) const override;
    // From here on the sides are mirrored: templates 18 to 20 replace only the left class and
    // leave the right one to ceqn_element.
    uint32_t LeftSpacingClass() const override { return 8; }
};

// Template 19.
class ctempl_lsubscript : public ceqn_element {
public:
    static ceq* Create();
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder);
    QX_TEMPLATE_SLOTS
    static const ctempl_lsubscript instance;
    void Layout(ceqn* equation, ceq* node) const override;
    uint32_t LeftSpacingClass() const override { return 8; }
};

// Template 20.
class ctempl_lsuperscript : public ceqn_element {
public:
    static ceq* Create();
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder);
    QX_TEMPLATE_SLOTS
    static const ctempl_lsuperscript instance;
    void Layout(ceqn* equation, ceq* node) const override;
    // Overriding the right class here by mistake would compile just as well, so check the side
    // when copying from the right-hand classes.
    uint32_t LeftSpacingClass() const override { return 8; }
};
