// A user's way to every group of a docked template or symbol palette on the X server: a click on the group's button
// where it stands on the bar, or, for a group the bar has no room for, a click on the extension button and then on
// the group's button in the overflow window. The clicks are made by the server.
//
// Nothing here waits a fixed time: a click is made once the server shows the window it lands on where the program
// put it (a window manager maps a window when it gets to it, and may first place it where it likes), and what the
// click does is looked at once the program has taken the click. On a busy machine both may take long; the limits
// are only there so that a click the program never gets ends the test.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPoint>
#include <QTest>

#include <cstddef>
#include <string>

#include "app/app_modes.h"
#include "app/quintalex_doc.h"
#include "editing/ceqn_editor.h"
#include "model/ceq.h"
#include "ui/frames/palettes/tool_palette.h"
#include "x_server.h"

namespace palette_reach {

inline QPoint Centre(const myrect& r) { return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

// How long a wait for the server or the program may take before the test gives up on it.
constexpr int kPatienceMs = 60000;

// Whether the server shows a top-level window of the program, and shows it where the program has it: its corner on
// the root window is where Qt maps the window's origin, so a point Qt gives for it is where the server clicks.
inline bool StandsInPlace(QWidget& window) {
    if (!window.isVisible() || !xserver::IsShown(window.winId())) {
        return false;
    }
    int x = 0;
    int y = 0;
    return xserver::RootPosition(window.winId(), x, y) && QPoint(x, y) == window.mapToGlobal(QPoint(0, 0));
}

// Waits until a window stands in place and has been painted; false when it does not come to that.
inline bool WaitInPlace(QWidget& window) {
    return QTest::qWaitFor([&] { return StandsInPlace(window); }, kPatienceMs) &&
           QTest::qWaitForWindowExposed(&window, kPatienceMs) && StandsInPlace(window);
}

// Counts the left-button releases that reach a widget of the program while it lives.
class TakenClicks : public QObject {
public:
    TakenClicks() { QApplication::instance()->installEventFilter(this); }
    ~TakenClicks() override { QApplication::instance()->removeEventFilter(this); }
    TakenClicks(const TakenClicks&) = delete;
    TakenClicks& operator=(const TakenClicks&) = delete;
    int Count() const { return count_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease && watched->isWidgetType() &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            ++count_;
        }
        return false;
    }

private:
    int count_ = 0;
};

// Clicks a screen point through the server and waits until the program has taken the click (its release has been
// handled: what the click does at once is done); "" then, else what went wrong.
inline std::string ClickTaken(QPoint at) {
    TakenClicks taken;
    if (!xserver::Click(at.x(), at.y())) {
        return "no XTest on this display";
    }
    if (!QTest::qWaitFor([&] { return taken.Count() > 0; }, kPatienceMs)) {
        return "the program did not get the click";
    }
    return "";
}

// Whether a rectangle of a widget is on the screen whole, as far as the widget shows it.
inline bool Shows(QWidget& widget, const myrect& r) {
    const QRect local(r.left, r.top, r.right - r.left, r.bottom - r.top);
    return !local.isEmpty() && widget.isVisible() && widget.visibleRegion().boundingRect().contains(local);
}

// Clicks group g open through the server; "" when its drop-down opened, else what went wrong. `fromOverflow` tells
// whether the group was reached through the overflow window.
inline std::string OpenGroupByClicks(CToolPalette& palette, size_t g, bool& fromOverflow) {
    fromOverflow = g >= palette.GroupsOnBar();
    if (!WaitInPlace(*palette.window())) {
        return "the palette's window is not shown in place";
    }
    if (!fromOverflow) {
        const myrect button = palette.ButtonRect(g);
        if (!Shows(palette, button)) {
            return "its button on the bar is not shown";
        }
        if (std::string failure = ClickTaken(palette.mapToGlobal(Centre(button))); !failure.empty()) {
            return failure;
        }
    } else {
        const myrect extension = palette.ExtensionRect();
        if (!Shows(palette, extension)) {
            return "the extension button is not shown";
        }
        if (!palette.Overflow().isVisible()) {
            if (std::string failure = ClickTaken(palette.mapToGlobal(Centre(extension))); !failure.empty()) {
                return failure;
            }
            if (!palette.Overflow().isVisible()) {
                return "the extension button opened no overflow window";
            }
        }
        CToolOverflow& overflow = palette.Overflow();
        if (!WaitInPlace(overflow)) {
            return "the overflow window is not shown in place";
        }
        const myrect button = overflow.ButtonRect(g);
        if (!Shows(overflow, button)) {
            return "its button in the overflow window is not shown";
        }
        if (std::string failure = ClickTaken(overflow.mapToGlobal(Centre(button))); !failure.empty()) {
            return failure;
        }
    }
    if (!palette.Popup().isVisible() || palette.OpenGroup() != static_cast<int32_t>(g)) {
        return "its drop-down did not open";
    }
    return "";
}

inline int TopLevelCount(CQuintalexDoc* doc) {
    int n = 0;
    for (ceq* c = doc->Engine()->GetRoot()->firstChild; c != nullptr; c = c->next) {
        ++n;
    }
    return n;
}

// Clicks the first item of the open drop-down through the server; "" when it went into the active equation and
// every window of the palette closed.
inline std::string InsertFirstItemByClick(CToolPalette& palette) {
    CQuintalexDoc* doc = GetActiveQuintalexDoc();
    if (doc == nullptr || doc->Engine()->GetRoot() == nullptr) {
        return "no active equation";
    }
    if (!WaitInPlace(palette.Popup())) {
        return "the drop-down is not on the screen where the palette put it";
    }
    myrect item;
    if (!palette.Popup().GetItemRect(0, item)) {
        return "the drop-down has no first item";
    }
    const int before = TopLevelCount(doc);
    if (std::string failure = ClickTaken(palette.Popup().mapToGlobal(Centre(item))); !failure.empty()) {
        return failure;
    }
    // The release inserts the item and closes the palette's windows before it returns.
    if (TopLevelCount(doc) != before + 1) {
        return "the item was not inserted";
    }
    if (palette.Popup().isVisible() || palette.Overflow().isVisible()) {
        return "the drop-down or the overflow window stayed open";
    }
    return "";
}

}  // namespace palette_reach
