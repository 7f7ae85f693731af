/*
 * Turns the equation into each text notation and gathers the options each converter needs.
 * BuildTextFile is the centre: it has the equation written as QXF text, hands that to the
 * converter for the file kind, and passes the outcome through ReportExport. The TeX dialect takes
 * another path, straight from the engine, and its notes are copied into the shared warning object
 * so that they are shown the same way. Errors and warnings live in process-wide objects, so they
 * have to be reported right after the conversion they belong to.
 */
#include "app/text_exports.h"

#include "app/clipboard_flavours.h"
#include "convert/export/ml_entry_points.h"
#include "convert/tree/ml_error.h"
#include "editing/ceqn_editor.h"
#include "exchange/file_readers.h"
#include "exchange/qxf_text.h"
#include "model/qxf_writer.h"
#include "platform/import_export_options.h"
#include "platform/messages.h"
#include "platform/profile.h"
#include "platform/text_routines.h"
#include "texdialect/tex_writer.h"

#include <string_view>
#include <unordered_set>

namespace {

// Keeps the low 16 bits of the option, which is the width of most converter fields. The LaTeX
// package option is read through ExportOption instead, as it needs 32 bits.
uint16_t Option16(std::string_view key) { return static_cast<uint16_t>(ExportOption(key)); }

// The lines of the text, each once, in the order they first stand: a sign written several times in one formula
// tells its notice once.
std::string DistinctLines(const std::string& text) {
    std::string out;
    std::unordered_set<std::string_view> seen;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        // The line break counts as part of its line, so "a\nb\na\n" gives "a\nb\n". A last line
        // without a break ends at the end of the text.
        end = end == std::string::npos ? text.size() : end + 1;
        // The set holds views into text, which outlives it. Calling substr on the string itself
        // would make temporaries and leave the views dangling.
        if (seen.insert(std::string_view(text).substr(at, end - at)).second) {
            out.append(text, at, end - at);
        }
        at = end;
    }
    return out;
}

}  // namespace

// Returns ok unchanged, so a caller can wrap the conversion call and return the result directly.
bool ReportExport(bool ok) {
    if (!ok) {
        const CMlError& error = CMlError::Instance();
        Messages().ShowUnicode("Error while Exporting!!\n" + error.GetErrorText() + " from " + error.GetDetail() + ".");
        return false;
    }
    // The converters' texts are UTF-8: a notice names the sign as the copied text writes it.
    const std::string warnings = DistinctLines(CMlWarning::GetInstance().GetText());
    if (!warnings.empty()) {
        Messages().ShowUnicode(warnings);
    }
    return true;
}

void ReportTexDialectNotes() {
    CMlWarning& warnings = CMlWarning::GetInstance();
    // Without this, warnings left by an earlier conversion would be shown again with the dialect's
    // notes.
    warnings.Clear();
    for (const tex_note& note : tex_export_notes()) {
        warnings.Add(note.message, note.detail);
    }
    ReportExport(true);
}

int32_t ExportOption(std::string_view key) { return ImpExpOptionValue(key); }

MlMathMLOptions MathMLExportOptions() {
    MlMathMLOptions o;
    o.CompactFormat = Option16("CompactFormat");
    o.Format = Option16("MathMLExpFormat");
    o.AlwaysOne = 1;
    o.ContentMarkup = Option16("MathMLExpContentMarkup");
    o.Entity = Option16("MathMLExpEntity");
    o.WarningComment = Option16("MathExpWarningComment");
    o.HTMLHeader = Option16("MathMLExpHTMLHeader");
    o.IndentOutput = Option16("MathMLImpIndentOutput");
    o.MinimizeAttr = Option16("MathMLImpMinimizeAttr");
    // Has to stay after the option reads above, because it overrides two of them.
    if (ExportOption("MathMLImpUseMathBlockForMSWord") == 1) {
        o.WarningComment = 0;
        o.HTMLHeader = 0;
    }
    return o;
}

MlLatexOptions LatexExportOptions(uint16_t flavour) {
    MlLatexOptions o;
    o.CompactFormat = Option16("CompactFormat");
    o.Flavour = flavour;
    o.Packages = flavour == 2 ? 0 : static_cast<uint32_t>(ExportOption("LaTeXExpPackages"));
    o.MathStyle = Option16("LaTeXExpMathStyle");
    o.WarningComment = Option16("LaTeXExpWarningComment");
    o.DocumentClass = Option16("LaTeXExpDocumentClass");
    // The stored number is not used directly; MlLatexNewLine turns it into the value that the
    // converter takes.
    o.NewLine = MlLatexNewLine(ExportOption("LaTeXExpNewLine"));
    return o;
}

MlAsciiMathOptions AsciiMathExportOptions() {
    MlAsciiMathOptions o;
    o.CompactFormat = Option16("CompactFormat");
    o.Delimiter = Option16("AsciiMathDelimiter");
    return o;
}

MlMathSpeechOptions SpeechExportOptions() {
    MlMathSpeechOptions o;
    o.CompactFormat = Option16("CompactFormat");
    o.ReadByWord = Option16("MathSpeechReadByWord");
    o.ReadByWholeNumber = Option16("MathSpeechReadByWholeNumber");
    o.AllEndClause = Option16("MathSpeechAllEndClause");
    o.EndClause = Option16("MathSpeechEndClause");
    o.DashBetween = Option16("MathSpeechDashBetween");
    return o;
}

std::string LatexCreatorText(uint16_t flavour) {
    // A flavour other than 0 or 1 gets the MediaWiki wording.
    return ClipboardCreatorText(flavour == 1   ? ", AMS LaTeX converter, "
                                : flavour == 0 ? ", LaTeX converter, "
                                               : ", MediaWIKI(TeXvc) converter, ");
}

// Has to agree with the kinds that BuildTextFile handles: a kind accepted here but unknown there
// would only give false.
bool IsTextFileKind(int32_t kind) { return kind == 8 || kind == 9 || (kind >= 21 && kind <= 25); }

bool BuildTextFile(ceqn_editor& engine, int32_t kind, std::string& text) {
    text.clear();
    // Handled before the QXF text is made because tex_export reads the engine itself. The notes
    // are collected after the export, since that is what produces them.
    if (kind == 23) {
        std::string tex;
        tex_export(tex, &engine);
        ReportTexDialectNotes();
        text = AnsiToUtf8(tex);  // the dialect writes the program's bytes; the converters write UTF-8
        return true;
    }
    mystring written;
    ceqn_export_mgr writer;
    if (!writer.WriteDocument(&engine, written)) {
        return false;
    }
    const std::string qxf(written.c_str(), written.GetLength());
    switch (kind) {
        case 8: return ReportExport(MlConvertQxfToAsciiMath(qxf, text, AsciiMathExportOptions()));
        case 9: return ReportExport(MlConvertQxfToMathSpeech(qxf, text, SpeechExportOptions()));
        case 21:
        case 22:
        case 24: {
            // Maps the file kind to the converter's flavour: 21 gives 1 (AMS), 22 gives 0 (plain
            // LaTeX) and 24 gives 2 (MediaWiki).
            const uint16_t flavour = kind == 21 ? 1 : kind == 22 ? 0 : 2;
            const std::string creator = LatexCreatorText(flavour);
            // The annotation carries the equation's own QXF text in packed form; an empty string
            // stands for no annotation.
            const std::string annotation = ExportOption("LaTeXExpQXFAnno") != 0 ? PackQXFText(qxf) : std::string();
            return ReportExport(MlConvertQxfToLatex(qxf, text, LatexExportOptions(flavour), creator, annotation, {}));
        }
        case 25: {
            // For Word's math block, the generator comment and the TeX annotation are left out,
            // while the QXF annotation still follows its own option.
            const bool forWord = ExportOption("MathMLImpUseMathBlockForMSWord") == 1;
            const std::string creator = forWord ? std::string() : ClipboardCreatorText(", MathML 2.0 converter, ");
            const std::string annotation = ExportOption("MathMLExpQXFAnno") != 0 ? PackQXFText(qxf) : std::string();
            std::string tex;
            if (!forWord && ExportOption("MathMLExpTeXAnno") != 0) {
                tex_export(tex, &engine);
            }
            return ReportExport(MlConvertQxfToMathML(qxf, text, MathMLExportOptions(), creator, annotation, tex));
        }
        default: return false;
    }
}
