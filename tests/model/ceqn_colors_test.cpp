// Colour ids of a subtree and the colour merge of a paste.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "model/ceqn.h"
#include "model/info.h"
#include "color_support.h"

namespace QX_TEST_FILE {
namespace {

using colortest::Rgb;

// A pasted box holding characters of the given colour ids; deleted with its subtree.
struct Paste {
    ceq* box = ceq::Create(ceq::kBox, 0, 0);
    explicit Paste(std::vector<uint32_t> colors) {
        for (uint32_t id : colors) {
            ceq* c = ceq::Create(ceq::kChar, 0, 'x');
            c->color = id;
            c->flags |= ceq::kFlagOwnColor;
            // The first character has no sibling to be appended to, so it becomes the box's child.
            // The others go to the end of the chain, which keeps the order of the ids given and
            // lets Colors() be compared position by position.
            if (box->firstChild == nullptr) {
                ceq::SetChildren(box, c);
            } else {
                ceq::AppendSiblings(box->firstChild, c);
            }
        }
    }
    ~Paste() { ceq::DeleteTree(box); }
    std::vector<uint32_t> Colors() const {
        std::vector<uint32_t> out;
        for (ceq* c = box->firstChild; c != nullptr; c = c->next) {
            out.push_back(c->color);
        }
        return out;
    }
};

// An id the equation does not know gives a text that none of the expected names equals, so a wrong
// id shows up as a failed comparison.
std::string NameOf(const ceqn& eq, uint32_t id) {
    color_unit_t c;
    return eq.GetColor(id, &c) ? std::string(c.name) : std::string("<none>");
}

class ColorMerge : public ::testing::Test {
protected:
    // AddNew chooses the id itself and hands it back in redId. With the colour a new equation
    // already has, each test starts with two entries.
    void SetUp() override {
        color_unit_t red = Rgb(0, "Red", 65535, 0, 0);
        ASSERT_TRUE(eq.colors.AddNew(&red, &redId));
    }
    ceqn eq;
    uint32_t redId = 0;
};

TEST_F(ColorMerge, SameNameOtherChannelsAddsANumberedColourOnceAndReusesIt) {
    // The first pass adds "red - 2". The next two find that name with equal channels and map to
    // it, so the count stays at 3 after three pastes.
    for (int paste = 0; paste < 3; ++paste) {
        ceqn_color_table clip;
        color_unit_t dark = Rgb(5, "red", 40000, 0, 0);  // the name matches without regard to case
        ASSERT_TRUE(clip.Add(&dark));
        Paste p({5, 5});
        eq.MergeColorTable(&clip, p.box);
        const std::vector<uint32_t> colors = p.Colors();
        ASSERT_EQ(colors.size(), 2u);
        EXPECT_EQ(colors[0], colors[1]);
        EXPECT_EQ(NameOf(eq, colors[0]), "red - 2") << paste;
        EXPECT_NE(colors[0], redId);
        color_unit_t inClip;
        ASSERT_TRUE(clip.GetAt(0, &inClip));
        // The merge also writes the new id into the pasted table, so that table and the pasted
        // characters still agree.
        EXPECT_EQ(inClip.id, colors[0]);
        EXPECT_STREQ(inClip.name, "red");  // the pasted table keeps its name
    }
    EXPECT_EQ(eq.colors.GetCount(), 3u);  // Normal Text, Red, red - 2

    // A third red goes past the numbered one that differs.
    ceqn_color_table clip;
    // "Red" has 65535 and "red - 2" has 40000 in the first channel, and 20000 matches neither, so
    // the search goes on to number 3. The new name keeps the pasted spelling, here with a capital
    // R.
    color_unit_t other = Rgb(9, "Red", 20000, 0, 0);
    ASSERT_TRUE(clip.Add(&other));
    Paste p({9});
    eq.MergeColorTable(&clip, p.box);
    EXPECT_EQ(NameOf(eq, p.Colors()[0]), "Red - 3");
    EXPECT_EQ(eq.colors.GetCount(), 4u);
}

TEST_F(ColorMerge, SameNameAndChannelsMapsToTheExistingColour) {
    ceqn_color_table clip;
    // Covers the outcomes side by side: 42 has the same name and channels as an existing colour
    // and maps to it, 43 is new and is added under an id of 128 or more, and 44 is used by no
    // character.
    color_unit_t red = Rgb(42, "RED", 65535, 0, 0);
    color_unit_t green = Rgb(43, "Leaf", 0, 50000, 0);
    color_unit_t unused = Rgb(44, "Unused", 1, 2, 3);
    ASSERT_TRUE(clip.Add(&red));
    ASSERT_TRUE(clip.Add(&green));
    ASSERT_TRUE(clip.Add(&unused));
    Paste p({42, 43, 77});  // 77 is in neither table and stays as it is
    eq.MergeColorTable(&clip, p.box);
    const std::vector<uint32_t> colors = p.Colors();
    EXPECT_EQ(colors[0], redId);
    EXPECT_EQ(NameOf(eq, colors[1]), "Leaf");
    EXPECT_GE(colors[1], 128u);
    EXPECT_EQ(colors[2], 77u);
    EXPECT_EQ(eq.colors.GetCount(), 3u);  // "Unused" is not taken over
}

TEST_F(ColorMerge, LongNamesStillEndTheSearch) {
    // At 63 characters there is no room for a suffix. The name is cut to 59 so that the four
    // characters of " - 2" bring it back to 63. The second paste must find that cut name again,
    // otherwise the table would grow past 4 entries: the two from the fixture, this one and the
    // numbered one.
    const std::string longName(63, 'N');
    color_unit_t mine = Rgb(0, longName.c_str(), 1, 1, 1);
    uint32_t id = 0;
    ASSERT_TRUE(eq.colors.AddNew(&mine, &id));
    for (int paste = 0; paste < 2; ++paste) {
        ceqn_color_table clip;
        color_unit_t other = Rgb(3, longName.c_str(), 2, 2, 2);
        ASSERT_TRUE(clip.Add(&other));
        Paste p({3});
        eq.MergeColorTable(&clip, p.box);
        const std::string name = NameOf(eq, p.Colors()[0]);
        EXPECT_EQ(name.size(), 63u);
        EXPECT_EQ(name, std::string(59, 'N') + " - 2");
    }
    EXPECT_EQ(eq.colors.GetCount(), 4u);
}

// Id 7 is put on the box, a character, its accent and a matrix line, 8 on the other line, and 9 on
// a box inside a template.
TEST(ColorIds, RemapAndCollectReachEveryColouredPart) {
    ceq* box = ceq::Create(ceq::kBox, 0, 0);
    box->background = 7;
    ceq* c = ceq::Create(ceq::kChar, 0, 'x');
    c->info = new cinfo_char();
    c->color = 7;
    ceq* accent = ceq::Create(ceq::kAccent, 2, 0);
    accent->color = 7;
    ceq::AttachAccentAt2(c, accent);
    ceq* matrix = ceq::Create(ceq::kTemplate, ceq::kMatrixTemplate, 0);
    auto* m = new cinfo_matrix();
    matrix->info = m;
    m->rows = 40;     // counts a file can set beyond the 32 entries
    m->columns = 0xFFFFFFFFu;
    ceq* hline = ceq::Create(ceq::kStretchy, 23, 0);
    hline->color = 7;
    ceq* vline = ceq::Create(ceq::kStretchy, 22, 0);
    vline->color = 8;
    // Entry 31 is the last of the 32. The walk has to reach it and still stop there, although rows
    // says 40 and columns is the largest 32-bit number.
    m->SetHLine(31, 0, 1, hline);
    m->SetVLine(0, 0, 1, vline);
    ceq* frame = ceq::Create(ceq::kTemplate, 57, 0);
    ceq* slot = ceq::Create(ceq::kBox, 0, 0);
    ceq* fill = ceq::Create(ceq::kBox, 0, 0);
    fill->background = 9;
    ceq::SetChildren(frame, slot);
    ceq::AppendSiblings(slot, fill);
    ceq* low = ceq::Create(ceq::kChar, 0, 'y');
    low->background = 7;  // not a box: no background
    ceq::SetChildren(box, c);
    ceq::AppendSiblings(c, matrix);
    ceq::AppendSiblings(c, frame);
    ceq::AppendSiblings(c, low);

    myarray<uint32_t> ids;
    ceqn::CollectColorIds(box, ids);
    // Copied out and sorted, because the order of collecting is not what is tested. Id 7 is set on
    // several parts yet comes once, and 0 comes from parts that were given no colour.
    std::vector<uint32_t> got(ids.GetItems(), ids.GetItems() + ids.GetCount());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<uint32_t>{0, 7, 8, 9}));

    // Replaces one id and leaves the others: the line with 8 stays until its own call. The low
    // character keeps its 7, since its background is not a coloured part.
    ceqn::RemapColorIds(box, 7, 70);
    EXPECT_EQ(box->background, 70u);
    EXPECT_EQ(c->color, 70u);
    EXPECT_EQ(accent->color, 70u);
    EXPECT_EQ(hline->color, 70u);
    EXPECT_EQ(vline->color, 8u);
    EXPECT_EQ(low->background, 7u);
    ceqn::RemapColorIds(box, 8, 80);
    EXPECT_EQ(vline->color, 80u);
    ceq::DeleteTree(box);
}

TEST(ColorIds, EmptyPastedTableChangesNothing) {
    ceqn eq;
    ceqn_color_table clip;
    Paste p({3, 4});
    // An empty table and a null one are both accepted. The pasted characters keep ids that the
    // equation has no colour for, and its table still holds the single colour it began with.
    eq.MergeColorTable(&clip, p.box);
    EXPECT_EQ(p.Colors(), (std::vector<uint32_t>{3, 4}));
    eq.MergeColorTable(nullptr, p.box);
    EXPECT_EQ(eq.colors.GetCount(), 1u);
}

}  // namespace
}  // namespace QX_TEST_FILE
