// Long-division signs (a bar with a parenthesis glyph at its left end, above or below the dividend) and the
// angle-division signs.
#include "stretchy/division.h"

#include <cmath>

#include "elements/ceqn_draw.h"
#include "stretchy/stretch_common.h"
#include "stretchy/stretch_draw.h"

namespace {

using namespace stretchy;

[[maybe_unused]] constexpr uint32_t kSubtypeDivision = 32;
constexpr uint32_t kSubtypeRdivision = 35;
// Both signs take the glyph at the bar's left end from this row.
constexpr uint32_t kGlyphRow = 410;

// The bar thickness: spacing 7 at the template's size, thickened for a bold sign, at least 1.
int32_t BarThickness(ceqn& eq, const ceq* s, double p) {
    // The spacing is cut to a whole number before the bold factor and rounded after it, so the
    // order matters: 2.9 becomes 2, and a spacing 99 of 50 then makes it 3, while 2.9 * 1.5
    // rounded at once would give 4.
    double t0 = Trunc(ZoomedSpacing(eq, 7, p));
    if ((eq.GetNodeFontStyle(s) & kFontStyleBold) != 0) {
        t0 *= 1 + SpacingNumber(eq, 99) / 100.0;
    }
    const int32_t t = Round(t0);
    return t > 1 ? t : 1;
}

// The box goes beyond the dividend by the overhang, the glyph and one zoomed pixel on the left,
// and by the overhang alone on the right. With a dividend from 100 to 150, ov 4, gw 6 and one 1,
// left is 100 - 4 - 6 - 1 = 89 and right is 89 + 50 + 1 + 8 + 6 = 154. A null argument or a sign
// without a parent changes nothing.
void StretchLongDivision(ceqn* eq, ceq* s, ceq* d, int32_t top, int32_t bottom, int32_t gw, bool reversed) {
    if (eq == nullptr || s == nullptr || s->parent == nullptr || d == nullptr) {
        return;
    }
    const double p = TemplatePoints(*eq, s);
    const double z = ZoomFactor(*eq);
    const int64_t one = Trunc(z);
    const int32_t t = BarThickness(*eq, s, p);
    const int64_t ov = reversed ? Round(ZoomedSpacing(*eq, 6, p)) : Trunc(ZoomedSpacing(*eq, 6, p));
    const int32_t left = Sat(int64_t{d->box.left} - ov - gw - one);
    const int32_t right = Sat(int64_t{left} + d->box.Width() + one + 2 * ov + gw);
    int32_t low;
    if (!reversed) {
        // For a multi-row dividend the sign is as tall as the first row needs, so later rows do
        // not lengthen it.
        const ceq* row = d->kind == ceq::kMultiBox && d->firstChild != nullptr ? d->firstChild : d;
        low = Trunc(static_cast<double>(one) + top + t + row->box.Height() + one);
    } else if (d->kind == ceq::kMultiBox) {
        low = Trunc(z + bottom + t);
    } else {
        low = Trunc(d->box.Height() + z + t);
    }
    // The ink is relative to the box and so starts at 0, 0. The thickness is kept in param, where
    // DrawDivision finds it without working out the spacing again.
    s->box.Set(left, top, right, low);
    s->ink.Set(0, 0, s->box.Width(), s->box.Height());
    s->param = static_cast<uint32_t>(t);
}

int32_t Thickness(const ceq* node) {
    return node->param <= 1 ? 1 : (node->param > 0xFFFFu ? 0xFFFF : static_cast<int32_t>(node->param));
}

// Reads p[0] before looking at count, so it needs at least one point.
void FillClosed(Canvas& dc, const mypoint* p, size_t count) {
    CanvasPath path;
    path.MoveTo(p[0].x, p[0].y);
    for (size_t i = 1; i < count; ++i) {
        path.LineTo(p[i].x, p[i].y);
    }
    path.Close();
    dc.FillPath(path);
}

}  // namespace

void cvariable_division::Stretch(ceqn* equation, ceq* node, ceq* dividend, int32_t top, int32_t glyphWidth) {
    StretchLongDivision(equation, node, dividend, top, 0, glyphWidth, false);
}

void cvariable_rdivision::Stretch(ceqn* equation, ceq* node, ceq* dividend, int32_t top, int32_t bottom,
                                  int32_t glyphWidth) {
    StretchLongDivision(equation, node, dividend, top, bottom, glyphWidth, true);
}

namespace stretchy {

void DrawDivision(Canvas& dc, ceqn_draw& context, ceqn& eq, const ceq* node, bool forContainer) {
    if (node == nullptr) {
        return;
    }
    const bool reversed = node->subtype == kSubtypeRdivision;
    const int32_t t = Thickness(node);
    DrawFrame frame(dc, eq, node, DrawFrame::Kind::Lines, forContainer ? t : 0);
    const int32_t lt = node->box.left;
    const int32_t tp = node->box.top;
    const int32_t rt = node->box.right;
    const int32_t bt = node->box.bottom;
    if (forContainer) {
        // Drawn as a line, the bar has its centre half its thickness inside the box edge: with tp
        // 10 and t 5, y is 12.
        const int32_t y = reversed ? Sat(int64_t{bt} - t / 2) : Sat(int64_t{tp} + t / 2);
        dc.MoveTo(lt, y);
        dc.LineTo(rt, y);
    } else {
        const int32_t edge = reversed ? bt : tp;
        const int32_t inner = reversed ? Sat(int64_t{bt} - t) : Sat(int64_t{tp} + t);
        const mypoint bar[4] = {{lt, edge}, {rt, edge}, {rt, inner}, {lt, inner}};
        FillClosed(dc, bar, 4);
    }
    mychar glyph;
    glyph.style = node->glyph.style;
    SetSymbolGlyph(eq, node, kGlyphRow, eq.GetEffectiveSymbol(kGlyphRow).code, eq.GetNodeSymbolPointSize(node), glyph);
    // Set again so that Measure and the font copy below use the node's style whatever the call
    // above left in the glyph.
    glyph.style = node->glyph.style;
    glyph.Measure(static_cast<float>(eq.zoom));
    const int64_t gw = static_cast<int64_t>(glyph.bounds.right) - glyph.bounds.left;
    int64_t e;
    myrect box;
    if (!reversed) {
        // The glyph box reaches e pixels into the bar so that no gap opens between them. With tp
        // 10, t 3 and zoom 100, e is 1 and the glyph box starts at 12, while the bar ends at 13.
        // The reversed sign overlaps by at least 2.
        e = eq.zoom / 1000u < 1u ? 1 : eq.zoom / 1000u;
        box.Set(lt, Sat(int64_t{tp} - e + t), Sat(lt + gw - 1), bt);
    } else {
        e = eq.zoom / 800u < 2u ? 2 : eq.zoom / 800u;
        box.Set(lt, tp, Sat(lt + gw - 1), Sat(int64_t{bt} - t + e));
    }
    myfont font;
    static_cast<const myfont&>(glyph).CopyTo(font);
    font.SetSize(static_cast<float>(static_cast<double>(glyph.size) * ZoomFactor(eq)), false);
    context.DrawGlyph(&dc, font, box, glyph.code);
}

void DrawAngleDivision(Canvas& dc, ceqn& eq, const ceq* node, bool forContainer) {
    if (node == nullptr) {
        return;
    }
    const int32_t t = Thickness(node);
    const int64_t w = Trunc(ZoomedSpacing(eq, 126, SizeIndexPoints(eq, node->size)));
    DrawFrame frame(dc, eq, node, DrawFrame::Kind::Lines, forContainer ? t : 0);
    const int32_t lt = node->box.left;
    const int32_t tp = node->box.top;
    const int32_t rt = node->box.right;
    const int32_t bt = node->box.bottom;
    if (forContainer) {
        const int32_t y = Sat(int64_t{bt} - t / 2);
        dc.MoveTo(Sat(lt + w), tp);
        dc.LineTo(lt, y);
        dc.LineTo(rt, y);
        return;
    }
    const int32_t inner = Sat(int64_t{bt} - t);
    // The slanted stroke is t wide measured horizontally. With lt 0, tp 0, bt 20, t 2 and w 8, its
    // outer side runs from (0, 18) to (8, 0) and its inner side from (2, 18) to (10, 0).
    const mypoint shape[8] = {{lt, bt}, {rt, bt}, {rt, inner}, {Sat(int64_t{lt} + t), inner},
                              {Sat(lt + w + t), tp}, {Sat(lt + w), tp}, {lt, inner}, {lt, bt}};
    FillClosed(dc, shape, 8);
}

}  // namespace stretchy
