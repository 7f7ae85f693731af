// The drawing context of an equation: turns the laid-out node tree into pixels.
//
// For the screen it keeps two images of the view's size. Every render draws into the front image; the back image
// keeps the last finished frame (taken from the front image before a render that may need it). A render keeps a
// node whose painting is still valid (flag 0x8000) and whose place has not changed, copies from the back image a
// node that only moved with the scroll, and white-fills and draws everything else through the handler of its kind. Caret and selection are
// never part of the images: they are inverted onto the window image.
//
// Other canvases (printing, pictures, metafiles) are drawn by the full walk without any reuse.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "foundation/font/mychar.h"
#include "foundation/font/myfont.h"
#include "foundation/myrect.h"
#include "platform/canvas/cairo_canvas.h"
#include "platform/canvas/canvas.h"

class ceq;
class ceqn_editor;
struct row_walk_hints;

// The guide-line and reuse options of the view ("QXSetting" keys of the same names; 0 off, default 0). One record
// serves the whole process: the display switches change it and every view shows the change at its next render.
struct DrawViewOptions {
    int32_t SBound = 0;
    int32_t SBaseLine = 0;
    int32_t SCenterLine = 0;
    int32_t SMBaseLine = 0;
    int32_t SMCenterLine = 0;
    int32_t SNestingLevel = 0;
    int32_t SNudgedParts = 0;
    int32_t SInsBaseLine = 0;

    // The options as the profile holds them.
    static DrawViewOptions Load();
    // The process-wide record, read from the profile on first use.
    static DrawViewOptions& Shared();
    // Reads the process-wide record from the profile again.
    static void ReloadShared();
};

// The caret blink flag of the application (1: the caret blinks and is underlined; 0: it is removed by the first
// timer tick after the blink time). The application sets it to 1 when it loads its settings.
uint32_t GetCaretBlinkFlag();
void SetCaretBlinkFlag(uint32_t flag);

class ceqn_draw {
public:
    explicit ceqn_draw(ceqn_editor* editor = nullptr);
    ~ceqn_draw();
    ceqn_draw(const ceqn_draw&) = delete;
    ceqn_draw& operator=(const ceqn_draw&) = delete;

    // ---- Images ----
    // Frees both images; `ready` is left as it is.
    void ReleaseGdi();
    // (Re)makes both images at the size of the editor's view rectangle. New images are white; on a resize the old
    // content stays at the top-left and the rest is white. False, with no images and `ready` false, when an image
    // cannot be made.
    bool CreateBuffers();
    bool IsReady() const { return ready_; }
    const CairoCanvas* Front() const { return front_.get(); }
    // The last finished frame (taken over from the front image first when the back image is behind).
    const CairoCanvas* Back();

    // ---- Screen rendering ----
    void Render();
    // The part of the view a rendering clears before it draws: all of it but the ink of the nodes whose painting
    // stands where it was.
    CanvasRegion ChangedArea(ceq* root, const myrect& origin, const myrect& previousOrigin);
    void CollectUnchangedRegion(ceq* node, const myrect& origin, const myrect& previousOrigin, CanvasRegion& u);
    // How far a node's own nudge moves it on the screen now, and moved it where it was last painted (pixels).
    mypoint DrawnNudge(const ceq* node) const;
    mypoint PaintedNudge(const ceq* node) const;
    void DrawContent(Canvas* dc, const myrect& origin, const myrect& previousOrigin);
    ceq* DrawTree(Canvas* dc, ceq* node, const myrect& origin, const myrect& previousOrigin, const myrect& clip);
    void DrawNudgedTree(Canvas* dc, const myrect& origin, const myrect& previousOrigin, ceq* node);
    void DrawNode(Canvas* dc, ceq* node);
    void UpdatePaintValid(ceq* node) const;
    static void RememberPaintedRects(ceq* node);
    // The front image onto the window image: white margin strips and the image at logical (0, 0) with the
    // window origin at (-3, -3). Onto the window image set by SetWindowImage only what differs from that is
    // presented: what the renderings changed since the last presentation and what was drawn on the window image
    // since.
    void PresentImage(Canvas* window);
    // The window image the view shows (null: none); the next presentation onto it copies the whole image. The
    // window image notes what is drawn on it in this context's log (CairoCanvas::SetChangeLog), so it must not
    // outlive the context.
    void SetWindowImage(CairoCanvas* window);
    // What was drawn on the window image, in its device pixels, oldest first: entries from the place
    // PinWindowLog returned on stay where they are until the matching UnpinWindowLog.
    const std::vector<myrect>& WindowLog() const { return windowLog_; }
    size_t PinWindowLog();
    void UnpinWindowLog();
    void BlitTo(Canvas* dc, int32_t x, int32_t y);

    // ---- Other canvases ----
    void DrawTreeFull(Canvas* dc, ceq* node, const myrect& origin, const myrect& clip);
    void DrawInRect(Canvas* dc, const myrect& rect);
    // The equation with its root placed at `rect`, on its background over `area`: the root's box moved to `rect`,
    // and every nudged element wherever its nudge carries it. What lies outside both is passed over.
    void DrawInRect(Canvas* dc, const myrect& rect, const myrect& area);
    void DrawBox(Canvas* dc, ceq* node);

    // ---- Guide lines ----
    static void DrawBoundsLines(Canvas* dc, const myrect& r, const myrect& ink, const ceq* node);
    static void DrawBaseline(Canvas* dc, const myrect& r, const myrect& ink, int32_t baseline, const ceq* node);
    static void DrawCenterLine(Canvas* dc, const myrect& r, const myrect& ink, const ceq* node);
    static void DrawFrameLines(Canvas* dc, const myrect& r, const myrect& ink, bool solid);
    void DrawNestingShade(Canvas* dc, const myrect& r, const myrect& ink, const ceq* node);

    // ---- Caret and selection (on the window image) ----
    void ShowCaret(Canvas* dc);
    void HideCaret(Canvas* dc);
    void BlinkCaret(Canvas* dc);
    void DrawCaretLine(Canvas* dc, const myrect& boxRect, const myrect& caretRect, int32_t offsetX);
    void PaintSelection(Canvas* dc);

    // ---- Glyphs ----
    // One character with its baseline at y, at the pixel height it was measured at.
    void DrawChar(Canvas* dc, const myfont& font, int32_t x, int32_t y, uint32_t code);
    // The same for a font whose size is unzoomed, at `scale` percent (a glyph as layout measured it).
    void DrawChar(Canvas* dc, const myfont& font, float scale, int32_t x, int32_t y, uint32_t code);
    void DrawDoubleByteChar(Canvas* dc, const myfont& font, int32_t x, int32_t y, uint32_t code);
    // The glyph stretched so that its black box fills the rectangle; nothing for an empty box or rectangle.
    void DrawGlyph(Canvas* dc, const myfont& font, const myrect& r, uint32_t code);
    void DrawGlyphByHeight(Canvas* dc, const myfont& font, const myrect& r, uint32_t code);
    // Symbols assembled from pieces (symbol ids) across the node's box, which the walk has made absolute.
    void DrawVerticalPieces(Canvas* dc, ceq* node, uint32_t top, uint32_t extension, uint32_t bottom);
    void DrawVerticalBrace(Canvas* dc, ceq* node, uint32_t top, uint32_t middle, uint32_t bottom, uint32_t extension);
    void DrawHorizontalPieces(Canvas* dc, ceq* node, uint32_t left, uint32_t extension, uint32_t right);
    void DrawHorizontalBrace(Canvas* dc, ceq* node, uint32_t left, uint32_t middle, uint32_t right,
                             uint32_t extension);

    // ---- Context ----
    ceqn_editor* Editor() const { return editor_; }
    void SetEditor(ceqn_editor* editor) { editor_ = editor; }
    // True while drawing the OLE presentation (lines in place of fills, zoomed pens); false for the screen.
    bool IsDrawingForOle() const { return drawingForOle_; }
    void SetDrawingForOle(bool on) { drawingForOle_ = on; }
    // The options this context draws with: the process-wide record unless it was given a copy of its own.
    const DrawViewOptions& Options() const { return own_ ? *own_ : DrawViewOptions::Shared(); }
    // A copy of the options for this context alone (made from the process-wide record on first use).
    DrawViewOptions& OwnOptions();
    // Nodes handed to their handler's Draw since the last reset (for tests and measurements).
    uint32_t NodesDrawn() const { return nodesDrawn_; }
    void ResetNodesDrawn() { nodesDrawn_ = 0; }

private:
    void FillVerticalSpan(Canvas* dc, const mychar& ext, int32_t x, int32_t t, int32_t b, float onePoint);
    void FillHorizontalSpan(Canvas* dc, const mychar& ext, int32_t baseline, int32_t l, int32_t r, float onePoint);
    bool MeasurePiece(ceq* node, uint32_t id, mychar& out);
    // A row's children out of the clip can be passed over without a visit (DrawTree).
    bool SkipsOutOfView(const ceq* row, const row_walk_hints& hints) const;
    // The selection rectangle of one node or of a run of siblings, in view pixels, clamped to the view.
    myrect SelectionRect(ceq* first, ceq* last, bool wholeEquation) const;

    bool ready_ = false;
    std::unique_ptr<CairoCanvas> front_;
    std::unique_ptr<CairoCanvas> back_;
    uint32_t lastBlinkTick_ = 0;
    ceqn_editor* editor_;
    bool drawingForOle_ = false;
    std::unique_ptr<DrawViewOptions> own_;
    uint32_t nodesDrawn_ = 0;
    // Set while a screen rendering runs that began with no node painted in the paint epoch.
    bool freshEpoch_ = false;
    // While a screen rendering runs: the nodes that hold a nudged node below them. Its painting may lie outside
    // their boxes and inks, so none of them counts as standing where it was painted (Render).
    std::unordered_set<const ceq*> nudgeHolders_;
    bool HoldsNudged(const ceq* node) const { return !nudgeHolders_.empty() && nudgeHolders_.count(node) != 0; }
    // The back image does not hold the last finished frame yet: the front image does (Render).
    bool backBehind_ = false;

    // What the renderings changed, in front-image pixels, so that the back image and the window image take over
    // only that. Each "all" flag stands for the whole image (after new images, or when a region ran short of
    // memory).
    // The back image from the front one where they differ.
    void TakeBackFromFront();
    // Notes a rendering's changes: the cleared area `cleared`, the pixels `wiped` that it turned white from
    // something else, and what the rendering drew (drawnLog_).
    void NoteRendering(const CanvasRegion& cleared, const CanvasRegion& wiped);
    // The pixels of `cleared` that are not white in the front image, as rectangles around them.
    CanvasRegion InkUnder(const CanvasRegion& cleared) const;
    std::vector<myrect> drawnLog_;
    // Where the front image may hold anything but white.
    CanvasRegion inked_;
    bool inkedAll_ = true;
    // Where the front image changed since it was last presented on the window image.
    CanvasRegion unpresented_;
    bool unpresentedAll_ = true;
    // Where the back image differs from the front one while it is behind.
    CanvasRegion behind_;
    bool behindAll_ = true;
    CairoCanvas* window_ = nullptr;
    std::vector<myrect> windowLog_;
    // The entries of windowLog_ before this one were drawn before the last presentation.
    size_t presentedUpTo_ = 0;
    size_t windowLogPins_ = 0;
    // Drops the entries drawn before the last presentation.
    void TrimWindowLog();
};
