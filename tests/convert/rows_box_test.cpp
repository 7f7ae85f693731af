#include <memory>

#include "convert/tree/ml_row_marks.h"
#include "convert/tree/ml_row_space.h"
#include "convert/tree/ml_vocab_words.h"
#include "rows_fixture.h"

namespace QX_TEST_FILE {
namespace {

class BoxTest : public RowsTest {};

CMlCharacter* Char(const std::string& text, int32_t styleFlags = 4) {
    auto* c = new CMlCharacter(text, 0, 0);
    c->EditStyle().Set = 1;
    c->EditStyle().StyleFlags = styleFlags;
    return c;
}

TEST_F(BoxTest, EmptyRow) {
    CMlBox box;
    EXPECT_EQ(box.Kind, MlKindBox);
    EXPECT_EQ(MathML(box).first, "<math><mspace/></math>");
    EXPECT_EQ(box.GenerateLatex({}), "");
    EXPECT_EQ(box.GenerateAsciiMath({}), "");
    EXPECT_EQ(box.GenerateWolframAlpha({}), "");
    EXPECT_EQ(box.GenerateMathSpeech({}), "");
}

TEST_F(BoxTest, LogarithmArgumentIsParenthesised) {
    std::unique_ptr<CMlBox> box(MakeParent());
    box->AddChild(Char("log", 0));
    box->AddChild(Char("x"));
    EXPECT_EQ(box->GenerateWolframAlpha({}), " log ( x )");

    // Already parenthesised: left alone.
    CMlBox again;
    again.AddChild(Char("log", 0));
    again.AddChild(new FixedLeaf(MlKindOther, "(y)"));
    EXPECT_EQ(again.GenerateWolframAlpha({}), " log (y)");

    // Only the next child is affected, and an empty one uses the request up.
    CMlBox empty;
    empty.AddChild(Char("log", 0));
    empty.AddChild(new FixedLeaf(MlKindOther, ""));
    empty.AddChild(Char("x"));
    EXPECT_EQ(empty.GenerateWolframAlpha({}), " log  x ");

    // A multi-script whose base is "log" asks for it too; one whose base is not does not.
    CMlBox multi;
    multi.AddChild(new LogMultiScript(true, " log _2"));
    multi.AddChild(Char("x"));
    multi.AddChild(new LogMultiScript(false, "a_2"));
    multi.AddChild(Char("y"));
    EXPECT_EQ(multi.GenerateWolframAlpha({}), " log _2( x )a_2 y ");
}

TEST_F(BoxTest, LimitCollectsTheBodyAndAppendsTheRange) {
    CMlBox box;
    box.AddChild(Char("a"));
    box.AddChild(new LimitScript(true, "x->0", "ignored"));
    box.AddChild(Char("f"));
    // A later script that is no limit still goes into the body.
    box.AddChild(new LimitScript(false, "", "x^2"));
    EXPECT_EQ(box.GenerateWolframAlpha({}), " a limit  f x^2 as x->0");

    CMlBox plain;
    plain.AddChild(new LimitScript(false, "", "x^2"));
    EXPECT_EQ(plain.GenerateWolframAlpha({}), "x^2");
}

TEST_F(BoxTest, DerivativeOperandInBrackets) {
    CMlBox box;
    box.AddChild(new FixedLeaf(MlKindFraction, "D"));
    box.AddChild(Char("f"));
    EXPECT_EQ(box.GenerateWolframAlpha({}), "D[ f ]");

    // Another fraction text is no derivative.
    CMlBox other;
    other.AddChild(new FixedLeaf(MlKindFraction, "(a)/(b)"));
    other.AddChild(Char("f"));
    EXPECT_EQ(other.GenerateWolframAlpha({}), "(a)/(b) f ");

    // With a limit in the same row, no closing bracket is written.
    CMlBox withLimit;
    withLimit.AddChild(new FixedLeaf(MlKindFraction, "D"));
    withLimit.AddChild(new LimitScript(true, "h->0", ""));
    withLimit.AddChild(Char("f"));
    EXPECT_EQ(withLimit.GenerateWolframAlpha({}), "D[limit  f  as h->0");
}

TEST_F(BoxTest, SingleScriptChild) {
    CMlBox none;
    EXPECT_FALSE(none.HasSingleScriptChild());
    CMlBox one;
    one.AddChild(Char("x"));
    EXPECT_TRUE(one.HasSingleScriptChild());
    CMlBox symbol;
    symbol.AddChild(new FixedLeaf(MlKindSymbol, ""));
    EXPECT_TRUE(symbol.HasSingleScriptChild());
    CMlBox two;
    two.AddChild(Char("x"));
    two.AddChild(new CMlSpace(9));
    EXPECT_FALSE(two.HasSingleScriptChild());
    CMlBox space;
    space.AddChild(new CMlSpace(9));
    EXPECT_FALSE(space.HasSingleScriptChild());
}

TEST_F(BoxTest, LatexCarriesTheRowsOwnColourOnce) {
    std::unique_ptr<CMlBox> parent(MakeParent());
    auto* red = new CMlBox();
    red->EditStyle().Set = 1;
    red->EditStyle().StyleFlags = 4;
    red->EditStyle().Color = 0xFF0000;
    parent->AddChild(red);
    red->AddChild(Char("x"));
    red->AddChild(Char("y"));
    red->SetColor(0xFF0000, 128, 1);

    MlLatexOptions color;
    color.Packages = MlLatexPackageColor;
    EXPECT_EQ(red->GenerateLatex(color), "{\\color[rgb]{1,0,0}{xy}}");
    // Without the colour package the text stays plain.
    EXPECT_EQ(red->GenerateLatex({}), "xy");
    // The same row in a row of its own colour is not wrapped.
    parent->EditStyle().Color = 0xFF0000;
    EXPECT_EQ(red->GenerateLatex(color), "xy");
}

TEST_F(BoxTest, SpeechJoinsCharacterRuns) {
    CMlBox box;
    box.AddChild(Char("1", 0));
    box.AddChild(Char("2", 0));
    box.AddChild(Char("x"));
    MlMathSpeechOptions whole;
    whole.ReadByWholeNumber = 1;
    EXPECT_EQ(box.GenerateMathSpeech(whole), "12 x");
    EXPECT_EQ(box.GenerateMathSpeech({}), "1 2 x");
}

// A row inside a row joins its words to the outer row's as the outer row joins any element's: one blank between
// texts, nothing for a row that says nothing, runs of characters never continued across a row's ends.
TEST_F(BoxTest, SpeechOfRowsInRows) {
    CMlBox box;
    box.AddChild(Char("1", 0));
    box.AddChild(new CMlBox());
    auto* inner = new CMlBox();
    auto* deeper = new CMlBox();
    deeper->AddChild(Char("2", 0));
    deeper->AddChild(Char("3", 0));
    inner->AddChild(deeper);
    inner->AddChild(new CMlBox());
    inner->AddChild(Char("4", 0));
    box.AddChild(inner);
    box.AddChild(Char("5", 0));
    MlMathSpeechOptions whole;
    whole.ReadByWholeNumber = 1;
    EXPECT_EQ(box.GenerateMathSpeech(whole), "1 23 4 5");
    EXPECT_EQ(box.GenerateMathSpeech({}), "1 2 3 4 5");
    CMlBox empty;
    empty.AddChild(new CMlBox());
    EXPECT_EQ(empty.GenerateMathSpeech(whole), "");
}

TEST_F(BoxTest, MarksAndComments) {
    std::unique_ptr<CMlBox> row(MakeParent());
    auto* align = new CMlAlign();
    align->EditStyle().Set = 1;
    align->EditStyle().StyleFlags = 2;
    align->EditStyle().ColorId = 5;
    row->AddChild(align);
    EXPECT_EQ(MathML(*align), std::make_pair(std::string("<math><malignmark/></math>"), true));
    EXPECT_EQ(MathML(*align, 1).first,
              "<math><semantics><apply/><annotation-xml encoding=\"MathML-Presentation\"><malignmark/>"
              "</annotation-xml></semantics></math>");
    EXPECT_EQ(align->GenerateQxf({}), "&");
    EXPECT_EQ(align->GenerateLatex({}), "");
    MlLatexOptions comments;
    comments.WarningComment = 1;
    comments.NewLine = "\r\n";
    EXPECT_EQ(align->GenerateLatex(comments), "%The Equation was not converted:align\r\n");
    EXPECT_EQ(align->GenerateAsciiMath({}), "");
    EXPECT_EQ(align->GenerateWolframAlpha({}), "");
    EXPECT_EQ(align->GenerateMathSpeech({}), "");
    EXPECT_EQ(Warnings(), "");

    CMlComment comment("The QXF command is not supported. Ignored. : \\foo");
    // Straight under the parent, even under content markup.
    EXPECT_EQ(MathML(comment, 1),
              std::make_pair(std::string("<math><!--The QXF command is not supported. Ignored. : \\foo--></math>"),
                             true));
    EXPECT_EQ(comment.GenerateLatex({}), "%The QXF command is not supported. Ignored. : \\foo\n");
    EXPECT_EQ(comment.GenerateQxf({}), "");
    EXPECT_EQ(comment.GenerateAsciiMath({}), "");
    EXPECT_EQ(comment.GenerateMathSpeech({}), "");
}

TEST_F(BoxTest, CommentTextCannotBreakOut) {
    // A line break would end the LaTeX comment and let the rest through as live TeX.
    CMlComment lines("note\n\\input{x}\r");
    EXPECT_EQ(lines.GenerateLatex({}), "%note \\input{x} \n");
    // "--" and a final "-" may not stand in an XML comment.
    CMlComment dashes("a--b-");
    const auto [xml, ok] = MathML(dashes);
    EXPECT_TRUE(ok);
    EXPECT_EQ(xml, "<math><!--a- -b- --></math>");
}

}  // namespace
}  // namespace QX_TEST_FILE
