// A user's way to every group of a docked template or symbol palette on the X server: a click on the group's button
// where it stands on the bar, or, for a group the bar has no room for, a click on the extension button and then on
// the group's button in the overflow window. The clicks are made by the server.
#pragma once

#include <gtest/gtest.h>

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

// Whether a rectangle of a widget is on the screen whole, as far as the widget shows it.
inline bool Shows(QWidget& widget, const myrect& r) {
    const QRect local(r.left, r.top, r.right - r.left, r.bottom - r.top);
    return !local.isEmpty() && widget.isVisible() && widget.visibleRegion().boundingRect().contains(local);
}

// Clicks group g open through the server; "" when its drop-down opened, else what went wrong. `fromOverflow` tells
// whether the group was reached through the overflow window.
inline std::string OpenGroupByClicks(CToolPalette& palette, size_t g, bool& fromOverflow) {
    fromOverflow = g >= palette.GroupsOnBar();
    if (!fromOverflow) {
        const myrect button = palette.ButtonRect(g);
        if (!Shows(palette, button)) {
            return "its button on the bar is not shown";
        }
        const QPoint at = palette.mapToGlobal(Centre(button));
        if (!xserver::Click(at.x(), at.y())) {
            return "no XTest on this display";
        }
    } else {
        const myrect extension = palette.ExtensionRect();
        if (!Shows(palette, extension)) {
            return "the extension button is not shown";
        }
        if (!palette.Overflow().isVisible()) {
            const QPoint at = palette.mapToGlobal(Centre(extension));
            if (!xserver::Click(at.x(), at.y())) {
                return "no XTest on this display";
            }
            if (!QTest::qWaitFor([&] { return palette.Overflow().isVisible(); }, 3000)) {
                return "the extension button opened no overflow window";
            }
            QTest::qWait(100);
        }
        CToolOverflow& overflow = palette.Overflow();
        const myrect button = overflow.ButtonRect(g);
        if (!Shows(overflow, button)) {
            return "its button in the overflow window is not shown";
        }
        const QPoint at = overflow.mapToGlobal(Centre(button));
        if (!xserver::Click(at.x(), at.y())) {
            return "no XTest on this display";
        }
    }
    if (!QTest::qWaitFor([&] { return palette.Popup().isVisible() && palette.OpenGroup() == static_cast<int32_t>(g); },
                         3000)) {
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
    if (!QTest::qWaitForWindowExposed(&palette.Popup())) {
        return "the drop-down is not on the screen";
    }
    QTest::qWait(200);
    myrect item;
    if (!palette.Popup().GetItemRect(0, item)) {
        return "the drop-down has no first item";
    }
    const int before = TopLevelCount(doc);
    const QPoint at = palette.Popup().mapToGlobal(Centre(item));
    if (!xserver::Click(at.x(), at.y())) {
        return "no XTest on this display";
    }
    if (!QTest::qWaitFor([&] { return TopLevelCount(doc) == before + 1; }, 3000)) {
        return "the item was not inserted";
    }
    if (!QTest::qWaitFor([&] { return !palette.Popup().isVisible() && !palette.Overflow().isVisible(); }, 3000)) {
        return "the drop-down or the overflow window stayed open";
    }
    return "";
}

}  // namespace palette_reach
