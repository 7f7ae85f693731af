#include "app/server_item.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/quintalex_doc.h"
#include "editing/ceqn_editor.h"
#include "elements/ceqn_draw.h"
#include "model/ceq.h"
#include "platform/canvas/cairo_canvas.h"
#include "platform/canvas/emf_canvas.h"
#include "platform/profile.h"

namespace {

constexpr uint32_t kMapAnisotropic = 8;
constexpr uint32_t kMapText = 1;

int32_t Trunc(double v) { return static_cast<int32_t>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0)); }

// The measures of the picture at the copy rate: s the scale, B the baseline, W and H the size with the margin.
struct PictureMeasures {
    double s = 1;
    int32_t b = 0;
    int32_t w = 1;
    int32_t h = 1;
};

// Switches the engine to the copy rate with Show Controls and Show Empty Slots off, and back.
class ItemDrawState {
public:
    explicit ItemDrawState(ceqn_editor& e) : e_(e), zoom_(e.zoom), controls_(e.showControls), slots_(e.showEmptySlots) {
        e.showControls = 0;
        e.showEmptySlots = 0;
    }
    ~ItemDrawState() {
        e_.zoom = zoom_;
        e_.ForceLayoutBox(e_.root);
        e_.showControls = controls_;
        e_.showEmptySlots = slots_;
    }
    ItemDrawState(const ItemDrawState&) = delete;
    ItemDrawState& operator=(const ItemDrawState&) = delete;

private:
    ceqn_editor& e_;
    uint32_t zoom_;
    uint8_t controls_;
    uint8_t slots_;
};

PictureMeasures Measure(ceqn_editor& e) {
    PictureMeasures m;
    const int32_t rate = std::max<int32_t>(1, GetCopyRate());
    m.s = rate / 100.0;
    e.zoom = static_cast<uint32_t>(rate);
    e.ForceLayoutBox(e.root);
    const double margin = 2 * m.s;
    m.b = Trunc(e.root->baseline + m.s);
    m.h = std::max(1, Trunc(e.root->box.Height() + margin));
    m.w = std::max(1, Trunc(e.root->box.Width() + margin));
    return m;
}

}  // namespace

bool CQuintalexSrvrItem::MeasurePicture(int32_t& width, int32_t& height) {
    ceqn_editor* e = document_ != nullptr ? document_->Engine() : nullptr;
    if (e == nullptr || e->root == nullptr) {
        return false;
    }
    ItemDrawState state(*e);
    const PictureMeasures m = Measure(*e);
    width = m.w;
    height = m.h;
    return true;
}

bool CQuintalexSrvrItem::OnDraw(EmfCanvas* dc, int32_t& sizeX, int32_t& sizeY) {
    ceqn_editor* e = document_ != nullptr ? document_->Engine() : nullptr;
    if (dc == nullptr || e == nullptr || e->root == nullptr) {
        return false;
    }
    ItemDrawState state(*e);
    const PictureMeasures m = Measure(*e);

    std::string comment = "MathType";
    const uint16_t depth = static_cast<uint16_t>((m.h - m.b) * 16);
    comment.append(2, '\0');
    comment.push_back(static_cast<char>(depth & 0xFF));
    comment.push_back(static_cast<char>(depth >> 8));
    dc->Comment(comment);

    dc->SetMapping(kMapAnisotropic, m.w, m.h, m.w, m.h);
    const myrect box = e->root->box;
    dc->SetWindowOrigin(box.left - Trunc(m.s), box.top - Trunc(m.s));
    sizeX = EmfCanvas::FrameUnits(m.w);
    sizeY = EmfCanvas::FrameUnits(m.h);

    ceqn_draw draw(e);
    if (GetImpExpOption("OLE_Format2", 0) == 1) {
        // The bitmap picture: every pixel that is not white, at its own place.
        CairoCanvas image;
        if (image.Create(m.w, m.h)) {
            image.SetWindowOrigin(box.left - Trunc(m.s), box.top - Trunc(m.s));
            image.SetBkMode(BackgroundMode::Transparent);
            draw.DrawInRect(&image, box);
            const mypoint origin = dc->WindowOrigin();
            for (int32_t y = 0; y < image.Height(); ++y) {
                for (int32_t x = 0; x < image.Width(); ++x) {
                    const CanvasColor c = image.Pixel(x, y);
                    if (c != kCanvasWhite) {
                        dc->SetPixel(origin.x + x, origin.y + y, c);
                    }
                }
            }
        }
    } else {
        dc->SetBkMode(BackgroundMode::Transparent);
        draw.SetDrawingForOle(true);
        draw.DrawInRect(dc, box);
        draw.SetDrawingForOle(false);
    }
    dc->SetMapping(kMapText, m.w, m.h, m.w, m.h);
    return true;
}

bool CQuintalexSrvrItem::OnDrawEx(EmfCanvas* dc, uint32_t aspect, int32_t& sizeX, int32_t& sizeY) {
    return aspect == kAspectContent && OnDraw(dc, sizeX, sizeY);
}

bool CQuintalexSrvrItem::OnGetExtent(uint32_t aspect, int32_t& sizeX, int32_t& sizeY) const {
    if (aspect != kAspectContent) {
        return false;
    }
    sizeX = kExtentX;
    sizeY = kExtentY;
    return true;
}

bool CQuintalexSrvrItem::Serialize(ByteArchive& archive) {
    return document_ != nullptr && document_->Serialize(archive);
}
