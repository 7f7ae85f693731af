// Function-name recognition and automatic styles, for a whole row and around a typed character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/ceqn.h"
#include "model/info.h"
#include "platform/profile.h"

namespace QX_TEST_FILE {
namespace {

// Positions in the table of function names, as MatchName reports them and as recognition stores
// them in a letter's info.
constexpr int32_t kSin = 40;
constexpr int32_t kSinh = 41;
constexpr int32_t kRe = 2;

// Gives the character an info record with function -1, meaning part of no name. FunctionOf reads
// that record without a null check, so it must be handed nodes that carry one.
ceq* MakeChar(uint32_t code, uint32_t subtype = 0) {
    ceq* c = ceq::Create(ceq::kChar, subtype, code);
    auto* info = new cinfo_char();
    info->function = -1;
    c->info = info;
    return c;
}

int32_t FunctionOf(const ceq* c) {
    return static_cast<const cinfo_char*>(c->info)->function;
}

class Recognize : public ::testing::Test {
protected:
    // AppProfile outlives a single test, so switches written by one are removed here or the next
    // would inherit them. Deleting box_ as a tree also frees the row appended to it.
    void TearDown() override {
        ceq::DeleteTree(box_);
        for (const char* key : {"AutoStyle_Function", "AutoStyle_Variable", "AutoStyle_Number"}) {
            AppProfile().DeleteKey("QXSetting", key);
        }
    }

    void Append(ceq* node) {
        // AppendSiblings needs a node to append to, so the first child goes in through
        // SetChildren.
        if (box_->firstChild == nullptr) {
            ceq::SetChildren(box_, node);
        } else {
            ceq::AppendSiblings(box_->firstChild, node);
        }
    }

    // The box holds one character per byte of the text.
    void Row(const std::string& text) {
        for (char ch : text) {
            // The cast comes first because char may be signed; a byte such as 208 would otherwise
            // turn into a huge code.
            Append(MakeChar(static_cast<unsigned char>(ch)));
        }
    }

    ceq* At(uint32_t i) const {
        ceq* n = box_->firstChild;
        while (i-- > 0 && n != nullptr) {
            n = n->next;
        }
        return n;
    }

    std::vector<uint32_t> Styles() const {
        std::vector<uint32_t> out;
        for (ceq* n = box_->firstChild; n != nullptr; n = n->next) {
            out.push_back(n->style);
        }
        return out;
    }

    // A typed character, recognised, then laid out (which clears the layout flags).
    ceq* Type(char ch) {
        ceq* c = MakeChar(static_cast<unsigned char>(ch));
        // The character must be in the row before recognition runs, because a name is found from
        // its neighbours.
        Append(c);
        eq_.RecognizeFunctionAt(box_, c);
        for (ceq* n = box_->firstChild; n != nullptr; n = n->next) {
            n->flags = (n->flags & ~(ceq::kFlagLayoutRequested | ceq::kFlagRelayoutPending)) | ceq::kFlagLaidOut;
        }
        return c;
    }

    ceqn eq_;
    ceq* box_ = ceq::Create(ceq::kBox, 0, 0);
};

TEST_F(Recognize, TypingSinThenSinh) {
    Type('s');
    EXPECT_EQ(Styles(), (std::vector<uint32_t>{2}));
    Type('i');
    EXPECT_EQ(Styles(), (std::vector<uint32_t>{2, 2}));
    // The third letter completes a name, so the call also restyles the s and i typed earlier from
    // 2 to 1.
    Type('n');
    EXPECT_EQ(Styles(), (std::vector<uint32_t>{1, 1, 1}));
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(FunctionOf(At(i)), kSin);
        EXPECT_EQ(At(i)->flags & ceq::kFlagOwnStyle, 0u);  // recognition leaves the own-style bit alone
    }
    Type('h');
    EXPECT_EQ(Styles(), (std::vector<uint32_t>{1, 1, 1, 1}));
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(FunctionOf(At(i)), kSinh);
    }
    Type('x');  // "sinhx" is no name and "sinh" is the longest match: x stands alone
    EXPECT_EQ(Styles(), (std::vector<uint32_t>{1, 1, 1, 1, 2}));
    EXPECT_EQ(FunctionOf(At(4)), -1);
}

TEST_F(Recognize, UpperCaseNameIsNotTheStartOfAWord) {
    Type('R');
    Type('e');
    EXPECT_EQ(Styles(), (std::vector<uint32_t>{1, 1}));
    EXPECT_EQ(FunctionOf(At(0)), kRe);
    // Re starts with a capital, so a small letter after it makes the whole an ordinary word and
    // all three fall back to 2. A small-letter name such as sinh survives a following x.
    Type('x');
    EXPECT_EQ(Styles(), (std::vector<uint32_t>{2, 2, 2}));
    EXPECT_EQ(FunctionOf(At(0)), -1);
}

TEST_F(Recognize, RowStylingOfNames) {
    // Style 1 marks names, 2 other letters and 6 digits. ReX keeps its name because a capital
    // follows; limsupx shows the longest name winning and the rest standing alone.
    const struct {
        const char* text;
        std::vector<uint32_t> styles;
    } rows[] = {
        {"Rex", {2, 2, 2}},         {"ReX", {1, 1, 2}},         {"Re", {1, 1}},
        {"xsin2", {2, 1, 1, 1, 6}}, {"limsupx", {1, 1, 1, 1, 1, 1, 2}}, {"arg", {1, 1, 1}},
        {"cosh", {1, 1, 1, 1}},     {"co", {2, 2}},
    };
    for (const auto& r : rows) {
        ceq::DeleteTree(box_);
        box_ = ceq::Create(ceq::kBox, 0, 0);
        Row(r.text);
        EXPECT_EQ(eq_.RecognizeFunctions(box_), box_->firstChild);
        EXPECT_EQ(Styles(), r.styles) << r.text;
    }
}

TEST_F(Recognize, MatchNameOnText) {
    const struct {
        const char* text;
        bool found;
        int32_t index;
        uint32_t length;
    } cases[] = {
        {"sinh", true, kSinh, 4}, {"sin", true, kSin, 3}, {"arg", true, 6, 3},   {"cosh", true, 10, 4},
        {"limsupx", true, 30, 6}, {"Rex", false, 0, 0},   {"ReX", true, kRe, 2}, {"xyz", false, 0, 0},
        {"", false, 0, 0},        {"s", false, 0, 0},     {"varprojlim", true, 48, 10},
    };
    for (const auto& c : cases) {
        // Neither start value is an expected answer, so a failed match must itself write 0 to both
        // outputs.
        int32_t index = -7;
        uint32_t length = 99;
        EXPECT_EQ(ceqn::MatchName(mystring(c.text), &index, &length), c.found) << c.text;
        EXPECT_EQ(index, c.index) << c.text;
        EXPECT_EQ(length, c.length) << c.text;
    }
}

TEST_F(Recognize, ProfileSwitches) {
    AppProfile().WriteInt("QXSetting", "AutoStyle_Variable", 0);
    Row("ab12");
    eq_.RecognizeFunctions(box_);
    EXPECT_EQ(Styles(), (std::vector<uint32_t>{0, 0, 6, 6}));
    AppProfile().WriteInt("QXSetting", "AutoStyle_Number", 0);
    // Letters must be switched back on here; otherwise sin would come out as 0 and not show that,
    // with names off, its letters are styled as plain variables.
    AppProfile().WriteInt("QXSetting", "AutoStyle_Variable", 1);
    AppProfile().WriteInt("QXSetting", "AutoStyle_Function", 0);
    ceq::DeleteTree(box_);
    box_ = ceq::Create(ceq::kBox, 0, 0);
    Row("sin1");
    eq_.RecognizeFunctions(box_);
    EXPECT_EQ(Styles(), (std::vector<uint32_t>{2, 2, 2, 0}));
}

TEST_F(Recognize, ExplicitFaceBreaksARunAndColourDoesNot) {
    Row("sin");
    At(1)->flags |= ceq::kFlagOwnColor;
    eq_.RecognizeFunctions(box_);
    EXPECT_EQ(Styles(), (std::vector<uint32_t>{1, 1, 1}));

    ceq::DeleteTree(box_);
    box_ = ceq::Create(ceq::kBox, 0, 0);
    Row("sin");
    At(1)->flags |= ceq::kFlagOwnFace;
    At(1)->own.face = "Mine";
    // The i is skipped and keeps style 9, and the run is cut in two: s and n stand alone, match
    // nothing and become 2.
    At(1)->style = 9;
    eq_.RecognizeFunctions(box_);
    EXPECT_EQ(Styles(), (std::vector<uint32_t>{2, 9, 2}));
}

TEST_F(Recognize, GivingALetterOfANameAnOwnFaceEndsTheName) {
    Type('s');
    Type('i');
    Type('n');
    ASSERT_EQ(Styles(), (std::vector<uint32_t>{1, 1, 1}));
    ceq* i = At(1);
    i->flags |= ceq::kFlagOwnFace;
    i->own.face = "Mine";
    // The call reaches back to the s, which belonged to the old name, and returns it. The i keeps
    // the 1 it had, since recognition leaves the style of a letter with an own face alone.
    EXPECT_EQ(eq_.RecognizeFunctionAt(box_, i), At(0));
    EXPECT_EQ(Styles(), (std::vector<uint32_t>{2, 1, 2}));
    EXPECT_EQ(FunctionOf(At(0)), -1);
    EXPECT_EQ(FunctionOf(At(2)), -1);
}

TEST_F(Recognize, VectorLettersInAnOverArrowBox) {
    ceq* arrow = ceq::Create(ceq::kTemplate, 44, 0);
    ceq* slot = ceq::Create(ceq::kBox, 0, 0);
    ceq::SetChildren(arrow, slot);
    Append(arrow);
    ceq* upper = MakeChar('V');
    ceq* lower = MakeChar('v');
    ceq::SetChildren(slot, upper);
    ceq::AppendSiblings(upper, lower);
    eq_.RecognizeFunctions(slot);
    EXPECT_EQ(upper->style, 5u);
    // Comparing with the mask demands both bits; a test for non-zero would pass with one.
    EXPECT_EQ(upper->flags & 0x4004u, 0x4004u);
    EXPECT_EQ(lower->style, 2u);
    EXPECT_EQ(lower->flags & ceq::kFlagOwnStyle, 0u);
}

TEST_F(Recognize, OtherCharactersSymbolsAndNodes) {
    Append(MakeChar('-'));
    Append(MakeChar(208));
    Append(MakeChar('<'));
    Append(MakeChar('.'));
    Append(MakeChar(378, 2));   // \plus
    Append(MakeChar(57, 2));    // \alpha
    Append(MakeChar(0, 2));     // \Alpha
    Append(MakeChar(450, 2));   // \sum
    Append(MakeChar(0x8140, 3));  // double-byte
    ceq* keeps = MakeChar('B');
    keeps->style = 33;            // blackboard survives and becomes an own style
    Append(keeps);
    // Recognition resets the style 4 of this template to 0, but leaves 36 on the space below.
    ceq* frac = ceq::Create(ceq::kTemplate, 12, 0);
    frac->style = 4;
    Append(frac);
    ceq* fixed = ceq::Create(ceq::kSpace, 3, 0);
    fixed->style = 36;
    Append(fixed);
    ceq* accentless = MakeChar('q');
    accentless->flags |= ceq::kFlagOwnStyle;  // explicit: untouched
    accentless->style = 8;
    Append(accentless);
    eq_.RecognizeFunctions(box_);
    // The thirteen values follow the order of the Append calls, so a node added above needs its
    // value at the same place here.
    EXPECT_EQ(Styles(), (std::vector<uint32_t>{7, 7, 10, 0, 10, 3, 4, 0, 7, 33, 0, 36, 8}));
    EXPECT_NE(keeps->flags & ceq::kFlagOwnStyle, 0u);
}

TEST_F(Recognize, NullArguments) {
    EXPECT_EQ(eq_.RecognizeFunctions(nullptr), nullptr);
    EXPECT_EQ(eq_.RecognizeFunctionAt(nullptr, nullptr), nullptr);
    EXPECT_EQ(eq_.RecognizeFunctionAt(box_, nullptr), nullptr);  // empty box
    int32_t index = 5;
    // Starting from 5 shows that a null node still sets both outputs to 0.
    uint32_t length = 5;
    EXPECT_FALSE(eq_.MatchFunctionName(nullptr, &index, &length));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(length, 0u);
}

}  // namespace
}  // namespace QX_TEST_FILE
