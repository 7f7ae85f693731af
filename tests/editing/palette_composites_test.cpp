// Palette items that do more than call one builder: roots and superscripts filled with digits, the accent and
// negation items that look at the caret element, integrals that read Shift, the dialog items and the operator
// items.
#include <string>
#include <vector>

#include "editing/caction_template.h"
#include "editing/editing_fixture.h"
#include "editing/palette/palette_dialogs.h"
#include "editing/palette/palette_groups.h"
#include "elements/celem_char.h"
#include "model/ceqn.h"
#include "model/info.h"

namespace editing_test {
namespace QX_TEST_FILE {
namespace {

using namespace palette;

// These tests send group and item numbers to the engine's InsertTemplate and then read the result
// from the element tree, the QXF text, the caret and the undo history. A test loads a document,
// places the caret or a selection, and runs the item. Where history matters, it compares Qxf()
// strings taken before and after the item with those after Undo and Redo. Some tests also keep
// node or command pointers across these steps, to show that the same objects come back. The dialog
// tests build on this fixture and install a scripted service, so a dialog's answer is plain test
// data.
class PaletteCompositeTest : public EngineTest {
protected:
    // Assigns the current format directly. The root test calls it after Load and expects the
    // inserted digit to carry this colour unchanged but the size turned into its script size.
    void Format(uint32_t sizeIndex, uint32_t colour) {
        e->currentFormat.sizeIndex = sizeIndex;
        e->currentFormat.colourId = colour;
    }
    // The cast is unchecked, so c must be a character element that has its info. The accents array
    // read through it is indexed by accent position: \A(1,5) lands in accents[1] and \A(2,8) in
    // accents[2].
    cinfo_char* CharInfo(ceq* c) { return static_cast<cinfo_char*>(c->info); }
};

TEST_F(PaletteCompositeTest, AFractionOverASelectionUndoesThroughTheSameRemovalEachTime) {
    // With KeepSelection at 0 the replaced "ab" is removed and not moved into a slot, which is why
    // both boxes of the expected fraction are empty.
    AppProfile().WriteInt("QXSetting", "KeepSelection", 0);
    Load("\\B{\\C(xaby)}");
    const std::string before = Qxf();
    ceq* root = e->GetRoot();
    // The first end names the element before the selection. Child 0, the x, therefore stays
    // outside, and child 2, the b, is the last one taken.
    Select(root, Child(root, 0), root, Child(root, 2));  // "ab"
    ASSERT_TRUE(e->InsertTemplate(kFractionGroup, 0));
    const std::string after = Qxf();
    EXPECT_EQ(Content(), "\\B{\\C(x)\\T(6){\\B{}\\B{}\\V(23)}\\C(y)}");
    // The pointer is kept so that the end of the test can show that the very same command still
    // sits in the history, by then on the redo side.
    auto* command = static_cast<caction_palette_item*>(e->actionManager.GetUndoTop());
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_DOC_EQ(Qxf(), before);
    // Read after the first undo and compared after the second one. A redo that built a new removal
    // in place of the one the command already owns would change this pointer.
    caction_blockdelete* removal = command->insertedRemoval.get();
    ASSERT_NE(removal, nullptr);
    ASSERT_TRUE(e->actionManager.Redo());
    EXPECT_DOC_EQ(Qxf(), after);
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_EQ(e->actionManager.GetRedoTop(), command);
    EXPECT_EQ(command->insertedRemoval.get(), removal);
    EXPECT_EQ(Invariants(), "");
    AppProfile().DeleteKey("QXSetting", "KeepSelection");
}

TEST_F(PaletteCompositeTest, RootItemsPutTheirDigitInTheIndexAtScriptSize) {
    // Two starting sizes, so that the digit's size has to follow the current format through
    // ScriptSizeOf and a fixed value cannot pass for both.
    for (uint32_t sizeIndex : {0u, 3u}) {
        for (uint32_t item : {2u, 3u}) {
            SCOPED_TRACE("item " + std::to_string(item) + " size " + std::to_string(sizeIndex));
            Load("\\B{}");
            Format(sizeIndex, 2);
            ASSERT_TRUE(e->InsertTemplate(kRootGroup, item));
            ceq* root = e->GetRoot()->firstChild;
            // Template 12 has two slots, the radicand as child 0 and the index as child 1. The
            // asserted subtype makes reading child 1 as the index valid.
            ASSERT_EQ(root->subtype, 12u);
            ceq* radicand = Child(root, 0);
            ceq* index = Child(root, 1);
            EXPECT_EQ(e->currentBox, radicand);  // the caret waits in the radicand
            EXPECT_EQ(e->caretElement, nullptr);
            ASSERT_NE(index->firstChild, nullptr);
            ceq* digit = index->firstChild;
            EXPECT_EQ(digit->next, nullptr);
            EXPECT_EQ(digit->kind, ceq::kChar);
            EXPECT_EQ(digit->subtype, 0u);
            // Item 2 must put '3' in the index and item 3 must put '4'.
            EXPECT_EQ(digit->param, item == 2 ? uint32_t{'3'} : uint32_t{'4'});
            EXPECT_EQ(digit->style, 6u);
            EXPECT_EQ(digit->size, ceqn::ScriptSizeOf(sizeIndex));
            EXPECT_EQ(digit->color, 2u);
            EXPECT_EQ(Invariants(), "");
            // The digit goes and comes back with the template.
            const std::string after = Qxf();
            // A single undo has to reach the empty box. If the digit were recorded as a step of
            // its own, the template would still stand here.
            ASSERT_TRUE(e->actionManager.Undo());
            EXPECT_EQ(Content(), "\\B{}");
            ASSERT_TRUE(e->actionManager.Redo());
            EXPECT_DOC_EQ(Qxf(), after);
        }
    }
}

TEST_F(PaletteCompositeTest, SquaredCubedAndInverseFillTheSuperscriptAndPutTheCaretAfterIt) {
    const struct {
        uint32_t item;
        // Parallel lists with one entry per element expected in the superscript: subtype, param
        // and style. They must be equally long, because the loop below counts by codes alone. Item
        // 8 expects two elements, 291 with subtype 2 and style 10, then '1' with subtype 0 and
        // style 6.
        std::vector<uint32_t> forms, codes, styles;
    } cases[] = {{6, {0}, {'2'}, {6}}, {7, {0}, {'3'}, {6}}, {8, {2, 0}, {291, '1'}, {10, 6}}};
    for (const auto& c : cases) {
        SCOPED_TRACE("item " + std::to_string(c.item));
        Load("\\B{\\C(x)}");
        ceq* box = e->GetRoot();
        PlaceCaret(box, Child(box, 0));
        ASSERT_TRUE(e->InsertTemplate(kScriptGroup, c.item));
        ceq* script = Child(box, 1);
        ASSERT_NE(script, nullptr);
        EXPECT_EQ(script->subtype, 17u);
        EXPECT_EQ(e->currentBox, box);  // back in x's box, after the superscript
        EXPECT_EQ(e->caretElement, script);
        EXPECT_EQ(e->hasSelection, 0);
        // The script's first child is its slot box, and the first child of that box is the first
        // filled-in character.
        ceq* n = script->firstChild->firstChild;
        for (size_t i = 0; i < c.codes.size(); ++i, n = n->next) {
            ASSERT_NE(n, nullptr);
            EXPECT_EQ(n->subtype, c.forms[i]);
            EXPECT_EQ(n->param, c.codes[i]);
            EXPECT_EQ(n->style, c.styles[i]);
            EXPECT_EQ(n->size, 1u);  // one script level below size 0
        }
        // The loop moves n on together with i, so n now stands one past the last expected element.
        // A null here proves that the superscript holds nothing more.
        EXPECT_EQ(n, nullptr);
        EXPECT_EQ(Invariants(), "");
        const std::string after = Qxf();
        ASSERT_TRUE(e->actionManager.Undo());
        EXPECT_EQ(Content(), "\\B{\\C(x)}");
        ASSERT_TRUE(e->actionManager.Redo());
        EXPECT_DOC_EQ(Qxf(), after);
    }
}

TEST_F(PaletteCompositeTest, ReplacingASlotsContentFreesWhatItHeld) {
    // The slot holds content the way a copy of the replaced selection would stand there.
    Load("\\B{\\T(17,3){\\B{\\C(ab)\\T(11,0){\\B{\\C(c)}\\V(27)}}}}");
    // Two levels down from the root box: template 17, then its slot box. The slot starts with
    // three children, the characters a and b and a root template.
    ceq* slot = e->GetRoot()->firstChild->firstChild;
    ASSERT_NE(slot->firstChild, nullptr);
    ceq* digit = celem_char::Create(0, '2');
    ASSERT_NE(digit, nullptr);
    // Called directly, outside any palette command, so there is no undo step to keep the old
    // children. The new digit must end up as the slot's only child, with its parent set.
    ReplaceSlotContent(slot, digit);
    EXPECT_EQ(slot->firstChild, digit);
    EXPECT_EQ(digit->next, nullptr);
    EXPECT_EQ(digit->parent, slot);
    e->FinishEdit(digit, true);
    EXPECT_EQ(Invariants(), "");
    EXPECT_EQ(Content(), "\\B{\\T(17,3){\\B{\\C(2)}}}");
    // The leak checker of the test run sees whether "ab" and the root were freed.
}

TEST_F(PaletteCompositeTest, AnAccentItemStacksOnTheCharacterAndUndoTakesOnlyItOff) {
    // The x already has an accent at position 1. The item adds one at position 2, so the test can
    // tell whether adding and undoing leave the other position alone.
    Load("\\B{\\A(1,5){\\C(x)}}");
    ceq* x = Child(e->GetRoot(), 0);
    PlaceCaret(e->GetRoot(), x);
    const std::string before = Qxf();
    ASSERT_TRUE(e->InsertTemplate(kAccentGroup, 3));
    ceq* bar = CharInfo(x)->accents[2];
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->kind, ceq::kAccent);
    EXPECT_EQ(bar->subtype, 2u);
    EXPECT_EQ(bar->param, 71u);  // the bar glyph
    EXPECT_NE(CharInfo(x)->accents[1], nullptr);
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_EQ(CharInfo(x)->accents[2], nullptr);
    EXPECT_NE(CharInfo(x)->accents[1], nullptr);
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_EQ(Invariants(), "");
    EXPECT_TRUE(sink_.beeps.empty());
}

TEST_F(PaletteCompositeTest, AnAccentItemAfterATemplateWrapsItInAnAccentTemplate) {
    Load("\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}");
    ceq* fraction = Child(e->GetRoot(), 0);
    PlaceCaret(e->GetRoot(), fraction);
    const std::string before = Qxf();
    ASSERT_TRUE(e->InsertTemplate(kAccentGroup, 3));
    // Child 0 is fetched again because the accent template now stands where the fraction stood.
    // The search for \T(6) below shows that the fraction lives on inside it.
    ceq* accent = Child(e->GetRoot(), 0);
    ASSERT_EQ(accent->kind, ceq::kTemplate);
    EXPECT_EQ(accent->subtype, 49u);
    EXPECT_NE(Content().find("\\T(6)"), std::string::npos) << Content();
    EXPECT_EQ(Invariants(), "");
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_EQ(Invariants(), "");
}

TEST_F(PaletteCompositeTest, AccentAndStrokeItemsBeepOnceWithoutACharacterOrWithASelection) {
    for (bool withSelection : {false, true}) {
        Load("\\B{\\C(xy)}");
        ceq* root = e->GetRoot();
        if (withSelection) {
            // A null first end means the start of the box, so this selects just the x. Even with a
            // character next to the caret, the items must refuse while a selection exists.
            Select(root, nullptr, root, Child(root, 0));
        } else {
            PlaceCaret(root, nullptr);  // the start of the box
        }
        const std::string before = Qxf();
        for (uint32_t group : {kAccentGroup, kNegateGroup}) {
            // Items 0 to 23 are the whole accent group, but only items 0 to 6 of the negation
            // group are strokes on a character. Its later items build templates and would succeed
            // here.
            for (uint32_t item = 0; item < (group == kAccentGroup ? 24u : 7u); ++item) {
                SCOPED_TRACE("group " + std::to_string(group) + " item " + std::to_string(item) +
                             (withSelection ? " with a selection" : " at the box start"));
                // Cleared for each item, so that the comparison below means exactly one beep from
                // this item and not a sum over the loop.
                sink_.beeps.clear();
                EXPECT_FALSE(e->InsertTemplate(group, item));
                EXPECT_EQ(sink_.beeps, std::vector<uint32_t>{kBeepStop});
                EXPECT_DOC_EQ(Qxf(), before);
                EXPECT_FALSE(e->actionManager.CanUndo());
            }
        }
    }
}

TEST_F(PaletteCompositeTest, TakingAccentsOffPutsThemAllBackOnUndoAndFreesThemWithTheCommand) {
    Load("\\B{\\A(2,8){\\A(1,5){\\C(x)}}\\C(y)}");
    ceq* x = Child(e->GetRoot(), 0);
    ASSERT_NE(CharInfo(x)->accents[2], nullptr);
    ASSERT_NE(CharInfo(x)->accents[1], nullptr);
    // The nodes and the chain are remembered by address. Undo must hang the same accents back on
    // x, and equal text alone would not show that.
    ceq* dot = CharInfo(x)->accents[2];
    ceq* prime = CharInfo(x)->accents[1];
    ceq* chain = CharInfo(x)->accentChain;
    PlaceCaret(e->GetRoot(), x);
    const std::string before = Qxf();
    ASSERT_TRUE(e->InsertTemplate(kAccentGroup, 0));
    EXPECT_EQ(CharInfo(x)->accentChain, nullptr);
    // Walks the whole array and not just positions 1 and 2, so an entry left at another position
    // would also fail.
    for (ceq* slot : CharInfo(x)->accents) {
        EXPECT_EQ(slot, nullptr);
    }
    // Without accents x needs no wrapper of its own in the text, so it joins y in one run.
    EXPECT_EQ(Content(), "\\B{\\C(xy)}");
    const std::string after = Qxf();
    EXPECT_EQ(Invariants(), "");
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_EQ(CharInfo(x)->accents[2], dot);
    EXPECT_EQ(CharInfo(x)->accents[1], prime);
    EXPECT_EQ(CharInfo(x)->accentChain, chain);
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_EQ(e->caretElement, x);
    ASSERT_TRUE(e->actionManager.Redo());
    EXPECT_DOC_EQ(Qxf(), after);
    EXPECT_EQ(Invariants(), "");
    // Destroyed while done: the command owns the two accents and frees them (the leak checker watches).
    e->actionManager.Reset();
    // A character without accents: nothing happens, silently.
    sink_.beeps.clear();
    EXPECT_FALSE(e->InsertTemplate(kAccentGroup, 0));
    EXPECT_TRUE(sink_.beeps.empty());
    EXPECT_FALSE(e->actionManager.CanUndo());
}

TEST_F(PaletteCompositeTest, AccentItemZeroAfterAnAccentTemplateDeletesBackwardsAsBackspaceDoes) {
    for (const uint32_t accentItem : {3u, 1u, 18u}) {  // above, right, left
        SCOPED_TRACE("accent item " + std::to_string(accentItem));
        Load("\\B{\\C(x)\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}");
        PlaceCaret(e->GetRoot(), Child(e->GetRoot(), 1));
        ASSERT_TRUE(e->InsertTemplate(kAccentGroup, accentItem));
        ceq* accent = Child(e->GetRoot(), 1);
        // Wrapping a template in an accent gives subtype 48, 49 or 50, depending on the item. The
        // test accepts the whole range because item zero has to treat all three alike.
        ASSERT_GE(accent->subtype, 48u);
        ASSERT_LE(accent->subtype, 50u);
        PlaceCaret(e->GetRoot(), accent);
        // Drops the step that inserted the accent, so the undo count of 1 checked at the end can
        // only come from the deletion.
        e->actionManager.Reset();
        const std::string before = Qxf();
        // What Backspace makes of the same state.
        ASSERT_TRUE(e->BackDelete());
        const std::string backspaced = Qxf();
        const ceq* backspacedCaret = e->caretElement;
        ASSERT_NE(backspaced, before);
        ASSERT_TRUE(e->actionManager.Undo());
        ASSERT_EQ(Qxf(), before);
        // Also discards the undone Backspace, so the palette item starts from the same empty
        // history as Backspace did.
        e->actionManager.Reset();
        // The template is looked up again instead of using the earlier pointer, so the test does
        // not depend on undo bringing back the same node.
        PlaceCaret(e->GetRoot(), Child(e->GetRoot(), 1));

        sink_.beeps.clear();
        EXPECT_TRUE(e->InsertTemplate(kAccentGroup, 0));
        EXPECT_TRUE(sink_.beeps.empty());
        EXPECT_DOC_EQ(Qxf(), backspaced);
        EXPECT_EQ(e->caretElement, backspacedCaret);
        EXPECT_EQ(Invariants(), "");
        // One step, Backspace's own: undo gives the template back.
        EXPECT_EQ(e->actionManager.undoCount, 1u);
        ASSERT_TRUE(e->actionManager.Undo());
        EXPECT_DOC_EQ(Qxf(), before);
    }
}

TEST_F(PaletteCompositeTest, NegationStrikesACharacterAndRefusesATemplate) {
    Load("\\B{}");
    e->TypeChar('=');
    ceq* equal = Child(e->GetRoot(), 0);
    // The typed '=' is stored under the code 187, not under its character code, so the element has
    // to be checked by that number.
    ASSERT_EQ(equal->param, 187u);
    ASSERT_TRUE(e->InsertTemplate(kNegateGroup, 2));
    // Strokes use position 4 of the same array that holds the accents, so a stroke does not take
    // the place of an accent above the character.
    ceq* stroke = CharInfo(equal)->accents[4];
    ASSERT_NE(stroke, nullptr);
    EXPECT_EQ(stroke->param, 320u);
    // One step for the typed character and one for the stroke. The undo that follows must
    // therefore take off the stroke and leave the character.
    EXPECT_EQ(e->actionManager.undoCount, 2u);
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_EQ(CharInfo(equal)->accents[4], nullptr);

    Load("\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}");
    PlaceCaret(e->GetRoot(), Child(e->GetRoot(), 0));
    sink_.beeps.clear();
    // The accent items wrap a template in this situation. The stroke items have no such fallback,
    // so they beep and return false.
    EXPECT_FALSE(e->InsertTemplate(kNegateGroup, 2));
    EXPECT_EQ(sink_.beeps, std::vector<uint32_t>{kBeepStop});
}

TEST_F(PaletteCompositeTest, IntegralsReadShiftAndOperatorsCarryTheirSymbol) {
    Load("\\B{}");
    // Held for one insertion only. With Shift the integral sign is a kStretchy element, and the
    // same item without Shift gives a kIntegral element. The sign is child 1 because the slot
    // comes first.
    keys_.shift = true;
    ASSERT_TRUE(e->InsertTemplate(kIntegralGroup, 0));
    keys_.shift = false;
    ceq* integral = Child(e->GetRoot(), 0);
    EXPECT_EQ(integral->subtype, 30u);
    ceq* sign = Child(integral, 1);
    EXPECT_EQ(sign->kind, ceq::kStretchy);
    EXPECT_EQ(sign->subtype, 1u);

    Load("\\B{}");
    ASSERT_TRUE(e->InsertTemplate(kIntegralGroup, 0));
    sign = Child(Child(e->GetRoot(), 0), 1);
    EXPECT_EQ(sign->kind, ceq::kIntegral);
    EXPECT_EQ(Content(), "\\B{\\T(30,0){\\B{}\\I(0,1)}}");

    // The first row is item 7, the third of the five items that use the sign \I(0,2), hence
    // template 31. In the last row, item 13 is run 2, place 3 of the large operators, giving
    // symbol 84 in template 36.
    const struct {
        uint32_t group, item;
        const char* content;
    } cases[] = {
        {kIntegralGroup, 7, "\\B{\\T(31,0){\\B{}\\B{}\\I(0,2)}}"},
        {kSumGroup, 5, "\\B{\\S(450)}"},
        {kLargeOpGroup, 13, "\\B{\\T(36,0){\\B{}\\B{}\\L(84,1)}}"},
    };
    for (const auto& c : cases) {
        Load("\\B{}");
        ASSERT_TRUE(e->InsertTemplate(c.group, c.item));
        EXPECT_EQ(Content(), c.content);
    }
}

// A dialog service that answers from the test.
class ScriptedDialogs final : public palette_dialog_service {
public:
    bool RunFenceTypeDialog(ceqn_editor&, fence_type_choice* choice) override {
        // Counts every run, cancelled ones included. On a cancel the choice is left as the caller
        // passed it.
        ++fenceRuns;
        if (!ok) {
            return false;
        }
        *choice = answer;
        return true;
    }
    void RunHorizontalFenceTypeDialog(ceqn_editor&) override { ++horizontalRuns; }
    // Only records the request and reports success without touching the tree, so a test can expect
    // an unchanged document after an apply.
    bool ChangeFenceType(ceqn_editor&, int16_t left, int16_t right) override {
        changes.push_back({left, right});
        return true;
    }
    bool ok = true;
    fence_type_choice answer;
    int fenceRuns = 0;
    int horizontalRuns = 0;
    std::vector<std::pair<int16_t, int16_t>> changes;
};

class PaletteDialogTest : public PaletteCompositeTest {
protected:
    void SetUp() override {
        PaletteCompositeTest::SetUp();
        SetPaletteDialogs(&dialogs_);
    }
    void TearDown() override {
        // The registered service is a member of this fixture, so it is taken out before the
        // fixture goes away. Otherwise the palette would keep a pointer to a destroyed object.
        SetPaletteDialogs(nullptr);
        PaletteCompositeTest::TearDown();
    }
    ScriptedDialogs dialogs_;
};

TEST_F(PaletteDialogTest, TheFenceDialogInsertsTheChosenFencesWithTheirHeightStep) {
    dialogs_.answer.left = 5;
    dialogs_.answer.right = fence_type_choice::kNone;
    dialogs_.answer.heightStep = 2;
    Load("\\B{}");
    ASSERT_TRUE(e->InsertTemplate(kFenceGroup, 23));
    ceq* fence = Child(e->GetRoot(), 0);
    // With only a left fence chosen the template is subtype 1, and its fence element, child 1,
    // carries the chosen kind 5.
    EXPECT_EQ(fence->subtype, 1u);
    EXPECT_EQ(Child(fence, 1)->subtype, 5u);
    // The class is checked before the cast below, because the height step is stored in a
    // cinfo_align and the cast itself checks nothing.
    ASSERT_TRUE(fence->info != nullptr && fence->info->IsKindOf(cinfo_align::kClassName));
    EXPECT_EQ(static_cast<cinfo_align*>(fence->info)->value, 2);
    EXPECT_EQ(e->actionManager.undoCount, 1u);

    // Both fences give subtype 0 and a right fence alone gives 2. The stored step is held within
    // -10 to 10, so 40 becomes 10 and -40 becomes -10. With neither fence chosen, InsertTemplate
    // returns false and the document stays as it was.
    const struct {
        uint16_t left, right;
        int32_t step;
        int subtype;  // -1: nothing inserted
        int32_t stored;
    } cases[] = {{3, 4, 0, 0, 0}, {fence_type_choice::kNone, 8, -3, 2, -3}, {9, 10, 40, 0, 10}, {9, 10, -40, 0, -10},
                 {fence_type_choice::kNone, fence_type_choice::kNone, 2, -1, 0}};
    for (const auto& c : cases) {
        Load("\\B{}");
        dialogs_.answer.left = c.left;
        dialogs_.answer.right = c.right;
        dialogs_.answer.heightStep = c.step;
        const std::string before = Qxf();
        EXPECT_EQ(e->InsertTemplate(kFenceGroup, 23), c.subtype >= 0);
        if (c.subtype < 0) {
            EXPECT_DOC_EQ(Qxf(), before);
            continue;
        }
        ceq* t = Child(e->GetRoot(), 0);
        EXPECT_EQ(t->subtype, static_cast<uint32_t>(c.subtype));
        EXPECT_EQ(static_cast<cinfo_align*>(t->info)->value, c.stored);
    }
}

TEST_F(PaletteDialogTest, ApplyingOrCancellingTheFenceDialogRecordsNothingOfItsOwn) {
    Load("\\B{\\T(0,0){\\B{\\C(a)}\\V(3)\\V(4)}}");
    ceq* inner = Child(e->GetRoot(), 0)->firstChild;
    // The caret goes inside the fence template, after the a, so that there is an enclosing fence
    // for the apply answer to change.
    PlaceCaret(inner, inner->firstChild);
    const std::string before = Qxf();
    dialogs_.answer.left = 5;
    dialogs_.answer.right = fence_type_choice::kNone;
    dialogs_.answer.apply = true;
    // False although ChangeFenceType reports success: the result tells whether the palette
    // inserted something, and here the change is handed over to the service.
    EXPECT_FALSE(e->InsertTemplate(kFenceGroup, 23));
    ASSERT_EQ(dialogs_.changes.size(), 1u);
    EXPECT_EQ(dialogs_.changes[0].first, 5);
    // The missing right fence, kNone in the dialog's answer, arrives as -1 in the signed
    // parameter.
    EXPECT_EQ(dialogs_.changes[0].second, -1);
    EXPECT_FALSE(e->actionManager.CanUndo());
    EXPECT_DOC_EQ(Qxf(), before);

    dialogs_.ok = false;
    EXPECT_FALSE(e->InsertTemplate(kFenceGroup, 23));
    // The counters run on from the apply case. The dialog has now run twice, while the list of
    // changes still holds its single entry, so the cancel asked for no change.
    EXPECT_EQ(dialogs_.fenceRuns, 2);
    EXPECT_EQ(dialogs_.changes.size(), 1u);
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_FALSE(e->actionManager.CanUndo());

    // Four items, 24 to 27, each open the horizontal fence dialog once, and none of them inserts
    // or records anything itself.
    for (uint32_t item = 24; item < 28; ++item) {
        EXPECT_FALSE(e->InsertTemplate(kOverbarGroup, item));
    }
    EXPECT_EQ(dialogs_.horizontalRuns, 4);
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_FALSE(e->actionManager.CanUndo());
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace editing_test
