// The characters of a text without its layout, as pdftotext or an SVG text element gives them: for comparing the
// text of a saved, printed or drawn equation with the characters it shows.
#pragma once

#include <algorithm>
#include <string>

namespace testtools {

// The characters of UTF-8 text without blanks, line ends and page breaks, sorted: the same for two texts that hold
// the same characters however a page's lines order them.
inline std::u32string SortedCharacters(const std::string& utf8) {
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        for (size_t k = 1; k < n && i + k < utf8.size(); ++k) {
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        i += n;
        if (c != ' ' && c != '\n' && c != '\r' && c != '\f' && c != '\t') {
            out += c;
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The LaTeX and the characters of the formula both PDF routes are checked with: a sum with limits, an integral,
// relations and brackets.
inline const char* kPdfTextFormula = "$\\sum_{i=1}^n \\int x \\le y \\in [a, b]$";
inline std::u32string PdfTextFormulaCharacters() {
    return SortedCharacters("\xE2\x88\x91i=1n\xE2\x88\xAB" "x\xE2\x89\xA4y\xE2\x88\x88[a,b]");
}

}  // namespace testtools
