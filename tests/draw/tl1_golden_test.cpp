// Golden pictures of the fraction, script, under/over script, limit, accent and box templates read from QXF
// text and drawn with the program's own fonts at zoom 300.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/fonts/program_fonts.h"
#include "support/render_png.h"

namespace {

namespace fs = std::filesystem;

struct TemplateGolden {
    const char* name;
    const char* content;
};

const TemplateGolden kTemplateGoldens[] = {
    // a over b, the numerator holding a small stacked fraction 1 over 2.
    {"tl1_fraction", "\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)\\C(+)\\T(7){\\B{\\C(2)}\\B{\\C(1)}\\V(23)}}\\V(23)}}"},
    // x with subscript i and superscript 2.
    {"tl1_scripts", "\\B{\\C(x)\\T(15){\\B{\\C(i)}\\B{\\C(2)}}\\C(+)\\C(y)}"},
    // abc with u under and o over it.
    {"tl1_under_over", "\\B{\\T(21){\\B{\\C(a)\\C(b)\\C(c)}\\B{\\C(u)}\\B{\\C(o)}}}"},
    // lim with n = 1 below and k above (typed as letters, so set in the variable style).
    {"tl1_limits", "\\B{\\T(27){\\B{\\C(l)\\C(i)\\C(m)}\\B{\\C(n)\\C(=)\\C(1)}\\B{\\C(k)}}}"},
    // A hat over the whole fraction a over b.
    {"tl1_accent", "\\B{\\T(49){\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}\\A(2,12)}}"},
    // A framed a + b beside a struck-out c.
    {"tl1_box_negate", "\\B{\\T(57){\\B{\\C(a)\\C(+)\\C(b)}\\V(38,0)}\\C(=)\\T(56){\\B{\\C(c)}\\V(21)}}"},
};

TEST(GoldenPictureTemplates1, FractionScriptLimitAccentAndBoxTemplatesAtZoom300) {
    ASSERT_TRUE(RenderLayoutAvailable());
    RegisterProgramFonts(std::string(QX_BIN_DIR) + "/Quintalex Fonts/PDF Fonts/");
    const bool regenerate = std::getenv("QX_REGENERATE_GOLDENS") != nullptr;
    const fs::path goldens = fs::path(QX_TEST_DATA_DIR) / "golden";
    const fs::path actualDir = fs::path(QX_BIN_DIR) / "golden-actual";
    fs::create_directories(actualDir);
    for (const TemplateGolden& k : kTemplateGoldens) {
        const std::string qxf =
            std::string("\\INFORMATION{\\VERSION(5, 7, 0)}\\SETTING{}\\CONTENT{") + k.content + "}";
        const std::string actual = (actualDir / (std::string(k.name) + ".png")).string();
        std::string error;
        ASSERT_TRUE(RenderQxfToPng(qxf, 300, actual, &error)) << k.name << ": " << error;
        const fs::path golden = goldens / (std::string(k.name) + ".png");
        if (regenerate) {
            fs::create_directories(goldens);
            fs::copy_file(actual, golden, fs::copy_options::overwrite_existing);
            continue;
        }
        ASSERT_TRUE(fs::exists(golden)) << "no golden picture " << golden
                                        << ": take it with the regenerate_goldens target and check it by eye";
        const PngComparison r =
            ComparePng(actual, golden.string(), (actualDir / (std::string(k.name) + "-diff.png")).string());
        EXPECT_TRUE(r.match) << k.name << ": " << r.message << "; actual picture " << actual;
    }
}

}  // namespace
