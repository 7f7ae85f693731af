// Corner fences. Node kind 7; the subtype is the stretchy number.
#pragma once

#include <cstdint>

#include "model/element.h"

// Stretchy number 63; table entry 69 is this object too.
class cvariable_ulcorner : public ceqn_element {
public:
    static const cvariable_ulcorner instance;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};

// Stretchy number 64.
class cvariable_urcorner : public ceqn_element {
public:
    static const cvariable_urcorner instance;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};

// Stretchy number 65.
class cvariable_llcorner : public ceqn_element {
public:
    static const cvariable_llcorner instance;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};

// Stretchy number 66.
class cvariable_lrcorner : public ceqn_element {
public:
    static const cvariable_lrcorner instance;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};

// Stretchy number 67.
class cvariable_ullcorner : public ceqn_element {
public:
    static const cvariable_ullcorner instance;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};

// Stretchy number 68.
class cvariable_ulrcorner : public ceqn_element {
public:
    static const cvariable_ulrcorner instance;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};
