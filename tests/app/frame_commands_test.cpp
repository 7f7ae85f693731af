// The main frame's bar, palette-size, palette-look and detached-palette commands, its keyboard access to the
// palettes, and the reopening of recovery copies, through the real window.
#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QToolBar>

#include <array>
#include <filesystem>

#include "app/framework/dock_host.h"
#include "app/framework/palette_view_type.h"
#include "app_fixture.h"
#include "platform/folders.h"
#include "platform/keyboard.h"
#include "ui/frames/frame_bars.h"
#include "ui/frames/frame_commands.h"
#include "ui/frames/palettes/palette_bars.h"
#include "ui/frames/palettes/palette_geometry.h"
#include "ui/frames/palettes/palette_zoom.h"
#include "ui/frames/palettes/tool_palette.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

using FC = FrameCommands;

// Runs the main frame's commands by id through the router and compares three places where the
// result shows: the live bars and windows, the item's enabled and checked state, and the stored
// profile. Most tests start the application first; those about a stored setting write the profile
// before the start, so that the start reads it. The menus are brought up to date by emitting their
// aboutToShow, without being put on screen. The second fixture puts files into the recovery
// folder, has the frame reopen them, and checks both the documents that result and the files that
// are left.
class FrameCommandsTest : public AppTest {
protected:
    CmdUI State(uint32_t id) { return app_->Router().Query(id); }
    bool Run(uint32_t id) { return app_->Router().Execute(id); }
    FrameBars& Bars() { return Frame()->Bars(); }
    DockHost& Docks() { return Frame()->Docks(); }
    // Gives -1 for a key that is not in the profile, so a test can tell a value never written from
    // a stored 0.
    int32_t Stored(const char* key) { return AppProfile().GetInt("QXSetting", key, -1); }
    QMenu* SizeMenu() { return Frame()->Commands().PaletteSizeMenu(); }
    // Lists the items in menu order without the separators. Neither visibility nor the enabled
    // state is looked at, so an id missing from the result means the item is really out of the
    // menu.
    std::vector<uint32_t> SizeMenuIds() {
        std::vector<uint32_t> ids;
        for (QAction* a : SizeMenu()->actions()) {
            if (!a->isSeparator()) {
                ids.push_back(a->data().toUInt());
            }
        }
        return ids;
    }
    // Emitting the signal by hand runs whatever refreshes the menu on opening, without a popup
    // waiting for input.
    void OpenSizeMenu() { emit SizeMenu()->aboutToShow(); }
};

TEST_F(FrameCommandsTest, TogglesHideShowAndCheckEveryBar) {
    Start();
    struct Case {
        uint32_t id;
        QWidget* bar;
    };
    const Case cases[] = {{FC::kTemplateBar, Bars().TemplateBar()}, {FC::kSymbolBar, Bars().SymbolBar()},
                          {FC::kUserItemBar, Bars().UserItemBar()}, {FC::kClipsWindow, Bars().ClipsBar()},
                          {FC::kColorWindow, Bars().ColorBar()},    {FC::kSizeInfoWindow, Bars().SizeBar()},
                          {FC::kTabBar, Bars().TabBar()}};
    for (const Case& c : cases) {
        // The starting state is read rather than assumed. Each bar is toggled twice, so a bar that
        // starts hidden goes hidden, shown, hidden, and the loop leaves it as it found it.
        const bool shown = Docks().IsVisible(c.bar);
        EXPECT_EQ(State(c.id).IsChecked(), shown) << c.id;
        ASSERT_TRUE(Run(c.id)) << c.id;
        EXPECT_EQ(Docks().IsVisible(c.bar), !shown) << c.id;
        EXPECT_EQ(State(c.id).IsChecked(), !shown) << c.id;
        ASSERT_TRUE(Run(c.id));
        EXPECT_EQ(Docks().IsVisible(c.bar), shown) << c.id;
    }
    // The nudge window's button is always off.
    EXPECT_FALSE(State(FC::kNudgeWindow).IsEnabled());
    EXPECT_FALSE(State(FC::kNudgeWindow).IsChecked());
    // The View menu offers the toggles, except the tab bar's.
    std::vector<uint32_t> ids;
    for (QAction* a : Frame()->ViewMenu()->actions()) {
        // An action without data, such as a separator, adds a 0 here; the searches below look only
        // for the command ids.
        ids.push_back(a->data().toUInt());
    }
    for (uint32_t id : {FC::kTemplateBar, FC::kSymbolBar, FC::kUserItemBar, FC::kClipsWindow, FC::kColorWindow,
                        FC::kSizeInfoWindow, FC::kResetLocations, FC::kHideDetached, FC::kCloseDetached,
                        FC::kLegacyView, FC::kLightGrayView, FC::kDarkGrayView}) {
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    }
    EXPECT_EQ(std::find(ids.begin(), ids.end(), FC::kTabBar), ids.end());
    EXPECT_FALSE(State(FC::kMathInputPanel).IsEnabled());
}

TEST_F(FrameCommandsTest, ResetLocationFloatsTheWindowsAndLeavesDockedPalettesDocked) {
    Start();
    ASSERT_FALSE(Docks().IsFloating(Bars().TemplateBar()));
    // Moved on top of one another, then back where a first start put them: apart from each other.
    const std::array<QDockWidget*, 3> windows = {Bars().ClipsBar(), Bars().ColorBar(), Bars().SizeBar()};
    std::array<QPoint, 3> first{};
    for (size_t i = 0; i < windows.size(); ++i) {
        // Must be read before the Float call on the next line, which moves the window away from
        // its first place.
        first[i] = windows[i]->frameGeometry().topLeft();
        Docks().Float(windows[i], QPoint(100, 100));
    }
    ASSERT_TRUE(Run(FC::kResetLocations));
    for (size_t i = 0; i < windows.size(); ++i) {
        EXPECT_EQ(windows[i]->frameGeometry().topLeft(), first[i]) << i;
        // Stopping j below i compares each pair once: 1 with 0, then 2 with 0 and 2 with 1.
        for (size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(windows[i]->frameGeometry().intersects(windows[j]->frameGeometry())) << i << " " << j;
        }
    }
    EXPECT_FALSE(Docks().IsFloating(Bars().TemplateBar()));
    // A floating palette bar goes to its place.
    Docks().Float(Bars().SymbolBar(), QPoint(400, 400));
    ASSERT_TRUE(Run(FC::kResetLocations));
    // The place is fixed and does not depend on the 400, 400 where the bar was dropped.
    EXPECT_EQ(Bars().SymbolBar()->frameGeometry().topLeft(), QPoint(30, 305));
}

TEST_F(FrameCommandsTest, HideAndCloseAllDetachedPalettes) {
    Start();
    EXPECT_FALSE(State(FC::kHideDetached).IsEnabled());
    EXPECT_FALSE(State(FC::kCloseDetached).IsEnabled());
    ASSERT_TRUE(Bars().FloatPalette(11, QPoint(300, 300)));
    ASSERT_TRUE(Bars().FloatPalette(19, QPoint(400, 300)));
    // Both pointers are used only until the close command runs. After that the windows are looked
    // up by palette id again, and a closed one gives null.
    CFloatDialogBar* greek = Bars().DetachedWindow(11);
    CFloatDialogBar* fraction = Bars().DetachedWindow(19);
    // One closed through its own close box is shown again with the others.
    Docks().Show(fraction, false);
    // One window hidden singly neither disables the command nor counts as all hidden: the next run
    // still hides, and the run after that shows both.
    EXPECT_TRUE(State(FC::kHideDetached).IsEnabled());
    ASSERT_TRUE(Run(FC::kHideDetached));
    EXPECT_TRUE(State(FC::kHideDetached).IsChecked());
    EXPECT_FALSE(Docks().IsVisible(greek));
    ASSERT_TRUE(Run(FC::kHideDetached));
    EXPECT_FALSE(State(FC::kHideDetached).IsChecked());
    EXPECT_TRUE(Docks().IsVisible(greek));
    EXPECT_TRUE(Docks().IsVisible(fraction));

    // Hidden once more before closing, so that closing is tried on hidden windows and has a set
    // check mark to clear.
    ASSERT_TRUE(Run(FC::kHideDetached));
    ASSERT_TRUE(Run(FC::kCloseDetached));
    EXPECT_EQ(Bars().DetachedWindow(11), nullptr);
    EXPECT_EQ(Bars().DetachedWindow(19), nullptr);
    EXPECT_FALSE(State(FC::kHideDetached).IsEnabled());
    EXPECT_FALSE(State(FC::kHideDetached).IsChecked());
    EXPECT_FALSE(State(FC::kCloseDetached).IsEnabled());
    // Detached again: a new window, and the commands come back.
    ASSERT_TRUE(Bars().FloatPalette(11, QPoint(300, 300)));
    EXPECT_NE(Bars().DetachedWindow(11), nullptr);
    EXPECT_TRUE(State(FC::kCloseDetached).IsEnabled());
}

TEST_F(FrameCommandsTest, PaletteSizesAreKeptAndResizeTheBars) {
    Start();
    // The sizes and states expected below are those of the newer looks, so the test stops here
    // under the classic one.
    ASSERT_NE(PaletteViewType(), kPaletteViewClassic);
    EXPECT_TRUE(State(FC::kList100).IsChecked());
    // The thickness at 100 percent. The larger size is only required to exceed it, so the test
    // does not depend on exact pixel metrics.
    const int32_t thickness = Bars().TemplatePaletteBar()->Sizes().horzThickness;
    ASSERT_TRUE(Run(FC::kList150));
    EXPECT_EQ(Stored("PaletteIconList2"), 150);
    EXPECT_EQ(app_->GetSettings().PaletteIconList2, 150);
    // Index 0 is the zoom of the docked bars and index 1 that of the detached windows. A level is
    // a step, not a percentage: 150 is level 1 and 200 is level 2.
    EXPECT_EQ(PaletteZoom::Get().GetLevel(0), 1u);
    EXPECT_GT(Bars().TemplatePaletteBar()->Sizes().horzThickness, thickness);
    EXPECT_TRUE(Docks().IsVisible(Bars().TemplateBar()));
    EXPECT_TRUE(State(FC::kList150).IsChecked());
    EXPECT_FALSE(State(FC::kList100).IsChecked());

    // The detached windows: a shown one is made again at its place with the new level's picture.
    ASSERT_TRUE(Bars().FloatPalette(19, QPoint(300, 300)));
    const int32_t before = Bars().DetachedWindow(19)->Content()->PictureId();
    ASSERT_TRUE(Run(FC::kWindow200));
    EXPECT_EQ(Stored("PaletteIconWin2"), 200);
    EXPECT_EQ(PaletteZoom::Get().GetLevel(1), 2u);
    // The window is fetched by id again because the size change replaced it; a pointer taken
    // before the command would refer to the old one.
    ASSERT_NE(Bars().DetachedWindow(19), nullptr);
    EXPECT_EQ(Bars().DetachedWindow(19)->Content()->PictureId(), before + 1);
    EXPECT_TRUE(State(FC::kWindow200).IsChecked());
    EXPECT_FALSE(State(FC::kList300).IsEnabled());
    EXPECT_FALSE(State(FC::kWindow300).IsEnabled());
    // Puts the sizes back to 100 for the bars and 150 for the windows, since the zoom is reached
    // through a static Get and a changed level could carry over into later tests.
    Run(FC::kList100);
    Run(FC::kWindow150);
}

TEST_F(FrameCommandsTest, AStored300BecomesTwoHundredWhenPaletteSizeOpens) {
    // Has to come before Start, which reads the settings. Starting keeps the 300 as it is, in
    // memory and in the profile; only opening the menu lowers it to 200.
    AppProfile().WriteInt("QXSetting", "PaletteIconList2", 300);
    Start();
    EXPECT_EQ(app_->GetSettings().PaletteIconList2, 300);
    EXPECT_EQ(Stored("PaletteIconList2"), 300);
    const std::vector<uint32_t> all = {FC::kList100, FC::kList150, FC::kList200, FC::kList300,
                                       FC::kWindow100, FC::kWindow150, FC::kWindow200, FC::kWindow300};
    EXPECT_EQ(SizeMenuIds(), all);
    OpenSizeMenu();
    EXPECT_EQ(app_->GetSettings().PaletteIconList2, 200);
    EXPECT_EQ(Stored("PaletteIconList2"), 200);
    // The positions follow the order listed above: 2 is the 200 percent bar size and 3 the 300
    // percent one. An item or separator inserted before them would shift these indices.
    EXPECT_FALSE(SizeMenu()->actions()[3]->isEnabled());
    EXPECT_FALSE(SizeMenu()->actions()[3]->isChecked());
    EXPECT_TRUE(SizeMenu()->actions()[2]->isChecked());
    // Here the 300 percent items are disabled but stay in the menu, unlike in the classic view
    // below, where they are taken out.
    EXPECT_EQ(SizeMenuIds(), all);

    // The classic view offers no 300 percent items.
    ScopedPaletteViewType classic(kPaletteViewClassic);
    OpenSizeMenu();
    EXPECT_EQ(SizeMenuIds(), (std::vector<uint32_t>{FC::kList100, FC::kList150, FC::kList200, FC::kWindow100,
                                                    FC::kWindow150, FC::kWindow200}));
}

TEST_F(FrameCommandsTest, PaletteLooksAreKeptForTheNextStart) {
    // Stored before the start, so that the dark gray look is the chosen one from the beginning.
    // The three looks are stored as 0 for legacy, 1 for light gray and 2 for dark gray.
    AppProfile().WriteInt("QXSetting", "PaletteViewType", 2);
    Start();
    const int32_t running = PaletteViewType();
    EXPECT_FALSE(State(FC::kDarkGrayView).IsEnabled());
    EXPECT_TRUE(State(FC::kDarkGrayView).IsChecked());
    // A disabled item is refused by the router, so running the look already chosen does nothing
    // and returns false.
    EXPECT_FALSE(Run(FC::kDarkGrayView));
    // Drops the messages collected so far, so that the comparison below sees only the one from the
    // look command.
    TakeMessages();
    ASSERT_TRUE(Run(FC::kLegacyView));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"This change will apply after you launch Quintalex again."});
    EXPECT_EQ(Stored("PaletteViewType"), 0);
    EXPECT_EQ(Stored("PaletteIconList2"), -1) << "nothing else is written";
    EXPECT_EQ(PaletteViewType(), running);
    // The check mark follows the stored choice: it has moved from dark gray to legacy although the
    // running look is unchanged.
    EXPECT_TRUE(State(FC::kLegacyView).IsChecked());
    EXPECT_FALSE(State(FC::kLightGrayView).IsChecked());
    ASSERT_TRUE(Run(FC::kLightGrayView));
    EXPECT_EQ(Stored("PaletteViewType"), 1);
}

TEST_F(FrameCommandsTest, PaletteKeysOpenAGroupWithItsLabels) {
    Start();
    auto* templates = dynamic_cast<CToolPalette*>(Bars().TemplatePaletteBar()->Palette());
    ASSERT_NE(templates, nullptr);
    const PaletteMetrics m = PaletteZoom::Get().Metrics(0);
    // Aims at the middle of the tenth cell. With an item and gap of 30 together, x would be 285,
    // and 285 / 30 falls in cell 9; the half cell keeps rounding from slipping into a neighbour.
    const int32_t x = static_cast<int32_t>((m.item + m.gap) * 9.5);
    // The labels are turned on before the group opens, and the popup is then expected to show its
    // own labels as well.
    Frame()->ShowPaletteShortcutLabels();
    EXPECT_TRUE(templates->ShortcutLabelsShown());
    ASSERT_TRUE(Frame()->TemplateBarCommand(x, 24));
    EXPECT_EQ(templates->OpenGroup(), 9);
    EXPECT_TRUE(templates->Popup().isVisible());
    EXPECT_TRUE(templates->Popup().LabelsShown());
    Frame()->ResetPaletteBars();
    EXPECT_FALSE(templates->Popup().isVisible());
    EXPECT_EQ(templates->OpenGroup(), -1);
    Frame()->ShowPaletteShortcutLabels();
    // Reshowing takes the labels away but leaves the palette itself visible.
    Frame()->ReshowPaletteBars();
    EXPECT_FALSE(templates->ShortcutLabelsShown());
    EXPECT_TRUE(templates->isVisible());
    // The symbol palette's keys reach its own groups.
    auto* symbols = dynamic_cast<CToolPalette*>(Bars().SymbolPaletteBar()->Palette());
    ASSERT_TRUE(Frame()->SymbolBarCommand(static_cast<int32_t>((m.item + m.gap) * 0.5), 24));
    EXPECT_EQ(symbols->OpenGroup(), 0);
    Frame()->ResetPaletteBars();
    // File Close through the frame.
    ASSERT_NE(Doc(), nullptr);
    Frame()->PostFileClose();
    // Objects released with deleteLater wait for the event loop. Delivering the deferred deletes
    // here lets them go before the document is looked up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Doc(), nullptr);
}

// ---- Recovery ----

class RecoveryTest : public AppTest {
protected:
    // Shift as the test says, whatever earlier tests left the window system's keyboard in (installed after the
    // start, which installs the window system's state).
    ScriptedKeyboardState keys_;

    std::filesystem::path Folder() {
        std::string folder;
        // An ASSERT can only stand in a function returning void, so a failure is recorded here and
        // the test goes on.
        EXPECT_TRUE(GetAutoRecoveryFolder(folder));
        return folder;
    }
    std::vector<CQuintalexDoc*> Documents() {
        std::vector<CQuintalexDoc*> docs;
        for (Document* d : app_->GetDocManager()->AllDocuments()) {
            // A document of another type would be added as null, so the size of the list still
            // counts every open document.
            docs.push_back(dynamic_cast<CQuintalexDoc*>(d));
        }
        return docs;
    }
    // A QXF text of a small equation and one of an empty equation, as this program writes them.
    void Texts(std::string& valid, std::string& empty) {
        // Has to be read before Show replaces the content of the fresh document.
        empty = QxfOf(Doc());
        Show("\\B{\\C(ab)}");
        valid = QxfOf(Doc());
        // The document and the engine each keep a modified mark. Both are cleared so that the
        // close command below does not stop to ask about saving.
        Doc()->SetModifiedFlag(false);
        Doc()->Engine()->modified = 0;
        app_->Router().Execute(57602);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(Documents().empty());
    }
};

TEST_F(RecoveryTest, ValidCopiesReopenUntitledAndModifiedAndNoCopyIsLostUnread) {
    Start();
    ScopedKeyboardState scoped(keys_);
    std::string valid, empty;
    Texts(valid, empty);
    const std::filesystem::path folder = Folder();
    // One file for each outcome: a holds an equation and is reopened, b is empty and is just
    // removed, c cannot be read and is moved aside.
    WriteFile(folder / "a.qxf", valid);
    WriteFile(folder / "b.qxf", empty);
    WriteFile(folder / "c.qxf", "not an equation");
    std::filesystem::create_directories(folder / "Unreadable");
    // Occupies the name that the unreadable copy would get, so the move has to choose c-1.qxf and
    // must not overwrite this one.
    WriteFile(folder / "Unreadable" / "c.qxf", "older");
    // Holds a valid equation under another extension, and so has to be left alone.
    WriteFile(folder / "d.txt", valid);

    Frame()->ReopenRecoveredEquations();
    const std::vector<CQuintalexDoc*> docs = Documents();
    ASSERT_EQ(docs.size(), 1u);
    CQuintalexDoc* doc = docs[0];
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("Recovered Equation-1"));
    EXPECT_TRUE(doc->GetPathName().isEmpty());
    // Marked modified though nothing was typed, because the copy on disk is gone and this document
    // is now the only place holding the equation.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(ContentOf(doc), "\\B{\\C(ab)}");
    EXPECT_FALSE(std::filesystem::exists(folder / "a.qxf"));
    EXPECT_FALSE(std::filesystem::exists(folder / "b.qxf"));
    EXPECT_FALSE(std::filesystem::exists(folder / "c.qxf"));
    EXPECT_EQ(ReadFile(folder / "Unreadable" / "c.qxf"), "older");
    EXPECT_EQ(ReadFile(folder / "Unreadable" / "c-1.qxf"), "not an equation");
    EXPECT_TRUE(std::filesystem::exists(folder / "d.txt"));

    // Closing it asks first, and Save asks for a name.
    sink_.QueueAnswer(kMessageCancel);
    app_->Router().Execute(57602);
    EXPECT_EQ(Documents().size(), 1u);
    EXPECT_FALSE(TakeMessages().empty());
}

TEST_F(RecoveryTest, ShiftDiscardsEveryCopyAndAtMostAHundredAreHandled) {
    Start();
    ScopedKeyboardState scoped(keys_);
    std::string valid, empty;
    Texts(valid, empty);
    const std::filesystem::path folder = Folder();
    WriteFile(folder / "a.qxf", valid);
    WriteFile(folder / "c.qxf", "not an equation");
    keys_.shift = true;
    Frame()->ReopenRecoveredEquations();
    // Released before the second half; with Shift still down the copies written below would be
    // discarded too.
    keys_.shift = false;
    EXPECT_TRUE(Documents().empty());
    // Subfolders count as entries as well, so this also shows that the unreadable copy was not
    // moved into one.
    EXPECT_TRUE(std::filesystem::is_empty(folder));

    // One more than the limit, so 100 open and exactly one file stays. Which one stays is not
    // checked.
    for (int i = 0; i < 101; ++i) {
        WriteFile(folder / ("r" + std::to_string(i) + ".qxf"), valid);
    }
    Frame()->ReopenRecoveredEquations();
    EXPECT_EQ(Documents().size(), 100u);
    size_t left = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        left += entry.path().extension() == ".qxf" ? 1 : 0;
    }
    EXPECT_EQ(left, 1u);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
