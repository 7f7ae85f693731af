// The template and symbol palettes through the real window: drop-downs opened, switched and closed by the mouse
// and the clock, an item clicked into the active equation as one undoable step, an item dragged, a group torn off.
#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QToolTip>
#include <QWindow>

#include <memory>
#include <set>
#include <vector>

#include "app/framework/drag_source.h"
#include "app/framework/system_colors.h"
#include "app/framework/window_metrics.h"
#include "app_fixture.h"
#include "editing/palette/palette_groups.h"
#include "ui/frames/controls/custom_controls.h"
#include "ui/frames/frame_bars.h"
#include "ui/frames/palettes/bar_rules.h"
#include "ui/frames/palettes/detached_palette_table.h"
#include "ui/frames/palettes/palette_bars.h"
#include "ui/frames/palettes/tool_palette.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

class PaletteClickTest : public AppTest {
protected:
    CToolPalette* Templates() { return dynamic_cast<CToolPalette*>(Frame()->Bars().TemplatePaletteBar()->Palette()); }
    CToolPalette* Symbols() { return dynamic_cast<CToolPalette*>(Frame()->Bars().SymbolPaletteBar()->Palette()); }

    static void Send(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button)
                                         : type == QEvent::MouseMove     ? Qt::MouseButtons(button)
                                                                         : Qt::MouseButtons(Qt::NoButton);
        QMouseEvent event(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, buttons, modifiers);
        QApplication::sendEvent(w, &event);
    }
    static void Press(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton,
                      Qt::KeyboardModifiers m = Qt::NoModifier) {
        Send(w, QEvent::MouseButtonPress, p, b, m);
    }
    static void Release(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton,
                        Qt::KeyboardModifiers m = Qt::NoModifier) {
        Send(w, QEvent::MouseButtonRelease, p, b, m);
    }
    static void Click(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton,
                      Qt::KeyboardModifiers m = Qt::NoModifier) {
        Press(w, p, b, m);
        Release(w, p, b, m);
    }
    static void Hover(QWidget* w, QPoint p) { Send(w, QEvent::MouseMove, p, Qt::NoButton); }
    static QPoint Centre(const myrect& r) { return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
    static QPoint ButtonCentre(CToolPalette* palette, size_t group) { return Centre(palette->ButtonRect(group)); }
    static QPoint ItemCentre(CToolPopup& popup, uint32_t item) {
        myrect r;
        EXPECT_TRUE(popup.GetItemRect(item, r));
        return Centre(r);
    }
};

TEST_F(PaletteClickTest, ClicksOpenSwitchAndCloseTheDropDown) {
    Start();
    CToolPalette* palette = Templates();
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(palette->GroupCount(), 18u);
    EXPECT_EQ(palette->Id(), 1000);
    EXPECT_EQ(Symbols()->Id(), 1001);
    CToolPopup& popup = palette->Popup();

    const myrect button = palette->ButtonRect(palette::kFractionGroup);
    Click(palette, ButtonCentre(palette, palette::kFractionGroup));
    ASSERT_TRUE(popup.isVisible());
    EXPECT_EQ(palette->OpenGroup(), static_cast<int32_t>(palette::kFractionGroup));
    EXPECT_EQ(popup.Group(), palette::kFractionGroup);
    EXPECT_EQ(popup.Kind(), 0u);
    EXPECT_EQ(popup.pos(), palette->mapToGlobal(QPoint(button.left, button.bottom + 3)));
    EXPECT_FALSE(popup.isActiveWindow());
    // A second click on the row closes it.
    Click(palette, ButtonCentre(palette, 5));
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(palette->OpenGroup(), -1);

    // Held longer than half a second: open on the press, closed on the release.
    Press(palette, ButtonCentre(palette, 1));
    EXPECT_TRUE(popup.isVisible());
    clock_.Advance(600);
    Release(palette, ButtonCentre(palette, 1));
    EXPECT_FALSE(popup.isVisible());

    // A quick click leaves it open; hovering the next button switches the group without a click.
    Click(palette, ButtonCentre(palette, 1));
    ASSERT_TRUE(popup.isVisible());
    Hover(palette, ButtonCentre(palette, 2));
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(palette->OpenGroup(), 2);
    EXPECT_EQ(popup.Group(), 2u);
    // Off the row it stays as it is.
    Hover(palette, QPoint(palette->width() - 2, 1));
    EXPECT_EQ(palette->OpenGroup(), 2);

    // A click on the symbol palette closes the template palette's drop-down and opens its own.
    Click(Symbols(), ButtonCentre(Symbols(), 3));
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(palette->OpenGroup(), -1);
    EXPECT_TRUE(Symbols()->Popup().isVisible());
    RefreshPalettes(static_cast<uint32_t>(-1));
    EXPECT_FALSE(Symbols()->Popup().isVisible());

    // A press on a nudge pad closes every drop-down.
    Click(palette, ButtonCentre(palette, 4));
    ASSERT_TRUE(popup.isVisible());
    CNudgeButtonsItem pad(1168);
    pad.resize(59, 60);
    QTest::mousePress(&pad, Qt::LeftButton, Qt::NoModifier, pad.Origin() + QPoint(30, 3));
    QTest::mouseRelease(&pad, Qt::LeftButton, Qt::NoModifier, pad.Origin() + QPoint(30, 3));
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(PaletteClickTest, ClickOnAnItemInsertsItAsOneUndoableStep) {
    Start();
    CQuintalexDoc* doc = Doc();
    ASSERT_NE(doc, nullptr);
    const std::string empty = QxfOf(doc);
    CToolPalette* palette = Templates();
    Click(palette, ButtonCentre(palette, palette::kFractionGroup));
    CToolPopup& popup = palette->Popup();
    ASSERT_TRUE(popup.isVisible());
    const QPoint item = ItemCentre(popup, 2);
    EXPECT_EQ(popup.ItemAt(item.x(), item.y()), std::optional<uint32_t>(2));
    Click(&popup, item);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_TRUE(doc->IsModified());
    const std::string clicked = QxfOf(doc);
    EXPECT_NE(clicked, empty);
    // One undo step takes it out again; the engine's own insertion gives the same equation.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(QxfOf(doc), empty);
    ASSERT_TRUE(doc->Engine()->InsertTemplate(palette::kFractionGroup, 2));
    EXPECT_EQ(QxfOf(doc), clicked);

    // Alt held: nothing is inserted (the item goes to the user palette), and the drop-down closes.
    const std::string before = QxfOf(doc);
    Click(palette, ButtonCentre(palette, palette::kFractionGroup));
    ASSERT_TRUE(popup.isVisible());
    Click(&popup, item, Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(QxfOf(doc), before);
    EXPECT_FALSE(popup.isVisible());

    // Without a document nothing happens.
    doc->SetModifiedFlag(false);
    app_->Router().Execute(57602);  // File Close
    ASSERT_EQ(Doc(), nullptr);
    Click(palette, ButtonCentre(palette, palette::kFractionGroup));
    ASSERT_TRUE(popup.isVisible());
    Click(&popup, item);
    EXPECT_EQ(Doc(), nullptr);
    EXPECT_FALSE(InsertPaletteItem(1, 0, 0, Qt::NoModifier));
}

TEST_F(PaletteClickTest, PressAndMoveDragsTheItemWithoutTouchingTheClipboard) {
    Start();
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    RecordingDragSource drags;
    CQuintalexDoc* doc = Doc();
    const std::string empty = QxfOf(doc);
    CToolPalette* palette = Symbols();
    Click(palette, ButtonCentre(palette, 5));
    CToolPopup& popup = palette->Popup();
    ASSERT_TRUE(popup.isVisible());
    const QPoint item = ItemCentre(popup, 12);
    Press(&popup, item);
    Send(&popup, QEvent::MouseMove, item + QPoint(1, 0), Qt::LeftButton);
    ASSERT_EQ(drags.drags.size(), 1u);
    const QByteArray bytes = drags.drags[0].Data(QStringLiteral("application/x-quintalex-item"));
    EXPECT_EQ(bytes, QByteArray::fromHex("01000000050000000c000000"));
    EXPECT_TRUE(drags.drags[0].allowed.testFlag(Qt::CopyAction));
    Release(&popup, item + QPoint(1, 0));
    EXPECT_EQ(QxfOf(doc), empty);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
}

TEST_F(PaletteClickTest, RightClickTearsTheGroupOffAndItsWindowInserts) {
    Start();
    CToolPalette* palette = Symbols();
    const myrect button = palette->ButtonRect(0);
    Click(palette, ButtonCentre(palette, 0), Qt::RightButton);
    CFloatDialogBar* greek = Frame()->Bars().DetachedWindow(11);
    ASSERT_NE(greek, nullptr);
    EXPECT_EQ(greek->objectName(), QStringLiteral("GreekA"));
    EXPECT_TRUE(Frame()->Docks().IsFloating(greek));
    EXPECT_EQ(greek->frameGeometry().topLeft(), palette->mapToGlobal(QPoint(button.left, button.bottom + 1)));
    // Ctrl+click tears off the same way; a second tear-off shows the same window at the new point.
    const myrect other = palette->ButtonRect(0);
    Click(palette, ButtonCentre(palette, 0), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(Frame()->Bars().DetachedWindow(11), greek);
    EXPECT_EQ(greek->frameGeometry().topLeft(), palette->mapToGlobal(QPoint(other.left, other.bottom + 1)));
    EXPECT_FALSE(palette->Popup().isVisible());

    // A click on its item 0 inserts what the engine's symbol insertion inserts, as one undoable step.
    CQuintalexDoc* doc = Doc();
    const std::string empty = QxfOf(doc);
    CToolFloat* content = greek->Content();
    myrect r;
    ASSERT_TRUE(content->GetItemRect(0, r));
    const QPoint item = Centre(r);
    EXPECT_EQ(content->ItemAt(item.x(), item.y()), std::optional<uint32_t>(0));
    Click(content, item);
    const std::string clicked = QxfOf(doc);
    EXPECT_NE(clicked, empty);
    EXPECT_TRUE(doc->IsModified());
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(QxfOf(doc), empty);
    ASSERT_TRUE(doc->Engine()->InsertSymbol(0, 0));
    EXPECT_EQ(QxfOf(doc), clicked);

    // Press and move drags the item instead.
    RecordingDragSource drags;
    const std::string before = QxfOf(doc);
    Press(content, item);
    Send(content, QEvent::MouseMove, item + QPoint(0, 1), Qt::LeftButton);
    Release(content, item + QPoint(0, 1));
    ASSERT_EQ(drags.drags.size(), 1u);
    EXPECT_EQ(drags.drags[0].Data(QStringLiteral("application/x-quintalex-item")),
              QByteArray::fromHex("010000000000000000000000"));
    EXPECT_EQ(QxfOf(doc), before);
}

TEST_F(PaletteClickTest, AClickInATornOffWindowGivesTheKeysBackToTheEquation) {
    Start();
    Frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
    Click(Symbols(), ButtonCentre(Symbols(), 0), Qt::RightButton);
    CFloatDialogBar* greek = Frame()->Bars().DetachedWindow(11);
    ASSERT_NE(greek, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(greek));
    Keys("ab");
    const std::string typed = ContentOf(Doc());

    // The user clicks an item of the torn-off window: the window system makes it the active window first, then
    // the press and the release reach it.
    greek->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(greek));
    CToolFloat* content = greek->Content();
    myrect r;
    ASSERT_TRUE(content->GetItemRect(0, r));
    QTest::mouseClick(greek->windowHandle(), Qt::LeftButton, Qt::NoModifier, content->mapTo(greek, Centre(r)));
    QCoreApplication::processEvents();
    const std::string clicked = ContentOf(Doc());
    ASSERT_NE(clicked, typed) << "the item is inserted";

    // The keys typed next go where the window system sends them, to the window that has the keyboard: the
    // equation's, where they are typed after the item.
    QWindow* keys = QGuiApplication::focusWindow();
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys, Frame()->windowHandle());
    EXPECT_TRUE(View()->hasFocus());
    QTest::keyClick(keys, Qt::Key_C);
    QCoreApplication::processEvents();
    const std::string after = ContentOf(Doc());
    EXPECT_NE(after, clicked) << "the key reached the equation";
    // The same as the key typed straight into the equation.
    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(ContentOf(Doc()), clicked);
    Key(Qt::Key_C);
    EXPECT_EQ(ContentOf(Doc()), after);
}

// A right button pressed and released as the window system delivers it: through the window, which asks for a
// context menu after the press. Gives the menu that the press opened (closed again), or null.
QString RightClickThroughWindow(QWidget* w, QPoint p) {
    QWindow* window = w->window()->windowHandle();
    EXPECT_NE(window, nullptr);
    if (window == nullptr) {
        return QString();
    }
    const QPoint at = w->mapTo(w->window(), p);
    QTest::mousePress(window, Qt::RightButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
    QString opened;
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        for (QAction* action : menu->actions()) {
            opened += action->text() + QLatin1Char('|');
        }
        menu->close();
        QCoreApplication::processEvents();
    }
    QTest::mouseRelease(window, Qt::RightButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
    return opened;
}

TEST_F(PaletteClickTest, ARightClickOnAGroupTearsItOffAndTheBarsMenuStaysOnTheEmptyBar) {
    Start();
    Frame()->activateWindow();
    CToolPalette* palette = Symbols();
    ASSERT_TRUE(palette->isVisible());
    ASSERT_EQ(Frame()->Bars().DetachedWindow(11), nullptr);
    EXPECT_TRUE(RightClickThroughWindow(palette, ButtonCentre(palette, 0)).isEmpty()) << "no menu over a group";
    CFloatDialogBar* greek = Frame()->Bars().DetachedWindow(11);
    ASSERT_NE(greek, nullptr);
    EXPECT_TRUE(greek->isVisible());
    greek->close();

    // Off the group buttons the bars' own menu opens, and nothing is torn off.
    QWidget* bar = palette->parentWidget();
    ASSERT_NE(bar, nullptr);
    QPoint empty(-1, -1);
    for (int x = palette->width() - 2; x > 0 && empty.x() < 0; --x) {
        myrect r;
        if (!palette->GetGroupRectAt(x, palette->height() / 2, r)) {
            empty = QPoint(x, palette->height() / 2);
        }
    }
    ASSERT_GE(empty.x(), 0) << "the palette has room beside its buttons";
    const QString menu = RightClickThroughWindow(palette, empty);
    EXPECT_FALSE(menu.isEmpty());
    EXPECT_TRUE(Frame()->Bars().DetachedWindow(12) == nullptr);
    EXPECT_FALSE(greek->isVisible());
}

TEST_F(PaletteClickTest, EscapeClosesTheOpenDropDownAndTheKeyGoesNoFurther) {
    Start();
    Keys("ab");
    const std::string typed = QxfOf(Doc());
    for (CToolPalette* palette : {Templates(), Symbols()}) {
        Click(palette, ButtonCentre(palette, 3));
        ASSERT_TRUE(palette->Popup().isVisible());
        // The drop-down takes no focus: the key goes to the equation view, which has it.
        ASSERT_TRUE(View()->hasFocus());
        Key(Qt::Key_Escape);
        EXPECT_FALSE(palette->Popup().isVisible());
        EXPECT_EQ(palette->OpenGroup(), -1);
        EXPECT_EQ(QxfOf(Doc()), typed);
    }
    // With nothing open, Escape is the view's as before.
    Key(Qt::Key_Escape);
    EXPECT_EQ(QxfOf(Doc()), typed);
}

// An open drop-down leaves with the window that holds its palette: the main window minimized, the palette's bar
// floating over the main window and that one minimized, the floating bar closed.
TEST_F(PaletteClickTest, AnOpenDropDownLeavesWithItsWindow) {
    Start();
    CToolPalette* palette = Templates();
    QToolBar* bar = Frame()->Bars().TemplateBar();
    const auto open = [&] {
        Click(palette, ButtonCentre(palette, 3));
        return palette->Popup().isVisible();
    };
    ASSERT_TRUE(open());
    Frame()->showMinimized();
    EXPECT_FALSE(palette->Popup().isVisible());
    EXPECT_EQ(palette->OpenGroup(), -1);
    Frame()->showNormal();
    EXPECT_FALSE(palette->Popup().isVisible()) << "it does not come back with the window";

    ASSERT_TRUE(Frame()->Bars().Docks().Float(bar, QPoint(300, 300)));
    ASSERT_TRUE(bar->isWindow());
    ASSERT_TRUE(open());
    Frame()->showMinimized();
    EXPECT_FALSE(palette->Popup().isVisible());
    Frame()->showNormal();
    ASSERT_TRUE(open());
    bar->hide();
    EXPECT_FALSE(palette->Popup().isVisible());
    bar->show();
    // The palette alone hidden and shown again to redraw it keeps its drop-down open.
    ASSERT_TRUE(open());
    palette->hide();
    palette->show();
    EXPECT_TRUE(palette->Popup().isVisible());
}

// A palette with room for fewer rows than its groups take keeps the last place of its last row for the extension
// button; the groups from there on stand in the overflow window it opens, where a click opens a group's drop-down
// below the window and inserts from it, a right click tears the group off, and the group keys reach them too.
TEST_F(PaletteClickTest, GroupsWithoutRoomOnTheBarOpenFromTheExtensionButtonsWindow) {
    Start();
    Keys("a");
    CToolPalette* palette = Symbols();
    ASSERT_EQ(palette->GroupCount(), 18u);
    // Five buttons to a row, and one row shown.
    const int width = palette->ButtonRect(4).right + 1;
    palette->resize(width, palette->height());
    ASSERT_EQ(palette->ButtonsPerRow(width), 5);
    palette->SetRowLimit(1);
    ASSERT_EQ(palette->GroupsOnBar(), 4u);
    const myrect extension = palette->ExtensionRect();
    EXPECT_FALSE(extension.IsFlat());
    EXPECT_EQ(extension.left, palette->ButtonRect(3).left + palette->ButtonPitch().x());
    EXPECT_TRUE(palette->ButtonRect(4).IsFlat()) << "a group past the shown places has no button on the bar";
    CToolOverflow& overflow = palette->Overflow();
    CToolPopup& popup = palette->Popup();

    // The extension button opens the window with groups 4 to 17, each at a button of its own; a second click
    // closes it.
    Click(palette, Centre(extension));
    ASSERT_TRUE(overflow.isVisible());
    EXPECT_EQ(overflow.FirstGroup(), 4u);
    EXPECT_TRUE(overflow.ButtonRect(3).IsFlat());
    std::set<std::pair<int32_t, int32_t>> places;
    for (size_t g = 4; g < 18; ++g) {
        const myrect r = overflow.ButtonRect(g);
        EXPECT_TRUE(QRect(QPoint(0, 0), overflow.size()).contains(ToQRect(r))) << g;
        EXPECT_EQ(overflow.GroupAt(Centre(r).x(), Centre(r).y()), std::optional<size_t>(g));
        places.insert({r.left, r.top});
    }
    EXPECT_EQ(places.size(), 14u);
    Click(palette, Centre(extension));
    EXPECT_FALSE(overflow.isVisible());

    // A click on group 9 there opens its drop-down below the window; its item 0 goes into the equation as one
    // step, and both windows close.
    const std::string before = QxfOf(Doc());
    Click(palette, Centre(extension));
    Click(&overflow, Centre(overflow.ButtonRect(9)));
    ASSERT_TRUE(popup.isVisible());
    EXPECT_EQ(palette->OpenGroup(), 9);
    EXPECT_EQ(popup.Group(), 9u);
    EXPECT_GE(popup.geometry().top(), overflow.geometry().bottom());
    // A second click on it closes the drop-down alone; a click on the bar's own button closes the window.
    Click(&overflow, Centre(overflow.ButtonRect(9)));
    EXPECT_FALSE(popup.isVisible());
    EXPECT_TRUE(overflow.isVisible());
    Click(&overflow, Centre(overflow.ButtonRect(9)));
    Click(&popup, ItemCentre(popup, 0));
    EXPECT_FALSE(popup.isVisible());
    EXPECT_FALSE(overflow.isVisible());
    const std::string inserted = QxfOf(Doc());
    EXPECT_NE(inserted, before);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(QxfOf(Doc()), before);

    // The group keys open a group without room on the bar from the window; Escape closes both.
    const QPoint key = palette->GroupKeyPoint(12);
    ASSERT_TRUE(palette->HitTestGroup(key.x(), key.y()));
    EXPECT_TRUE(overflow.isVisible());
    EXPECT_EQ(palette->OpenGroup(), 12);
    EXPECT_TRUE(popup.LabelsShown());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_FALSE(overflow.isVisible());
    EXPECT_EQ(QxfOf(Doc()), before);

    // A right click there tears the group off.
    Click(palette, Centre(extension));
    Click(&overflow, Centre(overflow.ButtonRect(15)), Qt::RightButton);
    EXPECT_NE(Frame()->Bars().DetachedWindow(DetachedPaletteIndex(1, 15)), nullptr);
    EXPECT_FALSE(overflow.isVisible());

    // Room for every row: every group on the bar again, no extension button; an open window closes as the groups
    // move.
    Click(palette, Centre(extension));
    palette->SetRowLimit(INT32_MAX);
    EXPECT_FALSE(overflow.isVisible());
    EXPECT_EQ(palette->GroupsOnBar(), 18u);
    EXPECT_TRUE(palette->ExtensionRect().IsFlat());
    EXPECT_FALSE(palette->ButtonRect(4).IsFlat());
    Doc()->SetModifiedFlag(false);
}

TEST_F(PaletteClickTest, GroupButtonsNameTheirGroupsInToolTipsAndTornOffTitles) {
    Start();
    const struct {
        CToolPalette* palette;
        size_t group;
        const char* name;
        int detached;
    } cases[] = {{Templates(), palette::kFractionGroup, "Fractions", 19},
                 {Templates(), 7, "Sums", 23},
                 {Symbols(), 0, "Upper-case Greek", 11},
                 {Symbols(), 15, "Blackboard Bold", 15}};
    for (const auto& c : cases) {
        const QPoint at = ButtonCentre(c.palette, c.group);
        QHelpEvent help(QEvent::ToolTip, at, c.palette->mapToGlobal(at));
        QApplication::sendEvent(c.palette, &help);
        EXPECT_TRUE(QToolTip::isVisible()) << c.name;
        EXPECT_EQ(QToolTip::text().toStdString(), c.name);
        // Torn off, its window carries the same name as its title, and the bars' menu lists it by that name.
        Click(c.palette, at, Qt::RightButton);
        CFloatDialogBar* window = Frame()->Bars().DetachedWindow(c.detached);
        ASSERT_NE(window, nullptr) << c.name;
        EXPECT_EQ(window->windowTitle().toStdString(), c.name);
        std::unique_ptr<QMenu> menu(Frame()->createPopupMenu());
        ASSERT_NE(menu, nullptr);
        bool listed = false;
        for (QAction* action : menu->actions()) {
            EXPECT_FALSE(action->isCheckable() && action->text().trimmed().isEmpty());
            listed = listed || action->text() == QString::fromLatin1(c.name);
        }
        EXPECT_TRUE(listed) << c.name;
    }
    // Items: a symbol by its command, a styled letter by its group and letter, a template by its group; in the
    // drop-down and in a torn-off window alike.
    auto tipAt = [](CPaletteItemWindow* window, uint32_t item) {
        myrect r;
        EXPECT_TRUE(window->GetItemRect(item, r));
        const QPoint at = Centre(r);
        QHelpEvent help(QEvent::ToolTip, at, window->mapToGlobal(at));
        QApplication::sendEvent(window, &help);
        return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
    };
    Click(Symbols(), ButtonCentre(Symbols(), 12));
    ASSERT_TRUE(Symbols()->Popup().isVisible());
    EXPECT_EQ(tipAt(&Symbols()->Popup(), 0), "\\forall");
    EXPECT_EQ(tipAt(&Symbols()->Popup(), 1), "\\exists");
    RefreshPalettes(static_cast<uint32_t>(-1));
    Click(Templates(), ButtonCentre(Templates(), palette::kFractionGroup));
    EXPECT_EQ(tipAt(&Templates()->Popup(), 0), "Fractions");
    RefreshPalettes(static_cast<uint32_t>(-1));
    CFloatDialogBar* blackboard = Frame()->Bars().DetachedWindow(15);
    ASSERT_NE(blackboard, nullptr);
    EXPECT_EQ(tipAt(blackboard->Content(), 1), "Blackboard Bold B");
    QToolTip::hideText();
}

// A drag of a grip by the mouse: pressed at its centre, moved by `by`, released there.
void DragGrip(QWidget* grip, QPoint by) {
    const QPoint from = grip->mapToGlobal(QPoint(grip->width() / 2, grip->height() / 2));
    const QPoint to = from + by;
    auto send = [grip](QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(grip->mapFromGlobal(global)), QPointF(global), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(grip, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, from + by / 2, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    QCoreApplication::processEvents();
}

TEST_F(PaletteClickTest, ATornOffWindowShowsItsWholePictureAndIsSizedFromEachCorner) {
    Start();
    Click(Symbols(), ButtonCentre(Symbols(), 0), Qt::RightButton);
    CFloatDialogBar* window = Frame()->Bars().DetachedWindow(11);
    ASSERT_NE(window, nullptr);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->isVisible());
    CToolFloat* content = window->Content();
    // The picture is the client area: below the title, every row of items shows.
    const BarExtent image = content->GetImageSize();
    EXPECT_EQ(content->size(), QSize(image.cx, image.cy));
    EXPECT_GT(content->mapTo(window, QPoint(0, 0)).y(), 0) << "the title stands above the items";
    const PaletteCells cells = content->PictureCells();
    ASSERT_GE(cells.rows, 2);
    EXPECT_EQ(content->Layout(), cells);
    myrect last;
    ASSERT_TRUE(content->GetItemRect(static_cast<uint32_t>(cells.columns * cells.rows - 1), last));
    EXPECT_LE(last.bottom, content->height());
    EXPECT_EQ(window->Sizes().floating, image);

    // A grip at each corner, larger than the window's frame, on top of everything else there.
    const int frame = window->style()->pixelMetric(QStyle::PM_DockWidgetFrameWidth, nullptr, window);
    const QPoint corners[4] = {{0, 0}, {window->width() - 1, 0}, {0, window->height() - 1},
                               {window->width() - 1, window->height() - 1}};
    for (int c = 0; c < 4; ++c) {
        QWidget* grip = window->Grip(c);
        ASSERT_NE(grip, nullptr) << c;
        EXPECT_TRUE(grip->isVisible()) << c;
        EXPECT_GE(grip->width(), std::max(frame, 8)) << c;
        EXPECT_GE(grip->height(), std::max(frame, 8)) << c;
        EXPECT_EQ(window->childAt(corners[c]), grip) << c;
    }

    // Dragged outward from each corner, the window grows there and its opposite corner stays (room on the
    // screen all round it first).
    const QRect screen = window->screen()->availableGeometry();
    window->move(screen.center() - QPoint(window->width() / 2, window->height() / 2));
    QCoreApplication::processEvents();
    ASSERT_TRUE(screen.contains(window->frameGeometry().adjusted(-30, -20, 60, 40)));
    const struct {
        int corner;
        QPoint by;
    } drags[] = {{0, {-30, -20}}, {1, {30, -20}}, {2, {-30, 20}}, {3, {30, 20}}};
    for (const auto& d : drags) {
        const QRect before = window->geometry();
        DragGrip(window->Grip(d.corner), d.by);
        const QRect after = window->geometry();
        EXPECT_EQ(after.size(), before.size() + QSize(30, 20)) << d.corner;
        const QPoint fixedBefore[4] = {before.bottomRight(), before.bottomLeft(), before.topRight(), before.topLeft()};
        const QPoint fixedAfter[4] = {after.bottomRight(), after.bottomLeft(), after.topRight(), after.topLeft()};
        EXPECT_EQ(fixedAfter[d.corner], fixedBefore[d.corner]) << d.corner;
        EXPECT_EQ(content->size(), QSize(image.cx, image.cy) + QSize(30, 20) * ((&d - drags) + 1)) << d.corner;
        EXPECT_EQ(window->Sizes().floating, (BarExtent{content->width(), content->height()})) << d.corner;
    }

    // Made narrower than its picture, the window lays its items out in fewer columns and more rows: the last
    // item of the first row now starts the second row, and shows there.
    const QImage wide = content->grab().toImage();
    const auto moved = static_cast<uint32_t>(cells.columns - 1);
    myrect first;
    myrect was;
    ASSERT_TRUE(content->GetItemRect(0, first));
    ASSERT_TRUE(content->GetItemRect(moved, was));
    const int cell = was.right - was.left;
    DragGrip(window->Grip(3), QPoint(-(content->width() - image.cx) - cell / 2, 2 * cell));
    const PaletteCells laid = content->Layout();
    EXPECT_EQ(laid.columns, cells.columns - 1);
    EXPECT_EQ(laid.rows, (cells.columns * cells.rows + laid.columns - 1) / laid.columns);
    myrect now;
    ASSERT_TRUE(content->GetItemRect(moved, now));
    EXPECT_EQ(now.left, first.left);
    EXPECT_GT(now.top, first.top);
    EXPECT_LE(now.right, content->width());
    EXPECT_EQ(content->ItemAt(Centre(now).x(), Centre(now).y()), std::optional<uint32_t>(moved));
    // The picture's cell, as the wide window showed it, is drawn at its new place.
    const QImage narrow = content->grab().toImage();
    const QRect from(was.left + 3, was.top + 3, cell - 6, was.bottom - was.top - 6);
    const QRect to(now.left + 3, now.top + 3, cell - 6, now.bottom - now.top - 6);
    EXPECT_EQ(wide.copy(from), narrow.copy(to));
    std::set<QRgb> colours;
    const QImage drawn = narrow.copy(to);
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            colours.insert(drawn.pixel(x, y));
        }
    }
    EXPECT_GT(colours.size(), 1u) << "a picture, not the bare face colour";
    // Wide again, the picture shows as it is.
    DragGrip(window->Grip(3), QPoint(image.cx, 0));
    EXPECT_EQ(content->Layout(), cells);
}

// The window system's smallest floating window, fixed for a test.
class ScopedWindowMetrics {
public:
    explicit ScopedWindowMetrics(QSize minimumFloating) {
        metrics_.minimumFloating = minimumFloating;
        previous_ = SetWindowMetrics(&metrics_);
    }
    ~ScopedWindowMetrics() { SetWindowMetrics(previous_); }
    ScopedWindowMetrics(const ScopedWindowMetrics&) = delete;
    ScopedWindowMetrics& operator=(const ScopedWindowMetrics&) = delete;

private:
    ScriptedWindowMetrics metrics_;
    WindowMetrics* previous_ = nullptr;
};

// What a torn-off window shows: its items' area and where each item stands in it.
struct ItemsShown {
    QImage image;
    std::vector<myrect> items;
};
ItemsShown Shown(CToolFloat* content) {
    ItemsShown shown{content->grab().toImage(), {}};
    const PaletteCells cells = content->PictureCells();
    for (uint32_t item = 0; item < static_cast<uint32_t>(cells.columns * cells.rows); ++item) {
        myrect r;
        EXPECT_TRUE(content->GetItemRect(item, r)) << item;
        shown.items.push_back(r);
    }
    return shown;
}

// Every item of a torn-off window shows whole: its frame lies inside the items' area, and the cell drawn there is
// the one the window showed at its picture's own width.
void ExpectEveryItemShown(CToolFloat* content, const ItemsShown& wide) {
    const ItemsShown now = Shown(content);
    ASSERT_EQ(now.items.size(), wide.items.size());
    for (size_t i = 0; i < now.items.size(); ++i) {
        const myrect& r = now.items[i];
        EXPECT_LE(r.right, content->width()) << i;
        EXPECT_LE(r.bottom, content->height()) << i;
        const myrect& w = wide.items[i];
        const QRect at(r.left + 3, r.top + 3, r.right - r.left - 6, r.bottom - r.top - 6);
        EXPECT_TRUE(now.image.copy(at) == wide.image.copy(at.translated(w.left - r.left, w.top - r.top))) << i;
    }
}

TEST_F(PaletteClickTest, ATornOffWindowDraggedPastItsSmallestSizeStopsThereWithEveryRowShown) {
    const ScopedWindowMetrics metrics(QSize(112, 27));
    const BarExtent smallest = FloatBarSmallestFloating(112, 27);
    ASSERT_EQ(smallest, (BarExtent{109, 26}));
    Start();
    Click(Symbols(), ButtonCentre(Symbols(), 0), Qt::RightButton);
    CFloatDialogBar* window = Frame()->Bars().DetachedWindow(11);
    ASSERT_NE(window, nullptr);
    QCoreApplication::processEvents();
    CToolFloat* content = window->Content();
    const PaletteCells cells = content->PictureCells();
    ASSERT_GE(cells.columns, 4);
    ASSERT_EQ(content->Layout(), cells);
    const ItemsShown picture = Shown(content);
    const QRect screen = window->screen()->availableGeometry();
    window->move(screen.center() - QPoint(window->width() / 2, window->height() / 2));
    QCoreApplication::processEvents();

    // From the bottom right corner far up and left, past every size: the window stops at the smallest floating
    // width, in fewer columns, and as high as all its rows; its top left corner stays.
    const QRect before = window->geometry();
    DragGrip(window->Grip(3), QPoint(-2000, -2000));
    const QRect after = window->geometry();
    EXPECT_EQ(after.topLeft(), before.topLeft());
    EXPECT_EQ(content->width(), smallest.cx);
    const PaletteCells laid = content->Layout();
    EXPECT_LT(laid.columns, cells.columns);
    EXPECT_GT(laid.rows, cells.rows);
    ExpectEveryItemShown(content, picture);
    // No higher than those rows need: one row less would cut the last one off.
    myrect first;
    myrect below;
    ASSERT_TRUE(content->GetItemRect(0, first));
    ASSERT_TRUE(content->GetItemRect(static_cast<uint32_t>(laid.columns), below));
    myrect last;
    ASSERT_TRUE(content->GetItemRect(static_cast<uint32_t>(cells.columns * cells.rows - 1), last));
    EXPECT_GT(last.bottom, content->height() - (below.top - first.top));
    EXPECT_EQ(window->Sizes().floating, (BarExtent{content->width(), content->height()}));
    // What the user sees: the last row below the title, inside the window.
    const QImage seen = window->grab().toImage();
    const QPoint lastSeen = content->mapTo(window, QPoint(last.left + 3, last.bottom - 4));
    EXPECT_TRUE(seen.rect().contains(lastSeen));

    // From the top left corner: the same smallest size, the bottom right corner staying.
    window->resize(window->size() + QSize(200, 200));
    QCoreApplication::processEvents();
    const QRect big = window->geometry();
    DragGrip(window->Grip(0), QPoint(3000, 3000));
    EXPECT_EQ(window->geometry().bottomRight(), big.bottomRight());
    EXPECT_EQ(window->size(), after.size());
    ExpectEveryItemShown(content, picture);

    // Narrowed a little, not past one column less: taller by the rows it takes; wider again, back to fewer rows.
    DragGrip(window->Grip(3), QPoint(400, 0));
    EXPECT_EQ(content->Layout(), cells) << "the picture's own columns";
    ExpectEveryItemShown(content, picture);
    const int wide = content->height();
    DragGrip(window->Grip(3), QPoint(-(content->width() - 150), -500));
    EXPECT_EQ(content->width(), 150);
    EXPECT_GT(content->height(), wide - 500);
    ExpectEveryItemShown(content, picture);

    // Sized by the program or the window system instead: the rows stay whole as well.
    window->resize(smallest.cx, smallest.cy);
    QCoreApplication::processEvents();
    EXPECT_EQ(content->width(), smallest.cx);
    ExpectEveryItemShown(content, picture);
}

TEST_F(PaletteClickTest, ATornOffWindowKeepsItsSizeForTheNextStartAndComesBackOnTheScreen) {
    auto restart = [this] {
        ASSERT_TRUE(Frame()->close());
        app_.reset();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        Start();
    };
    auto key = [](const char* name) { return AppProfile().GetInt("QXSetting", name, -12345); };
    Start();
    Click(Symbols(), ButtonCentre(Symbols(), 0), Qt::RightButton);
    CFloatDialogBar* window = Frame()->Bars().DetachedWindow(11);
    ASSERT_NE(window, nullptr);
    QCoreApplication::processEvents();
    const BarExtent image = window->Content()->GetImageSize();
    // Sized by the user: narrower by a column, and taller.
    const QRect screen = window->screen()->availableGeometry();
    window->move(screen.topLeft() + QPoint(40, 40));
    DragGrip(window->Grip(3), QPoint(-image.cx / 8, 40));
    const QSize sized = window->Content()->size();
    ASSERT_EQ(window->Content()->Layout().columns, window->Content()->PictureCells().columns - 1);
    ASSERT_EQ(window->Sizes().floating, (BarExtent{sized.width(), sized.height()}));

    // Written beside its place, and given back at the next start.
    restart();
    EXPECT_EQ(key("GreekA"), 1);
    EXPECT_EQ(key("GreekA cx"), sized.width());
    EXPECT_EQ(key("GreekA cy"), sized.height());
    window = Frame()->Bars().DetachedWindow(11);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Content()->size(), sized);
    EXPECT_EQ(window->Sizes().floating, (BarExtent{sized.width(), sized.height()}));
    const QSize whole = window->size();

    // Left partly below the screen's bottom and past its right edge: it comes back whole on the screen, as large
    // as it was.
    ASSERT_TRUE(Frame()->close());
    app_.reset();
    QCoreApplication::processEvents();
    AppProfile().WriteInt("QXSetting", "GreekA x", screen.right() - whole.width() / 2);
    AppProfile().WriteInt("QXSetting", "GreekA y", screen.bottom() - whole.height() / 3);
    Start();
    window = Frame()->Bars().DetachedWindow(11);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(screen.contains(window->frameGeometry())) << window->frameGeometry().bottom();
    EXPECT_EQ(window->frameGeometry().bottomRight(), screen.bottomRight());
    EXPECT_EQ(window->Content()->size(), sized);

    // Sizes from a damaged or hand-edited profile: no larger than the screen's work area, no smaller than every
    // row needs, and nothing taken from a size that is not one.
    const struct {
        int32_t cx, cy;
        bool used;
    } stored[] = {{100000, 100000, true}, {1, 1, true}, {-5, 200, false}, {200, 0, false}};
    for (const auto& s : stored) {
        ASSERT_TRUE(Frame()->close());
        app_.reset();
        QCoreApplication::processEvents();
        AppProfile().WriteInt("QXSetting", "GreekA cx", s.cx);
        AppProfile().WriteInt("QXSetting", "GreekA cy", s.cy);
        Start();
        window = Frame()->Bars().DetachedWindow(11);
        ASSERT_NE(window, nullptr);
        CToolFloat* content = window->Content();
        // On the screen; one that cannot be (a narrow window taller than the screen) with its top left corner.
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(frame.height() > screen.height() ? screen.contains(frame.topLeft()) && frame.top() == screen.top()
                                                      : screen.contains(frame))
            << s.cx;
        const QSize least = window->ContentMinimum(content->width());
        EXPECT_GE(content->height(), least.height()) << s.cx;
        EXPECT_GE(content->width(), least.width()) << s.cx;
        if (!s.used) {
            EXPECT_EQ(content->size(), QSize(image.cx, image.cy)) << s.cx;
        } else if (s.cx == 1) {
            EXPECT_EQ(content->size(), least);
        }
    }
}

TEST_F(PaletteClickTest, GroupKeysOpenTheDropDownWithItsLabels) {
    Start();
    CToolPalette* palette = Templates();
    const QPoint p = palette->GroupKeyPoint(9);  // the key "0"
    ASSERT_TRUE(palette->HitTestGroup(p.x(), p.y()));
    EXPECT_EQ(palette->OpenGroup(), 9);
    EXPECT_TRUE(palette->Popup().isVisible());
    EXPECT_TRUE(palette->Popup().LabelsShown());
    RefreshPalettes(static_cast<uint32_t>(-1));
    EXPECT_FALSE(palette->Popup().isVisible());
    EXPECT_EQ(std::string(kTemplateGroupShortcutChars).substr(9, 1), "0");
}

TEST(PaletteItemDrop, OnlyTwelveBytesNamingACellOfAGroupAreTaken) {
    const QString type = QStringLiteral("application/x-quintalex-item");
    struct Case {
        const char* hex;
        bool taken;
    };
    const Case cases[] = {
        {"01000000050000000c000000", true},    // symbol group 5, item 12
        {"010000000500000000000000", true},    // its first item
        {"000000000100000007000000", true},    // the last cell of the fraction group's 2 x 4 grid
        {"000000000100000008000000", false},   // one past it
        {"01000000050000000c0000", false},     // 11 bytes
        {"01000000050000000c00000000", false}, // 13 bytes
        {"020000000000000000000000", false},   // kind 2
        {"000000001200000000000000", false},   // group 18
        {"00000000ffffffff00000000", false},   // a huge group
        {"0000000001000000ffffffff", false},   // a huge item
    };
    for (const Case& c : cases) {
        QMimeData data;
        data.setData(type, QByteArray::fromHex(c.hex));
        EXPECT_EQ(DecodePaletteItem(data).has_value(), c.taken) << c.hex;
    }
    QMimeData data;
    data.setData(type, QByteArray::fromHex("01000000050000000c000000"));
    EXPECT_EQ(DecodePaletteItem(data), (PaletteItemRef{1, 5, 12}));
    QMimeData text;
    text.setText(QStringLiteral("01000000050000000c000000"));
    EXPECT_FALSE(DecodePaletteItem(text).has_value());
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
