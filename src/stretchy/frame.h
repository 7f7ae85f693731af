// The frame of a framed box. Node kind 7; the subtype is the stretchy number.
#pragma once

#include "model/element.h"

// Stretchy number 38.
class cvariable_box : public ceqn_element {
public:
    static const cvariable_box instance;
};
