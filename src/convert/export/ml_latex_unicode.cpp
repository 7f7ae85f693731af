#include "convert/export/ml_latex_unicode.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "convert/import/latex/ml_latex_text.h"
#include "convert/tree/ml_base.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_format.h"
#include "convert/tree/ml_latex_plain.h"
#include "convert/tree/ml_line_string.h"
#include "convert/tree/ml_row_text.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "platform/codepage.h"

namespace {

// Latin letters with marks that LaTeX does not set, by their letter and marks (the accent commands of the OT1 fonts,
// in the order of the character's canonical decomposition: the mark nearest the letter first).
struct MarkedLetter {
    uint32_t code;
    char letter;
    const char* marks;
};
constexpr MarkedLetter kMarkedLetters[] = {
    {0x01D5, 'U', "\"="}, {0x01D6, 'u', "\"="}, {0x01D7, 'U', "\"'"}, {0x01D8, 'u', "\"'"}, {0x01D9, 'U', "\"v"},
    {0x01DA, 'u', "\"v"}, {0x01DB, 'U', "\"`"}, {0x01DC, 'u', "\"`"}, {0x01DE, 'A', "\"="}, {0x01DF, 'a', "\"="},
    {0x01E0, 'A', ".="}, {0x01E1, 'a', ".="}, {0x01E8, 'K', "v"}, {0x01E9, 'k', "v"}, {0x01F8, 'N', "`"},
    {0x01F9, 'n', "`"}, {0x01FA, 'A', "r'"}, {0x01FB, 'a', "r'"}, {0x021E, 'H', "v"}, {0x021F, 'h', "v"},
    {0x0226, 'A', "."}, {0x0227, 'a', "."}, {0x0228, 'E', "c"}, {0x0229, 'e', "c"}, {0x022A, 'O', "\"="},
    {0x022B, 'o', "\"="}, {0x022C, 'O', "~="}, {0x022D, 'o', "~="}, {0x022E, 'O', "."}, {0x022F, 'o', "."},
    {0x0230, 'O', ".="}, {0x0231, 'o', ".="}, {0x0232, 'Y', "="}, {0x0233, 'y', "="}, {0x1E02, 'B', "."},
    {0x1E03, 'b', "."}, {0x1E04, 'B', "d"}, {0x1E05, 'b', "d"}, {0x1E06, 'B', "b"}, {0x1E07, 'b', "b"},
    {0x1E08, 'C', "c'"}, {0x1E09, 'c', "c'"}, {0x1E0A, 'D', "."}, {0x1E0B, 'd', "."}, {0x1E0C, 'D', "d"},
    {0x1E0E, 'D', "b"}, {0x1E0F, 'd', "b"}, {0x1E10, 'D', "c"}, {0x1E11, 'd', "c"}, {0x1E14, 'E', "=`"},
    {0x1E15, 'e', "=`"}, {0x1E16, 'E', "='"}, {0x1E17, 'e', "='"}, {0x1E1C, 'E', "cu"}, {0x1E1D, 'e', "cu"},
    {0x1E1E, 'F', "."}, {0x1E1F, 'f', "."}, {0x1E20, 'G', "="}, {0x1E21, 'g', "="}, {0x1E22, 'H', "."},
    {0x1E23, 'h', "."}, {0x1E24, 'H', "d"}, {0x1E26, 'H', "\""}, {0x1E27, 'h', "\""}, {0x1E28, 'H', "c"},
    {0x1E29, 'h', "c"}, {0x1E2E, 'I', "\"'"}, {0x1E2F, 'i', "\"'"}, {0x1E30, 'K', "'"}, {0x1E31, 'k', "'"},
    {0x1E32, 'K', "d"}, {0x1E33, 'k', "d"}, {0x1E34, 'K', "b"}, {0x1E35, 'k', "b"}, {0x1E36, 'L', "d"},
    {0x1E38, 'L', "d="}, {0x1E39, 'l', "d="}, {0x1E3A, 'L', "b"}, {0x1E3B, 'l', "b"}, {0x1E3E, 'M', "'"},
    {0x1E3F, 'm', "'"}, {0x1E40, 'M', "."}, {0x1E41, 'm', "."}, {0x1E42, 'M', "d"}, {0x1E44, 'N', "."},
    {0x1E46, 'N', "d"}, {0x1E48, 'N', "b"}, {0x1E49, 'n', "b"}, {0x1E4C, 'O', "~'"}, {0x1E4D, 'o', "~'"},
    {0x1E4E, 'O', "~\""}, {0x1E4F, 'o', "~\""}, {0x1E50, 'O', "=`"}, {0x1E51, 'o', "=`"}, {0x1E52, 'O', "='"},
    {0x1E53, 'o', "='"}, {0x1E54, 'P', "'"}, {0x1E55, 'p', "'"}, {0x1E56, 'P', "."}, {0x1E57, 'p', "."},
    {0x1E58, 'R', "."}, {0x1E59, 'r', "."}, {0x1E5A, 'R', "d"}, {0x1E5C, 'R', "d="}, {0x1E5D, 'r', "d="},
    {0x1E5E, 'R', "b"}, {0x1E5F, 'r', "b"}, {0x1E60, 'S', "."}, {0x1E61, 's', "."}, {0x1E62, 'S', "d"},
    {0x1E64, 'S', "'."}, {0x1E65, 's', "'."}, {0x1E66, 'S', "v."}, {0x1E67, 's', "v."}, {0x1E68, 'S', "d."},
    {0x1E69, 's', "d."}, {0x1E6A, 'T', "."}, {0x1E6B, 't', "."}, {0x1E6C, 'T', "d"}, {0x1E6E, 'T', "b"},
    {0x1E6F, 't', "b"}, {0x1E78, 'U', "~'"}, {0x1E79, 'u', "~'"}, {0x1E7A, 'U', "=\""}, {0x1E7B, 'u', "=\""},
    {0x1E7C, 'V', "~"}, {0x1E7D, 'v', "~"}, {0x1E7E, 'V', "d"}, {0x1E7F, 'v', "d"}, {0x1E80, 'W', "`"},
    {0x1E81, 'w', "`"}, {0x1E82, 'W', "'"}, {0x1E83, 'w', "'"}, {0x1E84, 'W', "\""}, {0x1E85, 'w', "\""},
    {0x1E86, 'W', "."}, {0x1E87, 'w', "."}, {0x1E88, 'W', "d"}, {0x1E89, 'w', "d"}, {0x1E8A, 'X', "."},
    {0x1E8B, 'x', "."}, {0x1E8C, 'X', "\""}, {0x1E8D, 'x', "\""}, {0x1E8E, 'Y', "."}, {0x1E8F, 'y', "."},
    {0x1E90, 'Z', "^"}, {0x1E91, 'z', "^"}, {0x1E92, 'Z', "d"}, {0x1E93, 'z', "d"}, {0x1E94, 'Z', "b"},
    {0x1E95, 'z', "b"}, {0x1E96, 'h', "b"}, {0x1E97, 't', "\""}, {0x1E98, 'w', "r"}, {0x1E99, 'y', "r"},
    {0x1EA0, 'A', "d"}, {0x1EA1, 'a', "d"}, {0x1EA4, 'A', "^'"}, {0x1EA5, 'a', "^'"}, {0x1EA6, 'A', "^`"},
    {0x1EA7, 'a', "^`"}, {0x1EAA, 'A', "^~"}, {0x1EAB, 'a', "^~"}, {0x1EAC, 'A', "d^"}, {0x1EAD, 'a', "d^"},
    {0x1EAE, 'A', "u'"}, {0x1EAF, 'a', "u'"}, {0x1EB0, 'A', "u`"}, {0x1EB1, 'a', "u`"}, {0x1EB4, 'A', "u~"},
    {0x1EB5, 'a', "u~"}, {0x1EB6, 'A', "du"}, {0x1EB7, 'a', "du"}, {0x1EB8, 'E', "d"}, {0x1EB9, 'e', "d"},
    {0x1EBC, 'E', "~"}, {0x1EBD, 'e', "~"}, {0x1EBE, 'E', "^'"}, {0x1EBF, 'e', "^'"}, {0x1EC0, 'E', "^`"},
    {0x1EC1, 'e', "^`"}, {0x1EC4, 'E', "^~"}, {0x1EC5, 'e', "^~"}, {0x1EC6, 'E', "d^"}, {0x1EC7, 'e', "d^"},
    {0x1ECA, 'I', "d"}, {0x1ECB, 'i', "d"}, {0x1ECC, 'O', "d"}, {0x1ECD, 'o', "d"}, {0x1ED0, 'O', "^'"},
    {0x1ED1, 'o', "^'"}, {0x1ED2, 'O', "^`"}, {0x1ED3, 'o', "^`"}, {0x1ED6, 'O', "^~"}, {0x1ED7, 'o', "^~"},
    {0x1ED8, 'O', "d^"}, {0x1ED9, 'o', "d^"}, {0x1EE4, 'U', "d"}, {0x1EE5, 'u', "d"}, {0x1EF4, 'Y', "d"},
    {0x1EF5, 'y', "d"}, {0x1EF8, 'Y', "~"}, {0x1EF9, 'y', "~"},
};

// Letters and signs built of the OT1 fonts' glyphs and rules, and the forms of the characters pdflatex sets but
// lualatex's default text font lacks (as LaTeX's UTF-8 input sets them).
struct BuiltCharacter {
    uint32_t code;
    const char* form;
};
constexpr BuiltCharacter kBuiltCharacters[] = {
    {0x00AB, "\\raise.3ex\\hbox{$\\scriptscriptstyle\\ll$}"},
    {0x00BB, "\\raise.3ex\\hbox{$\\scriptscriptstyle\\gg$}"},
    {0x00D0, "\\rlap{\\kern.06em\\raise.03ex\\hbox{-}}D"},
    {0x0110, "\\rlap{\\kern.06em\\raise.03ex\\hbox{-}}D"},
    {0x0111, "\\rlap{\\kern.34em\\vrule height.64em depth-.6em width.26em}d"},
    {0x0127, "\\rlap{\\kern.02em\\vrule height.6em depth-.56em width.26em}h"},
    {0x0126, "\\rlap{\\kern.04em\\vrule height.56em depth-.52em width.67em}H"},
    {0x01C4, "D\\v{Z}"}, {0x01C5, "D\\v{z}"}, {0x01C6, "d\\v{z}"}, {0x01C7, "LJ"}, {0x01C8, "Lj"}, {0x01C9, "lj"},
    {0x01CA, "NJ"}, {0x01CB, "Nj"}, {0x01CC, "nj"}, {0x01E2, "\\={\\AE}"}, {0x01E3, "\\={\\ae}"},
    {0x2012, "--"}, {0x2015, "---"}, {0x204E, "$\\ast$"}, {0x25EF, "$\\bigcirc$"},
    {0x27E8, "$\\langle$"}, {0x27E9, "$\\rangle$"}, {0x3008, "$\\langle$"}, {0x3009, "$\\rangle$"},
    {0xFB05, "st"}, {0xFB06, "st"},
};

// LaTeX's "\\DeclareUnicodeCharacter{hex}{form}" where the engine reads UTF-8 itself (lualatex, xelatex), which has
// none: the character becomes active and expands to the form, in text and in maths.
constexpr const char* kUnicodeEngineDeclaration =
    "\\providecommand{\\DeclareUnicodeCharacter}[2]{\\begingroup\\lccode`\\~=\"#1\\relax"
    "\\lowercase{\\endgroup\\def~}{#2}\\catcode\"#1=13\\relax}";

bool IsMarkUnder(char mark) { return mark == 'c' || mark == 'd' || mark == 'b'; }

// The letter with its marks: the first mark over the letter as its accent, each further mark over it raised above
// the first, and the marks under it around the whole.
std::string MarkedLetterForm(const MarkedLetter& row) {
    std::string upper;
    std::string lower;
    for (const char* m = row.marks; *m != 0; ++m) {
        (IsMarkUnder(*m) ? lower : upper) += *m;
    }
    std::string form(1, row.letter);
    if (!upper.empty() && (row.letter == 'i' || row.letter == 'j')) {
        form = row.letter == 'i' ? "\\i" : "\\j";  // no dot under an accent
    }
    if (!upper.empty()) {
        form = std::string("\\") + upper[0] + "{" + form + "}";
        const bool capital = row.letter >= 'A' && row.letter <= 'Z';
        for (size_t n = 1; n < upper.size(); ++n) {
            form = "\\ooalign{" + form + "\\cr\\hidewidth\\raise" + (capital ? "1ex" : ".55ex") + "\\hbox{\\" +
                   upper[n] + "{}}\\hidewidth\\cr}";
        }
    }
    for (const char mark : lower) {
        form = std::string("\\") + mark + "{" + form + "}";
    }
    return form;
}

// LaTeX's name of the sign in maths (the Greek letters), where one needs no package.
std::string LatexMathsName(uint32_t code) {
    MlLatexOptions plain;
    plain.Flavour = 0;
    const MlLatexSignForm form = MlPlainLatexFormOfSign(code, 0, -1, plain);
    const std::string& name = form.Latex;
    if (form.LooksOtherwise || form.Packages != 0 || form.AsCharacter || form.Provided || name.size() < 2 ||
        name[0] != '\\' || !std::all_of(name.begin() + 1, name.end(), [](char c) { return MlIsAsciiLetter(c); })) {
        return std::string();
    }
    return name;
}

std::string UnicodeHex(uint32_t code) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (uint32_t rest = code; rest != 0 || hex.size() < 4; rest >>= 4) {
        hex.insert(hex.begin(), kDigits[rest & 0xF]);
    }
    return hex;
}

}  // namespace

std::string MlLatexDeclaredForm(uint32_t code, bool& standIn) {
    standIn = false;
    const auto marked = std::lower_bound(std::begin(kMarkedLetters), std::end(kMarkedLetters), code,
                                         [](const MarkedLetter& row, uint32_t c) { return row.code < c; });
    if (marked != std::end(kMarkedLetters) && marked->code == code) {
        return "\\mbox{" + MarkedLetterForm(*marked) + "}";
    }
    for (const BuiltCharacter& row : kBuiltCharacters) {
        if (row.code == code) {
            return std::string("\\mbox{") + row.form + "}";
        }
    }
    if (const std::string name = LatexMathsName(code); !name.empty()) {
        return "\\ensuremath{" + name + "}";
    }
    standIn = true;
    return "\\mbox{[U+" + UnicodeHex(code) + "]}";
}

void MlAddLatexUnicodeDeclarations(std::string_view latex, const MlLatexOptions& options, CMlLineString& lines) {
    // The characters outside comments: a "%" not escaped comments out the rest of its line.
    std::set<uint32_t> codes;
    bool comment = false;
    for (size_t at = 0; at < latex.size();) {
        const char c = latex[at];
        if (c == '\r' || c == '\n') {
            comment = false;
        } else if (c == '%' && !MlLatexEscaped(latex, at)) {
            comment = true;
        }
        if (static_cast<unsigned char>(c) < 0x80 || comment) {
            ++at;
            continue;
        }
        const uint32_t code = NextUtf8(latex, at);
        if (code != 0 && !MlLatexSetsCharacter(code)) {
            codes.insert(code);
        }
    }
    if (codes.empty()) {
        return;
    }
    static constexpr const char* kMessage = "For better output";
    if (options.WarningComment == 1) {
        lines.AddLine(CMlBase::MakeLatexComment(kMessage, "characters the fonts lack are declared as the forms below", ""));
    }
    // pdflatex's LaTeX has the declaration; lualatex reads each character as itself, so there the same line makes the
    // character active and gives it the form.
    lines.AddLine(kUnicodeEngineDeclaration);
    for (const uint32_t code : codes) {
        bool standIn = false;
        const std::string form = MlLatexDeclaredForm(code, standIn);
        MlReportWarning(kMessage, MlCodePointUtf8(code) + (standIn ? " is printed as its code " : " is drawn as ") +
                                      form + ", declared in the preamble");
        lines.AddLine("\\DeclareUnicodeCharacter{" + UnicodeHex(code) + "}{" + form + "}");
    }
}
