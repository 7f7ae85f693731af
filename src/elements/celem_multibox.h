// Multi-line box: stacks boxes as the lines of a multi-line equation. Node kind 2.
#pragma once

#include <cstdint>

#include "model/element.h"

class celem_multibox : public ceqn_element {
public:
    static const celem_multibox instance;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    // A new unlinked multi-line box whose record holds the alignment kind and the second number; null when
    // memory is short.
    static ceq* Create(uint32_t alignment, uint32_t second);
    void SetSize(ceq* node, uint32_t sizeIndex) const override;
    ceq* ReadElement(ceqn_import_mgr* reader, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};
