// The user item palette through the real window: Alt+click in a drop-down adds an item, a click on an entry
// inserts it as one undoable step, entries are dragged, dropped in, deleted and scrolled, and the list is kept
// in its file across runs.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "app/framework/drag_source.h"
#include "app/framework/palette_view_type.h"
#include "app_fixture.h"
#include "editing/palette/palette_groups.h"
#include "foundation/helpers.h"
#include "platform/folders.h"
#include "ui/frames/frame_bars.h"
#include "ui/frames/palettes/palette_bars.h"
#include "ui/frames/palettes/palette_zoom.h"
#include "ui/frames/palettes/tool_palette.h"
#include "ui/frames/palettes/user_item_palette.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

using Refs = std::vector<PaletteItemRef>;
const QString kItemType = QStringLiteral("application/x-quintalex-item");

QPoint Centre(const myrect& r) { return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

void Mouse(QWidget* w, QEvent::Type type, QPoint p, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::MouseButtons(Qt::NoButton) : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::LeftButton, buttons, modifiers);
    QApplication::sendEvent(w, &event);
}
void Click(QWidget* w, QPoint p, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Mouse(w, QEvent::MouseButtonPress, p, modifiers);
    Mouse(w, QEvent::MouseButtonRelease, p, modifiers);
}

std::unique_ptr<QMimeData> ItemData(const char* hex) {
    auto data = std::make_unique<QMimeData>();
    data->setData(kItemType, QByteArray::fromHex(hex));
    return data;
}

// A drag over the palette and its drop at a point; whether the drop was taken.
bool DropAt(QWidget* w, QPoint p, const QMimeData& data) {
    QDragEnterEvent enter(p, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    QDragMoveEvent move(p, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    if (!move.isAccepted()) {
        return false;
    }
    QDropEvent drop(QPointF(p), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
    return drop.isAccepted();
}

class UserItemPaletteTest : public AppTest {
protected:
    CUserItemPalette* User() { return FrameUserItemPalette(); }
    CToolPalette* Templates() { return dynamic_cast<CToolPalette*>(Frame()->Bars().TemplatePaletteBar()->Palette()); }
    // Starts with the palette wide enough for a row of cells.
    void StartWide() {
        Start();
        ASSERT_NE(User(), nullptr);
        User()->resize(400, 60);
        ASSERT_GE(User()->Cells().size(), 5u);
    }
    void Fill(const Refs& refs) {
        for (const PaletteItemRef& r : refs) {
            ASSERT_TRUE(User()->AddItem(r.kind, r.group, r.item));
        }
    }
    QPoint CellCentre(size_t i) { return Centre(User()->Cells().at(i)); }
};

TEST_F(UserItemPaletteTest, AltClickInADropDownAddsAndAClickInsertsAsOneStep) {
    StartWide();
    CUserItemPalette* user = User();
    EXPECT_EQ(user->Id(), 1000);
    EXPECT_EQ(user->parentWidget(), Frame()->Bars().UserItemPaletteBar());
    CToolPalette* palette = Templates();
    CToolPopup& popup = palette->Popup();
    const QPoint button = Centre(palette->ButtonRect(palette::kFractionGroup));
    for (int round = 0; round < 2; ++round) {
        Click(palette, button);
        ASSERT_TRUE(popup.isVisible());
        myrect r;
        ASSERT_TRUE(popup.GetItemRect(2, r));
        Click(&popup, Centre(r), Qt::AltModifier);
        EXPECT_EQ(user->List().Entries(), (Refs{{0, palette::kFractionGroup, 2}})) << "round " << round;
    }

    CQuintalexDoc* doc = Doc();
    const std::string empty = QxfOf(doc);
    ASSERT_FALSE(doc->IsModified());
    Click(user, CellCentre(0));
    const std::string clicked = QxfOf(doc);
    EXPECT_NE(clicked, empty);
    EXPECT_TRUE(doc->IsModified());
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(QxfOf(doc), empty);
    ASSERT_TRUE(doc->Engine()->InsertTemplate(palette::kFractionGroup, 2));
    EXPECT_EQ(QxfOf(doc), clicked);

    // A click off the entries inserts nothing; a press moved before the release is no click.
    const std::string before = QxfOf(doc);
    Click(user, CellCentre(3));
    EXPECT_EQ(QxfOf(doc), before);
}

TEST_F(UserItemPaletteTest, DraggingReordersAndDropsFromOutsideAdd) {
    StartWide();
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    CUserItemPalette* user = User();
    const Refs abc = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}};
    RecordingDragSource drags;
    auto reorder = [&](size_t to, const Refs& expected) {
        // A fresh list each time.
        while (user->List().Count() > 0) {
            AppProfile().WriteInt("QXSetting", "Check", 0);
            Click(user, CellCentre(0), Qt::AltModifier);
        }
        Fill(abc);
        drags.onDrop = [&](const QMimeData& data, Qt::DropActions) {
            EXPECT_TRUE(user->OwnDragRunning());
            return DropAt(user, CellCentre(to), data) ? Qt::CopyAction : Qt::IgnoreAction;
        };
        Mouse(user, QEvent::MouseButtonPress, CellCentre(2));
        Mouse(user, QEvent::MouseMove, CellCentre(2) + QPoint(1, 0));
        Mouse(user, QEvent::MouseButtonRelease, CellCentre(2) + QPoint(1, 0));
        EXPECT_FALSE(user->OwnDragRunning());
        EXPECT_EQ(user->DropMark(), -1);
        EXPECT_EQ(user->List().Entries(), expected) << "onto cell " << to;
    };
    reorder(0, {{0, 0, 2}, {0, 0, 0}, {0, 0, 1}});  // onto the first: front
    reorder(4, {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}});  // after the last: end
    reorder(2, {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}});  // onto itself
    ASSERT_FALSE(drags.drags.empty());
    EXPECT_EQ(drags.drags.back().Data(kItemType), QByteArray::fromHex("000000000000000002000000"));
    drags.onDrop = nullptr;

    // From elsewhere: before the entry under the point.
    EXPECT_TRUE(DropAt(user, CellCentre(1), *ItemData("01000000050000000c000000")));
    EXPECT_EQ(user->List().Entries(), (Refs{{0, 0, 0}, {1, 5, 12}, {0, 0, 1}, {0, 0, 2}}));
    // 11 bytes, group 18, a file list: refused.
    EXPECT_FALSE(DropAt(user, CellCentre(0), *ItemData("01000000050000000c0000")));
    EXPECT_FALSE(DropAt(user, CellCentre(0), *ItemData("000000001200000000000000")));
    auto files = ItemData("010000000000000000000000");
    files->setUrls({QUrl::fromLocalFile(QPath("a.qxf"))});
    EXPECT_FALSE(DropAt(user, CellCentre(0), *files));
    EXPECT_EQ(user->List().Count(), 4u);
    EXPECT_EQ(user->DropMark(), -1);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
}

TEST_F(UserItemPaletteTest, DeletingAsksAsCheckSays) {
    StartWide();
    CUserItemPalette* user = User();
    Fill({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}});
    // "Check" 1 (the default): asked; Cancel keeps the entry.
    sink_.QueueAnswer(kMessageCancel);
    Click(user, CellCentre(1), Qt::AltModifier);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Do you really want to delete this item?"});
    EXPECT_EQ(user->List().Count(), 3u);
    sink_.QueueAnswer(kMessageOk);
    Click(user, CellCentre(1), Qt::AltModifier);
    EXPECT_EQ(user->List().Entries(), (Refs{{0, 0, 0}, {0, 0, 2}}));
    TakeMessages();
    // 0: at once; any other value: nothing.
    AppProfile().WriteInt("QXSetting", "Check", 2);
    Click(user, CellCentre(0), Qt::AltModifier);
    EXPECT_EQ(user->List().Count(), 2u);
    AppProfile().WriteInt("QXSetting", "Check", 0);
    Click(user, CellCentre(0), Qt::AltModifier);
    EXPECT_EQ(user->List().Entries(), (Refs{{0, 0, 2}}));
    EXPECT_TRUE(TakeMessages().empty());

    // The context menu's "&Delete", only over an entry.
    QContextMenuEvent off(QContextMenuEvent::Mouse, CellCentre(3), user->mapToGlobal(CellCentre(3)));
    QApplication::sendEvent(user, &off);
    EXPECT_EQ(user->ContextMenu(), nullptr);
    QContextMenuEvent on(QContextMenuEvent::Mouse, CellCentre(0), user->mapToGlobal(CellCentre(0)));
    QApplication::sendEvent(user, &on);
    QMenu* menu = user->ContextMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("&Delete"));
    EXPECT_EQ(menu->actions()[0]->data().toUInt(), CUserItemPalette::kDeleteCommandId);
    menu->actions()[0]->trigger();
    EXPECT_EQ(user->List().Count(), 0u);
}

TEST_F(UserItemPaletteTest, TheListIsKeptInItsFile) {
    // A damaged line spoils only its own entry.
    std::string folder;
    ASSERT_TRUE(GetUserDataFolder(folder));
    const std::string path = folder + kUserItemFileName;
    WriteFile(path, "0\n1\n3\n123456789012\n0\n0\n1\n5\n12\n123");
    Start();
    EXPECT_EQ(CUserItemPalette::ItemListPath(), path);
    EXPECT_EQ(User()->List().Entries(), (Refs{{0, 1, 3}, {1, 5, 12}}));
    app_.reset();
    EXPECT_EQ(ReadFile(path), "0\n1\n3\n1\n5\n12\n123");

    // A file that cannot be read is not written over in that run.
    WriteFile(path, "0\n1\n3\n123");
    InjectUserItemReadFaultForTests(true);
    Start();
    InjectUserItemReadFaultForTests(false);
    EXPECT_EQ(User()->List().Count(), 0u);
    User()->AddItem(1, 0, 0);
    app_.reset();
    EXPECT_EQ(ReadFile(path), "0\n1\n3\n123");
}

TEST_F(UserItemPaletteTest, CellsScrollAndTheRowAutoScrollsDuringADrag) {
    Start();
    ScopedPaletteViewType grey(kPaletteViewLightGrey);
    ScopedPaletteZoom zoom(0, 1);
    CUserItemPalette* user = User();
    user->resize(300, 60);
    EXPECT_EQ(user->Cells().size(), 8u);
    for (uint32_t i = 0; i < 20; ++i) {
        ASSERT_TRUE(user->AddItem(1, 0, i));
    }
    // The thumb to the end, then a wider palette: the last cell shows the last entry.
    user->ScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(user->FirstVisible(), 12);
    user->resize(400, 60);
    const size_t cells = user->Cells().size();
    ASSERT_GT(cells, 8u);
    EXPECT_EQ(user->FirstVisible() + static_cast<int32_t>(cells), 20);
    PaletteItemRef last;
    ASSERT_TRUE(user->ItemAt(last, CellCentre(cells - 1).x(), CellCentre(cells - 1).y()));
    EXPECT_EQ(last, (PaletteItemRef{1, 0, 19}));
    // The wheel turned away from the user scrolls toward the start.
    const int32_t first = user->FirstVisible();
    QWheelEvent wheel(QPointF(CellCentre(0)), QPointF(user->mapToGlobal(CellCentre(0))), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(user, &wheel);
    EXPECT_EQ(user->FirstVisible(), first - 1);
    // The view hands its wheel to the bar when the pointer is over it.
    CUserItemDialogBar* bar = Frame()->Bars().UserItemPaletteBar();
    const QPoint onBar = bar->mapToGlobal(QPoint(1, 1));
    EXPECT_TRUE(bar->ScrollByWheel(2, onBar.x(), onBar.y()));
    EXPECT_EQ(user->FirstVisible(), first - 3);
    const QPoint offBar = bar->mapToGlobal(QPoint(-5, -5));
    EXPECT_FALSE(bar->ScrollByWheel(1, offBar.x(), offBar.y()));
    EXPECT_EQ(user->FirstVisible(), first - 3);

    // Over the right zone during a drag: one entry per 200 ms.
    user->ScrollBy(100);
    ASSERT_EQ(user->FirstVisible(), 0);
    auto data = ItemData("010000000000000000000000");
    const QPoint right(user->Zones().right.left + 1, CellCentre(0).y());
    auto over = [&] {
        QDragMoveEvent move(right, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(user, &move);
    };
    QDragEnterEvent enter(right, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(user, &enter);
    over();
    EXPECT_EQ(user->FirstVisible(), 1);
    clock_.Advance(150);
    over();
    EXPECT_EQ(user->FirstVisible(), 1);
    clock_.Advance(50);
    over();
    EXPECT_EQ(user->FirstVisible(), 2);
    clock_.Advance(200);
    over();
    EXPECT_EQ(user->FirstVisible(), 3);
    QDragLeaveEvent leave;
    QApplication::sendEvent(user, &leave);
    EXPECT_EQ(user->DropMark(), -1);

    // Taller than wide: no cells.
    user->resize(40, 300);
    EXPECT_TRUE(user->Cells().empty());
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
