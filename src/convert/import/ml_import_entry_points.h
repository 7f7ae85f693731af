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
#include <vector>

#include "convert/tree/ml_options.h"

inline constexpr size_t kMaxMathMLBytes = 8u * 1024u * 1024u;

// The options the editor reads every foreign notation with: QXF text for this program's own version, from the first
// math element or segment, written compactly or not as `compactFormat` says.
MlConvertOptions MlEditorImportOptions(uint16_t compactFormat = 1);

// The math element options.MathNumber selects, as a whole QXF text.
bool MlConvertMathMLToQxf(std::string_view mathml, std::string& qxf, const MlConvertOptions& options);
// The comment before that math element and the texts of its "Quintalex" and "TeX" annotations (code page 1252),
// without converting anything.
bool MlGetMathMLAnnotations(std::string_view mathml, const MlConvertOptions& options, std::string& comment,
                            std::string& qxfAnnotation, std::string& texAnnotation);
// The number of math elements of the text.
bool MlCheckMathML(std::string_view mathml, const MlConvertOptions& options, uint16_t& count);

// ---- LaTeX ----
// The LaTeX calls skip a leading UTF-8 byte-order mark. A text longer than kMaxLatexBytes is refused (error 8 at
// the call's name) before anything is read; a failure that recorded nothing is error 8 at the call's name.
inline constexpr size_t kMaxLatexBytes = 8u * 1024u * 1024u;

// The math segment options.MathNumber selects, as a whole QXF text. A segment between "$$" is not read: it comes
// back wrapped in "$$" in `handedBackText` with `handedBack` set, for the TeX-dialect reader, and `qxf` is left
// as it was.
bool MlConvertLatexToQxf(std::string_view latex, std::string& qxf, const MlConvertOptions& options, bool& handedBack,
                         std::string& handedBackText);
// The values of the "%Translator ", "%Quintalex " and "%TeX " comment lines the program's LaTeX export writes
// into the selected segment.
bool MlReadLatexHeader(std::string_view latex, const MlConvertOptions& options, std::string& translator,
                       std::string& version, std::string& tex, bool& handedBack, std::string& handedBackText);
// The number of math segments of the text; with `fallBack` a text without any counts as one when it reads as
// inline math. Always true; a failed search stays in the error record.
bool MlCountLatexMath(std::string_view latex, const MlConvertOptions& options, uint16_t& count, bool fallBack);
// Where the LaTeX reader finds the maths segments of a text (at most 65535): each by the place of its opening
// text, of its maths, of the end of its maths and of the end of its closing text; whether every one of them closes
// (a dollar that no partner closes, "$a$ costs $5", does not); whether the first is the whole text, blanks around
// it aside. A query: the error record stays as it was.
struct MlLatexMathPlace {
    size_t Open = 0;
    size_t Begin = 0;
    size_t End = 0;
    size_t Close = 0;
};
struct MlLatexMathLayout {
    std::vector<MlLatexMathPlace> Segments;
    bool Closed = true;
    bool FirstIsWhole = false;
};
MlLatexMathLayout MlFindLatexMath(std::string_view latex);
// Whether pasted or opened plain text is LaTeX: a "$" segment, a backslash before a letter or a sign, or braces
// right after "^" or "_" (a^{2}, x_{i}). A query: the error record and the warnings stay as they were.
bool MlIsLatexText(std::string text);

// ---- AsciiMath ----
// Back-quoted or "amath" ... "endamath" segments of the text, or the whole text, as a whole QXF text. An empty
// text, a text longer than kMaxAsciiMathBytes or one holding a byte other than tab, line feed, carriage return
// and 32 to 127 is refused (error 17 at the call's name) before anything is read.
inline constexpr size_t kMaxAsciiMathBytes = kMaxMathMLBytes;
bool MlConvertAsciiMathToQxf(std::string_view asciiMath, std::string& qxf, const MlConvertOptions& options);

// MathType data: bare MTEF, MTEF written as text lines or in a MathML annotation, or a PICT picture or Windows
// metafile carrying it, as a whole QXF text. Data longer than CMlMathType::kMaxInput (16 MiB) is refused with
// error 13 before anything is copied; a failure that records nothing of its own reports error 13 at the call's
// name.
bool MlConvertMathTypeToQxf(const void* data, size_t length, std::string& qxf, const MlConvertOptions& options);

// ---- Speech text ----
// The program's own spoken words for an equation as a whole QXF text. options.SkipSpeechCheck 0 (paste) accepts
// only ASCII letters, digits, blanks, line ends, tabs, ",", "." and "?" (and "-" between words); 1 (file import)
// steps over any other byte. A text longer than kMaxSpeechBytes is refused (error 18 at the call's name).
inline constexpr size_t kMaxSpeechBytes = kMaxMathMLBytes;
bool MlConvertMathSpeechToQxf(std::string_view speech, std::string& qxf, const MlConvertOptions& options);
