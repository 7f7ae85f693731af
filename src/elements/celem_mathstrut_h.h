// Height strut. Node kind 20.
#pragma once

#include <cstdint>

#include "model/element.h"

class ceq_infoholder;

class celem_mathstrut_h : public ceqn_element {
public:
    static const celem_mathstrut_h instance;
    // param 3, 4 or 5: the mark's alignment (centre, left, right).
    static ceq* Create(uint32_t param);
    // Inserts a strut at the caret (after an active selection was removed); the holder receives the undo record.
    // A param outside 3..5 inserts nothing.
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder, uint32_t param);
    ceq* ReadElement(ceqn_import_mgr* reader, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    void Layout(ceqn* equation, ceq* node) const override;
};
