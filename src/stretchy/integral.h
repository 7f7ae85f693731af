// Integral signs. Node kind 7; the subtype is the stretchy number.
#pragma once

#include "model/element.h"

// Stretchy number 1.
class cvariable_integral : public ceqn_element {
public:
    static const cvariable_integral instance;
};

// Stretchy number 2.
class cvariable_ointegral : public ceqn_element {
public:
    static const cvariable_ointegral instance;
};

// Stretchy number 43.
class cvariable_oint_arrow_r : public ceqn_element {
public:
    static const cvariable_oint_arrow_r instance;
};

// Stretchy number 44.
class cvariable_oint_arrow_l : public ceqn_element {
public:
    static const cvariable_oint_arrow_l instance;
};
