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

namespace QX_TEST_FILE {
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

namespace {

// One attribute block as the writer lays it out: positions 0 to 8 each followed by a comma, then, for an element
// that can have a background, an empty position 9 and the background (position 10).
std::string Block(const std::string (&positions)[11], bool background) {
    std::string out = "[";
    for (int i = 0; i <= 8; ++i) {
        out += positions[i] + ",";
    }
    if (background) {
        out += "," + positions[10];
    }
    return out + "]";
}

// Every element word with a block, and every field its writer can write: each comes back from the file as it was
// saved, so that the next save writes the same bytes.
TEST_F(QxfContentRoundTrip, EveryFieldAnElementWritesComesBack) {
    enum : uint32_t { NudgeX = 1, NudgeY = 2, Size = 4, Style = 8, Class = 16, Points = 32, Bits = 64, Colour = 128,
                      Background = 256 };
    const struct {
        const char* Field;
        int Position;
        uint32_t Bit;
        const char* Values[2];
    } fields[] = {
        {"x nudge", 0, NudgeX, {"5", "-40"}},     {"y nudge", 1, NudgeY, {"-3", "17"}},
        {"size", 2, Size, {"2", "10"}},           {"style", 3, Style, {"4", "7"}},
        {"spacing class", 4, Class, {"3", "11"}}, {"point size", 6, Points, {"13.5", "024"}},
        {"bold", 7, Bits, {"2", "6"}},            {"colour", 8, Colour, {"3", "12"}},
        {"background", 10, Background, {"7", "9"}},
    };
    constexpr uint32_t kElement = NudgeX | NudgeY | Size | Points | Bits | Colour;
    constexpr uint32_t kSizeAndColour = NudgeX | NudgeY | Size | Colour;
    const struct {
        const char* Text;  // "@" stands where the block goes
        uint32_t Fields;
    } elements[] = {
        {"\\B{\\L@(450,1)}", kElement},
        {"\\B{\\L@(389,3)}", kElement},
        {"\\B{\\I@(0,1)}", kElement},
        {"\\B{\\I@(1,2)}", kElement},
        {"\\B{\\VS@(71)}", kElement},
        {"\\B{\\A@(2,12){\\C(x)}}", kElement},
        {"\\B{\\C(a)\\SP@(3)\\C(b)}", kSizeAndColour},
        {"\\B{\\C(a)\\SP@(34)\\C(b)}", kSizeAndColour},
        {"\\M@(1,0){\\B{\\C(a)}\\B{\\C(b)}}", kSizeAndColour},
        {"\\B{\\R@(1,2){\\B{\\C(a)}}}", kElement | Background},
        {"\\B{\\T@(0,3){\\B{\\C(a)}\\V(3)\\V(4)}}", kSizeAndColour},
        {"\\B{\\V@(22)}", kSizeAndColour | Points | Background},
        {"\\B{\\C@(x)}", kElement | Style | Class},
        {"\\B{\\S@(57)}", kElement | Class},
        {"\\B{\\u@(233)}", kElement | Style | Class},
    };
    for (const auto& element : elements) {
        for (const auto& field : fields) {
            if ((element.Fields & field.Bit) == 0) {
                continue;
            }
            for (const char* value : field.Values) {
                std::string positions[11];
                positions[field.Position] = value;
                std::string text = element.Text;
                text.replace(text.find('@'), 1, Block(positions, (element.Fields & Background) != 0));
                EXPECT_EQ(RoundTrip(text), text) << field.Field;
            }
        }
        // All the fields at once.
        std::string positions[11];
        for (const auto& field : fields) {
            if ((element.Fields & field.Bit) != 0) {
                positions[field.Position] = field.Values[0];
            }
        }
        std::string text = element.Text;
        text.replace(text.find('@'), 1, Block(positions, (element.Fields & Background) != 0));
        EXPECT_EQ(RoundTrip(text), text) << "all fields";
    }
}

// What the fields give the node they are read into: the large operator's and the integral's size, point size and
// bold are those the layout draws them with; the integral's sizes 3 and 4 are written as 8 and 9.
TEST_F(QxfContentRoundTrip, SignsTakeTheSizesAndBitsOfTheirBlock) {
    ceq* root = Read("\\B{\\L[,,3,,,,13.5,2,,](450,1)\\I[,,8,,,,,,,](0,1)\\I[,,9,,,,,,,](0,1)\\I[,,1,,,,,,,](0,1)"
                     "\\VS[2,,4,,,,,2,,](71)\\SP[,,2,,,,,,,](3)}");
    ASSERT_NE(root, nullptr);
    const auto kids = Children(root);
    ASSERT_EQ(kids.size(), 6u);
    EXPECT_EQ(kids[0]->size, 3u);
    EXPECT_NE(kids[0]->flags & ceq::kFlagOwnSize, 0u);
    EXPECT_NE(kids[0]->flags & ceq::kFlagOwnPointSize, 0u);
    EXPECT_FLOAT_EQ(kids[0]->own.pointSize, 13.5f);
    EXPECT_EQ(kids[0]->own.styleBits, 1u);
    EXPECT_EQ(kids[1]->size, 3u);
    EXPECT_EQ(kids[2]->size, 4u);
    EXPECT_EQ(kids[3]->size, 1u);
    EXPECT_EQ(kids[4]->size, 4u);
    EXPECT_EQ(kids[4]->nudge.x, 2);
    EXPECT_EQ(kids[4]->own.styleBits, 1u);
    EXPECT_EQ(kids[5]->size, 2u);
    EXPECT_NE(kids[5]->flags & ceq::kFlagOwnSize, 0u);
    qxftest::DeleteList(root);
    // Without a block each takes the size of its place, as before.
    root = Read("\\B{\\L(450,1)\\I(0,1)\\VS(71)\\SP(3)}", 2);
    ASSERT_NE(root, nullptr);
    for (const ceq* kid : Children(root)) {
        EXPECT_EQ(kid->size, 2u) << kid->kind;
        EXPECT_EQ(kid->flags & (ceq::kFlagOwnSize | ceq::kFlagOwnPointSize | ceq::kFlagOwnStyleBits), 0u) << kid->kind;
    }
    qxftest::DeleteList(root);
}

// Function names keep their function style whatever else their block gives them, and stay apart from the letters
// after them; letters that keep their own attributes are written with their style wherever the names the reader
// finds would not give it back.
TEST_F(QxfContentRoundTrip, FunctionNamesWithABlockStayFunctionNames) {
    const struct {
        const char* Text;
        const char* Written;
        const char* Styles;  // per character: f function, v variable, n number, - other
    } cases[] = {
        {"\\B{\\C[,,,,,,13.5,,,](sin)\\C[,,,,,,13.5,,,](x)}", nullptr, "fffv"},
        {"\\B{\\C[,,1,,,,,,,](log)\\C[,,1,,,,,,,](y)}", nullptr, "fffv"},
        // Bits of a face say how the letters look, as a style does: the block decides.
        {"\\B{\\C[,,,,,,,2,,](max)\\C(p)}", nullptr, "vvvv"},
        {"\\B{\\C[,,,,,,,,3,](lim)\\C(a)}", nullptr, "fffv"},
        // Letters that keep their own attributes are written with their function names apart: a word that only
        // begins with a name is a word.
        {"\\B{\\C[,,,,,,13.5,,,](sinx)}", nullptr, "vvvv"},
        {"\\B{\\C[,,1,,,,,,,](single)}", nullptr, "vvvvvv"},
        // A colour is no attribute a letter keeps: the names are found as typing finds them.
        {"\\B{\\C[,,,,,,,,3,](single)}", "\\B{\\C[,,,,,,,,3,](sin)\\C[,,,,,,,,3,](gle)}", "fffvvv"},
        // A block that gives the style or the face decides the style itself.
        {"\\B{\\C[,,,2,,,,,,](sin)}", nullptr, "vvv"},
        {"\\B{\\C[,,1,7,,,,,,](cos)}", nullptr, "---"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        ceq* root = Read(c.Text);
        ASSERT_NE(root, nullptr);
        std::string styles;
        for (const ceq* kid : Children(root)) {
            styles += kid->style == 1 ? 'f' : kid->style == 2 ? 'v' : kid->style == 6 ? 'n' : '-';
        }
        EXPECT_EQ(styles, c.Styles);
        EXPECT_EQ(Write(root), c.Written != nullptr ? c.Written : c.Text);
        qxftest::DeleteList(root);
    }
    // Letters of their own size that spell a name without being one (typed after the size was chosen), and
    // function letters that spell no name: each run says its style, and reads back as it was.
    ceq* box = CharBox(0, {'m', 'a', 'x', 'a', 'b'}, 2, ceq::kFlagOwnSize);
    for (ceq* kid : Children(box)) {
        kid->size = 1;
    }
    const auto kids = Children(box);
    kids[3]->style = 1;
    kids[4]->style = 1;
    const std::string written = Write(box);
    EXPECT_EQ(written, "\\B{\\C[,,1,2,,,,,,](max)\\C[,,1,1,,,,,,](ab)}");
    ceq::DeleteTree(box);
    EXPECT_EQ(RoundTrip(written), written);
}

}  // namespace
}  // namespace QX_TEST_FILE
