// Space of one of the forty space kinds. Node kind 16.
#pragma once

#include "model/element.h"

class celem_space : public ceqn_element {
public:
    static const celem_space instance;
};
