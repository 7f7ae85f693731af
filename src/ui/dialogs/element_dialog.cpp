/*
 * Builds modal dialogs out of controls placed in dialog units, with control ids by which they can
 * be found. The constructor fixes the font and the window size, the Add helpers place child
 * controls through Map(), and DoModal() fills them once before the modal loop starts. Number
 * fields get a validator that passes each candidate text to FilterDigitsOnly(). The font has to be
 * set before anything is placed, because Map() scales by it.
 */
#include "ui/dialogs/element_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>

#include "app/app_modes.h"
#include "app/framework/dialog_items.h"
#include "app/framework/modal_runner.h"
#include "app/framework/resources.h"
#include "app/framework/ui_fonts.h"
#include "app/quintalex_view.h"
#include "platform/messages.h"
#include "ui/dialogs/element_dialog_rules.h"
#include "ui/dialogs/element_pictures.h"

CElementDialog::CElementDialog(QWidget* parent, const char* caption, int widthUnits, int heightUnits)
    : QDialog(parent) {
    // Done here so that the generators exist before a derived class calls AddPicture().
    RegisterElementDialogPictures();
    setWindowTitle(LatinText(caption));
    setFont(UiFont("MS Sans Serif", false, kDialogFontPixels));
    setFixedSize(Map(0, 0, widthUnits, heightUnits).size());
}

// OnInitDialog() is virtual, and a call from the constructor would not reach a derived override,
// so it waits until the dialog is run. The flag is set first: a later or nested run keeps the
// controls as they stand. The result of OnInitDialog() is not looked at, so false does not stop
// the dialog.
int CElementDialog::DoModal() {
    if (!initialised_) {
        initialised_ = true;
        OnInitDialog();
    }
    return RunModal(*this);
}

QRect CElementDialog::Map(int x, int y, int cx, int cy) const {
    return DialogUnitsToPixels(DialogUnitsOf(font()), QRect(x, y, cx, cy));
}

QPushButton* CElementDialog::AddButton(int id, const char* text, int x, int y, int cx, int cy) {
    auto* button = new QPushButton(LatinText(text), this);
    // Push buttons in a QDialog are auto-default and would take Enter while focused; with this
    // off, Enter stays with the default button set by AddOkCancel().
    button->setAutoDefault(false);
    button->setGeometry(Map(x, y, cx, cy));
    SetDlgItemId(button, id);
    return button;
}

void CElementDialog::AddOkCancel(int x, int y, int cx, int gap, bool vertical) {
    QPushButton* ok = AddButton(kIdOk, "OK", x, y, cx);
    ok->setDefault(true);
    // 14 is the default height of AddButton(). From x 100, y 10 with cx 50 and gap 6, Cancel lands
    // at y 30 when vertical, else at x 156.
    QPushButton* cancel = vertical ? AddButton(kIdCancel, "Cancel", x, y + 14 + gap, cx)
                                   : AddButton(kIdCancel, "Cancel", x + cx + gap, y, cx);
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

QCheckBox* CElementDialog::AddCheck(int id, const char* text, int x, int y, int cx, int cy) {
    auto* box = new QCheckBox(LatinText(text), this);
    box->setGeometry(Map(x, y, cx, cy));
    SetDlgItemId(box, id);
    return box;
}

QRadioButton* CElementDialog::AddRadio(int id, const char* text, int x, int y, int cx, int cy) {
    auto* radio = new QRadioButton(LatinText(text), this);
    // Radios share the dialog as parent, so auto-exclusion would tie separate sets together; a
    // QButtonGroup has to do it instead.
    radio->setAutoExclusive(false);
    radio->setGeometry(Map(x, y, cx, cy));
    SetDlgItemId(radio, id);
    return radio;
}

QLabel* CElementDialog::AddLabel(const char* text, int x, int y, int cx, int cy, int id) {
    auto* label = new QLabel(LatinText(text), this);
    label->setWordWrap(cy > 10);
    label->setGeometry(Map(x, y, cx, cy));
    if (id >= 0) {
        SetDlgItemId(label, id);
    }
    return label;
}

QGroupBox* CElementDialog::AddGroup(const char* text, int x, int y, int cx, int cy) {
    auto* group = new QGroupBox(LatinText(text), this);
    group->setGeometry(Map(x, y, cx, cy));
    // The group box is a sibling of the controls it frames, not their parent; lowered, it cannot
    // cover those created before it.
    group->lower();
    return group;
}

QComboBox* CElementDialog::AddDropList(int id, int x, int y, int cx) {
    auto* list = new QComboBox(this);
    list->setGeometry(Map(x, y, cx, 12));
    SetDlgItemId(list, id);
    return list;
}

QLineEdit* CElementDialog::AddEdit(int id, int x, int y, int cx, int cy) {
    auto* edit = new QLineEdit(this);
    edit->setGeometry(Map(x, y, cx, cy));
    SetDlgItemId(edit, id);
    return edit;
}

QLabel* CElementDialog::AddPicture(int pictureId, int x, int y) {
    auto* label = new QLabel(this);
    const QImage image = KeyedTransparent(LoadBitmapResource(pictureId));
    // The position scales with the font, but the size is the picture's own in pixels. A null image
    // leaves an empty label that still carries its id.
    if (!image.isNull()) {
        // The key colour shows the dialog's own background.
        label->setPixmap(QPixmap::fromImage(image));
        label->resize(image.size());
    }
    label->move(Map(x, y, 0, 0).topLeft());
    SetDlgItemId(label, pictureId);
    return label;
}

namespace {

// The digit filter as the edit's validator: the edit itself keeps its text and caret when a change is refused,
// for keys and pastes alike, and tells of it (inputRejected).
class DigitFilterValidator final : public QValidator {
public:
    DigitFilterValidator(QObject* parent, DigitFilterOptions options) : QValidator(parent), options_(options) {}

    State validate(QString& input, int& pos) const override {
        const DigitFilterResult filtered = FilterDigitsOnly(input.toStdU32String(), pos, options_);
        // Invalid makes the line edit drop the whole change, so a refused paste leaves no part
        // behind.
        if (filtered.refused) {
            return Invalid;
        }
        if (filtered.changed) {
            Messages().Beep(kBeepAsterisk);
            input = QString::fromStdString(filtered.text);
            pos = filtered.caret;
        }
        return Acceptable;
    }

private:
    DigitFilterOptions options_;
};

}  // namespace

void FilterDigitsOn(QLineEdit* edit, DigitFilterOptions options) {
    // The edit is the validator's parent and deletes it.
    edit->setValidator(new DigitFilterValidator(edit, options));
    BeepOnRefusedInput(edit);
}

void CElementDialog::FilterOnEdit(QLineEdit* edit, DigitFilterOptions options) { FilterDigitsOn(edit, options); }

void CElementDialog::CheckOnly(QButtonGroup* group, QAbstractButton* button) {
    const bool exclusive = group->exclusive();
    // An exclusive group does not let its checked button be unchecked, which a null `button` asks
    // for; the former setting is put back afterwards.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) {
        const QSignalBlocker quiet(b);
        b->setChecked(b == button);
    }
    group->setExclusive(exclusive);
}

std::string CElementDialog::FieldText(const QLineEdit* edit, int limit) {
    // The cut comes before the conversion, so `limit` counts characters of the edit's text.
    return edit != nullptr ? edit->text().left(limit).toLatin1().toStdString() : std::string();
}

CQuintalexDoc* CElementDialog::ActiveDoc() { return GetActiveQuintalexDoc(); }

CQuintalexView* CElementDialog::ActiveView() { return GetActiveQuintalexView(); }

void CElementDialog::Relayout() {
    if (CQuintalexView* view = ActiveView()) {
        view->UpdateScrollSizes();
    }
}

// The list index gives the unit code by an offset: index + 1 with "%", index + 2 without. "mm" is
// index 3 or 2, and code 4 both times.
void FillUnitList(QComboBox* list, bool withPercent) {
    if (withPercent) {
        list->addItem(QStringLiteral("%"));
    }
    for (const char* name : {"pt", "q", "mm", "inch", "pica"}) {
        list->addItem(LatinText(name));
    }
}
