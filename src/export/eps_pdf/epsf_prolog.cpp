/*
 * Builds the PostScript source of the drawing procedures once, keeps it in a table indexed by
 * epsf_prolog_text, and copies the parts an export needs into its output. While a body is written,
 * its drawers set marks in epsf_state().needed, either by text index or by procedure name. The
 * marks must be reset before the first body line and the prolog appended after the last one,
 * because only then are the needed texts known. Output follows the enum order, so the shared
 * ellipse helper lands ahead of the ovals and rounded rectangles that call it.
 */
#include "export/eps_pdf/epsf_prolog.h"

#include <cstring>
#include <string>
#include <vector>

#include "export/eps_pdf/epsf_items.h"

namespace {

// The radical procedures' operands (pushed pboxwidth first), the local frame (one unit = pfull points, v up) and
// the lengths in that frame.
const char* const kRadicalFrame[] = {
    "/ptailendthick exch def /rate5 exch def /rate4 exch def /rate3 exch def /rate2 exch def /rate1 exch def",
    "/ptailthick exch def /plinethick exch def /pboxbott exch def /pboxleft exch def /pfull exch def",
    "/pboxheight exch def /pboxwidth exch def",
    "gsave pboxleft pboxbott translate pfull pfull neg scale",
    "/BUZ0t plinethick pfull div def /BUZ0t2 ptailthick pfull div def /BUZ0t3 ptailendthick pfull div def",
    "/BUZ0W pboxwidth pfull div def /BUZ0H pboxheight pfull div def",
};

// The rounded rectangles' operands after the line width: top-left corner, size and corner radii.
const char* const kRoundRectOperands[] = {
    "/BUZ0rh exch def /BUZ0rw exch def /BUZ0h exch def /BUZ0w exch def /BUZ0yt exch def /BUZ0xt exch def",
};

// Convex corners: quarter ellipses inside the rectangle.
const char* const kConvexPath[] = {
    "newpath BUZ0xt BUZ0rw add BUZ0yt moveto",
    "BUZ0xt BUZ0w add BUZ0rw sub BUZ0yt lineto",
    "BUZ0xt BUZ0w add BUZ0rw sub BUZ0yt BUZ0rh add BUZ0rw BUZ0rh 270 0 BUZ0ellipse2",
    "BUZ0xt BUZ0w add BUZ0yt BUZ0h add BUZ0rh sub lineto",
    "BUZ0xt BUZ0w add BUZ0rw sub BUZ0yt BUZ0h add BUZ0rh sub BUZ0rw BUZ0rh 0 90 BUZ0ellipse2",
    "BUZ0xt BUZ0rw add BUZ0yt BUZ0h add lineto",
    "BUZ0xt BUZ0rw add BUZ0yt BUZ0h add BUZ0rh sub BUZ0rw BUZ0rh 90 180 BUZ0ellipse2",
    "BUZ0xt BUZ0yt BUZ0rh add lineto",
    "BUZ0xt BUZ0rw add BUZ0yt BUZ0rh add BUZ0rw BUZ0rh 180 270 BUZ0ellipse2",
    "closepath",
};

// Concave corners: quarter ellipses centred on the rectangle's own corners.
const char* const kConcavePath[] = {
    "newpath BUZ0xt BUZ0w add BUZ0rw sub BUZ0yt moveto",
    "BUZ0xt BUZ0rw add BUZ0yt lineto",
    "BUZ0xt BUZ0yt BUZ0rw BUZ0rh 0 90 BUZ0ellipse2",
    "BUZ0xt BUZ0yt BUZ0h add BUZ0rh sub lineto",
    "BUZ0xt BUZ0yt BUZ0h add BUZ0rw BUZ0rh 270 0 BUZ0ellipse2",
    "BUZ0xt BUZ0w add BUZ0rw sub BUZ0yt BUZ0h add lineto",
    "BUZ0xt BUZ0w add BUZ0yt BUZ0h add BUZ0rw BUZ0rh 180 270 BUZ0ellipse2",
    "BUZ0xt BUZ0w add BUZ0yt BUZ0rh add lineto",
    "BUZ0xt BUZ0w add BUZ0yt BUZ0rw BUZ0rh 90 180 BUZ0ellipse2",
    "closepath",
};

// Gathers the lines of one text. The whole chain, Take included, must stay in one expression,
// since the references returned refer to a temporary that dies at its end.
class TextBuilder {
public:
    TextBuilder& Line(const char* line) {
        text_ += line;
        text_ += '\r';
        return *this;
    }
    // Splices a shared fragment into the middle of a procedure. The array is taken by reference so
    // that its length is deduced, which lets the stroked and filled shapes use the same path
    // lines.
    template <size_t N>
    TextBuilder& Lines(const char* const (&lines)[N]) {
        for (const char* l : lines) {
            Line(l);
        }
        return *this;
    }
    // Moves the text out, so it has to be the last call on a builder.
    std::string Take() { return std::move(text_); }

private:
    std::string text_;
};

// Each text is assigned at its own enum index, so the order of the assignments here has no effect
// on the order of writing. A new enum entry without an assignment would stay an empty string.
std::vector<std::string> BuildTexts() {
    std::vector<std::string> t(kPrologTextCount);
    // BUZ0ff prefers a font already defined under the prefixed name and otherwise finds the plain
    // name. BUZ0SF negates the vertical scale so that glyphs stand upright where y grows downward.
    // BUZ0vsf takes its two stretch factors in thousandths, so 1000 leaves that direction
    // unchanged and 1500 makes it half as large again.
    t[kPrologFonts] =
        TextBuilder()
            .Line("/BUZ0fs 0 def")
            .Line("/BUZ0cf 0 def")
            .Line("/BUZ0cat {2 copy length exch length add string dup 0 4 index putinterval")
            .Line(" dup 3 index length 3 index putinterval 3 1 roll pop pop} bind def")
            .Line("/BUZ0ff {dup FontDirectory exch known not {dup dup length string cvs (|______) exch BUZ0cat cvn")
            .Line(" dup FontDirectory exch known {exch} if pop} if findfont} bind def")
            .Line("/BUZ0SF {/BUZ0fs exch def [BUZ0fs 0 0 BUZ0fs neg 0 0] makefont setfont} bind def")
            .Line("/BUZ0sf {BUZ0ff /BUZ0cf exch def BUZ0cf exch BUZ0SF} bind def")
            .Line("/BUZ0vsf {BUZ0ff /BUZ0vf exch def /BUZ0vy exch def /BUZ0vx exch def")
            .Line(" /BUZ0cf BUZ0vf [BUZ0vx 0.001 mul 0 0 BUZ0vy 0.001 mul 0 0] makefont def BUZ0cf exch BUZ0SF} bind def")
            .Take();
    // Operands are the two radii, the centre and the line width. The matrix is saved on the stack
    // and restored before the stroke; stroking under the scaled matrix would give a line of uneven
    // thickness.
    t[kPrologEllipse] =
        TextBuilder()
            .Line("/BUZ0ellipse {setlinewidth /BUZ0ey exch def /BUZ0ex exch def /BUZ0eh exch def /BUZ0ew exch def")
            .Line(" newpath matrix currentmatrix BUZ0ex BUZ0ey translate BUZ0ew BUZ0eh scale 0 0 1 0 360 arc closepath")
            .Line(" setmatrix stroke} bind def")
            .Take();
    // BUZ0bsh shows one string at two positions: it keeps the second position in variables, and
    // duplicates the string because show consumes it.
    t[kPrologShow] = TextBuilder()
                         .Line("/BUZ0sh {moveto show} bind def")
                         .Line("/BUZ0bsh {/BUZ0yb exch def /BUZ0xb exch def moveto dup show BUZ0xb BUZ0yb moveto show} bind def")
                         .Take();
    // The operand is an array of glyph names rather than a string, so glyphs without a code in the
    // font's encoding can be shown.
    t[kPrologGlyphShow] =
        TextBuilder().Line("/BUZ0gls {{glyphshow} forall} bind def").Line("/BUZ0gsh {moveto BUZ0gls} bind def").Take();
    // Fills the rectangle between two opposite corners. Either corner may come first, since the
    // fill doesn't depend on the path's direction.
    t[kPrologLine] =
        TextBuilder()
            .Line("/BUZ0line {/BUZ0y2 exch def /BUZ0x2 exch def /BUZ0y1 exch def /BUZ0x1 exch def")
            .Line(" newpath BUZ0x1 BUZ0y1 moveto BUZ0x2 BUZ0y1 lineto BUZ0x2 BUZ0y2 lineto BUZ0x1 BUZ0y2 lineto")
            .Line(" closepath fill} bind def")
            .Take();
    // The tail's clip edge meets the left side at V above the tail's foot; a tail of no width has none.
    t[kPrologSqr] =
        TextBuilder()
            .Line("/BUZ0sqr {")
            .Lines(kRadicalFrame)
            .Line("/BUZ0V rate1 0 eq {0} {BUZ0H rate5 mul rate3 mul rate1 div} ifelse def")
            .Line("newpath BUZ0t3 BUZ0H rate4 mul moveto rate1 BUZ0H rate5 mul rlineto rate3 BUZ0t3 add 0 lineto")
            .Line("rate2 BUZ0t3 add BUZ0H BUZ0t sub lineto BUZ0W BUZ0H BUZ0t sub lineto BUZ0W BUZ0H lineto")
            .Line("rate3 BUZ0H lineto rate3 BUZ0H rate4 mul BUZ0V add lineto 0 BUZ0H rate4 mul lineto closepath clip")
            .Line("newpath BUZ0t3 0 moveto BUZ0t3 BUZ0H rate4 mul lineto 0 BUZ0H rate4 mul BUZ0t3 add lineto")
            .Line("0 BUZ0H lineto BUZ0W BUZ0H lineto BUZ0W 0 lineto closepath clip")
            .Line("newpath BUZ0t3 BUZ0H rate4 mul moveto rate1 BUZ0H rate5 mul rlineto rate3 BUZ0t3 add 0 lineto")
            .Line("BUZ0t2 2 mul setlinewidth stroke")
            .Line("newpath rate3 BUZ0t3 add 0 moveto rate2 BUZ0t3 add BUZ0H BUZ0t sub lineto BUZ0W BUZ0H BUZ0t sub lineto")
            .Line("BUZ0t 2 mul setlinewidth stroke")
            .Line("grestore} bind def")
            .Take();
    // The points are joined in the order they were pushed: the first roll brings up point 1 for
    // moveto, the second brings up point 2, and point 3 is left for the last lineto.
    t[kPrologAngle] =
        TextBuilder().Line("/BUZ0angle {setlinewidth newpath 6 -2 roll moveto 4 -2 roll lineto lineto stroke} bind def").Take();
    // Only adds an arc to the current path, with no newpath and no painting, so corner arcs join
    // up with the straight sides. The dictionary has room for 8 entries and holds 7: the matrix
    // and six operands. The matrix is restored before returning, so the caller strokes in unscaled
    // units.
    t[kPrologEllipse2] =
        TextBuilder()
            .Line("/ellipsedict 8 dict def")
            .Line("ellipsedict /mtrx matrix put")
            .Line("/BUZ0ellipse2 {ellipsedict begin")
            .Line(" /ndang exch def /stang exch def /yrad exch def /xrad exch def /yc exch def /xc exch def")
            .Line(" mtrx currentmatrix pop xc yc translate xrad yrad scale 0 0 1 stang ndang arc mtrx setmatrix")
            .Line(" end} bind def")
            .Take();
    // The line width is pushed first and lies beneath the six ellipse operands until setlinewidth
    // takes it.
    t[kPrologOval] = TextBuilder().Line("/BUZ0oval {newpath BUZ0ellipse2 setlinewidth stroke} bind def").Take();
    // The line width waits at the bottom of the stack while the path is built, so the path lines
    // must leave the stack as they found it.
    t[kPrologRrect] = TextBuilder()
                          .Line("/BUZ0rrect {")
                          .Lines(kRoundRectOperands)
                          .Lines(kConvexPath)
                          .Line("setlinewidth stroke} bind def")
                          .Take();
    t[kPrologRRrect] = TextBuilder()
                           .Line("/BUZ0rRrect {")
                           .Lines(kRoundRectOperands)
                           .Lines(kConcavePath)
                           .Line("setlinewidth stroke} bind def")
                           .Take();
    t[kPrologSlash] = TextBuilder().Line("/BUZ0slash {setlinewidth newpath 4 -2 roll moveto lineto stroke} bind def").Take();
    // The mirror image of BUZ0sqr with the same operands: the bar starts at the left and the
    // hook's positions are measured back from BUZ0W. It is one path stroked at a single width,
    // without clipping. The closing grestore pairs with the gsave inside kRadicalFrame.
    t[kPrologRsqr] =
        TextBuilder()
            .Line("/BUZ0rsqr {")
            .Lines(kRadicalFrame)
            .Line("newpath 0 BUZ0H BUZ0t sub moveto BUZ0W rate2 BUZ0t3 add sub BUZ0H BUZ0t sub lineto")
            .Line("BUZ0W rate3 BUZ0t3 add sub BUZ0t2 lineto")
            .Line("BUZ0W rate1 sub BUZ0t3 sub BUZ0H rate4 mul BUZ0H rate5 mul add BUZ0t3 sub BUZ0t2 add lineto")
            .Line("BUZ0W BUZ0t3 sub BUZ0H rate4 mul lineto BUZ0t setlinewidth stroke")
            .Line("grestore} bind def")
            .Take();
    t[kPrologCircle] = TextBuilder().Line("/BUZ0circle {newpath 0 360 arc closepath setlinewidth stroke} bind def").Take();
    // Unlike BUZ0oval, this takes no line width operand; a caller that pushed one would leave it
    // on the stack.
    t[kPrologOvalFill] =
        TextBuilder().Line("/BUZ0ovalfill {newpath BUZ0ellipse2 closepath 0 setlinewidth fill} bind def").Take();
    // Same path as BUZ0rrect, but with only the six rectangle operands and no line width beneath
    // them.
    t[kPrologRrectFill] = TextBuilder()
                              .Line("/BUZ0rrectfill {")
                              .Lines(kRoundRectOperands)
                              .Lines(kConvexPath)
                              .Line("0 setlinewidth fill} bind def")
                              .Take();
    t[kPrologRRrectFill] = TextBuilder()
                               .Line("/BUZ0rRrectfill {")
                               .Lines(kRoundRectOperands)
                               .Lines(kConcavePath)
                               .Line("0 setlinewidth fill} bind def")
                               .Take();
    // A character drawn from its outline: the code points (a hex string) are for readers of the text, the procedure
    // holds the outline around the origin (x, y).
    t[kPrologOutlineShow] =
        TextBuilder().Line("/BUZ0osh {4 -1 roll pop gsave 3 1 roll translate newpath exec fill grestore} bind def").Take();
    return t;
}

// The table is built on the first call and never changed afterwards, so pointers into its strings
// stay valid for later callers.
const std::vector<std::string>& Texts() {
    static const std::vector<std::string> texts = BuildTexts();
    return texts;
}

// Several names may lead to one text: BUZ0sh and BUZ0bsh are both defined by kPrologShow, so
// marking either brings in both.
struct ProcedureText {
    const char* name;
    uint32_t text;
};

// Every procedure a body line may call, with the text that defines it.
constexpr ProcedureText kProcedures[] = {
    {"BUZ0sf", kPrologFonts},          {"BUZ0vsf", kPrologFonts},          {"BUZ0ellipse", kPrologEllipse},
    {"BUZ0sh", kPrologShow},           {"BUZ0bsh", kPrologShow},           {"BUZ0gsh", kPrologGlyphShow},
    {"BUZ0gls", kPrologGlyphShow},     {"BUZ0line", kPrologLine},          {"BUZ0sqr", kPrologSqr},
    {"BUZ0angle", kPrologAngle},       {"BUZ0oval", kPrologOval},          {"BUZ0rrect", kPrologRrect},
    {"BUZ0rRrect", kPrologRRrect},     {"BUZ0slash", kPrologSlash},        {"BUZ0rsqr", kPrologRsqr},
    {"BUZ0circle", kPrologCircle},     {"BUZ0ovalfill", kPrologOvalFill},  {"BUZ0rrectfill", kPrologRrectFill},
    {"BUZ0rRrectfill", kPrologRRrectFill}, {"BUZ0osh", kPrologOutlineShow},
};

// Lists the texts whose procedures call BUZ0ellipse2. A new text that calls it must be added here,
// or its procedure would be written without its helper. BUZ0ellipse is absent because it draws its
// own arc.
bool NeedsEllipse2(const bool* needed) {
    for (uint32_t t : {kPrologOval, kPrologRrect, kPrologRRrect, kPrologOvalFill, kPrologRrectFill, kPrologRRrectFill}) {
        if (needed[t]) {
            return true;
        }
    }
    return false;
}

}  // namespace

const char* epsf_prolog_text_of(uint32_t text) { return text < kPrologTextCount ? Texts()[text].c_str() : nullptr; }

void epsf_reset_procedure_marks() {
    bool* needed = epsf_state().needed;
    for (uint32_t i = 0; i < kPrologTextCount; ++i) {
        needed[i] = false;
    }
    // Must follow the loop, which has just cleared this mark too.
    needed[kPrologFonts] = true;
}

// Ignores an index past the table, and also kPrologEllipse2, whose presence is worked out from the
// other marks when the prolog is appended.
void epsf_mark_text(uint32_t text) {
    if (text < kPrologTextCount && text != kPrologEllipse2) {
        epsf_state().needed[text] = true;
    }
}

// The comparison is exact and case matters: BUZ0rrect has convex corners and BUZ0rRrect concave
// ones. The helper BUZ0ellipse2 is not in the table, so asking for it returns false.
bool epsf_mark_procedure(const char* name) {
    if (name == nullptr) {
        return false;
    }
    for (const ProcedureText& p : kProcedures) {
        if (std::strcmp(p.name, name) == 0) {
            epsf_mark_text(p.text);
            return true;
        }
    }
    return false;
}

// With only BUZ0oval marked besides the fonts, the result is the font text, the ellipse helper and
// the oval text, in that order. When an append fails, the function returns false and the texts
// already added stay in out.
bool epsf_append_prolog(mystring& out) {
    const bool* needed = epsf_state().needed;
    const bool ellipse2 = NeedsEllipse2(needed);
    for (uint32_t i = 0; i < kPrologTextCount; ++i) {
        if (needed[i] || (i == kPrologEllipse2 && ellipse2)) {
            const std::string& text = Texts()[i];
            if (!out.Append(text.data(), text.size())) {
                return false;
            }
        }
    }
    return true;
}
