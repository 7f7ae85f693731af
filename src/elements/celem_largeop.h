// Large operator: a summation sign or another operator symbol, possibly repeated. Node kind 8.
#pragma once

#include "model/element.h"

class celem_largeop : public ceqn_element {
public:
    static const celem_largeop instance;
};
