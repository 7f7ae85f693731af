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
#include "foundation/plain_tex_forms.h"
#include "platform/codepage.h"

namespace {

// LaTeX's "\\DeclareUnicodeCharacter{hex}{form}" where the engine reads UTF-8 itself (lualatex, xelatex), which has
// none: the character becomes active and expands to the form, in text and in maths.
constexpr const char* kUnicodeEngineDeclaration =
    "\\providecommand{\\DeclareUnicodeCharacter}[2]{\\begingroup\\lccode`\\~=\"#1\\relax"
    "\\lowercase{\\endgroup\\def~}{#2}\\catcode\"#1=13\\relax}";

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
    // Letters with marks LaTeX does not set, and the forms of the characters pdflatex sets but lualatex's default
    // text font lacks (as LaTeX's UTF-8 input sets them).
    if (const std::string text = TexLetterText(code, tex_text_kind::latex); !text.empty()) {
        return "\\mbox{" + text + "}";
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
