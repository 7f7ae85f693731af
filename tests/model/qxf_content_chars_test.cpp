// Characters in QXF text: the four forms, their automatic styles and function names, and the codes that do not
// fit a plain byte.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "elements/celem_accent.h"
#include "elements/celem_box.h"
#include "elements/celem_char.h"
#include "model/ceq.h"
#include "model/info.h"
#include "model/qxf_content_support.h"

namespace QX_TEST_FILE {
using namespace qxfcontent;

namespace {

using QxfContentChars = ContentTest;

struct char_case {
    const char* text;
    std::vector<std::array<uint32_t, 3>> nodes;  // subtype, code, style
};

TEST_F(QxfContentChars, FormsBuildTheirCharacters) {
    const char_case cases[] = {
        {"\\B{\\C(a+b)}", {{0, 'a', 2}, {2, 378, 10}, {0, 'b', 2}}},
        {"\\B{\\C(x=7<)}", {{0, 'x', 2}, {2, 187, 10}, {0, '7', 6}, {0, '<', 10}}},
        {"\\B{\\C(-\\,)}", {{0, '-', 7}, {0, ',', 0}}},
        {"\\B{\\u(8364,233,0)}", {{0, 128, 7}, {0, 233, 7}, {0, '?', 7}}},
        {"\\B{\\u(945)}", {{0, 945, 7}}},
        {"\\B{\\S(999)}", {{0, '?', 0}}},
        {"\\B{\\S(57)\\S(0)\\S(291)\\S(320)}", {{2, 57, 3}, {2, 0, 4}, {2, 291, 10}, {2, 320, 0}}},
        {"\\B{\\W(\\x82\\xa0\\x30)}", {{3, 0x82a0, 7}}},
        {"\\B{\\C[,,,5,,,,,,](ab)}", {{0, 'a', 5}, {0, 'b', 5}}},
        // a byte below 5 starts a two-byte code
        {"\\B{\\C(\x01\\)z)}", {{0, 0x129, 0}, {0, 'z', 2}}},
    };
    for (const char_case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        // "\x.." in the table stands for the raw byte.
        for (size_t p; (p = text.find("\\x")) != std::string::npos;) {
            text.replace(p, 4, 1, static_cast<char>(std::stoi(text.substr(p + 2, 2), nullptr, 16)));
        }
        ceq* root = Read(text);
        ASSERT_NE(root, nullptr);
        const auto kids = Children(root);
        ASSERT_EQ(kids.size(), c.nodes.size());
        for (size_t i = 0; i < kids.size(); ++i) {
            EXPECT_EQ(kids[i]->kind, ceq::kChar);
            EXPECT_EQ(kids[i]->subtype, c.nodes[i][0]) << i;
            EXPECT_EQ(kids[i]->param, c.nodes[i][1]) << i;
            EXPECT_EQ(kids[i]->style, c.nodes[i][2]) << i;
        }
        qxftest::DeleteList(root);
    }
}

TEST_F(QxfContentChars, FunctionNamesAreStyledAsOneRun) {
    ceq* root = Read("\\B{\\C(sinx)}");
    ASSERT_NE(root, nullptr);
    auto kids = Children(root);
    ASSERT_EQ(kids.size(), 4u);
    const int32_t index = CharInfo(kids[0])->function;
    EXPECT_GE(index, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(kids[i]->style, 1u);
        EXPECT_EQ(CharInfo(kids[i])->function, index);
    }
    EXPECT_EQ(kids[3]->style, 2u);
    EXPECT_EQ(CharInfo(kids[3])->function, -1);
    qxftest::DeleteList(root);

    // A name that starts upper case is no match when a lower-case letter follows it.
    root = Read("\\B{\\C(Rex)}");
    ASSERT_NE(root, nullptr);
    for (ceq* k : Children(root)) {
        EXPECT_EQ(k->style, 2u);
    }
    qxftest::DeleteList(root);

    // With a style of its own the run is not matched.
    root = Read("\\B{\\C[,,,2,,,,,,](sin)}");
    ASSERT_NE(root, nullptr);
    for (ceq* k : Children(root)) {
        EXPECT_EQ(k->style, 2u);
    }
    qxftest::DeleteList(root);
}

// Only a style, a face or style bits say how the letters look. A spacing class (the paste of TeX's
// "\mathbin{\bmod}"), a nudge, a size or a colour leave a function name in them the function's; and italic letters
// that keep a class of their own are written with their style, so that they read back italic.
TEST_F(QxfContentChars, OnlyAStyleAFaceOrStyleBitsHideAFunctionName) {
    struct block_case {
        const char* block;
        bool function;   // the letters are the function name mod
        uint32_t style;  // the style they read in
    };
    const block_case cases[] = {
        {"[,,,,3,,,,,]", true, 1},     {"[,,,,4]", true, 1},          {"[3,-2,,,7,,,,,]", true, 1},
        {"[,,2,,,,,,,]", true, 1},     {"[,,,,,,,,5,]", true, 1},     {"[,,,,,,12,,,]", true, 1},
        {"[,,,2,4,,,,,]", false, 2},   {"[,,,,4,,,4,,]", false, 2},   {"[,,,,4,0,,1,,]", false, 0},
        {"[,,,1,4,,,,,]", false, 1},
    };
    for (const block_case& c : cases) {
        const std::string text = std::string("\\B{\\C") + c.block + "(mod)}";
        SCOPED_TRACE(text);
        ceq* root = Read(text);
        ASSERT_NE(root, nullptr);
        const auto kids = Children(root);
        ASSERT_EQ(kids.size(), 3u);
        for (const ceq* k : kids) {
            EXPECT_EQ(CharInfo(k)->function >= 0, c.function);
            EXPECT_EQ(k->style, c.style);
        }
        // What the window writes of it reads back the same.
        const std::string written = Write(root);
        EXPECT_EQ(RoundTrip(written), written);
        qxftest::DeleteList(root);
    }

    // The letters m, o and d in the Variable style, spaced as a punctuation sign: the block says so.
    ceq* box = CharBox(0, {'m', 'o', 'd'}, 2, ceq::kFlagOwnSpacingClass);
    for (ceq* k : Children(box)) {
        k->spacingClass = 7;
    }
    const std::string written = Write(box);
    ceq::DeleteTree(box);
    EXPECT_NE(written.find("\\C[,,,2,7,"), std::string::npos) << written;
    ceq* back = Read(written);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(Children(back).size(), 3u);
    for (const ceq* k : Children(back)) {
        EXPECT_EQ(k->style, 2u);
        EXPECT_EQ(CharInfo(k)->function, -1);
        EXPECT_EQ(k->spacingClass, 7u);
    }
    qxftest::DeleteList(back);
}

TEST_F(QxfContentChars, AutomaticStylesFollowTheProfile) {
    AppProfile().WriteInt("QXSetting", "AutoStyle_Variable", 0);
    AppProfile().WriteInt("QXSetting", "AutoStyle_Number", 0);
    ceq* root = Read("\\B{\\C(x9)\\W(\\a\\b)}");
    ASSERT_NE(root, nullptr);
    for (ceq* k : Children(root)) {
        EXPECT_EQ(k->style, k->subtype == 3 ? 7u : 0u);
    }
    qxftest::DeleteList(root);
    AppProfile().WriteInt("QXSetting", "AutoStyle_Function", 0);
    root = Read("\\B{\\C(sin)}");
    ASSERT_NE(root, nullptr);
    for (ceq* k : Children(root)) {
        EXPECT_EQ(k->style, 0u);
        EXPECT_EQ(CharInfo(k)->function, -1);
    }
    qxftest::DeleteList(root);
}

TEST_F(QxfContentChars, BytesAboveTheAsciiRangeAreNeitherLettersNorDigits) {
    ceq* root = Read("\\B{\\C(\xe9\xb2)}");
    ASSERT_NE(root, nullptr);
    for (ceq* k : Children(root)) {
        EXPECT_EQ(k->style, 0u);
    }
    qxftest::DeleteList(root);
}

TEST_F(QxfContentChars, WideAndSpecialCodesComeBack) {
    // Codes that a plain byte cannot carry: 0x129 (low byte ')'), 0x15B (low byte '['), the program's dashes
    // 301 and 464, 945 from "\u" and 8734, which is no two-byte code of "\C".
    const std::vector<uint32_t> codes = {0x129, 0x15B, 301, 464, 945, 8734, 0x4FF, 0x500, 150, 208, 233};
    ceq* box = CharBox(0, codes, 7, ceq::kFlagOwnStyle);
    const std::string text = Write(box);
    ceq::DeleteTree(box);
    ceq* back = Read(text);
    ASSERT_NE(back, nullptr) << text;
    const auto kids = Children(back);
    ASSERT_EQ(kids.size(), codes.size()) << text;
    for (size_t i = 0; i < kids.size(); ++i) {
        EXPECT_EQ(kids[i]->param, codes[i]) << text;
        EXPECT_EQ(kids[i]->subtype, 0u);
    }
    EXPECT_EQ(Write(back), text);
    qxftest::DeleteList(back);
    // Code points are written as numbers, never as raw bytes; the dashes keep their two-byte form.
    EXPECT_NE(text.find("297,347"), std::string::npos) << text;
    EXPECT_NE(text.find("945,8734,1279,1280,8211,208,233"), std::string::npos) << text;
    EXPECT_NE(text.find("\\C[,,,7,,,,,,](\x01\x2d\x01\xd0)"), std::string::npos) << text;
}

TEST_F(QxfContentChars, DoubleByteTrailBytesThatAreSpecialAreEscaped) {
    // Lead byte 0x81 with the trail bytes '\' and ')' and '{'.
    const std::vector<uint32_t> codes = {0x815C, 0x8129, 0x817B};
    ceq* box = CharBox(3, codes, 7);
    const std::string text = Write(box);
    ceq::DeleteTree(box);
    EXPECT_EQ(text, "\\B{\\W(\x81\\\\\x81\\)\x81\\{)}");
    ceq* back = Read(text);
    ASSERT_NE(back, nullptr);
    const auto kids = Children(back);
    ASSERT_EQ(kids.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(kids[i]->param, codes[i]);
    }
    qxftest::DeleteList(back);
}

TEST_F(QxfContentChars, FortyAccentsOnOneCharacterRoundTrip) {
    std::string text = "\\B{";
    for (int i = 0; i < 40; ++i) {
        text += "\\A(2," + std::to_string(i % 30) + "){";
    }
    text += "\\C(x)";
    text += std::string(40, '}');
    text += "}";
    ceq* root = Read(text);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(Children(root).size(), 1u);
    EXPECT_EQ(AccentCount(root->firstChild), 40);
    EXPECT_EQ(Write(root), text);
    qxftest::DeleteList(root);
}

TEST_F(QxfContentChars, AccentsWithoutACharacterAreDroppedAndTheContentKept) {
    struct drop_case {
        const char* text;
        size_t children;
    } const cases[] = {
        {"\\B{\\A(3,12){\\C(x)}}", 1},   // no position for it
        {"\\B{\\A(7,12){\\C(x)}}", 1},
        {"\\B{\\A(-1,12){\\C(x)}}", 1},
        {"\\B{\\A(2,12){}}", 0},         // nothing to hang on
        {"\\B{\\A(2,12){\\SP(3)\\C(x)}}", 2},  // the body does not start with a character
    };
    for (const drop_case& c : cases) {
        SCOPED_TRACE(c.text);
        ceq* root = Read(c.text);
        ASSERT_NE(root, nullptr);
        const auto kids = Children(root);
        ASSERT_EQ(kids.size(), c.children);
        for (ceq* k : kids) {
            EXPECT_EQ(AccentCount(k), 0);
        }
        qxftest::DeleteList(root);
    }
}

TEST_F(QxfContentChars, SecondFormBytesReadBackAsDoubleByteCharacters) {
    // Characters of the second one-byte form are written one byte each; reading pairs the bytes, and an odd last
    // byte is dropped.
    ceq* box = CharBox(1, {'a', 'b', '('}, 7);
    const std::string text = Write(box);
    ceq::DeleteTree(box);
    EXPECT_EQ(text, "\\B{\\W(ab\\()}");
    ceq* back = Read(text);
    ASSERT_NE(back, nullptr);
    const auto kids = Children(back);
    ASSERT_EQ(kids.size(), 1u);
    EXPECT_EQ(kids[0]->subtype, 3u);
    EXPECT_EQ(kids[0]->param, 0x6162u);
    qxftest::DeleteList(back);
}

}  // namespace
}  // namespace QX_TEST_FILE
