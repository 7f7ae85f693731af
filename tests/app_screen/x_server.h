// What the X server itself says about the program's windows, and input made by the server as a user's: the
// tests of the real screen reach the display through these, on a connection of their own (Xlib's names stay out
// of the Qt and program code).
#pragma once

#include <cstdint>
#include <map>

namespace xserver {

// True when the server shows the window: it and every window it stands in are mapped.
bool IsShown(uint64_t window);
// The window holding the keyboard focus (0 for none or the pointer's window).
uint64_t FocusWindow();
// The pointer moved to a screen point, then the left button pressed and released with nothing between them.
bool Click(int x, int y);
// A key pressed and released, by its X keysym name ("c").
bool TypeKey(const char* keysym);
// True when a window manager runs on the display: the root window names the window manager's check window.
bool WindowManagerRuns();
// Activates a window as a window manager does on a click, at the server's time now: gives it the keyboard focus
// when its hints say it takes input, and sends it WM_TAKE_FOCUS when its protocols list that.
void ActivateAsWindowManager(uint64_t window);

// Where the server shows a window's top left corner on the root window; false when it cannot say.
bool RootPosition(uint64_t window, int& x, int& y);

// A window of another program: a top-level window on a connection of its own, which a window manager manages.
// Shown at its making, gone with the object.
class OtherProgramWindow {
public:
    OtherProgramWindow(int x, int y, int width, int height);
    ~OtherProgramWindow();
    OtherProgramWindow(const OtherProgramWindow&) = delete;
    OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;

    uint64_t Id() const { return window_; }
    // Asks the window manager to activate the window, as a task bar does on a click (_NET_ACTIVE_WINDOW).
    void Activate();

private:
    void* display_ = nullptr;
    uint64_t window_ = 0;
};

// From its making on, what the server tells of the windows at the top (children of the root window): each
// showing (map) and each hiding, whether the server hid the window or its program told the window manager it
// withdrew it.
class TopWindowChanges {
public:
    TopWindowChanges();
    ~TopWindowChanges();
    TopWindowChanges(const TopWindowChanges&) = delete;
    TopWindowChanges& operator=(const TopWindowChanges&) = delete;

    // Reads what the server has told so far.
    void Read();
    int Showings(uint64_t window) const;
    int Hidings(uint64_t window) const;

private:
    void* display_ = nullptr;
    std::map<uint64_t, int> showings_;
    std::map<uint64_t, int> hidings_;
};

}  // namespace xserver
