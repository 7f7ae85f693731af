// Quantities the template layouts share: sizes in points, spacing entries at a size, device lengths, stroke
// thickness, the template font and the baseline rules. Every float reaches an integer through the saturating
// conversions of model/layout_math.h; integer halvings truncate toward zero.
#pragma once

#include <cstdint>

#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/info.h"
#include "model/layout_math.h"

namespace qxtlayout {

// The template's mode and align fields (0 when the node carries none).
uint32_t AlignOf(const ceq* node);
uint32_t ModeOf(const ceq* node);
int32_t ValueOf(const ceq* node);

// The size of a node's size index in points (against the full size).
float SizePoints(ceqn* eq, const ceq* node);
// A spacing entry converted to zoomed points against a point size.
float EntryAt(ceqn* eq, uint32_t entry, float points);
// Zoomed points to device units: truncate, then scale by the resolution over 72.
int32_t DeviceX(float zoomedPoints);
int32_t DeviceY(float zoomedPoints);
// Entry at a node's size in device units (horizontal resolution), and rounded to whole units.
int32_t EntryDevice(ceqn* eq, uint32_t entry, const ceq* sizeNode);
int32_t EntryRounded(ceqn* eq, uint32_t entry, const ceq* sizeNode);
// One unit at the zoom: trunc(ApplyZoom(1)); as a float; and trunc(ApplyZoom(2)).
int32_t One(ceqn* eq);
float Z1(ceqn* eq);
int32_t Z2(ceqn* eq);

// Stroke thickness: entry LineThicknessSpacingIndex(indexNode) at T's size in zoomed points, times the bold
// factor (1 + entry 99 / 100) when the stroke is bold (and `boldFactor`), rounded (or truncated) and at least 1.
int32_t StrokeThickness(ceqn* eq, const ceq* t, const ceq* indexNode, const ceq* stroke, bool boldFactor = true,
                        bool truncate = false);

struct FontMetrics {
    int32_t ascent = 0;
    int32_t descent = 0;
};
// Makes the template font ready on the node (face of the node, the given style bits, the node's symbol point size
// when above 0) and measures it at the zoom. A face whose metrics cannot be read gives ascent = descent = 0.
// `wholePoints` rounds the symbol point size to a whole number of points first.
FontMetrics PrepareTemplateFont(ceqn* eq, ceq* t, uint32_t styleBits, bool wholePoints = false);

// (top + bottom) / 2 - (a + d) / 2 + a: the font's ascent-plus-descent centred between top and bottom.
int32_t CentredBaseline(int32_t top, int32_t bottom, const FontMetrics& m);

// The baseline of a slot's first and last line, from the slot's top: a multi-line box's first or last row.
int32_t FirstLineBaseline(const ceq* slot);
int32_t LastLineBaseline(const ceq* slot);

// The rule of the vertical fractions: stretched by its own kind (single, double, triple, invisible).
void StretchRule(ceqn* eq, ceq* rule, int32_t width, int32_t thickness);

// Operand centring of the integral and operator boxes: when the operand is a multi-line box or the template's
// align is 1, its baseline is set so that its middle lies (50 - entry 98) percent of the zoomed size `points`
// above it.
void CentreOperand(ceqn* eq, const ceq* t, ceq* operand, float points);

// A child moved down or right by a signed amount (saturating), and its box width.
inline void MoveDown(ceq* c, int32_t dy) { MoveRectBy(c->box, 0, dy); }
inline void MoveRight(ceq* c, int32_t dx) { MoveRectBy(c->box, dx, 0); }
inline int32_t WidthOf(const ceq* c) { return SignedWidth(c->box); }
inline int32_t InkHeightOf(const ceq* c) { return SatSub(c->ink.bottom, c->ink.top); }
// A child's middle above its baseline.
inline int32_t MiddleOf(ceqn* eq, const ceq* c) { return eq->GetNodeMiddle(c); }

// Where an operator or integral box puts its limits: none, beside the sign, or under and over it.
enum class Limits { None, Side, Stacked };

inline int32_t Half(int32_t v) { return v / 2; }
inline int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
inline int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }

}  // namespace qxtlayout
