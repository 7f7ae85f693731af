/*
 * Exercises the basic contract of ceq nodes and the small value types that go with them. The tests
 * share no fixture: each one builds its own objects, writes public fields directly, calls one
 * operation and reads the fields back. Nodes come from ceq::Create, which also hands out the
 * serial that Hash returns, and the test that made a node deletes it. Children and attached
 * records are separate allocations, so they are released on their own.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "model/ceq.h"
#include "model/info.h"

namespace QX_TEST_FILE {
namespace {

TEST(Node, SerialsAreConsecutiveAndResetTakesANewOne) {
    ceq* a = ceq::Create(ceq::kChar, 0, 'x');
    ceq* b = ceq::Create(ceq::kChar, 0, 'y');
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Holds only while no other node is created between the two calls above, because the serials
    // come from one shared counter.
    EXPECT_EQ(b->serial, a->serial + 1);
    EXPECT_EQ(a->Hash(), a->serial);

    // Copied out first, because Reset overwrites the serial in place.
    const uint32_t before = b->serial;
    b->Reset();
    EXPECT_GT(b->serial, before);
    // The peek names the serial that comes next. If b holds 7 after the reset, the peek gives 8.
    EXPECT_EQ(ceq::PeekNextSerial(), b->serial + 1);
    delete a;
    delete b;
}

TEST(Node, CreateGivesAFreshUnlinkedNode) {
    ceq* n = ceq::Create(ceq::kSpace, 7, 42);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->kind, ceq::kSpace);
    EXPECT_EQ(n->subtype, 7u);
    EXPECT_EQ(n->param, 42u);
    // A fresh node is not all zero: these two bits, 0x4000 and 0x1000, are set from the start, and
    // Reset restores the same value.
    EXPECT_EQ(n->flags, 0x5000u);
    EXPECT_EQ(n->info, nullptr);
    EXPECT_EQ(n->style, 0u);
    EXPECT_EQ(n->size, 0u);
    EXPECT_EQ(n->color, 0u);
    EXPECT_EQ(n->background, 0u);
    EXPECT_EQ(n->baseline, 0);
    EXPECT_EQ(n->value, 0.0f);
    EXPECT_EQ(n->visited, 0);
    EXPECT_EQ(n->next, nullptr);
    EXPECT_EQ(n->previous, nullptr);
    EXPECT_EQ(n->parent, nullptr);
    EXPECT_EQ(n->firstChild, nullptr);
    EXPECT_EQ(n->nextAccent, nullptr);
    EXPECT_EQ(n->box.left, 0);
    EXPECT_EQ(n->box.bottom, 0);
    delete n;
}

TEST(Node, ResetKeepsGeometryAndForgetsTheRecordWithoutDeletingIt) {
    ceq* n = ceq::Create(ceq::kBox, 0, 0);
    auto* record = new cinfo_box;
    // The node holds a plain pointer. The test keeps its own copy because Reset sets n->info to
    // null, after which the node no longer leads to the record.
    n->info = record;
    n->box.right = 30;
    // With every bit set beforehand, the check for exactly 0x5000 shows that Reset replaces the
    // flags and does not merge into them.
    n->flags = 0xFFFFFFFF;
    n->Reset();
    EXPECT_EQ(n->info, nullptr);
    EXPECT_EQ(n->box.right, 30);
    EXPECT_EQ(n->flags, 0x5000u);
    EXPECT_EQ(n->kind, 0u);
    delete record;  // still alive: Reset did not delete it
    delete n;
}

TEST(Node, ResetForSizeKeepsOnlyStylesThatSurviveASizeChange) {
    struct Case {
        uint32_t style;
        uint32_t wantStyle;
        bool keepsFace;
    };
    // Styles 32 and 33 stay and keep the face and its style bits with them. Styles 2 and 10 fall
    // back to 0 and lose both.
    const Case cases[] = {{33, 33, true}, {2, 0, false}, {32, 32, true}, {10, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        ceq* n = ceq::Create(ceq::kChar, 0, 'a');
        n->style = c.style;
        n->spacingClass = 4;
        n->value = 2.5f;
        n->own.face = "QXa Fermat";
        n->own.styleBits = 3;
        n->own.pointSize = 9.0f;
        // The 0x5000 bits start out clear, so finding them set afterwards proves that ResetForSize
        // turns them on itself.
        n->flags = 0xFFFFFFFF & ~0x5000u;
        n->ResetForSize(3);
        EXPECT_EQ(n->size, 3u);
        // The own spacing class is what the sign is, not a format: it stays.
        EXPECT_EQ(n->spacingClass, 4u);
        EXPECT_EQ(n->flags & ceq::kFlagOwnSpacingClass, ceq::kFlagOwnSpacingClass);
        EXPECT_EQ(n->value, 0.0f);
        EXPECT_EQ(n->style, c.wantStyle);
        // The own point size stays in every case, even where the face and style bits are dropped.
        EXPECT_EQ(n->own.pointSize, 9.0f);
        if (c.keepsFace) {
            EXPECT_STREQ(n->own.face.c_str(), "QXa Fermat");
            EXPECT_EQ(n->own.styleBits, 3u);
            EXPECT_EQ(n->flags & 0x4u, 0x4u);
        } else {
            EXPECT_STREQ(n->own.face.c_str(), "");
            EXPECT_EQ(n->own.styleBits, 0u);
            EXPECT_EQ(n->flags & 0x4u, 0u);
        }
        // Bit 0x4 depends on the case and was checked above, and 0x8 is left out as well, so the
        // bits that must be clear here are 0x1A072.
        EXPECT_EQ(n->flags & (0x1A07Eu & ~0xCu), 0u);
        EXPECT_EQ(n->flags & 0x5000u, 0x5000u);
        // Bits outside the mask survive.
        EXPECT_EQ(n->flags & 0x400000u, 0x400000u);
        EXPECT_EQ(n->flags & 0x1u, 0x1u);
        // A class field without the own-class flag counts for nothing and is cleared.
        n->flags &= ~ceq::kFlagOwnSpacingClass;
        // The first call left the class at 4, so this second call on the same node shows that the
        // flag alone decides whether it is kept.
        n->ResetForSize(3);
        EXPECT_EQ(n->spacingClass, 0u);
        delete n;
    }
}

// A node's own face is held apart from the node: copies own their names, an empty name is no name, and names
// compare by their bytes.
TEST(Node, OwnFaceCopiesMovesAndComparesAsItsName) {
    ceq_face a;
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_STREQ(a.c_str(), "");
    a = "Times New Roman";
    ceq_face b = a;
    a = "Arial";
    EXPECT_STREQ(b.c_str(), "Times New Roman");
    EXPECT_STREQ(a.c_str(), "Arial");
    EXPECT_NE(a, b);
    // Assigned from a separate string, so the equality below cannot come from two faces sharing
    // one buffer.
    b = mystring("Arial");
    EXPECT_EQ(a, b);
    EXPECT_EQ(b.GetLength(), 5u);
    ceq_face moved = std::move(a);
    EXPECT_STREQ(moved.c_str(), "Arial");
    EXPECT_TRUE(a.IsEmpty());  // NOLINT(bugprone-use-after-move): a moved-from face is empty
    EXPECT_NE(a, moved);
    b = mystring();
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(a, b);
    b = moved;
    // The reference makes source and target the same object. An assignment that released the old
    // text before copying would lose the name here.
    const ceq_face& same = b;
    b = same;  // assigning a face to itself keeps it
    EXPECT_STREQ(b.c_str(), "Arial");
    // b was assigned from moved, so emptying moved must not reach the text in b.
    moved.Empty();
    EXPECT_STREQ(b.c_str(), "Arial");
    const mystring& text = b;
    EXPECT_STREQ(text.c_str(), "Arial");
}

TEST(Node, KindTestAndEquality) {
    ceq* a = ceq::Create(ceq::kChar, 0, 'a');
    ceq* b = ceq::Create(ceq::kBox, 0, 0);
    cinfo_box record;
    // Kinds are asked for by class name, and the name of a base class matches too. A null name
    // matches nothing.
    EXPECT_TRUE(a->IsKindOf("ceq"));
    EXPECT_TRUE(a->IsKindOf("myhash"));
    EXPECT_FALSE(a->IsKindOf("cinfo_box"));
    EXPECT_FALSE(a->IsKindOf(nullptr));
    EXPECT_TRUE(a->IsEqual(b));  // nodes are told apart by their hash, not by IsEqual
    EXPECT_FALSE(a->IsEqual(nullptr));
    EXPECT_FALSE(a->IsEqual(&record));
    delete a;
    delete b;
}

// If the destructor freed the children, the read of child->param would touch freed memory and the
// last line would delete the child twice.
TEST(Node, DestroyingANodeLeavesItsChildren) {
    ceq* parent = ceq::Create(ceq::kBox, 0, 0);
    ceq* child = ceq::Create(ceq::kChar, 0, 'q');
    ceq::SetChildren(parent, child);
    delete parent;
    // Still allocated (ASan would report a use after free otherwise).
    EXPECT_EQ(child->param, static_cast<uint32_t>('q'));
    delete child;
}

TEST(Node, NewAttributeRecordIsAllZero) {
    // Default-initialised on the stack, so a field that the type left without an initial value
    // would hold an indeterminate value here.
    ceq_attrib a;
    EXPECT_EQ(a.nudgeX, 0);
    EXPECT_EQ(a.nudgeY, 0);
    EXPECT_EQ(a.sizeIndex, 0u);
    EXPECT_EQ(a.styleIndex, 0u);
    EXPECT_EQ(a.spacingClass, 0u);
    EXPECT_EQ(a.fontIndex, 0u);
    EXPECT_EQ(a.styleBits, 0u);
    EXPECT_EQ(a.pointSize, 0.0f);
    EXPECT_EQ(a.color, 0u);
    EXPECT_EQ(a.background, 0u);
    EXPECT_EQ(a.mask, 0u);
}

TEST(Node, NudgeEntryHashesAndComparesByItsNode) {
    ceq* n = ceq::Create(ceq::kChar, 0, 'a');
    ceq_nudge empty;
    ceq_nudge entry(n);
    EXPECT_EQ(empty.node, nullptr);
    // An entry without a node hashes to 0, so Hash has to check for null before it reads a serial.
    EXPECT_EQ(empty.Hash(), 0u);
    EXPECT_EQ(entry.Hash(), n->serial);
    // The comparison takes the node itself, not another entry. Together with the equal hash, this
    // lets a bare node serve as the key for its entry.
    EXPECT_TRUE(entry.IsEqual(n));
    EXPECT_FALSE(entry.IsEqual(nullptr));
    delete n;
}

TEST(Node, SizeAndStyleNames) {
    EXPECT_STREQ(ceq::SizeName(0), "Full size");
    EXPECT_STREQ(ceq::SizeName(9), "Integral Sub-Symbol");
    EXPECT_STREQ(ceq::SizeName(10), "Subsub-Subscript");
    // The first index past the table gives null, not an empty string, so a caller must check
    // before using the name. Styles end the same way at 38.
    EXPECT_EQ(ceq::SizeName(11), nullptr);
    EXPECT_STREQ(ceq::StyleName(3), "L.C. Greek");
    // Styles 3 and 14 share one name, so a name cannot be turned back into a single style number.
    EXPECT_STREQ(ceq::StyleName(14), "L.C. Greek");
    EXPECT_STREQ(ceq::StyleName(32), "Operator");
    EXPECT_STREQ(ceq::StyleName(33), "Blackboard Bold");
    EXPECT_STREQ(ceq::StyleName(37), "Monospace");
    EXPECT_EQ(ceq::StyleName(38), nullptr);
}

}  // namespace
}  // namespace QX_TEST_FILE
