// Horizontal phantom: hidden content that only lends its width. Node kind 13.
#pragma once

#include "model/element.h"

class celem_hphantom : public ceqn_element {
public:
    static const celem_hphantom instance;
};
