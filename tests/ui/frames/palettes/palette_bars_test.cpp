// The palette bars and the content of a detached palette window as widgets: sizes at a zoom, where the palette
// sits, and the picture painted over the face colour.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "app/framework/palette_view_type.h"
#include "app/framework/resources.h"
#include "app/framework/system_colors.h"
#include "ui/frames/palettes/detached_palette_table.h"
#include "ui/frames/palettes/palette_bars.h"
#include "ui/frames/palettes/palette_geometry.h"
#include "ui/frames/palettes/palette_pictures.h"
#include "ui/frames/palettes/palette_zoom.h"

namespace QX_TEST_FILE {
namespace {

TEST(PaletteItemBar, GreyViewSizesFollowTheDockedZoomLevel) {
    ScopedPaletteViewType view(kPaletteViewLightGrey);
    ScopedPaletteZoom zoom(2, 0);
    CSymbolItemDialogBar bar;
    bar.Create(nullptr, QStringLiteral("Symbol"), QSize(615, 44));
    EXPECT_EQ(bar.windowTitle().toStdString(), "Symbol");
    bar.RecalcForZoom();
    const PaletteSize want = PerZoomPaletteSize(PaletteLevelMetrics(2));
    EXPECT_EQ(bar.Sizes().horzThickness, want.cy);
    EXPECT_EQ(bar.Sizes().floatWidth, want.cx);
    // A bar of its own floats: its floating size, and the palette 4 pixels in from the left.
    EXPECT_EQ(bar.Dock(), BarDock::Floating);
    EXPECT_EQ(bar.sizeHint(), QSize(want.cx, want.cy));
    bar.show();
    bar.resize(want.cx, want.cy);
    EXPECT_EQ(bar.Palette()->geometry(), QRect(4, 2, want.cx - 8, want.cy - 4));
    // A size of 0 leaves the palette where it was.
    bar.resize(0, 30);
    EXPECT_EQ(bar.Palette()->geometry(), QRect(4, 2, want.cx - 8, want.cy - 4));
}

TEST(PaletteItemBar, ClassicViewScalesByTheZoomPercent) {
    ScopedPaletteViewType view(kPaletteViewClassic);
    CTemplateItemDialogBar bar;
    bar.Create(nullptr, QStringLiteral("Template"), QSize(615, 44));
    bar.SetZoomPercent(150);
    EXPECT_EQ(bar.sizeHint(), QSize(923, 66));
    EXPECT_EQ(bar.CalcFixedLayout(false, true), (BarExtent{923, 66}));
}

// The content of the window of group 0 of the symbol palette.
TEST(ToolFloat, ImageSizeFollowsTheZoomInTheClassicView) {
    ScopedPaletteViewType view(kPaletteViewClassic);
    PalettePictures::Register();
    const int32_t id = DetachedPalettePicture(DetachedPaletteIndex(1, 0), kPaletteViewClassic, 0);
    const QImage picture = LoadBitmapResource(id);
    ASSERT_FALSE(picture.isNull());
    CToolFloat tool;
    tool.SetZoomPercent(150);
    ASSERT_TRUE(tool.Create(nullptr, 1, 0, id));
    const BarExtent size = tool.GetImageSize();
    EXPECT_EQ(size, (BarExtent{static_cast<int32_t>(picture.width() * 1.5), static_cast<int32_t>(picture.height() * 1.5)}));
    EXPECT_EQ(tool.size(), QSize(size.cx, size.cy));
    // The window of a detached palette takes the sizes from its content.
    CFloatDialogBar bar;
    ASSERT_TRUE(bar.Create(nullptr, 1, 0, id, QStringLiteral(" ")));
    EXPECT_TRUE(bar.IsCreated());
    bar.SetZoomPercent(200);
    const BarExtent doubled = bar.Content()->GetImageSize();
    EXPECT_EQ(doubled.cx, picture.width() * 2);
    EXPECT_EQ(bar.Sizes().floating, doubled);
    EXPECT_EQ(bar.Sizes().horz, (BarExtent{doubled.cx, doubled.cy + 9}));
}

TEST(ToolFloat, PaintsThePictureOverTheFaceWithTheKeyColourTransparent) {
    ScopedPaletteViewType view(kPaletteViewLightGrey);
    PalettePictures::Register();
    const int32_t id = DetachedPalettePicture(DetachedPaletteIndex(0, 1), kPaletteViewLightGrey, 0);
    const QImage picture = LoadBitmapResource(id).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(picture.isNull());
    CToolFloat tool;
    ASSERT_TRUE(tool.Create(nullptr, 0, 1, id));
    EXPECT_EQ(tool.size(), picture.size());
    const QImage shot = tool.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), picture.size());
    const QRgb key = qRgb(255, 0, 255);
    const QRgb face = ToQColor(SystemColor(kColor3dFace)).rgb();
    int keyed = 0, inked = 0;
    for (int y = 3; y < picture.height() - 3; ++y) {
        for (int x = 3; x < picture.width() - 3; ++x) {
            const QRgb source = picture.pixel(x, y);
            if (source == key) {
                EXPECT_EQ(shot.pixel(x, y), face) << x << "," << y;
                ++keyed;
            } else {
                EXPECT_EQ(shot.pixel(x, y), source) << x << "," << y;
                ++inked;
            }
        }
    }
    EXPECT_GT(keyed, 0);
    EXPECT_GT(inked, 0);
}

}  // namespace
}  // namespace QX_TEST_FILE
