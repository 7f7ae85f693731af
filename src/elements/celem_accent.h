// Accent: a mark hung on a character at one of five positions. Node kind 6.
#pragma once

#include <cstdint>

#include "model/element.h"

class ceq_infoholder;

class celem_accent : public ceqn_element {
public:
    static const celem_accent instance;
    // The positions of an accent.
    static constexpr uint32_t kLeft = 0, kRight = 1, kAbove = 2, kUnplaced = 3, kThrough = 4;
    // A new accent at a position (0 left, 1 right, 2 above, 3 unplaced, 4 over) of an accent kind; its param
    // is the kind's symbol id. Null when memory is short.
    static ceq* Create(uint32_t position, uint32_t kind);
    // The symbol id of an accent kind's glyph; 0 for the line accents and unknown kinds.
    static uint32_t SymbolOfKind(uint32_t kind);
    // Attaches a new accent of a kind to a character at position 0, 1, 2 or 4, at the character's size and the
    // current colour; the holder receives the undo record. False (nothing changed) while a selection is active, for
    // a node that is not a character and for another position.
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder, ceq* character, uint32_t position, uint32_t kind);
    ceq* ReadElement(ceqn_import_mgr* reader, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    void Layout(ceqn* equation, ceq* node) const override;
};
