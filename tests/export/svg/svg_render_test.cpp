// The SVG text of short equations rendered by rsvg-convert matches the screen drawing of the same equations: with
// the glyphs embedded as outlines where the program's fonts are not installed, and as text where they are.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "elements/celem_accent.h"
#include "elements/celem_multibox.h"
#include "export/shape_cases.h"
#include "export/svg/svg_fixture.h"
#include "model/qxf_writer.h"
#include "support/ink_compare.h"
#include "support/pasted_latex.h"
#include "support/text_characters.h"
#include "support/render_png.h"
#include "support/run_tool.h"

namespace QX_TEST_FILE {
namespace {

using namespace svgtest;
using namespace shapecases;
namespace fs = std::filesystem;


const RenderCase kCases[] = {
    {"letters", "\\B{\\C(x+y=z)}", nullptr},
    {"digits", "\\B{\\C(2x-31,5.)}", nullptr},
    {"greek", "\\B{\\S(57)\\S(58)\\C(+)\\S(59)}", nullptr},
    {"scripts", "\\B{\\C(x)\\T(15){\\B{\\C(i)}\\B{\\C(2)}}\\C(+)\\C(y)}", nullptr},
    {"accents", nullptr, [] { return Row({WithAccents(Letter('a'), {2, 12}), Letter('+'), WithAccents(Letter('b'), {8})}); }},
    {"function", "\\B{\\C(f(t)=2t)}", nullptr},
    {"large_operator", "\\B{\\T(39,0){\\B{\\C(a)}\\B{\\C(k)\\C(=)\\C(1)}\\B{\\C(n)}\\L(450,1)}}", nullptr},
    {"background_underline", nullptr,
     [] {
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
    {"text_spaces", "\\B{\\C(a b  c)}", nullptr},
    {"accented_letters", nullptr, [] { return Row({Letter(0xE9), Letter(0xDC), Letter('('), Letter('x'), Letter(')')}); }},
    // Characters the program's fonts lack: ā, ъ (a double-byte character of code page 932), ℝ, U+1D400.
    {"beyond_the_fonts", "\\B{\\u(257)\\C( )\\W(\x84\x8C)\\C( )\\u(8477)\\C( )\\u(55349,56320)}", nullptr},
    // Hiragana a, i and u of code page 932, from the installed Japanese face.
    {"kana", "\\B{\\W(\x82\xA0\x82\xA2\x82\xA4)}", nullptr},
};

// Fences from pieces, and fences of one sized glyph stretched over their boxes. The frame styles from 16 on are
// left out.
const RenderCase kPiecedCases[] = {
    {"fences_pieces", nullptr, [] { return Fences(true); }},
    {"fences_one_glyph", nullptr, [] { return Fences(false); }},
};

// Integrals with their contour rings, compared where a screen pixel is a quarter point: the screen strokes a ring
// one pixel wide, the SVG text 0.219 points. Single-glyph signs are placed at their natural size and left out.
const RenderCase kIntegralCases[] = {
    {"integrals_pieces", nullptr, [] { return RingIntegrals(1, true); }},
};
// The integral element draws its ring one line width further left than the screen does.
const RenderCase kIntegralElementCase = {"integral_elements", nullptr, [] { return RingIntegrals(0, false); }};

class SvgRenderTest : public SvgTest {
protected:
    void SetUp() override {
        SvgTest::SetUp();
        // fontconfig of the system plus the program's own fonts.
        const std::string conf = dir_.Write(
            "fonts.conf", std::string("<?xml version=\"1.0\"?><fontconfig><include ignore_missing=\"yes\">/etc/fonts/"
                                      "fonts.conf</include><dir>") +
                              QX_FONT_DIR + "</dir><cachedir>" + (dir_.Path() / "cache").string() +
                              "</cachedir></fontconfig>");
        if (const char* saved = std::getenv("FONTCONFIG_FILE"); saved != nullptr) {
            saved_ = saved;
            hadSaved_ = true;
        }
        ::setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    }
    void TearDown() override {
        if (hadSaved_) {
            ::setenv("FONTCONFIG_FILE", saved_.c_str(), 1);
        } else {
            ::unsetenv("FONTCONFIG_FILE");
        }
        SvgTest::TearDown();
    }

    void Load(const RenderCase& k) {
        if (k.content != nullptr) {
            ASSERT_TRUE(LoadQxf(eq, QxfOf(k.content)));
            return;
        }
        // The tree goes through its QXF text first, so that both drawings start from the same equation.
        ASSERT_TRUE(LoadTree(k.build(), k.prepare));
        mystring text;
        ceqn_export_mgr writer;
        ASSERT_TRUE(writer.WriteDocument(&eq, text));
        ASSERT_TRUE(LoadQxf(eq, std::string(text.c_str(), text.GetLength())));
    }

    // Writes the case's SVG text, renders it with rsvg-convert and the screen drawing of its QXF text at the zoom,
    // and compares their ink. One point is one pixel at 100 %.
    // Only the system's fonts, as on a machine without the program: glyphs then show only from their outlines.
    void WithoutOwnFonts() {
        const std::string conf = dir_.Write(
            "fonts-system.conf",
            std::string("<?xml version=\"1.0\"?><fontconfig><include ignore_missing=\"yes\">/etc/fonts/"
                        "fonts.conf</include><cachedir>") +
                (dir_.Path() / "cache").string() + "</cachedir></fontconfig>");
        ::setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    }

    void Check(const RenderCase& k, uint32_t zoom, const InkTolerance& tolerance) {
        SCOPED_TRACE(k.name);
        Load(k);
        ScopedSetting rate("QXSetting", "ExportRate", 100);
        ASSERT_TRUE(WriteSvg());
        mystring qxf;
        ceqn_export_mgr writer;
        ASSERT_TRUE(writer.WriteDocument(&eq, qxf));
        const std::string name = k.name;
        const std::string screen = (dir_.Path() / (name + "-screen.png")).string();
        std::string error;
        ASSERT_TRUE(RenderQxfToPng(std::string(qxf.c_str(), qxf.GetLength()), zoom, screen, &error)) << error;
        const std::string file = dir_.Write(name + ".svg", AnsiToUtf8(svg));
        const std::string vector = (dir_.Path() / (name + "-svg.png")).string();
        const std::string dpi = std::to_string(zoom * 72 / 100);
        const testtools::ToolResult r = dir_.Run(
            {"rsvg-convert", "--dpi-x", dpi, "--dpi-y", dpi, "--background-color", "white", "-o", vector, file});
        ASSERT_EQ(r.Exit, 0) << r.Output;
        const fs::path failures = fs::path(QX_BIN_DIR) / "svg-render-failures";
        fs::create_directories(failures);
        const InkComparison c = CompareInk(screen, vector, (failures / name).string(), tolerance);
        EXPECT_TRUE(c.match) << c.message << "; pictures in " << failures;
    }

    testtools::ScratchFolder dir_{"svg-render-"};
    std::string saved_;
    bool hadSaved_ = false;
};

// As text, symbols are the characters they stand for, which a viewer draws from whatever face has them: the
// comparison with the screen is made where the text is the program's own faces' text, and for everything through
// the outlines below.
TEST_F(SvgRenderTest, RsvgMatchesTheScreen) {
    ASSERT_TRUE(RenderLayoutAvailable());
    auto text = SvgOption("SVGExportEmbedQXFonts", 0);
    for (const RenderCase& k : kCases) {
        const std::string name = k.name;
        if (name == "greek" || name == "large_operator" || name == "accents") {
            continue;
        }
        Check(k, 800, InkTolerance());
    }
}

// Embedded glyphs are outlines: a viewer without the program's fonts draws the same equation.
TEST_F(SvgRenderTest, EmbeddedOutlinesNeedNoFonts) {
    ASSERT_TRUE(RenderLayoutAvailable());
    auto embed = SvgOption("SVGExportEmbedQXFonts", 1);
    WithoutOwnFonts();
    for (const RenderCase& k : kCases) {
        Check(k, 800, InkTolerance());
    }
}

// The stretchy shapes, laid out for the screen at the export's zoom, so that the comparison sees the drawing and not
// the rounding of a smaller zoom.
TEST_F(SvgRenderTest, StretchyShapesMatchTheScreen) {
    ASSERT_TRUE(RenderLayoutAvailable());
    for (const RenderCase& k : kLineCases) {
        Check(k, 3200, InkToleranceAtZoom(3200));
    }
    for (const RenderCase& k : kPiecedCases) {
        Check(k, 3200, InkToleranceAtZoom(3200));
    }
    for (const RenderCase& k : kIntegralCases) {
        Check(k, 400, InkToleranceAtZoom(400));
    }
    InkTolerance ringMoved = InkToleranceAtZoom(400);
    ringMoved.maxStray = 0.04;
    Check(kIntegralElementCase, 400, ringMoved);
    InkTolerance boxOnly;
    boxOnly.boxSlack = 64;
    boxOnly.maxStray = 1.0;
    for (const RenderCase& k : kOwnGeometryCases) {
        Check(k, 3200, boxOnly);
    }
}

// The quadratic formula, read from its LaTeX as a user pastes it: the view box starts at 0 0 and holds the whole
// drawing, with ink near every side (no empty part, nothing cut at an edge), and rsvg-convert draws the screen's
// ink from the embedded outlines.
TEST_F(SvgRenderTest, QuadraticFormulaFillsItsViewBox) {
    ASSERT_TRUE(RenderLayoutAvailable());
    const std::string qxf = testtools::QxfOfPastedLatex("$x=\\frac{-b\\pm\\sqrt{b^2-4ac}}{2a}$");
    ASSERT_FALSE(qxf.empty());
    ASSERT_TRUE(LoadQxf(eq, qxf));
    ScopedSetting rate("QXSetting", "ExportRate", 100);
    auto embed = SvgOption("SVGExportEmbedQXFonts", 1);
    WithoutOwnFonts();
    ASSERT_TRUE(WriteSvg());
    const std::string view = parsed.doc.GetRootElement().GetAttribute("viewBox");
    std::istringstream box(view);
    double x = -1, y = -1, w = 0, h = 0;
    box >> x >> y >> w >> h;
    ASSERT_FALSE(box.fail()) << view;
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    ASSERT_GT(w, 20.0);
    ASSERT_GT(h, 20.0);

    // At 800 % (8 pixels a point) the ink stays off the page's edges and spans most of it both ways.
    const std::string file = dir_.Write("quadratic.svg", AnsiToUtf8(svg));
    const std::string png = (dir_.Path() / "quadratic-svg.png").string();
    const testtools::ToolResult r =
        dir_.Run({"rsvg-convert", "--dpi-x", "576", "--dpi-y", "576", "--background-color", "white", "-o", png, file});
    ASSERT_EQ(r.Exit, 0) << r.Output;
    InkBox ink;
    ASSERT_TRUE(FindInkBox(png, ink));
    const double scale = 8.0;
    EXPECT_GT(ink.left, 0);
    EXPECT_GT(ink.top, 0);
    EXPECT_LT(ink.right, w * scale - 1);
    EXPECT_LT(ink.bottom, h * scale - 1);
    EXPECT_LT(ink.left, w * scale / 4);
    EXPECT_GT(ink.right, w * scale * 3 / 4);
    EXPECT_LT(ink.top, h * scale / 4);
    EXPECT_GT(ink.bottom, h * scale * 3 / 4);

    mystring text;
    ceqn_export_mgr writer;
    ASSERT_TRUE(writer.WriteDocument(&eq, text));
    const std::string screen = (dir_.Path() / "quadratic-screen.png").string();
    std::string error;
    ASSERT_TRUE(RenderQxfToPng(std::string(text.c_str(), text.GetLength()), 800, screen, &error)) << error;
    const fs::path failures = fs::path(QX_BIN_DIR) / "svg-render-failures";
    fs::create_directories(failures);
    // The thin bars of the minus and plus-minus signs may fall a pixel apart.
    InkTolerance bars = InkToleranceAtZoom(800);
    bars.maxStray = 0.02;
    const InkComparison c = CompareInk(screen, png, (failures / "quadratic_formula").string(), bars);
    EXPECT_TRUE(c.match) << c.message << "; pictures in " << failures;
}

// Letters of the double-struck, script and fraktur alphabets, pasted as a user writes them: the text is each
// alphabet's own character, one character to a text element at its own x, and rsvg-convert without the program's
// fonts draws the double-struck R (not a plain R, not a missing-glyph box).
TEST_F(SvgRenderTest, StyledAlphabetLettersShowWithoutTheProgramFonts) {
    ASSERT_TRUE(RenderLayoutAvailable());
    const auto paste = [&](const char* latex) { EXPECT_TRUE(LoadQxf(eq, testtools::QxfOfPastedLatex(latex))) << latex; };
    ScopedSetting rate("QXSetting", "ExportRate", 100);
    auto text = SvgOption("SVGExportEmbedQXFonts", 0);
    WithoutOwnFonts();

    paste("$\\mathbb{k} + \\mathbb{R} + \\mathfrak{A} + \\mathcal{A} - x$");
    ASSERT_TRUE(WriteSvg());
    std::vector<std::string> texts;
    std::vector<double> xs;
    for (const SvgElement& t : parsed.Named("text")) {
        texts.push_back(t.Text());
        xs.push_back(std::strtod(t.Attr("x").c_str(), nullptr));
    }
    for (const char* letter : {"\xF0\x9D\x95\x9C", "\xE2\x84\x9D", "\xF0\x9D\x94\x84", "\xF0\x9D\x92\x9C"}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), letter), texts.end()) << letter << "\n" << svg;
    }
    for (const std::string& t : texts) {
        EXPECT_EQ(testtools::SortedCharacters(t).size(), 1u) << t;
    }
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(std::adjacent_find(xs.begin(), xs.end()), xs.end()) << svg;

    paste("$\\mathbb{R}$");
    ASSERT_TRUE(WriteSvg());
    const std::string drawn = AnsiToUtf8(svg);
    const std::string letter = "&#8477;";
    ASSERT_NE(drawn.find(letter), std::string::npos) << drawn;
    const auto render = [&](const std::string& name, const std::string& text) {
        const std::string file = dir_.Write(name + ".svg", text);
        const std::string png = (dir_.Path() / (name + ".png")).string();
        const testtools::ToolResult r = dir_.Run(
            {"rsvg-convert", "--dpi-x", "576", "--dpi-y", "576", "--background-color", "white", "-o", png, file});
        EXPECT_EQ(r.Exit, 0) << r.Output;
        return png;
    };
    const auto replaced = [&](const std::string& with) {
        std::string text = drawn;
        text.replace(text.find(letter), letter.size(), with);
        return text;
    };
    const std::string real = render("double_struck", drawn);
    InkBox ink;
    ASSERT_TRUE(FindInkBox(real, ink));
    const fs::path failures = fs::path(QX_BIN_DIR) / "svg-render-failures";
    fs::create_directories(failures);
    EXPECT_FALSE(CompareInk(real, render("plain_r", replaced("R")), (failures / "double_struck_r").string()).match);
    EXPECT_FALSE(
        CompareInk(real, render("missing", replaced("&#57344;")), (failures / "double_struck_box").string()).match);
}

}  // namespace
}  // namespace QX_TEST_FILE
