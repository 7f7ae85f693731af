/*
 * Runs two modal dialogs that change the active document while they are open, one for the height
 * level of a fence and one for the spacing around a line. Each keeps a copy of the starting
 * values, writes its fields to the document on Preview and OK, and writes the copies back on
 * Cancel, so the saved members must stay untouched in between. Field texts and list positions
 * become floats and unit codes only at the moment they are read. List positions start at 0 but
 * unit codes at 1 or 2, so converting between them needs an offset.
 */
#include "ui/dialogs/fence_height_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <cstdio>
#include <string>

#include "app/framework/dialog_items.h"
#include "app/quintalex_doc.h"
#include "editing/ceqn_editor.h"
#include "foundation/c_locale.h"
#include "model/ceq.h"
#include "model/info.h"
#include "platform/size_fields.h"
#include "ui/dialogs/element_dialog_rules.h"
#include "ui/frames/controls/custom_controls.h"

namespace {

// Both callers test the result for null before they read or write the spacing in it.
cinfo_box* BoxRecord(ceq* box) { return cinfo_box::Of(ceq::GetInfo(box)); }

// "%g" keeps six significant digits and drops trailing zeros, so 1.50 gives "1.5" and 12 gives
// "12".
std::string FormatG(float value) {
    const CLocaleScope cLocale;  // read back in the C locale
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

}  // namespace

// ---- Adjust Fence Height ----

CAdjustFenceHeight::CAdjustFenceHeight(QWidget* parent, int32_t step, ceq* fence, bool pickOnly)
    : CElementDialog(parent, "Adjust Fence Height", 250, 193), step_(step), fence_(fence), pickOnly_(pickOnly) {
    // The increment is copied before any control exists, because Cancel writes this copy back and
    // the display falls back on it.
    if (CQuintalexDoc* doc = ActiveDoc()) {
        if (const cunit* entry = doc->Engine()->GetSpacing(kIncrementEntry)) {
            savedIncrement_ = *entry;
        }
    }
    AddLabel("Increase/Decrease level for this Fence:", 7, 9, 140);
    QComboBox* level = AddDropList(kIdLevel, 150, 7, 50);
    // Position 0 is +10, position 10 is plain 0 and position 20 is -10, so position 3 reads "+7".
    // ChosenLevel and OnInitDialog rely on this order.
    for (int position = 0; position <= 20; ++position) {
        const int value = 10 - position;
        level->addItem(value > 0 ? QStringLiteral("+%1").arg(value) : QString::number(value));
    }
    AddLabel("(This value is for the fence at the cursor.)", 7, 22, 236);
    AddLabel("Adjusted Height on each end:", 7, 38, 110);
    AddLabel("0", 120, 38, 40, 8, kIdEachEnd);
    FillUnitList(AddDropList(kIdDisplayUnit, 165, 36, 45), true);
    AddLabel("Total Fence Height:", 7, 52, 110);
    AddLabel("0", 120, 52, 80, 8, kIdTotal);
    AddPicture(1730, 7, 66);
    QCheckBox* change = AddCheck(kIdChangeIncrement, "Change the incremental Unit Value", 7, 112, 200);
    AddLabel("Incremental Unit for Fences:", 15, 128, 100);
    QLineEdit* increment = AddEdit(kIdIncrement, 120, 126, 40);
    FillUnitList(AddDropList(kIdIncrementUnit, 165, 126, 45), true);
    AddLabel("(This value is from Style -> Define Spacing -> Fences and Vertical Bars, and valid for the whole "
             "document.)",
             15, 142, 228, 18);
    QPushButton* preview = AddButton(kIdPreview, "&Preview", 7, 172, 50);
    AddOkCancel(136, 172);

    connect(preview, &QPushButton::clicked, this, [this] { OnPreview(); });
    connect(level, &QComboBox::currentIndexChanged, this, [this] { UpdateHeightDisplay(); });
    connect(GetDlgItem<QComboBox>(this, kIdDisplayUnit), &QComboBox::currentIndexChanged, this,
            [this] { UpdateHeightDisplay(); });
    // The increment fields open only while the box is ticked. TypedIncrement counts in the same
    // state, so a value in a disabled field never reaches the document.
    connect(change, &QCheckBox::toggled, this, [this](bool on) {
        GetDlgItem(this, kIdIncrement)->setEnabled(on);
        GetDlgItem(this, kIdIncrementUnit)->setEnabled(on);
    });
    // Digits and one decimal separator, a point or a comma: an increment of half a point can be typed and is read
    // back as typed.
    FilterOnEdit(increment, DigitFilterOptions{true, false});
}

// Fills the controls from the saved values. The two lists tied to the readout are set with their
// signals blocked, so UpdateHeightDisplay does not run on half-filled fields but once at the end.
bool CAdjustFenceHeight::OnInitDialog() {
    QComboBox* level = GetDlgItem<QComboBox>(this, kIdLevel);
    {
        const QSignalBlocker quiet(level);
        // The inverse of ChosenLevel: step 3 selects position 7, and 10 - 7 gives 3 again. A step
        // outside -10 to 10 selects nothing.
        level->setCurrentIndex(step_ >= -10 && step_ <= 10 ? 10 - step_ : -1);
    }
    QComboBox* display = GetDlgItem<QComboBox>(this, kIdDisplayUnit);
    {
        const QSignalBlocker quiet(display);
        display->setCurrentIndex(0);
    }
    QLineEdit* increment = GetDlgItem<QLineEdit>(this, kIdIncrement);
    {
        const QSignalBlocker quiet(increment);
        increment->setText(LatinText(FormatFloatTrimmed(savedIncrement_.value, 3)));
    }
    increment->setEnabled(false);
    QComboBox* unit = GetDlgItem<QComboBox>(this, kIdIncrementUnit);
    // Unit codes of this list start at 1, so code 2 is position 1. TypedIncrement adds the 1 back.
    unit->setCurrentIndex(static_cast<int>(savedIncrement_.unit) - 1);
    unit->setEnabled(false);
    // Preview would change the fence, so it is off when the dialog only picks a level or has no
    // fence.
    if (pickOnly_ || fence_ == nullptr) {
        GetDlgItem(this, kIdPreview)->setEnabled(false);
    }
    UpdateHeightDisplay();
    return true;
}

int32_t CAdjustFenceHeight::ChosenLevel() const {
    return 10 - GetDlgItem<QComboBox>(this, kIdLevel)->currentIndex();
}

cunit CAdjustFenceHeight::TypedIncrement() const {
    const int position = GetDlgItem<QComboBox>(this, kIdIncrementUnit)->currentIndex();
    return cunit(static_cast<uint32_t>(position + 1), ParseSizeString(FieldText(GetDlgItem<QLineEdit>(this, kIdIncrement), 31)));
}

// Recomputes both readouts from the level, the display unit and an increment. A ticked box makes
// the typed increment count, otherwise the document's current entry does, and the saved copy
// serves when the document has no such entry.
void CAdjustFenceHeight::UpdateHeightDisplay() {
    CQuintalexDoc* doc = ActiveDoc();
    if (doc == nullptr) {
        return;
    }
    ceqn_editor* e = doc->Engine();
    cunit increment = savedIncrement_;
    if (GetDlgItem<QCheckBox>(this, kIdChangeIncrement)->isChecked()) {
        increment = TypedIncrement();
    } else if (const cunit* entry = e->GetSpacing(kIncrementEntry)) {
        increment = *entry;
    }
    const uint32_t display = static_cast<uint32_t>(GetDlgItem<QComboBox>(this, kIdDisplayUnit)->currentIndex() + 1);
    // The fence is measured only while it is still part of the engine's tree; otherwise 0 goes
    // into the calculation.
    const float fencePoints = fence_ != nullptr && e->IsInTree(fence_) ? e->GetFenceHeightPercent(fence_) : 0.0f;
    const FenceHeightReadout readout =
        ComputeFenceHeightReadout(ChosenLevel(), increment, display, fencePoints, e->GetFullSizePoints());
    GetDlgItem<QLabel>(this, kIdEachEnd)->setText(LatinText(readout.eachEnd));
    GetDlgItem<QLabel>(this, kIdTotal)->setText(LatinText(readout.total));
}

// Callers must have made sure that there is an active document, because ActiveDoc() is used here
// without a test.
void CAdjustFenceHeight::WriteIncrementIfChecked() {
    if (!GetDlgItem<QCheckBox>(this, kIdChangeIncrement)->isChecked()) {
        return;
    }
    const cunit typed = TypedIncrement();
    ActiveDoc()->WriteSpacingEntry(kIncrementEntry, typed.unit, typed.value);
}

// Leaves step_ alone on purpose: it still holds the starting level, which OnCancel needs to undo
// the preview.
void CAdjustFenceHeight::OnPreview() {
    CQuintalexDoc* doc = ActiveDoc();
    if (doc == nullptr || ActiveView() == nullptr || fence_ == nullptr) {
        return;
    }
    WriteIncrementIfChecked();
    doc->AdjustFenceHeight(ChosenLevel());
    Relayout();
}

// step_ takes the chosen level even in pick-only mode, where GetStep is how the caller gets it. A
// ticked increment is written in that mode too, but the fence is not adjusted.
void CAdjustFenceHeight::OnOK() {
    CQuintalexDoc* doc = ActiveDoc();
    if (doc != nullptr && ActiveView() != nullptr) {
        WriteIncrementIfChecked();
        step_ = ChosenLevel();
        if (fence_ != nullptr && !pickOnly_) {
            doc->AdjustFenceHeight(step_);
            Relayout();
        }
    }
    EndDialog(QDialog::Accepted);
}

// Writes the saved increment and the starting level back whether or not Preview was pressed, so no
// record of previews is needed.
void CAdjustFenceHeight::OnCancel() {
    CQuintalexDoc* doc = ActiveDoc();
    if (doc != nullptr && ActiveView() != nullptr) {
        doc->WriteSpacingEntry(kIncrementEntry, savedIncrement_.unit, savedIncrement_.value);
        if (fence_ != nullptr && !pickOnly_) {
            doc->AdjustFenceHeight(step_);  // still the level the dialog started with
            Relayout();
        }
    }
    EndDialog(QDialog::Rejected);
}

// ---- Adjust Line Spacing ----

CAdjustLineSpacing::CAdjustLineSpacing(QWidget* parent)
    : CElementDialog(parent, "Adjust Line Spacing for the current Line", 220, 115),
      rows_{{kIdLeading, kIdLeadingUnit, 2, 2}, {kIdTrailing, kIdTrailingUnit, 2, 2}, {kIdGap, kIdGapUnit, 1, 2}} {
    AddLabel("Leading and Trailing Space for this line (-127 ~ 127pt):", 7, 6, 206);
    const char* labels[] = {"Leading Space:", "Trailing Space:", "Minimum Gap between Lines:"};
    for (int i = 0; i < 3; ++i) {
        const int y = 22 + 18 * i;
        AddLabel(labels[i], 7, y + 2, 90);
        QLineEdit* edit = AddEdit(rows_[i].edit, 100, y, 40);
        KeepSizeTextWhole(edit);
        QComboBox* list = AddDropList(rows_[i].list, 145, y, 40);
        FillUnitList(list, rows_[i].firstUnit == 1);
        // The handlers keep a pointer into rows_, which is an array member and so stays in place
        // as long as the dialog lives.
        Row* row = &rows_[i];
        // textEdited comes only from the user's typing, so texts set by the program do not start
        // the range check.
        connect(edit, &QLineEdit::textEdited, this, [this, row] { OnValueChanged(*row); });
        connect(list, &QComboBox::currentIndexChanged, this, [this, row] { OnUnitChanged(*row); });
    }
    AddPicture(3241, 190, 18);
    AddPicture(3242, 190, 38);
    QPushButton* preview = AddButton(kIdPreview, "&Preview", 7, 94, 50);
    connect(preview, &QPushButton::clicked, this, [this] { OnPreview(); });
    AddOkCancel(106, 94, 50, 4);
}

// Returns false before anything is saved when there is no line to edit; started_ then stays false
// and OnCancel leaves the document alone.
bool CAdjustLineSpacing::OnInitDialog() {
    CQuintalexDoc* doc = ActiveDoc();
    if (doc == nullptr || ActiveView() == nullptr || doc->Engine()->currentBox == nullptr) {
        return false;
    }
    ceqn_editor* e = doc->Engine();
    ceq* box = e->currentBox;
    if (const cinfo_box* record = BoxRecord(box)) {
        savedLeading_ = record->spaceBefore;
        savedTrailing_ = record->spaceAfter;
    }
    // The gap entry depends on the line's box. Its index is kept so that Preview, OK and Cancel
    // all write the same entry.
    gapIndex_ = LineGapEntry(box->size, box->kind == ceq::kIntegral);
    if (const cunit* gap = e->GetSpacing(gapIndex_)) {
        savedGap_ = *gap;
    }
    const cunit* values[] = {&savedLeading_, &savedTrailing_, &savedGap_};
    for (int i = 0; i < 3; ++i) {
        QComboBox* list = GetDlgItem<QComboBox>(this, rows_[i].list);
        QLineEdit* edit = GetDlgItem<QLineEdit>(this, rows_[i].edit);
        // Unblocked, selecting a unit would run OnUnitChanged, which would rewrite the field by
        // converting from a shownUnit not yet set for this value.
        const QSignalBlocker quietList(list);
        const QSignalBlocker quietEdit(edit);
        // Unit code 3 is position 1 in the leading and trailing lists, which start at code 2, and
        // position 2 in the gap list, which starts at code 1.
        list->setCurrentIndex(static_cast<int>(values[i]->unit) - static_cast<int>(rows_[i].firstUnit));
        edit->setText(LatinText(FormatG(values[i]->value)));
        rows_[i].shownUnit = values[i]->unit;
    }
    started_ = true;
    return true;
}

uint32_t CAdjustLineSpacing::RowUnit(const Row& row) const {
    return static_cast<uint32_t>(GetDlgItem<QComboBox>(this, row.list)->currentIndex()) + row.firstUnit;
}

float CAdjustLineSpacing::ReadRow(const Row& row) const {
    // Every field is read as the size fields write it, the pica form "1p6" included.
    return ParseSizeString(FieldText(GetDlgItem<QLineEdit>(this, row.edit), 9));
}

// Keeps the length and changes only its notation. The list already shows the new unit when this
// runs, so the old one has to come from shownUnit; the value goes through points and is then
// written in the new unit.
void CAdjustLineSpacing::OnUnitChanged(Row& row) {
    QLineEdit* edit = GetDlgItem<QLineEdit>(this, row.edit);
    const double points = ConvertToPoints(row.shownUnit, ReadRow(row));
    const uint32_t unit = RowUnit(row);
    const QSignalBlocker quiet(edit);
    edit->setText(LatinText(FormatSizeValue(unit, points)));
    row.shownUnit = unit;
}

namespace {

// The range check's reset text goes into the field it checked.
class LineSpacingFields final : public DialogFields {
public:
    explicit LineSpacingFields(QWidget* dialog) : dialog_(dialog) {}
    void SetFieldText(int32_t controlId, std::string_view text) override {
        if (QLineEdit* edit = GetDlgItem<QLineEdit>(dialog_, controlId)) {
            // Blocked so that the reset text does not send change signals from inside the check
            // that is setting it.
            const QSignalBlocker quiet(edit);
            // The size is passed along because a string_view need not end in a null character.
            edit->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
        }
    }

private:
    QWidget* dialog_;
};

}  // namespace

void CAdjustLineSpacing::OnValueChanged(const Row& row) {
    LineSpacingFields fields(this);
    // The check counts units from 0, so unit code 2 is passed as kind 1.
    const uint32_t kind = RowUnit(row) - 1;
    ValidateDialogNumber(fields, kind, ReadRow(row), row.edit);
}

// Writes the gap as a spacing entry of the document and the leading and trailing space through
// ApplyLineSpacing, then lays out once for both changes.
void CAdjustLineSpacing::Apply() {
    CQuintalexDoc* doc = ActiveDoc();
    if (doc == nullptr || ActiveView() == nullptr) {
        return;
    }
    doc->WriteSpacingEntry(gapIndex_, RowUnit(rows_[2]), ReadRow(rows_[2]));
    doc->ApplyLineSpacing(RowUnit(rows_[0]), ReadRow(rows_[0]), RowUnit(rows_[1]), ReadRow(rows_[1]));
    Relayout();
}

void CAdjustLineSpacing::OnPreview() { Apply(); }

void CAdjustLineSpacing::OnOK() {
    Apply();
    EndDialog(QDialog::Accepted);
}

void CAdjustLineSpacing::OnCancel() {
    CQuintalexDoc* doc = ActiveDoc();
    // Without started_, a dialog that never opened properly would write default-built saved values
    // over the document's gap entry.
    if (started_ && doc != nullptr && ActiveView() != nullptr && doc->Engine()->currentBox != nullptr) {
        doc->WriteSpacingEntry(gapIndex_, savedGap_.unit, savedGap_.value);
        ceq* box = doc->Engine()->currentBox;
        if (cinfo_box* record = BoxRecord(box)) {
            // Straight into the line's record: the Previews' commands stay on the undo stack.
            record->spaceBefore = savedLeading_;
            record->spaceAfter = savedTrailing_;
            // The record was written directly, so the box has to be marked here before Relayout.
            ceq::MarkDirtyUp(box);
        }
        Relayout();
    }
    EndDialog(QDialog::Rejected);
}
