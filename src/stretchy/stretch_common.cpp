// Shared arithmetic, glyph codes, records and the Draw frame of the stretchy-symbol handlers.
#include "stretchy/stretch_common.h"

#include <cmath>

#include "foundation/helpers.h"
#include "model/layout_math.h"
#include "model/color_table.h"
#include "model/info.h"

namespace stretchy {

// Supplies the arithmetic, lookups and drawing frame that the fitting and drawing code of the
// symbols is built on. Lengths are computed in double or 64-bit form and pass through Trunc, Round
// or Sat when they become 32-bit coordinates. Spacing and size helpers resolve an entry to points
// first and apply the zoom afterwards, so callers must know which of the two they hold. DrawFrame
// saves the canvas state, and drawing helpers rely on the pen and brush selected at the time.
int32_t Trunc(double v) {
    return TruncToInt(v);
}

// Negative halves go toward zero: 2.5 gives 3, but -2.5 gives -2.
int32_t Round(double v) {
    return Trunc(v + 0.5);
}

int32_t Sat(int64_t v) {
    return SatInt(v);
}

// Edges saturate one by one, so a box pushed against the 32-bit limit loses width or height
// instead of wrapping.
void OffsetSat(myrect& r, int64_t dx, int64_t dy) {
    r.Set(Sat(r.left + dx), Sat(r.top + dy), Sat(r.right + dx), Sat(r.bottom + dy));
}

double ZoomFactor(const ceqn& eq) {
    return static_cast<double>(eq.zoom) / 100.0;
}

double SizeIndexPoints(ceqn& eq, uint32_t sizeIndex) {
    return eq.GetSize(sizeIndex)->Convert(cunit::kPoint, eq.GetFullSizePoints());
}

double TemplatePoints(ceqn& eq, const ceq* node) {
    const ceq* owner = node->parent != nullptr ? node->parent : node;
    return SizeIndexPoints(eq, owner->size);
}

double ZoomedSpacing(ceqn& eq, uint32_t index, double base) {
    const cunit* entry = eq.GetSpacing(index);
    const double points = entry->Convert(cunit::kPoint, static_cast<float>(base));
    return points * ZoomFactor(eq);
}

double SpacingNumber(ceqn& eq, uint32_t index) {
    return eq.GetSpacing(index)->value;
}

// The doubled value spares a halving that would lose the odd unit. Ink from 3 to 24 with points
// 12.8 is 21 high, more than 12, and gives 27; ink no taller than 12 gives the box's height.
int64_t SemiFixedMiddle2(const ceq* content, double points) {
    const int64_t ink = static_cast<int64_t>(content->ink.bottom) - content->ink.top;
    if (ink > static_cast<int64_t>(Trunc(points))) {
        return static_cast<int64_t>(content->ink.top) + content->ink.bottom;
    }
    return static_cast<int64_t>(content->box.bottom) - content->box.top;
}

double MinusMiddle(ceqn& eq, const ceq* node, float points) {
    mychar minus;
    minus.face = *eq.GetFontName(3);
    minus.style = eq.GetNodeFontStyle(node);
    if (points > 0) {
        minus.SetSize(points, false);
    }
    minus.code = 0x2D;
    minus.Measure(static_cast<float>(eq.zoom));
    return (static_cast<double>(minus.bounds.top) + minus.bounds.bottom) * 0.5;
}

// With h 40, a minus middle of -6 and middle2 30, the fence's baseline is 14 and the content's is
// 14 - 5 = 9. The content's top then lies 5 below the fence's, and both middles lie at 20.
void CentreOnMinus(ceqn& eq, const ceq* node, float points, int64_t h, int64_t middle2, ceq* content,
                   int32_t& baseline) {
    baseline = Trunc(static_cast<double>(h) * 0.5 + MinusMiddle(eq, node, points));
    content->baseline = Sat(baseline + (middle2 - h) / 2);
}

// The sum is made in 32 bits so that the limit can be tested before narrowing: 0xFFFE plus 4 gives
// 0xFFFF.
uint16_t DesignCode(uint16_t rowCode, uint32_t variant, uint32_t highest) {
    const uint32_t v = variant < highest ? variant : highest;
    const uint32_t code = static_cast<uint32_t>(rowCode) + v;
    return static_cast<uint16_t>(code > 0xFFFFu ? 0xFFFFu : code);
}

// The class check must come before the cast, since info can hold other kinds of record.
cinfo_stretch* StretchRecord(const ceq* node) {
    if (node == nullptr || node->info == nullptr || !node->info->IsKindOf(cinfo_stretch::kClassName)) {
        return nullptr;
    }
    return static_cast<cinfo_stretch*>(node->info);
}

// A null node or a zero param counts as 1, so callers can subtract 1 from the unsigned result
// without wrapping.
uint32_t IntegralCount(const ceq* node) {
    if (node == nullptr || node->param <= 1) {
        return 1;
    }
    return node->param >= 3 ? 3 : node->param;
}

// A size that is zero, negative or not finite leaves the one already in `out`. Style bits other
// than bold are dropped.
void SetSymbolGlyph(ceqn& eq, const ceq* node, uint32_t symbolId, uint16_t code, double pointSize, mychar& out) {
    const ceqn_symbol row = eq.GetEffectiveSymbol(symbolId);
    out.face = *eq.GetFontName(row.fontSlot);
    out.style = eq.GetNodeFontStyle(node) & kFontStyleBold;
    if (pointSize > 0 && std::isfinite(pointSize)) {
        out.SetSize(static_cast<float>(pointSize), false);
    }
    out.code = code;
    out.doubleByte = false;
}

CanvasColor NodeColor(const ceqn& eq, const ceq* node) {
    color_unit_t record{};
    if (node == nullptr || !eq.GetColor(node->color, &record)) {
        return ApplyGrayMode(kCanvasBlack);
    }
    return ApplyGrayMode(record.rgb & 0x00FFFFFFu);
}

// The saver is the first member, so the state is saved before the body selects anything.
DrawFrame::DrawFrame(Canvas& dc, const ceqn& eq, const ceq* node, Kind kind, int32_t penWidth)
    : saver_(dc), dc_(dc), color_(NodeColor(eq, node)) {
    if (kind == Kind::Glyph) {
        dc.SetTextColor(color_);
        dc.SetBkMode(BackgroundMode::Transparent);
    } else {
        dc.SelectBrush(CanvasBrush::Solid(color_));
        dc.SelectPen(CanvasPen::Solid(color_, penWidth));
        dc.SetTextColor(color_);
    }
}

void DrawFrame::UsePen(int32_t width) {
    dc_.SelectPen(CanvasPen::Solid(color_, width));
}

void StrokeAndFill(Canvas& dc, const mypoint* points, size_t count) {
    dc.Polygon(points, count);
}

// Only the brush is used, so no pen width is added around the edges.
void FillRectPath(Canvas& dc, int64_t l, int64_t t, int64_t r, int64_t b) {
    CanvasPath path;
    path.MoveTo(static_cast<double>(l), static_cast<double>(t));
    path.LineTo(static_cast<double>(r), static_cast<double>(t));
    path.LineTo(static_cast<double>(r), static_cast<double>(b));
    path.LineTo(static_cast<double>(l), static_cast<double>(b));
    path.Close();
    dc.FillPath(path);
}

void SatLine(Canvas& dc, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    dc.MoveTo(Sat(x0), Sat(y0));
    dc.LineTo(Sat(x1), Sat(y1));
}

}  // namespace stretchy
