/*
 * Translates classic colour indexes into colours of the application palette and copies them into
 * the platform's table. The table is a snapshot: a later palette change shows in SystemColor at
 * once, but in the table only after InstallSystemColors runs again.
 */
#include "app/framework/system_colors.h"

#include <QApplication>
#include <QPalette>

CanvasColor SystemColor(int index) {
    const QPalette palette = QApplication::palette();
    switch (index) {
    case kColorWindow:
        return FromQColor(palette.color(QPalette::Active, QPalette::Base));
    case kColorWindowText:
        return FromQColor(palette.color(QPalette::Active, QPalette::Text));
    case kColorHighlight:
        return FromQColor(palette.color(QPalette::Active, QPalette::Highlight));
    case kColorHighlightText:
        return FromQColor(palette.color(QPalette::Active, QPalette::HighlightedText));
    case kColor3dFace:
        return FromQColor(palette.color(QPalette::Active, QPalette::Button));
    case kColor3dShadow:
        return FromQColor(palette.color(QPalette::Active, QPalette::Dark));
    case kColorGrayText:
        // The one colour from the Disabled group: Qt keeps greyed text there, not in a role of its
        // own.
        return FromQColor(palette.color(QPalette::Disabled, QPalette::Text));
    case kColor3dHilight:
        return FromQColor(palette.color(QPalette::Active, QPalette::Light));
    default:
        return kCanvasBlack;
    }
}

void InstallSystemColors() {
    for (const int index : kSystemColorIndexes) {
        SetSystemColor(static_cast<uint32_t>(index), SystemColor(index));
    }
}
