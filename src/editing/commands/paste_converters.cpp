#include "editing/commands/paste_converters.h"

#include "convert/import/ml_import_entry_points.h"
#include "convert/tree/ml_error.h"
#include "platform/messages.h"
#include "texdialect/tex_actions.h"
#include "texdialect/tex_build.h"
#include "texdialect/tex_lexer.h"

namespace {

PasteConverters& Installed() {
    static PasteConverters converters = DefaultPasteConverters();
    return converters;
}

ceq* ReadTexDialect(const std::string& text) {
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

ScopedPasteConverters::ScopedPasteConverters(PasteConverters converters) : previous_(std::move(Installed())) {
    Installed() = std::move(converters);
}

ScopedPasteConverters::~ScopedPasteConverters() { Installed() = std::move(previous_); }

void FreeTexDialectTree(ceq* root) { yy_free_siblings(root); }

void ShowImportError(std::string_view label) {
    const CMlError& error = CMlError::Instance();
    std::string text = "Error while Importing ";
    text.append(label);
    text += "!!\n";
    text += error.GetErrorText();
    text += " from ";
    text += error.GetDetail();
    text += ".";
    Messages().Show(text);
}
