// A small equation on table-driven fake fonts for exact fitting and drawing numbers. Units per em are 1200, so at
// a 12-pixel em 100 units are one pixel.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "foundation/helpers.h"
#include "editing/ceqn_editor.h"
#include "elements/ceqn_draw.h"
#include "model/ceqn.h"
#include "model/info.h"
#include "platform/canvas/recording_canvas.h"
#include "platform/fonts/code_mapping.h"
#include "platform/fonts/fake_font_service.h"

namespace stretchy_test {

inline FakeFace Face(const char* family) {
    FakeFace f;
    f.family = family;
    f.units.unitsPerEm = 1200;
    f.units.winAscent = 1000;
    f.units.winDescent = 200;
    f.units.avgCharWidth = 600;
    f.units.hheaAscender = 1000;
    f.units.hheaDescender = -200;
    return f;
}

// A glyph in pixels at a 12-pixel em.
inline FakeGlyph Px(int32_t advance, int32_t left, int32_t low, int32_t right, int32_t high) {
    return FakeGlyph{advance * 100, left * 100, low * 100, right * 100, high * 100};
}

inline void Put(FakeFace& face, uint16_t code, FakeGlyph glyph) {
    face.glyphs[CodeToCharacter(code, false)] = glyph;
}

// Every Draw leaves the canvas as it found it.
struct CanvasState {
    CanvasPen pen;
    CanvasBrush brush;
    CanvasColor text;
    BackgroundMode bk;
    explicit CanvasState(const Canvas& c) : pen(c.Pen()), brush(c.Brush()), text(c.TextColor()), bk(c.BkMode()) {}
    bool operator==(const CanvasState& o) const {
        return pen == o.pen && brush == o.brush && text == o.text && bk == o.bk;
    }
};

class StretchyTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A template node (kind 4) of size index `size` holding a new stretchy node of the subtype.
    ceq* Symbol(uint32_t subtype, uint32_t size = 0, bool withRecord = false);
    // A laid-out box with its box, ink and baseline.
    ceq* Box(const myrect& box, int32_t inkTop, int32_t inkBottom, int32_t baseline, bool withChild = false);
    void SetSpacing(uint32_t index, uint32_t unit, float value) { eq_.spacing[index] = cunit(unit, value); }

    ceqn_editor eq_{ceqn_editor::kBare};
    ceqn_draw context_{&eq_};
    RecordingCanvas dc_{2000, 2000};
    std::unique_ptr<ScopedReferenceFonts> fonts_;
    std::vector<ceq*> owned_;
};

}  // namespace stretchy_test
