// The SVG elements of the line-drawn stretchy shapes: bars, strokes, divisions, radicals, angle brackets, corners,
// arrows and harpoons, each on the coordinates of its EPS twin.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export/eps_pdf/epsf_geometry.h"
#include "export/svg/svg_fixture.h"
#include "model/glyph.h"
#include "model/info.h"
#include "elements/celem_integral.h"
#include "stretchy/fence.h"
#include "stretchy/integral.h"
#include "stretchy/frame.h"

namespace QX_TEST_FILE {
namespace {

using svgtest::SvgElement;

// A chain of items of one node over the rectangles; freed with the object.
class Chain {
public:
    Chain(ceq* node, std::initializer_list<myrect> rects) {
        epsf_t* last = nullptr;
        for (const myrect& r : rects) {
            epsf_t* item = last == nullptr ? &first_ : new epsf_t;
            item->rect = r;
            item->node = node;
            if (last != nullptr) {
                last->next = item;
            }
            last = item;
        }
    }
    ~Chain() {
        if (first_.next != nullptr) {
            epsf_free_items(first_.next);
            first_.next = nullptr;
        }
    }
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;
    const epsf_t* First() const { return &first_; }

private:
    epsf_t first_;
};

// The EPS text of the chain.
std::string EpsOf(ceqn& eq, ceq* node, std::initializer_list<myrect> rects) {
    Chain chain(node, rects);
    mystring b;
    if (epsf_drawer d = epsf_drawers().stretchy[node->subtype]; d != nullptr) {
        d(&eq, b, chain.First());
    }
    return std::string(b.c_str(), b.GetLength());
}

// The elements the SVG drawer of the node's slot appends under a fresh root, in order (the children of a "defs"
// follow it, depth first).
struct SvgShapes {
    CMlXMLDocument doc;
    std::vector<SvgElement> elements;
};
void Collect(const CMlXMLNode& parent, std::vector<SvgElement>& out) {
    for (CMlXMLNode c = parent.GetFirstChild(); !c.IsNull(); c = c.GetNextSibling()) {
        if (c.GetNodeType() == 1) {
            out.push_back(SvgElement{c.GetNodeName(), c});
            Collect(c, out);
        }
    }
}
void DrawSvg(ceqn& eq, ceq* node, std::initializer_list<myrect> rects, SvgShapes& out,
           csvg_writer* writer = nullptr) {
    Chain chain(node, rects);
    csvg_writer own(&eq);
    csvg_writer& w = writer != nullptr ? *writer : own;
    const csvg_drawer d = csvg_drawers().stretchy[node->subtype];
    ASSERT_NE(d, nullptr) << node->subtype;
    csvg_document drawn;
    d(w, drawn, drawn.GetRootElement(), &eq, chain.First());
    ASSERT_TRUE(drawn.CopyTo(out.doc));
    out.elements.clear();
    Collect(out.doc.GetRootElement(), out.elements);
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) {
        out.push_back(w);
    }
    return out;
}

// The numbers of a text, each as written.
std::vector<std::string> NumberWords(const std::string& text) {
    std::vector<std::string> out;
    for (const std::string& w : Words(text)) {
        char* end = nullptr;
        std::strtod(w.c_str(), &end);
        if (end != w.c_str() && *end == '\0') {
            out.push_back(w);
        }
    }
    return out;
}

class SvgLineTest : public svgtest::SvgTest {
public:
    void SetUp() override {
        SvgTest::SetUp();
        ASSERT_TRUE(epstest::LoadQxf(eq, epstest::QxfOf("\\B{}")));
        eq.zoom = 3200;
        // The worked arrowhead: scale 28, peak distance 80, height 60.
        eq.leftArrow.SetLeftArrow(60, 80, 55, 8, 28);
        eq.rightArrow.SetRightArrow(60, 80, 55, 8, 28);
    }
};

TEST_F(SvgLineTest, AngleBracketsAndCorners) {
    ceq* node = ceq::Create(ceq::kStretchy, 9, 32);
    SvgShapes s;
    DrawSvg(eq, node, {{100, 200, 300, 600}}, s);
    ASSERT_EQ(s.elements.size(), 1u);
    EXPECT_EQ(s.elements[0].name, "path");
    EXPECT_EQ(s.elements[0].Attr("d"), "M 9.375 6.250 L 3.125 12.500 L 9.375 18.750");
    EXPECT_EQ(s.elements[0].Attr("stroke-width"), "1");
    EXPECT_EQ(s.elements[0].Attr("stroke"), "#000000");
    EXPECT_EQ(s.elements[0].Attr("fill"), "none");
    // A side bracket: two paths, the upper corner's first.
    node->subtype = 67;
    node->param = 24;
    DrawSvg(eq, node, {{0, 0, 64, 320}}, s);
    ASSERT_EQ(s.elements.size(), 2u);
    EXPECT_EQ(s.elements[0].Attr("d"), "M 2.000 0.000 L 0.000 0.000 L 0.000 2.000");
    EXPECT_EQ(s.elements[1].Attr("d"), "M 0.000 8.000 L 0.000 10.000 L 2.000 10.000");
    EXPECT_EQ(s.elements[1].Attr("stroke-width"), "0.75");
    ceq::DeleteTree(node);
}

TEST_F(SvgLineTest, BarsStrokesAndDivisions) {
    ceq* node = ceq::Create(ceq::kStretchy, 23, 32);
    SvgShapes s;
    DrawSvg(eq, node, {{32, 64, 640, 96}}, s);
    ASSERT_EQ(s.elements.size(), 1u);
    EXPECT_EQ(s.elements[0].name, "rect");
    const char* attrs[] = {"x", "y", "width", "height", "stroke-width", "stroke", "fill"};
    const char* values[] = {"1", "2", "19", "1", "0", "#000000", "#000000"};
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(s.elements[0].Attr(attrs[i]), values[i]) << attrs[i];
    }
    // The transparent line writes nothing.
    node->subtype = 59;
    DrawSvg(eq, node, {{32, 64, 640, 96}}, s);
    EXPECT_TRUE(s.elements.empty());
    // A cross chain of two: both slashes, then both backslashes.
    node->subtype = 37;
    DrawSvg(eq, node, {{0, 0, 32, 64}, {64, 0, 96, 64}}, s);
    ASSERT_EQ(s.elements.size(), 4u);
    EXPECT_EQ(s.elements[0].Attr("d"), "M 1.000 0.000 L 0.000 2.000");
    EXPECT_EQ(s.elements[1].Attr("d"), "M 3.000 0.000 L 2.000 2.000");
    EXPECT_EQ(s.elements[2].Attr("d"), "M 0.000 0.000 L 1.000 2.000");
    EXPECT_EQ(s.elements[3].Attr("d"), "M 2.000 0.000 L 3.000 2.000");
    EXPECT_EQ(s.elements[3].Attr("fill"), "none");
    // A long division: its bar, then the hook's text.
    eq.GetSize(0)->unit = cunit::kPoint;
    eq.GetSize(0)->value = 12.0f;
    node->subtype = 32;
    DrawSvg(eq, node, {{320, 640, 3520, 1920}}, s);
    ASSERT_EQ(s.elements.size(), 2u);
    EXPECT_EQ(s.elements[0].name, "rect");
    EXPECT_EQ(s.elements[0].Attr("width"), "100");
    EXPECT_EQ(s.elements[0].Attr("height"), "1");
    // The hook is a glyph of the program's own face with no character of its own: drawn from its outline.
    EXPECT_EQ(s.elements[1].name, "use");
    ceq::DeleteTree(node);
}

class SvgRadicalTest : public SvgLineTest {
public:
    void SetUp() override {
        SvgLineTest::SetUp();
        eq.GetSize(0)->unit = cunit::kPoint;
        eq.GetSize(0)->value = 12.0f;
        const std::pair<uint32_t, float> entries[] = {{74, 5},  {76, 30},  {77, 10}, {78, 10}, {79, 20},
                                                      {80, 30}, {81, 50}, {82, 100}, {85, 8}};
        for (const auto& [entry, value] : entries) {
            eq.GetSpacing(entry)->unit = cunit::kPercent;
            eq.GetSpacing(entry)->value = value;
        }
    }
    // A root template over a radicand `height` tall, its sign node of the subtype with thickness t.
    static ceq* Root(uint32_t templateSubtype, uint32_t signSubtype, int32_t height, uint32_t t) {
        ceq* tmpl = ceq::Create(ceq::kTemplate, templateSubtype, 0);
        ceq* radicand = epstest::Row({});
        radicand->box = {0, 0, 640, height};
        ceq::AppendSiblings(radicand, ceq::Create(ceq::kStretchy, signSubtype, t));
        ceq::SetChildren(tmpl, radicand);
        return tmpl;
    }
};

TEST_F(SvgRadicalTest, WorkedExampleAndClipNumbers) {
    ceq* root = Root(11, 0, 768, 32);
    SvgShapes s;
    csvg_writer writer(&eq);
    DrawSvg(eq, root->firstChild->next, {{0, 0, 640, 768}, {0, 0, 640, 768}}, s, &writer);
    std::vector<std::string> names;
    for (const SvgElement& e : s.elements) {
        names.push_back(e.name);
    }
    // Per radical: the two clip regions, which the strokes keep the common part of (a group clipped by the outer
    // one holding the strokes clipped by the inner one), the tail and the slope.
    const std::vector<std::string> one = {"defs", "clipPath", "path", "clipPath", "path", "g", "path", "path"};
    std::vector<std::string> two = one;
    two.insert(two.end(), one.begin(), one.end());
    ASSERT_EQ(names, two);
    EXPECT_EQ(s.elements[1].Attr("id"), "clip1");
    EXPECT_EQ(s.elements[3].Attr("id"), "clip0");
    EXPECT_EQ(s.elements[9].Attr("id"), "clip3");
    // The inner region is bounded by the strokes' centre lines: the tail rises from its foot to its top (2.808,
    // 14.4) before it falls to the slope's foot, so the rising stroke is kept whole.
    EXPECT_EQ(s.elements[2].Attr("d"),
              "M 1.008 16.800 L 2.808 14.400 L 6.408 24.000 L 11.808 1.000 L 20.000 1.000 L 20.000 0.000 "
              "L 5.400 0.000 L 5.400 9.600 L 0.000 16.800");
    EXPECT_EQ(s.elements[4].Attr("d"),
              "M 1.008 24.000 L 1.008 16.800 L 0.000 15.792 L 0.000 0.000 L 20.000 0.000 L 20.000 24.000");
    EXPECT_EQ(s.elements[5].Attr("clip-path"), "url(#clip0)");
    EXPECT_EQ(s.elements[6].Attr("clip-path"), "url(#clip1)");
    EXPECT_EQ(s.elements[6].Attr("d"), "M 1.008 16.800 L 2.808 14.400 L 6.408 24.000");
    // The tail too is stroked twice its thickness for the half inside the region: the line (1 point, above the 5 %
    // of 12 points of entry 74) grown by 1 + 0.1 (24 - 1.5 x 12) / 12 for the radical's height, 1.05 points.
    EXPECT_EQ(s.elements[6].Attr("stroke-width"), "2.1");
    EXPECT_EQ(s.elements[6].Attr("fill"), "none");
    EXPECT_EQ(s.elements[7].Attr("d"), "M 6.408 24.000 L 11.808 1.000 L 20.000 1.000");
    // Twice the line: the half inside the region shows, as in the EPS text.
    EXPECT_EQ(s.elements[7].Attr("stroke-width"), "2");
    EXPECT_EQ(s.elements[14].Attr("clip-path"), "url(#clip3)");
    // A radical drawn later by the same writer continues the count.
    DrawSvg(eq, root->firstChild->next, {{0, 0, 640, 768}}, s, &writer);
    EXPECT_EQ(s.elements[3].Attr("id"), "clip4");
    ceq::DeleteTree(root);
}

TEST_F(SvgRadicalTest, ThinTailMirrorAndExtremeSettings) {
    ceq* root = Root(30, 0, 384, 0);
    SvgShapes s;
    DrawSvg(eq, root->firstChild->next, {{0, 0, 640, 576}}, s);
    ASSERT_EQ(s.elements.size(), 8u);
    // A line of thickness 0 draws a tail of entry 74's 0.6 points (the radical too short to grow it), doubled.
    EXPECT_EQ(s.elements[6].Attr("stroke-width"), "1.2");
    EXPECT_EQ(s.elements[7].Attr("stroke-width"), "0.0625");
    ceq::DeleteTree(root);

    // The reversed radical is the mirror image about the item's right edge.
    ceq* a = Root(13, 0, 768, 32);
    ceq* b = Root(13, 62, 768, 32);
    SvgShapes left;
    SvgShapes right;
    DrawSvg(eq, a->firstChild->next, {{320, 0, 960, 768}}, left);
    DrawSvg(eq, b->firstChild->next, {{320, 0, 960, 768}}, right);
    ASSERT_EQ(left.elements.size(), right.elements.size());
    for (size_t i = 2; i < left.elements.size(); ++i) {
        const std::vector<std::string> l = NumberWords(left.elements[i].Attr("d"));
        const std::vector<std::string> r = NumberWords(right.elements[i].Attr("d"));
        ASSERT_EQ(l.size(), r.size());
        for (size_t n = 0; n < l.size(); n += 2) {
            // x' = R - (x - L): here L = 10 and R = 30 points.
            EXPECT_NEAR(std::strtod(r[n].c_str(), nullptr), 40.0 - std::strtod(l[n].c_str(), nullptr), 2e-3) << i;
            EXPECT_EQ(r[n + 1], l[n + 1]);
        }
    }
    ceq::DeleteTree(a);
    ceq::DeleteTree(b);

    // Settings of 0 or 1e30 never write an infinity or a NaN.
    for (float v : {0.0f, -5.0f, 1e30f}) {
        for (uint32_t entry = 74; entry <= 85; ++entry) {
            eq.GetSpacing(entry)->value = v;
        }
        for (float size : {0.0f, 12.0f}) {
            eq.GetSize(0)->value = size;
            ceq* r = Root(11, 0, 768, 32);
            DrawSvg(eq, r->firstChild->next, {{0, 0, 640, 768}}, s);
            for (const SvgElement& e : s.elements) {
                for (const char* attr : {"d", "stroke-width"}) {
                    const std::string text = e.Attr(attr);
                    EXPECT_EQ(text.find("inf"), std::string::npos) << text;
                    EXPECT_EQ(text.find("nan"), std::string::npos) << text;
                }
            }
            ceq::DeleteTree(r);
        }
    }
}

TEST_F(SvgLineTest, ArrowsAndHarpoons) {
    ceq* node = ceq::Create(ceq::kStretchy, 29, 0);
    SvgShapes s;
    DrawSvg(eq, node, {{320, 640, 3520, 709}}, s);
    ASSERT_EQ(s.elements.size(), 1u);
    EXPECT_EQ(s.elements[0].Attr("d"),
              "M 11.964 21.214 L 12.857 22.143 L 10.000 21.071 L 12.857 20.000 L 11.964 20.929 L 110.000 20.929 "
              "L 110.000 21.214 L 11.964 21.214");
    EXPECT_EQ(s.elements[0].Attr("stroke-width"), "0");
    EXPECT_EQ(s.elements[0].Attr("stroke"), "#000000");
    EXPECT_EQ(s.elements[0].Attr("fill"), "#000000");
    // Slot 45: the short right arrow outlined, then the long left arrow not.
    node->subtype = 45;
    DrawSvg(eq, node, {{0, 0, 3200, 200}}, s);
    ASSERT_EQ(s.elements.size(), 2u);
    EXPECT_EQ(s.elements[0].Attr("stroke-width"), "0.1");
    EXPECT_EQ(s.elements[1].Attr("stroke-width"), "0");
    // Slot 31: one path, the left head's points, the right head's, the first point again.
    node->subtype = 31;
    DrawSvg(eq, node, {{0, 0, 3200, 200}}, s);
    ASSERT_EQ(s.elements.size(), 1u);
    EXPECT_EQ(s.elements[0].Attr("stroke-width"), "0.1");
    const std::vector<std::string> d = NumberWords(s.elements[0].Attr("d"));
    ASSERT_GE(d.size(), 4u);
    EXPECT_EQ(d[0], d[d.size() - 2]);
    EXPECT_EQ(d[1], d[d.size() - 1]);
    EXPECT_EQ(s.elements[0].Attr("d").find('Z'), std::string::npos);
    ceq::DeleteTree(node);
}

// Every bar, stroke, angle, corner, arrow and harpoon slot: the SVG coordinates are the EPS ones, digit for digit.
TEST_F(SvgLineTest, CoordinatesEqualTheEpsTwins) {
    eq.GetSize(0)->unit = cunit::kPoint;
    eq.GetSize(0)->value = 12.0f;
    const uint32_t slots[] = {9,  10, 21, 22, 23, 24, 25, 29, 30, 31, 36, 37, 45, 46, 47, 48, 49,
                              50, 51, 52, 53, 54, 55, 56, 57, 58, 63, 64, 65, 66, 67, 68};
    for (uint32_t slot : slots) {
        ceq* node = ceq::Create(ceq::kStretchy, slot, 40);
        const std::initializer_list<myrect> rects = {{333, 517, 3411, 1291}, {-70, 12, 901, 3377}};
        std::vector<std::string> eps;
        for (const std::string& w : NumberWords(EpsOf(eq, node, rects))) {
            eps.push_back(w);
        }
        SvgShapes s;
        DrawSvg(eq, node, rects, s);
        std::vector<std::string> svg;
        for (const SvgElement& e : s.elements) {
            if (e.name == "rect") {
                // A bar: x1 y1 x2 y2 as the EPS line has them.
                const double x = std::strtod(e.Attr("x").c_str(), nullptr);
                const double y = std::strtod(e.Attr("y").c_str(), nullptr);
                const double w = std::strtod(e.Attr("width").c_str(), nullptr);
                const double h = std::strtod(e.Attr("height").c_str(), nullptr);
                for (double v : {x, y, x + w, y + h}) {
                    char b[32];
                    std::snprintf(b, sizeof b, "%.3f", v);
                    svg.push_back(b);
                }
                continue;
            }
            for (const std::string& w : NumberWords(e.Attr("d"))) {
                svg.push_back(w);
            }
            // The strokes and angles carry the thickness after their points, as the EPS operands do.
            if (e.Attr("fill") == "none") {
                char b[32];
                std::snprintf(b, sizeof b, "%.3f", std::strtod(e.Attr("stroke-width").c_str(), nullptr));
                svg.push_back(b);
            }
        }
        EXPECT_FALSE(svg.empty()) << slot;
        if (s.elements.empty() || s.elements[0].name != "rect") {
            EXPECT_EQ(svg, eps) << slot;
        } else {
            // A bar's rect goes through the shortest number form: equal to the last digit but one.
            ASSERT_EQ(svg.size(), eps.size()) << slot;
            for (size_t i = 0; i < svg.size(); ++i) {
                EXPECT_NEAR(std::strtod(svg[i].c_str(), nullptr), std::strtod(eps[i].c_str(), nullptr), 2e-3)
                    << slot << " " << i;
            }
        }
        ceq::DeleteTree(node);
    }
}

// ---- Box frames and backgrounds ----

class SvgFrameTest : public SvgLineTest {
public:
    void SetUp() override {
        SvgLineTest::SetUp();
        for (uint32_t entry : {137u, 138u}) {
            eq.GetSpacing(entry)->unit = cunit::kPoint;
            eq.GetSpacing(entry)->value = 2.0f;
        }
        grey_ = ceqn_color_table::BuiltIn(8);
        grey_.id = 150;
        eq.colors.Add(&grey_);
    }
    void Outline(uint32_t style, const myrect& r, uint32_t t, SvgShapes& out) {
        ceq* frame = cvariable_box::Create(style);
        frame->param = t;
        DrawSvg(eq, frame, {r}, out);
        ceq::DeleteTree(frame);
    }
    // The background elements of a framed box whose frame fills the template.
    void Fill(uint32_t style, const myrect& box, uint32_t t, SvgShapes& out) {
        ceq* tmpl = ceq::Create(ceq::kTemplate, 57, 0);
        ceq* content = epstest::Row({});
        ceq* frame = cvariable_box::Create(style);
        frame->param = t;
        frame->box = box;
        frame->background = 150;
        ceq::AppendSiblings(content, frame);
        ceq::SetChildren(tmpl, content);
        Chain chain(tmpl, {box});
        csvg_writer w(&eq);
        csvg_document drawn;
        csvg_drawers().boxBackground(w, drawn, drawn.GetRootElement(), &eq, chain.First());
        ASSERT_TRUE(drawn.CopyTo(out.doc));
        out.elements.clear();
        Collect(out.doc.GetRootElement(), out.elements);
        ceq::DeleteTree(tmpl);
    }

private:
    color_unit_t grey_{};
};

TEST_F(SvgFrameTest, OutlineElements) {
    SvgShapes s;
    Outline(10, {0, 0, 640, 320}, 32, s);
    ASSERT_EQ(s.elements.size(), 1u);
    EXPECT_EQ(s.elements[0].name, "rect");
    const std::pair<const char*, const char*> expected[] = {
        {"x", "0"},   {"y", "0"},   {"width", "19.5"},      {"height", "9.5"},    {"rx", "2"},
        {"ry", "2"},  {"stroke-width", "1"}, {"stroke", "#000000"}, {"fill", "none"}};
    for (const auto& [attr, value] : expected) {
        EXPECT_EQ(s.elements[0].Attr(attr), value) << attr;
    }
    // Style 5: the top bar, then the bottom bar, filled and outlined in the node's colour with no width.
    Outline(5, {0, 0, 640, 320}, 32, s);
    ASSERT_EQ(s.elements.size(), 2u);
    EXPECT_EQ(s.elements[0].Attr("y"), "0");
    EXPECT_EQ(s.elements[1].Attr("y"), "9");
    for (const SvgElement& e : s.elements) {
        EXPECT_EQ(e.name, "rect");
        EXPECT_EQ(e.Attr("stroke-width"), "0");
        EXPECT_EQ(e.Attr("fill"), e.Attr("stroke"));
    }
    // Style 0: four bars.
    Outline(0, {0, 0, 640, 320}, 32, s);
    EXPECT_EQ(s.elements.size(), 4u);
    // Style 20: the downward triangle on the inset rectangle, as the EPS draws it.
    Outline(20, {0, 0, 640, 320}, 32, s);
    ASSERT_EQ(s.elements.size(), 1u);
    EXPECT_EQ(s.elements[0].name, "path");
    EXPECT_EQ(s.elements[0].Attr("stroke"), "#000000");
    EXPECT_EQ(s.elements[0].Attr("stroke-width"), "1");
    EXPECT_EQ(s.elements[0].Attr("fill"), "none");
    EXPECT_EQ(s.elements[0].Attr("d"), "M 19.500 0.500 L 10.000 9.500 L 0.500 0.500z");
    // A style no table knows: the red placeholder only, half the thickness wide.
    Outline(40, {0, 0, 640, 320}, 32, s);
    ASSERT_EQ(s.elements.size(), 1u);
    EXPECT_EQ(s.elements[0].Attr("stroke"), "#FF0000");
    EXPECT_EQ(s.elements[0].Attr("stroke-width"), "0.5");
    EXPECT_EQ(s.elements[0].Attr("d"),
              "M 0.500 0.500 L 0.500 9.500 L 19.500 9.500 L 19.500 0.500 L 0.500 0.500  M 0.500 9.500 L 19.500 0.500 ");
    // Thickness 0: nothing.
    Outline(10, {0, 0, 640, 320}, 0, s);
    EXPECT_TRUE(s.elements.empty());
    // Style 9 in a square box: an ellipse; style 7 a circle about the centre.
    Outline(9, {0, 0, 320, 320}, 32, s);
    ASSERT_EQ(s.elements.size(), 1u);
    EXPECT_EQ(s.elements[0].name, "ellipse");
    EXPECT_EQ(s.elements[0].Attr("rx"), "4.5");
    Outline(7, {0, 0, 640, 320}, 32, s);
    ASSERT_EQ(s.elements.size(), 1u);
    EXPECT_EQ(s.elements[0].name, "circle");
    EXPECT_EQ(s.elements[0].Attr("cy"), "5");
    EXPECT_EQ(s.elements[0].Attr("r"), "9.5");
    // Styles 12 to 36: one closed path of the shared points.
    for (uint32_t style = 12; style <= 36; ++style) {
        Outline(style, {0, 0, 640, 320}, 32, s);
        ASSERT_EQ(s.elements.size(), 1u) << style;
        const std::string d = s.elements[0].Attr("d");
        EXPECT_EQ(d.rfind("M ", 0), 0u) << d;
        EXPECT_EQ(d.back(), 'z') << d;
        EXPECT_EQ(d.find("nan"), std::string::npos) << d;
    }
}

TEST_F(SvgFrameTest, ConcaveCornersUnderAThickLine) {
    SvgShapes s;
    // 64-unit corners and a 32-unit line: arcs of 1.5 points.
    Outline(11, {0, 0, 640, 320}, 32, s);
    ASSERT_EQ(s.elements.size(), 1u);
    EXPECT_EQ(s.elements[0].Attr("d"),
              "M 2.500 0.500 L 18.500 0.500  a 1.500 1.500 0 0 0 1.500 1.500  l 0.000 6.000  a 1.500 1.500 0 0 0 "
              "-1.500 1.500  L 2.500 9.500   a 1.500 1.500 0 0 0 -1.500 -1.500  l 0.000 -6.000   a 1.500 1.500 0 0 0 "
              "1.500 -1.500  z");
    // A line thicker than twice the corner: square corners, never a doubled sign.
    Outline(11, {0, 0, 640, 320}, 160, s);
    ASSERT_EQ(s.elements.size(), 1u);
    EXPECT_EQ(s.elements[0].Attr("d").find("--"), std::string::npos) << s.elements[0].Attr("d");
}

TEST_F(SvgFrameTest, Backgrounds) {
    SvgShapes s;
    Fill(0, {0, 0, 640, 320}, 32, s);
    ASSERT_EQ(s.elements.size(), 1u);
    EXPECT_EQ(s.elements[0].name, "rect");
    EXPECT_EQ(s.elements[0].Attr("width"), "20");
    EXPECT_EQ(s.elements[0].Attr("height"), "10");
    EXPECT_FALSE(s.elements[0].node.HasAttribute("stroke"));
    EXPECT_FALSE(s.elements[0].node.HasAttribute("stroke-width"));
    EXPECT_EQ(s.elements[0].Attr("fill"), csvg_writer(&eq).ColorText(150));
    // Styles 16 to 36 fill their shape; unknown styles have no background.
    Fill(20, {0, 0, 640, 320}, 32, s);
    ASSERT_EQ(s.elements.size(), 1u);
    EXPECT_EQ(s.elements[0].name, "path");
    EXPECT_EQ(s.elements[0].Attr("d"), "M 19.500 0.500 L 10.000 9.500 L 0.500 0.500z");
    EXPECT_EQ(s.elements[0].Attr("fill"), csvg_writer(&eq).ColorText(150));
    Fill(40, {0, 0, 640, 320}, 32, s);
    EXPECT_TRUE(s.elements.empty());
    // A frame of thickness 0 still has its background.
    Fill(8, {0, 0, 640, 320}, 0, s);
    ASSERT_EQ(s.elements.size(), 1u);
    EXPECT_EQ(s.elements[0].name, "ellipse");
    for (uint32_t style = 7; style <= 36; ++style) {
        Fill(style, {0, 0, 640, 320}, 32, s);
        EXPECT_EQ(s.elements.size(), 1u) << style;
    }
}

// ---- Glyph-built delimiters ----

// The style bits of the outline glyph a "use" element draws; -1 when it draws none the writer noted.
int UsedGlyphStyle(const csvg_writer& w, const SvgElement& use) {
    const std::string href = use.Attr("xlink:href");
    for (const csvg_outline_glyph& g : w.OutlineGlyphs()) {
        if (href == "#" + g.id) {
            return static_cast<int>(g.style);
        }
    }
    return -1;
}

TEST_F(SvgLineTest, FencesFromPiecesOrOneGlyph) {
    eq.GetSize(0)->unit = cunit::kPoint;
    eq.GetSize(0)->value = 12.0f;
    ceq* node = cvariable_lparen::Create();
    svgtest::WithFace(node, "QXTimes", kFontStyleBold);
    auto* record = static_cast<cinfo_stretch*>(node->info);
    record->oneGlyph = 0;
    SvgShapes s;
    // Pieces: several glyphs of the face's own codes, which stand for no character: drawn from their outlines
    // at 12 points, none of them bold.
    csvg_writer pieces(&eq);
    DrawSvg(eq, node, {{1000, 0, 1300, 8000}}, s, &pieces);
    ASSERT_GE(s.elements.size(), 3u);
    for (const SvgElement& e : s.elements) {
        EXPECT_EQ(e.name, "use");
        EXPECT_NE(e.Attr("transform").find(") scale(0.012)"), std::string::npos) << e.Attr("transform");
        EXPECT_EQ(UsedGlyphStyle(pieces, e), 0) << e.Attr("xlink:href");
    }
    // One glyph, bold, stretched as the EPS text and the screen stretch it: its ink fills the rectangle, from
    // the rectangle's left edge down to a unit below its bottom.
    record->oneGlyph = 1;
    csvg_writer one(&eq);
    DrawSvg(eq, node, {{1000, 0, 1300, 8000}}, s, &one);
    ASSERT_EQ(s.elements.size(), 1u);
    EXPECT_EQ(UsedGlyphStyle(one, s.elements[0]), static_cast<int>(kFontStyleBold));
    const ceqn_symbol row = eq.GetEffectiveSymbol(282);
    mychar glyph;
    glyph.face = *eq.GetFontName(row.fontSlot);
    glyph.style = kFontStyleBold;
    glyph.size = 12;
    glyph.code = row.code;
    glyph.Measure(3200.0f);
    ASSERT_GT(glyph.bounds.Width(), 1);
    ASSERT_GT(glyph.bounds.Height(), 1);
    float sx = 0, sy = 0, x = 0, y = 0, em = 0;
    ASSERT_EQ(std::sscanf(s.elements[0].Attr("transform").c_str(), "scale(%f %f) translate(%f %f) scale(%f)", &sx,
                          &sy, &x, &y, &em),
              5)
        << s.elements[0].Attr("transform");
    EXPECT_NEAR(sx, 300.0 / glyph.bounds.Width(), 1e-3 * sx);
    EXPECT_NEAR(sy, 8000.0 / glyph.bounds.Height(), 1e-3 * sy);
    EXPECT_FLOAT_EQ(em, 0.012f);
    EXPECT_NEAR(x * sx, (1000 - glyph.bearing * sx) * 0.03125, 0.02);
    EXPECT_NEAR(y * sy, (8000 + glyph.bounds.top * sy + 1) * 0.03125, 0.02);
    // A fence of the greatest height writes a bounded number of extensions.
    record->oneGlyph = 0;
    DrawSvg(eq, node, {{0, 0, 300, 2147483647}}, s);
    EXPECT_LT(s.elements.size(), 20000u);
    EXPECT_GE(s.elements.size(), 3u);
    ceq::DeleteTree(node);
}

// A fence stretched from the largest height level a file can hold: the whole document stays far below 2 MB.
using SvgDocumentTest = svgtest::SvgTest;
TEST_F(SvgDocumentTest, HugeFenceGivesABoundedDocument) {
    ASSERT_TRUE(SvgOf("\\B{\\T(0,0,2147483647){\\B{\\C(x)}\\V(3)\\V(4)}}"));
    size_t glyphs = 0;
    for (const SvgElement& e : parsed.children) {
        glyphs += e.name == "use" ? 1 : 0;
    }
    EXPECT_GT(glyphs, 100u);
    EXPECT_LT(svg.size(), 2000000u);
}

TEST_F(SvgLineTest, IntegralRingsAndArrows) {
    eq.GetSize(0)->unit = cunit::kPoint;
    eq.GetSize(0)->value = 12.0f;
    const myrect r{0, 0, 800, 2000};
    // Kind 7, contour: the ring first, then the signs; the arrowed kind at the full symbol size.
    ceq* sign = cvariable_ointegral::Create(1);
    sign->glyph.advance = 400;
    SvgShapes s;
    DrawSvg(eq, sign, {r}, s);
    ASSERT_GE(s.elements.size(), 2u);
    EXPECT_EQ(s.elements[0].name, "ellipse");
    const SvgElement ring7 = s.elements[0];
    const double cx7 = std::strtod(ring7.Attr("cx").c_str(), nullptr);
    const double t = std::strtod(ring7.Attr("stroke-width").c_str(), nullptr);
    sign->subtype = 43;
    DrawSvg(eq, sign, {r}, s);
    ASSERT_GE(s.elements.size(), 2u);
    EXPECT_EQ(s.elements[0].name, "use");
    EXPECT_NE(s.elements[0].Attr("transform").find("scale(0.012)"), std::string::npos);

    // Kind 10: the contour ring t to the left of the kind-7 ring, the arrow at half size.
    ceq* element = celem_integral::Create(2, 1);
    element->subtype = 1;
    element->glyph.advance = 400;
    element->glyph.bearing = 10;
    element->glyph.bounds.Set(10, -1000, 390, 1000);
    SvgShapes e;
    csvg_writer w(&eq);
    epsf_t item;
    item.rect = r;
    item.node = element;
    csvg_document drawnE;
    csvg_drawers().integral(w, drawnE, drawnE.GetRootElement(), &eq, &item);
    ASSERT_TRUE(drawnE.CopyTo(e.doc));
    Collect(e.doc.GetRootElement(), e.elements);
    ASSERT_GE(e.elements.size(), 2u);
    EXPECT_EQ(e.elements[0].name, "ellipse");
    EXPECT_NEAR(std::strtod(e.elements[0].Attr("cx").c_str(), nullptr), cx7 - t, 1e-4);
    element->subtype = 2;
    SvgShapes a;
    csvg_document drawnA;
    csvg_drawers().integral(w, drawnA, drawnA.GetRootElement(), &eq, &item);
    ASSERT_TRUE(drawnA.CopyTo(a.doc));
    Collect(a.doc.GetRootElement(), a.elements);
    ASSERT_GE(a.elements.size(), 2u);
    EXPECT_NE(a.elements.back().Attr("transform").find("scale(0.006)"), std::string::npos);
    // Neither the signs nor the arrow are bold.
    for (const SvgElement& x : a.elements) {
        if (x.name == "use") {
            EXPECT_EQ(UsedGlyphStyle(w, x) & static_cast<int>(kFontStyleBold), 0) << x.Attr("xlink:href");
        }
        EXPECT_FALSE(x.node.HasAttribute("font-weight"));
    }
    ceq::DeleteTree(sign);
    ceq::DeleteTree(element);
}

}  // namespace
}  // namespace QX_TEST_FILE
