// Horizontal phantom: hidden content that only lends its width. Node kind 13.
#pragma once

#include <cstdint>

#include "model/element.h"

class celem_hphantom : public ceqn_element {
public:
    static const celem_hphantom instance;
    // A new horizontal phantom hiding the box (owned from then on); a null box gets an empty one.
    static ceq* Create(ceq* content, uint32_t sizeIndex);
    ceq* ReadElement(ceqn_import_mgr* reader, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};
