// The EPS text of short equations rendered by ghostscript matches the screen drawing of the same equations.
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
#include "model/qxf_writer.h"
#include "support/ink_compare.h"
#include "support/render_png.h"
#include "support/run_tool.h"
#include "templates/arrow.h"
#include "templates/box_template.h"
#include "templates/division.h"
#include "templates/fence.h"
#include "templates/fraction.h"
#include "templates/horizontal_fence.h"
#include "templates/integral_box.h"
#include "templates/under_over.h"
#include "templates/matrix.h"
#include "templates/over_under_arrow.h"
#include "templates/root.h"

namespace {

using namespace epstest;
namespace fs = std::filesystem;

struct RenderCase {
    const char* name;
    const char* content;   // QXF content, or null
    ceq* (*build)();       // the tree, when there is no content
    void (*prepare)(ceqn&);
};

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

// ---- Line-drawn shapes ----

// Fills every empty slot box of a template with a letter, so that each shape stretches over some content.
ceq* Filled(ceq* t) {
    for (ceq* c = t->firstChild; c != nullptr; c = c->next) {
        if (c->kind == ceq::kBox && c->firstChild == nullptr) {
            ceq::SetChildren(c, Letter('x'));
        } else if (c->kind == ceq::kTemplate) {
            Filled(c);
        }
    }
    return t;
}

// A row of templates, each filled.
ceq* RowOf(std::initializer_list<ceq*> templates) {
    ceq* row = Row({});
    ceq* first = nullptr;
    for (ceq* t : templates) {
        Filled(t);
        if (first == nullptr) {
            first = t;
        } else {
            ceq::AppendSiblings(first, t);
        }
    }
    ceq::SetChildren(row, first);
    return row;
}

// Framed boxes of the given styles with a grey background.
ceq* Frames(uint32_t from, uint32_t to) {
    ceq* row = Row({});
    ceq* first = nullptr;
    for (uint32_t style = from; style <= to; ++style) {
        ceq* box = Filled(ctempl_box::Create(style));
        for (ceq* c = box->firstChild; c != nullptr; c = c->next) {
            if (c->kind == ceq::kStretchy) {
                c->background = 150;
            }
        }
        if (first == nullptr) {
            first = box;
        } else {
            ceq::AppendSiblings(first, box);
        }
    }
    ceq::SetChildren(row, first);
    return row;
}

ceq* SolidMatrix() {
    ctempl_matrix::spec m;
    m.rows = 2;
    m.columns = 2;
    m.vlines[0] = {1, 0, 1};
    m.hlines[0] = {1, 0, 1};
    return ctempl_matrix::CreateFromSpec(m);
}

// Shapes whose EPS text draws what the screen draws. Both are laid out at the export's zoom, so that the comparison
// sees the drawing and not the rounding of a smaller zoom.
const RenderCase kLineCases[] = {
    {"fraction_bars", nullptr,
     [] { return RowOf({ctempl_vertical_fraction::Create(0), ctempl_left_right::Create(24, 24), ctempl_mid::Create(57)}); },
     nullptr},
    {"long_division_strokes", nullptr,
     [] { return RowOf({ctempl_division::Create(), ctempl_negate::Create(21), ctempl_negate::Create(37)}); }, nullptr},
    {"matrix_lines", nullptr, [] { return RowOf({SolidMatrix()}); }, nullptr},
    {"arrows", nullptr,
     [] {
         return RowOf({ctempl_arrow_under_over_box::Create(29), ctempl_arrow_under_over_box::Create(30),
                       ctempl_arrow_under_over_box::Create(31), ctempl_arrow_under_over_box::Create(45),
                       ctempl_arrow_under_over_box::Create(46), ctempl_arrow_under_over_box::Create(47)});
     },
     nullptr},
    {"harpoons", nullptr,
     [] {
         return RowOf({ctempl_arrow_under_over_box::Create(48), ctempl_arrow_under_over_box::Create(49),
                       ctempl_arrow_under_over_box::Create(50), ctempl_overarrow::Create(51),
                       ctempl_underarrow::Create(52), ctempl_overarrow::Create(53), ctempl_underarrow::Create(54)});
     },
     nullptr},
#define QX_FRAME_CASE(n) {"frame_" #n, nullptr, [] { return Frames(n, n); }, AddGrey},
    QX_FRAME_CASE(0) QX_FRAME_CASE(1) QX_FRAME_CASE(2) QX_FRAME_CASE(3) QX_FRAME_CASE(4) QX_FRAME_CASE(5)
    QX_FRAME_CASE(6) QX_FRAME_CASE(11) QX_FRAME_CASE(12) QX_FRAME_CASE(13) QX_FRAME_CASE(14) QX_FRAME_CASE(15)
};

// Shapes whose EPS geometry is defined apart from the screen's: radicals with their own tail, angle brackets and
// corners stroked on the item's edges, the circle centred at W/2 from the top, the ellipse and the rounded frames
// without inset. Their ink box stays within 2 points of the screen's.
const RenderCase kOwnGeometryCases[] = {
    {"roots", nullptr,
     [] { return RowOf({ctempl_sqrt::Create(), ctempl_root_of::Create(), ctempl_rsqrt::Create()}); }, nullptr},
    {"angles_corners", nullptr,
     [] {
         return RowOf({ctempl_left_right::Create(9, 10), ctempl_left_right::Create(63, 64),
                        ctempl_left_right::Create(65, 66), ctempl_left_right::Create(67, 68)});
     },
     nullptr},
    QX_FRAME_CASE(7) QX_FRAME_CASE(8) QX_FRAME_CASE(9) QX_FRAME_CASE(10)
#undef QX_FRAME_CASE
};


// ---- Glyph-built shapes ----

// A matrix column of `rows` letters: content tall enough for every fence and integral to be assembled from pieces.
ceq* Column(uint32_t rows) {
    ctempl_matrix::spec m;
    m.rows = rows;
    m.columns = 1;
    return Filled(ctempl_matrix::CreateFromSpec(m));
}

// The template with its first slot holding `content` (a letter when null), every other slot filled.
ceq* Holding(ceq* t, ceq* content) {
    if (content != nullptr && t != nullptr && t->firstChild != nullptr) {
        ceq::SetChildren(t->firstChild, content);
    }
    return Filled(t);
}

// Every fence pair around a letter (one sized design each) or around a tall column (pieces).
ceq* Fences(bool tall) {
    const auto fence = [tall](uint32_t left, uint32_t right) {
        return Holding(ctempl_left_right::Create(left, right), tall ? Column(6) : nullptr);
    };
    return RowOf({fence(3, 4), fence(5, 6), fence(7, 8), fence(11, 12), fence(13, 14), fence(33, 34), fence(39, 40)});
}

// A run of letters wide enough for the horizontal shapes to be assembled from pieces.
ceq* Wide() {
    ceq* first = nullptr;
    for (int i = 0; i < 14; ++i) {
        ceq* c = Letter(i % 2 == 0 ? 'x' : 'y');
        if (first == nullptr) {
            first = c;
        } else {
            ceq::AppendSiblings(first, c);
        }
    }
    return first;
}

ceq* Horizontals(bool wide) {
    return RowOf({Holding(ctempl_upper_horizontal::Create(15), wide ? Wide() : nullptr),
                  Holding(ctempl_lower_horizontal::Create(16), wide ? Wide() : nullptr),
                  Holding(ctempl_upper_horizontal::Create(17), wide ? Wide() : nullptr),
                  Holding(ctempl_lower_horizontal::Create(18), wide ? Wide() : nullptr),
                  Holding(ctempl_upper_horizontal::Create(19), wide ? Wide() : nullptr),
                  Holding(ctempl_lower_horizontal::Create(20), wide ? Wide() : nullptr),
                  Holding(ctempl_over::Create(41), wide ? Wide() : nullptr),
                  Holding(ctempl_over::Create(42), wide ? Wide() : nullptr)});
}

// Integral templates: stretchy signs (stretchy 1) or integral elements (0) of each kind, one to three signs.
ceq* Integrals(uint32_t stretchy, bool tall) {
    return RowOf({Holding(ctempl_int_box::Create(stretchy, 0, 1), tall ? Column(5) : nullptr),
                  Holding(ctempl_int_box::Create(stretchy, 1, 2), tall ? Column(5) : nullptr),
                  Holding(ctempl_int_box::Create(stretchy, 2, 3), tall ? Column(5) : nullptr),
                  Holding(ctempl_int_box::Create(stretchy, 3, 1), tall ? Column(5) : nullptr),
                  Holding(ctempl_int_box::Create(stretchy, 0, 3), tall ? Column(5) : nullptr)});
}

// A case with the number of glyphs its EPS text fits into rectangles (BUZ0vsf lines): every shape drawn as one
// sized design, or none but the wide tilde and hat and the integral arrows when the content is tall or wide.
struct GlyphCase {
    RenderCase render;
    size_t fitted;
};

const GlyphCase kGlyphCases[] = {
    {{"fences_one_glyph", nullptr, [] { return Fences(false); }, nullptr}, 14},
    {{"fences_pieces", nullptr, [] { return Fences(true); }, nullptr}, 0},
    {{"horizontal_one_glyph", nullptr, [] { return Horizontals(false); }, nullptr}, 8},
    {{"horizontal_pieces", nullptr, [] { return Horizontals(true); }, nullptr}, 2},
};

// Integrals with their contour rings and arrows, compared where a screen pixel is a quarter point: the screen
// strokes a ring one pixel wide, the EPS text 0.219 points. Ten signs and two arrows; two arrows alone.
const GlyphCase kIntegralCases[] = {
    {{"integrals_one_glyph", nullptr, [] { return Integrals(1, false); }, nullptr}, 12},
    {{"integrals_pieces", nullptr, [] { return Integrals(1, true); }, nullptr}, 2},
    {{"integral_elements", nullptr, [] { return Integrals(0, false); }, nullptr}, 2},
};


class EpsRenderTest : public EpsTest {
protected:
    // Writes the case's EPS text, renders it with ghostscript and the screen drawing of its QXF text, and compares
    // their ink.
    void Check(const RenderCase& k, const testtools::ScratchFolder& dir, uint32_t zoom = 400) {
        Check(k, dir, zoom, InkToleranceAtZoom(zoom));
    }
    void Check(const RenderCase& k, const testtools::ScratchFolder& dir, uint32_t zoom, const InkTolerance& tolerance) {
        SCOPED_TRACE(k.name);
        if (k.content != nullptr) {
            ASSERT_TRUE(LoadQxf(eq, QxfOf(k.content)));
            if (k.prepare != nullptr) {
                k.prepare(eq);
            }
        } else {
            // The tree goes through its QXF text first, so that both drawings start from the same equation.
            ASSERT_TRUE(LoadQxf(eq, QxfOf("\\B{}")));
            if (k.prepare != nullptr) {
                k.prepare(eq);
            }
            ceq::DeleteTree(eq.root);
            eq.SetRoot(k.build());
            eq.ForceLayoutBox(eq.root);
            mystring text;
            ceqn_export_mgr writer;
            ASSERT_TRUE(writer.WriteDocument(&eq, text));
            ASSERT_TRUE(LoadQxf(eq, std::string(text.c_str(), text.GetLength())));
        }
        ASSERT_TRUE(WriteLoaded());
        mystring qxf;
        ceqn_export_mgr writer;
        ASSERT_TRUE(writer.WriteDocument(&eq, qxf));
        const std::string name = k.name;
        const std::string screen = (dir.Path() / (name + "-screen.png")).string();
        std::string error;
        ASSERT_TRUE(RenderQxfToPng(std::string(qxf.c_str(), qxf.GetLength()), zoom, screen, &error)) << error;
        const std::string eps = dir.Write(name + ".eps", full + "showpage\r");
        const std::string vector = (dir.Path() / (name + "-eps.png")).string();
        const testtools::ToolResult r = dir.Run(
            {"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=pnggray", "-r" + std::to_string(zoom * 72 / 100),
             std::string("-sFONTPATH=") + QX_FONT_DIR + ":/usr/share/fonts/truetype/liberation2",
             "-sOutputFile=" + vector, eps});
        ASSERT_EQ(r.Exit, 0) << r.Output;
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
    for (const GlyphCase& k : kIntegralCases) {
        Check(k.render, dir);
        EXPECT_EQ(fitted(), k.fitted) << k.render.name;
    }
}

TEST_F(EpsRenderTest, NudgedLetterRendersWithoutError) {
    testtools::ScratchFolder dir("eps-nudge-");
    ASSERT_TRUE(LoadQxf(eq, QxfOf("\\B{\\C(xy)}")));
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
