// The SVG elements of the glyph-built delimiters: one "text" element per glyph. Which rows, which pieces and
// where each piece goes come from epsf_pieces, as for the EPS text, under the SVG placement rules.
#include <string>

#include "export/eps_pdf/epsf_pieces.h"
#include "export/svg/svg_writer.h"
#include "foundation/font/mychar.h"
#include "model/ceq.h"
#include "model/ceqn.h"

namespace {

constexpr double kK = 0.03125;

// Writes each piece it is handed as one glyph element.
class SvgPieceSink final : public epsf_piece_sink {
public:
    SvgPieceSink(csvg_writer& w, const CMlXMLDocument& doc, const CMlXMLElement& parent, const epsf_piece_set& p,
                 uint32_t colorId)
        : w_(w), doc_(doc), parent_(parent), face_(p.face.c_str()),
          size_(static_cast<float>(static_cast<double>(p.size) * kK)), color_(colorId) {}
    void Piece(int32_t x, int32_t y, uint16_t code) override {
        w_.WritePieceGlyph(doc_, parent_, x, y, code, face_, size_, color_);
    }

private:
    csvg_writer& w_;
    const CMlXMLDocument& doc_;
    const CMlXMLElement& parent_;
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

}  // namespace

void csvg_writer::WritePieceGlyph(const Doc& doc, const Elem& parent, int32_t px, int32_t py, uint16_t code,
                                  const std::string& face, float pointSize, uint32_t colorId) {
    WriteGlyph(doc, parent, static_cast<float>(px * kK), static_cast<float>(py * kK), code, face, pointSize, 0,
               colorId);
}

void csvg_writer::WriteGlyphInRect(const Doc& doc, const Elem& parent, const myrect& target, const std::string& face,
                                   uint32_t style, float pointSize, uint16_t code, uint32_t colorId) {
    mychar glyph;
    glyph.face = face.c_str();
    glyph.style = style;
    if (pointSize > 0) {
        glyph.size = pointSize;
    }
    glyph.code = static_cast<uint8_t>(code);
    glyph.Measure(3200.0f);
    const double hr = target.Height() > 1 ? target.Height() : 1.0;
    const double hg = glyph.bounds.Height() > 1 ? glyph.bounds.Height() : 1.0;
    const double wr = target.Width() > 1 ? target.Width() : 1.0;
    const double wg = glyph.bounds.Width() > 1 ? glyph.bounds.Width() : 1.0;
    const double xs = (wr / wg) / (hr / hg);
    const double gx = (target.left - glyph.bearing * xs) * kK;
    const double gy = (target.bottom + glyph.bounds.top * hr / hg + 1) * kK;
    WriteGlyph(doc, parent, static_cast<float>(gx), static_cast<float>(gy), static_cast<uint8_t>(code), face,
               pointSize, style, colorId);
}

void csvg_writer::DrawGlyphDelimiter(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item) {
    if (equation == nullptr || item == nullptr || item->node == nullptr) {
        return;
    }
    const epsf_glyph_family* f = epsf_glyph_family_of(item->node->subtype);
    if (f == nullptr) {
        return;
    }
    const double one = static_cast<double>(equation->ApplyZoom(1.0f));
    const epsf_piece_rules rules = SvgRules();
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        const ceq* node = i->node;
        if (f->assembler == epsf_assembler::None || epsf_is_single_glyph(node)) {
            const mystring* face = equation->GetFontName(equation->GetEffectiveSymbol(f->singleRow).fontSlot);
            const int32_t size = epsf_whole_points(equation->GetNodeSymbolPointSize(node));
            WriteGlyphInRect(doc, parent, i->rect, face != nullptr ? std::string(face->c_str()) : std::string(),
                             equation->GetNodeFontStyle(node), static_cast<float>(size),
                             epsf_single_glyph_code(*equation, node, f->singleRow, f->highest), node->color);
            continue;
        }
        const bool braces = f->assembler == epsf_assembler::Brace || f->assembler == epsf_assembler::HBrace;
        epsf_piece_set p;
        epsf_measure_pieces(*equation, node, f->rows, braces ? 4 : 3, 1, p);
        SvgPieceSink sink(*this, doc, parent, p, node->color);
        switch (f->assembler) {
        case epsf_assembler::Vertical:
            epsf_place_pieces_vertical(i->rect, p, one, rules, sink);
            break;
        case epsf_assembler::Brace:
            epsf_place_pieces_brace(i->rect, p, one, epsf_face_ends_in_2(p.face), rules, sink);
            break;
        case epsf_assembler::Horizontal:
            epsf_place_pieces_horizontal(i->rect, node->baseline, p, one, rules, sink);
            break;
        case epsf_assembler::HBrace:
            epsf_place_pieces_hbrace(i->rect, node->baseline, p, one, rules, sink);
            break;
        case epsf_assembler::None:
            break;
        }
    }
}

void csvg_install_glyph_drawers(csvg_drawer_table& table) {
    for (uint32_t slot : {3u, 4u, 5u, 6u, 7u, 8u, 11u, 12u, 13u, 14u, 15u, 16u, 17u, 18u, 19u, 20u, 33u, 34u, 39u,
                          40u, 41u, 42u}) {
        table.stretchy[slot] = [](csvg_writer& w, const CMlXMLDocument& doc, const CMlXMLElement& parent,
                                  ceqn* equation, const epsf_t* item) {
            w.DrawGlyphDelimiter(doc, parent, equation, item);
        };
    }
}
