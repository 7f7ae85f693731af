// Registration of the palette handlers, the default dialog service and the helpers the groups share.
#include <memory>

#include "editing/ceqn_editor.h"
#include "editing/palette/palette_dialogs.h"
#include "editing/palette/palette_groups.h"
#include "model/ceq.h"

namespace {

// Ties the palette group numbers to factories for their handlers and holds the dialog service that
// palette code reaches through PaletteDialogs. Make is instantiated once per handler class, so
// registration passes on functions only, and a handler comes into being when its factory is
// called. The service is one process-wide pointer: null selects the default object, whose dialogs
// report that nothing was chosen while its two change methods forward to the engine.
// ReplaceSlotContent stands apart from both, as a tree helper that empties a slot and gives it a
// new child list.
template <class Handler>
std::unique_ptr<ceqn_do> Make(ceqn_editor* engine) {
    return std::make_unique<Handler>(engine);
}

palette_dialog_service g_defaultDialogs;
// Not owned: an installed service must stay alive until another one, or null, replaces it here.
palette_dialog_service* g_dialogs = nullptr;

}  // namespace

void RegisterPaletteHandlers() {
    using namespace palette;
    // The first argument is false for template groups and true for symbol groups. Both number from
    // 0, so this flag is what keeps the fences apart from the upper-case Greek letters.
    ceqn_editor::RegisterPaletteHandler(false, kFenceGroup, Make<cdo_fence>);
    ceqn_editor::RegisterPaletteHandler(false, kFractionGroup, Make<cdo_fraction>);
    ceqn_editor::RegisterPaletteHandler(false, kScriptGroup, Make<cdo_sbspscript>);
    ceqn_editor::RegisterPaletteHandler(false, kAccentGroup, Make<cdo_accent>);
    ceqn_editor::RegisterPaletteHandler(false, kNegateGroup, Make<cdo_negate>);
    ceqn_editor::RegisterPaletteHandler(false, kRootGroup, Make<cdo_root>);
    ceqn_editor::RegisterPaletteHandler(false, kIntegralGroup, Make<cdo_integral>);
    ceqn_editor::RegisterPaletteHandler(false, kSumGroup, Make<cdo_sum>);
    ceqn_editor::RegisterPaletteHandler(false, kLargeOpGroup, Make<cdo_largeop>);
    ceqn_editor::RegisterPaletteHandler(false, kLimitGroup, Make<cdo_limit>);
    ceqn_editor::RegisterPaletteHandler(false, kOverbarGroup, Make<cdo_overbar>);
    ceqn_editor::RegisterPaletteHandler(false, kOverarrowGroup, Make<cdo_overarrow>);
    ceqn_editor::RegisterPaletteHandler(false, kLongArrowGroup, Make<cdo_longarrow>);
    ceqn_editor::RegisterPaletteHandler(false, kMatrixGroup, Make<cdo_matrix>);
    ceqn_editor::RegisterPaletteHandler(false, kBoxGroup, Make<cdo_box>);
    ceqn_editor::RegisterPaletteHandler(false, kSpaceGroup, Make<cdo_space>);
    ceqn_editor::RegisterPaletteHandler(false, kPhantomGroup, Make<cdo_phantom>);
    ceqn_editor::RegisterPaletteHandler(false, kAlignGroup, Make<cdo_align>);
    ceqn_editor::RegisterPaletteHandler(true, kUpperGreekGroup, Make<cdo_ugreek>);
    ceqn_editor::RegisterPaletteHandler(true, kLowerGreekGroup, Make<cdo_lgreek>);
    ceqn_editor::RegisterPaletteHandler(true, kArrowGroup, Make<cdo_arrow>);
    ceqn_editor::RegisterPaletteHandler(true, kSetGroup, Make<cdo_cup>);
    ceqn_editor::RegisterPaletteHandler(true, kNegatedSetGroup, Make<cdo_ncup>);
    ceqn_editor::RegisterPaletteHandler(true, kOrderGroup, Make<cdo_leq>);
    ceqn_editor::RegisterPaletteHandler(true, kNegatedOrderGroup, Make<cdo_nleq>);
    ceqn_editor::RegisterPaletteHandler(true, kTriangleGroup, Make<cdo_triangle>);
    ceqn_editor::RegisterPaletteHandler(true, kDotsGroup, Make<cdo_dddot>);
    ceqn_editor::RegisterPaletteHandler(true, kEquivalenceGroup, Make<cdo_doteqdot>);
    ceqn_editor::RegisterPaletteHandler(true, kOperatorGroup, Make<cdo_pm>);
    ceqn_editor::RegisterPaletteHandler(true, kCircledGroup, Make<cdo_oplus>);
    ceqn_editor::RegisterPaletteHandler(true, kLetterLikeGroup, Make<cdo_therefore>);
    ceqn_editor::RegisterPaletteHandler(true, kMiscGroup, Make<cdo_etc>);
    ceqn_editor::RegisterPaletteHandler(true, kShapeGroup, Make<cdo_shap>);
    ceqn_editor::RegisterPaletteHandler(true, kBlackboardGroup, Make<cdo_mathbb>);
    ceqn_editor::RegisterPaletteHandler(true, kCalligraphicGroup, Make<cdo_mathcal>);
    ceqn_editor::RegisterPaletteHandler(true, kFrakturGroup, Make<cdo_mathfrak>);
}

// The choice is left untouched, so a caller may read it only after true.
bool palette_dialog_service::RunFenceTypeDialog(ceqn_editor&, fence_type_choice*) { return false; }

void palette_dialog_service::RunHorizontalFenceTypeDialog(ceqn_editor&) {}

// Needs no window, so even the default service does the real work, through the engine.
bool palette_dialog_service::ChangeFenceType(ceqn_editor& engine, int16_t left, int16_t right) {
    return engine.ChangeFenceType(left, right);
}

// An empty result looks the same as a dialog closed without OK, so callers need no case for a
// missing dialog.
std::optional<ctempl_matrix::spec> palette_dialog_service::RunMatrixDialog(ceqn_editor&, uint32_t, uint32_t) {
    return std::nullopt;
}

std::optional<frame_corner_choice> palette_dialog_service::RunFrameCornerDialog(ceqn_editor&, uint32_t, bool) {
    return std::nullopt;
}

bool palette_dialog_service::ChangeFrameType(ceqn_editor& engine, uint32_t style) {
    return engine.ChangeFrameType(style);
}

void palette_dialog_service::OpenSpacingSheet() {}

// The pointer is looked up on every call, so a newly installed service counts from the next call
// on; a reference kept from before still names the old one.
palette_dialog_service& PaletteDialogs() { return g_dialogs != nullptr ? *g_dialogs : g_defaultDialogs; }

void SetPaletteDialogs(palette_dialog_service* service) { g_dialogs = service; }

namespace palette {

void ReplaceSlotContent(ceq* slot, ceq* content) {
    // Without a slot the content is not taken over and stays with the caller.
    if (slot == nullptr) {
        return;
    }
    ceq* old = slot->firstChild;
    // The slot lets go of the old list first, so it never points at a deleted node.
    slot->firstChild = nullptr;
    while (old != nullptr) {
        // The next node is read before the links are cleared and the node is deleted; each node
        // goes to DeleteTree cut off from its siblings and the slot.
        ceq* following = old->next;
        old->next = old->previous = old->parent = nullptr;
        ceq::DeleteTree(old);
        old = following;
    }
    if (content != nullptr) {
        ceq::SetChildren(slot, content);
    }
}

}  // namespace palette
