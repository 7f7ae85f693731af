/*
 * Two dialogs that collect font settings and keep the result in members the caller reads after OK.
 * The font dialog builds its combo boxes in the constructor but fills them on the first show, from
 * the start values and the mixed flags. Its accept() reuses those flags to tell which boxes were
 * left empty. The size dialog holds the size in points and remembers the unit of the shown text,
 * so Prepare has to run before it opens.
 */
#include "ui/dialogs/font_dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <algorithm>
#include <string>
#include <utility>

#include "app/framework/dialog_items.h"
#include "ui/dialogs/dialog_buttons.h"
#include "ui/frames/controls/custom_controls.h"
#include "platform/messages.h"
#include "platform/size_fields.h"

namespace {

// The position in this list is the index into kStyleBits, so both change together: entry 1,
// Italic, has bits 2 and entry 2, Bold, has bits 1.
const char* const kStyles[] = {"Regular", "Italic", "Bold", "Bold Italic"};
// Style bits of the four entries.
constexpr uint16_t kStyleBits[] = {0, 2, 1, 3};
const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// A point size typed as a number with at most one decimal that counts, with a decimal point or comma; false when it
// is no number.
bool ReadPointSize(const QString& text, float* points) {
    bool ok = false;
    // QString reads the C locale's form, and a comma stands for the point.
    const double value = QString(text.trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return false;
    }
    *points = static_cast<float>(std::round(value * 10.0) / 10.0);
    return true;
}

}  // namespace

// ---- Font ----

CFontDlg1::CFontDlg1(const FontDialogStart& start, QWidget* parent) : QDialog(parent), start_(start) {
    setWindowTitle(QStringLiteral("Font"));
    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    faceBox_ = new QComboBox(this);
    faceBox_->addItems(QFontDatabase::families());
    // A face that is not installed gets its own entry. Without it findText in showEvent gives -1,
    // and OK would report the face as not chosen.
    if (!start.face.isEmpty() && faceBox_->findText(start.face) < 0) {
        faceBox_->addItem(start.face);
    }
    styleBox_ = new QComboBox(this);
    for (const char* style : kStyles) {
        styleBox_->addItem(QString::fromLatin1(style));
    }
    sizeBox_ = new QComboBox(this);
    sizeBox_->setEditable(true);
    for (int size : kSizes) {
        sizeBox_->addItem(QString::number(size));
    }
    SetDlgItemId(faceBox_, kFaceCombo);
    SetDlgItemId(styleBox_, kStyleCombo);
    SetDlgItemId(sizeBox_, kSizeCombo);
    for (auto [box, label] : {std::pair{faceBox_, "&Font:"}, std::pair{styleBox_, "Font st&yle:"},
                              std::pair{sizeBox_, "&Size:"}}) {
        auto* column = new QVBoxLayout;
        auto* caption = new QLabel(QString::fromLatin1(label), this);
        caption->setBuddy(box);
        column->addWidget(caption);
        column->addWidget(box);
        row->addLayout(column);
    }
    top->addLayout(row);
    auto* sampleGroup = new QGroupBox(QStringLiteral("Sample"), this);
    auto* sampleLayout = new QVBoxLayout(sampleGroup);
    sample_ = new QLabel(QString::fromLatin1(kSample), sampleGroup);
    sample_->setAlignment(Qt::AlignCenter);
    sample_->setMinimumHeight(40);
    sampleLayout->addWidget(sample_);
    top->addWidget(sampleGroup);
    top->addWidget(MakeOkCancel(this));
    connect(faceBox_, &QComboBox::currentIndexChanged, this, [this] { UpdateSample(); });
    connect(styleBox_, &QComboBox::currentIndexChanged, this, [this] { UpdateSample(); });
    // The size box is editable, so the sample follows its text and not its index; typed sizes move
    // no index.
    connect(sizeBox_, &QComboBox::currentTextChanged, this, [this] { UpdateSample(); });
}

// Filling waits for the first show because the mixed flags are set after construction. A later
// show keeps what the user chose.
void CFontDlg1::showEvent(QShowEvent* event) {
    if (!initialised_) {
        initialised_ = true;
        faceBox_->setCurrentIndex(faceMixed_ ? -1 : faceBox_->findText(start_.face));
        int style = -1;
        for (int i = 0; i < 4 && !styleMixed_; ++i) {
            if (kStyleBits[i] == (start_.styleBits & 3)) {
                style = i;
            }
        }
        styleBox_->setCurrentIndex(style);
        if (start_.pointSize > 0.0f) {
            sizeBox_->setEditText(QString::fromStdString(FormatFloatTrimmed(start_.pointSize, 1)));
        } else {
            sizeBox_->setCurrentIndex(-1);
            sizeBox_->setEditText(QString());
        }
        // A combo box set to the index it already has sends no signal, so the sample is refreshed
        // by hand.
        UpdateSample();
    }
    QDialog::showEvent(event);
}

void CFontDlg1::UpdateSample() {
    QFont font = sample_->font();
    if (faceBox_->currentIndex() >= 0) {
        font.setFamily(faceBox_->currentText());
    }
    const int style = styleBox_->currentIndex();
    font.setBold(style >= 0 && (kStyleBits[style] & 1) != 0);
    font.setItalic(style >= 0 && (kStyleBits[style] & 2) != 0);
    float points = 0.0f;
    // A size out of range leaves the sample at its last good size: while 200 is typed it goes to
    // 2, then 20, and stays at 20.
    if (ReadPointSize(sizeBox_->currentText(), &points) && points >= kMinDialogPointSize &&
        points <= kMaxDialogPointSize) {
        font.setPointSizeF(points);
    }
    sample_->setFont(font);
}

void CFontDlg1::accept() {
    const QString sizeText = sizeBox_->currentText().trimmed();
    float points = 0.0f;
    if (!sizeText.isEmpty()) {
        // The test sees the rounded size: 0.96 counts as 1.0 and passes, 0.94 becomes 0.9 and is
        // refused. Nothing has been stored by then.
        if (!ReadPointSize(sizeText, &points) || points < kMinDialogPointSize || points > kMaxDialogPointSize) {
            Messages().Show(kDialogSizeRangeMessage);
            return;  // the dialog stays open
        }
    }
    // From here the flags no longer describe the selection but what the user left empty.
    faceMixed_ = faceBox_->currentIndex() < 0;
    styleMixed_ = styleBox_->currentIndex() < 0;
    sizeMixed_ = sizeText.isEmpty();
    size_ = sizeMixed_ ? 0.0f : points;
    face_ = faceMixed_ ? QString() : faceBox_->currentText();
    // Zero also stands for Regular, so a caller has to ask IsStyleChosen first.
    styleBits_ = styleMixed_ ? 0 : kStyleBits[styleBox_->currentIndex()];
    QDialog::accept();
}

// ---- Other Size ----

COtherSizeDlg::COtherSizeDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Other Size"));
    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    value_ = new QLineEdit(this);
    KeepSizeTextWhole(value_);
    SetDlgItemId(value_, kValueEdit);
    units_ = new QComboBox(this);
    // ChosenUnit adds 2 to the position, so this order fixes the unit numbers: pt is 2, q 3, mm 4,
    // inch 5 and pica 6.
    for (const char* unit : {"pt", "q", "mm", "inch", "pica"}) {
        units_->addItem(QString::fromLatin1(unit));
    }
    SetDlgItemId(units_, kUnitList);
    row->addWidget(value_);
    row->addWidget(units_);
    top->addLayout(row);
    top->addWidget(new QLabel(QStringLiteral("(1.0 ~ 127.0 pt)"), this));
    top->addWidget(MakeOkCancel(this));
    // textEdited and activated answer to the user alone, so the setText and setCurrentIndex calls
    // in this class do not re-enter the handlers.
    connect(value_, &QLineEdit::textEdited, this, [this] { OnValueEdited(); });
    connect(units_, &QComboBox::activated, this, [this] { OnUnitChanged(); });
}

uint32_t COtherSizeDlg::ChosenUnit() const { return static_cast<uint32_t>(std::max(units_->currentIndex(), 0)) + 2; }

bool COtherSizeDlg::Prepare(bool haveDocument, float currentPoints) {
    if (!haveDocument) {
        return false;
    }
    units_->setCurrentIndex(0);
    shownUnit_ = 2;
    sizePoints_ = currentPoints;
    value_->setText(QString::fromStdString(FormatFloatTrimmed(sizePoints_, 4)));
    return true;
}

// Runs at each keystroke, so a size below 1 pt is let through: 0.5 inch starts with a 0. The lower
// limit is left to accept().
void COtherSizeDlg::OnValueEdited() {
    const uint32_t unit = ChosenUnit();
    const std::string text = value_->text().toStdString();
    sizePoints_ = static_cast<float>(ConvertToPoints(unit, ParseSizeString(text)));
    if (sizePoints_ < 0.0f || sizePoints_ > kMaxDialogPointSize) {
        const DialogNumberRange* points = GetDialogNumberRange(1);
        Messages().Show(points->message);
        sizePoints_ = 12.0f;
        value_->setText(QString::fromStdString(FormatSizeValue(unit, 12.0)));
    }
}

// The text still belongs to the old unit, so it is converted with shownUnit_ before that member
// takes the new one.
void COtherSizeDlg::OnUnitChanged() {
    const std::string text = value_->text().left(9).toStdString();
    sizePoints_ = static_cast<float>(ConvertToPoints(shownUnit_, ParseSizeString(text)));
    shownUnit_ = ChosenUnit();
    value_->setText(QString::fromStdString(FormatSizeValue(shownUnit_, sizePoints_)));
}

// Reads the field again in the chosen unit. The negated range test refuses a NaN as well.
void COtherSizeDlg::accept() {
    const float points =
        static_cast<float>(ConvertToPoints(ChosenUnit(), ParseSizeString(value_->text().toStdString())));
    // Nothing reaches the equation before OK, and OK takes only a size the equation can have.
    if (!(points >= kMinDialogPointSize && points <= kMaxDialogPointSize)) {
        Messages().Show(kDialogSizeRangeMessage);
        return;
    }
    sizePoints_ = points;
    QDialog::accept();
}
