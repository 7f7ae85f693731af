// The arrow preview: its geometry from the four numbers and what it paints, pixel by pixel.
#include <gtest/gtest.h>

#include <QImage>

#include "ui/dialogs/arrow_preview.h"

namespace QX_TEST_FILE {
namespace {

QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b); }

TEST(ArrowPreview, GeometryOfTheHead) {
    const ArrowPreviewGeometry g = ComputeArrowPreview(20, 24, 18, 4, 160);
    const mypoint polygon[5] = {{18, 12}, {24, 20}, {0, 10}, {24, 0}, {18, 8}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(g.polygon[i].x, polygon[i].x) << i;
        EXPECT_EQ(g.polygon[i].y, polygon[i].y) << i;
    }
    EXPECT_EQ(g.shaft, myrect(12, 8, 160, 12));
    EXPECT_EQ(g.axisFrom.y, 10);
    EXPECT_EQ(g.axisTo.x, 140);
    EXPECT_EQ(g.box, myrect(0, 0, 25, 20));
    EXPECT_EQ(g.handles[1].x, 24);
    EXPECT_EQ(g.handles[1].y, 20);
    // An odd height: the tip at the truncated half.
    EXPECT_EQ(ComputeArrowPreview(21, 24, 18, 4, 160).polygon[2].y, 10);
    EXPECT_EQ(ComputeArrowPreview(21, 24, 18, 4, 160).polygon[2].x, 0);
}

TEST(ArrowPreview, PaintsTheHeadShaftAxisBoxAndHandles) {
    CArrowPreviewItem blank;
    blank.resize(160, 30);
    const QImage empty = blank.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = empty.pixel(5, 5);
    // Never given numbers: the background only.
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 160; ++x) {
            ASSERT_EQ(empty.pixel(x, y), background) << x << "," << y;
        }
    }

    CArrowPreviewItem item;
    item.resize(160, 30);
    item.arrowHeight = 20;
    item.peakDistance = 24;
    item.centerDistance = 18;
    item.lineThickness = 4;
    const QImage shot = item.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const struct {
        int x, y;
        QRgb colour;
    } cases[] = {
        {10, 8, Rgb(58, 58, 58)},     // inside the head
        {30, 9, Rgb(58, 58, 58)},     // the shaft
        {30, 7, background},          // above the shaft
        {100, 10, Rgb(0, 0, 255)},    // the axis
        {139, 10, Rgb(0, 0, 255)},    // its last pixel
        {140, 10, Rgb(58, 58, 58)},   // its end point is left out: the shaft shows
        {24, 5, Rgb(170, 170, 170)},  // the box's right edge
        {5, 19, Rgb(170, 170, 170)},  // its bottom edge
        {25, 5, background},
        {17, 11, Rgb(255, 0, 0)},     // the handle at (18, 12)
        {19, 13, Rgb(255, 0, 0)},
        {18, 12, Rgb(58, 58, 58)},    // the handle's centre stays
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shot.pixel(c.x, c.y), c.colour) << c.x << "," << c.y;
    }
}

TEST(ArrowPreview, RegisteringAnswersTrueEveryTime) {
    EXPECT_TRUE(CArrowPreviewItem::RegisterWndClass());
    EXPECT_TRUE(CArrowPreviewItem::RegisterWndClass());
}

}  // namespace
}  // namespace QX_TEST_FILE
