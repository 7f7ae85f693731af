// The file kinds of the Open and Save As prompts: the filters they show, numbered from 1 in the order shown, and how
// a kind is told from a file name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One filter of a file prompt: the text shown, the patterns of the files it lists (separated by ";") and the
// extension added to a name given without one (empty: none).
struct FileKindFilter {
    std::string text;
    std::string patterns;
    std::string extension;
    // For the save prompts: the save kind the filter writes.
    int32_t kind = 0;
};

// Save kinds beyond the Save As prompt's first nine.
inline constexpr int32_t kSaveKindAmsLatex = 21;
inline constexpr int32_t kSaveKindMathML = 25;
inline constexpr int32_t kSaveKindPdf = 27;
inline constexpr int32_t kSaveKindEps = 28;

// Kinds of the Open prompt.
enum OpenKind : int32_t {
    kOpenQxf = 1,
    kOpenWmf = 2,
    kOpenPdf = 3,
    kOpenBmp = 4,
    kOpenJpeg = 5,
    kOpenGif = 6,
    kOpenPng = 7,
    kOpenSvg = 8,
    kOpenMathML = 9,
    kOpenTeX = 10,
    kOpenAsciiMath = 11,
    kOpenSpeech = 12,
    kOpenAllFiles = 13,
};

// The 13 filters of the Open prompt. The MathML row depends on the import/export options
// "MathMLImpUseMathBlockForMSWord" and "MathMLExpHTMLHeader".
std::vector<FileKindFilter> OpenKindFilters();
// The 10 filters of the Save As prompt: the n-th of the first nine is save kind n, the tenth EPS.
const std::vector<FileKindFilter>& SaveKindFilters();
// The extension a save kind's files take (".qxf" ...; the MathML kind's follows the MathML options); empty for a
// number that is no save kind.
std::string SaveKindExtension(int32_t kind);
// The save kind the extension of a file name shows (the text after the last "." of the name part, in any case):
// ".qxf" 1, ".wmf" 2, ".bmp" 3, ".jpg" ".jpeg" 4, ".gif" 5, ".png" 6, ".svg" 7, ".txt" ".amath" 8, ".mathtxt" 9,
// ".tex" ".latex" ".lat" AMS-LaTeX, ".mml" ".xml" ".html" ".htm" ".mathml" MathML, ".pdf" PDF, ".eps" EPS; 0 for
// any other extension or none.
int32_t SaveKindOfName(std::string_view path);
// The one rule of Save As and Save Copy As: a name whose extension shows a kind is written in that kind, whatever
// the filter; any other name takes the filter kind's extension and is written in that kind. Returns the kind.
int32_t SettleSaveKind(std::string& path, int32_t filterKind);

// Whether a file name (no folder) carries an extension as the Open prompt sees it: a "." 4, 5, 6, 7, 8 or 10
// characters before its end (characters of UTF-8 text, not bytes).
bool HasOpenExtension(std::string_view name);

// The name part of a path: what follows its last "/".
std::string_view FileNamePart(std::string_view path);

// The 11 filters of Save Copy As, in the kinds 1, 2, PDF, 3, 4, 5, 6, 7, 8, 9 and EPS.
const std::vector<FileKindFilter>& SaveCopyKindFilters();

// ---- Telling a file's kind by its content ----

// Bytes from a file's start that its content is told from.
inline constexpr size_t kContentHeadBytes = 65536;

// What a file's first bytes show it to be: QXF text (Qxf), a clip file's 4-byte prefix and QXF text (Clip), native
// data (the 28-byte header and QXF text), a picture, PDF, EPS or metafile by its signature, an SVG drawing or a
// MathML document by its markup, other text, or bytes that are no text at all.
enum class FileContent : uint8_t {
    Empty,
    Qxf,
    Clip,
    Native,
    Png,
    Jpeg,
    Gif,
    Bmp,
    Pdf,
    Eps,
    Metafile,
    Svg,
    MathML,
    Text,
    Binary,
};

// The content of a file of `size` bytes whose first bytes (at most kContentHeadBytes) are `head`.
FileContent FileContentOf(std::string_view head, uint64_t size);

// The bytes with which this program's equation starts inside a file of the content (the PNG text chunk, the JPEG
// comment, the GIF and BMP tags, the EPS and PDF block, the SVG comment, the metafile comment); empty for the
// contents that carry none.
std::string_view CarriedEquationMark(FileContent content);

// The kind a file's name shows, by the first of these texts found anywhere in the lower-cased path: ".qxf" ".qxc"
// ".shs" ".pict", ".wmf", ".eps", ".pdf", ".bmp", ".jpg" ".jpeg", ".gif", ".png", ".svg", ".html" ".xml" ".mml"
// ".mathml" ".htm", ".tex" ".latex" ".lat" ".txt", ".amath", ".mathtxt".
enum class NamedKind : uint8_t {
    None,
    Qxf,
    Metafile,
    Eps,
    Pdf,
    Bmp,
    Jpeg,
    Gif,
    Png,
    Svg,
    MathML,
    TeX,
    AsciiMath,
    Speech,
};
NamedKind NamedKindOf(std::string_view path);
// What a file of that kind is called in messages: "a PDF file", "a MathML document", ...
const char* NamedKindPhrase(NamedKind kind);
