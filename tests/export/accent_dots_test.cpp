// Dots above letters and primes beside them as the user sees them: a pasted \dot{x}\ddot{y}\dddot{z} (accent kinds
// 8, 9 and 10) shows one, two and three dots over its letters, on the screen and in a saved PDF, and a prime
// written x^{\prime} is as legible as a pasted x'.
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "export/eps_fixture.h"
#include "export/eps_pdf/pdf_converter.h"
#include "support/pasted_latex.h"
#include "support/render_png.h"
#include "support/run_tool.h"

namespace QX_TEST_FILE {
namespace {

using namespace epstest;

// A picture as ink and paper: ink is every pixel darker than mid grey.
struct InkPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> ink;
    bool At(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && ink[y * width + x] != 0; }
};

InkPicture ReadPng(const std::string& path) {
    InkPicture p;
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cairo_image_surface_get_width(s),
                                                          cairo_image_surface_get_height(s));
        cairo_t* cr = cairo_create(rgb);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(rgb);
        p.width = cairo_image_surface_get_width(rgb);
        p.height = cairo_image_surface_get_height(rgb);
        p.ink.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height));
        const unsigned char* data = cairo_image_surface_get_data(rgb);
        const int stride = cairo_image_surface_get_stride(rgb);
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                uint32_t v;
                std::memcpy(&v, data + y * stride + x * 4, 4);
                const uint32_t grey = (((v >> 16) & 0xFF) + ((v >> 8) & 0xFF) + (v & 0xFF)) / 3;
                p.ink[static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)] = grey < 128;
            }
        }
        cairo_surface_destroy(rgb);
    }
    cairo_surface_destroy(s);
    return p;
}

// One connected piece of ink (pixels touching at edges or corners).
struct Blob {
    int left = 0;
    int top = 0;
    int right = 0;   // exclusive
    int bottom = 0;  // exclusive
    int Middle() const { return (left + right) / 2; }
};

std::vector<Blob> BlobsOf(const InkPicture& p) {
    std::vector<Blob> blobs;
    std::vector<uint8_t> seen(p.ink.size(), 0);
    std::vector<std::pair<int, int>> stack;
    for (int y0 = 0; y0 < p.height; ++y0) {
        for (int x0 = 0; x0 < p.width; ++x0) {
            if (!p.At(x0, y0) || seen[y0 * p.width + x0] != 0) {
                continue;
            }
            Blob b{x0, y0, x0 + 1, y0 + 1};
            seen[y0 * p.width + x0] = 1;
            stack.assign(1, {x0, y0});
            while (!stack.empty()) {
                const auto [x, y] = stack.back();
                stack.pop_back();
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x + 1);
                b.bottom = std::max(b.bottom, y + 1);
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (p.At(nx, ny) && seen[ny * p.width + nx] == 0) {
                            seen[ny * p.width + nx] = 1;
                            stack.emplace_back(nx, ny);
                        }
                    }
                }
            }
            blobs.push_back(b);
        }
    }
    return blobs;
}

// The dots over each letter, letters from left to right. The letters are the pieces more than half as tall as
// the tallest; a dot is a piece that ends above the highest letter top and counts for the letter whose middle is
// nearest to its own. Any other piece is named in `why`.
std::vector<int> DotsPerLetter(const InkPicture& p, std::string& why) {
    const std::vector<Blob> blobs = BlobsOf(p);
    int lettersTop = p.height;
    std::vector<Blob> letters;
    std::vector<Blob> dots;
    int tallest = 0;
    for (const Blob& b : blobs) {
        tallest = std::max(tallest, b.bottom - b.top);
    }
    for (const Blob& b : blobs) {
        if (b.bottom - b.top > tallest / 2) {
            letters.push_back(b);
            lettersTop = std::min(lettersTop, b.top);
        }
    }
    for (const Blob& b : blobs) {
        if (b.bottom <= lettersTop) {
            dots.push_back(b);
        } else if (b.bottom - b.top <= tallest / 2) {
            why += "a small piece beside the letters at x " + std::to_string(b.left) + "; ";
        }
    }
    std::sort(letters.begin(), letters.end(), [](const Blob& a, const Blob& b) { return a.left < b.left; });
    std::vector<int> counts(letters.size(), 0);
    for (const Blob& d : dots) {
        size_t nearest = 0;
        for (size_t i = 1; i < letters.size(); ++i) {
            if (std::abs(letters[i].Middle() - d.Middle()) < std::abs(letters[nearest].Middle() - d.Middle())) {
                nearest = i;
            }
        }
        if (!letters.empty()) {
            ++counts[nearest];
        }
    }
    return counts;
}

constexpr const char* kDots = "\\dot{x}\\ddot{y}\\dddot{z}";

class AccentDotsTest : public EpsTest {
protected:
    testtools::ScratchFolder dir{"accent-dots-"};
};

TEST_F(AccentDotsTest, OneTwoAndThreeDotsOnTheScreenAndInThePdf) {
    ASSERT_TRUE(RenderLayoutAvailable());
    const std::string qxf = testtools::QxfOfPastedLatex(kDots);
    ASSERT_FALSE(qxf.empty());
    // The reader gives the accent kinds 8, 9 and 10 above the letters, each at its place's size.
    for (const char* accent : {"\\A(2,8){\\C(x)}", "\\A(2,9){\\C(y)}", "\\A(2,10){\\C(z)}"}) {
        EXPECT_NE(qxf.find(accent), std::string::npos) << accent << " in " << qxf;
    }

    const std::string screen = (dir.Path() / "screen.png").string();
    std::string error;
    ASSERT_TRUE(RenderQxfToPng(qxf, 400, screen, &error)) << error;
    std::string why;
    EXPECT_EQ(DotsPerLetter(ReadPng(screen), why), (std::vector<int>{1, 2, 3})) << why << "screen";

    ASSERT_TRUE(LoadQxf(eq, qxf));
    const std::string pdf = (dir.Path() / "dots.pdf").string();
    std::string failure;
    ASSERT_TRUE(pdf_save_equation(&eq, pdf, failure)) << failure;
    const std::string prefix = (dir.Path() / "dots-pdf").string();
    const testtools::ToolResult r = dir.Run({"pdftoppm", "-png", "-r", "288", "-gray", "-singlefile", pdf, prefix});
    ASSERT_EQ(r.Exit, 0) << r.Output;
    why.clear();
    EXPECT_EQ(DotsPerLetter(ReadPng(prefix + ".png"), why), (std::vector<int>{1, 2, 3})) << why << "PDF";
}

// The ink of a picture: its dark pixels.
int InkOf(const InkPicture& p) { return static_cast<int>(std::count(p.ink.begin(), p.ink.end(), 1)); }

// x^{\prime}, how LaTeX itself writes a prime, is drawn as legibly as the pasted x': the prime beside the x has as
// much ink on the screen and in a saved PDF at 600 dpi (a superscript would shrink the small raised prime again
// to a speck), and so have the double primes.
TEST_F(AccentDotsTest, APrimeWrittenAsASuperscriptIsAsLegibleAsAPastedOne) {
    ASSERT_TRUE(RenderLayoutAvailable());
    int n = 0;
    // The ink of the pasted LaTeX on the screen and in the PDF.
    auto ink = [&](const char* latex) {
        const std::string qxf = testtools::QxfOfPastedLatex(latex);
        EXPECT_FALSE(qxf.empty()) << latex;
        const std::string name = (dir.Path() / ("p" + std::to_string(n++))).string();
        std::string error;
        EXPECT_TRUE(RenderQxfToPng(qxf, 400, name + ".png", &error)) << error;
        EXPECT_TRUE(LoadQxf(eq, qxf)) << latex;
        std::string failure;
        EXPECT_TRUE(pdf_save_equation(&eq, name + ".pdf", failure)) << failure;
        const testtools::ToolResult r =
            dir.Run({"pdftoppm", "-png", "-r", "600", "-gray", "-singlefile", name + ".pdf", name + "-pdf"});
        EXPECT_EQ(r.Exit, 0) << r.Output;
        return std::pair<int, int>{InkOf(ReadPng(name + ".png")), InkOf(ReadPng(name + "-pdf.png"))};
    };
    const auto letter = ink("x");
    const struct {
        const char* Written;
        const char* Pasted;
    } pairs[] = {{"x^{\\prime}", "x'"}, {"x^{\\prime\\prime}", "x''"}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.Written);
        const auto written = ink(pair.Written);
        const auto pasted = ink(pair.Pasted);
        // At least three quarters of the pasted prime's ink, on the screen and in the PDF.
        EXPECT_GE(4 * (written.first - letter.first), 3 * (pasted.first - letter.first)) << "screen";
        EXPECT_GE(4 * (written.second - letter.second), 3 * (pasted.second - letter.second)) << "PDF";
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
