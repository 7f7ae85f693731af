/*
 * Keeps the table of readers that the paste and MathML commands convert with, and reads TeX
 * display math by trying two of them in turn. The dialect reader goes first and its tree is taken
 * at once if nothing was lost. Otherwise the LaTeX reader gets the same math, and the dialect's
 * imperfect tree is the fallback, returned with a warning. The dialect reader works through global
 * lexer state, so its diagnostics must be collected before another reading starts.
 */
#include "editing/commands/paste_converters.h"

#include "convert/import/ml_import_entry_points.h"
#include "convert/tree/ml_error.h"
#include "exchange/import_failure.h"
#include "platform/codepage.h"
#include "platform/messages.h"
#include "texdialect/tex_actions.h"
#include "texdialect/tex_build.h"
#include "texdialect/tex_lexer.h"
#include "texdialect/tex_reader.h"

namespace {

// The table is built on first use and is then shared by every caller, so a replacement made
// through ScopedPasteConverters applies to the whole process.
PasteConverters& Installed() {
    static PasteConverters converters = DefaultPasteConverters();
    return converters;
}

ceq* ReadTexDialect(const std::string& text) {
    // The parser takes its input from this global buffer, which is emptied again after the parse
    // whether or not a tree came out.
    yy_input.Assign(text.data(), static_cast<uint32_t>(text.size()));
    ceq* root = tex_import_tree();
    yy_input.Empty();
    if (root != nullptr) {
        yy_set_size(0, root);
    }
    return root;
}

}  // namespace

PasteConverters DefaultPasteConverters() {
    PasteConverters c;
    c.mathml = MlConvertMathMLToQxf;
    c.latex = MlConvertLatexToQxf;
    c.asciiMath = MlConvertAsciiMathToQxf;
    c.speech = MlConvertMathSpeechToQxf;
    c.mathType = MlConvertMathTypeToQxf;
    c.isLatex = [](const std::string& text) { return MlIsLatexText(text); };
    c.texDialect = ReadTexDialect;
    return c;
}

const PasteConverters& ThePasteConverters() { return Installed(); }

// Moving the old table out leaves the installed one unspecified until the body assigns the new
// one. Nested scopes must end in reverse order, or an outer table is put back too early.
ScopedPasteConverters::ScopedPasteConverters(PasteConverters converters) : previous_(std::move(Installed())) {
    Installed() = std::move(converters);
}

ScopedPasteConverters::~ScopedPasteConverters() { Installed() = std::move(previous_); }

void FreeTexDialectTree(ceq* root) { yy_free_siblings(root); }

void ShowImportError(std::string_view label) {
    ReportImportFailure(label, "Error while importing " + std::string(label) + ": the text");
}

namespace {

// The reading of display math whose bytes for the dialect are `tex` (code page 1252) and whose text is `utf8`;
// `whole` says that the bytes hold every character of the text.
TexDisplayReading ReadDisplayMath(const std::string& tex, const std::string& utf8, bool whole,
                                  const MlConvertOptions& options) {
    const PasteConverters& convert = ThePasteConverters();
    TexDisplayReading out;
    ceq* tree = convert.texDialect ? convert.texDialect(tex) : nullptr;
    // What the dialect's reading left in the lexer and the reader, before any other reading.
    const std::string unknown = tree != nullptr ? yy_unknown_word() : std::string();
    const std::string recovered = tree != nullptr ? yy_reader_warning() : std::string();
    // All three signs of loss must be absent: a control word kept as letters, a part skipped by
    // error recovery, and a character the code page could not hold.
    if (tree != nullptr && unknown.empty() && recovered.empty() && whole) {
        out.tree = tree;
        return out;
    }
    // The math between the first run of dollar signs and the last, as display math of the LaTeX reader.
    const size_t open = utf8.find('$');
    const size_t close = utf8.rfind('$');
    std::string inner = utf8;
    // With no dollar sign, or just one, open and close do not enclose anything and the whole text
    // is used.
    if (open != std::string::npos && close > open) {
        // For "$$x$$" open is 0 and close is 4, so from is 2, to is 3 and the result is "x". For a
        // bare "$$" from is 2 but to stays 1, which gives the empty string instead of a
        // wrapped-around length.
        const size_t from = utf8.compare(open, 2, "$$") == 0 ? open + 2 : open + 1;
        const size_t to = close > 0 && utf8[close - 1] == '$' && close - 1 >= from ? close - 1 : close;
        inner = from <= to ? utf8.substr(from, to - from) : std::string();
    }
    std::string qxf;
    std::string rest;
    bool more = false;
    // A reading that sets more did not take the whole text, so it is refused like a failure.
    if (convert.latex && convert.latex("\\[" + inner + "\\]", qxf, options, more, rest) && !more) {
        // The result carries either a tree or QXF text, so the dialect's tree is released here.
        FreeTexDialectTree(tree);
        out.qxf = std::move(qxf);
        return out;
    }
    if (tree != nullptr) {
        out.tree = tree;
        if (!unknown.empty()) {
            out.warning = "The TeX text uses " + unknown +
                          ", which neither the TeX reader nor the LaTeX reader knows: it was kept as its letters.";
        }
        if (!recovered.empty()) {
            out.warning += (out.warning.empty() ? "" : "\n") + recovered;
            // An unknown word alone does not set this, since its letters are still in the tree.
            out.leftOut = true;
        }
        if (!whole) {
            out.warning += std::string(out.warning.empty() ? "" : "\n") +
                           "The TeX text holds characters the TeX reader cannot keep: each stands as \"?\".";
            out.leftOut = true;
        }
    }
    return out;
}

}  // namespace

TexDisplayReading ReadTexDisplayMath(const std::string& tex, const MlConvertOptions& options) {
    return ReadDisplayMath(tex, Cp1252TextToUtf8(tex), true, options);
}

TexDisplayReading ReadTexDisplayMathText(const std::string& utf8, const MlConvertOptions& options) {
    bool whole = true;
    const std::string tex = Utf8ToCp1252Text(utf8, &whole);
    return ReadDisplayMath(tex, utf8, whole, options);
}
