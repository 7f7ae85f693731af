/*
 * Lets the user edit one colour in a modal dialog. The state being edited lives in values_, and
 * the controls only mirror it: signal handlers pass the user's input to values_, and where other
 * controls depend on the change they call Show, which writes the state back into the controls.
 * Build creates the controls once, while DoModal refills the lists and shows the values on every
 * run. The flag showing_ keeps the two combo boxes from treating such program-made changes as user
 * choices. The result stays in values_ until the caller fetches it with GetColorRecord.
 */
#include "ui/frames/colour/colour_editor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QValidator>

#include "app/framework/dialog_items.h"
#include "app/framework/modal_runner.h"
#include "app/framework/ui_fonts.h"
#include "platform/codepage.h"

namespace {

// One picker shared by every dialog, created on first use. While it is empty, OnPickColor falls
// back to the toolkit's colour dialog.
CColorNameValue::Picker& PickerSlot() {
    static CColorNameValue::Picker picker;
    return picker;
}

// Names are kept as code page 1252 bytes but Qt works in Unicode, so both directions pass through
// UTF-8.
QString FromBytes(const std::string& bytes) { return QString::fromStdString(Cp1252TextToUtf8(bytes)); }

std::string ToBytes(const QString& text) { return Utf8ToCp1252Text(text.toStdString()); }

// Accepts only text that code page 1252 holds.
class Cp1252Validator final : public QValidator {
public:
    using QValidator::QValidator;
    // Returning Invalid rather than Intermediate makes the edit refuse the character at once, so a
    // name that was typed in converts to bytes without loss.
    State validate(QString& input, int&) const override {
        bool all = true;
        Utf8ToCp1252Text(input.toStdString(), &all);
        return all ? Acceptable : Invalid;
    }
};

// The digits of an edit as an unsigned number; beyond the range it saturates, an empty edit is 0.
uint64_t DigitsValue(const QString& text) {
    uint64_t value = 0;
    for (const QChar c : text) {
        // Anything but 0 to 9 is skipped, not treated as the end: "1 2" reads as 12.
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            continue;
        }
        // The limit is 1844674407370955160; ten times that plus a last digit of 9 still fits in 64
        // bits. Anything larger saturates before the multiplication could wrap round to a small
        // value that would look acceptable.
        if (value > (UINT64_MAX - 9) / 10) {
            return UINT64_MAX;
        }
        value = value * 10 + static_cast<uint64_t>(c.unicode() - '0');
    }
    return value;
}

}  // namespace

// ---- The sample ----

void CColorStatic::SetColor(uint32_t colorRef) {
    color_ = colorRef;
    update();
}

void CColorStatic::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(colour_rules::RedOf(color_), colour_rules::GreenOf(color_), colour_rules::BlueOf(color_)));
    p.setPen(QColor(0, 0, 0));
    // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, so without
    // the adjustment the right and bottom edges would fall outside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---- The dialog ----

CColorNameValue::CColorNameValue(QWidget* parent) : QDialog(parent), values_(colour_rules::ColourEditorValues::ForNew()) {
    Build();
}

CColorNameValue::CColorNameValue(const color_unit_t& record, QWidget* parent)
    : QDialog(parent), values_(colour_rules::ColourEditorValues::FromRecord(record)) {
    Build();
}

// Applies to all dialogs from now on; an empty picker brings the toolkit's dialog back.
void CColorNameValue::SetPicker(Picker picker) { PickerSlot() = std::move(picker); }

// Creates and connects the controls but shows no values; the two combo boxes stay empty until
// InitDialog fills them.
void CColorNameValue::Build() {
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QString::fromLatin1(kCaption));
    // The font must be set before the units are taken, because every position and size below is
    // scaled from it.
    setFont(UiFont("MS Sans Serif", false, kDialogFontPixels));
    const DialogBaseUnits units = DialogUnitsOf(font());
    auto at = [&units](QWidget* w, int x, int y, int cx, int cy) {
        w->setGeometry(DialogUnitsToPixels(units, QRect(x, y, cx, cy)));
    };
    // The object name is the control's number in digits, so a control can be looked up by its id.
    auto named = [](QWidget* w, int id) {
        w->setObjectName(QString::number(id));
        return w;
    };
    setFixedSize(DialogUnitsToPixels(units, QRect(0, 0, 195, 237)).size());

    at(new QGroupBox(QStringLiteral("Color Name"), this), 7, 4, 180, 43);
    name_ = new QLineEdit(this);
    named(name_, 3203);
    at(name_, 20, 17, 160, 13);
    name_->setValidator(new Cp1252Validator(name_));
    autoName_ = new QCheckBox(QStringLiteral("Name Automatically using Color Value"), this);
    named(autoName_, 3204);
    at(autoName_, 20, 31, 160, 15);

    at(new QGroupBox(QStringLiteral("Color Mode"), this), 7, 53, 180, 90);
    mode_ = new QComboBox(this);
    named(mode_, 3205);
    at(mode_, 53, 62, 58, 13);
    webNames_ = new QLabel(QStringLiteral(" "), this);
    named(webNames_, 3224);
    webNames_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    at(webNames_, 120, 62, 58, 18);
    static constexpr const char* kStartLabels[4] = {"Cyan :", "Magenta :", "Yellow :", "Black :"};
    // Four value rows, 15 dialog units apart, with ids counting up from 3206, 3211 and 3217. Row
    // 2, for example, has label 3208, edit 3213 and unit 3219, with its edit at y = 110.
    for (int k = 0; k < 4; ++k) {
        auto* label = new QLabel(QString::fromLatin1(kStartLabels[k]), this);
        named(label, 3206 + k);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        at(label, 10, 82 + 15 * k, 45, 15);
        labels_[static_cast<size_t>(k)] = label;
        auto* edit = new QLineEdit(this);
        named(edit, 3211 + k);
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        BeepOnRefusedInput(edit);  // whole numbers only: a fraction beeps, never loses its separator
        at(edit, 57, 80 + 15 * k, 38, 13);
        edits_[static_cast<size_t>(k)] = edit;
        auto* unit = new QLabel(QStringLiteral("%"), this);
        named(unit, 3217 + k);
        // The last unit label is narrower so that it ends at x = 110, level with the right edge of
        // the web colour list that shares its place.
        at(unit, 98, 82 + 15 * k, k == 3 ? 12 : 22, 12);
        units_[static_cast<size_t>(k)] = unit;
        // textEdited fires for the user's edits only, so the setText calls in Show and
        // OnValueEdited do not come back here.
        QObject::connect(edit, &QLineEdit::textEdited, this, [this, k] { OnValueEdited(k); });
    }
    sample_ = new CColorStatic(this);
    named(sample_, 3215);
    at(sample_, 131, 81, 42, 38);
    pick_ = new QPushButton(QStringLiteral("Pick Color..."), this);
    named(pick_, 3221);
    // A button that is not auto-default never takes over from OK, so Enter still accepts the
    // dialog when this one has the focus.
    pick_->setAutoDefault(false);
    at(pick_, 127, 123, 52, 13);
    web_ = new QComboBox(this);
    named(web_, 3223);
    at(web_, 20, 125, 90, 13);
    web_->raise();  // over the fourth value row, which the Web mode hides

    separationGroup_ = new QGroupBox(QStringLiteral("Color Separation in EPS/Printing"), this);
    named(separationGroup_, 3216);
    at(separationGroup_, 7, 149, 180, 57);
    separation_[0] = new QRadioButton(QStringLiteral("Process"), this);
    separation_[1] = new QRadioButton(QStringLiteral("Spot"), this);
    named(separation_[0], 3201);
    named(separation_[1], 3202);
    at(separation_[0], 19, 159, 58, 15);
    at(separation_[1], 93, 159, 60, 15);
    overprintGroup_ = new QGroupBox(QStringLiteral("Overprint"), this);
    named(overprintGroup_, 3234);
    at(overprintGroup_, 12, 176, 170, 26);
    overprint_[0] = new QRadioButton(QStringLiteral("Default"), this);
    overprint_[1] = new QRadioButton(QStringLiteral("Off"), this);
    overprint_[2] = new QRadioButton(QStringLiteral("On"), this);
    named(overprint_[0], 3235);
    named(overprint_[1], 3236);
    named(overprint_[2], 3237);
    at(overprint_[0], 22, 187, 60, 11);
    at(overprint_[1], 133, 187, 45, 11);
    at(overprint_[2], 85, 187, 45, 11);
    // Each set of radio buttons is a group of its own.
    auto* separations = new QButtonGroup(this);
    // Button ids double as the stored index. All the radio buttons share the dialog as parent, so
    // without separate groups checking one would clear those of the other set.
    separations->addButton(separation_[0], 0);
    separations->addButton(separation_[1], 1);
    auto* overprints = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        // The ids are 0 Default, 1 Off and 2 On, although On stands to the left of Off on the
        // screen.
        overprints->addButton(overprint_[static_cast<size_t>(i)], i);
    }
    QObject::connect(separations, &QButtonGroup::idClicked, this, [this](int id) {
        values_.SetSeparationIndex(id);
        Show();
    });
    QObject::connect(overprints, &QButtonGroup::idClicked, this, [this](int id) { values_.overprintIndex = id; });

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    named(ok_, 1);
    ok_->setDefault(true);
    at(ok_, 70, 215, 55, 15);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    named(cancel_, 2);
    cancel_->setAutoDefault(false);
    at(cancel_, 131, 215, 55, 15);

    QObject::connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) { OnNameEdited(text); });
    QObject::connect(autoName_, &QCheckBox::clicked, this, [this](bool on) {
        values_.SetAutoName(on);
        Show();
    });
    // currentIndexChanged also fires when the program fills the list or sets its index, hence the
    // showing_ test here and for the web list.
    QObject::connect(mode_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!showing_) {
            OnModeChanged(index);
        }
    });
    QObject::connect(web_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!showing_) {
            OnWebPicked(index);
        }
    });
    QObject::connect(pick_, &QPushButton::clicked, this, [this] { OnPickColor(); });
    QObject::connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    QObject::connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void CColorNameValue::InitDialog() {
    showing_ = true;
    // Clearing first keeps a second run from listing the entries twice. Both clear and addItem can
    // change the current index, so this happens with showing_ set.
    mode_->clear();
    for (const char* text : colour_rules::kModeTexts) {
        mode_->addItem(QString::fromLatin1(text));
    }
    web_->clear();
    // This entry takes index 0, so the web colour at table position n sits at n + 1.
    web_->addItem(QStringLiteral("Custom color"));
    for (const colour_rules::WebColor& c : colour_rules::WebColorTable) {
        web_->addItem(QStringLiteral("%1  %2").arg(c.number).arg(QString::fromLatin1(c.name)));
    }
    showing_ = false;
    if (values_.mode == colour_rules::kModeWeb) {
        // The first value goes into the highest byte, the reverse of the sample's 0x00BBGGRR
        // order: 255, 128, 0 gives 16711680 + 32768 + 0 = 16744448, or 0xFF8000. The + 1 below
        // steps over the custom entry.
        const uint32_t value = static_cast<uint32_t>(values_.values[0] % 256) * 65536u +
                               static_cast<uint32_t>(values_.values[1] % 256) * 256u +
                               static_cast<uint32_t>(values_.values[2]);
        values_.webIndex = colour_rules::FindWebColor(value) + 1;
    }
    values_.ChangeMode(values_.mode);
    Show();
}

// Cancel does not roll values_ back, so the caller must check the result before using
// GetColorRecord, and another run starts from whatever the last one left.
int CColorNameValue::DoModal() {
    InitDialog();
    return RunModal(*this);
}

void CColorNameValue::GetColorRecord(color_unit_t& record) const { values_.StoreInto(record); }

void CColorNameValue::Show() {
    // A plain flag, not a counter: Show clears it on leaving, so code that needs it set for longer
    // must not call Show in between.
    showing_ = true;
    const colour_rules::ColourEditorValues& v = values_;
    // setText moves the caret to the end, so the text is replaced only when it differs. The value
    // edits below follow the same rule.
    if (name_->text() != FromBytes(v.name)) {
        name_->setText(FromBytes(v.name));
    }
    autoName_->setChecked(v.autoName);
    mode_->setCurrentIndex(v.mode);
    const bool web = v.mode == colour_rules::kModeWeb;
    for (int k = 0; k < 4; ++k) {
        const auto i = static_cast<size_t>(k);
        const bool shown = v.ValueShown(k);
        labels_[i]->setText(QString::fromLatin1(v.Label(k)));
        labels_[i]->setVisible(shown);
        edits_[i]->setVisible(shown);
        const QString text = QString::number(v.values[k]);
        if (edits_[i]->text() != text) {
            edits_[i]->setText(text);
        }
        units_[i]->setVisible(v.UnitShown(k));
        units_[i]->setText(web ? QString::fromStdString(v.HexUnit(k)) : QStringLiteral("%"));
    }
    // Grey's brightness follows its black value.
    edits_[1]->setEnabled(v.mode != colour_rules::kModeGray);
    webNames_->setVisible(web);
    web_->setVisible(web);
    webNames_->setText(QString::fromStdString(v.webNames));
    web_->setCurrentIndex(v.webIndex);
    // Any index other than 1 checks Process.
    separation_[static_cast<size_t>(v.separationIndex == 1 ? 1 : 0)]->setChecked(true);
    // The clamp keeps the array access in range; an index of 7 would check the last button, On.
    overprint_[static_cast<size_t>(std::clamp(v.overprintIndex, 0, 2))]->setChecked(true);
    // The separation and overprint of a colour pass through unchanged.
    for (QWidget* w : {static_cast<QWidget*>(separationGroup_), static_cast<QWidget*>(separation_[0]),
                       static_cast<QWidget*>(separation_[1]), static_cast<QWidget*>(overprintGroup_),
                       static_cast<QWidget*>(overprint_[0]), static_cast<QWidget*>(overprint_[1]),
                       static_cast<QWidget*>(overprint_[2])}) {
        w->setEnabled(false);
    }
    sample_->SetColor(v.display);
    showing_ = false;
}

void CColorNameValue::OnModeChanged(int mode) {
    // A combo box reports -1 when it has no current entry, which is no mode.
    if (mode < 0) {
        return;
    }
    values_.ChangeMode(mode);
    Show();
}

void CColorNameValue::OnValueEdited(int k) {
    QLineEdit* edit = edits_[static_cast<size_t>(k)];
    if (!values_.ChangeValue(k, DigitsValue(edit->text()))) {
        // Above the maximum: the previous value comes back, the caret where it was.
        const int cursor = edit->cursorPosition();
        // The selection is read before setText, which would clear it.
        const bool selected = edit->hasSelectedText();
        const int start = edit->selectionStart();
        const int length = edit->selectedText().size();
        edit->setText(QString::number(values_.values[k]));
        if (selected) {
            edit->setSelection(start, length);
        } else {
            // The refused digit had moved the caret on by one, so it steps back: if 1005 is
            // refused and 100 returns, caret 4 becomes 3. The upper bound matters when a long
            // paste is undone.
            edit->setCursorPosition(std::min(std::max(cursor - 1, 0), static_cast<int>(edit->text().size())));
        }
        return;
    }
    // Show may rewrite this very edit: "05" becomes "5", and a caret saved at 2 is then limited to
    // 1. An emptied edit counts as 0 and shows it.
    const int cursor = edit->cursorPosition();
    Show();
    edit->setCursorPosition(std::min(cursor, static_cast<int>(edit->text().size())));
}

void CColorNameValue::OnWebPicked(int index) {
    values_.PickWeb(index);
    Show();
}

// No Show is needed, since the edit already displays the text being stored.
void CColorNameValue::OnNameEdited(const QString& text) {
    values_.name = ToBytes(text);
}

void CColorNameValue::OnPickColor() {
    const QColor initial(colour_rules::RedOf(values_.display), colour_rules::GreenOf(values_.display),
                         colour_rules::BlueOf(values_.display));
    std::optional<QColor> chosen;
    if (PickerSlot()) {
        chosen = PickerSlot()(initial, this);
    } else {
        // Cancel in the toolkit's dialog yields an invalid colour, which leaves chosen empty.
        const QColor c = QColorDialog::getColor(initial, this, QString(), QColorDialog::DontUseNativeDialog);
        if (c.isValid()) {
            chosen = c;
        }
    }
    // A picker that was set may return nothing or an invalid colour; both count as Cancel and
    // leave the values untouched.
    if (!chosen || !chosen->isValid()) {
        return;
    }
    values_.PickColor(colour_rules::MakeColorRef(chosen->red(), chosen->green(), chosen->blue()));
    Show();
}
