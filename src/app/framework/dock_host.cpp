#include "app/framework/dock_host.h"

#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>
#include <QToolBar>

#include <algorithm>
#include <functional>

#include "app/framework/window_metrics.h"

namespace {

Qt::ToolBarArea ToolBarArea(DockEdge edge) {
    return edge == DockEdge::Bottom ? Qt::BottomToolBarArea : Qt::TopToolBarArea;
}

Qt::DockWidgetArea DockArea(DockEdge edge) {
    switch (edge) {
    case DockEdge::Bottom:
        return Qt::BottomDockWidgetArea;
    case DockEdge::Left:
        return Qt::LeftDockWidgetArea;
    case DockEdge::Right:
        return Qt::RightDockWidgetArea;
    default:
        return Qt::TopDockWidgetArea;
    }
}

DockEdge EdgeOfArea(int area) {
    switch (area) {
    case Qt::BottomDockWidgetArea:  // Qt::BottomToolBarArea has the same value
        return DockEdge::Bottom;
    case Qt::LeftDockWidgetArea:
        return DockEdge::Left;
    case Qt::RightDockWidgetArea:
        return DockEdge::Right;
    default:
        return DockEdge::Top;
    }
}

// A bar added to a window already on screen shows at once (unless it was hidden on purpose).
void ShowUnlessHidden(QWidget* bar) {
    if (!bar->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
        bar->show();
    }
}

// Tells of each change of a window's state (minimized, maximized, normal).
class WindowStateWatch final : public QObject {
public:
    WindowStateWatch(QWidget& window, std::function<void()> changed) : changed_(std::move(changed)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange) {
            changed_();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> changed_;
};

}  // namespace

DockHost::DockHost(QMainWindow& window)
    : window_(window), windowWatch_(std::make_unique<WindowStateWatch>(window, [this] { FollowWindowState(); })) {}

DockHost::~DockHost() = default;

void DockHost::FollowWindowState() {
    if (window_.isMinimized()) {
        // A bar shown again a moment ago stands where it was put, whatever passing place the toolkit last heard.
        constexpr qint64 kSettleMs = 2000;
        const auto placeOf = [this](const QWidget* w) {
            for (const Restored& r : restored_) {
                if (r.bar == w && r.since.isValid() && r.since.elapsed() < kSettleMs) {
                    return r.place;
                }
            }
            return w->geometry().topLeft();
        };
        // The window manager may leave a window of the program's own on the screen (or minimize it as a window
        // of its own); hidden, it goes with the main window whatever the manager does.
        for (const Bar& b : bars_) {
            QWidget* w = b.widget;
            if (w->isWindow() && w->isVisible() && !HiddenWithWindow(w)) {
                hiddenWithWindow_.emplace_back(w, placeOf(w));
                w->hide();
            }
        }
        restored_.clear();
        return;
    }
    if (hiddenWithWindow_.empty() || !window_.isVisible()) {
        return;
    }
    const auto hidden = std::move(hiddenWithWindow_);
    hiddenWithWindow_.clear();
    for (const auto& [w, place] : hidden) {
        if (w.isNull() || Find(w) == nullptr || !w->isWindow()) {
            continue;
        }
        // Minimized with the main window by the manager, it would be shown minimized, and ask the manager to
        // minimize its main window again.
        if (w->windowState().testFlag(Qt::WindowMinimized)) {
            w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        }
        // The window's own corner, not its frame's: where the manager's frame goes then needs no frame widths the
        // toolkit may have forgotten while the window was hidden.
        w->setGeometry(QRect(place, w->size()));
        w->show();
        restored_.push_back(Restored{w, place, QElapsedTimer()});
        restored_.back().since.start();
    }
}

bool DockHost::HiddenWithWindow(const QWidget* bar) const {
    return std::any_of(hiddenWithWindow_.begin(), hiddenWithWindow_.end(),
                       [bar](const auto& hidden) { return hidden.first == bar; });
}

void DockHost::ForgetHiddenWithWindow(const QWidget* bar) {
    std::erase_if(hiddenWithWindow_, [bar](const auto& hidden) { return hidden.first == bar; });
}

const DockHost::Bar* DockHost::Find(const QWidget* bar) const {
    const auto found = std::find_if(bars_.begin(), bars_.end(), [bar](const Bar& b) { return b.widget == bar; });
    return bar != nullptr && found != bars_.end() ? &*found : nullptr;
}

void DockHost::PlaceToolBar(const Bar& bar, DockEdge edge) {
    // A floating toolbar that is shown stays shown once docked.
    const bool floatingShown = bar.toolBar->isWindow() && bar.toolBar->isVisible();
    if (bar.ownRow && window_.toolBarBreak(bar.toolBar)) {
        window_.removeToolBarBreak(bar.toolBar);
    }
    const Qt::ToolBarArea area = ToolBarArea(edge);
    // A row of its own: a break before the bar and one after it for the bars that come later.
    if (bar.ownRow) {
        window_.addToolBarBreak(area);
    }
    window_.addToolBar(area, bar.toolBar);
    if (bar.ownRow) {
        window_.addToolBarBreak(area);
    }
    if (floatingShown) {
        bar.toolBar->show();
    }
    ShowUnlessHidden(bar.widget);
}

void DockHost::AddToolBar(QToolBar* bar, DockEdge edge, bool ownRow) {
    if (bar == nullptr || Find(bar) != nullptr) {
        return;
    }
    bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    bars_.push_back(Bar{bar, bar, nullptr, ownRow, false});
    PlaceToolBar(bars_.back(), edge);
}

void DockHost::AddDockWindow(QDockWidget* bar, DockEdge edge, bool alwaysFloating) {
    if (bar == nullptr || Find(bar) != nullptr) {
        return;
    }
    bars_.push_back(Bar{bar, nullptr, bar, false, alwaysFloating});
    if (alwaysFloating) {
        bar->setAllowedAreas(Qt::NoDockWidgetArea);
    }
    window_.addDockWidget(DockArea(edge), bar);
    if (alwaysFloating || edge == DockEdge::Floating) {
        // Hidden before it becomes a window of its own, so that floating it does not show it for a moment: a
        // window shown, hidden and shown again at once can be lost by a window manager that sees the hiding
        // last (the window stays unmapped while it counts as shown).
        bar->hide();
        bar->setFloating(true);
    } else {
        ShowUnlessHidden(bar);
    }
}

void DockHost::Show(QWidget* bar, bool on) {
    if (Find(bar) == nullptr) {
        return;
    }
    // Shown or hidden by the program while the main window is minimized: it stays as it is now told.
    ForgetHiddenWithWindow(bar);
    bar->setVisible(on);
    if (on) {
        if (const Bar* b = Find(bar); b->dock != nullptr && b->dock->isFloating()) {
            Metrics().LearnFromFloatingWindow(*b->dock);
        }
    }
}

bool DockHost::IsVisible(const QWidget* bar) const {
    return Find(bar) != nullptr && (bar->isVisibleTo(&window_) || HiddenWithWindow(bar));
}

bool DockHost::Float(QWidget* bar, QPoint screenPoint) {
    const Bar* b = Find(bar);
    if (b == nullptr) {
        return false;
    }
    if (b->toolBar != nullptr) {
        QToolBar* toolBar = b->toolBar;
        const bool shown = !(toolBar->isHidden() && toolBar->testAttribute(Qt::WA_WState_ExplicitShowHide));
        // A tool window of its own, framed like the floating dock windows. A bar that floats already only moves:
        // changing a shown window's flags hides and shows it again.
        const bool framedTool = toolBar->isWindow() && toolBar->windowType() == Qt::Tool &&
                                !toolBar->windowFlags().testAnyFlags(Qt::FramelessWindowHint |
                                                                     Qt::X11BypassWindowManagerHint);
        if (!framedTool) {
            toolBar->setWindowFlags(Qt::Tool);
        }
        toolBar->adjustSize();
        toolBar->move(screenPoint);
        if (shown) {
            toolBar->show();
            Metrics().LearnFromFloatingWindow(*toolBar);
        }
        return true;
    }
    QDockWidget* dock = b->dock;
    // Floating a window that floats already would hide and show it again; it only moves.
    if (!dock->isFloating()) {
        dock->setFloating(true);
    }
    const QSize minimum = Metrics().MinimumFloatingSize();
    dock->resize(std::max(dock->width(), minimum.width()), std::max(dock->height(), minimum.height()));
    dock->move(screenPoint);  // a window's position is its frame's corner
    dock->show();
    Metrics().LearnFromFloatingWindow(*dock);
    return true;
}

bool DockHost::Dock(QWidget* bar, DockEdge edge) {
    const Bar* b = Find(bar);
    if (b == nullptr || edge == DockEdge::Floating) {
        return false;
    }
    if (b->toolBar != nullptr) {
        if (edge != DockEdge::Top && edge != DockEdge::Bottom) {
            return false;
        }
        PlaceToolBar(*b, edge);
        return true;
    }
    if (b->alwaysFloating) {
        return false;
    }
    b->dock->setFloating(false);
    window_.addDockWidget(DockArea(edge), b->dock);
    return true;
}

bool DockHost::IsFloating(const QWidget* bar) const {
    const Bar* b = Find(bar);
    if (b == nullptr) {
        return false;
    }
    return b->toolBar != nullptr ? b->toolBar->isFloating() : b->dock->isFloating();
}

void DockHost::Remove(QWidget* bar) {
    ForgetHiddenWithWindow(bar);
    std::erase_if(bars_, [bar](const Bar& b) { return b.widget == bar; });
}

DockEdge DockHost::GetDockEdge(const QWidget* bar) const {
    const Bar* b = Find(bar);
    if (b == nullptr) {
        return DockEdge::Top;
    }
    if (IsFloating(bar)) {
        return DockEdge::Floating;
    }
    return b->toolBar != nullptr ? EdgeOfArea(window_.toolBarArea(b->toolBar))
                                 : EdgeOfArea(window_.dockWidgetArea(b->dock));
}

QRect DockHost::WindowRect(const QWidget* bar) const {
    if (bar == nullptr) {
        return QRect();
    }
    return QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
}

uint32_t DockHost::EdgeToStyle(DockEdge edge) {
    switch (edge) {
    case DockEdge::Bottom:
        return kStyleBottom;
    case DockEdge::Left:
        return kStyleLeft;
    case DockEdge::Right:
        return kStyleRight;
    default:
        return kStyleTop;
    }
}

DockEdge DockHost::StyleToEdge(uint32_t style) { return style == kStyleBottom ? DockEdge::Bottom : DockEdge::Top; }
