// Formatting of EPS lines: printf into the text, appending with room grown in doublings (a text of a large
// equation is long, and the string's own growth step is small), and the factor from layout units at the export
// zoom to points.
#pragma once

#include <cstddef>
#include <cstring>

#include "export/eps_pdf/epsf_items.h"
#include "foundation/mystring.h"
#include "model/ceq.h"

// One layout unit at the export zoom of 3200 percent is 1/32 point.
inline constexpr double kEpsfScale = 0.03125;

// Room for n more bytes; a string that must grow grows at least by an eighth of its length, so that building a
// long text costs linear time (large blocks are moved by remapping, not copied) and leaves at most an eighth of
// its size unused while the draw items are held beside it.
inline void epsf_reserve(mystring& out, size_t n) {
    if (out.GetCapacity() - out.GetLength() < n) {
        const size_t eighth = out.GetLength() / 8;
        out.Reserve(n > eighth ? n : eighth);
    }
}
inline void epsf_append(mystring& out, const char* text, size_t n) {
    epsf_reserve(out, n);
    out.Append(text, n);
}
inline void epsf_append(mystring& out, const char* text) { epsf_append(out, text, std::strlen(text)); }
inline void epsf_append(mystring& out, const mystring& text) { epsf_append(out, text.c_str(), text.GetLength()); }
inline void epsf_append(mystring& out, char c) { epsf_append(out, &c, 1); }

// Appends the printf-formatted text (of any length) to `out`.
void epsf_appendf(mystring& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Where the glyph of an item's node is shown, in layout units: its origin, one unit below the baseline the layout
// measured.
inline double epsf_glyph_x(const epsf_t* item, const ceq* n) {
    return static_cast<double>(item->rect.left) + n->ink.left - n->glyph.bearing;
}
inline double epsf_glyph_y(const epsf_t* item, const ceq* n) {
    return static_cast<double>(n->ink.bottom) + item->rect.top + n->glyph.bounds.top + 1;
}
