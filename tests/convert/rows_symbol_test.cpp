#include <memory>

#include "convert/tree/ml_preference.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "rows_fixture.h"

namespace QX_TEST_FILE {
namespace {

class SymbolTest : public RowsTest {
protected:
    void SetUp() override {
        RowsTest::SetUp();
        row_.reset(MakeParent(0));
    }

    template <class Element, class... Args>
    Element* Add(Args... args) {
        auto* e = new Element(args...);
        row_->AddChild(e);
        return e;
    }

    static MlMathMLOptions Entity(uint16_t mode, uint16_t warningComment = 0) {
        MlMathMLOptions o;
        o.Entity = mode;
        o.WarningComment = warningComment;
        return o;
    }

    std::unique_ptr<CMlBox> row_;
};

TEST_F(SymbolTest, AlphaInEveryNotation) {
    auto* alpha = Add<CMlSymbol>(57, 0);
    EXPECT_EQ(alpha->Kind, MlKindSymbol);
    EXPECT_EQ(MathML(*alpha, 0, Entity(2)), std::make_pair(std::string("<math><mi>&alpha;</mi></math>"), true));
    EXPECT_EQ(MathML(*alpha, 0, Entity(0)).first, "<math><mi>&amp;#x3b1;</mi></math>");
    EXPECT_EQ(MathML(*alpha, 1, Entity(2)).first, "<math><ci>&alpha;</ci></math>");
    EXPECT_EQ(alpha->GenerateLatex({}), "\\alpha");
    EXPECT_EQ(alpha->GenerateAsciiMath({}), " alpha ");
    EXPECT_EQ(alpha->GenerateMathSpeech({}), "alpha");
    EXPECT_EQ(alpha->GenerateQxf({}), "\\S(57)");
    EXPECT_EQ(Warnings(), "");
}

TEST_F(SymbolTest, EntityModesAndOperatorOverrides) {
    auto* plus = Add<CMlSymbol>(378, 0);
    EXPECT_EQ(MathML(*plus, 0, Entity(1)).first, "<math><mo>&amp;#x2b;</mo></math>");
    EXPECT_EQ(MathML(*plus, 0, Entity(2)).first, "<math><mo>&plus;</mo></math>");
    EXPECT_EQ(Add<CMlSymbol>(187, 0)->GenerateLatex({}), "=");
    EXPECT_EQ(Add<CMlSymbol>(291, 0)->GenerateLatex({}), "-");
    // The first of two rows wins in every notation but AsciiMath, which reads its text as a Latin A: the capital
    // alpha, which AsciiMath has no name for, is its character.
    EXPECT_EQ(Add<CMlSymbol>(0, 0)->GenerateAsciiMath({}), " \xCE\x91 ");
}

TEST_F(SymbolTest, NotConvertedWithoutACharacter) {
    // A symbol without a character of its own (a segment of a stretched brace) is left out, with the note.
    auto* segment = Add<CMlSymbol>(111, 0);
    MlLatexOptions latex;
    latex.WarningComment = 1;
    EXPECT_EQ(segment->GenerateLatex(latex), "%The Symbol was not converted:111\n");
    EXPECT_EQ(Warnings(), "The Symbol was not converted : 111\n");
    latex.WarningComment = 0;
    EXPECT_EQ(segment->GenerateLatex(latex), "");
    // MediaWiki as well.
    latex.Flavour = 2;
    latex.WarningComment = 1;
    EXPECT_EQ(segment->GenerateLatex(latex), "%The Symbol was not converted:111\n");
    // A sign the fonts draw has its character: \backapprox, mirrored approx, is its command, with the note that
    // names MnSymbol where the package is not at hand (the approx sign it is drawn from would read back as another
    // sign).
    CMlWarning::GetInstance().Clear();
    auto* approx = Add<CMlSymbol>(65, 0);
    latex.Flavour = 0;
    EXPECT_EQ(approx->GenerateLatex(latex),
              "\\backapprox%For better output:\xE2\x89\x88 is written \\backapprox  Please use MnSymbol.\n");
    EXPECT_EQ(Warnings(), "For better output : \xE2\x89\x88 is written \\backapprox  Please use MnSymbol.\n");
    CMlWarning::GetInstance().Clear();
    latex.Packages = MlLatexPackageMnSymbol;
    EXPECT_EQ(approx->GenerateLatex(latex), "\\backapprox");
    latex.Packages = 0;
    // Where its command is not at hand a symbol is still written by its package's command (TeX reads no sign by its
    // character), and the note names the command and the packages that have it.
    CMlWarning::GetInstance().Clear();
    auto* bbbk = Add<CMlSymbol>(1, 0);
    latex.Flavour = 0;
    EXPECT_EQ(bbbk->GenerateLatex(latex),
              "\\Bbbk%For better output:\xF0\x9D\x95\x9C is written \\Bbbk  Please use AMS-Latex.\n");
    EXPECT_EQ(Warnings(), "For better output : \xF0\x9D\x95\x9C is written \\Bbbk  Please use AMS-Latex.\n");
    // With the package allowed it converts.
    latex.Flavour = 0;
    latex.Packages = MlLatexPackageAms;
    EXPECT_EQ(bbbk->GenerateLatex(latex).substr(0, 1), "\\");

    CMlWarning::GetInstance().Clear();
    // No AsciiMath name: the row's character, a double-struck k beyond the first 65,536 characters, which
    // MathJax reads bare as two broken halves: quoted, which it reads whole.
    EXPECT_EQ(bbbk->GenerateAsciiMath({}), " \"\xF0\x9D\x95\x9C\" ");
    EXPECT_EQ(Warnings(), "");
    MlMathSpeechOptions dashes;
    dashes.DashBetween = 1;
    EXPECT_EQ(bbbk->GenerateMathSpeech(dashes), "symbol-of-Bbbk");
    EXPECT_EQ(bbbk->GenerateMathSpeech({}), "symbol of Bbbk");
}

TEST_F(SymbolTest, UnknownSymbolBecomesAQuestionMark) {
    auto* hacute = Add<CMlSymbol>(542, 0);
    EXPECT_EQ(MathML(*hacute, 0, Entity(2, 1)).first,
              "<math><!--The Symbol is not supported. Converted to '?' : 542--><mo>&amp;#x003F;</mo></math>");
    EXPECT_EQ(Warnings(), "The Symbol is not supported. Converted to '?' : 542\n");
    CMlWarning::GetInstance().Clear();
    EXPECT_EQ(MathML(*hacute, 0, Entity(2, 0)).first, "<math><mo>&amp;#x003F;</mo></math>");
    EXPECT_EQ(Warnings(), "The Symbol is not supported. Converted to '?' : 542\n");

    // An id outside the table is reported the same way in every notation, and never read out of bounds.
    CMlWarning::GetInstance().Clear();
    auto* outside = Add<CMlSymbol>(100000, 0);
    EXPECT_EQ(MathML(*outside).first, "<math><mo>&amp;#x003F;</mo></math>");
    EXPECT_EQ(outside->GenerateLatex({}), "");
    EXPECT_EQ(outside->GenerateAsciiMath({}), "  ");
    EXPECT_EQ(outside->GenerateWolframAlpha({}), "  ");
    EXPECT_EQ(outside->GenerateMathSpeech({}), "");
    EXPECT_EQ(CMlWarning::GetInstance().GetRecords().size(), 5u);
}

TEST_F(SymbolTest, StrutPaddingAndStyles) {
    EXPECT_EQ(MathML(*Add<CMlSymbol>(57, 5), 0, Entity(2)).first,
              "<math><mpadded width=\"2 width\"><mi>&alpha;</mi></mpadded></math>");
    EXPECT_EQ(MathML(*Add<CMlSymbol>(57, 2), 0, Entity(2)).first, "<math><mi>&alpha;</mi></math>");

    auto* bold = Add<CMlSymbol>(57, 0);
    bold->EditStyle().Set = 1;
    bold->EditStyle().StyleFlags = 2;
    EXPECT_EQ(MathML(*bold, 1, Entity(2)).first, "<math><ci><mi mathvariant=\"bold\">&alpha;</mi></ci></math>");
    EXPECT_EQ(MathML(*bold, 0, Entity(2)).first, "<math><mi mathvariant=\"bold\">&alpha;</mi></math>");
    // \mathbf would leave a Greek letter in its normal face: the bold symbol, in plain LaTeX through \boldmath.
    MlLatexOptions latex;
    EXPECT_EQ(bold->GenerateLatex(latex),
              "\\mathchoice{\\mbox{\\boldmath$\\displaystyle\\alpha$}}{\\mbox{\\boldmath$\\textstyle\\alpha$}}"
              "{\\mbox{\\boldmath$\\scriptstyle\\alpha$}}{\\mbox{\\boldmath$\\scriptscriptstyle\\alpha$}}");
    latex.Flavour = 1;
    EXPECT_EQ(bold->GenerateLatex(latex), "\\boldsymbol{\\alpha}");
}

TEST_F(SymbolTest, QxfOfASymbolTheTargetLacks) {
    CMlPreference settings;
    MlContext().CurrentPreference = &settings;
    MlContext().MaxSymbolId = 672;
    auto* newer = Add<CMlSymbol>(700, 0);
    EXPECT_EQ(newer->GenerateQxf({}), "\\C[,,,,,,,,128,](?)");
    ASSERT_EQ(settings.Colors.size(), 1u);
    EXPECT_EQ(settings.Colors[0].Id, 128);
    EXPECT_EQ(settings.Colors[0].Name, "Color 128");
    EXPECT_EQ(settings.Colors[0].Red, 1.0);
    EXPECT_EQ(settings.Colors[0].Green, 0.0);
    EXPECT_EQ(settings.Colors[0].Blue, 0.0);
    // A second unknown symbol reuses the colour.
    EXPECT_EQ(Add<CMlSymbol>(701, 0)->GenerateQxf({}), "\\C[,,,,,,,,128,](?)");
    EXPECT_EQ(settings.Colors.size(), 1u);
    EXPECT_EQ(Add<CMlSymbol>(672, 0)->GenerateQxf({}), "\\S(672)");
    MlContext().CurrentPreference = nullptr;
}

TEST_F(SymbolTest, UnicodeCharacters) {
    auto* euro = Add<CMlUnicode>(uint16_t{8364}, 0);
    EXPECT_EQ(euro->Kind, MlKindOther);
    EXPECT_EQ(MathML(*euro, 0, Entity(2)).first, "<math><mo>&euro;</mo></math>");
    EXPECT_EQ(MathML(*euro, 0, Entity(0)).first, "<math><mo>&amp;#x20ac;</mo></math>");
    EXPECT_EQ(euro->GenerateQxf({}), "\\u(8364)");

    MlLatexOptions ams;
    ams.Flavour = 1;
    ams.Packages = MlLatexPackageTextcomp;
    EXPECT_EQ(euro->GenerateLatex(ams), "\\text{\\texteuro}");
    EXPECT_EQ(Warnings(), "");

    // Plain LaTeX sets the text sign in a box, which it has without amsmath.
    MlLatexOptions plain;
    plain.Packages = MlLatexPackageTextcomp;
    EXPECT_EQ(euro->GenerateLatex(plain), "\\mbox{\\texteuro}");
    EXPECT_EQ(euro->GenerateAsciiMath({}), "\xE2\x82\xAC");
    EXPECT_EQ(Warnings(), "");

    auto* dots = Add<CMlUnicode>(uint16_t{8230}, 0);
    EXPECT_EQ(dots->GenerateLatex(ams), "\\ldots");
    EXPECT_EQ(dots->GenerateAsciiMath({}), "ldots");
    EXPECT_EQ(dots->GenerateWolframAlpha({}), "ldots");
    EXPECT_EQ(dots->GenerateMathSpeech({}), "ldots");

    CMlWarning::GetInstance().Clear();
    auto* letter = Add<CMlUnicode>(uint16_t{65}, 6);
    EXPECT_EQ(MathML(*letter, 0, Entity(2, 1)).first,
              "<math><mpadded lspace=\"1 width\"><mi>&amp;#x41;</mi></mpadded></math>");
    EXPECT_EQ(Warnings(), "");
    EXPECT_EQ(letter->GenerateQxf({}), "\\u(65)");

    // Only what no notation can carry is refused: a lone surrogate.
    auto* surrogate = Add<CMlUnicode>(uint32_t{0xD800}, 0);
    EXPECT_EQ(MathML(*surrogate, 0, Entity(0)).first, "<math><mo>&amp;#x003F;</mo></math>");
    EXPECT_EQ(Warnings(), "The Unicode is not supported. Converted to '?' : 55296\n");
    EXPECT_EQ(surrogate->GenerateLatex(plain), "");
    EXPECT_EQ(surrogate->GenerateQxf({}), "\\u(55296)");
}

// Characters no table names, in every notation: the character itself, its numeric reference, or the command
// that names it; code points above U+FFFF are surrogate pairs in QXF.
TEST_F(SymbolTest, CharactersWithoutARowSurvive) {
    MlLatexOptions ams;
    ams.Flavour = 1;
    ams.Packages = MlLatexPackageAms;
    const struct {
        uint32_t Code;
        const char* Token;  // letters are identifiers, everything else an operator
        const char* MathML;
        const char* Qxf;
        const char* Latex;
        const char* Text;
        bool Noted;  // written as the character, which LaTeX sets only with a font that has it: a notice says so
    } cases[] = {
        {0x0101, "mi", "&amp;#x101;", "\\u(257)", "\\text{\xC4\x81}", "\xC4\x81", false},
        // Cyrillic letters, and those of the other scripts, are identifiers like Latin and Greek ones.
        {0x044A, "mi", "&amp;#x44a;", "\\u(1098)", "\\text{\xD1\x8A}", "\xD1\x8A", false},
        {0x05D0, "mi", "&amp;#x5d0;", "\\u(1488)", "\\text{\xD7\x90}", "\xD7\x90", false},
        {0x2488, "mo", "&amp;#x2488;", "\\u(9352)", "\xE2\x92\x88", "\xE2\x92\x88", true},
        {0x211D, "mi", "&amp;#x211d;", "\\u(8477)", "\\mathbb{R}", "RR", false},
        {0x22C5, "mo", "&amp;#x22c5;", "\\u(8901)", "\\cdot", "*", false},
        {0x27E8, "mo", "&amp;#x27e8;", "\\u(10216)", "\\langle", "\xE2\x9F\xA8", false},
        {0x2329, "mo", "&amp;#x2329;", "\\u(9001)", "\\langle", "\xE2\x8C\xA9", false},
        {0x0391, "mi", "&amp;#x391;", "\\u(913)", "\\mathrm{A}", "\xCE\x91", false},
        // Characters beyond the first 65,536 are no bare AsciiMath (MathJax reads them as two broken halves):
        // quoted text, which it reads whole.
        {0x1D400, "mi", "&amp;#x1d400;", "\\u(55349,56320)", "\xF0\x9D\x90\x80", "\"\xF0\x9D\x90\x80\"", true},
        {0x1F600, "mo", "&amp;#x1f600;", "\\u(55357,56832)", "\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Code);
        auto* element = Add<CMlUnicode>(c.Code, 0);
        EXPECT_EQ(MathML(*element, 0, Entity(0)).first,
                  std::string("<math><") + c.Token + ">" + c.MathML + "</" + c.Token + "></math>");
        EXPECT_EQ(element->GenerateQxf({}), c.Qxf);
        EXPECT_EQ(element->GenerateLatex(ams), c.Latex);
        EXPECT_EQ(element->GenerateAsciiMath({}), c.Text);
        EXPECT_EQ(Warnings(), c.Noted ? "For better output : " + MlCodePointUtf8(c.Code) +
                                            " is written as the character, which TeX sets only with a font that has it\n"
                                      : std::string());
        CMlWarning::GetInstance().Clear();
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
