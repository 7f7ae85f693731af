// Vertical phantom: hidden content that only lends its height. Node kind 12.
#pragma once

#include <cstdint>

#include "model/element.h"

class celem_vphantom : public ceqn_element {
public:
    static const celem_vphantom instance;
    // A new vertical phantom hiding the box (owned from then on); a null box gets an empty one.
    static ceq* Create(ceq* content, uint32_t sizeIndex);
    ceq* ReadElement(ceqn_import_mgr* reader, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};
