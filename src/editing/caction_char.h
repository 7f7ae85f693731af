// Typing one character: a space for the space bar and control codes, the minus, plus or equals symbol for their
// keys, a character node for everything else. A run of typed characters grows one command (the engine calls Do
// again on the command on top of the undo stack); Undo takes the whole run out as one block and puts back what
// the first character replaced.
#pragma once

#include <cstdint>
#include <memory>

#include "editing/caction_blockdelete.h"
#include "editing/ceqn_action.h"

class caction_char final : public ceqn_action {
public:
    // The symbols the minus, plus and equals keys insert.
    static constexpr uint32_t kSymbolMinus = 291;
    static constexpr uint32_t kSymbolPlus = 378;
    static constexpr uint32_t kSymbolEqual = 187;
    // Space kinds of the space bar without and with Shift when the settings hold none or an unknown one.
    static constexpr uint32_t kDefaultSpace = 5;
    static constexpr uint32_t kDefaultShiftSpace = 6;

    explicit caction_char(ceqn_editor* owner) : ceqn_action(owner, kChar, true) {}
    ~caction_char() override = default;

    bool Do() override { return DoNothing(); }
    // Inserts the character at the caret (replacing an active selection); true when a node was inserted.
    bool Do(uint32_t code);
    bool Undo() override;
    bool Redo() override;

    // The kept space kinds of "Space2" and "SpaceShift" (GetSpaceKindSetting); a stored kind outside 0-39 gives
    // the default.
    static uint32_t SpaceKind(bool shift);

    ceq* runBox = nullptr;
    ceq* beforeRun = nullptr;
    ceq* firstTyped = nullptr;
    ceq* lastTyped = nullptr;
    std::unique_ptr<caction_blockdelete> replacedSelection;
    std::unique_ptr<caction_blockdelete> runRemoval;
};
