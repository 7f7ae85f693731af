// The stretchy symbols with the program's own fonts on Cairo: fences assembled from pieces leave no gap in their
// ink, every fence's sized designs grow, and golden pictures of each family of symbols, fitted and drawn at 200 %.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "editing/ceqn_editor.h"
#include "elements/ceqn_draw.h"
#include "foundation/helpers.h"
#include "model/color_table.h"
#include "model/info.h"
#include "platform/canvas/cairo_canvas.h"
#include "platform/fonts/program_fonts.h"
#include "stretchy/angle_bar.h"
#include "stretchy/arrow.h"
#include "stretchy/corner.h"
#include "stretchy/division.h"
#include "stretchy/fence.h"
#include "stretchy/frame.h"
#include "stretchy/harpoon.h"
#include "stretchy/horizontal.h"
#include "stretchy/integral.h"
#include "stretchy/radical.h"
#include "program_fonts_fixture.h"
#include "support/render_png.h"

namespace QX_TEST_FILE {
namespace {

namespace fs = std::filesystem;

// What a symbol is fitted to: a content box (w x h, baseline at three quarters) or, for arrows, a length; the
// integral count or frame style; a background colour id for frames.
struct Sample {
    // Selects the case in Fitted's switch and, when drawing, the handler that GetVariableHandler
    // returns; a value with no case there is reported as a test failure.
    uint32_t subtype;
    // Given at 100 % and scaled by Fitted, so 40 becomes 80 at zoom 200. The arrow and harpoon
    // cases are the exception: they get this number unscaled as their length.
    int32_t w = 40;
    int32_t h = 20;
    // The stroke cases 21, 36 and 37 overwrite this with a value taken from the zoom, so setting
    // it in their samples has no effect.
    uint32_t param = 1;
    // Read for subtype 38 only. A non-zero id has to be one that SetUp added to the equation's
    // colour table, which is 9 here.
    uint32_t background = 0;
};

// Shared steps for the picture tests: Fitted builds and sizes one node, Draw lays a list of them
// out on a canvas, and ExpectGolden compares that canvas with a stored picture. All of them read
// the zoom from eq_, so a test sets it before calling them.
class StretchyPictures : public ProgramFontsTest {
protected:
    void SetUp() override {
        ProgramFontsTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the code below would go on with a half-prepared fixture.
        if (HasFatalFailure()) {
            return;
        }
        // The background that samples refer to by id 9; changing the id here means changing it in
        // FramesAndBackgrounds too.
        color_unit_t yellow{};
        yellow.id = 9;
        yellow.rgb = CanvasRgb(255, 240, 150);
        yellow.model = color_unit_t::kModelRgb;
        ASSERT_TRUE(eq_.colors.Add(&yellow));
    }

    // The baseline is rounded down by integer division: a height of 20 gives 15, a height of 10
    // gives 7.
    ceq* Content(int32_t w, int32_t h) { return ContentBox(w, h, h * 3 / 4); }

    // The sample's node in its own template holder, fitted at the equation's zoom; its box is then moved to (0, 0).
    ceq* Fitted(const Sample& s) {
        // The holder is more than a container for ownership: Draw reaches it through n->parent and
        // needs its box to paint the background of a frame.
        ceq* holder = ceq::Create(ceq::kTemplate, 0, 0);
        holder->info = new cinfo_align();
        ceq* n = nullptr;
        // Frames come from their own factory, which takes the style, and are the only nodes given
        // a background. The others get an empty cinfo_stretch record before fitting, because the
        // fit notes its choice of one glyph or pieces there.
        if (s.subtype == 38) {
            n = cvariable_box::Create(s.param);
            n->background = s.background;
        } else {
            n = ceq::Create(ceq::kStretchy, s.subtype, s.param);
            n->info = new cinfo_stretch();
        }
        // The node is linked under the holder first, and only the holder goes into owned_; the
        // node is not listed there separately.
        ceq::SetChildren(holder, n);
        owned_.push_back(holder);
        const uint32_t zoom = eq_.zoom;
        // The zoom is made signed before the product, and the division comes last so that no
        // fraction is lost early: 50 at zoom 200 is 50 * 200 / 100 = 100.
        ceq* c = Content(s.w * static_cast<int32_t>(zoom) / 100, s.h * static_cast<int32_t>(zoom) / 100);
        const uint32_t length = static_cast<uint32_t>(s.w);
        ceqn* e = &eq_;
        switch (s.subtype) {
            case 0: cvariable_sqrt::Stretch(e, n, c); break;
            case 62: cvariable_rsqrt::Stretch(e, n, c); break;
            case 1: case 2: case 43: case 44: cvariable_integral::Stretch(e, n, c); break;
            case 3: cvariable_lparen::Stretch(e, n, c); break;
            case 4: cvariable_rparen::Stretch(e, n, c); break;
            case 5: cvariable_lbracket::Stretch(e, n, c); break;
            case 6: cvariable_rbracket::Stretch(e, n, c); break;
            case 7: cvariable_lbrace::Stretch(e, n, c); break;
            case 8: cvariable_rbrace::Stretch(e, n, c); break;
            case 9: cvariable_langle::Stretch(e, n, c); break;
            case 10: cvariable_rangle::Stretch(e, n, c); break;
            case 11: cvariable_lfloor::Stretch(e, n, c); break;
            case 12: cvariable_rfloor::Stretch(e, n, c); break;
            case 13: cvariable_lceil::Stretch(e, n, c); break;
            case 14: cvariable_rceil::Stretch(e, n, c); break;
            case 15: cvariable_overbrace::Stretch(e, n, c); break;
            case 16: cvariable_underbrace::Stretch(e, n, c); break;
            case 17: cvariable_overbracket::Stretch(e, n, c); break;
            case 18: cvariable_underbracket::Stretch(e, n, c); break;
            case 19: cvariable_overparen::Stretch(e, n, c); break;
            case 20: cvariable_underparen::Stretch(e, n, c); break;
            case 21: case 36: case 37:  // strokes take the box their template gives them
                // These have no Stretch call here, so the box and the param are set by hand. The
                // param is a whole number that follows the zoom: 1 at 100 %, 2 at 200 %, 4 at 400
                // %.
                n->box.Set(0, 0, c->box.Width(), c->box.Height());
                n->param = static_cast<uint32_t>(zoom / 100);
                break;
            case 22: cvariable_vertical_line::Stretch(e, n, c); break;
            // The rules (23, 25 and 58) take only the width of the content and a fixed 3, so the
            // sample's height does not affect their fit.
            case 23: cvariable_horizontal_line::Stretch(e, n, c->box.Width(), 3); break;
            case 24: cvariable_vertical_double_line::Stretch(e, n, c); break;
            case 25: cvariable_horizontal_double_line::Stretch(e, n, c->box.Width(), 3); break;
            case 29: cvariable_leftarrow::Stretch(e, n, length); break;
            case 30: cvariable_rightarrow::Stretch(e, n, length); break;
            case 31: cvariable_leftrightarrow::Stretch(e, n, length); break;
            case 32: cvariable_division::Stretch(e, n, c, 0, 10); break;
            case 33: cvariable_lbbracket::Stretch(e, n, c); break;
            case 34: cvariable_rbbracket::Stretch(e, n, c); break;
            case 35: cvariable_rdivision::Stretch(e, n, c, 0, 0, 10); break;
            case 38: cvariable_box::Stretch(e, n, c); break;
            case 39: cvariable_lopenbracket::Stretch(e, n, c); break;
            case 40: cvariable_ropenbracket::Stretch(e, n, c); break;
            case 41: cvariable_overtilde::Stretch(e, n, c); break;
            case 42: cvariable_overhat::Stretch(e, n, c); break;
            case 45: cvariable_sright_lleft_arrows::Stretch(e, n, length); break;
            case 46: cvariable_lright_sleft_arrows::Stretch(e, n, length); break;
            case 47: cvariable_lright_lleft_arrows::Stretch(e, n, length); break;
            case 48: cvariable_sright_lleft_harpoons::Stretch(e, n, length); break;
            case 49: cvariable_lright_sleft_harpoons::Stretch(e, n, length); break;
            case 50: cvariable_lright_lleft_harpoons::Stretch(e, n, length); break;
            case 51: cvariable_left_harpoon_up::Stretch(e, n, length); break;
            case 52: cvariable_left_harpoon_down::Stretch(e, n, length); break;
            case 53: cvariable_right_harpoon_up::Stretch(e, n, length); break;
            case 54: cvariable_right_harpoon_down::Stretch(e, n, length); break;
            case 57: cvariable_vertical_triple_line::Stretch(e, n, c); break;
            case 58: cvariable_horizontal_triple_line::Stretch(e, n, c->box.Width(), 3); break;
            case 63: cvariable_ulcorner::Stretch(e, n, c); break;
            case 64: cvariable_urcorner::Stretch(e, n, c); break;
            case 65: cvariable_llcorner::Stretch(e, n, c); break;
            case 66: cvariable_lrcorner::Stretch(e, n, c); break;
            case 67: cvariable_ullcorner::Stretch(e, n, c); break;
            case 68: cvariable_ulrcorner::Stretch(e, n, c); break;
            // This failure is not fatal: the unfitted node is still returned and drawn, and the
            // message names the subtype that lacks a case.
            default: ADD_FAILURE() << "no fitting for " << s.subtype; break;
        }
        // Draw places nodes with Offset, which is relative, so each box must start from the origin
        // for x and y to be its real position.
        n->box.Offset(-n->box.left, -n->box.top);
        return n;
    }

    // Fits the symbols and draws them left to right in rows 1000 pixels wide, 12 pixels apart; rows are 40 pixels
    // apart, as the pieces of some symbols reach beyond their boxes.
    void Draw(const std::vector<Sample>& samples, CairoCanvas& image) {
        // Everything is fitted before anything is drawn, since the canvas can only be created once
        // all the boxes and row breaks are known.
        std::vector<ceq*> nodes;
        for (const Sample& s : samples) {
            nodes.push_back(Fitted(s));
        }
        constexpr int32_t kGap = 12;
        constexpr int32_t kRowGap = 40;
        constexpr int32_t kRowWidth = 1000;
        int32_t x = kGap;
        int32_t y = kRowGap;
        int32_t rowHeight = 0;
        int32_t width = 0;
        for (ceq* n : nodes) {
            // The first test keeps a symbol wider than the row from wrapping when it already
            // stands at the row's start, which would only add an empty row above it.
            if (x > kGap && x + n->box.Width() > kRowWidth) {
                x = kGap;
                y += rowHeight + kRowGap;
                rowHeight = 0;
            }
            n->box.Offset(x, y);
            x += n->box.Width() + kGap;
            // By now x includes the gap after the symbol, so the right margin is already counted:
            // one symbol 100 wide gives 12 + 100 + 12 = 124.
            width = std::max(width, x);
            rowHeight = std::max(rowHeight, n->box.Height());
        }
        ASSERT_TRUE(image.Create(width, y + rowHeight + kRowGap));
        for (ceq* n : nodes) {
            // DrawFill takes the holder and the node, with the node's box relative to the holder.
            // The holder therefore takes over the position, say (12, 40), and the node drops to
            // (0, 0). Afterwards the node gets its canvas position back for its own Draw, which
            // comes second so that the frame's lines lie over the fill.
            if (n->subtype == 38 && n->kind == ceq::kStretchy) {
                ceq* holder = n->parent;
                holder->box = n->box;
                n->box.Offset(-holder->box.left, -holder->box.top);
                cvariable_box::DrawFill(&image, &context_, &eq_, holder, n);
                n->box = holder->box;
            }
            ceqn::GetVariableHandler(n->subtype)->Draw(&image, &context_, &eq_, n);
        }
    }

    void ExpectGolden(const char* name, const std::vector<Sample>& samples) {
        CairoCanvas image;
        Draw(samples, image);
        const fs::path goldens = fs::path(QX_TEST_DATA_DIR) / "golden";
        const fs::path actualDir = fs::path(QX_BIN_DIR) / "golden-actual";
        fs::create_directories(actualDir);
        const std::string actual = (actualDir / (std::string(name) + ".png")).string();
        // Written before any comparison, so the picture is there to look at when the golden is
        // absent or differs.
        ASSERT_TRUE(image.WritePng(actual)) << actual;
        const fs::path golden = goldens / (std::string(name) + ".png");
        // Being set is enough, even to an empty value. The new picture then replaces the golden
        // and the test ends without comparing anything.
        if (std::getenv("QX_REGENERATE_GOLDENS") != nullptr) {
            fs::copy_file(actual, golden, fs::copy_options::overwrite_existing);
            return;
        }
        ASSERT_TRUE(fs::exists(golden)) << "no golden picture " << golden
                                        << ": take it with the regenerate_goldens target and check it by eye";
        const PngComparison r =
            ComparePng(actual, golden.string(), (actualDir / (std::string(name) + "-diff.png")).string());
        EXPECT_TRUE(r.match) << name << ": " << r.message << "; actual picture " << actual;
    }
};

TEST_F(StretchyPictures, AssembledFencesHaveNoGapInTheirInk) {
    for (uint32_t zoom : {100u, 400u}) {
        eq_.zoom = zoom;
        for (uint32_t subtype : {3u, 5u, 7u, 33u}) {
            CairoCanvas image;
            // One fence per picture, so that ink from a neighbour cannot hide a gap. The content
            // is 200 high at 100 % and 800 at 400 %.
            Draw({{subtype, 20, 200}}, image);
            int32_t first = -1;
            int32_t last = -1;
            std::vector<bool> rows(static_cast<size_t>(image.Height()), false);
            for (int32_t y = 0; y < image.Height(); ++y) {
                for (int32_t x = 0; x < image.Width() && !rows[static_cast<size_t>(y)]; ++x) {
                    rows[static_cast<size_t>(y)] = Inked(image, x, y);
                }
                if (rows[static_cast<size_t>(y)]) {
                    first = first < 0 ? y : first;
                    last = y;
                }
            }
            // Must stop the test here: with no ink, first stays -1 and would become a huge index
            // into rows below.
            ASSERT_GE(first, 0) << subtype << " at " << zoom;
            // The ink has to span nine tenths of the content: 180 rows at 100 %, 720 at 400 %.
            // Otherwise a short fence without gaps would pass.
            EXPECT_GE(last - first + 1, 200 * static_cast<int32_t>(zoom) / 100 * 9 / 10) << subtype << " at " << zoom;
            for (int32_t y = first; y <= last; ++y) {
                EXPECT_TRUE(rows[static_cast<size_t>(y)]) << "blank row " << y << " in fence " << subtype << " at "
                                                          << zoom << " %";
            }
        }
    }
}

// The pieces of the horizontal braces, brackets and parentheses are drawn on the baseline their fit gives: their
// ink fills the box, neither above nor below it, whatever the font's pieces rest on.
TEST_F(StretchyPictures, HorizontalPiecesKeepToTheirBox) {
    for (uint32_t zoom : {100u, 400u}) {
        eq_.zoom = zoom;
        for (uint32_t subtype : {15u, 16u, 17u, 18u, 19u, 20u}) {
            ceq* n = Fitted({subtype, 220, 10});
            const cinfo_stretch* record = static_cast<const cinfo_stretch*>(n->info);
            // The check is about pieces, so the width of 220 has to be enough for every subtype at
            // both zooms; a single design would make the test meaningless.
            ASSERT_FALSE(record->IsOneGlyph()) << subtype;
            // Leaves a margin round the box, 20 at the sides and 40 above and below, so that ink
            // straying out of it lands on the canvas and is seen.
            n->box.Offset(20, 40);
            CairoCanvas image;
            ASSERT_TRUE(image.Create(n->box.right + 20, n->box.bottom + 40));
            ceqn::GetVariableHandler(subtype)->Draw(&image, &context_, &eq_, n);
            // These starting values lie outside any real result, so a blank picture fails both
            // comparisons.
            int32_t top = image.Height();
            int32_t bottom = -1;
            for (int32_t y = 0; y < image.Height(); ++y) {
                for (int32_t x = 0; x < image.Width(); ++x) {
                    if (Inked(image, x, y)) {
                        top = std::min(top, y);
                        // One past the inked row, to match the box's exclusive bottom edge: ink in
                        // rows 40 to 49 gives 50.
                        bottom = y + 1;
                        break;
                    }
                }
            }
            EXPECT_EQ(top, n->box.top) << subtype << " at " << zoom << " %";
            EXPECT_EQ(bottom, n->box.bottom) << subtype << " at " << zoom << " %";
        }
    }
}

TEST_F(StretchyPictures, EveryFenceRowsDesignsGrowInHeight) {
    const uint32_t rows[][2] = {{282, 4}, {410, 4}, {244, 2}, {395, 2}, {242, 2}, {393, 2}, {531, 2},
                                {535, 2}, {243, 2}, {394, 2}, {266, 2}, {397, 2}, {245, 2}, {396, 2}};
    // One small fitted fence serves all the rows; only the pair of numbers changes from call to
    // call.
    ceq* node = Fitted({3, 10, 10});
    for (const auto& row : rows) {
        ExpectDesignsGrow(node, row[0], row[1], Tall);
    }
}

class StretchyGolden : public StretchyPictures {
protected:
    void SetUp() override {
        StretchyPictures::SetUp();
        // Set after the base SetUp and before any fitting, so a sample of 10 by 90 is fitted to
        // content of 20 by 180.
        eq_.zoom = 200;
    }
};

TEST_F(StretchyGolden, RadicalsIntegralsDivisionsStrokesAndRules) {
    // The order of samples decides where each symbol lands, so inserting or moving one shifts
    // those after it and the golden has to be taken again.
    ExpectGolden("stretchy_radicals_integrals",
                 {{0, 40, 14}, {0, 60, 70}, {62, 40, 14}, {1, 10, 16}, {1, 10, 90}, {2, 10, 16}, {2, 10, 90},
                  {1, 10, 30, 2}, {1, 10, 30, 3}, {43, 10, 30}, {44, 10, 30}, {32, 50, 16}, {35, 50, 40},
                  {21, 20, 30}, {36, 20, 30}, {37, 20, 30}, {23, 60, 4}, {25, 60, 4}, {58, 60, 4}});
}

TEST_F(StretchyGolden, HorizontalBracesHatsAndTildes) {
    std::vector<Sample> samples;
    for (uint32_t subtype : {15u, 16u, 17u, 18u, 19u, 20u, 41u, 42u}) {
        // A narrow and a wide fit of each symbol, 60 and 440 pixels at this zoom.
        samples.push_back({subtype, 30, 10});
        samples.push_back({subtype, 220, 10});
    }
    ExpectGolden("stretchy_horizontal", samples);
}

TEST_F(StretchyGolden, FencesCornersAngleBracketsAndBars) {
    std::vector<Sample> samples;
    for (uint32_t subtype : {3u, 4u, 5u, 6u, 7u, 8u, 11u, 12u, 13u, 14u, 33u, 34u, 39u, 40u}) {
        // Each fence is fitted to low and tall content, 20 and 140 pixels high, while the symbols
        // in the next loop get one height of 80.
        samples.push_back({subtype, 10, 10});
        samples.push_back({subtype, 10, 70});
    }
    for (uint32_t subtype : {63u, 64u, 65u, 66u, 67u, 68u, 9u, 10u, 22u, 24u, 57u}) {
        samples.push_back({subtype, 10, 40});
    }
    ExpectGolden("stretchy_fences", samples);
}

TEST_F(StretchyGolden, ArrowsAndHarpoons) {
    std::vector<Sample> samples;
    for (uint32_t subtype : {29u, 30u, 31u, 45u, 46u, 47u, 48u, 49u, 50u, 51u, 52u, 53u, 54u}) {
        // Only the length matters here, and it stays 140 despite the zoom of 200; the content box
        // made from the default height is not used by these cases.
        samples.push_back({subtype, 140});
    }
    ExpectGolden("stretchy_arrows", samples);
}

TEST_F(StretchyGolden, FramesAndBackgrounds) {
    std::vector<Sample> samples;
    for (uint32_t style = 0; style <= 36; ++style) {
        // Every third style, 0, 3 and so on up to 36, also gets the yellow background, so the
        // picture shows frames both with and without a fill.
        samples.push_back({38, 50, 16, style, style % 3 == 0 ? 9u : 0u});
    }
    // A style number beyond the loop's range, with a background, to pin down what is drawn for it.
    samples.push_back({38, 50, 16, 99, 9});
    ExpectGolden("stretchy_frames", samples);
}

}  // namespace
}  // namespace QX_TEST_FILE
