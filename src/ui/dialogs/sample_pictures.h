// Pictures of the style-definition pages: a small equation, typeset and drawn by the program itself with its own
// fonts on a light grey card, with a blue dimension line between two edges of its laid-out nodes showing what a
// value measures. Everything outside the card is the key colour (magenta), which the pages draw transparent.
#pragma once

#include <QImage>

#include <cstdint>
#include <memory>

#include "foundation/myrect.h"
#include "platform/canvas/canvas.h"

class ceq;
class ceqn_editor;

inline constexpr CanvasColor kSampleKey = CanvasRgb(255, 0, 255);
inline constexpr CanvasColor kSampleCard = CanvasRgb(236, 236, 236);
inline constexpr CanvasColor kSampleCardEdge = CanvasRgb(176, 176, 176);
inline constexpr CanvasColor kSampleMark = CanvasRgb(0, 0, 255);

// An edge of a laid-out node. The node is named by a path of child positions from the equation's root box,
// separated by dots ("0.1" is the second child of the root's first child); "" is the root itself.
enum class SampleSide : uint8_t { kLeft, kRight, kTop, kBottom, kBaseline };
struct SampleEdge {
    const char* path;
    SampleSide side;
};
// A dimension line between two edges of one axis (left/right, or top/bottom/baseline).
struct SampleMark {
    SampleEdge from;
    SampleEdge to;
};

// A scratch equation that reads a QXF content text, lays it out and draws it.
class SampleEquation {
public:
    SampleEquation();
    ~SampleEquation();
    SampleEquation(const SampleEquation&) = delete;
    SampleEquation& operator=(const SampleEquation&) = delete;

    // Reads the content (the part inside \CONTENT{...}); false, with an empty equation, on a text it cannot read.
    bool Load(const char* content);
    // Lays the equation out at `zoom` percent, lowered until it fits width x height.
    void Fit(int32_t width, int32_t height, uint32_t zoom);
    // The laid-out extent (box and ink together), in equation coordinates.
    myrect Extent() const;
    // A node by its path; null when the path leads nowhere.
    const ceq* Node(const char* path) const;
    // The coordinate of an edge in equation coordinates; false when its node does not exist.
    bool EdgeAt(const SampleEdge& edge, int32_t& at) const;
    // Draws the equation with the extent's top-left corner at (x, y) of the canvas.
    void Draw(Canvas& canvas, int32_t x, int32_t y);
    // The scratch engine, for settings of the equation (designs, sizes) before Fit.
    ceqn_editor& Engine() { return *engine_; }

private:
    std::unique_ptr<ceqn_editor> engine_;
};

// A card of width x height with the sample centred in its upper part, `margin` pixels of room around it for the
// marks, drawn as blue dimension lines; a mark between two edges at one height is a level line across the card.
// Returns an RGB32 image; a null image when the sample cannot be read.
QImage DrawSampleCard(int32_t width, int32_t height, const char* content, const SampleMark* marks, size_t markCount,
                      uint32_t zoom = 300, int32_t margin = 12);

// The sample alone, fitted into width x height and centred, dark grey on the key colour (no card). `setup` may
// change the scratch equation's settings after the content is read.
QImage DrawSampleInk(int32_t width, int32_t height, const char* content, uint32_t zoom,
                     void (*setup)(ceqn_editor&, int) = nullptr, int setupArgument = 0);

// Ink of a white-background drawing turned grey on the key colour: pixels with little ink become the key.
QImage GreyOnKey(const QImage& drawn);
