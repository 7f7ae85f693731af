#include "x_server.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace xserver {

namespace {

// One connection for the process, to the display of the test (DISPLAY).
Display* Server() {
    static Display* display = XOpenDisplay(nullptr);
    return display;
}

}  // namespace

bool IsShown(uint64_t window) {
    Display* d = Server();
    XWindowAttributes attributes{};
    return d != nullptr && XGetWindowAttributes(d, static_cast<Window>(window), &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

uint64_t FocusWindow() {
    Display* d = Server();
    if (d == nullptr) {
        return 0;
    }
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    return focus == PointerRoot ? 0 : focus;
}

bool Click(int x, int y) {
    Display* d = Server();
    int event = 0, error = 0, major = 0, minor = 0;
    if (d == nullptr || !XTestQueryExtension(d, &event, &error, &major, &minor)) {
        return false;
    }
    XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
    return true;
}

bool TypeKey(const char* keysym) {
    Display* d = Server();
    const KeyCode code = d != nullptr ? XKeysymToKeycode(d, XStringToKeysym(keysym)) : 0;
    if (code == 0) {
        return false;
    }
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XSync(d, False);
    return true;
}

bool WindowManagerRuns() {
    Display* d = Server();
    if (d == nullptr) {
        return false;
    }
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    const bool named = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format,
                                          &count, &left, &data) == Success &&
                       type == XA_WINDOW && count == 1;
    if (data != nullptr) {
        XFree(data);
    }
    return named;
}

void ActivateAsWindowManager(uint64_t window) {
    Display* d = Server();
    if (d == nullptr) {
        return;
    }
    // The server's time now: the time of a change to a property of a window of this connection.
    static const Window clock = [d] {
        XSetWindowAttributes attributes{};
        attributes.event_mask = PropertyChangeMask;
        return XCreateWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent, CWEventMask,
                             &attributes);
    }();
    const Atom tick = XInternAtom(d, "QX_TEST_TIME", False);
    XChangeProperty(d, clock, tick, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent e{};
    XWindowEvent(d, clock, PropertyChangeMask, &e);
    const Time now = e.xproperty.time;

    const auto target = static_cast<Window>(window);
    bool input = true;  // no hints: a window manager gives it the focus
    if (XWMHints* hints = XGetWMHints(d, target)) {
        if ((hints->flags & InputHint) != 0) {
            input = hints->input != 0;
        }
        XFree(hints);
    }
    const Atom takeFocus = XInternAtom(d, "WM_TAKE_FOCUS", False);
    bool notify = false;
    Atom* protocols = nullptr;
    int count = 0;
    if (XGetWMProtocols(d, target, &protocols, &count) != 0) {
        for (int i = 0; i < count; ++i) {
            notify = notify || protocols[i] == takeFocus;
        }
        XFree(protocols);
    }
    if (input) {
        XSetInputFocus(d, target, RevertToPointerRoot, now);
    }
    if (notify) {
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = target;
        message.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        message.xclient.format = 32;
        message.xclient.data.l[0] = static_cast<long>(takeFocus);
        message.xclient.data.l[1] = static_cast<long>(now);
        XSendEvent(d, target, False, NoEventMask, &message);
    }
    XSync(d, False);
}

bool RootPosition(uint64_t window, int& x, int& y) {
    Display* d = Server();
    Window child = 0;
    return d != nullptr && XTranslateCoordinates(d, static_cast<Window>(window), DefaultRootWindow(d), 0, 0, &x, &y,
                                                 &child) != 0;
}

OtherProgramWindow::OtherProgramWindow(int x, int y, int width, int height) {
    Display* d = XOpenDisplay(nullptr);
    display_ = d;
    if (d == nullptr) {
        return;
    }
    XSetWindowAttributes attributes{};
    attributes.background_pixel = WhitePixel(d, DefaultScreen(d));
    const Window w = XCreateWindow(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(width),
                                   static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                   CWBackPixel, &attributes);
    window_ = w;
    XStoreName(d, w, "another program");
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = x;
    hints.y = y;
    hints.width = width;
    hints.height = height;
    XSetWMNormalHints(d, w, &hints);
    XMapWindow(d, w);
    XSync(d, False);
}

OtherProgramWindow::~OtherProgramWindow() {
    if (display_ != nullptr) {
        XCloseDisplay(static_cast<Display*>(display_));
    }
}

void OtherProgramWindow::Activate() {
    auto* d = static_cast<Display*>(display_);
    if (d == nullptr) {
        return;
    }
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = static_cast<Window>(window_);
    message.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = 2;  // from a pager or task bar: the user's own request
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
    XSync(d, False);
}

TopWindowChanges::TopWindowChanges() {
    Display* d = XOpenDisplay(nullptr);
    display_ = d;
    if (d != nullptr) {
        XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
        XSync(d, False);
    }
}

TopWindowChanges::~TopWindowChanges() {
    if (display_ != nullptr) {
        XCloseDisplay(static_cast<Display*>(display_));
    }
}

void TopWindowChanges::Read() {
    auto* d = static_cast<Display*>(display_);
    if (d == nullptr) {
        return;
    }
    XSync(d, False);
    while (XPending(d) > 0) {
        XEvent e{};
        XNextEvent(d, &e);
        if (e.type == MapNotify) {
            ++showings_[e.xmap.window];
        } else if (e.type == UnmapNotify) {
            ++hidings_[e.xunmap.window];
        }
    }
}

int TopWindowChanges::Showings(uint64_t window) const {
    const auto found = showings_.find(window);
    return found != showings_.end() ? found->second : 0;
}

int TopWindowChanges::Hidings(uint64_t window) const {
    const auto found = hidings_.find(window);
    return found != hidings_.end() ? found->second : 0;
}

}  // namespace xserver
