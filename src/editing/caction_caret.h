// The caret commands: never recorded, run once by their engine entry point and destroyed. Each either
// collapses an active selection (when Shift is not held) or makes one caret movement, then refreshes the
// current format, the caret rectangle and, except for vertical moves, the goal column.
#pragma once

#include "editing/ceqn_action.h"
#include "editing/ceqn_editor.h"

class caction_caret : public ceqn_action {
public:
    using step = void (ceqn_editor::*)();
    // `collapse` runs when a selection is active and Shift is not held, `move` otherwise; `overMove`, when
    // given, replaces `move` while Shift is held. `keepsGoal`: the goal column survives the move.
    caction_caret(ceqn_editor* owner, uint32_t type, step collapse, step move, step overMove, bool keepsGoal)
        : ceqn_action(owner, type, false), collapse_(collapse), move_(move), overMove_(overMove),
          keepsGoal_(keepsGoal) {}

    bool Do() override;
    bool Undo() override { return DoNothing(); }
    bool Redo() override { return DoNothing(); }

private:
    step collapse_;
    step move_;
    step overMove_;
    bool keepsGoal_;
};

#define QX_CARET_COMMAND(name, type, collapse, move, over, keeps)                                         \
    class name final : public caction_caret {                                                             \
    public:                                                                                               \
        explicit name(ceqn_editor* owner) : caction_caret(owner, type, collapse, move, over, keeps) {}    \
    }

QX_CARET_COMMAND(caction_left, ceqn_action::kLeft, &ceqn_editor::CollapseToStart, &ceqn_editor::CaretLeft,
                 &ceqn_editor::CaretLeftOver, false);
QX_CARET_COMMAND(caction_right, ceqn_action::kRight, &ceqn_editor::CollapseToEnd, &ceqn_editor::CaretRight,
                 &ceqn_editor::CaretRightOver, false);
QX_CARET_COMMAND(caction_home, ceqn_action::kHome, &ceqn_editor::CollapseToStart, &ceqn_editor::CaretToBoxStart,
                 nullptr, false);
QX_CARET_COMMAND(caction_end, ceqn_action::kEnd, &ceqn_editor::CollapseToEnd, &ceqn_editor::CaretToBoxEnd,
                 nullptr, false);
QX_CARET_COMMAND(caction_top, ceqn_action::kTop, &ceqn_editor::CollapseToStart, &ceqn_editor::CaretToTop,
                 nullptr, false);
QX_CARET_COMMAND(caction_bottom, ceqn_action::kBottom, &ceqn_editor::CollapseToEnd, &ceqn_editor::CaretToBottom,
                 nullptr, false);
QX_CARET_COMMAND(caction_tab, ceqn_action::kTab, &ceqn_editor::CollapseToEnd, &ceqn_editor::CaretTab, nullptr,
                 false);
QX_CARET_COMMAND(caction_backtab, ceqn_action::kBackTab, &ceqn_editor::CollapseToStart,
                 &ceqn_editor::CaretBackTab, nullptr, false);

// Up and Down place the caret by the goal column, which they leave as it is.
QX_CARET_COMMAND(caction_up, ceqn_action::kUp, &ceqn_editor::CollapseToStart, &ceqn_editor::CaretUpToGoal, nullptr,
                 true);
QX_CARET_COMMAND(caction_down, ceqn_action::kDown, &ceqn_editor::CollapseToEnd, &ceqn_editor::CaretDownToGoal,
                 nullptr, true);

#undef QX_CARET_COMMAND

// Select All: the whole equation, when it holds anything.
class caction_selectall final : public ceqn_action {
public:
    explicit caction_selectall(ceqn_editor* owner) : ceqn_action(owner, kSelectAll, false) {}
    bool Do() override;
    bool Undo() override { return DoNothing(); }
    bool Redo() override { return DoNothing(); }
};
