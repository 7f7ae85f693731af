// The alignment values of the template around the caret, exchanged by the alignment commands.
#include "editing/editing_fixture.h"
#include "model/info.h"

namespace editing_test {
namespace QX_TEST_FILE {
namespace {

// Each test loads a small formula, puts the caret or a selection in a chosen slot and calls the
// engine's exchange functions, then reads the templates' records directly to see which one
// changed. An exchange writes a new value and hands back the old one, so passing the returned
// value in again restores the record. A call with nothing to act on returns false.
class TemplateAlignTest : public EngineTest {};

// The cast is unchecked: the node must carry a cinfo_align, and a null info gives a null pointer
// that the callers dereference at once.
cinfo_align* Align(ceq* t) { return static_cast<cinfo_align*>(t->info); }

TEST_F(TemplateAlignTest, InAFractionInsideAFenceEachExchangeFindsItsOwnFamily) {
    Load("\\B{\\T(0,2){\\B{\\T(6){\\B{\\C(x)}\\B{\\C(y)}\\V(23)}}\\V(3)\\V(4)}}");
    ceq* fence = e->GetRoot()->firstChild;
    ceq* fraction = Child(fence, 0)->firstChild;
    ceq* numerator = fraction->firstChild;
    PlaceCaret(numerator, numerator->firstChild);
    const uint32_t fenceMode = Align(fence)->mode;
    const uint32_t fractionAlign = Align(fraction)->align;
    // Nonzero, so a call that left it untouched is not mistaken for one that handed back a zero
    // mode.
    uint32_t old = 99;
    // The caret's nearest template is the fraction, so the search has to pass it and go on
    // outwards to the fence.
    ASSERT_TRUE(e->ExchangeFenceAlign(5, &old));
    EXPECT_EQ(old, fenceMode);
    EXPECT_EQ(Align(fence)->mode, 5u);
    ASSERT_TRUE(e->ExchangeTemplateAlign(2, &old));
    EXPECT_EQ(old, fractionAlign);
    EXPECT_EQ(Align(fraction)->align, 2u);
    EXPECT_EQ(Align(fence)->align, 0u) << "the fence's second value stays";
    // Exchanging back with the returned values restores both records.
    ASSERT_TRUE(e->ExchangeTemplateAlign(old, &old));
    EXPECT_EQ(old, 2u);
    EXPECT_EQ(Align(fraction)->align, fractionAlign);
    ASSERT_TRUE(e->ExchangeFenceAlign(fenceMode, &old));
    EXPECT_EQ(Align(fence)->mode, fenceMode);
    // No operator or script around the caret.
    EXPECT_FALSE(e->ExchangeOperatorAlign(1, &old));
    EXPECT_FALSE(e->ExchangeScriptAlign(1, &old, 1, &old));
    e->FinishEdit(nullptr, true);
    EXPECT_EQ(Invariants(), "");
}

TEST_F(TemplateAlignTest, AnEmptyScriptSlotFindsItsScriptTemplateAndTwoExchangesRestoreIt) {
    Load("\\B{\\C(a)\\T(17){\\B{}}}");
    ceq* script = Child(e->GetRoot(), 1);
    ceq* slot = nullptr;
    for (ceq* c = script->firstChild; c != nullptr; c = c->next) {
        if (c->kind == ceq::kBox) {
            slot = c;
        }
    }
    ASSERT_NE(slot, nullptr);
    // The slot has no child to stand after, so the script can be found only through the box.
    PlaceCaret(slot, nullptr);
    // A copy of the numbers, because the exchange changes the record in place. align takes no part
    // in the exchange and is kept to show that it stays.
    struct {
        uint32_t mode, align;
        int32_t value;
    } before{Align(script)->mode, Align(script)->align, Align(script)->value};
    uint32_t first = 0;
    uint32_t third = 0;
    ASSERT_TRUE(e->ExchangeScriptAlign(1, &first, 7, &third));
    EXPECT_EQ(first, before.mode);
    EXPECT_EQ(third, static_cast<uint32_t>(before.value));
    EXPECT_EQ(Align(script)->mode, 1u);
    EXPECT_EQ(Align(script)->value, 7);
    ASSERT_TRUE(e->ExchangeScriptAlign(first, &first, third, &third));
    EXPECT_EQ(Align(script)->mode, before.mode);
    EXPECT_EQ(Align(script)->value, before.value);
    EXPECT_EQ(Align(script)->align, before.align);
}

TEST_F(TemplateAlignTest, RefusedWithASelectionOrWithoutAnAlignmentRecord) {
    Load("\\B{\\T(6){\\B{\\C(x)}\\B{\\C(y)}\\V(23)}}");
    ceq* fraction = e->GetRoot()->firstChild;
    ceq* numerator = fraction->firstChild;
    Select(numerator, nullptr, numerator, numerator->firstChild);
    uint32_t old = 0;
    EXPECT_FALSE(e->ExchangeTemplateAlign(1, &old));
    // With a caret instead of the selection, the missing record alone must cause the next refusal.
    PlaceCaret(numerator, nullptr);
    delete fraction->info;
    fraction->info = nullptr;
    EXPECT_FALSE(e->ExchangeTemplateAlign(1, &old));
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace editing_test
