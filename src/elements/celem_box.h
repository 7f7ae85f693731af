// Box: a row of nodes, the slot of a template or the whole equation. Node kind 1.
#pragma once

#include "model/element.h"

class celem_box : public ceqn_element {
public:
    static const celem_box instance;
    static ceq* Create(uint32_t subtype, uint32_t sizeIndex);
    static ceq* ReadBox(ceqn_import_mgr* reader, uint32_t subtype, uint32_t sizeIndex);
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};
