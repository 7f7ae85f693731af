// Golden pictures of laid-out equations drawn with the program's own fonts, and the picture comparison itself.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "editing/ceqn_editor.h"
#include "elements/celem_accent.h"
#include "elements/celem_box.h"
#include "elements/celem_char.h"
#include "elements/celem_integral.h"
#include "elements/celem_multibox.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "platform/canvas/cairo_canvas.h"
#include "platform/fonts/program_fonts.h"
#include "support/render_png.h"
#include "golden_check.h"

namespace QX_TEST_FILE {
namespace {

namespace fs = std::filesystem;

// A file in the test process's own home folder, so that test programs running at the same time never share it.
std::string Scratch(const std::string& name) {
    const char* home = std::getenv("HOME");
    const fs::path dir = fs::path(home != nullptr ? home : ".") / "png-compare";
    fs::create_directories(dir);
    return (dir / name).string();
}

// A picture of w x h white pixels with the first `marked` pixels of row 0 set to a grey of `value`.
std::string Picture(const std::string& name, int32_t w, int32_t h, int32_t marked, uint32_t value) {
    CairoCanvas c;
    EXPECT_TRUE(c.Create(w, h));
    c.FillRect({0, 0, marked, 1}, CanvasBrush::Solid(CanvasRgb(value, value, value)));
    const std::string path = Scratch(name);
    EXPECT_TRUE(c.WritePng(path));
    return path;
}

TEST(PngComparison, ToleranceOfChannelsAndPixels) {
    const std::string golden = Picture("golden.png", 100, 20, 0, 255);  // 2,000 pixels, 0.5 % = 10
    struct Case {
        int32_t marked;
        uint32_t value;
        bool match;
    } cases[] = {
        {0, 255, true},
        {200, 255 - 48, true},   // a difference of 48 is tolerated anywhere
        {10, 255 - 49, true},    // 0.5 % of the pixels may differ more
        {11, 255 - 49, false},
        {100, 0, false},
    };
    for (const Case& k : cases) {
        const std::string actual = Picture("actual.png", 100, 20, k.marked, k.value);
        const std::string diff = Scratch("diff.png");
        fs::remove(diff);
        const PngComparison r = ComparePng(actual, golden, diff);
        EXPECT_EQ(r.match, k.match) << k.marked << " pixels of " << k.value << ": " << r.message;
        EXPECT_EQ(fs::exists(diff), !k.match) << "a mismatch writes its difference picture";
    }
    EXPECT_FALSE(ComparePng(Picture("small.png", 99, 20, 0, 255), golden, Scratch("d.png")).match);
    EXPECT_FALSE(ComparePng(Scratch("missing.png"), golden, Scratch("d.png")).match);
}

// Equations built in memory (the text reader does not read characters yet); the editor owns the tree.
ceq* Row(std::initializer_list<ceq*> nodes) {
    ceq* box = celem_box::Create(0, 0);
    ceq* list = nullptr;
    for (ceq* n : nodes) {
        if (list == nullptr) {
            list = n;
        } else {
            ceq::AppendSiblings(list, n);
        }
    }
    ceq::SetChildren(box, list);
    ceqn::RecognizeFunctions(box);
    return box;
}

ceq* Letter(uint32_t code) { return celem_char::Create(0, code); }

ceq* Accented(uint32_t code) {
    ceq* c = Letter(code);
    ceq::AttachAccentAt2(c, celem_accent::Create(2, 2));   // bar
    ceq::AttachAccentAt2(c, celem_accent::Create(2, 12));  // hat above it
    return c;
}

ceq* TwoLines() {
    ceq* block = celem_multibox::Create(0, 0);
    ceq* first = Row({Letter('a'), Letter('='), Letter('b')});
    first->flags |= ceq::kFlagRuleUnderBlock;
    ceq::AppendSiblings(first, Row({Letter('c'), Letter('+'), Letter('d')}));
    ceq::SetChildren(block, first);
    return Row({block});
}

struct GoldenCase {
    const char* name;
    ceq* (*build)();
};

const GoldenCase kGoldens[] = {
    {"letters", [] { return Row({Letter('x'), Letter('+'), Letter('y'), Letter('='), Letter('z')}); }},
    {"hat_bar", [] { return Row({Accented('a')}); }},
    {"sum_contour", [] { return Row({celem_char::Create(2, 450), Letter('k'), celem_integral::Create(1, 2)}); }},
    {"two_lines", [] { return TwoLines(); }},
    {"alpha", [] { return Row({Letter(945)}); }},
};

TEST(GoldenPicture, EquationsAtZoom300) {
    ASSERT_TRUE(RenderLayoutAvailable());
    const GoldenFolders folders = PrepareGoldenFolders();
    for (const GoldenCase& k : kGoldens) {
        ceqn_editor editor{ceqn_editor::kBare};
        ceq::DeleteTree(editor.root);
        editor.SetRoot(k.build());
        const std::string actual = ActualPicturePath(folders, k.name);
        std::string error;
        ASSERT_TRUE(RenderEquationToPng(editor, 300, actual, &error)) << k.name << ": " << error;
        ceq::DeleteTree(editor.root);
        editor.SetRoot(nullptr);
        ASSERT_NO_FATAL_FAILURE(CheckGoldenPicture(folders, k.name));
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
