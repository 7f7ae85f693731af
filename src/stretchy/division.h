// Division signs. Node kind 7; the subtype is the stretchy number.
#pragma once

#include <cstdint>

#include "model/element.h"

class ceq;
class ceqn;

// Stretchy number 32.
class cvariable_division : public ceqn_element {
public:
    static const cvariable_division instance;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    // Sizes the sign around the dividend; `glyphWidth` is the ink width of the sign's glyph.
    static void Stretch(ceqn* equation, ceq* node, ceq* dividend, int32_t top, int32_t glyphWidth);
};

// Stretchy number 35.
class cvariable_rdivision : public ceqn_element {
public:
    static const cvariable_rdivision instance;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    // As the long-division sign, with the bar below; `bottom` is read for a multi-row dividend only.
    static void Stretch(ceqn* equation, ceq* node, ceq* dividend, int32_t top, int32_t bottom, int32_t glyphWidth);
};

// Stretchy number 55.
class cvariable_angle_division : public ceqn_element {
public:
    static const cvariable_angle_division instance;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};

// Stretchy number 56.
class cvariable_angle_division_variable : public ceqn_element {
public:
    static const cvariable_angle_division_variable instance;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};
