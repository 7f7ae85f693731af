// The ring accent (\mathring) in the window: a small ring at an accent's size and place over its letter, where the
// dot accent stands, not a circle of a letter's size high above it.
#include "app_fixture.h"

#include "model/info.h"
#include "support/ink_compare.h"
#include "support/run_tool.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

// An accent over a letter as the window lays it out, in the letter's box, and the letter's baseline there.
struct placed_accent {
    myrect accent;
    int32_t baseline = 0;
    // From the accent's foot down to the baseline.
    int32_t Rise() const { return baseline - accent.bottom; }
};

class RingAccentTest : public AppTest {
protected:
    // The equation of one letter with one accent of the kind over it (position 2), laid out.
    placed_accent Placed(uint32_t kind, char letter) {
        Show("\\B{\\A(2," + std::to_string(kind) + "){\\C(" + std::string(1, letter) + ")}}");
        ceqn_editor* engine = Doc()->Engine();
        ceq* root = engine->GetRoot();
        engine->ForceLayoutBox(root);
        placed_accent p;
        const ceq* c = root->firstChild;
        EXPECT_TRUE(c != nullptr && c->kind == ceq::kChar);
        if (c == nullptr) {
            return p;
        }
        const auto* info = static_cast<const cinfo_char*>(ceq::GetInfo(c));
        const ceq* accent = info != nullptr ? info->accentChain : nullptr;
        EXPECT_NE(accent, nullptr);
        if (accent == nullptr) {
            return p;
        }
        p.accent = accent->box;
        p.baseline = c->baseline;
        return p;
    }
    // The ink box of the picture of the equation saved through Save Copy As as a PDF (drawn by pdftoppm) or as a
    // PNG; false where the picture shows no ink.
    bool PictureInk(const std::string& content, bool pdf, const std::string& name, InkBox& box) {
        Show(content);
        const std::string file = name + (pdf ? ".pdf" : ".png");
        SaveCopy(pdf ? 3 : 7, QString::fromStdString(file));
        std::string png = Path(file);
        if (pdf) {
            const testtools::ToolResult r =
                tools_.Run({"pdftoppm", "-png", "-r", "288", "-singlefile", Path(file), Path(name + "-drawn")});
            EXPECT_EQ(r.Exit, 0) << r.Output;
            png = Path(name + "-drawn.png");
        }
        return FindInkBox(png, box);
    }
    testtools::ScratchFolder tools_{"qx_ring_accent_"};
};

TEST_F(RingAccentTest, TheRingIsDrawnAtAnAccentsSizeAndPlace) {
    Start();
    // How far the dot stands above the baseline of a capital: the capital's height and the accent's gap.
    const int32_t capital = Placed(8, 'A').Rise();
    ASSERT_GT(capital, 0);
    for (const char letter : {'A', 'a', 'x'}) {
        SCOPED_TRACE(letter);
        const placed_accent ring = Placed(20, letter);
        const placed_accent dot = Placed(8, letter);
        const int32_t ringHeight = ring.accent.bottom - ring.accent.top;
        const int32_t dotHeight = dot.accent.bottom - dot.accent.top;
        ASSERT_GT(ringHeight, 0);
        ASSERT_GT(dotHeight, 0);
        // A mark of an accent's size: about as tall as the dot (a ring is a little taller) and far smaller than a
        // capital, about as wide as it is tall.
        EXPECT_LE(ringHeight, 3 * dotHeight);
        EXPECT_LT(ringHeight * 5, capital * 2);
        EXPECT_LT(ring.accent.right - ring.accent.left, 2 * ringHeight);
        // At the dot's place: its foot as high above the baseline, centred where the dot is.
        EXPECT_NEAR(ring.Rise(), dot.Rise(), 1);
        EXPECT_NEAR(ring.accent.left + ring.accent.right, dot.accent.left + dot.accent.right, 3);
    }
}

// The saved pictures draw the ring as the window does: the PDF's and the PNG's ink of a capital with the ring is
// about as tall as with the dot, and as wide as the letter.
TEST_F(RingAccentTest, PicturesDrawTheRingAsASmallMarkOverTheLetter) {
    AppProfile().WriteInt("QXSetting", "ExportRate", 100);
    Start();
    for (const bool pdf : {true, false}) {
        SCOPED_TRACE(pdf ? "PDF" : "PNG");
        InkBox ring;
        InkBox dot;
        InkBox letter;
        ASSERT_TRUE(PictureInk("\\B{\\A(2,20){\\C(A)}}", pdf, pdf ? "ringpdf" : "ringpng", ring));
        ASSERT_TRUE(PictureInk("\\B{\\A(2,8){\\C(A)}}", pdf, pdf ? "dotpdf" : "dotpng", dot));
        ASSERT_TRUE(PictureInk("\\B{\\C(A)}", pdf, pdf ? "letterpdf" : "letterpng", letter));
        const int ringHeight = ring.bottom - ring.top;
        const int dotHeight = dot.bottom - dot.top;
        const int letterHeight = letter.bottom - letter.top;
        ASSERT_GT(letterHeight, 0);
        // The ring adds less than half the letter's height above it (the circle of a letter's size added more
        // than the letter), a little more than the dot.
        EXPECT_LT(ringHeight - letterHeight, letterHeight / 2);
        EXPECT_GE(ringHeight, dotHeight);
        EXPECT_LT(ringHeight - dotHeight, letterHeight / 4);
        EXPECT_LE(ring.right - ring.left, letter.right - letter.left + 2);
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
