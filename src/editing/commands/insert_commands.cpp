// The MathML and clip insertions, and the engine's entry points of the three commands.
#include <new>

#include "convert/import/ml_import_entry_points.h"
#include "editing/commands/caction_paste.h"
#include "editing/commands/paste_converters.h"
#include "platform/folders.h"
#include "platform/profile.h"

caction_insert_mathml::caction_insert_mathml(ceqn_editor* owner, const mystring& text)
    : caction_insert_qxf(owner, kInsertMathML) {
    // An empty text leaves the member as it was default-constructed, so Do then hands the
    // converter an empty string.
    if (text.GetLength() > 0) {
        mathml.Assign(text);
    }
}

// Converts the stored MathML to QXF text, then gives it to InsertQxf. The tree is first touched
// there, so a failed conversion shows its message with the equation unchanged.
bool caction_insert_mathml::Do() {
    if (!MayRun()) {
        return false;
    }
    MlConvertOptions options = MlEditorImportOptions(static_cast<uint16_t>(GetImpExpOption("CompactFormat", 1)));
    options.ReplaceDtd = static_cast<uint16_t>(GetImpExpOption("MathMLImpIgnoreDTDPath", 1));
    GetMathMLDtdPath(options.DtdPath);
    std::string qxf;
    const std::string_view text(mathml.c_str(), mathml.GetLength());
    if (!ThePasteConverters().mathml(text, qxf, options)) {
        ShowImportError("MathML");
        return false;
    }
    insert_mode mode;
    mode.recognize = true;
    // With markAll off InsertQxf skips flagging the whole tree, and layout is left to FinishEdit.
    mode.markAll = false;
    return InsertQxf(qxf, mode);
}

// The clip's text comes as an argument rather than a member, which is why the plain Do() has
// nothing to insert and RunMacro calls this overload.
bool caction_macro::Do(const mystring& qxf) {
    if (!MayRun()) {
        return false;
    }
    insert_mode mode;
    mode.quiet = true;
    mode.forceLayout = true;
    return InsertQxf(std::string_view(qxf.c_str(), qxf.GetLength()), mode);
}

bool ceqn_editor::Paste() {
    std::unique_ptr<ceqn_action> command(new (std::nothrow) caction_paste(this));
    return RunRecorded(std::move(command), [](ceqn_action& c) { return c.Do(); });
}

bool ceqn_editor::InsertMathML(const mystring& text) {
    std::unique_ptr<ceqn_action> command(new (std::nothrow) caction_insert_mathml(this, text));
    return RunRecorded(std::move(command), [](ceqn_action& c) { return c.Do(); });
}

bool ceqn_editor::RunMacro(const mystring& qxf) {
    std::unique_ptr<ceqn_action> command(new (std::nothrow) caction_macro(this));
    // The cast holds because the command was created just above. The lambda refers to qxf by
    // reference, so it must not outlive this call.
    return RunRecorded(std::move(command),
                       [&qxf](ceqn_action& c) { return static_cast<caction_macro&>(c).Do(qxf); });
}
