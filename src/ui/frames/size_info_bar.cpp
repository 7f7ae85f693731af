/*
 * Builds the controls of the size window and refreshes their texts. The create step lays
 * everything out from dialog units of one font, and a refresh then reads bounds, baseline and
 * margins from the document's engine and has them formatted in the chosen unit. Labels are touched
 * only where a text differs, and only then are label widths and the window's minimum width worked
 * out again. The seven labels, their ids and the ordered texts are parallel arrays, so a change of
 * order in one must be made in all.
 */
#include "ui/frames/size_info_bar.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cstring>

#include "app/app_modes.h"
#include "app/framework/resources.h"
#include "app/framework/ui_fonts.h"
#include "app/quintalex_app.h"
#include "app/quintalex_doc.h"
#include "editing/ceqn_editor.h"
#include "model/ceq.h"
#include "ui/frames/controls/custom_controls.h"

namespace {

constexpr int kFontPixels = 11;  // "MS Sans Serif" 8 on a 96 dpi screen
constexpr int kValueSlack = 2;   // pixels a value's label needs beside its text
constexpr const char* kValueCharacters = "0123456789.-p";  // the characters of every value, in any unit
const QRgb kKey = qRgb(0, 128, 128);

// A small picture on the key colour: a box with the side (or the measure) the value stands for.
QImage DrawSizeBarPicture(int32_t id) {
    if (id < kSizeBarFirstPicture || id > kSizeBarLastPicture) {
        return QImage();
    }
    QImage image(14, 11, QImage::Format_RGB32);
    image.fill(kKey);
    QPainter p(&image);
    p.setPen(QColor(0, 0, 0));
    // The head strokes reach two rows above and below y, so y has to stay within 2 to 8 to fit the
    // 11 rows.
    auto arrowH = [&p](int y) {
        p.drawLine(1, y, 12, y);
        p.drawLine(1, y, 3, y - 2);
        p.drawLine(1, y, 3, y + 2);
        p.drawLine(12, y, 10, y - 2);
        p.drawLine(12, y, 10, y + 2);
    };
    switch (id) {
    case 1720:  // width
        arrowH(5);
        break;
    case 1721:  // height
        p.drawLine(6, 0, 6, 10);
        p.drawLine(6, 0, 4, 2);
        p.drawLine(6, 0, 8, 2);
        p.drawLine(6, 10, 4, 8);
        p.drawLine(6, 10, 8, 8);
        break;
    case 1722:  // baseline: a letter standing on a line
        p.drawLine(3, 2, 8, 7);
        p.drawLine(8, 2, 3, 7);
        p.drawLine(0, 8, 13, 8);
        break;
    // The range check above leaves only 1723 to 1726 for this branch, which is why the inner
    // default can stand for 1726.
    default: {  // margins: a box with the side thickened
        // The fill and the outline cover the same 10 by 9 pixels: a one-pixel pen makes drawRect
        // one pixel wider and higher than its arguments.
        p.fillRect(2, 1, 10, 9, QColor(255, 255, 255));
        p.drawRect(2, 1, 9, 8);
        const QColor ink(0, 0, 128);
        switch (id) {
        case 1723: p.fillRect(2, 1, 10, 2, ink); break;  // top
        case 1724: p.fillRect(2, 1, 2, 9, ink); break;   // left
        case 1725: p.fillRect(10, 1, 2, 9, ink); break;  // right
        default: p.fillRect(2, 8, 10, 2, ink); break;    // bottom
        }
        break;
    }
    }
    return image;
}

}  // namespace

void RegisterSizeBarPictures() {
    // The static's initialiser runs once per process, so each window created may call this without
    // registering the generator again.
    static const bool registered = [] {
        RegisterBitmapGenerator(kSizeBarFirstPicture, kSizeBarLastPicture, DrawSizeBarPicture);
        return true;
    }();
    (void)registered;
}

CSizeInfoDialogBar::CSizeInfoDialogBar(QWidget* parent) : COccupiedBar(parent) {}

bool CSizeInfoDialogBar::Create(QWidget* parent, uint32_t id) {
    RegisterSizeBarPictures();
    RegisterTransparentBitmapClass();
    // Set before the units are taken, since every rectangle below is scaled from this font;
    // FitValues measures with it too.
    setFont(UiFont("MS Sans Serif", false, kFontPixels));
    const DialogBaseUnits units = DialogUnitsOf(font());
    auto rect = [&units](int x, int y, int cx, int cy) { return DialogUnitsToPixels(units, QRect(x, y, cx, cy)); };
    const QRect whole = rect(0, 0, 44, 117);
    if (!COccupiedBar::Create(parent, QStringLiteral("Size"), whole.size())) {
        return false;
    }
    setObjectName(QString::number(id));

    unitBox_ = new QComboBox(this);
    unitBox_->setObjectName(QString::number(kUnitBoxId));
    for (const char* text : format_combos::kSizeBarUnitTexts) {
        unitBox_->addItem(QString::fromLatin1(text));
    }
    unitBox_->setCurrentIndex(0);
    unitBox_->setGeometry(rect(3, 3, 38, 12));
    // Connected only after the items and the first selection are in, because both emit this
    // signal. UpdateValues checks the box but not the labels, which are still null here.
    QObject::connect(unitBox_, &QComboBox::currentIndexChanged, this, [this] { UpdateValues(); });

    struct Picture {
        int id, x, y;
    };
    static constexpr Picture kPictures[] = {{1720, 2, 19}, {1721, 2, 34}, {1722, 2, 45}, {1723, 2, 66},
                                            {1724, 2, 81}, {1725, 2, 92}, {1726, 2, 102}};
    for (const Picture& picture : kPictures) {
        auto* item = new CTransparentBitmapItem(QString::number(picture.id), this);
        const QPoint at = DialogUnitsToPixels(units, QPoint(picture.x, picture.y));
        item->setGeometry(QRect(at, item->sizeHint()));
    }
    static constexpr QPoint kValuePlaces[7] = {{19, 23}, {19, 34}, {19, 45}, {19, 70}, {19, 82}, {19, 93}, {19, 104}};
    for (size_t i = 0; i < values_.size(); ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::number(kValueIds[i]));
        // The tabled y is raised by one unit: the width's label, listed at 23, sits at 22.
        label->setGeometry(rect(kValuePlaces[i].x(), kValuePlaces[i].y() - 1, 25, 9));
        values_[i] = label;
    }
    // Every label is made at the same x and width, so the first one's width serves for all. This
    // and the made size must be known before UpdateValues below, which can reach FitValues.
    valueWidth_ = values_[0]->width();
    madeSize_ = whole.size();
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(rect(0, 57, 44, 1));
    auto* caption = new QLabel(QStringLiteral("Margin"), this);
    caption->setGeometry(rect(15, 59, 29, 8));
    setMinimumSize(whole.size());
    UpdateValues();
    return true;
}

// Null for an id outside kValueIds, and for every id until Create has made the labels.
QLabel* CSizeInfoDialogBar::Value(int id) const {
    for (size_t i = 0; i < values_.size(); ++i) {
        if (kValueIds[i] == id) {
            return values_[i];
        }
    }
    return nullptr;
}

std::array<QString, 7> CSizeInfoDialogBar::ValueTexts() const {
    std::array<QString, 7> texts;
    for (size_t i = 0; i < values_.size(); ++i) {
        texts[i] = values_[i] != nullptr ? values_[i]->text() : QString();
    }
    return texts;
}

void CSizeInfoDialogBar::UpdateValues() {
    // The box stays null until Create gets past the base class, so an earlier call does nothing.
    if (unitBox_ == nullptr) {
        return;
    }
    CQuintalexDoc* doc = source_ ? source_() : GetActiveQuintalexDoc();
    ceqn_editor* engine = doc != nullptr ? doc->Engine() : nullptr;
    ceq* root = engine != nullptr ? engine->GetRoot() : nullptr;
    if (root == nullptr) {
        unitBox_->setEnabled(false);
        // Remembers whether a text is really going away, so that repeated calls without a document
        // skip the refit.
        bool shown = false;
        for (QLabel* label : values_) {
            shown = shown || !label->text().isEmpty();
            label->clear();
        }
        if (shown) {
            FitValues();
        }
        return;
    }
    unitBox_->setEnabled(true);
    format_combos::SizeBarInput input;
    input.zoom = engine->zoom;
    myrect bounds;
    myrect ink;
    engine->GetBounds(bounds, ink);
    input.width = bounds.Width();
    input.height = bounds.Height();
    input.baseline = root->baseline;
    // Keeps each margin's own unit beside its number; the conversion to the chosen unit is left to
    // SizeBarValues.
    auto margin = [engine](uint32_t index) {
        const cunit* entry = engine->GetSpacing(index);
        return format_combos::SizeBarInput::Length{entry->unit, entry->value};
    };
    input.left = margin(57);
    input.right = margin(58);
    input.top = margin(59);
    input.bottom = margin(60);
    const format_combos::SizeBarTexts texts =
        format_combos::SizeBarValues(input, format_combos::SizeBarUnitCode(unitBox_->currentIndex()));
    // The order of kValueIds, with top before left and right, unlike the spacing indexes above.
    const std::string* ordered[7] = {&texts.width, &texts.height, &texts.baseline, &texts.top,
                                     &texts.left,  &texts.right,  &texts.bottom};
    bool changed = false;
    for (size_t i = 0; i < values_.size(); ++i) {
        const QString text = QString::fromStdString(*ordered[i]);
        if (values_[i]->text() != text) {
            values_[i]->setText(text);
            changed = true;
        }
    }
    if (changed) {
        FitValues();
    }
}

void CSizeInfoDialogBar::FitValues() {
    const QFontMetrics metrics(font());
    // Worked out once and kept, so it relies on the font and valueWidth_ staying as Create set
    // them. With a made width of 42 and a widest character of 7, (42 - 2) / 7 gives 5 characters.
    if (sureLength_ < 0) {
        // The longest text of a value's characters that a value of the made width holds whatever its characters.
        int widest = 1;
        // Starting from 1 keeps the division below from ever dividing by zero.
        for (const QChar c : QLatin1StringView(kValueCharacters)) {
            widest = std::max(widest, metrics.horizontalAdvance(c));
        }
        sureLength_ = std::max(0, (valueWidth_ - kValueSlack) / widest);
    }
    int right = madeSize_.width();
    for (QLabel* label : values_) {
        const QString text = label->text();
        // A short value of the made width needs no measuring: the values change at every key.
        const bool sure = label->width() == valueWidth_ && text.size() <= sureLength_ &&
                          std::all_of(text.begin(), text.end(),
                                      [](QChar c) {
                                          // Zero is excluded because strchr would match the
                                          // string's terminator, and codes from 0x80 because the
                                          // cast could turn them into a listed character: U+0130
                                          // would become '0'.
                                          return c.unicode() > 0 && c.unicode() < 0x80 &&
                                                 std::strchr(kValueCharacters, static_cast<char>(c.unicode())) != nullptr;
                                      });
        // With a made width of 42, a text 50 pixels wide gets 52, and a later short text brings
        // the label back to 42.
        const int width = sure ? valueWidth_ : std::max(valueWidth_, metrics.horizontalAdvance(text) + kValueSlack);
        if (label->width() != width) {
            label->resize(width, label->height());
        }
        // Starting from the made width, this ends at the furthest label edge plus a gap of 2
        // pixels.
        right = std::max(right, label->x() + width + 2);
    }
    if (minimumWidth() != right) {
        setMinimumSize(right, madeSize_.height());
        // The window is only widened here; when the texts get shorter the minimum drops, but the
        // present width is left alone.
        if (width() < right) {
            resize(right, height());
        }
        updateGeometry();
    }
}
