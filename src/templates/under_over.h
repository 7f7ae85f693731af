// Under and over templates: a bar below or above a slot. Node kind 4; the subtype is the template number.
#pragma once

#include "model/element.h"

// Template 45.
class ctempl_under : public ceqn_element {
public:
    static const ctempl_under instance;
};

// Template 46.
class ctempl_over : public ceqn_element {
public:
    static const ctempl_over instance;
};
