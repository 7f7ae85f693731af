// The geometry of the glyph-built stretchy shapes of the vector exports: which rows draw each delimiter, the
// measuring of its pieces, where every piece goes, and the rectangles of integral signs, contour rings and their
// arrows. Everything is computed here in layout units at the export zoom; the EPS drawers and the SVG drawers only
// write the pieces they are handed.
#pragma once

#include <cstdint>

#include "foundation/font/mychar.h"
#include "foundation/myrect.h"
#include "foundation/mystring.h"

class ceq;
class ceqn;

// How a delimiter is assembled when it is not one glyph.
enum class epsf_assembler : uint8_t {
    None,        // always one glyph (wide tilde, wide hat)
    Vertical,    // top, extension, bottom
    Brace,       // top, middle, bottom, extension
    Horizontal,  // left, extension, right
    HBrace,      // left, middle, right, extension
};

// One glyph-built delimiter: its single-glyph row with the highest design the fonts hold for it, and its piece
// rows in the assembler's order.
struct epsf_glyph_family {
    uint32_t subtype = 0;
    uint32_t singleRow = 0;
    uint32_t highest = 0;
    epsf_assembler assembler = epsf_assembler::None;
    uint32_t rows[4] = {0, 0, 0, 0};
};

// The family of a stretchy subtype (3-8, 11-20, 33, 34, 39-42); null for any other.
const epsf_glyph_family* epsf_glyph_family_of(uint32_t subtype);

// Symbol rows of the integral signs.
inline constexpr uint32_t kEpsfIntegralSingleRow = 529;
inline constexpr uint32_t kEpsfIntegralHighest = 4;
inline constexpr uint32_t kEpsfIntegralPieces[3] = {231, 230, 229};
inline constexpr uint32_t kEpsfIntegralElementRow = 228;
inline constexpr uint32_t kEpsfClockwiseArrowRow = 666;
inline constexpr uint32_t kEpsfAnticlockwiseArrowRow = 665;

// Truncation toward zero of a point size, held to 32 bits (NaN gives 0).
int32_t epsf_whole_points(double pointSize);

// The code of the design a single-glyph node shows: the row's code plus the record's variant, held to the row's
// highest design; a node without a stretch record shows the first design.
uint16_t epsf_single_glyph_code(ceqn& equation, const ceq* node, uint32_t row, uint32_t highest);
// True when the node is drawn as one glyph: its stretch record says so. A node without a stretch record (or with
// a record of another class) is drawn from pieces.
bool epsf_is_single_glyph(const ceq* node);

// The pieces of one assembled node, measured in one face at one size.
struct epsf_piece_set {
    mystring face;      // the face of the extension row (three-piece) or the middle row (braces)
    uint32_t bold = 0;  // the node's bold bit
    int32_t size = 0;   // the node's point size at the current zoom, cut to an integer
    int32_t count = 0;  // pieces measured (3 or 4)
    mychar piece[4];    // in the assembler's row order
};

// Measures the piece rows of an assembler for the node (scale 100, so that every metric is in layout units).
// `count` is 3 or 4; `faceRow` is the index among the rows whose font slot gives the face.
void epsf_measure_pieces(ceqn& equation, const ceq* node, const uint32_t* rows, int32_t count, int32_t faceRow,
                         epsf_piece_set& out);

// Where the export differs in placing pieces. The EPS text takes the defaults.
struct epsf_piece_rules {
    bool strictZones = false;   // extensions while the piece is shorter than the zone (not while it fits)
    bool braceAsPieces = false; // brace: middle one unit lower, upper zone to the middle's ink, step oy - 1,
                                // each zone's last piece on its far end
};

// Receives the pieces of an assembler in writing order: the glyph origin in layout units and the code.
class epsf_piece_sink {
public:
    virtual ~epsf_piece_sink() = default;
    virtual void Piece(int32_t x, int32_t y, uint16_t code) = 0;
};

// Extensions are placed over at most this many layout units of a zone (14,400 points, the longest side of a PDF
// page); the last piece of the zone is placed whatever its length.
inline constexpr int64_t kEpsfMaxExtensionRun = 460800;

// The assemblers' placements into the rectangle r. `onePoint` is one point at the current zoom in layout units;
// `baseline` (horizontal assemblers) is the node's baseline offset below r's top; `faceEndsIn2` (vertical brace)
// says whether the pieces' face name ends in the character '2'.
void epsf_place_pieces_vertical(const myrect& r, const epsf_piece_set& p, double onePoint,
                                const epsf_piece_rules& rules, epsf_piece_sink& sink);
void epsf_place_pieces_brace(const myrect& r, const epsf_piece_set& p, double onePoint, bool faceEndsIn2,
                             const epsf_piece_rules& rules, epsf_piece_sink& sink);
void epsf_place_pieces_horizontal(const myrect& r, int32_t baseline, const epsf_piece_set& p, double onePoint,
                                  const epsf_piece_rules& rules, epsf_piece_sink& sink);
void epsf_place_pieces_hbrace(const myrect& r, int32_t baseline, const epsf_piece_set& p, double onePoint,
                              const epsf_piece_rules& rules, epsf_piece_sink& sink);

// The placements of the assembler `kind` (nothing for None): the four functions above, the brace told whether the
// pieces' face ends in '2'.
void epsf_place_pieces(epsf_assembler kind, const myrect& r, int32_t baseline, const epsf_piece_set& p,
                       double onePoint, const epsf_piece_rules& rules, epsf_piece_sink& sink);

// True when the face name ends in the character '2'.
bool epsf_face_ends_in_2(const mystring& face);

// ---- Integrals ----

// The rectangle of sign k of a kind-7 integral at pitch P in the item r: for pieces L + kP to L + kP + P - 1,
// for one glyph of ink width w L + kP to L + kP + w - 1; top and bottom are the item's.
myrect epsf_integral_sign_rect(const myrect& r, int32_t k, int32_t pitch, int32_t width);

// The contour ring of n signs at pitch P and ring size S (S wide per sign, S high): (n - 1)P + S wide, S high,
// centred on the item (integer halving).
myrect epsf_integral_ring_rect(const myrect& r, uint32_t n, int32_t pitch, int32_t ringSize);
// The rectangle of a contour arrow: the ring moved left (clockwise) or right (anticlockwise) by 7 % of its width,
// the offset added before truncation.
myrect epsf_integral_arrow_rect(const myrect& r, uint32_t n, int32_t pitch, int32_t ringSize, bool clockwise);

// The ring size of an integral node: the equation's integral sign width taken as a 16-bit value.
int32_t epsf_integral_ring_size(ceqn& equation, const ceq* node);
// The number of signs of an integral node: 1-3 (kind 7 from its parameter, kind 10 from its operator record).
uint32_t epsf_integral_count(const ceq* node);
