// Horizontal rules, braces, brackets, parentheses, the wide tilde and the wide hat: fitting and drawing.
#include "stretchy/horizontal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "elements/ceqn_draw.h"
#include "model/info.h"
#include "stretchy/stretch_common.h"
#include "stretchy/stretch_draw.h"

namespace {

using namespace stretchy;

// Fits horizontal rules and glyph-built symbols to a width and later draws them from what the fit
// left in the node. A rule's fit stores its box, baseline and thickness, and DrawRule rebuilds the
// line positions from the box and that thickness. A symbol's fit looks up its row in kShapes,
// chooses between one glyph and several pieces and notes the choice in the node's stretch record,
// which DrawHorizontalSymbol follows without fitting again. Stretching must therefore come before
// drawing, and the spacing formulas of both halves must agree.
constexpr uint32_t kSubtypeSingle = 23;
constexpr uint32_t kSubtypeDouble = 25;
constexpr uint32_t kSubtypeTriple = 58;
constexpr uint32_t kSubtypeInvisible = 59;

// Chooses the height formula only; Invisible is sized like Single, and drawing goes by the node's
// subtype instead.
enum class RuleKind { Single, Double, Triple, Invisible };

// Lines are separated by a gap of z. With z = 32 and t = 16 a double rule is 64 high and a triple
// one 112; both have baseline 56, the centre of the second line, which spans 48 to 64. A node of
// another kind or subtype is left untouched.
void StretchRule(ceqn* eq, ceq* node, uint32_t subtype, RuleKind kind, int32_t width, int32_t thickness) {
    if (eq == nullptr || node == nullptr || node->kind != ceq::kStretchy || node->subtype != subtype) {
        return;
    }
    const double z = ZoomFactor(*eq);
    const double t = thickness;
    const int32_t halfT = Round(t * 0.5);
    int32_t height = thickness;
    int32_t baseline = halfT;
    if (kind == RuleKind::Double) {
        height = Trunc(z + t + t);
        baseline = Trunc(z + t + halfT);
    } else if (kind == RuleKind::Triple) {
        height = Trunc(z + (z + t + t) + t);
        baseline = Trunc(z + t + halfT);
    }
    node->box.Set(0, 0, width < 0 ? 0 : width, height);
    node->ink = node->box;
    node->baseline = baseline;
    // DrawRule takes the line thickness from here, since the box height alone does not give it for
    // double and triple rules.
    node->param = static_cast<uint32_t>(thickness);
}

// What one glyph-built class draws: its one-glyph row, its highest design, its pieces and the glyph whose height
// a pieces fit takes.
struct HorizontalShape {
    uint32_t subtype;
    uint32_t row;
    uint32_t highest;
    // Kept in the order the fitting and drawing helpers take them; a 0 in the fourth place is not
    // read when pieceCount is 3.
    uint32_t pieces[4];
    uint32_t pieceCount;  // 0: always one glyph
    // The first piece for the shapes built of pieces, except for subtype 16, which uses its
    // one-glyph row.
    uint32_t heightRow;
    // Affects the baseline of a one-glyph fit only.
    bool under;
};

constexpr HorizontalShape kShapes[] = {
    {15, 353, 2, {357, 356, 354, 355}, 4, 357, false},
    {16, 478, 2, {482, 481, 479, 480}, 4, 478, true},
    {17, 358, 2, {361, 360, 359, 0}, 3, 361, false},
    {18, 483, 2, {486, 485, 484, 0}, 3, 483, true},
    {19, 362, 4, {365, 364, 363, 0}, 3, 365, false},
    {20, 487, 4, {490, 489, 488, 0}, 3, 487, true},
    {41, 524, 4, {0, 0, 0, 0}, 0, 524, false},
    {42, 642, 4, {0, 0, 0, 0}, 0, 642, false},
};

// Null for a subtype without a row, which DrawHorizontalSymbol uses to ignore foreign nodes.
const HorizontalShape* ShapeOf(uint32_t subtype) {
    for (const HorizontalShape& s : kShapes) {
        if (s.subtype == subtype) {
            return &s;
        }
    }
    return nullptr;
}

// Glyph bounds count upwards from the baseline: `top` holds the lower edge and `bottom` the upper
// one, so the difference is positive. It is taken in 64 bits and saturated.
int32_t BoundsHeight(const mychar& c) {
    return Sat(static_cast<int64_t>(c.bounds.bottom) - c.bounds.top);
}

// Sets the width first, then decides between one glyph and pieces, then measures to get height and
// baseline. The glyph must be measured before the branches at the end read its bounds.
void StretchHorizontal(ceqn* eq, ceq* node, ceq* content, uint32_t subtype) {
    if (eq == nullptr || node == nullptr || content == nullptr || node->kind != ceq::kStretchy ||
        node->subtype != subtype || node->parent == nullptr) {
        return;
    }
    // Dereferenced without a check, so a subtype passed in must have a row in kShapes; 15 to 20,
    // 41 and 42 do.
    const HorizontalShape& shape = *ShapeOf(subtype);
    const bool overBrace = subtype == 15;
    const bool underBrace = subtype == 16;
    // The fitting helpers are handed the node but not the content, so the content's width goes
    // into the node's box before they are called. The height is filled in at the end.
    node->box.Set(0, 0, content->box.Width(), 0);
    // The under brace is measured unzoomed at the zoom percentage, the others zoomed at 100 %.
    const double p = std::trunc(underBrace ? eq->GetNodeSymbolPointSize(node) : eq->GetNodePointSize(node));
    const float scale = underBrace ? static_cast<float>(eq->zoom) : 100.0f;

    cinfo_stretch* record = StretchRecord(node);
    // Without a record a shape that has pieces is taken as pieces, and DrawHorizontalSymbol makes
    // the same choice.
    bool oneGlyph = shape.pieceCount == 0;
    if (!oneGlyph && record != nullptr) {
        oneGlyph = eq->StretchHorizontalHelperA(node, shape.row, shape.highest);
        if (!oneGlyph) {
            const uint32_t* r = shape.pieces;
            // Pieces that do not fit the width send the symbol back to one glyph, even though the
            // first test did not choose it.
            oneGlyph = shape.pieceCount == 4 ? !eq->PiecesFitWidth4(node, r[0], r[1], r[2], r[3])
                                             : !eq->PiecesFitWidth3(node, r[0], r[1], r[2]);
        }
    }
    const uint16_t rowCode = eq->GetEffectiveSymbol(shape.row).code;
    if (oneGlyph) {
        uint32_t v = 0;
        if (record != nullptr) {
            v = eq->StretchHorizontalHelperB(node, shape.row, shape.highest);
            record->oneGlyph = 1;
            record->variant = v;
        }
        SetSymbolGlyph(*eq, node, shape.row, DesignCode(rowCode, v, shape.highest), p, node->glyph);
    } else {
        if (record != nullptr) {
            record->oneGlyph = 0;
            // Both record fields are written on either path, so no choice from an earlier fit
            // survives.
            record->variant = 0;
        }
        SetSymbolGlyph(*eq, node, shape.heightRow, eq->GetEffectiveSymbol(shape.heightRow).code, p, node->glyph);
    }
    node->glyph.Measure(scale);
    if (overBrace && !oneGlyph) {
        // From the lowest ink of the top piece to the highest ink of the middle piece, both measured now.
        mychar middle;
        SetSymbolGlyph(*eq, node, 356, eq->GetEffectiveSymbol(356).code, p, middle);
        middle.Measure(100.0f);
        node->box.bottom = Sat(static_cast<int64_t>(middle.bounds.bottom) - node->glyph.bounds.top);
        node->baseline = middle.bounds.bottom;
    } else if (!oneGlyph) {
        // The pieces are drawn on the node's baseline as the drawing context measures them, so the box spans
        // their ink and the baseline lies at its upper edge. When the pieces reach exactly as high and as low as
        // the height glyph (a piece resting on the baseline above, the first design below), this is that
        // glyph's height and baseline; pieces placed otherwise in the font no longer spill out of the box.
        int64_t lower = INT64_MAX;
        int64_t upper = INT64_MIN;
        for (uint32_t k = 0; k < shape.pieceCount; ++k) {
            mychar piece;
            // The size is not truncated here, unlike p, because DrawHorizontalSymbol also works
            // with the full point size.
            SetSymbolGlyph(*eq, node, shape.pieces[k], eq->GetEffectiveSymbol(shape.pieces[k]).code,
                           eq->GetNodePointSize(node), piece);
            if (piece.Measure(100.0f)) {
                lower = std::min<int64_t>(lower, piece.bounds.top);
                upper = std::max<int64_t>(upper, piece.bounds.bottom);
            }
        }
        // Holds only when no piece could be measured and the starting extremes are still in place;
        // the height glyph then gives the box.
        if (lower > upper) {
            lower = node->glyph.bounds.top;
            upper = node->glyph.bounds.bottom;
        }
        // For ink from -20 to 100 the box is 120 high and its baseline lies 100 below the top.
        node->box.bottom = Sat(upper - lower);
        node->baseline = Sat(upper);
    } else {
        node->box.bottom = BoundsHeight(node->glyph);
        // For ink from 60 to 100 the height is 40. A symbol above its content gets baseline 40,
        // the bottom of the box, and one below gets 100, keeping the glyph's own distance from the
        // baseline.
        node->baseline = shape.under ? node->glyph.bounds.bottom : node->box.bottom;
    }
    node->ink = node->box;
}

}  // namespace

void cvariable_horizontal_line::Stretch(ceqn* e, ceq* n, int32_t w, int32_t t) {
    StretchRule(e, n, kSubtypeSingle, RuleKind::Single, w, t);
}
void cvariable_horizontal_double_line::Stretch(ceqn* e, ceq* n, int32_t w, int32_t t) {
    StretchRule(e, n, kSubtypeDouble, RuleKind::Double, w, t);
}
void cvariable_horizontal_triple_line::Stretch(ceqn* e, ceq* n, int32_t w, int32_t t) {
    StretchRule(e, n, kSubtypeTriple, RuleKind::Triple, w, t);
}
void cvariable_horizontal_transparent_line::Stretch(ceqn* e, ceq* n, int32_t w, int32_t t) {
    StretchRule(e, n, kSubtypeInvisible, RuleKind::Invisible, w, t);
}

// The number passed must match both the node's subtype and a row of kShapes; a node of another
// subtype is left unchanged.
void cvariable_overbrace::Stretch(ceqn* e, ceq* n, ceq* c) { StretchHorizontal(e, n, c, 15); }
void cvariable_underbrace::Stretch(ceqn* e, ceq* n, ceq* c) { StretchHorizontal(e, n, c, 16); }
void cvariable_overbracket::Stretch(ceqn* e, ceq* n, ceq* c) { StretchHorizontal(e, n, c, 17); }
void cvariable_underbracket::Stretch(ceqn* e, ceq* n, ceq* c) { StretchHorizontal(e, n, c, 18); }
void cvariable_overparen::Stretch(ceqn* e, ceq* n, ceq* c) { StretchHorizontal(e, n, c, 19); }
void cvariable_underparen::Stretch(ceqn* e, ceq* n, ceq* c) { StretchHorizontal(e, n, c, 20); }
void cvariable_overtilde::Stretch(ceqn* e, ceq* n, ceq* c) { StretchHorizontal(e, n, c, 41); }
void cvariable_overhat::Stretch(ceqn* e, ceq* n, ceq* c) { StretchHorizontal(e, n, c, 42); }

namespace stretchy {

void DrawRule(Canvas& dc, ceqn& eq, const ceq* node, bool forContainer) {
    if (node == nullptr || node->subtype == kSubtypeInvisible) {
        return;
    }
    // A stored thickness of 0 is still drawn one unit thick, and large values stop at 65535.
    const int32_t t = node->param <= 1 ? 1 : (node->param > 0xFFFFu ? 0xFFFF : static_cast<int32_t>(node->param));
    DrawFrame frame(dc, eq, node, DrawFrame::Kind::Lines, forContainer ? t : 0);
    const myrect& b = node->box;
    const double z = ZoomFactor(eq);
    // Upper edges of the lines. The last one is counted back from the box bottom, so it ends
    // exactly on the box whatever truncation did to the height. With z = 32, t = 16 and a triple
    // rule at 0 to 112 they are 0, 48 and 96.
    int32_t tops[3] = {b.top, 0, 0};
    int32_t count = 1;
    if (node->subtype == kSubtypeDouble || node->subtype == 60 || node->subtype == 61) {
        tops[1] = Sat(int64_t{b.bottom} - t);
        count = 2;
    } else if (node->subtype == kSubtypeTriple) {
        tops[1] = Trunc(z + (static_cast<double>(b.top) + t));
        tops[2] = Sat(int64_t{b.bottom} - t);
        count = 3;
    }
    for (int32_t i = 0; i < count; ++i) {
        const int32_t y = tops[i];
        // A container gets plain lines whose thickness was given to the frame above; the screen
        // gets filled rectangles, for which the frame is given 0.
        if (forContainer) {
            dc.MoveTo(b.left, y);
            dc.LineTo(b.right, y);
        } else {
            const int32_t y2 = Sat(int64_t{y} + t);
            CanvasPath path;
            path.MoveTo(b.left, y);
            path.LineTo(b.right, y);
            path.LineTo(b.right, y2);
            path.LineTo(b.left, y2);
            path.Close();
            dc.FillPath(path);
        }
    }
}

// Repeats the choice stored by StretchHorizontal; a symbol with a missing record and no pieces is
// drawn as design 0.
void DrawHorizontalSymbol(Canvas& dc, ceqn_draw& context, ceqn& eq, ceq* node) {
    if (node == nullptr) {
        return;
    }
    const HorizontalShape* shape = ShapeOf(node->subtype);
    if (shape == nullptr) {
        return;
    }
    const cinfo_stretch* record = StretchRecord(node);
    const bool oneGlyph = shape->pieceCount == 0 || (record != nullptr && record->IsOneGlyph());
    DrawFrame frame(dc, eq, node, DrawFrame::Kind::Glyph);
    if (!oneGlyph) {
        const uint32_t* r = shape->pieces;
        if (shape->pieceCount == 4) {
            context.DrawHorizontalBrace(&dc, node, r[0], r[1], r[2], r[3]);
        } else {
            context.DrawHorizontalPieces(&dc, node, r[0], r[1], r[2]);
        }
        return;
    }
    const uint32_t variant = record != nullptr ? record->variant : 0;
    myfont font;
    mychar glyph;
    // The glyph serves only to obtain the font, so its code is 0; the character to draw goes to
    // DrawGlyph separately.
    SetSymbolGlyph(eq, node, shape->row, 0, eq.GetNodePointSize(node), glyph);
    static_cast<const myfont&>(glyph).CopyTo(font);
    // Row, variant and highest design must be those used in the fit, or the glyph drawn would not
    // be the one the box was measured for.
    context.DrawGlyph(&dc, font, node->box, DesignCode(eq.GetEffectiveSymbol(shape->row).code, variant, shape->highest));
}

}  // namespace stretchy
