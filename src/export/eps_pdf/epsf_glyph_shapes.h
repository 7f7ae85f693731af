// The EPS text of the glyph-built stretchy shapes: fences, horizontal braces, brackets and parentheses, the wide
// tilde and hat, the stretchy integral signs and the integral element. Where each glyph goes comes from
// epsf_pieces; this file only writes the font lines and the show lines.
#pragma once

#include <cstdint>

#include "export/eps_pdf/epsf_pieces.h"
#include "export/eps_pdf/epsf_writer.h"

// Fences, one per subtype: one glyph of a sized design fitted into the item, or the pieces across it.
void epsf_draw_lparen(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_rparen(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_lbracket(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_rbracket(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_lbrace(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_rbrace(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_lfloor(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_rfloor(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_lceil(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_rceil(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_overbrace(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_underbrace(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_overbracket(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_underbracket(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_overparen(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_underparen(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_lbbracket(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_rbbracket(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_lopenbracket(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_ropenbracket(ceqn* equation, mystring& body, const epsf_t* item);
// The wide tilde and hat: always one glyph.
void epsf_draw_overtilde(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_overhat(ceqn* equation, mystring& body, const epsf_t* item);

// The assemblers: the font line of the pieces, then every piece in writing order, for the node drawn into the
// rectangle r. The rows are in the assembler's order (see epsf_pieces.h).
void epsf_draw_pieces_vertical(ceqn* equation, mystring& body, const myrect& r, const ceq* node,
                               const uint32_t rows[3]);
void epsf_draw_pieces_brace(ceqn* equation, mystring& body, const myrect& r, const ceq* node, const uint32_t rows[4]);
void epsf_draw_pieces_horizontal(ceqn* equation, mystring& body, const myrect& r, const ceq* node,
                                 const uint32_t rows[3]);
void epsf_draw_pieces_hbrace(ceqn* equation, mystring& body, const myrect& r, const ceq* node,
                             const uint32_t rows[4]);

// Stretchy integral signs: 1 plain, 2 with the contour ring, 43 and 44 with the clockwise and anticlockwise arrow.
void epsf_draw_integral(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_ointegral(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_oint_arrow_r(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_oint_arrow_l(ceqn* equation, mystring& body, const epsf_t* item);

// The integral element (node kind 10), in the font the walker selected for it; the contour form goes to
// epsf_write_ellipse.
void epsf_write_integral(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_write_ellipse(ceqn* equation, mystring& body, const epsf_t* item);

// Puts the glyph-shape drawers into their slots of the table, and the integral element's writer.
void epsf_install_glyph_drawers(epsf_drawer_table& table);
