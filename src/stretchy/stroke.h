// Diagonal strokes and the cross-out. Node kind 7; the subtype is the stretchy number.
#pragma once

#include "model/element.h"

// Stretchy number 21.
class cvariable_slash : public ceqn_element {
public:
    static const cvariable_slash instance;
};

// Stretchy number 36.
class cvariable_backslash : public ceqn_element {
public:
    static const cvariable_backslash instance;
};

// Stretchy number 37.
class cvariable_cross : public ceqn_element {
public:
    static const cvariable_cross instance;
};
