// Multi-line box: stacks boxes as the lines of a multi-line equation. Node kind 2.
#pragma once

#include "model/element.h"

class celem_multibox : public ceqn_element {
public:
    static const celem_multibox instance;
    // A new unlinked multi-line box whose record holds the alignment kind and the second number; null when
    // memory is short.
    static ceq* Create(uint32_t alignment, uint32_t second);
};
