// The format boxes' rules without widgets: size lists and texts, style and zoom entries, style-set choices,
// completion, the font box's recent names, separator rows and the size window's values.
#include <gtest/gtest.h>

#include "model/unit.h"
#include "ui/frames/combos/format_combo_rules.h"

namespace format_combos {
namespace QX_TEST_FILE {
namespace {

// Checks the texts of each list and the values behind them. SizeItemPoints gives an entry in
// points, while SizeListValue gives it in the list's own unit.
TEST(SizeListTest, EveryUnitListsItsTenTextsAndAppliesItsOwnValues) {
    struct Case {
        uint32_t unit;
        const char* texts[10];
    };
    const Case cases[] = {
        {cunit::kPoint, {"6 pt", "7 pt", "8 pt", "9 pt", "10 pt", "11 pt", "12 pt", "14 pt", "18 pt", "24 pt"}},
        {cunit::kQ, {"7 q", "9 q", "10 q", "11 q", "12 q", "13 q", "14 q", "15 q", "16 q", "24 q"}},
        {cunit::kMillimetre, {"2 mm", "2.5 mm", "3 mm", "3.5 mm", "4 mm", "4.5 mm", "5 mm", "6 mm", "7 mm", "8 mm"}},
        {cunit::kInch,
         {"0.075 in", "0.1 in", "0.125 in", "0.15 in", "0.175 in", "0.2 in", "0.225 in", "0.25 in", "0.3 in",
          "0.35 in"}},
        {cunit::kPica, {"0p6", "0p7", "0p8", "0p9", "0p10", "0p11", "1p0", "1p2", "1p6", "2p0"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> texts = SizeListTexts(c.unit);
        ASSERT_EQ(texts.size(), 10u);
        for (size_t i = 0; i < 10; ++i) {
            EXPECT_EQ(texts[i], c.texts[i]) << c.unit << " " << i;
        }
    }
    // Units without a list of their own list points.
    EXPECT_EQ(SizeListTexts(cunit::kPercent), SizeListTexts(cunit::kPoint));
    // Unit 0 is treated like percent and falls back to the point list.
    EXPECT_EQ(SizeListTexts(0), SizeListTexts(cunit::kPoint));

    // Item 4 is 12 q. A q is a quarter of a millimetre, so this is 3 mm, and 3 * 2.83465 gives
    // about 8.504 points.
    EXPECT_NEAR(SizeItemPoints(cunit::kQ, 4), 8.50393f, 1e-4f);
    EXPECT_FLOAT_EQ(SizeItemPoints(cunit::kPoint, 7), 14.0f);
    EXPECT_NEAR(SizeItemPoints(cunit::kMillimetre, 1), 2.5f * 2.83465f, 1e-4f);
    EXPECT_FLOAT_EQ(SizeItemPoints(cunit::kInch, 0), 0.075f * 72.0f);
    // Item 9 is "2p0", two picas of 12 points each.
    EXPECT_FLOAT_EQ(SizeItemPoints(cunit::kPica, 9), 24.0f);
    // Percent has no list of its own, so item 6 is the point list's 12.
    EXPECT_FLOAT_EQ(SizeItemPoints(cunit::kPercent, 6), 12.0f);
    // An index outside the list takes the unit's middle value.
    EXPECT_FLOAT_EQ(SizeListValue(cunit::kQ, 10), 14.0f);
    // The fallback for inches is 0.2, item 5, while the fallbacks for the other units tested here
    // are item 6.
    EXPECT_FLOAT_EQ(SizeListValue(cunit::kInch, -1), 0.2f);
    // The result is 1 pica and not 12 points, since SizeListValue does not convert.
    EXPECT_FLOAT_EQ(SizeListValue(cunit::kPica, 99), 1.0f);
    EXPECT_FLOAT_EQ(SizeListValue(cunit::kPoint, 10), 12.0f);
}

TEST(SizeDisplayTest, PointSizesShowInTheDocumentsUnit) {
    // The embedded flag selects decimal picas, "1 pc", where the usual form is "1p0".
    struct Case {
        float points;
        uint32_t unit;
        bool embedded;
        const char* text;
    };
    // Picas use the p form when the points come out whole: 12 points are "1p0", but 13.5 become
    // 13.5 / 12 = "1.125 pc". Results are rounded to three decimals, so 12 / 72 gives "0.167 in".
    // A size of 0 gives an empty text in points and picas.
    const Case cases[] = {
        {13.5f, cunit::kPica, false, "1.125 pc"}, {12.0f, cunit::kPica, false, "1p0"},
        {12.0f, cunit::kPoint, false, "12 pt"},   {10.5f, cunit::kPoint, false, "10.5 pt"},
        {12.0f, cunit::kInch, false, "0.167 in"}, {0.0f, cunit::kPoint, false, ""},
        {0.0f, cunit::kPica, false, ""},          {12.0f, cunit::kPica, true, "1 pc"},
        {13.5f, cunit::kPica, true, "1.125 pc"},  {12.0f, cunit::kQ, false, "16.933 q"},
        {12.0f, cunit::kMillimetre, false, "4.233 mm"}, {12.0f, cunit::kPercent, false, "100 ??"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SizeDisplayText(c.points, c.unit, 12.0f, c.embedded), c.text) << c.points << " " << c.unit;
    }
}

TEST(StyleBoxTest, ItemsRunTheirMenuCommandsAndCodesName) {
    // The commands in the order of the box's rows. They do not run in sequence, so a row cannot be
    // turned into its command by adding an offset.
    const uint32_t commands[] = {32778, 32779, 32780, 32781, 32782, 32783, 32960, 32961, 32872, 32799, 32798, 32943};
    for (int i = 0; i < kStyleItems; ++i) {
        EXPECT_EQ(StyleItemCommand(i), commands[i]) << i;
    }
    // A row outside 0 to 11 gives the same command as row 8.
    EXPECT_EQ(StyleItemCommand(-1), 32872u);
    EXPECT_EQ(StyleItemCommand(12), 32872u);
    // Font styles 0 to 3 take the last four rows, 8 to 11; a style beyond them has no row.
    EXPECT_EQ(FontStyleItem(0), 8);
    EXPECT_EQ(FontStyleItem(3), 11);
    EXPECT_EQ(FontStyleItem(4), -1);

    // For code 0 the flag decides between two texts. The tab at the front is part of each text.
    EXPECT_EQ(StylePaneText(0, true), "\tMath Default");
    EXPECT_EQ(StylePaneText(0, false), "\tMulti Styles");
    EXPECT_EQ(StylePaneText(2, false), "\tVariable");
    EXPECT_EQ(StylePaneText(3, true), "\tL.C. Greek");
    EXPECT_EQ(StylePaneText(10, true), "\tOperator");
    EXPECT_EQ(StylePaneText(37, true), "\tMonospace");
    // Codes without a name return no value, which callers must tell apart from a text.
    EXPECT_FALSE(StylePaneText(11, true).has_value());
    EXPECT_FALSE(StylePaneText(32, true).has_value());
}

// The drop height is made of whole items, two more than the entries: (6 + 2) * 16 = 128, and with
// the minimum of two entries (2 + 2) * 10 = 40. The larger of the spaces above and below the box
// limits it.
TEST(ZoomBoxTest, FixedEntriesTextsAndListHeight) {
    EXPECT_EQ(FixedZoomEntry(100), 0);
    EXPECT_EQ(FixedZoomEntry(400), 4);
    // A zoom without a fixed entry gives -1, yet ZoomOfText still reads "125%" as a valid number.
    EXPECT_EQ(FixedZoomEntry(125), -1);
    EXPECT_EQ(ZoomOfText("150%"), 150);
    EXPECT_EQ(ZoomOfText("125%"), 125);
    // Text without a number gives 0, so 0 has to be treated as no zoom.
    EXPECT_EQ(ZoomOfText("abc"), 0);
    // Six entries of 16 pixels: 128 pixels fit above and below.
    EXPECT_EQ(StatusDropHeight(6, 16, 500, 520, 800), 128);
    // Near the bottom of the screen: the whole items that fit above (100 / 16 = 6).
    EXPECT_EQ(StatusDropHeight(6, 16, 100, 790, 800), 96);
    // Fewer than two entries count as two.
    EXPECT_EQ(StatusDropHeight(0, 10, 300, 310, 800), 40);
}

TEST(StyleSetBoxTest, ChoicesAndFileNames) {
    struct Case {
        int index;
        const char* text;
        StyleSetAction action;
        const char* file;
        bool showFirst;
    };
    // "User Setting" gives no action in row 0 and also in row 7, where a style file could stand,
    // so the text matters and not just the row. The dashed separator does nothing but still asks
    // for the first entry to be shown. Index -1, no selection, gives an empty choice.
    const Case cases[] = {
        {0, "User Setting", StyleSetAction::None, "", false},
        {7, "User Setting", StyleSetAction::None, "", false},
        {4, "-----------------------------", StyleSetAction::None, "", true},
        {3, "StyleSet dialog...", StyleSetAction::Dialog, "", true},
        {2, "Factory Setting", StyleSetAction::Factory, "", false},
        {1, "Default Setting", StyleSetAction::DefaultFile, "DefaultSetting7.5.qxd", false},
        {6, "Beta", StyleSetAction::File, "Beta.qxs", true},
        {-1, "", StyleSetAction::None, "", false},
    };
    for (const Case& c : cases) {
        const StyleSetChoice choice = ChooseStyleSet(c.index, c.text);
        EXPECT_EQ(choice.action, c.action) << c.index;
        EXPECT_EQ(choice.file, c.file) << c.index;
        EXPECT_EQ(choice.showFirst, c.showFirst) << c.index;
    }
    // The ending must be exactly ".qxs" in lower case with a name before it, so "c.QXS" and the
    // bare ".qxs" drop out. The ending is removed from the names that remain.
    EXPECT_EQ(StyleSetNames({"A.qxs", "notes.txt", ".qxs", "Beta.qxs", "c.QXS", "DefaultSetting7.5.qxd"}),
              (std::vector<std::string>{"A", "Beta"}));
}

TEST(CompletionTest, FirstEntryBeginningWithTheTextAsciiCaseIgnored) {
    const std::vector<std::string_view> fonts = {"Arial", "Times", "Tiger", "tiny"};
    // List order decides between several matches: Times at 1 comes before Tiger at 2.
    EXPECT_EQ(FindPrefix(fonts, "ti"), 1);
    EXPECT_EQ(FindPrefix(fonts, "TIN"), 3);
    EXPECT_EQ(FindPrefix(fonts, "Tx"), -1);
    // Any entry begins with an empty text, but completing it would fill a cleared box again, so
    // nothing is found.
    EXPECT_EQ(FindPrefix(fonts, ""), -1);
    const std::vector<std::string_view> sizes = {"6 pt", "12 pt", "14 pt"};
    EXPECT_EQ(FindPrefix(sizes, "13"), -1);
    EXPECT_EQ(FindPrefix(sizes, "1"), 1);
    EXPECT_TRUE(SameName("Arial", "ARIAL"));
    // SameName compares whole names; sharing a beginning is not enough.
    EXPECT_FALSE(SameName("Arial", "Arial Black"));
}

class FontBoxListTest : public ::testing::Test {
protected:
    // Gives each name type 1 and sorts by plain byte comparison, so the expected orders do not
    // depend on a locale. The names are taken by value because they are moved into the list.
    void Fill(std::vector<std::string> names) {
        std::vector<std::pair<std::string, uint32_t>> faces;
        for (std::string& name : names) {
            faces.emplace_back(std::move(name), 1);
        }
        list.Fill(faces, [](const std::string& a, const std::string& b) { return a < b; });
    }
    // Marks recent entries with a star, which tells the copy at the top from the entry of the same
    // name in the sorted part.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& item : list.Items()) {
            out.push_back(item.name + (item.recent ? "*" : ""));
        }
        return out;
    }
    FontBoxList list;
};

TEST_F(FontBoxListTest, ExactNamesDecideRecentEntries) {
    Fill({"Arial Black", "Times", "Arial"});
    list.AppendBlank();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Arial", "Arial Black", "Times", "  "}));
    // Promote returns the row the face now has, 0 for the newest.
    EXPECT_EQ(list.Promote("Arial Black"), 0);
    EXPECT_EQ(list.Promote("Arial"), 0);
    // Promoting "Arial" leaves the recent "Arial Black" alone.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Arial*", "Arial Black*", "Arial", "Arial Black", "Times", "  "}));
    // FaceOf finds the face by its exact name and reports it as recent even after a shorter name
    // was promoted.
    EXPECT_TRUE(list.FaceOf("Arial Black")->recent);
    // Find ignores case and returns the first match from the top, here the recent copy and not the
    // sorted entry in row 2.
    EXPECT_EQ(list.Find("arial"), 0);
    EXPECT_EQ(list.Find("Arial Black"), 1);
    EXPECT_EQ(list.Find("Aria"), -1);
    // Choosing a recent face again moves it to the top, once.
    EXPECT_EQ(list.Promote("ARIAL BLACK"), 0);
    // The entry keeps the listed spelling, not the capitals passed to Promote, and the list does
    // not grow.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Arial Black*", "Arial*", "Arial", "Arial Black", "Times", "  "}));
    EXPECT_EQ(list.Promote("Courier"), -1);
    // A second fill keeps what is listed and merges the new faces in order.
    Fill({"Times", "Bodoni"});
    // Bodoni goes between Arial Black and Times in the sorted part, Times is not added again, and
    // the recent names and the blank row keep their places.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Arial Black*", "Arial*", "Arial", "Arial Black", "Bodoni", "Times",
                                                 "  "}));
}

TEST_F(FontBoxListTest, SevenChoicesKeepSixRecent) {
    Fill({"A1", "A2", "A3", "A4", "A5", "A6", "A7"});
    for (const char* name : {"A1", "A2", "A3", "A4", "A5", "A6", "A7"}) {
        list.Promote(name);
    }
    EXPECT_EQ(list.RecentCount(), 6);
    // The seventh choice pushes out the oldest, A1, so the recent part runs from A7 down to A2.
    EXPECT_EQ(list.Items()[0].name, "A7");
    EXPECT_EQ(list.Items()[5].name, "A2");
    // Dropping out of the recent part also clears the face's mark, otherwise A1 would still count
    // as recent.
    EXPECT_FALSE(list.FaceOf("A1")->recent);
    EXPECT_TRUE(list.FaceOf("A2")->recent);
    // Six recent copies stand above the seven sorted faces.
    EXPECT_EQ(list.Items().size(), 13u);
}

TEST(SeparatorRowsTest, NegativePositionsCountFromTheEndAndTheLastRowHasNone) {
    // A negative position n stands for row count - 1 + n, so -1 among four rows is row 2.
    EXPECT_EQ(SeparatorRows({1, -1}, 4), (std::vector<int>{1, 2}));
    // Position 3 is the last of four rows and gets no line. -0 is simply 0 in integers, so it
    // means the first row and not the end.
    EXPECT_EQ(SeparatorRows({3, -0}, 4), (std::vector<int>{0}));
    // Positions that fall outside the rows on either side are dropped, not clamped: -5 would be
    // row -2.
    EXPECT_EQ(SeparatorRows({-5, 9}, 4), std::vector<int>{});
    EXPECT_EQ(SeparatorRows({0}, 0), std::vector<int>{});
}

TEST(SizeBarTest, ValuesInEveryUnit) {
    SizeBarInput in;
    // Width, height and baseline are measured at this zoom and divided by it: 108 * 100 / 300 = 36
    // points. The margins carry their own units and are converted without the zoom.
    in.zoom = 300;
    in.width = 108;
    in.height = 54;
    in.baseline = 30;
    in.left = {cunit::kPoint, 2.0f};
    in.right = {cunit::kMillimetre, 1.0f};
    in.top = {cunit::kPoint, 17.6f};
    in.bottom = {cunit::kInch, 0.5f};
    const SizeBarTexts pt = SizeBarValues(in, SizeBarUnitCode(0));
    EXPECT_EQ(pt.width, "36");
    EXPECT_EQ(pt.height, "18");
    EXPECT_EQ(pt.baseline, "10");
    EXPECT_EQ(pt.left, "2");
    // One millimetre is 2.83465 points, shown with three decimals.
    EXPECT_EQ(pt.right, "2.835");
    EXPECT_EQ(pt.top, "17.6");
    EXPECT_EQ(pt.bottom, "36");
    const SizeBarTexts inch = SizeBarValues(in, SizeBarUnitCode(3));
    EXPECT_EQ(inch.width, "0.5");
    // A margin given in inches comes back unchanged when inches are shown.
    EXPECT_EQ(inch.bottom, "0.5");
    const SizeBarTexts mm = SizeBarValues(in, SizeBarUnitCode(2));
    // 2 points / 2.83465 is about 0.7056 mm, rounded to 0.706.
    EXPECT_EQ(mm.left, "0.706");
    EXPECT_EQ(mm.right, "1");
    const SizeBarTexts pica = SizeBarValues(in, SizeBarUnitCode(4));
    // 36 points are three picas of 12 with none left over; the height's 18 points are one pica and
    // 6 points.
    EXPECT_EQ(pica.width, "3p0");
    EXPECT_EQ(pica.height, "1p6");
    EXPECT_EQ(pica.left, "0p2");
    EXPECT_EQ(pica.top, "1p6");  // 17.6 points round to 18
    EXPECT_EQ(pica.bottom, "3p0");
    // No unit selected shows zeros; zoom 0 shows nothing.
    EXPECT_EQ(SizeBarValues(in, SizeBarUnitCode(-1)).width, "0");
    // Zoom is a divisor, so 0 has to be caught first. The margins go blank too, although they do
    // not depend on it.
    in.zoom = 0;
    const SizeBarTexts none = SizeBarValues(in, cunit::kPoint);
    for (const std::string* s : {&none.width, &none.height, &none.baseline, &none.top, &none.left, &none.right,
                                 &none.bottom}) {
        EXPECT_TRUE(s->empty());
    }
    // The second argument decides whether the id is shown: 0x40 lets it through, while 0x02 gives
    // -1.
    EXPECT_EQ(ShownColourId(5, 0x40), 5);
    EXPECT_EQ(ShownColourId(5, 0x02), -1);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace format_combos
