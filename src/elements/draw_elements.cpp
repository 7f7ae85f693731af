// The Draw slots of the element handlers. Every node's box rectangle is absolute when its Draw runs (the walk has
// offset it); the ink rectangle stays relative to the box's top-left.
#include <algorithm>
#include <cstring>

#include "editing/ceqn_editor.h"
#include "elements/celem_accent.h"
#include "elements/celem_align.h"
#include "elements/celem_box.h"
#include "elements/celem_char.h"
#include "elements/celem_hfill.h"
#include "elements/celem_integral.h"
#include "elements/celem_largeop.h"
#include "elements/celem_mathstrut.h"
#include "elements/celem_mathstrut_ascent.h"
#include "elements/celem_mathstrut_descent.h"
#include "elements/celem_mathstrut_h.h"
#include "elements/celem_multibox.h"
#include "elements/celem_space.h"
#include "elements/celem_widesymbol.h"
#include "elements/ceqn_draw.h"
#include "foundation/helpers.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/info.h"

namespace {

// The screen colour of a colour id (grey in the grey view mode); black when the id is unknown.
CanvasColor NodeColor(ceqn_editor* editor, uint32_t id) {
    // A null editor and an unknown id both end in black, so callers get a usable colour without
    // checking the id first.
    color_unit_t c{};
    if (editor != nullptr && editor->GetColor(id, &c)) {
        return ApplyGrayMode(c.rgb);
    }
    return ApplyGrayMode(kCanvasBlack);
}

constexpr CanvasColor kMarkGrey = CanvasRgb(150, 150, 150);

// Works on a copy, so the node's own ink stays relative to its box. The box has to be absolute
// already: with box.left 100 and ink.left 3 the result starts at 103.
myrect AbsoluteInk(const ceq* node) {
    myrect i = node->ink;
    i.Offset(node->box.left, node->box.top);
    return i;
}

// Draws with whatever pen the canvas holds, so a caller selects its pen first.
void Line(Canvas* dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
}

// The zoomed length of a spacing entry at the point size of a node's size index.
float ZoomedEntry(ceqn_editor* editor, const ceq* node, uint32_t entry) {
    // The node's size index is turned into points first, because a spacing entry is resolved
    // against that size. An index without a size entry counts as the full size.
    const float full = editor->GetFullSizePoints();
    const cunit* size = editor->GetSize(node->size);
    const float p = size != nullptr ? cunit::ConvertToPoints(*size, full) : full;
    const cunit* e = editor->GetSpacing(entry);
    return editor->UnitToZoomedPoints(e->unit, e->value, p);
}

// The code of the glyph layout measured for a node (its symbol's row in this equation's designs until the node
// is measured).
uint32_t GlyphCode(ceqn_editor* editor, const ceq* node, uint32_t symbol) {
    // The measured code wins even over the current design, since the bearing, bounds and advance
    // used to place the glyph belong to that same measurement.
    return node->glyph.code != 0 ? node->glyph.code : editor->GetEffectiveSymbol(symbol).code;
}
// For nodes that keep their symbol id in `param`. Large operators and wide symbols pass `subtype`
// instead, and integrals pass a fixed id.
uint32_t GlyphCode(ceqn_editor* editor, const ceq* node) { return GlyphCode(editor, node, node->param); }

// A null editor counts as marks off, so the mark handlers can use the editor freely once this has
// returned true.
bool ShowMarks(const ceqn_editor* editor) { return editor != nullptr && editor->showControls != 0; }

// True for face names that begin with "QX". The second letter is read only after the first has
// matched, so an empty name is never read past its end.
bool FaceIsOwn(const myfont& font) {
    const char* f = font.face.c_str();
    return f != nullptr && f[0] == 'Q' && f[1] == 'X';
}

}  // namespace

// ---- Box ----

void celem_box::DrawFrame(Canvas* dc, ceqn_draw*, ceqn_editor* editor, ceq* node) {
    // Background ids 0 and 1 mean that nothing is painted; the first id that fills is 2.
    if (dc == nullptr || editor == nullptr || node == nullptr || node->background < 2) {
        return;
    }
    color_unit_t c{};
    // An unknown colour leaves the box unfilled. NodeColor's fallback to black would cover the
    // area instead.
    if (editor->GetColor(node->background, &c)) {
        dc->FillRect(node->box, CanvasBrush::Solid(ApplyGrayMode(c.rgb)));
    }
}

void celem_box::Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const {
    // Only an empty box draws here. One with children leaves at once, without even its background,
    // which is why DrawFrame can also be called by itself.
    if (dc == nullptr || node == nullptr || node->firstChild != nullptr) {
        return;
    }
    if (node->background >= 2) {
        DrawFrame(dc, context, editor, node);
    }
    // The nesting view replaces the outline of empty slots. A missing context counts as that view
    // being off.
    const bool nesting = context != nullptr && context->Options().SNestingLevel != 0;
    if (editor != nullptr && editor->showEmptySlots != 0 && !nesting) {
        const myrect& b = node->box;
        const CanvasPen old = dc->SelectPen(CanvasPen::Solid(CanvasRgb(150, 150, 150), 1));
        // The right and bottom edges are exclusive, so the outline runs on the last pixels inside:
        // a box from 10 to 30 gets its right side at 29. Drawn at 30 it would lie outside the
        // node's box.
        dc->MoveTo(b.left, b.top);
        dc->LineTo(b.right - 1, b.top);
        dc->LineTo(b.right - 1, b.bottom - 1);
        dc->LineTo(b.left, b.bottom - 1);
        dc->LineTo(b.left, b.top);
        dc->SelectPen(old);
    }
}

// ---- Character ----

void celem_char::Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const {
    if (dc == nullptr || context == nullptr || editor == nullptr || node == nullptr) {
        return;
    }
    const uint32_t form = node->subtype;
    // Any other form draws nothing at all, and its accents are skipped with it.
    if (form != 0 && form != 2 && form != 3) {
        return;
    }
    uint32_t code = node->param;
    if (form == 2) {
        // A symbol: the glyph of the row this equation draws it with (its summation and integral designs).
        code = GlyphCode(editor, node);
    }
    // The font the glyph was measured in: layout measures a character's glyph at its unzoomed size at the zoom.
    // A node not measured yet takes the equation's font at the zoomed size.
    myfont font;
    float scale = 100.0f;
    // A positive size marks a measured glyph. The two branches pair font and scale differently,
    // and mixing them up would apply the zoom twice or not at all.
    if (node->glyph.size > 0) {
        font = node->glyph;
        scale = static_cast<float>(editor->zoom);
    } else {
        editor->GetNodeFont(node, font);
    }
    const myrect& b = node->box;
    // The drawing position is the glyph's origin, so the bearing is taken off to put the ink where
    // layout placed it. With box.left 100, ink.left 2 and bearing 3 the origin is 99 and the ink
    // starts at 102.
    const int32_t x = b.left + node->ink.left - node->glyph.bearing;
    int32_t y = 0;
    ceq* accents = nullptr;
    if (node->info != nullptr && node->info->IsKindOf(cinfo_char::kClassName)) {
        accents = static_cast<cinfo_char*>(node->info)->accentChain;
    }
    if (accents != nullptr) {
        // The accent handler is given the character, not an accent, and walks the whole chain from
        // there. It runs before the character's glyph is drawn, so the glyph is painted over its
        // accents.
        if (const ceqn_element* h = GetElementHandlerForKind(ceq::kAccent)) {
            h->Draw(dc, context, editor, node);
        }
        // With accents the baseline is found from the ink's lower edge. bounds.top is the height
        // of the glyph's lower edge above the baseline, negative for a descender: an ink bottom at
        // 50 and a value of -4 put the baseline at 46.
        y = b.top + node->ink.bottom + node->glyph.bounds.top;
    } else {
        // Without accents the baseline lies one font descent above the box's bottom. A copy is
        // measured so that the font used for drawing stays untouched; if measuring fails, the
        // descent stored by layout is used.
        myfont measured = font;
        if (!measured.Measure(scale)) {
            measured.descent = node->glyph.descent;
        }
        y = b.bottom - measured.descent;
    }
    const CanvasColor old = dc->SetTextColor(NodeColor(editor, node->color));
    if (form == 3) {
        myfont zoomed = font;
        // DrawDoubleByteChar takes no scale, so the zoom is multiplied into the size here: 12
        // points at 200 percent become 24.
        zoomed.size = font.size * scale / 100.0f;
        // Codes 208 and 209 count as dashes only in a face whose name starts with QX; in every
        // other face they are drawn as ordinary characters.
        context->DrawDoubleByteChar(dc, zoomed, x, y, code);
    } else if (form == 0 && (code == kCodeEnDash || code == kCodeEmDash || code == kCodeFigureDash ||
                             ((code == 208 || code == 209) && FaceIsOwn(font)))) {
        // A dash stretched to its measured width.
        myrect ink = node->ink;
        ink.Offset(b.left, b.top);
        myfont zoomed = font;
        zoomed.size = font.size * scale / 100.0f;
        // The node's own code is not drawn. A hyphen is stretched until its black box fills the
        // ink rectangle, so the dash gets exactly the width and height layout gave it, and an
        // empty ink draws nothing.
        context->DrawGlyph(dc, zoomed, ink, '-');
    } else {
        context->DrawChar(dc, font, scale, x, y, code);
    }
    dc->SetTextColor(old);
}

// ---- Accents ----

namespace {

// An accent without accent info yields 0, which is not a line kind, so it is drawn as a glyph.
uint32_t AccentKind(const ceq* accent) {
    if (accent->info != nullptr && accent->info->IsKindOf(cinfo_accent::kClassName)) {
        return static_cast<const cinfo_accent*>(accent->info)->kind;
    }
    return 0;
}

// A line accent in R with thickness t: lines along its edges for the OLE item, filled bands on the screen.
// False when the accent is a glyph.
bool DrawLineAccent(Canvas* dc, bool ole, uint32_t kind, const myrect& r, int32_t t) {
    // The band is filled with the canvas's selected brush, which the caller has to set beforehand.
    auto band = [dc](int32_t l, int32_t top, int32_t right, int32_t bottom) {
        const mypoint pts[4] = {{l, top}, {right, top}, {right, bottom}, {l, bottom}};
        CanvasPath path;
        path.AddPolygon(pts, 4);
        dc->FillPath(path);
    };
    switch (kind) {
        case 1:
        case 23:
            // The band fills the full height of the rectangle; the thickness is used only by the
            // double lines of kinds 22 and 24.
            if (ole) {
                Line(dc, r.left, r.top, r.right, r.top);
            } else {
                band(r.left, r.top, r.right, r.bottom);
            }
            return true;
        case 22:
            if (ole) {
                Line(dc, r.left, r.top, r.right, r.top);
                Line(dc, r.left, r.bottom, r.right, r.bottom);
            } else {
                // Both bands grow inward from the edges and so stay within the rectangle: from 10
                // to 20 with thickness 2 they cover 10 to 12 and 18 to 20.
                band(r.left, r.top, r.right, r.top + t);
                band(r.left, r.bottom - t, r.right, r.bottom);
            }
            return true;
        case 24:
            if (ole) {
                Line(dc, r.left, r.top, r.left, r.bottom);
                Line(dc, r.right, r.top, r.right, r.bottom);
            } else {
                band(r.left, r.top, r.left + t, r.bottom);
                band(r.right - t, r.top, r.right, r.bottom);
            }
            return true;
        // Nothing has been drawn at this point, so the caller can draw the glyph instead.
        default:
            return false;
    }
}

}  // namespace

// Serves two callers. An accent node draws itself in its own absolute box; a character node draws
// every accent of its chain, whose boxes are relative to the character's box.
void celem_accent::Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const {
    if (dc == nullptr || context == nullptr || editor == nullptr || node == nullptr) {
        return;
    }
    const bool ole = context->IsDrawingForOle();
    CanvasStateSaver saver(*dc);
    if (node->kind == ceq::kAccent) {
        const CanvasColor c = NodeColor(editor, node->color);
        dc->SelectBrush(CanvasBrush::Solid(c));
        dc->SelectPen(CanvasPen::Solid(c, 1));
        dc->SetTextColor(c);
        // The parameter is the line thickness; 0 and 1 both give one pixel. It is capped before
        // the cast because a larger unsigned value would turn negative.
        const int32_t t = node->param < 2 ? 1 : static_cast<int32_t>(std::min<uint32_t>(node->param, INT32_MAX));
        if (!DrawLineAccent(dc, ole, AccentKind(node), node->box, t)) {
            context->DrawChar(dc, node->glyph, static_cast<float>(editor->zoom), node->box.left - node->glyph.bearing,
                              node->box.bottom + node->glyph.bounds.top, GlyphCode(editor, node));
        }
        return;
    }
    if (node->kind != ceq::kChar || node->info == nullptr || !node->info->IsKindOf(cinfo_char::kClassName)) {
        return;
    }
    const myrect& cb = node->box;
    for (ceq* a = static_cast<cinfo_char*>(node->info)->accentChain; a != nullptr; a = a->nextAccent) {
        const int32_t t = a->param < 2 ? 1 : static_cast<int32_t>(std::min<uint32_t>(a->param, INT32_MAX));
        const CanvasColor c = NodeColor(editor, a->color);
        dc->SelectBrush(CanvasBrush::Solid(c));
        dc->SelectPen(CanvasPen::Solid(c, ole ? 1 : 0));
        dc->SetTextColor(c);
        int32_t dx = 0;
        int32_t dy = 0;
        const bool nudged = !a->nudge.IsZero();
        if (nudged) {
            if (context->Options().SNudgedParts != 0) {
                // Only the corner of the rectangle is given, as the ink carries the extent. The
                // box has not been moved yet, so this frame marks the place without the nudge; the
                // solid one further down marks the nudged place.
                ceqn_draw::DrawFrameLines(dc, myrect{cb.left + a->box.left, cb.top + a->box.top, 0, 0}, a->ink, false);
            }
            // At 100 percent zoom 32 nudge units make one pixel. A nudge of 64 at 200 percent
            // gives 200 / 3200 * 64 = 4 pixels.
            dx = RoundToInt(static_cast<float>(editor->zoom / 3200.0 * a->nudge.x));
            dy = RoundToInt(static_cast<float>(editor->zoom / 3200.0 * a->nudge.y));
            // The stored box itself is moved for the time of drawing and moved back below by the
            // same whole pixels. Leaving the loop body in between would shift the accent further
            // with each drawing.
            a->box.Offset(dx, dy);
        }
        myrect r = a->box;
        r.Offset(cb.left, cb.top);
        if (!DrawLineAccent(dc, ole, AccentKind(a), r, t)) {
            context->DrawChar(dc, a->glyph, static_cast<float>(editor->zoom), a->box.left - a->glyph.bearing + cb.left,
                              a->box.bottom + a->glyph.bounds.top + cb.top, GlyphCode(editor, a));
        }
        if (nudged) {
            if (context->Options().SNudgedParts != 0) {
                ceqn_draw::DrawFrameLines(dc, myrect{r.left, r.top, 0, 0}, a->ink, true);
            }
            a->box.Offset(-dx, -dy);
        }
        dc->SelectPen(CanvasPen::Solid(kCanvasBlack));
    }
}

// ---- Multi-line box: rules between lines ----

void celem_multibox::Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const {
    if (dc == nullptr || context == nullptr || editor == nullptr || node == nullptr) {
        return;
    }
    const float o = ZoomedEntry(editor, node, 128);
    const uint32_t s = node->size;
    // These size indexes take their rule thickness from spacing entry 8, the others from entry 7.
    const bool small = s == 1 || s == 2 || s == 4 || s == 9 || s == 10;
    float t = ZoomedEntry(editor, node, small ? 8 : 7);
    // Written as a negated test so that a NaN also becomes 0.
    if (!(t > 0)) {
        t = 0;
    }
    uint32_t alignment = 0;
    if (node->info != nullptr && node->info->IsKindOf(cinfo_multibox::kClassName)) {
        alignment = static_cast<const cinfo_multibox*>(node->info)->first;
    }
    CanvasStateSaver saver(*dc);
    const myrect& n = node->box;
    int32_t indent = 0;
    // A rule lies between a line and the next one, so the loop stops before the last line and rule
    // flags on that line have no effect.
    for (ceq* line = node->firstChild; line != nullptr && line->next != nullptr; line = line->next) {
        const uint32_t rules = line->flags & (ceq::kFlagRuleUnderLine | ceq::kFlagRuleUnderBlock);
        if (rules == 0) {
            continue;
        }
        const myrect& L = line->box;
        const myrect& I = line->ink;
        const ceq* N = line->next;
        // Half the gap between this line's ink and the next line's ink. With L.top 0, I.bottom 20,
        // N->box.top 30 and N->ink.top 4 it is (30 + 4 - 20 - 0) / 2 = 7. The first operand is
        // widened so that the whole sum is computed in 64 bits.
        const int32_t h = static_cast<int32_t>(
            (int64_t{N->box.top} + N->ink.top - I.bottom - L.top) / 2);
        // The rule starts at the first child after the leading alignment marks, unless the box's
        // alignment is 1.
        if (line->firstChild != nullptr && line->firstChild->kind == ceq::kAlignMark && alignment != 1) {
            indent = 0;
            for (const ceq* c = line->firstChild; c != nullptr; c = c->next) {
                if (c->kind != ceq::kAlignMark) {
                    indent = std::max(0, c->box.left - L.left);
                    break;
                }
            }
        }
        const CanvasColor c = NodeColor(editor, line->color);
        // A filled rule needs at least one pixel, or it would vanish at small zooms.
        const int32_t thickness = std::max(1, TruncToInt(t));
        dc->SelectBrush(CanvasBrush::Solid(c));
        dc->SelectPen(CanvasPen::Solid(c, context->IsDrawingForOle() ? TruncToInt(t) : 0));
        // The line boxes are still relative to this node, hence n.top. Half the thickness is taken
        // off to centre the rule in the gap: with n.top 0, the numbers above and a thickness of 2,
        // 0 + 20 + 7 - 1 = 26.
        const int32_t y = TruncToInt(n.top + L.top + I.bottom + h - t / 2);
        int32_t x0 = 0;
        int32_t x1 = 0;
        if (rules & ceq::kFlagRuleUnderLine) {
            // A line rule spans its line and a block rule the whole box, each with the overhang on
            // both sides. With n from 100 to 200, L from 10 to 60, no indent and an overhang of 3,
            // that is 107 to 163 against 97 to 203.
            x0 = TruncToInt(n.left + L.left + indent - o);
            x1 = TruncToInt(n.left + L.right + o);
        } else {
            x0 = TruncToInt(n.left + indent - o);
            x1 = TruncToInt(n.right + o);
        }
        if (context->IsDrawingForOle()) {
            Line(dc, x0, y, x1, y);
        } else {
            dc->FillRect({x0, y, x1, y + thickness}, CanvasBrush::Solid(c));
        }
    }
}

// ---- Large operators and integrals ----

namespace {

int32_t GlyphCount(const ceq* node) {
    if (node->info != nullptr && node->info->IsKindOf(cinfo_largeop::kClassName)) {
        // The cap bounds the drawing loop whatever count the node holds. Nodes without operator
        // info draw one glyph.
        return static_cast<int32_t>(std::min<uint32_t>(static_cast<const cinfo_largeop*>(node->info)->count, 64));
    }
    return 1;
}

// The operator's glyphs side by side, their lower edges on the node's bottom.
void DrawOperatorGlyphs(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node, uint32_t code) {
    const CanvasColor old = dc->SetTextColor(NodeColor(editor, node->color));
    const int32_t count = GlyphCount(node);
    for (int32_t i = 0; i < count; ++i) {
        // Each glyph starts one advance after the previous one: with box.left 50, bearing 2 and
        // advance 20 the origins are 48, 68 and 88. The baseline is derived from the lower edge,
        // as for an accented character.
        context->DrawChar(dc, node->glyph, static_cast<float>(editor->zoom),
                          node->box.left - node->glyph.bearing + i * node->glyph.advance,
                          node->box.bottom + node->glyph.bounds.top, code);
    }
    dc->SetTextColor(old);
}

}  // namespace

void celem_largeop::Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const {
    if (dc == nullptr || context == nullptr || editor == nullptr || node == nullptr) {
        return;
    }
    // The summation design comes from this equation's resolver; the shared symbol rows are never written.
    DrawOperatorGlyphs(dc, context, editor, node, GlyphCode(editor, node, node->subtype));
}

void celem_integral::Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const {
    if (dc == nullptr || context == nullptr || editor == nullptr || node == nullptr) {
        return;
    }
    DrawOperatorGlyphs(dc, context, editor, node, GlyphCode(editor, node, 228));
    // Only the low 16 bits of the width are kept, read as a signed number.
    const int32_t s = static_cast<int16_t>(editor->GetIntegralSignWidth(node) & 0xFFFF);
    const int32_t count = GlyphCount(node);
    const myrect& n = node->box;
    // The shape across the signs is as wide as all glyph steps plus one sign width, and one sign
    // width high. Three signs with advance 20 and width 12 give 52 by 12.
    const int32_t rw = (count - 1) * node->glyph.advance + s;
    myrect r{0, 0, rw, s};
    // Centres the shape on the node's box: between 100 and 160 a width of 52 runs from 104 to 156.
    r.Offset((n.left + n.right) / 2 - r.right / 2, (n.top + n.bottom) / 2 - r.bottom / 2);
    CanvasStateSaver saver(*dc);
    if (node->subtype == 1) {
        int32_t t = TruncToInt(ZoomedEntry(editor, node, 7));
        // Keeps the pen of the OLE ellipse at one pixel or more; on the screen the pen width is 0.
        t = t < 2 ? 1 : t;
        dc->SelectBrush(CanvasBrush::Hollow());
        dc->SelectPen(CanvasPen::Solid(NodeColor(editor, node->color), context->IsDrawingForOle() ? t : 0));
        dc->Ellipse(r);
    } else if (node->subtype == 2 || node->subtype == 3) {
        // Subtypes 2 and 3 put a stretched arrow across the signs. Its glyph and font slot come
        // from this equation's resolver, as the operator's own glyph does before it is measured.
        const ceqn_symbol arrow = editor->GetEffectiveSymbol(node->subtype == 2 ? 666 : 665);
        myfont font;
        font.face = *editor->GetFontName(arrow.fontSlot);
        font.style = editor->GetNodeFontStyle(node) & kFontStyleBold;
        const float size = editor->GetNodePointSize(node);
        // Without a usable point size the font keeps its default. DrawGlyph stretches the arrow to
        // the rectangle in either case.
        if (size > 0) {
            font.size = size;
        }
        // The arrow is moved by 7 percent of its width, to the left for subtype 2 and to the right
        // for 3: a width of 52 gives 3.64, rounded to 4 pixels.
        const int32_t shift = RoundToInt(static_cast<float>(0.07 * r.Width()));
        r.Offset(node->subtype == 2 ? -shift : shift, 0);
        dc->SetTextColor(NodeColor(editor, node->color));
        context->DrawGlyph(dc, font, r, arrow.code);
    }
}

// ---- Marks of invisible elements ----

void celem_align::Draw(Canvas* dc, ceqn_draw*, ceqn_editor* editor, ceq* node) const {
    if (dc == nullptr || node == nullptr || !ShowMarks(editor)) {
        return;
    }
    const myrect I = AbsoluteInk(node);
    const int32_t z = static_cast<int32_t>(std::min<uint32_t>(editor->zoom, INT32_MAX));
    const CanvasPen old = dc->SelectPen(CanvasPen::Solid(kMarkGrey, 1));
    // A closed triangle standing on the ink's lower edge. Its height follows the zoom: 4 pixels at
    // 200 percent.
    const mypoint pts[4] = {{I.left, I.bottom}, {I.right, I.bottom}, {(I.left + I.right) / 2, I.bottom - z / 50},
                            {I.left, I.bottom}};
    dc->Polyline(pts, 4);
    dc->SelectPen(old);
}

void celem_space::Draw(Canvas* dc, ceqn_draw*, ceqn_editor* editor, ceq* node) const {
    if (dc == nullptr || node == nullptr || !ShowMarks(editor)) {
        return;
    }
    const myrect I = AbsoluteInk(node);
    // The height of the mark's upright strokes, 4 pixels at 200 percent.
    const int32_t n = static_cast<int32_t>((editor->zoom / 100) * 2);
    const CanvasPen old = dc->SelectPen(CanvasPen::Solid(kMarkGrey, 1));
    const uint32_t kind = node->subtype;
    if (kind == 0) {
        const int32_t mx = (I.left + I.right) / 2;
        Line(dc, mx, I.bottom - n, I.left, I.bottom - 1);
        Line(dc, mx, I.bottom - n, I.right, I.bottom - 1);
    } else if (kind >= 30 && kind <= 39) {
        // The pen returned here is dropped on purpose: `old` already holds the canvas's own pen,
        // and that is the one to restore at the end.
        dc->SelectPen(CanvasPen::Solid(CanvasRgb(255, 0, 0), 1));
        const mypoint a[3] = {{I.left - 1, I.bottom - n}, {I.left - 1, I.bottom - 1}, {I.right - 1, I.bottom - 1}};
        const mypoint b[3] = {{I.right, I.bottom - n}, {I.right, I.bottom - 2}, {I.left - 1, I.bottom - 2}};
        dc->Polyline(a, 3);
        dc->Polyline(b, 3);
    } else {
        // The remaining kinds get a tray that is open at the top, as wide as the space's ink.
        const mypoint a[3] = {{I.left, I.bottom - n}, {I.left, I.bottom - 1}, {I.right - 1, I.bottom - 1}};
        dc->Polyline(a, 3);
        Line(dc, I.right - 1, I.bottom - n, I.right - 1, I.bottom);
    }
    dc->SelectPen(old);
}

namespace {

// Selects no pen of its own; the strokes take the one the canvas holds.
void IBeam(Canvas* dc, const myrect& I) {
    Line(dc, I.left, I.top, I.right, I.top);
    Line(dc, (I.left + I.right) / 2, I.top, (I.left + I.right) / 2, I.bottom);
    Line(dc, I.left, I.bottom, I.right, I.bottom);
}

void StrutBars(Canvas* dc, ceqn_editor* editor, const ceq* node) {
    const myrect I = AbsoluteInk(node);
    // Half the length of the end bars is one zoomed unit, so they grow with the view while the
    // upright follows the ink. Ascent and descent struts share this drawing and differ only in the
    // ink they bring.
    const float one = editor->ApplyZoom(1.0f);
    const CanvasPen old = dc->SelectPen(CanvasPen::Solid(kMarkGrey, 1));
    Line(dc, TruncToInt(I.left - one), I.top, TruncToInt(I.left + one), I.top);
    Line(dc, I.left, I.top, I.left, I.bottom);
    Line(dc, TruncToInt(I.left - one), I.bottom, TruncToInt(I.left + one), I.bottom);
    dc->SelectPen(old);
}

}  // namespace

void celem_mathstrut::Draw(Canvas* dc, ceqn_draw*, ceqn_editor* editor, ceq* node) const {
    if (dc == nullptr || node == nullptr || !ShowMarks(editor)) {
        return;
    }
    const CanvasPen old = dc->SelectPen(CanvasPen::Solid(kMarkGrey, 1));
    IBeam(dc, AbsoluteInk(node));
    dc->SelectPen(old);
}

void celem_hfill::Draw(Canvas* dc, ceqn_draw*, ceqn_editor* editor, ceq* node) const {
    if (dc == nullptr || node == nullptr || !ShowMarks(editor)) {
        return;
    }
    IBeam(dc, AbsoluteInk(node));  // with the canvas's current pen
}

void celem_mathstrut_ascent::Draw(Canvas* dc, ceqn_draw*, ceqn_editor* editor, ceq* node) const {
    if (dc != nullptr && node != nullptr && ShowMarks(editor)) {
        StrutBars(dc, editor, node);
    }
}

void celem_mathstrut_descent::Draw(Canvas* dc, ceqn_draw*, ceqn_editor* editor, ceq* node) const {
    if (dc != nullptr && node != nullptr && ShowMarks(editor)) {
        StrutBars(dc, editor, node);
    }
}

void celem_mathstrut_h::Draw(Canvas* dc, ceqn_draw*, ceqn_editor* editor, ceq* node) const {
    if (dc == nullptr || node == nullptr || !ShowMarks(editor)) {
        return;
    }
    const myrect I = AbsoluteInk(node);
    const int32_t H = I.Height();
    const CanvasPen old = dc->SelectPen(CanvasPen::Solid(kMarkGrey, 1));
    // The side strokes reach as far below the crossbar as above it. An ink from 10 to 14 has H 4,
    // so they run from 10 to 18 with the bar at 14.
    Line(dc, I.left, I.top, I.left, I.top + 2 * H);
    Line(dc, I.left, I.bottom, I.right, I.bottom);
    Line(dc, I.right, I.top, I.right, I.top + 2 * H);
    // The parameter picks an extra stroke below the bar: 3 an upright in the middle, 4 a diagonal
    // from the left end, 5 one from the right end. Other values add none.
    if (node->param == 3) {
        Line(dc, (I.left + I.right) / 2, I.bottom, (I.left + I.right) / 2, I.bottom + H);
    } else if (node->param == 4) {
        Line(dc, I.left + 1, I.bottom, I.left + H + 1, I.bottom + H);
    } else if (node->param == 5) {
        Line(dc, I.right - 1, I.bottom, I.right - H - 1, I.bottom + H);
    }
    dc->SelectPen(old);
}

void celem_widesymbol::Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const {
    if (dc == nullptr || context == nullptr || editor == nullptr || node == nullptr) {
        return;
    }
    const CanvasColor old = dc->SetTextColor(NodeColor(editor, node->color));
    // The glyph is drawn at its measured size and is not stretched here; the bearing and the lower
    // edge place it in the box as for a large operator.
    context->DrawChar(dc, node->glyph, static_cast<float>(editor->zoom), node->box.left - node->glyph.bearing,
                      node->box.bottom + node->glyph.bounds.top, GlyphCode(editor, node, node->subtype));
    dc->SetTextColor(old);
}
