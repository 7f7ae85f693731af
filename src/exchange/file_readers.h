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

// The options the MathType and MathML conversions of files get: "CompactFormat", Windows, version 842, the first
// equation, and for MathML the entity file.
MlConvertOptions FileImportOptions(bool forMathML);

// Reads an EPS file in turn as: the program's own block; MathType's MathML when "MathMLPreferred" is set; MathType
// data found by the MathType reader; MathType's text-form data in comment lines. Each QXF text goes to `load`;
// true when one of them loaded.
bool ReadEpsFile(const std::string& path, bool mathMLPreferred, const QxfLoader& load, std::string& error);

// Reads a metafile (enhanced, or an old Windows metafile) in turn as: the program's own comment; MathType data in
// its comments through the MathType reader, then as raw MTEF. True when one of them loaded.
bool ReadMetafileFile(const std::string& path, const QxfLoader& load, std::string& error);
