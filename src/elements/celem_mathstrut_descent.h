// Descent strut. Node kind 19.
#pragma once

#include "model/element.h"

class celem_mathstrut_descent : public ceqn_element {
public:
    static const celem_mathstrut_descent instance;
};
