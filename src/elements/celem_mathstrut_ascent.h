// Ascent strut. Node kind 18.
#pragma once

#include "model/element.h"

class celem_mathstrut_ascent : public ceqn_element {
public:
    static const celem_mathstrut_ascent instance;
};
