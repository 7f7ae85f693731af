// The two palette insertion commands through handlers the tests script: what is recorded, how Undo and Redo
// restore the document for each kind of insertion, and what is refused without a trace.
#include <functional>
#include <memory>
#include <utility>

#include "editing/caction_template.h"
#include "editing/editing_fixture.h"
#include "elements/celem_accent.h"
#include "elements/celem_char.h"
#include "templates/fraction.h"
#include "templates/root.h"
#include "templates/script.h"

namespace editing_test {
namespace QX_TEST_FILE {
namespace {

using insert_fn = std::function<bool(ceqn_editor*, uint32_t, ceq_infoholder&)>;

// Stands in for an engine handler: a call to InsertItem goes straight to the function given by the
// test, whose result decides between success and refusal.
class ScriptedHandler final : public ceqn_do {
public:
    ScriptedHandler(ceqn_editor* owner, insert_fn fn) : ceqn_do(owner), fn_(std::move(fn)) {}
    bool InsertItem(uint32_t item, ceq_infoholder& holder) override {
        // Counted before the function runs, so a refused call counts too. A count of 0 therefore
        // means that the command gave up before it reached the handler.
        ++calls;
        return fn_(editor, item, holder);
    }
    int calls = 0;

private:
    insert_fn fn_;
};

class InsertItemTest : public EngineTest {
protected:
    // A group no test of the real handlers needs; the handler is the engine's own until it goes.
    static constexpr uint32_t kGroup = 17;

    // Puts a scripted handler in the template slot of kGroup. The returned pointer is for looking
    // at the call count; the editor owns the handler, and the pointer is good only until the slot
    // is filled again.
    ScriptedHandler* UseTemplateHandler(insert_fn fn) {
        auto handler = std::make_unique<ScriptedHandler>(e.get(), std::move(fn));
        // Read before the move, which leaves the local pointer null.
        ScriptedHandler* raw = handler.get();
        e->templateHandlers[kGroup] = std::move(handler);
        return raw;
    }
    ScriptedHandler* UseSymbolHandler(insert_fn fn) {
        auto handler = std::make_unique<ScriptedHandler>(e.get(), std::move(fn));
        ScriptedHandler* raw = handler.get();
        e->symbolHandlers[kGroup] = std::move(handler);
        return raw;
    }
    // The cast is unchecked, so this may be used only when the newest step is a palette command.
    // The test whose handler types a character asks the action manager directly instead.
    caction_palette_item* Top() { return static_cast<caction_palette_item*>(e->actionManager.GetUndoTop()); }
    void Check(const char* when) { EXPECT_EQ(Invariants(), "") << when; }
};

// Ignores the item number, so any item of the group gives the same fraction. The 23 shows up again
// as \V(23) in the written content.
bool Fraction(ceqn_editor* e, uint32_t, ceq_infoholder& h) { return ctempl_vertical_fraction::Insert(e, &h, 23); }

TEST_F(InsertItemTest, AnItemOverASelectionUndoesAndRedoesThroughTwoRemovalsMadeOnce) {
    AppProfile().WriteInt("QXSetting", "KeepSelection", 0);  // the selection goes without moving into the slot
    UseTemplateHandler(Fraction);
    Load("\\B{\\C(xaby)}");
    const std::string before = Qxf();
    ceq* root = e->GetRoot();
    // Runs from after "x" up to "b", which leaves "x" and "y" on either side of the fraction.
    Select(root, Child(root, 0), root, Child(root, 2));  // "ab"
    ASSERT_TRUE(e->InsertTemplate(kGroup, 0));
    Check("after Do");
    const std::string after = Qxf();
    EXPECT_EQ(Content(), "\\B{\\C(x)\\T(6){\\B{}\\B{}\\V(23)}\\C(y)}");
    ASSERT_EQ(e->actionManager.undoCount, 1u);
    caction_palette_item* command = Top();
    EXPECT_EQ(command->typeId, ceqn_action::kTemplate);
    EXPECT_EQ(e->actionManager.mergeOpen, 0);
    // Do makes one of the two removals, that of the selection. The one that takes the fraction out
    // does not exist until the first Undo needs it.
    ASSERT_NE(command->replacedSelection, nullptr);
    EXPECT_EQ(command->insertedRemoval, nullptr);

    ASSERT_TRUE(e->actionManager.Undo());
    Check("after Undo");
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_EQ(e->hasSelection, 1);  // "ab" comes back selected
    // Undo moves the same command object over to the redo side, so the pointer taken after Do
    // stays usable through the whole test.
    ASSERT_EQ(e->actionManager.GetRedoTop(), command);
    // Kept as a bare address to compare with after the second Undo; the command still owns the
    // removal.
    caction_blockdelete* removal = command->insertedRemoval.get();
    ASSERT_NE(removal, nullptr);

    ASSERT_TRUE(e->actionManager.Redo());
    Check("after Redo");
    EXPECT_DOC_EQ(Qxf(), after);
    ASSERT_TRUE(e->actionManager.Undo());
    Check("after the second Undo");
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_EQ(e->actionManager.GetRedoTop(), command);
    EXPECT_EQ(command->insertedRemoval.get(), removal);  // the same removal again, no new one
    ASSERT_TRUE(e->actionManager.Redo());
    EXPECT_DOC_EQ(Qxf(), after);
}

// Six insertions run through both commands, twelve runs in all. Comparing the whole document text
// before and after makes one loop fit for templates, characters and accents alike.
TEST_F(InsertItemTest, EachRecordKindIsOneStepWhoseUndoAndRedoRestoreTheDocument) {
    const struct {
        const char* name;
        insert_fn insert;
        uint32_t kind;
        bool overSelection;
    } cases[] = {
        {"template", Fraction, ceq_infoholder::kTemplate, false},
        {"template over a selection", Fraction, ceq_infoholder::kTemplate, true},
        {"symbol", [](ceqn_editor* e, uint32_t, ceq_infoholder& h) { return celem_char::InsertChar(e, &h, 2, 450); },
         ceq_infoholder::kSymbol, true},
        // A plain character from a template group: Undo takes it out and brings the selection back.
        {"plain character", [](ceqn_editor* e, uint32_t, ceq_infoholder& h) { return celem_char::InsertChar(e, &h, 0, 'q'); },
         ceq_infoholder::kCharacter, false},
        {"plain character over a selection",
         [](ceqn_editor* e, uint32_t, ceq_infoholder& h) { return celem_char::InsertChar(e, &h, 0, 'q'); },
         ceq_infoholder::kCharacter, true},
        {"accent", [](ceqn_editor* e, uint32_t, ceq_infoholder& h) {
             // The accent goes on the caret element, which is "a" in this document. It runs
             // without a selection because the accent insertion refuses while one is active.
             return celem_accent::Insert(e, &h, e->caretElement, 2, 2);
         }, ceq_infoholder::kAppendAccent, false},
    };
    for (const auto& c : cases) {
        for (bool symbolCommand : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (symbolCommand ? " (symbol command)" : " (template command)"));
            // Both slots get the same function, so any difference between the two runs of a case
            // comes from the command and not from the handler.
            UseTemplateHandler(c.insert);
            UseSymbolHandler(c.insert);
            Load("\\B{\\C(xaby)}");
            ceq* root = e->GetRoot();
            if (c.overSelection) {
                Select(root, Child(root, 0), root, Child(root, 2));
            } else {
                PlaceCaret(root, Child(root, 1));
            }
            const std::string before = Qxf();
            ASSERT_TRUE(symbolCommand ? e->InsertSymbol(kGroup, 0) : e->InsertTemplate(kGroup, 0));
            Check("after Do");
            const std::string after = Qxf();
            EXPECT_NE(after, before);
            // One step even over a selection: the removal and the insertion belong to the same
            // command.
            ASSERT_EQ(e->actionManager.undoCount, 1u);
            EXPECT_EQ(Top()->holder.GetKind(), c.kind);
            // The type follows the command that was called, not what was inserted. A symbol put in
            // by InsertTemplate is still recorded as a template step.
            EXPECT_EQ(Top()->typeId, symbolCommand ? ceqn_action::kSymbol : ceqn_action::kTemplate);
            // The second round undoes what a Redo has restored, a different path from undoing the
            // first Do, since a removal made by the first Undo is already there.
            for (int round = 0; round < 2; ++round) {
                ASSERT_TRUE(e->actionManager.Undo());
                Check("after Undo");
                EXPECT_DOC_EQ(Qxf(), before);
                ASSERT_TRUE(e->actionManager.Redo());
                Check("after Redo");
                EXPECT_DOC_EQ(Qxf(), after);
            }
            // Destroyed undone: what the command took out goes with it (the leak checker watches).
            ASSERT_TRUE(e->actionManager.Undo());
            e->actionManager.Reset();
            EXPECT_DOC_EQ(Qxf(), before);
        }
    }
}

TEST_F(InsertItemTest, AnAccentUndoesAtItsOwnPosition) {
    // The item number is passed on as the accent's position, so the two insertions below land in
    // places 1 and 4 of the same character.
    UseTemplateHandler([](ceqn_editor* e, uint32_t item, ceq_infoholder& h) {
        return celem_accent::Insert(e, &h, e->caretElement, item, 2);
    });
    Load("\\B{\\C(x)}");
    ceq* x = Child(e->GetRoot(), 0);
    PlaceCaret(e->GetRoot(), x);
    ASSERT_TRUE(e->InsertTemplate(kGroup, 1));
    ASSERT_TRUE(e->InsertTemplate(kGroup, 4));
    auto* info = static_cast<cinfo_char*>(x->info);
    // The address is remembered because Redo must hang this very accent back on the character, not
    // a newly made one.
    ceq* over = info->accents[4];
    ASSERT_NE(over, nullptr);
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_EQ(info->accents[4], nullptr);
    EXPECT_NE(info->accents[1], nullptr);  // the first accent stays
    // The caret returns to the place from which the accent was inserted: in the root, just after
    // "x".
    EXPECT_EQ(e->currentBox, e->GetRoot());
    EXPECT_EQ(e->caretElement, x);
    ASSERT_TRUE(e->actionManager.Redo());
    EXPECT_EQ(info->accents[4], over);
    Check("after Redo");
}

TEST_F(InsertItemTest, AHandlerThatRecordsItsOwnCommandLeavesNoEmptyStep) {
    // The handler works through a command that records itself and leaves the holder empty.
    ScriptedHandler* handler = UseTemplateHandler([](ceqn_editor* e, uint32_t, ceq_infoholder&) {
        e->TypeChar('z');
        return true;
    });
    Load("\\B{\\C(x)}");
    PlaceCaret(e->GetRoot(), Child(e->GetRoot(), 0));
    const std::string before = Qxf();
    e->modified = 0;
    EXPECT_TRUE(e->InsertTemplate(kGroup, 0));
    EXPECT_EQ(handler->calls, 1);
    ASSERT_EQ(e->actionManager.undoCount, 1u);
    // With the holder left empty no palette step is added, so the typed character is the newest
    // step, and the only one.
    EXPECT_EQ(e->actionManager.GetUndoTop()->typeId, ceqn_action::kChar);
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_DOC_EQ(Qxf(), before);  // the first Undo takes back what the handler did
    EXPECT_FALSE(e->actionManager.CanUndo());
    Check("after Undo");
}

TEST_F(InsertItemTest, RefusedItemsChangeAndRecordNothing) {
    ScriptedHandler* refusing = UseTemplateHandler([](ceqn_editor*, uint32_t, ceq_infoholder&) { return false; });
    // This handler would succeed if it were called. That gives the zero count further down its
    // meaning: the refusal came from the command itself.
    ScriptedHandler* symbols = UseSymbolHandler(Fraction);
    Load("\\B{\\C(ab)\\T(11,0){\\B{\\C(c)}\\V(27)}}");
    ceq* root = e->GetRoot();
    PlaceCaret(root, Child(root, 1));
    e->modified = 0;
    const std::string before = Qxf();
    EXPECT_FALSE(e->InsertTemplate(kGroup, 0));               // the handler refuses
    EXPECT_FALSE(e->InsertTemplate(ceqn_editor::kPaletteGroups, 0));  // no such group
    // Converted to unsigned, -1 becomes the largest 32-bit value, so this tries the far end of the
    // range, where the line above tries kPaletteGroups itself.
    EXPECT_FALSE(e->InsertTemplate(static_cast<uint32_t>(-1), 0));
    EXPECT_FALSE(e->InsertSymbol(99, 0));
    // Four calls were refused, but only the first named a group that exists, so the handler ran
    // once.
    EXPECT_EQ(refusing->calls, 1);
    // A part of a template held as the caret element (a part selection) refuses before the handler runs.
    ceq* root2 = e->GetRoot();
    ceq* sqrt = Child(root2, 2);
    // The fields are written by hand to build a state in which the caret element is the root's
    // slot box while the current box is the document root, so the caret element is no direct child
    // of the current box.
    e->selFromBox = e->selToBox = sqrt->firstChild;
    e->selFromElement = nullptr;
    e->selToElement = sqrt->firstChild->firstChild;
    e->hasSelection = 1;
    e->currentBox = root2;
    e->caretElement = sqrt->firstChild;
    EXPECT_FALSE(e->InsertSymbol(kGroup, 0));
    EXPECT_EQ(symbols->calls, 0);
    e->DropSelection();
    PlaceCaret(root, Child(root, 1));
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_FALSE(e->actionManager.CanUndo());
    EXPECT_FALSE(e->actionManager.CanRedo());
    EXPECT_EQ(e->modified, 0);
    // The palette commands refuse silently here, whereas a template insertion called directly on a
    // part selection beeps.
    EXPECT_TRUE(sink_.beeps.empty());
}

TEST_F(InsertItemTest, ATemplateRefreshesTheCurrentFormatAndASymbolLeavesItAsItWas) {
    // Both commands get the same superscript, whose slot has another size than the line. That
    // makes a refreshed format visible as a size index going from 0 to 1.
    auto superscript = [](ceqn_editor* e, uint32_t, ceq_infoholder& h) { return ctempl_superscript::Insert(e, &h); };
    UseTemplateHandler(superscript);
    UseSymbolHandler(superscript);
    Load("\\B{\\C(x)}");
    PlaceCaret(e->GetRoot(), Child(e->GetRoot(), 0));
    ASSERT_EQ(e->currentFormat.sizeIndex, 0u);
    ASSERT_TRUE(e->InsertTemplate(kGroup, 0));
    EXPECT_EQ(e->currentFormat.sizeIndex, 1u);  // the caret stands in the script slot
    EXPECT_EQ(e->modified, 1);
    EXPECT_EQ(e->changedSinceAutosave, 1);

    PlaceCaret(e->GetRoot(), Child(e->GetRoot(), 0));
    e->modified = 0;
    // The index was 1 a moment ago. Putting the caret back behind "x" has returned it to 0, and
    // without that the check after InsertSymbol would prove nothing.
    ASSERT_EQ(e->currentFormat.sizeIndex, 0u);
    ASSERT_TRUE(e->InsertSymbol(kGroup, 0));
    EXPECT_EQ(e->currentFormat.sizeIndex, 0u);
    EXPECT_EQ(e->modified, 1);
    Check("after both");
    EXPECT_EQ(e->actionManager.undoCount, 2u);
}

TEST_F(InsertItemTest, ACommandRunsOnce) {
    UseTemplateHandler(Fraction);
    Load("\\B{}");
    // The command is driven directly, without the action manager, so its own state has to refuse a
    // call that comes out of order.
    caction_template command(e.get());
    ASSERT_TRUE(command.Do(kGroup, 0));
    EXPECT_FALSE(command.Do(kGroup, 0));
    // Redo needs an Undo before it. The content check that follows shows that neither refused call
    // added a second fraction.
    EXPECT_FALSE(command.Redo());
    EXPECT_EQ(Content(), "\\B{\\T(6){\\B{}\\B{}\\V(23)}}");
    EXPECT_TRUE(command.Undo());
    EXPECT_FALSE(command.Undo());
    EXPECT_EQ(Content(), "\\B{}");
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace editing_test
