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
};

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
// The 9 filters of the Save As prompt; the n-th is save kind n.
const std::vector<FileKindFilter>& SaveKindFilters();
// The extension of a save kind from 1 to 9 (".qxf" ...); empty for any other number.
std::string SaveKindExtension(int32_t kind);

// The open kind of a path chosen under the all-files filter: the first of these texts found anywhere in the
// lower-cased path decides: ".qxf" ".qxc" ".shs" ".pict" QXF, ".pdf", ".bmp", ".jpg" ".jpeg", ".gif", ".png",
// ".html" ".xml" ".mml" ".htm" ".mathml" MathML, ".tex" ".latex" ".lat" ".txt" TeX, ".amath", ".mathtxt", ".svg";
// anything else is read as a metafile (kind 2).
int32_t OpenKindFromPath(std::string_view path);

// Whether a file name (no folder) carries an extension as the Open prompt sees it: a "." 4, 5, 6, 7, 8 or 10
// characters before its end (characters of UTF-8 text, not bytes).
bool HasOpenExtension(std::string_view name);

// The name part of a path: what follows its last "/".
std::string_view FileNamePart(std::string_view path);

// The 10 filters of Save Copy As, in the kinds 1 (QXF, or whatever the name shows), 2, 27, 3, 4, 5, 6, 7, 8 and 9;
// no extension is added to a name typed without one.
const std::vector<FileKindFilter>& SaveCopyKindFilters();
