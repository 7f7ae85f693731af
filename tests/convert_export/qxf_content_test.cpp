// The content reader and the element readers through whole texts: elements and their styles in the four
// variants, script groups, template dispatch, struts, unsupported commands, and malformed or hostile content.
#include "convert/tree/ml_script.h"
#include "convert_export/qxf_fixture.h"

namespace QX_TEST_FILE {
namespace {

class QxfContentTest : public QxfTest {};

// A content section and the exact dump of what it has to append below the top element.
struct ElementCase {
    // Raw bytes. A hex escape in a literal swallows the hex digits that follow it, so a byte such
    // as \xE9 must not be written directly before a digit or a letter from a to f.
    const char* content;
    // Each element ends its line with a newline and children are indented by two blanks, so an
    // empty string means that nothing was appended.
    const char* tree;
};

// The fixture's styles: 2 and 3 italic, 5 bold, every other style plain.
TEST_F(QxfContentTest, ElementsAndTheirStylesInEveryVariant) {
    // In the expected trees si repeats the fourth value of the option block ([,,,5] gives si=5)
    // and the eighth sets f directly, so [,,,20,,,,2] gives f=2 where [,,,20] alone gives a letter
    // f=4. Without options the characters decide: letters get 4, digits and signs 0, and a \C
    // group that mixes them falls apart into one element per character. A whole function name such
    // as sinh comes out plain, while sinx is treated as ordinary letters.
    const ElementCase cases[] = {
        {"\\C(ab)", "Char \"ab\" strut=0 k=9 set=1 f=4 si=-1\n"},
        {"\\C(a1)", "Char \"a\" strut=0 k=9 set=1 f=4 si=-1\nChar \"1\" strut=0 k=9 set=1 f=0 si=-1\n"},
        {"\\C(12)", "Char \"12\" strut=0 k=9 set=1 f=0 si=-1\n"},
        {"\\C(x\\,y)",
         "Char \"x\" strut=0 k=9 set=1 f=4 si=-1\nChar \",\" strut=0 k=9 set=1 f=0 si=-1\n"
         "Char \"y\" strut=0 k=9 set=1 f=4 si=-1\n"},
        {"\\C(a,b)", "Char \"ab\" strut=0 k=9 set=1 f=4 si=-1\n"},
        {"\\C(\\\\\\(\\))", "Char \"\\()\" strut=0 k=9 set=1 f=0 si=-1\n"},
        {"\\C(sinh)", "Char \"sinh\" strut=0 k=9 set=1 f=0 si=-1\n"},
        {"\\C(sinx)", "Char \"sinx\" strut=0 k=9 set=1 f=4 si=-1\n"},
        {"\\C(\xE9\xE8)", "Char \"\xE9\xE8\" strut=0 k=9 set=1 f=0 si=-1\n"},
        {"\\C(\xE9x)", "Char \"\xE9\" strut=0 k=9 set=1 f=0 si=-1\nChar \"x\" strut=0 k=9 set=1 f=4 si=-1\n"},
        {"\\C[,,,,,,,2](sin)", "Char \"sin\" strut=0 k=9 set=1 f=2 si=-1\n"},
        {"\\C[,,,5](x)", "Char \"x\" strut=0 k=9 set=1 f=2 si=5\n"},
        {"\\C[,,,33](x)", "Char \"x\" strut=0 k=9 set=1 f=0 si=33\n"},
        {"\\C[,,,20,,,,2](x)", "Char \"x\" strut=0 k=9 set=1 f=2 si=20\n"},
        {"\\C[,,,20](x1)",
         "Char \"x\" strut=0 k=9 set=1 f=4 si=20\nChar \"1\" strut=0 k=9 set=1 f=0 si=20\n"},
        {"\\S(57,81)", "Symbol 57 strut=0 k=4 set=1 f=4 si=-1\nSymbol 81 strut=0 k=4 set=1 f=4 si=-1\n"},
        {"\\S(0)", "Symbol 0 strut=0 k=4 set=1 f=0 si=-1\n"},
        {"\\S(187)", "Symbol 187 strut=0 k=4 set=1 f=0 si=-1\n"},
        {"\\S[,,,,,,,2](57)", "Symbol 57 strut=0 k=4 set=1 f=2 si=-1\n"},
        {"\\u(8364)\\u(70000)", "Unicode 8364 strut=0 k=0 set=0 f=-1 si=-1\nUnicode 70000 strut=0 k=0 set=0 f=-1 si=-1\n"},
        // Surrogate pairs are one character; a lone surrogate stays what it is.
        {"\\u(55357,56832,56832)", "Unicode 128512 strut=0 k=0 set=0 f=-1 si=-1\nUnicode 56832 strut=0 k=0 set=0 f=-1 si=-1\n"},
        {"\\u[,,,,,,,2](65)", "Unicode 65 strut=0 k=0 set=1 f=2 si=-1\n"},
        {"\\W(ABC)", "Char \"AB\" wide strut=0 k=9 set=0 f=-1 si=-1\nChar \"C\" wide strut=0 k=9 set=0 f=-1 si=-1\n"},
        {"\\W()", ""},
        // Escaped bytes as the editor writes them: resolved before the bytes are paired.
        {"\\W(\x95\\\\\x81\\,)",
         "Char \"\x95\\\" wide strut=0 k=9 set=0 f=-1 si=-1\nChar \"\x81,\" wide strut=0 k=9 set=0 f=-1 si=-1\n"},
        {"\\SP(3,9)", "Space 3 k=5 set=0 f=-1 si=-1\n"},
        {"# | &", "Align k=0 set=0 f=-1 si=-1\n"},
        {"\\B{\\B{}}", "Box k=3 set=0 f=-1 si=-1\n  Box k=3 set=0 f=-1 si=-1\n"},
        {"\\T(58){\\B{\\C(x)}\\V[,,,,,,,2](0)}",
         "Slot n=58 k=0 set=1 f=2 si=-1\n  Box k=3 set=0 f=-1 si=-1\n    Box k=3 set=0 f=-1 si=-1\n"
         "      Char \"x\" strut=0 k=9 set=1 f=4 si=-1\n"},
        {"\\MSA\\C(x)\\C(y)", "Char \"x\" strut=2 k=9 set=1 f=4 si=-1\nChar \"y\" strut=0 k=9 set=1 f=4 si=-1\n"},
        {"\\MS\\W(AB)\\S(0)\\u(65)",
         "Char \"AB\" wide strut=1 k=9 set=0 f=-1 si=-1\nSymbol 0 strut=1 k=4 set=1 f=0 si=-1\n"
         "Unicode 65 strut=0 k=0 set=0 f=-1 si=-1\n"},
        {"\\MSH(4)\\C(x)\\MSD\\MSH(7)\\C(y)",
         "Char \"x\" strut=5 k=9 set=1 f=4 si=-1\nChar \"y\" strut=3 k=9 set=1 f=4 si=-1\n"},
        // A script at the start of a row stands on an empty base.
        {"\\T(16){\\B{\\C(i)}}\\T(51){}\\C(z)",
         "MultiScript pre=[] post=[16] k=11 set=0 f=-1 si=-1\n  Box k=3 set=0 f=-1 si=-1\n  Box k=3 set=0 f=-1 si=-1\n"
         "    Box k=3 set=0 f=-1 si=-1\n      Char \"i\" strut=0 k=9 set=1 f=4 si=-1\n  Box k=3 set=0 f=-1 si=-1\n"
         "Char \"z\" strut=0 k=9 set=1 f=4 si=-1\n"},
        {"\\T(-1){}\\T(64){}\\T(99999999999){}", ""},
    };
    for (QxfVariant variant : kQxfVariants) {
        for (const ElementCase& c : cases) {
            // All four variants must give the same tree here. Read makes a new parser and resets
            // the conversion state for each case, so the cases do not depend on their order.
            EXPECT_EQ(Read(variant, c.content), c.tree) << QxfClassName(variant) << " " << c.content;
        }
    }
}

TEST_F(QxfContentTest, VariantsDifferInPlainStylesAndNudges) {
    struct Case {
        const char* content;
        const char* mathml;
        // Shared by LaTeX, AsciiMath and speech, which agree on each of these cases.
        const char* others;
    };
    // Style index 0 gives a letter f=0 in MathML and f=1 elsewhere, while the plus sign beside it
    // stays 0 in both, so the 1 belongs to the letter alone. An explicit flag value of 0 on symbol
    // 0 comes out as 0 in MathML and 4 elsewhere. The nudge 5,7 is dropped by MathML. Template 63
    // leaves no element in either group; what differs is its warning, as the next test shows.
    const Case cases[] = {
        {"\\C[,,,0](x)", "Char \"x\" strut=0 k=9 set=1 f=0 si=0\n", "Char \"x\" strut=0 k=9 set=1 f=1 si=0\n"},
        {"\\C[,,,0](x+)", "Char \"x\" strut=0 k=9 set=1 f=0 si=0\nChar \"+\" strut=0 k=9 set=1 f=0 si=0\n",
         "Char \"x\" strut=0 k=9 set=1 f=1 si=0\nChar \"+\" strut=0 k=9 set=1 f=0 si=0\n"},
        {"\\S[,,,,,,,0](0)", "Symbol 0 strut=0 k=4 set=1 f=0 si=-1\n", "Symbol 0 strut=0 k=4 set=1 f=4 si=-1\n"},
        {"\\C[5,7](x)", "Char \"x\" strut=0 k=9 set=1 f=4 si=-1\n",
         "Char \"x\" strut=0 k=9 set=1 f=4 si=-1 nudge=5,7\n"},
        {"\\T(63){}\\C(x)", "Char \"x\" strut=0 k=9 set=1 f=4 si=-1\n", "Char \"x\" strut=0 k=9 set=1 f=4 si=-1\n"},
    };
    for (QxfVariant variant : kQxfVariants) {
        for (const Case& c : cases) {
            EXPECT_EQ(Read(variant, c.content), variant == QxfVariant::MathML ? c.mathml : c.others)
                << QxfClassName(variant) << " " << c.content;
        }
    }
    // A Mac creator marks such a Greek letter plain instead of italic.
    MlResetConversionContext();
    MlConversionScope scope;
    auto parser = QxfMakeParser(QxfVariant::Speech);
    // The platform word changes and the version stays, so the platform alone accounts for the
    // different flags.
    ASSERT_TRUE(parser->ReadQxf(QxfReplace(QxfWithContent("\\S[,,,,,,,0](0)"), "Win v8.42", "Mac v8.42")));
    // Child 0 is the symbol itself, since no box encloses it. With the Windows creator the loop
    // above expects 4 at this place.
    EXPECT_EQ(parser->GetTopEquation()->GetChild(0)->Style->StyleFlags, 1);
}

TEST_F(QxfContentTest, SkippedTemplatesAndUnsupportedCommandsWarn) {
    const std::string unknown = "The QXF command is not supported. Ignored. : ";
    for (QxfVariant variant : kQxfVariants) {
        const std::string cls = QxfClassName(variant);
        // The script on an empty base is kept; the other two templates are skipped.
        EXPECT_EQ(Read(variant, "\\T(16){\\B{\\C(i)}}\\T(51){}\\T(63){}"),
                  "MultiScript pre=[] post=[16] k=11 set=0 f=-1 si=-1\n  Box k=3 set=0 f=-1 si=-1\n"
                  "  Box k=3 set=0 f=-1 si=-1\n    Box k=3 set=0 f=-1 si=-1\n"
                  "      Char \"i\" strut=0 k=9 set=1 f=4 si=-1\n  Box k=3 set=0 f=-1 si=-1\n");
        // Template 63 has a message of its own in MathML, without the common prefix; the other
        // parsers report it just like the unknown template 51.
        const std::string centre = variant == QxfVariant::MathML
                                       ? "The center arrow is not converted : CMlQxf::ReadTemplate\n"
                                       : unknown + cls + "::ReadTemplate - Unknown Template\n";
        // The whole text is compared, so a third warning or a changed order would fail. It is
        // fetched after Read has destroyed its parser, so warnings have to outlive the parser that
        // raised them.
        EXPECT_EQ(Warnings(), unknown + cls + "::ReadTemplate - Unknown Template\n" + centre);

        // The command is dropped together with its three groups, and reading goes on with the
        // character behind it. MathML alone leaves a comment element: LaTeX receives the option as
        // well but adds nothing to the tree.
        EXPECT_EQ(Read(variant, "\\XY[1](2){3}\\C(x)", 1),
                  std::string(variant == QxfVariant::MathML
                                  ? "Comment \"The QXF command is not supported. Ignored. : \\XY\" k=0 set=0 f=-1 si=-1\n"
                                  : "") +
                      "Char \"x\" strut=0 k=9 set=1 f=4 si=-1\n");
        // The warning carries the bare command name without its groups.
        EXPECT_EQ(Warnings(), unknown + "\\XY\n");
        EXPECT_EQ(Read(variant, "\\XY"), "");  // without the warning-comment option: the warning only
        EXPECT_EQ(Warnings(), unknown + "\\XY\n");
    }
}

TEST_F(QxfContentTest, MalformedCommandsFailWithTheirLocation) {
    struct Case {
        const char* content;
        const char* location;  // after "<class>::"
    };
    // A failure keeps the location of the innermost reader, so an empty character group inside a
    // box is reported by ReadCharacter. A group that holds nothing but a comma fails like an empty
    // one. A template without a number is reported by ReadContent, not by a template reader.
    const Case cases[] = {
        {"\\C()", "ReadCharacter"},
        {"\\C(,)", "ReadCharacter"},
        {"\\S()", "ReadSymbol"},
        {"\\u()", "ReadUnicode"},
        {"\\SP()", "ReadSpace"},
        {"\\T(){}", "ReadContent"},
        {"\\C(x)\\T(){}", "ReadContent"},
        {"\\T(59){}", "ReadSlot"},
        {"\\T(6){\\B{}}", "ReadFraction"},  // a template family reaches its reader
        {"\\T(53){\\B{}}", "ReadWide"},
        {"\\B{\\C()}", "ReadCharacter"},
    };
    for (QxfVariant variant : kQxfVariants) {
        const std::string cls = QxfClassName(variant);
        for (const Case& c : cases) {
            // The error takes the place of the tree, so an element read before the failure, such
            // as x in the seventh case, does not show.
            EXPECT_EQ(Read(variant, c.content), "FAIL 3 " + cls + "::" + c.location) << cls << " " << c.content;
        }
    }
    // What follows the class name differs from parser to parser here, so whole locations are
    // listed instead of a common suffix.
    const std::pair<QxfVariant, const char*> matrix[] = {
        {QxfVariant::MathML, "CMlQxf::ReadTemplate - Matrix size"},
        {QxfVariant::Latex, "CMlQxfLtx::ReadTemplate"},
        {QxfVariant::AsciiMath, "CMlQxfAsciiMath::ReadTemplate"},
        {QxfVariant::Speech, "CMlQxfMathSpeech::ReadTemplate MATRIX"},
    };
    for (const auto& [variant, location] : matrix) {
        EXPECT_EQ(Read(variant, "\\T(47,2,2,0){\\B{}\\B{}\\B{}\\B{}}"), std::string("FAIL 3 ") + location);
    }
    const std::pair<QxfVariant, const char*> parameters[] = {
        {QxfVariant::MathML, "CMlQxf::ReadTemplate - Parameter size"},
        {QxfVariant::Latex, "CMlQxfLtx::ReadTemplate"},
        {QxfVariant::AsciiMath, "CMlQxfAsciiMath::ReadTemplate"},
        {QxfVariant::Speech, "CMlQxfMathSpeech::ReadTemplate1"},
    };
    for (const auto& [variant, location] : parameters) {
        MlResetConversionContext();
        MlConversionScope scope;
        auto parser = QxfMakeParser(variant);
        // This read gives the parser a top element, which the direct call below passes as its last
        // argument.
        ASSERT_TRUE(parser->ReadQxf(QxfWithContent("\\B{}")));
        // Called directly because an empty parameter list in a text already fails in ReadContent,
        // as the first table shows.
        EXPECT_FALSE(parser->ReadTemplate("", "", "", parser->GetTopEquation()));
        EXPECT_EQ(ErrorAt(), location);
    }
}

TEST_F(QxfContentTest, NestingIsBoundedWithoutExhaustingTheStack) {
    // nested(2) gives \B{\B{\C(x)}}. The braces balance, so depth is the one thing that can make
    // such a text fail.
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += "\\B{";
        text += "\\C(x)";
        for (int i = 0; i < depth; ++i) text += "}";
        return text;
    };
    for (QxfVariant variant : kQxfVariants) {
        const std::string deepest = Read(variant, nested(255));
        // 255 boxes below the top: the character stands at level 255, indented 255 times.
        EXPECT_NE(deepest.find("\n" + std::string(255 * 2, ' ') + "Char \"x\""), std::string::npos);
        // One level more is refused, which makes 255 the last depth that reads.
        EXPECT_EQ(Read(variant, nested(256)), std::string("FAIL 3 ") + QxfClassName(variant) + "::ReadContent");
    }
    // An unclosed group runs to the end of the text, so each of these boxes encloses all that
    // follow it. The depth limit has to end the recursion long before 100,000 levels.
    std::string hostile;
    for (int i = 0; i < 100000; ++i) hostile += "\\B{";
    EXPECT_EQ(Read(QxfVariant::MathML, hostile), "FAIL 3 CMlQxf::ReadContent");
    EXPECT_EQ(Read(QxfVariant::Latex, hostile + "\\C(x)"), "FAIL 3 CMlQxfLtx::ReadContent");
}

}  // namespace
}  // namespace QX_TEST_FILE
