/*
 * Checks the records that nodes carry in their info field and the ones named for editing
 * operations: the kind test by class name, copying, the line tables of a matrix, and ownership. A
 * node deletes its own info record, while a record leaves the nodes it points to alone. The tests
 * therefore delete by hand the nodes that they create.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/ceq.h"
#include "model/info.h"

namespace QX_TEST_FILE {
namespace {

struct Named {
    std::string name;
    // Returns a new record that the caller must delete.
    std::function<ceq_info*()> make;
};

std::vector<Named> AllRecords() {
    return {
        {"cinfo_accent", [] { return new cinfo_accent; }},
        {"cinfo_align", [] { return new cinfo_align; }},
        {"cinfo_box", [] { return new cinfo_box; }},
        {"cinfo_boxstyle", [] { return new cinfo_boxstyle; }},
        {"cinfo_char", [] { return new cinfo_char; }},
        {"cinfo_largeop", [] { return new cinfo_largeop; }},
        {"cinfo_matrix", [] { return new cinfo_matrix; }},
        {"cinfo_multibox", [] { return new cinfo_multibox; }},
        {"cinfo_phantom", [] { return new cinfo_phantom; }},
        {"cinfo_stretch", [] { return new cinfo_stretch; }},
        {"cinfo_do_append_accent", [] { return new cinfo_do_append_accent; }},
        {"cinfo_do_delete_accent", [] { return new cinfo_do_delete_accent; }},
        {"cinfo_do_insert_char", [] { return new cinfo_do_insert_char; }},
        {"cinfo_do_insert_phantom", [] { return new cinfo_do_insert_phantom; }},
        {"cinfo_do_insert_symbol", [] { return new cinfo_do_insert_symbol; }},
        {"cinfo_do_insert_template", [] { return new cinfo_do_insert_template; }},
    };
}

TEST(InfoRecords, KindTestByClassName) {
    const auto records = AllRecords();
    ASSERT_EQ(records.size(), 16u);
    for (const Named& r : records) {
        SCOPED_TRACE(r.name);
        std::unique_ptr<ceq_info> rec(r.make());
        EXPECT_TRUE(rec->IsKindOf("ceq_info"));
        EXPECT_TRUE(rec->IsKindOf("myobj"));
        EXPECT_FALSE(rec->IsKindOf("ceq"));
        EXPECT_FALSE(rec->IsKindOf(nullptr));
        for (const Named& other : records) {
            // A record answers to its own name and to none of the other fifteen, so no class in
            // this list may derive from another one in it.
            EXPECT_EQ(rec->IsKindOf(other.name.c_str()), other.name == r.name) << other.name;
        }
    }
}

TEST(InfoRecords, RecordsNeverCompareEqual) {
    cinfo_align a;
    cinfo_align b;
    EXPECT_FALSE(a.IsEqual(&b));
    // Even a record compared with itself is unequal, so IsEqual can't be used to find out whether
    // two pointers mean the same record.
    EXPECT_FALSE(a.IsEqual(&a));
    EXPECT_FALSE(a.IsEqual(nullptr));
}

TEST(InfoRecords, MatrixLineTablesHaveThirtyTwoEntries) {
    cinfo_matrix m;
    ceq* line = ceq::Create(ceq::kStretchy, 23, 0);
    EXPECT_EQ(m.rows, 0u);
    EXPECT_EQ(m.columns, 0u);
    EXPECT_EQ(m.sameWidth, 0);
    m.SetHLine(31, 1, 2, line);
    m.SetVLine(0, 3, 4, line);
    // Valid indexes are 0 to 31. Writes at 32 and at the largest 32-bit value must be dropped and
    // not land in other memory or in another entry.
    m.SetHLine(32, 5, 6, line);  // no such entry
    m.SetVLine(0xFFFFFFFF, 5, 6, line);

    // The outputs start with values that are not zero or null, to show that a read past the table
    // clears them and doesn't just leave them untouched.
    uint32_t first = 99, last = 99;
    ceq* node = line;
    m.GetVLine(32, &first, &last, &node);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(last, 0u);
    EXPECT_EQ(node, nullptr);

    m.GetHLine(31, &first, &last, &node);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(last, 2u);
    EXPECT_EQ(node, line);
    m.GetVLine(0, &first, &last, &node);
    EXPECT_EQ(first, 3u);
    EXPECT_EQ(last, 4u);
    EXPECT_EQ(m.GetHLineNode(31), line);
    EXPECT_EQ(m.GetVLineNode(0), line);
    EXPECT_EQ(m.GetHLineNode(32), nullptr);
    EXPECT_EQ(m.GetVLineNode(1), nullptr);
    for (uint32_t i = 0; i < 32; ++i) {
        if (i != 31) {
            EXPECT_EQ(m.hlines[i].node, nullptr) << i;
        }
    }
    // Both tables point to this node but neither owns it, so it is deleted once here, before the
    // matrix record goes out of scope.
    delete line;
}

TEST(InfoRecords, Copies) {
    ceq* child = ceq::Create(ceq::kChar, 0, 'a');
    cinfo_box source;
    source.restart = child;
    source.spaceBefore = cunit(cunit::kMillimetre, 1.5f);
    source.spaceAfter = cunit(cunit::kPercent, 80.0f);
    cinfo_box copy;
    // Set beforehand so that the null check below proves CopyFrom clears the pointer. The copy
    // takes the two spacings but neither the source's node nor the one it held itself.
    copy.restart = child;
    copy.CopyFrom(&source);
    EXPECT_EQ(copy.restart, nullptr);
    EXPECT_EQ(copy.spaceBefore.unit, cunit::kMillimetre);
    EXPECT_EQ(copy.spaceBefore.value, 1.5f);
    EXPECT_EQ(copy.spaceAfter.unit, cunit::kPercent);
    EXPECT_EQ(copy.spaceAfter.value, 80.0f);
    // A null source is ignored, and the values copied earlier stay in place.
    copy.CopyFrom(nullptr);
    EXPECT_EQ(copy.spaceAfter.value, 80.0f);

    cinfo_box fresh;
    EXPECT_EQ(fresh.spaceBefore.unit, cunit::kPoint);
    EXPECT_EQ(fresh.spaceBefore.value, 0.0f);

    cinfo_multibox m1(3, 7);
    // Entry 31 is the highest one used here, so a copy that stopped short of it would be noticed.
    m1.words[31] = 9;
    cinfo_multibox m2;
    m2.CopyFrom(&m1);
    EXPECT_EQ(m2.first, 3u);
    EXPECT_EQ(m2.second, 7u);
    EXPECT_EQ(m2.words[31], 9u);

    cinfo_align a1;
    a1.mode = 2;
    a1.align = 1;
    a1.value = -3;
    cinfo_align a2;
    a2.CopyFrom(&a1);
    EXPECT_EQ(a2.mode, 2u);
    EXPECT_EQ(a2.align, 1u);
    EXPECT_EQ(a2.value, -3);

    cinfo_stretch s1;
    // 0x100 has a low byte of 0 and reads as false although the whole value is nonzero, while
    // 0x101 has a low byte of 1 and reads as true.
    s1.oneGlyph = 0x100;  // only the low byte counts
    s1.variant = 4;
    cinfo_stretch s2;
    s2.CopyFrom(&s1);
    EXPECT_EQ(s2.variant, 4u);
    EXPECT_FALSE(s2.IsOneGlyph());
    s2.oneGlyph = 0x101;
    EXPECT_TRUE(s2.IsOneGlyph());

    cinfo_largeop l1;
    l1.symbol = 450;
    l1.count = 2;
    cinfo_largeop l2;
    l2.CopyFrom(&l1);
    EXPECT_EQ(l2.symbol, 450u);
    EXPECT_EQ(l2.count, 2u);

    cinfo_boxstyle b1(5);
    cinfo_boxstyle b2;
    b2.CopyFrom(&b1);
    EXPECT_EQ(b2.style, 5u);
    delete child;
}

TEST(InfoRecords, DestroyingRecordsLeavesTheirNodes) {
    ceq* n = ceq::Create(ceq::kChar, 0, 'a');
    {
        // The inner scope destroys all three records before the node is read again. One node is
        // entered in several fields, so a record that deleted its nodes would free it more than
        // once.
        cinfo_do_insert_template undo;
        undo.node = n;
        cinfo_do_delete_accent accents;
        accents.character = n;
        accents.accents[2] = n;
        accents.accentChain = n;
        cinfo_phantom phantom;
        phantom.content = n;
    }
    EXPECT_EQ(n->param, static_cast<uint32_t>('a'));
    delete n;
}

TEST(InfoRecords, NodeDeletesItsRecord) {
    ceq* n = ceq::Create(ceq::kChar, 0, 'a');
    // From here on the node owns the record, and deleting the record separately would free it
    // twice.
    n->info = new cinfo_char;
    EXPECT_EQ(ceq::GetInfo(n), n->info);
    EXPECT_EQ(ceq::GetInfo(nullptr), nullptr);
    delete n;  // LeakSanitizer checks that the record went with it
}

}  // namespace
}  // namespace QX_TEST_FILE
