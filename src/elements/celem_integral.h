// Integral: the integral signs of an integral box, with their decoration. Node kind 10.
#pragma once

#include <cstdint>

#include "model/element.h"

class celem_integral : public ceqn_element {
public:
    static const celem_integral instance;
    // A new integral of a decoration subtype (0 none, 1 contour, 2 and 3 arrows) with its count held to 1-3.
    static ceq* Create(uint32_t subtype, int64_t count);
    ceq* ReadElement(ceqn_import_mgr* reader, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    void Layout(ceqn* equation, ceq* node) const override;
};
