// QXF content read and written back: the writer's own texts come back byte for byte, and what reading builds
// from them is the tree they describe.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "elements/celem_accent.h"
#include "elements/celem_box.h"
#include "elements/celem_char.h"
#include "model/ceq.h"
#include "model/info.h"
#include "model/qxf_content_support.h"

using namespace qxfcontent;

namespace {

using QxfContentRoundTrip = ContentTest;

TEST_F(QxfContentRoundTrip, WriterTextsComeBackByteForByte) {
    const char* const texts[] = {
        "\\B{}",
        "\\B{\\A(2,12){\\C(x)}}",
        "\\B{\\A(2,12){\\A(2,8){\\C(x)}}}",
        "\\B{\\A(2,12){\\C(xyz)}}",  // letters after an accented one share its run inside the braces
        "\\B{\\C[,-3,,,,,,,,](x)}",
        "\\B{\\C(\\(\\,\\))}",
        "\\B{\\LS(1,2,3.5)\\C(x)}",
        "\\B{\\I[,,,,,,,,3,](1,2)}",
        "\\B{\\L(450,1)\\VS(71)\\SP(3)\\MS\\MSA\\MSD\\MSH(4)&\\HF}",
        "\\M(1,0){\\B{\\C(a)}\\B{\\C(b)}}",
        "\\B{\\R(1,2){\\B{\\C(a)}\\M(0,0){\\B{\\C(b)}}}}",
        "\\B{\\C(x)\\S(378)\\C(1)}",
        "\\B{\\S(57,81)}",
        "\\B{\\u(233,8364)}",
        "\\B{\\C[,,,4,,,,,,](x1)}",
        "\\B{\\V(3)\\V(1,2)\\V(38,3)\\V[,,,,,,,,5,,7](22)}",
        "\\B{#\\C(a)#}",
        "\\B{\\VP{\\B{\\C(x)}}\\HP[,,2,,,,,,4,]{\\B{}}}",
        "\\B{\\A[1,,,,,,,,3,](1,5){\\C(f)}}",
    };
    for (const char* text : texts) {
        EXPECT_EQ(RoundTrip(text), text);
    }
}

TEST_F(QxfContentRoundTrip, DocumentWithThreeCharactersOfTheirOwnStyles) {
    const std::string text =
        "\\INFORMATION{\\CREATOR(Quintalex Solo Win v8.42)\\VERSION(5, 7, 0)}\\SETTING{\\SUM(2)}"
        "\\CONTENT{\\B{\\C(x)\\S(378)\\C(1)}}";
    ceqn_import_mgr reader(QxfBuiltInSettings());
    ceq* root = qxftest::ImportText(text, reader);
    ASSERT_NE(root, nullptr);
    const auto kids = Children(root);
    ASSERT_EQ(kids.size(), 3u);
    struct expected {
        uint32_t subtype, param, style;
    } const want[] = {{0, 'x', 2}, {2, 378, 10}, {0, '1', 6}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(kids[i]->kind, ceq::kChar);
        EXPECT_EQ(kids[i]->subtype, want[i].subtype);
        EXPECT_EQ(kids[i]->param, want[i].param);
        EXPECT_EQ(kids[i]->style, want[i].style);
    }
    ceqn_export_mgr writer;
    mystring out;
    writer.WriteContent(root, out);
    EXPECT_EQ(qxftest::Str(out), "\\CONTENT\r{\r\\B{\\C(x)\\S(378)\\C(1)}\r}\r");
    qxftest::DeleteList(root);
}

TEST_F(QxfContentRoundTrip, LineSpacingBecomesTheBoxSettingsAndNoChild) {
    ceq* root = Read("\\B{\\LS(1,2,3.5)\\C(x)\\LS(2,4,-1)\\LS(0,2,9)\\LS(3,2,9)}");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(Children(root).size(), 1u);
    EXPECT_EQ(root->firstChild->kind, ceq::kChar);
    const auto* info = static_cast<const cinfo_box*>(root->info);
    EXPECT_EQ(info->spaceBefore.unit, 2u);
    EXPECT_FLOAT_EQ(info->spaceBefore.value, 3.5f);
    EXPECT_EQ(info->spaceAfter.unit, 4u);
    EXPECT_FLOAT_EQ(info->spaceAfter.value, -1.0f);
    qxftest::DeleteList(root);
}

TEST_F(QxfContentRoundTrip, NestedAccentsHangOnTheCharacterInOrder) {
    ceq* root = Read("\\B{\\A(2,12){\\A(1,5){\\C(xy)}}}");
    ASSERT_NE(root, nullptr);
    const auto kids = Children(root);
    ASSERT_EQ(kids.size(), 2u);
    const cinfo_char* info = CharInfo(kids[0]);
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->accentChain, nullptr);
    // The inner accent was attached first.
    EXPECT_EQ(info->accentChain->subtype, 1u);
    EXPECT_EQ(info->accentChain->param, celem_accent::SymbolOfKind(5));
    ASSERT_NE(info->accentChain->nextAccent, nullptr);
    EXPECT_EQ(info->accentChain->nextAccent->subtype, 2u);
    EXPECT_EQ(info->accents[2], info->accentChain->nextAccent);
    EXPECT_EQ(AccentCount(kids[1]), 0);
    qxftest::DeleteList(root);
}

TEST_F(QxfContentRoundTrip, RunsBreakWhereAnAttributeChanges) {
    // a b c d e f with a nudge on c, a colour on d and an accent on f.
    ceq* box = CharBox(0, {'a', 'b', 'c', 'd', 'e', 'f'}, 2);
    const auto kids = Children(box);
    kids[2]->nudge.y = 5;
    kids[3]->color = 2;
    ceq::AttachAccentAt2(kids[5], celem_accent::Create(2, 12));
    EXPECT_EQ(Write(box), "\\B{\\C(ab)\\C[,5,,,,,,,,](c)\\C[,,,,,,,,2,](d)\\C(e)\\A(2,12){\\C(f)}}");
    ceq::DeleteTree(box);
}

TEST_F(QxfContentRoundTrip, SelectionWritingStopsInsideARun) {
    ceq* root = Read("\\B{\\C(abcd)}");
    ASSERT_NE(root, nullptr);
    const auto kids = Children(root);
    ceqn_export_mgr writer;
    mystring out;
    // From b to c: the run ends after the stop node and the writer is told to stop.
    EXPECT_EQ(writer.WriteNode(&out, kids[1], kids[2]), nullptr);
    EXPECT_EQ(qxftest::Str(out), "\\C(bc)");
    qxftest::DeleteList(root);
}

}  // namespace

namespace {

TEST_F(QxfContentRoundTrip, EveryElementOfAFileComesBack) {
    std::ifstream in(std::string(QX_TEST_DATA_DIR) + "/qxf/content/every_element.qxf", std::ios::binary);
    ASSERT_TRUE(in.good());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t start = text.find("\r\n{\r\n", text.find("\\CONTENT")) + 5;
    const std::string content = text.substr(start, text.find("\r\n", start) - start);
    ceqn_import_mgr reader(QxfBuiltInSettings());
    ceq* root = qxftest::ImportText(text, reader);
    ASSERT_NE(root, nullptr);
    // The fallback fence of the file comes back as the left white bracket it is saved as.
    std::string expected = content;
    const size_t fallback = expected.find("\\V(4294967295)");
    ASSERT_NE(fallback, std::string::npos);
    expected.replace(fallback, std::string("\\V(4294967295)").size(), "\\V(33)");
    EXPECT_EQ(Write(root), expected);
    qxftest::DeleteList(root);
}

}  // namespace
