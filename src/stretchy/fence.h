// Fences assembled from glyph pieces or drawn as one sized glyph: parentheses, brackets, braces, floors, ceilings, white and open brackets, and the fallback fence. Node kind 7; the subtype is the stretchy number.
#pragma once

#include "model/element.h"

// Stretchy number 3.
class cvariable_lparen : public ceqn_element {
public:
    static const cvariable_lparen instance;
};

// Stretchy number 4.
class cvariable_rparen : public ceqn_element {
public:
    static const cvariable_rparen instance;
};

// Stretchy number 5.
class cvariable_lbracket : public ceqn_element {
public:
    static const cvariable_lbracket instance;
};

// Stretchy number 6.
class cvariable_rbracket : public ceqn_element {
public:
    static const cvariable_rbracket instance;
};

// Stretchy number 7.
class cvariable_lbrace : public ceqn_element {
public:
    static const cvariable_lbrace instance;
};

// Stretchy number 8.
class cvariable_rbrace : public ceqn_element {
public:
    static const cvariable_rbrace instance;
};

// Stretchy number 11.
class cvariable_lfloor : public ceqn_element {
public:
    static const cvariable_lfloor instance;
};

// Stretchy number 12.
class cvariable_rfloor : public ceqn_element {
public:
    static const cvariable_rfloor instance;
};

// Stretchy number 13.
class cvariable_lceil : public ceqn_element {
public:
    static const cvariable_lceil instance;
};

// Stretchy number 14.
class cvariable_rceil : public ceqn_element {
public:
    static const cvariable_rceil instance;
};

// Stretchy number 33.
class cvariable_lbbracket : public ceqn_element {
public:
    static const cvariable_lbbracket instance;
};

// Stretchy number 34.
class cvariable_rbbracket : public ceqn_element {
public:
    static const cvariable_rbbracket instance;
};

// Stretchy number 39.
class cvariable_lopenbracket : public ceqn_element {
public:
    static const cvariable_lopenbracket instance;
};

// Stretchy number 40.
class cvariable_ropenbracket : public ceqn_element {
public:
    static const cvariable_ropenbracket instance;
};

// Table entry 70: the fallback fence, whose nodes carry subtype -1.
class cvariable_unknown : public ceqn_element {
public:
    static const cvariable_unknown instance;
};
