// The dialog controls: transparent pictures in both palette views, the picture window, the nudge pad, the
// number edit and the icon list, each driven through real widgets offscreen.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <vector>

#include "app/framework/palette_view_type.h"
#include "app/framework/resources.h"
#include "app/framework/system_colors.h"
#include "app/framework/ui_fonts.h"
#include "platform/messages.h"
#include "ui/frames/controls/custom_controls.h"
#include "ui/frames/controls/transparent_bitmap.h"

namespace QX_TEST_FILE {
namespace {

// Each test paints or grabs a control into a QImage and reads the pixels back, so positions,
// clipping and transparency are judged by what shows. The picture tests draw a keyed sample over
// flat grey through DrawOnGrey and measure the result with Changed and CountChanged. The widget
// tests create controls under a parent widget, feed them mouse or key events, and check signals,
// state and grabbed pixels together. The control classes are registered before the tests that load
// pictures by id, because registration provides those pictures. The palette view type is shared
// state that Draw consults, so tests set it through a scoped object.
const QRgb kGrey = qRgb(160, 160, 160);
const QRgb kMagenta = qRgb(255, 0, 255);
// The same colour as kMagenta in the canvas type. The picture is painted with one and keyed with
// the other, so the two must change together.
constexpr CanvasColor kMagentaKey = CanvasRgb(255, 0, 255);

// A 32 x 32 picture: the top-left 16 x 16 quarter is the key colour, the rest a pattern of two colours.
QImage KeyedPicture() {
    QImage image(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Neither pattern colour equals kGrey or the key, so each painted pixel shows up as a
            // change. The pixel at 16,16 has an even sum and is therefore blue, which the mask
            // test relies on.
            image.setPixel(x, y, x < 16 && y < 16 ? kMagenta : ((x + y) % 2 == 0 ? qRgb(0, 0, 200) : qRgb(250, 200, 0)));
        }
    }
    return image;
}

QImage Grey(int w = 120, int h = 120) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(kGrey);
    return image;
}

// The bounding box of the pixels that are no longer grey.
QRect Changed(const QImage& image) {
    // A default QRect is null, and uniting it with a rectangle yields that rectangle. An untouched
    // image thus returns a null box, which compares equal to the {} entries in the clipping cases.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != kGrey) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

int CountChanged(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Counting finds holes that the bounding box hides: a key-coloured corner left
            // unpainted does not shrink the box but lowers this number.
            n += image.pixel(x, y) != kGrey ? 1 : 0;
        }
    }
    return n;
}

QImage DrawOnGrey(CTransparentBitmap& bitmap, int sx, int sy, int w, int h, int dx, int dy) {
    QImage target = Grey();
    QPainter painter(&target);
    bitmap.DrawTransparent(painter, sx, sy, w, h, dx, dy, kMagentaKey);
    // The painter has to finish before the image is handed back, since a paint device must not be
    // moved or destroyed while a painter is active on it.
    painter.end();
    return target;
}

TEST(TransparentBitmap, ClassicViewStretchesAndGreyViewsCopy) {
    CTransparentBitmap bitmap(KeyedPicture());
    // At 150 % the classic view covers 32 x 1.5 = 48 pixels a side and its key quarter 24. The
    // grey views ignore the scale and stay at 32 and 16.
    bitmap.SetScale(150);
    EXPECT_EQ(bitmap.GetWidth(), 32);
    EXPECT_EQ(bitmap.GetHeight(), 32);
    const struct {
        int viewType;
        int size;   // covered square
        int keyed;  // the key quarter that keeps the grey
    } cases[] = {{kPaletteViewClassic, 48, 24}, {kPaletteViewLightGrey, 32, 16}, {kPaletteViewDarkGrey, 32, 16}};
    for (const auto& c : cases) {
        // Declared inside the loop so that each view type lasts for one case.
        ScopedPaletteViewType view(c.viewType);
        QImage target = Grey();
        QPainter painter(&target);
        bitmap.Draw(painter, 10, 20, kMagentaKey);
        painter.end();
        EXPECT_EQ(Changed(target), QRect(10, 20, c.size, c.size)) << c.viewType;
        // Classic: 48 x 48 - 24 x 24 = 1728 painted pixels. Grey views: 32 x 32 - 16 x 16 = 768. A
        // fringe of blended key colour at the quarter's border would raise the count.
        EXPECT_EQ(CountChanged(target), c.size * c.size - c.keyed * c.keyed) << c.viewType;
        // The key quarter keeps the grey; the picture's own pixels replace it.
        EXPECT_EQ(target.pixel(10, 20), kGrey);
        // The last key pixel and the first drawn one are neighbours: in the classic view column 33
        // is still grey and column 34 is painted. This pins the border to the exact pixel after
        // stretching.
        EXPECT_EQ(target.pixel(10 + c.keyed - 1, 20 + c.keyed - 1), kGrey);
        EXPECT_NE(target.pixel(10 + c.keyed, 20), kGrey);
        EXPECT_NE(target.pixel(10, 20 + c.keyed), kGrey);
    }
    // 1:1 the pixels are the picture's own.
    ScopedPaletteViewType view(kPaletteViewLightGrey);
    // The scale is still 150 here, so an exact match also shows that the grey view does not
    // resample.
    const QImage target = DrawOnGrey(bitmap, 0, 0, 32, 32, 0, 0);
    const QImage picture = KeyedPicture();
    // Only the lower half is compared, because its rows hold no key pixels and can be matched
    // across the full width.
    for (int y = 16; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            ASSERT_EQ(target.pixel(x, y), picture.pixel(x, y)) << x << "," << y;
        }
    }
}

TEST(TransparentBitmap, SourceRectanglesAreClippedToThePicture) {
    CTransparentBitmap bitmap(KeyedPicture());
    bitmap.SetScale(150);
    // The visible sources avoid the key quarter, so Changed returns the whole covered rectangle.
    // From 20, 29 columns are asked for but 12 remain, and 12 x 1.5 = 18 in the classic view.
    // Starting at -4 with height 10 leaves 6 rows, drawn 9 high, and the destination moves by 4 x
    // 1.5 = 6, from 50 to 56. The cases near 2147483647 have edges whose plain int sum would
    // overflow, or that end exactly at 0 and so touch no column.
    const struct {
        int viewType;
        int sx, sy, w, h;  // the source rectangle
        QRect drawn;       // at destination (50, 50)
    } cases[] = {
        // Starting inside, reaching past the right and bottom edges.
        {kPaletteViewLightGrey, 20, 20, 29, 29, {50, 50, 12, 12}},
        {kPaletteViewClassic, 20, 20, 29, 29, {50, 50, 18, 18}},
        // Starting before the left and top edges: the destination moves with the clipped edges.
        {kPaletteViewLightGrey, -4, 16, 10, 8, {54, 50, 6, 8}},
        {kPaletteViewClassic, 16, -4, 8, 10, {50, 56, 12, 9}},
        // Wholly outside, or empty.
        {kPaletteViewLightGrey, 32, 0, 5, 5, {}},
        {kPaletteViewLightGrey, -10, 0, 10, 5, {}},
        {kPaletteViewLightGrey, 2147483600, 2147483600, 100, 100, {}},
        {kPaletteViewLightGrey, -2147483647, 0, 2147483647, 5, {}},
        {kPaletteViewLightGrey, 16, 16, 0, 5, {}},
        {kPaletteViewLightGrey, 16, 16, -5, 5, {}},
    };
    for (const auto& c : cases) {
        ScopedPaletteViewType view(c.viewType);
        const QImage target = DrawOnGrey(bitmap, c.sx, c.sy, c.w, c.h, 50, 50);
        EXPECT_EQ(Changed(target), c.drawn) << c.viewType << " " << c.sx << "," << c.sy;
    }
    // A source rectangle reaching into the picture from far outside puts its inside part far away: off the image.
    for (int viewType : {kPaletteViewLightGrey, kPaletteViewClassic}) {
        ScopedPaletteViewType view(viewType);
        bitmap.SetScale(2147483647);
        EXPECT_TRUE(Changed(DrawOnGrey(bitmap, -1000000000, 0, 1000000010, 5, 0, 0)).isEmpty()) << viewType;
    }
}

TEST(TransparentBitmap, ScaleOfZeroOrLessDrawsNothing) {
    CTransparentBitmap bitmap(KeyedPicture());
    // Zero and negative scales suppress drawing in the light grey view too, although that view
    // otherwise copies at 1:1 whatever the scale is.
    for (int scale : {0, -50, -100}) {
        bitmap.SetScale(scale);
        for (int viewType : {kPaletteViewClassic, kPaletteViewLightGrey}) {
            ScopedPaletteViewType view(viewType);
            EXPECT_TRUE(Changed(DrawOnGrey(bitmap, 0, 0, 32, 32, 5, 5)).isEmpty()) << scale << " " << viewType;
        }
    }
    // A tiny scale that rounds to nothing draws nothing either.
    bitmap.SetScale(1);
    // One percent of 32 pixels is 0.32, which rounds to a size of zero in the view that stretches.
    ScopedPaletteViewType view(kPaletteViewClassic);
    EXPECT_TRUE(Changed(DrawOnGrey(bitmap, 0, 0, 32, 32, 5, 5)).isEmpty());
    // A bitmap that was never given a picture must accept Draw and leave the target alone.
    CTransparentBitmap empty;
    QImage target = Grey();
    QPainter painter(&target);
    empty.Draw(painter, 0, 0, kMagentaKey);
    painter.end();
    EXPECT_TRUE(Changed(target).isEmpty());
}

TEST(TransparentBitmap, MaskIsBuiltOncePerKeyColour) {
    CTransparentBitmap bitmap(KeyedPicture());
    // constBits does not detach the image, so equal addresses mean that the same pixel buffer was
    // handed out again.
    const uchar* first = bitmap.Keyed(kMagentaKey).constBits();
    EXPECT_EQ(bitmap.Keyed(kMagentaKey).constBits(), first);
    ScopedPaletteViewType view(kPaletteViewLightGrey);
    DrawOnGrey(bitmap, 0, 0, 32, 32, 0, 0);
    DrawOnGrey(bitmap, 3, 3, 10, 10, 0, 0);
    // The two draws in between used different source rectangles, yet the mask is still the first
    // one: it belongs to the whole picture and a key, not to a rectangle.
    EXPECT_EQ(bitmap.Keyed(kMagentaKey).constBits(), first);
    EXPECT_EQ(bitmap.MaskBuilds(), 1);
    // Another key keeps its own mask: with blue as key, the magenta quarter is drawn.
    const QImage& blueKeyed = bitmap.Keyed(CanvasRgb(0, 0, 200));
    EXPECT_NE(blueKeyed.constBits(), first);
    EXPECT_EQ(qAlpha(blueKeyed.pixel(0, 0)), 255);
    // The pixel at 16,16 is blue and so turns transparent under this key, while the magenta at 0,0
    // stays opaque. The magenta mask asked for next shows the opposite at 0,0, and asking for it
    // again adds no build.
    EXPECT_EQ(qAlpha(blueKeyed.pixel(16, 16)), 0);
    EXPECT_EQ(qAlpha(bitmap.Keyed(kMagentaKey).pixel(0, 0)), 0);
    EXPECT_EQ(bitmap.MaskBuilds(), 2);
    // A new picture forgets the old masks.
    bitmap.Attach(QImage(4, 4, QImage::Format_RGB32));
    EXPECT_EQ(bitmap.Keyed(kMagentaKey).width(), 4);
}

// ---- Registration and the picture window ----

TEST(CustomControls, ClassesRegisterRepeatedlyAndMakeTheirControls) {
    EXPECT_TRUE(RegisterTransparentBitmapClass());
    // Registering a second time must succeed as well, since several callers may each register
    // before they create controls.
    EXPECT_TRUE(RegisterTransparentBitmapClass());
    EXPECT_TRUE(RegisterNudgeButtonsClass());
    EXPECT_TRUE(RegisterNudgeButtonsClass());
    QWidget parent;
    // The text carries the picture id and the number after it is the control id. The parent owns
    // the created widgets and deletes them at the end of the test.
    QWidget* picture = CreateRegisteredControl(QStringLiteral("TransparentBmp"), QStringLiteral("1712"), 1169, &parent);
    ASSERT_NE(dynamic_cast<CTransparentBitmapItem*>(picture), nullptr);
    EXPECT_EQ(dynamic_cast<CTransparentBitmapItem*>(picture)->BitmapId(), 1712);
    auto* pad = dynamic_cast<CNudgeButtonsItem*>(
        CreateRegisteredControl(QStringLiteral("nudgebuttons"), QString(), 1168, &parent));
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->ControlId(), 1168);
    // A class name that was not registered yields null instead of a plain widget.
    EXPECT_EQ(CreateRegisteredControl(QStringLiteral("static"), QString(), 1, &parent), nullptr);
    // Both pad pictures must have this size, because the pad tests crop and centre with 59 x 60
    // for the enabled and the disabled look alike.
    for (int id : {1710, 1711}) {
        EXPECT_EQ(LoadBitmapResource(id).size(), QSize(59, 60)) << id;
    }
    EXPECT_FALSE(LoadBitmapResource(1712).isNull());
    EXPECT_FALSE(LoadBitmapResource(1713).isNull());
    // The two pictures must differ, or the disabled-pad test could not tell which one is shown.
    EXPECT_NE(LoadBitmapResource(1710), LoadBitmapResource(1711));
}

TEST(CustomControls, ControlTextNumbers) {
    const struct {
        const char* text;
        // The parser skips leading blanks, accepts one sign and stops at the first character that
        // is not a digit, so "12 34" gives 12. Numbers too large for 32 bits stop at the limits
        // instead of wrapping, and text without digits gives 0.
        int32_t number;
    } cases[] = {
        {"1712", 1712}, {"abc", 0},         {"", 0},          {"  42x", 42},   {"-1", -1},
        {"+7", 7},      {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}, {"12 34", 12},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ControlTextNumber(QString::fromLatin1(c.text)), c.number) << c.text;
    }
    // Only the first 64 characters are read.
    EXPECT_EQ(ControlTextNumber(QString(63, QLatin1Char(' ')) + QStringLiteral("5")), 5);
    EXPECT_EQ(ControlTextNumber(QString(64, QLatin1Char(' ')) + QStringLiteral("5")), 0);
    // The id is the low 16 bits.
    QWidget parent;
    // 67248 is 65536 + 1712, so dropping the high bits leaves 1712. The temporary item dies at the
    // end of the statement and takes itself off its parent, so the parent does not delete it
    // again.
    EXPECT_EQ(CTransparentBitmapItem(QStringLiteral("67248"), &parent).BitmapId(), 1712);  // 0x106B0
}

// The picture window over a red background: where its picture shows and where the background stays.
QImage ShowItem(const QString& text, QSize size, QPoint* origin = nullptr) {
    RegisterTransparentBitmapClass();
    QWidget parent;
    parent.resize(size + QSize(20, 20));
    parent.setAutoFillBackground(true);
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, Qt::red);
    parent.setPalette(palette);
    // Created before parent.show(), so it becomes visible together with the parent; a child added
    // later would need its own show().
    auto* item = new CTransparentBitmapItem(text, &parent);
    item->setGeometry(QRect(QPoint(10, 10), size));
    parent.show();
    if (origin != nullptr) {
        *origin = item->PictureOrigin();
    }
    // RGB32 makes the pixels opaque, so they can be compared directly with qRgb values.
    return item->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(TransparentBitmapItem, ShowsItsPictureCentredWithTheKeyTransparent) {
    ASSERT_TRUE(RegisterTransparentBitmapClass());  // the start-up call that provides the control pictures
    const QImage picture = LoadBitmapResource(1712).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(picture.isNull());
    QPoint origin;
    const QSize size(41, 30);
    const QImage shot = ShowItem(QStringLiteral("1712"), size, &origin);
    EXPECT_EQ(origin, QPoint((41 - picture.width()) >> 1, (30 - picture.height()) >> 1));
    int keyPixels = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Turns a window position into a picture position, which may lie outside the picture
            // when the window is larger.
            const QPoint p = QPoint(x, y) - origin;
            QRgb expected = qRgb(255, 0, 0);
            // The test takes 0,128,128 as the key colour of this picture: where it occurs, the red
            // of the parent must show through.
            if (picture.rect().contains(p) && picture.pixel(p) != qRgb(0, 128, 128)) {
                expected = picture.pixel(p);
            } else if (picture.rect().contains(p)) {
                ++keyPixels;
            }
            ASSERT_EQ(shot.pixel(x, y), expected) << x << "," << y;
        }
    }
    // Makes sure the transparent case was really met; without key pixels the loop would pass while
    // proving nothing about them.
    EXPECT_GT(keyPixels, 0);
    // A window smaller than its picture puts it at its corner.
    QPoint corner;
    // Centring would give a negative origin here, for example (5 - 21) >> 1 = -8 for a picture 21
    // wide; the item uses 0 instead.
    ShowItem(QStringLiteral("1712"), QSize(5, 5), &corner);
    EXPECT_EQ(corner, QPoint(0, 0));
}

// The text "abc" reads as number 0, for which there is no picture, so only the red background may
// appear.
TEST(TransparentBitmapItem, TextWithoutNumberShowsNothing) {
    const QImage shot = ShowItem(QStringLiteral("abc"), QSize(30, 30));
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            ASSERT_EQ(shot.pixel(x, y), qRgb(255, 0, 0)) << x << "," << y;
        }
    }
}

// ---- Nudge pad ----

class NudgePadTest : public ::testing::Test {
protected:
    // The font is set before the dialog units are taken from it, because the pad's pixel rectangle
    // depends on that font. The dialog owns the pad, so pad_ is never deleted here.
    void SetUp() override {
        RegisterNudgeButtonsClass();
        dialog_.setFont(UiFont("MS Shell Dlg", false, 11));
        const QRect box = DialogUnitsToPixels(DialogUnitsOf(dialog_.font()), QRect(7, 7, 44, 44));
        dialog_.resize(box.right() + 20, box.bottom() + 20);
        pad_ = new CNudgeButtonsItem(1168, &dialog_);
        pad_->setGeometry(box);
        dialog_.show();
    }
    // Converts a point of the 59 x 60 picture to pad window coordinates, so tests can name points
    // independently of the centring.
    QPoint At(int x, int y) const { return pad_->Origin() + QPoint(x, y); }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        // Delivered synchronously, so state can be checked between press, move and release. Qt
        // expects a move to name no causing button, and `buttons` to hold what is still down after
        // the event: left during a drag, none on release.
        QMouseEvent event(type, QPointF(at), pad_->mapToGlobal(QPointF(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(pad_, &event);
    }
    QImage PadImage() {
        const QImage shot = pad_->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return shot.copy(QRect(pad_->Origin(), QSize(59, 60)));
    }

    QWidget dialog_;
    CNudgeButtonsItem* pad_ = nullptr;
};

TEST_F(NudgePadTest, PressAndReleaseOnARegionSendsIt) {
    QSignalSpy nudged(pad_, &CNudgeButtonsItem::Nudged);
    QSignalSpy down(pad_, &CNudgeButtonsItem::ButtonDown);
    QTest::mousePress(pad_, Qt::LeftButton, Qt::NoModifier, At(30, 3));
    EXPECT_EQ(pad_->PressedRegion(), 1);
    QTest::mouseRelease(pad_, Qt::LeftButton, Qt::NoModifier, At(30, 3));
    ASSERT_EQ(nudged.count(), 1);
    // The low 16 bits hold the control id and the bits above hold the region: 1168 + 65536 = 66704
    // for region 1.
    EXPECT_EQ(nudged.at(0).at(0).toUInt(), 1168u | (1u << 16));
    EXPECT_EQ(down.count(), 1);
    EXPECT_EQ(pad_->PressedRegion(), -1);
    // Each region sends its own number.
    pad_->SetControlId(0x12345);
    QTest::mouseClick(pad_, Qt::LeftButton, Qt::NoModifier, At(50, 50));
    ASSERT_EQ(nudged.count(), 2);
    EXPECT_EQ(nudged.at(1).at(0).toUInt(), 0x2345u | (8u << 16));
    // A press outside every region is announced but sends nothing.
    QTest::mouseClick(pad_, Qt::LeftButton, Qt::NoModifier, At(20, 20));
    EXPECT_EQ(nudged.count(), 2);
    // One count for the first press and one for each of the two clicks, including the one that hit
    // no region.
    EXPECT_EQ(down.count(), 3);
}

TEST_F(NudgePadTest, MovingOffBeforeReleaseSendsNothingAndRestoresThePicture) {
    QSignalSpy nudged(pad_, &CNudgeButtonsItem::Nudged);
    const QImage normal = LoadBitmapResource(1710).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(PadImage(), normal);

    Mouse(QEvent::MouseButtonPress, At(30, 3), Qt::LeftButton);
    // Shown pressed: the region is darkened (destination AND NOT grey), the rest unchanged.
    QImage pressed = PadImage();
    // The mask clears the top bit of each colour channel, so 200 becomes 72 and values below 128
    // stay as they are; the FF keeps the alpha.
    EXPECT_EQ(pressed.pixel(30, 3), normal.pixel(30, 3) & 0xFF7F7F7Fu);
    EXPECT_EQ(pressed.pixel(10, 30), normal.pixel(10, 30));
    Mouse(QEvent::MouseMove, At(5, 50), Qt::LeftButton);
    EXPECT_FALSE(pad_->ShownPressed());
    EXPECT_EQ(PadImage(), normal);
    // Another point of region 1 with the button still held: the pressed look returns, as the pad
    // remembers the region where the press began.
    Mouse(QEvent::MouseMove, At(29, 8), Qt::LeftButton);
    EXPECT_TRUE(pad_->ShownPressed());
    EXPECT_EQ(PadImage(), pressed);
    Mouse(QEvent::MouseMove, At(29, 30), Qt::LeftButton);  // the centre is another region
    // Region 4 is under the mouse now but region 1 was pressed, so neither is sent. The release
    // still has to clear the pressed state.
    Mouse(QEvent::MouseButtonRelease, At(29, 30), Qt::NoButton);
    EXPECT_EQ(nudged.count(), 0);
    EXPECT_EQ(pad_->PressedRegion(), -1);
    EXPECT_EQ(PadImage(), normal);
}

TEST_F(NudgePadTest, PointsLandInTheirRegions) {
    // Regions are numbered row by row from the top left, 0 to 8, with 4 in the centre. Points in
    // the gaps between them, at the corners or outside the picture give -1.
    const struct {
        QPoint point;
        int region;
    } cases[] = {
        {{29, 30}, 4}, {{30, 3}, 1},  {{1, 30}, 3},  {{10, 10}, 0}, {{50, 10}, 2},  {{54, 30}, 5},
        {{8, 50}, 6},  {{30, 55}, 7}, {{50, 50}, 8}, {{20, 20}, -1}, {{0, 0}, -1}, {{58, 59}, -1},
        {{29, 0}, 1},  {{-5, 30}, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pad_->RegionAt(At(c.point.x(), c.point.y())), c.region) << c.point.x() << "," << c.point.y();
    }
    // The pad is centred in its window.
    EXPECT_EQ(pad_->Origin(), QPoint((pad_->width() - 59) >> 1, (pad_->height() - 60) >> 1));
}

TEST_F(NudgePadTest, DisabledPadShowsTheGreyedPicture) {
    pad_->setEnabled(false);
    EXPECT_EQ(PadImage(), LoadBitmapResource(1711).convertToFormat(QImage::Format_RGB32));
    QSignalSpy nudged(pad_, &CNudgeButtonsItem::Nudged);
    // QWidget discards mouse events while disabled, so the click must not reach the nudge logic.
    QTest::mouseClick(pad_, Qt::LeftButton, Qt::NoModifier, At(30, 3));
    EXPECT_EQ(nudged.count(), 0);
    pad_->setEnabled(true);
    EXPECT_EQ(PadImage(), LoadBitmapResource(1710).convertToFormat(QImage::Format_RGB32));
}

// ---- Number edit ----

TEST(NumEdit, TypedLettersAreRefusedWithABeep) {
    ScriptedMessageSink sink;
    // The sink is a local object, so the previous one is put back at the end. The checks are
    // EXPECTs because a failing ASSERT would return early and leave the dead sink installed.
    MessageSink* previous = SetMessageSink(&sink);
    CNumEdit edit;
    edit.show();
    QTest::keyClicks(&edit, QStringLiteral("-1.5e"));
    EXPECT_EQ(edit.text(), QStringLiteral("-1.5"));
    EXPECT_EQ(sink.beeps, (std::vector<uint32_t>{kBeepAsterisk}));
    // Control keys, punctuation and other characters go to the box.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    // Backspace has removed the 5, leaving "-1."; the percent sign is then accepted and Z is
    // refused with the second beep.
    QTest::keyClicks(&edit, QStringLiteral("%Z"));
    EXPECT_EQ(edit.text(), QStringLiteral("-1.%"));
    EXPECT_EQ(sink.beeps.size(), 2u);
    // A second decimal separator, which the number would end at, is refused with the same beep, typed or pasted.
    QTest::keyClicks(&edit, QStringLiteral(","));
    // The box already holds a dot, and a comma counts as a separator as well, so the whole paste
    // is refused rather than trimmed: not even its first 5 arrives. This makes the fourth beep.
    edit.insert(QStringLiteral("5,5"));
    EXPECT_EQ(edit.text(), QStringLiteral("-1.%"));
    EXPECT_EQ(sink.beeps, (std::vector<uint32_t>{kBeepAsterisk, kBeepAsterisk, kBeepAsterisk, kBeepAsterisk}));
    // Pasted letters are not filtered.
    edit.clear();
    edit.insert(QStringLiteral("2pt"));
    EXPECT_EQ(edit.text(), QStringLiteral("2pt"));
    SetMessageSink(previous);
}

// ---- Icon list ----

TEST(IconListBox, ItemsAreSixteenPixelsAndCarryMinusOne) {
    CIconListBox list;
    EXPECT_EQ(list.AddItem(QStringLiteral("Default Clips")), 0);
    EXPECT_EQ(list.AddItem(QStringLiteral("Manage Clip Folders...")), 1);
    // Inserting at 1 pushes "Manage Clip Folders..." to row 2. Index -1 appends, while indexes
    // past the end or below -1 are refused with -1 and add nothing, so four items remain.
    EXPECT_EQ(list.InsertItem(1, QStringLiteral("Greek")), 1);
    EXPECT_EQ(list.InsertItem(-1, QStringLiteral("last")), 3);
    EXPECT_EQ(list.InsertItem(9, QStringLiteral("beyond")), -1);
    EXPECT_EQ(list.InsertItem(-2, QStringLiteral("before")), -1);
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("Greek"));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list.GetItemData(i), -1);
    }
    EXPECT_TRUE(list.SetItemData(2, 5));
    EXPECT_EQ(list.GetItemData(2), 5);
    // Row 7 does not exist, so the call reports failure.
    EXPECT_FALSE(list.SetItemData(7, 5));
    list.resize(200, 100);
    // The list is sized and shown first so that the item rectangles come from a real layout.
    list.show();
    EXPECT_EQ(list.visualItemRect(list.item(0)).height(), 16);
    EXPECT_EQ(list.visualItemRect(list.item(1)).top(), list.visualItemRect(list.item(0)).top() + 16);
}

TEST(IconListBox, SelectedItemIsDrawnInTheHighlightColours) {
    CIconListBox list;
    list.AddItem(QStringLiteral("one"));
    list.AddItem(QStringLiteral("two"));
    list.resize(120, 60);
    list.show();
    list.setCurrentRow(1);
    // The viewport is grabbed rather than the list, because visualItemRect gives viewport
    // coordinates and the list's frame would shift them.
    const QImage shot = list.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect selected = list.visualItemRect(list.item(1));
    const QRect plain = list.visualItemRect(list.item(0));
    // The right end of each row holds no text: only the fill.
    EXPECT_EQ(shot.pixel(selected.right() - 2, selected.center().y()), ToQColor(SystemColor(kColorHighlight)).rgb());
    EXPECT_EQ(shot.pixel(plain.right() - 2, plain.center().y()), ToQColor(SystemColor(kColorWindow)).rgb());
    // Somewhere in the selected row the text shows in the highlight text colour.
    bool textSeen = false;
    // Smoothed glyph edges blend with the fill, so one pixel of the exact colour is enough. The
    // inner break leaves only the column loop; the flag in this condition ends the outer one.
    for (int x = selected.left(); x < selected.left() + 40 && !textSeen; ++x) {
        for (int y = selected.top(); y <= selected.bottom(); ++y) {
            if (shot.pixel(x, y) == ToQColor(SystemColor(kColorHighlightText)).rgb()) {
                textSeen = true;
                break;
            }
        }
    }
    EXPECT_TRUE(textSeen);
}

}  // namespace
}  // namespace QX_TEST_FILE
