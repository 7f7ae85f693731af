// Division signs. Node kind 7; the subtype is the stretchy number.
#pragma once

#include <cstdint>

#include "model/element.h"

// Stretchy number 32.
class cvariable_division : public ceqn_element {
public:
    static const cvariable_division instance;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};

// Stretchy number 35.
class cvariable_rdivision : public ceqn_element {
public:
    static const cvariable_rdivision instance;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};

// Stretchy number 55.
class cvariable_angle_division : public ceqn_element {
public:
    static const cvariable_angle_division instance;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};

// Stretchy number 56.
class cvariable_angle_division_variable : public ceqn_element {
public:
    static const cvariable_angle_division_variable instance;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};
