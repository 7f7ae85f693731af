/*
 * Checks the three handler tables and how a node finds its handler: templates and stretchy nodes
 * by subtype, other nodes by kind. The tests compare table entries by address, since handlers are
 * shared instances. They also call the handlers directly, to see that passive kinds leave a node
 * alone and that Write leads from each sibling to the next. The last test covers the record that a
 * multibox is created with.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "elements/celem_box.h"
#include "elements/celem_linespace.h"
#include "elements/celem_multibox.h"
#include "model/ceq.h"
#include "model/element.h"
#include "model/info.h"
#include "stretchy/corner.h"
#include "stretchy/fence.h"
#include "stretchy/horizontal.h"
#include "templates/matrix.h"

namespace QX_TEST_FILE {
namespace {

// The handler a node is served by, through the three tables.
const ceqn_element* HandlerOf(const ceq* n) {
    // Templates and stretchy nodes must be sorted out first, because GetElementHandlerForKind
    // returns null for those two kinds.
    if (n->kind == ceq::kTemplate) {
        return GetTemplateTableEntry(n->subtype);
    }
    if (n->kind == ceq::kStretchy) {
        return GetVariableTableEntry(n->subtype);
    }
    return GetElementHandlerForKind(n->kind);
}

TEST(HandlerTables, SizesSharedEntriesAndDistinctClasses) {
    // Sets of addresses count distinct handlers, so an entry repeated in a table makes its set
    // smaller than the table.
    std::set<const ceqn_element*> elements, templates, variables;
    for (uint32_t i = 0; i < kElementHandlerCount; ++i) {
        ASSERT_NE(GetElementTableEntry(i), nullptr);
        elements.insert(GetElementTableEntry(i));
    }
    for (uint32_t i = 0; i < kTemplateHandlerCount; ++i) {
        ASSERT_NE(GetTemplateTableEntry(i), nullptr);
        templates.insert(GetTemplateTableEntry(i));
    }
    for (uint32_t i = 0; i < kVariableHandlerCount; ++i) {
        ASSERT_NE(GetVariableTableEntry(i), nullptr);
        variables.insert(GetVariableTableEntry(i));
    }
    EXPECT_EQ(kElementHandlerCount, 19u);
    EXPECT_EQ(kTemplateHandlerCount, 64u);
    EXPECT_EQ(kVariableHandlerCount, 71u);
    EXPECT_EQ(elements.size(), 19u);
    EXPECT_EQ(templates.size(), 64u);
    // Entries 60 and 61 repeat 25, and entry 69 repeats 63, so 71 entries give 71 - 3 = 68
    // distinct handlers.
    EXPECT_EQ(variables.size(), 68u);

    EXPECT_EQ(GetVariableTableEntry(25), &cvariable_horizontal_double_line::instance);
    EXPECT_EQ(GetVariableTableEntry(60), GetVariableTableEntry(25));
    EXPECT_EQ(GetVariableTableEntry(61), GetVariableTableEntry(25));
    EXPECT_EQ(GetVariableTableEntry(63), &cvariable_ulcorner::instance);
    EXPECT_EQ(GetVariableTableEntry(69), GetVariableTableEntry(63));
    EXPECT_EQ(GetVariableTableEntry(70), &cvariable_unknown::instance);
    EXPECT_EQ(GetVariableTableEntry(3), &cvariable_lparen::instance);
    EXPECT_EQ(GetTemplateTableEntry(47), &ctempl_matrix::instance);

    EXPECT_EQ(GetElementTableEntry(0), &celem_box::instance);
    EXPECT_EQ(GetElementHandlerForKind(ceq::kBox), &celem_box::instance);
    EXPECT_EQ(GetElementHandlerForKind(ceq::kMultiBox), &celem_multibox::instance);
    EXPECT_EQ(GetElementHandlerForKind(ceq::kLineSpace), &celem_linespace::instance);
    EXPECT_EQ(GetElementHandlerForKind(ceq::kTemplate), nullptr);
    EXPECT_EQ(GetElementHandlerForKind(ceq::kStretchy), nullptr);
    // Kinds run from 1 to 21; the values just outside that range give null and not a neighbouring
    // handler.
    EXPECT_EQ(GetElementHandlerForKind(0), nullptr);
    EXPECT_EQ(GetElementHandlerForKind(22), nullptr);
    // Every kind but 4 and 7 has exactly one element handler.
    std::set<const ceqn_element*> byKind;
    for (uint32_t kind = 1; kind <= 21; ++kind) {
        if (kind != ceq::kTemplate && kind != ceq::kStretchy) {
            ASSERT_NE(GetElementHandlerForKind(kind), nullptr) << kind;
            byKind.insert(GetElementHandlerForKind(kind));
        }
    }
    // The 21 kinds less the two skipped ones leave 19. Equal sets mean that each handler in the
    // element table is reached by some kind.
    EXPECT_EQ(byKind, elements);
}

TEST(HandlerTables, PassiveKindsNeitherLayOutNorDraw) {
    for (uint32_t kind : {3u, 12u, 13u, 15u, 21u}) {
        SCOPED_TRACE(kind);
        ceq* n = ceq::Create(kind, 0, 0);
        // The numbers are all different and nonzero, so a handler that resets or swaps any of the
        // checked fields shows up below.
        n->box.Set(1, 2, 3, 4);
        n->ink.Set(5, 6, 7, 8);
        n->baseline = 9;
        const ceqn_element* h = HandlerOf(n);
        ASSERT_NE(h, nullptr);
        // Null can stand in for the context arguments only because these handlers do nothing with
        // them.
        h->Layout(nullptr, n);
        h->SetSize(n, 4);
        h->Draw(nullptr, nullptr, nullptr, n);
        EXPECT_EQ(n->box.left, 1);
        EXPECT_EQ(n->box.bottom, 4);
        EXPECT_EQ(n->ink.left, 5);
        EXPECT_EQ(n->ink.bottom, 8);
        EXPECT_EQ(n->baseline, 9);
        // SetSize was called with 4, so a size still at 0 shows that the call was ignored.
        EXPECT_EQ(n->size, 0u);
        EXPECT_EQ(n->flags, 0x5000u);
        EXPECT_EQ(h->FirstSubBox(n), nullptr);
        EXPECT_EQ(h->LeftSpacingClass(), 0u);
        EXPECT_EQ(h->RightSpacingClass(), 0u);
        EXPECT_EQ(h->ReadElement(nullptr, 0), nullptr);
        delete n;
    }
}

TEST(HandlerTables, WriterWalkVisitsEverySibling) {
    // A row holding every element kind, every template number and every stretchy number.
    std::vector<ceq*> row;
    // The row gets 19 + 64 + 71 = 154 nodes. A handler added to the template or stretchy table
    // joins the walk without a change here, because those loops follow the table counts.
    for (uint32_t kind = 1; kind <= 21; ++kind) {
        if (kind != ceq::kTemplate && kind != ceq::kStretchy) {
            row.push_back(ceq::Create(kind, 0, 0));
        }
    }
    for (uint32_t t = 0; t < kTemplateHandlerCount; ++t) {
        row.push_back(ceq::Create(ceq::kTemplate, t, 0));
    }
    for (uint32_t s = 0; s < kVariableHandlerCount; ++s) {
        row.push_back(ceq::Create(ceq::kStretchy, s, 0));
    }
    ceq* box = ceq::Create(ceq::kBox, 0, 0);
    // The first node has to hang under the box before the others are linked, each one behind its
    // predecessor.
    ceq::SetChildren(box, row.front());
    for (size_t i = 1; i < row.size(); ++i) {
        ceq::InsertListAfter(row[i - 1], row[i]);
    }

    size_t visited = 0;
    for (ceq* n = box->firstChild; n != nullptr;) {
        // This bound protects row[visited] and also ends the test if a Write returns an earlier
        // node and the walk would go round in circles.
        ASSERT_LT(visited, row.size());
        EXPECT_EQ(n, row[visited]);
        const ceqn_element* h = HandlerOf(n);
        ASSERT_NE(h, nullptr);
        // Write returns the node to go on with, so a handler that returned null too early would
        // cut off the rest of the row. The count after the loop catches that.
        n = h->Write(nullptr, nullptr, n);
        ++visited;
    }
    EXPECT_EQ(visited, row.size());
    EXPECT_EQ(GetTemplateTableEntry(0)->Write(nullptr, nullptr, nullptr), nullptr);
    // The row now belongs to the box, so deleting the tree is enough and the pointers in row must
    // not be used afterwards.
    ceq::DeleteTree(box);
}

TEST(HandlerTables, MultiBoxCreateHoldsItsTwoNumbers) {
    ceq* m = celem_multibox::Create(1, 5);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->kind, ceq::kMultiBox);
    ASSERT_NE(m->info, nullptr);
    // The class name is checked before the static_cast, which does no check of its own.
    ASSERT_TRUE(m->info->IsKindOf("cinfo_multibox"));
    auto* info = static_cast<cinfo_multibox*>(m->info);
    EXPECT_EQ(info->first, 1u);
    EXPECT_EQ(info->second, 5u);
    ceq::DeleteTree(m);
}

}  // namespace
}  // namespace QX_TEST_FILE
