// The geometry of the glyph-built stretchy shapes (see epsf_pieces.h).
#include "export/eps_pdf/epsf_pieces.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/ceqn_table.h"
#include "model/info.h"
#include "stretchy/stretch_common.h"

namespace {

using A = epsf_assembler;

constexpr epsf_glyph_family kFamilies[] = {
    {3, 282, 4, A::Vertical, {369, 368, 367, 0}},
    {4, 410, 4, A::Vertical, {372, 371, 370, 0}},
    {5, 244, 2, A::Vertical, {121, 120, 119, 0}},
    {6, 395, 2, A::Vertical, {124, 123, 122, 0}},
    {7, 243, 2, A::Brace, {114, 113, 111, 112}},
    {8, 394, 2, A::Brace, {118, 117, 115, 116}},
    {11, 266, 2, A::Vertical, {120, 120, 119, 0}},
    {12, 397, 2, A::Vertical, {123, 123, 122, 0}},
    {13, 245, 2, A::Vertical, {121, 120, 120, 0}},
    {14, 396, 2, A::Vertical, {124, 123, 123, 0}},
    {15, 353, 2, A::HBrace, {357, 356, 354, 355}},
    {16, 478, 2, A::HBrace, {482, 481, 479, 480}},
    {17, 358, 2, A::Horizontal, {361, 360, 359, 0}},
    {18, 483, 2, A::Horizontal, {486, 485, 484, 0}},
    {19, 362, 4, A::Horizontal, {365, 364, 363, 0}},
    {20, 487, 4, A::Horizontal, {490, 489, 488, 0}},
    {33, 242, 2, A::Vertical, {75, 74, 73, 0}},
    {34, 393, 2, A::Vertical, {78, 77, 76, 0}},
    {39, 531, 2, A::Vertical, {534, 533, 532, 0}},
    {40, 535, 2, A::Vertical, {538, 537, 536, 0}},
    {41, 524, 4, A::None, {0, 0, 0, 0}},
    {42, 642, 4, A::None, {0, 0, 0, 0}},
};

using stretchy::Sat;
using stretchy::Trunc;

// Piece metrics in the notation of the placements: ink top above the baseline, ink bottom (y up), ink height and
// width, bearing, advance and the font's ascent.
int64_t Oy(const mychar& c) { return c.bounds.bottom; }
int64_t Dy(const mychar& c) { return c.bounds.top; }
int64_t H(const mychar& c) { return static_cast<int64_t>(c.bounds.bottom) - c.bounds.top; }
int64_t W(const mychar& c) { return static_cast<int64_t>(c.bounds.right) - c.bounds.left; }
int64_t Lsb(const mychar& c) { return c.bearing; }
int64_t Adv(const mychar& c) { return c.advance; }
int64_t Asc(const mychar& c) { return c.ascent; }

void Emit(epsf_piece_sink& sink, int64_t x, int64_t y, const mychar& c) { sink.Piece(Sat(x), Sat(y), c.code); }

// Where extensions end above a bottom piece b whose ink ends at B: its ink top, overlapped by one point.
int64_t InkTopZoneEnd(int64_t B, const mychar& b, double onePoint) {
    return Trunc(static_cast<double>(B - H(b)) + onePoint);
}
// The same by the piece's ascent gap (where the piece's cell begins), taken only where it reaches at least as low
// as the ink top: a bottom piece whose ink stops below its ascent would otherwise leave a gap above it.
int64_t BottomZoneEnd(int64_t B, const mychar& b, double onePoint) {
    return std::max<int64_t>(Trunc(static_cast<double>(B - H(b) + (Oy(b) - Asc(b))) + onePoint),
                             InkTopZoneEnd(B, b, onePoint));
}

// The extensions of one zone from z0 toward z1: one copy of `size` at each step while it fits (or, strictly, while
// it is shorter than what is left), over at most kEpsfMaxExtensionRun units. A zone whose end lies before its start
// takes none: its copies would march away from the end without limit. A step of 0 or less places one copy. Calls
// place(z) with each copy's start and returns the start after the last copy.
template <typename Place>
int64_t RunExtensions(int64_t z0, int64_t z1, int64_t size, int64_t step, bool strict, Place&& place) {
    const int64_t start = z0;
    while ((strict ? size < z1 - z0 : size <= z1 - z0) && z0 - start < kEpsfMaxExtensionRun) {
        place(z0);
        if (step <= 0) {
            break;
        }
        z0 += step;
    }
    return z0;
}

}  // namespace

const epsf_glyph_family* epsf_glyph_family_of(uint32_t subtype) {
    for (const epsf_glyph_family& f : kFamilies) {
        if (f.subtype == subtype) {
            return &f;
        }
    }
    return nullptr;
}

int32_t epsf_whole_points(double pointSize) { return Trunc(pointSize); }

uint16_t epsf_single_glyph_code(ceqn& equation, const ceq* node, uint32_t row, uint32_t highest) {
    const cinfo_stretch* record = stretchy::StretchRecord(node);
    const uint32_t variant = record != nullptr ? record->variant : 0;
    return stretchy::DesignCode(equation.GetEffectiveSymbol(row).code, variant, highest);
}

bool epsf_is_single_glyph(const ceq* node) {
    const cinfo_stretch* record = stretchy::StretchRecord(node);
    return record != nullptr && record->IsOneGlyph();
}

void epsf_measure_pieces(ceqn& equation, const ceq* node, const uint32_t* rows, int32_t count, int32_t faceRow,
                         epsf_piece_set& out) {
    count = std::clamp(count, 0, 4);
    faceRow = std::clamp(faceRow, 0, count > 0 ? count - 1 : 0);
    out.count = count;
    out.face = count > 0 ? *equation.GetFontName(equation.GetEffectiveSymbol(rows[faceRow]).fontSlot) : mystring();
    out.bold = equation.GetNodeFontStyle(node) & kFontStyleBold;
    out.size = epsf_whole_points(equation.GetNodePointSize(node));
    for (int32_t i = 0; i < count; ++i) {
        mychar& c = out.piece[i];
        c = mychar();
        c.face = out.face;
        c.style = out.bold;
        if (out.size > 0) {
            c.SetSize(static_cast<float>(out.size), false);
        }
        c.code = equation.GetEffectiveSymbol(rows[i]).code;
        c.doubleByte = false;
        c.Measure(100.0f);
    }
}

bool epsf_face_ends_in_2(const mystring& face) {
    const uint32_t n = face.GetLength();
    return n > 0 && face.c_str()[n - 1] == '2';
}

void epsf_place_pieces_vertical(const myrect& r, const epsf_piece_set& p, double onePoint,
                                const epsf_piece_rules& rules, epsf_piece_sink& sink) {
    if (p.count < 3) {
        return;
    }
    const mychar& t = p.piece[0];
    const mychar& e = p.piece[1];
    const mychar& b = p.piece[2];
    const int64_t L = r.left, T = r.top, B = r.bottom;
    const int64_t x = L - std::min(Lsb(t), Lsb(b));
    Emit(sink, x, T + Oy(t) + 1, t);
    Emit(sink, x, B + Dy(b) - 1, b);
    const int64_t z0 = Trunc(static_cast<double>(T + Oy(t)) - onePoint);
    // A bottom piece that is the extension itself (ceilings) is met at its ink top; any other at its ascent gap,
    // but never short of its ink top.
    const int64_t z1 = b.code == e.code ? InkTopZoneEnd(B, b, onePoint) : BottomZoneEnd(B, b, onePoint);
    RunExtensions(z0, z1, H(e), Oy(e) - 1, rules.strictZones, [&](int64_t z) { Emit(sink, x, z + Oy(e), e); });
    Emit(sink, x, z1 + Dy(e), e);
}

void epsf_place_pieces_brace(const myrect& r, const epsf_piece_set& p, double onePoint, bool faceEndsIn2,
                             const epsf_piece_rules& rules, epsf_piece_sink& sink) {
    if (p.count < 4) {
        return;
    }
    const mychar& t = p.piece[0];
    const mychar& m = p.piece[1];
    const mychar& b = p.piece[2];
    const mychar& e = p.piece[3];
    const int64_t L = r.left, T = r.top, B = r.bottom;
    const int64_t hi = std::llabs(B - T);
    const int64_t x = L - std::min({Lsb(t), Lsb(m), Lsb(b)});
    Emit(sink, x, T + Oy(t) + 1, t);
    Emit(sink, x, T + (hi + H(m)) / 2 + Dy(m) + (rules.braceAsPieces ? 1 : 0), m);
    Emit(sink, x, B + Dy(b) - 1, b);
    const int64_t u0 = Trunc(static_cast<double>(T + Oy(t)) - onePoint);
    // The upper zone ends by the middle piece's ink bottom (faces ending in "2") or its ascent gap, but never
    // short of the middle's ink top.
    const int64_t upperGap = faceEndsIn2 || rules.braceAsPieces ? Dy(m) : Oy(m) - Asc(m);
    const int64_t middleTop = T + (hi - H(m)) / 2;
    const int64_t u1 = std::max(Trunc(static_cast<double>(middleTop + upperGap) + onePoint),
                                Trunc(static_cast<double>(middleTop) + onePoint));
    const int64_t d0 =
        Trunc(static_cast<double>(T) + 0.5 * static_cast<double>(hi - H(m)) + static_cast<double>(H(m)) - onePoint);
    const int64_t d1 = BottomZoneEnd(B, b, onePoint);
    const int64_t step = rules.braceAsPieces ? Oy(e) - 1 : H(e) - 2;
    for (const auto& [z0, z1] : {std::pair<int64_t, int64_t>{u0, u1}, std::pair<int64_t, int64_t>{d0, d1}}) {
        const int64_t end = RunExtensions(z0, z1, H(e), step, rules.strictZones,
                                          [&](int64_t z) { Emit(sink, x, z + Oy(e), e); });
        const int64_t last = rules.braceAsPieces ? z1 : end + std::llabs(z1 - end);
        Emit(sink, x, last + Dy(e), e);
    }
}

void epsf_place_pieces_horizontal(const myrect& r, int32_t baseline, const epsf_piece_set& p, double onePoint,
                                  const epsf_piece_rules& rules, epsf_piece_sink& sink) {
    if (p.count < 3) {
        return;
    }
    const mychar& a = p.piece[0];
    const mychar& e = p.piece[1];
    const mychar& c = p.piece[2];
    const int64_t L = r.left, R = r.right;
    const int64_t y = static_cast<int64_t>(r.top) + baseline;
    Emit(sink, L - Lsb(a), y, a);
    Emit(sink, R - Lsb(c) - W(c), y, c);
    const int64_t z0 = Trunc(static_cast<double>(L + Adv(a) - Lsb(a)) - onePoint);
    const int64_t z1 = Trunc(static_cast<double>(R - Lsb(c) - W(c)) + onePoint);
    RunExtensions(z0, z1, W(e), Adv(e) - Lsb(e) - 1, rules.strictZones,
                  [&](int64_t z) { Emit(sink, z - Lsb(e), y, e); });
    Emit(sink, z1 - Lsb(e) - W(e), y, e);
}

void epsf_place_pieces_hbrace(const myrect& r, int32_t baseline, const epsf_piece_set& p, double onePoint,
                              const epsf_piece_rules& rules, epsf_piece_sink& sink) {
    if (p.count < 4) {
        return;
    }
    const mychar& a = p.piece[0];
    const mychar& m = p.piece[1];
    const mychar& c = p.piece[2];
    const mychar& e = p.piece[3];
    const int64_t L = r.left, R = r.right;
    const int64_t wi = std::llabs(R - L);
    const int64_t y = static_cast<int64_t>(r.top) + baseline;
    const int64_t xm = L + wi / 2 - W(m) / 2 - Lsb(m);
    Emit(sink, L - Lsb(a), y, a);
    Emit(sink, xm, y, m);
    Emit(sink, R - Lsb(c) - W(c), y, c);
    const int64_t a0 = Trunc(static_cast<double>(L + Adv(a) - Lsb(a)) - onePoint);
    const int64_t a1 = Trunc(static_cast<double>(xm) + onePoint);
    const int64_t c0 = Trunc(static_cast<double>(xm + Adv(m)) - onePoint);
    const int64_t c1 = Trunc(static_cast<double>(R - Lsb(c) - W(c)) + onePoint);
    for (const auto& [z0, z1] : {std::pair<int64_t, int64_t>{a0, a1}, std::pair<int64_t, int64_t>{c0, c1}}) {
        RunExtensions(z0, z1, W(e), Adv(e) - Lsb(e) - 1, rules.strictZones,
                      [&](int64_t z) { Emit(sink, z - Lsb(e), y, e); });
        Emit(sink, z1 - Lsb(e) - W(e), y, e);
    }
}

// ---- Integrals ----

myrect epsf_integral_sign_rect(const myrect& r, int32_t k, int32_t pitch, int32_t width) {
    const int64_t left = static_cast<int64_t>(r.left) + static_cast<int64_t>(k) * pitch;
    return myrect(Sat(left), r.top, Sat(left + width - 1), r.bottom);
}

namespace {

// The ring rectangle before its horizontal move, and that move's integer part.
struct Ring {
    int64_t width;
    int64_t height;
    int64_t dx;
    int64_t dy;
};

Ring RingOf(const myrect& r, uint32_t n, int32_t pitch, int32_t ringSize) {
    Ring g;
    g.width = (static_cast<int64_t>(std::max<uint32_t>(n, 1)) - 1) * pitch + ringSize;
    g.height = ringSize;
    g.dx = (static_cast<int64_t>(r.left) + r.right) / 2 - g.width / 2;
    g.dy = (static_cast<int64_t>(r.top) + r.bottom) / 2 - g.height / 2;
    return g;
}

}  // namespace

myrect epsf_integral_ring_rect(const myrect& r, uint32_t n, int32_t pitch, int32_t ringSize) {
    const Ring g = RingOf(r, n, pitch, ringSize);
    return myrect(Sat(g.dx), Sat(g.dy), Sat(g.dx + g.width), Sat(g.dy + g.height));
}

myrect epsf_integral_arrow_rect(const myrect& r, uint32_t n, int32_t pitch, int32_t ringSize, bool clockwise) {
    const Ring g = RingOf(r, n, pitch, ringSize);
    const double f = clockwise ? -1.0 : 1.0;
    const int64_t dx = Trunc(static_cast<double>(g.dx) + f * 0.07 * static_cast<double>(g.width));
    return myrect(Sat(dx), Sat(g.dy), Sat(dx + g.width), Sat(g.dy + g.height));
}

int32_t epsf_integral_ring_size(ceqn& equation, const ceq* node) {
    return static_cast<int16_t>(equation.GetIntegralSignWidth(node) & 0xFFFF);
}

uint32_t epsf_integral_count(const ceq* node) {
    if (node == nullptr) {
        return 1;
    }
    if (node->kind == ceq::kIntegral) {
        const ceq_info* info = ceq::GetInfo(node);
        if (info != nullptr && info->IsKindOf(cinfo_largeop::kClassName)) {
            return static_cast<const cinfo_largeop*>(info)->GetCount();
        }
        return 1;
    }
    return stretchy::IntegralCount(node);
}

void epsf_place_pieces(epsf_assembler kind, const myrect& r, int32_t baseline, const epsf_piece_set& p,
                       double onePoint, const epsf_piece_rules& rules, epsf_piece_sink& sink) {
    switch (kind) {
    case epsf_assembler::Vertical:
        epsf_place_pieces_vertical(r, p, onePoint, rules, sink);
        break;
    case epsf_assembler::Brace:
        epsf_place_pieces_brace(r, p, onePoint, epsf_face_ends_in_2(p.face), rules, sink);
        break;
    case epsf_assembler::Horizontal:
        epsf_place_pieces_horizontal(r, baseline, p, onePoint, rules, sink);
        break;
    case epsf_assembler::HBrace:
        epsf_place_pieces_hbrace(r, baseline, p, onePoint, rules, sink);
        break;
    case epsf_assembler::None:
        break;
    }
}
