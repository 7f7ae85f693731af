// Characters pasted into the window take the size of their place as typed ones do: a Cyrillic letter, kana, an
// ideograph or a sign of the code page inside a script is drawn at the script's size, beside a Latin letter there.
// A size the text asks for a group goes to the group's own level, and the scripts inside it keep the ratio the
// window's own sizes give them, as TeX sets the scripts of \Large text smaller.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/tree/ml_context.h"
#include "convert_import/latex_fixture.h"
#include "convert_import/tex_dialect_fixture.h"
#include "model/ceq.h"
#include "support/window_paste.h"

namespace QX_TEST_FILE {
namespace {

// The point size the window draws each character, symbol and sign at, in the order of the tree.
void CollectSizes(ceqn_editor& engine, ceq* node, std::vector<float>& out) {
    for (ceq* child = node->firstChild; child != nullptr; child = child->next) {
        if (child->kind == ceq::kChar) {
            out.push_back(engine.GetNodeSymbolPointSize(child));
        }
        CollectSizes(engine, child, out);
    }
}

struct Pasted {
    std::string Content;       // the document's content, line ends dropped
    std::vector<float> Sizes;  // the size of each character, as CollectSizes gives them
};

Pasted PasteIt(const std::string& text) {
    Pasted out;
    const testtools::WindowDocument window =
        testtools::PasteInWindow(text, [&](ceqn_editor& engine) { CollectSizes(engine, engine.GetRoot(), out.Sizes); });
    EXPECT_EQ(window.Reopened, window.Saved) << text;
    EXPECT_TRUE(window.Messages.empty()) << text;
    MlResetConversionContext();
    out.Content = texpaste::ContentWithout(window.Saved, {});
    return out;
}

// Whether an attribute block of the content gives a point size (its seventh item).
bool HasOwnPointSize(const std::string& content) {
    for (size_t open = content.find('['); open != std::string::npos; open = content.find('[', open + 1)) {
        const std::string block = content.substr(open + 1, content.find(']', open) - open - 1);
        size_t item = 0;
        for (int32_t commas = 0; commas < 6 && item != std::string::npos; ++commas) {
            item = block.find(',', item);
            item = item == std::string::npos ? item : item + 1;
        }
        if (item != std::string::npos && item < block.size() && block[item] != ',') {
            return true;
        }
    }
    return false;
}

// The sizes of the window's own equation.
std::vector<float> OwnSizes(const std::string& content) {
    std::vector<float> sizes;
    testtools::window_detail::InWindow(QxfWithContent(content),
                                       [&](ceqn_editor& engine) { CollectSizes(engine, engine.GetRoot(), sizes); });
    MlResetConversionContext();
    return sizes;
}

TEST(PastedCharacterSizes, TheWindowsOwnScriptIsTheReference) {
    // x at the full size, its subscript at half of it.
    EXPECT_EQ(OwnSizes("\\B{\\C(x)\\T(16){\\B{\\C(a)}}}"), (std::vector<float>{12.0f, 6.0f}));
}

TEST(PastedCharacterSizes, CharactersInScriptsTakeTheScriptSize) {
    const struct {
        const char* Text;
        std::vector<float> Sizes;
    } cases[] = {
        // Cyrillic, kana and an ideograph beside a Latin letter in the same place.
        {"$x_{\xD0\xB4}+x_{b}$", {12, 6, 12, 12, 6}},
        {"$x_{\xE3\x82\xA2}+x_{b}$", {12, 6, 12, 12, 6}},
        {"$x_{\xE6\x97\xA5}+x_{b}$", {12, 6, 12, 12, 6}},
        {"$v_{\xD1\x81\xD1\x80}+x^{\xD0\xBC\xD0\xB8\xD0\xBD}$", {12, 6, 6, 12, 12, 6, 6, 6}},
        // A script's script: the window's smallest script size.
        {"$x_{a_{\xD0\xB4}}$", {12, 6, 4.2f}},
        {"<math><msub><mi>x</mi><mi>\xD0\xB4</mi></msub><mo>+</mo><msub><mi>x</mi><mi>b</mi></msub></math>",
         {12, 6, 12, 12, 6}},
        {"<math><msub><mi>x</mi><mi>\xE6\x97\xA5</mi></msub></math>", {12, 6}},
        // Halfwidth katakana, which neither code page holds as a character of its own.
        {"<math><msub><mi>x</mi><mi>\xEF\xBD\xB1</mi></msub></math>", {12, 6}},
        // Signs of the code page (the section sign, the pound) are drawn in the text face, at their place's size.
        {"<math><msup><mi>x</mi><mi>\xC2\xA7</mi></msup></math>", {12, 6}},
        {"<math><msub><mi>x</mi><mi>\xC2\xA3</mi></msub></math>", {12, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const Pasted pasted = PasteIt(c.Text);
        EXPECT_EQ(pasted.Sizes, c.Sizes) << pasted.Content;
        // No point size of its own on anything: every size is its place's.
        EXPECT_FALSE(HasOwnPointSize(pasted.Content)) << pasted.Content;
    }
}

// The content without its attribute blocks: the same equation as the window's own templates hold it.
std::string WithoutAttributes(std::string content) {
    for (size_t open = content.find('['); open != std::string::npos; open = content.find('[', open)) {
        content.erase(open, content.find(']', open) + 1 - open);
    }
    return content;
}

TEST(PastedCharacterSizes, AccentCharactersOfOtherProgramsTakeTheSizeOfTheirPlace) {
    // The MathML KaTeX and MathJax write for \bar, \acute and \overline in a subscript: every part, the accent's
    // character too, is drawn as in the window's own templates of the same equation.
    const char* const cases[] = {
        "<math><msub><mi>x</mi><mover accent=\"true\"><mi>b</mi><mo>\xCB\x89</mo></mover></msub></math>",
        "<math><msub><mi>x</mi><mover accent=\"true\"><mi>b</mi><mo>\xCB\x8A</mo></mover></msub></math>",
        "<math><msub><mi>x</mi><mover accent=\"true\"><mrow><mi>a</mi><mi>b</mi></mrow>"
        "<mo stretchy=\"true\">\xE2\x80\xBE</mo></mover></msub></math>",
        "<math><msub><mi>x</mi><mover><mi>b</mi><mo>\xC2\xB4</mo></mover></msub></math>",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const Pasted pasted = PasteIt(text);
        EXPECT_FALSE(HasOwnPointSize(pasted.Content)) << pasted.Content;
        const std::vector<float> own = OwnSizes(WithoutAttributes(pasted.Content));
        EXPECT_EQ(pasted.Sizes, own) << pasted.Content;
        ASSERT_GE(own.size(), 2u);
        EXPECT_EQ(own[1], 6.0f) << "the base of the accent at the script size";
    }
}

TEST(PastedCharacterSizes, ASizeAskedForAGroupKeepsItsScriptsSmaller) {
    const struct {
        const char* Text;
        const char* Content;
        std::vector<float> Sizes;
    } cases[] = {
        // \Large is 17 points: x and y at it, the subscript at half of it as the window sets a subscript.
        {"${\\Large x_{a}+y}$",
         "\\B{\\C[,,,,,,017,,,](x)\\T(16){\\B{\\C[,,,,,,8.5,,,](a)}}\\S[,,,,,,017,1,,](378)\\C[,,,,,,017,,,](y)}",
         {17, 8.5f, 17, 17}},
        {"<math><mstyle mathsize=\"17pt\"><msub><mi>x</mi><mi>a</mi></msub><mo>+</mo><mi>y</mi></mstyle></math>",
         "\\B{\\C[,,,,,,017,4,,](x)\\T(16){\\B{\\C[,,,,,,8.5,4,,](a)}}\\S[,,,,,,017,1,,](378)"
         "\\C[,,,,,,017,4,,](y)}",
         {17, 8.5f, 17, 17}},
        // A script's script at the window's ratio of its sub-subscript size; a fraction's parts at the group's.
        {"${\\Large x_{a_{b}}}$",
         "\\B{\\C[,,,,,,017,,,](x)\\T(16){\\B{\\C[,,,,,,8.5,,,](a)\\T(16){\\B{\\C[,,,,,,5.95,,,](b)}}}}}",
         {17, 8.5f, 5.95f}},
        {"${\\Large \\frac{a}{b^{2}}}$",
         "\\B{\\T(6){\\B{\\C[,,,,,,017,,,](b)\\T(17){\\B{\\C[,,,,,,8.5,,,](2)}}}\\B{\\C[,,,,,,017,,,](a)}"
         "\\V[,,,,,,017,,,,](23)}}",
         {17, 8.5f, 17}},
        // Limits are scripts too; a character beyond the code page keeps its text face at the script's size. The
        // sign is set larger in the ratio of the window's symbol size (18 pt) to its text (12 pt), as TeX sets it.
        {"${\\Large \\sum_{i}x_{\xD0\xB4}}$",
         "\\B{\\T(36,0){\\B{\\C[,,,,,,017,,,](x)\\T(16){\\B{\\W[,,,,,,8.5,1,,](\x84t)}}}\\B{\\C[,,,,,,8.5,,,](i)}"
         "\\L[,,,,,,24.6,1,,](450,1)}}",
         {17, 8.5f, 8.5f}},
        // A root's index and an arrow's texts, which the window sets a size down as it sets a subscript.
        {"${\\Large \\sqrt[3]{x}+y}$",
         "\\B{\\T(12,0){\\B{\\C[,,,,,,017,,,](x)}\\B{\\C[,,,,,,8.5,,,](3)}\\V[,,,,,,017,,,,](0)}\\S[,,,,,,017,1,,](378)"
         "\\C[,,,,,,017,,,](y)}",
         {17, 8.5f, 17, 17}},
        {"<math><mstyle mathsize=\"17pt\"><mroot><mi>x</mi><mn>3</mn></mroot></mstyle></math>",
         "\\B{\\T(12,0){\\B{\\C[,,,,,,017,4,,](x)}\\B{\\C[,,,,,,8.5,1,,](3)}\\V[,,,,,,017,,,,](0)}}", {17, 8.5f}},
        {"${\\Large a\\xrightarrow{f}b}$",
         "\\B{\\C[,,,,,,017,,,](a)\\T(42){\\B{\\C[,,,,,,8.5,,,](f)}\\V[,,,,,,017,,,,](30)}\\C[,,,,,,017,,,](b)}",
         {17, 8.5f, 17}},
        // A size asked inside the script is the script's own.
        {"$x_{\\Large a}$", "\\B{\\C(x)\\T(16){\\B{\\C[,,,,,,017,,,](a)}}}", {12, 17}},
        {"<math><msub><mi>x</mi><mi mathsize=\"17pt\">a</mi></msub></math>",
         "\\B{\\C(x)\\T(16){\\B{\\C[,,,,,,017,4,,](a)}}}", {12, 17}},
        {"<math><mstyle mathsize=\"17pt\"><msub><mi>x</mi><mi mathsize=\"17pt\">a</mi></msub></mstyle></math>",
         "\\B{\\C[,,,,,,017,4,,](x)\\T(16){\\B{\\C[,,,,,,017,4,,](a)}}}", {17, 17}},
        // Inside a script of the group a new size applies there, and its own scripts are smaller again.
        {"${\\Large x_{\\large a_{b}}}$",
         "\\B{\\C[,,,,,,017,,,](x)\\T(16){\\B{\\C[,,,,,,014,,,](a)\\T(16){\\B{\\C[,,,,,,9.8,,,](b)}}}}}",
         {17, 14, 9.8f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const Pasted pasted = PasteIt(c.Text);
        EXPECT_EQ(pasted.Content, c.Content);
        EXPECT_TRUE(HasOwnPointSize(pasted.Content));
        ASSERT_EQ(pasted.Sizes.size(), c.Sizes.size()) << pasted.Content;
        for (size_t i = 0; i < c.Sizes.size(); ++i) {
            EXPECT_NEAR(pasted.Sizes[i], c.Sizes[i], 0.01) << i << " " << pasted.Content;
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
