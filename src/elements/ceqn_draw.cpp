/*
 * Paints an equation tree, either step by step into a front image that is then presented on the
 * window, or in full on another canvas. A screen rendering finds the area that did not stay as it
 * was, whitens the ink in it and walks the tree; there each node is kept, copied from the back
 * image or drawn anew. The back image is refreshed from the front one only when needed. Node boxes
 * are relative to the parent, so the walks move them to absolute places and back again. Caret and
 * selection are inverted pixels: painting them twice removes them.
 */
#include "elements/ceqn_draw.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <new>

#include "editing/ceqn_editor.h"
#include "elements/celem_box.h"
#include "foundation/helpers.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/element.h"
#include "model/info.h"
#include "model/row_hints.h"
#include "platform/clock.h"
#include "platform/profile.h"
#include "stretchy/frame.h"

namespace {

// The template that frames its content (its second child is the frame).
constexpr uint32_t kFramedBoxTemplate = 57;

// At 1 DrawCaretLine adds the stroke along the box's bottom and BlinkCaret toggles the caret; at
// another value BlinkCaret just takes a painted caret away. A caret has to be removed under the
// value it was painted with, or the two drawings do not cancel out.
uint32_t g_caretBlinkFlag = 1;

// The margin the view leaves around the image.
constexpr int32_t kViewMargin = 3;

myrect Moved(const myrect& r, int32_t dx, int32_t dy) {
    myrect m = r;
    m.Offset(dx, dy);
    return m;
}

// Rectangles that merely touch still count as meeting: with clip.left at 10, a right edge of 10 is
// not outside, one of 9 is.
bool Outside(const myrect& r, const myrect& clip) {
    return r.right < clip.left || r.bottom < clip.top || r.left > clip.right || r.top > clip.bottom;
}

// The HasAccents test guards the cast of the record. Other nodes give null, so a loop over the
// chain simply does nothing for them.
ceq* AccentChain(const ceq* node) {
    return ceq::HasAccents(node) ? static_cast<const cinfo_char*>(node->info)->accentChain : nullptr;
}

// A nudge in pixels at a zoom.
int32_t NudgePixels(uint32_t zoom, int32_t nudge) {
    // The divisor is a double because an integer division would give 0 for each zoom below 3200.
    // At zoom 100 a nudge of 32 becomes 1 pixel, at zoom 200 it becomes 2.
    return RoundToInt(static_cast<float>(zoom / 3200.0 * nudge));
}

// The pixel height is taken from the caller and not from the font's size, so one font can serve
// several scales. The face name is cut at kFontFaceMaxBytes bytes, and a null name becomes an
// empty one.
CanvasFont ToCanvasFont(const myfont& font, int32_t pixelHeight) {
    CanvasFont f;
    const mystring& face = font.face;
    const char* bytes = face.c_str();
    size_t n = 0;
    while (bytes != nullptr && bytes[n] != '\0' && n < kFontFaceMaxBytes) {
        ++n;
    }
    f.face.assign(bytes != nullptr ? bytes : "", n);
    f.bold = font.IsBold();
    f.italic = font.IsItalic();
    f.pixelHeight = pixelHeight;
    f.quality = GetTextQuality();
    return f;
}

// The equation's background colour over `r`, when it has one (colour 0 and 1 leave the canvas as it is).
// The walk hints of a long row (model/row_hints.h); null for any other node.
const row_walk_hints* RowHints(const ceq* node) {
    // The record's class is checked before the cast, since a box may have no record or one of
    // another class.
    if (node->kind != ceq::kBox || node->info == nullptr || !node->info->IsKindOf(cinfo_box::kClassName)) {
        return nullptr;
    }
    return static_cast<const cinfo_box*>(node->info)->hints.get();
}

// The places [*from, *to) of a row's children whose boxes can meet the clip across, from the notes of its last
// placement: those before have their right edges left of the clip, those after their left edges right of it.
// `row` is the row's box where it is drawn.
void ChildrenMeetingClip(const row_walk_hints& hints, const myrect& row, const myrect& clip, size_t* from,
                         size_t* to) {
    // The notes are relative to the row's left edge, so the clip is brought into that frame,
    // widened first so that the subtraction cannot overflow. With the row at 40 and a clip from
    // 100 to 300, lo is 60 and hi is 260.
    const int64_t lo = int64_t{clip.left} - row.left;
    const int64_t hi = int64_t{clip.right} - row.left;
    // The binary search is valid only while the right edges noted in upTo do not fall from one
    // entry to the next.
    const auto reach = std::partition_point(hints.upTo.begin(), hints.upTo.end(),
                                            [lo](const row_walk_hints::reach& r) { return r.right < lo; });
    // Likewise lowestLeft must not fall along the row. The end found here is raised to *from if it
    // lies before it, which gives an empty range instead of a reversed one.
    const auto lowest = std::partition_point(hints.lowestLeft.begin(), hints.lowestLeft.end(),
                                             [hi](int32_t l) { return l <= hi; });
    *from = static_cast<size_t>(reach - hints.upTo.begin());
    *to = std::max(*from, static_cast<size_t>(lowest - hints.lowestLeft.begin()));
}

// The colour is passed through the gray mode before it is used. If the colour cannot be looked up,
// nothing is filled and the canvas keeps what it has.
void FillBackground(Canvas* dc, ceqn_editor& editor, const myrect& r) {
    if (editor.background > 1) {
        color_unit_t color{};
        if (editor.GetColor(editor.background, &color)) {
            dc->SetBkColor(ApplyGrayMode(color.rgb));
            dc->SetBkMode(BackgroundMode::Transparent);
            dc->FillRect(r, CanvasBrush::Solid(ApplyGrayMode(color.rgb)));
        }
    }
}

// Places the copies of a piece `size` long that fill the span from `from` to `to` along one axis, `step` apart
// from `from` on, while the remaining span is longer than one piece; `place(at)` draws one copy starting at `at`.
// Only the copies that meet the canvas's visible range [lo, hi] are placed: a run longer than the surface skips
// the copies before it and ends past it, so the work is bounded by the surface, not by the span. A step that
// does not move on ends the run.
template <class Place>
void PlaceCopies(int32_t from, int32_t to, int32_t size, int32_t step, int64_t lo, int64_t hi, Place&& place) {
    // Skipping whole steps keeps the copies in the same phase as if each had been placed. With
    // from 0, to 1000, size 10, step 9 and lo 500, skip is 54 and the run resumes at 486; the next
    // copy, at 495, is the first to reach the visible range.
    if (step > 0 && int64_t{from} + size < lo && int64_t{to} - from > size) {
        const int64_t skip = (lo - size - from) / step;
        // This cap keeps the start at or before to - size when the whole span lies ahead of the
        // visible range, so a skip cannot carry it past the span.
        const int64_t limit = (int64_t{to} - size - from) / step;
        from = static_cast<int32_t>(from + (skip < limit ? skip : limit) * step);
    }
    // The loop stops once the rest fits into one piece, which the caller then draws flush with the
    // end. With a span from 0 to 25, size 10 and step 8, copies start at 0 and 8; at 16 only 9 are
    // left.
    while (int64_t{to} - from > size && from <= hi) {
        place(from);
        if (step <= 0) {
            break;
        }
        from += step;
    }
}

// Where the extension of a vertical run starts below its top piece and ends above its bottom piece (each
// overlapped by one point) in the node's box n.
int32_t BelowTopPiece(const myrect& n, const mychar& top, float one) {
    // With the box's top at 100, bounds.bottom 12 and one point equal to 1 pixel, the extension
    // starts at 111.
    return TruncToInt(static_cast<double>(n.top) + top.bounds.bottom - one);
}
// The piece's full height counts here: with the box's bottom at 200, bounds from -3 to 12 and a
// point of 1, the extension ends at 200 - 15 + 1 = 186.
int32_t AboveBottomPiece(const myrect& n, const mychar& bottom, float one) {
    return TruncToInt(static_cast<double>(n.bottom) - (bottom.bounds.bottom - bottom.bounds.top) + one);
}

// The same for a horizontal run: after its left piece, before its right piece.
int32_t AfterLeftPiece(const myrect& n, const mychar& left, float one) {
    // The left piece is drawn at n.left - bearing, so its advance ends at n.left - bearing +
    // advance; the extension starts one point before that. Left 0, advance 10, bearing 2 and a
    // point of 1 give 7.
    return TruncToInt(static_cast<double>(n.left) + left.advance - left.bearing - one);
}
// Counted from the x at which the right piece is drawn, plus the point of overlap: right edge 100,
// bearing 1, width 8 and a point of 1 give 92.
int32_t BeforeRightPiece(const myrect& n, const mychar& right, float one) {
    const int32_t rightWidth = right.bounds.right - right.bounds.left;
    return TruncToInt(static_cast<double>(n.right) - right.bearing - rightWidth + one);
}

// The end pieces of a horizontal run on the baseline: the left one at the box's left edge, the right one ending
// at its right edge.
void DrawHorizontalEnds(ceqn_draw& draw, Canvas* dc, const myrect& n, int32_t baseline, const mychar& left,
                        const mychar& right) {
    // Taking the bearing off puts the ink, not the drawing position, on the box's edge. With the
    // right edge at 100, bearing 1 and width 8, the piece is drawn at 91 and its ink runs from 92
    // to 100.
    const int32_t rightWidth = right.bounds.right - right.bounds.left;
    draw.DrawChar(dc, left, n.left - left.bearing, baseline, left.code);
    draw.DrawChar(dc, right, n.right - right.bearing - rightWidth, baseline, right.code);
}

// Fills the kept selection region not-xor in `color` (black inverts it back, white leaves the pixels as they are)
// and lets it go.
void DropSelectionRegion(Canvas* dc, ceqn_editor& e, CanvasColor color) {
    // The region must exist, which both callers check first. It is filled before it is deleted,
    // and the canvas gets its former mix mode back.
    const MixMode old = dc->SetMixMode(MixMode::NotXorPen);
    dc->FillRegion(*e.selectionRegion, CanvasBrush::Solid(color));
    dc->SetMixMode(old);
    delete e.selectionRegion;
    e.selectionRegion = nullptr;
}

}  // namespace

// Each option is a number that is off at 0, and 0 is also the default for a key that is not set.
DrawViewOptions DrawViewOptions::Load() {
    DrawViewOptions o;
    const Profile& p = AppProfile();
    o.SBound = p.GetInt("QXSetting", "SBound", 0);
    o.SBaseLine = p.GetInt("QXSetting", "SBaseLine", 0);
    o.SCenterLine = p.GetInt("QXSetting", "SCenterLine", 0);
    o.SMBaseLine = p.GetInt("QXSetting", "SMBaseLine", 0);
    o.SMCenterLine = p.GetInt("QXSetting", "SMCenterLine", 0);
    o.SNestingLevel = p.GetInt("QXSetting", "SNestingLevel", 0);
    o.SNudgedParts = p.GetInt("QXSetting", "SNudgedParts", 0);
    o.SInsBaseLine = p.GetInt("QXSetting", "SInsBaseLine", 0);
    return o;
}

// Loaded on the first call and kept from then on. Callers get a reference, so a reload shows
// through references they already hold.
DrawViewOptions& DrawViewOptions::Shared() {
    static DrawViewOptions shared = Load();
    return shared;
}

// Assigns into the one shared object. A ceqn_draw that has taken its own copy through OwnOptions
// does not see the new values.
void DrawViewOptions::ReloadShared() { Shared() = Load(); }

uint32_t GetCaretBlinkFlag() { return g_caretBlinkFlag; }
void SetCaretBlinkFlag(uint32_t flag) { g_caretBlinkFlag = flag; }

ceqn_draw::ceqn_draw(ceqn_editor* editor) : editor_(editor) {}

// The first call copies the shared options as they are at that moment; changes made through the
// returned reference stay with this object.
DrawViewOptions& ceqn_draw::OwnOptions() {
    if (!own_) {
        own_ = std::make_unique<DrawViewOptions>(DrawViewOptions::Shared());
    }
    return *own_;
}

ceqn_draw::~ceqn_draw() { ReleaseGdi(); }

void ceqn_draw::ReleaseGdi() {
    front_.reset();
    back_.reset();
}

// ---- Images ----

bool ceqn_draw::CreateBuffers() {
    // Without an editor there is no view to take a size from: the images are let go and ready_
    // goes false, which makes Render return at once.
    if (editor_ == nullptr) {
        ready_ = false;
        ReleaseGdi();
        return false;
    }
    const int32_t w = editor_->viewRect.Width();
    const int32_t h = editor_->viewRect.Height();
    // Makes one image of the view's size and copies over what the old one shares with it: from 800
    // by 600 to 640 by 700, the upper left 640 by 600 is copied. On failure the pointer is left
    // empty.
    auto fresh = [w, h](std::unique_ptr<CairoCanvas>& out, const CairoCanvas* old) {
        out.reset(new (std::nothrow) CairoCanvas());
        if (!out || !out->Create(w, h)) {
            out.reset();
            return false;
        }
        if (old != nullptr && old->Ok()) {
            out->BitBlt(0, 0, std::min(old->Width(), w), std::min(old->Height(), h), *old, 0, 0);
        }
        return true;
    };
    // Both images are built before a member is replaced, because the new back image may have to be
    // copied from the old front one. If either fails, the old ones go too and Render stays idle
    // until a later call succeeds.
    std::unique_ptr<CairoCanvas> newFront;
    std::unique_ptr<CairoCanvas> newBack;
    // A back image behind the front one starts from the front image, which holds the last finished frame.
    if (!fresh(newFront, front_.get()) || !fresh(newBack, backBehind_ ? front_.get() : back_.get())) {
        ready_ = false;
        ReleaseGdi();
        return false;
    }
    front_ = std::move(newFront);
    back_ = std::move(newBack);
    // The new back image holds the last finished frame whichever image it was copied from, so it
    // no longer lags.
    backBehind_ = false;
    ready_ = true;
    // The collected regions were measured on the old images, so ink, presentation and back image
    // are all taken as changed everywhere until a rendering or presentation settles them.
    inkedAll_ = unpresentedAll_ = behindAll_ = true;
    return true;
}

// Ask for the back image through this method: the member itself may be a frame behind after a
// rendering. Null when there are no images.
const CairoCanvas* ceqn_draw::Back() {
    if (backBehind_) {
        TakeBackFromFront();
    }
    return back_.get();
}

// Brings the back image up to the front one with a single copy and resets the notes of what
// differed. Without both images it returns and leaves the notes as they are.
void ceqn_draw::TakeBackFromFront() {
    if (!front_ || !back_) {
        return;
    }
    const myrect image{0, 0, std::min(front_->Width(), back_->Width()), std::min(front_->Height(), back_->Height())};
    myrect r = image;
    // One rectangle around all noted changes is copied, which may take in unchanged pixels; they
    // are equal in both images, so that does no harm. If the region failed, the whole image is
    // copied.
    if (!behindAll_ && behind_.Ok()) {
        r = behind_.Extents();
        r.left = std::max(r.left, image.left);
        r.top = std::max(r.top, image.top);
        r.right = std::min(r.right, image.right);
        r.bottom = std::min(r.bottom, image.bottom);
    }
    if (r.right > r.left && r.bottom > r.top) {
        back_->BitBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, *front_, r.left, r.top);
    }
    behind_.Clear();
    behindAll_ = false;
    backBehind_ = false;
}

// Returns, for the rectangles of the area to clear, the parts that are not white yet, so that
// Render fills and later presents no more than that. It reads the front image's pixels, so it has
// to run before the fill.
CanvasRegion ceqn_draw::InkUnder(const CanvasRegion& cleared) const {
    CanvasRegion under(cleared);
    // Where no ink was noted the pixels are white and need no scan. With inkedAll_ set the notes
    // cannot be relied on, and the whole cleared area is scanned.
    if (!inkedAll_) {
        under.Intersect(inked_);
    }
    const uint8_t* data = front_->Data();
    const int32_t stride = front_->Stride();
    const myrect image{0, 0, front_->Width(), front_->Height()};
    // Without pixels to read, the whole image is reported, which clears too much but leaves no old
    // ink.
    if (data == nullptr) {
        return CanvasRegion(image);
    }
    under.Intersect(image);
    std::vector<myrect> found;
    const size_t n = under.RectCount();
    for (size_t i = 0; i < n; ++i) {
        const myrect r = under.Rect(i);
        int32_t left = r.right;
        int32_t right = r.left;
        int32_t top = r.bottom;
        int32_t bottom = r.top;
        for (int32_t y = r.top; y < r.bottom; ++y) {
            // Rows are stride bytes apart, so each row's address is worked out from the stride and
            // not from the width. A pixel counts as white when all 32 bits are set.
            const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
            int32_t x = r.left;
            while (x < r.right && row[x] == 0xFFFFFFFFu) {
                ++x;
            }
            // A row that is white from end to end adds nothing to the rectangle.
            if (x == r.right) {
                continue;
            }
            int32_t last = r.right - 1;
            // This scan needs no lower bound: the pixel at x is not white, so it stops there at
            // the latest.
            while (row[last] == 0xFFFFFFFFu) {
                --last;
            }
            // The four edges grow around the ink, right and bottom exclusive. Ink at columns 12
            // and 15 in rows 3 and 5 gives left 12, top 3, right 16 and bottom 6.
            left = std::min(left, x);
            right = std::max(right, last + 1);
            top = std::min(top, y);
            bottom = y + 1;
        }
        // Left still starts at the right edge and right at the left one if no ink was found, so an
        // all-white rectangle is left out here.
        if (left < right) {
            found.push_back({left, top, right, bottom});
        }
    }
    CanvasRegion wiped;
    wiped.Assign(found.data(), found.size());
    if (!under.Ok()) {
        return CanvasRegion(image);  // not known: all of it
    }
    return wiped;
}

// Updates the three records after a finished rendering: where ink may stand, what the window has
// not been shown and where the back image differs. It reads drawnLog_, which must still hold that
// rendering's drawing.
void ceqn_draw::NoteRendering(const CanvasRegion& cleared, const CanvasRegion& wiped) {
    const myrect image{0, 0, front_->Width(), front_->Height()};
    CanvasRegion drawn;
    drawn.Assign(drawnLog_.data(), drawnLog_.size());
    // A pixel can differ from the frame before only if it was wiped or drawn on, so these two make
    // up the change.
    CanvasRegion changed(wiped);
    changed.Union(drawn);
    // What may hold ink now: what was not cleared and what was drawn.
    CanvasRegion inked(image);
    inked.Subtract(cleared);
    inked.Union(drawn);
    // If one of the region operations failed, the regions may be incomplete, and the flags fall
    // back to the whole image.
    const bool known = cleared.Ok() && wiped.Ok() && drawn.Ok() && changed.Ok() && inked.Ok();
    inked_ = inked;
    inkedAll_ = !known || !inked_.Ok();
    // These two gather changes over several renderings and are emptied at different times:
    // unpresented_ by PresentImage, behind_ by TakeBackFromFront. Hence the same change goes into
    // both.
    unpresented_.Union(changed);
    behind_.Union(changed);
    unpresentedAll_ = unpresentedAll_ || !known || !unpresented_.Ok();
    behindAll_ = behindAll_ || !known || !behind_.Ok();
}

// ---- Screen rendering ----

void ceqn_draw::Render() {
    if (!ready_ || !front_ || !back_ || editor_ == nullptr) {
        return;
    }
    // The root is drawn from here: with the view at 0 and a scroll of 50 down, its top lies at
    // -50. The second rectangle is the same for the scroll of the last rendering, against which
    // painted places are compared.
    const myrect origin = Moved(editor_->viewRect, -editor_->scrollOrigin.x, -editor_->scrollOrigin.y);
    const myrect previous =
        Moved(editor_->viewRect, -editor_->renderedScrollOrigin.x, -editor_->renderedScrollOrigin.y);
    front_->SetBkMode(BackgroundMode::Transparent);
    // Read once before drawing starts, because painting nodes in this rendering may itself change
    // what the editor reports for the epoch.
    freshEpoch_ = !editor_->paintedInEpoch;
    nudgeHolders_.clear();
    // Gathers the ancestors of the nudged nodes, not the nodes themselves. This has to come before
    // the area is worked out and the tree is drawn, as both ask HoldsNudged, and both must get the
    // same answers.
    for (const ceq_nudge* e = editor_->nudges.First(); e != nullptr; e = editor_->nudges.Next(e)) {
        for (const ceq* a = e->node != nullptr ? e->node->parent : nullptr; a != nullptr; a = a->parent) {
            if (!nudgeHolders_.insert(a).second) {
                break;  // its ancestors are in already
            }
        }
    }
    // The back image keeps the last finished frame for the nodes a rendering copies from where they were painted.
    // The front image holds that frame until a rendering starts, so it is taken over only when this rendering may
    // copy: in the first one of a paint epoch no node's painting counts, and none is copied.
    if (backBehind_ && !freshEpoch_) {
        TakeBackFromFront();
    }
    // Until this rendering's changes are noted, the images are taken as changed all over (a rendering cut short
    // leaves them so).
    const bool unpresentedAll = unpresentedAll_;
    // Kept aside so that a rendering that goes through can put back the state it found.
    const bool behindAll = behindAll_;
    unpresentedAll_ = behindAll_ = true;
    // The area to clear is white but where ink stands in it: only that is filled.
    const CanvasRegion cleared = ChangedArea(editor_->root, origin, previous);
    // The order matters: the scan needs the last frame's pixels and the notes of its ink, so it
    // precedes both the fill and the next line, which gives those notes up.
    const CanvasRegion wiped = InkUnder(cleared);
    inkedAll_ = true;
    front_->FillRegion(wiped, CanvasBrush::Solid(kCanvasWhite));
    // The log is attached after the white fill, so it records just what the tree draws; the fill
    // reaches NoteRendering separately as the wiped region.
    drawnLog_.clear();
    front_->SetChangeLog(&drawnLog_);
    DrawContent(front_.get(), origin, previous);
    // Detached so that later drawing on the front image does not end up in this rendering's log.
    front_->SetChangeLog(nullptr);
    // The rendering is complete, so the earlier flags return and NoteRendering adds only what this
    // one changed.
    unpresentedAll_ = unpresentedAll;
    behindAll_ = behindAll;
    NoteRendering(cleared, wiped);
    freshEpoch_ = false;
    nudgeHolders_.clear();
    // The front image now holds a new frame that the back one does not have yet.
    backBehind_ = true;
    // The next rendering reads these three as the scroll, view and zoom of the frame it compares
    // with and copies from.
    editor_->renderedScrollOrigin = editor_->scrollOrigin;
    editor_->previousViewRect = editor_->viewRect;
    editor_->paintedZoom = editor_->zoom;
}

// Starts from the whole view and takes away what stands where it was painted. DrawTree keeps or
// copies nodes by similar tests, so a change to the tests in one place calls for a look at the
// other.
CanvasRegion ceqn_draw::ChangedArea(ceq* root, const myrect& origin, const myrect& previousOrigin) {
    CanvasRegion v(editor_->viewRect);
    // With no node painted since RepaintAll, none is unchanged: the whole view is cleared without a walk over
    // the tree.
    if (editor_->paintedInEpoch) {
        CanvasRegion u;
        CollectUnchangedRegion(root, origin, previousOrigin, u);
        v.Subtract(u);
    }
    return v;
}

// Adds to u the places of nodes whose painting can stay. An unchanged node is added without a
// visit to its children; a changed one adds nothing itself, but its children are asked one by one.
void ceqn_draw::CollectUnchangedRegion(ceq* node, const myrect& origin, const myrect& previousOrigin,
                                       CanvasRegion& u) {
    if (node == nullptr || editor_ == nullptr) {
        return;
    }
    const myrect& view = editor_->viewRect;
    const myrect& prevView = editor_->previousViewRect;
    // A nudged node is taken where it is drawn now and where it was painted, as the rendering takes it
    // (DrawNudgedTree): its children are compared there.
    const mypoint drawnBy = DrawnNudge(node);
    const mypoint paintedBy = PaintedNudge(node);
    if (const myrect at = Moved(node->box, origin.left + drawnBy.x, origin.top + drawnBy.y);
        at.right < view.left || at.left > view.right || at.bottom < view.top || at.top > view.bottom) {
        return;  // a node out of the view adds nothing
    }
    // The boxes are moved in place to absolute coordinates, so that they can be handed to the
    // children as their origins. The two offsets at the end undo this, and no path in between may
    // return early.
    node->box.Offset(origin.left + drawnBy.x, origin.top + drawnBy.y);
    node->paintedBox.Offset(previousOrigin.left + paintedBy.x, previousOrigin.top + paintedBy.y);
    const myrect& b = node->box;
    if (!(b.right < view.left || b.left > view.right || b.bottom < view.top || b.top > view.bottom)) {
        // Places are compared relative to the view of their own frame, since that is where they
        // lie in the image. After a scroll the two differ even if the layout is the same.
        const myrect rb = Moved(b, -view.left, -view.top);
        const myrect rp = Moved(node->paintedBox, -prevView.left, -prevView.top);
        // A nudged node is drawn again on every render (its painting lies away from its box), so its area is
        // never spared.
        // So is a node that holds one: only its children can tell what of it stands where it was.
        const bool unchanged = editor_->IsPaintValid(node) && rb == rp && node->nudge.IsZero() &&
                               node->paintedNudge.IsZero() && !HoldsNudged(node);
        if (!unchanged) {
            for (ceq* c = node->firstChild; c != nullptr; c = c->next) {
                CollectUnchangedRegion(c, node->box, node->paintedBox, u);
            }
        } else {
            // One more column and row are spared. Right edges are exclusive in a region, so a node
            // from 10 to 40 spares the columns 10 to 40 including the last.
            auto add = [&u](const myrect& r) { u.Union(myrect{r.left, r.top, r.right + 1, r.bottom + 1}); };
            if (ceq::HasAccents(node)) {
                for (ceq* a = AccentChain(node); a != nullptr; a = a->nextAccent) {
                    const myrect ab = Moved(a->box, b.left, b.top);
                    const myrect ap = Moved(a->paintedBox, node->paintedBox.left, node->paintedBox.top);
                    // An accent has its own painted rectangle and is spared only if it overlaps
                    // the view and stands where it was; one that has moved over its character is
                    // cleared.
                    const bool strictly =
                        ab.right > view.left && ab.left < view.right && ab.bottom > view.top && ab.top < view.bottom;
                    if (strictly && Moved(ab, -view.left, -view.top) == Moved(ap, -prevView.left, -prevView.top)) {
                        add(ab);
                    }
                }
                add(Moved(node->ink, b.left, b.top));
            } else if (node->kind == ceq::kBox && node->firstChild == nullptr) {
                // An empty box is spared by its whole box and not by its ink, the same area that
                // DrawTree copies for it.
                add(b);
            } else {
                add(Moved(node->ink, b.left, b.top));
            }
        }
    }
    node->box.Offset(-origin.left - drawnBy.x, -origin.top - drawnBy.y);
    node->paintedBox.Offset(-previousOrigin.left - paintedBy.x, -previousOrigin.top - paintedBy.y);
}

// Uses the current zoom, while PaintedNudge uses the zoom of the last rendering. A nudge of 32
// painted at zoom 100 and drawn at 200 gives 2 pixels here and 1 there.
mypoint ceqn_draw::DrawnNudge(const ceq* node) const {
    if (node->nudge.IsZero()) {
        return {0, 0};
    }
    return {NudgePixels(editor_->zoom, node->nudge.x), NudgePixels(editor_->zoom, node->nudge.y)};
}

// The painted nudge is scaled with the zoom it was painted at, because the result has to point at
// pixels of the last frame.
mypoint ceqn_draw::PaintedNudge(const ceq* node) const {
    if (node->paintedNudge.IsZero()) {
        return {0, 0};
    }
    return {NudgePixels(editor_->paintedZoom, node->paintedNudge.x),
            NudgePixels(editor_->paintedZoom, node->paintedNudge.y)};
}

// The background goes down before the tree, which is then drawn over it with the view as its clip.
void ceqn_draw::DrawContent(Canvas* dc, const myrect& origin, const myrect& previousOrigin) {
    if (dc == nullptr || editor_ == nullptr || editor_->root == nullptr) {
        return;
    }
    FillBackground(dc, *editor_, origin);
    const myrect clip = editor_->viewRect;
    DrawTree(dc, editor_->root, origin, previousOrigin, clip);
}

ceq* ceqn_draw::DrawTree(Canvas* dc, ceq* node, const myrect& origin, const myrect& previousOrigin,
                         const myrect& clip) {
    if (node == nullptr) {
        return nullptr;
    }
    // Read before anything is drawn and returned on each path with a node, so that the caller's
    // loop goes on past nodes that are nudged or out of the clip.
    ceq* const next = node->next;
    if (dc == nullptr || editor_ == nullptr) {
        return next;
    }
    // DrawNudgedTree sets the nudge to zero and calls back here, so the second pass takes the
    // normal path and does not come round again.
    if (!node->nudge.IsZero()) {
        DrawNudgedTree(dc, origin, previousOrigin, node);
        return next;
    }
    if (Options().SNestingLevel == 0 && Outside(Moved(node->box, origin.left, origin.top), clip)) {
        // Out of the clip nothing is drawn: only the painted rectangles follow the boxes. In the first rendering
        // of a paint epoch no node's painting counts (ceqn::IsPaintValid), and a node's painted rectangles are
        // read only while its painting counts, that is once it has been painted again, which takes them anew.
        if (!freshEpoch_) {
            RememberPaintedRects(node);
        }
        return next;
    }
    // From here to the end of the method both boxes are absolute, and the children receive them as
    // their origins.
    node->box.Offset(origin.left, origin.top);
    node->paintedBox.Offset(previousOrigin.left, previousOrigin.top);
    const myrect r = Moved(node->box, -clip.left, -clip.top);
    const myrect ink = node->ink;
    if (Options().SNestingLevel != 0) {
        if (node->kind == ceq::kBox || (node->kind == ceq::kMultiBox && node->parent == nullptr)) {
            DrawNestingShade(dc, r, ink, node);
        }
        // With nesting shades on, the flag is taken away before IsPaintValid is asked, as the
        // shade has just been painted over what stood there.
        node->flags &= ~ceq::kFlagPaintValid;
    }
    const myrect& b = node->box;
    const myrect& p = node->paintedBox;
    const myrect& pv = editor_->previousViewRect;
    // A node that holds a nudged node is neither kept nor copied whole: the nudged node's painting lies
    // elsewhere, and the area it takes was cleared.
    const bool valid = editor_->IsPaintValid(node) && !HoldsNudged(node);
    if (!Outside(b, clip)) {
        // A nudged node is drawn on every rendering: the area its own box takes was cleared.
        const bool keep = ready_ && valid && node->paintedNudge.IsZero() && b == p && p.left > pv.left && p.right < pv.right && p.top > pv.top &&
                          p.bottom < pv.bottom;
        // A kept node stays in the front image as it is, with all that is below it. Its painted
        // rectangle must lie strictly inside the previous view; otherwise a part cut off at the
        // edge could be missing.
        if (!keep) {
            // A copy needs the same zoom and size and a place that overlapped the previous view.
            // The four negated tests refuse a node that was cut at an edge and moves inward:
            // painted from -5 to 20 in a view starting at 0 and now at 3 to 28, its first columns
            // were not painted and cannot be copied.
            const bool copy =
                ready_ && back_ && valid && node->paintedNudge.IsZero() && editor_->paintedZoom == editor_->zoom &&
                p.Width() == b.Width() && p.Height() == b.Height() && p.right > pv.left && p.left < pv.right &&
                p.bottom > pv.top && p.top < pv.bottom &&
                !(p.left < pv.left && pv.left < p.right && p.left < b.left) &&
                !(p.left < pv.right && pv.right < p.right && p.left > b.left) && pv.Width() >= clip.Width() &&
                !(p.top < pv.top && pv.top < p.bottom && p.top < b.top) &&
                !(p.top < pv.bottom && pv.bottom < p.bottom && p.top > b.top) && pv.Height() >= clip.Height();
            if (copy) {
                myrect d;
                myrect s;
                // Target and source are built alike from the new and the painted box, so they have
                // the same size and one copy fits both.
                if (ceq::HasAccents(node)) {
                    d = {b.left, b.top, b.right + 1, b.top + node->ink.bottom + 1};
                    s = {p.left, p.top, p.right + 1, p.top + node->ink.bottom + 1};
                } else if (node->kind == ceq::kBox && node->firstChild == nullptr) {
                    d = b;
                    s = p;
                } else {
                    d = Moved(node->ink, b.left, b.top);
                    s = Moved(node->ink, p.left, p.top);
                }
                // What is cut from the target is cut from the source too, or the picture would
                // shift. With the clip at 0 and a target starting at -4, both left edges move 4 to
                // the right.
                if (d.left < clip.left) {
                    s.left += clip.left - d.left;
                    d.left = clip.left;
                }
                if (d.right > clip.right) {
                    s.right -= d.right - clip.right;
                    d.right = clip.right;
                }
                if (d.top < clip.top) {
                    s.top += clip.top - d.top;
                    d.top = clip.top;
                }
                if (d.bottom > clip.bottom) {
                    s.bottom -= d.bottom - clip.bottom;
                    d.bottom = clip.bottom;
                }
                // The source has to be the back image: the front one has been partly cleared and
                // redrawn by now and may already hold new content where the node used to be.
                dc->BitBlt(d.left, d.top, d.right - d.left, d.bottom - d.top, *back_, s.left, s.top);
            } else {
                if (node->firstChild == nullptr) {
                    DrawNode(dc, node);
                } else {
                    // The frame of a coloured box is drawn before its children, so that they lie
                    // on top of it.
                    if (node->kind == ceq::kBox && node->background > 1) {
                        celem_box::DrawFrame(dc, this, editor_, node);
                    }
                    if (node->kind == ceq::kTemplate && node->subtype == kFramedBoxTemplate &&
                        node->firstChild->next != nullptr) {
                        // The inside of a framed box is painted in the frame's background colour before the
                        // content and the frame are drawn over it.
                        cvariable_box::DrawFill(dc, this, editor_, node, node->firstChild->next);
                    }
                    if (node->kind == ceq::kTemplate && node->subtype == ceq::kMatrixTemplate && node->info != nullptr &&
                        node->info->IsKindOf(cinfo_matrix::kClassName)) {
                        const auto* m = static_cast<const cinfo_matrix*>(node->info);
                        for (uint32_t i = 0; i + 1 < m->columns && i < cinfo_matrix::kLines; ++i) {
                            DrawTree(dc, m->GetVLineNode(i), node->box, node->paintedBox, clip);
                        }
                        for (uint32_t i = 0; i + 1 < m->rows && i < cinfo_matrix::kLines; ++i) {
                            DrawTree(dc, m->GetHLineNode(i), node->box, node->paintedBox, clip);
                        }
                    }
                    // With usable notes the walk covers just the places that can meet the clip;
                    // without them it runs through the whole sibling list, as SIZE_MAX sets no
                    // end.
                    const row_walk_hints* hints = RowHints(node);
                    ceq* c = node->firstChild;
                    size_t at = 0;
                    size_t end = SIZE_MAX;
                    if (hints != nullptr && SkipsOutOfView(node, *hints)) {
                        ChildrenMeetingClip(*hints, node->box, clip, &at, &end);
                        // An empty range gives null at once. Otherwise the walk enters the sibling
                        // list at the first useful child, without passing over those before it.
                        c = at < end ? hints->order[at] : nullptr;
                    }
                    // The counter runs along with the siblings, because both the end of the range
                    // and the notes go by place in the row.
                    for (; c != nullptr && at < end; ++at) {
                        if (hints != nullptr) {
                            hints->Ahead(at);
                        }
                        c = DrawTree(dc, c, node->box, node->paintedBox, clip);
                    }
                    if (node->kind == ceq::kMultiBox) {
                        // A multi-line box with lines does not reach DrawNode, so its own drawing
                        // is called here, after its lines.
                        if (const ceqn_element* h = GetElementHandlerForKind(ceq::kMultiBox)) {
                            h->Draw(dc, this, editor_, node);
                        }
                    }
                }
                // Done just for a node that was drawn anew; one that was kept or copied holds on
                // to the standing it had.
                UpdatePaintValid(node);
            }
            // Guide lines on top.
            if (Options().SBound != 0) {
                DrawBoundsLines(dc, r, ink, node);
            }
            if (Options().SBaseLine != 0) {
                DrawBaseline(dc, r, ink, node->baseline, node);
            }
            if (Options().SCenterLine != 0) {
                DrawCenterLine(dc, r, ink, node);
            }
            if (node->parent == nullptr) {
                // Only the root gets these lines, and either of the two baseline options is
                // enough.
                if (Options().SMBaseLine != 0 || Options().SInsBaseLine != 0) {
                    DrawBaseline(dc, r, ink, node->baseline, node);
                }
                if (Options().SMCenterLine != 0) {
                    DrawCenterLine(dc, r, ink, node);
                }
                if (editor_->showMaxWidth != 0) {
                    const cunit* entry = editor_->GetSpacing(117);
                    const float w = editor_->UnitToZoomedPoints(entry->unit, entry->value, editor_->GetFullSizePoints());
                    // A width of zero or less draws no line. A positive one is held to at least 1
                    // pixel, so that it stays apart from the left edge at small zooms.
                    if (w > 0) {
                        const int32_t n = std::max(1, RoundToInt(w));
                        const CanvasPen old = dc->SelectPen(CanvasPen::Solid(CanvasRgb(255, 0, 0), 2));
                        dc->MoveTo(origin.left + n, origin.top);
                        dc->LineTo(origin.left + n, origin.bottom - 2);
                        dc->SelectPen(old);
                    }
                }
            }
        }
    }
    // The boxes go back to parent-relative places before the painted rectangles are recorded,
    // since those are stored in the same frame. Swapping these steps would store absolute places.
    node->box.Offset(-origin.left, -origin.top);
    node->paintedBox.Offset(-previousOrigin.left, -previousOrigin.top);
    RememberPaintedRects(node);
    return next;
}

bool ceqn_draw::SkipsOutOfView(const ceq* row, const row_walk_hints& hints) const {
    // Children out of the clip are passed over without a visit only where a visit would do nothing: in the first
    // rendering of a paint epoch (their painted rectangles need not follow), with no nudged node (one is drawn
    // away from its box) and no nesting shades, and where the notes stand for the row's children as they are.
    return freshEpoch_ && Options().SNestingLevel == 0 && editor_->nudges.First() == nullptr &&
           hints.Exact(row->firstChild) && ceqn::IsLayoutClean(row);
}

void ceqn_draw::DrawNudgedTree(Canvas* dc, const myrect& origin, const myrect& previousOrigin, ceq* node) {
    if (dc == nullptr || node == nullptr || editor_ == nullptr) {
        return;
    }
    const myrect o = origin;
    const myrect po = previousOrigin;
    const myrect view = editor_->viewRect;
    const mypoint nudge = node->nudge;
    // Set to zero for the time of the drawing; otherwise DrawTree would send the node straight
    // back here without end.
    node->nudge.Set(0, 0);
    const int32_t dx = NudgePixels(editor_->zoom, nudge.x);
    const int32_t dy = NudgePixels(editor_->zoom, nudge.y);
    const myrect at = Moved(node->box, o.left - view.left, o.top - view.top);
    // With the option on, a dotted frame marks the place the node would have without its nudge,
    // and the solid one drawn afterwards marks where it stands.
    if (Options().SNudgedParts != 0) {
        DrawFrameLines(dc, at, node->ink, false);
    }
    // Its painted rectangle is taken where it was painted, so that its children are compared with where they
    // were painted: those that stand where they stood are kept or copied from there.
    const mypoint painted = PaintedNudge(node);
    node->box.Offset(dx, dy);
    node->paintedBox.Offset(painted.x, painted.y);
    // The node's box is shifted by the nudge for this call, so its children follow, as their
    // places are counted from it.
    DrawTree(dc, node, o, po, view);
    if (Options().SNudgedParts != 0) {
        DrawFrameLines(dc, Moved(at, dx, dy), node->ink, true);
    }
    // Undoes the shift before the painted box is taken from the box below.
    node->box.Offset(-dx, -dy);
    node->nudge = nudge;
    // The painted rectangle was taken while the box was moved: keep it un-nudged like the box, and remember the
    // nudge it was painted with.
    node->paintedBox = node->box;
    // DrawTree has just recorded a nudge of zero, because it was set aside, so the real one is
    // stored over it.
    node->paintedNudge = nudge;
}

void ceqn_draw::DrawNode(Canvas* dc, ceq* node) {
    if (dc == nullptr || node == nullptr) {
        return;
    }
    const ceqn_element* handler = nullptr;
    // Stretchy symbols find their handler by subtype, other nodes by kind. The range test relies
    // on the kinds from kLargeOp to kHeightStrut being numbered without foreign kinds between
    // them; kinds outside the tests, such as templates, draw nothing here.
    if (node->kind == ceq::kStretchy) {
        handler = ceqn::GetVariableHandler(node->subtype);
    } else if (node->kind == ceq::kBox || node->kind == ceq::kChar || node->kind == ceq::kAccent ||
               (node->kind >= ceq::kLargeOp && node->kind <= ceq::kHeightStrut)) {
        handler = GetElementHandlerForKind(node->kind);
    }
    if (handler != nullptr) {
        ++nodesDrawn_;
        handler->Draw(dc, this, editor_, node);
    }
}

// Decides after a drawing whether it may be kept next time. The kinds listed lose the flag each
// time, so DrawTree neither keeps nor copies them and they are drawn again on each rendering.
void ceqn_draw::UpdatePaintValid(ceq* node) const {
    if (node == nullptr) {
        return;
    }
    bool always = false;
    switch (node->kind) {
        case ceq::kStretchy:
        case ceq::kStrut:
        case ceq::kVPhantom:
        case ceq::kHPhantom:
        case ceq::kAlignMark:
        case ceq::kTab:
        case ceq::kSpace:
        case ceq::kFill:
        case ceq::kAscentStrut:
        case ceq::kDescentStrut:
        case ceq::kHeightStrut:
            always = true;
            break;
        // An integral sign loses the flag just under a template of one of these two subtypes;
        // under other parents it can be kept.
        case ceq::kIntegral:
            always = node->parent != nullptr && node->parent->kind == ceq::kTemplate &&
                     (node->parent->subtype == 31 || node->parent->subtype == 32);
            break;
        default:
            break;
    }
    if (always) {
        node->flags &= ~ceq::kFlagPaintValid;
    } else if (editor_ != nullptr) {
        editor_->SetPaintValid(node);
    } else {
        // Without an editor there is no epoch to note, and the bare flag has to do.
        node->flags |= ceq::kFlagPaintValid;
    }
}

// Records place and nudge of the node and of its accents, which CollectUnchangedRegion checks on
// their own. Children are not touched: each is recorded on its own visit.
void ceqn_draw::RememberPaintedRects(ceq* node) {
    if (node == nullptr) {
        return;
    }
    node->paintedBox = node->box;
    node->paintedNudge = node->nudge;
    for (ceq* a = AccentChain(node); a != nullptr; a = a->nextAccent) {
        a->paintedBox = a->box;
        a->paintedNudge = a->nudge;
    }
}

void ceqn_draw::PresentImage(Canvas* window) {
    if (window == nullptr || !front_ || !front_->Ok() || editor_ == nullptr) {
        return;
    }
    // With this origin pixel 0, 0 of the image falls on pixel 3, 3 of the window, so image
    // coordinates can be used for both and the margin has negative ones. Origin and mix mode are
    // put back at the end.
    const mypoint old = window->SetWindowOrigin(-kViewMargin, -kViewMargin);
    const MixMode mix = window->SetMixMode(MixMode::CopyPen);
    const int32_t cw = window->Width();
    const int32_t ch = window->Height();
    const int32_t w = editor_->viewRect.Width();
    const int32_t h = editor_->viewRect.Height();
    // Partial presentation works just for the canvas given to SetWindowImage, as its drawing is
    // logged; another canvas gets the whole image and leaves the notes untouched.
    const bool onWindow = window_ != nullptr && window == window_;
    if (onWindow && !unpresentedAll_ && unpresented_.Ok()) {
        // The window image differs from a whole presentation only where the renderings changed the front image
        // and where anything was drawn on the window image since (a caret, a selection): those are presented.
        auto empty = [](const myrect& a) { return a.right <= a.left || a.bottom <= a.top; };
        myrect r = unpresented_.Extents();
        // Log entries count from the window's own corner and are moved into image coordinates:
        // something drawn at 10 lies at 7. Entries before presentedUpTo_ were covered by an
        // earlier presentation.
        for (size_t i = presentedUpTo_; i < windowLog_.size(); ++i) {
            myrect d = windowLog_[i];
            d.Offset(-kViewMargin, -kViewMargin);
            r = empty(r) ? d
                         : myrect{std::min(r.left, d.left), std::min(r.top, d.top), std::max(r.right, d.right),
                                  std::max(r.bottom, d.bottom)};
        }
        // If neither the image nor the window changed, not a pixel is written.
        if (!empty(r)) {
            const CanvasBrush white = CanvasBrush::Solid(kCanvasWhite);
            // The margin is not part of the front image, so touched parts of it are whitened on
            // their own. For a change from -3, -3 to 50, 40 the top strip runs to 50 and the left
            // one from 0 down to 40, without overlap.
            if (r.top < 0) {
                window->FillRect({r.left, r.top, r.right, 0}, white);
            }
            if (r.left < 0) {
                window->FillRect({r.left, std::max(r.top, 0), 0, r.bottom}, white);
            }
            const int32_t left = std::max(r.left, 0);
            const int32_t top = std::max(r.top, 0);
            // Beyond the front image a copy reads white, as a whole presentation leaves it.
            const int32_t right = std::min(r.right, std::max(w, cw - kViewMargin));
            const int32_t bottom = std::min(r.bottom, std::max(h, ch - kViewMargin));
            if (right > left && bottom > top) {
                window->BitBlt(left, top, right - left, bottom - top, *front_, left, top);
            }
        }
    } else {
        window->FillRect({-kViewMargin, -kViewMargin, cw - kViewMargin, 0}, CanvasBrush::Solid(kCanvasWhite));
        window->FillRect({-kViewMargin, -kViewMargin, 0, ch - kViewMargin}, CanvasBrush::Solid(kCanvasWhite));
        window->BitBlt(0, 0, w, h, *front_, 0, 0);
    }
    if (onWindow) {
        // What was drawn on the window image (the caret, the selection) is covered now: the next ShowCaret draws
        // them afresh, and a HideCaret has nothing to take away.
        editor_->caretPainted = 0;
        editor_->selectionPainted = 0;
        // Deleted without inverting it back, because the pixels it stood for have just been
        // overwritten.
        delete editor_->selectionRegion;
        editor_->selectionRegion = nullptr;
        unpresented_.Clear();
        unpresentedAll_ = false;
        // The presentation was itself drawn on the logged window, so its own entries are counted
        // as presented too; otherwise the next call would copy them once more.
        presentedUpTo_ = windowLog_.size();
        // While a pin is held the log keeps its entries, since positions given out by PinWindowLog
        // count from its start.
        if (windowLogPins_ == 0) {
            TrimWindowLog();
        }
    }
    window->SetMixMode(mix);
    window->SetWindowOrigin(old.x, old.y);
}

// A new window has unknown content, so the next presentation is a whole one. The canvas writes
// into this object's log from here on, which ties the two together.
void ceqn_draw::SetWindowImage(CairoCanvas* window) {
    window_ = window;
    windowLog_.clear();
    presentedUpTo_ = 0;
    unpresentedAll_ = true;
    if (window_ != nullptr) {
        window_->SetChangeLog(&windowLog_);
    }
}

// The position returned stays a valid index into the log until the last pin is released, so each
// call needs one UnpinWindowLog. With two pins held, the log is trimmed at the second release.
size_t ceqn_draw::PinWindowLog() {
    ++windowLogPins_;
    return windowLog_.size();
}

void ceqn_draw::UnpinWindowLog() {
    if (windowLogPins_ > 0 && --windowLogPins_ == 0) {
        TrimWindowLog();
    }
}

// Drops the entries already presented and moves the others to the front, which is why the counter
// restarts at 0.
void ceqn_draw::TrimWindowLog() {
    windowLog_.erase(windowLog_.begin(), windowLog_.begin() + static_cast<std::ptrdiff_t>(presentedUpTo_));
    presentedUpTo_ = 0;
}

// Copies the front image alone and leaves the notes on caret, selection and presentation as they
// are.
void ceqn_draw::BlitTo(Canvas* dc, int32_t x, int32_t y) {
    if (dc == nullptr || !front_ || !front_->Ok() || editor_ == nullptr) {
        return;
    }
    dc->BitBlt(x, y, editor_->viewRect.Width(), editor_->viewRect.Height(), *front_, 0, 0);
}

// ---- Other canvases ----

void ceqn_draw::DrawTreeFull(Canvas* dc, ceq* node, const myrect& origin, const myrect& clip) {
    if (dc == nullptr || node == nullptr || editor_ == nullptr) {
        return;
    }
    // The nudge is added to the box itself, so the children, whose places are counted from it,
    // move along. Nothing is kept or copied in this walk: what meets the clip is drawn.
    const int32_t dx = NudgePixels(editor_->zoom, node->nudge.x);
    const int32_t dy = NudgePixels(editor_->zoom, node->nudge.y);
    node->box.Offset(origin.left, origin.top);
    node->box.Offset(dx, dy);
    if (Outside(node->box, clip)) {
        // The early way out has to undo both offsets as well, or the box would stay absolute and
        // each later walk would shift it further.
        node->box.Offset(-dx, -dy);
        node->box.Offset(-origin.left, -origin.top);
        return;
    }
    if (node->kind == ceq::kBox && node->firstChild != nullptr && node->background >= 2) {
        celem_box::DrawFrame(dc, this, editor_, node);
    }
    for (ceq* c = node->firstChild; c != nullptr; c = c->next) {
        DrawTreeFull(dc, c, node->box, clip);
    }
    if (node->kind == ceq::kTemplate && node->subtype == ceq::kMatrixTemplate && node->info != nullptr &&
        node->info->IsKindOf(cinfo_matrix::kClassName)) {
        const auto* m = static_cast<const cinfo_matrix*>(node->info);
        // Here the matrix lines come after the cells, whereas DrawTree draws them before.
        for (uint32_t i = 0; i + 1 < m->rows && i < cinfo_matrix::kLines; ++i) {
            DrawTreeFull(dc, m->GetHLineNode(i), node->box, clip);
        }
        for (uint32_t i = 0; i + 1 < m->columns && i < cinfo_matrix::kLines; ++i) {
            DrawTreeFull(dc, m->GetVLineNode(i), node->box, clip);
        }
    } else if (node->firstChild == nullptr) {
        DrawNode(dc, node);
    } else if (node->kind == ceq::kMultiBox) {
        if (const ceqn_element* h = GetElementHandlerForKind(ceq::kMultiBox)) {
            h->Draw(dc, this, editor_, node);
        }
    }
    node->box.Offset(-dx, -dy);
    node->box.Offset(-origin.left, -origin.top);
    UpdatePaintValid(node);
    RememberPaintedRects(node);
    dc->SetBkMode(BackgroundMode::Transparent);
}

// The short form fills the background over just the rectangle that the equation is drawn in.
void ceqn_draw::DrawInRect(Canvas* dc, const myrect& rect) { DrawInRect(dc, rect, rect); }

void ceqn_draw::DrawInRect(Canvas* dc, const myrect& rect, const myrect& area) {
    if (dc == nullptr || editor_ == nullptr || editor_->root == nullptr) {
        return;
    }
    FillBackground(dc, *editor_, area);
    // Nothing is passed over that lies in the root's box: a box whose content is nudged away keeps its place.
    myrect clip = area;
    clip.left = std::min(clip.left, rect.left);
    clip.top = std::min(clip.top, rect.top);
    clip.right = std::max(clip.right, rect.right);
    clip.bottom = std::max(clip.bottom, rect.bottom);
    DrawTreeFull(dc, editor_->root, rect, clip);
}

void ceqn_draw::DrawBox(Canvas* dc, ceq* node) {
    if (dc == nullptr || node == nullptr) {
        return;
    }
    const myrect r = node->box;
    // Clipped to what the picture takes: every element wherever its nudge carries it, and the box, which holds the
    // places of the boxes that hold nudged elements.
    myrect drawn = editor_ != nullptr ? editor_->GetDrawnBox(node) : r;
    drawn.left = std::min(drawn.left, r.left);
    drawn.top = std::min(drawn.top, r.top);
    drawn.right = std::max(drawn.right, r.right);
    drawn.bottom = std::max(drawn.bottom, r.bottom);
    // DrawTreeFull adds the origin to the box, so the clip, counted in the same frame as the box,
    // is moved by the same amount.
    DrawTreeFull(dc, node, r, Moved(drawn, r.left, r.top));
}

// ---- Guide lines ----

namespace {

// The first corner is given again as the fifth point, because a polyline does not close by itself.
void Frame(Canvas* dc, const myrect& f) {
    const mypoint pts[5] = {{f.left, f.top}, {f.right, f.top}, {f.right, f.bottom}, {f.left, f.bottom}, {f.left, f.top}};
    dc->Polyline(pts, 5);
}

// The outermost node gets a solid line and nested ones a dotted one; a null node counts as
// outermost.
CanvasPen GuidePen(CanvasColor c, const ceq* node) {
    return node != nullptr && node->parent != nullptr ? CanvasPen::Dotted(c) : CanvasPen::Solid(c, 1);
}

}  // namespace

void ceqn_draw::DrawBoundsLines(Canvas* dc, const myrect& r, const myrect& ink, const ceq* node) {
    // Left out only if the ink is under 2 pixels in both directions, so the bounds of a thin rule
    // still show; the baseline and centre line need 2 in each.
    if (dc == nullptr || (ink.Width() < 2 && ink.Height() < 2)) {
        return;
    }
    const CanvasPen old = dc->SelectPen(GuidePen(CanvasRgb(0, 0, 255), node));
    Frame(dc, Moved(ink, r.left, r.top));
    dc->SelectPen(old);
}

void ceqn_draw::DrawBaseline(Canvas* dc, const myrect& r, const myrect& ink, int32_t baseline, const ceq* node) {
    if (dc == nullptr || node == nullptr || (node->kind != ceq::kBox && node->kind != ceq::kMultiBox) ||
        ink.Width() < 2 || ink.Height() < 2) {
        return;
    }
    const CanvasPen old = dc->SelectPen(GuidePen(CanvasRgb(255, 0, 0), node));
    dc->MoveTo(r.left + ink.left, r.top + baseline);
    dc->LineTo(r.left + ink.right, r.top + baseline);
    dc->SelectPen(old);
}

void ceqn_draw::DrawCenterLine(Canvas* dc, const myrect& r, const myrect& ink, const ceq* node) {
    if (dc == nullptr || ink.Width() < 2 || ink.Height() < 2) {
        return;
    }
    const CanvasPen old = dc->SelectPen(GuidePen(CanvasRgb(55, 200, 55), node));
    // The sum is formed in 64 bits so that it cannot overflow, and an odd one is cut: ink from 3
    // to 10 gives 13 / 2 = 6.
    const int32_t y = r.top + static_cast<int32_t>((int64_t{ink.top} + ink.bottom) / 2);
    dc->MoveTo(r.left + ink.left, y);
    dc->LineTo(r.left + ink.right, y);
    dc->SelectPen(old);
}

void ceqn_draw::DrawFrameLines(Canvas* dc, const myrect& r, const myrect& ink, bool solid) {
    if (dc == nullptr || (ink.Width() < 2 && ink.Height() < 2)) {
        return;
    }
    const CanvasColor magenta = CanvasRgb(255, 0, 255);
    const CanvasPen old = dc->SelectPen(solid ? CanvasPen::Solid(magenta, 1) : CanvasPen::Dotted(magenta));
    Frame(dc, Moved(ink, r.left, r.top));
    dc->SelectPen(old);
}

void ceqn_draw::DrawNestingShade(Canvas* dc, const myrect& r, const myrect& ink, const ceq* node) {
    if (dc == nullptr || node == nullptr) {
        return;
    }
    const int32_t w = (editor_ != nullptr && editor_->zoom >= 900) ? 2 : 1;
    if (node->kind == ceq::kBox) {
        // The box that holds the caret gets a lighter shade than the others, so it stands out
        // among them.
        const bool holdsCaret = editor_ != nullptr && editor_->currentBox == node;
        dc->FillRect({r.left + ink.left, r.top + ink.top, r.left + ink.right, r.top + ink.bottom},
                     CanvasBrush::Solid(holdsCaret ? CanvasRgb(225, 225, 225) : CanvasRgb(192, 192, 192)));
        // The dark pen draws the top and left edges, the light one the bottom and right. The pen
        // is changed in the middle of the path, and the second half goes on from the lower left
        // corner where the first ended.
        const CanvasPen old = dc->SelectPen(CanvasPen::Solid(CanvasRgb(100, 100, 100), w));
        dc->MoveTo(r.left + ink.right + 1, r.top + ink.top - 1);
        dc->LineTo(r.left + ink.left - 1, r.top + ink.top - 1);
        dc->LineTo(r.left + ink.left - 1, r.top + ink.bottom + 1);
        dc->SelectPen(CanvasPen::Solid(CanvasRgb(230, 230, 230), w));
        dc->LineTo(r.left + ink.right + 1, r.top + ink.bottom + 1);
        dc->LineTo(r.left + ink.right + 1, r.top + ink.top - w - 1);
        dc->SelectPen(old);
    } else if (node->kind == ceq::kMultiBox) {
        dc->FillRect({r.left, r.top, r.right + w + 3, r.bottom + w + 3}, CanvasBrush::Solid(CanvasRgb(192, 192, 192)));
    }
}

// ---- Caret and selection ----

void ceqn_draw::DrawCaretLine(Canvas* dc, const myrect& a, const myrect& b, int32_t offsetX) {
    if (dc == nullptr || editor_ == nullptr) {
        return;
    }
    // Black in this mode inverts the pixels, so a second drawing at the same place removes the
    // caret. That works only if zoom, scroll, caret nudge, rectangles and blink flag are as they
    // were at the first.
    const MixMode oldMix = dc->SetMixMode(MixMode::NotXorPen);
    // The stroke grows with the zoom: 1 pixel at 250, 2 at 500 and 3 from 800 on.
    const int32_t d = editor_->zoom < 300 ? 1 : (editor_->zoom < 800 ? 2 : 3);
    const CanvasPen oldPen = dc->SelectPen(CanvasPen::Solid(kCanvasBlack, d));
    // The caret stands where the nudged elements beside it are drawn.
    const mypoint s(editor_->scrollOrigin.x - editor_->caretNudge.x, editor_->scrollOrigin.y - editor_->caretNudge.y);
    if (GetCaretBlinkFlag() == 1) {
        dc->MoveTo(a.left + b.left - s.x, a.top + b.bottom - s.y);
        dc->LineTo(a.right - s.x, a.top + b.bottom - s.y);
    }
    const int32_t x = a.left + b.left + offsetX - s.x;
    dc->MoveTo(x, a.top + b.top - s.y);
    // Ends d above the horizontal stroke, because pixels inverted by both strokes would come back
    // to their old colour and leave a gap.
    dc->LineTo(x, a.top + b.bottom - s.y - d);
    dc->SelectPen(oldPen);
    dc->SetMixMode(oldMix);
}

void ceqn_draw::ShowCaret(Canvas* dc) {
    if (dc == nullptr || editor_ == nullptr) {
        return;
    }
    ceqn_editor& e = *editor_;
    // A selection takes the caret's place: as long as there is one, no caret is drawn and the
    // caret's own marks are not touched.
    if (e.hasSelection != 0) {
        if (e.selectionPainted == 0) {
            PaintSelection(dc);
        }
        e.selectionPainted = 1;
        return;
    }
    if (e.selectionRegion != nullptr) {
        // A region left from selection mode: a white pen leaves the pixels as they are.
        DropSelectionRegion(dc, e, kCanvasWhite);
    }
    // The test keeps a repeated call from inverting a caret that is already there, which would
    // erase it.
    if (e.caretPainted == 0) {
        DrawCaretLine(dc, e.caretBoxRect, e.caretBoxInkRect, e.caretOffsetX);
        e.caretPainted = 1;
    }
    // caretVisible says that a caret is wanted, caretPainted that its pixels are inverted now. In
    // a dark blink phase the first is 1 and the second 0.
    e.caretVisible = 1;
}

void ceqn_draw::HideCaret(Canvas* dc) {
    if (dc == nullptr || editor_ == nullptr) {
        return;
    }
    ceqn_editor& e = *editor_;
    // With a selection the region that was kept is inverted back and let go. This needs the exact
    // region that was painted, which is why PaintSelection stores it.
    if (e.hasSelection != 0) {
        e.selectionPainted = 0;
        if (e.selectionRegion != nullptr) {
            DropSelectionRegion(dc, e, kCanvasBlack);
        }
        return;
    }
    // In a dark blink phase nothing stands on the canvas, and drawing would make the caret appear
    // instead of taking it away.
    if (e.caretPainted != 0) {
        DrawCaretLine(dc, e.caretBoxRect, e.caretBoxInkRect, e.caretOffsetX);
        e.caretPainted = 0;
    }
    e.caretVisible = 0;
}

void ceqn_draw::BlinkCaret(Canvas* dc) {
    if (dc == nullptr || editor_ == nullptr) {
        return;
    }
    ceqn_editor& e = *editor_;
    const uint32_t now = GetClock().TickMs();
    // A selection does not blink.
    if (e.hasSelection != 0) {
        return;
    }
    const uint32_t elapsed = now - lastBlinkTick_;  // unsigned: the tick counter's wrap is harmless
    if (GetCaretBlinkFlag() == 1) {
        // The time runs from the last toggle, so calling more often than the blink interval
        // changes nothing.
        if (e.caretVisible != 0 && elapsed >= GetClock().CaretBlinkMs()) {
            DrawCaretLine(dc, e.caretBoxRect, e.caretBoxInkRect, e.caretOffsetX);
            // Each drawing inverts the caret, so the mark has to flip with it, or HideCaret would
            // paint a caret instead of removing one.
            e.caretPainted = e.caretPainted != 0 ? 0 : 1;
            lastBlinkTick_ = now;
        }
    } else if (e.caretPainted != 0 && elapsed >= GetClock().CaretBlinkMs()) {
        DrawCaretLine(dc, e.caretBoxRect, e.caretBoxInkRect, e.caretOffsetX);
        e.caretPainted = 0;
    }
}

myrect ceqn_draw::SelectionRect(ceq* first, ceq* last, bool wholeEquation) const {
    const ceqn_editor& e = *editor_;
    // A node's absolute box where it is drawn: moved by its own nudge and its ancestors'.
    auto absolute = [&e](const ceq* node) {
        myrect box;
        myrect ink;
        e.GetAbsoluteRects(node, box, ink);
        return box;
    };
    myrect out;
    // For the whole equation the root's box gives the width and its ink the height.
    if (wholeEquation) {
        const ceq* root = e.root;
        const myrect p = root != nullptr ? root->box : myrect{};
        out = {p.left, p.top + (root ? root->ink.top : 0), p.right, p.top + (root ? root->ink.bottom : 0)};
    } else {
        myrect p = absolute(first);
        int64_t inkTop = int64_t{p.top} + first->ink.top;
        int64_t inkBottom = int64_t{p.top} + first->ink.bottom;
        // Walks the siblings from first to last, so last must follow first; if it does not, the
        // walk runs on to the end of the row.
        for (ceq* n = first; n != nullptr; n = n->next) {
            const myrect a = absolute(n);
            p.top = std::min(p.top, a.top);
            p.bottom = std::max(p.bottom, a.bottom);
            // Taken over, not the largest so far: the rectangle ends where the last element ends,
            // even if one before it reaches further right.
            p.right = a.right;
            inkTop = std::min<int64_t>(inkTop, int64_t{a.top} + n->ink.top);
            inkBottom = std::max<int64_t>(inkBottom, int64_t{a.top} + n->ink.bottom);
            if (n == last) {
                break;
            }
        }
        // The sides come from the boxes and the top and bottom from the ink, so the height of the
        // selection follows what is drawn.
        out = {p.left, static_cast<int32_t>(inkTop), p.right, static_cast<int32_t>(inkBottom)};
    }
    out.Offset(-e.scrollOrigin.x, -e.scrollOrigin.y);
    return out;
}

void ceqn_draw::PaintSelection(Canvas* dc) {
    if (dc == nullptr || editor_ == nullptr || editor_->hasSelection == 0) {
        return;
    }
    ceqn_editor& e = *editor_;
    const myrect& v = e.viewRect;
    CanvasRegion s;
    // Rectangles are moved into image coordinates and cut to the view, so the stored region does
    // not reach past what is shown.
    auto add = [&s, &v](myrect r) {
        r.Offset(-v.left, -v.top);
        r.left = std::max(r.left, 0);
        r.top = std::max(r.top, 0);
        r.right = std::min(r.right, v.Width());
        r.bottom = std::min(r.bottom, v.Height());
        s.Union(r);
    };
    // With a caret element whose parent is a template or a character, that element is selected as
    // a unit and the anchors are not looked at.
    ceq* current = e.caretElement;
    if (current != nullptr && current->parent != nullptr &&
        (current->parent->kind == ceq::kTemplate || current->parent->kind == ceq::kChar)) {
        myrect r = SelectionRect(current, current, false);
        const float scale = e.zoom / 100.0f;
        // Small parts are widened by a pixel on each side so that they can be seen. At zoom 200 a
        // width of 7 pixels counts as 3.5, which is under 4, and becomes 9.
        if (static_cast<float>(r.Width()) / scale < 4.0f) {
            r.left -= 1;
            r.right += 1;
        }
        if (static_cast<float>(r.Height()) / scale < 4.0f) {
            r.top -= 1;
            r.bottom += 1;
        }
        add(r);
    } else if (e.selFromBox != nullptr && e.selToBox != nullptr) {
        ceq* startBox = e.selFromBox;
        ceq* endBox = e.selToBox;
        ceq* startAnchor = e.selFromElement;
        ceq* endAnchor = e.selToElement;
        // Marks a box as a whole, the root by its own box and ink. An empty box gets one more row
        // at the bottom.
        auto whole = [this, &add](ceq* box) {
            myrect r = SelectionRect(box, box, box->parent == nullptr);
            if (box->firstChild == nullptr) {
                r.bottom += 1;
            }
            add(r);
        };
        if (startBox->kind == ceq::kMultiBox) {
            whole(startBox);
        } else if (startBox != endBox) {
            myrect startRect;
            myrect endRect;
            myrect ink;
            e.GetAbsoluteRects(startBox, startRect, ink);
            e.GetAbsoluteRects(endBox, endRect, ink);
            // The selection may have been drawn upward, so the lines are sorted by their tops
            // before the parts of each are worked out.
            const bool startUpper = startRect.top < endRect.top;
            ceq* upper = startUpper ? startBox : endBox;
            ceq* lower = startUpper ? endBox : startBox;
            ceq* upperAnchor = startUpper ? startAnchor : endAnchor;
            ceq* lowerAnchor = startUpper ? endAnchor : startAnchor;
            // An anchor is the element just before the selection's end point, and null means the
            // start of the line. The upper line is thus marked from the element after its anchor,
            // or not at all if the anchor is the last one.
            ceq* from = upperAnchor != nullptr ? upperAnchor->next : upper->firstChild;
            if (from != nullptr) {
                add(SelectionRect(from, ceq::LastSibling(from), false));
            }
            // The lines between are marked in full, an empty one by its box so that it still
            // shows.
            for (ceq* row = upper->next; row != nullptr && row != lower; row = row->next) {
                if (row->firstChild != nullptr) {
                    add(SelectionRect(row->firstChild, ceq::LastSibling(row->firstChild), false));
                } else {
                    whole(row);
                }
            }
            // The lower line is marked up to and including its anchor; with a null anchor the
            // selection ends before its first element and adds nothing there.
            if (lowerAnchor != nullptr && lower->firstChild != nullptr) {
                add(SelectionRect(lower->firstChild, lowerAnchor, false));
            }
        } else if ((startAnchor == nullptr && endAnchor == nullptr) || startBox->firstChild == nullptr) {
            whole(startBox);
        } else {
            ceq* first = nullptr;
            ceq* last = nullptr;
            // One end at the start of the line means that the selection runs from the first
            // element through the other anchor, whichever end was set first.
            if (startAnchor == nullptr) {
                first = startBox->firstChild;
                last = endAnchor;
            } else if (endAnchor == nullptr) {
                first = endBox->firstChild;
                last = startAnchor;
            } else if (startAnchor != endAnchor) {
                // In sibling order: edges of marks and negative spaces need not grow left to right.
                ceqn_position ordered;
                if (e.GetOrderedSelection(ordered) && ordered.startElement != nullptr) {
                    // The start anchor itself lies before the selection, so marking begins with
                    // the element after it. Equal anchors do not come here and mark nothing.
                    first = ordered.startElement->next;
                    last = ordered.endElement;
                }
            }
            if (first != nullptr && last != nullptr) {
                add(SelectionRect(first, last, false));
            }
        }
    }
    const MixMode old = dc->SetMixMode(MixMode::NotXorPen);
    if (e.selectionRegion == nullptr) {
        dc->FillRegion(s, CanvasBrush::Solid(kCanvasBlack));
        e.selectionRegion = new (std::nothrow) CanvasRegion(s);
    } else {
        // What is already inverted is left out, since inverting it again would take the mark away.
        // The full new region is then stored, for HideCaret to invert back.
        CanvasRegion fresh = s;
        fresh.Subtract(*e.selectionRegion);
        dc->FillRegion(fresh, CanvasBrush::Solid(kCanvasBlack));
        delete e.selectionRegion;
        e.selectionRegion = new (std::nothrow) CanvasRegion(s);
    }
    dc->SetMixMode(old);
}

// ---- Glyphs ----

void ceqn_draw::DrawChar(Canvas* dc, const myfont& font, int32_t x, int32_t y, uint32_t code) {
    if (dc == nullptr) {
        return;
    }
    // The font's size is turned into pixels at a scale of 100; the overload with a scale parameter
    // uses the caller's instead.
    dc->DrawChar(ToCanvasFont(font, FontPixelHeight(font.size, 100.0f)), x, y, code, false);
}

void ceqn_draw::DrawChar(Canvas* dc, const myfont& font, float scale, int32_t x, int32_t y, uint32_t code) {
    if (dc == nullptr) {
        return;
    }
    dc->DrawChar(ToCanvasFont(font, FontPixelHeight(font.size, scale)), x, y, code, false);
}

void ceqn_draw::DrawDoubleByteChar(Canvas* dc, const myfont& font, int32_t x, int32_t y, uint32_t code) {
    if (dc == nullptr) {
        return;
    }
    // Only the lower 16 bits are passed on as the character, with the last argument marking it as
    // double-byte.
    dc->DrawChar(ToCanvasFont(font, FontPixelHeight(font.size, 100.0f)), x, y, code & 0xFFFFu, true);
}

void ceqn_draw::DrawGlyph(Canvas* dc, const myfont& font, const myrect& r, uint32_t code) {
    if (dc == nullptr) {
        return;
    }
    dc->DrawGlyphInRect(ToCanvasFont(font, FontPixelHeight(font.size, 100.0f)), r, code);
}

void ceqn_draw::DrawGlyphByHeight(Canvas* dc, const myfont& font, const myrect& r, uint32_t code) {
    if (dc == nullptr) {
        return;
    }
    // The rectangle's height sets the glyph's size here and the font's own size is ignored. The
    // clamp keeps a flat or huge rectangle within the heights allowed for fonts.
    const int32_t h = std::clamp(r.Height(), kMinFontPixelHeight, kMaxFontPixelHeight);
    dc->DrawGlyphInRect(ToCanvasFont(font, h), r, code);
}

// Loads the symbol's font slot and code into out and measures it for the node. The pieces drawn
// below take their places from bounds, bearing and advance, so this has to come before any of that
// arithmetic.
bool ceqn_draw::MeasurePiece(ceq* node, uint32_t id, mychar& out) {
    if (editor_ == nullptr || node == nullptr) {
        return false;
    }
    const ceqn_symbol sym = editor_->GetEffectiveSymbol(id);
    out.face = *editor_->GetFontName(sym.fontSlot);
    // Of the node's style only bold is carried over, so an italic node does not slant the pieces
    // of a stretched symbol.
    out.style = editor_->GetNodeFontStyle(node) & kFontStyleBold;
    const float size = editor_->GetNodePointSize(node);
    // A size that is not positive leaves the one that out already has.
    if (size > 0) {
        out.size = size;
    }
    out.code = sym.code;
    out.doubleByte = false;
    return out.Measure(100.0f);
}

void ceqn_draw::FillVerticalSpan(Canvas* dc, const mychar& ext, int32_t x, int32_t t, int32_t b, float onePoint) {
    // In this arithmetic bounds.bottom is the reach above the baseline and bounds.top the negative
    // reach below it. Bounds from -3 to 12 make a piece 15 high; to start at 100, it is drawn with
    // its baseline at 112.
    const int32_t height = ext.bounds.bottom - ext.bounds.top;
    // Each step is a point shorter than bounds.bottom, so neighbours overlap. With 12 and a point
    // of 1 the step is 11; a span from 100 to 200 gets copies at 100, 111 and so on to 177, and
    // the closing piece covers 185 to 200.
    const int32_t step = TruncToInt(static_cast<double>(ext.bounds.bottom) - onePoint);
    int64_t visibleTop = INT64_MIN;
    int64_t visibleBottom = INT64_MAX;
    // The window origin is taken into account because the copies are placed in logical
    // coordinates. A canvas without a height sets no limits, and the whole run is drawn.
    if (dc != nullptr && dc->Height() > 0) {
        visibleTop = dc->WindowOrigin().y;
        visibleBottom = visibleTop + dc->Height();
    }
    // Copies from the top down; the last piece sits on the span's lower end.
    PlaceCopies(t, b, height, step, visibleTop, visibleBottom,
                [&](int32_t at) { DrawChar(dc, ext, x, at + ext.bounds.bottom, ext.code); });
    // Drawn even when the span is shorter than one piece, so a short gap is covered as well.
    DrawChar(dc, ext, x, b + ext.bounds.top, ext.code);
}

void ceqn_draw::FillHorizontalSpan(Canvas* dc, const mychar& ext, int32_t baseline, int32_t l, int32_t r,
                                   float onePoint) {
    const int32_t width = ext.bounds.right - ext.bounds.left;
    // The step comes from the advance and not from the ink's width, less a point of overlap:
    // advance 10, bearing 0 and a point of 1 give 9.
    const int32_t step = TruncToInt(static_cast<double>(ext.advance) - ext.bearing - onePoint);
    int64_t visibleLeft = INT64_MIN;
    int64_t visibleRight = INT64_MAX;
    if (dc != nullptr && dc->Width() > 0) {
        visibleLeft = dc->WindowOrigin().x;
        visibleRight = visibleLeft + dc->Width();
    }
    // Copies from the left on; the last piece ends on the span's right end.
    PlaceCopies(l, r, width, step, visibleLeft, visibleRight,
                [&](int32_t at) { DrawChar(dc, ext, at - ext.bearing, baseline, ext.code); });
    // Bearing and width are taken off so that the ink ends exactly at r.
    DrawChar(dc, ext, r - ext.bearing - width, baseline, ext.code);
}

void ceqn_draw::DrawVerticalPieces(Canvas* dc, ceq* node, uint32_t top, uint32_t extension, uint32_t bottom) {
    if (dc == nullptr || node == nullptr || editor_ == nullptr) {
        return;
    }
    mychar t;
    mychar e;
    mychar b;
    MeasurePiece(node, top, t);
    MeasurePiece(node, extension, e);
    MeasurePiece(node, bottom, b);
    // The pieces overlap, so with an opaque background each would wipe a strip of its neighbour.
    // The former mode is put back at the end.
    const BackgroundMode mode = dc->SetBkMode(BackgroundMode::Transparent);
    const myrect& n = node->box;
    const float one = editor_->ApplyZoom(1.0f);
    // One x serves all three pieces, which keeps their stems in line; the smaller bearing puts the
    // piece that reaches furthest left on the box's edge. With bearings 2 and 3 and a left edge of
    // 50, x is 48.
    const int32_t x = n.left - std::min(t.bearing, b.bearing);
    DrawChar(dc, t, x, n.top + t.bounds.bottom, t.code);
    DrawChar(dc, b, x, n.bottom + b.bounds.top, b.code);
    // The extension fills the gap between the end pieces and runs a little into both.
    FillVerticalSpan(dc, e, x, BelowTopPiece(n, t, one), AboveBottomPiece(n, b, one), one);
    dc->SetBkMode(mode);
}

void ceqn_draw::DrawVerticalBrace(Canvas* dc, ceq* node, uint32_t top, uint32_t middle, uint32_t bottom,
                                  uint32_t extension) {
    if (dc == nullptr || node == nullptr || editor_ == nullptr) {
        return;
    }
    mychar t;
    mychar m;
    mychar b;
    mychar e;
    MeasurePiece(node, top, t);
    MeasurePiece(node, middle, m);
    MeasurePiece(node, bottom, b);
    MeasurePiece(node, extension, e);
    const BackgroundMode mode = dc->SetBkMode(BackgroundMode::Transparent);
    const myrect& n = node->box;
    const float one = editor_->ApplyZoom(1.0f);
    const int32_t H = n.Height();
    const int32_t h = m.bounds.bottom - m.bounds.top;
    // The same alignment as in DrawVerticalPieces, but with the bearings of the middle and bottom
    // pieces.
    const int32_t x = n.left - std::min(m.bearing, b.bearing);
    DrawChar(dc, t, x, n.top + (t.bounds.bottom - t.bounds.top) + t.bounds.top, t.code);
    // Centres the middle piece by its lower end: in a box 101 high with a piece 21 high, it runs
    // from 40 to 61 below the top.
    DrawChar(dc, m, x, n.top + RoundToInt(static_cast<float>((h + H) * 0.5)) + m.bounds.top, m.code);
    DrawChar(dc, b, x, n.bottom + b.bounds.top, b.code);
    // The stem takes two runs, one on each side of the middle piece, each reaching a point into
    // it. With the heights 101 and 21 and a point of 1, the first ends at 41 and the second starts
    // at 60.
    FillVerticalSpan(dc, e, x, BelowTopPiece(n, t, one), TruncToInt(static_cast<double>(n.top) + (H - h) / 2 + one),
                     one);
    FillVerticalSpan(dc, e, x, TruncToInt(static_cast<double>(n.top) + (H + h) / 2 - one),
                     AboveBottomPiece(n, b, one), one);
    dc->SetBkMode(mode);
}

void ceqn_draw::DrawHorizontalPieces(Canvas* dc, ceq* node, uint32_t left, uint32_t extension, uint32_t right) {
    if (dc == nullptr || node == nullptr || editor_ == nullptr) {
        return;
    }
    mychar l;
    mychar e;
    mychar r;
    MeasurePiece(node, left, l);
    MeasurePiece(node, extension, e);
    MeasurePiece(node, right, r);
    const BackgroundMode mode = dc->SetBkMode(BackgroundMode::Transparent);
    const myrect& n = node->box;
    const float one = editor_->ApplyZoom(1.0f);
    // The pieces share the node's baseline; unlike the vertical ones, they are not placed by their
    // heights.
    const int32_t baseline = n.top + node->baseline;
    DrawHorizontalEnds(*this, dc, n, baseline, l, r);
    FillHorizontalSpan(dc, e, baseline, AfterLeftPiece(n, l, one), BeforeRightPiece(n, r, one), one);
    dc->SetBkMode(mode);
}

void ceqn_draw::DrawHorizontalBrace(Canvas* dc, ceq* node, uint32_t left, uint32_t middle, uint32_t right,
                                    uint32_t extension) {
    if (dc == nullptr || node == nullptr || editor_ == nullptr) {
        return;
    }
    mychar l;
    mychar m;
    mychar r;
    mychar e;
    MeasurePiece(node, left, l);
    MeasurePiece(node, middle, m);
    MeasurePiece(node, right, r);
    MeasurePiece(node, extension, e);
    const BackgroundMode mode = dc->SetBkMode(BackgroundMode::Transparent);
    const myrect& n = node->box;
    const float one = editor_->ApplyZoom(1.0f);
    const int32_t baseline = n.top + node->baseline;
    const int32_t W = n.Width();
    const int32_t w = m.bounds.right - m.bounds.left;
    // Puts the middle piece's ink, not its drawing position, in the centre: width 100, piece width
    // 20 and bearing 2 give 38, with ink from 40 to 60.
    const int32_t mx = n.left + W / 2 - w / 2 - m.bearing;
    DrawHorizontalEnds(*this, dc, n, baseline, l, r);
    DrawChar(dc, m, mx, baseline, m.code);
    // The two runs meet the middle piece at its drawing position and at the end of its advance,
    // each going a point past it. With mx 38, advance 24 and a point of 1, the first ends at 39
    // and the second starts at 61.
    FillHorizontalSpan(dc, e, baseline, AfterLeftPiece(n, l, one), TruncToInt(static_cast<double>(mx) + one), one);
    FillHorizontalSpan(dc, e, baseline, TruncToInt(static_cast<double>(mx) + m.advance - one),
                       BeforeRightPiece(n, r, one), one);
    dc->SetBkMode(mode);
}
