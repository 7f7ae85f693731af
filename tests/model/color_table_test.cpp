// The colour table: built-ins, adding and updating, matching, and the colour model conversions.
#include <gtest/gtest.h>

#include <cstring>

#include "model/color_table.h"
#include "color_support.h"

namespace QX_TEST_FILE {
namespace {

using colortest::Rgb;

// Every test in this fixture starts from the nine built-in colours with ids 0 to 8, each stored at
// the index equal to its id. The expected counts, indexes and ids below rely on that starting
// point.
class ColorTable : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(table.AddDefaults()); }
    // DefaultUserColor() hands out a reference to a colour that outlives the table, so it is set
    // back to an empty value here to keep one test from influencing the next.
    void TearDown() override { DefaultUserColor() = color_unit_t{}; }
    ceqn_color_table table;
};

TEST_F(ColorTable, BuiltInsInOrder) {
    // The rgb column keeps red in the lowest byte: RGB-Red is 0x0000FF and RGB-Blue is 0xFF0000.
    // CMYK-Cyan, which is full green plus full blue, is therefore 0xFFFF00.
    const struct {
        uint32_t id;
        const char* name;
        uint16_t model;
        uint16_t flag;
        uint32_t rgb;
    } rows[] = {
        {0, "Normal Text", 3, 0, 0x000000}, {1, "White", 3, 0, 0xFFFFFF},     {2, "RGB-Red", 1, 1, 0x0000FF},
        {3, "RGB-Green", 1, 1, 0x00FF00},   {4, "RGB-Blue", 1, 1, 0xFF0000},  {5, "CMYK-Cyan", 2, 1, 0xFFFF00},
        {6, "CMYK-Magenta", 2, 1, 0xFF00FF}, {7, "CMYK-Yellow", 2, 1, 0x00FFFF}, {8, "Gray=50", 3, 0, 0x7F7F7F},
    };
    ASSERT_EQ(table.GetCount(), 9u);
    for (uint32_t i = 0; i < 9; ++i) {
        color_unit_t c;
        ASSERT_TRUE(table.GetAt(i, &c));
        EXPECT_EQ(c.id, rows[i].id);
        EXPECT_STREQ(c.name, rows[i].name);
        EXPECT_EQ(c.model, rows[i].model);
        EXPECT_EQ(c.flag, rows[i].flag);
        EXPECT_EQ(c.rgb, rows[i].rgb);
        EXPECT_EQ(c.tint, 1.0f);
        EXPECT_EQ(c.extra, 1);
    }
    color_unit_t c;
    // With nine entries the last valid index is 8, so 9 is the first one refused. A null output
    // pointer is refused even for a valid index.
    EXPECT_FALSE(table.GetAt(9, &c));
    EXPECT_FALSE(table.GetAt(0, nullptr));
    // Free ids are handed out from 128 upwards, although the highest built-in id is only 8.
    EXPECT_EQ(table.GetNextId(), 128u);
    // A second round is refused id by id.
    EXPECT_FALSE(table.AddDefaults());
    EXPECT_EQ(table.GetCount(), 9u);
}

TEST_F(ColorTable, AddRefusesTakenIdsAndAddNewTakesFreeOnes) {
    color_unit_t taken = Rgb(3, "Mine", 1, 2, 3);
    // Id 3 belongs to RGB-Green. The clash of ids alone is enough for a refusal, since the name
    // and channels are different.
    EXPECT_FALSE(table.Add(&taken));
    EXPECT_EQ(table.GetCount(), 9u);

    color_unit_t red = Rgb(77, "RGB-Red", 65535, 0, 0);
    uint32_t id = 0;
    // Id 77 is free, yet AddNew refuses this colour because built-in 2 already has the same name
    // and the same channels. Changing just the name below is enough to get it accepted.
    EXPECT_FALSE(table.AddNew(&red, &id));
    EXPECT_EQ(table.GetCount(), 9u);

    red.SetName("Signal");
    ASSERT_TRUE(table.AddNew(&red, &id));
    // The id 77 set by the caller is not kept: AddNew picks 128 and reports it both through the
    // output parameter and in the colour passed in.
    EXPECT_EQ(id, 128u);
    EXPECT_EQ(red.id, 128u);

    // Add keeps the id it is given, which leaves 129 free below 130. The two AddNew calls that
    // follow must fill 129 first and then step over 130 to 131.
    color_unit_t at130 = Rgb(130, "Fixed", 1, 1, 1);
    ASSERT_TRUE(table.Add(&at130));
    color_unit_t a = Rgb(0, "A", 5, 5, 5);
    color_unit_t b = Rgb(0, "B", 6, 6, 6);
    ASSERT_TRUE(table.AddNew(&a, &id));
    EXPECT_EQ(id, 129u);
    ASSERT_TRUE(table.AddNew(&b, &id));
    EXPECT_EQ(id, 131u);  // 130 is taken
}

TEST_F(ColorTable, FindUpdateRemove) {
    color_unit_t c;
    uint32_t index = 99;
    ASSERT_TRUE(table.FindById(5, &c, &index));
    EXPECT_STREQ(c.name, "CMYK-Cyan");
    EXPECT_EQ(index, 5u);
    EXPECT_FALSE(table.FindById(200, &c, &index));

    color_unit_t ghost = Rgb(500, "Ghost", 1, 2, 3);
    // Updating an id that is not in the table counts as success but adds nothing, so a caller
    // can't learn from the result whether an entry was changed. Only the null pointer gives false
    // here.
    EXPECT_TRUE(table.Update(&ghost));
    EXPECT_EQ(table.GetCount(), 9u);
    EXPECT_FALSE(table.FindById(500, nullptr));
    EXPECT_FALSE(table.Update(nullptr));

    color_unit_t renamed = Rgb(2, "Scarlet", 65535, 0, 0);
    // Update looks the entry up by id, so the name itself can be replaced.
    EXPECT_TRUE(table.Update(&renamed));
    ASSERT_TRUE(table.FindById(2, &c));
    EXPECT_STREQ(c.name, "Scarlet");

    // Removing id 2 leaves eight entries and removing index 0 leaves seven, so index 7 is then one
    // past the end. Later entries move down, which puts White at index 0.
    EXPECT_TRUE(table.RemoveById(2));
    EXPECT_FALSE(table.RemoveById(2));
    EXPECT_TRUE(table.RemoveAt(0));
    EXPECT_FALSE(table.RemoveAt(7));
    EXPECT_EQ(table.GetCount(), 7u);
    ASSERT_TRUE(table.GetAt(0, &c));
    EXPECT_STREQ(c.name, "White");
}

TEST_F(ColorTable, NamesFromOutsideAreAlwaysTerminated) {
    color_unit_t c = Rgb(300, "", 1, 2, 3);
    // The stored copy must be cut to 63 characters plus the terminator; without that, strlen on it
    // would run past the array.
    std::memset(c.name, 'x', sizeof(c.name));  // no terminating NUL anywhere
    ASSERT_TRUE(table.Add(&c));
    color_unit_t stored;
    ASSERT_TRUE(table.FindById(300, &stored));
    EXPECT_EQ(std::strlen(stored.name), 63u);
    // The name is still unterminated after this change. It goes through SetAt this time, which has
    // to cut it just as Add does. Index 9 is the entry added above, and 10 is past the end.
    c.name[5] = 'y';
    ASSERT_TRUE(table.SetAt(9, &c));
    ASSERT_TRUE(table.GetAt(9, &stored));
    EXPECT_EQ(std::strlen(stored.name), 63u);
    EXPECT_FALSE(table.SetAt(10, &c));
}

TEST_F(ColorTable, FindMatchMasks) {
    color_unit_t probe = Rgb(50, "rgb-RED", 65535, 0, 0);
    uint32_t id = 0;
    ASSERT_TRUE(table.FindMatch(&probe, &id, ceqn_color_table::kMatchName));
    EXPECT_EQ(id, 2u);  // ASCII case ignored
    // The probe has id 50 and the entry found has id 2, so this mask doesn't ask for equal ids.
    // Once channel 1 differs, 0xF0F fails while 0xF still matches, which places the channel
    // comparison in the 0xF00 part.
    ASSERT_TRUE(table.FindMatch(&probe, &id, 0xF0F));
    EXPECT_EQ(id, 2u);
    probe.channels[1] = 1;
    EXPECT_FALSE(table.FindMatch(&probe, &id, 0xF0F));
    EXPECT_TRUE(table.FindMatch(&probe, &id, 0xF));

    // 0xF0: same name under another id.
    probe = Rgb(2, "RGB-Red", 65535, 0, 0);
    // The only entry named RGB-Red has id 2, the probe's own id, so there is no match. Giving the
    // probe id 9 turns the same entry into a match.
    EXPECT_FALSE(table.FindMatch(&probe, &id, 0xF0));
    probe.id = 9;
    EXPECT_TRUE(table.FindMatch(&probe, &id, 0xF0));

    // Channel tests apply only between colours of the same model.
    color_unit_t gray{};
    gray.model = color_unit_t::kModelGray;
    gray.channels[0] = 32767;
    // Normal Text and White are grey and fail on their channel value. Entry 2 is RGB, so none of
    // the three channel tests applies to it and it matches before Gray=50 at index 8 is reached.
    ASSERT_TRUE(table.FindMatch(&gray, &id, ceqn_color_table::kMatchGray | ceqn_color_table::kMatchRgb |
                                              ceqn_color_table::kMatchCmyk));
    EXPECT_EQ(id, 2u);  // the first RGB colour: no grey test against it
    color_unit_t cyan{};
    cyan.model = color_unit_t::kModelCmyk;
    cyan.channels[0] = 65535;
    cyan.SetName("cmyk-cyan");
    ASSERT_TRUE(table.FindMatch(&cyan, &id, ceqn_color_table::kMatchName | ceqn_color_table::kMatchCmyk));
    EXPECT_EQ(id, 5u);
    // The fourth channel is black. A difference of 1 out of 65535 is enough to fail, so channels
    // are compared without tolerance.
    cyan.channels[3] = 1;
    EXPECT_FALSE(table.FindMatch(&cyan, &id, ceqn_color_table::kMatchName | ceqn_color_table::kMatchCmyk));
    // The built-in colours all carry extra 1, so 7 finds nothing, while 0x10001 is reduced to 1
    // and matches.
    cyan.extra = 7;
    EXPECT_FALSE(table.FindMatch(&cyan, &id, ceqn_color_table::kMatchExtra));
    cyan.extra = 0x10001;  // only the low 16 bits count
    EXPECT_TRUE(table.FindMatch(&cyan, &id, ceqn_color_table::kMatchExtra));
}

TEST(ColorConversions, RgbCmykAndBack) {
    // Black is what the largest RGB channel lacks to 65535, and each ink is the distance of its
    // channel from that largest one. For {32768, 32768, 65535} black is 0, cyan and magenta are
    // 65535 - 32768 = 32767, and yellow is 0.
    const struct {
        uint16_t rgb[3];
        uint16_t cmyk[4];
    } toCmyk[] = {
        {{65535, 0, 0}, {0, 65535, 65535, 0}},
        {{0, 0, 0}, {0, 0, 0, 65535}},
        {{65535, 65535, 65535}, {0, 0, 0, 0}},
        {{32768, 32768, 65535}, {32767, 32767, 0, 0}},
    };
    for (const auto& c : toCmyk) {
        // Starting from ones shows that expected zeros are really written.
        uint16_t out[4] = {1, 1, 1, 1};
        color_unit_t::RgbToCmyk(c.rgb, out);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(out[i], c.cmyk[i]) << i;
        }
    }
    const uint16_t cmyk[4] = {0, 0, 0, 32767};
    uint16_t rgb[3] = {};
    color_unit_t::CmykToRgb(cmyk, rgb);
    // Each channel is 65535 less its ink and less black, here 65535 - 0 - 32767 = 32768.
    EXPECT_EQ(rgb[0], 32768);
    EXPECT_EQ(rgb[1], 32768);
    EXPECT_EQ(rgb[2], 32768);
    const uint16_t over[4] = {65535, 40000, 0, 40000};  // cyan + black beyond 1 stays at 0
    color_unit_t::CmykToRgb(over, rgb);
    EXPECT_EQ(rgb[0], 0);
    // Magenta and black add up to 80000, more than 16 bits hold, so the result has to stop at 0
    // and not wrap round. Blue has no yellow to subtract and keeps 65535 - 40000 = 25535.
    EXPECT_EQ(rgb[1], 0);
    EXPECT_EQ(rgb[2], 25535);
}

TEST(ColorConversions, ValuesByModel) {
    const color_unit_t gray50 = ceqn_color_table::BuiltIn(8);
    int32_t ink = -1, light = -1;
    // Ink and light are complements that add up to 100 in each case tested here.
    ceqn_color_table::GetGrayPercent(gray50, &ink, &light);
    EXPECT_EQ(ink, 50);
    EXPECT_EQ(light, 50);
    int32_t r, g, b, c, m, y, k;
    ceqn_color_table::GetRgb(gray50, &r, &g, &b);
    EXPECT_EQ(r, 127);
    EXPECT_EQ(g, 127);
    EXPECT_EQ(b, 127);
    // Grey is expressed with black ink alone; the three coloured inks stay at 0.
    ceqn_color_table::GetCmykPercent(gray50, &c, &m, &y, &k);
    EXPECT_EQ(c + m + y, 0);
    EXPECT_EQ(k, 50);

    const color_unit_t red = ceqn_color_table::BuiltIn(2);
    ceqn_color_table::GetRgb(red, &r, &g, &b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g + b, 0);
    ceqn_color_table::GetCmykPercent(red, &c, &m, &y, &k);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(m, 100);
    EXPECT_EQ(y, 100);
    EXPECT_EQ(k, 0);
    ceqn_color_table::GetGrayPercent(red, &ink, &light);
    // Light is a weighted sum of the channels in which red counts for 30 percent. Cyan has green
    // and blue but no red, so it gets the remaining 70 below.
    EXPECT_EQ(light, 30);
    EXPECT_EQ(ink, 70);

    const color_unit_t cyan = ceqn_color_table::BuiltIn(5);
    ceqn_color_table::GetRgb(cyan, &r, &g, &b);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 255);
    ceqn_color_table::GetCmykPercent(cyan, &c, &m, &y, &k);
    EXPECT_EQ(c, 100);
    ceqn_color_table::GetGrayPercent(cyan, &ink, &light);
    EXPECT_EQ(light, 70);

    color_unit_t rgb4 = red;
    rgb4.model = color_unit_t::kModelRgb2;  // the second RGB model reads like the first
    ceqn_color_table::GetRgb(rgb4, &r, &g, &b);
    EXPECT_EQ(r, 255);
}

TEST(DefaultColor, UserColourOrNormalText) {
    {
        // With the user colour still empty, AddDefaultColor falls back to built-in colour 0.
        ceqn_color_table t;
        t.AddDefaultColor();
        ASSERT_EQ(t.GetCount(), 1u);
        color_unit_t c;
        ASSERT_TRUE(t.GetAt(0, &c));
        EXPECT_STREQ(c.name, "Normal Text");
        EXPECT_EQ(c.model, 3u);
        EXPECT_EQ(c.id, 0u);
    }
    DefaultUserColor() = Rgb(0, "Ink Blue", 0, 0, 40000);
    {
        ceqn_color_table t;
        t.AddDefaultColor();
        ASSERT_EQ(t.GetCount(), 1u);
        color_unit_t c;
        ASSERT_TRUE(t.GetAt(0, &c));
        EXPECT_STREQ(c.name, "Ink Blue");
    }
    {
        // Refused (its id is taken): the built-in colour 0 is tried, and refused as well.
        ceqn_color_table t;
        // The user colour set above also has id 0, so this entry blocks both candidates and the
        // count stays at 1.
        color_unit_t other = Rgb(0, "Taken", 1, 1, 1);
        ASSERT_TRUE(t.Add(&other));
        t.AddDefaultColor();
        EXPECT_EQ(t.GetCount(), 1u);
    }
    // This test doesn't use the fixture, so it has to clear the shared user colour itself.
    DefaultUserColor() = color_unit_t{};
}

}  // namespace
}  // namespace QX_TEST_FILE
