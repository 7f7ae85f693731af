// The templates in QXF text: every template number reads and writes back the same text and builds the children
// its family lists; reading normalises parameters; bad texts are refused whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "model/ceq.h"
#include "model/info.h"
#include "template_support.h"

namespace QX_TEST_FILE {
using namespace tmpltest;

namespace {

// Checks the text form of templates by reading a text into a tree, looking at the tree and writing
// it out again. The sample table pairs a text with the children it should build; Describe produces
// the same notation from a real tree, using KindLetter, and the first test also makes sure that
// the table covers the numbers 0 to 63. The remaining tests feed special texts: fixtures with
// content, parameters that change on reading, malformed templates, unknown numbers, an attribute
// block and very deep nesting. A refusal shows as a null root for the whole text, while an unknown
// number only loses its own element.
struct sample {
    // Compared with the subtype of the node read, and used as an index into the list of seen
    // numbers, so it must stay below 64.
    uint32_t number;
    const char* text;      // writer-normal "\T..." text
    const char* children;  // per child: kind letter, then box subtype for slots, ':' and size index at size 0
};

// Kind letters: B box, M multi-line box, V stretchy, A accent, I integral, L large operator, W wide symbol, R column.
const sample kSamples[] = {
    {0, "\\T(0,2){\\B{}\\V(3)\\V(4)}", "B0:0 V:0 V:0"},
    {0, "\\T(0,2,-1){\\B{}\\V(3)\\V(4)}", "B0:0 V:0 V:0"},
    {1, "\\T(1,2){\\B{}\\V(3)}", "B0:0 V:0"},
    {2, "\\T(2,0){\\B{}\\V(4)}", "B0:0 V:0"},
    {3, "\\T(3){\\B{}\\B{}\\V(15)}", "B0:0 B2:1 V:0"},
    {4, "\\T(4,1){\\B{}\\B{}\\V(16)}", "B0:0 B1:1 V:0"},
    {5, "\\T(5,0){\\B{}\\B{}\\V(22)}", "B0:0 B0:0 V:0"},
    {6, "\\T(6){\\B{}\\B{}\\V(23)}", "B0:0 B0:0 V:0"},
    {6, "\\T(6,2){\\B{}\\B{}\\V(23)}", "B0:0 B0:0 V:0"},
    {7, "\\T(7){\\B{}\\B{}\\V(23)}", "B1:1 B2:1 V:0"},
    {8, "\\T(8){\\B{}\\B{}\\V(21)}", "B0:0 B0:0 V:0"},
    {9, "\\T(9,2){\\B{}\\B{}\\V(21)}", "B1:1 B2:1 V:0"},
    {10, "\\T(10){\\B{}\\B{}\\V(21)}", "B0:0 B0:0 V:0"},
    {11, "\\T(11,0){\\B{}\\V(0)}", "B0:0 V:0"},
    {12, "\\T(12,1){\\B{}\\B{}\\V(0)}", "B0:0 B2:1 V:0"},
    {13, "\\T(13){\\B{}\\V(32)}", "B0:0 V:0"},
    {14, "\\T(14){\\B{}\\B{}\\V(32)}", "B0:0 B0:0 V:0"},
    {15, "\\T(15){\\B{}\\B{}}", "B1:1 B2:1"},
    {16, "\\T(16,3){\\B{}}", "B1:1"},
    {17, "\\T(17){\\B{}}", "B2:1"},
    {17, "\\T(17,3){\\B{}}", "B2:1"},
    {17, "\\T(17,5,0){\\B{}}", "B2:1"},
    {17, "\\T(17,5,-20){\\B{}}", "B2:1"},
    {18, "\\T(18){\\B{}\\B{}}", "B1:1 B2:1"},
    {19, "\\T(19){\\B{}}", "B2:1"},
    {20, "\\T(20,1){\\B{}}", "B2:1"},
    {21, "\\T(21){\\B{}\\B{}\\B{}}", "B0:0 B1:1 B2:1"},
    {22, "\\T(22){\\B{}\\B{}}", "B0:0 B1:1"},
    {23, "\\T(23,1){\\B{}\\B{}}", "B0:0 B1:1"},
    {24, "\\T(24){\\B{}\\B{}\\B{}}", "B4:3 B1:1 B2:1"},
    {25, "\\T(25){\\B{}\\B{}}", "B4:3 B1:1"},
    {26, "\\T(26){\\B{}\\B{}}", "B4:3 B2:1"},
    {27, "\\T(27){\\B{}\\B{}\\B{}}", "B4:3 B1:1 B2:1"},
    {28, "\\T(28){\\B{}\\B{}}", "B4:3 B1:1"},
    {29, "\\T(29){\\B{}\\B{}}", "B4:3 B2:1"},
    {30, "\\T(30,0){\\B{}\\I(0,1)}", "B0:0 I:8"},
    {31, "\\T(31,0){\\B{}\\B{}\\V(1,2)}", "B0:0 B1:1 V:3"},
    {32, "\\T(32,1){\\B{}\\B{}\\B{}\\I(1,1)}", "B0:0 B1:1 B2:1 I:8"},
    {33, "\\T(33,0){\\B{}\\B{}\\I(0,3)}", "B0:0 B1:1 I:8"},
    {34, "\\T(34,0){\\B{}\\B{}\\B{}\\V(2,1)}", "B0:0 B1:1 B2:1 V:3"},
    {35, "\\T(35,0){\\B{}\\L(450,1)}", "B0:0 L:3"},
    {36, "\\T(36,1){\\B{}\\B{}\\L(450,2)}", "B0:0 B1:1 L:3"},
    {37, "\\T(37,0){\\B{}\\B{}\\B{}\\L(450,1)}", "B0:0 B1:1 B2:1 L:3"},
    {38, "\\T(38,0){\\B{}\\B{}\\L(450,1)}", "B0:0 B1:1 L:3"},
    {39, "\\T(39,0){\\B{}\\B{}\\B{}\\L(450,1)}", "B0:0 B1:1 B2:1 L:3"},
    {40, "\\T(40){\\B{}\\B{}\\V(30)}", "B1:1 B2:1 V:0"},
    {41, "\\T(41,1){\\B{}\\V(29)}", "B1:1 V:0"},
    {42, "\\T(42){\\B{}\\V(31)}", "B2:1 V:0"},
    {43, "\\T(43){\\B{}\\V(29)}", "B0:0 V:0"},
    {44, "\\T(44,2){\\B{}\\V(30)}", "B0:0 V:0"},
    {45, "\\T(45){\\B{}\\V(16)}", "B0:0 V:0"},
    {46, "\\T(46){\\B{}\\V(15)}", "B0:0 V:0"},
    {47, "\\T(47,2,2,0,1,3){\\HL(23,0,0,1)\\R(1,0){\\B{}\\B{}}\\R(1,0){\\B{}\\B{}}}", "R:0 R:0"},
    {48, "\\T(48){\\B{}\\A(0,12)}", "B0:0 A:0"},
    {49, "\\T(49){\\B{}\\A(2,12)}", "B0:0 A:0"},
    {50, "\\T(50){\\B{}\\A(1,12)}", "B0:0 A:0"},
    {51, "\\T(51){\\B{}}", "B0:0"},
    {52, "\\T(52){\\B{}\\B{}}", "B0:0 B0:0"},
    {53, "\\T(53){\\B{}\\VS(71)}", "B0:0 W:0"},
    {54, "\\T(54){\\B{}\\V(35)}", "B0:0 V:0"},
    {55, "\\T(55,1){\\B{}\\B{}\\V(35)}", "B0:0 B0:0 V:0"},
    {56, "\\T(56){\\B{}\\V(37)}", "B0:0 V:0"},
    {57, "\\T(57){\\B{}\\V(38,1)}", "B0:0 V:0"},
    {58, "\\T(58){\\B{}}", "B0:0"},
    {59, "\\T(59){\\B{}}", "B4:3"},
    {60, "\\T(60){\\B{}\\V(55)}", "B0:0 V:0"},
    {61, "\\T(61,0){\\B{}\\V(62)}", "B0:0 V:0"},
    {62, "\\T(62,0){\\B{}\\B{}\\V(62)}", "B0:0 B2:1 V:0"},
    {63, "\\T(63){\\B{}\\V(30)}", "B0:0 V:0"},
};

char KindLetter(uint32_t kind) {
    switch (kind) {
        case ceq::kBox: return 'B';
        case ceq::kMultiBox: return 'M';
        case ceq::kRowBox: return 'R';
        case ceq::kStretchy: return 'V';
        case ceq::kAccent: return 'A';
        case ceq::kIntegral: return 'I';
        case ceq::kLargeOp: return 'L';
        case ceq::kWideSymbol: return 'W';
        // The table has no such letter, so an unexpected kind of child fails the comparison and is
        // visible in the message.
        default: return '?';
    }
}

std::string Describe(const ceq* tmpl) {
    std::ostringstream s;
    for (const ceq* c = tmpl->firstChild; c != nullptr; c = c->next) {
        // Puts the separator before all entries but the first, so the string has no blank at its
        // end and can be compared directly.
        if (c != tmpl->firstChild) {
            s << ' ';
        }
        s << KindLetter(c->kind);
        // Other kinds go without a subtype: a fence pair gives "B0:0 V:0 V:0", and the symbol
        // numbers are checked through the written text.
        if (c->kind == ceq::kBox) {
            s << c->subtype;
        }
        // The size as the layout sees it: a fixed integral sign at symbol size reports the integral sizes.
        s << ':' << ceq::GetSizeIndex(c);
    }
    return s.str();
}

// Several numbers have more than one sample because the parameters are written differently. Number
// 17, for one, stands alone, with 3, with "5,0" and with "5,-20", and all four must survive
// unchanged.
TEST(TemplateText, EveryNumberRoundTripsAndBuildsItsChildren) {
    std::vector<bool> seen(64, false);
    for (const sample& s : kSamples) {
        SCOPED_TRACE(s.text);
        // The sample is a bare template; the box around it makes it a content element that Read
        // takes.
        const std::string content = std::string("\\B{") + s.text + "}";
        ceq* root = Read(content);
        // Without a tree nothing below can be checked, and the ASSERT ends the test instead of
        // following a null pointer.
        ASSERT_NE(root, nullptr);
        ceq* t = root->firstChild;
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->kind, ceq::kTemplate);
        EXPECT_EQ(t->subtype, s.number);
        // The template must be the only element in the box. A leftover sibling would mean that
        // part of the text was read as something else.
        EXPECT_EQ(t->next, nullptr);
        EXPECT_EQ(Describe(t), s.children);
        // Compares the complete text, so it also covers what Describe leaves out, such as
        // parameters and symbol numbers.
        EXPECT_EQ(Write(root), content);
        DeleteList(root);
        seen[s.number] = true;
    }
    // Finds numbers without a sample. Extending the range of templates means changing this bound,
    // the size of the list and the table together.
    for (uint32_t n = 0; n < 64; ++n) {
        EXPECT_TRUE(seen[n]) << "no sample of template " << n;
    }
}

TEST(TemplateText, NestedContentFixturesRoundTrip) {
    const std::string dir = std::string(QX_TEST_DATA_DIR) + "/qxf/templates/";
    // Unlike the samples, whose slots are empty, these texts have content inside the slots.
    for (const char* name : {"fraction_denominator_first.txt", "fence_pair.txt", "superscript.txt"}) {
        SCOPED_TRACE(name);
        const std::string text = ReadFile(dir + name);
        // Stops at an empty text, since comparing its round trip would say nothing about the
        // fixture.
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(RoundTrip(text), text);
    }
    // The vertical fraction holds its denominator first; the superscript's slot is at script size.
    ceq* root = Read(ReadFile(dir + "fraction_denominator_first.txt"));
    ASSERT_NE(root, nullptr);
    // Goes from the outer box to the fraction, then to its first slot and to the first character
    // in there.
    const ceq* first = root->firstChild->firstChild->firstChild;
    ASSERT_NE(first, nullptr);
    // A character node keeps its code in param, so this shows that b, the denominator, is in the
    // first slot.
    EXPECT_EQ(first->param, static_cast<uint32_t>('b'));
    DeleteList(root);
    root = Read(ReadFile(dir + "superscript.txt"));
    ASSERT_NE(root, nullptr);
    // The superscript is the second element, after the base it belongs to.
    const ceq* sup = root->firstChild->next;
    ASSERT_NE(sup, nullptr);
    EXPECT_EQ(sup->firstChild->size, 1u);
    // The size is set on the content too, not only on the slot that holds it.
    EXPECT_EQ(sup->firstChild->firstChild->size, 1u);
    DeleteList(root);
}

// Some parameters are filled in: "17,5" gets a 0 and "30" an alignment of 0. Others are dropped:
// "6,1" keeps its alignment, but with a third value, "6,1,5", the whole list goes and "\T(6)"
// remains. An unsuitable value can also be replaced, as the line kind 99 in the matrix becomes 23,
// and blanks disappear.
TEST(TemplateText, ReadingNormalisesParameters) {
    const struct {
        const char* in;
        // Also the form the writer produces by itself, so saving the text a second time should
        // change nothing more.
        const char* out;
    } cases[] = {
        {"\\T(17,5){\\B{}}", "\\T(17,5,0){\\B{}}"},
        {"\\T(6,1,5){\\B{}\\B{}\\V(23)}", "\\T(6){\\B{}\\B{}\\V(23)}"},
        {"\\T(6,1){\\B{}\\B{}\\V(23)}", "\\T(6,1){\\B{}\\B{}\\V(23)}"},
        {"\\T(3,1,7){\\B{}\\B{}\\V(15)}", "\\T(3){\\B{}\\B{}\\V(15)}"},
        {"\\T(30){\\B{}\\I(0,1)}", "\\T(30,0){\\B{}\\I(0,1)}"},
        {"\\T(5){\\B{}\\B{}\\V(22)}", "\\T(5,0){\\B{}\\B{}\\V(22)}"},
        {"\\T(0,2,0){\\B{}\\V(3)\\V(4)}", "\\T(0,2){\\B{}\\V(3)\\V(4)}"},
        {"\\T( 0 , 2 ){ \\B{} \\V(3) \\V(4) }", "\\T(0,2){\\B{}\\V(3)\\V(4)}"},
        {"\\T(47,2,2,0,1,3){\\HL(99,0,0,1)\\R(1,0){\\B{}\\B{}}\\R(1,0){\\B{}\\B{}}}",
         "\\T(47,2,2,0,1,3){\\HL(23,0,0,1)\\R(1,0){\\B{}\\B{}}\\R(1,0){\\B{}\\B{}}}"},
        // A multi-line box stands in any slot.
        {"\\T(11,0){\\M(0,0){\\B{\\C(a)}\\B{\\C(b)}}\\V(0)}", "\\T(11,0){\\M(0,0){\\B{\\C(a)}\\B{\\C(b)}}\\V(0)}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        // Both sides get the same box, so a difference can only come from the template.
        EXPECT_EQ(RoundTrip(std::string("\\B{") + c.in + "}"), std::string("\\B{") + c.out + "}");
    }
}

// Each text breaks one rule of the template syntax, so a failure points to the check that no
// longer works.
TEST(TemplateText, BadTemplatesRefuseTheWholeText) {
    for (const char* bad : {
             "\\T(0){\\B{}\\V(3)\\V(4)}",            // a fence needs its mode
             "\\T(11){\\B{}\\V(0)}",                 // a root needs its alignment
             "\\T(1,2){\\SP(3)\\V(3)}",              // a slot must be a box
             "\\T(53){\\B{}\\V(23)}",                // the wide template's second child is a wide symbol
             "\\T(35,0){\\B{}\\V(3)}",               // an operator box needs its operator
             "\\T(6){\\B{}\\B{}}",                   // a child is missing
             "\\T(6){\\B{}\\B{}\\V(23)\\B{}}",       // one child too many
             "\\T(6)\\B{}\\B{}\\V(23)",              // no braces
             "\\T(6,x){\\B{}\\B{}\\V(23)}",          // a parameter that is no number
             "\\T(x){\\B{}}",                        // a number that is no number
             "\\T(16){\\B{}",                        // cut short
         }) {
        SCOPED_TRACE(bad);
        // The bad template stands between two good characters. By then x has been read, and the
        // reader must still give null rather than a box with the part it understood. In the case
        // that is cut short, z and the brace after it fall into the template's body, and the outer
        // box is left open.
        EXPECT_EQ(Read(std::string("\\B{\\C(x)") + bad + "\\C(z)}"), nullptr);
    }
}

TEST(TemplateText, UnknownNumbersTakeTheirBodyAlong) {
    // The values lie just outside the range on both sides, with one further out. 4294967296 is 2
    // to the power of 32: cut to 32 bits it would be 0 and pass for the fence template.
    for (const char* number : {"-1", "64", "70", "4294967296"}) {
        SCOPED_TRACE(number);
        // The body has a character of its own, y, which would turn up in the output if only the
        // header were skipped.
        const std::string text = std::string("\\B{\\C(x)\\T(") + number + "){\\B{\\C(y)}\\V(3)}\\C(z)}";
        ceq* root = Read(text);
        ASSERT_NE(root, nullptr);
        // x and z are now neighbours and are written as one run, "\C(xz)", with nothing left of
        // the template.
        EXPECT_EQ(Write(root), "\\B{\\C(xz)}");
        DeleteList(root);
    }
}

TEST(TemplateText, AttributeBlockGivesNudgeSizeAndColour) {
    // The block is positional: the first two fields are the nudge, the third is the size and the
    // ninth the colour. Empty fields hold the places between them, and the second template has no
    // block at all.
    ceq* root = Read("\\B{\\T[3,-4,2,,,,,,5,](17){\\B{}}\\T(16){\\B{}}}");
    ASSERT_NE(root, nullptr);
    const ceq* t = root->firstChild;
    EXPECT_EQ(t->nudge.x, 3);
    EXPECT_EQ(t->nudge.y, -4);
    EXPECT_EQ(t->size, 2u);
    // The value alone does not tell whether it was set on this element; the flag does. The colour
    // works the same way.
    EXPECT_NE(t->flags & ceq::kFlagOwnSize, 0u);
    EXPECT_EQ(t->color, 5u);
    EXPECT_NE(t->flags & ceq::kFlagOwnColor, 0u);
    const ceq* plain = t->next;
    // The attributes belong to the first template only and must not carry over to the next one.
    EXPECT_EQ(plain->flags & (ceq::kFlagOwnSize | ceq::kFlagOwnColor), 0u);
    // Written back with the colour, so a coloured template keeps it.
    EXPECT_EQ(Write(root), "\\B{\\T[3,-4,2,,,,,,5,](17){\\B{}}\\T(16){\\B{}}}");
    DeleteList(root);
}

// Reading nested elements needs a limit, since a text of a few kilobytes could otherwise use up
// the call stack. Only a depth of 400 templates is tested here, not the exact limit.
TEST(TemplateText, DeepNestingIsRefusedNotOverflowed) {
    std::string text;
    for (int i = 0; i < 400; ++i) {
        text += "\\T(17){\\B{";
    }
    // Each level opened two braces, one for the template and one for its box. Closing both keeps
    // the text well formed, so the refusal can only be due to the depth.
    for (int i = 0; i < 400; ++i) {
        text += "}}";
    }
    EXPECT_EQ(Read("\\B{" + text + "}"), nullptr);
}

}  // namespace
}  // namespace QX_TEST_FILE
