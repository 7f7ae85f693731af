#include "app/file_kinds.h"

#include <algorithm>
#include <cctype>

#include "platform/profile.h"

std::vector<FileKindFilter> OpenKindFilters() {
    // MathML files are offered as HTML pages first when the MathML writer makes them.
    const bool html = GetImpExpOption("MathMLImpUseMathBlockForMSWord", 0) == 0 &&
                      GetImpExpOption("MathMLExpHTMLHeader", 1) == 1;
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

const std::vector<FileKindFilter>& SaveKindFilters() {
    static const std::vector<FileKindFilter> filters = {
        {"Quintalex file (*.qxf)", "*.qxf;*.qxc", ".qxf"},
        {"Quintalex WMF (*.wmf)", "*.wmf", ".wmf"},
        {"BMP file (*.bmp)", "*.bmp", ".bmp"},
        {"JPEG file (*.jpg)", "*.jpg;*.jpeg", ".jpg"},
        {"GIF file (*.gif)", "*.gif", ".gif"},
        {"PNG file (*.png)", "*.png", ".png"},
        {"SVG file (*.svg)", "*.svg", ".svg"},
        {"AsciiMath file (*.txt, *.amath)", "*.txt;*.amath", ".txt"},
        {"Speech Text file (*.mathtxt)", "*.mathtxt", ".mathtxt"},
    };
    return filters;
}

std::string SaveKindExtension(int32_t kind) {
    const auto& filters = SaveKindFilters();
    return kind >= 1 && kind <= static_cast<int32_t>(filters.size()) ? filters[static_cast<size_t>(kind - 1)].extension
                                                                     : std::string();
}

int32_t OpenKindFromPath(std::string_view path) {
    std::string lower(path);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    struct Row {
        std::initializer_list<const char*> texts;
        int32_t kind;
    };
    const Row rows[] = {
        {{".qxf", ".qxc", ".shs", ".pict"}, kOpenQxf},
        {{".pdf"}, kOpenPdf},
        {{".bmp"}, kOpenBmp},
        {{".jpg", ".jpeg"}, kOpenJpeg},
        {{".gif"}, kOpenGif},
        {{".png"}, kOpenPng},
        {{".html", ".xml", ".mml", ".htm", ".mathml"}, kOpenMathML},
        {{".tex", ".latex", ".lat", ".txt"}, kOpenTeX},
        {{".amath"}, kOpenAsciiMath},
        {{".mathtxt"}, kOpenSpeech},
        {{".svg"}, kOpenSvg},
    };
    for (const Row& row : rows) {
        for (const char* text : row.texts) {
            if (lower.find(text) != std::string::npos) {
                return row.kind;
            }
        }
    }
    return kOpenWmf;
}

bool HasOpenExtension(std::string_view name) {
    // Characters are counted, not bytes: a UTF-8 continuation byte belongs to the character before it.
    size_t count = 0;
    for (size_t i = name.size(); i-- > 0 && count < 10;) {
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

std::string_view FileNamePart(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

const std::vector<FileKindFilter>& SaveCopyKindFilters() {
    static const std::vector<FileKindFilter> filters = {
        {"Quintalex file (*.qxf)", "*.qxf", ""},
        {"Quintalex WMF (*.wmf)", "*.wmf", ""},
        {"Quintalex PDF (*.pdf)", "*.pdf", ""},
        {"BMP file (*.bmp)", "*.bmp", ""},
        {"JPEG file (*.jpg)", "*.jpg;*.jpeg", ""},
        {"GIF file (*.gif)", "*.gif", ""},
        {"PNG file (*.png)", "*.png", ""},
        {"SVG file (*.svg)", "*.svg", ""},
        {"AsciiMath file (*.txt, *.amath)", "*.txt;*.amath", ""},
        {"Speech Text file (*.mathtxt)", "*.mathtxt", ""},
    };
    return filters;
}
