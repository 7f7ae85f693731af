#include <memory>

#include "convert/tree/ml_row_marks.h"
#include "convert/tree/ml_row_text.h"
#include "convert/tree/ml_row_space.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_words.h"
#include "platform/codepage.h"
#include "rows_fixture.h"

namespace QX_TEST_FILE {
namespace {

class CharacterTest : public RowsTest {
protected:
    void SetUp() override {
        RowsTest::SetUp();
        row_.reset(MakeParent(4));
    }

    // A character with its own style record, in the italic parent row.
    CMlCharacter* Add(const std::string& text, int32_t styleFlags, int32_t styleIndex = -1) {
        auto* c = new CMlCharacter(text, 0, 0);
        c->EditStyle().Set = 1;
        c->EditStyle().StyleFlags = styleFlags;
        c->EditStyle().StyleIndex = styleIndex;
        row_->AddChild(c);
        return c;
    }

    static std::pair<std::string, int32_t> Speech(CMlCharacter& c, MlMathSpeechOptions options = {}) {
        int32_t kind = -1;
        std::string words = c.GenerateMathSpeechWithKind(options, kind);
        return {words, kind};
    }

    std::unique_ptr<CMlBox> row_;
};

TEST_F(CharacterTest, ItalicLetterInEveryNotation) {
    CMlCharacter* x = Add("x", 4);
    EXPECT_EQ(MathML(*x), std::make_pair(std::string("<math><mi>x</mi></math>"), true));
    EXPECT_EQ(x->GenerateQxf({}), "\\C[,,,,,,,4,0,](x)");
    EXPECT_EQ(x->GenerateLatex({}), "x");
    EXPECT_EQ(x->GenerateAsciiMath({}), " x ");
    EXPECT_EQ(x->GenerateWolframAlpha({}), " x ");
    EXPECT_EQ(Speech(*x), std::make_pair(std::string("x"), 2));
    // Its plain speech slot is the base's: rows speak characters through the slot with the word kind.
    EXPECT_EQ(x->GenerateMathSpeech({}), "");
}

TEST_F(CharacterTest, FunctionNamesAndWords) {
    CMlCharacter* sin = Add("sin", 0);
    EXPECT_EQ(sin->GenerateLatex({}), "\\sin");
    EXPECT_EQ(sin->GenerateAsciiMath({}), " sin ");
    EXPECT_EQ(Speech(*sin), std::make_pair(std::string("sine"), 0));
    // Only upright runs that are function names become commands; an italic one is escaped text.
    CMlCharacter* italic = Add("sin", 4);
    EXPECT_EQ(italic->GenerateLatex({}), "sin");
    // Upright words that are no function name are AsciiMath text.
    EXPECT_EQ(Add("ab", 0)->GenerateAsciiMath({}), " \"ab\" ");
}

TEST_F(CharacterTest, SpeechKindsAndJoining) {
    MlMathSpeechOptions whole;
    whole.ReadByWholeNumber = 1;
    MlMathSpeechOptions byWord;
    byWord.ReadByWord = 1;
    MlMathSpeechOptions dashes;
    dashes.DashBetween = 1;

    CMlCharacter* twelve = Add("12", 0);
    EXPECT_EQ(Speech(*twelve, whole), std::make_pair(std::string("12"), 1));
    EXPECT_EQ(Speech(*twelve), std::make_pair(std::string("1 2"), 1));
    EXPECT_EQ(Speech(*Add("1.5", 0), whole), std::make_pair(std::string("1.5"), 1));

    CMlCharacter* capital = Add("A", 4);
    EXPECT_EQ(Speech(*capital), std::make_pair(std::string("capital a"), 0));
    EXPECT_EQ(Speech(*capital, dashes), std::make_pair(std::string("capital-a"), 0));
    EXPECT_EQ(Speech(*capital, byWord), std::make_pair(std::string("A"), 2));
    EXPECT_EQ(Speech(*Add("ab", 4), byWord), std::make_pair(std::string("ab"), 2));

    CMlCharacter* bold = Add("x", 2);
    // AsciiMath's bold of the letter, not of quoted text (MathJax reads that as text, not as the letter).
    EXPECT_EQ(bold->GenerateAsciiMath({}), " bb(x) ");
    EXPECT_EQ(Speech(*bold), std::make_pair(std::string("bold x"), 0));
    EXPECT_EQ(Speech(*Add("x", 6)), std::make_pair(std::string("italic bold x"), 0));
    EXPECT_EQ(Speech(*Add("x", 6), dashes), std::make_pair(std::string("italic-bold-x"), 0));
    // Italic letters are read plainly; other italic characters are marked.
    EXPECT_EQ(Speech(*Add("2", 4)), std::make_pair(std::string("italic 2"), 0));
    EXPECT_EQ(Speech(*Add("x(", 4)), std::make_pair(std::string("x italic left parenthesis"), 0));

    // Punctuation is spoken, and ends a word or number.
    EXPECT_EQ(Speech(*Add("a(", 0)), std::make_pair(std::string("a left parenthesis"), 0));
    EXPECT_EQ(Speech(*Add("-", 0)), std::make_pair(std::string("negative"), 0));
    // A lone "." is a number part, not the word "period".
    EXPECT_EQ(Speech(*Add(".", 0)), std::make_pair(std::string("."), 1));
}

TEST_F(CharacterTest, UpperHalfBytesAreNoLetters) {
    // Code page 1252 letters are not ASCII letters: speech passes such a run through, AsciiMath adds no blanks and
    // writes the letter in UTF-8, as every converter writes.
    CMlCharacter* accented = Add("\xE9t\xE9", 4);
    EXPECT_EQ(Speech(*accented), std::make_pair(std::string("\xE9t\xE9"), 0));
    CMlCharacter* single = Add("\xE9", 4);
    EXPECT_EQ(single->GenerateAsciiMath({}), "\xC3\xA9");
    EXPECT_EQ(single->GenerateWolframAlpha({}), "\xE9");
    // A byte above 0x7F must not reach any character-class table as a negative index.
    EXPECT_EQ(Speech(*Add("a\xFF", 0)), std::make_pair(std::string("a \xFF"), 0));
}

TEST_F(CharacterTest, QxfEscapes) {
    const struct {
        const char* text;
        const char* qxf;
    } cases[] = {
        {"a,b(c)", "\\C(a\\,b\\(c\\))"},
        {"\\", "\\C(\\\\)"},
        {"{x}[y]", "\\C(\\{x\\}\\[y\\])"},
        {"\\,", "\\C(\\\\\\,)"},
    };
    for (const auto& c : cases) {
        CMlCharacter plain(c.text, 0, 0);
        EXPECT_EQ(plain.GenerateQxf({}), c.qxf) << c.text;
    }
    // A double-byte run goes out as "\W", a trail byte that is special in QXF text escaped as the editor does.
    CMlCharacter wide("\x82\xA0", 1, 0);
    EXPECT_EQ(wide.GenerateQxf({}), "\\W(\x82\xA0)");
    CMlCharacter special("\x95\\\x81(", 1, 0);
    EXPECT_EQ(special.GenerateQxf({}), "\\W(\x95\\\\\x81\\()");
}

TEST_F(CharacterTest, LatexEscapesCannotMakeCommands) {
    const struct {
        const char* text;
        const char* latex;
    } cases[] = {
        {"%", "\\%"},
        {"$_&#{}", "\\$\\_\\&\\#\\{\\}"},
        // The backslash of text, a character as the reader takes it back (not the sign "\\backslash").
        {"\\input", "\\mbox{\\textbackslash{}}input"},
        {"\\input{/etc/passwd}", "\\mbox{\\textbackslash{}}input\\{/etc/passwd\\}"},
        {"\\write18{rm}", "\\mbox{\\textbackslash{}}write18\\{rm\\}"},
        {"a^b~c", "a{\\hat{}}b{\\sim}c"},
        // Escaping is one pass: the backslashes it adds are not escaped again.
        {"\\%", "\\mbox{\\textbackslash{}}\\%"},
        // A blank, which TeX passes over in maths, by its control space alone in braces.
        {"a b", "a{\\ }b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Add(c.text, 4)->GenerateLatex({}), c.latex) << c.text;
    }
}

TEST(LatexJoin, ABlankEndsAControlWordBeforeALetter) {
    const struct {
        const char* text;
        const char* piece;
        const char* joined;
    } cases[] = {
        {"\\sin", "y", "\\sin y"},
        {"a\\cos", "b", "a\\cos b"},
        {"\\sin", "Re", "\\sin Re"},
        {"\\sin", "2", "\\sin2"},
        {"\\sin", "+", "\\sin+"},
        {"\\sin", "{x}", "\\sin{x}"},
        {"\\alpha", "\\beta", "\\alpha\\beta"},
        {"\\sin", "", "\\sin"},
        {"", "y", "y"},
        {"x", "y", "xy"},
        // Control symbols end by themselves; after "\\" (a line break) the letters are plain text.
        {"\\,", "y", "\\,y"},
        {"\\{", "y", "\\{y"},
        {"a\\\\", "y", "a\\\\y"},
        {"\\\\b", "y", "\\\\by"},
        {"\\\\\\sin", "y", "\\\\\\sin y"},
        {"{\\backslash}", "y", "{\\backslash}y"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        MlAppendLatex(text, c.piece);
        EXPECT_EQ(text, c.joined) << c.text << " + " << c.piece;
    }
}

TEST_F(CharacterTest, LatexStandsBareBesideSymbolsSpacesAndFences) {
    CMlCharacter* x = Add("x", 4);
    EXPECT_EQ(x->GenerateLatex({}), "x");
    row_->AddChild(new CMlAlign());
    EXPECT_EQ(x->GenerateLatex({}), "x");
    const int32_t kinds[] = {MlKindSymbol, MlKindSpace, MlKindFence};
    for (const int32_t kind : kinds) {
        CMlBox row;
        auto* c = new CMlCharacter("x", 0, 0);
        row.AddChild(c);
        row.AddChild(new FixedLeaf(kind, ""));
        EXPECT_EQ(c->GenerateLatex({}), "x") << kind;
    }
    // Without a parent there is nothing to look at.
    CMlCharacter orphan("x", 0, 0);
    EXPECT_EQ(orphan.GenerateLatex({}), "x");
}

TEST_F(CharacterTest, DoubleStruckAndFrakturAlphabets) {
    CMlCharacter* R = Add("R", 0, 33);
    MlMathMLOptions named;
    named.Entity = 2;
    // The letters of an alphabet are identifiers.
    EXPECT_EQ(MathML(*R, 0, named).first, "<math><mi>&Ropf;</mi></math>");
    EXPECT_EQ(MathML(*R).first, "<math><mi>&amp;#x211d;</mi></math>");
    EXPECT_EQ(R->GenerateAsciiMath({}), " bbbR ");
    EXPECT_EQ(R->GenerateWolframAlpha({}), " \\[DoubleStruckCapitalR] ");
    MlLatexOptions ams;
    ams.Packages = MlLatexPackageAms;
    EXPECT_EQ(R->GenerateLatex(ams), "\\mathbb{R}");

    CMlCharacter* r = Add("r", 0, 33);
    // A letter without a character of its own asks for the alphabet.
    EXPECT_EQ(MathML(*r, 0, named).first, "<math><mi mathvariant=\"double-struck\">r</mi></math>");
    EXPECT_EQ(r->GenerateWolframAlpha({}), " \\[DoubleStruckR] ");

    CMlCharacter* g = Add("g", 0, 35);
    EXPECT_EQ(g->GenerateWolframAlpha({}), " \\[GothicG] ");
    EXPECT_EQ(Speech(*g), std::make_pair(std::string("german g"), 0));
    EXPECT_EQ(Speech(*Add("G", 0, 35)), std::make_pair(std::string("german capital g"), 0));

    // Styled runs go byte by byte, a blank between the letters.
    EXPECT_EQ(Add("RZ", 0, 33)->GenerateAsciiMath({}), " bbbR bbbZ ");
    EXPECT_EQ(Add("ab", 0, 35)->GenerateWolframAlpha({}), " \\[GothicA]\\[GothicB] ");
    EXPECT_EQ(Add("ab", 0, 37)->GenerateAsciiMath({}), " tta ttb ");
    EXPECT_EQ(MathML(*Add("RR", 0, 33), 0, named).first, "<math><mi>&Ropf;</mi><mi>&Ropf;</mi></math>");
}

TEST_F(CharacterTest, SansSerifIsWrittenUprightAndKeepsIt) {
    CMlCharacter* s = Add("x", 4, 36);
    EXPECT_EQ(MathML(*s).first, "<math><mi mathvariant=\"sans-serif\">x</mi></math>");
    // The element itself now carries plain style bits; every later notation sees them.
    EXPECT_EQ(s->Style->StyleFlags, 1);
    EXPECT_EQ(s->GenerateAsciiMath({}), " sfx ");
}

TEST_F(CharacterTest, TokensAttributesAndContentMarkup) {
    EXPECT_EQ(MathML(*Add("12", 4)).first, "<math><mn>12</mn></math>");
    EXPECT_EQ(MathML(*Add("+", 4)).first, "<math><mo>+</mo></math>");
    EXPECT_EQ(MathML(*Add("12", 4), 1).first, "<math><cn>12</cn></math>");
    EXPECT_EQ(MathML(*Add("x", 4), 1).first, "<math><ci>x</ci></math>");

    CMlCharacter* bold = Add("x", 2);
    EXPECT_EQ(MathML(*bold).first, "<math><mi mathvariant=\"bold\">x</mi></math>");
    EXPECT_EQ(MathML(*bold, 1).first, "<math><ci><mi mathvariant=\"bold\">x</mi></ci></math>");
    MlMathMLOptions minimize;
    minimize.MinimizeAttr = 1;
    // A one-letter identifier is italic unless it says otherwise: bold stays even with minimal attributes.
    EXPECT_EQ(MathML(*bold, 0, minimize).first, "<math><mi mathvariant=\"bold\">x</mi></math>");

    CMlCharacter* red = Add("7", 4);
    red->EditStyle().Color = 0xFF0000;
    red->EditStyle().Size = 14.0;
    EXPECT_EQ(MathML(*red).first, "<math><mn mathcolor=\"#ff0000\" mathsize=\"14.0pt\">7</mn></math>");
    EXPECT_EQ(MathML(*red, 1).first,
              "<math><cn><mn mathcolor=\"#ff0000\" mathsize=\"14.0pt\">7</mn></cn></math>");
    // A percentage size is not written.
    red->EditStyle().Unit = "%";
    EXPECT_EQ(MathML(*red).first, "<math><mn mathcolor=\"#ff0000\">7</mn></math>");
}

TEST_F(CharacterTest, PaddingWrapsTheToken) {
    const struct {
        int32_t padding;
        const char* attributes;
    } cases[] = {
        {4, " lspace=\".5 width\" width=\"2 width\""},
        {5, " width=\"2 width\""},
        {6, " lspace=\"1 width\""},
    };
    for (const auto& c : cases) {
        auto* x = new CMlCharacter("x", 0, c.padding);
        row_->AddChild(x);
        EXPECT_EQ(MathML(*x).first, std::string("<math><mpadded") + c.attributes + "><mi>x</mi></mpadded></math>");
    }
    // Under content markup the padded token sits in a presentation annotation and is never a "ci".
    auto* x = new CMlCharacter("x", 0, 4);
    row_->AddChild(x);
    EXPECT_EQ(MathML(*x, 1).first,
              "<math><semantics><apply/><annotation-xml encoding=\"MathML-Presentation\">"
              "<mpadded lspace=\".5 width\" width=\"2 width\"><mi>x</mi></mpadded></annotation-xml></semantics></math>");
    // Strut kinds 1 to 3 change nothing.
    auto* plain = new CMlCharacter("x", 0, 2);
    row_->AddChild(plain);
    EXPECT_EQ(MathML(*plain).first, "<math><mi>x</mi></math>");
}

TEST_F(CharacterTest, AmpersandsInMathMLText) {
    CMlCharacter* c = Add("a&b&c&d", 4);
    // Every "&" becomes "&amp;" in the text node, which the document writer escapes once more. The run is
    // token by token, one row in its parent.
    EXPECT_EQ(MathML(*c).first,
              "<math><mrow><mi>a</mi><mo>&amp;amp;</mo><mi>b</mi><mo>&amp;amp;</mo><mi>c</mi><mo>&amp;amp;</mo>"
              "<mi>d</mi></mrow></math>");
}

TEST_F(CharacterTest, DoubleByteTextReachesTheDocumentAsUnicode) {
    ASSERT_TRUE(SetDoubleByteCodePage(932));
    auto* wide = new CMlCharacter("\x82\xA0", 1, 0);
    row_->AddChild(wide);
    const auto [xml, ok] = MathML(*wide);
    EXPECT_TRUE(ok);
    EXPECT_EQ(xml, "<math><mi>&#x3042;</mi></math>");
    // A lone lead byte or a control byte still gives a well-formed document.
    auto* broken = new CMlCharacter(std::string("\x82", 1) + std::string(1, '\x01'), 1, 0);
    row_->AddChild(broken);
    EXPECT_EQ(MathML(*broken).first, "<math><mi>&#xfffd;&#xfffd;</mi></math>");
}

TEST_F(CharacterTest, EmptyRunIsHarmless) {
    CMlCharacter* empty = Add("", 4);
    EXPECT_TRUE(MathML(*empty).second);
    EXPECT_EQ(empty->GenerateQxf({}), "\\C[,,,,,,,4,0,]()");
    EXPECT_EQ(empty->GenerateLatex({}), "");
    EXPECT_EQ(empty->GenerateAsciiMath({}), "");
    EXPECT_EQ(Speech(*empty), std::make_pair(std::string(), 0));
}

}  // namespace
}  // namespace QX_TEST_FILE
