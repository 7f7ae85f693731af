// Integral: the integral signs of an integral box, with their decoration. Node kind 10.
#pragma once

#include "model/element.h"

class celem_integral : public ceqn_element {
public:
    static const celem_integral instance;
};
