// Corner fences. Node kind 7; the subtype is the stretchy number.
#pragma once

#include "model/element.h"

// Stretchy number 63; table entry 69 is this object too.
class cvariable_ulcorner : public ceqn_element {
public:
    static const cvariable_ulcorner instance;
};

// Stretchy number 64.
class cvariable_urcorner : public ceqn_element {
public:
    static const cvariable_urcorner instance;
};

// Stretchy number 65.
class cvariable_llcorner : public ceqn_element {
public:
    static const cvariable_llcorner instance;
};

// Stretchy number 66.
class cvariable_lrcorner : public ceqn_element {
public:
    static const cvariable_lrcorner instance;
};

// Stretchy number 67.
class cvariable_ullcorner : public ceqn_element {
public:
    static const cvariable_ullcorner instance;
};

// Stretchy number 68.
class cvariable_ulrcorner : public ceqn_element {
public:
    static const cvariable_ulrcorner instance;
};
