/*
 * Checks the rectangle and point types: containment, size, moving, copying and comparison,
 * including rectangles whose corners are swapped.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/myrect.h"

namespace QX_TEST_FILE {
namespace {

TEST(Geometry, ContainmentIncludesEveryEdge) {
    myrect r(10, 10, 20, 20);
    struct Case {
        int32_t x, y;
        bool inside;
    };
    const Case cases[] = {{10, 10, true}, {20, 20, true}, {20, 10, true}, {15, 15, true},
                          {21, 15, false}, {9, 15, false}, {15, 21, false}, {15, 9, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(r.Contains(c.x, c.y), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(r.Contains(mypoint(c.x, c.y)), c.inside) << c.x << "," << c.y;
    }
    // Because edges count as inside, a default rectangle still holds the origin.
    EXPECT_TRUE(myrect().Contains(0, 0));
}

TEST(Geometry, InvertedRectangleHasSizeButNoPoints) {
    myrect r(20, 30, 10, 5);
    // Sizes are absolute differences, |10 - 20| and |5 - 30|, while Contains needs left <= x <=
    // right, which no x meets here.
    EXPECT_EQ(r.Width(), 10);
    EXPECT_EQ(r.Height(), 25);
    EXPECT_FALSE(r.Contains(15, 10));
    EXPECT_FALSE(r.Contains(20, 30));
    myrect huge(INT32_MIN, 0, INT32_MAX, 0);
    // The true difference is 2^32 - 1, so the width is capped at the largest int32_t.
    EXPECT_EQ(huge.Width(), INT32_MAX);
}

TEST(Geometry, OffsetSetCopyAndEquality) {
    myrect r(0, 0, 10, 10);
    r.Offset(-5, 3);
    // An offset moves both corners: x by -5, y by 3.
    EXPECT_EQ(r, myrect(-5, 3, 5, 13));
    myrect c;
    c.Copy(r);
    EXPECT_TRUE(c == r);
    c.Set(1, 2, 3, 4);
    EXPECT_EQ(c.left, 1);
    EXPECT_EQ(c.bottom, 4);
    EXPECT_FALSE(c == r);

    mypoint p;
    EXPECT_TRUE(p.IsZero());
    p.Set(0, 1);
    EXPECT_FALSE(p.IsZero());
    mypoint q;
    q.Copy(p);
    EXPECT_TRUE(q == p);
    EXPECT_FALSE(q == mypoint(1, 0));
}

}  // namespace
}  // namespace QX_TEST_FILE
