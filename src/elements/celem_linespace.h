// Line spacing: the node's value holds the spacing. Node kind 21.
#pragma once

#include <cstdint>

#include "model/element.h"

class celem_linespace : public ceqn_element {
public:
    static const celem_linespace instance;
    // A new line-spacing node of setting 0-3.
    static ceq* Create(uint32_t setting);
    ceq* ReadElement(ceqn_import_mgr* reader, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};
