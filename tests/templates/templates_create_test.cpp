// Creating templates: children, records and the settings read at creation; every created template writes the
// text it reads back from. Re-sizing passes script and symbol sizes on to the slots.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "elements/celem_box.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/info.h"
#include "model/settings.h"
#include "platform/profile.h"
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
#include "template_support.h"

namespace QX_TEST_FILE {
using namespace tmpltest;

namespace {

// Checks the template factories by comparing two summaries of a freshly made tree. Slots turns the
// direct children into a short string of kind, box subtype and size, and Write gives the text,
// which is then read and written once more. Creation depends on three profile keys, so the
// TemplateCreate fixture removes them around its tests, and one test sets them step by step to see
// when they take effect. The last test goes the other way: it reads a ready text, sets a new size
// on the outer box and follows the sibling chain to see which size reached which slot.
std::string Slots(const ceq* t) {
    std::string s;
    for (const ceq* c = t->firstChild; c != nullptr; c = c->next) {
        if (!s.empty()) {
            s += ' ';
        }
        // Only boxes show their subtype, since it tells a plain slot from a script or symbol slot.
        // "V" is a stretchy symbol and "X" stands for any other kind, so integral signs, large
        // operators, accents and matrix rows look alike here; the written text tells them apart.
        s += c->kind == ceq::kBox ? "B" + std::to_string(c->subtype) : std::string(c->kind == ceq::kStretchy ? "V" : "X");
        // This is the stored size, not the index from GetSizeIndex. A new fixed integral sign
        // therefore shows as "X:3".
        s += ':' + std::to_string(c->size);
    }
    return s;
}

// The keys live in the application profile, outside the fixture object, so a value written by one
// test would still be there in the next one.
class TemplateCreate : public ::testing::Test {
protected:
    // Clearing before the test as well guards against values left in the profile from elsewhere,
    // which would change expected texts such as "\T(0,2)".
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear() {
        for (const char* key : {"valign", "lopalign", "ralign"}) {
            AppProfile().DeleteKey("QXSetting", key);
        }
        // Has to come after the deletions. The "ralign" value is held in memory once read, so
        // deleting the key alone would leave, for example, the 2 from the settings test in force.
        LoadRalignSetting();
    }
};

// Besides the plain cases, several rows pass a symbol number that the family does not take and
// expect its own default instead: 3 becomes 22 for ctempl_mid, 7 becomes 23 for the vertical
// fraction, 99 becomes 29 for the under arrow box. The matrix row shows a change of order:
// Create(2, 3, 1, 0) is written as "\T(47,3,2,0,1)", with both pairs swapped, and has two row
// children of three boxes each.
TEST_F(TemplateCreate, EveryFamilyMakesItsChildrenAndWritesReadableText) {
    const struct {
        // The factories take different arguments, so each call is wrapped. The tree is made only
        // when the loop reaches its row, and a test that stops early has no unmade trees to free.
        std::function<ceq*()> make;
        // Text of the bare template, without a box around it; the loop adds the box for reading
        // back.
        const char* text;
        // Expected result of Slots, with one entry per direct child in list order.
        const char* slots;
    } cases[] = {
        {[] { return ctempl_left_right::Create(3, 4); }, "\\T(0,2){\\B{}\\V(3)\\V(4)}", "B0:0 V:0 V:0"},
        {[] { return ctempl_left::Create(9); }, "\\T(1,2){\\B{}\\V(9)}", "B0:0 V:0"},
        {[] { return ctempl_right::Create(68); }, "\\T(2,2){\\B{}\\V(68)}", "B0:0 V:0"},
        {[] { return ctempl_mid::Create(57); }, "\\T(5,2){\\B{}\\B{}\\V(57)}", "B0:0 B0:0 V:0"},
        {[] { return ctempl_mid::Create(3); }, "\\T(5,2){\\B{}\\B{}\\V(22)}", "B0:0 B0:0 V:0"},
        {[] { return ctempl_upper_horizontal::Create(19); }, "\\T(3){\\B{}\\B{}\\V(19)}", "B0:0 B1:1 V:0"},
        {[] { return ctempl_lower_horizontal::Create(15); }, "\\T(4){\\B{}\\B{}\\V(16)}", "B0:0 B1:1 V:0"},
        {[] { return ctempl_vertical_fraction::Create(58); }, "\\T(6){\\B{}\\B{}\\V(58)}", "B0:0 B0:0 V:0"},
        {[] { return ctempl_vertical_fraction::Create(7); }, "\\T(6){\\B{}\\B{}\\V(23)}", "B0:0 B0:0 V:0"},
        {[] { return ctempl_script_vertical_fraction::Create(); }, "\\T(7){\\B{}\\B{}\\V(23)}", "B1:1 B2:1 V:0"},
        {[] { return ctempl_diagonal_fraction::Create(); }, "\\T(8){\\B{}\\B{}\\V(21)}", "B0:0 B0:0 V:0"},
        {[] { return ctempl_script_diagonal_fraction::Create(); }, "\\T(9){\\B{}\\B{}\\V(21)}", "B2:1 B1:1 V:0"},
        {[] { return ctempl_slash_fraction::Create(); }, "\\T(10){\\B{}\\B{}\\V(21)}", "B0:0 B0:0 V:0"},
        {[] { return ctempl_sqrt::Create(); }, "\\T(11,0){\\B{}\\V(0)}", "B0:0 V:0"},
        {[] { return ctempl_root_of::Create(); }, "\\T(12,0){\\B{}\\B{}\\V(0)}", "B0:0 B1:1 V:0"},
        {[] { return ctempl_rsqrt::Create(); }, "\\T(61,0){\\B{}\\V(62)}", "B0:0 V:0"},
        {[] { return ctempl_rroot_of::Create(); }, "\\T(62,0){\\B{}\\B{}\\V(62)}", "B0:0 B1:1 V:0"},
        {[] { return ctempl_division::Create(); }, "\\T(13){\\B{}\\V(32)}", "B0:0 V:0"},
        {[] { return ctempl_division_quotient::Create(); }, "\\T(14){\\B{}\\B{}\\V(32)}", "B0:0 B0:0 V:0"},
        {[] { return ctempl_subscript_superscript::Create(); }, "\\T(15){\\B{}\\B{}}", "B1:1 B2:1"},
        {[] { return ctempl_subscript::Create(); }, "\\T(16){\\B{}}", "B1:1"},
        {[] { return ctempl_superscript::Create(); }, "\\T(17){\\B{}}", "B2:1"},
        {[] { return ctempl_lsubscript_lsuperscript::Create(); }, "\\T(18){\\B{}\\B{}}", "B1:1 B2:1"},
        {[] { return ctempl_lsubscript::Create(); }, "\\T(19){\\B{}}", "B1:1"},
        {[] { return ctempl_lsuperscript::Create(); }, "\\T(20){\\B{}}", "B2:1"},
        {[] { return ctempl_under_over_script::Create(); }, "\\T(21){\\B{}\\B{}\\B{}}", "B0:0 B1:1 B2:1"},
        {[] { return ctempl_under_script::Create(); }, "\\T(22){\\B{}\\B{}}", "B0:0 B1:1"},
        {[] { return ctempl_over_script::Create(); }, "\\T(23){\\B{}\\B{}}", "B0:0 B2:1"},
        {[] { return ctempl_buildrel::Create(); }, "\\T(52){\\B{}\\B{}}", "B0:0 B0:0"},
        {[] { return ctempl_op_sub_super::Create(); }, "\\T(24){\\B{}\\B{}\\B{}}", "B4:3 B1:1 B2:1"},
        {[] { return ctempl_op_sub::Create(); }, "\\T(25){\\B{}\\B{}}", "B4:3 B1:1"},
        {[] { return ctempl_op_super::Create(); }, "\\T(26){\\B{}\\B{}}", "B4:3 B2:1"},
        {[] { return ctempl_op_under_over::Create(); }, "\\T(27){\\B{}\\B{}\\B{}}", "B4:3 B1:1 B2:1"},
        {[] { return ctempl_op_under::Create(); }, "\\T(28){\\B{}\\B{}}", "B4:3 B1:1"},
        {[] { return ctempl_op_over::Create(); }, "\\T(29){\\B{}\\B{}}", "B4:3 B2:1"},
        {[] { return ctempl_int_box::Create(0, 0, 1); }, "\\T(30,0){\\B{}\\I(0,1)}", "B0:0 X:3"},
        {[] { return ctempl_int_sub_box::Create(1, 2, 2); }, "\\T(31,0){\\B{}\\B{}\\V(43,2)}", "B0:0 B1:1 V:3"},
        {[] { return ctempl_int_sub_super_box::Create(1, 9, 1); }, "\\T(32,0){\\B{}\\B{}\\B{}\\V(1,1)}",
         "B0:0 B1:1 B2:1 V:3"},
        {[] { return ctempl_int_under_box::Create(0, 1, 3); }, "\\T(33,0){\\B{}\\B{}\\I(1,3)}", "B0:0 B1:1 X:3"},
        {[] { return ctempl_int_under_over_box::Create(1, 3, 1); }, "\\T(34,0){\\B{}\\B{}\\B{}\\V(44,1)}",
         "B0:0 B1:1 B2:1 V:3"},
        {[] { return ctempl_op_box::Create(450, 1); }, "\\T(35,0){\\B{}\\L(450,1)}", "B0:0 X:3"},
        {[] { return ctempl_op_sub_box::Create(450, 2); }, "\\T(36,0){\\B{}\\B{}\\L(450,2)}", "B0:0 B1:1 X:3"},
        {[] { return ctempl_op_sub_super_box::Create(450, 1); }, "\\T(37,0){\\B{}\\B{}\\B{}\\L(450,1)}",
         "B0:0 B1:1 B2:1 X:3"},
        {[] { return ctempl_op_under_box::Create(450, 1); }, "\\T(38,0){\\B{}\\B{}\\L(450,1)}", "B0:0 B1:1 X:3"},
        {[] { return ctempl_op_under_over_box::Create(450, 1); }, "\\T(39,0){\\B{}\\B{}\\B{}\\L(450,1)}",
         "B0:0 B1:1 B2:1 X:3"},
        {[] { return ctempl_arrow_under_over_box::Create(46); }, "\\T(40){\\B{}\\B{}\\V(46)}", "B1:1 B2:1 V:0"},
        {[] { return ctempl_arrow_under_box::Create(99); }, "\\T(41){\\B{}\\V(29)}", "B1:1 V:0"},
        {[] { return ctempl_arrow_over_box::Create(50); }, "\\T(42){\\B{}\\V(50)}", "B2:1 V:0"},
        {[] { return ctempl_underarrow::Create(54); }, "\\T(43){\\B{}\\V(54)}", "B0:0 V:0"},
        {[] { return ctempl_overarrow::Create(54); }, "\\T(44){\\B{}\\V(29)}", "B0:0 V:0"},
        {[] { return ctempl_under::Create(18); }, "\\T(45){\\B{}\\V(18)}", "B0:0 V:0"},
        {[] { return ctempl_under::Create(15); }, "\\T(45){\\B{}\\V(16)}", "B0:0 V:0"},
        {[] { return ctempl_over::Create(42); }, "\\T(46){\\B{}\\V(42)}", "B0:0 V:0"},
        {[] { return ctempl_matrix::Create(2, 3, 1, 0); },
         "\\T(47,3,2,0,1){\\R(1,0){\\B{}\\B{}\\B{}}\\R(1,0){\\B{}\\B{}\\B{}}}", "X:0 X:0"},
        {[] { return ctempl_left_accent::Create(12); }, "\\T(48){\\B{}\\A(0,12)}", "B0:0 X:0"},
        {[] { return ctempl_upper_accent::Create(12); }, "\\T(49){\\B{}\\A(2,12)}", "B0:0 X:0"},
        {[] { return ctempl_right_accent::Create(12); }, "\\T(50){\\B{}\\A(1,12)}", "B0:0 X:0"},
        {[] { return ctempl_equation::Create(nullptr); }, "\\T(51){\\B{}}", "B0:0"},
        {[] { return ctempl_negate::Create(36); }, "\\T(56){\\B{}\\V(36)}", "B0:0 V:0"},
        {[] { return ctempl_negate::Create(3); }, "\\T(56){\\B{}\\V(21)}", "B0:0 V:0"},
        {[] { return ctempl_box::Create(2); }, "\\T(57){\\B{}\\V(38,2)}", "B0:0 V:0"},
        {[] { return ctempl_slot_full::Create(); }, "\\T(58){\\B{}}", "B0:0"},
        {[] { return ctempl_slot_symbol::Create(); }, "\\T(59){\\B{}}", "B4:3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ceq* t = c.make();
        // A failed ASSERT leaves the whole test, so the rows after a null result are not checked.
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->kind, ceq::kTemplate);
        // The template itself starts at size 0 even where its slots do not: a superscript template
        // has size 0 and its slot has size 1.
        EXPECT_EQ(t->size, 0u);
        // A new template is linked to nothing, neither sibling nor parent, so the caller owns it
        // and may insert it anywhere.
        EXPECT_EQ(t->next, nullptr);
        EXPECT_EQ(t->parent, nullptr);
        EXPECT_EQ(Slots(t), c.slots);
        EXPECT_EQ(Write(t), c.text);
        // Freed before the round trip, which builds and deletes a tree of its own from the text.
        ceq::DeleteTree(t);
        // Read expects a content element, so the template is put into a box. The same box appears
        // in the output, which lets one string serve as both input and expectation.
        const std::string box = std::string("\\B{") + c.text + "}";
        // A refused text comes back as "<refused>", so it fails as an ordinary mismatch that shows
        // the text.
        EXPECT_EQ(RoundTrip(box), box);
    }
}

TEST_F(TemplateCreate, FencesOutsideTheListBecomeTheFallbackFence) {
    ceq* t = ctempl_left_right::Create(3, 15);
    ASSERT_NE(t, nullptr);
    // The children are the slot, the left fence and the right fence in that order, so the right
    // one is two steps after the first child.
    const ceq* right = t->firstChild->next->next;
    EXPECT_EQ(right->kind, ceq::kStretchy);
    // The fallback is the subtype with all 32 bits set. The child is still created as a stretchy
    // symbol, so the template keeps its three children.
    EXPECT_EQ(right->subtype, 0xFFFFFFFFu);
    ceq::DeleteTree(t);
}

// The order of the steps matters: the keys are written one after another and stay set, so later
// expectations build on earlier writes.
TEST_F(TemplateCreate, SettingsAreReadAtEachCreation) {
    // Takes over the tree: it writes it, deletes it and returns only the text, so the calls below
    // can create a template inside the expectation.
    auto text = [](ceq* t) {
        std::string s = Write(t);
        ceq::DeleteTree(t);
        return s;
    };
    // With the key absent the mode is 2. This is the value the next write has to change.
    EXPECT_EQ(text(ctempl_left_right::Create(3, 4)), "\\T(0,2){\\B{}\\V(3)\\V(4)}");
    AppProfile().WriteInt("QXSetting", "valign", 4);
    EXPECT_EQ(text(ctempl_left_right::Create(3, 4)), "\\T(0,4){\\B{}\\V(3)\\V(4)}");
    // The middle fence reads the same key as the fence pair, so its mode is 4 as well.
    EXPECT_EQ(text(ctempl_mid::Create(22)), "\\T(5,4){\\B{}\\B{}\\V(22)}");

    EXPECT_EQ(text(ctempl_int_box::Create(0, 0, 1)), "\\T(30,0){\\B{}\\I(0,1)}");
    AppProfile().WriteInt("QXSetting", "lopalign", 1);
    EXPECT_EQ(text(ctempl_int_box::Create(0, 0, 1)), "\\T(30,1){\\B{}\\I(0,1)}");
    // Operator templates share "lopalign" with the integral ones.
    EXPECT_EQ(text(ctempl_op_under_box::Create(450, 1)), "\\T(38,1){\\B{}\\B{}\\L(450,1)}");

    // "ralign" is kept once read; the settings loading reads it again.
    AppProfile().WriteInt("QXSetting", "ralign", 2);
    // The key already holds 2, but the value in memory is still the old one, so no alignment is
    // written.
    EXPECT_EQ(text(ctempl_vertical_fraction::Create(23)), "\\T(6){\\B{}\\B{}\\V(23)}");
    LoadRalignSetting();
    EXPECT_EQ(text(ctempl_vertical_fraction::Create(23)), "\\T(6,2){\\B{}\\B{}\\V(23)}");
    // The root writes its alignment even when it is 0, so here "11,0" turns into "11,2", whereas
    // the fraction above gains a parameter it did not have.
    EXPECT_EQ(text(ctempl_sqrt::Create()), "\\T(11,2){\\B{}\\V(0)}");
    EXPECT_EQ(text(ctempl_box::Create(0)), "\\T(57,2){\\B{}\\V(38,0)}");
    // Templates without the setting stay as they were.
    EXPECT_EQ(text(ctempl_over_script::Create()), "\\T(23){\\B{}\\B{}}");
    EXPECT_EQ(text(ctempl_subscript::Create()), "\\T(16){\\B{}}");
}

TEST_F(TemplateCreate, FirstSubBoxIsTheFirstSlotOrTheFirstCell) {
    ceq* frac = ctempl_vertical_fraction::Create(23);
    EXPECT_EQ(ctempl_vertical_fraction::instance.FirstSubBox(frac), frac->firstChild);
    ceq* m = ctempl_matrix::Create(2, 2, 0, 0);
    // The matrix's direct children are rows, so its first box lies one level deeper than in the
    // fraction.
    EXPECT_EQ(ctempl_matrix::instance.FirstSubBox(m), m->firstChild->firstChild);
    // The matrix accepts a null node and answers null, so a caller need not test first.
    EXPECT_EQ(ctempl_matrix::instance.FirstSubBox(nullptr), nullptr);
    ceq::DeleteTree(frac);
    ceq::DeleteTree(m);
}

TEST(TemplateSize, ScriptAndSymbolSlotsFollowTheBox) {
    // The elements are chosen so that their slots react differently to a new size: a script slot,
    // a symbol slot, a fixed integral sign, a stretchy one with a script slot, and a matrix cell.
    ceq* root = Read(
        "\\B{\\C(x)\\T(17){\\B{\\C(2)}}\\T(59){\\B{}}\\T(30,0){\\B{}\\I(0,1)}\\T(31,0){\\B{}\\B{}\\V(1,1)}"
        "\\T(47,1,1,0,0){\\R(0,0){\\B{}}}}");
    ASSERT_NE(root, nullptr);
    // One call on the outer box has to reach the templates, their slots and the characters inside
    // the slots.
    celem_box::instance.SetSize(root, 1);
    // Steps over the character x. The pointers that follow rely on the order of the elements in
    // the text above.
    const ceq* sup = root->firstChild->next;
    const ceq* slot = sup->next;
    const ceq* fixed = slot->next;
    const ceq* stretchy = fixed->next;
    const ceq* matrix = stretchy->next;
    EXPECT_EQ(sup->size, 1u);
    // Script slots lie one step beyond their template: 0 gives 1 at creation, and 1 gives 2 here.
    EXPECT_EQ(sup->firstChild->size, 2u);
    EXPECT_EQ(sup->firstChild->firstChild->size, 2u);
    // The symbol slot moves from 3 to 4 in the same way.
    EXPECT_EQ(slot->firstChild->size, 4u);
    EXPECT_EQ(fixed->firstChild->size, 1u);
    EXPECT_EQ(fixed->firstChild->next->size, 4u);
    // For a fixed integral sign the index differs from the stored size: size 4 is reported as 9.
    EXPECT_EQ(ceq::GetSizeIndex(fixed->firstChild->next), 9u);
    EXPECT_EQ(stretchy->firstChild->next->size, 2u);
    // Unlike the fixed sign, the stretchy one takes the size of the box, 1, although it is created
    // with size 3.
    EXPECT_EQ(stretchy->firstChild->next->next->size, 1u);
    // Matrix, row, cell: the size passes through the row unchanged.
    EXPECT_EQ(matrix->firstChild->firstChild->size, 1u);
    DeleteList(root);
}

}  // namespace
}  // namespace QX_TEST_FILE
