// Reading the equation back out of the files the program writes (PDF, EPS, BMP, JPEG, GIF, PNG and metafiles), and
// out of the MathType data that EPS files and metafiles of other programs carry. Every reader is headless: it gives
// QXF text to a caller that loads it, and goes on to its next way of reading when the caller refuses a text.
// Files are untrusted: every length and offset is checked before use, and nothing beyond the stated limits is read.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "convert/tree/ml_options.h"

// PDF files shorter or longer than these are not read.
inline constexpr size_t kPdfMinFileBytes = 100;
inline constexpr size_t kPdfMaxFileBytes = 2048000;
// Bytes of an EPS file searched: the PostScript section of a file with the DOS EPS header, else the file's start.
inline constexpr size_t kEpsSectionLimit = 204800;
inline constexpr size_t kEpsPlainLimit = 102400;

// Takes one QXF text; true when it loaded (the reader then stops), false to let the reader try its next way.
using QxfLoader = std::function<bool(const std::string& qxf)>;

// The equation a PDF file carries in its "%%QXFDataBegin" block.
bool ReadPdfEquation(const std::string& path, std::string& qxf, std::string& error);

enum class PictureKind { Bmp, Jpeg, Gif, Png };
// The equation a picture file carries.
bool ReadPictureEquation(PictureKind kind, const std::string& path, std::string& qxf, std::string& error);

// The bytes of an EPS file searched for an equation (see the limits above); false when the file cannot be read or
// its DOS EPS header points outside it.
bool ReadEpsBytes(const std::string& path, std::string& bytes, std::string& error);

// MathML that MathType wrote into the comment lines of an EPS text: "%", CR, LF and zero bytes left out, the math
// element after the "MathType@Translator@5@5@MathML2" mark, with the blanks the line breaks swallowed put back.
bool FindMathTypeMathML(std::string_view text, std::string& mathml);

// An import/export option, with its factory value for a key the profile does not hold.
int32_t ImpExpOptionValue(std::string_view key);

// The options the MathType and MathML conversions of files get: "CompactFormat", Windows, version 842, the first
// equation, and for MathML the entity file.
MlConvertOptions FileImportOptions(bool forMathML);

// Reads an EPS file in turn as: the program's own block; MathType's MathML when "MathMLPreferred" is set; MathType
// data found by the MathType reader; MathType's text-form data in comment lines; MathType's MathML when it was not
// read first. Each QXF text goes to `load`; true when one of them loaded. A file whose MathType data none of them
// reads reports that reason (the MathType data in it cannot be read) to the open that reads it.
bool ReadEpsFile(const std::string& path, bool mathMLPreferred, const QxfLoader& load, std::string& error);

// Reads a metafile (enhanced, or an old Windows metafile) in turn as: the program's own comment; MathType data in
// its comments through the MathType reader, then as raw MTEF. True when one of them loaded.
bool ReadMetafileFile(const std::string& path, const QxfLoader& load, std::string& error);

// ---- Text files: MathML, LaTeX, AsciiMath and speech text ----

// The text of a file: its bytes (at most kEquationFileLimit) up to its first zero byte.
bool ReadTextFile(const std::string& path, std::string& text, std::string& error);

// A file's text in the program's bytes: valid UTF-8 converted to code page 1252 (characters it lacks become "?"),
// anything else (a file written in the code page) as it is.
std::string ProgramBytesOfText(std::string_view text);
// A file's text as UTF-8: valid UTF-8 as it is, anything else (a file written in the code page) converted from code
// page 1252.
std::string Utf8OfText(std::string_view text);

// The name of the n-th equation read from a file: the path itself for the first; for n > 1 the path with "-n"
// before its last "." (".../eq.tex" gives ".../eq-2.tex"), or after it when the path holds no ".".
std::string NumberedFileTitle(std::string_view path, int n);

// A copy of a text with its first "$$" made "\\[", and the next "$$" found from two characters after that place made
// "\\]": the LaTeX reader reads that formula itself, in display style as TeX sets "$$" (as a paste does); nothing
// else changes.
std::string DisplayMathPairs(std::string text);

// Where the text-file readers put what they read: QXF text, or display math (UTF-8) that the LaTeX reader hands on
// for the TeX dialect. Each gives true when it loaded the equation.
struct TextFileTarget {
    QxfLoader loadQxf;
    std::function<bool(const std::string& tex)> loadTexDialect;
};

// The n-th equation of a MathML file: the QXF annotation the program writes, the TeX annotation and MathType's data
// (both for the first equation only, each when its option is on), then the MathML itself. False without a message
// when the text is not MathML with such an equation; after every way failed, "Error while Importing MathML!!..."
// is shown once.
bool ImportMathMLFile(const std::string& path, int n, const TextFileTarget& target);
// The n-th math segment of a LaTeX file: the "%Quintalex " annotation, MathType's data (first segment only), then the
// LaTeX reader, which hands display math on to the TeX dialect. False without a message when the header cannot be
// read; after every way failed, "Error while Importing LaTeX!!..." is shown once.
bool ImportLatexFile(const std::string& path, int n, const TextFileTarget& target);

enum class PlainTextNotation { AsciiMath, Speech };
// An AsciiMath or speech-text file read in the program's bytes; the import error is shown when it fails.
bool ImportPlainTextFile(PlainTextNotation notation, const std::string& path, const QxfLoader& load);

// How many equations a MathML file holds, and how many math segments a LaTeX file holds (a text without any that
// reads as inline math counts as one); false when the file cannot be read or its text is not such a file.
bool CountMathMLEquations(const std::string& path, int& count);
bool CountLatexSegments(const std::string& path, int& count);
// Whether a file's text is LaTeX.
bool IsLatexTextFile(const std::string& path);
