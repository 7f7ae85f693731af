// The SVG export: one SVG 1.1 document in points, built as a csvg_document tree (svg_tree.h), whose root's first
// child is a comment carrying the equation's "QXF." text. The body is drawn from the same draw items as the EPS text:
// one "text" element per character, symbol, operator and glyph accent, "rect" elements for box backgrounds,
// underlines and bar accents, and the stretchy shapes, integrals and box-template backgrounds through a drawer
// table that the shape writers fill. With the option "SVGExportEmbedQXFonts" on (its default: no other machine has
// the program's faces), every glyph is drawn from the outline of its face (a path in "defs" per glyph, placed by
// "use"); with it off, only a glyph without a character is.
//
// Every coordinate is a layout value at the export zoom (1/32 point) times 0.03125. Numbers of the body go through
// csvg_writer::NumberText, colours through csvg_writer::ColorText. A character the text node cannot hold is
// written as "&##<decimal>;", which the serialiser escapes to "&amp;##...;" and FixCharacterReferences turns into a
// character reference.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "export/eps_pdf/epsf_items.h"
#include "export/svg/svg_tree.h"
#include "foundation/myrect.h"
#include "foundation/mystring.h"

// Points per layout unit at the export zoom (1/32 point), in both precisions the writers compute in.
inline constexpr double kSvgPointsPerUnit = 0.03125;
inline constexpr float kSvgPointsPerUnitF = 0.03125f;

class ceq;
class ceqn;
class csvg_writer;

// One face met by the text emitters: the face name with "-bold" and then "-italic" appended for those styles, and
// the character codes drawn in it, each once, in the order of first use.
struct csvg_glyph_use {
    std::string face;
    std::vector<uint32_t> codes;
};

// A glyph drawn from its outline: its face, style bits (1 bold, 2 italic), code and the id its uses refer to.
struct csvg_outline_glyph {
    std::string face;
    uint32_t style = 0;
    uint32_t code = 0;
    std::string id;
};

// A shape drawer: appends the elements of every item of the chain that starts at `item` to `parent`.
using csvg_drawer = void (*)(csvg_writer& writer, const csvg_document& doc, const csvg_element& parent,
                             ceqn* equation, const epsf_t* item);

// The drawers the SVG shape writers provide: one slot per stretchy subtype, the box template's background and the
// integral element. Empty slots draw nothing; the table starts empty.
struct csvg_drawer_table {
    static constexpr uint32_t kStretchySlots = 98;
    csvg_drawer stretchy[kStretchySlots] = {};
    csvg_drawer boxBackground = nullptr;
    csvg_drawer integral = nullptr;
};
csvg_drawer_table& csvg_drawers();
// Puts the line-drawn shape drawers into their slots of the table.
void csvg_install_line_drawers(csvg_drawer_table& table);
// Puts the glyph-built delimiter drawers into their slots of the table.
void csvg_install_glyph_drawers(csvg_drawer_table& table);

class csvg_writer {
public:
    explicit csvg_writer(ceqn* equation);
    ~csvg_writer();
    csvg_writer(const csvg_writer&) = delete;
    csvg_writer& operator=(const csvg_writer&) = delete;

    // Builds the document of the collected items and serialises it into `out` (emptied first). False when the
    // document cannot be created or written; `out` is then empty.
    bool Write(ceqn* equation, const epsf_items& items, const std::string& data, std::string& out);

    // "#rrggbb" in lower case of a colour id of the equation; black for a missing id; grey while the grey view
    // option is on.
    std::string ColorText(uint32_t colorId) const;
    // printf "%g" with precision 6 in the C locale whatever the process locale; "0" for a value that is not finite.
    static std::string NumberText(float value);
    // Turns each "&amp;##<digits>;" of serialised text into "&#<digits>;".
    static std::string FixCharacterReferences(std::string text);
    // The same on the text from `from` on, in place.
    static void FixCharacterReferencesInPlace(std::string& text, size_t from);

    // ---- Walker and text emitters ----
    // Writes every chain of the container under `parent`, in the container's order.
    void WriteElements(const csvg_document& doc, const csvg_element& parent, ceqn* equation,
                       const epsf_items& items);
    // Writes one chain by its first node's kind.
    void WriteElement(const csvg_document& doc, const csvg_element& parent, ceqn* equation, const epsf_t* item);
    // One glyph at (x, y) in points. With `unicode` (the character the glyph stands for, 0 when none is known) a
    // "text" element holding that character, its face named first and a generic family after; a code of one of
    // the program's own faces without a character, and every glyph while "SVGExportEmbedQXFonts" is on, is drawn
    // from the face's outline instead: a "use" of a "path" that the document's "defs" holds once.
    void WriteGlyph(const csvg_document& doc, const csvg_element& parent, float x, float y, uint32_t code,
                    const std::string& face, float pointSize, uint32_t style, uint32_t colorId,
                    uint32_t unicode = 0, bool codeIsText = false);
    // True when the glyph is drawn from its outline: every glyph while embedding, else a glyph of one of the
    // program's own faces whose character is not known (`codeIsText`: the code is a character of code page 1252,
    // as typed text is).
    bool DrawsOutline(const std::string& face, uint32_t unicode, bool codeIsText) const;
    // One glyph stretched over the target rectangle (layout units): the element is scaled by the ratio of the
    // rectangle to the glyph's ink, its x and y given in the scaled space. With `inkAtLeft` the glyph's ink starts
    // at the rectangle's left edge, as the EPS text fits a glyph; without it the bearing moves the glyph left by
    // the ratio of the two scales only (the division signs' hook).
    void WriteFittedGlyph(const csvg_document& doc, const csvg_element& parent, const myrect& target,
                          const std::string& face, uint32_t style, float pointSize, uint8_t character,
                          uint32_t colorId, bool inkAtLeft = false);
    // A filled rectangle in points: x, y, width, height, stroke-width 0, stroke and fill of the colour.
    void WriteRect(const csvg_document& doc, const csvg_element& parent, float x, float y, float width, float height,
                   uint32_t colorId);

    void WriteBox(const csvg_document& doc, const csvg_element& parent, ceqn* equation, const epsf_t* item);
    void WritePlainChars(const csvg_document& doc, const csvg_element& parent, ceqn* equation, const epsf_t* item);
    void WriteSymbolChars(const csvg_document& doc, const csvg_element& parent, ceqn* equation,
                          const epsf_t* item);
    void WriteDoubleByteChars(const csvg_document& doc, const csvg_element& parent, ceqn* equation,
                              const epsf_t* item);
    void WriteAccent(const csvg_document& doc, const csvg_element& parent, ceqn* equation, const epsf_t* item);
    void WriteLargeOperator(const csvg_document& doc, const csvg_element& parent, ceqn* equation,
                            const epsf_t* item);
    void WriteWideSymbol(const csvg_document& doc, const csvg_element& parent, ceqn* equation,
                         const epsf_t* item);

    // ---- Glyph definitions ----
    void AddUsedGlyph(const std::string& face, uint32_t code);
    // The id of the outline path of a glyph ("glyph<n>"), noted for the definitions on first use; the path is in
    // units of 1/1000 em, y down, its origin on the baseline.
    std::string OutlineGlyphId(const std::string& face, uint32_t style, uint32_t code);
    // With outline glyphs used: a "defs" first under the root holding one "path" per glyph.
    void WriteGlyphDefinitions(const csvg_document& doc, const csvg_element& root);
    const std::vector<csvg_glyph_use>& UsedGlyphs() const { return used_; }
    const std::vector<csvg_outline_glyph>& OutlineGlyphs() const { return outlines_; }

    // ---- Line-drawn shapes (svg_lines.cpp) ----
    // Every drawer takes the first item of a chain and draws the items in chain order up to the first one without
    // a node; the points come from the shared geometry of the vector exports.
    using Doc = csvg_document;
    using Elem = csvg_element;
    // "clip<n>" of the clip-path counter, which then counts one on.
    std::string NewClipId();
    void DrawVerticalLine(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item);
    void DrawVerticalDoubleLine(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item);
    void DrawHorizontalDoubleLine(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item);
    void DrawVerticalTripleLine(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item);
    void DrawHorizontalTripleLine(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item);
    void DrawSlash(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item);
    void DrawBackslash(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item);
    void DrawCross(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item);
    void DrawAngleDivision(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item);
    void DrawDivision(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item);
    void DrawRdivision(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item);
    // Radical (0) and reversed radical (62): a "defs" with the clip path, the clipped tail, the slope and bar.
    void DrawSqrt(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item);
    void DrawRsqrt(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item);
    // Angle brackets (9, 10) and corners (63-68): one open path per polyline.
    void DrawLangle(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item);
    void DrawRangle(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item);
    void DrawUlcorner(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item);
    void DrawUrcorner(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item);
    void DrawLlcorner(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item);
    void DrawLrcorner(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item);
    void DrawUllcorner(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item);
    void DrawUlrcorner(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item);
    // Box frames (38): side bars as "rect", styles 7-15 as one outlined element, a red placeholder for the rest.
    void DrawBoxFrame(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item);
    // The background of a framed box (box template item): one element filled in the frame's background colour.
    void DrawBoxBackground(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item);
    // ---- Glyph-built delimiters (svg_glyph_shapes.cpp) ----
    // Fences, braces, floors, ceilings, double and open brackets, horizontal braces, brackets and parentheses
    // (3-8, 11-20, 33, 34, 39, 40), the wide tilde (41) and hat (42): one glyph stretched over its rectangle as in
    // the EPS text, or pieces placed by the shared assemblers under the SVG rules.
    void DrawGlyphDelimiter(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item);
    // One glyph fitted into the rectangle as the EPS text and the screen fit it: its ink fills the rectangle.
    void WriteGlyphInRect(const Doc& doc, const Elem& parent, const myrect& target, const std::string& face,
                          uint32_t style, float pointSize, uint16_t code, uint32_t colorId);
    // One piece whose origin is at the layout position (x, y): style 0 always.
    void WritePieceGlyph(const Doc& doc, const Elem& parent, int32_t x, int32_t y, uint16_t code,
                         const std::string& face, float pointSize, uint32_t colorId);
    // Integral signs of kind 7 (1, 2, 43, 44): the ring or arrow first, then the signs.
    void DrawIntegralSigns(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item);
    // The integral element (kind 10): its signs, with a ring (subtype 1) or a half-size arrow (2, 3).
    void WriteIntegral(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item);
    // Arrows and harpoons (29-31, 45-54): one filled path per figure, the stacked pairs' upper figure first.
    void DrawArrows(const Doc& doc, const Elem& parent, ceqn* equation, const epsf_t* item);

    // The shape writers' state: the clip-path counter and the scratch numbers of the shape being drawn (points).
    uint32_t clipPathCount = 0;
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

private:
    ceqn* equation_ = nullptr;  // not owned
    std::vector<csvg_glyph_use> used_;
    std::vector<csvg_outline_glyph> outlines_;
    bool embedOutlines_ = false;
};

// The font-family list of a face: the face, then the generic family of its kind (serif unless the face is a sans or
// typewriter face), so that a viewer without the face shows the character in a face of the same kind.
std::string svg_font_family(const std::string& face);

// The text of a character code as written into a text node: empty for code 0, the character itself for printable
// ASCII, "&##<decimal>;" for the rest. Dash codes give the dash they stand for; a code with no character, a
// control code or a code XML cannot hold gives U+FFFD. A double-byte code goes through the double-byte code page;
// one with lead byte 0 gives the empty text.
std::string svg_character_text(uint32_t code, std::string_view face, bool doubleByte);

// The SVG text of the equation into `out`. False for a null equation, while another export runs, or when the draw
// items cannot be collected (`out` unchanged); zoom and layout are restored in every case. True otherwise, `out`
// being what the document writer gave (empty when the document could not be created).
bool svg_write_equation(ceqn* equation, const std::string& data, std::string& out);

// For tests: while set, the document writer cannot create its XML document.
void svg_fail_document_creation_for_tests(bool fail);

// The outline path data is kept from document to document (per glyph source where the font service tells it, else
// per face, style bits, em size and code, used again only while the service gives the same outline). For tests:
// forgets it all, as at the program's start.
void svg_forget_kept_outlines_for_tests();
// How many outlines the kept path data of the calling thread has loaded from the font service.
uint64_t svg_kept_outline_loads_for_tests();

// The equation data text of an SVG file: the rest of the first comment among the root element's direct children
// whose text begins with "QXFDATA". False, `out` unchanged, when the text does not parse (through the wrapper's
// safe parse: no external file is read) or no such comment is there.
bool svg_read_qxfdata(const std::string& text, std::string& out);
