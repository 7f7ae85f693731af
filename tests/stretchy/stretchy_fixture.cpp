#include "stretchy_fixture.h"

namespace stretchy_test {

void StretchyTest::SetUp() {
    SetGrayMode(false);
    SetTextQuality(2);
    FakeFace s12 = Face(eq_.GetFontName(12)->c_str());
    FakeFace s9 = Face(eq_.GetFontName(9)->c_str());
    FakeFace s5 = Face(eq_.GetFontName(5)->c_str());

    // Over brace designs 40, 60 and 90 px wide, 10 px high; under brace designs reach 2 px below the baseline.
    const uint16_t over = eq_.GetEffectiveSymbol(353).code;
    const int32_t widths[3] = {40, 60, 90};
    for (uint16_t k = 0; k < 3; ++k) {
        Put(s12, static_cast<uint16_t>(over + k), Px(widths[k] + 2, 1, 0, widths[k] + 1, 10));
    }
    const uint16_t under = eq_.GetEffectiveSymbol(478).code;
    for (uint16_t k = 0; k < 3; ++k) {
        Put(s12, static_cast<uint16_t>(under + k), Px(widths[k], 0, -2, widths[k], 8));
    }
    // Brace pieces: each 4 px of ink on a 5 px advance; the top piece reaches 1 px below its baseline, the middle
    // piece 9 px above it.
    Put(s9, eq_.GetEffectiveSymbol(357).code, Px(5, 0, -1, 4, 5));
    Put(s9, eq_.GetEffectiveSymbol(356).code, Px(5, 0, 0, 4, 9));
    Put(s9, eq_.GetEffectiveSymbol(354).code, Px(5, 0, 0, 4, 5));
    Put(s9, eq_.GetEffectiveSymbol(355).code, Px(5, 0, 0, 4, 5));

    // Large integral designs of every shape: 20, 30, 40, 50 and 60 px high, 10 px of ink on a 12 px advance.
    for (uint32_t shape = 0; shape < 3; ++shape) {
        const uint16_t first = ceqn_table::GetIntegralSymbol(shape + 6).code;
        for (uint16_t k = 0; k < 5; ++k) {
            Put(s12, static_cast<uint16_t>(first + k), Px(12, 1, -5, 11, 15 + 10 * k));
        }
    }
    // Integral pieces: the top piece has a bearing of 1 and 8 px of ink, the bottom piece a bearing of 2.
    Put(s9, eq_.GetEffectiveSymbol(231).code, Px(10, 1, 0, 9, 10));
    Put(s9, eq_.GetEffectiveSymbol(230).code, Px(10, 1, 0, 9, 4));
    Put(s9, eq_.GetEffectiveSymbol(229).code, Px(10, 2, -10, 9, 0));
    Put(s9, ceqn_table::GetIntegralSymbol(0).code, Px(12, 1, -4, 11, 10));
    // The division glyph: 5 px of ink.
    Put(s12, eq_.GetEffectiveSymbol(410).code, Px(6, 0, -3, 5, 11));
    Put(s5, eq_.GetEffectiveSymbol(665).code, Px(10, 0, 0, 10, 10));
    Put(s5, eq_.GetEffectiveSymbol(666).code, Px(10, 0, 0, 10, 10));

    auto fake = std::make_unique<FakeFontService>();
    fake->AddFace(std::move(s12));
    fake->AddFace(std::move(s9));
    fake->AddFace(std::move(s5));
    fonts_ = std::make_unique<ScopedReferenceFonts>(std::move(fake));
}

void StretchyTest::TearDown() {
    for (ceq* n : owned_) {
        ceq::DeleteTree(n);
    }
    fonts_.reset();
    SetGrayMode(true);
}

ceq* StretchyTest::Symbol(uint32_t subtype, uint32_t size, bool withRecord) {
    ceq* holder = ceq::Create(ceq::kTemplate, 0, 0);
    holder->size = size;
    ceq* node = ceq::Create(ceq::kStretchy, subtype, 0);
    node->size = size;
    if (withRecord) {
        node->info = new cinfo_stretch();
    }
    ceq::SetChildren(holder, node);
    owned_.push_back(holder);
    return node;
}

ceq* StretchyTest::Box(const myrect& box, int32_t inkTop, int32_t inkBottom, int32_t baseline, bool withChild) {
    ceq* b = ceq::Create(ceq::kBox, 0, 0);
    b->box = box;
    b->ink.Set(0, inkTop, box.Width(), inkBottom);
    b->baseline = baseline;
    if (withChild) {
        ceq::SetChildren(b, ceq::Create(ceq::kChar, 0, 'x'));
    }
    owned_.push_back(b);
    return b;
}

}  // namespace stretchy_test
