/*
 * Builds the state of an equation editor and runs each editing command so that tree, caret, format
 * record and undo stack stay in step. An entry point makes a command object and passes it to
 * RunRecorded, which runs it and offers it to the undo stack only on success; typing first asks
 * TryMerge to grow the command already on top. Code that changes the tree ends in FinishEdit,
 * which marks, lays out and then refreshes format, caret rectangle and goal column in that order,
 * since the later values are read from the laid-out tree. editCount moves on along these paths, so
 * that answers kept with an older CaretState no longer match.
 */
#include "editing/ceqn_editor.h"

#include <algorithm>
#include <array>
#include <new>
#include <utility>

#include "editing/caction_char.h"
#include "editing/caction_template.h"
#include "editing/palette/palette_groups.h"
#include "editing/tree_walk.h"
#include "elements/celem_box.h"
#include "model/info.h"
#include "model/qxf_equation.h"
#include "platform/profile.h"

namespace {

// The once-per-process work of the first engine.
std::vector<ceqn_editor::startup_hook>& StartupHooks() {
    // A local static is built on first use, so a hook can be registered from a static initialiser
    // in another source whatever the initialisation order.
    static std::vector<ceqn_editor::startup_hook> hooks;
    return hooks;
}
bool g_startupDone = false;

// Palette handler factories: [0] template groups, [1] symbol groups.
std::array<std::array<ceqn_editor::handler_factory, ceqn_editor::kPaletteGroups>, 2>& Factories() {
    // The empty braces make each entry null, and MakeInitialState takes a null entry as a group
    // without a handler.
    static std::array<std::array<ceqn_editor::handler_factory, ceqn_editor::kPaletteGroups>, 2> table{};
    return table;
}

// SetColorRecursive leaves the colour of these kinds alone but still marks them for relayout.
bool IsColorKeepingKind(uint32_t kind) {
    return kind == ceq::kSpace || kind == ceq::kStrut || kind == ceq::kAscentStrut || kind == ceq::kDescentStrut ||
           kind == ceq::kHeightStrut || kind == ceq::kAlignMark;
}

}  // namespace

ceqn_editor::ceqn_editor() {
    if (!g_startupDone) {
        // The flag is set before the hooks run: a hook that itself builds an engine with the
        // default constructor would otherwise start the hooks again without end.
        g_startupDone = true;
        // A copy: a hook may register further hooks, which then wait for no engine.
        const std::vector<startup_hook> hooks = StartupHooks();
        // The hooks run before MakeInitialState, so the engine they receive has no caret box and
        // no palette handlers yet.
        for (startup_hook hook : hooks) {
            if (hook != nullptr) {
                hook(*this);
            }
        }
    }
    MakeInitialState();
}

ceqn_editor::ceqn_editor(scratch_t) { MakeInitialState(); }

void ceqn_editor::MakeInitialState() {
    ResetState();
    // The zoom must stand before ForceLayoutBox, because the layout is worked out at it.
    zoom = kNewEngineZoom;
    ceq* box = celem_box::Create(0, 0);
    if (box == nullptr) {
        return;  // an engine without a tree; insertion finds no caret box
    }
    ForceLayoutBox(box);
    currentBox = box;
    caretElement = nullptr;
    SetRoot(box);
    DropSelection();
    // ResetState cleared the flag, and UpdateCurrentFormat returns at once while it is 0, so
    // without this line the format record would stay unfilled.
    formatStale = 1;
    UpdateCurrentFormat();
    // UpdateGoalColumn adds up the rectangle and offset stored here, so it has to come second.
    UpdateCaretRect();
    UpdateGoalColumn();
    swallowNextChar = 0;
    // The palette groups register once, before the first engine makes its handlers.
    static const bool paletteRegistered = (RegisterPaletteHandlers(), true);
    (void)paletteRegistered;
    // Resizing fills both lists with null pointers; a group without a factory keeps its null.
    templateHandlers.resize(kPaletteGroups);
    symbolHandlers.resize(kPaletteGroups);
    for (uint32_t g = 0; g < kPaletteGroups; ++g) {
        // Factories are read only here, so one registered later reaches engines built afterwards
        // and not those that exist. Each handler is given this engine's address.
        if (handler_factory make = Factories()[0][g]) {
            templateHandlers[g] = make(this);
        }
    }
    for (uint32_t g = 0; g < kPaletteGroups; ++g) {
        if (handler_factory make = Factories()[1][g]) {
            symbolHandlers[g] = make(this);
        }
    }
}

// The handler lists stay at size 0 here, so both handler getters return null for every group.
ceqn_editor::ceqn_editor(bare_engine_t) { ResetState(); }

ceqn_editor::~ceqn_editor() {
    delete selectionRegion;
    selectionRegion = nullptr;
    // The handlers hold a plain pointer back to the engine, so they are destroyed while all its
    // members still exist.
    templateHandlers.clear();
    symbolHandlers.clear();
    // The action manager, then the equation (with its tree), go with the members and the base.
}

// For an engine that owns nothing yet: selectionRegion is set to null without being freed, and the
// tree and the handler lists are not touched.
uint32_t ceqn_editor::ResetState() {
    currentBox = nullptr;
    caretElement = nullptr;
    anchorBox = nullptr;
    anchorElement = nullptr;
    selFromBox = selToBox = selFromElement = selToElement = nullptr;
    selectionRegion = nullptr;
    tabStartBox = nullptr;
    tabScope = nullptr;
    caretOffsetX = 0;
    caretNudge = mypoint(0, 0);
    goalX = 0;
    caretVisible = 1;
    showControls = 1;
    showEmptySlots = 1;
    caretPainted = hasSelection = selectionPainted = extendingSelection = 0;
    formatStale = shiftNavigation = modified = changedSinceAutosave = 0;
    lastNavKind = shortcutPrefix = paletteKeyState = 0;
    currentFormat.fontStyle = 0;
    currentFormat.sizeIndex = 0;
    currentFormat.styleIndex = 0;
    currentFormat.spacingClass = 0;
    currentFormat.alignH = 0;
    currentFormat.alignV = 0;
    currentFormat.attributeFlags = 0;
    currentFormat.knownMask = 0;
    sizeUnit = static_cast<uint32_t>(AppProfile().GetInt("QXSetting", "SizeUnit", 2));
    return sizeUnit;
}

void ceqn_editor::RegisterStartupHook(startup_hook hook) {
    std::vector<startup_hook>& hooks = StartupHooks();
    // A hook registered twice (an application started again in one process) still runs once.
    if (hook != nullptr && std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) {
        hooks.push_back(hook);
    }
}

bool ceqn_editor::StartupDone() { return g_startupDone; }

void ceqn_editor::ResetStartupForTests() { g_startupDone = false; }

// A second registration for the same group replaces the first. Groups 0 to 17 are accepted; 18 and
// above are ignored.
void ceqn_editor::RegisterPaletteHandler(bool symbol, uint32_t group, handler_factory factory) {
    if (group < kPaletteGroups) {
        Factories()[symbol ? 1 : 0][group] = factory;
    }
}

// The engine keeps ownership. Null means a group out of range, a group without a factory, or an
// engine whose handler lists were not filled.
ceqn_do* ceqn_editor::GetTemplateHandler(uint32_t group) const {
    return group < templateHandlers.size() ? templateHandlers[group].get() : nullptr;
}

ceqn_do* ceqn_editor::GetSymbolHandler(uint32_t group) const {
    return group < symbolHandlers.size() ? symbolHandlers[group].get() : nullptr;
}

// ---- Tree operations ----

void ceqn_editor::SetColorRecursive(ceq* node, uint32_t colourId) {
    // Accent chains and the recursion may hand in null, which ends here. Ancestors of the first
    // node are not marked, so the caller has to mark upwards, as FinishEdit does from its starting
    // node.
    if (node == nullptr) {
        return;
    }
    for (ceq* c = node->firstChild; c != nullptr; c = c->next) {
        SetColorRecursive(c, colourId);
    }
    // Accents hang on the character's info and not in its child list, so the loop above does not
    // reach them. The class check comes before the cast because info is a general pointer.
    if (node->kind == ceq::kChar && node->info != nullptr && node->info->IsKindOf(cinfo_char::kClassName)) {
        for (ceq* a = static_cast<cinfo_char*>(node->info)->accentChain; a != nullptr; a = a->nextAccent) {
            SetColorRecursive(a, colourId);
        }
    } else if (node->kind == ceq::kTemplate && node->subtype == ceq::kMatrixTemplate && node->info != nullptr &&
               node->info->IsKindOf(cinfo_matrix::kClassName)) {
        auto* matrix = static_cast<cinfo_matrix*>(node->info);
        // Matrix lines are nodes of their own outside the child list. They take the colour
        // directly, without the relayout marks, which go on the matrix itself below.
        auto paint = [colourId](ceq* line) {
            if (line != nullptr) {
                line->color = colourId;
                line->flags |= ceq::kFlagOwnColor;
            }
        };
        // Only the separators between columns are painted: 3 columns give i = 0 and 1. Writing i +
        // 1 on the left avoids columns - 1, which would wrap to a huge number for 0 columns.
        for (uint32_t i = 0; i + 1 < matrix->columns && i < cinfo_matrix::kLines; ++i) {
            paint(matrix->GetVLineNode(i));
        }
        for (uint32_t i = 0; i + 1 < matrix->rows && i < cinfo_matrix::kLines; ++i) {
            paint(matrix->GetHLineNode(i));
        }
    }
    if (!IsColorKeepingKind(node->kind)) {
        node->color = colourId;
        node->flags |= ceq::kFlagOwnColor;
    }
    // This stands outside the colour test, so a space or strut that kept its colour is laid out
    // again too.
    node->flags = (node->flags & ~(ceq::kFlagLaidOut | ceq::kFlagPaintValid)) | ceq::kFlagRelayoutPending;
}

// The replacement must be unlinked, since its parent and sibling links are overwritten without
// being undone. Nothing is marked, laid out or counted as an edit here; that is left to the
// caller.
bool ceqn_editor::ReplaceNode(ceq* old, ceq* replacement) {
    if (old == nullptr || replacement == nullptr || old->kind != replacement->kind || old == replacement) {
        return false;
    }
    replacement->parent = old->parent;
    replacement->next = old->next;
    replacement->previous = old->previous;
    if (old->previous != nullptr) {
        old->previous->next = replacement;
    }
    if (old->next != nullptr) {
        old->next->previous = replacement;
    }
    if (old->parent != nullptr) {
        if (old->parent->firstChild == old || old->previous == nullptr) {
            old->parent->firstChild = replacement;
        }
    } else if (root == old) {
        // Reached only for a node without a parent. If it is not the root either, just its
        // neighbours are relinked.
        SetRoot(replacement);
    }
    // The caret and selection must not keep pointing at the node that left the tree.
    if (currentBox == old) {
        currentBox = replacement;
    }
    // Cleared last, because the steps above still read these links to find the neighbours and the
    // parent.
    old->parent = old->next = old->previous = nullptr;
    return true;
}

bool ceqn_editor::ReplaceEquation(ceq* newRoot, const qxf_settings* settings) {
    // Checked before anything is touched, so a refused root leaves the equation and its history as
    // they were and newRoot with the caller.
    if (newRoot == nullptr || (newRoot->kind != ceq::kBox && newRoot->kind != ceq::kMultiBox)) {
        return false;
    }
    // The history points into the old tree: it goes first, and recording stays on.
    actionManager.Reset();
    NoteEdit();
    // The settings go in before the layout at the end, so that the new tree is measured with them.
    if (settings != nullptr) {
        QxfAdoptSettings(*settings, *this);
    }
    // The caller may pass the root already installed, for example after changing it in place;
    // deleting it would free the very tree being kept.
    if (root != newRoot) {
        ceq::Delete(root);
        newRoot->parent = newRoot->next = newRoot->previous = nullptr;
        SetRoot(newRoot);
    }
    // The old ends may point into the deleted tree, so they are overwritten without being read.
    // hasSelection must be 0 as well, or UpdateCaretRect and UpdateGoalColumn below would return
    // without doing anything.
    DropSelection();
    anchorBox = anchorElement = nullptr;
    tabStartBox = tabScope = nullptr;
    lastNavKind = 0;
    // The root may be a multi-line box, but insertion accepts only a caret box of kind kBox, so
    // one is looked up from the root.
    currentBox = ceq_walk::FindNextBox(newRoot);
    caretElement = nullptr;
    // UpdateCaretRect consults the nudge register, which must by then hold no nodes of the deleted
    // tree.
    SyncNudgeList();
    ForceLayoutBox(newRoot);
    formatStale = 1;
    UpdateCurrentFormat();
    UpdateCaretRect();
    UpdateGoalColumn();
    return true;
}

// ---- Selection ----

void ceqn_editor::DropSelection() {
    // The anchor, the caret and the painted state are left alone; a caller that deletes nodes has
    // to clear the anchor itself, as ReplaceEquation does.
    selFromBox = selToBox = selFromElement = selToElement = nullptr;
    hasSelection = 0;
    extendingSelection = 0;
}

bool ceqn_editor::IsPartSelection() const {
    if (hasSelection == 0 || caretElement == nullptr || caretElement->parent == nullptr) {
        return false;
    }
    // An ordinary caret element is a child of a box, so a template or character as its parent
    // tells that a part is held.
    const uint32_t k = caretElement->parent->kind;
    return k == ceq::kTemplate || k == ceq::kChar;
}

// ---- Caret geometry and format ----

void ceqn_editor::UpdateCaretRect() {
    // While a selection is active the last rectangle, offset and nudge stay as they were.
    if (hasSelection != 0 || currentBox == nullptr) {
        return;
    }
    ceq::GetRects(currentBox, caretBoxRect, caretBoxInkRect);
    // An element's right edge is measured inside its box, so it serves directly as the caret's
    // offset; at the start of the box the offset is 0.
    caretOffsetX = caretElement != nullptr ? caretElement->box.right : 0;
    // The caret is drawn beside the element before it (at the start of a box, the first one), where that element
    // is drawn: moved by its own nudge and its ancestors'.
    caretNudge = mypoint(0, 0);
    if (nudges.First() != nullptr) {
        const ceq* beside = caretElement != nullptr ? caretElement
                            : currentBox->firstChild != nullptr ? currentBox->firstChild
                                                               : currentBox;
        myrect drawn;
        myrect laid;
        myrect ink;
        GetAbsoluteRects(beside, drawn, ink);
        ceq::GetRects(beside, laid, ink);
        // The difference between where the element is drawn and where it was laid out: drawn at
        // left 103 and laid out at 100 gives 3 across.
        caretNudge = mypoint(drawn.left - laid.left, drawn.top - laid.top);
    }
}

void ceqn_editor::UpdateGoalColumn() {
    if (hasSelection != 0) {
        return;
    }
    // With the box at 100 and an offset of 40 the goal is 140. caretNudge is left out, so vertical
    // moves aim from the laid-out place.
    goalX = caretBoxRect.left + caretOffsetX;
}

namespace {

// On false the value is left unwritten. The caller may pass null to learn only whether an
// alignment exists.
bool AlignmentAt(const ceqn_editor& e, bool horizontal, uint32_t* value) {
    if (e.hasSelection != 0 || e.currentBox == nullptr) {
        return false;
    }
    ceq* owner = ceq_walk::FindAlignmentOwner(e.currentBox);
    if (owner == nullptr || owner->info == nullptr) {
        return false;
    }
    uint32_t v = 0;
    // An owner of any other kind is taken for a matrix, and the class check in that branch
    // confirms it before the cast.
    if (owner->kind == ceq::kMultiBox) {
        if (!owner->info->IsKindOf(cinfo_multibox::kClassName)) {
            return false;
        }
        const auto* m = static_cast<const cinfo_multibox*>(owner->info);
        v = horizontal ? m->first : m->second;
    } else {
        if (!owner->info->IsKindOf(cinfo_matrix::kClassName)) {
            return false;
        }
        const auto* m = static_cast<const cinfo_matrix*>(owner->info);
        v = horizontal ? m->columnAlign : m->rowAlign;
    }
    if (value != nullptr) {
        *value = v;
    }
    return true;
}

}  // namespace

bool ceqn_editor::GetCaretHAlign(uint32_t* value) const { return AlignmentAt(*this, true, value); }

bool ceqn_editor::GetCaretVAlign(uint32_t* value) const { return AlignmentAt(*this, false, value); }

void ceqn_editor::UpdateCurrentFormat() {
    // Callers that changed the format must set the flag first; otherwise this is a cheap return.
    if (formatStale == 0) {
        return;
    }
    if (hasSelection != 0) {
        // The record of a selection: what all selected elements share. The stale flag stays set, so the record is
        // computed again at every call while the selection lasts.
        ceqn_current_format& f = currentFormat;
        uint32_t mask = 0;
        if (!GetSelectionFace(f.face)) {
            f.face.Empty();
        } else {
            mask |= ceqn_current_format::kKnownFace;
        }
        // A shared value with its mask bit, or 0.
        auto shared = [&mask](uint32_t bit, auto query) -> uint32_t {
            // The query may write a value even when it fails, so on failure a plain 0 is returned
            // and the mask bit stays clear.
            uint32_t value = 0;
            if (!query(&value)) {
                return 0;
            }
            mask |= bit;
            return value;
        };
        f.fontStyle = shared(ceqn_current_format::kKnownFontStyle,
                             [this](uint32_t* v) { return GetSelectionStyleBits(v); });
        float points = 0.0f;
        if (GetSelectionPointSize(&points)) {
            if (points > 0.0f) {
                f.pointSize = points;
            }
            mask |= ceqn_current_format::kKnownPointSize;
        }
        f.styleIndex =
            shared(ceqn_current_format::kKnownStyle, [this](uint32_t* v) { return GetSelectionStyle(v); });
        f.sizeIndex = shared(ceqn_current_format::kKnownSize, [this](uint32_t* v) { return GetSelectionSize(v); });
        uint32_t colour = 0;
        // A selection of mixed colours keeps the earlier colourId, unlike the values that fall to
        // 0; only the clear mask bit tells that it is not shared.
        if (GetSelectionColor(&colour)) {
            f.colourId = colour;
            mask |= ceqn_current_format::kKnownColor;
        }
        uint8_t found = 0;
        f.alignH = shared(ceqn_current_format::kKnownAlignment,
                          [this, &found](uint32_t* v) { return GetSelectionHAlign(&found, v); });
        f.alignV = shared(ceqn_current_format::kKnownAlignment,
                          [this, &found](uint32_t* v) { return GetSelectionVAlign(&found, v); });
        f.knownMask = mask;
        return;
    }
    // The stale flag stays set here, so the record is computed at the first call that finds a
    // caret box.
    if (currentBox == nullptr) {
        return;
    }
    // At the start of a box the format comes from the element to the right of the caret, and in an
    // empty box from the box itself. CaretMarkNode makes the same choice.
    ceq* e = caretElement != nullptr ? caretElement
                                     : (currentBox->firstChild != nullptr ? currentBox->firstChild : currentBox);
    ceqn_current_format& f = currentFormat;
    GetNodeFontName(e, f.face);
    const float points = GetNodeSymbolPointSize(e);
    if (points > 0.0f) {
        f.pointSize = points;
    }
    f.fontStyle = GetNodeFontStyle(e);
    f.styleIndex = e->style;
    f.spacingClass = e->spacingClass;
    f.sizeIndex = ceq::GetSizeIndex(e);
    f.colourId = e->color;
    // A sign's own spacing class is what that sign is: a character typed beside it takes its own key's class.
    f.attributeFlags = e->flags & ceqn_current_format::kOwnAttributeBits & ~ceq::kFlagOwnSpacingClass;
    formatStale = 0;
    // All eight known bits. If either alignment cannot be read, the alignment bit 0x80 goes and
    // 0x7F remains, because one bit stands for both directions.
    uint32_t mask = 0xFF;
    uint32_t v = 0;
    if (GetCaretHAlign(&v)) {
        f.alignH = v;
    } else {
        f.alignH = 0;
        mask &= ~ceqn_current_format::kKnownAlignment;
    }
    if (GetCaretVAlign(&v)) {
        f.alignV = v;
    } else {
        f.alignV = 0;
        mask &= ~ceqn_current_format::kKnownAlignment;
    }
    f.knownMask = mask;
}

// Null only when there is no caret box; FinishEdit accepts that and then skips the marking.
ceq* ceqn_editor::CaretMarkNode() const {
    if (caretElement != nullptr) {
        return caretElement;
    }
    if (currentBox == nullptr) {
        return nullptr;
    }
    return currentBox->firstChild != nullptr ? currentBox->firstChild : currentBox;
}

void ceqn_editor::FinishEdit(ceq* from, bool forceFullLayout, bool localEdit) {
    NoteEdit();
    // Must be read before MarkDirtyUp, which dirties the path to the root; asked afterwards, the
    // tree would no longer show whether it was clean before this edit.
    const bool wasClean = root != nullptr && IsLayoutClean(root);
    if (from != nullptr) {
        ceq::MarkDirtyUp(from, this);
    }
    formatStale = 1;
    modified = 1;
    changedSinceAutosave = 1;
    if (root != nullptr) {
        // A forced full layout wins over localEdit, and a local edit without a starting node falls
        // back to LayoutBox.
        if (forceFullLayout) {
            ForceLayoutBox(root);
        } else if (localEdit && from != nullptr) {
            LayoutAfterLocalEdit(root, wasClean);
        } else {
            LayoutBox(root);
        }
    }
    // These run after the layout because the caret rectangle is read from it. With a selection
    // active only the format record is renewed.
    UpdateCurrentFormat();
    UpdateCaretRect();
    UpdateGoalColumn();
}

ceqn_caret_state ceqn_editor::CaretState() const {
    // The values follow the field order of ceqn_caret_state. The pointers alone would not do: an
    // edit can change what a node holds while its address stays the same, and editCount tells the
    // two apart.
    return {editCount, root, currentBox, caretElement, hasSelection,
            {selFromBox, selFromElement, selToBox, selToElement}};
}

// ---- Command patterns ----

bool ceqn_editor::RunNavigation(std::unique_ptr<ceqn_action> command) {
    if (!command) {
        return false;
    }
    const bool result = command->Do();
    NoteEdit();
    // A caret move that fails leaves the merge flag as it was, so a key that goes nowhere does not
    // end a typing run. The edit count moves on in both cases.
    if (result) {
        actionManager.mergeOpen = 0;
    }
    return result;
}

bool ceqn_editor::RunUnrecorded(std::unique_ptr<ceqn_action> command, const std::function<bool(ceqn_action&)>& run) {
    if (!command) {
        return false;
    }
    // Without a run function the command's own Do is called. The undo stack and the merge flag are
    // not touched, and the command is destroyed on return.
    const bool result = run ? run(*command) : command->Do();
    NoteEdit();
    return result;
}

bool ceqn_editor::RunRecorded(std::unique_ptr<ceqn_action> command, const std::function<bool(ceqn_action&)>& run,
                              const std::function<uint8_t(ceqn_action&)>& mergeAfter) {
    // The entry points allocate with nothrow new, so a null command means that memory ran out.
    if (!command) {
        actionManager.ClearAll();
        return false;
    }
    const bool done = run ? run(*command) : command->Do();
    NoteEdit();
    if (!done) {
        actionManager.mergeOpen = 0;
        // The command is destroyed before the nudge register is brought in step, so nodes it still
        // owned are gone by then. The redo steps survive, since ClearRedo comes only after a
        // success.
        command.reset();
        SyncNudgeList();
        return false;
    }
    actionManager.ClearRedo();
    actionManager.mergeOpen = 0;
    // This and nudgesUntouched are read before std::move, after which the command pointer is
    // empty.
    const uint8_t merge = mergeAfter ? mergeAfter(*command) : 0;
    const bool nudgesUntouched = command->nudgesUntouched;
    // A refused command (recording ended) is destroyed with `command`.
    if (actionManager.PushUndo(std::move(command))) {
        // The flag speaks of the command on top of the stack, so it is opened only when this
        // command got there; after a refused push it stays 0.
        actionManager.mergeOpen = merge;
    }
    // Commands that declare the nudges untouched spare the walk that compares the register with
    // the tree.
    if (!nudgesUntouched) {
        SyncNudgeList();
    }
    return true;
}

bool ceqn_editor::TryMerge(const std::function<bool(ceqn_action&)>& canMerge,
                           const std::function<void(ceqn_action&)>& mergeInto) {
    // All three conditions must hold before mergeInto runs: an open flag, a command on the stack
    // and the caller's consent. A false return has changed nothing, and the caller then starts a
    // new command.
    if (actionManager.mergeOpen == 0) {
        return false;
    }
    ceqn_action* top = actionManager.GetUndoTop();
    if (top == nullptr || !canMerge(*top)) {
        return false;
    }
    mergeInto(*top);
    NoteEdit();
    // Set again after mergeInto, so that the next key press can join the same undo step.
    actionManager.mergeOpen = 1;
    if (!top->nudgesUntouched) {
        SyncNudgeList();
    }
    return true;
}

// ---- Entry points ----

bool ceqn_editor::TypeChar(uint32_t code, uint32_t) {
    // The run grows only where it ends: a caret that left it without ending the run starts a new command.
    auto continuesRun = [this](ceqn_action& top) {
        // The type is tested before the cast, since the top of the stack may be any kind of
        // command.
        if (top.typeId != ceqn_action::kChar) {
            return false;
        }
        const auto& run = static_cast<const caction_char&>(top);
        // After typing a and b, a caret placed back behind a no longer matches lastTyped, so the
        // next character gets its own undo step.
        return hasSelection == 0 && currentBox == run.runBox && caretElement == run.lastTyped;
    };
    if (TryMerge(continuesRun,
                 [code](ceqn_action& top) { static_cast<caction_char&>(top).Do(code); })) {
        return false;
    }
    std::unique_ptr<ceqn_action> command(new (std::nothrow) caction_char(this));
    // The last function returns 1 and leaves the merge flag open for the next character.
    // InsertTemplate and InsertSymbol pass none, so typing after them starts a new step.
    return RunRecorded(
        std::move(command), [code](ceqn_action& c) { return static_cast<caction_char&>(c).Do(code); },
        [](ceqn_action&) -> uint8_t { return 1; });
}

bool ceqn_editor::InsertTemplate(uint32_t group, uint32_t item) {
    std::unique_ptr<ceqn_action> command(new (std::nothrow) caction_template(this));
    return RunRecorded(std::move(command), [group, item](ceqn_action& c) {
        return static_cast<caction_template&>(c).Do(group, item);
    });
}

bool ceqn_editor::InsertSymbol(uint32_t group, uint32_t item) {
    std::unique_ptr<ceqn_action> command(new (std::nothrow) caction_symbol(this));
    return RunRecorded(std::move(command), [group, item](ceqn_action& c) {
        return static_cast<caction_symbol&>(c).Do(group, item);
    });
}

// ---- Insertion at the caret ----

bool ceqn_editor::RemoveSelectionForInsert(caction_blockdelete** removal) {
    // Cleared first, so that each return leaves the caller either null or a command it owns.
    if (removal != nullptr) {
        *removal = nullptr;
    }
    if (hasSelection != 0) {
        ceq* S = selFromBox;
        if (SelectionHoldsSomething()) {
            std::unique_ptr<caction_blockdelete> remove(new (std::nothrow) caction_blockdelete(this));
            if (!remove || !remove->Do()) {
                return false;
            }
            // Ownership passes to the caller, who needs the command to undo the removal. Without
            // an out pointer it is destroyed at the end of this block.
            if (removal != nullptr) {
                *removal = remove.release();
            }
        } else {
            // Nothing selected: the selection only ends, at its end box.
            currentBox = selToBox != nullptr ? selToBox : S;
            // Such a box has no children, so its start is the only caret place in it.
            caretElement = nullptr;
            modified = 1;
            DropSelection();
        }
    }
    // Tested last, because the removal may have moved the caret. A multi-line box is refused here,
    // as nodes are linked only into a plain box.
    return currentBox != nullptr && currentBox->kind == ceq::kBox;
}

bool ceqn_editor::SelectionHoldsSomething() const {
    // False for one empty box with both ends at its start. Two null elements in a box that has
    // children count as holding something.
    const ceq* S = selFromBox;
    return hasSelection != 0 && S != nullptr &&
           (S != selToBox || selFromElement != nullptr || selToElement != nullptr || S->firstChild != nullptr);
}

// Links only: marking and layout are left to the caller's FinishEdit. With a and b in the box and
// the caret after a, linking x and y gives a, x, y, b and leaves the caret after y.
bool ceqn_editor::LinkAtCaret(ceq* node) {
    if (node == nullptr || currentBox == nullptr) {
        return false;
    }
    NoteEdit();
    ceq* tail = ceq::LastSibling(node);  // before linking: afterwards the list runs on into the box
    if (caretElement != nullptr) {
        ceq::InsertListAfter(caretElement, node);
    } else if (currentBox->firstChild != nullptr) {
        // A null caret element in a filled box means its start, so the nodes go before the first
        // child.
        ceq::InsertListBefore(currentBox->firstChild, node);
    } else {
        ceq::SetChildren(currentBox, node);
    }
    caretElement = tail;
    return true;
}
