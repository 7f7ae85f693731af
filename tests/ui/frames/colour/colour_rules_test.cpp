// The colour window's rules without a window: web colours, value lines, unique names, checks, list rows and the
// editor's values in each mode.
#include <gtest/gtest.h>

#include <QColor>
#include <QStringList>

#include <set>
#include <string>

#include "model/color_table.h"
#include "ui/frames/colour/colour_rules.h"

namespace QX_TEST_FILE {
namespace {

using namespace colour_rules;

// Builds the RGB record the tests below start from. The record is zeroed first, so fields not set
// here, such as channels[3], are 0. Components are expected in 0 to 255, since larger ones would
// wrap in the 16-bit cast. Tests that need another model overwrite the model and channels
// afterwards.
color_unit_t Rgb(const char* name, int r, int g, int b, uint16_t separation = kSeparationProcess) {
    color_unit_t c{};
    c.SetName(name);
    c.model = color_unit_t::kModelRgb;
    // Multiplying by 257 spreads a byte over the full 16-bit range: 0 stays 0, 128 becomes 32896
    // and 255 becomes exactly 65535.
    c.channels[0] = static_cast<uint16_t>(r * 257);
    c.channels[1] = static_cast<uint16_t>(g * 257);
    c.channels[2] = static_cast<uint16_t>(b * 257);
    c.rgb = MakeColorRef(r, g, b);
    c.tint = 1.0f;
    SetSeparation(c, separation);
    SetOverprint(c, kOverprintDefault);
    return c;
}

TEST(WebColours, EveryRowIsANamedColourOfTheToolkitInOrder) {
    QStringList names = QColor::colorNames();
    // Qt lists "transparent" among its names. It is no opaque colour and has no row in the table,
    // so it must go before the counts are compared.
    names.removeAll(QStringLiteral("transparent"));
    std::set<std::string> known;
    for (const QString& n : names) {
        known.insert(n.toLower().toStdString());
    }
    EXPECT_EQ(known.size(), static_cast<size_t>(kWebColorCount));
    std::string previous;
    for (int i = 0; i < kWebColorCount; ++i) {
        const WebColor& c = WebColorTable[i];
        // A row's number is one-based while its place in the array is zero-based, a difference
        // that matters again for webIndex below.
        EXPECT_EQ(c.number, i + 1);
        const QString name = QString::fromLatin1(c.name);
        EXPECT_TRUE(name.at(0).isUpper()) << c.name;
        const std::string lower = name.toLower().toStdString();
        EXPECT_TRUE(known.count(lower) == 1) << c.name;
        // QColor::rgb() carries alpha in its top byte, and the mask removes it. The table's rgb is
        // therefore 0xRRGGBB, with red in the high byte.
        EXPECT_EQ(QColor(name.toLower()).rgb() & 0xFFFFFFu, c.rgb) << c.name;
        // Strictly rising names prove both the order and the absence of duplicates; the empty
        // start value lets the first row pass. Together with the equal counts and the membership
        // check, this means the table covers the toolkit's names exactly.
        EXPECT_LT(previous, lower);
        previous = lower;
    }
}

TEST(WebColours, FindsFirstAndSecondNames) {
    // The result is a zero-based array index, so Aqua, whose number is 3, is found at 2.
    EXPECT_EQ(FindWebColor(0x00FFFF), 2);          // Aqua
    // The search starts at the given index itself. Starting at 3 skips Aqua and reaches the second
    // name of the same colour; starting at 21, just past Cyan, finds nothing more.
    EXPECT_EQ(FindWebColorFrom(3, 0x00FFFF), 20);  // Cyan
    EXPECT_EQ(FindWebColorFrom(21, 0x00FFFF), -1);
    EXPECT_EQ(FindWebColor(0x123456), -1);
    EXPECT_EQ(FindWebColorFrom(147, 0xFFFFFF), -1);
    // A negative start is refused and not treated as 0, otherwise White at index 143 would be
    // found.
    EXPECT_EQ(FindWebColorFrom(-1, 0xFFFFFF), -1);
    EXPECT_EQ(FindWebColor(0xFFFFFF), 143);  // White
}

TEST(ColourValueLine, EachModelAndSeparation) {
    EXPECT_EQ(ValueLine(Rgb("o", 255, 128, 0)), "RGB :  255,  128,  0  (Process)");
    EXPECT_EQ(ValueLine(Rgb("o", 1, 2, 3, kSeparationSpot)), "RGB :  1,  2,  3  (Spot)");
    EXPECT_EQ(ValueLine(Rgb("o", 1, 2, 3, kSeparationNone)), "RGB :  1,  2,  3");
    // One record is reused for the next models. Its separation is none, so no bracketed suffix
    // follows the values.
    color_unit_t c = Rgb("c", 0, 0, 0, kSeparationNone);
    c.model = color_unit_t::kModelCmyk;
    // Channels show as rounded percentages of 65535: 32768 gives 50.0008, shown as 50%, and 6554
    // gives 10.0008, shown as 10%.
    c.channels[0] = 65535;
    c.channels[1] = 32768;
    c.channels[2] = 0;
    c.channels[3] = 6554;
    EXPECT_EQ(ValueLine(c), "CMYK :  100%,  50%,  0%,  10%");
    c.model = color_unit_t::kModelGray;
    c.channels[0] = 45875;  // 70 % bright
    // The gray channel stores brightness but the line shows ink: 45875 / 65535 is 70%, and 100 -
    // 70 gives 30%.
    EXPECT_EQ(ValueLine(c), "Gray :  30%");
    c = Rgb("w", 10, 171, 255, kSeparationNone);
    // The web model prints two hex digits for each component, with a leading zero where needed: 10
    // becomes 0A and 171 becomes AB.
    c.model = color_unit_t::kModelRgb2;
    EXPECT_EQ(ValueLine(c), " Web RGB :  #0A AB FF");
    // A model number without a case of its own still yields a line, with the components in
    // decimal.
    c.model = 9;
    EXPECT_EQ(ValueLine(c), "Unknown Color format :  10, 171, 255");
}

TEST(ColourNames, FitCutsAndAddsDots) {
    // FitName asks a predicate whether a text fits. Here a plain byte limit stands in for a
    // measured width, which makes the results exact.
    const auto fitsIn = [](size_t n) { return [n](std::string_view t) { return t.size() <= n; }; };
    EXPECT_EQ(FitName("Short", fitsIn(10)), "Short");
    // The dots count towards the limit: seven kept characters and three dots make ten.
    EXPECT_EQ(FitName("A rather long name", fitsIn(10)), "A rathe...");
    // When not even the dots fit, they are returned anyway, so the result can be wider than the
    // limit.
    EXPECT_EQ(FitName("abcdef", fitsIn(2)), "...");
    // An empty name fits a limit of 0 and comes back without dots.
    EXPECT_EQ(FitName("", fitsIn(0)), "");
}

TEST(ColourNames, UniqueNamesTakeSuffixesWithinTheField) {
    ceqn_color_table table;
    uint32_t id = 0;
    ASSERT_TRUE(AddUniqueColor(table, Rgb("Red", 255, 0, 0), &id));
    ASSERT_TRUE(AddUniqueColor(table, Rgb("Red", 255, 0, 0), &id));
    // Names clash regardless of case, but the new colour keeps its own spelling. " - 2" is already
    // taken by the second "Red", so this one becomes "red - 3".
    ASSERT_TRUE(AddUniqueColor(table, Rgb("red", 255, 0, 0), &id));
    std::vector<std::string> names;
    for (uint32_t i = 0; i < table.GetCount(); ++i) {
        color_unit_t c;
        table.GetAt(i, &c);
        names.push_back(c.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Red", "Red - 2", "red - 3"}));

    // A 63-byte name twice: the second keeps 63 bytes, its base cut for the suffix.
    const std::string longName(63, 'n');
    ASSERT_TRUE(AddUniqueColor(table, Rgb(longName.c_str(), 1, 1, 1), &id));
    ASSERT_TRUE(AddUniqueColor(table, Rgb(longName.c_str(), 1, 1, 1), &id));
    color_unit_t c;
    ASSERT_TRUE(table.FindById(id, &c));
    // The suffix takes 4 bytes, so the base is cut to 63 - 4 = 59 and the whole name still has 63.
    EXPECT_EQ(std::string(c.name), std::string(59, 'n') + " - 2");
    ASSERT_TRUE(AddUniqueColor(table, Rgb(longName.c_str(), 1, 1, 1), &id));
    ASSERT_TRUE(table.FindById(id, &c));
    // The cut name ending in " - 2" now exists as well, so the search has to compare the shortened
    // candidates and moves on to 3.
    EXPECT_EQ(std::string(c.name), std::string(59, 'n') + " - 3");
}

// ValidateColor returns a message number, or 0 when the colour may be stored. kMatchName compares
// with the names in the table, as for a new colour; kMatchOtherIdSameName leaves out the record
// with the same id, as for an edited one.
TEST(ColourNames, ChecksComeInOrder) {
    ceqn_color_table table;
    table.AddDefaults();
    const std::string tooLong(64, 'x');
    color_unit_t c = Rgb(tooLong.c_str(), 1, 2, 3);
    // The name is passed beside the record, so the length check sees all 64 bytes whatever the
    // record's name field keeps.
    EXPECT_EQ(ValidateColor(tooLong, c, &table, ceqn_color_table::kMatchName), kMessageNameTooLong);
    c = Rgb("rgb-red", 1, 2, 3);
    EXPECT_EQ(ValidateColor("rgb-red", c, &table, ceqn_color_table::kMatchName), kMessageNameExists);
    c = Rgb("a,(b)", 1, 2, 3);
    EXPECT_EQ(ValidateColor("a,(b)", c, &table, ceqn_color_table::kMatchName), kMessageWrongCharacter);
    c = Rgb("", 1, 2, 3);
    EXPECT_EQ(ValidateColor("", c, &table, ceqn_color_table::kMatchName), kMessageNoName);
    c = Rgb("Fine", 1, 2, 3);
    EXPECT_EQ(ValidateColor("Fine", c, &table, ceqn_color_table::kMatchName), 0);
    // Editing: the colour's own name is no clash; another colour's is.
    color_unit_t red;
    // The record keeps its id from the table, which lets the next check tell its own entry from
    // the others.
    ASSERT_TRUE(table.FindById(2, &red));
    EXPECT_EQ(ValidateColor(red.name, red, &table, ceqn_color_table::kMatchOtherIdSameName), 0);
    // Only the local copy is renamed. Its id still differs from that of the table's White, hence
    // the clash.
    red.SetName("White");
    EXPECT_EQ(ValidateColor("White", red, &table, ceqn_color_table::kMatchOtherIdSameName), kMessageNameExists);
}

TEST(ColourListRows, RowsScrollAndClamping) {
    // Rows are 13 high and start every 15 pixels from 2, so row 8 starts at 2 + 8 * 15 = 122. A
    // tenth would end at 150, below the box's 139.
    const std::vector<ListRect> rows = ListRows(ListRect{0, 0, 120, 139});
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[0].left, 4);
    EXPECT_EQ(rows[0].top, 2);
    EXPECT_EQ(rows[0].right, 117);
    EXPECT_EQ(rows[0].bottom, 15);
    EXPECT_EQ(rows[8].top, 122);
    EXPECT_EQ(rows[8].bottom, 135);
    EXPECT_TRUE(ListRows(ListRect{0, 0, 100, 16}).empty());

    // The first row is held between 0 and count - visible: 15 of 20 rows with 9 visible becomes
    // 11. A list shorter than the view, or an empty one, stays at 0.
    struct Case {
        int32_t first, count, visible, expected;
    } cases[] = {{-3, 20, 9, 0}, {5, 4, 9, 0}, {15, 20, 9, 11}, {3, 20, 9, 3}, {0, 0, 9, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ClampFirstRow(c.first, c.count, c.visible), c.expected) << c.first << " " << c.count;
    }
    // The selection moves and the scroll position stays. With first row 5 and 9 visible rows, a
    // selection is clamped to 5 through 13, while -1, no selection, is left alone.
    EXPECT_EQ(KeepSelectionVisible(2, 5, 9), 5);
    EXPECT_EQ(KeepSelectionVisible(20, 5, 9), 13);
    EXPECT_EQ(KeepSelectionVisible(7, 5, 9), 7);
    EXPECT_EQ(KeepSelectionVisible(-1, 5, 9), -1);

    ListScroll s = ListScrollInfo(true, 20, 3, 9);
    EXPECT_EQ(s.maximum, 20);
    // The page is one more than the visible rows. With an inclusive maximum, the last position is
    // 20 - 10 + 1 = 11, the same limit ClampFirstRow gives.
    EXPECT_EQ(s.page, 10);
    EXPECT_EQ(s.position, 3);
    s = ListScrollInfo(true, 4, 0, 9);
    // The maximum does not drop below the visible count. For 4 rows the last position is 9 - 10 +
    // 1 = 0, so there is nothing to scroll.
    EXPECT_EQ(s.maximum, 9);
    s = ListScrollInfo(false, 4, 0, 9);
    EXPECT_EQ(s.maximum, 0);
    EXPECT_EQ(s.page, 0);
}

TEST(ColourEditor, ModesConvertBackAndForth) {
    // A new editor starts in RGB mode with zeros, so raising value 0 to 255 gives pure red.
    ColourEditorValues v = ColourEditorValues::ForNew();
    EXPECT_TRUE(v.ChangeValue(0, 255));
    v.ChangeMode(kModeCmyk);
    EXPECT_EQ((std::vector<int>{v.values[0], v.values[1], v.values[2], v.values[3]}),
              (std::vector<int>{0, 100, 100, 0}));
    EXPECT_EQ(v.display, MakeColorRef(255, 0, 0));
    v.ChangeMode(kModeRgb);
    EXPECT_EQ((std::vector<int>{v.values[0], v.values[1], v.values[2]}), (std::vector<int>{255, 0, 0}));
    v.ChangeMode(kModeGray);
    // In gray mode value 0 is ink and value 1 is brightness, and the two add up to 100. Changing
    // one has to update the other.
    EXPECT_EQ(v.values[0], 70);  // red is 30 % bright
    EXPECT_EQ(v.values[1], 30);
    EXPECT_TRUE(v.ChangeValue(0, 30));
    EXPECT_EQ(v.values[1], 70);
    // 70% brightness of 255 is 178.5, which rounds up to 179.
    EXPECT_EQ(v.display, MakeColorRef(179, 179, 179));
    // Above the maximum the value stays.
    EXPECT_FALSE(v.ChangeValue(0, 101));
    EXPECT_EQ(v.values[0], 30);
    v.ChangeMode(kModeRgb);
    EXPECT_FALSE(v.ChangeValue(1, 256));
    // The largest 64-bit value must be compared before any narrowing, since as an int it could
    // turn into -1 and slip under the maximum.
    EXPECT_FALSE(v.ChangeValue(1, UINT64_MAX));
    EXPECT_TRUE(v.ChangeValue(1, 255));

    // A grey colour leaves with no separation; the others keep theirs.
    color_unit_t record{};
    record.tint = 0.5f;
    v.ChangeMode(kModeGray);
    v.StoreInto(record);
    EXPECT_EQ(record.model, color_unit_t::kModelGray);
    EXPECT_EQ(Separation(record), kSeparationNone);
    // StoreInto leaves the tint as it found it, so the caller's record has to carry it already.
    EXPECT_FLOAT_EQ(record.tint, 0.5f);
    v.ChangeMode(kModeCmyk);
    v.StoreInto(record);
    // Storing a gray colour did not overwrite the editor's own separation, so it is back once the
    // mode has one again.
    EXPECT_EQ(Separation(record), kSeparationProcess);
    EXPECT_EQ(Overprint(record), kOverprintDefault);
}

TEST(ColourEditor, WebNamesFollowTheValuesAndThePick) {
    ColourEditorValues v = ColourEditorValues::ForNew();
    v.ChangeMode(kModeWeb);
    v.ChangeValue(0, 0);
    v.ChangeValue(1, 255);
    v.ChangeValue(2, 255);
    // 00FFFF has two names in the table, and the text joins both.
    EXPECT_EQ(v.webNames, "(Aqua =\n Cyan)");
    // webIndex is the one-based row number, with 0 meaning no named colour. Aqua is 3 here but
    // index 2 for FindWebColor.
    EXPECT_EQ(v.webIndex, 3);
    EXPECT_EQ(v.HexUnit(1), "(0xFF)");
    v.PickWeb(21);  // Cyan
    EXPECT_EQ(v.webIndex, 21);
    v.ChangeValue(2, 254);
    EXPECT_EQ(v.webIndex, 0);
    EXPECT_EQ(v.webNames, "");
    v.ChangeValue(2, 255);
    // Typing the colour again returns to Cyan, the name last picked, and not to Aqua, the first
    // match. The pick therefore outlives the unnamed value in between.
    EXPECT_EQ(v.webIndex, 21);
    v.PickWeb(3);  // Aqua
    EXPECT_EQ(v.webIndex, 3);
    EXPECT_EQ(v.webNames, "(Aqua =\n Cyan)");
    v.PickWeb(120);  // Red
    EXPECT_EQ(std::string(WebColorTable[119].name), "Red");
    // Names are listed for a shared colour; one with a single name leaves the text empty, just
    // like an unnamed colour.
    EXPECT_EQ(v.webNames, "");
    EXPECT_EQ((std::vector<int>{v.values[0], v.values[1], v.values[2]}), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(v.AutoName(), "Web #FF0000");
}

TEST(ColourEditor, AutomaticNames) {
    ColourEditorValues v = ColourEditorValues::ForNew();
    v.name = "Mine";
    // Switching automatic names on replaces the name but remembers "Mine", which comes back when
    // they are switched off.
    v.SetAutoName(true);
    EXPECT_EQ(v.name, "R=0 G=0 B=0");
    v.ChangeValue(0, 12);
    EXPECT_EQ(v.name, "R=12 G=0 B=0");
    v.SetAutoName(false);
    EXPECT_EQ(v.name, "Mine");

    color_unit_t spot = Rgb("Spotty", 12, 0, 0, kSeparationSpot);
    ColourEditorValues s = ColourEditorValues::FromRecord(spot);
    EXPECT_EQ(s.separationIndex, 1);
    s.SetAutoName(true);
    EXPECT_EQ(s.name, "SPOT R=12 G=0 B=0");
    s.ChangeMode(kModeCmyk);
    // Black is 1 - 12/255, about 95%. Magenta and yellow are what remains after subtracting it,
    // 12/255 or about 5%, and are not scaled up by 1 - K.
    EXPECT_EQ(s.name, "SPOT C=0 M=5 Y=5 K=95");
    s.ChangeMode(kModeGray);
    // rfind with position 0 is a test for the beginning of the text. A gray name starts with
    // "Gray=" and so has no SPOT prefix, even for a spot colour.
    EXPECT_EQ(s.name.rfind("Gray=", 0), 0u);
    s.SetAutoName(false);
    EXPECT_EQ(s.name, "Spotty");
}

TEST(ColourEditor, PickedColourByMode) {
    ColourEditorValues v = ColourEditorValues::ForNew();
    // A picked colour is converted into the current mode's values; the mode itself stays.
    v.PickColor(MakeColorRef(0, 128, 255));
    EXPECT_EQ((std::vector<int>{v.values[0], v.values[1], v.values[2]}), (std::vector<int>{0, 128, 255}));
    v.ChangeMode(kModeCmyk);
    v.PickColor(MakeColorRef(255, 255, 0));
    EXPECT_EQ((std::vector<int>{v.values[0], v.values[1], v.values[2], v.values[3]}),
              (std::vector<int>{0, 0, 100, 0}));
    v.ChangeMode(kModeGray);
    v.PickColor(MakeColorRef(255, 255, 255));
    EXPECT_EQ(v.values[0], 0);
    EXPECT_EQ(v.values[1], 100);
}

TEST(ColourEditor, RecordsInAndOut) {
    color_unit_t gray{};
    gray.SetName("Half");
    gray.model = color_unit_t::kModelGray;
    gray.channels[0] = 32767;
    SetOverprint(gray, 0);
    const ColourEditorValues v = ColourEditorValues::FromRecord(gray);
    EXPECT_EQ(v.mode, kModeGray);
    // 32767 is just under half of 65535, so 50 requires rounding; cutting the fraction off would
    // give 49% brightness.
    EXPECT_EQ(v.values[0], 50);
    EXPECT_EQ(v.separationIndex, 0);
    EXPECT_EQ(v.overprintIndex, 0);
    EXPECT_EQ(v.name, "Half");
    // The record's name is also kept as the saved name, which is what SetAutoName(false) restores.
    EXPECT_EQ(v.savedName, "Half");

    color_unit_t cmyk{};
    cmyk.model = color_unit_t::kModelCmyk;
    cmyk.channels[3] = 65535;
    SetOverprint(cmyk, kOverprintOn);
    const ColourEditorValues w = ColourEditorValues::FromRecord(cmyk);
    EXPECT_EQ(w.values[3], 100);
    EXPECT_EQ(w.overprintIndex, 2);
    color_unit_t out = cmyk;
    w.StoreInto(out);
    // Full black survives the trip through percentages exactly: 65535 becomes 100 and then 65535
    // again.
    EXPECT_EQ(out.channels[3], 65535);
    EXPECT_EQ(Overprint(out), kOverprintOn);
}

}  // namespace
}  // namespace QX_TEST_FILE
