// Characters that no glyph name reaches: the character's code points and its outline, taken from the face or, for
// a character the face lacks, from the system font the screen draws it with.
#include <cmath>

#include "export/eps_pdf/epsf_format.h"
#include "export/eps_pdf/epsf_prolog.h"
#include "export/eps_pdf/epsf_writer.h"
#include "platform/fonts/font_service.h"

namespace {

// Outlines are read at this pixel height: one unit is a thousandth of the em.
constexpr int32_t kOutlineEm = 1000;

void AppendHexUnit(mystring& body, uint32_t unit) {
    static const char kHex[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4) {
        epsf_append(body, kHex[(unit >> shift) & 0xFu]);
    }
}

}  // namespace

bool epsf_show_outlined_char(mystring& body, const mystring& face, uint32_t style, float pointSize, uint32_t code,
                             bool doubleByte, char32_t character, double x, double y) {
    if (character == 0 || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF) ||
        !(pointSize > 0) || !std::isfinite(pointSize)) {
        return false;
    }
    FontService& fonts = ReferenceFonts();
    const FontHandle font = fonts.Open(std::string_view(face.c_str(), face.GetLength()), (style & 1u) != 0,
                                       (style & 2u) != 0, kOutlineEm, 2);
    FontGlyphPath path;
    if (!fonts.GlyphOutline(font, code, doubleByte, path)) {
        return false;
    }
    // The code points as UTF-16 units, high byte first.
    epsf_append(body, '<');
    if (character > 0xFFFF) {
        AppendHexUnit(body, 0xD800u + ((character - 0x10000u) >> 10));
        AppendHexUnit(body, 0xDC00u + ((character - 0x10000u) & 0x3FFu));
    } else {
        AppendHexUnit(body, character);
    }
    epsf_appendf(body, "> %.3f %.3f {", x * kEpsfScale, y * kEpsfScale);
    // Points of the outline (y up, in thousandths of the em) in the body's frame (y down, in points).
    const double scale = static_cast<double>(pointSize) / kOutlineEm;
    size_t at = 0;
    double currentX = 0;
    double currentY = 0;
    // Rounded to the written places first, and zero added, so that no "-0.000" is written.
    const auto places = [](double v) { return std::round(v * 1000.0) / 1000.0 + 0.0; };
    const auto pair = [&](double px, double py) {
        epsf_appendf(body, " %.3f %.3f", places(px * scale), places(-py * scale));
    };
    const auto point = [&](size_t i) { pair(path.points[i].x, path.points[i].y); };
    for (const FontGlyphPath::Op op : path.ops) {
        const size_t need = op == FontGlyphPath::Op::MoveTo || op == FontGlyphPath::Op::LineTo ? 1
                            : op == FontGlyphPath::Op::QuadTo                                   ? 2
                            : op == FontGlyphPath::Op::CubicTo                                  ? 3
                                                                                                : 0;
        if (at + need > path.points.size()) {
            break;
        }
        switch (op) {
        case FontGlyphPath::Op::MoveTo:
        case FontGlyphPath::Op::LineTo:
            point(at);
            epsf_append(body, op == FontGlyphPath::Op::MoveTo ? " moveto" : " lineto");
            break;
        case FontGlyphPath::Op::QuadTo: {
            // The quadratic segment as the cubic with the same curve.
            const FontGlyphPath::Point& q = path.points[at];
            const FontGlyphPath::Point& e = path.points[at + 1];
            const double c1x = currentX + 2.0 / 3.0 * (q.x - currentX);
            const double c1y = currentY + 2.0 / 3.0 * (q.y - currentY);
            const double c2x = e.x + 2.0 / 3.0 * (q.x - e.x);
            const double c2y = e.y + 2.0 / 3.0 * (q.y - e.y);
            pair(c1x, c1y);
            pair(c2x, c2y);
            point(at + 1);
            epsf_append(body, " curveto");
            break;
        }
        case FontGlyphPath::Op::CubicTo:
            point(at);
            point(at + 1);
            point(at + 2);
            epsf_append(body, " curveto");
            break;
        case FontGlyphPath::Op::Close:
            epsf_append(body, " closepath");
            break;
        }
        at += need;
        if (need > 0) {
            currentX = path.points[at - 1].x;
            currentY = path.points[at - 1].y;
        }
    }
    epsf_append(body, " } BUZ0osh\r");
    epsf_mark_text(kPrologOutlineShow);
    return true;
}
