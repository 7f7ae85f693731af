/*
 * Checks the five-point outlines that ceqn_glyph builds for left and right arrowheads, and how
 * glyphs are replaced and copied. Points are read back through GetPoint and compared in order, so
 * a change in the drawing order fails as well. A last small test covers the name and value held by
 * ceqn_function.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "model/glyph.h"

namespace QX_TEST_FILE {
namespace {

using Points = std::vector<std::pair<int, int>>;

// GetPoint returns false past the last point, which ends the loop without relying on count.
Points PointsOf(const ceqn_glyph& g) {
    Points out;
    mypoint p;
    for (uint32_t i = 0; g.GetPoint(i, &p); ++i) {
        out.emplace_back(p.x, p.y);
    }
    return out;
}

TEST(Arrowheads, Outlines) {
    const struct {
        bool left;
        uint32_t h, w, notch, gap, value;
        // For height 10, width 8, notch 3 and gap 4, the right arrow has its tip at (8, 5), its
        // inner points at x = 8 - 3 = 5, and y = 5 - 2 and 5 + 2. With notch 9, wider than the
        // head, the outline shifts right by 1 so that the inner x stays at 0 and not -1.
        Points want;
    } cases[] = {
        {true, 10, 8, 3, 4, 0, {{3, 7}, {8, 10}, {0, 5}, {8, 0}, {3, 3}}},
        {false, 10, 8, 3, 4, 0, {{5, 3}, {0, 0}, {8, 5}, {0, 10}, {5, 7}}},
        {false, 10, 8, 9, 4, 0, {{0, 3}, {1, 0}, {9, 5}, {1, 10}, {0, 7}}},
        {true, 80, 120, 80, 14, 33, {{80, 47}, {120, 80}, {0, 40}, {120, 0}, {80, 33}}},
        {false, 80, 120, 80, 14, 33, {{40, 33}, {0, 0}, {120, 40}, {0, 80}, {40, 47}}},
        // A gap above the height halves toward zero on the negative side.
        {true, 3, 4, 1, 6, 0, {{1, 4}, {4, 3}, {0, 1}, {4, 0}, {1, -1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.left ? "left " : "right ") << c.h << "," << c.w << "," << c.notch);
        ceqn_glyph g;
        if (c.left) {
            g.SetLeftArrow(c.h, c.w, c.notch, c.gap, c.value);
        } else {
            g.SetRightArrow(c.h, c.w, c.notch, c.gap, c.value);
        }
        EXPECT_EQ(PointsOf(g), c.want);
        EXPECT_EQ(g.count, 5u);
        EXPECT_EQ(g.value, c.value);
        EXPECT_EQ(g.width, c.w);
        EXPECT_EQ(g.height, c.h);
    }
}

TEST(Arrowheads, ReplacingAndCopyingAreDeep) {
    ceqn_glyph g;
    EXPECT_EQ(g.count, 0u);
    EXPECT_TRUE(PointsOf(g).empty());
    g.SetLeftArrow(10, 8, 3, 4, 1);
    g.SetLeftArrow(80, 120, 80, 14, 33);  // replaces, does not append
    EXPECT_EQ(PointsOf(g).size(), 5u);

    ceqn_glyph copy;
    copy.SetRightArrow(10, 8, 3, 4, 0);
    copy = g;
    EXPECT_EQ(PointsOf(copy), PointsOf(g));
    EXPECT_EQ(copy.value, 33u);
    EXPECT_EQ(copy.count, 5u);
    g.SetRightArrow(10, 8, 3, 4, 0);  // the copy keeps its own points
    // Had the copy shared its points with g, the right arrow just set would show up here.
    EXPECT_EQ(PointsOf(copy), (Points{{80, 47}, {120, 80}, {0, 40}, {120, 0}, {80, 33}}));
    const ceqn_glyph& same = copy;  // self-assignment through a second name
    copy = same;
    EXPECT_EQ(PointsOf(copy).size(), 5u);
    ceqn_glyph constructed(copy);
    EXPECT_EQ(PointsOf(constructed), PointsOf(copy));
}

TEST(FunctionNames, HoldNameAndValue) {
    ceqn_function f("arcsin", 1);
    EXPECT_STREQ(f.name.c_str(), "arcsin");
    EXPECT_EQ(f.value, 1u);
}

}  // namespace
}  // namespace QX_TEST_FILE
