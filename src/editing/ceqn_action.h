// Editing commands and their history. Every editing command is an object derived from `ceqn_action`; the engine
// creates one per command, runs it, and hands the ones that changed the equation to its `ceqn_action_mgr`, which
// keeps the last 20 on an undo stack and the undone ones on a redo stack. Also here: the two small records the
// insert operations and the delete commands pass around (`ceq_infoholder`, `ceqn_delete_info`).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/myobj.h"
#include "model/info.h"

class ceqn_editor;

class ceqn_action {
public:
    // States.
    static constexpr uint32_t kNew = 0;
    static constexpr uint32_t kDone = 1;
    static constexpr uint32_t kUndone = 2;

    // Type ids of the command classes (two classes share id 1; missing numbers belong to no class).
    static constexpr uint32_t kAlign = 1;
    static constexpr uint32_t kLargeOpAlign = 1;
    static constexpr uint32_t kBackDelete = 2;
    static constexpr uint32_t kBlockDelete = 3;
    static constexpr uint32_t kBottom = 4;
    static constexpr uint32_t kBackTab = 5;
    static constexpr uint32_t kChar = 6;
    static constexpr uint32_t kCopy = 7;
    static constexpr uint32_t kCut = 8;
    static constexpr uint32_t kDelete = 12;
    static constexpr uint32_t kDown = 13;
    static constexpr uint32_t kEnd = 14;
    static constexpr uint32_t kEqSize = 15;
    static constexpr uint32_t kEqStyle = 16;
    static constexpr uint32_t kFace = 17;
    static constexpr uint32_t kHome = 19;
    static constexpr uint32_t kLeft = 20;
    static constexpr uint32_t kMacro = 21;
    static constexpr uint32_t kNudgeDown = 22;
    static constexpr uint32_t kNudgeLeft = 23;
    static constexpr uint32_t kNudgeRight = 24;
    static constexpr uint32_t kNudgeUp = 25;
    static constexpr uint32_t kPaste = 26;
    static constexpr uint32_t kReturn = 27;
    static constexpr uint32_t kRight = 28;
    static constexpr uint32_t kSelectAll = 29;
    static constexpr uint32_t kSymbol = 31;
    static constexpr uint32_t kTab = 32;
    static constexpr uint32_t kTemplate = 33;
    static constexpr uint32_t kTop = 34;
    static constexpr uint32_t kUp = 35;
    static constexpr uint32_t kViewRate = 37;
    static constexpr uint32_t kFontDlg = 38;
    static constexpr uint32_t kDefaultStyle = 39;
    static constexpr uint32_t kDefineStyleSheet = 40;
    static constexpr uint32_t kColor = 41;
    static constexpr uint32_t kMatrixAdd = 43;
    static constexpr uint32_t kMatrixDel = 44;
    static constexpr uint32_t kMatrixChange = 45;
    static constexpr uint32_t kNudgeSet = 46;
    static constexpr uint32_t kFenceAlign = 47;
    static constexpr uint32_t kRootAlign = 48;
    static constexpr uint32_t kFenceHeight = 49;
    static constexpr uint32_t kScriptBoxAlign = 50;
    static constexpr uint32_t kCopyAsLaTeX = 51;
    static constexpr uint32_t kBoxUnderline = 53;
    static constexpr uint32_t kBackColor = 54;
    static constexpr uint32_t kCopyAsAsciiMath = 55;
    static constexpr uint32_t kLineSpacing = 56;
    static constexpr uint32_t kCopyAsMathSpeech = 57;
    static constexpr uint32_t kChangeLimitPosition = 59;
    static constexpr uint32_t kChangeVariableIntegral = 60;
    static constexpr uint32_t kChangeFrameType = 61;
    static constexpr uint32_t kChangeFenceType = 62;
    static constexpr uint32_t kInsertMathML = 64;

    // One row of the command-class table.
    struct type_row {
        uint32_t id;
        const char* className;
        bool recorded;
    };
    // The table, in id order; `count` receives its length.
    static const type_row* TypeTable(size_t* count);
    // The row of a class name; null when no class of that name exists.
    static const type_row* FindType(const char* className);

    uint8_t undoable;
    // Set by a step that neither put a nudged node into the tree nor took one out, so the engine's nudge list
    // needs no comparison with the tree afterwards.
    bool nudgesUntouched = false;
    uint32_t state = kNew;
    uint32_t typeId;
    ceqn_editor* editor;  // not owned

    ceqn_action(ceqn_editor* owner, uint32_t type, bool recorded)
        : undoable(recorded ? 1 : 0), typeId(type), editor(owner) {}
    virtual ~ceqn_action() = default;
    ceqn_action(const ceqn_action&) = delete;
    ceqn_action& operator=(const ceqn_action&) = delete;

    // Performs the command; done on success.
    virtual bool Do() = 0;
    // Reverses a done command; undone on success.
    virtual bool Undo() = 0;
    // Performs an undone command again; done on success.
    virtual bool Redo() = 0;

    // What a command puts in a slot it has no step for: changes nothing, false.
    static bool DoNothing() { return false; }
};

// The bounded undo and redo stacks of one engine. The manager owns every command on either stack.
class ceqn_action_mgr {
public:
    static constexpr uint32_t kEngineCapacity = 20;

    explicit ceqn_action_mgr(uint32_t capacity);
    ~ceqn_action_mgr();
    ceqn_action_mgr(const ceqn_action_mgr&) = delete;
    ceqn_action_mgr& operator=(const ceqn_action_mgr&) = delete;

    bool CanUndo() const { return undoCount > 0; }
    bool CanRedo() const { return redoCount > 0; }
    ceqn_action* GetUndoTop() const;
    ceqn_action* GetRedoTop() const;

    // Records a done, undoable command; the oldest is dropped when the stack is full. On refusal (no command,
    // not undoable, not done, or recording ended by ClearAll) the command is left with the caller.
    bool PushUndo(std::unique_ptr<ceqn_action>&& command);
    // Stores an undone, undoable command while the redo stack has room; on refusal it stays with the caller.
    bool PushRedo(std::unique_ptr<ceqn_action>&& command);

    // One step back or forth through the history. False on an empty stack (the merge flag kept); otherwise the
    // merge flag is cleared and true is returned, even when the command's own step failed (it then leaves the
    // history).
    bool Undo();
    bool Redo();

    bool ClearRedo();
    // Destroys every command and ends recording for good.
    bool ClearAll();
    // Destroys every command and keeps recording (a new equation replaced the old one).
    void Reset();

    bool IsRecording() const { return capacity > 0; }

    uint32_t capacity;
    uint32_t undoCount = 0;
    uint32_t redoCount = 0;
    uint8_t mergeOpen = 0;

private:
    void ClearStack(std::vector<std::unique_ptr<ceqn_action>>& stack, uint32_t& count);

    std::vector<std::unique_ptr<ceqn_action>> undoStack_;
    std::vector<std::unique_ptr<ceqn_action>> redoStack_;
};

// The tagged slot through which an insert operation tells its command what it inserted. The holder owns only the
// record; the nodes and the block removal the record names pass to whoever reads them.
class ceq_infoholder {
public:
    static constexpr uint32_t kNone = 0;
    static constexpr uint32_t kTemplate = 1;
    static constexpr uint32_t kSymbol = 2;
    static constexpr uint32_t kCharacter = 3;
    static constexpr uint32_t kPhantom = 4;
    static constexpr uint32_t kAppendAccent = 5;
    static constexpr uint32_t kDeleteAccent = 6;

    ceq_infoholder() = default;
    ~ceq_infoholder() { Clear(); }
    ceq_infoholder(const ceq_infoholder&) = delete;
    ceq_infoholder& operator=(const ceq_infoholder&) = delete;

    // Frees the record and forgets it.
    void Clear();

    // Each setter takes the record (a record held before is freed).
    void SetElement(cinfo_do_insert_template* record) { Set(kTemplate, record); }
    void SetKind2(cinfo_do_insert_symbol* record) { Set(kSymbol, record); }
    void SetKind3(cinfo_do_insert_char* record) { Set(kCharacter, record); }
    void SetKind4(cinfo_do_insert_phantom* record) { Set(kPhantom, record); }
    void SetKind5(cinfo_do_append_accent* record) { Set(kAppendAccent, record); }
    void SetKind6(cinfo_do_delete_accent* record) { Set(kDeleteAccent, record); }

    uint32_t GetKind() const { return kind_; }
    ceq_info* GetRecord() const { return record_; }
    // The inserted node and the block removal of kinds 1 to 4 (null for other kinds).
    ceq* GetInsertedNode() const;
    caction_blockdelete* GetBlockDelete() const;
    // Hands the block removal of kinds 1 to 4 to the caller (the record forgets it).
    caction_blockdelete* TakeBlockDelete();
    // An item that builds a run of siblings ending at the inserted node names the run's first node here; every
    // setter and Clear forget it. Null: the inserted node stands alone.
    void SetRunStart(ceq* first) { runStart_ = first; }
    ceq* GetRunStart() const { return runStart_; }

private:
    void Set(uint32_t kind, ceq_info* record);

    uint32_t kind_ = kNone;
    ceq_info* record_ = nullptr;
    ceq* runStart_ = nullptr;
};

// ---- The records of what one Delete or Backspace removed; they own nothing ----

class cdelete_normal_info : public ceq_info {
public:
    static constexpr const char* kClassName = "cdelete_normal_info";
    ceq* box = nullptr;
    ceq* before = nullptr;       // the element before the removed run
    ceq* lastRemoved = nullptr;  // the most recently removed element
    ceq* first = nullptr;
    ceq* last = nullptr;
    bool IsKindOf(const char* name) const override;
};

class cdelete_multibox_to_multibox_info : public ceq_info {
public:
    static constexpr const char* kClassName = "cdelete_multibox_to_multibox_info";
    ceq* keptLine = nullptr;
    ceq* removedLine = nullptr;
    ceq* caretElement = nullptr;
    bool IsKindOf(const char* name) const override;
};

class cdelete_multibox_to_box_info : public ceq_info {
public:
    static constexpr const char* kClassName = "cdelete_multibox_to_box_info";
    ceq* multiBox = nullptr;
    ceq* newBox = nullptr;
    ceq* caretElement = nullptr;
    bool IsKindOf(const char* name) const override;
};

class cdelete_accent_info : public ceq_info {
public:
    static constexpr const char* kClassName = "cdelete_accent_info";
    ceq* character = nullptr;
    ceq* accent = nullptr;
    bool IsKindOf(const char* name) const override;
};

class cdelete_template_accent_info : public ceq_info {
public:
    static constexpr const char* kClassName = "cdelete_template_accent_info";
    ceq* templateNode = nullptr;
    ceq* firstContent = nullptr;
    ceq* lastContent = nullptr;
    bool IsKindOf(const char* name) const override;
};

// The tagged record a Delete or Backspace command embeds. It owns its record.
class ceqn_delete_info : public myobj {
public:
    static constexpr const char* kClassName = "ceqn_delete_info";
    static constexpr uint32_t kNothing = 0;
    static constexpr uint32_t kNormal = 1;
    static constexpr uint32_t kMultiboxToMultibox = 2;
    static constexpr uint32_t kMultiboxToBox = 3;
    static constexpr uint32_t kAccent = 4;
    static constexpr uint32_t kTemplateAccent = 5;

    ceqn_delete_info() = default;
    ~ceqn_delete_info() override;
    ceqn_delete_info(const ceqn_delete_info&) = delete;
    ceqn_delete_info& operator=(const ceqn_delete_info&) = delete;

    bool IsKindOf(const char* name) const override;

    // Each setter stores its kind and the record; a different record held before is freed.
    void SetNormal(cdelete_normal_info* r) { Set(kNormal, r); }
    void SetMultiboxToMultibox(cdelete_multibox_to_multibox_info* r) { Set(kMultiboxToMultibox, r); }
    void SetMultiboxToBox(cdelete_multibox_to_box_info* r) { Set(kMultiboxToBox, r); }
    void SetAccent(cdelete_accent_info* r) { Set(kAccent, r); }
    void SetTemplateAccent(cdelete_template_accent_info* r) { Set(kTemplateAccent, r); }
    ceq_info* GetRecord() const { return record; }

    uint32_t kind = kNothing;

private:
    void Set(uint32_t k, ceq_info* r);
    ceq_info* record = nullptr;
};
