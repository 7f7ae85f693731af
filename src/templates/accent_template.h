// Accent templates: an accent beside a slot. Node kind 4; the subtype is the template number.
#pragma once

#include "model/element.h"

// Template 48.
class ctempl_left_accent : public ceqn_element {
public:
    static const ctempl_left_accent instance;
};

// Template 49.
class ctempl_upper_accent : public ceqn_element {
public:
    static const ctempl_upper_accent instance;
};

// Template 50.
class ctempl_right_accent : public ceqn_element {
public:
    static const ctempl_right_accent instance;
};
