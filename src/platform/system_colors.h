// The desktop's system colours, by the classic colour index (button face, shadow, highlight, window text, ...),
// as 0x00BBGGRR values. Headless runs get a fixed light scheme; the application fills the table from its
// toolkit's palette at start-up and whenever the desktop's colours change.
#pragma once

#include <cstdint>

enum SystemColorIndex : uint32_t {
    kSysColorScrollbar = 0,
    kSysColorBackground = 1,
    kSysColorActiveCaption = 2,
    kSysColorInactiveCaption = 3,
    kSysColorMenu = 4,
    kSysColorWindow = 5,
    kSysColorWindowFrame = 6,
    kSysColorMenuText = 7,
    kSysColorWindowText = 8,
    kSysColorCaptionText = 9,
    kSysColorActiveBorder = 10,
    kSysColorInactiveBorder = 11,
    kSysColorAppWorkspace = 12,
    kSysColorHighlight = 13,
    kSysColorHighlightText = 14,
    kSysColorBtnFace = 15,  // also the 3-D face
    kSysColorBtnShadow = 16,
    kSysColorGrayText = 17,
    kSysColorBtnText = 18,
    kSysColorInactiveCaptionText = 19,
    kSysColorBtnHighlight = 20,
    kSysColor3DDarkShadow = 21,
    kSysColor3DLight = 22,
    kSysColorInfoText = 23,
    kSysColorInfoBackground = 24,
    kSysColorHotLight = 26,
    kSysColorGradientActiveCaption = 27,
    kSysColorGradientInactiveCaption = 28,
    kSysColorMenuHighlight = 29,
    kSysColorMenuBar = 30,
};
inline constexpr uint32_t kSysColor3DFace = kSysColorBtnFace;
inline constexpr uint32_t kSysColorCount = 31;

// The colour of an index; black for an index outside the table.
uint32_t GetSystemColor(uint32_t index);
// Sets one colour (indices outside the table are ignored).
void SetSystemColor(uint32_t index, uint32_t color);
// Back to the fixed defaults.
void ResetSystemColors();
