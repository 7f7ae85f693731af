// Stretchy arrows. Node kind 7; the subtype is the stretchy number.
#pragma once

#include "model/element.h"

// Stretchy number 26.
class cvariable_uparrow : public ceqn_element {
public:
    static const cvariable_uparrow instance;
};

// Stretchy number 27.
class cvariable_downarrow : public ceqn_element {
public:
    static const cvariable_downarrow instance;
};

// Stretchy number 28.
class cvariable_updownarrow : public ceqn_element {
public:
    static const cvariable_updownarrow instance;
};

// Stretchy number 29.
class cvariable_leftarrow : public ceqn_element {
public:
    static const cvariable_leftarrow instance;
};

// Stretchy number 30.
class cvariable_rightarrow : public ceqn_element {
public:
    static const cvariable_rightarrow instance;
};

// Stretchy number 31.
class cvariable_leftrightarrow : public ceqn_element {
public:
    static const cvariable_leftrightarrow instance;
};
