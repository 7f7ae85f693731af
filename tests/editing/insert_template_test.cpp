// Inserting every template at the caret: place, receiving box, slot sizes, colour and explicit-size flag, the
// replaced selection and its restoration, refusals, and the script alignment read from the settings.
#include <functional>
#include <memory>
#include <vector>

#include "editing/caction_blockdelete.h"
#include "editing/editing_fixture.h"
#include "model/ceqn.h"
#include "platform/messages.h"
#include "templates/accent_template.h"
#include "templates/arrow.h"
#include "templates/box_template.h"
#include "templates/division.h"
#include "templates/fence.h"
#include "templates/fraction.h"
#include "templates/horizontal_fence.h"
#include "templates/integral_box.h"
#include "templates/large_operator.h"
#include "templates/matrix.h"
#include "templates/operator_box.h"
#include "templates/over_under_arrow.h"
#include "templates/root.h"
#include "templates/script.h"
#include "templates/under_over.h"
#include "templates/under_over_script.h"

namespace editing_test {
namespace QX_TEST_FILE {
namespace {

using insert_fn = std::function<bool(ceqn_editor*, ceq_infoholder*)>;

// s: the current size index; c: script size of it; y: symbol size of it; '-' the template node left as made.
struct template_case {
    const char* name;
    // Compared with the subtype of the inserted node, which ties a row to the template its
    // function really makes.
    uint32_t subtype;
    insert_fn insert;
    int receiving;         // child index of the receiving box; -1 the matrix's first cell
    const char* sizes;     // one letter per child, after the template's own letter
};

// The table is shared by three tests: plain insertion, insertion over a selection that goes, and
// insertion over one that moves into the slot. The receiving indexes hold for the "Western"
// setting left alone; the test that writes 0 there has its own indexes.
std::vector<template_case> Cases() {
    using E = ceqn_editor;
    using H = ceq_infoholder;
    // Reading a row: "sscs" of the index root means the template at the current size, child 0 at
    // the current size, child 1 at script size and child 2 at the current size again. With current
    // size 0 that gives 0, 0, 1 and 0.
    return {
        {"fence pair", 0, [](E* e, H* h) { return ctempl_left_right::Insert(e, h, 3, 4); }, 0, "ssss"},
        {"left fence", 1, [](E* e, H* h) { return ctempl_left::Insert(e, h, 3); }, 0, "sss"},
        {"right fence", 2, [](E* e, H* h) { return ctempl_right::Insert(e, h, 4); }, 0, "sss"},
        {"upper brace", 3, [](E* e, H* h) { return ctempl_upper_horizontal::Insert(e, h, 15); }, 0, "sscs"},
        {"lower brace", 4, [](E* e, H* h) { return ctempl_lower_horizontal::Insert(e, h, 16); }, 0, "sscs"},
        {"mid bar", 5, [](E* e, H* h) { return ctempl_mid::Insert(e, h, 22); }, 0, "ssss"},
        {"fraction", 6, [](E* e, H* h) { return ctempl_vertical_fraction::Insert(e, h, 23); }, 1, "ssss"},
        {"script fraction", 7, [](E* e, H* h) { return ctempl_script_vertical_fraction::Insert(e, h); }, 1, "-ccc"},
        {"diagonal fraction", 8, [](E* e, H* h) { return ctempl_diagonal_fraction::Insert(e, h); }, 0, "ssss"},
        {"script diagonal", 9, [](E* e, H* h) { return ctempl_script_diagonal_fraction::Insert(e, h); }, 0, "-ccc"},
        {"slash fraction", 10, [](E* e, H* h) { return ctempl_slash_fraction::Insert(e, h); }, 0, "ssss"},
        {"square root", 11, [](E* e, H* h) { return ctempl_sqrt::Insert(e, h); }, 0, "sss"},
        {"index root", 12, [](E* e, H* h) { return ctempl_root_of::Insert(e, h); }, 0, "sscs"},
        {"division", 13, [](E* e, H* h) { return ctempl_division::Insert(e, h); }, 0, "sss"},
        {"division quotient", 14, [](E* e, H* h) { return ctempl_division_quotient::Insert(e, h); }, 0, "ssss"},
        {"sub and super", 15, [](E* e, H* h) { return ctempl_subscript_superscript::Insert(e, h); }, 0, "scc"},
        {"subscript", 16, [](E* e, H* h) { return ctempl_subscript::Insert(e, h); }, 0, "sc"},
        {"superscript", 17, [](E* e, H* h) { return ctempl_superscript::Insert(e, h); }, 0, "sc"},
        {"left sub and super", 18, [](E* e, H* h) { return ctempl_lsubscript_lsuperscript::Insert(e, h); }, 0, "scc"},
        {"left subscript", 19, [](E* e, H* h) { return ctempl_lsubscript::Insert(e, h); }, 0, "sc"},
        {"left superscript", 20, [](E* e, H* h) { return ctempl_lsuperscript::Insert(e, h); }, 0, "sc"},
        {"under and over", 21, [](E* e, H* h) { return ctempl_under_over_script::Insert(e, h); }, 0, "sscc"},
        {"under script", 22, [](E* e, H* h) { return ctempl_under_script::Insert(e, h); }, 0, "ssc"},
        {"over script", 23, [](E* e, H* h) { return ctempl_over_script::Insert(e, h); }, 0, "ssc"},
        {"op sub super", 24, [](E* e, H* h) { return ctempl_op_sub_super::Insert(e, h); }, 0, "sycc"},
        {"op sub", 25, [](E* e, H* h) { return ctempl_op_sub::Insert(e, h); }, 0, "syc"},
        {"op super", 26, [](E* e, H* h) { return ctempl_op_super::Insert(e, h); }, 0, "syc"},
        {"op under over", 27, [](E* e, H* h) { return ctempl_op_under_over::Insert(e, h); }, 0, "sycc"},
        {"op under", 28, [](E* e, H* h) { return ctempl_op_under::Insert(e, h); }, 0, "syc"},
        {"op over", 29, [](E* e, H* h) { return ctempl_op_over::Insert(e, h); }, 0, "syc"},
        {"integral", 30, [](E* e, H* h) { return ctempl_int_box::Insert(e, h, 0, 0, 1); }, 0, "ssy"},
        {"integral sub", 31, [](E* e, H* h) { return ctempl_int_sub_box::Insert(e, h, 1, 0, 1); }, 0, "sscy"},
        {"integral sub super", 32, [](E* e, H* h) { return ctempl_int_sub_super_box::Insert(e, h, 0, 0, 2); }, 0,
         "sscc" "y"},
        {"integral under", 33, [](E* e, H* h) { return ctempl_int_under_box::Insert(e, h, 0, 1, 1); }, 0, "sscy"},
        {"integral under over", 34, [](E* e, H* h) { return ctempl_int_under_over_box::Insert(e, h, 0, 0, 3); },
         0, "ssccy"},
        {"operator", 35, [](E* e, H* h) { return ctempl_op_box::Insert(e, h, 450, 1); }, 0, "ssy"},
        {"operator sub", 36, [](E* e, H* h) { return ctempl_op_sub_box::Insert(e, h, 450, 1); }, 0, "sscy"},
        {"operator sub super", 37, [](E* e, H* h) { return ctempl_op_sub_super_box::Insert(e, h, 450, 1); }, 0,
         "ssccy"},
        {"operator under", 38, [](E* e, H* h) { return ctempl_op_under_box::Insert(e, h, 450, 1); }, 0, "sscy"},
        {"operator under over", 39, [](E* e, H* h) { return ctempl_op_under_over_box::Insert(e, h, 450, 1); }, 0,
         "ssccy"},
        {"arrow under over", 40, [](E* e, H* h) { return ctempl_arrow_under_over_box::Insert(e, h, 29); }, 1, "sccy"},
        {"arrow under", 41, [](E* e, H* h) { return ctempl_arrow_under_box::Insert(e, h, 29); }, 0, "scy"},
        {"arrow over", 42, [](E* e, H* h) { return ctempl_arrow_over_box::Insert(e, h, 29); }, 0, "scy"},
        {"under arrow", 43, [](E* e, H* h) { return ctempl_underarrow::Insert(e, h, 29); }, 0, "ssy"},
        {"over arrow", 44, [](E* e, H* h) { return ctempl_overarrow::Insert(e, h, 29); }, 0, "ssy"},
        {"under bar", 45, [](E* e, H* h) { return ctempl_under::Insert(e, h, 23); }, 0, "sss"},
        {"over bar", 46, [](E* e, H* h) { return ctempl_over::Insert(e, h, 15); }, 0, "sss"},
        {"matrix", 47, [](E* e, H* h) { return ctempl_matrix::Insert(e, h, 2, 3, 1, 0); }, -1, "sss"},
        {"buildrel", 52, [](E* e, H* h) { return ctempl_buildrel::Insert(e, h); }, 0, "sss"},
        {"negate", 56, [](E* e, H* h) { return ctempl_negate::Insert(e, h, 21); }, 0, "sss"},
        {"box", 57, [](E* e, H* h) { return ctempl_box::Insert(e, h, 1); }, 0, "sss"},
        {"slot", 58, [](E* e, H* h) { return ctempl_slot_full::Insert(e, h); }, 0, "ss"},
        {"symbol slot", 59, [](E* e, H* h) { return ctempl_slot_symbol::Insert(e, h); }, 0, "sy"},
    };
}

class InsertTemplateTest : public EngineTest {
protected:
    void TearDown() override {
        // These settings steer the receiving slot and the script alignment. They are deleted so
        // that a value written by one test does not decide the result of another.
        for (const char* key : {"sbalign", "sbalignval", "sbalign1", "sbalign1val", "sbalign2", "sbalign2val",
                                "Western"}) {
            AppProfile().DeleteKey("QXSetting", key);
        }
        EngineTest::TearDown();
    }
    // The current format the next insertion takes.
    void Format(uint32_t sizeIndex, uint32_t flags, uint32_t colour) {
        // Has to be called after PlaceCaret, not before: placing the caret brings the format in
        // line with the new position and would overwrite these values.
        e->currentFormat.sizeIndex = sizeIndex;
        e->currentFormat.attributeFlags = flags;
        e->currentFormat.colourId = colour;
    }
    // Takes an inserted template out again and undoes the holder's removal: the document as before.
    void TakeBack(ceq_infoholder& holder) {
        ceq* t = holder.GetInsertedNode();
        ASSERT_NE(t, nullptr);
        // Read before the delete, after which the template may no longer be touched.
        ceq* box = t->parent;
        // The caret or the selection may still be inside the template. It is moved to the start of
        // the surrounding box first, so that nothing points into the freed nodes.
        PlaceCaret(box, nullptr);
        ceq::Delete(t);
        // The holder gives the removal up, and the local pointer frees it at the end of this
        // function.
        std::unique_ptr<caction_blockdelete> removal(holder.TakeBlockDelete());
        // Null when the template replaced no selection; deleting the template is then all there is
        // to take back. Otherwise Undo must come after that delete, so that the old content
        // returns to the place the template has left.
        if (removal) {
            ASSERT_TRUE(removal->Undo());
        }
        // With an empty document there is no first child, and the root itself is handed over
        // instead.
        e->FinishEdit(e->GetRoot()->firstChild != nullptr ? e->GetRoot()->firstChild : e->GetRoot(), true);
    }
};

// Turns a letter of the size column into the size index expected for current size s. The '-' does
// not reach this function, because it stands only in the template's own place, which the test
// examines separately.
uint32_t SizeOfLetter(char c, uint32_t s) {
    switch (c) {
        case 'c': return ceqn::ScriptSizeOf(s);
        case 'y': return ceqn::SymbolSizeOf(s);
        default: return s;
    }
}

// Runs 53 templates at three places and two sizes, 318 insertions in all. Empty box, between two
// characters and after the last one cover the positions a caret can take in a single line.
TEST_F(InsertTemplateTest, EveryTemplateGoesToTheCaretWithItsSizesAndTheCaretInItsReceivingBox) {
    const struct {
        const char* content;
        int caretAfter;  // child index of the caret element; -1 the start of the box
        int at;          // where the template stands afterwards
    } places[] = {{"\\B{}", -1, 0}, {"\\B{\\C(ab)}", 0, 1}, {"\\B{\\C(ab)}", 1, 2}};
    // Two sizes show that slot sizes are derived from the current one. With size 0 alone, a slot
    // that was simply left at 0 could not be told from one that was given the current size.
    for (uint32_t sizeIndex : {0u, 1u}) {
        for (const template_case& c : Cases()) {
            for (const auto& p : places) {
                SCOPED_TRACE(std::string(c.name) + " in " + p.content + " after " + std::to_string(p.caretAfter) +
                             " at size " + std::to_string(sizeIndex));
                Load(p.content);
                ceq* root = e->GetRoot();
                PlaceCaret(root, p.caretAfter < 0 ? nullptr : Child(root, p.caretAfter));
                // Colour 3 and the flag differ from the zeros of an untouched node, so the checks
                // below notice a part that was passed over.
                Format(sizeIndex, ceq::kFlagOwnSize, 3);
                ceq_infoholder holder;
                ASSERT_TRUE(c.insert(e.get(), &holder));
                ceq* t = Child(root, p.at);
                ASSERT_NE(t, nullptr);
                EXPECT_EQ(t->kind, ceq::kTemplate);
                EXPECT_EQ(t->subtype, c.subtype);
                EXPECT_EQ(holder.GetKind(), ceq_infoholder::kTemplate);
                EXPECT_EQ(holder.GetInsertedNode(), t);
                EXPECT_EQ(holder.GetBlockDelete(), nullptr);
                // The children of a matrix are its columns, so the first cell lies one level
                // deeper than the slots of the other templates.
                ceq* receiving = c.receiving < 0 ? t->firstChild->firstChild : Child(t, c.receiving);
                EXPECT_EQ(e->currentBox, receiving);
                // A null caret element inside the receiving box is its start, the only position an
                // empty slot has.
                EXPECT_EQ(e->caretElement, nullptr);
                // The insertion just marks the format as out of date. Bringing it up to date is
                // left to the caller, as InsertTemplate does in the palette tests.
                EXPECT_EQ(e->formatStale, 1);
                // The two script fractions, subtypes 7 and 9, leave their own node without size,
                // colour and flag. Their children still get all three, so the loop below makes no
                // exception for them.
                if (c.sizes[0] == '-') {
                    EXPECT_EQ(t->size, 0u);
                    EXPECT_EQ(t->color, 0u);
                    EXPECT_EQ(t->flags & ceq::kFlagOwnSize, 0u);
                } else {
                    EXPECT_EQ(t->size, sizeIndex);
                    EXPECT_EQ(t->color, 3u);
                    EXPECT_NE(t->flags & ceq::kFlagOwnSize, 0u);
                }
                int i = 0;
                for (ceq* child = t->firstChild; child != nullptr; child = child->next, ++i) {
                    // Stops the test when the template has more children than the row has letters.
                    // It must stand before the lookup, since going on would read beyond the end of
                    // the string.
                    ASSERT_NE(c.sizes[i + 1], '\0') << "more children than expected";
                    EXPECT_EQ(child->size, SizeOfLetter(c.sizes[i + 1], sizeIndex)) << "child " << i;
                    EXPECT_EQ(child->color, 3u) << "child " << i;
                    EXPECT_NE(child->flags & ceq::kFlagOwnSize, 0u) << "child " << i;
                    // Cells are grandchildren, which the loop over the children does not reach.
                    // The matrix inserted here has 2 columns, hence two letters after the
                    // template's own.
                    if (c.subtype == ceq::kMatrixTemplate) {
                        for (ceq* cell = child->firstChild; cell != nullptr; cell = cell->next) {
                            EXPECT_EQ(cell->size, sizeIndex);
                            EXPECT_EQ(cell->color, 3u);
                            EXPECT_NE(cell->flags & ceq::kFlagOwnSize, 0u);
                        }
                    }
                }
                // After the loop i is the number of children, so this letter must be the
                // terminator. For "sscs" three children leave i at 3, and sizes[4] ends the
                // string.
                EXPECT_EQ(c.sizes[i + 1], '\0') << "fewer children than expected";
                e->FinishEdit(e->CaretMarkNode(), true);
                EXPECT_EQ(Invariants(), "");
            }
        }
    }
}

TEST_F(InsertTemplateTest, WithoutTheExplicitSizeFlagNoPartCarriesIt) {
    Load("\\B{}");
    // The flag tells whether a size is explicit, not which size it is. With no flags the parts
    // must carry none, while the index slot is still made one script size smaller.
    Format(0, 0, 0);
    ceq_infoholder holder;
    ASSERT_TRUE(ctempl_root_of::Insert(e.get(), &holder));
    ceq* t = e->GetRoot()->firstChild;
    EXPECT_EQ(t->flags & ceq::kFlagOwnSize, 0u);
    for (ceq* c = t->firstChild; c != nullptr; c = c->next) {
        EXPECT_EQ(c->flags & ceq::kFlagOwnSize, 0u);
    }
    EXPECT_EQ(Child(t, 1)->size, 1u);  // the index one script size down from size 0
    e->FinishEdit(e->CaretMarkNode(), true);
    EXPECT_EQ(Content(), "\\B{\\T(12,0){\\B{}\\B{}\\V(0)}}");
}

// The setting changes where typing goes on, not what is built. The first three rows move from
// child 1 to child 0, and the last one goes the other way, from 0 to 1.
TEST_F(InsertTemplateTest, WesternOffPutsTheCaretInTheOtherSlot) {
    AppProfile().WriteInt("QXSetting", "Western", 0);
    const struct {
        insert_fn insert;
        int receiving;
    } cases[] = {
        {[](ceqn_editor* e, ceq_infoholder* h) { return ctempl_vertical_fraction::Insert(e, h, 23); }, 0},
        {[](ceqn_editor* e, ceq_infoholder* h) { return ctempl_script_vertical_fraction::Insert(e, h); }, 0},
        {[](ceqn_editor* e, ceq_infoholder* h) { return ctempl_arrow_under_over_box::Insert(e, h, 29); }, 0},
        {[](ceqn_editor* e, ceq_infoholder* h) { return ctempl_buildrel::Insert(e, h); }, 1},
    };
    for (const auto& c : cases) {
        Load("\\B{}");
        ceq_infoholder holder;
        ASSERT_TRUE(c.insert(e.get(), &holder));
        EXPECT_EQ(e->currentBox, Child(e->GetRoot()->firstChild, c.receiving));
    }
}

TEST_F(InsertTemplateTest, OverASelectionTheSelectionGoesAndComesBackWithTheRemoval) {
    // Switched off so that the selection is removed and not moved into the slot, which makes the
    // empty slot below the expected outcome.
    AppProfile().WriteInt("QXSetting", "KeepSelection", 0);
    for (const template_case& c : Cases()) {
        SCOPED_TRACE(c.name);
        Load("\\B{\\C(abc)}");
        const std::string before = Qxf();
        ceq* root = e->GetRoot();
        Select(root, Child(root, 0), root, Child(root, 1));  // "b"
        ceq_infoholder holder;
        ASSERT_TRUE(c.insert(e.get(), &holder));
        EXPECT_EQ(e->hasSelection, 0);
        // Without a selection the holder has no removal. Here it must have one, because nothing
        // else could bring "b" back.
        ASSERT_NE(holder.GetBlockDelete(), nullptr);
        ceq* t = Child(root, 1);
        EXPECT_EQ(t, holder.GetInsertedNode());
        // "c" now follows the template directly, so "b" has gone and its neighbours have not.
        EXPECT_EQ(Child(root, 2)->param, static_cast<uint32_t>('c'));
        EXPECT_EQ(e->currentBox->firstChild, nullptr);  // the receiving slot stays empty
        e->FinishEdit(e->CaretMarkNode(), true);
        EXPECT_EQ(Invariants(), "");
        TakeBack(holder);
        EXPECT_DOC_EQ(Qxf(), before);
        EXPECT_EQ(Invariants(), "");
    }
}

TEST_F(InsertTemplateTest, AnEmptySelectionEndsAndTheTemplateGoesToTheStartOfItsEndBox) {
    Load("\\M(1,0){\\B{\\C(a)}\\B{}}");
    ceq* line2 = Child(e->GetRoot(), 1);
    // Both ends are the start of the second line. The selection is active but covers nothing, a
    // case apart from having no selection at all.
    Select(line2, nullptr, line2, nullptr);
    e->currentBox = Child(e->GetRoot(), 0);  // wherever the caret fields were left, the end box receives
    e->caretElement = e->currentBox->firstChild;
    ceq_infoholder holder;
    ASSERT_TRUE(ctempl_sqrt::Insert(e.get(), &holder));
    EXPECT_EQ(e->hasSelection, 0);
    // Nothing was selected, so nothing was removed, and the holder must not carry an empty
    // removal.
    EXPECT_EQ(holder.GetBlockDelete(), nullptr);
    // The caret fields pointed into the first line, so the place can only have come from the
    // selection's end.
    EXPECT_EQ(line2->firstChild, holder.GetInsertedNode());
    EXPECT_EQ(e->currentBox, holder.GetInsertedNode()->firstChild);
    e->FinishEdit(e->CaretMarkNode(), true);
    EXPECT_EQ(Invariants(), "");
}

TEST_F(InsertTemplateTest, APartSelectionIsRefusedWithABeepAndNothingChanges) {
    Load("\\B{\\C(a)\\T(6){\\B{\\C(x)}\\B{\\C(y)}\\V(23)}}");
    const std::string before = Qxf();
    ceq* root = e->GetRoot();
    ceq* t = Child(root, 1);
    Select(root, Child(root, 0), root, t);
    // Set after Select, which would otherwise have the last word on the caret. The selection
    // itself covers the whole fraction; it is this caret element that makes it a part selection.
    e->caretElement = Child(t, 2);  // the rule held as the caret element: a part of the fraction
    ceq_infoholder holder;
    EXPECT_FALSE(ctempl_vertical_fraction::Insert(e.get(), &holder, 23));
    EXPECT_EQ(holder.GetKind(), ceq_infoholder::kNone);
    // Asserted, not merely expected, because back() on an empty list is undefined.
    ASSERT_FALSE(sink_.beeps.empty());
    EXPECT_EQ(sink_.beeps.back(), kBeepNothingToInsert);
    // Moves the caret off the rule, so the comparison starts from an ordinary caret position.
    PlaceCaret(root, nullptr);
    EXPECT_DOC_EQ(Qxf(), before);
}

TEST_F(InsertTemplateTest, AMatrixFromTheDialogsValuesKeepsItsLinesAndTheGridStaysInRange) {
    ctempl_matrix::spec s;
    s.columns = 3;
    s.rows = 2;
    s.columnAlign = 1;
    s.rowAlign = 0;
    s.sameWidth = 1;
    // The last two numbers are the ends of the line. They come back in ascending order, and this
    // line is written as \HL(23,0,0,2): at index 0, from 0 to 2.
    s.hlines[0] = {1, 2, 0};   // ends given backwards
    // With 2 rows the last row is 1, so the far end 9 becomes 1 and the line is written as
    // \VL(22,1,0,1).
    s.vlines[1] = {1, 0, 9};   // the far end clamped to the last row
    s.vlines[5] = {1, 0, 1};   // outside the grid: dropped
    Load("\\B{\\C(a)}");
    PlaceCaret(e->GetRoot(), e->GetRoot()->firstChild);
    Format(1, 0, 0);
    ceq_infoholder holder;
    ASSERT_TRUE(ctempl_matrix::InsertFromSpec(e.get(), &holder, s));
    ceq* t = holder.GetInsertedNode();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(e->currentBox, t->firstChild->firstChild);
    e->FinishEdit(e->CaretMarkNode(), true);
    // The text shows the storage order: three \R groups with two \B each are three columns of two
    // cells. The dropped line leaves no word behind.
    EXPECT_EQ(Content(), "\\B{\\C(a)\\T(47,2,3,0,1,2){\\HL(23,0,0,2)\\VL(22,1,0,1)"
                         "\\R(1,0){\\B{}\\B{}}\\R(1,0){\\B{}\\B{}}\\R(1,0){\\B{}\\B{}}}}");
    EXPECT_EQ(Invariants(), "");

    // Columns and rows are held between 1 and 32. Nought is raised to 1, and 40 as well as the
    // largest 32-bit value come down to 32.
    const struct {
        uint32_t columns, rows, wantColumns, wantRows;
    } grids[] = {{0, 0, 1, 1}, {40, 2, 32, 2}, {2, 0xFFFFFFFFu, 2, 32}};
    for (const auto& g : grids) {
        Load("\\B{}");
        ceq_infoholder h;
        ASSERT_TRUE(ctempl_matrix::Insert(e.get(), &h, g.columns, g.rows, 1, 0));
        ceq* m = h.GetInsertedNode();
        const auto* info = static_cast<const cinfo_matrix*>(m->info);
        EXPECT_EQ(info->columns, g.wantColumns);
        EXPECT_EQ(info->rows, g.wantRows);
        // The recorded numbers and the nodes really built must agree, so both are checked: columns
        // as children of the matrix, rows as children of its first column.
        EXPECT_EQ(ceq::CountSiblings(m->firstChild), g.wantColumns);
        EXPECT_EQ(ceq::CountSiblings(m->firstChild->firstChild), g.wantRows);
    }
}

TEST_F(InsertTemplateTest, ScriptAlignmentComesFromTheSettingsOfTheCurrentSize) {
    const struct {
        const char* key;
        const char* valueKey;
        // The alignment mode, taken over when it lies in 0..5. For 9 and -1 the template is
        // written as a bare (17), without alignment parameters.
        int mode;
        // Written out only along with mode 5, as in (17,5,-2). In the rows with another mode it
        // leaves no trace, not even the 4 given with mode 9.
        int value;
        // Selects the key that is read. In these rows sizes 0 and 3 go to "sbalign", 1 and 4 to
        // "sbalign1", and 10 to "sbalign2".
        uint32_t sizeIndex;
        const char* params;
    } cases[] = {
        {"sbalign", "sbalignval", 9, 4, 0, "(17)"},  // outside 0..5: the default
        {"sbalign", "sbalignval", -1, 0, 0, "(17)"},
        {"sbalign1", "sbalign1val", 3, 0, 1, "(17,3)"},
        {"sbalign1", "sbalign1val", 5, -2, 4, "(17,5,-2)"},
        {"sbalign2", "sbalign2val", 2, 0, 10, "(17,2)"},
        {"sbalign1", "sbalign1val", 3, 0, 0, "(17)"},  // size 0 reads "sbalign"
        {"sbalign", "sbalignval", 5, 7, 3, "(17,5,7)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + std::string(" ") + std::to_string(c.mode) + " at " + std::to_string(c.sizeIndex));
        // Cleared on each round, so that just the pair under test is set. A key left over from an
        // earlier row could otherwise answer for the wrong size.
        for (const char* key : {"sbalign", "sbalignval", "sbalign1", "sbalign1val", "sbalign2", "sbalign2val"}) {
            AppProfile().DeleteKey("QXSetting", key);
        }
        AppProfile().WriteInt("QXSetting", c.key, c.mode);
        AppProfile().WriteInt("QXSetting", c.valueKey, c.value);
        Load("\\B{\\C(x)}");
        PlaceCaret(e->GetRoot(), e->GetRoot()->firstChild);
        Format(c.sizeIndex, 0, 0);
        ceq_infoholder holder;
        ASSERT_TRUE(ctempl_superscript::Insert(e.get(), &holder));
        const std::string text = qxftest::WriteElement(holder.GetInsertedNode());
        // Compares the part before the first brace, for example \T(17,3), and so leaves the slots'
        // own text out of the test.
        EXPECT_EQ(text.substr(0, text.find('{')), std::string("\\T") + c.params) << text;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace editing_test

namespace editing_test {
namespace QX_TEST_FILE {
namespace {

// The counterpart of the tests that switch KeepSelection off. The same table runs again, but the
// selected content must turn up in the receiving box, selected as a whole, and taking the template
// out must still give the old document.
TEST_F(InsertTemplateTest, WithKeepSelectionTheSelectionMovesIntoTheReceivingBoxSelectedAndSized) {
    for (const template_case& c : Cases()) {
        SCOPED_TRACE(c.name);
        Load("\\B{\\C(xa+by)}");
        const std::string before = Qxf();
        ceq* root = e->GetRoot();
        Select(root, Child(root, 0), root, Child(root, 3));  // "a+b"
        ceq_infoholder holder;
        ASSERT_TRUE(c.insert(e.get(), &holder));
        // The removal is recorded even though the content lives on in the slot. TakeBack deletes
        // the slot with everything in it, so the old content has to come back from the removal.
        ASSERT_NE(holder.GetBlockDelete(), nullptr);
        ceq* t = holder.GetInsertedNode();
        ASSERT_EQ(Child(root, 1), t);
        ceq* receiving = c.receiving < 0 ? t->firstChild->firstChild : Child(t, c.receiving);
        // Three elements, with "a" first and "b" last, show that the content arrived complete and
        // in its order.
        ASSERT_EQ(ceq::CountSiblings(receiving->firstChild), 3u);
        EXPECT_EQ(Child(receiving, 0)->param, static_cast<uint32_t>('a'));
        EXPECT_EQ(Child(receiving, 2)->param, static_cast<uint32_t>('b'));
        EXPECT_EQ(e->hasSelection, 1);
        EXPECT_EQ(e->selFromBox, receiving);
        EXPECT_EQ(e->selToBox, receiving);
        // From null, the start of the box, up to the third element: the selection spans the slot's
        // entire content.
        EXPECT_EQ(e->selFromElement, nullptr);
        EXPECT_EQ(e->selToElement, Child(receiving, 2));
        for (ceq* n = receiving->firstChild; n != nullptr; n = n->next) {
            // Compared with the slot and not with a fixed number, since the table holds receiving
            // boxes of script size as well as of the current size.
            EXPECT_EQ(n->size, receiving->size) << "the moved content takes the size of its slot";
        }
        e->FinishEdit(e->CaretMarkNode(), true);
        EXPECT_EQ(Invariants(), "");
        TakeBack(holder);
        EXPECT_DOC_EQ(Qxf(), before);
        EXPECT_EQ(Invariants(), "");
    }
}

TEST_F(InsertTemplateTest, WithKeepSelectionAScriptSlotGivesTheMovedContentTheScriptSize) {
    Load("\\B{\\C(xa+b)}");
    ceq* root = e->GetRoot();
    Select(root, Child(root, 0), root, Child(root, 3));
    ceq_infoholder holder;
    ASSERT_TRUE(ctempl_superscript::Insert(e.get(), &holder));
    // Held until the end of the test, so what was taken from the document stays alive while the
    // slot is examined.
    std::unique_ptr<caction_blockdelete> removal(holder.TakeBlockDelete());  // frees what it removed
    // After the move the selection lies in the receiving box, which makes its start box a direct
    // way to the slot.
    ceq* slot = e->selFromBox;
    ASSERT_NE(slot, nullptr);
    // The line has size 0 and the slot the script size below it, 1. The moved characters must
    // change from 0 to 1 with it.
    EXPECT_EQ(slot->size, 1u);
    for (ceq* n = slot->firstChild; n != nullptr; n = n->next) {
        EXPECT_EQ(n->size, 1u);
    }
    // Switched off: the slot stays empty.
    AppProfile().WriteInt("QXSetting", "KeepSelection", 0);
    Load("\\B{\\C(xa+b)}");
    // Loading again replaces the document, so the root has to be fetched anew before it is used.
    root = e->GetRoot();
    Select(root, Child(root, 0), root, Child(root, 3));
    ceq_infoholder other;
    ASSERT_TRUE(ctempl_superscript::Insert(e.get(), &other));
    std::unique_ptr<caction_blockdelete> otherRemoval(other.TakeBlockDelete());
    EXPECT_EQ(e->hasSelection, 0);
    EXPECT_EQ(e->currentBox->firstChild, nullptr);
}

TEST_F(InsertTemplateTest, WithKeepSelectionSelectedLinesMakeTheReceivingBoxAMultiLineBox) {
    Load("\\M(1,0){\\B{\\C(ab)}\\B{\\C(cd)}}");
    const std::string before = Qxf();
    ceq* l1 = Child(e->GetRoot(), 0);
    ceq* l2 = Child(e->GetRoot(), 1);
    // The two ends lie in different boxes, so the selection includes the break between the lines.
    // An ordinary single-line slot cannot hold that.
    Select(l1, Child(l1, 0), l2, Child(l2, 0));  // "b", the line break and "c"
    ceq_infoholder holder;
    ASSERT_TRUE(ctempl_sqrt::Insert(e.get(), &holder));
    ceq* t = holder.GetInsertedNode();
    ceq* receiving = t->firstChild;
    // The receiving box is itself turned into a multi-line box. Its info must change along with
    // its kind, which is why both are checked.
    ASSERT_EQ(receiving->kind, ceq::kMultiBox);
    ASSERT_NE(receiving->info, nullptr);
    EXPECT_TRUE(receiving->info->IsKindOf(cinfo_multibox::kClassName));
    EXPECT_EQ(ceq::CountSiblings(receiving->firstChild), 2u);
    // The caret goes into a line while the selection ends name the multi-line box, one level
    // higher.
    EXPECT_EQ(e->currentBox, receiving->firstChild);
    EXPECT_EQ(e->selFromBox, receiving);
    e->FinishEdit(e->CaretMarkNode(), true);
    // With the break moved into the root, what is left of the two lines joins up: the outer \M has
    // gone, and "a", the template and "d" stand in one \B.
    EXPECT_EQ(Content(), "\\B{\\C(a)\\T(11,0){\\M(0,0){\\B{\\C(b)}\\B{\\C(c)}}\\V(0)}\\C(d)}");
    EXPECT_EQ(Invariants(), "");
    // Taking the template back must also split the joined line again, since the old document had
    // two.
    TakeBack(holder);
    EXPECT_DOC_EQ(Qxf(), before);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace editing_test
