// The document's element format commands that open dialogs, the callbacks through which those dialogs apply
// their choices while open, and the commands that step a template's alignment or height without a dialog, the
// user and extra styles and sizes and the rules between lines. Each finds its template at the caret (the caret
// element, or the current box at the start of a box, and upwards), runs one recorded engine command and refreshes
// the views.
#include <QDialog>

#include <algorithm>
#include <cstdint>

#include "app/quintalex_doc.h"
#include "app/quintalex_view.h"
#include "editing/ceqn_editor.h"
#include "editing/template_align.h"
#include "model/ceq.h"
#include "model/info.h"
#include "platform/messages.h"
#include "ui/dialogs/alignment_dialogs.h"
#include "ui/dialogs/element_dialog_rules.h"
#include "ui/dialogs/fence_height_dialogs.h"
#include "ui/dialogs/fence_pickers.h"

namespace {

// Searched by OnChangeFenceType alone; the other fence commands use tmpl_align::kFenceTemplates.
constexpr uint32_t kFenceKindTemplates[] = {0, 1, 2};
// Searched by ApplyHorizontalFenceHeight. All four subtypes also stand in the vertical alignment
// set below, so such a template can have both its height and its alignment changed.
constexpr uint32_t kHorizontalFenceTemplates[] = {45, 46, 3, 4};
// The order in which the vertical alignment dialog's templates are searched.
constexpr uint32_t kVerticalAlignTemplates[] = {6,  7,  8,  9,  10, 11, 12, 13, 14, 45, 46,
                                                43, 44, 54, 55, 60, 3,  4,  57, 61, 62};

// The set's length is deduced from the array, so it cannot disagree with the set. The caret
// element wins over the current box; callers must expect null when no enclosing template belongs
// to the set.
template <size_t N>
ceq* TargetOf(const ceqn_editor* e, const uint32_t (&subtypes)[N]) {
    ceq* start = e->caretElement != nullptr ? e->caretElement : e->currentBox;
    return ceq::FindTemplateOfSubtypes(start, subtypes, static_cast<uint32_t>(N));
}

// Null when the node has no record or one of another class; the class test must come before the
// cast. Callers pass TargetOf's result on unchecked, so this is where "no template" and "no
// alignment" become one case.
cinfo_align* AlignOf(const ceq* node) {
    ceq_info* info = ceq::GetInfo(node);
    return info != nullptr && info->IsKindOf(cinfo_align::kClassName) ? static_cast<cinfo_align*>(info) : nullptr;
}

// Both ends are included: -10 and 10 pass, 11 does not. Only the two height callbacks use it; the
// stepping commands do not.
bool ValidStep(int32_t step) { return step >= -10 && step <= 10; }

}  // namespace

void CQuintalexDoc::AddElementDialogCommands() {
    OnCommand(32795, [this] { OnFenceAlignment(); });
    OnCommand(32974, [this] { OnAdjustFenceHeight(); });
    OnCommand(33122, [this] { OnChangeFenceType(); });
    OnCommand(32796, [this] { OnTemplateAlignment(); });
    OnCommand(32977, [this] { OnLargeOpAlignment(); });
    OnCommand(32975, [this] { OnScriptBoxAlignment(); });
    OnCommand(32937, [this] { OnLineSpacing(); });
}

// True means that a view exists, not that the caret was hidden: without a device context the
// hiding is skipped and the command still goes on. False tells the caller to give up before it
// touches the engine.
bool CQuintalexDoc::HideCaretOnFirstView() {
    CQuintalexView* view = GetView();
    if (view == nullptr) {
        return false;
    }
    if (auto dc = view->GetEquationDC()) {
        view->Draw().HideCaret(dc->get());
    }
    return true;
}

// ---- Callbacks ----

void CQuintalexDoc::ApplyFenceDialogChoice(uint32_t value) {
    // HideCaretOnFirstView stands last because it has an effect: a choice refused for a selection
    // or a missing template must not hide the caret.
    if (engine_->hasSelection != 0 || TargetOf(engine_.get(), tmpl_align::kFenceTemplates) == nullptr ||
        !HideCaretOnFirstView()) {
        return;
    }
    // The engine gets the value only. The template found above merely decides whether the command
    // may run.
    engine_->DoFenceAlign(value);
    OnRefresh();
    SetModifiedFlag(engine_->modified != 0);
}

// Unlike the alignment callbacks this works with a selection too. The step is the level itself,
// not a difference: 3 sets level 3 whatever the fence had before, as the step commands show by
// adding the old level themselves.
void CQuintalexDoc::AdjustFenceHeight(int32_t step) {
    if (!ValidStep(step)) {
        return;
    }
    ceq* fence = TargetOf(engine_.get(), tmpl_align::kFenceTemplates);
    if (fence == nullptr || !HideCaretOnFirstView()) {
        return;
    }
    engine_->DoFenceHeight(fence, step);
    OnRefresh();
    SetModifiedFlag(engine_->modified != 0);
}

// The same rules as AdjustFenceHeight, but with the horizontal set, so with one template inside
// another the two callbacks may settle on different ones.
void CQuintalexDoc::ApplyHorizontalFenceHeight(int32_t step) {
    if (!ValidStep(step)) {
        return;
    }
    ceq* target = TargetOf(engine_.get(), kHorizontalFenceTemplates);
    if (target == nullptr || !HideCaretOnFirstView()) {
        return;
    }
    engine_->DoFenceHeight(target, step);
    OnRefresh();
    SetModifiedFlag(engine_->modified != 0);
}

void CQuintalexDoc::ApplyVerticalAlignment(uint32_t value) {
    if (engine_->hasSelection != 0 || TargetOf(engine_.get(), kVerticalAlignTemplates) == nullptr ||
        !HideCaretOnFirstView()) {
        return;
    }
    // DoRootAlign serves every template of the vertical set, not one kind only;
    // OnTemplateAlignment and command 32919 go through it as well.
    engine_->DoRootAlign(value);
    OnRefresh();
    SetModifiedFlag(engine_->modified != 0);
}

void CQuintalexDoc::ApplyLargeOpDialogChoice(uint32_t value) {
    if (engine_->hasSelection != 0 || TargetOf(engine_.get(), tmpl_align::kOperatorTemplates) == nullptr ||
        !HideCaretOnFirstView()) {
        return;
    }
    engine_->DoLargeOpAlign(value);
    OnRefresh();
    SetModifiedFlag(engine_->modified != 0);
}

// Needs no template and hides no caret: OnLineSpacing has done that before it opens the dialog.
// Only the leading unit is cast, because the engine takes it as a signed number.
void CQuintalexDoc::ApplyLineSpacing(uint32_t leadingUnit, float leading, uint32_t trailingUnit, float trailing) {
    engine_->DoLineSpacing(static_cast<int32_t>(leadingUnit), leading, trailingUnit, trailing);
    OnRefresh();
    SetModifiedFlag(engine_->modified != 0);
}

void CQuintalexDoc::WriteSpacingEntry(uint32_t index, uint32_t unit, float value) {
    cunit* entry = engine_->GetSpacing(index);
    // An entry that already holds this unit and value is left alone, so confirming unchanged
    // figures does not mark the document as changed. The float comparison is exact, so the
    // smallest difference counts as a change.
    if (entry == nullptr || (entry->unit == unit && entry->value == value)) {
        return;
    }
    entry->unit = unit;
    entry->value = value;
    // No undo step records it, so the document must still count as changed: closing asks to save it.
    engine_->modified = 1;
    // Autosave keeps its own flag, so both must be set. The views are not refreshed here; a caller
    // that wants the new spacing shown must do that.
    engine_->changedSinceAutosave = 1;
    SetModifiedFlag(true);
}

// ---- Commands ----

void CQuintalexDoc::OnFenceAlignment() {
    if (engine_->hasSelection != 0) {
        return;
    }
    // The record supplies the dialog's start choice and also serves as the test for a usable
    // template. It is not read again after the dialog, which may have changed the equation while
    // open.
    const cinfo_align* record = AlignOf(TargetOf(engine_.get(), tmpl_align::kFenceTemplates));
    if (record == nullptr) {
        return;
    }
    CFenceDlg dialog(nullptr, record->mode);
    if (dialog.DoModal() != QDialog::Accepted || !HideCaretOnFirstView()) {
        return;
    }
    engine_->DoFenceAlign(dialog.GetValue());
    OnRefresh();
    SetModifiedFlag(engine_->modified != 0);
}

void CQuintalexDoc::OnAdjustFenceHeight() {
    ceq* fence = TargetOf(engine_.get(), tmpl_align::kFenceTemplates);
    const cinfo_align* record = AlignOf(fence);
    // The caret is hidden before the dialog opens, because heights are applied and drawn while it
    // is up. A selection does not stop this command.
    if (record == nullptr || !HideCaretOnFirstView()) {
        return;
    }
    // The dialog keeps working on this fence, so the node has to stay in the equation until
    // DoModal returns.
    CAdjustFenceHeight dialog(nullptr, record->value, fence, false);
    dialog.DoModal();  // the dialog applies its levels itself
    // Runs however the dialog ended, since levels may have been applied before it was closed.
    OnRefresh();
    SetModifiedFlag(engine_->modified != 0);
}

void CQuintalexDoc::OnChangeFenceType() {
    if (TargetOf(engine_.get(), kFenceKindTemplates) == nullptr || !HideCaretOnFirstView()) {
        return;
    }
    CFenceTypeDlg dialog(nullptr, true);
    if (dialog.DoModal() != QDialog::Accepted) {
        return;
    }
    // Both sides start as empty. GetResult also wants a step, for which this command has no use.
    uint16_t left = 65535;
    uint16_t right = 65535;
    int32_t step = 0;
    // A false result keeps the fence as it is, but the refresh below still runs.
    if (dialog.GetResult(left, right, step)) {
        // An empty side (65535) is -1 as a 16-bit value.
        engine_->ChangeFenceType(static_cast<int16_t>(left), static_cast<int16_t>(right));
    }
    OnRefresh();
    SetModifiedFlag(engine_->modified != 0);
}

void CQuintalexDoc::OnTemplateAlignment() {
    if (engine_->hasSelection != 0) {
        return;
    }
    const cinfo_align* record = AlignOf(TargetOf(engine_.get(), kVerticalAlignTemplates));
    if (record == nullptr) {
        return;
    }
    // Vertical and operator alignments live in the record's align field, while fences and scripts
    // use mode. Passing the wrong one would open the dialog on a choice the template does not
    // have.
    CRootDlg dialog(nullptr, record->align);
    if (dialog.DoModal() != QDialog::Accepted || !HideCaretOnFirstView()) {
        return;
    }
    engine_->DoRootAlign(dialog.GetValue());
    OnRefresh();
    SetModifiedFlag(engine_->modified != 0);
}

void CQuintalexDoc::OnLargeOpAlignment() {
    if (engine_->hasSelection != 0) {
        return;
    }
    const cinfo_align* record = AlignOf(TargetOf(engine_.get(), tmpl_align::kOperatorTemplates));
    if (record == nullptr) {
        return;
    }
    CLargeOpDlg dialog(nullptr, record->align);
    // Applied after OK only: Cancel has put the start value back already.
    if (dialog.DoModal() != QDialog::Accepted || !HideCaretOnFirstView()) {
        return;
    }
    engine_->DoLargeOpAlign(dialog.GetValue());
    OnRefresh();
    SetModifiedFlag(engine_->modified != 0);
}

void CQuintalexDoc::OnScriptBoxAlignment() {
    if (engine_->hasSelection != 0) {
        return;
    }
    const cinfo_align* record = AlignOf(TargetOf(engine_.get(), tmpl_align::kScriptTemplates));
    if (record == nullptr) {
        return;
    }
    // Must come before currentFormat is read; otherwise the dialog could get the size level of an
    // earlier caret position.
    engine_->UpdateCurrentFormat();
    CScriptBoxAlignment dialog(nullptr, ScriptBoxLevel(engine_->currentFormat.sizeIndex), record->mode,
                               record->value);
    // Placement and shift go to the engine in one call, so they are applied together. The refresh
    // below is shared with Cancel.
    if (dialog.DoModal() == QDialog::Accepted) {
        engine_->DoScriptBoxAlign(dialog.GetOption(), static_cast<uint32_t>(dialog.GetShift()));
    }
    OnRefresh();
    SetModifiedFlag(engine_->modified != 0);
}

void CQuintalexDoc::OnLineSpacing() {
    // Only a view is needed: no template is looked for and a selection is no obstacle.
    if (!HideCaretOnFirstView()) {
        return;
    }
    CAdjustLineSpacing dialog(nullptr);
    dialog.DoModal();  // the dialog applies the spacing itself
    OnRefresh();
    SetModifiedFlag(engine_->modified != 0);
}

// ---- Stepping commands, styles and sizes, rules between lines ----

namespace {

// The next fence alignment: 0 after the sixth (5).
uint32_t NextFenceAlignment(uint32_t mode) { return mode + 1 >= 6 ? 0 : mode + 1; }
// The next vertical alignment of a template: 0 -> 1 -> 2 -> 0; anything else 0.
uint32_t NextVerticalAlignment(uint32_t align) { return align == 0 ? 1 : (align == 1 ? 2 : 0); }
// The next script placement: 1 -> 2 -> 3 -> 4 -> 5 -> 0; anything else 1.
uint32_t NextScriptPlacement(uint32_t mode) {
    // A start value of 0 falls through to 1, which closes the cycle: 1, 2, 3, 4, 5, 0, 1. A value
    // above 5 also starts again at 1.
    if (mode >= 1 && mode <= 4) {
        return mode + 1;
    }
    return mode == 5 ? 0 : 1;
}

// The value of currentFormat.alignH that makes a new rule only as wide as its own box.
constexpr uint32_t kLineAlignRight = 2;
// These two are modes of DoBoxUnderline that set a rule; mode 0 takes it away.
constexpr uint32_t kRuleThisBoxWide = 4;
constexpr uint32_t kRuleMaxBoxWide = 8;

}  // namespace

void CQuintalexDoc::AddElementStepCommands() {
    // The dialog commands refresh without scrolling; the step commands first bring the caret back
    // into view.
    auto refresh = [this] {
        engine_->ScrollCaretIntoView();
        OnRefresh();
        SetModifiedFlag(engine_->modified != 0);
    };
    // The template at the caret of a set with its alignment record; null with a selection or without one.
    auto record = [this](auto& subtypes) -> cinfo_align* {
        // The parameter is a reference so that the set stays an array and TargetOf can deduce its
        // length; by value it would decay to a pointer and not compile.
        return engine_->hasSelection != 0 ? nullptr : AlignOf(TargetOf(engine_.get(), subtypes));
    };

    // The mode is read afresh on each run, so repeated use walks through the alignments: 4, 5, 0,
    // 1 and so on.
    OnCommand(32918, [this, record, refresh] {
        if (const cinfo_align* r = record(tmpl_align::kFenceTemplates)) {
            engine_->DoFenceAlign(NextFenceAlignment(r->mode));
            refresh();
        }
    });
    // Fence height one step up, one down, or back to 0; with or without a selection, no range test.
    const std::pair<uint32_t, int32_t> heights[] = {{32971, 1}, {32972, -1}, {32973, 0}};
    for (const auto& [id, delta] : heights) {
        // The bound names cannot be captured directly in C++17, so the delta is copied into a
        // capture of its own. This also frees the handler from the local table.
        OnCommand(id, [this, refresh, step = delta] {
            ceq* fence = TargetOf(engine_.get(), tmpl_align::kFenceTemplates);
            const cinfo_align* r = AlignOf(fence);
            if (r == nullptr || !HideCaretOnFirstView()) {
                return;
            }
            // A delta of 0 stands for the reset. For a fence at level 3 the three commands give 4,
            // 2 and 0.
            engine_->DoFenceHeight(fence, step == 0 ? 0 : r->value + step);
            refresh();
        });
    }
    OnCommand(32919, [this, record, refresh] {
        if (const cinfo_align* r = record(kVerticalAlignTemplates)) {
            engine_->DoRootAlign(NextVerticalAlignment(r->align));
            refresh();
        }
    });
    OnCommand(32978, [this, record, refresh] {
        if (const cinfo_align* r = record(tmpl_align::kOperatorTemplates)) {
            // A switch between two states: 1 becomes 0, and whatever else the record holds becomes
            // 1.
            engine_->DoLargeOpAlign(r->align == 1 ? 0 : 1);
            refresh();
        }
    });
    OnCommand(32976, [this, record, refresh] {
        if (const cinfo_align* r = record(tmpl_align::kScriptTemplates)) {
            // The stored shift is passed back unchanged, so a step alters the placement only.
            engine_->DoScriptBoxAlign(NextScriptPlacement(r->mode), r->value);
            refresh();
        }
    });

    // The user and extra styles, the full size and the user sizes, and the stop beep.
    const std::pair<uint32_t, uint32_t> styles[] = {{32960, 8},  {32961, 9},  {32985, 33}, {32986, 34},
                                                    {32987, 35}, {32988, 36}, {32989, 37}};
    for (const auto& [id, code] : styles) {
        // Styles, like the sizes below, need no template and no test here: the code goes straight
        // to the engine, with or without a selection.
        OnCommand(id, [this, refresh, style = code] {
            engine_->DoEqStyle(style);
            refresh();
        });
    }
    const std::pair<uint32_t, uint32_t> sizes[] = {{32784, 0}, {32962, 5}, {32963, 6}, {32964, 7}};
    for (const auto& [id, index] : sizes) {
        OnCommand(id, [this, refresh, size = index] {
            engine_->DoEqSize(size);
            refresh();
        });
    }
    // Nothing in the equation changes, so the modified flag is not touched.
    OnCommand(32990, [this] {
        Messages().Beep(kBeepStop);
        OnRefresh();
    });

    // Rules between lines: above hangs under the line before, below under the current line.
    const struct {
        uint32_t id;
        bool above;
        uint32_t mode;  // 0: add or remove
    } rules[] = {{33101, true, 0},  {33102, true, kRuleThisBoxWide},  {33103, true, kRuleMaxBoxWide},
                 {33104, false, 0}, {33105, false, kRuleThisBoxWide}, {33106, false, kRuleMaxBoxWide}};
    for (const auto& rule : rules) {
        OnCommand(rule.id, [this, rule, refresh] {
            ceq* box = engine_->currentBox;
            if (box == nullptr || box->kind != ceq::kBox) {
                return;
            }
            // A rule needs a line on both sides. With lines A, B and C and the caret in B, the
            // "above" commands work on A and the "below" ones on B; in A "above" does nothing, in
            // C "below" does nothing.
            ceq* neighbour = rule.above ? box->previous : box->next;
            if (neighbour == nullptr || neighbour->kind != ceq::kBox) {
                return;
            }
            ceq* target = rule.above ? neighbour : box;
            uint32_t mode = rule.mode;
            // Only the add-or-remove commands get here; the other four set their width even where
            // a rule exists. Either rule flag counts as ruled, so a rule of either width is
            // removed. A new one is as wide as this box in a right-aligned multi-box, otherwise as
            // wide as the widest.
            if (mode == 0) {
                const bool ruled = (target->flags & (ceq::kFlagRuleUnderLine | ceq::kFlagRuleUnderBlock)) != 0;
                // Brings alignH up to date for the test that follows.
                engine_->UpdateCurrentFormat();
                const bool rightAligned = target->parent != nullptr && target->parent->kind == ceq::kMultiBox &&
                                          engine_->currentFormat.alignH == kLineAlignRight;
                mode = ruled ? 0 : (rightAligned ? kRuleThisBoxWide : kRuleMaxBoxWide);
            }
            engine_->DoBoxUnderline(target, mode);
            refresh();
        });
    }
}
