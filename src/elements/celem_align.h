// Alignment mark of a multi-line box. Node kind 14.
#pragma once

#include <cstdint>

#include "model/element.h"

class celem_align : public ceqn_element {
public:
    static const celem_align instance;
    static ceq* Create();
    ceq* ReadElement(ceqn_import_mgr* reader, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    void Layout(ceqn* equation, ceq* node) const override;
};
