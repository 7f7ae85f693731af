// The format commands through their entry points: each is one undo step whose Undo gives back the QXF text and the
// selection exactly; the refusals without a selection; the background bit, the box rule and the style sheet.
#include <functional>
#include <map>
#include <string>

#include "editing/caction_format.h"
#include "editing/editing_fixture.h"
#include "model/ceq.h"

namespace editing_test {
namespace QX_TEST_FILE {
namespace {

// Checks the engine's format commands by comparing the document text, node fields and action
// manager before and after each step. The shared helper runs a command, undoes it, redoes it and
// undoes it again, so it leaves the document unformatted with the command ready for another Redo.
// Tests that look at single flags or at refusals call the commands directly and read the nodes,
// the undo count or the message sink. The last test replaces the whole style sheet and follows its
// effect down to the layout box of every node.
class FormatCommandsTest : public EngineTest {
protected:
    // "ab", a fraction x over y and "c", all selected.
    void LoadAndSelectAll() {
        Load("\\B{\\C(ab)\\T(6){\\B{\\C(x)}\\B{\\C(y)}\\V(23)}\\C(c)}");
        ceq* root = e->GetRoot();
        // The start element is the one before the range and the end element is the last one in it.
        // A null start therefore means from the beginning of the box.
        Select(root, nullptr, root, ceq::LastSibling(root->firstChild));
    }
    struct SelectionEnds {
        // The ends are compared by address, so Undo has to bring back the same nodes; equal copies
        // in the same places would not pass.
        ceq *fromBox, *toBox, *fromElement, *toElement;
        bool operator==(const SelectionEnds&) const = default;
    };
    SelectionEnds Ends() const { return {e->selFromBox, e->selToBox, e->selFromElement, e->selToElement}; }
    // Do, Undo and Redo of one recorded command: each QXF-exact, the tree sound after each, Undo and Redo refused
    // by the command in the wrong state, and the selection back where it was after Undo.
    void ExpectExactSteps(const std::function<bool()>& run) {
        // Everything to compare with is read before the command runs, because the command may move
        // the selection in the engine.
        const std::string before = Qxf();
        const bool hadSelection = e->hasSelection != 0;
        const SelectionEnds ends = Ends();
        // A failed ASSERT leaves this helper but not the calling test, which goes on with its next
        // statement.
        ASSERT_TRUE(run());
        EXPECT_EQ(Invariants(), "");
        const std::string after = Qxf();
        // Without this check a command that returned true but did nothing would pass all the Undo
        // and Redo comparisons below.
        EXPECT_NE(after, before) << "the command changed nothing";
        ceqn_action* top = e->actionManager.GetUndoTop();
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->state, ceqn_action::kDone);
        // The action is called directly here, past the manager, to show that it guards its own
        // state. A second Redo is refused before it can apply the format twice.
        EXPECT_FALSE(top->Redo()) << "Redo of a done command";
        ASSERT_TRUE(e->actionManager.Undo());
        EXPECT_DOC_EQ(Qxf(), before);
        EXPECT_EQ(Invariants(), "");
        // The ends are compared only if there was a selection to return to.
        if (hadSelection) {
            EXPECT_EQ(e->hasSelection, 1);
            EXPECT_TRUE(Ends() == ends) << "the selection returns to the same range";
        }
        // Undo moves the action from the undo side to the redo side of the manager, so it has to
        // be fetched from there.
        ceqn_action* undone = e->actionManager.GetRedoTop();
        ASSERT_NE(undone, nullptr);
        EXPECT_FALSE(undone->Undo()) << "Undo of an undone command";
        ASSERT_TRUE(e->actionManager.Redo());
        EXPECT_DOC_EQ(Qxf(), after);
        EXPECT_EQ(Invariants(), "");
        // This second Undo starts from the state made by Redo rather than by the first run, so it
        // also shows that Redo left the action able to undo itself.
        ASSERT_TRUE(e->actionManager.Undo());
        EXPECT_DOC_EQ(Qxf(), before);
    }
};

TEST_F(FormatCommandsTest, EachCommandIsOneExactUndoStep) {
    struct Row {
        const char* name;
        std::function<bool(ceqn_editor&)> run;
    };
    const Row rows[] = {
        {"bold on", [](ceqn_editor& x) { return x.DoFace(1, 1); }},
        {"italic on", [](ceqn_editor& x) { return x.DoFace(2, 1); }},
        {"size Subscript", [](ceqn_editor& x) { return x.DoEqSize(1); }},
        {"size Sub-symbol", [](ceqn_editor& x) { return x.DoEqSize(4); }},
        {"style Text", [](ceqn_editor& x) { return x.DoEqStyle(7); }},
        {"style Blackboard", [](ceqn_editor& x) { return x.DoEqStyle(33); }},
        {"font face, bold and size",
         [](ceqn_editor& x) { return x.DoFontDialog(mystring("Courier"), 1, 1, 1, 20.0f, 1, 1, 0); }},
        {"font size step", [](ceqn_editor& x) { return x.DoFontDialog(mystring(), 0, 0, 0, 2.0f, 1, 1, 1); }},
        {"colour", [](ceqn_editor& x) { return x.DoColor(3); }},
        {"background of the root box", [](ceqn_editor& x) { return x.DoBackColor(4, x.GetRoot()); }},
        {"background of the equation", [](ceqn_editor& x) { return x.DoBackColor(5, nullptr); }},
        {"rule below the box", [](ceqn_editor& x) { return x.DoBoxUnderline(x.GetRoot(), 8); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Loading again for each row gives every command the same unformatted content and a full
        // selection, whatever the row before left behind.
        LoadAndSelectAll();
        ExpectExactSteps([&] { return row.run(*e); });
    }
    // Math Default over content made bold and sized first.
    LoadAndSelectAll();
    // Math Default needs something to remove, because the helper fails a command that leaves the
    // text as it was. These two commands stay below it on the undo stack, and the helper looks
    // only at the top.
    ASSERT_TRUE(e->DoFace(1, 1));
    ASSERT_TRUE(e->DoEqSize(2));
    ExpectExactSteps([&] { return e->DoDefaultStyle(); });
}

TEST_F(FormatCommandsTest, PartOfAFractionKeepsItsRangeThroughUndoAndRedo) {
    Load("\\B{\\T(6){\\B{\\C(xyz)}\\B{\\C(w)}\\V(23)}}");
    ceq* numerator = e->GetRoot()->firstChild->firstChild;
    // Starting after x and ending with z takes in y and z.
    Select(numerator, Child(numerator, 0), numerator, Child(numerator, 2));  // "yz"
    ExpectExactSteps([&] { return e->DoFace(1, 1); });
    // The helper ends with the command undone, so it is redone here before the single characters
    // are examined.
    ASSERT_TRUE(e->actionManager.Redo());
    EXPECT_EQ(Child(numerator, 0)->flags & ceq::kFlagOwnStyleBits, 0u) << "x stays outside the range";
    // The flag says that the character has style bits of its own; the lowest of those bits is the
    // one DoFace(1, 1) sets.
    EXPECT_NE(Child(numerator, 1)->flags & ceq::kFlagOwnStyleBits, 0u);
    EXPECT_EQ(Child(numerator, 1)->own.styleBits & 1u, 1u);
}

TEST_F(FormatCommandsTest, WithoutASelectionOnlyFaceSizeAndStyleAsk) {
    Load("\\B{\\C(ab)}");
    ceq* root = e->GetRoot();
    PlaceCaret(root, Child(root, 1));
    const std::string before = Qxf();
    struct Row {
        const char* name;
        std::function<bool()> run;
        bool asks;
    };
    // All seven commands return false, change nothing and leave nothing to undo. They differ in
    // whether the user is told: the first three show a message, the others stay silent.
    const Row rows[] = {
        {"bold", [&] { return e->DoFace(1, 1); }, true},
        {"size", [&] { return e->DoEqSize(1); }, true},
        {"style", [&] { return e->DoEqStyle(2); }, true},
        {"font", [&] { return e->DoFontDialog(mystring("Courier"), 1, 0, 0, 0.0f, 0, 1, 0); }, false},
        {"colour", [&] { return e->DoColor(2); }, false},
        {"Math Default", [&] { return e->DoDefaultStyle(); }, false},
        {"alignment", [&] { return e->DoAlign(1, 2, 0); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clearing the sink for each row makes the count of one message below belong to this
        // command alone.
        sink_.Clear();
        EXPECT_FALSE(row.run());
        EXPECT_DOC_EQ(Qxf(), before);
        EXPECT_FALSE(e->actionManager.CanUndo());
        if (row.asks) {
            ASSERT_EQ(sink_.messages.size(), 1u);
            EXPECT_EQ(sink_.messages[0].text,
                      "Please select a part before you apply this command.\n\nQuintalex automatically applies the "
                      "default setting while typing. So some settings should be applied after typing.\n");
            EXPECT_EQ(sink_.messages[0].buttons, MessageButtons::Ok);
        } else {
            EXPECT_TRUE(sink_.messages.empty());
        }
        EXPECT_TRUE(sink_.beeps.empty());
    }
}

TEST_F(FormatCommandsTest, MathDefaultKeepsColoursAndDropsTheRest) {
    LoadAndSelectAll();
    ASSERT_TRUE(e->DoColor(3));
    ASSERT_TRUE(e->DoFace(1, 1));
    ASSERT_TRUE(e->DoEqSize(2));
    // The colour was set first and is still there after the reset, while the bold bit and the size
    // index go back to their defaults.
    ASSERT_TRUE(e->DoDefaultStyle());
    ceq* a = Child(e->GetRoot(), 0);
    EXPECT_EQ(a->color, 3u);
    EXPECT_EQ(a->flags & ceq::kFlagOwnStyleBits, 0u);
    EXPECT_EQ(ceq::GetSizeIndex(a), 0u);
}

TEST_F(FormatCommandsTest, BackgroundBitFollowsTheIdAndUndoRestoresBoth) {
    // Both 0 and 1 clear the background bit, yet the id is stored as given. With 1 the id is not
    // zero although the bit is off, so the bit and not the id tells whether a background is set.
    for (uint32_t cleared : {0u, 1u}) {
        SCOPED_TRACE(cleared);
        Load("\\B{\\C(ab)}");
        ceq* root = e->GetRoot();
        // There is no selection here: the box passed to the command is enough for it to work on.
        PlaceCaret(root, nullptr);
        ASSERT_TRUE(e->DoBackColor(6, root));
        EXPECT_EQ(root->background, 6u);
        EXPECT_NE(root->flags & ceq::kFlagBackground, 0u);
        ASSERT_TRUE(e->DoBackColor(cleared, root));
        EXPECT_EQ(root->background, cleared);
        EXPECT_EQ(root->flags & ceq::kFlagBackground, 0u);
        ASSERT_TRUE(e->actionManager.Undo());
        EXPECT_EQ(root->background, 6u);
        EXPECT_NE(root->flags & ceq::kFlagBackground, 0u);
        ASSERT_TRUE(e->actionManager.Redo());
        EXPECT_EQ(root->flags & ceq::kFlagBackground, 0u);
        EXPECT_EQ(Invariants(), "");
    }
}

TEST_F(FormatCommandsTest, BoxRuleInItsModeAlreadyIsNotRecorded) {
    Load("\\B{\\C(ab)}");
    ceq* root = e->GetRoot();
    PlaceCaret(root, nullptr);
    EXPECT_FALSE(e->DoBoxUnderline(nullptr, 4));
    EXPECT_FALSE(e->DoBoxUnderline(root, 0)) << "no rule asked for a box without one";
    ASSERT_TRUE(e->DoBoxUnderline(root, 4));
    EXPECT_EQ(e->actionManager.undoCount, 1u);
    EXPECT_FALSE(e->DoBoxUnderline(root, 4));
    EXPECT_EQ(e->actionManager.undoCount, 1u);
    EXPECT_FALSE(e->DoBoxUnderline(Child(root, 0), 8)) << "a character is no box";
    // Both bits read as the wider rule.
    root->flags |= ceq::kFlagRuleUnderLine | ceq::kFlagRuleUnderBlock;
    EXPECT_EQ(caction_boxunderline::ReadMode(root), 8u);
    EXPECT_FALSE(e->DoBoxUnderline(root, 8));
    // The box goes from both bits to the line bit alone. The action remembers the old mode as the
    // single number 8, so Undo sets the block bit and leaves the line bit clear: the flags differ
    // from before, the mode does not.
    ASSERT_TRUE(e->DoBoxUnderline(root, 4));
    EXPECT_EQ(root->flags & (ceq::kFlagRuleUnderLine | ceq::kFlagRuleUnderBlock), ceq::kFlagRuleUnderLine);
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_EQ(caction_boxunderline::ReadMode(root), 8u);
    EXPECT_EQ(root->flags & ceq::kFlagRuleUnderLine, 0u) << "the mode read back is written as one bit";
}

TEST_F(FormatCommandsTest, StyleSheetUndoRestoresTheSettingsAndLaysOutEveryNode) {
    LoadAndSelectAll();
    const std::string before = Qxf();
    // The settings stand before this mark. The text after a change is cut at its own mark, because
    // changed settings can have a different length.
    const size_t contentAt = before.find("\\CONTENT");
    const myrect rootBox = e->GetRoot()->box;
    std::map<const ceq*, myrect> boxes;
    std::function<void(const ceq*)> keep = [&](const ceq* n) {
        boxes[n] = n->box;
        for (const ceq* c = n->firstChild; c != nullptr; c = c->next) {
            keep(c);
        }
    };
    keep(e->GetRoot());
    // The sheet starts as a copy of the current settings and is then changed in each of its
    // groups, so that a group missed by Undo would show up in the text.
    ceqn_style_sheet sheet = ceqn_style_sheet::From(*e);
    for (cunit& u : sheet.sizes) {
        u.value *= 1.5f;
    }
    for (uint32_t i = 0; i < ceqn::kStyleCount; ++i) {
        sheet.styles[i].face = mystring(("Face" + std::to_string(i)).c_str());
        // Flipping the two lowest bits changes every style whatever it had: 0 becomes 3 and 1
        // becomes 2.
        sheet.styles[i].bits ^= 3;
    }
    for (cunit& u : sheet.spacing) {
        u.value += 1.0f;
    }
    for (auto& row : sheet.gaps) {
        for (int32_t& g : row) {
            g += 1;
        }
    }
    ASSERT_TRUE(e->DefineStyleSheet(sheet));
    const std::string after = Qxf();
    EXPECT_NE(after.substr(0, after.find("\\CONTENT")), before.substr(0, contentAt));
    EXPECT_NE(e->GetRoot()->box, rootBox) << "the larger sizes are laid out";
    EXPECT_NE(Child(e->GetRoot(), 0)->box, boxes[Child(e->GetRoot(), 0)]);
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_EQ(e->GetRoot()->box, rootBox);
    // Every node was laid out again: each has the box it had before the sheet changed.
    size_t compared = 0;
    // Nodes are looked up by address, and one without a stored box is passed over. The count
    // afterwards catches this: it matches only if every node recorded before the change is still
    // in the tree.
    std::function<void(const ceq*)> check = [&](const ceq* n) {
        auto it = boxes.find(n);
        if (it != boxes.end()) {
            EXPECT_EQ(n->box, it->second) << "node " << n->serial;
            ++compared;
        }
        for (const ceq* c = n->firstChild; c != nullptr; c = c->next) {
            check(c);
        }
    };
    check(e->GetRoot());
    EXPECT_EQ(compared, boxes.size());
    ASSERT_TRUE(e->actionManager.Redo());
    EXPECT_DOC_EQ(Qxf(), after);
    EXPECT_EQ(Invariants(), "");
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace editing_test
