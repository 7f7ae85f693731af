// Strut. Node kind 11.
#pragma once

#include "model/element.h"

class celem_mathstrut : public ceqn_element {
public:
    static const celem_mathstrut instance;
};
