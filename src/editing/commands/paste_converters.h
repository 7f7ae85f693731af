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

// "Error while Importing <label>!!\n<error text> from <operation>." for the conversion that failed last.
void ShowImportError(std::string_view label);
