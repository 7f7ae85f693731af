// LaTeX export: a control word ends where the equation's next element begins, in all three flavours.
#include "convert_export/export_test_support.h"
#include "convert_export/latex_join_cases.h"

namespace QX_TEST_FILE {
namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

TEST_F(ExportTest, NoControlWordRunsIntoTheLetterAfterIt) {
    for (uint16_t flavour : {0, 1, 2}) {
        for (const LatexJoinCase& c : LatexJoinCases(flavour)) {
            SCOPED_TRACE("flavour " + std::to_string(flavour) + " " + c.Body);
            const std::string latex = LatexJoinConvert(QxfWithContent(c.Body), flavour);
            const size_t at = latex.find(c.Command);
            ASSERT_NE(at, std::string::npos) << latex;
            // A command that ends in a brace ("\operatorname{cov}") needs nothing after it.
            for (size_t pos = at; IsLetter(c.Command.back()) && pos != std::string::npos;
                 pos = latex.find(c.Command, pos + 1)) {
                const size_t end = pos + c.Command.size();
                EXPECT_FALSE(end < latex.size() && IsLetter(latex[end])) << latex;
            }
            EXPECT_NE(latex.find(c.Follower, at + c.Command.size()), std::string::npos) << latex;
        }
    }
}

TEST_F(ExportTest, ControlWordSeparationAddsOneBlankAndNothingElse) {
    struct Case {
        const char* Body;
        const char* Latex; // flavours 0, 1 and 2 alike
    };
    const Case cases[] = {
        {"\\B{\\C(a)\\C(cos)\\C(b)}", "a\\cos b"},
        {"\\B{\\C(sin)\\C(y)}", "\\sin y"},
        {"\\B{\\C(lim)\\C(Re)\\C(x)}", "\\lim Rex"},
        // A digit or an operator ends the control word by itself.
        {"\\B{\\C(sin)\\C(2)}", "\\sin2"},
        {"\\B{\\C(sin)\\C(+)}", "\\sin+"},
        {"\\B{\\C(ln)\\C(sin)\\C(x)}", "\\ln\\sin x"},
        // Small Greek letters are italic in TeX's own face: the words stand side by side.
        {"\\B{\\S(57)\\S(81)}", "\\alpha\\beta"},
        {"\\B{\\S(227)\\S(129)}", "\\infty\\cdot"},
        // Characters beside a symbol already stand in braces; a row after a symbol gets the blank.
        {"\\B{\\S(227)\\C(x)}", "\\infty x"},
        {"\\B{\\S(227)\\B{\\C(x)}}", "\\infty x"},
        // Rows in rows join as one text: across their ends, however deep.
        {"\\B{\\S(227)\\B{\\B{\\B{\\C(x)}\\C(sin)}}\\B{\\C(y)}}", "\\infty x\\sin y"},
        // Control symbols and braces end nothing that needs ending.
        {"\\B{\\C(a)\\SP(9)\\C(b)}", "a\\,b"},
        {"\\B{\\T(11){\\B{\\C(x)}\\V(0)}\\C(y)}", "\\sqrt{x}y"},
    };
    for (uint16_t flavour : {0, 1, 2}) {
        for (const Case& c : cases) {
            EXPECT_EQ(LatexJoinConvert(QxfWithContent(c.Body), flavour), c.Latex)
                << "flavour " << flavour << " " << c.Body;
        }
    }
}

TEST_F(ExportTest, FunctionNamesWithoutALatexCommandAreWrittenAsOperators) {
    // Plain LaTeX without amsmath builds the operator from its letters.
    EXPECT_EQ(LatexJoinConvert(QxfWithContent("\\B{\\C(cov)\\C(y)}"), 0, 0), "\\mathop{\\mathrm{cov}}\\nolimits y");
    EXPECT_EQ(LatexJoinConvert(QxfWithContent("\\B{\\C(cosec)\\C(2)}"), 0, 0), "\\mathop{\\mathrm{cosec}}\\nolimits2");
    // A word in the function style that is no function name of the program is one operator name as well, never
    // letters set one by one.
    EXPECT_EQ(LatexJoinConvert(QxfWithContent("\\B{\\C[,,,,,0,,1,0,](sgn)\\C(x)}"), 0, 0),
              "\\mathop{\\mathrm{sgn}}\\nolimits x");
    EXPECT_EQ(LatexJoinConvert(QxfWithContent("\\B{\\C[,,,,,0,,1,0,](sin)\\C(x)}"), 0, 0), "\\sin x");
    // Upright letters that a letter beyond ASCII continues are part of that word ("Gr" of "Größe", "na" of
    // "naïve"): one word of text, not an operator name, whichever side the letter stands on.
    EXPECT_EQ(LatexJoinConvert(QxfWithContent("\\B{\\C[,,,,,0,,1,0,](Gr)\\u[,,,,,0,,1,0,](246,223)\\C[,,,,,0,,1,0,](e)}"),
                               1),
              "\\text{Gr\xC3\xB6\xC3\x9F" "e}");
    EXPECT_EQ(LatexJoinConvert(QxfWithContent("\\B{\\u[,,,,,0,,1,0,](233)\\C[,,,,,0,,1,0,](te)}"), 1),
              "\\text{\xC3\xA9te}");
    for (uint16_t flavour : {0, 1, 2}) {
        EXPECT_EQ(LatexJoinConvert(QxfWithContent("\\B{\\C(cov)\\C(y)}"), flavour), "\\operatorname{cov}y");
        EXPECT_EQ(LatexJoinConvert(QxfWithContent("\\B{\\C(cosec)\\C(2)}"), flavour), "\\operatorname{cosec}2");
        EXPECT_EQ(LatexJoinConvert(QxfWithContent("\\B{\\C[,,,,,0,,1,0,](sgn)\\C(x)}"), flavour),
                  "\\operatorname{sgn}x");
    }
}

TEST_F(ExportTest, CommentLinesAreNotSeparated) {
    // A symbol without a character (a segment of a stretched brace) leaves a comment line; the line end after it
    // already ends it.
    MlLatexOptions options;
    options.CompactFormat = 1;
    options.Flavour = 0;
    options.WarningComment = 1;
    options.DocumentClass = 0;
    std::string out;
    ASSERT_TRUE(MlConvertQxfToLatex(QxfWithContent("\\B{\\C(sin)\\S(111)\\C(y)}"), out, options, "", "", ""));
    EXPECT_EQ(out, "$\n\\sin%The Symbol was not converted:111\ny\n$\n");
}

// A run in the text style is LaTeX text with its blanks, one group for runs side by side (letters of other
// scripts too), the characters TeX treats specially as their text-mode commands; without amsmath an \mbox.
TEST_F(ExportTest, TextStyleRunsAreTextWithTheirBlanks) {
    const struct {
        const char* Body;
        const char* Latex;
    } cases[] = {
        {"\\B{\\C[,,,7,,,,0,,](Theorem 1:)\\C(x)}", "\\text{Theorem 1:}x"},
        {"\\B{\\C[,,,7,,,,0,,](a\\\\b{c}<>_^~$%&#)}",
         "\\text{a\\textbackslash{}b\\{c\\}\\textless{}\\textgreater{}\\_\\textasciicircum{}\\textasciitilde{}\\$\\%\\&\\#}"},
        {"\\B{\\u(1078,1098)\\C(x)}", "\\text{\xD0\xB6\xD1\x8A}x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LatexJoinConvert(QxfWithContent(c.Body), 1), c.Latex) << c.Body;
    }
    EXPECT_EQ(LatexJoinConvert(QxfWithContent("\\B{\\C[,,,7,,,,0,,](if)\\SP(12)\\C(x)}"), 0, 0), "\\mbox{if }x");
}

}  // namespace
}  // namespace QX_TEST_FILE
