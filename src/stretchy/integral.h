// Integral signs. Node kind 7; the subtype is the stretchy number.
#pragma once

#include <cstdint>

#include "model/element.h"

class ceq;
class ceqn;

// Stretchy number 1.
class cvariable_integral : public ceqn_element {
public:
    static const cvariable_integral instance;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    // A new unlinked node holding the glyph count (held to 1-3); null when memory is short.
    static ceq* Create(int64_t count);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    // Fits a sign of any of the four integral classes to the laid-out integrand.
    static void Stretch(ceqn* equation, ceq* node, ceq* integrand);
};

// Stretchy number 2.
class cvariable_ointegral : public ceqn_element {
public:
    static const cvariable_ointegral instance;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    // A new unlinked node holding the glyph count (held to 1-3); null when memory is short.
    static ceq* Create(int64_t count);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};

// Stretchy number 43.
class cvariable_oint_arrow_r : public ceqn_element {
public:
    static const cvariable_oint_arrow_r instance;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    // A new unlinked node holding the glyph count (held to 1-3); null when memory is short.
    static ceq* Create(int64_t count);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};

// Stretchy number 44.
class cvariable_oint_arrow_l : public ceqn_element {
public:
    static const cvariable_oint_arrow_l instance;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    // A new unlinked node holding the glyph count (held to 1-3); null when memory is short.
    static ceq* Create(int64_t count);
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};
