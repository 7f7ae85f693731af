// Harpoons and stacked arrow and harpoon pairs. Node kind 7; the subtype is the stretchy number.
#pragma once

#include "model/element.h"

// Stretchy number 45.
class cvariable_sright_lleft_arrows : public ceqn_element {
public:
    static const cvariable_sright_lleft_arrows instance;
};

// Stretchy number 46.
class cvariable_lright_sleft_arrows : public ceqn_element {
public:
    static const cvariable_lright_sleft_arrows instance;
};

// Stretchy number 47.
class cvariable_lright_lleft_arrows : public ceqn_element {
public:
    static const cvariable_lright_lleft_arrows instance;
};

// Stretchy number 48.
class cvariable_sright_lleft_harpoons : public ceqn_element {
public:
    static const cvariable_sright_lleft_harpoons instance;
};

// Stretchy number 49.
class cvariable_lright_sleft_harpoons : public ceqn_element {
public:
    static const cvariable_lright_sleft_harpoons instance;
};

// Stretchy number 50.
class cvariable_lright_lleft_harpoons : public ceqn_element {
public:
    static const cvariable_lright_lleft_harpoons instance;
};

// Stretchy number 51.
class cvariable_left_harpoon_up : public ceqn_element {
public:
    static const cvariable_left_harpoon_up instance;
};

// Stretchy number 52.
class cvariable_left_harpoon_down : public ceqn_element {
public:
    static const cvariable_left_harpoon_down instance;
};

// Stretchy number 53.
class cvariable_right_harpoon_up : public ceqn_element {
public:
    static const cvariable_right_harpoon_up instance;
};

// Stretchy number 54.
class cvariable_right_harpoon_down : public ceqn_element {
public:
    static const cvariable_right_harpoon_down instance;
};
