/*
 * Paints the About picture in code and shows it in a fixed-size dialog above a version line and a
 * build date line. RegisterAboutPicture ties the drawing function to kPictureId, and paintEvent
 * asks for that id through LoadBitmapResource at each repaint, so the registration belongs before
 * the dialog is first shown. The two text lines sit at fixed client pixels, while the Close button
 * and the starting size of the window are given in dialog units and so vary with the font.
 */
#include "app/about_dialog.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

#include "app/framework/resources.h"
#include "app/framework/ui_fonts.h"
#include "exchange/update_check.h"
#include "platform/canvas/point_font.h"

namespace {

constexpr int kCloseId = 1;

// The picture: the program's name in its fonts over a soft gradient, and a formula.
QImage DrawAboutPicture(int32_t) {
    // A new QImage holds undefined pixels; the gradient fill below covers the whole rectangle
    // before anything else is drawn.
    QImage image(CAboutDlg::kPictureWidth, CAboutDlg::kPictureHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient sky(0, 0, 0, image.height());
    sky.setColorAt(0.0, QColor(250, 250, 244));
    sky.setColorAt(1.0, QColor(214, 222, 236));
    painter.fillRect(image.rect(), sky);
    painter.setPen(QColor(30, 50, 110));
    painter.setFont(UiFont("Times New Roman", true, 46));
    painter.drawText(QRect(0, 28, image.width(), 64), Qt::AlignHCenter | Qt::AlignVCenter,
                     QStringLiteral("Quintalex"));
    painter.setFont(UiFont("Times New Roman", false, 22));
    painter.drawText(QRect(0, 92, image.width(), 30), Qt::AlignHCenter | Qt::AlignVCenter,
                     QStringLiteral("Mini Edition"));
    // The quadratic formula, set by hand.
    painter.setPen(QColor(20, 20, 20));
    const QFont italic = [] {
        QFont f = UiFont("Times New Roman", false, 26);
        f.setItalic(true);
        return f;
    }();
    painter.setFont(italic);
    // The fraction bar's y, from which the formula is placed: the numerator box covers 143 to 182,
    // the denominator box starts at 209, and "x =" spans 185 to 224 so that it centres on the bar.
    const int axis = 205;
    painter.drawText(QRect(70, axis - 20, 60, 40), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("x ="));
    // The literals are split before each "b" because a hex escape takes in every hex digit that
    // follows, and b is one.
    painter.drawText(QRect(140, axis - 62, 240, 40), Qt::AlignHCenter | Qt::AlignVCenter,
                     QString::fromUtf8("\xe2\x88\x92" "b \xc2\xb1 \xe2\x88\x9a" "b\xc2\xb2 \xe2\x88\x92 4ac"));
    painter.drawLine(140, axis, 380, axis);
    painter.drawText(QRect(140, axis + 4, 240, 40), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("2a"));
    painter.setPen(QColor(120, 130, 150));
    // A one-pixel outline falls one pixel past the rectangle's right and bottom edges, so the size
    // is cut by one to keep the frame inside the image.
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

}  // namespace

void RegisterAboutPicture() { RegisterBitmapGenerator(CAboutDlg::kPictureId, CAboutDlg::kPictureId, DrawAboutPicture); }

QString CAboutDlg::VersionLine() {
    return QString::asprintf("Version No. : %s  (%s-r%d)", kTitle, kOwnVersionText, kOwnBuild);
}

QString CAboutDlg::BuildDateLine() { return QString::asprintf("Build Date : %s", kOwnReleaseDate); }

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromLatin1(kTitle));
    setObjectName(QStringLiteral("dialog%1").arg(kDialogId));
    const QFont font = UiFont("MS Sans Serif", false, 12);
    setFont(font);
    const DialogBaseUnits units = DialogUnitsOf(font);
    QSize size = DialogUnitsToPixels(units, QRect(0, 0, 305, 230)).size();
    // The picture and the two lines always fit.
    size = size.expandedTo(QSize(kPictureWidth, BuildDateRect().bottom() + 1));
    setFixedSize(size);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("item%1").arg(kCloseId));
    close->setGeometry(DialogUnitsToPixels(units, QRect(245, 205, 50, 14)));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void CAboutDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const PointFont point = CreatePointFont("Arial", 0, 8);
    painter.setFont(UiFont("Arial", false, point.font.pixelHeight));
    const QImage picture = LoadBitmapResource(kPictureId);
    // Without a picture the area stays blank and the two lines are still drawn.
    if (!picture.isNull()) {
        painter.drawImage(QPoint(0, 0), picture);
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setClipRect(VersionRect());
    painter.drawText(VersionRect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, VersionLine());
    // This replaces the clip of the version line; otherwise the date, which lies below it, would
    // be cut away.
    painter.setClipRect(BuildDateRect());
    painter.drawText(BuildDateRect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, BuildDateLine());
}
