/*
 * Carries out the View menu commands for a frame's bars, detached palettes, zoom and view type.
 * Register, run by the constructor, ties command ids to handlers on the command target, and
 * AddViewMenuItems puts the router's actions for them into a menu. The handlers pass the visible
 * work to FrameBars and its DockHost, while the state that outlasts a command sits in the
 * application's settings, the profile and the shared DetachedFlags. The functions at the end serve
 * keyboard access and act on the template and symbol palettes alone.
 */
#include "ui/frames/frame_commands.h"

#include <QAction>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

#include <functional>

#include "app/framework/command_router.h"
#include "app/framework/dock_host.h"
#include "app/framework/palette_view_type.h"
#include "app/framework/resources.h"
#include "app/math_input.h"
#include "app/quintalex_app.h"
#include "platform/messages.h"
#include "platform/profile.h"
#include "ui/frames/frame_bars.h"
#include "ui/frames/palettes/palette_bars.h"
#include "ui/frames/palettes/palette_zoom.h"
#include "ui/frames/palettes/tool_palette.h"

namespace {

// The loaded settings of the application, changed through a function (nothing without an application).
template <typename Change>
void ChangeSettings(Change change) {
    // A copy is changed and handed back, so one field can be altered while the rest keep their
    // values. This touches the loaded settings only; callers write the profile themselves.
    if (CQuintalexApp* app = CQuintalexApp::Instance()) {
        CQuintalexApp::Settings settings = app->GetSettings();
        change(settings);
        app->SetSettings(settings);
    }
}

// Without an application this gives default-constructed settings, so the update handlers can still
// run.
CQuintalexApp::Settings Settings() {
    const CQuintalexApp* app = CQuintalexApp::Instance();
    return app != nullptr ? app->GetSettings() : CQuintalexApp::Settings{};
}

bool Classic() { return PaletteViewType() == kPaletteViewClassic; }

// Null when the bar does not exist yet or its palette is of another class; callers test for that
// before use.
CToolPalette* PaletteOf(CPaletteItemBar* bar) { return bar != nullptr ? dynamic_cast<CToolPalette*>(bar->Palette()) : nullptr; }

}  // namespace

// The handlers registered here capture this object's address, so it must live as long as the
// target can still call them.
FrameCommands::FrameCommands(QMainWindow& frame, CommandTarget& target, FrameBars& bars, CommandRouter& router,
                             bool embedded)
    : frame_(frame), target_(target), bars_(bars), router_(router), embedded_(embedded) {
    Register();
}

FrameCommands::~FrameCommands() = default;

void FrameCommands::Register() {
    // The bars are looked up through functions at the time of use because FrameBars holds null
    // pointers until its Create has run; a pointer taken here could stay null for good.
    const struct {
        uint32_t id;
        std::function<QWidget*()> bar;
    } toggles[] = {
        {kTabBar, [this] { return static_cast<QWidget*>(bars_.TabBar()); }},
        {kClipsWindow, [this] { return static_cast<QWidget*>(bars_.ClipsBar()); }},
        {kColorWindow, [this] { return static_cast<QWidget*>(bars_.ColorBar()); }},
        {kSizeInfoWindow, [this] { return static_cast<QWidget*>(bars_.SizeBar()); }},
        {kTemplateBar, [this] { return static_cast<QWidget*>(bars_.TemplateBar()); }},
        {kSymbolBar, [this] { return static_cast<QWidget*>(bars_.SymbolBar()); }},
        {kUserItemBar, [this] { return static_cast<QWidget*>(bars_.UserItemBar()); }},
    };
    for (const auto& t : toggles) {
        // The table is gone once Register returns, so each handler keeps its own copy of the
        // lookup function.
        target_.OnCommand(t.id, [this, bar = t.bar] { ToggleBar(bar()); });
        target_.OnUpdate(t.id, [this, bar = t.bar](CmdUI& ui) {
            QWidget* w = bar();
            ui.SetCheck(w != nullptr && bars_.Docks().IsVisible(w) ? 1 : 0);
        });
    }
    target_.OnCommand(kNudgeWindow, [] {});
    target_.OnUpdate(kNudgeWindow, [](CmdUI& ui) {
        ui.Enable(false);
        ui.SetCheck(0);
    });
    target_.OnCommand(kResetLocations, [this] { ResetFloatingPlaces(); });
    target_.OnCommand(kHideDetached, [this] { ToggleDetachedPalettesHidden(); });
    target_.OnUpdate(kHideDetached, [this](CmdUI& ui) {
        bool any = false;
        for (int i = 0; i < 36 && !any; ++i) {
            any = bars_.DetachedWindow(i) != nullptr;
        }
        // Both conditions are needed: the flag says palettes were opened, the loop that at least
        // one window still exists. With the flag at 1 but all 36 slots null, the command is
        // greyed.
        ui.Enable(DetachedFlags().DetachedPalettesOpened != 0 && any);
        ui.SetCheck(DetachedFlags().DetachedPalettesHidden != 0 ? 1 : 0);
    });
    target_.OnCommand(kCloseDetached, [this] { CloseDetachedPalettes(); });
    target_.OnUpdate(kCloseDetached, [](CmdUI& ui) { ui.Enable(DetachedFlags().DetachedPalettesOpened != 0); });

    const struct {
        uint32_t id;
        int32_t percent;
        bool list;
    } zooms[] = {{kList100, 100, true},    {kList150, 150, true},    {kList200, 200, true},
                 {kWindow100, 100, false}, {kWindow150, 150, false}, {kWindow200, 200, false}};
    for (const auto& z : zooms) {
        const int32_t percent = z.percent;
        const bool list = z.list;
        target_.OnCommand(z.id, [this, percent, list] { list ? SetListZoom(percent) : SetWindowZoom(percent); });
        target_.OnUpdate(z.id, [percent, list](CmdUI& ui) {
            const CQuintalexApp::Settings s = Settings();
            // The check follows the loaded setting, so a stored 150 marks the 150% entry and a
            // value outside the table marks none of the three.
            ui.SetCheck((list ? s.PaletteIconList2 : s.PaletteIconWin2) == percent ? 1 : 0);
        });
    }
    for (const uint32_t id : {kList300, kWindow300}) {
        // No command of their own. The embedded run's frame shows a stored 300 checked; the main frame's
        // "Palette Size" submenu applies its rule as it opens.
        target_.OnUpdate(id, [this, id](CmdUI& ui) {
            const CQuintalexApp::Settings s = Settings();
            ui.Enable(false);
            // The comparison binds tighter than the logical and: a list setting of 300 checks
            // kList300 in the embedded frame, while in the main frame the result is 0 whatever is
            // stored.
            ui.SetCheck(embedded_ && (id == kList300 ? s.PaletteIconList2 : s.PaletteIconWin2) == 300 ? 1 : 0);
        });
    }
    const struct {
        uint32_t id;
        int32_t viewType;
    } views[] = {{kLegacyView, 0}, {kLightGrayView, 1}, {kDarkGrayView, 2}};
    for (const auto& v : views) {
        const int32_t viewType = v.viewType;
        target_.OnCommand(v.id, [this, viewType] { SetViewType(viewType); });
        target_.OnUpdate(v.id, [viewType](CmdUI& ui) {
            if (viewType == 2) {
                ui.Enable(false);
            }
            // The profile is read afresh, so the check moves as soon as SetViewType has written,
            // before any restart. With nothing stored the default 1 marks the light gray view.
            ui.SetCheck(AppProfile().GetInt(kSettingSection, "PaletteViewType", 1) == viewType ? 1 : 0);
        });
    }
    target_.OnCommand(kMathInputPanel, [this] { ToggleMathInputPanel(); });
    target_.OnUpdate(kMathInputPanel, [](CmdUI& ui) {
        // The handwriting panel needs a system this program does not run on.
        ui.Enable(false);
    });
}

void FrameCommands::AddViewMenuItems(QMenu* view) {
    if (view == nullptr) {
        return;
    }
    // An action the router already has is reused with its present text; `text` counts only when
    // the action is first made.
    auto add = [this](QMenu* menu, uint32_t id, const char* text) {
        QAction* action = router_.Action(id);
        if (action == nullptr) {
            action = router_.AddAction(id, QString::fromLatin1(text), &frame_, false);
        }
        menu->addAction(action);
    };
    if (!view->isEmpty()) {
        view->addSeparator();
    }
    add(view, kTemplateBar, "Tem&plate Bar");
    add(view, kSymbolBar, "S&ymbol Bar");
    add(view, kUserItemBar, "&User Item Toolbar");
    add(view, kClipsWindow, "C&lips Window");
    add(view, kColorWindow, "C&olor Window");
    add(view, kSizeInfoWindow, "Size &Info Window");
    view->addSeparator();
    add(view, kResetLocations, "&Reset Loc of all floating windows");
    add(view, kHideDetached, "Hide all Detached &Palettes");
    add(view, kCloseDetached, "Close all Detached &Palettes");
    view->addSeparator();
    sizeMenu_ = view->addMenu(QStringLiteral("Palette Size"));
    add(sizeMenu_, kList100, "Palette list in &100%");
    add(sizeMenu_, kList150, "Palette list in &150%");
    add(sizeMenu_, kList200, "Palette list in &200%");
    add(sizeMenu_, kList300, "Palette list in &300%");
    sizeMenu_->addSeparator();
    add(sizeMenu_, kWindow100, "Palette window in &100%");
    add(sizeMenu_, kWindow150, "Palette window in &150%");
    add(sizeMenu_, kWindow200, "Palette window in &200%");
    add(sizeMenu_, kWindow300, "Palette window in &300%");
    // The rule first, so that the update shows its result.
    QObject::connect(sizeMenu_, &QMenu::aboutToShow, sizeMenu_, [this] {
        // The embedded frame skips the rule and so leaves a stored 300 as it is.
        if (!embedded_) {
            ApplyThreeHundredRule(sizeMenu_);
        }
        router_.UpdateMenu(sizeMenu_);
    });
    add(view, kLegacyView, "Legacy View");
    add(view, kLightGrayView, "Light Gray View");
    add(view, kDarkGrayView, "Dark Gray View");
    view->addSeparator();
    add(view, kMathInputPanel, "Math Input Panel");
}

void FrameCommands::ToggleBar(QWidget* bar) {
    if (bar == nullptr) {
        return;
    }
    bars_.Docks().Show(bar, !bars_.Docks().IsVisible(bar));
}

// The clips, colour and size windows go beside the frame. The three palette bars are moved only if
// floating, to x 30 and y 250, 305 and 360, 55 pixels apart; a docked bar keeps its row.
void FrameCommands::ResetFloatingPlaces() {
    DockHost& docks = bars_.Docks();
    bars_.ResetFloatingWindows();
    const struct {
        QWidget* bar;
        QPoint at;
    } palettes[] = {{bars_.TemplateBar(), QPoint(30, 250)},
                    {bars_.SymbolBar(), QPoint(30, 305)},
                    {bars_.UserItemBar(), QPoint(30, 360)}};
    for (const auto& p : palettes) {
        if (p.bar != nullptr && docks.IsFloating(p.bar)) {
            docks.Float(p.bar, p.at);
        }
    }
}

void FrameCommands::ToggleDetachedPalettesHidden() {
    DetachedPaletteFlags& flags = DetachedFlags();
    if (flags.DetachedPalettesHidden == 0) {
        bars_.HideDetachedPalettes();
        flags.DetachedPalettesHidden = 1;
    } else {
        bars_.ShowDetachedPalettes();
        flags.DetachedPalettesHidden = 0;
    }
}

// The windows are hidden, then taken down, and both flags cleared, which greys the hide and close
// commands and unchecks the former until palettes are opened again.
void FrameCommands::CloseDetachedPalettes() {
    bars_.HideDetachedPalettes();
    bars_.DestroyDetachedPalettes();
    DetachedFlags().DetachedPalettesHidden = 0;
    DetachedFlags().DetachedPalettesOpened = 0;
}

void FrameCommands::SetListZoom(int32_t percent) {
    ChangeSettings([percent](CQuintalexApp::Settings& s) { s.PaletteIconList2 = percent; });
    AppProfile().WriteInt(kSettingSection, "PaletteIconList2", percent);
    // Outside the classic view ResizePaletteBars lays the bars out for the level already set and
    // does not use the percent for it, so the level must be set first. Index 0 is the list zoom,
    // index 1 the window zoom.
    if (!Classic()) {
        PaletteZoom::Get().SetLevelFromPercent(0, percent);
    }
    bars_.ResizePaletteBars(percent);
    frame_.update();
}

void FrameCommands::SetWindowZoom(int32_t percent) {
    ChangeSettings([percent](CQuintalexApp::Settings& s) { s.PaletteIconWin2 = percent; });
    AppProfile().WriteInt(kSettingSection, "PaletteIconWin2", percent);
    // In the grey views the new level takes effect by reopening the detached palettes. In the
    // classic view the existing windows are scaled by the percent instead, hidden while that
    // happens.
    if (!Classic()) {
        PaletteZoom::Get().SetLevelFromPercent(1, percent);
        bars_.ReopenDetachedPalettes();
    } else {
        bars_.HideDetachedPalettes();
        bars_.SetDetachedPaletteZoom(percent);
        bars_.ShowDetachedPalettes();
    }
    frame_.update();
}

// Only the stored value changes here: no bar is rebuilt, and the message tells the user about the
// restart.
void FrameCommands::SetViewType(int32_t viewType) {
    Messages().Show(LoadStringResource(kRestartMessageId));
    AppProfile().WriteInt(kSettingSection, "PaletteViewType", viewType);
}

// The classic view drops both 300% entries from the menu; their actions stay with the router, and
// removing them again on a later opening does nothing. In the other views the entries stay, but a
// stored 300 becomes 200 in both the settings and the profile, list and window separately: 300 and
// 150 end as 200 and 150.
void FrameCommands::ApplyThreeHundredRule(QMenu* menu) {
    if (Classic()) {
        for (const uint32_t id : {kList300, kWindow300}) {
            if (QAction* action = router_.Action(id); action != nullptr && menu != nullptr) {
                menu->removeAction(action);
            }
        }
        return;
    }
    const CQuintalexApp::Settings s = Settings();
    if (s.PaletteIconList2 == 300) {
        ChangeSettings([](CQuintalexApp::Settings& settings) { settings.PaletteIconList2 = 200; });
        AppProfile().WriteInt(kSettingSection, "PaletteIconList2", 200);
    }
    if (s.PaletteIconWin2 == 300) {
        ChangeSettings([](CQuintalexApp::Settings& settings) { settings.PaletteIconWin2 = 200; });
        AppProfile().WriteInt(kSettingSection, "PaletteIconWin2", 200);
    }
}

void FrameCommands::ToggleMathInputPanel() {
    // The control is made on first use and then kept, so later calls only switch its visibility.
    if (!mathInput_) {
        mathInput_ = std::make_unique<MathInputControl>();
        mathInput_->Show();
        return;
    }
    if (mathInput_->IsVisible()) {
        mathInput_->Hide();
    } else {
        mathInput_->Show();
    }
}

// ---- Keyboard access ----

void FrameCommands::ResetPaletteBars() {
    for (CToolPalette* p : {PaletteOf(bars_.TemplatePaletteBar()), PaletteOf(bars_.SymbolPaletteBar())}) {
        if (p != nullptr) {
            p->ResetHover();
        }
    }
}

void FrameCommands::ShowPaletteShortcutLabels() {
    for (CToolPalette* p : {PaletteOf(bars_.TemplatePaletteBar()), PaletteOf(bars_.SymbolPaletteBar())}) {
        if (p != nullptr) {
            p->DrawShortcutLabels();
        }
    }
}

bool FrameCommands::TemplateBarCommand(int32_t x, int32_t y) {
    CToolPalette* p = PaletteOf(bars_.TemplatePaletteBar());
    // The point is passed on unchanged, and a missing palette counts as a miss.
    return p != nullptr && p->HitTestGroup(x, y);
}

bool FrameCommands::SymbolBarCommand(int32_t x, int32_t y) {
    CToolPalette* p = PaletteOf(bars_.SymbolPaletteBar());
    return p != nullptr && p->HitTestGroup(x, y);
}

void FrameCommands::ReshowPaletteBars() {
    for (CToolPalette* p : {PaletteOf(bars_.TemplatePaletteBar()), PaletteOf(bars_.SymbolPaletteBar())}) {
        if (p != nullptr) {
            // Visibility is noted before hide() makes it false, so the labels are cleared while
            // the palette is hidden and one that was not showing is not brought up.
            const bool shown = p->isVisible();
            p->hide();
            p->ClearShortcutLabels();
            p->setVisible(shown);
        }
    }
}
