/*
 * Puts message boxes, keyboard state and clock behind the platform interfaces by means of Qt. The
 * Ask variants turn their text into a QString and meet in ShowBox, which runs the box modally and
 * maps the pressed button to a kMessage code. Keyboard queries read the variables below:
 * ScopedEventModifiers fills in modifiers and Caps Lock while an event is handled, NoteAppsKey the
 * Application key. InstallQtPlatform hands the objects to the platform.
 */
#include "app/framework/qt_platform.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QStyleHints>
#include <QWidget>

#include <cstdio>
#include <string>

#include "app/framework/modal_runner.h"
#include "foundation/helpers.h"
#include "platform/codepage.h"

namespace {

// While true, g_eventModifiers describes the event in progress; otherwise Current asks the window
// system.
bool g_haveEvent = false;
Qt::KeyboardModifiers g_eventModifiers;
// Not put back when a scope ends, since the lock state outlasts the event that reported it.
bool g_capsLock = false;
bool g_appsDown = false;

}  // namespace

int QtMessageSink::Ask(std::string_view text, MessageButtons buttons) {
    return ShowBox(QApplication::activeWindow(), QString::fromStdString(Cp1252TextToUtf8(text)), buttons, "Quintalex",
                   MessageIcon::None);
}

int QtMessageSink::AskCaptioned(std::string_view text, MessageButtons buttons, std::string_view caption,
                                MessageIcon icon) {
    return ShowBox(nullptr, QString::fromStdString(Cp1252TextToUtf8(text)), buttons, caption, icon);
}

int QtMessageSink::AskUnicode(std::string_view utf8, MessageButtons buttons) {
    return ShowBox(QApplication::activeWindow(), QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())),
                   buttons, "Quintalex", MessageIcon::None);
}

int QtMessageSink::ShowBox(QWidget* owner, const QString& text, MessageButtons buttons, std::string_view caption,
                           MessageIcon icon) {
    QMessageBox box(owner);
    box.setWindowTitle(QString::fromStdString(Cp1252TextToUtf8(caption)));
    box.setText(text);
    switch (icon) {
    case MessageIcon::None:
        break;
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MessageIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    switch (buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // A box without an icon from the caller gets one here, a warning for Yes/No and a question
        // mark when Cancel is offered too; a chosen icon is kept.
        if (icon == MessageIcon::None) {
            box.setIcon(QMessageBox::Warning);
        }
        break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (icon == MessageIcon::None) {
            box.setIcon(QMessageBox::Question);
        }
        break;
    }
    switch (RunModal(box)) {
    case QMessageBox::Ok:
        return kMessageOk;
    case QMessageBox::Yes:
        return kMessageYes;
    case QMessageBox::No:
        return kMessageNo;
    // Cancel, and any result other than the three buttons above, counts as cancelled.
    default:
        return kMessageCancel;
    }
}

void QtMessageSink::Beep(uint32_t) { QApplication::beep(); }

void QtMessageSink::Log(std::string_view text) {
    const std::string line = Cp1252TextToUtf8(text);
    std::fprintf(stderr, "%s\n", line.c_str());
}

// Saves the outer event's state before overwriting it, so that scopes nest: an event handled
// inside another, for instance while a message box runs, has its own modifiers, and the outer ones
// return afterwards. Scopes must therefore end in reverse order of their start.
ScopedEventModifiers::ScopedEventModifiers(Qt::KeyboardModifiers modifiers, uint32_t nativeModifiers)
    : hadPrevious_(g_haveEvent), previous_(g_eventModifiers) {
    g_haveEvent = true;
    g_eventModifiers = modifiers;
    // Without a native mask the last known Caps Lock state stays. A mask of 0x12 turns it on (0x12
    // & 0x2 is 0x2), a mask of 0x10 turns it off.
    if (nativeModifiers != kNoNativeModifiers) {
        g_capsLock = (nativeModifiers & kNativeLockBit) != 0;
    }
}

ScopedEventModifiers::~ScopedEventModifiers() {
    g_haveEvent = hadPrevious_;
    g_eventModifiers = previous_;
}

Qt::KeyboardModifiers ScopedEventModifiers::Current() {
    return g_haveEvent ? g_eventModifiers : QGuiApplication::queryKeyboardModifiers();
}

bool QtKeyboardState::IsShiftDown() const { return ScopedEventModifiers::Current().testFlag(Qt::ShiftModifier); }

bool QtKeyboardState::IsControlDown() const {
    return ScopedEventModifiers::Current().testFlag(Qt::ControlModifier);
}

bool QtKeyboardState::IsCapsLockOn() const { return g_capsLock; }

bool QtKeyboardState::IsLeftAltDown() const {
    const Qt::KeyboardModifiers m = ScopedEventModifiers::Current();
    return m.testFlag(Qt::AltModifier) && !m.testFlag(Qt::GroupSwitchModifier);
}

bool QtKeyboardState::IsAppsKeyDown() const { return g_appsDown; }

void QtKeyboardState::NoteAppsKey(bool down) { g_appsDown = down; }

uint32_t QtClock::CaretBlinkMs() const {
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    // The flash time covers a full on and off cycle, so half of it is one phase: 1000 gives 500.
    // Zero or a negative value, Qt's sign for no blinking, gives the default, and so does 1, whose
    // half would round down to 0.
    return flash > 1 ? static_cast<uint32_t>(flash / 2) : kDefaultCaretBlinkMs;
}

void InstallQtPlatform() {
    // Static because the setters receive addresses that must stay valid after this call.
    static QtMessageSink sink;
    static QtKeyboardState keyboard;
    static QtClock clock;
    // Only the console default gives way, so a second call changes nothing here. The keyboard
    // state further down is replaced without such a check.
    if (dynamic_cast<ConsoleMessageSink*>(&Messages()) != nullptr) {
        SetMessageSink(&sink);
    }
    if (dynamic_cast<SystemClock*>(&GetClock()) != nullptr) {
        SetClock(&clock);
    }
    SetKeyboardState(&keyboard);
}
