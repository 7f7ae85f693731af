// Over, under and centre arrow templates. Node kind 4; the subtype is the template number.
#pragma once

#include "model/element.h"

// Template 43.
class ctempl_underarrow : public ceqn_element {
public:
    static const ctempl_underarrow instance;
};

// Template 44.
class ctempl_overarrow : public ceqn_element {
public:
    static const ctempl_overarrow instance;
};

// Template 63.
class ctempl_centerarrow : public ceqn_element {
public:
    static const ctempl_centerarrow instance;
};
