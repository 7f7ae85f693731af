/*
 * Holds the tables that tie the save and open kinds to filter texts, patterns and extensions, and
 * the rules that tell a file's kind from its name or its first bytes. For a save, a path and the
 * chosen filter's kind go through SettleSaveKind, which tries the name's own extension first and
 * falls back on the filter tables. Content is told apart by a chain of tests in FileContentOf,
 * where signatures come before the text and markup checks, so the order of the tests is part of
 * the result. The save tables are built once and shared by reference, while the open table is
 * rebuilt on each call because it follows the current MathML options.
 */
#include "app/file_kinds.h"

#include <algorithm>
#include <cctype>

#include "platform/profile.h"

// A row's place in the returned list is its number in OpenKind, counted from 1: the MathML row is
// ninth and kOpenMathML is 9. The rows leave `kind` at 0, so a row added or moved here needs the
// enum changed with it.
std::vector<FileKindFilter> OpenKindFilters() {
    // MathML files are offered as HTML pages first when the MathML writer makes them.
    const bool html = GetImpExpOption("MathMLImpUseMathBlockForMSWord", 0) == 0 &&
                      GetImpExpOption("MathMLExpHTMLHeader", 1) == 1;
    // Both variants list the same five patterns; what changes is the order shown and the
    // extension, ".html" or ".xml".
    FileKindFilter mathml = html ? FileKindFilter{"MathML file (*.html, *.htm, *.xml, *.mml, *.mathml)",
                                                  "*.html;*.htm;*.xml;*.mml;*.mathml", ".html"}
                                 : FileKindFilter{"MathML file (*.xml, *.mml, *.mathml, *.html, *.htm)",
                                                  "*.xml;*.mml;*.mathml;*.html;*.htm", ".xml"};
    return {
        {"Quintalex file (*.qxf)", "*.qxf;*.qxc", ".qxf"},
        {"Quintalex WMF (*.wmf)", "*.wmf", ".wmf"},
        {"Quintalex PDF (*.pdf)", "*.pdf", ".pdf"},
        {"BMP file (*.bmp)", "*.bmp", ".bmp"},
        {"JPEG file (*.jpg)", "*.jpg;*.jpeg", ".jpg"},
        {"GIF file (*.gif)", "*.gif", ".gif"},
        {"PNG file (*.png)", "*.png", ".png"},
        {"SVG file (*.svg)", "*.svg", ".svg"},
        std::move(mathml),
        {"TeX file (*.tex, *.lat, *.latex, *.txt)", "*.tex;*.lat;*.latex;*.txt", ".tex"},
        {"AsciiMath file (*.txt, *.amath)", "*.txt;*.amath", ".txt"},
        {"Speech Text file (*.mathtxt)", "*.mathtxt", ".mathtxt"},
        // Every file: names without a "." too.
        {"All Files (*)", "*", ""},
    };
}

// The reference stays valid for the whole run. Place and kind agree for the first nine rows, but
// the tenth carries kSaveKindEps (28), so read `kind` from the row rather than deriving it from
// the filter number.
const std::vector<FileKindFilter>& SaveKindFilters() {
    static const std::vector<FileKindFilter> filters = {
        {"Quintalex file (*.qxf)", "*.qxf;*.qxc", ".qxf", 1},
        {"Quintalex WMF (*.wmf)", "*.wmf", ".wmf", 2},
        {"BMP file (*.bmp)", "*.bmp", ".bmp", 3},
        {"JPEG file (*.jpg)", "*.jpg;*.jpeg", ".jpg", 4},
        {"GIF file (*.gif)", "*.gif", ".gif", 5},
        {"PNG file (*.png)", "*.png", ".png", 6},
        {"SVG file (*.svg)", "*.svg", ".svg", 7},
        {"AsciiMath file (*.txt, *.amath)", "*.txt;*.amath", ".txt", 8},
        {"Speech Text file (*.mathtxt)", "*.mathtxt", ".mathtxt", 9},
        {"EPS file (*.eps)", "*.eps", ".eps", kSaveKindEps},
    };
    return filters;
}

// Searches the Save Copy As list, not the Save As one, because that list also has the PDF row;
// kind 27 would find nothing otherwise.
std::string SaveKindExtension(int32_t kind) {
    for (const FileKindFilter& filter : SaveCopyKindFilters()) {
        if (filter.kind == kind) {
            return filter.extension;
        }
    }
    // The four kinds 21 to 24 have no filter row and share one extension.
    if (kind >= kSaveKindAmsLatex && kind <= 24) {
        return ".tex";
    }
    if (kind == kSaveKindMathML) {
        // The same condition picks the MathML row in OpenKindFilters; keep the two in step, or the
        // open and save sides will disagree on the MathML extension.
        const bool html = GetImpExpOption("MathMLImpUseMathBlockForMSWord", 0) == 0 &&
                          GetImpExpOption("MathMLExpHTMLHeader", 1) == 1;
        return html ? ".html" : ".xml";
    }
    return {};
}

// Takes the name part first, so a dot in a folder does not count: "/work.tex/notes" gives 0, while
// "/a.b/REPORT.JPEG" is lowered to ".jpeg" and gives 4.
int32_t SaveKindOfName(std::string_view path) {
    const std::string_view name = FileNamePart(path);
    const size_t dot = name.rfind('.');
    // A name ending in its dot has no extension: in "notes." the dot is at 5 and 5 + 1 reaches the
    // size 6, so the result is 0.
    if (dot == std::string_view::npos || dot + 1 >= name.size()) {
        return 0;
    }
    std::string extension(name.substr(dot));
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char can hold in UTF-8 text.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Texts here must be lower case with their dot, since they are compared whole with the lowered
    // extension. Note that ".txt" means kind 8 here but TeX in NamedKindOf.
    static const std::pair<const char*, int32_t> kinds[] = {
        {".qxf", 1},  {".wmf", 2},          {".bmp", 3},      {".jpg", 4},
        {".jpeg", 4}, {".gif", 5},          {".png", 6},      {".svg", 7},
        {".txt", 8},  {".amath", 8},        {".mathtxt", 9},  {".tex", kSaveKindAmsLatex},
        {".latex", kSaveKindAmsLatex},      {".lat", kSaveKindAmsLatex},
        {".mml", kSaveKindMathML},          {".xml", kSaveKindMathML},
        {".html", kSaveKindMathML},         {".htm", kSaveKindMathML},
        {".mathml", kSaveKindMathML},       {".pdf", kSaveKindPdf},
        {".eps", kSaveKindEps},
    };
    for (const auto& [text, kind] : kinds) {
        if (extension == text) {
            return kind;
        }
    }
    return 0;
}

// Changes `path` only when its extension shows no kind. "a.PNG" with filter kind 1 stays as it is
// and returns 6; "report.v2" with filter kind 6 becomes "report.v2.png" and returns 6. Callers
// must write in the returned kind, which may differ from the filter's.
int32_t SettleSaveKind(std::string& path, int32_t filterKind) {
    if (const int32_t named = SaveKindOfName(path); named != 0) {
        return named;
    }
    std::string extension = SaveKindExtension(filterKind);
    // An unknown kind, such as 0, has no extension; the file then becomes QXF, and the kind is
    // changed along with the extension so that the two match.
    if (extension.empty()) {
        filterKind = 1;
        extension = ".qxf";
    }
    path += extension;
    return filterKind;
}

// Walks back from the end and stops after ten characters. The dot itself is counted: in "a.qxf" it
// is the fourth character from the end, so the name passes, while in "a.gz" it is the third and
// the name does not.
bool HasOpenExtension(std::string_view name) {
    // Characters are counted, not bytes: a UTF-8 continuation byte belongs to the character before it.
    size_t count = 0;
    for (size_t i = name.size(); i-- > 0 && count < 10;) {
        // Bytes of the form 10xxxxxx are UTF-8 continuation bytes; skipping them makes a character
        // count once, at its lead byte.
        if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) {
            continue;
        }
        ++count;
        if (name[i] == '.' && ((count >= 4 && count <= 8) || count == 10)) {
            return true;
        }
    }
    return false;
}

// Returns a view into `path`, valid as long as the caller's text is. A path ending in "/" gives an
// empty name.
std::string_view FileNamePart(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// With PDF inserted, places no longer equal kinds: BMP is the fourth row but still kind 3.
const std::vector<FileKindFilter>& SaveCopyKindFilters() {
    // The Save As filters, QXF listing no clip files, with PDF after the metafile kind.
    static const std::vector<FileKindFilter> filters = [] {
        std::vector<FileKindFilter> copy = SaveKindFilters();
        copy.front().patterns = "*.qxf";
        // Index 2 is the place right after the QXF and WMF rows, so this depends on the order in
        // SaveKindFilters.
        copy.insert(copy.begin() + 2, {"Quintalex PDF (*.pdf)", "*.pdf", ".pdf", kSaveKindPdf});
        return copy;
    }();
    return filters;
}

// ---- Telling a file's kind by its content ----

namespace {

// Reads a little-endian value: bytes 09 00 give 9. Past the end it returns 0xFFFFFFFF, which no
// two bytes can produce, so a comparison with a 16-bit value fails without a separate length
// check.
uint32_t HeadU16(std::string_view head, size_t at) {
    return at + 2 <= head.size() ? static_cast<uint32_t>(static_cast<uint8_t>(head[at])) |
                                       (static_cast<uint32_t>(static_cast<uint8_t>(head[at + 1])) << 8)
                                 : 0xFFFFFFFFu;
}

// Here 0xFFFFFFFF can also be real data, so test the result only against other values, as
// FileContentOf does with 0 and 1.
uint32_t HeadU32(std::string_view head, size_t at) {
    return at + 4 <= head.size() ? HeadU16(head, at) | (HeadU16(head, at + 2) << 16) : 0xFFFFFFFFu;
}

// QXF text from `at`: blanks and a UTF-8 byte-order mark may come before its information block.
bool QxfTextAt(std::string_view head, size_t at) {
    // substr throws when its start lies past the end, so a short head must be turned away first.
    if (at > head.size()) {
        return false;
    }
    std::string_view rest = head.substr(at);
    if (rest.substr(0, 3) == "\xEF\xBB\xBF") {
        rest.remove_prefix(3);
    }
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t' || rest.front() == '\r' ||
                             rest.front() == '\n')) {
        rest.remove_prefix(1);
    }
    return rest.substr(0, 12) == "\\INFORMATION";
}

// Text: up to its first zero byte (the text readers stop there) something, and no control byte but tab, line
// breaks, form feed and the old end-of-file mark.
bool LooksLikeText(std::string_view head) {
    // With no zero byte the result is npos, and substr then takes the whole head.
    const size_t zero = head.find('\0');
    const std::string_view text = head.substr(0, zero);
    if (text.empty()) {
        return false;
    }
    for (char ch : text) {
        // Without the cast, bytes from 0x80 up could be negative and fall below 0x20, and UTF-8
        // text would be rejected.
        const auto c = static_cast<uint8_t>(ch);
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r' && c != 0x1A) || c == 0x7F) {
            return false;
        }
    }
    return true;
}

// The name of the first element of a markup text, after its declarations, comments and processing instructions;
// empty when the text does not start as markup.
std::string_view FirstElementName(std::string_view text) {
    size_t at = 0;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        at = 3;
    }
    for (;;) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) {
            ++at;
        }
        if (at >= text.size() || text[at] != '<') {
            return {};
        }
        // Comments must be tested before the general "<!" case, which ends at the first ">" and
        // would stop inside a comment holding one.
        if (text.substr(at, 4) == "<!--") {
            const size_t end = text.find("-->", at + 4);
            if (end == std::string_view::npos) {
                return {};
            }
            at = end + 3;
            continue;
        }
        if (text.substr(at, 2) == "<?" || text.substr(at, 2) == "<!") {
            const size_t end = text.find('>', at + 2);
            if (end == std::string_view::npos) {
                return {};
            }
            at = end + 1;
            continue;
        }
        size_t end = at + 1;
        while (end < text.size() && text[end] != ' ' && text[end] != '>' && text[end] != '/' && text[end] != '\t' &&
               text[end] != '\r' && text[end] != '\n') {
            ++end;
        }
        return text.substr(at + 1, end - at - 1);
    }
}

// Accepts a namespace prefix: "svg:svg" matches "svg", but "mysvg" does not, as no colon comes
// before the ending. The size test keeps the index of that colon within the name.
bool IsElementNamed(std::string_view name, std::string_view local) {
    return name == local || (name.size() > local.size() && name.ends_with(local) &&
                             name[name.size() - local.size() - 1] == ':');
}

// A math element anywhere in the text: "<math" or "<prefix:math" followed by a blank, "/" or ">".
bool HasMathElement(std::string_view text) {
    // A closing tag does not count: in "</math>" the name scan stops at once on "/" and yields an
    // empty name. "<mathematics>" fails too, because the whole name is compared.
    for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        size_t name = at + 1;
        size_t end = name;
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) != 0 || text[end] == ':' ||
                                     text[end] == '-' || text[end] == '_' || text[end] == '.')) {
            ++end;
        }
        if (end < text.size() && (text[end] == ' ' || text[end] == '>' || text[end] == '/' || text[end] == '\t' ||
                                  text[end] == '\r' || text[end] == '\n') &&
            IsElementNamed(text.substr(name, end - name), "math")) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Check for an empty result before searching with it, since find reports an empty text as present
// at position 0.
std::string_view CarriedEquationMark(FileContent content) {
    switch (content) {
    case FileContent::Png: return "tEXtQuintalex";
    case FileContent::Jpeg: return "Quintalex";
    case FileContent::Gif:
    case FileContent::Bmp: return "QuintaleQXF";
    case FileContent::Pdf:
    case FileContent::Eps: return "%%QXFDataBegin";
    case FileContent::Svg: return "QXFDATA";
    case FileContent::Metafile: return "Quintalex";
    default: return {};
    }
}

// `size` is used only to recognise an empty file; the rest is judged from `head`, so a mark beyond
// those bytes has no effect.
FileContent FileContentOf(std::string_view head, uint64_t size) {
    if (size == 0 || head.empty()) {
        return FileContent::Empty;
    }
    // QXF text is looked for at offsets 0, 4 and 28 in turn; the native case also needs its header
    // values at 2 and 4 to fit.
    if (QxfTextAt(head, 0)) {
        return FileContent::Qxf;
    }
    if (head.size() > 4 && QxfTextAt(head, 4)) {
        return FileContent::Clip;
    }
    if (head.size() > 28 && HeadU16(head, 2) == 1 && HeadU16(head, 4) == 0 && QxfTextAt(head, 28)) {
        return FileContent::Native;
    }
    if (head.starts_with("\x89PNG\r\n\x1A\n")) {
        return FileContent::Png;
    }
    if (head.starts_with("\xFF\xD8\xFF")) {
        return FileContent::Jpeg;
    }
    if (head.starts_with("GIF87a") || head.starts_with("GIF89a")) {
        return FileContent::Gif;
    }
    // The four bytes at 6 are reserved in a BMP header and expected to be zero, which keeps
    // ordinary text starting with "BM" from being taken for a picture.
    if (head.starts_with("BM") && head.size() >= 26 && HeadU32(head, 6) == 0) {
        return FileContent::Bmp;
    }
    if (head.starts_with("%!PS") || head.starts_with("\xC5\xD0\xD3\xC6")) {
        return FileContent::Eps;
    }
    // The PDF mark may follow other bytes, so it is searched for in the first 1024. PostScript is
    // tested earlier, so a file starting with "%!PS" stays EPS even if the mark appears in it.
    if (head.substr(0, 1024).find("%PDF-") != std::string_view::npos) {
        return FileContent::Pdf;
    }
    // An enhanced metafile (its header record and signature), a placeable one, or an old metafile's header.
    if ((HeadU32(head, 0) == 1 && head.size() >= 44 && head.substr(40, 4) == " EMF") ||
        head.starts_with("\xD7\xCD\xC6\x9A") ||
        ((HeadU16(head, 0) == 1 || HeadU16(head, 0) == 2) && HeadU16(head, 2) == 9 &&
         (HeadU16(head, 4) == 0x100 || HeadU16(head, 4) == 0x300))) {
        return FileContent::Metafile;
    }
    // This has to follow the signature tests: an enhanced metafile starts with byte 01, a control
    // byte, and would end here as Binary.
    if (!LooksLikeText(head)) {
        return FileContent::Binary;
    }
    const std::string_view text = head.substr(0, head.find('\0'));
    // SVG needs the first element to be svg, while a math element may stand anywhere. An HTML page
    // with a formula is therefore MathML, and a drawing that contains math stays SVG.
    if (IsElementNamed(FirstElementName(text), "svg")) {
        return FileContent::Svg;
    }
    if (HasMathElement(text)) {
        return FileContent::MathML;
    }
    return FileContent::Text;
}

// Searches the whole path, folders included, and the earliest matching row wins, wherever the text
// stands: "scan.png.pdf" and "scan.pdf.png" both give Pdf, whose row comes before PNG. Reordering
// the rows changes such results.
NamedKind NamedKindOf(std::string_view path) {
    std::string lower(path);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    struct Row {
        std::initializer_list<const char*> texts;
        NamedKind kind;
    };
    const Row rows[] = {
        {{".qxf", ".qxc", ".shs", ".pict"}, NamedKind::Qxf},
        {{".wmf"}, NamedKind::Metafile},
        {{".eps"}, NamedKind::Eps},
        {{".pdf"}, NamedKind::Pdf},
        {{".bmp"}, NamedKind::Bmp},
        {{".jpg", ".jpeg"}, NamedKind::Jpeg},
        {{".gif"}, NamedKind::Gif},
        {{".png"}, NamedKind::Png},
        {{".svg"}, NamedKind::Svg},
        {{".html", ".xml", ".mml", ".mathml", ".htm"}, NamedKind::MathML},
        {{".tex", ".latex", ".lat", ".txt"}, NamedKind::TeX},
        {{".amath"}, NamedKind::AsciiMath},
        {{".mathtxt"}, NamedKind::Speech},
    };
    for (const Row& row : rows) {
        for (const char* text : row.texts) {
            if (lower.find(text) != std::string::npos) {
                return row.kind;
            }
        }
    }
    return NamedKind::None;
}

// The phrases carry their article, so they fit into the middle of a sentence. None leaves the
// switch and gets the general phrase, so the result is not null for any kind.
const char* NamedKindPhrase(NamedKind kind) {
    switch (kind) {
    case NamedKind::Qxf: return "a Quintalex equation file";
    case NamedKind::Metafile: return "a metafile";
    case NamedKind::Eps: return "an EPS file";
    case NamedKind::Pdf: return "a PDF file";
    case NamedKind::Bmp: return "a BMP picture";
    case NamedKind::Jpeg: return "a JPEG picture";
    case NamedKind::Gif: return "a GIF picture";
    case NamedKind::Png: return "a PNG picture";
    case NamedKind::Svg: return "an SVG drawing";
    case NamedKind::MathML: return "a MathML document";
    case NamedKind::TeX: return "a LaTeX document";
    case NamedKind::AsciiMath: return "an AsciiMath text";
    case NamedKind::Speech: return "a speech text";
    case NamedKind::None: break;
    }
    return "a kind of file Quintalex opens";
}
