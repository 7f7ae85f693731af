// Delete and Backspace: what each press removes, how runs of presses merge into one undo step, and that Undo and
// Redo restore the tree exactly (the QXF text with the clock fixed, every link, and the layout an incremental
// relayout leaves equal to a full one).
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "editing/caction_delete.h"
#include "editing/editing_fixture.h"
#include "model/info.h"

namespace editing_test {
namespace QX_TEST_FILE {
namespace {

class DeleteTest : public EngineTest {
protected:
    // The layout the last edit left, compared with a full layout of the same tree.
    std::string LayoutDrift() {
        std::map<const ceq*, std::pair<myrect, int32_t>> seen;
        std::function<void(const ceq*)> collect = [&](const ceq* n) {
            for (; n != nullptr; n = n->next) {
                seen[n] = {n->box, n->baseline};
                collect(n->firstChild);
            }
        };
        collect(e->GetRoot());
        e->ForceLayoutBox(e->GetRoot());
        std::string out;
        for (const auto& [node, was] : seen) {
            if (!(node->box == was.first) || node->baseline != was.second) {
                out += "node " + std::to_string(node->serial) + " (kind " + std::to_string(node->kind) +
                       ") laid out stale\n";
            }
        }
        return out;
    }
    std::string Check() { return Invariants() + LayoutDrift(); }

    // Presses the keys ('D' Delete, 'B' Backspace) at the caret; checks the content after them and the number of
    // undo steps they made, then walks the steps back (each Undo exact), forth and back again.
    void Presses(const std::string& keys, const std::string& expected, uint32_t steps) {
        const std::string before = Qxf();
        const uint32_t base = e->actionManager.undoCount;
        for (char k : keys) {
            if (k == 'D') {
                e->Delete();
            } else {
                e->BackDelete();
            }
            EXPECT_EQ(Check(), "") << "after " << k;
        }
        EXPECT_EQ(Content(), expected);
        EXPECT_EQ(e->actionManager.undoCount - base, steps);
        const std::string after = Qxf();
        for (int round = 0; round < 2; ++round) {
            for (uint32_t i = 0; i < steps; ++i) {
                ASSERT_TRUE(e->actionManager.Undo());
                EXPECT_EQ(Check(), "") << "undo " << i;
            }
            EXPECT_DOC_EQ(Qxf(), before);
            for (uint32_t i = 0; i < steps; ++i) {
                ASSERT_TRUE(e->actionManager.Redo());
                EXPECT_EQ(Check(), "") << "redo " << i;
            }
            EXPECT_DOC_EQ(Qxf(), after);
        }
        // Left undone: the next Load destroys the commands in that state (LeakSanitizer watches what they free).
        for (uint32_t i = 0; i < steps; ++i) {
            ASSERT_TRUE(e->actionManager.Undo());
        }
        EXPECT_DOC_EQ(Qxf(), before);
    }
    caction_deletion* Top() { return static_cast<caction_deletion*>(e->actionManager.GetUndoTop()); }
    ceq* Line(int i) { return Child(e->GetRoot(), i); }
};

TEST_F(DeleteTest, PressesRemoveAndRestoreExactly) {
    const struct {
        const char* content;
        int line;    // -1: the root box itself
        int caret;   // index of the caret element, -1 for the start of the box
        const char* keys;
        const char* expected;
        uint32_t steps;
    } cases[] = {
        {"\\B{\\C(ab)}", -1, -1, "DD", "\\B{}", 1},
        {"\\B{\\C(abc)}", -1, 2, "BBB", "\\B{}", 1},
        {"\\B{\\C(abc)}", -1, 0, "DB", "\\B{\\C(c)}", 2},  // a Backspace after Deletes is a new step
        {"\\B{\\C(a)\\SP(3)&\\C(b)}", -1, 0, "DD", "\\B{\\C(ab)}", 1},
        {"\\B{\\A(2,5){\\A(0,3){\\C(x)}}}", -1, 0, "B", "\\B{\\A(0,3){\\C(x)}}", 1},
        {"\\B{\\A(2,5){\\A(0,3){\\C(x)}}}", -1, -1, "DD", "\\B{\\C(x)}", 2},
        {"\\B{\\C(a)\\T(49){\\B{\\C(x)}\\A(2,3)}}", -1, 1, "B", "\\B{\\C(ax)}", 1},
        {"\\B{\\T(48){\\B{\\C(xy)}\\A(0,3)}\\C(z)}", -1, 0, "BB", "\\B{\\C(xz)}", 2},
        {"\\M(1,0){\\B{\\C(ab)}\\B{\\C(cd)}}", 0, 1, "D", "\\B{\\C(abcd)}", 1},
        {"\\M(1,0){\\B{\\C(ab)}\\B{\\C(cd)}}", 1, -1, "B", "\\B{\\C(abcd)}", 1},
        {"\\M(1,0){\\B{}\\B{\\C(cd)}}", 0, -1, "D", "\\B{\\C(cd)}", 1},
        {"\\M(1,0){\\B{\\C(ab)}\\B{\\C(cd)}\\B{\\C(ef)}}", 1, -1, "B", "\\M(1,0){\\B{\\C(abcd)}\\B{\\C(ef)}}", 1},
        {"\\M(1,0){\\B{\\C(ab)}\\B{\\C(cd)}\\B{\\C(ef)}}", 1, 1, "D", "\\M(1,0){\\B{\\C(ab)}\\B{\\C(cdef)}}", 1},
        {"\\M(1,0){\\B{\\C(ab)}\\B{}\\B{\\C(ef)}}", 0, 1, "DD", "\\B{\\C(abef)}", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.content) + " " + c.keys);
        Load(c.content);
        ceq* box = c.line < 0 ? e->GetRoot() : Line(c.line);
        PlaceCaret(box, c.caret < 0 ? nullptr : Child(box, c.caret));
        Presses(c.keys, c.expected, c.steps);
    }
}

TEST_F(DeleteTest, ARunOfDeletesIsOneStepAndUndoSelectsItWithItsLinksBack) {
    Load("\\B{\\C(ab)}");
    ceq* root = e->GetRoot();
    ceq* a = Child(root, 0);
    ceq* b = Child(root, 1);
    PlaceCaret(root, nullptr);
    EXPECT_TRUE(e->Delete());
    EXPECT_FALSE(e->Delete());  // merged: reported false, removed all the same
    EXPECT_EQ(root->firstChild, nullptr);
    EXPECT_EQ(e->actionManager.undoCount, 1u);
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_EQ(root->firstChild, a);
    EXPECT_EQ(a->previous, nullptr);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->previous, a);
    EXPECT_EQ(b->next, nullptr);
    EXPECT_EQ(b->parent, root);
    EXPECT_EQ(e->hasSelection, 1);
    EXPECT_EQ(e->selFromBox, root);
    EXPECT_EQ(e->selFromElement, nullptr);
    EXPECT_EQ(e->selToElement, b);
    EXPECT_EQ(e->currentBox, nullptr);  // Delete's Undo leaves no caret box while the run is selected
    EXPECT_EQ(e->caretElement, nullptr);
    EXPECT_EQ(Invariants(), "");

    // A run that did not start the box: the element after it gets the run's last element back.
    Load("\\B{\\C(abcd)}");
    root = e->GetRoot();
    PlaceCaret(root, Child(root, 0));
    ceq* d = Child(root, 3);
    e->Delete();
    e->Delete();
    EXPECT_EQ(d->previous, Child(root, 0));
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_EQ(d->previous, Child(root, 2));
    EXPECT_EQ(Child(root, 1)->previous, Child(root, 0));
    EXPECT_EQ(Invariants(), "");
}

TEST_F(DeleteTest, RecordsOfMergedRuns) {
    Load("\\B{\\C(abcde)}");
    ceq* root = e->GetRoot();
    ceq* n[5];
    for (int i = 0; i < 5; ++i) {
        n[i] = Child(root, i);
    }
    PlaceCaret(root, n[0]);
    for (int i = 0; i < 3; ++i) {
        e->Delete();
    }
    ASSERT_EQ(Top()->Kind(), ceqn_delete_info::kNormal);
    const auto* r = static_cast<const cdelete_normal_info*>(Top()->record.GetRecord());
    EXPECT_EQ(r->box, root);
    EXPECT_EQ(r->before, n[0]);
    EXPECT_EQ(r->first, n[1]);  // leftmost
    EXPECT_EQ(r->last, n[3]);   // rightmost
    EXPECT_EQ(r->lastRemoved, n[3]);
    EXPECT_EQ(n[1]->next, n[2]);  // the run stays linked in order
    EXPECT_EQ(n[3]->previous, n[2]);

    Load("\\B{\\C(abcde)}");
    root = e->GetRoot();
    for (int i = 0; i < 5; ++i) {
        n[i] = Child(root, i);
    }
    PlaceCaret(root, n[3]);
    for (int i = 0; i < 3; ++i) {
        e->BackDelete();
    }
    ASSERT_EQ(Top()->Kind(), ceqn_delete_info::kNormal);
    r = static_cast<const cdelete_normal_info*>(Top()->record.GetRecord());
    EXPECT_EQ(r->before, n[0]);  // left of all three
    EXPECT_EQ(r->first, n[1]);   // the last one removed
    EXPECT_EQ(r->lastRemoved, n[1]);
    EXPECT_EQ(r->last, n[3]);
    EXPECT_EQ(e->caretElement, n[0]);

    // A record frees nothing it points at.
    {
        ceqn_delete_info holder;
        auto* own = new cdelete_normal_info();
        own->box = root;
        own->first = own->last = own->lastRemoved = n[0];
        holder.SetNormal(own);
    }
    EXPECT_EQ(n[0]->parent, root);
    EXPECT_EQ(Invariants(), "");
}

TEST_F(DeleteTest, ATemplateIsSelectedFirstAndRemovedByTheNextPress) {
    Load("\\B{\\C(a)\\T(6){\\B{\\C(x)}\\B{\\C(y)}\\V(23)}\\C(b)}");
    ceq* root = e->GetRoot();
    ceq* fraction = Child(root, 1);
    const std::string before = Qxf();
    PlaceCaret(root, Child(root, 0));
    EXPECT_FALSE(e->Delete());
    EXPECT_EQ(e->actionManager.undoCount, 0u);  // nothing recorded
    EXPECT_EQ(e->actionManager.mergeOpen, 0);
    EXPECT_EQ(e->hasSelection, 1);
    EXPECT_EQ(e->selFromElement, Child(root, 0));
    EXPECT_EQ(e->selToElement, fraction);
    EXPECT_EQ(e->currentBox, nullptr);
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_TRUE(e->Delete());
    EXPECT_EQ(Content(), "\\B{\\C(ab)}");
    EXPECT_EQ(e->actionManager.undoCount, 1u);
    EXPECT_EQ(e->actionManager.mergeOpen, 0);
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_EQ(Check(), "");

    // Backspace selects it the same way and keeps the caret box.
    PlaceCaret(root, fraction);
    EXPECT_FALSE(e->BackDelete());
    EXPECT_EQ(e->hasSelection, 1);
    EXPECT_EQ(e->selToElement, fraction);
    EXPECT_EQ(e->currentBox, root);
    EXPECT_TRUE(e->BackDelete());
    EXPECT_EQ(Content(), "\\B{\\C(ab)}");
}

TEST_F(DeleteTest, AccentsComeOffOneAtATimeAndGoBackWhereTheyWere) {
    Load("\\B{\\A(2,5){\\A(0,3){\\C(x)}}}");
    ceq* root = e->GetRoot();
    ceq* x = Child(root, 0);
    auto* info = static_cast<cinfo_char*>(x->info);
    ceq* low = info->accents[0];
    ceq* high = info->accents[2];
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    PlaceCaret(root, x);
    EXPECT_TRUE(e->BackDelete());
    EXPECT_EQ(Top()->Kind(), ceqn_delete_info::kAccent);
    EXPECT_EQ(e->actionManager.mergeOpen, 0);
    EXPECT_EQ(info->accents[2], nullptr);
    EXPECT_EQ(info->accents[0], low);
    EXPECT_EQ(e->caretElement, x);  // the caret stays after the character
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_EQ(info->accents[2], high);
    EXPECT_EQ(info->accentChain, low);
    EXPECT_EQ(low->nextAccent, high);
    EXPECT_EQ(high->parent, x);
    EXPECT_EQ(e->caretElement, x);
    EXPECT_EQ(Check(), "");
}

TEST_F(DeleteTest, UnwrappingAnAccentTemplateLeavesItsContentAndTheCaretAfterIt) {
    Load("\\B{\\T(49){\\B{\\C(x)}\\A(2,3)}}");
    ceq* root = e->GetRoot();
    ceq* accentTemplate = Child(root, 0);
    ceq* x = Child(accentTemplate->firstChild, 0);
    PlaceCaret(root, accentTemplate);
    EXPECT_TRUE(e->BackDelete());
    EXPECT_EQ(Content(), "\\B{\\C(x)}");
    EXPECT_EQ(root->firstChild, x);
    EXPECT_EQ(e->currentBox, root);
    EXPECT_EQ(e->caretElement, x);
    const auto* r = static_cast<const cdelete_template_accent_info*>(Top()->record.GetRecord());
    EXPECT_EQ(r->templateNode, accentTemplate);
    EXPECT_EQ(r->firstContent, x);
    EXPECT_EQ(r->lastContent, x);
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_EQ(root->firstChild, accentTemplate);
    EXPECT_EQ(x->parent, accentTemplate->firstChild);
    EXPECT_EQ(e->caretElement, accentTemplate);
    EXPECT_EQ(Check(), "");

    // Content of several elements: the record keeps both ends, and Undo returns all of it to the slot.
    Load("\\B{\\C(a)\\T(49){\\B{\\C(xyz)}\\A(2,3)}\\C(b)}");
    root = e->GetRoot();
    accentTemplate = Child(root, 1);
    ceq* slot = accentTemplate->firstChild;
    ceq* first = Child(slot, 0);
    ceq* last = Child(slot, 2);
    const std::string before = Qxf();
    PlaceCaret(root, accentTemplate);
    EXPECT_TRUE(e->BackDelete());
    EXPECT_EQ(Content(), "\\B{\\C(axyzb)}");
    EXPECT_EQ(e->caretElement, last);
    r = static_cast<const cdelete_template_accent_info*>(Top()->record.GetRecord());
    EXPECT_EQ(r->firstContent, first);
    EXPECT_EQ(r->lastContent, last);
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_EQ(slot->firstChild, first);
    EXPECT_EQ(last->parent, slot);
    EXPECT_EQ(Check(), "");
}

TEST_F(DeleteTest, JoiningTwoLinesMakesOneBoxInTheMultiLineBoxsPlace) {
    Load("\\M(1,0){\\B{\\C(ab)}\\B{\\C(cd)}}");
    ceq* block = e->GetRoot();
    ceq* first = Line(0);
    ceq* b = Child(first, 1);
    PlaceCaret(first, b);
    EXPECT_TRUE(e->Delete());
    ceq* merged = e->GetRoot();
    EXPECT_EQ(merged->kind, ceq::kBox);
    EXPECT_EQ(Content(), "\\B{\\C(abcd)}");
    EXPECT_EQ(e->currentBox, merged);
    EXPECT_EQ(e->caretElement, b);
    EXPECT_EQ(Top()->Kind(), ceqn_delete_info::kMultiboxToBox);
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_EQ(e->GetRoot(), block);
    EXPECT_EQ(e->currentBox, first);
    EXPECT_EQ(e->caretElement, b);
    EXPECT_EQ(Check(), "");
    ASSERT_TRUE(e->actionManager.Redo());
    EXPECT_EQ(e->GetRoot(), merged);  // the same box again
    EXPECT_EQ(Check(), "");

    // Three lines, Backspace at the start of line 2: the caret stands at the join.
    Load("\\M(1,0){\\B{\\C(ab)}\\B{\\C(cd)}\\B{\\C(ef)}}");
    ceq* one = Line(0);
    ceq* oneEnd = Child(one, 1);
    PlaceCaret(Line(1), nullptr);
    EXPECT_TRUE(e->BackDelete());
    EXPECT_EQ(e->currentBox, one);
    EXPECT_EQ(e->caretElement, oneEnd);
    EXPECT_EQ(Top()->Kind(), ceqn_delete_info::kMultiboxToMultibox);
}

TEST_F(DeleteTest, NothingToRemoveFailsAndEndsTheRun) {
    const struct {
        const char* content;
        int line;
        int caret;
        bool backward;
    } cases[] = {
        {"\\B{\\C(a)}", -1, 0, false},
        {"\\B{\\C(a)}", -1, -1, true},
        {"\\B{}", -1, -1, false},
        {"\\M(1,0){\\B{\\C(a)}\\B{\\C(b)}}", 1, 0, false},
        {"\\M(1,0){\\B{\\C(a)}\\B{\\C(b)}}", 0, -1, true},
        {"\\B{\\T(6){\\B{\\C(x)}\\B{\\C(y)}\\V(23)}}", 0, 0, false},  // the end of a slot
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        Load(c.content);
        ceq* box = c.line < 0 ? e->GetRoot() : Line(c.line);
        if (c.line == 0 && e->GetRoot()->kind == ceq::kBox) {
            box = Child(e->GetRoot(), 0)->firstChild;  // the numerator
        }
        PlaceCaret(box, c.caret < 0 ? nullptr : Child(box, c.caret));
        const std::string before = Qxf();
        e->actionManager.mergeOpen = 1;
        EXPECT_FALSE(c.backward ? e->BackDelete() : e->Delete());
        EXPECT_DOC_EQ(Qxf(), before);
        EXPECT_EQ(e->actionManager.undoCount, 0u);
        EXPECT_EQ(e->actionManager.mergeOpen, 0);
    }

    // Type a, Delete at the end: the next character starts a new step.
    Load("\\B{}");
    Type("a");
    EXPECT_FALSE(e->Delete());
    Type("b");
    EXPECT_EQ(e->actionManager.undoCount, 2u);
}

TEST_F(DeleteTest, ARunStopsAtAnAccentAndTheRunSoFarStaysOneStep) {
    // x, x with a dot, y: Delete three times removes x, the dot, then the bare x, as three steps.
    Load("\\B{\\C(x)\\A(2,5){\\C(x)}\\C(y)}");
    PlaceCaret(e->GetRoot(), nullptr);
    Presses("DDD", "\\B{\\C(y)}", 3);
    // Backspace meets an accent template the same way.
    Load("\\B{\\T(49){\\B{\\C(x)}\\A(2,3)}\\C(ab)}");
    PlaceCaret(e->GetRoot(), Child(e->GetRoot(), 2));
    Presses("BBBB", "\\B{}", 3);
}

TEST_F(DeleteTest, AnAccentTemplateWithAnEmptySlotIsSelectedAndRestoredWhole) {
    Load("\\B{\\C(a)\\T(49){\\B{}\\A(2,3)}}");
    ceq* root = e->GetRoot();
    const std::string before = Qxf();
    PlaceCaret(root, Child(root, 1));
    EXPECT_FALSE(e->BackDelete());
    EXPECT_EQ(e->hasSelection, 1);
    EXPECT_EQ(e->selToElement, Child(root, 1));
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_TRUE(e->BackDelete());
    EXPECT_EQ(Content(), "\\B{\\C(a)}");
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_EQ(Check(), "");
}

TEST_F(DeleteTest, WithASelectionBothKeysRemoveItAsOneBlock) {
    for (bool backward : {false, true}) {
        Load("\\B{\\C(abcd)}");
        ceq* root = e->GetRoot();
        const std::string before = Qxf();
        Select(root, Child(root, 2), root, Child(root, 0));
        EXPECT_TRUE(backward ? e->BackDelete() : e->Delete());
        EXPECT_EQ(Content(), "\\B{\\C(ad)}");
        EXPECT_EQ(e->actionManager.mergeOpen, 0);
        ASSERT_TRUE(e->actionManager.Undo());
        EXPECT_DOC_EQ(Qxf(), before);
        EXPECT_EQ(e->hasSelection, 1);
        ASSERT_TRUE(e->actionManager.Redo());
        EXPECT_EQ(Content(), "\\B{\\C(ad)}");
        EXPECT_EQ(Invariants(), "");
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace editing_test
