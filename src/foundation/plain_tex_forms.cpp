/*
 * Turns Unicode code points and sign names into TeX source by looking them up in constant tables.
 * For maths, a code has either a word for the same sign in kCodeWords or a nearest form in
 * kSignForms, and the class-command lookups also lead from a form back to its row. Styled letters
 * are split into an alphabet and an ASCII character by arithmetic on the code. For text,
 * TexLetterText composes accents round a base letter or takes a ready form. Nothing here changes
 * at run time; a miss is a null pointer or an empty string, and the pointers and views handed out
 * refer to static data.
 */
#include "foundation/plain_tex_forms.h"

#include <algorithm>
#include <iterator>
#include <string>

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
    {0x2284, "nsubset", "\\not\\subset", true}, {0x2285, "nsupset", "\\not\\supset", true},
    {0, "nin", "\\not\\in", true}, {0x220C, "nni", "\\not\\ni", true}, {0x2262, "nequiv", "\\not\\equiv", true},
    // The program's variants of them: the slash leaning the other way, a smaller sign, a vertical stroke.
    {0, "ninlslash", "\\not\\in", true}, {0, "ninrslash", "\\not\\in", true}, {0, "ninsmall", "\\not\\in", true},
    {0, "ninsmalllslash", "\\not\\in", true}, {0, "ninsmallrslash", "\\not\\in", true},
    {0, "nnilslash", "\\not\\ni", true}, {0, "nnirslash", "\\not\\ni", true}, {0, "nnismall", "\\not\\ni", true},
    {0, "nnismalllslash", "\\not\\ni", true}, {0, "nnismallrslash", "\\not\\ni", true},
    {0, "neleft", "\\not=", true}, {0, "vertne", "\\not=", true},
    {0, "nequivleft", "\\not\\equiv", true}, {0, "vertnequiv", "\\not\\equiv", true},
    {0, "nbareq", "\\not\\equiv", true},
    {0, "nsubsetsmall", "\\not\\subset", true}, {0, "nsubsetrslash", "\\not\\subset", true},
    {0, "nsupsetsmall", "\\not\\supset", true},
    {0, "nsubseteqq", "\\not\\subseteq", true}, {0, "nsupseteqq", "\\not\\supseteq", true},
    {0, "nnirslasheq", "\\not\\supseteq", true},
    {0, "nbar", "\\not\\mid", true}, {0, "nshortmid", "\\not\\mid", true},
    {0, "nshortparallel", "\\not\\parallel", true}, {0, "nslopeparallel", "\\not\\parallel", true},
    {0x22AE, "nVdash", "\\not\\vdash", true}, {0x22AF, "nVDash", "\\not\\models", true},
    {0x22EC, "ntrianglelefteq", "\\not\\triangleleft", true},
    {0x22ED, "ntrianglerighteq", "\\not\\triangleright", true},
    {0x2274, "nlesssim", "\\not\\buildrel<\\over\\sim", true},
    {0x2275, "ngtrsim", "\\not\\buildrel>\\over\\sim", true},
    {0x2278, "nlessgtr", "\\not\\buildrel<\\over>", true},
    {0x2279, "ngtrless", "\\not\\buildrel>\\over<", true},
    {0x2280, "nprec", "\\not\\prec", true}, {0x2281, "nsucc", "\\not\\succ", true},
    {0x22E0, "npreceq", "\\not\\preceq", true}, {0x22E1, "nsucceq", "\\not\\succeq", true},
    {0x2224, "nmid", "\\not\\mid", true}, {0x2226, "nparallel", "\\not\\parallel", true},
    {0x22AC, "nvdash", "\\not\\vdash", true}, {0x22AD, "nvDash", "\\not\\models", true},
    {0x22EA, "ntriangleleft", "\\not\\triangleleft", true}, {0x22EB, "ntriangleright", "\\not\\triangleright", true},
    {0x2204, "nexists", "\\not\\exists", true},
    // Negated relations no package has a word for: the relation struck through is the sign as TeX draws it (and
    // reads back as the sign).
    {0x2249, "napprox", "\\not\\approx", false}, {0x2244, "nsimeq", "\\not\\simeq", false},
    {0x226D, "", "\\not\\asymp", false},
    {0x22E2, "", "\\not\\sqsubseteq", false}, {0x22E3, "", "\\not\\sqsupseteq", false},
    {0x219A, "nleftarrow", "\\not\\leftarrow", true}, {0x219B, "nrightarrow", "\\not\\rightarrow", true},
    {0x21AE, "nleftrightarrow", "\\not\\leftrightarrow", true}, {0x21CD, "nLeftarrow", "\\not\\Leftarrow", true},
    {0x21CF, "nRightarrow", "\\not\\Rightarrow", true}, {0x21CE, "nLeftrightarrow", "\\not\\Leftrightarrow", true},
    // Dots: therefore, because, the proportion, the two-dot leader, the colons.
    {0x2234, "therefore", "\\mathrel{.\\kern-.1em\\raise.7ex\\hbox{.}\\kern-.1em.}", true},
    {0x2235, "because", "\\mathrel{\\raise.7ex\\hbox{.}\\kern-.1em.\\kern-.1em\\raise.7ex\\hbox{.}}", true},
    {0x2237, "proportion", "\\mathrel{:\\kern-.1em:}", true}, {0x2025, "", "\\mathinner{..}", true},
    // The colon-equals signs: the colons and the equal sign joined into one relation.
    {0x2254, "", "\\mathrel{:\\kern-.1em=}", true}, {0x2255, "", "\\mathrel{=\\kern-.1em:}", true},
    {0x2A74, "", "\\mathrel{:\\kern-.1em:\\kern-.1em=}", true},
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
    // Unique within kCodeWords and absent from kSignForms; EachCodeOnce holds both rules at
    // compile time.
    uint32_t code;
    // TeX source to write as it stands, which may be more than one control word. In "{}^\\circ"
    // the empty group gives the superscript a base of its own, so it does not attach to whatever
    // was written before it.
    std::string_view word;
};
// The rows are grouped by subject, not sorted (0x3000 stands before 0x2026), so they must be
// searched one after another and not by bisection. Several codes may share a word: 0x2022 and
// 0x2219 both give \bullet, and 0x00B5 and 0x03BC both give \mu. A word therefore does not lead
// back to a single code.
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
    {0x21D0, "\\Leftarrow"}, {0x21D2, "\\Rightarrow"}, {0x21D4, "\\Leftrightarrow"},    // The Greek letters, as plain TeX sets them in maths: the capitals that look like Latin ones and omicron by the
    // Latin letters, the letters with a tonos or a dialytika under TeX's accents of maths.
    {0x0386, "\\acute{\\rm A}"}, {0x0388, "\\acute{\\rm E}"}, {0x0389, "\\acute{\\rm H}"},
    {0x038A, "\\acute{\\rm I}"}, {0x038C, "\\acute{\\rm O}"}, {0x038E, "\\acute\\Upsilon"},
    {0x038F, "\\acute\\Omega"}, {0x0390, "\\acute{\\ddot\\iota}"}, {0x0391, "{\\rm A}"}, {0x0392, "{\\rm B}"},
    {0x0393, "\\Gamma"}, {0x0394, "\\Delta"}, {0x0395, "{\\rm E}"}, {0x0396, "{\\rm Z}"}, {0x0397, "{\\rm H}"},
    {0x0398, "\\Theta"}, {0x0399, "{\\rm I}"}, {0x039A, "{\\rm K}"}, {0x039B, "\\Lambda"}, {0x039C, "{\\rm M}"},
    {0x039D, "{\\rm N}"}, {0x039E, "\\Xi"}, {0x039F, "{\\rm O}"}, {0x03A0, "\\Pi"}, {0x03A1, "{\\rm P}"},
    {0x03A3, "\\Sigma"}, {0x03A4, "{\\rm T}"}, {0x03A5, "\\Upsilon"}, {0x03A6, "\\Phi"}, {0x03A7, "{\\rm X}"},
    {0x03A8, "\\Psi"}, {0x03A9, "\\Omega"}, {0x03AA, "\\ddot{\\rm I}"}, {0x03AB, "\\ddot\\Upsilon"},
    {0x03AC, "\\acute\\alpha"}, {0x03AD, "\\acute\\varepsilon"}, {0x03AE, "\\acute\\eta"}, {0x03AF, "\\acute\\iota"},
    {0x03B0, "\\acute{\\ddot\\upsilon}"}, {0x03B1, "\\alpha"}, {0x03B2, "\\beta"}, {0x03B3, "\\gamma"},
    {0x03B4, "\\delta"}, {0x03B5, "\\varepsilon"}, {0x03B6, "\\zeta"}, {0x03B7, "\\eta"}, {0x03B8, "\\theta"},
    {0x03B9, "\\iota"}, {0x03BA, "\\kappa"}, {0x03BB, "\\lambda"}, {0x03BC, "\\mu"}, {0x03BD, "\\nu"},
    {0x03BE, "\\xi"}, {0x03BF, "o"}, {0x03C0, "\\pi"}, {0x03C1, "\\rho"}, {0x03C2, "\\varsigma"},
    {0x03C3, "\\sigma"}, {0x03C4, "\\tau"}, {0x03C5, "\\upsilon"}, {0x03C6, "\\varphi"}, {0x03C7, "\\chi"},
    {0x03C8, "\\psi"}, {0x03C9, "\\omega"}, {0x03CA, "\\ddot\\iota"}, {0x03CB, "\\ddot\\upsilon"},
    {0x03CC, "\\acute{o}"}, {0x03CD, "\\acute\\upsilon"}, {0x03CE, "\\acute\\omega"}, {0x03D1, "\\vartheta"},
    {0x03D5, "\\phi"}, {0x03D6, "\\varpi"}, {0x03F1, "\\varrho"}, {0x03F5, "\\epsilon"},
};

// A character has one row in the two tables together: the word of the same sign, or the nearest form.
constexpr bool EachCodeOnce() {
    // Compares each row with the later ones only, which covers each pair once. The work is
    // quadratic, but it is done by the compiler and costs nothing at run time.
    for (size_t i = 0; i < std::size(kCodeWords); ++i) {
        for (size_t j = i + 1; j < std::size(kCodeWords); ++j) {
            if (kCodeWords[i].code == kCodeWords[j].code) {
                return false;
            }
        }
        // Rows of kSignForms that are known by name alone carry code 0. They cannot clash here,
        // because no row of kCodeWords has code 0.
        for (const plain_sign_form& f : kSignForms) {
            if (f.code == kCodeWords[i].code) {
                return false;
            }
        }
    }
    return true;
}
// Adding a code to one table while the other still lists it stops the build. To move a sign from a
// nearest form to a word of its own, take its code out of kSignForms in the same change.
static_assert(EachCodeOnce());

// In these records the first string is a LaTeX maths alphabet command and the fifth is the font
// switch for plain TeX. The objects have static storage, so the tables below can hold their
// addresses and PlainLetterOf can hand them out for the life of the program.
const plain_alphabet kBold{"\\mathbf", nullptr, false, false, "\\bf", nullptr};
const plain_alphabet kItalic{"\\mathit", nullptr, false, false, "", nullptr};
// Shares both words with kBold; only the first flag tells the two apart, so it must be kept when
// the rows are edited.
const plain_alphabet kBoldItalic{"\\mathbf", nullptr, true, false, "\\bf", nullptr};
// The calligraphic font behind \mathcal and \cal has capitals only. This row and kBoldScript
// therefore carry a second word in both columns, \mathit and \it.
const plain_alphabet kScript{"\\mathcal", "\\mathit", false, false, "\\cal", "\\it"};
const plain_alphabet kBoldScript{"\\mathcal", "\\mathit", true, false, "\\cal", "\\it"};
// Plain TeX loads no Fraktur font, so its column names the upright \rm here and \bf in
// kBoldFraktur. The second flag is set on just the rows whose command is \mathfrak or \mathbb,
// which come from the AMS font packages and not from LaTeX itself.
const plain_alphabet kFraktur{"\\mathfrak", nullptr, false, true, "\\rm", nullptr};
// Has \mathrm as a second LaTeX word but no second word for plain TeX, where \bf is the one
// switch.
const plain_alphabet kDoubleStruck{"\\mathbb", "\\mathrm", false, true, "\\bf", nullptr};
const plain_alphabet kBoldFraktur{"\\mathfrak", nullptr, true, true, "\\bf", nullptr};
// Plain TeX has no switch for a sans serif face, so the sans rows fall back on \rm, \bf or \it
// according to their weight and slope.
const plain_alphabet kSans{"\\mathsf", nullptr, false, false, "\\rm", nullptr};
const plain_alphabet kSansBold{"\\mathsf", nullptr, true, false, "\\bf", nullptr};
const plain_alphabet kSansItalic{"\\mathsf", nullptr, true, false, "\\it", nullptr};
// Holds the same values as kSansBold but is an object of its own, so PlainLetterOf still returns
// different pointers for the two blocks.
const plain_alphabet kSansBoldItalic{"\\mathsf", nullptr, true, false, "\\bf", nullptr};
const plain_alphabet kMonospace{"\\mathtt", nullptr, false, false, "\\tt", nullptr};
// Double-struck digits do not use the \mathbb of kDoubleStruck: that font has no ordinary digits,
// so they are written with \mathrm, or \bf in plain TeX.
const plain_alphabet kDoubleStruckDigit{"\\mathrm", nullptr, true, false, "\\bf", nullptr};
// The double-struck italic letters of the differential, the exponential and the imaginary unit: upright letters.
const plain_alphabet kDoubleStruckItalic{"\\mathrm", nullptr, true, false, "\\rm", nullptr};

// The letters of the mathematical alphanumerics, 52 a block, capitals first; then the digits, 10 a block.
constexpr const plain_alphabet* kLetterBlocks[] = {
    &kBold, &kItalic, &kBoldItalic, &kScript, &kBoldScript, &kFraktur, &kDoubleStruck,
    &kBoldFraktur, &kSans, &kSansBold, &kSansItalic, &kSansBoldItalic, &kMonospace,
};
// The position in this array is the block number that PlainLetterOf gets by dividing the offset by
// 10, so the order must follow the code points. Five entries of ten digits cover the 50 codes from
// 0x1D7CE to 0x1D7FF; the range test there is written out as numbers and does not follow the
// length of this array.
constexpr const plain_alphabet* kDigitBlocks[] = {&kBold, &kDoubleStruckDigit, &kSans, &kSansBold, &kMonospace};

// The letter-like characters of the alphabets outside the blocks.
struct single_letter {
    uint32_t code;
    // Points at one of the static records above and is set in each row, so a null alphabet in a
    // result of PlainLetterOf means that nothing was found.
    const plain_alphabet* alphabet;
    char letter;
};
// Unicode gave some styled letters a code before the alphanumeric blocks existed and left their
// places in the blocks unassigned. The italic h, for example, is 0x210E and not 0x1D455. The codes
// 0x2145 to 0x2149 are separate characters that have no place in the blocks at all.
constexpr single_letter kSingleLetters[] = {
    {0x2102, &kDoubleStruck, 'C'}, {0x210E, &kItalic, 'h'}, {0x2115, &kDoubleStruck, 'N'},
    {0x2119, &kDoubleStruck, 'P'}, {0x211A, &kDoubleStruck, 'Q'}, {0x211D, &kDoubleStruck, 'R'},
    {0x2124, &kDoubleStruck, 'Z'}, {0x2145, &kDoubleStruckItalic, 'D'}, {0x2146, &kDoubleStruckItalic, 'd'},
    {0x2147, &kDoubleStruckItalic, 'e'}, {0x2148, &kDoubleStruckItalic, 'i'}, {0x2149, &kDoubleStruckItalic, 'j'},
};


// Latin letters with marks, by their letter and marks (the text accents' characters after the backslash: ` ' ^ ~ = u
// . " r H v over the letter, d b c under it), in the order of the character's canonical decomposition: the mark
// nearest the letter first.
struct marked_letter {
    // The search key of the table; the rows must ascend by it.
    uint32_t code;
    // The bare ASCII letter. Its case decides how far MarkedLetterText raises a second accent, and
    // i and j lose their dot under an accent.
    char letter;
    // Ends with a zero character, which stops the loop in MarkedLetterText. The order matters
    // among marks on the same side of the letter: "\"=" on U sets the dieresis first and the
    // macron above it. A mark below and one above, as in "d^", are sorted apart before use.
    const char* marks;
};
// The marks are kept as data and not as finished TeX, because the spelling of the ring and the
// cedilla depends on the kind of text. A new row needs its place by code, and a mark that sits
// under the letter must be one that IsMarkUnder knows.
constexpr marked_letter kMarkedLetters[] = {
    {0x00C0, 'A', "`"}, {0x00C1, 'A', "'"}, {0x00C2, 'A', "^"}, {0x00C3, 'A', "~"}, {0x00C4, 'A', "\""},
    {0x00C5, 'A', "r"}, {0x00C7, 'C', "c"}, {0x00C8, 'E', "`"}, {0x00C9, 'E', "'"}, {0x00CA, 'E', "^"},
    {0x00CB, 'E', "\""}, {0x00CC, 'I', "`"}, {0x00CD, 'I', "'"}, {0x00CE, 'I', "^"}, {0x00CF, 'I', "\""},
    {0x00D1, 'N', "~"}, {0x00D2, 'O', "`"}, {0x00D3, 'O', "'"}, {0x00D4, 'O', "^"}, {0x00D5, 'O', "~"},
    {0x00D6, 'O', "\""}, {0x00D9, 'U', "`"}, {0x00DA, 'U', "'"}, {0x00DB, 'U', "^"}, {0x00DC, 'U', "\""},
    {0x00DD, 'Y', "'"}, {0x00E0, 'a', "`"}, {0x00E1, 'a', "'"}, {0x00E2, 'a', "^"}, {0x00E3, 'a', "~"},
    {0x00E4, 'a', "\""}, {0x00E5, 'a', "r"}, {0x00E7, 'c', "c"}, {0x00E8, 'e', "`"}, {0x00E9, 'e', "'"},
    {0x00EA, 'e', "^"}, {0x00EB, 'e', "\""}, {0x00EC, 'i', "`"}, {0x00ED, 'i', "'"}, {0x00EE, 'i', "^"},
    {0x00EF, 'i', "\""}, {0x00F1, 'n', "~"}, {0x00F2, 'o', "`"}, {0x00F3, 'o', "'"}, {0x00F4, 'o', "^"},
    {0x00F5, 'o', "~"}, {0x00F6, 'o', "\""}, {0x00F9, 'u', "`"}, {0x00FA, 'u', "'"}, {0x00FB, 'u', "^"},
    {0x00FC, 'u', "\""}, {0x00FD, 'y', "'"}, {0x00FF, 'y', "\""}, {0x0100, 'A', "="}, {0x0101, 'a', "="},
    {0x0102, 'A', "u"}, {0x0103, 'a', "u"}, {0x0106, 'C', "'"}, {0x0107, 'c', "'"}, {0x0108, 'C', "^"},
    {0x0109, 'c', "^"}, {0x010A, 'C', "."}, {0x010B, 'c', "."}, {0x010C, 'C', "v"}, {0x010D, 'c', "v"},
    {0x010E, 'D', "v"}, {0x010F, 'd', "v"}, {0x0112, 'E', "="}, {0x0113, 'e', "="}, {0x0114, 'E', "u"},
    {0x0115, 'e', "u"}, {0x0116, 'E', "."}, {0x0117, 'e', "."}, {0x011A, 'E', "v"}, {0x011B, 'e', "v"},
    {0x011C, 'G', "^"}, {0x011D, 'g', "^"}, {0x011E, 'G', "u"}, {0x011F, 'g', "u"}, {0x0120, 'G', "."},
    {0x0121, 'g', "."}, {0x0122, 'G', "c"}, {0x0123, 'g', "c"}, {0x0124, 'H', "^"}, {0x0125, 'h', "^"},
    {0x0128, 'I', "~"}, {0x0129, 'i', "~"}, {0x012A, 'I', "="}, {0x012B, 'i', "="}, {0x012C, 'I', "u"},
    {0x012D, 'i', "u"}, {0x0130, 'I', "."}, {0x0134, 'J', "^"}, {0x0135, 'j', "^"}, {0x0136, 'K', "c"},
    {0x0137, 'k', "c"}, {0x0139, 'L', "'"}, {0x013A, 'l', "'"}, {0x013B, 'L', "c"}, {0x013C, 'l', "c"},
    {0x013D, 'L', "v"}, {0x013E, 'l', "v"}, {0x0143, 'N', "'"}, {0x0144, 'n', "'"}, {0x0145, 'N', "c"},
    {0x0146, 'n', "c"}, {0x0147, 'N', "v"}, {0x0148, 'n', "v"}, {0x014C, 'O', "="}, {0x014D, 'o', "="},
    {0x014E, 'O', "u"}, {0x014F, 'o', "u"}, {0x0150, 'O', "H"}, {0x0151, 'o', "H"}, {0x0154, 'R', "'"},
    {0x0155, 'r', "'"}, {0x0156, 'R', "c"}, {0x0157, 'r', "c"}, {0x0158, 'R', "v"}, {0x0159, 'r', "v"},
    {0x015A, 'S', "'"}, {0x015B, 's', "'"}, {0x015C, 'S', "^"}, {0x015D, 's', "^"}, {0x015E, 'S', "c"},
    {0x015F, 's', "c"}, {0x0160, 'S', "v"}, {0x0161, 's', "v"}, {0x0162, 'T', "c"}, {0x0163, 't', "c"},
    {0x0164, 'T', "v"}, {0x0165, 't', "v"}, {0x0168, 'U', "~"}, {0x0169, 'u', "~"}, {0x016A, 'U', "="},
    {0x016B, 'u', "="}, {0x016C, 'U', "u"}, {0x016D, 'u', "u"}, {0x016E, 'U', "r"}, {0x016F, 'u', "r"},
    {0x0170, 'U', "H"}, {0x0171, 'u', "H"}, {0x0174, 'W', "^"}, {0x0175, 'w', "^"}, {0x0176, 'Y', "^"},
    {0x0177, 'y', "^"}, {0x0178, 'Y', "\""}, {0x0179, 'Z', "'"}, {0x017A, 'z', "'"}, {0x017B, 'Z', "."},
    {0x017C, 'z', "."}, {0x017D, 'Z', "v"}, {0x017E, 'z', "v"}, {0x01CD, 'A', "v"}, {0x01CE, 'a', "v"},
    {0x01CF, 'I', "v"}, {0x01D0, 'i', "v"}, {0x01D1, 'O', "v"}, {0x01D2, 'o', "v"}, {0x01D3, 'U', "v"},
    {0x01D4, 'u', "v"}, {0x01D5, 'U', "\"="}, {0x01D6, 'u', "\"="}, {0x01D7, 'U', "\"'"}, {0x01D8, 'u', "\"'"},
    {0x01D9, 'U', "\"v"}, {0x01DA, 'u', "\"v"}, {0x01DB, 'U', "\"`"}, {0x01DC, 'u', "\"`"}, {0x01DE, 'A', "\"="},
    {0x01DF, 'a', "\"="}, {0x01E0, 'A', ".="}, {0x01E1, 'a', ".="}, {0x01E6, 'G', "v"}, {0x01E7, 'g', "v"},
    {0x01E8, 'K', "v"}, {0x01E9, 'k', "v"}, {0x01F0, 'j', "v"}, {0x01F4, 'G', "'"}, {0x01F5, 'g', "'"},
    {0x01F8, 'N', "`"}, {0x01F9, 'n', "`"}, {0x01FA, 'A', "r'"}, {0x01FB, 'a', "r'"}, {0x021E, 'H', "v"},
    {0x021F, 'h', "v"}, {0x0226, 'A', "."}, {0x0227, 'a', "."}, {0x0228, 'E', "c"}, {0x0229, 'e', "c"},
    {0x022A, 'O', "\"="}, {0x022B, 'o', "\"="}, {0x022C, 'O', "~="}, {0x022D, 'o', "~="}, {0x022E, 'O', "."},
    {0x022F, 'o', "."}, {0x0230, 'O', ".="}, {0x0231, 'o', ".="}, {0x0232, 'Y', "="}, {0x0233, 'y', "="},
    {0x1E02, 'B', "."}, {0x1E03, 'b', "."}, {0x1E04, 'B', "d"}, {0x1E05, 'b', "d"}, {0x1E06, 'B', "b"},
    {0x1E07, 'b', "b"}, {0x1E08, 'C', "c'"}, {0x1E09, 'c', "c'"}, {0x1E0A, 'D', "."}, {0x1E0B, 'd', "."},
    {0x1E0C, 'D', "d"}, {0x1E0D, 'd', "d"}, {0x1E0E, 'D', "b"}, {0x1E0F, 'd', "b"}, {0x1E10, 'D', "c"},
    {0x1E11, 'd', "c"}, {0x1E14, 'E', "=`"}, {0x1E15, 'e', "=`"}, {0x1E16, 'E', "='"}, {0x1E17, 'e', "='"},
    {0x1E1C, 'E', "cu"}, {0x1E1D, 'e', "cu"}, {0x1E1E, 'F', "."}, {0x1E1F, 'f', "."}, {0x1E20, 'G', "="},
    {0x1E21, 'g', "="}, {0x1E22, 'H', "."}, {0x1E23, 'h', "."}, {0x1E24, 'H', "d"}, {0x1E25, 'h', "d"},
    {0x1E26, 'H', "\""}, {0x1E27, 'h', "\""}, {0x1E28, 'H', "c"}, {0x1E29, 'h', "c"}, {0x1E2E, 'I', "\"'"},
    {0x1E2F, 'i', "\"'"}, {0x1E30, 'K', "'"}, {0x1E31, 'k', "'"}, {0x1E32, 'K', "d"}, {0x1E33, 'k', "d"},
    {0x1E34, 'K', "b"}, {0x1E35, 'k', "b"}, {0x1E36, 'L', "d"}, {0x1E37, 'l', "d"}, {0x1E38, 'L', "d="},
    {0x1E39, 'l', "d="}, {0x1E3A, 'L', "b"}, {0x1E3B, 'l', "b"}, {0x1E3E, 'M', "'"}, {0x1E3F, 'm', "'"},
    {0x1E40, 'M', "."}, {0x1E41, 'm', "."}, {0x1E42, 'M', "d"}, {0x1E43, 'm', "d"}, {0x1E44, 'N', "."},
    {0x1E45, 'n', "."}, {0x1E46, 'N', "d"}, {0x1E47, 'n', "d"}, {0x1E48, 'N', "b"}, {0x1E49, 'n', "b"},
    {0x1E4C, 'O', "~'"}, {0x1E4D, 'o', "~'"}, {0x1E4E, 'O', "~\""}, {0x1E4F, 'o', "~\""}, {0x1E50, 'O', "=`"},
    {0x1E51, 'o', "=`"}, {0x1E52, 'O', "='"}, {0x1E53, 'o', "='"}, {0x1E54, 'P', "'"}, {0x1E55, 'p', "'"},
    {0x1E56, 'P', "."}, {0x1E57, 'p', "."}, {0x1E58, 'R', "."}, {0x1E59, 'r', "."}, {0x1E5A, 'R', "d"},
    {0x1E5B, 'r', "d"}, {0x1E5C, 'R', "d="}, {0x1E5D, 'r', "d="}, {0x1E5E, 'R', "b"}, {0x1E5F, 'r', "b"},
    {0x1E60, 'S', "."}, {0x1E61, 's', "."}, {0x1E62, 'S', "d"}, {0x1E63, 's', "d"}, {0x1E64, 'S', "'."},
    {0x1E65, 's', "'."}, {0x1E66, 'S', "v."}, {0x1E67, 's', "v."}, {0x1E68, 'S', "d."}, {0x1E69, 's', "d."},
    {0x1E6A, 'T', "."}, {0x1E6B, 't', "."}, {0x1E6C, 'T', "d"}, {0x1E6D, 't', "d"}, {0x1E6E, 'T', "b"},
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
    {0x1ED8, 'O', "d^"}, {0x1ED9, 'o', "d^"}, {0x1EE4, 'U', "d"}, {0x1EE5, 'u', "d"}, {0x1EF2, 'Y', "`"},
    {0x1EF3, 'y', "`"}, {0x1EF4, 'Y', "d"}, {0x1EF5, 'y', "d"}, {0x1EF8, 'Y', "~"}, {0x1EF9, 'y', "~"},
};
// TexLetterText bisects this table. A row out of order would make some letters impossible to find
// without any error, so the order is proved when the code is compiled.
static_assert(std::is_sorted(std::begin(kMarkedLetters), std::end(kMarkedLetters),
                             [](const marked_letter& a, const marked_letter& b) { return a.code < b.code; }));

// Letters of TeX's text fonts' own, spacing accents (an accent over nothing) and letters and signs built of the
// fonts' glyphs and rules.
struct built_character {
    uint32_t code;
    // Text-mode source. A form with a dollar sign switches to maths for a moment and is withheld
    // from the plain kind. The single form "r" is not output but a request for the ring accent,
    // whose spelling depends on the kind.
    const char* form;
};
// Searched from the start, so the order is free. The barred letters put their stroke in \rlap,
// which takes no width, so the letter that follows is set over the same spot. The kerns and rule
// sizes are in em and ex and so follow the size of the current font.
constexpr built_character kBuiltCharacters[] = {
    {0x00AB, "\\raise.3ex\\hbox{$\\scriptscriptstyle\\ll$}"},
    {0x00BB, "\\raise.3ex\\hbox{$\\scriptscriptstyle\\gg$}"},
    {0x00D0, "\\rlap{\\kern.06em\\raise.03ex\\hbox{-}}D"},
    {0x0110, "\\rlap{\\kern.06em\\raise.03ex\\hbox{-}}D"},
    {0x0111, "\\rlap{\\kern.34em\\vrule height.64em depth-.6em width.26em}d"},
    {0x0126, "\\rlap{\\kern.04em\\vrule height.56em depth-.52em width.67em}H"},
    {0x0127, "\\rlap{\\kern.02em\\vrule height.6em depth-.56em width.26em}h"},
    {0x0131, "\\i"}, {0x0132, "IJ"}, {0x0133, "ij"}, {0x0141, "\\L"}, {0x0142, "\\l"}, {0x0149, "'n"},
    {0x01C4, "D\\v{Z}"}, {0x01C5, "D\\v{z}"}, {0x01C6, "d\\v{z}"}, {0x01C7, "LJ"}, {0x01C8, "Lj"}, {0x01C9, "lj"},
    {0x01CA, "NJ"}, {0x01CB, "Nj"}, {0x01CC, "nj"}, {0x01E2, "\\={\\AE}"}, {0x01E3, "\\={\\ae}"},
    {0x0237, "\\j"}, {0x02C6, "\\^{}"}, {0x02C7, "\\v{}"}, {0x02D8, "\\u{}"}, {0x02D9, "\\.{}"},
    {0x02DA, "r"}, {0x02DD, "\\H{}"},
    {0x2012, "--"}, {0x2015, "---"}, {0x204E, "$\\ast$"}, {0x25EF, "$\\bigcirc$"},
    {0x27E8, "$\\langle$"}, {0x27E9, "$\\rangle$"}, {0x3008, "$\\langle$"}, {0x3009, "$\\rangle$"},
    {0xFB05, "st"}, {0xFB06, "st"},
};

// Any other character counts as a mark over the letter. A new mark for below must be added here,
// or it would be stacked on top with the accents.
bool IsMarkUnder(char mark) { return mark == 'c' || mark == 'd' || mark == 'b'; }

// One accent over or under a text: the ring and the cedilla as the kind sets them, the others by their words.
std::string Accented(char mark, const std::string& text, tex_text_kind kind) {
    // Plain TeX has no \r command, so the ring is taken by its position in the font: A becomes
    // {\accent23 A}. The space after 23 ends the number and must stay, or a digit at the start of
    // the text would be read as part of it.
    if (mark == 'r' && kind == tex_text_kind::plain) {
        return "{\\accent23 " + text + "}";
    }
    // The letter and the cedilla are set as two rows of \ooalign, which prints them over each
    // other on one baseline, and \hidewidth on both sides centres the mark without widening the
    // letter. The two escaped bytes are the UTF-8 form of U+00B8, so the output has to be read as
    // UTF-8.
    if (mark == 'c' && kind == tex_text_kind::latex) {
        return "\\ooalign{" + text + "\\crcr\\hidewidth\xC2\xB8\\hidewidth\\crcr}";
    }
    // The mark character is itself the name of the accent command, so 'v' on C gives \v{C}. The
    // braces keep a letter command such as \v from running into the text, and they let the text be
    // a form that is already accented.
    return std::string("\\") + mark + "{" + text + "}";
}

// The letter with its marks: the first mark over the letter as its accent, each further mark over it raised above
// the first, and the marks under it round the whole.
std::string MarkedLetterText(const marked_letter& row, tex_text_kind kind) {
    // The two groups are collected apart because they are applied at different times: marks over
    // the letter first, marks under it last.
    std::string upper;
    std::string lower;
    // Appending keeps the table's order inside each group. For 0x1EAC, A with "d^", upper becomes
    // "^" and lower becomes "d"; the result is \^{A} and then \d{\^{A}}.
    for (const char* m = row.marks; *m != 0; ++m) {
        (IsMarkUnder(*m) ? lower : upper) += *m;
    }
    std::string form(1, row.letter);
    // Only a mark above replaces the dot. So 0x012B gives \={\i}, while 0x1ECB, with just a dot
    // below, keeps its letter and gives \d{i}.
    if (!upper.empty() && (row.letter == 'i' || row.letter == 'j')) {
        form = row.letter == 'i' ? "\\i" : "\\j";  // no dot under an accent
    }
    if (!upper.empty()) {
        form = Accented(upper[0], form, kind);
        // The first accent stands higher on a capital, so the next one needs a larger lift to
        // clear it: 1ex for 0x01D5 (U) against .55ex for 0x01D6 (u).
        const bool capital = row.letter >= 'A' && row.letter <= 'Z';
        // Starts at 1 because upper[0] is already on the letter. The further accent is set over an
        // empty text and laid on the form so far. For 0x01D5 the result is
        // \ooalign{\"{U}\crcr\hidewidth\raise1ex\hbox{\={}}\hidewidth\crcr}.
        for (size_t n = 1; n < upper.size(); ++n) {
            form = "\\ooalign{" + form + "\\crcr\\hidewidth\\raise" + (capital ? "1ex" : ".55ex") + "\\hbox{" +
                   Accented(upper[n], "", kind) + "}\\hidewidth\\crcr}";
        }
    }
    // Runs after the accents above, so that the mark below is set under the finished letter. When
    // there are no marks below, the form passes through unchanged.
    for (const char mark : lower) {
        form = Accented(mark, form, kind);
    }
    return form;
}

}  // namespace

// Returns the first row with this code, or null. The row belongs to the static table and must not
// be freed; since its address is stable, callers may compare rows by pointer, as
// PlainSignClassFormOfCode does.
const plain_sign_form* PlainSignFormOfCode(uint32_t code) {
    // Code 0 marks the rows known by name alone. Without this test a query for 0 would return the
    // first of them, the row for Alpha.
    if (code == 0) {
        return nullptr;
    }
    const auto* row = std::find_if(std::begin(kSignForms), std::end(kSignForms),
                                   [code](const plain_sign_form& f) { return f.code == code; });
    return row != std::end(kSignForms) ? row : nullptr;
}

// Gives the row only if its form is one class command round a content that leads back to the same
// row. For 0x2237 the form \mathrel{:\kern-.1em:} has the content :\kern-.1em:, which
// PlainSignFormOfClassForm resolves to that row again.
const plain_sign_form* PlainSignClassFormOfCode(uint32_t code) {
    const plain_sign_form* row = PlainSignFormOfCode(code);
    // Forms with a raised part, such as the dots of 0x2234 and 0x2235, are refused here although
    // PlainSignFormOfClassForm does find them from their content. The two lookups are thus not
    // exact inverses of each other.
    if (row == nullptr || row->form.find("\\raise") != std::string_view::npos) {
        return nullptr;
    }
    // The first opening brace is taken as the start of the command's argument. Forms built with
    // \buildrel or \not have no brace of that sort and stop at the next test.
    const size_t open = row->form.find('{');
    if (open == std::string_view::npos || !row->form.ends_with('}')) {
        return nullptr;
    }
    // The length leaves out everything up to the opening brace and the closing brace at the end.
    // It cannot underflow: the last character is a closing brace, so it lies after position open.
    // Comparing with row refuses a content that belongs to an earlier row, and one that is a
    // single control word: 0x22B2 is \mathrel{\triangleleft} and so yields null.
    return PlainSignFormOfClassForm(row->form.substr(open + 1, row->form.size() - open - 2)) == row ? row : nullptr;
}

// True for a code whose form is the struck relation itself, with looksOtherwise unset. 0x2249
// (\not\approx) qualifies; 0x2270 (\not\leq) does not, because its row has the flag set.
bool PlainIsStruckRelation(uint32_t code) {
    const plain_sign_form* row = PlainSignFormOfCode(code);
    // The prefix is needed beside the flag, since other rows have it unset as well: 0x2033 is
    // written as two primes and is no relation.
    return row != nullptr && !row->looksOtherwise && row->form.starts_with("\\not");
}

// Names are given without a backslash and compared exactly, case included: "nvDash" and "nVDash"
// are different rows, as are "Omicron" and "omicron".
const plain_sign_form* PlainSignFormOfName(std::string_view name) {
    // Some rows are listed by code alone and have no name, so an empty query would otherwise
    // return the first of those.
    if (name.empty()) {
        return nullptr;
    }
    const auto* row = std::find_if(std::begin(kSignForms), std::end(kSignForms),
                                   [name](const plain_sign_form& f) { return f.name == name; });
    return row != std::end(kSignForms) ? row : nullptr;
}

// Finds the row whose class command has exactly this content between its braces. Only the content
// is compared, not which command surrounds it, so a caller to whom \mathrel or \mathop matters
// must look at the form of the row returned.
const plain_sign_form* PlainSignFormOfClassForm(std::string_view inner) {
    // A control word alone in the class command is a sign of its own already ("\\mathrel{\\triangleleft}").
    if (inner.empty() || (inner[0] == '\\' && inner.size() > 1 &&
                          std::all_of(inner.begin() + 1, inner.end(), [](char c) {
                              // Compares with the ASCII ranges, which are what TeX takes for
                              // letters by default, so the result does not depend on the locale.
                              // The size test before it matters too: all_of is true for an empty
                              // range, and a lone backslash would pass as a control word.
                              return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
                          }))) {
        return nullptr;
    }
    for (const plain_sign_form& row : kSignForms) {
        const std::string_view form = row.form;
        // Rows without a code are passed over because they cannot name a character. The prefix
        // admits \mathrel, \mathop and \mathinner alike. The size test must come before the
        // subtraction below, which is unsigned and would wrap for a form shorter than the content
        // and its two braces.
        if (row.code == 0 || !form.starts_with("\\math") || form.size() < inner.size() + 2 || !form.ends_with('}')) {
            continue;
        }
        // Counts back from the end to where the opening brace must stand. For
        // \mathrel{:\kern-.1em=} the form has 22 characters and the content 12, so open is 22 - 12
        // - 2 = 8, just after \mathrel.
        const size_t open = form.size() - inner.size() - 2;
        // The last condition makes sure that the content is the whole argument and not the tail of
        // an inner group. The form of 0x2235 ends in \hbox{.}}, so the content ".}" would fit
        // after the brace of \hbox, but the first brace of that form stands earlier and the row is
        // refused.
        if (form[open] == '{' && form.substr(open + 1, inner.size()) == inner &&
            form.find('{') == open) {
            return &row;
        }
    }
    return nullptr;
}

// Returns an empty view for a code without a word; the code may still have a nearest form, which
// PlainSignFormOfCode gives. The words carry no space at the end, so a caller that writes a letter
// next has to separate the two: \alpha followed directly by x would be read as the command
// \alphax.
std::string_view PlainTexWordOfCode(uint32_t code) {
    const auto* row = std::find_if(std::begin(kCodeWords), std::end(kCodeWords),
                                   [code](const code_word& w) { return w.code == code; });
    return row != std::end(kCodeWords) ? row->word : std::string_view();
}

// Splits a styled character into its alphabet and the plain ASCII letter or digit. The two block
// ranges are computed and the single letters are searched for; the three sets of codes do not
// overlap, so the order of the tests does not affect the result.
plain_letter PlainLetterOf(uint32_t code) {
    // The end follows the length of kLetterBlocks: 13 blocks of 52 make 676 codes, so 0x1D6A3 is
    // the last one accepted. The dotless and Greek letters after it fall through to the tests
    // below.
    if (code >= 0x1D400 && code < 0x1D400 + 52 * std::size(kLetterBlocks)) {
        // Within a block 0 to 25 are capitals and 26 to 51 small letters. For 0x1D44E the offset
        // is 78: block 78 / 52 = 1 is kItalic, and the remainder 26 is 'a'.
        const uint32_t index = (code - 0x1D400) % 52;
        return {kLetterBlocks[(code - 0x1D400) / 52],
                static_cast<char>(index < 26 ? 'A' + index : 'a' + (index - 26))};
    }
    // For 0x1D7D8 the offset is 10, which gives block 1, kDoubleStruckDigit, and the digit '0'.
    // The last code, 0x1D7FF, has offset 49 and gives kMonospace and '9'.
    if (code >= 0x1D7CE && code <= 0x1D7FF) {
        return {kDigitBlocks[(code - 0x1D7CE) / 10], static_cast<char>('0' + (code - 0x1D7CE) % 10)};
    }
    for (const single_letter& s : kSingleLetters) {
        if (s.code == code) {
            return {s.alphabet, s.letter};
        }
    }
    // Callers have to test the alphabet for null before using the letter.
    return {nullptr, 0};
}

// Gives text-mode source for one character, with its accents spelled for the given kind. An empty
// result means that there is no text to use, either because the code is not listed (ASCII is not)
// or because its form does not suit the kind. A result such as \i or \L ends in a letter, so a
// letter written after it needs a separator.
std::string TexLetterText(uint32_t code, tex_text_kind kind) {
    const auto* marked = std::lower_bound(std::begin(kMarkedLetters), std::end(kMarkedLetters), code,
                                          [](const marked_letter& row, uint32_t c) { return row.code < c; });
    // The search stops at the first row that is not below the code, which may be a different
    // character or the end of the table. For 0x00C6 it stops at 0x00C7, so equality has to be
    // tested as well.
    if (marked != std::end(kMarkedLetters) && marked->code == code) {
        return MarkedLetterText(*marked, kind);
    }
    for (const built_character& row : kBuiltCharacters) {
        if (row.code == code) {
            const std::string_view form = row.form;
            // Stands for 0x02DA, the ring by itself. Accented gives {\accent23 } for the plain
            // kind and \r{} for the others.
            if (form == "r") {
                return Accented('r', "", kind);  // the ring over nothing
            }
            // Plain TeX's writer keeps its forms free of maths shifts (see the top of the header).
            return kind == tex_text_kind::plain && form.find('$') != std::string_view::npos ? std::string()
                                                                                           : std::string(form);
        }
    }
    return std::string();
}
