// Row box: one column of a matrix template, its cells top to bottom; placed by the matrix. Node kind 3.
#pragma once

#include "model/element.h"

class celem_rowbox : public ceqn_element {
public:
    static const celem_rowbox instance;
};
