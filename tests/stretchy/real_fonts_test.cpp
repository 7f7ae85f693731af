// The program's own fonts on Cairo: the sized designs grow, and symbols assembled from pieces leave no gap in
// their ink at 100 % and 400 %.
#include <gtest/gtest.h>

#include <string>

#include "editing/ceqn_editor.h"
#include "elements/ceqn_draw.h"
#include "foundation/helpers.h"
#include "model/info.h"
#include "platform/canvas/cairo_canvas.h"
#include "platform/fonts/program_fonts.h"
#include "stretchy/horizontal.h"
#include "stretchy/integral.h"
#include "stretchy/stretch_common.h"
#include "stretchy/stretch_draw.h"

#include "program_fonts_fixture.h"

namespace QX_TEST_FILE {
namespace {

// Fits symbols with the program's registered fonts and judges them by measured glyphs and painted
// pixels instead of recorded calls. Symbol hangs a stretchy node under a template, and Content
// supplies the box to fit it to. The gap tests stretch the node, move it into an image with a
// margin, draw it and look for the first and last inked row or column; no row or column between
// them may be blank.
class RealFonts : public ProgramFontsTest {
protected:
    ceq* Symbol(uint32_t subtype, bool withRecord) {
        ceq* holder = ceq::Create(ceq::kTemplate, 0, 0);
        ceq* node = ceq::Create(ceq::kStretchy, subtype, 1);
        if (withRecord) {
            node->info = new cinfo_stretch();
        }
        // The node now belongs to the holder's tree, so only the holder goes into owned_; listing
        // both would delete the node twice.
        ceq::SetChildren(holder, node);
        owned_.push_back(holder);
        return node;
    }
    ceq* Content(int32_t w, int32_t h) { return ContentBox(w, h, h / 2); }
};

TEST_F(RealFonts, SizedDesignsStrictlyGrow) {
    ceq* node = Symbol(1, true);
    // Each pair is a symbol row and the number of its last design. The comparison starts from 0,
    // so the first design must have an extent too.
    const uint32_t vertical[][2] = {{ceqn_table::kXintId, 4}};
    for (const auto& v : vertical) {
        ExpectDesignsGrow(node, v[0], v[1], Tall);
    }
    const uint32_t horizontal[][2] = {{353, 2}, {478, 2}, {358, 2}, {483, 2}, {362, 4}, {487, 4}, {524, 4}, {642, 4}};
    for (const auto& v : horizontal) {
        ExpectDesignsGrow(node, v[0], v[1], Wide);
    }
}

TEST_F(RealFonts, AssembledIntegralHasNoGapInItsInk) {
    for (uint32_t zoom : {100u, 400u}) {
        eq_.zoom = zoom;
        ceq* n = Symbol(1, false);  // sized from pieces
        // The content grows with the zoom, to 200 px at 100 % and 800 px at 400 %.
        const int32_t height = 200 * static_cast<int32_t>(zoom) / 100;
        cvariable_integral::Stretch(&eq_, n, Content(40, height));
        ASSERT_GE(n->box.Height(), height - 2);
        n->box.Offset(20, 20);
        CairoCanvas image;
        ASSERT_TRUE(image.Create(n->box.right + 40, n->box.bottom + 40));
        stretchy::DrawIntegral(image, context_, eq_, n, false);
        int32_t first = -1;
        int32_t last = -1;
        for (int32_t y = 0; y < image.Height(); ++y) {
            for (int32_t x = 0; x < image.Width(); ++x) {
                if (Inked(image, x, y)) {
                    first = first < 0 ? y : first;
                    last = y;
                    break;
                }
            }
        }
        // Without any ink first stays -1, and the loop below would start at a row outside the
        // image.
        ASSERT_GE(first, 0) << zoom;
        // A single short piece would have no gap either, so the ink must also span nine tenths of
        // the box, such as 180 rows of 200.
        EXPECT_GE(last - first, n->box.Height() * 9 / 10) << zoom;
        for (int32_t y = first; y <= last; ++y) {
            bool any = false;
            for (int32_t x = 0; x < image.Width() && !any; ++x) {
                any = Inked(image, x, y);
            }
            EXPECT_TRUE(any) << "blank row " << y << " at " << zoom << " %";
        }
    }
}

TEST_F(RealFonts, AssembledHorizontalSymbolsHaveNoGapInTheirInk) {
    for (uint32_t zoom : {100u, 400u}) {
        eq_.zoom = zoom;
        for (uint32_t subtype : {15u, 20u}) {
            ceq* n = Symbol(subtype, true);
            const int32_t width = 300 * static_cast<int32_t>(zoom) / 100;
            if (subtype == 15) {
                cvariable_overbrace::Stretch(&eq_, n, Content(width, 20));
            } else {
                cvariable_underparen::Stretch(&eq_, n, Content(width, 20));
            }
            // A single glyph has no joints, so the scan would prove nothing if the fitting had
            // chosen a sized design.
            ASSERT_FALSE(stretchy::StretchRecord(n)->IsOneGlyph()) << subtype;
            n->box.Offset(20, 20);
            CairoCanvas image;
            ASSERT_TRUE(image.Create(n->box.right + 40, n->box.bottom + 60));
            stretchy::DrawHorizontalSymbol(image, context_, eq_, n);
            int32_t first = -1;
            int32_t last = -1;
            // The scan is turned round, columns outside and rows inside, because these pieces are
            // joined side by side.
            for (int32_t x = 0; x < image.Width(); ++x) {
                for (int32_t y = 0; y < image.Height(); ++y) {
                    if (Inked(image, x, y)) {
                        first = first < 0 ? x : first;
                        last = x;
                        break;
                    }
                }
            }
            ASSERT_GE(first, 0);
            // At 100 % the ink has to span at least 270 of the 300 columns.
            EXPECT_GE(last - first, width * 9 / 10) << subtype << " at " << zoom;
            for (int32_t x = first; x <= last; ++x) {
                bool any = false;
                for (int32_t y = 0; y < image.Height() && !any; ++y) {
                    any = Inked(image, x, y);
                }
                EXPECT_TRUE(any) << "blank column " << x << " of " << subtype << " at " << zoom << " %";
            }
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
