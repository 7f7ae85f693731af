// The format commands: bold and italic, size index, style index, the Font dialog's face, style bits and point size,
// text colour and the reset to the default format change the selected content and keep a snapshot of it, which
// Undo and Redo exchange with the live content; the background colour and the rule below a box change one value
// and keep the other; the style sheet exchanges the equation's size, style, spacing and gap tables as a whole.
// Each is created and recorded by its engine entry point (ceqn_editor::DoFace and the others).
#pragma once

#include <cstdint>

#include "editing/ceqn_action.h"
#include "editing/ceqn_editor.h"
#include "foundation/mystring.h"
#include "model/ceqn.h"
#include "model/style.h"
#include "model/unit.h"

// The tables a style sheet replaces, in the order they are exchanged.
struct ceqn_style_sheet {
    cunit sizes[ceqn::kSizeCount];
    ceqn_style styles[ceqn::kStyleCount];
    cunit spacing[ceqn::kSpacingCount];
    int32_t gaps[ceqn::kGapRows][ceqn::kGapColumns] = {};

    // The tables the equation holds now.
    static ceqn_style_sheet From(const ceqn& equation);
};

// What the six selection commands share: the selection (and, for four of them, the caret) as it was when Do ran,
// and the snapshot of the selected content, which the command owns.
class caction_selection_format : public ceqn_action {
public:
    // The text shown when bold, italic, a size or a style is asked for without a selection.
    static constexpr const char* kSelectFirst =
        "Please select a part before you apply this command.\n\nQuintalex automatically applies the default setting "
        "while typing. So some settings should be applied after typing.\n";

    bool Do() override { return DoNothing(); }
    bool Undo() override;
    bool Redo() override;

    ceq* selFromBox = nullptr;
    ceq* selToBox = nullptr;
    ceq* selFromElement = nullptr;
    ceq* selToElement = nullptr;
    ceq* caretElement = nullptr;  // kept by the classes that restore the caret
    ceq* currentBox = nullptr;
    ceqn_selection_copy snapshot;

protected:
    // `keepsCaret`: Undo and Redo put the caret back too; `repaintAll`: they repaint the whole equation.
    caction_selection_format(ceqn_editor* owner, uint32_t type, bool keepsCaret, bool repaintAll)
        : ceqn_action(owner, type, true), keepsCaret_(keepsCaret), repaintAll_(repaintAll) {}

    // Do's frame: refuses unless new and a selection is active (showing the message when `askForSelection`),
    // stores the selection, takes the snapshot, runs `change`, lays the equation out; done.
    template <class Change>
    bool Apply(bool askForSelection, Change&& change);

private:
    bool Exchange(uint32_t required, uint32_t after);
    bool Begin(bool askForSelection);
    void End();

    bool keepsCaret_;
    bool repaintAll_;
};

class caction_face final : public caction_selection_format {
public:
    explicit caction_face(ceqn_editor* owner) : caction_selection_format(owner, kFace, true, false) {}
    using caction_selection_format::Do;
    // `bit`: 1 bold, 2 italic; `on` 1 sets it, anything else clears it.
    bool Do(uint16_t bit, uint32_t on);
};

class caction_eqsize final : public caction_selection_format {
public:
    explicit caction_eqsize(ceqn_editor* owner) : caction_selection_format(owner, kEqSize, true, false) {}
    using caction_selection_format::Do;
    bool Do(uint32_t sizeIndex);
};

class caction_eqstyle final : public caction_selection_format {
public:
    explicit caction_eqstyle(ceqn_editor* owner) : caction_selection_format(owner, kEqStyle, false, false) {}
    using caction_selection_format::Do;
    bool Do(uint32_t styleIndex);
};

class caction_fontdlg final : public caction_selection_format {
public:
    explicit caction_fontdlg(ceqn_editor* owner) : caction_selection_format(owner, kFontDlg, true, false) {}
    using caction_selection_format::Do;
    // `on` value that makes bold and italic exactly `bits`: the other of the two is cleared in the same step.
    static constexpr uint32_t kExactStyle = 2;
    // The face when `applyFace` is 1, then the style bits (set when `on` is 1, exactly these bold and italic bits
    // when it is kExactStyle, else cleared) when `applyStyle` is 1, then the point size (a step added to each
    // node's size when `sizeMode` is non-zero) when `applySize` is 1.
    bool Do(const mystring& face, uint32_t applyFace, uint16_t bits, uint32_t applyStyle, float size,
            uint32_t applySize, uint32_t on, uint32_t sizeMode);
};

class caction_color final : public caction_selection_format {
public:
    explicit caction_color(ceqn_editor* owner) : caction_selection_format(owner, kColor, true, true) {}
    using caction_selection_format::Do;
    bool Do(int32_t colourId);
};

class caction_defaultstyle final : public caction_selection_format {
public:
    explicit caction_defaultstyle(ceqn_editor* owner) : caction_selection_format(owner, kDefaultStyle, false, false) {}
    // Gives the selected content the format of its place; the colours stay.
    bool Do() override;
};

// The background colour of one box, or of the whole equation when no box is given.
class caction_backcolor final : public ceqn_action {
public:
    explicit caction_backcolor(ceqn_editor* owner) : ceqn_action(owner, kBackColor, true) {}
    bool Do() override { return DoNothing(); }
    bool Do(uint32_t colourId, ceq* box);
    bool Undo() override;
    bool Redo() override;

    ceq* currentBox = nullptr;
    ceq* caretElement = nullptr;
    ceq* target = nullptr;  // null: the equation
    uint32_t otherColour = 0;

private:
    bool Exchange(uint32_t required, uint32_t after);
};

// The rule drawn below a box: mode 4 as wide as the box, 8 as wide as the widest box, 0 none.
class caction_boxunderline final : public ceqn_action {
public:
    static constexpr uint32_t kNoRule = 0;
    static constexpr uint32_t kBoxWide = 4;
    static constexpr uint32_t kWidestBoxWide = 8;

    explicit caction_boxunderline(ceqn_editor* owner) : ceqn_action(owner, kBoxUnderline, true) {}
    bool Do() override { return DoNothing(); }
    // False for a node that is not a box and when the box has the mode already.
    bool Do(ceq* box, uint32_t mode);
    bool Undo() override;
    bool Redo() override;

    // The mode a box's flags show (the wider rule wins); the flags with a mode written.
    static uint32_t ReadMode(const ceq* box);
    static void WriteMode(ceq* box, uint32_t mode);

    ceq* target = nullptr;
    uint32_t otherMode = 0;

private:
    bool Exchange(uint32_t required, uint32_t after);
};

// The style sheet: the equation's sizes, styles, spacing and gap table replaced together.
class caction_definestylesheet final : public ceqn_action {
public:
    explicit caction_definestylesheet(ceqn_editor* owner) : ceqn_action(owner, kDefineStyleSheet, true) {}
    bool Do() override { return DoNothing(); }
    bool Do(const ceqn_style_sheet& sheet);
    bool Undo() override;
    bool Redo() override;

    ceqn_style_sheet other;  // the tables not installed now

private:
    bool Exchange(uint32_t required, uint32_t after);
};

// ---- Template definition ----

template <class Change>
bool caction_selection_format::Apply(bool askForSelection, Change&& change) {
    if (!Begin(askForSelection)) {
        return false;
    }
    change(*editor);
    End();
    return true;
}
