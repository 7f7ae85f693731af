// The desktop's colours by their classic system-colour index, taken from the application palette, and the
// conversion between canvas colours and Qt colours.
#pragma once

#include <QColor>
#include <QRect>

#include "foundation/myrect.h"
#include "platform/canvas/canvas.h"
#include "platform/system_colors.h"

// The indexes of the platform's system-colour table that the application palette gives.
inline constexpr int kColorWindow = kSysColorWindow;
inline constexpr int kColorWindowText = kSysColorWindowText;
inline constexpr int kColorHighlight = kSysColorHighlight;
inline constexpr int kColorHighlightText = kSysColorHighlightText;
inline constexpr int kColor3dFace = kSysColorBtnFace;
inline constexpr int kColor3dShadow = kSysColorBtnShadow;
inline constexpr int kColorGrayText = kSysColorGrayText;
inline constexpr int kColor3dHilight = kSysColorBtnHighlight;

// The colour of an index from the application palette: window = Base, window text = Text, highlight = Highlight,
// highlight text = HighlightedText, 3D face = Button, 3D shadow = Dark, grey text = disabled Text, 3D highlight
// = Light. Black for any other index.
CanvasColor SystemColor(int index);

// The indexes SystemColor knows, in ascending order.
inline constexpr int kSystemColorIndexes[] = {kColorWindow,        kColorWindowText, kColorHighlight,
                                              kColorHighlightText, kColor3dFace,     kColor3dShadow,
                                              kColorGrayText,      kColor3dHilight};

inline QColor ToQColor(CanvasColor c) {
    return QColor(static_cast<int>(CanvasRed(c)), static_cast<int>(CanvasGreen(c)), static_cast<int>(CanvasBlue(c)));
}
// The Qt colour of a system-colour index.
inline QColor SystemQColor(int index) { return ToQColor(SystemColor(index)); }
// A rectangle as Qt's (left, top, width, height).
inline QRect ToQRect(const myrect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

inline CanvasColor FromQColor(const QColor& c) {
    const QColor rgb = c.toRgb();
    return CanvasRgb(static_cast<uint32_t>(rgb.red()), static_cast<uint32_t>(rgb.green()),
                     static_cast<uint32_t>(rgb.blue()));
}

// Start-up: hands the palette's colours to the headless drawing code by filling the platform's system-colour table
// (which the frame drawers read) at the indexes above; the other indexes keep their defaults.
void InstallSystemColors();
