// The EPS text of the line-drawn stretchy shapes: box frames and their backgrounds. The points come from
// epsf_geometry; this file only formats them.
#pragma once

#include <cstdint>

#include "export/eps_pdf/epsf_geometry.h"
#include "export/eps_pdf/epsf_writer.h"

// The slot-38 drawer: the outline of every frame of the chain.
void epsf_draw_box_frame(ceqn* equation, mystring& body, const epsf_t* item);
// The background of a framed box (a box template item): the area inside the frame filled in the frame node's
// background colour, inside its own gsave/grestore.
void epsf_write_box_background(ceqn* equation, mystring& body, const epsf_t* item);

// Bars (22, 23 and the transparent 59, which writes nothing; double 24, 25; triple 57, 58), one BUZ0line each.
void epsf_draw_vertical_line(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_vertical_double_line(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_horizontal_double_line(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_vertical_triple_line(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_horizontal_triple_line(ceqn* equation, mystring& body, const epsf_t* item);
// Strokes: slash, backslash, and the cross (every slash of the chain, then every backslash).
void epsf_draw_slash(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_backslash(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_cross(ceqn* equation, mystring& body, const epsf_t* item);
// Angle divisions (55, 56): the offset once per chain, one BUZ0angle per item.
void epsf_draw_angle_division(ceqn* equation, mystring& body, const epsf_t* item);
// Radical and reversed radical: one BUZ0sqr or BUZ0rsqr per item.
void epsf_draw_sqrt(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_rsqrt(ceqn* equation, mystring& body, const epsf_t* item);

// Angle brackets (9, 10) and corners (63-68): one BUZ0angle per polyline, the side brackets' upper corner first.
void epsf_draw_langle(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_rangle(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_ulcorner(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_urcorner(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_llcorner(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_lrcorner(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_ullcorner(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_ulrcorner(ceqn* equation, mystring& body, const epsf_t* item);

// Long division (32, bar along the top) and reversed long division (35, along the bottom): one BUZ0line and the
// right-parenthesis hook stretched beside it, per item.
void epsf_draw_division(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_rdivision(ceqn* equation, mystring& body, const epsf_t* item);

// Arrows (29-31), stacked arrows (45-47), stacked harpoons (48-50) and harpoons (51-54): one filled path per figure
// ("newpath", moveto, linetos, "closepath fill"); no procedure, no mark.
void epsf_draw_leftarrow(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_rightarrow(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_leftrightarrow(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_sright_lleft_arrows(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_lright_sleft_arrows(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_lright_lleft_arrows(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_sright_lleft_harpoons(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_lright_sleft_harpoons(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_lright_lleft_harpoons(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_left_harpoon_up(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_left_harpoon_down(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_right_harpoon_up(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_draw_right_harpoon_down(ceqn* equation, mystring& body, const epsf_t* item);

// Appends `format` with each "%.3f" replaced, in order, by the next of the n values (made finite first). Nothing
// when the format does not hold exactly n such places.
void epsf_append_numbers(mystring& body, const char* format, const float* values, int32_t n);

// Puts the line-shape drawers into their slots of the table.
void epsf_install_line_drawers(epsf_drawer_table& table);
