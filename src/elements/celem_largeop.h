// Large operator: a summation sign or another operator symbol, possibly repeated. Node kind 8.
#pragma once

#include <cstdint>

#include "model/element.h"

class celem_largeop : public ceqn_element {
public:
    static const celem_largeop instance;
    // A new large operator of a symbol id with its count held to 1-3.
    static ceq* Create(uint32_t symbol, int64_t count);
    ceq* ReadElement(ceqn_import_mgr* reader, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    void Layout(ceqn* equation, ceq* node) const override;
};
