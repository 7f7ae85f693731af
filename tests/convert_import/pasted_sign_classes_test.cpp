// Signs pasted by a LaTeX name that no symbol row holds (amssymb's \Vvdash, amsmath's \lvert, TeX's \lgroup, a
// negated relation that has no sign of its own in the program) are kept as their characters with the class TeX
// gives them: the window spaces them as TeX and as its own signs of that class, the saved document keeps the class
// in the character's attribute list where older builds read it too, and the exports keep the sign. Text pasted
// with TeX's quote ligatures holds the quotation marks TeX prints.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "convert/export/ml_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert_export/qxf_fixture.h"
#include "convert_import/latex_fixture.h"
#include "model/ceq.h"
#include "support/row_gaps.h"
#include "support/run_tool.h"
#include "support/window_paste.h"

namespace QX_TEST_FILE {
namespace {

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of("\r\n");
    const size_t last = text.find_last_not_of("\r\n");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

using testtools::ClassGap;
using testtools::FindCharacter;

// A sign pasted between the letters A and B, as the window holds and lays it out.
struct PastedSign {
    std::string Content;   // the content the window saves
    std::string Reopened;  // the same after the saved document is opened again
    std::string Saved;     // the whole saved document
    uint32_t Code = 0;     // the sign's character code or symbol row
    uint32_t Subtype = 0;
    bool OwnClass = false;  // the sign has a spacing class of its own
    uint32_t Class = 0;
    int32_t Before = 0;  // ClassGap between A and the sign
    int32_t After = 0;   // ClassGap between the sign and B
};

// The formula (A, a sign, B) pasted into the window.
PastedSign PasteFormula(const std::string& formula) {
    const std::string& sign = formula;
    PastedSign out;
    const testtools::WindowDocument window = testtools::PasteInWindow(formula, [&](ceqn_editor& engine) {
        const ceq* a = FindCharacter(engine.GetRoot(), 'A');
        ASSERT_NE(a, nullptr) << sign;
        const ceq* middle = a->next;
        ASSERT_NE(middle, nullptr) << sign;
        const ceq* b = middle->next;
        ASSERT_NE(b, nullptr) << sign;
        ASSERT_EQ(b->param, static_cast<uint32_t>('B')) << sign;
        out.Code = middle->param;
        out.Subtype = middle->subtype;
        out.OwnClass = (middle->flags & ceq::kFlagOwnSpacingClass) != 0;
        out.Class = middle->spacingClass;
        out.Before = ClassGap(a, middle);
        out.After = ClassGap(middle, b);
    });
    MlResetConversionContext();
    out.Saved = window.Saved;
    out.Content = Trimmed(LatexContentOf(window.Saved));
    out.Reopened = Trimmed(LatexContentOf(window.Reopened));
    return out;
}

PastedSign PasteBetweenLetters(const std::string& sign) { return PasteFormula("A" + sign + " B"); }

// The LaTeX of a kind (0 LaTeX, 1 AMS-LaTeX) of the window's document.
std::string Latex(const std::string& qxf, uint16_t kind) {
    MlLatexOptions options;
    options.CompactFormat = 1;
    options.Flavour = kind;
    std::string latex;
    EXPECT_TRUE(MlConvertQxfToLatex(qxf, latex, options, "", "", "")) << CMlError::Instance().GetDetail();
    MlResetConversionContext();
    return latex;
}

// The formula of a LaTeX export, without the "$" around it.
std::string Formula(const std::string& latex) {
    const size_t first = latex.find('$');
    const size_t last = latex.rfind('$');
    return first != std::string::npos && last > first ? latex.substr(first + 1, last - first - 1) : latex;
}

constexpr uint32_t kOrdinary = 0;
constexpr uint32_t kLargeOperator = 1;
constexpr uint32_t kRelation = 4;
constexpr uint32_t kOpening = 5;
constexpr uint32_t kClosing = 6;
constexpr uint32_t kPunctuation = 7;

struct SignCase {
    const char* Latex;      // the sign as pasted between A and B
    uint32_t Subtype;       // the node the window holds: 0 a character, 2 a symbol
    uint32_t Code;          // its character code or symbol row
    uint32_t TexClass;      // TeX's class of the sign
    bool Own;               // kept as the node's own class (its code or row alone gives another)
    const char* Reference;  // the window's own sign of the same class ("" when none)
    bool ExportedAsItsCode = false;  // the LaTeX kinds write the character's own name (".", "\\cdot")
};

// Each sign with TeX's class of it, as pdflatex sets it (see TexSetsTheseClasses below).
const SignCase kSigns[] = {
    {"\\Vvdash", 0, 0x22AA, kRelation, true, "\\Vdash"},
    {"\\eqsim", 0, 0x2242, kRelation, true, "\\Vdash"},
    {"\\lvert", 0, '|', kOpening, true, "("},
    {"\\rvert", 0, '|', kClosing, true, ")"},
    {"\\lVert", 2, 50, kOpening, true, "("},
    {"\\rVert", 2, 50, kClosing, true, ")"},
    {"\\lgroup", 0, 0x27EE, kOpening, true, "("},
    {"\\rgroup", 0, 0x27EF, kClosing, true, ")"},
    {"\\ulcorner", 0, 0x231C, kOpening, true, "("},
    {"\\lrcorner", 0, 0x231F, kClosing, true, ")"},
    {"\\lmoustache", 0, 0x23B0, kOpening, true, "("},
    {"\\rmoustache", 0, 0x23B1, kClosing, true, ")"},
    {"\\llbracket", 0, 0x27E6, kOpening, true, "("},
    {"\\rrbracket", 0, 0x27E7, kClosing, true, ")"},
    {"\\iiiint", 0, 0x2A0C, kLargeOperator, true, ""},
    {"\\ldotp", 0, '.', kPunctuation, true, ",", true},
    {"\\cdotp", 2, 129, kPunctuation, true, ",", true},
    {"\\lbrack", 0, '[', kOpening, false, "("},
    {"\\rbrace", 0, '}', kClosing, false, ")"},
    {"\\|", 2, 50, kOrdinary, false, ""},
    {"\\Vert", 2, 50, kOrdinary, false, ""},
    {"\\arrowvert", 0, 0x23D0, kOrdinary, false, ""},
    {"\\backprime", 2, 110, kOrdinary, false, ""},
    {"\\maltese", 0, 0x2720, kOrdinary, false, ""},
};

}  // namespace

// A sign by a name no symbol row holds keeps TeX's class as its own: the window lays it out as it lays out its own
// sign of that class, and the document keeps the class where the character's code alone would give another.
TEST(PastedSignClasses, ASignByANameWithoutASymbolRowIsSpacedAsTexSpacesIt) {
    for (const SignCase& c : kSigns) {
        SCOPED_TRACE(c.Latex);
        const PastedSign sign = PasteBetweenLetters(c.Latex);
        EXPECT_EQ(sign.Subtype, c.Subtype) << sign.Content;
        EXPECT_EQ(sign.Code, c.Code) << sign.Content;
        EXPECT_EQ(sign.OwnClass, c.Own) << sign.Content;
        if (c.Own) {
            EXPECT_EQ(sign.Class, c.TexClass);
            // The class stands in the character's attribute list, at the position the format has for it.
            EXPECT_NE(sign.Content.find(",," + std::to_string(c.TexClass) + ","), std::string::npos) << sign.Content;
        }
        EXPECT_EQ(sign.Reopened, sign.Content);
        if (*c.Reference != '\0') {
            const PastedSign reference = PasteBetweenLetters(c.Reference);
            ASSERT_FALSE(reference.OwnClass) << reference.Content;
            EXPECT_EQ(sign.Before, reference.Before);
            EXPECT_EQ(sign.After, reference.After);
        }
        if (c.TexClass == kOrdinary) {
            EXPECT_EQ(sign.Before, 0);
            EXPECT_EQ(sign.After, 0);
        }
    }
    // The relations are spaced, where the character alone (pasted as such, with no name) is an ordinary sign
    // of text.
    const PastedSign named = PasteBetweenLetters("\\Vvdash");
    EXPECT_GT(named.Before, 0);
    EXPECT_GT(named.After, 0);
}

// A relation negated with "\\not" is a relation, whether the program has a sign of its own for it or keeps the
// negated character; "\\not\\exists" is an ordinary sign.
TEST(PastedSignClasses, NegatedRelationsAreRelations) {
    const PastedSign reference = PasteBetweenLetters("\\Vdash");
    for (const char* negated : {"\\not\\prec", "\\not\\succeq", "\\not\\sqsubseteq", "\\not\\vdash",
                                "\\not\\Vdash", "\\not\\asymp", "\\not\\lesssim", "\\not\\gtrless",
                                "\\not\\leftarrow", "\\not\\Leftrightarrow", "\\not\\trianglelefteq",
                                "\\not\\simeq"}) {
        SCOPED_TRACE(negated);
        const PastedSign sign = PasteBetweenLetters(negated);
        EXPECT_TRUE(sign.Subtype == 2 || (sign.OwnClass && sign.Class == kRelation)) << sign.Content;
        EXPECT_EQ(sign.Before, reference.Before) << sign.Content;
        EXPECT_EQ(sign.After, reference.After) << sign.Content;
    }
    const PastedSign exists = PasteBetweenLetters("\\not\\exists");
    EXPECT_FALSE(exists.OwnClass) << exists.Content;
    EXPECT_EQ(exists.Before, 0) << exists.Content;
}

// A sign pasted as its character in LaTeX keeps the class of the name it stands for, as the AMS-LaTeX export
// writes such signs; a character of the symbol table is the symbol, of its row's class (U+22C5 is \\cdot, a
// binary operator, and not \\cdotp).
TEST(PastedSignClasses, ASignWrittenAsItsCharacterTakesTheClassOfItsName) {
    EXPECT_EQ(PasteFormula("$A\u27EE B$").Content, PasteBetweenLetters("\\lgroup").Content);
    EXPECT_EQ(PasteFormula("$A\u22AA B$").Content, PasteBetweenLetters("\\Vvdash").Content);
    EXPECT_EQ(PasteFormula("$A\u2A0C B$").Content, PasteBetweenLetters("\\iiiint").Content);
    EXPECT_EQ(PasteFormula("$A\u22C5 B$").Content, PasteFormula("$A\\cdot B$").Content);
    EXPECT_EQ(PasteFormula("$A\u2016 B$").Content, PasteBetweenLetters("\\Vert").Content);
}

// The window's own saved document keeps the class, and so does every build that reads the format: a document
// with the class in its attribute list opens with the class.
TEST(PastedSignClasses, TheClassTravelsInTheSavedDocument) {
    const PastedSign sign = PasteBetweenLetters("\\Vvdash");
    const testtools::WindowDocument opened = testtools::OpenInWindow(sign.Saved);
    EXPECT_EQ(Trimmed(LatexContentOf(opened.Saved)), sign.Content);
    EXPECT_NE(sign.Content.find("\\u[,,,,4,"), std::string::npos) << sign.Content;
}

// The exports keep each sign: MathML as the character, AMS-LaTeX by a name TeX reads or as the character, and
// pasting the AMS-LaTeX back gives the same sign with the same class (the opening and closing bars are amsmath's
// \\lvert, \\rvert, \\lVert and \\rVert), except for the dots that the LaTeX kinds write by the character's own
// name whatever their class (".", "\\cdot"; pasted back they are the window's own dots). Plain LaTeX
// writes amssymb's \\Vvdash as a form of LaTeX's own signs, which reads back as the sign, a relation.
TEST(PastedSignClasses, TheExportsKeepTheSign) {
    for (const SignCase& c : kSigns) {
        SCOPED_TRACE(c.Latex);
        const PastedSign sign = PasteBetweenLetters(c.Latex);
        if (c.Code >= 0x80 && c.Subtype == 0) {
            char reference[16];
            std::snprintf(reference, sizeof reference, "&#x%x;", c.Code);
            const std::string mathml = MathMLExported(sign.Saved);
            MlResetConversionContext();
            EXPECT_NE(mathml.find(reference), std::string::npos) << mathml;
        }
        // Pasted back as the export stands, between its "$" signs.
        const std::string formula = Latex(sign.Saved, 1);
        const PastedSign again = PasteFormula(formula);
        EXPECT_EQ(again.Subtype, c.Subtype) << formula;
        EXPECT_EQ(again.Code, c.Code) << formula;
        if (!c.ExportedAsItsCode) {
            EXPECT_EQ(again.Content, sign.Content) << formula;
        }
    }
    const PastedSign sign = PasteBetweenLetters("\\Vvdash");
    const std::string plain = Latex(sign.Saved, 0);
    EXPECT_EQ(Formula(plain).find("Vvdash"), std::string::npos) << plain;
    EXPECT_EQ(PasteFormula(plain).Content, sign.Content) << plain;
}

// pdflatex sets each sign of the table (those of LaTeX, amsmath and amssymb) with the class the table gives it: the
// widths of "A+X+A", "AXA" and "X+A" tell the classes apart, and the sign as written matches only the class of
// the table among \mathord, \mathop, \mathbin, \mathrel, \mathopen, \mathclose and \mathpunct around it.
TEST(PastedSignClasses, TexSetsTheseClasses) {
    const testtools::ScratchFolder scratch("qx_sign_classes_");
    static constexpr const char* kWrappers[] = {"\\mathord{%}", "\\mathop{%}\\nolimits", "", "\\mathbin{%}",
                                                "\\mathrel{%}", "\\mathopen{%}", "\\mathclose{%}", "\\mathpunct{%}"};
    std::string tex =
        "\\documentclass{article}\\usepackage{amsmath}\\usepackage{amssymb}\\begin{document}\n"
        "\\newdimen\\da\\newdimen\\db\n"
        "\\def\\M#1#2{\\setbox0\\hbox{$A+#2+A$}\\da=\\wd0\\setbox0\\hbox{$A#2A$}\\db=\\wd0"
        "\\setbox0\\hbox{$#2+A$}\\typeout{W#1 \\the\\da\\space\\the\\db\\space\\the\\wd0}}\n";
    std::vector<const SignCase*> set;
    for (const SignCase& c : kSigns) {
        const std::string name = c.Latex;
        if (name == "\\llbracket" || name == "\\rrbracket") {
            continue;  // stmaryrd's, which this TeX does not have
        }
        const size_t index = set.size();
        set.push_back(&c);
        tex += "\\M{" + std::to_string(index) + "-9}{" + name + "}\n";
        for (size_t k = 0; k < std::size(kWrappers); ++k) {
            std::string wrapped = kWrappers[k];
            if (wrapped.empty()) {
                continue;
            }
            wrapped.replace(wrapped.find('%'), 1, name);
            tex += "\\M{" + std::to_string(index) + "-" + std::to_string(k) + "}{" + wrapped + "}\n";
        }
    }
    tex += "\\end{document}\n";
    const std::string file = scratch.Write("classes.tex", tex);
    scratch.Run({"pdflatex", "-interaction=nonstopmode", "-output-directory=" + scratch.Path().string(), file});
    std::ifstream logFile(scratch.Path() / "classes.log");
    std::map<std::string, std::string> widths;  // "index-wrapper" -> the three widths
    for (std::string line; std::getline(logFile, line);) {
        if (line.rfind('W', 0) == 0 && line.find(' ') != std::string::npos) {
            widths[line.substr(1, line.find(' ') - 1)] = line.substr(line.find(' ') + 1);
        }
    }
    for (size_t index = 0; index < set.size(); ++index) {
        SCOPED_TRACE(set[index]->Latex);
        const std::string bare = widths[std::to_string(index) + "-9"];
        ASSERT_FALSE(bare.empty());
        std::vector<uint32_t> classes;
        for (uint32_t k = 0; k < std::size(kWrappers); ++k) {
            const auto found = widths.find(std::to_string(index) + "-" + std::to_string(k));
            if (found != widths.end() && found->second == bare) {
                classes.push_back(k);
            }
        }
        EXPECT_EQ(classes, std::vector<uint32_t>{set[index]->TexClass}) << bare;
    }
}

namespace {

// The content the window saves after the paste, the same after it is opened again.
std::string PastedContent(const std::string& text) {
    const testtools::WindowDocument window = testtools::PasteInWindow(text);
    MlResetConversionContext();
    EXPECT_EQ(LatexContentOf(window.Reopened), LatexContentOf(window.Saved)) << text;
    return Trimmed(LatexContentOf(window.Saved));
}

}  // namespace

// Text reads TeX's quote ligatures as the marks TeX prints (two back quotes the left double quotation mark, two
// apostrophes the right one, one back quote or apostrophe the single marks), in every text command: what the window
// holds is what pasting the marks themselves gives. A blank between two quotes keeps them apart, as in TeX.
TEST(PastedTextQuotes, QuoteLigaturesOfTextAreTheMarksTexPrints) {
    const struct {
        const char* Ligatures;
        const char* Marks;  // the same text written with the marks
    } cases[] = {
        {"\\text{``a''}", "\\text{\u201Ca\u201D}"},
        {"\\text{`a'}", "\\text{\u2018a\u2019}"},
        {"\\text{don't}", "\\text{don\u2019t}"},
        {"\\text{```a'''}", "\\text{\u201C\u2018a\u201D\u2019}"},
        {"\\text{`'}", "\\text{\u2018\u2019}"},
        {"\\mbox{``a''}", "\\mbox{\u201Ca\u201D}"},
        {"\\textrm{``a''}", "\\textrm{\u201Ca\u201D}"},
        {"\\textit{``a''}", "\\textit{\u201Ca\u201D}"},
        {"\\textbf{``a''}", "\\textbf{\u201Ca\u201D}"},
        {"x+\\text{``a'' and `b'}", "x+\\text{\u201Ca\u201D and \u2018b\u2019}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Ligatures);
        const std::string content = PastedContent(c.Ligatures);
        EXPECT_EQ(content, PastedContent(c.Marks));
        EXPECT_EQ(content.find('\''), std::string::npos) << content;
        EXPECT_EQ(content.find('`'), std::string::npos) << content;
        EXPECT_EQ(content.find("\\A("), std::string::npos) << content;  // no prime accent
    }    // A blank between two quotes keeps them two single marks, as in TeX.
    EXPECT_EQ(LatexContentBare("\\text{` `a}"), LatexContentBare("\\text{\u2018 \u2018a}"));
    EXPECT_EQ(LatexContentBare("\\text{a' 'b}"), LatexContentBare("\\text{a\u2019 \u2019b}"));
}

// Outside text a quote mark stays the prime, also beside text with quotes; math inside text keeps its primes, and a
// text accent written with a quote ("\\'e") stays the accent.
TEST(PastedTextQuotes, OutsideTextAQuoteIsThePrime) {
    EXPECT_EQ(PastedContent("f'+\\text{``a''}+x'"), PastedContent("f^{\\prime}+\\text{\u201Ca\u201D}+x^{\\prime}"));
    EXPECT_NE(PastedContent("f'+\\text{a}").find("\\A(1,5)"), std::string::npos);
    EXPECT_NE(PastedContent("\\text{is $f'$}").find("\\A(1,5)"), std::string::npos);
    EXPECT_EQ(PastedContent("\\text{caf\\'e}"), PastedContent("\\text{caf\u00E9}"));
}

// The marks the window holds go out as TeX's ligatures where the LaTeX kinds write text, pdflatex prints the marks
// for them, and pasting the export back gives the same marks.
TEST(PastedTextQuotes, TheMarksGoOutAndComeBack) {
    const testtools::ScratchFolder scratch("qx_text_quotes_");
    const std::string pasted = "\\text{``a'' `b'}";
    const testtools::WindowDocument window = testtools::PasteInWindow(pasted);
    MlResetConversionContext();
    const std::string content = Trimmed(LatexContentOf(window.Saved));
    const std::string latex = Latex(window.Saved, 1);
    EXPECT_EQ(PastedContent(latex), content) << latex;
    const std::string file = scratch.Write(
        "quotes.tex", "\\documentclass{article}\\usepackage{amsmath}\\usepackage{amssymb}\\begin{document}\n" + latex +
                          "\n\\end{document}\n");
    const testtools::ToolResult run =
        scratch.Run({"pdflatex", "-interaction=nonstopmode", "-output-directory=" + scratch.Path().string(), file});
    ASSERT_EQ(run.Exit, 0) << run.Output;
    const testtools::ToolResult text = scratch.Run({"pdftotext", (scratch.Path() / "quotes.pdf").string(), "-"});
    EXPECT_NE(text.Output.find("\u201Ca\u201D"), std::string::npos) << text.Output;
    EXPECT_NE(text.Output.find("\u2018b\u2019"), std::string::npos) << text.Output;
}
}  // namespace QX_TEST_FILE
