// Test utility: the characters of a laid-out equation and the room a row puts between two neighbours for their
// spacing classes.
#pragma once

#include <cstdint>

#include "model/ceq.h"

namespace testtools {

// The first character node (subtype 0) with the code, in document order.
inline const ceq* FindCharacter(const ceq* node, uint32_t code) {
    for (; node != nullptr; node = node->next) {
        if (node->kind == ceq::kChar && node->subtype == 0 && node->param == code) {
            return node;
        }
        if (const ceq* found = FindCharacter(node->firstChild, code); found != nullptr) {
            return found;
        }
    }
    return nullptr;
}

// The room the row puts between two neighbours beyond their glyphs' advance: what their classes' gap added.
inline int32_t ClassGap(const ceq* left, const ceq* right) {
    return right->box.left - left->box.left - (left->glyph.advance - left->glyph.bearing + right->glyph.bearing);
}

}  // namespace testtools
