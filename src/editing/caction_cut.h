// Cut: the selection is copied to the clipboard (as Copy does), then removed as one block. Recorded as one undo
// step: Undo puts the selection back and selects it, Redo removes it again. Without a selection, or when the copy
// fails, nothing is removed; when the removal fails after the copy, the clipboard keeps the copy.
#pragma once

#include <memory>

#include "editing/caction_blockdelete.h"
#include "editing/ceqn_action.h"

class caction_cut final : public ceqn_action {
public:
    explicit caction_cut(ceqn_editor* owner) : ceqn_action(owner, kCut, true) {}

    bool Do() override;
    bool Undo() override;
    bool Redo() override;

    std::unique_ptr<caction_blockdelete> removal;
};
