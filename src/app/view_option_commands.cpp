// The View menu's display switches and zoom commands. The guide-line switches are process-wide: each writes its
// "QXSetting" key and the application's copy and changes the drawing options every view renders with. Show Empty
// Slots and the maximum-width guide belong to one document's engine; the caret switch to the process.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "app/app_modes.h"
#include "app/quintalex_app.h"
#include "app/quintalex_doc.h"
#include "app/quintalex_view.h"
#include "editing/ceqn_editor.h"
#include "elements/ceqn_draw.h"
#include "foundation/helpers.h"
#include "model/ceq.h"
#include "platform/messages.h"
#include "platform/profile.h"
#include "ui/frames/mainframe.h"

namespace {

// Limits only the fixed-step commands. Zoom in and zoom out follow their own list, which goes up
// to 3200.
constexpr uint32_t kHighestStepZoom = 400;

// Ties a menu command to its profile key and to the fields it changes. The fields are held as
// pointers to members, so one routine can flip any switch and a new one needs only a row in the
// table.
struct DisplaySwitch {
    uint32_t id;
    const char* key;
    int32_t CQuintalexApp::Settings::*setting;
    int32_t DrawViewOptions::*option;  // null: not a guide line of the drawing options
};

constexpr DisplaySwitch kSwitches[] = {
    {32916, "SBound", &CQuintalexApp::Settings::SBound, &DrawViewOptions::SBound},
    {32917, "SBaseLine", &CQuintalexApp::Settings::SBaseLine, &DrawViewOptions::SBaseLine},
    {32945, "SCenterLine", &CQuintalexApp::Settings::SCenterLine, &DrawViewOptions::SCenterLine},
    {32966, "SMBaseLine", &CQuintalexApp::Settings::SMBaseLine, &DrawViewOptions::SMBaseLine},
    {32951, "SInsBaseLine", &CQuintalexApp::Settings::SInsBaseLine, &DrawViewOptions::SInsBaseLine},
    {32967, "SMCenterLine", &CQuintalexApp::Settings::SMCenterLine, &DrawViewOptions::SMCenterLine},
    {32965, "SNestingLevel", &CQuintalexApp::Settings::SNestingLevel, &DrawViewOptions::SNestingLevel},
    {32958, "SNudgedParts", &CQuintalexApp::Settings::SNudgedParts, &DrawViewOptions::SNudgedParts},
    {32952, "SColorInGray", &CQuintalexApp::Settings::SColorInGray, nullptr},
};

// Flips one switch: 0 written after on, 1 otherwise, in the profile, the application's settings and the drawing
// options (the grey display through the colour routine).
void FlipSwitch(const DisplaySwitch& s) {
    // The application's copy decides the current state. Without an application object, the drawing
    // options are asked instead, or the grey mode for the switch that has no drawing option.
    CQuintalexApp* app = CQuintalexApp::Instance();
    int32_t current = 0;
    if (app != nullptr) {
        current = app->GetSettings().*s.setting;
    } else if (s.option != nullptr) {
        current = DrawViewOptions::Shared().*s.option;
    } else {
        current = IsGrayMode() ? 1 : 0;
    }
    // Any value other than 0 counts as on, so a stored 5 becomes 0 and the next flip gives 1.
    const int32_t next = current != 0 ? 0 : 1;
    AppProfile().WriteInt("QXSetting", s.key, next);
    if (app != nullptr) {
        // The settings are copied, changed in one field and set back whole, which leaves the other
        // settings as they were.
        CQuintalexApp::Settings settings = app->GetSettings();
        settings.*s.setting = next;
        app->SetSettings(settings);
    }
    if (s.option != nullptr) {
        DrawViewOptions::Shared().*s.option = next;
    } else {
        SetGrayMode(next != 0);
    }
}

}  // namespace

void CQuintalexDoc::AddViewOptionCommands() {
    for (const DisplaySwitch& s : kSwitches) {
        // The refresh redraws this document with the new options.
        OnCommand(s.id, [this, s] {
            FlipSwitch(s);
            OnRefresh();
        });
    }
    // Without a view the switch is left as it is, unlike the maximum-width guide below, which
    // flips regardless.
    OnCommand(32911, [this] {
        if (GetView() == nullptr) {
            return;
        }
        engine_->showEmptySlots = engine_->showEmptySlots != 0 ? 0 : 1;
        OnRefresh();
    });
    OnCommand(32959, [this] {
        engine_->showMaxWidth = engine_->showMaxWidth != 0 ? 0 : 1;
        OnRefresh();
    });
    // The caret is hidden while the old flag still holds, then the flag flips, and the caret is
    // shown again only if blinking is now on. Without an active view only the flag changes.
    OnCommand(32877, [this] {
        CQuintalexView* view = GetActiveQuintalexView();
        if (view == nullptr) {
            SetCaretBlinkFlag(GetCaretBlinkFlag() != 0 ? 0 : 1);
            return;
        }
        {
            // The inner block gives the drawing context back before OnRefresh draws.
            auto dc = view->GetEquationDC();
            Canvas* canvas = dc ? dc->get() : nullptr;
            view->Draw().HideCaret(canvas);
            SetCaretBlinkFlag(GetCaretBlinkFlag() != 0 ? 0 : 1);
            if (GetCaretBlinkFlag() != 0) {
                view->Draw().ShowCaret(canvas);
            }
        }
        OnRefresh();
    });

    // ---- Zoom ----
    OnCommand(32847, [this] { OnZoom100(); });
    OnCommand(32848, [this] { OnZoom150(); });
    OnCommand(32849, [this] { OnZoom200(); });
    OnCommand(32850, [this] { OnZoom300(); });
    OnCommand(32851, [this] { OnZoom400(); });
    const struct {
        uint32_t id;
        int32_t step;
    } steps[] = {{32946, -100}, {32947, 100}, {32948, 10}, {32949, 1}};
    OnCommand(59401, [this] { OnZoomStep(true); });
    OnCommand(59402, [this] { OnZoomStep(false); });
    for (const auto& s : steps) {
        // The step is copied into the handler, because the steps array is gone by the time the
        // command runs.
        OnCommand(s.id, [this, step = s.step] {
            // The sum is signed so that a step down cannot wrap round: 150 with -100 gives 50,
            // which is then raised to 100.
            const int32_t zoom = static_cast<int32_t>(engine_->zoom) + step;
            // Down never below 100; up never above 400 (a zoom already above it comes back to 400).
            const int32_t next = step < 0 ? std::max<int32_t>(zoom, CQuintalexView::kMinZoom)
                                          : std::min<int32_t>(zoom, kHighestStepZoom);
            ApplyViewZoom(static_cast<uint32_t>(next));
        });
    }
}

// Returns the neighbour of zoom in the step list, or 0 when there is none. From 400, in gives 600
// and out gives 300; 3200 in and 100 out both give 0.
uint32_t CQuintalexDoc::NextZoomStep(uint32_t zoom, bool in) {
    static constexpr uint32_t kSteps[] = {100, 200, 300, 400, 600, 800, 1600, 3200};
    if (zoom == 150) {
        return in ? 200 : 100;  // between the first two steps
    }
    const auto* at = std::find(std::begin(kSteps), std::end(kSteps), zoom);
    // A zoom that is not in the list, such as 110, has no neighbour.
    if (at == std::end(kSteps)) {
        return 0;
    }
    if (in) {
        return at + 1 != std::end(kSteps) ? *(at + 1) : 0;
    }
    return at != std::begin(kSteps) ? *(at - 1) : 0;
}

void CQuintalexDoc::OnZoomStep(bool in) {
    const uint32_t next = NextZoomStep(engine_->zoom, in);
    // 0 is never a valid step, so it can serve as the sign that there is nowhere to go; the zoom
    // then stays and a beep tells the user.
    if (next == 0) {
        Messages().Beep(kBeepStop);
        return;
    }
    engine_->zoom = next;
    OnRefresh();
}

void CQuintalexDoc::OnZoom100() { ApplyViewZoom(100); }
void CQuintalexDoc::OnZoom150() { ApplyViewZoom(150); }
void CQuintalexDoc::OnZoom200() { ApplyViewZoom(200); }
void CQuintalexDoc::OnZoom300() { ApplyViewZoom(300); }
void CQuintalexDoc::OnZoom400() { ApplyViewZoom(400); }

// Sets a zoom from the menu or the step commands, kept within the view's limits. Without a view
// nothing changes, not even the engine's zoom.
void CQuintalexDoc::ApplyViewZoom(uint32_t zoom) {
    CQuintalexView* view = GetView();
    if (view == nullptr) {
        return;
    }
    const uint32_t z = std::clamp(zoom, CQuintalexView::kMinZoom, CQuintalexView::kMaxZoom);
    {
        auto dc = view->GetEquationDC();
        Canvas* canvas = dc ? dc->get() : nullptr;
        // The caret is hidden before the zoom changes, while its old place still holds, and shown
        // again only after the new picture has been rendered and presented.
        view->Draw().HideCaret(canvas);
        engine_->DoViewRate(z);
        engine_->ScrollCaretIntoView();
        view->RenderEquation();
        // Without a drawing context the picture is still rendered, but there is nothing to present
        // it on.
        if (canvas != nullptr) {
            view->Draw().PresentImage(canvas);
        }
        view->Draw().ShowCaret(canvas);
    }
    if (const ceq* root = engine_->GetRoot()) {
        // The sizes come from the root's box at the new zoom and are set before the positions,
        // which have to lie within them.
        view->SetScrollSizes(root->box.Width(), root->box.Height());
        view->SetScrollPositionsFromEngine();
    }
    if (CMainFrame* frame = GetMainFrameWnd()) {
        // Takes the zoom from the engine and not from the argument, so the box shows the value
        // after clamping.
        frame->SetZoomCombo(engine_->zoom);
    }
    OnRefresh();
}
