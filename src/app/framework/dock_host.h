// The bars of a main window: toolbars along the top and bottom edges (optionally each on a row of its own) and
// dock windows, some of which only ever float. Positions are screen coordinates; a floating bar is placed by the
// top-left corner of its floating frame, and reports the rectangle of the bar window itself.
#pragma once

#include <QElapsedTimer>
#include <QPoint>
#include <QRect>

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class QDockWidget;
class QMainWindow;
class QObject;
class QToolBar;

enum class DockEdge { Top, Bottom, Left, Right, Floating };

class DockHost {
public:
    // The stored alignment values of a docked bar.
    static constexpr uint32_t kStyleTop = 10240;     // aligned top, border below
    static constexpr uint32_t kStyleBottom = 33280;  // aligned bottom, border above
    static constexpr uint32_t kStyleLeft = 5120;     // aligned left, border right
    static constexpr uint32_t kStyleRight = 16640;   // aligned right, border left

    explicit DockHost(QMainWindow& window);
    ~DockHost();
    DockHost(const DockHost&) = delete;
    DockHost& operator=(const DockHost&) = delete;

    // Adds a toolbar docked along the top or bottom edge (other edges mean top); `ownRow` keeps it on a row of its
    // own wherever it docks.
    void AddToolBar(QToolBar* bar, DockEdge edge, bool ownRow = false);
    // Adds a dock window along an edge, or floating (hidden until shown). An always-floating window can never be
    // docked, by the user or by Dock.
    void AddDockWindow(QDockWidget* bar, DockEdge edge, bool alwaysFloating = false);

    void Show(QWidget* bar, bool on);
    // Shown (a floating bar counts on its own; a docked bar also while its main window is hidden). The floating
    // bars leave the screen while the main window is minimized and come back where they stood when it comes
    // back; meanwhile they count as shown.
    bool IsVisible(const QWidget* bar) const;
    // Floats a bar with its floating frame's top-left corner at a screen point (a toolbar floats in a window of
    // its own, which the user can dock again by its handle); false for bars this host does not hold.
    bool Float(QWidget* bar, QPoint screenPoint);
    // Docks a bar along an edge; false for an always-floating window, for an edge the bar cannot take (a toolbar
    // docks only along the top and bottom) and for a bar this host does not hold.
    bool Dock(QWidget* bar, DockEdge edge);
    bool IsFloating(const QWidget* bar) const;
    // Forgets a bar (before it is destroyed).
    void Remove(QWidget* bar);
    DockEdge GetDockEdge(const QWidget* bar) const;
    // The bar window itself in screen coordinates (inside its floating frame when it floats).
    QRect WindowRect(const QWidget* bar) const;

    // A docked edge as the stored alignment value and back: 10240 top, 33280 bottom; a stored value other than
    // those two means top. A floating bar reads as top.
    static uint32_t EdgeToStyle(DockEdge edge);
    static DockEdge StyleToEdge(uint32_t style);

private:
    struct Bar {
        QWidget* widget;
        QToolBar* toolBar;
        QDockWidget* dock;
        bool ownRow;
        bool alwaysFloating;
    };
    const Bar* Find(const QWidget* bar) const;
    void PlaceToolBar(const Bar& bar, DockEdge edge);
    // The main window minimized or back: its floating bars hidden with it, or shown again in place.
    void FollowWindowState();
    bool HiddenWithWindow(const QWidget* bar) const;
    void ForgetHiddenWithWindow(const QWidget* bar);

    QMainWindow& window_;
    std::vector<Bar> bars_;
    // The floating bars hidden while the main window is minimized, each with its place (its own corner, inside
    // the manager's frame).
    std::vector<std::pair<QPointer<QWidget>, QPoint>> hiddenWithWindow_;
    // The bars just shown again, each with its place and when: until the window manager's last word on a shown
    // window arrives, the toolkit may pass on a passing place of its (the window at the screen's corner while
    // the manager frames it), which a minimize in that moment must not take for the bar's place.
    struct Restored {
        QPointer<QWidget> bar;
        QPoint place;
        QElapsedTimer since;
    };
    std::vector<Restored> restored_;
    std::unique_ptr<QObject> windowWatch_;
};
