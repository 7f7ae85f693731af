// Painting into widgets with the program's own drawing code: a canvas image the size of the widget, drawn on by
// the drawing context and the frame drawers, and shown by the widget's paint handler without a copy.
#pragma once

#include <QImage>
#include <QSize>
#include <QWidget>

#include "platform/canvas/cairo_canvas.h"

class QPainter;
class QRect;

class WidgetCanvas {
public:
    // Makes the image the given size, white; an image of that size already there is kept as it is. False (no
    // image) for an empty size or when memory is short.
    bool Fit(QSize size);
    bool Fit(const QWidget& widget) { return Fit(widget.size()); }
    CairoCanvas& Canvas() { return canvas_; }
    const CairoCanvas& Canvas() const { return canvas_; }
    // The image over the canvas bytes (valid until the canvas changes size); null without an image.
    QImage Image() const;
    // Shows the exposed part of the image on a painter at the widget origin; white without an image.
    void Paint(QPainter& painter, const QRect& exposed) const;

private:
    CairoCanvas canvas_;
};

// A widget that draws itself on a canvas: each paint fits the canvas to the widget, lets OnDraw paint the whole
// image and shows it.
class CanvasWidget : public QWidget {
public:
    explicit CanvasWidget(QWidget* parent = nullptr);
    WidgetCanvas& Surface() { return surface_; }

protected:
    virtual void OnDraw(CairoCanvas& canvas) = 0;
    void paintEvent(QPaintEvent* event) override;

private:
    WidgetCanvas surface_;
};
