// The EPS text of box frames and backgrounds, and the geometry behind it.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "export/eps_fixture.h"
#include "export/eps_pdf/epsf_geometry.h"
#include "export/eps_pdf/epsf_lines.h"
#include "model/color_table.h"
#include "model/glyph.h"
#include "stretchy/frame.h"

namespace QX_TEST_FILE {
namespace {

namespace fs = std::filesystem;
using epstest::EpsTest;

class EpsFrameTest : public EpsTest {
public:
    void SetUp() override {
        EpsTest::SetUp();
        ASSERT_TRUE(epstest::LoadQxf(eq, epstest::QxfOf("\\B{}")));
        eq.zoom = 3200;
    }
    // The outline text of one frame.
    std::string Outline(uint32_t style, const myrect& r, uint32_t t) {
        ceq* frame = cvariable_box::Create(style);
        frame->param = t;
        epsf_t item;
        item.rect = r;
        item.node = frame;
        mystring b;
        epsf_draw_box_frame(&eq, b, &item);
        ceq::DeleteTree(frame);
        return std::string(b.c_str(), b.GetLength());
    }
    // The background text of a framed box whose frame fills the template at (left, top).
    std::string Fill(uint32_t style, const myrect& frameBox, uint32_t t, uint32_t background, int32_t left = 0,
                     int32_t top = 0) {
        ceq* tmpl = ceq::Create(ceq::kTemplate, 57, 0);
        ceq* content = epstest::Row({});
        ceq* frame = cvariable_box::Create(style);
        frame->param = t;
        frame->box = frameBox;
        frame->background = background;
        ceq::AppendSiblings(content, frame);
        ceq::SetChildren(tmpl, content);
        epsf_t item;
        item.rect = {left, top, left + frameBox.right, top + frameBox.bottom};
        item.node = tmpl;
        mystring b;
        epsf_write_box_background(&eq, b, &item);
        ceq::DeleteTree(tmpl);
        return std::string(b.c_str(), b.GetLength());
    }
    void AddGrey(uint32_t id) {
        color_unit_t grey = ceqn_color_table::BuiltIn(8);
        grey.id = id;
        eq.colors.Add(&grey);
    }
};

TEST_F(EpsFrameTest, RectangleAndSideBars) {
    EXPECT_EQ(Outline(0, {0, 0, 3200, 1600}, 32), "1.000 setlinewidth 0.500 0.500 99.000 49.000 rectstroke\r");
    EXPECT_EQ(Outline(5, {0, 0, 3200, 1600}, 32),
              "0.000 0.000 100.000 1.000 BUZ0line\r0.000 49.000 100.000 50.000 BUZ0line\r");
    EXPECT_EQ(Outline(1, {0, 0, 3200, 1600}, 32),
              "0.000 0.000 1.000 50.000 BUZ0line\r0.000 0.000 100.000 1.000 BUZ0line\r");
    EXPECT_EQ(Outline(6, {64, 32, 3264, 1632}, 64),
              "2.000 1.000 4.000 51.000 BUZ0line\r100.000 1.000 102.000 51.000 BUZ0line\r");
    // No thickness, no outline; styles past the table draw nothing.
    EXPECT_EQ(Outline(0, {0, 0, 3200, 1600}, 0), "");
    EXPECT_EQ(Outline(5, {0, 0, 3200, 1600}, 0), "");
    EXPECT_EQ(Outline(37, {0, 0, 3200, 1600}, 32), "");
    EXPECT_EQ(Fill(37, {0, 0, 3200, 1600}, 32, 2), "");
}

TEST_F(EpsFrameTest, ChainEndsAtAnItemWithoutNode) {
    ceq* frame = cvariable_box::Create(0);
    frame->param = 32;
    epsf_t first;
    first.rect = {0, 0, 3200, 1600};
    first.node = frame;
    epsf_t* second = new epsf_t;
    second->rect = {3200, 0, 6400, 1600};
    second->node = frame;
    epsf_t* blank = new epsf_t;
    epsf_t* after = new epsf_t;
    after->rect = {0, 0, 32, 32};
    after->node = frame;
    first.next = second;
    second->next = blank;
    blank->next = after;
    mystring b;
    epsf_draw_box_frame(&eq, b, &first);
    EXPECT_EQ(std::string(b.c_str(), b.GetLength()),
              "1.000 setlinewidth 0.500 0.500 99.000 49.000 rectstroke\r"
              "1.000 setlinewidth 100.500 0.500 99.000 49.000 rectstroke\r");
    epsf_free_items(second);
    ceq::DeleteTree(frame);
}

// The rounded and drawn styles against their goldens: outlines of styles 7-36 and the fills of the styles whose
// text differs most.
TEST_F(EpsFrameTest, OutlineAndFillGoldens) {
    std::string outlines;
    for (uint32_t style = 7; style <= 36; ++style) {
        outlines += "% style " + std::to_string(style) + "\n" + Outline(style, {0, 0, 6400, 3200}, 32) + "\n";
    }
    AddGrey(150);
    std::string fills;
    struct FillCase {
        uint32_t style;
        myrect box;
    };
    const FillCase fillCases[] = {{0, {0, 0, 6400, 3200}}, {7, {0, 0, 6400, 3200}},  {8, {0, 0, 6400, 3200}},
                                  {9, {0, 0, 6400, 3200}}, {9, {0, 0, 3200, 6400}},  {10, {0, 0, 6400, 3200}},
                                  {11, {0, 0, 6400, 3200}}, {13, {0, 0, 6400, 3200}}, {24, {0, 0, 6401, 3200}}};
    for (const FillCase& c : fillCases) {
        fills += "% style " + std::to_string(c.style) + "\n" + Fill(c.style, c.box, 32, 150, 320, 640) + "\n";
    }
    const bool regenerate = std::getenv("QX_REGENERATE_GOLDENS") != nullptr;
    const fs::path dir = fs::path(QX_TEST_DATA_DIR) / "eps";
    for (const auto& [name, text] : {std::pair<std::string, std::string>{"frame_outlines.txt", outlines},
                                     std::pair<std::string, std::string>{"frame_fills.txt", fills}}) {
        const fs::path golden = dir / name;
        if (regenerate) {
            std::ofstream(golden, std::ios::binary) << text;
            continue;
        }
        std::ifstream in(golden, std::ios::binary);
        ASSERT_TRUE(in.good()) << "no golden text " << golden << " (QX_REGENERATE_GOLDENS=1 takes it)";
        std::ostringstream want;
        want << in.rdbuf();
        EXPECT_EQ(text, want.str()) << golden;
    }
}

// Hand-computed texts of the cut-corner, stepped, looped and polygon styles.
TEST_F(EpsFrameTest, HandComputedPaths) {
    // Corners: 12 pt default sizes lowered to half the box (the box is 4 x 2 points).
    const std::string cut = Outline(12, {0, 0, 128, 64}, 32);
    EXPECT_EQ(cut,
              "newpath 1.000 setlinewidth 2.500 0.500 moveto 1.500 0.500 lineto \r                        "
              "3.500 1.500 lineto 3.500 0.500 lineto  1.500 1.500 lineto 2.500 1.500 lineto \r"
              "                        0.500 0.500 lineto 0.500 1.500 lineto  closepath stroke\r");
    // Style 14 is written in four groups; its steps are half the corner sizes, rounded.
    const std::string stepped = Outline(14, {0, 0, 6400, 3200}, 32);
    EXPECT_EQ(stepped.rfind("newpath 1.000 setlinewidth ", 0), 0u) << stepped;
    EXPECT_NE(stepped.find(" lineto \r "), std::string::npos);
    EXPECT_NE(stepped.find("lineto \r0"), std::string::npos) << stepped;
    EXPECT_EQ(stepped.substr(stepped.size() - 24), "lineto closepath stroke\r") << stepped;
    // Style 36 ends with a blank before the line end.
    const std::string star = Outline(36, {0, 0, 6400, 3200}, 32);
    EXPECT_EQ(star.substr(star.size() - 20), "  closepath stroke \r");
}

TEST_F(EpsFrameTest, BackgroundBracketAndColour) {
    // An id the colour table does not hold: black inside the bracket.
    EXPECT_EQ(Fill(0, {0, 0, 3200, 1600}, 32, 999, 64, 32),
              "gsave  %%%% \r0 setgray\r2.500 1.500 101.500 50.500 BUZ0line\rgrestore\r");
    // Thickness 0: the fill is still written, with no inset.
    EXPECT_EQ(Fill(5, {0, 0, 3200, 1600}, 0, 999), "gsave  %%%% \r0 setgray\r0.000 0.000 100.000 50.000 BUZ0line\rgrestore\r");
    // No background, no fill.
    EXPECT_EQ(Fill(0, {0, 0, 3200, 1600}, 32, 0), "");
}

TEST(EpsGeometry, PolygonPoints) {
    epsf_point p[8];
    EXPECT_EQ(epsf_polygon_points(0, 0, 10, 0.0, 0, p), 0);
    EXPECT_EQ(epsf_polygon_points(0, 0, 10, 0.0, -3, p), 0);
    ASSERT_EQ(epsf_polygon_points(5, 7, 10, 0.0, 4, p), 4);
    // One step (a quarter turn) past the start, clockwise on the page.
    EXPECT_NEAR(p[0].x, 5.0f, 1e-5);
    EXPECT_NEAR(p[0].y, 17.0f, 1e-5);
    EXPECT_NEAR(p[3].x, 15.0f, 1e-5);
    EXPECT_NEAR(p[3].y, 7.0f, 1e-5);
}

TEST(EpsGeometry, OctagonWidenedAndStarInnerPoints) {
    epsf_frame_inputs in;
    in.L = 0, in.T = 0, in.R = 12800, in.B = 3200, in.W = 12800, in.H = 3200, in.t = 32, in.h = 16;
    in.mx = 6400, in.my = 1600;
    epsf_point p[kEpsfMaxFramePoints];
    ASSERT_EQ(epsf_frame_points(35, in, false, p), 9);
    EXPECT_EQ(p[8].x, p[0].x);
    EXPECT_EQ(p[8].y, p[0].y);
    // Widened by whole points up to the box's sides.
    EXPECT_GT(p[7].x, 390.0f);
    EXPECT_LE(p[7].x, 400.0f);
    EXPECT_LT(p[3].x, 10.0f);
    EXPECT_GE(p[3].x, 0.0f);
    // A square box: the octagon already reaches the sides and keeps its width.
    epsf_frame_inputs sq = in;
    sq.R = 3200, sq.W = 3200, sq.mx = 1600;
    epsf_point raw[8];
    ASSERT_EQ(epsf_frame_points(35, sq, false, p), 9);
    const float q8 = static_cast<float>(std::sin(0.1963495408493625));
    const float r = 50.0f * (1 + 2 * q8 * q8) - 0.5f;
    epsf_polygon_points(50.0f, 50.0f, r, 0.392699081698725, 8, raw);
    for (int i = 0; i < 8; ++i) {
        EXPECT_GE(std::abs(p[i].x - 50.0f), std::abs(raw[i].x - 50.0f) - 1e-4f) << i;
    }
    // The star's two upper inner points at the height of its first point.
    ASSERT_EQ(epsf_frame_points(36, in, false, p), 11);
    EXPECT_EQ(p[7].y, p[0].y);
    EXPECT_EQ(p[9].y, p[0].y);
    EXPECT_EQ(p[10].x, p[0].x);
}

// Extreme settings never print a number the interpreter cannot read.
TEST_F(EpsFrameTest, ExtremeSettingsStayFinite) {
    const float values[] = {0.0f, -5.0f, 1e30f};
    AddGrey(150);
    for (float v : values) {
        for (uint32_t entry : {45u, 126u, 137u, 138u}) {
            eq.GetSpacing(entry)->value = v;
        }
        for (float size : {0.0f, 12.0f}) {
            eq.GetSize(0)->value = size;
            for (uint32_t style = 0; style <= 36; ++style) {
                const std::string text = Outline(style, {0, 0, 6400, 3200}, 32) + Fill(style, {0, 0, 6400, 3200}, 32, 150);
                EXPECT_EQ(text.find("inf"), std::string::npos) << style << " " << v << text;
                EXPECT_EQ(text.find("nan"), std::string::npos) << style << " " << v << text;
            }
        }
    }
}

// ---- Bars, strokes, angle divisions and radicals ----

// Runs the drawer of a stretchy subtype over a chain of items of one node.
std::string DrawChain(ceqn& eq, ceq* node, std::initializer_list<myrect> rects) {
    epsf_t first;
    epsf_t* last = &first;
    bool head = true;
    for (const myrect& r : rects) {
        epsf_t* item = head ? &first : new epsf_t;
        item->rect = r;
        item->node = node;
        if (!head) {
            last->next = item;
            last = item;
        }
        head = false;
    }
    mystring b;
    epsf_drawer drawer = epsf_drawers().stretchy[node->subtype];
    if (drawer != nullptr) {
        drawer(&eq, b, &first);
    }
    if (first.next != nullptr) {
        epsf_free_items(first.next);
    }
    return std::string(b.c_str(), b.GetLength());
}

TEST_F(EpsFrameTest, BarsStrokesAndAngleDivision) {
    struct Case {
        uint32_t subtype;
        uint32_t t;
        myrect rect;
        const char* text;
    };
    const Case cases[] = {
        {57, 32, {0, 0, 160, 640},
         "0.000 0.000 1.000 20.000 BUZ0line\r2.000 0.000 3.000 20.000 BUZ0line\r4.000 0.000 5.000 20.000 BUZ0line\r"},
        {58, 32, {0, 0, 640, 160},
         "0.000 0.000 20.000 1.000 BUZ0line\r0.000 2.000 20.000 3.000 BUZ0line\r0.000 4.000 20.000 5.000 BUZ0line\r"},
        {24, 32, {0, 0, 160, 640}, "0.000 0.000 1.000 20.000 BUZ0line\r4.000 0.000 5.000 20.000 BUZ0line\r"},
        {25, 32, {0, 0, 640, 160}, "0.000 0.000 20.000 1.000 BUZ0line\r0.000 4.000 20.000 5.000 BUZ0line\r"},
        {23, 32, {32, 64, 640, 96}, "1.000 2.000 20.000 3.000 BUZ0line\r"},
        {59, 32, {32, 64, 640, 96}, ""},
        {21, 32, {100, 200, 300, 600}, "9.375 6.250 3.125 18.750 1.000 BUZ0slash\r"},
        {36, 32, {100, 200, 300, 600}, "3.125 6.250 9.375 18.750 1.000 BUZ0slash\r"},
    };
    for (const Case& c : cases) {
        ceq* node = ceq::Create(ceq::kStretchy, c.subtype, c.t);
        EXPECT_EQ(DrawChain(eq, node, {c.rect}), c.text) << c.subtype;
        ceq::DeleteTree(node);
    }
    // A cross chain of two: both slashes, then both backslashes.
    ceq* cross = ceq::Create(ceq::kStretchy, 37, 32);
    EXPECT_EQ(DrawChain(eq, cross, {{0, 0, 32, 64}, {64, 0, 96, 64}}),
              "1.000 0.000 0.000 2.000 1.000 BUZ0slash\r3.000 0.000 2.000 2.000 1.000 BUZ0slash\r"
              "0.000 0.000 1.000 2.000 1.000 BUZ0slash\r2.000 0.000 3.000 2.000 1.000 BUZ0slash\r");
    ceq::DeleteTree(cross);
    // The angle division's width at 10 percent of 12 points: 38.4 units, rounded to 38.
    eq.GetSize(0)->unit = cunit::kPoint;
    eq.GetSize(0)->value = 12.0f;
    eq.GetSpacing(126)->unit = cunit::kPercent;
    eq.GetSpacing(126)->value = 10.0f;
    ceq* angle = ceq::Create(ceq::kStretchy, 55, 32);
    EXPECT_EQ(DrawChain(eq, angle, {{0, 0, 320, 640}}), "1.188 0.000 0.000 20.000 10.000 20.000 1.000 BUZ0angle\r");
    ceq::DeleteTree(angle);
}

class EpsRadicalTest : public EpsFrameTest {
public:
    void SetUp() override {
        EpsFrameTest::SetUp();
        eq.GetSize(0)->unit = cunit::kPoint;
        eq.GetSize(0)->value = 12.0f;
        const std::pair<uint32_t, float> entries[] = {{74, 5},  {76, 30},  {77, 10}, {78, 10}, {79, 20},
                                                      {80, 30}, {81, 50}, {82, 100}, {85, 8}};
        for (const auto& [entry, value] : entries) {
            eq.GetSpacing(entry)->unit = cunit::kPercent;
            eq.GetSpacing(entry)->value = value;
        }
    }
    // A root template of the subtype over a radicand `height` tall, its sign node of the subtype with t.
    ceq* Root(uint32_t templateSubtype, uint32_t signSubtype, int32_t height, uint32_t t) {
        ceq* tmpl = ceq::Create(ceq::kTemplate, templateSubtype, 0);
        ceq* radicand = epstest::Row({});
        radicand->box = {0, 0, 640, height};
        ceq* sign = ceq::Create(ceq::kStretchy, signSubtype, t);
        ceq::AppendSiblings(radicand, sign);
        ceq::SetChildren(tmpl, radicand);
        return tmpl;
    }
    std::string Sign(ceq* tmpl, const myrect& r) {
        return DrawChain(eq, tmpl->firstChild->next, {r});
    }
};

TEST_F(EpsRadicalTest, WorkedExampleAndWidening) {
    ceq* root = Root(11, 0, 768, 32);
    EXPECT_EQ(Sign(root, {0, 0, 640, 768}),
              "20.000 24.000 12.000 0.000 24.000 1.000 1.050 0.150 0.900 0.450 0.300 0.100 1.008 BUZ0sqr\r");
    EXPECT_NEAR(epsf_radical_metrics(&eq, root), 345.6f, 1e-3f);
    // A reversed radical over the same radicand keeps the settings' rates: its template is not a square root.
    root->subtype = 13;
    root->firstChild->next->subtype = 62;
    EXPECT_EQ(Sign(root, {0, 0, 640, 768}),
              "20.000 24.000 12.000 0.000 24.000 1.000 1.050 0.100 0.600 0.300 0.300 0.100 1.008 BUZ0rsqr\r");
    ceq::DeleteTree(root);
}

TEST_F(EpsRadicalTest, HeightFactorThicknessAndSmallSizes) {
    ceq* root = Root(30, 0, 384, 0);
    auto op = [&](const myrect& r) { return epsf_radical_operands_of(&eq, root->firstChild->next, r); };
    // k is 1 at one and a half sizes and 2 from eleven and a half.
    EXPECT_NEAR(op({0, 0, 640, 576}).tailThick, 0.6f, 1e-6f);
    EXPECT_NEAR(op({0, 0, 640, 4416}).tailThick, 1.2f, 1e-6f);
    // A parameter of 0 draws one layout unit thick.
    EXPECT_FLOAT_EQ(op({0, 0, 640, 576}).lineThick, 0.03125f);
    // Size index 10 with the sub-box thickness at 50: both tails times 0.5 x 0.75.
    eq.GetSpacing(94)->value = 50.0f;
    const epsf_radical_operands normal = op({0, 0, 640, 576});
    root->size = 10;
    root->firstChild->next->size = 0;
    const epsf_radical_operands small = op({0, 0, 640, 576});
    EXPECT_FLOAT_EQ(small.tailThick, normal.tailThick * 0.5f * 0.75f);
    EXPECT_FLOAT_EQ(small.tailEndThick, normal.tailEndThick * 0.5f * 0.75f);
    // A size below 2 points: pfull 12 while the rates use the small size.
    eq.GetSize(0)->value = 1.0f;
    const epsf_radical_operands tiny = op({0, 0, 640, 576});
    EXPECT_FLOAT_EQ(tiny.full, 12.0f);
    EXPECT_NEAR(tiny.rate1, 0.1f * 1.0f / 12.0f, 1e-6f);
    ceq::DeleteTree(root);
}

TEST_F(EpsRadicalTest, ExtremeSettingsStayFinite) {
    const float values[] = {0.0f, -5.0f, 1e30f};
    for (float v : values) {
        for (uint32_t entry = 74; entry <= 85; ++entry) {
            eq.GetSpacing(entry)->value = v;
        }
        for (float size : {0.0f, 12.0f}) {
            eq.GetSize(0)->value = size;
            ceq* root = Root(11, 0, 768, 32);
            const std::string text = Sign(root, {0, 0, 640, 768});
            EXPECT_EQ(text.find("inf"), std::string::npos) << text;
            EXPECT_EQ(text.find("nan"), std::string::npos) << text;
            EXPECT_NE(text.find("BUZ0sqr"), std::string::npos);
            ceq::DeleteTree(root);
        }
    }
}

// ---- Angle brackets and corners ----

TEST_F(EpsFrameTest, AngleBracketsAndCorners) {
    struct Case {
        uint32_t subtype;
        myrect rect;
        const char* text;
    };
    const Case cases[] = {
        {9, {100, 200, 300, 600}, "9.375 6.250 3.125 12.500 9.375 18.750 1.000 BUZ0angle\r"},
        {10, {100, 200, 300, 600}, "3.125 6.250 9.375 12.500 3.125 18.750 1.000 BUZ0angle\r"},
        {63, {0, 0, 64, 320}, "2.000 0.000 0.000 0.000 0.000 2.000 1.000 BUZ0angle\r"},
        {64, {0, 0, 64, 320}, "0.000 0.000 2.000 0.000 2.000 2.000 1.000 BUZ0angle\r"},
        // Wider than tall: the arm runs past the top.
        {65, {0, 0, 320, 64}, "0.000 -8.000 0.000 2.000 10.000 2.000 1.000 BUZ0angle\r"},
        {66, {0, 0, 64, 320}, "2.000 8.000 2.000 10.000 0.000 10.000 1.000 BUZ0angle\r"},
        {67, {0, 0, 64, 320},
         "2.000 0.000 0.000 0.000 0.000 2.000 1.000 BUZ0angle\r0.000 8.000 0.000 10.000 2.000 10.000 1.000 BUZ0angle\r"},
        {68, {0, 0, 64, 320},
         "0.000 0.000 2.000 0.000 2.000 2.000 1.000 BUZ0angle\r2.000 8.000 2.000 10.000 0.000 10.000 1.000 BUZ0angle\r"},
        // No width: a vertical line.
        {9, {64, 0, 64, 320}, "2.000 0.000 2.000 5.000 2.000 10.000 1.000 BUZ0angle\r"},
    };
    for (const Case& c : cases) {
        ceq* node = ceq::Create(ceq::kStretchy, c.subtype, 32);
        EXPECT_EQ(DrawChain(eq, node, {c.rect}), c.text) << c.subtype;
        ceq::DeleteTree(node);
    }
}

// Two items of one chain draw in chain order.
TEST_F(EpsFrameTest, AngleChainOfTwo) {
    ceq* node = ceq::Create(ceq::kStretchy, 10, 32);
    EXPECT_EQ(DrawChain(eq, node, {{0, 0, 32, 64}, {64, 0, 96, 64}}),
              "0.000 0.000 1.000 1.000 0.000 2.000 1.000 BUZ0angle\r2.000 0.000 3.000 1.000 2.000 2.000 1.000 BUZ0angle\r");
    ceq::DeleteTree(node);
}

// ---- Long divisions ----

TEST_F(EpsFrameTest, LongDivisionBarAndHook) {
    epsf_point bar[2];
    myrect g;
    // A thickness of 0: a zero-height bar along the top, the hook from 4 units above it.
    ASSERT_TRUE(epsf_division_shape(32, {320, 640, 960, 1280}, 0, 100, bar, g));
    EXPECT_FLOAT_EQ(bar[0].y, 20.0f);
    EXPECT_FLOAT_EQ(bar[1].y, 20.0f);
    EXPECT_EQ(g, myrect(313, 636, 412, 1280));
    ASSERT_TRUE(epsf_division_shape(35, {320, 640, 960, 1280}, 32, 100, bar, g));
    EXPECT_FLOAT_EQ(bar[0].y, 39.0f);
    EXPECT_FLOAT_EQ(bar[1].y, 40.0f);
    EXPECT_EQ(g, myrect(314, 640, 413, 1252));
    EXPECT_FALSE(epsf_division_shape(22, {0, 0, 1, 1}, 0, 1, bar, g));
    // A thickness beyond the 32-bit signed range stays a finite number.
    ASSERT_TRUE(epsf_division_shape(32, {0, 0, 32, 32}, 0xFFFFFFFFu, 100, bar, g));
    EXPECT_TRUE(std::isfinite(bar[1].y));

    // The drawer: the bar, then the hook of the program's right parenthesis stretched over the rectangle.
    eq.GetSize(0)->unit = cunit::kPoint;
    eq.GetSize(0)->value = 12.0f;
    ceq* node = ceq::Create(ceq::kStretchy, 32, 32);
    const epsf_division_hook hook = epsf_division_hook_of(&eq, node);
    EXPECT_GT(hook.width, 0);
    EXPECT_FALSE(hook.family.IsEmpty());
    const std::string text = DrawChain(eq, node, {{320, 640, 3520, 1920}});
    EXPECT_EQ(text.rfind("10.000 20.000 110.000 21.000 BUZ0line\r", 0), 0u) << text;
    EXPECT_NE(text.find(" BUZ0vsf\r"), std::string::npos) << text;
    ceq::DeleteTree(node);
}

// ---- Arrows and harpoons ----

class EpsArrowTest : public EpsFrameTest {
public:
    void SetUp() override {
        EpsFrameTest::SetUp();
        // The worked glyph: scale 28, peak distance 80, height 60, points (55, 34) (80, 60) (0, 30) (80, 0) (55, 26).
        eq.leftArrow.SetLeftArrow(60, 80, 55, 8, 28);
        eq.rightArrow.SetRightArrow(60, 80, 55, 8, 28);
    }
    epsf_figures Figures(uint32_t subtype, const myrect& r) {
        epsf_figures f;
        epsf_arrow_figures(eq, subtype, r, f);
        return f;
    }
    static std::pair<float, float> XRange(const epsf_figures& f, int32_t figure) {
        const int32_t start = figure == 0 ? 0 : f.end[0];
        float lo = 1e30f, hi = -1e30f;
        for (int32_t i = start; i < f.end[figure]; ++i) {
            lo = std::min(lo, f.points[i].x);
            hi = std::max(hi, f.points[i].x);
        }
        return {lo, hi};
    }
};

TEST_F(EpsArrowTest, WorkedLeftArrowAndChain) {
    ceq* node = ceq::Create(ceq::kStretchy, 29, 0);
    const std::string one =
        "newpath\r11.964 21.214 moveto\r12.857 22.143 lineto\r10.000 21.071 lineto\r12.857 20.000 lineto\r"
        "11.964 20.929 lineto\r110.000 20.929 lineto\r110.000 21.214 lineto\r11.964 21.214 lineto\rclosepath fill\r";
    EXPECT_EQ(DrawChain(eq, node, {{320, 640, 3520, 709}}), one);
    // Two equal items give two complete figures in chain order.
    const std::string two = DrawChain(eq, node, {{320, 640, 3520, 709}, {320, 640, 3520, 709}});
    EXPECT_EQ(two, one + one);
    ceq::DeleteTree(node);
}

TEST_F(EpsArrowTest, StackedPairsShortenAndHalve) {
    // Slot 45: the short upper right arrow spans trunc(0 + 1.2a) to trunc(3200 - 0.8a), a = 80 x 1.25 x 32/28.
    epsf_figures f = Figures(45, {0, 0, 3200, 200});
    ASSERT_EQ(f.count, 2);
    const auto upper = XRange(f, 0);
    EXPECT_FLOAT_EQ(upper.first, 137.0f / 32.0f);
    EXPECT_FLOAT_EQ(upper.second, 3108.0f / 32.0f);
    EXPECT_FLOAT_EQ(XRange(f, 1).second, 100.0f);
    // Slot 46 with an item 101 high: the lower arrow hangs from top + 50.
    f = Figures(46, {0, 1000, 3200, 1101});
    ASSERT_EQ(f.count, 2);
    EXPECT_FLOAT_EQ(f.points[f.end[0]].y, static_cast<float>((34 * (32.0 / 28.0) + 1050) / 32.0));
    // Every slot draws its figures, every arrow polygon closes on its first point.
    for (uint32_t slot : {29u, 30u, 31u, 45u, 46u, 47u, 48u, 49u, 50u, 51u, 52u, 53u, 54u}) {
        f = Figures(slot, {0, 0, 3200, 200});
        EXPECT_EQ(f.count, slot >= 45 && slot <= 50 ? 2 : 1) << slot;
        if (slot <= 31) {
            EXPECT_FLOAT_EQ(f.points.front().x, f.points.back().x) << slot;
            EXPECT_FLOAT_EQ(f.points.front().y, f.points.back().y) << slot;
        }
    }
}

TEST_F(EpsArrowTest, LeftRightTakesTheLeftScaleAndHarpoonShafts) {
    // A right head of another scale and peak distance: slot 31 places it with the left head's values.
    eq.rightArrow.SetRightArrow(80, 120, 80, 14, 33);
    const epsf_figures f = Figures(31, {0, 0, 3200, 200});
    const double s = 32.0f / 28.0f;
    mypoint tip;
    ASSERT_TRUE(eq.rightArrow.GetPoint(2, &tip));
    // The right head's points follow the left head's five.
    EXPECT_FLOAT_EQ(f.points[7].x, static_cast<float>(((tip.x - 80) * s + 3200) / 32.0));
    EXPECT_FLOAT_EQ(f.points[7].y, static_cast<float>(tip.y * s / 32.0));

    // Right harpoon, barb down: the fifth point is 0.8 d above the fourth; the figure closes on the tip.
    eq.rightArrow.SetRightArrow(60, 80, 55, 8, 28);
    const epsf_figures d = Figures(54, {0, 0, 3200, 200});
    ASSERT_EQ(d.points.size(), 5u);
    const double shaft = 8 * s / 32.0;  // the notches lie 8 glyph units apart
    EXPECT_NEAR(d.points[3].y - d.points[4].y, 0.8 * shaft, 1e-4);
    EXPECT_FLOAT_EQ(d.points[3].x, 0.0f);
    // Left harpoon, barb up: a shaft of even height d, from the notch to the right edge.
    const epsf_figures a = Figures(51, {0, 0, 3200, 200});
    ASSERT_EQ(a.points.size(), 5u);
    EXPECT_NEAR(a.points[2].y - a.points[1].y, shaft, 1e-4);
    EXPECT_FLOAT_EQ(a.points[1].x, 100.0f);
    // Left harpoon, barb down, in a box lower than the head: y0 is negative and used as it is.
    const epsf_figures b = Figures(52, {0, 0, 3200, 20});
    EXPECT_FLOAT_EQ(b.points[1].y, static_cast<float>((60 * s + (20 - 60)) / 32.0));
}

TEST_F(EpsArrowTest, UnusableHeadsDrawTheFactoryHead) {
    ceq* node = ceq::Create(ceq::kStretchy, 29, 0);
    ceqn_glyph factory;
    factory.SetLeftArrow(80, 120, 80, 14, 33);
    eq.leftArrow = factory;
    const std::string expected = DrawChain(eq, node, {{0, 0, 3200, 200}});
    ceqn_glyph zeroScale;
    zeroScale.SetLeftArrow(60, 80, 55, 8, 0);
    ceqn_glyph threePoints;
    threePoints.SetLeftArrow(60, 80, 55, 8, 28);
    threePoints.points.RemoveAll();
    for (int32_t i = 0; i < 3; ++i) {
        threePoints.points.Append(new mypoint(10 * i, 10 * i));
    }
    threePoints.count = 3;
    ceqn_glyph countSeven;
    countSeven.SetLeftArrow(60, 80, 55, 8, 28);
    countSeven.count = 7;
    for (const ceqn_glyph* g : {&zeroScale, &threePoints, &countSeven}) {
        eq.leftArrow = *g;
        EXPECT_EQ(DrawChain(eq, node, {{0, 0, 3200, 200}}), expected);
    }
    ceq::DeleteTree(node);
}

}  // namespace
}  // namespace QX_TEST_FILE
