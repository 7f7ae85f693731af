// The header and settings reader: creator, settings entries in both word forms, style records and the top
// element's record, and the failures of malformed headers.
#include "convert/tree/ml_preference.h"
#include "convert_export/qxf_fixture.h"

namespace QX_TEST_FILE {
namespace {

// Read accepts content and always takes the fixture's header, whereas these tests alter the
// header, so ReadResult is given a whole text.
class QxfHeaderTest : public QxfTest {
protected:
    // ReadQxf's result for one variant, with the error record as "code location" when it failed.
    static std::string ReadResult(const std::string& text, QxfVariant variant = QxfVariant::MathML,
                                  uint16_t compact = 1) {
        MlResetConversionContext();
        MlConversionScope scope;
        auto parser = QxfMakeParser(variant, compact);
        if (parser->ReadQxf(text)) {
            return "ok";
        }
        return std::to_string(ErrorCode()) + " " + ErrorAt();
    }
};

TEST_F(QxfHeaderTest, BothWordFormsOfTheEditorsHeaderGiveTheSameSettings) {
    // The flag picks the fixture file and the parser's CompactFormat together. The two have to
    // agree, as the last check of the loop shows.
    for (const bool compact : {true, false}) {
        for (QxfVariant variant : kQxfVariants) {
            MlResetConversionContext();
            MlConversionScope scope;
            auto parser = QxfMakeParser(variant, compact ? 1 : 0);
            ASSERT_TRUE(parser->ReadQxf(QxfWithContent("\\B{\\C(x)}", compact))) << ErrorAt();
            // 0 stands for the Windows creator of the fixture; a Mac creator gives 1.
            EXPECT_EQ(parser->GetCreatorPlatform(), 0);
            // The version is kept without its point, so v8.42 becomes 842.
            EXPECT_EQ(parser->GetCreatorVersion(), 842);
            // The flags are bits: 2 is bold and 4 italic, so a bold italic style has 6.
            EXPECT_EQ(parser->GetStyleAttribute(2).StyleFlags, 4);
            EXPECT_EQ(parser->GetStyleAttribute(3).StyleFlags, 4);
            EXPECT_EQ(parser->GetStyleAttribute(5).StyleFlags, 2);
            EXPECT_EQ(parser->GetStyleAttribute(0).StyleFlags, 0);
            EXPECT_EQ(parser->GetStyleAttribute(3).FontName, "QXa Greek");
            EXPECT_EQ(parser->GetStyleAttribute(8).FontName, "Courier New");
            // File line 30 is style 10; file line 10 (another face) is style 11 and fills no record.
            EXPECT_EQ(parser->GetStyleAttribute(10).FontName, "QXTimes");
            const CMlPreference& settings = *parser->GetPreference();
            EXPECT_EQ(settings.Styles.size(), 33u);
            EXPECT_EQ(settings.Sizes.size(), 11u);
            EXPECT_EQ(settings.Spacings.size(), 145u);
            EXPECT_EQ(settings.QxFonts.size(), 16u);
            EXPECT_EQ(settings.Fonts.size(), 1u);
            // ASSERT, because the next line takes element 0 and must not run on an empty list.
            ASSERT_EQ(settings.Colors.size(), 1u);
            EXPECT_EQ(settings.Colors[0].Name, "Normal Text");
            const CMlAttribute& top = parser->GetTopEquation()->Style;
            EXPECT_EQ(top.Set, 1);
            // The 12 is the value of size entry 0 in the fixture, \sz(0,2,12) in the compact form.
            EXPECT_EQ(top.Size, 12.0);
            // MathML stores the unit with the size, while the other three leave it empty.
            EXPECT_EQ(top.Unit, variant == QxfVariant::MathML ? "pt" : "");
            EXPECT_EQ(top.StyleFlags, 0);
            // Dumping from the top element also shows its own line, which Read leaves out.
            EXPECT_EQ(QxfDumpTree(*parser->GetTopEquation()),
                      "Top k=1 set=1 f=0 si=-1\n"
                      "  Box k=3 set=0 f=-1 si=-1\n"
                      "    Char \"x\" strut=0 k=9 set=1 f=4 si=-1\n");
            // The other word form is passed over: without its sizes the text cannot be read.
            EXPECT_EQ(ReadResult(QxfWithContent("\\B{}", compact), variant, compact ? 0 : 1),
                      "3 CMlPreference::GetFontSize");
        }
    }
}

TEST_F(QxfHeaderTest, StyleFileIndicesFollowTheFormatVersion) {
    const std::string old = QxfReplace(QxfWithContent("\\B{}"), "\\VERSION(5, 7, 0)", "\\VERSION(3, 8, 0)");
    const std::string none = QxfReplace(QxfWithContent("\\B{}"), "\\VERSION(5, 7, 0)", "");
    for (const auto& [text, face] : {std::pair{old, "Arial"}, std::pair{none, "Arial"},
                                     std::pair{QxfWithContent("\\B{}"), "QXTimes"}}) {
        MlResetConversionContext();
        MlConversionScope scope;
        auto parser = QxfMakeParser(QxfVariant::Latex);
        ASSERT_TRUE(parser->ReadQxf(text));
        EXPECT_EQ(parser->GetStyleAttribute(10).FontName, face);
        CMlPreference::StyleRecord record;
        ASSERT_TRUE(parser->GetPreference()->GetStyle(21, record));  // file index 31 or style 21 itself
    }
}

TEST_F(QxfHeaderTest, StyleFlagsCombineBitsAndOneFaceSuffix) {
    // The number after the face has bit 1 for bold and bit 2 for italic, which become the flags 2
    // and 4; a suffix of the face name is merged in. "Italic, 1" gives 4 from the name and 2 from
    // the number, so 6. "Bold, 1" says bold twice and stays 2. A face that consists of the word
    // Bold alone has no suffix and gives 0.
    const std::pair<std::string, int32_t> cases[] = {
        {"\\st(2,Times New Roman Bold Italic, 0)", 6}, {"\\st(2,Times New Roman Bold, 1)", 2},
        {"\\st(2,Times New Roman Italic, 1)", 6},      {"\\st(2,Symbol, 3)", 6},
        {"\\st(2,Bold, 0)", 0},                        {"\\st(2,X Italic Bold, 2)", 6},
    };
    for (const auto& [entry, flags] : cases) {
        MlResetConversionContext();
        MlConversionScope scope;
        auto parser = QxfMakeParser(QxfVariant::MathML);
        // The entry takes the place of the italic style 2, so its flags come from the new entry
        // alone.
        ASSERT_TRUE(parser->ReadQxf(QxfReplace(QxfWithContent("\\B{}"), "\\st(2,QXTimes, 2)", entry)));
        EXPECT_EQ(parser->GetStyleAttribute(2).StyleFlags, flags) << entry;
    }
    MlConversionScope scope;
    auto parser = QxfMakeParser(QxfVariant::MathML, 0);
    // The long word form follows the same rule, here without a blank before the number.
    ASSERT_TRUE(parser->ReadQxf(
        QxfReplace(QxfWithContent("\\B{}", false), "\\STYLE(2,QXTimes, 2)", "\\STYLE(2,Times New Roman Bold Italic,0)")));
    EXPECT_EQ(parser->GetStyleAttribute(2).StyleFlags, 6);
    // The suffix sets the flags but is not cut from the name.
    EXPECT_EQ(parser->GetStyleAttribute(2).FontName, "Times New Roman Bold Italic");
}

TEST_F(QxfHeaderTest, CreatorsAndMalformedHeadersFail) {
    const std::string base = QxfWithContent("\\B{}");
    // Has to match the fixture's creator to the letter, or the replacements below find nothing.
    const std::string creator = "\\CREATOR(Quintalex Solo Win v8.42)";
    // Code 7 stands for a creator that is well formed but not accepted, with 1 behind the location
    // for the platform and 2 for the version; the other failures have code 3. A size entry with a
    // wrong unit, or a missing size, surfaces in GetFontSize: renumbering entry 2 to 7 leaves size
    // 2 without a value. An entry with too few values already fails in ReadQxf. The checks after
    // the loop pick cases 0, 1 and 4 by index, so their places must not change.
    const std::pair<std::string, std::string> cases[] = {
        {QxfReplace(base, creator, "\\CREATOR(Quintalex Solo Mac v8.42)"), "ok"},
        {QxfReplace(base, creator, "\\CREATOR(Win v8.42)"), "3 CMlQxf::ReadQxf"},
        {QxfReplace(base, creator, "\\CREATOR()"), "3 CMlQxf::ReadQxf"},
        {QxfReplace(base, creator, ""), "3 CMlQxf::ReadQxf"},
        {QxfReplace(base, creator, "\\CREATOR(Quintalex Solo Linux v8.42)"), "7 CMlQxf::ReadQxf 1"},
        {QxfReplace(base, creator, "\\CREATOR(Quintalex Solo Win v1.00)"), "7 CMlQxf::ReadQxf 2"},
        {"\\CREATOR(Quintalex Solo Win v8.42)\\SETTING{}\\CONTENT{\\B{}}", "3 CMlQxf::ReadQxf"},
        {QxfReplace(base, "\\CONTENT\r{\r\\B{}\r}", "\\CONTENT{}"), "3 CMlQxf::ReadQxf"},
        {QxfReplace(base, "\\CONTENT", "\\CONTEXT"), "3 CMlQxf::ReadQxf"},
        {QxfReplace(base, "\\sz(0,2,12)", "\\sz(0,9,12)"), "3 CMlPreference::GetFontSize"},
        {QxfReplace(base, "\\sz(2,1,35)", "\\sz(7,1,35)"), "3 CMlPreference::GetFontSize"},
        {QxfReplace(base, "\\sz(1,1,50)", "\\sz(1,1)"), "3 CMlQxf::ReadQxf"},
        {QxfReplace(base, "\\st(4,QXa Greek, 0)", "\\st()"), "3 CMlQxf::ReadQxf"},
        {QxfReplace(base, "\\FONT(0,QXTimes)", "\\FONT(0)"), "3 CMlQxf::ReadQxf"},
        {QxfReplace(base, "\\COLOR(0,Normal Text,0.000000,0.000000,0.000000,1.0)", "\\COLOR(0,Normal Text,0,0,0)"),
         "3 CMlQxf::ReadQxf"},
    };
    for (const auto& [text, expected] : cases) {
        // Each text holds a whole header, so the message prints just its beginning.
        EXPECT_EQ(ReadResult(text), expected) << text.substr(0, 120);
    }
    // The speech parser reports the same refused platform without the 1 that MathML adds.
    EXPECT_EQ(ReadResult(cases[4].first, QxfVariant::Speech), "7 CMlQxfMathSpeech::ReadQxf");
    EXPECT_EQ(ReadResult(cases[1].first, QxfVariant::Latex), "3 CMlQxfLtx::ReadQxf");

    MlConversionScope scope;
    auto parser = QxfMakeParser(QxfVariant::AsciiMath);
    // Case 0 differs from the fixture in the platform alone, so the platform becomes 1 and the
    // version stays 842.
    ASSERT_TRUE(parser->ReadQxf(cases[0].first));
    EXPECT_EQ(parser->GetCreatorPlatform(), 1);
    EXPECT_EQ(parser->GetCreatorVersion(), 842);
}

TEST_F(QxfHeaderTest, LongNamesAreCutAndTheFontWordHasTwoForms) {
    // 400 characters exceed all three limits below, which differ: 254 for a style's face, 127 for
    // a font and 255 for a colour.
    const std::string longName(400, 'n');
    std::string text = QxfReplace(QxfWithContent("\\B{}"), "\\st(4,QXa Greek, 0)", "\\st(4," + longName + ", 0)");
    // The added \mf line brings the fixture's 16 entries in QxFonts to 17 and has to stand last
    // there.
    text = QxfReplace(text, "\\FONT(0,QXTimes)", "\\FONT(0," + longName + ")\r\\mf(20,Extra)");
    text = QxfReplace(text, "\\COLOR(0,Normal Text", "\\COLOR(0," + longName);
    MlConversionScope scope;
    auto parser = QxfMakeParser(QxfVariant::MathML);
    // Overlong names are shortened and do not make the read fail.
    ASSERT_TRUE(parser->ReadQxf(text));
    const CMlPreference& settings = *parser->GetPreference();
    CMlPreference::StyleRecord style;
    // The record is filled by the call, so its name may be looked at only after the call has
    // succeeded.
    ASSERT_TRUE(settings.GetStyle(4, style));
    EXPECT_EQ(style.FontName.size(), 254u);
    EXPECT_EQ(settings.Fonts.at(0).Name.size(), 127u);
    EXPECT_EQ(settings.Colors.at(0).Name.size(), 255u);
    ASSERT_EQ(settings.QxFonts.size(), 17u);
    EXPECT_EQ(settings.QxFonts.back().Name, "Extra");
}

TEST_F(QxfHeaderTest, ASecondTextReplacesTheFirstAndTheSettingsArePublishedOnlyWhileTheParserLives) {
    for (QxfVariant variant : kQxfVariants) {
        MlResetConversionContext();
        MlConversionScope scope;
        {
            // The block ends the parser's life while the conversion scope is still open, so the
            // check behind it sees what the parser's destruction left in the context.
            auto parser = QxfMakeParser(variant);
            ASSERT_TRUE(parser->ReadQxf(QxfWithContent("\\B{\\C(a)}\\B{\\C(b)}")));
            // The same parser reads again. Had the first tree been kept, the boxes with a and b
            // would appear in the dump.
            ASSERT_TRUE(parser->ReadQxf(QxfWithContent("\\B{\\C(c)}")));
            EXPECT_EQ(QxfDumpTree(*parser->GetTopEquation()),
                      "Top k=1 set=1 f=0 si=-1\n"
                      "  Box k=3 set=0 f=-1 si=-1\n"
                      "    Char \"c\" strut=0 k=9 set=1 f=4 si=-1\n");
            // MathML keeps its settings to itself; the other three place them in the shared
            // context.
            const bool published = variant != QxfVariant::MathML;
            EXPECT_EQ(MlContext().CurrentPreference, published ? parser->GetPreference() : nullptr);
            // A failed read still leaves nothing dangling.
            EXPECT_FALSE(parser->ReadQxf("\\CREATOR()"));
            EXPECT_EQ(MlContext().CurrentPreference, published ? parser->GetPreference() : nullptr);
        }
        // A pointer left here would refer to settings whose parser is gone, so destruction has to
        // clear it.
        EXPECT_EQ(MlContext().CurrentPreference, nullptr);
    }
}

// A header read once is remembered by its bytes up to the content; a text whose creator or version stands after
// the content is read in full each time, so the next text with the same beginning reads its own.
TEST_F(QxfHeaderTest, AHeaderIsTakenFromMemoryOnlyWhenAllOfItStandsBeforeTheContent) {
    const std::string editor = QxfWithContent("\\B{\\C(x)}");
    const std::string creator = "\\CREATOR(Quintalex Solo Win v8.42)";
    // The same text with its creator moved behind the content section.
    const std::string late = QxfReplace(editor, creator, "") + creator;
    // Equal to the previous text up to and beyond the content, and different just in the creator
    // at the end. A header remembered from the previous text would therefore give platform 0 and
    // version 842 instead of 1 and 701.
    const std::string lateMac = QxfReplace(late, "Solo Win v8.42", "Solo Mac v7.01");
    for (QxfVariant variant : kQxfVariants) {
        MlResetConversionContext();
        MlConversionScope scope;
        // One parser serves all reads, so each text also has to replace what the one before it
        // left.
        auto parser = QxfMakeParser(variant);
        // The second round repeats the order when each of these texts has been read before, so a
        // wrongly remembered header would show at the latest here.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(parser->ReadQxf(editor)) << ErrorAt();
            EXPECT_EQ(parser->GetCreatorPlatform(), 0);
            EXPECT_EQ(parser->GetCreatorVersion(), 842);
            ASSERT_TRUE(parser->ReadQxf(late)) << ErrorAt();
            EXPECT_EQ(parser->GetCreatorPlatform(), 0);
            EXPECT_EQ(parser->GetCreatorVersion(), 842);
            ASSERT_TRUE(parser->ReadQxf(lateMac)) << ErrorAt();
            EXPECT_EQ(parser->GetCreatorPlatform(), 1);
            EXPECT_EQ(parser->GetCreatorVersion(), 701);
            // The remembered header does not hide a text that only begins like it: its own content is read.
            ASSERT_TRUE(parser->ReadQxf(QxfWithContent("\\B{\\C(y)}"))) << ErrorAt();
            EXPECT_EQ(QxfDumpTree(*parser->GetTopEquation()),
                      "Top k=1 set=1 f=0 si=-1\n"
                      "  Box k=3 set=0 f=-1 si=-1\n"
                      "    Char \"y\" strut=0 k=9 set=1 f=4 si=-1\n");
            // Line ends are no part of a header: the same header with other line ends reads the same.
            ASSERT_TRUE(parser->ReadQxf(QxfReplace(editor, "\\SETTING", "\r\n\\SET\nTING"))) << ErrorAt();
            EXPECT_EQ(parser->GetCreatorVersion(), 842);
            EXPECT_EQ(parser->GetPreference()->Spacings.size(), 145u);
            // A text cut right after the marker has no content, remembered header or not.
            EXPECT_FALSE(parser->ReadQxf(editor.substr(0, editor.find("\\CONTENT") + 8)));
        }
    }
}

TEST_F(QxfHeaderTest, LatexVariantSetsItsBaseSize) {
    MlConversionScope scope;
    auto parser = QxfMakeParser(QxfVariant::Latex);
    // Size entry 0 goes from 12 to 10, and the LaTeX base size has to follow it.
    ASSERT_TRUE(parser->ReadQxf(QxfReplace(QxfWithContent("\\B{}"), "\\sz(0,2,12)", "\\sz(0,2,10)")));
    EXPECT_EQ(parser->GetPreference()->GetLatexBaseSize(), 10);
}

}  // namespace
}  // namespace QX_TEST_FILE
