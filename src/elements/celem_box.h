// Box: a row of nodes, the slot of a template or the whole equation. Node kind 1.
#pragma once

#include "model/element.h"

class celem_box : public ceqn_element {
public:
    static const celem_box instance;
};
