// LaTeX as a user pastes it, read into QXF text by the conversion layer: compact QXF of the current version, numbers
// read as mathematics.
#pragma once

#include <string>

#include "convert/import/ml_import_entry_points.h"
#include "convert/tree/ml_options.h"

namespace testtools {

// The QXF text of the LaTeX; "" when the reader refuses it.
inline std::string QxfOfPastedLatex(const std::string& latex) {
    MlConvertOptions options;
    options.CompactFormat = 1;
    options.TargetVersion = 842;
    options.MathNumber = 1;
    std::string qxf;
    bool handedBack = false;
    std::string rest;
    return MlConvertLatexToQxf(latex, qxf, options, handedBack, rest) ? qxf : std::string();
}

}  // namespace testtools
