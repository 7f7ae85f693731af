// The SVG elements of the glyph-built delimiters: one "text" element per glyph. Which rows, which pieces and
// where each piece goes come from epsf_pieces, as for the EPS text, under the SVG placement rules.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "export/eps_pdf/epsf_pieces.h"
#include "export/svg/svg_writer.h"
#include "foundation/font/mychar.h"
#include "model/ceq.h"
#include "model/ceqn.h"

namespace {

// Writes each piece it is handed as one glyph element.
class SvgPieceSink final : public epsf_piece_sink {
public:
    // The writer, document and parent are held by reference, so the sink must not outlive the call
    // that made it. The face is copied, and the size is turned from layout units into points once
    // for all pieces.
    SvgPieceSink(csvg_writer& w, const csvg_document& doc, const csvg_element& parent, const epsf_piece_set& p,
                 uint32_t colorId)
        : w_(w), doc_(doc), parent_(parent), face_(p.face.c_str()),
          size_(static_cast<float>(static_cast<double>(p.size) * kSvgPointsPerUnit)), color_(colorId) {}
    // The position stays in layout units here, because WritePieceGlyph does the scaling; only the
    // size is already in points.
    void Piece(int32_t x, int32_t y, uint16_t code) override {
        w_.WritePieceGlyph(doc_, parent_, x, y, code, face_, size_, color_);
    }

private:
    csvg_writer& w_;
    const csvg_document& doc_;
    const csvg_element& parent_;
    std::string face_;
    float size_;
    uint32_t color_;
};

// The SVG placement rules: strict zone tests and the brace placed as pieces.
epsf_piece_rules SvgRules() {
    epsf_piece_rules rules;
    rules.strictZones = true;
    rules.braceAsPieces = true;
    return rules;
}

// Measures the pieces of an assembled node and writes each one where the shared assembler places it.
void PlacePieces(csvg_writer& w, const csvg_document& doc, const csvg_element& parent, ceqn& equation,
                 const myrect& r, const ceq* node, const uint32_t* rows, epsf_assembler kind) {
    // The two brace assemblers are measured with 4 where the others take 3, so the kind passed in
    // must match the row table passed with it.
    const bool braces = kind == epsf_assembler::Brace || kind == epsf_assembler::HBrace;
    epsf_piece_set p;
    epsf_measure_pieces(equation, node, rows, braces ? 4 : 3, 1, p);
    SvgPieceSink sink(w, doc, parent, p, node->color);
    const double one = static_cast<double>(equation.ApplyZoom(1.0f));
    const epsf_piece_rules rules = SvgRules();
    epsf_place_pieces(kind, r, node->baseline, p, one, rules, sink);
}

// The face of a symbol row's font slot.
std::string RowFace(ceqn& equation, uint32_t row) {
    // A slot without a font name gives an empty face, not a null pointer.
    const mystring* face = equation.GetFontName(equation.GetEffectiveSymbol(row).fontSlot);
    return face != nullptr ? std::string(face->c_str()) : std::string();
}

// The contour ring of n signs as one ellipse; the integral element's ring is moved left by its line width.
void WriteRing(csvg_writer& w, const csvg_document& doc, const csvg_element& parent, ceqn& equation,
               const myrect& item, const ceq* node, uint32_t n, bool movedLeft) {
    const myrect g = epsf_integral_ring_rect(item, n, node->glyph.advance, epsf_integral_ring_size(equation, node));
    // The line is at least one unit thick, so a thickness index of 0 still gives a visible ring.
    const uint32_t t = std::max<uint32_t>(ceq::RuleThicknessIndex(node), 1);
    // The sum is taken in double, so it cannot overflow and halves survive: edges 10 and 31 give a
    // centre of 20.5, or 18.5 when the ring is moved left by a thickness of 2.
    const double cx = (static_cast<double>(g.left) + g.right) * 0.5 - (movedLeft ? t : 0);
    const csvg_element e = doc.CreateElement("ellipse");
    parent.AppendChild(e);
    auto num = [](double v) { return csvg_writer::NumberText(static_cast<float>(v * kSvgPointsPerUnit)); };
    e.SetAttribute("cx", num(cx));
    e.SetAttribute("cy", num((static_cast<double>(g.top) + g.bottom) * 0.5));
    e.SetAttribute("rx", num((static_cast<double>(g.right) - g.left) * 0.5));
    e.SetAttribute("ry", num((static_cast<double>(g.bottom) - g.top) * 0.5));
    e.SetAttribute("stroke-width", num(t));
    e.SetAttribute("stroke", w.ColorText(node->color));
    e.SetAttribute("fill", "none");
}

// The circular arrow over n signs, at the given point size.
void WriteArrow(csvg_writer& w, const csvg_document& doc, const csvg_element& parent, ceqn& equation,
                const myrect& item, const ceq* node, uint32_t n, bool clockwise, float pointSize) {
    // The direction chooses both the rectangle and the symbol row, so the two must come from the
    // same flag.
    const myrect g =
        epsf_integral_arrow_rect(item, n, node->glyph.advance, epsf_integral_ring_size(equation, node), clockwise);
    const uint32_t row = clockwise ? kEpsfClockwiseArrowRow : kEpsfAnticlockwiseArrowRow;
    w.WriteGlyphInRect(doc, parent, g, RowFace(equation, row), 0, pointSize, equation.GetEffectiveSymbol(row).code,
                       node->color);
}

// Holds a 64-bit sum at the nearest 32-bit limit instead of letting it wrap: INT32_MAX + 1 becomes
// INT32_MAX, not a large negative position.
int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

// Takes the position in layout units but the size in points, so only the position is multiplied.
// Pieces are written with style 0 and with all 16 bits of the code.
void csvg_writer::WritePieceGlyph(const Doc& doc, const Elem& parent, int32_t px, int32_t py, uint16_t code,
                                  const std::string& face, float pointSize, uint32_t colorId) {
    WriteGlyph(doc, parent, static_cast<float>(px * kSvgPointsPerUnit), static_cast<float>(py * kSvgPointsPerUnit), code, face, pointSize, 0,
               colorId);
}

// Only the low byte of the code goes on to the fitted glyph, so codes passed here must be below
// 256.
void csvg_writer::WriteGlyphInRect(const Doc& doc, const Elem& parent, const myrect& target, const std::string& face,
                                   uint32_t style, float pointSize, uint16_t code, uint32_t colorId) {
    WriteFittedGlyph(doc, parent, target, face, style, pointSize, static_cast<uint8_t>(code), colorId, true);
}

// The glyph family is looked up once, from the first item, and used for the whole chain, so the
// chained items must share it. A subtype without a family draws nothing.
void csvg_writer::DrawGlyphDelimiter(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item) {
    if (equation == nullptr || item == nullptr || item->node == nullptr) {
        return;
    }
    const epsf_glyph_family* f = epsf_glyph_family_of(item->node->subtype);
    if (f == nullptr) {
        return;
    }
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        const ceq* node = i->node;
        // A family without an assembler takes the single glyph whatever the node says; the others
        // do so only for nodes that epsf_is_single_glyph accepts. The choice is made per item, so
        // one chain can mix both forms.
        if (f->assembler == epsf_assembler::None || epsf_is_single_glyph(node)) {
            const mystring* face = equation->GetFontName(equation->GetEffectiveSymbol(f->singleRow).fontSlot);
            const int32_t size = epsf_whole_points(equation->GetNodeSymbolPointSize(node));
            WriteGlyphInRect(doc, parent, i->rect, face != nullptr ? std::string(face->c_str()) : std::string(),
                             equation->GetNodeFontStyle(node), static_cast<float>(size),
                             epsf_single_glyph_code(*equation, node, f->singleRow, f->highest), node->color);
            continue;
        }
        PlacePieces(*this, doc, parent, *equation, i->rect, node, f->rows, f->assembler);
    }
}

// Each item gets its ring or arrow first and then its n signs. SVG paints in document order, so
// the signs lie over the ring. A null item simply ends the loop at once.
void csvg_writer::DrawIntegralSigns(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item) {
    if (equation == nullptr) {
        return;
    }
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        const ceq* node = i->node;
        const uint32_t n = epsf_integral_count(node);
        const auto size = static_cast<float>(epsf_whole_points(equation->GetNodeSymbolPointSize(node)));
        // Subtype 2 takes the ring, 43 the clockwise arrow and 44 the anticlockwise one; other
        // subtypes get signs alone.
        if (node->subtype == 2) {
            WriteRing(*this, doc, parent, *equation, i->rect, node, n, false);
        } else if (node->subtype == 43 || node->subtype == 44) {
            WriteArrow(*this, doc, parent, *equation, i->rect, node, n, node->subtype == 43, size);
        }
        const int32_t pitch = node->glyph.advance;
        // Both forms step from sign to sign by the glyph's advance. A single glyph is fitted to
        // the width of its own bounds, while an assembled sign is given the full advance as its
        // width.
        if (epsf_is_single_glyph(node)) {
            const int32_t width = node->glyph.bounds.right - node->glyph.bounds.left;
            const uint16_t code =
                epsf_single_glyph_code(*equation, node, kEpsfIntegralSingleRow, kEpsfIntegralHighest);
            const std::string face = RowFace(*equation, kEpsfIntegralSingleRow);
            for (uint32_t k = 0; k < n; ++k) {
                WriteGlyphInRect(doc, parent, epsf_integral_sign_rect(i->rect, static_cast<int32_t>(k), pitch, width),
                                 face, 0, size, code, node->color);
            }
        } else {
            for (uint32_t k = 0; k < n; ++k) {
                PlacePieces(*this, doc, parent, *equation,
                            epsf_integral_sign_rect(i->rect, static_cast<int32_t>(k), pitch, pitch), node,
                            kEpsfIntegralPieces, epsf_assembler::Vertical);
            }
        }
    }
}

// Subtypes mean something else here than in DrawIntegralSigns: 1 is the ring, 2 the clockwise
// arrow and 3 the anticlockwise one. Whether the ring is drawn is settled by the first item for
// the whole chain.
void csvg_writer::WriteIntegral(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item) {
    if (equation == nullptr || item == nullptr || item->node == nullptr) {
        return;
    }
    const bool contour = item->node->subtype == 1;
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        const ceq* node = i->node;
        const uint32_t n = epsf_integral_count(node);
        if (contour) {
            WriteRing(*this, doc, parent, *equation, i->rect, node, n, true);
        }
        // The code comes from the symbol row but the face from the node's own font, and the size
        // is not rounded to whole points as it is in DrawIntegralSigns.
        const uint16_t code = equation->GetEffectiveSymbol(kEpsfIntegralElementRow).code;
        const char* faceText = equation->GetNodeFontNameText(node);
        const std::string face = faceText != nullptr ? faceText : "";
        const float size = equation->GetNodeSymbolPointSize(node);
        // With a bottom of 500 and a bounds top of 20 the signs stand at 520, or at 521 with a
        // ring. The sum is made in 64 bits and clamped when written.
        const int64_t y = static_cast<int64_t>(i->rect.bottom) + node->glyph.bounds.top + (contour ? 1 : 0);
        for (uint32_t k = 0; k < n; ++k) {
            // Taking off the bearing puts the glyph's origin, not its ink, at the computed place.
            // With left 100, advance 40 and bearing 5, three signs start at 95, 135 and 175.
            const int64_t x = static_cast<int64_t>(i->rect.left) + static_cast<int64_t>(k) * node->glyph.advance -
                              node->glyph.bearing;
            WritePieceGlyph(doc, parent, Clamp32(x), Clamp32(y), code, face, size, node->color);
        }
        // The arrow is written after the signs, unlike the ring, which comes before them.
        if (!contour && (node->subtype == 2 || node->subtype == 3)) {
            // The element's arrow is half the size the kind-7 contour arrows take.
            const auto half = static_cast<float>(epsf_whole_points(0.5 * static_cast<double>(size)));
            WriteArrow(*this, doc, parent, *equation, i->rect, node, n, node->subtype == 2, half);
        }
    }
}

// csvg_drawers calls this after the line drawers are installed, so a slot set by both would end
// with the drawer given here. Slots not listed are left as they were.
void csvg_install_glyph_drawers(csvg_drawer_table& table) {
    for (uint32_t slot : {3u, 4u, 5u, 6u, 7u, 8u, 11u, 12u, 13u, 14u, 15u, 16u, 17u, 18u, 19u, 20u, 33u, 34u, 39u,
                          40u, 41u, 42u}) {
        table.stretchy[slot] = [](csvg_writer& w, const csvg_document& doc, const csvg_element& parent,
                                  ceqn* equation, const epsf_t* item) {
            w.DrawGlyphDelimiter(doc, parent, equation, item);
        };
    }
    // Slots 2, 43 and 44 are the subtypes DrawIntegralSigns tests for, so a change to one list
    // needs the same change in the other.
    for (uint32_t slot : {1u, 2u, 43u, 44u}) {
        table.stretchy[slot] = [](csvg_writer& w, const csvg_document& doc, const csvg_element& parent,
                                  ceqn* equation, const epsf_t* item) {
            w.DrawIntegralSigns(doc, parent, equation, item);
        };
    }
    // One drawer serves every integral element, which is why WriteIntegral tells the subtypes
    // apart itself.
    table.integral = [](csvg_writer& w, const csvg_document& doc, const csvg_element& parent, ceqn* equation,
                        const epsf_t* item) { w.WriteIntegral(doc, parent, equation, item); };
}
