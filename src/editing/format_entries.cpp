// The entry points of the format and template-attribute commands: each creates its command, runs it with the
// arguments and records it when it changed the equation.
#include <memory>
#include <new>

#include "editing/caction_format.h"
#include "editing/caction_template_attr.h"
#include "editing/ceqn_editor.h"

namespace {

// Creates a command of class T for the engine (null when memory is short: the recording pattern then ends
// recording).
template <class T>
std::unique_ptr<ceqn_action> Make(ceqn_editor* e) {
    return std::unique_ptr<ceqn_action>(new (std::nothrow) T(e));
}

// Runs T's Do with the arguments through the recording pattern.
template <class T, class... Args>
bool Record(ceqn_editor* e, Args... args) {
    return e->RunRecorded(Make<T>(e), [&](ceqn_action& c) { return static_cast<T&>(c).Do(args...); });
}

}  // namespace

bool ceqn_editor::DoFace(uint16_t bit, uint32_t on) { return Record<caction_face>(this, bit, on); }

bool ceqn_editor::DoEqSize(uint32_t sizeIndex) { return Record<caction_eqsize>(this, sizeIndex); }

bool ceqn_editor::DoEqStyle(uint32_t styleIndex) { return Record<caction_eqstyle>(this, styleIndex); }

bool ceqn_editor::DoFontDialog(const mystring& face, uint32_t applyFace, uint16_t bits, uint32_t applyStyle,
                               float size, uint32_t applySize, uint32_t on, uint32_t sizeMode) {
    return RunRecorded(Make<caction_fontdlg>(this), [&](ceqn_action& c) {
        return static_cast<caction_fontdlg&>(c).Do(face, applyFace, bits, applyStyle, size, applySize, on, sizeMode);
    });
}

bool ceqn_editor::DoDefaultStyle() { return Record<caction_defaultstyle>(this); }

bool ceqn_editor::DoColor(int32_t colourId) { return Record<caction_color>(this, colourId); }

bool ceqn_editor::DoBackColor(uint32_t colourId, ceq* box) { return Record<caction_backcolor>(this, colourId, box); }

bool ceqn_editor::DoBoxUnderline(ceq* box, uint32_t mode) {
    if (box == nullptr) {
        return false;  // refused before anything is created
    }
    return Record<caction_boxunderline>(this, box, mode);
}

bool ceqn_editor::DefineStyleSheet(const ceqn_style_sheet& sheet) {
    return RunRecorded(Make<caction_definestylesheet>(this), [&](ceqn_action& c) {
        return static_cast<caction_definestylesheet&>(c).Do(sheet);
    });
}

bool ceqn_editor::DoAlign(int32_t mask, uint32_t horizontal, uint32_t vertical) {
    return Record<caction_align>(this, mask, horizontal, vertical);
}

bool ceqn_editor::DoFenceAlign(uint32_t mode) { return Record<caction_fence_align>(this, mode); }

bool ceqn_editor::DoFenceHeight(ceq* fence, int32_t level) {
    return Record<caction_fence_height>(this, fence, level);
}

bool ceqn_editor::ChangeFenceType(int32_t left, int32_t right) {
    return Record<caction_change_fence_type>(this, left, right);
}

bool ceqn_editor::ChangeFrameType(uint32_t style) { return Record<caction_change_frame_type>(this, style); }

bool ceqn_editor::ChangeLimitPosition() { return Record<caction_change_limit_position>(this); }

bool ceqn_editor::ChangeVariableIntegral() { return Record<caction_change_variable_integral>(this); }
