// The pictures of the element format dialogs, drawn by the program and registered by id: the fence and bar
// strips of the pickers and the composed-fence previews (each kind drawn by its own stretchy handler), the frame
// strips (a framed box per style), the samples of the alignment choices and the small pictures beside fields.
// Everything outside the ink is the key colour.
#pragma once

#include <QImage>

#include <cstdint>

#include "platform/canvas/canvas.h"

inline constexpr CanvasColor kPictureKey = CanvasRgb(255, 0, 255);
inline constexpr int32_t kFenceStripLeft = 3301;     // fence kinds of indices 0-12
inline constexpr int32_t kFenceStripRight = 3302;    // fence kinds of indices 13-25
inline constexpr int32_t kFencePreviewFirst = 3350;  // 3350 the empty side, 3351 + i the kind of index i
inline constexpr int32_t kHorizontalStripFirst = 3401;
inline constexpr int32_t kHorizontalStripSecond = 3402;
inline constexpr int32_t kFrameStripFirst = 3251;  // 3251-3255, eight styles each (the last five)

// Registers the generators (once per process).
void RegisterElementDialogPictures();

// A picture with its key-colour pixels made fully transparent.
QImage KeyedTransparent(const QImage& image);
