// Alignment mark of a multi-line box. Node kind 14.
#pragma once

#include "model/element.h"

class celem_align : public ceqn_element {
public:
    static const celem_align instance;
};
