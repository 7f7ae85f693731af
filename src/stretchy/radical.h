// Radical signs. Node kind 7; the subtype is the stretchy number.
#pragma once

#include <cstdint>

#include "model/element.h"

class ceq;
class ceqn;

// Stretchy number 0.
class cvariable_sqrt : public ceqn_element {
public:
    static const cvariable_sqrt instance;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    // Sizes the sign around the laid-out radicand and moves the radicand beside the hook.
    static void Stretch(ceqn* equation, ceq* node, ceq* radicand);
};

// Stretchy number 62.
class cvariable_rsqrt : public ceqn_element {
public:
    static const cvariable_rsqrt instance;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    // Sizes the sign around the laid-out radicand and moves the radicand beside the hook.
    static void Stretch(ceqn* equation, ceq* node, ceq* radicand);
};
