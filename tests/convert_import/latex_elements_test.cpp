// LaTeX segments read into the conversion tree: characters, symbols, groups, scripts, integrals and big operators,
// each case checked as a tree dump; the QXF text every read gives must open in the editor's reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "convert/export/ml_entry_points.h"
#include "convert/export/qxf_parser.h"
#include "convert/import/latex/ml_latex.h"
#include "convert/import/ml_import_entry_points.h"
#include "convert/tree/ml_vocab_tables.h"
#include "convert_export/qxf_tree_dump.h"
#include "convert_import/latex_fixture.h"
#include "convert_import/mathml_cases.h"
#include "platform/codepage.h"

namespace QX_TEST_FILE {
namespace {

using LatexElements = ImportTest;

TEST_F(LatexElements, CharactersAndSymbols) {
    RunLatexCases({
        {"$a+b$", R"t(Char "a" strut=0 k=9 set=0 f=-1 si=-1
Symbol 378 strut=0 k=4 set=0 f=0 si=-1
Char "b" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$x = 1 - y$", R"t(Char "x" strut=0 k=9 set=0 f=-1 si=-1
Symbol 187 strut=0 k=4 set=0 f=0 si=-1
Char "1" strut=0 k=9 set=0 f=-1 si=-1
Symbol 291 strut=0 k=4 set=0 f=0 si=-1
Char "y" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\alpha \\Gamma$", R"t(Symbol 57 strut=0 k=4 set=0 f=-1 si=-1
Symbol 14 strut=0 k=4 set=0 f=0 si=-1
)t"},
        // A Windows-1252 character, a symbol by its character, a double-byte character; the euro sign is its
        // Windows-1252 byte and a character beyond U+FFFF is kept as its code point.
        {"$\xC3\xA9\xE2\x88\x91\xE4\xB8\xAD\xE2\x82\xAC\xF0\x9F\x98\x80$", "Char \"\xE9\" strut=0 k=9 set=0 f=-1 si=-1\n"
                                                                      "Symbol 450 strut=0 k=4 set=0 f=0 si=-1\n"
                                                                      "Char \"\x92\x86\" wide strut=0 k=9 set=1 f=0 si=-1\n"
                                                                      "Char \"\x80\" strut=0 k=9 set=0 f=-1 si=-1\n"
                                                                      "Unicode 128512 strut=0 k=0 set=0 f=-1 si=-1\n"},
        // A byte that starts no valid sequence is its Windows-1252 character.
        {"$\xE9t\xE9$", "Char \"\xE9\" strut=0 k=9 set=0 f=-1 si=-1\n"
                        "Char \"t\" strut=0 k=9 set=0 f=-1 si=-1\n"
                        "Char \"\xE9\" strut=0 k=9 set=0 f=-1 si=-1\n"},
        // A group is read into the row it stands in; an empty one adds nothing.
        {"$a {b {}}$", R"t(Char "a" strut=0 k=9 set=0 f=-1 si=-1
Char "b" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        // \hbox holds text, upright as \mbox sets it.
        {"$\\hbox{ab} \\label{x} \\rule{1pt}{2pt}$", R"t(Char "a" strut=0 k=9 set=1 f=1 si=-1 font=0:QXTimes
Char "b" strut=0 k=9 set=1 f=1 si=-1 font=0:QXTimes
)t"},
        {"\\[ $y$ \\]", R"t(Char "y" strut=0 k=9 set=0 f=-1 si=-1
)t"},
    });
    EXPECT_EQ(GetDoubleByteCodePage(), 932u);
}

TEST_F(LatexElements, UnknownCommandsAndCharactersAreKeptWithAWarning) {
    const struct {
        const char* Text;
        const char* Tree;
        std::vector<std::string> Details;
    } cases[] = {
        {"$\\foo$", "Char \"\\foo\" strut=0 k=9 set=1 f=1 si=-1\n", {"\\foo"}},
        {"$a # b$", "Char \"a\" strut=0 k=9 set=0 f=-1 si=-1\nChar \"b\" strut=0 k=9 set=0 f=-1 si=-1\n", {"#"}},
        {"$a & } b {$", "Char \"a\" strut=0 k=9 set=0 f=-1 si=-1\nChar \"b\" strut=0 k=9 set=0 f=-1 si=-1\n",
         {"&", "}"}},
        {"$\\raisebox{2pt}{y}$", "Char \"y\" strut=0 k=9 set=1 f=1 si=-1 font=0:QXTimes\n", {"\\raisebox"}},
        {"$\xF0\x9F\x98\x80$", "Unicode 128512 strut=0 k=0 set=0 f=-1 si=-1\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(LatexTree(c.Text), c.Tree);
        std::vector<std::string> details;
        for (const CMlWarning::Record& record : CMlWarning::GetInstance().GetRecords()) {
            EXPECT_EQ(record.Message, "The Command was ignored");
            details.push_back(record.Detail);
        }
        EXPECT_EQ(details, c.Details);
        EXPECT_EQ(ErrorCode(), 0);
    }
}

TEST_F(LatexElements, Scripts) {
    const std::string both = R"t(MultiScript pre=[] post=[15] k=11 set=1 f=0 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "i" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "2" strut=0 k=9 set=0 f=-1 si=-1
)t";
    RunLatexCases({
        {"$x_i^2$", both.c_str()},
        {"$x^2_i$", both.c_str()},
        {"$x^2$", R"t(MultiScript pre=[] post=[17] k=11 set=1 f=0 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "2" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$_i$", R"t(MultiScript pre=[] post=[16] k=11 set=1 f=0 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "i" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
)t"},
        {"$x_i$", R"t(Script t=25 k=10 set=1 f=0 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "i" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
)t",
         500},
        // An operator class gives limits outside inline math only.
        {"$\\mathop{X}_{a}$", R"t(MultiScript pre=[] post=[16] k=11 set=1 f=0 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "X" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
)t"},
        {"\\[\\mathop{X}_{a}\\]", R"t(Script t=22 k=10 set=1 f=0 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Char "X" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
)t"},
    });
}

TEST_F(LatexElements, IntegralsAndBigOperators) {
    RunLatexCases({
        {"$\\int_0^1 f dx$", R"t(Integral t=32 \I(0,1) k=0 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "f" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "1" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "0" strut=0 k=9 set=0 f=-1 si=-1
Char "d" strut=0 k=9 set=0 f=-1 si=-1
Char "x" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\int_0 f$", R"t(Integral t=31 \I(0,1) k=0 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "f" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "0" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\int\\limits_{0}^{1}$", R"t(Integral t=34 \I(0,1) k=0 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "1" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "0" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\int f dx$", R"t(Integral t=30 \I(0,1) k=0 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "f" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
Char "d" strut=0 k=9 set=0 f=-1 si=-1
Char "x" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\sum\\limits_{i=1}^{n} x$", R"t(Sum t=39 id=450 k=0 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "n" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "i" strut=0 k=9 set=0 f=-1 si=-1
    Symbol 187 strut=0 k=4 set=0 f=0 si=-1
    Char "1" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\sum_i$", R"t(Sum t=36 id=450 k=0 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "i" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        // The operand is a with its subscript, as TeX reads it.
        {"$\\sum_{i=1}^{n} a_i$", R"t(Sum t=37 id=450 k=0 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    MultiScript pre=[] post=[16] k=11 set=1 f=0 si=-1 size=12pt
      Box k=3 set=0 f=-1 si=-1
        Char "a" strut=0 k=9 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "i" strut=0 k=9 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "n" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "i" strut=0 k=9 set=0 f=-1 si=-1
    Symbol 187 strut=0 k=4 set=0 f=0 si=-1
    Char "1" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"$\\prod_{\\int} x$", R"t(Sum t=36 id=389 k=0 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Integral t=30 \I(0,1) k=0 set=0 f=0 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
)t"},
        // A group of the operator alone is the operator; a longer group is read whole.
        {"${\\sum}_i x$", R"t(Sum t=36 id=450 k=0 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "i" strut=0 k=9 set=0 f=-1 si=-1
)t"},
        {"${\\sum x}_i$", R"t(MultiScript pre=[] post=[16] k=11 set=1 f=0 si=-1 size=12pt
  Box k=3 set=0 f=-1 si=-1
    Sum t=35 id=450 k=0 set=0 f=0 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "x" strut=0 k=9 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "i" strut=0 k=9 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
)t"},
    });
}

// What follows the limits of a sum, product or integral goes into its body with the scripts and primes it
// carries, as TeX reads it: the square of \sum_i i^2 is i's, not the sum's. A script right after the limits
// (\sum_a^b{}^2) stays on the sign. Each row reads back the same from the program's own LaTeX.
TEST_F(LatexElements, ABodyTakesTheScriptedElementAfterTheSign) {
    struct Case {
        const char* Text;
        const char* Content;
    };
    const Case cases[] = {
        {"\\sum_{i=1}^n i^2",
         "\\B{\\T(37){\\B{\\C(i)\\T(17){\\B{\\C(2)}}}\\B{\\C(i)\\S(187)\\C(1)}\\B{\\C(n)}\\L(450,1)}}"},
        {"\\prod_k a_k^2", "\\B{\\T(36){\\B{\\C(a)\\T(15){\\B{\\C(k)}\\B{\\C(2)}}}\\B{\\C(k)}\\L(389,1)}}"},
        {"\\int_0^\\infty e^{-x^2}\\,dx",
         "\\B{\\T(32){\\B{\\C(e)\\T(17){\\B{\\S(291)\\C(x)\\T(17){\\B{\\C(2)}}}}}\\B{\\C(0)}\\B{\\S(227)}"
         "\\I(0,1)}\\SP(9)\\C(d)\\C(x)}"},
        {"\\oint_C f'(z)\\,dz",
         "\\B{\\T(31){\\B{\\A(1,5){\\C(f)}}\\B{\\C(C)}\\I(1,1)}\\C(\\()\\C(z)\\C(\\))\\SP(9)\\C(d)\\C(z)}"},
        // A script on an empty base right after the limits is a script of the sign, not one before what follows.
        {"\\sum_a^b{}^2 x",
         "\\B{\\T(37){\\B{}\\B{\\C(a)}\\B{\\C(b)}\\L(450,1)}\\T(17){\\B{\\C(2)}}\\C(x)}"},
        // After a blank it stands before what follows it.
        {"\\sum_a^b {}^2 x",
         "\\B{\\T(37){\\B{}\\B{\\C(a)}\\B{\\C(b)}\\L(450,1)}\\T(20){\\B{\\C(2)}}\\C(x)}"},
        {"\\sum x^2", "\\B{\\T(35){\\B{\\C(x)\\T(17){\\B{\\C(2)}}}\\L(450,1)}}"},
        // A body that is a sign itself takes its own body.
        {"\\sum_i\\sum_j a_{ij}^2",
         "\\B{\\T(36){\\B{\\T(36){\\B{\\C(a)\\T(15){\\B{\\C(i)\\C(j)}\\B{\\C(2)}}}\\B{\\C(j)}"
         "\\L(450,1)}}\\B{\\C(i)}\\L(450,1)}}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::string content = LatexContentBare(std::string("$") + c.Text + "$");
        EXPECT_EQ(content, c.Content);
        EXPECT_EQ(LatexContentBare(LatexExported(QxfWithContent(content))), content);
    }
    // Nested signs are bounded like nested groups.
    std::string deep;
    for (int i = 0; i < 300; ++i) {
        deep += "\\sum ";
    }
    EXPECT_EQ(LatexTree("$" + deep + "x$").rfind("FAIL 8", 0), 0u);
}

// Text mode keeps the blanks between its words, each run one word space.
TEST_F(LatexElements, TextKeepsItsBlanks) {
    struct Case {
        const char* Text;
        const char* Content;
    };
    const Case cases[] = {
        {"\\text{if } x > 0", "\\B{\\C[,,,7,,,,,,](i)\\C[,,,7,,,,,,](f)\\SP(12)\\C(x)\\C(>)\\C(0)}"},
        {"\\mbox{a  b}", "\\B{\\C[,,,7,,,,,,](a)\\SP(12)\\C[,,,7,,,,,,](b)}"},
        {"\\textrm{ a b}", "\\B{\\SP(12)\\C[,,,7,,,,,,](a)\\SP(12)\\C[,,,7,,,,,,](b)}"},
        // A letter beyond ASCII stands upright with the rest of its word, not in the math style between them.
        {"\\text{f\xC3\xBCr } \\mathrm{\xC3\xA9}",
         "\\B{\\C[,,,7,,,,,,](f)\\C[,,,7,,,,,,](\xFC)\\C[,,,7,,,,,,](r)\\SP(12)\\C[,,,,,0,,1,0,](\xE9)}"},
        // The blank that ends a command's name is no space.
        {"\\text{\\alpha b}", "\\B{\\S(57)\\C[,,,7,,,,,,](b)}"},
        // Math keeps dropping them.
        {"a  b", "\\B{\\C(a)\\C(b)}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::string content = LatexContentBare(std::string("$") + c.Text + "$");
        EXPECT_EQ(content, c.Content);
    }
    const std::string content = LatexContentBare("$\\text{if } x$");
    EXPECT_EQ(LatexContentBare(LatexExported(QxfWithContent(content))), content);
}

TEST_F(LatexElements, FaultsEndCleanly) {
    // Blanks at the end leave no report.
    EXPECT_EQ(LatexTree("$x   $"), "Char \"x\" strut=0 k=9 set=0 f=-1 si=-1\n");
    EXPECT_EQ(ErrorCode(), 0);
    // A token that cannot be read fails the read with its report.
    EXPECT_EQ(LatexTree("$a \\kern pt$"), "FAIL 8 CMlLatex::GetSizeParameter\n");
    // A command whose argument is missing names itself and the text it ends, in a group as at the top.
    EXPECT_EQ(LatexTree("$x^$"), "FAIL 8 nothing follows \"^\" at the end of \"x^\"\n");
    EXPECT_EQ(LatexTree("$a+{b_ }$").rfind("FAIL 8 nothing follows \"_\" at the end of \"b_\"\n", 0), 0u);
    EXPECT_EQ(LatexTree("$\\frac{1}$"), "FAIL 8 nothing follows \"\\frac\" at the end of \"\\frac{1}\"\n");
    EXPECT_EQ(LatexTree("$" + std::string(50, 'y') + "^$"),
              "FAIL 8 nothing follows \"^\" at the end of \"" + std::string(39, 'y') + "^\"\n");
    // Nesting beyond the limit is refused before the stack is at risk.
    const std::string deep = "$" + std::string(10000, '{') + "x" + std::string(10000, '}') + "$";
    EXPECT_EQ(LatexTree(deep).substr(0, 30), "FAIL 8 CMlLatex::ReadElements\n");
    std::string scripts = "$x";
    for (int i = 0; i < 10000; ++i) {
        scripts += "^{x";
    }
    scripts += std::string(10000, '}') + "$";
    EXPECT_EQ(LatexTree(scripts).substr(0, 30), "FAIL 8 CMlLatex::ReadElements\n");
    // An open brace leaves the segment without its end.
    std::string qxf;
    bool back = false;
    std::string backText;
    EXPECT_FALSE(MlConvertLatexToQxf("x^{", qxf, LatexTarget(), back, backText));
    EXPECT_EQ(ErrorCode(), 8);
    // Nesting inside the limit reads.
    const std::string inside = "$" + std::string(200, '{') + "x" + std::string(200, '}') + "$";
    EXPECT_EQ(LatexTree(inside), "Char \"x\" strut=0 k=9 set=0 f=-1 si=-1\n");
    LatexQxf(inside);
}

// QXF of characters, symbols, scripts, integrals and big operators written as LaTeX and read back gives the same
// tree, style fields aside.
TEST_F(LatexElements, ExportedLatexReadsBack) {
    const char* const contents[] = {
        "\\B{\\C(a)\\S(378)\\C(c)\\S(187)\\C(1)\\S(195)\\S(14)}",
        "\\B{\\C(x)\\T(15){\\B{\\C(i)}\\B{\\C(2)}}}",
        "\\B{\\C(x)\\T(16){\\B{\\C(i)}}\\C(y)\\T(17){\\B{\\C(2)}}}",
        "\\B{\\T(32){\\B{\\C(f)}\\B{\\C(0)}\\B{\\C(1)}\\I(0,1)}\\C(d)\\C(x)}",
        "\\B{\\T(39){\\B{\\C(x)}\\B{\\C(i)}\\B{\\C(n)}\\L(450,1)}}",
    };
    for (const char* content : contents) {
        SCOPED_TRACE(content);
        const std::string qxf = QxfWithContent(content);
        const std::string original = LatexRoundTripShape(qxf);
        ASSERT_GT(std::count(original.begin(), original.end(), '\n'), 3);
        const std::string latex = LatexExported(qxf);
        SCOPED_TRACE(latex);
        // The content block read back, under the settings the converters' parser reads.
        EXPECT_EQ(LatexRoundTripShape(QxfWithContent(LatexContentOf(LatexQxf(latex)))), original);
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
