// Height strut. Node kind 20.
#pragma once

#include "model/element.h"

class celem_mathstrut_h : public ceqn_element {
public:
    static const celem_mathstrut_h instance;
};
