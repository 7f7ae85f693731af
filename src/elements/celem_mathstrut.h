// Strut. Node kind 11.
#pragma once

#include <cstdint>

#include "model/element.h"

class ceq_infoholder;

class celem_mathstrut : public ceqn_element {
public:
    static const celem_mathstrut instance;
    static ceq* Create();
    // Inserts a strut at the caret (after an active selection was removed); the holder receives the undo record.
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder);
    ceq* ReadElement(ceqn_import_mgr* reader, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    void Layout(ceqn* equation, ceq* node) const override;
};
