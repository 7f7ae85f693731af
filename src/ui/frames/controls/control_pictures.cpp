// The pictures of the nudge controls, drawn rather than loaded: the pad of nine raised arrow keys (enabled and
// greyed) and the two small arrows beside its number fields.
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cmath>

#include "ui/frames/controls/custom_controls.h"

namespace {

const QColor kFace(192, 192, 192);
const QColor kShadow(128, 128, 128);
const QColor kHilight(255, 255, 255);

// A raised key: light top-left edge, dark bottom-right edge, face inside.
void DrawRaised(QPainter& painter, const QPainterPath& shape) {
    const QPainterPath downRight = shape.translated(1, 1);
    const QPainterPath upLeft = shape.translated(-1, -1);
    painter.fillPath(shape, kShadow);
    const QPainterPath lit = shape.intersected(downRight);
    painter.fillPath(lit, kHilight);
    painter.fillPath(lit.intersected(upLeft), kFace);
}

// A small filled triangle pointing along `angle` degrees (0 = up, clockwise) around a centre.
QPainterPath Arrow(QPointF centre, double angle, double size) {
    QPainterPath arrow;
    arrow.moveTo(0, -size);
    arrow.lineTo(size, size * 0.5);
    arrow.lineTo(-size, size * 0.5);
    arrow.closeSubpath();
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(angle);
    return t.map(arrow);
}

QImage DrawPad(bool enabled) {
    QImage image(59, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    static constexpr double kAngles[9] = {315, 0, 45, 270, -1, 90, 225, 180, 135};
    for (int region = 0; region < 9; ++region) {
        const QPainterPath& shape = CNudgeButtonsItem::RegionPath(region);
        DrawRaised(painter, shape);
        const QPointF centre = shape.boundingRect().center();
        QPainterPath mark;
        if (kAngles[region] < 0) {
            mark.addEllipse(centre, 2.5, 2.5);
        } else {
            mark = Arrow(centre, kAngles[region], 3.5);
        }
        if (enabled) {
            painter.fillPath(mark, Qt::black);
        } else {
            painter.fillPath(mark.translated(1, 1), kHilight);
            painter.fillPath(mark, kShadow);
        }
    }
    return image;
}

// A double-headed arrow on the key colour, across (horizontal) or up and down.
QImage DrawSmallArrow(bool horizontal) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(QColor(0, 128, 128));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    QPainterPath arrow;
    arrow.addRect(QRectF(4, 7, 8, 2));
    arrow.addPath(Arrow(QPointF(3, 8), 270, 3));
    arrow.addPath(Arrow(QPointF(13, 8), 90, 3));
    if (!horizontal) {
        QTransform t;
        t.translate(8, 8);
        t.rotate(90);
        t.translate(-8, -8);
        arrow = t.map(arrow);
    }
    arrow.setFillRule(Qt::WindingFill);
    painter.fillPath(arrow, Qt::black);
    return image;
}

}  // namespace

QImage DrawControlPicture(int32_t id) {
    switch (id) {
    case kNudgePadPicture:
        return DrawPad(true);
    case kNudgePadDisabledPicture:
        return DrawPad(false);
    case kNudgeHorizontalPicture:
        return DrawSmallArrow(true);
    case kNudgeVerticalPicture:
        return DrawSmallArrow(false);
    default:
        return QImage();
    }
}
