// The conversion calls from an equation's QXF text to the export notations. Only texts cross this boundary: each
// call empties the error record and the warning list, reads the text with its own parser, writes the output only
// on success and leaves the error record and warnings describing that conversion alone.
#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_options.h"

// Holds one conversion open for its lifetime: the error record and the warnings are emptied on entry, and the
// published settings are withdrawn on every exit. Finish turns a failure that recorded nothing into the entry's
// fallback error (3, malformed QXF text, unless the entry names another) at the entry point's name, so a failed
// conversion never reports "no error".
class MlConversionEntry {
public:
    explicit MlConversionEntry(const char* name, int32_t fallbackCode = MlErrIllegalQxf)
        : name_(name), fallbackCode_(fallbackCode) {}
    MlConversionEntry(const MlConversionEntry&) = delete;
    MlConversionEntry& operator=(const MlConversionEntry&) = delete;

    bool Finish(bool ok) const;
    // Records a low-level failure thrown inside the conversion (1 out of memory, anything else malformed input:
    // the fallback error) and returns false.
    bool Fail(uint32_t thrownCode) const;
    const char* GetName() const { return name_; }
    int32_t GetFallbackCode() const { return fallbackCode_; }

    // Runs body() (which returns whether the conversion succeeded) inside the entry: low-level failures thrown
    // inside become recorded errors, and the result goes through Finish.
    template <class Body>
    bool Run(Body&& body) const {
        bool ok = false;
        try {
            ok = body();
        } catch (const uint32_t code) {
            return Fail(code);
        } catch (const std::bad_alloc&) {
            return Fail(1);
        }
        return Finish(ok);
    }

private:
    MlConversionScope scope_{true};
    const char* name_;
    int32_t fallbackCode_;
};

// Runs of blanks become one blank, in one pass.
std::string MlCollapseBlanks(std::string_view text);

// QXF text to MathML (bare or an XHTML page), with the comment line and the annotations when not empty.
bool MlConvertQxfToMathML(const std::string& qxf, std::string& mathml, const MlMathMLOptions& options,
                          const std::string& comment, const std::string& qxfAnnotation,
                          const std::string& texAnnotation);
// The LaTeX, AsciiMath, Wolfram Alpha and speech texts are UTF-8 (the MathML text is ASCII: every other
// character is a numeric reference).
// QXF text to LaTeX; Flavour 4 gives the bare text with one line end.
bool MlConvertQxfToLatex(const std::string& qxf, std::string& latex, const MlLatexOptions& options,
                         const std::string& translator, const std::string& qxfAnnotation,
                         const std::string& texAnnotation);
bool MlConvertQxfToAsciiMath(const std::string& qxf, std::string& asciiMath, const MlAsciiMathOptions& options);
bool MlConvertQxfToWolframAlpha(const std::string& qxf, std::string& wolframAlpha,
                                const MlAsciiMathOptions& options);
bool MlConvertQxfToMathSpeech(const std::string& qxf, std::string& speech, const MlMathSpeechOptions& options);
