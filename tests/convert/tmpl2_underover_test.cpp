#include "convert/tree/ml_underover.h"
#include "tmpl2_fixture.h"

namespace QX_TEST_FILE {
namespace {

class UnderOverTest : public Tmpl2Test {
protected:
    CMlUnderOver* Make(int32_t templateNumber, int32_t kind, int32_t styleFlags = -1) {
        auto* element = Adopt(new CMlUnderOver(templateNumber, kind));
        Fill(element->Box, "x", styleFlags);
        return element;
    }
};

TEST_F(UnderOverTest, RightArrowOverInEveryNotation) {
    CMlUnderOver* e = Make(44, 30);
    EXPECT_EQ(e->Kind, MlKindUnderOver);
    EXPECT_EQ(e->GetChildCount(), 1);
    EXPECT_EQ(MathMLText(*e, 2), "<math><mover accent=\"true\"><mi>x</mi><mo stretchy=\"true\">&rarr;</mo></mover></math>");
    EXPECT_EQ(MathMLText(*e, 0), "<math><mover accent=\"true\"><mi>x</mi><mo stretchy=\"true\">&amp;#x2192;</mo></mover></math>");
    EXPECT_EQ(e->GenerateLatex({}), "\\overrightarrow{x}");
    EXPECT_EQ(e->GenerateWolframAlpha({}), "OverScript[x,\\[RightArrow]]");
    EXPECT_EQ(e->GenerateMathSpeech(Speech(1)), "overscript x over right arrow end overscript");
    EXPECT_EQ(e->GenerateMathSpeech(Speech(0)), "overscript x over right arrow,");
    EXPECT_EQ(e->GenerateQxf({}), "\\T(44){\\B{\\C(x)}\\V(30)}");
    EXPECT_EQ(TakeWarnings(), "");

    CMlUnderOver* italic = Make(44, 30, 4);
    EXPECT_EQ(italic->GenerateAsciiMath({}), "vec( x )");
    EXPECT_EQ(TakeWarnings(), "");
}

TEST_F(UnderOverTest, QxfForWindowsAndMacTargets) {
    CMlUnderOver* e = Make(45, 16);
    EXPECT_EQ(e->GenerateQxf({}), "\\T(45){\\B{\\C(x)}\\V(16)}");
    // Mac targets carry the attribute lists in both places.
    MlConvertOptions mac;
    mac.Platform = 1;
    mac.TargetVersion = 550;
    const std::string text = e->GenerateQxf(mac);
    EXPECT_EQ(text.rfind("\\T[,,,,,,,,,1](45){", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 19), "\\V[,,,,,,,,,1](16)}") << text;
}

TEST_F(UnderOverTest, LatexGates) {
    const MlLatexOptions plain = Latex(0), ams = Latex(1, MlLatexPackageAms), wiki = Latex(2, MlLatexPackageAms);
    const MlLatexOptions mn = Latex(0, MlLatexPackageMnSymbol);
    struct Case {
        int32_t templateNumber, kind;
        MlLatexOptions options;
        const char* latex;
        const char* warning;  // "" when converted
    } cases[] = {
        // A decoration the kind cannot write is named in the warning, and its base is written all the same: a
        // bracket as the brace, an arc, arrow or harpoon stacked over or under the base (amsmath's commands where
        // the kind has them, else the base as an operator with the sign as its limit), anything else alone.
        {45, 16, plain, "\\underbrace{x}", ""},
        {45, 25, plain, "\\underline{\\underline{x}}", ""},
        {46, 25, wiki, "\\overline{\\overline{x}}", ""},
        {44, 29, wiki, "\\overleftarrow{x}", ""},
        {43, 29, ams, "\\underleftarrow{x}", ""},
        // MediaWiki's renderers know amsmath's arrows under a base and the wide tilde.
        {43, 29, wiki, "\\underleftarrow{x}", ""},
        {44, 31, wiki, "\\overleftrightarrow{x}", ""},
        {43, 30, plain, "{\\mathop{x}\\limits_{\\rightarrow}}", "under right arrow is written \\rightarrow under it  Please use AMS-Latex."},
        {44, 31, mn, "{\\mathop{x}\\limits^{\\leftrightarrow}}", "over left right arrow is written \\leftrightarrow over it  Please use AMS-Latex."},
        {44, 51, plain, "{\\mathop{x}\\limits^{\\leftharpoonup}}",
         "over left harpoon up is written \\leftharpoonup over it  Please use MnSymbol."},
        {44, 51, ams, "\\overset{\\leftharpoonup}{x}",
         "over left harpoon up is written \\leftharpoonup over it  Please use MnSymbol."},
        {44, 51, mn, "\\overleftharpoon{x}", ""},
        {44, 53, Latex(2, MlLatexPackageMnSymbol), "\\overset{\\rightharpoonup}{x}", "over right harpoon up is written \\rightharpoonup over it"},
        {46, 41, plain, "\\widetilde{x}", ""},
        {46, 41, wiki, "\\widetilde{x}", ""},
        {46, 42, wiki, "\\widehat{x}", ""},
        {45, 18, ams, "\\underbrace{x}", "under bracket is written \\underbrace"},
        {46, 17, plain, "\\overbrace{x}", "over bracket is written \\overbrace"},
        {46, 19, ams, "\\overset{\\frown}{x}", "over parentheses is written \\frown over it"},
        {46, 19, plain, "{\\mathop{x}\\limits^{\\frown}}", "over parentheses is written \\frown over it"},
        {45, 20, wiki, "\\underset{\\smile}{x}", "under parenthesis is written \\smile under it"},
        {43, 52, ams, "\\underset{\\leftharpoondown}{x}",
         "under left down harpoon is written \\leftharpoondown under it"},
        {43, 54, plain, "{\\mathop{x}\\limits_{\\rightharpoondown}}",
         "under right down harpoon is written \\rightharpoondown under it"},
        {45, 70, plain, "{x}", "over variable"},
        {45, 71, plain, "{x}", "under variable"},
        {45, 83, plain, "{x}", "under variable"},
        {45, 79, plain, "{x}", "under-over variable"},
        {44, 16, plain, "{x}", "under-over variable"},
        {47, 30, plain, "", ""},
    };
    for (const Case& c : cases) {
        CMlUnderOver* e = Make(c.templateNumber, c.kind);
        EXPECT_EQ(e->GenerateLatex(c.options), c.latex) << c.templateNumber << "/" << c.kind;
        EXPECT_EQ(TakeWarnings(), *c.warning ? Warning(c.warning) : "") << c.templateNumber << "/" << c.kind;
    }
}

TEST_F(UnderOverTest, UnconvertedLatexWritesTheCommentLineWhenAsked) {
    CMlUnderOver* e = Make(43, 30);
    MlLatexOptions options = Latex(0, 0, 1);
    options.NewLine = "\r\n";
    EXPECT_EQ(e->GenerateLatex(options),
              "%For better output:under right arrow is written \\rightarrow under it  Please use AMS-Latex.\r\n"
              "{\\mathop{x}\\limits_{\\rightarrow}}");
    EXPECT_EQ(TakeWarnings(), Warning("under right arrow is written \\rightarrow under it  Please use AMS-Latex."));
    // A style of the element's own does not wrap the comment line.
    e->EditStyle().Set = 1;
    e->EditStyle().Size = 24.0;
    EXPECT_EQ(e->GenerateLatex(options).front(), '%');
}

TEST_F(UnderOverTest, TextNotations) {
    struct Case {
        int32_t templateNumber, kind;
        const char* ascii;
        const char* asciiWarning;
        const char* speech;
        const char* speechWarning;
    } cases[] = {
        {45, 23, "ul( x )", "", "underscript x under bar,", ""},
        {46, 23, "bar( x )", "", "overscript x over bar,", ""},
        {46, 42, "hat( x )", "", "overscript x over hat,", ""},
        // AsciiMath's words for the brace, the arc and the tilde; a decoration without a word is its character
        // stacked over or under the base. One without a character or words is named in a warning; the base is
        // written alone.
        {46, 41, "tilde( x )", "", "overscript x over tilda,", ""},
        {43, 31, "underset(harr)( x )", "", "underscript x under right left arrow,", ""},
        {46, 19, "overarc( x )", "", "overscript x over over parenthesis,", ""},
        {45, 16, "ubrace( x )", "", "underscript x under under curly bracket,", ""},
        {45, 25, "underset(=)( x )", "", "x", "under double line"},
        {44, 51, "overset(\xE2\x86\xBC)( x )", "", "x", "over left harpoon up"},
        {45, 70, "( x )", "over variable", "x", "over variable"},
        {47, 30, "", "", "", ""},
    };
    for (const Case& c : cases) {
        CMlUnderOver* e = Make(c.templateNumber, c.kind, 4);
        EXPECT_EQ(e->GenerateAsciiMath({}), c.ascii) << c.templateNumber << "/" << c.kind;
        EXPECT_EQ(TakeWarnings(), *c.asciiWarning ? Warning(std::string(c.asciiWarning) + " is written without the decoration") : "")
            << c.kind;
        EXPECT_EQ(e->GenerateMathSpeech(Speech()), c.speech) << c.templateNumber << "/" << c.kind;
        EXPECT_EQ(TakeWarnings(), *c.speechWarning ? Warned(c.speechWarning) : "") << c.kind;
    }
    // Dashes between words when asked: the symbol words and the closing clause are joined too.
    CMlUnderOver* brace = Make(45, 16, 4);
    EXPECT_EQ(brace->GenerateMathSpeech(Speech(1, 1)), "underscript x under under-curly-bracket end-underscript");
    // Two characters are parenthesised, one is not.
    CMlUnderOver* two = Make(45, 23, 4);
    Fill(two->Box, "y", 4);
    EXPECT_EQ(two->GenerateAsciiMath({}), "ul( x  y )");
}

TEST_F(UnderOverTest, WolframAlphaKeepsArrowsOnly) {
    EXPECT_EQ(Make(43, 54)->GenerateWolframAlpha({}), "UnderScript[x,\\[DownRightVector]]");
    EXPECT_EQ(TakeWarnings(), "");
    // An arrow template with a kind it has no symbol for still writes the script, and warns.
    EXPECT_EQ(Make(43, 70)->GenerateWolframAlpha({}), "UnderScript[x,]");
    EXPECT_EQ(TakeWarnings(), Warned("over variable"));
    // The decorations under and over a base have no symbol: the base is written alone.
    EXPECT_EQ(Make(46, 23)->GenerateWolframAlpha({}), "x");
    EXPECT_EQ(TakeWarnings(), Warned("over line"));
    EXPECT_EQ(Make(45, 90)->GenerateWolframAlpha({}), "x");
    EXPECT_EQ(TakeWarnings(), Warned("over variable"));
    EXPECT_EQ(Make(47, 30)->GenerateWolframAlpha({}), "");
    EXPECT_EQ(TakeWarnings(), "");
}

TEST_F(UnderOverTest, MathMLOfUnknownKindIsAnError) {
    CMlUnderOver* e = Make(45, 70);
    const auto [xml, ok] = MathML(*e);
    EXPECT_FALSE(ok);
    EXPECT_EQ(xml, "<math/>");
    EXPECT_EQ(CMlError::Instance().GetCode(), MlErrIllegalQxf);
    EXPECT_EQ(CMlError::Instance().GetDetail(), "CMlUnderOver::GenerateMathML");

    // Under brace with named entities; a template outside 43 to 46 writes nothing but succeeds.
    EXPECT_EQ(MathMLText(*Make(45, 16), 2),
              "<math><munder accent=\"true\"><mi>x</mi><mo stretchy=\"true\">&UnderBrace;</mo></munder></math>");
    EXPECT_EQ(MathML(*Make(47, 30)), std::make_pair(std::string("<math/>"), true));
}

TEST_F(UnderOverTest, OwnStyleWrapsMathMLAndLatex) {
    CMlUnderOver* e = Make(45, 23);
    e->EditStyle().Set = 1;
    e->EditStyle().Size = 24.0;
    e->EditStyle().Color = 0xFF0000;
    EXPECT_EQ(MathMLText(*e, 2), "<math><mstyle mathcolor=\"#ff0000\" mathsize=\"24.0pt\"><munder accent=\"true\">"
                                 "<mi>x</mi><mo stretchy=\"true\">&boxh;</mo></munder></mstyle></math>");
    const std::string latex = e->GenerateLatex(Latex(0, MlLatexPackageColor));
    EXPECT_NE(latex.find("\\color[rgb]{1,0,0}{\\underline{x}}"), std::string::npos) << latex;
}

// ---------------------------------------------------------------------------------------------------------------

class HorizontalFenceTest : public Tmpl2Test {
protected:
    CMlUpperLowerHorizontal* Make(int32_t templateNumber, int32_t code, int32_t styleFlags = -1) {
        auto* e = Adopt(new CMlUpperLowerHorizontal(templateNumber, code));
        Fill(e->bodyBox, "x", styleFlags);
        Fill(e->labelBox, "n", styleFlags);
        return e;
    }
};

TEST_F(HorizontalFenceTest, BraceAboveWithLabel) {
    CMlUpperLowerHorizontal* e = Make(3, 15);
    EXPECT_EQ(e->GetChildCount(), 2);
    EXPECT_EQ(MathMLText(*e, 2), "<math><mover><mover><mi>x</mi><mo>&OverBrace;</mo></mover><mi>n</mi></mover></math>");
    EXPECT_EQ(MathMLText(*e, 1), "<math><mover><mover><mi>x</mi><mo>&amp;#x23de;</mo></mover><mi>n</mi></mover></math>");
    EXPECT_EQ(e->GenerateLatex(Latex(0)), "\\mathop{\\overbrace{x}}\\limits^{n}");
    EXPECT_EQ(e->GenerateLatex(Latex(2)), "\\overset{n}{\\overbrace{x}}");
    EXPECT_EQ(TakeWarnings(), "");
    // AsciiMath's brace takes the label as its script, over the brace. The other text notations have no such
    // fence: the body and the label are written one after the other.
    EXPECT_EQ(e->GenerateAsciiMath({}), "obrace( \"x\" )^( \"n\" )");
    EXPECT_EQ(TakeWarnings(), "");
    EXPECT_EQ(e->GenerateWolframAlpha({}), "x n");
    EXPECT_EQ(e->GenerateMathSpeech({}), "x n");
    EXPECT_EQ(TakeWarnings(), Warned("horizontal over brace") + Warned("horizontal over brace"));
}

TEST_F(HorizontalFenceTest, BraceBelowAndUnconvertedFences) {
    CMlUpperLowerHorizontal* below = Make(4, 16);
    EXPECT_EQ(MathMLText(*below, 2),
              "<math><munder><munder><mi>x</mi><mo>&UnderBrace;</mo></munder><mi>n</mi></munder></math>");
    EXPECT_EQ(below->GenerateLatex(Latex(1)), "\\mathop{\\underbrace{x}}\\limits_{n}");
    EXPECT_EQ(below->GenerateLatex(Latex(2)), "\\underset{n}{\\underbrace{x}}");
    EXPECT_EQ(below->GenerateQxf({}), "\\T(4){\\B{\\C(x)}\\B{\\C(n)}\\V(16)}");
    EXPECT_EQ(below->GenerateAsciiMath({}), "ubrace( \"x\" )_( \"n\" )");
    EXPECT_EQ(TakeWarnings(), "");

    // The other fences are written with their body and label all the same: a bracket as the brace on its side, a
    // parenthesis as an arc (the warning names the fence and its form), anything else as the label alone (the
    // warning names the fence as not converted).
    struct Case {
        int32_t templateNumber, code;
        const char* name;
        const char* plain;
        const char* ams;
    } cases[] = {
        {4, 18, "horizontal under bracket is written \\underbrace with its label under it",
         "{\\mathop{\\underbrace{x}}\\limits_{n}}", "\\underset{n}{\\underbrace{x}}"},
        {3, 17, "horizontal over bracket is written \\overbrace with its label over it",
         "{\\mathop{\\overbrace{x}}\\limits^{n}}", "\\overset{n}{\\overbrace{x}}"},
        {3, 19, "horizontal over parentheses is written \\frown over it, with its label over that",
         "{\\mathop{\\mathop{x}\\limits^{\\frown}}\\limits^{n}}",
         "\\overset{n}{\\overset{\\frown}{x}}"},
        {4, 20, "horizontal under parentheses is written \\smile under it, with its label under that",
         "{\\mathop{\\mathop{x}\\limits_{\\smile}}\\limits_{n}}",
         "\\underset{n}{\\underset{\\smile}{x}}"},
        {3, 16, "under-over variable is written \\overbrace with its label over it",
         "{\\mathop{\\overbrace{x}}\\limits^{n}}", "\\overset{n}{\\overbrace{x}}"},
        {4, 15, "under-over variable is written \\underbrace with its label under it",
         "{\\mathop{\\underbrace{x}}\\limits_{n}}", "\\underset{n}{\\underbrace{x}}"},
        {4, 72, "over variable", "{\\mathop{x}\\limits_{n}}", "\\underset{n}{x}"},
        {3, 85, "under variable", "{\\mathop{x}\\limits^{n}}", "\\overset{n}{x}"},
    };
    for (const Case& c : cases) {
        CMlUpperLowerHorizontal* e = Make(c.templateNumber, c.code);
        EXPECT_EQ(e->GenerateLatex(Latex(0)), c.plain) << c.code;
        EXPECT_EQ(TakeWarnings(), Warning(c.name)) << c.code;
        EXPECT_EQ(e->GenerateLatex(Latex(1)), c.ams) << c.code;
        EXPECT_EQ(TakeWarnings(), Warning(c.name)) << c.code;
    }
    MlLatexOptions comment = Latex(0, 0, 1);
    EXPECT_EQ(Make(4, 18)->GenerateLatex(comment),
              "%For better output:horizontal under bracket is written \\underbrace with its label under it\n"
              "{\\mathop{\\underbrace{x}}\\limits_{n}}");
}

TEST_F(HorizontalFenceTest, SymbolWithoutCharacterFailsMathMLOnly) {
    CMlUpperLowerHorizontal* e = Make(3, 21);
    EXPECT_EQ(MathML(*e), std::make_pair(std::string("<math/>"), false));
    EXPECT_EQ(CMlError::Instance().GetCode(), MlErrIllegalQxf);
    EXPECT_EQ(CMlError::Instance().GetDetail(), "CMlUpperLowerHorizontal::GenerateMathML");
    EXPECT_EQ(e->GenerateQxf({}), "\\T(3){\\B{\\C(x)}\\B{\\C(n)}\\V(21)}");
}

}  // namespace
}  // namespace QX_TEST_FILE
