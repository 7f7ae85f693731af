#include "foundation/plain_tex_forms.h"

#include <algorithm>
#include <iterator>

namespace {

// A sign's nearest form is a form of the same sign: the sign in another look, a sign of the same meaning, or one
// built of TeX's signs. A sign that has none here (no sign of TeX's looks like it) is left out: its writer prints
// its name instead.
constexpr plain_sign_form kSignForms[] = {
    // Greek capitals that look like Latin ones, and variants of Greek letters.
    {0, "Alpha", "{\\rm A}", false}, {0, "Beta", "{\\rm B}", false}, {0, "Chi", "{\\rm X}", false},
    {0, "Epsilon", "{\\rm E}", false}, {0, "Eta", "{\\rm H}", false}, {0, "Iota", "{\\rm I}", false},
    {0, "Kappa", "{\\rm K}", false}, {0, "Mu", "{\\rm M}", false}, {0, "Nu", "{\\rm N}", false},
    {0, "Omicron", "{\\rm O}", false}, {0, "Rho", "{\\rm P}", false}, {0, "Tau", "{\\rm T}", false},
    {0, "Zeta", "{\\rm Z}", false}, {0, "omicron", "o", false}, {0, "varkappa", "\\kappa", true},
    {0, "digamma", "{\\rm F}", true},
    // Signs of TeX's own characters.
    {0, "less", "<", false}, {0, "greater", ">", false}, {0, "equal", "=", false}, {0, "minus", "-", false},
    {0, "plus", "+", false}, {0, "lparen", "(", false}, {0, "rparen", ")", false}, {0, "lbracket", "[", false},
    {0, "rbracket", "]", false}, {0, "dollar", "\\$", false},
    // Slanted and double-bar comparisons: the straight ones mean the same.
    {0x2A7D, "leqslant", "\\leq", true}, {0x2A7E, "geqslant", "\\geq", true}, {0x2266, "leqq", "\\leq", true},
    {0x2267, "geqq", "\\geq", true}, {0, "eqslantless", "\\leq", true}, {0, "eqslantgtr", "\\geq", true},
    {0, "preccurlyeq", "\\preceq", true}, {0, "succcurlyeq", "\\succeq", true},
    {0, "subseteqq", "\\subseteq", true}, {0, "supseteqq", "\\supseteq", true},
    {0, "subsetneq", "\\subset", true}, {0, "supsetneq", "\\supset", true},
    {0, "varsubsetneq", "\\subset", true}, {0, "varsupsetneq", "\\supset", true},
    // The sign over a tilde, a sign over another.
    {0x2272, "lesssim", "\\buildrel<\\over\\sim", true}, {0x2273, "gtrsim", "\\buildrel>\\over\\sim", true},
    {0, "lessapprox", "\\buildrel<\\over\\approx", true}, {0, "gtrapprox", "\\buildrel>\\over\\approx", true},
    {0, "lessgtr", "\\buildrel<\\over>", true}, {0, "gtrless", "\\buildrel>\\over<", true},
    {0, "precsim", "\\buildrel\\prec\\over\\sim", true}, {0, "succsim", "\\buildrel\\succ\\over\\sim", true},
    // Negated relations and arrows: the sign struck through.
    {0x2270, "nleq", "\\not\\leq", true}, {0x2271, "ngeq", "\\not\\geq", true},
    {0, "nleqslant", "\\not\\leq", true}, {0, "ngeqslant", "\\not\\geq", true},
    {0, "nleqq", "\\not\\leq", true}, {0, "ngeqq", "\\not\\geq", true},
    {0x226E, "nless", "\\not<", true}, {0x226F, "ngtr", "\\not>", true},
    {0x2247, "ncong", "\\not\\cong", true}, {0x2241, "nsim", "\\not\\sim", true},
    {0x2288, "nsubseteq", "\\not\\subseteq", true}, {0x2289, "nsupseteq", "\\not\\supseteq", true},
    {0, "nsubset", "\\not\\subset", true}, {0, "nsupset", "\\not\\supset", true},
    {0, "nin", "\\not\\in", true}, {0, "nni", "\\not\\ni", true}, {0, "nequiv", "\\not\\equiv", true},
    {0x2280, "nprec", "\\not\\prec", true}, {0x2281, "nsucc", "\\not\\succ", true},
    {0x22E0, "npreceq", "\\not\\preceq", true}, {0x22E1, "nsucceq", "\\not\\succeq", true},
    {0x2224, "nmid", "\\not\\mid", true}, {0x2226, "nparallel", "\\not\\parallel", true},
    {0x22AC, "nvdash", "\\not\\vdash", true}, {0x22AD, "nvDash", "\\not\\models", true},
    {0x22EA, "ntriangleleft", "\\not\\triangleleft", true}, {0x22EB, "ntriangleright", "\\not\\triangleright", true},
    {0x2204, "nexists", "\\not\\exists", true},
    {0x219A, "nleftarrow", "\\not\\leftarrow", true}, {0x219B, "nrightarrow", "\\not\\rightarrow", true},
    {0x21AE, "nleftrightarrow", "\\not\\leftrightarrow", true}, {0x21CD, "nLeftarrow", "\\not\\Leftarrow", true},
    {0x21CF, "nRightarrow", "\\not\\Rightarrow", true}, {0x21CE, "nLeftrightarrow", "\\not\\Leftrightarrow", true},
    // Dots: therefore, because, the proportion, the two-dot leader, the colons.
    {0x2234, "therefore", "\\mathrel{.\\kern-.1em\\raise.7ex\\hbox{.}\\kern-.1em.}", true},
    {0x2235, "because", "\\mathrel{\\raise.7ex\\hbox{.}\\kern-.1em.\\kern-.1em\\raise.7ex\\hbox{.}}", true},
    {0x2237, "proportion", "\\mathrel{:\\kern-.1em:}", true}, {0x2025, "", "\\mathinner{..}", true},
    {0, "coloncolon", "\\colon\\colon", true},
    {0, "hdots", "\\ldots", true}, {0, "bdots", "\\ldots", true},
    {0, "dddot", "\\hbox{...}", true}, {0, "ddddot", "\\hbox{....}", true},
    // Three and four dots over a letter, where they stand as a mark of their own.
    {0x20DB, "", "...", true}, {0x20DC, "", "....", true},
    // Equal signs with a mark over them, and the dotted equal sign.
    {0x225C, "triangleq", "\\buildrel\\scriptscriptstyle\\triangle\\over=", true},
    {0x2259, "", "\\buildrel\\wedge\\over=", true},
    {0x2257, "circeq", "\\buildrel\\circ\\over=", true},
    {0x225D, "", "\\buildrel\\scriptscriptstyle\\rm def\\over=", true},
    // Variants of TeX's relations and operators.
    {0, "thicksim", "\\sim", true}, {0, "thickapprox", "\\approx", true}, {0, "varpropto", "\\propto", true},
    {0, "shortmid", "\\mid", true}, {0, "shortparallel", "\\parallel", true},
    {0, "smallsetminus", "\\setminus", true}, {0, "hslash", "\\hbar", true}, {0, "centerdot", "\\cdot", true},
    {0, "dotplus", "\\dot+", true}, {0, "smallfrown", "\\frown", true}, {0, "smallsmile", "\\smile", true},
    {0, "vDash", "\\models", false}, {0, "Join", "\\bowtie", false}, {0, "varnothing", "\\emptyset", true},
    {0, "emptysetsmall", "\\emptyset", true}, {0, "increment", "\\Delta", true}, {0, "bigstar", "\\star", true},
    {0, "cross", "\\times", true},
    {0, "lll", "\\ll\\!<", true}, {0, "ggg", "\\gg\\!>", true},
    {0, "upuparrows", "\\uparrow\\uparrow", true}, {0, "downdownarrows", "\\downarrow\\downarrow", true},
    {0, "shortrightarrow", "\\rightarrow", true}, {0, "shortleftarrow", "\\leftarrow", true},
    {0, "shortleftrightarrow", "\\leftrightarrow", true},
    // The triangles: TeX's binary triangles, set as relations where the sign is one.
    {0x22B2, "vartriangleleft", "\\mathrel{\\triangleleft}", true},
    {0x22B3, "vartriangleright", "\\mathrel{\\triangleright}", true},
    {0, "lhd", "\\triangleleft", true}, {0, "rhd", "\\triangleright", true},
    {0x25C1, "", "\\triangleleft", true}, {0x25B7, "", "\\triangleright", true},
    {0x25B3, "", "\\triangle", true}, {0, "vartriangle", "\\triangle", true}, {0, "triangleup", "\\triangle", true},
    {0, "triangledown", "\\bigtriangledown", true},
    // Squares of rules.
    {0, "Box", "\\vcenter{\\hrule\\hbox{\\vrule height6pt\\kern6pt\\vrule}\\hrule}", true},
    {0, "square", "\\vcenter{\\hrule\\hbox{\\vrule height6pt\\kern6pt\\vrule}\\hrule}", true},
    {0, "box", "\\vcenter{\\hrule\\hbox{\\vrule height6pt\\kern6pt\\vrule}\\hrule}", true},
    {0, "boxvoid", "\\vcenter{\\hrule\\hbox{\\vrule height6pt\\kern6pt\\vrule}\\hrule}", true},
    {0, "blacksquare", "\\vcenter{\\hrule height6pt width6pt}", true},
    // Primes and integrals as TeX's signs joined.
    {0x2033, "", "''", false}, {0x2034, "", "'''", false},
    {0, "doubleprime", "\\prime\\prime", true}, {0, "tripleprime", "\\prime\\prime\\prime", true},
    {0x222C, "iint", "\\mathop{\\int\\!\\!\\!\\int}", true},
    {0x222D, "iiint", "\\mathop{\\int\\!\\!\\!\\int\\!\\!\\!\\int}", true},
    {0, "oiint", "\\oint\\!\\!\\!\\int", true}, {0, "oiiint", "\\oint\\!\\!\\!\\int\\!\\!\\!\\int", true},
    {0, "xint", "\\int", true},
    // Letters and marks in a text face.
    {0, "complement", "{\\rm C}", true}, {0, "Bbbk", "{\\bf k}", true}, {0, "pounds", "\\hbox{\\it\\$}", true},
    {0, "euro", "\\hbox{\\rm C\\kern-.6em=}", true},
    {0, "perthousand", "\\hbox{\\%\\kern-.1em\\lower.2ex\\hbox{o}}", true},
};

// The characters beyond ASCII that plain TeX sets in maths by a word of its own for the same sign, by code point.
struct code_word {
    uint32_t code;
    std::string_view word;
};
constexpr code_word kCodeWords[] = {
    // The spaces, by the space of the nearest width.
    {0x2002, "\\enspace"}, {0x2003, "\\quad"}, {0x2004, "\\;"}, {0x2005, "\\>"}, {0x2006, "\\,"},
    {0x2007, "\\enspace"}, {0x2008, "\\,"}, {0x2009, "\\,"}, {0x200A, "\\mskip1mu"}, {0x205F, "\\>"},
    {0x3000, "\\quad"}, {0x2026, "\\ldots"},
    // The signs of code page 1252 that plain TeX sets in maths only.
    {0x00AC, "\\neg"}, {0x00B0, "{}^\\circ"}, {0x00B1, "\\pm"}, {0x00B2, "{}^2"}, {0x00B3, "{}^3"},
    {0x00B5, "\\mu"}, {0x00B7, "\\cdot"}, {0x00B9, "{}^1"}, {0x00D7, "\\times"}, {0x00F7, "\\div"},
    {0x2020, "\\dagger"}, {0x2021, "\\ddagger"}, {0x2022, "\\bullet"}, {0x2122, "{}^{\\rm TM}"},
    // Letters and signs of plain TeX's maths fonts.
    {0x2032, "\\prime"}, {0x210F, "\\hbar"}, {0x2113, "\\ell"}, {0x2111, "\\Im"}, {0x211C, "\\Re"},
    {0x2118, "\\wp"}, {0x2135, "\\aleph"}, {0x2200, "\\forall"}, {0x2202, "\\partial"}, {0x2203, "\\exists"},
    {0x2205, "\\emptyset"}, {0x2207, "\\nabla"}, {0x2208, "\\in"}, {0x2209, "\\notin"}, {0x220B, "\\ni"},
    {0x2212, "-"}, {0x2213, "\\mp"}, {0x2217, "\\ast"}, {0x2218, "\\circ"}, {0x2219, "\\bullet"},
    {0x221A, "\\surd"}, {0x221D, "\\propto"}, {0x221E, "\\infty"}, {0x2220, "\\angle"}, {0x2223, "\\mid"},
    {0x2225, "\\parallel"}, {0x2227, "\\wedge"}, {0x2228, "\\vee"}, {0x2229, "\\cap"}, {0x222A, "\\cup"},
    {0x222B, "\\int"}, {0x222E, "\\oint"}, {0x223C, "\\sim"}, {0x2243, "\\simeq"}, {0x2245, "\\cong"},
    {0x2248, "\\approx"}, {0x2260, "\\ne"}, {0x2261, "\\equiv"}, {0x2264, "\\leq"}, {0x2265, "\\geq"},
    {0x226A, "\\ll"}, {0x226B, "\\gg"}, {0x2282, "\\subset"}, {0x2283, "\\supset"}, {0x2286, "\\subseteq"},
    {0x2287, "\\supseteq"}, {0x2295, "\\oplus"}, {0x2297, "\\otimes"}, {0x22A5, "\\perp"}, {0x22C5, "\\cdot"},
    {0x22EF, "\\cdots"}, {0x2190, "\\leftarrow"}, {0x2192, "\\rightarrow"}, {0x2194, "\\leftrightarrow"},
    {0x21D0, "\\Leftarrow"}, {0x21D2, "\\Rightarrow"}, {0x21D4, "\\Leftrightarrow"},
};

// A character has one row in the two tables together: the word of the same sign, or the nearest form.
constexpr bool EachCodeOnce() {
    for (size_t i = 0; i < std::size(kCodeWords); ++i) {
        for (size_t j = i + 1; j < std::size(kCodeWords); ++j) {
            if (kCodeWords[i].code == kCodeWords[j].code) {
                return false;
            }
        }
        for (const plain_sign_form& f : kSignForms) {
            if (f.code == kCodeWords[i].code) {
                return false;
            }
        }
    }
    return true;
}
static_assert(EachCodeOnce());

const plain_alphabet kBold{"\\mathbf", nullptr, false, false, "\\bf", nullptr};
const plain_alphabet kItalic{"\\mathit", nullptr, false, false, "", nullptr};
const plain_alphabet kBoldItalic{"\\mathbf", nullptr, true, false, "\\bf", nullptr};
const plain_alphabet kScript{"\\mathcal", "\\mathit", false, false, "\\cal", "\\it"};
const plain_alphabet kBoldScript{"\\mathcal", "\\mathit", true, false, "\\cal", "\\it"};
const plain_alphabet kFraktur{"\\mathfrak", nullptr, false, true, "\\rm", nullptr};
const plain_alphabet kDoubleStruck{"\\mathbb", "\\mathrm", false, true, "\\bf", nullptr};
const plain_alphabet kBoldFraktur{"\\mathfrak", nullptr, true, true, "\\bf", nullptr};
const plain_alphabet kSans{"\\mathsf", nullptr, false, false, "\\rm", nullptr};
const plain_alphabet kSansBold{"\\mathsf", nullptr, true, false, "\\bf", nullptr};
const plain_alphabet kSansItalic{"\\mathsf", nullptr, true, false, "\\it", nullptr};
const plain_alphabet kSansBoldItalic{"\\mathsf", nullptr, true, false, "\\bf", nullptr};
const plain_alphabet kMonospace{"\\mathtt", nullptr, false, false, "\\tt", nullptr};
const plain_alphabet kDoubleStruckDigit{"\\mathrm", nullptr, true, false, "\\bf", nullptr};
// The double-struck italic letters of the differential, the exponential and the imaginary unit: upright letters.
const plain_alphabet kDoubleStruckItalic{"\\mathrm", nullptr, true, false, "\\rm", nullptr};

// The letters of the mathematical alphanumerics, 52 a block, capitals first; then the digits, 10 a block.
constexpr const plain_alphabet* kLetterBlocks[] = {
    &kBold, &kItalic, &kBoldItalic, &kScript, &kBoldScript, &kFraktur, &kDoubleStruck,
    &kBoldFraktur, &kSans, &kSansBold, &kSansItalic, &kSansBoldItalic, &kMonospace,
};
constexpr const plain_alphabet* kDigitBlocks[] = {&kBold, &kDoubleStruckDigit, &kSans, &kSansBold, &kMonospace};

// The letter-like characters of the alphabets outside the blocks.
struct single_letter {
    uint32_t code;
    const plain_alphabet* alphabet;
    char letter;
};
constexpr single_letter kSingleLetters[] = {
    {0x2102, &kDoubleStruck, 'C'}, {0x210E, &kItalic, 'h'}, {0x2115, &kDoubleStruck, 'N'},
    {0x2119, &kDoubleStruck, 'P'}, {0x211A, &kDoubleStruck, 'Q'}, {0x211D, &kDoubleStruck, 'R'},
    {0x2124, &kDoubleStruck, 'Z'}, {0x2145, &kDoubleStruckItalic, 'D'}, {0x2146, &kDoubleStruckItalic, 'd'},
    {0x2147, &kDoubleStruckItalic, 'e'}, {0x2148, &kDoubleStruckItalic, 'i'}, {0x2149, &kDoubleStruckItalic, 'j'},
};

}  // namespace

const plain_sign_form* PlainSignFormOfCode(uint32_t code) {
    if (code == 0) {
        return nullptr;
    }
    const auto* row = std::find_if(std::begin(kSignForms), std::end(kSignForms),
                                   [code](const plain_sign_form& f) { return f.code == code; });
    return row != std::end(kSignForms) ? row : nullptr;
}

const plain_sign_form* PlainSignFormOfName(std::string_view name) {
    if (name.empty()) {
        return nullptr;
    }
    const auto* row = std::find_if(std::begin(kSignForms), std::end(kSignForms),
                                   [name](const plain_sign_form& f) { return f.name == name; });
    return row != std::end(kSignForms) ? row : nullptr;
}

std::string_view PlainTexWordOfCode(uint32_t code) {
    const auto* row = std::find_if(std::begin(kCodeWords), std::end(kCodeWords),
                                   [code](const code_word& w) { return w.code == code; });
    return row != std::end(kCodeWords) ? row->word : std::string_view();
}

plain_letter PlainLetterOf(uint32_t code) {
    if (code >= 0x1D400 && code < 0x1D400 + 52 * std::size(kLetterBlocks)) {
        const uint32_t index = (code - 0x1D400) % 52;
        return {kLetterBlocks[(code - 0x1D400) / 52],
                static_cast<char>(index < 26 ? 'A' + index : 'a' + (index - 26))};
    }
    if (code >= 0x1D7CE && code <= 0x1D7FF) {
        return {kDigitBlocks[(code - 0x1D7CE) / 10], static_cast<char>('0' + (code - 0x1D7CE) % 10)};
    }
    for (const single_letter& s : kSingleLetters) {
        if (s.code == code) {
            return {s.alphabet, s.letter};
        }
    }
    return {nullptr, 0};
}
