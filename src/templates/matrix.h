// Matrix template: columns of cell boxes with line tables. Node kind 4; the subtype is the template number.
#pragma once

#include <cstdint>

#include "model/element.h"
#include "templates/template_slots.h"

// Template 47.
class ctempl_matrix : public ceqn_element {
public:
    // The matrix dialog's values: grid size, alignments, the two flags and the line entries (line i of `hlines`
    // lies below row i, of `vlines` right of column i; the ends are columns, respectively rows).
    struct spec {
        struct line {
            uint8_t present = 0;
            int32_t first = 0;
            int32_t last = 0;
        };
        uint32_t rows = 1;
        uint32_t columns = 1;
        uint32_t rowAlign = 0;
        uint32_t columnAlign = 0;
        uint8_t sameWidth = 0;
        uint8_t secondFlag = 0;
        line vlines[32];
        line hlines[32];
    };

    // A grid of columns x rows empty cells (each held to 1-32), no lines, flags clear.
    static ceq* Create(uint32_t columns, uint32_t rows, uint32_t columnAlign, uint32_t rowAlign);
    static bool Insert(ceqn_editor* editor, ceq_infoholder* holder, uint32_t columns, uint32_t rows, uint32_t columnAlign, uint32_t rowAlign);
    // Create from the dialog's values; a line is kept when its index is inside the grid and its smaller end too,
    // its greater end clamped to the last column (row).
    static ceq* CreateFromSpec(const spec& s);
    // Inserts at the caret a matrix built as CreateFromSpec builds it.
    static bool InsertFromSpec(ceqn_editor* editor, ceq_infoholder* holder, const spec& s);
    QX_TEMPLATE_SLOTS
    static const ctempl_matrix instance;
    void Layout(ceqn* equation, ceq* node) const override;
    uint32_t LeftSpacingClass() const override { return 8; }
    uint32_t RightSpacingClass() const override { return 8; }
};
