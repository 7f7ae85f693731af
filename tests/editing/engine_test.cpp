// The engine itself: construction, the once-per-process work, the tree operations, installing a read equation,
// the current format and the caret geometry.
#include "editing/editing_fixture.h"
#include "editing/palette/palette_groups.h"
#include "model/info.h"

namespace editing_test {
namespace QX_TEST_FILE {
namespace {

using EngineStateTest = EngineTest;

// Nothing is loaded here, so the values checked are those the constructor gives an engine. The
// root is asserted rather than expected because the next checks read through it.
TEST_F(EngineStateTest, ANewEngineIsReady) {
    EXPECT_EQ(e->zoom, 400u);
    EXPECT_EQ(e->sizeUnit, 2u);
    ASSERT_NE(e->GetRoot(), nullptr);
    EXPECT_EQ(e->GetRoot()->kind, ceq::kBox);
    EXPECT_EQ(e->currentBox, e->GetRoot());
    EXPECT_EQ(e->caretElement, nullptr);
    EXPECT_EQ(e->hasSelection, 0);
    EXPECT_EQ(e->formatStale, 0);
    EXPECT_FALSE(e->actionManager.CanUndo());
    EXPECT_FALSE(e->actionManager.CanRedo());
    EXPECT_EQ(e->showControls, 1);
    EXPECT_EQ(e->showEmptySlots, 1);
    // Seven bits are set for a plain box. The eighth appears only in the format test further down,
    // where the caret stands in a line of \M and both alignments are known as well.
    EXPECT_EQ(e->currentFormat.knownMask, 0x7Fu);
    EXPECT_EQ(e->templateHandlers.size(), ceqn_editor::kPaletteGroups);
    EXPECT_NE(e->GetTemplateHandler(3), nullptr);
    EXPECT_EQ(e->GetTemplateHandler(3)->editor, e.get());
    EXPECT_EQ(e->GetTemplateHandler(ceqn_editor::kPaletteGroups), nullptr);  // no such group: it inserts nothing
    EXPECT_EQ(e->GetSymbolHandler(99), nullptr);
    EXPECT_EQ(Invariants(), "");

    // The unit is read while an engine is constructed, so the setting has to be written before the
    // second engine is made. TearDown deletes the key again, which keeps the value 4 out of later
    // tests.
    AppProfile().WriteInt("QXSetting", "SizeUnit", 4);
    ceqn_editor other;
    EXPECT_EQ(other.sizeUnit, 4u);
}

// Counted at namespace scope because the hook is a lambda without captures and can reach no local
// variable.
int g_hookRuns = 0;

TEST_F(EngineStateTest, TheOncePerProcessWorkRunsForTheFirstEngineOnly) {
    ceqn_editor::RegisterStartupHook([](ceqn_editor& engine) {
        ++g_hookRuns;
        EXPECT_EQ(engine.GetRoot(), nullptr);  // before the tree is made
    });
    // SetUp has already made an engine, so the startup work is done by now. The reset makes the
    // next engine count as the first one again. It leaves the hook registered, otherwise the count
    // below would stay at 0.
    ceqn_editor::ResetStartupForTests();
    // Zeroed after registration and reset, so only runs caused by the three engines below are
    // counted.
    g_hookRuns = 0;
    {
        ceqn_editor first;
        ceqn_editor second;
    }
    // The first engine runs the hook, the second skips it while the first is alive, and the third
    // skips it after both are destroyed. The done mark therefore belongs to the process and not to
    // the engine that did the work.
    ceqn_editor third;
    EXPECT_EQ(g_hookRuns, 1);
    EXPECT_TRUE(ceqn_editor::StartupDone());
}

namespace {
// Inserts nothing. Its distinct type is what matters, since dynamic_cast can then tell it from the
// handlers of the program's own groups.
class CountingHandler final : public ceqn_do {
public:
    using ceqn_do::ceqn_do;
    bool InsertItem(uint32_t, ceq_infoholder&) override { return false; }
};
}  // namespace

TEST_F(EngineStateTest, PaletteHandlersComeFromTheRegisteredFactories) {
    ceqn_editor::RegisterPaletteHandler(true, 5, [](ceqn_editor* engine) -> std::unique_ptr<ceqn_do> {
        return std::make_unique<CountingHandler>(engine);
    });
    // The fixture's engine was built before this registration, so the test makes another one. The
    // flag true puts the factory among the symbol groups, and template group 5 must stay
    // unaffected by it.
    ceqn_editor engine;
    ASSERT_NE(engine.GetSymbolHandler(5), nullptr);
    EXPECT_EQ(engine.GetSymbolHandler(5)->editor, &engine);
    EXPECT_EQ(dynamic_cast<CountingHandler*>(engine.GetTemplateHandler(5)), nullptr);  // the other array
    // Registrations are static and outlive this engine. The null factory withdraws the test's own,
    // and the call after it restores the normal groups for the tests that follow.
    ceqn_editor::RegisterPaletteHandler(true, 5, nullptr);
    RegisterPaletteHandlers();  // the program's own groups again
}

TEST_F(EngineStateTest, SetColorRecursiveSkipsSpacesStrutsAndMarks) {
    Load("\\B{\\SP(5)&\\C(x)}");
    ceq* root = e->GetRoot();
    ceq* space = Child(root, 0);
    ceq* mark = Child(root, 1);
    ceq* x = Child(root, 2);
    ASSERT_EQ(mark->kind, ceq::kAlignMark);
    e->SetColorRecursive(root, 3);
    EXPECT_EQ(root->color, 3u);
    EXPECT_EQ(x->color, 3u);
    EXPECT_NE(x->flags & ceq::kFlagOwnColor, 0u);
    EXPECT_EQ(space->color, 0u);
    EXPECT_EQ(mark->color, 0u);
    // The skipped nodes are checked too: only the colour is withheld from them. They are still
    // marked for a new layout and lose their laid-out and paint-valid flags like the rest.
    for (ceq* n : {root, space, mark, x}) {
        EXPECT_NE(n->flags & ceq::kFlagRelayoutPending, 0u);
        EXPECT_EQ(n->flags & (ceq::kFlagLaidOut | ceq::kFlagPaintValid), 0u);
    }
}

TEST_F(EngineStateTest, SetColorRecursiveColoursOnlyTheMatrixLinesThatExistBetweenCells) {
    ceq* matrix = ceq::Create(ceq::kTemplate, ceq::kMatrixTemplate, 0);
    auto* info = new cinfo_matrix();
    info->rows = 2;
    info->columns = 3;
    matrix->info = info;
    ceq* v0 = ceq::Create(ceq::kStretchy, 0, 0);
    ceq* h0 = ceq::Create(ceq::kStretchy, 0, 0);
    ceq* h1 = ceq::Create(ceq::kStretchy, 0, 0);  // below the last row: not between two rows
    info->SetVLine(0, 0, 1, v0);
    info->SetHLine(0, 0, 2, h0);
    info->SetHLine(1, 0, 2, h1);
    e->SetColorRecursive(matrix, 4);
    EXPECT_EQ(v0->color, 4u);
    EXPECT_EQ(h0->color, 4u);
    EXPECT_NE(h0->flags & ceq::kFlagOwnColor, 0u);
    EXPECT_EQ(h1->color, 0u);
    EXPECT_EQ(matrix->color, 4u);
    // This matrix was never installed in the engine, so the test has to delete it.
    ceq::DeleteTree(matrix);
}

TEST_F(EngineStateTest, ReplaceNodeRelinksOrRefuses) {
    Load("\\B{\\C(abc)}");
    ceq* root = e->GetRoot();
    ceq* a = Child(root, 0);
    ceq* b = Child(root, 1);
    ceq* c = Child(root, 2);
    ceq* space = ceq::Create(ceq::kSpace, 5, 0);
    // A refused replacement stays with the caller, which is why the space is deleted by hand
    // below.
    EXPECT_FALSE(e->ReplaceNode(b, space));  // kinds differ
    EXPECT_FALSE(e->ReplaceNode(nullptr, space));
    ceq::DeleteTree(space);

    ceq* y = ceq::Create(ceq::kChar, 0, 'y');
    y->info = new cinfo_char();
    // Replacing a middle child has to mend both neighbours and the new node's parent. The old node
    // comes back fully unlinked and belongs to the caller, so deleting it cannot touch the tree.
    ASSERT_TRUE(e->ReplaceNode(b, y));
    EXPECT_EQ(a->next, y);
    EXPECT_EQ(c->previous, y);
    EXPECT_EQ(y->parent, root);
    EXPECT_EQ(b->parent, nullptr);
    EXPECT_EQ(b->next, nullptr);
    ceq::DeleteTree(b);
    ceq* z = ceq::Create(ceq::kChar, 0, 'z');
    z->info = new cinfo_char();
    // The first child has no previous sibling, so here the parent's firstChild must move instead.
    ASSERT_TRUE(e->ReplaceNode(a, z));
    EXPECT_EQ(root->firstChild, z);
    ceq::DeleteTree(a);

    ceq* newRoot = ceq::Create(ceq::kBox, 0, 0);
    newRoot->info = new cinfo_box();
    // The root has no parent to relink. The engine's own root and caret box must change over, or
    // they would point into the tree deleted next.
    ASSERT_TRUE(e->ReplaceNode(root, newRoot));
    EXPECT_EQ(e->GetRoot(), newRoot);
    EXPECT_EQ(e->currentBox, newRoot);
    ceq::DeleteTree(root);
}

TEST_F(EngineStateTest, ReplaceEquationEmptiesTheHistoryAndRecordingGoesOn) {
    Type("ab");
    // Closing the typing run makes "c" a command of its own. Undoing it leaves "ab" on the undo
    // side and "c" on the redo side, so the test sees both stacks being emptied.
    e->actionManager.mergeOpen = 0;
    Type("c");
    e->actionManager.Undo();  // one step on each stack
    ASSERT_TRUE(e->actionManager.CanUndo());
    ASSERT_TRUE(e->actionManager.CanRedo());
    // These pointers all lead into the old tree, so any that survived the replacement would show
    // up below.
    e->hasSelection = 1;
    e->selFromBox = e->selToBox = e->GetRoot();
    e->anchorBox = e->GetRoot();
    e->tabStartBox = e->GetRoot();

    ceqn_import_mgr reader(QxfBuiltInSettings());
    ceq* root = qxftest::ImportText(qxftest::Text("", "\\M(1,0){\\B{\\C(xy)}\\B{\\C(z)}}"), reader, 0);
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(e->ReplaceEquation(root));
    EXPECT_FALSE(e->actionManager.Undo());  // the old commands went with the old tree
    EXPECT_FALSE(e->actionManager.Redo());
    EXPECT_EQ(e->hasSelection, 0);
    EXPECT_EQ(e->selFromBox, nullptr);
    EXPECT_EQ(e->anchorBox, nullptr);
    EXPECT_EQ(e->tabStartBox, nullptr);
    EXPECT_EQ(e->currentBox, root->firstChild);  // the start of the first line
    EXPECT_EQ(e->caretElement, nullptr);
    EXPECT_EQ(Invariants(), "");

    const std::string before = Qxf();
    Type("q");
    EXPECT_TRUE(e->actionManager.CanUndo());
    EXPECT_TRUE(e->actionManager.Undo());
    EXPECT_DOC_EQ(Qxf(), before);

    // A root that is no box is refused and changes nothing.
    ceq* character = ceq::Create(ceq::kChar, 0, 'x');
    // Refused nodes are not taken over, so the character is still the test's to delete.
    EXPECT_FALSE(e->ReplaceEquation(character));
    EXPECT_FALSE(e->ReplaceEquation(nullptr));
    EXPECT_EQ(e->GetRoot(), root);
    ceq::DeleteTree(character);
}

TEST_F(EngineStateTest, CurrentFormatDescribesTheElementAtTheCaret) {
    Load("\\B{\\C(x)}");
    ceq* x = Child(e->GetRoot(), 0);
    PlaceCaret(e->GetRoot(), x);
    EXPECT_EQ(e->currentFormat.styleIndex, 2u);
    EXPECT_FLOAT_EQ(e->currentFormat.pointSize, 12.0f);
    EXPECT_EQ(e->currentFormat.knownMask, 0x7Fu);
    EXPECT_EQ(e->formatStale, 0);
    // At the start of a box: its first child; in an empty box: the box.
    x->style = 6;
    PlaceCaret(e->GetRoot(), nullptr);
    EXPECT_EQ(e->currentFormat.styleIndex, 6u);

    Load("\\M(3,2){\\B{\\C(a)}\\B{}}");
    ceq* line = Child(e->GetRoot(), 1);
    // An empty line has no child to describe, so a size set on the box itself must be the one
    // reported. The alignments 3 and 2 come from the arguments of \M.
    line->size = 4;
    PlaceCaret(line, nullptr);
    EXPECT_EQ(e->currentFormat.sizeIndex, 4u);
    EXPECT_EQ(e->currentFormat.knownMask, 0xFFu);
    EXPECT_EQ(e->currentFormat.alignH, 3u);
    EXPECT_EQ(e->currentFormat.alignV, 2u);

    // With a selection the record describes what the selection shares (an empty line shares nothing) and is
    // computed again at every call.
    e->currentFormat.styleIndex = 77;
    Select(line, nullptr, line, nullptr);
    e->UpdateCurrentFormat();
    e->UpdateCurrentFormat();
    EXPECT_EQ(e->formatStale, 1);
    EXPECT_EQ(e->currentFormat.styleIndex, 0u);
    EXPECT_EQ(e->currentFormat.knownMask, 0u);
    uint32_t v = 9;
    EXPECT_FALSE(e->GetCaretHAlign(&v));
}

TEST_F(EngineStateTest, CaretGeometryFollowsTheCaretAndHoldsDuringASelection) {
    Load("\\B{\\C(ab)}");
    ceq* b = Child(e->GetRoot(), 1);
    PlaceCaret(e->GetRoot(), b);
    EXPECT_EQ(e->caretOffsetX, b->box.right);
    EXPECT_EQ(e->goalX, e->caretBoxRect.left + b->box.right);
    PlaceCaret(e->GetRoot(), nullptr);
    EXPECT_EQ(e->caretOffsetX, 0);
    const int32_t goal = e->goalX;
    // Only the flag is set while the caret element moves to b. Without the hold, the offset would
    // become b's right edge instead of staying 0.
    e->hasSelection = 1;
    e->caretElement = b;
    e->UpdateCaretRect();
    e->UpdateGoalColumn();
    EXPECT_EQ(e->caretOffsetX, 0);
    EXPECT_EQ(e->goalX, goal);
    e->hasSelection = 0;
}

namespace {
// A command whose Do gives a chosen result; it counts its destructions.
class ScriptedAction final : public ceqn_action {
public:
    // One flag picks both the kind of command and whether it counts as recorded, so the two always
    // agree.
    ScriptedAction(ceqn_editor* e, bool recorded, bool result, int* destroyed)
        : ceqn_action(e, recorded ? kColor : kLeft, recorded), result_(result), destroyed_(destroyed) {}
    // The count shows who owns a command: it rises when the engine or the history lets one go.
    ~ScriptedAction() override { ++*destroyed_; }
    bool Do() override {
        if (result_) {
            state = kDone;
        }
        return result_;
    }
    bool Undo() override { return DoNothing(); }
    bool Redo() override { return DoNothing(); }

private:
    bool result_;
    int* destroyed_;
};
}  // namespace

TEST_F(EngineStateTest, CommandPatternsKeepTheMergeFlagAsTheirKindSays) {
    int destroyed = 0;
    auto make = [&](bool recorded, bool result) {
        return std::make_unique<ScriptedAction>(e.get(), recorded, result, &destroyed);
    };
    ceqn_action_mgr& m = e->actionManager;
    m.mergeOpen = 1;
    EXPECT_FALSE(e->RunNavigation(make(false, false)));
    EXPECT_EQ(m.mergeOpen, 1);  // a failed move keeps the run open
    EXPECT_TRUE(e->RunNavigation(make(false, true)));
    EXPECT_EQ(m.mergeOpen, 0);
    m.mergeOpen = 1;
    EXPECT_TRUE(e->RunUnrecorded(make(false, true), nullptr));
    EXPECT_EQ(m.mergeOpen, 1);  // copy and zoom leave it
    // None of the three unrecorded commands is kept, whether it succeeded or failed.
    EXPECT_EQ(destroyed, 3);

    EXPECT_TRUE(e->RunRecorded(make(true, true), nullptr));
    EXPECT_TRUE(m.CanUndo());
    EXPECT_EQ(m.mergeOpen, 0);
    m.mergeOpen = 1;
    // Unlike a failed move, a failed recorded command still closes the run. It is destroyed at
    // once, giving 4, while the successful one stays alive as the single undo step.
    EXPECT_FALSE(e->RunRecorded(make(true, false), nullptr));
    EXPECT_EQ(m.mergeOpen, 0);
    EXPECT_EQ(destroyed, 4);
    EXPECT_EQ(m.undoCount, 1u);

    // A command that could not be made ends recording for good; typing goes on unrecorded and leaks nothing.
    EXPECT_FALSE(e->RunRecorded(nullptr, nullptr));
    // The stored step is dropped with the history, which brings the count to 5.
    EXPECT_FALSE(m.CanUndo());
    EXPECT_EQ(destroyed, 5);
    Type("ab");
    EXPECT_EQ(Content(), "\\B{\\C(ab)}");
    EXPECT_FALSE(m.CanUndo());
    EXPECT_FALSE(m.Undo());
    EXPECT_EQ(Invariants(), "");
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace editing_test
