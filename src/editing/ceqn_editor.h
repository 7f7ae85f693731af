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

    ceqn_editor();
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
    // order registered; a hook registered after the first engine was built runs for no engine.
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
    void FinishEdit(ceq* from, bool forceFullLayout);

    // ---- View support ----
    // Moves scrollOrigin so that the caret (or the selection's moving end) is visible in viewRect.
    void ScrollCaretIntoView();
    // Sets the zoom percentage (unrecorded): the whole tree is laid out again at it and the caret follows.
    // False without a tree.
    bool DoViewRate(uint32_t percent);

    // ---- Entry points ----
    // Typing (merging). A merged call reports false although it typed.
    bool TypeChar(uint16_t code, uint32_t ignored = 0);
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
    // Moves scrollOrigin by a step, never past the content's far edge nor below 0.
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
