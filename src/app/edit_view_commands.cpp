// The document's Edit commands (cut, copy, paste, paste as text, delete, select all, TeX conversion, the copy-as
// items, Show Controls, the palette-key switch, save and close) and the rules by which the Edit and View menus
// show them, the display switches, the zoom items and the nudge items.
#include <QAction>
#include <QString>

#include <cstdint>

#include "app/app_modes.h"
#include "app/clipboard_offers.h"
#include "app/quintalex_app.h"
#include "app/quintalex_doc.h"
#include "app/quintalex_view.h"
#include "editing/caction_copy.h"
#include "editing/ceqn_editor.h"
#include "editing/commands/paste_channel.h"
#include "editing/tex_run.h"
#include "model/ceq.h"
#include "model/unit.h"
#include "platform/clipboard.h"
#include "ui/frames/mainframe.h"

namespace {

// Index of the engine's spacing entry that holds the maximum width; the update rule for item 32959
// at the end of AddEditViewCommands reads it.
constexpr uint32_t kSpacingMaximumWidth = 117;

// Looks one level deep only: a root with any child counts as content, even when that child is
// itself empty. A null root counts as empty, so callers need no test of their own.
bool IsEmptyEquation(const ceqn_editor& e) {
    const ceq* root = e.GetRoot();
    return root == nullptr || root->firstChild == nullptr;
}

// Leaves an item as it stands (an update asked without an active view).
void KeepState(CmdUI& ui) {
    // Writes the action's present state back through ui, so the update ends with the state it
    // began with. Without an application or an action under this id, ui is left untouched.
    CQuintalexApp* app = CQuintalexApp::Instance();
    const QAction* action = app != nullptr ? app->Router().Action(ui.Id()) : nullptr;
    if (action == nullptr) {
        return;
    }
    ui.Enable(action->isEnabled());
    if (action->isCheckable()) {
        ui.SetCheck(action->isChecked() ? 1 : 0);
    }
}

}  // namespace

// The handlers capture the document or its local lambdas by value, because the locals are gone
// when a command runs. Those that hold the document's pointer are valid only while the document
// lives.
void CQuintalexDoc::AddEditViewCommands() {
    // Run after a command that changes the equation. The caret is scrolled into view before the
    // views are refreshed, and the engine's modified flag then becomes the document's, so an edit
    // that changed nothing does not mark the document by itself.
    auto refresh = [this] {
        engine_->ScrollCaretIntoView();
        OnRefresh();
        SetModifiedFlag(engine_->modified != 0);
    };
    auto selected = [this](CmdUI& ui) { ui.Enable(engine_->hasSelection != 0); };
    auto notEmpty = [this](CmdUI& ui) { ui.Enable(!IsEmptyEquation(*engine_)); };

    // ---- Clipboard and deletion ----
    OnCommand(57634, [this] { engine_->Copy(); });
    OnCommand(57635, [this, refresh] {
        engine_->Cut();
        refresh();
    });
    OnCommand(32825, [this, refresh] {
        engine_->Delete();
        refresh();
    });
    OnCommand(32927, [this, refresh] {
        {
            // The inner block destroys the channel object before refresh runs, so its lifetime
            // covers this one Paste and nothing after it.
            PasteChannelScope channel;
            channel.AsText();
            engine_->Paste();
        }
        refresh();
    });
    OnCommand(33112, [this] { CopySelectionToClipboard(engine_.get(), kClipPng); });
    OnCommand(32998, [this] { engine_->CopyAsAsciiMath(); });
    OnCommand(32999, [this] { engine_->CopyAsMathSpeech(); });
    for (uint32_t id : {57634u, 57635u, 32825u, 33112u, 32998u, 32999u, 32953u, 32954u, 32955u, 32956u}) {
        OnUpdate(id, selected);
    }
    // The two paste items depend on what the clipboard offers, not on the selection or the
    // equation, so an empty equation can still be pasted into.
    OnUpdate(57637, [](CmdUI& ui) { ui.Enable(ClipboardFormats::Instance().CanPaste()); });
    OnUpdate(32927, [](CmdUI& ui) { ui.Enable(ClipboardFormats::Instance().HasText()); });

    // ---- Selection and conversion ----
    OnCommand(57642, [this] { OnEditSelectAll(); });
    OnUpdate(57642, notEmpty);
    OnUpdate(32881, notEmpty);
    // The engine comes from the active view. A refresh follows only when something was converted;
    // a caret with nothing to convert leaves the views and the modified flag alone.
    OnCommand(32922, [refresh] {
        CQuintalexView* view = GetActiveQuintalexView();
        ceqn_editor* e = view != nullptr ? view->Engine() : nullptr;
        if (e != nullptr && PasteConvertTexAtCaret(*e)) {
            refresh();
        }
    });
    OnUpdate(32922, [](CmdUI& ui) {
        CQuintalexView* view = GetActiveQuintalexView();
        const ceqn_editor* e = view != nullptr ? view->Engine() : nullptr;
        ui.Enable(e != nullptr && tex_run::CanConvertTex(*e));
    });
    // The caption follows the selection, but enabling follows the whole equation: without a
    // selection the item still works as long as there is content.
    OnUpdate(33000, [this](CmdUI& ui) {
        ui.SetText(QString::fromLatin1(engine_->hasSelection != 0 ? "Sp&eak Selection\tCtrl+Alt+Shift+T"
                                                                  : "Sp&eak All\tCtrl+Alt+Shift+T"));
        ui.Enable(!IsEmptyEquation(*engine_));
    });

    // ---- Switches and closing ----
    OnCommand(32824, [this] { OnShowControls(); });
    OnCommand(32876, [] {
        if (CQuintalexApp* app = CQuintalexApp::Instance()) {
            app->SetPaletteKeysEnabled(!app->PaletteKeysEnabled());
        }
    });
    // The switch belongs to the application, not to the document, so its check mark is the same
    // whichever document is active. Without an active view the item keeps the state it has.
    OnUpdate(32876, [](CmdUI& ui) {
        CQuintalexApp* app = CQuintalexApp::Instance();
        if (GetActiveQuintalexView() == nullptr || app == nullptr) {
            KeepState(ui);
            return;
        }
        ui.Enable(true);
        ui.SetCheck(app->PaletteKeysEnabled() ? 1 : 0);
    });
    OnUpdate(32877, [](CmdUI& ui) {
        if (GetActiveQuintalexView() == nullptr) {
            KeepState(ui);
            return;
        }
        ui.Enable(false);
        ui.SetCheck(1);
    });
    // Both pointers are fetched before anything is saved or closed, and the lambda captures
    // nothing, so no member of the document can be touched after SaveAndClose has destroyed it.
    OnCommand(32882, [] {
        CMainFrame* frame = GetMainFrameWnd();
        CQuintalexApp* app = CQuintalexApp::Instance();
        if (frame == nullptr || app == nullptr) {
            return;
        }
        app->Router().Execute(57603);
        frame->SaveAndClose();  // this document may be gone now
    });

    // ---- View: display switches, zoom, nudges, maximum width ----
    OnUpdate(32911, [this](CmdUI& ui) { ui.SetCheck(engine_->showEmptySlots != 0 ? 1 : 0); });
    // Pairs each item with a pointer to a settings member. The handler copies that pointer and
    // applies it to the current settings on each update, so a changed setting shows without
    // registering the item again.
    const struct {
        uint32_t id;
        int32_t CQuintalexApp::Settings::*value;
    } switches[] = {
        {32916, &CQuintalexApp::Settings::SBound},        {32917, &CQuintalexApp::Settings::SBaseLine},
        {32945, &CQuintalexApp::Settings::SCenterLine},   {32965, &CQuintalexApp::Settings::SNestingLevel},
        {32966, &CQuintalexApp::Settings::SMBaseLine},    {32967, &CQuintalexApp::Settings::SMCenterLine},
        {32951, &CQuintalexApp::Settings::SInsBaseLine},
    };
    for (const auto& s : switches) {
        OnUpdate(s.id, [value = s.value](CmdUI& ui) {
            const CQuintalexApp* app = CQuintalexApp::Instance();
            ui.SetCheck(app != nullptr && app->GetSettings().*value != 0 ? 1 : 0);
        });
    }
    // Kept out of the table above because only the value 1 ticks this item; another non-zero
    // value, such as 2, leaves it unticked.
    OnUpdate(32958, [](CmdUI& ui) {
        const CQuintalexApp* app = CQuintalexApp::Instance();
        ui.SetCheck(app != nullptr && app->GetSettings().SNudgedParts == 1 ? 1 : 0);
    });
    for (uint32_t id : {32824u, 32952u}) {
        OnUpdate(id, [](CmdUI& ui) {
            ui.Enable(false);
            ui.SetCheck(1);
        });
    }
    const struct {
        uint32_t id;
        uint32_t zoom;
    } zoomMarks[] = {{32847, 100}, {32848, 150}, {32849, 200}, {32850, 300}, {32851, 400}};
    // A mark needs the exact zoom: at 150 only 32848 is ticked, at 120 none of the five is.
    for (const auto& z : zoomMarks) {
        OnUpdate(z.id, [this, zoom = z.zoom](CmdUI& ui) { ui.SetCheck(engine_->zoom == zoom ? 1 : 0); });
    }
    OnUpdate(32946, [this](CmdUI& ui) { ui.Enable(engine_->zoom >= 200); });
    // Each upper limit leaves room below 400: 300 + 100, 390 + 10 and 399 + 1. At a zoom of 395
    // only 32949 of these three items is enabled.
    OnUpdate(32947, [this](CmdUI& ui) { ui.Enable(engine_->zoom <= 300); });
    OnUpdate(32948, [this](CmdUI& ui) { ui.Enable(engine_->zoom <= 390); });
    OnUpdate(32949, [this](CmdUI& ui) { ui.Enable(engine_->zoom <= 399); });
    // Disabled without a selection, or when the selection's nudge is known to be 0, 0. When
    // GetSelectionNudge returns false the item stays enabled, and nudge is not read.
    OnUpdate(32957, [this](CmdUI& ui) {
        mypoint nudge;
        ui.Enable(engine_->hasSelection != 0 &&
                  !(engine_->GetSelectionNudge(nudge) && nudge.x == 0 && nudge.y == 0));
    });
    OnUpdate(32959, [this](CmdUI& ui) {
        const cunit* width = engine_->GetSpacing(kSpacingMaximumWidth);
        const bool on = width != nullptr && width->value > 0.0f;
        // This update also changes the engine: once the width is missing or not above zero, the
        // display flag is cleared, so it cannot stay on for a width that does not exist.
        if (!on) {
            engine_->showMaxWidth = 0;
        }
        ui.Enable(on);
        ui.SetCheck(engine_->showMaxWidth == 1 ? 1 : 0);
    });
}

// The caret is hidden before the selection changes and shown again on the same device context.
// Without a context the selection is still made, only without caret drawing; without a view
// nothing is selected.
void CQuintalexDoc::OnEditSelectAll() {
    CQuintalexView* view = GetView();
    if (view == nullptr) {
        return;
    }
    auto dc = view->GetEquationDC();
    if (dc) {
        view->Draw().HideCaret(dc->get());
    }
    engine_->SelectAll();
    if (dc) {
        view->Draw().ShowCaret(dc->get());
    }
}

void CQuintalexDoc::OnShowControls() {
    engine_->showControls = engine_->showControls == 0 ? 1 : 0;
    // Every node painted again on the first view, the caret hidden meanwhile.
    RefreshAfterLoad(QString(), false, false, true);
}
