// Tab; takes no room of its own. Node kind 15.
#pragma once

#include <cstdint>

#include "model/element.h"

class celem_tab : public ceqn_element {
public:
    static const celem_tab instance;
    static ceq* Create();
    ceq* ReadElement(ceqn_import_mgr* reader, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};
