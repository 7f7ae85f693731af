// Accent: a mark hung on a character at one of five positions. Node kind 6.
#pragma once

#include "model/element.h"

class celem_accent : public ceqn_element {
public:
    static const celem_accent instance;
};
