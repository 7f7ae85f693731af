// Harpoons and stacked arrow and harpoon pairs. Node kind 7; the subtype is the stretchy number.
#pragma once

#include <cstdint>

#include "model/element.h"

// Stretchy number 45.
class cvariable_sright_lleft_arrows : public ceqn_element {
public:
    static const cvariable_sright_lleft_arrows instance;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};

// Stretchy number 46.
class cvariable_lright_sleft_arrows : public ceqn_element {
public:
    static const cvariable_lright_sleft_arrows instance;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};

// Stretchy number 47.
class cvariable_lright_lleft_arrows : public ceqn_element {
public:
    static const cvariable_lright_lleft_arrows instance;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};

// Stretchy number 48.
class cvariable_sright_lleft_harpoons : public ceqn_element {
public:
    static const cvariable_sright_lleft_harpoons instance;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};

// Stretchy number 49.
class cvariable_lright_sleft_harpoons : public ceqn_element {
public:
    static const cvariable_lright_sleft_harpoons instance;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};

// Stretchy number 50.
class cvariable_lright_lleft_harpoons : public ceqn_element {
public:
    static const cvariable_lright_lleft_harpoons instance;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};

// Stretchy number 51.
class cvariable_left_harpoon_up : public ceqn_element {
public:
    static const cvariable_left_harpoon_up instance;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};

// Stretchy number 52.
class cvariable_left_harpoon_down : public ceqn_element {
public:
    static const cvariable_left_harpoon_down instance;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};

// Stretchy number 53.
class cvariable_right_harpoon_up : public ceqn_element {
public:
    static const cvariable_right_harpoon_up instance;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};

// Stretchy number 54.
class cvariable_right_harpoon_down : public ceqn_element {
public:
    static const cvariable_right_harpoon_down instance;
    static ceq* Create();
    ceq* ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};
