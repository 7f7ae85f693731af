// Stretchy arrows. Node kind 7; the subtype is the stretchy number.
#pragma once

#include <cstdint>

#include "model/element.h"

// Stretchy number 26.
class cvariable_uparrow : public ceqn_element {
public:
    static const cvariable_uparrow instance;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};

// Stretchy number 27.
class cvariable_downarrow : public ceqn_element {
public:
    static const cvariable_downarrow instance;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};

// Stretchy number 28.
class cvariable_updownarrow : public ceqn_element {
public:
    static const cvariable_updownarrow instance;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};

// Stretchy number 29.
class cvariable_leftarrow : public ceqn_element {
public:
    static const cvariable_leftarrow instance;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};

// Stretchy number 30.
class cvariable_rightarrow : public ceqn_element {
public:
    static const cvariable_rightarrow instance;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};

// Stretchy number 31.
class cvariable_leftrightarrow : public ceqn_element {
public:
    static const cvariable_leftrightarrow instance;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};
