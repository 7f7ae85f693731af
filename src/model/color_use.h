// Whether a colour of the equation's table is still in use, before the colour window deletes it.
#pragma once

#include <cstdint>

class ceq;

// True when the colour id is used by the node, the nodes after it on its level or any of their descendants: as a
// node's colour, a box's or stretchy symbol's background, a character's accent, a matrix line or a box template's
// frame background (the same uses the colour-table merge of a paste keeps).
bool IsColorIdUsed(uint32_t colorId, const ceq* node);
