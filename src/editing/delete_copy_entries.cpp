// The entry points of the removal and clipboard commands.
#include <memory>
#include <new>

#include "editing/caction_copy.h"
#include "editing/caction_cut.h"
#include "editing/caction_delete.h"
#include "editing/ceqn_editor.h"

namespace {

// A press merges into the command on top of the undo stack only while it adds one plain element to that
// command's run; anything else (an accent, a template, a line end) becomes a command of its own, so the run
// removed so far stays one exact undo step.
template <class Command>
bool RunDeletion(ceqn_editor* e, uint32_t typeId) {
    auto growsRun = [e, typeId](ceqn_action& top) {
        return top.typeId == typeId && e->hasSelection == 0 && static_cast<caction_deletion&>(top).CanGrowRun();
    };
    if (e->TryMerge(growsRun, [](ceqn_action& top) { top.Do(); })) {
        return false;
    }
    std::unique_ptr<ceqn_action> command(new (std::nothrow) Command(e));
    return e->RunRecorded(std::move(command), nullptr, [](ceqn_action& c) -> uint8_t {
        return static_cast<caction_deletion&>(c).Kind() == ceqn_delete_info::kNormal ? 1 : 0;
    });
}

}  // namespace

bool ceqn_editor::Delete() { return RunDeletion<caction_delete>(this, ceqn_action::kDelete); }

bool ceqn_editor::BackDelete() { return RunDeletion<caction_backdelete>(this, ceqn_action::kBackDelete); }

bool ceqn_editor::Cut() {
    std::unique_ptr<ceqn_action> command(new (std::nothrow) caction_cut(this));
    return RunRecorded(std::move(command), nullptr);
}

bool ceqn_editor::Copy() {
    std::unique_ptr<ceqn_action> command(new (std::nothrow) caction_copy(this));
    return RunUnrecorded(std::move(command), nullptr);
}

bool ceqn_editor::CopyAsLaTeX(uint16_t flavour) {
    std::unique_ptr<ceqn_action> command(new (std::nothrow) caction_copyAsLaTeX(this));
    return RunUnrecorded(std::move(command), [flavour](ceqn_action& c) {
        return static_cast<caction_copyAsLaTeX&>(c).Do(flavour);
    });
}

bool ceqn_editor::CopyAsAsciiMath() {
    std::unique_ptr<ceqn_action> command(new (std::nothrow) caction_copyAsAsciiMath(this));
    return RunUnrecorded(std::move(command), nullptr);
}

bool ceqn_editor::CopyAsMathSpeech() {
    std::unique_ptr<ceqn_action> command(new (std::nothrow) caction_copyAsMathSpeech(this));
    return RunUnrecorded(std::move(command), nullptr);
}
