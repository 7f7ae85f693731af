// Alignment mark of a multi-line box. Node kind 14.
#pragma once

#include <cstdint>

#include "model/element.h"

class ceq_infoholder;

class celem_align : public ceqn_element {
public:
    static const celem_align instance;
    static ceq* Create();
    // Inserts a mark at the caret (after an active selection was removed); false (nothing changed) when the mark
    // would stand beside another mark.
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder);
    ceq* ReadElement(ceqn_import_mgr* reader, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    void Layout(ceqn* equation, ceq* node) const override;
};
