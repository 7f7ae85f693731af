// The document's size, style, face, automatic-style and colour commands with their update entries.
#include <QString>

#include <string>

#include "app/framework/command_router.h"
#include "app/quintalex_app.h"
#include "app/quintalex_doc.h"
#include "app/size_commands.h"
#include "editing/caction_format.h"
#include "editing/ceqn_editor.h"
#include "platform/codepage.h"
#include "platform/messages.h"
#include "platform/profile.h"

namespace {

// Each bit says that the matching field of the current format holds for the whole selection. Test
// the bit before using the field, as a mixed selection has no single value.
constexpr uint32_t kKnownSize = ceqn_current_format::kKnownSize;
constexpr uint32_t kKnownStyle = ceqn_current_format::kKnownStyle;
constexpr uint32_t kKnownPointSize = ceqn_current_format::kKnownPointSize;

// The style items with the style index they mark.
constexpr struct {
    uint32_t id;
    // The style index does not follow the id: 32780 marks 2 but 32781 marks 5, so the pairs have
    // to be spelled out.
    uint32_t style;
} kStyleMarks[] = {{32778, 0},  {32779, 1},  {32780, 2},  {32781, 5},  {32782, 6},  {32783, 7},  {32960, 8},
                   {32961, 9},  {32985, 33}, {32986, 34}, {32987, 35}, {32988, 36}, {32989, 37}};
constexpr uint32_t kStyleAlwaysOff = 32990;

// The size-index items with the size index they mark.
constexpr struct {
    uint32_t id;
    uint32_t size;
} kSizeMarks[] = {{32784, 0}, {32785, 1}, {32786, 2}, {32787, 3}, {32788, 4}, {32962, 5}, {32963, 6}, {32964, 7}};

// The face items: the face bits (1 bold, 2 italic) that mark each.
constexpr struct {
    uint32_t id;
    uint32_t bits;
} kFaceMarks[] = {{32799, 1}, {32798, 2}, {32943, 3}, {32872, 0}};

// The automatic-style switches.
enum class AutoStyle { Function, Variable, Number };
constexpr struct {
    uint32_t id;
    AutoStyle which;
    const char* key;
} kAutoStyles[] = {{32812, AutoStyle::Function, "AutoStyle_Function"},
                   {32813, AutoStyle::Variable, "AutoStyle_Variable"},
                   {32814, AutoStyle::Number, "AutoStyle_Number"}};

// The pointer leads into the settings passed in and is good only as long as they are. Both callers
// dereference it without a test, so a new AutoStyle value needs a case here; the null return is
// reached only by a value outside the enum.
int32_t* AutoStyleField(CQuintalexApp::Settings& settings, AutoStyle which) {
    switch (which) {
    case AutoStyle::Function: return &settings.AutoStyle_Function;
    case AutoStyle::Variable: return &settings.AutoStyle_Variable;
    case AutoStyle::Number: return &settings.AutoStyle_Number;
    }
    return nullptr;
}

// The switch as the application holds it (the profile when no application runs).
int32_t AutoStyleValue(AutoStyle which, const char* key) {
    if (CQuintalexApp* app = CQuintalexApp::Instance()) {
        CQuintalexApp::Settings settings = app->GetSettings();
        return *AutoStyleField(settings, which);
    }
    // A missing entry counts as 1, so an automatic style is on until it is switched off.
    return AppProfile().GetInt("QXSetting", key, 1);
}

// 0 becomes 1, anything else 0: in the application and in the profile, which typing reads.
void ToggleAutoStyle(AutoStyle which, const char* key) {
    const int32_t value = AutoStyleValue(which, key) == 0 ? 1 : 0;
    if (CQuintalexApp* app = CQuintalexApp::Instance()) {
        CQuintalexApp::Settings settings = app->GetSettings();
        *AutoStyleField(settings, which) = value;
        app->SetSettings(settings);
    }
    AppProfile().WriteInt("QXSetting", key, value);
}

}  // namespace

// The format is worked out once for an update pass and shared by its items. If 32778 asks first in
// pass 7, the engine computes and formatPass_ becomes 7; the other items of pass 7 reuse the
// result, and pass 8 computes again. Pass 0 is computed at every call, which needs its own test
// because formatPass_ may itself be 0.
const ceqn_current_format& CQuintalexDoc::FormatForUpdate(const CmdUI& ui) {
    if (ui.Pass() == 0 || ui.Pass() != formatPass_) {
        formatPass_ = ui.Pass();
        ++formatComputations_;
        engine_->UpdateCurrentFormat();
    }
    return engine_->currentFormat;
}

// The handlers registered here hold this, so they must not outlive the document. They read
// selection, unit and format when they run, not when they are registered.
void CQuintalexDoc::AddSizeStyleCommands() {
    // ---- Styles and size indices: marked when the whole selection shares the index ----
    for (const auto& mark : kStyleMarks) {
        const uint32_t style = mark.style;
        OnUpdate(mark.id, [this, style](CmdUI& ui) {
            const ceqn_current_format& f = FormatForUpdate(ui);
            ui.SetCheck((f.knownMask & kKnownStyle) != 0 && f.styleIndex == style);
        });
    }
    OnUpdate(kStyleAlwaysOff, [](CmdUI& ui) { ui.Enable(false); });
    for (const auto& mark : kSizeMarks) {
        const uint32_t size = mark.size;
        OnUpdate(mark.id, [this, size](CmdUI& ui) {
            const ceqn_current_format& f = FormatForUpdate(ui);
            ui.SetCheck((f.knownMask & kKnownSize) != 0 && f.sizeIndex == size);
        });
    }
    // ---- Faces: enabled with a selection, marked by the face bits either way ----
    for (const auto& mark : kFaceMarks) {
        const uint32_t bits = mark.bits;
        OnUpdate(mark.id, [this, bits](CmdUI& ui) {
            const ceqn_current_format& f = FormatForUpdate(ui);
            ui.Enable(engine_->hasSelection != 0);
            const uint32_t face = f.fontStyle & 3;
            // Bold italic text has face 3 and marks three items: 32799 since 3 & 1 is 1, 32798
            // since 3 & 2 is 2, and 32943. Bold alone has face 1, and 32943 stays clear because 1
            // & 3 is not 3. Plain needs its own test, because face & 0 is 0 for any face and would
            // mark it always.
            ui.SetCheck(bits == 0 ? face == 0 : (face & bits) == bits);
        });
    }
    // ---- Automatic styles ----
    for (const auto& a : kAutoStyles) {
        const AutoStyle which = a.which;
        const char* key = a.key;
        OnCommand(a.id, [which, key] { ToggleAutoStyle(which, key); });
        OnUpdate(a.id, [which, key](CmdUI& ui) {
            ui.Enable();
            ui.SetCheck(AutoStyleValue(which, key) != 0);
        });
    }
    // ---- The style-definition sheet's items stay enabled; an empty command ----
    for (uint32_t id : {32811u, 32874u, 32938u}) {
        OnUpdate(id, [](CmdUI&) {});
    }
    OnCommand(32880, [] {});
    // ---- Fixed point sizes ----
    for (const size_commands::FixedSize& size : size_commands::FixedSizes()) {
        // The handlers keep a pointer to the row, so the table behind FixedSizes() has to last as
        // long as they do.
        const size_commands::FixedSize* row = &size;
        OnCommand(row->id, [this, row] {
            if (engine_->hasSelection == 0) {
                Messages().Show(caction_selection_format::kSelectFirst);
                return;
            }
            SetSelectionSize(size_commands::AppliedPoints(*row, engine_->sizeUnit), false);
            UpdateFormatCombos();
        });
        OnUpdate(row->id, [this, row](CmdUI& ui) {
            const uint32_t unit = engine_->sizeUnit;
            // The label is made again at each update, so it follows the engine's size unit when
            // that changes.
            ui.SetText(QString::fromStdString(size_commands::LabelOf(*row, unit).text));
            const ceqn_current_format& f = FormatForUpdate(ui);
            // A selection of several sizes has no point size to compare.
            ui.SetCheck((f.knownMask & kKnownPointSize) != 0 && f.pointSize == size_commands::CheckPoints(*row, unit));
        });
    }
    // ---- Size steps ----
    for (const size_commands::SizeStep& step : size_commands::SizeSteps()) {
        const size_commands::SizeStep* row = &step;
        OnCommand(row->id, [this, row] {
            const double points = size_commands::StepPoints(*row, engine_->sizeUnit);
            float common = 0.0f;
            // The common size counts only when the whole selection shares one. A mixed selection
            // has no single size to check, so its step is applied without asking StepAllowed.
            const bool shared = engine_->GetSelectionPointSize(&common);
            if (shared && !size_commands::StepAllowed(*row, true, common, points)) {
                return;
            }
            SetSelectionSize(points, true);
            UpdateFormatCombos();
        });
        OnUpdate(row->id, [this, row](CmdUI& ui) {
            if (engine_->hasSelection == 0) {
                ui.Enable(false);
                return;
            }
            const uint32_t unit = engine_->sizeUnit;
            ui.SetText(QString::fromStdString(size_commands::StepLabel(*row, unit)));
            const ceqn_current_format& f = FormatForUpdate(ui);
            const bool shared = (f.knownMask & kKnownPointSize) != 0;
            ui.Enable(size_commands::StepAllowed(*row, shared, f.pointSize, size_commands::StepPoints(*row, unit)));
        });
    }
}

// The points are a step when relative is set and a fixed size otherwise. The redraw waits for the
// engine to report success, while the modified flag is copied from the engine in either case.
void CQuintalexDoc::SetSelectionSize(double points, bool relative) {
    if (engine_->DoFontDialog(mystring(), 0, 0, 0, static_cast<float>(points), 1, 0, relative ? 1 : 0)) {
        RedrawAfterCommand(true, false);
    }
    SetModifiedFlag(engine_->modified != 0);
}

bool CQuintalexDoc::SetSelectionFont(const QString& face) {
    const std::string bytes = Utf8ToCp1252Text(face.toStdString());
    // The length is counted after the conversion, in Windows-1252 bytes: "Éa" is three bytes in
    // UTF-8 but two here, so it is refused.
    if (bytes.size() < 3) {
        return false;
    }
    if (!engine_->DoFontDialog(mystring(bytes.c_str()), 1, 0, 0, 0.0f, 0, 0, 0)) {
        return false;
    }
    RedrawAfterCommand(true, true);
    SetModifiedFlag(engine_->modified != 0);
    return true;
}

bool CQuintalexDoc::ApplyColorFromBar1(uint32_t colourId) {
    if (GetView() == nullptr || !engine_->DoColor(static_cast<int32_t>(colourId))) {
        return false;
    }
    RedrawAfterCommand(true, false);
    SetModifiedFlag(engine_->modified != 0);
    return true;
}

bool CQuintalexDoc::ApplyColorFromBar2(uint32_t colourId, ceq* box) {
    // A null box is replaced by the engine's current box here, whereas ApplyColorFromBar3 passes
    // null on as it is, so the two methods are not interchangeable. Without a view the engine is
    // not asked at all.
    if (GetView() == nullptr || !engine_->DoBackColor(colourId, box != nullptr ? box : engine_->currentBox)) {
        return false;
    }
    RedrawAfterCommand(true, false);
    SetModifiedFlag(engine_->modified != 0);
    return true;
}

bool CQuintalexDoc::ApplyColorFromBar3(uint32_t colourId) {
    if (GetView() == nullptr || !engine_->DoBackColor(colourId, nullptr)) {
        return false;
    }
    RedrawAfterCommand(true, false);
    SetModifiedFlag(engine_->modified != 0);
    return true;
}
