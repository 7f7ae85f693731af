// The keyboard state the editing engine reads at the moment a command runs (Shift, Ctrl, the left Alt key and
// the Application key held, Caps Lock on). The
// application installs one that asks its window system; until then no modifier is held. Tests install a
// scripted one.
#pragma once

class KeyboardState {
public:
    virtual ~KeyboardState() = default;
    virtual bool IsShiftDown() const = 0;
    virtual bool IsControlDown() const = 0;
    virtual bool IsCapsLockOn() const = 0;
    // The Alt key on the left (not AltGr).
    virtual bool IsLeftAltDown() const = 0;
    // The Application (context menu) key.
    virtual bool IsAppsKeyDown() const = 0;
};

// No key held.
class IdleKeyboardState final : public KeyboardState {
public:
    bool IsShiftDown() const override { return false; }
    bool IsControlDown() const override { return false; }
    bool IsCapsLockOn() const override { return false; }
    bool IsLeftAltDown() const override { return false; }
    bool IsAppsKeyDown() const override { return false; }
};

// Modifiers set by the test.
class ScriptedKeyboardState final : public KeyboardState {
public:
    bool IsShiftDown() const override { return shift; }
    bool IsControlDown() const override { return control; }
    bool IsCapsLockOn() const override { return capsLock; }
    bool IsLeftAltDown() const override { return leftAlt; }
    bool IsAppsKeyDown() const override { return apps; }
    bool shift = false;
    bool control = false;
    bool capsLock = false;
    bool leftAlt = false;
    bool apps = false;
};

// The state in use (an idle one unless another was installed).
KeyboardState& Keyboard();
// Installs a state (not owned; it must outlive its use) and returns the previous one; null restores the idle one.
KeyboardState* SetKeyboardState(KeyboardState* state);

class ScopedKeyboardState {
public:
    explicit ScopedKeyboardState(KeyboardState& state) : previous_(SetKeyboardState(&state)) {}
    ~ScopedKeyboardState() { SetKeyboardState(previous_); }
    ScopedKeyboardState(const ScopedKeyboardState&) = delete;
    ScopedKeyboardState& operator=(const ScopedKeyboardState&) = delete;

private:
    KeyboardState* previous_;
};
