// Multi-line box: stacks boxes as the lines of a multi-line equation. Node kind 2.
#pragma once

#include <cstdint>

#include "model/element.h"

class celem_multibox : public ceqn_element {
public:
    static const celem_multibox instance;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    void Layout(ceqn* equation, ceq* node) const override;
    // Horizontal alignment of the lines by alignment kind (0 marks, 1 centre, 2 right, 3 and 4 at "=", 5 at '.',
    // 6 at ','), with its helpers.
    static void AlignRows(ceqn* equation, ceq* node, uint32_t kind);
    static void CentreRows(ceqn* equation, ceq* node);
    static void AlignRight(ceqn* equation, ceq* node);
    static void AlignAtChar(ceqn* equation, ceq* node, uint32_t code, bool pad);
    static void AlignAtMarks(ceqn* equation, ceq* node);
    // A new unlinked multi-line box whose record holds the alignment kind and the second number; null when
    // memory is short.
    static ceq* Create(uint32_t alignment, uint32_t second);
    void SetSize(ceq* node, uint32_t sizeIndex) const override;
    ceq* ReadElement(ceqn_import_mgr* reader, uint32_t sizeIndex) const override;
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
};
