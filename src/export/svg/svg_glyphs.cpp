// The glyph definitions of the program's own fonts: the used-glyph record the text emitters fill and the "defs"
// element that holds the outline paths of the glyphs drawn as outlines, built from the faces' own outlines.
#include <algorithm>
#include <string>

#include "export/svg/svg_writer.h"
#include "platform/fonts/font_service.h"

void csvg_writer::AddUsedGlyph(const std::string& face, uint32_t code) {
    for (csvg_glyph_use& use : used_) {
        if (use.face == face) {
            if (std::find(use.codes.begin(), use.codes.end(), code) == use.codes.end()) {
                use.codes.push_back(code);
            }
            return;
        }
    }
    used_.push_back(csvg_glyph_use{face, {code}});
}

std::string csvg_writer::OutlineGlyphId(const std::string& face, uint32_t style, uint32_t code) {
    for (const csvg_outline_glyph& glyph : outlines_) {
        if (glyph.code == code && glyph.style == style && glyph.face == face) {
            return glyph.id;
        }
    }
    outlines_.push_back(csvg_outline_glyph{face, style, code, "glyph" + std::to_string(outlines_.size())});
    return outlines_.back().id;
}

namespace {

// The outline of a glyph as SVG path data at an em of 1000, y down. Empty for a blank or unmapped glyph.
std::string OutlinePathData(const std::string& face, uint32_t style, uint32_t code) {
    FontService& fonts = ReferenceFonts();
    const FontHandle font = fonts.Open(face, (style & 1u) != 0, (style & 2u) != 0, 1000, 2);
    FontGlyphPath path;
    if (!fonts.GlyphOutline(font, code, false, path)) {
        return std::string();
    }
    std::string d;
    size_t at = 0;
    const auto point = [&](char command, size_t count) {
        if (at + count > path.points.size()) {
            at = path.points.size();
            return;
        }
        d += command;
        for (size_t i = 0; i < count; ++i, ++at) {
            d += csvg_writer::NumberText(static_cast<float>(path.points[at].x));
            d += ' ';
            d += csvg_writer::NumberText(static_cast<float>(-path.points[at].y));
            d += i + 1 < count ? " " : "";
        }
    };
    for (const FontGlyphPath::Op op : path.ops) {
        switch (op) {
        case FontGlyphPath::Op::MoveTo: point('M', 1); break;
        case FontGlyphPath::Op::LineTo: point('L', 1); break;
        case FontGlyphPath::Op::QuadTo: point('Q', 2); break;
        case FontGlyphPath::Op::CubicTo: point('C', 3); break;
        case FontGlyphPath::Op::Close: d += 'Z'; break;
        }
    }
    return d;
}

}  // namespace

void csvg_writer::WriteGlyphDefinitions(const csvg_document& doc, const csvg_element& root) {
    if (outlines_.empty()) {
        return;
    }
    const csvg_element defs = doc.CreateElement("defs");
    root.InsertFirstChild(defs);
    for (const csvg_outline_glyph& glyph : outlines_) {
        const csvg_element path = doc.CreateElement("path");
        defs.AppendChild(path);
        path.SetAttribute("id", glyph.id);
        path.SetAttribute("d", OutlinePathData(glyph.face, glyph.style, glyph.code));
    }
}
