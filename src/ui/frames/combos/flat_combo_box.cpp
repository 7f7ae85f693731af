/*
 * Draws a combo box with a flat, raised or pressed border on top of Qt's own painting and keeps
 * Alt+letter keys away from the menus. Mouse and focus handlers change or invalidate state and ask
 * for a repaint; paintEvent then derives the look through CurrentLook and passes it to DrawLook.
 * Keys are stopped in event, eventFilter and keyPressEvent, which share one test. In an editable
 * box typed text goes to Complete, which picks the first matching entry. The zoom box works out
 * its list height before the base class opens the list.
 */
#include "ui/frames/combos/flat_combo_box.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>

#include <string>
#include <vector>

#include "app/framework/system_colors.h"
#include "ui/frames/combos/format_combo_rules.h"

namespace {

// An Alt+letter or Alt+digit key (without Ctrl): the keys of menu mnemonics.
bool IsAltLetter(const QEvent* event) {
    // The cast below is valid only for key events, and these two types both arrive as QKeyEvent.
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<const QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers();
    // Alt together with Ctrl is let through, so characters typed with AltGr, which Windows reports
    // as Ctrl+Alt, still reach the edit.
    if ((mods & Qt::AltModifier) == 0 || (mods & Qt::ControlModifier) != 0) {
        return false;
    }
    const int k = key->key();
    return (k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9);
}

// A frame of one-pixel lines: top-left colour along the left and top edges, bottom-right colour along the others.
void Draw3dRect(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    // The first two lines stop one pixel short, which leaves the top-right and bottom-left corner
    // pixels to the second colour.
    p.setPen(topLeft);
    p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
    p.setPen(bottomRight);
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
}

}  // namespace

HFlatComboBox::HFlatComboBox(QWidget* parent) : QComboBox(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setInsertPolicy(QComboBox::NoInsert);
}

void HFlatComboBox::MakeEditable() {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);  // the box completes by its own rule
    if (QLineEdit* edit = lineEdit()) {
        edit->installEventFilter(this);
        // textEdited fires for user input only, not for setText, so the text that Complete writes
        // does not start another completion.
        QObject::connect(edit, &QLineEdit::textEdited, this, [this](const QString& typed) {
            if (autoComplete_) {
                Complete(typed);
            }
        });
    }
}

HFlatComboBox::Look HFlatComboBox::CurrentLook() const {
    // A held button wins over hover and focus.
    if (buttonDown_) {
        return Look::Pressed;
    }
    const bool focused = hasFocus() || (lineEdit() != nullptr && lineEdit()->hasFocus());
    return hovered_ || focused ? Look::Raised : Look::Flat;
}

void HFlatComboBox::showPopup() {
    // Runs before the base call, so entries the handler changes are already in place when the list
    // opens.
    if (onDropDown_) {
        onDropDown_();
    }
    QComboBox::showPopup();
}

void HFlatComboBox::hidePopup() {
    QComboBox::hidePopup();
    if (onCloseUp_) {
        onCloseUp_();
    }
}

bool HFlatComboBox::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && IsAltLetter(event)) {
        // An accepted ShortcutOverride makes Qt send the key on as an ordinary KeyPress, which
        // keyPressEvent then drops.
        event->accept();  // the box takes the key, so no menu shortcut runs
        return true;
    }
    return QComboBox::event(event);
}

bool HFlatComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && IsAltLetter(event)) {
        event->accept();
        return true;  // swallowed: neither the edit nor the menu bar acts on it
    }
    return QComboBox::eventFilter(watched, event);
}

void HFlatComboBox::keyPressEvent(QKeyEvent* event) {
    if (IsAltLetter(event)) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void HFlatComboBox::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QComboBox::enterEvent(event);
}

void HFlatComboBox::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QComboBox::leaveEvent(event);
}

void HFlatComboBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        buttonDown_ = true;
        update();
    }
    QComboBox::mousePressEvent(event);
}

void HFlatComboBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        buttonDown_ = false;
        update();
    }
    QComboBox::mouseReleaseEvent(event);
}

void HFlatComboBox::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    // Nothing is stored here because CurrentLook asks for the focus itself; only the repaint is
    // needed.
    update();
}

void HFlatComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    update();
}

void HFlatComboBox::paintEvent(QPaintEvent* event) {
    QComboBox::paintEvent(event);
    DrawLook(CurrentLook());
}

void HFlatComboBox::DrawLook(Look look) {
    const QColor face = ToQColor(SystemColor(kColor3dFace));
    const QColor shadow = ToQColor(SystemColor(kColor3dShadow));
    const QColor light = ToQColor(SystemColor(kColor3dHilight));
    const int thumb = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    QPainter p(this);
    QRect r = rect();
    if (look == Look::Flat) {
        Draw3dRect(p, r, face, face);
    } else {
        Draw3dRect(p, r, shadow, light);
    }
    r.adjust(1, 1, -1, -1);
    Draw3dRect(p, r, isEnabled() ? face : light, isEnabled() ? face : light);
    r.adjust(1, 1, -1, -1);
    // From here on only the button strip at the right end is drawn. In a box 100 wide with a thumb
    // of 17 the strip runs from x = 80 to 97.
    r.setLeft(r.right() - thumb);
    // Two rings in the face colour cover the edge of the button that the style has just painted.
    Draw3dRect(p, r, face, face);
    r.adjust(1, 1, -1, -1);
    Draw3dRect(p, r, face, face);
    if (!isEnabled()) {
        return;
    }
    // Takes back the vertical part of the last inset, so the button frame is one pixel taller at
    // the top and the bottom.
    r.adjust(0, -1, 0, 1);
    switch (look) {
    case Look::Flat:
        Draw3dRect(p, r, light, light);
        r.adjust(-1, 0, 0, 0);
        Draw3dRect(p, r, light, light);
        break;
    case Look::Raised:
        Draw3dRect(p, r, light, shadow);
        break;
    case Look::Pressed:
        Draw3dRect(p, r.translated(1, 1), shadow, light);
        break;
    }
}

void HFlatComboBox::Complete(const QString& typed) {
    QLineEdit* edit = lineEdit();
    if (edit == nullptr) {
        return;
    }
    const std::string key = typed.toStdString();
    std::vector<std::string> texts;
    texts.reserve(static_cast<size_t>(count()));
    for (int i = 0; i < count(); ++i) {
        texts.push_back(itemText(i).toStdString());
    }
    // The views borrow their characters from texts, which must stay unchanged while they are in
    // use.
    const std::vector<std::string_view> views(texts.begin(), texts.end());
    const int found = format_combos::FindPrefix(views, key);
    if (found < 0) {
        return;  // the typed text stays with its caret
    }
    // Keeps the index change from being announced as a choice made by the user.
    const QSignalBlocker block(this);
    setCurrentIndex(found);
    const QString full = itemText(found);
    // Typing "ti" against an entry "Times" shows "Times", in the entry's spelling, with "mes"
    // selected.
    edit->setText(full);
    // The completed part stays selected, so typing on replaces it.
    edit->setSelection(static_cast<int>(typed.size()), static_cast<int>(full.size() - typed.size()));
}

// ---- Zoom box ----

bool CStatusCombo::Create(QStatusBar* bar, uint32_t paneId, int paneWidth) {
    if (bar == nullptr) {
        return false;
    }
    setParent(bar);
    setObjectName(QString::number(paneId));
    setFont(bar->font());
    setFixedWidth(paneWidth);
    return true;
}

void CStatusCombo::showPopup() {
    // Held at 1 or more because the height is a divisor below, and an empty list has no row to
    // measure.
    const int itemHeight = std::max(view()->sizeHintForRow(0), 1);
    const QRect global(mapToGlobal(QPoint(0, 0)), size());
    const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    const int screenHeight = screen != nullptr ? screen->geometry().height() : 768;
    dropHeight_ = format_combos::StatusDropHeight(count(), itemHeight, global.top(), global.bottom(), screenHeight);
    // Turns the height back into rows: 140 pixels at 20 per row show 7, and a height of 0 still
    // shows one.
    setMaxVisibleItems(std::max(dropHeight_ / itemHeight, 1));
    HFlatComboBox::showPopup();
}
