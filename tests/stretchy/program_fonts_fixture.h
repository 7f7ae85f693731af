// The fixture of the tests that fit and draw stretchy symbols with the program's own fonts on Cairo.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "editing/ceqn_editor.h"
#include "elements/ceqn_draw.h"
#include "foundation/font/mychar.h"
#include "foundation/helpers.h"
#include "model/ceq.h"
#include "platform/canvas/cairo_canvas.h"
#include "platform/fonts/program_fonts.h"

// Draws in colour with the program's fonts registered; the trees in owned_ are deleted after each test.
class ProgramFontsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetGrayMode(false);
        ASSERT_TRUE(RegisterProgramFonts(std::string(QX_BIN_DIR) + "/Quintalex Fonts/PDF Fonts/"));
    }
    void TearDown() override {
        for (ceq* n : owned_) {
            ceq::DeleteTree(n);
        }
        SetGrayMode(true);
    }

    // A laid-out content box of w x h, inked all over, with its baseline at `baseline`.
    ceq* ContentBox(int32_t w, int32_t h, int32_t baseline) {
        ceq* b = ceq::Create(ceq::kBox, 0, 0);
        b->box.Set(0, 0, w, h);
        b->ink.Set(0, 0, w, h);
        b->baseline = baseline;
        owned_.push_back(b);
        return b;
    }

    static bool Inked(const CairoCanvas& c, int32_t x, int32_t y) { return c.Pixel(x, y) != kCanvasWhite; }

    // Expects each sized design 0 .. lastDesign of the symbol row to measure more than the one before, by
    // `extent` of its bounds (its height or its width).
    template <class Extent>
    void ExpectDesignsGrow(ceq* node, uint32_t row, uint32_t lastDesign, Extent extent) {
        int32_t last = 0;
        for (uint32_t k = 0; k <= lastDesign; ++k) {
            mychar g;
            eq_.MeasureSymbolGlyph(node, row, k, g);
            const int32_t e = extent(g.bounds);
            EXPECT_GT(e, last) << "row " << row << " design " << k;
            last = e;
        }
    }
    static int32_t Tall(const myrect& r) { return r.bottom - r.top; }
    static int32_t Wide(const myrect& r) { return r.right - r.left; }

    ceqn_editor eq_{ceqn_editor::kBare};
    ceqn_draw context_{&eq_};
    std::vector<ceq*> owned_;
};
