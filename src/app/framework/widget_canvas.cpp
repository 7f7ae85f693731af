/*
 * Keeps an off-screen canvas at a widget's size and shows it. On each paint event CanvasWidget
 * fits the canvas, has OnDraw fill it and then paints the exposed part.
 */
#include "app/framework/widget_canvas.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRect>

bool WidgetCanvas::Fit(QSize size) {
    if (size.width() <= 0 || size.height() <= 0) {
        canvas_.Release();
        return false;
    }
    // The kept image still holds the previous drawing, so OnDraw must cover whatever it wants
    // replaced.
    if (canvas_.Ok() && canvas_.Width() == size.width() && canvas_.Height() == size.height()) {
        return true;
    }
    return canvas_.Create(size.width(), size.height());
}

QImage WidgetCanvas::Image() const {
    if (!canvas_.Ok() || canvas_.Data() == nullptr) {
        return QImage();
    }
    // The canvas keeps every pixel opaque, so its premultiplied bytes are the plain colours.
    return QImage(canvas_.Data(), canvas_.Width(), canvas_.Height(), canvas_.Stride(),
                  QImage::Format_ARGB32_Premultiplied);
}

void WidgetCanvas::Paint(QPainter& painter, const QRect& exposed) const {
    const QImage image = Image();
    if (image.isNull()) {
        painter.fillRect(exposed, Qt::white);
        return;
    }
    painter.drawImage(exposed.topLeft(), image, exposed);
}

// Qt may skip erasing the background because Paint covers the whole exposed area, with the image
// or with white.
CanvasWidget::CanvasWidget(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void CanvasWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (surface_.Fit(*this)) {
        OnDraw(surface_.Canvas());
    }
    surface_.Paint(painter, event->rect());
}
