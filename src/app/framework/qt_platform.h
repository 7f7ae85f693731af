// The Qt forms of the platform's small interfaces: message boxes and beeps, the keyboard state of the event being
// handled, and the clock with the desktop's caret blink time.
#pragma once

#include <QString>
#include <Qt>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/messages.h"

class QWidget;

// Message boxes owned by the active window; texts are code page 1252 bytes.
class QtMessageSink final : public MessageSink {
public:
    int Ask(std::string_view text, MessageButtons buttons) override;
    // A box without owner, with its own caption and icon.
    int AskCaptioned(std::string_view text, MessageButtons buttons, std::string_view caption,
                     MessageIcon icon) override;
    // A UTF-8 text shows every character it holds.
    int AskUnicode(std::string_view utf8, MessageButtons buttons) override;
    void Beep(uint32_t kind) override;
    void Log(std::string_view text) override;

private:
    static int ShowBox(QWidget* owner, const QString& text, MessageButtons buttons, std::string_view caption,
                       MessageIcon icon);
};

// The modifiers of the input event being handled (so synthetic events count); between events, the window
// system's state. Caps Lock is the Lock bit of the last key event's native modifiers (X11 and xkb: 0x2); left
// Alt is Alt without AltGr; the Application key is held from its press to its release.
class QtKeyboardState final : public KeyboardState {
public:
    bool IsShiftDown() const override;
    bool IsControlDown() const override;
    bool IsCapsLockOn() const override;
    bool IsLeftAltDown() const override;
    bool IsAppsKeyDown() const override;
    // The Application key went down (true) or up (false).
    static void NoteAppsKey(bool down);
};

// Holds the modifiers of one event while it is handled.
class ScopedEventModifiers {
public:
    static constexpr uint32_t kNoNativeModifiers = 0xFFFFFFFFu;
    static constexpr uint32_t kNativeLockBit = 0x2;
    // `nativeModifiers`: the key event's native modifier mask, which carries Caps Lock.
    explicit ScopedEventModifiers(Qt::KeyboardModifiers modifiers, uint32_t nativeModifiers = kNoNativeModifiers);
    ~ScopedEventModifiers();
    ScopedEventModifiers(const ScopedEventModifiers&) = delete;
    ScopedEventModifiers& operator=(const ScopedEventModifiers&) = delete;
    // The modifiers of the event being handled, or the window system's between events.
    static Qt::KeyboardModifiers Current();

private:
    bool hadPrevious_;
    Qt::KeyboardModifiers previous_;
};

// The system clock with the caret blink half-period from the desktop's cursor flash time.
class QtClock final : public Clock {
public:
    LocalTime Now() const override { return system_.Now(); }
    uint32_t TickMs() const override { return system_.TickMs(); }
    uint32_t CaretBlinkMs() const override;
    int64_t UnixTime() const override { return system_.UnixTime(); }

private:
    SystemClock system_;
};

// Installs the three for the application's lifetime; a message sink or clock installed before (tests) stays.
void InstallQtPlatform();
