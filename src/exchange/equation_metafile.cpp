/*
 * Turns an equation into pictures, as an EMF with the QXF text packed inside or as a bitmap, and
 * reads QXF text into a laid-out snapshot with an editor of its own. Both picture functions borrow
 * the caller's editor: EquationPictureState switches it to the picture's zoom with controls and
 * empty slots hidden, and puts the view back on leaving. Within that scope the order is layout,
 * bounds, canvas, drawing, because the canvas size and origin come from the laid-out box plus the
 * margins.
 */
#include "exchange/equation_metafile.h"

#include <algorithm>
#include <cmath>

#include "editing/ceqn_editor.h"
#include "elements/ceqn_draw.h"
#include "foundation/helpers.h"
#include "foundation/myinputstream.h"
#include "foundation/mystring.h"
#include "foundation/qxzip.h"
#include "model/ceq.h"
#include "model/color_table.h"
#include "model/qxf_equation.h"
#include "model/qxf_reader.h"
#include "model/qxf_writer.h"
#include "platform/canvas/cairo_canvas.h"
#include "platform/canvas/emf_canvas.h"
#include "platform/paths.h"
#include "platform/profile.h"

namespace {

// These four are indexes into the editor's spacing table, not sizes.
constexpr uint32_t kMarginLeft = 57;
constexpr uint32_t kMarginRight = 58;
constexpr uint32_t kMarginTop = 59;
constexpr uint32_t kMarginBottom = 60;
constexpr uint32_t kMapAnisotropic = 8;

// NaN fails the comparison with itself and becomes 0. Values outside the 32-bit range are clamped
// before the cast, which would be undefined for them: 1e10 gives 2147483647.
int32_t TruncSaturated(double v) {
    if (!(v == v)) {
        return 0;
    }
    return static_cast<int32_t>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

// Summed in 64 bits so that large margins cannot overflow, and at least 1 so that an empty
// equation without margins still gets a canvas.
int32_t Grow(int32_t size, int32_t a, int32_t b) {
    const int64_t v = int64_t{size} + a + b;
    return static_cast<int32_t>(std::clamp<int64_t>(v, 1, INT32_MAX));
}

}  // namespace

// Saves the view settings and changes them without laying out, so the user of this object has to
// call ForceLayoutBox before measuring or drawing.
EquationPictureState::EquationPictureState(ceqn_editor& engine, uint32_t zoom)
    : engine_(engine), zoom_(engine.zoom), controls_(engine.showControls), slots_(engine.showEmptySlots) {
    changed_ = zoom_ != zoom || controls_ != 0 || slots_ != 0;
    engine.zoom = zoom;
    engine.showControls = 0;
    engine.showEmptySlots = 0;
}

EquationPictureState::~EquationPictureState() {
    engine_.zoom = zoom_;
    engine_.showControls = controls_;
    engine_.showEmptySlots = slots_;
    // The layout made for the picture is stale for the restored settings, so the tree is laid out
    // again. When nothing differed, that pass is skipped.
    if (changed_ && engine_.root != nullptr) {
        engine_.ForceLayoutBox(engine_.root);
    }
}

myrect GetEquationMargins(const ceqn_editor* engine, uint32_t unit, uint32_t zoom) {
    myrect m{0, 0, 0, 0};
    if (engine == nullptr) {
        return m;
    }
    const double scale = static_cast<double>(zoom) / 100.0;
    const auto one = [&](uint32_t entry) {
        // Truncated twice, before and after the zoom: a spacing of 7.9 at zoom 150 becomes 7, then
        // 10.5, then 10, where a single truncation would give 11.
        const int32_t whole = TruncSaturated(engine->spacing[entry].Convert(unit, 0.0f));
        return TruncSaturated(whole * scale);
    };
    m.left = one(kMarginLeft);
    m.right = one(kMarginRight);
    m.top = one(kMarginTop);
    m.bottom = one(kMarginBottom);
    return m;
}

bool WriteEmfWithEquation(ceqn_editor* engine, uint32_t zoom, const std::string* path, std::string& bytes) {
    bytes.clear();
    if (engine == nullptr || engine->root == nullptr) {
        return false;
    }
    ceq* root = engine->root;
    {
        EquationPictureState state(*engine, zoom);
        const myrect margins = GetEquationMargins(engine, cunit::kPoint, zoom);
        engine->ForceLayoutBox(root);
        // The picture holds every nudged element, wherever its nudge carries it, bounded as every picture is.
        const myrect box = engine->GetPictureBounds(root, UseMinimumPictureBounds());
        const int32_t w = Grow(box.Width(), margins.left, margins.right);
        const int32_t h = Grow(box.Height(), margins.top, margins.bottom);
        EmfCanvas canvas(w, h);
        // Window and viewport get the same extents, so one drawing unit maps to one canvas unit.
        canvas.SetMapping(kMapAnisotropic, w, h, w, h);
        // Places the box behind the left and top margins: with box.left -3 and a margin of 5 the
        // origin is -8, so the box begins 5 units into the picture.
        canvas.SetWindowOrigin(box.left - margins.left, box.top - margins.top);
        canvas.SetBkMode(BackgroundMode::Transparent);
        ceqn_draw draw(engine);
        draw.DrawBox(&canvas, root);

        // The equation itself, last before the end: the reader takes the comment that carries the tag.
        mystring qxf;
        ceqn_export_mgr writer;
        // If writing or packing the text fails, the picture is still finished, just without the
        // embedded equation.
        if (writer.WriteDocument(engine, qxf)) {
            size_t packedLength = 0;
            qxzip_holder* packed = qxzip_compress(qxf.c_str(), qxf.GetLength(), &packedLength);
            // The 64 spared bytes leave room for the tag and the length within a 32-bit record
            // size.
            if (packed != nullptr && packedLength <= UINT32_MAX - 64) {
                std::string record(kMetafileEquationTag);
                // The packed length follows the tag as four bytes, low byte first: 300 is stored
                // as 2C 01 00 00.
                const uint32_t n = static_cast<uint32_t>(packedLength);
                for (int i = 0; i < 4; ++i) {
                    record.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
                }
                record.append(reinterpret_cast<const char*>(packed->data), packedLength);
                canvas.Comment(record);
            }
            qxzip_free(packed);
        }
        // Taken inside the block, while the canvas exists; the editor's view is restored before
        // any file is written.
        bytes = canvas.Finish();
    }
    if (bytes.empty()) {
        return false;
    }
    if (path != nullptr && !WriteFileReplacing(*path, bytes)) {
        return false;
    }
    return true;
}

bool MakeEquationBitmap(ceqn_editor* engine, ceq* root, uint32_t zoom, CairoCanvas& bitmap) {
    bitmap.Release();
    if (engine == nullptr || root == nullptr) {
        return false;
    }
    // `root` need not be the editor's own root; on return the state object lays out engine->root
    // again if the view settings had to change.
    EquationPictureState state(*engine, zoom);
    ceq::MarkDirtyUp(root, engine);
    engine->ForceLayoutBox(root);
    const myrect margins = GetEquationMargins(engine, cunit::kPoint, zoom);
    // The picture holds every nudged element, wherever its nudge carries it, bounded as every picture is.
    const myrect box = engine->GetPictureBounds(root, UseMinimumPictureBounds());
    if (!bitmap.Create(Grow(box.Width(), margins.left, margins.right),
                       Grow(box.Height(), margins.top, margins.bottom))) {
        return false;
    }
    bitmap.SetWindowOrigin(box.left - margins.left, box.top - margins.top);
    // Background values 0 and 1 paint nothing here. The fill comes after the origin is set because
    // `box` is in drawing coordinates.
    if (engine->background > 1) {
        color_unit_t color{};
        if (engine->GetColor(engine->background, &color)) {
            const CanvasColor c = ApplyGrayMode(color.rgb);
            bitmap.SetBkColor(c);
            bitmap.FillRect(box, CanvasBrush::Solid(c));
        }
    }
    bitmap.SetBkMode(BackgroundMode::Transparent);
    ceqn_draw draw(engine);
    draw.DrawBox(&bitmap, root);
    // Back to zero, so that later use of the bitmap counts from its top left corner.
    bitmap.SetWindowOrigin(0, 0);
    return true;
}

// ---- EquationSnapshot ----

EquationSnapshot::EquationSnapshot() : engine_(std::make_unique<ceqn_editor>(ceqn_editor::kBare)) {}

// The snapshot frees the tree itself, then clears the editor's root so that the editor is not
// destroyed while pointing at freed nodes.
EquationSnapshot::~EquationSnapshot() {
    if (engine_ != nullptr) {
        ceq::DeleteTree(engine_->root);
        engine_->SetRoot(nullptr);
    }
}

ceq* EquationSnapshot::Root() const { return engine_->root; }

std::unique_ptr<EquationSnapshot> EquationSnapshot::Read(std::string_view qxf, uint32_t zoom) {
    // The stream takes a 32-bit length, so longer text is refused rather than cut by the cast.
    if (qxf.empty() || qxf.size() > UINT32_MAX) {
        return nullptr;
    }
    std::unique_ptr<EquationSnapshot> snapshot(new EquationSnapshot());
    ceqn_editor& engine = *snapshot->engine_;
    ceqn_import_mgr reader;
    mybufferinputstream stream(qxf.data(), static_cast<uint32_t>(qxf.size()));
    ceq* root = reader.Import(&stream, 0, &engine);
    if (root == nullptr) {
        return nullptr;
    }
    // The settings read with the text are adopted before the layout below, which would otherwise
    // run with the editor's previous ones.
    QxfAdoptSettings(reader.settings, engine);
    ceq::DeleteTree(engine.root);
    engine.SetRoot(root);
    // Set directly, without EquationPictureState: this editor belongs to the snapshot, so there is
    // no earlier view to restore.
    engine.zoom = zoom;
    engine.showControls = 0;
    engine.showEmptySlots = 0;
    engine.ForceLayoutBox(root);
    return snapshot;
}
