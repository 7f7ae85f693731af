// The arrow preview of the Shape page: the shape of an arrow head drawn from four numbers in pixels (height,
// distance of the back corners from the tip, distance of the notch from the tip, shaft thickness), with its
// shaft, axis, bounding box and the three handle points. The owner writes the numbers and repaints it.
#pragma once

#include <cstdint>

#include "app/framework/widget_canvas.h"
#include "foundation/mypoint.h"
#include "foundation/myrect.h"
#include "platform/canvas/canvas.h"

inline constexpr CanvasColor kArrowInk = CanvasRgb(58, 58, 58);
inline constexpr CanvasColor kArrowAxis = CanvasRgb(0, 0, 255);
inline constexpr CanvasColor kArrowBox = CanvasRgb(170, 170, 170);
inline constexpr CanvasColor kArrowHandle = CanvasRgb(255, 0, 0);

// Where the parts of the preview go, for a client area `width` pixels wide. Halves drop the fraction.
struct ArrowPreviewGeometry {
    mypoint polygon[5];  // the head: tip at the left edge
    myrect shaft;        // filled, right and bottom edges left out
    mypoint axisFrom;    // a line whose end point is left out
    mypoint axisTo;
    myrect box;          // a frame whose right and bottom edges lie outside it
    mypoint handles[3];  // each marked by a frame around the 3 x 3 pixels centred on it
};
ArrowPreviewGeometry ComputeArrowPreview(int32_t height, int32_t peak, int32_t center, int32_t thickness,
                                         int32_t width);

class CArrowPreviewItem : public CanvasWidget {
public:
    explicit CArrowPreviewItem(QWidget* parent = nullptr);

    // The numbers; while arrowHeight is -1 nothing but the background is drawn.
    int32_t arrowHeight = -1;
    int32_t peakDistance = -1;
    int32_t centerDistance = -1;
    int32_t lineThickness = -1;

    // Nothing to register with Qt: widgets of this class are made by their owner. True every time.
    static bool RegisterWndClass();

protected:
    void OnDraw(CairoCanvas& canvas) override;
};
