// LaTeX pasted into the window as other programs and people write it: a row break's extra space in every
// environment, a line break outside any environment, TeX's other delimiters after \left and \right, a root index's
// nudges, the double arrow over a base, the negative thin space and the slanted capital Greek letters. Each is read as
// what it means, never as the text of its brackets or its name.
#include <gtest/gtest.h>

#include <string>

#include "convert_import/latex_fixture.h"
#include "convert_import/pasted_window_content.h"

namespace QX_TEST_FILE {
namespace {

// "\\[length]" ends a row with extra space below it in every environment: the length is never the text of the next
// row. The editor's matrix has one row gap, so a matrix drops it; a bracket that holds no length stays the row's.
TEST(PastedLatexRows, ARowsExtraSpaceIsNeverText) {
    ExpectPastes({
        {"\\begin{array}{c} a \\\\[2pt] b \\end{array}", "\\M(1,0){\\B{\\LS(2,2,1.99253)\\C(a)}\\B{\\C(b)}}"},
        {"\\begin{pmatrix}a&b\\\\[1ex]c&d\\end{pmatrix}",
         "\\B{\\T(0,3){\\B{\\T(47,2,2,0,1){\\R(1,0){\\B{\\LS(2,1,43.0554)\\C(a)}\\B{\\C(c)}}\\R(1,0){\\B{\\C(b)}"
         "\\B{\\C(d)}}}}\\V(3)\\V(4)}}"},
        {"\\begin{aligned}x&=1\\\\[3pt]y&=2\\end{aligned}",
         "\\B{\\T(47,2,2,0,2){\\R(2,0){\\B{\\LS(2,2,2.98879)\\C(x)}\\B{\\C(y)}}\\R(0,0){\\B{\\S(187)\\C(1)}"
         "\\B{\\S(187)\\C(2)}}}}"},
        {"\\begin{cases}x&x>0\\\\[2pt]-x&x\\le0\\end{cases}",
         "\\B{\\T(1,3){\\B{\\T(47,2,2,0,0){\\R(0,0){\\B{\\LS(2,2,1.99253)\\C(x)}\\B{\\S(291)\\C(x)}}\\R(0,0){"
         "\\B{\\C(x)\\C(>)\\C(0)}\\B{\\C(x)\\S(257)\\C(0)}}}}\\V(7)}}"},
        // The starred break, and a blank before the bracket.
        {"\\begin{bmatrix}a\\\\*[2pt]b\\end{bmatrix}",
         "\\B{\\T(0,3){\\B{\\T(47,2,1,0,1){\\R(1,0){\\B{\\LS(2,2,1.99253)\\C(a)}\\B{\\C(b)}}}}\\V(5)\\V(6)}}"},
        {"\\begin{pmatrix}a&b\\\\ [1ex]c&d\\end{pmatrix}",
         "\\B{\\T(0,3){\\B{\\T(47,2,2,0,1){\\R(1,0){\\B{\\LS(2,1,43.0554)\\C(a)}\\B{\\C(c)}}\\R(1,0){\\B{\\C(b)}"
         "\\B{\\C(d)}}}}\\V(3)\\V(4)}}"},
        // A rule after the space still rules the row.
        {"\\begin{array}{cc} a & b \\\\[2pt] \\hline c & d \\end{array}",
         "\\B{\\T(47,2,2,0,1){\\HL(23,0,0,1)\\R(1,0){\\B{\\LS(2,2,1.99253)\\C(a)}\\B{\\C(c)}}\\R(1,0){\\B{\\C(b)}"
         "\\B{\\C(d)}}}}"},
        {"\\begin{matrix}a\\\\ [x]\\end{matrix}",
         "\\B{\\T(47,2,1,0,1){\\R(1,0){\\B{\\C(a)}\\B{\\C(\\[)\\C(x)\\C(\\])}}}}"},
    });
}

// Outside any environment "\\\\", "\\cr" and "\\newline" break the line, as KaTeX and MathJax read them: a
// multi-line equation. A break after the last line adds none; each line keeps what it holds.
TEST(PastedLatexRows, ABreakOutsideAnEnvironmentIsANewLine) {
    ExpectPastes({
        {"a \\\\ b", "\\M(0,0){\\B{\\C(a)}\\B{\\C(b)}}"},
        {"a\\\\b", "\\M(0,0){\\B{\\C(a)}\\B{\\C(b)}}"},
        {"a \\cr b", "\\M(0,0){\\B{\\C(a)}\\B{\\C(b)}}"},
        {"a \\newline b", "\\M(0,0){\\B{\\C(a)}\\B{\\C(b)}}"},
        {"x \\cr y \\cr", "\\M(0,0){\\B{\\C(x)}\\B{\\C(y)}}"},
        {"a+b \\\\ c=d \\\\", "\\M(0,0){\\B{\\C(a)\\S(378)\\C(b)}\\B{\\C(c)\\S(187)\\C(d)}}"},
        {"a \\\\* b", "\\M(0,0){\\B{\\C(a)}\\B{\\C(b)}}"},
        {"a \\\\", "\\B{\\C(a)}"},
        {"\\frac{x}{y} \\cr z \\cr", "\\M(0,0){\\B{\\T(6){\\B{\\C(y)}\\B{\\C(x)}\\V(23)}}\\B{\\C(z)}}"},
    });
}

// The extra space is the space after the line where the lines are the editor's: each line's own, in the unit
// TeX's length gives (its point is 1/72.27 inch, an em the size, an ex 0.430554 em). A line the paste sets into the
// window's lines keeps it.
TEST(PastedLatexRows, TheExtraSpaceIsTheSpaceAfterItsLine) {
    const struct {
        const char* Length;
        const char* Setting;  // the line's spacing, "" for none
    } lengths[] = {
        {"2pt", "\\LS(2,2,1.99253)"}, {"1em", "\\LS(2,1,100)"},     {"1ex", "\\LS(2,1,43.0554)"},
        {"3mm", "\\LS(2,4,3)"},       {"1cm", "\\LS(2,4,10)"},      {"0.5in", "\\LS(2,5,0.5)"},
        {"1pc", "\\LS(2,6,0.996264)"}, {"9mu", "\\LS(2,1,50)"},     {"-1pt", "\\LS(2,2,-0.996264)"},
        {" 2 PT ", "\\LS(2,2,1.99253)"}, {"0pt", ""},               {"99999in", "\\LS(2,5,100)"},
    };
    for (const auto& l : lengths) {
        SCOPED_TRACE(l.Length);
        EXPECT_EQ(LatexContentBare(std::string("a \\\\[") + l.Length + "] b"),
                  std::string("\\M(0,0){\\B{\\C(a)") + l.Setting + "}\\B{\\C(b)}}");
    }
    EXPECT_EQ(LatexContentBare("\\begin{gathered} a \\\\[3pt] b \\\\[-1pt] c\\end{gathered}"),
              "\\M(1,0){\\B{\\C(a)\\LS(2,2,2.98879)}\\B{\\C(b)\\LS(2,2,-0.996264)}\\B{\\C(c)}}");
    // The window's lines keep every line's spacing, the first line's too (it goes on from the caret's line).
    ExpectPastes({
        {"\\begin{array}{c} a \\\\[2pt] b \\\\[1em] c \\end{array}",
         "\\M(1,0){\\B{\\LS(2,2,1.99253)\\C(a)}\\B{\\LS(2,1,100)\\C(b)}\\B{\\C(c)}}"},
        {"\\begin{gathered} a \\\\[3pt] b \\\\[-1pt] c\\end{gathered}",
         "\\M(1,0){\\B{\\LS(2,2,2.98879)\\C(a)}\\B{\\LS(2,2,-0.996264)\\C(b)}\\B{\\C(c)}}"},
    });
}

// Any length TeX takes after a row break is the row's space, never the text of the next row: a length register
// (by the value LaTeX gives it in a 10-point document: \jot 3pt, \baselineskip 12pt) times a factor, glue by its
// natural width, a decimal comma, signs and "true" units. The window's lines keep it as the line's space; a matrix
// drops it; a register of no known value is dropped too.
TEST(PastedLatexRows, AnyTexLengthIsTheRowsSpace) {
    const struct {
        const char* Length;
        const char* Setting;  // the line's spacing, "" for none
    } lengths[] = {
        {"\\jot", "\\LS(2,2,2.98879)"},
        {"2\\jot", "\\LS(2,2,5.97758)"},
        {"2 \\jot", "\\LS(2,2,5.97758)"},
        {"-\\jot", "\\LS(2,2,-2.98879)"},
        {"0.5\\baselineskip", "\\LS(2,2,5.97758)"},
        {"0,5\\baselineskip", "\\LS(2,2,5.97758)"},
        {"\\medskipamount", "\\LS(2,2,5.97758)"},
        {"\\bigskipamount", "\\LS(2,2,11.9552)"},
        {"1ex plus 2pt", "\\LS(2,1,43.0554)"},
        {"3pt plus 1fil minus 1pt", "\\LS(2,2,2.98879)"},
        {"3pt plus1fill", "\\LS(2,2,2.98879)"},
        {"2pt minus 1pt", "\\LS(2,2,1.99253)"},
        {"1,5pt", "\\LS(2,2,1.4944)"},
        {"1truept", "\\LS(2,2,0.996264)"},
        {"--2pt", "\\LS(2,2,1.99253)"},
        {"- 2pt", "\\LS(2,2,-1.99253)"},
        {".5em", "\\LS(2,1,50)"},
        {"2px", "\\LS(2,2,2)"},
        {"2pt\\relax", "\\LS(2,2,1.99253)"},
        {"\\z@", ""},
        {"\\mylength", ""},
        {"3\\someskip plus 1pt", ""},
        {"1000000\\baselineskip", "\\LS(2,2,7200)"},
    };
    for (const auto& l : lengths) {
        SCOPED_TRACE(l.Length);
        EXPECT_EQ(LatexContentBare(std::string("a \\\\[") + l.Length + "] b"),
                  std::string("\\M(0,0){\\B{\\C(a)") + l.Setting + "}\\B{\\C(b)}}");
    }
    // Through the window's paste, in the environments where the rows are lines and in a matrix.
    ExpectPastes({
        {"a \\\\[\\jot] b \\\\[2\\jot] c",
         "\\M(0,0){\\B{\\LS(2,2,2.98879)\\C(a)}\\B{\\LS(2,2,5.97758)\\C(b)}\\B{\\C(c)}}"},
        {"\\begin{gathered} a \\\\[0.5\\baselineskip] b \\\\[1ex plus 2pt] c \\\\[1,5pt] d\\end{gathered}",
         "\\M(1,0){\\B{\\LS(2,2,5.97758)\\C(a)}\\B{\\LS(2,1,43.0554)\\C(b)}\\B{\\LS(2,2,1.4944)\\C(c)}"
         "\\B{\\C(d)}}"},
        {"\\begin{array}{c} a \\\\[\\mylength] b \\end{array}", "\\M(1,0){\\B{\\C(a)}\\B{\\C(b)}}"},
        {"\\begin{pmatrix}a&b\\\\[2\\jot]c&d\\end{pmatrix}",
         "\\B{\\T(0,3){\\B{\\T(47,2,2,0,1){\\R(1,0){\\B{\\LS(2,2,5.97758)\\C(a)}\\B{\\C(c)}}\\R(1,0){\\B{\\C(b)}"
         "\\B{\\C(d)}}}}\\V(3)\\V(4)}}"},
        {"\\begin{aligned}x&=1\\\\[1ex plus 1pt minus 1pt]y&=2\\end{aligned}",
         "\\B{\\T(47,2,2,0,2){\\R(2,0){\\B{\\LS(2,1,43.0554)\\C(x)}\\B{\\C(y)}}\\R(0,0){\\B{\\S(187)\\C(1)}"
         "\\B{\\S(187)\\C(2)}}}}"},
    });
    // A bracket that holds no length stays the next row's text, as before.
    for (const char* notALength : {"x", "2", "pt", "2pt plus", "2pt x", "\\alpha+1", "2\\jot 1pt"}) {
        SCOPED_TRACE(notALength);
        EXPECT_NE(LatexContentBare(std::string("a \\\\[") + notALength + "] b").find("\\C(\\[)"), std::string::npos);
    }
}

// TeX's other delimiters after \left and \right: the fence the editor has (the white brackets), else the character
// at the fence's place, spaced as the opening or closing it stands for; a side that the editor's fence draws stays
// that fence.
TEST(PastedLatexDelimiters, EveryDelimiterKeepsItsPlace) {
    ExpectPastes({
        {"\\left\\llbracket x\\right\\rrbracket", "\\B{\\T(0,3){\\B{\\C(x)}\\V(33)\\V(34)}}"},
        {"\\left\\lBrack x\\right\\rBrack", "\\B{\\T(0,3){\\B{\\C(x)}\\V(33)\\V(34)}}"},
        {"\\left\\uparrow x\\right\\downarrow", "\\B{\\S[,,,,5,,,,,](493)\\C(x)\\S[,,,,6,,,,,](177)}"},
        {"\\left\\Uparrow x\\right\\Downarrow", "\\B{\\S[,,,,5,,,,,](46)\\C(x)\\S[,,,,6,,,,,](9)}"},
        {"\\left\\updownarrow x\\right\\Updownarrow", "\\B{\\S[,,,,5,,,,,](494)\\C(x)\\S[,,,,6,,,,,](47)}"},
        {"\\left\\lgroup x\\right\\rgroup", "\\B{\\u[,,,,5,,,,,](10222)\\C(x)\\u[,,,,6,,,,,](10223)}"},
        {"\\left\\lmoustache x\\right\\rmoustache", "\\B{\\u[,,,,5,,,,,](9136)\\C(x)\\u[,,,,6,,,,,](9137)}"},
        {"\\left\\backslash x\\right/", "\\B{\\S[,,,,5,,,,,](70)\\C(x)\\C[,,,,6,,,,,](/)}"},
        {"\\left\\uparrow\\frac{a}{b}\\right\\downarrow",
         "\\B{\\S[,,,,5,,,,,](493)\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}\\S[,,,,6,,,,,](177)}"},
        {"\\left( x\\right\\Uparrow", "\\B{\\T(1,3){\\B{\\C(x)}\\V(3)}\\S[,,,,6,,,,,](46)}"},
        {"\\left. x\\right\\uparrow", "\\B{\\C(x)\\S[,,,,6,,,,,](493)}"},
        {"\\bigl\\uparrow x\\bigr\\downarrow", "\\B{\\S[,,,,5,,,,,](493)\\C(x)\\S[,,,,6,,,,,](177)}"},
        {"\\left. x \\right.", "\\B{\\C(x)}"},
    });
}

// A root index's nudges are no text; \Overrightarrow is a double arrow over its base; "\\!" is the editor's negative
// thin space, the one KaTeX's MathML of it pastes as; \varGamma and its kin are the slanted capitals, as \mathit
// makes them (a small Greek letter keeps its face).
TEST(PastedLatexDelimiters, NudgesArrowsSpacesAndSlantedCapitals) {
    ExpectPastes({
        {"\\sqrt[\\leftroot{-2}\\uproot{2}3]{x}", "\\B{\\T(12,0){\\B{\\C(x)}\\B{\\C(3)}\\V(0)}}"},
        {"\\sqrt[\\uproot{3}n]{x}", "\\B{\\T(12,0){\\B{\\C(x)}\\B{\\C(n)}\\V(0)}}"},
        {"\\Overrightarrow{AB}", "\\B{\\T(23){\\B{\\C(AB)}\\B{\\S(37)}}}"},
        {"a\\!b", "\\B{\\C(a)\\SP(33)\\C(b)}"},
        {"a\\negthinspace b", "\\B{\\C(a)\\SP(33)\\C(b)}"},
        {"\\varGamma", "\\B{\\S[,,,,,,,4,,](14)}"},
        {"\\varOmega(x)", "\\B{\\S[,,,,,,,4,,](29)\\C(\\()\\C(x)\\C(\\))}"},
        {"\\mathit{\\Gamma}", "\\B{\\S[,,,,,,,4,,](14)}"},
        {"\\Gamma", "\\B{\\S(14)}"},
    });
    EXPECT_EQ(PastedContent("a\\!b"),
              PastedContent("<math><mi>a</mi><mspace width=\"-0.1667em\"/><mi>b</mi></math>"));
    EXPECT_EQ(PastedContent("\\varDelta"), PastedContent("\\mathit{\\Delta}"));
    EXPECT_NE(PastedContent("\\varDelta"), PastedContent("\\Delta"));
}

}  // namespace
}  // namespace QX_TEST_FILE
