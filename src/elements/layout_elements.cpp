// Layouts of the small elements of a row: alignment marks, spaces, fills, struts, wide symbols, large operators
// and integral signs.
#include <algorithm>

#include "elements/celem_align.h"
#include "elements/celem_hfill.h"
#include "elements/celem_integral.h"
#include "elements/celem_largeop.h"
#include "elements/celem_mathstrut.h"
#include "elements/celem_mathstrut_ascent.h"
#include "elements/celem_mathstrut_descent.h"
#include "elements/celem_mathstrut_h.h"
#include "elements/celem_space.h"
#include "elements/celem_widesymbol.h"
#include "elements/layout_common.h"

using namespace qxlayout;

namespace {

// Sizes each small element on its own, filling in its box, ink and baseline from the zoom, the
// parent's size or a measured glyph. Struts take the parent's size through ParentShares; symbols
// go through MeasureSymbolGlyph and use the glyph's bounds. Large operators and integral signs are
// then centred on the math axis with AxisOffset. The row layout builds on these results:
// celem_box::PairAdvance reads the widths, and celem_box::LayoutRow shifts the children until
// their baselines meet.
constexpr uint32_t kSymIntegral = 228;

// Ascent and descent shares of the parent's size, zoomed.
struct Shares {
    float z;
    int32_t a;
    int32_t d;
};
// The shares are truncated separately, so a + d can fall short of z: with z 10 and entry 98 at 25
// they are 7 and 2.
Shares ParentShares(ceqn* eq, const ceq* node) {
    const float P = ParentSizePoints(eq, node);
    Shares s{};
    s.z = eq->ApplyZoom(P);
    s.a = TruncToInt(s.z * (100.0f - EntryValue(eq, 98)) / 100.0f);
    s.d = TruncToInt(s.z * EntryValue(eq, 98) / 100.0f);
    return s;
}

// Distance from the baseline up to the math axis.
int32_t AxisOffset(ceqn* eq, const ceq* node) {
    const Shares s = ParentShares(eq, node);
    // The axis is the middle of the parent's ascent plus descent; shares 7 and 2 put it 7 - 9 / 2
    // = 3 above the baseline.
    return SatSub(s.a, SatAdd(s.d, s.a) / 2);
}

void MeasureSymbolGlyph(ceqn* eq, ceq* node, uint32_t symbolId) {
    node->glyph.style = eq->GetNodeFontStyle(node);
    const float ps = eq->GetNodeSymbolPointSize(node);
    // Without a positive symbol size the glyph keeps the size it already has.
    if (ps > 0) {
        node->glyph.size = ps;
    }
    const ceqn_symbol sym = eq->GetEffectiveSymbol(symbolId);
    node->glyph.code = sym.code;
    node->glyph.doubleByte = false;
    eq->GetNodeFontName(node, node->glyph.face);
    // Measured last, once style, size, code and face are all set.
    node->glyph.Measure(static_cast<float>(eq->zoom));
}

// A node without a large operator record stands for a single sign.
uint32_t CopyCount(const ceq* node) {
    ceq_info* info = ceq::GetInfo(node);
    if (info != nullptr && info->IsKindOf(cinfo_largeop::kClassName)) {
        return static_cast<cinfo_largeop*>(info)->GetCount();
    }
    return 1;
}

int32_t BoundsWidth(const ceq* n) { return SatSub(n->glyph.bounds.right, n->glyph.bounds.left); }
int32_t BoundsHeight(const ceq* n) { return SatSub(n->glyph.bounds.bottom, n->glyph.bounds.top); }

}  // namespace

void celem_align::Layout(ceqn* eq, ceq* node) const {
    if (eq == nullptr || node == nullptr) {
        return;
    }
    // Clamped before the cast, as a larger unsigned zoom would turn negative.
    const int32_t z = static_cast<int32_t>(std::min<uint32_t>(eq->zoom, INT32_MAX));
    node->box.Set(0, 0, 0, z / 50);
    // The mark takes no room in the row but has ink on both sides: zoom 200 gives ink from -2 to 2
    // and a height of 4.
    node->ink.Set(-(z / 100), 0, z / 100, z / 50);
    node->baseline = z / 50;
}

void celem_space::Layout(ceqn* eq, ceq* node) const {
    if (eq == nullptr || node == nullptr) {
        return;
    }
    const float P = ParentSizePoints(eq, node);
    const float a = eq->ApplyZoom(P) * (100.0f - EntryValue(eq, 98)) / 100.0f;
    const int32_t r = RoundToInt(a) / 2;
    const float point = eq->ApplyZoom(1.0f);
    // Half the parent's ascent, but at least one zoomed point high.
    const float h = point < static_cast<float>(r) ? static_cast<float>(r) : point;
    int32_t w;
    if (node->subtype == 0) {
        // celem_box::PairAdvance takes one zoomed point off a template or row character standing
        // before this space, so together they add next to nothing.
        w = TruncToInt(point);
    } else if (node->subtype >= 30 && node->subtype <= 39 && node->previous == nullptr) {
        // These kinds have no width at the start of a row.
        w = 0;
    } else {
        w = RoundToInt(eq->GetSpaceWidth(node->subtype, eq->GetNodePointSize(node)));
    }
    node->box.Set(0, 0, w, TruncToInt(h));
    node->ink = node->box;
    node->baseline = node->ink.bottom;
}

void celem_hfill::Layout(ceqn* eq, ceq* node) const {
    if (eq == nullptr || node == nullptr) {
        return;
    }
    const int32_t z = static_cast<int32_t>(std::min<uint32_t>(eq->zoom, INT32_MAX));
    node->box.Set(0, 0, 0, z / 50);
    node->ink = node->box;
    node->baseline = z / 50;
}

void celem_mathstrut::Layout(ceqn* eq, ceq* node) const {
    if (eq == nullptr || node == nullptr) {
        return;
    }
    const Shares s = ParentShares(eq, node);
    const int32_t point = TruncToInt(eq->ApplyZoom(1.0f));
    node->box.Set(0, 0, 0, SatAdd(s.a, s.d));
    // The ink reaches a point to either side although the box has no width.
    node->ink.Set(SatSub(0, point), 0, point, SatAdd(s.a, s.d));
    node->baseline = s.a;
}

void celem_mathstrut_ascent::Layout(ceqn* eq, ceq* node) const {
    if (eq == nullptr || node == nullptr) {
        return;
    }
    const Shares s = ParentShares(eq, node);
    node->box.Set(0, 0, 0, s.a);
    node->ink = node->box;
    node->baseline = s.a;
}

void celem_mathstrut_descent::Layout(ceqn* eq, ceq* node) const {
    if (eq == nullptr || node == nullptr) {
        return;
    }
    const Shares s = ParentShares(eq, node);
    node->box.Set(0, 0, 0, s.d);
    node->ink = node->box;
    // With the baseline at the top, the whole strut hangs below it; the ascent strut does the
    // opposite.
    node->baseline = 0;
}

void celem_mathstrut_h::Layout(ceqn* eq, ceq* node) const {
    if (eq == nullptr || node == nullptr) {
        return;
    }
    const Shares s = ParentShares(eq, node);
    node->box.Set(0, 0, 0, 0);
    // The width is held in the ink alone, where celem_box::PairAdvance and HeightStrutWidth look
    // for it.
    node->ink.Set(0, TruncToInt(static_cast<float>(s.a) - eq->ApplyZoom(2.0f)), TruncToInt(s.z), s.a);
    node->baseline = s.a;
}

void celem_widesymbol::Layout(ceqn* eq, ceq* node) const {
    if (eq == nullptr || node == nullptr) {
        return;
    }
    MeasureSymbolGlyph(eq, node, node->subtype);
    node->box.Set(0, 0, BoundsWidth(node), BoundsHeight(node));
    node->ink = node->box;
    node->baseline = node->ink.bottom;
}

void celem_largeop::Layout(ceqn* eq, ceq* node) const {
    if (eq == nullptr || node == nullptr || node->kind != ceq::kLargeOp || node->parent == nullptr) {
        return;
    }
    // The design in effect comes from this equation's own settings (the shared table is never written).
    MeasureSymbolGlyph(eq, node, node->subtype);
    const int64_t copies = static_cast<int64_t>(CopyCount(node)) - 1;
    // Each copy after the first adds one advance: bounds 30, advance 20 and three copies give 30 +
    // 40 - 1 = 69. The 64-bit sum is clamped only at the end.
    const int32_t width = SatInt(BoundsWidth(node) + copies * node->glyph.advance - 1);
    const int32_t height = BoundsHeight(node);
    node->box.Set(0, 0, width, height);
    node->ink = node->box;
    // Half the height plus the axis offset puts the sign's middle on the axis: height 40 and
    // offset 3 give baseline 23, so the axis lies at 20.
    node->baseline = SatAdd(height / 2, AxisOffset(eq, node));
}

void celem_integral::Layout(ceqn* eq, ceq* node) const {
    if (eq == nullptr || node == nullptr) {
        return;
    }
    MeasureSymbolGlyph(eq, node, kSymIntegral);
    const int32_t s = static_cast<int16_t>(eq->GetIntegralSignWidth(node));
    const int32_t bw = BoundsWidth(node);
    // The sign width is a lower limit; wider glyph bounds win.
    const int32_t w = bw > s ? bw : s;
    const int64_t copies = static_cast<int64_t>(CopyCount(node)) - 1;
    const int32_t height = BoundsHeight(node);
    node->box.Set(0, 0, SatInt(copies * node->glyph.advance + w), height);
    node->ink = node->box;
    node->baseline = SatAdd(height / 2, AxisOffset(eq, node));
}
