/*
 * Draws the pictures of the element dialogs at run time instead of loading stored bitmaps.
 * RegisterElementDialogPictures() ties ranges of resource ids to generator functions, which work
 * out from the id what to show and mostly render a small equation text through DrawSampleInk().
 * Strips start out filled with a key colour, and KeyedTransparent() later turns that colour into
 * transparency. The cell order follows the kind tables of the dialog rules, so pictures and button
 * indices have to change together.
 */
#include "ui/dialogs/element_pictures.h"

#include <QPainter>

#include <string>

#include "app/framework/resources.h"
#include "editing/ceqn_editor.h"
#include "model/ceq.h"
#include "model/info.h"
#include "ui/dialogs/element_dialog_rules.h"
#include "ui/dialogs/sample_pictures.h"

namespace {

// KeyImage() and KeyedTransparent() have to agree on this colour; a drawn pixel of exactly this
// value would vanish as well.
constexpr QRgb kKeyRgb = qRgb(255, 0, 255);

QImage KeyImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kKeyRgb);
    return image;
}

// The number of a kind that no handler draws, written in the cell.
void DrawNumber(QImage& image, const QRect& cell, int number) {
    QPainter painter(&image);
    painter.setPen(QColor(64, 64, 64));
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    painter.drawText(cell, Qt::AlignCenter, QString::number(number));
}

void Paste(QImage& target, const QImage& source, int x, int y) {
    // A sample that could not be drawn leaves its cell in the key colour, hence transparent.
    if (source.isNull()) {
        return;
    }
    QPainter painter(&target);
    painter.drawImage(x, y, source);
}

// A stretchy kind drawn alone by the template that carries it, its slot empty.
QImage DrawKind(uint32_t templateNumber, uint16_t kind, int width, int height, uint32_t zoom) {
    // Template 1 with kind 3 gives "\B{\T(1,2){\B{}\V(3)}}"; the inner "\B{}" is the empty slot.
    const std::string content =
        "\\B{\\T(" + std::to_string(templateNumber) + ",2){\\B{}\\V(" + std::to_string(kind) + ")}}";
    return DrawSampleInk(width, height, content.c_str(), zoom);
}

QImage FenceStrip(int32_t id) {
    constexpr int kCellW = 24;
    constexpr int kCellH = 36;
    QImage strip = KeyImage(kCellW * 13, kCellH);
    // The left strip shows indices 0 to 12, the right one 13 to 25.
    const int first = id == kFenceStripLeft ? 0 : 13;
    for (int i = 0; i < 13; ++i) {
        const uint16_t kind = KindAt(first + i);
        if (kind == kNoFenceKind) {
            continue;  // the empty side stays empty
        }
        // Left kinds close a left-only fence, right kinds a right-only one.
        Paste(strip, DrawKind(first == 0 ? 1 : 2, kind, kCellW, kCellH, 300), i * kCellW, 0);
    }
    return strip;
}

QImage FencePreview(int32_t id) {
    constexpr int kWidth = 60;
    constexpr int kHeight = 120;
    // The first id of the range gives index -1 and so a blank picture; the id after it shows index
    // 0, and the last registered one index 24.
    const int index = id - kFencePreviewFirst - 1;
    if (index < 0 || index >= kNoFenceIndex) {
        return KeyImage(kWidth, kHeight);
    }
    const QImage drawn = DrawKind(index < 13 ? 1 : 2, KindAt(index), kWidth, kHeight, 900);
    return drawn.isNull() ? KeyImage(kWidth, kHeight) : drawn;
}

QImage HorizontalStrip(int32_t id) {
    constexpr int kCellW = 30;
    constexpr int kCellH = 44;
    QImage strip = KeyImage(kCellW * 18, kCellH);
    const int first = id == kHorizontalStripFirst ? 0 : 18;
    for (int i = 0; i < 18; ++i) {
        const uint16_t kind = HorizontalKindAt(first + i);
        const QRect cell(i * kCellW, 0, kCellW, kCellH);
        if (kind >= 69) {
            DrawNumber(strip, cell, kind);  // codes the handlers do not draw
            continue;
        }
        const QImage drawn = DrawKind(46, kind, kCellW, kCellH, 300);
        // A kind below 69 that yields no drawing is shown by its number too, so its button does
        // not stay blank.
        if (drawn.isNull()) {
            DrawNumber(strip, cell, kind);
        } else {
            Paste(strip, drawn, cell.x(), 0);
        }
    }
    return strip;
}

QImage FrameStrip(int32_t id) {
    constexpr int kCellW = 60;
    constexpr int kCellH = 54;
    QImage strip = KeyImage(kCellW * 8, kCellH);
    const int first = (id - kFrameStripFirst) * 8;
    // Eight styles to a strip: the fifth starts at 32 and stops after 36, which leaves its last
    // three cells in the key colour.
    for (int i = 0; i < 8 && first + i < static_cast<int>(kFrameStyleCount); ++i) {
        const std::string content = "\\B{\\T(57){\\B{\\C(x)}\\V(38," + std::to_string(first + i) + ")}}";
        Paste(strip, DrawSampleInk(kCellW, kCellH, content.c_str(), 300), i * kCellW, 0);
    }
    return strip;
}

// Sets the alignment of every template of a sample: field 0 the fence mode, 1 the vertical alignment.
void SetAlignment(ceq* node, int field, uint32_t value) {
    // Siblings are walked by the loop and children by recursion, so nested templates are reached
    // as well. The class check has to come before the cast, because a template's info may be of
    // another class.
    for (; node != nullptr; node = node->next) {
        if (node->kind == ceq::kTemplate && node->info != nullptr && node->info->IsKindOf(cinfo_align::kClassName)) {
            auto* record = static_cast<cinfo_align*>(node->info);
            (field == 0 ? record->mode : record->align) = value;
        }
        SetAlignment(node->firstChild, field, value);
    }
}

// Field and value are packed into the one argument as field * 100 + value: 5 sets the fence mode
// to 5, 101 sets the vertical alignment to 1.
void AlignSample(ceqn_editor& e, int argument) { SetAlignment(e.GetRoot(), argument / 100, argument % 100); }

QImage AlignmentPicture(int32_t id) {
    static constexpr const char* kFenceSample =
        "\\B{\\C(y)\\C(=)\\T(0,2){\\B{\\T(6){\\B{\\C(a)}\\B{\\C(b)\\C(+)\\C(c)}\\V(23)}}\\V(3)\\V(4)}}";
    static constexpr const char* kRootSample =
        "\\B{\\C(x)\\C(=)\\T(6){\\B{\\C(a)}\\B{\\C(b)\\C(+)\\C(c)}\\V(23)}\\C(+)\\T(11,0){\\B{\\C(y)}\\V(0)}}";
    // The ids do not follow the order of the values: 237 shows fence mode 0 and 236 shows mode 1.
    // An id added here also needs an entry in the list of RegisterElementDialogPictures().
    switch (id) {
        case 237: return DrawSampleInk(96, 96, kFenceSample, 300, AlignSample, 0);
        case 236: return DrawSampleInk(96, 96, kFenceSample, 300, AlignSample, 1);
        case 238: return DrawSampleInk(96, 96, kFenceSample, 300, AlignSample, 2);
        case 1566: return DrawSampleInk(96, 96, kFenceSample, 300, AlignSample, 3);
        case 1565: return DrawSampleInk(96, 96, kFenceSample, 300, AlignSample, 4);
        case 1567: return DrawSampleInk(96, 96, kFenceSample, 300, AlignSample, 5);
        case 233: return DrawSampleInk(110, 96, kRootSample, 300, AlignSample, 100);
        case 234: return DrawSampleInk(110, 96, kRootSample, 300, AlignSample, 101);
        case 235: return DrawSampleInk(110, 96, kRootSample, 300, AlignSample, 102);
        case 229:
            return DrawSampleInk(340, 80, "\\B{\\T(11,0){\\B{\\C(x)}\\V(0)}\\C(+)\\T(6){\\B{\\C(1)}\\B{\\C(2)}\\V(23)}"
                                          "\\C(+)\\T(57){\\B{\\C(z)}\\V(38,0)}}",
                                 300);
        case 1730: return DrawSampleInk(160, 64, "\\B{\\T(0,2){\\B{\\C(x)\\C(+)\\C(y)}\\V(5)\\V(6)}}", 300);
        case 3257: return DrawSampleInk(100, 60, "\\B{\\T(57){\\B{\\C(x)}\\V(38,1)}}", 300);
        default: return QImage();
    }
}

// A small arrow beside the leading (up) and trailing (down) space rows.
QImage SpaceArrow(int32_t id) {
    QImage image = KeyImage(20, 18);
    QPainter painter(&image);
    painter.setPen(QPen(QColor(64, 64, 64), 1));
    // Up puts the bar at y 2 with the tip at 4 below it; down puts the bar at 15 with the tip at
    // 13 above it. The two strokes of the head run back 4 pixels from the tip.
    const bool up = id == 3241;
    painter.drawLine(2, up ? 2 : 15, 17, up ? 2 : 15);
    painter.drawLine(10, 4, 10, 13);
    const int tip = up ? 4 : 13;
    const int back = up ? 8 : 9;
    painter.drawLine(10, tip, 7, back);
    painter.drawLine(10, tip, 13, back);
    return image;
}

}  // namespace

void RegisterElementDialogPictures() {
    // The initialiser of a function-local static runs once, so the call in each dialog's
    // constructor costs nothing after the first.
    static const bool registered = [] {
        RegisterBitmapGenerator(kFenceStripLeft, kFenceStripRight, FenceStrip);
        // Both ends are meant to be included: 26 ids, the first of them for the blank preview.
        RegisterBitmapGenerator(kFencePreviewFirst, kFencePreviewFirst + kNoFenceIndex, FencePreview);
        RegisterBitmapGenerator(kHorizontalStripFirst, kHorizontalStripSecond, HorizontalStrip);
        RegisterBitmapGenerator(kFrameStripFirst, kFrameStripFirst + 4, FrameStrip);
        // These ids are scattered, so each is registered as a range of one.
        for (int32_t id : {229, 233, 234, 235, 236, 237, 238, 1565, 1566, 1567, 1730, 3257}) {
            RegisterBitmapGenerator(id, id, AlignmentPicture);
        }
        RegisterBitmapGenerator(3241, 3242, SpaceArrow);
        return true;
    }();
    (void)registered;
}

QImage KeyedTransparent(const QImage& image) {
    // Even if the image already has this format and shares its pixels, scanLine() detaches the
    // copy before writing, so the caller's image keeps its key colour.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // Alpha is masked out, since just the colour counts. The match is exact: a pixel
            // blended with the key colour at an edge stays opaque.
            if ((line[x] & 0xFFFFFFu) == (kKeyRgb & 0xFFFFFFu)) {
                line[x] = 0;
            }
        }
    }
    return out;
}
