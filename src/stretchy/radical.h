// Radical signs. Node kind 7; the subtype is the stretchy number.
#pragma once

#include "model/element.h"

// Stretchy number 0.
class cvariable_sqrt : public ceqn_element {
public:
    static const cvariable_sqrt instance;
};

// Stretchy number 62.
class cvariable_rsqrt : public ceqn_element {
public:
    static const cvariable_rsqrt instance;
};
