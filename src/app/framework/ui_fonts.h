// The fonts of windows and dialogs by the face names the program asks for, and dialog units.
#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

#include <string_view>

// The installed family that answers a face name: "Arial" is Liberation Sans, "MS Shell Dlg", "MS Sans Serif" and
// "Sans Serif" are DejaVu Sans (ASCII case ignored); other names go through the same substitutions as the
// equation fonts. The answer is fontconfig's match, so a missing family gives its nearest installed one.
QString UiFontFamily(std::string_view face);
// A font of that face, bold or not, with an em height in pixels (at least 1).
QFont UiFont(std::string_view face, bool bold, int pixelHeight);

// The dialog base units of a font: the average width of the 52 ASCII letters (rounded) and the line height.
struct DialogBaseUnits {
    int x = 0;
    int y = 0;
};
DialogBaseUnits DialogUnitsOf(const QFont& font);
// Dialog units to pixels: x · average width / 4, y · height / 8, each rounded to nearest.
QPoint DialogUnitsToPixels(const DialogBaseUnits& units, QPoint dialogPoint);
QRect DialogUnitsToPixels(const DialogBaseUnits& units, const QRect& dialogRect);
