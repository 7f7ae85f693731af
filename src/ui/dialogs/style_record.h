// An equation's style record as the style sheet and the style-set dialog keep it: the tables of the
// style-sheet command (sizes, styles, spacing values, gap block) and the 16 font names, the sum and integral
// designs and the two arrow heads, taken from an equation and put back field by field.
#pragma once

#include <cstdint>

#include "editing/caction_format.h"
#include "model/ceqn.h"
#include "model/glyph.h"

class ceqn_editor;
class qxf_settings;

struct StyleRecord {
    ceqn_style_sheet tables;  // sizes, styles, spacing values, gap block
    mystring fonts[ceqn::kFontCount];
    uint32_t sumStyle = ceqn::kDefaultSumStyle;
    uint32_t intStyle = ceqn::kDefaultIntStyle;
    ceqn_glyph leftArrow;
    ceqn_glyph rightArrow;

    static StyleRecord From(const ceqn& equation);
    // Every field into the equation as it stands (no font-name rule applied).
    void Put(ceqn& equation) const;
    // The tables alone.
    void PutSizes(ceqn& equation) const;
    void PutStyles(ceqn& equation) const;
    void PutSpacing(ceqn& equation) const;
    void PutFonts(ceqn& equation) const;
    void PutGaps(ceqn& equation) const;
};

// What a style set gives an equation, read from its file: spacing values, styles, sizes, the font names (each
// through the "VariableA".."D" rule), the sum and integral designs, the arrow heads and the gap block. Neither
// the colours nor the background of the file are taken.
void ApplyStyleSetSettings(const qxf_settings& settings, ceqn& equation);

// After an equation's settings were written directly: the engine's flags (current format stale, modified,
// changed since autosave), every node marked for a new layout, the equation laid out, drawn and presented in
// the document's view. Nothing without an active document and view.
void RefreshActiveDocumentAfterSettings();
