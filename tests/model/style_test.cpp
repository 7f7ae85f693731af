/*
 * Checks the nudge list, which keeps nodes in the order in which they were first set, and the
 * constructors of the style and script weight records. The list test sets, removes and sets nodes
 * again, and compares a walk over the list with the expected order after the changes. The list
 * refers to the nodes without owning them, so the test deletes them itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/ceq.h"
#include "model/style.h"

namespace QX_TEST_FILE {
namespace {

std::vector<ceq*> Order(const ceqn_nudge_list& list) {
    std::vector<ceq*> out;
    for (ceq_nudge* e = list.First(); e != nullptr; e = list.Next(e)) {
        out.push_back(e->node);
    }
    return out;
}

TEST(NudgeList, KeepsFirstNudgedOrder) {
    ceq* a = ceq::Create(ceq::kChar, 0, 'a');
    ceq* b = ceq::Create(ceq::kChar, 0, 'b');
    ceq* c = ceq::Create(ceq::kChar, 0, 'c');
    {
        ceqn_nudge_list list;
        EXPECT_TRUE(Order(list).empty());
        list.Set(a);
        list.Set(b);
        list.Set(a);  // already there: keeps its first place
        list.Set(nullptr);
        EXPECT_EQ(Order(list), (std::vector<ceq*>{a, b}));
        EXPECT_TRUE(list.Contains(a));

        list.Remove(a);
        EXPECT_FALSE(list.Contains(a));
        EXPECT_EQ(Order(list), (std::vector<ceq*>{b}));
        list.Set(c);
        list.Set(a);  // set again after removal: at the end
        EXPECT_EQ(Order(list), (std::vector<ceq*>{b, c, a}));
        list.Remove(c);
        // Removing a node that is no longer in the list, or null, changes nothing.
        list.Remove(c);
        list.Remove(nullptr);
        EXPECT_EQ(Order(list), (std::vector<ceq*>{b, a}));

        // Many nodes, so the table grows past its first buckets.
        std::vector<ceq*> many;
        for (int i = 0; i < 40; ++i) {
            many.push_back(ceq::Create(ceq::kChar, 0, 'x'));
            list.Set(many.back());
        }
        std::vector<ceq*> want{b, a};
        want.insert(want.end(), many.begin(), many.end());
        EXPECT_EQ(Order(list), want);
        for (ceq* n : many) {
            // Each node leaves the list before it is deleted, so no entry is left pointing at
            // freed memory for the walk below.
            list.Remove(n);
            delete n;
        }
        EXPECT_EQ(Order(list), (std::vector<ceq*>{b, a}));
    }  // destroying the list deletes its entries, not the nodes
    EXPECT_EQ(a->param, static_cast<uint32_t>('a'));
    EXPECT_EQ(b->param, static_cast<uint32_t>('b'));
    delete a;
    delete b;
    delete c;
}

TEST(Styles, DefaultsAndValues) {
    ceqn_style plain;
    EXPECT_STREQ(plain.face.c_str(), "");
    EXPECT_EQ(plain.bits, 0u);
    ceqn_style bold("QXTimes", 1);
    EXPECT_STREQ(bold.face.c_str(), "QXTimes");
    EXPECT_EQ(bold.bits, 1u);
    ceqn_script_weight w(0, 0, 0.5f, 0.5f, 1.5f, 1.25f, 1.0f, 0.75f);
    EXPECT_EQ(w.weights[2], 0.5f);
    EXPECT_EQ(w.weights[7], 0.75f);
    // Without arguments the weights start at zero.
    EXPECT_EQ(ceqn_script_weight().weights[4], 0.0f);
}

}  // namespace
}  // namespace QX_TEST_FILE
