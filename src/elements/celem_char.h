// Character: a one-byte character, a symbol or a double-byte character. Node kind 5.
#pragma once

#include "model/element.h"

class celem_char : public ceqn_element {
public:
    static const celem_char instance;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    // Reads the characters of one QXF element form (0 "\C", 2 "\S", 3 "\W", 4 "\u"; form 1 builds nothing).
    virtual ceq* ReadCharacters(ceqn_import_mgr* reader, uint32_t form, uint32_t sizeIndex) const { return nullptr; }

    // Symbol ids of the lower-case (31) and upper-case (25) Greek letters.
    static bool IsLowerGreekSymbol(uint32_t id);
    static bool IsUpperGreekSymbol(uint32_t id);
};
