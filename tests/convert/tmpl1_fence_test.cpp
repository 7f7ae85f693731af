/*
 * Checks how a row between delimiters, and two rows with a separator between them, are written in
 * QXF, MathML, LaTeX, AsciiMath, WolframAlpha and speech. A test builds an element from numeric
 * delimiter codes, hangs it in a row the fixture owns, and compares the generated text and the
 * collected warnings with what is expected. Warnings pile up over the calls of a test, so
 * ClearReports has to run before a check that should cover only the calls after it.
 */
#include "convert/tree/ml_fence.h"

#include "tmpl1_fixture.h"

namespace QX_TEST_FILE {
namespace {

class FenceTest : public TemplateElementTest {
protected:
    // Passes -1 for a side that is absent. The parent row made by Hang is deleted in TearDown, so
    // a test must not delete the fence it gets back.
    CMlFence* Make(int32_t kind, int32_t open, int32_t close, bool italic = false) {
        auto* f = Hang(new CMlFence(kind, open, close));
        Put(f->GetContent(), "x", italic);
        return f;
    }
    CMlMid* MakeMid(int32_t code, bool italic = false) {
        auto* m = Hang(new CMlMid(code));
        Put(m->GetLeft(), "a", italic);
        Put(m->GetRight(), "b", italic);
        return m;
    }
    // The text the MathML front end makes of the document: its references written back as references.
    static std::string CleanedUp(std::string xml) {
        // The search resumes one past the restored ampersand, so a reference is unescaped once
        // only: "&amp;amp;" becomes "&amp;" and stays that way.
        for (size_t at = xml.find("&amp;"); at != std::string::npos; at = xml.find("&amp;", at + 1)) {
            xml.replace(at, 5, "&");
        }
        return xml;
    }
    static bool WellFormed(const std::string& xml) {
        CMlXMLDocument doc;
        return doc.CreateByXML(xml);
    }
};

TEST_F(FenceTest, ParenthesesInEveryNotation) {
    CMlFence* f = Make(0, 3, 4);
    EXPECT_EQ(f->GetKind(), MlKindFence);
    EXPECT_EQ(Qxf(*f), "\\T(0,3){\\B{\\C(x)}\\V(3)\\V(4)}");
    const auto [xml, ok] = MathML(*f);
    EXPECT_TRUE(ok);
    EXPECT_EQ(xml, "<math><mrow><mo fence=\"true\" form=\"prefix\" stretchy=\"true\">(</mo><mi>x</mi><mo fence=\"true\" form=\"postfix\" stretchy=\"true\">)</mo></mrow></math>");
    EXPECT_EQ(Latex(*f), "\\left({x}\\right)");
    EXPECT_EQ(Speech(*f), "open left parenthesis x right parenthesis,");
    // With both speech options on, the closing comma gives way to the word "close", and the words
    // of a delimiter's name are joined by a hyphen.
    EXPECT_EQ(Speech(*f, 1, 1), "open left-parenthesis x right-parenthesis close");
    // The AsciiMath check needs the italic run: an upright x is written as quoted text, "x" in its
    // quotation marks, instead of a bare variable.
    CMlFence* g = Make(0, 3, 4, true);
    EXPECT_EQ(Ascii(*g), "( x )");
    EXPECT_EQ(Wolfram(*g), "( x )");
    EXPECT_EQ(WarningCount(), 0u);
}

// Kind 1 keeps only the opening side and kind 2 only the closing one. LaTeX must still pair \left
// with \right, so the absent side becomes a dot; QXF and MathML leave it out.
TEST_F(FenceTest, OneSidedFencesUseEachNotationsPlaceholder) {
    CMlFence* open = Make(1, 5, -1);
    EXPECT_EQ(Qxf(*open), "\\T(1,3){\\B{\\C(x)}\\V(5)}");
    EXPECT_EQ(Latex(*open), "\\left[{x}\\right.");
    open = Make(1, 5, -1, true);
    EXPECT_EQ(Ascii(*open), "[ x :}");
    // The run brings its own space on both sides, as in "( x )"; the second trailing space stands
    // where the closing delimiter would be.
    EXPECT_EQ(Wolfram(*open), "[ x  ");
    EXPECT_EQ(Speech(*open), "open left bracket x,");
    EXPECT_EQ(MathML(*open).first,
              "<math><mrow><mo fence=\"true\" form=\"prefix\" stretchy=\"true\">[</mo><mi mathvariant=\"italic\">x</mi></mrow></math>");

    CMlFence* close = Make(2, -1, 8);
    EXPECT_EQ(Qxf(*close), "\\T(2,3){\\B{\\C(x)}\\V(8)}");
    EXPECT_EQ(Latex(*close), "\\left.{x}\\right\\}");
    EXPECT_EQ(Speech(*close), "open x right brace,");

    // A kind outside 0 to 2 has neither delimiter.
    CMlFence* none = Make(5, 3, 4);
    // The codes 3 and 4 are ignored for this kind. QXF gives no text at all, content included,
    // while the other notations checked here keep the x.
    EXPECT_EQ(Qxf(*none), "");
    EXPECT_EQ(Latex(*none), "\\left.{x}\\right.");
    EXPECT_EQ(Ascii(*none), "{: \"x\" :}");
    EXPECT_EQ(MathML(*none).first, "<math><mrow><mi>x</mi></mrow></math>");
}

TEST_F(FenceTest, DelimiterTables) {
    const struct {
        int32_t code;
        const char* latex;
        const char* ascii;
        const char* wolfram;
        const char* speech;
    } cases[] = {
        {7, "\\{", "{", "{", "left brace"},
        {9, "\\langle", "langle", "\\[LeftAngleBracket]", "left anglebracket"},
        {13, "\\lceil", "lceiling", "\\[LeftCeiling]", "left bracket"},
        {22, "|", "|", "|", "vertical line"},
        {24, "\\|", "|", "\\[DoubleVerticalBar]", "double vertical line"},
        {34, "]\\kern-0.15em\\right]", "]", "\\[RightDoubleBracket]", "right barred bracket"},
        {57, "\\|", "|", "", "triple vertical line"},
        {67, "[", "[", "[", "left bracket"},
        {15, "", "", "", ""},
    };
    MlLatexOptions latex;
    for (const auto& c : cases) {
        // An empty entry means the notation has no form for the code. Code 15 is empty in all four
        // tables and code 57 only in WolframAlpha's, which the tests of unsupported delimiters
        // build on.
        EXPECT_EQ(CMlFence::GetLatexDelimiter(c.code, latex), c.latex) << c.code;
        EXPECT_EQ(CMlFence::GetAsciiMathDelimiter(c.code), c.ascii) << c.code;
        EXPECT_EQ(CMlFence::GetWolframAlphaDelimiter(c.code), c.wolfram) << c.code;
        EXPECT_EQ(CMlFence::GetMathSpeechDelimiter(c.code), c.speech) << c.code;
    }
    latex.Flavour = 2;
    EXPECT_EQ(CMlFence::GetLatexDelimiter(33, latex), "[\\!\\left[");
    EXPECT_EQ(CMlFence::GetLatexDelimiter(34, latex), "]\\!\\right]");
    // The fence puts \left or \right before the table text, and the entries for double brackets
    // carry the second one themselves. For code 34, "\right" plus "]\kern-0.15em\right]" closes
    // both of the \left commands opened by code 33.
    EXPECT_EQ(Latex(*Make(0, 33, 34)), "\\left[\\kern-0.15em\\left[{x}\\right]\\kern-0.15em\\right]");
    EXPECT_EQ(CMlFence::GetMathMLDelimiter(57, 0), "|");
    EXPECT_EQ(CMlFence::GetMathMLDelimiter(11, 0).front(), '&');
}

// WolframAlpha output looks at the two codes together: 13 alone is \[LeftCeiling] in the table,
// but 13 with 14 turns into the function Ceiling[ ].
TEST_F(FenceTest, PairsWrittenAsWolframAlphaFunctions) {
    EXPECT_EQ(Wolfram(*Make(0, 11, 12, true)), "Floor[ x ]");
    EXPECT_EQ(Wolfram(*Make(0, 13, 14, true)), "Ceiling[ x ]");
    EXPECT_EQ(Wolfram(*Make(0, 9, 10, true)), "AngleBracket[ x ]");
    EXPECT_EQ(Wolfram(*Make(0, 24, 24, true)), "DoubleBracketingBar[ x ]");
    EXPECT_EQ(Latex(*Make(0, 11, 12)), "\\left\\lfloor{x}\\right\\rfloor");
    CMlFence* floor = Make(0, 11, 12, true);
    // AsciiMath's floor signs are no brackets: the fence stands in its invisible group.
    EXPECT_EQ(Ascii(*floor), "{:lfloor x rfloor:}");
    EXPECT_EQ(Speech(*floor), "open left bracket x right bracket,");
}

TEST_F(FenceTest, UnsupportedDelimitersEmptyTheFenceWithOneWarning) {
    CMlFence* triple = Make(0, 57, 57);
    EXPECT_EQ(Wolfram(*triple), "");
    EXPECT_EQ(Warnings(), "The Equation was not converted : fence\n");
    EXPECT_EQ(Latex(*triple), "\\left\\|{x}\\right\\|");

    // Only the opening code lacks a form here; 4 is an ordinary right parenthesis. One missing
    // side is enough to trigger the handling of the whole fence.
    CMlFence* brace = Make(0, 15, 4);
    // AsciiMath keeps the content in its invisible group, and says so.
    ClearReports();
    EXPECT_EQ(Ascii(*brace), "{: \"x\" :}");
    EXPECT_EQ(Warnings(), "For better output : fence is written without its delimiters\n");
    // The unary plus turns each lambda into a plain function pointer. Without it the two closures
    // have different types and the braced list could not be deduced.
    for (auto* generate : {+[](CMlFence& f) { return Wolfram(f); }, +[](CMlFence& f) { return Speech(f); }}) {
        ClearReports();
        EXPECT_EQ(generate(*brace), "");
        EXPECT_EQ(Warnings(), "The Equation was not converted : fence\n");
    }
    // LaTeX keeps the content and the delimiter it has, the other side empty, and says so.
    ClearReports();
    EXPECT_EQ(Latex(*brace), "\\left.{x}\\right)");
    EXPECT_EQ(Warnings(), "For better output : fence is written without its delimiters\n");
    ClearReports();
    // With warning comments on, the warning is also written ahead of the equation as a TeX
    // comment. The newline after it matters, since a % comment would otherwise swallow the
    // formula.
    EXPECT_EQ(Latex(*brace, 0, 0, 1), "%For better output:fence is written without its delimiters\n\\left.{x}\\right)");
}

TEST_F(FenceTest, SlashesAndVerticalArrowsAreTexDelimiters) {
    const struct {
        int32_t Open, Close;
        const char* Latex;
    } cases[] = {
        {26, 26, "\\left\\uparrow{x}\\right\\uparrow"},
        {27, 28, "\\left\\downarrow{x}\\right\\updownarrow"},
        {21, 36, "\\left/{x}\\right\\backslash"},
    };
    for (const auto& c : cases) {
        ClearReports();
        EXPECT_EQ(Latex(*Make(0, c.Open, c.Close)), c.Latex);
        EXPECT_EQ(WarningCount(), 0u);
    }
    EXPECT_EQ(Latex(*Make(1, 28, -1)), "\\left\\updownarrow{x}\\right.");
}

TEST_F(FenceTest, DelimiterWithoutEntityStaysWellFormed) {
    // Each pair has at least one code without a MathML form. Next to the plain parentheses 4 and
    // 3, the codes 0 and 21 show that a single such side brings the question mark and the warning.
    for (const auto& codes : {std::pair{67, 68}, std::pair{0, 4}, std::pair{3, 21}, std::pair{58, 62}}) {
        ClearReports();
        CMlFence* f = Make(0, codes.first, codes.second);
        const auto [xml, ok] = MathML(*f);
        EXPECT_TRUE(ok);
        EXPECT_EQ(xml.find("&amp;?;"), std::string::npos) << xml;
        EXPECT_NE(xml.find("&amp;#x003F;"), std::string::npos) << xml;
        // The references have to be restored before parsing: in escaped form even a malformed one
        // such as "&amp;?;" is plain text and would parse.
        EXPECT_TRUE(WellFormed(CleanedUp(xml))) << xml;
        EXPECT_EQ(Warnings(), "The Equation was not converted : fence\n");
    }
    // A delimiter with an entity is written and warns of nothing.
    ClearReports();
    const std::string floor = MathML(*Make(0, 11, 12)).first;
    EXPECT_TRUE(WellFormed(CleanedUp(floor))) << floor;
    EXPECT_EQ(WarningCount(), 0u);
}

TEST_F(FenceTest, DelimiterStylesReachOnlyTheQxfText) {
    CMlFence* f = Make(0, 3, 4);
    CMlAttribute bold;
    bold.Set = 1;
    bold.StyleFlags = 2;
    bold.Size = 14.0;
    f->SetOpenAttribute(bold);
    // Only the delimiter whose style is set gets the bracketed list, with size 14 in the seventh
    // slot and flags 2 in the eighth; the closing one stays a bare \V(4).
    EXPECT_EQ(Qxf(*f), "\\T(0,3){\\B{\\C(x)}\\V[,,,,,,14,2,0,](3)\\V(4)}");
    EXPECT_EQ(Latex(*f), "\\left({x}\\right)");
}

TEST_F(FenceTest, MiddleFence) {
    CMlMid* bar = MakeMid(22);
    EXPECT_EQ(bar->GetKind(), MlKindOther);
    EXPECT_EQ(Latex(*bar), "{a}\\vert{b}");
    // QXF lists both rows first and the separator code last, whereas the other notations write the
    // separator between the rows.
    EXPECT_EQ(Qxf(*bar), "\\T(5){\\B{\\C(a)}\\B{\\C(b)}\\V(22)}");
    const auto [xml, ok] = MathML(*bar);
    EXPECT_TRUE(ok);
    EXPECT_EQ(xml, "<math><mrow><mi>a</mi><mo fence=\"true\" form=\"infix\" stretchy=\"true\">&amp;#x7c;</mo><mi>b</mi></mrow></math>");
    EXPECT_EQ(Ascii(*MakeMid(22, true)), " a | b ");
    EXPECT_EQ(Latex(*MakeMid(24)), "{a}\\Vert{b}");
    // A separator does not share the fence's delimiter texts: code 57 is \| around a fence but
    // nothing between two rows, which are then simply joined without a warning.
    EXPECT_EQ(Latex(*MakeMid(57)), "{a}{b}");
    EXPECT_EQ(Ascii(*MakeMid(57, true)), " a  b ");
    EXPECT_EQ(WarningCount(), 0u);

    // The double bar AsciiMath has no word for is its character.
    EXPECT_EQ(Ascii(*MakeMid(24, true)), " a \xE2\x80\x96 b ");
    EXPECT_EQ(Warnings(), "");
    for (int32_t code : {22, 24}) {
        ClearReports();
        CMlMid* m = MakeMid(code, true);
        EXPECT_EQ(Wolfram(*m), "");
        EXPECT_EQ(Speech(*m), "");
        // One warning comes from WolframAlpha and one from speech; both drop the two rows along
        // with the bar.
        EXPECT_EQ(WarningCount(), 2u);
    }
}

TEST_F(FenceTest, MiddleSeparatorWithoutEntityStaysWellFormed) {
    CMlMid* m = MakeMid(0);
    const auto [xml, ok] = MathML(*m);
    EXPECT_TRUE(ok);
    EXPECT_NE(xml.find("stretchy=\"true\">&amp;#x003F;</mo>"), std::string::npos) << xml;
    EXPECT_TRUE(WellFormed(CleanedUp(xml))) << xml;
    EXPECT_EQ(Warnings(), "The Equation was not converted : mid\n");
}

}  // namespace
}  // namespace QX_TEST_FILE
