// Line spacing: the node's value holds the spacing. Node kind 21.
#pragma once

#include "model/element.h"

class celem_linespace : public ceqn_element {
public:
    static const celem_linespace instance;
};
