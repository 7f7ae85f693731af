// Draw items: the collection walk, the chains and the order, and the front end around them.
#include <string>

#include "export_fixture.h"
#include "model/info.h"
#include "templates/box_template.h"
#include "templates/matrix.h"

namespace exporttest {
namespace QX_TEST_FILE {
namespace {

// Every rectangle of the tree, accent chains included, in walk order.
std::vector<Placement> Rects(const ceq* root) {
    std::vector<Placement> out;
    Snapshot(root, out);
    return out;
}

void ExpectSameRects(const std::vector<Placement>& a, const std::vector<Placement>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].node, b[i].node) << i;
        EXPECT_EQ(a[i].box, b[i].box) << i;
        EXPECT_EQ(a[i].ink, b[i].ink) << i;
    }
}

// The node's box moved by every ancestor's position and by its own and every ancestor's nudge, in layout units.
myrect Absolute(const ceq* node) {
    myrect r = node->box;
    r.Offset(node->nudge.x, node->nudge.y);
    for (const ceq* a = node->parent; a != nullptr; a = a->parent) {
        r.Offset(a->box.left + a->nudge.x, a->box.top + a->nudge.y);
    }
    return r;
}

TEST_F(ExportTest, ItemsAreMovedByEveryAncestorAndEveryNudgeAndTheTreeIsLeftAsItWas) {
    ceq* boxed = ctempl_box::Create(0);
    With(boxed->firstChild, {Char('a'), Symbol(378), Char('b')});
    boxed->nudge = {64, -32};
    boxed->firstChild->nudge = {3, 5};
    ceq* root = With(Box(), {Char('x'), boxed});
    Lay(root);
    epsf_export_scope scope(&eq);
    ASSERT_TRUE(scope.Ok());
    // Inside the scope the equation is at the export zoom.
    EXPECT_EQ(eq.zoom, 3200u);
    const std::vector<Placement> before = Rects(root);
    size_t checked = 0;
    for (const auto& chain : Chains(scope.Items())) {
        for (const epsf_t* item : chain) {
            EXPECT_EQ(item->rect, Absolute(item->node)) << "kind " << item->node->kind;
            ++checked;
        }
    }
    // The row's and the content's boxes, four characters and the frame node; no template item (no background).
    EXPECT_EQ(checked, 7u);
    // The items' rectangles are in their own records: collecting again from the laid-out tree gives the same.
    epsf_items again(epsf_compare_items, epsf_free_items);
    ASSERT_TRUE(epsf_collect_items(again, root, root->box));
    EXPECT_EQ(ItemCount(again), checked);
    ExpectSameRects(before, Rects(root));
}

TEST_F(ExportTest, AnEmptyRootGivesOneBoxItem) {
    Lay(Box());
    epsf_export_scope scope(&eq);
    ASSERT_TRUE(scope.Ok());
    const auto chains = Chains(scope.Items());
    ASSERT_EQ(chains.size(), 1u);
    ASSERT_EQ(chains[0].size(), 1u);
    EXPECT_EQ(chains[0][0]->node->kind, ceq::kBox);
}

TEST_F(ExportTest, ANullNodeCollectsNothing) {
    epsf_items tree(epsf_compare_items, epsf_free_items);
    EXPECT_FALSE(epsf_collect_items(tree, nullptr, myrect()));
    EXPECT_TRUE(tree.IsEmpty());
}

// A small tree with hand-set rectangles: the collection reads only the records, no layout is needed.
ceq* Placed(ceq* node, int32_t l, int32_t t, int32_t r, int32_t b) {
    node->box.Set(l, t, r, b);
    return node;
}

struct ChainCase {
    const char* name;
    ceq* (*build)();
    // Checks on the container; the root is the tree's own root.
    void (*check)(const epsf_items& tree, const ceq* root);
};

ceq* TwoEqualCharacters() {
    return Placed(With(Box(), {Placed(Char('a'), 0, 0, 10, 12), Placed(Char('a'), 10, 0, 20, 12)}), 0, 0, 20, 12);
}
void CheckTwoEqualCharacters(const epsf_items& tree, const ceq* root) {
    const auto chars = Chains(tree);
    ASSERT_EQ(chars.size(), 2u);  // the row's box and one chain of characters
    EXPECT_EQ(chars[0][0]->node, root);
    ASSERT_EQ(chars[1].size(), 2u);
    EXPECT_EQ(chars[1][0]->node, root->firstChild);
    EXPECT_EQ(chars[1][1]->node, root->firstChild->next);
    EXPECT_LT(chars[1][0]->rect.left, chars[1][1]->rect.left);
}

ceq* CharacterWithTwoAccents() {
    ceq* c = Placed(Char('a'), 5, 0, 15, 12);
    ceq::AttachAccentAt2(c, Placed(Accent(2, 2, 290), 1, -4, 9, 0));
    ceq::AttachAccentAt2(c, Placed(Accent(2, 3, 291), 2, -8, 8, -4));
    c->nudge = {1, 2};
    return Placed(With(Box(), {c}), 0, 0, 20, 12);
}
void CheckCharacterWithTwoAccents(const epsf_items& tree, const ceq* root) {
    EXPECT_EQ(ItemsOfKind(tree, ceq::kChar).size(), 1u);
    const auto accents = ItemsOfKind(tree, ceq::kAccent);
    ASSERT_EQ(accents.size(), 2u);
    // Each accent is moved by the character's absolute place and its own nudge.
    const ceq* c = root->firstChild;
    for (const epsf_t* a : accents) {
        myrect expected = a->node->box;
        expected.Offset(c->box.left + c->nudge.x + a->node->nudge.x, c->box.top + c->nudge.y + a->node->nudge.y);
        EXPECT_EQ(a->rect, expected);
    }
}

ceq* MatrixWithFourLines() {
    ceq* m = ctempl_matrix::Create(3, 2, 1, 0);
    auto* record = static_cast<cinfo_matrix*>(m->info);
    const struct {
        bool horizontal;
        uint32_t index;
    } lines[] = {{true, 0}, {true, 1}, {false, 0}, {false, 2}};
    int32_t at = 0;
    for (const auto& l : lines) {
        ceq* line = Placed(ceq::Create(ceq::kStretchy, l.horizontal ? 23 : 22, 0), at, at, at + 4, at + 40);
        line->nudge = {100, 100};  // a line node's own nudge does not apply
        line->parent = m;
        at += 5;
        if (l.horizontal) {
            record->SetHLine(l.index, 0, 2, line);
        } else {
            record->SetVLine(l.index, 0, 1, line);
        }
    }
    Placed(m, 30, 40, 90, 120)->nudge = {2, 3};
    return Placed(With(Box(), {m}), 0, 0, 100, 130);
}
void CheckMatrixWithFourLines(const epsf_items& tree, const ceq* root) {
    const ceq* m = root->firstChild;
    const auto lines = ItemsOfKind(tree, ceq::kStretchy);
    ASSERT_EQ(lines.size(), 4u);
    for (const epsf_t* l : lines) {
        myrect expected = l->node->box;
        expected.Offset(m->box.left + m->nudge.x, m->box.top + m->nudge.y);
        EXPECT_EQ(l->rect, expected);
    }
    EXPECT_TRUE(ItemsOfKind(tree, ceq::kTemplate).empty());
}

ceq* BoxTemplateWithoutBackground() { return Placed(With(Box(), {Placed(ctempl_box::Create(0), 0, 0, 9, 9)}), 0, 0, 9, 9); }
void CheckNoTemplateItem(const epsf_items& tree, const ceq*) { EXPECT_TRUE(ItemsOfKind(tree, ceq::kTemplate).empty()); }

ceq* BoxTemplateWithBackground() {
    ceq* t = Placed(ctempl_box::Create(0), 2, 3, 9, 9);
    t->firstChild->next->background = 4;
    return Placed(With(Box(), {t}), 0, 0, 9, 9);
}
void CheckOneTemplateItem(const epsf_items& tree, const ceq* root) {
    const auto templates = ItemsOfKind(tree, ceq::kTemplate);
    ASSERT_EQ(templates.size(), 1u);
    EXPECT_EQ(templates[0]->node, root->firstChild);
    EXPECT_EQ(templates[0]->rect, root->firstChild->box);
}

ceq* BoxInsideEqualBox() {
    ceq* t = Placed(ctempl_box::Create(0), 5, 5, 50, 50);
    Placed(t->firstChild, 1, 1, 40, 40);
    return Placed(With(Box(), {t}), 0, 0, 60, 60);
}
void CheckOuterBoxFirst(const epsf_items& tree, const ceq* root) {
    const auto boxes = ItemsOfKind(tree, ceq::kBox);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]->node, root);
    EXPECT_EQ(boxes[1]->node, root->firstChild->firstChild);
    EXPECT_EQ(epsf_compare_items(boxes[1], boxes[0]), 1);
    EXPECT_EQ(epsf_compare_items(boxes[0], boxes[1]), -1);
}

ceq* TwoEqualBoxesOnOnePlace() {
    return Placed(With(Box(), {Placed(Box(), 10, 10, 20, 20), Placed(Box(), 10, 10, 20, 20)}), 0, 0, 100, 100);
}
void CheckThreeEntries(const epsf_items& tree, const ceq*) {
    const auto chains = Chains(tree);
    ASSERT_EQ(chains.size(), 3u);
    for (const auto& c : chains) {
        EXPECT_EQ(c.size(), 1u);
    }
}

ceq* StretchyBesideCharacter() {
    return Placed(With(Box(), {Placed(Char('a'), 0, 0, 10, 10), Placed(ceq::Create(ceq::kStretchy, 0, 'a'), 0, 0, 10, 10),
                               Placed(ceq::Create(ceq::kStretchy, 0, 'a'), 20, 0, 30, 10)}),
                  0, 0, 30, 10);
}
void CheckStretchyApart(const epsf_items& tree, const ceq*) {
    for (const auto& c : Chains(tree)) {
        EXPECT_EQ(c.size(), 1u);
    }
    EXPECT_EQ(Chains(tree).size(), 4u);
    const auto kinds = Chains(tree);
    EXPECT_EQ(kinds[0][0]->node->kind, ceq::kBox);
    EXPECT_EQ(kinds[1][0]->node->kind, ceq::kChar);
    EXPECT_EQ(kinds[2][0]->node->kind, ceq::kStretchy);
}

TEST_F(ExportTest, ChainsAndOrder) {
    const ChainCase cases[] = {
        {"two equal characters chain, left first", TwoEqualCharacters, CheckTwoEqualCharacters},
        {"a character with two accents gives three items", CharacterWithTwoAccents, CheckCharacterWithTwoAccents},
        {"matrix lines relative to the matrix, no template item", MatrixWithFourLines, CheckMatrixWithFourLines},
        {"box template without background", BoxTemplateWithoutBackground, CheckNoTemplateItem},
        {"box template with background", BoxTemplateWithBackground, CheckOneTemplateItem},
        {"box inside an equal box orders after it", BoxInsideEqualBox, CheckOuterBoxFirst},
        {"equal boxes with identical rectangles stay apart", TwoEqualBoxesOnOnePlace, CheckThreeEntries},
        {"stretchy symbols never chain with characters", StretchyBesideCharacter, CheckStretchyApart},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.name);
        ceq* root = c.build();
        const std::vector<Placement> before = Rects(root);
        {
            epsf_items tree(epsf_compare_items, epsf_free_items);
            ASSERT_TRUE(epsf_collect_items(tree, root, root->box));
            c.check(tree, root);
        }
        ExpectSameRects(before, Rects(root));
        ceq::DeleteTree(root);
    }
}

TEST_F(ExportTest, KeysDecideInTheirOrder) {
    ceq* a = Char('a');
    ceq* b = Char('a');
    epsf_t ia;
    epsf_t ib;
    ia.node = a;
    ib.node = b;
    EXPECT_EQ(epsf_compare_items(&ia, &ib), 0);
    // Position plays no part for characters.
    ib.rect.Set(100, 100, 200, 200);
    EXPECT_EQ(epsf_compare_items(&ia, &ib), 0);
    b->color = 3;
    EXPECT_EQ(epsf_compare_items(&ia, &ib), -1);
    a->nudge.y = 1;  // the nudge comes before the colour
    EXPECT_EQ(epsf_compare_items(&ia, &ib), 1);
    a->nudge.y = 0;
    a->style = 0x100;  // only the low byte of the style counts
    EXPECT_EQ(epsf_compare_items(&ia, &ib), -1);
    a->size = 4;
    EXPECT_EQ(epsf_compare_items(&ia, &ib), 1);
    ia.node = nullptr;
    EXPECT_EQ(epsf_compare_items(&ia, &ib), -1);
    EXPECT_EQ(epsf_compare_items(&ib, &ia), -1);
    ceq::Delete(a);
    ceq::Delete(b);
}

TEST_F(ExportTest, TheBackgroundOrdersReversedForEqualBoxes) {
    ceq* a = Box();
    ceq* b = Box();
    epsf_t ia;
    epsf_t ib;
    ia.node = a;
    ib.node = b;
    ia.rect.Set(0, 0, 10, 10);
    ib.rect.Set(5, 0, 15, 10);  // neither inside the other: the left decides
    EXPECT_EQ(epsf_compare_items(&ia, &ib), -1);
    ib.rect = ia.rect;
    ib.rect.right = 20;  // a inside b
    EXPECT_EQ(epsf_compare_items(&ia, &ib), 1);
    ceq::Delete(a);
    ceq::Delete(b);
}

// ---- Front end ----

ceq* Sample() {
    ceq* f = ctempl_box::Create(0);
    With(f->firstChild, {Char('a'), Symbol(378), Char('b')});
    return With(Box(), {Char('x'), f, Char('y')});
}

TEST_F(ExportTest, ZoomAndLayoutComeBackOnEveryPath) {
    eq.zoom = 150;
    Lay(Sample());
    const std::vector<Placement> user = Rects(eq.root);
    {
        epsf_export_scope scope(&eq);
        ASSERT_TRUE(scope.Ok());
        EXPECT_EQ(eq.zoom, 3200u);
        EXPECT_EQ(epsf_state().equation, &eq);
        EXPECT_GT(eq.root->box.Width(), user.front().box.Width() * 15);
    }
    EXPECT_EQ(eq.zoom, 150u);
    EXPECT_EQ(epsf_state().equation, nullptr);
    ExpectSameRects(user, Rects(eq.root));

    // Allocation failure at the fifth item: false, the partial container freed (no leak), all restored.
    epsf_fail_item_allocation_at(5);
    {
        epsf_export_scope scope(&eq);
        EXPECT_FALSE(scope.Ok());
    }
    epsf_fail_item_allocation_at(0);
    EXPECT_EQ(eq.zoom, 150u);
    EXPECT_EQ(epsf_state().equation, nullptr);
    ExpectSameRects(user, Rects(eq.root));

    // An integer thrown by a writer inside the scope.
    try {
        epsf_export_scope scope(&eq);
        ASSERT_TRUE(scope.Ok());
        throw kQxErrOutOfMemory;
    } catch (uint32_t e) {
        EXPECT_EQ(e, kQxErrOutOfMemory);
    }
    EXPECT_EQ(eq.zoom, 150u);
    EXPECT_EQ(epsf_state().equation, nullptr);
    ExpectSameRects(user, Rects(eq.root));
}

TEST_F(ExportTest, ASecondExportWhileOneRunsIsRefused) {
    eq.zoom = 200;
    Lay(Sample());
    const std::vector<Placement> user = Rects(eq.root);
    {
        epsf_export_scope outer(&eq);
        ASSERT_TRUE(outer.Ok());
        const std::vector<Placement> exported = Rects(eq.root);
        {
            epsf_export_scope inner(&eq);
            EXPECT_FALSE(inner.Ok());
        }
        // The refused export changed nothing of the running one.
        EXPECT_EQ(eq.zoom, 3200u);
        EXPECT_EQ(epsf_state().equation, &eq);
        ExpectSameRects(exported, Rects(eq.root));
        EXPECT_FALSE(Chains(outer.Items()).empty());
    }
    EXPECT_EQ(eq.zoom, 200u);
    ExpectSameRects(user, Rects(eq.root));
}

TEST_F(ExportTest, TheExportStartsWithEmptyFontLists) {
    Lay(Sample());
    auto* name = new epsf_fontname_t();
    name->family = "Fixture";
    epsf_state().unresolvedFonts.Append(&name, 1);
    auto* used = new mystring("Fixture-Bold");
    epsf_state().documentFonts.Append(&used, 1);
    {
        epsf_export_scope scope(&eq);
        EXPECT_EQ(epsf_state().unresolvedFonts.GetCount(), 0u);
        EXPECT_EQ(epsf_state().documentFonts.GetCount(), 0u);
    }
    epsf_SetColorMode(1);
    EXPECT_EQ(epsf_GetColorMode(), 1u);
    epsf_SetColorMode(0);
}

ceq* RowOfEqualCharacters(uint32_t count) {
    ceq* root = Box();
    ceq* list = nullptr;
    ceq* last = nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        ceq* c = Char('a');
        if (list == nullptr) {
            list = c;
        } else {
            ceq::InsertListAfter(last, c);
        }
        last = c;
    }
    ceq::SetChildren(root, list);
    return root;
}

TEST_F(ExportTest, EqualCharactersCostABoundedNumberOfComparisons) {
    constexpr uint32_t kCount = 20000;
    Lay(RowOfEqualCharacters(kCount));
    std::vector<myrect> first;
    // The second export reuses the blocks the first one's items lived in (more than are kept between exports)
    // and must get complete, equal items again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        epsf_reset_compare_count();
        epsf_export_scope scope(&eq);
        ASSERT_TRUE(scope.Ok());
        EXPECT_LE(epsf_compare_count(), 40u * (kCount + 1));
        const auto chains = Chains(scope.Items());
        ASSERT_EQ(chains.size(), 2u);
        ASSERT_EQ(chains[1].size(), kCount);
        std::vector<myrect> rects;
        for (const epsf_t* item : chains[1]) {
            rects.push_back(item->rect);
        }
        if (round == 0) {
            first = rects;
        } else {
            EXPECT_EQ(rects, first);
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace exporttest
