#include "app/framework/window_metrics.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace {

WindowMetrics*& Installed() {
    static WindowMetrics* metrics = nullptr;
    return metrics;
}

}  // namespace

QSize QtWindowMetrics::MinimumFloatingSize() const {
    // A floating frame keeps at least its title bar's buttons and a little room.
    const int title = QApplication::style() != nullptr ? QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight)
                                                       : 18;
    return QSize(std::max(3 * title, 32), std::max(title, 16));
}

int QtWindowMetrics::ScreenHeight() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().height() : 0;
}

void QtWindowMetrics::LearnFromFloatingWindow(const QWidget& window) {
    if (!window.isWindow() || !window.isVisible()) {
        return;
    }
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    // A window manager that has not framed the window yet reports equal rectangles: nothing to learn.
    if (frame == inner) {
        return;
    }
    offsetX_ = std::max(inner.left() - frame.left(), 0);
    offsetY_ = std::max(inner.top() - frame.top(), 0);
}

WindowMetrics& Metrics() {
    static QtWindowMetrics system;
    return Installed() != nullptr ? *Installed() : system;
}

WindowMetrics* SetWindowMetrics(WindowMetrics* metrics) {
    WindowMetrics* previous = Installed();
    Installed() = metrics;
    return previous;
}
