// The bounding box of the EPS header: whole points rounded outwards in "%%BoundingBox", the exact box in
// "%%HiResBoundingBox", a box ghostscript finds the drawing inside of; and files written with the earlier header,
// whose "%%BoundingBox" held the exact box, still open and still convert.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "elements/celem_multibox.h"
#include "exchange/file_readers.h"
#include "export/eps_fixture.h"
#include "export/eps_pdf/pdf_converter.h"
#include "model/qxf_writer.h"
#include "support/read_file.h"
#include "support/run_tool.h"
#include "templates/fraction.h"
#include "templates/root.h"

namespace QX_TEST_FILE {
namespace {

using namespace epstest;
namespace fs = std::filesystem;

struct Box {
    double left = 0, bottom = 0, right = 0, top = 0;
};

// The numbers of the header line that starts with `key`, and the line itself; false without such a line.
bool HeaderLine(const std::string& full, const std::string& key, std::string& line, Box& box) {
    const size_t at = full.find("\r" + key);
    if (at == std::string::npos || at > full.find("%%EndComments")) {
        return false;
    }
    line = full.substr(at + 1, full.find('\r', at + 1) - at - 1);
    std::istringstream in(line.substr(key.size()));
    return static_cast<bool>(in >> box.left >> box.bottom >> box.right >> box.top);
}

// The box of the ink ghostscript draws of an EPS file, and its report line; false (the report given as a failure)
// where it draws none or fails.
bool GhostscriptInk(const testtools::ScratchFolder& dir, const std::string& eps, std::string& line, Box& drawn) {
    const testtools::ToolResult ink = dir.Run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox",
                                               std::string("-sFONTPATH=") + QX_FONT_DIR, eps});
    EXPECT_EQ(ink.Exit, 0) << ink.Output;
    std::string report = "\r" + ink.Output + "\r%%EndComments";
    std::replace(report.begin(), report.end(), '\n', '\r');
    const bool found = HeaderLine(report, "%%HiResBoundingBox: ", line, drawn);
    EXPECT_TRUE(found) << ink.Output;
    return ink.Exit == 0 && found;
}

// The text as the program wrote it before: the exact box in "%%BoundingBox" and no "%%HiResBoundingBox".
std::string WithEarlierHeader(const std::string& full) {
    const size_t whole = full.find("\r%%BoundingBox: ");
    const size_t exact = full.find("\r%%HiResBoundingBox: ");
    if (whole == std::string::npos || exact == std::string::npos) {
        return "";
    }
    const size_t exactEnd = full.find('\r', exact + 1);
    return full.substr(0, whole) + "\r%%BoundingBox: " + full.substr(exact + 21, exactEnd - exact - 21) +
           full.substr(exactEnd);
}

struct BoxCase {
    const char* name;
    const char* content;  // QXF content, or null
    ceq* (*build)();
    int minimal;  // EPSUseMinBoundingBox
};

const BoxCase kCases[] = {
    {"letter_min", "\\B{\\C(x)}", nullptr, 1},
    {"below_baseline_min", "\\B{\\C(gyp)}", nullptr, 1},
    {"fraction_root_full", nullptr,
     [] { return Row({ctempl_vertical_fraction::Create(0), ctempl_sqrt::Create(), Letter('y')}); }, 0},
    {"lines_full", nullptr,
     [] {
         ceq* pile = celem_multibox::Create(0, 0);
         ceq* first = Row({Letter('a'), Letter('='), Letter('b')});
         ceq::AppendSiblings(first, Row({Letter('c'), Letter('+'), Letter('d')}));
         ceq::SetChildren(pile, first);
         return Row({pile});
     },
     0},
};

class EpsBoundingBoxTest : public EpsTest {
protected:
    testtools::ScratchFolder dir{"eps-bounding-box-"};
};

// The header's two boxes: whole numbers rounded outwards from the exact box, which has three decimals; the whole
// box holds the ink ghostscript draws, and ghostscript takes it for the page of the EPS.
TEST_F(EpsBoundingBoxTest, WholePointsOutsideTheExactBox) {
    const std::regex wholeLine(R"(%%BoundingBox: -?\d+ -?\d+ -?\d+ -?\d+)");
    const std::regex exactLine(R"(%%HiResBoundingBox: -?\d+\.\d{3} -?\d+\.\d{3} -?\d+\.\d{3} -?\d+\.\d{3})");
    for (const BoxCase& k : kCases) {
        SCOPED_TRACE(k.name);
        ScopedOption minimal("EPSUseMinBoundingBox", k.minimal);
        ASSERT_TRUE(LoadCase(k.content, k.build, nullptr));
        ASSERT_TRUE(WriteLoaded());
        std::string wholeText;
        std::string exactText;
        Box whole;
        Box exact;
        ASSERT_TRUE(HeaderLine(full, "%%BoundingBox: ", wholeText, whole)) << full.substr(0, 200);
        ASSERT_TRUE(HeaderLine(full, "%%HiResBoundingBox: ", exactText, exact)) << full.substr(0, 200);
        EXPECT_TRUE(std::regex_match(wholeText, wholeLine)) << wholeText;
        EXPECT_TRUE(std::regex_match(exactText, exactLine)) << exactText;
        // The second and third lines of the text, one after the other.
        EXPECT_EQ(full.find("%!PS-Adobe-3.0 EPSF-3.0\r" + wholeText + "\r" + exactText + "\r%%Creator: "), 0u);
        EXPECT_EQ(whole.left, std::floor(exact.left));
        EXPECT_EQ(whole.bottom, std::floor(exact.bottom));
        EXPECT_EQ(whole.right, std::ceil(exact.right));
        EXPECT_EQ(whole.top, std::ceil(exact.top));
        EXPECT_LT(exact.left, exact.right);
        EXPECT_LT(exact.bottom, exact.top);

        // The ink ghostscript draws lies inside the whole box (and within a hundredth of a point of the exact one,
        // which is the ink grown by the margins).
        const std::string eps = dir.Write(std::string(k.name) + ".eps", full + "showpage\r");
        std::string inkText;
        Box drawn;
        ASSERT_TRUE(GhostscriptInk(dir, eps, inkText, drawn));
        EXPECT_GE(drawn.left, whole.left) << inkText;
        EXPECT_GE(drawn.bottom, whole.bottom) << inkText;
        EXPECT_LE(drawn.right, whole.right) << inkText;
        EXPECT_LE(drawn.top, whole.top) << inkText;
        EXPECT_GE(drawn.left, exact.left - 0.01) << inkText;
        EXPECT_GE(drawn.bottom, exact.bottom - 0.01) << inkText;
        EXPECT_LE(drawn.right, exact.right + 0.01) << inkText;
        EXPECT_LE(drawn.top, exact.top + 0.01) << inkText;

        // Cropped to the header's box, the page is the exact box (ghostscript prefers it), and the whole box for a
        // reader that knows only "%%BoundingBox".
        const std::string exactLine = "\r" + exactText;
        std::string wholeOnly = full + "showpage\r";
        wholeOnly.erase(wholeOnly.find(exactLine), exactLine.size());
        const std::string withoutExact = dir.Write(std::string(k.name) + "-whole.eps", wholeOnly);
        for (const bool both : {true, false}) {
            const std::string png = (dir.Path() / (std::string(k.name) + (both ? ".png" : "-whole.png"))).string();
            const testtools::ToolResult page = dir.Run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop",
                                                        "-sDEVICE=pnggray", "-r72",
                                                        std::string("-sFONTPATH=") + QX_FONT_DIR,
                                                        "-sOutputFile=" + png, both ? eps : withoutExact});
            ASSERT_EQ(page.Exit, 0) << page.Output;
            png_image image;
            std::memset(&image, 0, sizeof image);
            image.version = PNG_IMAGE_VERSION;
            ASSERT_NE(png_image_begin_read_from_file(&image, png.c_str()), 0);
            const double width = static_cast<double>(image.width);
            const double height = static_cast<double>(image.height);
            png_image_free(&image);
            if (both) {
                EXPECT_NEAR(width, exact.right - exact.left, 1.0);
                EXPECT_NEAR(height, exact.top - exact.bottom, 1.0);
            } else {
                EXPECT_EQ(width, whole.right - whole.left);
                EXPECT_EQ(height, whole.top - whole.bottom);
            }
        }
    }
}

// The ink ghostscript draws of the EPS text, in the page's default coordinates: the drawing moved by 100 points
// right and up first, so that ink left of or below the origin is found too.
Box InkOf(const testtools::ScratchFolder& dir, const std::string& full) {
    const std::string eps = dir.Write("ink.eps", "100 100 translate\r" + full + "showpage\r");
    std::string line;
    Box drawn;
    EXPECT_TRUE(GhostscriptInk(dir, eps, line, drawn));
    drawn.left -= 100;
    drawn.right -= 100;
    drawn.bottom -= 100;
    drawn.top -= 100;
    return drawn;
}

// A letter nudged past the equation's left and top edges, the other one left in place, and both nudged alike (the
// equation nudged as a whole): with either box, the header's box holds all of the ink ghostscript draws, with as
// much room around it as the box of the equation without a nudge: nothing cut off where the nudge went, no blank
// left behind it.
TEST_F(EpsBoundingBoxTest, NudgedLettersLieInTheBoxWithTheRoomOfThePlainOne) {
    for (const int minimal : {1, 0}) {
        ScopedOption option("EPSUseMinBoundingBox", minimal);
        for (const bool both : {false, true}) {
            SCOPED_TRACE(testing::Message() << (both ? "both" : "first") << ", minimal box " << minimal);
            ASSERT_TRUE(LoadCase("\\B{\\C(xy)}", nullptr, nullptr));
            ASSERT_TRUE(WriteLoaded());
            Box plain;
            std::string line;
            ASSERT_TRUE(HeaderLine(full, "%%HiResBoundingBox: ", line, plain));
            const Box plainInk = InkOf(dir, full);
            for (ceq* n = eq.root->firstChild; n != nullptr; n = both ? n->next : nullptr) {
                n->nudge.x = -20 * 32;
                n->nudge.y = -10 * 32;
                eq.nudges.Set(n);
            }
            eq.ForceLayoutBox(eq.root);
            ASSERT_TRUE(WriteLoaded());
            Box nudged;
            ASSERT_TRUE(HeaderLine(full, "%%HiResBoundingBox: ", line, nudged));
            const Box ink = InkOf(dir, full);
            EXPECT_NEAR(ink.left - nudged.left, plainInk.left - plain.left, 0.05) << line;
            EXPECT_NEAR(nudged.right - ink.right, plain.right - plainInk.right, 0.05) << line;
            EXPECT_NEAR(ink.bottom - nudged.bottom, plainInk.bottom - plain.bottom, 0.05) << line;
            EXPECT_NEAR(nudged.top - ink.top, plain.top - plainInk.top, 0.05) << line;
            // The ink moved by 20 points left (all of it when both letters moved); the page, flipped about the
            // drawing's bottom, shows the first letter 10 points higher than the second.
            EXPECT_NEAR(ink.left, plainInk.left - 20, 0.05);
            EXPECT_NEAR(ink.right, both ? plainInk.right - 20 : plainInk.right, 0.05);
            EXPECT_NEAR(ink.top - ink.bottom, plainInk.top - plainInk.bottom + (both ? 0 : 10), 0.05);
        }
    }
}

// A file written with the earlier header, the exact box in "%%BoundingBox" and no "%%HiResBoundingBox": the EPS
// opens as its equation, its text converts to the same PDF as the text of today, and that PDF opens too.
TEST_F(EpsBoundingBoxTest, FilesWithTheEarlierHeaderOpen) {
    for (const BoxCase& k : kCases) {
        SCOPED_TRACE(k.name);
        ScopedOption minimal("EPSUseMinBoundingBox", k.minimal);
        ASSERT_TRUE(LoadCase(k.content, k.build, nullptr));
        ASSERT_TRUE(WriteLoaded());
        mystring written;
        ceqn_export_mgr writer;
        ASSERT_TRUE(writer.WriteDocument(&eq, written));
        const std::string qxf(written.c_str(), written.GetLength());
        const std::string earlier = WithEarlierHeader(full);
        ASSERT_FALSE(earlier.empty());
        ASSERT_NE(earlier.find("\r%%BoundingBox: -2.094 "), std::string::npos) << earlier.substr(0, 120);
        ASSERT_EQ(earlier.find("HiRes"), std::string::npos);

        const std::string eps = dir.Write(std::string(k.name) + "-earlier.eps", earlier);
        std::string opened;
        std::string error;
        EXPECT_TRUE(ReadEpsFile(eps, false, [&opened](const std::string& text) {
            opened = text;
            return true;
        }, error)) << error;
        EXPECT_EQ(opened, qxf);

        std::string pdfs[2];
        for (int i = 0; i < 2; ++i) {
            const std::string pdf = (dir.Path() / (std::string(k.name) + std::to_string(i) + ".pdf")).string();
            cpdf_converter converter(i == 0 ? earlier : full, body);
            ASSERT_TRUE(converter.ConvertEps(pdf)) << pdf_error_text();
            pdfs[i] = testfiles::ReadFile(pdf);
            std::string back;
            EXPECT_TRUE(ReadPdfEquation(pdf, back, error)) << error;
            EXPECT_EQ(back, qxf);
        }
        EXPECT_EQ(pdfs[0], pdfs[1]);
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
