// The slots a template draws smaller, asked of the conversion tree and seen in the window: every template number
// is opened in the window with one letter in each of its slots and read into the conversion tree from the same
// text. A letter the window draws below the full size sits in a slot the conversion tree draws smaller
// (CMlTemplate::DrawsChildSmaller), and a letter drawn at the full size (or at a big operator's symbol size) does
// not. The readers keep a size asked for a template in its ratio to such slots by that answer alone.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "convert/tree/ml_template.h"
#include "convert/tree/ml_vocab_words.h"
#include "convert_export/qxf_fixture.h"
#include "model/ceq.h"
#include "support/window_paste.h"

namespace QX_TEST_FILE {
namespace {

// One text per template number, as the editor writes it; every empty slot then gets a letter of its own. The
// scripts (15-20) follow a base of their own. Numbers 51 and 63 have no element in the conversion tree (the copies
// warn that they are not converted).
const char* const kTemplates[] = {
    "\\T(0,2){\\B{}\\V(3)\\V(4)}",
    "\\T(1,2){\\B{}\\V(3)}",
    "\\T(2,0){\\B{}\\V(4)}",
    "\\T(3){\\B{}\\B{}\\V(15)}",
    "\\T(4,1){\\B{}\\B{}\\V(16)}",
    "\\T(5,0){\\B{}\\B{}\\V(22)}",
    "\\T(6){\\B{}\\B{}\\V(23)}",
    "\\T(7){\\B{}\\B{}\\V(23)}",
    "\\T(8){\\B{}\\B{}\\V(21)}",
    "\\T(9,2){\\B{}\\B{}\\V(21)}",
    "\\T(10){\\B{}\\B{}\\V(21)}",
    "\\T(11,0){\\B{}\\V(0)}",
    "\\T(12,1){\\B{}\\B{}\\V(0)}",
    "\\T(13){\\B{}\\V(32)}",
    "\\T(14){\\B{}\\B{}\\V(32)}",
    "\\C(z)\\T(15){\\B{}\\B{}}",
    "\\C(z)\\T(16,3){\\B{}}",
    "\\C(z)\\T(17){\\B{}}",
    "\\C(z)\\T(18){\\B{}\\B{}}",
    "\\C(z)\\T(19){\\B{}}",
    "\\C(z)\\T(20,1){\\B{}}",
    "\\T(21){\\B{}\\B{}\\B{}}",
    "\\T(22){\\B{}\\B{}}",
    "\\T(23,1){\\B{}\\B{}}",
    "\\T(24){\\B{}\\B{}\\B{}}",
    "\\T(25){\\B{}\\B{}}",
    "\\T(26){\\B{}\\B{}}",
    "\\T(27){\\B{}\\B{}\\B{}}",
    "\\T(28){\\B{}\\B{}}",
    "\\T(29){\\B{}\\B{}}",
    "\\T(30,0){\\B{}\\I(0,1)}",
    "\\T(31,0){\\B{}\\B{}\\V(1,2)}",
    "\\T(32,1){\\B{}\\B{}\\B{}\\I(1,1)}",
    "\\T(33,0){\\B{}\\B{}\\I(0,3)}",
    "\\T(34,0){\\B{}\\B{}\\B{}\\V(2,1)}",
    "\\T(35,0){\\B{}\\L(450,1)}",
    "\\T(36,1){\\B{}\\B{}\\L(450,2)}",
    "\\T(37,0){\\B{}\\B{}\\B{}\\L(450,1)}",
    "\\T(38,0){\\B{}\\B{}\\L(450,1)}",
    "\\T(39,0){\\B{}\\B{}\\B{}\\L(450,1)}",
    "\\T(40){\\B{}\\B{}\\V(30)}",
    "\\T(41,1){\\B{}\\V(29)}",
    "\\T(42){\\B{}\\V(31)}",
    "\\T(43){\\B{}\\V(29)}",
    "\\T(44,2){\\B{}\\V(30)}",
    "\\T(45){\\B{}\\V(16)}",
    "\\T(46){\\B{}\\V(15)}",
    "\\T(47,2,2,0,1,3){\\HL(23,0,0,1)\\R(1,0){\\B{}\\B{}}\\R(1,0){\\B{}\\B{}}}",
    "\\T(48){\\B{}\\A(0,12)}",
    "\\T(49){\\B{}\\A(2,12)}",
    "\\T(50){\\B{}\\A(1,12)}",
    "\\T(52){\\B{}\\B{}}",
    "\\T(53){\\B{}\\VS(71)}",
    "\\T(54){\\B{}\\V(35)}",
    "\\T(55,1){\\B{}\\B{}\\V(35)}",
    "\\T(56){\\B{}\\V(37)}",
    "\\T(57){\\B{}\\V(38,1)}",
    "\\T(58){\\B{}}",
    "\\T(59){\\B{}}",
    "\\T(60){\\B{}\\V(55)}",
    "\\T(61,0){\\B{}\\V(62)}",
    "\\T(62,0){\\B{}\\B{}\\V(62)}",
};

// The template with a letter of its own (a, b, c ...) in each empty slot.
std::string Filled(const std::string& text) {
    std::string out;
    char letter = 'a';
    for (size_t at = 0; at < text.size();) {
        if (text.compare(at, 4, "\\B{}") == 0) {
            out += std::string("\\B{\\C(") + letter++ + ")}";
            at += 4;
        } else {
            out += text[at++];
        }
    }
    return out;
}

// Each one-letter character of the window's equation with the point size the window draws it at.
void WindowSizes(ceqn_editor& engine, ceq* node, std::map<char, float>& out) {
    for (ceq* child = node->firstChild; child != nullptr; child = child->next) {
        if (child->kind == ceq::kChar && child->param < 128) {
            out[static_cast<char>(child->param)] = engine.GetNodeSymbolPointSize(child);
        }
        WindowSizes(engine, child, out);
    }
}

// Each one-letter character of the conversion tree with the number of slots drawn smaller it sits in.
void SmallerSteps(const CMlBase& element, int32_t steps, std::map<char, int32_t>& out) {
    if (const CMlCharacter* character = element.AsCharacter(); character != nullptr && character->Text.size() == 1) {
        out[character->Text[0]] = steps;
    }
    const CMlTemplate* parts = element.AsTemplate();
    if (parts == nullptr) {
        return;
    }
    for (int32_t i = 0; i < parts->GetChildCount(); ++i) {
        const CMlBase* child = parts->GetChild(static_cast<uint32_t>(i));
        SmallerSteps(*child, steps + (parts->DrawsChildSmaller(child) ? 1 : 0), out);
    }
}

class TemplateSmallerSlots : public QxfTest {};

TEST_F(TemplateSmallerSlots, TheConversionTreeDrawsSmallerTheSlotsTheWindowDoes) {
    for (const char* text : kTemplates) {
        const std::string content = Filled(text);
        SCOPED_TRACE(content);
        std::map<char, float> window;
        testtools::window_detail::InWindow(QxfWithContent("\\B{" + content + "}"), [&](ceqn_editor& engine) {
            WindowSizes(engine, engine.GetRoot(), window);
        });
        MlResetConversionContext();
        std::map<char, int32_t> steps;
        std::string tree;
        {
            MlConversionScope scope;
            auto parser = QxfMakeParser(QxfVariant::Latex);
            ASSERT_TRUE(parser->ReadQxf(QxfWithContent("\\B{" + content + "}")));
            SmallerSteps(*parser->GetTopEquation(), 0, steps);
            tree = QxfDumpTree(*parser->GetTopEquation());
        }
        MlResetConversionContext();
        ASSERT_FALSE(window.empty());
        for (const auto& [letter, size] : window) {
            SCOPED_TRACE(std::string("slot letter ") + letter);
            ASSERT_EQ(steps.count(letter), 1u) << tree;
            // The full size is 12 points; a big operator's symbol slot is drawn larger, not smaller.
            EXPECT_EQ(size < 12.0f, steps[letter] > 0) << size;
        }
    }
}

} // namespace
}  // namespace QX_TEST_FILE
