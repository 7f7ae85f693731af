// The conversion calls from an equation's QXF text to the export notations. Only texts cross this boundary: each
// call empties the error record and the warning list, reads the text with its own parser, writes the output only
// on success and leaves the error record and warnings describing that conversion alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "convert/tree/ml_context.h"
#include "convert/tree/ml_options.h"

// Holds one conversion open for its lifetime: the error record and the warnings are emptied on entry, and the
// published settings are withdrawn on every exit. Finish turns a failure that recorded nothing into error 3 at the
// entry point's name, so a failed conversion never reports "no error".
class MlConversionEntry {
public:
    explicit MlConversionEntry(const char* name) : name_(name) {}
    MlConversionEntry(const MlConversionEntry&) = delete;
    MlConversionEntry& operator=(const MlConversionEntry&) = delete;

    bool Finish(bool ok) const;
    // Records a low-level failure thrown inside the conversion (1 out of memory, anything else malformed text)
    // and returns false.
    bool Fail(uint32_t thrownCode) const;
    const char* GetName() const { return name_; }

private:
    MlConversionScope scope_{true};
    const char* name_;
};

// Runs of blanks become one blank, in one pass.
std::string MlCollapseBlanks(std::string_view text);

// QXF text to MathML (bare or an XHTML page), with the comment line and the annotations when not empty.
bool MlConvertQxfToMathML(const std::string& qxf, std::string& mathml, const MlMathMLOptions& options,
                          const std::string& comment, const std::string& qxfAnnotation,
                          const std::string& texAnnotation);
// QXF text to LaTeX; Flavour 4 gives the bare text with one line end.
bool MlConvertQxfToLatex(const std::string& qxf, std::string& latex, const MlLatexOptions& options,
                         const std::string& translator, const std::string& qxfAnnotation,
                         const std::string& texAnnotation);
bool MlConvertQxfToAsciiMath(const std::string& qxf, std::string& asciiMath, const MlAsciiMathOptions& options);
bool MlConvertQxfToWolframAlpha(const std::string& qxf, std::string& wolframAlpha,
                                const MlAsciiMathOptions& options);
bool MlConvertQxfToMathSpeech(const std::string& qxf, std::string& speech, const MlMathSpeechOptions& options);
