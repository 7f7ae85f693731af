/*
 * Lets the user choose how fences, large operators, templates and script boxes align, and hands
 * the choice to the active document. Three of the dialogs share a base in which a radio button's
 * index is the value itself; the script box dialog runs its own group because one of its options
 * also takes a percentage. Constructors build and wire the controls, and OnInitDialog then shows
 * the starting choice. Preview applies the current choice while the dialog stays open, and Cancel
 * applies the starting one again, previewed or not. Defaults live in the application profile. The
 * document is touched only when both it and a view are active.
 */
#include "ui/dialogs/alignment_dialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "app/app_modes.h"
#include "app/framework/dialog_items.h"
#include "app/quintalex_doc.h"
#include "app/quintalex_view.h"
#include "editing/ceqn_editor.h"
#include "model/settings.h"
#include "platform/profile.h"
#include "ui/dialogs/element_dialog_rules.h"

namespace {

// The same command ids serve several dialogs; controls are looked up under their own dialog, so
// ids need to differ only within one.
constexpr int kIdPreview = 3;
constexpr int kIdFactory = 1103;
constexpr int kIdMakeDefault = 1104;
constexpr int kIdUseDefault = 1105;

// Both helpers use one profile section, so the keys of all the dialogs share a single namespace
// and must stay distinct.
int32_t ProfileInt(const char* key, int32_t fallback) { return AppProfile().GetInt(kSettingSection, key, fallback); }
void WriteProfile(const char* key, int32_t value) { AppProfile().WriteInt(kSettingSection, key, value); }

// Copies the view's drawn image to the window.
void Present() {
    // The update goes to the viewport, where a Qt scroll area does its painting. It queues a paint
    // event rather than painting at once, and with no active view nothing happens.
    if (CQuintalexView* view = GetActiveQuintalexView()) {
        view->viewport()->update();
    }
}

}  // namespace

// ---- Shared radio handling ----

CAlignmentChoiceDialog::CAlignmentChoiceDialog(QWidget* parent, const char* caption, int widthUnits,
                                               int heightUnits, uint32_t value)
    : CElementDialog(parent, caption, widthUnits, heightUnits), value_(value), startValue_(value) {
    choices_ = new QButtonGroup(this);
    // Qt sends idClicked for user clicks, not for a check state set from code. A handler that
    // changes the selection itself must therefore set value_ as well as call ShowValue.
    connect(choices_, &QButtonGroup::idClicked, this, [this](int id) { value_ = static_cast<uint32_t>(id); });
}

QRadioButton* CAlignmentChoiceDialog::AddChoice(int id, const char* text, int x, int y, int cx, int cy) {
    QRadioButton* radio = AddRadio(id, text, x, y, cx, cy);
    // The group id is taken before the push, so the first radio gets 0 and each id equals its
    // index in radios_. The click handler, ShowValue and FirstChecked all rely on that match,
    // which makes the order of AddChoice calls the numbering of the values.
    choices_->addButton(radio, static_cast<int>(radios_.size()));
    radios_.push_back(radio);
    return radio;
}

void CAlignmentChoiceDialog::ShowValue(uint32_t value) {
    // An index past the last radio passes null instead of reading outside the vector. With six
    // radios, 5 selects the last one and 6 selects none.
    CheckOnly(choices_, value < radios_.size() ? radios_[value] : nullptr);
}

// Reads the buttons rather than value_, so the two can differ after ShowValue has cleared the
// group; the caller then gets `none`.
uint32_t CAlignmentChoiceDialog::FirstChecked(uint32_t none) const {
    for (size_t i = 0; i < radios_.size(); ++i) {
        if (radios_[i]->isChecked()) {
            return static_cast<uint32_t>(i);
        }
    }
    return none;
}

// ---- Fence Alignment ----

CFenceDlg::CFenceDlg(QWidget* parent, uint32_t value) : CAlignmentChoiceDialog(parent, "Fence Alignment", 435, 165, value) {
    struct Choice {
        int id;
        const char* text;
        int picture;
    };
    // A row's position is the value applied to the document and stored in the profile: the first
    // is 0, the last 5. Reordering rows would change the meaning of defaults already saved.
    const Choice choices[] = {{1290, "Baseline aligned\nHeight balanced", 237},
                              {1291, "Baseline aligned\nHeight adjusted", 236},
                              {1292, "Center aligned\nHeight adjusted", 238},
                              {1293, "Baseline aligned\nHeight semi-fixed", 1566},
                              {1294, "Center aligned\nHeight semi-fixed", 1565},
                              {1295, "Baseline aligned\nHeight fixed", 1567}};
    for (int i = 0; i < 6; ++i) {
        // Columns are 71 units apart for radios 70 wide, so the sixth starts at 362 and ends at
        // 432, just inside the dialog's 435.
        const int x = 7 + 71 * i;
        AddPicture(choices[i].picture, x, 7);
        AddChoice(choices[i].id, choices[i].text, x, 104, 70, 20);
    }
    QPushButton* preview = AddButton(kIdPreview, "&Preview", 7, 142, 50);
    QPushButton* factory = AddButton(kIdFactory, "&Factory Setting", 62, 142, 60);
    QPushButton* makeDefault = AddButton(kIdMakeDefault, "&Make Default", 127, 142, 60);
    QPushButton* useDefault = AddButton(kIdUseDefault, "&Use Default", 192, 142, 60);
    AddOkCancel(324, 142, 50, 4);
    connect(preview, &QPushButton::clicked, this, [this] {
        if (CQuintalexDoc* doc = ActiveDoc(); doc != nullptr && ActiveView() != nullptr) {
            doc->ApplyFenceDialogChoice(value_);
            Relayout();
        }
    });
    // Changes only the dialog's selection; the document follows at the next Preview or OK.
    connect(factory, &QPushButton::clicked, this, [this] {
        value_ = kFactoryValue;
        ShowValue(value_);
    });
    // Stores what is visibly checked, not value_. When no radio is checked, the factory value is
    // written.
    connect(makeDefault, &QPushButton::clicked, this,
            [this] { WriteProfile("valign", static_cast<int32_t>(FirstChecked(kFactoryValue))); });
    connect(useDefault, &QPushButton::clicked, this, [this] {
        const int32_t d = ProfileInt("valign", kFactoryValue);
        // The range is tested while the number is still signed, so a stored -1 is refused like a
        // stored 9, and only 0 to 5 reaches the unsigned value_.
        if (d >= 0 && d <= 5) {
            value_ = static_cast<uint32_t>(d);
            ShowValue(value_);
        } else {
            ShowValue(static_cast<uint32_t>(radios_.size()));  // every radio cleared, the value kept
        }
    });
}

bool CFenceDlg::OnInitDialog() {
    ShowValue(value_);
    // The value Cancel puts back.
    WriteProfile("FUndoApply", static_cast<int32_t>(value_));
    return true;
}

void CFenceDlg::OnOK() {
    // Without an active document and view nothing is applied, yet the dialog still closes as
    // accepted.
    if (CQuintalexDoc* doc = ActiveDoc(); doc != nullptr && ActiveView() != nullptr) {
        doc->ApplyFenceDialogChoice(value_);
        Relayout();
    }
    EndDialog(QDialog::Accepted);
}

void CFenceDlg::OnCancel() {
    if (CQuintalexDoc* doc = ActiveDoc(); doc != nullptr && ActiveView() != nullptr) {
        // The starting value is read back from the profile entry that OnInitDialog wrote, so this
        // depends on OnInitDialog having run; 0 is the fallback.
        doc->ApplyFenceDialogChoice(static_cast<uint32_t>(ProfileInt("FUndoApply", 0)));
        Relayout();
    }
    EndDialog(QDialog::Rejected);
}

// ---- Large Operator Alignment ----

CLargeOpDlg::CLargeOpDlg(QWidget* parent, uint32_t value)
    : CAlignmentChoiceDialog(parent, "Large Operator Alignment", 200, 80, value) {
    // Added first, this choice is value 0 and the centred one below is value 1, the same numbers
    // that Make Default writes.
    AddChoice(1299, "Baseline aligned", 14, 12, 120);
    AddChoice(1300, "Center aligned", 14, 28, 120);
    QPushButton* preview = AddButton(kIdPreview, "&Preview", 143, 7, 50);
    QPushButton* factory = AddButton(kIdFactory, "&Factory Setting", 7, 58, 60);
    QPushButton* makeDefault = AddButton(kIdMakeDefault, "&Make Default", 72, 58, 60);
    AddOkCancel(143, 25, 50, 4, true);
    connect(preview, &QPushButton::clicked, this, [this] { Apply(value_); });
    connect(factory, &QPushButton::clicked, this, [this] {
        value_ = 0;
        ShowValue(0);
    });
    connect(makeDefault, &QPushButton::clicked, this, [this] {
        // Each radio is tested explicitly, so with neither checked the stored default stays as it
        // was.
        if (radios_[1]->isChecked()) {
            WriteProfile("lopalign", 1);
        } else if (radios_[0]->isChecked()) {
            WriteProfile("lopalign", 0);
        }
    });
}

// Preview, OK and Cancel all come through here. The order matters: the layout has to see the new
// choice, and the window has to show the new layout.
void CLargeOpDlg::Apply(uint32_t value) {
    if (CQuintalexDoc* doc = ActiveDoc(); doc != nullptr && ActiveView() != nullptr) {
        doc->ApplyLargeOpDialogChoice(value);
        Relayout();
        Present();
    }
}

bool CLargeOpDlg::OnInitDialog() {
    ShowValue(value_);
    return true;
}

void CLargeOpDlg::OnOK() {
    Apply(value_);
    EndDialog(QDialog::Accepted);
}

void CLargeOpDlg::OnCancel() {
    // Puts back the value the dialog was opened with, which undoes any number of previews.
    Apply(startValue_);
    EndDialog(QDialog::Rejected);
}

// ---- Vertical Alignment for Templates ----

CRootDlg::CRootDlg(QWidget* parent, uint32_t value)
    : CAlignmentChoiceDialog(parent, "Vertical Alignment for Templates", 245, 191, value) {
    AddPicture(229, 7, 7);
    const struct {
        int id;
        const char* text;
        int picture;
    } choices[] = {{1296, "Baseline", 233}, {1297, "Center", 234}, {1298, "Bottom", 235}};
    for (int i = 0; i < 3; ++i) {
        // The pictures start at 7, 87 and 167, and each radio sits 10 units further in, under its
        // own picture.
        const int x = 7 + 80 * i;
        AddPicture(choices[i].picture, x, 62);
        AddChoice(choices[i].id, choices[i].text, x + 10, 130, 60);
    }
    QPushButton* preview = AddButton(kIdPreview, "&Preview", 7, 150, 50);
    QPushButton* factory = AddButton(kIdFactory, "&Factory Setting", 62, 150, 65);
    QPushButton* makeDefault = AddButton(kIdMakeDefault, "&Make Default", 132, 150, 60);
    AddOkCancel(80, 170, 50, 6);
    connect(preview, &QPushButton::clicked, this, [this] {
        if (CQuintalexDoc* doc = ActiveDoc(); doc != nullptr && ActiveView() != nullptr) {
            doc->ApplyVerticalAlignment(value_);
            Present();
        }
    });
    connect(factory, &QPushButton::clicked, this, [this] {
        value_ = 0;
        ShowValue(0);
    });
    connect(makeDefault, &QPushButton::clicked, this, [this] {
        // Tested from the last radio down, with 0 as the result when neither of the upper two is
        // checked, so a valid value is written in every case.
        const uint32_t d = radios_[2]->isChecked() ? 2 : (radios_[1]->isChecked() ? 1 : 0);
        SetRalignSetting(d);  // new templates take it at once
        // The running setting and the stored default are separate, so both are written with the
        // same number.
        WriteProfile("ralign", static_cast<int32_t>(d));
    });
}

bool CRootDlg::OnInitDialog() {
    ShowValue(value_);
    return true;
}

void CRootDlg::OnOK() {
    if (CQuintalexDoc* doc = ActiveDoc(); doc != nullptr && ActiveView() != nullptr) {
        doc->ApplyVerticalAlignment(value_);
        Relayout();
    }
    EndDialog(QDialog::Accepted);
}

void CRootDlg::OnCancel() {
    if (CQuintalexDoc* doc = ActiveDoc(); doc != nullptr && ActiveView() != nullptr) {
        doc->ApplyVerticalAlignment(startValue_);
        Relayout();
    }
    EndDialog(QDialog::Rejected);
}

// ---- Sub/Superscript box alignment ----

CScriptBoxAlignment::CScriptBoxAlignment(QWidget* parent, uint32_t level, uint32_t option, int32_t shift)
    : CElementDialog(parent, "Sub/Superscript box alignment", 318, 190),
      option_(option),
      startOption_(option),
      level_(level),
      shift_(shift),
      startShift_(shift) {
    AddLabel("Select one of the following Alignment options for current box size of subscript or superscript box. "
             "Each of Subscript, Sub-subscript, and Subsub-subscript size can have its own default Alignment "
             "option.",
             7, 7, 304, 26);
    AddGroup("For the current Script box size:", 7, 36, 304, 124);
    AddDropList(kIdLevelList, 140, 46, 100);
    // The position of a text is the option number handed to the engine. Only the last, option 5,
    // uses the shift, which is why the shift controls are enabled for it alone.
    const char* texts[] = {"Auto alignment",
                           "Force align to a Character's sub/superscript location",
                           "Force align to a Template's sub/superscript location",
                           "Force align Edge to the Edge of Char or Template",
                           "Force align Center to the Edge of Char or Template",
                           "Force align Baseline to the Edge shifted by"};
    choices_ = new QButtonGroup(this);
    for (int i = 0; i < 6; ++i) {
        // Rows are 14 units apart from 64, which puts the sixth radio at 134, level with the shift
        // field and its unit at 133.
        QRadioButton* radio = AddRadio(kIdFirstRadio + i, texts[i], 15, 64 + 14 * i, 200);
        choices_->addButton(radio, i);
        radios_.push_back(radio);
    }
    QLineEdit* edit = AddEdit(kIdShift, 218, 133, 30);
    AddDropList(kIdShiftUnit, 252, 133, 30);
    AddLabel("(-100 through 100)", 218, 148, 80);
    // Whole percents with a leading minus, the shift may go either way, and no further than the note says: a key
    // that would make another number of it beeps and changes nothing.
    FilterOnEdit(edit, DigitFilterOptions{false, true, kLowestScriptShift, kHighestScriptShift});
    connect(choices_, &QButtonGroup::idClicked, this, [this](int) {
        // The option is worked out afresh from the buttons; 6 lies just past the valid 0 to 5 and
        // remains only if none is checked.
        option_ = 6;
        for (size_t i = 0; i < radios_.size(); ++i) {
            if (radios_[i]->isChecked()) {
                option_ = static_cast<uint32_t>(i);
                break;
            }
        }
        EnableShift(option_ == 5);
    });
    QPushButton* preview = AddButton(kIdPreview, "&Preview", 7, 168, 50);
    QPushButton* factory = AddButton(kIdFactory, "&Factory Setting", 60, 168, 58);
    QPushButton* useDefault = AddButton(kIdUseDefault, "&Use Default", 121, 168, 50);
    QPushButton* makeDefault = AddButton(kIdMakeDefault, "&Make Default", 174, 168, 52);
    AddOkCancel(229, 168, 40, 2);
    connect(preview, &QPushButton::clicked, this, [this] {
        // The field is read first, since typing in it does not by itself update shift_.
        shift_ = ReadShift();
        if (CQuintalexDoc* doc = ActiveDoc(); doc != nullptr && ActiveView() != nullptr) {
            // The cast keeps the bits of a negative shift: -5 is passed as 4294967291, which is -5
            // again when taken as a signed 32-bit number.
            doc->Engine()->DoScriptBoxAlign(option_, static_cast<uint32_t>(shift_));
            doc->OnRefresh();
            // The document's flag is copied from the engine after the change, so it reflects what
            // the engine recorded.
            doc->SetModifiedFlag(doc->Engine()->modified != 0);
        }
    });
    connect(factory, &QPushButton::clicked, this, [this] {
        option_ = 0;
        ShowOption(0);
        EnableShift(false);
        shift_ = 0;
        GetDlgItem<QLineEdit>(this, kIdShift)->setText(QStringLiteral("0"));
    });
    connect(useDefault, &QPushButton::clicked, this, [this] {
        // The keys depend on the level, so each script size has its own stored option and shift.
        // The stored shift goes through HoldScriptShift before it is shown or used.
        option_ = static_cast<uint32_t>(ProfileInt(ScriptBoxOptionKey(level_), 0));
        shift_ = HoldScriptShift(ProfileInt(ScriptBoxShiftKey(level_), 0));
        ShowOption(option_);
        EnableShift(option_ == 5);
        GetDlgItem<QLineEdit>(this, kIdShift)->setText(QString::number(shift_));
    });
    connect(makeDefault, &QPushButton::clicked, this, [this] {
        // Takes the number now in the field. The shift is stored with every option, not just
        // option 5.
        shift_ = ReadShift();
        WriteProfile(ScriptBoxOptionKey(level_), static_cast<int32_t>(option_));
        WriteProfile(ScriptBoxShiftKey(level_), shift_);
    });
}

void CScriptBoxAlignment::ShowOption(uint32_t option) {
    // Everything outside 1 to 5 selects the first radio, so the index stays within the six: 3
    // gives the fourth radio, while 0 and 6 both give the first.
    CheckOnly(choices_, radios_[option >= 1 && option <= 5 ? option : 0]);
}

// Disabling leaves the text in place, so ReadShift still returns a number while another option is
// chosen.
void CScriptBoxAlignment::EnableShift(bool on) {
    GetDlgItem(this, kIdShift)->setEnabled(on);
    GetDlgItem(this, kIdShiftUnit)->setEnabled(on);
}

int32_t CScriptBoxAlignment::ReadShift() {
    QLineEdit* edit = GetDlgItem<QLineEdit>(this, kIdShift);
    const int32_t held = ReadScriptShift(FieldText(edit));
    const QString shown = QString::number(held);
    // The text is replaced only when it differs from the plain decimal form of the number held,
    // because setText moves the cursor and clears the field's undo history. Signals are blocked so
    // that this rewrite does not look like an edit to connected handlers.
    if (edit->text() != shown) {
        const QSignalBlocker quiet(edit);
        edit->setText(shown);
    }
    return held;
}

bool CScriptBoxAlignment::OnInitDialog() {
    QComboBox* levels = GetDlgItem<QComboBox>(this, kIdLevelList);
    // The list gets this one entry, so it shows the level the dialog was opened for and offers no
    // other.
    levels->addItem(QString::fromLatin1(ScriptBoxLevelText(level_)));
    levels->setCurrentIndex(0);
    QComboBox* unit = GetDlgItem<QComboBox>(this, kIdShiftUnit);
    unit->addItem(QStringLiteral("%"));
    unit->setCurrentIndex(0);
    {
        QLineEdit* edit = GetDlgItem<QLineEdit>(this, kIdShift);
        const QSignalBlocker quiet(edit);
        edit->setText(QString::number(shift_));
    }
    EnableShift(option_ == 5);
    ShowOption(option_);
    return true;
}

void CScriptBoxAlignment::OnOK() {
    // Must come before the dialog closes, so that the caller finds the field's final number in
    // shift_; option_ is already kept current by the click handler.
    shift_ = ReadShift();
    EndDialog(QDialog::Accepted);  // the caller applies
}

void CScriptBoxAlignment::OnCancel() {
    if (CQuintalexDoc* doc = ActiveDoc(); doc != nullptr && ActiveView() != nullptr) {
        // Option and shift go back together, because a preview sets both in one call.
        doc->Engine()->DoScriptBoxAlign(startOption_, static_cast<uint32_t>(startShift_));
    }
    EndDialog(QDialog::Rejected);
}
