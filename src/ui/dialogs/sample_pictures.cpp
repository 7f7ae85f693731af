/*
 * Draws small equation pictures: a card with the sample and measuring lines, or the bare strokes
 * in grey on a key colour. Both start with a SampleEquation, which parses the content into a
 * scratch editor, is shrunk by Fit and then drawn on a Cairo canvas whose pixels are copied into a
 * QImage. Load must come first and Fit before Extent, EdgeAt or Draw, because these read the
 * layout that Fit computes. Measuring lines go straight into the image, after the equation, so
 * they lie on top of it.
 */
#include "ui/dialogs/sample_pictures.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "editing/ceqn_editor.h"
#include "elements/celem_box.h"
#include "elements/ceqn_draw.h"
#include "foundation/helpers.h"
#include "foundation/myinputstream.h"
#include "model/ceq.h"
#include "model/qxf_reader.h"
#include "platform/canvas/cairo_canvas.h"

namespace {

// The floor for Fit and also what ends its loop: at this zoom the layout is accepted even if it is
// still too large.
constexpr uint32_t kMinZoom = 10;
// Below this much ink a pixel of a grey drawing stays the key colour (no halo around the strokes).
constexpr uint32_t kGreyThreshold = 40;

QRgb ToQRgb(CanvasColor c) { return qRgb(static_cast<int>(CanvasRed(c)), static_cast<int>(CanvasGreen(c)), static_cast<int>(CanvasBlue(c))); }

// True for the sides that are x positions. Top, bottom and baseline are y positions, so a mark
// between them measures a height.
bool Horizontal(SampleSide side) { return side == SampleSide::kLeft || side == SampleSide::kRight; }

// Copies a canvas area into the image at (x, y).
void CopyCanvas(const CairoCanvas& canvas, QImage& image, int32_t x, int32_t y) {
    const uint8_t* data = canvas.Data();
    const int32_t stride = canvas.Stride();
    for (int32_t row = 0; row < canvas.Height(); ++row) {
        const int32_t ty = y + row;
        // Rows and columns that fall outside the image are skipped, so the canvas may overlap its
        // border.
        if (ty < 0 || ty >= image.height()) {
            continue;
        }
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(ty));
        for (int32_t col = 0; col < canvas.Width(); ++col) {
            const int32_t tx = x + col;
            if (tx < 0 || tx >= image.width()) {
                continue;
            }
            uint32_t argb;
            // Rows are stride bytes apart, which can be more than four times the width. memcpy
            // reads the pixel without asking for alignment.
            std::memcpy(&argb, data + static_cast<ptrdiff_t>(row) * stride + static_cast<ptrdiff_t>(col) * 4, 4);
            // Sets the top byte to full, as an RGB32 image expects, whatever alpha the canvas
            // holds.
            line[tx] = 0xFF000000u | (argb & 0xFFFFFFu);
        }
    }
}

void SetPixel(QImage& image, int32_t x, int32_t y, CanvasColor c) {
    // The clipping here lets the line functions below run past the picture without checks of their
    // own.
    if (x >= 0 && y >= 0 && x < image.width() && y < image.height()) {
        reinterpret_cast<QRgb*>(image.scanLine(y))[x] = ToQRgb(c);
    }
}

void HorizontalLine(QImage& image, int32_t x0, int32_t x1, int32_t y, CanvasColor c) {
    // The ends may come in either order and both are drawn, so equal ends give one pixel.
    for (int32_t x = std::min(x0, x1); x <= std::max(x0, x1); ++x) {
        SetPixel(image, x, y, c);
    }
}

void VerticalLine(QImage& image, int32_t x, int32_t y0, int32_t y1, CanvasColor c) {
    for (int32_t y = std::min(y0, y1); y <= std::max(y0, y1); ++y) {
        SetPixel(image, x, y, c);
    }
}

}  // namespace

SampleEquation::SampleEquation() : engine_(std::make_unique<ceqn_editor>(ceqn_editor::kScratch)) {
    engine_->showEmptySlots = 1;
    engine_->showControls = 0;
}

SampleEquation::~SampleEquation() = default;

// Returns true when the parsed tree has been taken over by the engine. A tree the engine refuses
// is still owned here and is deleted; then an empty box is put in place of the equation and false
// is returned.
bool SampleEquation::Load(const char* content) {
    // The reader wants a header and a settings block before the content.
    const std::string whole = std::string("\\INFORMATION{}\\SETTING{}\\CONTENT{") + content + "}";
    ceqn_import_mgr reader;
    mybufferinputstream stream(whole.data(), static_cast<uint32_t>(whole.size()));
    ceq* root = reader.Import(&stream, 0, engine_.get());
    if (root != nullptr && engine_->ReplaceEquation(root)) {
        engine_->actionManager.Reset();
        return true;
    }
    if (root != nullptr) {
        ceq::DeleteTree(root);
    }
    if (ceq* empty = celem_box::Create(0, 0)) {
        engine_->ReplaceEquation(empty);
    }
    return false;
}

// Joins the layout box with the ink, since strokes can reach past the box. With a box of 0,0 to
// 100,40 and ink from -3,2 to 104,38 the result is -3,0 to 104,40.
myrect SampleEquation::Extent() const {
    const ceq* root = engine_->root;
    if (root == nullptr) {
        return myrect();
    }
    myrect r = root->box;
    myrect ink = root->ink;
    // The ink is stored relative to the box's corner and must be shifted before the two can be
    // compared.
    ink.Offset(root->box.left, root->box.top);
    // An ink rectangle without area is left out, so it cannot stretch the result.
    if (ink.right > ink.left && ink.bottom > ink.top) {
        r.left = std::min(r.left, ink.left);
        r.top = std::min(r.top, ink.top);
        r.right = std::max(r.right, ink.right);
        r.bottom = std::max(r.bottom, ink.bottom);
    }
    return r;
}

// Lays out at the wanted zoom and shrinks until the extent fits or the floor is reached; it does
// not enlarge, except to lift a zoom below the floor.
void SampleEquation::Fit(int32_t width, int32_t height, uint32_t zoom) {
    ceqn_editor& e = *engine_;
    if (e.root == nullptr) {
        return;
    }
    uint32_t z = std::max(zoom, kMinZoom);
    for (;;) {
        e.zoom = z;
        // The extent is that of the last layout, so a new zoom shows in it only after this call.
        e.ForceLayoutBox(e.root);
        const myrect extent = Extent();
        const int32_t w = std::max(1, extent.Width());
        const int32_t h = std::max(1, extent.Height());
        if ((w <= width && h <= height) || z == kMinZoom) {
            return;
        }
        // The tighter direction decides: 400 by 100 in a space of 200 by 200 gives 0.5, so zoom
        // 300 becomes 150.
        const double f = std::min(static_cast<double>(width) / w, static_cast<double>(height) / h);
        uint32_t next = static_cast<uint32_t>(TruncToInt(z * f));
        // Layout need not scale evenly, so a step of at least 2 percent, and no less than 1, is
        // forced. At zoom 150 and a width of 201 for 200, scaling alone gives 149 and this gives
        // 147. The steady fall is what makes the loop end.
        next = std::min(next, z - std::max<uint32_t>(1, z / 50));
        z = std::max(next, kMinZoom);
    }
}

// Follows child positions counted from 0 and split by dots: "1.0" is the first child of the root's
// second child. An empty or null path is the root itself; a position that does not exist, is
// negative or is no number gives null.
const ceq* SampleEquation::Node(const char* path) const {
    const ceq* node = engine_->root;
    const char* p = path;
    while (node != nullptr && p != nullptr && *p != '\0') {
        char* end = nullptr;
        const long position = std::strtol(p, &end, 10);
        if (end == p || position < 0) {
            return nullptr;
        }
        const ceq* child = node->firstChild;
        for (long k = 0; child != nullptr && k < position; ++k) {
            child = child->next;
        }
        node = child;
        p = *end == '.' ? end + 1 : end;
    }
    return node;
}

// Gives one coordinate, x for left and right and y for the others, in equation coordinates. When
// the path leads nowhere it returns false and leaves the output alone.
bool SampleEquation::EdgeAt(const SampleEdge& edge, int32_t& at) const {
    const ceq* node = Node(edge.path);
    if (node == nullptr) {
        return false;
    }
    myrect box;
    myrect ink;
    engine_->GetAbsoluteRects(node, box, ink);
    switch (edge.side) {
        case SampleSide::kLeft:
            at = box.left;
            break;
        case SampleSide::kRight:
            at = box.right;
            break;
        case SampleSide::kTop:
            at = box.top;
            break;
        case SampleSide::kBottom:
            at = box.bottom;
            break;
        case SampleSide::kBaseline:
            // The node's baseline is counted from the top of its box, so the top is added.
            at = box.top + node->baseline;
            break;
    }
    return true;
}

void SampleEquation::Draw(Canvas& canvas, int32_t x, int32_t y) {
    ceqn_editor& e = *engine_;
    if (e.root == nullptr || e.root->firstChild == nullptr) {
        return;
    }
    const myrect extent = Extent();
    // Moves the origin so that the extent's corner lands on x, y: with a left of -3 and x of 10
    // the origin is -13, and -3 falls on 10. The former origin is put back after drawing.
    const mypoint saved = canvas.SetWindowOrigin(extent.left - x, extent.top - y);
    canvas.SetBkMode(BackgroundMode::Transparent);
    ceqn_draw draw(&e);
    draw.DrawBox(&canvas, e.root);
    canvas.SetWindowOrigin(saved.x, saved.y);
}

// Builds the picture from back to front: key colour, card, equation, marks. Content that cannot be
// loaded gives a null image, not an empty card.
QImage DrawSampleCard(int32_t width, int32_t height, const char* content, const SampleMark* marks, size_t markCount,
                      uint32_t zoom, int32_t margin) {
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        return image;
    }
    image.fill(ToQRgb(kSampleKey));
    // The card: one pixel of key colour around it, an edge line, the light grey inside.
    const myrect card(1, 1, width - 1, height - 1);
    for (int32_t y = card.top; y < card.bottom; ++y) {
        HorizontalLine(image, card.left, card.right - 1, y, kSampleCard);
    }
    HorizontalLine(image, card.left, card.right - 1, card.top, kSampleCardEdge);
    HorizontalLine(image, card.left, card.right - 1, card.bottom - 1, kSampleCardEdge);
    VerticalLine(image, card.left, card.top, card.bottom - 1, kSampleCardEdge);
    VerticalLine(image, card.right - 1, card.top, card.bottom - 1, kSampleCardEdge);

    SampleEquation sample;
    if (!sample.Load(content)) {
        return QImage();
    }
    // Room for the dimension lines right of and below the sample.
    const int32_t areaW = std::max(1, card.Width() - 2 * margin);
    // The height is capped at about four thirds of the width, so in a tall picture the sample
    // stays near the top. With width 200 and margin 20, areaW is 158 and the cap 210. The outer
    // max keeps a large margin from giving a size below 1.
    const int32_t areaH = std::max(1, std::min(card.Height() - 2 * margin, areaW + areaW / 3));
    sample.Fit(areaW, areaH, zoom);
    const myrect extent = sample.Extent();
    const int32_t x = card.left + (card.Width() - extent.Width()) / 2;
    const int32_t y = card.top + margin + (areaH - extent.Height()) / 2;

    CairoCanvas canvas;
    // Two pixels smaller than the card each way and copied in one pixel further, so the edge line
    // drawn above survives.
    if (canvas.Create(card.Width() - 2, card.Height() - 2)) {
        canvas.FillRect(myrect(0, 0, canvas.Width(), canvas.Height()), CanvasBrush::Solid(kSampleCard));
        sample.Draw(canvas, x - card.left - 1, y - card.top - 1);
        CopyCanvas(canvas, image, card.left + 1, card.top + 1);
    }

    // Equation coordinates to picture coordinates.
    const int32_t dx = x - extent.left;
    const int32_t dy = y - extent.top;
    for (size_t m = 0; m < markCount; ++m) {
        int32_t a = 0;
        int32_t b = 0;
        // A mark whose node is not found at either end is skipped and the others are still drawn.
        if (!sample.EdgeAt(marks[m].from, a) || !sample.EdgeAt(marks[m].to, b)) {
            continue;
        }
        const bool horizontal = Horizontal(marks[m].from.side);
        // A height from a side to itself has no length, so it stands for a guide line across the
        // card, for instance along one node's baseline.
        if (!horizontal && marks[m].from.side == marks[m].to.side &&
            std::strcmp(marks[m].from.path, marks[m].to.path) == 0) {
            HorizontalLine(image, card.left + 2, card.right - 3, a + dy, kSampleMark);
            continue;
        }
        // The line runs beside the nodes it measures: below them for a width, right of them for a height.
        int32_t beside = horizontal ? extent.top : extent.left;
        for (const char* path : {marks[m].from.path, marks[m].to.path}) {
            int32_t edge = 0;
            if (sample.EdgeAt(SampleEdge{path, horizontal ? SampleSide::kBottom : SampleSide::kRight}, edge)) {
                beside = std::max(beside, edge);
            }
        }
        if (horizontal) {
            // The limit leaves room for the end ticks, which reach 3 pixels further and so end on
            // the card's last row at the lowest.
            const int32_t ly = std::min(beside + dy + 4, card.bottom - 4);
            HorizontalLine(image, a + dx, b + dx, ly, kSampleMark);
            VerticalLine(image, a + dx, ly - 3, ly + 3, kSampleMark);
            VerticalLine(image, b + dx, ly - 3, ly + 3, kSampleMark);
        } else {
            const int32_t lx = std::min(beside + dx + 4, card.right - 4);
            VerticalLine(image, lx, a + dy, b + dy, kSampleMark);
            HorizontalLine(image, lx - 3, lx + 3, a + dy, kSampleMark);
            HorizontalLine(image, lx - 3, lx + 3, b + dy, kSampleMark);
        }
    }
    return image;
}

QImage DrawSampleInk(int32_t width, int32_t height, const char* content, uint32_t zoom,
                     void (*setup)(ceqn_editor&, int), int setupArgument) {
    SampleEquation sample;
    if (!sample.Load(content)) {
        return QImage();
    }
    sample.Engine().showEmptySlots = 0;
    if (setup != nullptr) {
        // Runs after loading and before Fit, so whatever it changes in the engine is part of the
        // layout that gets measured.
        setup(sample.Engine(), setupArgument);
    }
    sample.Fit(width - 2, height - 2, zoom);
    const myrect extent = sample.Extent();
    CairoCanvas canvas;
    if (!canvas.Create(width, height)) {
        return QImage();
    }
    // The ground has to be white: GreyOnKey reads it as no ink and turns it into the key colour.
    canvas.FillRect(myrect(0, 0, width, height), CanvasBrush::Solid(kCanvasWhite));
    sample.Draw(canvas, (width - extent.Width()) / 2, (height - extent.Height()) / 2);
    QImage drawn(width, height, QImage::Format_RGB32);
    CopyCanvas(canvas, drawn, 0, 0);
    return GreyOnKey(drawn);
}

QImage GreyOnKey(const QImage& drawn) {
    QImage out = drawn.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // The weights add up to 1000, so white stays 255. Pure red gives 76, hence a cover of
            // 179 and a grey of 105.
            const uint32_t luma =
                (static_cast<uint32_t>(qRed(line[x])) * 299 + static_cast<uint32_t>(qGreen(line[x])) * 587 +
                 static_cast<uint32_t>(qBlue(line[x])) * 114) / 1000;
            const uint32_t cover = 255 - std::min<uint32_t>(luma, 255);
            if (cover < kGreyThreshold) {
                line[x] = ToQRgb(kSampleKey);
            } else {
                // Full ink is a dark grey; lighter ink a lighter grey.
                const int level = static_cast<int>(200 - cover * 136 / 255);
                line[x] = qRgb(level, level, level);
            }
        }
    }
    return out;
}
