// Division signs. Node kind 7; the subtype is the stretchy number.
#pragma once

#include "model/element.h"

// Stretchy number 32.
class cvariable_division : public ceqn_element {
public:
    static const cvariable_division instance;
};

// Stretchy number 35.
class cvariable_rdivision : public ceqn_element {
public:
    static const cvariable_rdivision instance;
};

// Stretchy number 55.
class cvariable_angle_division : public ceqn_element {
public:
    static const cvariable_angle_division instance;
};

// Stretchy number 56.
class cvariable_angle_division_variable : public ceqn_element {
public:
    static const cvariable_angle_division_variable instance;
};
