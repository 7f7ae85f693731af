// The other content elements in QXF text: refusals of bad input, phantoms and tabs that survive a save, counts
// held to 1-3, stretchy symbols through the 71-entry table, and the size change of a box.
#include <gtest/gtest.h>

#include <string>

#include "elements/celem_box.h"
#include "elements/celem_char.h"
#include "elements/celem_integral.h"
#include "elements/celem_largeop.h"
#include "elements/celem_multibox.h"
#include "elements/celem_vphantom.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/info.h"
#include "model/qxf_content_support.h"
#include "stretchy/corner.h"
#include "stretchy/fence.h"
#include "stretchy/horizontal.h"
#include "stretchy/integral.h"
#include "stretchy/variable_qxf.h"

namespace QX_TEST_FILE {
using namespace qxfcontent;

namespace {

using QxfContentElements = ContentTest;

// Compared with the reported message character by character, so a change of wording in the reader
// has to be made here too.
constexpr const char* kUnsupported =
    "Found a Variable template that is not supported in this version. Please use a newer version.";

TEST_F(QxfContentElements, BadElementsRefuseTheWholeText) {
    // 300 nested boxes with matching closing braces: the text is well formed, so only its depth
    // can be the reason for the refusal.
    std::string deep;
    for (int i = 0; i < 300; ++i) {
        deep += "\\B{";
    }
    deep += std::string(300, '}');
    // Most entries differ in one detail from a text that other tests read. \V(1) and \V(38) lack
    // the count that \V(1,2) and \V(38,3) carry, \L(450) lacks its second number, and \LS(4,2,1)
    // has three numbers but a first one out of range. One bad element anywhere costs the whole
    // text, including what was already read, such as the x before the unclosed \VP.
    const std::string refused[] = {
        "\\B{\\SP()}",      "\\B{\\MSH(6)}",       "\\B{\\MSH(2)}",      "\\B{\\LS(4,2,1)}",   "\\B{\\LS(-1,2,1)}",
        "\\B{\\LS(1,2)}",   "\\M(1,0){\\SP(3)}",   "\\M(1,0){\\M(0,0){\\B{}}}", "\\B{\\V(1)}", "\\B{\\V(38)}",
        "\\B{\\V(1,x)}",    "\\B{\\L(450)}",       "\\B{\\I(1,a)}",      "\\B{\\A(2){\\C(x)}}", "\\B{\\A(2,12)\\C(x)}",
        "\\B{\\u(12a)}",    "\\B{\\S(1,,2)}",      "\\B{\\C(x}",         "\\B{\\R(0,0){\\C(x)}}", deep,
        "\\B{\\C(x)\\VP{\\B{\\C(y)}",
    };
    for (const std::string& text : refused) {
        SCOPED_TRACE(text.substr(0, 60));
        // Nothing built is kept: the sanitizer build checks for leaks at exit.
        EXPECT_EQ(Read(text), nullptr);
    }
}

TEST_F(QxfContentElements, ElementsThatMakeNothing) {
    // A space number that is out of range is dropped quietly, whereas the empty \SP() above
    // refuses the text. 99999999999 does not even fit in 32 bits. The unknown \QQ is passed over
    // together with its argument and its braces, so its z must not turn up as a child.
    ceq* root = Read("\\B{\\SP(40)\\SP(-1)\\SP(99999999999)\\VP(1){x}\\HP{\\C(y)}\\QQ(1){\\C(z)}}");
    ASSERT_NE(root, nullptr);
    const auto kids = Children(root);
    // The phantom whose body holds no box still keeps an empty box; the skipped forms leave nothing behind.
    ASSERT_EQ(kids.size(), 1u);
    EXPECT_EQ(kids[0]->kind, ceq::kHPhantom);
    qxftest::DeleteList(root);
}

TEST_F(QxfContentElements, PhantomsKeepTheirContent) {
    ceq* root = Read("\\B{\\C(a)\\VP[,,3,,,,,,,]{\\B{\\C(xy)}}\\HP{\\B{}}\\C(b)}");
    ASSERT_NE(root, nullptr);
    // Four children are expected: a, the two phantoms and b. The letters x and y are not among
    // them, because a phantom's box hangs on its record and not in the child list. Code that walks
    // only the children will miss it.
    const auto kids = Children(root);
    ASSERT_EQ(kids.size(), 4u);
    EXPECT_EQ(kids[1]->kind, ceq::kVPhantom);
    // The size is the third field of the bracket block.
    EXPECT_EQ(kids[1]->size, 3u);
    const auto* info = static_cast<const cinfo_phantom*>(kids[1]->info);
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->content, nullptr);
    EXPECT_EQ(info->content->kind, ceq::kBox);
    EXPECT_EQ(Children(info->content).size(), 2u);
    EXPECT_EQ(kids[2]->kind, ceq::kHPhantom);
    EXPECT_EQ(Write(root), "\\B{\\C(a)\\VP[,,3,,,,,,,]{\\B{\\C(xy)}}\\HP{\\B{}}\\C(b)}");
    qxftest::DeleteList(root);
}

TEST_F(QxfContentElements, OtherPhantomFormsAreSkippedWhole) {
    ceq* root = Read("\\B{\\C(a)\\VP(1){x}\\C(b)}");
    ASSERT_NE(root, nullptr);
    const auto kids = Children(root);
    // Skipping has to take in the braces as well, or the x would be left to be read as content and
    // b would not be the second child.
    ASSERT_EQ(kids.size(), 2u);
    EXPECT_EQ(kids[0]->param, static_cast<uint32_t>('a'));
    EXPECT_EQ(kids[1]->param, static_cast<uint32_t>('b'));
    qxftest::DeleteList(root);
}

TEST_F(QxfContentElements, TabsAreKept) {
    ceq* root = Read("\\B{#}");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(Children(root).size(), 1u);
    EXPECT_EQ(root->firstChild->kind, ceq::kTab);
    EXPECT_EQ(Write(root), "\\B{#}");
    qxftest::DeleteList(root);
}

TEST_F(QxfContentElements, CountsAreHeldToOneToThree) {
    struct count_case {
        // The limits work on the full number before it is narrowed. 99 becomes 3, and 0 and -4
        // become 1. 4000000000 must give 3, but cut to a signed 32-bit value it would be
        // -294967296 and end up as 1.
        const char* text;
        uint32_t count;
    } const cases[] = {
        {"\\B{\\I(0,99)}", 3}, {"\\B{\\I(0,0)}", 1}, {"\\B{\\I(0,-4)}", 1}, {"\\B{\\I(2,2)}", 2},
        {"\\B{\\L(450,4000000000)}", 3}, {"\\B{\\L(450,0)}", 1},
    };
    for (const count_case& c : cases) {
        SCOPED_TRACE(c.text);
        ceq* root = Read(c.text);
        ASSERT_NE(root, nullptr);
        ASSERT_NE(root->firstChild, nullptr);
        // Integrals and large operators are both read through cinfo_largeop, so one cast serves
        // every case.
        const auto* info = static_cast<const cinfo_largeop*>(root->firstChild->info);
        EXPECT_EQ(info->count, c.count);
        qxftest::DeleteList(root);
    }
    // The factories hold the count to the same range themselves, so nodes made in code obey it
    // without passing through the reader: 7 gives 3 and, below, -2 gives 1.
    ceq* made = celem_integral::Create(0, 7);
    EXPECT_EQ(static_cast<const cinfo_largeop*>(made->info)->count, 3u);
    ceq::DeleteTree(made);
    made = celem_largeop::Create(450, -2);
    EXPECT_EQ(static_cast<const cinfo_largeop*>(made->info)->count, 1u);
    ceq::DeleteTree(made);
    // The integral stretchy symbols hold their count in the parameter.
    EXPECT_EQ(RoundTrip("\\B{\\V(1,9)\\V(43,0)\\V(2,-3)}"), "\\B{\\V(1,3)\\V(43,1)\\V(2,1)}");
    made = cvariable_oint_arrow_l::Create(12);
    EXPECT_EQ(GetStretchyCount(made), 3u);
    ceq::DeleteTree(made);
    // -4000000000 catches early narrowing in the other direction: its low 32 bits are 294967296,
    // which would be held to 3 and not to 1.
    for (int64_t n : {int64_t{0}, int64_t{-1}, int64_t{-4000000000LL}}) {
        made = cvariable_integral::Create(n);
        EXPECT_EQ(made->param, 1u) << n;
        ceq::DeleteTree(made);
    }
}

TEST_F(QxfContentElements, IntegralColourComesWithoutItsFlag) {
    ceq* root = Read("\\B{\\I[,,,,,,,,3,](1,2)\\L[,,,,,,,,3,](450,1)}");
    ASSERT_NE(root, nullptr);
    const auto kids = Children(root);
    ASSERT_EQ(kids.size(), 2u);
    EXPECT_EQ(kids[0]->color, 3u);
    // Both elements take colour 3 from the ninth field, but only the large operator also gets the
    // own-colour flag. Code that looks at the flag alone will not see an integral's colour.
    EXPECT_EQ(kids[0]->flags & ceq::kFlagOwnColor, 0u);
    EXPECT_EQ(kids[0]->subtype, 1u);
    EXPECT_EQ(kids[1]->color, 3u);
    EXPECT_NE(kids[1]->flags & ceq::kFlagOwnColor, 0u);
    qxftest::DeleteList(root);
}

TEST_F(QxfContentElements, StretchySymbolsThroughTheTable) {
    struct variable_case {
        const char* text;
        const char* written;
    } const cases[] = {
        {"\\B{\\V(3)}", "\\B{\\V(3)}"},         {"\\B{\\V(60)}", "\\B{\\V(25)}"},
        {"\\B{\\V(61)}", "\\B{\\V(25)}"},       {"\\B{\\V(1,2)}", "\\B{\\V(1,2)}"},
        {"\\B{\\V(38,3)}", "\\B{\\V(38,3)}"},   {"\\B{\\V(22, 7)}", "\\B{\\V(22)}"},
        {"\\B{\\V[,,,,,,,4,,,]( 0 )}", "\\B{\\V(0)}"},  // style bits without the bold bit are dropped
    };
    for (const variable_case& c : cases) {
        EXPECT_EQ(RoundTrip(c.text), c.written);
    }
    ceq* root = Read("\\B{\\V(3)\\V(9)\\V[,,,,,,,2,,,](5)}");
    ASSERT_NE(root, nullptr);
    const auto kids = Children(root);
    ASSERT_EQ(kids.size(), 3u);
    ASSERT_NE(kids[0]->info, nullptr);
    // The kind is checked before the casts below, because a record pointer may belong to any of
    // several record types and a wrong static_cast would go unnoticed.
    ASSERT_TRUE(kids[0]->info->IsKindOf(cinfo_stretch::kClassName));
    EXPECT_EQ(static_cast<const cinfo_stretch*>(kids[0]->info)->oneGlyph, 0u);
    EXPECT_EQ(static_cast<const cinfo_stretch*>(kids[0]->info)->variant, 0u);
    EXPECT_EQ(kids[1]->info, nullptr);  // angle brackets carry no record
    // The text and the node number this bit differently: 2 in the eighth field becomes 1 in
    // styleBits.
    EXPECT_EQ(kids[2]->own.styleBits, 1u);  // bold kept
    EXPECT_NE(kids[2]->flags & ceq::kFlagOwnStyleBits, 0u);
    qxftest::DeleteList(root);

    // Handlers are shared instances, so comparing addresses is enough to show that two numbers
    // lead to the same one.
    EXPECT_EQ(ceqn::GetVariableHandler(60), ceqn::GetVariableHandler(25));
    EXPECT_EQ(ceqn::GetVariableHandler(61), ceqn::GetVariableHandler(25));
    EXPECT_EQ(ceqn::GetVariableHandler(69), ceqn::GetVariableHandler(63));
    EXPECT_EQ(ceqn::GetVariableHandler(69), &cvariable_ulcorner::instance);
    // The largest 32-bit number is far past the table's 71 entries and must give the fallback
    // handler, not an access beyond the end.
    EXPECT_EQ(ceqn::GetVariableHandler(0xFFFFFFFFu), &cvariable_unknown::instance);
}

TEST_F(QxfContentElements, UnsupportedStretchyNumbersAreShownAndLeftOut) {
    // 69 has a handler in the table, yet the reader does not accept it. 4294967296 is 2 to the
    // power 32: cut to 32 bits it would turn into 0, which is a valid symbol, so the range check
    // must see the whole number. Unlike the texts refused above, these lose only the symbol, and
    // the letter a after it is kept.
    for (const char* text : {"\\B{\\V(69)\\C(a)}", "\\B{\\V(70)\\C(a)}", "\\B{\\V(-5)\\C(a)}",
                             "\\B{\\V(99999999999)\\C(a)}", "\\B{\\V(4294967296)\\C(a)}"}) {
        SCOPED_TRACE(text);
        // The sink is shared by all passes of the loop, so without this the count of one message
        // would fail from the second text on.
        sink_.Clear();
        ceq* root = Read(text);
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(Children(root).size(), 1u);
        EXPECT_EQ(root->firstChild->kind, ceq::kChar);
        ASSERT_EQ(sink_.messages.size(), 1u);
        EXPECT_EQ(sink_.messages[0].text, kUnsupported);
        qxftest::DeleteList(root);
    }
}

TEST_F(QxfContentElements, FallbackFenceSurvivesASave) {
    // Both spellings give the same 32-bit value, 0xFFFFFFFF. That makes -1 legal here, while -5 in
    // the test above is reported as unsupported.
    for (const char* text : {"\\B{\\V(4294967295)}", "\\B{\\V(-1)}"}) {
        SCOPED_TRACE(text);
        ceq* root = Read(text);
        ASSERT_NE(root, nullptr);
        ASSERT_NE(root->firstChild, nullptr);
        EXPECT_EQ(root->firstChild->subtype, 0xFFFFFFFFu);
        ASSERT_NE(root->firstChild->info, nullptr);
        EXPECT_TRUE(root->firstChild->info->IsKindOf(cinfo_stretch::kClassName));
        // Written as the left white bracket, which every reader takes and which draws the same.
        EXPECT_EQ(Write(root), "\\B{\\V(33)}");
        qxftest::DeleteList(root);
    }
    // Checked after the loop, so it covers both texts: the fallback is accepted without a word to
    // the user.
    EXPECT_TRUE(sink_.messages.empty());
}

TEST_F(QxfContentElements, MultiLineBoxesReadTheirLinesAndSizes) {
    ceq* root = Read("\\M[,,4,,,,,,,](3,1){\\B{\\C(a)}\\B[,,2,,,,,,,,]{}}");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->kind, ceq::kMultiBox);
    EXPECT_EQ(root->size, 4u);
    EXPECT_NE(root->flags & ceq::kFlagOwnSize, 0u);
    const auto* info = static_cast<const cinfo_multibox*>(root->info);
    // The two numbers in parentheses go to the record, while the size in the brackets goes to the
    // node itself.
    EXPECT_EQ(info->first, 3u);
    EXPECT_EQ(info->second, 1u);
    const auto lines = Children(root);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->size, 0u);  // the size the reader was given
    EXPECT_EQ(lines[1]->size, 2u);
    // Only the second line has a block of its own, so the size 0 that the first line took over is
    // not written out.
    EXPECT_EQ(Write(root), "\\M[,,4,,,,,,,](3,1){\\B{\\C(a)}\\B[,,2,,,,,,,,]{}}");
    qxftest::DeleteList(root);
}

TEST_F(QxfContentElements, SizeChangeRestylesAndReachesPhantomsButNotLines) {
    ceq* root = Read("\\B{\\C[,,,2,,,,,,](sin)\\VP{\\B{\\C(a)}}\\HP{\\B[,,1,,,,,,,]{\\C(b)}}\\M(0,0){\\B{\\C(c)}}}");
    ASSERT_NE(root, nullptr);
    auto kids = Children(root);
    // The children are s, i and n, then the vertical phantom, the horizontal phantom and the
    // multi-line box, at indexes 0 to 5.
    ASSERT_EQ(kids.size(), 6u);
    // Letters that lose their explicit style on the size change are recognised as a function name again.
    for (int i = 0; i < 3; ++i) {
        // The letters were read with style 2 given explicitly. With the flag cleared, that 2 no
        // longer counts as their own, so the size change may restyle them, and they come out in
        // style 1 as the function name sin.
        kids[i]->flags &= ~ceq::kFlagOwnStyle;
    }
    celem_box::instance.SetSize(root, 4);
    EXPECT_EQ(root->size, 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(kids[i]->style, 1u) << i;
        EXPECT_EQ(kids[i]->size, 4u);
    }
    // The box is reached through the record, so SetSize has to follow the phantom's content as
    // well as the child list.
    const ceq* hidden = static_cast<const cinfo_phantom*>(kids[3]->info)->content;
    EXPECT_EQ(hidden->size, 4u);
    EXPECT_EQ(hidden->firstChild->size, 4u);
    const ceq* own = static_cast<const cinfo_phantom*>(kids[4]->info)->content;
    EXPECT_EQ(own->size, 1u);  // a size of its own stays
    // The change stops at a box with its own size, so the letter inside keeps the size it was read
    // with instead of taking 4.
    EXPECT_EQ(own->firstChild->size, 0u);
    EXPECT_EQ(kids[5]->size, 4u);
    const ceq* line = kids[5]->firstChild;
    EXPECT_EQ(line->size, 0u);  // the lines of a multi-line box are left alone
    EXPECT_EQ(line->firstChild->size, 0u);
    // The multi-line box's own size change reaches its lines.
    celem_multibox::instance.SetSize(kids[5], 2);
    // Called on the box itself, the size change goes down through the line to its letter, which
    // the call on the outer box did not do.
    EXPECT_EQ(line->size, 2u);
    EXPECT_EQ(line->firstChild->size, 2u);
    qxftest::DeleteList(root);
}

}  // namespace
}  // namespace QX_TEST_FILE
