// The readers the paste and the MathML insertion convert with, behind one replaceable table so that tests can
// record which reader a text reached and make any of them fail. The defaults are the conversion entry points and
// the TeX-dialect reader.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "convert/tree/ml_options.h"

class ceq;

struct PasteConverters {
    std::function<bool(std::string_view, std::string&, const MlConvertOptions&)> mathml;
    std::function<bool(std::string_view, std::string&, const MlConvertOptions&, bool&, std::string&)> latex;
    std::function<bool(std::string_view, std::string&, const MlConvertOptions&)> asciiMath;
    std::function<bool(std::string_view, std::string&, const MlConvertOptions&)> speech;
    std::function<bool(const void*, size_t, std::string&, const MlConvertOptions&)> mathType;
    std::function<bool(const std::string&)> isLatex;
    // The TeX-dialect reader: the tree of a code page 1252 text (sizes settled), owned by the caller; null when
    // the text is refused.
    std::function<ceq*(const std::string&)> texDialect;
};

// The table in use.
const PasteConverters& ThePasteConverters();
// The entry points themselves.
PasteConverters DefaultPasteConverters();

// Installs a table for the lifetime of the object.
class ScopedPasteConverters {
public:
    explicit ScopedPasteConverters(PasteConverters converters);
    ~ScopedPasteConverters();
    ScopedPasteConverters(const ScopedPasteConverters&) = delete;
    ScopedPasteConverters& operator=(const ScopedPasteConverters&) = delete;

private:
    PasteConverters previous_;
};

// Frees a tree the TeX-dialect reader made.
void FreeTexDialectTree(ceq* root);

// TeX text meant for the TeX dialect (display math the LaTeX reader handed back, Convert TeX, the last resort of a
// paste; code page 1252), read by the table's readers: the dialect's tree when it knows every control word of the
// text and reads all of it; otherwise (a word it does not know, a part its error recovery left out) the LaTeX
// reader's QXF text of the math between the dollar signs, read as display math, when that reader takes it whole;
// and only when that fails too the dialect's tree, whose unknown words stand as their letters. `warning` says what the user
// should know: the unknown word kept as letters, or the text the dialect's error recovery left out. Neither tree
// nor QXF text when both readers refuse the text.
struct TexDisplayReading {
    ceq* tree = nullptr;  // owned by the caller (FreeTexDialectTree)
    std::string qxf;
    std::string warning;
    bool leftOut = false;  // the dialect's recovery left a part of the text out of the tree, or a "?" stands for one
};
TexDisplayReading ReadTexDisplayMath(const std::string& tex, const MlConvertOptions& options);
// The same for display math as UTF-8 text (a file's, a pasted text's): a text with a character code page 1252 lacks
// is one the dialect cannot read whole, which the LaTeX reader reads as above; only when that fails the dialect's
// tree stands, with "?" for each such character and a warning that says so.
TexDisplayReading ReadTexDisplayMathText(const std::string& utf8, const MlConvertOptions& options);

// "Error while Importing <label>!!\n<error text> from <operation>." for the conversion that failed last.
void ShowImportError(std::string_view label);
