// The drawing of the line-built and glyph-built stretchy symbols into their placed box. Each routine runs in the
// common Draw frame (stretch_common.h): the node's colour, and the canvas state restored afterwards. `forContainer`
// selects the form drawn for an embedding container: lines stroked at full thickness instead of filled outlines.
#pragma once

#include "model/ceq.h"
#include "model/ceqn.h"
#include "platform/canvas/canvas.h"

class ceqn_draw;

namespace stretchy {

// Diagonal strokes: the slash (21), the reverse stroke (36) and both (37).
void DrawSlash(Canvas& dc, const ceqn& eq, const ceq* node, bool forContainer);
void DrawBackslash(Canvas& dc, const ceqn& eq, const ceq* node, bool forContainer);
void DrawCross(Canvas& dc, const ceqn& eq, const ceq* node, bool forContainer);

// Rules of one, two or three lines (23, 25, 58); the invisible rule (59) draws nothing.
void DrawRule(Canvas& dc, ceqn& eq, const ceq* node, bool forContainer);

// Radical signs (0 and the mirrored 62).
void DrawRadical(Canvas& dc, ceqn& eq, const ceq* node, bool forContainer);

// Long-division signs (32, 35) and the angle-division signs (55, 56).
void DrawDivision(Canvas& dc, ceqn_draw& context, ceqn& eq, const ceq* node, bool forContainer);
void DrawAngleDivision(Canvas& dc, ceqn& eq, const ceq* node, bool forContainer);

// A horizontal glyph-built symbol (15-20, 41, 42): one sized design stretched to the box, or its pieces through the
// drawing context's piece drawers (which need the context's equation).
void DrawHorizontalSymbol(Canvas& dc, ceqn_draw& context, ceqn& eq, ceq* node);

// The integral signs (1, 2, 43, 44), repeated by the count (1-3): one sized design each, or pieces through the
// drawing context; then the contour ellipse or arrow.
void DrawIntegral(Canvas& dc, ceqn_draw& context, ceqn& eq, ceq* node, bool forContainer);
// The ellipse of a contour integral and the arrows of 43 and 44, centred on the signs.
void DrawIntegralDecoration(Canvas& dc, ceqn_draw& context, ceqn& eq, const ceq* node, bool forContainer);

}  // namespace stretchy
