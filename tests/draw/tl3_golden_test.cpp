// Golden pictures of the integral, operator box and arrow templates read from QXF text and drawn with the
// program's own fonts at zoom 300.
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
    // A stretchy double integral with limits below and above, a fixed contour integral with side limits.
    {"tl3_integrals",
     "\\B{\\T(34,0){\\B{\\C(f)\\C(d)\\C(x)}\\B{\\C(0)}\\B{\\C(1)}\\V(1,2)}"
     "\\T(32,0){\\B{\\C(g)\\C(d)\\C(s)}\\B{\\C(C)}\\B{\\C(n)}\\I(1,1)}}"},
    // A summation with limits below and above.
    {"tl3_sum", "\\B{\\T(39,0){\\B{\\C(a)}\\B{\\C(k)\\C(=)\\C(1)}\\B{\\C(n)}\\L(450,1)}}"},
    // A long right arrow with text above and below.
    {"tl3_long_arrow", "\\B{\\C(A)\\T(40){\\B{\\C(y)}\\B{\\C(x)\\C(+)\\C(1)}\\V(30)}\\C(B)}"},
    // An over arrow, an under harpoon and a centre arrow.
    {"tl3_vector_arrows",
     "\\B{\\T(44){\\B{\\C(v)}\\V(30)}\\C(+)\\T(43){\\B{\\C(a)\\C(b)}\\V(54)}\\C(+)\\T(63){\\B{\\C(x)\\C(y)}\\V(31)}}"},
};

TEST(GoldenPictureTemplates3, IntegralOperatorAndArrowTemplatesAtZoom300) {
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
