// The EPS text of an equation: the document writer (header comments with the bounding box, the document fonts and
// the compressed QXF block, the prolog the body needs, the body and the trailer), the walker that turns the draw
// items into body lines, the colour, font and show services every EPS drawer uses, and the drawers of characters,
// symbols, text runs, accents, large operators, wide symbols and boxes.
//
// Every line ends with a carriage return and never with a line feed. Coordinates are layout units at the export
// zoom (1/32 point) times 0.03125, written with "%.3f"; y grows downwards in the user space the header sets up.
// Every byte of a string operand is written as an octal escape and every PostScript name keeps only printable
// ASCII other than blanks and delimiters, so that an operand never holds a blank, a line end or a delimiter and
// the PDF replay can cut lines at blanks.
#pragma once

#include <cstdint>
#include <string_view>

#include "export/eps_pdf/epsf_items.h"
#include "foundation/myrect.h"
#include "foundation/mystring.h"

class ceq;
class ceqn;

// ---- Document ----

// The full EPS text (emptied first) and, appended to `body`, its drawing lines. False for a null equation, while
// another export runs, or when the draw items cannot be collected; the zoom and the layout are restored in every
// case. Fonts without a known PostScript name are written under composed names and reported once, after the text
// is complete, through the message sink. The faces whose TrueType files are found are carried in the text, after
// the set-up lines, and listed in "%%DocumentSuppliedResources:"; with `carryFaces` false (the converter to PDF,
// which embeds the files itself) they are named only.
bool epsf_write_equation(ceqn* equation, mystring& full, mystring& body, bool carryFaces = true);
// Appends the header comments and the set-up lines. The equation must be laid out at the export zoom (it is, inside
// epsf_write_equation). Stores the background rectangle for the document step.
void epsf_write_header(ceqn* equation, mystring& full);

// The equation block: "%%QXFDataBegin", the encoded characters in lines of at most 100 after "%% ", and
// "%%QXFDataEnd", each line ended by a carriage return.
void epsf_append_equation_block(std::string_view units, mystring& full);

// The text of the unresolved-font warning that follows the font list.
extern const char* const kEpsfUnresolvedFontWarning;

// ---- Walker and drawers ----

// A drawer: writes the lines of every item of the chain that starts at `item`.
using epsf_drawer = void (*)(ceqn* equation, mystring& body, const epsf_t* item);

// The drawers the shape writers provide: one slot per stretchy subtype, the box template's background and the
// integral element. Empty slots draw nothing.
struct epsf_drawer_table {
    static constexpr uint32_t kStretchySlots = 98;
    epsf_drawer stretchy[kStretchySlots] = {};
    epsf_drawer boxBackground = nullptr;
    epsf_drawer integral = nullptr;
};
epsf_drawer_table& epsf_drawers();

// Walks the container in order; for each chain selects the font and the colour once and calls the chain's drawer.
void epsf_write_nodes(ceqn* equation, const epsf_items& items, mystring& body);

// The colour lines of a colour id: "<gray> setgray" and, when the overprint limit (spacing entry 112) is above 0,
// the overprint line. A missing id writes "<fallback> setgray" (0 black for content, 1 white for backgrounds).
void epsf_set_color(mystring& body, ceqn* equation, uint32_t colorId, int32_t fallbackGray);
// "<size> /<name> BUZ0sf" for nodes of kinds 5, 6, 8, 9 and 10; nothing for the others.
void epsf_select_font(ceqn* equation, mystring& body, const ceq* node);
// A font scaled so that the glyph of `code` fills the rectangle (layout units), and that glyph shown in it.
void epsf_select_scaled_font(ceqn* equation, mystring& body, const myrect& rect, const mystring& family,
                             uint32_t style, float pointSize, uint16_t code);
// A character no glyph name reaches (a double-byte character, a code point beyond the name tables), with its
// origin at the layout position (x, y): "<code points as UTF-16 hex> x y { outline } BUZ0osh", the outline
// from the face or from the system font that draws the character on screen. False, writing nothing, when no
// font has the character.
bool epsf_show_outlined_char(mystring& body, const mystring& face, uint32_t style, float pointSize, uint32_t code,
                             bool doubleByte, char32_t character, double x, double y);
// One show line of one character code at a layout position.
void epsf_show_char(mystring& body, int32_t x, int32_t y, uint16_t code);
// The PostScript name of a face (style bit 0 bold, bit 1 italic): the resolver's answer, else the name composed
// earlier in this export, else a name composed now (remembered as unresolved). The name is added to the document
// fonts. Always true.
bool epsf_postscript_font_name(const mystring& family, uint32_t style, mystring& out);
// The text kept of a name written into the EPS text: printable ASCII other than the blank and ( ) < > [ ] { } / %.
void epsf_clean_postscript_name(const char* name, uint32_t length, mystring& out);
// "Foo -Bold -Italic; Bar": the unresolved fonts sorted by family, each family once with its missing styles.
void epsf_list_unresolved_fonts(mystring& out);

void epsf_write_box(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_write_char_space(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_write_text_run(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_write_accent(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_write_largeop(ceqn* equation, mystring& body, const epsf_t* item);
void epsf_write_widesymbol(ceqn* equation, mystring& body, const epsf_t* item);

// ---- Glyph names ----

// One row of a glyph-name table: a 16-bit code and a name of at most 20 bytes.
struct epsf_glyph_name_t {
    uint16_t code;
    char name[21];
};
// The 256 rows of the Mac name table (row i has code i).
const epsf_glyph_name_t* epsf_mac_glyph_names();
// The Unicode name table: 156 rows in ascending code order, then the row (0, ".notdef").
const epsf_glyph_name_t* epsf_unicode_glyph_names();
inline constexpr uint32_t kEpsfUnicodeGlyphNameRows = 156;
// The row of the Unicode name table holding the code (code 0 finds the terminating row), or -1.
int32_t epsf_find_glyph_name(uint32_t code);
// The glyph name of a character code (a byte of code page 1252 or a code point, foundation/helpers.h), or null
// when neither table has one.
const char* epsf_known_glyph_name(uint32_t code);
// The glyph name of a character code; ".notdef" (with a stop beep) when neither table has one.
const char* epsf_glyph_name_of(uint32_t code);
// The drawer of ordinary characters (kind 5, subtype 0): plain strings for letters, digits and . , + - =, glyph-name
// arrays for the characters the name tables hold, outlines for the others, dashes as a hyphen scaled to the dash's
// ink.
void epsf_write_glyph_names(ceqn* equation, mystring& body, const epsf_t* item);
