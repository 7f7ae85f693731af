/*
 * Checks how a product version is turned into a format version and a header block, and how the
 * user's locale picks a text font. SetTargetVersion or SetCreator fills a CMlInformation, whose
 * getters and OutputQxf then give the numbers and the text. The header carries the current time,
 * so the tests pin the clock. The locale functions read environment variables, which belong to the
 * whole process and must be put back after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "convert/tree/ml_information.h"
#include "convert/tree/ml_line_string.h"
#include "ml_test_elements.h"
#include "platform/clock.h"

namespace QX_TEST_FILE {
namespace {

// Pins the time for each test. The clock is declared before the scope that refers to it, so it is
// built first and destroyed last.
class InformationTest : public ConvertTest {
protected:
    FixedClock clock_{LocalTime{2024, 1, 2, 3, 4, 5, 0}};
    ScopedClock scoped_{clock_};
};

TEST_F(InformationTest, TargetVersionsChooseFormatVersions) {
    // The same number reads differently by platform: 360 is "3.6.0" on 0 but "3.60" on 1. On
    // platform 0 the three-part form holds at 371 and has ended by 372, where the format also
    // moves from 538 to 672. A refused version gives format 65535 and an empty triple, yet keeps
    // its readable text.
    const struct {
        uint16_t platform;
        int32_t version;
        bool ok;
        int32_t format;
        const char* triple;
        const char* text;
    } cases[] = {
        {0, 842, true, 715, "5, 7, 0", "8.42"}, {0, 371, true, 538, "2, 1, 0", "3.7.1"},
        {0, 372, true, 672, "3, 8, 0", "3.72"}, {0, 360, true, 538, "2, 1, 0", "3.6.0"},
        {0, 199, false, 65535, "", "1.9.9"},     {1, 842, true, 715, "6, 1, 0", "8.42"},
        {1, 439, false, 65535, "", "4.39"},      {1, 360, false, 65535, "", "3.60"},
        {1, 932, true, 715, "7, 2, 1", "9.32"},  {1, 570, true, 672, "4, 0, 0", "5.70"},
    };
    for (const auto& c : cases) {
        // A new object for each row, so a refused version cannot show values left by the row
        // before.
        CMlInformation info;
        EXPECT_EQ(info.SetTargetVersion(c.platform, c.version), c.ok) << c.platform << " " << c.version;
        EXPECT_EQ(info.GetFormatVersion(), c.format) << c.version;
        EXPECT_EQ(info.GetFormatVersionText(), c.triple) << c.version;
        EXPECT_EQ(info.GetVersionText(), c.text) << c.version;
    }
}

TEST_F(InformationTest, CreatorVersionFromText) {
    const struct {
        const char* text;
        int32_t version;
        bool ok;
    } cases[] = {{"v8.42", 842, true}, {"v3.6", 360, true}, {"v9", 900, true},
                 {"5", 500, true},     {"none", 0, false},  {"1.2.3.4", 123, false}};
    for (const auto& c : cases) {
        CMlInformation info;
        EXPECT_EQ(info.SetCreator(0, c.text), c.ok) << c.text;
        EXPECT_EQ(info.GetVersion(), c.version) << c.text;
    }
}

TEST_F(InformationTest, HeaderBlock) {
    CMlInformation win;
    ASSERT_TRUE(win.SetTargetVersion(0, 842));
    EXPECT_EQ(win.OutputQxf({}),
              "\\INFORMATION\n{\n\\CREATOR(Quintalex QXF converter Win v8.42)\n\\DATE(1, 2, 2024, 03:04:05)\n"
              "\\EXPLAIN()\n}\n");
    // The argument is empty in both calls, so the Mac wording and the extra \WINLOC line come from
    // the platform given to SetTargetVersion.
    CMlInformation mac;
    ASSERT_TRUE(mac.SetTargetVersion(1, 842));
    EXPECT_EQ(mac.OutputQxf({}),
              "\\INFORMATION\n{\n\\CREATOR(Quintalex QXF converter Mac v8.42)\n\\DATE(1, 2, 2024, 03:04:05)\n"
              "\\WINLOC(100,100,600,800)\n\\EXPLAIN()\n}\n");
}

TEST_F(InformationTest, TheHeaderBlockFollowsTheClock) {
    CMlInformation win;
    ASSERT_TRUE(win.SetTargetVersion(0, 842));
    const std::string first = win.OutputQxf({});
    // An unchanged object and clock must give identical text. The steps below then change one of
    // them at a time, and a block reused without checking both would fail.
    EXPECT_EQ(win.OutputQxf({}), first);
    FixedClock later{LocalTime{2024, 1, 2, 3, 4, 6, 0}};
    // Takes over from the fixture's clock until the end of the test. It is declared after the
    // clock it refers to, so it goes first.
    ScopedClock scoped{later};
    EXPECT_NE(win.OutputQxf({}).find("\\DATE(1, 2, 2024, 03:04:06)"), std::string::npos);
    ASSERT_TRUE(win.SetTargetVersion(0, 750));
    EXPECT_NE(win.OutputQxf({}).find("Win v7.50)"), std::string::npos);
}

TEST_F(InformationTest, LineStrings) {
    CMlLineString lines("\r\n");
    lines.AddLine("a");
    // The second argument is put in parentheses even when empty, and the chosen line end follows
    // the last line too.
    lines.AddLine2("\\EXPLAIN", "");
    EXPECT_EQ(lines.GetText(), "a\r\n\\EXPLAIN()\r\n");
}

class LocaleTest : public ConvertTest {
protected:
    // Null removes a variable, which is not the same as setting it to an empty text. The final 1
    // passed to setenv overwrites a value already present.
    void SetLocale(const char* lcAll, const char* lcCtype, const char* lang) {
        auto set = [](const char* name, const char* value) {
            if (value == nullptr) {
                unsetenv(name);
            } else {
                setenv(name, value, 1);
            }
        };
        set("LC_ALL", lcAll);
        set("LC_CTYPE", lcCtype);
        set("LANG", lang);
    }
    void TearDown() override {
        // Leaves only LANG set, to "C", so later tests in the process do not inherit a Japanese or
        // Korean locale.
        SetLocale(nullptr, nullptr, "C");
        ConvertTest::TearDown();
    }
};

TEST_F(LocaleTest, LocaleFonts) {
    EXPECT_EQ(MlGetWindowsFontForLocale("Japanese_Japan.932"), "MS UI Gothic");
    EXPECT_EQ(MlGetWindowsFontForLocale("Korean_Korea.949"), "GulimChe");
    // The name must match in full: without the code page, or in lower case, no font is found and
    // the result is empty.
    EXPECT_EQ(MlGetWindowsFontForLocale("Japanese_Japan"), "");
    EXPECT_EQ(MlGetWindowsFontForLocale("japanese_japan.932"), "");
    EXPECT_EQ(MlGetMacFontForLocale("Korean_Korea.949"), "AppleMyungjo");
    EXPECT_EQ(MlGetMacFontForLocale("Japanese_Japan.932").size(), 19u);

    SetLocale(nullptr, nullptr, "ja_JP.UTF-8");
    EXPECT_EQ(MlGetUserLocaleName(), "Japanese_Japan.932");
    EXPECT_EQ(MlGetLocaleTextFont(0), "MS UI Gothic");
    // LC_CTYPE outranks LANG, so Korean wins over Japanese here. In the next step LC_ALL outranks
    // both.
    SetLocale(nullptr, "ko_KR.UTF-8", "ja_JP.UTF-8");
    EXPECT_EQ(MlGetLocaleTextFont(1), "AppleMyungjo");
    SetLocale("de_DE.UTF-8", "ko_KR.UTF-8", nullptr);
    // A locale with no Windows-style name is returned as it stands, and it has no font of its own.
    EXPECT_EQ(MlGetUserLocaleName(), "de_DE.UTF-8");
    EXPECT_EQ(MlGetLocaleTextFont(0), "");
    SetLocale(nullptr, nullptr, nullptr);
    EXPECT_EQ(MlGetUserLocaleName(), "C");
}

}  // namespace
}  // namespace QX_TEST_FILE
