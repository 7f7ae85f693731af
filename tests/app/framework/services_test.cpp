// The services of the Qt layer: pictures and strings by id, the modal runner, drags in private types, the
// widget canvas, system colours, window fonts and dialog units.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QPalette>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "app/framework/drag_source.h"
#include "app/framework/modal_runner.h"
#include "app/framework/qt_platform.h"
#include "app/framework/resources.h"
#include "app/framework/system_colors.h"
#include "app/framework/ui_fonts.h"
#include "app/framework/widget_canvas.h"
#include "foundation/helpers.h"
#include "platform/clipboard_formats.h"

namespace QX_TEST_FILE {
namespace {

// ---- Pictures and strings ----

TEST(Resources, UnknownPictureIsNullAndEachIdIsDrawnOnce) {
    EXPECT_TRUE(LoadBitmapResource(31999).isNull());
    int calls = 0;
    // Both ends of the range belong to it, while 30999 and 31010 just outside find nothing. The
    // width is derived from the id, 10 for 31000 and 19 for 31009, so a picture shows which id it
    // was drawn for.
    RegisterBitmapGenerator(31000, 31009, [&calls](int32_t id) {
        ++calls;
        QImage image(id - 30990, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        return image;
    });
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(LoadBitmapResource(31000).width(), 10);
        EXPECT_EQ(LoadBitmapResource(31009).width(), 19);
    }
    // Six loads of two ids cost two drawings; the rest came from the kept pictures.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(LoadBitmapResource(31010).isNull());
    EXPECT_TRUE(LoadBitmapResource(30999).isNull());

    // A generator that has nothing for an id is asked once too.
    int emptyCalls = 0;
    RegisterBitmapGenerator(31100, 31100, [&emptyCalls](int32_t) {
        ++emptyCalls;
        return QImage();
    });
    EXPECT_TRUE(LoadBitmapResource(31100).isNull());
    EXPECT_TRUE(LoadBitmapResource(31100).isNull());
    EXPECT_EQ(emptyCalls, 1);

    // A later registration takes over its ids and forgets what was drawn for them.
    RegisterBitmapGenerator(31005, 31009, [](int32_t) {
        QImage image(1, 1, QImage::Format_RGB32);
        image.fill(Qt::blue);
        return image;
    });
    // This id was already kept with width 19, so width 1 proves the old picture was dropped. Id
    // 31000 lies outside the new range and keeps its picture, which is why the first generator's
    // count stays at 2.
    EXPECT_EQ(LoadBitmapResource(31009).width(), 1);
    EXPECT_EQ(LoadBitmapResource(31000).width(), 10);
    EXPECT_EQ(calls, 2);
}

TEST(Resources, StringsById) {
    EXPECT_EQ(LoadStringResource(59502), "clip");
    EXPECT_EQ(LoadStringResource(59510), "Failed to create folder.\nPlease enter a valid folder name.\n");
    EXPECT_EQ(LoadStringResource(59396), "Please enter a value between 0~999");
    // An id without a string gives an empty one rather than an error.
    EXPECT_EQ(LoadStringResource(1), "");
    EXPECT_EQ(LoadStringResource(59517), "");
    EXPECT_EQ(LoadStringResource(59516), "This change will apply after you launch Quintalex again.");
    // Searching backwards from position 0 can match at the very start alone, so this is a test for
    // a prefix.
    EXPECT_EQ(LoadStringResource(59391).rfind("This equation is empty.\n\nTo delete", 0), 0u);
}

// ---- Modal runner ----

TEST(ModalRunner, MessageBoxesRunThroughTheRunnerAndItsButtonsAnswer) {
    ScriptedModalRunner runner;
    runner.Queue([](QDialog& dialog) {
        // A cast to a reference throws std::bad_cast on the wrong type, so any other kind of
        // dialog fails the test here.
        auto& box = dynamic_cast<QMessageBox&>(dialog);
        EXPECT_TRUE(box.isVisible());
        EXPECT_EQ(box.text(), QStringLiteral("Save the \u00e9quation?"));
        QTest::mouseClick(box.button(QMessageBox::No), Qt::LeftButton);
        return static_cast<int>(QDialog::Accepted);  // the click decides
    });
    QtMessageSink sink;
    // The sink takes single-byte text: byte E9 must arrive in the box as U+00E9, although on its
    // own it is not valid UTF-8. The answer is No even though the script returned Accepted,
    // because the click had already closed the box.
    EXPECT_EQ(sink.Ask("Save the \xE9quation?", MessageButtons::YesNoCancel), kMessageNo);
    // Nothing queued: the dialog is cancelled.
    EXPECT_EQ(sink.Ask("Again?", MessageButtons::YesNoCancel), kMessageCancel);
    // A dialog is recorded even when no script was queued for it.
    ASSERT_EQ(runner.shown.size(), 2u);
    EXPECT_EQ(runner.shown[0].className, QStringLiteral("QMessageBox"));
    EXPECT_EQ(runner.shown[0].title, QStringLiteral("Quintalex"));
}

// A dialog whose OK handler may refuse to close.
class PickyDialog : public QDialog {
public:
    bool allow = false;
    int okCalls = 0;
    // Not calling the base version is what keeps a QDialog open. The count rises either way, so
    // tests can tell a refusal from a handler that never ran.
    void accept() override {
        ++okCalls;
        if (allow) {
            QDialog::accept();
        }
    }
};

TEST(ModalRunner, OkGoesThroughTheDialogsHandler) {
    ScriptedModalRunner runner;
    PickyDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Picky"));
    runner.QueueAccept();
    EXPECT_EQ(RunModal(dialog), QDialog::Rejected);  // the handler kept it open
    EXPECT_EQ(dialog.okCalls, 1);
    // After a refusal the dialog is closed and the result is Rejected, so a scripted run ends
    // instead of waiting for input that will not come.
    EXPECT_FALSE(dialog.isVisible());
    dialog.allow = true;
    runner.QueueAccept();
    EXPECT_EQ(RunModal(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.okCalls, 2);
    runner.Queue([](QDialog& d) {
        d.done(7);
        return 0;
    });
    // The script closed the dialog itself with 7, and that result wins over the 0 it returned.
    EXPECT_EQ(RunModal(dialog), 7);
    EXPECT_EQ(runner.shown.size(), 3u);
    EXPECT_EQ(runner.shown[2].title, QStringLiteral("Picky"));
}

// ---- Drags ----

TEST(DragSource, ItemDragCarriesItsBytesAndLeavesTheClipboardAlone) {
    // A marker text: if starting a drag wrote to the clipboard, it would be gone at the end.
    QApplication::clipboard()->setText(QStringLiteral("keep"));
    RecordingDragSource recorder;
    // The action that Start() will report, as though a drop target had chosen it.
    recorder.result = Qt::CopyAction;
    const auto bytes = EncodePaletteItem({1, 17, 35});
    auto data = std::make_unique<QMimeData>();
    // The type name is passed with its length, so the conversion does not rely on a terminating
    // null.
    data->setData(QString::fromLatin1(kMimeQuintalexItem.data(), static_cast<int>(kMimeQuintalexItem.size())),
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())));
    const Qt::DropAction action =
        DragSource::Start(std::move(data), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
    EXPECT_EQ(action, Qt::CopyAction);
    ASSERT_EQ(recorder.drags.size(), 1u);
    const auto& drag = recorder.drags[0];
    EXPECT_EQ(drag.allowed, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
    const QByteArray carried = drag.Data(QStringLiteral("application/x-quintalex-item"));
    ASSERT_EQ(carried.size(), 12);
    // Three 32-bit fields, low byte first: 1, 17 and 35 become 01, 11 and 23 in hex, each followed
    // by three zero bytes, 12 bytes in all.
    EXPECT_EQ(carried, QByteArray::fromHex("010000001100000023000000"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("keep"));
    EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("application/x-quintalex-item")));
}

TEST(DragSource, ReceiverReadsTheDropsOwnData) {
    RecordingDragSource recorder;
    std::optional<PaletteItemData> received;
    // Plays the part of the drop target: it sees the dragged data itself, and the action it
    // returns becomes the result of Start().
    recorder.onDrop = [&received](const QMimeData& data, Qt::DropActions) {
        const QByteArray bytes = data.data(QStringLiteral("application/x-quintalex-item"));
        received = DecodePaletteItem(bytes.constData(), static_cast<size_t>(bytes.size()));
        return received ? Qt::CopyAction : Qt::IgnoreAction;
    };
    // The last field has four different bytes, so a wrong byte order on either side would show.
    const auto bytes = EncodePaletteItem({0, 3, 0x01020304});
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("application/x-quintalex-item"),
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), 12));
    EXPECT_EQ(DragSource::Start(std::move(data), Qt::CopyAction), Qt::CopyAction);
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(*received, (PaletteItemData{0, 3, 0x01020304}));
    // A drag without data does nothing.
    EXPECT_EQ(DragSource::Start(nullptr, Qt::CopyAction), Qt::IgnoreAction);
    // The count is still 1, so the drag without data never reached the recorder.
    EXPECT_EQ(recorder.drags.size(), 1u);
}

TEST(ClipboardFormats, ItemBytesOfAnyOtherLengthAreRefused) {
    // One byte longer than an item, so that lengths 11, 12 and 13 can all be tried within the
    // array.
    const uint8_t bytes[13] = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 9};
    EXPECT_EQ(DecodePaletteItem(bytes, 12), (PaletteItemData{1, 2, 3}));
    EXPECT_FALSE(DecodePaletteItem(bytes, 11).has_value());
    EXPECT_FALSE(DecodePaletteItem(bytes, 13).has_value());
    // The right length does not help when there is no data to read.
    EXPECT_FALSE(DecodePaletteItem(nullptr, 12).has_value());
    const auto encoded = EncodePaletteItem({0xFFFFFFFFu, 0, 0x80});
    EXPECT_EQ(encoded[0], 0xFF);
    EXPECT_EQ(encoded[3], 0xFF);
    // The third field starts at byte 8 with its lowest byte. The value 0x80 would turn negative if
    // the bytes were treated as signed characters.
    EXPECT_EQ(encoded[8], 0x80);
    EXPECT_EQ(kMimeQuintalex, "application/x-quintalex-qxf");
}

// ---- Widget canvas ----

class BoxWidget : public CanvasWidget {
public:
    int draws = 0;

protected:
    void OnDraw(CairoCanvas& canvas) override {
        ++draws;
        // White goes down first over the whole canvas, then the box on top of it; the other order
        // would wipe out the box. Right and bottom edges are exclusive, so the box covers x 2 to 6
        // and y 3 to 4.
        canvas.FillRect(myrect(0, 0, canvas.Width(), canvas.Height()), CanvasBrush::Solid(CanvasRgb(255, 255, 255)));
        canvas.FillRect(myrect(2, 3, 7, 5), CanvasBrush::Solid(CanvasRgb(10, 20, 200)));
    }
};

TEST(WidgetCanvas, DrawingCodePaintsIntoTheWidget) {
    BoxWidget widget;
    widget.resize(12, 9);
    // grab() paints the widget without showing it. RGB32 gives opaque pixels, which can be
    // compared directly with qRgb() values.
    const QImage shot = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(12, 9));
    // Qt may paint more than once for a grab, so just a lower bound is checked.
    EXPECT_GE(widget.draws, 1);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 12; ++x) {
            const bool inside = x >= 2 && x < 7 && y >= 3 && y < 5;
            EXPECT_EQ(shot.pixel(x, y), inside ? qRgb(10, 20, 200) : qRgb(255, 255, 255)) << x << "," << y;
        }
    }
    // The canvas follows the widget's size.
    widget.resize(20, 4);
    // The widget is not on screen, so a resize alone does not paint; this grab brings the canvas
    // to the new size.
    widget.grab();
    EXPECT_EQ(widget.Surface().Canvas().Width(), 20);
    EXPECT_EQ(widget.Surface().Image().size(), QSize(20, 4));
    WidgetCanvas empty;
    // A size with a zero side is refused, and no image is made for it.
    EXPECT_FALSE(empty.Fit(QSize(0, 5)));
    EXPECT_TRUE(empty.Image().isNull());
}

// ---- System colours ----

TEST(SystemColors, IndexesReadTheApplicationPalette) {
    // The palette belongs to the whole application, so it is kept here and put back at the end for
    // the tests that follow.
    const QPalette saved = QApplication::palette();
    QPalette palette = saved;
    palette.setColor(QPalette::Active, QPalette::Base, QColor(1, 2, 3));
    palette.setColor(QPalette::Active, QPalette::Text, QColor(4, 5, 6));
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(7, 8, 9));
    palette.setColor(QPalette::Active, QPalette::HighlightedText, QColor(10, 11, 12));
    palette.setColor(QPalette::Active, QPalette::Button, QColor(13, 14, 15));
    palette.setColor(QPalette::Active, QPalette::Dark, QColor(16, 17, 18));
    // The same role as index 8 but from the Disabled group, so index 17 fails if the group is
    // ignored.
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(19, 20, 21));
    palette.setColor(QPalette::Active, QPalette::Light, QColor(22, 23, 24));
    QApplication::setPalette(palette);
    const struct {
        int index;
        CanvasColor color;
    } cases[] = {
        {5, CanvasRgb(1, 2, 3)},     {8, CanvasRgb(4, 5, 6)},     {13, CanvasRgb(7, 8, 9)},
        {14, CanvasRgb(10, 11, 12)}, {15, CanvasRgb(13, 14, 15)}, {16, CanvasRgb(16, 17, 18)},
        {17, CanvasRgb(19, 20, 21)}, {20, CanvasRgb(22, 23, 24)}, {0, kCanvasBlack},
        {-1, kCanvasBlack},          {99, kCanvasBlack},
    };
    // Indexes without a palette role, here 0, -1 and 99, come back black.
    for (const auto& c : cases) {
        EXPECT_EQ(SystemColor(c.index), c.color) << c.index;
    }
    // Start-up hands the same colours to the table the frame drawers read; other indexes keep their defaults.
    const uint32_t menuText = GetSystemColor(kSysColorMenuText);
    InstallSystemColors();
    for (const auto& c : cases) {
        // The three black rows are the fallback of SystemColor() and not entries to look up in the
        // table; -1 would also become 4294967295 in the cast.
        if (c.index > 0 && c.index < 99) {
            EXPECT_EQ(GetSystemColor(static_cast<uint32_t>(c.index)), c.color) << c.index;
        }
    }
    EXPECT_EQ(GetSystemColor(kSysColorMenuText), menuText);
    QApplication::setPalette(saved);
    // The table holds copies, so it is filled again, and after the palette is restored, since that
    // is where its colours come from.
    InstallSystemColors();
    EXPECT_EQ(ToQColor(CanvasRgb(1, 2, 3)), QColor(1, 2, 3));
    // Three different channel values, so swapping red and blue would be noticed.
    EXPECT_EQ(FromQColor(QColor(200, 100, 50)), CanvasRgb(200, 100, 50));
}

// ---- Window fonts and dialog units ----

TEST(UiFonts, WindowsFaceNamesResolveToInstalledFamilies) {
    // Face names are matched without regard to case: "arial" and "Arial" give the same family.
    const struct {
        const char* face;
        const char* family;
    } cases[] = {
        {"Arial", "Liberation Sans"},       {"arial", "Liberation Sans"},  {"MS Shell Dlg", "DejaVu Sans"},
        {"MS Sans Serif", "DejaVu Sans"},   {"sans serif", "DejaVu Sans"}, {"Times New Roman", "Liberation Serif"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UiFontFamily(c.face).toStdString(), c.family) << c.face;
    }
    const QFont font = UiFont("Arial", true, 13);
    // QFontInfo reports the font really in use, not the one requested, so this needs Liberation
    // Sans to be installed.
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(font.pixelSize(), 13);
    EXPECT_TRUE(font.bold());
    // Qt does not accept a pixel size of 0, so the height is raised to 1.
    EXPECT_EQ(UiFont("MS Shell Dlg", false, 0).pixelSize(), 1);
}

TEST(UiFonts, DialogUnitsScaleByTheFontsAverageWidthAndHeight) {
    // Pixels are units * 7 / 4 across and units * 15 / 8 down, rounded to the nearest: (1, 1) is
    // 1.75 and 1.875, so (2, 2). The negative row rules out adding half and truncating, as (-21 +
    // 2) / 4 is -4 in C++, whereas -5.25 must give -5.
    const DialogBaseUnits units{7, 15};
    const struct {
        QPoint dialog;
        QPoint pixels;
    } cases[] = {
        {{4, 8}, {7, 15}},    {{44, 44}, {77, 83}},  // 82.5 rounds up
        {{1, 1}, {2, 2}},     {{0, 0}, {0, 0}},      {{-3, -5}, {-5, -9}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DialogUnitsToPixels(units, c.dialog), c.pixels) << c.dialog.x() << "," << c.dialog.y();
    }
    // Position and size are scaled separately, so a rectangle gives the same numbers as the two
    // points (4, 8) and (44, 44) above.
    EXPECT_EQ(DialogUnitsToPixels(units, QRect(4, 8, 44, 44)), QRect(7, 15, 77, 83));
    const QFont font = UiFont("MS Shell Dlg", false, 11);
    const DialogBaseUnits real = DialogUnitsOf(font);
    // The average width depends on the installed font, so it is merely bounded; the height has to
    // equal the font's own line height.
    EXPECT_GT(real.x, 3);
    EXPECT_EQ(real.y, QFontMetrics(font).height());
}

}  // namespace
}  // namespace QX_TEST_FILE
