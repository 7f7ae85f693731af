// The text scanners of the QXF parser: bracketed groups, command and parameter splitting, numbers, attribute
// blocks and matrix line lists.
#include <cctype>
#include <cmath>
#include <limits>
#include <vector>

#include "convert_export/qxf_fixture.h"

namespace QX_TEST_FILE {
namespace {

using Views = std::vector<std::string_view>;

TEST(QxfScanner, GroupsFollowTheBracketRule) {
    // One call of GetGroup: the text and position it gets, the group it has to return without its
    // brackets, and the position it has to leave.
    struct Case {
        std::string_view text;
        // 1 is for round brackets, 2 for braces and 3 for square brackets.
        int32_t kind;
        size_t start;
        std::string_view group;
        // The place behind the closing bracket, the length of the text for an unclosed group, or
        // the unchanged start when there is no group.
        size_t end;
    };
    // Whether a bracket counts depends on the number of backslashes directly before it: after an
    // odd number it is an ordinary character, after an even number it opens or closes. The
    // returned group keeps its backslashes.
    const Case cases[] = {
        {"  (a(b)c)d", 1, 0, "a(b)c", 9},      // nested, blanks skipped, position on "d"
        {"(a\\)b)", 1, 0, "a\\)b", 6},         // one backslash: an ordinary bracket
        {"(a\\\\)b)", 1, 0, "a\\\\", 5},       // two backslashes: the bracket counts
        {"(a\\\\\\)b)", 1, 0, "a\\\\\\)b", 8}, // three: an escaped backslash, then a plain bracket
        {"(\\\\\\\\)x", 1, 0, "\\\\\\\\", 6},   // four: two escaped backslashes
        {"(abc", 1, 0, "abc", 4},              // unclosed: to the end
        {" x(a)", 1, 0, "", 0},                // no group: position unchanged
        {"{a(}b)}", 2, 0, "a(", 4},            // other kinds are ordinary characters
        {"[1,[2]]z", 3, 0, "1,[2]", 7},
        {"(a)", 1, 3, "", 3},                  // at the end
        {"   ", 1, 0, "", 0},
    };
    for (const Case& c : cases) {
        // The position goes in as the start and comes back moved, so each case needs its own
        // variable.
        size_t pos = c.start;
        EXPECT_EQ(CMlQxfParser::GetGroup(c.kind, c.text, pos), c.group) << c.text;
        EXPECT_EQ(pos, c.end) << c.text;
    }
    size_t pos = 0;
    CMlQxfParser::SkipGroup(1, " x(a)", pos);
    EXPECT_EQ(pos, 1u);  // unlike GetGroup, skipping moves past the blanks
    // The name is read from behind the backslash and ends at the bracket, which stands at position
    // 4.
    pos = 1;
    EXPECT_EQ(CMlQxfParser::GetName("\\MSH(3)", pos), "MSH");
    EXPECT_EQ(pos, 4u);
}

TEST(QxfScanner, CommandsSplitAndTakeApart) {
    // Blanks and loose letters such as q between commands are dropped, while & and | are commands
    // by themselves. Inside a group these signs stay part of the command that owns it.
    EXPECT_EQ(CMlQxfParser::SplitCommands("\\T(1){x} &\\C(a)q|"), (Views{"\\T(1){x}", "&", "\\C(a)", "|"}));
    // The blank behind \HF stays in its text, since a blank may stand between a name and its
    // groups.
    EXPECT_EQ(CMlQxfParser::SplitCommands("\\HF \\C(a)"), (Views{"\\HF ", "\\C(a)"}));
    EXPECT_EQ(CMlQxfParser::SplitCommands("\\HF"), (Views{"\\HF"}));
    EXPECT_EQ(CMlQxfParser::SplitCommands("ab\\"), (Views{"\\"}));
    EXPECT_EQ(CMlQxfParser::SplitCommands("\\B{&#|}\\C[1](\\))"), (Views{"\\B{&#|}", "\\C[1](\\))"}));
    EXPECT_TRUE(CMlQxfParser::SplitCommands("  {}  ").empty());

    // These tests have no fixture class that resets the state, so it is done by hand, here and at
    // the end.
    MlResetConversionContext();
    CMlQxfAsciiMath parser(MlAsciiMathOptions{});
    // The same record is filled again and again, so each call has to clear the parts that its
    // command lacks. After \SP (5) the parameters must be empty for \B{x}(y).
    QxfCommandInfo info;
    ASSERT_TRUE(parser.GetCommandInfo("\\T[1](2,3){x}", info));
    EXPECT_EQ(info.Name, "\\T");
    EXPECT_EQ(info.Options, "1");
    EXPECT_EQ(info.Parameters, "2,3");
    EXPECT_EQ(info.Body, "x");
    ASSERT_TRUE(parser.GetCommandInfo("\\SP (5)", info));
    EXPECT_EQ(info.Name, "\\SP");
    EXPECT_EQ(info.Parameters, "5");
    ASSERT_TRUE(parser.GetCommandInfo("\\B{x}(y)", info));  // braces first: no parameters
    EXPECT_EQ(info.Body, "x");
    EXPECT_EQ(info.Parameters, "");
    ASSERT_TRUE(parser.GetCommandInfo("&", info));
    EXPECT_EQ(info.Name, "&");
    // The content reader takes each command apart while splitting: the same parts as GetCommandInfo gives.
    std::vector<QxfCommand> commands;
    // The q is dropped as before, which leaves seven commands, the last of them with an unclosed
    // group.
    CMlQxfParser::SplitCommandsInto("\\T[1](2,3){x} \\SP (5)&\\B{y}(z)\\C[ ( ](\\))q\\HF \\X(", commands);
    ASSERT_EQ(commands.size(), 7u);
    // Captures by reference, so the second call looks at the commands that have replaced the first
    // ones. The ASSERT inside leaves just the lambda, not the test.
    auto expectSameParts = [&] {
        for (const QxfCommand& command : commands) {
            ASSERT_TRUE(parser.GetCommandInfo(command.Text, info)) << command.Text;
            EXPECT_EQ(command.Info.Name, info.Name) << command.Text;
            EXPECT_EQ(command.Info.Options, info.Options) << command.Text;
            EXPECT_EQ(command.Info.Parameters, info.Parameters) << command.Text;
            EXPECT_EQ(command.Info.Body, info.Body) << command.Text;
        }
    };
    expectSameParts();
    // Inside square brackets a round one is an ordinary character and does not open the
    // parameters.
    EXPECT_EQ(commands[4].Info.Options, " ( ");
    EXPECT_EQ(commands[4].Info.Parameters, "\\)");
    EXPECT_EQ(commands[6].Text, "\\X(");
    // Parameter lists and attribute blocks longer than the first bytes the scanner looks at, nested, ending after
    // an escaped backslash.
    CMlQxfParser::SplitCommandsInto(
        "\\T(47,2,2,0,0,1,1,1,1,1,1,1,1,1,1,1,1){a}\\C(a(b)c)\\C(a\\\\)x)\\C[,,,,,,,,,,,,,,,,,,,,,,,,,2](t)\\C[[]](u)",
        commands);
    ASSERT_EQ(commands.size(), 5u);
    expectSameParts();
    EXPECT_EQ(commands[0].Info.Parameters, "47,2,2,0,0,1,1,1,1,1,1,1,1,1,1,1,1");
    EXPECT_EQ(commands[1].Info.Parameters, "a(b)c");
    // Two backslashes before the bracket let it close the group, so the x and the bracket behind
    // it are loose characters and are dropped.
    EXPECT_EQ(commands[2].Info.Parameters, "a\\\\");
    EXPECT_EQ(commands[3].Info.Options, ",,,,,,,,,,,,,,,,,,,,,,,,,2");
    EXPECT_EQ(commands[4].Info.Options, "[]");
    // A command has to begin with a backslash or be a sign such as &, so a bare letter and an
    // empty text are refused.
    for (std::string_view bad : {"x", ""}) {
        // Without the reset the second case could pass on the error left by the first.
        MlResetConversionContext();
        EXPECT_FALSE(parser.GetCommandInfo(bad, info));
        EXPECT_EQ(CMlError::Instance().GetCode(), MlErrIllegalQxf);
        EXPECT_EQ(CMlError::Instance().GetDetail(), "CMlQxfAsciiMath::GetCommandInfo");
    }
    MlResetConversionContext();
}

TEST(QxfScanner, ParametersSplitAtUnescapedCommas) {
    // Commas follow the backslash rule of the brackets: an odd number before one keeps it in the
    // item, an even number lets it split. An empty item is kept at the start and in the middle,
    // but a comma at the end adds none. Backslashes stay in the items.
    const std::pair<std::string_view, Views> cases[] = {
        {"a\\,b,c", {"a\\,b", "c"}}, {"\\,\\,", {"\\,\\,"}}, {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},           {"a,", {"a"}},          {"", {}},
        {"a\\\\,b", {"a\\\\", "b"}},  {"a\\\\\\,b", {"a\\\\\\,b"}},
    };
    for (const auto& [text, items] : cases) {
        EXPECT_EQ(CMlQxfParser::SplitParameters(text), items) << text;
    }
}

TEST(QxfScanner, NumbersIgnoreTheLocaleAndSaturate) {
    // Reading skips blanks, takes an optional sign and stops at the first character that is no
    // digit. A blank between sign and digits therefore gives 0, and values out of range end at the
    // limit of the type.
    const std::pair<std::string_view, int32_t> ints[] = {
        {" 42x", 42}, {"-7", -7}, {"+3", 3}, {"x1", 0}, {"", 0}, {" - 5", 0},
        {"99999999999", std::numeric_limits<int32_t>::max()},
        {"-99999999999999999999", std::numeric_limits<int32_t>::min()},
    };
    for (const auto& [text, value] : ints) {
        EXPECT_EQ(CMlQxfParser::ReadInt(text), value) << text;
    }
    // A comma ends the number in any locale, so 12,5 gives 12. The words inf and nan are not taken
    // as numbers, and too large an exponent gives the largest finite value, so a result is never
    // infinite here.
    const std::pair<std::string_view, double> decimals[] = {
        {" 0.5", 0.5}, {"-1.25e2x", -125.0}, {"+.5", 0.5}, {"12,5", 12.0}, {"inf", 0.0}, {"nan", 0.0},
        {"abc", 0.0},  {"1e999", std::numeric_limits<double>::max()},      {"1e-999", 0.0},
    };
    for (const auto& [text, value] : decimals) {
        EXPECT_EQ(CMlQxfParser::ReadDecimal(text), value) << text;
    }
}

// Attribute blocks read against the fixture's styles: style 2 is QXTimes italic.
class QxfAttributeTest : public QxfTest {};

TEST_F(QxfAttributeTest, BlocksCopyStyleTwoAndReadTheirPositions) {
    for (QxfVariant variant : kQxfVariants) {
        MlConversionScope scope;
        auto parser = QxfMakeParser(variant);
        ASSERT_TRUE(parser->ReadQxf(QxfWithContent("\\B{}")));
        CMlAttribute record;
        // Filled with values beforehand, so that the empty block is seen to clear the record.
        record.Set = 1;
        record.StyleIndex = 7;
        ASSERT_TRUE(parser->ReadAttribute("", record));
        EXPECT_EQ(record.Set, 0);
        EXPECT_EQ(record.StyleIndex, -1);

        // The fourth value is recorded as the style index, but the face is copied from style 2: it
        // is QXTimes and not the QXa Greek of style 3. The flags are 0 although both styles are
        // italic.
        ASSERT_TRUE(parser->ReadAttribute("0,0,0,3", record));
        EXPECT_EQ(record.Set, 1);
        EXPECT_EQ(record.StyleIndex, 3);
        EXPECT_EQ(record.StyleFlags, 0);
        EXPECT_EQ(record.FontName, "QXTimes");
        EXPECT_EQ(record.Color, 0u);

        // The first two values are the nudges, the seventh the size, the eighth the flags and the
        // ninth the colour id; empty ones are passed over.
        ASSERT_TRUE(parser->ReadAttribute("5,-7,,,,,14.5,2,0", record));
        EXPECT_EQ(record.Size, 14.5);
        EXPECT_EQ(record.StyleFlags, 2);
        const bool nudges = variant != QxfVariant::MathML;
        EXPECT_EQ(record.NudgeX, nudges ? 5 : 0);
        EXPECT_EQ(record.NudgeY, nudges ? -7 : 0);

        // The symbol of a template: its own block, plus the template's non-zero nudges outside MathML.
        ASSERT_TRUE(parser->ReadSymbolAttribute("\\V[,,,,,,,2](3)", "4,0", record));
        EXPECT_EQ(record.StyleFlags, 2);
        EXPECT_EQ(record.NudgeX, nudges ? 4 : 0);
        // Without an option block the record becomes set through the nudge alone, so in MathML,
        // which ignores nudges, it stays unset.
        ASSERT_TRUE(parser->ReadSymbolAttribute("\\C(x)", "4,0", record));
        EXPECT_EQ(record.Set, nudges ? 1 : 0);
        EXPECT_EQ(record.NudgeX, nudges ? 4 : 0);
        // Text that is no command fails and still leaves the record cleared, not with the values
        // of the previous call.
        EXPECT_FALSE(parser->ReadSymbolAttribute("x", "", record));
        EXPECT_EQ(record.Set, 0);
    }
}

TEST_F(QxfAttributeTest, ColourIdsResolveThroughTheSettings) {
    MlConversionScope scope;
    auto parser = QxfMakeParser(QxfVariant::MathML);
    // The colour entry is put in front of \BKCLR because the fixture defines no colour with id 4.
    const std::string text = QxfReplace(QxfWithContent("\\B{}"), "\\BKCLR(0)",
                                        "\\COLOR(4,Red,1.000000,0.000000,0.500000,1.0)\r\\BKCLR(0)");
    ASSERT_TRUE(parser->ReadQxf(text));
    CMlAttribute record;
    ASSERT_TRUE(parser->ReadAttribute(",,,,,,,,4", record));
    EXPECT_EQ(record.ColorId, 4);
    // Red is the highest byte. The blue share 0.5 gives 127.5 of 255 and is cut to 127, which is
    // 7F.
    EXPECT_EQ(record.Color, 0xFF007Fu);
}

TEST_F(QxfAttributeTest, MatrixLinesTakeTheFirstRecordOfAnIndex) {
    auto parser = QxfMakeParser(QxfVariant::Speech);
    // 23 fills the horizontal lines and 22 the vertical ones. The second value of a record is the
    // index of the line, and the last two give the stretch it covers. No text has to be read
    // first.
    ASSERT_TRUE(parser->SetMatrixLine(23, "0,1,0,1"));
    ASSERT_TRUE(parser->SetMatrixLine(23, "0,1,2,3"));
    ASSERT_TRUE(parser->SetMatrixLine(22, "0,2,1,4"));
    EXPECT_TRUE(parser->HasHorizontalLine(1, 1));
    EXPECT_FALSE(parser->HasHorizontalLine(1, 2));  // the later record of index 1 is never consulted
    EXPECT_FALSE(parser->HasHorizontalLine(0, 0));
    // The vertical line has index 2 and runs from 1 to 4, so place 3 lies on it and place 5 does
    // not.
    EXPECT_TRUE(parser->HasVerticalLine(3, 2));
    EXPECT_FALSE(parser->HasVerticalLine(5, 2));
    // A record needs four values.
    EXPECT_FALSE(parser->SetMatrixLine(22, "0,1,2"));
    EXPECT_EQ(ErrorCode(), MlErrIllegalQxf);
    // This location carries no class name, unlike those of the readers.
    EXPECT_EQ(ErrorAt(), "SetMatrixLine");
    parser->ClearMatrixLines();
    EXPECT_FALSE(parser->HasHorizontalLine(1, 1));
    EXPECT_TRUE(parser->GetVerticalLines().empty());
}

TEST_F(QxfAttributeTest, LatexPackagesAreSettledAtConstruction) {
    struct Case {
        uint16_t flavour;
        uint32_t packages;
        uint32_t expected;
        bool warning;
        uint16_t warningComment;
    };
    // Bit 0x100 is removed with a warning when 0x1 or 0x80 stands beside it, and kept beside 0x2.
    // Flavour 1 ends with 0x1 in its place and warns as well. Flavour 2 ends with 0x3 without a
    // warning.
    const Case cases[] = {
        {2, 0x100, 0x3, false, 0}, {0, 0x101, 0x1, true, 1}, {0, 0x180, 0x80, true, 1},
        {1, 0x100, 0x1, true, 1},  {0, 0x102, 0x102, false, 1},
    };
    for (const Case& c : cases) {
        MlResetConversionContext();
        MlLatexOptions options;
        options.Flavour = c.flavour;
        options.Packages = c.packages;
        // Asked for in each case, so the 0 expected in the first one shows that flavour 2 switches
        // it off.
        options.WarningComment = 1;
        // The constructor does all the work; the options are looked at without any read.
        CMlQxfLtx parser(options, "", "", "");
        EXPECT_EQ(parser.ExportOptions.Packages, c.expected) << c.flavour << " " << c.packages;
        EXPECT_EQ(parser.ExportOptions.WarningComment, c.warningComment);
        EXPECT_EQ(Warnings(), c.warning
                                  ? "package mathdesign is invalidated. Can not use it with AMS or MnSymbol. : \n"
                                  : "");
    }
}

}  // namespace

// The content reader finds group ends through a table of the whole text built once per read; it must end groups
// where the scanner does: escaped brackets and backslashes, brackets of other kinds, groups that run to the end.
TEST_F(QxfTest, ContentGroupsEndWhereTheScannerEndsThem) {
    // Builds the dump of one box with one Char line per entry. The first byte decides the flags: a
    // letter gets 4, anything else 0.
    auto chars = [](std::initializer_list<const char*> texts) {
        std::string out = "Box k=3 set=0 f=-1 si=-1\n";
        for (const char* text : texts) {
            // isalpha is undefined for negative values, which a plain char may have, hence the
            // cast.
            const bool letter = std::isalpha(static_cast<unsigned char>(text[0])) != 0;
            out += std::string("  Char \"") + text + "\" strut=0 k=9 set=1 f=" + (letter ? "4" : "0") + " si=-1\n";
        }
        return out;
    };
    struct Case {
        const char* content;
        std::string tree;
    };
    // In the third case the escaped brace does not close the box, so the last brace does. The
    // round group that opens before a is never closed and runs to the end of the box, which makes
    // \C(b) plain characters of it. In the last case no open group is closed, and the tree is the
    // same as if all were.
    const Case cases[] = {
        {"\\B{\\C(a\\))\\C(b\\\\)\\C(\\(c\\\\\\))}", chars({"a", ")", "b", "\\", "(", "c", "\\", ")"})},
        {"\\B{\\C[(](x{)\\C(y})}", chars({"x", "{", "y", "}"})},
        {"\\B{\\C(a\\}\\C(b)}", chars({"a", "}", "C", "(", "b", ")"})},  // the character group runs to the end
        {"\\B{\\C(a)\\B{\\C(b)\\C(c",
         "Box k=3 set=0 f=-1 si=-1\n  Char \"a\" strut=0 k=9 set=1 f=4 si=-1\n  Box k=3 set=0 f=-1 si=-1\n"
         "    Char \"b\" strut=0 k=9 set=1 f=4 si=-1\n    Char \"c\" strut=0 k=9 set=1 f=4 si=-1\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read(QxfVariant::AsciiMath, c.content), c.tree) << c.content;
    }
}
}  // namespace QX_TEST_FILE
