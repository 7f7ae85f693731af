// The prolog texts: which are written for which marks and in what order, their line ends, and what the
// procedures draw, checked by rendering a test document with ghostscript and probing pixels.
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export/eps_fixture.h"
#include "export/eps_pdf/epsf_geometry.h"
#include "export/eps_pdf/epsf_lines.h"
#include "export/eps_pdf/epsf_prolog.h"
#include "stretchy/frame.h"
#include "support/run_tool.h"

namespace QX_TEST_FILE {
namespace {

std::string Prolog() {
    mystring out;
    EXPECT_TRUE(epsf_append_prolog(out));
    return std::string(out.c_str(), out.GetLength());
}

std::string Texts(std::initializer_list<uint32_t> numbers) {
    std::string s;
    for (uint32_t n : numbers) {
        s += epsf_prolog_text_of(n - 1);
    }
    return s;
}

TEST(Prolog, MarksChooseTheTextsInTableOrder) {
    epsf_reset_procedure_marks();
    EXPECT_EQ(Prolog(), Texts({1}));

    // Marked in another order than the table's; the fill needs the ellipse helpers before it.
    epsf_reset_procedure_marks();
    EXPECT_TRUE(epsf_mark_procedure("BUZ0rrectfill"));
    EXPECT_TRUE(epsf_mark_procedure("BUZ0line"));
    EXPECT_TRUE(epsf_mark_procedure("BUZ0sh"));
    EXPECT_EQ(Prolog(), Texts({1, 3, 5, 8, 16}));

    epsf_reset_procedure_marks();
    EXPECT_FALSE(epsf_mark_procedure("BUZ0ellipse2"));  // no body line calls it
    EXPECT_FALSE(epsf_mark_procedure("moveto"));
    EXPECT_TRUE(epsf_mark_procedure("BUZ0oval"));
    EXPECT_TRUE(epsf_mark_procedure("BUZ0rRrectfill"));
    EXPECT_TRUE(epsf_mark_procedure("BUZ0sqr"));
    EXPECT_EQ(Prolog(), Texts({1, 6, 8, 9, 17}));

    // The marks start over with every export.
    epsf_reset_procedure_marks();
    EXPECT_EQ(Prolog(), Texts({1}));
}

TEST(Prolog, EveryTextEndsWithACarriageReturnAndDefinesItsProcedures) {
    const std::vector<std::vector<const char*>> defines = {
        {"BUZ0fs", "BUZ0cf", "BUZ0cat", "BUZ0ff", "BUZ0SF", "BUZ0sf", "BUZ0vsf"},
        {"BUZ0ellipse"},
        {"BUZ0sh", "BUZ0bsh"},
        {"BUZ0gls", "BUZ0gsh"},
        {"BUZ0line"},
        {"BUZ0sqr"},
        {"BUZ0angle"},
        {"ellipsedict", "BUZ0ellipse2"},
        {"BUZ0oval"},
        {"BUZ0rrect"},
        {"BUZ0rRrect"},
        {"BUZ0slash"},
        {"BUZ0rsqr"},
        {"BUZ0circle"},
        {"BUZ0ovalfill"},
        {"BUZ0rrectfill"},
        {"BUZ0rRrectfill"},
        {"BUZ0osh"},
    };
    ASSERT_EQ(defines.size(), size_t{kPrologTextCount});
    for (uint32_t i = 0; i < kPrologTextCount; ++i) {
        SCOPED_TRACE(i + 1);
        const std::string text = epsf_prolog_text_of(i);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\r');
        EXPECT_EQ(text.find('\n'), std::string::npos);
        for (const char* name : defines[i]) {
            EXPECT_NE(text.find(std::string("/") + name + " "), std::string::npos) << name;
        }
    }
    EXPECT_EQ(epsf_prolog_text_of(kPrologTextCount), nullptr);
    // The fallback key of a font defined under a prefixed name.
    EXPECT_NE(std::string(epsf_prolog_text_of(0)).find("(|______)"), std::string::npos);
}

// ---- Rendering ----

constexpr int kScale = 4;  // 288 dpi: four pixels per point

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> grey;
    // The pixel at a point of the y-down user space.
    bool Inked(double x, double y) const {
        const int px = static_cast<int>(x * kScale);
        const int py = static_cast<int>(y * kScale);
        EXPECT_TRUE(px >= 0 && py >= 0 && px < width && py < height) << x << "," << y;
        if (px < 0 || py < 0 || px >= width || py >= height) {
            return false;
        }
        return grey[static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)] < 128;
    }
    // Width in points of the ink within a region.
    double InkWidth(double left, double top, double right, double bottom) const {
        int first = -1;
        int last = -1;
        for (int px = static_cast<int>(left * kScale); px < static_cast<int>(right * kScale); ++px) {
            for (int py = static_cast<int>(top * kScale); py < static_cast<int>(bottom * kScale); ++py) {
                if (grey[static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)] < 128) {
                    if (first < 0) {
                        first = px;
                    }
                    last = px;
                    break;
                }
            }
        }
        return first < 0 ? 0.0 : static_cast<double>(last - first + 1) / kScale;
    }
};

std::string ScratchDir() {
    const char* home = std::getenv("HOME");
    const std::filesystem::path dir = std::filesystem::path(home != nullptr ? home : ".") / "prolog";
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Renders a 200 x 200 point document (prolog, then the body in a y-down user space) with ghostscript.
bool Render(const std::string& body, Picture& out, std::string& messages) {
    const std::string dir = ScratchDir();
    const std::string eps = dir + "/test.eps";
    const std::string png = dir + "/test.png";
    {
        std::ofstream f(eps, std::ios::binary);
        f << "%!PS-Adobe-3.0 EPSF-3.0\r%%BoundingBox: 0 0 200 200\r%%EndComments\r40 dict begin\r" << Prolog()
          << "1 -1 0.000 200.000 translate scale\r" << body << "end\rshowpage\r";
    }
    const testtools::ToolResult r =
        testtools::RunTool({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=pnggray", "-r288",
                            std::string("-sFONTPATH=") + QX_FONT_DIR, "-sOutputFile=" + png, eps},
                           dir + "/gs.txt");
    messages = r.Output;
    if (r.Exit != 0) {
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, png.c_str()) == 0) {
        return false;
    }
    image.format = PNG_FORMAT_GRAY;
    out.grey.resize(PNG_IMAGE_SIZE(image));
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    return png_image_finish_read(&image, nullptr, out.grey.data(), 0, nullptr) != 0;
}

// Every body procedure once, with the radical's tail-end width 0 in between, and a font found only under its
// prefixed key.
const char* const kBody =
    "12.000 /Helvetica BUZ0sf\r"
    "(\\101) 5.000 15.000 BUZ0sh\r"
    "(\\101) 20.000 15.000 20.500 15.000 BUZ0bsh\r"
    "[/B /C] 35.000 15.000 BUZ0gsh\r"
    "40.000 /Helvetica BUZ0sf\r"
    "(\\110) 5.000 60.000 BUZ0sh\r"
    "40.000 500.000 1000.000 /Helvetica BUZ0vsf\r"
    "(\\110) 60.000 60.000 BUZ0sh\r"
    "/|______QXProbe /Helvetica findfont dup length dict copy dup /FID undef definefont pop\r"
    "/QXProbe BUZ0ff /|______QXProbe findfont eq {110.000 25.000 120.000 35.000 BUZ0line} if\r"
    "130.000 25.000 150.000 35.000 BUZ0line\r"
    "8.000 5.000 175.000 30.000 1.000 BUZ0ellipse\r"
    "60.000 40.000 1.000 10.000 120.000 2.000 1.000 5.000 20.000 10.000 0.400 0.100 1.000 BUZ0sqr\r"
    "60.000 40.000 1.000 80.000 120.000 2.000 1.000 0.000 20.000 10.000 0.400 0.100 1.000 BUZ0sqr\r"
    "60.000 40.000 1.000 140.000 120.000 2.000 1.000 5.000 20.000 10.000 0.400 0.100 1.000 BUZ0rsqr\r"
    "100.000 130.000 110.000 140.000 120.000 130.000 1.000 BUZ0angle\r"
    "130.000 130.000 140.000 140.000 1.000 BUZ0slash\r"
    "1.000 160.000 135.000 5.000 BUZ0circle\r"
    "1.000 180.000 135.000 8.000 5.000 0 360 BUZ0oval\r"
    "30.000 160.000 15.000 15.000 0 90 BUZ0ovalfill\r"
    "1.000 60.000 145.000 40.000 30.000 10.000 10.000 BUZ0rrect\r"
    "1.000 110.000 145.000 40.000 30.000 10.000 10.000 BUZ0rRrect\r"
    "160.000 145.000 30.000 20.000 8.000 8.000 BUZ0rrectfill\r"
    "10.000 180.000 30.000 15.000 5.000 5.000 BUZ0rRrectfill\r"
    "150.000 180.000 190.000 195.000 BUZ0line\r";

TEST(Prolog, GhostscriptDrawsEveryProcedureAsDescribed) {
    epsf_reset_procedure_marks();
    for (const char* name : {"BUZ0sh", "BUZ0bsh", "BUZ0gsh", "BUZ0vsf", "BUZ0line", "BUZ0ellipse", "BUZ0sqr",
                             "BUZ0rsqr", "BUZ0angle", "BUZ0slash", "BUZ0circle", "BUZ0oval", "BUZ0ovalfill",
                             "BUZ0rrect", "BUZ0rRrect", "BUZ0rrectfill", "BUZ0rRrectfill"}) {
        ASSERT_TRUE(epsf_mark_procedure(name)) << name;
    }
    Picture p;
    std::string messages;
    ASSERT_TRUE(Render(kBody, p, messages)) << messages;
    EXPECT_EQ(messages, "");
    ASSERT_EQ(p.width, 200 * kScale);
    ASSERT_EQ(p.height, 200 * kScale);

    // The line procedure fills its rectangle.
    EXPECT_TRUE(p.Inked(140, 30));
    EXPECT_FALSE(p.Inked(152, 30));
    // The font defined only under the prefixed key was found.
    EXPECT_TRUE(p.Inked(115, 30));
    // A horizontal scale of 500 draws the glyph half as wide.
    const double full = p.InkWidth(0, 25, 55, 62);
    const double half = p.InkWidth(55, 25, 105, 62);
    EXPECT_GT(full, 20.0);
    EXPECT_NEAR(half, full / 2, 1.0);
    // The radical: ink only inside both clip polygons (above the bar's lower edge, not below it).
    EXPECT_TRUE(p.Inked(50, 81));
    EXPECT_FALSE(p.Inked(50, 83.2));
    // Arcs run counter-clockwise in the y-down user space: 0 to 90 degrees lies below the centre (the fill is
    // the segment between the arc and its chord).
    EXPECT_TRUE(p.Inked(40, 170));
    EXPECT_FALSE(p.Inked(40, 150));
    // Convex corners: the corner pixel stays white, the arc's middle is inked.
    EXPECT_FALSE(p.Inked(60.6, 145.6));
    EXPECT_TRUE(p.Inked(62.93, 147.93));
    // Concave corners: the arc's middle lies on the corner's own circle; the convex arc's place stays white.
    EXPECT_TRUE(p.Inked(117.07, 152.07));
    EXPECT_FALSE(p.Inked(112.93, 147.93));
    EXPECT_FALSE(p.Inked(110.6, 145.6));
    // Filled rounded rectangles.
    EXPECT_TRUE(p.Inked(175, 155));
    EXPECT_FALSE(p.Inked(160.5, 145.5));
    EXPECT_TRUE(p.Inked(25, 187.5));
    EXPECT_FALSE(p.Inked(10.5, 180.5));
    // Drawing went on after the radical with a tail-end width of 0.
    EXPECT_TRUE(p.Inked(170, 188));
}

// An oval after shown text starts a path of its own: no segment joins the point where the text ended to the
// oval's start.
TEST(Prolog, OvalAfterTextDrawsNoJoiningSegment) {
    epsf_reset_procedure_marks();
    for (const char* name : {"BUZ0sh", "BUZ0oval"}) {
        ASSERT_TRUE(epsf_mark_procedure(name)) << name;
    }
    Picture p;
    std::string messages;
    ASSERT_TRUE(Render("12.000 /Helvetica BUZ0sf\r(\\101) 5.000 15.000 BUZ0sh\r"
                       "1.000 180.000 135.000 8.000 5.000 0 360 BUZ0oval\r",
                       p, messages))
        << messages;
    EXPECT_TRUE(p.Inked(188, 135));
    for (double f : {0.25, 0.5, 0.75}) {
        EXPECT_FALSE(p.Inked(13 + f * 175, 15 + f * 120)) << f;
    }
}

// The outline frames that the screen shows only as a marker: each path, stroked by ghostscript, inks the middle of
// every one of its edges and leaves the mean point of its corners white.
class PathFrameRender : public epstest::EpsTest {};

TEST_F(PathFrameRender, EveryEdgeOfStyles16To36IsInked) {
    ASSERT_TRUE(epstest::LoadQxf(eq, epstest::QxfOf("\\B{}")));
    eq.zoom = 3200;
    const myrect rect(1600, 1600, 4800, 3200);  // 50 to 150 points across, 50 to 100 down
    for (uint32_t style = 16; style <= 36; ++style) {
        SCOPED_TRACE(style);
        epsf_reset_procedure_marks();
        ceq* frame = cvariable_box::Create(style);
        frame->param = 32;
        epsf_t item;
        item.rect = rect;
        item.node = frame;
        mystring body;
        epsf_draw_box_frame(&eq, body, &item);
        const epsf_frame_inputs in = epsf_frame_inputs_of(&eq, frame, rect, 32);
        ceq::DeleteTree(frame);
        epsf_point points[kEpsfMaxFramePoints];
        const int32_t n = epsf_frame_points(style, in, false, points);
        ASSERT_GE(n, 3);
        Picture p;
        std::string messages;
        ASSERT_TRUE(Render(std::string(body.c_str(), body.GetLength()), p, messages)) << messages;
        EXPECT_EQ(messages, "");
        double cx = 0;
        double cy = 0;
        for (int32_t i = 0; i < n; ++i) {
            const epsf_point& a = points[i];
            const epsf_point& b = points[(i + 1) % n];
            EXPECT_TRUE(p.Inked((a.x + b.x) / 2, (a.y + b.y) / 2)) << "edge " << i;
            cx += a.x / n;
            cy += a.y / n;
        }
        EXPECT_FALSE(p.Inked(cx, cy));
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
