// Tab; takes no room of its own. Node kind 15.
#pragma once

#include "model/element.h"

class celem_tab : public ceqn_element {
public:
    static const celem_tab instance;
};
