// The commands that insert a whole equation text at the caret, replacing the selection, as one undo step: Paste
// (the clipboard or the paste channel, recognised and converted to QXF text), the MathML insertion (handwriting
// back-ends) and the clip insertion (the clips palette).
//
// All three end in one QXF insertion and one undo scheme: the text is read into a detached box; a selection that
// holds something is removed first by a block removal the command keeps; the box's content is spliced in at the
// caret and its range kept. The first Undo selects that range and removes it with a second block removal, then
// undoes the first; later Undos and Redos only replay those two removals. Lines spliced into the caret's line give
// it the first line's space after; Undo gives it back its own and Redo the pasted one. When the splice fails after
// the selection was removed, the removal is undone at once, so a refused insertion changes nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "editing/caction_blockdelete.h"
#include "editing/ceqn_action.h"
#include "editing/ceqn_editor.h"
#include "editing/commands/paste_converters.h"
#include "foundation/mystring.h"
#include "model/unit.h"

// The shared insertion and undo scheme.
class caction_insert_qxf : public ceqn_action {
public:
    ~caction_insert_qxf() override;

    bool Undo() override;
    bool Redo() override;

    std::unique_ptr<caction_blockdelete> replacedSelection;  // the removal of the selection the insertion replaced
    std::unique_ptr<caction_blockdelete> insertedRemoval;    // made by the first Undo, reused afterwards
    std::unique_ptr<ceqn_position> inserted;                 // the inserted range

protected:
    caction_insert_qxf(ceqn_editor* owner, uint32_t type) : ceqn_action(owner, type, true) {}

    // How the three commands differ.
    struct insert_mode {
        bool minimumLength = false;  // refuse (beep) a text shorter than kMinPasteQxf
        bool recognize = false;      // run function-name recognition on what is inserted
        bool quiet = false;          // the reader asks no version question
        bool markAll = true;         // mark the whole tree for layout
        bool forceLayout = false;    // lay the root out in full
    };
    // Reads the text and splices it in at the caret; done and true on success, nothing changed otherwise.
    bool InsertQxf(std::string_view qxf, const insert_mode& mode);
    // The command may run: new, with an engine, and no part of a template or character selected.
    bool MayRun() const;

    bool readFailed_ = false;  // the last InsertQxf was refused because its text does not read

private:
    // Sets the space after the caret's line that lines were spliced into: its own or the pasted one.
    void SetSpacedLine(bool pasted);

    ceq* spacedLine_ = nullptr;  // the caret's line when lines were spliced into it
    cunit ownSpaceAfter_;        // its space after before the splice
    cunit pastedSpaceAfter_;     // and after it
};

class caction_paste final : public caction_insert_qxf {
public:
    // A QXF text shorter than this is not an equation.
    static constexpr size_t kMinPasteQxf = 50;
    // The longest text typed in when nothing converts it.
    static constexpr size_t kMaxTypedText = 500;

    explicit caction_paste(ceqn_editor* owner) : caction_insert_qxf(owner, kPaste) {}

    // True when something was inserted or typed. A typed text leaves the command new (the characters recorded
    // themselves), so it is not recorded.
    bool Do() override;

private:
    struct source {
        std::string qxf;
        bool native = false;  // taken as found: no function-name recognition
    };
    // The stages that end the paste, each giving Do's answer: the selection read as TeX, and the text.
    bool FromSelection();
    bool FromText(const std::string& text);
    // The flavours that carry an equation; true with its text in `found`.
    bool FromFlavours(source& found);
    bool Insert(const source& found);
    // TeX text for the TeX dialect as ReadTexDisplayMath or ReadTexDisplayMathText read it, inserted, its warning
    // shown after; false with nothing read when neither reader took it (`read` tells).
    // `whole`: a reading that left a part of the text out is not taken (read stays false).
    bool InsertTex(TexDisplayReading reading, bool& read, bool whole = false);
    // Types a text (UTF-8) character by character; false with the message when it is too long.
    bool TypeText(const std::string& text);
};

class caction_insert_mathml final : public caction_insert_qxf {
public:
    caction_insert_mathml(ceqn_editor* owner, const mystring& text);
    bool Do() override;

    mystring mathml;  // UTF-8
};

class caction_macro final : public caction_insert_qxf {
public:
    explicit caction_macro(ceqn_editor* owner) : caction_insert_qxf(owner, kMacro) {}
    bool Do() override { return DoNothing(); }
    // Inserts the clip's QXF text; a clip written by another version reads without a version question.
    bool Do(const mystring& qxf);
};

// The conversion options of a paste: "CompactFormat", Windows, version 842, the first math element or segment.
struct MlConvertOptions;
MlConvertOptions PasteConvertOptions();
