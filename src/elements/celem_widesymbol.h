// Wide symbol. Node kind 9.
#pragma once

#include <cstdint>

#include "model/element.h"

// Reading, writing, layout and drawing are overridden here, while SetSize stays with the base
// class; these overrides are const because the shared instance is.
class celem_widesymbol : public ceqn_element {
public:
    static const celem_widesymbol instance;
    static ceq* Create(uint32_t symbol);
    ceq* ReadElement(ceqn_import_mgr* reader, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    void Layout(ceqn* equation, ceq* node) const override;
};
