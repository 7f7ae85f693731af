// The template attribute commands through their entry points: limits, integral signs, fence delimiters, fence
// alignment and height, frames and line alignment, each Undo and Redo QXF-exact and the tree sound after each.
#include <string>

#include "editing/caction_template_attr.h"
#include "editing/editing_fixture.h"
#include "model/ceq.h"
#include "model/info.h"

namespace editing_test {
namespace QX_TEST_FILE {
namespace {

class TemplateAttrCommandsTest : public EngineTest {
protected:
    // Undo then Redo of the top command: back to `before`, forward to `after`, the tree sound each time.
    void ExpectUndoRedo(const std::string& before, const std::string& after) {
        ASSERT_TRUE(e->actionManager.Undo());
        EXPECT_DOC_EQ(Qxf(), before);
        EXPECT_EQ(Invariants(), "");
        ASSERT_TRUE(e->actionManager.Redo());
        EXPECT_DOC_EQ(Qxf(), after);
        EXPECT_EQ(Invariants(), "");
    }
    // The first child of the given kind under a node.
    static ceq* ChildOfKind(ceq* parent, uint32_t kind) {
        for (ceq* c = parent->firstChild; c != nullptr; c = c->next) {
            if (c->kind == kind) {
                return c;
            }
        }
        return nullptr;
    }
    // The content section of a document made from content text alone.
    std::string ContentOf(const std::string& content) {
        Load(content);
        return Content();
    }
};

TEST_F(TemplateAttrCommandsTest, LimitPositionTogglesAndUndoGivesTheSideLimitsBack) {
    Load("\\B{\\T(24){\\B{\\C(x)}\\B{\\C(i)}\\B{\\C(n)}}}");
    ceq* t = e->GetRoot()->firstChild;
    ceq* main = t->firstChild;
    PlaceCaret(main, main->firstChild);
    const std::string start = Qxf();
    ASSERT_TRUE(e->ChangeLimitPosition());
    EXPECT_EQ(t->subtype, 27u);
    const std::string once = Qxf();
    ASSERT_TRUE(e->ChangeLimitPosition());
    EXPECT_EQ(t->subtype, 24u);
    ASSERT_TRUE(e->actionManager.Undo());
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_EQ(t->subtype, 24u);
    EXPECT_DOC_EQ(Qxf(), start);
    ASSERT_TRUE(e->actionManager.Redo());
    EXPECT_DOC_EQ(Qxf(), once);
    EXPECT_EQ(Invariants(), "");
    // Every pair, both ways.
    for (int32_t s : {24, 25, 26, 31, 32, 36, 37}) {
        const int32_t other = caction_change_limit_position::Counterpart(s);
        EXPECT_NE(other, -1) << s;
        EXPECT_EQ(caction_change_limit_position::Counterpart(other), s);
    }
    EXPECT_EQ(caction_change_limit_position::Counterpart(30), -1);
    // Nothing to change outside such a template.
    Load("\\B{\\C(x)}");
    PlaceCaret(e->GetRoot(), nullptr);
    EXPECT_FALSE(e->ChangeLimitPosition());
    EXPECT_FALSE(e->actionManager.CanUndo());
}

// The stretching sign gets a record of its own kind; Undo gives the fixed sign its own record back.
TEST_F(TemplateAttrCommandsTest, ContourIntegralBecomesStretchyAndBackExactly) {
    Load("\\B{\\T(30,0){\\B{\\C(f)}\\I(1,2)}}");
    ceq* t = e->GetRoot()->firstChild;
    ceq* main = t->firstChild;
    PlaceCaret(main, main->firstChild);
    ceq* sign = ChildOfKind(t, ceq::kIntegral);
    ASSERT_NE(sign, nullptr);
    ceq_info* fixedRecord = sign->info;
    const std::string before = Qxf();
    ASSERT_TRUE(e->ChangeVariableIntegral());
    EXPECT_EQ(sign->kind, ceq::kStretchy);
    EXPECT_EQ(sign->subtype, 2u);
    EXPECT_EQ(sign->param, 2u) << "the same number of signs";
    ASSERT_NE(sign->info, nullptr);
    EXPECT_TRUE(sign->info->IsKindOf(cinfo_stretch::kClassName));
    EXPECT_FALSE(sign->info->IsKindOf(cinfo_largeop::kClassName));
    const std::string after = Qxf();
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_EQ(sign->kind, ceq::kIntegral);
    EXPECT_EQ(sign->info, fixedRecord) << "the original record returns";
    EXPECT_DOC_EQ(Qxf(), before);
    ASSERT_TRUE(e->actionManager.Redo());
    EXPECT_DOC_EQ(Qxf(), after);
    EXPECT_EQ(Invariants(), "");
    // And from stretchy back to fixed: the count moves into a fresh large-operator record.
    e->actionManager.Reset();
    ASSERT_TRUE(e->ChangeVariableIntegral());
    EXPECT_EQ(sign->kind, ceq::kIntegral);
    EXPECT_EQ(sign->subtype, 1u);
    ASSERT_TRUE(sign->info != nullptr && sign->info->IsKindOf(cinfo_largeop::kClassName));
    EXPECT_EQ(static_cast<cinfo_largeop*>(sign->info)->count, 2u);
    EXPECT_DOC_EQ(Qxf(), before);
    ExpectUndoRedo(after, before);
}

TEST_F(TemplateAttrCommandsTest, RemovingBothDelimitersLeavesTheContentInPlace) {
    const std::string plain = ContentOf("\\B{\\C(x)\\C(a+b)\\C(y)}");
    Load("\\B{\\C(x)\\T(0,2){\\B{\\C(a+b)}\\V(3)\\V(4)}\\C(y)}");
    ceq* fence = Child(e->GetRoot(), 1);
    ceq* inner = fence->firstChild;
    ceq* b = ceq::LastSibling(inner->firstChild);
    PlaceCaret(inner, b);
    const std::string before = Qxf();
    ASSERT_TRUE(e->ChangeFenceType(-1, -1));
    EXPECT_EQ(Content(), plain);
    EXPECT_EQ(e->currentBox, e->GetRoot());
    EXPECT_EQ(Invariants(), "");
    const std::string after = Qxf();
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_EQ(Child(e->GetRoot(), 1), fence) << "the same fence with the same content";
    EXPECT_EQ(fence->firstChild, inner);
    ASSERT_TRUE(e->actionManager.Redo());
    EXPECT_DOC_EQ(Qxf(), after);
    EXPECT_EQ(Invariants(), "");
    // A fence alone in its box, unwrapped and destroyed while done and while undone (no leak either way).
    for (bool undoFirst : {false, true}) {
        Load("\\B{\\T(0,2){\\B{\\C(ab)}\\V(3)\\V(4)}}");
        ceq* only = e->GetRoot()->firstChild;
        PlaceCaret(only->firstChild, nullptr);
        ASSERT_TRUE(e->ChangeFenceType(-1, -1));
        EXPECT_EQ(e->GetRoot()->firstChild->kind, ceq::kChar);
        if (undoFirst) {
            ASSERT_TRUE(e->actionManager.Undo());
        }
        EXPECT_EQ(Invariants(), "");
        e->actionManager.Reset();
    }
}

TEST_F(TemplateAttrCommandsTest, AnEmptyFenceStaysAndTheCommandStillSucceeds) {
    Load("\\B{\\T(0,2){\\B{}\\V(3)\\V(4)}}");
    ceq* fence = e->GetRoot()->firstChild;
    PlaceCaret(fence->firstChild, nullptr);
    const std::string before = Qxf();
    ASSERT_TRUE(e->ChangeFenceType(-1, -1));
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_EQ(e->actionManager.undoCount, 1u);
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_DOC_EQ(Qxf(), before);
}

TEST_F(TemplateAttrCommandsTest, OneSidedAndTwoSidedChanges) {
    // A left-only fence given both sides: a new right delimiter with the left one's size index and colour.
    Load("\\B{\\T(1,2){\\B{\\C(a)}\\V(3)}}");
    ceq* fence = e->GetRoot()->firstChild;
    ceq* left = ChildOfKind(fence, ceq::kStretchy);
    left->color = 3;
    left->flags |= ceq::kFlagOwnColor;
    e->FinishEdit(left, true);
    PlaceCaret(fence->firstChild, nullptr);
    std::string before = Qxf();
    ASSERT_TRUE(e->ChangeFenceType(5, 6));
    EXPECT_EQ(fence->subtype, 0u);
    ASSERT_NE(left->next, nullptr);
    ceq* right = left->next;
    EXPECT_EQ(right->kind, ceq::kStretchy);
    EXPECT_EQ(left->subtype, 5u);
    EXPECT_EQ(right->subtype, 6u);
    EXPECT_EQ(right->size, left->size);
    EXPECT_EQ(right->color, 3u);
    ExpectUndoRedo(before, Qxf());
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_EQ(left->next, nullptr);
    e->actionManager.Reset();  // the undone command frees the delimiter it had added

    // A left-right fence losing its left side: a right fence whose delimiter takes the right kind; the held
    // right delimiter is freed with a done command.
    Load("\\B{\\T(0,2){\\B{\\C(a)}\\V(3)\\V(4)}}");
    fence = e->GetRoot()->firstChild;
    PlaceCaret(fence->firstChild, nullptr);
    before = Qxf();
    ASSERT_TRUE(e->ChangeFenceType(-1, 8));
    EXPECT_EQ(fence->subtype, 2u);
    ceq* remaining = ChildOfKind(fence, ceq::kStretchy);
    EXPECT_EQ(remaining->subtype, 8u);
    EXPECT_EQ(remaining->next, nullptr);
    ExpectUndoRedo(before, Qxf());
    e->actionManager.Reset();

    // Right side removed.
    Load("\\B{\\T(0,2){\\B{\\C(a)}\\V(3)\\V(4)}}");
    fence = e->GetRoot()->firstChild;
    PlaceCaret(fence->firstChild, nullptr);
    before = Qxf();
    ASSERT_TRUE(e->ChangeFenceType(9, -1));
    EXPECT_EQ(fence->subtype, 1u);
    ExpectUndoRedo(before, Qxf());

    // No fence around the caret.
    Load("\\B{\\C(a)}");
    PlaceCaret(e->GetRoot(), nullptr);
    EXPECT_FALSE(e->ChangeFenceType(3, 4));
}

TEST_F(TemplateAttrCommandsTest, FenceAlignmentRefusesWithASelectionAndExchangesOtherwise) {
    Load("\\B{\\T(0,2){\\B{\\C(ab)}\\V(3)\\V(4)}}");
    ceq* fence = e->GetRoot()->firstChild;
    ceq* inner = fence->firstChild;
    Select(inner, nullptr, inner, inner->firstChild);
    EXPECT_FALSE(e->DoFenceAlign(4));
    EXPECT_FALSE(e->actionManager.CanUndo());
    PlaceCaret(inner, inner->firstChild);
    const std::string before = Qxf();
    ASSERT_TRUE(e->DoFenceAlign(4));
    EXPECT_EQ(static_cast<cinfo_align*>(fence->info)->mode, 4u);
    ExpectUndoRedo(before, Qxf());
    // Height: refused for no node, a node of no equation and a node without an alignment record.
    EXPECT_FALSE(e->DoFenceHeight(nullptr, 2));
    EXPECT_FALSE(e->DoFenceHeight(inner, 2));
    const std::string aligned = Qxf();
    ASSERT_TRUE(e->DoFenceHeight(fence, 3));
    EXPECT_EQ(static_cast<cinfo_align*>(fence->info)->value, 3);
    ExpectUndoRedo(aligned, Qxf());
}

TEST_F(TemplateAttrCommandsTest, FrameStyleUndoRestoresTheOldStyle) {
    Load("\\B{\\T(57){\\B{\\C(a)}\\V(38,1)}}");
    ceq* box = e->GetRoot()->firstChild;
    PlaceCaret(box->firstChild, box->firstChild->firstChild);
    const std::string before = Qxf();
    ASSERT_TRUE(e->ChangeFrameType(3));
    auto* record = static_cast<cinfo_boxstyle*>(box->firstChild->next->info);
    EXPECT_EQ(record->style, 3u);
    ExpectUndoRedo(before, Qxf());
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_EQ(record->style, 1u);
}

// Without a selection the alignment of a matrix is kept record by record: Undo gives each column its pair back.
TEST_F(TemplateAttrCommandsTest, MatrixAlignmentUndoRestoresEveryColumn) {
    Load("\\B{\\T(47,2,2,0,1,2){\\R(1,0){\\B{\\C(a)}\\B{\\C(b)}}\\R(1,0){\\B{\\C(c)}\\B{\\C(d)}}}}");
    ceq* matrix = e->GetRoot()->firstChild;
    ceq* column0 = matrix->firstChild;
    ceq* cell = column0->firstChild;
    PlaceCaret(cell, cell->firstChild);
    // The layout keeps every column's pair in step with the matrix record; each is kept and given back.
    auto* record = static_cast<cinfo_matrix*>(matrix->info);
    const uint32_t columnAlign = record->columnAlign;
    const uint32_t rowAlign = record->rowAlign;
    const std::string before = Qxf();
    ASSERT_TRUE(e->DoAlign(3, 2, 1));
    for (ceq* column = matrix->firstChild; column != nullptr; column = column->next) {
        EXPECT_EQ(static_cast<cinfo_multibox*>(column->info)->first, 2u);
        EXPECT_EQ(static_cast<cinfo_multibox*>(column->info)->second, 1u);
    }
    ExpectUndoRedo(before, Qxf());
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_EQ(record->columnAlign, columnAlign);
    EXPECT_EQ(record->rowAlign, rowAlign);
    for (ceq* column = matrix->firstChild; column != nullptr; column = column->next) {
        EXPECT_EQ(static_cast<cinfo_multibox*>(column->info)->first, columnAlign);
        EXPECT_EQ(static_cast<cinfo_multibox*>(column->info)->second, rowAlign);
    }
}

TEST_F(TemplateAttrCommandsTest, LineAlignmentOfAMultiLineBoxWithAndWithoutASelection) {
    Load("\\M(0,0){\\B{\\C(a=b)}\\B{\\C(cc=d)}}");
    ceq* root = e->GetRoot();
    ceq* line = root->firstChild;
    PlaceCaret(line, line->firstChild);
    std::string before = Qxf();
    ASSERT_TRUE(e->DoAlign(1, 2, 0));
    EXPECT_EQ(static_cast<cinfo_multibox*>(root->info)->first, 2u);
    ExpectUndoRedo(before, Qxf());
    // Over a selection of both lines: one snapshot step.
    Load("\\M(0,0){\\B{\\C(a=b)}\\B{\\C(cc=d)}}");
    root = e->GetRoot();
    Select(root, nullptr, root, nullptr);
    before = Qxf();
    ASSERT_TRUE(e->DoAlign(3, 3, 2));
    EXPECT_EQ(static_cast<cinfo_multibox*>(root->info)->first, 3u);
    EXPECT_EQ(static_cast<cinfo_multibox*>(root->info)->second, 2u);
    ExpectUndoRedo(before, Qxf());
    // Nothing to align around a caret in a plain box.
    Load("\\B{\\C(a)}");
    PlaceCaret(e->GetRoot(), nullptr);
    EXPECT_FALSE(e->DoAlign(1, 2, 0));
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace editing_test
