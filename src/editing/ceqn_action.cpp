/*
 * Looks up command classes in a fixed table, moves executed commands between two bounded history
 * stacks, and manages the tagged records that describe insertions and deletions. A done command
 * enters the undo stack through PushUndo. Undo pops it, runs its reverse step and offers it to
 * PushRedo, and Redo does the opposite. Both pushes go by the command's state field, so a step has
 * to update that field to keep its command in the history. The record classes at the end pair a
 * kind tag with a base-class pointer, and the tag alone decides how the pointer is cast.
 */
#include "editing/ceqn_action.h"

#include <cstring>
#include <iterator>
#include <utility>

#include "editing/caction_blockdelete.h"
#include "editing/ceqn_editor.h"

namespace {

// The id is not an index into this table: two rows share id 1 and some numbers are skipped, so
// "caction_delete" has id 12 but sits at index 9.
const ceqn_action::type_row kTypes[] = {
    {1, "caction_align", true},
    {1, "caction_largeop_align", true},
    {2, "caction_backdelete", true},
    {3, "caction_blockdelete", true},
    {4, "caction_bottom", false},
    {5, "caction_backtab", false},
    {6, "caction_char", true},
    {7, "caction_copy", false},
    {8, "caction_cut", true},
    {12, "caction_delete", true},
    {13, "caction_down", false},
    {14, "caction_end", false},
    {15, "caction_eqsize", true},
    {16, "caction_eqstyle", true},
    {17, "caction_face", true},
    {19, "caction_home", false},
    {20, "caction_left", false},
    {21, "caction_macro", true},
    {22, "caction_nudgedown", true},
    {23, "caction_nudgeleft", true},
    {24, "caction_nudgeright", true},
    {25, "caction_nudgeup", true},
    {26, "caction_paste", true},
    {27, "caction_return", true},
    {28, "caction_right", false},
    {29, "caction_selectall", false},
    {31, "caction_symbol", true},
    {32, "caction_tab", false},
    {33, "caction_template", true},
    {34, "caction_top", false},
    {35, "caction_up", false},
    {37, "caction_viewrate", false},
    {38, "caction_fontdlg", true},
    {39, "caction_defaultstyle", true},
    {40, "caction_definestylesheet", true},
    {41, "caction_color", true},
    {43, "caction_matrix_add", true},
    {44, "caction_matrix_del", true},
    {45, "caction_matrix_change", true},
    {46, "caction_nudge_set", true},
    {47, "caction_fence_align", true},
    {48, "caction_root_align", true},
    {49, "caction_fence_height", true},
    {50, "caction_scriptbox_align", true},
    {51, "caction_copyAsLaTeX", false},
    {53, "caction_boxunderline", true},
    {54, "caction_backcolor", true},
    {55, "caction_copyAsAsciiMath", false},
    {56, "caction_line_spacing", true},
    {57, "caction_copyAsMathSpeech", false},
    {59, "caction_change_limit_position", true},
    {60, "caction_change_variable_integral", true},
    {61, "caction_change_frame_type", true},
    {62, "caction_change_fence_type", true},
    {64, "caction_insert_mathml", true},
};

// A null asked name matches nothing; the own name must not be null, because strcmp reads it.
bool SameName(const char* asked, const char* own) { return asked != nullptr && std::strcmp(asked, own) == 0; }

}  // namespace

const ceqn_action::type_row* ceqn_action::TypeTable(size_t* count) {
    if (count != nullptr) {
        *count = std::size(kTypes);
    }
    return kTypes;
}

// Linear search with an exact, case-sensitive comparison. The returned pointer refers to static
// storage, so it stays valid and must not be freed.
const ceqn_action::type_row* ceqn_action::FindType(const char* className) {
    for (const type_row& row : kTypes) {
        if (SameName(className, row.className)) {
            return &row;
        }
    }
    return nullptr;
}

// ---- ceqn_action_mgr ----

ceqn_action_mgr::ceqn_action_mgr(uint32_t cap) : capacity(cap) {
    // All slots exist from the start; the pushes assign into them by index and never grow the
    // vectors. The counters, not the vector sizes, tell how many slots are in use.
    undoStack_.resize(cap);
    redoStack_.resize(cap);
}

ceqn_action_mgr::~ceqn_action_mgr() {
    ClearStack(redoStack_, redoCount);
    ClearStack(undoStack_, undoCount);
}

ceqn_action* ceqn_action_mgr::GetUndoTop() const {
    if (undoCount == 0 || undoCount > undoStack_.size()) {
        return nullptr;
    }
    return undoStack_[undoCount - 1].get();
}

ceqn_action* ceqn_action_mgr::GetRedoTop() const {
    if (redoCount == 0 || redoCount > redoStack_.size()) {
        return nullptr;
    }
    return redoStack_[redoCount - 1].get();
}

bool ceqn_action_mgr::PushUndo(std::unique_ptr<ceqn_action>&& command) {
    // With recording ended there is no slot to store into: the command stays the caller's.
    if (!command || command->undoable == 0 || command->state != ceqn_action::kDone || capacity == 0) {
        return false;
    }
    if (undoCount < capacity) {
        undoStack_[undoCount] = std::move(command);
        ++undoCount;
        return true;
    }
    // Full: the oldest goes, the rest move one slot down.
    undoStack_[0].reset();
    // With capacity 20, slot 1 moves to 0 and so on up to slot 19 to 18, which frees slot 19 for
    // the new command while undoCount stays 20. With capacity 1 the loop does not run and slot 0
    // is simply replaced.
    for (uint32_t i = 0; i + 1 < capacity; ++i) {
        undoStack_[i] = std::move(undoStack_[i + 1]);
    }
    undoStack_[capacity - 1] = std::move(command);
    return true;
}

bool ceqn_action_mgr::PushRedo(std::unique_ptr<ceqn_action>&& command) {
    // Unlike the undo stack, a full redo stack refuses instead of dropping its oldest command.
    // After ClearAll the capacity is 0, so the last test refuses everything.
    if (!command || command->undoable == 0 || command->state != ceqn_action::kUndone || redoCount >= capacity) {
        return false;
    }
    redoStack_[redoCount] = std::move(command);
    ++redoCount;
    return true;
}

bool ceqn_action_mgr::Undo() {
    if (undoCount == 0) {
        return false;
    }
    mergeOpen = 0;
    std::unique_ptr<ceqn_action> command = std::move(undoStack_[undoCount - 1]);
    // The command is off the stack before its step runs. With three done commands, one Undo leaves
    // undoCount at 2 and, if the step succeeds, redoCount at 1.
    --undoCount;
    if (!command) {
        return false;
    }
    // The result is ignored: PushRedo checks for kUndone, so a step that did not reach that state
    // is refused there.
    command->Undo();
    // Read before the push, since an accepted push leaves the local pointer null.
    ceqn_editor* owner = command->editor;
    PushRedo(std::move(command));  // refused: destroyed here
    if (owner != nullptr) {
        owner->NoteEdit();
        owner->SyncNudgeList();
    }
    return true;
}

bool ceqn_action_mgr::Redo() {
    if (redoCount == 0) {
        return false;
    }
    mergeOpen = 0;
    std::unique_ptr<ceqn_action> command = std::move(redoStack_[redoCount - 1]);
    --redoCount;
    if (!command) {
        return false;
    }
    command->Redo();
    ceqn_editor* owner = command->editor;
    // PushUndo does not touch the redo stack, so the commands still waiting there can be redone
    // next.
    PushUndo(std::move(command));
    if (owner != nullptr) {
        owner->NoteEdit();
        owner->SyncNudgeList();
    }
    return true;
}

// Empties the slots but keeps the vector's size, so the stack can be filled again at once.
void ceqn_action_mgr::ClearStack(std::vector<std::unique_ptr<ceqn_action>>& stack, uint32_t& count) {
    for (uint32_t i = 0; i < count && i < stack.size(); ++i) {
        if (!stack[i]) {
            break;
        }
        stack[i].reset();
    }
    count = 0;
}

bool ceqn_action_mgr::ClearRedo() {
    ClearStack(redoStack_, redoCount);
    return true;
}

bool ceqn_action_mgr::ClearAll() {
    ClearStack(undoStack_, undoCount);
    ClearStack(redoStack_, redoCount);
    undoStack_.clear();
    redoStack_.clear();
    // Zero capacity is what ends recording: both pushes test it before they index the vectors,
    // which are now empty.
    capacity = 0;
    mergeOpen = 0;
    return true;
}

// Capacity and slots stay as they were, so the next PushUndo stores into slot 0.
void ceqn_action_mgr::Reset() {
    ClearStack(undoStack_, undoCount);
    ClearStack(redoStack_, redoCount);
    mergeOpen = 0;
}

// ---- ceq_infoholder ----

void ceq_infoholder::Clear() {
    delete record_;  // records delete nothing they point to
    record_ = nullptr;
    kind_ = kNone;
    runStart_ = nullptr;
}

void ceq_infoholder::Set(uint32_t kind, ceq_info* record) {
    // Passing the record already held must not free it, or the holder would keep a dangling
    // pointer.
    if (record_ != record) {
        delete record_;
    }
    record_ = record;
    // A null record always gives kNone, so the casts in the getters below never meet a null record
    // under kinds 1 to 4.
    kind_ = record != nullptr ? kind : kNone;
    // A run start therefore has to be set after the record, not before.
    runStart_ = nullptr;
}

ceq* ceq_infoholder::GetInsertedNode() const {
    switch (kind_) {
        case kTemplate: return static_cast<cinfo_do_insert_template*>(record_)->node;
        case kSymbol: return static_cast<cinfo_do_insert_symbol*>(record_)->node;
        case kCharacter: return static_cast<cinfo_do_insert_char*>(record_)->node;
        case kPhantom: return static_cast<cinfo_do_insert_phantom*>(record_)->node;
        default: return nullptr;
    }
}

caction_blockdelete* ceq_infoholder::GetBlockDelete() const {
    switch (kind_) {
        case kTemplate: return static_cast<cinfo_do_insert_template*>(record_)->deletion;
        case kSymbol: return static_cast<cinfo_do_insert_symbol*>(record_)->deletion;
        case kCharacter: return static_cast<cinfo_do_insert_char*>(record_)->deletion;
        case kPhantom: return static_cast<cinfo_do_insert_phantom*>(record_)->deletion;
        default: return nullptr;
    }
}

caction_blockdelete* ceq_infoholder::TakeBlockDelete() {
    // Fetched before the switch clears the field; a second call returns null.
    caction_blockdelete* taken = GetBlockDelete();
    switch (kind_) {
        case kTemplate: static_cast<cinfo_do_insert_template*>(record_)->deletion = nullptr; break;
        case kSymbol: static_cast<cinfo_do_insert_symbol*>(record_)->deletion = nullptr; break;
        case kCharacter: static_cast<cinfo_do_insert_char*>(record_)->deletion = nullptr; break;
        case kPhantom: static_cast<cinfo_do_insert_phantom*>(record_)->deletion = nullptr; break;
        default: break;
    }
    return taken;
}

// ---- deletion records ----

#define QX_DELETE_KIND(cls)                                             \
    bool cls::IsKindOf(const char* name) const {                        \
        return SameName(name, kClassName) || ceq_info::IsKindOf(name);  \
    }

// Each class answers to its own name first and passes other names on to ceq_info.
QX_DELETE_KIND(cdelete_normal_info)
QX_DELETE_KIND(cdelete_multibox_to_multibox_info)
QX_DELETE_KIND(cdelete_multibox_to_box_info)
QX_DELETE_KIND(cdelete_accent_info)
QX_DELETE_KIND(cdelete_template_accent_info)

#undef QX_DELETE_KIND

ceqn_delete_info::~ceqn_delete_info() { delete record; }

bool ceqn_delete_info::IsKindOf(const char* name) const { return SameName(name, kClassName) || myobj::IsKindOf(name); }

// The kind is stored even with a null record, unlike in ceq_infoholder, so a kind other than
// kNothing does not prove that a record is present.
void ceqn_delete_info::Set(uint32_t k, ceq_info* r) {
    if (record != r) {
        delete record;
    }
    record = r;
    kind = k;
}
