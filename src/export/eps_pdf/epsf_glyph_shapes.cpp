// The EPS text of the glyph-built stretchy shapes (see epsf_glyph_shapes.h).
#include "export/eps_pdf/epsf_glyph_shapes.h"

#include <algorithm>

#include "export/eps_pdf/epsf_format.h"
#include "export/eps_pdf/epsf_lines.h"
#include "export/eps_pdf/epsf_prolog.h"
#include "export/eps_pdf/epsf_type42.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "stretchy/stretch_common.h"

namespace {

// Writes each piece it is handed as one show line.
class ShowSink final : public epsf_piece_sink {
public:
    // Only a reference is kept, so the string must outlive the sink. In Assemble the sink lives
    // for a single placing call.
    explicit ShowSink(mystring& body) : body_(body) {}
    // The show line names no face or size. It relies on the font line that WritePieceFont has
    // already put in the body.
    void Piece(int32_t x, int32_t y, uint16_t code) override { epsf_show_char(body_, x, y, code); }

private:
    mystring& body_;
};

// "<size> /<name> BUZ0sf": the face of the pieces at their size, in points.
void WritePieceFont(mystring& body, const epsf_piece_set& p) {
    // The size is held in layout units and printed in points: at 0.03125 points a unit, 384 prints
    // as "12.000 /". The slash at the end turns the name appended next into a PostScript literal
    // name.
    epsf_appendf(body, "%.3f /", static_cast<double>(p.size) * kEpsfScale);
    mystring name;
    epsf_postscript_font_name(p.face, p.bold, name);
    epsf_append(body, name);
    epsf_append(body, " BUZ0sf\r");
    // Each BUZ0 procedure spelled out in this file is paired with a mark, here and in WriteRing. A
    // new procedure call needs its own mark beside it.
    epsf_mark_text(kPrologFonts);
    // The recorder is optional and null is a normal answer. It gets exactly the name written to
    // the body, so both speak of the same face.
    if (epsf_face_recorder* shown = epsf_face_recording(); shown != nullptr) {
        shown->Select(std::string_view(name.c_str(), name.GetLength()));
    }
}

// A length of 1 taken through the equation's zoom. The placing rules receive it as their unit, so
// whatever they derive from it follows the zoom.
double OnePoint(const ceqn& equation) { return static_cast<double>(equation.ApplyZoom(1.0f)); }

// The glyph of a symbol row fitted into the rectangle, in the row's face at the node's symbol size.
void FitRowGlyph(ceqn& equation, mystring& body, const myrect& r, const ceq* node, uint32_t row, uint32_t style,
                 uint16_t code) {
    // The row supplies only the face here. The code comes from the caller because it need not be
    // the row's own: DrawFamily passes the code picked for the node's size, WriteArrow the row's
    // code.
    const mystring& face = *equation.GetFontName(equation.GetEffectiveSymbol(row).fontSlot);
    // The font call gets a whole number of points, whatever fraction the node's size has. The
    // rectangle is passed beside it as the target of the fit.
    const int32_t size = epsf_whole_points(equation.GetNodeSymbolPointSize(node));
    epsf_select_scaled_font(&equation, body, r, face, style, static_cast<float>(size), code);
}

// Declared ahead because DrawFamily calls it. The definition below reopens the unnamed namespace,
// which is the same one within a source file, so the two match.
void Assemble(ceqn* equation, mystring& body, const myrect& r, const ceq* node, const uint32_t* rows,
              epsf_assembler kind);

void DrawFamily(ceqn* equation, mystring& body, const epsf_t* item, uint32_t subtype) {
    // The family comes from the caller's number, not from the nodes, so a whole chain is drawn
    // with one family. A number without a family writes nothing.
    const epsf_glyph_family* f = epsf_glyph_family_of(subtype);
    if (equation == nullptr || f == nullptr) {
        return;
    }
    // The chain ends at the first item without a node, even if more items follow it.
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        const ceq* node = i->node;
        // Decided per node, so one chain can mix fitted glyphs and assembled pieces. A family
        // without an assembler takes the first branch whatever the node says.
        if (f->assembler == epsf_assembler::None || epsf_is_single_glyph(node)) {
            // Only the bold bit is passed on; the node's other style bits do not reach the font
            // call.
            const uint32_t bold = equation->GetNodeFontStyle(node) & kFontStyleBold;
            FitRowGlyph(*equation, body, i->rect, node, f->singleRow, bold,
                        epsf_single_glyph_code(*equation, node, f->singleRow, f->highest));
            continue;
        }
        Assemble(equation, body, i->rect, node, f->rows, f->assembler);
    }
}

}  // namespace

// ---- Assemblers ----

namespace {

// Measures the pieces, writes their font line and shows every piece where the assembler places it.
void Assemble(ceqn* equation, mystring& body, const myrect& r, const ceq* node, const uint32_t* rows,
              epsf_assembler kind) {
    // The public piece drawers pass their pointers on unchecked, so this is their null test too.
    // The rows are not tested and must be there.
    if (equation == nullptr || node == nullptr) {
        return;
    }
    // Both brace kinds are built from four rows, the other kinds from three. The rows arrive as a
    // bare pointer without a length, so this count must agree with the array the caller passes, or
    // the measuring reads past its end.
    const bool braces = kind == epsf_assembler::Brace || kind == epsf_assembler::HBrace;
    epsf_piece_set p;
    // Has to come first: the font line takes face, weight and size from the measured set, and the
    // placing takes the same set.
    epsf_measure_pieces(*equation, node, rows, braces ? 4 : 3, 1, p);
    WritePieceFont(body, p);
    ShowSink sink(body);
    const double one = OnePoint(*equation);
    const epsf_piece_rules rules;
    // The sink is called from inside this call, so the show lines stand in the body in the order
    // in which the assembler places the pieces.
    epsf_place_pieces(kind, r, node->baseline, p, one, rules, sink);
}

}  // namespace

// The four public drawers differ only in the assembler kind. An array parameter is just a pointer
// in C++, so the compiler does not hold callers to the stated three or four rows.
void epsf_draw_pieces_vertical(ceqn* equation, mystring& body, const myrect& r, const ceq* node,
                               const uint32_t rows[3]) {
    Assemble(equation, body, r, node, rows, epsf_assembler::Vertical);
}
void epsf_draw_pieces_brace(ceqn* equation, mystring& body, const myrect& r, const ceq* node, const uint32_t rows[4]) {
    Assemble(equation, body, r, node, rows, epsf_assembler::Brace);
}
void epsf_draw_pieces_horizontal(ceqn* equation, mystring& body, const myrect& r, const ceq* node,
                                 const uint32_t rows[3]) {
    Assemble(equation, body, r, node, rows, epsf_assembler::Horizontal);
}
void epsf_draw_pieces_hbrace(ceqn* equation, mystring& body, const myrect& r, const ceq* node,
                             const uint32_t rows[4]) {
    Assemble(equation, body, r, node, rows, epsf_assembler::HBrace);
}

// ---- Fences, braces, brackets, parentheses, tilde and hat ----

void epsf_draw_lparen(ceqn* e, mystring& b, const epsf_t* i) { DrawFamily(e, b, i, 3); }
// In this group the number must equal the table slot the function gets in
// epsf_install_glyph_drawers, since DrawFamily picks the glyphs by it alone. 9 and 10 are absent:
// angle brackets are polylines.
void epsf_draw_rparen(ceqn* e, mystring& b, const epsf_t* i) { DrawFamily(e, b, i, 4); }
void epsf_draw_lbracket(ceqn* e, mystring& b, const epsf_t* i) { DrawFamily(e, b, i, 5); }
void epsf_draw_rbracket(ceqn* e, mystring& b, const epsf_t* i) { DrawFamily(e, b, i, 6); }
void epsf_draw_lbrace(ceqn* e, mystring& b, const epsf_t* i) { DrawFamily(e, b, i, 7); }
void epsf_draw_rbrace(ceqn* e, mystring& b, const epsf_t* i) { DrawFamily(e, b, i, 8); }
void epsf_draw_lfloor(ceqn* e, mystring& b, const epsf_t* i) { DrawFamily(e, b, i, 11); }
void epsf_draw_rfloor(ceqn* e, mystring& b, const epsf_t* i) { DrawFamily(e, b, i, 12); }
void epsf_draw_lceil(ceqn* e, mystring& b, const epsf_t* i) { DrawFamily(e, b, i, 13); }
void epsf_draw_rceil(ceqn* e, mystring& b, const epsf_t* i) { DrawFamily(e, b, i, 14); }
void epsf_draw_overbrace(ceqn* e, mystring& b, const epsf_t* i) { DrawFamily(e, b, i, 15); }
void epsf_draw_underbrace(ceqn* e, mystring& b, const epsf_t* i) { DrawFamily(e, b, i, 16); }
void epsf_draw_overbracket(ceqn* e, mystring& b, const epsf_t* i) { DrawFamily(e, b, i, 17); }
void epsf_draw_underbracket(ceqn* e, mystring& b, const epsf_t* i) { DrawFamily(e, b, i, 18); }
void epsf_draw_overparen(ceqn* e, mystring& b, const epsf_t* i) { DrawFamily(e, b, i, 19); }
void epsf_draw_underparen(ceqn* e, mystring& b, const epsf_t* i) { DrawFamily(e, b, i, 20); }
void epsf_draw_lbbracket(ceqn* e, mystring& b, const epsf_t* i) { DrawFamily(e, b, i, 33); }
void epsf_draw_rbbracket(ceqn* e, mystring& b, const epsf_t* i) { DrawFamily(e, b, i, 34); }
void epsf_draw_lopenbracket(ceqn* e, mystring& b, const epsf_t* i) { DrawFamily(e, b, i, 39); }
void epsf_draw_ropenbracket(ceqn* e, mystring& b, const epsf_t* i) { DrawFamily(e, b, i, 40); }
void epsf_draw_overtilde(ceqn* e, mystring& b, const epsf_t* i) { DrawFamily(e, b, i, 41); }
void epsf_draw_overhat(ceqn* e, mystring& b, const epsf_t* i) { DrawFamily(e, b, i, 42); }

// ---- Integrals ----

namespace {

// The contour ring of n signs around the item: "<rx> <ry> <cx> <cy> <line width> BUZ0ellipse", the line width
// being the rule-thickness index of the node taken as layout units.
void WriteRing(ceqn& equation, mystring& body, const myrect& item, const ceq* node, uint32_t n) {
    const myrect g =
        epsf_integral_ring_rect(item, n, node->glyph.advance, epsf_integral_ring_size(equation, node));
    // An index of 0 is raised to 1, so the line width never prints as zero: one layout unit comes
    // out as 0.031.
    const uint32_t t = std::max<uint32_t>(ceq::RuleThicknessIndex(node), 1);
    const float k = static_cast<float>(kEpsfScale);
    // Half the difference of two edges is a radius, half their sum a centre. For left 320 and
    // right 960 that gives 10.000 and 20.000 points. One edge is widened to double first, so the
    // sum cannot overflow.
    const float v[5] = {static_cast<float>(static_cast<double>(g.right) - g.left) * 0.5f * k,
                        static_cast<float>(static_cast<double>(g.bottom) - g.top) * 0.5f * k,
                        static_cast<float>(static_cast<double>(g.left) + g.right) * 0.5f * k,
                        static_cast<float>(static_cast<double>(g.top) + g.bottom) * 0.5f * k,
                        static_cast<float>(t) * k};
    // The count must match the number of placeholders, and the array order is the operand order of
    // the procedure.
    epsf_append_numbers(body, "%.3f %.3f %.3f %.3f %.3f", v, 5);
    epsf_append(body, " BUZ0ellipse\r");
    epsf_mark_procedure("BUZ0ellipse");
}

// The circular arrow over n signs: row 666 moved left (clockwise) or 665 moved right, fitted to the ring's size.
void WriteArrow(ceqn& equation, mystring& body, const myrect& item, const ceq* node, uint32_t n, bool clockwise) {
    // The direction is used twice, for the sideways shift and for the row below. Both must come
    // from the same flag.
    const myrect g = epsf_integral_arrow_rect(item, n, node->glyph.advance,
                                              epsf_integral_ring_size(equation, node), clockwise);
    const uint32_t row = clockwise ? kEpsfClockwiseArrowRow : kEpsfAnticlockwiseArrowRow;
    // Style 0 leaves the node's bold out, unlike the fences.
    FitRowGlyph(equation, body, g, node, row, 0, equation.GetEffectiveSymbol(row).code);
}

// Serves all four stretchy integral drawers. The form is read from each node's subtype, so ring
// and arrow forms may follow each other in a chain, and subtype 1 gets neither.
void DrawIntegralSigns(ceqn* equation, mystring& body, const epsf_t* item) {
    if (equation == nullptr) {
        return;
    }
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        const ceq* node = i->node;
        const uint32_t n = epsf_integral_count(node);
        // Ring or arrow goes out before the signs. PostScript paints in order, so the signs lie on
        // top.
        if (node->subtype == 2) {
            WriteRing(*equation, body, i->rect, node, n);
        } else if (node->subtype == 43 || node->subtype == 44) {
            WriteArrow(*equation, body, i->rect, node, n, node->subtype == 43);
        }
        const int32_t pitch = node->glyph.advance;
        if (epsf_is_single_glyph(node)) {
            // A single glyph is fitted into its rectangle, so it gets the width of the glyph
            // bounds. The assembled signs below are given the pitch as their width instead.
            const int32_t width = node->glyph.bounds.right - node->glyph.bounds.left;
            const uint16_t code =
                epsf_single_glyph_code(*equation, node, kEpsfIntegralSingleRow, kEpsfIntegralHighest);
            for (uint32_t k = 0; k < n; ++k) {
                FitRowGlyph(*equation, body, epsf_integral_sign_rect(i->rect, static_cast<int32_t>(k), pitch, width),
                            node, kEpsfIntegralSingleRow, 0, code);
            }
        } else {
            // Each call writes a font line of its own, so three assembled signs give three font
            // lines.
            for (uint32_t k = 0; k < n; ++k) {
                epsf_draw_pieces_vertical(equation, body,
                                          epsf_integral_sign_rect(i->rect, static_cast<int32_t>(k), pitch, pitch),
                                          node, kEpsfIntegralPieces);
            }
        }
    }
}

// The n signs of an integral element from the left of the item, with their ink bottom `lower` units below it.
void WriteElementSigns(ceqn& equation, mystring& body, const epsf_t* i, uint32_t n, int32_t lower) {
    // Writes no font line: the element's font must be the current one when this is called.
    const ceq* node = i->node;
    const uint16_t code = equation.GetEffectiveSymbol(kEpsfIntegralElementRow).code;
    // Summed in 64 bits and narrowed only in the show call, so large coordinates do not wrap
    // around.
    const int64_t y = static_cast<int64_t>(i->rect.bottom) + node->glyph.bounds.top + lower;
    for (uint32_t k = 0; k < n; ++k) {
        // Subtracting the bearing puts the ink of the first sign, not its origin, on the item's
        // left edge. With left 100, advance 40 and bearing 5 the signs go to 95, 135 and 175.
        const int64_t x = static_cast<int64_t>(i->rect.left) + static_cast<int64_t>(k) * node->glyph.advance -
                          node->glyph.bearing;
        epsf_show_char(body, stretchy::Sat(x), stretchy::Sat(y), code);
    }
}

}  // namespace

// These four are the same call under four names, one for each table slot; the node's subtype makes
// the difference.
void epsf_draw_integral(ceqn* e, mystring& b, const epsf_t* i) { DrawIntegralSigns(e, b, i); }
void epsf_draw_ointegral(ceqn* e, mystring& b, const epsf_t* i) { DrawIntegralSigns(e, b, i); }
void epsf_draw_oint_arrow_r(ceqn* e, mystring& b, const epsf_t* i) { DrawIntegralSigns(e, b, i); }
void epsf_draw_oint_arrow_l(ceqn* e, mystring& b, const epsf_t* i) { DrawIntegralSigns(e, b, i); }

// The ring is drawn without a font, so the signs after it still use the selected one and nothing
// has to be selected again between items.
void epsf_write_ellipse(ceqn* equation, mystring& body, const epsf_t* item) {
    if (equation == nullptr) {
        return;
    }
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        const uint32_t n = epsf_integral_count(i->node);
        WriteRing(*equation, body, i->rect, i->node, n);
        WriteElementSigns(*equation, body, i, n, 1);
    }
}

void epsf_write_integral(ceqn* equation, mystring& body, const epsf_t* item) {
    if (equation == nullptr || item == nullptr || item->node == nullptr) {
        return;
    }
    // The numbers differ from the stretchy signs: here 1 is the contour, 2 the clockwise and 3 the
    // anticlockwise arrow, there 2, 43 and 44. The first item decides for the whole chain.
    if (item->node->subtype == 1) {
        epsf_write_ellipse(equation, body, item);
        return;
    }
    bool arrowBefore = false;
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        const ceq* node = i->node;
        // Fitting the arrow selected another font, so the element's own is selected again before
        // the next signs. The first item relies on the caller's selection.
        if (arrowBefore) {
            epsf_select_font(equation, body, node);
        }
        const uint32_t n = epsf_integral_count(node);
        // Signs first, the reverse of the stretchy form, because the arrow changes the font they
        // need.
        WriteElementSigns(*equation, body, i, n, 0);
        arrowBefore = node->subtype == 2 || node->subtype == 3;
        if (arrowBefore) {
            WriteArrow(*equation, body, i->rect, node, n, node->subtype == 2);
        }
    }
}

// Only the slots named here are written; the others keep what they held. The integral element has
// a member of its own because it is not looked up by stretchy subtype.
void epsf_install_glyph_drawers(epsf_drawer_table& table) {
    table.stretchy[1] = epsf_draw_integral;
    table.stretchy[2] = epsf_draw_ointegral;
    table.stretchy[3] = epsf_draw_lparen;
    table.stretchy[4] = epsf_draw_rparen;
    table.stretchy[5] = epsf_draw_lbracket;
    table.stretchy[6] = epsf_draw_rbracket;
    table.stretchy[7] = epsf_draw_lbrace;
    table.stretchy[8] = epsf_draw_rbrace;
    table.stretchy[11] = epsf_draw_lfloor;
    table.stretchy[12] = epsf_draw_rfloor;
    table.stretchy[13] = epsf_draw_lceil;
    table.stretchy[14] = epsf_draw_rceil;
    table.stretchy[15] = epsf_draw_overbrace;
    table.stretchy[16] = epsf_draw_underbrace;
    table.stretchy[17] = epsf_draw_overbracket;
    table.stretchy[18] = epsf_draw_underbracket;
    table.stretchy[19] = epsf_draw_overparen;
    table.stretchy[20] = epsf_draw_underparen;
    table.stretchy[33] = epsf_draw_lbbracket;
    table.stretchy[34] = epsf_draw_rbbracket;
    table.stretchy[39] = epsf_draw_lopenbracket;
    table.stretchy[40] = epsf_draw_ropenbracket;
    table.stretchy[41] = epsf_draw_overtilde;
    table.stretchy[42] = epsf_draw_overhat;
    table.stretchy[43] = epsf_draw_oint_arrow_r;
    table.stretchy[44] = epsf_draw_oint_arrow_l;
    table.integral = epsf_write_integral;
}
