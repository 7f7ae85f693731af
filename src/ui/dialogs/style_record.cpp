/*
 * Copies an equation's style values into a StyleRecord and back again, and brings the active
 * document up to date after such a write. From and Put mirror each other, so a value added to one
 * needs its line in the other. The Put functions only change the equation's fields;
 * RefreshActiveDocumentAfterSettings has to follow before the change is laid out and drawn.
 */
#include "ui/dialogs/style_record.h"

#include <cstring>

#include "app/app_modes.h"
#include "app/quintalex_doc.h"
#include "app/quintalex_view.h"
#include "editing/ceqn_editor.h"
#include "model/ceq.h"
#include "model/qxf_equation.h"
#include "model/qxf_settings.h"

StyleRecord StyleRecord::From(const ceqn& equation) {
    StyleRecord record;
    record.tables = ceqn_style_sheet::From(equation);
    for (uint32_t i = 0; i < ceqn::kFontCount; ++i) {
        record.fonts[i] = equation.fonts[i];
    }
    record.sumStyle = equation.sumStyle;
    record.intStyle = equation.intStyle;
    record.leftArrow = equation.leftArrow;
    record.rightArrow = equation.rightArrow;
    return record;
}

void StyleRecord::PutSizes(ceqn& equation) const {
    for (uint32_t i = 0; i < ceqn::kSizeCount; ++i) {
        equation.sizes[i] = tables.sizes[i];
    }
}

void StyleRecord::PutStyles(ceqn& equation) const {
    // Face and bits are copied one by one, so anything else a style of the equation holds is left
    // alone.
    for (uint32_t i = 0; i < ceqn::kStyleCount; ++i) {
        equation.styles[i].face = tables.styles[i].face;
        equation.styles[i].bits = tables.styles[i].bits;
    }
}

void StyleRecord::PutSpacing(ceqn& equation) const {
    for (uint32_t i = 0; i < ceqn::kSpacingCount; ++i) {
        equation.spacing[i] = tables.spacing[i];
    }
}

void StyleRecord::PutFonts(ceqn& equation) const {
    for (uint32_t i = 0; i < ceqn::kFontCount; ++i) {
        equation.fonts[i] = fonts[i];
    }
}

// The byte count is that of the equation's own block, so tables.gaps must be at least as large and
// hold plain data.
void StyleRecord::PutGaps(ceqn& equation) const { std::memcpy(equation.gaps, tables.gaps, sizeof equation.gaps); }

void StyleRecord::Put(ceqn& equation) const {
    PutSpacing(equation);
    PutStyles(equation);
    PutSizes(equation);
    PutFonts(equation);
    PutGaps(equation);
    equation.sumStyle = sumStyle;
    equation.intStyle = intStyle;
    equation.leftArrow = leftArrow;
    equation.rightArrow = rightArrow;
}

void ApplyStyleSetSettings(const qxf_settings& settings, ceqn& equation) {
    // The shared settings copy takes the background with the rest; a style set leaves it as it is.
    const uint32_t background = equation.background;
    QxfAdoptDefaultSettings(settings, equation);
    equation.background = background;
}

void RefreshActiveDocumentAfterSettings() {
    CQuintalexDoc* doc = GetActiveQuintalexDoc();
    if (doc == nullptr || GetActiveQuintalexView() == nullptr) {
        return;
    }
    ceqn_editor* engine = doc->Engine();
    engine->formatStale = 1;
    engine->modified = 1;
    engine->changedSinceAutosave = 1;
    // The nodes are marked before OnRefresh below, because its layout is what the marks are for.
    // An engine without a root skips only this step.
    if (ceq* root = engine->GetRoot()) {
        ceqn::SetFlagsRecursive(root, ceq::kFlagsNew, true);
    }
    doc->OnRefresh();  // clears the laid-out marks, lays out, draws and presents
    doc->SetModifiedFlag(true);
}
