// Fences fitted around contents taller than the point size, laid out whole with the program's own fonts: in the
// semi-fixed modes the fence stands centred on the content's ink, so that a fence as tall as the ink or taller holds
// it from end to end and a shorter one shares its shortfall between its two ends, at every size and zoom; a fence
// around a content within the point size stays centred on the content's box, as a character of that size sits. The
// drawing fills each fence's box, as the layout placed it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/myinputstream.h"
#include "model/info.h"
#include "model/qxf_equation.h"
#include "model/qxf_reader.h"
#include "support/ink_rows.h"
#include "support/render_png.h"

#include "program_fonts_fixture.h"

namespace QX_TEST_FILE {
namespace {

// The rows of a picture's ink between two columns (right exclusive): first and last, -1 with none. Ink is any pixel
// that is not near white, the smoothed edges of a glyph's thin ends included.
std::pair<int32_t, int32_t> InkRows(const CairoCanvas& c, int32_t left, int32_t right) {
    return testtools::InkRowsBetween(c.Width(), c.Height(), left, right, [&c](int32_t x, int32_t y) {
        const CanvasColor p = c.Pixel(x, y);
        return CanvasRed(p) < 200 && CanvasGreen(p) < 200 && CanvasBlue(p) < 200;
    });
}

class FittedFences : public ProgramFontsTest {
protected:
    // Reads the QXF content (the fence template first in its row) with the full size `points` in place of the
    // equation's tree; false when the text does not read.
    bool Load(const std::string& content, float points) {
        const std::string text = "\\INFORMATION{\\VERSION(5, 7, 0)}\\SETTING{}\\CONTENT{" + content + "}";
        ceqn_import_mgr reader;
        mybufferinputstream stream(text.data(), static_cast<uint32_t>(text.size()));
        ceq* root = reader.Import(&stream, 0, &eq_);
        if (root == nullptr) {
            return false;
        }
        QxfAdoptSettings(reader.settings, eq_);
        eq_.GetSize(0)->unit = cunit::kPoint;
        eq_.GetSize(0)->value = points;
        ceq::DeleteTree(eq_.root);
        eq_.SetRoot(root);
        return true;
    }
};

// The contents, each between a pair of fences in the mode that the text names with %d, and the most a fence may
// fall short of the ink in increments (a quarter of the point size): the glyph fences and the angle brackets round
// the ink's excess over the point size to the nearest increment, the bars drop what is short of a whole one.
struct Content {
    const char* name;
    const char* qxf;
    double shortfall;
};
const Content kContents[] = {
    // \left(\frac{n}{k}\right): the fraction keeps room above its numerator's letters in its box.
    {"fraction", "\\B{\\T(0,%d){\\B{\\T(6){\\B{\\C(k)}\\B{\\C(n)}\\V(23)}}\\V(3)\\V(4)}}", 0.5},
    {"binomial", "\\B{\\T(0,%d){\\B{\\T(52){\\B{\\C(n)}\\B{\\C(k)}}}\\V(3)\\V(4)}}", 0.5},
    {"bracketed fraction", "\\B{\\T(0,%d){\\B{\\T(6){\\B{\\C(y)}\\B{\\C(b)}\\V(23)}}\\V(5)\\V(6)}}", 0.5},
    {"braced fraction of fractions",
     "\\B{\\T(0,%d){\\B{\\T(6){\\B{\\T(6){\\B{\\C(k)}\\B{\\C(n)}\\V(23)}}\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}"
     "\\V(23)}}\\V(7)\\V(8)}}",
     0.5},
    {"angle-bracketed fraction", "\\B{\\T(0,%d){\\B{\\T(6){\\B{\\C(k)}\\B{\\C(n)}\\V(23)}}\\V(9)\\V(10)}}", 0.5},
    {"binomial between double bars", "\\B{\\T(0,%d){\\B{\\T(52){\\B{\\C(n)}\\B{\\C(k)}}}\\V(24)\\V(24)}}", 1.0},
};

std::string WithMode(const char* qxf, uint32_t mode) {
    std::string out(qxf);
    out.replace(out.find("%d"), 2, std::to_string(mode));
    return out;
}

TEST_F(FittedFences, SemiFixedFencesStandCentredOnATallContentsInk) {
    for (const Content& c : kContents) {
        for (const uint32_t mode : {3u, 4u}) {
            for (const float points : {10.0f, 12.0f, 18.0f, 24.0f}) {
                ASSERT_TRUE(Load(WithMode(c.qxf, mode), points)) << c.name;
                for (const uint32_t zoom : {100u, 150u, 200u, 250u, 300u, 400u}) {
                    SCOPED_TRACE(::testing::Message() << c.name << " mode " << mode << " at " << points << " pt, "
                                                      << zoom << " %");
                    CairoCanvas picture;
                    std::string error;
                    ASSERT_TRUE(RenderEquationToCanvas(eq_, zoom, picture, &error)) << error;
                    ceq* t = eq_.root->firstChild;
                    ASSERT_EQ(static_cast<const cinfo_align*>(ceq::GetInfo(t))->mode, mode);
                    ceq* slot = t->firstChild;
                    myrect box;
                    myrect ink;
                    eq_.GetAbsoluteRects(slot, box, ink);
                    const int32_t inkHeight = ink.Height();
                    const double ptz = points * zoom / 100.0;
                    ASSERT_GT(inkHeight, ptz) << "a content taller than the point size";
                    // The drawn content is its ink rectangle.
                    const mypoint origin = picture.WindowOrigin();
                    const auto [contentTop, contentBottom] =
                        InkRows(picture, box.left - origin.x, box.right - origin.x);
                    EXPECT_NEAR(contentTop, ink.top - origin.y, 1);
                    EXPECT_NEAR(contentBottom, ink.bottom - 1 - origin.y, 1);
                    for (ceq* fence : {slot->next, slot->next->next}) {
                        myrect fenceBox;
                        myrect fenceInk;
                        eq_.GetAbsoluteRects(fence, fenceBox, fenceInk);
                        const int32_t above = ink.top - fenceBox.top;
                        const int32_t below = fenceBox.bottom - ink.bottom;
                        const int32_t shortfall = inkHeight - fenceBox.Height();
                        EXPECT_LE(std::abs(above - below), 1) << "centred on the ink: " << above << " above, "
                                                              << below << " below";
                        EXPECT_LE(shortfall, c.shortfall * ptz / 4.0 + 1.0);
                        EXPECT_GE(std::min(above, below), shortfall > 0 ? -(shortfall + 1) / 2 : 0);
                        // The fence's drawing fills its box.
                        const auto [top, bottom] = InkRows(picture, fenceBox.left - origin.x,
                                                           fenceBox.right - origin.x);
                        EXPECT_NEAR(top, fenceBox.top - origin.y, 1) << "the fence's drawn top";
                        EXPECT_NEAR(bottom, fenceBox.bottom - 1 - origin.y, 1) << "the fence's drawn bottom";
                    }
                }
            }
        }
    }
}

// Around a row of letters within the point size, a semi-fixed fence is the point size tall and stands centred on
// the row's box: the same letters' height, whichever letters the row holds.
TEST_F(FittedFences, SemiFixedFencesAroundShortLettersSitAsACharacter) {
    for (const uint32_t mode : {3u, 4u}) {
        for (const uint32_t zoom : {100u, 200u, 400u}) {
            SCOPED_TRACE(::testing::Message() << "mode " << mode << " at " << zoom << " %");
            std::vector<std::pair<int32_t, int32_t>> ends;
            for (const char* letters : {"a", "b", "y", "by"}) {
                SCOPED_TRACE(letters);
                const std::string row = std::string("\\B{\\C(") + letters + ")}";
                ASSERT_TRUE(Load(WithMode("\\B{\\T(0,%d){", mode) + row + "\\V(3)\\V(4)}}", 12.0f));
                CairoCanvas picture;
                std::string error;
                ASSERT_TRUE(RenderEquationToCanvas(eq_, zoom, picture, &error)) << error;
                ceq* slot = eq_.root->firstChild->firstChild;
                myrect box;
                myrect ink;
                eq_.GetAbsoluteRects(slot, box, ink);
                ASSERT_LE(ink.Height(), 12 * static_cast<int32_t>(zoom) / 100) << "letters within the point size";
                myrect fenceBox;
                myrect fenceInk;
                eq_.GetAbsoluteRects(slot->next, fenceBox, fenceInk);
                EXPECT_LE(std::abs((fenceBox.top - box.top) - (box.bottom - fenceBox.bottom)), 1);
                // Measured from the row's baseline.
                const int32_t baseline = box.top + slot->baseline;
                ends.emplace_back(fenceBox.top - baseline, fenceBox.bottom - baseline);
                EXPECT_EQ(ends.back(), ends.front());
            }
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
