// Vertical phantom: hidden content that only lends its height. Node kind 12.
#pragma once

#include "model/element.h"

class celem_vphantom : public ceqn_element {
public:
    static const celem_vphantom instance;
};
