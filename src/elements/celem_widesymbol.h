// Wide symbol. Node kind 9.
#pragma once

#include "model/element.h"

class celem_widesymbol : public ceqn_element {
public:
    static const celem_widesymbol instance;
};
