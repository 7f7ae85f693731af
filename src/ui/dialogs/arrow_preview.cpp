/*
 * Turns four arrow-head numbers into pixel geometry and paints it. OnDraw reads the item's public
 * numbers at each repaint, hands them to ComputeArrowPreview with the canvas width and draws the
 * result, so the arithmetic needs no canvas. Later strokes cover earlier ones: ink, axis, box,
 * then handles.
 */
#include "ui/dialogs/arrow_preview.h"

#include <QPalette>

#include <algorithm>

#include "platform/canvas/cairo_canvas.h"

namespace {

// A 1-pixel frame whose right and bottom edges lie outside the rectangle.
void Frame(Canvas& canvas, const myrect& r) {
    const mypoint corners[5] = {
        {r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}, {r.left, r.top}};
    canvas.Polyline(corners, 5);
}

}  // namespace

ArrowPreviewGeometry ComputeArrowPreview(int32_t a, int32_t b, int32_t c, int32_t d, int32_t width) {
    // With a = 20, b = 12, c = 9, d = 4 and width = 100 the head runs (9,12), (12,20), (0,10),
    // (12,0), (9,8) and the shaft fills x 6 to 99, y 8 to 11. Starting at two thirds of c, left of
    // the notch, the shaft overlaps the head.
    ArrowPreviewGeometry g;
    g.polygon[0] = mypoint(c, (a + d) / 2);
    g.polygon[1] = mypoint(b, a);
    g.polygon[2] = mypoint(0, a / 2);
    g.polygon[3] = mypoint(b, 0);
    g.polygon[4] = mypoint(c, (a - d) / 2);
    g.shaft = myrect(2 * c / 3, (a - d) / 2, width, (a + d) / 2);
    g.axisFrom = mypoint(0, a / 2);
    g.axisTo = mypoint(140, a / 2);
    g.box = myrect(0, 0, std::max(b, c) + 1, a);
    g.handles[0] = g.polygon[0];
    g.handles[1] = g.polygon[1];
    g.handles[2] = g.polygon[4];
    return g;
}

CArrowPreviewItem::CArrowPreviewItem(QWidget* parent) : CanvasWidget(parent) {}

bool CArrowPreviewItem::RegisterWndClass() { return true; }

void CArrowPreviewItem::OnDraw(CairoCanvas& canvas) {
    const QColor back = palette().color(QPalette::Window);
    canvas.FillRect(myrect(0, 0, canvas.Width(), canvas.Height()),
                    CanvasBrush::Solid(CanvasRgb(static_cast<uint32_t>(back.red()), static_cast<uint32_t>(back.green()),
                                                 static_cast<uint32_t>(back.blue()))));
    if (arrowHeight == -1) {
        return;
    }
    const ArrowPreviewGeometry g =
        ComputeArrowPreview(arrowHeight, peakDistance, centerDistance, lineThickness, canvas.Width());
    // The pen and brush replaced here are selected again at the end, so the canvas keeps its
    // state.
    const CanvasPen oldPen = canvas.SelectPen(CanvasPen::Solid(kArrowInk, 1));
    const CanvasBrush oldBrush = canvas.SelectBrush(CanvasBrush::Solid(kArrowInk));
    canvas.Polygon(g.polygon, 5);
    canvas.FillRect(g.shaft, CanvasBrush::Solid(kArrowInk));
    canvas.SelectPen(CanvasPen::Solid(kArrowAxis, 1));
    canvas.MoveTo(g.axisFrom.x, g.axisFrom.y);
    canvas.LineTo(g.axisTo.x, g.axisTo.y);
    canvas.SelectPen(CanvasPen::Solid(kArrowBox, 1));
    Frame(canvas, g.box);
    canvas.SelectPen(CanvasPen::Solid(kArrowHandle, 1));
    for (const mypoint& h : g.handles) {
        Frame(canvas, myrect(h.x - 1, h.y - 1, h.x + 2, h.y + 2));
    }
    canvas.SelectPen(oldPen);
    canvas.SelectBrush(oldBrush);
}
