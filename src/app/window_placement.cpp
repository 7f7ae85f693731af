/*
 * Computes the rectangle floating windows may occupy from the primary screen's virtual desktop,
 * and holds single coordinates to such a rectangle.
 */
#include "app/window_placement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

void GetWorkAreaRect(myrect& area) {
    QRect geometry;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        geometry = screen->virtualGeometry();
    }
    // The sums are made in 64 bits and held to the int32_t range only at the end. A 1920 x 1080
    // desktop at (0, 0) gives (0, 5, 1870, 1010).
    const int64_t left = geometry.x();
    const int64_t top = int64_t{geometry.y()} + 5;
    auto hold = [](int64_t v) {
        return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : v));
    };
    area.Set(hold(left), hold(top), hold(left + geometry.width() - 50), hold(top + geometry.height() - 75));
}

int32_t ClampToRectX(int32_t x, const myrect& area) {
    if (x < area.left) {
        return area.left;
    }
    return x >= area.right ? area.right : x;
}

int32_t ClampToRectY(int32_t y, const myrect& area) {
    if (y < area.top) {
        return area.top;
    }
    return y >= area.bottom ? area.bottom : y;
}
