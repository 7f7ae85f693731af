// Box: a row of nodes, the slot of a template or the whole equation. Node kind 1.
#pragma once

#include <cstdint>

#include "model/element.h"

class celem_box : public ceqn_element {
public:
    static const celem_box instance;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    // The background fill of a box, before the walk draws its children.
    static void DrawFrame(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node);
    static ceq* Create(uint32_t subtype, uint32_t sizeIndex);
    static ceq* ReadBox(ceqn_import_mgr* reader, uint32_t subtype, uint32_t sizeIndex);
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void SetSize(ceq* node, uint32_t sizeIndex) const override;
};
