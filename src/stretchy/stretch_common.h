// What the stretchy-symbol handlers share when they fit a symbol to its template and draw it: saturating
// conversions, the zoomed lengths of spacing values, the glyph code of a sized design, the kind-checked stretch
// record, the bounded integral count, and the frame every Draw runs in (colour, pen, brush, text colour, all
// restored on every path).
#pragma once

#include <cstdint>

#include "foundation/font/mychar.h"
#include "foundation/myrect.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/ceqn_table.h"
#include "platform/canvas/canvas.h"

class cinfo_stretch;

namespace stretchy {

// Truncation toward zero; NaN gives 0 and values beyond 32 bits saturate.
int32_t Trunc(double v);
// Adds 0.5 and truncates toward zero, saturating (the layout rounding, in double).
int32_t Round(double v);
// a op b in 64 bits, saturated to 32 bits.
int32_t Sat(int64_t v);

// Moves a rectangle, each edge saturating at the 32-bit range.
void OffsetSat(myrect& r, int64_t dx, int64_t dy);

// One point at the equation's zoom: zoom / 100.
double ZoomFactor(const ceqn& eq);
// The point size of a size index converted against the full size (not zoomed).
double SizeIndexPoints(ceqn& eq, uint32_t sizeIndex);
// The point size of the size index of the node's parent template (P); the node's own when it has no parent.
double TemplatePoints(ceqn& eq, const ceq* node);
// Spacing entry `index` in points against `base`, times the zoom (unrounded).
double ZoomedSpacing(ceqn& eq, uint32_t index, double base);
// The stored number of spacing entry `index`, whatever its unit.
double SpacingNumber(ceqn& eq, uint32_t index);

// Twice the height of what a fence of the semi-fixed modes (3 and 4) stands centred on, measured from the content
// box's top. Once the content's ink is taller than the zoomed point size `points`, the fence's height follows that
// ink, and the fence stands centred on it: the box holds the room of its font's ascent and descent around the ink,
// unevenly (a fraction keeps room above its numerator's letters), the more so the larger the zoom, and a fence of
// the ink's height centred on the box would miss the ink at one end. A content within the point size gives its box,
// so that its fence sits as a character of that size does, whatever letters the content holds.
int64_t SemiFixedMiddle2(const ceq* content, double points);
// The height of the middle of a minus sign (code 0x2D of font slot 3, in the node's style at `points` when positive)
// above its baseline, at the equation's zoom: the axis through which mode 4 centres a fence.
double MinusMiddle(ceqn& eq, const ceq* node, float points);
// Mode 4: the fence's baseline that puts its middle (of the height `h`) on the minus sign's middle, and the content's
// baseline that puts the content's middle (half `middle2` below its box's top) on the fence's.
void CentreOnMinus(ceqn& eq, const ceq* node, float points, int64_t h, int64_t middle2, ceq* content,
                   int32_t& baseline);

// The code of design `variant` of a glyph: the row's code plus the variant, the variant held to 0..`highest`.
// Codes are zero-extended and never wrap at a byte; a sum beyond 16 bits stays at 0xFFFF.
uint16_t DesignCode(uint16_t rowCode, uint32_t variant, uint32_t highest);

// The node's stretch record, or null when the node has none or holds a record of another class.
cinfo_stretch* StretchRecord(const ceq* node);

// The number of side-by-side signs of an integral node: its parameter held to 1..3.
uint32_t IntegralCount(const ceq* node);

// Sets a glyph record to a symbol row drawn by this equation (face of the row's slot, the node's bold bit, a point
// size when positive, and the code) without measuring it.
void SetSymbolGlyph(ceqn& eq, const ceq* node, uint32_t symbolId, uint16_t code, double pointSize, mychar& out);

// The colour a node is drawn in: its id looked up in the equation's colour table (black when the table does not
// hold it, as the element drawers do), then through the grey view option.
CanvasColor NodeColor(const ceqn& eq, const ceq* node);

// The frame of one stretchy Draw. On construction it takes the node's colour and makes it the text colour (glyph
// shapes) or selects a solid brush and a solid pen of it (line shapes; pen width 0 = one device pixel). On
// destruction it restores the pen, brush, text colour, background and mix mode the canvas had.
class DrawFrame {
public:
    enum class Kind { Glyph, Lines };
    DrawFrame(Canvas& dc, const ceqn& eq, const ceq* node, Kind kind, int32_t penWidth = 0);
    ~DrawFrame() = default;
    DrawFrame(const DrawFrame&) = delete;
    DrawFrame& operator=(const DrawFrame&) = delete;

    CanvasColor Color() const { return color_; }
    // Selects a solid pen of the frame's colour and the given width.
    void UsePen(int32_t width);

private:
    CanvasStateSaver saver_;
    Canvas& dc_;
    CanvasColor color_;
};

// A closed path through the points, outlined with the current pen and filled with the current brush.
void StrokeAndFill(Canvas& dc, const mypoint* points, size_t count);
// Fills the rectangle from (l, t) to (r, b) as a closed path.
void FillRectPath(Canvas& dc, int64_t l, int64_t t, int64_t r, int64_t b);
// A line from (x0, y0) to (x1, y1), its ends saturated to 32 bits.
void SatLine(Canvas& dc, int64_t x0, int64_t y0, int64_t x1, int64_t y1);

}  // namespace stretchy
