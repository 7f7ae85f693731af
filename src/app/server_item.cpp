#include "app/server_item.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/quintalex_doc.h"
#include "editing/ceqn_editor.h"
#include "elements/ceqn_draw.h"
#include "exchange/equation_metafile.h"
#include "model/ceq.h"
#include "platform/canvas/cairo_canvas.h"
#include "platform/canvas/emf_canvas.h"
#include "platform/profile.h"

namespace {

constexpr uint32_t kMapAnisotropic = 8;
constexpr uint32_t kMapText = 1;

int32_t Trunc(double v) { return static_cast<int32_t>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0)); }

// The measures of the picture at the copy rate: s the scale, B the baseline, W and H the size with the margin,
// and what the picture takes: what is drawn, every nudged element wherever its nudge carries it.
struct PictureMeasures {
    double s = 1;
    int32_t b = 0;
    int32_t w = 1;
    int32_t h = 1;
    myrect drawn{0, 0, 0, 0};
};

uint32_t CopyZoom() { return static_cast<uint32_t>(std::max<int32_t>(1, GetCopyRate())); }

// Measures the root at the engine's zoom (the copy rate).
PictureMeasures Measure(ceqn_editor& e) {
    PictureMeasures m;
    m.s = e.zoom / 100.0;
    e.ForceLayoutBox(e.root);
    const double margin = 2 * m.s;
    myrect ink;
    mypoint shift;
    e.GetDrawnRects(e.root, m.drawn, ink, &shift);
    // The baseline keeps its place in the ink: below the picture's top by as much more as a nudged element
    // reaches above the root, and moved with the equation where it is nudged as a whole.
    m.b = Trunc(e.root->baseline + (static_cast<double>(e.root->box.top) + shift.y - m.drawn.top) + m.s);
    m.h = std::max(1, Trunc(m.drawn.Height() + margin));
    m.w = std::max(1, Trunc(m.drawn.Width() + margin));
    return m;
}

}  // namespace

bool CQuintalexSrvrItem::MeasurePicture(int32_t& width, int32_t& height) {
    ceqn_editor* e = document_ != nullptr ? document_->Engine() : nullptr;
    if (e == nullptr || e->root == nullptr) {
        return false;
    }
    EquationPictureState state(*e, CopyZoom());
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
    EquationPictureState state(*e, CopyZoom());
    const PictureMeasures m = Measure(*e);

    std::string comment = "MathType";
    const uint16_t depth = static_cast<uint16_t>((m.h - m.b) * 16);
    comment.append(2, '\0');
    comment.push_back(static_cast<char>(depth & 0xFF));
    comment.push_back(static_cast<char>(depth >> 8));
    dc->Comment(comment);

    dc->SetMapping(kMapAnisotropic, m.w, m.h, m.w, m.h);
    // The root stands at its box; the picture starts where the drawing does, nudged elements included.
    const myrect box = e->root->box;
    const myrect& drawn = m.drawn;
    myrect area = drawn;  // where the drawing of the root at its box lands
    area.Offset(box.left, box.top);
    dc->SetWindowOrigin(drawn.left - Trunc(m.s), drawn.top - Trunc(m.s));
    sizeX = EmfCanvas::FrameUnits(m.w);
    sizeY = EmfCanvas::FrameUnits(m.h);

    ceqn_draw draw(e);
    if (GetImpExpOption("OLE_Format2", 0) == 1) {
        // The bitmap picture: every pixel that is not white, at its own place.
        CairoCanvas image;
        if (image.Create(m.w, m.h)) {
            image.SetWindowOrigin(drawn.left - Trunc(m.s), drawn.top - Trunc(m.s));
            image.SetBkMode(BackgroundMode::Transparent);
            draw.DrawInRect(&image, box, area);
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
        draw.DrawInRect(dc, box, area);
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
