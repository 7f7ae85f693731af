// The EPS text of short equations rendered by ghostscript matches the screen drawing of the same equations.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "elements/celem_accent.h"
#include "elements/celem_box.h"
#include "elements/celem_char.h"
#include "elements/celem_multibox.h"
#include "export/eps_fixture.h"
#include "export/shape_cases.h"
#include "model/qxf_writer.h"
#include "platform/codepage.h"
#include "support/ink_compare.h"
#include "support/render_png.h"
#include "support/run_tool.h"

namespace QX_TEST_FILE {
namespace {

using namespace epstest;
using namespace shapecases;
namespace fs = std::filesystem;

// A row gives its equation either as QXF content text or as a function that builds the tree, and
// leaves the other null. The last field is a preparation function, used here by the one row that
// needs an extra colour. The name also becomes the stem of the picture and EPS files, so it must
// be unique and fit for a file name.
const RenderCase kCases[] = {
    {"letters", "\\B{\\C(x+y=z)}", nullptr, nullptr},
    {"digits", "\\B{\\C(2x-31,5.)}", nullptr, nullptr},
    {"greek", "\\B{\\S(57)\\S(58)\\C(+)\\S(59)}", nullptr, nullptr},
    {"scripts", "\\B{\\C(x)\\T(15){\\B{\\C(i)}\\B{\\C(2)}}\\C(+)\\C(y)}", nullptr, nullptr},
    {"accents", nullptr, [] { return Row({WithAccents(Letter('a'), {2, 12}), Letter('+'), WithAccents(Letter('b'), {8})}); },
     nullptr},
    {"primes", nullptr, [] { return Row({WithAccents(Letter('f'), {5}), Letter('='), WithAccents(Letter('g'), {6})}); },
     nullptr},
    {"large_operator", "\\B{\\T(39,0){\\B{\\C(a)}\\B{\\C(k)\\C(=)\\C(1)}\\B{\\C(n)}\\L(450,1)}}", nullptr, nullptr},
    {"box_background_underline", nullptr,
     [] {
         // The two rows are linked as siblings first and then handed to the block as one chain
         // through its first child. The background holds a colour id, not a grey level, which is
         // why this row also passes AddGrey.
         ceq* block = celem_multibox::Create(0, 0);
         ceq* first = Row({Letter('a'), Letter('='), Letter('b')});
         first->flags |= ceq::kFlagRuleUnderBlock;
         ceq* second = Row({Letter('c'), Letter('+'), Letter('d')});
         second->background = 150;
         ceq::AppendSiblings(first, second);
         ceq::SetChildren(block, first);
         return Row({block});
     },
     AddGrey},
    {"text_spaces", "\\B{\\C(a b  c)}", nullptr, nullptr},
    {"accented_letters", nullptr, [] { return Row({Letter(0xE9), Letter(0xDC), Letter('('), Letter('x'), Letter(')')}); },
     nullptr},
};

class EpsRenderTest : public EpsTest {
protected:
    // Writes the case's EPS text, renders it with ghostscript and the screen drawing of its QXF text, and compares
    // their ink.
    void Check(const RenderCase& k, const testtools::ScratchFolder& dir, uint32_t zoom = 400) {
        // The tolerance follows from the zoom here; callers with special needs pass their own to
        // the other overload.
        Check(k, dir, zoom, InkToleranceAtZoom(zoom));
    }
    void Check(const RenderCase& k, const testtools::ScratchFolder& dir, uint32_t zoom, const InkTolerance& tolerance) {
        SCOPED_TRACE(k.name);
        // A failed assertion leaves this helper but not the loop that called it, so the remaining
        // cases still run.
        ASSERT_TRUE(LoadCase(k.content, k.build, k.prepare));
        ASSERT_TRUE(WriteLoaded());
        mystring qxf;
        ceqn_export_mgr writer;
        // The QXF text is taken from the same loaded equation that the EPS text was just written
        // from, so both pictures start from one tree.
        ASSERT_TRUE(writer.WriteDocument(&eq, qxf));
        const std::string name = k.name;
        const std::string screen = (dir.Path() / (name + "-screen.png")).string();
        std::string error;
        ASSERT_TRUE(RenderQxfToPng(std::string(qxf.c_str(), qxf.GetLength()), zoom, screen, &error)) << error;
        // The EPS text ends with its restore and emits no page itself, so showpage is added here
        // to make ghostscript write the picture.
        const std::string eps = dir.Write(name + ".eps", full + "showpage\r");
        const std::string vector = (dir.Path() / (name + "-eps.png")).string();
        // At 100 % a point is one pixel, that is 72 dpi, so zoom 400 gives -r288 and zoom 3200
        // gives -r2304. EPSCrop cuts the page to the bounding box of the text, which makes its
        // size comparable with the screen picture.
        const testtools::ToolResult r = dir.Run(
            {"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=pnggray", "-r" + std::to_string(zoom * 72 / 100),
             std::string("-sFONTPATH=") + QX_FONT_DIR + ":/usr/share/fonts/truetype/liberation2",
             "-sOutputFile=" + vector, eps});
        ASSERT_EQ(r.Exit, 0) << r.Output;
        // The exit code alone is not enough: an error text printed by a run that ends with 0 must
        // fail the case too.
        EXPECT_EQ(r.Output.find("Error"), std::string::npos) << r.Output;
        const fs::path failures = fs::path(QX_BIN_DIR) / "eps-render-failures";
        fs::create_directories(failures);
        const InkComparison c = CompareInk(screen, vector, (failures / name).string(), tolerance);
        EXPECT_TRUE(c.match) << c.message << "; pictures in " << failures;
    }
};

TEST_F(EpsRenderTest, GhostscriptMatchesTheScreen) {
    ASSERT_TRUE(RenderLayoutAvailable());
    // The page from the box bounds: the ink bounds would cut a background that reaches past the ink.
    ScopedOption box("EPSUseMinBoundingBox", 0);
    testtools::ScratchFolder dir("eps-render-");
    for (const RenderCase& k : kCases) {
        Check(k, dir);
    }
}

TEST_F(EpsRenderTest, LineShapesMatchTheScreen) {
    ASSERT_TRUE(RenderLayoutAvailable());
    ScopedOption box("EPSUseMinBoundingBox", 0);
    testtools::ScratchFolder dir("eps-lines-");
    for (const RenderCase& k : kLineCases) {
        Check(k, dir, 3200);
    }
    // These cases get a tolerance of their own: a wide box slack and a stray limit of 1.0, so that
    // the comparison rests on the bounds of the ink rather than on its exact shape.
    InkTolerance boxOnly;
    boxOnly.boxSlack = 64;
    boxOnly.maxStray = 1.0;
    for (const RenderCase& k : kOwnGeometryCases) {
        Check(k, dir, 3200, boxOnly);
    }
}

TEST_F(EpsRenderTest, GlyphShapesMatchTheScreen) {
    ASSERT_TRUE(RenderLayoutAvailable());
    ScopedOption box("EPSUseMinBoundingBox", 0);
    testtools::ScratchFolder dir("eps-glyphs-");
    // Counts the BUZ0vsf lines of the body left by the latest write, so it has to be called after
    // the Check of the case it is to judge.
    const auto fitted = [this] {
        size_t n = 0;
        for (size_t at = body.find(" BUZ0vsf\r"); at != std::string::npos; at = body.find(" BUZ0vsf\r", at + 1)) {
            ++n;
        }
        return n;
    };
    for (const GlyphCase& k : kGlyphCases) {
        Check(k.render, dir, 3200);
        EXPECT_EQ(fitted(), k.fitted) << k.render.name;
    }
    // The integrals are compared at the default zoom of 400 and its derived tolerance, unlike the
    // glyph cases above at 3200.
    for (const GlyphCase& k : kIntegralCases) {
        Check(k.render, dir);
        EXPECT_EQ(fitted(), k.fitted) << k.render.name;
    }
}

// Characters the program's fonts lack (ā, ъ as a double-byte character, ℝ, U+1D400) are drawn from their outlines,
// where the screen draws them from a system font.
TEST_F(EpsRenderTest, CharactersBeyondTheProgramFontsMatchTheScreen) {
    ASSERT_TRUE(RenderLayoutAvailable());
    ASSERT_TRUE(SetDoubleByteCodePage(932));
    ScopedOption box("EPSUseMinBoundingBox", 0);
    testtools::ScratchFolder dir("eps-chars-");
    // The numbers are decimal UTF-16 units: 257 is U+0101, 8477 is U+211D, and 55349,56320 is the
    // pair D835 DC00 for U+1D400. The two bytes in \W are a character of code page 932, which is
    // why that page is set first.
    const RenderCase k = {"beyond_fonts", "\\B{\\u(257)\\C( )\\W(\x84\x8C)\\C( )\\u(8477)\\C( )\\u(55349,56320)}",
                          nullptr, nullptr};
    // Ghostscript's fill of an outline and the screen's rasteriser part by a pixel at 400 %.
    InkTolerance outlines = InkToleranceAtZoom(400);
    outlines.reach = 3;
    outlines.maxStray = 0.03;
    Check(k, dir, 400, outlines);
    // An outline brings one opening brace into the body, so four braces mean that the four
    // characters were drawn as outlines and that the blanks between them added none.
    EXPECT_EQ(std::count(body.begin(), body.end(), '{'), 4) << body;
}

TEST_F(EpsRenderTest, NudgedLetterRendersWithoutError) {
    testtools::ScratchFolder dir("eps-nudge-");
    ASSERT_TRUE(LoadQxf(eq, QxfOf("\\B{\\C(xy)}")));
    // The nudge is applied after loading and before writing, so the text holds the moved letter.
    // This test asks just for a run without errors and compares no pictures; -r288 is the
    // resolution of zoom 400.
    NudgeFirstNode(eq, -20, -10);
    ASSERT_TRUE(WriteLoaded());
    const std::string eps = dir.Write("nudged.eps", full + "showpage\r");
    const testtools::ToolResult r =
        dir.Run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=pnggray", "-r288",
                 std::string("-sFONTPATH=") + QX_FONT_DIR, "-sOutputFile=" + (dir.Path() / "nudged.png").string(),
                 eps});
    EXPECT_EQ(r.Exit, 0) << r.Output;
    EXPECT_EQ(r.Output.find("Error"), std::string::npos) << r.Output;
}

}  // namespace
}  // namespace QX_TEST_FILE
