// Inserting one palette item (group, item) at the caret: `caction_template` for the template groups,
// `caction_symbol` for the symbol groups. The command lets the group's handler build the item, reads from the
// holder what was inserted and keeps just enough to take the insertion back and put it in again:
// - a node (template, symbol, character, strut): Undo selects the node and removes it with a block removal of
//   its own, then puts back the selection the insertion replaced; later Undos and Redos replay those two removals;
// - an accent hung on a character: Undo takes it off again, Redo hangs it back at its position;
// - the accents taken off a character: Undo hangs them all back, Redo takes them off again.
// A handler that succeeded without inserting anything itself (it ran a command that records itself) leaves an
// empty holder; the command then is not undoable and the engine discards it.
#pragma once

#include <cstdint>
#include <memory>

#include "editing/caction_blockdelete.h"
#include "editing/ceqn_action.h"

class ceq;

class caction_palette_item : public ceqn_action {
public:
    ~caction_palette_item() override;

    bool Do() override { return DoNothing(); }
    // Builds item `item` of palette group `group` at the caret; false (nothing changed, nothing to record) for a
    // command run before, a part selection, a group without handler and a handler that refuses.
    bool Do(uint32_t group, uint32_t item);
    bool Undo() override;
    bool Redo() override;

    ceq* parentBox = nullptr;     // the box that received the node; for accents the character's parent
    ceq* previousNode = nullptr;  // the node before the inserted one; for accents the character
    ceq* insertedNode = nullptr;  // the inserted node; for an accent hung on a character the accent
    ceq_infoholder holder;
    std::unique_ptr<caction_blockdelete> replacedSelection;  // the removal of the selection the item replaced
    std::unique_ptr<caction_blockdelete> insertedRemoval;    // made by the first Undo

protected:
    caction_palette_item(ceqn_editor* owner, uint32_t type, bool symbols)
        : ceqn_action(owner, type, true), symbols_(symbols) {}

private:
    bool IsNodeKind() const;
    void RefreshAfterDo();
    void RefreshAfterStep();
    // Kinds 5 and 6: the caret after the character, no selection, the character marked for layout.
    void CaretAfterCharacter();

    bool symbols_;
};

class caction_template final : public caction_palette_item {
public:
    explicit caction_template(ceqn_editor* owner) : caction_palette_item(owner, kTemplate, false) {}
};

class caction_symbol final : public caction_palette_item {
public:
    explicit caction_symbol(ceqn_editor* owner) : caction_palette_item(owner, kSymbol, true) {}
};
