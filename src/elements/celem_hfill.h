// Fill: takes the free room of its line. Node kind 17.
#pragma once

#include "model/element.h"

class celem_hfill : public ceqn_element {
public:
    static const celem_hfill instance;
};
