// The SVG body: the walk over the draw items and the drawers of boxes, characters, symbols, double-byte text,
// accents, large operators and wide symbols, with the two glyph emitters the shape drawers share.
#include <cmath>
#include <string>

#include "convert/tree/ml_row_text.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "export/box_rule.h"
#include "export/eps_pdf/epsf_format.h"
#include "export/export_nodes.h"
#include "export/svg/svg_writer.h"
#include "foundation/font/mychar.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/ceqn_table.h"
#include "model/info.h"
#include "platform/fonts/code_mapping.h"
#include "platform/fonts/program_fonts.h"

namespace {

// Converts layout units to points, 32 units to the point.
constexpr float k = 0.03125f;

// The symbol row whose font slot wide symbols are drawn in.
constexpr uint32_t kWideSymbolRow = 523;

// Positions are worked out in double and narrowed to float through this just before they are
// written.
float F(double v) { return static_cast<float>(v); }

// A missing face becomes an empty string, for which svg_font_family later writes the generic
// family alone.
std::string FaceOf(ceqn* equation, const ceq* node) {
    const char* face = equation->GetNodeGlyphFaceText(node);
    return face != nullptr ? face : "";
}

// The characters XML 1.0 admits: of the control characters only tab, line feed and carriage
// return, and neither surrogates nor U+FFFE and U+FFFF.
bool ValidXmlCharacter(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The element attributes every glyph shares: size, face, position, bold and italic, fill. Returns the used-glyph
// face (the face with its style suffixes).
std::string SetGlyphAttributes(const csvg_element& text, const std::string& face, float pointSize, float x, float y,
                               uint32_t style, const std::string& fill) {
    text.SetAttribute("font-size", csvg_writer::NumberText(pointSize));
    text.SetAttribute("font-family", svg_font_family(face));
    text.SetAttribute("x", csvg_writer::NumberText(x));
    text.SetAttribute("y", csvg_writer::NumberText(y));
    std::string used = face;
    // Bit 0 of the style is bold and bit 1 italic, and the suffixes are added in that order: face
    // "Arial" with style 3 returns "Arial-bold-italic". The font-family attribute keeps the bare
    // face, as weight and slant have attributes of their own.
    if ((style & 1u) != 0) {
        text.SetAttribute("font-weight", "bold");
        used += "-bold";
    }
    if ((style & 2u) != 0) {
        text.SetAttribute("font-style", "italic");
        used += "-italic";
    }
    text.SetAttribute("fill", fill);
    return used;
}

// An empty string adds no text node, which leaves the element without content.
void AppendText(const csvg_document& doc, const csvg_element& element, const std::string& text) {
    if (!text.empty()) {
        element.AppendChild(doc.CreateTextNode(text));
    }
}

// The test is case-sensitive and looks at the first two letters only, so "qxabc" does not count.
bool IsOwnFace(std::string_view face) { return face.size() >= 2 && face[0] == 'Q' && face[1] == 'X'; }

// The character a symbol row stands for, as the MathML export writes it for the row's file id; 0 when none.
uint32_t SymbolCharacter(uint32_t row) {
    const auto id = static_cast<int32_t>(ceqn_table::GetSymbol(row).id);
    return MlCodeOfNumericEntity(MlGetEntityNameById(id, 0));
}

// The text of a character as a text node holds it: ASCII itself, anything else "&##<decimal>;".
std::string CharacterNodeText(uint32_t c) {
    // ASCII is passed on unchanged; U+2013, for example, becomes "&##8211;".
    if (c < 0x80) {
        return std::string(1, static_cast<char>(c));
    }
    return "&##" + std::to_string(c) + ";";
}

}  // namespace

// Returns the value for font-family: the face, quoted if need be, then a generic family to fall
// back on. "Arial" gives "Arial, sans-serif" and "Times New Roman" gives "'Times New Roman',
// serif".
std::string svg_font_family(const std::string& face) {
    std::string lower;
    for (const char c : face) {
        lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    const char* generic = "serif";
    // The monospace test comes first because a name can match both: "DejaVu Sans Mono" contains
    // "sans" but has to fall back to a fixed-width family.
    if (lower.find("courier") != std::string::npos || lower.find("mono") != std::string::npos) {
        generic = "monospace";
    } else if (lower.find("arial") != std::string::npos || lower.find("sans") != std::string::npos ||
               lower.find("helvetica") != std::string::npos) {
        generic = "sans-serif";
    }
    // A name with anything but letters, digits and hyphens is quoted.
    bool plain = !face.empty();
    for (const char c : face) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) {
            plain = false;
        }
    }
    if (face.empty()) {
        return generic;
    }
    std::string quoted;
    // Quote marks are dropped from the name, since one inside it would end the quoted string
    // early. A name that holds one is never plain, so it takes this stripped form.
    for (const char c : face) {
        if (c != '\'' && c != '"') {
            quoted += c;
        }
    }
    return (plain ? face : "'" + quoted + "'") + ", " + generic;
}

// Turns a font code into the text of a node. An empty result means there is nothing to write; a
// code that leads to no usable character gives U+FFFD instead.
std::string svg_character_text(uint32_t code, std::string_view face, bool doubleByte) {
    char32_t c = 0;
    if (doubleByte) {
        // A double-byte code below 0x100 has no lead byte and gives no text.
        if (code < 0x100) {
            return std::string();
        }
        c = CodeToCharacter(code, true);
    } else {
        if (code == 0) {
            return std::string();
        }
        const bool own = face.size() >= 2 && face[0] == 'Q' && face[1] == 'X';
        // The dashes are settled before the general mapping. Codes 0xD0 and 0xD1 count as dashes
        // only in faces that begin with "QX"; in other faces they are looked up like the rest.
        if (code == kCodeFigureDash) {
            c = 0x2012;
        } else if (code == kCodeEnDash || (code == 0xD0 && own)) {
            c = 0x2013;
        } else if (code == kCodeEmDash || (code == 0xD1 && own)) {
            c = 0x2014;
        } else {
            // The program's faces hold their glyphs at carrier codes: the text is the character the glyph stands
            // for (the double-struck R of a blackboard face, not the R that carries it).
            const char32_t drawn = own && code < 0x100 ? ProgramFontCharacter(face, static_cast<uint8_t>(code)) : 0;
            // The face's own table wins; if it has no entry or only the replacement character, the
            // general mapping of the code is used.
            c = drawn != 0 && drawn != 0xFFFD ? drawn : CodeToCharacter(code, false);
            // A struck-through sign no character holds: its character and the combining stroke after it.
            if (const char32_t mark = drawn == c ? ProgramFontMark(face, static_cast<uint8_t>(code)) : 0; mark != 0) {
                return "&##" + std::to_string(static_cast<uint32_t>(c)) + ";&##" +
                       std::to_string(static_cast<uint32_t>(mark)) + ";";
            }
        }
    }
    // Tab, line feed and carriage return are valid in XML but are replaced too, because everything
    // below 0x20 fails this test.
    if (c == 0 || c < 0x20 || !ValidXmlCharacter(c)) {
        c = 0xFFFD;
    }
    if (c < 0x80) {
        return std::string(1, static_cast<char>(c));
    }
    return "&##" + std::to_string(static_cast<uint32_t>(c)) + ";";
}

// ---- Walk ----

void csvg_writer::WriteElements(const csvg_document& doc, const csvg_element& parent, ceqn* equation,
                                const epsf_items& items) {
    if (equation == nullptr) {
        return;
    }
    // SVG paints in document order, so the order of the items decides which shape covers which.
    items.ForEach([&](const epsf_t* item) { WriteElement(doc, parent, equation, item); });
}

// Chooses a drawer from the kind and subtype of the run's first node. The drawer receives that
// first item and walks the rest of the run itself, so this is called once per run and not once per
// node.
void csvg_writer::WriteElement(const csvg_document& doc, const csvg_element& parent, ceqn* equation,
                               const epsf_t* item) {
    if (equation == nullptr || item == nullptr || item->node == nullptr) {
        return;
    }
    const ceq* node = item->node;
    const csvg_drawer_table& drawers = csvg_drawers();
    // Stays null for shapes without an entry in the table, and those are passed over without
    // output.
    csvg_drawer drawer = nullptr;
    switch (node->kind) {
    case ceq::kBox:
        WriteBox(doc, parent, equation, item);
        return;
    case ceq::kTemplate:
        // Only the background comes from the template node; it is drawn when the second child has
        // one. The chain of tests also protects the access to that child.
        if (node->subtype == 57 && node->firstChild != nullptr && node->firstChild->next != nullptr &&
            node->firstChild->next->background != 0) {
            drawer = drawers.boxBackground;
        }
        break;
    case ceq::kChar:
        switch (node->subtype) {
        case 0:
            WritePlainChars(doc, parent, equation, item);
            return;
        case 2:
            WriteSymbolChars(doc, parent, equation, item);
            return;
        case 3:
            WriteDoubleByteChars(doc, parent, equation, item);
            return;
        default:
            return;
        }
    case ceq::kAccent:
        WriteAccent(doc, parent, equation, item);
        return;
    case ceq::kStretchy:
        // The subtype is checked against the table's size before it is used as an index; a larger
        // one draws nothing.
        if (node->subtype < csvg_drawer_table::kStretchySlots) {
            drawer = drawers.stretchy[node->subtype];
        }
        break;
    case ceq::kLargeOp:
        WriteLargeOperator(doc, parent, equation, item);
        return;
    case ceq::kWideSymbol:
        WriteWideSymbol(doc, parent, equation, item);
        return;
    case ceq::kIntegral:
        drawer = drawers.integral;
        break;
    default:
        break;
    }
    if (drawer != nullptr) {
        drawer(*this, doc, parent, equation, item);
    }
}

// ---- Emitters ----

bool csvg_writer::DrawsOutline(const std::string& face, uint32_t unicode, bool codeIsText) const {
    // With embedding on, each glyph that asks becomes an outline. With it off, an outline is used
    // only for one of the "QX" faces whose glyph has no known character and whose code is not text
    // in itself, as a reader's own fonts could not show it.
    return embedOutlines_ || (unicode == 0 && !codeIsText && IsOwnFace(face));
}

// Emits one glyph at a position in points, either as a reference to an outline or as a text
// element. The characters, symbols, operators and accents that need no stretching come through
// here.
void csvg_writer::WriteGlyph(const csvg_document& doc, const csvg_element& parent, float gx, float gy,
                             uint32_t code, const std::string& face, float pointSize, uint32_t style,
                             uint32_t colorId, uint32_t unicode, bool codeIsText) {
    if (DrawsOutline(face, unicode, codeIsText)) {
        const csvg_element use = doc.CreateElement("use");
        parent.AppendChild(use);
        use.SetAttribute("xlink:href", "#" + OutlineGlyphId(face, style, code));
        // Transforms apply from right to left: the outline is first reduced from its 1000-unit em
        // to the point size, then moved into place. At 12 points the factor is 0.012, so 500 units
        // become 6 points.
        use.SetAttribute("transform", "translate(" + NumberText(gx) + " " + NumberText(gy) + ") scale(" +
                                          NumberText(pointSize / 1000.0f) + ")");
        use.SetAttribute("fill", ColorText(colorId));
        // The outline branch returns before AddUsedGlyph, so only glyphs written as text are
        // recorded as used.
        return;
    }
    const csvg_element text = doc.CreateElement("text");
    parent.AppendChild(text);
    const std::string used = SetGlyphAttributes(text, face, pointSize, gx, gy, style, ColorText(colorId));
    // A character known from the symbol row takes precedence over what the face says about the
    // code. Without a usable one, the text is derived from code and face.
    if (unicode != 0 && ValidXmlCharacter(unicode) && unicode >= 0x20) {
        // A struck-through sign no character holds: its character and the combining stroke after it.
        const char32_t mark =
            code < 0x100 && ProgramFontCharacter(face, static_cast<uint8_t>(code)) == unicode
                ? ProgramFontMark(face, static_cast<uint8_t>(code))
                : 0;
        // The mark is added only if the face maps this code to the same character; otherwise the
        // stroke would belong to a different sign.
        AppendText(doc, text, CharacterNodeText(unicode) + (mark != 0 ? CharacterNodeText(mark) : std::string()));
    } else {
        AppendText(doc, text, svg_character_text(code, face, false));
    }
    AddUsedGlyph(used, code);
}

// Stretches one glyph to fill a target rectangle given in layout units, with separate factors for
// width and height. The glyph is measured first, and its natural size gives the factors.
void csvg_writer::WriteFittedGlyph(const csvg_document& doc, const csvg_element& parent, const myrect& target,
                                   const std::string& face, uint32_t style, float pointSize, uint8_t character,
                                   uint32_t colorId, bool inkAtLeft) {
    mychar glyph;
    glyph.face = face.c_str();
    glyph.style = style;
    // A size of 0 or less leaves the size the glyph object starts with, so the measurement still
    // has something to work on.
    if (pointSize > 0) {
        glyph.size = pointSize;
    }
    glyph.code = character;
    // Face, style, size and code have to be set before this call, which supplies the bounds and
    // bearing used below.
    glyph.Measure(3200.0f);
    // Extents of 1 or less count as 1, so an empty target or a glyph without ink does not lead to
    // a division by zero.
    const double h = target.Height() > 1 ? target.Height() : 1.0;
    const double w = target.Width() > 1 ? target.Width() : 1.0;
    const double gh = glyph.bounds.Height() > 1 ? glyph.bounds.Height() : 1.0;
    const double gw = glyph.bounds.Width() > 1 ? glyph.bounds.Width() : 1.0;
    const double sx = w / gw;
    const double sy = h / gh;
    // Factor for the glyph's left bearing. By default it is sx / sy: a glyph stretched 2 times in
    // width and 4 times in height gets 0.5. With inkAtLeft it is sx, the factor the bearing is
    // really drawn with, so the ink starts exactly at the target's left edge.
    const double r = inkAtLeft ? sx : (w * gh) / (h * gw);
    // The scale transform also multiplies the position, so it is divided out beforehand. With
    // inkAtLeft, left = 320, bearing = 10 and sx = 2, gx is 300 / 32 / 2 = 4.6875; scaling makes
    // it 9.375, the bearing adds 0.625, and the ink starts at 10 points, which is 320 units.
    const double gx = (target.left - glyph.bearing * r) * k / sx;
    const double gy = (target.bottom + glyph.bounds.top * sy + 1) * k / sy;
    if (DrawsOutline(face, 0, false)) {
        const csvg_element use = doc.CreateElement("use");
        parent.AppendChild(use);
        use.SetAttribute("xlink:href", "#" + OutlineGlyphId(face, style, character));
        // Applied from right to left: the em is reduced to the point size, the glyph is moved to
        // gx and gy, then the whole is stretched. The move must stay inside the stretch, because
        // gx and gy were divided by its factors.
        use.SetAttribute("transform", "scale(" + NumberText(F(sx)) + " " + NumberText(F(sy)) + ") translate(" +
                                          NumberText(F(gx)) + " " + NumberText(F(gy)) + ") scale(" +
                                          NumberText(pointSize / 1000.0f) + ")");
        use.SetAttribute("fill", ColorText(colorId));
        return;
    }
    const csvg_element text = doc.CreateElement("text");
    parent.AppendChild(text);
    const std::string used = SetGlyphAttributes(text, face, pointSize, F(gx), F(gy), style, ColorText(colorId));
    // The x and y attributes are scaled along with the glyph, so they take the place of the
    // translate in the outline form.
    text.SetAttribute("transform", "scale(" + NumberText(F(sx)) + " " + NumberText(F(sy)) + ")");
    AppendText(doc, text, svg_character_text(character, face, false));
    AddUsedGlyph(used, character);
}

// Expects points, so callers with layout units convert first.
void csvg_writer::WriteRect(const csvg_document& doc, const csvg_element& parent, float rx, float ry, float rw,
                            float rh, uint32_t colorId) {
    const csvg_element rect = doc.CreateElement("rect");
    parent.AppendChild(rect);
    rect.SetAttribute("x", NumberText(rx));
    rect.SetAttribute("y", NumberText(ry));
    rect.SetAttribute("width", NumberText(rw));
    rect.SetAttribute("height", NumberText(rh));
    // With no stroke width the rectangle covers exactly the given area; a visible stroke would
    // widen it on all sides.
    rect.SetAttribute("stroke-width", "0");
    const std::string color = ColorText(colorId);
    rect.SetAttribute("stroke", color);
    rect.SetAttribute("fill", color);
}

// ---- Drawers ----

void csvg_writer::WritePlainChars(const csvg_document& doc, const csvg_element& parent, ceqn* equation,
                                  const epsf_t* item) {
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        const ceq* n = i->node;
        // The drawer was chosen by the first node alone, so the others are tested one by one and
        // those of another subtype are left out.
        if (n->kind != ceq::kChar || n->subtype != 0) {
            continue;
        }
        // The code is passed as text, with no character from a symbol row. With embedding off,
        // even a "QX" face is therefore written as a text element, its character worked out from
        // the code.
        WriteGlyph(doc, parent, F(epsf_glyph_x(i, n) * k), F(epsf_glyph_y(i, n) * k), static_cast<uint32_t>(n->param),
                   FaceOf(equation, n), equation->GetNodeSymbolPointSize(n), equation->GetNodeFontStyle(n), n->color,
                   0, true);
    }
}

void csvg_writer::WriteSymbolChars(const csvg_document& doc, const csvg_element& parent, ceqn* equation,
                                   const epsf_t* item) {
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        const ceq* n = i->node;
        if (n->kind != ceq::kChar || n->subtype != 2) {
            continue;
        }
        // The glyph code comes from the symbol as the equation currently maps it, the character
        // from the row itself. If the row has no character, SymbolCharacter gives 0, and a "QX"
        // face then falls back to an outline.
        WriteGlyph(doc, parent, F(epsf_glyph_x(i, n) * k), F(epsf_glyph_y(i, n) * k),
                   equation->GetEffectiveSymbol(n->param).code, FaceOf(equation, n),
                   equation->GetNodeSymbolPointSize(n), equation->GetNodeFontStyle(n), n->color,
                   SymbolCharacter(n->param));
    }
}

void csvg_writer::WriteLargeOperator(const csvg_document& doc, const csvg_element& parent, ceqn* equation,
                                     const epsf_t* item) {
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        const ceq* n = i->node;
        // The operator's symbol row is held in its info record and not in the node's parameter, so
        // a node without one cannot be drawn.
        const cinfo_largeop* info = ExportInfoOf<cinfo_largeop>(n);
        if (n->kind != ceq::kLargeOp || info == nullptr) {
            continue;
        }
        WriteGlyph(doc, parent, F(epsf_glyph_x(i, n) * k), F(epsf_glyph_y(i, n) * k),
                   equation->GetEffectiveSymbol(info->symbol).code, FaceOf(equation, n),
                   equation->GetNodeSymbolPointSize(n), equation->GetNodeFontStyle(n), n->color,
                   SymbolCharacter(info->symbol));
    }
}

void csvg_writer::WriteWideSymbol(const csvg_document& doc, const csvg_element& parent, ceqn* equation,
                                  const epsf_t* item) {
    // One face, that of the fixed row's font slot, serves the whole run, while each node's subtype
    // names the row its code and character come from. A slot without a font gives an empty face.
    const mystring* slotFace = equation->GetFontName(equation->GetEffectiveSymbol(kWideSymbolRow).fontSlot);
    const std::string face = slotFace != nullptr ? std::string(slotFace->c_str(), slotFace->GetLength()) : "";
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        const ceq* n = i->node;
        if (n->kind != ceq::kWideSymbol) {
            continue;
        }
        // The bearing is taken off so that the ink, not the glyph's origin, begins at the
        // rectangle's left edge: left = 640 with a bearing of 32 puts the origin at 608 units, or
        // 19 points.
        const double gx = static_cast<double>(i->rect.left) - n->glyph.bearing;
        const double gy = static_cast<double>(i->rect.bottom) + n->glyph.bounds.top + 1;
        WriteGlyph(doc, parent, F(gx * k), F(gy * k), equation->GetEffectiveSymbol(n->subtype).code, face,
                   equation->GetNodeSymbolPointSize(n), equation->GetNodeFontStyle(n), n->color,
                   SymbolCharacter(n->subtype));
    }
}

void csvg_writer::WriteDoubleByteChars(const csvg_document& doc, const csvg_element& parent, ceqn* equation,
                                       const epsf_t* item) {
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        const ceq* n = i->node;
        if (n->kind != ceq::kChar || n->subtype != 3) {
            continue;
        }
        // x and y are not locals, so the position of the last character stays set after the call.
        x = F((static_cast<double>(i->rect.left) - n->glyph.bearing) * k);
        // The baseline lies above the bottom edge by the descent: bottom = 352 and a descent of 33
        // give 320 units, or 10 points.
        y = F((static_cast<double>(i->rect.bottom) - static_cast<uint32_t>(n->glyph.descent) + 1) * k);
        const std::string face = FaceOf(equation, n);
        // Double-byte characters are always written as text elements, even with outlines embedded,
        // because this path does not ask DrawsOutline.
        const csvg_element text = doc.CreateElement("text");
        parent.AppendChild(text);
        const std::string used = SetGlyphAttributes(text, face, equation->GetNodeSymbolPointSize(n), x, y,
                                                    equation->GetNodeFontStyle(n), ColorText(n->color));
        // The character code is the low 16 bits of the parameter.
        AppendText(doc, text, svg_character_text(n->param & 0xFFFFu, face, true));
        // The glyph is recorded with code 0, so the face is noted but not which character was
        // used.
        AddUsedGlyph(used, 0);
    }
}

void csvg_writer::WriteAccent(const csvg_document& doc, const csvg_element& parent, ceqn* equation,
                              const epsf_t* item) {
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        const ceq* n = i->node;
        const cinfo_accent* info = ExportInfoOf<cinfo_accent>(n);
        // The kind of accent is in the info record; without it there is no way to tell bars from
        // glyphs.
        if (info == nullptr) {
            continue;
        }
        const myrect& r = i->rect;
        const float t = static_cast<float>(static_cast<int32_t>(n->param));
        const float left = F(r.left * k);
        const float top = F(r.top * k);
        const float w = F(r.Width() * k);
        const float h = F(r.Height() * k);
        // Kinds 1 and 23 fill the item's rectangle, 22 draws bars along its top and bottom, and 24
        // along its left and right. The parameter is the thickness of the paired bars only. For
        // kind 22 with a height of 96 and a thickness of 16, the bars cover 0 to 16 and 80 to 96
        // units from the top.
        switch (info->kind) {
        case 1:
        case 23:
            WriteRect(doc, parent, left, top, w, h, n->color);
            break;
        case 22:
            WriteRect(doc, parent, left, top, w, t * k, n->color);
            WriteRect(doc, parent, left, F((r.bottom - t) * k), w, t * k, n->color);
            break;
        case 24:
            WriteRect(doc, parent, left, top, t * k, h, n->color);
            WriteRect(doc, parent, F((r.right - t) * k), top, t * k, h, n->color);
            break;
        default:
            // The remaining kinds are glyphs found through a symbol row; a kind without a row
            // draws nothing.
            if (const uint32_t row = AccentSymbolRow(info->kind); row != 0) {
                WriteGlyph(doc, parent, F(epsf_glyph_x(i, n) * k), F(epsf_glyph_y(i, n) * k),
                           equation->GetEffectiveSymbol(row).code, FaceOf(equation, n),
                           equation->GetNodeSymbolPointSize(n), equation->GetNodeFontStyle(n), n->color,
                           SymbolCharacter(row));
            }
            break;
        }
    }
}

void csvg_writer::WriteBox(const csvg_document& doc, const csvg_element& parent, ceqn* equation,
                           const epsf_t* item) {
    if (item == nullptr || item->node == nullptr || item->node->kind != ceq::kBox) {
        return;
    }
    // Thickness and extension are worked out once, from the size of the first box, and hold for
    // the whole run.
    const box_rule_metrics rule = BoxRuleMetrics(equation, item->node->size);
    const double w = rule.thickness;
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        const ceq* b = i->node;
        if (b->kind != ceq::kBox) {
            continue;
        }
        const myrect& r = i->rect;
        box_rule_span span;
        if (!BoxRuleSpan(b, r, rule.extension, span)) {
            // A box with a rule gets no background.
            if (b->background > 1) {
                // Values 0 and 1 both mean no fill for a box. The background covers the item's
                // full rectangle, without the rule's extension.
                WriteRect(doc, parent, F(r.left * k), F(r.top * k), F(r.Width() * k), F(r.Height() * k),
                          b->background);
            }
            continue;
        }
        const float leftEnd = F(span.left * k);
        const float rightEnd = F(span.right * k);
        // The rule is centred on the span's centre line: a centre of 320 and a thickness of 32
        // give 304 to 336 units, or 9.5 to 10.5 points.
        const float topEnd = F((span.centre - w / 2) * k);
        const float bottomEnd = F((span.centre + w / 2) * k);
        // Width and height are differences of ends already converted to float. The rule takes the
        // box's own colour, not its background.
        WriteRect(doc, parent, leftEnd, topEnd, rightEnd - leftEnd, bottomEnd - topEnd, b->color);
    }
}
