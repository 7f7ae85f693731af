// The editing engine: an equation together with its caret, selection, undo history, the current-format record
// typed characters inherit, the display flags the view reads and the 36 palette insertion handlers.
//
// The caret is a position (currentBox, caretElement): the box holding it and the child of that box left of it
// (null: the start of the box). Commands are entered through one member per command, in one of four patterns:
// navigation (run, clear the merge flag on success, destroy), unrecorded (run, destroy), recording (run, record
// on success) and merging (a run of typed characters, Delete, Backspace or Enter presses grows the command on top
// of the undo stack).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "editing/ceqn_action.h"
#include "foundation/mypoint.h"
#include "foundation/myrect.h"
#include "foundation/mystring.h"
#include "model/ceqn.h"
#include "platform/canvas/canvas.h"

class qxf_settings;
class caction_blockdelete;
class ceqn_editor;
struct ceqn_style_sheet;

// A palette insertion handler: one per template group and per symbol group.
class ceqn_do {
public:
    explicit ceqn_do(ceqn_editor* owner) : editor(owner) {}
    virtual ~ceqn_do() = default;
    ceqn_do(const ceqn_do&) = delete;
    ceqn_do& operator=(const ceqn_do&) = delete;
    // Inserts the palette item at the caret and tells the holder what it inserted; false when nothing was
    // inserted.
    virtual bool InsertItem(uint32_t item, ceq_infoholder& holder) = 0;

    ceqn_editor* editor;  // not owned
};

// Four node pointers: an ordered selection (start before end) or an inserted range.
struct ceqn_position {
    ceq* startBox = nullptr;
    ceq* endBox = nullptr;
    ceq* startElement = nullptr;
    ceq* endElement = nullptr;
    void Clear() { startBox = endBox = startElement = endElement = nullptr; }
    bool operator==(const ceqn_position&) const = default;
};

// The snapshot of a selection that a command keeps for Undo and Redo: which live nodes were selected, and deep
// copies of them. Owned by the command that made it; the copies are freed with it.
class ceqn_selection_copy {
public:
    static constexpr int32_t kWholeMultiBox = 1;
    static constexpr int32_t kWholeBox = 2;
    static constexpr int32_t kLines = 3;  // a range across lines of one multi-line box
    static constexpr int32_t kRange = 4;  // a range in one box
    static constexpr int32_t kPart = 5;   // a template part or an accent

    ceqn_selection_copy() = default;
    ~ceqn_selection_copy();
    ceqn_selection_copy(const ceqn_selection_copy&) = delete;
    ceqn_selection_copy& operator=(const ceqn_selection_copy&) = delete;

    int32_t kind = 0;
    // Kinds 1, 2: the box itself twice; 3: the upper and the lower line with the first and last selected
    // element; 4: the box twice with the first and last selected element; 5: the part as both elements.
    ceqn_position live;
    // Kinds 1, 2: the deep copy of the box twice; 3: the copy list's first box (copies of the upper line's
    // selected tail) and last box (copies of the lower line's selected head), deep copies of the whole lines
    // between linked in between; 4: a new box holding copies of the range, twice; the copies of the first and
    // last selected element (5: of the part).
    ceqn_position copy;
};

// What typed characters inherit and what the format controls show.
struct ceqn_current_format {
    // knownMask bits.
    static constexpr uint32_t kKnownSize = 0x01;
    static constexpr uint32_t kKnownStyle = 0x02;
    static constexpr uint32_t kKnownNothing = 0x04;
    static constexpr uint32_t kKnownFace = 0x08;
    static constexpr uint32_t kKnownPointSize = 0x10;
    static constexpr uint32_t kKnownFontStyle = 0x20;
    static constexpr uint32_t kKnownColor = 0x40;
    static constexpr uint32_t kKnownAlignment = 0x80;
    // The flag bits a node's own attributes are kept in.
    static constexpr uint32_t kOwnAttributeBits = 0x1087E;

    mystring face;
    uint32_t fontStyle = 0;  // 1 bold, 2 italic
    float pointSize = 0.0f;
    uint32_t sizeIndex = 0;
    uint32_t styleIndex = 0;
    uint32_t spacingClass = 0;
    uint32_t alignH = 0;
    uint32_t alignV = 0;
    uint32_t colourId = 0;
    uint32_t attributeFlags = 0;
    uint32_t knownMask = 0;
};

// Where the equation, the caret and the selection stand (ceqn_editor::CaretState): an answer worked out from the
// equation at one state holds at an equal one.
struct ceqn_caret_state {
    uint64_t editCount = 0;
    const ceq* root = nullptr;
    const ceq* box = nullptr;
    const ceq* element = nullptr;
    uint8_t hasSelection = 0;
    const ceq* selection[4] = {};
    bool operator==(const ceqn_caret_state&) const = default;
};

// The answer of a query that walks the equation from the caret or the selection, kept with the state it was
// worked out at.
struct ceqn_caret_memo {
    bool known = false;
    bool answer = false;
    ceqn_caret_state state;
};

class ceqn_editor : public ceqn {
public:
    static constexpr uint32_t kPaletteGroups = 18;
    static constexpr uint32_t kNewEngineZoom = 400;

    // Fields after the equation's, in this order.
    ceq* currentBox = nullptr;      // the box holding the caret
    ceq* caretElement = nullptr;    // the element left of the caret; null at the start of the box
    ceq* anchorBox = nullptr;       // where a Shift-extension or a drag of the selection began
    ceq* anchorElement = nullptr;
    // The two ends of the selection: each a box and the element before that end (null: the start of the box).
    ceq* selFromBox = nullptr;
    ceq* selToBox = nullptr;
    ceq* selFromElement = nullptr;
    ceq* selToElement = nullptr;
    ceqn_action_mgr actionManager{ceqn_action_mgr::kEngineCapacity};
    CanvasRegion* selectionRegion = nullptr;  // owned: the selection as last inverted on the window
    myrect caretBoxRect;                      // currentBox in equation coordinates
    myrect caretBoxInkRect;                   // currentBox's ink rectangle
    int32_t caretOffsetX = 0;                 // the caret's x inside currentBox
    mypoint caretNudge;                       // how far the nudges move the caret from there where it is drawn
    int32_t goalX = 0;                        // the remembered caret x of vertical moves
    mypoint scrollOrigin;
    mypoint renderedScrollOrigin;             // the scroll origin of the last rendering
    uint8_t caretVisible = 1;
    uint8_t caretPainted = 0;
    uint8_t hasSelection = 0;
    uint8_t selectionPainted = 0;
    uint8_t extendingSelection = 0;  // the navigation key being handled was pressed with Shift
    uint8_t formatStale = 0;         // currentFormat must be computed again
    uint8_t shiftNavigation = 0;
    uint8_t modified = 0;
    uint8_t changedSinceAutosave = 0;
    uint8_t showControls = 1;     // marks of spaces, struts, alignment marks and tabs are drawn
    uint8_t showEmptySlots = 1;   // frames of empty slots are drawn
    uint8_t swallowNextChar = 0;  // the next character message was consumed as a shortcut
    int32_t lastNavKind = 0;      // 1 after Tab, 2 after BackTab, 0 after any other key
    int32_t shortcutPrefix = 0;   // 0 none, 1 Ctrl+T, 2 Ctrl+K, 3 Ctrl+G
    int32_t paletteKeyState = 0;
    ceqn_current_format currentFormat;
    uint32_t sizeUnit = 0;        // unit code of the size commands
    std::vector<std::unique_ptr<ceqn_do>> templateHandlers;  // by template palette group; null: none
    std::vector<std::unique_ptr<ceqn_do>> symbolHandlers;    // by symbol palette group; null: none
    ceq* tabStartBox = nullptr;
    ceq* tabScope = nullptr;
    uint32_t showMaxWidth = 0;    // the maximum-width line is drawn
    // Moves on at every change of the equation: each command run (recorded, merged, unrecorded or a caret move),
    // each edit's end, each Undo and Redo and each equation installed. An answer worked out from the equation
    // stays good while the count, the caret and the selection stand still.
    uint64_t editCount = 0;
    // Whether Convert TeX can act (tex_run::CanConvertTex).
    mutable ceqn_caret_memo convertTexMemo;

    ceqn_editor();
    // An engine that only draws (palette item pictures, dialog samples): it leaves the once-per-process start-up
    // work (the font check of the settings) to the first engine made by the default constructor.
    struct scratch_t {};
    static constexpr scratch_t kScratch{};
    explicit ceqn_editor(scratch_t);

private:
    // The empty equation with its caret, current format and palette handlers.
    void MakeInitialState();

public:
    // An engine without a tree, at the equation's own zoom, for drawing a tree the caller installs with SetRoot
    // (and takes back before the engine goes). The once-per-process work does not run.
    struct bare_engine_t {};
    static constexpr bare_engine_t kBare{};
    explicit ceqn_editor(bare_engine_t);
    ~ceqn_editor() override;
    ceqn_editor(const ceqn_editor&) = delete;
    ceqn_editor& operator=(const ceqn_editor&) = delete;

    // ---- Construction support ----
    // The field reset of a new engine; returns the size unit read from the profile.
    uint32_t ResetState();
    // Work done once per process by the first engine built (keyword indexes, the font check). Hooks run in the
    // order registered; a hook registered after the first engine was built runs for no engine, and one registered
    // again is not added twice.
    using startup_hook = void (*)(ceqn_editor& engine);
    static void RegisterStartupHook(startup_hook hook);
    static bool StartupDone();
    // Forgets that the once-per-process work ran (tests).
    static void ResetStartupForTests();
    // Palette handler factories, keyed by (template or symbol, group); a group without one stays empty.
    using handler_factory = std::unique_ptr<ceqn_do> (*)(ceqn_editor* engine);
    static void RegisterPaletteHandler(bool symbol, uint32_t group, handler_factory factory);
    ceqn_do* GetTemplateHandler(uint32_t group) const;
    ceqn_do* GetSymbolHandler(uint32_t group) const;

    // ---- Tree operations ----
    // Gives a node and everything under it a colour id (spaces, struts and alignment marks keep theirs) and
    // marks all of it for relayout.
    void SetColorRecursive(ceq* node, uint32_t colourId);
    // Puts `replacement` where `old` stands (same kind only); `old` is unlinked and stays the caller's.
    bool ReplaceNode(ceq* old, ceq* replacement);
    // Installs a read equation: the old tree is deleted, the history emptied (recording stays on), the
    // selection, anchor and Tab state dropped, the caret put at the start, the tree laid out. `settings`, when
    // given, replaces the equation's settings. False (nothing changed) for a root that is not a box or a
    // multi-line box.
    bool ReplaceEquation(ceq* newRoot, const qxf_settings* settings = nullptr);

    // ---- Selection ----
    // Drops the selection: its four ends, the active and the extending flags.
    void DropSelection();
    // The selection is a part of a template or character held as the caret element (Alt+click).
    bool IsPartSelection() const;
    // What an insertion at the caret does first: an active selection that holds something is removed by a block
    // removal, handed back in `removal` (null when none ran); a selection that holds nothing only ends. False
    // when the removal was refused or no caret box exists (nothing changed).
    bool RemoveSelectionForInsert(caction_blockdelete** removal);
    // The active selection holds something an insertion would remove (not merely a place in an empty box).
    bool SelectionHoldsSomething() const;
    // A deep copy of a node with its own records, children, accents, phantom content and matrix lines; null when
    // anything cannot be copied (nothing is left over) and for a phantom without content.
    static ceq* CloneElement(const ceq* source);
    // Links a node (or sibling list) in at the caret and makes its last node the caret element.
    bool LinkAtCaret(ceq* node);

    // ---- Caret geometry and format ----
    void UpdateCaretRect();
    void UpdateGoalColumn();
    void UpdateCurrentFormat();
    bool GetCaretHAlign(uint32_t* value) const;
    bool GetCaretVAlign(uint32_t* value) const;
    // The node the post-edit marking starts from: the caret element, else the current box's first child, else
    // the box.
    ceq* CaretMarkNode() const;
    // The end of every edit: mark from `from` up, flags, full layout from the root, format and caret refresh.
    // `localEdit`: the edit took one node out of a row beside `from` and changed nothing else (LayoutAfterLocalEdit).
    void FinishEdit(ceq* from, bool forceFullLayout, bool localEdit = false);
    // Tells the answers kept from the equation that it changed (editCount).
    void NoteEdit() { ++editCount; }
    ceqn_caret_state CaretState() const;

    // ---- View support ----
    // Moves scrollOrigin so that the caret (or the selection's moving end) is visible in viewRect.
    void ScrollCaretIntoView();
    // What the view scrolls over: the root's box united with every nudged element wherever its nudge carries it
    // (the root's box alone when nothing is nudged).
    myrect ScrollContent() const;
    // The least scroll origin: how far left of and above the equation's origin its nudged elements are drawn,
    // (0, 0) when none reaches past it. The view scrolls from there, so that what is drawn there can be seen.
    mypoint ScrollFloor() const;
    // Sets the zoom percentage (unrecorded): the whole tree is laid out again at it and the caret follows.
    // False without a tree.
    bool DoViewRate(uint32_t percent);

    // ---- Entry points ----
    // Typing (merging). A merged call reports false although it typed.
    bool TypeChar(uint32_t code, uint32_t ignored = 0);
    // One palette item at the caret, recorded as one undo step (the palettes, palette keys, shortcuts and dropped
    // items all come here). False, with nothing changed or recorded, for a group or item that inserts nothing
    // and for a refused insertion; true for an item that did its work through a command of its own, which is
    // then the step recorded.
    bool InsertTemplate(uint32_t group, uint32_t item);
    bool InsertSymbol(uint32_t group, uint32_t item);
    // Delete and Backspace (merging): a run of presses that each remove one plain element is one undo step. A
    // merged call reports false although it removed.
    bool Delete();
    bool BackDelete();
    // Cut (recorded): copies the selection, then removes it.
    bool Cut();
    // The copies (unrecorded; the history and the merge flag are untouched). True when the clipboard was filled.
    bool Copy();
    bool CopyAsLaTeX(uint16_t flavour);
    bool CopyAsAsciiMath();
    bool CopyAsMathSpeech();
    // Whole equations from outside (recorded, never merged; defined with their commands in editing/commands/).
    // Paste: the clipboard or the paste channel, converted to QXF text and inserted as one step; a text nothing
    // converts is typed instead (the typed characters are the steps recorded). InsertMathML: a MathML text (UTF-8).
    // RunMacro: a clip's QXF text.
    bool Paste();
    bool InsertMathML(const mystring& mathml);
    bool RunMacro(const mystring& qxf);
    // Caret commands (navigation: never recorded; a success ends a typing run). With a selection and no Shift
    // they collapse it; with Shift (extendingSelection) they move the selection's moving end.
    bool MoveTop();
    bool MoveBottom();
    bool MoveHome();
    bool MoveEnd();
    bool MoveLeft();
    bool MoveRight();
    bool MoveUp();
    bool MoveDown();
    bool Tab();
    bool BackTab();
    // Selects the whole equation; false when it holds nothing.
    bool SelectAll();
    // The key tables of the Ctrl shortcuts (with the Ctrl+T, Ctrl+K and Ctrl+G prefixes) and of the
    // Application-key palette input. True when the key was consumed.
    bool OnCtrlShortcut(uint32_t virtualKey, uint32_t flags = 0);
    bool OnPaletteKey(uint32_t virtualKey, uint32_t flags = 0);

    // ---- Caret movement (the steps of the caret commands) ----
    void CollapseToStart();
    void CollapseToEnd();
    void CaretLeft();
    void CaretRight();
    void CaretLeftOver();
    void CaretRightOver();
    void CaretUp(int32_t goal);
    void CaretDown(int32_t goal);
    void CaretUpToGoal() { CaretUp(goalX); }
    void CaretDownToGoal() { CaretDown(goalX); }
    void CaretToBoxStart();
    void CaretToBoxEnd();
    void CaretToTop();
    void CaretToBottom();
    void CaretTab();
    void CaretBackTab();
    bool FindNextTabStop(ceq* box, ceq* element, ceq** outBox, ceq** outElement);
    bool FindPrevTabStop(ceq* box, ceq* element, ceq** outBox, ceq** outElement);
    // Moves scrollOrigin by a step, never past the content's far edge nor below the scroll floor.
    void ScrollBy(int32_t dx, int32_t dy);

    // ---- Mouse placement and selection ----
    static constexpr int32_t kFarEdge = 2147480000;  // the top box's hit area reaches this far right and down
    // Places the caret at a point of equation coordinates (left Alt: selects a part); false when nothing is hit.
    bool ClickAt(mypoint point);
    // Hit tests; `origin` is the rectangle of the node's parent in equation coordinates; mode 0 finds a caret
    // place, mode 1 a part of a template or character.
    bool HitTestTree(ceq** outBox, ceq** outElement, ceq* node, const myrect& origin, mypoint point, uint32_t mode);
    bool HitTestBox(ceq** outElement, ceq* box, mypoint point, uint32_t mode);
    bool HitTestTowardsRoot(ceq** outBox, ceq** outElement, ceq* box, mypoint point);
    // Extends the selection from the anchor to a point (a drag or Shift+click).
    void ExtendSelectionTo(mypoint point);
    // Makes the selection from the anchor to the caret after a Shift+key move.
    void NormalizeSelection();
    // Double click: the run of nodes of one kind at the caret.
    bool SelectRunAtCaret();
    // A further click: the whole current box.
    bool SelectCurrentBox();
    // The whole equation.
    void SelectEverything();
    // The selection's two ends in sibling order; false without a selection record.
    bool GetOrderedSelection(ceqn_position& out) const;
    // The node is in the equation's tree (the root or below it).
    bool IsInTree(const ceq* node) const;
    // The double-click marker the view sets and every click clears (one for the process).
    static uint8_t& DoubleClickMarker();

    // ---- Format changes of the selection ----
    // Each applies one change to the selected elements and everything inside them (nothing without a
    // selection) and marks what changed for layout; recording and layout are the caller's.
    void ApplyFaceToSelection(const mystring& face);
    // With `relative` the size is a signed step added to each node's effective size.
    void ApplyPointSizeToSelection(float size, uint8_t relative);
    void ApplyStyleBitsToSelection(uint32_t bits, uint8_t on);
    void ApplyStyleToSelection(uint32_t styleIndex);
    void ApplySizeToSelection(uint32_t sizeIndex);
    void ApplyColorToSelection(uint32_t colourId);
    // The per-node changes behind them, on a node and everything below it.
    void SetFaceInTree(ceq* node, const mystring& face);
    void SetPointSizeInTree(ceq* node, float size, uint8_t relative);
    void SetStyleBitsInTree(ceq* node, uint32_t bits, uint8_t on);
    void SetStyleInTree(ceq* node, uint32_t styleIndex);
    void SetSizeInTree(ceq* node, uint32_t sizeIndex);
    // Alignment masks: 1 the horizontal value, 2 the vertical value. True when a multi-line box or matrix was
    // met (and set); a mask without either bit gives false.
    static constexpr uint32_t kAlignHorizontal = 1;
    static constexpr uint32_t kAlignVertical = 2;
    bool SetSelectionAlignment(uint32_t mask, uint32_t horizontal, uint32_t vertical);
    // The nearest multi-line box or matrix around the caret (without a selection).
    bool SetCaretAlignment(uint32_t mask, uint32_t horizontal, uint32_t vertical);
    bool SetAlignmentInTree(ceq* node, uint32_t mask, uint32_t horizontal, uint32_t vertical);
    // Gives the selected content the sizes of its place and drops its own style, face, style bits and point
    // size (the colour stays).
    void ResetSelectionFormat();

    // ---- Selection queries ----
    // Each is true with the value every selected element shares; false without a selection, with nothing to
    // look at, or when the values differ. Face, point size, style bits and style look at text elements only
    // (any other element gives false); size and colour at any element. Only the direct elements of the
    // selected boxes count, never the inside of templates.
    bool GetSelectionFace(mystring& out);
    bool GetSelectionPointSize(float* out);
    bool GetSelectionStyleBits(uint32_t* out);
    bool GetSelectionStyle(uint32_t* out) const;
    bool GetSelectionSize(uint32_t* out) const;
    bool GetSelectionColor(uint32_t* out) const;
    // The alignment of the multi-line boxes and matrices inside the selection; `found` tells whether any was
    // met at all.
    bool GetSelectionHAlign(uint8_t* found, uint32_t* value) const;
    bool GetSelectionVAlign(uint8_t* found, uint32_t* value) const;
    // Sets the mask bits in the word when `on` is non-zero, else clears them.
    static void SetMaskBits(uint32_t& word, uint32_t mask, uint8_t on) {
        word = on != 0 ? (word | mask) : (word & ~mask);
    }

    // ---- Snapshots and copies of the selection ----
    // Records the selection and a deep copy of its content; false without a selection, for an empty box or range,
    // and when a copy fails (what was made stays in the record, freed with it).
    bool TakeSnapshot(ceqn_selection_copy& snapshot);
    // Swaps every attribute of the recorded live nodes with their copies (two exchanges restore the first
    // state); false without an active selection.
    bool ExchangeWithSnapshot(ceqn_selection_copy& snapshot);
    // Moves the copied content into `target`, an empty box of a new template (it becomes a multi-line box for
    // copied lines); the record keeps no copies afterwards.
    void AdoptSelectionCopy(ceq* target, ceqn_selection_copy& snapshot);
    // Frees the copies and forgets them.
    static void FreeSelectionCopy(ceqn_selection_copy& snapshot);
    // Splices the content of a read box or multi-line box in at the caret (the current box is split there) and
    // puts the caret at the end of it; `inserted` receives the range. False, with nothing changed and `content`
    // still the caller's, with a selection, without a caret box, or for missing or empty content. Without
    // `recognize` the content keeps its styles as read (no function-name recognition).
    bool InsertContentAtCaret(ceq* content, ceqn_position& inserted, bool recognize = true);

    // ---- Template values at the caret ----
    // Each finds the nearest template of its family around the caret, stores the current value(s) in the out
    // argument(s), writes the new value(s) and marks the template for layout. False with a selection, without a
    // caret, when no such template is found or it has no alignment record.
    bool ExchangeFenceAlign(uint32_t value, uint32_t* old);
    bool ExchangeTemplateAlign(uint32_t value, uint32_t* old);
    bool ExchangeScriptAlign(uint32_t first, uint32_t* oldFirst, uint32_t third, uint32_t* oldThird);
    bool ExchangeOperatorAlign(uint32_t value, uint32_t* old);

    // ---- Line breaks, matrix rows and columns, element formats and nudges ----
    // Enter (merging): splits the line at the caret; a run of presses is one undo step. A merged call reports
    // false although it split.
    bool Return();
    // The matrix around the caret (recorded). Kind 1 a row, 2 a column; `before` 1 above or left, 0 below or
    // right. Refused at 32 rows or columns, and a delete on the last row or column.
    bool DoMatrixAdd(uint32_t kind, uint8_t before);
    bool DoMatrixDelete(uint32_t kind);
    // Puts `newMatrix` (unlinked, taken by the command) in the place of `oldMatrix`, keeping the cells both
    // shapes have. False, with nothing created and `newMatrix` freed, when either is null or the change is
    // refused.
    bool DoMatrixChange(ceq* oldMatrix, ceq* newMatrix);
    // The alignment values of the template around the caret and the line spacing of the current box (recorded).
    bool DoLargeOpAlign(uint32_t value);
    bool DoRootAlign(uint32_t value);
    bool DoScriptBoxAlign(uint32_t first, uint32_t second);
    bool DoLineSpacing(int32_t firstUnit, float firstValue, uint32_t secondUnit, float secondValue);
    // Nudge commands (recorded): one screen pixel in a direction, or one absolute nudge for the selection.
    bool NudgeLeft();
    bool NudgeRight();
    bool NudgeUp();
    bool NudgeDown();
    bool SetNudge(int32_t x, int32_t y);
    // Nudges are in 1/32 point, each axis within -kNudgeLimit..kNudgeLimit.
    static constexpr int32_t kNudgeLimit = 320;
    // One screen pixel at the zoom: 3200 / zoom rounded (a zoom below 1 counts as 100).
    int32_t NudgeStep() const;
    // Moves one node's nudge; an axis that would leave the limit beeps and stays. False when neither axis moved.
    bool NudgeNodeBy(ceq* node, int32_t dx, int32_t dy);
    // Sets one node's nudge; a value beyond the limit beeps and is held to it.
    void SetNodeNudge(ceq* node, int32_t x, int32_t y);
    // The node and everything below it carry `point`.
    static bool NudgeEqualsInTree(const ceq* node, mypoint point);
    // The units the selection nudges move as wholes: the part, a whole multi-line box, a whole or empty box, the
    // elements of a range, over lines the outer elements and the whole lines between.
    void ForEachNudgeUnit(const std::function<void(ceq*)>& visit) const;
    // False when no unit moved (each at its limit).
    bool NudgeSelectionBy(int32_t dx, int32_t dy);
    void SetSelectionNudge(int32_t x, int32_t y);
    // One screen pixel in the direction: false, the equation left unmarked, when nothing moved.
    bool StepNudgeLeft();
    bool StepNudgeRight();
    bool StepNudgeUp();
    bool StepNudgeDown();
    // The nudge every selected unit carries with nothing nudged below it (without a selection: the caret
    // element's); false when there is none.
    bool GetSelectionNudge(mypoint& out) const;
    // Brings the register of nudged nodes in step with the tree: nodes no longer in it are dropped without being
    // read, nudged nodes it lacks are appended in tree order. Run after every command, Undo, Redo and load.
    void SyncNudgeList();

    // ---- Start-up ----
    // Checks that the program's fonts named in font slots 3 to 15 are installed: a missing face whose variant
    // partner is installed is replaced by it; the others are reported in two messages. Skipped for an embedded
    // start and when the check is switched off. Run by the start-up hook the application registers.
    void CheckRequiredFonts();
    // The scan of both font checks: every face of slots 3 to 15 that is not installed is appended once (exact
    // names) to `list`, after ", " when it is not empty, and ", ..." ends the scan once the list passes 120
    // characters; a missing face whose variant partner is installed takes the partner's name instead. True when
    // a face is missing.
    bool CollectMissingFonts(std::string& list);
    static void CheckRequiredFontsHook(ceqn_editor& engine) { engine.CheckRequiredFonts(); }

    // ---- Format and template-attribute commands (recorded; each true when it changed the equation) ----
    // Bold (bit 1) or italic (bit 2) set (`on` 1) or cleared; a size index; a style index. Without a selection
    // these three show the select-first message.
    bool DoFace(uint16_t bit, uint32_t on);
    bool DoEqSize(uint32_t sizeIndex);
    bool DoEqStyle(uint32_t styleIndex);
    // The Font dialog's choices, each applied when its flag is 1; `on` 1 sets the style bits, 2 makes bold and
    // italic exactly those bits, else they are cleared; `sizeMode` non-zero adds the size as a step.
    bool DoFontDialog(const mystring& face, uint32_t applyFace, uint16_t bits, uint32_t applyStyle, float size,
                      uint32_t applySize, uint32_t on, uint32_t sizeMode);
    // The selection back to the format of its place (Math Default); its colours stay.
    bool DoDefaultStyle();
    bool DoColor(int32_t colourId);
    // The background colour of a box, or of the whole equation for none.
    bool DoBackColor(uint32_t colourId, ceq* box);
    // The rule below a box: 4 as wide as the box, 8 as wide as the widest box, 0 none. False without a box and
    // when the box has that rule already.
    bool DoBoxUnderline(ceq* box, uint32_t mode);
    // Replaces the equation's sizes, styles, spacing values and gap table, and lays out every node again.
    bool DefineStyleSheet(const ceqn_style_sheet& sheet);
    // Line alignment (mask bit 1 the horizontal code, bit 2 the vertical code) of the multi-line boxes and
    // matrices in the selection, or of the nearest one around the caret.
    bool DoAlign(int32_t mask, uint32_t horizontal, uint32_t vertical);
    // The fence around the caret: its alignment mode (refused with a selection), its delimiters (stretchy
    // subtypes, -1 for none on a side; none on both sides puts the content in the fence's place).
    bool DoFenceAlign(uint32_t mode);
    bool ChangeFenceType(int32_t left, int32_t right);
    // The height level of a fence or horizontal fence template of this equation.
    bool DoFenceHeight(ceq* fence, int32_t level);
    // The frame style of the box template around the caret.
    bool ChangeFrameType(uint32_t style);
    // Limits beside, or above and below, the operator or integral around the caret.
    bool ChangeLimitPosition();
    // The integral sign around the caret between its fixed and its stretching form.
    bool ChangeVariableIntegral();

    // ---- Command patterns, for the entry points ----
    bool RunNavigation(std::unique_ptr<ceqn_action> command);
    bool RunUnrecorded(std::unique_ptr<ceqn_action> command, const std::function<bool(ceqn_action&)>& run);
    // `mergeAfter` gives the merge flag after a recorded command (0 when not given).
    bool RunRecorded(std::unique_ptr<ceqn_action> command, const std::function<bool(ceqn_action&)>& run,
                     const std::function<uint8_t(ceqn_action&)>& mergeAfter = nullptr);
    // When the merge flag is set and the top of the undo stack satisfies `canMerge`, runs `mergeInto` on it and
    // returns true (the entry point then reports false).
    bool TryMerge(const std::function<bool(ceqn_action&)>& canMerge,
                  const std::function<void(ceqn_action&)>& mergeInto);
};
