// Matrix template: columns of cell boxes with line tables. Node kind 4; the subtype is the template number.
#pragma once

#include "model/element.h"

// Template 47.
class ctempl_matrix : public ceqn_element {
public:
    static const ctempl_matrix instance;
    uint32_t LeftSpacingClass() const override { return 8; }
    uint32_t RightSpacingClass() const override { return 8; }
};
