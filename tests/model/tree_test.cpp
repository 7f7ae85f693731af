/*
 * Exercises the editing operations on a ceq tree: linking and unlinking siblings, searching for
 * boxes and templates, wrapping and merging boxes, attaching and popping accents, and deletion.
 * Small builders make the nodes and join them, the operation under test rearranges them, and
 * ExpectChildren walks the links to compare the result. Nodes are raw pointers, so whatever a test
 * detaches from its tree it must free separately, and a node that an operation has deleted must
 * not be used again. The search tests depend on a profile setting that outlives a single test, so
 * they write it before they search.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "model/ceq.h"
#include "model/info.h"
#include "model/settings.h"
#include "platform/profile.h"

namespace QX_TEST_FILE {
namespace {

// The first child goes in through SetChildren and later ones are inserted after their predecessor,
// which keeps the argument order. Pass parentless single nodes; with no arguments the box is
// empty.
ceq* Box(std::initializer_list<ceq*> children = {}) {
    ceq* box = ceq::Create(ceq::kBox, 0, 0);
    box->info = new cinfo_box;
    ceq* prev = nullptr;
    for (ceq* c : children) {
        if (prev == nullptr) {
            ceq::SetChildren(box, c);
        } else {
            ceq::InsertListAfter(prev, c);
        }
        prev = c;
    }
    return box;
}

// The cinfo_char record is what accents are attached to. A character created without it refuses
// them, as the accent test shows.
ceq* Char(uint32_t code) {
    ceq* c = ceq::Create(ceq::kChar, 0, code);
    c->info = new cinfo_char;
    return c;
}

// The position is stored as the node's subtype only. The slot an accent lands in is decided by the
// AttachAccentAt function that is called, so the two can differ.
ceq* Accent(uint32_t position) {
    ceq* a = ceq::Create(ceq::kAccent, position, 0);
    a->info = new cinfo_accent;
    return a;
}

// Leaves the info record to the caller; the matrix test sets its own after the call.
ceq* Template(uint32_t number, std::initializer_list<ceq*> children) {
    ceq* t = ceq::Create(ceq::kTemplate, number, 0);
    ceq* prev = nullptr;
    for (ceq* c : children) {
        if (prev == nullptr) {
            ceq::SetChildren(t, c);
        } else {
            ceq::InsertListAfter(prev, c);
        }
        prev = c;
    }
    return t;
}

// Checks the links of a parent's children against the expected order.
void ExpectChildren(const ceq* parent, const std::vector<const ceq*>& want) {
    const ceq* prev = nullptr;
    const ceq* n = parent->firstChild;
    for (const ceq* w : want) {
        // Fatal, because the next lines follow n, which may be null here. It only leaves this
        // helper, though: the calling test carries on.
        ASSERT_EQ(n, w);
        EXPECT_EQ(n->previous, prev);
        EXPECT_EQ(n->parent, parent);
        prev = n;
        n = n->next;
    }
    // The list has to end where the expectation ends, which catches surplus children.
    EXPECT_EQ(n, nullptr);
}

// The value is written to the application profile and stays there for later tests, so a test that
// depends on it has to set it first.
void SetWestern(int value) {
    ASSERT_TRUE(AppProfile().WriteInt("QXSetting", "Western", value));
}

TEST(TreeLinks, InsertBeforeFirstChildMovesTheHead) {
    ceq* a = Char('a');
    ceq* b = Char('b');
    ceq* box = Box({a, b});
    ceq* x = Char('x');
    ceq* y = Char('y');
    ceq::InsertListAfter(x, y);  // x y, parentless
    ceq::InsertListBefore(a, y);  // given by its second node: the list is rewound
    ExpectChildren(box, {x, y, a, b});

    ceq* z = Char('z');
    ceq::InsertListBefore(b, z);
    ExpectChildren(box, {x, y, a, z, b});
    // A null on either side changes nothing. In the second call z is already linked in the box and
    // must stay where it is.
    ceq::InsertListBefore(b, nullptr);
    ceq::InsertListBefore(nullptr, z);
    ExpectChildren(box, {x, y, a, z, b});
    ceq::DeleteTree(box);
}

TEST(TreeLinks, AfterAppendUnlinkAndCounts) {
    ceq* a = Char('a');
    ceq* box = Box({a});
    ceq* b = Char('b');
    ceq* c = Char('c');
    ceq::InsertListAfter(b, c);
    // Inserting b brings its follower c along: the whole list goes in after a.
    ceq::InsertListAfter(a, b);
    ExpectChildren(box, {a, b, c});
    ceq* d = Char('d');
    // Appends at the end of the list that b belongs to, so d lands after c and not directly after
    // b.
    ceq::AppendSiblings(b, d);
    ExpectChildren(box, {a, b, c, d});
    ceq::AppendSiblings(c, a);  // the list itself: refused, no loop
    ExpectChildren(box, {a, b, c, d});

    // Counting starts from the head even when a middle node is given, so c yields 4 and not 2.
    EXPECT_EQ(ceq::CountSiblings(c), 4u);
    EXPECT_EQ(ceq::CountSiblings(nullptr), 0u);
    EXPECT_EQ(ceq::FirstSibling(d), a);
    EXPECT_EQ(ceq::LastSibling(a), d);
    EXPECT_EQ(ceq::LastSibling(nullptr), nullptr);

    // The three calls take out the first, a middle and the last child. Removing the first has to
    // move the parent's firstChild to b.
    ceq::Unlink(a);
    ExpectChildren(box, {b, c, d});
    EXPECT_EQ(a->parent, nullptr);
    EXPECT_EQ(a->next, nullptr);
    ceq::Unlink(c);
    ExpectChildren(box, {b, d});
    ceq::Unlink(d);
    ExpectChildren(box, {b});
    // Once unlinked, these nodes are out of reach of the box, so deleting the box would not free
    // them.
    ceq::DeleteTree(a);
    ceq::DeleteTree(c);
    ceq::DeleteTree(d);
    ceq::Delete(b);
    EXPECT_EQ(box->firstChild, nullptr);
    ceq::DeleteTree(box);
}

TEST(TreeSearches, WesternPicksTheOtherSlotOfPairedTemplates) {
    ceq* num = Box();
    ceq* den = Box();
    ceq* frac = Template(6, {num, den});
    ceq* lead = ceq::Create(ceq::kSpace, 0, 0);
    ceq* root = Box({lead, frac});

    // Template 6 is a paired one. With Western at 1 the search from num gives the second slot den
    // as the enclosing box and num as the last; with 0 the two answers swap.
    SetWestern(1);
    EXPECT_EQ(GetWesternSetting(), 1u);
    EXPECT_EQ(ceq::GetEnclosingBox(num), den);
    EXPECT_EQ(ceq::FindLastBox(num), num);
    SetWestern(0);
    EXPECT_EQ(GetWesternSetting(), 0u);
    EXPECT_EQ(ceq::GetEnclosingBox(num), num);
    EXPECT_EQ(ceq::FindLastBox(num), den);

    // Other templates are not paired; a non-box first node is skipped.
    ceq* a = Box();
    ceq* b = Box();
    // Template 15 is not paired, so even with Western at 1 the first box stays a and the last
    // stays b.
    ceq* sub = Template(15, {a, b});
    SetWestern(1);
    EXPECT_EQ(ceq::GetEnclosingBox(a), a);
    EXPECT_EQ(ceq::FindLastBox(a), b);
    EXPECT_EQ(ceq::GetEnclosingBox(lead), nullptr);  // the row holds no box of its own
    ceq::DeleteTree(sub);
    ceq::DeleteTree(root);
}

TEST(TreeSearches, MultiLineBoxesAreEnteredAndSearchesClimb) {
    SetWestern(1);
    ceq* line1 = Box();
    ceq* line2 = Box();
    ceq* multi = ceq::Create(ceq::kMultiBox, 0, 0);
    ceq::SetChildren(multi, line1);
    ceq::InsertListAfter(line1, line2);
    ceq* space = ceq::Create(ceq::kSpace, 0, 0);
    ceq::InsertListBefore(multi, space);  // space, multi as a parentless list
    // The search passes over the space, finds the multi-line box and goes into it: its first line
    // is the enclosing box, its last line the last box.
    EXPECT_EQ(ceq::GetEnclosingBox(space), line1);
    EXPECT_EQ(ceq::FindLastBox(space), line2);
    ceq* none = ceq::Create(ceq::kSpace, 0, 0);
    EXPECT_EQ(ceq::GetEnclosingBox(none), nullptr);
    EXPECT_EQ(ceq::FindLastBox(none), nullptr);
    EXPECT_EQ(ceq::GetEnclosingBox(nullptr), nullptr);

    ceq* x = Char('x');
    ceq* slot = Box({x});
    ceq* inner = Template(17, {slot});
    ceq* outerSlot = Box({inner});
    ceq* outer = Template(11, {outerSlot});
    // Climbs from x through slot to the nearest template. A start node that is a template itself
    // counts, as the next line shows.
    EXPECT_EQ(ceq::FindTemplate(x), inner);
    EXPECT_EQ(ceq::FindTemplate(outer), outer);
    // The nearest template has number 17, so the climb has to go on past it to reach 11.
    EXPECT_EQ(ceq::FindTemplateOfSubtype(x, 11), outer);
    const uint32_t numbers[] = {5, 17};
    EXPECT_EQ(ceq::FindTemplateOfSubtypes(x, numbers, 2), inner);
    // With a count of 1 only the number 5 is looked for, and neither 17 nor 11 on the way up
    // matches.
    EXPECT_EQ(ceq::FindTemplateOfSubtypes(x, numbers, 1), nullptr);
    const uint32_t kinds[] = {ceq::kBox};
    EXPECT_EQ(ceq::FindSiblingOfKinds(x, kinds, 1), slot);
    EXPECT_EQ(ceq::FindTemplate(space), nullptr);

    ceq::DeleteTree(space);  // not linked to multi's children: delete both lists
    ceq::DeleteTree(multi);
    ceq::DeleteTree(none);
    ceq::DeleteTree(outer);
}

TEST(TreeWrapping, CreateMultiBoxTakesTheBoxsPlace) {
    ceq* a = Char('a');
    ceq* line = Box({a});
    line->size = 2;
    ceq* after = Char('b');
    // The second child is there to show that the new multi-line box takes over the sibling link as
    // well as the parent link of the line.
    ceq* t = Template(6, {line, after});
    ceq* multi = ceq::CreateMultiBoxFor(line, 1, 0);
    ASSERT_NE(multi, nullptr);
    ExpectChildren(t, {multi, after});
    ExpectChildren(multi, {line});
    // The new box takes the size of the line it wraps, set to 2 above.
    EXPECT_EQ(multi->size, 2u);
    // Fatal, because the static_cast on the next line does no check of its own.
    ASSERT_TRUE(multi->info->IsKindOf("cinfo_multibox"));
    EXPECT_EQ(static_cast<cinfo_multibox*>(multi->info)->first, 1u);
    EXPECT_EQ(ceq::CreateMultiBox(a), nullptr);  // only boxes
    EXPECT_EQ(ceq::CreateMultiBox(nullptr), nullptr);
    ceq::DeleteTree(t);
}

TEST(TreeWrapping, MergeAndUnwrap) {
    ceq* a = Char('a');
    ceq* b = Char('b');
    ceq* source = Box({a, b});
    ceq* target = Box();
    ceq::MergeBoxInto(target, source);  // source is deleted; its children move
    ExpectChildren(target, {a, b});

    ceq* loose = Char('c');
    ceq* target2 = Box();
    // A source that is not a box has nothing to unpack, so the node itself becomes the child and
    // stays alive.
    ceq::MergeBoxInto(target2, loose);
    ExpectChildren(target2, {loose});
    ceq::MergeBoxInto(a, target2);  // target must be a box: nothing
    ExpectChildren(target2, {loose});

    // Unwrap hands back the children, none of them pointing at the deleted node.
    ceq* x = Char('x');
    ceq* y = Char('y');
    ceq* z = Char('z');
    ceq* wrapper = Box({x, y, z});
    ceq* holder = Box({wrapper});
    // The wrapper is gone after this call and the holder is empty. The caller now has the list and
    // must link it in again or free it.
    ceq* list = ceq::Unwrap(wrapper);
    EXPECT_EQ(list, x);
    EXPECT_EQ(holder->firstChild, nullptr);
    for (ceq* n = list; n != nullptr; n = n->next) {
        EXPECT_EQ(n->parent, nullptr);
    }
    ceq::SetChildren(holder, list);
    ExpectChildren(holder, {x, y, z});
    EXPECT_EQ(ceq::Unwrap(nullptr), nullptr);

    ceq::DeleteTree(target);
    ceq::DeleteTree(target2);
    ceq::DeleteTree(holder);
}

TEST(TreeAccents, AttachAndPopInChainOrder) {
    ceq* c = Char('e');
    ceq* first = Accent(1);
    ceq* second = Accent(1);
    ceq* other = Accent(3);
    ceq::AttachAccentAt1(c, first);
    ceq::AttachAccentAt3(c, other);
    ceq::AttachAccentAt1(c, second);
    ceq::AttachAccentAt1(c, second);  // already attached: no loop
    auto* info = static_cast<cinfo_char*>(c->info);
    EXPECT_EQ(info->accents[1], first);
    EXPECT_EQ(first->next, second);
    EXPECT_EQ(second->previous, first);
    EXPECT_EQ(info->accents[3], other);
    // An accent sits in two structures. accents[n] heads the list of one position, linked by next
    // and previous; accentChain runs through nextAccent in the order of attachment, here first,
    // other, second.
    EXPECT_EQ(info->accentChain, first);
    EXPECT_EQ(first->nextAccent, other);
    EXPECT_EQ(other->nextAccent, second);
    EXPECT_EQ(second->parent, c);

    // Popping follows the chain, not the positions: the accent attached last goes first and must
    // leave both structures. So second comes off position 1 before other comes off position 3.
    EXPECT_EQ(ceq::PopLastAccent(c), second);
    EXPECT_EQ(info->accents[1], first);
    EXPECT_EQ(first->next, nullptr);
    EXPECT_EQ(other->nextAccent, nullptr);
    EXPECT_EQ(ceq::PopLastAccent(c), other);
    EXPECT_EQ(info->accents[3], nullptr);
    EXPECT_EQ(info->accents[1], first);
    EXPECT_EQ(ceq::PopLastAccent(c), first);
    EXPECT_EQ(info->accentChain, nullptr);
    for (ceq* slot : info->accents) {
        EXPECT_EQ(slot, nullptr);
    }
    EXPECT_EQ(ceq::PopLastAccent(c), nullptr);

    ceq* plain = ceq::Create(ceq::kChar, 0, 'p');  // no record
    // Without a record the call is refused and first stays parentless, so it still has to be
    // deleted by hand below.
    ceq::AttachAccentAt0(plain, first);
    EXPECT_EQ(first->parent, nullptr);
    EXPECT_EQ(ceq::PopLastAccent(plain), nullptr);

    delete second;
    delete other;
    delete first;
    delete plain;
    ceq::DeleteTree(c);
}

TEST(TreeAccents, PopWithAPositionOutsideTheSlotsTouchesOnlyTheSlots) {
    ceq* c = Char('e');
    ceq* a0 = Accent(0);
    ceq* odd = Accent(7);  // a subtype a file may carry
    ceq* huge = Accent(0xFFFFFFFF);
    ceq::AttachAccentAt0(c, a0);
    // The accent goes into slot 2 although its subtype says 7. Popping must therefore find the
    // slot by looking for the node; using the subtype as an index would reach far outside the
    // slots.
    ceq::AttachAccentAt2(c, odd);
    ceq::AttachAccentAt4(c, huge);
    auto* info = static_cast<cinfo_char*>(c->info);
    // The head of the chain is a0, the accent attached first, and the two pops must leave it in
    // place.
    ceq* sentinel = info->accentChain;
    EXPECT_EQ(ceq::PopLastAccent(c), huge);
    EXPECT_EQ(info->accents[4], nullptr);
    EXPECT_EQ(ceq::PopLastAccent(c), odd);
    EXPECT_EQ(info->accents[2], nullptr);
    EXPECT_EQ(info->accents[0], a0);
    EXPECT_EQ(info->accentChain, sentinel);
    // Another field of the same record, read to notice a write that missed the slots.
    EXPECT_EQ(info->function, 0);
    delete odd;
    delete huge;
    ceq::DeleteTree(c);  // deletes a0 with the chain
}

TEST(TreeDeletion, MatrixLinesAccentsAndPhantomsGoWithTheTree) {
    // A matrix whose counts from a file say 0 rows and 40 columns, with lines in entries that the counts do not
    // cover, one at the last entry and one node held by two entries.
    auto* m = new cinfo_matrix;
    m->rows = 0;
    m->columns = 40;
    // Two entries will hold this one node, so deletion has to recognise it the second time or it
    // would be freed twice.
    ceq* shared = ceq::Create(ceq::kStretchy, 22, 0);
    m->SetHLine(0, 0, 1, ceq::Create(ceq::kStretchy, 23, 0));
    m->SetHLine(31, 0, 1, ceq::Create(ceq::kStretchy, 25, 0));
    m->SetVLine(5, 0, 1, shared);
    m->SetVLine(6, 0, 1, shared);
    m->SetVLine(31, 0, 1, ceq::Create(ceq::kStretchy, 24, 0));
    ceq* cell = Box({Char('1')});
    ceq* column = ceq::Create(ceq::kRowBox, 0, 0);
    ceq::SetChildren(column, cell);
    ceq* matrix = Template(ceq::kMatrixTemplate, {column});
    matrix->info = m;

    // A matrix with ordinary counts: the lines at rows - 1 and columns - 1 go too.
    auto* m2 = new cinfo_matrix;
    m2->rows = 2;
    m2->columns = 1;
    m2->SetHLine(1, 0, 0, ceq::Create(ceq::kStretchy, 23, 0));
    m2->SetVLine(0, 0, 1, ceq::Create(ceq::kStretchy, 22, 0));
    ceq* matrix2 = Template(ceq::kMatrixTemplate, {});
    matrix2->info = m2;

    ceq* accented = Char('a');
    ceq::AttachAccentAt0(accented, Accent(0));
    ceq::AttachAccentAt0(accented, Accent(0));
    ceq::AttachAccentAt2(accented, Accent(2));

    ceq* phantom = ceq::Create(ceq::kVPhantom, 0, 0);
    auto* p = new cinfo_phantom;
    // The content hangs on the info record and not on firstChild, so a walk over child links alone
    // would miss it.
    p->content = Box({Char('h')});
    phantom->info = p;

    ceq* root = Box({matrix, matrix2, accented, phantom});
    ceq::DeleteTree(root);  // LeakSanitizer and AddressSanitizer check the rest
    SUCCEED();
}

TEST(TreeDeletion, DeleteUnlinksFirst) {
    ceq* a = Char('a');
    ceq* b = Char('b');
    ceq* box = Box({a, b});
    // Deletes the first child, so the box must point to b afterwards and not to freed memory. The
    // null calls below must do nothing.
    ceq::Delete(a);
    ExpectChildren(box, {b});
    ceq::Delete(nullptr);
    ceq::DeleteTree(nullptr);
    ceq::DeleteTree(box);
}

}  // namespace
}  // namespace QX_TEST_FILE
