// Registration of the palette handlers, the default dialog service and the helpers the groups share.
#include <memory>

#include "editing/palette/palette_dialogs.h"
#include "editing/palette/palette_groups.h"
#include "model/ceq.h"

namespace {

template <class Handler>
std::unique_ptr<ceqn_do> Make(ceqn_editor* engine) {
    return std::make_unique<Handler>(engine);
}

palette_dialog_service g_defaultDialogs;
palette_dialog_service* g_dialogs = nullptr;

}  // namespace

void RegisterPaletteHandlers() {
    using namespace palette;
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
}

bool palette_dialog_service::RunFenceTypeDialog(ceqn_editor&, fence_type_choice*) { return false; }

void palette_dialog_service::RunHorizontalFenceTypeDialog(ceqn_editor&) {}

bool palette_dialog_service::ChangeFenceType(ceqn_editor&, int16_t, int16_t) { return false; }

palette_dialog_service& PaletteDialogs() { return g_dialogs != nullptr ? *g_dialogs : g_defaultDialogs; }

void SetPaletteDialogs(palette_dialog_service* service) { g_dialogs = service; }

namespace palette {

void ReplaceSlotContent(ceq* slot, ceq* content) {
    if (slot == nullptr) {
        return;
    }
    ceq* old = slot->firstChild;
    slot->firstChild = nullptr;
    while (old != nullptr) {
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
