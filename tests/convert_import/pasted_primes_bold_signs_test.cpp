// LaTeX pasted into the window as derivations write it: primes as quote marks, bold symbols, scripts in braces
// without a backslash anywhere, and every sign by its LaTeX name. The window's paste (paste stages, insertion,
// function-name matching), the saved document opened again, and the exports of what the window holds.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "convert/export/ml_entry_points.h"
#include "convert/import/ml_import_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_tables.h"
#include "convert_export/qxf_fixture.h"
#include "convert_import/latex_fixture.h"
#include "support/window_paste.h"

namespace QX_TEST_FILE {
namespace {

// The text without the line ends around it.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of("\r\n");
    const size_t last = text.find_last_not_of("\r\n");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// What the window holds after `text` is pasted into it: the saved content, the same after the saved document is
// opened again.
std::string PastedContent(const std::string& text) {
    const testtools::WindowDocument window = testtools::PasteInWindow(text);
    MlResetConversionContext();
    EXPECT_EQ(LatexContentOf(window.Reopened), LatexContentOf(window.Saved)) << text;
    return Trimmed(LatexContentOf(window.Saved));
}

// The MathML export of a content block, its elements without their attributes.
std::string BareMathML(const std::string& content) {
    static const std::regex attributes("<([a-z]+)(?: [^>/]*)?(/?)>");
    return std::regex_replace(MathMLExported(QxfWithContent(content)), attributes, "<$1$2>");
}

// The content block written as the LaTeX of Save As under the kind given (0 LaTeX, 1 AMS-LaTeX): "$", the
// equation's line, "$".
std::string SavedLatex(const std::string& content, uint16_t flavour) {
    MlLatexOptions options;
    options.CompactFormat = 1;
    options.Flavour = flavour;
    std::string latex;
    EXPECT_TRUE(MlConvertQxfToLatex(QxfWithContent(content), latex, options, "", "", ""))
        << content << ": " << CMlError::Instance().GetDetail();
    return latex;
}

bool IsAscii(const std::string& text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

}  // namespace

// A quote mark right after a base is TeX's prime: the prime accents that x^{\prime} gives, drawn as a prime at
// the base's shoulder; MathML writes an msup of the prime characters U+2032 to U+2034, never an apostrophe. A
// subscript may stand on either side of the marks, and a superscript right after them continues theirs. Text holds
// the mark TeX prints for its apostrophe, and a quote mark with no base is the prime alone.
TEST(PastedPrimes, QuoteMarksAfterABaseAreThePrimeAccent) {
    const struct {
        const char* Latex;
        const char* Content;  // the content the window saves
        const char* MathML;   // in the MathML export, attributes aside; "" not compared
    } cases[] = {
        {"\\alpha+f'(x)", "\\B{\\S(57)\\S(378)\\A(1,5){\\C(f)}\\C(\\()\\C(x)\\C(\\))}",
         "<mo>&#x2b;</mo><msup><mi>f</mi><mo>&#x2032;</mo></msup><mo>(</mo>"},
        {"f''(x)=\\sin x", "\\B{\\A(1,6){\\C(f)}\\C(\\()\\C(x)\\C(\\))\\S(187)\\C(sin)\\C(x)}",
         "<msup><mi>f</mi><mo>&#x2033;</mo></msup>"},
        {"\\alpha f'''", "\\B{\\S(57)\\A(1,7){\\C(f)}}", "<msup><mi>f</mi><mo>&#x2034;</mo></msup>"},
        {"x^{\\prime}+x'", "\\B{\\A(1,5){\\C(x)}\\S(378)\\A(1,5){\\C(x)}}",
         "<msup><mi>x</mi><mo>&#x2032;</mo></msup><mo>&#x2b;</mo><msup><mi>x</mi><mo>&#x2032;</mo></msup>"},
        {"\\alpha_1'", "\\B{\\S(57)\\T(15){\\B{\\C(1)}\\B{\\S(388)}}}", ""},
        {"\\alpha'_1", "\\B{\\S(57)\\T(15){\\B{\\C(1)}\\B{\\S(388)}}}", ""},
        {"\\alpha'^2", "\\B{\\S(57)\\T(17){\\B{\\S(388)\\C(2)}}}", ""},
        {"{ab}'+\\alpha", "\\B{\\T(50){\\B{\\C(ab)}\\A(1,5)}\\S(378)\\S(57)}", ""},
        {"\\oint_C f'(z)", "", "<msup><mi>f</mi><mo>&#x2032;</mo></msup>"},
        {"\\alpha+'x", "\\B{\\S(57)\\S(378)\\S(388)\\C(x)}", "<mo>&#x2032;</mo><mi>x</mi>"},
        {"\\text{don't}+\\alpha",
         "\\B{\\C[,,,7,,,,,,](don)\\u[,,,7,,,,,,](8217)\\C[,,,7,,,,,,](t)\\S(378)\\S(57)}",
         "<mtext>don&#x2019;t</mtext><mo>&#x2b;</mo>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Latex);
        const std::string content = PastedContent(c.Latex);
        if (*c.Content != '\0') {
            EXPECT_EQ(content, c.Content);
        }
        const std::string mathml = BareMathML(content);
        EXPECT_NE(mathml.find(c.MathML), std::string::npos) << mathml;
        EXPECT_EQ(mathml.find("'"), std::string::npos) << mathml;
    }
    // The prime written either way is one and the same in the window.
    EXPECT_EQ(PastedContent("\\alpha+x'"), PastedContent("\\alpha+x^{\\prime}"));
    EXPECT_EQ(PastedContent("\\alpha+x''"), PastedContent("\\alpha+x^{\\prime\\prime}"));
}

// Plain text with braces right after "^" or "_" is LaTeX, as AsciiMath writes its scripts a^2 or a^(2): the
// braces group the script and are not drawn.
TEST(PastedBraces, BracesAfterAScriptSignAreLatex) {
    const struct {
        const char* Text;
        const char* Content;
        const char* MathML;
    } cases[] = {
        {"a^{2}+b^{2}=c^{2}",
         "\\B{\\C(a)\\T(17){\\B{\\C(2)}}\\S(378)\\C(b)\\T(17){\\B{\\C(2)}}\\S(187)\\C(c)\\T(17){\\B{\\C(2)}}}",
         "<msup><mi>a</mi><mn>2</mn></msup><mo>&#x2b;</mo><msup><mi>b</mi><mn>2</mn></msup>"},
        {"x_{i}", "\\B{\\C(x)\\T(16){\\B{\\C(i)}}}", "<msub><mi>x</mi><mi>i</mi></msub>"},
        {"x_{i}^{2}", "\\B{\\C(x)\\T(15){\\B{\\C(i)}\\B{\\C(2)}}}", "<msubsup><mi>x</mi><mi>i</mi><mn>2</mn></msubsup>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_TRUE(MlIsLatexText(c.Text));
        const std::string content = PastedContent(c.Text);
        EXPECT_EQ(content, c.Content);
        const std::string mathml = BareMathML(content);
        EXPECT_NE(mathml.find(c.MathML), std::string::npos) << mathml;
        EXPECT_EQ(mathml.find("mfenced"), std::string::npos) << mathml;
        EXPECT_EQ(mathml.find("{"), std::string::npos) << mathml;
    }
    // AsciiMath's own scripts, braces elsewhere and back quotes stay AsciiMath.
    for (const char* text : {"a^2+b^2=c^2", "a^(2)", "x_i", "{a+b}", "`a^{2}` and `b`", "amath a^{2}"}) {
        EXPECT_FALSE(MlIsLatexText(text)) << text;
    }
}

// \boldsymbol and \bold set their argument bold as TeX does: letters and small Greek letters bold italic (as the
// window's bold makes its italic α), digits and capital Greek letters bold upright. \mathbf{\alpha} keeps its bold
// upright. The window keeps the bold, MathML says bold-italic or bold, and the LaTeX export pasted again gives the
// same.
TEST(PastedBold, BoldSymbolKeepsTheBold) {
    const struct {
        const char* Latex;
        const char* Content;
        const char* MathML;
    } cases[] = {
        {"\\boldsymbol{v}", "\\B{\\C[,,,,,,,6,,](v)}", "<mi mathvariant=\"bold-italic\">v</mi>"},
        {"\\bold{v}", "\\B{\\C[,,,,,,,6,,](v)}", "<mi mathvariant=\"bold-italic\">v</mi>"},
        {"\\boldsymbol{\\alpha}", "\\B{\\S[,,,,,,,6,,](57)}", "<mi mathvariant=\"bold-italic\">&#x3b1;</mi>"},
        {"\\boldsymbol{\\Gamma}", "\\B{\\S[,,,,,,,2,,](14)}", "<mi mathvariant=\"bold\">&#x393;</mi>"},
        {"\\boldsymbol{2}", "\\B{\\C[,,,,,,,2,,](2)}", "<mn mathvariant=\"bold\">2</mn>"},
        {"\\boldsymbol{v_2}", "\\B{\\C[,,,,,,,6,,](v)\\T(16){\\B{\\C[,,,,,,,2,,](2)}}}",
         "<msub><mi mathvariant=\"bold-italic\">v</mi><mn mathvariant=\"bold\">2</mn></msub>"},
        {"\\boldsymbol{x}+y", "\\B{\\C[,,,,,,,6,,](x)\\S(378)\\C(y)}", "<mi mathvariant=\"italic\">y</mi>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Latex);
        const std::string content = PastedContent(c.Latex);
        EXPECT_EQ(content, c.Content);
        const std::string mathml = MathMLExported(QxfWithContent(content));
        EXPECT_NE(mathml.find(c.MathML), std::string::npos) << mathml;
        EXPECT_EQ(PastedContent(mathml), content) << mathml;
        const std::string latex = LatexExported(QxfWithContent(content));
        EXPECT_EQ(PastedContent(latex), content) << latex;
    }
    EXPECT_EQ(PastedContent("\\boldsymbol{\\alpha}"), PastedContent("\\bm{\\alpha}"));
    // \mathbf keeps a small Greek letter bold upright, which MathML says; TeX has no such letter: the LaTeX copy
    // is the nearest it prints, the bold symbol (bold italic), and says so.
    const std::string upright = PastedContent("\\mathbf{\\alpha}");
    EXPECT_EQ(upright, "\\B{\\S[,,,,,,,2,,](57)}");
    EXPECT_NE(MathMLExported(QxfWithContent(upright)).find("<mi mathvariant=\"bold\">&#x3b1;</mi>"),
              std::string::npos);
    const std::string copy = LatexExported(QxfWithContent(upright));
    EXPECT_NE(copy.find("\\boldsymbol{\\alpha}"), std::string::npos) << copy;
    bool noted = false;
    for (const CMlWarning::Record& record : CMlWarning::GetInstance().GetRecords()) {
        noted = noted || (record.Message == "For better output" &&
                          record.Detail == "an upright bold small Greek letter is written bold italic");
    }
    EXPECT_TRUE(noted);
    EXPECT_EQ(PastedContent(copy), PastedContent("\\boldsymbol{\\alpha}")) << copy;
}

namespace {

// The symbol rows whose sign neither LaTeX nor amssymb names (nor another row's name of the same character): the
// AMS-LaTeX export writes their character itself.
const std::set<std::string> kSignsWithoutLatexName = {
    // Accent marks alone: LaTeX names the accent over a base, not the mark. Not here: the acute, the diaeresis and
    // the per mille (textcomp's text signs, in an \mbox), the two-dot leader (\mathinner{..}), and the rows whose
    // character another row names (the wide hat is \wedge's, the wide triangle \bigtriangleup's, the bracket piece
    // the degree sign's, the filled spoon \multimap's).
    "breve", "check", "dot", "hat", "dddot", "ddddot", "hdots", "shortleftarrow", "shortrightarrow",
    // Brace and bracket pieces drawn by their templates.
    "overbrace", "underbrace", "overbracket", "underbracket", "overparen", "underparen",
    // Integrals of another package (esint).
    "oiint", "oiiint",
    // Signs of MnSymbol, mathabx, txfonts, wasysym or stmaryrd alone.
    "backapprox", "backsimeqq", "bdots", "bigast", "hateq", "mideq", "paralleleq", "proportion", "sixdots",
    "sevendots", "eightdots", "ninedots", "slopeparallel", "nslopeparallel", "sslasheq", "neswarrow", "nwsearrow",
    "curvearrowdownright", "curvearrowrightdown", "curvearrowrightup", "curvearrowupright", "negreverse",
    "hexagon", "hexagon_L", "pentagon", "pentagon_L", "boxslash", "boxdiv", "odiv", "longmapsfrom", "mapsfrom",
    "leftspoon", "leftfilledspoon", "circlearrowleftcenter", "circlearrowrightcenter",
    "varpsi",
    // Other signs no LaTeX maths command names.
    "aaast", "aast", "billiards", "circdot", "cross", "dblquoteleftdown", "singlequoteleftdown", "simline",
    "plussim", "simgtr", "indownsmall", "inupsmall", "angleleft", "angleunderbar",
    "angledoubleunderbar", "angleleftunderbar", "angleleftdoubleunderbar", "vertsphericalangle", "vertDelta",
    "rect", "rect_L", "rectlong", "rectlong_L", "parallelgram", "parallelgram_L", "trapezoid", "trapezoid_L",
    "trapezoidleft", "trapezoidleft_L", "trapezoidright", "trapezoidright_L", "femaleblock", "femaleblock_L",
    "diamonddots", "fivedots", "slashdiv", "dashleftrightarrow", "leftarrowtriangle",
    "rightarrowtriangle", "leftrightarrowtriangle", "leftleftharpoons", "rightrightharpoons",
    "longrightshortleftarrows", "shortrightlongleftarrows",
    // Signs that only other packages name (\dblcolon of mathtools, \female, \male and \CheckedBox of wasysym or
    // bbding), and the triple dagger.
    "coloncolon", "female", "male", "CheckedBox", "dddag",
    // The combining circumflex and the small tilde alone: LaTeX names the accent over a base.
    "bighat", "tilde",
    // The euro sign: LaTeX names it in text only (\texteuro), eurosym in maths.
    "euro", "zzeurob", "zzeuroc", "lopenbracket", "openbracketleftbt",
};

std::string WithoutBracesAndBlanks(std::string text) {
    std::erase_if(text, [](char c) { return c == '{' || c == '}' || c == ' '; });
    return text;
}

// The first row of every symbol number.
std::map<int32_t, const MlSymbolRecord*> SymbolRows() {
    std::map<int32_t, const MlSymbolRecord*> rows;
    for (const MlSymbolRecord& row : MlSymbolTable) {
        rows.emplace(row.id, &row);
    }
    return rows;
}

// The equation's line of a Save As LaTeX text ("$", the line, "$").
std::string EquationLine(const std::string& saved) {
    const size_t open = saved.find('$');
    const size_t close = saved.rfind('$');
    return open == std::string::npos || close <= open ? saved : Trimmed(saved.substr(open + 1, close - open - 1));
}

}  // namespace

// Under AMS-LaTeX (the Save As LaTeX kind) every sign that LaTeX or amssymb names is written by that name, which
// pdflatex takes where it stops on a bare character outside ASCII; the reader reads the name back as the same
// sign, so that the read sign writes the same name again. Only the rows listed above write their character.
TEST(PastedSigns, EverySymbolRowWritesItsLatexName) {
    std::set<std::string> bare;
    for (const auto& [id, row] : SymbolRows()) {
        SCOPED_TRACE(std::string(row->key) + " " + std::to_string(id));
        const std::string content = "\\B{\\C(a)\\S(" + std::to_string(id) + ")\\C(b)}";
        const std::string line = EquationLine(SavedLatex(content, 1));
        if (!IsAscii(line)) {
            bare.insert(row->key);
            continue;
        }
        if (line == "ab") {
            continue;  // no name and no character: nothing to write
        }
        const std::string read = LatexContentBare("$" + line + "$");
        EXPECT_EQ(LatexWarnings(), std::vector<std::string>()) << line;
        // The same sign: the one that writes the same command again (a sum or an integral over what follows it
        // adds braces), or a row of the same character under another name (\dag for \dagger).
        const std::string again = EquationLine(SavedLatex(read, 1));
        const size_t symbol = read.find("\\S(");
        const int32_t readId = symbol == std::string::npos ? -1 : std::atoi(read.c_str() + symbol + 3);
        EXPECT_TRUE(WithoutBracesAndBlanks(again) == WithoutBracesAndBlanks(line) ||
                    (row->unicode != 0 && MlGetSymbolUnicode(readId) == row->unicode))
            << line << " read as " << read << ", written again " << again;
    }
    EXPECT_EQ(bare, kSignsWithoutLatexName);
}

// The signs the reader knows by their command and the AMS-LaTeX export wrote as characters: each is written by
// its command, with amsmath and amssymb in the document where it needs them, and the window reads the export back
// as the same sign. Plain LaTeX without packages writes no character for the amssymb ones. The degree sign is
// TeX's raised ring, which needs no package.
TEST(PastedSigns, TheSignsOfTheReaderExportByTheirCommands) {
    const struct {
        int32_t Id;
        const char* Command;
        bool Ams;  // the command is amssymb's
    } signs[] = {
        {201, "\\gets", false},
        {99, "\\blacktriangle", true},
        {100, "\\blacktriangledown", true},
        {101, "\\blacktriangleleft", true},
        {102, "\\blacktriangleright", true},
        {330, "\\nsubseteqq", true},
        {334, "\\nsupseteqq", true},
        {385, "\\precneqq", true},
        {447, "\\succneqq", true},
        {544, "^{\\circ}", false},
        {702, "\\dashleftarrow", true},
        {703, "\\dashrightarrow", true},
    };
    for (const auto& sign : signs) {
        SCOPED_TRACE(sign.Command);
        const std::string symbol = "\\S(" + std::to_string(sign.Id) + ")";
        const std::string content = "\\B{\\C(x)" + symbol + "\\C(y)}";
        const std::string saved = SavedLatex(content, 1);
        EXPECT_EQ(EquationLine(saved), "x" + std::string(sign.Command) + (sign.Command[1] == '{' ? "" : " ") + "y");
        // The window reads the command (the Save As text, and the command typed alone) as the same sign.
        EXPECT_EQ(PastedContent(saved), content) << saved;
        EXPECT_EQ(PastedContent("$" + std::string(sign.Command) + "$"), "\\B{" + symbol + "}");
        // Save As with a document: the package lines where the command needs them.
        MlLatexOptions options;
        options.CompactFormat = 1;
        options.Flavour = 1;
        options.DocumentClass = 1;
        std::string document;
        ASSERT_TRUE(MlConvertQxfToLatex(QxfWithContent(content), document, options, "", "", ""));
        EXPECT_NE(document.find("\\usepackage{amssymb}"), std::string::npos) << document;
        // Plain LaTeX without packages has no amssymb, and TeX reads no sign by its character: the sign is
        // written in LaTeX's nearest form, or not at all, and the text stays ASCII.
        const std::string plain = EquationLine(SavedLatex(content, 0));
        EXPECT_TRUE(IsAscii(plain)) << plain;
    }
}

// The forcing sign U+22AB as LaTeX's own signs draw it (mathabx's \VDash), as LaTeX joins a bar and an equals sign
// into \models.
constexpr const char* kForcingSign = "\\mathrel{\\mathrel|\\joinrel\\mathrel|\\joinrel=}";

// Rows whose own LaTeX text is no command of LaTeX or amssymb, on which pdflatex stops ("Undefined control
// sequence"): the AMS-LaTeX export writes the name LaTeX or amssymb gives their sign, or LaTeX's own signs joined
// into it, or the character where neither names it; the reader still reads the own texts that stored LaTeX holds.
TEST(PastedSigns, OwnNamesOutsideLatexAreNotWritten) {
    const struct {
        int32_t Id;
        const char* Own;      // the row's own text, which LaTeX does not know
        const char* Written;  // what the AMS-LaTeX export writes; null for the character
    } rows[] = {
        {51, "\\VDash", kForcingSign},     {159, "\\ddager", "\\ddagger"},
        {463, "\\textasciitilde", nullptr}, {590, "\\medsquare", "\\square"},
        {694, "\\CheckedBox", nullptr},
        {559, "\\notvin", "\\notin"},      {560, "\\notvni", "\\not\\ni"},
        {585, "\\ddagb", "\\ddag"},        {586, "\\dddag", nullptr},
        {587, "\\ddddag", "\\ddag"},       {602, "\\notlin", "\\notin"},
        {604, "\\notlni", "\\not\\ni"},    {605, "\\notni", "\\not\\ni"},
        {608, "\\notsmallvin", "\\notin"}, {609, "\\notsmallvni", "\\not\\ni"},
        {610, "\\notsmalllin", "\\notin"}, {611, "\\notsmallin", "\\notin"},
        {612, "\\notsmalllni", "\\not\\ni"}, {613, "\\notsmallni", "\\not\\ni"},
        {627, "\\neleft", "\\neq"},        {628, "\\notequiv", "\\not\\equiv"},
        {641, "\\bighat", nullptr},        {678, "\\coloncolon", nullptr},
        {680, "\\lefttherefore", "\\therefore"}, {681, "\\righttherefore", "\\therefore"},
        {695, "\\female", nullptr},        {696, "\\male", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Own);
        const std::string symbol = "\\S(" + std::to_string(row.Id) + ")";
        const std::string line = EquationLine(SavedLatex("\\B{\\C(x)" + symbol + "\\C(y)}", 1));
        EXPECT_EQ(line.find(row.Own + std::string(" ")), std::string::npos) << line;
        if (row.Written != nullptr) {
            EXPECT_EQ(line, "x" + std::string(row.Written) + (row.Written == kForcingSign ? "y" : " y"));
        } else {
            EXPECT_FALSE(IsAscii(line)) << line;
        }
        // The own text that stored LaTeX holds still reads as the row's sign (\notequiv as the other row of the
        // same character, which has the same text).
        const std::string read = PastedContent("$" + std::string(row.Own) + "$");
        const size_t at = read.find("\\S(");
        ASSERT_NE(at, std::string::npos) << read;
        EXPECT_EQ(MlGetSymbolUnicode(std::atoi(read.c_str() + at + 3)), MlGetSymbolUnicode(row.Id)) << read;
    }
    // No symbol row writes one of those texts (rows share them).
    for (const auto& [id, symbolRow] : SymbolRows()) {
        const std::string line =
            EquationLine(SavedLatex("\\B{\\C(x)\\S(" + std::to_string(id) + ")\\C(y)}", 1)) + " ";
        for (const auto& row : rows) {
            const size_t at = line.find(row.Own);
            EXPECT_TRUE(at == std::string::npos || std::isalpha(static_cast<unsigned char>(
                                                       line[at + std::strlen(row.Own)])))
                << symbolRow->key << ": " << line;
        }
    }
}

// \VDash is the forcing sign U+22AB, the symbol row 51 (whose key reads "Vvdash"); amssymb's \Vvdash is the
// triple-bar turnstile U+22AA, which no symbol row holds. Pasted, each stays its own sign in the window and in every
// export: the MathML names its character, the AMS kinds write \Vvdash by its name, never the character pdflatex
// stops at, and plain LaTeX, without amssymb, a turnstile of LaTeX's own signs that draws it. Both read back as
// pasted.
TEST(PastedSigns, TheForcingSignAndTheTripleBarTurnstileStayApart) {
    const std::string forcing = PastedContent("$a\\VDash b$");
    EXPECT_EQ(forcing, "\\B{\\C(a)\\S(51)\\C(b)}");
    EXPECT_NE(MathMLExported(QxfWithContent(forcing)).find("<mo>&#x22ab;</mo>"), std::string::npos);
    for (const std::string& mathml : {std::string("<math><mi>a</mi><mo>&#x22AB;</mo><mi>b</mi></math>"),
                                      std::string("<math><mi>a</mi><mo>\xE2\x8A\xAB</mo><mi>b</mi></math>"),
                                      std::string("<math><mi>a</mi><mo>&VDash;</mo><mi>b</mi></math>")}) {
        EXPECT_EQ(PastedContent(mathml), forcing) << mathml;
    }
    EXPECT_EQ(PastedContent("a\xE2\x8A\xAB b"), forcing);

    const std::string turnstile = PastedContent("$a\\Vvdash b$");
    EXPECT_EQ(turnstile, "\\B{\\C(a)\\u[,,,,4,,,,,](8874)\\C(b)}");  // amssymb's relation
    // The window spaces it as the relation it was pasted as (no symbol row gives it a class): the MathML copy asks
    // for a relation's spaces and reads back as the relation.
    const std::string turnstileMathML = MathMLExported(QxfWithContent(turnstile));
    EXPECT_NE(turnstileMathML.find("<mo lspace=\"0.2778em\" rspace=\"0.2778em\">&#x22aa;</mo>"), std::string::npos)
        << turnstileMathML;
    EXPECT_NE(PastedContent(turnstileMathML).find("\\u[,,,,4,"), std::string::npos);
    const std::string fromMathML = PastedContent("<math><mi>a</mi><mo>&Vvdash;</mo><mi>b</mi></math>");
    EXPECT_NE(fromMathML.find("(8874)"), std::string::npos) << fromMathML;
    EXPECT_EQ(fromMathML.find("\\S("), std::string::npos) << fromMathML;
    const std::string plain = "\\mathrel{\\vdash\\mkern-7.75mu\\vdash\\mkern-7.75mu\\vdash}";
    const struct {
        uint16_t Flavour;
        uint32_t Packages;
        std::string Written;
    } kinds[] = {
        {0, 0, plain},                          // LaTeX
        {0, MlLatexPackageAms, "\\Vvdash"},    // LaTeX with the AMS packages chosen
        {1, 0, "\\Vvdash"},                    // AMS-LaTeX
        {2, 0, "\\Vvdash"},                    // MediaWiki
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.Flavour);
        const std::string latex = LatexExportedAs(QxfWithContent(turnstile), kind.Flavour, kind.Packages);
        EXPECT_NE(latex.find("a" + kind.Written), std::string::npos) << latex;
        EXPECT_TRUE(IsAscii(latex)) << latex;
    }
    // The forcing sign has no name in LaTeX or amssymb (\VDash is mathabx's): every kind writes it as LaTeX's own
    // signs joined, mathabx's name where that package is chosen, never amssymb's \Vvdash.
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.Flavour);
        const std::string latex = LatexExportedAs(QxfWithContent(forcing), kind.Flavour, kind.Packages);
        EXPECT_NE(latex.find("a" + std::string(kForcingSign) + "b"), std::string::npos) << latex;
    }
    const std::string mathabx = LatexExportedAs(QxfWithContent(forcing), 1, MlLatexPackageMathabx);
    EXPECT_NE(mathabx.find("a\\VDash b"), std::string::npos) << mathabx;
    // Each kind's text reads back as the sign it was written for.
    for (const std::string& content : {forcing, turnstile}) {
        for (const uint16_t flavour : {0, 1}) {
            EXPECT_EQ(PastedContent("$" + EquationLine(SavedLatex(content, flavour)) + "$"), content) << flavour;
        }
    }
}
}  // namespace QX_TEST_FILE
