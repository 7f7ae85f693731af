// Row box: one column of a matrix template, its cells top to bottom; placed by the matrix. Node kind 3.
#pragma once

#include <cstdint>

#include "model/element.h"

class celem_rowbox : public ceqn_element {
public:
    static const celem_rowbox instance;
    // A new unlinked row box whose record holds the two numbers; null when memory is short.
    static ceq* Create(uint32_t first, uint32_t second);
    ceq* ReadElement(ceqn_import_mgr* reader, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};
