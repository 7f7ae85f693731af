#include "convert/tree/ml_latex_plain.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "convert/tree/ml_base.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_line_string.h"
#include "convert/tree/ml_row_text.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_tables.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "foundation/helpers.h"
#include "foundation/plain_tex_forms.h"

namespace {

// The characters beyond ASCII that LaTeX's UTF-8 input sets with the default fonts of pdflatex (OT1 text, the text
// companion signs) and that lualatex's default text font has too, in code order (tried with both in every block of
// Latin, Greek, Cyrillic, punctuation, signs and ligatures). LaTeX sets each of them in text only.
constexpr uint32_t kSetByLatex[] = {
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AC, 0x00AD, 0x00AE,
    0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BC, 0x00BD,
    0x00BE, 0x00BF, 0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB,
    0x00CC, 0x00CD, 0x00CE, 0x00CF, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA,
    0x00DB, 0x00DC, 0x00DD, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9,
    0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7, 0x00F8,
    0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FF, 0x0100, 0x0101, 0x0102, 0x0103, 0x0106, 0x0107, 0x0108, 0x0109,
    0x010A, 0x010B, 0x010C, 0x010D, 0x010E, 0x010F, 0x0112, 0x0113, 0x0114, 0x0115, 0x0116, 0x0117, 0x011A, 0x011B,
    0x011C, 0x011D, 0x011E, 0x011F, 0x0120, 0x0121, 0x0122, 0x0123, 0x0124, 0x0125, 0x0128, 0x0129, 0x012A, 0x012B,
    0x012C, 0x012D, 0x0130, 0x0131, 0x0132, 0x0133, 0x0134, 0x0135, 0x0136, 0x0137, 0x0139, 0x013A, 0x013B, 0x013C,
    0x013D, 0x013E, 0x0141, 0x0142, 0x0143, 0x0144, 0x0145, 0x0146, 0x0147, 0x0148, 0x014C, 0x014D, 0x014E, 0x014F,
    0x0150, 0x0151, 0x0152, 0x0153, 0x0154, 0x0155, 0x0156, 0x0157, 0x0158, 0x0159, 0x015A, 0x015B, 0x015C, 0x015D,
    0x015E, 0x015F, 0x0160, 0x0161, 0x0162, 0x0163, 0x0164, 0x0165, 0x0168, 0x0169, 0x016A, 0x016B, 0x016C, 0x016D,
    0x016E, 0x016F, 0x0170, 0x0171, 0x0174, 0x0175, 0x0176, 0x0177, 0x0178, 0x0179, 0x017A, 0x017B, 0x017C, 0x017D,
    0x017E, 0x0192, 0x01CD, 0x01CE, 0x01CF, 0x01D0, 0x01D1, 0x01D2, 0x01D3, 0x01D4, 0x01E6, 0x01E7, 0x01F0, 0x01F4,
    0x01F5, 0x0218, 0x0219, 0x021A, 0x021B, 0x0237, 0x02C6, 0x02C7, 0x02D8, 0x02D9, 0x02DC, 0x02DD, 0x0E3F, 0x1E0D,
    0x1E25, 0x1E37, 0x1E43, 0x1E45, 0x1E47, 0x1E5B, 0x1E63, 0x1E6D, 0x1E9E, 0x1EF2, 0x1EF3, 0x2010, 0x2011, 0x2013,
    0x2014, 0x2016, 0x2018, 0x2019, 0x201C, 0x201D, 0x2020, 0x2021, 0x2022, 0x2026, 0x2030, 0x2031, 0x203B, 0x203D,
    0x2044, 0x2052, 0x20A1, 0x20A4, 0x20A6, 0x20A9, 0x20AB, 0x20AC, 0x20B1, 0x2103, 0x2116, 0x2117, 0x211E, 0x2120,
    0x2122, 0x2126, 0x2127, 0x212E, 0x2190, 0x2191, 0x2192, 0x2193, 0x2329, 0x232A, 0x2422, 0x2423, 0x25E6, 0x266A,
    0xFB00, 0xFB01, 0xFB02, 0xFB03, 0xFB04,
};

// Characters no symbol row names, by the command LaTeX or a common package gives them (the names the LaTeX reader
// reads them by): the corners, the moustaches, the bars and groups of delimiters are LaTeX's and amssymb's, the
// fourfold integral amsmath's.
struct NamedCharacter {
    uint32_t code;
    const char* latex;
    uint32_t packages;  // any one of which has the command; 0 for LaTeX's own
};
constexpr NamedCharacter kNamedCharacters[] = {  // from U+2242 to U+2A0C (MlLatexNameOfCharacter)
    {0x231C, R"(\ulcorner)", MlLatexPackageAms},  {0x231D, R"(\urcorner)", MlLatexPackageAms},
    {0x231E, R"(\llcorner)", MlLatexPackageAms},  {0x231F, R"(\lrcorner)", MlLatexPackageAms},
    {0x23B0, R"(\lmoustache)", 0},                {0x23B1, R"(\rmoustache)", 0},
    {0x23D0, R"(\arrowvert)", 0},                 {0x23AA, R"(\bracevert)", 0},
    {0x27EE, R"(\lgroup)", 0},                    {0x27EF, R"(\rgroup)", 0},
    {0x2720, R"(\maltese)", MlLatexPackageAms},   {0x2A0C, R"(\iiiint)", MlLatexPackageAms},
    {0x2242, R"(\eqsim)", MlLatexPackageAms},
};

// The symbols of each character, in table order, made once: every sign a plain kind has no name for at hand asks
// for them, and a walk of the table for each would cost more than writing the rest.
std::span<const int32_t> SymbolsOfCharacter(uint32_t code) {
    struct Index {
        std::vector<std::pair<uint32_t, int32_t>> rows;  // character and symbol, sorted by character
    };
    static const Index index = [] {
        Index made;
        for (const MlSymbolRecord& row : MlSymbolTable) {
            if (row.unicode == 0) {
                continue;
            }
            const std::pair<uint32_t, int32_t> entry{row.unicode, row.id};
            if (std::find(made.rows.begin(), made.rows.end(), entry) == made.rows.end()) {
                made.rows.push_back(entry);
            }
        }
        std::stable_sort(made.rows.begin(), made.rows.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        return made;
    }();
    static const std::vector<int32_t> ids = [] {
        std::vector<int32_t> all;
        all.reserve(index.rows.size());
        for (const auto& entry : index.rows) {
            all.push_back(entry.second);
        }
        return all;
    }();
    const auto first = std::lower_bound(index.rows.begin(), index.rows.end(), code,
                                        [](const auto& entry, uint32_t c) { return entry.first < c; });
    auto last = first;
    while (last != index.rows.end() && last->first == code) {
        ++last;
    }
    return std::span<const int32_t>(ids.data() + (first - index.rows.begin()), static_cast<size_t>(last - first));
}

// The name of the symbol in the kind's LaTeX when it needs no package or one of `allowed`; its packages go to
// `packages`.
std::string NameOfSymbol(int32_t id, uint32_t allowed, const MlLatexOptions& options, uint32_t& packages) {
    const std::string name = CMlSymbol::GetLatexName(id, allowed, packages);
    if (name == "?" || name.empty() || (options.Flavour == 2 && MlIsLatexTextCommand(name))) {
        return std::string();
    }
    return name;
}

// The name a symbol of the character has with the packages `allowed` (the first symbol in table order that has
// one), else the command that names the character itself; its packages go to `packages`.
std::string NameOfCharacter(uint32_t code, uint32_t allowed, const MlLatexOptions& options, uint32_t& packages) {
    for (const int32_t id : SymbolsOfCharacter(code)) {
        if (std::string name = NameOfSymbol(id, allowed, options, packages); !name.empty()) {
            return name;
        }
    }
    for (const NamedCharacter& row : kNamedCharacters) {
        if (row.code == code && (row.packages == 0 || (row.packages & allowed) != 0)) {
            packages = row.packages;
            return row.latex;
        }
    }
    return std::string();
}

// The packages whose commands the kind may write though they are not loaded: for a whole document the common ones,
// which its preamble loads; for the bare text, which web renderers read, amssymb's and latexsym's, which they know;
// any for a formula alone, whose notice names them.
uint32_t PackagesToName(const MlLatexOptions& options) {
    if (MlLatexWritesDocument(options)) {
        return options.Packages | kMlLatexCommonPackages;
    }
    return options.Bare ? options.Packages | MlLatexPackageAms | MlLatexPackageLatexsym : 0xFFFFFFFFu;
}

// A name that needs no package beyond `allowed`, found by `find` (allowed packages, packages out): first with the
// packages every TeX installation carries (amssymb, latexsym), so that a sign is not sent to a rare package for a
// command a common one has, then with all of `allowed`.
template <typename Find>
std::string PreferringCommonPackages(uint32_t allowed, uint32_t chosen, uint32_t& packages, Find find) {
    const uint32_t common = allowed & (chosen | MlLatexPackageAms | MlLatexPackageLatexsym);
    if (std::string name = find(common, packages); !name.empty()) {
        return name;
    }
    return common == allowed ? std::string() : find(allowed, packages);
}

// The letters and digits of the mathematical alphabets as the alphabet commands over the plain letter (fraktur and
// double-struck are amssymb's); an alphabet none has (script small letters, the bold italic and bold sans ones) by
// the nearest one, which looks otherwise.
bool AlphanumericForm(uint32_t code, const MlLatexOptions& options, MlLatexSignForm& form) {
    const plain_letter l = PlainLetterOf(code);
    if (l.alphabet == nullptr) {
        return false;
    }
    const bool amsFonts = options.Flavour == 1 || options.Flavour == 2 || (options.Packages & MlLatexPackageAms) != 0;
    const bool small = l.letter >= 'a' && l.letter <= 'z';
    const bool ownSmall = small && l.alphabet->latexSmall != nullptr;
    const char* command = ownSmall ? l.alphabet->latexSmall : l.alphabet->latex;
    form.Latex = std::string(command) + "{" + l.letter + "}";
    form.LooksOtherwise = l.alphabet->latexOtherwise || ownSmall;
    // amssymb's alphabet where it is not loaded: named in the notice.
    form.Packages = l.alphabet->latexNeedsAms && !amsFonts && command != std::string_view(R"(\mathrm)")
                        ? static_cast<uint32_t>(MlLatexPackageAms)
                        : 0;
    return true;
}

// LaTeX's command of the same meaning as the character, or a form built of LaTeX's signs, which compiles with no
// package.
bool BuiltForm(uint32_t code, MlLatexSignForm& form) {
    const plain_sign_form* row = PlainSignFormOfCode(code);
    if (row == nullptr) {
        return false;
    }
    form.Latex = row->form;
    form.LooksOtherwise = row->looksOtherwise;
    form.Packages = 0;
    form.AsCharacter = false;
    return true;
}

// The numbers with a full stop and the parenthesized numbers as their digits.
bool EnclosedNumberForm(uint32_t code, MlLatexSignForm& form) {
    if (code >= 0x2474 && code <= 0x2487) {
        form.Latex = "(" + std::to_string(code - 0x2474 + 1) + ")";
    } else if (code >= 0x2488 && code <= 0x249B) {
        form.Latex = std::to_string(code - 0x2488 + 1) + ".";
    } else {
        return false;
    }
    form.LooksOtherwise = true;
    return true;
}

// A sign of text that LaTeX's UTF-8 input sets up in text only (the currency signs, the inverted question mark, the
// per mille): in maths TeX sets another glyph or none, so it is written as text by the text command of the character's
// row ("\text{\texteuro}", "\text{?`}"), which the reader reads back as the sign. The renderers of the bare text
// and MediaWiki read the character itself.
bool TextSignForm(uint32_t code, const MlLatexOptions& options, MlLatexSignForm& form) {
    if (code < 0x80 || options.Bare || (options.Flavour != 0 && options.Flavour != 1) ||
        !MlLatexReadsCharacter(code)) {
        return false;
    }
    uint32_t packages = 0;
    const std::string name = CMlUnicode::GetLatexName(code, 0xFFFFFFFFu, packages);
    if (!name.starts_with("\\text{")) {
        return false;
    }
    // In an \mbox, which both kinds have and the reader reads as the sign itself (amsmath's \text reads as text).
    form.Latex = "\\mbox" + name.substr(5);
    form.LooksOtherwise = false;
    form.Packages = packages;
    form.AsCharacter = false;
    return true;
}

}  // namespace

MlLatexSignForm MlPlainLatexFormOfSign(uint32_t code, uint32_t mark, int32_t symbolId, const MlLatexOptions& options) {
    MlLatexSignForm form;
    if (code < 0x20 || !MlIsWritableCodePoint(code)) {
        return form;
    }
    const uint32_t toName = PackagesToName(options);
    // The symbol's own command, where a package has it.
    if (symbolId != -1) {
        form.Latex = PreferringCommonPackages(toName, options.Packages, form.Packages,
                                              [&](uint32_t allowed, uint32_t& packages) {
                                                  return NameOfSymbol(symbolId, allowed, options, packages);
                                              });
        if (!form.Latex.empty()) {
            return form;
        }
        form.Packages = 0;
    }
    if (mark != 0) {
        // The sign struck through: \not before the command of the sign, else the character and its mark.
        const MlLatexSignForm sign = MlPlainLatexFormOfSign(code, 0, -1, options);
        const bool oneCommand = sign.Latex.size() >= 2 && sign.Latex[0] == '\\' &&
                                sign.Latex.find_first_of("\\{ ", 1) == std::string::npos;
        if (mark == 0x338 && oneCommand && !sign.AsCharacter) {
            form = sign;
            form.Latex = "\\not" + sign.Latex;
            form.LooksOtherwise = true;
            return form;
        }
        form.Latex = MlLatexTextOfUtf8(MlCodePointUtf8(code) + MlCodePointUtf8(mark));
        form.AsCharacter = true;
        return form;
    }
    // A name the kind has at hand, of another symbol of the character.
    uint32_t packages = 0;
    if (std::string name = NameOfCharacter(code, options.Packages, options, packages); !name.empty()) {
        form.Latex = std::move(name);
        form.Packages = 0;
        return form;
    }
    if (TextSignForm(code, options, form)) {
        return form;
    }
    // A sign LaTeX reads as it stands.
    if (!MlIsScriptLetter(code) && MlLatexReadsCharacter(code)) {
        form.Latex = MlLatexCharacterInMaths(code, 0, options);

        form.Packages = 0;
        return form;
    }
    // The command of a package that has it, of another symbol of the character.
    form.Latex = PreferringCommonPackages(toName, options.Packages, form.Packages,
                                          [&](uint32_t allowed, uint32_t& packages) {
                                              return NameOfCharacter(code, allowed, options, packages);
                                          });
    if (!form.Latex.empty()) {
        return form;
    }
    form.Packages = 0;
    // The word of a package the installation may lack, which a whole document's preamble draws.
    if (const tex_package_word* row = TexPackageWordOfCode(code); row != nullptr && MlLatexWritesDocument(options)) {
        form.Latex = row->word;
        form.Provided = true;
        return form;
    }
    if (AlphanumericForm(code, options, form) || EnclosedNumberForm(code, form)) {
        return form;
    }
    // A letter of another script, as text.
    if (MlIsScriptLetter(code)) {
        form.Latex = MlLatexTextOfUtf8(MlCodePointUtf8(code));
        return form;
    }
    // A form built of LaTeX's signs; the bare text's renderers read the character itself instead, as the sign,
    // save a sign built in TeX's class command, which they draw as TeX does (the character lacks a glyph in their
    // fonts).
    if ((!options.Bare || PlainSignClassFormOfCode(code) != nullptr) && BuiltForm(code, form)) {
        return form;
    }
    // No form at all: the character itself, which keeps the formula whole (as text where LaTeX sets it there).
    form.Latex = MlLatexCharacterInMaths(code, 0, options);
    form.AsCharacter = !MlLatexSetsSignAsText(code, 0, options);
    return form;
}

bool MlLatexSetsCharacter(uint32_t code) {
    return code < 0x80 || std::binary_search(std::begin(kSetByLatex), std::end(kSetByLatex), code);
}

bool MlLatexIsTextOnlySign(uint32_t code) {
    // The spacing circumflex and tilde of code page 1252 are text accents to LaTeX's UTF-8 input (maths stops on
    // them), and their text commands print the ASCII signs in lualatex; the text command of the spacing cedilla
    // sets the combining cedilla there, which lualatex's default font lacks: the characters themselves in text
    // print the small signs in both engines.
    if (code == 0x2C6 || code == 0x2DC || code == 0xB8) {
        return true;
    }
    // Letters of other scripts and the dashes are text of their own (MlLatexTextOfUtf8); any other sign of code
    // page 1252 keeps its forms, which read back as the sign.
    return code >= 0x80 && UnicodeToCp1252(code) >= 0x100 && !MlIsScriptLetter(code) &&
           !(code >= 0x2010 && code <= 0x2015) && MlLatexSetsCharacter(code);
}

bool MlLatexIsTextOnlyWord(std::string_view name) { return name == "\\o" || name == "\\O"; }

bool MlLatexSetsSignAsText(uint32_t code, uint32_t mark, const MlLatexOptions& options) {
    return mark == 0 && MlLatexWritesSignsAsText(options) && MlLatexIsTextOnlySign(code);
}

std::string MlLatexCharacterInMaths(uint32_t code, uint32_t mark, const MlLatexOptions& options) {
    const std::string utf8 = MlCodePointUtf8(code) + (mark != 0 ? MlCodePointUtf8(mark) : std::string());
    return MlLatexTextOfUtf8(utf8, mark == 0 && MlLatexWritesSignsAsText(options));
}

bool MlLatexReadsCharacter(uint32_t code) {
    // ASCII, and the characters beyond it that LaTeX's UTF-8 input sets up for maths as well as for text (the
    // accented letters are set as text, and letters of other scripts are no concern of this list).
    static constexpr uint32_t kRead[] = {
        0xA0,   0xA2,   0xA4,   0xA5,   0xA6,   0xA8,   0xA9,   0xAA,   0xAD,   0xAE,   0xAF,   0xB2,
        0xB3,   0xB4,   0xB5,   0xB8,   0xB9,   0xBA,   0xBC,   0xBD,   0xBE,   0xBF,   0x2C7,  0x200C,
        0x2030, 0x2031, 0x203B, 0x203D, 0x20A1, 0x20A4, 0x20A6, 0x20A9, 0x20AB, 0x20AC, 0x20B1, 0x2103,
        0x2116, 0x2117, 0x211E, 0x2120, 0x2122, 0x2126, 0x2127, 0x212E, 0x2422, 0x2423,
    };
    // The dashes are set as text (MlLatexTextOfUtf8), where LaTeX reads them all.
    return code < 0x80 || (code >= 0x2010 && code <= 0x2015) ||
           std::find(std::begin(kRead), std::end(kRead), code) != std::end(kRead);
}

std::string MlLatexNameOfCharacter(uint32_t code, const MlLatexOptions& options) {
    // Most characters lie outside the few blocks the named ones are of.
    if (code < 0x2242 || code > 0x2A0C) {
        return std::string();
    }
    for (const NamedCharacter& row : kNamedCharacters) {
        if (row.code != code) {
            continue;
        }
        std::string latex = row.latex;
        // MediaWiki has amssymb's words at hand, as the web's renderers do.
        const bool atHand = options.Flavour == 2 && (row.packages & MlLatexPackageAms) != 0;
        if (!atHand && !MlLatexLoadsPackageOf(row.packages, options)) {
            const std::string message = "For better output";
            const std::string detail =
                MlCodePointUtf8(code) + " is written " + latex + CMlBase::GetLatexPackageNotice(row.packages);
            MlReportWarning(message, detail);
            if (options.WarningComment == 1) {
                latex += CMlBase::MakeLatexComment(message, detail, options.NewLine);
            }
        }
        return latex;
    }
    return std::string();
}

bool MlLatexLoadsPackageOf(uint32_t packages, const MlLatexOptions& options) {
    if (packages == 0 || (packages & options.Packages) != 0) {
        return true;
    }
    if (!MlLatexWritesDocument(options)) {
        return false;
    }
    // The first common package of the ones that have the command, amssymb and latexsym before the others.
    for (const uint32_t package : {MlLatexPackageAms, MlLatexPackageLatexsym, MlLatexPackageTextcomp,
                                   MlLatexPackageColor, MlLatexPackageFontenc}) {
        if ((packages & package) != 0) {
            if (options.Used != nullptr) {
                options.Used->Packages |= package;
            }
            return true;
        }
    }
    return false;
}

namespace {

constexpr const char* kProvidedWordMessage = "For better output";

std::string ProvidedWordDetail(const tex_package_word& row) {
    return std::string(row.word) + " is drawn by the preamble's definition.  Please use " + std::string(row.package) +
           ".";
}

}  // namespace

bool MlLatexProvidesWord(const tex_package_word& row, const MlLatexOptions& options) {
    if (!MlLatexWritesDocument(options)) {
        return false;
    }
    // The warning once per word of the text written.
    const uint32_t bit = 1u << static_cast<uint32_t>(&row - kTexPackageWords);
    if (options.Used == nullptr || (options.Used->Words & bit) == 0) {
        if (options.Used != nullptr) {
            options.Used->Words |= bit;
        }
        MlReportWarning(kProvidedWordMessage, ProvidedWordDetail(row));
    }
    return true;
}

void MlAddLatexProvidedWordLines(uint32_t provided, const MlLatexOptions& options, CMlLineString& lines) {
    static_assert(std::size(kTexPackageWords) <= 32);
    for (size_t n = 0; n < std::size(kTexPackageWords); ++n) {
        if ((provided & (1u << n)) == 0) {
            continue;
        }
        if (options.WarningComment == 1) {
            lines.AddLine(CMlBase::MakeLatexComment(kProvidedWordMessage, ProvidedWordDetail(kTexPackageWords[n]), ""));
        }
        lines.AddLine(TexProvideCommand(kTexPackageWords[n]));
    }
}

std::string MlLatexFormNoteDetail(uint32_t code, uint32_t mark, const MlLatexSignForm& form,
                                  const MlLatexOptions& options) {
    // A command whose package the document loads is the sign as drawn: nothing to tell.
    const uint32_t named = MlLatexLoadsPackageOf(form.Packages, options) ? 0 : form.Packages;
    if (named == 0 && !form.LooksOtherwise && !form.AsCharacter) {
        return std::string();
    }
    std::string detail = MlCodePointUtf8(code) + (mark != 0 ? MlCodePointUtf8(mark) : std::string());
    if (form.AsCharacter) {
        detail += " is written as the character, which TeX sets only with a font that has it";
    } else {
        detail += " is written " + form.Latex + CMlBase::GetLatexPackageNotice(named);
    }
    return detail;
}

std::string MlNoteLatexForm(uint32_t code, uint32_t mark, const MlLatexSignForm& form, const MlLatexOptions& options) {
    if (form.Provided) {
        // The word stands as the package writes it; the preamble tells what draws it.
        if (const tex_package_word* row = TexPackageWordOfCode(code); row != nullptr) {
            MlLatexProvidesWord(*row, options);
        }
        return std::string();
    }
    const std::string detail = MlLatexFormNoteDetail(code, mark, form, options);
    if (detail.empty()) {
        return std::string();
    }
    MlReportWarning(kMlLatexFormNote, detail);
    return options.WarningComment == 1 ? CMlBase::MakeLatexComment(kMlLatexFormNote, detail, options.NewLine)
                                       : std::string();
}
