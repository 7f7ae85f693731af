// The conversion calls from a foreign notation to the editor's QXF text. Like the export calls, each empties the
// error record and the warning list, reads with its own reader, replaces its outputs only on success and leaves
// the error record describing that conversion alone (a failure always records an error).
//
// The MathML calls skip leading blanks, carriage returns, line feeds and tabs and then a UTF-8 byte-order mark,
// and read up to the first zero byte. A text longer than kMaxMathMLBytes is refused (error 5 at the call's name)
// before anything is copied or parsed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/tree/ml_options.h"

inline constexpr size_t kMaxMathMLBytes = 8u * 1024u * 1024u;

// The math element options.MathNumber selects, as a whole QXF text.
bool MlConvertMathMLToQxf(std::string_view mathml, std::string& qxf, const MlConvertOptions& options);
// The comment before that math element and the texts of its "Quintalex" and "TeX" annotations (code page 1252),
// without converting anything.
bool MlGetMathMLAnnotations(std::string_view mathml, const MlConvertOptions& options, std::string& comment,
                            std::string& qxfAnnotation, std::string& texAnnotation);
// The number of math elements of the text.
bool MlCheckMathML(std::string_view mathml, const MlConvertOptions& options, uint16_t& count);
