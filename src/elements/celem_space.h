// Space of one of the forty space kinds. Node kind 16.
#pragma once

#include <cstdint>

#include "model/element.h"

class ceq_infoholder;

class celem_space : public ceqn_element {
public:
    static const celem_space instance;
    // A new space of kind 0-39.
    static ceq* Create(uint32_t kind);
    // Inserts a space of kind 0-39 at the caret (after an active selection was removed); the holder receives
    // the undo record. False (nothing changed) for another kind.
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder, uint32_t kind);
    ceq* ReadElement(ceqn_import_mgr* reader, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    void Layout(ceqn* equation, ceq* node) const override;
};
