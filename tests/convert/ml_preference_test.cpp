/*
 * Checks the settings a conversion carries: the written \SETTING block, colours, fonts, styles and
 * LaTeX sizes. Records come from LoadDefaults, from the Add methods or from direct edits of the
 * public lists, and OutputQxf and the lookups read those same lists. Lookups for colours and fonts
 * can also add what they do not find, so a query may change the next block. The platform decides
 * the scale of colour channels, and the base size decides which LaTeX command a point size gets.
 */
#include <gtest/gtest.h>

#include "convert/tree/ml_error.h"
#include "convert/tree/ml_preference.h"
#include "ml_test_elements.h"

namespace QX_TEST_FILE {
namespace {

class PreferenceTest : public ConvertTest {};

// Only the platform varies between callers, because it selects the colour scale used when the
// block is written.
MlConvertOptions Target(uint16_t platform) {
    MlConvertOptions o;
    o.Platform = platform;
    o.TargetVersion = 842;
    return o;
}

TEST_F(PreferenceTest, DefaultBlocks) {
    // Without LoadDefaults the lists are empty, and the block is still written with its braces.
    CMlPreference fresh;
    EXPECT_EQ(fresh.OutputQxf(Target(0)), "\\SETTING\n{\n}\n");

    CMlPreference win;
    win.LoadDefaults(0, 842);
    EXPECT_EQ(win.OutputQxf(Target(0)),
              "\\SETTING\n{\n\\SSNAME(User Setting)\n\\CLR(0,Normal Text,1,1,0,0,0,0,1.0)\n\\BKCLR(0)\n\\SUM(2)\n"
              "\\INT(1)\n\\SHOWBASE(0)\n}\n");
    // Styles and gap rows are loaded but do not appear in the block above, so they have to be
    // checked through the lists.
    EXPECT_EQ(win.Styles.size(), 11u);
    EXPECT_EQ(win.GapRows.size(), 12u);
    EXPECT_EQ(win.GapRows[7].Codes[4], 7);
    EXPECT_EQ(win.RootParameters.at(0)[4], 0.085);

    CMlPreference old;
    // Defaults depend on the version: 371 has 8 styles with ids ending at 7, and no setting name,
    // sum, integral or base records.
    old.LoadDefaults(0, 371);
    EXPECT_TRUE(old.SettingNames.empty());
    ASSERT_EQ(old.Styles.size(), 8u);
    EXPECT_EQ(old.Styles.back().Id, 7);
    double value = 0;
    std::string unit;
    ASSERT_TRUE(old.GetFontSize(0, value, unit));
    EXPECT_EQ(value, 10.5);
    EXPECT_EQ(unit, "pt");
    EXPECT_EQ(old.Sizes.size(), 5u);
    EXPECT_TRUE(old.SumValues.empty() && old.IntValues.empty() && old.ShowBaseValues.empty());
    EXPECT_TRUE(old.ArrowRecords1.empty());

    CMlPreference mac;
    mac.LoadDefaults(1, 300);
    EXPECT_EQ(mac.SettingNames.at(0), "Default Setting");
    EXPECT_EQ(mac.RootParameters.at(0)[1], 0.59);
    EXPECT_EQ(mac.ArrowRecords2.at(0)[13], 45);
}

// The block written last is remembered: a block written again follows every change of the lists it is written
// from and the platform's colour scale.
TEST_F(PreferenceTest, ABlockWrittenAgainFollowsItsRecordsAndPlatform) {
    CMlPreference win;
    win.LoadDefaults(0, 842);
    const std::string plain = win.OutputQxf(Target(0));
    EXPECT_EQ(win.OutputQxf(Target(0)), plain);
    // On platform 0 channels run from 0 to 1 and are scaled and rounded on output: 0.5 * 65535 =
    // 32767.5 becomes 32768. On platform 1 the same 0.5 loses its fraction and is written as 0.
    win.AddColor(CMlPreference::ColorRecord{7, "Half", 0.5, 0.5, 0.5, 1.0});
    const std::string coloured = win.OutputQxf(Target(0));
    EXPECT_NE(coloured.find("\\CLR(7,Half,1,1,32768,32768,32768,0,1.0)\n"), std::string::npos) << coloured;
    // The same records on the Mac's scale are written as they stand.
    EXPECT_NE(win.OutputQxf(Target(1)).find("\\CLR(7,Half,1,1,0,0,0,0,1.0)\n"), std::string::npos);
    // Edits the list directly, with no method call to announce it. The remembered block therefore
    // has to be compared with the records themselves before it is used again.
    win.Colors.back().Red = 1.0;
    EXPECT_NE(win.OutputQxf(Target(0)).find("\\CLR(7,Half,1,1,65535,32768,32768,0,1.0)\n"), std::string::npos);
    win.Colors.pop_back();
    EXPECT_EQ(win.OutputQxf(Target(0)), plain);
    win.SumValues[0] = 3;
    EXPECT_NE(win.OutputQxf(Target(0)).find("\\SUM(3)\n"), std::string::npos);
}

TEST_F(PreferenceTest, ColoursOnBothScales) {
    CMlPreference win;
    win.LoadDefaults(0, 842);
    EXPECT_EQ(win.GetColorIndex(0x000000, true, 0), 0);
    // A colour not in the list is added under the first free id from 128. Asking again finds that
    // record, so the id stays the same.
    EXPECT_EQ(win.GetColorIndex(0xFF0000, true, 0), 128);
    EXPECT_EQ(win.GetColorIndex(0xFF0000, true, 0), 128);
    // With false the lookup only searches: -1 comes back and nothing is added, which is why the
    // next new colour gets 129.
    EXPECT_EQ(win.GetColorIndex(0x00FF00, false, 0), -1);
    EXPECT_EQ(win.GetColorIndex(0x808080, true, 0), 129);
    uint32_t rgb = 1;
    EXPECT_TRUE(win.GetColorRGB(128, rgb, 0));
    EXPECT_EQ(rgb, 0xFF0000u);
    // An id with no record still succeeds and gives black, so the result does not tell whether the
    // colour exists.
    EXPECT_TRUE(win.GetColorRGB(77, rgb, 0));
    EXPECT_EQ(rgb, 0u);
    // Windows-scale channels are written on the editor's 0-65535 scale, so colours survive the trip.
    const std::string out = win.OutputQxf(Target(0));
    EXPECT_NE(out.find("\\CLR(128,Color 128,1,1,65535,0,0,0,1.0)\n"), std::string::npos) << out;
    // 0x80 is 128, and 128 / 255 * 65535 = 32896 exactly.
    EXPECT_NE(out.find("\\CLR(129,Color 129,1,1,32896,32896,32896,0,1.0)\n"), std::string::npos) << out;

    CMlPreference mac;
    // The fraction is dropped on both ways out: 32768.9 is written as 32768, and as a byte it is
    // about 127.5, which becomes 0x7F.
    mac.AddColor(CMlPreference::ColorRecord{5, "Orange", 65535, 32768.9, 0, 1.0});
    EXPECT_TRUE(mac.GetColorRGB(5, rgb, 1));
    EXPECT_EQ(rgb, 0xFF7F00u);
    EXPECT_NE(mac.OutputQxf(Target(1)).find("\\CLR(5,Orange,1,1,65535,32768,0,0,1.0)\n"), std::string::npos);
    EXPECT_EQ(mac.GetColorIndex(0xFF0000, true, 1), 128);
    // A colour added for platform 1 is stored on that platform's scale, as 65535 and not 1.0.
    EXPECT_EQ(mac.Colors.back().Red, 65535.0);

    // Ids already taken from 128 on are skipped.
    CMlPreference busy;
    // Neither record is red, so the lookup has to add one, and with 128 and 129 taken it must go
    // on to 130.
    busy.AddColor(CMlPreference::ColorRecord{128, "a", 0, 0, 1, 1.0});
    busy.AddColor(CMlPreference::ColorRecord{129, "b", 0, 1, 0, 1.0});
    EXPECT_EQ(busy.GetColorIndex(0xFF0000, true, 0), 130);
}

TEST_F(PreferenceTest, FontsAndStyles) {
    CMlPreference p;
    EXPECT_EQ(p.GetFontIndex("Symbol", true), 0);
    EXPECT_EQ(p.GetFontIndex("Courier", true), 1);
    // Names are compared with case, so "symbol" does not find "Symbol", and false keeps it from
    // being added.
    EXPECT_EQ(p.GetFontIndex("symbol", false), -1);
    EXPECT_EQ(p.GetFontIndex("Symbol", false), 0);
    // Names are cut to 127 characters when stored. The id is the next one in order, as for a short
    // name.
    EXPECT_EQ(p.GetFontIndex(std::string(200, 'f'), true), 2);
    EXPECT_EQ(p.Fonts.back().Name.size(), 127u);
    EXPECT_TRUE(p.HasFontId(2));
    EXPECT_FALSE(p.HasColorId(0));

    p.LoadDefaults(0, 842);
    p.AddStyle(CMlPreference::StyleRecord{17, "QXTimes", 0});
    // Replaces the font of style 17 only where checked here: style 2 keeps QXTimes and its style
    // bits.
    p.SetTextStyleFont(0, 842);
    CMlPreference::StyleRecord s;
    ASSERT_TRUE(p.GetStyle(17, s));
    EXPECT_EQ(s.FontName, "Times New Roman");
    ASSERT_TRUE(p.GetStyle(2, s));
    EXPECT_EQ(s.FontName, "QXTimes");
    EXPECT_EQ(s.StyleBits, 4);
    EXPECT_FALSE(p.GetStyle(99, s));
}

TEST_F(PreferenceTest, FontSizeFailuresAreReported) {
    CMlPreference p;
    // The arguments are id, unit code and value. Code 9 has no unit, so GetFontSize fails and
    // reports error 3, yet still sets the unit text to "pt". Code 4 is "mm".
    p.AddSize(0, 9, 12.0);
    p.AddSize(1, 4, 3.0);
    double value = 0;
    std::string unit;
    EXPECT_FALSE(p.GetFontSize(0, value, unit));
    EXPECT_EQ(unit, "pt");
    EXPECT_EQ(CMlError::Instance().GetCode(), 3);
    EXPECT_EQ(CMlError::Instance().GetDetail(), "CMlPreference::GetFontSize");

    // Cleared so that the zero code checked next proves the successful call reported nothing.
    CMlError::Instance().Clear();
    EXPECT_TRUE(p.GetFontSize(1, value, unit));
    EXPECT_EQ(unit, "mm");
    EXPECT_EQ(CMlError::Instance().GetCode(), 0);
    EXPECT_FALSE(p.GetFontSize(7, value, unit));
    EXPECT_EQ(CMlError::Instance().GetErrorText(), "Illegal Qxf format");

    CMlPreference none;
    // With no size under id 0 the base becomes 11, not the 12 an object has before
    // SetLatexBaseSize is called.
    none.SetLatexBaseSize();
    EXPECT_EQ(none.GetLatexBaseSize(), 11);
}

TEST_F(PreferenceTest, LatexSizes) {
    // The full size is rounded to a whole number, halves upward, then held between 10 and 12: 10.5
    // gives 11, 72.0 gives 12 and -3.0 gives 10.
    const struct {
        double full;
        int32_t base;
    } bases[] = {{10.4, 10}, {10.5, 11}, {11.49, 11}, {12.0, 12}, {72.0, 12}, {-3.0, 10}};
    for (const auto& b : bases) {
        CMlPreference p;
        p.AddSize(0, 2, b.full);
        p.SetLatexBaseSize();
        EXPECT_EQ(p.GetLatexBaseSize(), b.base) << b.full;
    }

    CMlPreference p;  // base 12 unless set
    // Sizes between two commands go to the nearer one: 11.6 is taken as 12, and 13.0, halfway
    // between 12 and 14, stays with the smaller. The huge values must be limited before any
    // conversion to an integer, which C++ leaves undefined when out of range. A script style goes
    // with sizes up to 10 here, and 11.0 has none.
    const struct {
        double size;
        const char* command;
        const char* script;
    } sizes[] = {{12.0, "\\normalsize", ""}, {11.6, "\\normalsize", ""}, {13.0, "\\normalsize", ""},
                 {14.0, "\\large", ""},      {4.0, "\\tiny", "\\scriptscriptstyle"},
                 {6.0, "\\tiny", "\\scriptscriptstyle"},   {8.0, "\\scriptsize", "\\scriptstyle"},
                 {10.0, "\\footnotesize", "\\scriptstyle"}, {11.0, "\\small", ""},
                 {30.0, "\\Huge", ""},       {1e300, "\\Huge", ""}, {-1e300, "\\tiny", "\\scriptscriptstyle"}};
    for (const auto& s : sizes) {
        EXPECT_EQ(p.GetLatexSizeCommand(s.size), s.command) << s.size;
        EXPECT_EQ(p.GetLatexScriptStyle(s.size), s.script) << s.size;
    }
    p.SetLatexBaseSizeValue(10);
    // Commands are relative to the base: 12 points is the normal size at base 12 but \large at
    // base 10.
    EXPECT_EQ(p.GetLatexSizeCommand(12.0), "\\large");
    EXPECT_EQ(p.GetLatexSizeCommand(25.0), "\\Huge");
    p.SetLatexBaseSizeValue(11);
    EXPECT_EQ(p.GetLatexSizeCommand(11.0), "\\normalsize");
}

TEST_F(PreferenceTest, SizeCommandsInLatexText) {
    CMlPreference p;
    // An impossible size, so the test can see that a failed match leaves the caller's value
    // untouched.
    double size = -5;
    // The result is the number of characters taken by the command, 6 for \small, and the size
    // follows the base of 12.
    EXPECT_EQ(p.GetPointSizeFromLatex("\\small{x}", 0, size), 6);
    EXPECT_EQ(size, 11.0);
    size = -5;
    // A command must end where its name ends: a letter after it makes another command, and a
    // digit, as in \Large2 below, is refused too.
    EXPECT_EQ(p.GetPointSizeFromLatex("\\smallskip", 0, size), 0);
    EXPECT_EQ(size, -5);
    // The count starts at the given position, not at the start of the text: 5 for \Huge, although
    // it begins at 2.
    EXPECT_EQ(p.GetPointSizeFromLatex("ab\\Huge", 2, size), 5);
    EXPECT_EQ(size, 25.0);
    EXPECT_EQ(p.GetPointSizeFromLatex("\\Large2", 0, size), 0);
    EXPECT_EQ(p.GetPointSizeFromLatex("\\LARGE x", 0, size), 6);
    EXPECT_EQ(size, 20.0);
    // A position beyond the end of the text matches nothing and returns 0.
    EXPECT_EQ(p.GetPointSizeFromLatex("\\tiny", 99, size), 0);
}

}  // namespace
}  // namespace QX_TEST_FILE
