// The Qt forms of the platform's small interfaces: message boxes and beeps, the keyboard state of the event being
// handled, and the clock with the desktop's caret blink time.
#pragma once

#include <Qt>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/messages.h"

class QWidget;

// Message boxes owned by the active window; texts are code page 1252 bytes.
class QtMessageSink final : public MessageSink {
public:
    int Ask(std::string_view text, MessageButtons buttons) override;
    void Beep(uint32_t kind) override;
    void Log(std::string_view text) override;
};

// The modifiers of the input event being handled (so synthetic events count); between events, the window
// system's state.
class QtKeyboardState final : public KeyboardState {
public:
    bool IsShiftDown() const override;
    bool IsControlDown() const override;
};

// Holds the modifiers of one event while it is handled.
class ScopedEventModifiers {
public:
    explicit ScopedEventModifiers(Qt::KeyboardModifiers modifiers);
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

private:
    SystemClock system_;
};

// Installs the three for the application's lifetime; a message sink or clock installed before (tests) stays.
void InstallQtPlatform();
