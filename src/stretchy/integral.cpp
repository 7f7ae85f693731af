// Integral signs whose height follows the integrand: one fitting for the four classes, drawn as one sized design
// repeated by the count, with the contour ellipse or a circular arrow over the signs. The design of the sign is
// the equation's own integral shape, resolved per equation; no shared table is written.
#include "stretchy/integral.h"

#include <cmath>
#include <cstdlib>

#include "elements/ceqn_draw.h"
#include "model/info.h"
#include "stretchy/stretch_common.h"
#include "stretchy/stretch_draw.h"

namespace {

using namespace stretchy;

// Fits an integral sign to its laid-out integrand and later paints it, by one path for all four
// subtypes. Stretch derives the height from the integrand, chooses between one sized design and
// stacked pieces, and leaves the result in the node's box, glyph and record. DrawIntegral reads
// these back, so it needs a fitted node; it repeats the sign and then calls DrawIntegralDecoration
// for the ellipse or arrow.
constexpr uint32_t kLargeRow = ceqn_table::kXintId;  // 529, designs at its code and the four after it
constexpr uint32_t kTopPiece = 231;
constexpr uint32_t kExtensionPiece = 230;
constexpr uint32_t kBottomPiece = 229;
constexpr uint32_t kArrowLeftRow = 665;
constexpr uint32_t kArrowRightRow = 666;
constexpr uint32_t kHighestDesign = 4;

bool IsIntegralSubtype(uint32_t subtype) {
    return subtype == 1 || subtype == 2 || subtype == 43 || subtype == 44;
}

}  // namespace

void cvariable_integral::Stretch(ceqn* eq, ceq* s, ceq* integrand) {
    if (eq == nullptr || s == nullptr || s->parent == nullptr || integrand == nullptr) {
        return;
    }
    const double p = TemplatePoints(*eq, s);
    const double zP = p * ZoomFactor(*eq);
    const double v = SpacingNumber(*eq, 98);
    // The difference c works out as half the zoomed size less b, and places the baseline that far
    // below the sign's middle. With zP 20 and v 30, a is 14, b is 6 and c is 4; a v above 50 makes
    // c negative.
    const double a = zP * (100 - v) / 100;
    const double b = zP * v / 100;
    const double c = a - (a + b) / 2;
    const double pointSize = eq->GetNodeSymbolPointSize(s);

    // Height: symmetric about the integrand's centre line, at least about twice the zoomed size.
    const int64_t inkHalf = integrand->ink.Height() / 2;
    // With box and ink both starting at 0, ink 40 high and zP 12, the value m is 20, half is 20
    // and the height is 2 * 20 - 1 = 39. Ink only 10 high gives m 5, so zP wins and the height is
    // 23.
    const int64_t m = static_cast<int64_t>(integrand->box.top) + inkHalf;
    const double up = static_cast<double>(m) >= zP ? static_cast<double>(m) : zP;
    const double down = static_cast<double>(static_cast<int64_t>(integrand->ink.bottom) - m);
    const double half = down >= up ? down : up;
    const double d = static_cast<double>(std::llabs(m - inkHalf));
    s->box.Set(0, 0, 0, Trunc(2 * (half - d) - 1));

    // A foreign or missing record (an integral element made stretchy keeps its old record) is left alone and
    // the sign is sized as pieces.
    cinfo_stretch* record = StretchRecord(s);
    bool oneGlyph = false;
    if (record != nullptr) {
        // The helpers receive the node and no separate height, so the box is set before they run.
        // Without a record the flag stays false, which is why the design branch can write through
        // the record without a null test.
        oneGlyph = eq->StretchVerticalHelperA(s, kLargeRow, kHighestDesign) ||
                   !eq->PiecesFitHeight3(s, kTopPiece, kExtensionPiece, kBottomPiece);
    }
    const float scale = static_cast<float>(eq->zoom);
    int64_t w;
    if (oneGlyph) {
        const uint32_t variant = eq->StretchVerticalHelperB(s, kLargeRow, kHighestDesign);
        record->oneGlyph = 1;
        record->variant = variant;
        const uint16_t code = DesignCode(eq->GetEffectiveSymbol(kLargeRow).code, variant, kHighestDesign);
        SetSymbolGlyph(*eq, s, kLargeRow, code, pointSize, s->glyph);
        s->glyph.Measure(scale);
        w = static_cast<int64_t>(s->glyph.bounds.right) - s->glyph.bounds.left;
    } else {
        // An earlier fit may have chosen a design; unless that is cleared, DrawIntegral would
        // still take its one-glyph branch.
        if (record != nullptr) {
            record->oneGlyph = 0;
            record->variant = 0;
        }
        SetSymbolGlyph(*eq, s, kTopPiece, eq->GetEffectiveSymbol(kTopPiece).code, pointSize, s->glyph);
        s->glyph.Measure(scale);
        // The top piece stays in the node's glyph and its advance spaces repeated signs. The
        // bottom piece is measured just for its bearing: a right edge of 12 with bearings 2 and -1
        // gives a width of 15.
        mychar bottom;
        SetSymbolGlyph(*eq, s, kBottomPiece, eq->GetEffectiveSymbol(kBottomPiece).code, pointSize, bottom);
        bottom.Measure(scale);
        w = static_cast<int64_t>(s->glyph.bounds.right) + (static_cast<int64_t>(s->glyph.bearing) - bottom.bearing);
    }
    const uint32_t count = IntegralCount(s);
    // Further signs add an advance each, not a full width: w 10, advance 8 and count 3 give 26.
    s->box.right = Sat(w + static_cast<int64_t>(count - 1) * s->glyph.advance);
    s->ink = s->box;
    s->baseline = Trunc(static_cast<double>((static_cast<int64_t>(s->box.top) + s->box.bottom) / 2) + c);
    // The same offset c from its own middle makes this integrand's middle level with the sign's
    // once the baselines meet. Other kinds keep their baseline.
    if (integrand->kind == ceq::kMultiBox) {
        integrand->baseline =
            Trunc(c + (static_cast<double>(integrand->box.top) + static_cast<double>(integrand->box.bottom)) * 0.5);
    }
}

namespace stretchy {

void DrawIntegral(Canvas& dc, ceqn_draw& context, ceqn& eq, ceq* node, bool forContainer) {
    if (node == nullptr) {
        return;
    }
    const uint32_t count = IntegralCount(node);
    const int64_t advance = node->glyph.advance;
    const cinfo_stretch* record = StretchRecord(node);
    if (record == nullptr || !record->IsOneGlyph()) {
        // Pieces, one sign at a time in a box one advance wide; the node's box is put back afterwards.
        DrawFrame frame(dc, eq, node, DrawFrame::Kind::Glyph);
        // DrawVerticalPieces is given no rectangle, so each sign's slot is passed through the
        // node's box: from left 10 with advance 8, three signs start at 10, 18 and 26. Without the
        // restore, the decoration would be centred on the last sign alone.
        const myrect saved = node->box;
        for (uint32_t i = 0; i < count; ++i) {
            const int64_t left = static_cast<int64_t>(saved.left) + advance * i;
            node->box.Set(Sat(left), saved.top, Sat(left + advance), saved.bottom);
            context.DrawVerticalPieces(&dc, node, kTopPiece, kExtensionPiece, kBottomPiece);
        }
        node->box = saved;
    } else {
        DrawFrame frame(dc, eq, node, DrawFrame::Kind::Glyph);
        mychar glyph;
        // Code 0 is a filler, as only the font part is copied out; the code to draw goes to
        // DrawGlyph.
        SetSymbolGlyph(eq, node, kLargeRow, 0, std::trunc(eq.GetNodePointSize(node)), glyph);
        myfont font;
        static_cast<const myfont&>(glyph).CopyTo(font);
        const uint16_t code = DesignCode(eq.GetEffectiveSymbol(kLargeRow).code, record->variant, kHighestDesign);
        const int64_t wb = static_cast<int64_t>(node->glyph.bounds.right) - node->glyph.bounds.left;
        for (uint32_t i = 0; i < count; ++i) {
            const int64_t left = static_cast<int64_t>(node->box.left) + advance * i;
            context.DrawGlyph(&dc, font, myrect(Sat(left), node->box.top, Sat(left + wb), node->box.bottom), code);
        }
    }
    DrawIntegralDecoration(dc, context, eq, node, forContainer);
}

void DrawIntegralDecoration(Canvas& dc, ceqn_draw& context, ceqn& eq, const ceq* node, bool forContainer) {
    if (node == nullptr || !IsIntegralSubtype(node->subtype) || node->subtype == 1) {
        return;
    }
    const uint32_t count = IntegralCount(node);
    const int64_t advance = node->glyph.advance;
    const int64_t h = eq.GetIntegralSignWidth(node);
    // One sign gives a square of side h, and further signs widen it: h 20, advance 12 and count 3
    // give 44 by 20.
    const int32_t width = Sat(h + static_cast<int64_t>(count - 1) * advance);
    myrect box(0, 0, width, Sat(h));
    const int64_t dx = (static_cast<int64_t>(node->box.left) + node->box.right) / 2 - box.right / 2;
    const int64_t dy = (static_cast<int64_t>(node->box.top) + node->box.bottom) / 2 - box.bottom / 2;
    OffsetSat(box, dx, dy);
    if (node->subtype == 2) {
        int32_t t = Trunc(ZoomedSpacing(eq, 7, SizeIndexPoints(eq, node->size)));
        t = t > 1 ? (t > 0xFFFF ? 0xFFFF : t) : 1;
        DrawFrame frame(dc, eq, node, DrawFrame::Kind::Lines, forContainer ? t : 0);
        // The Lines frame has just selected a solid brush, which would fill the ellipse over the
        // signs, so the hollow one must be selected after it.
        dc.SelectBrush(CanvasBrush::Hollow());
        dc.Ellipse(box);
        return;
    }
    const bool anticlockwise = node->subtype == 44;
    // The arrow is set off centre, to the right for 44 and to the left for 43: a width of 44 gives
    // Round(3.08), or 3.
    const int64_t k = Round(0.07 * box.Width());
    OffsetSat(box, anticlockwise ? k : -k, 0);
    const uint32_t row = anticlockwise ? kArrowLeftRow : kArrowRightRow;
    DrawFrame frame(dc, eq, node, DrawFrame::Kind::Glyph);
    mychar glyph;
    SetSymbolGlyph(eq, node, row, 0, std::trunc(eq.GetNodePointSize(node)), glyph);
    myfont font;
    static_cast<const myfont&>(glyph).CopyTo(font);
    context.DrawGlyph(&dc, font, box, eq.GetEffectiveSymbol(row).code);
}

}  // namespace stretchy
