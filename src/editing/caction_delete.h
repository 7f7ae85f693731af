// Delete and Backspace: removing what follows or precedes the caret. With a selection both remove it as a block.
// Otherwise the element beside the caret goes: a template is selected first (the next press removes it), a
// character carrying accents loses its last accent, Backspace unwraps an accent template, any other element is
// removed, and at the end (start) of a line of a multi-line box the next (this) line joins the line before.
//
// A run of presses that each remove one plain element grows one command: the engine calls Do again on the command
// on top of the undo stack (kind 1 of the record). While done a command owns what it removed; while undone only
// the box it made when two lines became one. Undo puts back every link exactly as it was.
#pragma once

#include <cstdint>
#include <memory>

#include "editing/caction_blockdelete.h"
#include "editing/ceqn_action.h"

class ceq;

// What Delete and Backspace share; the two differ only in the side of the caret they work on.
class caction_deletion : public ceqn_action {
public:
    ~caction_deletion() override;

    bool Do() override;
    bool Undo() override;
    bool Redo() override;

    // A further press at the caret would add one plain element to this command's run, so the engine may merge
    // it (elements that are templates, accented characters or line ends make a command of their own).
    bool CanGrowRun() const;
    // The kind of the removal (ceqn_delete_info kinds; 0 before a successful Do and for a block removal).
    uint32_t Kind() const { return record.kind; }
    // The element a press at the caret works on: after the caret for Delete, before it for Backspace.
    ceq* ElementAtCaret() const;
    // An element a run may hold: present, not a template, not a character carrying accents.
    static bool IsPlainElement(const ceq* node);

    ceqn_delete_info record;
    std::unique_ptr<caction_blockdelete> blockRemoval;  // the selection this command removed instead

protected:
    caction_deletion(ceqn_editor* owner, uint32_t type, bool backward) : ceqn_action(owner, type, true), backward_(backward) {}

private:
    bool RemoveSelection();
    bool SelectTemplate(ceq* box, ceq* node);
    bool RemoveElement(ceq* box, ceq* node);
    bool GrowRun();
    bool RemoveAccent(ceq* character);
    bool UnwrapAccentTemplate(ceq* box, ceq* node);
    bool JoinLines(ceq* box);
    void JoinInto(ceq* kept, ceq* removed, ceq* joinAt);
    void CollapseInto(ceq* multiBox, ceq* newBox, ceq* joinAt);
    void UnwrapAgain();
    void RestoreRun();
    void RestoreJoin();
    void RestoreCollapse();
    void RestoreAccent();
    void RestoreTemplate();
    void FreeOwned();

    bool backward_;
};

// The Delete key (type id 12).
class caction_delete final : public caction_deletion {
public:
    explicit caction_delete(ceqn_editor* owner) : caction_deletion(owner, kDelete, false) {}
};

// The Backspace key (type id 2).
class caction_backdelete final : public caction_deletion {
public:
    explicit caction_backdelete(ceqn_editor* owner) : caction_deletion(owner, kBackDelete, true) {}
};
